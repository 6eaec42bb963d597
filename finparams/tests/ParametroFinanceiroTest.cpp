// The financial parameters: the save rules as tables of cases, the closing
// periods, the factoring exceptions and the fixed days, and the faults
// mended in the windows (flags written with the row, users of a new row,
// the web-service password).
#include "finparams/ParametroFinanceiroPesquisas.h"
#include "finparams/ParametroFinanceiroRegras.h"
#include "finparams/ParametroFinanceiroSQL.h"
#include "finparams/U_ParametroFinanceiro.h"
#include "finparams/U_ParametroDuplicataFactoring.h"
#include "finparams/U_ParametroFinanceiroDetalhe.h"
#include "finparams/U_ParametroFechamentoFreteComissao.h"
#include "finparams/U_ParametroFinanceiroDetalheEmpenho.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "foundation/lookups/C_FiltroGlobal.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Base of the tests that work on the real list query against the test database. The caller owns
// the UpdateSQL and must declare it before the query, because the query keeps a pointer to it and
// has to be destroyed first.
class ParametroTest : public testsupport::DataBaseTest
{
protected:
    // The list's query with its statements, on the row of a company.
    std::unique_ptr<Query> lista(UpdateSQL &upd)
    {
        // The statements are put into upd before the query receives it, and cached updates are
        // switched on before opening, so edits made by a test stay in memory until it calls
        // ApplyUpdates. The rule tests rely on this to change the demo rows without storing
        // anything.
        auto q = std::make_unique<Query>(QStringLiteral("Data_Base"));
        q->SQL.SetText(ParametroFinanceiroSQL::Lista());
        ParametroFinanceiroSQL::Comandos().Aplica(upd);
        q->SetUpdateObject(&upd);
        q->SetCachedUpdates(true);
        q->Open();
        return q;
    }
};

// --- Save rules ------------------------------------------------------------------------------

struct CasoRegra {
    // Becomes the test's name in the report, so it must be unique in the table and made of letters
    // and digits.
    const char *nome;
    int empresa;                                    // the stored row edited (1 or 2)
    std::vector<std::pair<const char *, const char *>> campos; // values typed (nullptr: emptied)
    const char *mensagem;                           // refusal or question; nullptr: accepted
    // What the history radio buttons would have chosen: 'D' for a date, 'N' for a number of days,
    // 0 for no choice. The rules demand the matching field, so 'D' with an empty date is refused
    // while 'N' with 30 days passes.
    char historicoInicio = 0, historicoFim = 0;
    bool unificado = false;
};

// Joins the database fixture to the table of cases: each CasoRegra runs as a test of its own, with
// a freshly opened list.
class RegrasGravacao : public ParametroTest, public ::testing::WithParamInterface<CasoRegra>
{
};

// Types a case's values into a stored row and runs the save rules on it without posting. A case
// can end in three ways: acceptance, a refusal carrying a message and a column, or a question
// answered No, which ends in Abort.
TEST_P(RegrasGravacao, RecusaComAMensagemDoProduto)
{
    const CasoRegra &c = GetParam();
    UpdateSQL upd;
    auto q = lista(upd);
    ASSERT_TRUE(q->Locate(QStringLiteral("CODIGO_EMPRESA"), Variant(c.empresa)));
    q->Edit();
    // The values go in as text, in the order of the table. A nullptr empties the column, which is
    // not the same input as a blank string: the separator case types " " and the format case
    // clears the field, and both must be taken as empty.
    for (const auto &[campo, v] : c.campos) {
        Field &f = q->FieldByName(QString::fromLatin1(campo));
        if (v)
            f.SetAsString(QString::fromUtf8(v));
        else
            f.Clear();
    }
    ContextoRegrasParametro ctx;
    ctx.PlanoContasUnificado = c.unificado;
    ctx.HistoricoInicio = c.historicoInicio;
    ctx.HistoricoFim = c.historicoFim;
    QString pergunta;
    // Keeps the question and answers No. The rules then leave by Abort instead of a refusal, so
    // the text asked has to be remembered here to be compared in the handler below.
    ctx.Confirma = [&](const QString &p) {
        pergunta = p;
        return false;
    };
    try {
        RegrasGravacaoParametro(*q, ctx);
        // Reached when nothing was thrown, so a case that expects a message fails here.
        EXPECT_EQ(c.mensagem, nullptr) << "aceito";
    } catch (const RecusaParametro &r) {
        // Checked first with ASSERT because building a QString from a null message would make the
        // comparison below meaningless; the unexpected refusal's own text is printed.
        ASSERT_NE(c.mensagem, nullptr) << r.message().toStdString();
        EXPECT_EQ(r.message(), QString::fromUtf8(c.mensagem));
        // The window uses the column to bring the page forward and focus the field, so a refusal
        // without one would leave the clerk with a message and no place to go.
        EXPECT_FALSE(r.Campo.isEmpty());
    } catch (const Abort &) {
        ASSERT_NE(c.mensagem, nullptr);
        // A rule that aborted without asking leaves pergunta empty and fails here, since the
        // expected question has text.
        EXPECT_EQ(pergunta, QString::fromUtf8(c.mensagem));
    }
}

// The trailing values are positional: 'D' alone is the start choice, 0, 'D' the end choice, and 0,
// 0, true turns on the unified chart. LinhaDemoAceita edits nothing and shows that the demo row
// passes by itself, so a refusal in another case of company 1 comes from what that case typed. The
// twice-selected cases set one flag and count on the row already holding its partner:
// PAG_ACRESCIMO2_MULTA = 1 is refused because PAG_ACRESCIMO1_MULTA is already 1.
const CasoRegra casosRegra[] = {
    {"LinhaDemoAceita", 1, {}, nullptr},
    {"ContaDeFilialAceita", 1, {{"CONTA_RD2", "4.1.09"}}, nullptr},
    {"EmpresaVazia", 1, {{"CODIGO_EMPRESA", nullptr}}, "Empresa não informada, verifique!"},
    {"SegundaLinhaDaEmpresa", 2, {{"CODIGO_EMPRESA", "1"}},
     "Já existe parâmetro financeiro cadastrado para esta empresa, verifique!"},
    {"EspecieDigitadaInexistente", 1, {{"CODIGO_ESPECIE_CONVERSAO", "ZZ"}},
     "ATENÇÃO! Espécie Título não localizado. Por favor verifique."},
    {"ContaDigitadaInexistente", 1, {{"CONTA_PA2", "9.9.99"}}, "Conta não cadastrada para esta empresa!"},
    {"ContaDeOutraEmpresa", 2, {{"CONTA_PD1", "4.1.01"}}, "Conta não cadastrada para esta empresa!"},
    {"ContaSintetica", 1, {{"CONTA_PA1", "4.1"}}, "A conta acréscimo 1 (Contas a Pagar) não é do último nível !"},
    {"JurosBoletoSintetica", 1, {{"NUMERO_CONTA_JUROS_BOLETO", "3.1"}},
     "A conta Juros Boleto (Contas a Receber) não é do último nível !"},
    {"DesdeEmBranco", 1, {}, "O Campo \"Desde\" não pode ficar em branco.", 'D'},
    {"AnteriorEmBranco", 1, {}, "O Campo \"Anterior à\" não pode ficar em branco.", 'N'},
    {"AnteriorComDiasAceito", 1, {{"DIA_INICIO_HISTORICO_CLIENTE", "30"}}, nullptr, 'N'},
    {"AteEmBranco", 1, {}, "O Campo \"Até\" não pode ficar em branco.", 0, 'D'},
    {"AposEmBranco", 1, {}, "O Campo \"Após\" não pode ficar em branco.", 0, 'N'},
    {"DevolucaoIntegralDeReceber", 1, {{"CODIGO_BAIXA_DEV_INTEGRAL", "1"}}, "Código Baixa de Devolução Integral Inválido !"},
    {"MultaPagarDuasVezes", 1, {{"PAG_ACRESCIMO2_MULTA", "1"}},
     "O campo Multa (Contas a Pagar) não poderá estar selecionado para o Acréscimo 1 e Acréscimo 2 ao mesmo tempo!"},
    {"AbatimentoDuasVezes", 1, {{"PAG_DESCONTO1_ABATIMENTO", "1"}},
     "O campo Abatimento (Contas a Pagar) não poderá estar selecionado para o Desconto 1 e Desconto 2 ao mesmo tempo!"},
    {"MoraReceberDuasVezes", 1, {{"REC_ACRESCIMO1_MORA", "1"}},
     "O campo Mora Diária (Contas a Receber) não poderá estar selecionado para o Acréscimo 1 e Acréscimo 2 ao mesmo tempo!"},
    {"EmpenhoQueNaoEContaNoPlanoUnificado", 1, {{"EMPENHO_CONVERSAO_PAGAR", "500"}},
     "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário configurá-la no "
     "cadastro de Plano de Contas! ",
     0, 0, true},
    {"EmpenhoContaDaFilialNoPlanoUnificado", 1, {{"EMPENHO_CONVERSAO_PAGAR", "4.1.09"}}, nullptr, 0, 0, true},
    {"SeparadorVazioRecusado", 1, {{"SEPARADOR_SUFIXO_PARCELA", " "}},
     "O campo Separador Sufixo (Contas a Receber) não pode ser vazio! Desejá que esse campo seja preenchido com o padrão '-'?"},
    {"FormatoVazioRecusado", 1, {{"FORMATO_SUFIXO_PARCELA", nullptr}},
     "O campo Formato Sufixo (Contas a Receber) não pode ser vazio! Desejá que esse campo seja preenchido com o padrão '999'?"},
    {"DoisTracosProvadosPelaFuncao", 1, {{"SEPARADOR_SUFIXO_PARCELA", "--"}}, nullptr},
    {"FormatoInvalido", 1, {{"FORMATO_SUFIXO_PARCELA", "90"}},
     "O formato informado para o Sufixo das Parcelas não é válido! Favor corrigir para continuar! "},
    {"ReprovacaoSemAutoTexto", 1, {{"OBRIG_APROV_RECEBER_MANUAIS", "1"}},
     "ATENÇÃO! Auto Texto Quando Reprovado não informado. Por favor verifique."},
    {"ReprovacaoComAutoTextoDeOutroProcesso", 1, {{"OBRIG_APROV_RECEBER_MANUAIS", "1"}, {"ID_AUTO_TEXTO_REPROVA", "1"}},
     "ATENÇÃO! Auto Texto Quando Reprovado não localizado. Por favor verifique."},
    {"TipoBaixaConversaoInexistente", 1, {{"TIPO_BAIXA_COMPLEMENTO_BOLETO", "99"}}, "Tipo Baixa Conversão não encontrado! "},
    {"TipoBaixaConversaoDePagar", 1, {{"TIPO_BAIXA_COMPLEMENTO_BOLETO", "2"}},
     "O Tipo Baixa Conversão precisa estar configurado para operações no \"Contas a Receber\"! Por favor, verifique! "},
    {"TipoBaixaConversaoNaoConversao", 1, {{"TIPO_BAIXA_COMPLEMENTO_BOLETO", "1"}},
     "O Tipo Baixa Conversão precisa ser do Tipo Conversão! Por favor, verifique! "},
    {"EspecieDiferencaInexistente", 1, {{"CODIGO_ESPECIE_TITULO_DIF", "ZZ"}},
     "ATENÇÃO! Espécie Título não localizado. Por favor verifique."},
    {"PrazoDeCreditoFaltando", 1, {{"SOLICITA_MOTIVO_ALT_LIMITE_CRE", "1"}},
     "Atenção! É necessário informar a quantidade de dias do Prazo de avaliação do crédito."},
    {"DiasFixosSemOcorrencia", 1, {{"UTILIZA_CTRL_VECTO_DIAS_FIXOS", "1"}},
     "Atenção! É obrigatório informar a Ocorrência Pagar referênte ao controle de vencimento em dias fixos."},
    {"DiasFixosOcorrenciaInexistente", 1, {{"UTILIZA_CTRL_VECTO_DIAS_FIXOS", "1"}, {"OCORRENCIA_PAGAR_DIAS_FIXOS", "99"}},
     "Atenção! Ocorrência Pagar do controle de vencimento em dias fixos não localizado. Por favor verifique."},
    {"DiasFixosSemDiasDaEmpresa", 2, {{"UTILIZA_CTRL_VECTO_DIAS_FIXOS", "1"}, {"OCORRENCIA_PAGAR_DIAS_FIXOS", "2"}},
     "Atenção! É obrigatório informar os Dias Fixos Vencimento. Por favor verifique."},
    {"DiasFixosComDiasAceito", 1, {{"UTILIZA_CTRL_VECTO_DIAS_FIXOS", "1"}, {"OCORRENCIA_PAGAR_DIAS_FIXOS", "2"}}, nullptr},
    {"RetiradaSemInstrucao", 1, {{"GERAR_INSTRUCAO_BAIXA_BANCO", "1"}},
     "ATENÇÃO! O Código Instrução de Retirada no Banco não foi informado.\r\nPor favor verifique."},
    {"RetiradaDiferenteDaVendaNaoConfirmada", 1, {{"GERAR_INSTRUCAO_BAIXA_BANCO", "1"}, {"CODIGO_INSTRUCAO_BAIXA_BANCO", "1"}},
     "A instrução de retirada do banco aqui informada não é a mesma informada nos Parametros de Venda para Cancelamento de "
     "Nota \r\n2 - Pedido de baixa.\r\nConfirmar a operação?"},
    {"RetiradaIgualAVendaAceita", 1, {{"GERAR_INSTRUCAO_BAIXA_BANCO", "1"}, {"CODIGO_INSTRUCAO_BAIXA_BANCO", "2"}}, nullptr},
    {"AcordoReceberComTipoDePagar", 1, {{"CODIGO_TIPO_BAIXA_ACORDO", "2"}},
     "Tipo de Baixa não Cadastrado no Sistema, ou não configurado como Receber e o Tipo \"Banco\" ou \"Cancelamento\" "},
    {"AcordoPagarComTipoDeReceber", 1, {{"CODIGO_TIPO_BAIXA_AC_PAGAR", "1"}},
     "Tipo de Baixa não Cadastrado no Sistema, ou não configurado como Pagar e o Tipo \"Banco\" ou \"Cancelamento\" "},
};

