// The boleto actions of the receivable detail window (which action a title
// allows, what the boleto windows are handed, the e-mail of the newest
// boleto, the PEFIN boleto), the list's batch of boletos and its CSV export.
#include "receivables/TituloReceberBoletoRegras.h"
#include "receivables/TituloReceberExportacao.h"
#include "receivables/tests/ListaTituloReceberTest.h"

#include "boleto/titulo_receber/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "boleto/titulo_receber/U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"
#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/U_Notify.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "platform/types/Exception.h"
#include "platform/ui/Controls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace TituloReceberBoleto;
using testsupport::execAdmin;

// Decodes the literal as UTF-8, so the accented Portuguese messages compare equal to the text the
// program produces.
QString S(const char *t) { return QString::fromUtf8(t); }

// --- Rules without the window ---------------------------------------------------------------------

TEST(TituloReceberBoletoRegras, WhichActionATitleAllowsAndTheRefusalOfTheOthers)
{
    // Builds one title's facts in the order the table below lists them: has a boleto, unauthorised
    // invoice number (empty for none), has a receipt, value modified, came from a boleto, removals
    // at the bank, updated value. The cancellation instruction is fixed at 9, which is why the
    // refusals below say "(9)".
    const auto situacao = [](bool boleto, const char *nota, bool recebido, bool modificado, bool origemBoleto,
                             int retirada, double atualizado) {
        SituacaoBoleto s;
        s.TemBoleto = boleto;
        s.NotaNaoAutorizada = S(nota);
        s.TemRecebimento = recebido;
        s.ValorModificado = modificado;
        s.OrigemBoleto = origemBoleto;
        s.RetiradaBanco = retirada;
        s.ValorAtualizado = atualizado;
        s.CodigoInstrucaoCancelamento = S("9");
        return s;
    };
    const QString nota = S("Só é possível visualizar o boleto se a Nota Fiscal 7703 estiver Autorizada! Por favor, verifique!");
    const QString semBoleto = S("Não é permitido gerar um complemento se não foi gerado boleto! Por favor, verifique!");
    const QString recebido = MensagemPossuiRecebimento();
    const QString semRecebimento =
        S("Operação não permitida porque o título não possui histórico de recebimento! Por favor utilize a opção Substituir!");
    // The complement and the substitute word the missing removal differently: the complement's
    // text adds "ou já está baixado", while the substitute has a refusal of its own for a settled
    // title.
    const QString semRetiradaC =
        S("Operação não permitida! O título não possui a instrução (9) de retirada do banco, ou já está baixado. Por favor verifique!");
    const QString semRetiradaS =
        S("Operação não permitida! O título não possui a instrução (9) de retirada do banco. Por favor verifique!");
    const QString baixado = S("Operação não permitida porque o título já foi baixado. Por favor verifique!");
    const QString origemC =
        S("Não é permitido gerar um Boleto Complementar de um Título que foi originado de um Boleto Substituto ou Complementar! ");
    const QString origemS =
        S("Não é permitido gerar um Boleto Substituto de um Título que foi originado de um Boleto Substituto ou Complementar! ");
    const QString segue = S("<segue>"), nada = S("<nada>");
    // Folds a decision into one string, so a single comparison covers the action, the message and
    // whether it aborts. An aborting refusal gets " [erro]" after its text; going on and doing
    // nothing get markers that no message can equal.
    const auto texto = [&](const Decisao &d) {
        if (d.Acao == Decisao::Segue)
            return segue;
        if (d.Acao == Decisao::Nada)
            return nada;
        return d.Texto + (d.Aborta ? S(" [erro]") : QString());
    };
    // The rows also fix which refusal wins when several apply. The last title has a receipt, yet
    // the substitute is refused for its origin, while the third row, with a receipt and no such
    // origin, gives the receipt message. The unauthorised invoice aborts all three actions. With a
    // removal and no receipt, an updated value of 100 lets the substitute go on and 0 makes it
    // answer that the title is settled.
    const struct {
        const char *caso;
        SituacaoBoleto titulo;
        QString atualizar, complementar, substituir;
    } casos[] = {
        {"new title, no boleto", situacao(false, "", false, false, false, 0, 100), segue, semBoleto, semBoleto},
        {"unauthorised invoice", situacao(true, "7703", false, false, false, 1, 100), nota + S(" [erro]"),
         nota + S(" [erro]"), nota + S(" [erro]")},
        {"partly received with removal", situacao(true, "", true, false, false, 1, 40), recebido, segue, recebido},
        {"partly received without removal", situacao(true, "", true, false, false, 0, 40), recebido, semRetiradaC, recebido},
        {"value changed by an instruction", situacao(true, "", false, true, false, 0, 100), MensagemValorModificado(),
         semRecebimento, semRetiradaS},
        {"not received, with removal", situacao(true, "", false, false, false, 1, 100), segue, semRecebimento, segue},
        {"removal but nothing left", situacao(true, "", false, false, false, 1, 0), segue, semRecebimento, baixado},
        {"came from a substitute boleto", situacao(true, "", true, false, true, 1, 100), recebido, origemC + S(" [erro]"),
         origemS + S(" [erro]")},
    };
    // The case name is streamed into each failure, because the three expectations share their
    // lines across all the rows.
    for (const auto &c : casos) {
        EXPECT_EQ(texto(DecideAtualizar(c.titulo)), c.atualizar) << c.caso;
        EXPECT_EQ(texto(DecideComplementar(c.titulo)), c.complementar) << c.caso;
        EXPECT_EQ(texto(DecideSubstituir(c.titulo)), c.substituir) << c.caso;
    }
    // With true as the second argument the message stops after its first sentence; the decisions
    // above add "Por favor, verifique!" to it.
    EXPECT_EQ(MensagemNotaNaoAutorizada(S("7703"), true),
              S("Só é possível visualizar o boleto se a Nota Fiscal 7703 estiver Autorizada!"));
    // The collection species is padded with zeros to five digits, so 7 is shown as 00007, and the
    // account stands between quotes with a space on each side.
    EXPECT_EQ(InconsistenciaHomologacao(S("24680"), 7),
              S("ATENÇÃO: Não está homologada a impressão de boleto para a conta \" 24680 \", espécie de cobrança 00007 "
                "e não será possível a emissão do boleto, por favor, contacte o administrador do sistema!"));
}

