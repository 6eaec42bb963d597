/*
 * Supplies the modulo-11 digit, free field and agency box that rule B banks share.
 */
#include "boleto/engine/bolCobFamilias.h"

QString TbolBancoRegraB::CalcularDigitoNossoNumero(const TbolTitulo &t) const
{
    // The constructor's width applies to this digit alone; the free field below has a fixed 11.
    return DigitoRestoP(R11(F(t.Carteira, 2) % F(t.NossoNumero, larguraNossoNumero_), 7));
}

QString TbolBancoRegraB::GetCampoLivreCodigoBarra(const TbolTitulo &t) const
{
    const TbolContaBancaria &c = Conta(t);
    // 4 + 2 + 11 + 7 + 1 = 25 positions, without the check digit.
    return F(c.CodigoAgencia, 4) % F(t.Carteira, 2) % F(t.NossoNumero, 11) % F(c.NumeroConta, 7) % u'0';
}

QString TbolBancoRegraB::AgenciaCodigoCedente(const TbolTitulo &t)
{
    const TbolContaBancaria &c = Conta(t);
    const QString &cedente = t.Cedente.CodigoCedente;
    return F(c.CodigoAgencia, 4) % u'-' % c.DigitoAgencia % u'/' % F(cedente, LarguraCedente(cedente)) %
           u'-' % t.Cedente.DigitoCodigoCedente;
}
