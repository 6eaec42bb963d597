/*
 * Reads the header of a re-invoicing order, starts a new one and checks it before it is saved.
 * PreencheNovoPedido gives the record its key and first values, VerificaPedido then tests the
 * typed codes and turns them into the keys the table needs, and Tabela says how the record is
 * written. The record itself is the shared state: some steps fill fields that later steps read. An
 * order that passes the first thirteen checks is entered under key 0 of the IN list, from which
 * the shipment and the list of posted orders are built.
 */
#include "purchases/returns/PedidoDevolucao.h"

#include "purchases/returns/ConsultaDevolucao.h"

#include "foundation/U_KAVRO.h"

#include "platform/db/Query.h"

namespace PedidoDevolucao {

// Returns one order with its descriptions, totals and two derived states; an order whose SITUACAO
// is 'C' is left out, and a null counts as 'A'. The inner joins need their rows: an order without,
// say, a sales region gives no row at all. SITUACAO_PEDIDO is 'C' from the minimum up: with a
// minimum of 500, a total of 480 gives 'E' and 500 gives 'C', but an order without items stays 'E'
// even with no minimum. An invoice outranks a shipment, so an order with both shows FATURADO.
const char *const Pedido = R"(SELECT X.*,
       CASE WHEN X.QUANTIA_ITENS > 0 AND X.VALOR_TOTAL >= X.PEDIDO_MINIMO THEN 'C' ELSE 'E' END SITUACAO_PEDIDO,
       CASE WHEN X.NOTA_SAIDA > 0 THEN 'FATURADO' WHEN X.SEQUENCIAL_ROMANEIO IS NULL THEN 'ABERTO'
            ELSE 'EXPEDIDO' END CONDICAO_PEDIDO,
       SUM(X.VALOR_TOTAL) OVER () VALOR_TOTAL_GERAL, SUM(X.PESO) OVER () TOTAL_PESO, COUNT(*) OVER () TOTAL_PEDIDO
  FROM (SELECT P.*,
               DATE_TRUNC('day', P.DATA_EMISSAO) EMISSAO,
               RV.NOME REGIAO_VENDA,
               EC.CODIGO_ENTIDADE CODIGO_ENTIDADE_CLIENTE, C.CGC CGC_CLIENTE, C.NOME_FANTAZIA NOME_FANTASIA_CLIENTE,
               C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, C.SEQUENCIAL_SITUACAO_CLIENTE,
               SC.DESCRICAO DESCRICAO_SITUACAO_CLIENTE, C.SEQUENCIAL_TABELA_PRECO TABELA_CLIENTE,
               TP.NUMERO_TABELA, TP.DESCRICAO DESCRICAO_TABELA_PRECO,
               CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO,
               ER.CODIGO_ENTIDADE CODIGO_ENTIDADE_REPRESENTANTE, R.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE,
               R.NOME_FANTASIA NOME_FANTASIA_REPRESENTANTE,
               ESP.DESCRICAO DESCRICAO_ESPECIE_COBRANCA, CAT.DESCRICAO DESCRICAO_CATEGORIA,
               COALESCE(I.VALOR_TOTAL, 0) VALOR_TOTAL,
               COALESCE((SELECT MAX(ECR.PEDIDO_MINIMO) FROM KAVRO_FIN.ESPECIE_COBRANCA_REPRES ECR
                          WHERE ECR.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
                            AND ECR.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA), 0) PEDIDO_MINIMO,
               COALESCE(I.QUANTIA_ITENS, 0) QUANTIA_ITENS,
               (SELECT COUNT(*) FROM KAVRO_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) NOTA_SAIDA,
               COALESCE(I.PESO, 0) PESO,
               RO.NUMERO_LACRE, EMP.RAZAO_SOCIAL, SCM.DESCRICAO DESCRICAO_SECAO_COMERCIAL,
               R.PERCENTUAL_LIMITE_PEDIDO,
               EV.CODIGO_EQUIPE_VENDA, EV.DESCRICAO DESCRICAO_EQUIPE_VENDA
          FROM KAVRO_VEN.PEDIDO P
          JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
          JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
          JOIN KAVRO_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO
          JOIN KAVRO_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO
          JOIN KAVRO_VEN.CATEGORIA_PEDIDO CAT ON CAT.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO
          JOIN KAVRO_FIN.SITUACAO_CLIENTE SC ON SC.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE
          JOIN KAVRO_FIN.ESPECIE_COBRANCA ESP ON ESP.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA
          JOIN KAVRO_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE
          JOIN KAVRO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = R.ID_ENTIDADE
          JOIN KAVRO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA
          JOIN KAVRO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = P.CODIGO_EMPRESA
          LEFT JOIN KAVRO_VEN.ROMANEIO RO ON RO.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO
          LEFT JOIN KAVRO_VEN.SECAO_COMERCIAL SCM ON SCM.ID_SECAO_COMERCIAL = P.ID_SECAO_COMERCIAL
          LEFT JOIN KAVRO_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = P.ID_EQUIPE_VENDA
          LEFT JOIN LATERAL (
               SELECT SUM(CASE WHEN IP.TIPO_UNIDADE = 'U'
                               THEN COALESCE(IP.QUANTIDADE, 0) * COALESCE(PR.PESO_LIQUIDO, 0) * COALESCE(IP.PRECO_UNITARIO, 0)
                               ELSE COALESCE(IP.QUANTIDADE, 0) * COALESCE(IP.PRECO_UNITARIO, 0) END) VALOR_TOTAL,
                      SUM(CASE WHEN IP.TIPO_UNIDADE = 'P' THEN COALESCE(IP.QUANTIDADE, 0)
                               ELSE COALESCE(PR.PESO_LIQUIDO, 0) * COALESCE(IP.QUANTIDADE, 0) END) PESO,
                      COUNT(*) QUANTIA_ITENS
                 FROM KAVRO_VEN.ITEM_PEDIDO IP
                 LEFT JOIN KAVRO_MAT.PRODUTO PR ON PR.CODIGO_PRODUTO = IP.CODIGO_PRODUTO
                WHERE IP.NUMERO_PEDIDO = P.NUMERO_PEDIDO) I ON TRUE
         WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
           AND COALESCE(P.SITUACAO, 'A') <> 'C') X)";