// The generator names the tests by their case, so a failure reads
// RecusaComAMensagemDoProduto/ContaSintetica instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Casos, RegrasGravacao, ::testing::ValuesIn(casosRegra),
                         [](const auto &info) { return std::string(info.param.nome); });

// The detail window's save check of each side's cancellation workflow: the
// refusal template must be a whole number other than 0 that names a
// template of process 9; with the flag off nothing is asked.
TEST(RegrasJanelaParametro, AutoTextoDoWorkflowPorLado)
{
    // %1 takes the side, Pagar or Receber, in both messages. The carriage return inside the text
    // is part of what is compared, so it must stay in step with the rule's message.
    const QString faltando = u"Quando o campo \"Necessita aprovação workflow para liquidação por cancelamento\" no Contas a "
                             u"%1 está ativado, \ré obrigatório informar o campo \"Auto texto quando reprovado\"."_qs;
    const QString invalido = u"O Código do Auto texto informado não é válido para o campo \"Auto texto quando reprovado\" do "
                             u"Contas a %1 ."_qs;
    // One input of the check with its result. The message and the number looked up are tested
    // separately, because a refusal for a missing code must come without a look-up.
    struct Caso {
        bool ligado;
        QString texto;
        QString mensagem; // %1 the side; empty: accepted
        int consultado;   // the template looked up; 0: none
    };
    // With the flag off even "abc" is accepted and nothing is looked up. With it on, blanks, "0"
    // and "12a" fail as missing before the look-up, " 12 " is trimmed and found as 12, and 13 is a
    // proper number that the look-up does not know, so it gets the other message.
    const Caso casos[] = {
        {false, QString(), QString(), 0},
        {false, u"abc"_qs, QString(), 0},
        {true, QString(), faltando, 0},
        {true, u"  "_qs, faltando, 0},
        {true, u"0"_qs, faltando, 0},
        {true, u"12a"_qs, faltando, 0},
        {true, u" 12 "_qs, QString(), 12},
        {true, u"13"_qs, invalido, 13},
    };
    // The same table serves both sides, which must differ in nothing but the word in the message
    // and the column named by the refusal.
    for (const QString lado : {u"Pagar"_qs, u"Receber"_qs}) {
        for (const Caso &c : casos) {
            SCOPED_TRACE((lado + u" ["_qs + c.texto + u"]"_qs).toStdString());
            int consultado = 0;
            // Replaces the database look-up: it records the number it was asked for and knows
            // template 12 alone. A case that never calls it leaves consultado at 0.
            const auto existe = [&](int id) {
                consultado = id;
                return id == 12;
            };
            try {
                ValidaAutoTextoWorkflow(lado, c.ligado, c.texto, existe);
                // Passes for the cases without a message; for the others it fails, since the check
                // returned without refusing.
                EXPECT_TRUE(c.mensagem.isEmpty());
            } catch (const RecusaParametro &r) {
                // For an accepted case c.mensagem is empty, so an unexpected refusal fails on the
                // text.
                EXPECT_EQ(r.message(), c.mensagem.arg(lado));
                EXPECT_EQ(r.Tipo, MsgDlgType::Warning);
                // The column is built from the side: Pagar gives ID_AUTO_TEXTO_REPROVA_PAGAR, the
                // name under which the detail window finds the field to focus.
                EXPECT_EQ(r.Campo, u"ID_AUTO_TEXTO_REPROVA_"_qs + lado.toUpper());
            }
            // Stands after the try so that it is checked for accepted and refused inputs alike: 12
            // and 13 must have been looked up, the rest not.
            EXPECT_EQ(consultado, c.consultado);
        }
    }
}

// A code typed into the factoring or closing-period window that names
// nothing clears the description instead of being looked up.
TEST(RegrasJanelaParametro, CodigoEmBrancoNaoEPesquisado)
{
    // The comparison is on the trimmed text and not on the number: " 0 " counts as blank, but "00"
    // does not, although both would convert to zero.
    const std::pair<QString, bool> casos[] = {{QString(), true},   {u"   "_qs, true},  {u"0"_qs, true}, {u" 0 "_qs, true},
                                              {u"00"_qs, false},   {u"1"_qs, false}, {u"10"_qs, false}, {u" 7 "_qs, false}};
    for (const auto &[texto, branco] : casos)
        EXPECT_EQ(CodigoEmBranco(texto), branco) << '[' << texto.toStdString() << ']';
}

// The history period a row opens with, for the start and the end alike.
TEST(RegrasJanelaParametro, EscolhaDoHistoricoPeloQueALinhaGuarda)
{
    // One date, one number of days and a null, combined below into the states a stored row can be
    // in.
    const Variant data(DateTime::fromDate(2026, 1, 5)), dias(30), nada;
    struct Caso {
        Variant data, dias;
        char atual, esperada;
    };
    // A stored date wins even when days are stored too and the current choice is 'N'. Days without
    // a date give 'N'. With neither, the current choice is returned unchanged, including 0, so an
    // empty row does not move the radio button the clerk had chosen.
    const Caso casos[] = {
        {data, nada, 0, 'D'}, {data, dias, 'N', 'D'}, {nada, dias, 'D', 'N'},
        {nada, nada, 'D', 'D'}, {nada, nada, 'N', 'N'}, {nada, nada, 0, 0},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(EscolhaHistorico(c.data, c.dias, c.atual), c.esperada) << c.atual << '/' << c.esperada;
}

// Each switch of the detail window turned off empties its own fields (codes
// and descriptions) and no other switch's.
TEST_F(ParametroTest, ChaveDesligadaLimpaSoOsSeusCampos)
{
    // Listed by hand next to the expected map; a new switch has to be added to both, because a
    // switch missing from the map makes at() throw and one missing from this list is not tried.
    const ChaveParametro chaves[] = {ChaveParametro::InstrucaoPDV,        ChaveParametro::DiasFixos,
                                     ChaveParametro::AprovacaoManual,     ChaveParametro::MotivoLimiteCredito,
                                     ChaveParametro::RetiradaBanco,       ChaveParametro::WorkflowPagar,
                                     ChaveParametro::WorkflowReceber};
    // Columns come as codes and their looked-up descriptions. Leaving a description out would let
    // the window show the name of a code that is no longer there.
    const std::map<ChaveParametro, QStringList> esperadas = {
        {ChaveParametro::InstrucaoPDV,
         {u"CONV_COD_INSTRUCAO_VENCIMENTO"_qs, u"CONV_COD_INSTRUCAO_VCTORIGINAL"_qs, u"DESC_INST_PDV_VENCIMENTO"_qs,
          u"DESC_INST_PDV_VCTO_ORIGINAL"_qs}},
        {ChaveParametro::DiasFixos, {u"OCORRENCIA_PAGAR_DIAS_FIXOS"_qs, u"DESC_OCORRENCIA_DIAS_FIXOS"_qs}},
        {ChaveParametro::AprovacaoManual, {u"ID_AUTO_TEXTO_REPROVA"_qs, u"NOME_AUTO_TEXTO_REPROVA"_qs}},
        {ChaveParametro::MotivoLimiteCredito, {u"PRAZO_AVALIACAO_CREDITO"_qs}},
        {ChaveParametro::RetiradaBanco, {u"CODIGO_INSTRUCAO_BAIXA_BANCO"_qs, u"INSTRUCAO_COBRANCA_DESCRICAO"_qs}},
        {ChaveParametro::WorkflowPagar, {u"ID_AUTO_TEXTO_REPROVA_PAGAR"_qs, u"DESCRICAO_AUTO_TEXTO_PAG"_qs}},
        {ChaveParametro::WorkflowReceber, {u"ID_AUTO_TEXTO_REPROVA_RECEBER"_qs, u"DESCRICAO_AUTO_TEXTO_REC"_qs}},
    };
    UpdateSQL upd;
    auto q = lista(upd);
    ASSERT_TRUE(q->Locate(QStringLiteral("CODIGO_EMPRESA"), Variant(1)));
    for (ChaveParametro desligada : chaves) {
        SCOPED_TRACE(int(desligada));
        // Checks the rule's own column list, including its order, before its effect on the row is
        // tried.
        EXPECT_EQ(ColunasDaChave(desligada), esperadas.at(desligada));
        q->Edit();
        // Fills the columns of the other switches as well with a visible value. Without it a
        // column that was already null in the demo row would look as if it had been cleared.
        for (const auto &[chave, colunas] : esperadas)
            for (const QString &c : colunas)
                q->FieldByName(c).SetAsString(u"7"_qs);
        LimpaAoDesligar(*q, desligada);
        // A column must be null exactly when it belongs to the switch turned off. For DiasFixos,
        // for example, OCORRENCIA_PAGAR_DIAS_FIXOS must be empty while ID_AUTO_TEXTO_REPROVA still
        // holds 7.
        for (const auto &[chave, colunas] : esperadas)
            for (const QString &c : colunas)
                EXPECT_EQ(q->FieldByName(c).IsNull(), chave == desligada) << c.toStdString();
        // Drops the edit so that the next switch starts from the stored row and not from fields
        // left at 7 or cleared.
        q->Cancel();
    }
}

// The clerk types visible codes, while the row stores keys. The rules must translate the codes
// into keys during the save, and an unsuitable overdue template must produce a notice without
// stopping that translation.
TEST_F(ParametroTest, ContaDaFilialGravaAChaveEAutoTextoDeOutroProcessoSoAvisa)
{
    UpdateSQL upd;
    auto q = lista(upd);
    ASSERT_TRUE(q->Locate(QStringLiteral("CODIGO_EMPRESA"), Variant(1)));
    q->Edit();
    // 4.1.09 belongs to a branch of company 1 and must be accepted and resolved like an account of
    // the company itself.
    q->FieldByName(QStringLiteral("CONTA_RD2")).SetAsString(QStringLiteral("4.1.09"));
    q->FieldByName(QStringLiteral("CODIGO_ESPECIE_PROMISSORIA")).SetAsString(QStringLiteral("NP"));
    q->FieldByName(QStringLiteral("ID_AUTO_TEXTO_INADIMPLENCIA")).SetAsInteger(90); // a template of process 9
    QStringList avisos;
    ContextoRegrasParametro ctx;
    // Notices arrive here instead of being thrown. The call below is not in a try block, so a
    // template refused by exception would fail the test.
    ctx.Avisa = [&](const RecusaParametro &r) { avisos << r.message(); };
    RegrasGravacaoParametro(*q, ctx);
    EXPECT_EQ(avisos, QStringList{QStringLiteral("ATENÇÃO! Auto Texto não localizado. Por favor verifique.")});
    // CONTA_RD2 is the typed account number and REC_DESCONTO2 the stored key: 4.1.09 becomes 1006,
    // and in the same way species NP becomes 3 on the next line. The keys come from the demo data.
    EXPECT_EQ(q->FieldByName(QStringLiteral("REC_DESCONTO2")).AsInteger(), 1006);
    EXPECT_EQ(q->FieldByName(QStringLiteral("ESPECIE_TITULO_PROMISSORIA")).AsInteger(), 3);
}

// --- Statements -----------------------------------------------------------------------------

TEST_F(ParametroTest, EspecieCobrancaEJurosMoraSaoGravadosComALinha)
{
    // Goes through the list's real update statement, since a column missing from that statement
    // would be edited on the screen and silently lost on saving.
    UpdateSQL upd;
    auto q = lista(upd);
    ASSERT_TRUE(q->Locate(QStringLiteral("CODIGO_EMPRESA"), Variant(1)));
    q->Edit();
    q->FieldByName(QStringLiteral("CODIGO_ESPECIE_COBRANCA")).SetAsInteger(0);
    q->FieldByName(QStringLiteral("JUROS_MORA")).SetAsInteger(1);
    // Post closes the edit in the cache, ApplyUpdates sends the statement and CommitUpdates marks
    // the changes as done. The order matters: with cached updates, Post by itself would leave the
    // database row unchanged and the query below would read the old values.
    q->Post();
    q->ApplyUpdates();
    q->CommitUpdates();
    EXPECT_EQ(valor(QStringLiteral("SELECT codigo_especie_cobranca || '/' || juros_mora FROM kavro_fin.parametros WHERE "
                                   "codigo_empresa = 1")),
              QStringLiteral("0/1"));
    // The web-service password is neither read by the list nor overwritten by its statements.
    EXPECT_EQ(q->FindField(QStringLiteral("SENHA_WEBSERVICE_FLUXO_CAIXA")), nullptr);
    EXPECT_EQ(valorAdmin(QStringLiteral("SELECT senha_webservice_fluxo_caixa FROM kavro_fin.parametros WHERE codigo_empresa = 1")),
              QStringLiteral("demo-fluxo-senha"));
}

// The save rule already refuses a second row, but two clerks saving at the same time could both
// pass it. This insert goes round the rule, with a new key and the company code of an existing
// row, to show that the table itself refuses the duplicate.
TEST_F(ParametroTest, UmaSegundaLinhaDaEmpresaTambemERecusadaPeloBanco)
{
    EXPECT_THROW(testsupport::execAdmin("INSERT INTO kavro_fin.parametros (id_parametro, codigo_empresa) VALUES (900, 1)"),
                 std::exception);
}

// --- Child registers ------------------------------------------------------------------------

TEST_F(ParametroTest, DiasFixosDeVencimento)
{
    // Calls the day check directly on the query of the fixed days, without the window. The lines
    // tried are cancelled, so the stored days of company 1 stay as they are for the other tests.
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(ParametroFinanceiroSQL::DiasVectoFixo));
    UpdateSQL upd;
    ComandosDaTabela(ParametroFinanceiroSQL::Dias).Aplica(upd);
    q.SetUpdateObject(&upd);
    q.SetCachedUpdates(true);
    q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(1);
    q.Open();
    // Company 1 already has day 10, which gives the duplicate case. 0 and 32 lie just outside the
    // allowed range, 31 is its upper end and must pass, and nullptr leaves the day empty, which
    // has a message of its own.
    const std::pair<const char *, const char *> casos[] = {
        {nullptr, "Atenção! É obrigatório informar o dia fixo de vencimento. Por favor verifique."},
        {"0", "Atenção! O dia de vencimento deverá estar compreendido entre o dia 1 ao dia 31. Por favor verifique."},
        {"32", "Atenção! O dia de vencimento deverá estar compreendido entre o dia 1 ao dia 31. Por favor verifique."},
        {"10", "Atenção! O dia de vencimento (10) já foi cadastrado. Por favor verifique."},
        {"31", nullptr},
    };
    for (const auto &[dia, mensagem] : casos) {
        q.Append();
        // The key and the company are filled as on a real line, so that the day is the one thing a
        // case varies.
        q.FieldByName(QStringLiteral("ID_PARAMETROS_DIAS_FIXOS_VECTO")).SetAsInteger(500);
        q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(1);
        if (dia)
            q.FieldByName(QStringLiteral("DIA_VECTO")).SetAsString(QString::fromLatin1(dia));
        try {
            ValidaDiaVencimento(q);
            EXPECT_EQ(mensagem, nullptr) << (dia ? dia : "vazio");
        } catch (const RecusaParametro &r) {
            // An accepted case has no message, so the word "aceito" takes its place; no refusal
            // carries that text, and the comparison fails and prints the unexpected message.
            EXPECT_EQ(r.message(), QString::fromUtf8(mensagem ? mensagem : "aceito"));
        }
        // Discards the line whatever the result. If it stayed, the next Append would start with an
        // unfinished insert, and a kept day could count as a duplicate.
        q.Cancel();
    }
}

