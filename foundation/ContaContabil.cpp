/*
 * Reads the ledger account whose number is a commitment's code and answers what a record or a
 * look-up may do with it. LeContaContabil fills a plain struct that AplicaContaContabil then
 * applies to a record without querying the account again, so the reading has to come first. The
 * single visibility test and the look-up condition are built from one SQL text, which keeps a
 * typed code and a filtered list in agreement. No state is kept between calls.
 */
#include "foundation/ContaContabil.h"

#include "platform/db/Query.h"

#include <initializer_list>
#include <memory>
#include <utility>

namespace {

// Several accounts can match one number, so the ordering puts the company's own before one matched
// through FILIAL, then takes the lowest code. HAVING COUNT(*) = 1 leaves the object null for zero
// or several rows: objects 7 and 9 give count 2 and a null object, 7 alone gives count 1 and
// object 7.
const char *const Conta = R"(SELECT CC.CODIGO_CONTA_CONTABIL,
       COALESCE(CC.POSSUI_CENTRO_CUSTO, 0) POSSUI_CENTRO_CUSTO,
       (SELECT COUNT(*) FROM KAVRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO O
         WHERE O.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL) POSSUI_OBJETO_CUSTO,
       (SELECT MIN(O.CODIGO_OBJETO_CUSTO) FROM KAVRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO O
         WHERE O.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL
        HAVING COUNT(*) = 1) CODIGO_OBJETO_CUSTO,
       CC.CONTA,
       CC.DESCRICAO
  FROM KAVRO_FIS.CONTA_CONTABIL CC
 WHERE CC.CONTA = :codigo_empenho
   AND (CC.CODIGO_EMPRESA = :codigo_empresa
        OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KAVRO_FIS.FILIAL F
                                  WHERE F.CODIGO_EMPRESA_FILIAL = :codigo_empresa))
 ORDER BY CASE WHEN CC.CODIGO_EMPRESA = :codigo_empresa THEN 0 ELSE 1 END, CC.CODIGO_CONTA_CONTABIL
 LIMIT 1)";

const char *const ObjetoDaConta = R"(SELECT COUNT(*)
  FROM KAVRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO X
  JOIN KAVRO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = X.CODIGO_OBJETO_CUSTO
 WHERE X.CODIGO_CONTA_CONTABIL = :conta
   AND X.CODIGO_OBJETO_CUSTO = :objeto
   AND O.ATIVO = 1)";

// Bound or written as a number, the company enters the condition the same
// way. The aliases inside are the condition's own, so that the column given
// (qualified by the caller) is never taken for one of them.
QString condicaoVisivel(const QString &coluna, const QString &empresa)
{
    // The two-argument arg() fills both texts in one pass, so a "%2" inside the column text would
    // not be substituted; both places of %2 receive the company.
    return QStringLiteral("EXISTS (SELECT 1 FROM KAVRO_GER.EMPENHO EV\n"
                          "                 JOIN KAVRO_FIS.CONTA_CONTABIL CV ON CV.CONTA = EV.CODIGO_EMPENHO\n"
                          "                WHERE EV.CODIGO_EMPENHO = %1\n"
                          "                  AND EV.ATIVO = 1\n"
                          "                  AND EV.TIPO_EMPENHO_FINANCEIRO = 1\n"
                          "                  AND KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(CV.CODIGO_CONTA_CONTABIL) = 0\n"
                          "                  AND (CV.CODIGO_EMPRESA = %2\n"
                          "                       OR CV.CODIGO_EMPRESA IN (SELECT FV.CODIGO_EMPRESA FROM KAVRO_FIS.FILIAL FV\n"
                          "                                                 WHERE FV.CODIGO_EMPRESA_FILIAL = %2)))")
        .arg(coluna, empresa);
}

std::unique_ptr<Query> abre(const QString &sql, std::initializer_list<std::pair<const char *, Variant>> binds)
{
    auto q = std::make_unique<Query>(QStringLiteral("Data_Base"));
    q->SQL.SetText(sql);
    for (const auto &[nome, v] : binds)
        q->ParamByName(QString::fromLatin1(nome)).SetValue(v);
    q->Open();
    return q;
}