// Each column can carry one expression for the insert and another for the modify. MERCADO shows
// the difference: the insert stores it as given, while the modify turns a null into 'I'. Fields of
// the Pedido query that are absent from this list, such as the descriptions and totals, are for
// display and checks only. The table is built on the first call and shared afterwards.
const TabelaGravada &Tabela()
{
    // Written by the modify only: the insert leaves them to the table's defaults.
    static const auto soAlteracao = [](const char *coluna, const char *alteracao) {
        return ColunaGravada{coluna, "DEFAULT", alteracao};
    };
    static const TabelaGravada tabela{
        "KAVRO_VEN.PEDIDO",
        {"SEQUENCIAL_PEDIDO"},
        {{"NUMERO_PEDIDO", nullptr, nullptr, true},
         {"CODIGO_EMPRESA", nullptr, nullptr, true},
         {"DATA_EMISSAO"},
         {"SEQUENCIAL_CATEGORIA_PEDIDO"},
         {"CODIGO_CLIENTE"},
         {"SEQUENCIAL_TABELA_PRECO"},
         {"SEQUENCIAL_CONDICAO_PAGAMENTO"},
         {"CODIGO_REPRESENTANTE"},
         soAlteracao("COMISSAO", "COALESCE(:COMISSAO, 0)"),
         {"DATA_CHEGADA"},
         soAlteracao("SEQUENCIAL_COTA", ":SEQUENCIAL_COTA"),
         soAlteracao("SEQUENCIAL_REDESPACHO", ":SEQUENCIAL_REDESPACHO"),
         {"DESCONTO_PROMOCIONAL", "COALESCE(:DESCONTO_PROMOCIONAL, 0)"},
         {"DESCONTO_CONCEDIDO", "COALESCE(:DESCONTO_CONCEDIDO, 0)"},
         {"DESCONTO_DUPLICATA", "COALESCE(:DESCONTO_DUPLICATA, 0)"},
         {"DESCONTO_ESPECIAL", "COALESCE(:DESCONTO_ESPECIAL, 0)"},
         {"PEDIDO_CLIENTE", "COALESCE(:PEDIDO_CLIENTE, 'S/N')"},
         soAlteracao("PREFERENCIA_FATURAMENTO", ":PREFERENCIA_FATURAMENTO"),
         {"MERCADO", ":MERCADO", "COALESCE(:MERCADO, 'I')"},
         {"OBSERVACAO"},
         {"OBSERVACAO_NOTA"},
         soAlteracao("VALOR_FRETE", ":VALOR_FRETE"),
         soAlteracao("CODIGO_NATUREZA_OPERACAO", ":CODIGO_NATUREZA_OPERACAO"),
         soAlteracao("CODIGO_NATUREZA_REMESSA", ":CODIGO_NATUREZA_REMESSA"),
         {"USUARIO_DIGITACAO"},
         {"FORMA_PEDIDO"},
         {"ID_ESPECIE_COBRANCA"},
         {"SITUACAO", nullptr, nullptr, true},
         {"ORDEM_CARREGAMENTO", nullptr, nullptr, true},
         {"SEQUENCIAL_REGIAO_VENDA"},
         {"DATA_CANCELAMENTO"},
         {"DATA_ENTREGA"},
         {"ID_SECAO_COMERCIAL"},
         {"ID_EQUIPE_VENDA"}}};
    return tabela;
}

