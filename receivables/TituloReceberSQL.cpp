#include "receivables/TituloReceberSQL.h"

#include <QRegularExpression>

namespace TituloReceberSQL {

// A day without its time.
#define DIA(c) "CAST(:" c " AS date)"
// A null amount stored as 0.
#define ZERO(c) "COALESCE(CAST(:" c " AS numeric), 0)"

const std::vector<ColunaTitulo> &ColunasTitulo()
{
    using E = Escrita;
    static const std::vector<ColunaTitulo> colunas = {
        {"SEQUENCIAL_TITULO_RECEBER", E::SoInsere},
        {"SEQUENCIAL_COBRANCA", E::Carregada},
        {"SEQUENCIAL_NOTA_SAIDA", E::Carregada},
        {"SEQUENCIAL_TRANSPORTADORA", E::Carregada},
        {"CODIGO_EMPENHO"},
        {"CODIGO_CLIENTE"},
        {"SEQUENCIAL_ESPECIE_TITULO"},
        {"CODIGO_TIPO_BAIXA", E::Carregada},
        {"CODIGO_REPRESENTANTE", E::InsereAltera, "NULLIF(CAST(:CODIGO_REPRESENTANTE AS numeric), 0)"},
        {"CODIGO_EMPRESA"},
        {"SEQUENCIAL_TITULO_ANTERIOR", E::Carregada},
        {"SEQUENCIAL_BORDERO", E::Carregada},
        {"DATA_EMISSAO", E::InsereAltera, DIA("DATA_EMISSAO")},
        {"DATA_VENCIMENTO_ORIGINAL", E::InsereAltera, DIA("DATA_VENCIMENTO_ORIGINAL")},
        {"DATA_VENCIMENTO", E::InsereAltera, DIA("DATA_VENCIMENTO")},
        {"VALOR", E::InsereAltera, ZERO("VALOR")},
        {"NUMERO_TITULO"},
        {"MULTA", E::InsereAltera, ZERO("MULTA")},
        {"MORA_DIARIA", E::InsereAltera, ZERO("MORA_DIARIA")},
        {"DESCONTO", E::InsereAltera, ZERO("DESCONTO")},
        {"DATA_DESCONTO", E::InsereAltera, DIA("DATA_DESCONTO")},
        {"DATA_BAIXA", E::SoInsere},
        {"VALOR_RECEBIDO", E::Carregada, ZERO("VALOR_RECEBIDO")},
        {"ORIGEM", E::InsereAltera, "CAST(:ORIGEM AS varchar)"},
        {"JUSTIFICATIVA", E::Carregada},
        {"USUARIO_BAIXA", E::Carregada},
        {"COMISSAO", E::Carregada, ZERO("COMISSAO")},
        {"TERMO_RESPONSABILIDADE", E::Carregada, ZERO("TERMO_RESPONSABILIDADE")},
        {"USUARIO_REABERTURA", E::Carregada},
        {"DATA_REABERTURA", E::Carregada},
        {"DATA_COMISSAO", E::Carregada},
        {"ABATIMENTO", E::SoInsere, ZERO("ABATIMENTO")},
        {"DESPESAS", E::InsereAltera, ZERO("DESPESAS")},
        {"NUMERO_COBRANCA", E::Carregada, ZERO("NUMERO_COBRANCA")},
        {"NUMERO_RECNO_DATAFLEX", E::Carregada},
        {"CODIGO_REPRESENTANTE_BAIXA", E::Carregada},
        {"SEQUENCIAL_AD", E::Carregada},
        {"CODIGO_INDICE"},
        {"CODIGO_BANCO"},
        {"DATA_LUCRO_PERDA", E::InsereAltera, DIA("DATA_LUCRO_PERDA")},
        {"CODIGO_INDICE_LUCRO_PERDA"},
        {"VALOR_LUCRO_PERDA", E::InsereAltera, ZERO("VALOR_LUCRO_PERDA")},
        {"ID_CONTRATO", E::SoInsere},
        {"ID_ESPECIE_COBRANCA"},
        {"CODIGO_EMPRESA_LOCAL"},
        {"OBSERVACAO"},
        {"CODIGO_CLIENTE_EMITENTE"},
        {"CODIGO_OBJETO_CUSTO"},
        {"SEQUENCIAL_CONTA_CORRENTE"},
        {"SEQ_CONTA_CORRESPONDENTE"},
        {"BANCO_CORRESPONDENTE"},
        {"DATA_FECHAMENTO_CAMBIO"},
        {"VALOR_FECHAMENTO_CAMBIO", E::InsereAltera, ZERO("VALOR_FECHAMENTO_CAMBIO")},
        {"SEQUENCIAL_ROMANEIO", E::SoInsere},
        {"MANUAL", E::SoInsere, "CASE WHEN CAST(:ORIGEM AS varchar) = 'D' THEN 1 ELSE 0 END"},
        {"CODIGO_CEDENTE"},
        // Written by others only.
        {"NUMERO_TITULO_BANCO", E::SoLeitura},
        {"LINHA_DIGITAVEL_BOLETO", E::SoLeitura},
        {"ID_INTEGRACAO_PLUGBOLETO", E::SoLeitura},
        {"TIPO_REMESSA", E::SoLeitura},
        {"SITUACAO", E::SoLeitura},
        {"SITUACAO_DUPLICATA", E::SoLeitura},
        {"DATA_INTEGRACAO", E::SoLeitura},
        {"VALOR_CAMBIO_FATURAMENTO", E::SoLeitura},
        {"SITUACAO_APROVACAO", E::SoLeitura},
        {"DATA_APROVACAO", E::SoLeitura},
        {"USUARIO_APROVACAO", E::SoLeitura},
        {"USUARIO_CRIACAO", E::SoLeitura},
        {"DATA_CRIACAO", E::SoLeitura},
        {"RETORNADO_CARTEIRA_COBRANCA", E::SoLeitura},
        {"DATA_BAIXA_PERDA", E::SoLeitura},
        {"NOSSO_NUMERO_BCOCORRESPONDENTE", E::SoLeitura},
        {"SUPPLIER_CODIGO_AUTORIZACAO", E::SoLeitura},
    };
    return colunas;
}

#undef DIA
#undef ZERO

QStringList ColunasCarregadas()
{
    QStringList r;
    for (const ColunaTitulo &c : ColunasTitulo())
        if (c.Gravacao == Escrita::Carregada)
            r << QLatin1String(c.Coluna);
    return r;
}

const TabelaGravada &TabelaTitulo()
{
    static const TabelaGravada tabela = [] {
        TabelaGravada t{"KAVRO_FIN.TITULO_RECEBER", {"SEQUENCIAL_TITULO_RECEBER"}, {}, "/*PRG #4049*/", "CHAVE"};
        for (const ColunaTitulo &c : ColunasTitulo())
            if (c.Gravacao != Escrita::SoLeitura && qstrcmp(c.Coluna, "SEQUENCIAL_TITULO_RECEBER") != 0)
                t.Colunas.push_back({c.Coluna, c.Expressao, nullptr, c.Gravacao == Escrita::SoInsere});
        return t;
    }();
    return tabela;
}

const ComandosRegistro &Comandos()
{
    static const ComandosRegistro comandos = ComandosDaTabela(TabelaTitulo());
    return comandos;
}

QString ColunasCarregadasArmazenadas()
{
    return QStringLiteral("SELECT ") + ColunasCarregadas().join(QStringLiteral(",\n       ")) +
           QStringLiteral("\n  FROM KAVRO_FIN.TITULO_RECEBER\n WHERE SEQUENCIAL_TITULO_RECEBER = :chave\n   FOR UPDATE");
}

namespace {

// The list is two statements over the same joins: Lista() reads the columns
// the list shows and uses, DemaisColunas() every column for the titles of
// the given keys (Query::SetDeferredSQL). Q holds the title's values (quotes,
// settled, updated and open values, the counts of inconsistencies and
// boletos), CFG one row: the configuration (the national and foreign
// currencies), the server's day, read once, and the parameters echoed as
// columns (the list's statement carries them so that its callers set them as
// before). The values are the inlined expressions of the title's row
// (db/616), the quotes one look-up per currency and day (QH today's, QE the
// emission day's), the counts one grouped sub-query: nothing is queried once
// per title. M compares the index with each currency of the configuration in
// turn (an IN list of columns would build an array for every row).
//
// Every join is made once per title of the list, so what depends only on a
// table that is small by nature is joined with it before: the companies the
// user may see, the indices with today's quote; each such sub-query is kept
// whole by OFFSET 0, hashed once and joined by key. (Not the customers or the
// commitments: a company has thousands, and the list opened on one title
// reads its own by index.) The invoice numbers and references are grouped
// over the relations that reach an invoice only (a title without one has
// none), and the counts of inconsistencies and boletos in one grouped
// sub-query (QT).
//
// The quote of an index on a day and its text "dd/mm/yyyy - quote", one row
// (CFG: the configuration). Today's is taken once per index of the index
// table (I); a title whose index is not there (none, or a code the table
// lacks) takes its own (QH). The emission day's (QE, read only by the other
// columns) is a sub-query of its own, which the planner memoizes by index and
// day, so the look-up and the texts are made once per currency and day.
#define COTACAO_NO_DIA(indice, dia)                                                                                \
    "(SELECT X.COTACAO, TO_CHAR(X.DIA, 'DD/MM/YYYY') || ' - ' || REPLACE(TO_CHAR(X.COTACAO, 'FM9990.00000'), '.', ',') TEXTO\n"      \
    "                        FROM (SELECT KAVRO_FIN.COTACAO(" indice ", CFG.MOEDA_NACIONAL, V.VALOR) COTACAO,\n"        \
    "                                     " dia " DIA\n"                                                              \
    "                                FROM (SELECT 1) U\n"                                                            \
    "                                LEFT JOIN LATERAL KAVRO_FIN.COTACAO_INDICE_EM(" indice ", " dia ") V\n"         \
    "                                  ON TRUE) X\n"                                                                 \
    "                      OFFSET 0)"
#define HOJE "CAST(:HOJE AS date)"

// The computed and joined columns, after the stored ones, each "expression
// NAME".
const char *const ColunasCalculadas[] = {
    "T.SEQUENCIAL_TITULO_RECEBER CHAVE",
    R"(0 "check")",
    "SUBSTR(COALESCE(C.RAZAO_SOCIAL, EMP.DESCRICAO), 1, 40) DESCRICAO_TITULO",
    "SUBSTR(COALESCE(C.RAZAO_SOCIAL, EMP.DESCRICAO), 1, 40) FAVORECIDO",
    "COALESCE(T.VALOR, 0) - COALESCE(T.VALOR_RECEBIDO, 0) VALOR_LIQUIDO",
    "QH.TEXTO COTACAO_DIA",
    "QE.TEXTO COTACAO_EMISSAO",
    R"(CASE WHEN Q.COTACAO = 0 THEN KAVRO_FIN.VALOR_INDICE(T.CODIGO_INDICE, CAST(:HOJE AS date) - 1)
            ELSE Q.COTACAO END COTACAO_HOJE)",
    R"(CASE WHEN T.ORIGEM = 'F' AND T.VALOR_CAMBIO_FATURAMENTO IS NOT NULL THEN T.VALOR_CAMBIO_FATURAMENTO
            ELSE QE.COTACAO END VALOR_CAMBIO)",
    R"(CASE WHEN COALESCE(T.VALOR_LUCRO_PERDA, 0) <> 0 AND T.CODIGO_INDICE_LUCRO_PERDA <> T.CODIGO_INDICE
            THEN KAVRO_FIN.VALOR_TITULO_LUCRO_PERDA(T.SEQUENCIAL_TITULO_RECEBER, COALESCE(T.DATA_BAIXA, CAST(:HOJE AS date)))
            WHEN T.CODIGO_INDICE <> CFG.MOEDA_NACIONAL
            THEN T.VALOR * CASE WHEN T.ORIGEM = 'F' AND T.VALOR_CAMBIO_FATURAMENTO IS NOT NULL
                                THEN T.VALOR_CAMBIO_FATURAMENTO ELSE QE.COTACAO END
            ELSE T.VALOR END VALOR_CONVERTIDO)",
    R"(CASE WHEN COALESCE(T.VALOR_LUCRO_PERDA, 0) <> 0 AND T.CODIGO_INDICE_LUCRO_PERDA <> T.CODIGO_INDICE
            THEN KAVRO_FIN.VALOR_TITULO_LUCRO_PERDA(T.SEQUENCIAL_TITULO_RECEBER, COALESCE(T.DATA_BAIXA, CAST(:HOJE AS date)))
            ELSE T.VALOR END VALOR_TOTAL_CONVERTIDO)",
    "KAVRO_FIN.TITULO_RECEBER__VALOR_CANCELADO(T, TB.TIPO) VALOR_CANCELADO",
    "KAVRO_FIN.TITULO_RECEBER__VALOR_LIQUIDADO(T, Q.DIA_SERVIDOR) VALOR_RECEBIDO_GRID",
    "CASE WHEN Q.MOEDA_INDICE THEN Q.ATUALIZADO ELSE (T.VALOR - Q.LIQUIDADO) * Q.COTACAO END VALOR_ATUALIZADO",
    "CASE WHEN Q.MOEDA_INDICE THEN Q.ABERTO ELSE (T.VALOR - Q.LIQUIDADO) * Q.COTACAO END VALOR_ABERTO",
    R"(CASE WHEN Q.MOEDA_INDICE
            THEN Q.ATUALIZADO / NULLIF(CASE WHEN T.DATA_EMISSAO IS NULL THEN Q.COTACAO ELSE QE.COTACAO END, 0)
            ELSE T.VALOR - Q.LIQUIDADO END VALOR_ATUALIZADO_DOLAR)",
    R"(CASE WHEN Q.MOEDA_INDICE
            THEN Q.ABERTO / NULLIF(CASE WHEN T.DATA_EMISSAO IS NULL THEN Q.COTACAO ELSE QE.COTACAO END, 0)
            ELSE T.VALOR - Q.LIQUIDADO END VALOR_ABERTO_DOLAR)",
    "MN.CIFRA CIFRA_MOEDA_NACIONAL",
    R"(CASE T.SITUACAO_APROVACAO WHEN 'P' THEN 'Pendente' WHEN 'N' THEN 'Aguardando Aprovação'
                                 WHEN 'R' THEN 'Reprovado' ELSE 'Aprovado' END DESCRICAO_SITUACAO_APROVACAO)",
    "COALESCE(T.SITUACAO_APROVACAO, 'A') SITUACAO_APROVA",
    R"(CASE WHEN T.SITUACAO_APROVACAO IS NULL THEN T.DATA_CRIACAO
            WHEN T.SITUACAO_APROVACAO = 'P' THEN NULL ELSE T.DATA_APROVACAO END DATA_APROVA)",
    R"(CASE WHEN T.SITUACAO_APROVACAO IS NULL THEN T.USUARIO_CRIACAO
            WHEN T.SITUACAO_APROVACAO = 'P' THEN NULL ELSE T.USUARIO_APROVACAO END USUARIO_APROVA)",
    "COALESCE(T.RETORNADO_CARTEIRA_COBRANCA, 0) RETORNADO_CARTEIRA_COBRANC",
    "Q.QTDE_INCONSISTENCIAS",
    "Q.QTDE_BOLETOS",
    "CASE WHEN Q.QTDE_INCONSISTENCIAS = 0 AND Q.QTDE_BOLETOS > 0 THEN 'Sim' ELSE 'Não' END GERADO",
    "E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA",
    "E.CNPJ EMPRESA_CNPJ",
    "E.RAZAO_SOCIAL EMPRESA_RAZAO_SOCIAL",
    "E.ENDERECO EMPRESA_ENDERECO",
    "E.CEP EMPRESA_CEP",
    "E.UF EMPRESA_UF",
    "E.CIDADE EMPRESA_CIDADE",
    "EL.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA_ORIGEM",
    "EMP.DESCRICAO DESCRICAO_EMPENHO",
    "ES.CODIGO_ESPECIE",
    "ES.DESCRICAO DESCRICAO_ESPECIE_TITULO",
    "C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE",
    "C.NOME_FANTAZIA NOME_FANTASIA_CLIENTE",
    "C.ID_ENTIDADE",
    "C.CGC CLIENTE_CNPJ",
    "EMI.RAZAO_SOCIAL EMITENTE",
    "CED.NOME_FANTAZIA NOME_FANTASIA_CEDENTE",
    "CED.RAZAO_SOCIAL RAZAO_SOCIAL_CEDENTE",
    "CID.DESCRICAO CIDADE_CLIENTE",
    "R.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE",
    "OC.DESCRICAO DESCRICAO_OBJETO_CUSTO",
    "EC.TIPO TIPO_COBRANCA",
    "EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA",
    "I.DESCRICAO DESCRICAO_INDICE",
    "I.MASCARA",
    "I.CIFRA",
    "B.NOME NOME_BANCO",
    "BC.NOME NOME_BANCO_CORRESPONDENTE",
    "CC.NUMERO_CONTA",
    "CC.NOME NOME_CONTA_CORRENTE",
    "CCR.NUMERO_CONTA NUMERO_CONTA_CORRES",
    "CCR.NOME NOME_CONTA_CORRES",
    "REL.NUMERO_INVOICE",
    "REL.NUMERO_ORDEM_VENDA",
    "REL.NUMERO_REFERENCIA_FRIGORIFICO",
    "REL.NUMERO_REFERENCIA_CLIENTE",
    "NS.NOTA_SAIDA",
    "NS.ESPECIE ESPECIE_NOTA",
    "NS.SERIE SERIE_NOTA",
    "TB.DESCRICAO DESCRICAO_TIPO_BAIXA",
    "CFG.P_ABERTO",
    "CFG.P_LIQUIDADO",
    "CFG.P_VENCIDO",
    "CFG.P_CHAVE",
    "CFG.P_EMPRESA",
    "CFG.P_HOJE",
    "CFG.P_USUARIO",
    "CFG.P_NUMERO_TITULO",
    "CFG.P_CODIGO_ESPECIE",
    "CFG.P_NUMERO_TITULO_BANCO",
    "CFG.P_FAVORECIDO",
    "CFG.P_NOME_FANTAZIA",
    "CFG.P_NOTA_SAIDA",
    "CFG.P_DATA_EMISSAO",
    "CFG.P_DATA_VENCIMENTO",
    "CFG.P_DATA_VENCIMENTO_ORIGINAL",
    "CFG.P_DATA_BAIXA",
    "CFG.P_VALOR",
    "CFG.P_AGENTE",
    "CFG.P_EMPENHO",
    "CFG.P_BORDERO",
    "CFG.P_CODIGO_CLIENTE",
    "CFG.P_NUMERO_INVOICE",
    "CFG.P_NUMERO_ORDEM_VENDA",
    "CFG.P_NUMERO_REFERENCIA_FRIGORIFICO",
    "CFG.P_NUMERO_REFERENCIA_CLIENTE",
};

