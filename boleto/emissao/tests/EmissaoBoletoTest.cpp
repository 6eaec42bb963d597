// The batch boleto road on the test database: the demo titles of
// db/695_boleto_emissao_demo.sql, the stand-in receivables package, the real
// engine and layouts, the merge with qpdf; printing and opening go to a
// recorder in place of lp and xdg-open.
#include "boleto/emissao/ConsultasBoleto.h"
#include "boleto/emissao/U_EdocImpressaoBoleto.h"
#include "boleto/emissao/U_MensagemNossoNumero.h"
#include "foundation/U_eDoc.h"
#include "foundation/U_KAVRO.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "platform/types/Format.h"
#include "platform/ui/Controls.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// One call that the code under test made to the desktop executor. The calls are kept in order, so
// a test can see which program was chosen and which file it was given without starting that
// program.
struct Chamada {
    QString programa;
    QStringList argumentos;
};

// The fiscal document manager as the boleto road sees it.
class GerenciadorFalso : public TF_eDoc
{
public:
    // Starts as a visible manager with both tabs hidden. A test sets the three flags to choose the
    // state that the boleto window will see.
    bool mostrando = true;
    bool nfe = false;
    bool nfse = false;
    QStringList log;
    bool Showing() const override { return mostrando; }
    bool TabSheetNFeVisivel() const override { return nfe; }
    bool TabSheetNFSeVisivel() const override { return nfse; }
    // The colour number goes in front of the text, so a test can compare colour and wording as one
    // string.
    void exibirLog(const QString &texto, int cor) override { log << QString::number(cor) + u' ' + texto; }
    int gerenciarNFe(double) override { return 0; }
};

// Writes the text to standard output ("-") and keeps the page layout, so fields printed side by
// side stay on one line and can be searched for as printed. If pdftotext gives nothing within 30
// seconds the result is empty.
QString TextoPdf(const QString &caminho)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), caminho, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the "Pages:" line of pdfinfo: mid(6) drops the six characters of the label and trimmed()
// the padding, so "Pages:   7" gives 7. Without such a line the result is -1, which no expected
// page count equals.
int PaginasPdf(const QString &caminho)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {caminho});
    p.waitForFinished(30000);
    for (const QString &linha : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (linha.startsWith(QStringLiteral("Pages:")))
            return linha.mid(6).trimmed().toInt();
    return -1;
}

