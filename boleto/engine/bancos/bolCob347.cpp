// Sudameris.
#include "boleto/engine/bolCobFamilias.h"

namespace
{

// Modulo 10 over nosso número (13), agency and assignor code.
QChar digitao(const TbolTitulo &t)
{
    // 13 + 4 + 7 = 24 positions go into the sum; the result is a character because both callers
    // set it between texts.
    return Dig(M10(F(t.NossoNumero, 13) % F(Conta(t).CodigoAgencia, 4) % F(t.Cedente.CodigoCedente, 7)));
}

QString especie(TEspecieDocumento e)
{
    // An indication shares the code of its duplicate: edDuplicataServicoIndicacao gives 08, just
    // as edDuplicataServico does.
    switch (e) {
    case edDuplicataMercantil:
    case edDuplicataMercantialIndicacao:
        return QStringLiteral("01");
    case edDuplicataServico:
    case edDuplicataServicoIndicacao:
        return QStringLiteral("08");
    case edNotaSeguro:
        return QStringLiteral("03");
    case edRecibo:
        return QStringLiteral("05");
    default:
        // A kind outside the table leaves the box empty.
        return QString();
    }
}

} // namespace

// Works with two separate digits: digitao goes into the free field and the agency box, while
// CalcularDigitoNossoNumero answers callers with a modulo 11 that neither of those two texts
// contains.
class TbolBanco347 final : public TbolBancoPlugin
{
public:
    TbolBanco347() : TbolBancoPlugin("347") {}
    QString GetNomeBanco() const override { return QStringLiteral("SUDAMERIS"); }

    QString CalcularDigitoNossoNumero(const TbolTitulo &t) const override
    {
        // Eight positions, two of portfolio and six of number, with neither agency nor assignor
        // code.
        return DigitoTexto(M11(F(t.Carteira, 2) % F(t.NossoNumero, 6), 9));
    }

    QString GetCampoLivreCodigoBarra(const TbolTitulo &t) const override
    {
        // 4 + 7 + 1 + 13 = 25 positions, the digit standing before the number it covers.
        return F(Conta(t).CodigoAgencia, 4) % F(t.Cedente.CodigoCedente, 7) % digitao(t) %
               F(t.NossoNumero, 13);
    }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        AAgenciaCodigoCedente =
            F(c.CodigoAgencia, 4) % u'.' % F(t.Cedente.CodigoCedente, 7) % u'.' % digitao(t);
        ANossoNumero = F(t.NossoNumero, 13);
        ACarteira = L(t.Carteira, 2);
        AEspecieDocumento = especie(t.EspecieDocumento);
        AUsoBanco = Aparado(c.UsoBanco);
    }
};

BOL_BANCO_REGISTRO(347)
