// The receivable boleto windows on the test database, with the receivables
// windows replaced by fakes of their interfaces: the demo titles of
// db/693_boleto_titulo_receber_demo.sql, the real batch boleto window and
// engine, the real PlugBoleto client against a stand-in of the service;
// printing and opening go to a recorder in place of lp and xdg-open.
#include "boleto/titulo_receber/BoletoTituloReceber.h"
#include "boleto/titulo_receber/JanelasTituloReceber.h"
#include "boleto/titulo_receber/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "boleto/titulo_receber/U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"

#include "boleto/emissao/U_EdocImpressaoBoleto.h"
#include "boleto/plugboleto/PlugBoleto.h"
#include "foundation/U_KAVRO.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "platform/types/Format.h"
#include "platform/ui/Controls.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/StandInServer.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/WindowPicture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The receivables list window: its current title is one row whose original
// due date the test chooses.
class ListaFalsa : public TListaTituloReceberBoleto
{
public:
    // The query is only prepared here; it has no row until Titulo binds both parameters and opens
    // it, so a test must call Titulo before a window reads the current title.
    ListaFalsa()
    {
        titulo = std::make_unique<Query>(QStringLiteral("Data_Base"));
        // The original due date comes from the VENCIMENTO parameter and not from the table. A test
        // can therefore make the same demo title overdue, due today or due later without an UPDATE
        // that RestauraDemo would have to undo. The other columns are the real ones of the title.
        titulo->SQL->SetText(QStringLiteral(R"(SELECT tr.sequencial_titulo_receber AS chave,
       tr.codigo_empresa AS CODIGO_EMPRESA,
       tr.codigo_empresa_local AS CODIGO_EMPRESA_LOCAL,
       tr.codigo_cliente AS CODIGO_CLIENTE,
       tr.sequencial_especie_titulo AS SEQUENCIAL_ESPECIE_TITULO,
       CAST(:VENCIMENTO AS date) AS DATA_VENCIMENTO_ORIGINAL,
       tr.banco_correspondente
  FROM kavro_fin.titulo_receber tr
 WHERE tr.sequencial_titulo_receber = :CHAVE)"));
    }
    // The same Query object is closed, bound again and reopened, so the reference TituloAtual
    // returns stays valid. A window already open meets the new due date the next time it reads the
    // list, which the "Valor Atualizado" test relies on.
    void Titulo(double chave, const DateTime &vencimento)
    {
        titulo->Close();
        titulo->ParamByName(QStringLiteral("CHAVE")).SetAsFloat(chave);
        titulo->ParamByName(QStringLiteral("VENCIMENTO")).SetAsDate(vencimento);
        titulo->Open();
    }
    DataSet &TituloAtual() override { return *titulo; }
    Variant EmpresaPrincipal() override { return Variant(1); }
    void InsereInconsistencia(double sequencial_titulo_receber, const QString &msg) override
    {
        // The key is written with format 'f' and no decimals, since the default format of a double
        // may turn a large key into exponent notation. Title 69703 is recorded as "69703 "
        // followed by the message, the form the batch test compares.
        inconsistencias << QString::number(sequencial_titulo_receber, 'f', 0) + u' ' + msg;
    }
    std::unique_ptr<Query> titulo;
    QStringList inconsistencias;
};

// The receivables detail window: its record is the title as the detail
// window's MainTable gives it.
class DetalheFalso : public TDetalheTituloReceberBoleto
{
public:
    // As in the list fake, the record exists only after Titulo has opened it. The column aliases
    // are the field names a window finds in TituloDetalhe, so renaming one here breaks the look-up
    // by name.
    DetalheFalso()
    {
        detalhe = std::make_unique<Query>(QStringLiteral("Data_Base"));
        // The client is an inner join, so a title needs its client to give a record; commitment,
        // species, banks and accounts are left joins and may be missing. COALESCE prefers the
        // correspondent bank and account names to the title's own. Open and updated values are
        // worked out by the database for its current date at the moment the query opens.
        detalhe->SQL->SetText(QStringLiteral(R"(SELECT tr.codigo_cliente AS CODIGO_CLIENTE,
       c.razao_social AS RAZAO_SOCIAL_CLIENTE,
       tr.codigo_empenho AS CODIGO_EMPENHO,
       e.descricao AS DESCRICAO_EMPENHO,
       tr.id_especie_cobranca AS ID_ESPECIE_COBRANCA,
       ec.descricao AS DESCRICAO_ESPECIE_COBRANCA,
       tr.codigo_banco AS CODIGO_BANCO,
       COALESCE(bc.nome, b.nome) AS NOME_BANCO,
       cc.numero_conta AS NUMERO_CONTA,
       tr.sequencial_conta_corrente AS SEQUENCIAL_CONTA_CORRENTE,
       COALESCE(ccc.nome, cc.nome) AS NOME_CONTA_CORRENTE,
       tr.banco_correspondente AS BANCO_CORRESPONDENTE,
       ccc.numero_conta AS NUMERO_CONTA_CORRES,
       tr.seq_conta_correspondente AS SEQ_CONTA_CORRESPONDENTE,
       kavro_fin.pkg_titulo_receber__valor_aberto(tr.sequencial_titulo_receber, CAST(kavro.sysdate() AS date)) AS VALOR_ABERTO,
       kavro_fin.pkg_titulo_receber__valor_atualizado(tr.sequencial_titulo_receber, CAST(kavro.sysdate() AS date))
           AS VALOR_ATUALIZADO,
       tr.data_vencimento AS DATA_VENCIMENTO
  FROM kavro_fin.titulo_receber tr
  JOIN kavro_fin.cliente c ON c.codigo_cliente = tr.codigo_cliente
  LEFT JOIN kavro_ger.empenho e ON e.codigo_empenho = tr.codigo_empenho
  LEFT JOIN kavro_fin.especie_cobranca ec ON ec.id_especie_cobranca = tr.id_especie_cobranca
  LEFT JOIN kavro_fin.banco b ON b.codigo_banco = tr.codigo_banco
  LEFT JOIN kavro_fin.banco bc ON bc.codigo_banco = tr.banco_correspondente
  LEFT JOIN kavro_fin.conta_corrente cc ON cc.sequencial_conta_corrente = tr.sequencial_conta_corrente
  LEFT JOIN kavro_fin.conta_corrente ccc ON ccc.sequencial_conta_corrente = tr.seq_conta_correspondente
 WHERE tr.sequencial_titulo_receber = :CHAVE)"));
    }
    // Reopening also works out the two values again, so they are as fresh as the last call of
    // Titulo.
    void Titulo(double chave)
    {
        detalhe->Close();
        detalhe->ParamByName(QStringLiteral("CHAVE")).SetAsFloat(chave);
        detalhe->Open();
    }
    DataSet &TituloDetalhe() override { return *detalhe; }
    Variant DescontoAbatimentoBoleto(double) override { return Variant(0); }
    // Nothing is reopened; the calls are counted, so a test can tell one refresh of the stored
    // boletos from none or from several.
    void ReabreBoletosTitulo() override { ++reaberturas; }
    // No check is made here; the codes received are kept in order, so a test sees when the window
    // asked the detail window and with which commitment.
    void verifica_conta_contabil(const QString &codigo_empenho) override { empenhos << codigo_empenho; }
    std::unique_ptr<Query> detalhe;
    int reaberturas = 0;
    QStringList empenhos;
};

// A PDF header and end marker with no pages. That is enough for content that is stored and handed
// to the desktop recorder, because no viewer draws it.
QByteArray Pdf()
{
    return QByteArray("%PDF-1.4\n1 0 obj<<>>endobj\ntrailer\n%%EOF\n");
}

// Shared ground of the window tests: it puts the two fakes behind the global window pointers,
// records desktop commands and brings the demo rows back before and after each test. The
// PlugBoleto and complementary fixtures build on it, so their own set-up runs after this one.
class BoletoTituloReceber : public testsupport::DataBaseTest
{
protected:
    static void SetUpTestSuite()
    {
        // Static, so the directory outlives the suite and goes when the process ends. The derived
        // fixtures run this same function and get the same directory, and temporary files made
        // through TMPDIR land in it.
        static QTemporaryDir pasta;
        qputenv("TMPDIR", QFile::encodeName(pasta.path()));
    }
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // Answering true tells the caller that the program was started. Each command is kept as
        // one string, program first, so a test can tell opening (xdg-open) from printing (lp). The
        // executor that was set before is kept for TearDown.
        anterior_ = DefineExecutorDesktop([this](const QString &programa, const QStringList &argumentos) {
            desktop << programa + u' ' + argumentos.join(u' ');
            return true;
        });
        // Run here as well as in TearDown, because a run that was broken off leaves its rows
        // behind and the next one would start from them.
        RestauraDemo();
        JanelaListaTitulosReceber = &lista;
        JanelaDetalheTituloReceber = &detalhe;
        // The database server's date without its time, so it compares equal to dates the windows
        // take from the server even if this machine's clock differs.
        hoje = RetornaDataHoraServidor().date();
    }
    void TearDown() override
    {
        // Windows go first, while the list and detail fakes are still registered, since a closing
        // window may still reach them. The pointers are cleared after that, because the fakes are
        // members that die with the fixture.
        if (F_Titulo_Receber_Novo_Detalhe_Boleto)
            F_Titulo_Receber_Novo_Detalhe_Boleto->Free();
        if (F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar) {
            F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar->Free();
            // A test that frees the complementary window itself must also clear this pointer, as
            // the "CO" species test does; otherwise the window would be freed a second time here.
            F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar = nullptr;
        }
        JanelaListaTitulosReceber = nullptr;
        JanelaDetalheTituloReceber = nullptr;
        DefineExecutorDesktop(anterior_);
        RestauraDemo();
        // Environment variables belong to the whole process. Left set, the PlugBoleto addresses
        // would point later tests at servers that are gone.
        for (const QByteArray &nome : definidas_)
            qunsetenv(nome.constData());
        DataBaseTest::TearDown();
    }
    // The demo rows the tests change, as the demo files leave them.
    static void RestauraDemo()
    {
        // The order matters. The trigger goes first, since it would refuse the later update of
        // numero_titulo_banco. Attachments go before notifications, conversion items before
        // conversions, and the account before its agency, so that no row is removed while another
        // still refers to it. Keys from 700000 are the titles generated by a test. Title 69302
        // gets its "." back only after the general update has set the range to NULL.
        testsupport::execAdmin(R"SQL(
            SET client_min_messages = warning;
            DROP TRIGGER IF EXISTS recusa ON kavro_fin.titulo_receber;
            DELETE FROM kavro_fin.titulo_receber_boleto;
            DELETE FROM kavro.notificacao_anexo a USING kavro.notificacao n
             WHERE a.id_notificacao = n.id_notificacao AND n.tabela = 'KAVRO_FIN.TITULO_RECEBER';
            DELETE FROM kavro.notificacao WHERE tabela = 'KAVRO_FIN.TITULO_RECEBER';
            DELETE FROM kavro_fin.item_conversao_receber;
            DELETE FROM kavro_fin.conversao_receber;
            DELETE FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber >= 700000;
            DELETE FROM kavro_fin.homologacao_boleto WHERE sequencial_conta_corrente = 6941;
            DELETE FROM kavro_fin.conta_corrente WHERE sequencial_conta_corrente = 6936;
            DELETE FROM kavro_fin.agencia WHERE codigo_banco = 341 AND codigo_agencia = '0913';
            UPDATE kavro_fin.titulo_receber SET numero_titulo_banco = NULL, linha_digitavel_boleto = NULL,
                   id_integracao_plugboleto = NULL, inclusao_plugboleto_incerta_em = NULL,
                   inclusao_plugboleto_incerta_usuario = NULL
             WHERE sequencial_titulo_receber BETWEEN 69301 AND 69305 OR sequencial_titulo_receber = 69703;
            UPDATE kavro_fin.titulo_receber SET numero_titulo_banco = '.' WHERE sequencial_titulo_receber = 69302;
            UPDATE kavro_fin.conta_corrente SET numero_boleto = 0 WHERE sequencial_conta_corrente IN (6935, 6941, 6973);
            UPDATE kavro_fin.conta_corrente SET observacao_boleto = 'Não receber após 30 dias do vencimento.'
             WHERE sequencial_conta_corrente = 6973;
            UPDATE kavro_fin.parametros SET enviar_email_boleto = 1 WHERE codigo_empresa = 1;
            DELETE FROM kavro_fin.divergencia_homologacao_boleto;
        )SQL");
    }
    void Define(const char *nome, const QByteArray &valor)
    {
        // The name is noted so that TearDown can unset it. An earlier value of the variable is not
        // kept, so it is unset afterwards and not brought back.
        qputenv(nome, valor);
        definidas_.append(nome);
    }
    // The window as the receivables windows open it for a title.
    TF_Titulo_Receber_Novo_Detalhe_Boleto &Janela(double titulo, bool lote = false, bool opcoesFechadas = false)
    {
        // The list row must be open before the window is created and shown, because the window
        // takes its title data from it. The due date is fixed at 15 January 2027; a test that
        // needs another calls lista.Titulo again afterwards.
        lista.Titulo(titulo, DateTime::fromDate(2027, 1, 15));
        // The window is kept in its global pointer, as the program does, so TearDown can find it.
        // Opening a second window overwrites the pointer, which is why tests free the first one
        // before they call Janela again.
        F_Titulo_Receber_Novo_Detalhe_Boleto = Form::CreateForm<TF_Titulo_Receber_Novo_Detalhe_Boleto>(nullptr);
        auto &w = *F_Titulo_Receber_Novo_Detalhe_Boleto;
        // Mode, title and option lock are given before the window is shown, so the show handling
        // already finds them. The window is not run modally, and the test goes on to click its
        // buttons itself.
        w.ImpressaoBoletoPelaTelaTituloReceber = lote;
        w.setSequencialTitulo(titulo);
        w.habilitaOpcaoValorDocumento(opcoesFechadas);
        w.show();
        w.DoShow();
        return w;
    }
    // Counts the stored boletos in the database and not in the window, so a boleto that was
    // generated but never stored shows as 0.
    int Armazenados(int titulo)
    {
        return valor(QStringLiteral("SELECT count(*) FROM kavro_fin.titulo_receber_boleto WHERE sequencial_titulo_receber = %1")
                         .arg(titulo))
            .toInt();
    }

