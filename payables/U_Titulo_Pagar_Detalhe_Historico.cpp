// The tab "Histórico Pagamento" of the payable detail window: every
// settlement and reversal of the title, the liquidated sums and the printed
// history.
#include "payables/TituloPagarDetalheSQL.h"
#include "payables/TituloPagarHistoricoSQL.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"

#include "foundation/forms/Construtores.h"
#include "foundation/reports/U_Preview.h"
#include "platform/types/Format.h"
#include "platform/ui/Application.h"

#include <QGridLayout>

using namespace Construtores;

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

// The thousands separator appears only where needed and two decimals are always shown, so 0 is
// written as 0.00 and not left blank.
const char *const FormatoValor = "##,###,##0.00";

// Makes an empty figure label for the summary. Right alignment and a common minimum width keep the
// decimals under one another; MostraResumo fills in the captions.
Label *valor(QWidget *pai, const char *nome)
{
    auto *l = new Label(pai, QString::fromLatin1(nome), QString());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    return l;
}

QString numero(double v) { return FormatFloat(QString::fromLatin1(FormatoValor), v); }

} // namespace

// Creates the queries first and then the controls that show them, since each grid is given its
// query on construction. Nothing is opened here: the abre methods bind the title's key and open
// the queries, and MostraResumo then writes the figures. The same method also fills the two
// cancellation tabs.
void TF_Titulo_Pagar_Detalhe::MontaHistorico()
{
    Q_Baixa = new Query(QStringLiteral("Data_Base"), this);
    Q_Baixa->setObjectName(QStringLiteral("Q_Baixa"));
    Q_Baixa->SQL.SetText(TituloPagarHistoricoSQL::Baixa());
    // Each opening of Q_Baixa decides anew whether the print button can be used.
    Q_Baixa->AfterOpen += [this](DataSet &d) { Q_BaixaAfterOpen(d); };
    Q_ConfigKavro = consulta("Q_ConfigKavro", S(TituloPagarDetalheSQL::ResumoMoedas));
    Q_Resumo = consulta("Q_Resumo", S(TituloPagarHistoricoSQL::Resumo));
    // The display formats are set after each opening, when the fields of the result are there to
    // receive them.
    Q_Resumo->AfterOpen += [](DataSet &d) {
        for (const char *c : {"VALOR_LIQUIDADO_N", "VALOR_LIQUIDADO1_E", "VALOR_LIQUIDADO2_E"})
            d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral(",0.00"));
    };
    Q_Cotacao = consulta("Q_Cotacao", S(TituloPagarDetalheSQL::Cotacao));
    // The parameters are bound in the event, from the title's current row, so abreCotacao only has
    // to close and open the query. Opening it while the title has no row would leave nothing to
    // bind from.
    Q_Cotacao->BeforeOpen += [this](DataSet &) {
        DataSet &t = titulo();
        Q_Cotacao->ParamByName(QStringLiteral("ORIGEM")).SetValue(Variant(OrigemEscolhida()));
        for (const char *c : {"VALOR_CAMBIO", "CODIGO_INDICE"})
            Q_Cotacao->ParamByName(QString::fromLatin1(c)).SetValue(t.FieldByName(QString::fromLatin1(c)).Value());
        Q_Cotacao->ParamByName(QStringLiteral("HOJE")).SetValue(t.FieldByName(QStringLiteral("DATA_EMISSAO")).Value());
    };
    Q_Cotacao->AfterOpen += [](DataSet &d) {
        for (const char *c : {"VALOR_CAMBIO", "COTACAO_HOJE"})
            d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral(",0.00"));
    };

    DBGridBaixa = new DBGrid(TabSheet3, QStringLiteral("DBGridBaixa"), Q_Baixa);
    DBGridBaixa->SetReadOnly(true);
    // One entry per grid column, in display order. Field names are plain ASCII and go through
    // fromLatin1, while the titles carry accents and go through S. An empty format gives the
    // column no mask.
    const struct {
        const char *campo, *titulo;
        int largura;
        const char *formato;
    } colunas[] = {{"CONCILIADO", "Conc.", 35, ""},          {"DATA", "Data", 75, "dd/mm/yyyy"},
                   {"CODIGO_TIPO_BAIXA", "Tipo", 40, ""},    {"CIFRA", "Moeda", 45, ""},
                   {"VALOR_BRUTO", "Bruto", 90, FormatoValor}, {"ACRESCIMOS", "Acréscimos", 80, FormatoValor},
                   {"DESCONTOS", "Descontos", 80, FormatoValor}, {"VALOR_LIQUIDO", "Líquido", 90, FormatoValor},
                   {"VALOR_COTACAO", "Cotação", 70, FormatoValor}, {"CODIGO_BANCO", "Banco", 45, ""},
                   {"CODIGO_AGENCIA", "Agência", 55, ""},    {"NUMERO_CONTA", "Conta", 70, ""},
                   {"SITUACAO", "Situação", 120, ""},        {"DOCUMENTO", "Documento", 140, ""},
                   {"OBSERVACAO", "Observações", 160, ""},   {"USUARIO", "Usuário", 80, ""},
                   {"DATA_CRIACAO", "Data Criação", 115, ""}};
    for (const auto &c : colunas)
        DBGridBaixa->AddColumn(QString::fromLatin1(c.campo), S(c.titulo), c.largura, QString::fromLatin1(c.formato));
    // A reversing row in red, the others in black; the selected row in white.
    DBGridBaixa->OnCellColors = [this](int linha, DBGridColumn *, bool selecionada) {
        if (selecionada)
            return CellColors{QColor(), Qt::white};
        // The grid paints rows other than the current one, so the flag is taken from the model at
        // the painted row; reading the field's own value would colour all rows after the record
        // the cursor is on.
        const Field &estorno = Q_Baixa->FieldByName(QStringLiteral("ESTORNO"));
        const bool vermelho = DBGridBaixa->Model()->ValueAt(linha, estorno).toInt() == 1;
        return CellColors{QColor(), vermelho ? QColor(Qt::red) : QColor(Qt::black)};
    };
    TabSheet3->AddRow(DBGridBaixa);

    b_imprimir = new SpeedButton(TabSheet3, QStringLiteral("b_imprimir"), S("Im&prime"));
    // Starts disabled because no history has been opened yet; Q_BaixaAfterOpen enables it when
    // there are rows.
    b_imprimir->SetEnabled(false);
    MarcaSoLeitura(b_imprimir); // the payment history prints in a view too
    b_imprimir->OnClick = [this](QObject *s) { b_imprimirClick(s); };
    PopupMenuBaixa = new PopupMenu(this, QStringLiteral("PopupMenuBaixa"));
    // The menu item follows the button: it tests the button's state on each use, so the menu
    // cannot print while the button is disabled.
    MenuItem6 = PopupMenuBaixa->Add(QStringLiteral("MenuItem6"), S("Imprime"), QKeySequence(), [this](QObject *) {
        if (b_imprimir->isEnabled())
            b_imprimir->Click();
    });
    MenuDaGrade(this, PopupMenuBaixa, DBGridBaixa);

    pLegenda = new Panel(TabSheet3, QStringLiteral("pLegenda"));
    pLegenda->AddRow(new Label(pLegenda, QStringLiteral("lbLegenda"), S("Legenda")));
    pLegenda->AddRow(new Label(pLegenda, QStringLiteral("lbLiquidacao"), S("Liquidação")));
    auto *estorno = new Label(pLegenda, QStringLiteral("lbEstorno"), S("Estorno"));
    estorno->setStyleSheet(QStringLiteral("color: red;"));
    pLegenda->AddRow(estorno);
    pLegenda->AddRow(b_imprimir);

    // The summary: the national, quotation and foreign columns under their
    // titles, one line per amount.
    Panel3 = new Panel(TabSheet3, QStringLiteral("Panel3"));
    // A Maximum vertical policy stops the summary from growing beyond its size hint, which leaves
    // spare height to the grid above it.
    Panel3->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *grade = new QGridLayout(Panel3);
    grade->setContentsMargins(4, 2, 4, 2);
    grade->setVerticalSpacing(2);
    pMoedaNacional = new Panel(Panel3, QStringLiteral("pMoedaNacional"));
    pCotacao = new Panel(Panel3, QStringLiteral("pCotacao"));
    pMoedaEstrangeira = new Panel(Panel3, QStringLiteral("pMoedaEstrangeira"));
    lbMoedaNacional = new Label(pMoedaNacional, QStringLiteral("lbMoedaNacional"), S("Moeda Nacional"));
    pMoedaNacional->AddRow(lbMoedaNacional);
    pCotacao->AddRow(new Label(pCotacao, QStringLiteral("lbCotacao"), S("Cotação")));
    lbMoedaEstrangeira = new Label(pMoedaEstrangeira, QStringLiteral("lbMoedaEstrangeira"), QString());
    pMoedaEstrangeira->AddRow(lbMoedaEstrangeira);
    grade->addWidget(pMoedaNacional, 0, 1);
    grade->addWidget(pCotacao, 0, 2);
    grade->addWidget(pMoedaEstrangeira, 0, 3);
    // Row 0 holds the three column titles, so amounts start at row 1. Column 0 is for the
    // captions, 1 for the national currency, 2 for the quotation and 3 for the foreign currency.
    int linha = 1;
    // Places one line of the summary and moves on to the next row; linha is captured by reference,
    // so the order of the calls is the order on screen. Only the listed columns are filled: the
    // first settled line gives 1 and 3, and its quotation cell stays empty.
    const auto poe = [&](Label *legenda, std::initializer_list<std::pair<int, Label *>> valores) {
        grade->addWidget(legenda, linha, 0);
        for (const auto &[coluna, v] : valores)
            grade->addWidget(v, linha, coluna);
        ++linha;
    };
    lbValorTitulo = valor(Panel3, "lbValorTitulo");
    lbValorCambio = valor(Panel3, "lbValorCambio");
    lbValorTotal = valor(Panel3, "lbValorTotal");
    poe(new Label(Panel3, QStringLiteral("lbOriginal"), S("Original")), {{1, lbValorTitulo}, {2, lbValorCambio}, {3, lbValorTotal}});
    lbValorAtualizado = valor(Panel3, "lbValorAtualizado");
    lbCotacaoHoje = valor(Panel3, "lbCotacaoHoje");
    lbAtualizadoDolar = valor(Panel3, "lbAtualizadoDolar");
    poe(new Label(Panel3, QStringLiteral("lbAtualizado"), S("Atualizado")),
        {{1, lbValorAtualizado}, {2, lbCotacaoHoje}, {3, lbAtualizadoDolar}});
    // The three settled lines share a caption at first. Their labels are kept as members, unlike
    // the other captions made inline, because CriaRelatorioHistorico reads the text and visibility
    // of the first two.
    LbNacional = new Label(Panel3, QStringLiteral("LbNacional"), S("Liquidado"));
    lbLiquidadoNacional = valor(Panel3, "lbLiquidadoNacional");
    lbLiquidoDolar = valor(Panel3, "lbLiquidoDolar");
    poe(LbNacional, {{1, lbLiquidadoNacional}, {3, lbLiquidoDolar}});
    LbEstrangeira1 = new Label(Panel3, QStringLiteral("LbEstrangeira1"), S("Liquidado"));
    DBText27 = valor(Panel3, "DBText27");
    poe(LbEstrangeira1, {{1, DBText27}});
    LbEstrangeira2 = new Label(Panel3, QStringLiteral("LbEstrangeira2"), S("Liquidado"));
    DBText15 = valor(Panel3, "DBText15");
    poe(LbEstrangeira2, {{1, DBText15}});
    Label42 = new Label(Panel3, QStringLiteral("Label42"), S("Em Aberto"));
    DBText11 = valor(Panel3, "DBText11");
    poe(Label42, {{1, DBText11}});
    TabSheet3->AddRow(Linha(TabSheet3, {pLegenda, Panel3}));

    // "Histórico Cancelamento PagFor" and "Hist. Cancelamento Baixa".
    Q_HistoricoCancelamentoPagFor = consulta("Q_HistoricoCancelamentoPagFor",
                                             S(TituloPagarHistoricoSQL::HistoricoCancelamentoPagFor));
    dbgHistoricoCancelamentoPagFor =
        new DBGrid(TabSheet7, QStringLiteral("dbgHistoricoCancelamentoPagFor"), Q_HistoricoCancelamentoPagFor);
    dbgHistoricoCancelamentoPagFor->SetReadOnly(true);
    // The same layout as the column table of the settlements grid: field, title, width and mask.
    const struct {
        const char *campo, *titulo;
        int largura;
        const char *formato;
    } pagFor[] = {{"SEQUENCIAL_PAGAMENTO", "Chave", 60, ""},        {"NUMERO_PAGAMENTO", "Número Pagamento", 110, ""},
                  {"DATA_PAGAMENTO", "Data Pagamento", 90, "dd/mm/yyyy"}, {"MODALIDADE_PAGAMENTO", "Modalidade", 70, ""},
                  {"RETORNO", "Retorno", 80, ""},                     {"DATA_BAIXA", "Data Baixa", 90, "dd/mm/yyyy"},
                  {"USUARIO_CANCELAMENTO", "Usuário", 90, ""},        {"DATA_CANCELAMENTO", "Data", 120, ""}};
    for (const auto &c : pagFor)
        dbgHistoricoCancelamentoPagFor->AddColumn(QString::fromLatin1(c.campo), S(c.titulo), c.largura,
                                                  QString::fromLatin1(c.formato));
    TabSheet7->AddRow(dbgHistoricoCancelamentoPagFor);
    Q_HistoricoCancelamento = consulta("Q_HistoricoCancelamento", S(TituloPagarHistoricoSQL::HistoricoCancelamento));
    dbgHistoricoCancelamento =
        new DBGrid(tbHistoricoCancelamentoBaixa, QStringLiteral("dbgHistoricoCancelamento"), Q_HistoricoCancelamento);
    dbgHistoricoCancelamento->SetReadOnly(true);
    dbgHistoricoCancelamento->AddColumn(QStringLiteral("DATA_CRIACAO"), S("Cancelamento"), 120);
    dbgHistoricoCancelamento->AddColumn(QStringLiteral("USUARIO"), S("Usuário"), 90);
    dbgHistoricoCancelamento->AddColumn(QStringLiteral("DATA"), S("Baixa"), 90, QStringLiteral("dd/mm/yyyy"));
    dbgHistoricoCancelamento->AddColumn(QStringLiteral("VALOR"), S("Valor"), 100, S(FormatoValor));
    tbHistoricoCancelamentoBaixa->AddRow(dbgHistoricoCancelamento);
}

