// The read-only tabs of the receivable detail window about what the title
// went through: "Negociação" (the borderô that negotiated it with a bank or
// a factoring company), "Histórico Recebimento" (its receipts),
// "Conversão" (the conversions it was an origin or a destination of, with
// their origin and destination titles) and "Serasa/PEFIN" (the credit-bureau
// notice that replaced it, with the notice's boleto).

#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_EntryGrid.h"
#include "platform/ui/DBGrid.h"

#include <QRadioButton>

using namespace Construtores;

namespace {

// Builds four read-only tabs of the window and reloads three of them for the current title.
// montaNegociacao creates the queries, leaves them closed and binds them to edits and grids;
// Q_Historico, under the receipts grid, must already exist when it runs. After that AbreBordero,
// AbreConversoes and AbreSerasa can run in any order, each taking its values from the title
// through campo(). SQL, columns and parameters are tied only by their names as strings, so a
// rename must be made on both sides.
QString S(const char *t) { return QString::fromUtf8(t); }

// The borderô is picked by sequencial_bordero, while chave only feeds CARTEIRA_ATUAL, so that one
// column depends on the title. CONCAT treats null as empty text, so without the CASE a borderô
// with no bank would show " - " instead of nothing. The LEFT JOINs keep the row when a description
// is not found. The last three columns have no edit: AbreBordero reads them to set the radio
// buttons.
const char *const Bordero = R"(SELECT B.SEQUENCIAL_BORDERO,
       B.DATA,
       CASE WHEN B.CODIGO_BANCO IS NOT NULL THEN CONCAT(B.CODIGO_BANCO, ' - ', BC.NOME) END NOME_BANCO,
       CASE WHEN CC.CODIGO_AGENCIA IS NOT NULL THEN CONCAT('Agência: ', CC.CODIGO_AGENCIA, ' ', CC.NOME) END CONTA,
       CASE WHEN B.ID_PRODUTO_FINANCEIRO IS NOT NULL THEN CONCAT(B.ID_PRODUTO_FINANCEIRO, ' - ', PF.DESCRICAO) END PRODUTO_FINANCEIRO,
       CASE WHEN B.CODIGO_FACTORING IS NOT NULL THEN CONCAT(B.CODIGO_FACTORING, ' - ', F.RAZAO_SOCIAL) END FACTORING,
       KAVRO_FIN.CARTEIRA_ATUAL(CAST(:chave AS numeric)) CARTEIRA_ATUAL,
       (SELECT COUNT(*) FROM KAVRO_FIN.TITULO_RECEBER X WHERE X.SEQUENCIAL_BORDERO = B.SEQUENCIAL_BORDERO) QTD_TITULOS,
       COALESCE(B.TAXA, 0) TAXA,
       COALESCE(B.CUSTO_REGISTRO, 0) CUSTO_REGISTRO,
       COALESCE(B.VALOR_BRUTO, 0) VALOR_BRUTO,
       COALESCE(B.VALOR_JUROS, 0) VALOR_JUROS,
       COALESCE(B.VALOR_TARIFA, 0) VALOR_TARIFA,
       COALESCE(B.RECOMPRA, 0) RECOMPRA,
       COALESCE(B.OUTRAS_TAXAS, 0) OUTRAS_TAXAS,
       COALESCE(B.VALOR_LIQUIDO, 0) VALOR_LIQUIDO,
       0 VALOR_TAXA_BANCO,
       B.CODIGO_BANCO,
       B.CODIGO_FACTORING,
       B.CODIGO_EMPRESA_COLIGADA
  FROM KAVRO_FIN.BORDERO B
  LEFT JOIN KAVRO_FIN.BANCO BC ON BC.CODIGO_BANCO = B.CODIGO_BANCO
  LEFT JOIN KAVRO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE
  LEFT JOIN KAVRO_FIN.PRODUTO_FINANCEIRO PF ON PF.ID_PRODUTO_FINANCEIRO = B.ID_PRODUTO_FINANCEIRO
  LEFT JOIN KAVRO_FIN.FACTORING F ON F.CODIGO_FACTORING = B.CODIGO_FACTORING
 WHERE B.SEQUENCIAL_BORDERO = :sequencial_bordero)";

// A title may be on either side of a conversion and in several of its items, so DISTINCT reduces
// them to one row per conversion. The ascending order matters: AbreConversoes shows the
// destinations of the row its walk ends on, the highest number.
const char *const Conversoes = R"(SELECT DISTINCT I.SEQUENCIAL_CONVERSAO
  FROM KAVRO_FIN.ITEM_CONVERSAO_RECEBER I
 WHERE I.SEQUENCIAL_TITULO_ORIGEM = :chave
    OR I.SEQUENCIAL_TITULO_DESTINO = :chave
 ORDER BY I.SEQUENCIAL_CONVERSAO)";

