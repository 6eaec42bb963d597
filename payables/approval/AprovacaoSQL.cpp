#include "payables/approval/AprovacaoSQL.h"

#include <QStringList>

namespace AprovacaoSQL {

namespace {

// One kind of approval item: its columns (in the list's order), where it
// comes from, when it needs approval, and the expressions the branches test.
struct TipoItem {
    QChar tipo;
    const char *colunas;
    const char *origem;
    const char *necessitaAprovacao;
    const char *chave;             // the item's key
    const char *colunaAprovacao;   // its key column in KAVRO_FIN.TITULO_PAGAR_APROVACAO
    const char *criador;
    const char *redirecionado;
    const char *situacao;
    const char *empresa;
    const char *fornecedor;        // the supplier compared in CRITERIO-E, or none
    // Titles of a subordinate stay listed when redirected to a third user;
    // the other kinds leave the subordinates' branch once redirected at all.
    bool subordinadoRedirecionadoAOutro;
    // "Não Aprovados": titles, movements and instructions also need a refusal row.
    bool recusaComLinha;
    // "Aprovados": occurrences compare the approval's date and time with the
    // whole days of the period.
    bool aprovacaoPorHora;
};

// The list's columns of each kind, in this order: TIPO, DESCRICAO_TIPO,
// CODIGO_EMPRESA, ORIGEM, USUARIO_REDIRECIONAMENTO, CHAVE,
// SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_ENTRADA, ESPECIE,
// CODIGO_FORNECEDOR, RAZAO_SOCIAL_FORNECEDOR, DATA_EMISSAO_TITULO,
// DATA_VENCIMENTO, VALOR, VALOR_ATUALIZADO, ORDEM_ENTREGUE, CRIACAO,
// SITUACAO_APROVACAO, SEQUENCIAL_CONTA_CORRENTE, OBSERVACAO, OCORRENCIAS,
// TITULO_CONVERTIDO.
const TipoItem Tipos[] = {
    {u'T',
     R"(SELECT 'T' TIPO,
       'TIT' DESCRICAO_TIPO,
       T.CODIGO_EMPRESA,
       T.ORIGEM,
       T.USUARIO_REDIRECIONAMENTO,
       T.SEQUENCIAL_TITULO_PAGAR CHAVE,
       0 SEQUENCIAL_TITULO_RECEBER,
       T.SEQUENCIAL_NOTA_ENTRADA,
       CONCAT(E.CODIGO_ESPECIE, ' - ', T.NUMERO_TITULO) ESPECIE,
       CAST(T.CODIGO_FORNECEDOR AS varchar) CODIGO_FORNECEDOR,
       F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR,
       CAST(T.DATA_EMISSAO AS date) DATA_EMISSAO_TITULO,
       CAST(T.DATA_VENCIMENTO AS date) DATA_VENCIMENTO,
       T.VALOR,
       KAVRO_FIN.TITULO_PAGAR__VALOR_ATUALIZADO(T, PG.DIA, PG.VALOR) VALOR_ATUALIZADO,
       (SELECT COUNT(*) FROM KAVRO_MAT.ORDEM_COMPRA_ENTREGUE OC
         WHERE OC.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA) ORDEM_ENTREGUE,
       T.USUARIO_CRIACAO CRIACAO,
       T.SITUACAO_APROVACAO,
       0 SEQUENCIAL_CONTA_CORRENTE,
       CONCAT(T.OBSERVACAO, ' (Empenho:', EMPN.NOME, ') ') OBSERVACAO,
       (SELECT COUNT(*) FROM KAVRO_FIN.OCORRENCIA_APROVACAO_PAGAMENTO OA
         WHERE OA.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) OCORRENCIAS,
       CASE WHEN EXISTS (SELECT 1 FROM KAVRO_FIN.ITEM_CONVERSAO_PAGAR D
                           JOIN KAVRO_FIN.ITEM_CONVERSAO_PAGAR O ON O.ID_CONVERSAO_PAGAR = D.ID_CONVERSAO_PAGAR
                                                                AND O.SEQUENCIAL_TITULO_ORIGEM IS NOT NULL
                          WHERE D.SEQUENCIAL_TITULO_DESTINO = T.SEQUENCIAL_TITULO_PAGAR)
            THEN 1 ELSE 0 END TITULO_CONVERTIDO)",
     R"(KAVRO_FIN.TITULO_PAGAR T
  JOIN KAVRO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
  LEFT JOIN KAVRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR
  CROSS JOIN LATERAL KAVRO_FIN.TITULO_PAGAR__PAGO_ATE(T.SEQUENCIAL_TITULO_PAGAR, CAST(KAVRO.SYSDATE() AS date)) PG
  CROSS JOIN LATERAL KAVRO_FIN.TITULO_PAGAR__EMPENHOS(T.SEQUENCIAL_TITULO_PAGAR) EMPN)",
     R"(T.ORIGEM <> 'P'
   AND T.DATA_BAIXA IS NULL
   AND EXISTS (SELECT 1 FROM KAVRO_FIN.CUSTO_TITULO_PAGAR C WHERE C.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR))",
     "T.SEQUENCIAL_TITULO_PAGAR", "SEQUENCIAL_TITULO_PAGAR", "T.USUARIO_CRIACAO", "T.USUARIO_REDIRECIONAMENTO",
     "T.SITUACAO_APROVACAO", "T.CODIGO_EMPRESA", "F.CODIGO_FORNECEDOR", true, true, false},
    {u'M',
     R"(SELECT 'M' TIPO,
       'MOV' DESCRICAO_TIPO,
       M.CODIGO_EMPRESA,
       'X' ORIGEM,
       M.USUARIO_REDIRECIONAMENTO,
       M.SEQUENCIAL_MOVIMENTO_BANCARIO CHAVE,
       0 SEQUENCIAL_TITULO_RECEBER,
       0 SEQUENCIAL_NOTA_ENTRADA,
       M.DOCUMENTO ESPECIE,
       M.CODIGO_EMPENHO CODIGO_FORNECEDOR,
       EM.DESCRICAO RAZAO_SOCIAL_FORNECEDOR,
       CAST(M.DATA AS date) DATA_EMISSAO_TITULO,
       CAST(M.DATA AS date) DATA_VENCIMENTO,
       M.VALOR,
       M.VALOR VALOR_ATUALIZADO,
       0 ORDEM_ENTREGUE,
       M.USUARIO_CRIACAO CRIACAO,
       M.SITUACAO_APROVACAO,
       M.SEQUENCIAL_CONTA_CORRENTE,
       CONCAT(M.NOMINAL, ' (', EM.DESCRICAO, ') - ', M.COMPLEMENTO) OBSERVACAO,
       (SELECT COUNT(*) FROM KAVRO_FIN.OCORRENCIA_APROVACAO_PAGAMENTO OA
         WHERE OA.SEQUENCIAL_MOVIMENTO_BANCARIO = M.SEQUENCIAL_MOVIMENTO_BANCARIO) OCORRENCIAS,
       0 TITULO_CONVERTIDO)",
     R"(KAVRO_FIN.MOVIMENTO_BANCARIO M
  JOIN KAVRO_FIN.HISTORICO_BANCARIO HB ON HB.CODIGO_HISTORICO_BANCARIO = M.CODIGO_HISTORICO
  LEFT JOIN KAVRO_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = M.CODIGO_EMPENHO)",
     R"(M.CODIGO_ESPECIE_MOVIMENTO = 'DB'
   AND HB.SOLICITA_APROVACAO = 1)",
     "M.SEQUENCIAL_MOVIMENTO_BANCARIO", "SEQUENCIAL_MOVIMENTO_BANCARIO", "M.USUARIO_CRIACAO",
     "M.USUARIO_REDIRECIONAMENTO", "M.SITUACAO_APROVACAO", "M.CODIGO_EMPRESA", nullptr, false, true, false},
    {u'I',
     R"(SELECT 'I' TIPO,
       'INST' DESCRICAO_TIPO,
       R.CODIGO_EMPRESA,
       'X' ORIGEM,
       I.USUARIO_REDIRECIONAMENTO,
       I.SEQUENCIAL_INSTRUCAO_RECEBER CHAVE,
       I.SEQUENCIAL_TITULO_RECEBER,
       0 SEQUENCIAL_NOTA_ENTRADA,
       CONCAT(E.CODIGO_ESPECIE, ' - ', R.NUMERO_TITULO) ESPECIE,
       CAST(I.CODIGO_INSTRUCAO_COBRANCA AS varchar) CODIGO_FORNECEDOR,
       CONCAT(IC.DESCRICAO, ' (', I.COMPLEMENTO, ')') RAZAO_SOCIAL_FORNECEDOR,
       CAST(I.DATA AS date) DATA_EMISSAO_TITULO,
       CAST(I.DATA AS date) DATA_VENCIMENTO,
       0 VALOR,
       0 VALOR_ATUALIZADO,
       0 ORDEM_ENTREGUE,
       I.USUARIO_CRIACAO CRIACAO,
       I.SITUACAO_APROVACAO,
       0 SEQUENCIAL_CONTA_CORRENTE,
       I.OBSERVACAO,
       (SELECT COUNT(*) FROM KAVRO_FIN.OCORRENCIA_APROVACAO_PAGAMENTO OA
         WHERE OA.SEQUENCIAL_INSTRUCAO_RECEBER = I.SEQUENCIAL_INSTRUCAO_RECEBER) OCORRENCIAS,
       0 TITULO_CONVERTIDO)",
     R"(KAVRO_FIN.INSTRUCAO_TITULO I
  JOIN KAVRO_FIN.TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER
  LEFT JOIN KAVRO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = R.SEQUENCIAL_ESPECIE_TITULO
  JOIN KAVRO_FIN.INSTRUCAO_COBRANCA IC ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA)",
     "IC.NECESSITA_APROVACAO = 1",
     "I.SEQUENCIAL_INSTRUCAO_RECEBER", "SEQUENCIAL_INSTRUCAO_RECEBER", "I.USUARIO_CRIACAO",
     "I.USUARIO_REDIRECIONAMENTO", "I.SITUACAO_APROVACAO", "R.CODIGO_EMPRESA", nullptr, false, true, false},
    {u'O',
     R"(SELECT 'O' TIPO,
       'OCOR' DESCRICAO_TIPO,
       T.CODIGO_EMPRESA,
       T.ORIGEM,
       H.USUARIO_REDIRECIONAMENTO,
       H.ID_HISTORICO_OCORRENCIA CHAVE,
       H.SEQUENCIAL_TITULO_PAGAR SEQUENCIAL_TITULO_RECEBER,
       COALESCE(T.SEQUENCIAL_NOTA_ENTRADA, 0) SEQUENCIAL_NOTA_ENTRADA,
       CONCAT(E.CODIGO_ESPECIE, ' - ', T.NUMERO_TITULO) ESPECIE,
       CAST(H.ID_OCORRENCIA_PAGAR AS varchar) CODIGO_FORNECEDOR,
       CONCAT(OP.DESCRICAO, ' (', H.COMPLEMENTO, ')') RAZAO_SOCIAL_FORNECEDOR,
       CAST(H.DATA AS date) DATA_EMISSAO_TITULO,
       CAST(H.DATA AS date) DATA_VENCIMENTO,
       0 VALOR,
       0 VALOR_ATUALIZADO,
       0 ORDEM_ENTREGUE,
       H.USUARIO CRIACAO,
       H.SITUACAO_APROVACAO,
       0 SEQUENCIAL_CONTA_CORRENTE,
       H.OBSERVACAO,
       (SELECT COUNT(*) FROM KAVRO_FIN.OCORRENCIA_APROVACAO_PAGAMENTO OA
         WHERE OA.SEQUENCIAL_TITULO_PAGAR = H.SEQUENCIAL_TITULO_PAGAR) OCORRENCIAS,
       0 TITULO_CONVERTIDO)",
     R"(KAVRO_FIN.HISTORICO_OCORRENCIA H
  JOIN KAVRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = H.SEQUENCIAL_TITULO_PAGAR
  JOIN KAVRO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
  JOIN KAVRO_FIN.OCORRENCIA_PAGAR OP ON OP.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR)",
     R"(OP.NECESSITA_APROVACAO = 1
   AND T.DATA_BAIXA IS NULL)",
     "H.ID_HISTORICO_OCORRENCIA", "ID_HISTORICO_OCORRENCIA", "H.USUARIO", "H.USUARIO_REDIRECIONAMENTO",
     "H.SITUACAO_APROVACAO", "T.CODIGO_EMPRESA", "T.CODIGO_FORNECEDOR", false, false, true},
};

