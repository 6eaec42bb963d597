// The payment modality record (checks before a post, wallet value, rounding,
// the page of each paying bank) and, through the payable detail window, the
// tab "Modalidade Pagamento" and the modality window.
#include "payables/ModalidadeBancos.h"
#include "payables/TituloPagarModalidade.h"
#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payables/tests/ModalidadeTituloPagarTeste.h"

#include "platform/db/Database.h"
#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace {

// Literals pass through UTF-8 here because the expected messages, labels and names carry accents
// ("não", "Itaú"). Read with fromLatin1, each accented letter would become two characters and the
// comparison would fail; fromLatin1 is kept for plain ASCII names such as column names.
QString S(const char *t) { return QString::fromUtf8(t); }

// A modality row in memory with the columns the checks read and write; the
// row is stored first (VALOR_ANTIGO) and then edited, or inserted.
class LinhaModalidade
{
public:
    // The field types matter to checa(), which writes a Float column as a number and the other
    // columns as text. A column that a new case or check uses has to be declared here before
    // CreateDataSet().
    LinhaModalidade()
    {
        // The paying bank and the payee's bank are text columns, so a case can keep a leading
        // zero, as in "033".
        for (const char *c : {"CODIGO_BANCO_MODALIDADE", "MODALIDADE_PAGAMENTO", "TIPO_CHAVE", "CHAVE_PIX", "TIPO_CONTA",
                              "FINALIDADE_DOC", "PIX_QRCODE", "RAZAO_SOCIAL_FAVORECIDO", "CNPJ_CPF_FAVORECIDO",
                              "TIPO_PESSOA_FAVORECIDO", "CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR",
                              "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR",
                              "CODIGO_BARRA_BOLETO", "NUMERO_REFERENCIA_TRIBUTO", "DESCRICAO_PARAMETRO_PAG_INSS"})
            t.AddField(QString::fromLatin1(c), FieldType::String, 100);
        // CODIGO_BANCO is numeric and starts null. The CNAB 240 and Sicoob cases look at it
        // afterwards to see whether the checks filled it in, for instance with 237 or 756.
        for (const char *c : {"VALOR", "VALOR_DOCUMENTO", "CODIGO_BANCO", "CODIGO_PARAMETRO_PAG_INSS",
                              "ID_PARAMETRO_PAGAMENTO_INSS"})
            t.AddField(QString::fromLatin1(c), FieldType::Float);
        // The dates are set through their text form, day first, as in "21/12/2026".
        for (const char *c : {"DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"})
            t.AddField(QString::fromLatin1(c), FieldType::Date);
        t.CreateDataSet();
    }
    MemTable t;
};

// One row of the case table: the columns to fill, an adjustment of the context, the message
// expected and the columns to look at afterwards.
struct CasoCheca {
    const char *nome;
    // Columns of the row (text) and its value; VALOR_ANTIGO makes it a stored row being modified.
    std::vector<std::pair<const char *, const char *>> colunas;
    // Runs after checa() has filled in its defaults, so a case sets just the values it is about.
    // Left empty, the defaults stand.
    std::function<void(ContextoModalidade &)> contexto;
    const char *mensagem; // "" accepted
    // Columns as the checks leave them ("<nulo>": null).
    std::vector<std::pair<const char *, const char *>> depois;
};

// Builds the row and the context of one case, runs ChecaModalidade on the row while it is still
// being inserted or edited, and returns the message. An accepted row gives a null QString, which
// compares equal to the "" of the table. The row is left unposted, so the caller can read what the
// checks rewrote.
QString checa(LinhaModalidade &l, const CasoCheca &c)
{
    // VALOR_ANTIGO is a marker of the case table and no column of the row. It is looked up first,
    // wherever it stands in the list, because the old value has to be posted before the other
    // columns are set.
    const char *antigo = nullptr;
    for (const auto &[col, v] : c.colunas)
        if (qstrcmp(col, "VALOR_ANTIGO") == 0)
            antigo = v;
    l.t.Append();
    if (antigo) {
        // Posting the old value and then editing gives the checks a row with a stored VALOR and a
        // new one. Without VALOR_ANTIGO the row stays in the insert that Append() began, and its
        // whole value counts as new.
        l.t.FieldByName(QStringLiteral("VALOR")).SetAsFloat(QString::fromLatin1(antigo).toDouble());
        l.t.Post();
        l.t.Edit();
    }
    for (const auto &[col, v] : c.colunas) {
        // The marker was used above, and the row has no field of that name.
        if (qstrcmp(col, "VALOR_ANTIGO") == 0)
            continue;
        Field &f = l.t.FieldByName(QString::fromLatin1(col));
        if (f.DataType() == FieldType::Float)
            f.SetAsFloat(QString::fromLatin1(v).toDouble());
        else
            f.SetAsString(S(v));
    }
    ContextoModalidade ctx;
    // The four values start equal at 1000, so a case fails on an amount only through what it sets
    // itself. A slip of 123.45, for example, is refused because it differs from the open value of
    // 1000.
    ctx.ValorLiquido = 1000;
    ctx.Valor = 1000;
    ctx.ValorAberto = 1000;
    ctx.ValorAtualizado = 1000;
    // Document checking is on by default; cases with an invalid CNPJ that must still pass switch
    // it off through semValidar.
    ctx.ValidaDocumento = true;
    if (c.contexto)
        c.contexto(ctx);
    // An empty result means that no check refused the row. Otherwise it carries the message of the
    // check that stopped it.
    const auto r = ChecaModalidade(l.t, ctx);
    return r ? r->Mensagem : QString();
}

// The check digits 81 follow from modulus 11: the twelve digits before them give a weighted sum of
// 102, remainder 3, digit 8; with that 8 included the sum is 120, remainder 10, digit 1. The
// invalid cases use the same number ending in 80.
const char *const CnpjValido_ = "11.222.333/0001-81";
// Shared by the table of checks and by the test of the two clerks, so both expect the same
// refusal.
const char *const MsgValor = "O valor a pagar não pode ser maior que o valor do título!";

