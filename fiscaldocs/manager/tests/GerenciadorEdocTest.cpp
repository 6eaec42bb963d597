#include "fiscaldocs/manager/ControleICMSST.h"
#include "fiscaldocs/manager/ModoEmissao.h"
#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/manager/tests/GerenciadorEdocFixture.h"
#include "foundation/reports/LibreOffice.h"

#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/RichEdit.h"
#include "testsupport/CupsFileQueue.h"
#include "testsupport/WindowPicture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTest>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

// The texts gathered in `visto` are compared after the window closes, in the order tab, note
// number, situation, access key, height. A window that did not open would leave the list empty and
// fail there, so no separate flag is needed. The situation's wording is asked from the database
// function for 'A', so the test does not fix it.
TEST_F(GerenciadorEdocTeste, NotaPropriaMostraAAbaNFeEDevolveONoFechar)
{
    // The expected reasons come from the company's own row through the same splitting function, so
    // the count below follows the demo data. coalesce turns a NULL column into an empty text.
    const QStringList motivos =
        MotivosContingencia(valor(u"SELECT coalesce(edoc_motivos_contingencia, '') FROM kavro_nfe.parametros WHERE codigo_empresa = 1"_qs));
    TF_eDoc *w = novaJanela();
    QStringList visto;
    janela = [&](Form *) {
        visto << w->PageControl1->tabText(w->PageControl1->currentIndex())
              << w->rotulosNFe[u"numero_documento"_qs]->Caption() << w->rotulosNFe[u"situacao_nota"_qs]->Caption()
              << w->DBText4->Caption() << QString::number(w->height());
        EXPECT_TRUE(w->TabSheetNFeVisivel());
        EXPECT_FALSE(w->TabSheetNFSeVisivel());
        EXPECT_FALSE(w->FSemControle) << w->lblFalhaComunicacao->Caption().toStdString();
        EXPECT_EQ(w->ComboBoxMotivoContingencia->count(), motivos.size());
        // The reasons are loaded but none is chosen in advance, whereas the mode list stands on
        // entry 0, the entry that the status "Normal" selects.
        EXPECT_EQ(w->ComboBoxMotivoContingencia->ItemIndex(), -1);
        EXPECT_EQ(w->comboModo->ItemIndex(), 0);
        // The access key on the clipboard.
        w->CopiarChaveAcesso1Click(nullptr);
        EXPECT_EQ(Clipboard::AsText(), u"35261211222333000181550010000047111000047118"_qs);
        return ModalResult::Cancel;
    };
    const TNFe nota = w->gerenciarNFe(833001);
    EXPECT_EQ(visto, (QStringList{u"NFe"_qs, u"4711"_qs, valor(u"SELECT kavro_nfe.descricao_situacao('A')"_qs),
                                  u"35261211222333000181550010000047111000047118"_qs, u"605"_qs}));
    EXPECT_EQ(nota.id_nota, 833001);
    EXPECT_EQ(nota.situacao, u"A"_qs);
    EXPECT_FALSE(nota.descricao_situacao.isEmpty());
    // The mode was read from the gateway.
    bool pediuModo = false;
    for (const StandInRequest &r : gateway.requests())
        pediuModo |= r.path.contains("/ManagerAPIWeb/nfe/modo");
    EXPECT_TRUE(pediuModo);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
}

// An imported note is shown for reading: the window is cut down to the DFe tab and three buttons,
// and the returned note keeps id 0. That is also the result when nothing was found, so `mostrou`
// is what tells this case from SemNotaAvisaESemJanela.
TEST_F(GerenciadorEdocTeste, NotaImportadaSoImprimeMostraEExporta)
{
    TF_eDoc *w = novaJanela();
    w->vIdentificador = u"Ex_F_Nota_Entrada_Novo"_qs;
    bool mostrou = false;
    janela = [&](Form *) {
        mostrou = true;
        EXPECT_FALSE(w->TabSheetNFeVisivel());
        EXPECT_EQ(w->PageControl1->ActivePage(), w->TabSheetDFe);
        EXPECT_EQ(w->PageControl1->tabText(w->PageControl1->indexOf(w->TabSheetDFe)), u" NFe "_qs);
        EXPECT_EQ(w->LblDanfeDacte->Caption(), u"DANFE"_qs);
        EXPECT_EQ(w->rotulosDFe[u"nota_entrada"_qs]->Caption(), u"90817"_qs);
        QStringList visiveis;
        // isVisibleTo(w) asks whether a button would show whenever `w` does, so it also takes
        // hidden parents between the two into account. The names are sorted before comparing
        // because findChildren returns them in the order of the widget tree, which a layout change
        // may alter.
        for (SpeedButton *b : w->Panel1->findChildren<SpeedButton *>())
            if (b->isVisibleTo(w))
                visiveis << b->objectName();
        visiveis.sort();
        EXPECT_EQ(visiveis, (QStringList{u"btnExporta"_qs, u"btnImprime"_qs, u"btnPreview"_qs}));
        EXPECT_EQ(w->btnExporta->x(), 169);
        EXPECT_EQ(w->btnExporta->width(), 75);
        EXPECT_FALSE(w->GroupBoxEdoc->isVisibleTo(w));
        EXPECT_EQ(w->height(), 531);
        return ModalResult::Cancel;
    };
    const TNFe nota = w->gerenciarNFe(833002);
    EXPECT_TRUE(mostrou);
    EXPECT_EQ(nota.id_nota, 0);
}

// An id without a note ends before the window: one message, `mostrou` still false, and a returned
// note with id 0 and an empty situation. Callers can therefore recognise the case from the return
// value alone.
TEST_F(GerenciadorEdocTeste, SemNotaAvisaESemJanela)
{
    TF_eDoc *w = novaJanela();
    bool mostrou = false;
    janela = [&](Form *) {
        mostrou = true;
        return ModalResult::Cancel;
    };
    const TNFe nota = w->gerenciarNFe(999999);
    EXPECT_FALSE(mostrou);
    EXPECT_EQ(mensagens, QStringList{u"Nenhum documento eletrônico (Próprio) a ser gerenciado"_qs});
    EXPECT_EQ(nota.id_nota, 0);
    EXPECT_TRUE(nota.situacao.isEmpty());
}

// With utiliza_nfe at 0 the company prints on forms, so the electronic buttons of Panel1 give way
// to Pnl_Impressao. The parameter is changed before the window is created and written back to 1 at
// the end, as the other tests count on it.
TEST_F(GerenciadorEdocTeste, FormularioImpressoEncurtaAJanela)
{
    executa(u"UPDATE kavro_ven.parametros SET utiliza_nfe = 0 WHERE codigo_empresa = 1"_qs);
    TF_eDoc *w = novaJanela();
    const int painel = w->Panel1->sizeHint().height();
    listaRomaneio(1);
    janela = [&](Form *) {
        EXPECT_FALSE(w->Panel1->isVisibleTo(w));
        EXPECT_TRUE(w->Pnl_Impressao->isVisibleTo(w));
        EXPECT_FALSE(w->BtnCancelaFormulario->Enabled());
        EXPECT_TRUE(w->BtnCancelaIntegral->Enabled());
        // The window shrinks by exactly the hidden panel's height. With a panel 40 pixels high,
        // for instance, the expected height would be 607 - 40 = 567.
        EXPECT_EQ(w->height(), 607 - w->Panel1->height());
        return ModalResult::Cancel;
    };
    w->gerenciarRomaneio();
    EXPECT_GT(painel, 0);
    // The list is cleared at the end.
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro.clausula_in WHERE chave = 14"_qs), u"0"_qs);
    executa(u"UPDATE kavro_ven.parametros SET utiliza_nfe = 1 WHERE codigo_empresa = 1"_qs);
}