namespace {

const char *const OcorrenciaPedido = R"(INSERT INTO KAVRO_VEN.OCORRENCIA_PEDIDO
       (ID_OCORRENCIA_PEDIDO, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, USUARIO_ULT_ALT_PEDIDO, DATA_ULT_ALTERACAO,
        DATA_PEDIDO, STATUS_PEDIDO, STATUS_FATURAMENTO)
VALUES (:ID_OCORRENCIA_PEDIDO, :SEQUENCIAL_PEDIDO, :CODIGO_EMPRESA, :USUARIO, KAVRO.SYSDATE(), KAVRO.SYSDATE(), 0, 0))";

// Both sides are cut to the date, so the time of day of an order does not matter.
const char *const PedidoNoDia = R"(SELECT COUNT(*) FROM KAVRO_VEN.PEDIDO
 WHERE CODIGO_CLIENTE = :CLIENTE AND CAST(DATA_EMISSAO AS DATE) = CAST(:DIA AS DATE))";

// Only the newest history row decides: a block followed by a later row of another type no longer
// counts.
const char *const UltimoBloqueio = R"(SELECT TIPO FROM KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE
 WHERE CODIGO_CLIENTE = :CLIENTE ORDER BY DATA DESC LIMIT 1)";

// A link removed from the customer keeps its row with the removal's date.
const char *const ClienteDoRepresentante = R"(SELECT COUNT(*) FROM KAVRO_FIN.CLIENTE_REPRESENTANTE
 WHERE CODIGO_CLIENTE = :CLIENTE AND CODIGO_REPRESENTANTE = :REPRESENTANTE AND DATA_EXCLUSAO IS NULL)";

// CURRENT_USER is the database login, so the teams are those of whoever is connected. The casts
// give PostgreSQL a type for a code that may be null; a null code returns all teams of that user.
const char *const EquipesDoUsuario = R"(SELECT EV.ID_EQUIPE_VENDA, EV.CODIGO_EQUIPE_VENDA, EV.DESCRICAO
  FROM KAVRO_VEN.EQUIPE_VENDA EV
  JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO U ON U.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA
 WHERE U.USERNAME = CURRENT_USER
   AND (CAST(:CODIGO AS NUMERIC) IS NULL OR EV.CODIGO_EQUIPE_VENDA = CAST(:CODIGO AS NUMERIC)))";

