#include "fiscaldocs/manager/RelatorioConferenciaCTe.h"
#include "fiscaldocs/manager/U_eDoc_Impressao_Comprovantes.h"
#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/manager/tests/GerenciadorCTeFixture.h"

#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "platform/report/Report.h"
#include "platform/ui/RichEdit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Printing and previews through the stand-in gateway: the notes of shipping
// list 1 (833101 and 833102 authorised, 833103 in typing), the demo CT-e
// and the imported note 833002. The desktop's programs are recorded, never
// run; the conference reports are captured with their pages' texts.

namespace {

const QString NaoImpressos = u" não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!"_qs;

class ImpressaoGatewayTeste : public GerenciadorCTeTeste
{
protected:
    void SetUp() override
    {
        GerenciadorCTeTeste::SetUp();
        executa(u"UPDATE kavro_nfe.nota_fiscal"
                "   SET chave_acesso = kavro_nfe.gera_chave_acesso(35, DATE '2026-12-17', '11222333000181', 55, 1,"
                "                          numero_documento, 1, numero_documento),"
                "       situacao = CASE WHEN id_nota_fiscal <= 833102 THEN 'A' ELSE 'D' END, forma_emissao = 1"
                " WHERE id_nota_fiscal BETWEEN 833101 AND 833151"_qs);
        anterior_ = DefineExecutorDesktop([this](const QString &programa, const QStringList &argumentos) {
            programas << programa + u' ' + argumentos.join(u' ');
            arquivos << argumentos.value(argumentos.size() - 1);
            return true;
        });
        saidaAnterior_ = TF_eDoc::SaidaRelatorio();
        TF_eDoc::SaidaRelatorio() = [this](QWidget *, Report &relatorio, bool imprimir) {
            relatorio.prepare();
            QStringList textos;
            for (const ReportPreparedPage &p : relatorio.pages())
                textos << p.texts().join(u'|');
            relatorios << (imprimir ? u"imprime:"_qs : u"tela:"_qs) + relatorio.title + u"#"_qs + textos.join(u"#"_qs);
        };
    }
    void TearDown() override
    {
        DefineExecutorDesktop(anterior_);
        TF_eDoc::SaidaRelatorio() = saidaAnterior_;
        executa(u"UPDATE kavro_ven.parametros SET imprime_documento_pdf = 0, nfe_tarja_cancelada = 0 WHERE codigo_empresa = 1"_qs);
        GerenciadorCTeTeste::TearDown();
    }

    QString chaveNota(int id) { return valor(u"SELECT chave_acesso FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = %1"_qs.arg(id)); }

    // Shipping list 1 with only `ids` ticked; `acao` runs while it shows
    // (the log kept), other windows go to `outraJanela`.
    void noRomaneio(const QList<int> &ids, const std::function<void(TF_eDoc &)> &acao,
                    const std::function<ModalResult(Form *)> &outraJanela = {})
    {
        abreLista(
            14, {1}, &TF_eDoc::Q_Romaneio, u"id_nota_fiscal"_qs, ids, &TF_eDoc::gerenciarRomaneio,
            [&](TF_eDoc &w) {
                acao(w);
                log = linhasDoLog(*w.RichProgresso);
            },
            outraJanela);
    }

    // The printer requests (not PDF ones) of a kind's `imprime`.
    QList<QMap<QString, QString>> impressoes(const QByteArray &tipo) const
    {
        QList<QMap<QString, QString>> lista;
        for (const auto &p : pedidosGateway("/" + tipo + "/imprime"))
            if (p.value(u"url"_qs) != u"1"_qs)
                lista << p;
        return lista;
    }