// Opens a query for the current title. The parameter's name is passed in because the queries do
// not agree on it: sequencial_titulo_pagar, sequencial and sequencial_titulo are all used. Closing
// first makes the query run again with the new key instead of keeping the rows of the previous
// title.
void TF_Titulo_Pagar_Detalhe::abrePorTitulo(Query *Q, const QString &Parametro)
{
    Q->Close();
    Q->ParamByName(Parametro).SetValue(titulo().FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value());
    Q->Open();
}

// Opens the two summary queries in the order they depend on each other: Q_ConfigKavro supplies the
// currencies that Q_Resumo needs as parameters. Opening Q_Resumo alone would reuse the currencies
// of the title shown before.
void TF_Titulo_Pagar_Detalhe::abreResumo()
{
    abrePorTitulo(Q_ConfigKavro, QStringLiteral("sequencial_titulo_pagar"));
    Q_Resumo->Close();
    for (const char *c : {"moeda_internacional1", "moeda_internacional2"}) {
        // Parameter and column share a name apart from the case, so moeda_internacional1 is filled
        // from MOEDA_INTERNACIONAL1. With no row in Q_ConfigKavro both parameters become null,
        // which also clears values left by an earlier title.
        const QString coluna = QString::fromLatin1(c).toUpper();
        Q_Resumo->ParamByName(QString::fromLatin1(c))
            .SetValue(Q_ConfigKavro->IsEmpty() ? Variant() : Q_ConfigKavro->FieldByName(coluna).Value());
    }
    abrePorTitulo(Q_Resumo, QStringLiteral("sequencial"));
}