TEST(TituloReceberExportacao, AValueIsQuotedOnlyWhenItMust)
{
    // Spaces alone do not call for quotes; the value comes back unchanged.
    EXPECT_EQ(TituloReceberExportacao::ValorCSV(S("Comercial Horizonte Ltda")), S("Comercial Horizonte Ltda"));
    EXPECT_EQ(TituloReceberExportacao::ValorCSV(S("Silva, Souza")), S("\"Silva, Souza\""));
    // Inner quotes are doubled and the whole value is wrapped, so Loja "Central" is written as
    // "Loja ""Central""".
    EXPECT_EQ(TituloReceberExportacao::ValorCSV(S("Loja \"Central\"")), S("\"Loja \"\"Central\"\"\""));
    // A line break stays in the value as it is; the surrounding quotes keep it from ending the CSV
    // record.
    EXPECT_EQ(TituloReceberExportacao::ValorCSV(S("linha 1\nlinha 2")), S("\"linha 1\nlinha 2\""));
}

// --- With the database --------------------------------------------------------------------------------

// Title 69703: collection species 69 (type CO) in the homologated Itaú account
// 6973; 69701 is in account 6971, which has no homologation; 69005 has the
// PEFIN notice item 6901.
class TituloReceberBoletoTest : public TituloReceberDetalheTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the updates and hooks below are added on top of it and
        // TearDown takes them off in the opposite order.
        TituloReceberDetalheTest::SetUp();
        // As the list lists them: with a commitment and a title species.
        execAdmin("UPDATE kavro_fin.titulo_receber SET codigo_empenho = '3.5.01', sequencial_especie_titulo = 1"
                  " WHERE sequencial_titulo_receber IN (69005, 69701, 69703)");
        // Answers every modal request in place of a user, so no test waits for input. It records
        // what was shown and lets a test decide the result through resposta, arquivoEscolhido and
        // outras. The lambda holds this, so the hook must not outlive the fixture's members.
        gancho = std::make_unique<ScopedModalHook>([this](ModalRequest &r) {
            switch (r.kind) {
            case ModalRequest::Kind::Message:
                caixas << r.text;
                // A box with a Yes button is a question and gets the answer the test chose; any
                // other box is just acknowledged with OK.
                return (r.buttons & mbYes) ? resposta : ModalResult::OK;
            // The export's dialog takes a name no file has yet.
            case ModalRequest::Kind::SaveFile:
                // An empty arquivoEscolhido plays the user who cancels the dialog; otherwise the
                // name is handed back as the one typed.
                r.value = arquivoEscolhido;
                return arquivoEscolhido.isEmpty() ? ModalResult::Cancel : ModalResult::OK;
            case ModalRequest::Kind::Window:
                // The detail window is left out of abertas, so that list holds just the further
                // windows an action opens. The detail window is driven by janela instead.
                if (r.window != detalhe) {
                    abertas << QString::fromLatin1(r.window->metaObject()->className());
                    // The test can inspect the window while it is open. Without a handler it is
                    // cancelled at once, so nothing is generated behind the test's back.
                    return outras ? outras(r.window) : ModalResult::Cancel;
                }
                return janela ? janela(r.window) : ModalResult::Cancel;
            default:
                return ModalResult::Cancel;
            }
        });
        // Replaces the launcher that hands files to the desktop: the arguments are kept for the
        // test and success is reported, so no viewer starts. The former executor is saved because
        // TearDown must put it back for the tests that follow.
        anterior = DefineExecutorDesktop([this](const QString &, const QStringList &argumentos) {
            abertos << argumentos;
            return true;
        });
    }
    void TearDown() override
    {
        // Rows that point at others are deleted before the rows they point at: the relationship
        // and the fiscal note before the outgoing note, the conversion item before the conversion.
        // The boletos made here use ids from 636000 to 636999; one outside that range would stay
        // in the database after the test.
        execAdmin("DELETE FROM kavro_fin.titulo_receber_boleto WHERE id_titulo_receber_boleto BETWEEN 636000 AND 636999");
        execAdmin("DELETE FROM kavro_fin.relacionamento_titulo_receber WHERE id_relacionamento_titulo_receber = 636001");
        execAdmin("DELETE FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 636001");
        execAdmin("DELETE FROM kavro_mat.nota_saida WHERE sequencial_nota_saida = 636001");
        execAdmin("DELETE FROM kavro_fin.instrucao_titulo WHERE id_instrucao_titulo BETWEEN 636000 AND 636999");
        execAdmin("DELETE FROM kavro_fin.item_conversao_receber WHERE sequencial_conversao = 636001");
        execAdmin("DELETE FROM kavro_fin.conversao_receber WHERE sequencial_conversao = 636001");
        // These rows are removed by title and not by id, since the code under test inserts them
        // and the test does not choose their ids.
        execAdmin("DELETE FROM kavro_fin.titulo_receb_inconsistencia WHERE sequencial_titulo_receber IN (6451, 69701, 69703)");
        execAdmin("UPDATE kavro_ven.parametros SET codigo_instrucao_cancelamento = NULL WHERE codigo_empresa = 1");
        // Undoes the update made in SetUp for the same three titles.
        execAdmin("UPDATE kavro_fin.titulo_receber SET codigo_empenho = NULL, sequencial_especie_titulo = NULL"
                  " WHERE sequencial_titulo_receber IN (69005, 69701, 69703)");
        // The hook and the executor are released while the members they write to still exist, and
        // before the base fixture takes its own parts down.
        gancho.reset();
        DefineExecutorDesktop(anterior);
        TituloReceberDetalheTest::TearDown();
    }

    // A stored boleto of the title with its PDF bytes.
    void boleto(int id, int titulo, const char *nome, const char *criacao, const char *conteudo)
    {
        // The last three values go through one arg call, which fills %3, %4 and %5 in a single
        // pass, so a percent sign in the PDF text is not taken for a further placeholder. Values
        // are put straight between SQL quotes, so a name or content passed here must hold no
        // single quote. Origin 'M' is what the grid shows as "Manual".
        execAdmin(QStringLiteral("INSERT INTO kavro_fin.titulo_receber_boleto (id_titulo_receber_boleto,"
                                 " sequencial_titulo_receber, nome_arquivo, boleto_impresso, usuario_criacao, data_criacao,"
                                 " origem, valor_boleto) VALUES (%1, %2, '%3', convert_to('%5', 'UTF8'), 'ANA',"
                                 " TIMESTAMP '%4', 'M', 1000)")
                      .arg(id)
                      .arg(titulo)
                      .arg(S(nome), S(criacao), S(conteudo))
                      .toStdString());
    }

    // Texts of the message boxes in the order shown. Like the two lists below it grows through the
    // whole test, so a test with several steps clears it between them.
    QStringList caixas;
    // Class names of the modal windows opened besides the detail window; one letter apart from
    // abertos, which holds something else.
    QStringList abertas;
    // Argument lists given to the desktop executor, joined into one list; an entry here means that
    // a file would have been opened.
    QStringList abertos;
    // The answer to each box that has a Yes button. Yes is the default, so a test that expects a
    // refusal to generate must set No.
    ModalResult resposta = ModalResult::Yes;
    QString arquivoEscolhido;
    // Called with each window other than the detail window; its result becomes the window's modal
    // result. Left empty, such windows are cancelled.
    std::function<ModalResult(Form *)> outras;
    std::unique_ptr<ScopedModalHook> gancho;
    ExecutorDesktop anterior;
};