// Selecting all of 51 notes asks; Yes ticks the first 50 grid rows, No all.
TEST_F(GerenciadorEdocTeste, SelecionarTodosOsCinquentaEUmRomaneio)
{
    struct Caso {
        ModalResult resposta;
        int marcadas;
    };
    // Each answer gets a window and a list of its own: gerenciarRomaneio empties IN-list 14 when
    // it ends, so listaRomaneio has to fill it again before the second round.
    for (const Caso &caso : {Caso{ModalResult::Yes, 50}, Caso{ModalResult::No, 51}}) {
        TF_eDoc *w = novaJanela();
        listaRomaneio(1);
        QStringList perguntas;
        janela = [&](Form *) {
            // This hook answers the question of the selection button and lives until the lambda
            // returns. It records caption and text together, so the comparison after the call also
            // proves that the question came up exactly once per round.
            ScopedModalHook pergunta([&](ModalRequest &r) {
                perguntas << r.caption + u'|' + r.text;
                return caso.resposta;
            });
            EXPECT_EQ(w->Q_Romaneio->RecordCount(), 51);
            // The authorised notes start unticked, the others ticked.
            EXPECT_EQ(marcadas(*w->Q_Romaneio).size(), 49);
            // Starting from no ticks makes the next step count from zero: the rows found ticked
            // afterwards were ticked by b_SelecionarTodos and are not left over from the 49 ticked
            // at opening.
            w->b_DesmarcarTodos->Click();
            EXPECT_TRUE(marcadas(*w->Q_Romaneio).isEmpty());
            w->b_SelecionarTodos->Click();
            QList<int> esperadas;
            for (int i = 0; i < caso.marcadas; ++i)
                esperadas << i;
            EXPECT_EQ(marcadas(*w->Q_Romaneio), esperadas);
            w->b_InverterSelecao->Click();
            // Inverting leaves the complement: after Yes 51 - 50 = 1 note is ticked, after No 51 -
            // 51 = 0.
            EXPECT_EQ(marcadas(*w->Q_Romaneio).size(), 51 - caso.marcadas);
            return ModalResult::Cancel;
        };
        w->gerenciarRomaneio();
        EXPECT_EQ(perguntas, QStringList{u"Atenção|Deseja selecionar apenas as 50 primeiras NFe´s ?"_qs});
        // The global pointer is cleared before the window is freed so that it does not point at a
        // destroyed form. `janelaAberta` goes to null as well, because TearDown frees whatever it
        // still holds.
        F_eDoc = nullptr;
        janelaAberta->Free();
        janelaAberta = nullptr;
    }
}

// One note is ticked and unticked by itself, by a click on its box and by
// Space; the selection buttons keep the clerk's row in view and current.
TEST_F(GerenciadorEdocTeste, UmaNotaMarcadaPeloCliqueEPeloEspaco)
{
    TF_eDoc *w = novaJanela();
    listaRomaneio(1);
    janela = [&](Form *) {
        // The clicks below aim at cell rectangles, so pending layout and paint events are handled
        // before anything is measured.
        QCoreApplication::processEvents();
        QTableView *v = w->cxGridRomaneio->View();
        Query &q = *w->Q_Romaneio;
        const QList<int> antes = marcadas(q); // reading the query moves the grid: before the clicks
        EXPECT_TRUE(antes.contains(4));
        // A click on the check box drawn at the cell's left.
        const auto clica = [&] {
            // visualRect gives an empty rectangle for a cell that is scrolled out of view, hence
            // the scroll and the event round first. The position is worked out again for every
            // click because `marcadas` walks the query and so moves the grid. The point 9 pixels
            // from the left edge falls on the check box instead of the middle of the cell.
            const QModelIndex caixa = v->model()->index(4, 0);
            v->scrollTo(caixa);
            QCoreApplication::processEvents();
            const QRect celula = v->visualRect(caixa);
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(celula.left() + 9, celula.center().y()));
        };
        // The same click is made twice: the first unticks row 4, the second ticks it again, so the
        // list has to return exactly to `antes`.
        clica();
        QList<int> esperadas = antes;
        esperadas.removeAll(4);
        EXPECT_EQ(marcadas(q), esperadas) << "clique";
        clica();
        EXPECT_EQ(marcadas(q), antes) << "segundo clique";
        v->setCurrentIndex(v->model()->index(7, 0));
        QTest::keyClick(v, Qt::Key_Space);
        esperadas = antes;
        esperadas.removeAll(7);
        EXPECT_EQ(marcadas(q), esperadas) << "espaço";
        // The grid selects whole rows: Space ticks the note whichever of its
        // cells the clerk clicked (here its number), once per press.
        const QRect numero = v->visualRect(v->model()->index(9, 4));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, numero.center());
        QTest::keyClick(v, Qt::Key_Space);
        // At this point rows 7 and 9 are both unticked. The next Space on row 9 ticks it again,
        // which is why the expectation after it is rebuilt from `antes` with row 7 alone removed.
        esperadas.removeAll(9);
        EXPECT_EQ(marcadas(q), esperadas) << "espaço no número da nota";
        v->setCurrentIndex(v->model()->index(9, 4));
        QTest::keyClick(v, Qt::Key_Space);
        esperadas = antes;
        esperadas.removeAll(7);
        EXPECT_EQ(marcadas(q), esperadas) << "segundo espaço no número da nota";
        // The row stays the clerk's after the buttons.
        v->setCurrentIndex(v->model()->index(20, 3));
        for (SpeedButton *b : {w->b_DesmarcarTodos, w->b_InverterSelecao}) {
            b->Click();
            QCoreApplication::processEvents();
            EXPECT_EQ(v->currentIndex().row(), 20) << b->objectName().toStdString();
            // The view counts rows from 0 and the query counts records from 1, so row 20 is record
            // 21. Checking both shows that the grid and the query still stand on the same note
            // after the buttons have walked through the list.
            EXPECT_EQ(q.RecNo(), 21) << b->objectName().toStdString();
            EXPECT_TRUE(v->viewport()->rect().intersects(v->visualRect(v->currentIndex()))) << b->objectName().toStdString();
        }
        return ModalResult::Cancel;
    };
    w->gerenciarRomaneio();
}

// The notes of demo livestock purchase order 8331 (db/944) with their
// seller: the one in editing starts ticked; the guides flag follows the
// company's parameter; the gateway's NF-e certificate expiry and the
// company's contingency reasons are read before the window shows.
TEST_F(GerenciadorEdocTeste, OrdemDeCompraMostraSuasNotas)
{
    const QStringList motivos =
        MotivosContingencia(valor(u"SELECT coalesce(edoc_motivos_contingencia, '') FROM kavro_nfe.parametros WHERE codigo_empresa = 1"_qs));
    // An empty list would let the later comparison of counts pass with nothing loaded, so the test
    // stops here if the demo company has no reasons.
    ASSERT_FALSE(motivos.isEmpty());
    // The expiry is set relative to today, so the text "Faltam 10 Dia(s)" holds on whatever day
    // the test runs.
    const QString vencimento = QDate::currentDate().addDays(10).toString(u"dd/MM/yyyy"_qs) + u" 10:00:00"_qs;
    gateway.setVencimentoCertificado(vencimento);
    // The guard takes the expiry away again however the test ends, also when an ASSERT returns
    // early.
    const auto semVencimento = qScopeGuard([this] { gateway.setVencimentoCertificado(QString()); });
    gateway.clearRequests();
    // Both rows are written before the window opens, since the guides flag is worked out during
    // the opening. ON CONFLICT makes the result the same whether or not the company already has a
    // parameter row.
    executa(u"INSERT INTO kavro_pec.parametro_ordem_compra_gado (codigo_empresa, informar_guia_recolhimento) VALUES (1, 1)"
            " ON CONFLICT (codigo_empresa) DO UPDATE SET informar_guia_recolhimento = 1"_qs);
    executa(u"INSERT INTO kavro_pec.acerto_forma_pagamento (id_acerto, sequencial_titulo_pagar, guia_recolhimento_icms)"
            " VALUES (8331, 833199, 1)"_qs);
    TF_eDoc *w = novaJanela();
    QStringList visto;
    bool guia = false;
    janela = [&](Form *) {
        visto << w->PageControl1->tabText(w->PageControl1->currentIndex());
        // Each note becomes "id:tick:seller", for example "833202:1:Agropecuária Pampa Ltda". One
        // comparison of the list thus covers which notes came, their order, their ticks and the
        // seller's name.
        for (w->Q_OrdemCompra->First(); !w->Q_OrdemCompra->Eof(); w->Q_OrdemCompra->Next())
            visto << w->Q_OrdemCompra->FieldByName(u"id_nota_fiscal"_qs).AsString() + u':' +
                         w->Q_OrdemCompra->FieldByName(u"sel"_qs).AsString() + u':' +
                         w->Q_OrdemCompra->FieldByName(u"razao_social"_qs).AsString();
        // The flag is copied while the window shows because it is back to false once
        // gerenciarOrdemCompra returns. Reading it after the call would give false whatever the
        // order contains.
        guia = w->V_ExistGuiaRecolhimento;
        EXPECT_EQ(w->lblInfoDataCertificado->Caption(), vencimento);
        EXPECT_EQ(w->lblInfoCertificado->Caption(), u"Faltam 10 Dia(s) para vencer o Certificado Digital!"_qs);
        EXPECT_EQ(w->ComboBoxMotivoContingencia->count(), motivos.size());
        bool pediuVencimento = false;
        for (const StandInRequest &r : gateway.requests())
            pediuVencimento |= r.path == "/ManagerAPIWeb/nfe/modo" && r.query.contains("GETVENCIMENTOCERTIFICADO");
        EXPECT_TRUE(pediuVencimento);
        EXPECT_TRUE(w->Panel4->isVisibleTo(w));
        EXPECT_FALSE(w->TabSheetNFeVisivel());
        return ModalResult::Cancel;
    };
    w->gerenciarOrdemCompra(8331);
    EXPECT_EQ(visto, (QStringList{u"Ordem de Compra"_qs, u"833201:0:Agropecuária Pampa Ltda"_qs,
                                  u"833202:1:Agropecuária Pampa Ltda"_qs}));
    EXPECT_TRUE(guia);
    EXPECT_FALSE(w->V_ExistGuiaRecolhimento);
    // The same window object is used for an order that does not exist: it must give the message
    // for an empty list and show nothing more, although the first call had loaded notes.
    w->gerenciarOrdemCompra(999999);
    EXPECT_EQ(mensagens, QStringList{u"Nenhum documento eletrônico (Próprio) a ser gerenciado"_qs});
}

