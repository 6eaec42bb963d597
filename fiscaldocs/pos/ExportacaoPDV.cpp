/*
 * Builds the operations object that a front end drives over its own point-of-sale connection. The
 * factory checks its arguments, then hands out a heap object that adopts the connection and
 * forwards each call to an inner TOperacoesNFCe. An operation that takes a fita first opens a
 * Mensagens scope, so boxes shown during the call can go to that fita. setarParametrosEDocNFCe
 * belongs before the rest, since it loads the gateway settings they work with.
 */
#include "fiscaldocs/pos/ExportacaoPDV.h"

#include "fiscaldocs/pos/ConexaoPDV.h"
#include "fiscaldocs/pos/OperacoesNFCe.h"

#include "foundation/MensagensPeloHospedeiro.h"
#include "platform/types/Exception.h"

#include <cstring>
#include <memory>
#include <optional>

namespace {

// The operation's message boxes go to the front end's fita when it takes them.
struct Mensagens {
    explicit Mensagens(FitaNFCe *fita)
    {
        if (fita)
            rota.emplace(*fita);
    }
    // Stays empty without a fita. It is a member of a local in each operation, so the route ends
    // with the call, also when an exception leaves it.
    std::optional<MensagensPeloHospedeiro> rota;
};

// The host's view of the operations: the library's, over the adopted
// connection, which goes with them.
class OperacoesNFCeDoHospedeiro : public OperacoesNFCe
{
public:
    explicit OperacoesNFCeDoHospedeiro(pg_conn *conexao) : conexao_(conexao) {}

    void setarParametrosEDocNFCe(int empresa, TTipoConexao tipoConexao, double sequencialPDV,
                                 TOrigemEnvio_Log origem) override
    {
        ops_.setarParametrosEDocNFCe(empresa, tipoConexao, sequencialPDV, origem);
    }
    bool EnviarNFCe(double idCupom, FitaNFCe *fita, const FormaEmissaoPDV &forma, TTipoEnvioNFCe tipo) override
    {
        const Mensagens m(fita);
        return ops_.EnviarNFCe(idCupom, fita, forma, tipo);
    }
    bool ReenviarNFCe(double idCupom, FitaNFCe *fita, const FormaEmissaoPDV &forma, const QString &usuario,
                      TTipoEnvioNFCe tipo, int docPendente) override
    {
        const Mensagens m(fita);
        return ops_.ReenviarNFCe(idCupom, fita, forma, usuario, tipo, docPendente);
    }
    QString ResolverNFCe(double idCupom, const QString &chave, FitaNFCe *fita, TTipoEnvioNFCe tipo) override
    {
        const Mensagens m(fita);
        return ops_.ResolverNFCe(idCupom, chave, fita, tipo);
    }
    RetornoDocumentoPDV ConsultarNFCe(double idCupom, const QString &chave, FitaNFCe *fita, TTipoEnvioNFCe tipo) override
    {
        const Mensagens m(fita);
        const TRetornoManager r = ops_.ConsultarNFCe(idCupom, chave, fita, tipo);
        return {r.situacao, r.descricaoSituacao, r.codigoRetorno, r.descricaoRetorno, r.protocolo};
    }
    void CancelarNFCe(double idCupom, const QString &chave, const QString &justificativa, FitaNFCe *fita,
                      const QString &usuario, TTipoEnvioNFCe tipo) override
    {
        const Mensagens m(fita);
        ops_.CancelarNFCe(idCupom, chave, justificativa, fita, usuario, tipo);
    }
    void DescartarNFCe(double idCupom, const QString &chave, FitaNFCe *fita, TTipoEnvioNFCe tipo) override
    {
        const Mensagens m(fita);
        ops_.DescartarNFCe(idCupom, chave, fita, tipo);
    }
    void ImprimirNFCe(const QString &chave, FitaNFCe *fita) override
    {
        const Mensagens m(fita);
        ops_.ImprimirNFCe(chave, fita);
    }
    void EnviarEmailNFCe(double idCupom, const QString &emails, const QString &chave, FitaNFCe *fita,
                         TTipoEnvioNFCe tipo) override
    {
        const Mensagens m(fita);
        ops_.EnviarEmailNFCe(idCupom, emails, chave, fita, tipo);
    }

private:
    // Declared ahead of ops_, so it is built first and destroyed last: the alias must be
    // registered for as long as ops_ may hold or run queries on it.
    ConexaoPDV conexao_;
    TOperacoesNFCe ops_;
};

} // namespace

void CriaOperacoesPontoVenda(const char *exportacao, pg_conn *conexaoPDV, OperacoesNFCe **operacoes)
{
    // Both names lead to the same class; the kind of document is chosen later, call by call,
    // through TTipoEnvioNFCe.
    if (std::strcmp(exportacao, "ex_pdv_nfce") != 0 && std::strcmp(exportacao, "ex_pdv_sat") != 0)
        throw Exception(QStringLiteral("Exportação do ponto de venda desconhecida: ") + QString::fromLatin1(exportacao));
    // Nothing here frees the object, so the receiver must. A null connection raises in the
    // constructor and leaves *operacoes as it was.
    if (!operacoes)
        throw Exception(QStringLiteral("Informe onde receber as operações do ponto de venda."));
    *operacoes = new OperacoesNFCeDoHospedeiro(conexaoPDV);
}