    ListaFalsa lista;
    DetalheFalso detalhe;
    QStringList desktop;
    DateTime hoje;

private:
    // The desktop executor that was in place before SetUp; TearDown puts it back, so later tests
    // don't call a lambda that points to a destroyed fixture.
    ExecutorDesktop anterior_;
    QList<QByteArray> definidas_;
};

} // namespace

// The checks of an action and of "Valor Atualizado", as rules.
TEST(RegrasBoletoTituloReceber, DataBaseJustificativaEValorAtualizado)
{
    // Fixed dates are enough, as the current date is passed to these rules as an argument. No
    // database or window takes part.
    const DateTime hoje = DateTime::fromDate(2026, 12, 17);
    const DateTime ontem = hoje - 1;
    const QString semData = QStringLiteral("ATENÇÃO: É necessário informar a Data Base. Por favor verifique.");
    const QString curta =
        QStringLiteral("ATENÇÃO: A justificativa deverá conter ao menos dez (10) caracteres. Por favor verifique.");
    // An empty recusa means the input is accepted. The missing date is tried with a valid
    // justification, and the justifications of 9 and 10 characters sit on both sides of the limit
    // with a valid date, so each case can fail for one reason only.
    struct Caso {
        const char *nome;
        DateTime data;
        QString justificativa;
        QString recusa;
    } casos[] = {
        {"sem data base", DateTime(), QStringLiteral("Justificativa ok"), semData},
        {"9 caracteres", hoje, QStringLiteral("123456789"), curta},
        {"10 caracteres", hoje, QStringLiteral("1234567890"), QString()},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(RecusaDataBaseJustificativa(c.data, c.justificativa), c.recusa) << c.nome;
    // With the third argument true the same rule answers with another text, compared here letter
    // by letter; "curta" has 5 characters and is under the limit of 10.
    EXPECT_EQ(RecusaDataBaseJustificativa(hoje, QStringLiteral("curta"), true),
              u"ATENÇÃO: Ajustificativa deverá conter ao menos dez (10) caracteres. Por favor verifique.");

    // Option 2: the base date proposed and the typed one refused.
    EXPECT_EQ(DataBaseValorAtualizado(hoje + 0.6, hoje), hoje) << "vence hoje";
    // The proposal is the later of today and the due date. With today 17 December 2026, a due date
    // of 7 December gives the 17th, and one of 22 December gives the 22nd. The case before shows
    // that a time of day in the first argument is dropped.
    EXPECT_EQ(DataBaseValorAtualizado(hoje, hoje - 10), hoje) << "vencido";
    EXPECT_EQ(DataBaseValorAtualizado(hoje, hoje + 5), hoje + 5) << "a vencer";
    // Which message is given depends on the due date. With 16 December typed on the 17th, a title
    // due on the 7th is refused for being before today, while one due on the 17th is refused for
    // being before the due date.
    EXPECT_EQ(RecusaDataBaseValorAtualizado(ontem, hoje, hoje - 10), "A Data Base não pode ser menor que a data corrente!");
    EXPECT_EQ(RecusaDataBaseValorAtualizado(ontem, hoje, hoje), "A Data Base não pode ser menor que a data de vencimento!");
    // A date in the future can still be too early: 21 December is after today but before the due
    // date of the 22nd.
    EXPECT_EQ(RecusaDataBaseValorAtualizado(hoje + 4, hoje, hoje + 5),
              "A Data Base não pode ser menor que a data de vencimento!");
    // The limits themselves are accepted: today for an overdue title, and the due date for one not
    // yet due.
    EXPECT_EQ(RecusaDataBaseValorAtualizado(hoje, hoje, hoje - 10), "");
    EXPECT_EQ(RecusaDataBaseValorAtualizado(hoje + 5, hoje, hoje + 5), "");
}

// A short justification stops the action: interactively with a silent
// abort, in a batch the window stays open for the next try. Nothing is generated.
TEST_F(BoletoTituloReceber, JustificativaCurtaParaAAcao)
{
    // Nine characters, one short of the limit, so the action has to stop at the first check.
    auto &w = Janela(69301);
    w.mmJustificativa->SetText(QStringLiteral("123456789"));
    w.B_Visualiza->Click();
    EXPECT_EQ(mensagens.value(0),
              u"ATENÇÃO: A justificativa deverá conter ao menos dez (10) caracteres. Por favor verifique.");
    EXPECT_EQ(Armazenados(69301), 0);
    // Still empty: the justification is checked before the choices are handed to the list window.
    // The refusal of the base date comes later, after that hand-over, as the next test shows.
    EXPECT_TRUE(lista.ImprimeVisualiza.isEmpty());
    w.Free();

    mensagens.clear();
    auto &l = Janela(69301, true);
    l.mmJustificativa->SetText(QStringLiteral("123456789"));
    l.B_Imprime->Click();
    // Exactly one message, so in a batch no "Operação cancelada" follows the refusal as it does
    // after an interactive abort.
    EXPECT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(l.isVisible());
    // The refusal concerns what the clerk typed and not the title, so it is not entered among the
    // title's inconsistencies.
    EXPECT_TRUE(lista.inconsistencias.isEmpty());
}

// "Valor Atualizado": the base date follows the original due date (today)
// or today (overdue); yesterday typed is refused.
TEST_F(BoletoTituloReceber, ValorAtualizadoPropoeEConfereADataBase)
{
    auto &w = Janela(69301);
    // Replaces the due date Janela has set, before the option is chosen, because the click handler
    // reads the list's current row to propose the base date.
    lista.Titulo(69301, hoje);
    w.rdgValorDocumento->SetItemIndex(2);
    w.rdgValorDocumentoClick(w.rdgValorDocumento);
    EXPECT_EQ(w.DataBase(), hoje);
    lista.Titulo(69301, hoje - 30);
    // The option is already 2 and doesn't change, so the handler is called directly to make it
    // read the new due date.
    w.rdgValorDocumentoClick(w.rdgValorDocumento);
    EXPECT_EQ(w.DataBase(), hoje);

    // The title is now 30 days overdue, so yesterday falls after the due date and fails only
    // against today; that decides which of the two messages is expected.
    w.SetDataBase(hoje - 1);
    // Long enough to pass the justification check, which comes first and would otherwise hide the
    // refusal of the date.
    w.mmJustificativa->SetText(QStringLiteral("Cliente pediu segunda via"));
    w.B_Visualiza->Click();
    EXPECT_EQ(mensagens.value(0), "A Data Base não pode ser menor que a data corrente!");
    EXPECT_EQ(mensagens.value(1), "Operação cancelada") << "the silent abort is reported as an error";
    EXPECT_EQ(Armazenados(69301), 0);
    // The choices were already handed to the list window.
    EXPECT_EQ(lista.ImprimeVisualiza, "V");
    // The index of the value option chosen above, handed over as it stands.
    EXPECT_EQ(lista.ImpressaoBoletoValorDocumento, 2);
    EXPECT_EQ(lista.ImpressaoBoletoJustificativa, "Cliente pediu segunda via");
}

// The send button shows only when the company e-mails its boletos; the
// tool bar has no gap where it is missing.
TEST_F(BoletoTituloReceber, BarraComESemEnvio)
{
    auto &w = Janela(69301);
    EXPECT_TRUE(w.B_Envia->isVisible());
    // Each button must begin where the one before it ends. The sums use the real widths, so the
    // check holds whatever size the theme gives the buttons.
    EXPECT_EQ(w.B_Imprime->x(), w.B_Visualiza->width());
    EXPECT_EQ(w.B_Envia->x(), w.B_Imprime->x() + w.B_Imprime->width());
    EXPECT_EQ(w.ToolButton1->x(), w.B_Envia->x() + w.B_Envia->width());
    EXPECT_EQ(w.B_Sair->x(), w.ToolButton1->x() + w.ToolButton1->width());
    w.mmJustificativa->SetText(QStringLiteral("Segunda via pedida por telefone"));
    const QImage quadro = testsupport::windowPicture(&w, QStringLiteral(VALTRINO_TEST_OUT),
                                                     QStringLiteral("titulo_receber_detalhe_boleto"));
    // Looks for drawn pixels inside the base date field of the picture, so a field that exists but
    // is not painted makes the test fail.
    EXPECT_FALSE(testsupport::inkInField(quadro, &w, w.edtDataBase).isEmpty());
    w.Free();

    // NULL and not 0: a company with nothing set must be treated as one that doesn't send its
    // boletos by e-mail. The window is created after the change so that it reads the new value.
    testsupport::execAdmin("UPDATE kavro_fin.parametros SET enviar_email_boleto = NULL WHERE codigo_empresa = 1");
    auto &sem = Janela(69301);
    EXPECT_FALSE(sem.B_Envia->isVisible());
    EXPECT_FALSE(sem.B_Envia->isEnabled());
    // With the send button hidden, the separator moves up to the end of the print button.
    EXPECT_EQ(sem.B_Imprime->x(), sem.B_Visualiza->width());
    EXPECT_EQ(sem.ToolButton1->x(), sem.B_Imprime->x() + sem.B_Imprime->width());
}

// Engine road: the first view generates and stores the boleto (and queues
// its e-mail); viewing again reprints the stored boleto without generating.
TEST_F(BoletoTituloReceber, MotorGeraEDepoisReimprime)
{
    // The last argument closes the value options. The window must then keep both the base date and
    // the value choice out of the clerk's reach, and the view below goes through without the test
    // typing a justification.
    auto &w = Janela(69301, false, true);
    EXPECT_TRUE(w.edtDataBase->ReadOnly());
    EXPECT_FALSE(w.rdgValorDocumento->isEnabled());
    w.B_Visualiza->Click();
    // Asserted and not merely expected: if generation failed, the counts below would only repeat
    // that failure in less clear words.
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    ASSERT_EQ(mensagens, QStringList());
    EXPECT_TRUE(w.getNovoBoletoGerado());
    EXPECT_EQ(Armazenados(69301), 1);
    // The notification is found by table name and title key. One row shows that the e-mail was
    // queued together with the first generation.
    EXPECT_EQ(valor("SELECT count(*) FROM kavro.notificacao WHERE tabela = 'KAVRO_FIN.TITULO_RECEBER' "
                    "AND chave = '69301'"),
              "1");
    ASSERT_EQ(desktop.size(), 1);
    EXPECT_TRUE(desktop.value(0).startsWith("xdg-open")) << desktop.value(0).toStdString();

    w.B_Visualiza->Click();
    // The count stays at 1 while a second opening is recorded, so the second view came from the
    // stored boleto.
    EXPECT_EQ(Armazenados(69301), 1);
    ASSERT_EQ(desktop.size(), 2);
    EXPECT_TRUE(desktop.value(1).startsWith("xdg-open"));
    EXPECT_FALSE(w.rdgValorDocumento->isEnabled());

    // Send once a boleto was generated only queues the e-mail.
    w.B_Envia->Click();
    EXPECT_EQ(mensagens.value(0), "Notificação de Envio de E-mail gerado com sucesso!");
    // Sending neither generates nor stores another boleto, so the count doesn't move.
    EXPECT_EQ(Armazenados(69301), 1);
}

// Batch mode: a refused boleto (the approved homologation of the account was
// changed) goes to the title's inconsistencies, the divergence is handed to
// the detail window, and the window closes.
TEST_F(BoletoTituloReceber, LoteRegistraAInconsistenciaEFecha)
{
    // Altering the boleto text of account 6973 makes its present settings differ from the
    // homologated ones, which is what the engine compares before it generates. RestauraDemo puts
    // the text back.
    testsupport::execAdmin("UPDATE kavro_fin.conta_corrente SET observacao_boleto = 'Observação alterada' "
                           "WHERE sequencial_conta_corrente = 6973");
    auto &w = Janela(69703, true, true);
    w.B_Imprime->Click();
    // A batch must not stop at a message box for each title, so the refusal is expected in the
    // list and nowhere on screen.
    EXPECT_EQ(mensagens, QStringList());
    ASSERT_EQ(lista.inconsistencias.size(), 1);
    EXPECT_EQ(lista.inconsistencias.value(0),
              "69703 Chave inválida! Não é possível gerar o boleto porque a parametrização homologada foi alterada!");
    EXPECT_TRUE(detalhe.vErroHomologacao);
    // Unlike the short justification, which the clerk can correct on the spot, this refusal ends
    // the title's turn and the window closes.
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Armazenados(69703), 0);
    // "I" is what the print button hands over; the view button hands over "V".
    EXPECT_EQ(lista.ImprimeVisualiza, "I");
}