// A report's logo is loaded once per image: the tag goes to 1 on the first
// print of a visible image.
TEST_F(GerenciadorEdocTeste, LogotipoUmaVezPorImagem)
{
    int tag = 0;
    QImage imagem;
    TF_eDoc::carregarLogotipoUmaVez(tag, false, imagem);
    EXPECT_EQ(tag, 0);
    TF_eDoc::carregarLogotipoUmaVez(tag, true, imagem);
    EXPECT_EQ(tag, 1);
    // The 4 x 4 picture serves as a marker. With the tag already at 1 the call must leave it
    // alone, so the size is still 4 x 4; a second load would replace it.
    imagem = QImage(4, 4, QImage::Format_RGB32);
    TF_eDoc::carregarLogotipoUmaVez(tag, true, imagem);
    EXPECT_EQ(imagem.size(), QSize(4, 4));
}

// The freight letter's three copies: nothing while the first logo does not
// print; then all three read once, never again in the window's life.
TEST_F(GerenciadorEdocTeste, LogotiposDaCartaFreteUmaVez)
{
    // Hiding `a` alone is enough to hold back all three copies, so the sum of the tags stays 0.
    // Once it is visible, each tag goes from 0 to 1 and the sum is 3.
    TF_eDoc::LogoRelatorio a, b, c;
    a.Visible = false;
    TF_eDoc::carregarLogotiposCartaFrete(a, b, c);
    EXPECT_EQ(a.Tag + b.Tag + c.Tag, 0);
    a.Visible = true;
    TF_eDoc::carregarLogotiposCartaFrete(a, b, c);
    EXPECT_EQ(a.Tag + b.Tag + c.Tag, 3);
    const QImage lida = a.Picture;
    EXPECT_EQ(b.Picture.size(), lida.size());
    EXPECT_EQ(c.Picture.size(), lida.size());
    // All three pictures are replaced by a 4 x 4 marker after the first load. If the tags were
    // ignored, the next call would read the logo again and `c` would lose that size.
    a.Picture = b.Picture = c.Picture = QImage(4, 4, QImage::Format_RGB32);
    TF_eDoc::carregarLogotiposCartaFrete(a, b, c);
    EXPECT_EQ(c.Picture.size(), QSize(4, 4));
}

// The shipping-list grid to a spreadsheet: nothing without notes; with
// them, the file the clerk chose.
TEST_F(GerenciadorEdocTeste, ExportaRomaneioParaExcel)
{
    TF_eDoc *w = novaJanela();
    QStringList pedidos;
    // One hook serves both boxes of the export. The save box is noted as "arquivo" and given a
    // path in the temporary folder; any other box is noted by its text. The expected list
    // therefore shows that the file is asked for before the closing message.
    const auto gancho = [&](ModalRequest &r) {
        pedidos << (r.kind == ModalRequest::Kind::SaveFile ? u"arquivo"_qs : r.text);
        if (r.kind == ModalRequest::Kind::SaveFile)
            r.value = QDir::temp().filePath(u"romaneio_gerenciador.xlsx"_qs);
        return ModalResult::OK;
    };
    {
        // The handler is called directly while no list is open. The inner block ends the hook
        // straight after, so it cannot catch boxes of the second half.
        ScopedModalHook vazio(gancho);
        w->btnExportaRomaneioExcelClick(nullptr);
    }
    EXPECT_TRUE(pedidos.isEmpty());
    listaRomaneio(1);
    janela = [&](Form *) {
        EXPECT_TRUE(w->btnExportaRomaneioExcel->Visible());
        ScopedModalHook exporta(gancho);
        w->btnExportaRomaneioExcel->Click();
        return ModalResult::Cancel;
    };
    w->gerenciarRomaneio();
    EXPECT_EQ(pedidos, (QStringList{u"arquivo"_qs, u"Exportação do grid concluída."_qs}));
    EXPECT_GT(QFileInfo(QDir::temp().filePath(u"romaneio_gerenciador.xlsx"_qs)).size(), 0);
}

// The commitment term of shipping list 1, all of whose ticked notes name it:
// the demo model (an ODT) printed once, as one PDF job, through LibreOffice.
TEST_F(GerenciadorEdocTeste, TermoDeCompromissoUmaVezPorRomaneio)
{
    // Printing needs LibreOffice and a print queue. A machine without either skips the test with
    // the reason, so a skip says nothing about the manager itself.
    if (LibreOfficeHeadless::Programa().isEmpty())
        GTEST_SKIP() << "soffice não está instalado";
    QString motivo;
    auto fila = CupsFileQueue::start(u"termo"_qs, &motivo);
    if (!fila)
        GTEST_SKIP() << motivo.toStdString();
    TF_eDoc *w = novaJanela();
    listaRomaneio(1);
    // The queue's name is placed among the answers before the click, so the printing started by
    // the button goes to the test's own queue.
    respostas << fila->queue();
    janela = [&](Form *) {
        EXPECT_TRUE(w->btnTermoCompromisso->Visible());
        w->btnTermoCompromisso->Click();
        return ModalResult::Cancel;
    };
    w->gerenciarRomaneio();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(mensagens, QStringList{u"Processo Concluído!"_qs});
    const QByteArray pdf = fila->waitForJob(u"termo-1"_qs);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    QTemporaryFile arquivo;
    ASSERT_TRUE(arquivo.open());
    arquivo.write(pdf);
    // pdftotext is another process and reads the file by name, so the bytes still held in Qt's
    // buffer have to reach the disk first. The "-" makes it write the text to its standard output,
    // which is read below.
    arquivo.flush();
    QProcess texto;
    texto.start(u"pdftotext"_qs, {arquivo.fileName(), u"-"_qs});
    texto.waitForFinished(30000);
    const QString termo = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(termo.contains(u"TERMO DE COMPROMISSO"_qs)) << termo.toStdString();
    EXPECT_TRUE(termo.contains(u"Romaneio nº 1"_qs)) << termo.toStdString();
    // The 49 ticked notes share one shipping list, so one job is expected. The absence of a second
    // can be shown only by waiting, here for 1.5 seconds.
    EXPECT_TRUE(fila->waitForJob(u"termo-2"_qs, 1500).isEmpty());
}

