// The money around a receivable in the detail window's read-only tabs: what
// was received per currency under the receipts history ("Histórico
// Recebimento"), the agents' commission on the title ("Comissão", with the
// titles its commission went to through a conversion) and the write-offs
// that were cancelled ("Hist. Cancelamento Baixa").

#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "platform/ui/DBGrid.h"
#include "receivables/TituloReceberAbasRegras.h"

using namespace Construtores;
namespace Abas = TituloReceberAbas;

namespace {

// Adds the currency totals, the commission and the cancelled write-offs to the window and decides
// which currency panels are seen. montaResumo creates the queries and widgets and must run before
// the other methods. AbreResumo opens Q_ConfigKavro and feeds two of its columns to Q_Resumo;
// MostraPaineisMoeda then turns the Q_ConfigKavro row into captions and visibility.
// MostraPaineisCotacao sets the same panels from the title alone, so whichever of the two ran last
// decides what is shown. AbreComissaoTransferida and RecolheComissaoTransferida switch the
// commission tab between its grid and a text panel.
QString S(const char *t) { return QString::fromUtf8(t); }

// The configuration's currencies and the title's first and second foreign
// receipt currencies (the currencies of the accounts of its bank receipts'
// movements, other than the national one, by movement), with their symbols.
const char *const ConfigKavro = R"(WITH RECEBIDAS AS (
       SELECT CC.CODIGO_INDICE, MIN(M.SEQUENCIAL_MOVIMENTO_BANCARIO) PRIMEIRO
         FROM KAVRO_FIN.RECEBIMENTO_TITULO R
         JOIN KAVRO_FIN.MOVIMENTO_BANCARIO M ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = R.SEQUENCIAL_MOVIMENTO_BANCARIO
         JOIN KAVRO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE
        WHERE R.SEQUENCIAL_TITULO_RECEBER = :chave
          AND CC.CODIGO_INDICE IS DISTINCT FROM (SELECT MOEDA_NACIONAL FROM KAVRO.CONFIG_KAVRO LIMIT 1)
        GROUP BY CC.CODIGO_INDICE),
     ORDEM AS (SELECT CODIGO_INDICE, ROW_NUMBER() OVER (ORDER BY PRIMEIRO) N FROM RECEBIDAS),
     MOEDAS AS (SELECT COALESCE(CFG.CONTA_MOEDA_INTERNACIONAL, 0) CONTA_MOEDA_INTERNACIONAL,
                       CFG.MOEDA_NACIONAL, CFG.MOEDA_ESTRANGEIRA1, CFG.MOEDA_ESTRANGEIRA2,
                       (SELECT CODIGO_INDICE FROM ORDEM WHERE N = 1) MOEDA_INTERNACIONAL1,
                       (SELECT CODIGO_INDICE FROM ORDEM WHERE N = 2) MOEDA_INTERNACIONAL2
                  FROM KAVRO.CONFIG_KAVRO CFG
                 LIMIT 1)
SELECT M.*,
       (SELECT CIFRA FROM KAVRO_FIN.INDICE WHERE CODIGO_INDICE = M.MOEDA_NACIONAL) CIFRA_NACIONAL,
       (SELECT CIFRA FROM KAVRO_FIN.INDICE WHERE CODIGO_INDICE = M.MOEDA_ESTRANGEIRA1) CIFRA_ESTRANGEIRA1,
       (SELECT CIFRA FROM KAVRO_FIN.INDICE WHERE CODIGO_INDICE = M.MOEDA_ESTRANGEIRA2) CIFRA_ESTRANGEIRA2,
       (SELECT CIFRA FROM KAVRO_FIN.INDICE WHERE CODIGO_INDICE = M.MOEDA_INTERNACIONAL1) CIFRA_RECEBIDA1,
       (SELECT CIFRA FROM KAVRO_FIN.INDICE WHERE CODIGO_INDICE = M.MOEDA_INTERNACIONAL2) CIFRA_RECEBIDA2
  FROM MOEDAS M)";