// Fixture of the tests below. Each one starts with the demo rows restored, an empty selection
// table, a recorder in place of the desktop programs and a new window, so tests can change rows
// and window settings freely.
class EmissaoBoleto : public testsupport::DataBaseTest
{
protected:
    // The boletos and "Merge.pdf" go to a temporary folder of this binary
    // alone: other runs of these tests on the machine write the same names.
    static void SetUpTestSuite()
    {
        // Static, so the folder lasts until the program ends and is then removed with its
        // contents. TMPDIR must be set before the first test asks for a temporary path.
        static QTemporaryDir pasta;
        qputenv("TMPDIR", QFile::encodeName(pasta.path()));
    }
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // The executor returned here is the one in use before, kept so that TearDown can put it
        // back. The recorder captures this, so it must not stay installed after the fixture is
        // gone. It returns true, which the window takes as a successful print or open.
        anterior_ = DefineExecutorDesktop([this](const QString &programa, const QStringList &argumentos) {
            chamadas.push_back({programa, argumentos});
            return true;
        });
        // Empties the selection for all keys, since Titulos clears only the key it is about to
        // fill.
        Executa("DELETE FROM kavro.clausula_in_linhas");
        RestauraDemo();
        janela_ = Form::CreateForm<TF_eDocImpressaoBoleto>(nullptr);
    }
    void TearDown() override
    {
        if (janela_)
            janela_->Free();
        // Some tests point this global at a GerenciadorFalso that lives on their own stack, so the
        // pointer may not carry over to the next test.
        F_eDoc = nullptr;
        DefineExecutorDesktop(anterior_);
        // Run after the test as well as before it, so changed rows do not reach whatever uses the
        // database next.
        RestauraDemo();
        DataBaseTest::TearDown();
    }
    // The boleto demo rows as db/695_boleto_emissao_demo.sql leaves them.
    static void RestauraDemo()
    {
        // Attachments go before their notifications, because the notification row is what tells
        // which attachments belong to these titles. The CASE has no ELSE, so each title except
        // 69016 gets a NULL authorization code. The number counters return to 0, on which the
        // fixed bank number expected by the first test depends. The DROP TRIGGER clears what an
        // interrupted BoletoELinhaDigitavelJuntos leaves behind.
        testsupport::execAdmin(R"SQL(
            SET client_min_messages = warning;
            DELETE FROM kavro_fin.titulo_receber_boleto;
            DELETE FROM kavro.notificacao_anexo a USING kavro.notificacao n
             WHERE a.id_notificacao = n.id_notificacao AND n.tabela = 'KAVRO_FIN.TITULO_RECEBER';
            DELETE FROM kavro.notificacao WHERE tabela = 'KAVRO_FIN.TITULO_RECEBER';
            UPDATE kavro_fin.titulo_receber SET codigo_banco = 237, abatimento = 0
             WHERE sequencial_titulo_receber = 69004;
            UPDATE kavro_fin.titulo_receber
               SET numero_titulo_banco = NULL, linha_digitavel_boleto = NULL,
                   supplier_codigo_autorizacao = CASE WHEN sequencial_titulo_receber = 69016 THEN 'AUT-48213' END
             WHERE sequencial_titulo_receber BETWEEN 69001 AND 69016;
            UPDATE kavro_fin.serasa_pefin_item
               SET boleto_impresso = NULL, nome_arquivo = NULL, linha_digitavel = NULL, linha_instrucao_1 = NULL,
                   local_pagamento = NULL
             WHERE id_serasa_pefin_item = 6901;
            UPDATE kavro_fin.conta_corrente SET numero_boleto = 0, nosso_numero_fim = 99999
             WHERE sequencial_conta_corrente IN (6933, 6941, 6956);
            UPDATE kavro_fin.banco SET numero_boleto = 0 WHERE codigo_banco IN (1, 104, 237, 399);
            UPDATE kavro_fin.banco SET sequencial_conta_corrente = 6937 WHERE codigo_banco = 237;
            UPDATE kavro_fin.parametros SET enviar_email_boleto = 1 WHERE codigo_empresa = 1;
            UPDATE kavro_rh.funcionario SET modo_emissao_documento_edoc = NULL;
            DROP TRIGGER IF EXISTS recusa ON kavro_fin.titulo_receber;
        )SQL");
    }
    void Executa(const QString &sql)
    {
        Query q(*db);
        q.SQL->Add(sql);
        q.ExecSQL();
    }
    // Replaces the selection stored under one key and leaves the other keys alone. Under key 10
    // the tests put title numbers, under key 9 invoice numbers such as 6951. An empty list leaves
    // the key with no rows, which is how the "nothing to print" case is made.
    void Titulos(std::initializer_list<int> titulos, int chave = 10)
    {
        Executa(QStringLiteral("DELETE FROM kavro.clausula_in_linhas WHERE chave = %1").arg(chave));
        for (int t : titulos)
            InsereClausulaIn(chave, Variant(t));
    }
    // Stored boletos per title of the list, "69011:1 69012:0".
    QString Armazenados(std::initializer_list<int> titulos)
    {
        // Keeps the order of the list and gives ":0" for a title without rows, so the expected
        // strings depend on the order in which the titles are passed.
        QStringList r;
        for (int t : titulos)
            r << QStringLiteral("%1:%2").arg(t).arg(valor(QStringLiteral(
                     "SELECT count(*) FROM kavro_fin.titulo_receber_boleto WHERE sequencial_titulo_receber = %1").arg(t)));
        return r.join(u' ');
    }
    // Generates with fixed arguments: type "I", value option 0 and a fixed base date. The recorder
    // is cleared first, so Impresso afterwards speaks of this run alone. Tests that call
    // GerarBoleto directly do not get that clearing.
    bool Gera(const QString &origem = QStringLiteral("M"), bool regerar = false, bool enviar = false,
              bool somenteLinha = false)
    {
        chamadas.clear();
        return janela_->GerarBoleto(origem, QStringLiteral("I"), 0, DateTime::fromDate(2026, 12, 17),
                                    QStringLiteral("Emissão de teste"), regerar, enviar, somenteLinha);
    }
    // The merged file printed (lp) or opened (xdg-open) by the last run; empty when none.
    QString Impresso(const QString &programa = QStringLiteral("lp"))
    {
        // The file is taken to be the last argument of the command, after any options.
        for (const Chamada &c : chamadas)
            if (c.programa == programa && !c.argumentos.isEmpty())
                return c.argumentos.last();
        return {};
    }

    TF_eDocImpressaoBoleto &w() { return *janela_; }
    std::vector<Chamada> chamadas;

private:
    ExecutorDesktop anterior_;
    // Released through Free() in TearDown. It is distinct from janela without the underscore, the
    // handler that tests assign to answer the forms shown during a run.
    TF_eDocImpressaoBoleto *janela_ = nullptr;
};

