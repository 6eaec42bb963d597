/*
 * Decides which groups of controls are switched on or off when the window shows a title, as
 * constant tables plus two selectors. CasosPorSituacao turns the title's state into cases and
 * CasosPorAbertura does the same for the way it was opened; RegrasDoCaso then gives the table of
 * each case. A group missing from a table is left as earlier steps set it, so a table must name
 * each group it wants to settle. The functions keep no state besides the tables, which are built
 * once.
 */
#include "payables/TituloPagarExibicao.h"

namespace {

using G = GrupoControle;

// Gives all the listed groups the same switch, keeping their order.
std::vector<RegraControle> liga(std::initializer_list<G> grupos, bool Liga)
{
    std::vector<RegraControle> r;
    for (G g : grupos)
        r.push_back({g, Liga});
    return r;
}

// Joins the rules to switch off with those to switch on, since liga builds one kind only; the
// rules of a stay in front.
std::vector<RegraControle> junta(std::vector<RegraControle> a, const std::vector<RegraControle> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// The tables are built on the first call and live until the program ends, so the returned
// reference can be kept.
const std::vector<RegraControle> &RegrasDoCaso(CasoExibicao Caso)
{
    // One table per case; the window applies them in its showing's order.
    static const std::vector<RegraControle> insercao =
        liga({G::Origem, G::Empresa, G::Especie, G::Numero, G::Vencimentos, G::Indice, G::Valor, G::Fornecedor}, true);
    static const std::vector<RegraControle> naoAprovado = liga(
        {G::Origem, G::Especie, G::Numero, G::Vencimentos, G::Indice, G::Valor, G::Fornecedor, G::Desconto}, true);
    // Once endorsed or approved, what defines the debt is locked, while the number, the two notes
    // and the invoice tab stay usable.
    static const std::vector<RegraControle> aprovado =
        junta(liga({G::EmpresaLocal, G::Origem, G::Especie, G::Emissao, G::Vencimentos, G::Indice, G::Valor,
                    G::Fornecedor, G::Desconto},
                   false),
              liga({G::Numero, G::AbaNotaEntrada, G::Observacao, G::ObservacaoPagFor}, true));
    // Fornecedor and Desconto are left out on purpose of effect: applying this table does not
    // change them.
    static const std::vector<RegraControle> previsaoAprovada =
        junta(liga({G::Origem, G::Especie, G::Numero, G::Vencimentos, G::Indice, G::Valor}, true),
              liga({G::AbaNotaEntrada}, false));
    static const std::vector<RegraControle> ativa =
        liga({G::EmpresaLocal, G::OrigemGravavel, G::Novo, G::Parcela, G::Custos, G::MenuCustos, G::Indice,
              G::Encargos, G::Banco, G::Ocorrencias, G::Observacao, G::ObservacaoPagFor, G::Numero, G::Matricula,
              G::TaxaBoleto, G::Anexos},
             true);
    static const std::vector<RegraControle> consulta =
        junta(liga({G::EmpresaLocal, G::OrigemGravavel, G::Novo, G::MenuCustos, G::Indice, G::Encargos, G::Banco,
                    G::TaxaBoleto},
                   false),
              liga({G::Parcela}, true));
    // Names no group that the consulta table also names, so the two tables of a consultation do
    // not override each other.
    static const std::vector<RegraControle> consultaAlteravel =
        junta(liga({G::Especie, G::Fornecedor, G::Vencimentos, G::Valor, G::Desconto, G::Numero, G::Matricula,
                    G::Observacao},
                   true),
              liga({G::ObservacaoPagFor}, false));
    static const std::vector<RegraControle> consultaProtegida =
        liga({G::Especie, G::Fornecedor, G::Emissao, G::Vencimentos, G::Valor, G::Desconto, G::Numero, G::Matricula,
              G::Observacao, G::ObservacaoPagFor},
             false);
    static const std::vector<RegraControle> folhaPagamento =
        junta(liga({G::Numero, G::Fornecedor, G::EmpresaLocal, G::Especie, G::Contrato, G::Empresa, G::Indice, G::Valor,
                    G::Encargos, G::Banco, G::TaxaBoleto, G::Documento, G::Matricula, G::Emissao, G::Vencimentos,
                    G::Desconto, G::Observacao, G::Origem},
                   false),
              liga({G::ObservacaoPagFor}, true));
    static const std::vector<RegraControle> adiantamento = liga({G::Origem, G::Fornecedor, G::Parcela}, false);
    static const std::vector<RegraControle> contrato = liga({G::Novo}, false);
    static const std::vector<RegraControle> notaEntrada = liga({G::Empresa, G::Fornecedor}, false);
    static const std::vector<RegraControle> tributacaoEntrada =
        junta(liga({G::Custos, G::Parcela}, false),
              liga({G::AlteraLinhas, G::Observacao, G::ObservacaoPagFor, G::Ocorrencias}, true));

    switch (Caso) {
    case CasoExibicao::Insercao: return insercao;
    case CasoExibicao::NaoAprovado: return naoAprovado;
    case CasoExibicao::AprovadoOuVisado: return aprovado;
    case CasoExibicao::PrevisaoAprovada: return previsaoAprovada;
    case CasoExibicao::Ativa: return ativa;
    case CasoExibicao::Consulta: return consulta;
    case CasoExibicao::ConsultaAlteravel: return consultaAlteravel;
    case CasoExibicao::ConsultaProtegida: return consultaProtegida;
    case CasoExibicao::FolhaPagamento: return folhaPagamento;
    case CasoExibicao::Adiantamento: return adiantamento;
    case CasoExibicao::Contrato: return contrato;
    case CasoExibicao::NotaEntrada: return notaEntrada;
    case CasoExibicao::TributacaoEntrada: return tributacaoEntrada;
    }
    // Reached only by a value outside the enumerators; it is static because a reference to it is
    // returned.
    static const std::vector<RegraControle> nenhuma;
    return nenhuma;
}

// The first test that holds decides, and at most one case comes back. A new title gets Insercao
// even with approval in force; an approved title ("A") of origin "P" gets PrevisaoAprovada.
std::vector<CasoExibicao> CasosPorSituacao(const SituacaoExibicao &S)
{
    if (S.Inserindo)
        return {CasoExibicao::Insercao};
    if (!S.AprovacaoPagamento)
        return {};
    // An empty situation also counts as not approved.
    if (S.Situacao != QLatin1String("A") && S.Situacao != QLatin1String("V"))
        return {CasoExibicao::NaoAprovado};
    if (S.Origem != QLatin1String("P"))
        return {CasoExibicao::AprovadoOuVisado};
    return {CasoExibicao::PrevisaoAprovada};
}

// Approval is tested before the editing flag. A consultation returns two cases, the common one
// first: with both flags false and AlteraTituloPagar 1 the result is Consulta, then
// ConsultaAlteravel.
std::vector<CasoExibicao> CasosPorAbertura(bool Aprovacao, bool AtivaOuDesativa, int AlteraTituloPagar)
{
    if (Aprovacao)
        return {};
    if (AtivaOuDesativa)
        return {CasoExibicao::Ativa};
    return {CasoExibicao::Consulta,
            AlteraTituloPagar != 0 ? CasoExibicao::ConsultaAlteravel : CasoExibicao::ConsultaProtegida};
}