// What was received, net, per currency. Bank receipts count in their
// account's currency, cheques in the national one; an invoice receipt made
// through an exchange contract counts what the contract's movement brought
// in the national currency (its value at its rate, when the title is in a
// foreign currency), the other invoice receipts count in the title's
// currency (and in dollars at their quotation).
const char *const Resumo = R"(WITH CFG AS (SELECT COALESCE(CONTA_MOEDA_INTERNACIONAL, 0) CONTA, MOEDA_NACIONAL NAC,
                    COALESCE(MOEDA_ESTRANGEIRA1, 0) E1, COALESCE(MOEDA_ESTRANGEIRA2, 0) E2
               FROM KAVRO.CONFIG_KAVRO LIMIT 1),
     TIT AS (SELECT COALESCE(T.CODIGO_INDICE, CFG.NAC) MOEDA, (COALESCE(T.CODIGO_INDICE, CFG.NAC) <> CFG.NAC) ESTRANGEIRO
               FROM KAVRO_FIN.TITULO_RECEBER T CROSS JOIN CFG
              WHERE T.SEQUENCIAL_TITULO_RECEBER = :chave),
     REC AS (SELECT 'B' FONTE, COALESCE(CC.CODIGO_INDICE, CFG.NAC) MOEDA, R.VALOR_LIQUIDO LIQUIDO, NULL::numeric DOLAR
               FROM KAVRO_FIN.RECEBIMENTO_TITULO R
              CROSS JOIN CFG
               LEFT JOIN KAVRO_FIN.MOVIMENTO_BANCARIO M ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = R.SEQUENCIAL_MOVIMENTO_BANCARIO
               LEFT JOIN KAVRO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE
              WHERE R.SEQUENCIAL_TITULO_RECEBER = :chave
             UNION ALL
             SELECT 'C', CFG.NAC, C.VALOR_LIQUIDO, NULL
               FROM KAVRO_FIN.RECEBIMENTO_TITULO_CHEQUE C CROSS JOIN CFG
              WHERE C.SEQUENCIAL_TITULO_RECEBER = :chave
             UNION ALL
             SELECT 'F', CFG.NAC,
                    CASE WHEN TIT.ESTRANGEIRO THEN ROUND(M.VALOR * COALESCE(M.TC_VALOR, 1), 2) ELSE F.VALOR_LIQUIDO END, NULL
               FROM KAVRO_FIN.RECEBIMENTO_FATURA F
               JOIN KAVRO_FIN.MOVIMENTO_BANCARIO M ON M.SEQUENCIAL_MOVIMENTO_BANCARIO = F.SEQUENCIAL_MOVIMENTO_BANCARIO
              CROSS JOIN CFG CROSS JOIN TIT
              WHERE F.SEQUENCIAL_TITULO_RECEBER = :chave
             UNION ALL
             SELECT 'F', TIT.MOEDA, F.VALOR_LIQUIDO, F.VALOR_LIQUIDO / NULLIF(F.COTACAO, 0)
               FROM KAVRO_FIN.RECEBIMENTO_FATURA F CROSS JOIN TIT
              WHERE F.SEQUENCIAL_TITULO_RECEBER = :chave
                AND F.SEQUENCIAL_MOVIMENTO_BANCARIO IS NULL)
SELECT COALESCE(SUM(LIQUIDO) FILTER (WHERE MOEDA = CFG.NAC), 0) VALOR_LIQUIDO_N,
       CASE WHEN CFG.CONTA = 0 AND CFG.E1 <> 0 THEN COALESCE(SUM(LIQUIDO) FILTER (WHERE MOEDA = CFG.E1), 0)
            ELSE COALESCE(SUM(LIQUIDO) FILTER (WHERE FONTE = 'B' AND MOEDA = :moeda1), 0) END VALOR_LIQUIDO_E1,
       CASE WHEN CFG.CONTA = 0 AND CFG.E2 <> 0 THEN COALESCE(SUM(LIQUIDO) FILTER (WHERE MOEDA = CFG.E2), 0)
            ELSE COALESCE(SUM(LIQUIDO) FILTER (WHERE FONTE = 'B' AND MOEDA = :moeda2), 0) END VALOR_LIQUIDO_E2,
       COALESCE(SUM(DOLAR), 0) VALOR_LIQUIDO_DOLAR
  FROM CFG LEFT JOIN REC ON TRUE
 GROUP BY CFG.CONTA, CFG.NAC, CFG.E1, CFG.E2)";