// One title per demo bank: each is numbered, laid out on its bank's boleto,
// stored with its digitable line, and the run's boletos are printed merged.
TEST_F(EmissaoBoleto, UmTituloDeCadaBancoDoInicioAoFim)
{
    // With auto, the braces make a std::initializer_list<int>, so the same list can go to Titulos
    // and Armazenados and drive the loop below.
    const auto todos = {69001, 69002, 69003, 69004, 69005, 69006, 69007};
    Titulos(todos);
    ASSERT_TRUE(Gera());
    EXPECT_EQ(Armazenados(todos), "69001:1 69002:1 69003:1 69004:1 69005:1 69006:1 69007:1");
    // DISTINCT folds the seven rows into one when they agree, so a single value here shows that
    // they share origin, reason and user.
    EXPECT_EQ(valor("SELECT string_agg(DISTINCT origem || '/' || justificativa || '/' || usuario_criacao, ',') "
                    "FROM kavro_fin.titulo_receber_boleto"),
              "M/Emissão de teste/ANA");
    EXPECT_EQ(valor("SELECT CAST(valor_boleto AS varchar) FROM kavro_fin.titulo_receber_boleto WHERE sequencial_titulo_receber = 69002"),
              "2300.50");
    EXPECT_EQ(valor("SELECT numero_titulo_banco FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = 69001"),
              "12345670000000001");

    // Itaú: the observation with its placeholders is the first stored line.
    EXPECT_EQ(valor("SELECT linha_instrucao_1 FROM kavro_fin.titulo_receber_boleto WHERE sequencial_titulo_receber = 69005"),
              "Após o vencimento cobrar multa de 2,00% e mora de R$ 0,50 ao dia.");

    // The stored PDF carries the digitable line the engine computed.
    for (int titulo : todos) {
        const QString linha = valor(QStringLiteral("SELECT linha_digitavel_boleto FROM kavro_fin.titulo_receber "
                                                   "WHERE sequencial_titulo_receber = %1").arg(titulo));
        // 47 digits with 3 dots and 4 blanks make 54 characters. This has to be an ASSERT before
        // the search in the PDF: an empty line would be "contained" in any text and the check
        // below would pass for nothing.
        ASSERT_EQ(linha.size(), 54) << titulo;
        const QString caminho = w().carregarBoleto(titulo);
        ASSERT_FALSE(caminho.isEmpty()) << titulo;
        EXPECT_TRUE(TextoPdf(caminho).contains(linha)) << titulo << " " << linha.toStdString();
        if (titulo == 69005) {
            // The payer's CNPJ, kept with 15 digits, is printed with its 14.
            EXPECT_TRUE(TextoPdf(caminho).contains("CNPJ: 45.678.901/0001-23"));
            // Leaves one laid-out boleto in the test output folder for a person to look at. The
            // old copy is removed first because QFile::copy does not overwrite an existing file.
            QDir().mkpath(QStringLiteral(VALTRINO_TEST_OUT));
            const QString revisao = QStringLiteral(VALTRINO_TEST_OUT "/boleto_emissao_itau_69005.pdf");
            QFile::remove(revisao);
            QFile::copy(caminho, revisao);
        }
    }
    const QString merge = Impresso();
    ASSERT_FALSE(merge.isEmpty());
    EXPECT_EQ(QFileInfo(merge).fileName(), "Merge.pdf");
    // Seven titles at one page each.
    EXPECT_EQ(PaginasPdf(merge), 7);
}

// The assignor code is the bank's only under numbering per bank ("B"); under
// "C" and with no numbering type it is the account's.
TEST_F(EmissaoBoleto, CedenteDoBancoSoComNumeracaoPorBanco)
{
    Titulos({69004});
    // Gives the account an assignor code different from the bank's, so the result tells which of
    // the two the query took.
    testsupport::execAdmin("UPDATE kavro_fin.conta_corrente SET codigo_cedente = '7654321', digito_cedente = '3'"
                           " WHERE sequencial_conta_corrente = 6937");
    QStringList vistos;
    // These are SQL literals, quotes included, so that NULL can be put into the statement
    // unquoted.
    for (const char *tipo : {"'B'", "'C'", "NULL"}) {
        testsupport::execAdmin(
            QStringLiteral("UPDATE kavro_fin.banco SET tipo_numeracao_boleto = %1 WHERE codigo_banco = 237").arg(QLatin1String(tipo)).toStdString());
        Query q(*db);
        // Runs the title query by itself, without the window, so the assignor columns can be read
        // straight from the result.
        q.SQL->SetText(ConsultasBoleto::Titulos(ConsultasBoleto::TextoTitulos::Laser));
        AtivaBlocosSQL(q, {QStringLiteral("CRITERIO-01")}, false);
        q.ParamByName(QStringLiteral("DATA_BASE")).SetAsDate(DateTime::fromDate(2026, 12, 17));
        q.ParamByName(QStringLiteral("OPCAO_VALOR")).SetAsInteger(0);
        q.Open();
        vistos << q.FieldByName(QStringLiteral("CODIGO_CEDENTE")).AsString() + u'-' +
                      q.FieldByName(QStringLiteral("DIGITO_CEDENTE")).AsString();
    }
    // Undone here because RestauraDemo does not touch these columns; left changed, they would
    // alter the boletos of title 69004 in later tests.
    testsupport::execAdmin("UPDATE kavro_fin.banco SET tipo_numeracao_boleto = 'B' WHERE codigo_banco = 237;"
                           "UPDATE kavro_fin.conta_corrente SET codigo_cedente = NULL, digito_cedente = NULL"
                           " WHERE sequencial_conta_corrente = 6937");
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("0054321-7"), QStringLiteral("7654321-3"), QStringLiteral("7654321-3")}));
}

