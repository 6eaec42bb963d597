/*
 * Supplies the behaviour a bank layout inherits unless it overrides it, the field and item checks
 * that layouts share, and the table that ties an export name to its layout object. A caller finds
 * the layout by export name and then works through the LeiauteRemessa interface. Problems in the
 * data come back as messages for the user, and an empty string or list means nothing was found. A
 * field name absent from a record table is treated differently: MaiorNumero throws.
 */
#include "payments/remittance/LeiauteRemessa.h"

#include "foundation/Rotinas.h"

#include "payments/remittance/U_GeraPagamentoEletronicoBradescoCNAB240.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBrasil.h"
#include "payments/remittance/U_GeraPagamentoEletronicoBradesco.h"
#include "payments/remittance/U_GeraPagamentoEletronicoCNAB240.h"
#include "payments/remittance/U_GeraPagamentoEletronicoCitiBank.h"
#include "payments/remittance/U_GeraPagamentoEletronicoHSBC.h"
#include "payments/remittance/U_GeraPagamentoEletronicoItau.h"
#include "payments/remittance/U_GeraPagamentoEletronicoReal.h"
#include "payments/remittance/U_GeraPagamentoEletronicoSafra.h"
#include "payments/remittance/U_GeraPagamentoEletronicoUnibanco.h"
#include "platform/types/CheckDigit.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"

#include <algorithm>
#include <limits>
#include "payments/remittance/U_GeraPagamentoEletronicoSantander.h"

LeiauteRemessa::~LeiauteRemessa() = default;

int MaiorNumero(const RecordLayout &registro, std::string_view campo)
{
    const RecordField *f = registro.find(campo);
    if (!f)
        throw Exception(u"O registro %1 não tem o campo %2."_qs.arg(QString::fromUtf8(registro.name.data(), int(registro.name.size())),
                                                                     QString::fromUtf8(campo.data(), int(campo.size()))));
    // Builds 10 to the power of the field length in 64 bits and stops once the int range is
    // passed, so a long field cannot overflow. Six positions give 1,000,000 - 1 = 999,999; ten or
    // more give the int maximum, 2,147,483,647.
    qint64 maior = 1;
    for (int i = 0; i < f->length && maior <= std::numeric_limits<int>::max(); ++i)
        maior *= 10;
    return int(std::min<qint64>(maior - 1, std::numeric_limits<int>::max()));
}

QString LeiauteRemessa::extensao() const
{
    return u".REM"_qs;
}

QString LeiauteRemessa::mensagemArquivoGerado(const QString &arquivo) const
{
    return u"Arquivo "_qs + arquivo + u" gerado !"_qs;
}

// The default reports nothing, so a layout with limited amount fields has to override this to have
// them checked.
QStringList LeiauteRemessa::validaValores(const RegistroDados &, DateTime, DateTime) const
{
    return {};
}

QString LeiauteRemessa::leiauteVerificado(const RegistroDados &pagamento) const
{
    return pagamento.texto(u"LEIAUTE_PAGFOR"_qs);
}

bool LeiauteRemessa::geraArquivoSemItens() const
{
    return true;
}

QString AchadoValor(const QString &campo, Currency valor, int digitos)
{
    const QString texto = FormatCurr(u"#,##0.00"_qs, valor);
    // Negatives are caught first because the minus sign would otherwise count as a position in the
    // length test below.
    if (valor < Currency())
        return u"O valor %1 (%2) é negativo e não pode ser enviado ao banco!"_qs.arg(campo, texto);
    // The width is measured on the cents without separators: 1,234.56 becomes 123456, which fits
    // six positions but not five.
    if (QString::number(valor.toCents()).size() > digitos)
        return u"O valor %1 (%2) não cabe nas %3 posições do arquivo!"_qs.arg(campo, texto).arg(digitos);
    return {};
}

QString Coluna(const RegistroDados &registro, const char16_t *coluna)
{
    return registro.texto(QString::fromUtf16(coluna));
}

bool Vazio(const RegistroDados &registro, const char16_t *coluna)
{
    return Coluna(registro, coluna).trimmed().isEmpty();
}

bool AlgumVazio(const RegistroDados &item, std::initializer_list<const char16_t *> colunas)
{
    for (const char16_t *coluna : colunas)
        if (Vazio(item, coluna))
            return true;
    return false;
}

bool ModalidadeEm(const QString &modalidade, std::initializer_list<const char16_t *> formas)
{
    // The match is exact, with no trimming, so a padded payment form equals none of the given
    // ones.
    for (const char16_t *forma : formas)
        if (modalidade == QStringView(forma))
            return true;
    return false;
}

QString NumeroTituloLimpo(const QString &numeroTitulo)
{
    // The cut to ten characters comes before the removals, so the result may be shorter:
    // "12345-678/90" is cut to "12345-678/" and ends as "12345678". A second dash or slash within
    // the ten stays.
    QString numero = numeroTitulo.left(10);
    const qsizetype traco = numero.indexOf(u'-');
    if (traco >= 0)
        numero.remove(traco, 1);
    const qsizetype barra = numero.indexOf(u'/');
    if (barra >= 0)
        numero.remove(barra, 1);
    return numero;
}

bool CodigoBarrasCompleto(const RegistroDados &item)
{
    const QString livre = item.texto(u"CODIGO_BANCO_FORNECEDOR"_qs) == u"237"_qs ? item.texto(u"NOSSO_NUMERO"_qs)
                                                                                 : item.texto(u"CAMPO_LIVRE"_qs);
    // Padding is trimmed before the length is measured, so blanks do not count towards the five
    // characters.
    return livre.trimmed().size() >= 5 && !AlgumVazio(item, {u"DIGITO_CODIGO_BARRA", u"CODIGO_INDICE"});
}

