/*
 * Works out, bank by bank, the codes and amounts a boleto model needs from a title's data. The
 * functions are independent of each other and keep no state; only the one for the values writes to
 * the title, the others return their result. Most follow one pattern: special banks are handled
 * first and the title's own data is the fallback.
 */
#include "boleto/emissao/ModeloBoleto.h"

#include "platform/types/Format.h"

namespace {

// A stored code written with leading zeros; an empty code counts 0.
QString ComZeros(const QString &Codigo, int Digitos)
{
    // The width is a minimum: "123" with 9 digits gives "000000123", while a longer number is kept
    // whole.
    const QString texto = Codigo.trimmed();
    const std::int64_t numero = texto.isEmpty() ? 0 : StrToInt64(texto);
    return QStringLiteral("%1").arg(numero, Digitos, 10, QLatin1Char('0'));
}

} // namespace

QString ConvenioPeloNossoNumero(const QString &NossoNumero)
{
    return NossoNumero.left(NossoNumero.size() == 17 ? 7 : 6);
}

CodigosCedente CodigosCedentePorBanco(int Banco, const DadosCedenteConta &d)
{
    switch (Banco) {
    case 707:
        return {ComZeros(d.CodigoCedenteDaycoval, 9), d.DigitoCedenteDaycoval, d.OperacaoDaycoval};
    case 224:
        return {ComZeros(d.CodigoCedente, 9), d.DigitoCedente, d.OperacaoDaycoval};
    case 33:
        // The length is measured on the stored text, before trimming. "12345" becomes "0012345",
        // but the eight characters of "12345678" go on to the 9-digit rule and give "012345678".
        if (d.CodigoCedente.size() <= 7)
            return {ComZeros(d.CodigoCedente, 7), d.DigitoCedente, d.CodigoEmpresaBanco};
        break;
    default:
        break;
    }
    return {ComZeros(d.CodigoCedente, 9), d.DigitoCedente, d.CodigoEmpresaBanco};
}

QString CodigoBancoLayout(int Banco)
{
    return Banco == 107 || Banco == 741 ? QStringLiteral("237") : QString::number(Banco);
}

QString CarteiraBoleto(const DadosCarteira &d)
{
    // A printed code that is present but empty still counts as present, so the fallback below is
    // not reached.
    if (d.CarteiraImpressao) {
        if (d.Banco == 741)
            return QStringLiteral("19");
        // A CobrancaRegistrada other than 0 or 1 keeps the printed code here, while without a
        // printed code it gives "CNR".
        if (d.Banco == 399 && d.TipoCobrancaCarteira == 0) {
            if (d.CobrancaRegistrada == 1)
                return QStringLiteral("CSB");
            if (d.CobrancaRegistrada == 0)
                return QStringLiteral("CNR");
        }
        return *d.CarteiraImpressao;
    }
    switch (d.Banco) {
    case 453:
        return QStringLiteral("CS-46");
    case 422:
        if (d.MetodoFaturamento == u"METODO_H")
            return QStringLiteral("02");
        break;
    case 399:
        return d.CobrancaRegistrada == 1 ? QStringLiteral("CSB") : QStringLiteral("CNR");
    case 741:
        return QStringLiteral("19");
    default:
        break;
    }
    return d.Carteira;
}

QString LocalPagamentoBoleto(const std::optional<QString> &LocalPagamento, int Banco, const QString &CidadeSacado)
{
    if (LocalPagamento)
        return *LocalPagamento;
    return Banco == 341 ? QStringLiteral("APÓS O VENCIMENTO PAGUE SOMENTE NO ITAÚ") : CidadeSacado;
}

void AplicaValores(TbolTitulo &t, const ValoresTitulo &v)
{
    t.ValorDocumento = v.Valor;
    // The updated value stands alone, so discount, abatement and interest are not written.
    if (v.OpcaoValor == 2)
        return;
    const QString &m = v.MetodoFaturamento;
    // These methods grant the reduction as an abatement, and only METODO_E dates it. The interest
    // further down depends on CalculoMora instead: with "METODO_C" there, 0.20 on 1000.00 gives
    // 2.00 a day.
    if (m == u"METODO_C" || m == u"METODO_H" || m == u"METODO_E") {
        t.ValorAbatimento = v.ValorDesconto;
        if (m == u"METODO_E")
            t.DataAbatimento = v.DataDesconto;
    } else {
        t.DataDesconto = v.DataDesconto;
        t.ValorDesconto = v.ValorDesconto;
    }
    // The daily interest is an amount, or with "METODO_C" a percentage of the value.
    t.ValorMoraJuros = v.CalculoMora == u"METODO_C" ? v.Valor * v.MoraDiaria / 100 : v.MoraDiaria;
}

QString FormataDocumentoAvalista(const QString &Documento)
{
    QString digitos;
    for (QChar c : Documento)
        if (c >= u'0' && c <= u'9')
            digitos += c;
    if (digitos.isEmpty())
        return QStringLiteral("000000000000000");
    // Leading zeros go first, so a longer zero-padded document shrinks back to 14 digits; one
    // digit is always kept. "123.456.789-09" ends as "00012345678909".
    while (digitos.size() > 1 && digitos.startsWith(u'0'))
        digitos.remove(0, 1);
    return digitos.rightJustified(14, u'0');
}
