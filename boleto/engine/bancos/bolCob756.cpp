// Sicoob: the cooperative's digit (weights 3, 1, 9, 7) and the instalment in the
// last three positions of the free field.
#include "boleto/engine/bolCobFamilias.h"

// Puts cooperative, assignor, nosso número and instalment into the free field, with a digit that
// also covers agency and assignor code, so equal numbers of two assignors can differ in digit.
class TbolBanco756 final : public TbolBancoPlugin
{
public:
    TbolBanco756() : TbolBancoPlugin("756") {}
    QString GetNomeBanco() const override { return QStringLiteral("SICOOB"); }

    QString CalcularDigitoNossoNumero(const TbolTitulo &t) const override
    {
        const TbolCedente &ced = t.Cedente;
        // 4 + 9 + 1 + 7 = 21 positions; the weights go by position, so these widths must not
        // change.
        return DigitoTexto(Sicoob11(F(Conta(t).CodigoAgencia, 4) % F(ced.CodigoCedente, 9) %
                                    F(ced.DigitoCodigoCedente, 1) % F(t.NossoNumero, 7)));
    }

    QString GetCampoLivreCodigoBarra(const TbolTitulo &t) const override
    {
        const TbolCedente &ced = t.Cedente;
        // Instalment number zero-filled on the left ("1" is 001), as Sicoob reads it.
        return F(t.Carteira, 1) % F(Conta(t).CodigoAgencia, 4) % F(t.Carteira, 2) %
               F(SemZerosEsquerda(ced.CodigoCedente), 6) % F(ced.DigitoCodigoCedente, 1) %
               F(t.NossoNumero, 7) % CalcularDigitoNossoNumero(t) % F(t.Parcela, 3);
    }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        AAgenciaCodigoCedente = F(c.CodigoAgencia, 4) % u'/' %
                                F(SemZerosEsquerda(t.Cedente.CodigoCedente), 6) %
                                t.Cedente.DigitoCodigoCedente;
        ANossoNumero = F(t.NossoNumero, 7);
        // The setting affects paper only: any value but 1 prints the bare number, while the bar
        // code carries the digit regardless.
        if (c.ImprimirDigitoBoleto == 1)
            ANossoNumero += u'-' % CalcularDigitoNossoNumero(t);
        ACarteira = F(t.Carteira, 1);
        AEspecieDocumento = QStringLiteral("DM");
        AUsoBanco = Aparado(c.UsoBanco);
    }
};

BOL_BANCO_REGISTRO(756)
