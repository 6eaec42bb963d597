/*
 * Runs sends, consults, resolves, cancellations and events through the lifecycle class over a real
 * client and a local gateway, then checks the situation each one leaves behind. A scenario gives a
 * fresh id a key and a starting situation, then calls the lifecycle, which reports back by calling
 * the kind's overrides; those write to maps that the assertions read. The fixture owns the gateway
 * and the client, and both scenarios of the table test share them. Two more tests go past the
 * table: a cancellation whose outcome stays unknown for a while, and the disabling of a number
 * range.
 */
#include "fiscaldocs/gateway/ChaveAcesso.h"
#include "fiscaldocs/gateway/CicloEdoc.h"
#include "fiscaldocs/gateway/ClienteEdoc.h"
#include "fiscaldocs/gateway/tests/TabelaCicloEdoc.h"

#include "platform/types/Exception.h"

#include <QMap>

#include <gtest/gtest.h>

// The lifecycle's table run with a kind whose situations are kept by the test
// (the kinds of the product run the same table on their tables, in their own
// folders): the real client against the stand-in gateway, every operation
// against every fault.

namespace {

using namespace ciclo_edoc;

const QString Cnpj = u"11222333000181"_qs;

// A kind of the gateway's NF-e or MDF-e folder, its situations in memory.
class TipoNaMemoria : public TipoEdoc
{
public:
    // The three texts and the tab are fixed for the object's life; the folder also serves as the
    // kind's name, so "nfe" gives "NFE".
    TipoNaMemoria(QString pasta, AbaEdoc aba, QString campos) : pasta_(std::move(pasta)), aba_(aba), campos_(std::move(campos)) {}

    QString nome() const override { return pasta_.toUpper(); }
    QString pasta() const override { return pasta_; }
    AbaEdoc aba() const override { return aba_; }
    QString camposConsulta() const override { return campos_; }
    QString situacao(int id) const override { return situacoes.value(id); }
    void paraProcessamento(int id) override { situacoes[id] = u"P"_qs; }
    void reservaCancelamento(int id, const CancelamentoEdoc &c) override
    {
        // The reservation is taken from A alone. An unknown id reads as an empty text and is
        // refused too, and the throw comes before either map is touched.
        if (situacoes.value(id) != u"A")
            throw Exception(u"não autorizado"_qs);
        situacoes[id] = u"P"_qs;
        cancelamentos[id] = c;
    }
    // Authorized means no cancellation is pending, so the stored reason is dropped. gravaCancelado
    // below keeps it, since a cancelled document still needs the reason the clerk gave.
    void gravaAutorizado(int id, const TRetornoManager &r) override { grava(id, u"A"_qs, r), cancelamentos.remove(id); }
    void gravaCancelado(int id, const TRetornoManager &r) override { grava(id, u"C"_qs, r); }
    void gravaEncerrado(int id, const TRetornoManager &r) override { grava(id, u"E"_qs, r); }
    void gravaDenegado(int id, const TRetornoManager &r) override { grava(id, u"G"_qs, r); }
    void gravaDigitacao(int id) override { situacoes[id] = u"D"_qs; }
    // Undoes reservaCancelamento: back to A and without the reason. The last reply kept in
    // gravados stays as it was.
    void devolveAutorizado(int id) override
    {
        situacoes[id] = u"A"_qs;
        cancelamentos.remove(id);
    }

    // The maps are public so that the scenario can set a starting situation directly, without
    // passing through the lifecycle, and the tests can look at what was stored.
    QMap<int, QString> situacoes;
    QMap<int, TRetornoManager> gravados;
    QMap<int, CancelamentoEdoc> cancelamentos;

private:
    void grava(int id, const QString &s, const TRetornoManager &r)
    {
        situacoes[id] = s;
        gravados[id] = r;
    }
    QString pasta_;
    AbaEdoc aba_;
    QString campos_;
};

class CenarioNaMemoria : public CenarioCiclo
{
public:
    // The log callback captures this, so a copied or moved scenario would go on writing to the
    // first one's log. tipo is declared before ciclo because members are built in declaration
    // order and ciclo is handed tipo.
    CenarioNaMemoria(ClienteEdoc &cliente, QString pasta, AbaEdoc aba, QString campos, int modelo)
        : tipo(std::move(pasta), aba, std::move(campos)), ciclo(cliente, tipo, [this](const QString &t, int) { log << t; }), modelo_(modelo)
    {
    }

