/*
 * Converts and checks the customer's preference values, and reads or cancels the customer's
 * entries in the point-of-sale export queue. The two weekday functions are inverses over the
 * stored text, and the whole-text check applies the single-key filter to each character. Both
 * queue functions splice EntradasDoCliente into their statement: it ends inside the WHERE, so what
 * follows has to start with AND, and CODIGO_CLIENTE must be bound.
 */
#include "entities/core/PreferenciasCliente.h"

#include "foundation/ConsultaSQL.h"

#include <QStringList>

namespace {

// The export entries of the customer's row (CHAVE is the customer code as text).
const char *const EntradasDoCliente = R"(FROM KAVRO_PDV.TABELA_EXPORTAR_PONTO_VENDA P
  JOIN KAVRO_PDV.TABELA_EXPORTAR E ON E.ID_TABELA_EXPORTAR = P.ID_TABELA_EXPORTAR
  JOIN KAVRO_PDV.TABELA_BASE B ON B.ID_TABELA_BASE = E.ID_TABELA_BASE
 WHERE E.CHAVE = CAST(CAST(:CODIGO_CLIENTE AS NUMERIC) AS VARCHAR)
   AND B.TABLE_OWNER_QUORVANE = 'KAVRO_FIN'
   AND B.TABLE_NAME_QUORVANE = 'CLIENTE')";

} // namespace

int ConsumidorFinalPelasAtividades(int Atividades, int AtividadesRevenda)
{
    return Atividades > 0 && AtividadesRevenda == 0 ? 1 : 0;
}

QString TextoDiasSemana(const DiasSemana &Dias)
{
    QStringList marcados;
    for (int i = 0; i < 7; ++i)
        if (Dias[std::size_t(i)])
            marcados << QString::number(i);
    // Monday and Wednesday give ";1,3"; with no day checked even the semicolon is left out.
    return marcados.isEmpty() ? QString() : QStringLiteral(";") + marcados.join(u',');
}

DiasSemana DiasSemanaDoTexto(const QString &Texto)
{
    DiasSemana dias{};
    QString t = Texto.trimmed();
    // The leading semicolon is optional when reading, so ";1,3" and "1,3" give the same days.
    if (t.startsWith(u';'))
        t.remove(0, 1);
    for (const QString &parte : t.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int d = parte.trimmed().toInt(&ok);
        // A part that is no number is skipped like one out of range: ";1,x,9" sets day 1 alone.
        if (ok && d >= 0 && d <= 6)
            dias[std::size_t(d)] = true;
    }
    return dias;
}

bool AceitaTeclaDiasPermitidos(QChar Tecla)
{
    return Tecla == QChar(8) || Tecla == QChar(13) || Tecla == u',' || (Tecla >= u'0' && Tecla <= u'9');
}

bool DiasPermitidosDigitaveis(const QString &Texto)
{
    for (QChar c : Texto)
        if (!AceitaTeclaDiasPermitidos(c))
            return false;
    return true;
}

bool ClienteIntegradoPDV(const Variant &CodigoCliente)
{
    const auto q = AbreSQL(QStringLiteral("SELECT /*PRG#4358*/ COUNT(*) %1 AND P.DATA_CANCELAMENTO IS NULL "
                                          "AND P.SITUACAO_INTEGRACAO = 'I'")
                               .arg(QLatin1String(EntradasDoCliente)),
                           {{"CODIGO_CLIENTE", CodigoCliente}});
    // COUNT(*) returns one row even when nothing matches, so the field can be read without testing
    // for an empty result.
    return q->Fields(0).AsInteger() > 0;
}

void CancelaExportacoesPDV(const Variant &CodigoCliente)
{
    Query q(QStringLiteral("Data_Base"));
    // Entries with a cancellation date or user already set are left out, so a repeated call keeps
    // the first cancellation's data.
    q.SQL.SetText(QStringLiteral("UPDATE /*PRG#4358*/ KAVRO_PDV.TABELA_EXPORTAR_PONTO_VENDA SET DATA_CANCELAMENTO = LOCALTIMESTAMP(0), "
                                 "USUARIO_CANCELAMENTO = USER WHERE ID_TABELA_EXPORTAR_PONTO_VENDA IN "
                                 "(SELECT P.ID_TABELA_EXPORTAR_PONTO_VENDA %1 AND P.DATA_CANCELAMENTO IS NULL "
                                 "AND P.USUARIO_CANCELAMENTO IS NULL)")
                      .arg(QLatin1String(EntradasDoCliente)));
    q.ParamByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente);
    q.ExecSQL();
}
