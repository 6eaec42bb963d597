/*
 * Builds the returns window in memory, without a form: the constructor creates two in-memory
 * tables, one row of instruction codes and an empty list of items, and then registers the object
 * in the global. Tests write to the public members and DevolveItem, and the process under test
 * reads the same data back through the overridden methods.
 */
#pragma once

// A stand-in of the product's returns window for the tests: it holds the
// state the returns process reads (kind, extent, weight break, company, the
// financial parameters' instruction codes and the returned items) over the
// demo order 9160 of customer 9001, and points F_DevolucaoMercadoria at
// itself while it lives.

#include "receivables/instrucoes/U_Instrucao_Titulo.h"

#include "platform/db/MemTable.h"

// Lives on the stack or as a fixture member; whatever uses the global must finish before it is
// destroyed.
class TF_DevolucaoMercadoria : public TDevolucaoMercadoria
{
public:
    TF_DevolucaoMercadoria()
    {
        v_SequencialPedido = 9160;
        v_SequencialNotaSaida = 91601;
        v_CodigoCliente = 9160;
        const char *const codigos[] = {"CODIGO_INSTRUCAO_PARCIAL", "CODIGO_INSTRUCAO_INTEGRAL", "CODIGO_BONIFICACAO",
                                       "CLASSIFICACAO_SEM_ENVIO", "DEVOLUCAO_OUTRA_VENDA_S_ENVIO"};
        // The columns have to be declared before CreateDataSet builds the table, and the row can
        // be appended only after that.
        for (const char *c : codigos)
            parametros.AddField(QLatin1String(c), FieldType::String, 10);
        parametros.CreateDataSet();
        parametros.Append();
        int codigo = 1;
        // Codes follow the order of the list: partial 1, integral 2, bonus 3, without sending 4,
        // other sale 5. Reordering the list changes the codes and breaks the match with
        // CodigoInstrucaoIntegral(), which returns a fixed 2.
        for (const char *c : codigos)
            parametros.FieldByName(QLatin1String(c)).SetAsString(QString::number(codigo++));
        parametros.Post();
        itens.AddField(QStringLiteral("SEQUENCIAL_PRODUTO"), FieldType::Float);
        itens.AddField(QStringLiteral("DESCONTO"), FieldType::Float);
        itens.AddField(QStringLiteral("QUANTIDADE"), FieldType::Float);
        itens.AddField(QStringLiteral("QUANTIDADE_CAIXAS"), FieldType::Float);
        itens.AddField(QStringLiteral("TIPO_UNIDADE_MEDIDA"), FieldType::String, 2);
        itens.AddField(QStringLiteral("VALOR_UNITARIO"), FieldType::Float);
        itens.AddField(QStringLiteral("UNIDADE_MEDIDA_FATURAMENTO"), FieldType::String, 6);
        itens.CreateDataSet();
        // Done last, so the global does not point at a window whose tables are still unbuilt.
        F_DevolucaoMercadoria = this;
    }
    ~TF_DevolucaoMercadoria() override
    {
        // Clears the global only if it still points here; when a second window has registered
        // itself meanwhile, destroying the first must not unhook it.
        if (F_DevolucaoMercadoria == this)
            F_DevolucaoMercadoria = nullptr;
    }
    // A returned item; Caixas, Unidade ("U" counted, "P" weighed), the unit
    // price and the billing unit are what the new order's items take.
    void DevolveItem(double Produto, double Desconto, double Quantidade, double Caixas = 0,
                     const QString &Unidade = QStringLiteral("P"), double Valor = 0, const QString &Faturamento = {})
    {
        itens.Append();
        itens.FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).SetAsFloat(Produto);
        itens.FieldByName(QStringLiteral("DESCONTO")).SetAsFloat(Desconto);
        itens.FieldByName(QStringLiteral("QUANTIDADE")).SetAsFloat(Quantidade);
        itens.FieldByName(QStringLiteral("QUANTIDADE_CAIXAS")).SetAsFloat(Caixas);
        itens.FieldByName(QStringLiteral("TIPO_UNIDADE_MEDIDA")).SetAsString(Unidade);
        itens.FieldByName(QStringLiteral("VALOR_UNITARIO")).SetAsFloat(Valor);
        // An omitted billing unit is left unassigned in the new row instead of being written as an
        // empty text.
        if (!Faturamento.isEmpty())
            itens.FieldByName(QStringLiteral("UNIDADE_MEDIDA_FATURAMENTO")).SetAsString(Faturamento);
        itens.Post();
    }

    // Tests change this directly, for example dados.Tipo = 8. Dados() returns a copy, so a change
    // made after that call is not seen by whoever holds the copy.
    DadosDevolucao dados;
    MemTable parametros, itens;

    DadosDevolucao Dados() const override { return dados; }
    Variant CodigoInstrucaoIntegral() const override { return Variant(2); }
    double EmpresaDevolucao() const override { return 1; }
    DataSet &Q_Parametros() override { return parametros; }
    // Lists the titles not yet settled that are linked to one order; the caller has to bind
    // SEQUENCIAL_PEDIDO before opening it. The quoted aliases keep their case and spaces as the
    // result's column names.
    QString SqlInstrucaoTitulo() const override
    {
        return QStringLiteral(
            "SELECT T.SEQUENCIAL_TITULO_RECEBER \"Chave\", T.NUMERO_TITULO \"Numero\", T.CODIGO_EMPRESA \"Codigo Empresa\",\n"
            "       T.CODIGO_ESPECIE \"Especie\", T.FAVORECIDO \"Favorecido\", T.DATA_VENCIMENTO \"Vencimento\",\n"
            "       T.VALOR \"Valor\", T.ABATIMENTO \"Abatimento\", T.NUMERO_TITULO_BANCO \"numero_titulo_banco\",\n"
            "       T.VALOR_ABERTO \"VALOR_ABERTO\"\n"
            "  FROM KAVRO_FIN.V_TITULO_RECEBER T\n"
            " WHERE T.DATA_BAIXA IS NULL\n"
            "   AND T.SEQUENCIAL_TITULO_RECEBER IN (SELECT R.SEQUENCIAL_TITULO_RECEBER\n"
            "         FROM KAVRO_FIN.RELACIONAMENTO_TITULO_RECEBER R WHERE R.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)");
    }
    // Hands out the table itself, not a copy, so moving its cursor or deleting from it affects the
    // test's view as well.
    DataSet &Q_WorkItemPedido() override { return itens; }
    void RetiraItemDevolvido() override
    {
        // Deletes the row the cursor is on, whichever that is, and does nothing on an empty table,
        // so it can be called before the first item.
        if (!itens.IsEmpty())
            itens.Delete();
    }
};
