/*
 * Turns the two-letter occurrence codes a bank writes in a return record into a verdict and a
 * readable message. OcorrenciasDeRecusa cuts the codes out of a file header, lote header or lote
 * trailer and keeps those that are not in codigosAceitos; an empty result lets the reading go on.
 * The codes it returns go to DescreveOcorrencias, which pairs each with its text from TabelaG059.
 * The table and the accepted set are independent: a code added to the table alone still counts as
 * a refusal.
 */
#include "payments/returns/Cnab240Return.h"

#include <QSet>

namespace Cnab240Retorno {
namespace {

struct Ocorrencia {
    // Compared as Latin-1 in TextoOcorrencia, so it must stay plain ASCII.
    const char *codigo;
    // Decoded with fromUtf8, so the accented literals must reach the program as UTF-8 bytes.
    const char *texto;
};

// The FEBRABAN occurrence codes of payment returns (code list G059 of the
// CNAB 240 layout), as the layout writes them. The codes of payroll-loan
// services are left out: no payment of this system carries them.
constexpr Ocorrencia TabelaG059[] = {
    {"00", "Crédito ou débito efetivado"},
    {"01", "Insuficiência de fundos - débito não efetuado"},
    {"02", "Crédito ou débito cancelado pelo pagador/credor"},
    {"03", "Débito autorizado pela agência - efetuado"},
    {"AA", "Controle inválido"},
    {"AB", "Tipo de operação inválido"},
    {"AC", "Tipo de serviço inválido"},
    {"AD", "Forma de lançamento inválida"},
    {"AE", "Tipo/número de inscrição inválido"},
    {"AF", "Código de convênio inválido"},
    {"AG", "Agência/conta corrente/DV inválido"},
    {"AH", "Número sequencial do registro no lote inválido"},
    {"AI", "Código de segmento de detalhe inválido"},
    {"AJ", "Tipo de movimento inválido"},
    {"AK", "Código da câmara de compensação do banco favorecido/depositário inválido"},
    {"AL", "Código do banco favorecido ou depositário inválido"},
    {"AM", "Agência mantenedora da conta corrente do favorecido inválida"},
    {"AN", "Conta corrente/DV do favorecido inválido"},
    {"AO", "Nome do favorecido não informado"},
    {"AP", "Data do lançamento inválida"},
    {"AQ", "Tipo/quantidade da moeda inválido"},
    {"AR", "Valor do lançamento inválido"},
    {"AS", "Aviso ao favorecido - identificação inválida"},
    {"AT", "Tipo/número de inscrição do favorecido inválido"},
    {"AU", "Logradouro do favorecido não informado"},
    {"AV", "Número do local do favorecido não informado"},
    {"AW", "Cidade do favorecido não informada"},
    {"AX", "CEP/complemento do favorecido inválido"},
    {"AY", "Sigla do estado do favorecido inválida"},
    {"AZ", "Código/nome do banco depositário inválido"},
    {"BA", "Código/nome da agência depositária não informado"},
    {"BB", "Seu número inválido"},
    {"BC", "Nosso número inválido"},
    {"BD", "Inclusão efetuada com sucesso"},
    {"BE", "Alteração efetuada com sucesso"},
    {"BF", "Exclusão efetuada com sucesso"},
    {"BG", "Agência/conta impedida legalmente"},
    {"CA", "Código de barras - código do banco inválido"},
    {"CB", "Código de barras - código da moeda inválido"},
    {"CC", "Código de barras - dígito verificador geral inválido"},
    {"CD", "Código de barras - valor do título inválido"},
    {"CE", "Código de barras - campo livre inválido"},
    {"CF", "Valor do documento inválido"},
    {"CG", "Valor do abatimento inválido"},
    {"CH", "Valor do desconto inválido"},
    {"CI", "Valor de mora inválido"},
    {"CJ", "Valor da multa inválido"},
    {"CK", "Valor do IR inválido"},
    {"CL", "Valor do ISS inválido"},
    {"CM", "Valor do IOF inválido"},
    {"CN", "Valor de outras deduções inválido"},
    {"CO", "Valor de outros acréscimos inválido"},
    {"CP", "Valor do INSS inválido"},
    {"HA", "Lote não aceito"},
    {"HB", "Inscrição da empresa inválida para o contrato"},
    {"HC", "Convênio com a empresa inexistente/inválido para o contrato"},
    {"HD", "Agência/conta corrente da empresa inexistente/inválido para o contrato"},
    {"HE", "Tipo de serviço inválido para o contrato"},
    {"HF", "Conta corrente da empresa com saldo insuficiente"},
    {"HG", "Lote de serviço fora de sequência"},
    {"HH", "Lote de serviço inválido"},
    {"HI", "Arquivo não aceito"},
    {"HJ", "Tipo de registro inválido"},
    {"HK", "Código remessa/retorno inválido"},
    {"HL", "Versão de layout inválida"},
    {"H1", "Arquivo sem trailer"},
    {"TA", "Lote não aceito - totais do lote com diferença"},
    {"YA", "Título não encontrado"},
    {"YB", "Identificador de registro opcional inválido"},
    {"YC", "Código padrão inválido"},
    {"YD", "Código de ocorrência inválido"},
    {"YE", "Complemento de ocorrência inválido"},
    {"YF", "Alegação já informada"},
    {"ZA", "Agência/conta do favorecido substituída"},
};

// The codes that tell of something the bank did (paid, scheduled, changed,
// removed): a header or trailer carrying only these was accepted.
const QSet<QString> &codigosAceitos()
{
    // Built once, on the first call, and kept for the life of the program, so the reference
    // returned stays valid.
    static const QSet<QString> codigos{QStringLiteral("00"), QStringLiteral("03"), QStringLiteral("BD"),
                                       QStringLiteral("BE"), QStringLiteral("BF")};
    return codigos;
}

} // namespace

// Searches the table in order for an exact, case-sensitive match. An unlisted code gets a fixed
// text instead of an empty one, so a message built from it still shows that the code is unknown.
QString TextoOcorrencia(const QString &codigo)
{
    for (const Ocorrencia &o : TabelaG059)
        if (codigo == QLatin1String(o.codigo))
            return QString::fromUtf8(o.texto);
    return QStringLiteral("código fora da tabela de ocorrências da FEBRABAN");
}

QStringList OcorrenciasDeRecusa(const QString &record)
{
    QStringList recusa;
    // Offset 230 counts from 0: these are positions 231 to 240, room for five codes. A record that
    // ends earlier gives an empty or shorter field, not an error; Read relies on this, as it looks
    // at the file header before the widths are checked.
    const QString campo = record.mid(230, 10);
    for (qsizetype i = 0; i < campo.size(); i += 2) {
        const QString codigo = campo.mid(i, 2).trimmed();
        // Blank pairs are unused slots, and a repeated code is listed once, in order of first
        // appearance. For example, "00HAHA" followed by four blanks gives only "HA": "00" is
        // accepted, the second "HA" is already there and the blanks are skipped.
        if (!codigo.isEmpty() && !codigosAceitos().contains(codigo) && !recusa.contains(codigo))
            recusa << codigo;
    }
    return recusa;
}

// Joins the codes in the order given: "HA" and "HI" become "HA - Lote não aceito; HI - Arquivo não
// aceito". An empty list gives an empty string, so callers test for codes first.
QString DescreveOcorrencias(const QStringList &codigos)
{
    QStringList partes;
    for (const QString &codigo : codigos)
        partes << codigo + QStringLiteral(" - ") + TextoOcorrencia(codigo);
    return partes.join(QStringLiteral("; "));
}

} // namespace Cnab240Retorno