// The titles of a conversion item's side, with what the grids show.
#define TRN_TITULOS_DA_CONVERSAO(lado)                                                                                 \
    "SELECT DISTINCT T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA, T.SEQUENCIAL_TITULO_RECEBER CHAVE, I.DESCRICAO INDICE,\n" \
    "       ES.CODIGO_ESPECIE ESPECIE, T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.VALOR\n"                                    \
    "  FROM KAVRO_FIN.ITEM_CONVERSAO_RECEBER IC\n"                                                                       \
    "  JOIN KAVRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = IC." lado "\n"                                  \
    "  LEFT JOIN KAVRO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE\n"                                              \
    "  LEFT JOIN KAVRO_FIN.ESPECIE_TITULO ES ON ES.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"

// Takes no parameter: it reads the conversions from the CLAUSULA_IN rows under key 50, which
// AbreConversoes must fill before opening it. ORDER BY 3 means CHAVE by its position in the
// macro's column list, so a column added before it changes the sort.
const char *const Origens = TRN_TITULOS_DA_CONVERSAO("SEQUENCIAL_TITULO_ORIGEM") R"( WHERE IC.SEQUENCIAL_CONVERSAO IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 50)
 ORDER BY 3)";
// Bound to a single conversion, unlike Origens. A null conversao matches no row, since a
// comparison with null is not true in SQL.
const char *const Destinos = TRN_TITULOS_DA_CONVERSAO("SEQUENCIAL_TITULO_DESTINO") R"( WHERE IC.SEQUENCIAL_CONVERSAO = :conversao
 ORDER BY 3)";

#undef TRN_TITULOS_DA_CONVERSAO

// The notice items of kind B (with a boleto) that cover the title.
#define TRN_AVISO_DO_TITULO                                                                                           \
    "SELECT X.ID_SERASA_PEFIN_ITEM FROM KAVRO_FIN.SERASA_PEFIN_ITEM_DOCUMENTO X\n"                                      \
    " WHERE X.SEQUENCIAL_TITULO_RECEBER = :chave AND X.TIPO_AVISO = 'B'"

// The inner SELECT finds the notice items that cover this title and the outer one lists the titles
// of those items: if item 7 covers titles 10 and 11, opening title 10 lists both. The first raw
// string ends at the )" after IN (, so its text stops at the open parenthesis and the last piece
// supplies the closing one. CHAVE is column 2 here because CODIGO_EMPRESA_LOCAL is not selected.
const char *const OrigensSerasa = R"(SELECT DISTINCT T.CODIGO_EMPRESA, T.SEQUENCIAL_TITULO_RECEBER CHAVE, I.DESCRICAO INDICE,
       ES.CODIGO_ESPECIE ESPECIE, T.NUMERO_TITULO, T.DATA_VENCIMENTO, T.VALOR
  FROM KAVRO_FIN.SERASA_PEFIN_ITEM_DOCUMENTO D
  JOIN KAVRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = D.SEQUENCIAL_TITULO_RECEBER
  LEFT JOIN KAVRO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE
  LEFT JOIN KAVRO_FIN.ESPECIE_TITULO ES ON ES.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
 WHERE D.TIPO_AVISO = 'B'
   AND D.ID_SERASA_PEFIN_ITEM IN ()" TRN_AVISO_DO_TITULO R"()
 ORDER BY 2)";

// Shares the inner SELECT with OrigensSerasa, so both grids speak of the same notice items. The
// LEFT JOIN keeps an item without a SERASA_PEFIN row.
const char *const BoletoSerasa = R"(SELECT P.CODIGO_EMPRESA, P.DATA_EMISSAO, P.DATA_VENCIMENTO, P.VALOR_BOLETO,
       P.ID_ESPECIE_COBRANCA, P.ID_SERASA_PEFIN_ITEM, P.SEQUENCIAL_TITULO_GERADO, P.NUMERO_TITULO,
       P.NUMERO_TITULO_BANCO, P.DATA_BASE, S.DATA_FECHAMENTO, S.USUARIO_FECHAMENTO, S.NUMERO_REMESSA
  FROM KAVRO_FIN.SERASA_PEFIN_ITEM P
  LEFT JOIN KAVRO_FIN.SERASA_PEFIN S ON S.ID_SERASA_PEFIN = P.ID_SERASA_PEFIN
 WHERE P.ID_SERASA_PEFIN_ITEM IN ()" TRN_AVISO_DO_TITULO R"()
 ORDER BY P.ID_SERASA_PEFIN_ITEM)";

