/*
 * Describes, per bank, the controls of the bank slip pages and of the pages for bills and taxes
 * with a bar code, and decides which edit receives the bar code reader's input. EditorDoLeitor
 * ties the two tables together: it tries the bills table for form "11" and otherwise, or when that
 * finds nothing, uses the slip table. FormaValidada works on a slip row found beforehand and tests
 * a form code against that row's list. The tables are constant and built on first use, so no call
 * has to come before another.
 */
#include "payables/PaginasCodigoBarras.h"

#include <algorithm>

namespace {

constexpr const char *LeitorCodBar = "Leitor CodBar";

} // namespace

// Pointers to these rows remain usable after the look-up returns, since the static vector is not
// changed once built.
const std::vector<PaginaBoleto> &PaginasBoleto()
{
    // The braced list in each row is Validadas, the codes FormaValidada accepts. It follows the
    // bank's own coding, so bank 745 has "081" and bank 422 has "CAB" and "COB" where others use
    // "30" and "31". Bank 237 has two rows, and they differ in content too: the CNAB 240 one also
    // accepts "19" and "30". Values are matched to members by position, so a new row must keep the
    // order exactly.
    static const std::vector<PaginaBoleto> p{
        {1, false, "TabDupBancariaBB", "edtCodBarBB", "rgTipoLayoutBB", "lblCodBarBB", "psqTipoCodBarBB", "lblTipoCodBarBB",
         "btnLimpaCodBarBB", "grdCampoBoletoBB", {"30", "31"}, false, "ComLed3", "lblCodBarBrasil", LeitorCodBar},
        {33, false, "TabDupBancariaSantander", "edtCodBarSantander", "rgTipoLayoutSantander", "lblCodBarSantander",
         "psqTipoCodBarSantander", "lblTipoCodBarSantander", "SpeedButton23", "grdCampoBoletoSantander", {"11", "30", "31"},
         false, "ComLed8", "lblCodBarraSantander", LeitorCodBar},
        {41, false, "tabBanrisulTT", "edtBanrisulCodBarraTT", "rgpBanrisulTipoLayout", "lblBanrisulCodBarras",
         "btnBanrisulTipoCodigoBarra", "LblTipoCodigoBarraBanrisul", "btnBanrisulLimpaCodBarraTT", "grdCampoBoletoBanrisul",
         {"30", "31"}, true, "ComLed13", "lblBanrisulLeitorCodBarraDesativado", LeitorCodBar},
        {237, false, "TabSheet_terceiro", "ed_Codigo_Barra", "rg_Linha_Barra", "lb_Linha_Barra", "psqTipoCodBar",
         "lblTipoCodBar", "SpeedButton1", "grdCampoBoletoBradescoArquivo", {"31"}, false, "ComLed1", "lblCodBarBrd",
         "Leitor CodBar desativado"},
        {237, true, "TabDupBancariaBradesco", "edtCodBarBradesco", "rgTipoLayoutBradesco", "Label230", "psqTipoCodBarbradesco",
         "lblTipoCodBarBradesco", "SpeedButton26", "grdCampoBoletoBradesco", {"19", "30", "31"}, false, "ComLed9", "Label235",
         LeitorCodBar},
        {341, false, "TabDupBancariaItau", "edtCodBarItau", "rgTipoLayoutItau", "lblCodBarItau", "psqTipoCodBarItau",
         "lblTipoCodBarItau", "SpeedButton22", "grdCampoBoletoItau", {"13", "19", "28", "30", "31"}, false, "ComLed7",
         "lblCodBarraItau", LeitorCodBar},
        {356, false, "TabDupBancariaReal", "edtCodBarReal", "rgTipoLayoutReal", "lblCodBarReal", "psqTipoCodBarReal",
         "lblTipoCodBarReal", "SpeedButton16", "grdCampoBoletoReal", {"30", "31"}, false, "ComLed4", "lblCodBarraReal",
         LeitorCodBar},
        {399, false, "TabSheet2", "edtCodBarHSBC", "rgTipoLayoutHSBC", "Label20", "psqTipoCodBarHSBC", "lblTipoCodBarHSBC",
         "SpeedButton12", "grdCampoBoletoHSBC", {"31"}, false, "ComLed2", "lblCodBarHSBC", LeitorCodBar},
        {409, false, "TabDupBancariaUnb", "edtCodBarUnb", "rgTipoLayoutUnb", "lblCodBarUnb", "psqTipoCodBarUnb",
         "lblTipoCodBarUnb", "SpeedButton18", "grdCampoBoletoUnb", {"30", "31"}, false, "ComLed5", "lblCodBarraUnb",
         LeitorCodBar},
        {422, false, "tabSafraTitulo", "edtSafraCodBarraTT", "rgpSafraTipoLayout", "lblSafraCodBarras",
         "btnSafraTipoCodigoBarra", "LblTipoCodigoBarraSafra", "btnSafraLimpaCodBarraTT", "grdCampoBoletoSafra",
         {"CAB", "COB"}, true, "ComLed14", "lblSafraLeitorCodBarraDesativado", LeitorCodBar},
        {637, false, "tabSofisaTT", "edtSofisaCodBarraTT", "rgpSofisaTipoLayout", "lblSofisaCodBarras",
         "btnSofisaTipoCodigoBarra", "LblTipoCodigoBarraSofisa", "btnSofisaLimpaCodBarraTT", "grdCampoBoletoSofisa",
         {"30", "31"}, true, "ComLed12", "lblSofisaLeitorCodBarraDesativado", LeitorCodBar},
        {745, false, "TabDupBancariaCtb", "edtCodBarCtb", "rgTipoLayoutCtb", "lblCodBarCtb", "psqTipoCodBarCtb",
         "lblTipoCodBarCtb", "SpeedButton20", "grdCampoBoletoCtb", {"081"}, false, "ComLed6", "lblCodBarraCtb", LeitorCodBar},
        {756, false, "TbSDupBancariaSicoob", "EdtCodBarraSicoob", "RdGTipoLayoutSicoob", "Label296",
         "SpBTipoCodigoBarraSicoob", "LblTipoCodigoBarraSicoob", "SpBLimpaCodBarraSicoob", "grdCampoBoletoSicoob",
         {"30", "31"}, true, "ComLedSicoob", "LblCodBarSicoob", LeitorCodBar},
    };
    return p;
}

