// QI Sociedade de Crédito Direto: rule B with an 11-digit nosso número.
#include "boleto/engine/bolCobFamilias.h"

// Takes the digit and the free field from rule B, set to 11 positions of nosso número, and writes
// only the slip texts itself.
class TbolBanco329 final : public TbolBancoRegraB
{
public:
    TbolBanco329() : TbolBancoRegraB("329", 11) {}
    QString GetNomeBanco() const override { return QStringLiteral("QI SCD"); }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        const QString &cedente = t.Cedente.CodigoCedente;
        // The width of the assignor code depends on the code itself, so this box has no fixed
        // length.
        AAgenciaCodigoCedente = F(c.CodigoAgencia, 4) % u'/' % F(cedente, LarguraCedente(cedente)) % u'-' %
                                t.Cedente.DigitoCodigoCedente;
        ANossoNumero = F(t.NossoNumero.left(11), 11) % u'-' % CalcularDigitoNossoNumero(t);
        // Three positions on paper, against the two that rule B puts in the digit and the free
        // field.
        ACarteira = F(t.Carteira, 3);
        AEspecieDocumento = QStringLiteral("DM");
        UsoBancoSeInformado(c.UsoBanco, AUsoBanco);
    }
};

BOL_BANCO_REGISTRO(329)