// The checks in their order, each case with the message it ends on and what
// the checks rewrote on the way.
TEST(ModalidadeRegras, ChecasAntesDeGravarEmOrdem)
{
    // Sets the total already launched and the net value of the title. With totals of 800 and 900,
    // changing a stored 300 to 500 gives 800 - 300 + 500 = 1000 and is refused, while changing it
    // to 400 gives exactly 900 and passes. A new row has nothing to take off: 500 + 400.01 is over
    // 900.
    const auto totais = [](double total, double liquido) {
        // Captures by copy, because the returned function runs after totais() has ended and its
        // parameters are gone.
        return [=](ContextoModalidade &c) {
            c.Total.ValorTotal = total;
            c.ValorLiquido = liquido;
        };
    };
    // For cases that must get past the payee's document to reach a later rule, or that show an
    // invalid document being let through.
    const auto semValidar = [](ContextoModalidade &c) { c.ValidaDocumento = false; };
    const auto cnab240 = [](ContextoModalidade &c) { c.LeiautePagFor = QStringLiteral("CNAB 240"); };
    // Stands in for the grid of bar-code fields. It writes 500, which differs from the open value
    // of 1000, so the column tells whether the copy took place and the slip check tells whether it
    // came early enough.
    const auto gradeComDocumento = [](ContextoModalidade &c) {
        c.CopiaGradeCodigoBarras = [](DataSet &M) { M.FieldByName(QStringLiteral("VALOR_DOCUMENTO")).SetAsString(QStringLiteral("500")); };
    };
    // The section numbers give the place of each check in the run, not the order of the table. In
    // "Bradesco dígitos calculados" the typed digits 9 and 9 are replaced by modulus 11 digits:
    // agency 3381 sums to 3*5 + 3*4 + 8*3 + 1*2 = 53, remainder 9, digit 2; account 12345 sums to
    // 50, remainder 6, digit 5.
    const std::vector<CasoCheca> casos = {
        // 3. Totals: the other open rows sum 500 and the title's net value is 900.
        {"300 para 500 recusado", {{"CODIGO_BANCO_MODALIDADE", "104"}, {"VALOR_ANTIGO", "300"}, {"VALOR", "500"}},
         totais(800, 900), MsgValor, {}},
        {"300 para 400 aceito", {{"CODIGO_BANCO_MODALIDADE", "104"}, {"VALOR_ANTIGO", "300"}, {"VALOR", "400"}},
         totais(800, 900), "", {}},
        {"nova linha soma ao aberto", {{"CODIGO_BANCO_MODALIDADE", "104"}, {"VALOR", "400.01"}}, totais(500, 900), MsgValor,
         {}},
        {"escritos com rejeitados descontados", {{"CODIGO_BANCO_MODALIDADE", "104"}, {"VALOR", "300"}},
         [](ContextoModalidade &c) {
             c.Total.ValorTotal = 700; // 900 launched, 200 of them rejected
             // Without this 100 the new row would be refused: 700 + 300 = 1000 is over 900. Taking
             // the written-off part away brings it to exactly 900.
             c.Total.ValorBaixado = 100;
             c.ValorLiquido = 900;
         },
         "", {}},
        {"menos de meio centavo a mais passa", {{"CODIGO_BANCO_MODALIDADE", "104"}, {"VALOR", "100.004"}}, totais(0, 100),
         "", {}},
        {"mais de meio centavo recusado", {{"CODIGO_BANCO_MODALIDADE", "104"}, {"VALOR", "100.006"}}, totais(0, 100),
         MsgValor, {}},
        // 1. Bradesco PIX: the e-mail's form before the required columns; the account type after.
        {"Bradesco e-mail sem arroba",
         {{"CODIGO_BANCO_MODALIDADE", "237"}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "02"}, {"CHAVE_PIX", "abc"},
          {"TIPO_CONTA", "1"}},
         {}, "O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.", {{"TIPO_CONTA", "1"}}},
        {"Bradesco CPF/CNPJ de 12",
         {{"CODIGO_BANCO_MODALIDADE", "237"}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "03"},
          {"CHAVE_PIX", "123456789012"}},
         {}, "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.", {}},
        {"Bradesco tipo sem chave", {{"CODIGO_BANCO_MODALIDADE", "237"}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "01"}},
         {}, "O tipo de chave está marcado, necessário informar a chave pix.", {}},
        {"Bradesco obrigatórios da 45",
         {{"CODIGO_BANCO_MODALIDADE", "237"}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "04"}, {"CHAVE_PIX", "k"},
          {"TIPO_CONTA", "1"}},
         {},
         "Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são obrigatórios para a modalidade 45."
         "\r\nFavor Verificar!",
         {{"TIPO_CONTA", "01"}}},
        {"Bradesco PIX completo guarda 01",
         {{"CODIGO_BANCO_MODALIDADE", "237"}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "02"},
          {"CHAVE_PIX", "a@b.com"}, {"TIPO_CONTA", "1"}, {"FINALIDADE_DOC", "20"}},
         semValidar, "", {{"TIPO_CONTA", "01"}}},
        {"Bradesco QR sem tipo de serviço", {{"CODIGO_BANCO_MODALIDADE", "237"}, {"MODALIDADE_PAGAMENTO", "47"},
                                             {"PIX_QRCODE", "000201"}, {"TIPO_CONTA", "2"}},
         {}, "Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios para a modalidade 47.\r\nFavor Verificar!",
         {{"TIPO_CONTA", "02"}}},
        // Itaú: the document first, the account type before the key's form.
        {"Itaú documento antes do PIX",
         {{"CODIGO_BANCO_MODALIDADE", "341"}, {"MODALIDADE_PAGAMENTO", "45"}, {"RAZAO_SOCIAL_FAVORECIDO", "Aurora"},
          {"TIPO_PESSOA_FAVORECIDO", "J"}, {"CNPJ_CPF_FAVORECIDO", "11.222.333/0001-80"}, {"TIPO_CHAVE", "02"},
          {"CHAVE_PIX", "abc"}},
         {}, "CNPJ do Favorecido inválido !", {}},
        {"Itaú e-mail sem arroba com conta já 02",
         {{"CODIGO_BANCO_MODALIDADE", "341"}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "02"}, {"CHAVE_PIX", "abc"},
          {"TIPO_CONTA", "2"}},
         {}, "O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.", {{"TIPO_CONTA", "02"}}},
        {"Itaú obrigatórios da 45", {{"CODIGO_BANCO_MODALIDADE", "341"}, {"MODALIDADE_PAGAMENTO", "45"},
                                     {"TIPO_CHAVE", "04"}, {"CHAVE_PIX", "k"}},
         {}, "Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são obrigatórios para a modalidade 45.\r\nFavor Verificar!",
         {}},
        {"Itaú tributo sem documento", {{"CODIGO_BANCO_MODALIDADE", "341"}, {"MODALIDADE_PAGAMENTO", "17"},
                                        {"RAZAO_SOCIAL_FAVORECIDO", "Receita"}},
         {}, "", {}},
        // Documents.
        {"CNPJ inválido sem validar passa", {{"CODIGO_BANCO_MODALIDADE", "1"}, {"MODALIDADE_PAGAMENTO", "01"},
                                             {"RAZAO_SOCIAL_FAVORECIDO", "Aurora"}, {"TIPO_PESSOA_FAVORECIDO", "J"},
                                             {"CNPJ_CPF_FAVORECIDO", "11.222.333/0001-80"}},
         semValidar, "", {}},
        {"CPF inválido validando", {{"CODIGO_BANCO_MODALIDADE", "1"}, {"MODALIDADE_PAGAMENTO", "01"},
                                    {"RAZAO_SOCIAL_FAVORECIDO", "João"}, {"CNPJ_CPF_FAVORECIDO", "111.111.111-11"}},
         {}, "CPF do Favorecido inválido !", {}},
        {"CNPJ válido", {{"CODIGO_BANCO_MODALIDADE", "1"}, {"MODALIDADE_PAGAMENTO", "01"},
                         {"RAZAO_SOCIAL_FAVORECIDO", "Valtrino"}, {"TIPO_PESSOA_FAVORECIDO", "J"},
                         {"CNPJ_CPF_FAVORECIDO", CnpjValido_}},
         {}, "", {}},
        {"HSBC tributo não confere documento", {{"CODIGO_BANCO_MODALIDADE", "399"}, {"MODALIDADE_PAGAMENTO", "34"},
                                                {"FINALIDADE_DOC", "22"}, {"RAZAO_SOCIAL_FAVORECIDO", "Receita"},
                                                {"CODIGO_BANCO_FORNECEDOR", "399"}},
         {}, "", {}},
        // 4. The slip's value.
        {"valor do boleto diferente", {{"CODIGO_BANCO_MODALIDADE", "104"}, {"CODIGO_BANCO_FORNECEDOR", "341"},
                                       {"VALOR_DOCUMENTO", "123.45"}},
         {}, "Atenção! O valor aberto do título é diferente do valor contido na linha digitável do Boleto. Verifique!", {}},
        {"favorecido 33 não confere o boleto", {{"CODIGO_BANCO_MODALIDADE", "104"}, {"CODIGO_BANCO_FORNECEDOR", "033"},
                                                {"VALOR_DOCUMENTO", "123.45"}},
         {}, "", {}},
        {"boleto igual ao valor aberto", {{"CODIGO_BANCO_MODALIDADE", "104"}, {"CODIGO_BANCO_FORNECEDOR", "341"},
                                          {"VALOR_DOCUMENTO", "980.5"}},
         [](ContextoModalidade &c) { c.ValorAberto = 980.50; }, "", {}},
        // 5. Bradesco slips of other issuers.
        {"Bradesco conta com ponto", {{"CODIGO_BANCO_MODALIDADE", "104"}, {"CODIGO_BANCO_FORNECEDOR", "237"},
                                      {"MODALIDADE_PAGAMENTO", "31"}, {"CONTA_CORRENTE_FORNECEDOR", "12.345"}},
         {}, "Atenção! A Conta Corrente informada(12.345) possui caracteres especiais. Verifique o cadastro de Entidades!",
         {}},
        {"Bradesco dígitos calculados", {{"CODIGO_BANCO_MODALIDADE", "104"}, {"CODIGO_BANCO_FORNECEDOR", "237"},
                                         {"MODALIDADE_PAGAMENTO", "31"}, {"CODIGO_AGENCIA_FORNECEDOR", "3381"},
                                         {"CONTA_CORRENTE_FORNECEDOR", "12345"}, {"DIGITO_AGENCIA_FORNECEDOR", "9"},
                                         {"DIGITO_CONTA_FORNECEDOR", "9"}},
         {}, "", {{"DIGITO_AGENCIA_FORNECEDOR", "2"}, {"DIGITO_CONTA_FORNECEDOR", "5"}}},
        // 2. The bar-code field grid's values reach the row after the payee checks, before the slip's value.
        {"grade não copiada quando o favorecido é recusado",
         {{"CODIGO_BANCO_MODALIDADE", "237"}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "02"}, {"CHAVE_PIX", "abc"}},
         gradeComDocumento, "O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.",
         {{"VALOR_DOCUMENTO", "<nulo>"}}},
        {"grade copiada antes do valor do boleto", {{"CODIGO_BANCO_MODALIDADE", "104"}, {"CODIGO_BANCO_FORNECEDOR", "341"}},
         gradeComDocumento,
         "Atenção! O valor aberto do título é diferente do valor contido na linha digitável do Boleto. Verifique!",
         {{"VALOR_DOCUMENTO", "500"}}},
        // 6. The paying bank.
        {"sem banco", {{"MODALIDADE_PAGAMENTO", "01"}}, {}, "É necessário informar o Banco! ", {}},
        // 7. Same-bank rules.
        {"HSBC DOC para o HSBC", {{"CODIGO_BANCO_MODALIDADE", "399"}, {"MODALIDADE_PAGAMENTO", "03"},
                                  {"CODIGO_BANCO_FORNECEDOR", "399"}},
         semValidar, "Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes", {}},
        {"HSBC crédito para outro banco", {{"CODIGO_BANCO_MODALIDADE", "399"}, {"MODALIDADE_PAGAMENTO", "01"},
                                           {"CODIGO_BANCO_FORNECEDOR", "341"}},
         semValidar, "Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco", {}},
        {"HSBC crédito para o HSBC", {{"CODIGO_BANCO_MODALIDADE", "399"}, {"MODALIDADE_PAGAMENTO", "01"},
                                      {"CODIGO_BANCO_FORNECEDOR", "399"}},
         semValidar, "", {}},
        {"Unibanco OCT para outro banco", {{"CODIGO_BANCO_MODALIDADE", "409"}, {"MODALIDADE_PAGAMENTO", "03"},
                                           {"CODIGO_BANCO_FORNECEDOR", "341"}},
         semValidar, "Atenção! Esta modalidade de pagamento só é permitida entre contas do banco 409-Unibanco!.", {}},
        // 8. Santander.
        {"Santander crédito perde o código de barras", {{"CODIGO_BANCO_MODALIDADE", "33"}, {"MODALIDADE_PAGAMENTO", "01"},
                                                        {"CODIGO_BARRA_BOLETO", "03399166700001000009"}},
         {}, "", {{"CODIGO_BARRA_BOLETO", "<nulo>"}}},
        {"Santander título guarda o código", {{"CODIGO_BANCO_MODALIDADE", "33"}, {"MODALIDADE_PAGAMENTO", "31"},
                                              {"CODIGO_BARRA_BOLETO", "03399166700001000009"}},
         {}, "", {{"CODIGO_BARRA_BOLETO", "03399166700001000009"}}},
        // 9. Bradesco CNAB 240 and 10. Sicoob.
        {"Bradesco CNAB 240 contas sem código", {{"CODIGO_BANCO_MODALIDADE", "237"}, {"MODALIDADE_PAGAMENTO", "11"}},
         cnab240, "Atenção! É obrigatório o preenchimento do código de barras. Por favor verique.",
         {{"CODIGO_BANCO", "237"}}},
        {"Bradesco outro leiaute não exige", {{"CODIGO_BANCO_MODALIDADE", "237"}, {"MODALIDADE_PAGAMENTO", "11"}}, {}, "",
         {{"CODIGO_BANCO", "<nulo>"}}},
        {"Sicoob sem data de pagamento",
         {{"CODIGO_BANCO_MODALIDADE", "756"}, {"MODALIDADE_PAGAMENTO", "11"}, {"CODIGO_BARRA_BOLETO", "8366"},
          {"DATA_VENCIMENTO_BOLETO", "21/12/2026"}},
         {}, "Atenção! É obrigatório o preenchimento da data pagamento Por favor verique.", {{"CODIGO_BANCO", "756"}}},
        {"Sicoob sem vencimento", {{"CODIGO_BANCO_MODALIDADE", "756"}, {"MODALIDADE_PAGAMENTO", "11"},
                                   {"CODIGO_BARRA_BOLETO", "8366"}},
         {}, "Atenção! É obrigatório o preenchimento da data vencimento Por favor verique.", {}},
        {"Sicoob crédito limpa o INSS", {{"CODIGO_BANCO_MODALIDADE", "756"}, {"MODALIDADE_PAGAMENTO", "01"},
                                         {"NUMERO_REFERENCIA_TRIBUTO", "123"}, {"ID_PARAMETRO_PAGAMENTO_INSS", "1"},
                                         {"CODIGO_PARAMETRO_PAG_INSS", "2100"}},
         {}, "", {{"NUMERO_REFERENCIA_TRIBUTO", "<nulo>"}, {"ID_PARAMETRO_PAGAMENTO_INSS", "<nulo>"},
                  {"CODIGO_PARAMETRO_PAG_INSS", "<nulo>"}}},
        {"Sicoob DARF guarda o INSS", {{"CODIGO_BANCO_MODALIDADE", "756"}, {"MODALIDADE_PAGAMENTO", "16"},
                                       {"NUMERO_REFERENCIA_TRIBUTO", "123"}},
         {}, "", {{"NUMERO_REFERENCIA_TRIBUTO", "123"}}},
    };
    // A fresh table for each case keeps the columns that one case had rewritten out of the next.
    for (const CasoCheca &c : casos) {
        LinhaModalidade l;
        // The case's name is added to the failure text, since the cases share this one line.
        EXPECT_EQ(checa(l, c), S(c.mensagem)) << c.nome;
        // Columns are read from the same unposted row, also when the checks refused it: a refusal
        // must not have changed what a later check rewrites. Columns that a case doesn't list are
        // not compared.
        for (const auto &[col, v] : c.depois) {
            const Field &f = l.t.FieldByName(QString::fromLatin1(col));
            // A null column is shown as "<nulo>" so that it differs from one holding empty text;
            // AsString alone would not tell the two apart.
            EXPECT_EQ(f.IsNull() ? QStringLiteral("<nulo>") : f.AsString(), S(v)) << c.nome << " " << col;
        }
    }
}