    QString nome() const override { return tipo.nome(); }
    QString pasta() const override { return tipo.pasta(); }
    // Closing and adding a driver exist for the mdfe folder and not for nfe; the other document
    // actions count for both.
    bool tem(Acao acao) const override
    {
        return DoDocumento(acao) && (tipo.pasta() == u"mdfe" || (acao != Acao::Encerramento && acao != Acao::Condutor));
    }
    // One counter feeds the id, the number and the code, so each call has its own key: id 3 gives
    // number 3 and code 20000003. Both scenarios start at 1 on the same gateway, and the model (55
    // or 58) keeps their keys apart.
    int prepara(Acao acao, Guardado guardado, StandInGateway &gateway) override
    {
        const int id = ++ultimo_;
        PartesChaveAcesso p;
        p.cUF = 35;
        p.ano = 2026;
        p.mes = 12;
        p.cnpj = Cnpj;
        p.modelo = modelo_;
        p.serie = 1;
        p.numero = id;
        p.cNF = 20000000 + id;
        chaves_[id] = MontaChaveAcesso(p);
        // The start is the situation the action expects: D before a send, P for the three that
        // settle a pending document, A for cancellation and events.
        tipo.situacoes[id] = acao == Acao::Envio ? u"D"_qs
                             : (acao == Acao::Consulta || acao == Acao::Resolve || acao == Acao::Descarte) ? u"P"_qs
                                                                                                           : u"A"_qs;
        // A send is what brings the document to the gateway, so it is not placed there beforehand,
        // whatever the case asks for.
        if (guardado == Guardado::Autorizado && acao != Acao::Envio)
            gateway.guardaDocumentoAutorizado(tipo.pasta(), chaves_[id]);
        return id;
    }
    QString chave(int id) override { return chaves_.value(id); }
    QString situacao(int id) override { return tipo.situacao(id); }
    void executa(Acao acao, int id) override
    {
        const DocumentoPedido pedido{chave(id), {}, {}, {}, Cnpj};
        const QString documento = nome() + u' ' + QString::number(id);
        const QString protocolo = u"135260000000001"_qs;
        switch (acao) {
        case Acao::Envio: {
            // The same lot goes into the text and into the filter of the consult that follows,
            // otherwise the reply would not be found: id 3 uses lot 7003 in both.
            const QString lote = QString::number(7000 + id);
            const bool mdfe = tipo.pasta() == u"mdfe";
            // The document is P before the request leaves, so a send whose answer is lost already
            // stands as in processing.
            tipo.paraProcessamento(id);
            ciclo.envia({{id, documento, pedido}},
                        {u"NumLote="_qs + lote, mdfe ? u"incluirenviMDFe"_qs : u"INCLUIR"_qs, u"ID_A03="_qs + chave(id),
                         (mdfe ? u"nMDF_5="_qs : u"nNF_B08="_qs) + QString::number(id), mdfe ? u"salvarenviMDFe"_qs : u"SALVAR"_qs},
                        {{u"Campos"_qs, tipo.camposConsulta()}, {u"Filtro"_qs, u"lote="_qs + lote}});
            break;
        }
        case Acao::Consulta:
            // The consult runs first, as an argument, and aplica then turns its reading into a
            // situation.
            ciclo.aplica(id, documento, pedido, OperacaoEdoc::Consulta, ciclo.consulta(pedido));
            break;
        case Acao::Resolve:
            ciclo.resolve(id, documento, pedido);
            break;
        case Acao::Descarte:
            ciclo.descarta(id, documento, pedido);
            break;
        case Acao::Cancelamento:
            ciclo.cancela(id, documento, pedido,
                          {{u"ChaveNota"_qs, chave(id)}, {u"Justificativa"_qs, u"Nota emitida com o preço errado"_qs}},
                          {u"Nota emitida com o preço errado"_qs, u"fiscal.ana"_qs, u"28/12/2026 10:00:00"_qs});
            break;
        case Acao::Encerramento:
            // The closing hands over E, the letter gravaEncerrado stores; the driver event below
            // has no such letter to give, as it leaves the document authorized.
            ciclo.eventoDoDocumento(id, documento, pedido, u"encerra"_qs,
                                    {{u"ChaveNota"_qs, chave(id)}, {u"dhEvento"_qs, u"28/12/2026 10:00:00"_qs},
                                     {u"NumProtocolo"_qs, protocolo}, {u"SequenciaEvento"_qs, u"1"_qs},
                                     {u"DataEncerramento"_qs, u"28/12/2026"_qs}, {u"CodUFEncerramento"_qs, u"35"_qs},
                                     {u"CodMunicipioEncerramento"_qs, u"3550308"_qs}},
                                    u"E"_qs);
            break;
        case Acao::Condutor:
            ciclo.eventoDoDocumento(id, documento, pedido, u"inccond"_qs,
                                    {{u"ChaveNota"_qs, chave(id)}, {u"dhEvento"_qs, u"28/12/2026 10:00:00"_qs},
                                     {u"NumProtocolo"_qs, protocolo}, {u"SequenciaEvento"_qs, u"1"_qs}, {u"Documento"_qs, u"MDFE"_qs},
                                     {u"NomeCondutor"_qs, u"João da Silva"_qs}, {u"CPFCondutor"_qs, u"12345678909"_qs}},
                                    QString());
            break;
        // Neither action does anything in this scenario. Range disabling has its own test below,
        // straight through InutilizaFaixa.
        case Acao::Inutilizacao:
        case Acao::CartaCorrecao:
            break;
        }
    }