// Finds the category only when both the company and the owner allow it. A null company, or a
// category whose PERMISSAO_EMPRESA is 0 or null, skips the company test; otherwise the category
// needs a row for that company. The owner test can pass through the agent or through the customer,
// each counted only when its switch is 1, so with both switches at 0 nothing would be found.
const char *const CategoriaPermitida = R"(SELECT C.DESCRICAO FROM KAVRO_VEN.CATEGORIA_PEDIDO C
 WHERE C.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA
   AND (CAST(:EMPRESA AS NUMERIC) IS NULL OR COALESCE(C.PERMISSAO_EMPRESA, 0) = 0
        OR EXISTS (SELECT 1 FROM KAVRO_VEN.CATEGORIA_PEDIDO_EMPRESA E
                    WHERE E.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO
                      AND E.CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC)))
   AND ((:PELO_AGENTE = 1 AND EXISTS (SELECT 1 FROM KAVRO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE R
                                  WHERE R.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO
                                    AND R.CODIGO_REPRESENTANTE = :REPRESENTANTE))
        OR (:PELO_CLIENTE = 1 AND EXISTS (SELECT 1 FROM KAVRO_VEN.CATEGORIA_PEDIDO_CLIENTE K
                                       WHERE K.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO
                                         AND K.CODIGO_CLIENTE = :CLIENTE))))";

// With DESCENTRALIZADA = 0 the company is ignored and, if several tables share the number, the
// lowest key wins; otherwise only a table of the given company counts.
const char *const TabelaPreco = R"(SELECT SEQUENCIAL_TABELA_PRECO FROM KAVRO_VEN.TABELA_PRECO
 WHERE NUMERO_TABELA = :NUMERO AND (:DESCENTRALIZADA = 0 OR CODIGO_EMPRESA = :EMPRESA)
 ORDER BY SEQUENCIAL_TABELA_PRECO LIMIT 1)";

// The company switch must match the one used in TabelaPreco, or a table found there could be
// refused here.
const char *const TabelaDoRepresentante = R"(SELECT COUNT(*) FROM KAVRO_VEN.TABELA_PRECO_REPRESENTANTE X
  JOIN KAVRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = X.SEQUENCIAL_TABELA_PRECO
 WHERE X.CODIGO_REPRESENTANTE = :REPRESENTANTE AND X.SEQUENCIAL_TABELA_PRECO = :TABELA
   AND (:DESCENTRALIZADA = 0 OR T.CODIGO_EMPRESA = :EMPRESA))";

// The customer is not linked to the condition directly: the match goes through the customer's
// situation, so a change of situation changes the conditions allowed.
const char *const CondicaoDoCliente = R"(SELECT COUNT(*) FROM KAVRO_FIN.CONDICAO_SITUACAO CS
  JOIN KAVRO_FIN.CLIENTE C ON C.SEQUENCIAL_SITUACAO_CLIENTE = CS.SEQUENCIAL_SITUACAO_CLIENTE
 WHERE C.CODIGO_CLIENTE = :CLIENTE AND CS.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO)";

const char *const EspecieDoCliente = R"(SELECT COUNT(*) FROM KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE
 WHERE CODIGO_CLIENTE = :DONO AND ID_ESPECIE_COBRANCA = :ESPECIE)";
const char *const EspecieDoRepresentante = R"(SELECT COUNT(*) FROM KAVRO_FIN.ESPECIE_COBRANCA_REPRES
 WHERE CODIGO_REPRESENTANTE = :DONO AND ID_ESPECIE_COBRANCA = :ESPECIE)";

// With TODAS = 1 the agent only has to work in the region; with 0 the region must also be assigned
// to the database login in REGIAO_USUARIO.
const char *const AgenteDaRegiao = R"(SELECT COUNT(*) FROM KAVRO_FIN.REPRESENTANTE R
  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE
  JOIN KAVRO_FIN.REGIAO_REPRESENTANTE RR ON RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE
  JOIN KAVRO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA
 WHERE E.CODIGO_ENTIDADE = :ENTIDADE AND RV.SEQUENCIAL_REGIAO_VENDA = :REGIAO
   AND (:TODAS = 1 OR EXISTS (SELECT 1 FROM KAVRO_FIN.REGIAO_USUARIO RU
                               WHERE RU.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA
                                 AND RU.USUARIO = CURRENT_USER)))";

// Goes by the customer's entity code, where ClienteDoRepresentante goes by the customer's key. In
// both, a link with a removal date does not count.
const char *const ClienteDoAgente = R"(SELECT COUNT(*) FROM KAVRO_FIN.CLIENTE C
  JOIN KAVRO_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND CR.DATA_EXCLUSAO IS NULL
  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE
 WHERE E.CODIGO_ENTIDADE = :ENTIDADE AND CR.CODIGO_REPRESENTANTE = :REPRESENTANTE)";