// One closing period to be validated on top of the stored ones. Day numbers run from 1 to 31, and
// 31 is displayed as the month's last day.
struct CasoFechamento {
    const char *nome;
    // Tells the check whether the line is an entity's exception or a general period of the
    // company. An exception needs an entity and accepts freight types only, while a general line
    // comes without an entity.
    bool excecao;
    const char *tipo;
    // 0 stands for a day left empty and is not written into the field, which is how
    // ExcecaoSemPeriodo produces a line without a period.
    int inicial, final_;
    int entidade; // 0: none
    const char *mensagem;
    // The period as the grid shows it, compared for accepted cases; nullptr skips the comparison.
    const char *periodo = nullptr;
    int diaFluxo = 31; // 0: the cash-flow day left empty
    // The default follows from the default day 31 and the month code 'P' set in the test: 31 is
    // shown as "Último Dia Mês" and P as "Próximo Mês". A case without its cash-flow day must give
    // an empty text instead.
    const char *exibicao = "Último Dia Mês/Próximo Mês";
};

// Runs each row of casosFechamento as a separate test, all of them against the same demo periods.
class Fechamentos : public ParametroTest, public ::testing::WithParamInterface<CasoFechamento>
{
};

// Builds an unsaved line from the case and passes it to the overlap check. The check also fills
// the two display columns of an accepted line, so a single call is tested for both results.
TEST_P(Fechamentos, SobreposicaoDePeriodos)
{
    // A commission period 10 to 15 of company 1, beside the demo freight periods
    // (general "FC" 1 to 15 and "FV" 1 to 31; entity 7001 "FC" 1 to 10).
    testsupport::execAdmin("INSERT INTO kavro_fin.fechamento_comissao_frete VALUES (50, 1, 'CC', 10, 15, 20, 'A', NULL) "
                           "ON CONFLICT DO NOTHING");
    const CasoFechamento &c = GetParam();
    Query q(QStringLiteral("Data_Base"));
    // The exceptions' query is used for the general cases too. What makes a line general here is
    // the flag passed to the check and the missing entity, not the query it sits in.
    q.SQL.SetText(ParametroFinanceiroSQL::ExcecaoFechamento());
    UpdateSQL upd;
    ComandosDaTabela(ParametroFinanceiroSQL::Excecao).Aplica(upd);
    q.SetUpdateObject(&upd);
    q.SetCachedUpdates(true);
    q.ParamByName(QStringLiteral("codigo_empresa")).SetAsInteger(1);
    q.Open();
    q.Append();
    // The new line has a key different from those of the stored periods, so the check cannot
    // mistake it for one of them being edited.
    q.FieldByName(QStringLiteral("ID_FECHAMENTO_COMISSAO_FRETE")).SetAsInteger(600);
    q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(1);
    q.FieldByName(QStringLiteral("TIPO")).SetAsString(QString::fromLatin1(c.tipo));
    if (c.inicial) // 0: the period left empty
        q.FieldByName(QStringLiteral("DIA_INICIAL_PERIODO")).SetAsInteger(c.inicial);
    if (c.final_)
        q.FieldByName(QStringLiteral("DIA_FINAL_PERIODO")).SetAsInteger(c.final_);
    if (c.diaFluxo)
        q.FieldByName(QStringLiteral("DIA_EXIBIR_FLUXO")).SetAsInteger(c.diaFluxo);
    // 'P' is the following month, shown in the display text as "Próximo Mês".
    q.FieldByName(QStringLiteral("MES_EXIBIR_FLUXO")).SetAsString(QStringLiteral("P"));
    // For 0 the field stays null instead of holding the number 0, since a null entity is what
    // marks a general period and what ExcecaoSemEntidade needs.
    if (c.entidade)
        q.FieldByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(c.entidade);
    try {
        ValidaFechamento(q, c.excecao);
        EXPECT_EQ(c.mensagem, nullptr) << "aceito";
        // Compared after the check and not before, because PERIODO_FECHAMENTO is written by the
        // check from the two days: 16 and 31 become "16 a Último Dia Mês".
        if (c.periodo) {
            EXPECT_EQ(q.FieldByName(QStringLiteral("PERIODO_FECHAMENTO")).AsString(), QString::fromUtf8(c.periodo));
        }
        EXPECT_EQ(q.FieldByName(QStringLiteral("DATA_EXIBIR_FLUXO")).AsString(), QString::fromUtf8(c.exibicao));
    } catch (const RecusaParametro &r) {
        // Stops a case that should have been accepted before its null message is turned into a
        // string, and prints the refusal that came instead.
        ASSERT_NE(c.mensagem, nullptr) << r.message().toStdString();
        EXPECT_EQ(r.message(), QString::fromUtf8(c.mensagem));
    }
}

// Shared by the overlap cases here and by the window test further down, so both expect the same
// wording.
const char *const jaCadastrado = "Fechamento de Comissão já cadastrado para este período, empresa, entidade e tipo!";
// The general FC period runs from 1 to 15: 10 to 20 meets it and is refused, 16 to 31 starts on
// the next free day and passes. CC 5 to 25 contains neither end inside the stored 10 to 15 but
// encloses it, so comparing the new ends alone would miss it. CV has no stored period and passes
// with the same days. Entity 7002 may repeat 1 to 10 although 7001 has it and the general FC
// covers it: exceptions compete within their own entity.
const CasoFechamento casosFechamento[] = {
    {"FimDentroDeOutro", false, "FC", 10, 20, 0, jaCadastrado},
    {"DepoisDoOutro", false, "FC", 16, 31, 0, nullptr, "16 a Último Dia Mês"},
    {"EnvolveOutro", false, "CC", 5, 25, 0, jaCadastrado},
    {"OutroTipo", false, "CV", 5, 25, 0, nullptr, "5 a 25"},
    {"MesmoPeriodoOutraEntidade", true, "FC", 1, 10, 7002, nullptr, "1 a 10"},
    {"MesmaEntidade", true, "FC", 5, 8, 7001, jaCadastrado},
    {"ExcecaoSemEntidade", true, "FC", 20, 25, 0, "É Necessário Informar a Entidade!"},
    {"ExcecaoDeComissao", true, "CC", 20, 25, 7001, "É Necessário Informar somente frete de compras ou de vendas!"},
    {"ExcecaoSemPeriodo", true, "FV", 0, 0, 7001, "É Necessário Informar o Período!"},
    // Without its cash-flow day the line shows no display date, as the list does, never "0/...".
    {"ExcecaoSemDiaDoFluxo", true, "FV", 20, 25, 7002, nullptr, "20 a 25", 0, ""},
};

// As with the save rules, the case name identifies the failing row, here for instance
// SobreposicaoDePeriodos/EnvolveOutro.
INSTANTIATE_TEST_SUITE_P(Casos, Fechamentos, ::testing::ValuesIn(casosFechamento),
                         [](const auto &info) { return std::string(info.param.nome); });

