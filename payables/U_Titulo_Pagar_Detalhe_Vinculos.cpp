// The tabs "Conversão" and "Títulos de Adiantamento" of the payable detail
// window: the conversion the title took part in and the advances used to
// pay it. Both read only; each tab shows only when it has rows.
#include "payables/TituloPagarVinculosSQL.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"

#include "foundation/forms/Construtores.h"
#include "platform/types/Format.h"

using namespace Construtores;

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

// Two sections, the second for negative values, which keep a minus sign before the grouped number
// with two decimals.
const char *const FormatoValor = ",0.00;-,0.00";

// One grid column. The field name and format are plain ASCII and read as Latin-1, while titulo has
// accents and goes through S. An empty formato sets no display format.
struct Coluna {
    const char *campo, *titulo;
    int largura;
    const char *formato;
};

// Makes the grid read-only and adds the columns in list order, which is the order they have on
// screen.
void colunas(DBGrid *g, std::initializer_list<Coluna> lista)
{
    g->SetReadOnly(true);
    for (const auto &c : lista)
        g->AddColumn(QString::fromLatin1(c.campo), S(c.titulo), c.largura, QString::fromLatin1(c.formato));
}

} // namespace

// Builds both tabs once and hooks the queries' events; the rows come later, when AbreVinculos
// opens the queries. The queries are created first because the grids and handlers below keep
// pointers to them.
void TF_Titulo_Pagar_Detalhe::MontaVinculos()
{
    const QString lado = S(TituloPagarVinculosSQL::LadoConversao);
    // One SQL text serves both sides: the first marker takes the side's name and the second the
    // column its value comes from. The two-argument arg fills both in one pass, so inserted text
    // is not searched for markers again.
    Q_ConversaoOrigem = consulta("Q_ConversaoOrigem", lado.arg(QStringLiteral("ORIGEM"), QStringLiteral("I.VALOR")));
    Q_ConversaoDestino = consulta("Q_ConversaoDestino", lado.arg(QStringLiteral("DESTINO"), QStringLiteral("T.VALOR")));
    Q_TitulosAdiantamento = consulta("Q_TitulosAdiantamento", S(TituloPagarVinculosSQL::TitulosAdiantamento));

    // "Conversão": the header of the current destination row, then both lists.
    lbConversao = new Label(tbs_Conversao, QStringLiteral("lbConversao"), QString());
    lbDataConversao = new Label(tbs_Conversao, QStringLiteral("lbDataConversao"), QString());
    lbValorConversao = new Label(tbs_Conversao, QStringLiteral("lbValorConversao"), QString());
    tbs_Conversao->AddRow(S("Conversão"), lbConversao);
    tbs_Conversao->AddRow(S("Data"), lbDataConversao);
    tbs_Conversao->AddRow(S("Valor"), lbValorConversao);
    // Creates a grid for one side and also adds it to the tab, so the order of the calls below,
    // label then grid, is the layout. Both sides share the same columns.
    const auto lista = [this](const char *nome, Query *q) {
        auto *g = new DBGrid(tbs_Conversao, QString::fromLatin1(nome), q);
        colunas(g, {{"LOCAL", "Local", 45, ""},           {"EMPRESA", "Empresa", 55, ""},
                       {"CHAVE", "Chave", 70, ""},           {"ESP", "Esp", 45, ""},
                       {"NUMERO_TITULO", "Número Título", 110, ""}, {"EMISSAO", "Emissão", 80, "dd/mm/yyyy"},
                       {"VENCIMENTO", "Vencimento", 80, "dd/mm/yyyy"}, {"VALOR", "Valor", 100, FormatoValor}});
        // The title shown in navy, the others in black; the selected row in white.
        g->OnCellColors = [this, g, q](int linha, DBGridColumn *, bool selecionada) {
            // Selection is tested first, so the title's own row also turns white when selected.
            // The default QColor leaves the first colour unset.
            if (selecionada)
                return CellColors{QColor(), Qt::white};
            const Variant chave = g->Model()->ValueAt(linha, q->FieldByName(QStringLiteral("CHAVE")));
            // The row's key is compared with the title in MainTable at painting time, so the mark
            // follows the current title. Without a MainTable no row is marked. Both keys are
            // compared as doubles, which hold whole numbers exactly up to 2^53.
            const bool proprio = MainTable && chave.toDouble() ==
                                 MainTable->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsFloat();
            return CellColors{QColor(), proprio ? QColor(Qt::darkBlue) : QColor(Qt::black)};
        };
        tbs_Conversao->AddRow(g);
        return g;
    };
    tbs_Conversao->AddRow(new Label(tbs_Conversao, QStringLiteral("lbOrigem"), S("Títulos Origem")));
    dbg_Origem = lista("dbg_Origem", Q_ConversaoOrigem);
    tbs_Conversao->AddRow(new Label(tbs_Conversao, QStringLiteral("lbDestino"), S("Títulos Destino")));
    dbg_Destino = lista("dbg_Destino", Q_ConversaoDestino);
    // Fills the three header labels from the current destination row, or blanks them when the
    // query is closed or has no rows. It captures only this, so the handlers can keep copies after
    // this method returns.
    const auto cabecalho = [this] {
        const bool linhas = Q_ConversaoDestino->Active() && !Q_ConversaoDestino->IsEmpty();
        const auto campo = [this](const char *c) { return Q_ConversaoDestino->FieldByName(QString::fromLatin1(c)); };
        lbConversao->SetCaption(linhas ? campo("CONVERSAO").AsString() : QString());
        lbDataConversao->SetCaption(linhas ? campo("DATA").AsDateTime().toQDate().toString(QStringLiteral("dd/MM/yyyy"))
                                           : QString());
        lbValorConversao->SetCaption(linhas ? FormatFloat(QString::fromLatin1(FormatoValor), campo("VALOR").AsFloat())
                                            : QString());
    };
    // Opening needs its own hook: it also covers a result without rows, where the header of the
    // previous title must be cleared. AfterScroll then follows the user from row to row.
    Q_ConversaoDestino->AfterOpen += [cabecalho](DataSet &) { cabecalho(); };
    Q_ConversaoDestino->AfterScroll += [cabecalho](DataSet &) { cabecalho(); };

    // "Títulos de Adiantamento".
    dbgTitulosAdiantamento = new DBGrid(tabTitulosAdiantamento, QStringLiteral("dbgTitulosAdiantamento"), Q_TitulosAdiantamento);
    colunas(dbgTitulosAdiantamento, {{"SEQUENCIAL_TITULO_PAGAR", "Chave", 70, ""}, {"NUMERO_TITULO", "Número Título", 110, ""},
                   {"VALOR", "Valor Título", 100, FormatoValor},    {"DATA_BAIXA", "Data Baixa", 80, "dd/mm/yyyy"},
                   {"RAZAO_SOCIAL", "Fornecedor", 220, ""},         {"VALOR_PAGO", "Valor Pago", 100, FormatoValor}});
    tabTitulosAdiantamento->AddRow(dbgTitulosAdiantamento);
    lbTotalPago = new Label(tabTitulosAdiantamento, QStringLiteral("lbTotalPago"), QString());
    tabTitulosAdiantamento->AddRow(S("Total Pago"), lbTotalPago);
    // The total is not summed here: the query brings it in TOTAL_PAGO, read from the row current
    // after opening. With no rows there is nothing to read, so zero is formatted instead.
    Q_TitulosAdiantamento->AfterOpen += [this](DataSet &d) {
        lbTotalPago->SetCaption(FormatFloat(QString::fromLatin1(FormatoValor),
                                            d.IsEmpty() ? 0 : d.FieldByName(QStringLiteral("TOTAL_PAGO")).AsFloat()));
    };
}

