/*
 * Builds four consultation windows in code and shows two kinds of record, a receivable and a
 * purchase invoice, through list windows created just for that. The constructors set SQL text,
 * grids and event handlers but leave the queries closed. A window has data only after its
 * parameters are bound and its queries opened, by the caller or, for the return details, by
 * FormShow through abre. Plain labels are filled by copying field values after an open, so they
 * change only when a query is reopened. The two free functions park their list window in a global
 * pointer for the length of the call and clear it before freeing the window.
 */
#include "payables/approval/U_AprovacaoTituloPagarDetalhes.h"

#include "payables/approval/AprovacaoDetalhesSQL.h"

#include "payables/approval/U_AprovacaoTituloPagar.h"
#include "purchases/invoices/U_NotasEntrada.h"
#include "purchases/returns/U_DevolucaoDigitacaoPedido.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/U_Controles.h"
#include "platform/types/Format.h"
#include "platform/ui/Application.h"

#include <QColor>

// Starts null and is not set by the constructor, so whoever creates the window has to assign it
// before using it through this name.
TF_Detalhe_Aprovacao_Titulo_Pagar *F_Detalhe_Aprovacao_Titulo_Pagar = nullptr;

namespace {

// Captions hold accented letters, so literals are decoded as UTF-8; object and field names are
// plain ASCII and go through fromLatin1 instead.
QString S(const char *t) { return QString::fromUtf8(t); }

// Prepares a query on the Data_Base connection and returns it still closed, so parameters can be
// bound before the first Open.
Query *consulta(QObject *dono, const char *nome, const char *sql)
{
    auto *q = new Query(QStringLiteral("Data_Base"), dono);
    q->setObjectName(QString::fromLatin1(nome));
    q->SQL.SetText(S(sql));
    return q;
}

// Black rows; the selected one white on navy.
CellColors coresDaLinha(bool selecionada)
{
    if (selecionada)
        return {QColor(10, 36, 106), Qt::white};
    // A default QColor is invalid, meaning no background is set for the row; only the text colour
    // is given.
    return {QColor(), Qt::black};
}

} // namespace

// The three value labels start empty. They must exist before Q_Detalhe is opened, because the
// AfterOpen handler attached last writes straight into them.
TF_Detalhe_Aprovacao_Titulo_Pagar::TF_Detalhe_Aprovacao_Titulo_Pagar(QWidget *Owner) : TF_Single_Form(Owner)
{
    setObjectName(QStringLiteral("TF_Detalhe_Aprovacao_Titulo_Pagar"));
    SetCaption(S("Detalhe"));
    Q_Detalhe = consulta(this, "Q_Detalhe", AprovacaoDetalhesSQL::Datas);
    const auto valor = [this](const char *nome, const char *rotulo) {
        auto *l = new Label(Client(), QString::fromLatin1(nome), QString());
        l->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
        Client()->AddRow(S(rotulo), l);
        return l;
    };
    DBText1 = valor("DBText1", "Criação");
    DBText2 = valor("DBText2", "Visto");
    DBText3 = valor("DBText3", "Aprovação");
    Q_Detalhe->AfterOpen += [this](DataSet &) { Q_DetalheAfterOpen(); };
}

// Runs on each open of Q_Detalhe, so opening it for another payable refreshes captions and hints
// together. The hints come from separate DATAS_ columns, which keeps the captions short.
void TF_Detalhe_Aprovacao_Titulo_Pagar::Q_DetalheAfterOpen()
{
    const auto campo = [this](const char *nome) { return Q_Detalhe->FieldByName(QString::fromLatin1(nome)).AsString(); };
    DBText1->SetCaption(campo("DATA_CRIACAO"));
    DBText2->SetCaption(campo("USUARIO_VISTO"));
    DBText3->SetCaption(campo("USUARIO_APROVACAO"));
    DBText2->setToolTip(campo("DATAS_VISTO"));
    DBText3->setToolTip(campo("DATAS_APROVACAO"));
}