// The commitment line is checked by its code alone, so a code typed by hand gets the same control
// as one picked from the search.
TEST_F(ParametroTest, LinhaDeEmpenhoComCodigoDesconhecidoERecusada)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(ParametroFinanceiroSQL::ParametrosEmpenho));
    q.ParamByName(QStringLiteral("ID_PARAMETRO")).SetAsInteger(1);
    // No update statements are attached because nothing is applied: the lines exist in the cache
    // until they are cancelled.
    q.SetCachedUpdates(true);
    q.Open();
    const std::pair<const char *, const char *> casos[] = {
        {"500", nullptr},
        {"999999", "ATENÇÃO! Empenho não localizado. Por favor verifique."},
    };
    // Code 500 exists among the demo commitments and passes; 999999 does not and must be refused
    // with the column of the code, which is where the focus has to go.
    for (const auto &[codigo, mensagem] : casos) {
        q.Append();
        q.FieldByName(QStringLiteral("CODIGO_EMPENHO")).SetAsString(QString::fromLatin1(codigo));
        try {
            ValidaEmpenho(q, Variant(1), false);
            EXPECT_EQ(mensagem, nullptr) << codigo;
        } catch (const RecusaParametro &r) {
            // For the accepted code the expected text is "aceito", which no refusal uses, so a
            // wrong refusal of 500 fails here.
            EXPECT_EQ(r.message(), QString::fromUtf8(mensagem ? mensagem : "aceito"));
            EXPECT_EQ(r.Campo, QStringLiteral("CODIGO_EMPENHO"));
        }
        q.Cancel();
    }
}

// The duplicate check must look at the firm when it was changed or newly typed. If it ran on each
// save, a stored exception would find itself and could no longer be edited.
TEST_F(ParametroTest, ExcecaoDeFactoringDuplicadaERecusadaSoQuandoAFirmaMuda)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(ParametroFinanceiroSQL::DuplicataFactoring));
    UpdateSQL upd;
    ComandosDaTabela(ParametroFinanceiroSQL::Factoring).Aplica(upd);
    q.SetUpdateObject(&upd);
    q.SetCachedUpdates(true);
    q.ParamByName(QStringLiteral("ID_PARAMETRO")).SetAsInteger(1);
    q.Open();
    // The rest of the test needs exactly one stored exception, the one for firm 1; with an empty
    // list the edit below would have no row to work on.
    ASSERT_EQ(q.RecordCount(), 1);
    // Only the write-off type of the stored exception changes: no duplicate check.
    q.Edit();
    // Firm 1 stays as stored while the write-off type becomes 5. The check must pass even though
    // firm 1 is in the table, because the row found there is this one.
    q.FieldByName(QStringLiteral("TIPO_BAIXA")).SetAsInteger(5);
    EXPECT_NO_THROW(ValidaExcecaoFactoring(q));
    q.Cancel();

    // Firm, type and message. Firm 1 on a new line repeats the stored exception, firm 2 is free,
    // and the last two leave out one required field at a time, so each message can be traced to
    // its own field.
    const std::tuple<const char *, const char *, const char *> casos[] = {
        {"1", "6", "Factoring não permitido, já cadastrado no Quorvane. !"},
        {"2", "6", nullptr},
        {nullptr, "6", "Factoring não pode estar vazio, informe !"},
        {"2", nullptr, "Tipo de Baixa não pode estar vazio, informe !"},
    };
    for (const auto &[firma, tipo, mensagem] : casos) {
        q.Append();
        // The parameter's key is part of what makes a firm a duplicate, so the new line gets the
        // same key as the stored exception.
        q.FieldByName(QStringLiteral("ID_PARAMETRO")).SetAsInteger(1);
        if (firma)
            q.FieldByName(QStringLiteral("CODIGO_FACTORING")).SetAsString(QString::fromLatin1(firma));
        if (tipo)
            q.FieldByName(QStringLiteral("TIPO_BAIXA")).SetAsString(QString::fromLatin1(tipo));
        try {
            ValidaExcecaoFactoring(q);
            EXPECT_EQ(mensagem, nullptr) << (firma ? firma : "vazio");
        } catch (const RecusaParametro &r) {
            EXPECT_EQ(r.message(), QString::fromUtf8(mensagem ? mensagem : "aceito"));
        }
        q.Cancel();
    }
    // The look-up by itself, without a line: firm 1 is stored for parameter 1. Firm 2 is not,
    // because its accepted line above was cancelled and never applied.
    EXPECT_TRUE(existeExcecaoFactoring(Variant(1), Variant(1)));
    EXPECT_FALSE(existeExcecaoFactoring(Variant(1), Variant(2)));
}

// Both company look-ups ("Empresa" and "Empresa Local Padrão") list the
// companies in code order, whatever order the table's rows lie in.
TEST_F(ParametroTest, PesquisasDeEmpresaEmOrdemDeCodigo)
{
    // Company 1's row rewritten: it now lies after the others.
    testsupport::execAdmin("UPDATE kavro_fis.empresa SET razao_social = razao_social WHERE codigo_empresa = 1");
    // The two columns have separate entries in the look-up table, so each candidate statement
    // needs its own ordering.
    for (const char *coluna : {"CODIGO_EMPRESA", "CODIGO_EMPRESA_LOCAL_TIT_PAGAR"}) {
        SCOPED_TRACE(coluna);
        const PesquisaCampoParametro *p = PesquisaDaColuna(QString::fromLatin1(coluna));
        // ASSERT because the statement is taken from p just below; a column without a look-up
        // would otherwise be a null dereference.
        ASSERT_TRUE(p);
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(QString::fromUtf8(p->Candidatos));
        q.Open();
        QList<qint64> codigos;
        // Codes are compared as numbers. Sorted as text, 10 would come before 2 and a list in
        // correct order would be reported as wrong.
        for (; !q.Eof(); q.Next())
            codigos << q.Fields(0).AsString().toLongLong();
        // With one or two companies the order could be right by chance. At least three rows, with
        // company 1 rewritten beforehand, make a missing ORDER BY likely to show.
        EXPECT_GT(codigos.size(), 2);
        EXPECT_TRUE(std::is_sorted(codigos.begin(), codigos.end()));
    }
}

// --- The windows ----------------------------------------------------------------------------

class JanelasTest : public ParametroTest
{
protected:
    // The base fixture prepares the database first; the list window then opens its query on it.
    // The window is created but not shown, since the tests press its buttons from code.
    void SetUp() override
    {
        ParametroTest::SetUp();
        F = Form::CreateForm<TF_ParametroFinanceiro>(nullptr);
        F->MainTable->Open();
    }
    // The window goes before the base fixture ends, because its queries still use what that
    // fixture provides.
    void TearDown() override
    {
        F->Free();
        ParametroTest::TearDown();
    }
    // Types into a field as the clerk would, through focus and key events, so that the exit and
    // change handlers of the window take part. Setting the text directly would skip them.
    static void digita(QWidget *w, const QString &texto)
    {
        // Keyboard focus needs an active window. After a nested dialog closes, activation may
        // still be under way, so it is requested and waited for before the field gets the focus.
        if (!w->window()->isActiveWindow()) {
            w->window()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w->window()));
        }
        w->setFocus(Qt::TabFocusReason);
        // The old content is selected so that the first key replaces it; without this, typing
        // 9.9.99 into a filled account field would extend the stored number.
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->selectAll();
        QTest::keyClicks(w, texto);
    }
    // Message boxes are kept in `mensagens` and answered No; windows go to `janela`.
    ModalHook comMensagens(ModalHook janela)
    {
        // The window handler is captured by value, since the returned hook outlives this call. A
        // message box does not reach it, so a test's handler can take it that r.window is a real
        // window.
        return [this, janela](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Message) {
                mensagens << r.text;
                // No is the answer that changes nothing: a deletion is not carried out, and a
                // question about altered data on closing does not save.
                return ModalResult::No;
            }
            return janela(r);
        };
    }
    // Messages in the order they appeared. Several tests look at the first one, because leaving
    // the window afterwards can add the question about altered data.
    QStringList mensagens;
    // Finds a component of the open detail window by object name, for the fields that have no
    // member of their own. It works while the detail window exists, which is why the tests call it
    // from inside the hook. A wrong name is reported with the name, but nullptr is still returned.
    template <class T>
    static T *filho(const char *nome)
    {
        T *w = F_ParametroFinanceiroDetalhe->findChild<T *>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }
    // The list window under test. Its MainTable is also the row the detail window edits, so tests
    // read edited fields through it.
    TF_ParametroFinanceiro *F = nullptr;
};

// The list's filter offers its fields by the captions the clerk reads, the
// grid's and the detail window's (a caption two fields share takes its
// frame's title), never a column name; the criterion filters on the column
// the caption stands for.
TEST_F(JanelasTest, FiltroDaListaOfereceOsCamposPelasLegendas)
{
    // A caption, the column it must select, the criterion to type, and a statement that counts the
    // expected rows independently of the filter.
    struct Caso {
        const char *legenda, *coluna, *operador, *valor, *esperado;
    };
    // Covers a plain column, a text column that comes from the company table, and two captions
    // that need the title of their frame because other fields share the last part.
    const Caso casos[] = {
        {"Código", "CODIGO_EMPRESA", "IGUAL", "1", "SELECT count(*) FROM kavro_fin.parametros WHERE codigo_empresa = 1"},
        {"Empresa", "RAZAO_SOCIAL", "CONTENDO", "Ltda",
         "SELECT count(*) FROM kavro_fin.parametros p JOIN kavro_fis.empresa e USING (codigo_empresa) "
         "WHERE e.razao_social LIKE '%Ltda%'"},
        {"Contas a Pagar - Acréscimo 1 - Multa", "PAG_ACRESCIMO1_MULTA", "IGUAL", "1",
         "SELECT count(*) FROM kavro_fin.parametros WHERE pag_acrescimo1_multa = 1"},
        {"Pagar - Dias Mínimos para Vencimento", "DIAS_MINIMO_VENCIMENTO", "IGUAL", "0",
         "SELECT count(*) FROM kavro_fin.parametros WHERE dias_minimo_vencimento = 0"},
    };
    // Leaves the flag off for company 2, so the surcharge criterion has a row to exclude and a
    // filter that did nothing would give a different count.
    testsupport::execAdmin("UPDATE kavro_fin.parametros SET pag_acrescimo1_multa = 0 WHERE codigo_empresa = 2");
    F->MainTable->Close();
    F->Show();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.legenda);
        QStringList oferecidos;
        // Set anew for each case. It fills in the filter dialog when B_Filtro opens it and keeps
        // the offered captions for the checks after the click.
        ScopedModalHook hook(comMensagens([&](ModalRequest &r) {
            auto *d = qobject_cast<TF_FiltroGlobal2_Class *>(r.window);
            EXPECT_TRUE(d);
            // EXPECT does not stop the handler, so an unexpected window is cancelled here before
            // its members are used.
            if (!d)
                return ModalResult::Cancel;
            for (int i = 0; i < d->CB_Campo->count(); ++i)
                oferecidos << d->CB_Campo->itemText(i);
            // Reopening the criteria starts from what is stored and drops lines left in memory by
            // the previous case, so the filter holds this case's line and not a combination.
            d->Q_Criterio->Close();
            d->Q_Criterio->Open();
            d->Q_Criterio->Append();
            const int i = d->CB_Campo->findText(QString::fromUtf8(c.legenda));
            // In Qt a selection set from code does not emit activated, and the dialog reacts to
            // that signal when it writes the column. The signal is therefore sent by hand after
            // the index is set.
            d->CB_Campo->setCurrentIndex(i);
            emit d->CB_Campo->activated(i); // the clerk's choice
            // Checks the translation from caption to column, for instance "Código" to
            // CODIGO_EMPRESA, before the criterion is posted.
            EXPECT_EQ(d->Q_Criterio->FieldByName("CAMPO").AsString(), QString::fromLatin1(c.coluna));
            d->Q_Criterio->FieldByName("OPERADOR").SetAsString(c.operador);
            d->Q_Criterio->FieldByName("VALOR1").SetAsString(c.valor);
            d->Q_Criterio->Post();
            return ModalResult::OK;
        }));
        F->B_Filtro->Click();
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
        mensagens.clear();
        // The filtered list must have as many rows as the direct count. The next line also demands
        // at least one, since two zeros would agree without proving that the criterion worked.
        EXPECT_EQ(QString::number(F->MainTable->RecordCount()), valor(QString::fromUtf8(c.esperado)));
        EXPECT_GT(F->MainTable->RecordCount(), 0);
        // Every field by a caption, each caption once; no key or stored code.
        QStringList nomesDeColuna;
        // Compares without regard to case, so a column name that slipped through in lower case is
        // found as well; those found are listed in the failure.
        for (int i = 0; i < F->MainTable->FieldCount(); ++i)
            if (oferecidos.contains(F->MainTable->Fields(i).FieldName(), Qt::CaseInsensitive))
                nomesDeColuna << F->MainTable->Fields(i).FieldName();
        EXPECT_TRUE(nomesDeColuna.isEmpty()) << nomesDeColuna.join(u' ').toStdString();
        // A set drops repeated captions, so equal sizes mean that no caption was offered twice and
        // the clerk can tell the fields apart.
        EXPECT_EQ(QSet<QString>(oferecidos.begin(), oferecidos.end()).size(), oferecidos.size());
        EXPECT_GT(oferecidos.size(), 100);
        // Samples of the composed captions. The same word "Multa" or "Desde" appears in several
        // frames, and the frame's title in front is what separates them.
        for (const char *legenda : {"Contas a Receber - Acréscimo 1 - Multa", "Contas a Pagar - Acréscimo 1 - Juros",
                                    "Título a Pagar - Tipo de Baixa",
                                    "Web Service - Usuário", "Clientes - Período de Consulta do Histórico - Desde",
                                    "Clientes - Período de Consulta do Histórico - Até", "Sufixo Parcelas - Separador"})
            EXPECT_TRUE(oferecidos.contains(QString::fromUtf8(legenda))) << legenda;
    }
    F->Close();
}

