#include "payables/approval/AprovacaoSQL.h"

#include <QStringList>

namespace AprovacaoSQL {

namespace {

// One kind of approval item: the view that describes its items (db: the
// item's own list columns, its approval summary and entry note, whoever looks
// at it) and what the list's conditions need to know of the kind.
struct TipoItem {
    QChar tipo;
    const char *visao;
    const char *colunaAprovacao; // its key column in KAVRO_FIN.TITULO_PAGAR_APROVACAO
    // The supplier filter (CRITERIO-E) applies to titles and occurrences.
    bool filtraFornecedor;
    // Titles of a subordinate stay listed when redirected to a third user;
    // the other kinds leave the subordinates' branch once redirected at all.
    bool subordinadoRedirecionadoAOutro;
    // "Não Aprovados": titles, movements and instructions also need a refusal row.
    bool recusaComLinha;
    // "Aprovados": occurrences compare the approval's date and time with the
    // whole days of the period.
    bool aprovacaoPorHora;
};

const TipoItem Tipos[] = {
    {u'T', "KAVRO_FIN.V_APROVACAO_TITULO", "SEQUENCIAL_TITULO_PAGAR", true, true, true, false},
    {u'M', "KAVRO_FIN.V_APROVACAO_MOVIMENTO", "SEQUENCIAL_MOVIMENTO_BANCARIO", false, false, true, false},
    {u'I', "KAVRO_FIN.V_APROVACAO_INSTRUCAO", "SEQUENCIAL_INSTRUCAO_RECEBER", false, false, true, false},
    {u'O', "KAVRO_FIN.V_APROVACAO_OCORRENCIA", "ID_HISTORICO_OCORRENCIA", true, false, false, true},
};

// The list's columns of an item, in this order.
const char *const ColunasItem[] = {
    "TIPO", "DESCRICAO_TIPO", "CODIGO_EMPRESA", "ORIGEM", "USUARIO_REDIRECIONAMENTO", "CHAVE",
    "SEQUENCIAL_TITULO_RECEBER", "SEQUENCIAL_NOTA_ENTRADA", "ESPECIE", "CODIGO_FORNECEDOR",
    "RAZAO_SOCIAL_FORNECEDOR", "DATA_EMISSAO_TITULO", "DATA_VENCIMENTO", "VALOR", "VALOR_ATUALIZADO",
    "ORDEM_ENTREGUE", "CRIACAO", "SITUACAO_APROVACAO", "SEQUENCIAL_CONTA_CORRENTE", "OBSERVACAO", "OCORRENCIAS",
    "TITULO_CONVERTIDO"};
const char *const ColunasResumo[] = {"USUARIO_VISTO", "USUARIO_APROVACAO", "APROVACAO1", "APROVACAO2", "APROVACAO3"};

// What a payable title's updated value is worked out of, for the day
// (the other kinds carry none).
const char *const ColunasValorTitulo[] = {"DESPESAS", "ABATIMENTO", "MULTA", "MORA_DIARIA", "DATA_BAIXA", "PAGO",
                                          "ULTIMO_PAGAMENTO"};

// VALOR_ATUALIZADO of the item of alias `a`: a title's worked out for the
// server's day (H.DIA) from its amounts and payments, with a look-up only
// for a title with a payment dated after that day; the other kinds' as the
// view gives it.
QString valorAtualizado(const QString &a)
{
    return QStringLiteral(
               "CASE WHEN %1.TIPO <> 'T' THEN %1.VALOR_ATUALIZADO\n"
               "            ELSE KAVRO_FIN.TITULO_PAGAR__VALOR_ATUALIZADO_EM(%1.VALOR, %1.DESPESAS, %1.ABATIMENTO, %1.MULTA,\n"
               "                     %1.MORA_DIARIA, %1.DATA_VENCIMENTO, %1.DATA_BAIXA, H.DIA,\n"
               "                     CASE WHEN %1.ULTIMO_PAGAMENTO IS NULL OR %1.ULTIMO_PAGAMENTO <= H.DIA THEN %1.PAGO\n"
               "                          ELSE (SELECT PG.VALOR FROM KAVRO_FIN.TITULO_PAGAR__PAGO_ATE(%1.CHAVE, H.DIA) PG) END)\n"
               "       END VALOR_ATUALIZADO")
        .arg(a);
}

// The server's day, once per statement.
const char *const Dia = "  CROSS JOIN (SELECT CAST(KAVRO.SYSDATE() AS date) DIA OFFSET 0) H\n";

// The list's columns of the items of alias `a`: the item's own (its updated
// value worked out for the day), the current user's rights (of alias `eu`),
// the approval summary.
QString colunas(const QString &a, const QString &eu)
{
    QStringList c;
    for (const char *nome : ColunasItem)
        c << (qstrcmp(nome, "VALOR_ATUALIZADO") == 0 ? valorAtualizado(a) : a + QLatin1Char('.') + QLatin1String(nome));
    c << eu + QStringLiteral(".APROVACAO_MODO") << eu + QStringLiteral(".APROVACAO_PAGAMENTO");
    for (const char *nome : ColunasResumo)
        c << a + QLatin1Char('.') + QLatin1String(nome);
    return c.join(QStringLiteral(",\n       "));
}

// The current user's name, worked out once per statement (USER itself would
// be evaluated, and converted, at every comparison of every row).
const char *const Usuario = "(SELECT CAST(USER AS varchar))";

// The current user's employee row (a login without one lists nothing).
const char *const Eu = R"(  JOIN LATERAL (SELECT FU.CODIGO_FUNCIONARIO, FU.APROVACAO_MODO, FU.APROVACAO_PAGAMENTO
                  FROM KAVRO_RH.FUNCIONARIO FU
                 WHERE FU.USERNAME = USER
                 ORDER BY FU.CODIGO_FUNCIONARIO
                 LIMIT 1) EU ON TRUE
)";