// Runs the query again; its BeforeOpen event picks up the title's current exchange values.
void TF_Titulo_Pagar_Detalhe::abreCotacao()
{
    Q_Cotacao->Close();
    Q_Cotacao->Open();
}

// The tab is shown only for a title that has such cancellations. Visibility is set in both
// directions, because the window can move from a title with rows to one without.
void TF_Titulo_Pagar_Detalhe::abreCancelamentosPagFor()
{
    abrePorTitulo(Q_HistoricoCancelamentoPagFor, QStringLiteral("sequencial_titulo_pagar"));
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet7), !Q_HistoricoCancelamentoPagFor->IsEmpty());
}

// Unlike the method above, this one leaves its tab as it is, even when there are no rows.
void TF_Titulo_Pagar_Detalhe::abreHistoricoCancelamento()
{
    abrePorTitulo(Q_HistoricoCancelamento, QStringLiteral("sequencial_titulo"));
}

// Writes the summary captions from the title, the settled sums and the history. The labels are not
// bound to the datasets, so this has to run again after any of the three changes, and after the
// queries have been opened.
void TF_Titulo_Pagar_Detalhe::MostraResumo()
{
    DataSet &t = titulo();
    const auto doTitulo = [&t](const char *c) { return t.FieldByName(QString::fromLatin1(c)).AsFloat(); };
    // A closed or empty Q_Resumo counts as 0.0, so the settled figures show 0.00 instead of
    // failing on a missing row.
    const auto doResumo = [this](const char *c) {
        return Q_Resumo->Active() && !Q_Resumo->IsEmpty() ? Q_Resumo->FieldByName(QString::fromLatin1(c)).AsFloat() : 0.0;
    };
    lbValorTitulo->SetCaption(numero(doTitulo("VALOR_TITULO")));
    lbValorAtualizado->SetCaption(numero(doTitulo("VALOR_ATUALIZADO")));
    lbLiquidadoNacional->SetCaption(numero(doResumo("VALOR_LIQUIDADO_N")));
    DBText27->SetCaption(numero(doResumo("VALOR_LIQUIDADO1_E")));
    DBText15->SetCaption(numero(doResumo("VALOR_LIQUIDADO2_E")));
    // Still open: the history's figure once there is a history, else the
    // title's updated value.
    const bool historico = Q_Baixa->Active() && !Q_Baixa->IsEmpty();
    DBText11->SetCaption(numero(historico ? Q_Baixa->FieldByName(QStringLiteral("VALOR_ABERTO")).AsFloat()
                                          : doTitulo("VALOR_ATUALIZADO")));
    lbValorCambio->SetCaption(numero(doTitulo("VALOR_CAMBIO")));
    // Nothing open: no quotation of the day is shown.
    lbCotacaoHoje->SetCaption(numero(doTitulo("VALOR_ABERTO") == 0 ? 0.0 : doTitulo("COTACAO_HOJE")));
    lbValorTotal->SetCaption(numero(doTitulo("VALOR_TOTAL")));
    lbAtualizadoDolar->SetCaption(numero(doTitulo("VALOR_ATUALIZADO_DOLAR")));
    lbLiquidoDolar->SetCaption(numero(doTitulo("VALOR_LIQUIDO_DOLAR")));
}

