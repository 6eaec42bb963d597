/*
 * Turns the rows of a dataset into comma-separated lines of text and writes them to a file. Linha
 * reads only the current row, passing text through the quoting of ValorCSV and amounts through a
 * fixed two-decimal format. Its column order has to match the names in Cabecalho, so the two
 * change together. ExportaCSV drives both and moves the caller's dataset cursor while it walks.
 */
#include "receivables/TituloReceberExportacao.h"

#include "platform/db/DataSet.h"
#include "platform/types/Format.h"
#include "platform/types/TextFile.h"

#include <QRegularExpression>

namespace TituloReceberExportacao {

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

QString Texto(DataSet &D, const char *Coluna) { return ValorCSV(D.FieldByName(S(Coluna)).AsString()); }

QString Valor(DataSet &D, const char *Coluna)
{
    // The comma becomes a point because amounts are not passed through ValorCSV: "1234,50" left as
    // it is would split into two fields.
    return FormatFloat(QStringLiteral("0.00"), D.FieldByName(S(Coluna)).AsFloat()).replace(QLatin1Char(','), QLatin1Char('.'));
}

} // namespace

QString Cabecalho()
{
    return S("Empresa ,Chave ,Espécie ,Titulo ,Descrição ,Cliente ,Empenho ,Emissão ,Vencimento ,Vencimento Original ,"
             "Valor ,Data Baixa ,Valor Baixa ,Tipo Baixa, Espécie Cobrança ");
}

QString ValorCSV(const QString &Valor)
{
    static const QRegularExpression especiais(QStringLiteral("[,\"\r\n]"));
    if (!Valor.contains(especiais))
        return Valor;
    QString v = Valor;
    // Inner quotes are doubled before the outer pair is added, so the outer pair stays single: a
    // "b" becomes "a ""b""".
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

QString Linha(DataSet &D)
{
    QStringList v;
    for (const char *c : {"codigo_empresa", "CHAVE", "codigo_especie", "numero_titulo", "descricao_titulo",
                          "codigo_cliente", "codigo_empenho", "data_emissao", "data_vencimento",
                          "data_vencimento_original"})
        v << Texto(D, c);
    v << Valor(D, "valor") << Texto(D, "data_baixa") << Valor(D, "valor_recebido");
    return v.join(QLatin1Char(',')) + QLatin1Char(',') + Texto(D, "codigo_tipo_baixa") + QStringLiteral(", ") +
           Texto(D, "descricao_especie_cobranca");
}

void ExportaCSV(DataSet &D, const QString &Arquivo)
{
    TextFileWriter arquivo(Arquivo);
    arquivo.writeLine(Cabecalho());
    // The CR LF pair stands first in the alternation so that it counts as one break; otherwise it
    // would split twice and leave an empty line between.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    for (D.First(); !D.Eof(); D.Next()) {
        // A quoted value's line break is written as the file's own line end.
        for (const QString &parte : Linha(D).split(quebra))
            arquivo.writeLine(parte);
    }
    arquivo.close();
}

} // namespace TituloReceberExportacao