// One row with two counts: all sections of the customer, and those equal to SECAO. A null SECAO
// equals nothing, so the second count is then 0.
const char *const SecoesDoCliente = R"(SELECT COUNT(*), COUNT(*) FILTER (WHERE ID_SECAO_COMERCIAL = :SECAO)
  FROM KAVRO_VEN.SECAO_COMERCIAL_CLIENTE WHERE CODIGO_CLIENTE = :CLIENTE)";

using ConsultaDevolucao::Consulta;

Field &campo(DataSet &d, const char *nome) { return d.FieldByName(QLatin1String(nome)); }
// Settings in PARAMETROS are read per company, so the order's company decides the number sequence,
// the category filter and the price table switch.
Variant parametro(const char *coluna, double empresa)
{
    return RetornaValorCampo(QStringLiteral("KAVRO_VEN.PARAMETROS"), QLatin1String(coluna),
                             QStringLiteral("CODIGO_EMPRESA"), QString(), Variant(empresa));
}
QString usuarioEntreAspas() { return QStringLiteral("O usuário \"") + RetornaUsuario() + u'"'; }

} // namespace

// Fills the fields of a new record but does not save it. The returned key is also
// SEQUENCIAL_PEDIDO and, as text, NUMERO_PEDIDO.
double PreencheNovoPedido(DataSet &d, double Empresa)
{
    // A company may name its own sequence in SQ_PEDIDO; an empty setting falls back to the common
    // one.
    const QString sequencia = parametro("SQ_PEDIDO", Empresa).toString();
    const double chave =
        RetornaProximoSequencial(sequencia.isEmpty() ? QStringLiteral("Kavro_Ven.SQ_Pedido") : sequencia);
    // Taken without the time of day, so arrival and emission hold the same plain date.
    const DateTime hoje = DateTime::now().date();
    campo(d, "SEQUENCIAL_PEDIDO").SetAsFloat(chave);
    campo(d, "CODIGO_EMPRESA").SetAsFloat(Empresa);
    campo(d, "USUARIO_DIGITACAO").SetAsString(RetornaUsuario());
    campo(d, "MERCADO").SetAsString(QStringLiteral("I"));
    campo(d, "SITUACAO").SetAsString(QStringLiteral("A"));
    campo(d, "DATA_CHEGADA").SetAsDateTime(hoje);
    campo(d, "DATA_EMISSAO").SetAsDateTime(hoje);
    campo(d, "PERCENTUAL_FATURAMENTO").SetAsString(QStringLiteral("0"));
    campo(d, "PERCENTUAL_RECEBIMENTO").SetAsString(QStringLiteral("0"));
    // Format 'f' with no decimals writes all digits: 1234567 gives "1234567", where the default
    // format of QString::number would give "1.23457e+06". Items are joined to their order by this
    // number.
    campo(d, "NUMERO_PEDIDO").SetAsString(QString::number(chave, 'f', 0));
    campo(d, "ORDEM_CARREGAMENTO").SetAsInteger(0);
    // With numbering control on, the new number is recorded at once through the Data_Base
    // connection, while the order itself is still only a filled record. The occurrence takes its
    // own key from SQ_OCORRENCIA_PEDIDO.
    if (RetornaConfiguracao(QStringLiteral("CONTROLA_NUMERACAO_PEDIDO")).toString() == QLatin1String("1")) {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(QString::fromUtf8(OcorrenciaPedido));
        q.ParamByName(QStringLiteral("ID_OCORRENCIA_PEDIDO"))
            .SetValue(Variant(RetornaProximoSequencial(QStringLiteral("KAVRO_VEN.SQ_OCORRENCIA_PEDIDO"))));
        q.ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO")).SetValue(Variant(chave));
        q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(Variant(Empresa));
        q.ParamByName(QStringLiteral("USUARIO")).SetValue(Variant(RetornaUsuario()));
        q.ExecSQL();
    }
    return chave;
}

