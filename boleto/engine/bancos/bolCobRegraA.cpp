/*
 * Gives the rule A banks a common modulo-10 digit and free field, plus slip texts that a derived
 * bank can use whole or in part.
 */
#include "boleto/engine/bolCobFamilias.h"

QString TbolBancoRegraA::CalcularDigitoNossoNumero(const TbolTitulo &t) const
{
    // 4 + 3 + 10 = 17 positions, without the agency's own digit.
    return DigitoTexto(M10(F(Conta(t).CodigoAgencia, 4) % F(t.Carteira, 3) % F(t.NossoNumero, 10)));
}

QString TbolBancoRegraA::GetCampoLivreCodigoBarra(const TbolTitulo &t) const
{
    // 4 + 3 + 7 + 10 + 1 = 25 positions, with the agreement code in the middle.
    return F(Conta(t).CodigoAgencia, 4) % F(t.Carteira, 3) % F(t.Cedente.CodigoConvenio, 7) %
           F(t.NossoNumero, 10) % CalcularDigitoNossoNumero(t);
}

QString TbolBancoRegraA::NossoNumeroComAgencia(const TbolTitulo &t, const QString &ADigitoAgencia)
{
    // The caller decides on the agency digit and appends the check digit itself, since banks print
    // both differently.
    return F(Conta(t).CodigoAgencia, 4) % ADigitoAgencia % u'/' % F(t.Carteira, 3) % u'/' %
           F(t.NossoNumero, 10);
}

void TbolBancoRegraA::FormatarBoletoAgenciaCinco(const TbolTitulo &t, QString &AAgenciaCodigoCedente,
                                                 QString &ANossoNumero, QString &ACarteira,
                                                 QString &AEspecieDocumento, QString &AUsoBanco) const
{
    const TbolContaBancaria &c = Conta(t);
    AAgenciaCodigoCedente =
        F(c.CodigoAgencia, 5) % u'/' % F(t.Cedente.CodigoCedente, 8) % t.Cedente.DigitoCodigoCedente;
    // The agency has four positions plus its digit here, against five in the box above.
    ANossoNumero = NossoNumeroComAgencia(t, F(c.DigitoAgencia, 1)) % u'-' % CalcularDigitoNossoNumero(t);
    ACarteira = F(t.Carteira, 3);
    AEspecieDocumento = QStringLiteral("DM");
    AUsoBanco = Aparado(c.UsoBanco);
}