// Whose items the user sees: his own, his subordinates' (when he approves
// for them) and those redirected to him. The three exclude each other (by the
// creator and the redirection), so one condition lists each item once.
// `aOutro` is the condition (or TRUE/FALSE) under which a subordinate's item
// redirected to a third user stays listed.
QString condicaoRamos(const QString &a, const QString &aOutro)
{
    return QStringLiteral("   AND ((%1.CRIACAO = %3\n"
                          "         AND (%1.USUARIO_REDIRECIONAMENTO IS NULL OR %1.USUARIO_REDIRECIONAMENTO <> %3))\n"
                          "        OR (%1.CRIACAO <> %3\n"
                          "            AND EXISTS (SELECT 1\n"
                          "                          FROM KAVRO_RH.FUNCIONARIO_SUBORDINADO S\n"
                          "                          JOIN KAVRO_RH.FUNCIONARIO FS ON FS.CODIGO_FUNCIONARIO = S.CODIGO_SUBORDINADO\n"
                          "                         WHERE S.CODIGO_FUNCIONARIO = EU.CODIGO_FUNCIONARIO\n"
                          "                           AND S.APROVACAO_TITULO = 1\n"
                          "                           AND FS.USERNAME = %1.CRIACAO)\n"
                          "            AND (%1.USUARIO_REDIRECIONAMENTO IS NULL\n"
                          "                 OR (%2 AND %1.USUARIO_REDIRECIONAMENTO <> %3)))\n"
                          "        OR %1.USUARIO_REDIRECIONAMENTO = %3)\n")
        .arg(a, aOutro, QLatin1String(Usuario));
}