enum class Ramo { Proprios, Subordinados, Redirecionados };

// Every branch joins the current user's employee row (a login without one
// lists nothing) and the summary of the item's approval rows. The summary is
// grouped by the item's key: an item without approval rows gives no group
// (the columns are null, as its aggregates of no rows were), so the ordered
// aggregates set up their sorts only for the items that have rows.
const char *const Comum = R"(,
       EU.APROVACAO_MODO,
       EU.APROVACAO_PAGAMENTO,
       AP.USUARIO_VISTO,
       AP.USUARIO_APROVACAO,
       AP.APROVACAO1,
       AP.APROVACAO2,
       AP.APROVACAO3
  FROM %ORIGEM%
  JOIN LATERAL (SELECT FU.CODIGO_FUNCIONARIO, FU.APROVACAO_MODO, FU.APROVACAO_PAGAMENTO
                  FROM KAVRO_RH.FUNCIONARIO FU
                 WHERE FU.USERNAME = USER
                 ORDER BY FU.CODIGO_FUNCIONARIO
                 LIMIT 1) EU ON TRUE
  LEFT JOIN LATERAL (SELECT MAX(CASE WHEN A.TIPO = 'V' THEN A.USUARIO END) USUARIO_VISTO,
                            MAX(CASE WHEN A.TIPO = 'A' THEN A.USUARIO END) USUARIO_APROVACAO,
                            (ARRAY_AGG(A.USUARIO ORDER BY A.ID_TITULO_PAGAR_APROVACAO) FILTER (WHERE A.TIPO = 'A'))[1] APROVACAO1,
                            (ARRAY_AGG(A.USUARIO ORDER BY A.ID_TITULO_PAGAR_APROVACAO) FILTER (WHERE A.TIPO = 'A'))[2] APROVACAO2,
                            CASE WHEN COUNT(*) FILTER (WHERE A.TIPO = 'A') > 2
                                 THEN (ARRAY_AGG(A.USUARIO ORDER BY A.ID_TITULO_PAGAR_APROVACAO DESC) FILTER (WHERE A.TIPO = 'A'))[1]
                            END APROVACAO3
                       FROM KAVRO_FIN.TITULO_PAGAR_APROVACAO A
                      WHERE A.%COLUNA_APROVACAO% = %CHAVE%
                      GROUP BY A.%COLUNA_APROVACAO%) AP ON TRUE
 WHERE %NECESSITA%
)";