TEST_F(TituloReceberBoletoTest, ViewWithoutABoletoOffersToGenerateOneThroughTheUpdateAction)
{
    double titulo = 0;
    bool valorLivre = true;
    // The values are copied out while the window is open, because it is gone once the click
    // returns, as the last expectation of this test checks.
    outras = [&](Form *f) {
        if (auto *w = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe_Boleto *>(f)) {
            titulo = w->SequencialTitulo;
            valorLivre = w->rdgValorDocumento->isEnabled();
        }
        return ModalResult::Cancel;
    };
    resposta = ModalResult::No;
    mostra(69703, [&] { detalhe->btnVisualizaBoleto->Click(); });
    EXPECT_EQ(caixas, QStringList{S("ATENÇÃO: Não existe Boleto Gerado. Deseja gerar?")});
    EXPECT_TRUE(abertas.isEmpty()) << "No generates nothing";

    // The first answer left its text in the list; without clearing it the second round would be
    // mixed with it.
    caixas.clear();
    resposta = ModalResult::Yes;
    // The same button now goes past the question and ends in the print-options window for the same
    // title, which the handler cancels.
    mostra(69703, [&] { detalhe->btnVisualizaBoleto->Click(); });
    EXPECT_EQ(abertas, QStringList{S("TF_Titulo_Receber_Novo_Detalhe_Boleto")});
    EXPECT_EQ(titulo, 69703);
    EXPECT_FALSE(valorLivre) << "company 1 prints the boleto's face value only";
    EXPECT_EQ(F_Titulo_Receber_Novo_Detalhe_Boleto, nullptr) << "the window is released";
}