namespace {

// Adds the PlugBoleto service, played by two local servers: one for registration, queries and
// print requests, the other for the finished PDF. The environment settings lead the real client to
// them, so requests and replies travel over HTTP.
class PlugBoletoTituloReceber : public BoletoTituloReceber
{
protected:
    void SetUp() override
    {
        BoletoTituloReceber::SetUp();
        // The servers are started before the settings are defined, because their addresses are
        // known only once they are running.
        api = std::make_unique<StandInServer>();
        download = std::make_unique<StandInServer>();
        Define(CONFIG_PLUGBOLETO_URL_API, api->url().toUtf8());
        Define(CONFIG_PLUGBOLETO_URL_DOWNLOAD, download->url().toUtf8());
        Define(CONFIG_PLUGBOLETO_CNPJ_SH, "11222333000181");
        Define(CONFIG_PLUGBOLETO_TOKEN_SH, "0123456789abcdef0123456789abcdef");
        Define(CONFIG_PLUGBOLETO_CNPJ_CEDENTE, "44555666000172");
        // Zero waits, so that the client doesn't hold up the tests between its requests.
        Define(CONFIG_PLUGBOLETO_ESPERA_CONSULTA, "0");
        Define(CONFIG_PLUGBOLETO_ESPERA_IMPRESSAO, "0");
        // The replies form a chain. Registration gives the id Pb302, the query reports that id as
        // SALVO, the print request answers with protocol P302, and the download path below ends in
        // that protocol. Changing one id or protocol alone breaks the chain.
        api->on("POST", "/api/v1/boletos/lote",
                StandInReply::json(200, R"({"_status":"sucesso","_mensagem":"","_dados":{"_sucesso":[)"
                                        R"({"idintegracao":"Pb302","situacao":"SALVO","TituloNumeroDocumento":"7302-1"}],)"
                                        R"("_falha":[]}})"));
        api->on("GET", "/api/v1/boletos",
                StandInReply::json(200, R"({"_status":"sucesso","_dados":[{"idintegracao":"Pb302","situacao":"SALVO","motivo":""}]})"));
        api->on("POST", "/api/v1/boletos/impressao/lote",
                StandInReply::json(200, R"({"_status":"sucesso","_dados":{"protocolo":"P302"}})"));
        // Set on the download server, so this fetch does not appear in what Pedidos counts.
        download->on("GET", "/api/v1/boletos/impressao/lote/P302", StandInReply::text(200, Pdf(), "application/pdf"));
    }
    int Pedidos(const QByteArray &metodo, const QByteArray &caminho) const
    {
        int n = 0;
        // Each comparison adds 0 or 1. Both method and path must match, because registration and
        // query share the host and have similar paths.
        for (const StandInRequest &p : api->requests())
            n += p.method == metodo && p.path == caminho;
        return n;
    }
    std::unique_ptr<StandInServer> api, download;
};

} // namespace

