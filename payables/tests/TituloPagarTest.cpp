// The payable title: the write statements as stored by the database, the
// defaults of a new title, the checks before a post run through the payables
// list's dataset, the composition of the list query, the entry into editing,
// and the faults mended (a long note kept whole, the key of a saved title).
#include "payables/TituloPagarConsulta.h"
#include "payables/TituloPagarRegras.h"
#include "payables/TituloPagarSQL.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/tests/ListaTituloPagarTeste.h"
#include "foundation/lookups/C_FiltroGlobal.h"
#include "platform/types/Format.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <QFile>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace {

class TituloPagarTest : public ListaTituloPagarTeste
{
protected:
    // A new title of Aurora (supplier 10), valid as typed.
    void novo()
    {
        // The dataset is opened with key -1 before the insert. The row is left in insert state and
        // not posted, so a test can change one field and see what that change alone does to the
        // post.
        abre(-1);
        q().Insert();
        campo("CODIGO_FORNECEDOR").SetAsInteger(10);
        campo("RAZAO_SOCIAL_FORNECEDOR").SetAsString(QStringLiteral("Distribuidora Aurora Ltda"));
        campo("NUMERO_TITULO").SetAsString(QStringLiteral("T-TESTE"));
        // Ten days ahead of the current day keeps the title from being overdue and inside the
        // 30-day horizon that some of the checks switch on.
        campo("DATA_VENCIMENTO").SetAsDateTime(DateTime::today() + 10);
        campo("DATA_VENCIMENTO_ORIGINAL").SetAsDateTime(DateTime::today() + 10);
        campo("VALOR").SetAsString(QStringLiteral("100"));
    }

    // The keys the list holds.
    QList<int> chaves()
    {
        // Walks the dataset to its end and leaves it there. With a single row the fields can still
        // be read afterwards, which the test of the list relies on.
        QList<int> r;
        for (q().First(); !q().Eof(); q().Next())
            r << campo("SEQUENCIAL_TITULO_PAGAR").AsInteger();
        return r;
    }

};

// --- Write statements -------------------------------------------------------------------

// The columns an insert and an update store when the row holds nulls, a
// time of day, or a changed insert-only column.
TEST_F(TituloPagarTest, GravacaoGuardaNulosDatasEColunasSoDeInclusaoComoORegistroDiz)
{
    // A bare query with the title's write statements attached, without the list's own dataset, so
    // the defaults and checks of the window do not touch the values written.
    Query t(QStringLiteral("Data_Base"));
    UpdateSQL upd;
    t.SQL.SetText(QStringLiteral("SELECT * FROM KAVRO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :chave"));
    TituloPagarSQL::Comandos().Aplica(upd);
    t.SetUpdateObject(&upd);
    // With cached updates Post only keeps the row in memory, ApplyUpdates sends the statement, and
    // CommitUpdates then empties the cache. Without that last call the insert would still be
    // pending when the row is edited below.
    t.SetCachedUpdates(true);
    t.ParamByName(QStringLiteral("chave")).SetAsInteger(880001);
    t.Open();
    // The return type is spelled out because a plain lambda would return the Field by value, and
    // the setters would not reach the dataset.
    const auto f = [&](const char *c) -> Field & { return t.FieldByName(QString::fromLatin1(c)); };

    t.Insert();
    f("SEQUENCIAL_TITULO_PAGAR").SetAsInteger(880001);
    f("CODIGO_USUARIO").SetAsInteger(77);
    f("DATA_VENCIMENTO").SetAsDateTime(DateTime::fromDateTime(2026, 12, 20, 15, 45, 0));
    // The columns are set to null on purpose, so whatever is stored instead comes from the write
    // statement and not from a typed value.
    for (const char *c : {"MULTA", "MORA_DIARIA", "ABATIMENTO", "DESPESAS", "DESCONTO_DIARIO", "JUROS_MULTA",
                          "JUROS_MORA", "VALOR_JUROS", "VALOR_DOCUMENTO", "VALOR_FECHAMENTO_CAMBIO", "NUMERO_TITULO_BANCO"})
        f(c).Clear();
    t.Post();
    t.ApplyUpdates();
    t.CommitUpdates();

    // The stored text, numbers without their trailing zeros.
    const auto armazenado = [&](const char *coluna) {
        // The marker tells a stored null from an empty text, which a plain read would show alike.
        QString v = valor(QStringLiteral("SELECT COALESCE(%1::text, '<nulo>') FROM KAVRO_FIN.TITULO_PAGAR"
                                         " WHERE SEQUENCIAL_TITULO_PAGAR = 880001")
                              .arg(QString::fromLatin1(coluna)));
        // Only texts with a point that start with a digit are shortened: "0.00" becomes "0." and
        // then "0". The bank number "." is left whole because it does not start with a digit, and
        // a date or a whole number such as "100" has no point.
        if (v.contains(QLatin1Char('.')) && v.at(0).isDigit()) {
            while (v.endsWith(QLatin1Char('0')))
                v.chop(1);
            if (v.endsWith(QLatin1Char('.')))
                v.chop(1);
        }
        return v;
    };
    // Each column has two expected texts because the insert and the update statement treat nulls
    // differently. The same table is checked after each of them.
    struct Caso {
        const char *coluna, *naInclusao, *naAlteracao;
    };
    const Caso casos[] = {
        {"MULTA", "0", "0"},
        {"MORA_DIARIA", "0", "0"},
        {"ABATIMENTO", "0", "0"},
        {"DESPESAS", "0", "0"},
        {"DESCONTO_DIARIO", "0", "0"},
        {"JUROS_MULTA", "0", "0"},
        {"JUROS_MORA", "0", "0"},
        {"VALOR_JUROS", "0", "0"},
        {"NUMERO_TITULO_BANCO", ".", "."},
        {"VALOR_DOCUMENTO", "0", "<nulo>"},          // 0 on a new title, unchanged on a change
        {"VALOR_FECHAMENTO_CAMBIO", "<nulo>", "0"},  // the other way round
        {"DATA_VENCIMENTO", "2026-12-20", "2026-12-21"},
        {"CODIGO_USUARIO", "77", "77"},              // insert only
    };
    for (const Caso &c : casos)
        EXPECT_EQ(armazenado(c.coluna).toStdString(), c.naInclusao) << c.coluna << " na inclusão";

    t.Edit();
    // The same columns are cleared again, because what is tested now is how the update statement
    // treats a null, independently of the insert.
    for (const char *c : {"MULTA", "MORA_DIARIA", "ABATIMENTO", "DESPESAS", "DESCONTO_DIARIO", "JUROS_MULTA",
                          "JUROS_MORA", "VALOR_JUROS", "VALOR_DOCUMENTO", "VALOR_FECHAMENTO_CAMBIO", "NUMERO_TITULO_BANCO"})
        f(c).Clear();
    // One minute before midnight shows that the time is cut off and not rounded: the 21st must be
    // stored, not the 22nd.
    f("DATA_VENCIMENTO").SetAsDateTime(DateTime::fromDateTime(2026, 12, 21, 23, 59, 0));
    // The dataset accepts 99 but the table must keep 77, since the update statement does not write
    // this column.
    f("CODIGO_USUARIO").SetAsInteger(99);
    t.Post();
    t.ApplyUpdates();
    t.CommitUpdates();
    for (const Caso &c : casos)
        EXPECT_EQ(armazenado(c.coluna).toStdString(), c.naAlteracao) << c.coluna << " na alteração";

    // No update names an insert-only column.
    const QString altera = TituloPagarSQL::Comandos().Altera;
    // Only the part before WHERE is searched. The key is named in the condition, so searching the
    // whole statement would report it as if it were assigned.
    const QString atribuicoes = altera.left(altera.indexOf(QStringLiteral(" WHERE ")));
    for (const char *c : {"CODIGO_USUARIO", "SEQUENCIAL_NOTA_ENTRADA", "ID_ADIANTAMENTO_FORNECEDOR",
                          "SEQUENCIAL_ROMANEIO", "SEQUENCIAL_TITULO_PAGAR"})
        EXPECT_FALSE(atribuicoes.contains(QLatin1String(c) + QStringLiteral(" ="))) << c;
    // The OLD_ parameter carries the key as it was read, so the update finds its row by the stored
    // value and not by an edited one.
    EXPECT_TRUE(altera.contains(QStringLiteral("WHERE SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR")));
}