TEST_F(TituloReceberBoletoTest, AnUnauthorisedInvoiceStopsEveryActionAndAnAccountWithoutHomologationTheUpdate)
{
    // With a boleto stored, the view does not stop at the question whether to generate one, and
    // the complement and the substitute get past their check for a missing boleto.
    boleto(636001, 69703, "Tit69703.pdf", "2026-12-11 10:00:00", "%PDF-antigo");
    // The title reaches the invoice in two steps: the relationship links it to the outgoing note,
    // and the fiscal note in situation 'P' points at the same outgoing note. Number 7703 is the
    // one the message must quote.
    execAdmin("INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa) VALUES (636001, 7703, 1)");
    execAdmin("INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, sequencial_nota_saida, numero_documento, situacao)"
              " VALUES (636001, 636001, 7703, 'P')");
    execAdmin("INSERT INTO kavro_fin.relacionamento_titulo_receber (id_relacionamento_titulo_receber,"
              " sequencial_titulo_receber, sequencial_nota_saida) VALUES (636001, 69703, 636001)");
    mostra(69703, [&] {
        // Four clicks in one showing of the window: each must give its own box, so a refusal by
        // one button must not keep the next from being checked.
        for (SpeedButton *b : {detalhe->btnVisualizaBoleto, detalhe->btnNovoBoleto, detalhe->btnComplementar,
                               detalhe->btnSubstituirBoleto})
            b->Click();
    });
    const QString nota = S("Só é possível visualizar o boleto se a Nota Fiscal 7703 estiver Autorizada! Por favor, verifique!");
    EXPECT_EQ(caixas, (QStringList{nota, nota, nota, nota}));
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_TRUE(abertos.isEmpty());

    // Authorised: the update goes on to the homologation of the title's
    // account, which 6971 lacks.
    execAdmin("UPDATE kavro_nfe.nota_fiscal SET situacao = 'A' WHERE id_nota_fiscal = 636001");
    // Just the account changes between the two rounds, so the new refusal can come from nothing
    // but the homologation.
    execAdmin("UPDATE kavro_fin.titulo_receber SET sequencial_conta_corrente = 6971 WHERE sequencial_titulo_receber = 69703");
    caixas.clear();
    mostra(69703, [&] { detalhe->btnNovoBoleto->Click(); });
    // Put back before the expectations: a failing ASSERT leaves the test at once, and TearDown
    // does not reset the account.
    execAdmin("UPDATE kavro_fin.titulo_receber SET sequencial_conta_corrente = 6973 WHERE sequencial_titulo_receber = 69703");
    // Guards the index in the next line; an empty list would otherwise be read out of bounds.
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].startsWith(S("ATENÇÃO: Não está homologada a impressão de boleto para a conta 24680"))) << caixas[0].toStdString();
    EXPECT_TRUE(abertas.isEmpty());
}

TEST_F(TituloReceberBoletoTest, ASubstituteNeedsTheRemovalInstructionAndATitleFromASubstituteGetsNone)
{
    boleto(636002, 69703, "Tit69703.pdf", "2026-12-11 10:00:00", "%PDF-1");
    // The refusal quotes the code from the company's parameters, so 634 must appear in it where
    // the rules test above shows 9.
    execAdmin("UPDATE kavro_ven.parametros SET codigo_instrucao_cancelamento = 634 WHERE codigo_empresa = 1");
    const QString semRetirada =
        S("Operação não permitida! O título não possui a instrução (634) de retirada do banco. Por favor verifique!");
    mostra(69703, [&] { detalhe->btnSubstituirBoleto->Click(); });
    EXPECT_EQ(caixas, QStringList{semRetirada});

    // With the removal instruction: the substitute window; the complement still
    // needs a receipt.
    execAdmin("INSERT INTO kavro_fin.instrucao_titulo (id_instrucao_titulo, sequencial_titulo_receber,"
              " codigo_instrucao_cobranca, data, data_criacao, usuario_criacao) VALUES (636001, 69703, 634,"
              " TIMESTAMP '2026-12-12 09:00:00', TIMESTAMP '2026-12-12 09:00:00', 'ANA')");
    QString origem;
    outras = [&](Form *f) {
        // The complement and the substitute share this window class, so the origin it carries is
        // what tells them apart; the substitute must hand over "S".
        if (auto *w = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar *>(f))
            origem = w->v_origem_processo;
        return ModalResult::Cancel;
    };
    caixas.clear();
    QString aberto;
    // Both buttons are pressed in the same showing. The substitute opens its window, which is
    // cancelled; the open value is read after that and before the complement is tried, so it shows
    // the state the substitute action left on the row.
    mostra(69703, [&] {
        detalhe->btnSubstituirBoleto->Click();
        aberto = q().FieldByName(S("VALOR_ABERTO")).AsString();
        detalhe->btnComplementar->Click();
    });
    EXPECT_EQ(abertas, QStringList{S("TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar")});
    EXPECT_EQ(origem, S("S"));
    EXPECT_EQ(aberto, S("1000")) << "the open value read back";
    EXPECT_EQ(caixas, QStringList{S("Operação não permitida porque o título não possui histórico de recebimento! Por favor "
                                    "utilize a opção Substituir!")});

    // A title made by a substitute boleto gets no other.
    execAdmin("INSERT INTO kavro_fin.conversao_receber (sequencial_conversao, data, usuario, origem_processo)"
              " VALUES (636001, TIMESTAMP '2026-12-13 10:00:00', 'ANA', 'S')");
    execAdmin("INSERT INTO kavro_fin.item_conversao_receber (id_item_conversao_receber, sequencial_conversao,"
              " sequencial_titulo_origem, sequencial_titulo_destino) VALUES (636001, 636001, 69701, 69703)");
    caixas.clear();
    abertas.clear();
    mostra(69703, [&] { detalhe->btnSubstituirBoleto->Click(); });
    EXPECT_EQ(caixas, QStringList{S("Não é permitido gerar um Boleto Substituto de um Título que foi originado de um "
                                    "Boleto Substituto ou Complementar! ")});
    EXPECT_TRUE(abertas.isEmpty());
}