// PlugBoleto road: the "." nosso número is replaced before registration, the
// boleto is registered, fetched into the stored boletos and opened; the
// detail window's stored-boleto list is refreshed.
TEST_F(PlugBoletoTituloReceber, NumeraRegistraArmazenaEAbre)
{
    auto &w = Janela(69302, false, true);
    w.B_Visualiza->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    ASSERT_EQ(mensagens, QStringList()) << mensagens.join(u'\n').toStdString();
    const QString numero = valor("SELECT numero_titulo_banco FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = 69302");
    // The account's counter starts at 0 in the demo rows, so the first number given is 1, written
    // with zeros to eight digits.
    EXPECT_EQ(numero, "00000001");
    ASSERT_EQ(Pedidos("POST", "/api/v1/boletos/lote"), 1);
    for (const StandInRequest &p : api->requests()) {
        if (p.path == "/api/v1/boletos/lote") {
            // The number sent must be the one stored in the title. Had the boleto been registered
            // before it was numbered, the body would still carry the ".".
            EXPECT_TRUE(p.body.contains("\"TituloNossoNumero\":\"00000001\"")) << p.body.toStdString();
        }
    }
    EXPECT_EQ(valor("SELECT id_integracao_plugboleto FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = 69302"),
              "Pb302");
    // In LIKE the underscore stands for any single character and the % for any run of them. The
    // pattern fixes the "pb" at the start and the id with its extension at the end, and leaves the
    // middle open.
    EXPECT_EQ(valor("SELECT nome_arquivo LIKE 'pb_%_Pb302.pdf' FROM kavro_fin.titulo_receber_boleto "
                    "WHERE sequencial_titulo_receber = 69302"),
              "True");
    ASSERT_EQ(desktop.size(), 1);
    EXPECT_TRUE(desktop.value(0).startsWith("xdg-open") && desktop.value(0).endsWith("QUORVANEPlugBoleto.pdf"))
        << desktop.value(0).toStdString();
    // One refresh for the one boleto stored; 0 would leave the detail window showing an outdated
    // list.
    EXPECT_EQ(detalhe.reaberturas, 1);
}