// Where the columns come from, for the list and the other columns alike
// (the joins only the other columns read follow in JuncoesDasDemaisColunas).
// The grouped sub-queries mark where the other columns' statement restricts
// them to its keys ("/*CHAVES:WHERE TI*/"), so a few titles' columns are
// counted by index, not over every title.
const char *const Origem = R"(
  FROM KAVRO_FIN.TITULO_RECEBER T
  JOIN (SELECT E.* FROM KAVRO_FIS.EMPRESA E
         WHERE E.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KAVRO.EMPRESAS_PERMITIDAS)
        OFFSET 0) E ON E.CODIGO_EMPRESA = T.CODIGO_EMPRESA
  JOIN KAVRO_GER.EMPENHO EMP ON EMP.CODIGO_EMPENHO = T.CODIGO_EMPENHO
  JOIN KAVRO_FIN.ESPECIE_TITULO ES ON ES.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
  CROSS JOIN (SELECT CFG.*,
                     CAST(KAVRO.SYSDATE() AS date) DIA_SERVIDOR,
                     CAST(:ABERTO AS varchar) P_ABERTO,
                     CAST(:LIQUIDADO AS varchar) P_LIQUIDADO,
                     CAST(:VENCIDO AS varchar) P_VENCIDO,
                     CAST(:CHAVE AS numeric) P_CHAVE,
                     CAST(:EMPRESA AS numeric) P_EMPRESA,
                     )" HOJE R"( P_HOJE,
                     CAST(:USUARIO AS varchar) P_USUARIO,
                     CAST(:NUMERO_TITULO AS varchar) P_NUMERO_TITULO,
                     CAST(:CODIGO_ESPECIE AS varchar) P_CODIGO_ESPECIE,
                     CAST(:NUMERO_TITULO_BANCO AS varchar) P_NUMERO_TITULO_BANCO,
                     CAST(:FAVORECIDO AS varchar) P_FAVORECIDO,
                     CAST(:NOME_FANTAZIA AS varchar) P_NOME_FANTAZIA,
                     CAST(:nota_saida AS numeric) P_NOTA_SAIDA,
                     CAST(:DATA_EMISSAO AS date) P_DATA_EMISSAO,
                     CAST(:DATA_VENCIMENTO AS date) P_DATA_VENCIMENTO,
                     CAST(:DATA_VENCIMENTO_ORIGINAL AS date) P_DATA_VENCIMENTO_ORIGINAL,
                     CAST(:DATA_BAIXA AS date) P_DATA_BAIXA,
                     CAST(:VALOR AS numeric) P_VALOR,
                     CAST(:AGENTE AS varchar) P_AGENTE,
                     CAST(:EMPENHO AS varchar) P_EMPENHO,
                     CAST(:BORDERO AS numeric) P_BORDERO,
                     CAST(:CODIGO_CLIENTE AS varchar) P_CODIGO_CLIENTE,
                     CAST(:NUMERO_INVOICE AS varchar) P_NUMERO_INVOICE,
                     CAST(:NUMERO_ORDEM_VENDA AS numeric) P_NUMERO_ORDEM_VENDA,
                     CAST(:NUMERO_REFERENCIA_FRIGORIFICO AS varchar) P_NUMERO_REFERENCIA_FRIGORIFICO,
                     CAST(:NUMERO_REFERENCIA_CLIENTE AS varchar) P_NUMERO_REFERENCIA_CLIENTE
                FROM KAVRO.CONFIG_KAVRO CFG
              OFFSET 0) CFG
  LEFT JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE
  LEFT JOIN KAVRO_FIN.CEP CEP ON CEP.CEP = C.CEP
  LEFT JOIN KAVRO_FIN.CIDADE CID ON CID.ID_CIDADE = CEP.CODIGO_CIDADE
  LEFT JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE
  LEFT JOIN KAVRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA
  LEFT JOIN (SELECT I.*, QI.COTACAO COTACAO_HOJE, QI.TEXTO TEXTO_COTACAO_HOJE
               FROM KAVRO_FIN.INDICE I
              CROSS JOIN KAVRO.CONFIG_KAVRO CFG
              CROSS JOIN LATERAL )" COTACAO_NO_DIA("I.CODIGO_INDICE", HOJE) R"( QI
             OFFSET 0) I ON I.CODIGO_INDICE = T.CODIGO_INDICE
  LEFT JOIN KAVRO_FIN.BORDERO BO ON BO.SEQUENCIAL_BORDERO = T.SEQUENCIAL_BORDERO
  LEFT JOIN KAVRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = T.CODIGO_TIPO_BAIXA
  LEFT JOIN (SELECT RT.SEQUENCIAL_TITULO_RECEBER, MIN(RT.SEQUENCIAL_NOTA_SAIDA) SEQUENCIAL_NOTA_SAIDA
               FROM KAVRO_FIN.RELACIONAMENTO_TITULO_RECEBER RT
              WHERE RT.SEQUENCIAL_NOTA_SAIDA IS NOT NULL /*CHAVES:AND RT*/
              GROUP BY RT.SEQUENCIAL_TITULO_RECEBER) RN ON RN.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
  LEFT JOIN KAVRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = RN.SEQUENCIAL_NOTA_SAIDA
  LEFT JOIN (SELECT RT.SEQUENCIAL_TITULO_RECEBER,
                    MIN(INV.NUMERO_INVOICE) NUMERO_INVOICE,
                    MIN(INV.ID_ORDEM_VENDA) NUMERO_ORDEM_VENDA,
                    MIN(OV.NUMERO_REFERENCIA_FRIGORIFICO) NUMERO_REFERENCIA_FRIGORIFICO,
                    MIN(OV.NUMERO_REFERENCIA_CLIENTE) NUMERO_REFERENCIA_CLIENTE
               FROM KAVRO_FIN.RELACIONAMENTO_TITULO_RECEBER RT
               JOIN KAVRO_VEN.CONTAINER CT ON CT.SEQUENCIAL_NOTA_SAIDA = RT.SEQUENCIAL_NOTA_SAIDA
               JOIN KAVRO_VEN.INVOICE INV ON INV.ID_INVOICE = CT.ID_INVOICE
               LEFT JOIN KAVRO_VEN.ORDEM_VENDA OV ON OV.ID_ORDEM_VENDA = INV.ID_ORDEM_VENDA
              /*CHAVES:WHERE RT*/
              GROUP BY RT.SEQUENCIAL_TITULO_RECEBER) REL ON REL.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
  LEFT JOIN (SELECT A.SEQUENCIAL_TITULO_RECEBER, SUM(A.INCONSISTENCIA) INCONSISTENCIAS, SUM(A.BOLETO) BOLETOS
               FROM (SELECT TI.SEQUENCIAL_TITULO_RECEBER, 1 INCONSISTENCIA, 0 BOLETO
                       FROM KAVRO_FIN.TITULO_RECEB_INCONSISTENCIA TI /*CHAVES:WHERE TI*/
                     UNION ALL
                     SELECT TRB.SEQUENCIAL_TITULO_RECEBER, 0, 1
                       FROM KAVRO_FIN.TITULO_RECEBER_BOLETO TRB /*CHAVES:WHERE TRB*/) A
              GROUP BY A.SEQUENCIAL_TITULO_RECEBER) QT ON QT.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
  CROSS JOIN LATERAL (SELECT COALESCE(T.CODIGO_INDICE = CFG.MOEDA_NACIONAL OR T.CODIGO_INDICE = CFG.MOEDA_ESTRANGEIRA1
                                      OR T.CODIGO_INDICE = CFG.MOEDA_ESTRANGEIRA2, FALSE) MOEDA_INDICE) M
  CROSS JOIN LATERAL (SELECT COALESCE(I.COTACAO_HOJE,
                                      (SELECT X.COTACAO FROM )" COTACAO_NO_DIA("T.CODIGO_INDICE", HOJE) R"( X)) COTACAO,
                             COALESCE(I.TEXTO_COTACAO_HOJE,
                                      (SELECT X.TEXTO FROM )" COTACAO_NO_DIA("T.CODIGO_INDICE", HOJE) R"( X)) TEXTO) QH
  CROSS JOIN LATERAL (SELECT
           QH.COTACAO,
           ROUND(KAVRO_FIN.TITULO_RECEBER__VALOR_LIQUIDADO(T, )" HOJE R"(), 2) LIQUIDADO,
           M.MOEDA_INDICE,
           CASE WHEN M.MOEDA_INDICE THEN KAVRO_FIN.TITULO_RECEBER__VALOR_ATUALIZADO(T, CFG.DIA_SERVIDOR, CFG.CALCULO_MULTA,
                                                                                      CFG.CALCULO_MORA) END ATUALIZADO,
           CASE WHEN M.MOEDA_INDICE THEN KAVRO_FIN.TITULO_RECEBER__VALOR_ABERTO(T) END ABERTO,
           CFG.DIA_SERVIDOR,
           COALESCE(QT.INCONSISTENCIAS, 0) QTDE_INCONSISTENCIAS,
           COALESCE(QT.BOLETOS, 0) QTDE_BOLETOS) Q
)";