    TipoNaMemoria tipo;
    CicloEdoc ciclo;
    QStringList log;

private:
    int modelo_;
    int ultimo_ = 0;
    QMap<int, QString> chaves_;
};

class CicloEdocTeste : public ::testing::Test
{
protected:
    // The gateway member is already built when this body runs, so its port is known here.
    CicloEdocTeste() { cliente.configurarGateway({u"127.0.0.1"_qs, QString::number(gateway.port()), Cnpj, u"grupo-ciclo"_qs, u"usuario.ciclo"_qs, u"Senha-Ciclo-1"_qs, u"|"_qs}); }
    StandInGateway gateway{{u"grupo-ciclo"_qs, u"usuario.ciclo"_qs, u"Senha-Ciclo-1"_qs}};
    ClienteEdoc cliente;
};

TEST_F(CicloEdocTeste, CadaOperacaoContraCadaRespostaTerminaNaSituacaoDoGatewayOuEmProcessamento)
{
    CenarioNaMemoria nfe(cliente, u"nfe"_qs, AbaEdoc::NFe,
                         u"nprotenvio,chave,cstat,xmotivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,nnf,serie,nprotcanc"_qs, 55);
    CenarioNaMemoria mdfe(cliente, u"mdfe"_qs, AbaEdoc::MDFe,
                          u"nprotenvio,chave,cstat,motivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,nmdf,serie,nprotcanc,"
                          "dtencerramento,nprotenc"_qs,
                          58);
    for (CenarioNaMemoria *cenario : {&nfe, &mdfe})
        for (const CasoCiclo &caso : CasosComuns())
            ConfereCaso(*cenario, gateway, caso);
}

TEST_F(CicloEdocTeste, CancelamentoIncertoGuardaOMotivoDoFuncionarioAteOFim)
{
    CenarioNaMemoria nfe(cliente, u"nfe"_qs, AbaEdoc::NFe, u"nprotenvio,chave,cstat,xmotivo,situacao,dtCancelamento,nnf,serie,nprotcanc"_qs, 55);
    const int id = nfe.prepara(Acao::Cancelamento, Guardado::Autorizado, gateway);
    // Both faults are armed before the run. The cancel's own answer is useless and the consult
    // meant to settle it comes back empty, so nothing tells whether the document was cancelled and
    // it must stay P with the reason kept.
    gateway.falhaNaProxima(u"nfe/cancela"_qs, StandInGateway::Falha::Proxy504Excecao);
    gateway.falhaNaProxima(u"nfe/consulta"_qs, StandInGateway::Falha::Vazio200);
    nfe.executa(Acao::Cancelamento, id);
    ASSERT_EQ(nfe.situacao(id), u"P");
    ASSERT_TRUE(nfe.tipo.cancelamentos.contains(id));
    EXPECT_EQ(nfe.tipo.cancelamentos.value(id).justificativa, u"Nota emitida com o preço errado");
    EXPECT_TRUE(nfe.log.last().contains(u"fica em processamento"_qs)) << nfe.log.last().toStdString();

    // No fault is armed for this second round, so the gateway's answer gets through and shows the
    // cancellation it had carried out the first time.
    nfe.ciclo.resolve(id, u"NFe 1"_qs, {nfe.chave(id), {}, {}, {}, Cnpj});
    EXPECT_EQ(nfe.situacao(id), u"C");
    EXPECT_EQ(nfe.tipo.gravados.value(id).protocoloCancelamento.size(), 15);
    EXPECT_EQ(nfe.tipo.cancelamentos.value(id).justificativa, u"Nota emitida com o preço errado");
}

// A range the gateway disabled whose record fails is no success either:
// the clerk reads the gateway's protocol, so the record can be written by
// hand. A refusal never reaches the record.
TEST_F(CicloEdocTeste, FaixaInutilizadaQueNaoSeGravaDizOProtocolo)
{
    // The order matters: the second half of the test changes the series by its position, index 3.
    QList<QPair<QString, QString>> campos{{u"Grupo"_qs, u"grupo-ciclo"_qs}, {u"CNPJ"_qs, Cnpj},         {u"Ano"_qs, u"26"_qs},
                                                {u"Serie"_qs, u"3"_qs},          {u"NFIni"_qs, u"40"_qs},     {u"NFFin"_qs, u"41"_qs},
                                                {u"Justificativa"_qs, u"Numeros saltados na emissao"_qs}};
    QStringList log;
    const auto registra = [&log](const QString &texto, int) { log << texto; };
    // The callback that would store the range throws instead, after the gateway has accepted the
    // request.
    const DesfechoInutilizacao d = InutilizaFaixa(
        cliente, u"nfe"_qs, campos, [](const LeituraEdoc &) { throw Exception(u"sem espaço na tabela"_qs); }, registra);
    const QString protocolo = gateway.protocoloDaFaixa(u"nfe"_qs, u"3"_qs, u"40"_qs, u"41"_qs);
    ASSERT_FALSE(protocolo.isEmpty());
    EXPECT_TRUE(d.eh(DesfechoInutilizacao::Fim::Incerta));
    EXPECT_EQ(d.mensagem, u"A faixa foi inutilizada no Manager e-Doc (protocolo "_qs + protocolo + u"), mas não foi gravada: sem espaço na tabela"_qs);
    EXPECT_EQ(log, QStringList{d.mensagem});

    gateway.recusaInutilizacao(u"4"_qs);
    campos[3].second = u"4"_qs;
    bool gravou = false;
    const DesfechoInutilizacao r = InutilizaFaixa(cliente, u"nfe"_qs, campos, [&gravou](const LeituraEdoc &) { gravou = true; }, registra);
    EXPECT_TRUE(r.eh(DesfechoInutilizacao::Fim::Recusada));
    EXPECT_FALSE(gravou);
    // Still the one line from the first half: the refusal comes back in the result and adds
    // nothing to the log.
    EXPECT_EQ(log.size(), 1);
}

} // namespace
