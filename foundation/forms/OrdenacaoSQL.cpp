/*
 * Rewrites the tail of a query's SQL so that the result is sorted by one column. One path works on
 * a list of lines and cuts at the last ORDER BY marker; the other works on the whole text and cuts
 * at the first. Both quote the column through NomeEntreAspas, and DirecaoAlternada builds the same
 * quoted clause to recognise the sort already there.
 */
#include "foundation/forms/OrdenacaoSQL.h"

QString NomeEntreAspas(const QString &campo)
{
    QString q = campo;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

int UltimaLinhaMarcador(const QStringList &sql, const QString &marcador)
{
    int k = 0;
    for (int i = 0; i < sql.size(); ++i)
        if (sql[i].contains(marcador))
            k = i;
    return k;
}

QStringList OrdenaPorMarcadores(QStringList sql, const QString &campo, RegraMarcadorWhere regra, const QString &sufixo)
{
    const int k = UltimaLinhaMarcador(sql, MarcadorOrderBy);
    const bool temWhere = sql.join(QLatin1Char('\n')).contains(MarcadorWhere);
    if (k > 0)
        sql.erase(sql.begin() + k, sql.end());
    // With the lines SELECT, marker, ORDER BY, k is 1: only SELECT survives the cut and SemOrderBy
    // adds no WHERE marker. temWhere was read before the cut, so under Ausente a WHERE marker
    // among the dropped lines still counts.
    const bool addWhere = regra == RegraMarcadorWhere::SemOrderBy ? k == 0 : !temWhere;
    if (addWhere)
        sql << MarcadorWhere;
    sql << MarcadorOrderBy << QStringLiteral("ORDER BY ") + NomeEntreAspas(campo) + sufixo;
    return sql;
}

QStringList LinhasDoTexto(const QString &texto)
{
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (t.isEmpty())
        return {};
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t.split(QLatin1Char('\n'));
}

QStringList OrdenaTextoPorColuna(const QString &sql, const QString &campo, const QString &sufixo)
{
    const int p = sql.indexOf(MarcadorOrderBy);
    QStringList linhas = p >= 0 ? LinhasDoTexto(sql.left(p))
                                : LinhasDoTexto(QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") X"));
    linhas << MarcadorOrderBy << QStringLiteral("ORDER BY ") + NomeEntreAspas(campo) + sufixo;
    return linhas;
}

QString DirecaoAlternada(const QString &sql, const QString &campo)
{
    const QString asc = QStringLiteral(" ASC /* ORDER ASC */");
    if (sql.contains(QStringLiteral("ORDER BY ") + NomeEntreAspas(campo) + asc))
        return QStringLiteral(" DESC /* ORDER DESC */");
    return asc;
}