// Q_NotaEntrada and Q_Total must exist before this call: the first grid is bound to one, and the
// last line hooks an event of the other. LeiauteCompensacao later chooses which of the groups
// built here are seen.
void TF_Titulo_Pagar_Detalhe::MontaNotasEntrada()
{
    // The invoice group: the title's invoices, "&Vencimentos" and " &Anexos" of the chosen one.
    Panel *notas = Grupo(TabSheet6, S("Nota Entrada"));
    // Grupo hands back the inner panel. The box around it is its parent, and that is what
    // LeiauteCompensacao resizes; for the second group, the parent is what it shows or hides.
    gbNotaEntrada = notas->parentWidget();
    gbNotaEntrada->setObjectName(QStringLiteral("gbNotaEntrada"));
    dbg_NotaEntrada = new DBGrid(notas, QStringLiteral("dbg_NotaEntrada"), Q_NotaEntrada);
    colunas(dbg_NotaEntrada, {{"NOTA_ENTRADA", "Nota Entrada", 80, ""},        {"ESPECIE", "Espécie", 50, ""},
                       {"SERIE", "Série", 40, ""},                      {"DATA_ENTRADA", "Data Entrada", 80, "dd/mm/yyyy"},
                       {"DATA_EMISSAO", "Data Emissão", 80, "dd/mm/yyyy"}, {"DESC_CATEGORIA", "Categoria", 180, ""},
                       {"VALOR_TOTAL", "Valor Total", 100, ",0.00"},    {"VALOR_PAGO", "Valor Pago", 100, ",0.00"},
                       {"ADIANTAMENTO", "Valor Adiantamento", 110, ",0.00"}, {"ORDEM_COMPRA", "Ordem Compra", 180, ""}});
    notas->AddRow(dbg_NotaEntrada);
    SpeedButton6 = new SpeedButton(notas, QStringLiteral("SpeedButton6"), S("&Vencimentos"));
    SpeedButton6->OnClick = [this](QObject *s) { SpeedButton6Click(s); };
    B_AnexosNotaEntrada = new SpeedButton(notas, QStringLiteral("B_AnexosNotaEntrada"), S(" &Anexos"));
    notas->AddRow(Linha(notas, {SpeedButton6, B_AnexosNotaEntrada}));
    PopupMenuNotaEntrada = new PopupMenu(this, QStringLiteral("PopupMenuNotaEntrada"));
    Vencimentos1 = PopupMenuNotaEntrada->Add(QStringLiteral("Vencimentos1"), S("&Vencimentos"), QKeySequence(),
                                             [this](QObject *) {
                                                 // The menu goes through the button, so a disabled
                                                 // button also blocks the menu entry.
                                                 if (SpeedButton6->isEnabled())
                                                     SpeedButton6->Click();
                                             });
    MenuDaGrade(this, PopupMenuNotaEntrada, dbg_NotaEntrada);

    // An advance's tab ("Compensação") also lists the titles settled with it
    // and, below, what of the advance was compensated, reimbursed and is left.
    Q_TipoBaixa = consulta("Q_TipoBaixa", S(TituloPagarVinculosSQL::TipoBaixa));
    Panel *baixas = Grupo(TabSheet6, S("Tipo Baixa"));
    gbTipoBaixa = baixas->parentWidget();
    gbTipoBaixa->setObjectName(QStringLiteral("gbTipoBaixa"));
    dbg_TipoBaixa = new DBGrid(baixas, QStringLiteral("dbg_TipoBaixa"), Q_TipoBaixa);
    colunas(dbg_TipoBaixa, {{"SEQUENCIAL_TITULO_PAGAR", "Chave", 70, ""}, {"NUMERO_TITULO", "Número", 110, ""},
                            {"RAZAO_SOCIAL", "Fornecedor", 220, ""},      {"DATA_BAIXA", "Data Baixa", 80, "dd/mm/yyyy"},
                            {"VALOR_PAGO", "Valor Pago", 100, ",0.00"}});
    baixas->AddRow(dbg_TipoBaixa);
    p_Total = new Panel(TabSheet6, QStringLiteral("p_Total"));
    // Makes a blank figure label; the right alignment and minimum width keep its place steady when
    // amounts of different length arrive.
    const auto total = [this](const char *nome) {
        auto *l = new Label(p_Total, QString::fromLatin1(nome), QString());
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(100);
        return l;
    };
    lbTotalAdiantamento = total("lbTotalAdiantamento");
    lbTotalCompensado = total("lbTotalCompensado");
    lbTotalRessarcido = total("lbTotalRessarcido");
    lbSaldo = total("lbSaldo");
    p_Total->AddRow(Linha(p_Total, {new QLabel(S("Valor Título")), lbTotalAdiantamento, new QLabel(S("Compensado")),
                                    lbTotalCompensado, new QLabel(S("Ressarcido")), lbTotalRessarcido,
                                    new QLabel(S("Saldo")), lbSaldo}));
    TabSheet6->AddRow(p_Total);
    Q_Total->AfterOpen += [this](DataSet &d) { Q_TotalAfterOpen(d); };
}