// The edge cases of the run: which titles are generated, listed and printed.
TEST_F(EmissaoBoleto, ArmazenadosListaEImpressao)
{
    const auto lote = {69011, 69012, 69013};
    // prepara leaves the stored boletos and settings that the case starts from, and corre is the
    // run that is measured. With SetEnviaBoletoApenasSeNaoExistir(1) and 69012 already stored,
    // 69011 and 69013 are generated and printed: 2 pages. With 69013, the last of the batch,
    // already stored, the other two are still stored but nothing is printed. With the setting at
    // 0, the stored boleto is printed along with the new ones: 3 pages.
    struct Caso {
        const char *nome;
        std::function<void()> prepara;
        std::function<bool()> corre;
        QString armazenados;
        int paginas; // of the merged print; 0: nothing printed
    } casos[] = {
        {"o segundo já armazenado, só os que faltam",
         [&] { Titulos({69012}); Gera(); w().SetEnviaBoletoApenasSeNaoExistir(1); },
         [&] { Titulos(lote); return Gera(); }, "69011:1 69012:1 69013:1", 2},
        {"o armazenado por último: nada impresso",
         [&] { Titulos({69013}); Gera(); w().SetEnviaBoletoApenasSeNaoExistir(1); },
         [&] { Titulos(lote); return Gera(); }, "69011:1 69012:1 69013:1", 0},
        {"sem o ajuste, todos listados e o armazenado reaproveitado",
         [&] { Titulos({69013}); Gera(); w().SetEnviaBoletoApenasSeNaoExistir(0); },
         [&] { Titulos(lote); return Gera(); }, "69011:1 69012:1 69013:1", 3},
        {"regerar gera de novo",
         [&] { Titulos({69013}); Gera(); w().SetEnviaBoletoApenasSeNaoExistir(0); },
         [&] { Titulos(lote); return Gera(QStringLiteral("M"), true); }, "69011:1 69012:1 69013:2", 3},
        {"o código de autorização do primeiro desliga regerar dali em diante",
         [&] {
             // 69011 is left out here, so it is still to be generated and its code is met first in
             // the measured run. Although that run asks to regenerate, 69012 and 69013 stay at one
             // row each. In the case before this one, without a code, 69013 goes to two rows.
             Titulos({69012, 69013});
             Gera();
             Executa("UPDATE kavro_fin.titulo_receber SET supplier_codigo_autorizacao = 'AUT-1' "
                     "WHERE sequencial_titulo_receber = 69011");
             w().SetEnviaBoletoApenasSeNaoExistir(0);
         },
         [&] { Titulos(lote); return Gera(QStringLiteral("M"), true); }, "69011:1 69012:1 69013:1", 3},
        {"faturamento não imprime",
         [&] { w().Faturamento = 1; w().SetEnviaBoletoApenasSeNaoExistir(0); },
         [&] { Titulos(lote); return Gera(); }, "69011:1 69012:1 69013:1", 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one window and one database, so the stored boletos, the authorization
        // codes and Faturamento are reset each time. The remaining setting is not reset here: each
        // prepara sets it.
        Executa("DELETE FROM kavro_fin.titulo_receber_boleto");
        Executa("UPDATE kavro_fin.titulo_receber SET supplier_codigo_autorizacao = NULL "
                "WHERE sequencial_titulo_receber BETWEEN 69011 AND 69013");
        w().Faturamento = 0;
        c.prepara();
        EXPECT_TRUE(c.corre());
        EXPECT_EQ(Armazenados(lote), c.armazenados);
        const QString merge = Impresso();
        // An empty path means that lp was not called and counts as 0 pages, without asking
        // pdfinfo.
        EXPECT_EQ(merge.isEmpty() ? 0 : PaginasPdf(merge), c.paginas);
    }
}

// From invoicing with e-mail: a species that invoicing does not e-mail is
// stored, but neither notified nor listed; the others are notified to the
// customer's financial addresses.
TEST_F(EmissaoBoleto, FaturamentoComEmail)
{
    // Invoice 6951 brings titles 69011 to 69013 and invoice 6952 brings 69014, the one that is
    // stored but neither notified nor printed.
    Titulos({6951, 6952}, 9);
    ASSERT_TRUE(Gera(QStringLiteral("A"), false, true));
    EXPECT_EQ(Armazenados({69011, 69012, 69013, 69014}), "69011:1 69012:1 69013:1 69014:1");
    EXPECT_EQ(valor("SELECT string_agg(chave, ',' ORDER BY chave) FROM kavro.notificacao"), "69011,69012,69013");
    EXPECT_EQ(valor("SELECT DISTINCT destinatario FROM kavro.notificacao"),
              "contas@mercadocentral.com.br;tesouraria@mercadocentral.com.br");
    EXPECT_EQ(valor("SELECT count(*) FROM kavro.notificacao_anexo"), "3");
    EXPECT_EQ(valor("SELECT DISTINCT origem FROM kavro_fin.titulo_receber_boleto"), "A");
    EXPECT_EQ(PaginasPdf(Impresso()), 3);
}

// The value options: face value, open value, value updated to the base date
// (which is then the due date, with the two lines of an updated value).
TEST_F(EmissaoBoleto, OpcoesDeValor)
{
    // The rebate of 50 separates the first two options: 3250.00 is the face value and 3200.00 the
    // open value.
    Executa("UPDATE kavro_fin.titulo_receber SET abatimento = 50 WHERE sequencial_titulo_receber = 69004");
    Titulos({69004});
    const DateTime base = DateTime::fromDate(2027, 2, 4); // ten days after the due date
    // For option 2, ten days at 1.08 give 10.80 and the 2% fine gives 65.00, so 3200.00 becomes
    // 3275.80. The fine is taken on the face value; on the open value it would be 64.00.
    struct Caso {
        int opcao;
        const char *valor;
    } casos[] = {{0, "3250.00"}, {1, "3200.00"}, {2, "3275.80"}};
    for (const Caso &c : casos) {
        // The table is emptied each time, so the query below, which has no WHERE, reads the row of
        // this case alone.
        Executa("DELETE FROM kavro_fin.titulo_receber_boleto");
        ASSERT_TRUE(w().GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), c.opcao, base, QString(), true, false, false));
        EXPECT_EQ(valor("SELECT CAST(valor_boleto AS varchar) FROM kavro_fin.titulo_receber_boleto"), c.valor) << c.opcao;
    }
    // 3.200,00 open + 10 days x 1,08 + 2 % fine of 3.250,00.
    EXPECT_EQ(w().bolBoleto.DataVencimento, base);
    // These checks read what the last case left, so option 2 must stay last in the list. The first
    // line is stored cut to 70 characters. The third is empty but not NULL, because a NULL would
    // turn the whole concatenation into NULL.
    EXPECT_EQ(valor("SELECT linha_instrucao_1 || '|' || linha_instrucao_2 || '|' || linha_instrucao_3 "
                    "FROM kavro_fin.titulo_receber_boleto"),
              QStringLiteral("ESTE BOLETO DESTINA-SE A PAGAMENTO EXCLUSIVO ATÉ A DATA EXPRESSA NO CAMPO VENCIMENTO.")
                      .left(70) +
                  QStringLiteral("|VALOR COBRADO ATUALIZADO COM JUROS, MULTA E DEDUÇÕES DEVIDOS.|"));
    Executa("UPDATE kavro_fin.titulo_receber SET abatimento = 0 WHERE sequencial_titulo_receber = 69004");
}

