/*
 * Checks the form of a PIX key and turns a receiving form's one-character code into unused models
 * and a text. The results depend on the arguments alone, so the functions can be called in any
 * order.
 */
#include "entities/roles/RegrasFornecedor.h"

std::optional<QString> RecusaChavePix(const QString &Tipo, const QString &Chave)
{
    // Blanks at either end do not count: an 11-digit CPF typed with a trailing blank still
    // measures 11.
    const int tamanho = Chave.trimmed().size();
    if (Tipo == QLatin1String("02") && !Chave.contains(QLatin1Char('@')))
        return QStringLiteral("Padrão tipo chave E-mail está incorreto! Por favor, verifique!");
    if (Tipo == QLatin1String("03") && tamanho != 11 && tamanho != 14)
        return QStringLiteral("Padrão tipo chave CPF/CNPJ está incorreto! Por favor, verifique!");
    if (Tipo == QLatin1String("01") && tamanho < 14)
        return QStringLiteral("Padrão tipo chave Telefone está incorreto! Por favor, verifique!");
    return std::nullopt;
}

ModelosRecepcao ModelosNaoUsados(const QString &FormaRecepcao)
{
    if (FormaRecepcao == QLatin1String("0"))
        return {false, true};
    if (FormaRecepcao == QLatin1String("1") || FormaRecepcao == QLatin1String("4"))
        return {true, false};
    return {true, true};
}

QString DescricaoFormaRecepcao(const QString &FormaRecepcao)
{
    static const char *const descricoes[] = {
        "Recepcionar pela Etiqueta do Fornecedor usando dados do arquivo",
        "Recepcionar pela Etiqueta do Fornecedor usando dados do codbar",
        "Recepcionar com Etiqueta Própria e completar dados",
        "Recepcionar com Etiqueta Própria manualmente",
        "Gerar Etiquetas Automaticamente usando dados do arquivo",
    };
    bool ok = false;
    const int codigo = FormaRecepcao.toInt(&ok);
    // The size test refuses texts that toInt would accept, such as "01", so only the single
    // characters "0" to "4" reach the array; the range test keeps the index inside its five
    // entries.
    if (!ok || FormaRecepcao.size() != 1 || codigo < 0 || codigo > 4)
        return QStringLiteral("Sem Regra Definida");
    return QString::fromUtf8(descricoes[codigo]);
}
