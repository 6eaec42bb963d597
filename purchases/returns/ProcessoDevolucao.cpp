/*
 * Records the return of an order's goods and maps the return kind to the letter and the
 * instruction column that go with it. AtualizaPedidoDevolvido obtains one return id, then checks
 * and updates the items one by one under that id, inside a single transaction or a savepoint of
 * the caller's. A SaldoInsuficiente from any item leaves before the release and the commit. The
 * new id reaches the TDevolucaoMercadoria object only once everything has gone through.
 */
#include "purchases/returns/ProcessoDevolucao.h"

#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/db/Query.h"
#include "platform/types/Format.h"

#include <cmath>

#include <optional>

namespace ProcessoDevolucao {

namespace {

// Zero stands for "no key" in the numeric fields of AtualizacaoPedido, so it is sent as null and
// not as a key 0.
Variant ouNulo(double Valor) { return Valor != 0 ? Variant(Valor) : Variant(); }

QString quantidade(double Valor) { return FormatFloat(QStringLiteral("0.000"), Valor); }

// Locks the order's items of the product and refuses a quantity that is not
// above zero or is beyond what is left of them (compared to the thousandth,
// as stored).
void VerificaSaldo(double Pedido, const Variant &Produto, double Quantidade)
{
    Query saldo(QStringLiteral("Data_Base"));
    saldo.SQL.SetText(QString::fromUtf8(SaldoItem));
    saldo.ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO")).SetValue(Variant(Pedido));
    saldo.ParamByName(QStringLiteral("SEQUENCIAL_PRODUTO")).SetValue(Produto);
    saldo.Open();
    // Goes through qint64 because QString::number of a double keeps six significant digits:
    // 1234567 would read 1.23457e+06 in the message.
    const QString produto = QString::number(qint64(Produto.toDouble()));
    const QString pedido = QString::number(qint64(Pedido));
    // Must come before the quantity checks, whose messages read DESCRICAO from this row.
    if (saldo.IsEmpty())
        throw SaldoInsuficiente(QStringLiteral("O produto %1 não pertence ao pedido %2.").arg(produto, pedido));
    // Judged in whole thousandths, so 0.0004 counts as zero and is refused.
    if (std::llround(Quantidade * 1000) <= 0)
        throw SaldoInsuficiente(
            QStringLiteral("A quantidade a devolver do produto %1 (%2) do pedido %3 deve ser maior que zero: a devolver %4.")
                .arg(produto, saldo.FieldByName(QStringLiteral("DESCRICAO")).AsString(), pedido, quantidade(Quantidade)));
    const double resta = saldo.FieldByName(QStringLiteral("SALDO")).AsFloat();
    // Rounding both sides keeps binary noise from refusing a full return: 1.2004 against a balance
    // of 1.200 is 1200 against 1200 and passes, while 1.201 is refused.
    if (std::llround(Quantidade * 1000) > std::llround(resta * 1000))
        throw SaldoInsuficiente(
            QStringLiteral("Quantidade a devolver maior que o saldo do item %1 (%2) do pedido %3: a devolver %4, saldo %5.")
                .arg(produto, saldo.FieldByName(QStringLiteral("DESCRICAO")).AsString(), pedido, quantidade(Quantidade),
                     quantidade(resta)));
}

} // namespace

// The letter comes from a table indexed by kind, 0 to 8; a kind outside it gives an empty string
// even with QuebraPeso. For a valid kind QuebraPeso overrides the table: kind 3 gives "B", or "Q"
// with it.
QString TipoDevolucao(int Tipo, bool QuebraPeso)
{
    static const char *const letras[] = {"D", "R", "D", "B", "B", "D", "D", "D", "O"};
    if (Tipo < 0 || Tipo > 8)
        return {};
    return QuebraPeso ? QStringLiteral("Q") : QString::fromLatin1(letras[Tipo]);
}

QString ColunaInstrucao(int Tipo, int Abrangencia, bool QuebraPeso)
{
    // Has to precede the test for kinds 0 and 1, which would otherwise take a kind 0 with
    // QuebraPeso.
    if ((Tipo == 0 && QuebraPeso) || Tipo == 6)
        return QStringLiteral("CLASSIFICACAO_SEM_ENVIO");
    if (Tipo == 0 || Tipo == 1)
        return ColunaInstrucaoIntegral(Tipo, Abrangencia);
    if (Tipo == 3 || Tipo == 4)
        return QStringLiteral("CODIGO_BONIFICACAO");
    if (Tipo == 8)
        return QStringLiteral("DEVOLUCAO_OUTRA_VENDA_S_ENVIO");
    // Kinds 2, 5 and 7, and those out of range, have no column.
    return {};
}

QString ColunaInstrucaoIntegral(int Tipo, int Abrangencia)
{
    if (Tipo != 0 && Tipo != 1)
        return {};
    // Any Abrangencia other than 1 counts as partial.
    return Abrangencia == 1 ? QStringLiteral("CODIGO_INSTRUCAO_INTEGRAL") : QStringLiteral("CODIGO_INSTRUCAO_PARCIAL");
}

std::optional<Agrupamento> LeAgrupamento(double Pedido)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(PedidoAgrupado));
    q.ParamByName(QStringLiteral("sequencial_pedido")).SetValue(Variant(Pedido));
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    return Agrupamento{q.FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).AsFloat(),
                       q.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).AsFloat()};
}