// The company and the supplier (CRITERIO-E, for the kinds it applies to:
// `fornecedor` is the condition under which it does).
QString condicaoEmpresaFornecedor(const QString &a, const QString &fornecedor)
{
    QString texto = QStringLiteral("   AND (:EMPRESA = 0 OR %1.CODIGO_EMPRESA = :EMPRESA)\n").arg(a);
    if (!fornecedor.isEmpty())
        texto += QStringLiteral("   /*CRITERIO-E(I)*/ AND (:FORNECEDOR = 0 OR %1 %2.FORNECEDOR_FILTRO = :FORNECEDOR) /*CRITERIO-E(F)*/\n")
                     .arg(fornecedor, a);
    return texto;
}

QString linhaDoTipo(const TipoItem &t, const char *tipoLinha)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM KAVRO_FIN.TITULO_PAGAR_APROVACAO R\n"
                          "                WHERE R.%1 = V.CHAVE\n"
                          "                  AND R.TIPO = '%2'\n")
        .arg(QString::fromLatin1(t.colunaAprovacao), QString::fromLatin1(tipoLinha));
}

QString condicaoFiltro(const TipoItem &t, Filtro filtro)
{
    switch (filtro) {
    case Filtro::Pendentes:
        return QStringLiteral("   AND V.SITUACAO_APROVACAO = 'N'\n");
    case Filtro::Vistados:
        return QStringLiteral("   AND V.SITUACAO_APROVACAO = 'V'\n");
    case Filtro::Aprovados:
        return QStringLiteral("   AND V.SITUACAO_APROVACAO = 'A'\n   AND ") + linhaDoTipo(t, "A")
               + (t.aprovacaoPorHora
                      ? QStringLiteral("                  AND R.DATA BETWEEN CAST(:DATAINIC AS date)"
                                       " AND CAST(:DATAFINA AS date) + INTERVAL '1 day' - INTERVAL '1 second')\n")
                      : QStringLiteral("                  AND CAST(R.DATA AS date) BETWEEN CAST(:DATAINIC AS date)"
                                       " AND CAST(:DATAFINA AS date))\n"));
    case Filtro::NaoAprovados:
        if (!t.recusaComLinha)
            return QStringLiteral("   AND V.SITUACAO_APROVACAO = 'R'\n");
        // A null bound leaves that side of the period open.
        return QStringLiteral("   AND V.SITUACAO_APROVACAO = 'R'\n   AND ") + linhaDoTipo(t, "R")
               + QStringLiteral("                  AND (CAST(:DATAINIC AS date) IS NULL OR CAST(R.DATA AS date) >= CAST(:DATAINIC AS date))\n"
                                "                  AND (CAST(:DATAFINA AS date) IS NULL OR CAST(R.DATA AS date) <= CAST(:DATAFINA AS date)))\n");
    }
    return {};
}

