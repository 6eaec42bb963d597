#include "purchases/returns/ProcessoDevolucao.h"

#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/db/Query.h"

#include <optional>

namespace ProcessoDevolucao {

namespace {

const char *const IncluiDevolucao = R"(SELECT KAVRO_VEN.PKG_DEVOLUCAO_PEDIDO__INCLUI_DEVOLUCAO(
       :P_SEQUENCIAL_PEDIDO, :P_SEQUENCIAL_NOTA_SAIDA, :P_CODIGO_MOTIVO_DEVOLUCAO, :P_TIPO_DEVOLUCAO,
       :P_SEQUENCIAL_PEDIDO_ABATIMENTO) P_ID_DEVOLUCAO_PEDIDO)";

const char *const AtualizaPedido = R"(SELECT KAVRO_VEN.PKG_DEVOLUCAO_PEDIDO__ATUALIZA_PEDIDO(
       :ID_DEVOLUCAO_PEDIDO, :SEQUENCIAL_PEDIDO, :CODIGO_MOTIVO_DEVOLUCAO, :SEQUENCIAL_PRODUTO, :TIPO_DEVOLUCAO,
       :DESCONTO, :QUANTIDADE_DEVOLVIDA, :SEQUENCIAL_PEDIDO_ABATIMENTO::NUMERIC))";

Variant ouNulo(double Valor) { return Valor != 0 ? Variant(Valor) : Variant(); }

} // namespace

QString TipoDevolucao(int Tipo, bool QuebraPeso)
{
    static const char *const letras[] = {"D", "R", "D", "B", "B", "D", "D", "D", "O"};
    if (Tipo < 0 || Tipo > 8)
        return {};
    return QuebraPeso ? QStringLiteral("Q") : QString::fromLatin1(letras[Tipo]);
}

QString ColunaInstrucao(int Tipo, int Abrangencia, bool QuebraPeso)
{
    if ((Tipo == 0 && QuebraPeso) || Tipo == 6)
        return QStringLiteral("CLASSIFICACAO_SEM_ENVIO");
    if (Tipo == 0 || Tipo == 1)
        return ColunaInstrucaoIntegral(Tipo, Abrangencia);
    if (Tipo == 3 || Tipo == 4)
        return QStringLiteral("CODIGO_BONIFICACAO");
    if (Tipo == 8)
        return QStringLiteral("DEVOLUCAO_OUTRA_VENDA_S_ENVIO");
    return {};
}

QString ColunaInstrucaoIntegral(int Tipo, int Abrangencia)
{
    if (Tipo != 0 && Tipo != 1)
        return {};
    return Abrangencia == 1 ? QStringLiteral("CODIGO_INSTRUCAO_INTEGRAL") : QStringLiteral("CODIGO_INSTRUCAO_PARCIAL");
}

double AtualizaPedidoDevolvido(Database &Base, TDevolucaoMercadoria &Devolucao, const AtualizacaoPedido &Dados)
{
    const DadosDevolucao estado = Devolucao.Dados();
    const QString tipo = TipoDevolucao(estado.Tipo, estado.QuebraPeso);
    OwnTransaction transacao(Base);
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
    const double id = inclui.FieldByName(QStringLiteral("P_ID_DEVOLUCAO_PEDIDO")).AsFloat();
    inclui.Close();

    DataSet &itens = Devolucao.Q_WorkItemPedido();
    for (itens.First(); !itens.Eof(); itens.Next()) {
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
    if (ponto)
        ponto->Release();
    transacao.Commit();
    Devolucao.v_IdDevolucaoPedido = id;
    return id;
}

} // namespace ProcessoDevolucao
