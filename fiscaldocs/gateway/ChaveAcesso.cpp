/*
 * Composes the access key from its parts and checks a finished one. The parts are tested against
 * their ranges before any text is built, because the fixed positions of the key depend on them;
 * the check digit is then computed over the joined text.
 */
#include "fiscaldocs/gateway/ChaveAcesso.h"

#include "foundation/U_KAVRO.h"
#include "platform/types/CheckDigit.h"
#include "platform/types/Exception.h"

namespace {

// Pads with zeros but does not cut, so a value wider than its field would shift the rest of the
// key.
QString Digitos(qint64 valor, int tamanho)
{
    return QString::number(valor).rightJustified(tamanho, u'0');
}

void Confere(bool dentro, const char *parte, qint64 valor)
{
    if (!dentro)
        throw Exception(QStringLiteral("Chave de acesso: %1 fora da faixa (%2).").arg(QLatin1String(parte)).arg(valor));
}

// True for an empty text, so callers test the size themselves.
bool SoDigitos(const QString &texto)
{
    for (const QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

QString MontaChaveAcesso(const PartesChaveAcesso &p)
{
    Confere(p.cUF >= 11 && p.cUF <= 99, "cUF", p.cUF);
    Confere(p.ano >= 2000 && p.ano <= 2099, "ano", p.ano);
    Confere(p.mes >= 1 && p.mes <= 12, "mês", p.mes);
    Confere(p.modelo >= 1 && p.modelo <= 99, "modelo", p.modelo);
    Confere(p.serie >= 0 && p.serie <= 999, "série", p.serie);
    Confere(p.numero >= 1 && p.numero <= 999999999, "número", p.numero);
    Confere(p.tpEmis >= 1 && p.tpEmis <= 9, "tpEmis", p.tpEmis);
    Confere(p.cNF >= 0 && p.cNF <= 99999999, "cNF", p.cNF);
    QString cnpj = p.cnpj;
    cnpj.remove(u'.').remove(u'/').remove(u'-').remove(u' ');
    if (cnpj.isEmpty() || cnpj.size() > 14 || !SoDigitos(cnpj))
        throw Exception(QStringLiteral("Chave de acesso: CNPJ/CPF do emitente inválido (%1).").arg(p.cnpj));

    // The widths add up to 43. Year 2026 gives 26 and series 1 gives 001.
    const QString corpo = Digitos(p.cUF, 2) + Digitos(p.ano % 100, 2) + Digitos(p.mes, 2) + cnpj.rightJustified(14, u'0')
                          + Digitos(p.modelo, 2) + Digitos(p.serie, 3) + Digitos(p.numero, 9) + Digitos(p.tpEmis, 1)
                          + Digitos(p.cNF, 8);
    return corpo + DigitoChaveAcesso().digit(corpo);
}

bool ChaveAcessoConfere(const QString &chave)
{
    // The size is tested first, so left and mid split exactly 43 digits and one.
    return chave.size() == 44 && SoDigitos(chave) && DigitoChaveAcesso().digit(chave.left(43)) == chave.mid(43, 1);
}