// The hidden button's road: each title of the invoices straight to the
// engine's preview, numbered, with nothing stored or e-mailed.
TEST_F(EmissaoBoleto, ImpressaoDiretaDoBotaoOculto)
{
    int previas = 0;
    // Counts each form handed to the handler, of whatever kind, so the 3 expected below also means
    // that no other window came up.
    janela = [&](Form *) {
        ++previas;
        return ModalResult::OK;
    };
    Titulos({6951}, 9);
    w().Imprimir = 0;
    w().B_ImpressaoLaser->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(previas, 3);
    EXPECT_TRUE(w().B_ImpressaoLaser->isHidden());
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.titulo_receber WHERE numero_titulo_banco IS NOT NULL "
                    "AND sequencial_titulo_receber IN (69011, 69012, 69013)"),
              "3");
    EXPECT_EQ(Armazenados({69011, 69012, 69013}), "69011:0 69012:0 69013:0");
    EXPECT_EQ(valor("SELECT count(*) FROM kavro.notificacao WHERE tabela = 'KAVRO_FIN.TITULO_RECEBER'"), "0");
    // bolBoleto still holds the last title's data after the run. The code is 13579 filled with
    // zeros on the left to nine digits.
    EXPECT_EQ(w().bolBoleto.Cedente.CodigoCedente, "000013579");
}

// A notification run ("N") re-sends the stored boleto instead of generating
// one; a notification that fails makes the run False and prints nothing.
TEST_F(EmissaoBoleto, ReenvioDoBoletoArmazenado)
{
    // The first run stores both boletos, and its counts are the baseline: equal counts later show
    // that a notification run stored nothing new.
    Titulos({69011, 69003});
    ASSERT_TRUE(Gera());
    const QString antes = Armazenados({69011, 69003});
    // Calls GerarBoleto directly because Gera always passes type "I", and so it has to clear the
    // recorder itself.
    auto reenvia = [&] {
        chamadas.clear();
        return w().GerarBoleto(QStringLiteral("M"), QStringLiteral("N"), 0, DateTime::fromDate(2026, 12, 17), QString(),
                               false, true, false);
    };
    Titulos({69011});
    EXPECT_TRUE(reenvia());
    EXPECT_EQ(Armazenados({69011, 69003}), antes);
    EXPECT_EQ(valor("SELECT n.chave || ' ' || (a.nome_arquivo LIKE 'Tit%.pdf') FROM kavro.notificacao n "
                    "JOIN kavro.notificacao_anexo a ON a.id_notificacao = n.id_notificacao"),
              "69011 true");
    EXPECT_FALSE(Impresso().isEmpty());

    // Customer 9102 has no financial address: with the fiscal manager open the
    // notification fails, and so does the run.
    GerenciadorFalso gerenciador;
    // F_eDoc is set but reports that it is not showing. The failure is still written to its log,
    // as the count below expects.
    gerenciador.mostrando = false;
    F_eDoc = &gerenciador;
    Titulos({69003});
    EXPECT_FALSE(reenvia());
    EXPECT_TRUE(Impresso().isEmpty());
    EXPECT_EQ(gerenciador.log.size(), 1);
    EXPECT_EQ(Armazenados({69011, 69003}), antes);
}

