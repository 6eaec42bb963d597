#include "fiscaldocs/gateway/ServicosEdoc.h"

#include "fiscaldocs/gateway/ClienteEdoc.h"
#include "platform/types/Exception.h"

#include "testsupport/StandInGateway.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// The gateway's requests that move no document (e-mail, XML, PDF, printer,
// status, mode) of every kind, against the stand-in gateway and the faults a
// front proxy or a cut gives: the real client, one table. A request is
// accepted only on the gateway's own answer; a file comes only with it.

namespace {

using F = StandInGateway::Falha;

const QString Cnpj = u"11222333000181"_qs;
const QString Chave = u"35261211222333000181550010000084021000084020"_qs;

// A fault of the table: the stand-in's, or a reply given as it is (`age`:
// the gateway acted on the request first).
struct Falha {
    const char *nome;
    F falha = F::Nenhuma;
    std::optional<StandInReply> resposta = std::nullopt;
    ClasseResposta classe = ClasseResposta::Desconhecido;
    // A text of the gateway's that is none of its answers' formats: read as
    // the text asked for by a request that takes any text (a status).
    bool foraDoFormato = false;
};

std::vector<Falha> Falhas()
{
    return {
        {"a resposta do gateway", F::Nenhuma, std::nullopt, ClasseResposta::Aceito},
        {"o erro do gateway", F::Nenhuma, StandInReply::text(200, "EXCEPTION|EspdManTesteException|Recusado pelo Manager"),
         ClasseResposta::Recusado},
        {"o não encontrado do gateway", F::Nenhuma,
         StandInReply::text(200, "EXCEPTION|EspdManNFeHandleNotFoundException|Documento não encontrado"), ClasseResposta::NaoMantido},
        {"504 simples", F::Proxy504},
        {"504 com página de exceção", F::Proxy504Excecao},
        {"504 com texto de exceção", F::Nenhuma, StandInReply::text(504, "EXCEPTION|EspdManNFeException|Read timed out")},
        {"502", F::Proxy502},
        {"503", F::Proxy503},
        {"200 vazio", F::Vazio200},
        {"200 HTML", F::Html200},
        {"corte depois do pedido", F::CorteAposPedido},
        {"texto fora do formato", F::Nenhuma, StandInReply::text(200, "java.net.SocketTimeoutException: Read timed out"),
         ClasseResposta::Desconhecido, true},
    };
}

// One request of one kind: its operation as the stand-in names it, and the
// request made through the routine of the gateway folder.
struct Pedido {
    QString nome;
    QString operacao; // "nfe/email"
    bool arquivo;     // the request gives a file
    bool textoLivre = false; // any readable text is its answer
    std::function<RespostaServicoEdoc(ClienteEdoc &)> pede;
};

QList<Pedido> PedidosDoTipo(const QString &tipo, const QString &handle)
{
    const bool nfse = tipo == u"nfse";
    QList<Pedido> pedidos;
    pedidos << Pedido{u"email"_qs, tipo + u"/email"_qs, false, false, [tipo, nfse, handle](ClienteEdoc &c) {
                          return EnviaEmailEdoc(c, tipo,
                                                nfse ? CamposEdoc{{u"EmailTomador"_qs, u"fiscal@cliente.com.br"_qs}, {u"Handle"_qs, handle}}
                                                     : CamposEdoc{{u"EmailDestinatario"_qs, u"fiscal@cliente.com.br"_qs},
                                                                  {u"ChaveNota"_qs, Chave},
                                                                  {u"EmailCC"_qs, QString()},
                                                                  {u"AnexaPDF"_qs, u"1"_qs}});
                      }};
    if (nfse)
        pedidos << Pedido{u"xml"_qs, u"nfse/exportaxml"_qs, true, false, [](ClienteEdoc &c) {
                              return BaixaXmlNFSe(c, {{u"NInicial"_qs, u"77"_qs}, {u"NFinal"_qs, u"77"_qs}, {u"URL"_qs, u"1"_qs}});
                          }};
    else
        pedidos << Pedido{u"xml"_qs, tipo + u"/xml"_qs, true, false,
                          [tipo](ClienteEdoc &c) { return BaixaXmlEdoc(c, tipo, {{u"ChaveNota"_qs, Chave}}); }};
    const CamposEdoc documento = nfse ? CamposEdoc{{u"NumRPS"_qs, u"77"_qs}, {u"SerieRPS"_qs, u"1"_qs}} : CamposEdoc{{u"ChaveNota"_qs, Chave}};
    pedidos << Pedido{u"pdf"_qs, tipo + u"/imprime"_qs, true, false,
                      [tipo, documento](ClienteEdoc &c) { return BaixaPdfEdoc(c, tipo, documento + CamposEdoc{{u"url"_qs, u"1"_qs}}); }};
    pedidos << Pedido{u"impressora"_qs, tipo + u"/imprime"_qs, false, false, [tipo, documento](ClienteEdoc &c) {
                          return ImprimeNoGateway(c, tipo, documento + CamposEdoc{{u"ModoImpressao"_qs, u"Impressora"_qs}, {u"Url"_qs, u"0"_qs}});
                      }};
    pedidos << Pedido{u"status"_qs, tipo + u"/status"_qs, false, true, [tipo](ClienteEdoc &c) { return StatusEdoc(c, tipo); }};
    if (!nfse)
        pedidos << Pedido{u"modo"_qs, tipo + u"/modo"_qs, false, false, [tipo](ClienteEdoc &c) { return AlteraModoEdoc(c, tipo, u"NORMAL"_qs); }};
    return pedidos;
}

class ServicosEdocTeste : public ::testing::Test
{
protected:
    ServicosEdocTeste()
    {
        cliente.configurarGateway({u"127.0.0.1"_qs, QString::number(gateway.port()), Cnpj, u"grupo-servicos"_qs, u"usuario.servicos"_qs,
                                   u"Senha-Servicos-1"_qs, u"|"_qs});
        for (const QString &tipo : {u"nfe"_qs, u"cte"_qs, u"mdfe"_qs})
            gateway.guardaDocumentoAutorizado(tipo, Chave);
        gateway.guardaNFSeSemIntegracao(Cnpj, u"77"_qs, u"1"_qs);
        for (const StandInGateway::Documento &d : gateway.documentos())
            if (d.tipo == u"nfse")
                handle = d.handle;
    }
    StandInGateway gateway{{u"grupo-servicos"_qs, u"usuario.servicos"_qs, u"Senha-Servicos-1"_qs}};
    ClienteEdoc cliente;
    QString handle;
};

TEST_F(ServicosEdocTeste, CadaPedidoDeCadaTipoSoEAceitoNaRespostaDoGateway)
{
    for (const QString &tipo : {u"nfe"_qs, u"cte"_qs, u"mdfe"_qs, u"nfse"_qs}) {
        for (const Pedido &pedido : PedidosDoTipo(tipo, handle)) {
            for (const Falha &f : Falhas()) {
                SCOPED_TRACE((tipo + u' ' + pedido.nome + u": "_qs + QString::fromUtf8(f.nome)).toStdString());
                if (f.resposta)
                    gateway.falhaNaProxima(pedido.operacao, *f.resposta);
                else if (f.falha != F::Nenhuma)
                    gateway.falhaNaProxima(pedido.operacao, f.falha);
                const RespostaServicoEdoc r = pedido.pede(cliente);
                const ClasseResposta esperada = f.foraDoFormato && pedido.textoLivre ? ClasseResposta::Aceito : f.classe;
                EXPECT_EQ(NomeDaClasse(r.leitura.classe).toStdString(), NomeDaClasse(esperada).toStdString()) << r.falha().toStdString();
                EXPECT_EQ(r.aceito(), esperada == ClasseResposta::Aceito);
                if (r.aceito()) {
                    EXPECT_TRUE(r.falha().isEmpty());
                    EXPECT_EQ(r.arquivo.isEmpty(), !pedido.arquivo);
                    EXPECT_NO_THROW(ExigeAceito(r));
                    continue;
                }
                // No file, and a text that says what failed: the gateway's
                // own words for its refusal, never a success.
                EXPECT_TRUE(r.arquivo.isEmpty());
                EXPECT_FALSE(r.falha().isEmpty());
                EXPECT_FALSE(r.falha().contains(u"sucesso"_qs, Qt::CaseInsensitive)) << r.falha().toStdString();
                EXPECT_FALSE(r.falha().contains(u"Senha-Servicos-1"_qs));
                if (esperada == ClasseResposta::Recusado) {
                    EXPECT_TRUE(r.falha().contains(u"Recusado pelo Manager"_qs)) << r.falha().toStdString();
                } else if (esperada == ClasseResposta::Desconhecido) {
                    EXPECT_TRUE(r.falha().contains(u"não confirmado pelo Manager e-Doc"_qs)) << r.falha().toStdString();
                }
                EXPECT_THROW(ExigeAceito(r), Exception);
            }
        }
    }
}

// A download whose reply is no whole file of its kind: an XML cut in the
// middle, an address whose file is not a PDF, a reply that is no address.
TEST_F(ServicosEdocTeste, ArquivoIncompletoOuDeOutroTipoNaoEAceito)
{
    gateway.falhaNaProxima(u"nfe/xml"_qs, StandInReply::text(200, "<?xml version=\"1.0\"?><nfeProc><NFe><infNFe>"));
    const RespostaServicoEdoc cortado = BaixaXmlEdoc(cliente, u"nfe"_qs, {{u"ChaveNota"_qs, Chave}});
    EXPECT_EQ(cortado.leitura.classe, ClasseResposta::Desconhecido) << cortado.falha().toStdString();
    EXPECT_TRUE(cortado.arquivo.isEmpty());

    StandInGateway::Roteiro pagina;
    pagina.respostaImpressao = gateway.url() + u"/ManagerAPIWeb/nfse/arquivoxml?numero=77"_qs;
    gateway.roteiro(Chave, pagina);
    const RespostaServicoEdoc semPdf = BaixaPdfEdoc(cliente, u"nfe"_qs, {{u"ChaveNota"_qs, Chave}, {u"url"_qs, u"1"_qs}});
    EXPECT_EQ(semPdf.leitura.classe, ClasseResposta::Desconhecido) << semPdf.falha().toStdString();
    EXPECT_TRUE(semPdf.arquivo.isEmpty());

    pagina.respostaImpressao = u"file:///etc/passwd"_qs;
    gateway.roteiro(Chave, pagina);
    gateway.clearRequests();
    const RespostaServicoEdoc local = BaixaPdfEdoc(cliente, u"nfe"_qs, {{u"ChaveNota"_qs, Chave}, {u"url"_qs, u"1"_qs}});
    EXPECT_EQ(local.leitura.classe, ClasseResposta::Desconhecido);
    EXPECT_TRUE(local.falha().contains(u"endereço do documento"_qs)) << local.falha().toStdString();
    EXPECT_EQ(gateway.requests().size(), 1);
}

// The file at the address a reply named is fetched without the gateway's
// account; an XML is kept as the gateway gave it.
TEST_F(ServicosEdocTeste, EnderecoDaRespostaSemOCookie)
{
    gateway.clearRequests();
    const RespostaServicoEdoc xml = BaixaXmlNFSe(cliente, {{u"NInicial"_qs, u"77"_qs}, {u"URL"_qs, u"1"_qs}});
    ASSERT_TRUE(xml.aceito()) << xml.falha().toStdString();
    EXPECT_TRUE(QString::fromUtf8(xml.arquivo).contains(u"Serviço de análise"_qs));
    const QList<StandInRequest> pedidos = gateway.requests();
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_FALSE(pedidos[0].header("Cookie").isEmpty());
    EXPECT_TRUE(pedidos[1].header("Cookie").isEmpty());
}

// A file is written whole under its name, or not at all.
TEST(GravaArquivoEdoc, InteiroOuNada)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(u"nota.xml"_qs);
    GravaArquivoEdoc(caminho, "<nfeProc/>");
    QFile lido(caminho);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), QByteArray("<nfeProc/>"));
    EXPECT_THROW(GravaArquivoEdoc(pasta.filePath(u"nao-existe/nota.xml"_qs), "<nfeProc/>"), Exception);
    EXPECT_FALSE(QFile::exists(pasta.filePath(u"nao-existe/nota.xml"_qs)));
}

} // namespace