    // The pages of a PDF file, as pdfinfo reads them.
    static int paginas(const QString &arquivo)
    {
        QProcess info;
        info.start(u"pdfinfo"_qs, {arquivo});
        info.waitForFinished(30000);
        for (const QString &linha : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n'))
            if (linha.startsWith(u"Pages:"_qs))
                return linha.mid(6).trimmed().toInt();
        return -1;
    }

    // The receipts and stub list of note 850001, previewed from its window.
    void comprovanteDaNota850001();

    QStringList programas, arquivos, relatorios, log;
    // The desktop's own programs (the recorder takes their place).
    ExecutorDesktop anterior_;

private:
    std::function<void(QWidget *, Report &, bool)> saidaAnterior_;
};

// The outcome of a print run on the gateway's printer, by what the clerk ticked.
TEST_F(ImpressaoGatewayTeste, ResultadoDaImpressaoNaImpressoraDoGateway)
{
    struct Caso {
        const char *nome;
        QList<int> marcadas;
        int recusada; // a note whose print the gateway refuses (0: none)
        QStringList mensagens;
        int pedidos;
    };
    const QString outros = u"\rOS outros Documentos Selecionados foram impressos!"_qs;
    const Caso casos[] = {
        {"todas impressas", {833101, 833102}, 0, {u"Documentos impressos na impressora padrão!"_qs}, 2},
        {"uma em digitação", {833101, 833102, 833103}, 0, {u"Os Documentos 5003"_qs + NaoImpressos + outros}, 2},
        {"nenhuma impressa", {833103, 833104}, 0, {u"Os Documentos 5003, 5004"_qs + NaoImpressos}, 0},
        {"uma recusada", {833101, 833102}, 833102, {}, 2},
    };
    for (const Caso &c : casos) {
        gateway.clearRequests();
        mensagens.clear();
        if (c.recusada) {
            StandInGateway::Roteiro r;
            r.excecaoImpressao = u"EspdManImpressoraException"_qs;
            r.mensagemExcecaoImpressao = u"Impressora offline"_qs;
            gateway.roteiro(chaveNota(c.recusada), r);
        }
        noRomaneio(c.marcadas, [](TF_eDoc &w) { w.btnImprime->Click(); });
        EXPECT_EQ(mensagens, c.mensagens) << c.nome;
        const auto pedidos = impressoes("nfe");
        ASSERT_EQ(pedidos.size(), c.pedidos) << c.nome;
        for (const auto &p : pedidos) {
            EXPECT_EQ(p.value(u"modoimpressao"_qs), u"Impressora"_qs);
            EXPECT_EQ(p.value(u"url"_qs), u"0"_qs);
        }
        if (c.recusada) {
            EXPECT_TRUE(log.contains(u"Documento 5002 não impresso: EspdManImpressoraException Impressora offline|#ff0000"_qs))
                << log.join(u'\n').toStdString();
        }
        EXPECT_TRUE(programas.isEmpty()) << c.nome;
        EXPECT_TRUE(erros.isEmpty()) << c.nome << erros.join(u'\n').toStdString();
    }
}

// With the company's PDF printing the first row decides: the authorised
// notes' PDFs merged into one "Danfe" file on the default printer; a PDF
// request answered with an error or with a text that is no address is told
// and never fetched, and the others are printed.
TEST_F(ImpressaoGatewayTeste, ImpressaoPorPdfMescladoNaImpressoraPadrao)
{
    executa(u"UPDATE kavro_ven.parametros SET imprime_documento_pdf = 1 WHERE codigo_empresa = 1"_qs);
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'A' WHERE id_nota_fiscal = 833103"_qs);
    StandInGateway::Roteiro semEndereco;
    semEndereco.respostaImpressao = u"Impressão agendada"_qs;
    gateway.roteiro(chaveNota(833103), semEndereco);
    noRomaneio({833101, 833102, 833103}, [](TF_eDoc &w) { w.btnImprime->Click(); });
    ASSERT_EQ(programas.size(), 1) << programas.join(u'\n').toStdString();
    EXPECT_TRUE(programas.first().startsWith(u"lp "_qs));
    EXPECT_TRUE(QFileInfo(arquivos.first()).fileName().contains(QRegularExpression(u"^Danfe\\d{14}\\.pdf$"_qs)));
    EXPECT_EQ(paginas(arquivos.first()), 2);
    EXPECT_TRUE(impressoes("nfe").isEmpty());
    EXPECT_TRUE(log.contains(u"Documento 5003 não impresso: Download do PDF não confirmado pelo Manager e-Doc: o Manager e-Doc não "
                             "respondeu com o endereço do documento: Impressão agendada|#ff0000"_qs))
        << log.join(u'\n').toStdString();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
}

// Preview: the authorised notes' PDFs merged into one file and opened; a
// note whose PDF request is refused is told in red; the note in typing goes
// to the conference report "Documento para Conferência".
TEST_F(ImpressaoGatewayTeste, PreviewMesclaOsPdfsEMostraAConferencia)
{
    noRomaneio({833101, 833102, 833103}, [](TF_eDoc &w) { w.btnPreview->Click(); });
    ASSERT_EQ(programas.size(), 1) << programas.join(u'\n').toStdString();
    EXPECT_TRUE(programas.first().startsWith(u"xdg-open "_qs));
    EXPECT_EQ(paginas(arquivos.first()), 2);
    ASSERT_EQ(relatorios.size(), 1);
    EXPECT_TRUE(relatorios.first().startsWith(u"tela:Conferência de NF-e#"_qs)) << relatorios.first().toStdString();
    EXPECT_TRUE(relatorios.first().contains(u"Documento|para|Conferência"_qs)) << relatorios.first().toStdString();
    EXPECT_TRUE(relatorios.first().contains(u"|5003|"_qs));
    EXPECT_FALSE(relatorios.first().contains(u"|5001|"_qs)) << relatorios.first().toStdString();

    programas.clear();
    arquivos.clear();
    relatorios.clear();
    StandInGateway::Roteiro recusa;
    recusa.excecaoImpressao = u"EspdManNFeHandleNotFoundException"_qs;
    recusa.mensagemExcecaoImpressao = u"Documento não encontrado."_qs;
    gateway.roteiro(chaveNota(833102), recusa);
    noRomaneio({833101, 833102}, [](TF_eDoc &w) { w.btnPreview->Click(); });
    ASSERT_EQ(arquivos.size(), 1);
    EXPECT_EQ(paginas(arquivos.first()), 1);
    EXPECT_TRUE(log.contains(u"Documento 5002: EspdManNFeHandleNotFoundException Documento não encontrado.|#ff0000"_qs))
        << log.join(u'\n').toStdString();
    EXPECT_TRUE(relatorios.isEmpty());
}

// Without a PDF viewer on the desktop (here no opener on the PATH at all)
// the merged preview does not open, and the clerk reads why and where the
// file lies.
TEST_F(ImpressaoGatewayTeste, PreviewSemVisualizadorDizPorQue)
{
    const ExecutorDesktop gravador = DefineExecutorDesktop(anterior_);
    const QByteArray caminho = qgetenv("PATH");
    QTemporaryDir semProgramas;
    qputenv("PATH", QFile::encodeName(semProgramas.path()));
    {
        const auto volta = qScopeGuard([&] {
            qputenv("PATH", caminho);
            DefineExecutorDesktop(gravador);
        });
        noRomaneio({833101, 833102}, [](TF_eDoc &w) { w.btnPreview->Click(); });
    }
    ASSERT_EQ(mensagens.size(), 1) << mensagens.join(u'\n').toStdString();
    const QRegularExpressionMatch m =
        QRegularExpression(u"^Não foi possível abrir o documento (.*/Danfe\\d{14}\\.pdf)\\. Verifique se há um programa instalado para "
                           "visualizá-lo\\.$"_qs)
            .match(mensagens.first());
    ASSERT_TRUE(m.hasMatch()) << mensagens.first().toStdString();
    EXPECT_EQ(paginas(m.captured(1)), 2);
    EXPECT_TRUE(relatorios.isEmpty());
}

// A cancelled note: previewed only with the company's band permission (then
// "Documento Cancelado"), printed with the band on the printer.
TEST_F(ImpressaoGatewayTeste, NotaCanceladaSoComATarja)
{
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'C' WHERE id_nota_fiscal = 833104"_qs);
    noRomaneio({833104}, [](TF_eDoc &w) { w.btnPreview->Click(); });
    EXPECT_EQ(mensagens, QStringList{u"ATENÇÃO! Somente é permitido visualizar uma nota que não esteja cancelada!"_qs});
    EXPECT_TRUE(relatorios.isEmpty());

    mensagens.clear();
    executa(u"UPDATE kavro_ven.parametros SET nfe_tarja_cancelada = 1 WHERE codigo_empresa = 1"_qs);
    noRomaneio({833104}, [](TF_eDoc &w) { w.btnPreview->Click(); });
    ASSERT_EQ(relatorios.size(), 1);
    EXPECT_TRUE(relatorios.first().contains(u"Documento| |Cancelado"_qs)) << relatorios.first().toStdString();

    relatorios.clear();
    noRomaneio({833104}, [](TF_eDoc &w) { w.btnImprime->Click(); });
    ASSERT_EQ(relatorios.size(), 1);
    EXPECT_TRUE(relatorios.first().startsWith(u"imprime:Conferência de NF-e#"_qs));
    EXPECT_TRUE(relatorios.first().contains(u"Documento| |Cancelado"_qs)) << relatorios.first().toStdString();
}

// CT-e preview: one in FS-DA still in processing comes from the gateway, one
// in normal form goes to the conference DACTE, one typed by hand to ppRCT;
// the page label counts the blocks from the start of the preview, over
// both reports.
TEST_F(ImpressaoGatewayTeste, PreviewCTePorFormaESituacao)
{
    executa(u"UPDATE kavro_fis.cte SET situacao = 'P', forma_emissao = 5,"
            " chave_acesso = '35261245987654000110570010000038021000038025' WHERE id_cte = 838002"_qs);
    executa(u"UPDATE kavro_fis.cte SET situacao = 'D', forma_emissao = 1 WHERE id_cte IN (1, 838003, 838004)"_qs);
    naJanela({1, 838002, 838003, 838004}, {1, 838002, 838003, 838004}, [](TF_eDoc &w) { w.btnPreview->Click(); });
    ASSERT_EQ(arquivos.size(), 1) << programas.join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo(arquivos.first()).fileName().startsWith(u"Dactes"_qs));
    EXPECT_EQ(paginas(arquivos.first()), 1);
    const auto pdfs = pedidos("imprime");
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_EQ(pdfs.first().value(u"chavenota"_qs), u"35261245987654000110570010000038021000038025"_qs);
    ASSERT_EQ(relatorios.size(), 2);
    EXPECT_TRUE(relatorios[0].startsWith(u"tela:DACTE - Conferência#"_qs)) << relatorios[0].toStdString();
    EXPECT_TRUE(relatorios[0].contains(u"|1/1|"_qs) && relatorios[0].contains(u"|1/2|"_qs)) << relatorios[0].toStdString();
    EXPECT_TRUE(relatorios[0].contains(u"3801"_qs) && relatorios[0].contains(u"3803"_qs));
    EXPECT_FALSE(relatorios[0].contains(u"3804"_qs));
    EXPECT_TRUE(relatorios[1].startsWith(u"tela:CT-e Digitado#"_qs)) << relatorios[1].toStdString();
    // The counter runs on over both reports of the preview.
    EXPECT_TRUE(relatorios[1].contains(u"|1/3|"_qs) && relatorios[1].contains(u"3804"_qs)) << relatorios[1].toStdString();
}

// The page label of the CT-e reports: "1/" and the shared counter, one per block.
TEST_F(ImpressaoGatewayTeste, RotuloDePaginaDoDacte)
{
    ExcluiClausulaIn(5);
    for (int id : {1, 838002, 838003})
        InsereClausulaIn(5, Variant(id));
    int contador = 4;
    TRelatorioConferenciaCTe relatorio(false, contador);
    relatorio.prepare();
    QStringList rotulos;
    for (const ReportPreparedPage &p : relatorio.pages())
        for (const QString &t : p.texts())
            if (t.startsWith(u"1/"_qs))
                rotulos << t;
    EXPECT_EQ(rotulos, (QStringList{u"1/5"_qs, u"1/6"_qs, u"1/7"_qs}));
    EXPECT_EQ(contador, 7);
}

// The vehicles of each CT-e block: traction units first, each wheel type by
// its text, with the owner's RNTRC; a CT-e prints only its own vehicles.
TEST_F(ImpressaoGatewayTeste, VeiculosDoDacteConferencia)
{
    executa(u"UPDATE kavro_fis.cte_veiculo SET proprietario_rntrc = lpad(id_cte_veiculo::text, 8, '0')"_qs);
    executa(u"UPDATE kavro_fis.cte_veiculo SET tipo_rodado = CASE id_cte_veiculo WHEN 838003 THEN '01' WHEN 838004 THEN '02'"
            " WHEN 838005 THEN '04' WHEN 838006 THEN '05' ELSE '06' END WHERE id_cte = 838002"_qs);
    executa(u"INSERT INTO kavro_fis.cte_veiculo (id_cte_veiculo, id_cte, placa, tipo_rodado, uf, proprietario_rntrc)"
            " VALUES (838090, 838002, 'VAL9Z99', '06', 'PR', '00838007')"_qs);
    ExcluiClausulaIn(5);
    for (int id : {1, 838002})
        InsereClausulaIn(5, Variant(id));
    int contador = 0;
    TRelatorioConferenciaCTe relatorio(false, contador);
    relatorio.prepare();
    QStringList textos;
    for (const ReportPreparedPage &p : relatorio.pages())
        textos << p.texts();
    const QString todos = textos.join(u'|');
    const QString primeiro = todos.left(todos.indexOf(u"|1/2|"_qs));
    const QString segundo = todos.mid(todos.indexOf(u"|1/2|"_qs));
    EXPECT_TRUE(primeiro.contains(u"Tração|Cavalo Mecânico|VAL1A23|SP|RNTRC|00838001|Reboque|Não Aplicável|VAL2B34|SP|RNTRC|00838002"_qs))
        << primeiro.toStdString();
    EXPECT_FALSE(primeiro.contains(u"VAL3C45"_qs));
    // Wheel types 06 .. 01 in that order (descending), two vehicles of
    // type 06 with the same RNTRC are each their own row by plate.
    QStringList tipos;
    for (const QString &t : segundo.split(u'|'))
        if (QStringList{u"Truck"_qs, u"Toco"_qs, u"VAN"_qs, u"Utilitário"_qs, u"Outros"_qs}.contains(t))
            tipos << t;
    EXPECT_EQ(tipos, (QStringList{u"Outros"_qs, u"Outros"_qs, u"Utilitário"_qs, u"VAN"_qs, u"Toco"_qs, u"Truck"_qs}));
    EXPECT_FALSE(segundo.contains(u"Reboque"_qs));
    EXPECT_TRUE(segundo.contains(u"VAL9Z99|PR|RNTRC|00838007"_qs)) << segundo.toStdString();
}

// The imported note: a preview the gateway answers with an error is not
// opened (the reply in red); the export without stored XML logs its red line
// and opens no dialog, with it the XML is saved under its stored name.
TEST_F(ImpressaoGatewayTeste, DocumentoImportado)
{
    const QString chave = u"35261299888777000166550010000908171000908170"_qs;
    StandInGateway::Roteiro erro;
    erro.excecaoImpressao = u"EspdManNFeHandleNotFoundException"_qs;
    erro.mensagemExcecaoImpressao = u"Documento não encontrado."_qs;
    gateway.roteiro(chave, erro);
    QTemporaryDir pasta;
    int dialogos = 0;
    const auto naJanelaImportada = [&](const std::function<void(TF_eDoc &)> &acao) {
        TF_eDoc *w = novaJanela();
        w->vIdentificador = u"Ex_F_Nota_Entrada_Novo"_qs;
        janela = [&](Form *f) {
            if (f == w) {
                ScopedModalHook salva([&](ModalRequest &r) {
                    if (r.kind != ModalRequest::Kind::SaveFile)
                        return ModalResult::OK;
                    ++dialogos;
                    EXPECT_EQ(r.value, chave + u"-nfe.xml"_qs);
                    r.value = pasta.filePath(u"qualquer.xml"_qs);
                    return ModalResult::OK;
                });
                acao(*w);
                log = linhasDoLog(*w->RichProgresso);
            }
            return ModalResult::Cancel;
        };
        w->gerenciarNFe(833002);
        F_eDoc = nullptr;
        janelaAberta->Free();
        janelaAberta = nullptr;
    };
    naJanelaImportada([](TF_eDoc &w) { w.btnPreview->Click(); });
    EXPECT_TRUE(programas.isEmpty());
    EXPECT_TRUE(log.contains(u"EspdManNFeHandleNotFoundException Documento não encontrado.|#ff0000"_qs))
        << log.join(u'\n').toStdString();

    executa(u"UPDATE kavro_fis.mde_xmlnfe SET arquivo_xml = NULL WHERE chave = '%1'"_qs.arg(chave));
    naJanelaImportada([](TF_eDoc &w) { w.btnExporta->Click(); });
    EXPECT_EQ(dialogos, 0);
    EXPECT_TRUE(log.contains(u"Documento eletrônico ainda não disponibilizado pela Sefaz...|#ff0000"_qs)) << log.join(u'\n').toStdString();

    executa(u"UPDATE kavro_fis.mde_xmlnfe SET arquivo_xml = '<nfeProc/>' WHERE chave = '%1'"_qs.arg(chave));
    naJanelaImportada([](TF_eDoc &w) { w.btnExporta->Click(); });
    EXPECT_EQ(dialogos, 1);
    QFile salvo(pasta.filePath(chave + u"-nfe.xml"_qs));
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    EXPECT_EQ(salvo.readAll(), QByteArray("<nfeProc/>"));
}

// The printer list of the company's "A; B ;C" with B preferred; choosing A
// (the gateway's default) names no printer; a user without a row gets one
// when the window closes.
TEST_F(ImpressaoGatewayTeste, PreferenciaDeImpressao)
{
    executa(u"UPDATE kavro_nfe.parametros SET impressoras_edoc = 'A; B ;C' WHERE codigo_empresa = 1"_qs);
    executa(u"DELETE FROM kavro.usuario_preferencias WHERE usuario = 'ANA'"_qs);
    executa(u"INSERT INTO kavro.usuario_preferencias (usuario, utiliza_impressao_edoc, impressora_edoc) VALUES ('ANA', 1, 'B')"_qs);
    QStringList lista;
    QString escolhida, comA;
    TF_eDoc *w = novaJanela();
    janela = [&](Form *) {
        for (int i = 0; i < w->ComboBoxImpressoras->count(); ++i)
            lista << w->ComboBoxImpressoras->itemText(i);
        escolhida = w->ComboBoxImpressoras->currentText();
        w->ComboBoxImpressoras->SetItemIndex(0);
        w->ComboBoxImpressorasCloseUp(w->ComboBoxImpressoras);
        comA = w->impressoraEdoc();
        w->Close();
        return ModalResult::Cancel;
    };
    w->gerenciarNFe(833001);
    EXPECT_EQ(lista, (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
    EXPECT_EQ(escolhida, u"B"_qs);
    EXPECT_TRUE(comA.isEmpty());
    EXPECT_EQ(valor(u"SELECT utiliza_impressao_edoc || impressora_edoc FROM kavro.usuario_preferencias WHERE usuario = 'ANA'"_qs), u"1A"_qs);

    F_eDoc = nullptr;
    janelaAberta->Free();
    janelaAberta = nullptr;
    executa(u"DELETE FROM kavro.usuario_preferencias WHERE usuario = 'ANA'"_qs);
    w = novaJanela();
    janela = [&](Form *) {
        w->Close();
        return ModalResult::Cancel;
    };
    w->gerenciarNFe(833001);
    EXPECT_EQ(valor(u"SELECT utiliza_impressao_edoc || '/' || coalesce(impressora_edoc, '-') || '/' || "
                    "coalesce(id_entidade::text, '-') FROM kavro.usuario_preferencias WHERE usuario = 'ANA'"_qs),
              u"0/-/"_qs + valor(u"SELECT coalesce(min(id_entidade)::text, '-') FROM kavro_rh.funcionario WHERE username = 'ANA'"_qs));
}

// The parameter window of the receipts answered by pressing "Visualiza" or "Imprime".
ModalResult parametrosComprovante(Form *f, bool visualiza)
{
    auto *p = dynamic_cast<TF_eDoc_Impressao_Comprovantes *>(f);
    if (!p)
        return ModalResult::Cancel;
    (visualiza ? p->B_Visualiza : p->B_Imprime)->Click();
    return p->GetModalResult();
}

void ImpressaoGatewayTeste::comprovanteDaNota850001()
{
    relatorios.clear();
    TF_eDoc *w = novaJanela();
    janela = [&](Form *f) {
        if (f != w)
            return parametrosComprovante(f, true);
        w->btnComprovante->Click();
        return ModalResult::Cancel;
    };
    w->gerenciarNFe(850001);
    F_eDoc = nullptr;
    janelaAberta->Free();
    janelaAberta = nullptr;
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// An invoice of 27 items: three receipt pages (13, 13, 1 items) in two
// copies each, "Pag. 1/3" to "Pag. 3/3", two receipts an A4 page, the totals
// only on the last page's copies; the stub list with the note's key.
TEST_F(ImpressaoGatewayTeste, ComprovanteDeVinteESeteItens)
{
    TF_eDoc *w = novaJanela();
    janela = [&](Form *f) {
        if (f != w)
            return parametrosComprovante(f, true);
        w->btnComprovante->Click();
        log = linhasDoLog(*w->RichProgresso);
        return ModalResult::Cancel;
    };
    w->gerenciarNFe(850001);
    EXPECT_TRUE(log.filter(u"#ff0000"_qs).isEmpty()) << log.join(u'\n').toStdString() << mensagens.join(u'\n').toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    ASSERT_EQ(relatorios.size(), 2) << relatorios.join(u'\n').toStdString();
    const QString recibos = relatorios[0];
    EXPECT_TRUE(recibos.startsWith(u"tela:Comprovante de Entrega#"_qs));
    EXPECT_EQ(recibos.count(u'#'), 3) << "three A4 pages";
    for (const QString &pagina : {u"Pag. 1/3"_qs, u"Pag. 2/3"_qs, u"Pag. 3/3"_qs})
        EXPECT_EQ(recibos.count(u"|"_qs + pagina + u"|"_qs), 2) << pagina.toStdString();
    EXPECT_EQ(recibos.count(u"|1a. Via|"_qs), 3);
    EXPECT_EQ(recibos.count(u"|2a. Via|"_qs), 3);
    EXPECT_EQ(recibos.count(u"|Itens|"_qs), 2);
    EXPECT_EQ(recibos.section(u'#', 3).count(u"|Itens|27|"_qs), 2) << recibos.section(u'#', 3).toStdString();
    EXPECT_TRUE(recibos.contains(u"Recebemos de Mercado Bom Preço Ltda (17.469.701/0001-77) a importância de R$ "_qs));
    EXPECT_TRUE(relatorios[1].startsWith(u"tela:Relação de Canhotos#"_qs)) << relatorios[1].toStdString();
    EXPECT_TRUE(relatorios[1].contains(u"No. 8501"_qs));
}

// The receipt's header and summary from the note's order (agent, loading
// order, region, collection species, payment condition) and its shipping
// list (driver, number, plate); the traceability summary of the order's
// slaughter batches after the receipts, which takes the last receipt's stub
// away; the stub without it by IMPRIME_RECIBO_PGTO_ENTREGA; and the
// composed products shown as the kit they compose.
TEST_F(ImpressaoGatewayTeste, ComprovanteComPedidoRastreabilidadeEComposicao)
{
    const auto parametros = [this](int rastreabilidade, int recibo, int composicao) {
        executa(u"UPDATE kavro_ven.parametros SET imp_rastreab_comprov_entrega = %1, imprime_recibo_pgto_entrega = %2,"
                " exibe_prod_pai_composicao = %3 WHERE codigo_empresa = 1"_qs.arg(rastreabilidade).arg(recibo).arg(composicao));
    };
    const auto volta = qScopeGuard([&] { parametros(0, 0, 0); });
    const auto imprime = [this] { comprovanteDaNota850001(); };

    parametros(1, 1, 0);
    imprime();
    ASSERT_EQ(relatorios.size(), 3) << relatorios.join(u'\n').toStdString();
    const QString recibos = relatorios[0];
    for (const QString &campo : {u"|Agente:|Carlos Mendes|"_qs, u"|Ordem Embarque/Entrega:|3|"_qs,
                                 u"|Motorista:|8501 - Valdir Rocha|"_qs, u"|Região:|GRANDE SÃO PAULO|"_qs,
                                 u"|Romaneio:|8501|"_qs, u"|Placa:|VAL8G50|"_qs,
                                 u"|Espécie de Cobrança:|DUPLICATA MERCANTIL|"_qs, u"|Condição Pagto:|30 DIAS|"_qs})
        EXPECT_EQ(recibos.count(campo), 6) << campo.toStdString();
    EXPECT_EQ(recibos.count(u"|RECIBO|"_qs), 5) << "the last receipt gives way to the traceability summary";
    const QString rastreio = relatorios[1];
    EXPECT_TRUE(rastreio.startsWith(u"tela:Comprovante de entrega de mercadorias#"_qs)) << rastreio.toStdString();
    EXPECT_EQ(rastreio.count(u"Comprovante de entrega de mercadorias|"_qs), 1) << "one customer";
    EXPECT_TRUE(rastreio.contains(u"|BOVINO|412|14/12/2026|9|850001 - ALCATRA BOVINA RESFRIADA|280,500|39,90|11.191,95|"_qs))
        << rastreio.toStdString();
    EXPECT_LT(rastreio.indexOf(u"|SUINO|87|"_qs), rastreio.indexOf(u"|BOVINO|412|"_qs)) << "by slaughter sequence";
    EXPECT_TRUE(rastreio.contains(u"|Recebi (emos) a Mercadoria em Perfeito Estado|"_qs));
    EXPECT_TRUE(relatorios[2].startsWith(u"tela:Relação de Canhotos#"_qs));
    for (const QString &campo : {u"|Romaneio:|8501|"_qs, u"|AGENTE:|Carlos Mendes|"_qs, u"|COBRANÇA:|DUPLICATA MERCANTIL|"_qs})
        EXPECT_EQ(relatorios[2].count(campo), 1) << campo.toStdString() << relatorios[2].toStdString();

    // No traceability: every stub when the company prints the payment receipt.
    parametros(0, 1, 0);
    imprime();
    ASSERT_EQ(relatorios.size(), 2);
    EXPECT_EQ(relatorios[0].count(u"|RECIBO|"_qs), 6);
    parametros(0, 0, 0);
    imprime();
    EXPECT_EQ(relatorios.value(0).count(u"|RECIBO|"_qs), 5);

    // The alcatra and the costela as the kit they compose: 9 sausage lines
    // and one kit line with their sums, one page.
    parametros(0, 1, 1);
    imprime();
    const QString kit = relatorios.value(0);
    EXPECT_EQ(kit.count(u"|Pag. 1/1|"_qs), 2) << kit.toStdString();
    EXPECT_EQ(kit.count(u"|KIT CHURRASCO|"_qs), 2);
    EXPECT_FALSE(kit.contains(u"ALCATRA"_qs));
    EXPECT_EQ(kit.count(u"|Itens|10|"_qs), 2);
    EXPECT_EQ(kit.count(u"|RECIBO|"_qs), 2);
}

// A note of origin other than 'A' takes its stub's agent, collection species
// and shipping list from the output note, never from the order it names; the
// receipt shows the customer's main and commercial telephones (its other
// telephones and its own telephone field stay out) and the receivable titles
// of the output note (not the note's own instalments).
TEST_F(ImpressaoGatewayTeste, CanhotoDaNotaDigitadaTelefonesETitulosDoComprovante)
{
    executa(u"INSERT INTO kavro_ven.representante (codigo_representante, nome) VALUES (8502, 'Rita Campos')"_qs);
    executa(u"INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa) VALUES (8502, 1)"_qs);
    executa(u"UPDATE kavro_mat.nota_saida SET origem = 'M', codigo_representante = 8502, id_especie_cobranca = 69,"
            " sequencial_romaneio = 8502 WHERE sequencial_nota_saida = 850001"_qs);
    executa(u"INSERT INTO kavro_ven.telefone_entidade (id_telefone_entidade, id_entidade, tipo_telefone, ddi, ddd,"
            " numero_telefone) VALUES (850101, 838003, 'CO', 55, 31, 33334444), (850102, 838003, 'CE', 55, 31, 988887777),"
            " (850103, 838003, 'PR', 55, 31, 32221111)"_qs);
    executa(u"INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, data_vencimento,"
            " valor) VALUES (850101, 1, '8501-2', DATE '2027-02-15', 500), (850102, 1, '8501-1', DATE '2027-01-16', 700.25)"_qs);
    executa(u"INSERT INTO kavro_fin.relacionamento_titulo_receber (id_relacionamento_titulo_receber, sequencial_titulo_receber,"
            " sequencial_nota_saida) VALUES (850101, 850101, 850001), (850102, 850102, 850001)"_qs);
    executa(u"INSERT INTO kavro_nfe.nota_fiscal_duplicata (id_nota_fiscal_duplicata, id_nota_fiscal, numero,"
            " data_vencimento, valor) VALUES (850101, 850001, '999', DATE '2027-03-01', 1)"_qs);
    const auto volta = qScopeGuard([this] {
        executa(u"DELETE FROM kavro_nfe.nota_fiscal_duplicata WHERE id_nota_fiscal = 850001"_qs);
        executa(u"DELETE FROM kavro_fin.relacionamento_titulo_receber WHERE id_relacionamento_titulo_receber IN (850101, 850102)"_qs);
        executa(u"DELETE FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber IN (850101, 850102)"_qs);
        executa(u"DELETE FROM kavro_ven.telefone_entidade WHERE id_telefone_entidade BETWEEN 850101 AND 850103"_qs);
        executa(u"UPDATE kavro_mat.nota_saida SET origem = 'A', codigo_representante = NULL, id_especie_cobranca = NULL,"
                " sequencial_romaneio = 8501 WHERE sequencial_nota_saida = 850001"_qs);
        executa(u"DELETE FROM kavro_ven.romaneio WHERE sequencial_romaneio = 8502"_qs);
        executa(u"DELETE FROM kavro_ven.representante WHERE codigo_representante = 8502"_qs);
    });

    comprovanteDaNota850001();
    ASSERT_EQ(relatorios.size(), 2) << relatorios.join(u'\n').toStdString();
    const QString &recibos = relatorios[0];
    EXPECT_EQ(recibos.count(u"|Fone:(31) 32221111 / (31) 33334444|"_qs), 6) << recibos.toStdString();
    EXPECT_FALSE(recibos.contains(u"988887777"_qs) || recibos.contains(u"3222-4100"_qs));
    EXPECT_EQ(recibos.count(u"|Títulos:|8501-1 - 16/01/2027 - 700,25   8501-2 - 15/02/2027 - 500|"_qs), 6) << recibos.toStdString();
    EXPECT_FALSE(recibos.contains(u"999 - "_qs));
    const QString &canhotos = relatorios[1];
    for (const QString &campo : {u"|Romaneio:|8502|"_qs, u"|AGENTE:|Rita Campos|"_qs, u"|COBRANÇA:|COBRANÇA BANCÁRIA|"_qs})
        EXPECT_EQ(canhotos.count(campo), 1) << campo.toStdString() << canhotos.toStdString();
    EXPECT_FALSE(canhotos.contains(u"Carlos Mendes"_qs) || canhotos.contains(u"DUPLICATA MERCANTIL"_qs));

    // Without main or commercial rows: the entity's telephone and mobile.
    executa(u"DELETE FROM kavro_ven.telefone_entidade WHERE id_telefone_entidade BETWEEN 850101 AND 850103"_qs);
    executa(u"UPDATE kavro_ven.entidade SET celular = '(31) 98888-0000' WHERE id_entidade = 838003"_qs);
    const auto celular = qScopeGuard([this] { executa(u"UPDATE kavro_ven.entidade SET celular = NULL WHERE id_entidade = 838003"_qs); });
    EXPECT_EQ(valor(u"SELECT kavro_nfe.telefones_comprovante(838003)"_qs), u"(31) 3222-4100 / (31) 98888-0000"_qs);
}

// A note in typing in normal form is held back and named; one in
// contingency and a denied one are printed.
TEST_F(ImpressaoGatewayTeste, ComprovanteRetemONaoAutorizadoEmFormaNormal)
{
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'P', forma_emissao = 1 WHERE id_nota_fiscal = 833103"_qs);
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'P', forma_emissao = 5 WHERE id_nota_fiscal = 833104"_qs);
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'G' WHERE id_nota_fiscal = 833105"_qs);
    noRomaneio({833103, 833104, 833105}, [](TF_eDoc &w) { w.btnComprovante->Click(); },
               [](Form *f) { return parametrosComprovante(f, false); });
    EXPECT_EQ(mensagens, QStringList{u"Os Documentos 5003"_qs + NaoImpressos + u"\rOS outros Documentos Selecionados foram impressos!"_qs});
    ASSERT_EQ(relatorios.size(), 1) << relatorios.join(u'\n').toStdString();
    EXPECT_TRUE(relatorios[0].startsWith(u"imprime:Relação de Canhotos#"_qs));
    EXPECT_TRUE(relatorios[0].contains(u"No. 5004"_qs) && relatorios[0].contains(u"No. 5005"_qs));
    EXPECT_FALSE(relatorios[0].contains(u"No. 5003"_qs));
}

} // namespace