TEST_F(TituloReceberBoletoTest, TheEmailAndTheViewCarryTheNewestBoletoUnderItsBaseNameInThePrivateFolder)
{
    // The newer boleto has a stored name that climbs out of its folder, and the two contents
    // differ, so both the choice of the row and the handling of the name can be seen in the
    // result.
    boleto(636003, 69703, "Tit69703_velho.pdf", "2026-12-11 10:00:00", "%PDF-velho");
    boleto(636004, 69703, "../../novo.pdf", "2026-12-12 10:00:00", "%PDF-novo");
    // Shared pointers keep the attachments alive after the notification window is closed, when
    // they are examined.
    QList<std::shared_ptr<TAnexo>> anexos;
    QList<TTag> tags;
    QString assunto;
    outras = [&](Form *f) {
        if (auto *n = dynamic_cast<TF_Notify *>(f)) {
            anexos = n->listaAnexos;
            if (!n->ListaEntidades.isEmpty())
                tags = n->ListaEntidades[0]->ListaTags;
            assunto = n->edtAssunto->Text();
        }
        return ModalResult::Cancel;
    };
    QString grade;
    mostra(69703, [&] {
        // Read before the cursor moves: the first row of the grid must be the newest boleto. Last
        // then selects the older one, so an action that used the selected row would send the wrong
        // file.
        Query &b = *detalhe->qryTituloReceberBoleto;
        grade = b.FieldByName(S("ID_TITULO_RECEBER_BOLETO")).AsString() + S(" ") + b.FieldByName(S("DESCRICAO_ORIGEM")).AsString();
        b.Last(); // the older boleto selected
        detalhe->btnEnvia->Click();
        detalhe->btnVisualizaBoleto->Click();
    });
    EXPECT_EQ(grade, S("636004 Manual")) << "newest first";
    // The single box is the question of the e-mail button, answered Yes by default; the view asks
    // nothing because a boleto exists.
    EXPECT_EQ(caixas, QStringList{S("Deseja Gerar Notificação para o Título Selecionado?")});
    ASSERT_EQ(anexos.size(), 1);
    EXPECT_EQ(anexos[0]->nomeArquivo, S("novo.pdf"));
    // Both paths are normalised first, so a trailing or doubled separator does not make equal
    // folders differ.
    EXPECT_EQ(QDir::cleanPath(QFileInfo(anexos[0]->caminhoArquivo).absolutePath()), QDir::cleanPath(RetornaDiretorioPrivado()));
    QFile pdf(anexos[0]->caminhoArquivo);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The bytes prove that the file was written from the newer row; the name alone would not show
    // a stale or wrong content.
    EXPECT_EQ(pdf.readAll(), QByteArray("%PDF-novo"));
    QStringList nomes;
    for (const TTag &t : tags)
        nomes << t.variavel;
    // The order counts as well as the names, since the values below are read by position: 6 is
    // <LISTA_ANEXO> and 23 is <TITULO_DATA_VENCIMENTO>.
    EXPECT_EQ(nomes, (QStringList{S("<EMPRESA_CNPJ>"), S("<EMPRESA_RAZAO_SOCIAL>"), S("<EMPRESA_ENDERECO>"),
                                  S("<EMPRESA_CEP>"), S("<EMPRESA_UF>"), S("<EMPRESA_CIDADE>"), S("<LISTA_ANEXO>"),
                                  S("<CLIENTE_CNPJ>"), S("<CLIENTE_RAZAO_SOCIAL>"), S("<CLIENTE_LISTA_ATRASADOS>"),
                                  S("<CLIENTE_TOTAL_ATRASADOS>"), S("<CLIENTE_LISTA_VENCER>"), S("<CLIENTE_TOTAL_VENCER>"),
                                  S("<CLIENTE_LISTA_ABERTOS>"), S("<CLIENTE_TOTAL_ABERTOS>"), S("<CLIENTE_LIMITE_CREDITO>"),
                                  S("<CLIENTE_SALDO_LIMITE_CREDITO>"), S("<DATA_REMESSA>"), S("<CONTA_REMESSA>"),
                                  S("<AGENCIA_REMESSA>"), S("<CLIENTE_TITULOS_VENCIMENTO_DIA>"),
                                  S("<RAZAO_SOCIAL_REPRESENTANTE>"), S("<TITULO_NUMERO_NOTA>"),
                                  S("<TITULO_DATA_VENCIMENTO>")}));
    // Stops the test before tags[23] is read from a shorter list.
    ASSERT_EQ(tags.size(), 24);
    EXPECT_EQ(tags[6].valor, S("novo.pdf"));
    EXPECT_EQ(tags[23].valor, S("15/01/2027"));
    EXPECT_FALSE(assunto.isEmpty()) << "the company's boleto text";
    // "Visualiza" opens the same newest file, never a path from the stored name.
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(QFileInfo(abertos[0]).fileName(), S("novo.pdf"));
    EXPECT_FALSE(abertos[0].contains(S("..")));
}

