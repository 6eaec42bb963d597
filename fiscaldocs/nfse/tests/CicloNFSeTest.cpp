#include "fiscaldocs/nfse/CicloNFSe.h"

#include "fiscaldocs/gateway/ClienteEdoc.h"
#include "fiscaldocs/gateway/tests/TabelaCicloEdoc.h"
#include "fiscaldocs/nfe/SituacaoNFe.h"
#include "platform/db/Query.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/StandInGateway.h"

#include <gtest/gtest.h>

// The NFS-e in the lifecycle's table: every operation of a service invoice
// against every fault of the stand-in gateway, through the real client, on
// copies of demo invoice 848001 of company 1 (db/848), each cell an invoice
// of its own.

namespace {

using namespace ciclo_edoc;

const QString Grupo = u"grupo-nfse"_qs;
const QString Usuario = u"usuario.nfse"_qs;
const QString Senha = u"Senha-NFSe-1"_qs;
const QString Cnpj = u"11222333000181"_qs;

// Fits the NFS-e to the shared case table: prepara sets the starting state on both sides, executa
// performs the action. Its counter gives each prepared invoice a new id.
class CenarioNFSe : public CenarioCiclo
{
public:
    CenarioNFSe(Database &db, ClienteEdoc &cliente)
        : db_(db), tipo_(TipoNFSeDaCidade(cliente)), ciclo_(cliente, *tipo_, [this](const QString &t, int) { log << t; })
    {
    }

    QString nome() const override { return u"NFSe"_qs; }
    QString pasta() const override { return u"nfse"_qs; }
    bool tem(Acao acao) const override { return DoDocumento(acao) && acao != Acao::Encerramento && acao != Acao::Condutor; }

    // Copies 848001 under a new id: the first call gives id 849001 and RPS number 9001. Item ids
    // move by (849001 - 848001) * 10 = 10000, the next copy's by 10010, which keeps copies apart
    // while the source's item ids lie within ten of each other. Only an invoice starting in A gets
    // a protocol number.
    int prepara(Acao acao, Guardado guardado, StandInGateway &gateway) override
    {
        const int id = 849000 + ++ultimo_;
        // A send starts from editing, a cancellation from an authorised invoice, the other actions
        // from one still in process.
        const QString situacao = acao == Acao::Envio ? u"D"_qs : acao == Acao::Cancelamento ? u"A"_qs : u"P"_qs;
        // The invoice, its output note and its items copied from 848001.
        executa(uR"(DO $$BEGIN
CREATE TEMP TABLE copia_ns AS SELECT * FROM kavro_mat.nota_saida WHERE sequencial_nota_saida = 848001;
UPDATE copia_ns SET sequencial_nota_saida = %1, nota_saida = %2;
INSERT INTO kavro_mat.nota_saida SELECT * FROM copia_ns;
DROP TABLE copia_ns;
CREATE TEMP TABLE copia_nf AS SELECT * FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = 848001;
UPDATE copia_nf SET id_nota_fiscal = %1, sequencial_nota_saida = %1, numero_documento = %2, serie = '1', situacao = '%3',
       numero_protocolo = CASE WHEN '%3' = 'A' THEN '135260000000001' END;
INSERT INTO kavro_nfe.nota_fiscal SELECT * FROM copia_nf;
DROP TABLE copia_nf;
CREATE TEMP TABLE copia_it AS SELECT * FROM kavro_mat.item_nota_servico WHERE sequencial_nota_saida = 848001;
UPDATE copia_it SET id_item_nota_servico = id_item_nota_servico + (%1 - 848001) * 10, sequencial_nota_saida = %1;
INSERT INTO kavro_mat.item_nota_servico SELECT * FROM copia_it;
DROP TABLE copia_it;
END$$)"_qs.arg(id)
                    .arg(numero(id))
                    .arg(situacao));
        // The gateway's copy carries the row's number, series and integration id, so a consult by
        // either route can find it. A send gets none beforehand: its RPS reaches the gateway in
        // the batch.
        if (guardado == Guardado::Autorizado && acao != Acao::Envio)
            gateway.guardaNFSe(Cnpj, QString::number(numero(id)), u"1"_qs, QString::number(id));
        return id;
    }
    // The stand-in keeps an RPS by its integration id.
    QString chave(int id) override { return QString::number(id); }
    QString situacao(int id) override { return situacaoNFe(id); }

    void executa(Acao acao, int id) override
    {
        const NotaNFSe nota{id, QString::number(numero(id)), u"1"_qs};
        const DocumentoPedido pedido = tipo_->pedido(nota);
        switch (acao) {
        case Acao::Envio: {
            // enviaLote expects invoices already in P, so this comes before it; the RPS lines are
            // then written and follow the batch header.
            tipo_->paraProcessamento(id);
            TNFe rps;
            rps.id_nota = id;
            tipo_->escreveRps(rps, QString());
            ciclo_.enviaLote({nota}, tipo_->cabecalhoLote() + rps.NFe);
            break;
        }
        case Acao::Consulta:
            ciclo_.ciclo().aplica(id, nota.documento(), pedido, OperacaoEdoc::Consulta, ciclo_.ciclo().consulta(pedido));
            break;
        case Acao::Resolve:
            ciclo_.resolve(nota);
            break;
        case Acao::Descarte:
            ciclo_.ciclo().descarta(id, nota.documento(), pedido);
            break;
        case Acao::Cancelamento:
            ciclo_.cancela(nota, {u"Nota emitida com o preço errado"_qs, u"ANA"_qs, u"28/12/2026 10:00:00"_qs});
            break;
        case Acao::Encerramento:
        case Acao::Condutor:
        case Acao::Inutilizacao:
        case Acao::CartaCorrecao:
            break;
        }
    }