// Switches the tab between an ordinary title and an advance. An advance shows the settled titles
// and the totals, so its totals are queried again here; for other titles the query isn't run and
// the panel with the old figures is hidden.
void TF_Titulo_Pagar_Detalhe::LeiauteCompensacao(bool Adiantamento)
{
    PageControl1->setTabText(PageControl1->indexOf(TabSheet6), Adiantamento ? S("Compensação") : S("Nota Entrada"));
    if (Adiantamento) {
        // Closed before the key changes, so that Open runs the query for this title and AfterOpen
        // refills the labels.
        Q_Total->Close();
        Q_Total->ParamByName(QStringLiteral("CHAVE")).SetValue(titulo().FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value());
        Q_Total->Open();
        // A fixed height sets the minimum and the maximum to 132, leaving room for the groups
        // below. The other branch therefore has to lift both limits.
        gbNotaEntrada->setFixedHeight(132);
    } else {
        // The invoice group alone fills the tab.
        gbNotaEntrada->setMinimumHeight(0);
        // Without this the group would stay at 132 after an advance had been shown.
        gbNotaEntrada->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    p_Total->setVisible(Adiantamento);
    gbTipoBaixa->setVisible(Adiantamento);
}

// Runs after each opening of Q_Total. With no rows the labels go blank instead of showing 0.00, so
// a missing result can be told from a zero balance.
void TF_Titulo_Pagar_Detalhe::Q_TotalAfterOpen(DataSet &d)
{
    const auto mostra = [&d](Label *l, const char *campo) {
        d.FieldByName(QString::fromLatin1(campo)).SetDisplayFormat(QStringLiteral("##,###,##0.00"));
        l->SetCaption(d.IsEmpty() ? QString()
                                  : FormatFloat(QStringLiteral("##,###,##0.00"), d.FieldByName(QString::fromLatin1(campo)).AsFloat()));
    };
    mostra(lbTotalAdiantamento, "VALOR_ADIANTAMENTO");
    mostra(lbTotalCompensado, "T_COMPENSADO");
    mostra(lbTotalRessarcido, "T_RESARCIDO");
    mostra(lbSaldo, "SALDO");
}

// Works in two steps: finds the conversion key of the current title, then opens both sides with
// that key. It must run after MontaVinculos, which creates the queries and tabs, and again when
// the title changes, as the lists don't follow it by themselves.
void TF_Titulo_Pagar_Detalhe::AbreVinculos()
{
    const Variant chave = titulo().FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value();
    Query conversao(QStringLiteral("Data_Base"));
    conversao.SQL.SetText(S(TituloPagarVinculosSQL::ChaveConversao));
    conversao.ParamByName(QStringLiteral("titulo")).SetValue(chave);
    conversao.Open();
    const qint64 chaveConversao = conversao.FieldByName(QStringLiteral("CONVERSAO")).AsLargeInt();
    // Each query is closed before its parameter changes, so the new key takes effect on Open.
    // Opening the destination side also refreshes the header labels.
    for (Query *q : {Q_ConversaoOrigem, Q_ConversaoDestino}) {
        q->Close();
        q->ParamByName(QStringLiteral("conversao")).SetAsLargeInt(chaveConversao);
        q->Open();
    }
    // The destination side alone decides whether the tab shows; the origin list is not asked. The
    // test has to come after the loop, when the rows are those of this title.
    PageControl1->setTabVisible(PageControl1->indexOf(tbs_Conversao), !Q_ConversaoDestino->IsEmpty());
    abrePorTitulo(Q_TitulosAdiantamento, QStringLiteral("sequencial_titulo_pagar"));
    PageControl1->setTabVisible(PageControl1->indexOf(tabTitulosAdiantamento), !Q_TitulosAdiantamento->IsEmpty());
}

void TF_Titulo_Pagar_Detalhe::SpeedButton6Click(QObject *)
{
    if (!Q_NotaEntrada->Active() || Q_NotaEntrada->IsEmpty())
        return;
    const int nota = Q_NotaEntrada->FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).AsInteger();
    // Numbers below 1 are taken as no invoice, and the window isn't created.
    if (nota < 1)
        return;
    F_Titulo_Pagar_Vencimentos_Notas_Entrada = Form::CreateForm<TF_Titulo_Pagar_Vencimentos_Notas_Entrada>(nullptr);
    // Releases the window on every way out, including an exception from ShowModal. The global
    // pointer is set to null before Free, so it doesn't point to the released form. It is declared
    // after CreateForm, so it has a form to free.
    struct Libera {
        ~Libera() { std::exchange(F_Titulo_Pagar_Vencimentos_Notas_Entrada, nullptr)->Free(); }
    } libera;
    // Must be set before ShowModal: showing the form opens its query, which reads the number at
    // that moment.
    F_Titulo_Pagar_Vencimentos_Notas_Entrada->pb_Sequencial_Nota_Entrada = nota;
    F_Titulo_Pagar_Vencimentos_Notas_Entrada->ShowModal();
}