// A new record holds the defaults the list gives it (the key, the flags, the
// start date): left untouched it closes without "Dados alterados"; a field
// the clerk typed asks. "Sair" and the title bar's close alike.
TEST_F(JanelasTest, RegistroNovoIntocadoFechaSemPerguntarEUmEditadoPergunta)
{
    // The two ways of leaving the window, the "Sair" button and the close of the title bar, which
    // must ask under the same conditions.
    enum class Fecha { Sair, Janela };
    // Four rounds: untouched and edited, each with both ways of closing.
    for (const bool edita : {false, true})
        for (const Fecha como : {Fecha::Sair, Fecha::Janela}) {
            SCOPED_TRACE(std::string(edita ? "editado" : "intocado") + " " + std::to_string(int(como)));
            QStringList perguntas;
            bool fechou = false;
            ScopedModalHook hook([&](ModalRequest &r) {
                // Answered No, so the edited record is given up and the window can close. An
                // untouched one must not get here at all.
                if (r.kind == ModalRequest::Kind::Message) {
                    perguntas << r.text;
                    return ModalResult::No;
                }
                TF_ParametroFinanceiroDetalhe *d = F_ParametroFinanceiroDetalhe;
                // One key typed into an ordinary field is enough to tell the clerk's change from
                // the defaults written when the record was opened.
                if (edita)
                    digita(filho<QLineEdit>("DBEdit_BoaVistaPrefixo"), QStringLiteral("X"));
                if (como == Fecha::Sair)
                    d->B_Sair->Click();
                else
                    d->close();
                // Read inside the hook, while the window object still exists, to show that the
                // close took effect and was not held back.
                fechou = !d->isVisible();
                return ModalResult::None;
            });
            F->B_Novo->Click();
            EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
            EXPECT_TRUE(fechou);
            EXPECT_EQ(perguntas, edita ? QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")}
                                       : QStringList{});
            // The abandoned insert must be undone in the list as well. A query still in Insert
            // would keep a half-filled line under the cursor.
            EXPECT_EQ(F->MainTable->State(), DataSetState::Browse);
        }
    // The stored rows and the rows in the list agree in number, so none of the four rounds left a
    // record behind on either side.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_fin.parametros")), QString::number(F->MainTable->RecordCount()));
}

TEST_F(JanelasTest, UsuariosDeUmaLinhaNovaSoSaoGravadosComElaEUmCancelamentoNaoDeixaOrfaos)
{
    // Gives both counts in one text: "0/0" before saving and after a cancellation, "1/1" once the
    // row and its user are stored.
    const QString contagem = QStringLiteral(
        "SELECT (SELECT count(*) FROM kavro_fin.parametros WHERE codigo_empresa = 4) || '/' || "
        "(SELECT count(*) FROM kavro_fin.usuarios_autoriza_vencimento WHERE usuario = 'CARLA')");
    // The cancelled round comes first. Saving first would leave company 4 in the table, and the
    // cancelled round could no longer expect 0/0.
    for (const bool grava : {false, true}) {
        QString naoGravadoAinda;
        ScopedModalHook hook([&](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Message) // "Dados alterados. Deseja gravar o registro?"
                return ModalResult::No;
            digita(filho<QLineEdit>("DBEdit_Empresa"), QStringLiteral("4"));
            F_ParametroFinanceiroDetalhe->AdicionaUsuarioAutoriza(QStringLiteral("CARLA"));
            F_ParametroFinanceiroDetalhe->AdicionaUsuarioAutoriza(QStringLiteral("CARLA")); // offered again: not stored twice
            // Taken after the users were added and before either button is pressed, to prove that
            // the addition waits for the row.
            naoGravadoAinda = valor(contagem);
            if (grava)
                F_ParametroFinanceiroDetalhe->B_Grava->Click();
            else
                F_ParametroFinanceiroDetalhe->B_Sair->Click();
            return ModalResult::None;
        });
        F->B_Novo->Click();
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        // CARLA was added but must not be in the table yet: a user row stored at this point would
        // refer to a parameter that may never be saved.
        EXPECT_EQ(naoGravadoAinda, QStringLiteral("0/0"));
        // Saving gives 1/1 although the user was offered twice, so the second offer was dropped
        // and not stored as another line.
        EXPECT_EQ(valor(contagem), grava ? QStringLiteral("1/1") : QStringLiteral("0/0"));
    }
    // The count alone does not show where the user belongs. The join proves that the waiting user
    // was written with the key of the new row.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_fin.usuarios_autoriza_vencimento u JOIN kavro_fin.parametros p "
                                   "USING (id_parametro) WHERE p.codigo_empresa = 4 AND u.usuario = 'CARLA'")),
              QStringLiteral("1"));
}

// A new company's fixed due days wait for its row: "Não" to saving the new
// record leaves none behind; saving it writes them with it.
TEST_F(JanelasTest, DiasFixosDeUmaEmpresaNovaSoSaoGravadosComELa)
{
    // The days are joined into a list such as 5,20, and "-" stands for none. Without the COALESCE
    // an empty list would be null and would make the whole text null.
    const QString contagem = QStringLiteral(
        "SELECT (SELECT count(*) FROM kavro_fin.parametros WHERE codigo_empresa = 3) || '/' || "
        "(SELECT COALESCE(string_agg(dia_vecto::text, ',' ORDER BY dia_vecto), '-') "
        "FROM kavro_fin.parametros_dias_fixos_vecto WHERE codigo_empresa = 3)");
    // Giving up comes first, as its 0/- can be expected only while company 3 has no row.
    for (const bool grava : {false, true}) {
        SCOPED_TRACE(grava ? "grava" : "Não");
        QString naoGravadoAinda;
        QStringList perguntas;
        ScopedModalHook hook([&](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Message) { // "Dados alterados. Deseja gravar o registro?"
                perguntas << r.text;
                return ModalResult::No;
            }
            TF_ParametroFinanceiroDetalhe *d = F_ParametroFinanceiroDetalhe;
            digita(filho<QLineEdit>("DBEdit_Empresa"), QStringLiteral("3"));
            // The page is brought forward before its fields are used, because a field on a hidden
            // page cannot take the focus that typing needs.
            d->PageControl1->SetActivePage(d->TabVencimentos);
            // Turning the control on also makes the occurrence compulsory, so the next line types
            // one; otherwise the save would be refused and no day written.
            d->ckbUtilizaControleVencimentoDiasFixos->click();
            digita(d->DBEdit_OcorrenciaDiasFixos, QStringLiteral("2"));
            // The lines are posted in the days' own query. For a stored company that would write
            // them at once, but here they have to stay pending until the parameter row is saved.
            for (int dia : {5, 20}) {
                d->btnInserirDiaVencimentoClick(d);
                d->Q_DiaVectoFixo->FieldByName(QStringLiteral("DIA_VECTO")).SetAsInteger(dia);
                d->Q_DiaVectoFixo->Post();
            }
            naoGravadoAinda = valor(contagem);
            if (grava)
                d->B_Grava->Click();
            else
                d->B_Sair->Click();
            return ModalResult::None;
        });
        F->B_Novo->Click();
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        EXPECT_EQ(naoGravadoAinda, QStringLiteral("0/-"));
        // Leaving by "Sair" asks once about the altered data, while a save asks nothing, so a
        // surplus question in either round is caught.
        EXPECT_EQ(perguntas.size(), grava ? 0 : 1) << perguntas.join(u'\n').toStdString();
        // Saving writes both pending days together with the row, 1/5,20; refusing to save leaves
        // neither the row nor its days.
        EXPECT_EQ(valor(contagem), grava ? QStringLiteral("1/5,20") : QStringLiteral("0/-"));
    }
    // Removes what the saving round stored, so that company 3 is again without parameters for the
    // tests that create it.
    testsupport::execAdmin("DELETE FROM kavro_fin.parametros_dias_fixos_vecto WHERE codigo_empresa = 3; "
                           "DELETE FROM kavro_fin.parametros WHERE codigo_empresa = 3");
}

// A company code that does not exist is refused when the field is left: the
// warning, the focus kept, no name; a known one shows its name.
TEST_F(JanelasTest, EmpresaQueNaoExisteERecusadaAoSairDoCampo)
{
    QString nomeDaEmpresa;
    bool focoMantido = false;
    ScopedModalHook hook(comMensagens([&](ModalRequest &) {
        TF_ParametroFinanceiroDetalhe *d = F_ParametroFinanceiroDetalhe;
        auto *empresa = filho<QLineEdit>("DBEdit_Empresa");
        digita(empresa, QStringLiteral("9999"));
        // Moves on as the Tab key would, which triggers the check made on leaving the field.
        SelectNextControl(d, empresa);
        // The result is kept in a variable and checked after the window has closed; the active
        // control must still be the company field.
        focoMantido = d->ActiveControl() == empresa;
        EXPECT_TRUE(filho<QLineEdit>("DBEdit_RazaoSocial")->text().isEmpty());
        // Typing replaces the refused code, since digita selects the old text first. This shows
        // that the clerk can correct the field and go on.
        digita(empresa, QStringLiteral("3"));
        SelectNextControl(d, empresa);
        nomeDaEmpresa = filho<QLineEdit>("DBEdit_RazaoSocial")->text();
        d->B_Sair->Click();
        return ModalResult::None;
    }));
    F->B_Novo->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(focoMantido);
    // The next line reads the first message, so an empty list has to stop the test here.
    ASSERT_GE(mensagens.size(), 1);
    EXPECT_EQ(mensagens.first(), QStringLiteral("Empresa não cadastrada"));
    // The name is compared with the company table and not with a literal, so the test does not
    // depend on the demo name.
    EXPECT_EQ(nomeDaEmpresa, valor(QStringLiteral("SELECT razao_social FROM kavro_fis.empresa WHERE codigo_empresa = 3")));
    // The close's question ("Dados alterados ...") answered No: nothing stored.
    EXPECT_EQ(mensagens.size(), 2) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_fin.parametros WHERE codigo_empresa IN (3, 9999)")),
              QStringLiteral("0"));
}

// The stored password must not travel to the screen, yet a new one must be storable. The field
// therefore opens empty even for a row that has a password, and what is typed replaces the stored
// value.
TEST_F(JanelasTest, SenhaDoWebServiceNaoELidaENuncaAparecePoremUmaNovaEGravada)
{
    ASSERT_TRUE(F->MainTable->Locate(QStringLiteral("CODIGO_EMPRESA"), Variant(1)));
    ScopedModalHook hook([&](ModalRequest &) {
        auto *senha = filho<QLineEdit>("edtSenhaWebService");
        EXPECT_EQ(senha->echoMode(), QLineEdit::Password);
        // Company 1 has a password stored, so an empty field shows that it was not loaded, and not
        // merely that there was none.
        EXPECT_TRUE(senha->text().isEmpty());
        digita(senha, QStringLiteral("nova-senha"));
        F_ParametroFinanceiroDetalhe->B_Grava->Click();
        return ModalResult::None;
    });
    F->B_Altera->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // Read directly from the table, because the list has no column for the password and could not
    // confirm the change.
    EXPECT_EQ(valorAdmin(QStringLiteral("SELECT senha_webservice_fluxo_caixa FROM kavro_fin.parametros WHERE codigo_empresa = 1")),
              QStringLiteral("nova-senha"));
}