// Without the company's commitment-term model: the warning, and nothing printed.
TEST_F(GerenciadorEdocTeste, TermoDeCompromissoSemModeloAvisa)
{
    executa(u"UPDATE kavro_ven.parametros SET id_documento_termo_compromisso = NULL WHERE codigo_empresa = 1"_qs);
    TF_eDoc *w = novaJanela();
    listaRomaneio(1);
    janela = [&](Form *) {
        w->btnTermoCompromisso->Click();
        return ModalResult::Cancel;
    };
    w->gerenciarRomaneio();
    // The model is put back before the checks, so the shared parameter is whole again for the
    // other tests whatever the comparisons give.
    executa(u"UPDATE kavro_ven.parametros SET id_documento_termo_compromisso = 2 WHERE codigo_empresa = 1"_qs);
    EXPECT_EQ(mensagens, QStringList{u"É necessário parametrizar o documento referente ao Termo de Compromisso nos "
                                     "Parâmetros Comerciais aba Faturamento. Verifique!"_qs});
    EXPECT_TRUE(erros.isEmpty());
}

// After an action the list is read anew and its ticks follow the situation of the notes, which
// would drop the notes just handled. The test picks the two authorised notes because reopening
// leaves them unticked: if they are ticked at the end, remarcarSelecionados did it.
TEST_F(GerenciadorEdocTeste, DepoisDaAcaoOsProcessadosVoltamMarcados)
{
    TF_eDoc *w = novaJanela();
    listaRomaneio(1);
    janela = [&](Form *) {
        // Ticks: the two authorised notes only.
        w->b_DesmarcarTodos->Click();
        for (int id : {833101, 833102}) {
            w->Q_Romaneio->Locate(u"id_nota_fiscal"_qs, Variant(id));
            w->Q_Romaneio->Edit();
            w->Q_Romaneio->FieldByName(u"sel"_qs).SetAsInteger(1);
            w->Q_Romaneio->Post();
        }
        // selecionarNFe returns a query with the ticked notes, here 2. That selection is what
        // remembers the processed notes while the grid's own query is reopened.
        Query &selecao = w->selecionarNFe();
        EXPECT_EQ(selecao.RecordCount(), 2);
        // The action reopens the list, which ticks the notes by their
        // situation; the processed ones are ticked again.
        w->remarcarSelecionados(selecao);
        QList<int> marcados;
        for (w->Q_Romaneio->First(); !w->Q_Romaneio->Eof(); w->Q_Romaneio->Next())
            if (w->Q_Romaneio->FieldByName(u"sel"_qs).AsString() == u"1"_qs)
                marcados << w->Q_Romaneio->FieldByName(u"id_nota_fiscal"_qs).AsString().toInt();
        EXPECT_TRUE(marcados.contains(833101));
        EXPECT_TRUE(marcados.contains(833102));
        // The reopened list ticks 49 notes by situation and the two processed ones are added: 49 +
        // 2 = 51.
        EXPECT_EQ(marcados.size(), 51);
        return ModalResult::Cancel;
    };
    w->gerenciarRomaneio();
}