// Title 69015 comes from an outgoing invoice that is not authorised, which stops the run with a
// message and an Abort. Titles are stored one at a time, so 69011, handled before it, keeps its
// boleto.
TEST_F(EmissaoBoleto, NotaNaoAutorizada)
{
    Titulos({69011, 69015});
    EXPECT_THROW(Gera(), Abort);
    EXPECT_EQ(mensagens, QStringList{"Atenção! Não é permitido gerar Boleto de Títulos a Receber originados de Notas de "
                                     "Saída não autorizada!"});
    EXPECT_EQ(Armazenados({69011, 69015}), "69011:1 69015:0");

    // With somenteLinha the unauthorised invoice no longer stops the run and 69015 is stored.
    // 69011 stays at one row, since its stored boleto is reused when regerar is false.
    EXPECT_TRUE(Gera(QStringLiteral("M"), false, false, true));
    EXPECT_EQ(Armazenados({69011, 69015}), "69011:1 69015:1");
}

// A stop is reported in one of two ways. By default the user gets a message and the run ends with
// Abort; with ImpressaoBoletoPelaTelaTituloReceber set, no message is shown and the text travels
// in an Exception for the caller to handle.
TEST_F(EmissaoBoleto, ParadasDoisJeitosDeAvisar)
{
    Titulos({});
    EXPECT_THROW(Gera(), Abort);
    EXPECT_EQ(mensagens, QStringList{"Não há boletos a serem impressos!"});
    mensagens.clear();

    w().ImpressaoBoletoPelaTelaTituloReceber = true;
    // Abort is caught ahead of Exception, so that a silent abort is not mistaken for the exception
    // that carries the text.
    try {
        Gera();
        FAIL() << "sem exceção";
    } catch (const Abort &) {
        FAIL() << "abort silencioso";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), "Não há boletos a serem impressos!");
    }
    EXPECT_TRUE(mensagens.isEmpty());

    Executa("UPDATE kavro_fin.banco SET sequencial_conta_corrente = NULL WHERE codigo_banco = 237");
    Titulos({69004});
    EXPECT_THROW(Gera(), Exception);
    Executa("UPDATE kavro_fin.titulo_receber SET codigo_banco = NULL WHERE sequencial_titulo_receber = 69004");
    try {
        Gera();
        FAIL() << "sem exceção";
    } catch (const Exception &e) {
        // The double blank after "nota" belongs to the expected text and must stay.
        EXPECT_EQ(e.message(), "O título referente a nota  não esta relacionado a nenhum banco!");
    }
}

// The two keys hold different titles, so the title that ends up stored tells which key was read.
// In these cases key 10 is used only when the manager is showing, the NFSe tab is visible and the
// operation is opVisualizar; changing one of the three leads to key 9.
TEST_F(EmissaoBoleto, GerenciadorDeDocumentosEscolheAChave)
{
    GerenciadorFalso gerenciador;
    F_eDoc = &gerenciador;
    Titulos({69011});     // key 10
    Titulos({6952}, 9);  // key 9: title 69014
    struct Caso {
        bool mostrando, nfe, nfse;
        TOperacaoBoleto operacao;
        int gerado;
    } casos[] = {
        {true, false, true, opVisualizar, 69011},
        {true, false, true, opEnviar, 69014},
        {true, true, false, opVisualizar, 69014},
        {false, false, true, opVisualizar, 69014},
        {true, false, true, opReenviar, 69014},
    };
    for (const Caso &c : casos) {
        // A row left by the case before would appear in the aggregated list below and hide which
        // title this case chose.
        Executa("DELETE FROM kavro_fin.titulo_receber_boleto");
        gerenciador.mostrando = c.mostrando;
        gerenciador.nfe = c.nfe;
        gerenciador.nfse = c.nfse;
        EXPECT_TRUE(w().GerenciarGeracaoBoleto(c.operacao, false, false));
        EXPECT_EQ(valor("SELECT string_agg(CAST(sequencial_titulo_receber AS varchar), ',') "
                        "FROM kavro_fin.titulo_receber_boleto"),
                  QString::number(c.gerado))
            << c.operacao << c.nfe << c.nfse;
    }
}

// Storing a boleto and the title's digitable line are one step.
TEST_F(EmissaoBoleto, BoletoELinhaDigitavelJuntos)
{
    // The trigger refuses the digitable line of 69012 alone, so the run fails halfway through its
    // second title. That title's boleto row must vanish with the refused update, while 69011,
    // already complete, keeps both its row and its line.
    testsupport::execAdmin(
        "CREATE OR REPLACE FUNCTION public.recusa_linha() RETURNS trigger LANGUAGE plpgsql AS $$ "
        "BEGIN RAISE EXCEPTION 'título bloqueado'; END $$; "
        "CREATE TRIGGER recusa BEFORE UPDATE OF linha_digitavel_boleto ON kavro_fin.titulo_receber "
        "FOR EACH ROW WHEN (NEW.sequencial_titulo_receber = 69012) EXECUTE FUNCTION public.recusa_linha()");
    Titulos({69011, 69012});
    EXPECT_THROW(Gera(), Exception);
    testsupport::execAdmin("DROP TRIGGER recusa ON kavro_fin.titulo_receber");
    EXPECT_EQ(Armazenados({69011, 69012}), "69011:1 69012:0");
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.titulo_receber WHERE linha_digitavel_boleto IS NOT NULL "
                    "AND sequencial_titulo_receber IN (69011, 69012)"),
              "1");
    // The failed step must also have closed its transaction; one left open would take in whatever
    // the connection runs next.
    EXPECT_FALSE(db->InTransaction());
}

