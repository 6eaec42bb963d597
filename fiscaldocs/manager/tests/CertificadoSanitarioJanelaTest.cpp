// The certificate / transit-guide window and the manager's "Certificados"
// button, on the demo invoices of db/946_certificado_sanitario_demo.sql:
// 946001 (number 94601: two edible products and a free line), 946002 (94602:
// one non-edible product), 946003 (94603: an edible and a non-edible one),
// all of company 1 (SIF 1234) on shipping list 946.
#include "fiscaldocs/manager/U_RelNotaAvulsaCertificadoSanitario.h"
#include "fiscaldocs/manager/tests/GerenciadorEdocFixture.h"
#include "fiscaldocs/manager/tests/SaidaMatricialTeste.h"

#include "platform/matrix/MatrixPreview.h"
#include "platform/matrix/MatrixPrinter.h"
#include "platform/ui/Controls.h"
#include "testsupport/EscPNotation.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString GuiaQxrMolt = u"ex_impressao_guia_transito_qxr_molt"_qs;
const QString CertificadoTeste = u"ex_impressao_certificado_sanitario_teste"_qs;

class CertificadoJanelaTeste : public GerenciadorEdocTeste
{
protected:
    void SetUp() override
    {
        GerenciadorEdocTeste::SetUp();
        // The binary's tests share one database copy: each starts from the demo's state.
        executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'A', forma_emissao = 1 WHERE id_nota_fiscal BETWEEN 946001 AND 946003"_qs);
        executa(u"UPDATE kavro_mat.nota_saida SET situacao = 'I' WHERE sequencial_nota_saida BETWEEN 946001 AND 946003"_qs);
        executa(u"UPDATE kavro_ven.parametros SET serie_certificado = 7, graus_certificado = 4, vias_certificado = 3,"
                " informar_numero_sif = 1, imprime_dados_certificado = 0 WHERE codigo_empresa = 1"_qs);
        configura(GuiaQxrMolt, CertificadoTeste);
        // The window's printer is the deployment's.
        const MatrixDestination destino = saida.destino();
        const bool fila = destino.kind == MatrixDestination::Kind::Queue;
        qputenv("VALTRINO_IMPRESSORA_MATRICIAL", fila ? destino.name.toUtf8() : QByteArray());
        qputenv("VALTRINO_IMPRESSORA_MATRICIAL_PASTA", fila ? QByteArray() : destino.name.toUtf8());
    }
    void TearDown() override
    {
        if (certificado)
            certificado->Free();
        GerenciadorEdocTeste::TearDown();
    }

    void configura(const QString &guia, const QString &certificado)
    {
        executa(u"UPDATE kavro.config_kavro SET imprime_guia_transito = '%1', imprime_certificado_inspecao = '%2'"_qs
                    .arg(guia, certificado));
    }

    // The window on one demo invoice, shown; `usa` drives it as the clerk.
    void abre(int nota, const std::function<void(TF_Rel_Nota_Avulsa_Certificado_Inspecao &)> &usa)
    {
        certificado = Form::CreateForm<TF_Rel_Nota_Avulsa_Certificado_Inspecao>(nullptr);
        certificado->sequencial_nota = nota;
        certificado->numero_documento = nota - 946001 + 94601;
        certificado->codigo_empresa = 1;
        janela = [&](Form *f) {
            if (auto *previa = dynamic_cast<TF_VisualizaMatricial *>(f))
                previas << previa->TextoPagina(1);
            else
                usa(*certificado);
            return ModalResult::Cancel;
        };
        certificado->ShowModal();
    }

    // The lines a routine saw in the print query: description, package,
    // quantity, weight.
    static QStringList grupos(ImpressaoInspecao &p)
    {
        QStringList linhas;
        DataSet &q = *p.Relatorio;
        for (q.First(); !q.Eof(); q.Next())
            linhas << QStringList{q.FieldByName(u"descricao"_qs).AsString(), q.FieldByName(u"natureza_volume"_qs).AsString(),
                                  QString::number(q.FieldByName(u"quantidade"_qs).AsFloat()),
                                  QString::number(q.FieldByName(u"peso"_qs).AsFloat())}
                          .join(u'|');
        q.First();
        return linhas;
    }

    SaidaMatricial saida;
    TF_Rel_Nota_Avulsa_Certificado_Inspecao *certificado = nullptr;
    QStringList previas;
};