// Whose items the user sees: his own, his subordinates' (when he approves
// for them) and those redirected to him. The three exclude each other (by the
// creator and the redirection), so one branch per kind lists each item once
// under their OR.
QString condicaoRamo(const TipoItem &t, Ramo ramo)
{
    const QString criador = QString::fromLatin1(t.criador);
    const QString redir = QString::fromLatin1(t.redirecionado);
    switch (ramo) {
    case Ramo::Proprios:
        return QStringLiteral("%1 = USER\n         AND (%2 IS NULL OR %2 <> USER)").arg(criador, redir);
    case Ramo::Subordinados:
        return QStringLiteral("%1 <> USER\n"
                              "         AND EXISTS (SELECT 1\n"
                              "                       FROM KAVRO_RH.FUNCIONARIO_SUBORDINADO S\n"
                              "                       JOIN KAVRO_RH.FUNCIONARIO FS ON FS.CODIGO_FUNCIONARIO = S.CODIGO_SUBORDINADO\n"
                              "                      WHERE S.CODIGO_FUNCIONARIO = EU.CODIGO_FUNCIONARIO\n"
                              "                        AND S.APROVACAO_TITULO = 1\n"
                              "                        AND FS.USERNAME = %1)\n")
                   .arg(criador)
               + (t.subordinadoRedirecionadoAOutro ? QStringLiteral("         AND (%1 IS NULL OR %1 <> USER)").arg(redir)
                                                   : QStringLiteral("         AND %1 IS NULL").arg(redir));
    case Ramo::Redirecionados:
        return QStringLiteral("%1 = USER").arg(redir);
    }
    return {};
}