// Follows a refusal through the window: the message is shown, the window stays open on the page of
// the faulty field, and nothing is stored.
TEST_F(JanelasTest, ContaDigitadaQueNaoExisteERecusadaNaJanelaComAMensagem)
{
    // Company 2 has no account in this field, which lets the check at the end recognise an
    // unstored value as null.
    ASSERT_TRUE(F->MainTable->Locate(QStringLiteral("CODIGO_EMPRESA"), Variant(2)));
    bool abertaAposRecusa = false;
    ScopedModalHook hook(comMensagens([&](ModalRequest &) {
        digita(filho<QLineEdit>("DBEdit9"), QStringLiteral("9.9.99"));
        F_ParametroFinanceiroDetalhe->B_Grava->Click();
        // Visible after B_Grava means the save did not close the window, so the clerk keeps the
        // other changes while correcting the account.
        abertaAposRecusa = F_ParametroFinanceiroDetalhe->isVisible();
        // The test never selects this page itself. It is in front because showing the refusal
        // brought forward the page that holds the field.
        EXPECT_EQ(F_ParametroFinanceiroDetalhe->PageControl1->ActivePage(), F_ParametroFinanceiroDetalhe->TabLiquidacao);
        F_ParametroFinanceiroDetalhe->B_Sair->Click();
        return ModalResult::None;
    }));
    F->B_Altera->Click();
    EXPECT_TRUE(abertaAposRecusa);
    ASSERT_FALSE(mensagens.isEmpty());
    // The refusal must be the first message; leaving the unsaved row afterwards may add a question
    // of its own.
    EXPECT_EQ(mensagens.first(), QStringLiteral("Conta não cadastrada para esta empresa!"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(pag_acrescimo1::text, 'nula') FROM kavro_fin.parametros WHERE codigo_empresa = 2")),
              QStringLiteral("nula"));
}

TEST_F(JanelasTest, CopiaDeExcecoesParaOutraEntidadeParaNaPrimeiraSobreposicao)
{
    // Two further FV exceptions, 1 to 15 for entity 7001 and 5 to 20 for entity 7002. Copying the
    // first to 7002 collides with the second, since they share days 5 to 15.
    testsupport::execAdmin("INSERT INTO kavro_fin.fechamento_comissao_frete VALUES "
                           "(51, 1, 'FV', 1, 15, 10, 'A', 7001), (52, 1, 'FV', 5, 20, 10, 'A', 7002)");
    ASSERT_TRUE(F->MainTable->Locate(QStringLiteral("CODIGO_EMPRESA"), Variant(1)));
    ScopedModalHook hook(comMensagens([&](ModalRequest &) {
        Query *excecoes = F_ParametroFinanceiroDetalhe->Q_ExcecaoFechamento;
        for (int id : {3, 51}) {
            EXPECT_TRUE(excecoes->Locate(QStringLiteral("ID_FECHAMENTO_COMISSAO_FRETE"), Variant(id)));
            excecoes->Edit();
            excecoes->FieldByName(QStringLiteral("SELECIONADO")).SetAsInteger(1);
            excecoes->Post();
        }
        // Called directly with the target entity, which leaves out the search that the copy button
        // would open first.
        F_ParametroFinanceiroDetalhe->copiarExcecao(Variant(7002));
        F_ParametroFinanceiroDetalhe->B_Sair->Click();
        return ModalResult::None;
    }));
    F->B_Altera->Click();
    // One message means that the copy stopped at the first collision and that closing the window
    // afterwards did not ask about altered data.
    ASSERT_EQ(mensagens.size(), 1) << mensagens.join(u'\n').toStdString();
    // The failure is shown with a prefix and two exclamation marks, unlike the refusal in the
    // closing window, so the text is matched in parts.
    EXPECT_TRUE(mensagens.first().startsWith(QStringLiteral("Erro: "))) << mensagens.first().toStdString();
    EXPECT_TRUE(mensagens.first().contains(
        QStringLiteral("Fechamento de Comissão já cadastrado para este período, empresa, entidade e tipo!!")));
    // The copy made before the failing one stays.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(tipo || dia_inicial_periodo || '-' || dia_final_periodo, ',' ORDER BY tipo) "
                                   "FROM kavro_fin.fechamento_comissao_frete WHERE id_entidade = 7002")),
              QStringLiteral("FC1-10,FV5-20"));
    // Takes away the copies and both added lines; the demo exception of entity 7001 stays.
    testsupport::execAdmin("DELETE FROM kavro_fin.fechamento_comissao_frete WHERE id_entidade = 7002 OR "
                           "id_fechamento_comissao_frete = 51");
}

// A factoring exception refers to the key of its parameter row. With a new record that row is not
// stored yet, so opening the exception's window has to save it first, without closing the detail
// window.
TEST_F(JanelasTest, EmpenhoPelaJanelaDeEmpenhoEExcecaoDeFactoringGravaAntesALinhaNova)
{
    // One hook serves three windows. The buttons pressed in the detail window open the small ones
    // while its own call is still running, so the handler is entered again and tells them apart by
    // r.window.
    ScopedModalHook hook(comMensagens([&](ModalRequest &r) {
        TF_ParametroFinanceiroDetalhe *d = F_ParametroFinanceiroDetalhe;
        if (r.window == d) {
            digita(filho<QLineEdit>("DBEdit_Empresa"), QStringLiteral("4"));
            d->SpeedButton15->Click();                // a commitment line
            d->btn_ExcecoesFactoring->Click();        // saves the new row first
            d->B_Sair->Click();                       // leaving afterwards keeps the stored row
            return ModalResult::None;
        }
        if (r.window == d->F_ParametroFinanceiroDetalheEmpenho) {
            auto *e = d->F_ParametroFinanceiroDetalheEmpenho;
            digita(e->DBEdit3, QStringLiteral("500"));
            digita(e->DBEdit_Dias, QStringLiteral("7"));
            e->B_Grava->Click();
            return ModalResult::None;
        }
        if (r.window == d->F_ParametroDuplicataFactoring) {
            auto *f = d->F_ParametroDuplicataFactoring;
            // Checked from inside the factoring window: the row of company 4 must already be
            // stored by the time the exception is typed.
            EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_fin.parametros WHERE codigo_empresa = 4")), QStringLiteral("1"));
            digita(f->DBEDT_Factoring, QStringLiteral("2"));
            digita(f->DBEDT_TipoBaixa, QStringLiteral("5"));
            f->B_Grava->Click();
            return ModalResult::None;
        }
        // A window that is none of the three is reported and cancelled, which keeps the test from
        // waiting on it.
        ADD_FAILURE() << "janela inesperada";
        return ModalResult::Cancel;
    }));
    // Another test may have stored company 4. It is removed here and the list reopened below, so
    // that the new record is not refused as the company's second row.
    testsupport::execAdmin("DELETE FROM kavro_fin.parametros WHERE codigo_empresa = 4");
    F->MainTable->Close();
    F->MainTable->Open();
    F->B_Novo->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // No message at all: the intermediate save was accepted, and leaving afterwards found nothing
    // unsaved to ask about.
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    // Commitment 500 with its 7 days, found by joining through the company, so the line must carry
    // the key the new row received.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(pe.codigo_empenho || ':' || pe.dias_minimo_vencimento, ',') FROM "
                                   "kavro_fin.parametros_empenho pe JOIN kavro_fin.parametros p USING (id_parametro) "
                                   "WHERE p.codigo_empresa = 4")),
              QStringLiteral("500:7"));
    EXPECT_EQ(valor(QStringLiteral("SELECT d.codigo_factoring || ':' || d.tipo_baixa FROM kavro_fin.desconto_duplicata_factoring d "
                                   "JOIN kavro_fin.parametros p USING (id_parametro) WHERE p.codigo_empresa = 4")),
              QStringLiteral("2:5"));
}

TEST_F(JanelasTest, PeriodoDeFechamentoPelaJanelaEDiaFixoGravadoNaHora)
{
    ASSERT_TRUE(F->MainTable->Locate(QStringLiteral("CODIGO_EMPRESA"), Variant(1)));
    QStringList periodos;
    ScopedModalHook hook(comMensagens([&](ModalRequest &r) {
        TF_ParametroFinanceiroDetalhe *d = F_ParametroFinanceiroDetalhe;
        if (r.window == d) {
            d->b_addFreteComClick(d);
            // Record numbers start at 1, hence i + 1. The rows are read from the window's own grid
            // query, to show that it was refreshed after the small window closed.
            for (int i = 0; i < d->Q_FechamentoFreteComissao->RecordCount(); ++i) {
                d->Q_FechamentoFreteComissao->SetRecNo(i + 1);
                periodos << d->Q_FechamentoFreteComissao->FieldByName(QStringLiteral("DESCRICAO_TIPO")).AsString() + QLatin1Char(' ') +
                                d->Q_FechamentoFreteComissao->FieldByName(QStringLiteral("PERIODO_FECHAMENTO")).AsString();
            }
            // A fixed day of the company is stored as soon as its line is posted.
            d->ckbUtilizaControleVencimentoDiasFixos->click();
            // Company 1 already has a row, so nothing needs to wait: unlike the days of a new
            // company, this one is stored on Post and survives leaving without B_Grava.
            d->btnInserirDiaVencimentoClick(d);
            d->Q_DiaVectoFixo->FieldByName(QStringLiteral("DIA_VECTO")).SetAsInteger(31);
            d->Q_DiaVectoFixo->Post();
            d->B_Sair->Click();
            return ModalResult::None;
        }
        auto *f = d->F_ParametroFechamentoFreteComissao;
        // A general period has no entity, so its panel is hidden; the same window shows it for
        // exceptions.
        EXPECT_FALSE(f->pnlEntidade->isVisible());
        // "Frete Compra" 10 to 20 overlaps 1 to 15: refused, the window stays open; 16 to the month's end is taken.
        const auto escolhe = [](QComboBox *c, int i) {
            // Both steps are needed: the index changes the box, and the signal, which Qt does not
            // send for a change made from code, makes the window take the value over.
            c->setCurrentIndex(i);
            emit c->activated(i); // as the user's choice in the list
        };
        // The indexes count from 0, so 9 is day 10 and 19 is day 20. Index 29 of the final day,
        // chosen further down, is the month's last day and not day 30.
        escolhe(f->cbDiaInicial, 9);
        escolhe(f->cbDiaFinal, 19);
        escolhe(f->cbDiaExibicao, 29);
        escolhe(f->cbMesExibicao, 1);
        f->B_Grava->Click();
        // The refused period keeps the window open, and the second attempt below corrects the days
        // in place: index 15 is day 16, the first one free after 1 to 15.
        EXPECT_TRUE(f->isVisible());
        escolhe(f->cbDiaInicial, 15);
        escolhe(f->cbDiaFinal, 29);
        f->B_Grava->Click();
        return ModalResult::None;
    }));
    F->B_Altera->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    ASSERT_FALSE(mensagens.isEmpty());
    EXPECT_EQ(mensagens.first(), QString::fromUtf8(jaCadastrado));
    // Sorted here so that the check does not depend on the order in which the grid lists the
    // periods.
    periodos.sort();
    EXPECT_EQ(periodos.join(u';'), QStringLiteral("Frete Compra 1 a 15;Frete Compra 16 a Último Dia Mês;Frete Venda 1 a Último Dia Mês"));
    // Days 10 and 25 were there before. Day 31 was added although the window was left by "Sair".
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(dia_vecto::text, ',' ORDER BY dia_vecto) FROM "
                                   "kavro_fin.parametros_dias_fixos_vecto WHERE codigo_empresa = 1")),
              QStringLiteral("10,25,31"));
    // The first day 16 belongs to the period saved above and to none of the demo ones, so this
    // removes that period alone.
    testsupport::execAdmin("DELETE FROM kavro_fin.parametros_dias_fixos_vecto WHERE dia_vecto = 31; "
                           "DELETE FROM kavro_fin.fechamento_comissao_frete WHERE dia_inicial_periodo = 16");
}