// One window per selected note, in the selection's order, each with its
// invoice, and released; a selection with a note neither authorised nor
// issued in contingency opens none.
TEST_F(CertificadoJanelaTeste, TresNotasSelecionadasAbremAJanelaTresVezes)
{
    struct Caso {
        QString antes;
        QStringList janelas;
        QStringList mensagens;
    };
    const QList<Caso> casos = {
        {QString(),
         {u"946001 94601 1 São Paulo Valtrino Alimentos São Paulo Ltda"_qs, u"946002 94602 1 São Paulo Valtrino Alimentos São Paulo Ltda"_qs,
          u"946003 94603 1 São Paulo Valtrino Alimentos São Paulo Ltda"_qs},
         {}},
        {u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'D' WHERE id_nota_fiscal = 946002"_qs,
         {},
         {u"Não é permitido a impressão dos Documentos da(s) nota(s) 94602 pois somente é permitido a impressão de "
          "Documentos de notas fiscais Autorizadas ou Emitidas em Contingência! "_qs}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.antes.toStdString());
        if (!c.antes.isEmpty())
            executa(c.antes);
        mensagens.clear();
        QStringList abertas;
        TF_eDoc *w = novaJanela();
        listaRomaneio(946);
        janela = [&, w](Form *f) {
            if (auto *j = dynamic_cast<TF_Rel_Nota_Avulsa_Certificado_Inspecao *>(f)) {
                EXPECT_EQ(j, F_Rel_Nota_Avulsa_Certificado_Inspecao);
                abertas << QStringLiteral("%1 %2 %3 %4 %5")
                               .arg(j->sequencial_nota)
                               .arg(j->numero_documento)
                               .arg(j->codigo_empresa)
                               .arg(j->cidade_empresa, j->nome_empresa);
                return ModalResult::Cancel;
            }
            w->b_SelecionarTodosClick(nullptr);
            w->BtnCertificados->Click();
            return ModalResult::Cancel;
        };
        w->gerenciarRomaneio();
        EXPECT_EQ(abertas, c.janelas);
        EXPECT_EQ(mensagens, c.mensagens);
        EXPECT_EQ(F_Rel_Nota_Avulsa_Certificado_Inspecao, nullptr);
        F_eDoc = nullptr;
        janelaAberta->Free();
        janelaAberta = nullptr;
    }
}

// "Certificados" shows on the NF-e tab only for an authorised manual invoice.
TEST_F(CertificadoJanelaTeste, BotaoSoParaNotaAvulsaAutorizada)
{
    const QList<std::pair<int, bool>> casos = {{946001, true}, {833001, false}};
    for (const auto &[nota, visivel] : casos) {
        SCOPED_TRACE(nota);
        TF_eDoc *w = novaJanela();
        bool mostrou = false;
        janela = [&, w](Form *) {
            mostrou = !w->BtnCertificados->isHidden();
            return ModalResult::Cancel;
        };
        w->gerenciarNFe(nota);
        EXPECT_EQ(mostrou, visivel);
        F_eDoc = nullptr;
        janelaAberta->Free();
        janelaAberta = nullptr;
    }
}

// The defaults of the company's sales parameters; the SIF field only when
// the company asks for it, with the company's SIF, else hidden and empty.
TEST_F(CertificadoJanelaTeste, PadroesEOCampoSIF)
{
    struct Caso {
        QString parametros;
        QString serie, graus, vias;
        bool sif;
    };
    const QList<Caso> casos = {
        {u"informar_numero_sif = 1"_qs, u"7"_qs, u"4"_qs, u"3"_qs, true},
        {u"informar_numero_sif = 0, vias_certificado = 2"_qs, u"7"_qs, u"4"_qs, u"2"_qs, false},
        {u"serie_certificado = NULL, graus_certificado = NULL, vias_certificado = NULL, informar_numero_sif = NULL"_qs,
         u"1"_qs, u"0"_qs, u"3"_qs, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.parametros.toStdString());
        executa(u"UPDATE kavro_ven.parametros SET %1 WHERE codigo_empresa = 1"_qs.arg(c.parametros));
        abre(946001, [&](TF_Rel_Nota_Avulsa_Certificado_Inspecao &j) {
            EXPECT_EQ(j.rgTipoDocumento->ItemIndex(), -1);
            EXPECT_EQ(j.edSerie->Text(), c.serie);
            EXPECT_EQ(j.edGrau1->Text(), c.graus);
            EXPECT_EQ(j.edGrau2->Text(), u"GRAUS"_qs);
            EXPECT_EQ(j.edVias->Text(), c.vias);
            EXPECT_EQ(j.EdtSif->isHidden(), !c.sif);
            EXPECT_EQ(j.LblSIF->isHidden(), !c.sif);
            EXPECT_EQ(j.EdtSif->Text(), c.sif ? u"1234"_qs : QString());
        });
        certificado->Free();
        certificado = nullptr;
    }
}