// Q_Ocorrencia stays closed here: call VinculaItem first and open the query afterwards.
TF_AprovacaoTituloPagarOcorrencia::TF_AprovacaoTituloPagarOcorrencia(QWidget *Owner) : TF_Single_Form(Owner)
{
    setObjectName(QStringLiteral("TF_AprovacaoTituloPagarOcorrencia"));
    SetCaption(S("Histórico Cancelamento de Visto e Aprovação"));
    Q_Ocorrencia = consulta(this, "Q_Ocorrencia", AprovacaoDetalhesSQL::Ocorrencia);
    cxGrid1DBTableView1 = new DBGrid(Client(), QStringLiteral("cxGrid1DBTableView1"), Q_Ocorrencia);
    cxGrid1DBTableView1->SetReadOnly(true);
    cxGrid1DBTableView1->AddColumn(QStringLiteral("DATA"), S("Data"), 110);
    cxGrid1DBTableView1->AddColumn(QStringLiteral("USUARIO_LIBERACAO"), S("Usuário Liberação"), 110);
    cxGrid1DBTableView1->AddColumn(QStringLiteral("USUARIO_SOLICITANTE"), S("Usuário Solicitante"), 110);
    cxGrid1DBTableView1->AddColumn(QStringLiteral("MOTIVO"), S("Motivo"), 320);
    // Unselected rows get a cream background of their own, so only the selected colours are shared
    // with coresDaLinha.
    cxGrid1DBTableView1->OnCellColors = [](int, DBGridColumn *, bool selecionada) {
        return selecionada ? coresDaLinha(true) : CellColors{QColor(255, 248, 240), Qt::black};
    };
    Client()->AddRow(cxGrid1DBTableView1);
}

// Sets the four key parameters on each call, so a key left from an earlier item cannot linger in
// the filter. It neither closes nor opens the query. The key arrives as a double and is cut to a
// whole number.
void TF_AprovacaoTituloPagarOcorrencia::VinculaItem(const QString &tipo, double chave)
{
    const std::pair<const char *, const char *> chaves[] = {{"T", "SEQUENCIAL_TITULO_PAGAR"},
                                                            {"M", "SEQUENCIAL_MOVIMENTO_BANCARIO"},
                                                            {"I", "SEQUENCIAL_INSTRUCAO_RECEBER"},
                                                            {"O", "ID_HISTORICO_OCORRENCIA"}};
    // Only the parameter whose letter equals tipo receives the key. With tipo "M" and chave 812,
    // SEQUENCIAL_MOVIMENTO_BANCARIO becomes 812 and the other three become 0. A letter outside the
    // table, or a lower-case one, leaves all four at 0.
    for (const auto &[t, parametro] : chaves)
        Q_Ocorrencia->ParamByName(QString::fromLatin1(parametro))
            .SetAsLargeInt(tipo == QLatin1String(t) ? qint64(chave) : 0);
}

TF_AprovacaoTituloPagarTitulosConvertido::TF_AprovacaoTituloPagarTitulosConvertido(QWidget *Owner)
    : TF_Single_Form(Owner)
{
    setObjectName(QStringLiteral("TF_AprovacaoTituloPagarTitulosConvertido"));
    SetCaption(S("Aprovação Financeiro - Títulos Origem"));
    Q_TItulos = consulta(this, "Q_TItulos", AprovacaoDetalhesSQL::TitulosOrigem);
    B_NotaFiscal = AddButton(QStringLiteral("B_NotaFiscal"), S("&Nota Fiscal"));
    // Disabled until a row proves it has an invoice; with the query still closed there is nothing
    // to show.
    B_NotaFiscal->SetEnabled(false);
    B_NotaFiscal->OnClick = [this](QObject *s) { B_NotaFiscalClick(s); };
    // Re-evaluated whenever the current row changes. IsEmpty is tested first so that no field is
    // read without a row, and a key of 0 or less counts as no invoice.
    Q_TItulos->AfterScroll += [this](DataSet &d) {
        B_NotaFiscal->SetEnabled(!d.IsEmpty() && d.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).AsFloat() > 0);
    };
    cxGrid1DBTableView1 = new DBGrid(Client(), QStringLiteral("cxGrid1DBTableView1"), Q_TItulos);
    cxGrid1DBTableView1->SetReadOnly(true);
    // An empty format leaves a column without a display mask; only the amount column has one.
    const struct {
        const char *campo, *titulo;
        int largura;
        const char *formato;
    } colunas[] = {{"CODIGO_EMPRESA", "Empresa", 55, ""},          {"CODIGO_ESPECIE", "Espécie", 55, ""},
                   {"NUMERO_TITULO", "Número Título", 100, ""},    {"SEQUENCIAL_TITULO_PAGAR", "Chave", 70, ""},
                   {"CODIGO_FORNECEDOR", "Favorecido", 75, ""},    {"RAZAO_SOCIAL", "Razão Social", 220, ""},
                   {"CNPJ", "CNPJ", 130, ""},                      {"DATA_VENCIMENTO", "Vencimento", 80, ""},
                   {"VALOR", "Valor", 100, "##,###,##0.00"}};
    for (const auto &c : colunas)
        cxGrid1DBTableView1->AddColumn(QString::fromLatin1(c.campo), S(c.titulo), c.largura, QString::fromLatin1(c.formato));
    cxGrid1DBTableView1->OnCellColors = [](int, DBGridColumn *, bool selecionada) { return coresDaLinha(selecionada); };
    Client()->AddRow(cxGrid1DBTableView1);
}