// The window never posts again a title the service may hold: a registered
// title goes straight to the fetch and the print; a title whose last
// inclusion had no answer is asked about (No by default) and sent again only
// on the clerk's Yes.
TEST_F(PlugBoletoTituloReceber, TituloQueOServicoPodeTerNaoVaiDeNovo)
{
    struct Caso {
        const char *nome;
        const char *id;       // the title's id before the action
        bool marcado;         // an inclusion without answer before the action
        ModalResult resposta; // to the question
        // Registrations expected to reach the service in this case.
        int posts;
        const char *depois;   // id/marked after the action
        int abertos;          // boleto opened
    };
    // The first case would answer No, but no question may appear there. The other two start from
    // the same marked title and differ only in the answer, so the answer alone decides between no
    // registration and one.
    const Caso casos[] = {
        {"registered", "'Pb302'", false, ModalResult::No, 0, "Pb302/false", 1},
        {"marked, the clerk says No", "NULL", true, ModalResult::No, 0, "-/true", 0},
        {"marked, the clerk checked and says Yes", "NULL", true, ModalResult::Yes, 1, "Pb302/false", 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The id is put into the statement as SQL text, so the table of cases carries its own
        // quotes or the word NULL. A marked title also gets a fixed time and user, which the
        // question must show.
        testsupport::execAdmin(QStringLiteral("UPDATE kavro_fin.titulo_receber SET id_integracao_plugboleto = %1, "
                                              "inclusao_plugboleto_incerta_em = %2, inclusao_plugboleto_incerta_usuario = %3 "
                                              "WHERE sequencial_titulo_receber = 69302")
                                   .arg(QString::fromLatin1(c.id),
                                        c.marcado ? QStringLiteral("TIMESTAMP '2026-12-01 10:30'") : QStringLiteral("NULL"),
                                        c.marcado ? QStringLiteral("'OUTRA'") : QStringLiteral("NULL"))
                                   .toStdString());
        // Requests and desktop commands gathered by the previous case would otherwise be counted
        // again in this one.
        api->clearRequests();
        desktop.clear();
        QList<ModalRequest> perguntas;
        // A box with a Yes button counts as the question: it is kept and answered as the case
        // says. Other boxes are closed with OK. The hook is local to the loop body, so each case
        // starts with a fresh one.
        ScopedModalHook responde([&](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Message && (r.buttons & mbYes)) {
                perguntas << r;
                return c.resposta;
            }
            return ModalResult::OK;
        });
        auto &w = Janela(69302, false, true);
        // An Abort may leave the click when the clerk declines. It is swallowed here because what
        // matters is the state afterwards, checked below in each case.
        try {
            w.B_Visualiza->Click();
        } catch (const Abort &) {
        }
        EXPECT_EQ(Pedidos("POST", "/api/v1/boletos/lote"), c.posts);
        // Joins id and mark into one text: "-/true" is a title without id that is still marked,
        // "Pb302/false" a registered one whose mark is gone. After No the mark must stay, so that
        // the next attempt asks again.
        EXPECT_EQ(valor("SELECT COALESCE(id_integracao_plugboleto, '-') || '/' || (inclusao_plugboleto_incerta_em IS NOT NULL) "
                        "FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = 69302"),
                  QString::fromLatin1(c.depois));
        EXPECT_EQ(desktop.size(), c.abertos);
        // Asserted, because the text of the first question is read next. A registered title must
        // not ask at all.
        ASSERT_EQ(perguntas.size(), c.marcado ? 1 : 0);
        if (c.marcado) {
            // The stored time 2026-12-01 10:30 appears as 01/12/2026 10:30, with the user who made
            // the unanswered attempt.
            EXPECT_EQ(perguntas.value(0).text,
                      QStringLiteral("A inclusão deste boleto no PlugBoleto em 01/12/2026 10:30 por OUTRA ficou sem resposta "
                                     "do serviço, que pode ter registrado o boleto. Verifique no PlugBoleto antes de "
                                     "enviá-lo novamente.\n\nJá verificou e deseja enviar o boleto novamente?"));
            EXPECT_EQ(perguntas.value(0).type, MsgDlgType::Confirmation);
        }
        // Freed in each round, because the next call of Janela overwrites the global pointer.
        w.Free();
    }
}