// The list's conditions (the permitted companies are those of E): the
// optional blocks and the sort line.
const char *const CondicoesDaLista = R"( WHERE TRUE
/*CRITERIO-A(I)*/ AND T.DATA_BAIXA IS NULL /*CRITERIO-A(F)*/
/*CRITERIO-B(I)*/ AND T.DATA_VENCIMENTO >= CAST(:HOJE AS date) /*CRITERIO-B(F)*/
/*CRITERIO-C(I)*/ AND T.DATA_VENCIMENTO < CAST(:HOJE AS date) /*CRITERIO-C(F)*/
/*CRITERIO-D(I)*/ AND T.DATA_BAIXA > DATE '1500-01-01' /*CRITERIO-D(F)*/
/*CRITERIO-F(I)*/ AND (T.DATA_VENCIMENTO >= CAST(:HOJE AS date) OR T.DATA_BAIXA > DATE '1500-01-01') /*CRITERIO-F(F)*/
/*CRITERIO-U(I)*/ AND T.USUARIO_CRIACAO = CAST(:USUARIO AS varchar) /*CRITERIO-U(F)*/
/*CRITERIO-E(I)*/ AND T.CODIGO_EMPRESA = CAST(:EMPRESA AS numeric) /*CRITERIO-E(F)*/
/*CRITERIO-00(I)*/ AND T.NUMERO_TITULO == CAST(:NUMERO_TITULO AS varchar) /*CRITERIO-00(F)*/
/*CRITERIO-01(I)*/ AND T.SEQUENCIAL_TITULO_RECEBER == CAST(:CHAVE AS numeric) /*CRITERIO-01(F)*/
/*CRITERIO-02(I)*/ AND ES.CODIGO_ESPECIE == CAST(:CODIGO_ESPECIE AS varchar) /*CRITERIO-02(F)*/
/*CRITERIO-03(I)*/ AND T.NUMERO_TITULO_BANCO == CAST(:NUMERO_TITULO_BANCO AS varchar) /*CRITERIO-03(F)*/
/*CRITERIO-04(I)*/ AND C.RAZAO_SOCIAL == CAST(:FAVORECIDO AS varchar) /*CRITERIO-04(F)*/
/*CRITERIO-05(I)*/ AND C.NOME_FANTAZIA == CAST(:NOME_FANTAZIA AS varchar) /*CRITERIO-05(F)*/
/*CRITERIO-06(I)*/ AND NS.NOTA_SAIDA == CAST(:nota_saida AS numeric) /*CRITERIO-06(F)*/
/*CRITERIO-07(I)*/ AND T.DATA_EMISSAO == CAST(:DATA_EMISSAO AS date) /*CRITERIO-07(F)*/
/*CRITERIO-08(I)*/ AND T.DATA_VENCIMENTO == CAST(:DATA_VENCIMENTO AS date) /*CRITERIO-08(F)*/
/*CRITERIO-09(I)*/ AND T.DATA_VENCIMENTO_ORIGINAL == CAST(:DATA_VENCIMENTO_ORIGINAL AS date) /*CRITERIO-09(F)*/
/*CRITERIO-10(I)*/ AND T.DATA_BAIXA == CAST(:DATA_BAIXA AS date) /*CRITERIO-10(F)*/
/*CRITERIO-11(I)*/ AND T.VALOR == CAST(:VALOR AS numeric) /*CRITERIO-11(F)*/
/*CRITERIO-12(I)*/ AND R.RAZAO_SOCIAL == CAST(:AGENTE AS varchar) /*CRITERIO-12(F)*/
/*CRITERIO-13(I)*/ AND EMP.DESCRICAO == CAST(:EMPENHO AS varchar) /*CRITERIO-13(F)*/
/*CRITERIO-14(I)*/ AND BO.SEQUENCIAL_BORDERO == CAST(:BORDERO AS numeric) /*CRITERIO-14(F)*/
/*CRITERIO-15(I)*/ AND CAST(T.CODIGO_CLIENTE AS varchar) == CAST(:CODIGO_CLIENTE AS varchar) /*CRITERIO-15(F)*/
/*CRITERIO-16(I)*/ AND REL.NUMERO_INVOICE == CAST(:NUMERO_INVOICE AS varchar) /*CRITERIO-16(F)*/
/*CRITERIO-17(I)*/ AND REL.NUMERO_ORDEM_VENDA == CAST(:NUMERO_ORDEM_VENDA AS numeric) /*CRITERIO-17(F)*/
/*CRITERIO-18(I)*/ AND REL.NUMERO_REFERENCIA_FRIGORIFICO == CAST(:NUMERO_REFERENCIA_FRIGORIFICO AS varchar) /*CRITERIO-18(F)*/
/*CRITERIO-19(I)*/ AND REL.NUMERO_REFERENCIA_CLIENTE == CAST(:NUMERO_REFERENCIA_CLIENTE AS varchar) /*CRITERIO-19(F)*/