// Reuses the inherited detail and print buttons under new captions and handlers. The menu entries
// call the same two handlers, so button and shortcut behave alike.
TF_AprovacaoTituloPagarDetalhe::TF_AprovacaoTituloPagarDetalhe(QWidget *Owner) : TF_Consult_Form(Owner)
{
    setObjectName(QStringLiteral("TF_AprovacaoTituloPagarDetalhe"));
    SetCaption(S("Detalhes da Devolução"));
    Q_Detalhes = consulta(this, "Q_Detalhes", AprovacaoDetalhesSQL::Devolucao);
    Q_Instrucao = consulta(this, "Q_Instrucao", AprovacaoDetalhesSQL::Instrucoes);
    Q_Comissao = consulta(this, "Q_Comissao", AprovacaoDetalhesSQL::ItensDevolvidos);
    Q_ContaCorrente = consulta(this, "Q_ContaCorrente", AprovacaoDetalhesSQL::ContaCorrente);
    b_detalhe->SetCaption(S("&Título Receber"));
    b_imprime->SetCaption(S("&Pedido"));
    b_detalhe->OnClick = [this](QObject *s) { b_detalheClick(s); };
    b_imprime->OnClick = [this](QObject *s) { b_imprimeClick(s); };
    PopupMenu3->Add(QStringLiteral("TituloReceber1"), S("Título Receber"), QKeySequence(Qt::CTRL | Qt::Key_T),
                    [this](QObject *s) { b_detalheClick(s); });
    // Kept in a member, unlike the entry above, because FormShow has to switch it on and off
    // together with the button.
    Pedido1 = PopupMenu3->Add(QStringLiteral("Pedido1"), S("Pedido"), QKeySequence(Qt::CTRL | Qt::Key_P),
                              [this](QObject *s) { b_imprimeClick(s); });

    const auto valor = [this](const char *nome, const char *rotulo) {
        auto *l = new Label(Client(), QString::fromLatin1(nome), QString());
        Client()->AddRow(S(rotulo), l);
        return l;
    };
    DBText1 = valor("DBText1", "Pedido");
    DBText2 = valor("DBText2", "Nota Fiscal");
    DBText3 = valor("DBText3", "Título");
    DBText4 = valor("DBText4", "Agente");

    PageControl1 = new PageControl(Client(), QStringLiteral("PageControl1"));
    Client()->AddRow(PageControl1);
    TabSheet1 = PageControl1->AddSheet(QStringLiteral("TabSheet1"), S("Instruções"));
    TabSheet2 = PageControl1->AddSheet(QStringLiteral("TabSheet2"), S("Itens Devolvidos"));
    TabSheet3 = PageControl1->AddSheet(QStringLiteral("TabSheet3"), S("Conta Corrente"));
    // Named rather than anonymous because the lambda below takes a std::initializer_list of it.
    struct Coluna {
        const char *campo, *titulo;
        int largura;
        const char *formato;
    };
    // Builds a read-only grid on the given tab and query, taking the columns in the order listed,
    // and returns it for the member pointer.
    const auto grade = [](TabSheet *aba, const char *nome, Query *q, std::initializer_list<Coluna> colunas) {
        auto *g = new DBGrid(aba, QString::fromLatin1(nome), q);
        g->SetReadOnly(true);
        for (const Coluna &c : colunas)
            g->AddColumn(QString::fromLatin1(c.campo), S(c.titulo), c.largura, QString::fromLatin1(c.formato));
        aba->AddRow(g);
        return g;
    };
    // Points to a string literal, which lives as long as the program, so the AfterOpen handler can
    // keep a copy of the pointer after the constructor has ended.
    const char *const formato = "##,###,##0.00";
    DBGrid1 = grade(TabSheet1, "DBGrid1", Q_Instrucao,
                    {{"DATA", "Data", 110, ""}, {"USUARIO_CRIACAO", "Usuário", 80, ""}, {"DESCRICAO", "Descrição", 180, ""},
                     {"COMPLEMENTO", "Complemento", 90, ""}, {"OBSERVACAO", "Observação", 250, ""}});
    DBGrid2 = grade(TabSheet2, "DBGrid2", Q_Comissao,
                    {{"PRODUTO", "Produto", 220, ""}, {"QUANTIDADE_DEVOLVIDA", "Qtde Devolvida", 90, formato},
                     {"DESCONTO", "Desconto", 90, formato}, {"MOTIVO", "Motivo", 160, ""},
                     {"TIPO_DEVOLUCAO", "Tipo", 100, ""}, {"DESC_COMISSAO", "Desc. Comissão", 100, formato}});
    DBGrid3 = grade(TabSheet3, "DBGrid3", Q_ContaCorrente,
                    {{"TIPO", "Tipo", 40, ""}, {"DATA_CRIACAO", "Data Criação", 110, ""}, {"USUARIO", "Usuário", 80, ""},
                     {"DATA", "Liberação", 80, ""}, {"DOCUMENTO", "Documento", 100, ""}, {"VALOR", "Comissão", 90, formato},
                     {"VALOR_BASE", "Valor Base", 90, formato}, {"ALIQUOTA_COMISSAO", "Alíquota", 70, formato}});
    L_ValorBase = new Label(TabSheet3, QStringLiteral("L_ValorBase"), QString());
    L_Comissao = new Label(TabSheet3, QStringLiteral("L_Comissao"), QString());
    L_Extorno = new Label(TabSheet3, QStringLiteral("L_Extorno"), QString());
    TabSheet3->AddRow(S("Total Valor Base"), L_ValorBase);
    TabSheet3->AddRow(S("Comissão"), L_Comissao);
    TabSheet3->AddRow(S("Extorno Comissão"), L_Extorno);
    // The footers are not added up here: the totals arrive as columns of the result and are read
    // from the row the query stands on after opening. An empty result has no row to read, so the
    // three labels show a formatted zero instead of the previous order's totals.
    Q_ContaCorrente->AfterOpen += [this, formato](DataSet &d) {
        const auto soma = [&d, formato](const char *campo) {
            return d.IsEmpty() ? FormatFloat(QString::fromLatin1(formato), 0)
                               : FormatFloat(QString::fromLatin1(formato), d.FieldByName(QString::fromLatin1(campo)).AsFloat());
        };
        L_ValorBase->SetCaption(soma("VALOR_PEDIDO"));
        L_Comissao->SetCaption(soma("VALOR_COMISSAO"));
        L_Extorno->SetCaption(soma("EXTORNO_COMISSAO"));
    };
}