// No document type, or an invoice that is not issued: the clerk is told and
// nothing is printed.
TEST_F(CertificadoJanelaTeste, SemTipoOuSemItensNadaImprime)
{
    int chamadas = 0;
    RotinaDeTeste rotina(GuiaQxrMolt, [&](ImpressaoInspecao &) { ++chamadas; });
    abre(946001, [](TF_Rel_Nota_Avulsa_Certificado_Inspecao &j) { j.B_Imprime->Click(); });
    EXPECT_EQ(mensagens, QStringList{u"Informe o tipo de Documento para imprimir!"_qs});
    certificado->Free();
    certificado = nullptr;

    mensagens.clear();
    executa(u"UPDATE kavro_mat.nota_saida SET situacao = 'C' WHERE sequencial_nota_saida = 946001"_qs);
    abre(946001, [](TF_Rel_Nota_Avulsa_Certificado_Inspecao &j) {
        j.rgTipoDocumento->SetItemIndex(0);
        j.B_Imprime->Click();
    });
    EXPECT_EQ(mensagens, QStringList{u"Não há produtos para imprimir!"_qs});
    EXPECT_EQ(chamadas, 0);
    EXPECT_FALSE(certificado->RDprint1->lastJob());
}

// "Imprime" with a routine registered under the configured guide: the
// routine gets the invoice's item groups and the clerk's fields, the form is
// the layout's (qxr_molt: 63 lines at 8 lpi when any product is edible) and
// the job goes to the deployment's printer.
TEST_F(CertificadoJanelaTeste, GuiaImprimeOsGruposDaNotaNoFormularioDoLeiaute)
{
    struct Caso {
        int nota;
        QString setup;
        QStringList grupos;
        QString notas;
    };
    const QList<Caso> casos = {
        {946001, u"{ESC}@{ESC}0{ESC}C{63}{ESC}P{SI}"_qs,
         {u"CARNE BOVINA CONGELADA|CAIXAS|150|3000"_qs, u"LINGUICA TOSCANA RESFRIADA|CAIXAS|80|1000.5"_qs,
          u"PALETES DE MADEIRA|UN|4|80"_qs},
         u"94601"_qs},
        // Non-edible, though another company's invoice of the same number has meat.
        {946002, u"{ESC}@{ESC}2{ESC}C{44}{ESC}P{SI}"_qs, {u"FARINHA DE OSSO|SACOS|40|2000"_qs}, u"94602"_qs},
        // An edible and a non-edible product: edible.
        {946003, u"{ESC}@{ESC}0{ESC}C{63}{ESC}P{SI}"_qs,
         {u"CARNE BOVINA CONGELADA|CAIXAS|130|2600"_qs, u"FARINHA DE OSSO|SACOS|20|1000"_qs}, u"94603"_qs},
    };
    executa(u"INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, codigo_empresa, codigo_cliente, situacao)"
            " VALUES (946099, 94602, 4, 7051, 'I') ON CONFLICT DO NOTHING"_qs);
    executa(u"INSERT INTO kavro_mat.item_nota_servico (id_item_nota_servico, sequencial_nota_saida, codigo_produto, descricao,"
            " quantidade, peso) VALUES (946099, 946099, 946001, 'CARNE', 1, 1) ON CONFLICT DO NOTHING"_qs);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nota);
        QStringList vistos;
        QString campos;
        RotinaDeTeste rotina(GuiaQxrMolt, [&](ImpressaoInspecao &p) {
            vistos = grupos(p);
            campos = QStringList{p.Notas, p.Serie, p.Grau1 + u' ' + p.Grau2, QString::number(p.Vias), p.HoraLacre,
                                 p.MeioTransporte, p.Placa, p.Sif, p.EstabelecimentoOrigem, p.Consignatario_Ini, p.Destino,
                                 p.PontoEmbarque, p.Remetente}
                         .join(u'|');
            p.Impressora.write(2, 3, p.Notas);
        });
        abre(c.nota, [](TF_Rel_Nota_Avulsa_Certificado_Inspecao &j) {
            j.rgTipoDocumento->SetItemIndex(0);
            j.AdrockDateTimeEdit3->SetText(u"1430"_qs);
            // Typed in lower case, kept in upper case.
            QTest::keyClicks(j.edMeioTransporte, u"caminhao bau"_qs);
            QTest::keyClicks(j.edPlaca, u"abc1d23"_qs);
            QTest::keyClicks(j.edtEstabelecimentoOrigem, u"frigorifico central"_qs);
            j.B_Imprime->Click();
        });
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
        EXPECT_EQ(vistos, c.grupos);
        EXPECT_EQ(campos, QStringList({c.notas, u"7"_qs, u"4 GRAUS"_qs, u"3"_qs, u"14:30"_qs, u"CAMINHAO BAU"_qs, u"ABC1D23"_qs,
                                       u"1234"_qs, u"FRIGORIFICO CENTRAL"_qs, u"COMERCIAL PAULISTA DE GRÃOS LTDA"_qs,
                                       u"SÃO PAULO - SP"_qs, u"São Paulo - SP"_qs, u"Valtrino Alimentos São Paulo Ltda"_qs})
                              .join(u'|'));
        const auto &job = certificado->RDprint1->lastJob();
        ASSERT_TRUE(job);
        EXPECT_EQ(EncodeEscP(saida.bytes(*job)).toStdString(),
                  EncodeEscP(DecodeEscP(c.setup + u"{CR}{LF}{ESC}${7}{0}"_qs + c.notas + u"{CR}{LF}{FF}"_qs)).toStdString());
        certificado->Free();
        certificado = nullptr;
    }
}