TEST_F(TituloReceberBoletoTest, ThePefinBoletoIsStoredWithTheItemAndItsTemporaryTitleDoesNotStay)
{
    // Three rounds follow on this remittance: still open, closed with a boleto that cannot be
    // stored, and closed with one that can. The null closing date makes the first round refuse.
    execAdmin("INSERT INTO kavro_fin.serasa_pefin (id_serasa_pefin, numero_remessa, data_fechamento, usuario_fechamento)"
              " VALUES (636001, 77, NULL, NULL)");
    execAdmin("UPDATE kavro_fin.serasa_pefin_item SET id_serasa_pefin = 636001, codigo_empresa = 1, valor_boleto = 1030,"
              " data_vencimento = DATE '2027-02-15', data_emissao = DATE '2026-12-16', numero_titulo = 'P-7005',"
              " data_base = DATE '2026-12-17' WHERE id_serasa_pefin_item = 6901");
    execAdmin("INSERT INTO kavro_fin.serasa_pefin_item_documento VALUES (6901, 69005, 'B')");
    // Taken before the first click; both later counts are compared with it, so a temporary title
    // that stays behind shows up as one row more.
    const QString titulosAntes = valor(S("SELECT count(*) FROM kavro_fin.titulo_receber"));
    mostra(69005, [&] {
        detalhe->AbreSerasa();
        detalhe->btnVisualizaBoletoSerasa->Click();
    });
    EXPECT_EQ(caixas, QStringList{S("Atenção! Não é possivel visualizar o boleto pois a remessa 77 ainda não foi fechada. "
                                    "Por favor, verifique!")});
    execAdmin("UPDATE kavro_fin.serasa_pefin SET data_fechamento = TIMESTAMP '2026-12-16 18:00:00',"
              " usuario_fechamento = 'ANA' WHERE id_serasa_pefin = 636001");
    // The boleto cannot be stored: the temporary title goes with the rollback.
    execAdmin("CREATE OR REPLACE FUNCTION public.recusa_boleto_pefin() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
              " RAISE EXCEPTION 'boleto recusado'; END $$;"
              " CREATE TRIGGER recusa BEFORE UPDATE OF boleto_impresso ON kavro_fin.serasa_pefin_item"
              " FOR EACH ROW EXECUTE FUNCTION public.recusa_boleto_pefin()");
    mostra(69005, [&] {
        detalhe->AbreSerasa();
        detalhe->btnVisualizaBoletoSerasa->Click();
    });
    // Dropped before the expectations and before the last round, which must be able to store the
    // boleto; the clean-up update further down names that column too.
    execAdmin("DROP TRIGGER recusa ON kavro_fin.serasa_pefin_item; DROP FUNCTION public.recusa_boleto_pefin()");
    // The two lists are joined because the failure may be shown in a box or collected in erros;
    // the test asks just that the database's text reaches one of them.
    EXPECT_TRUE((caixas + erros).join(S("|")).contains(S("boleto recusado"))) << (caixas + erros).join(S("|")).toStdString();
    EXPECT_EQ(valor(S("SELECT count(*) FROM kavro_fin.titulo_receber")), titulosAntes) << "no temporary title left";
    // The dash makes a null visible in the comparison: after the rollback the item must not point
    // at a generated title.
    EXPECT_EQ(valor(S("SELECT COALESCE(sequencial_titulo_gerado::text, '-') FROM kavro_fin.serasa_pefin_item"
                      " WHERE id_serasa_pefin_item = 6901")),
              S("-"));
    // What the failed round left behind would otherwise break the expectations that no error
    // occurs and that one file is opened.
    caixas.clear();
    erros.clear();
    abertos.clear();
    mostra(69005, [&] {
        detalhe->AbreSerasa();
        detalhe->btnVisualizaBoletoSerasa->Click();
    });
    // Joins two facts into one text: whether the stored bytes begin with the PDF header, and the
    // generated title or a dash for null. "true -" therefore means stored, with no link to the
    // temporary title.
    const QString item = valor(S("SELECT (substr(boleto_impresso, 1, 5) = '%PDF-') || ' ' || COALESCE(sequencial_titulo_gerado::text, '-')"
                                 " FROM kavro_fin.serasa_pefin_item WHERE id_serasa_pefin_item = 6901"));
    const QString titulosDepois = valor(S("SELECT count(*) FROM kavro_fin.titulo_receber"));
    // The results have been read into variables, so the rows can be cleaned here and a failing
    // expectation below leaves none of them behind. The item belongs to the base data, so its
    // columns are emptied and the row stays; its link to the remittance goes before the remittance
    // does.
    execAdmin("DELETE FROM kavro_fin.serasa_pefin_item_documento WHERE id_serasa_pefin_item = 6901");
    execAdmin("UPDATE kavro_fin.serasa_pefin_item SET id_serasa_pefin = NULL, boleto_impresso = NULL, nome_arquivo = NULL,"
              " linha_digitavel = NULL, linha_instrucao_1 = NULL, local_pagamento = NULL WHERE id_serasa_pefin_item = 6901");
    execAdmin("DELETE FROM kavro_fin.serasa_pefin WHERE id_serasa_pefin = 636001");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(S(" | ")).toStdString();
    EXPECT_EQ(item, S("true -"));
    EXPECT_EQ(titulosDepois, titulosAntes);
    EXPECT_EQ(abertos.size(), 1) << "the boleto opened";
}

