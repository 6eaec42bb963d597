// The header's save checks as a table over one header that passes them all:
// each row breaks it in one way and expects the message, the box the clerk
// is sent to, the icon and the check that refused (its place in the order).
#include "purchases/invoices/NotasEntradaGravacao.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Decodes the literal as UTF-8, so that the accented expected messages compare equal to the
// QString of the refusal.
QString S(const char *t) { return QString::fromUtf8(t); }

// SP, January 2024, CNPJ 12.345.678/0001-95, model 55, series 1, number 12345.
const QString chaveValida = QStringLiteral("35240112345678000195550010000123451234567892");

// Baseline that VerificaCabecalho accepts, returned by value so that a row can break its own copy.
// Its fields depend on one another: changing the number, for example, also puts it at odds with
// the stored document and with the access key, so a row aimed at one check may have to switch
// another off.
ContextoGravacao cabecalhoValido()
{
    ContextoGravacao c;
    c.Modelo = QStringLiteral("55");
    c.Especie = QStringLiteral("NFE");
    c.Serie = QStringLiteral("1");
    c.Numero = 12345;
    c.Empresa = 1;
    c.Fornecedor = 10;
    // Equal dates mean the emission was not changed, which keeps the purchase-order check quiet;
    // the rows for that check move Emissao to 10 January.
    c.Emissao = c.EmissaoAntes = QDate(2024, 1, 15);
    c.Entrada = QDate(2024, 1, 16);
    // Repeats the number, species, series, company and supplier set above, so the header counts as
    // unchanged against what is stored. Changing c.Numero alone is then enough to trigger check 2.
    c.Gravado = DocumentoGravado{12345, QStringLiteral("A"), QStringLiteral("NFE"), QStringLiteral("1"), 1, 10, 0};
    c.Categoria = c.CategoriaAntes = 9101;
    c.ChaveHabilitada = true;
    // The last digit is the modulo 11 check digit: the weighted sum of the first 43 digits is 702,
    // which leaves 9, and 11 - 9 = 2. Changing any header value that the key carries needs a new
    // key and a new digit.
    c.Chave = chaveValida;
    c.UF = QStringLiteral("SP");
    c.EstadoCadastrado = true;
    // Must match the first two digits of the key, 35.
    c.OrgaoSefaz = 35;
    c.CnpjFornecedor = QStringLiteral("12345678000195");
    return c;
}

// One row of the table. The defaults of the last three members suit accepted rows and refusals
// that send the clerk to no box, so those rows can stop after the message.
struct Caso {
    const char *nome;
    std::function<void(ContextoGravacao &)> altera;
    int passo;                 // 0: accepted
    // In a refused row, an empty text means that the message is not compared.
    const char *mensagem;
    FocoCabecalho foco = FocoCabecalho::Nenhum;
    bool aviso = false, abaDados = false;
};

// Only the fixed start of the message; the order's number and billing date follow it.
const char *const DataFaturamento = "ATENÇÃO: A data emissão da nota de devolução não pode ser menor que a data "
                                    "faturamento do pedido devolvido! Pedido: ";

