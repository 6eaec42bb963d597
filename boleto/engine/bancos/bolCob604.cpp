// Banco Industrial do Brasil: rule A.
#include "boleto/engine/bolCobFamilias.h"

// Keeps rule A's digit and free field and writes its own slip texts, with agency and assignor
// digits fitted to one position.
class TbolBanco604 final : public TbolBancoRegraA
{
public:
    TbolBanco604() : TbolBancoRegraA("604") {}
    QString GetNomeBanco() const override { return QStringLiteral("BANCO INDUSTRIAL DO BRASIL"); }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        AAgenciaCodigoCedente = F(c.CodigoAgencia, 4) % F(c.DigitoAgencia, 1) % u'/' %
                                F(t.Cedente.CodigoCedente, 8) % F(t.Cedente.DigitoCodigoCedente, 1);
        // Agency 12 with digit 3, portfolio 110 and number 45 print as 00123/110/0000000045, then
        // "-" and the check digit, which does not cover the agency digit.
        ANossoNumero = NossoNumeroComAgencia(t, F(c.DigitoAgencia, 1)) % u'-' % CalcularDigitoNossoNumero(t);
        ACarteira = F(t.Carteira, 3);
        AEspecieDocumento = QStringLiteral("DM");
        AUsoBanco = Aparado(c.UsoBanco);
    }
};

BOL_BANCO_REGISTRO(604)