// Filtro picks whose categories count: 0 sends the switches 1 and 0 (agent), 1 sends 0 and 1
// (customer), and any other value sends 1 and 1 (either). VerificaPedido reads a null result as
// not allowed. A null Empresa leaves the company out of the test.
Variant DescricaoCategoria(const Variant &Categoria, int Filtro, const Variant &Representante, const Variant &Cliente,
                           const Variant &Empresa)
{
    return Consulta(CategoriaPermitida, {{"CATEGORIA", Categoria},
                                         {"EMPRESA", Empresa},
                                         {"PELO_AGENTE", Variant(Filtro != 1 ? 1 : 0)},
                                         {"REPRESENTANTE", Representante},
                                         {"PELO_CLIENTE", Variant(Filtro != 0 ? 1 : 0)},
                                         {"CLIENTE", Cliente}})
        .valor("DESCRICAO");
}

// Runs up to three checks and stops at the first that fails. A null Pergunta skips the question
// about a second order today; VerificaPedido passes null for an order that is not new, which could
// otherwise count itself.
std::optional<Recusa> VerificaCliente(const Variant &Cliente, const Variant &Representante,
                                      const std::function<bool(const QString &)> *Pergunta)
{
    if (Pergunta) {
        Consulta c(PedidoNoDia, {{"CLIENTE", Cliente}, {"DIA", Variant(RetornaDataHoraServidor().date())}});
        // The question is asked only when an order was found. A "no" returns a Recusa without a
        // message, which is not the same as no refusal: it still stops the save, with nothing more
        // to tell the user.
        if (c.numero() > 0 && !(*Pergunta)(QStringLiteral("Já existe pedido para este Cliente nesta mesma data! Deseja continuar?")))
            return Recusa{};
    }
    // A customer without any block history passes; only a newest entry of type "B" refuses.
    if (Consulta c(UltimoBloqueio, {{"CLIENTE", Cliente}}); !c.q.IsEmpty() && c.q.Fields(0).AsString() == QLatin1String("B"))
        return Recusa{QStringLiteral("Não é possível realizar esta operação com um Cliente Bloqueado!")};
    if (Consulta(ClienteDoRepresentante, {{"CLIENTE", Cliente}, {"REPRESENTANTE", Representante}}).numero() == 0)
        return Recusa{QStringLiteral("Esse Cliente não é desse Representante!")};
    return std::nullopt;
}