// Appends to the caller's list and keeps what it already holds. Both tests run, so one item can
// add two messages.
void AchadosCodigoBarras(const RegistroDados &item, QStringList &achados)
{
    if (!CodigoBarrasCompleto(item))
        achados << u"A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"_qs;
    if (Vazio(item, u"FATOR_VENCIMENTO"))
        achados << u"O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade pagamento 31!"_qs;
}

namespace {

// The digit of a utility bill's digits, by the kind of value its third digit names.
int DigitoArrecadacao(QStringView codigo, QStringView digitos)
{
    static const CheckDigit modulo10 = CheckDigit::modulo10();
    static const CheckDigit modulo11 = CheckDigit::modulo11(9);
    // The modulus is chosen from the whole code, not from the digits being summed. Index 2 is read
    // unchecked: callers must first pass the code through SoDigitos, which ensures it is long
    // enough.
    const bool porModulo10 = codigo[2] == u'6' || codigo[2] == u'7';
    return (porModulo10 ? modulo10 : modulo11).digitValue(digitos);
}

// Besides digits, this demands the exact length and a leading 8. Empty, incomplete or other kinds
// of code fail it, and the caller then skips the digit check instead of reporting a finding.
bool SoDigitos(const QString &texto, int tamanho)
{
    if (texto.size() != tamanho || !texto.startsWith(u'8'))
        return false;
    for (QChar c : texto)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

QStringList AchadosDigitosArrecadacao(const RegistroDados &item)
{
    QStringList achados;
    const QString barras = item.texto(u"CODIGO_BARRA_BOLETO"_qs).trimmed();
    if (SoDigitos(barras, 44)) {
        // The general digit sits at index 3 and is left out of its own calculation: 3 digits
        // before it and 40 after it make 43.
        const int calculado = DigitoArrecadacao(barras, QString(barras.left(3) + barras.mid(4)));
        if (barras[3].digitValue() != calculado)
            achados << u"O dígito geral do código de barras %1 é %2, mas o calculado é %3!"_qs.arg(barras, barras.mid(3, 1))
                           .arg(calculado);
    }
    const QString linha = ExtraiNumeros(item.texto(u"LINHA_DIGITAVEL_BOLETO"_qs));
    if (SoDigitos(linha, 48)) {
        for (int campo = 0; campo < 4; ++campo) {
            // Each of the four blocks has 11 digits followed by its check digit: for campo = 1 the
            // digits are indexes 12 to 22 and the check digit is index 23. The modulus still comes
            // from the start of the line, so all blocks use the same one.
            const QStringView digitos = QStringView(linha).mid(campo * 12, 11);
            const int calculado = DigitoArrecadacao(linha, digitos);
            if (linha[campo * 12 + 11].digitValue() != calculado)
                achados << u"O dígito do campo %1 da linha digitável %2 é %3, mas o calculado é %4!"_qs.arg(campo + 1)
                               .arg(linha, linha.mid(campo * 12 + 11, 1))
                               .arg(calculado);
        }
    }
    return achados;
}

const std::vector<LeiauteRegistrado> &LeiautesRemessa()
{
    // One row per payment-file export; a new bank layout is one unit and one
    // row here.
    static const std::vector<LeiauteRegistrado> leiautes = {
        {"ex_gera_pagamento_eletronico_cnab240", "GeraPagamentoEletronicoCNAB240", &LeiauteCNAB240},
        {"ex_gera_pagamento_eletronico_itau", "GeraPagamentoEletronicoItau", &LeiauteItau},
        {"ex_gera_pagamento_eletronico_brasil", "GeraPagamentoEletronicoBrasil", &LeiauteBrasil},
        {"ex_gera_pagamento_eletronico_real", "GeraPagamentoEletronicoReal", &LeiauteReal},
        {"ex_gera_pagamento_eletronico_hsbc", "GeraPagamentoEletronicoHSBC", &LeiauteHSBC},
        {"ex_gera_pagamento_eletronico_santander", "GeraPagamentoEletronicoSantander", &LeiauteSantander},
        {"ex_gera_pagamento_eletronico_bradescocnab240", "GeraPagamentoEletronicoBradescoCNAB240", &LeiauteBradescoCNAB240},
        {"ex_gera_pagamento_eletronico_bradesco", "GeraPagamentoEletronicoBradesco", &LeiauteBradescoPagFor},
        {"ex_gera_pagamento_eletronico_safra", "GeraPagamentoEletronicoSafra", &LeiauteSafra},
        {"ex_gera_pagamento_eletronico_citibank", "GeraPagamentoEletronicoCitiBank", &LeiauteCitiBank},
        {"ex_gera_pagamento_eletronico_unibanco", "GeraPagamentoEletronicoUnibanco", &LeiauteUnibanco},
    };
    return leiautes;
}

// The name must match exactly, including case. The table stores functions, so a layout is
// requested only when its row matches. The caller receives a pointer to the object that function
// refers to and must not delete it.
const LeiauteRemessa *LeiautePorExportacao(const QString &exportacao)
{
    for (const LeiauteRegistrado &l : LeiautesRemessa())
        if (exportacao == QLatin1String(l.exportacao))
            return &l.leiaute();
    return nullptr;
}