// Reloads the window for TituloReceber. Q_Detalhes has to come first, because it turns the
// receivable into the order number the last two queries need. For receivable 900 on order 4711,
// the instructions are filtered by 900, the returned items and current account by 4711.
void TF_AprovacaoTituloPagarDetalhe::abre()
{
    Q_Detalhes->Close();
    Q_Detalhes->ParamByName(QStringLiteral("sequencial_titulo_receber")).SetAsLargeInt(qint64(TituloReceber));
    Q_Detalhes->Open();
    const auto texto = [this](const char *campo) { return Q_Detalhes->FieldByName(QString::fromLatin1(campo)).AsString(); };
    DBText1->SetCaption(texto("SEQUENCIAL_PEDIDO"));
    DBText2->SetCaption(texto("NOTA_SAIDA"));
    DBText3->SetCaption(texto("NUMERO_TITULO"));
    DBText4->SetCaption(texto("REPRESENTANTE"));
    const qint64 pedido = Q_Detalhes->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).AsLargeInt();
    Q_Instrucao->Close();
    Q_Instrucao->ParamByName(QStringLiteral("sequencial_titulo_receber")).SetAsLargeInt(qint64(TituloReceber));
    Q_Instrucao->Open();
    // Each query is closed before its parameter changes, so that Open runs it again with the new
    // order. Opening Q_ContaCorrente also refreshes the footer labels through its AfterOpen
    // handler.
    for (Query *q : {Q_Comissao, Q_ContaCorrente}) {
        q->Close();
        q->ParamByName(QStringLiteral("sequencial_pedido")).SetAsLargeInt(pedido);
        q->Open();
    }
}

// The data is read at show time, not at construction, so TituloReceber, titulo_historico and
// Aprovacao must be set before the window is shown. Showing it again reads everything anew and
// returns to the first tab.
void TF_AprovacaoTituloPagarDetalhe::FormShow(QObject *Sender)
{
    TF_Consult_Form::FormShow(Sender);
    abre();
    PageControl1->SetActivePage(TabSheet1);
    // In history mode the order is the caller's own record: not opened again here.
    b_imprime->SetEnabled(!titulo_historico);
    Pedido1->SetEnabled(!titulo_historico);
}

