#pragma once

// The rules of a product item of a purchase invoice that need no window:
// the item's checks before it is stored (after its tax codes, which the
// tax-rules library checks), the answer to a changed invoice discount, the
// CFOP's scope against the invoice's states, the DIEF operation a CFOP gives,
// the purchase-quantity conversion, the batch checks and the split's close
// check. The windows read the facts, call these and apply the result.

#include <QDateTime>
#include <QString>

#include <optional>

namespace ItemEntradaRegras {

// --- Before an item is stored ------------------------------------------------------------

// The box a refusal puts the focus on.
enum class FocoItem {
    Nenhum,
    BaseIcmsSt,
    AliquotaIcmsSt,
    ValorIcmsSt,
    FormatoIcmsSt, // on the "ICMS ST" tab
    NotaRemessa,
    ReducaoIcms,
    AliquotaInterna,
};

struct RecusaItem {
    QString Mensagem; // an error box with one OK button
    FocoItem Foco = FocoItem::Nenhum;
};

// The ICMS ST fields of the item and the ST flag of its CST
// (kavro_fis.situacao_tributaria.substituicao_tributaria).
struct IcmsStItem {
    int SubstituicaoTributaria = 0; // 1 = credit taken on ST
    std::optional<double> Base, Aliquota, Valor;
    std::optional<int> Formato; // FORMATO_ICMS_ST_RETIDO: 1 or 2
    std::optional<double> BaseRetido, AliquotaRetido, ValorRetido;
};

struct ResultadoIcmsSt {
    // ST without credit: the ST base, rate and reduction rate are set to 0
    // (before the checks that follow).
    bool ZeraBaseAliquota = false;
    std::optional<RecusaItem> Recusa;
};

// ICMS ST by the CST's flag: with credit the base, rate and value are
// required in that order; without, a value needs the retention format, and
// the format its base, rate (format 2) and value.
ResultadoIcmsSt VerificaIcmsSt(const IcmsStItem &I);

// What the checks after the NCM read.
struct FatosItem {
    int RealizaApontamentoRemessa = 0; // the category takes a remittance note (1)
    std::optional<qint64> SequencialNotaSaida;
    QString Cst;                      // the item's CODIGO_SITUACAO_TRIBUTARIA
    bool CstCadastrado = false;       // its row exists
    int CodigoTipoReducao = 0;        // of that row
    std::optional<double> ReducaoIcms;
    QString FormaCalculoDifal;        // the header's ('D' double base)
    std::optional<double> DiferencialAliquota;
    std::optional<double> AliquotaIcmsInterno;
};

struct ResultadoItem {
    bool LimpaNotaRemessa = false; // a category without remittance notes keeps none
    std::optional<RecusaItem> Recusa;
};

// The remittance note, the reduction CST and the double DIFAL base, in order.
ResultadoItem VerificaRemessaReducaoDifal(const FatosItem &F);

// --- A changed invoice discount ----------------------------------------------------------

enum class AcaoDesconto {
    Nenhuma,  // nothing changed, no item: nothing happens
    Rateia,   // spread the header's values over the items
    Pergunta, // an item's taxes were changed by hand: ask first
};

// ItensComFlag counts the items whose TRIBUTACAO_ALTERADA_MANUAL is not
// null; MaiorFlag is the largest flag (null as 0).
AcaoDesconto DecideDesconto(double Novo, double Antigo, int ItensComFlag, int MaiorFlag);

extern const char *const PerguntaTributacaoManual;

// --- CFOP --------------------------------------------------------------------------------

// The CFOPs the look-up offers: every one for a freight invoice, else the
// scope of the invoice's states ('DE', 'EI' or 'FE').
enum class ListaCfop { Todas, DentroDoEstado, ExportacaoImportacao, ForaDoEstado };
ListaCfop EscopoDaPesquisaCfop(bool Frete, const QString &UfEmpresa, const QString &UfCliFor);

// The scope a list offers ("DE", "EI" or "FE"), nullptr for every CFOP.
const char *TipoNaturezaDaLista(ListaCfop Lista);

// The CFOP's scope (TIPO_NATUREZA) against the invoice's states: the
// refusal's message, none when it fits (a freight invoice takes any). The
// customer-return window says "este CFOP" where the others say "esta CFOP"
// (not in the export/import message).
enum class ArtigoCfop { Esta, Este };
std::optional<QString> RecusaEscopoCfop(bool Frete, const QString &UfEmpresa, const QString &UfCliFor,
                                        const QString &TipoNatureza, ArtigoCfop Artigo = ArtigoCfop::Esta);

// The DIEF operation of an item from its CFOP: the code without ST when the
// ST and retained ST values are both 0 or below, else the code with ST.
std::optional<int> OperacaoStDief(double ValorIcmsSt, double ValorIcmsStRetido, std::optional<int> ComSt,
                                  std::optional<int> SemSt);

// --- Quantities ----------------------------------------------------------------------------

// The stock quantity a purchase quantity converts to, only when that
// quantity is not 0 and, rounded to 4 places on the server's rule, differs
// from the one the window was shown with (QuantidadeNaAbertura, already
// rounded): none otherwise.
std::optional<double> ConverteQuantidade(double QuantidadeCompra, double QuantidadeNaAbertura, double Fator);

// A stock quantity of 0 or below is refused except for a service material ('S').
extern const char *const QuantidadeEstoqueZero;
bool QuantidadeEstoqueAceita(double QuantidadeUnd, const QString &TipoMaterial);

// --- Batches -------------------------------------------------------------------------------

// The batch tab and its checks apply to a product kept by batch ('S'), on an
// invoice that is no transfer and neither cancelled nor denied.
bool UsaLotes(const QString &UtilizaLoteValidade, double Transferencia, const QString &Situacao);

struct Lote {
    std::optional<double> Quantidade;
    std::optional<QDate> Validade;
    QString NumeroLoteFabrica; // empty: none
    std::optional<qint64> SequencialItemEntrada;
};
struct RecusaLote {
    QString Mensagem;
    int Coluna = -1; // the grid column to focus, -1 none
};
// The checks of a batch before it is stored, in order; Agora is the
// server's date and time (an expiry date of today is refused, the day
// having begun).
std::optional<RecusaLote> VerificaLote(const Lote &L, const QDateTime &Agora);

extern const char *const LoteDivergente;
extern const char *const LoteMaiorQueNota;

// --- The split over cost objects ---------------------------------------------------------

// The value the split must reach: the item's total (less its share of the
// invoice discount when the invoice has a discount and products or
// services), plus its freight and expenses.
double ValorEsperadoRateio(double ValorTotal, double DescontoNota, double DescontosDaNota, double ProdutosEServicos,
                           double ValorFrete, double DespesasAcessorias);

// The close check: both values as texts of two decimals; the expected text
// is empty when the item's total is 0. Their difference gives the message.
std::optional<QString> DivergenciaRateioItem(double Distribuido, double Esperado, double ValorTotal);

} // namespace ItemEntradaRegras