// A kind's branch: its view's columns as they are, what the list adds to
// them worked out over the whole union.
QString ramo(const TipoItem &t, Filtro filtro)
{
    QStringList c;
    const auto daVisao = [&c](const auto &nomes) {
        for (const char *nome : nomes)
            c << QStringLiteral("V.") + QLatin1String(nome);
    };
    daVisao(ColunasItem);
    c << QStringLiteral("EU.APROVACAO_MODO") << QStringLiteral("EU.APROVACAO_PAGAMENTO");
    daVisao(ColunasResumo);
    daVisao(std::initializer_list<const char *>{"SITUACAO_FECHAMENTO", "DATA_LIVRO_NOTA", "CODIGO_EMPRESA_NOTA"});
    daVisao(ColunasValorTitulo);
    return QStringLiteral("SELECT ") + c.join(QStringLiteral(", ")) + QStringLiteral("\n  FROM %1 V\n").arg(QString::fromLatin1(t.visao))
           + QString::fromLatin1(Eu) + QStringLiteral(" WHERE TRUE\n")
           + condicaoRamos(QStringLiteral("V"), t.subordinadoRedirecionadoAOutro ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
           + condicaoEmpresaFornecedor(QStringLiteral("V"), t.filtraFornecedor ? QStringLiteral("FALSE OR") : QString())
           + condicaoFiltro(t, filtro);
}

// The list's last columns: the closing period's mark, the totals (`totais`:
// the expressions of VALOR_TOTAL and TOTAL_DE_ITENS), the entry note.
QString ultimasColunas(const QString &a, const QString &totais)
{
    return QStringLiteral("       %1.SITUACAO_FECHAMENTO,\n"
                          "       %2,\n"
                          "       %1.DATA_LIVRO_NOTA,\n"
                          "       %1.CODIGO_EMPRESA_NOTA\n")
        .arg(a, totais);
}

// For every filter but "Aprovados": the items the user approved once are
// listed only under "Aprovados".
QString jaAprovados(const QString &a)
{
    return QStringLiteral("   AND %2 NOT IN (COALESCE(%1.APROVACAO1, ' '), COALESCE(%1.APROVACAO2, ' '), COALESCE(%1.APROVACAO3, ' '))\n")
        .arg(a, QLatin1String(Usuario));
}

// "Pendentes": the stored pending items (KAVRO_FIN.APROVACAO_PENDENTE, kept
// by triggers), under the same conditions; the titles' updated value is
// worked out for today from the stored amounts and payments (a look-up only
// for a title with a payment dated after today).
QString listaPendentes()
{
    // The user's items; the totals are summed over them apart (a window over
    // the whole list would hold every row to hand them back).
    const QString de = QStringLiteral("  FROM KAVRO_FIN.APROVACAO_PENDENTE P\n") + QString::fromLatin1(Eu);
    const QString onde = QStringLiteral(" WHERE P.SITUACAO_APROVACAO = 'N'\n")
                         + condicaoRamos(QStringLiteral("P"), QStringLiteral("P.TIPO = 'T'"))
                         + condicaoEmpresaFornecedor(QStringLiteral("P"), QStringLiteral("P.TIPO IN ('M', 'I') OR"))
                         + jaAprovados(QStringLiteral("P"));
    return QStringLiteral("SELECT ") + colunas(QStringLiteral("P"), QStringLiteral("EU")) + QStringLiteral(",\n")
           + ultimasColunas(QStringLiteral("P"), QStringLiteral("T.VALOR_TOTAL, T.TOTAL_DE_ITENS")) + de
           + QString::fromLatin1(Dia)
           + QStringLiteral("  CROSS JOIN (SELECT SUM(P.VALOR) VALOR_TOTAL, COUNT(*) TOTAL_DE_ITENS\n") + de + onde
           + QStringLiteral("       ) T\n") + onde + QStringLiteral(" ORDER BY P.DATA_VENCIMENTO, P.TIPO, P.CHAVE");
}

} // namespace

QString ListaPorRamos(Filtro filtro)
{
    QStringList ramos;
    for (const TipoItem &t : Tipos)
        ramos << ramo(t, filtro);
    QString texto = QStringLiteral("SELECT ") + colunas(QStringLiteral("X"), QStringLiteral("X")) + QStringLiteral(",\n")
                    + ultimasColunas(QStringLiteral("X"), QStringLiteral("SUM(X.VALOR) OVER () VALOR_TOTAL, COUNT(*) OVER () TOTAL_DE_ITENS"))
                    + QStringLiteral("  FROM (\n") + ramos.join(QStringLiteral("UNION ALL\n")) + QStringLiteral("       ) X\n")
                    + QString::fromLatin1(Dia) + QStringLiteral(" WHERE TRUE\n");
    if (filtro != Filtro::Aprovados)
        texto += jaAprovados(QStringLiteral("X"));
    return texto + QStringLiteral(" ORDER BY X.DATA_VENCIMENTO, X.TIPO, X.CHAVE");
}

QString Lista(Filtro filtro)
{
    return filtro == Filtro::Pendentes ? listaPendentes() : ListaPorRamos(filtro);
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