QString condicaoRamos(const TipoItem &t)
{
    return QStringLiteral("   AND ((%1)\n        OR (%2)\n        OR (%3))\n")
        .arg(condicaoRamo(t, Ramo::Proprios), condicaoRamo(t, Ramo::Subordinados), condicaoRamo(t, Ramo::Redirecionados));
}

QString linhaDoTipo(const TipoItem &t, const char *tipoLinha)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM KAVRO_FIN.TITULO_PAGAR_APROVACAO R\n"
                          "                WHERE R.%1 = %2\n"
                          "                  AND R.TIPO = '%3'\n")
        .arg(QString::fromLatin1(t.colunaAprovacao), QString::fromLatin1(t.chave), QString::fromLatin1(tipoLinha));
}

QString condicaoFiltro(const TipoItem &t, Filtro filtro)
{
    const QString situacao = QString::fromLatin1(t.situacao);
    switch (filtro) {
    case Filtro::Pendentes:
        return QStringLiteral("   AND %1 = 'N'\n").arg(situacao);
    case Filtro::Vistados:
        return QStringLiteral("   AND %1 = 'V'\n").arg(situacao);
    case Filtro::Aprovados:
        return QStringLiteral("   AND %1 = 'A'\n   AND ").arg(situacao) + linhaDoTipo(t, "A")
               + (t.aprovacaoPorHora
                      ? QStringLiteral("                  AND R.DATA BETWEEN CAST(:DATAINIC AS date)"
                                       " AND CAST(:DATAFINA AS date) + INTERVAL '1 day' - INTERVAL '1 second')\n")
                      : QStringLiteral("                  AND CAST(R.DATA AS date) BETWEEN CAST(:DATAINIC AS date)"
                                       " AND CAST(:DATAFINA AS date))\n"));
    case Filtro::NaoAprovados:
        if (!t.recusaComLinha)
            return QStringLiteral("   AND %1 = 'R'\n").arg(situacao);
        // A null bound leaves that side of the period open.
        return QStringLiteral("   AND %1 = 'R'\n   AND ").arg(situacao) + linhaDoTipo(t, "R")
               + QStringLiteral("                  AND (CAST(:DATAINIC AS date) IS NULL OR CAST(R.DATA AS date) >= CAST(:DATAINIC AS date))\n"
                                "                  AND (CAST(:DATAFINA AS date) IS NULL OR CAST(R.DATA AS date) <= CAST(:DATAFINA AS date)))\n");
    }
    return {};
}