// A day typed into the fixed due days grid is stored when the clerk leaves
// it with Enter, Tab or Down, through the day's checks: day 32 is refused
// with the product's warning and stays in the grid, unstored.
TEST_F(JanelasTest, DiaFixoDigitadoNaGradeEGravadoAoSairComEnterTabOuSeta)
{
    ASSERT_TRUE(F->MainTable->Locate(QStringLiteral("CODIGO_EMPRESA"), Variant(1)));
    // A day, the key used to leave it, and whether the line must be stored.
    struct Caso {
        const char *dia;
        Qt::Key tecla;
        bool gravado;
    };
    // Both refused days are followed by a valid one, which shows that a refusal does not block the
    // next line. Down is tried with a refused and with an accepted day, since moving off a line is
    // another way of posting it.
    const Caso casos[] = {
        {"32", Qt::Key_Return, false}, {"28", Qt::Key_Return, true}, {"29", Qt::Key_Tab, true},
        {"33", Qt::Key_Down, false},   {"30", Qt::Key_Down, true},
    };
    QStringList resultado;
    ScopedModalHook hook(comMensagens([&](ModalRequest &r) {
        TF_ParametroFinanceiroDetalhe *d = F_ParametroFinanceiroDetalhe;
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        d->PageControl1->SetActivePage(d->TabVencimentos);
        // The query of the days is opened by this control; without it the insert button would have
        // no line to add.
        d->ckbUtilizaControleVencimentoDiasFixos->click();
        for (const Caso &c : casos) {
            mensagens.clear();
            // A refused day is still being inserted from the previous round. It is cancelled so
            // that the next insert starts on a clean line.
            if (d->Q_DiaVectoFixo->State() == DataSetState::Insert)
                d->Q_DiaVectoFixo->Cancel();
            d->btnInserirDiaVencimentoClick(d);
            // The keys have to reach the grid's inner view, which is the widget that takes the
            // focus and opens the cell's editor.
            d->gridDiasVectoFixo->View()->setFocus();
            // Key by key to whatever has the focus: the first digit opens the cell's editor.
            for (const char *p = c.dia; *p; ++p)
                QTest::keyClick(QApplication::focusWidget(), *p);
            QTest::keyClick(QApplication::focusWidget(), c.tecla);
            // Joins day, state and number of messages. Browse means that the line was posted, so
            // an accepted day reads 28:gravado:0 and a refused one 32:editando:1, with a single
            // warning.
            resultado << QString::fromLatin1(c.dia) + QLatin1Char(':') +
                             (d->Q_DiaVectoFixo->State() == DataSetState::Browse ? QStringLiteral("gravado")
                                                                                 : QStringLiteral("editando")) +
                             QLatin1Char(':') + QString::number(mensagens.size());
        }
        d->Q_DiaVectoFixo->Cancel();
        d->B_Sair->Click();
        return ModalResult::None;
    }));
    F->B_Altera->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(resultado.join(u' '), QStringLiteral("32:editando:1 28:gravado:0 29:gravado:0 33:editando:1 30:gravado:0"));
    // Confirms the states against the table: the three accepted days have joined 10 and 25, and 32
    // and 33 are missing.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(dia_vecto::text, ',' ORDER BY dia_vecto) FROM "
                                   "kavro_fin.parametros_dias_fixos_vecto WHERE codigo_empresa = 1")),
              QStringLiteral("10,25,28,29,30"));
    testsupport::execAdmin("DELETE FROM kavro_fin.parametros_dias_fixos_vecto WHERE dia_vecto IN (28, 29, 30)");
}

TEST_F(JanelasTest, CamposDePesquisaPorF3PeloDialogoEPorCodigoDigitado)
{
    // The search dialog is a global that the look-ups use, and these tests create it themselves.
    // It must exist before a search is pressed, and it is freed and reset to nullptr at the end,
    // so no pointer to a deleted window remains.
    TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
    ASSERT_TRUE(F->MainTable->Locate(QStringLiteral("CODIGO_EMPRESA"), Variant(1)));
    // Start at -1, so a search that never opened is not confused with one that found no
    // candidates.
    int candidatosTipo = -1, candidatosUsuario = -1;
    ScopedModalHook hook(comMensagens([&](ModalRequest &r) {
        if (r.window == TF_PesquisaGlobal5) {
            Query *q = TF_PesquisaGlobal5->Query;
            // Both searches come through the same dialog. A column called "Usuário" exists only in
            // the users' search here, so its presence tells which one is open.
            if (q->FindField(QStringLiteral("Usuário"))) {
                candidatosUsuario = q->RecordCount();
                q->Locate(QStringLiteral("Usuário"), Variant(QStringLiteral("CARLA")));
            } else {
                candidatosTipo = q->RecordCount();
                q->Locate(QStringLiteral("Código"), Variant(5));
            }
            // OK takes the row on which Locate left the cursor, type 5 or user CARLA, as if the
            // clerk had chosen it.
            return ModalResult::OK;
        }
        // The detail window: F3 in "Tipo Baixa Padrão" picks through the dialog.
        EXPECT_TRUE(QTest::qWaitForWindowActive(F_ParametroFinanceiroDetalhe));
        // Shows the page that contains the field, because a hidden field could not receive the
        // focus or F3.
        F_ParametroFinanceiroDetalhe->PageControlGeral->setCurrentIndex(4);
        auto *tipo = filho<QLineEdit>("DBEdit_TipoBaixaDuplicata");
        tipo->setFocus();
        QTest::keyClick(tipo, Qt::Key_F3);
        // The picked code must reach the row and bring its description along, as it would after
        // typing 5 by hand.
        EXPECT_EQ(F->MainTable->FieldByName(QStringLiteral("TIPO_BAIXA_DESCONTO_DUPLICATA")).AsInteger(), 5);
        EXPECT_EQ(F->MainTable->FieldByName(QStringLiteral("DESC_TIPO_BAIXA_DUPLICATA")).AsString(),
                  QStringLiteral("Desconto de duplicata"));
        // A typed code that is not a discount write-off type keeps the focus with the warning.
        F_ParametroFinanceiroDetalhe->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(F_ParametroFinanceiroDetalhe));
        digita(tipo, QStringLiteral("1"));
        // Asks for the focus to go elsewhere. Type 1 exists but is not a discount type, so the
        // exit check has to bring the focus back to the field.
        filho<QLineEdit>("DBEdit_RazaoSocial")->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(F_ParametroFinanceiroDetalhe->ActiveControl(), tipo);
        // The users already authorised are not offered again.
        F_ParametroFinanceiroDetalhe->SpBInserirUsuarioVencimento->Click();
        F_ParametroFinanceiroDetalhe->B_Sair->Click();
        return ModalResult::None;
    }));
    F->B_Altera->Click();
    TF_PesquisaGlobal5->Free();
    TF_PesquisaGlobal5 = nullptr;
    // Two write-off types qualify for discounting duplicates; a higher number would mean that the
    // search offers types the exit check refuses.
    EXPECT_EQ(candidatosTipo, 2);
    // CARLA and the approval logins ANA and DIEGO; BRUNO is already authorised.
    EXPECT_EQ(candidatosUsuario, 3);
    ASSERT_FALSE(mensagens.isEmpty());
    // The warning for type 1 comes first, so neither picking type 5 nor opening the window
    // produced a message.
    EXPECT_EQ(mensagens.first(), QStringLiteral("Tipo de baixa não localizado, ou não cadastrado no Quorvane. !"));
    // Adding a user to a stored row takes effect at once.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(usuario, ',' ORDER BY usuario) FROM kavro_fin.usuarios_autoriza_vencimento "
                                   "WHERE id_parametro = 1")),
              QStringLiteral("BRUNO,CARLA"));
}

// The grids' keys must do the same as their menus and buttons: Insert adds, Enter changes,
// Ctrl+Del deletes after a question. The small windows that open and the messages are recorded and
// compared at the end.
TEST_F(JanelasTest, MenusDasGradesPressionamOsBotoesDaGrade)
{
    ASSERT_TRUE(F->MainTable->Locate(QStringLiteral("CODIGO_EMPRESA"), Variant(1)));
    QStringList abertas; // the small windows opened, with how (insert or edit)
    // -1 marks that no line was being inserted, which keeps that failure apart from a wrong count.
    int diasNovos = -1;
    ScopedModalHook hook(comMensagens([&](ModalRequest &r) {
        TF_ParametroFinanceiroDetalhe *d = F_ParametroFinanceiroDetalhe;
        if (r.window != d) {
            // The small windows reached here both derive from TF_DetailGrid5, so the cast gives
            // access to their table and their exit button without naming the type.
            auto *f = static_cast<TF_DetailGrid5 *>(r.window);
            abertas << f->objectName() + QLatin1Char(':') +
                           (f->MainTable->State() == DataSetState::Insert ? QStringLiteral("novo") : QStringLiteral("altera"));
            f->B_Sair->Click();
            return ModalResult::None;
        }
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        const auto tecla = [d](DBGrid *g, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            // The page is chosen by grid, because a view on a hidden page would not take the
            // focus: the closing periods are on the cash-flow page, the commitments and the days
            // on the due-date page.
            d->PageControl1->SetActivePage(g == d->DBGrid_Fechamento ? d->TabFluxoCaixa : d->TabVencimentos);
            g->View()->setFocus();
            QTest::keyClick(g->View(), k, m);
        };
        // The order of the two grids and of their keys fixes the order of the entries expected in
        // abertas.
        for (DBGrid *g : {d->DBGrid_Fechamento, d->DBGrid1}) {
            tecla(g, Qt::Key_Insert);
            tecla(g, Qt::Key_Return);
            tecla(g, Qt::Key_Delete, Qt::ControlModifier); // "Deseja excluir registro?" answered No
        }
        // The days: Insert adds a line only while the control is on; Ctrl+Del asks first.
        tecla(d->gridDiasVectoFixo, Qt::Key_Insert);
        // With the control off, Insert must not even open the query. Inactive proves this more
        // strictly than an unchanged number of rows.
        EXPECT_EQ(d->Q_DiaVectoFixo->State(), DataSetState::Inactive);
        d->ckbUtilizaControleVencimentoDiasFixos->click();
        // Counted after the control was turned on, since the query has no rows to count while it
        // is closed.
        const int antes = d->Q_DiaVectoFixo->RecordCount();
        tecla(d->gridDiasVectoFixo, Qt::Key_Delete, Qt::ControlModifier);
        tecla(d->gridDiasVectoFixo, Qt::Key_Insert);
        // The line being inserted counts as a record, so one press of Insert must give exactly 1.
        // The refused deletion just before must not have changed the number.
        diasNovos = d->Q_DiaVectoFixo->State() == DataSetState::Insert ? d->Q_DiaVectoFixo->RecordCount() - antes : -1;
        d->Q_DiaVectoFixo->Cancel();
        d->B_Sair->Click();
        return ModalResult::None;
    }));
    F->B_Altera->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(abertas.join(u';'), QStringLiteral("TF_ParametroFechamentoFreteComissao:novo;TF_ParametroFechamentoFreteComissao:altera;"
                                                 "TF_ParametroFinanceiroDetalheEmpenho:novo;TF_ParametroFinanceiroDetalheEmpenho:altera"));
    EXPECT_EQ(diasNovos, 1);
    // One question for each of the three grids: closing periods, commitments and days.
    EXPECT_EQ(mensagens.count(QStringLiteral("Deseja excluir registro?")), 3) << mensagens.join(u'\n').toStdString();
    // Days 10 and 25 are still stored: the deletion was answered No and the new line was
    // cancelled.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_fin.parametros_dias_fixos_vecto WHERE codigo_empresa = 1")),
              QStringLiteral("2"));
}