// V.* leaves the column list to the view, so the names used by DBGrid_Comissao and the
// VALOR_COMISSAO format must exist there. The ID settles the order of entries created at the same
// moment.
const char *const Comissao = R"(SELECT V.*
  FROM KAVRO_FIN.V_TITULO_CONTA_CORRENTE_AGENTE V
 WHERE V.SEQUENCIAL_TITULO_RECEBER = :chave
 ORDER BY V.DATA_CRIACAO, V.ID_CONTA_CORRENTE_AGENTE)";

// The other titles a conversion handed this title's commission to.
const char *const ComissaoTransferida = R"(SELECT DISTINCT T.NUMERO_TITULO, T.SEQUENCIAL_TITULO_RECEBER
  FROM KAVRO_FIN.ITEM_CONVERSAO_RECEBER I
  JOIN KAVRO_FIN.CONVERSAO_RECEBER C ON C.SEQUENCIAL_CONVERSAO = I.SEQUENCIAL_CONVERSAO
  JOIN KAVRO_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = C.CODIGO_TIPO_BAIXA
  JOIN KAVRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_DESTINO
 WHERE I.SEQUENCIAL_TITULO_ORIGEM = :chave
   AND I.SEQUENCIAL_TITULO_DESTINO <> I.SEQUENCIAL_TITULO_ORIGEM
   AND TB.GERAR_ESTORNO_COMISSAO = 2
 ORDER BY T.SEQUENCIAL_TITULO_RECEBER)";

const char *const CancelamentosBaixa = R"(SELECT V.NUMERO_TITULO, V.DATA_CANCELAMENTO, V.USUARIO, V.DATA_BAIXA, V.VALOR
  FROM KAVRO_FIN.V_CANCELAMENTO_TIT_RECEBER V
 WHERE V.SEQUENCIAL_TITULO_RECEBER = :chave
 ORDER BY V.DATA_CANCELAMENTO DESC)";

// Holds bare pointers, not copies of the text, so it is meant for string literals, which outlive
// the grid being built. The texts are read as UTF-8 by S.
struct Coluna {
    const char *campo, *titulo;
    int largura;
};

// The array behind an initializer_list written in the call lasts only until that call ends, so the
// columns are turned into grid columns here and the list is not kept.
DBGrid *Grade(QWidget *Pai, const char *Nome, Query *Dados, std::initializer_list<Coluna> Colunas)
{
    auto *g = new DBGrid(Pai, S(Nome), Dados);
    g->SetReadOnly(true);
    for (const Coluna &c : Colunas)
        g->AddColumn(S(c.campo), S(c.titulo), c.largura);
    return g;
}