QString ramo(const TipoItem &t, Filtro filtro)
{
    QString texto = QString::fromUtf8(t.colunas) + QString::fromUtf8(Comum);
    texto.replace(QLatin1String("%ORIGEM%"), QString::fromUtf8(t.origem));
    texto.replace(QLatin1String("%COLUNA_APROVACAO%"), QString::fromLatin1(t.colunaAprovacao));
    texto.replace(QLatin1String("%CHAVE%"), QString::fromLatin1(t.chave));
    texto.replace(QLatin1String("%NECESSITA%"), QString::fromUtf8(t.necessitaAprovacao));
    texto += condicaoRamos(t);
    texto += QStringLiteral("   AND (:EMPRESA = 0 OR %1 = :EMPRESA)\n").arg(QString::fromLatin1(t.empresa));
    if (t.fornecedor)
        texto += QStringLiteral("   /*CRITERIO-E(I)*/ AND (:FORNECEDOR = 0 OR %1 = :FORNECEDOR) /*CRITERIO-E(F)*/\n")
                     .arg(QString::fromLatin1(t.fornecedor));
    texto += condicaoFiltro(t, filtro);
    return texto;
}

} // namespace

QString Lista(Filtro filtro)
{
    QStringList ramos;
    for (const TipoItem &t : Tipos)
        ramos << ramo(t, filtro);
    // The closing period is the company's closing row, joined once (FC).
    QString texto = QStringLiteral(
        "SELECT X.*,\n"
        "       CASE WHEN X.TIPO IN ('T', 'O')\n"
        "             AND KAVRO_FIS.FECHAMENTO__PERIODO_FECHADO(FC.DATA_FECHAMENTO, X.DATA_EMISSAO_TITULO)\n"
        "            THEN 'S' ELSE 'N' END SITUACAO_FECHAMENTO,\n"
        "       SUM(X.VALOR) OVER () VALOR_TOTAL,\n"
        "       COUNT(*) OVER () TOTAL_DE_ITENS,\n"
        "       N.DATA_LIVRO DATA_LIVRO_NOTA,\n"
        "       N.CODIGO_EMPRESA CODIGO_EMPRESA_NOTA\n"
        "  FROM (\n");
    texto += ramos.join(QStringLiteral("UNION ALL\n"));
    texto += QStringLiteral("       ) X\n"
                            "  LEFT JOIN KAVRO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = X.SEQUENCIAL_NOTA_ENTRADA\n"
                            "  LEFT JOIN KAVRO_FIS.FECHAMENTO_CONTABIL FC ON FC.CODIGO_EMPRESA = X.CODIGO_EMPRESA\n"
                            " WHERE (X.ORIGEM <> 'M' OR N.SEQUENCIAL_NOTA_ENTRADA IS NULL OR N.SITUACAO = 'F')\n");
    // Items the user approved once are listed only under "Aprovados".
    if (filtro != Filtro::Aprovados)
        texto += QStringLiteral("   AND USER NOT IN (COALESCE(X.APROVACAO1, ' '), COALESCE(X.APROVACAO2, ' '), COALESCE(X.APROVACAO3, ' '))\n");
    texto += QStringLiteral(" ORDER BY X.DATA_VENCIMENTO, X.TIPO, X.CHAVE");
    return texto;
}

