// Caixa Econômica Federal (bank 104): its own captions, the digitable line on
// the payer's receipt and the bank's service numbers.
#include "boleto/engine/layouts/bolBoleto5.h"

namespace
{

// A free function, because the TBoleto constructor needs the finished description before the body
// of TBoleto104 runs.
TbolDesenhoBoleto Desenho104()
{
    TbolDesenhoBoleto d;
    d.alturaR2 = 390;
    d.alturaR4 = 380;
    d.corteR2 = 384;
    d.logosGerais = false;
    d.cip = false;
    d.linhaDigitavelR2 = false;
    d.codigoBarras = QRectF(21, 316, 413, 50);
    // The constructor gives the same 113, 114 and 172 to the captions lbl_txtNumeroDocumento,
    // lbl_txtCarteira and lbl_txtEspecieMoeda, so a column is moved in both places.
    d.colunaNumero = 113;
    d.colunaCarteira = 114;
    d.colunaEspecie = 172;
    return d;
}

// Indexed by the numeric value of TbolRegiao, so the order must follow that enumeration. The
// constructor creates the logos under these names and PreencherCabecalho passes the same ones on.
const char *const LogoR[4] = {"imgNomeBancoEntrega", "imgNomeBanco", "imgNomeBanco2", "imgNomeBanco3"};

} // namespace

TBoleto104::TBoleto104() : TBoleto(Desenho104())
{
    for (TbolRegiao r :
         {TbolRegiao::Entrega, TbolRegiao::Recibo, TbolRegiao::Registro, TbolRegiao::Compensacao})
        NovoLogo(r, QString::fromLatin1(LogoR[static_cast<int>(r)]));

    struct Legenda {
        const char *controle;
        const char *texto; // nullptr: unchanged
        double left;       // 0: unchanged
    };
    static constexpr Legenda Legendas[] = {
        {"lbl_txtValorDescontoAbatimento", "(-) Desconto", 0},
        {"lblOutrasDeducoes", "(-) Outras Deduções/Abatimentos", 0},
        {"lbl_txtValorMoraMulta", "(+) Mora/Multa/Juros", 0},
        {"lbl_txtEspecieMoeda", "Espécie Moeda", 172},
        {"lbl_txtQuantidadeMoeda", "Quantidade Moeda ", 0},
        {"lbl_txtValorMoeda", "xValor", 0},
        {"lbl_txtNumeroDocumento", nullptr, 113},
        {"lbl_txtCarteira", nullptr, 114},
    };
    for (TbolRegiao r : {TbolRegiao::Recibo, TbolRegiao::Registro, TbolRegiao::Compensacao})
        for (const Legenda &l : Legendas) {
            // The label is used at once, so each name in the table must already exist with the
            // suffix of all three regions.
            ReportLabel *legenda = Rotulo(QString::fromLatin1(l.controle) + Sufixo(r));
            if (l.texto)
                legenda->caption = QString::fromUtf8(l.texto);
            // The carteira caption goes to 116 instead of 114 on the compensation part. It is
            // recognised by its value, so changing 114 in the table means changing it here too.
            if (l.left > 0)
                legenda->left = pxToMm(r == TbolRegiao::Compensacao && l.left == 114 ? 116 : l.left);
        }

    NovoRotulo(QRSubDetail1, QStringLiteral("txtLinhaDigitavel4"), {}, 224, 16, 482, 12, true,
               ReportAlignment::Center);
    NovoRotulo(QRSubDetail1, QStringLiteral("lblReciboPagador4"), QStringLiteral("Recibo do Pagador"), 581, 1,
               135, 6, false, ReportAlignment::Right);
    auto *sac = QRSubDetail1->add<ReportMemo>();
    sac->name = QStringLiteral("QRMemo1");
    sac->font = reportFont(QStringLiteral("Arial"), 7);
    sac->alignment = ReportAlignment::Center;
    // The box ends at 343 + 36 = 379, short of the 384 and 390 set as corteR2 and alturaR2 in
    // Desenho104.
    sac->setGeometry(pxToMm(43), pxToMm(343), pxToMm(633), pxToMm(36));
    sac->lines = {QStringLiteral("SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios)"),
                  QStringLiteral("Para pessoas com deficiência auditiva ou de fala: 0800 726 2492"),
                  QStringLiteral("Ouvidoria: 0800 725 7474    caixa.gov.br")};
}

void TBoleto104::PreencherCabecalho(const TbolTitulo &t, TbolRegiao r)
{
    CabecalhoLogoUnico(t, r, QString::fromLatin1(LogoR[static_cast<int>(r)]), false,
                       QStringLiteral("Local de Pagamento"), false);
}

// Fills the label created in the constructor with the 54 characters of the line, computed afresh
// from the title passed in.
void TBoleto104::PreencherLinhaDigitavelRecibo(TbolTitulo &t)
{
    DefinirTexto(QStringLiteral("txtLinhaDigitavel4"), t.CodigoBarra().LinhaDigitavel());
}

void TBoleto104::PreencherLegendaInstrucoes(const TbolTitulo &t, TbolRegiao r)
{
    QString texto = QStringLiteral("Instruções (Texto de Responsabilidade do Beneficiário)");
    // Only a capital "S" selects the other wording; an empty or different value keeps the
    // beneficiary's.
    if (t.Cedente.ContaBancaria.BoletoResponsabilidade == u"S")
        texto = r == TbolRegiao::Registro
                    ? QStringLiteral("Instruções (Texto de Responsabilidade do Sacador/Avalista.)")
                    : QStringLiteral("Instruções (Texto de Responsabilidade do Sacador/Avalista)");
    // Set in either case, so a caption left by an earlier title is replaced.
    DefinirTexto(QStringLiteral("lblInstrucoes") + Sufixo(r), texto);
}
