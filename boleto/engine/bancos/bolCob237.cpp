// Bradesco: rule B, with the variants of the correspondent banks that issue
// through a Bradesco account (320, 422 Safra, 229 and 707).
#include "boleto/engine/bolCobFamilias.h"

namespace
{

QString correspondente(const TbolTitulo &t)
{
    return Conta(t).BancoCorrespondente.trimmed();
}

// Year of the title in two digits for the Safra variant: the document date's,
// and the clock's only when the title has none (so a boleto printed again in
// January keeps the digits it was issued with).
QString anoTitulo(const TbolTitulo &t)
{
    const int ano = t.DataDocumento.isZero() ? DateTime::today().year() : t.DataDocumento.year();
    return QString::number(ano % 100).rightJustified(2, u'0');
}

// Safra's part of the nosso número: year, nosso número (8) and its digit.
QString nossoNumeroSafra(const TbolTitulo &t)
{
    return anoTitulo(t) % F(t.NossoNumero, 8) % Dig(A11(F(t.NossoNumero, 8), 9));
}

} // namespace

class TbolBanco237 final : public TbolBancoRegraB
{
public:
    TbolBanco237() : TbolBancoRegraB("237", 11) {}
    QString GetNomeBanco() const override { return QStringLiteral("BRADESCO S.A."); }

    QString CalcularDigitoNossoNumero(const TbolTitulo &t) const override
    {
        const QString corr = correspondente(t);
        if (corr == u"320")
            return DigitoRestoP(
                R11(F(t.Carteira, 2) % F(Conta(t).CodigoAgenciaCorrespondente, 2) % F(t.NossoNumero, 9), 7));
        if (corr == u"422")
            return DigitoRestoP(R11(F(t.Carteira, 2) % nossoNumeroSafra(t), 7));
        return TbolBancoRegraB::CalcularDigitoNossoNumero(t);
    }

    QString GetCampoLivreCodigoBarra(const TbolTitulo &t) const override
    {
        const TbolContaBancaria &c = Conta(t);
        const QString corr = correspondente(t);
        if (corr == u"229" || corr == u"707")
            return F(c.CodigoAgencia, 4) % F(t.Carteira, 2) % F(t.NossoNumero, 11) %
                   F(t.Cedente.CodigoCedente, 7) % u'0';
        if (corr == u"422")
            return F(c.CodigoAgencia, 4) % F(t.Carteira, 2) % nossoNumeroSafra(t) % F(c.NumeroConta, 7) %
                   u'0';
        return TbolBancoRegraB::GetCampoLivreCodigoBarra(t);
    }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        const QString corr = correspondente(t);
        const QString dv = CalcularDigitoNossoNumero(t);
        AAgenciaCodigoCedente = AgenciaCodigoCedente(t);
        AEspecieDocumento = QStringLiteral("DM");
        if (corr.isEmpty() && c.NossoNumeroRegraPadrao == 1) {
            ANossoNumero = F(t.Carteira, 3) % u'/' % F(t.NossoNumero.left(4), 4) % u'/' %
                           F(t.NossoNumero, 7) % u'-' % dv;
            ACarteira = F(t.Carteira, 3);
            UsoBancoSeInformado(c.UsoBanco, AUsoBanco);
        } else if (corr != u"422") {
            ANossoNumero = F(t.Carteira, 2) % u'/' % F(t.NossoNumero, 11) % u'-' % dv;
            ACarteira = F(t.Carteira, 2);
            AUsoBanco = c.UsoBanco;
        } else {
            ANossoNumero = F(t.Carteira, 2) % u'/' % anoTitulo(t) % F(t.NossoNumero, 8) %
                           Dig(A11(t.NossoNumero, 9)) % u'-' % dv;
            ACarteira = F(t.Carteira, 2);
            const QString uso = Aparado(c.UsoBanco);
            AUsoBanco = uso.isEmpty() ? QStringLiteral("CIP130") : uso;
        }
    }
};

BOL_BANCO_REGISTRO(237)