double AtualizaPedidoDevolvido(Database &Base, TDevolucaoMercadoria &Devolucao, const AtualizacaoPedido &Dados)
{
    const DadosDevolucao estado = Devolucao.Dados();
    const QString tipo = TipoDevolucao(estado.Tipo, estado.QuebraPeso);
    OwnTransaction transacao(Base);
    // Declared after transacao, so it is destroyed before it when an exception unwinds.
    std::optional<ScopedSavepoint> ponto;
    if (!transacao.Own())
        ponto.emplace(Base, QStringLiteral("atualiza_pedido_devolvido"));

    Query inclui(QStringLiteral("Data_Base"));
    inclui.SQL.SetText(QString::fromUtf8(IncluiDevolucao));
    inclui.ParamByName(QStringLiteral("P_SEQUENCIAL_PEDIDO")).SetValue(Variant(Devolucao.v_SequencialPedido));
    inclui.ParamByName(QStringLiteral("P_SEQUENCIAL_NOTA_SAIDA")).SetValue(ouNulo(Dados.NotaSaida));
    inclui.ParamByName(QStringLiteral("P_CODIGO_MOTIVO_DEVOLUCAO")).SetValue(Variant(Dados.Motivo));
    inclui.ParamByName(QStringLiteral("P_TIPO_DEVOLUCAO")).SetValue(Variant(tipo));
    inclui.ParamByName(QStringLiteral("P_SEQUENCIAL_PEDIDO_ABATIMENTO")).SetValue(ouNulo(Dados.PedidoAbatimento));
    inclui.Open();
    // Read before Close and before the loop, since each item update carries this id.
    const double id = inclui.FieldByName(QStringLiteral("P_ID_DEVOLUCAO_PEDIDO")).AsFloat();
    inclui.Close();

    DataSet &itens = Devolucao.Q_WorkItemPedido();
    // Each item is checked just before its own update, so for a product listed twice the second
    // check runs after the first update. The loop moves the cursor of the shared work dataset and
    // leaves it at the end.
    for (itens.First(); !itens.Eof(); itens.Next()) {
        VerificaSaldo(Devolucao.v_SequencialPedido, itens.FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).Value(),
                      itens.FieldByName(QStringLiteral("QUANTIDADE")).AsFloat());
        Query atualiza(QStringLiteral("Data_Base"));
        atualiza.SQL.SetText(QString::fromUtf8(AtualizaPedido));
        atualiza.ParamByName(QStringLiteral("ID_DEVOLUCAO_PEDIDO")).SetValue(Variant(id));
        atualiza.ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO")).SetValue(Variant(Devolucao.v_SequencialPedido));
        atualiza.ParamByName(QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO")).SetValue(Variant(Dados.Motivo));
        atualiza.ParamByName(QStringLiteral("SEQUENCIAL_PRODUTO"))
            .SetValue(itens.FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).Value());
        atualiza.ParamByName(QStringLiteral("TIPO_DEVOLUCAO")).SetValue(Variant(tipo));
        atualiza.ParamByName(QStringLiteral("DESCONTO")).SetValue(itens.FieldByName(QStringLiteral("DESCONTO")).Value());
        atualiza.ParamByName(QStringLiteral("QUANTIDADE_DEVOLVIDA"))
            .SetValue(itens.FieldByName(QStringLiteral("QUANTIDADE")).Value());
        atualiza.ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO_ABATIMENTO")).SetValue(ouNulo(Dados.PedidoAbatimento));
        atualiza.Open();
        atualiza.Close();
    }
    // The savepoint exists only when the transaction is not this function's own.
    if (ponto)
        ponto->Release();
    transacao.Commit();
    // Assigned last, so a failed item or commit leaves the previous id in place.
    Devolucao.v_IdDevolucaoPedido = id;
    return id;
}

} // namespace ProcessoDevolucao
