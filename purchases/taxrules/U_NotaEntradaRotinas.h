#pragma once

// The tax-code rules that every item of an entry invoice obeys: the checks of
// the item's CST of ICMS, IPI and PIS/COFINS, of its CFOP and of its PIS/COFINS
// credit base and type, the natural-person rule, the release logic of the tax
// boxes, the ICMS relief split and the choice of the DIFAL method.
//
// Each routine is split the same way: the caller reads the facts (the fiscal
// table rows, the fields behind the boxes) into the structs below, the routine
// computes, and the result says what to apply: accepted or not, the message to
// show, and the state each box takes. No window and no database here; the item
// windows read the rows and apply the states.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace taxrules {

// --- Messages and box states -------------------------------------------------------

enum class TipoMensagem { Erro, Aviso };

// A message the routine reports: an error box with one OK button, or a warning
// box with its caption.
struct MensagemFiscal {
    QString Texto;
    TipoMensagem Tipo = TipoMensagem::Erro;
    QString Titulo;
    friend bool operator==(const MensagemFiscal &, const MensagemFiscal &) = default;
};

// A tax rate (or value) box that the tax situation opens or closes. Closed: the
// box is disabled and painted clMenu, and the fields the routine names are set
// to 0. Open: enabled with clWindow. Inalterada: the routine leaves it as it is.
enum class EstadoCaixa { Inalterada, Aberta, Fechada };

// A value box behind a release check box. Released: writable, light yellow
// (red 255, green 255, blue 174) with black text. Locked: read-only, clBtnFace
// with grey text ($808080).
struct EstadoLiberacao {
    bool MarcadorHabilitado = true; // the release check box can be ticked
    bool Marcado = false;           // the check box's state after the rule (an unticked box stays unticked)
    bool Liberada = false;          // writable and released, else read-only and locked
    friend bool operator==(const EstadoLiberacao &, const EstadoLiberacao &) = default;
};

// The release check box given to a routine: absent (std::nullopt) or its ticked state.
using MarcadorLiberacao = std::optional<bool>;

// A value box whose release is allowed (or not) by the rule: the check box is
// enabled only when allowed, and unticked when not; the box is released when the
// check box is ticked and release is allowed.
EstadoLiberacao ArranjaLiberacao(bool Permitida, bool Marcado);

// AtualizaLiberacaoCampo: the value box follows its check box alone. Without a
// check box nothing changes (std::nullopt).
std::optional<EstadoLiberacao> AtualizaLiberacaoCampo(MarcadorLiberacao Marcador);

// LiberaValorISS: release allowed when the ISS base and rate are both above 0 (an
// empty field never counts as above 0). Without a check box nothing changes.
std::optional<EstadoLiberacao> LiberaValorISS(std::optional<double> Base, std::optional<double> Aliquota,
                                              MarcadorLiberacao Marcador);

// --- Tax situation checks -----------------------------------------------------------

// A row of KAVRO_FIS.SITUACAO_TRIBUTARIA (ICMS).
struct SituacaoICMS {
    int CodigoTipoTributacao = 0; // 1 = taxed
    int Diferimento = 0;          // 1 = the CST allows deferral
};

// A row of SITUACAO_TRIBUTARIA_IPI or SITUACAO_TRIBUTARIA_PIS_COFINS.
struct SituacaoIPIouPisCofins {
    QString Operacao;                  // 'E' = entry
    int CodigoTipoTributacao = 0;      // an empty type reads as 0
    int TributadoAliquotaZero = 0;
};

// The result of a CST check: accepted, the message shown on a refusal, the
// rate boxes and the release of the value boxes.
struct ResultadoSituacao {
    bool Aceita = false;
    std::optional<MensagemFiscal> Mensagem;
    // ICMS and IPI: the rate box (closed also zeroes the rate and the value field).
    // PIS/COFINS: the four boxes, PIS and COFINS rates and values (closed zeroes all four).
    EstadoCaixa Caixas = EstadoCaixa::Inalterada;
    std::optional<EstadoLiberacao> Liberacao;       // ICMS, IPI, and PIS for PIS/COFINS
    std::optional<EstadoLiberacao> LiberacaoCofins; // PIS/COFINS only
};