const char *const Empresas = R"(SELECT *
  FROM (SELECT CODIGO_EMPRESA, '(' || TO_CHAR(CODIGO_EMPRESA, 'FM09') || ') ' || RAZAO_SOCIAL RAZAO_SOCIAL
          FROM KAVRO_FIS.EMPRESA
         WHERE KAVRO.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA) = 1
        UNION ALL
        SELECT 0, '<Todas>' FROM DUAL) E
 ORDER BY CODIGO_EMPRESA)";

const char *const Permissao = R"(SELECT APROVACAO_PAGAMENTO, APROVACAO_MODO
  FROM KAVRO_RH.FUNCIONARIO
 WHERE USERNAME = USER
 ORDER BY CODIGO_FUNCIONARIO
 LIMIT 1)";

const char *const Parametros = R"(SELECT MAX(COALESCE(P.QTDE_APROVACAO_FINANCEIRA, 1)) QTDE_APROVACAO_FINANCEIRA
  FROM KAVRO_FIN.PARAMETROS P
 WHERE P.CODIGO_EMPRESA = CASE WHEN COALESCE(:CODIGO_EMPRESA, 0) = 0 THEN P.CODIGO_EMPRESA ELSE :CODIGO_EMPRESA END)";

const char *const HabilitaNaoAprovar = R"(SELECT MIN(H) HABILITA_NAO_APROVAR
  FROM (SELECT P.HABILITA_NAO_APROVAR H FROM KAVRO_FIN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
        UNION ALL
        SELECT 1 FROM DUAL) X)";

