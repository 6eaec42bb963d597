#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/manager/tests/GerenciadorCTeFixture.h"

#include "fiscaldocs/manager/DuplicatasEdoc.h"
#include "fiscaldocs/manager/U_eDocImpressaoDocumentos.h"
#include "foundation/reports/LibreOffice.h"
#include "fiscaldocs/modelos/MesclaDocumento.h"
#include "fiscaldocs/nfe/GanchosNFe.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "foundation/reports/U_Preview.h"
#include "platform/matrix/MatrixPrinter.h"
#include "platform/report/Report.h"
#include "platform/types/Exception.h"
#include "platform/ui/Controls.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The "Documentos" button on the demo rows of db/862: shipping list 862
// (note 862001 with the duplicata titles 86201 and 86202, note 862002 with the
// boleto title 86203) and CT-e 862001 of trip 862 (contract, declaration,
// freight letter and a fuel order). The boleto services are a fake of the
// manager's hooks; previews and other windows are recorded by name.

namespace {

// The boleto services as the button asks them, each call recorded.
class GanchosDocumentos : public GanchosNFeVazios
{
public:
    QString remessa = u"SM"_qs;
    bool baixados = false;
    bool homologados = false;
    QStringList chamadas;
    std::function<void()> aoPerguntarBaixados;

    QString tipoRemessaBoleto() override
    {
        chamadas << u"remessa"_qs;
        return remessa;
    }
    void boletosPlugBoleto() override { chamadas << u"plugboleto"_qs; }
    bool titulosReceberBaixados() override
    {
        chamadas << u"baixados"_qs;
        if (aoPerguntarBaixados)
            aoPerguntarBaixados();
        return baixados;
    }
    bool boletosHomologados() override
    {
        chamadas << u"homologados"_qs;
        return homologados;
    }
};

class DocumentosTeste : public GerenciadorCTeTeste
{
protected:
    void SetUp() override
    {
        GerenciadorCTeTeste::SetUp();
        auto g = std::make_unique<GanchosDocumentos>();
        ganchos = g.get();
        RegistraGanchosNFe(std::move(g));
        executorAntigo = DefineExecutorDesktop([this](const QString &programa, const QStringList &argumentos) {
            programas << programa + u' ' + argumentos.join(u' ');
            return true;
        });
        executa(u"CREATE TEMP TABLE copia_config AS SELECT imprime_duplicata, codigo_pais_empresa FROM kavro.config_kavro"_qs);
    }
    void TearDown() override
    {
        executa(u"UPDATE kavro.config_kavro SET imprime_duplicata = c.imprime_duplicata,"
                " codigo_pais_empresa = c.codigo_pais_empresa FROM copia_config c"_qs);
        executa(u"DROP TABLE copia_config"_qs);
        RegistraGanchosNFe(nullptr);
        DefineExecutorDesktop(executorAntigo);
        LibreOfficeHeadless::DefinePrograma(QString());
        GerenciadorCTeTeste::TearDown();
    }

    // A modal window other than the manager: its name (a preview: and its
    // report's title), then `outraJanela` drives it.
    ModalResult registra(Form *f)
    {
        QString nome = f->objectName();
        if (auto *p = dynamic_cast<TF_Preview *>(f); p && p->ppViewer1->report())
            nome += u':' + p->ppViewer1->report()->title;
        exibidas << nome;
        return outraJanela ? outraJanela(f) : ModalResult::Cancel;
    }

    // Shipping list 862 with the notes `marcadas` ticked.
    void noRomaneio(const QList<int> &marcadas, const std::function<void(TF_eDoc &)> &acao)
    {
        abreLista(14, {862}, &TF_eDoc::Q_Romaneio, u"id_nota_fiscal"_qs, marcadas, &TF_eDoc::gerenciarRomaneio, acao,
                  [this](Form *f) { return registra(f); });
    }
    // The CT-e of `ids` with those of `marcados` ticked.
    void naJanelaCTe(const QList<int> &ids, const QList<int> &marcados, const std::function<void(TF_eDoc &)> &acao)
    {
        abreLista(15, ids, &TF_eDoc::Q_Cte, u"id_cte"_qs, marcados, &TF_eDoc::gerenciarCTe, acao,
                  [this](Form *f) { return registra(f); });
    }
    // The button pressed; a silent abort is what the clerk sees as nothing.
    void documentos(TF_eDoc &w)
    {
        try {
            w.btnDocumentosClick(w.btnDocumentos);
        } catch (const Abort &) {
            abortou = true;
        }
    }
    QString chaves() { return valor(u"SELECT count(*) FROM kavro.clausula_in WHERE chave IN (7, 8, 9)"_qs); }
    void duplicataConfigurada(const QString &layout)
    {
        Query q(*db);
        q.SQL->SetText(u"UPDATE kavro.config_kavro SET imprime_duplicata = NULLIF(:layout, '')"_qs);
        q.ParamByName(u"layout"_qs).SetAsString(layout);
        q.ExecSQL();
    }

