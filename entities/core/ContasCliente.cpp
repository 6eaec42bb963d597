/*
 * Checks one customer account row before it is accepted and fills in the keys that its typed codes
 * stand for. The tests run in a fixed order, category, account, history, company, and the first
 * that fails returns its message with the column concerned. An empty result means the row passed.
 */
#include "entities/core/ContasCliente.h"

#include "entities/core/ContasPapel.h"

#include "foundation/ConsultaSQL.h"

#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/types/Exception.h"

namespace ContasCliente {

RecusaConta VerificaContaCategoria(DataSet &Linha, const Variant &EmpresaSessao)
{
    // Trimmed, so a field holding only spaces counts as not filled in.
    const auto texto = [&](const char *c) { return Linha.FieldByName(QLatin1String(c)).AsString().trimmed(); };
    const QString categoria = texto("SEQUENCIAL_CATEGORIA_PEDIDO");
    if (categoria.isEmpty())
        return {QStringLiteral("É necessário informar a categoria do pedido!"), QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")};
    if (ValorSQL("SELECT /*PRG#4358*/ 1 FROM KAVRO_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C",
                 {{"C", Linha.FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).Value()}})
            .isNull())
        return {QStringLiteral("Categoria do pedido não cadastrada!"), QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")};
    const QString conta = texto("NUMERO_CONTA");
    if (conta.isEmpty())
        return {QStringLiteral("A conta contábil deve ser informada!"), QStringLiteral("NUMERO_CONTA")};
    const Field &empresaLinha = Linha.FieldByName(QStringLiteral("CODIGO_EMPRESA"));
    // The session's company stands in only for the account search; the row's own field stays null.
    const Variant empresa = empresaLinha.IsNull() ? EmpresaSessao : empresaLinha.Value();
    // An account qualifies if it belongs to the company or to one that has the company as a
    // branch: with 5 registered as a branch of 1, accounts of both are found. It must also appear
    // in CONTA_CONTABIL_CLIENTE. If several match, the lowest code is the one examined.
    const auto q = AbreSQL("SELECT /*PRG#4358*/ CC.CODIGO_CONTA_CONTABIL, CC.ATIVO, "
                           "KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) AS FILHOS "
                           "FROM KAVRO_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = :CONTA "
                           "AND (CC.CODIGO_EMPRESA = :EMPRESA OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA "
                           "FROM KAVRO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA)) "
                           "AND EXISTS (SELECT 1 FROM KAVRO_FIS.CONTA_CONTABIL_CLIENTE X "
                           "WHERE X.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL) ORDER BY CC.CODIGO_CONTA_CONTABIL",
                           {{"CONTA", conta}, {"EMPRESA", empresa}});
    if (q->IsEmpty())
        return {QStringLiteral("Conta Contábil não cadastrada para empresa informada, ou esta incorreta!!"),
                QStringLiteral("NUMERO_CONTA")};
    if (q->FieldByName(QStringLiteral("ATIVO")).AsInteger() == 0)
        return {QStringLiteral("Conta Contábil informada está desativada!!"), QStringLiteral("NUMERO_CONTA")};
    // Only an account without children is accepted.
    if (q->FieldByName(QStringLiteral("FILHOS")).AsFloat() > 0)
        return {QStringLiteral("Conta Contábil informada não é de último nível!!"), QStringLiteral("NUMERO_CONTA")};
    // Stored before the history and company tests, so the row keeps this key even when one of them
    // refuses.
    Linha.FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).SetValue(q->FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).Value());
    if (!texto("CODIGO_HISTORICO").isEmpty()) {
        const Variant id = ValorSQL("SELECT /*PRG#4358*/ ID_HISTORICO FROM KAVRO_FIS.HISTORICO WHERE CODIGO_HISTORICO = :H",
                                    {{"H", Linha.FieldByName(QStringLiteral("CODIGO_HISTORICO")).Value()}});
        if (id.isNull())
            return {QStringLiteral("Histórico não cadastrado!!"), QStringLiteral("CODIGO_HISTORICO")};
        Linha.FieldByName(QStringLiteral("ID_HISTORICO")).SetValue(id);
    } else {
        // Without a history code, a key left from an earlier one must not survive.
        Linha.FieldByName(QStringLiteral("ID_HISTORICO")).Clear();
    }
    // Applies only to a company written in the row; the || asks for the user's permission only
    // once the chart of accounts is found. This refusal names no column.
    if (!empresaLinha.IsNull()
        && (!ContasPapel::EmpresaComPlano(empresaLinha.Value())
            || ValorSQL("SELECT /*PRG#4358*/ KAVRO.PERMISSAO_EMPRESA(:EMPRESA)", {{"EMPRESA", empresaLinha.Value()}}).toInt() != 1))
        return {QStringLiteral("A Empresa informada não possui plano de contas cadastrado ou o usuário não tem permissão para "
                               "usá-la!!"),
                {}};
    return {};
}

} // namespace ContasCliente