const char *const CustoTituloPagar = R"(SELECT C.CODIGO_EMPENHO,
       '(' || C.CODIGO_EMPENHO || ') ' || E.DESCRICAO DESCRICAO_EMPENHO,
       C.CODIGO_OBJETO_CUSTO,
       CASE WHEN O.CODIGO_OBJETO_CUSTO IS NULL THEN ''
            ELSE '(' || O.CODIGO_OBJETO_CUSTO || ') ' || O.DESCRICAO END DESCRICAO_OBJETO_CUSTO,
       C.VALOR
  FROM KAVRO_FIN.CUSTO_TITULO_PAGAR C
  JOIN KAVRO_GER.EMPENHO E ON E.CODIGO_EMPENHO = C.CODIGO_EMPENHO
  LEFT JOIN KAVRO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO
 WHERE C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR
 ORDER BY C.CODIGO_OBJETO_CUSTO, C.SEQUENCIAL_CUSTO_TITULO_PAGAR)";

const char *const PesquisaFornecedor =
    R"(SELECT razao_social "Razão Social", codigo_fornecedor "Código", cgc "CGC", nome_fantasia "Fantasia" FROM KAVRO_MAT.Fornecedor )";

const char *const UsuariosVistoAprovacao = R"(SELECT NOME "Nome", USERNAME "Username" FROM KAVRO_RH.FUNCIONARIO WHERE APROVACAO_PAGAMENTO = 1 AND APROVACAO_MODO IN ('V','A') AND USERNAME <> USER)";

const char *const UsuariosAprovacao = R"(SELECT NOME "Nome", USERNAME "Username" FROM KAVRO_RH.FUNCIONARIO WHERE APROVACAO_PAGAMENTO = 1 AND APROVACAO_MODO = 'A' AND USERNAME <> USER)";

namespace {

struct ItemGravado {
    QChar tipo;
    const char *tabela;
    const char *chave;
    const char *sufixo; // of the package's procedure names
};

const ItemGravado Gravados[] = {
    {u'T', "KAVRO_FIN.TITULO_PAGAR", "SEQUENCIAL_TITULO_PAGAR", ""},
    {u'M', "KAVRO_FIN.MOVIMENTO_BANCARIO", "SEQUENCIAL_MOVIMENTO_BANCARIO", "_MOVIMENTO"},
    {u'I', "KAVRO_FIN.INSTRUCAO_TITULO", "SEQUENCIAL_INSTRUCAO_RECEBER", "_INSTRUCAO"},
    {u'O', "KAVRO_FIN.HISTORICO_OCORRENCIA", "ID_HISTORICO_OCORRENCIA", "_OCORRENCIA"},
};

const ItemGravado *gravado(QChar tipo)
{
    for (const ItemGravado &g : Gravados)
        if (g.tipo == tipo)
            return &g;
    return nullptr;
}

} // namespace

QString ParametroChave(QChar tipo)
{
    const ItemGravado *g = gravado(tipo);
    return g ? QString::fromLatin1(g->chave) : QString();
}

QString ChamadaPacote(Acao acao, QChar tipo)
{
    const ItemGravado *g = gravado(tipo);
    if (!g)
        return {};
    const char *procedimento = acao == Acao::Vistar ? "VISTAR" : acao == Acao::Aprovar ? "APROVAR" : "NAO_APROVAR";
    return QStringLiteral("SELECT KAVRO_FIN.PKG_TITULO_PAGAR_APROVACAO__%1%2(:%3%4)")
        .arg(QString::fromLatin1(procedimento), QString::fromLatin1(g->sufixo), QString::fromLatin1(g->chave),
             acao == Acao::Aprovar ? QStringLiteral(", 1") : QString());
}

QString Redirecionamento(QChar tipo)
{
    const ItemGravado *g = gravado(tipo);
    if (!g)
        return {};
    return QStringLiteral("UPDATE %1\n"
                          "   SET USUARIO_REDIRECIONAMENTO = :USUARIO,\n"
                          "       DATA_REDIRECIONAMENTO = KAVRO.SYSDATE()\n"
                          " WHERE %2 = :%2\n"
                          "   AND COALESCE(SITUACAO_APROVACAO, '') = :SITUACAO_LIDA")
        .arg(QString::fromLatin1(g->tabela), QString::fromLatin1(g->chave));
}

} // namespace AprovacaoSQL