/*ORDENACAO*/)";


// The joins only the columns outside the list read: names of the local
// company, the issuer, the assignor, the cost object, the banks and accounts,
// the national currency, and the emission day's quote (QE).
const char *const JuncoesDasDemaisColunas = R"(
  LEFT JOIN KAVRO_FIS.EMPRESA EL ON EL.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL
  LEFT JOIN KAVRO_FIN.CLIENTE EMI ON EMI.CODIGO_CLIENTE = T.CODIGO_CLIENTE_EMITENTE
  LEFT JOIN KAVRO_FIN.CLIENTE CED ON CED.CODIGO_CLIENTE = T.CODIGO_CEDENTE
  LEFT JOIN KAVRO_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = T.CODIGO_OBJETO_CUSTO
  LEFT JOIN KAVRO_FIN.INDICE MN ON MN.CODIGO_INDICE = CFG.MOEDA_NACIONAL
  LEFT JOIN KAVRO_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO
  LEFT JOIN KAVRO_FIN.BANCO BC ON BC.CODIGO_BANCO = T.BANCO_CORRESPONDENTE
  LEFT JOIN KAVRO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = T.SEQUENCIAL_CONTA_CORRENTE
  LEFT JOIN KAVRO_FIN.CONTA_CORRENTE CCR ON CCR.SEQUENCIAL_CONTA_CORRENTE = T.SEQ_CONTA_CORRESPONDENTE
  CROSS JOIN LATERAL )" COTACAO_NO_DIA("T.CODIGO_INDICE", "T.DATA_EMISSAO") R"( QE
)";

