/*
 * Creates the named queries of the purchase-order approval and builds the text that lists
 * undecided orders, with or without a lower value limit.
 */
#include "purchases/orders/OrdemCompraSQL.h"

#include "platform/db/Query.h"

namespace OrdemCompraSQL {

Query *Consulta(QObject *Dono, const char *Nome, const QString &Sql)
{
    // The query is returned unopened; the caller sets its parameters first.
    auto *q = new Query(QStringLiteral("Data_Base"), Dono);
    q->setObjectName(QString::fromLatin1(Nome));
    q->SQL.SetText(Sql);
    return q;
}

QString Ordens(bool minimo)
{
    // The limit and the minimum compare the foreseen total, so the order
    // rows are a derived table first.
    QString sql = QStringLiteral("/*PRG #1478*/ SELECT X.* FROM (\nSELECT ") + QString::fromUtf8(ColunasOrdem) +
                  QStringLiteral(R"(
  FROM KAVRO_MAT.ORDEM_COMPRA O
  JOIN KAVRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR
 WHERE COALESCE(O.ENVIADA, 0) = 0
   AND O.CODIGO_FORNECEDOR > 0
   AND (O.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0)
   AND O.APROVADO IS NULL
   AND KAVRO.PERMISSAO_EMPRESA(O.CODIGO_EMPRESA) = 1
   AND O.WORKFLOW = 1
   AND (O.ANO_PROCESSO IS NULL) = (O.NUMERO_PROCESSO IS NULL)) X
 WHERE X.VALOR_TOTAL_PREVISTO <= KAVRO_MAT.VALOR_LIMITE_ORDEM_COMPRA(X.NUMERO_ORDEM_COMPRA, X.ANO_ORDEM_COMPRA, X.CODIGO_EMPRESA))");
    // Extends the outer WHERE, so it has to be appended before the ORDER BY. The upper limit stays
    // in force, which leaves the orders between minimum and limit.
    if (minimo)
        sql += QStringLiteral("\n   AND X.VALOR_TOTAL_PREVISTO >= KAVRO_MAT.PKG_ALCADA__VALOR_MINIMO(X.CODIGO_EMPRESA)");
    sql += QStringLiteral("\n ORDER BY X.DATA_EMISSAO, X.ANO_ORDEM_COMPRA, X.NUMERO_ORDEM_COMPRA");
    return sql;
}

} // namespace OrdemCompraSQL