// The pointer refers to the static table and is null for a bank without a slip page.
const PaginaBoleto *PaginaBoletoDoBanco(int Banco, bool Cnab240)
{
    // The layout flag counts only for 237, the bank with two rows. Elsewhere it is ignored: bank
    // 341 with Cnab240 true still gets its single row, although that row is marked false.
    // Comparing the flag for every bank would leave such calls without a page. A second row for
    // another bank would need the same exception, or the first would always win.
    for (const PaginaBoleto &p : PaginasBoleto())
        if (p.Banco == Banco && (Banco != 237 || p.Cnab240 == Cnab240))
            return &p;
    return nullptr;
}

// Tells whether a form code is in the slip page's list. The text must be equal, not just the
// number: for bank 745 "081" is accepted and "81" is not. An empty code gives false, as no row
// lists one.
bool FormaValidada(const PaginaBoleto &P, const QString &Modalidade)
{
    return std::any_of(P.Validadas.begin(), P.Validadas.end(), [&](const char *c) { return Modalidade == QLatin1String(c); });
}

// Only banks 33, 41, 237, 637 and 756 have such a page.
const std::vector<PaginaContasTributos> &PaginasContasTributos()
{
    // The rows of banks 41 and 637 hold a null pointer in the next to last place, so code reading
    // that member has to allow for null. The row of 237 carries no layout mark, unlike the slip
    // table.
    static const std::vector<PaginaContasTributos> p{
        {33, "TabContasTributosComCodigoBarrasSantander", "rgTipoLayoutSantanderCtaTriComCodigoBarra",
         "edtCodBarraSantanderCtaTriComCodigoBarra",
         {"edtLinDig1SantanderCtaTriComCodigoBarra", "edtLinDig2SantanderCtaTriComCodigoBarra",
          "edtLinDig3SantanderCtaTriComCodigoBarra", "edtLinDig4SantanderCtaTriComCodigoBarra"},
         "edtDataVencimentoSantanderCtaTriComCodigoBarra", "edtDataPagamentoSantanderCtaTriComCodigoBarra",
         "edtValorSantanderCtaTriComCodigoBarra", "SpeedButton24", "SpeedButton28", false, true, "ComLed11", "Label269"},
        {41, "tabBanrisulContasTributosComCodigoBarras", "RdGTipoLayoutTributosBanrisul",
         "EdtCodBarraBanrisulCtaTriComCodigoBarra",
         {"EdtLinDig1BanrisulCtaTriComCodigoBarra", "edtLinDig2BanrisulCtaTriComCodigoBarra",
          "edtLinDig3BanrisulCtaTriComCodigoBarra", "edtLinDig4BanrisulCtaTriComCodigoBarra"},
         "edtDataVencimentoBanrisulCtaTriComCodigoBarra", "edtDataPagamentoBanrisulCtaTriComCodigoBarra",
         "edtValorBanrisulCtaTriComCodigoBarra", "SpeedButton39", "btnBanrisulCodBrrasLimpaLinhaDigitavel", true, false,
         nullptr, "lblBanrisulLeitorCodBarraCtaTri"},
        {237, "TabContasTributosComCodigoBarras", "rgTipoLayoutBradescoCtaTriComCodigoBarra",
         "edtCodBarraBradescoCtaTriComCodigoBarra",
         {"edtLinDig1BradescoCtaTriComCodigoBarra", "edtLinDig2BradescoCtaTriComCodigoBarra",
          "edtLinDig3BradescoCtaTriComCodigoBarra", "edtLinDig4BradescoCtaTriComCodigoBarra"},
         "edtDataVencimentoCtaTriComCodigoBarra", "edtDataPagamentoCtaTriComCodigoBarra", "edtValorCtaTriComCodigoBarra",
         "SpeedButton27", "SpeedButton13", false, false, "ComLed10", "Label263"},
        {637, "tabSofisaContasTributosComCodigoBarras", "RdGTipoLayoutTributosSofisa", "EdtCodBarraSofisaCtaTriComCodigoBarra",
         {"EdtLinDig1SofisaCtaTriComCodigoBarra", "EdtLinDig2SofisaCtaTriComCodigoBarra",
          "EdtLinDig3SofisaCtaTriComCodigoBarra", "EdtLinDig4SofisaCtaTriComCodigoBarra"},
         "EdtDataVencimentoSofisaCtaTriComCodigoBarra", "EdtDataPagamentoSofisaCtaTriComCodigoBarra",
         "edtValorSofisaCtaTriComCodigoBarra", "btnCodBarraSofisaCtaTriComCodigoBarra",
         "btnSofisaCodBrrasLimpaLinhaDigitavel", true, false, nullptr, "lblSofisaLeitorCodBarraCtaTri"},
        {756, "TbSContasTributosComCodigoBarrasSicoob", "RdGTipoLayoutTributosSicoob", "EdtCodBarraSicoobCtaTriComCodigoBarra",
         {"EdtLinDig1SicoobCtaTriComCodigoBarra", "EdtLinDig2SicoobCtaTriComCodigoBarra",
          "EdtLinDig3SicoobCtaTriComCodigoBarra", "EdtLinDig4SicoobCtaTriComCodigoBarra"},
         "EdtDataVencimentoSicoobCtaTriComCodigoBarra", "EdtDataPagamentoSicoobCtaTriComCodigoBarra",
         "edtValorSicoobCtaTriComCodigoBarra", "SpeedButton30", "SpeedButton32", false, false, "ComLedCtoSicoob",
         "LblCodBarCtoSicoob"},
    };
    return p;
}

