// Safra.
#include "boleto/engine/bolCobFamilias.h"

// Computes one digit over eight positions of nosso número and uses it in both the bar code and the
// slip.
class TbolBanco422 final : public TbolBancoPlugin
{
public:
    TbolBanco422() : TbolBancoPlugin("422") {}
    QString GetNomeBanco() const override { return QStringLiteral("Banco Safra"); }

    QString CalcularDigitoNossoNumero(const TbolTitulo &t) const override
    {
        // This digit goes through A11, where other banks call M11 on the same kind of input; the
        // two are separate helpers and not to be swapped.
        return DigitoTexto(A11(F(t.NossoNumero, 8), 9));
    }

    QString GetCampoLivreCodigoBarra(const TbolTitulo &t) const override
    {
        const TbolContaBancaria &c = Conta(t);
        // 1 + 5 + 8 + 1 + 8 + 1 + 1 = 25 positions. The digit after the account number is the
        // assignor's, DigitoCodigoCedente.
        return u'7' % F(c.CodigoAgencia, 5) % F(c.NumeroConta, 8) % F(t.Cedente.DigitoCodigoCedente, 1) %
               F(t.NossoNumero, 8) % CalcularDigitoNossoNumero(t) % u'2';
    }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        AAgenciaCodigoCedente = F(c.CodigoAgencia, 5) % u'/' % F(t.Cedente.CodigoCedente, 8) % u'-' %
                                F(t.Cedente.DigitoCodigoCedente, 1);
        ANossoNumero = F(t.NossoNumero, 8) % u'-' % CalcularDigitoNossoNumero(t);
        ACarteira = F(t.Carteira, 2);
        AEspecieDocumento = QStringLiteral("DM");
        AUsoBanco = Aparado(c.UsoBanco);
    }
};

BOL_BANCO_REGISTRO(422)
