/*
 * Finds current accounts by number within a company, reads one for display and builds the look-up
 * statement. ResolveContaDigitada counts the matches first and asks for the key only when the
 * number is not held twice; such a key can then be given to LeContaCorrente. Typed numbers are
 * trimmed before they are compared.
 */
#include "banking/ContaCorrente.h"

#include "foundation/TextoSQL.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"

namespace {

// The statement must have both :numero and :empresa. The query returned is the caller's own, so it
// has to outlive whatever is read from it.
Query &abre(Query &q, const char *sql, const QString &numero, const Variant &empresa)
{
    q.SQL.SetText(QString::fromUtf8(sql));
    q.ParamByName(QStringLiteral("numero")).SetAsString(numero.trimmed());
    q.ParamByName(QStringLiteral("empresa")).SetValue(empresa);
    q.Open();
    return q;
}

} // namespace

int ContasComNumero(const QString &numero, const Variant &empresa)
{
    Query q(QStringLiteral("Data_Base"));
    return abre(q, R"(SELECT COUNT(1) FROM KAVRO_FIN.CONTA_CORRENTE C
  JOIN KAVRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA
 WHERE C.NUMERO_CONTA = :numero AND C.CODIGO_EMPRESA = :empresa)",
                numero, empresa)
        .Fields(0)
        .AsInteger();
}

Variant ChaveDaConta(const QString &numero, const Variant &empresa)
{
    Query q(QStringLiteral("Data_Base"));
    // The order makes the lowest key win when several accounts share the number.
    abre(q, R"(SELECT SEQUENCIAL_CONTA_CORRENTE FROM KAVRO_FIN.CONTA_CORRENTE
 WHERE NUMERO_CONTA = :numero AND CODIGO_EMPRESA = :empresa
 ORDER BY SEQUENCIAL_CONTA_CORRENTE)",
         numero, empresa);
    return q.IsEmpty() ? Variant() : q.Fields(0).Value();
}

ContaCorrenteMostrada LeContaCorrente(const Variant &chave)
{
    ContaCorrenteMostrada c;
    c.Chave = chave;
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QStringLiteral(R"(SELECT C.NUMERO_CONTA, C.NOME, C.CODIGO_INDICE, C.ATIVA,
       B.CODIGO_BANCO, B.NOME AS NOME_BANCO, A.CODIGO_AGENCIA, A.NOME AS NOME_AGENCIA
  FROM KAVRO_FIN.CONTA_CORRENTE C
  JOIN KAVRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA
  JOIN KAVRO_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO
 WHERE C.SEQUENCIAL_CONTA_CORRENTE = :chave)"));
    q.ParamByName(QStringLiteral("chave")).SetValue(chave);
    q.Open();
    if (q.IsEmpty())
        return c;
    auto t = [&q](const char *n) { return q.FieldByName(QString::fromLatin1(n)).AsString(); };
    // This has to come before the ATIVA test, which returns early and would otherwise leave an
    // inactive account without its index.
    c.Indice = q.FieldByName(QStringLiteral("CODIGO_INDICE")).Value();
    if (t("ATIVA") != u"S")
        return c;
    c.Numero = t("NUMERO_CONTA");
    c.Nome = t("NOME");
    c.CodigoBanco = t("CODIGO_BANCO");
    c.NomeBanco = t("NOME_BANCO");
    c.CodigoAgencia = t("CODIGO_AGENCIA");
    c.NomeAgencia = t("NOME_AGENCIA");
    return c;
}

ContaDigitada ResolveContaDigitada(const QString &numero, const Variant &empresa)
{
    ContaDigitada r;
    try {
        // Two matches give Duplicada and no key, one gives its key, none gives a null key. A
        // failed read also leaves Duplicada false and the key null, so callers should look at
        // Falhou first.
        r.Duplicada = ContasComNumero(numero, empresa) >= 2;
        if (!r.Duplicada)
            r.Chave = ChaveDaConta(numero, empresa);
    } catch (const Exception &) {
        r.Falhou = true;
    }
    return r;
}

QString PesquisaContaSQL(const Variant &empresa, const QString &numero)
{
    // The company goes in as an integer through arg() before the number is appended, so a "%1"
    // typed in the number is not taken for a placeholder.
    QString sql = QStringLiteral(R"(SELECT C.NUMERO_CONTA AS "Número Conta",
       C.NOME AS "Nome",
       A.NOME AS "Agência",
       C.SEQUENCIAL_CONTA_CORRENTE AS "ID"
  FROM KAVRO_FIN.CONTA_CORRENTE C
  JOIN KAVRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA
 WHERE C.ATIVA = 'S'
   AND C.CODIGO_EMPRESA = %1)")
                      .arg(empresa.toInt64());
    if (!numero.trimmed().isEmpty())
        sql += QStringLiteral("\n   AND C.NUMERO_CONTA = ") + LiteralTexto(numero.trimmed());
    return sql;
}