    QStringList log;

private:
    static int numero(int id) { return id - 849000 + 9000; }
    void executa(const QString &sql)
    {
        Query q(db_);
        q.SQL->SetText(sql);
        q.ExecSQL();
    }

    Database &db_;
    std::unique_ptr<TipoNFSe> tipo_;
    CicloNFSe ciclo_;
    int ultimo_ = 0;
};

class CicloNFSeTeste : public testsupport::DataBaseTest
{
protected:
    // The base set-up comes first because the update needs db, and the update comes before
    // configurarParametrosEdoc, which loads what it wrote.
    void SetUp() override
    {
        DataBaseTest::SetUp();
        Query q(*db);
        q.SQL->SetText(u"UPDATE kavro_nfe.parametros SET edoc_host = '127.0.0.1', edoc_porta = %1, edoc_grupo = '%2',"
                       " edoc_usuario = '%3', edoc_senha = '%4', edoc_delimitador = '|' WHERE codigo_empresa = 1"_qs
                           .arg(gateway.port())
                           .arg(Grupo, Usuario, Senha));
        q.ExecSQL();
        ASSERT_TRUE(cliente.configurarParametrosEdoc(1));
    }

    StandInGateway gateway{{Grupo, Usuario, Senha}};
    ClienteEdoc cliente;
};

// The send of an NFS-e holds the gateway's resolve by the reply's handle and
// its consult by handle: its rows name those requests.
QList<CasoCiclo> CasosDoEnvioNFSe()
{
    using F = StandInGateway::Falha;
    // Faults that leave the client without a usable answer, whichever request they hit.
    const QList<F> semResposta{F::Proxy504, F::Proxy504Excecao, F::Proxy502, F::Proxy503, F::Vazio200, F::Html200, F::CorteAposPedido};
    const QList<F> linhaInaproveitavel{F::OutraChave, F::OutraEmpresa, F::CampoLongo, F::DataInexistente};
    const QStringList pendentes{u"RECEBIDA"_qs, u"REGISTRADA"_qs, u"PENDENTE"_qs, u"EM PROCESSAMENTO"_qs};
    QList<CasoCiclo> casos;
    const auto caso = [&casos](QList<FalhaNoPedido> falhas, const char *esperado) {
        casos << CasoCiclo{Acao::Envio, std::move(falhas), QString::fromLatin1(esperado), Guardado::Nada};
    };
    caso({}, "A");
    // After a failed post the batch may or may not have reached the gateway, so the invoice must
    // stay in P.
    for (F f : semResposta + QList<F>{F::NaoMantido})
        caso({{u"envia"_qs, f}}, "P");
    for (F f : semResposta + QList<F>{F::Recusado, F::Pendente})
        caso({{u"resolve"_qs, f}}, "P");
    // The gateway forgot the handle it gave: nothing there, the invoice reopened.
    caso({{u"resolve"_qs, F::NaoMantido}}, "D");
    // "Not held" in answer to the consult leaves P, unlike the same answer to the resolve above,
    // which reopens the invoice.
    for (F f : semResposta + linhaInaproveitavel + QList<F>{F::NaoMantido})
        caso({{u"consulta"_qs, f}}, "P");
    for (const QString &p : pendentes)
        caso({{u"consulta"_qs, F::Pendente, p}}, "P");
    // Refused: discarded at the gateway, then back to editing.
    caso({{u"consulta"_qs, F::Recusado}}, "D");
    return casos;
}

// The resolve of an NFS-e asks the gateway no resolve: its second consult,
// by RPS number and series, tells what the first did not.
QList<CasoCiclo> CasosDoResolveNFSe()
{
    using F = StandInGateway::Falha;
    QList<CasoCiclo> casos;
    // The gateway holds the invoice authorised, so A is reached in spite of the fault. NaoMantido
    // is here too: one consult's denial alone must not put the invoice back to D.
    for (F f : {F::Vazio200, F::Html200, F::Proxy504Excecao, F::CorteAposPedido, F::NaoMantido})
        casos << CasoCiclo{Acao::Resolve, {{u"consulta"_qs, f}}, u"A"_qs, Guardado::Autorizado};
    return casos;
}

TEST_F(CicloNFSeTeste, CadaOperacaoContraCadaRespostaTerminaNaSituacaoDoGatewayOuEmProcessamento)
{
    CenarioNFSe nfse(*db, cliente);
    QList<CasoCiclo> casos = CasosDoEnvioNFSe() + CasosDoResolveNFSe();
    // The shared cases bring in the other actions. Their sends give way to the list above, and so
    // do resolves with a fault on the "resolve" request, which this kind's resolve does not make.
    for (const CasoCiclo &c : CasosComuns()) {
        bool pedeResolve = false;
        for (const FalhaNoPedido &f : c.falhas)
            pedeResolve = pedeResolve || f.pedido == u"resolve";
        if (c.acao != Acao::Envio && !(c.acao == Acao::Resolve && pedeResolve))
            casos << c;
    }
    // One scenario serves the whole list, so its ids go on counting and no prepared invoice is
    // reused.
    for (const CasoCiclo &caso : casos)
        ConfereCaso(nfse, gateway, caso);
}

} // namespace