#undef COTACAO_NO_DIA
#undef HOJE

// What the list reads with its rows: the key, the grid's columns (the hidden
// ones and the dates that colour a row included), the listing's and the
// export's. Every other column of a title is read for that title when first
// asked for (the detail window, the boleto windows, a save, a batch), by
// DemaisColunas(), with the values the whole statement gives.
const char *const ColunasDaLista[] = {
    "SEQUENCIAL_TITULO_RECEBER", "CHAVE",
    // the grid
    "CODIGO_EMPRESA", "CODIGO_ESPECIE", "NUMERO_TITULO", "RAZAO_SOCIAL_CLIENTE", "FAVORECIDO", "CIDADE_CLIENTE",
    "DATA_VENCIMENTO", "CIFRA", "VALOR", "check", "GERADO", "DESCRICAO_ESPECIE_COBRANCA", "VALOR_CANCELADO",
    "VALOR_RECEBIDO_GRID", "VALOR_ATUALIZADO", "DATA_EMISSAO", "DESCRICAO_TIPO_BAIXA", "DESCRICAO_EMPENHO",
    "DATA_BAIXA", "SEQUENCIAL_BORDERO", "NUMERO_ORDEM_VENDA", "NUMERO_REFERENCIA_FRIGORIFICO",
    "NUMERO_REFERENCIA_CLIENTE", "TIPO_COBRANCA", "QTDE_INCONSISTENCIAS", "QTDE_BOLETOS",
    // the export
    "DESCRICAO_TITULO", "CODIGO_CLIENTE", "CODIGO_EMPENHO", "DATA_VENCIMENTO_ORIGINAL", "VALOR_RECEBIDO",
    "CODIGO_TIPO_BAIXA",
};