// Runs the checks in order and returns the first refusal, or nothing when the order may be saved.
// It also writes to the record as it goes (order form, region, team, price table, payment
// condition, section), and a refusal does not undo what earlier steps wrote. The sequence matters:
// step 9 tests the table key found in step 8, step 12 needs the region settled in step 5, and step
// 10 turns the condition's code into its key before testing it.
std::optional<Recusa> VerificaPedido(DataSet &d, const EstadoDigitacao &Digitacao, bool Novo,
                                     const std::function<bool(const QString &)> &Pergunta)
{
    const Variant cliente = campo(d, "CODIGO_CLIENTE").Value();
    const Variant representante = campo(d, "CODIGO_REPRESENTANTE").Value();
    const double empresa = campo(d, "CODIGO_EMPRESA").AsFloat();
    // The third argument is true only for the two team refusals that the user can solve by typing
    // a team code.
    const auto recusa = [](const QString &m, MsgDlgType t = MsgDlgType::Error, bool foca = false) {
        return std::optional<Recusa>(Recusa{m, t, foca});
    };

    // 1. The agent's usual way of selling.
    campo(d, "FORMA_PEDIDO")
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIN.REPRESENTANTE"), QStringLiteral("VENDA_PADRAO"),
                                    QStringLiteral("CODIGO_REPRESENTANTE"), QString(), representante));
    // 2 to 4. Another order of the customer today (new orders), a blocked
    // customer, the customer of the agent.
    if (auto r = VerificaCliente(cliente, representante, Novo ? &Pergunta : nullptr))
        return r;
    // 5. Sales region, the customer's when the order has none.
    if (campo(d, "SEQUENCIAL_REGIAO_VENDA").AsFloat() == 0) {
        const Variant regiao = RetornaValorCampo(QStringLiteral("KAVRO_FIN.CLIENTE"), QStringLiteral("SEQUENCIAL_REGIAO_VENDA"),
                                                 QStringLiteral("CODIGO_CLIENTE"), QString(), cliente);
        // Left empty, the region would hide the saved order from the Pedido query, whose join
        // needs one.
        if (regiao.isNull())
            return recusa(QStringLiteral(" Este cliente não tem uma região de venda cadastrada.\r"
                                         " Cadastre uma região para o cliente ou informe uma região \r"
                                         " na tela de seleção de pedidos."),
                          MsgDlgType::Information);
        campo(d, "SEQUENCIAL_REGIAO_VENDA").SetValue(regiao);
    }
    // 6. Sales team.
    if (Digitacao.vFiltro_digitacao_pedido != QLatin1String("E")) {
        // Outside entry by team the order carries no team, even if the record already held one.
        campo(d, "ID_EQUIPE_VENDA").Clear();
    } else {
        const double codigo = campo(d, "CODIGO_EQUIPE_VENDA").AsFloat();
        // A code of 0 is sent as null, which turns the code filter off and returns all teams of
        // the user; the count then tells whether one can be taken without asking.
        Consulta equipes(EquipesDoUsuario, {{"CODIGO", codigo != 0 ? Variant(codigo) : Variant()}});
        const int quantas = equipes.q.RecordCount();
        if (codigo != 0 && quantas == 0)
            return recusa(usuarioEntreAspas() + QStringLiteral(" não possui permissão de cadastro de pedidos\r"
                                                               "na Equipe de Venda informada ou a equipe de venda não existe.\r\r"
                                                               "Informe uma Equipe de Venda válida!"),
                          MsgDlgType::Information, true);
        if (codigo == 0 && quantas == 0)
            return recusa(usuarioEntreAspas() +
                              QStringLiteral(" não possui permissão de cadastro de pedidos\r"
                                             "em nenhuma Equipe de Venda. Complemente o cadastro de Equipe de Vendas por usuários."),
                          MsgDlgType::Information);
        if (codigo == 0 && quantas > 1)
            return recusa(usuarioEntreAspas() +
                              QStringLiteral(" possui permissão de cadastro de pedidos \r"
                                             "em várias Equipes de Vendas. Informe a Equipe de Vendas para continuar."),
                          MsgDlgType::Information, true);
        // At this point there is at least one team. With no code typed there is exactly one, so a
        // user of a single team need not type it: with only team 7, the record gets team 7's key,
        // code and description.
        campo(d, "ID_EQUIPE_VENDA").SetValue(equipes.q.Fields(0).Value());
        campo(d, "CODIGO_EQUIPE_VENDA").SetValue(equipes.q.Fields(1).Value());
        campo(d, "DESCRICAO_EQUIPE_VENDA").SetValue(equipes.q.Fields(2).Value());
    }
    // 7. Category, among the agent's (0), the customer's (1) or either
    // (2, 3; any other value is read as either).
    {
        // Text that is empty or not a number becomes 0 in toInt, so the agent's categories are
        // then the ones allowed.
        const int filtro = parametro("FILTRO_CATEGORIA_PEDIDO", empresa).toString().toInt();
        if (DescricaoCategoria(campo(d, "SEQUENCIAL_CATEGORIA_PEDIDO").Value(), filtro, representante, cliente,
                               Variant(empresa))
                .isNull())
            return recusa(filtro == 0   ? QStringLiteral("Esta não é uma Categoria válida para o Agente, ou não permitida para a Empresa do Pedido!")
                          : filtro == 1 ? QStringLiteral("Esta não é uma Categoria válida para o Cliente, ou não permitida para a Empresa do Pedido!!")
                                        : QStringLiteral("Esta não é uma Categoria válida para o Agente/Cliente, ou não permitida para a Empresa do Pedido!!"),
                          MsgDlgType::Information);
    }
    // 8. The price table by its number (and company, when decentralised).
    const int descentralizada = parametro("TABELA_PRECO_DESCENTRALIZADA", empresa).toString() == QLatin1String("1") ? 1 : 0;
    {
        Consulta t(TabelaPreco, {{"NUMERO", campo(d, "NUMERO_TABELA").Value()},
                                 {"DESCENTRALIZADA", Variant(descentralizada)},
                                 {"EMPRESA", Variant(empresa)}});
        // An unknown number clears the key instead of keeping the one from before. Step 9, when it
        // runs, then refuses the order, because a null key matches no row.
        campo(d, "SEQUENCIAL_TABELA_PRECO").SetValue(t.q.IsEmpty() ? Variant() : t.q.Fields(0).Value());
    }
    // 9. The price table is the agent's.
    if (Digitacao.B_TabelaPreco_Enabled &&
        Consulta(TabelaDoRepresentante, {{"REPRESENTANTE", representante},
                                         {"TABELA", campo(d, "SEQUENCIAL_TABELA_PRECO").Value()},
                                         {"DESCENTRALIZADA", Variant(descentralizada)},
                                         {"EMPRESA", Variant(empresa)}})
                .numero() == 0)
        return recusa(QStringLiteral("Essa Tabela de Preço não pertence a este Representante!"));
    // 10. The payment condition, allowed for the customer's situation.
    campo(d, "SEQUENCIAL_CONDICAO_PAGAMENTO")
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_VEN.CONDICAO_PAGAMENTO"),
                                    QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"),
                                    QStringLiteral("CODIGO_CONDICAO_PAGAMENTO"), QString(),
                                    campo(d, "CODIGO_CONDICAO_PAGAMENTO").Value()));
    // If the lookup above gives a null key, it matches nothing and is refused here too.
    if (Consulta(CondicaoDoCliente, {{"CLIENTE", cliente}, {"CONDICAO", campo(d, "SEQUENCIAL_CONDICAO_PAGAMENTO").Value()}})
            .numero() == 0)
        return recusa(QStringLiteral("Esta Condição de Pagamento não é autorizada para este Cliente!"));
    // 11. The collection species, the customer's or the agent's.
    if (Digitacao.especie_pagamento_cliente) {
        // especie_pagamento_cliente picks whose list counts; the other list is not looked at, so a
        // species allowed only to the agent is refused here.
        if (Consulta(EspecieDoCliente, {{"DONO", cliente}, {"ESPECIE", campo(d, "ID_ESPECIE_COBRANCA").Value()}}).numero() == 0)
            return recusa(QStringLiteral("Essa Espécie de Pagamento não é autorizada para este Cliente!"));
    } else if (Consulta(EspecieDoRepresentante, {{"DONO", representante}, {"ESPECIE", campo(d, "ID_ESPECIE_COBRANCA").Value()}})
                   .numero() == 0) {
        return recusa(QStringLiteral("Essa Espécie de Pagamento não é desse Representante!"));
    }
    // 12. By region: the agent works in the order's region (one of the user's).
    if (Digitacao.vFiltro_digitacao_pedido == QLatin1String("R") &&
        Consulta(AgenteDaRegiao, {{"ENTIDADE", campo(d, "CODIGO_ENTIDADE_REPRESENTANTE").Value()},
                                  {"REGIAO", campo(d, "SEQUENCIAL_REGIAO_VENDA").Value()},
                                  {"TODAS", Variant(Digitacao.VISUALIZAR_PEDIDOS == 0 ? 0 : 1)}})
                .numero() == 0)
        return recusa(QStringLiteral("Este não é um agente válido! "), MsgDlgType::Information);
    // 13. The customer is the agent's, by the customer's entity code.
    if (Consulta(ClienteDoAgente, {{"ENTIDADE", campo(d, "CODIGO_ENTIDADE_CLIENTE").Value()}, {"REPRESENTANTE", representante}})
            .numero() == 0)
        return recusa(QStringLiteral("Este Cliente não pertence ao Agente informado! "), MsgDlgType::Information);
    // 14. The order among those posted during this return.
    InsereClausulaIn(0, campo(d, "SEQUENCIAL_PEDIDO").Value());
    // 15. Commercial section of the customer.
    {
        const Variant secao = campo(d, "ID_SECAO_COMERCIAL").Value();
        Consulta s(SecoesDoCliente, {{"SECAO", secao}, {"CLIENTE", cliente}});
        // The section is tested only for a customer that has sections: one with sections 3 and 5
        // accepts 3 and refuses 4. For a customer without sections, or an order with none typed,
        // the field is cleared and the order passes.
        if (s.numero(0) > 0 && !secao.isNull()) {
            if (s.numero(1) == 0)
                return recusa(QStringLiteral("Seção inválida para o cliente informado !"));
        } else {
            campo(d, "ID_SECAO_COMERCIAL").Clear();
        }
    }
    return std::nullopt;
}

} // namespace PedidoDevolucao