// Checks the wallet value and the right to add a row. In "linhas com rejeitado" the rows of 800
// include 200 rejected, so they take 600 and leave 1000 - 600 = 400. Where the rows exceed the
// title, as 500 against 300, the value stops at 0 and does not go to -200.
TEST(ModalidadeRegras, ValorEmCarteiraEArredondamento)
{
    struct Caso {
        const char *nome;
        // Filled by position in the table below, so a change in the order of the fields of
        // DadosCarteira changes the meaning of every case without a compile error between fields
        // of the same type.
        DadosCarteira d;
        bool adiciona;
        // No value and 0 are different results: 0 is a wallet value to keep, std::nullopt says
        // there is none.
        std::optional<double> carteira;
    } casos[] = {
        {"sem linhas", {1000, 100, 0, 0, false, false}, true, 900},
        {"linhas com rejeitado", {1000, 0, 800, 200, true, false}, true, 400},
        {"linhas cobrindo tudo", {1000, 0, 1000, 0, true, false}, false, 0},
        {"pago fora das linhas zera V", {500, 500, 200, 0, true, false}, false, std::nullopt},
        {"baixado", {0, 0, 0, 0, false, true}, false, std::nullopt},
        {"linhas além do título", {300, 0, 500, 0, true, false}, false, 0},
    };
    for (const Caso &c : casos) {
        const CarteiraTitulo r = CalculaCarteira(c.d);
        EXPECT_EQ(r.PodeAdicionar, c.adiciona) << c.nome;
        EXPECT_EQ(r.ValorCarteira, c.carteira) << c.nome;
    }
    // 0.125 and 0.375 are exact in binary, so both are true ties, and both go to the even cent:
    // 12.5 cents down to 12 and 37.5 up to 38. Rounding half up would give 0.13 for the first.
    EXPECT_EQ(ArredondaValor(0.125), 0.12);
    EXPECT_EQ(ArredondaValor(0.375), 0.38);
    EXPECT_EQ(ArredondaValor(1000.004), 1000.00);
    // A negative value that already fits in two decimals comes back unchanged.
    EXPECT_EQ(ArredondaValor(-2.5), -2.5);
}

// Maps a paying bank and its file layout to a page. In these cases the layout decides for bank 237
// alone: "CNAB 240" has its own page, while "CNAB 500" and a blank layout share TabBradesco.
TEST(ModalidadeRegras, PaginaPorBancoELeiaute)
{
    const struct {
        int banco;
        const char *leiaute;
        const char *pagina; // "" none
    } casos[] = {
        {237, "CNAB 240", "TabBradescoCNAB240"}, {237, "CNAB 500", "TabBradesco"}, {237, "", "TabBradesco"},
        {275, "CNAB 240", ""},  {1, "CNAB 240", "TabBrasil"},     {33, "", "TabSantander"},   {41, "", "tabBanrisul"},
        {341, "", "TabItau"},   {356, "", "TabReal"},             {399, "", "TabHSBC"},       {409, "", "TabUnibanco"},
        {422, "", "tabSafra"},  {637, "", "tabSofisa"},           {745, "", "TabCitibank"},   {756, "", "TbSSicoob"},
    };
    for (const auto &c : casos) {
        // A bank without a page gives a null pointer, as 275 does even with a CNAB 240 layout. It
        // is turned into empty text to match the "" of the table.
        const PaginaBanco *p = PaginaDoBanco(c.banco, QString::fromLatin1(c.leiaute));
        EXPECT_EQ(p ? QString::fromLatin1(p->Pagina) : QString(), QString::fromLatin1(c.pagina)) << c.banco << c.leiaute;
    }
    // The cases above name 13 different pages, so together with this count they cover the whole
    // table. A page added to it needs a case here and a new count.
    EXPECT_EQ(PaginasBanco().size(), 13u);
    const PaginaBanco &itau = *PaginaDoBanco(341, QString());
    // The quotation marks around the D belong to the label of the form of posting, which is the
    // key that gives the code.
    EXPECT_EQ(CodigoDaForma(itau, S("DOC \"D\"")), QStringLiteral("07"));
    // This label is looked up with the space and tab at its end, and still has to give 41.
    EXPECT_EQ(CodigoDaForma(*PaginaDoBanco(237, QStringLiteral("CNAB 240")), S("TED - Outra Titularidade \t")),
              QStringLiteral("41"));
    // A blank choice gives no code, rather than the code of some first entry.
    EXPECT_EQ(CodigoDaForma(*PaginaDoBanco(399, QString()), QStringLiteral(" ")), QString());
}

// --- Through the detail window --------------------------------------------------------------------