// The fields behind the boxes a check reads; an empty field is std::nullopt.
struct CaixasValor {
    std::optional<double> Aliquota;
    std::optional<double> Valor;
};

// ValidaSituacaoTributariaICMS. Linha is the CST's row (std::nullopt: none).
// Transferencia and RegimeEspecial are the invoice category's flags (1 = yes).
ResultadoSituacao ValidaSituacaoTributariaICMS(const std::optional<SituacaoICMS> &Linha, const QString &Cst,
                                               bool AoGravar, const CaixasValor &Caixas,
                                               MarcadorLiberacao Marcador, int Transferencia,
                                               int RegimeEspecial);

ResultadoSituacao ValidaSituacaoTributariaIPI(const std::optional<SituacaoIPIouPisCofins> &Linha, bool AoGravar,
                                              const CaixasValor &Caixas, MarcadorLiberacao Marcador);

ResultadoSituacao ValidaSituacaoTributariaPisCofins(const std::optional<SituacaoIPIouPisCofins> &Linha,
                                                    bool AoGravar, const CaixasValor &Pis,
                                                    const CaixasValor &Cofins, MarcadorLiberacao MarcadorPis,
                                                    MarcadorLiberacao MarcadorCofins);

// A check that only accepts or refuses.
struct ResultadoValidacao {
    bool Aceita = true;
    std::optional<MensagemFiscal> Mensagem;
};

// ValidaCFOPEntrada: Operacao is `operacao` of the CFOP's row (std::nullopt: none).
ResultadoValidacao ValidaCFOPEntrada(const std::optional<QString> &Operacao);

// The deferred-ICMS percentage lies in 0..100 (none: accepted).
ResultadoValidacao ValidaIcmsDiferido(const std::optional<double> &Percentual);

// ValidaTipoCreditoCFOP / ValidaBaseCreditoCFOP: Descricao is the description of
// the allowed credit's row for the CFOP (std::nullopt: none). The label's field
// gets DescricaoRotulo: the description, or empty on a refusal.
enum class TipoCredito { Tipo, Base };
struct ResultadoCredito {
    bool Permitido = false;
    QString DescricaoRotulo;
    std::optional<MensagemFiscal> Mensagem;
};
ResultadoCredito ValidaCreditoCFOP(TipoCredito Tipo, const std::optional<QString> &Descricao, qint64 Cfop);

// ValidaPisCofinsPessoaFisica: the supplier's entity type and the CST's
// permite_pessoa_fisica, when the joined row exists.
struct PessoaFisicaPisCofins {
    QString TipoEntidade;        // 'F' = natural person
    int PermitePessoaFisica = 0;
};
ResultadoValidacao ValidaPisCofinsPessoaFisica(const std::optional<PessoaFisicaPisCofins> &Linha, const QString &Cst);

// --- The item's tax codes before it is stored ---------------------------------------

// What the before-post check of a product item reads for its tax codes.
struct FatosCodigosItem {
    std::optional<QString> OperacaoCfop; qint64 Cfop = 0;
    std::optional<double> IcmsDiferido;
    std::optional<QString> DescricaoBaseCredito;
    std::optional<QString> DescricaoTipoCredito;
    QString CstIcms; std::optional<SituacaoICMS> LinhaIcms; CaixasValor Icms;
    std::optional<SituacaoIPIouPisCofins> LinhaIpi; CaixasValor Ipi;
    std::optional<SituacaoIPIouPisCofins> LinhaPisCofins; CaixasValor Pis; CaixasValor Cofins;
    QString CstPisCofins; std::optional<PessoaFisicaPisCofins> PessoaFisica;
    int Transferencia = 0;
    int RegimeEspecial = 0;
    bool RegraPessoaFisica = true; // the customer-return grid runs the sequence without it
};