// Looks at the bank number alone, so 237 gets its row whatever the layout. A caller for whom the
// layout matters must check it first, as EditorDoLeitor does.
const PaginaContasTributos *PaginaContasTributosDoBanco(int Banco)
{
    for (const PaginaContasTributos &p : PaginasContasTributos())
        if (p.Banco == Banco)
            return &p;
    return nullptr;
}

// Returns the name of the edit, not the control itself, and an empty string when the bank is in
// neither table. Validadas is not consulted: bank 1 with form "01" still gets the edit of its slip
// page, so whether the form is accepted is a separate question for FormaValidada.
QString EditorDoLeitor(int Banco, const QString &Modalidade, bool Cnab240)
{
    // Form "11" goes to the bills page where the bank's layout has one (for
    // 237 only the CNAB 240 layout); the Banrisul, Sofisa and Sicoob slip
    // pages keep their code edits for every other form.
    const bool contas = Modalidade == QLatin1String("11") && (Banco != 237 || Cnab240);
    // A bank without a bills page falls through to the slip page instead of ending with no edit.
    // With form "11", bank 33 stops here with its bills page, while bank 341 finds no row and goes
    // on to TabDupBancariaItau.
    if (contas)
        if (const PaginaContasTributos *c = PaginaContasTributosDoBanco(Banco))
            return QString::fromLatin1(c->CodigoBarra);
    // Form "11" of bank 237 in the other layout also arrives here, and the flag then picks
    // TabSheet_terceiro rather than TabDupBancariaBradesco.
    const PaginaBoleto *b = PaginaBoletoDoBanco(Banco, Cnab240);
    return b ? QString::fromLatin1(b->CodigoBarra) : QString();
}