// Expecting the step as well as the text pins the order of the checks: a row fails if another
// check answers before the one it is meant for.
TEST(NotasEntradaGravacao, AsNoveVerificacoesEmOrdem)
{
    const Caso casos[] = {
        {"valido", [](ContextoGravacao &) {}, 0, ""},
        {"sem modelo", [](ContextoGravacao &c) { c.Modelo.clear(); }, 1,
         "É necessário informar o Modelo do Documento na Aba Dados! ", FocoCabecalho::ModeloDocumento, false, true},
        {"dois erros: o primeiro vence",
         [](ContextoGravacao &c) {
             c.Modelo.clear();
             // Entry on 1 January is before the emission of the 15th and would be refused by check
             // 5 alone; the missing model has to win with step 1.
             c.Entrada = QDate(2024, 1, 1);
         },
         1, "É necessário informar o Modelo do Documento na Aba Dados! ", FocoCabecalho::ModeloDocumento, false, true},
        {"numero de nota autorizada", [](ContextoGravacao &c) { c.Numero = 12346; }, 2,
         "Esta nota já foi transmitida, impossível alterar sua numeração!", FocoCabecalho::Numero},
        {"numero e especie juntos passam 2a", [](ContextoGravacao &c) {
             c.Numero = 12346;
             c.Especie = QStringLiteral("NF");
             // The key still carries 12345, so with the box open check 9 would refuse 12346 and
             // hide that check 2 let it pass.
             c.ChaveHabilitada = false;
         }, 0, ""},
        {"numero de documento nao autorizado", [](ContextoGravacao &c) {
             c.Numero = 12346;
             c.Gravado->Situacao = QStringLiteral("D");
             c.ChaveHabilitada = false;
         }, 0, ""},
        {"categoria que imprime", [](ContextoGravacao &c) {
             c.Numero = 12346;
             c.Especie = QStringLiteral("NF");
             // The same change of number and species passes two rows above; this stored flag alone
             // turns it into a refusal. The key box can stay open because check 2 answers before
             // check 9.
             c.Gravado->ImprimeNotaDevolucao = 1;
         }, 2,
         "Não é permitido alterar série, espécie ou numeração de notas quando Categoria Imprime Nota Devolução! Pois "
         "notas com esta opção são transmitidas!",
         FocoCabecalho::Numero},
        {"sem documento eletronico", [](ContextoGravacao &c) {
             c.Gravado.reset();
             c.Numero = 12346;
             c.ChaveHabilitada = false;
         }, 0, ""},
        {"ordem emitida depois", [](ContextoGravacao &c) {
             c.Emissao = QDate(2024, 1, 10);
             c.ValidarEmissaoOrdemCompra = 1;
             // The order of the 12th is later than the new emission of the 10th. Entry stays on
             // the 16th, so the date check that follows has nothing to refuse.
             c.UltimaEmissaoOrdem = QDate(2024, 1, 12);
         }, 4, "ATENÇÃO: Há orden(s) de compra(s) com a emissão maior que a emissão da nota !"},
        {"ordem emitida depois, categoria sem a regra", [](ContextoGravacao &c) {
             c.Emissao = QDate(2024, 1, 10);
             c.UltimaEmissaoOrdem = QDate(2024, 1, 12);
         }, 0, ""},
        {"ordem emitida depois, emissao sem mudar", [](ContextoGravacao &c) {
             c.ValidarEmissaoOrdemCompra = 1;
             // The order is later than the emission of the 15th, but Emissao still equals
             // EmissaoAntes, so it is not held against the header.
             c.UltimaEmissaoOrdem = QDate(2024, 1, 20);
         }, 0, ""},
        {"entrada antes da emissao", [](ContextoGravacao &c) { c.Entrada = QDate(2024, 1, 14); }, 5,
         "ATENÇÃO: A data emissão da nota não pode ser maior que a data entrada!"},
        {"entrada igual a emissao", [](ContextoGravacao &c) { c.Entrada = c.Emissao; }, 0, ""},
        {"pedidos devolvidos: o segundo faturado depois", [](ContextoGravacao &c) {
             // Order 701, billed on the 20th, is later than the emission of the 15th. The text is
             // left empty here because the test of the named order compares it in full.
             c.Pedidos = {{700, QDate(2024, 1, 2)}, {701, QDate(2024, 1, 20)}};
         }, 6, ""},
        {"pedidos devolvidos antes da emissao", [](ContextoGravacao &c) {
             // Billing on the 15th, the emission day itself, is accepted: the comparison is
             // strict.
             c.Pedidos = {{700, QDate(2024, 1, 2)}, {701, QDate(2024, 1, 15)}};
         }, 0, ""},
        {"objeto de custo fora da tabela", [](ContextoGravacao &c) {
             c.PlanoContasUnificado = true;
             c.PossuiObjetoCusto = 2;
             // Without this the refusal would be the one about an account that is not visible, as
             // in the next row.
             c.ContaVisivel = true;
             c.Empenho = QStringLiteral("3.1.01");
         }, 7, "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "},
        {"conta nao visivel", [](ContextoGravacao &c) {
             c.PlanoContasUnificado = true;
             c.Empenho = QStringLiteral("3.1");
         }, 7,
         "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário "
         "configurá-la no cadastro de Plano de Contas! "},
        {"conta sem plano unificado nao e lida", [](ContextoGravacao &c) { c.Empenho = QStringLiteral("3.1"); }, 0,
         ""},
        {"categoria que imprime para uma que nao", [](ContextoGravacao &c) {
             c.Categoria = 9102;
             // FlagsAntes describes the category before the change, 9101, and Flags the new one;
             // check 8 compares the two.
             c.FlagsAntes.ImprimeNotaDevolucao = 1;
         }, 8, "Não é possível alterar a categoria 9101 que imprime nota, para a 9102 que não imprime!"},
        {"categoria que nao imprime para uma que sim", [](ContextoGravacao &c) {
             c.Categoria = 9103;
             c.Flags.ImprimeNotaDevolucao = 1;
         }, 8, "Não é possível alterar a categoria 9101 que não imprime nota, para a 9103 que imprime!"},
        {"categoria que gera bem para uma que nao", [](ContextoGravacao &c) {
             c.Categoria = 9102;
             c.FlagsAntes.ControlePatrimonial = 1;
         }, 8, "Não é possível alterar a categoria 9101 que Gera Patrimonio/Bem, para a 9102 que Não Gera Patrimonio/Bem!"},
        {"categoria que nao gera bem para uma que sim", [](ContextoGravacao &c) {
             c.Categoria = 9102;
             c.Flags.ControlePatrimonial = 1;
         }, 8, "Não é possível alterar a categoria 9101 que Não Gera Patrimonio/Bem, para a 9102 que Gera Patrimonio/Bem!"},
        {"categorias com as mesmas regras", [](ContextoGravacao &c) {
             c.Categoria = 9102;
             // A change of category passes when both flags agree, even though both are set.
             c.Flags = c.FlagsAntes = {1, 1};
         }, 0, ""},
        {"chave vazia", [](ContextoGravacao &c) { c.Chave.clear(); }, 9,
         "Para o Modelo de Documento Digitado é Obrigatório Informar a Chave de Acesso!", FocoCabecalho::ChaveAcesso,
         true, true},
        {"chave vazia com a caixa fechada", [](ContextoGravacao &c) {
             c.Chave.clear();
             c.ChaveHabilitada = false;
         }, 0, ""},
        {"serie com letra", [](ContextoGravacao &c) { c.Serie = QStringLiteral("1A"); }, 9,
         "Para Documento Eletrônico é Permitido Apenas Série Numérica, Por Favor Verifique!", FocoCabecalho::Serie,
         true, true},
        {"estado sem cadastro", [](ContextoGravacao &c) {
             c.UF = QStringLiteral("XX");
             c.EstadoCadastrado = false;
         }, 9,
         "Estado (XX) Informado no Cadastro do fornecedor, Não Informado no Cadastro de Estado, Por Favor Verifique o "
         "Cadastro!",
         FocoCabecalho::Nenhum, true},
        {"estado sem orgao", [](ContextoGravacao &c) { c.OrgaoSefaz = 0; }, 9,
         "É Necessário informar o Código do Orgão Sefaz para o Estado SP, Essa Código deve ser informado no Cadastro "
         "de estado!",
         FocoCabecalho::Nenhum, true},
        {"chave de outro numero", [](ContextoGravacao &c) {
             c.Numero = 99;
             // With a stored document, check 2 would refuse the changed number first; without one,
             // the key's 12345 against 99 reaches check 9.
             c.Gravado.reset();
         }, 9,
         "Divergencia entre Chave de Acesso e Informação Digitada na Nota: \r\n   Número inválido\r\nPor Favor Corrija "
         "a Informação e Tente Novamente!",
         FocoCabecalho::ChaveAcesso, true, true},
        {"chave com digito errado", [](ContextoGravacao &c) { c.Chave[43] = u'3'; }, 9,
         "Chave de Acesso Inválida!\r\n", FocoCabecalho::ChaveAcesso, true, true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ContextoGravacao c = cabecalhoValido();
        caso.altera(c);
        const std::optional<RecusaCabecalho> r = VerificaCabecalho(c);
        if (caso.passo == 0) {
            // The streamed text is evaluated only when the expectation fails, that is when r holds
            // a refusal, so reading r-> here never touches an empty optional.
            EXPECT_FALSE(r) << r->Mensagem.toStdString();
            continue;
        }
        // Ends the whole test, later rows included, because the lines below read r.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Passo, caso.passo);
        if (*caso.mensagem)
            EXPECT_EQ(r->Mensagem, S(caso.mensagem));
        EXPECT_EQ(r->Foco, caso.foco);
        EXPECT_EQ(r->Aviso, caso.aviso);
        EXPECT_EQ(r->AbaDados, caso.abaDados);
    }
}

// Every returned order is compared, not only the first row: the first one
// billed after the emission is named with its billing date.
TEST(NotasEntradaGravacao, PedidoDevolvidoNomeadoComOFaturamento)
{
    ContextoGravacao c = cabecalhoValido();
    c.Pedidos = {{700, QDate(2024, 1, 2)}, {701, QDate(2024, 1, 20)}, {702, QDate(2024, 1, 25)}};
    const auto r = VerificaCabecalho(c);
    ASSERT_TRUE(r);
    // Equality of the full text also shows that 702, billed later still, is not added to the
    // message.
    EXPECT_EQ(r->Mensagem, S(DataFaturamento) + QStringLiteral("701 Data Faturamento: 20/01/2024"));
}

// Changes one condition at a time: the cost object is cleared when one is given, the chart is
// unified and the account has no cost centre.
TEST(NotasEntradaGravacao, ObjetoDeCustoLimpoSoSemCentroDeCusto)
{
    ContextoGravacao c = cabecalhoValido();
    c.ObjetoCustoInformado = true;
    EXPECT_FALSE(LimpaObjetoCusto(c)); // without the unified chart the account is not read
    c.PlanoContasUnificado = true;
    EXPECT_TRUE(LimpaObjetoCusto(c));
    c.PossuiCentroCusto = 1;
    EXPECT_FALSE(LimpaObjetoCusto(c));
    // Put back so that the last refusal to clear comes from the missing cost object alone.
    c.PossuiCentroCusto = 0;
    c.ObjetoCustoInformado = false;
    EXPECT_FALSE(LimpaObjetoCusto(c));
}

} // namespace