// When no type qualifies, an empty search list would not tell the clerk why. The window must
// explain the conditions first and still open the list, while with a suitable type it opens the
// list without the notice.
TEST_F(JanelasTest, TipoDeBaixaDeDevolucaoIntegralAvisaAntesDaListaQuandoNenhumTipoServe)
{
    const char *aviso = "Para parametrizar um tipo de baixa de Devolução Integral, o tipo de baixa não pode estar configurado "
                        "para operações no \"Contas a Pagar\", \"Contas a Receber\" e também a \"Gerar Estorno Comissão\"! "
                        "Verifique o cadastro de tipo de baixa!";
    struct Caso {
        const char *nome;
        bool semTipo; // the only full-return type marked to reverse commissions
        int candidatos;
    } casos[] = {{"com um tipo que serve", false, 1}, {"sem nenhum tipo que serve", true, 0}};
    TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
    ASSERT_TRUE(F->MainTable->Locate(QStringLiteral("CODIGO_EMPRESA"), Variant(1)));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Type 3 is the one candidate. Marking it to reverse commissions makes it unsuitable, so 1
        // gives the empty list and 0 restores the normal one.
        testsupport::execAdmin(std::string("UPDATE kavro_fin.tipo_baixa SET gerar_estorno_comissao = ") + (c.semTipo ? "1" : "0") +
                               " WHERE codigo_tipo_baixa = 3");
        mensagens.clear();
        // Ends at 0 when the dialog opened without rows and stays at -1 when it did not open,
        // which the comparison below tells apart.
        int candidatos = -1;
        ScopedModalHook hook(comMensagens([&](ModalRequest &r) {
            if (r.window == TF_PesquisaGlobal5) {
                candidatos = TF_PesquisaGlobal5->Query->RecordCount();
                return ModalResult::Cancel;
            }
            F_ParametroFinanceiroDetalhe->PageControl1->SetActivePage(F_ParametroFinanceiroDetalhe->TabInstrucoes);
            // The search buttons are named after their field with "_Pesquisa" added, and are found
            // by that name.
            filho<SpeedButton>("DBEdit_BaixaDevIntegral_Pesquisa")->Click();
            F_ParametroFinanceiroDetalhe->B_Sair->Click();
            return ModalResult::None;
        }));
        F->B_Altera->Click();
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        EXPECT_EQ(candidatos, c.candidatos);
        // contains gives true or false and must equal semTipo, so the line checks that the notice
        // appears and also that it stays away.
        EXPECT_EQ(mensagens.contains(QString::fromUtf8(aviso)), c.semTipo) << mensagens.join(u'\n').toStdString();
    }
    // Puts type 3 back after the second round has marked it, because other tests and searches use
    // the same table.
    testsupport::execAdmin("UPDATE kavro_fin.tipo_baixa SET gerar_estorno_comissao = 0 WHERE codigo_tipo_baixa = 3");
    TF_PesquisaGlobal5->Free();
    TF_PesquisaGlobal5 = nullptr;
}

TEST_F(JanelasTest, IndiceFuturoELimiteDeMovimentacoesSaoEditadosEGravados)
{
    // Collects the present values as the text of an UPDATE, ready for the restoring statement at
    // the end. A null comes out as the word NULL, for example "dias_futuro_movimentacao = NULL",
    // which is valid there; joining a real null would have lost the whole text.
    const std::string antes =
        valor(QStringLiteral("SELECT 'utiliza_indice_futuro = ' || coalesce(utiliza_indice_futuro::text, 'NULL') || "
                             "', dias_futuro_movimentacao = ' || coalesce(dias_futuro_movimentacao::text, 'NULL') "
                             "FROM kavro_fin.parametros WHERE codigo_empresa = 2"))
            .toStdString();
    ASSERT_TRUE(F->MainTable->Locate(QStringLiteral("CODIGO_EMPRESA"), Variant(2)));
    ScopedModalHook hook(comMensagens([&](ModalRequest &) {
        // A click reverses the box, so the expected 1 below supposes that the flag is off in the
        // demo row of company 2.
        filho<DBCheckBox>("DBCheckBox_IndiceFuturo")->click();
        digita(filho<QLineEdit>("DBEdit_DiasFuturoMovimentacao"), QStringLiteral("15"));
        F_ParametroFinanceiroDetalhe->B_Grava->Click();
        return ModalResult::None;
    }));
    F->B_Altera->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    // Reads both columns from the table, so a field that is on the screen but missing from the
    // save statement fails here.
    EXPECT_EQ(valor(QStringLiteral("SELECT utiliza_indice_futuro || '/' || dias_futuro_movimentacao FROM kavro_fin.parametros "
                                   "WHERE codigo_empresa = 2")),
              QStringLiteral("1/15"));
    // Restores the two values read at the start, whether they were numbers or null.
    testsupport::execAdmin("UPDATE kavro_fin.parametros SET " + antes + " WHERE codigo_empresa = 2");
}

TEST_F(JanelasTest, TituloDaGradeDeEmpenhosOrdenaPelaColuna)
{
    testsupport::execAdmin("INSERT INTO kavro_fin.parametros_empenho VALUES (90, 1, '4.1.01', 9)");
    ASSERT_TRUE(F->MainTable->Locate(QStringLiteral("CODIGO_EMPRESA"), Variant(1)));
    QStringList ordens;
    ScopedModalHook hook(comMensagens([&](ModalRequest &) {
        TF_ParametroFinanceiroDetalhe *d = F_ParametroFinanceiroDetalhe;
        // Walks the query and not the painted grid, as the click on the title reorders the query's
        // rows.
        const auto ordem = [d] {
            QStringList codigos;
            for (d->Q_Parametros_Empenho->First(); !d->Q_Parametros_Empenho->Eof(); d->Q_Parametros_Empenho->Next())
                codigos << d->Q_Parametros_Empenho->FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString();
            return codigos.join(u',');
        };
        for (const char *coluna : {"DIAS_MINIMO_VENCIMENTO", "CODIGO_EMPENHO", "DESCRICAO_EMPENHO"}) {
            // The clicks go to three different columns, one each, so each sorts upwards; a second
            // click on the same title is not tried.
            d->DBGrid1->ClickTitle(d->DBGrid1->ColumnByField(QString::fromLatin1(coluna)));
            ordens << ordem();
        }
        d->B_Sair->Click();
        return ModalResult::None;
    }));
    F->B_Altera->Click();
    // Done before the checks, so the added line is gone even if one of them fails.
    testsupport::execAdmin("DELETE FROM kavro_fin.parametros_empenho WHERE id_parametros_empenho = 90");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // 5 days before 9; "4.1.01" before "500"; "Juros pagos" before "Manutenção de frota".
    EXPECT_EQ(ordens.join(u';'), QStringLiteral("500,4.1.01;4.1.01,500;4.1.01,500"));
}

TEST_F(JanelasTest, GruposELegendasDaJanelaDeDetalhe)
{
    QStringList grupos;
    QString semExcecoes;
    int permiteModificar = 0;
    ScopedModalHook hook(comMensagens([&](ModalRequest &) {
        // The titles are gathered while the window is open and compared after it has closed, since
        // the components may no longer exist by then.
        for (QGroupBox *g : F_ParametroFinanceiroDetalhe->findChildren<QGroupBox *>())
            grupos << g->title();
        for (QLabel *l : F_ParametroFinanceiroDetalhe->findChildren<QLabel *>())
            permiteModificar += l->text() == QStringLiteral("Permite Modificar:");
        semExcecoes = F_ParametroFinanceiroDetalhe->DBGrid_Factoring->EmptyText();
        F_ParametroFinanceiroDetalhe->B_Sair->Click();
        return ModalResult::None;
    }));
    F->B_Altera->Click();
    // The blanks at the ends of some titles belong to the text and are compared too; trimming them
    // here would make the check fail.
    for (const char *g : {"Clientes", "Indicadores Econômicos", " Sufixo Parcelas ", "Crédito ", "Movimentação",
                          " Integração Boa Vista ", "Produtos Financeiro", "Contas a Pagar", "Contas a Receber"})
        EXPECT_TRUE(grupos.contains(QString::fromUtf8(g))) << g;
    EXPECT_EQ(permiteModificar, 8); // both surcharges and both discounts of payables and of receivables
    EXPECT_EQ(semExcecoes, QStringLiteral("<Sem dados para exibição>")); // the factoring exceptions' empty list
}

// F3 must press the search button beside the focused field in the small windows as it does in the
// large one. The searches are cancelled, so the test needs no data beyond the demo rows.
TEST_F(JanelasTest, F3NasJanelasPequenasAbreAPesquisaDoCampo)
{
    TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
    ASSERT_TRUE(F->MainTable->Locate(QStringLiteral("CODIGO_EMPRESA"), Variant(1)));
    QStringList pesquisados;
    // Set just before F3 is sent. The search dialog opens inside that key press, so the handler
    // can note which field called it.
    QString campo;
    ScopedModalHook hook(comMensagens([&](ModalRequest &r) {
        TF_ParametroFinanceiroDetalhe *d = F_ParametroFinanceiroDetalhe;
        if (r.window == TF_PesquisaGlobal5) {
            pesquisados << campo;
            return ModalResult::Cancel;
        }
        if (r.window == d) {
            // The handlers are called in the order commitment, factoring, closing exception, and
            // each returns when its window has closed. The expected order of the fields depends on
            // this.
            d->SpeedButton15Click(d);
            d->btn_ExcecoesFactoringClick(d);
            d->btnAdicionarExcecaoClick(d);
            d->B_Sair->Click();
            return ModalResult::None;
        }
        auto *f = static_cast<TF_DetailGrid5 *>(r.window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        // The list covers the three small windows; findChild returns nullptr for the fields of the
        // other two, so a window tries its own alone. The factoring window has two of them.
        for (const char *nome : {"DBEdit3", "DBEDT_Factoring", "DBEDT_TipoBaixa", "edtEntidade"}) {
            if (auto *e = f->findChild<QLineEdit *>(QString::fromLatin1(nome))) {
                campo = QString::fromLatin1(nome);
                e->setFocus();
                QTest::keyClick(e, Qt::Key_F3);
            }
        }
        f->B_Sair->Click();
        return ModalResult::None;
    }));
    F->B_Altera->Click();
    TF_PesquisaGlobal5->Free();
    TF_PesquisaGlobal5 = nullptr;
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // A field whose F3 is not connected would be missing from the list, and one that opened two
    // searches would appear twice.
    EXPECT_EQ(pesquisados.join(u';'), QStringLiteral("DBEdit3;DBEDT_Factoring;DBEDT_TipoBaixa;edtEntidade"));
}

TEST_F(JanelasTest, ComPlanoUnificadoAsDuasPesquisasDeEmpenhoOferecemAsContasDaEmpresaEDasFiliais)
{
    // Set before the detail window opens, because both searches take the setting from that window.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET plano_contas_unificado = 1");
    TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
    ASSERT_TRUE(F->MainTable->Locate(QStringLiteral("CODIGO_EMPRESA"), Variant(1)));
    QStringList ofertas;
    ScopedModalHook hook(comMensagens([&](ModalRequest &r) {
        TF_ParametroFinanceiroDetalhe *d = F_ParametroFinanceiroDetalhe;
        if (r.window == TF_PesquisaGlobal5) {
            Query *q = TF_PesquisaGlobal5->Query;
            QStringList codigos;
            // The first column is the code in both searches, whatever the statement behind it, so
            // the two offers can be compared directly.
            for (q->First(); !q->Eof(); q->Next())
                codigos << q->Fields(0).AsString();
            codigos.sort();
            // One entry for each search opened: first the conversion field of the large window,
            // then the commitment line window.
            ofertas << codigos.join(u',');
            return ModalResult::Cancel;
        }
        if (r.window == d) {
            filho<SpeedButton>("DBEdit_EmpenhoConversao_Pesquisa")->Click();
            d->SpeedButton15Click(d);
            d->B_Sair->Click();
            return ModalResult::None;
        }
        // The remaining window is the commitment line's. Its button must apply the same
        // restriction as the large window's, using the company of the owner's row.
        d->F_ParametroFinanceiroDetalheEmpenho->SpeedButton2->Click();
        d->F_ParametroFinanceiroDetalheEmpenho->B_Sair->Click();
        return ModalResult::None;
    }));
    F->B_Altera->Click();
    // The setting applies to the whole installation, so it is put back before the checks; the
    // other tests expect the charts not to be unified.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET plano_contas_unificado = 0");
    TF_PesquisaGlobal5->Free();
    TF_PesquisaGlobal5 = nullptr;
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // "500" is a commitment but no account; "4.1.09" is an account of the branch;
    // 3.5.01 and 3.5.02 are the receivables' revenue accounts.
    EXPECT_EQ(ofertas.join(u';'), QStringLiteral("3.5.01,3.5.02,4.1.01,4.1.09;3.5.01,3.5.02,4.1.01,4.1.09"));
}

} // namespace