#undef TRN_AVISO_DO_TITULO

// The conversion's titles in a grid with the sum of their values.
DBGrid *GradeDeTitulos(Panel *Pai, const char *Nome, Query *Titulos, bool Local)
{
    auto *g = new DBGrid(Pai, S(Nome), Titulos);
    g->SetReadOnly(true);
    // Local may be true only for a query that selects CODIGO_EMPRESA_LOCAL, which OrigensSerasa
    // does not.
    if (Local)
        g->AddColumn(S("CODIGO_EMPRESA_LOCAL"), S("Local"), 50);
    g->AddColumn(S("CODIGO_EMPRESA"), S("Empresa"), 60);
    g->AddColumn(S("CHAVE"), S("Chave"), 70);
    g->AddColumn(S("INDICE"), S("Índice"), 80);
    g->AddColumn(S("ESPECIE"), S("Espécie"), 60);
    g->AddColumn(S("NUMERO_TITULO"), S("Número Título"), 100);
    g->AddColumn(S("DATA_VENCIMENTO"), S("Vencimento"), 80);
    DBGridColumn *valor = g->AddColumn(S("VALOR"), S("Valor"), 100);
    valor->Footer = FooterKind::Sum;
    valor->FooterFormat = S(",0.00");
    // The handler is added to the query and not to the grid, so calling this function twice for
    // one query would leave it there twice.
    Titulos->AfterOpen += [](DataSet &d) { d.FieldByName(S("VALOR")).SetDisplayFormat(S(",0.00")); };
    return g;
}

} // namespace