    GanchosDocumentos *ganchos = nullptr;
    QStringList exibidas, programas;
    std::function<ModalResult(Form *)> outraJanela;
    bool abortou = false;
    ExecutorDesktop executorAntigo;
};

const QString DuplicataPadrao = u"F_Preview:Duplicata"_qs;

// The layouts of imprime_duplicata: none, the boleto road's report, a layout
// the button does not know, a routine registered under a known name, a
// known name whose routine is gone. Only the refused layout stops the run
// before the boletos; the IN-lists are empty afterwards in every case.
TEST_F(DocumentosTeste, LayoutsDeDuplicata)
{
    const QString gallowmark = u"EX_EDOC_IMPRESSAO_DUPLICATA_GALLOWMARK"_qs;
    const QString dorlevita = u"EX_EDOC_IMPRESSAO_DUPLICATA_DORLEVITA"_qs;
    QString notasDaRotina, sqlDaRotina;
    const auto original = RotinasImpressaoDuplicata().at(gallowmark);
    const auto originalDorlevita = RotinasImpressaoDuplicata().at(dorlevita);
    RegistraRotinaImpressaoDuplicata(gallowmark, [&](TF_eDoc &g) {
        notasDaRotina = valor(u"SELECT string_agg(numero::text, ',' ORDER BY numero) FROM kavro.clausula_in WHERE chave = 8"_qs);
        sqlDaRotina = g.sql_impressao_duplicata;
    });
    RemoveRotinaImpressaoDuplicata(dorlevita);
    struct Caso {
        QString layout;
        QStringList exibidas;
        QStringList mensagens;
        bool boletos;
    } casos[] = {
        {u""_qs, {}, {}, true},
        {u"padrao"_qs, {DuplicataPadrao}, {}, true},
        {u"XPTO"_qs, {},
         {u"Layout de Duplicata (XPTO) não homologado para o eDoc! Verifique os parametros de configuração do sistema."_qs},
         false},
        {u" ex_edoc_impressao_duplicata_gallowmark"_qs, {}, {}, true},
        {dorlevita, {}, {u"Não foi possível executar a impressão da(s) duplicata(s)!"_qs}, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.layout.toStdString());
        duplicataConfigurada(c.layout);
        exibidas.clear();
        mensagens.clear();
        ganchos->chamadas.clear();
        abortou = false;
        noRomaneio({862001, 862002}, [&](TF_eDoc &w) { documentos(w); });
        EXPECT_EQ(exibidas, c.exibidas);
        EXPECT_EQ(mensagens, c.mensagens);
        EXPECT_EQ(abortou, !c.boletos);
        EXPECT_EQ(ganchos->chamadas.contains(u"baixados"_qs), c.boletos);
        EXPECT_EQ(chaves(), u"0"_qs);
    }
    RegistraRotinaImpressaoDuplicata(gallowmark, original);
    RegistraRotinaImpressaoDuplicata(dorlevita, originalDorlevita);
    // The routine saw the invoice with duplicatas and company 1's statement
    // (its line of business is neither FRIG nor SOAP).
    EXPECT_EQ(notasDaRotina, u"86201"_qs);
    EXPECT_EQ(sqlDaRotina, TextoSqlDuplicata(SqlDuplicata::ImpressaoDuplicata));
}

// The Gallowmark layout through the product's routine: the duplicatas of
// the invoice go as one raw job to the manager's matrix printer, and the
// printed titles are issued.
TEST_F(DocumentosTeste, GallowmarkImprimeAsDuplicatasDaNota)
{
    QTemporaryDir pasta;
    duplicataConfigurada(u"EX_IMPRESSAO_DUPLICATA_GALLOWMARK"_qs);
    noRomaneio({862001}, [&](TF_eDoc &w) {
        w.ImpressoraMatricial().setDestination(MatrixDestination::folder(pasta.path()));
        documentos(w);
    });
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    const QStringList jobs = QDir(pasta.path()).entryList(QDir::Files);
    ASSERT_EQ(jobs.size(), 1);
    QFile job(pasta.filePath(jobs.first()));
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    const QByteArray conteudo = job.readAll();
    EXPECT_TRUE(conteudo.contains("8621-1") && conteudo.contains("8621-2")) << conteudo.toStdString();
    EXPECT_TRUE(conteudo.contains("Mercado Central")) << conteudo.toStdString();
    EXPECT_EQ(valor(u"SELECT string_agg(situacao_duplicata, '' ORDER BY sequencial_titulo_receber) FROM kavro_fin.titulo_receber"
                    " WHERE sequencial_titulo_receber IN (86201, 86202)"_qs),
              u"II"_qs);
    executa(u"UPDATE kavro_fin.titulo_receber SET situacao_duplicata = 'G' WHERE sequencial_titulo_receber IN (86201, 86202)"_qs);
}

// Notes whose invoices all have duplicatas make no boleto step; a PlugBoleto
// remittance type runs only PlugBoleto, with the buttons left as they were.
TEST_F(DocumentosTeste, SoDuplicatasSemBoletosEPlugBoletoSemDuplicatas)
{
    noRomaneio({862001}, [&](TF_eDoc &w) { documentos(w); });
    EXPECT_EQ(exibidas, QStringList{DuplicataPadrao});
    EXPECT_EQ(ganchos->chamadas, QStringList{u"remessa"_qs});

    for (const QString &remessa : {u"PM"_qs, u"PA"_qs}) {
        exibidas.clear();
        ganchos->chamadas.clear();
        ganchos->remessa = remessa;
        bool envioHabilitado = false;
        noRomaneio({862001, 862002}, [&](TF_eDoc &w) {
            w.btnEnvia->SetEnabled(true);
            documentos(w);
            envioHabilitado = w.btnEnvia->isEnabled();
        });
        EXPECT_TRUE(exibidas.isEmpty()) << remessa.toStdString();
        EXPECT_EQ(ganchos->chamadas, (QStringList{u"remessa"_qs, u"plugboleto"_qs}));
        EXPECT_TRUE(envioHabilitado);
    }
    // Another type does nothing at all.
    ganchos->chamadas.clear();
    ganchos->remessa = u"XX"_qs;
    noRomaneio({862001, 862002}, [&](TF_eDoc &w) { documentos(w); });
    EXPECT_EQ(ganchos->chamadas, QStringList{u"remessa"_qs});
}

// The boletos of the invoice with boleto titles: made and shown (the merged
// PDF opened, as the demo clerk views them) once the checks pass; a settled invoice gets
// the warning and no boleto.
TEST_F(DocumentosTeste, BoletosDepoisDasVerificacoes)
{
    duplicataConfigurada(QString());
    ganchos->homologados = true;
    ganchos->baixados = true;
    noRomaneio({862002}, [&](TF_eDoc &w) { documentos(w); });
    EXPECT_EQ(mensagens, QStringList{u"Os Títulos a Receber estão baixados! Para reimprimir os boletos precisa ser feito direto no "
                                     "programa de Títulos a Receber."_qs});
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_fin.titulo_receber_boleto WHERE sequencial_titulo_receber = 86203"_qs), u"0"_qs);

    mensagens.clear();
    ganchos->baixados = false;
    noRomaneio({862002}, [&](TF_eDoc &w) { documentos(w); });
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(ganchos->chamadas, (QStringList{u"remessa"_qs, u"baixados"_qs, u"remessa"_qs, u"baixados"_qs, u"homologados"_qs}));
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro_fin.titulo_receber_boleto WHERE sequencial_titulo_receber = 86203"_qs), u"1"_qs);
    ASSERT_EQ(programas.size(), 1);
    EXPECT_TRUE(programas.first().startsWith(u"xdg-open "_qs) && programas.first().endsWith(u"Merge.pdf"_qs)) << programas.first().toStdString();
    executa(u"DELETE FROM kavro_fin.titulo_receber_boleto WHERE sequencial_titulo_receber = 86203"_qs);
}

// The return vouchers of the last selected note, and the delivery stubs
// still pending of the shipping list's customers when the company asks.
TEST_F(DocumentosTeste, VouchersDaUltimaNotaECanhotosPendentes)
{
    duplicataConfigurada(QString());
    executa(u"INSERT INTO kavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, id_nota_fiscal,"
            " id_entidade, valor_total) VALUES (86291, 1, 991, 862002, 9101, 120.00), (86292, 1, 992, 862001, 9101, 80.00)"_qs);
    executa(u"INSERT INTO kavro_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_nota_entrada, opcao_devolucao)"
            " VALUES (86291, 86291, 'C'), (86292, 86292, 'C')"_qs);
    executa(u"UPDATE kavro_ven.parametros SET imprime_canhoto_pendente_fat = 1, canhoto_pendente_dias = 0 WHERE codigo_empresa = 1"_qs);
    noRomaneio({862001, 862002}, [&](TF_eDoc &w) { documentos(w); });
    EXPECT_EQ(exibidas, (QStringList{u"F_Preview:Voucher de Devolução"_qs, u"F_Preview:Canhotos de Notas Fiscais Pendentes"_qs}));

    // A used voucher is not printed again; without the company's setting there is no report.
    executa(u"UPDATE kavro_mat.nota_entrada SET voucher_utilizado = 1 WHERE sequencial_nota_entrada = 86291"_qs);
    executa(u"UPDATE kavro_ven.parametros SET imprime_canhoto_pendente_fat = 0 WHERE codigo_empresa = 1"_qs);
    exibidas.clear();
    noRomaneio({862001, 862002}, [&](TF_eDoc &w) { documentos(w); });
    EXPECT_TRUE(exibidas.isEmpty()) << exibidas.join(u',').toStdString();
    executa(u"DELETE FROM kavro_ven.boletim_ocorrencia_dev WHERE id_boletim_ocorrencia_dev IN (86291, 86292)"_qs);
    executa(u"DELETE FROM kavro_mat.nota_entrada WHERE sequencial_nota_entrada IN (86291, 86292)"_qs);
}

// The buttons the run disables: the printed-form panel's in a company of
// country 5860, the operation buttons otherwise; all enabled again after.
TEST_F(DocumentosTeste, BotoesDesabilitadosDuranteAExecucao)
{
    duplicataConfigurada(QString());
    for (const int pais : {55, 5860}) {
        SCOPED_TRACE(pais);
        executa(u"UPDATE kavro.config_kavro SET codigo_pais_empresa = %1"_qs.arg(pais));
        bool enviaDurante = true, documentosPyDurante = true, enviaDepois = false, documentosPyDepois = false;
        noRomaneio({862001, 862002}, [&](TF_eDoc &w) {
            ganchos->aoPerguntarBaixados = [&] {
                enviaDurante = w.btnEnvia->isEnabled();
                documentosPyDurante = w.btnDocumentosPy->isEnabled();
            };
            documentos(w);
            enviaDepois = w.btnEnvia->isEnabled();
            documentosPyDepois = w.btnDocumentosPy->isEnabled();
        });
        EXPECT_EQ(enviaDurante, pais == 5860);
        EXPECT_EQ(documentosPyDurante, pais != 5860);
        EXPECT_TRUE(enviaDepois);
        EXPECT_TRUE(documentosPyDepois);
    }
    ganchos->aoPerguntarBaixados = nullptr;
}

// --- The documents of the selected CT-e -------------------------------------------------------

// Nothing ticked on the CT-e tab: the window opens on an empty list, its
// boxes off, and either button asks for a kind.
TEST_F(DocumentosTeste, CTeSemSelecaoAbreAJanelaVazia)
{
    QList<bool> caixas;
    outraJanela = [&](Form *f) {
        auto *d = dynamic_cast<TF_eDocImpressaoDocumentos *>(f);
        if (!d)
            return ModalResult::Cancel;
        d->FormShow(d);
        for (CheckBox *c : {d->chkContrato, d->chkDeclaracao, d->chkCartaFrete, d->chkAbastecimento})
            caixas << (c->isEnabled() || c->Checked());
        caixas << d->ppQ_Reports->IsEmpty();
        for (SpeedButton *b : {d->B_Visualiza, d->B_Imprime})
            EXPECT_THROW(d->B_VisualizaClick(b), Abort);
        return ModalResult::Cancel;
    };
    naJanelaCTe({862001}, {}, [&](TF_eDoc &w) { documentos(w); });
    EXPECT_EQ(exibidas, QStringList{u"F_eDocImpressaoDocumentos"_qs});
    EXPECT_EQ(caixas, (QList<bool>{false, false, false, false, true}));
    EXPECT_EQ(mensagens, (QStringList{u"É Necessário Informar um Tipo de Documento!"_qs,
                                      u"É Necessário Informar um Tipo de Documento!"_qs}));
}

// Two CT-e with a contract and a declaration each: per CT-e the contract
// then the declaration, each named after its model with "-" and the CT-e's
// id and merged with that CT-e's data; a view opens them all at the end.
TEST_F(DocumentosTeste, ContratoEDeclaracaoDeCadaCTe)
{
    LibreOfficeHeadless::DefinePrograma(u"/bin/true"_qs); // ODT and DOCX templates need no conversion
    // CT-e 862002 (3863), a second order of trip 862 like CT-e 862001, worth 2100.00.
    executa(u"INSERT INTO kavro_fis.cte_viagem_pedido (id_cte_viagem_pedido, id_cte_viagem) VALUES (862002, 862)"_qs);
    executa(u"CREATE TEMP TABLE segundo_cte AS SELECT * FROM kavro_fis.cte WHERE id_cte = 862001"_qs);
    executa(u"UPDATE segundo_cte SET id_cte = 862002, numero_documento = 3863, id_cte_viagem_pedido = 862002,"
            " chave_acesso = NULL, valor_prestacao_servico_total = 2100"_qs);
    executa(u"INSERT INTO kavro_fis.cte SELECT * FROM segundo_cte"_qs);
    executa(u"DROP TABLE segundo_cte"_qs);
    QStringList tipos;
    outraJanela = [&](Form *f) {
        auto *d = dynamic_cast<TF_eDocImpressaoDocumentos *>(f);
        if (!d)
            return ModalResult::Cancel;
        d->FormShow(d);
        for (d->ppQ_Reports->First(); !d->ppQ_Reports->Eof(); d->ppQ_Reports->Next())
            tipos << d->ppQ_Reports->FieldByName(u"ID_CTE"_qs).AsString() + u'-' + d->ppQ_Reports->FieldByName(u"TIPO"_qs).AsString();
        d->chkCartaFrete->SetChecked(false);
        d->chkAbastecimento->SetChecked(false);
        d->B_VisualizaClick(d->B_Visualiza);
        return ModalResult::Cancel;
    };
    naJanelaCTe({862001, 862002}, {862001, 862002}, [&](TF_eDoc &w) { documentos(w); });
    executa(u"DELETE FROM kavro_fis.cte WHERE id_cte = 862002"_qs);
    executa(u"DELETE FROM kavro_fis.cte_viagem_pedido WHERE id_cte_viagem_pedido = 862002"_qs);
    // The second CT-e has no freight letter of its own.
    EXPECT_EQ(tipos, (QStringList{u"862001-AB"_qs, u"862001-CA"_qs, u"862001-CO"_qs, u"862001-DE"_qs, u"862002-AB"_qs,
                                  u"862002-CO"_qs, u"862002-DE"_qs}));
    const QString pasta = RetornaDiretorioPrivado();
    QStringList abertos;
    for (const QString &id : {u"862001"_qs, u"862002"_qs})
        abertos << u"xdg-open "_qs + pasta + u"contrato_transporte-"_qs + id + u".odt"_qs
                << u"xdg-open "_qs + pasta + u"declaracao_tomador-"_qs + id + u".docx"_qs;
    EXPECT_EQ(programas, abertos);
    EXPECT_EQ(mensagens, QStringList{u"Processo Concluído!"_qs});
    const auto texto = [&](const QString &arquivo, FormatoDocumento formato) {
        return QString::fromUtf8(LeParteArquivo(pasta + arquivo, ParteTextoDocumento(formato)));
    };
    const QString contrato = texto(u"contrato_transporte-862001.odt"_qs, FormatoDocumento::ODT);
    EXPECT_TRUE(contrato.contains(u"Transportadora Parceira Ltda"_qs) && contrato.contains(u"1.300,00"_qs)) << contrato.toStdString();
    const QString declaracao = texto(u"declaracao_tomador-862001.docx"_qs, FormatoDocumento::DOCX);
    EXPECT_TRUE(declaracao.contains(u"Frigorífico Serra Azul Ltda"_qs) && declaracao.contains(u"1.850,00"_qs))
        << declaracao.toStdString();
    const QString segunda = texto(u"declaracao_tomador-862002.docx"_qs, FormatoDocumento::DOCX);
    EXPECT_TRUE(segunda.contains(u"3863"_qs) && segunda.contains(u"2.100,00"_qs)) << segunda.toStdString();
}

// A CT-e of the list in normal emission that is not authorised stops the
// run, whatever is ticked; one issued in a contingency form passes.
TEST_F(DocumentosTeste, CTeNaoAutorizadoParaTudo)
{
    LibreOfficeHeadless::DefinePrograma(u"/bin/true"_qs);
    executa(u"UPDATE kavro_fis.cte SET situacao = 'D' WHERE id_cte = 862001"_qs);
    const auto soContrato = [&](Form *f) {
        auto *d = dynamic_cast<TF_eDocImpressaoDocumentos *>(f);
        if (!d)
            return ModalResult::Cancel;
        d->FormShow(d);
        d->chkDeclaracao->SetChecked(false);
        d->chkCartaFrete->SetChecked(false);
        d->chkAbastecimento->SetChecked(false);
        try {
            d->B_VisualizaClick(d->B_Visualiza);
        } catch (const Abort &) {
            abortou = true;
        }
        return ModalResult::Cancel;
    };
    outraJanela = soContrato;
    naJanelaCTe({862001}, {862001}, [&](TF_eDoc &w) { documentos(w); });
    EXPECT_TRUE(abortou);
    EXPECT_EQ(mensagens, QStringList{u"O CT-e 3862 Não esta com situação Autorizada! Por favor Verifique."_qs});
    EXPECT_TRUE(programas.isEmpty());

    abortou = false;
    mensagens.clear();
    executa(u"UPDATE kavro_fis.cte SET forma_emissao = 5 WHERE id_cte = 862001"_qs);
    naJanelaCTe({862001}, {862001}, [&](TF_eDoc &w) { documentos(w); });
    EXPECT_FALSE(abortou);
    EXPECT_EQ(programas, QStringList{u"xdg-open "_qs + RetornaDiretorioPrivado() + u"contrato_transporte-862001.odt"_qs});
    EXPECT_EQ(mensagens, QStringList{u"Processo Concluído!"_qs});
}

// A report model as the contract: read by its id as the model window reads
// it and previewed in the CT-e's place, before the declaration.
TEST_F(DocumentosTeste, ContratoComoModeloDeRelatorio)
{
    LibreOfficeHeadless::DefinePrograma(u"/bin/true"_qs);
    executa(u"CREATE TEMP TABLE copia_contrato AS SELECT codigo_empresa, id_modelo_documento_contrato FROM kavro_ven.parametros"_qs);
    executa(u"UPDATE kavro_ven.parametros SET id_modelo_documento_contrato = 1 WHERE codigo_empresa = 1"_qs);
    outraJanela = [&](Form *f) {
        auto *d = dynamic_cast<TF_eDocImpressaoDocumentos *>(f);
        if (!d)
            return ModalResult::Cancel;
        d->FormShow(d);
        d->chkCartaFrete->SetChecked(false);
        d->chkAbastecimento->SetChecked(false);
        d->B_VisualizaClick(d->B_Visualiza);
        return ModalResult::Cancel;
    };
    naJanelaCTe({862001}, {862001}, [&](TF_eDoc &w) { documentos(w); });
    executa(u"UPDATE kavro_ven.parametros p SET id_modelo_documento_contrato = c.id_modelo_documento_contrato"
            " FROM copia_contrato c WHERE c.codigo_empresa = p.codigo_empresa"_qs);
    executa(u"DROP TABLE copia_contrato"_qs);
    EXPECT_EQ(exibidas, (QStringList{u"F_eDocImpressaoDocumentos"_qs, u"F_Preview:Relação de Notas do Romaneio"_qs}));
    EXPECT_EQ(programas, QStringList{u"xdg-open "_qs + RetornaDiretorioPrivado() + u"declaracao_tomador-862001.docx"_qs});
    EXPECT_EQ(mensagens, QStringList{u"Processo Concluído!"_qs});
}

// The four duplicata statements end in an open WHERE clause: the
// Gallowmark filter and order complete each of them.
TEST_F(DocumentosTeste, SqlsDeDuplicataAceitamOFiltroDaRotina)
{
    for (const SqlDuplicata sql : {SqlDuplicata::ImpressaoDuplicata, SqlDuplicata::ImpressaoDuplicataMetodoC,
                                   SqlDuplicata::DuplicataMarchant, SqlDuplicata::DuplicataSemTitulo}) {
        Query q(*db);
        q.SQL->SetText(TextoSqlDuplicata(sql) + u"and nf.sequencial_nota_saida in (86201) order by nf.nota_saida"_qs);
        q.Open();
        EXPECT_FALSE(q.IsEmpty()) << int(sql);
        EXPECT_EQ(q.FieldByName(u"nota_saida"_qs).AsString(), u"8621"_qs);
    }
}

} // namespace