TEST_F(EmissaoBoleto, BoletosArmazenados)
{
    // The newest stored row is the one brought back, whatever its origin.
    for (const auto &[dia, origem] : {std::pair{"2026-12-01", "A"}, {"2026-12-15", "M"}, {"2026-12-10", "A"}})
        Executa(QStringLiteral("INSERT INTO kavro_fin.titulo_receber_boleto (id_titulo_receber_boleto, "
                               "sequencial_titulo_receber, nome_arquivo, boleto_impresso, data_criacao, origem) VALUES "
                               "(nextval('kavro_fin.sq_titulo_receber_boleto'), 69001, 'b%1.pdf', "
                               "convert_to('%1', 'UTF8'), TIMESTAMP '%1 10:00:00', '%2')").arg(dia, origem));
    // The row of the 15th was inserted second of the three, so neither the first nor the last
    // inserted is the right answer: data_criacao decides. Each file's content is its own date,
    // which shows that the bytes come from the same row as the name.
    QString caminho = w().carregarBoleto(69001);
    EXPECT_EQ(QFileInfo(caminho).fileName(), "b2026-12-15.pdf");
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "2026-12-15");
    EXPECT_TRUE(caminho.startsWith(RetornaDiretorioPrivado()));

    // A blank or a path-like stored name.
    Executa("UPDATE kavro_fin.titulo_receber_boleto SET nome_arquivo = '  ' WHERE data_criacao::date = '2026-12-15'");
    // A blank name is replaced by one built from the title number.
    EXPECT_TRUE(QFileInfo(w().carregarBoleto(69001)).fileName().startsWith("Tit69001"));
    Executa("UPDATE kavro_fin.titulo_receber_boleto SET nome_arquivo = '../../etc/x.pdf' "
            "WHERE data_criacao::date = '2026-12-15'");
    // Only the last part of the stored name is used, so "../../etc/x.pdf" becomes "x.pdf" and the
    // file still lands in the private folder.
    caminho = w().carregarBoleto(69001);
    EXPECT_EQ(QFileInfo(caminho).fileName(), "x.pdf");
    EXPECT_TRUE(caminho.startsWith(RetornaDiretorioPrivado()));

    chamadas.clear();
    EXPECT_TRUE(w().ImprimeBoletoGerado(69001, true));
    // An ASSERT, because the next line reads chamadas[0].
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(chamadas[0].programa, "xdg-open");
    EXPECT_FALSE(w().ImprimeBoletoGerado(69002, false));
    EXPECT_TRUE(w().carregarBoleto(69002).isEmpty());
}

// With ID_SERASA_PEFIN_ITEM set, the boleto goes to that item's row instead of the title: no row
// in titulo_receber_boleto, and the title's digitable line stays NULL.
TEST_F(EmissaoBoleto, ItemDoSerasa)
{
    w().ID_SERASA_PEFIN_ITEM = 6901;
    Titulos({69005});
    ASSERT_TRUE(Gera());
    EXPECT_EQ(Armazenados({69005}), "69005:0");
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.titulo_receber WHERE linha_digitavel_boleto IS NULL "
                    "AND sequencial_titulo_receber = 69005"),
              "1");
    // Checks the item in one string: the 54 characters of a formatted digitable line, the "%PDF-"
    // signature at the start of the stored bytes, then the instruction and the place of payment.
    EXPECT_EQ(valor("SELECT length(linha_digitavel) || ' ' || (substr(boleto_impresso, 1, 5) = '%PDF-') || ' ' || "
                    "linha_instrucao_1 || ' ' || local_pagamento FROM kavro_fin.serasa_pefin_item "
                    "WHERE id_serasa_pefin_item = 6901"),
              "54 true Após o vencimento cobrar multa de 2,00% e mora de R$ 0,50 ao dia. "
              "APÓS O VENCIMENTO PAGUE SOMENTE NO ITAÚ");
}