// Has to run before montaResumo: both add rows to TabSheet2, and the receipts grid must go in
// first for the currency panels to stay under it.
void TF_Titulo_Receber_Novo_Detalhe::montaNegociacao()
{
    const auto consulta = [this](const char *nome, const char *sql) {
        auto *q = new Query(QStringLiteral("Data_Base"), this);
        q->setObjectName(S(nome));
        q->SQL.SetText(S(sql));
        return q;
    };

    // --- "Negociação" ---
    Q_Bordero = consulta("Q_Bordero", Bordero);
    Q_Bordero->AfterOpen += [](DataSet &d) {
        for (const char *c : {"CUSTO_REGISTRO", "VALOR_BRUTO", "VALOR_JUROS", "VALOR_TARIFA", "RECOMPRA", "OUTRAS_TAXAS",
                              "VALOR_LIQUIDO", "VALOR_TAXA_BANCO"})
            d.FieldByName(S(c)).SetDisplayFormat(S("##,###,##0.00"));
    };
    PanelBordero = new Panel(TabSheet4, QStringLiteral("PanelBordero"));
    rbBanco = new QRadioButton(S("Banco"), PanelBordero);
    rbBanco->setObjectName(QStringLiteral("rbBanco"));
    rbFactoring = new QRadioButton(S("Factoring"), PanelBordero);
    rbFactoring->setObjectName(QStringLiteral("rbFactoring"));
    // Qt does not let code uncheck the checked button of an auto-exclusive group, so with that on
    // AbreBordero could not clear both for a borderô that is neither. AbreBordero itself keeps at
    // most one checked.
    for (QRadioButton *r : {rbBanco, rbFactoring}) {
        r->setAutoExclusive(false);
        r->setEnabled(false);
    }
    PanelBordero->AddRow(Linha(PanelBordero, {rbBanco, rbFactoring}));
    const struct {
        const char *campo, *rotulo;
    } campos[] = {
        {"SEQUENCIAL_BORDERO", "Borderô"}, {"DATA", "Data"},
        {"NOME_BANCO", "Banco"},           {"CONTA", "Conta"},
        {"PRODUTO_FINANCEIRO", "Produto Financeiro"}, {"FACTORING", "Factoring"},
        {"CARTEIRA_ATUAL", "Carteira Atual"}, {"QTD_TITULOS", "Qtde. Títulos"},
        {"TAXA", "Taxa"},                  {"CUSTO_REGISTRO", "Custo Registro"},
        {"VALOR_BRUTO", "Valor Bruto"},    {"VALOR_JUROS", "Valor Juros"},
        {"VALOR_TARIFA", "Valor Tarifa"},  {"RECOMPRA", "Recompra"},
        {"OUTRAS_TAXAS", "Outras Taxas"},  {"VALOR_TAXA_BANCO", "Taxa Banco"},
        {"VALOR_LIQUIDO", "Valor Líquido"},
    };
    for (const auto &c : campos) {
        auto *e = new DBEdit(PanelBordero, S("DBEdit_Bordero_") + S(c.campo), Q_Bordero, S(c.campo));
        e->SetReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        PanelBordero->AddRow(S(c.rotulo), e);
    }
    TabSheet4->AddRow(PanelBordero);

    // --- "Histórico Recebimento" ---
    DBGrid_Historico = new DBGrid(TabSheet2, QStringLiteral("DBGrid_Historico"), Q_Historico);
    DBGrid_Historico->SetReadOnly(true);
    const struct {
        const char *campo, *titulo;
        int largura;
    } recebimentos[] = {
        {"DATA", "Recebimento", 80},        {"DATA_LIQUIDACAO", "Crédito Conta", 80},
        {"CODIGO_TIPO_BAIXA", "Tipo Baixa", 50}, {"DESCRICAO_TIPO_BAIXA", "Descrição", 120},
        {"ESPECIE", "Espécie", 50},         {"DOCUMENTO", "Documento", 80},
        {"BANCO", "Banco", 50},             {"AGENCIA", "Agência", 60},
        {"CONTA", "Conta", 80},             {"SITUACAO", "Situação", 120},
        {"CODIGO_TRANSACAO", "Código Transação", 90}, {"MOEDA", "Moeda", 50},
        {"VALOR", "Valor", 90},              {"ACRESCIMOS", "Acréscimos", 80},
        {"DESCONTOS", "Descontos", 80},      {"VALOR_LIQUIDO", "Valor Líquido", 90},
        {"COTACAO", "Cotação", 70},         {"USUARIO", "Usuário", 80},
        {"DATA_CRIACAO", "Data Criação", 110}, {"NUMERO_COMPROVANTE_RETENCAO", "Comprov. Retenção", 90},
        {"DATA_PAGAMENTO", "Data Pagto", 80}, {"NUMERO_FATURA", "Fatura", 80},
        {"OBSERVACAO", "Observação", 200},
    };
    for (const auto &c : recebimentos)
        DBGrid_Historico->AddColumn(S(c.campo), S(c.titulo), c.largura);
    // COTACAO is not in this list, so the rate is not cut to the two decimals of the amounts.
    Q_Historico->AfterOpen += [](DataSet &d) {
        for (const char *c : {"VALOR", "ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO"})
            d.FieldByName(S(c)).SetDisplayFormat(S("##,###,##0.00"));
    };
    DBGrid_Historico->OnTitleClick = [this](DBGridColumn *c) { OrdenaGridPorColuna(DBGrid_Historico, c); };
    TabSheet2->AddRow(DBGrid_Historico);

    // --- "Conversão" ---
    Q_Conversao = consulta("Q_Conversao", Conversoes);
    Q_Origem = consulta("Q_Origem", Origens);
    Q_Destino = consulta("Q_Destino", Destinos);
    // static_cast makes no check at run time, so TabConversao, and TabSerasa below, must really be
    // Panel objects.
    Panel *origem = Construtores::Grupo(static_cast<Panel *>(TabConversao), S("Origem"));
    DBGrid_Origem = GradeDeTitulos(origem, "DBGrid_Origem", Q_Origem, false);
    origem->AddRow(DBGrid_Origem);
    Panel *destino = Construtores::Grupo(static_cast<Panel *>(TabConversao), S("Destino"));
    DBGrid_Destino = GradeDeTitulos(destino, "DBGrid_Destino", Q_Destino, true);
    destino->AddRow(DBGrid_Destino);

    // --- "Serasa/PEFIN" ---
    Q_OrigemSerasa = consulta("Q_OrigemSerasa", OrigensSerasa);
    Q_BoletoSerasa = consulta("Q_BoletoSerasa", BoletoSerasa);
    Panel *origemSerasa = Construtores::Grupo(static_cast<Panel *>(TabSerasa), S("Origem"));
    DBGrid_OrigemSerasa = GradeDeTitulos(origemSerasa, "DBGrid_OrigemSerasa", Q_OrigemSerasa, false);
    origemSerasa->AddRow(DBGrid_OrigemSerasa);
    Panel *boleto = Construtores::Grupo(static_cast<Panel *>(TabSerasa), S("Boleto Destino"));
    DBGrid_BoletoSerasa = new DBGrid(boleto, QStringLiteral("DBGrid_BoletoSerasa"), Q_BoletoSerasa);
    DBGrid_BoletoSerasa->SetReadOnly(true);
    DBGrid_BoletoSerasa->AddColumn(S("CODIGO_EMPRESA"), S("Empresa"), 60);
    DBGrid_BoletoSerasa->AddColumn(S("NUMERO_TITULO"), S("Número Título"), 100);
    DBGrid_BoletoSerasa->AddColumn(S("NUMERO_TITULO_BANCO"), S("Número Título Banco"), 120);
    DBGrid_BoletoSerasa->AddColumn(S("DATA_EMISSAO"), S("Emissão"), 80);
    DBGrid_BoletoSerasa->AddColumn(S("DATA_VENCIMENTO"), S("Vencimento"), 80);
    DBGrid_BoletoSerasa->AddColumn(S("VALOR_BOLETO"), S("Valor"), 100);
    Q_BoletoSerasa->AfterOpen += [](DataSet &d) { d.FieldByName(S("VALOR_BOLETO")).SetDisplayFormat(S(",0.00")); };
    btnVisualizaBoletoSerasa = new SpeedButton(boleto, QStringLiteral("btnVisualizaBoletoSerasa"), S("Visualiza"));
    MarcaSoLeitura(btnVisualizaBoletoSerasa);
    btnVisualizaBoletoSerasa->SetEnabled(false);
    boleto->AddRow(Linha(boleto, {DBGrid_BoletoSerasa, btnVisualizaBoletoSerasa}));
}