// A note longer than 255 characters comes back whole and a change of another
// column does not shorten it.
TEST_F(TituloPagarTest, ObservacaoLongaNaoEEncurtadaPorUmaAlteracao)
{
    // 303 characters, well past 255, with a different ending, so a cut at any length would lose
    // the "fim" and show in the comparison.
    const QString nota = QString(300, QLatin1Char('x')) + QStringLiteral("fim");
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET observacao = repeat('x', 300) || 'fim'"
                           " WHERE sequencial_titulo_pagar = 5905");
    abre(5905);
    ASSERT_EQ(q().RecordCount(), 1);
    EXPECT_EQ(campo("OBSERVACAO").AsString(), nota);
    q().Edit();
    // Another column is changed on purpose: a note shortened while being read would be written
    // back short by this update although nobody touched it.
    campo("NUMERO_TITULO").SetAsString(QStringLiteral("PREV-01/27-A"));
    q().Post();
    q().ApplyUpdates();
    q().CommitUpdates();
    // The length is asked from the database, because the dataset's own copy could still be whole
    // after a short write.
    EXPECT_EQ(valor(QStringLiteral("SELECT length(observacao) FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar = 5905")),
              QStringLiteral("303"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// --- Defaults ------------------------------------------------------------------------------

TEST_F(TituloPagarTest, EspeciePreferidaDuplicataDepoisTituloDepoisQualquerOutra)
{
    // Each user has a different set of allowed species, so the four rows walk down the order of
    // preference. ANA also has TIT and DM, and DUP must still win.
    struct Caso {
        const char *usuario, *codigo;
    };
    const Caso casos[] = {
        {"ANA", "DUP"},   // DUP, TIT and DM allowed
        {"BRUNO", "TIT"}, // TIT and NP
        {"CARLA", "NP"},  // another species only
        {"DIEGO", ""},    // none
    };
    for (const Caso &c : casos) {
        const EspecieTitulo e = EspeciePreferida(QString::fromLatin1(c.usuario));
        EXPECT_EQ(e.Codigo.toStdString(), c.codigo) << c.usuario;
        // An empty expected code means that no species is allowed, and the key must then be null
        // as well instead of 0.
        EXPECT_EQ(e.Sequencial.isNull(), *c.codigo == 0) << c.usuario;
    }
}

TEST_F(TituloPagarTest, NovoTituloTomaEmpresaDaListaELocalDosParametrosDaEmpresaDaSessao)
{
    // Three different companies keep the sources apart: the session is in 1, the list is set to 2
    // and the parameters of 1 name 3. A default taken from the wrong place would give the wrong
    // number.
    testsupport::execAdmin("UPDATE kavro_fin.parametros SET codigo_empresa_local_tit_pagar = 3 WHERE codigo_empresa = 1");
    lista->SelecionaEmpresa(2);
    novo();
    // The key is already there before any post, so a window or a caller can use it while the title
    // is still being entered.
    EXPECT_GT(campo("SEQUENCIAL_TITULO_PAGAR").AsInteger(), 900000);
    EXPECT_EQ(campo("CODIGO_EMPRESA").AsInteger(), 2);
    EXPECT_EQ(campo("RAZAO_SOCIAL_EMPRESA").AsString(), QStringLiteral("Trino Transportes e Logística S.A."));
    EXPECT_EQ(campo("CODIGO_EMPRESA_LOCAL").AsInteger(), 3) << "the session's company parameters, not the title's";
    EXPECT_EQ(campo("RAZAO_SOCIAL_LOCAL").AsString(), QStringLiteral("Trino Armazéns Gerais Ltda"));
    EXPECT_EQ(campo("ORIGEM").AsString(), QStringLiteral("D"));
    EXPECT_EQ(campo("USUARIO_CRIACAO").AsString(), QStringLiteral("ANA"));
    EXPECT_EQ(campo("MODALIDADE_PAGAMENTO").AsString(), QStringLiteral("00"));
    EXPECT_EQ(campo("CODIGO_ESPECIE").AsString(), QStringLiteral("DUP"));
    EXPECT_EQ(campo("CODIGO_INDICE").AsInteger(), 1);
    EXPECT_EQ(campo("TIPO_DESCONTO").AsString(), QStringLiteral("P"));
    EXPECT_EQ(campo("DATA_EMISSAO").AsDateTime(), DateTime::today());
    q().Cancel();

    // "<Todas>" and a session company without parameters: the session's company for both.
    lista->SelecionaEmpresa(0);
    testsupport::execAdmin("UPDATE kavro_fin.parametros SET codigo_empresa_local_tit_pagar = NULL WHERE codigo_empresa = 1");
    // A plain insert is enough here, since only the defaults are read and the row is cancelled
    // without being posted.
    q().Insert();
    EXPECT_EQ(campo("CODIGO_EMPRESA").AsInteger(), 1);
    EXPECT_EQ(campo("CODIGO_EMPRESA_LOCAL").AsInteger(), 1);
    q().Cancel();
}

// --- Checks before a post ------------------------------------------------------------------

struct CasoChecagem {
    // The leading number groups the cases of one check. The name also becomes part of the test's
    // name, so it has to stay unique after the replacement of characters made further down.
    const char *nome;
    double chave;                              // 0: a new title; else the stored title changed
    // Runs after the row is in insert or edit state, so what it writes replaces the defaults and
    // the values set by novo().
    std::function<void(DataSet &)> digita;     // what the user typed
    const char *mensagem;                      // nullptr: posted
    MsgDlgType tipo = MsgDlgType::Error;
    const char *preparo = nullptr;             // statement run first (as administrator)
    const char *desfaz = nullptr;              // and its undoing
};

void poe(DataSet &d, const char *c, const QString &v) { d.FieldByName(QString::fromLatin1(c)).SetAsString(v); }
// Lets the table pass plain literals and decodes them as UTF-8, so accents arrive intact.
void poe(DataSet &d, const char *c, const char *v) { poe(d, c, QString::fromUtf8(v)); }
// Gives a day relative to the current one as the text a user would type, so the limits of the date
// checks move with the day on which the tests run.
QString dia(int deslocamento) { return DateToStr(DateTime::today() + deslocamento); }

// Most refusals have a neighbour that passes, which shows where the limit lies: an issue date six
// days back is refused and five days back is accepted, with the window set to 5. The dates are
// computed inside the functions, when a case runs, and not when the table is built. Values are
// written with a decimal comma, as in "0,01".
const CasoChecagem casosChecagem[] = {
    {"2 sem favorecido", 0, [](DataSet &d) { d.FieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).Clear(); },
     "Fornecedor inexistente ou inativo!"},
    {"5 matrícula de outra empresa", 0, [](DataSet &d) { poe(d, "ORIGEM", "C"); poe(d, "DOCUMENTO", "9999"); },
     "A matrícula informada não pertence a mesma empresa do título!"},
    {"5 matrícula da empresa", 0, [](DataSet &d) { poe(d, "ORIGEM", "C"); poe(d, "DOCUMENTO", "4411"); }, nullptr},
    {"6 vencimento além do horizonte com custos", 5902, [](DataSet &d) { poe(d, "NUMERO_TITULO", "CT-1/12"); },
     "Data vencimento maior que 30 dias!", MsgDlgType::Information,
     "UPDATE kavro_fin.parametros SET dias_vencimento_futuro_pagar = 30 WHERE codigo_empresa = 1",
     "UPDATE kavro_fin.parametros SET dias_vencimento_futuro_pagar = 0 WHERE codigo_empresa = 1"},
    {"6 sem custos o horizonte não vale", 0, [](DataSet &d) { poe(d, "DATA_VENCIMENTO", dia(90)); }, nullptr,
     MsgDlgType::Error, "UPDATE kavro_fin.parametros SET dias_vencimento_futuro_pagar = 30 WHERE codigo_empresa = 1",
     "UPDATE kavro_fin.parametros SET dias_vencimento_futuro_pagar = 0 WHERE codigo_empresa = 1"},
    {"7 fornecedor inativo", 0, [](DataSet &d) { poe(d, "CODIGO_FORNECEDOR", "20"); },
     "ATENÇÃO: Este fornecedor está inativo !"},
    {"7 entidade inativa", 0, [](DataSet &d) { poe(d, "CODIGO_FORNECEDOR", "17"); },
     "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
    {"8 contrato não informado", 0, [](DataSet &d) { poe(d, "ORIGEM", "T"); }, "É necessário informar o contrato !",
     MsgDlgType::Warning},
    {"8 contrato de outro fornecedor", 0,
     [](DataSet &d) { poe(d, "ORIGEM", "T"); poe(d, "ID_CONTRATO", "1"); poe(d, "CODIGO_FORNECEDOR", "11"); },
     "Este contrato não pertence a este fornecedor !", MsgDlgType::Warning},
    {"8 contrato de tipo sem fornecedor", 0, [](DataSet &d) { poe(d, "ORIGEM", "T"); poe(d, "ID_CONTRATO", "2"); },
     "Este contrato não pertence a este fornecedor !", MsgDlgType::Warning},
    {"8 contrato do fornecedor", 0, [](DataSet &d) { poe(d, "ORIGEM", "T"); poe(d, "ID_CONTRATO", "1"); }, nullptr},
    {"10 empresa não permitida", 0, [](DataSet &d) { poe(d, "CODIGO_EMPRESA", "4"); },
     "Empresa não permitida para este usuário! ", MsgDlgType::Error,
     "DELETE FROM kavro.usuario_empresa WHERE usuario = 'ANA' AND codigo_empresa NOT IN (1, 2)",
     "INSERT INTO kavro.usuario_empresa SELECT 'ANA', codigo_empresa FROM kavro_fis.empresa ON CONFLICT DO NOTHING"},
    {"10 local não permitido", 0, [](DataSet &d) { poe(d, "CODIGO_EMPRESA_LOCAL", "4"); },
     "Local de Cobrança não permitido para este usuário! ", MsgDlgType::Error,
     "DELETE FROM kavro.usuario_empresa WHERE usuario = 'ANA' AND codigo_empresa NOT IN (1, 2)",
     "INSERT INTO kavro.usuario_empresa SELECT 'ANA', codigo_empresa FROM kavro_fis.empresa ON CONFLICT DO NOTHING"},
    {"11 desconto sem data", 0, [](DataSet &d) { poe(d, "DESCONTO", "0,01"); },
     "Foi informado Desconto para este Título mas não foi informado a Data Limite do Desconto. Por favor, verifique!"},
    {"11 desconto zero sem data", 0, [](DataSet &d) { poe(d, "DESCONTO", "0"); }, nullptr},
    {"12 espécie não permitida", 0, [](DataSet &d) { poe(d, "CODIGO_ESPECIE", "NP"); },
     "Espécie de título não permitida para o usuário! Por favor, verifique!"},
    {"14 emissão seis dias atrás", 0, [](DataSet &d) { poe(d, "DATA_EMISSAO", dia(-6)); },
     "Data de Emissão não permitida!\r Informe uma data entre %1 e %2", MsgDlgType::Warning},
    {"14 emissão amanhã", 0, [](DataSet &d) { poe(d, "DATA_EMISSAO", dia(1)); },
     "Data de Emissão não permitida!\r Informe uma data entre %1 e %2", MsgDlgType::Warning},
    {"14 emissão cinco dias atrás", 0, [](DataSet &d) { poe(d, "DATA_EMISSAO", dia(-5)); }, nullptr},
    {"14 emissão hoje", 0, [](DataSet &d) { poe(d, "DATA_EMISSAO", dia(0)); }, nullptr},
    {"14 outra origem não limita", 0,
     [](DataSet &d) { poe(d, "ORIGEM", "P"); poe(d, "DATA_EMISSAO", dia(-30)); }, nullptr},
    {"14 janela zero não limita", 0, [](DataSet &d) { poe(d, "DATA_EMISSAO", dia(-30)); }, nullptr, MsgDlgType::Error,
     "UPDATE kavro_fis.parametro_contabil SET valor_n = 0 WHERE nome = 'p$dias_emissao_titulo_avulso'",
     "UPDATE kavro_fis.parametro_contabil SET valor_n = 5 WHERE nome = 'p$dias_emissao_titulo_avulso'"},
    {"14 título alterado não limita", 5911, [](DataSet &d) { poe(d, "DATA_EMISSAO", dia(-60)); }, nullptr},
    {"16 favorecido de título aprovado", 5904, [](DataSet &d) { poe(d, "CODIGO_FAVORECIDO", "11"); },
     "Atenção! O Favorecido não pode ser alterado com o Título Aprovado, caso necessário desfaça o processo de "
     "aprovação!"},
    {"16 favorecido de título vistado", 5901, [](DataSet &d) { poe(d, "CODIGO_FAVORECIDO", "11"); }, nullptr},
};

// Without this GoogleTest would print a failing parameter as raw bytes. It finds the function by
// its name and argument type.
void PrintTo(const CasoChecagem &c, std::ostream *os) { *os << c.nome; }

// Joins the fixture with the parameter, so each row of the table gets its own SetUp and TearDown.
class Checagens : public TituloPagarTest, public ::testing::WithParamInterface<CasoChecagem>
{
};

TEST_P(Checagens, RecusaComAMensagemEOTipoDeCaixa)
{
    const CasoChecagem &c = GetParam();
    // The setting must be in place before the title is opened or inserted, so that everything from
    // the opening to the post runs under it.
    if (c.preparo)
        testsupport::execAdmin(c.preparo);
    // Stays empty when no message is shown. If there are several, the last one is kept.
    std::optional<ModalRequest> caixa;
    {
        // The hook answers the boxes only inside this block. It is gone before the setting is
        // undone and the results are compared.
        ScopedModalHook hook([&](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Message)
                caixa = r;
            return ModalResult::OK;
        });
        if (c.chave == 0) {
            novo();
        } else {
            abre(c.chave);
            // Editing an empty dataset would not test the check, so a stored title that is not
            // found ends the case here.
            ASSERT_EQ(q().RecordCount(), 1);
            q().Edit();
        }
        c.digita(q());
        bool abortado = false;
        try {
            q().Post();
        } catch (const Abort &) {
            // A refused post shows its box and then raises Abort, the silent exception. Another
            // kind of exception is not caught here and fails the test.
            abortado = true;
        }
        EXPECT_EQ(abortado, c.mensagem != nullptr);
    }
    // Undone before the results are compared, since a missing box ends the test at the ASSERT
    // further down and would leave the setting changed for the next cases.
    if (c.desfaz)
        testsupport::execAdmin(c.desfaz);
    if (!c.mensagem) {
        // The text is read only when the check fails, and then the box exists. GoogleTest does not
        // evaluate the streamed part of a passing check.
        EXPECT_FALSE(caixa) << caixa->text.toStdString();
        return;
    }
    ASSERT_TRUE(caixa);
    QString esperado = QString::fromUtf8(c.mensagem);
    if (esperado.contains(QLatin1String("%1"))) {
        // The message names both ends of the allowed window, five days back and the current day,
        // so the placeholders are filled with the same texts that the accepted cases type.
        esperado = esperado.arg(dia(-5), dia(0));
        EXPECT_EQ(caixa->caption, QStringLiteral("Atenção"));
    }
    EXPECT_EQ(caixa->text, esperado);
    EXPECT_EQ(caixa->type, c.tipo);
    // A refusal must not drop the row or leave its state, otherwise the user would lose what was
    // typed.
    EXPECT_TRUE(q().State() == DataSetState::Insert || q().State() == DataSetState::Edit)
        << "the row keeps its values for correction";
}

INSTANTIATE_TEST_SUITE_P(Casos, Checagens, ::testing::ValuesIn(casosChecagem),
                         [](const auto &i) {
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name. An accented letter is two bytes in UTF-8 and gives two
                             // underscores, so "14 emissão hoje" becomes "14_emiss__o_hoje". The
                             // cast is needed because isalnum is undefined for negative values.
                             std::string n = i.param.nome;
                             for (char &ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// The derived columns the checks write: the species key from its code, the
// abatement from the occurrences, the discount kind and the favoured account.
TEST_F(TituloPagarTest, ChecagensCalculamAbatimentoEspecieTipoDeDescontoEContaDoFavorecido)
{
    novo();
    // The 50 is typed only to be overwritten: the post computes the abatement from the
    // occurrences, and a new title has none, so 0 is expected.
    poe(q(), "ABATIMENTO", "50");
    poe(q(), "CODIGO_ESPECIE", "TIT");
    // The field shows a sign and the post stores its letter: "$" becomes V, as "%" stands for P in
    // the other tests.
    poe(q(), "DESC_TIPO_DESCONTO", "$");
    poe(q(), "CODIGO_FAVORECIDO", "11");
    q().Post();
    EXPECT_EQ(campo("ABATIMENTO").AsString(), QStringLiteral("0")) << "no abatement occurrence";
    EXPECT_EQ(campo("SEQUENCIAL_ESPECIE_TITULO").AsInteger(), 7);
    EXPECT_EQ(campo("TIPO_DESCONTO").AsString(), QStringLiteral("V"));
    EXPECT_EQ(campo("ID_CONTA_CORRENTE_ENTIDADE").AsInteger(), 1) << "Aurora's account for Boa Viagem";
    // The post went only to the cache, so this drops the row and nothing of it reaches the
    // database.
    q().CancelUpdates();

    // Two occurrences of type 3 add up to 10,50 + 4,5 = 15. The 99 belongs to type 4 and must not
    // be counted. The amounts are texts with a decimal comma, as the complement column holds them.
    testsupport::execAdmin("INSERT INTO kavro_fin.historico_ocorrencia VALUES"
                           " (91, 5911, 3, '10,50'), (92, 5911, 3, '4,5'), (93, 5911, 4, '99')");
    abre(5911);
    q().Edit();
    poe(q(), "CODIGO_FAVORECIDO", "12"); // a favoured supplier without entity: no account
    q().Post();
    EXPECT_EQ(campo("ABATIMENTO").AsCurrency(), StrToCurr(QStringLiteral("15"))) << "the abatement occurrences only";
    EXPECT_TRUE(campo("ID_CONTA_CORRENTE_ENTIDADE").IsNull());
    q().CancelUpdates();
    testsupport::execAdmin("DELETE FROM kavro_fin.historico_ocorrencia WHERE id_historico_ocorrencia IN (91, 92, 93)");

    // A species code of no species is a conversion error; the row stays.
    novo();
    poe(q(), "CODIGO_ESPECIE", "XYZ");
    // This failure is not a refusal by message: the conversion error itself leaves the post, where
    // the checks in the table above raise Abort.
    EXPECT_THROW(q().Post(), EConvertError);
    EXPECT_EQ(q().State(), DataSetState::Insert);
    // The failed post leaves the row in insert state, so it is cancelled explicitly.
    q().Cancel();
}

// Entering editing reads the stored approval state and due date again and
// sets the origin options; a post names the favoured party and, with the data
// replicated, locks the company.
TEST_F(TituloPagarTest, EdicaoReleOTituloArmazenadoEAjustaAsOrigens)
{
    abre(5907); // a conversion
    // Changed behind the open dataset, which still shows "Pendente" on the next line. Only a fresh
    // read on entering the edit can bring in the new state and due date.
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET situacao_aprovacao = 'V', data_vencimento = '2027-02-10'"
                           " WHERE sequencial_titulo_pagar = 5907");
    EXPECT_EQ(campo("SITUACAO").AsString(), QStringLiteral("Pendente"));
    q().Edit();
    EXPECT_EQ(campo("SITUACAO_APROVACAO").AsString(), QStringLiteral("V"));
    // The displayed text has to follow the letter that was just read again, otherwise the window
    // would show "Pendente" for an endorsed title.
    EXPECT_EQ(campo("SITUACAO").AsString(), QStringLiteral("Vistado"));
    EXPECT_EQ(campo("DATA_VENCIMENTO").AsDateTime(), DateTime::fromDate(2027, 2, 10));
    DBRadioGroup *origem = F_Titulo_Pagar_Detalhe->RG_Origem;
    EXPECT_FALSE(origem->isEnabled()) << "a conversion keeps its origin";
    q().Cancel();

    abre(5905); // a forecast
    q().Edit();
    // Entering editing never unlocks the choice (the detail window's showing
    // and closing decide it): only the options are set.
    EXPECT_FALSE(origem->isEnabled());
    // In Qt the children of a disabled widget count as disabled too, so the group is enabled by
    // hand before its options are looked at one by one.
    origem->setEnabled(true);
    const QStringList valores = origem->Values;
    for (int i = 0; i < valores.size(); ++i) {
        // Only O, L and A are closed on this title. The options are matched by value and not by
        // position, so the check holds if their order changes.
        const bool fechada = valores[i] == QLatin1String("O") || valores[i] == QLatin1String("L") ||
                             valores[i] == QLatin1String("A");
        EXPECT_EQ(origem->ItemEnabled(i), !fechada) << valores[i].toStdString();
    }

    // The setting is on only around the post, because the post is the step that locks the company.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_replicacao_dados = 1");
    q().Post();
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_replicacao_dados = 0");
    // Nobody typed a favoured party here, so the name can only have been filled in from the
    // supplier by the post.
    EXPECT_EQ(campo("FAVORECIDO").AsString(), QStringLiteral("Distribuidora Aurora Ltda"));
    // The lock has two parts, the field and the button that searches for a company. Leaving either
    // one open would still let the company be changed.
    EXPECT_TRUE(F_Titulo_Pagar_Detalhe->DBEdit20->ReadOnly());
    EXPECT_FALSE(F_Titulo_Pagar_Detalhe->b_Empresa->Enabled());
    q().CancelUpdates();
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// --- The list query -----------------------------------------------------------------------------

TEST(TituloPagarConsulta, BlocosDasMarcasDeSituacaoDoUsuarioDaEmpresaEDaChave)
{
    struct Caso {
        const char *nome;
        FiltroTituloPagar filtro;
        QStringList blocos;
    };
    // Builds a filter from the three flags alone. An empty text means that the flag was not given,
    // which the table expects to act like all three being "N".
    const auto marcas = [](const char *a, const char *l, const char *v) {
        FiltroTituloPagar f;
        f.Aberto = QString::fromLatin1(a);
        f.Liquidado = QString::fromLatin1(l);
        f.Vencido = QString::fromLatin1(v);
        return f;
    };
    const QString u2 = QStringLiteral("CRITERIO-U2");
    FiltroTituloPagar chave = marcas("S", "N", "N");
    // The flags still say "S", "N", "N" as in the first case, so the difference in the result
    // comes from the key alone: CRITERIO-A and CRITERIO-B go and CRITERIO-01 comes.
    chave.Chave = 5901;
    FiltroTituloPagar proprio = marcas("", "", "");
    proprio.SomenteTitulosProprios = true;
    proprio.Empresa = 2;
    proprio.RetornoPagfor = 1;
    FiltroTituloPagar pesquisa = marcas("S", "N", "S");
    // Searching by the key's search item is not the same as opening by key: here CRITERIO-01 is
    // added and the block of the flags stays.
    pesquisa.ItemPesquisa = 1;
    // The blocks are compared in order, so the position in the statement counts as well as the
    // choice. Overdue alone needs A and C together, while open with overdue needs only A, and
    // settled with overdue only C. CRITERIO-U2 is expected in each row.
    const Caso casos[] = {
        {"abertos", marcas("S", "N", "N"), {u2, "CRITERIO-A", "CRITERIO-B"}},
        {"abertos e liquidados", marcas("S", "S", "N"), {u2, "CRITERIO-F"}},
        {"abertos e vencidos", marcas("S", "N", "S"), {u2, "CRITERIO-A"}},
        {"liquidados", marcas("N", "S", "N"), {u2, "CRITERIO-D"}},
        {"liquidados e vencidos", marcas("N", "S", "S"), {u2, "CRITERIO-C"}},
        {"vencidos", marcas("N", "N", "S"), {u2, "CRITERIO-A", "CRITERIO-C"}},
        {"todos", marcas("S", "S", "S"), {u2}},
        {"nenhum", marcas("N", "N", "N"), {u2}},
        {"não informados", marcas("", "", ""), {u2}},
        {"a chave passa por cima das marcas", chave, {u2, "CRITERIO-01"}},
        {"usuário, empresa e retorno", proprio, {"CRITERIO-U", u2, "CRITERIO-E", "CRITERIO-R"}},
        {"pesquisa pela chave mantém as marcas", pesquisa, {u2, "CRITERIO-A", "CRITERIO-01"}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(BlocosAtivos(c.filtro), c.blocos) << c.nome;
    // A block added to or taken from the statement changes this number, a reminder to extend the
    // cases above with it.
    EXPECT_EQ(BlocosTituloPagar().size(), 23);
}

TEST(TituloPagarConsulta, TextoEOperadorDaPesquisa)
{
    // The spaces at the ends go before the wildcards are added, so " abc " becomes "%ABC%" and not
    // "% ABC %". "Iniciado" puts the wildcard only at the end, "Finalizado" only at the start, and
    // "<>" adds none.
    EXPECT_EQ(PreparaTextoPesquisa(QStringLiteral(" abc "), CaixaPesquisa::Maiusculas, QStringLiteral("Contendo")),
              QStringLiteral("%ABC%"));
    EXPECT_EQ(PreparaTextoPesquisa(QStringLiteral("AbC"), CaixaPesquisa::Minusculas, QStringLiteral("Iniciado")),
              QStringLiteral("abc%"));
    EXPECT_EQ(PreparaTextoPesquisa(QStringLiteral("AbC "), CaixaPesquisa::Identico, QStringLiteral("Finalizado")),
              QStringLiteral("%AbC"));
    EXPECT_EQ(PreparaTextoPesquisa(QStringLiteral("AbC"), CaixaPesquisa::Identico, QStringLiteral("<>")),
              QStringLiteral("AbC"));
    // Two blocks with an operator each: the replacement must stay between the markers of
    // CRITERIO-09 and leave the ">=" of CRITERIO-B as it was.
    const QString sql = QStringLiteral("SELECT 1\n/*CRITERIO-09(I)*/ AND T.VALOR = :VALOR /*CRITERIO-09(F)*/\n"
                                       "/*CRITERIO-B(I)*/ AND T.DATA_VENCIMENTO >= :HOJE /*CRITERIO-B(F)*/");
    EXPECT_EQ(AplicaOperadorPesquisa(sql, QStringLiteral("CRITERIO-09"), QStringLiteral(">=")),
              QStringLiteral("SELECT 1\n/*CRITERIO-09(I)*/ AND T.VALOR >= :VALOR /*CRITERIO-09(F)*/\n"
                             "/*CRITERIO-B(I)*/ AND T.DATA_VENCIMENTO >= :HOJE /*CRITERIO-B(F)*/"));
    EXPECT_TRUE(AplicaOperadorPesquisa(sql, QStringLiteral("CRITERIO-09"), QStringLiteral("Contendo"))
                    .contains(QStringLiteral("T.VALOR LIKE :VALOR")));
    // The operator becomes part of the statement's text and cannot be a parameter, so a text
    // outside the known operators is refused with an exception instead of being inserted.
    EXPECT_THROW(AplicaOperadorPesquisa(sql, QStringLiteral("CRITERIO-09"), QStringLiteral("= 1 OR 1 =")), Exception);
}

TEST_F(TituloPagarTest, ListaPorSituacaoChaveEUsuario)
{
    // Reopens the list with new parameters and gives back the keys found. A key of 0 means no key,
    // and company 0 means all of them.
    const auto abreCom = [&](const char *a, const char *l, const char *v, double chave) {
        q().Close();
        q().ParamByName(QStringLiteral("CHAVE")).SetAsFloat(chave);
        q().ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(0);
        q().ParamByName(QStringLiteral("ABERTO")).SetAsString(QString::fromLatin1(a));
        q().ParamByName(QStringLiteral("LIQUIDADO")).SetAsString(QString::fromLatin1(l));
        q().ParamByName(QStringLiteral("VENCIDO")).SetAsString(QString::fromLatin1(v));
        q().Open();
        return chaves();
    };
    // Open and settled without overdue: the settled one stays, the overdue open one goes.
    QList<int> r = abreCom("S", "S", "N", 0);
    // Three titles serve as probes: 5909 is settled, 5901 is open and not yet due, and 5911 is
    // open and overdue. Membership is checked instead of the whole list, so other stored titles do
    // not disturb the result.
    EXPECT_TRUE(r.contains(5909));
    EXPECT_TRUE(r.contains(5901));
    EXPECT_FALSE(r.contains(5911));
    // Overdue only: the open overdue titles.
    r = abreCom("N", "N", "S", 0);
    EXPECT_TRUE(r.contains(5911));
    EXPECT_FALSE(r.contains(5901));
    EXPECT_FALSE(r.contains(5909));
    // The key overrides the flags.
    EXPECT_EQ(abreCom("S", "N", "N", 5909), QList<int>{5909});
    // ANA has no employee row: only her own titles, BRUNO's 5910 is not found.
    r = abreCom("S", "S", "S", 0);
    EXPECT_TRUE(r.contains(5905));
    EXPECT_FALSE(r.contains(5910));
    // Giving the key does not get around the rule on a user's own titles, although it does
    // override the flags.
    EXPECT_TRUE(abreCom("S", "S", "S", 5910).isEmpty());
    // With a row that allows every title she sees it.
    testsupport::execAdmin("INSERT INTO kavro_rh.funcionario (codigo_funcionario, username, visualizar_titulo_pagar)"
                           " VALUES (9301, 'ANA', 1)");
    EXPECT_EQ(abreCom("S", "S", "S", 5910), QList<int>{5910});
    testsupport::execAdmin("DELETE FROM kavro_rh.funcionario WHERE codigo_funcionario = 9301");
    // A dollar title: the quote of the latest day on or before today.
    EXPECT_EQ(campo("COTACAO_HOJE").AsString(), QStringLiteral("5,3987"));
    // The title is worth 1000 dollars, so its value today is 1000 × 5,3987 = 5398,70, and the
    // updated dollar value goes back to 1000.
    EXPECT_EQ(campo("VALOR_TITULO").AsCurrency(), StrToCurr(QStringLiteral("5398,7")));
    EXPECT_EQ(campo("VALOR_ATUALIZADO_DOLAR").AsCurrency(), StrToCurr(QStringLiteral("1000")));
    EXPECT_EQ(campo("DESCRICAO_INDICE").AsString(), QStringLiteral("Dólar americano"));

    // The display columns of one title.
    abreCom("S", "S", "S", 5904);
    EXPECT_EQ(campo("SITUACAO").AsString(), QStringLiteral("Aprovado"));
    EXPECT_EQ(campo("EXISTE_APROVACAO").AsInteger(), 1);
    EXPECT_EQ(campo("EXISTE_VISTO").AsInteger(), 1);
    EXPECT_EQ(campo("USUARIO_APROVACAO").AsString(), QStringLiteral("CARLA"));
    EXPECT_EQ(campo("DESC_TIPO_DESCONTO").AsString(), QStringLiteral("%"));
    EXPECT_EQ(campo("RAZAO_SOCIAL_FORNECEDOR").AsString(), QStringLiteral("João da Silva Açougue"));
    abreCom("S", "S", "S", 5909);
    EXPECT_EQ(campo("DOCUMENTO_PAGAMENTO").AsString(), QStringLiteral("(DB) 000184"));
    // A settled title has nothing left to pay, and zero is expected here, not null.
    EXPECT_EQ(campo("VALOR_ABERTO").AsCurrency(), Currency());
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(TituloPagarTest, PesquisaContendoEmMaiusculasEDepoisIgual)
{
    // The number is stored in capitals and the search is typed in small letters, so the title is
    // found only if the text is converted before the query runs.
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET numero_titulo = 'NF-ABC-9' WHERE sequencial_titulo_pagar = 5907");
    lista->SelecionaEmpresa(0);
    lista->CheckBox1->SetChecked(true);
    lista->ComboBox1->SetItemIndex(0);
    lista->ComboBox2->SetItemIndex(0); // "Contendo"
    lista->RadioMaiuscula->setChecked(true);
    lista->Word_Search->SetText(QStringLiteral("abc"));
    lista->B_Pesquisa->Click();
    ASSERT_TRUE(q().Active());
    // The parameter carries the wildcards while the statement carries the operator. Both are
    // checked, because LIKE without wildcards, or "=" with them, would also run but find the wrong
    // titles.
    EXPECT_EQ(q().ParamByName(QStringLiteral("NUMERO_TITULO")).AsString(), QStringLiteral("%ABC%"));
    EXPECT_TRUE(q().SQL.Text().contains(QStringLiteral("T.NUMERO_TITULO LIKE CAST(:NUMERO_TITULO AS varchar)")));
    EXPECT_EQ(chaves(), QList<int>{5907});

    // With "=" the same block must lose the LIKE of the previous search, so the operator has to be
    // applied again for each search and not once.
    lista->ComboBox2->SetItemIndex(3); // "="
    lista->Word_Search->SetText(QStringLiteral("RC-501"));
    lista->B_Pesquisa->Click();
    EXPECT_TRUE(q().SQL.Text().contains(QStringLiteral("T.NUMERO_TITULO = CAST(:NUMERO_TITULO AS varchar)")));
    EXPECT_EQ(chaves(), QList<int>{5904});

    // A value that is no number fails the search with the conversion error
    // through the error window.
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    lista->ComboBox1->SetItemIndex(9);
    lista->Word_Search->SetText(QStringLiteral("doze"));
    lista->B_Pesquisa->Click();
    EXPECT_EQ(erros.size(), 1);
    // The search closes the list before it fails, so the rows of the previous search do not stay
    // on screen as if they were the answer.
    EXPECT_FALSE(q().Active());
}

// Shown as a list (the host opens it without a title): the company list is
// open on "<Todas>", "Pesquisa" searches and "Filtro" filters what the search
// listed, any condition; the filter offers the fields by the captions the
// list and the detail window show, never a bare column name.
TEST_F(TituloPagarTest, ListaMostradaPesquisaEFiltraPelasLegendas)
{
    // The pointer is emptied before the form is freed, so that nothing can reach the old list
    // through it while it is being destroyed.
    std::exchange(lista, nullptr)->Free();
    lista = Form::CreateForm<TF_Titulo_Pagar>(nullptr);
    EXPECT_TRUE(lista->Q_Empresa->Active());
    lista->Show();
    // Lets the events posted by showing the window run, so that what the list does on being shown
    // has happened before it is checked.
    QCoreApplication::processEvents();
    ASSERT_GT(lista->Combo_Empresa->count(), 1);
    EXPECT_EQ(lista->Combo_Empresa->currentText(), QStringLiteral("<Todas>"));
    ASSERT_TRUE(q().Active());
    EXPECT_FALSE(q().IsEmpty());

    lista->ComboBox1->SetItemIndex(0);
    lista->ComboBox2->SetItemIndex(0); // "Contendo"
    lista->Word_Search->SetText(QStringLiteral("NF"));
    lista->B_Pesquisa->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    ASSERT_TRUE(q().Active());
    // The number of rows found by the search is the measure for the filter: both conditions below
    // are true for each of these rows, so the count must not change.
    const int pesquisados = q().RecordCount();
    EXPECT_GT(pesquisados, 0);

    // "1 = 1" names no column, while "VALOR > 0" needs one to be resolved within the list's query.
    // The second pass also shows that a filter can be applied over an earlier one.
    for (const char *condicao : {"1 = 1", "VALOR > 0"}) {
        SCOPED_TRACE(condicao);
        QStringList oferecidos;
        ScopedModalHook hook([&](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Message) {
                mensagens << r.text;
                return ModalResult::OK;
            }
            // Only the filter window is operated. Another window is cancelled, so an unexpected
            // one cannot hold up the test.
            auto *d = qobject_cast<TF_FiltroGlobal_Class *>(r.window);
            if (!d)
                return ModalResult::Cancel;
            // Collected while the window is open, since its list of fields goes away with it.
            for (int i = 0; i < d->ListFieldWhere->count(); ++i)
                oferecidos << d->ListFieldWhere->item(i)->text();
            d->MemoWhere->SetText(QString::fromLatin1(condicao));
            d->B_OKClick(d);
            return ModalResult::OK;
        });
        mensagens.clear();
        lista->B_Filtro->Click();
        // A message here would be a complaint about the condition, and its text is shown as the
        // reason for the failure.
        ASSERT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
        EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
        ASSERT_TRUE(q().Active());
        EXPECT_EQ(q().RecordCount(), pesquisados);
        for (const char *legenda : {"Favorecido", "Vencimento", "Valor"})
            EXPECT_TRUE(oferecidos.contains(QString::fromUtf8(legenda))) << legenda;
        // These columns are part of the query but have no caption on the screen, so a field list
        // built straight from the dataset would show them by their raw names.
        for (const char *coluna : {"ABATIMENTO", "AGENCIA_FAVORECIDO_CCE", "P_ABERTO", "SEQUENCIAL_TITULO_PAGAR"})
            EXPECT_FALSE(oferecidos.contains(QString::fromLatin1(coluna))) << coluna;
    }
    lista->Close();
}

// --- Entering a title -----------------------------------------------------------------------------

TEST_F(TituloPagarTest, TituloVistadoSoEConsultadoQuandoAEmpresaNaoPermiteAlterar)
{
    struct Caso {
        int altera;
        double chave;
        bool edita;
    };
    // 5901 is endorsed and 5905 is not. The company's setting decides only for the endorsed one,
    // and 5905 can be edited even with the setting at 0.
    const Caso casos[] = {{0, 5901, false}, {1, 5901, true}, {0, 5905, true}};
    for (const Caso &c : casos) {
        testsupport::execAdmin("UPDATE kavro_fin.parametros SET altera_titulo_pagar = " + std::to_string(c.altera) +
                               " WHERE codigo_empresa = 1");
        abre(c.chave);
        // Stays empty when the window does not open, so that case is told apart from a window
        // opened only for reading.
        std::optional<DataSetState> estado;
        janela = [&](Form *) {
            // The state is read while the window is shown, because cancelling it brings the
            // dataset back to browse in all three cases.
            estado = q().State();
            return ModalResult::Cancel;
        };
        lista->B_Altera->Click();
        ASSERT_TRUE(estado) << "the detail window was shown";
        EXPECT_EQ(*estado == DataSetState::Edit, c.edita) << c.chave << " altera " << c.altera;
        EXPECT_EQ(F_Titulo_Pagar_Detalhe->AtivaOuDesativa, c.edita);
        EXPECT_TRUE(F_Titulo_Pagar_Detalhe->Q_Total->Active());
        EXPECT_EQ(q().State(), DataSetState::Browse);
    }
    testsupport::execAdmin("UPDATE kavro_fin.parametros SET altera_titulo_pagar = 1 WHERE codigo_empresa = 1");
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// A caller that inserts a title and shows the detail window takes the key
// only when the title was saved.
TEST_F(TituloPagarTest, ChaveDoTituloGravadoSoDepoisDeGravar)
{
    novo();
    janela = [&](Form *) { return ModalResult::Cancel; };
    F_Titulo_Pagar_Detalhe->ShowModal();
    F_Titulo_Pagar_Detalhe->Cancela();
    // The new title already had a key while it was being entered, so returning that key here would
    // hand the caller a title that does not exist.
    EXPECT_EQ(lista->UltimoTituloGravado(), 0);

    novo();
    // Kept before the window opens, to prove that the key given back after the save is the one
    // drawn at the insert.
    const double chave = campo("SEQUENCIAL_TITULO_PAGAR").AsFloat();
    janela = [&](Form *) {
        F_Titulo_Pagar_Detalhe->B_Grava->Click();
        // The save button is expected to close the window by itself, so the handler adds no result
        // of its own.
        return ModalResult::None;
    };
    F_Titulo_Pagar_Detalhe->ShowModal();
    EXPECT_EQ(lista->UltimoTituloGravado(), chave);
    EXPECT_EQ(valor(QStringLiteral("SELECT usuario_criacao FROM kavro_fin.titulo_pagar WHERE sequencial_titulo_pagar = %1")
                        .arg(chave)),
              QStringLiteral("ANA"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

// --- The remittance views keep their columns through the record's names -----------------------

TEST_F(TituloPagarTest, VisoesDaRemessaMantemSuasColunas)
{
    // The folder comes from a macro set by the build and is joined to the file name as adjacent
    // literals, so the macro has to expand to a quoted string.
    QFile f(QStringLiteral(VALTRINO_PAYABLES_DATA "/colunas_visoes_remessa.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Trimmed because the file may end in a line break, while the joined lines compared with it do
    // not.
    const QString esperado = QString::fromUtf8(f.readAll()).trimmed();
    Query c(*db);
    // Gives one line per column with table, name, type, length, precision and scale, so a
    // varchar(20) ends in "character varying|20||". The parts that may be null are coalesced,
    // since one null would turn the whole line into null.
    c.SQL.SetText(QStringLiteral(
        "SELECT table_name || '|' || column_name || '|' || data_type || '|' ||"
        " coalesce(character_maximum_length::text, '') || '|' || coalesce(numeric_precision::text, '') || '|' ||"
        " coalesce(numeric_scale::text, '') FROM information_schema.columns WHERE table_schema = 'kavro_fin'"
        " AND table_name IN ('v_pagamento_eletronico', 'v_parametro_remessa_pagamento', 'v_item_remessa_pagamento')"
        " ORDER BY table_name, ordinal_position"));
    c.Open();
    QStringList linhas;
    for (; !c.Eof(); c.Next())
        linhas << c.Fields(0).AsString();
    // The order of the columns counts too, so a change to one of the three views has to be made in
    // the expected file as well.
    EXPECT_EQ(linhas.join(QLatin1Char('\n')), esperado);
}

} // namespace