TEST_F(ModalidadeTituloPagarTest, NovaLinhaTomaOQueFaltaComRejeitadosDevolvidos)
{
    // Rows of 400.00 and 200.00; the bank rejected the second.
    linha(55011, "341", "01", 400);
    // The item with return 'R' is tied to row 55012, not just to the title, so the 200.00 alone
    // counts as rejected and the 400.00 stays in force.
    linha(55012, "341", "01", 200,
          "INSERT INTO kavro_fin.pagamento_eletronico (sequencial_pagamento, codigo_empresa, sequencial_conta_corrente,"
          " data_pagamento, situacao) VALUES (55001, 1, 1, DATE '2026-12-21', 'E');"
          "INSERT INTO kavro_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,"
          " sequencial_titulo_pagar, id_titulo_pagar_modalidade, retorno) VALUES (55001, 55001, 55001, 55012, 'R');");
    // The starting values differ from the expected ones, so a callback that didn't run can't pass
    // for a result.
    double valorNovo = -1, lancado = -1, rejeitado = -1;
    QString tipoConta;
    bool adiciona = false;
    edita(Titulo, [&] {
        // Read before Append(), while the stored rows are the only ones, to show that 600 launched
        // against a title of 1000 still leaves room to add.
        adiciona = detalhe()->SpeedButton1->isEnabled();
        lancado = detalhe()->Q_Titulo_Modalidade->FieldByName(QStringLiteral("VALOR_TOTAL_LANCADO")).AsFloat();
        rejeitado = detalhe()->Q_Titulo_Modalidade->FieldByName(QStringLiteral("VALOR_TOTAL_REJEITADO")).AsFloat();
        // Nothing is typed into the new row: its value and account type are read just as the
        // append leaves them.
        detalhe()->Q_Titulo_Modalidade->Append();
        valorNovo = detalhe()->Q_Titulo_Modalidade->FieldByName(QStringLiteral("VALOR")).AsFloat();
        tipoConta = detalhe()->Q_Titulo_Modalidade->FieldByName(QStringLiteral("TIPO_CONTA")).AsString();
        // The new row is dropped first and the window cancelled after it, so the proposed values
        // are not stored.
        detalhe()->Q_Titulo_Modalidade->Cancel();
        detalhe()->Cancela();
    });
    EXPECT_TRUE(adiciona);
    EXPECT_EQ(lancado, 600.0);
    EXPECT_EQ(rejeitado, 200.0);
    // The title's 1000 less the 600 launched, plus the 200 that the bank returned, leaves 600.
    // Without the rejected part the proposal would be 400.
    EXPECT_EQ(valorNovo, 600.0);
    EXPECT_EQ(tipoConta, QStringLiteral("1"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Showing a consulted title (approved, its company forbids changes) puts
// nothing into editing and writes nothing, though its rows leave a wallet
// value to keep; a save the user starts writes it.
TEST_F(ModalidadeTituloPagarTest, TituloConsultadoNaoEGravadoAoMostrar)
{
    // Sets up both conditions of a title that may only be consulted: the title is approved, with
    // approval of payments switched on, and company 1 does not allow payables to be altered.
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET situacao_aprovacao = 'A' WHERE sequencial_titulo_pagar = 55001;"
                           "INSERT INTO kavro_fin.titulo_pagar_aprovacao (id_titulo_pagar_aprovacao, sequencial_titulo_pagar,"
                           " tipo, usuario, data) VALUES (55001, 55001, 'A', 'BRUNO', TIMESTAMP '2026-12-10 10:00');"
                           "UPDATE kavro.config_kavro SET aprovacao_pagamento = 1;"
                           "UPDATE kavro_fin.parametros SET altera_titulo_pagar = 0 WHERE codigo_empresa = 1;");
    // A row of 300 against a title of 1000 leaves 700, a wallet value that the title does not hold
    // yet. Without such a difference the test could not tell a withheld write from one that had
    // nothing to do.
    linha(55021, "341", "01", 300);
    // The whole record is taken as one text, so a write to any column of the title would show in
    // the comparison below.
    const QString antes = valor(QStringLiteral("SELECT t::text FROM kavro_fin.titulo_pagar t WHERE sequencial_titulo_pagar = 55001"));
    std::optional<double> pendente;
    // Both start at values the test refuses, Inactive and true, so they must really have been read
    // while the title was shown.
    DataSetState estado = DataSetState::Inactive;
    bool transacao = true;
    edita(Titulo, [&] {
        // Read while the title is on screen. A state of edit here, or an open transaction, would
        // mean that showing alone had begun a change.
        estado = detalhe()->MainTable->State();
        pendente = detalhe()->ValorCarteiraPendente();
        transacao = Database::FindDatabase(QStringLiteral("Data_Base"))->InTransaction();
    });
    // Both settings go back before the second half, which needs a title that may be altered. They
    // belong to the whole configuration and to company 1, not to the title, so leaving them would
    // reach other tests.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET aprovacao_pagamento = 0;"
                           "UPDATE kavro_fin.parametros SET altera_titulo_pagar = 1 WHERE codigo_empresa = 1;");
    EXPECT_EQ(estado, DataSetState::Browse);
    EXPECT_FALSE(transacao);
    // The value is known to the window, 1000 - 300 = 700, but stays pending.
    EXPECT_EQ(pendente, 700.0);
    EXPECT_EQ(valor(QStringLiteral("SELECT t::text FROM kavro_fin.titulo_pagar t WHERE sequencial_titulo_pagar = 55001")),
              antes);

    // Opened for changing and saved by the user, the title takes it.
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET situacao_aprovacao = 'N' WHERE sequencial_titulo_pagar = 55001;"
                           "DELETE FROM kavro_fin.titulo_pagar_aprovacao WHERE sequencial_titulo_pagar = 55001;");
    // A new list with its detail window, so neither the pending value nor the consult-only state
    // comes from the first showing.
    novaLista();
    // The user changes no field. The save by itself is enough to write the pending 700.00.
    edita(Titulo, [&] { detalhe()->B_Grava->Click(); });
    EXPECT_EQ(titulo(Titulo, "valor_carteira"), QStringLiteral("700.00"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Checks two effects of opening a row for modification: which bank page appears, and which PIX or
// account columns are cleared for the row's form of payment.
TEST_F(ModalidadeTituloPagarTest, PaginaDoBancoDaLinhaELimpezaDoPix)
{
    // Bank 275 has a layout and a remittance folder but no page, so the case shows that the
    // missing page is not due to a missing layout. Bank 237 is switched to CNAB 240 here and put
    // back to CNAB 500 at the end.
    testsupport::execAdmin("INSERT INTO kavro_fin.banco (codigo_banco, nome, leiaute_pagfor, remessa_pagamento_eletronico)"
                           " VALUES (275, 'Banco ABN', 'CNAB 240', 'remessa/275') ON CONFLICT DO NOTHING;"
                           "UPDATE kavro_fin.banco SET leiaute_pagfor = 'CNAB 240' WHERE codigo_banco = 237;");
    const struct {
        const char *banco, *forma;
        QStringList paginas;
    } casos[] = {{"237", "01", {S("TabBradescoCNAB240")}}, {"275", "01", {}}, {"41", "01", {S("tabBanrisul")}},
                 {"341", "45", {S("TabItau")}}};
    int id = 55030;
    for (const auto &c : casos) {
        // Each case stores its row under a new id, from 55031 on, after the rows before it were
        // deleted, so the title has one row at a time.
        ++id;
        testsupport::execAdmin("DELETE FROM kavro_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = 55001");
        // The account, the QR code and the key are all filled in for every case, whatever its
        // form, so that each column that gets cleared, and each that is kept, can be seen.
        linha(id, c.banco, c.forma, 100,
              "UPDATE kavro_fin.titulo_pagar_modalidade SET codigo_banco_fornecedor = '001', codigo_agencia_fornecedor"
              " = '0123', conta_corrente_fornecedor = '4567', pix_qrcode = '0002', tipo_chave = '02',"
              " chave_pix = 'a@b.com' WHERE sequencial_titulo_pagar = 55001;");
        QStringList paginas;
        QString conta, qrcode, chave;
        // The rows were changed directly in the database, so a new list is made to read them
        // afresh.
        novaLista();
        modificaLinha([&] {
            // Page and columns are read as soon as the row is open for modification, before
            // anything is typed or saved.
            paginas = paginasVisiveis();
            DataSet &m = *detalhe()->Q_Titulo_Modalidade;
            conta = m.FieldByName(QStringLiteral("CONTA_CORRENTE_FORNECEDOR")).AsString();
            qrcode = m.FieldByName(QStringLiteral("PIX_QRCODE")).AsString();
            chave = m.FieldByName(QStringLiteral("CHAVE_PIX")).AsString();
        });
        EXPECT_EQ(paginas, c.paginas) << c.banco;
        // Form 45 pays to a key: the account and the QR code are emptied and the key stays. The
        // other forms keep all three.
        const bool pix = qstrcmp(c.forma, "45") == 0;
        EXPECT_EQ(conta, pix ? QString() : QStringLiteral("4567")) << c.banco;
        EXPECT_EQ(qrcode, pix ? QString() : QStringLiteral("0002")) << c.banco;
        EXPECT_EQ(chave, QStringLiteral("a@b.com")) << c.banco;
    }
    // A QR-code row loses its account and key when modified.
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar_modalidade SET modalidade_pagamento = '47'"
                           " WHERE sequencial_titulo_pagar = 55001");
    // The key starts as "?" because the expected result is empty, which an untouched string would
    // also satisfy. The QR code can start empty, since 0002 is expected. That 0002 also shows that
    // the clearing seen in the last case of the loop did not reach the table.
    QString chave = S("?"), qrcode;
    novaLista();
    modificaLinha([&] {
        chave = detalhe()->Q_Titulo_Modalidade->FieldByName(QStringLiteral("CHAVE_PIX")).AsString();
        qrcode = detalhe()->Q_Titulo_Modalidade->FieldByName(QStringLiteral("PIX_QRCODE")).AsString();
    });
    EXPECT_EQ(chave, QString());
    EXPECT_EQ(qrcode, QStringLiteral("0002"));
    // The layout belongs to the bank, not to the title, so it is put back for the tests that
    // expect Bradesco's file-transfer page.
    testsupport::execAdmin("UPDATE kavro_fin.banco SET leiaute_pagfor = 'CNAB 500' WHERE codigo_banco = 237;");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Two kinds of lock on the same window: a closed invoice locks the row as a whole and leaves the
// way out open, a favoured party locks what concerns the payee.
TEST_F(ModalidadeTituloPagarTest, TravasDeNotaFechadaEDeFavorecido)
{
    linha(55041, "341", "01", 100);
    // The title is tied to an invoice in state 'F'. The second half changes that same invoice to
    // 'A' instead of cutting the tie.
    testsupport::execAdmin("INSERT INTO kavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, situacao)"
                           " VALUES (55001, 1, 'F') ON CONFLICT DO NOTHING;"
                           "UPDATE kavro_fin.titulo_pagar SET sequencial_nota_entrada = 55001 WHERE sequencial_titulo_pagar = 55001;");
    struct Estado {
        // Each flag starts opposite to what the closed invoice or the favoured party must give.
        // For the favoured party, "banco" and "grava" start at the expected value, but "atualiza"
        // and "nome" do not, so a callback that did not run still fails.
        bool banco = true, novo = true, grava = true, atualiza = true, sair = false, adiciona = true, nome = false;
    };
    // Reads both windows at once: the fields and buttons of the modality window, and the add
    // button of the detail window behind it.
    const auto le = [this](Estado &e) {
        TF_Titulo_Pagar_Detalhe_Modalidade &m = *modalidade();
        e.banco = m.DBEdit2->isEnabled();
        e.novo = m.B_Novo->isEnabled();
        e.grava = m.B_Grava->isEnabled();
        e.atualiza = m.B_AtualizaCadForn->isEnabled();
        e.sair = m.B_Sair->isEnabled();
        e.adiciona = detalhe()->SpeedButton1->isEnabled();
        // The payee's name is looked at for read-only, not for disabled; the edit is found by its
        // object name inside the window.
        e.nome = m.findChild<QLineEdit *>(QStringLiteral("dbRazaoFavorecidoItau"))->isReadOnly();
    };
    Estado fechada;
    // The expectations leave B_Sair enabled: a closed invoice must not trap the user in the
    // window.
    modificaLinha([&] { le(fechada); });
    EXPECT_FALSE(fechada.banco);
    EXPECT_FALSE(fechada.novo);
    EXPECT_FALSE(fechada.grava);
    EXPECT_FALSE(fechada.atualiza);
    EXPECT_TRUE(fechada.sair);
    EXPECT_FALSE(fechada.adiciona);

    // The same window shows a title of an open invoice with a favoured party.
    testsupport::execAdmin("UPDATE kavro_mat.nota_entrada SET situacao = 'A' WHERE sequencial_nota_entrada = 55001;"
                           "UPDATE kavro_fin.titulo_pagar SET codigo_favorecido = 22 WHERE sequencial_titulo_pagar = 55001;");
    Estado favorecido;
    // No novaLista() comes before this, so the locks set for the closed invoice have to be
    // released by the second showing. Locks that were merely added would leave the bank and the
    // save button disabled.
    modificaLinha([&] { le(favorecido); });
    EXPECT_TRUE(favorecido.banco);
    EXPECT_TRUE(favorecido.grava);
    // With a favoured party the row can be changed and saved, but the supplier's record can't be
    // updated from it, and the payee's name can't be typed over.
    EXPECT_FALSE(favorecido.atualiza);
    EXPECT_TRUE(favorecido.nome);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Three refusals in one showing of the same row, each of which has to raise Abort and leave the
// stored row as it was.
TEST_F(ModalidadeTituloPagarTest, BanrisulPixSoNaFormaPixEBancoSemRemessa)
{
    // The row combines compensation code 009 with form 01, the pair that the first save must
    // refuse.
    linha(55051, "41", "01", 100, "UPDATE kavro_fin.titulo_pagar_modalidade SET codigo_compensacao = '009'"
                                  " WHERE id_titulo_pagar_modalidade = 55051;");
    QStringList vistas;
    QString compensacao;
    modificaLinha([&] {
        // Drops what opening the window may have reported, so the list holds the refusals alone.
        mensagens.clear();
        // Grava() is called directly and not through the button, so that Abort reaches this check.
        EXPECT_THROW(modalidade()->Grava(), Abort);
        vistas = mensagens;
        // "45" without a key type.
        detalhe()->Q_Titulo_Modalidade->FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).SetAsString(QStringLiteral("45"));
        EXPECT_THROW(modalidade()->Grava(), Abort);
        // A bank without electronic payment.
        detalhe()->Q_Titulo_Modalidade->FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).SetAsInteger(104);
        // The edit's exit handler is called by hand, because setting the field from code moves no
        // focus.
        EXPECT_THROW(modalidade()->DBEdit2Exit(modalidade()->DBEdit2), Abort);
        // The first message was already copied above and the list has grown since, so the copy
        // resumes at the second.
        vistas << mensagens.mid(1);
        // Adds the names of the visible pages. The expected list ends with the third message, so
        // no page may remain once the bank is not found.
        vistas << paginasVisiveis();
    });
    EXPECT_EQ(vistas, (QStringList{S("Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\""),
                                   S("Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo "
                                     "\"Tipo PIX\" prenchido! Por favor verifique"),
                                   S("Banco não Localizado! Por favor, verifique!")}));
    // Form and bank are joined, 01 and 41. The changes to 45 and to 104 stayed in the window.
    EXPECT_EQ(valor(QStringLiteral("SELECT modalidade_pagamento || codigo_banco_modalidade FROM kavro_fin.titulo_pagar_modalidade"
                                   " WHERE id_titulo_pagar_modalidade = 55051")),
              QStringLiteral("0141"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace

namespace {

// "Ad&iciona" saves the title, opens the window on a new row that takes the
// supplier's account and the whole open value, and the window's save stores it.
TEST_F(ModalidadeTituloPagarTest, LinhaNovaPelaJanelaGuardaContaDoFornecedor)
{
    QStringList paginas;
    novaLinhaPelaJanela([&] {
              DataSet &m = *detalhe()->Q_Titulo_Modalidade;
              // The bank is the one thing typed. The form, the value and the account that the
              // query below expects come from the program.
              m.FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).SetAsInteger(341);
              // The exit handler does what leaving the field would do, and it has to run before
              // the page is read and the row saved.
              modalidade()->DBEdit2Exit(modalidade()->DBEdit2);
              paginas = paginasVisiveis();
              modalidade()->B_Grava->Click();
          });
    EXPECT_EQ(paginas, QStringList{S("TabItau")});
    // In SQL a null in any of the joined columns makes the whole text null, so the comparison also
    // proves that each one is filled. The account is the supplier's: bank 341, agency 1500,
    // account 23456-7. The last column tells an id given by the program from the ids around 55000
    // that the tests assign.
    EXPECT_EQ(valor(QStringLiteral("SELECT valor || '|' || modalidade_pagamento || '|' || descricao_modalidade || '|' ||"
                                   " codigo_banco_fornecedor || '|' || codigo_agencia_fornecedor || '|' ||"
                                   " conta_corrente_fornecedor || '|' || digito_conta_fornecedor || '|' || tipo_conta ||"
                                   " '|' || (id_titulo_pagar_modalidade >= 1000000)"
                                   " FROM kavro_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = 55001")),
              S("1000.00|01|Crédito Conta Corrente|341|1500|23456|7|1|true"));
    // The save that "Ad&iciona" started wrote the wallet value of a title without rows.
    EXPECT_EQ(titulo(Titulo, "valor_carteira"), QStringLiteral("1000.00"));
    // The wallet value stays at the full 1000.00 although the new row covers the title, because
    // the title was saved before that row existed.
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A new row through the window: Banco do Brasil's tax form shows only the tax
// page with its panels and drops the supplier's name; Santander's first form
// warns that the supplier needs a Santander account and takes bank 33. The
// rules run again change nothing.
TEST_F(ModalidadeTituloPagarTest, LeiauteDoBancoDoBrasilEDoSantanderPelaJanela)
{
    // Chooses an item of a combo as a user would.
    const auto escolhe = [this](const char *lista, int posicao) {
        auto *c = modalidade()->PageControl1->findChild<QComboBox *>(QString::fromLatin1(lista));
        c->setCurrentIndex(posicao);
        // Qt emits activated() for a user's choice but not for setCurrentIndex(), so it is emitted
        // by hand. Without it, code connected to that signal would not run.
        emit c->activated(posicao);
    };
    // Answers for pages and for panels alike. A page of a QTabWidget sits in an inner stacked
    // widget, so the tab widget is its grandparent and the visibility of its tab counts. For other
    // widgets isHidden() is used, which tells whether the widget itself was hidden, whatever its
    // parents show.
    const auto visivel = [this](const char *nome) {
        QWidget *w = modalidade()->PageControl1->findChild<QWidget *>(QString::fromLatin1(nome));
        auto *pc = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget());
        return pc ? pc->isTabVisible(pc->indexOf(w)) : !w->isHidden();
    };
    QStringList bb, santander, vistas;
    QString exercicio, linhaAntes, linhaDepois;
    novaLinhaPelaJanela([&] {
              DataSet &m = *detalhe()->Q_Titulo_Modalidade;
              m.FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).SetAsInteger(1);
              modalidade()->DBEdit2Exit(modalidade()->DBEdit2);
              escolhe("dbFormaLancamento", 9); // "Tributo - DARF Normal"
              // Goes through the candidates in a fixed order and adds the visible ones, so the
              // expected list says both what is shown and, by omission, what is hidden.
              for (const char *c : {"TabCreditoCCBB", "TabDupBancariaBB", "TabTributoBB", "pnlFavorecidoBB",
                                    "pnlDataExercicioBB", "pnlValorOutrasEntidadesBB", "pnlFGTSBB", "ckPagFGTSBB"})
                  if (visivel(c))
                      bb << S(c);
              // Form 16 and purpose 98 come from the choice in the combo, and the payee's name
              // must be empty by now.
              for (const char *c : {"MODALIDADE_PAGAMENTO", "FINALIDADE_DOC", "RAZAO_SOCIAL_FAVORECIDO"})
                  bb << m.FieldByName(QString::fromLatin1(c)).AsString();
              exercicio = modalidade()->PageControl1->findChild<QLabel *>(QStringLiteral("lblExercicioBB"))->text();

              // The same unsaved row changes from bank 1 to bank 33, so what the tax form left
              // behind must give way to Santander's values.
              m.FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).SetAsInteger(33);
              modalidade()->DBEdit2Exit(modalidade()->DBEdit2);
              // Drops earlier messages, so the list holds just those raised by the choice of the
              // form.
              mensagens.clear();
              escolhe("dbFormaLancamentoSantander", 0); // "Crédito em Conta Corrente"
              vistas = mensagens;
              for (const char *c : {"MODALIDADE_PAGAMENTO", "CODIGO_COMPENSACAO", "CODIGO_BANCO_FORNECEDOR"})
                  santander << m.FieldByName(QString::fromLatin1(c)).AsString();
              for (const char *c : {"TabCreditoCCSantander", "TabTributoSantander", "pnlObservacao", "pnlFavorecidoSantander"})
                  if (visivel(c))
                      santander << S(c);
              // Puts the text of every field and the hidden flag of every widget under the page
              // control into one string, so a single comparison covers both the row and the
              // layout.
              const auto retrato = [&] {
                  QString r;
                  for (int i = 0; i < m.FieldCount(); ++i)
                      r += m.Fields(i).AsString() + u'|';
                  for (QWidget *x : modalidade()->PageControl1->findChildren<QWidget *>())
                      r += x->isHidden() ? u'0' : u'1';
                  return r;
              };
              linhaAntes = retrato();
              // Nothing is touched between the two snapshots, so a difference could come from this
              // call alone. Rules that depend on the values they themselves write would show up
              // here.
              modalidade()->AjustaLeiauteModalidade();
              linhaDepois = retrato();
              // Saved after the second run, so the stored row below also reflects it.
              modalidade()->B_Grava->Click();
          });
    // Of the eight candidates three are visible: the tax page and its two panels. The two codes
    // and the empty name follow them.
    EXPECT_EQ(bb, (QStringList{S("TabTributoBB"), S("pnlDataExercicioBB"), S("pnlValorOutrasEntidadesBB"), S("16"), S("98"),
                               QString()}));
    EXPECT_EQ(exercicio, S("Exercício (DDMMAAAA)"));
    EXPECT_EQ(vistas, QStringList{S("Atenção !\n\nÉ necessário que o fornecedor, possua uma conta no Banco Santander para "
                                    "efetuar o pagamento!!")});
    // The payee's bank is 33, no longer the 341 of the supplier's account; the warning above tells
    // the user about it.
    EXPECT_EQ(santander, (QStringList{S("01"), S("000"), S("33"), S("TabCreditoCCSantander"), S("pnlObservacao"),
                                      S("pnlFavorecidoSantander")}));
    EXPECT_EQ(linhaDepois, linhaAntes);
    EXPECT_EQ(valor(QStringLiteral("SELECT codigo_banco_modalidade || '|' || modalidade_pagamento || '|' || codigo_compensacao"
                                   " || '|' || codigo_banco_fornecedor FROM kavro_fin.titulo_pagar_modalidade"
                                   " WHERE sequencial_titulo_pagar = 55001")),
              S("33|01|000|33"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Bradesco file transfer, tracking of a title of another bank (DDA): the
// debt recognition and the allegation reason, which the remittance writes,
// are typed on the page and stored with the row.
TEST_F(ModalidadeTituloPagarTest, OTituloRastreadoDeOutroBancoGuardaReconhecimentoEMotivoAlegacao)
{
    // The paying bank is 237 and the payee's bank 341, with form 30 described as tracking: the
    // combination of the test's title.
    linha(55121, "237", "30", 100, "UPDATE kavro_fin.titulo_pagar_modalidade SET codigo_banco_fornecedor = 341,"
                                   " descricao_modalidade = 'Rastreamento de Titulo (DDA)'"
                                   " WHERE id_titulo_pagar_modalidade = 55121;");
    QStringList vistos;
    modificaLinha([&] {
        auto &m = *modalidade();
        const std::pair<const char *, const char *> digitados[] = {{"DBEditReconhecimentoDivida", "01"},
                                                                   {"DBEditCodigoMotivoAlegacao", "0203"}};
        for (const auto &[nome, texto] : digitados) {
            // The search starts at Panel14, so an edit with the same name elsewhere in the page
            // control would not satisfy it.
            auto *e = m.PageControl1->findChild<QWidget *>(QStringLiteral("Panel14"))->findChild<DBEdit *>(QString::fromLatin1(nome));
            // Reports the missing edit by name and goes on with the next, instead of using a null
            // pointer.
            if (!e) {
                ADD_FAILURE() << nome;
                continue;
            }
            // Notes the column each edit is bound to, so an edit tied to the wrong column is
            // reported as such and not just as a wrong stored value.
            vistos << e->DataField();
            e->clear();
            // The text is typed key by key, so the control's own handling of input takes part, and
            // it is committed before the save.
            QTest::keyClicks(e, QString::fromLatin1(texto));
            e->CommitText();
        }
        m.B_Grava->Click();
    });
    EXPECT_EQ(vistos, (QStringList{S("RECONHECIMENTO_DIVIDA"), S("CODIGO_MOTIVO_ALEGACAO")}));
    // Both columns keep their leading zeros, 01 and 0203.
    EXPECT_EQ(valor(QStringLiteral("SELECT reconhecimento_divida || '|' || codigo_motivo_alegacao"
                                   " FROM kavro_fin.titulo_pagar_modalidade WHERE id_titulo_pagar_modalidade = 55121")),
              QStringLiteral("01|0203"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Bradesco's file-transfer layout: a stored DOC row shows the DOC page; the
// same-holder type shows the second purpose choice, whose "DOC para Depósito
// Judicial" is stored in the row (the column the remittance reads), not in
// the title; leaving "Finalidade" turns account type "2" into "01".
TEST_F(ModalidadeTituloPagarTest, DocMesmaTitularidadeGuardaAFinalidadeNaLinha)
{
    // The purpose starts null and the account type at "2", so the stored 12 and 01 can only come
    // from what is done in the window.
    linha(55111, "237", "03", 100, "UPDATE kavro_fin.titulo_pagar_modalidade SET tipo_conta = '2', finalidade_doc = NULL"
                                   " WHERE id_titulo_pagar_modalidade = 55111;");
    // A null purpose of the title is read as "-", so that null before and null after compare as
    // equal text.
    const QString tituloAntes =
        valor(QStringLiteral("SELECT coalesce(finalidade_doc, '-') FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar = 55001"));
    QStringList paginas, grupos;
    QString teclado;
    modificaLinha([&] {
        auto &m = *modalidade();
        // The page sits in the stacked widget inside the QTabWidget, hence the two steps up to
        // reach the tab bar.
        const auto abaVisivel = [&](const char *nome) {
            QWidget *w = m.PageControl1->findChild<QWidget *>(QString::fromLatin1(nome));
            auto *pc = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget());
            return pc->isTabVisible(pc->indexOf(w));
        };
        for (const char *p : {"TabSheet_cc", "TabSheet_doc", "TabSheet_terceiro", "TabSheet_ChequeOp"})
            if (abaVisivel(p))
                paginas << S(p);
        // Picks the button by its position in the group, counted from 0, and clicks it, so that
        // the handlers run as for a user.
        const auto clica = [&](const char *grupo, int i) {
            m.PageControl1->findChild<QWidget *>(QString::fromLatin1(grupo))->findChildren<QRadioButton *>()[i]->click();
        };
        clica("AdrockRadioGroup2", 1); // "D (Mesma Titularidade)"
        // Checked right after the choice: the second purpose group must be showing and the first
        // one hidden.
        for (const char *g : {"AdrockRadioGroup3", "AdrockRadioGroup4"})
            if (!m.PageControl1->findChild<QWidget *>(QString::fromLatin1(g))->isHidden())
                grupos << S(g);
        clica("AdrockRadioGroup4", 1); // "DOC para Depósito Judicial"
        // Called by hand, since a click from code does not leave the group. It comes after the
        // purpose was chosen and before the save, so the rewritten account type is stored.
        m.AdrockRadioGroup3Exit(nullptr);
        // The combo takes no typed key.
        auto *combo = m.PageControl1->findChild<QComboBox *>(QStringLiteral("DBComboBox1"));
        const int antes = combo->currentIndex();
        // On a plain QComboBox the Down key moves to the next item. The event is delivered
        // synchronously, so the index can be read on the next line.
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(combo, &tecla);
        // If the key did move the combo, the failure shows the item it moved to.
        teclado = combo->currentIndex() == antes ? S("mantido") : combo->currentText();
        m.B_Grava->Click();
    });
    EXPECT_EQ(paginas, QStringList{S("TabSheet_doc")});
    EXPECT_EQ(grupos, QStringList{S("AdrockRadioGroup4")});
    EXPECT_EQ(teclado, S("mantido"));
    // D is the holder type, 12 the purpose of the second group, and 01 the account type that
    // started as 2.
    EXPECT_EQ(valor(QStringLiteral("SELECT campo_livre || '|' || finalidade_doc || '|' || tipo_conta FROM"
                                   " kavro_fin.titulo_pagar_modalidade WHERE id_titulo_pagar_modalidade = 55111")),
              S("D|12|01"));
    // The purpose belongs to the row, so the title must hold what it held before.
    EXPECT_EQ(valor(QStringLiteral("SELECT coalesce(finalidade_doc, '-') FROM kavro_fin.titulo_pagar"
                                   " WHERE sequencial_titulo_pagar = 55001")),
              tituloAntes);
    // The remittance's item (the PagFor file's purpose and account type) takes it.
    testsupport::execAdmin("INSERT INTO kavro_fin.pagamento_eletronico (sequencial_pagamento, codigo_empresa, sequencial_conta_corrente,"
                           " data_pagamento, situacao) VALUES (55111, 1, 1, DATE '2026-12-21', 'A');"
                           "INSERT INTO kavro_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_pagamento,"
                           " sequencial_titulo_pagar, id_titulo_pagar_modalidade) VALUES (55111, 55111, 55001, 55111);");
    // The view has to give the row's purpose and account type, which shows that the value chosen
    // in the window reaches the remittance.
    EXPECT_EQ(valor(QStringLiteral("SELECT finalidade_doc || '|' || tipo_conta_titulo_pagar FROM kavro_fin.v_item_remessa_pagamento"
                                   " WHERE sequencial_pagamento = 55111")),
              S("12|01"));
    // Items first, then the payment they refer to.
    testsupport::execAdmin("DELETE FROM kavro_fin.item_pagamento_eletronico WHERE sequencial_pagamento = 55111;"
                           "DELETE FROM kavro_fin.pagamento_eletronico WHERE sequencial_pagamento = 55111;");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Citibank's branch: only the three-character codes of the list are found.
TEST_F(ModalidadeTituloPagarTest, FilialDoCitiBank)
{
    linha(55121, "745", "071", 100);
    QStringList nomes;
    modificaLinha([&] {
        auto &m = *modalidade();
        // The order matters: "1" and "" come after a code that was found, so the label must be
        // cleared and can't keep RIO DE JANEIRO. The last code shows that a name appears again
        // after two misses.
        for (const char *codigo : {"003", "1", "", "021"}) {
            detalhe()->Q_Titulo_Modalidade->FieldByName(QStringLiteral("CODIGO_FILIAL")).SetAsString(QString::fromLatin1(codigo));
            // Setting the field moves no focus, so the exit handler is called by hand for each
            // code.
            m.dbeFilialCitiBankExit(nullptr);
            nomes << m.PageControl1->findChild<QLabel *>(QStringLiteral("lblFilialCitiBank"))->text();
        }
    });
    EXPECT_EQ(nomes, (QStringList{S("RIO DE JANEIRO"), QString(), QString(), S("CAMPO GRANDE")}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// "&Atualizar Fornecedor" writes the row's account to the supplier, the
// agency's leading zero kept.
TEST_F(ModalidadeTituloPagarTest, AtualizaContaDoFornecedor)
{
    // The row's account differs from the supplier's in all five columns or keeps a distinct form,
    // with leading zeros in the bank, the agency and the account. A passage through a number would
    // turn 0042 into 42.
    linha(55061, "341", "01", 100,
          "UPDATE kavro_fin.titulo_pagar_modalidade SET codigo_banco_fornecedor = '033', codigo_agencia_fornecedor ="
          " '0042', digito_agencia_fornecedor = '1', conta_corrente_fornecedor = '009911', digito_conta_fornecedor = '8'"
          " WHERE id_titulo_pagar_modalidade = 55061;");
    // The supplier's whole record as one text, to compare with after the five columns have been
    // put back.
    const QString antes = valor(QStringLiteral("SELECT f::text FROM kavro_mat.fornecedor f WHERE codigo_fornecedor = 10"));
    // The answer is set before the window opens, so that it is ready when the button is clicked.
    perguntas = {ModalResult::Yes};
    modificaLinha([&] {
        mensagens.clear();
        modalidade()->B_AtualizaCadForn->Click();
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT codigo_banco || '|' || codigo_agencia || '|' || digito_agencia || '|' ||"
                                   " conta_corrente || '|' || digito_conta_corrente FROM kavro_mat.fornecedor"
                                   " WHERE codigo_fornecedor = 10")),
              QStringLiteral("033|0042|1|009911|8"));
    EXPECT_TRUE(mensagens.contains(S("Dados atualizados!"))) << mensagens.join(u'\n').toStdString();
    // Puts back the account that the test of the new row expects to find on the supplier: 341,
    // 1500, 23456-7.
    testsupport::execAdmin("UPDATE kavro_mat.fornecedor SET codigo_banco = '341', codigo_agencia = '1500',"
                           " digito_agencia = '1', conta_corrente = '23456', digito_conta_corrente = '7'"
                           " WHERE codigo_fornecedor = 10");
    // The update above restores five columns alone, so equality here also shows that the button
    // changed no other column of the supplier.
    EXPECT_EQ(valor(QStringLiteral("SELECT f::text FROM kavro_mat.fornecedor f WHERE codigo_fornecedor = 10")), antes);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Shown again by the same window, the title's payment history still lists
// every payment and the wallet value still leaves out of the payments outside
// modalities the one a modality settled.
TEST_F(ModalidadeTituloPagarTest, HistoricoECarteiraNaSegundaExibicao)
{
    // Two payments of one title: 100 made outside the modalities and 70 settled by row 55071. The
    // first alone belongs to the total without modality.
    linha(55071, "341", "01", 70,
          "INSERT INTO kavro_fin.pagamento_titulo (sequencial_pagamento_titulo, sequencial_titulo_pagar, data_pagamento,"
          " valor_pago, estorno, id_titulo_pagar_modalidade) VALUES"
          " (55071, 55001, DATE '2026-12-10', 100, 0, NULL), (55072, 55001, DATE '2026-12-11', 70, 0, 55071);");
    QList<int> pagamentos;
    QList<double> semModalidade;
    QList<std::optional<double>> carteira;
    // The same list and window serve both rounds, since there is no novaLista() between them. A
    // filter or total left over from the first showing would change the second.
    for (int vez = 0; vez < 2; ++vez)
        edita(Titulo, [&] {
            pagamentos << detalhe()->Q_Baixa->RecordCount();
            carteira << detalhe()->ValorCarteiraPendente();
            semModalidade << detalhe()->TotalPagoSemModalidade();
            detalhe()->Cancela();
        });
    // Removed before the comparisons, so the payments do not stay behind whatever the outcome.
    testsupport::execAdmin("DELETE FROM kavro_fin.pagamento_titulo WHERE sequencial_pagamento_titulo IN (55071, 55072)");
    EXPECT_EQ(pagamentos, (QList<int>{2, 2}));
    // 100 both times. Counting the settled payment as well would give 170.
    EXPECT_EQ(semModalidade, (QList<double>{100, 100}));
    // Stops here if a round did not run, because the next line reads both elements.
    ASSERT_EQ(carteira.size(), 2);
    // The two showings are compared with each other; the amount itself is not fixed here.
    EXPECT_EQ(carteira[0], carteira[1]);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Two clerks: while one stores a second row of the title, the other's change
// of the first row waits for it and is checked against both.
TEST_F(ModalidadeTituloPagarTest, DoisEscriturariosNaoPassamDoValorDoTitulo)
{
    // Stored before the other clerk starts, so both see this 300.
    linha(55091, "341", "01", 300);
    // Signals that the other connection holds its lock and has inserted its row, which spares the
    // test a guess at the timing.
    std::promise<void> travou;
    std::thread outro([&] {
        // A libpq connection of its own, apart from the program's, so that the two transactions
        // can really block each other.
        PGconn *c = PQconnectdb(testsupport::connectionString().c_str());
        const auto exec = [c](const char *sql) { PQclear(PQexec(c, sql)); };
        exec("BEGIN");
        // Locks the title's record. The window's save has to wait on this same record, which puts
        // the two clerks in line.
        exec("SELECT 1 FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar = 55001 FOR UPDATE");
        // The 500 is not yet committed, so a check that ran now without waiting would not see it.
        exec("INSERT INTO kavro_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar,"
             " codigo_banco_modalidade, modalidade_pagamento, valor) VALUES (55092, 55001, 341, '01', 500)");
        // Given after the insert and before the commit: from here on the window works against an
        // open transaction.
        travou.set_value();
        // Keeps the lock while the window reaches its save. A save that did not wait would be
        // checked against its own row alone.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        exec("COMMIT");
        PQfinish(c);
    });
    auto sinal = travou.get_future();
    modificaLinha([&] {
        // The change starts when the other clerk already holds the title, so the order of the two
        // is fixed.
        sinal.wait();
        mensagens.clear();
        // 600 alone fits the title's 1000, but with the other clerk's 500 it comes to 1100. The
        // refusal therefore proves that the check ran after the commit and saw both rows.
        detalhe()->Q_Titulo_Modalidade->FieldByName(QStringLiteral("VALOR")).SetAsFloat(600);
        modalidade()->B_Grava->Click();
    });
    // The thread uses locals of this test, so it must have ended before they go; its commit is
    // then complete for the query below.
    outro.join();
    EXPECT_EQ(mensagens, QStringList{S(MsgValor)});
    // 300 + 500: the other clerk's row was kept and the change to 600 was not stored.
    EXPECT_EQ(valor(QStringLiteral("SELECT sum(valor) FROM kavro_fin.titulo_pagar_modalidade"
                                   " WHERE sequencial_titulo_pagar = 55001")),
              QStringLiteral("800"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// "Excl&ui" asks and deletes at once; for the returns wizard a row added
// through the window is stored without a transaction of its own and a
// deletion asks nothing and waits in the cache for the title's save.
TEST_F(ModalidadeTituloPagarTest, ExclusaoEModoDevolucao)
{
    // The row that the first half deletes, outside the returns mode.
    linha(55101, "341", "01", 100);
    perguntas = {ModalResult::Yes};
    edita(Titulo, [&] {
        // The page with the rows is brought to the front before its buttons are used.
        detalhe()->PageControl1->SetActivePage(detalhe()->TabSheet4);
        detalhe()->SpeedButton3->Click();
        // The title is cancelled after the deletion, yet the count below is 0: the deletion did
        // not wait for the title's save.
        detalhe()->Cancela();
    });
    EXPECT_TRUE(mensagens.contains(S("Deseja excluir registro?"))) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = 55001")),
              QStringLiteral("0"));

    novaLista();
    // Set on the new list before the title is opened, so the windows work in the returns mode from
    // the start.
    lista->utiliza_devolucao = 1;
    mensagens.clear();
    // Both start at values the test refuses, so the hook and the count must really have run.
    bool transacao = true;
    int linhasNoCache = -1;
    edita(Titulo, [&] {
        detalhe()->PageControl1->SetActivePage(detalhe()->TabSheet4);
        // The first button opens the modality window, which the second callback below answers by
        // saving a row. The third button then deletes that row from the list.
        detalhe()->SpeedButton1->Click();
        detalhe()->SpeedButton3->Click();
        // Counted before the cancel: the row is already gone from the list while the table still
        // has it.
        linhasNoCache = detalhe()->Q_Titulo_Modalidade->RecordCount();
        detalhe()->Cancela();
    },
          [&](Form *w) {
              // Any other window that opens is answered with Cancel.
              if (w != modalidade())
                  return ModalResult::Cancel;
              detalhe()->Q_Titulo_Modalidade->FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).SetAsInteger(341);
              // Looks at the transaction at the moment the row is about to be stored. After the
              // save it would be too late, since a transaction of the row's own would have ended.
              detalhe()->Q_Titulo_Modalidade->BeforePost +=
                  [&](DataSet &) { transacao = Database::FindDatabase(QStringLiteral("Data_Base"))->InTransaction(); };
              modalidade()->B_Grava->Click();
              return ModalResult::OK;
          });
    EXPECT_FALSE(transacao);
    EXPECT_EQ(linhasNoCache, 0);
    EXPECT_FALSE(mensagens.contains(S("Deseja excluir registro?")));
    // The one row left is the row added in this half: it was stored at once, and cancelling the
    // title dropped the deletion that was waiting.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = 55001")),
              QStringLiteral("1"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// "&Grava" checks the PIX key on the Bradesco CNAB 240 page for a PIX
// transfer, and for the returns wizard whatever the form of posting, before
// the row is stored.
TEST_F(ModalidadeTituloPagarTest, GravaConfereAChavePixAntesDeGuardar)
{
    // Form 01 outside the returns mode is the one combination that lets the malformed key through.
    // The other three must refuse the same row.
    const struct {
        int devolucao;
        const char *forma;
        bool recusa;
    } casos[] = {{0, "01", false}, {1, "01", true}, {0, "45", true}, {1, "45", true}};
    for (const auto &c : casos) {
        // Names the form and the mode in any failure inside the loop.
        SCOPED_TRACE(std::string(c.forma) + (c.devolucao ? " devolução" : ""));
        // Removes the row that an accepted case left, so the count below is 0 or 1 by the current
        // case alone.
        testsupport::execAdmin("DELETE FROM kavro_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = 55001");
        novaLista();
        // The mode is set on the new list, before the row is added through its window.
        lista->utiliza_devolucao = c.devolucao;
        mensagens.clear();
        bool aberta = false;
        novaLinhaPelaJanela([&] {
            DataSet &m = *detalhe()->Q_Titulo_Modalidade;
            m.FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).SetAsInteger(341);
            m.FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).SetAsString(QString::fromLatin1(c.forma));
            m.FieldByName(QStringLiteral("VALOR")).SetAsFloat(100);
            // Type 02 is an e-mail key and the text below has no "@", so the key is malformed in
            // every case; only the form and the mode vary.
            m.FieldByName(QStringLiteral("TIPO_CHAVE")).SetAsString(QStringLiteral("02"));
            m.FieldByName(QStringLiteral("CHAVE_PIX")).SetAsString(QStringLiteral("pagamentos.aurora"));
            modalidade()->B_Grava->Click();
            // A refused save leaves the window open for correction, an accepted one closes it. It
            // has to be read here, while the callback is still running.
            aberta = modalidade()->isVisible();
        });
        const QString erro = S("O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.");
        // Three signs must agree: the window stays open, the message appears and no row is stored.
        // A check that ran after the post would show the message and still leave a row.
        EXPECT_EQ(aberta, c.recusa);
        EXPECT_EQ(mensagens.contains(erro), c.recusa) << mensagens.join(u'\n').toStdString();
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_fin.titulo_pagar_modalidade"
                                       " WHERE sequencial_titulo_pagar = 55001")),
                  c.recusa ? QStringLiteral("0") : QStringLiteral("1"));
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Showing a row names its payee's bank through the file-transfer credit
// page's exit whatever page the paying bank shows; a PIX row's account is
// cleared instead.
TEST_F(ModalidadeTituloPagarTest, MostrarNomeiaOBancoDoFavorecido)
{
    // The paying bank is 1, so the page on screen is Banco do Brasil's and not the file-transfer
    // page whose exit finds the name.
    linha(55061, "1", "01", 100);
    const QString itau = valor(QStringLiteral("SELECT nome FROM kavro_fin.banco WHERE codigo_banco = 341"));
    // An empty name here would make the final comparison pass with nothing found.
    ASSERT_FALSE(itau.isEmpty());
    // Differs from any result wanted, so a window that did not open is noticed.
    QString nome = S("?");
    edita(Titulo, [&] {
        detalhe()->PageControl1->SetActivePage(detalhe()->TabSheet4);
        DataSet &m = *detalhe()->Q_Titulo_Modalidade;
        m.Edit();
        m.FieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).SetAsInteger(341);
        // The name is cleared after the bank is set, so what is read later must have been filled
        // in by showing the row.
        m.FieldByName(QStringLiteral("BANCO_CREDITO")).Clear();
        // Opens the modality window on the edited row; the callback below then runs with that
        // window.
        detalhe()->SpeedButton2->Click();
        detalhe()->Cancela();
    },
          [&](Form *w) {
              // The name is read while the modality window is open, before it is answered with
              // Cancel and the title is cancelled.
              if (w == modalidade())
                  nome = detalhe()->Q_Titulo_Modalidade->FieldByName(QStringLiteral("BANCO_CREDITO")).AsString();
              return ModalResult::Cancel;
          });
    EXPECT_EQ(nome, itau);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace
