// Banestes (bank 021): a logo in every head and the ASBACE key at the foot of
// the instruction area.
#include "boleto/engine/layouts/bolBoleto5.h"

namespace
{

TbolDesenhoBoleto Desenho021()
{
    TbolDesenhoBoleto d;
    d.rotulosNomeBanco = false;
    d.logosGerais = false;
    return d;
}

const char *const LogoR[4] = {"imgNomeBancoEntregaBanestes", "imgNomeBancoBanestes1", "imgNomeBancoBanestes2",
                              "imgNomeBancoBanestes3"};

} // namespace

TBoleto021::TBoleto021() : TBoleto(Desenho021())
{
    for (TbolRegiao r :
         {TbolRegiao::Entrega, TbolRegiao::Recibo, TbolRegiao::Registro, TbolRegiao::Compensacao})
        NovoLogo(r, QString::fromLatin1(LogoR[static_cast<int>(r)]));
    NovoRotulo(QRSubDetail1, QStringLiteral("txtChaveASBACE1"), {}, 5, 240, 504, 6, true);
    NovoRotulo(QRFichaRegistro, QStringLiteral("txtChaveASBACE2"), {}, 5, 236, 504, 6, true);
    NovoRotulo(bandDetalhe, QStringLiteral("txtChaveASBACE3"), {}, 5, 239, 504, 6, true);
}

void TBoleto021::PreencherCabecalho(const TbolTitulo &t, TbolRegiao r)
{
    CabecalhoLogoUnico(t, r, QString::fromLatin1(LogoR[static_cast<int>(r)]), false, {}, true);
}

QStringList TBoleto021::LinhasCorrespondente320(const TbolTitulo &) const
{
    return {};
}

QString TBoleto021::NomeBeneficiario(const TbolTitulo &t, TbolRegiao r) const
{
    return r == TbolRegiao::Registro ? TBoleto::NomeBeneficiario(t, r) : t.Cedente.Nome.toUpper();
}

void TBoleto021::PreencherEnderecoCedente(const TbolTitulo &t, TbolRegiao r)
{
    if (r != TbolRegiao::Compensacao) {
        TBoleto::PreencherEnderecoCedente(t, r);
        return;
    }
    // The compensation part always takes the placement without the address.
    ReportLabel *endereco = Rotulo(QStringLiteral("txtEnderecoCedente3"));
    endereco->caption.clear();
    endereco->enabled = false;
    ReportLabel *nome = Rotulo(QStringLiteral("txtNomeCedente3"));
    nome->left = pxToMm(8);
    nome->top = pxToMm(72);
    Rotulo(QStringLiteral("lblNomeCedente3"))->top = pxToMm(61);
}

void TBoleto021::PreencherExtras(TbolTitulo &t, TbolRegiao r)
{
    // The key is this title's own: the bar code is computed here so that a
    // key left on a reused title by an earlier one is never printed.
    t.CodigoBarra();
    const char *nome = r == TbolRegiao::Recibo     ? "txtChaveASBACE1"
                       : r == TbolRegiao::Registro ? "txtChaveASBACE2"
                                                   : "txtChaveASBACE3";
    DefinirTexto(QString::fromLatin1(nome), QStringLiteral("CHAVE ASBACE: ") + t.ChaveASBACE);
}