// Both queries take the same chave parameter, which lets one loop serve them. Each is closed first
// so that Open runs its SQL again for the current title.
void TF_Titulo_Receber_Novo_Detalhe::AbreSerasa()
{
    for (Query *q : {Q_OrigemSerasa, Q_BoletoSerasa}) {
        q->Close();
        q->ParamByName(S("chave")).SetValue(campo("CHAVE").Value());
        q->Open();
    }
    // Must follow the loop, when the boleto rows are loaded: a title with no notice of kind B
    // leaves the button disabled.
    btnVisualizaBoletoSerasa->SetEnabled(!Q_BoletoSerasa->IsEmpty());
}

// A title without a borderô passes a null sequencial_bordero, which matches no row, so the edits
// have nothing to show and both radio buttons end up off.
void TF_Titulo_Receber_Novo_Detalhe::AbreBordero()
{
    Q_Bordero->Close();
    Q_Bordero->ParamByName(S("sequencial_bordero")).SetValue(campo("SEQUENCIAL_BORDERO").Value());
    Q_Bordero->ParamByName(S("chave")).SetValue(campo("CHAVE").Value());
    Q_Bordero->Open();
    // Cleared before the early return, or the mark of the previous title would remain when this
    // one has no borderô.
    rbBanco->setChecked(false);
    rbFactoring->setChecked(false);
    // With CODIGO_EMPRESA_COLIGADA filled neither button is checked, even if there is a bank code.
    // Past this point the bank is tested first, so it wins when both codes are filled.
    if (Q_Bordero->IsEmpty() || !Q_Bordero->FieldByName(S("CODIGO_EMPRESA_COLIGADA")).IsNull())
        return;
    if (!Q_Bordero->FieldByName(S("CODIGO_BANCO")).IsNull())
        rbBanco->setChecked(true);
    else if (!Q_Bordero->FieldByName(S("CODIGO_FACTORING")).IsNull())
        rbFactoring->setChecked(true);
}

// Each step feeds the next: the conversions found go into CLAUSULA_IN, Q_Origem reads them there,
// and Q_Destino takes the last one. For conversions 12 and 15 the origins of both are listed, but
// only the destinations of 15.
void TF_Titulo_Receber_Novo_Detalhe::AbreConversoes()
{
    Q_Conversao->Close();
    Q_Conversao->ParamByName(S("chave")).SetValue(campo("CHAVE").Value());
    Q_Conversao->Open();
    // Comes before the inserts so that conversions of a title seen earlier do not stay in the
    // list. The 50 here, in the loop and in the Origens SQL must be the same number.
    ExcluiClausulaIn(50);
    for (Q_Conversao->First(); !Q_Conversao->Eof(); Q_Conversao->Next())
        InsereClausulaIn(50, Q_Conversao->FieldByName(S("SEQUENCIAL_CONVERSAO")).Value());
    // With no parameter to change, only closing and opening again makes this query read the new
    // CLAUSULA_IN rows.
    Q_Origem->Close();
    Q_Origem->Open();
    // The walk ends on the last conversion (none: no destinations).
    Q_Destino->Close();
    // Counts on Q_Conversao still giving the fields of its last row once Eof is reached, so
    // nothing may move its cursor between the loop and here.
    Q_Destino->ParamByName(S("conversao"))
        .SetValue(Q_Conversao->IsEmpty() ? Variant() : Q_Conversao->FieldByName(S("SEQUENCIAL_CONVERSAO")).Value());
    Q_Destino->Open();
}
