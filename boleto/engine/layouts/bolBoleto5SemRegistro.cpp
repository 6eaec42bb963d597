// HSBC unregistered collection (bank 399, CobrancaRegistrada 0): the older
// wording, the instalment box and the beneficiary's printed address lines.
#include "boleto/engine/layouts/bolBoleto5.h"

namespace
{

// Rows of R2 from the document row down move by this much for the two
// beneficiary address lines.
constexpr double DeslocamentoR2 = 30;

// Starts from the general layout's defaults and changes only what differs, so a field left out
// here, such as alturaR3 (339) or rotulosNomeBanco (true), keeps the general value.
TbolDesenhoBoleto DesenhoSemRegistro()
{
    TbolDesenhoBoleto d;
    // R2 grows by 21 units (367 to 388) although its rows move by 30: the cut line goes from 343
    // to 373, and the strip below it shrinks from 24 to 15.
    d.alturaR2 = 388;
    d.corteR2 = 343 + DeslocamentoR2;
    d.logosGerais = false;
    d.enderecoCedente = false;
    d.cip = false;
    d.linhaDigitavelR2 = false;
    d.deslocamentoR2 = DeslocamentoR2;
    d.codigoBarras = QRectF(0, 316, 389, 49);
    return d;
}

// Indexed by the value of TbolRegiao, so the order must stay that of the enum. The constructor
// creates the boxes under these names and PreencherCabecalho finds them by the same ones.
const char *const LogoR[4] = {"imgNomeBancoEntrega", "imgNomeBanco", "imgNomeBanco2", "imgNomeBanco03"};

} // namespace

TBoletoSemRegistro::TBoletoSemRegistro() : TBoleto(DesenhoSemRegistro())
{
    for (TbolRegiao r :
         {TbolRegiao::Entrega, TbolRegiao::Recibo, TbolRegiao::Registro, TbolRegiao::Compensacao})
        NovoLogo(r, QString::fromLatin1(LogoR[static_cast<int>(r)]));

    const QList<std::pair<const char *, const char *>> legendas = {
        {"lblNomeCedente", "Cedente"},
        {"lbl_txtAgenciaCodigoCedente", "Agência/Código Cedente"},
        {"lbl_txtSacadoNome", "Sacado"},
        {"lbl_txtSacadoCPFCGC", "CPF/CNPJ do Sacado"},
        {"lbl_txtDataDocumento", "Data de Emissão"},
        {"lblInstrucoes",
         "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do "
         "cedente.)"},
    };
    for (TbolRegiao r : {TbolRegiao::Recibo, TbolRegiao::Registro, TbolRegiao::Compensacao}) {
        const QString suf = Sufixo(r);
        for (const auto &[controle, texto] : legendas)
            DefinirTexto(QString::fromLatin1(controle) + suf, QString::fromUtf8(texto));
        // The instalment box comes before the due date, which moves right.
        ReportLabel *vencimento = Rotulo(QStringLiteral("lbl_txtDataVencimento") + suf);
        ReportLabel *data = Rotulo(QStringLiteral("txtDataVencimento") + suf);
        // Item positions are held in millimetres while NovoRotulo and NovaLinha take design units,
        // hence the conversions both ways. The row becomes: instalment from 516, divider at 606,
        // due date from 608 to 689.
        NovoRotulo(Banda(r), {}, QStringLiteral("Parcela"), 516, mmToPx(vencimento->top), 80, 6);
        NovoRotulo(Banda(r), QStringLiteral("txtParcela") + suf, {}, 519, mmToPx(data->top), 86, 9, true,
                   ReportAlignment::Center);
        NovaLinha(Banda(r), 606, mmToPx(vencimento->top) - 2, 606, mmToPx(vencimento->top) + 22);
        vencimento->left = pxToMm(608);
        data->left = pxToMm(608);
        data->width = pxToMm(81);
    }
    DefinirTexto(QStringLiteral("lblCheque3"), QStringLiteral("banco sacado."));
    NovoRotulo(QRSubDetail1, {}, QStringLiteral("CNR - COBRANÇA NÃO REGISTRADA"), 225, 14, 180, 11, true);
    NovoRotulo(QRSubDetail1, QStringLiteral("lblReciboSacado"), QStringLiteral("Recibo do Sacado"), 406, 14,
               300, 11, false, ReportAlignment::Right);
    NovoRotulo(QRSubDetail1, {}, QStringLiteral("Para Uso do Banco"), 516, 86, 190, 6);
    NovaLinha(QRSubDetail1, 510, 84, 718, 84);
    NovoRotulo(QRSubDetail1, QStringLiteral("txtCedenteRuaNumeroComplementoBairro"), {}, 8, 86, 495, 8);
    NovoRotulo(QRSubDetail1, QStringLiteral("txtCedenteCEPEstado"), {}, 8, 100, 495, 8);
}

void TBoletoSemRegistro::PreencherCabecalho(const TbolTitulo &t, TbolRegiao r)
{
    // The name label is kept, so MostrarLogo leaves the box without type when there is no picture
    // and the name is not printed twice.
    CabecalhoLogoUnico(t, r, QString::fromLatin1(LogoR[static_cast<int>(r)]), true,
                       QStringLiteral("Local de Pagamento (Pagar preferencialmente em agência do HSBC)"),
                       false);
}

QString TBoletoSemRegistro::TextoNossoNumero(TbolTitulo &t) const
{
    return t.NossoNumero;
}

QStringList TBoletoSemRegistro::LinhasCorrespondente320(const TbolTitulo &t) const
{
    const QStringList geral = TBoleto::LinhasCorrespondente320(t);
    // Drops the general layout's first line and keeps the rest in order: three lines become the
    // last two. An empty list stays empty.
    return geral.mid(1);
}

QString TBoletoSemRegistro::TituloRelatorio(const TbolTitulo &t) const
{
    return QStringLiteral("Cobrança - ") + t.NumeroDocumento + QStringLiteral(" - ") +
           t.Cedente.ContaBancaria.Banco.Nome() + QStringLiteral(" - Sacado: ") + t.Sacado.Nome;
}

QString TBoletoSemRegistro::NomeBeneficiario(const TbolTitulo &t, TbolRegiao r) const
{
    // Entrega is passed on whatever r is, so in these cases R2 to R4 print the name in the same
    // form as the delivery receipt.
    if (r == TbolRegiao::Entrega || t.Cedente.ContaBancaria.BancoCorrespondente == u"707" ||
        t.Cedente.NumeroCPFCGC.isEmpty())
        return TBoleto::NomeBeneficiario(t, TbolRegiao::Entrega);
    return t.Cedente.Nome.toUpper() + QStringLiteral("      CNPJ: ") + t.Cedente.NumeroCPFCGC;
}

void TBoletoSemRegistro::PreencherEnderecoCedente(const TbolTitulo &t, TbolRegiao r)
{
    if (r != TbolRegiao::Recibo)
        return;
    // The issuing window puts the two printable address lines in these fields.
    DefinirTexto(QStringLiteral("txtCedenteRuaNumeroComplementoBairro"), t.Cedente.Endereco.Rua);
    DefinirTexto(QStringLiteral("txtCedenteCEPEstado"), t.Cedente.Endereco.Complemento);
}

void TBoletoSemRegistro::PreencherExtras(TbolTitulo &t, TbolRegiao r)
{
    // The constructor makes txtParcela for R2 to R4 only; the delivery receipt has no such box.
    DefinirTexto(QStringLiteral("txtParcela") + Sufixo(r), t.Parcela);
}