// A nosso número the package cannot give stops the action before anything
// reaches the service, and the title keeps no half-made number.
TEST_F(PlugBoletoTituloReceber, NossoNumeroQueFalhaParaAAcao)
{
    // The trigger raises an error the moment a title's numero_titulo_banco is written, so the
    // failure comes from inside the numbering itself. RestauraDemo drops it before it updates the
    // titles.
    testsupport::execAdmin(R"SQL(
        CREATE OR REPLACE FUNCTION kavro_fin.recusa_numero() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN RAISE EXCEPTION 'Numeração do boleto indisponível'; END $$;
        CREATE TRIGGER recusa BEFORE UPDATE OF numero_titulo_banco ON kavro_fin.titulo_receber
            FOR EACH ROW EXECUTE FUNCTION kavro_fin.recusa_numero();
    )SQL");
    auto &w = Janela(69302, false, true);
    w.B_Imprime->Click();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens.value(0).contains("Numeração do boleto indisponível")) << mensagens.value(0).toStdString();
    // Nothing was registered: numbering comes first and its failure ends the action.
    EXPECT_EQ(Pedidos("POST", "/api/v1/boletos/lote"), 0);
    EXPECT_EQ(valor("SELECT numero_titulo_banco FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = 69302"), ".");
    // Title and account counter must go back together. A counter left at 1 would skip a number
    // that no boleto carries.
    EXPECT_EQ(valor("SELECT numero_boleto FROM kavro_fin.conta_corrente WHERE sequencial_conta_corrente = 6935"), "0");
    // The failure must also end the transaction; left open, it would take in whatever is next run
    // on this connection.
    EXPECT_FALSE(db->InTransaction());
}

namespace {

// Fixture of the complementary and substitute window. Its Janela hides the one of the base class,
// so tests built on it open this window and not the receivable boleto window.
class Complementar : public BoletoTituloReceber
{
protected:
    // The window as the detail window opens it on a title.
    TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar &Janela(double titulo, const QString &origem = QStringLiteral("C"))
    {
        // Both records are opened before the window is created, as the window fills its fields
        // from them when it is shown. The origin is also set before that, because the caption
        // depends on it: "C" gives Complementar and "S" Substituto.
        lista.Titulo(titulo, DateTime::fromDate(2026, 12, 1));
        detalhe.Titulo(titulo);
        F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar =
            Form::CreateForm<TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar>(nullptr);
        auto &w = *F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar;
        w.v_origem_processo = origem;
        w.show();
        w.DoShow();
        // Errors while showing are reported here, with their text, so each test begins from a
        // window that opened cleanly.
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        return w;
    }
    // The Yes/No question answered with `resposta`; other boxes as the fixture does.
    ScopedModalHook Responde(ModalResult resposta)
    {
        // The caller must keep the returned hook in a variable: it answers as long as that
        // variable lives, which is why tests put it in a block of its own. The answer is captured
        // by value, since the parameter is gone by then. Requests that are not messages are
        // cancelled, and message texts are recorded.
        return ScopedModalHook([this, resposta](ModalRequest &r) {
            if (r.kind != ModalRequest::Kind::Message)
                return ModalResult::Cancel;
            mensagens << r.text;
            return (r.buttons & mbYes) ? resposta : ModalResult::OK;
        });
    }
    QString Novo(const char *coluna)
    {
        // The argument is any SQL expression on the generated title, such as a column, a
        // comparison or count(*). Keys from 700000 are those of generated titles, so a test that
        // creates one title reads one row. After an undo, use count(*), which still returns a row
        // with 0.
        return valor(QStringLiteral("SELECT %1 FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber >= 700000")
                         .arg(QString::fromLatin1(coluna)));
    }
};

} // namespace