// With the kerlo guide configured, the certificate too reads its groups by
// product and SIF, without the invoice's date.
TEST_F(CertificadoJanelaTeste, GuiaKerloMudaAConsultaDoCertificado)
{
    configura(u"ex_impressao_guia_transito_kerlo"_qs, CertificadoTeste);
    QStringList codigos;
    bool temData = true;
    RotinaDeTeste rotina(CertificadoTeste, [&](ImpressaoInspecao &p) {
        for (p.Relatorio->First(); !p.Relatorio->Eof(); p.Relatorio->Next())
            codigos << p.Relatorio->FieldByName(u"codigo_produto_sif"_qs).AsString();
        temData = p.Relatorio->FindField(u"data_emissao"_qs) != nullptr;
        p.Impressora.write(1, 1, u"X"_qs);
    });
    abre(946003, [](TF_Rel_Nota_Avulsa_Certificado_Inspecao &j) {
        j.rgTipoDocumento->SetItemIndex(1);
        j.B_Imprime->Click();
    });
    EXPECT_EQ(codigos, (QStringList{u"946001/1234"_qs, u"946003/1234"_qs}));
    EXPECT_FALSE(temData);
}

// "Visualiza" shows the form on screen and sends nothing.
TEST_F(CertificadoJanelaTeste, VisualizaMostraOFormularioSemImprimir)
{
    RotinaDeTeste rotina(CertificadoTeste, [](ImpressaoInspecao &p) {
        p.Impressora.write(2, 5, p.Notas + u" - "_qs + p.Consignatario_Ini);
        p.Total_Peso = p.Relatorio->FieldByName(u"peso_total"_qs).AsFloat();
        ImprimeTotaisCertificadoSanitario(p);
    });
    abre(946002, [](TF_Rel_Nota_Avulsa_Certificado_Inspecao &j) {
        j.rgTipoDocumento->SetItemIndex(1);
        j.B_Visualiza->Click();
    });
    ASSERT_EQ(previas.size(), 1);
    const QStringList linhas = previas[0].split(u'\n');
    EXPECT_EQ(linhas.value(1), u"    94602 - COMERCIAL PAULISTA DE GRAOS LTDA"_qs);
    EXPECT_TRUE(linhas.value(22).contains(u"2.000,000"_qs)) << linhas.value(22).toStdString();
    EXPECT_FALSE(certificado->RDprint1->lastJob());
    EXPECT_FALSE(certificado->RDprint1->isOpen());
}

} // namespace