// --- The list's batch ---------------------------------------------------------------------------------

class LoteBoletoTest : public TituloReceberBoletoTest
{
protected:
    // Ticks rows of the list that is already open, through the dataset as the grid's check box
    // would. Ticks add up over several calls. A missing key fails the test, but ASSERT leaves this
    // helper alone and the calling test goes on.
    void marca(std::initializer_list<int> chaves)
    {
        for (int c : chaves) {
            ASSERT_TRUE(q().Locate(S("CHAVE"), Variant(c))) << c;
            q().Edit();
            campo("check").SetAsInteger(1);
            q().Post();
        }
    }
    // Reads the messages straight from the table in the order of their ids, not through the list;
    // the result is empty when the title has none.
    QStringList inconsistencias(int titulo)
    {
        QStringList r;
        const auto c = AbreSQL(QStringLiteral("SELECT mensagem FROM kavro_fin.titulo_receb_inconsistencia"
                                              " WHERE sequencial_titulo_receber = %1 ORDER BY id_titulo_receb_inconsistencia")
                                   .arg(titulo),
                               {});
        for (c->First(); !c->Eof(); c->Next())
            r << c->Fields(0).AsString();
        return r;
    }
};

TEST_F(LoteBoletoTest, TheQuestionSpeaksOfOneOrSeveralTitlesAndNoneIsRefused)
{
    abre(0);
    lista->b_BoletoClick(nullptr);
    EXPECT_EQ(caixas, QStringList{S("Nenhum título foi selecionado.")});
    marca({69703});
    resposta = ModalResult::No;
    caixas.clear();
    lista->b_BoletoClick(nullptr);
    // The refusal with No left 69703 ticked, so this second tick makes two titles and the question
    // must change to the plural.
    marca({69701});
    lista->b_BoletoClick(nullptr);
    EXPECT_EQ(caixas, (QStringList{S("Confirma a geração do boleto do Título selecionado?"),
                                   S("Confirma a geração dos boletos dos Títulos selecionados?")}));
    EXPECT_TRUE(abertas.isEmpty());
}

TEST_F(LoteBoletoTest, NewBoletosRecordWhatFailsPerTitleAndTheListIsReadAgainUnticked)
{
    // 6451 has a boleto and a species that is not of collection type, and an
    // old inconsistency; 69701's account has no homologation; 69703 is good.
    boleto(636005, 6451, "Tit6451.pdf", "2026-12-11 10:00:00", "%PDF-6451");
    // Put in before the batch runs, to see that the batch replaces a title's earlier messages and
    // does not add to them.
    lista->InsereInconsistencia(6451, S("Inconsistência de um lote anterior"));
    abre(0);
    marca({6451, 69701, 69703});
    bool lote = false, dataLivre = true;
    double titulo = 0;
    // Of the three titles 69703 alone should get this far, so the values kept here are those of
    // its window.
    outras = [&](Form *f) {
        if (auto *w = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe_Boleto *>(f)) {
            titulo = w->SequencialTitulo;
            lote = w->ImpressaoBoletoPelaTelaTituloReceber;
            dataLivre = !w->edtDataBase->ReadOnly();
        }
        return ModalResult::Cancel;
    };
    lista->b_BoletoClick(nullptr);
    EXPECT_EQ(caixas, QStringList{S("Confirma a geração dos boletos dos Títulos selecionados?")});
    // The new boleto of 69703 through the print-options window, told it runs in a batch.
    ASSERT_GE(abertas.size(), 1);
    // Cancelling the first window must not end the batch: the preview with the divergences still
    // has to come after it.
    EXPECT_EQ(abertas[0], S("TF_Titulo_Receber_Novo_Detalhe_Boleto"));
    EXPECT_EQ(titulo, 69703);
    EXPECT_TRUE(lote);
    EXPECT_TRUE(dataLivre) << "new boletos: base date and justification are typed";
    // The homologation failure brings the divergence report.
    EXPECT_EQ(abertas, (QStringList{S("TF_Titulo_Receber_Novo_Detalhe_Boleto"), S("TF_Preview")}));
    // The expected text is built with the same function as the program's; the rules test above
    // checks its wording literally. Species 69 gives 00069 here.
    EXPECT_EQ(inconsistencias(69701),
              QStringList{InconsistenciaHomologacao(S("24680"), 69)});
    EXPECT_EQ(inconsistencias(6451),
              QStringList{S("Somente é permitido gerar boletos para títulos de Espécie Cobrança do Tipo Cobrança!")})
        << "the earlier inconsistency replaced";
    EXPECT_TRUE(inconsistencias(69703).isEmpty());
    // The flag that says a batch is running must not stay set, or a boleto generated later from
    // the detail window would be treated as part of one.
    EXPECT_FALSE(detalhe->ImpressaoBoletoPelaTelaTituloReceber);
    // Walks the list after the batch and names the key of any row that is still ticked.
    for (q().First(); !q().Eof(); q().Next())
        EXPECT_EQ(campo("check").AsInteger(), 0) << campo("CHAVE").AsString().toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(S(" | ")).toStdString();
}

