// Caixa Econômica Federal, SIGCB: the free field interleaves the nosso número's
// two leading constants (registration and issuer) with its three sequences.
#include "boleto/engine/bolCobFamilias.h"

namespace
{

// Both branches give 7 positions: a 7-position code as it is, or a 6-position code followed by its
// check digit. The free field counts on that width.
QString codigoBeneficiario(const TbolTitulo &t)
{
    const TbolCedente &c = t.Cedente;
    if (c.Cedente7posicoes)
        return F(c.CodigoCedente, 7);
    return F(c.CodigoCedente, 6) % F(c.DigitoCodigoCedente, 1);
}

// Gives the abbreviation printed on the boleto for the document kind.
QString especie(TEspecieDocumento e)
{
    switch (e) {
    case edApoliceSeguro:
        return QStringLiteral("AP");
    case edCheque:
        return QStringLiteral("CH");
    case edDuplicataMercantil:
        return QStringLiteral("DM");
    case edDuplicataMercantialIndicacao:
        return QStringLiteral("DMI");
    case edDuplicataRural:
        return QStringLiteral("DR");
    case edDuplicataServico:
        return QStringLiteral("DS");
    case edDuplicataServicoIndicacao:
        return QStringLiteral("DSI");
    case edFatura:
        return QStringLiteral("FAT");
    case edLetraCambio:
        return QStringLiteral("LC");
    case edMensalidadeEscolar:
        return QStringLiteral("ME");
    case edNotaCreditoComercial:
        return QStringLiteral("NCC");
    case edNotaCreditoExportacao:
        return QStringLiteral("NCE");
    case edNotaCreditoIndustrial:
        return QStringLiteral("NCI");
    case edNotaCreditoRural:
        return QStringLiteral("NCR");
    case edNotaDebito:
        return QStringLiteral("ND");
    case edNotaPromissoria:
        return QStringLiteral("NP");
    case edNotaPromissoriaRural:
        return QStringLiteral("NPR");
    case edNotaSeguro:
        return QStringLiteral("NS");
    case edParcelaConsorcio:
        return QStringLiteral("PC");
    case edRecibo:
        return QStringLiteral("RC");
    case edTriplicataMercantil:
        return QStringLiteral("TM");
    case edTriplicataServico:
        return QStringLiteral("TS");
    // A kind without an abbreviation here leaves the printed field empty and raises no error.
    default:
        return QString();
    }
}

} // namespace

class TbolBanco104 final : public TbolBancoPlugin
{
public:
    TbolBanco104() : TbolBancoPlugin("104") {}
    QString GetNomeBanco() const override { return QStringLiteral("Caixa Econ. Federal"); }

    QString CalcularDigitoNossoNumero(const TbolTitulo &t) const override
    {
        return DigitoTexto(M11(F(t.NossoNumero, 17), 9));
    }

    QString GetCampoLivreCodigoBarra(const TbolTitulo &t) const override
    {
        // Must have 17 characters, since the slices below reach index 16. It is a named local
        // because the view points into it and would dangle over a temporary.
        const QString n = F(t.NossoNumero, 17);
        const QStringView v(n);
        // With beneficiary 0054321 and number 14123456789012345, the parts are 0054321, 123, 1,
        // 456, 4 and 789012345, which makes 24 characters. Declared as QString, not auto, so that
        // the text is built here and not kept as an expression over temporaries.
        const QString k =
            codigoBeneficiario(t) % v.sliced(2, 3) % v[0] % v.sliced(5, 3) % v[1] % v.sliced(8, 9);
        // The digit covers the beneficiary code as well as the number and completes the 25
        // positions. It is separate from the nosso número's own digit, which does not enter the
        // bar code.
        return k % Dig(M11(k, 9));
    }

    void FormatarBoleto(const TbolTitulo &t, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const override
    {
        const TbolContaBancaria &c = Conta(t);
        // The check digit is printed after the hyphen for both code widths, although the free
        // field leaves it out for 7-position codes.
        AAgenciaCodigoCedente = F(c.CodigoAgencia, 4) % u'/' %
                                F(t.Cedente.CodigoCedente, t.Cedente.Cedente7posicoes ? 7 : 6) % u'-' %
                                t.Cedente.DigitoCodigoCedente;
        ANossoNumero = F(t.NossoNumero, 17) % u'-' % CalcularDigitoNossoNumero(t);
        ACarteira = L(t.Carteira, 2);
        AEspecieDocumento = especie(t.EspecieDocumento);
        AUsoBanco = Aparado(c.UsoBanco);
    }
};

BOL_BANCO_REGISTRO(104)
