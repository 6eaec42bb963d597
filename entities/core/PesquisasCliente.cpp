/*
 * Describes the customer window's coded fields as data, so that one piece of window code can build
 * and check them all. The window walks the whole list through PesquisasCliente, or finds a single
 * entry by its customer column through PesquisaClienteDaColuna. Both give access to the same
 * constant entries, so nothing is copied and the entries stay valid until the program ends.
 */
#include "entities/core/PesquisasCliente.h"

namespace {

using enum AbaPesquisa;
using enum DialogoPesquisa;
using enum SaidaPesquisa;

// The values are positional. The three numbers after each SELECT are the result column, the
// default search column and the default operator. The result column must point at the code:
// "Região Venda" selects the name first and uses 2, "Rota" selects the code first and uses 1.
// Reordering a SELECT means changing these numbers too. Global entries need :wordsearch in their
// statement and leave the last two at 0; Global5 entries have no such bind. Entries that end at
// the key column take the plain description and do not clear it when the edit is left empty.
const std::vector<PesquisaCliente> Membros{
    {DadosPessoais, "dbeRegiaoVenda", "sbPesquisaRegiao", "Região Venda", "SEQUENCIAL_REGIAO_VENDA", "DESCRICAO_REGIAO",
     Global,
     "SELECT /*PRG#4358*/ NOME \"Nome\", SEQUENCIAL_REGIAO_VENDA \"Código\" FROM KAVRO_FIN.REGIAO_VENDA "
     "WHERE (NOME LIKE :wordsearch)",
     2, 0, 0, "KAVRO_FIN.REGIAO_VENDA", "NOME", "SEQUENCIAL_REGIAO_VENDA"},
    {DadosPessoais, "DBESITUACAO", "sbPesquisaSituacao", "Situação", "CODIGO_SITUACAO", "DESCRICAO_SITUACAO", Global,
     "SELECT /*PRG#4358*/ DESCRICAO \"Descrição\",        CODIGO_SITUACAO \"Código\" FROM KAVRO_FIN.SITUACAO_CLIENTE "
     "WHERE (DESCRICAO LIKE :wordsearch)",
     2, 0, 0, "KAVRO_FIN.SITUACAO_CLIENTE", "DESCRICAO", "CODIGO_SITUACAO"},
    {DadosPessoais, "DBEdit19", "b_Setor", "Setor Entrega", "CODIGO_SETOR_ENTREGA", "DESCRICAO_SETOR_ENTREGA", Global5,
     "SELECT /*PRG#4358*/ Descricao \"Descrição\", Codigo_Setor_Entrega \"Código\" FROM KAVRO_VEN.Setor_Entrega ", 2, 1, 1,
     "KAVRO_VEN.SETOR_ENTREGA", "DESCRICAO", "CODIGO_SETOR_ENTREGA"},
    {DadosPessoais, "edtRota", "btnRota", "Rota", "ID_CIDADE_REGIAO", "DESCRICAO_CIDADE_REGIAO", Global5,
     "SELECT /*PRG#4358*/ CR.ID_CIDADE_REGIAO \"Código\", CD.DESCRICAO \"Cidade\", CD.UF \"UF\", CR.KM_ROTA \"Km Rota\" "
     "FROM KAVRO_FIN.CIDADE_REGIAO CR JOIN KAVRO_FIN.CIDADE CD ON CD.ID_CIDADE = CR.ID_CIDADE",
     1, 2, 3, nullptr, nullptr, nullptr, Rota},
    {DadosPessoais, "DBEdit20", "b_tipo_cadastro", "Tipo Cadastro", "CODIGO_TIPO_CADASTRO", "DESCRICAO_TIPO_CADASTRO",
     Global5,
     "SELECT /*PRG#4358*/ DISTINCT T.DESCRICAO \"Descrição\", T.CODIGO \"Código\" FROM KAVRO_FIN.TIPO_CADASTRO T "
     "JOIN KAVRO_FIN.TIPO_CADASTRO_USUARIO U ON U.ID_TIPO_CADASTRO = T.ID_TIPO_CADASTRO WHERE U.USUARIO = USER "
     "ORDER BY T.CODIGO",
     2, 1, 1, "KAVRO_FIN.TIPO_CADASTRO", "DESCRICAO", "CODIGO"},
    {Preferencias, "DBETIPOTAB", "b_tipo_tabela", "Tipo Tabela", "ID_TIPO_TABELA", "DESCRICAO_TIPO_TABELA", Global,
     "SELECT /*PRG#4358*/ Descricao \"Descrição\", Id_Tipo_Tabela \"Código\" \n  FROM KAVRO_VEN.Tipo_Tabela\n"
     " WHERE Descricao like :wordsearch ",
     2, 0, 0, "KAVRO_VEN.TIPO_TABELA", "DESCRICAO", "ID_TIPO_TABELA"},
    {Preferencias, "dbeTipoFaturamento", "b_TipoFaturamento", "Tipo Faturamento", "ID_TIPO_FATURAMENTO",
     "DESCRICAO_TIPO_FATURAMENTO", Global,
     "SELECT /*PRG#4358*/ Descricao \"Descrição\", Id_Tipo_Faturamento \"Código\" \n  FROM KAVRO_VEN.Tipo_Faturamento\n"
     " WHERE Descricao like :wordsearch ",
     2, 0, 0, "KAVRO_VEN.TIPO_FATURAMENTO", "DESCRICAO", "ID_TIPO_FATURAMENTO"},
    {Preferencias, "edtArquivoExportarFaturamento", "btnArquivoExportarFaturamento", "Arquivo Exportar Faturamento",
     "ID_ARQUIVO_FATURAMENTO", "DESCRICAO_ARQUIVO_FATURAMENTO", Global5,
     "SELECT /*PRG#4358*/ ID_ARQUIVO_FATURAMENTO \"Código\", DESCRICAO \"Descrição\" FROM KAVRO_VEN.ARQUIVO_FATURAMENTO "
     "ORDER BY DESCRICAO",
     1, 1, 2, "KAVRO_VEN.ARQUIVO_FATURAMENTO", "DESCRICAO", "ID_ARQUIVO_FATURAMENTO", Descricao, true},
    {Preferencias, "DBE_LayoutEtiqueta", "Btn_LayoutEtiqueta", "Layout Etiqueta Expedição", "LAYOUT_ETQ_CLIENTE_EXPEDICAO",
     "LAYOUT_ETQ_CLIENTE_DESCRICAO", Global5,
     "SELECT /*PRG#4358*/ ID_LAYOUT_EXP \"Código\", DESCRICAO \"Descrição\" FROM KAVRO_VEN.LAYOUT_EXP WHERE ATIVO = 1", 1, 1,
     2, "KAVRO_VEN.LAYOUT_EXP", "DESCRICAO", "ID_LAYOUT_EXP", LayoutEtiqueta, true},
    {Preferencias, "DBEditFormaAnaliseCredito", "b_formaAnaliseCredito", "Forma Análise Crédito", "FORMA_ANALISE_CREDITO",
     "DESC_FORMA_ANALISE_CREDITO", Global5,
     "SELECT /*PRG#4358*/ ID_TIPO_ANALISE_CREDITO \"Código\", DESCRICAO \"Descrição\" FROM KAVRO_FIN.TIPO_ANALISE_CREDITO "
     "ORDER BY ID_TIPO_ANALISE_CREDITO",
     1, 1, 2, "KAVRO_FIN.TIPO_ANALISE_CREDITO", "DESCRICAO", "ID_TIPO_ANALISE_CREDITO", Descricao, true},
    {Preferencias, "DBEdit_LayoutExpedicao", "btn_LayoutExpedicao", "Layout Arquivo Expedição", "ID_LAYOUT_ARQUIVO_EXP_REC",
     "DESCRICAO_LAYOUT", Global5,
     "SELECT /*PRG#4358*/ ID_LAYOUT_ARQUIVO_EXP_REC \"Código\", DESCRICAO \"Descrição\" FROM KAVRO_VEN.LAYOUT_ARQUIVO_EXP_REC "
     "WHERE EXPEDICAO = 1 AND ATIVO = 1",
     1, 1, 2, "KAVRO_VEN.LAYOUT_ARQUIVO_EXP_REC", "DESCRICAO", "ID_LAYOUT_ARQUIVO_EXP_REC", LayoutArquivo, true},
};

} // namespace

// The list is built during static initialisation, so it should not be called from another source
// file's static initialisers.
const std::vector<PesquisaCliente> &PesquisasCliente()
{
    return Membros;
}

// Matches the column of the customer row, not the key of the look-up table: "CODIGO_TIPO_CADASTRO"
// finds its entry, while "CODIGO", the key in TIPO_CADASTRO, finds none. Letter case is ignored,
// so "id_tipo_tabela" works as well.
const PesquisaCliente *PesquisaClienteDaColuna(const QString &Coluna)
{
    // The first match wins, so a column should appear in one entry only, as it does now.
    for (const PesquisaCliente &p : Membros)
        if (Coluna.compare(QLatin1String(p.Coluna), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}