void TF_AprovacaoTituloPagarDetalhe::b_detalheClick(QObject *)
{
    // In normal mode the approval window does the work from its own focused row, and TituloReceber
    // is not consulted. In history mode, or without an approval window, the receivable is opened
    // by its key under the company from RetornaEmpresa; a key of 0 or less does nothing.
    if (!titulo_historico && Aprovacao)
        Aprovacao->ChamaTelaTituloReceber();
    else if (TituloReceber > 0)
        MostraTituloReceberSoLeitura(this, RetornaEmpresa().toInt(), TituloReceber);
}

void TF_AprovacaoTituloPagarDetalhe::b_imprimeClick(QObject *)
{
    // Repeats the rule FormShow applies to the button and menu entry, so a direct call in history
    // mode does nothing either.
    if (titulo_historico)
        return;
    // Falls back to 0 when the query is closed or has no row, so the field is read only when a
    // record is there.
    const double pedido = Q_Detalhes->Active() && !Q_Detalhes->IsEmpty()
                              ? Q_Detalhes->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).AsFloat()
                              : 0;
    MostraPedidoDevolucaoSoLeitura(this, pedido);
}

// Works in three steps: create the list window, have it find the receivable, then lock the detail
// window's controls and open it by clicking the list's own edit button.
void MostraTituloReceberSoLeitura(QWidget *Dono, int Empresa, double Chave)
{
    F_Titulo_Receber_Novo = Form::CreateForm<TF_Titulo_Receber_Novo>(Dono);
    // Frees the list window on every way out, including the early return below and an exception.
    // The global is set to null before Free, so it never points to a window being destroyed, and
    // the test covers the case where it was cleared in the meantime.
    struct Libera {
        ~Libera()
        {
            if (F_Titulo_Receber_Novo)
                std::exchange(F_Titulo_Receber_Novo, nullptr)->Free();
        }
    } libera;
    if (!F_Titulo_Receber_Novo->AbreTitulo(Empresa, qint64(Chave)))
        return;
    // The detail window must already exist at this point, since its controls are changed before it
    // is shown.
    TF_Titulo_Receber_Novo_Detalhe *d = F_Titulo_Receber_Novo_Detalhe;
    // Disables everything first and then gives back the exit button; in the opposite order the
    // user would be left without it.
    HabilitaControles(d, false);
    d->B_Sair->SetEnabled(true);
    d->Novo1->SetVisible(false);
    d->b_parcela->SetVisible(false);
    d->AdrockDBRadioGroup1->ReadOnly = true;
    d->Grava1->SetVisible(false);
    d->SemExclusaoInstrucao = true; // the window's own line rules would enable "Exclui" again
    d->Visualizacao = true;
    // Has to be last: the locks and the Visualizacao flag must be in place when the click opens
    // the record. The list stays alive until the click returns, then libera frees it.
    F_Titulo_Receber_Novo->B_Altera->Click();
}

void TF_AprovacaoTituloPagarTitulosConvertido::B_NotaFiscalClick(QObject *)
{
    // Checks the row and the invoice key again, by the same greater-than-zero rule that enables
    // the button, because this public method can also be called directly.
    if (!Q_TItulos->Active() || Q_TItulos->IsEmpty())
        return;
    const double nota = Q_TItulos->FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).AsFloat();
    if (nota <= 0)
        return;
    // Company and book date are taken from the invoice's own columns; CODIGO_EMPRESA, shown in the
    // grid, is a separate field and is not used for the lookup.
    MostraNotaEntradaDaAprovacao(this, Q_TItulos->FieldByName(QStringLiteral("CODIGO_EMPRESA_NOTA")).AsFloat(),
                                 Q_TItulos->FieldByName(QStringLiteral("DATA_LIVRO_NOTA")).AsDateTime(), nota);
}

// The list window lives only for this call and is freed on both the normal and the failing path.
void MostraNotaEntradaDaAprovacao(QWidget *Dono, double Empresa, DateTime DataLivro, double Nota)
{
    F_NotasEntrada = Form::CreateForm<TF_NotasEntrada>(Dono);
    try {
        MostraNotaEntradaConsulta(*F_NotasEntrada, Empresa, DataLivro, Nota);
    } catch (...) {
        // The global is emptied before Free so that nobody finds a dying window through it. The
        // test skips the release if the pointer was already cleared during the call.
        if (F_NotasEntrada)
            std::exchange(F_NotasEntrada, nullptr)->Free();
        // Passes the original exception on after the cleanup, so the caller still learns that the
        // invoice could not be shown.
        throw;
    }
    if (F_NotasEntrada)
        std::exchange(F_NotasEntrada, nullptr)->Free();
}