void TF_Titulo_Pagar_Detalhe::Q_BaixaAfterOpen(DataSet &)
{
    b_imprimir->SetEnabled(!Q_Baixa->IsEmpty());
}

// Builds the report on the datasets the tab is using, so the history, the title and the summary
// must be open for the same title beforehand. The caller owns the result.
std::unique_ptr<TR_Historico_Pagamento> TF_Titulo_Pagar_Detalhe::CriaRelatorioHistorico()
{
    auto r = std::make_unique<TR_Historico_Pagamento>(*Q_Baixa, titulo(), *Q_Resumo);
    // isVisibleTo asks whether the label would show if the tab were in front. isVisible would
    // answer false whenever another tab is open, and the report would then lose its summary lines.
    r->AjustaResumo(LbNacional->isVisibleTo(TabSheet3), LbNacional->text(), LbEstrangeira1->isVisibleTo(TabSheet3),
                    LbEstrangeira1->text());
    r->CarregaLogotipo();
    return r;
}

void TF_Titulo_Pagar_Detalhe::b_imprimirClick(QObject *)
{
    if (!Q_Baixa->Active() || Q_Baixa->IsEmpty()) {
        Dialogs::MessageDlg(S("Não há Dados para Imprimir! "), MsgDlgType::Information, mbOK);
        Abort();
    }
    // The report belongs to this method and is destroyed when it returns; the preview gets a plain
    // pointer and does not take ownership through it.
    const std::unique_ptr<TR_Historico_Pagamento> relatorio = CriaRelatorioHistorico();
    TF_Preview::Mostra(this, relatorio.get());
}
