#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/manager/tests/GerenciadorEdocFixture.h"

#include "foundation/U_KAVRO.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "platform/ui/RichEdit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

// The manager's buttons whose requests move no document (Exporta XML,
// Reenvia Email, Imprime on the gateway's printer, Preview of the PDF),
// pressed on an authorised NF-e of shipping list 842 (note 2, db/840) while
// the stand-in gateway answers with each fault a front proxy or a cut
// gives: the clerk is told of success, and a file is written or opened,
// only on the gateway's own answer.

namespace {

using F = StandInGateway::Falha;

struct Falha {
    const char *nome;
    F falha = F::Nenhuma;
    std::optional<StandInReply> resposta = std::nullopt;
    bool aceita = false;
};

const Falha Falhas[] = {
    {"a resposta do gateway", F::Nenhuma, std::nullopt, true},
    {"o erro do gateway", F::Nenhuma, StandInReply::text(200, "EXCEPTION|EspdManTesteException|Recusado pelo Manager")},
    {"504 com página de exceção", F::Proxy504Excecao},
    {"200 vazio", F::Vazio200},
    {"200 HTML", F::Html200},
    {"corte depois do pedido", F::CorteAposPedido},
};

class ServicosGatewayTeste : public GerenciadorEdocTeste
{
public:
    void SetUp() override
    {
        GerenciadorEdocTeste::SetUp();
        executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'A', forma_emissao = 1 WHERE id_nota_fiscal = 2"_qs);
        executa(u"UPDATE kavro_mat.nota_saida SET sequencial_romaneio = 842 WHERE sequencial_nota_saida = 840002"_qs);
        // Without the boletos' e-mail, whose question would clear the log.
        executa(u"UPDATE kavro_fin.parametros SET enviar_email_boleto = 0 WHERE codigo_empresa = 1"_qs);
        gateway.guardaDocumentoAutorizado(u"nfe"_qs, chave());
        anterior_ = DefineExecutorDesktop([this](const QString &programa, const QStringList &argumentos) {
            abertos << programa + u' ' + argumentos.join(u' ');
            return true;
        });
    }
    void TearDown() override
    {
        DefineExecutorDesktop(anterior_);
        executa(u"UPDATE kavro_mat.nota_saida SET sequencial_romaneio = NULL WHERE sequencial_nota_saida = 840002"_qs);
        GerenciadorEdocTeste::TearDown();
    }

    QString chave() { return valor(u"SELECT chave_acesso FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 2"_qs); }

    // Shipping list 842 with note 2 alone ticked and `botao` pressed, the
    // questions answered Yes and the folder dialog given `pasta`; the log's
    // lines ("texto|#rrggbb") and the boxes' texts kept.
    void pressiona(SpeedButton *TF_eDoc::*botao)
    {
        log.clear();
        mensagens.clear();
        abertos.clear();
        abreLista(14, {842}, &TF_eDoc::Q_Romaneio, u"id_nota_fiscal"_qs, {2}, &TF_eDoc::gerenciarRomaneio, [&](TF_eDoc &w) {
            ScopedModalHook respostas([&](ModalRequest &r) { return RespostaDoTeste(r, janela, pasta, mensagens); });
            try {
                (w.*botao)->Click();
            } catch (const std::exception &) {
                // A failure the window raised after telling it.
            }
            log = linhasDoLog(*w.RichProgresso);
        });
    }

    bool noLog(const QString &trecho, const QString &cor = QString()) const
    {
        for (const QString &linha : log)
            if (linha.contains(trecho) && (cor.isEmpty() || linha.endsWith(cor)))
                return true;
        return false;
    }
    bool emMensagem(const QString &trecho) const
    {
        for (const QString &m : mensagens)
            if (m.contains(trecho))
                return true;
        return false;
    }

    QStringList log, mensagens, abertos;
    QString pasta;

protected:
    ExecutorDesktop anterior_;
};

TEST_F(ServicosGatewayTeste, CadaBotaoSoDizQueDeuCertoNaRespostaDoGateway)
{
    const QString vermelho = u"#ff0000"_qs, verde = u"#008000"_qs;
    struct Botao {
        const char *nome;
        const char *operacao;
        SpeedButton *TF_eDoc::*botao;
        // The clerk's outcome, given whether the gateway answered.
        std::function<void(ServicosGatewayTeste &, bool aceita)> confere;
    };
    const Botao botoes[] = {
        {"Exporta XML", "nfe/xml", &TF_eDoc::btnExporta,
         [](ServicosGatewayTeste &t, bool aceita) {
             const QString arquivo = QDir(t.pasta).filePath(t.chave() + u".xml"_qs);
             EXPECT_EQ(QFile::exists(arquivo), aceita);
             EXPECT_EQ(t.noLog(u"Xml gerado com Sucesso"_qs), aceita);
             EXPECT_EQ(t.emMensagem(u"Problemas ao exportar XML!"_qs), !aceita);
         }},
        {"Reenvia Email", "nfe/email", &TF_eDoc::btnReenvia,
         [&](ServicosGatewayTeste &t, bool aceita) {
             EXPECT_EQ(t.noLog(u"Email enviado com sucesso! Nota: 8402"_qs, verde), aceita);
             EXPECT_EQ(t.noLog(u"Envio do email"_qs, vermelho) || t.noLog(u"Recusado pelo Manager"_qs, vermelho), !aceita);
         }},
        {"Imprime", "nfe/imprime", &TF_eDoc::btnImprime,
         [&](ServicosGatewayTeste &t, bool aceita) {
             EXPECT_EQ(t.emMensagem(u"Documentos impressos na impressora padrão!"_qs), aceita);
             EXPECT_EQ(t.noLog(u"Documento 8402 não impresso: "_qs, vermelho), !aceita);
         }},
        {"Preview", "nfe/imprime", &TF_eDoc::btnPreview,
         [&](ServicosGatewayTeste &t, bool aceita) {
             EXPECT_EQ(!t.abertos.isEmpty(), aceita) << t.abertos.join(u'\n').toStdString();
             EXPECT_EQ(t.noLog(u"Documento 8402: "_qs, vermelho), !aceita);
         }},
    };
    for (const Botao &b : botoes) {
        for (const Falha &f : Falhas) {
            SCOPED_TRACE(std::string(b.nome) + ": " + f.nome);
            QTemporaryDir destino;
            pasta = destino.path();
            if (f.resposta)
                gateway.falhaNaProxima(QString::fromLatin1(b.operacao), *f.resposta);
            else if (f.falha != F::Nenhuma)
                gateway.falhaNaProxima(QString::fromLatin1(b.operacao), f.falha);
            pressiona(b.botao);
            SCOPED_TRACE((log.join(u'\n') + u"\n--\n"_qs + mensagens.join(u'\n')).toStdString());
            b.confere(*this, f.aceita);
            for (const QString &m : mensagens)
                EXPECT_FALSE(!f.aceita && m.contains(u"sucesso"_qs, Qt::CaseInsensitive)) << m.toStdString();
        }
    }
}

} // namespace