bool vazio(const Variant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

} // namespace

ContaContabil LeContaContabil(const QString &Empenho, const Variant &Empresa)
{
    ContaContabil c;
    const QString empenho = Empenho.trimmed();
    // A blank key leaves the defaults, so the caller sees Existe false and no query runs.
    if (empenho.isEmpty() || vazio(Empresa))
        return c;
    const auto q = abre(QString::fromUtf8(Conta), {{"codigo_empenho", empenho}, {"codigo_empresa", Empresa}});
    if (q->IsEmpty())
        return c;
    c.Existe = true;
    c.Codigo = q->Fields(0).Value();
    c.PossuiCentroCusto = q->Fields(1).AsInteger();
    c.PossuiObjetoCusto = q->Fields(2).AsInteger();
    c.ObjetoUnico = q->Fields(3).Value();
    c.Conta = q->Fields(4).AsString();
    c.Descricao = q->Fields(5).AsString();
    if (!c.ObjetoUnico.isNull()) {
        const auto o = abre(QStringLiteral("SELECT DESCRICAO FROM KAVRO_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = :o"),
                            {{"o", c.ObjetoUnico}});
        c.DescricaoObjetoUnico = o->IsEmpty() ? QString() : o->Fields(0).AsString();
    }
    return c;
}

bool AplicaContaContabil(DataSet &Registro, const ContaContabil &Conta)
{
    Field &objeto = Registro.FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO"));
    Field *descricao = Registro.FindField(QStringLiteral("DESCRICAO_OBJETO_CUSTO"));
    // With cost centre 1, a single object is written and the choice closed (false), while zero or
    // three objects leave the record untouched and the choice open (true).
    if (Conta.PossuiCentroCusto == 1 && Conta.PossuiObjetoCusto == 1) {
        objeto.SetValue(Conta.ObjetoUnico);
        if (descricao)
            descricao->SetAsString(Conta.DescricaoObjetoUnico);
        return false;
    }
    if (Conta.PossuiCentroCusto != 0)
        return true;
    // No cost centre, which is also what an account not found carries: an object already on the
    // record is removed.
    objeto.Clear();
    if (descricao)
        descricao->Clear();
    return false;
}

bool ObjetoCustoDaConta(const Variant &CodigoConta, const Variant &Objeto)
{
    if (vazio(CodigoConta) || vazio(Objeto))
        return false;
    return abre(QString::fromUtf8(ObjetoDaConta), {{"conta", CodigoConta}, {"objeto", Objeto}})->Fields(0).AsInteger() > 0;
}

bool ContaContabilVisivel(const QString &Empenho, const Variant &Empresa)
{
    if (Empenho.trimmed().isEmpty() || vazio(Empresa))
        return false;
    // Here the code is a bind rather than a column, so the shared condition receives casts that
    // give both binds a definite type.
    const auto q = abre(QStringLiteral("SELECT CASE WHEN %1 THEN 1 ELSE 0 END")
                            .arg(condicaoVisivel(QStringLiteral("CAST(:empenho AS varchar)"),
                                                 QStringLiteral("CAST(:empresa AS numeric)"))),
                        {{"empenho", Empenho.trimmed()}, {"empresa", Empresa}});
    return q->Fields(0).AsInteger() == 1;
}

QString CondicaoContaContabilVisivel(const QString &ColunaEmpenho, const Variant &Empresa)
{
    bool numero = false;
    // Only a whole number gets into the SQL text: "12" is written as 12, while an empty or "12.5"
    // company fails the conversion. ColunaEmpenho is inserted as given, so it must be a column
    // expression.
    const qlonglong empresa = Empresa.toString().trimmed().toLongLong(&numero);
    // No company: no account is visible.
    return numero ? condicaoVisivel(ColunaEmpenho, QString::number(empresa)) : QStringLiteral("1 = 0");
}