// A column's name: the last word of its expression, without a table's
// alias or quotes.
QString NomeDaColuna(const char *Expressao)
{
    QString nome = QString::fromUtf8(Expressao).trimmed();
    nome = nome.mid(nome.lastIndexOf(QRegularExpression(QStringLiteral("[\\s.]"))) + 1);
    return nome.remove(QLatin1Char('"'));
}

bool NaLista(const QString &Nome)
{
    for (const char *c : ColunasDaLista)
        if (Nome.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The stored and computed columns, all or only the list's.
QString Colunas(bool SoDaLista)
{
    QStringList colunas;
    for (const ColunaTitulo &c : ColunasTitulo())
        if (!SoDaLista || NaLista(QLatin1String(c.Coluna)))
            colunas << QStringLiteral("T.") + QLatin1String(c.Coluna);
    for (const char *c : ColunasCalculadas)
        if (!SoDaLista || NaLista(NomeDaColuna(c)))
            colunas << QString::fromUtf8(c);
    return colunas.join(QStringLiteral(",\n       "));
}

} // namespace

QString Lista()
{
    return QStringLiteral("SELECT /*PRG #4049*/ ") + Colunas(true) + QString::fromUtf8(Origem) +
           QString::fromUtf8(CondicoesDaLista);
}

QString DemaisColunas()
{
    static const QRegularExpression dasChaves(QStringLiteral("/\\*CHAVES:(WHERE|AND) (\\w+)\\*/"));
    const QString chaves = QStringLiteral("SEQUENCIAL_TITULO_RECEBER = ANY(CAST(:CHAVES AS numeric[]))");
    QString texto = QStringLiteral("SELECT /*PRG #4049*/ ") + Colunas(false) + QString::fromUtf8(Origem) +
                    QString::fromUtf8(JuncoesDasDemaisColunas) + QStringLiteral(" WHERE T.") + chaves;
    return texto.replace(dasChaves, QStringLiteral("\\1 \\2.") + chaves);
}

} // namespace TituloReceberSQL