TEST_F(GerenciadorEdocTeste, GatewayForaNaAberturaRecusaEnvioResolveECancela)
{
    QTcpServer livre;
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
    const quint16 porta = livre.serverPort();
    livre.close();
    apontaGateway(porta);
    TF_eDoc *w = novaJanela();
    QString painel;
    janela = [&](Form *) {
        painel = w->lblFalhaComunicacao->Caption();
        EXPECT_TRUE(w->pnlFalhaComunicacao->isVisibleTo(w));
        EXPECT_TRUE(w->FSemControle);
        // The panel takes the place of the log and the gateway's group; a
        // long text is left-aligned in size 8; only the extras stay usable.
        EXPECT_FALSE(w->RichProgresso->isVisibleTo(w));
        EXPECT_FALSE(w->GroupBoxEdoc->isVisibleTo(w));
        EXPECT_EQ(w->lblFalhaComunicacao->font().pointSize(), 8);
        EXPECT_TRUE(w->lblFalhaComunicacao->alignment() & Qt::AlignLeft);
        EXPECT_FALSE(w->btnEnvia->Enabled());
        EXPECT_FALSE(w->btnImprime->Enabled());
        EXPECT_TRUE(w->btnDocumentos->Enabled());
        EXPECT_TRUE(w->btnComprovante->Enabled());
        // Click() reaches the handler even though btnEnvia is disabled. The three refusals
        // therefore come from the handlers, which check the lost control themselves and do not
        // rely on the button's state.
        w->btnEnvia->Click();
        w->btnResolve->Click();
        w->btnCancela->Click();
        return ModalResult::Cancel;
    };
    w->gerenciarNFe(833001);
    EXPECT_TRUE(painel.startsWith(u"Atenção! Falha de comunicação com o Manager eDoc! Verifique se ele está ativo. ["_qs))
        << painel.toStdString();
    EXPECT_TRUE(painel.endsWith(u']'));
    // The bracketed part of the panel carries the detail of the failed call, and the gateway
    // password must not show up in that text.
    EXPECT_FALSE(painel.contains(Senha));
    // The certificate could not be read either: its box, and the window opens.
    ASSERT_FALSE(mensagens.isEmpty());
    // The certificate box comes first and is taken off the list, so the three refusals can be
    // compared as an exact list in the order of the clicks. Only its beginning is compared, as
    // more text follows the line break.
    EXPECT_TRUE(mensagens.takeFirst().startsWith(
        u"Não foi possível localizar o certificado digital. Favor verifique o cadastro no Manager eDoc!\r"_qs));
    EXPECT_EQ(mensagens,
              (QStringList{u"Atenção! \"Não poder ser efetuado o Envio do Documento Fiscal\"! Processo sem Controle."_qs,
                           u"Atenção! \"Não poder ser efetuado o Evento de Resolver\"! Processo sem Controle."_qs,
                           u"Atenção! \"Não poder ser efetuado o Cancelamento do Documento Fiscal\"! Processo sem Controle."_qs}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(GerenciadorEdocTeste, StatusNadaFazNoPais5860)
{
    int chamadas = 0;
    // This is a reference to the shared entry for the NFe kind, not a copy, so the replacement
    // below acts on whatever uses that entry. The original function must go back before the test
    // ends: the substitute captures the local counter, which no longer exists afterwards.
    U_eDoc::TipoDocumentoEdoc &nfe = U_eDoc::TipoDocumento(u"NFe"_qs);
    const auto antes = nfe.atualizarStatus;
    nfe.atualizarStatus = [&](TF_eDoc &) { ++chamadas; };
    TF_eDoc *w = novaJanela();
    janela = [&](Form *) {
        // The country changes while the window is already open, so the click has to read it
        // afresh: with 5860 the counter stays 0, with 55 it goes to 1.
        executa(u"UPDATE kavro.config_kavro SET codigo_pais_empresa = 5860"_qs);
        w->btnAtualizaStatus->Click();
        EXPECT_EQ(chamadas, 0);
        executa(u"UPDATE kavro.config_kavro SET codigo_pais_empresa = 55"_qs);
        w->btnAtualizaStatus->Click();
        EXPECT_EQ(chamadas, 1);
        // A failing status is written in red and not raised.
        nfe.atualizarStatus = [](TF_eDoc &) { throw Exception(u"Serviço paralisado"_qs); };
        w->RichProgresso->clear();
        w->btnAtualizaStatus->Click();
        EXPECT_EQ(w->RichProgresso->Lines(), QStringList{u"Serviço paralisado"_qs});
        return ModalResult::Cancel;
    };
    w->gerenciarNFe(833001);
    nfe.atualizarStatus = antes;
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(GerenciadorEdocTeste, ControleDaDataDeFaturamento)
{
    // Day 10 is entered with 'F' and answers "Fechada"; day 11 with 'P' still counts as not
    // opened, just like day 9, which has no row. Day 17 is not inserted here, so its open row has
    // to be in the demo data.
    executa(u"INSERT INTO kavro_fis.controle_data_faturamento VALUES (DATE '2026-12-10', 1, 'F'), (DATE '2026-12-11', 1, 'P')"_qs);
    TF_eDoc *w = novaJanela();
    struct Caso {
        QString faturamento, saida, mensagem;
    };
    // The first three cases fail on the invoicing date itself. The last three use the open 17/12
    // and vary the exit date: the same day passes, 16/12 is refused as another day's note, and
    // 18/12 gets a message of its own for being later.
    const QList<Caso> casos = {
        {u"09/12/2026"_qs, u"09/12/2026"_qs, u"Operação não permitida! A Data de Faturamento escolhida não foi aberta! "_qs},
        {u"11/12/2026"_qs, u"11/12/2026"_qs, u"Operação não permitida! A Data de Faturamento escolhida não foi aberta! "_qs},
        {u"10/12/2026"_qs, u"10/12/2026"_qs, u"Operação não permitida! A Data de Faturamento escolhida está Fechada! "_qs},
        {u"17/12/2026"_qs, u"17/12/2026"_qs, QString()},
        {u"17/12/2026"_qs, u"16/12/2026"_qs,
         u"Operação não permitida! A nota selecionada não pertence a mesma data de faturamento escolhida na tela principal! "
         "(Data Saída Nota: 16/12/2026 Data de Faturamento: 17/12/2026)"_qs},
        {u"17/12/2026"_qs, u"18/12/2026"_qs, u"A Data Movimento 18/12/2026 maior que a Data do Faturamento 17/12/2026"_qs},
    };
    for (const Caso &c : casos) {
        mensagens.clear();
        bool abortou = false;
        // A refusal shows its message and then throws Abort, so the caller stops without a further
        // error box. The two belong together: an empty expected message also means that nothing
        // may be thrown.
        try {
            w->verificarControleDataFaturamento(c.faturamento, c.saida, 1);
        } catch (const Abort &) {
            abortou = true;
        }
        EXPECT_EQ(abortou, !c.mensagem.isEmpty()) << c.faturamento.toStdString() << ' ' << c.saida.toStdString();
        EXPECT_EQ(mensagens, c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
    }

    // The shipping list's check: off by default, then on every normal note.
    listaRomaneio(1);
    // The window is not shown here, so the query is opened by hand, and so are the three fields
    // set on which the check depends. As vParametroDataFaturamento has not been set yet, the first
    // call passes without a message.
    w->Q_Romaneio->Open();
    mensagens.clear();
    w->validarDataFaturamentoRomaneio();
    EXPECT_TRUE(mensagens.isEmpty());
    w->vParametroDataFaturamento = 1;
    w->vCodigoEmpresa = 1;
    w->vDataFaturamento = u"17/12/2026"_qs;
    w->validarDataFaturamentoRomaneio();
    EXPECT_TRUE(mensagens.isEmpty());
    w->vDataFaturamento = u"10/12/2026"_qs;
    // Sending runs the date check first and aborts. One message is expected although many notes
    // are ticked, because the first refusal ends the run.
    EXPECT_THROW(w->btnEnviaClick(nullptr), Abort);
    EXPECT_EQ(mensagens, QStringList{u"Operação não permitida! A Data de Faturamento escolhida está Fechada! "_qs});
    // No reclassification items on the demo list.
    EXPECT_FALSE(w->romaneioPossuiReclassificacao(1));
}

// The buttons depend on two columns of the current CT-e, so a one-row SELECT of constants is
// enough and no stored CT-e is needed. 'CTe' allows sending, printing and cancelling. 'CT' allows
// printing, and cancelling too if it was issued outside the system.
TEST_F(GerenciadorEdocTeste, BotoesPelaEspecieDoCTeMarcado)
{
    TF_eDoc *w = novaJanela();
    struct Caso {
        QString sql;
        bool envia, imprime, cancela, termoVisivel;
    };
    const QList<Caso> casos = {
        {u"SELECT 'CTe' AS especie, 0 AS documento_emitido_fora_sistema"_qs, true, true, true, true},
        {u"SELECT 'CT' AS especie, 0 AS documento_emitido_fora_sistema"_qs, false, true, false, false},
        {u"SELECT 'CT' AS especie, 1 AS documento_emitido_fora_sistema"_qs, false, true, true, false},
    };
    for (const Caso &c : casos) {
        // Every round starts with the term button visible and the action buttons off, so the
        // previous case cannot supply a state that this one should set.
        w->btnTermoCompromisso->SetVisible(true);
        w->habilitarBotoes(false, false);
        Query q(*db);
        q.SQL->SetText(c.sql);
        q.Open();
        w->ajustarBotoesPorCTe(&q);
        EXPECT_EQ(w->btnEnvia->Enabled(), c.envia) << c.sql.toStdString();
        EXPECT_EQ(w->btnImprime->Enabled(), c.imprime) << c.sql.toStdString();
        EXPECT_EQ(w->btnPreview->Enabled(), c.imprime) << c.sql.toStdString();
        EXPECT_EQ(w->btnCancela->Enabled(), c.cancela) << c.sql.toStdString();
        // The window is not shown and the button may sit under a hidden parent, in which case
        // isVisibleTo is false. isHidden tells whether the button itself was hidden, and that is
        // what the rule for 'CT' changes.
        EXPECT_EQ(w->btnTermoCompromisso->isVisibleTo(w) || !w->btnTermoCompromisso->isHidden(), c.termoVisivel);
    }
    // Nothing ticked: everything off.
    w->habilitarBotoes(true, false);
    w->ajustarBotoesPorCTe(nullptr);
    EXPECT_FALSE(w->btnImprime->Enabled());
    EXPECT_FALSE(w->btnCancela->Enabled());
}

// inutilizarFacade chooses by the active tab. The MDF-e tab is therefore made visible and then
// activated, and the ASSERT confirms it before the call, which would otherwise take another kind's
// path.
TEST_F(GerenciadorEdocTeste, InutilizarNaAbaMDFeFaltaDesenvolver)
{
    TF_eDoc *w = novaJanela();
    w->PageControl1->setTabVisible(w->PageControl1->indexOf(w->TabSheetMDFe), true);
    w->PageControl1->SetActivePage(w->TabSheetMDFe);
    ASSERT_TRUE(w->abaMDFeAtiva());
    w->inutilizarFacade();
    EXPECT_EQ(mensagens, QStringList{u"Falta Desenvolver!"_qs});
}

// The permission is set before the modes are loaded because loading is what marks entry 1. The
// list keeps its four entries, so the positions of the other modes do not shift when FS-DA is not
// allowed.
TEST_F(GerenciadorEdocTeste, ModoFSDADesabilitadoECinza)
{
    TF_eDoc *w = novaJanela();
    w->vPermiteContigenciaFSDA = false;
    w->carregarModosNFe();
    EXPECT_EQ(w->comboModo->count(), 4);
    EXPECT_TRUE(w->comboModo->ItemDisabled(1));
    EXPECT_EQ(w->comboModo->ItemIndex(), -1);
    // Marked once, however often it is asked.
    w->marcarModoDesabilitado(1);
    // The suffix appears once although the entry was marked during loading and again just above.
    EXPECT_EQ(w->comboModo->itemText(1), u"FS-DA (Desabilitado)"_qs);
    // Outside the list: nothing.
    w->marcarModoDesabilitado(9);
}

// The ICMS-ST reversal and deletion of an undone invoicing go with the undo:
// a failing undo leaves the control rows as they were.
TEST_F(GerenciadorEdocTeste, ReversaoDoICMSSTSegueATransacaoDoDesfazer)
{
    executa(u"INSERT INTO kavro_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, quantidade)"
            " VALUES (83301, 83301, 501, 100)"_qs);
    // The three rows form a running balance of the 100 units received: 100 - 30 = 70, 70 - 20 =
    // 50, 50 - 40 = 10. Invoice 7003 is the one undone, so its 40 units have to become available
    // again.
    executa(u"INSERT INTO kavro_ven.controle_icmsst_retido (id_controle_icmsst_retido, sequencial_nota_entrada, codigo_material,"
            " sequencial_nota_saida, unidades_utilizadas, unidades_disponiveis) VALUES"
            " (83301, 83301, 501, 7001, 30, 70), (83302, 83301, 501, 7002, 20, 50), (83303, 83301, 501, 7003, 40, 10)"_qs);
    // The rows are folded into one text such as "83301:70,83302:50,83303:10". A deleted row and a
    // changed balance both show up in a single comparison, and the cast drops the decimals.
    const auto estado = [&] {
        return valor(u"SELECT string_agg(id_controle_icmsst_retido || ':' || unidades_disponiveis::numeric(15,0), ',' ORDER BY 1)"
                     " FROM kavro_ven.controle_icmsst_retido WHERE sequencial_nota_entrada = 83301"_qs);
    };
    const QString antes = estado();

    // The undo fails after the reversal: nothing of it stays.
    db->StartTransaction();
    // Both functions work on the connection passed in and must leave the transaction to the
    // caller. If either committed by itself, the Rollback below could not bring back the state in
    // `antes`.
    restaurarControleICMSST(*db, u"7003"_qs);
    excluirControleICMSST(*db, 7003);
    db->Rollback();
    EXPECT_EQ(estado(), antes);

    // The undo commits: 100 - 30 - 20 = 50 on the first other row, the undone
    // invoice's rows gone.
    db->StartTransaction();
    restaurarControleICMSST(*db, u"7003"_qs);
    excluirControleICMSST(*db, 7003);
    db->Commit();
    EXPECT_EQ(estado(), u"83301:50,83302:50"_qs);

    // The only user of an inbound material: nothing else written.
    executa(u"INSERT INTO kavro_mat.item_entrada VALUES (83302, 83302, 502, 10)"_qs);
    // Invoice 7004 is the sole user of this material, so there is no other row to receive the
    // returned units. The count of 0 shows that its row went and that no new one was written in
    // its place.
    executa(u"INSERT INTO kavro_ven.controle_icmsst_retido (id_controle_icmsst_retido, sequencial_nota_entrada, codigo_material,"
            " sequencial_nota_saida, unidades_utilizadas) VALUES (83304, 83302, 502, 7004, 10)"_qs);
    restaurarControleICMSST(*db, u"7004"_qs);
    excluirControleICMSST(*db, 7004);
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_ven.controle_icmsst_retido WHERE sequencial_nota_entrada = 83302"_qs), u"0"_qs);
    // The rows were committed, so they are deleted by hand. Both inbound items go, while the
    // control row of the second was already removed by the undo.
    executa(u"DELETE FROM kavro_ven.controle_icmsst_retido WHERE sequencial_nota_entrada = 83301"_qs);
    executa(u"DELETE FROM kavro_mat.item_entrada WHERE sequencial_item_entrada IN (83301, 83302)"_qs);
}

// The picture is taken while the window shows and checked afterwards. It must not be blank inside
// the grid's area, which shows that the notes were really painted and not just loaded into the
// query.
TEST_F(GerenciadorEdocTeste, RetratoDaJanelaNoRomaneio)
{
    TF_eDoc *w = novaJanela();
    listaRomaneio(1);
    QImage retrato;
    janela = [&](Form *) {
        w->exibirLog(u"Romaneio 1 carregado"_qs, 0x008000);
        retrato = testsupport::windowPicture(w, QStringLiteral(VALTRINO_TEST_OUT), u"gerenciador_edoc_romaneio"_qs);
        return ModalResult::Cancel;
    };
    w->gerenciarRomaneio();
    ASSERT_FALSE(retrato.isNull());
    EXPECT_FALSE(testsupport::inkInField(retrato, w, w->cxGridRomaneio).isEmpty());
    EXPECT_EQ(w->RichProgresso->Lines(), QStringList{u"Romaneio 1 carregado"_qs});
}

// The gateway's status text as the gateway lays it out, for a mode.
QString textoStatus(const QString &modo)
{
    // Environment and mode end in a bar, the service lines hold a code, a bar and a text closed by
    // a semicolon. From "SCAN=107|Serviço em Operação;" the label must keep "Serviço em Operação"
    // and lose the code and the closing sign.
    return u"[Status]\r\nAMBIENTE=1 - Produção|\r\nMODOATUAL="_qs + modo
           + u"|\r\nSCAN=107|Serviço em Operação;\r\nNORMAL=108|Serviço Paralisado Momentaneamente;\r\n"
             "[Estatística]\r\nDOCUMENTOS=0"_qs;
}

// On the 1280 x 800 screen of the test the window opens at its own height:
// the grid of the 51 notes of shipping list 1 takes the room the bars above
// and the log below leave; a cancelled note's labels, the cancellation and
// its user among them, show whole inside the NF-e tab, and so do the gateway
// group's status texts and contingency reason in a contingency mode.
TEST_F(GerenciadorEdocTeste, NoTamanhoDeAberturaAGradeTemOEspacoEOsRotulosCabem)
{
    // The row count and the fit of the labels hold for this screen size, so the test stops at once
    // on any other.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 800));
    TF_eDoc *w = novaJanela();
    listaRomaneio(1);
    int linhas = 0;
    janela = [&](Form *) {
        QCoreApplication::processEvents();
        testsupport::windowPicture(w, QStringLiteral(VALTRINO_TEST_OUT), u"gerenciador_edoc_romaneio_abertura"_qs);
        const QTableView *v = w->cxGridRomaneio->View();
        // contains() yields 0 or 1, so the sum counts the rows whose cell in column 1 lies wholly
        // inside the visible area; a row cut by the lower edge does not count. At least 15 of the
        // 51 must fit.
        for (int r = 0; r < v->model()->rowCount(); ++r)
            linhas += v->viewport()->rect().contains(v->visualRect(v->model()->index(r, 1)));
        return ModalResult::Cancel;
    };
    w->gerenciarRomaneio();
    EXPECT_GE(linhas, 15);
    F_eDoc = nullptr;
    // The first window is freed here because novaJanela overwrites the pointer below, and TearDown
    // would then free the second one only.
    std::exchange(janelaAberta, nullptr)->Free();

    const QString antes = valor(u"SELECT situacao || '|' || coalesce(numero_protocolo_cancelamento, '') FROM kavro_nfe.nota_fiscal"
                                " WHERE id_nota_fiscal = 833001"_qs);
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'C', numero_protocolo_cancelamento = '135269876543210',"
            " data_cancelamento = TIMESTAMP '2026-12-18 17:45:12' WHERE id_nota_fiscal = 833001"_qs);
    // The guard comes before the ASSERT below, so the note is put back even if that check ends the
    // test. It writes fixed values, and the ASSERT confirms that these are the ones the note had.
    const auto volta = qScopeGuard([&] {
        executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'A', numero_protocolo_cancelamento = NULL, data_cancelamento = NULL"
                " WHERE id_nota_fiscal = 833001"_qs);
    });
    ASSERT_EQ(antes, u"A|"_qs);
    w = novaJanela();
    QStringList cortados;
    janela = [&](Form *) {
        QCoreApplication::processEvents();
        testsupport::windowPicture(w, QStringLiteral(VALTRINO_TEST_OUT), u"gerenciador_edoc_nfe_cancelada"_qs);
        EXPECT_TRUE(w->GroupCancelamento->isVisible());
        const QRect aba = w->TabSheetNFe->contentsRect();
        // Collects the visible labels, combo boxes and buttons that are cut off: those whose size
        // hint exceeds their real size, or whose place leaves `dentro`. A label that needs 120
        // pixels and has 100 is listed. Positions are mapped to `area`, because nested widgets
        // report them relative to their own parent.
        const auto confere = [&](QWidget *area, const QRect &dentro) {
            for (QWidget *c : area->findChildren<QWidget *>()) {
                if (!qobject_cast<QLabel *>(c) && !qobject_cast<QComboBox *>(c) && !qobject_cast<QAbstractButton *>(c))
                    continue;
                const QRect lugar(c->mapTo(area, QPoint(0, 0)), c->size());
                if (c->isVisible() && (c->sizeHint().width() > c->width() || c->sizeHint().height() > c->height() || !dentro.contains(lugar)))
                    cortados << c->objectName() + u'=' + (qobject_cast<QLabel *>(c) ? qobject_cast<QLabel *>(c)->text() : QString());
            }
        };
        confere(w->TabSheetNFe, aba);
        // The SVCAN status brings up the contingency group. Events are handled before it is
        // measured, so the newly shown widgets have their final places.
        w->validarStatus(textoStatus(u"SVCAN"_qs));
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->GroupBoxMotivoContingencia->isVisible());
        testsupport::windowPicture(w, QStringLiteral(VALTRINO_TEST_OUT), u"gerenciador_edoc_contingencia"_qs);
        confere(w->GroupBoxEdoc, w->GroupBoxEdoc->contentsRect());
        EXPECT_EQ(w->rotulosNFe[u"protocolo_cancelamento"_qs]->Caption(), u"135269876543210 - 18/12/2026 17:45:12"_qs);
        return ModalResult::Cancel;
    };
    w->gerenciarNFe(833001);
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u" / "_qs).toStdString();
}

TEST_F(GerenciadorEdocTeste, StatusPreencheRotulosEModo)
{
    TF_eDoc *w = novaJanela();
    w->carregarModosNFe();
    struct Caso {
        QString modo;
        int entrada; // -1: the selection stays
    };
    // Several gateway modes share an entry: FSDA and FS both select 1, SVCAN and SVCRS both select
    // 2. The invented "XPTO" has no entry, so the selection must stay where it was.
    const Caso casos[] = {{u"Normal"_qs, 0}, {u"FSDA"_qs, 1}, {u"FS"_qs, 1},  {u"SVCAN"_qs, 2},
                          {u"SVCRS"_qs, 2},  {u"EPEC"_qs, 3}, {u"XPTO"_qs, -1}};
    for (const Caso &c : casos) {
        // The selection is set to 2 before each case, so "stays" has a known value: -1 becomes an
        // expected 2. The group for the contingency reason follows the resulting entry and is
        // hidden for 0 alone, so it also shows for the unknown mode.
        w->comboModo->SetItemIndex(2);
        EXPECT_EQ(w->validarStatus(textoStatus(c.modo)), c.modo);
        const int esperada = c.entrada < 0 ? 2 : c.entrada;
        EXPECT_EQ(w->comboModo->ItemIndex(), esperada) << c.modo.toStdString();
        EXPECT_EQ(!w->GroupBoxMotivoContingencia->isHidden(), esperada != 0) << c.modo.toStdString();
        // The environment's bar at its end is trimmed away.
        EXPECT_EQ(w->lblAmbiente->Caption(), u"1 - Produção"_qs);
        EXPECT_EQ(w->lblScan->Caption(), u"Serviço em Operação"_qs);
        EXPECT_EQ(w->lblSefaz->Caption(), u"Serviço Paralisado Momentaneamente"_qs);
    }
}

TEST_F(GerenciadorEdocTeste, AtualizaStatusDoGatewayEEmEPECSemTimer)
{
    TF_eDoc *w = novaJanela();
    janela = [&](Form *) {
        // Normal: the labels from the stand-in, the button back by the timer.
        w->btnAtualizaStatus->SetEnabled(true);
        // The refresh disables its own button and starts the timer that gives it back, which keeps
        // the clerk from asking the gateway again at once.
        w->atualizarStatusFacade();
        EXPECT_EQ(w->lblAmbiente->Caption(), u"2 - Homologação"_qs);
        EXPECT_EQ(w->lblSefaz->Caption(), u"Serviço em Operação"_qs);
        EXPECT_EQ(w->comboModo->ItemIndex(), 0);
        EXPECT_FALSE(w->btnAtualizaStatus->Enabled());
        EXPECT_TRUE(w->TimerAtualizaStatus->isActive());
        // The gateway went to EPEC: the list follows and the timer stays off.
        gateway.setModo(u"nfe"_qs, u"EPEC"_qs);
        // The timer of the first refresh would still be running and make the check below fail, so
        // it is stopped. The button is enabled by hand so that its being off afterwards is the
        // work of this refresh.
        w->TimerAtualizaStatus->stop();
        w->btnAtualizaStatus->SetEnabled(true);
        w->atualizarStatusFacade();
        EXPECT_EQ(w->comboModo->Text(), u"EPEC"_qs);
        EXPECT_FALSE(w->TimerAtualizaStatus->isActive());
        EXPECT_FALSE(w->btnAtualizaStatus->Enabled());
        // In EPEC no refresh is asked.
        w->btnAtualizaStatus->SetEnabled(true);
        gateway.clearRequests();
        // The window already knows from the last answer that it is in EPEC. Not even a question
        // about the mode may go out, so the list of requests must be empty.
        w->atualizarStatusFacade();
        EXPECT_TRUE(gateway.requests().isEmpty());
        return ModalResult::Cancel;
    };
    w->gerenciarNFe(833001);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
}

TEST_F(GerenciadorEdocTeste, AlteraModoNoGatewayEAvisaOuRecusa)
{
    TF_eDoc *w = novaJanela();
    janela = [&](Form *) {
        // The screen says "FS-DA" and the gateway "FSDA", so the name is translated on its way
        // out. A contingency mode shows the group for the reason, and going back to Normal hides
        // it.
        w->alterarModoNFe(u"FS-DA"_qs);
        EXPECT_EQ(gateway.modo(u"nfe"_qs), u"FSDA"_qs);
        EXPECT_FALSE(w->GroupBoxMotivoContingencia->isHidden());
        EXPECT_EQ(w->RichProgresso->Lines().last(), u"Modo alterado para FSDA"_qs);
        w->alterarModoNFe(u"Normal"_qs);
        EXPECT_EQ(gateway.modo(u"nfe"_qs), u"NORMAL"_qs);
        EXPECT_TRUE(w->GroupBoxMotivoContingencia->isHidden());
        // A refused change: the error box, then the status is read again.
        w->btnAtualizaStatus->SetEnabled(true);
        w->comboModo->SetItemIndex(0);
        gateway.clearRequests();
        w->alterarModoNFe(u"SCAN"_qs);
        QList<QByteArray> caminhos;
        for (const StandInRequest &r : gateway.requests())
            caminhos << r.path;
        // The exact list means one attempt to change the mode and then one reading of the status,
        // in that order and with no retry. The reading brings the window back in line with the
        // gateway, which kept its mode.
        EXPECT_EQ(caminhos, (QList<QByteArray>{"/ManagerAPIWeb/nfe/modo", "/ManagerAPIWeb/nfe/status"}));
        return ModalResult::Cancel;
    };
    w->gerenciarNFe(833001);
    // The size is asserted first because the lines below index the list up to 2.
    ASSERT_EQ(mensagens.size(), 3);
    EXPECT_EQ(mensagens[0], u"Modo de Emissão alterado com sucesso para Contingência FS-DA\nInforme o Motivo da Contingência."_qs);
    EXPECT_EQ(mensagens[1], u"Modo de Emissão alterado com sucesso para Normal"_qs);
    EXPECT_TRUE(mensagens[2].startsWith(u"Problemas ao alterar Modo! Verifique a mensagem em vermelho no campo Progresso!\n"
                                        "EspdManModoException"_qs))
        << mensagens[2].toStdString();
}

TEST_F(GerenciadorEdocTeste, FSDANaoPermitidoVoltaAoNormalSemPerguntar)
{
    executa(u"UPDATE kavro_ven.parametros SET permite_contigencia_fsda = 0 WHERE codigo_empresa = 1"_qs);
    TF_eDoc *w = novaJanela();
    janela = [&](Form *) {
        EXPECT_FALSE(w->vPermiteContigenciaFSDA);
        EXPECT_EQ(w->comboModo->itemText(1), u"FS-DA (Desabilitado)"_qs);
        w->comboModo->SetItemIndex(1);
        // Qt sends `activated` when a user picks an entry, not when the index is set in code. The
        // signal is therefore sent by hand to start the handler that refuses FS-DA and returns to
        // entry 0.
        emit w->comboModo->activated(1);
        EXPECT_EQ(w->comboModo->ItemIndex(), 0);
        return ModalResult::Cancel;
    };
    w->gerenciarNFe(833001);
    executa(u"UPDATE kavro_ven.parametros SET permite_contigencia_fsda = NULL WHERE codigo_empresa = 1"_qs);
    EXPECT_EQ(mensagens, QStringList{u"O Modo \"FS-DA\" está desabilitado nos Parâmetros Comerciais."_qs});
    EXPECT_EQ(gateway.modo(u"nfe"_qs), u"NORMAL"_qs);
}

TEST_F(GerenciadorEdocTeste, AlertaEPECComOsTresPendentes)
{
    // The control and its interval are set before the opening, since the timer is started when the
    // window shows. The interval is given in minutes: 5 x 60000 = 300000 milliseconds.
    executa(u"UPDATE kavro_nfe.parametros SET ativa_controle_epec = 1, controle_epec_intervalo = 5 WHERE codigo_empresa = 1"_qs);
    TF_eDoc *w = novaJanela();
    janela = [&](Form *) {
        // At show: the control on, the alert with the pending notes.
        EXPECT_TRUE(w->TimerStandBy->isActive());
        EXPECT_EQ(w->TimerStandBy->interval(), 5 * 60000);
        EXPECT_FALSE(w->pnlAlerta->isHidden());
        w->pnlAlerta->hide();
        // The alert was hidden just above and the timer's handler is called directly, so the test
        // sees it come back without waiting five minutes.
        w->TimerStandByTimer(nullptr);
        EXPECT_EQ(w->lblTextoDocumentosPendentes->Caption(), u"Documentos em Contingência não Autorizados: 3 (Transmitir)"_qs);
        EXPECT_FALSE(w->pnlAlerta->isHidden());
        EXPECT_TRUE(w->pnlAlerta->isEnabled());
        // In another mode the alert is left as it is.
        executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'A' WHERE id_nota_fiscal BETWEEN 834001 AND 834003"_qs);
        TFormaEmissao epec;
        epec.codigo = 4;
        w->TrataIndicadoresContingencia(epec);
        EXPECT_FALSE(w->pnlAlerta->isHidden());
        // With a default emission form the pending notes are counted again. The three were set to
        // 'A' above, so none is left and the alert goes away; the call before it, with code 4,
        // left the alert standing on the same data.
        w->TrataIndicadoresContingencia(TFormaEmissao{});
        EXPECT_TRUE(w->pnlAlerta->isHidden());
        return ModalResult::Cancel;
    };
    w->gerenciarNFe(833001);
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'P' WHERE id_nota_fiscal BETWEEN 834001 AND 834003"_qs);
    executa(u"UPDATE kavro_nfe.parametros SET ativa_controle_epec = 0, controle_epec_intervalo = 0 WHERE codigo_empresa = 1"_qs);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(GerenciadorEdocTeste, VencimentoDoCertificadoPelosDias)
{
    TF_eDoc *w = novaJanela();
    // The window is not opened here, so the gateway settings of company 1 are loaded by hand. The
    // certificate queries below need them.
    ASSERT_TRUE(w->cliente.configurarParametrosEdoc(1));
    struct Caso {
        int dias;
        QString aviso;
    };
    // The cases stand on the borders of the rule: 50 days give no notice, 49 is the first count
    // shown, 0 has its own text for today, and a negative number means expired.
    const Caso casos[] = {{50, QString()},
                          {49, u"Faltam 49 Dia(s) para vencer o Certificado Digital!"_qs},
                          {0, u"O Certificado Digital Vence Hoje!"_qs},
                          {-3, u"O Certificado Digital expirou!"_qs}};
    for (const Caso &c : casos) {
        const QString data = QDate::currentDate().addDays(c.dias).toString(u"dd/MM/yyyy"_qs) + u" 10:00:00"_qs;
        gateway.setVencimentoCertificado(data);
        w->VerificaVencimentoCertificado(u"nfe"_qs);
        EXPECT_EQ(w->lblInfoCertificado->Caption(), c.aviso) << c.dias;
        EXPECT_EQ(w->lblInfoDataCertificado->Caption(), data);
    }
    gateway.setVencimentoCertificado(QString());
    w->VerificaVencimentoCertificado(u"nfe"_qs);
    EXPECT_EQ(w->lblInfoCertificado->Caption(), u"Data de Validade do Certificado não encontrada!"_qs);

    // The NFS-e query names the company's town; the others do not.
    gateway.clearRequests();
    w->VerificaVencimentoCertificado(u"nfse"_qs);
    w->VerificaVencimentoCertificado(u"cte"_qs);
    const QList<StandInRequest> pedidos = gateway.requests();
    // Each kind sends one request, in the order of the calls: 0 is the NFS-e, 1 the CT-e. The size
    // is asserted before the entries are read.
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[0].path, "/ManagerAPIWeb/nfse/modo");
    const auto nfse = StandInGateway::DecodificaFormulario(pedidos[0].query);
    const QString cidade = valor(u"SELECT cidade FROM kavro_fis.empresa WHERE codigo_empresa = 1"_qs);
    EXPECT_TRUE(nfse.contains({u"nomecidade"_qs, cidade})) << pedidos[0].query.toStdString();
    EXPECT_TRUE(nfse.contains({u"Grupo"_qs, Grupo}));
    EXPECT_FALSE(pedidos[1].query.contains("nomecidade"));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
}

TEST_F(GerenciadorEdocTeste, ServicosDeConfiguracaoDoGateway)
{
    TF_eDoc *w = novaJanela();
    ASSERT_TRUE(w->cliente.configurarParametrosEdoc(1));
    // Automatic numbering by kind; an unknown kind asks nothing.
    gateway.setNumeroAutomatico(u"mdfe"_qs, true);
    EXPECT_EQ(w->retornaNumeroAutomatico(u"MDFE"_qs), u"1"_qs);
    EXPECT_EQ(w->retornaNumeroAutomatico(u"NFE"_qs), u"0"_qs);
    gateway.clearRequests();
    EXPECT_EQ(w->retornaNumeroAutomatico(u"NFSE"_qs), QString());
    EXPECT_TRUE(gateway.requests().isEmpty());

    // The CT-e mode: FS-DA in any case is contingency, "2" homologation.
    w->carregarModosNFe();
    EXPECT_EQ(w->retornaModoCTe(), u"NORMAL"_qs);
    gateway.setModo(u"cte"_qs, u"fsda"_qs);
    EXPECT_EQ(w->retornaModoCTe(), u"CONTINGENCIA"_qs);
    EXPECT_EQ(w->lblAmbiente->Caption(), u"Homologação"_qs);
    EXPECT_EQ(w->comboModo->ItemIndex(), 1);

    // The taxable unit: "0" without differing items, always "1" for QXRMOLT.
    const QString instalacao = valor(u"SELECT min(name) FROM kavro.parameters"_qs);
    // Forgets the earlier requests, runs the setting and returns the query of the last request it
    // sent. An empty result means that nothing was sent.
    auto unidadeEnviada = [&] {
        gateway.clearRequests();
        w->configurarUnidadeTributada();
        const QList<StandInRequest> pedidos = gateway.requests();
        return pedidos.isEmpty() ? QByteArray() : pedidos.last().query;
    };
    EXPECT_EQ(unidadeEnviada(), "ImprimirUnidadeTributada=0");
    // The name is written in lower case on purpose: the rule for this installation must hold
    // regardless of case. The earlier name was read into `instalacao` beforehand and is put back
    // below.
    executa(u"UPDATE kavro.parameters SET name = 'qxrmolt'"_qs);
    EXPECT_EQ(unidadeEnviada(), "ImprimirUnidadeTributada=1");
    executa(u"UPDATE kavro.parameters SET name = '%1'"_qs.arg(instalacao));

    EXPECT_TRUE(U_eDoc::TF_eDoc::GetNomeDiretorioTemp().endsWith(u'/'));

    // The audit line: written with its texts; an overlong text is ignored
    // and leaves the caller's transaction usable.
    executa(u"DELETE FROM kavro.log_kavro WHERE form = 'F_eDoc_teste'"_qs);
    // The quotation marks inside the text must arrive in the table as they are, without breaking
    // the statement.
    U_eDoc::TF_eDoc::Registra_Log_Retorno(u"F_eDoc_teste"_qs, u"Encerrar MDFe"_qs, u"chave 'x'; ok"_qs);
    EXPECT_EQ(valor(u"SELECT action || '|' || observacao FROM kavro.log_kavro WHERE form = 'F_eDoc_teste'"_qs),
              u"Encerrar MDFe|chave 'x'; ok"_qs);
    db->StartTransaction();
    U_eDoc::TF_eDoc::Registra_Log_Retorno(u"F_eDoc_teste"_qs, QString(200, u'a'), QString());
    // In PostgreSQL a failed statement blocks its transaction until a rollback, so this query
    // could not run if the failed insert had reached the caller's transaction. The count of 1 is
    // the first line; the overlong one was not stored.
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro.log_kavro WHERE form = 'F_eDoc_teste'"_qs), u"1"_qs);
    db->Rollback();
    executa(u"DELETE FROM kavro.log_kavro WHERE form = 'F_eDoc_teste'"_qs);
}

} // namespace