TEST_F(LoteBoletoTest, StoredBoletosArePrintedAgainWithTheChoiceMadeForTheFirst)
{
    boleto(636006, 69703, "Tit69703.pdf", "2026-12-11 10:00:00", "%PDF-69703");
    boleto(636007, 69701, "Tit69701.pdf", "2026-12-11 10:00:00", "%PDF-69701");
    // The batch walks the titles in the list's order, and a list without a
    // chosen sort comes in whatever order the database reads the rows (an
    // update moves a row): the clerk sorts by key, so 69701 comes first.
    lista->view_TituloReceberDataControllerSortingChanged({ColunaOrdenada{S("CHAVE"), false}});
    abre(0);
    marca({69701, 69703});
    int mostradas = 0;
    bool dataLivre = true;
    // Stands for a choice in the window: "V" is written to the list's field, although the window
    // itself ends with Cancel. The batch must go by the remembered choice when it reaches the next
    // title.
    outras = [&](Form *f) {
        if (auto *w = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe_Boleto *>(f)) {
            ++mostradas;
            dataLivre = !w->edtDataBase->ReadOnly();
            // The clerk chooses to view: remembered on the list.
            lista->ImprimeVisualiza = S("V");
        }
        return ModalResult::Cancel;
    };
    lista->b_BoletoClick(nullptr);
    // 69701 comes first and opens the window, which counts 1 and leaves "V"; 69703 then skips the
    // window and goes straight to the desktop executor, so abertos holds its file alone.
    EXPECT_EQ(mostradas, 1) << "only the first title opens the print-options window";
    EXPECT_FALSE(dataLivre) << "no new boletos: reprints keep the stored value";
    ASSERT_EQ(abertos.size(), 1) << "the second is opened with the remembered choice";
    EXPECT_EQ(QFileInfo(abertos[0]).fileName(), S("Tit69703.pdf"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(S(" | ")).toStdString();
}

// --- CSV export -------------------------------------------------------------------------------------------

TEST_F(TituloReceberBoletoTest, TheExportWritesTheListedRowsAsTheGoldenFileAndQuotesACommaOnly)
{
    // The folder and the exported files in it are removed when this object goes out of scope.
    QTemporaryDir pasta;
    // The chosen name already has the extension, to fix that the export appends ".csv" regardless:
    // the file to look for is titulos.csv.csv.
    arquivoEscolhido = pasta.filePath(S("titulos.csv"));
    // A value with a fraction makes the number format part of the comparison. It is set back right
    // after the export and before the expectations, so a failure does not leave it changed.
    execAdmin("UPDATE kavro_fin.titulo_receber SET valor = 1234.5 WHERE sequencial_titulo_receber = 6451");
    abre(6451);
    lista->b_exportarClick(nullptr);
    execAdmin("UPDATE kavro_fin.titulo_receber SET valor = 1500 WHERE sequencial_titulo_receber = 6451");
    EXPECT_EQ(caixas, QStringList{S("Arquivo gerado !")});
    QFile gerado(arquivoEscolhido + S(".csv"));
    ASSERT_TRUE(gerado.open(QIODevice::ReadOnly)) << "x.csv becomes x.csv.csv";
    QFile esperado(S(VALTRINO_TEST_DATA "/titulos_receber.csv"));
    ASSERT_TRUE(esperado.open(QIODevice::ReadOnly));
    // Compared byte by byte, so the encoding, the separators and the line ends count as much as
    // the values.
    EXPECT_EQ(gerado.readAll(), esperado.readAll());

    // A customer's name with a comma and quotes is one quoted value; the
    // cursor ends on the last row.
    execAdmin("UPDATE kavro_fin.cliente SET razao_social = 'Pampa, \"Campo\" Ltda' WHERE codigo_cliente = 6452");
    abre(0);
    // Formats the one row under the cursor, after moving to it. The export that follows walks the
    // rows itself, so the position left here does not matter to it.
    const QString linha6456 = [&] {
        q().Locate(S("CHAVE"), Variant(6456));
        return TituloReceberExportacao::Linha(q());
    }();
    caixas.clear();
    lista->b_exportarClick(nullptr);
    // Read before any other step can move the cursor.
    const bool ultima = q().RecNo() == q().RecordCount();
    execAdmin("UPDATE kavro_fin.cliente SET razao_social = 'Agropecuária Pampa Ltda' WHERE codigo_cliente = 6452");
    // The comma forces the quotes and the inner quotes are doubled, while the customer code 6452
    // beside the name stays bare.
    EXPECT_TRUE(linha6456.contains(S(",\"Pampa, \"\"Campo\"\" Ltda\",6452,"))) << linha6456.toStdString();
    EXPECT_TRUE(ultima);

    // Cancelling the file dialog does nothing; an empty list says so.
    arquivoEscolhido.clear();
    caixas.clear();
    lista->b_exportarClick(nullptr);
    EXPECT_TRUE(caixas.isEmpty());
    arquivoEscolhido = pasta.filePath(S("vazio"));
    // No title has this key, so the list is empty; a file name is set all the same, to show that
    // it is the lack of rows that stops the export.
    abre(-1);
    // The refusal shows its box and then leaves by Abort, so callers do not go on as if a file had
    // been written; the last expectation checks that none was created.
    EXPECT_THROW(lista->b_exportarClick(nullptr), Abort);
    EXPECT_EQ(caixas, QStringList{S("Não há dados para serem gerados !")});
    EXPECT_FALSE(QFile::exists(arquivoEscolhido + S(".csv")));
}

} // namespace