TEST_F(EmissaoBoleto, ImpressaoMescladaQueFalha)
{
    const QString ruim = RetornaDiretorioTemporario() + QStringLiteral("boleto-estragado.pdf");
    QFile f(ruim);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("isto não é um PDF");
    f.close();
    // A failed merge gives False with a message, or an Exception when the flag below is set. The
    // wording says that the boletos were generated, since only the printing is lost.
    EXPECT_FALSE(w().ImprimeBoletosGerados({ruim}));
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith("Os boletos foram gerados, mas não foi possível imprimi-los: "));
    w().ImpressaoBoletoPelaTelaTituloReceber = true;
    EXPECT_THROW(w().ImprimeBoletosGerados({ruim}), Exception);
    QFile::remove(ruim);

    // A user whose employee row asks to view opens the merge even with Imprimir 1.
    Titulos({69011});
    w().ImpressaoBoletoPelaTelaTituloReceber = false;
    Gera();
    EXPECT_FALSE(Impresso(QStringLiteral("lp")).isEmpty());
    // DO NOTHING keeps a row 9901 left by an earlier run; the UPDATE below then sets the mode
    // whether or not the row was already there. RestauraDemo clears the mode but does not delete
    // the row.
    Executa("INSERT INTO kavro_rh.funcionario (codigo_funcionario, username, nome, modo_emissao_documento_edoc) "
            "VALUES (9901, 'ANA', 'Ana', 'V') ON CONFLICT (codigo_funcionario) DO NOTHING");
    Executa("UPDATE kavro_rh.funcionario SET modo_emissao_documento_edoc = 'V' WHERE trim(username) = 'ANA'");
    // The boleto of 69011 is already stored and is reused, yet the run still produces a merge, now
    // sent to xdg-open instead of lp.
    Gera();
    EXPECT_TRUE(Impresso(QStringLiteral("lp")).isEmpty());
    EXPECT_FALSE(Impresso(QStringLiteral("xdg-open")).isEmpty());
}

TEST_F(EmissaoBoleto, NotificacaoPorEmail)
{
    // No stored boleto and no path: queued without attachment.
    ASSERT_TRUE(w().GerarNotificacaoEnvioBoleto(69001, true));
    // The markers in subject and message are expected unreplaced: the queued row holds the
    // template text.
    EXPECT_EQ(valor("SELECT destinatario || ' | ' || remetente || ' | ' || tabela || ' | ' || assunto "
                    "FROM kavro.notificacao WHERE chave = '69001'"),
              "contas@mercadocentral.com.br;tesouraria@mercadocentral.com.br | financeiro@quorvane.com.br | "
              "KAVRO_FIN.TITULO_RECEBER | Boleto <NUMERO_TITULO>");
    EXPECT_EQ(valor("SELECT count(*) FROM kavro.notificacao_anexo"), "0");
    EXPECT_TRUE(valor("SELECT mensagem FROM kavro.notificacao WHERE chave = '69001'").endsWith("Anexos: <LISTA_ANEXO>"));

    // Enviar False, or a company that does not e-mail boletos: nothing.
    EXPECT_TRUE(w().GerarNotificacaoEnvioBoleto(69002, false));
    Executa("UPDATE kavro_fin.parametros SET enviar_email_boleto = 0 WHERE codigo_empresa = 1");
    EXPECT_TRUE(w().GerarNotificacaoEnvioBoleto(69002, true));
    EXPECT_EQ(valor("SELECT count(*) FROM kavro.notificacao"), "1");
    Executa("UPDATE kavro_fin.parametros SET enviar_email_boleto = 1 WHERE codigo_empresa = 1");

    // A customer without financial addresses: told once per window to the manager's log.
    GerenciadorFalso gerenciador;
    F_eDoc = &gerenciador;
    EXPECT_FALSE(w().GerarNotificacaoEnvioBoleto(69003, true));
    EXPECT_EQ(gerenciador.log, QStringList{QStringLiteral("%1 É necessário informar o email do destinatário(Grupo "
                                                          "Financeiro dos emails da Entidade) para a NFe  série ")
                                               .arg(clRed)});
    // The second call on the same window returns True instead of False, adds no log line and still
    // queues nothing.
    EXPECT_TRUE(w().GerarNotificacaoEnvioBoleto(69006, true));
    EXPECT_EQ(gerenciador.log.size(), 1);
    EXPECT_EQ(valor("SELECT count(*) FROM kavro.notificacao"), "1");
}

TEST_F(EmissaoBoleto, FaixaDoNossoNumero)
{
    QStringList avisos;
    // Answers OK to each form, but records only the number-range warning, with the account number
    // it carries after the "#".
    janela = [&](Form *f) {
        if (auto *m = qobject_cast<TF_MensagemNossoNumero *>(f))
            avisos << m->lblMensagem->Caption() + QStringLiteral(" #") + m->SeqNumeroConta.toString();
        return ModalResult::OK;
    };
    // With the counter at 998 and the limit at 1000, the two titles warn with 1000 and 1001. The
    // warning thus starts when the limit is reached, not only once it is passed, and it does not
    // stop the run: both boletos are stored.
    Executa("UPDATE kavro_fin.conta_corrente SET numero_boleto = 998, nosso_numero_fim = 1000 "
            "WHERE sequencial_conta_corrente = 6941");
    Titulos({69011, 69012});
    ASSERT_TRUE(Gera());
    ASSERT_EQ(avisos.size(), 2);
    EXPECT_EQ(avisos[0], "A faixa de nosso-número da conta corrente 13579-2(Itaú cobrança) acabou!\r"
                         "Nosso-Número:  Atual  -> 1000 Limite -> 1000\r"
                         "Entre em contato com o Banco Banco Itaú S.A., para obter uma nova faixa. #6941");
    EXPECT_TRUE(avisos[1].contains("Atual  -> 1001"));
    EXPECT_EQ(Armazenados({69011, 69012}), "69011:1 69012:1");
}

} // namespace