// The new title's number: the next instalment after the ones taken (7304-002
// exists, so 7304-003); created through the package, undone while it has no
// stored boleto.
TEST_F(Complementar, CriaComONumeroSeguinteEDesfaz)
{
    auto &w = Janela(69304);
    EXPECT_EQ(w.Caption(), u"Título a Receber Detalhe - Boleto Complementar");
    EXPECT_EQ(w.edtTitulo->Text(), "7304-003");
    EXPECT_EQ(w.txtCliente->Caption(), "9101 - Mercado Central Ltda");
    EXPECT_EQ(w.edtBanco->Text(), "341");
    EXPECT_EQ(w.edtContaCorrente->Text(), "13579");
    EXPECT_EQ(w.DataVencimento(), hoje) << "an overdue title's new due date is today";
    // Index 1 is "Atualizado", so unless the clerk changes it the new title takes the updated
    // value.
    EXPECT_EQ(w.cxRadioGroupValor->ItemIndex(), 1);
    // There is nothing to print until a title has been generated.
    EXPECT_FALSE(w.b_imprime->isEnabled());
    EXPECT_EQ(w.B_Gravar->x(), 0);
    // The details button comes straight after the save button, with no gap between them.
    EXPECT_EQ(w.b_detalhe->x(), w.B_Gravar->width());
    const QImage quadro = testsupport::windowPicture(&w, QStringLiteral(VALTRINO_TEST_OUT),
                                                     QStringLiteral("titulo_receber_boleto_complementar"));
    EXPECT_FALSE(testsupport::inkInField(quadro, &w, w.edtTitulo).isEmpty());

    w.B_Gravar->Click();
    ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // The message names the key the database gave, so the expected text is built from the new row.
    EXPECT_EQ(mensagens.value(0), "Conversão realizada com sucesso! Gerado a Chave " + Novo("sequencial_titulo_receber"));
    // The same button now undoes, so a second click doesn't make a second title.
    EXPECT_EQ(w.B_Gravar->Caption(), "&Desfazer");
    EXPECT_TRUE(w.b_imprime->isEnabled() && w.b_detalhe->isEnabled());
    EXPECT_EQ(Novo("numero_titulo"), "7304-003");
    EXPECT_EQ(Novo("data_vencimento = CAST(kavro.sysdate() AS date)"), "True");
    // The database compares the two values itself, so no rounding on the way to text or double can
    // disturb the result.
    EXPECT_EQ(Novo("valor = kavro_fin.pkg_titulo_receber__valor_atualizado(69304, CAST(kavro.sysdate() AS date))"),
              "True");
    // "C" is the origin and "VT" the value type of "Atualizado", joined by the query into "CVT".
    EXPECT_EQ(valor("SELECT origem_processo || tipo_valor FROM kavro_fin.conversao_receber"), "CVT");

    mensagens.clear();
    {
        // In its own block, so that the answer No ends before the next click is answered with Yes.
        auto nao = Responde(ModalResult::No);
        w.B_Gravar->Click();
    }
    // The whole list is compared: after No the question must be the one message, with no word of
    // success or refusal.
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Deseja realmente desfazer a Conversão do Título?")});
    EXPECT_EQ(Novo("count(*)"), "1");
    mensagens.clear();
    {
        auto sim = Responde(ModalResult::Yes);
        w.B_Gravar->Click();
    }
    // Index 0 is the question; the outcome comes after it.
    EXPECT_EQ(mensagens.value(1), "Conversão desfeita com sucesso!");
    EXPECT_EQ(Novo("count(*)"), "0");
    // The undo has to remove the conversion items along with the title, or the source title would
    // stay tied to one that no longer exists.
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.item_conversao_receber"), "0");
    EXPECT_EQ(w.B_Gravar->Caption(), "&Gravar");
    EXPECT_FALSE(w.b_imprime->isEnabled());
}

// Once a boleto of the new title is stored, undo is refused and nothing goes.
TEST_F(Complementar, DesfazerRecusadoComBoletoArmazenado)
{
    auto &w = Janela(69304, QStringLiteral("S"));
    EXPECT_EQ(w.Caption(), u"Título a Receber Detalhe - Boleto Substituto");
    w.B_Gravar->Click();
    const QString novo = Novo("sequencial_titulo_receber");
    // Stored straight into the table, which gives the new title a boleto without going through the
    // print windows.
    testsupport::execAdmin(QStringLiteral("INSERT INTO kavro_fin.titulo_receber_boleto (id_titulo_receber_boleto, "
                                          "sequencial_titulo_receber, nome_arquivo, boleto_impresso) "
                                          "VALUES (69399, %1, 'Tit.pdf', 'x')").arg(novo).toUtf8().constData());
    mensagens.clear();
    {
        auto sim = Responde(ModalResult::Yes);
        w.B_Gravar->Click();
    }
    // The refusal comes after the question has been answered Yes, hence index 1.
    EXPECT_EQ(mensagens.value(1), "Operação não permitida o boleto já foi impresso!");
    EXPECT_EQ(Novo("count(*)"), "1");
    EXPECT_EQ(w.B_Gravar->Caption(), "&Desfazer");

    // Print opens the stored boleto; no boleto window.
    int janelas = 0;
    // Counts modal windows and cancels them, so an unexpected boleto window fails the check and
    // doesn't block the test.
    janela = [&](Form *) {
        ++janelas;
        return ModalResult::Cancel;
    };
    w.b_imprime->Click();
    EXPECT_EQ(janelas, 0);
    ASSERT_EQ(desktop.size(), 1);
    // The opened file carries the name stored with the boleto, so it is the stored row that was
    // used.
    EXPECT_TRUE(desktop.value(0).startsWith("xdg-open") && desktop.value(0).endsWith("Tit.pdf"))
        << desktop.value(0).toStdString();
}

// A "CO" species fills the bank with its own and locks it, unless the title
// has a correspondent bank; another species opens it again.
TEST_F(Complementar, EspecieCOTravaOBanco)
{
    auto &w = Janela(69304);
    // A bank other than the species' own, so that the change to 341 can be seen. Setting the text
    // doesn't move the focus, so the exit handler is called directly.
    w.edtBanco->SetText(QStringLiteral("237"));
    w.edtEspecieCobranca->SetText(QStringLiteral("6931"));
    w.edtEspecieCobrancaExit(w.edtEspecieCobranca);
    EXPECT_EQ(w.edtBanco->Text(), "341");
    EXPECT_EQ(w.txtDescricaoEspecieCobranca->Caption(), "COBRANÇA ITAÚ");
    EXPECT_FALSE(w.edtBanco->isEnabled());
    EXPECT_FALSE(w.btnBanco->isEnabled());
    EXPECT_TRUE(w.edtContaCorrente->Text().isEmpty()) << "the account is emptied";
    w.edtEspecieCobranca->SetText(QStringLiteral("6932"));
    w.edtEspecieCobrancaExit(w.edtEspecieCobranca);
    EXPECT_TRUE(w.edtBanco->isEnabled());
    w.Free();
    // Cleared by hand because the window was freed here; TearDown looks at this pointer.
    F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar = nullptr;

    auto &c = Janela(69303);
    EXPECT_EQ(c.edtBanco->Text(), "341") << "the correspondent bank";
    EXPECT_EQ(c.edtContaCorrente->Text(), "13579");
    c.edtBanco->SetText(QStringLiteral("237"));
    c.edtEspecieCobranca->SetText(QStringLiteral("6931"));
    c.edtEspecieCobrancaExit(c.edtEspecieCobranca);
    // The typed bank 237 stays: for a title with a correspondent bank the same species 6931
    // neither replaces the bank nor locks it.
    EXPECT_EQ(c.edtBanco->Text(), "237");
    EXPECT_TRUE(c.edtBanco->isEnabled());
}