// The tax-code part of the before-post check, in the item's order: CFOP, the
// deferred-ICMS range, credit base, credit type, ICMS, IPI, PIS/COFINS, the
// natural-person rule. The first refusal ends it; its message is the one shown.
ResultadoValidacao ValidaCodigosTributariosItem(const FatosCodigosItem &F);

// --- ICMS relief split and DIFAL ---------------------------------------------------

struct ValoresDesoneracao {
    double ValorIcms = 0;
    double ValorDesonerado = 0;
};

// CalculaDesoneracaoICMS: the ICMS due on the base reduced by the relief, and
// the relieved part of the full ICMS, both rounded to cents halves to even.
ValoresDesoneracao CalculaDesoneracaoICMS(double Base, double Aliquota, double PercentualDesoneracao);

// CalculaDiferencialAliquota: |internal rate - origin rate|, an empty rate as 0.
double CalculaDiferencialAliquota(std::optional<double> AliquotaInterna, std::optional<double> AliquotaOrigem);

// A row of kavro_fis.parametro_imp_ent_icms (the DIFAL rules).
struct RegraDifal {
    QString UfOrigem;
    QString UfDestino;
    qint64 SequencialCategoriaEntrada = 0;
    std::optional<QDate> DataInicial;
    std::optional<QDate> DataFinal;
    std::optional<qint64> NaturezaEstabelecimento;
    std::optional<qint64> EnquadramentoEstabelecimento;
    std::optional<qint64> IdClassificacaoFiscal;
    std::optional<qint64> CodigoNaturezaOperacao;
    std::optional<QString> CodigoSituacaoTributaria;
    std::optional<QString> DifalFormaCalculo;
};

// What RetornaFormaCalculoDifal reads besides the rules.
struct FatosFormaDifal {
    // kavro.config_kavro: the automatic entry taxes are on.
    std::optional<double> AtivaNotaEntradaUnificada;
    QString InicioImpostoEntradaAuto;
    std::vector<RegraDifal> Regras; // in the order the database returns them
    // The product's fiscal classification has an exception (possui_excecao_regra_difal = 1):
    // its forma_calculo_difal.
    std::optional<std::optional<QString>> ExcecaoProduto;
    // The supplier exists: its forma_calculo_difal (may be empty).
    std::optional<std::optional<QString>> Fornecedor;
};

// The inputs of the look-up.
struct ChaveFormaDifal {
    QString Cst;
    QString UfOrigem;
    QString UfDestino;
    QDate DataEntrada;
    std::optional<qint64> Cfop;
    std::optional<qint64> IdClassificacaoFiscal;
    std::optional<qint64> Enquadramento;
    std::optional<qint64> Natureza;
    qint64 SequencialCategoriaEntrada = 0;
};

// RetornaFormaCalculoDifal: the rules (orders 0 to 7 by which of nature,
// framing and classification they set) only while the automatic entry taxes
// are on, then the product exception (order 9), then the supplier (order 10);
// the first row in that order gives the method; none gives "U".
QString RetornaFormaCalculoDifal(const ChaveFormaDifal &Chave, const FatosFormaDifal &F);

// The database's DIFAL base and value functions (kavro_mat.pkg_item_entrada);
// the window gives one that runs them on the server.
class FuncoesDifal
{
public:
    virtual ~FuncoesDifal() = default;
    virtual double CalculaBaseDifal(const QString &Forma, double ValorMercadoria, double Diferencial,
                                    double AliquotaOrigem, double AliquotaInterna, int LiberaBase,
                                    double BaseAtual) = 0;
    virtual double CalculaValorDifal(const QString &Forma, double ValorMercadoria, double Base,
                                     double Diferencial, double AliquotaInterna, double AliquotaOrigem) = 0;
};

struct BaseValorDifal {
    double Base = 0;
    double Valor = 0;
};

// CalculaBaseValorDifal: the base from every input, then the value from the
// base just computed (not the current base passed in).
BaseValorDifal CalculaBaseValorDifal(FuncoesDifal &Funcoes, const QString &Forma, double ValorMercadoria,
                                     double Diferencial, double AliquotaOrigem, double AliquotaInterna,
                                     int LiberaBase, double BaseAtual);

} // namespace taxrules