// A value only shown (Dados null: the title's column).
DBEdit *Valor(Panel *Pai, const char *Nome, Query *Dados, const char *Coluna)
{
    auto *e = new DBEdit(Pai, S(Nome), Dados, S(Coluna));
    e->SetReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

// Creates everything closed and empty. It must run after montaNegociacao, so that the currency
// panels land below the receipts grid in TabSheet2, and only once, since each run would add new
// widgets and handlers.
void TF_Titulo_Receber_Novo_Detalhe::montaResumo()
{
    const auto consulta = [this](const char *nome, const char *sql) {
        auto *q = new Query(QStringLiteral("Data_Base"), this);
        q->setObjectName(S(nome));
        q->SQL.SetText(S(sql));
        return q;
    };

    // --- "Histórico Recebimento": net received per currency ---
    Q_ConfigKavro = consulta("Q_ConfigKavro", ConfigKavro);
    // The SELECT starts from the configuration row and LEFT JOINs the receipts, so a title without
    // receipts still gives one row of zeros; only an empty CONFIG_KAVRO gives none. With CONTA 0
    // and a nonzero E1, VALOR_LIQUIDO_E1 sums all sources in currency E1; otherwise only the bank
    // receipts in moeda1. On a foreign title, an invoice movement of 1000 at rate 5.25 adds
    // 5250.00 to the national total. An invoice receipt of 500 without a movement, at quotation 5,
    // adds 100 to the dollar total; a zero quotation adds nothing.
    Q_Resumo = consulta("Q_Resumo", Resumo);
    Q_Resumo->AfterOpen += [](DataSet &d) {
        for (const char *c : {"VALOR_LIQUIDO_N", "VALOR_LIQUIDO_E1", "VALOR_LIQUIDO_E2", "VALOR_LIQUIDO_DOLAR"})
            d.FieldByName(S(c)).SetDisplayFormat(S(",0.00"));
    };
    auto *paineis = new Panel(TabSheet2, QStringLiteral("pnlMoedas"));
    pnlMoedaNacional = new Panel(paineis, QStringLiteral("pnlMoedaNacional"));
    lblMoedaNacional = new Label(pnlMoedaNacional, QStringLiteral("lblMoedaNacional"), S("Moeda Nacional"));
    pnlMoedaNacional->AddRow(lblMoedaNacional);
    pnlMoedaNacional->AddRow(S("Liquidado"), Valor(pnlMoedaNacional, "DBText_LiquidoNacional", Q_Resumo, "VALOR_LIQUIDO_N"));
    pnlCotacao = new Panel(paineis, QStringLiteral("pnlCotacao"));
    // Bound to the title and not to Q_Resumo, so reloading the totals does not touch this value.
    pnlCotacao->AddRow(S("Cotação"), Valor(pnlCotacao, "DBText_CotacaoHoje", nullptr, "COTACAO_HOJE"));
    pnlMoedaEstrangeira = new Panel(paineis, QStringLiteral("pnlMoedaEstrangeira"));
    lblMoedaEstrangeira = new Label(pnlMoedaEstrangeira, QStringLiteral("lblMoedaEstrangeira"), QString());
    pnlMoedaEstrangeira->AddRow(lblMoedaEstrangeira);
    // These labels are made by hand and kept in members because MostraPaineisMoeda changes their
    // captions and hides each one together with its value. The "Liquidado" of the national panel
    // is not changed later, so there AddRow makes it.
    lblLiquidado1 = new Label(pnlMoedaEstrangeira, QStringLiteral("lblLiquidado1"), S("Liquidado"));
    DBText_Liquidado1 = Valor(pnlMoedaEstrangeira, "DBText_Liquidado1", Q_Resumo, "VALOR_LIQUIDO_E1");
    lblLiquidado2 = new Label(pnlMoedaEstrangeira, QStringLiteral("lblLiquidado2"), S("Liquidado"));
    DBText_Liquidado2 = Valor(pnlMoedaEstrangeira, "DBText_Liquidado2", Q_Resumo, "VALOR_LIQUIDO_E2");
    pnlMoedaEstrangeira->AddRow(Linha(pnlMoedaEstrangeira, {lblLiquidado1, DBText_Liquidado1}));
    pnlMoedaEstrangeira->AddRow(Linha(pnlMoedaEstrangeira, {lblLiquidado2, DBText_Liquidado2}));
    paineis->AddRow(Linha(paineis, {pnlMoedaNacional, pnlCotacao, pnlMoedaEstrangeira}));
    TabSheet2->AddRow(paineis);

    // --- "Comissão" ---
    Q_Comissao = consulta("Q_Comissao", Comissao);
    Q_Comissao->AfterOpen += [](DataSet &d) { d.FieldByName(S("VALOR_COMISSAO")).SetDisplayFormat(S(",0.00")); };
    Q_Comissao_Transferida = consulta("Q_Comissao_Transferida", ComissaoTransferida);
    DBGrid_Comissao = Grade(TabSheet8, "DBGrid_Comissao", Q_Comissao,
                            {{"ID_CONTA_CORRENTE_AGENTE", "Conta Corrente Agente", 90},
                             {"CODIGO_EMPRESA", "Empresa", 50},
                             {"DATA_CRIACAO", "Criação", 110},
                             {"DATA_LIBERACAO", "Liberação", 80},
                             {"STATUS", "Status", 70},
                             {"ID_ESPECIE_COMISSAO", "Cód. Especie Comissão", 60},
                             {"DESCRICAO_ESPECIE_COMISSAO", "Descrição Espec. Comissão", 140},
                             {"DOCUMENTO", "Documento", 80},
                             {"VALOR_BASE", "Valor Base", 90},
                             {"ALIQUOTA_COMISSAO", "Aliquota", 60},
                             {"VALOR_COMISSAO", "Comissão", 90},
                             {"TIPO_COMISSAO", "Tipo Comissão", 50},
                             {"DESCRICAO_TIPO_COMISSAO", "Descrição Tipo Comissão", 110},
                             {"OPERACAO", "Operação", 50},
                             {"SEQUENCIAL_PEDIDO", "Pedido", 70},
                             {"CODIGO_INSTRUCAO_COBRANCA", "Cód. Instrução", 60},
                             {"DESCRICAO_INSTRUCAO", "Descrição Instrução", 140},
                             {"SEQUENCIAL_TITULO_PAGAR", "Titulo Pagar", 80},
                             {"DATA_EMISSAO_TITULO_PAGAR", "Emissão Titulo Pagar", 80},
                             {"DATA_VENCIMENTO_TITULO_PAGAR", "Vencimento Titulo Pagar", 80},
                             {"CODIGO_REPRESENTANTE", "Agente", 60},
                             {"RAZAO_SOCIAL", "Razão Social", 200}});
    // Starts hidden because it shares TabSheet8 with the grid, and only one of the two is meant to
    // be seen at a time.
    pnlComissaoTransferida = new Panel(TabSheet8, QStringLiteral("pnlComissaoTransferida"));
    lblComissaoTransferida = new Label(pnlComissaoTransferida, QStringLiteral("lblComissaoTransferida"), QString());
    pnlComissaoTransferida->AddRow(lblComissaoTransferida);
    pnlComissaoTransferida->setVisible(false);
    TabSheet8->AddRow(DBGrid_Comissao);
    TabSheet8->AddRow(pnlComissaoTransferida);

    // --- "Hist. Cancelamento Baixa" ---
    Q_HistCancelamentoBaixa = consulta("Q_HistCancelamentoBaixa", CancelamentosBaixa);
    // Grade sets no number formats, so each query that shows amounts gets its own handler here.
    Q_HistCancelamentoBaixa->AfterOpen += [](DataSet &d) { d.FieldByName(S("VALOR")).SetDisplayFormat(S(",0.00")); };
    DBGrid_HistCancelamento = Grade(TabSheet9, "DBGrid_HistCancelamento", Q_HistCancelamentoBaixa,
                                    {{"NUMERO_TITULO", "Título", 100},
                                     {"DATA_CANCELAMENTO", "Cancelamento", 110},
                                     {"USUARIO", "Usuário", 90},
                                     {"DATA_BAIXA", "Baixa", 80},
                                     {"VALOR", "Valor", 100}});
    TabSheet9->AddRow(DBGrid_HistCancelamento);
}

// Q_ConfigKavro must be opened first, because it works out the two foreign currencies in which the
// title was received, in the order of their first bank movement, and Q_Resumo needs them as
// parameters. If the movements came in currency 3, then 5, then 3 again, moeda1 is 3 and moeda2 is
// 5.
void TF_Titulo_Receber_Novo_Detalhe::AbreResumo()
{
    const Variant chave = campo("CHAVE").Value();
    Q_ConfigKavro->Close();
    Q_ConfigKavro->ParamByName(S("chave")).SetValue(chave);
    Q_ConfigKavro->Open();
    // Guards the field reads below: without a configuration row there is no value to take, and the
    // parameters go as null.
    const bool existe = !Q_ConfigKavro->IsEmpty();
    Q_Resumo->Close();
    Q_Resumo->ParamByName(S("chave")).SetValue(chave);
    // A null currency matches no receipt, so the total that depends on it comes out as 0 and not
    // as null, thanks to the COALESCE in the SQL. That is the usual case for moeda2 when all
    // receipts were in one foreign currency.
    Q_Resumo->ParamByName(S("moeda1")).SetValue(existe ? Q_ConfigKavro->FieldByName(S("MOEDA_INTERNACIONAL1")).Value() : Variant());
    Q_Resumo->ParamByName(S("moeda2")).SetValue(existe ? Q_ConfigKavro->FieldByName(S("MOEDA_INTERNACIONAL2")).Value() : Variant());
    Q_Resumo->Open();
}

// Works in three steps: gather the facts into m, let PaineisDoHistorico decide, then copy its
// answer to the widgets. The choice of captions and panels therefore belongs in that function and
// not here. It reads what AbreResumo left in Q_ConfigKavro, so call it after AbreResumo, or it
// shows the currencies of the title loaded before.
void TF_Titulo_Receber_Novo_Detalhe::MostraPaineisMoeda()
{
    Abas::MoedasRecebimento m;
    Query &c = *Q_ConfigKavro;
    // When the query is closed or has no row, m keeps its default values and the decision is still
    // made, so the panels are set in this case too.
    m.Existe = c.Active() && !c.IsEmpty();
    if (m.Existe) {
        const auto texto = [&](const char *coluna) { return c.FieldByName(S(coluna)).AsString().trimmed(); };
        m.ContaMoedaInternacional = c.FieldByName(S("CONTA_MOEDA_INTERNACIONAL")).AsInteger();
        m.TemMoedaEstrangeira1 = c.FieldByName(S("MOEDA_ESTRANGEIRA1")).AsFloat() != 0;
        m.CifraNacional = texto("CIFRA_NACIONAL");
        m.CifraEstrangeira1 = texto("CIFRA_ESTRANGEIRA1");
        m.CifraEstrangeira2 = texto("CIFRA_ESTRANGEIRA2");
        // An empty CifraRecebida1 has to mean that no such currency was received. A received
        // currency whose symbol is blank therefore gets "?", or it would look the same as none;
        // the second currency follows the same rule.
        if (!c.FieldByName(S("MOEDA_INTERNACIONAL1")).IsNull())
            m.CifraRecebida1 = texto("CIFRA_RECEBIDA1").isEmpty() ? S("?") : texto("CIFRA_RECEBIDA1");
        if (!c.FieldByName(S("MOEDA_INTERNACIONAL2")).IsNull())
            m.CifraRecebida2 = texto("CIFRA_RECEBIDA2").isEmpty() ? S("?") : texto("CIFRA_RECEBIDA2");
        const Field &indice = campo("CODIGO_INDICE");
        // A title without a currency counts as national, as in the Resumo SQL, where COALESCE puts
        // the national currency in its place. With national currency 1, a title in 2 is foreign,
        // and one in 1 or with null is not.
        m.MoedaTituloEstrangeira = !indice.IsNull() && indice.AsFloat() != c.FieldByName(S("MOEDA_NACIONAL")).AsFloat();
        // The column is looked up before it is read, because the title's data may come without
        // CIFRA; the symbol is then left empty.
        m.CifraTitulo = titulo().FindField(S("CIFRA")) ? campo("CIFRA").AsString().trimmed() : QString();
    }
    const Abas::PaineisMoeda p = Abas::PaineisDoHistorico(m);
    lblMoedaNacional->SetCaption(p.LegendaNacional);
    lblMoedaEstrangeira->SetCaption(p.LegendaEstrangeiro);
    pnlCotacao->setVisible(p.MostraEstrangeiro);
    pnlMoedaEstrangeira->setVisible(p.MostraEstrangeiro);
    lblLiquidado1->SetCaption(p.LegendaLiquidado1);
    lblLiquidado2->SetCaption(p.LegendaLiquidado2);
    // Label and value are hidden as a pair, or a caption would stand there without its amount.
    lblLiquidado1->setVisible(p.MostraLiquidado1);
    DBText_Liquidado1->setVisible(p.MostraLiquidado1);
    lblLiquidado2->setVisible(p.MostraLiquidado2);
    DBText_Liquidado2->setVisible(p.MostraLiquidado2);
}

// Needs neither Q_ConfigKavro nor Q_Resumo: it compares the title's currency with the configured
// national one. It changes only the two foreign panels and their heading, so captions set earlier
// by MostraPaineisMoeda stay until RestauraLegendasMoeda puts them back.
void TF_Titulo_Receber_Novo_Detalhe::MostraPaineisCotacao()
{
    const Variant indice = campo("CODIGO_INDICE").Value();
    const bool estrangeira =
        !indice.isNull() && indice.toDouble() != RetornaConfiguracao(S("moeda_nacional")).toDouble();
    pnlCotacao->setVisible(estrangeira);
    pnlMoedaEstrangeira->setVisible(estrangeira);
    // For a national title the symbol is not looked up; the old caption stays but is hidden along
    // with its panel.
    if (estrangeira)
        lblMoedaEstrangeira->SetCaption(
            RetornaValorCampo(S("KAVRO_FIN.INDICE"), S("CIFRA"), S("CODIGO_INDICE"), QString(), indice).toString());
}

// Undoes the captions of MostraPaineisMoeda. The texts repeat those given in montaResumo and have
// to change together with them. Visibility and the foreign heading are left as they are.
void TF_Titulo_Receber_Novo_Detalhe::RestauraLegendasMoeda()
{
    lblMoedaNacional->SetCaption(S("Moeda Nacional"));
    lblLiquidado1->SetCaption(S("Liquidado"));
    lblLiquidado2->SetCaption(S("Liquidado"));
}

// The way back from AbreComissaoTransferida. That method does not bring the grid back when it
// finds nothing, so this one has to run first when moving on from a title whose commission was
// transferred.
void TF_Titulo_Receber_Novo_Detalhe::RecolheComissaoTransferida()
{
    pnlComissaoTransferida->setVisible(false);
    DBGrid_Comissao->setVisible(true);
}

// Having a row is not enough, since Q_Resumo returns one with zeros for a title that received
// nothing; at least one total must be above zero. Totals of 0, 120 and 0 give true, while a zero
// or negative sum does not count.
bool TF_Titulo_Receber_Novo_Detalhe::ResumoMostraRecebido() const
{
    if (!Q_Resumo->Active() || Q_Resumo->IsEmpty())
        return false;
    // The order of the names does not affect the answer. VALOR_LIQUIDO_DOLAR is not consulted, so
    // an amount found only there does not count as received.
    for (const char *c : {"VALOR_LIQUIDO_N", "VALOR_LIQUIDO_E2", "VALOR_LIQUIDO_E1"})
        if (Q_Resumo->FieldByName(S(c)).AsFloat() > 0)
            return true;
    return false;
}

// Replaces the commission grid with the list of titles that took over the commission, if there are
// any. With none it returns before touching the widgets, so the tab keeps the state it had.
void TF_Titulo_Receber_Novo_Detalhe::AbreComissaoTransferida()
{
    Q_Comissao_Transferida->Close();
    Q_Comissao_Transferida->ParamByName(S("chave")).SetValue(campo("CHAVE").Value());
    Q_Comissao_Transferida->Open();
    if (Q_Comissao_Transferida->IsEmpty())
        return;
    // Starts empty on each call, so titles from an earlier load do not pile up. Each row adds one
    // line: number A-10 with key 57 becomes "A-10, chave 57".
    QString texto;
    for (Q_Comissao_Transferida->First(); !Q_Comissao_Transferida->Eof(); Q_Comissao_Transferida->Next())
        texto += Q_Comissao_Transferida->FieldByName(S("NUMERO_TITULO")).AsString() + S(", chave ") +
                 Q_Comissao_Transferida->FieldByName(S("SEQUENCIAL_TITULO_RECEBER")).AsString() + QLatin1Char('\n');
    lblComissaoTransferida->SetCaption(texto);
    // The panel takes the whole tab.
    DBGrid_Comissao->setVisible(false);
    pnlComissaoTransferida->setVisible(true);
}