// Print of the new title without a stored boleto: refused with the warning
// while its account and species are not homologated; otherwise the
// receivable boleto window opens for the new title.
TEST_F(Complementar, ImprimeAbreAJanelaDoBoletoQuandoHomologada)
{
    auto &w = Janela(69304);
    w.B_Gravar->Click();
    QStringList abertas;
    janela = [&](Form *f) {
        // The title is read through the global pointer while the window is open, since the window
        // is released as soon as the modal call ends.
        abertas << f->objectName() + u' ' + QString::number(F_Titulo_Receber_Novo_Detalhe_Boleto->SequencialTitulo, 'f', 0);
        return ModalResult::Cancel;
    };
    // Drops the message of the successful save, so that index 0 below is the warning.
    mensagens.clear();
    w.b_imprime->Click();
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_TRUE(mensagens.value(0).startsWith("ATENÇÃO: Não está homologada a impressão de boleto para a conta 13579"))
        << mensagens.value(0).toStdString();

    // The same window prints after this insert without being reopened, so the homologation is
    // looked up at each click. RestauraDemo removes the row by its account, 6941.
    testsupport::execAdmin("INSERT INTO kavro_fin.homologacao_boleto (sequencial_conta_corrente, id_especie_cobranca) "
                           "VALUES (6941, 69)");
    w.b_imprime->Click();
    EXPECT_EQ(abertas, QStringList{"F_Titulo_Receber_Novo_Detalhe_Boleto " + Novo("sequencial_titulo_receber")});
    EXPECT_EQ(F_Titulo_Receber_Novo_Detalhe_Boleto, nullptr) << "released";

    // The details window shows the new title.
    QStringList detalhes;
    // Replaces the earlier handler. The cast is right only because the details button opens this
    // type of window. Captions are read here, while the window is open: index 4 is the title
    // number, and of index 17 it is only asked that it is not empty.
    janela = [&](Form *f) {
        auto *v = static_cast<TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza *>(f);
        detalhes << v->Valores.value(4)->Caption() << v->Valores.value(17)->Caption();
        testsupport::windowPicture(f, QStringLiteral(VALTRINO_TEST_OUT), QStringLiteral("titulo_receber_boleto_visualiza"));
        return ModalResult::Cancel;
    };
    w.b_detalhe->Click();
    // Two captions are added per window, so 2 also means that it opened once.
    ASSERT_EQ(detalhes.size(), 2);
    EXPECT_EQ(detalhes.value(0), "7304-003");
    EXPECT_FALSE(detalhes.value(1).isEmpty());
}

// An account number shared by two agencies of the bank leads to the
// look-up: cancelled, the account is emptied; a row chosen fills it.
TEST_F(Complementar, ContaRepetidaPedeAPesquisa)
{
    // The new account has the same bank and number as the demo one but another agency, so the
    // typed number no longer points to a single account. The agency is inserted first because the
    // account refers to it.
    testsupport::execAdmin(R"SQL(
        INSERT INTO kavro_fin.agencia (codigo_banco, codigo_agencia, digito, nome) VALUES (341, '0913', '1', 'Paulista');
        INSERT INTO kavro_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa, codigo_banco, codigo_agencia,
            numero_conta, digito, nome) VALUES (6936, 1, 341, '0913', '13579', '9', 'Itaú segunda agência');
    )SQL");
    TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
    // Its destructor frees the look-up window on every way out of the test, including an ASSERT
    // that returns early.
    struct Libera {
        ~Libera()
        {
            TF_PesquisaGlobal5->Free();
            TF_PesquisaGlobal5 = nullptr;
        }
    } libera;
    auto &w = Janela(69304);
    janela = [](Form *) { return ModalResult::Cancel; };
    w.edtContaCorrente->SetText(QStringLiteral("13579"));
    w.edtContaCorrenteExit(w.edtContaCorrente);
    EXPECT_EQ(mensagens.value(0), u"Existem várias contas correntes com o número informado..\r\n"
                                  u" Informe a conta corrente desejada na pesquisa a seguir!");
    EXPECT_TRUE(w.edtContaCorrente->Text().isEmpty());
    // The key is emptied with the text. Were it kept, the title could be saved with an account the
    // clerk no longer sees.
    EXPECT_EQ(w.v_sequencial_conta_corrente, 0);

    // Works the look-up as a clerk would: search by name, containing "segunda". Of the two
    // accounts that share the number only the new one has it in its name.
    janela = [](Form *) {
        auto *f = TF_PesquisaGlobal5;
        f->ComboBox1->SetItemIndex(f->ComboBox1->findText(QStringLiteral("Nome")));
        f->ComboBox2->SetItemIndex(f->ComboBox2->findText(QStringLiteral("Contendo")));
        f->Word_Search->SetText(QStringLiteral("segunda"));
        f->B_Localiza->Click();
        return ModalResult::None;
    };
    w.edtContaCorrente->SetText(QStringLiteral("13579"));
    w.edtContaCorrenteExit(w.edtContaCorrente);
    // Both accounts show the number 13579, so only the key and the name prove which of them was
    // chosen.
    EXPECT_EQ(w.v_sequencial_conta_corrente, 6936);
    EXPECT_EQ(w.txtDescricaoContaCorrente->Caption(), u"Itaú segunda agência");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Leaving the commitment: the commitment itself must be active and
// financial; with the unified chart, its ledger account (and the detail
// window fills the cost object first).
TEST_F(Complementar, EmpenhoConferidoAoSair)
{
    auto &w = Janela(69304);
    // A null mensagem means the commitment is accepted, with no message and no abort. Commitment
    // 6931 comes twice: accepted with separate charts, refused with the unified one because there
    // its ledger account is what counts.
    struct Caso {
        int unificado;
        const char *empenho;
        const char *mensagem;
    } casos[] = {
        {0, "6931", nullptr},
        {0, "6932", "Empenho Desativado!!"},
        {0, "502", "Empenho não ativado para Financeiro!!"},
        {1, "6931", "Conta Contábil Desativada!!"},
    };
    for (const Caso &c : casos) {
        mensagens.clear();
        // Set on the detail fake for each case, while the same window stays open.
        detalhe.plano_contas_unificado = c.unificado;
        w.edtContaContabil->SetText(QString::fromUtf8(c.empenho));
        bool abortou = false;
        try {
            w.edtContaContabilExit(w.edtContaContabil);
        } catch (const Abort &) {
            abortou = true;
        }
        // Refusal and abort must go together: a refused commitment stops the exit with an Abort,
        // and an accepted one lets it through.
        EXPECT_EQ(abortou, c.mensagem != nullptr) << c.empenho;
        EXPECT_EQ(mensagens.value(0), c.mensagem ? QString::fromUtf8(c.mensagem) : QString()) << c.empenho;
    }
    // A single entry, from the last case: the detail window is called only with the unified chart,
    // although 6931 was also left once without it.
    EXPECT_EQ(detalhe.empenhos, QStringList{"6931"});
}
