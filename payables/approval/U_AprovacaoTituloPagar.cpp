#include "payables/approval/U_AprovacaoTituloPagar.h"

#include "payables/approval/AprovacaoDetalhesSQL.h"
#include "payables/approval/U_AprovacaoTituloPagarDetalhes.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "banking/U_Movimento_Bancario_Novo.h"
#include "purchases/invoices/U_NotasEntrada.h"
#include "purchases/orders/U_Aprovar_Compra_Detalhes_Novo.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/forms/U_Login_Confirmacao.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/db/Database.h"
#include "platform/types/Format.h"
#include "platform/ui/Application.h"

#include <QHBoxLayout>
#include <QTableView>

TF_AprovacaoTituloPagar *F_AprovacaoTituloPagar = nullptr;

namespace {

using AprovacaoSQL::Filtro;

const char *const FormatoValor = "##,###,##0.00";

Query *consulta(QObject *dono, const char *nome, const QString &sql)
{
    auto *q = new Query(QStringLiteral("Data_Base"), dono);
    q->setObjectName(QString::fromLatin1(nome));
    q->SQL.SetText(sql);
    return q;
}

QString textoDoCampo(const DBGrid *grade, const Query *q, int linha, const char *campo)
{
    const Field *f = const_cast<Query *>(q)->FindField(QString::fromLatin1(campo));
    return f ? grade->Model()->ValueAt(linha, *f).toString() : QString();
}

double numeroDoCampo(const DBGrid *grade, const Query *q, int linha, const char *campo)
{
    const Field *f = const_cast<Query *>(q)->FindField(QString::fromLatin1(campo));
    if (!f)
        return 0;
    const Variant v = grade->Model()->ValueAt(linha, *f);
    return v.isNull() ? 0 : v.toDouble();
}

} // namespace

TF_AprovacaoTituloPagar::TF_AprovacaoTituloPagar(QWidget *Owner) : TF_Single_Form(Owner)
{
    setObjectName(QStringLiteral("F_AprovacaoTituloPagar"));
    SetCaption(QStringLiteral("Aprovação Financeiro"));
    // The purchase-invoice windows ask whether this window is open (they
    // close a viewed invoice without the save question).
    RegistraAprovacaoFinanceiraAberta([] { return F_AprovacaoTituloPagar != nullptr; });
    KeyPreview = true;

    Q_Backup = AprovacaoSQL::Lista(Filtro::Pendentes);
    Q_Visto = AprovacaoSQL::Lista(Filtro::Vistados);
    Q_Aprovacao = AprovacaoSQL::Lista(Filtro::Aprovados);
    Q_NaoAprovados = AprovacaoSQL::Lista(Filtro::NaoAprovados);
    Q_Titulo = consulta(this, "Q_Titulo", Q_Backup);
    Q_Empresa = consulta(this, "Q_Empresa", QString::fromUtf8(AprovacaoSQL::Empresas));
    Q_Permissao = consulta(this, "Q_Permissao", QString::fromUtf8(AprovacaoSQL::Permissao));
    Q_Parametros = consulta(this, "Q_Parametros", QString::fromUtf8(AprovacaoSQL::Parametros));
    Q_Custo_Titulo_Pagar = consulta(this, "Q_Custo_Titulo_Pagar", QString::fromUtf8(AprovacaoSQL::CustoTituloPagar));
    Q_Aprovar = consulta(this, "Q_Aprovar", QString::fromUtf8(AprovacaoSQL::HabilitaNaoAprovar));

    // Tool bar: the actions, then the detail buttons.
    b_vistar = AddButton(QStringLiteral("b_vistar"), QStringLiteral("&Vistar"));
    b_Aprovar = AddButton(QStringLiteral("b_Aprovar"), QStringLiteral("&Aprovar"));
    SpeedButton3 = AddButton(QStringLiteral("SpeedButton3"), QStringLiteral("Não A&provar"));
    b_redirecionar = AddButton(QStringLiteral("b_redirecionar"), QStringLiteral("&Redirecionar"));
    b_seleciona = AddButton(QStringLiteral("b_seleciona"), QStringLiteral("S&eleciona Todos"));
    b_ordem_compra = AddButton(QStringLiteral("b_ordem_compra"), QStringLiteral("&Ordem Compra"));
    b_nota_fiscal = AddButton(QStringLiteral("b_nota_fiscal"), QStringLiteral("&Nota Fiscal"));
    b_detalhes_titulo = AddButton(QStringLiteral("b_detalhes_titulo"), QStringLiteral("Detalhes &Título Pagar"),
                                  QStringLiteral("Detalhes do Título Pagar"));
    b_detalhes = AddButton(QStringLiteral("b_detalhes"), QStringLiteral("&Detalhes"));
    b_historico = AddButton(QStringLiteral("b_historico"), QStringLiteral("&Histórico Cancelamento"));
    b_vistar->OnClick = [this](QObject *s) { b_vistarClick(s); };
    b_Aprovar->OnClick = [this](QObject *s) { b_AprovarClick(s); };
    SpeedButton3->OnClick = [this](QObject *s) { SpeedButton3Click(s); };
    b_redirecionar->OnClick = [this](QObject *s) { b_redirecionarClick(s); };
    b_seleciona->OnClick = [this](QObject *s) { b_selecionaClick(s); };
    b_detalhes_titulo->OnClick = [this](QObject *s) { btnDetalhesClick(s); };
    b_nota_fiscal->OnClick = [this](QObject *s) { b_NotaClick(s); };
    b_ordem_compra->OnClick = [this](QObject *s) { b_OrdemCompraClick(s); };
    b_detalhes->OnClick = [this](QObject *s) { SpeedButton2Click(s); };
    b_historico->OnClick = [this](QObject *s) { SpeedButton4Click(s); };
    Q_Pedido = consulta(this, "Q_Pedido", QString::fromUtf8(AprovacaoDetalhesSQL::Pedido));
    Q_ContaCorrenteAgente = consulta(this, "Q_ContaCorrenteAgente", QString::fromUtf8(AprovacaoDetalhesSQL::ContaCorrenteAgente));

    // Filters.
    auto *filtros = new QWidget(Client());
    auto *linha = new QHBoxLayout(filtros);
    linha->setContentsMargins(0, 0, 0, 0);
    DBLookupComboBox1 = new ComboBox(filtros, QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(260);
    connect(DBLookupComboBox1, &QComboBox::activated, this,
            [this](int) { Application::RunHandler(DBLookupComboBox1, [this] { DBLookupComboBox1CloseUp(DBLookupComboBox1); }); });
    AdrockRadioGroup1 = new RadioGroup(filtros, QStringLiteral("AdrockRadioGroup1"), {},
                                       {QStringLiteral("Pendentes"), QStringLiteral("Vistados"), QStringLiteral("Aprovados"),
                                        QStringLiteral("Não Aprovados")});
    AdrockRadioGroup1->SetItemIndex(0);
    AdrockRadioGroup1->OnClick = [this](QObject *s) { AdrockRadioGroup1Click(s); };
    Label_Em = new Label(filtros, QStringLiteral("Label_Em"), QStringLiteral("em"));
    AdrockDateTimeEdit1 = new Edit(filtros, QStringLiteral("AdrockDateTimeEdit1"));
    AdrockDateTimeEdit2 = new Edit(filtros, QStringLiteral("AdrockDateTimeEdit2"));
    AdrockDateTimeEdit1->OnExit = [this](QObject *s) { AdrockDateTimeEdit1Exit(s); };
    AdrockDateTimeEdit2->OnExit = [this](QObject *s) { AdrockDateTimeEdit2Exit(s); };
    ndtFornecedor = new Edit(filtros, QStringLiteral("ndtFornecedor"));
    ndtFornecedor->setValidator(new QIntValidator(0, 999999999, ndtFornecedor));
    ndtFornecedor->SetText(QStringLiteral("0"));
    ndtFornecedor->OnExit = [this](QObject *s) { ndtFornecedorExit(s); };
    B_Fornecedor = new SpeedButton(filtros, QStringLiteral("B_Fornecedor"), QStringLiteral("..."));
    B_Fornecedor->OnClick = [this](QObject *s) { B_FornecedorClick(s); };
    lbFornecedor = new Label(filtros, QStringLiteral("lbFornecedor"), QStringLiteral("<Todos>"));
    SpeedButton1 = new SpeedButton(filtros, QStringLiteral("SpeedButton1"), QStringLiteral("Atualiza"));
    SpeedButton1->SetVisible(false);
    SpeedButton1->OnClick = [this](QObject *s) { SpeedButton1Click(s); };
    for (QWidget *w : std::initializer_list<QWidget *>{new Label(filtros, QStringLiteral("Label_Empresa"), QStringLiteral("Empresa")),
                                                       DBLookupComboBox1, AdrockRadioGroup1, Label_Em, AdrockDateTimeEdit1,
                                                       AdrockDateTimeEdit2,
                                                       new Label(filtros, QStringLiteral("Label_Fornecedor"), QStringLiteral("Fornecedor")),
                                                       ndtFornecedor, B_Fornecedor, lbFornecedor, SpeedButton1})
        linha->addWidget(w);
    linha->addStretch();
    Client()->AddRow(filtros);
    TestaAdrockRadio();

    // The list.
    cxGridDBTableView1 = new DBGrid(Client(), QStringLiteral("cxGridDBTableView1"), Q_Titulo);
    DBGrid *g = cxGridDBTableView1;
    DBGridColumn *emp = g->AddColumn(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Emp"), 40);
    emp->Footer = FooterKind::Count;
    g->AddColumn(QStringLiteral("DESCRICAO_TIPO"), QStringLiteral("Tipo"), 45);
    g->AddColumn(QStringLiteral("ESPECIE"), QStringLiteral("Espécie"), 120);
    g->AddColumn(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"), QStringLiteral("Descrição"), 240);
    g->AddColumn(QStringLiteral("DATA_EMISSAO_TITULO"), QStringLiteral("Emissão"), 80);
    g->AddColumn(QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("Vencimento"), 80);
    for (const char *campo : {"VALOR", "VALOR_ATUALIZADO"}) {
        DBGridColumn *c = g->AddColumn(QString::fromLatin1(campo),
                                       QString::fromUtf8(campo[5] ? "Atualizado" : "Valor"), 95,
                                       QString::fromLatin1(FormatoValor));
        c->Footer = FooterKind::Sum;
        c->FooterFormat = QString::fromLatin1(FormatoValor);
    }
    g->AddColumn(QStringLiteral("CRIACAO"), QStringLiteral("Criação"), 80);
    g->AddColumn(QStringLiteral("USUARIO_VISTO"), QStringLiteral("Visto"), 80);
    g->AddColumn(QStringLiteral("USUARIO_APROVACAO"), QStringLiteral("Aprovação"), 80);
    g->AddColumn(QStringLiteral("APROVACAO1"), QStringLiteral("1° Aprovação"), 80);
    g->AddColumn(QStringLiteral("APROVACAO2"), QStringLiteral("2° Aprovação"), 80);
    g->AddColumn(QStringLiteral("APROVACAO3"), QStringLiteral("3° Aprovação"), 80);
    for (const char *oculta : {"CHAVE", "TIPO", "SITUACAO_FECHAMENTO"})
        g->AddColumn(QString::fromLatin1(oculta), QString::fromLatin1(oculta))->Visible = false;
    g->SetReadOnly(true);
    g->SetMultiSelect(true);
    g->OnCellColors = [this](int row, DBGridColumn *column, bool selected) {
        const CoresCelula c = CoresDaCelula(column ? column->FieldName : QString(),
                                            textoDoCampo(cxGridDBTableView1, Q_Titulo, row, "SITUACAO_FECHAMENTO"), selected);
        return CellColors{c.fundo, c.texto};
    };
    Client()->AddRow(g);

    // Bottom: the observation, the distribution and the redirect.
    DBMemo_Observacao = new DBMemo(Client(), QStringLiteral("DBMemo_Observacao"), Q_Titulo, QStringLiteral("OBSERVACAO"));
    DBMemo_Observacao->SetReadOnly(true);
    DBMemo_Observacao->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    DBMemo_Observacao->setMaximumHeight(48);
    Client()->AddRow(QStringLiteral("Observação"), DBMemo_Observacao);
    cxGridCusto = new DBGrid(Client(), QStringLiteral("cxGridCusto"), Q_Custo_Titulo_Pagar);
    cxGridCusto->AddColumn(QStringLiteral("CODIGO_EMPENHO"), QStringLiteral("Conta"), 80);
    cxGridCusto->AddColumn(QStringLiteral("DESCRICAO_EMPENHO"), QStringLiteral("Descrição"), 220);
    cxGridCusto->AddColumn(QStringLiteral("CODIGO_OBJETO_CUSTO"), QStringLiteral("Objeto Custo"), 80);
    cxGridCusto->AddColumn(QStringLiteral("DESCRICAO_OBJETO_CUSTO"), QStringLiteral("Descrição"), 220);
    cxGridCusto->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 90, QStringLiteral("#,##0.00"));
    cxGridCusto->SetReadOnly(true);
    cxGridCusto->setMaximumHeight(120);
    Client()->AddRow(QStringLiteral("Distribuição Financeira do Título"), cxGridCusto);
    auto *rodape = new QWidget(Client());
    auto *linhaRodape = new QHBoxLayout(rodape);
    linhaRodape->setContentsMargins(0, 0, 0, 0);
    Label_Redirecionado = new Label(rodape, QStringLiteral("Label_Redirecionado"), QStringLiteral("Usuário Redirecionado"));
    DBText_Redirecionado = new Label(rodape, QStringLiteral("DBText_Redirecionado"), {});
    DBText_Redirecionado->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 12pt;"));
    auto *legenda = new Label(rodape, QStringLiteral("Label_Legenda"), QStringLiteral("Situação Bloqueios:"));
    auto *aberto = new Label(rodape, QStringLiteral("Label_Aberto"), QStringLiteral("Aberto"));
    auto *fechado = new Label(rodape, QStringLiteral("Label_Fechado"), QStringLiteral("Fechado"));
    aberto->setStyleSheet(QStringLiteral("color: black;"));
    fechado->setStyleSheet(QStringLiteral("color: red;"));
    for (QWidget *w : std::initializer_list<QWidget *>{Label_Redirecionado, DBText_Redirecionado})
        linhaRodape->addWidget(w);
    linhaRodape->addStretch();
    for (QWidget *w : std::initializer_list<QWidget *>{legenda, aberto, fechado})
        linhaRodape->addWidget(w);
    Client()->AddRow(rodape);

    // The context menu (PopupMenu3 holds "&Sair").
    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    RegisterMenu(PopupMenu1);
    auto item = [this](const char *nome, const QString &legenda, QKeySequence tecla, NotifyEvent acao = {}) {
        return PopupMenu1->Add(QString::fromLatin1(nome), legenda, tecla, std::move(acao));
    };
    const auto detalhes = [this](QObject *) { b_detalhes_titulo->Click(); };
    Vistar1 = item("Vistar1", QStringLiteral("Vistar"), QKeySequence(Qt::ALT | Qt::Key_V), [this](QObject *s) { b_vistarClick(s); });
    Aprovar1 = item("Aprovar1", QStringLiteral("Aprovar"), QKeySequence(Qt::ALT | Qt::Key_A), [this](QObject *s) { b_AprovarClick(s); });
    NoAprovar1 = item("NoAprovar1", QStringLiteral("Não Aprovar"), QKeySequence(Qt::ALT | Qt::Key_P),
                      [this](QObject *s) { NoAprovar1Click(s); });
    Redirecionar1 = item("Redirecionar1", QStringLiteral("Redirecionar"), QKeySequence(Qt::ALT | Qt::Key_R),
                         [this](QObject *s) { b_redirecionarClick(s); });
    OrdemCompra1 = item("OrdemCompra1", QStringLiteral("Ordem Compra"), QKeySequence(Qt::ALT | Qt::Key_O),
                        [this](QObject *) { b_ordem_compra->Click(); });
    NotaFiscal1 = item("NotaFiscal1", QStringLiteral("Nota Fiscal"), QKeySequence(Qt::ALT | Qt::Key_N),
                       [this](QObject *) { b_nota_fiscal->Click(); });
    TituloPagar1 = item("TituloPagar1", QStringLiteral("Título Pagar"), QKeySequence(Qt::ALT | Qt::Key_T), detalhes);
    TituloReceber1 = item("TituloReceber1", QStringLiteral("Titulo Receber "), QKeySequence(Qt::ALT | Qt::Key_E), detalhes);
    Detalhes1 = item("Detalhes1", QStringLiteral("Detalhes"), QKeySequence(Qt::ALT | Qt::Key_D),
                     [this](QObject *) { b_detalhes->Click(); });
    SelecionaTodos1 = item("SelecionaTodos1", QStringLiteral("Seleciona Todos"), QKeySequence(Qt::ALT | Qt::Key_S),
                           [this](QObject *s) { b_selecionaClick(s); });
    MovimentoBancario1 = item("MovimentoBancario1", QStringLiteral("Movimento Bancário"), QKeySequence(Qt::ALT | Qt::Key_M), detalhes);
    Ocorrencias1 = item("Ocorrencias1", QStringLiteral("Ocorrências"), QKeySequence(Qt::ALT | Qt::Key_C), detalhes);
    HistoricoCancelamento1 = item("HistoricoCancelamento1", QStringLiteral("Histórico Cancelamento"),
                                  QKeySequence(Qt::ALT | Qt::Key_H), [this](QObject *) { b_historico->Click(); });

    // A right click on the list shows the menu of the items.
    QTableView *lista = cxGridDBTableView1->View();
    lista->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lista, &QWidget::customContextMenuRequested, this,
            [this, lista](const QPoint &p) { PopupMenu1->Popup(lista->viewport()->mapToGlobal(p)); });

    Q_Titulo->AfterScroll += [this](DataSet &) { cxGridDBTableView1FocusedRecordChanged(); };

    // The refresh timer runs from the creation on.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300000);
    connect(Timer1, &QTimer::timeout, this, [this] { Application::RunHandler(this, [this] { Timer1Timer(this); }); });
    Timer1->start();
    aplicaEstado(EstadoDasAcoes(false, {}, Direitos, {}, 1));
}

AprovacaoSQL::Filtro TF_AprovacaoTituloPagar::FiltroAtual() const
{
    switch (AdrockRadioGroup1->ItemIndex()) {
    case 1:
        return Filtro::Vistados;
    case 2:
        return Filtro::Aprovados;
    case 3:
        return Filtro::NaoAprovados;
    default:
        return Filtro::Pendentes;
    }
}

int TF_AprovacaoTituloPagar::EmpresaEscolhida() const
{
    const int i = DBLookupComboBox1->ItemIndex();
    return i >= 0 && i < empresas_.size() ? empresas_[i] : 0;
}

void TF_AprovacaoTituloPagar::SelecionaFiltro(AprovacaoSQL::Filtro filtro)
{
    if (FiltroAtual() == filtro)
        return;
    AdrockRadioGroup1->SetItemIndex(int(filtro));
    AdrockRadioGroup1Click(AdrockRadioGroup1);
}

void TF_AprovacaoTituloPagar::FormShow(QObject *Sender)
{
    TF_Single_Form::FormShow(Sender);
    setWindowState(windowState() | Qt::WindowMaximized);
    Q_Empresa->Close();
    Q_Empresa->Open();
    preencheEmpresas();
    Q_Permissao->Close();
    Q_Permissao->Open();
    Direitos = {};
    if (!Q_Permissao->IsEmpty()) {
        Direitos.pagamento = Q_Permissao->FieldByName(QStringLiteral("APROVACAO_PAGAMENTO")).AsInteger();
        Direitos.modo = Q_Permissao->FieldByName(QStringLiteral("APROVACAO_MODO")).AsString().trimmed();
    }
    DBLookupComboBox1->SetItemIndex(int(empresas_.indexOf(0)));
    const Filtro inicial = Direitos.pagamento == 1 && Direitos.modo == QLatin1String("A") ? Filtro::Vistados : Filtro::Pendentes;
    // A window opened on the filter it already shows is loaded at once too,
    // not only at the first tick of the timer.
    if (FiltroAtual() == inicial)
        SpeedButton1Click(this);
    else
        SelecionaFiltro(inicial);
    Timer1->start();
}

void TF_AprovacaoTituloPagar::preencheEmpresas()
{
    empresas_.clear();
    QStringList nomes;
    for (Q_Empresa->First(); !Q_Empresa->Eof(); Q_Empresa->Next()) {
        empresas_ << Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger();
        nomes << Q_Empresa->FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString();
    }
    const QSignalBlocker bloqueio(DBLookupComboBox1);
    DBLookupComboBox1->clear();
    DBLookupComboBox1->addItems(nomes);
}

void TF_AprovacaoTituloPagar::FormKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)
{
    TF_Single_Form::FormKeyDown(Sender, Key, Shift);
    if (Key == Qt::Key_F3 && KeyTarget() == ndtFornecedor) {
        Key = 0;
        B_Fornecedor->Click();
    }
}

void TF_AprovacaoTituloPagar::DBLookupComboBox1CloseUp(QObject *)
{
    SpeedButton1Click(this);
}

void TF_AprovacaoTituloPagar::AdrockRadioGroup1Click(QObject *)
{
    TestaAdrockRadio();
    // "Aprovados" waits for the period: leaving its end date refreshes.
    if (FiltroAtual() != Filtro::Aprovados)
        SpeedButton1Click(this);
}

void TF_AprovacaoTituloPagar::TestaAdrockRadio()
{
    const bool aprovados = FiltroAtual() == Filtro::Aprovados;
    for (QWidget *w : std::initializer_list<QWidget *>{Label_Em, AdrockDateTimeEdit1, AdrockDateTimeEdit2})
        w->setVisible(aprovados);
    if (aprovados) {
        const QString hoje = FormatDateTime(QStringLiteral("dd/mm/yyyy"), DateTime::today());
        AdrockDateTimeEdit1->SetText(hoje);
        AdrockDateTimeEdit2->SetText(hoje);
    }
}

void TF_AprovacaoTituloPagar::AdrockDateTimeEdit1Exit(QObject *)
{
    if (StrToDate(AdrockDateTimeEdit2->Text()) < StrToDate(AdrockDateTimeEdit1->Text())) {
        Dialogs::MessageDlg(QStringLiteral("Período inicial não pode ser maior que o final !"), MsgDlgType::Error, mbOK);
        AdrockDateTimeEdit1->setFocus(Qt::OtherFocusReason);
        throw Abort();
    }
}

void TF_AprovacaoTituloPagar::AdrockDateTimeEdit2Exit(QObject *)
{
    if (StrToDate(AdrockDateTimeEdit2->Text()) < StrToDate(AdrockDateTimeEdit1->Text())) {
        Dialogs::MessageDlg(QStringLiteral("Período final não pode ser menor que o inicial !"), MsgDlgType::Error, mbOK);
        AdrockDateTimeEdit2->setFocus(Qt::OtherFocusReason);
        throw Abort();
    }
    SpeedButton1Click(this);
}

void TF_AprovacaoTituloPagar::ndtFornecedorExit(QObject *)
{
    const int codigo = ndtFornecedor->Text().toInt();
    if (codigo != 0)
        lbFornecedor->SetCaption(RetornaValorCampo(QStringLiteral("KAVRO_MAT.Fornecedor"), QStringLiteral("Razao_Social"),
                                                   QStringLiteral("codigo_fornecedor"), {}, Variant(codigo))
                                     .toString());
    else
        lbFornecedor->SetCaption(QStringLiteral("<Todos>"));
    SpeedButton1Click(this);
}

void TF_AprovacaoTituloPagar::B_FornecedorClick(QObject *)
{
    ndtFornecedor->setFocus(Qt::OtherFocusReason);
    const Variant codigo = TF_PesquisaGlobal5->Open(QString::fromUtf8(AprovacaoSQL::PesquisaFornecedor), 2, 1, 1, pgWordSearch);
    if (codigo.isNull())
        return;
    ndtFornecedor->SetText(codigo.toString());
    ndtFornecedorExit(ndtFornecedor);
}

void TF_AprovacaoTituloPagar::SpeedButton1Click(QObject *)
{
    try {
        Q_Parametros->Close();
        Q_Parametros->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(EmpresaEscolhida());
        Q_Parametros->Open();
        const Field &qtde = Q_Parametros->FieldByName(QStringLiteral("QTDE_APROVACAO_FINANCEIRA"));
        const ColunasAprovacao colunas = ColunasPorQuantidade(qtde.IsNull() ? 0 : qtde.AsInteger());
        cxGridDBTableView1->ColumnByField(QStringLiteral("USUARIO_APROVACAO"))->Visible = colunas.aprovacao;
        cxGridDBTableView1->ColumnByField(QStringLiteral("APROVACAO1"))->Visible = colunas.primeira;
        cxGridDBTableView1->ColumnByField(QStringLiteral("APROVACAO2"))->Visible = colunas.segunda;
        cxGridDBTableView1->ColumnByField(QStringLiteral("APROVACAO3"))->Visible = colunas.terceira;

        const double lembrada = Q_Titulo->Active() && !Q_Titulo->IsEmpty()
                                    ? Q_Titulo->FieldByName(QStringLiteral("CHAVE")).AsFloat()
                                    : 0;
        Q_Titulo->Close();
        // The columns shown, laid over the closed list (its totals are counted
        // once, when it opens again).
        cxGridDBTableView1->RefreshLayout();
        const Filtro filtro = FiltroAtual();
        Q_Titulo->SQL.SetText(filtro == Filtro::Vistados      ? Q_Visto
                              : filtro == Filtro::Aprovados    ? Q_Aprovacao
                              : filtro == Filtro::NaoAprovados ? Q_NaoAprovados
                                                               : Q_Backup);
        const int fornecedor = ndtFornecedor->Text().toInt();
        Q_Titulo->ParamByName(QStringLiteral("FORNECEDOR")).SetAsLargeInt(fornecedor);
        if (filtro == Filtro::Aprovados) {
            Q_Titulo->ParamByName(QStringLiteral("DATAINIC")).SetAsDate(StrToDate(AdrockDateTimeEdit1->Text()));
            Q_Titulo->ParamByName(QStringLiteral("DATAFINA")).SetAsDate(StrToDate(AdrockDateTimeEdit2->Text()));
        } else if (filtro == Filtro::NaoAprovados) {
            for (const char *p : {"DATAINIC", "DATAFINA"}) {
                Param &data = Q_Titulo->ParamByName(QString::fromLatin1(p));
                data.SetDataType(ParamType::Date);
                data.Clear();
            }
        }
        Q_Titulo->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaEscolhida());
        AtivaBlocosSQL(*Q_Titulo, {QStringLiteral("CRITERIO-E")}, fornecedor != 0);
        vAbrindoQuery = true;
        Q_Titulo->Open();
        vAbrindoQuery = false;
        if (!Q_Titulo->IsEmpty() && !(lembrada != 0 && Q_Titulo->Locate(QStringLiteral("CHAVE"), Variant(lembrada))))
            Q_Titulo->First();
    } catch (...) {
        vAbrindoQuery = false;
        cxGridDBTableView1FocusedRecordChanged();
        throw;
    }
    cxGridDBTableView1FocusedRecordChanged();
}

void TF_AprovacaoTituloPagar::Timer1Timer(QObject *)
{
    SpeedButton1Click(this);
}

LinhaAprovacao TF_AprovacaoTituloPagar::LinhaDaLista(int linha) const
{
    const DBGrid *g = cxGridDBTableView1;
    LinhaAprovacao l;
    l.tipo = textoDoCampo(g, Q_Titulo, linha, "TIPO");
    l.chave = numeroDoCampo(g, Q_Titulo, linha, "CHAVE");
    l.tituloRelacionado = numeroDoCampo(g, Q_Titulo, linha, "SEQUENCIAL_TITULO_RECEBER");
    l.empresa = int(numeroDoCampo(g, Q_Titulo, linha, "CODIGO_EMPRESA"));
    l.situacao = textoDoCampo(g, Q_Titulo, linha, "SITUACAO_APROVACAO").trimmed();
    l.criacao = textoDoCampo(g, Q_Titulo, linha, "CRIACAO");
    l.usuarioVisto = textoDoCampo(g, Q_Titulo, linha, "USUARIO_VISTO");
    for (const char *campo : {"APROVACAO1", "APROVACAO2", "APROVACAO3"})
        if (const QString a = textoDoCampo(g, Q_Titulo, linha, campo); !a.isEmpty())
            l.aprovadores << a;
    l.redirecionamento = textoDoCampo(g, Q_Titulo, linha, "USUARIO_REDIRECIONAMENTO");
    l.notaEntrada = numeroDoCampo(g, Q_Titulo, linha, "SEQUENCIAL_NOTA_ENTRADA");
    l.tituloConvertido = int(numeroDoCampo(g, Q_Titulo, linha, "TITULO_CONVERTIDO"));
    l.ordemEntregue = int(numeroDoCampo(g, Q_Titulo, linha, "ORDEM_ENTREGUE"));
    return l;
}

void TF_AprovacaoTituloPagar::cxGridDBTableView1FocusedRecordChanged()
{
    if (vAbrindoQuery)
        return;
    const bool temLinhas = Q_Titulo->Active() && !Q_Titulo->IsEmpty();
    const LinhaAprovacao linha = temLinhas ? LinhaDaLista(Q_Titulo->RecNo() - 1) : LinhaAprovacao{};
    int habilita = 1;
    if (temLinhas) {
        Q_Aprovar->Close();
        Q_Aprovar->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(linha.empresa);
        Q_Aprovar->Open();
        habilita = Q_Aprovar->FieldByName(QStringLiteral("HABILITA_NAO_APROVAR")).AsInteger();
    }
    aplicaEstado(EstadoDasAcoes(temLinhas, linha, Direitos, temLinhas ? RetornaUsuario() : QString(), habilita));
    DBText_Redirecionado->SetCaption(linha.redirecionamento);
    abreCusto(linha.tituloDistribuicao());
}

void TF_AprovacaoTituloPagar::aplicaEstado(const EstadoAcoes &e)
{
    const std::pair<bool, QList<QObject *>> estados[] = {
        {e.vistar, {b_vistar, Vistar1}},
        {e.aprovar, {b_Aprovar, Aprovar1}},
        {e.naoAprovar, {SpeedButton3, NoAprovar1}},
        {e.redirecionar, {b_redirecionar, Redirecionar1}},
        {e.notaFiscal, {b_nota_fiscal, NotaFiscal1}},
        {e.ordemCompra, {b_ordem_compra, OrdemCompra1}},
        {e.comLinhas, {b_seleciona, SelecionaTodos1, TituloPagar1}},
        {e.datas, {b_detalhes, Detalhes1}},
        {e.tituloReceber, {TituloReceber1}},
        {e.ocorrencias, {Ocorrencias1}},
        {e.movimento, {MovimentoBancario1}},
    };
    for (const auto &[ligado, controles] : estados)
        for (QObject *c : controles) {
            if (auto *b = qobject_cast<SpeedButton *>(c))
                b->SetEnabled(ligado);
            else if (auto *m = qobject_cast<MenuItem *>(c))
                m->SetEnabled(ligado);
        }
    if (!e.legendaDetalhes.isEmpty()) {
        b_detalhes_titulo->SetCaption(e.legendaDetalhes);
        b_detalhes_titulo->SetHint(e.dicaDetalhes);
    }
    Label_Redirecionado->setVisible(e.mostraRedirecionado);
    DBText_Redirecionado->setVisible(e.mostraRedirecionado);
}

void TF_AprovacaoTituloPagar::abreCusto(double titulo)
{
    // Movements and instructions have no cost lines: the grid stays empty
    // rather than showing the lines of a payable that shares their number.
    Q_Custo_Titulo_Pagar->Close();
    Q_Custo_Titulo_Pagar->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetAsLargeInt(qint64(titulo));
    Q_Custo_Titulo_Pagar->Open();
}

void TF_AprovacaoTituloPagar::b_selecionaClick(QObject *)
{
    Timer1->stop();
    cxGridDBTableView1->View()->selectAll();
    Timer1->start();
}

QList<LinhaAprovacao> TF_AprovacaoTituloPagar::selecionadas() const
{
    QList<LinhaAprovacao> linhas;
    if (!Q_Titulo->Active())
        return linhas;
    const QModelIndexList indices = cxGridDBTableView1->View()->selectionModel()->selectedRows();
    QList<int> numeros;
    for (const QModelIndex &i : indices)
        numeros << i.row();
    std::sort(numeros.begin(), numeros.end());
    for (int n : numeros)
        linhas << LinhaDaLista(n);
    return linhas;
}

bool TF_AprovacaoTituloPagar::confirmaSenha()
{
    return ConfirmaSenhaUsuarioAtual(this).has_value();
}

void TF_AprovacaoTituloPagar::executaAcao(
    const QString &semSelecao, const std::function<void(const QList<LinhaAprovacao> &, const LinhaAprovacao &)> &passo)
{
    // The timer stops before the password dialog and the rows are taken now:
    // a refresh while the dialog is open must not change what is acted on.
    Timer1->stop();
    const QList<LinhaAprovacao> linhas = selecionadas();
    const LinhaAprovacao focada =
        Q_Titulo->Active() && !Q_Titulo->IsEmpty() ? LinhaDaLista(Q_Titulo->RecNo() - 1) : LinhaAprovacao{};
    bool agiu = false;
    try {
        if (!confirmaSenha()) {
            Timer1->start();
            return;
        }
        if (linhas.isEmpty()) {
            Dialogs::MessageDlg(semSelecao, MsgDlgType::Information, mbOK);
            cxGridDBTableView1->View()->setFocus(Qt::OtherFocusReason);
            throw Abort();
        }
        agiu = true;
        passo(linhas, focada);
    } catch (...) {
        // Rows done before a failing one stay done: the list shows their new situation.
        if (agiu)
            Application::RunHandler(this, [this] { SpeedButton1Click(this); });
        Timer1->start();
        throw;
    }
    SpeedButton1Click(this);
    Timer1->start();
}

void TF_AprovacaoTituloPagar::executaPacote(AprovacaoSQL::Acao acao, const LinhaAprovacao &linha)
{
    const QChar tipo = linha.tipo.isEmpty() ? QChar() : linha.tipo.at(0);
    const QString chamada = AprovacaoSQL::ChamadaPacote(acao, tipo);
    if (chamada.isEmpty())
        return;
    Database *base = Database::FindDatabase(QStringLiteral("Data_Base"));
    Query q(*base);
    q.SQL.SetText(chamada);
    q.ParamByName(AprovacaoSQL::ParametroChave(tipo)).SetAsLargeInt(qint64(linha.chave));
    // One item per transaction: the items done before a failing one stay done.
    ScopedTransaction transacao(*base);
    q.Open();
    transacao.Commit();
}

namespace {
const QString SemSelecao = QStringLiteral("ATENÇÃO: É necessário selecionar ao menos um título. Por favor, verifique!");
}

void TF_AprovacaoTituloPagar::b_vistarClick(QObject *)
{
    executaAcao(SemSelecao, [this](const QList<LinhaAprovacao> &linhas, const LinhaAprovacao &) {
        const QString usuario = RetornaUsuario();
        for (const LinhaAprovacao &l : linhas)
            if (!PulaVisto(l, usuario))
                executaPacote(AprovacaoSQL::Acao::Vistar, l);
    });
}

void TF_AprovacaoTituloPagar::AprovarTitulo(double Chave)
{
    executaPacote(AprovacaoSQL::Acao::Aprovar, LinhaAprovacao{QStringLiteral("T"), Chave});
}

void TF_AprovacaoTituloPagar::AprovarMovimento(double Chave)
{
    executaPacote(AprovacaoSQL::Acao::Aprovar, LinhaAprovacao{QStringLiteral("M"), Chave});
}

void TF_AprovacaoTituloPagar::AprovarInstrucao(double Chave)
{
    executaPacote(AprovacaoSQL::Acao::Aprovar, LinhaAprovacao{QStringLiteral("I"), Chave});
}

void TF_AprovacaoTituloPagar::AprovarOcorrencia(double Chave)
{
    executaPacote(AprovacaoSQL::Acao::Aprovar, LinhaAprovacao{QStringLiteral("O"), Chave});
}

void TF_AprovacaoTituloPagar::b_AprovarClick(QObject *)
{
    executaAcao(SemSelecao, [this](const QList<LinhaAprovacao> &linhas, const LinhaAprovacao &) {
        const QString usuario = RetornaUsuario();
        for (const LinhaAprovacao &l : linhas) {
            if (PulaAprovacao(l, usuario))
                continue;
            if (l.tipo == QLatin1String("T"))
                AprovarTitulo(l.chave);
            else if (l.tipo == QLatin1String("M"))
                AprovarMovimento(l.chave);
            else if (l.tipo == QLatin1String("I"))
                AprovarInstrucao(l.chave);
            else if (l.tipo == QLatin1String("O"))
                AprovarOcorrencia(l.chave);
        }
    });
}

void TF_AprovacaoTituloPagar::SpeedButton3Click(QObject *)
{
    executaAcao(QStringLiteral("ATENÇÃO: É necessário selecionar o(s) títulos(s) !"),
                [this](const QList<LinhaAprovacao> &linhas, const LinhaAprovacao &) {
                    // The button follows the focused row's company: a selected row of a
                    // company that does not allow refusals is left out.
                    QMap<int, int> habilita;
                    int puladas = 0;
                    for (const LinhaAprovacao &l : linhas) {
                        if (!habilita.contains(l.empresa)) {
                            Q_Aprovar->Close();
                            Q_Aprovar->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(l.empresa);
                            Q_Aprovar->Open();
                            habilita[l.empresa] = Q_Aprovar->FieldByName(QStringLiteral("HABILITA_NAO_APROVAR")).AsInteger();
                        }
                        if (habilita[l.empresa] != 1) {
                            ++puladas;
                            continue;
                        }
                        executaPacote(AprovacaoSQL::Acao::NaoAprovar, l);
                    }
                    if (puladas > 0)
                        Dialogs::MessageDlg(QStringLiteral("%1 item(ns) selecionado(s) não foi(ram) recusado(s): a empresa do "
                                                           "item não permite \"Não Aprovar\".")
                                                .arg(puladas),
                                            MsgDlgType::Information, mbOK);
                });
}

void TF_AprovacaoTituloPagar::NoAprovar1Click(QObject *)
{
    SpeedButton3->Click();
}

void TF_AprovacaoTituloPagar::b_redirecionarClick(QObject *)
{
    executaAcao(SemSelecao, [this](const QList<LinhaAprovacao> &linhas, const LinhaAprovacao &focada) {
        const ListaUsuarios lista = ListaRedirecionamento(Direitos.modo, focada.situacao);
        if (lista == ListaUsuarios::Nenhuma)
            return;
        const Variant usuario = TF_PesquisaGlobal5->Open(
            QString::fromUtf8(lista == ListaUsuarios::Aprovacao ? AprovacaoSQL::UsuariosAprovacao
                                                                : AprovacaoSQL::UsuariosVistoAprovacao),
            2, 1, 1, pgWordSearch);
        if (usuario.isNull())
            return;
        // The list offered suits the focused row's situation: a selected row
        // whose situation asks for another list is left out. All the rows go
        // in one transaction.
        Database *base = Database::FindDatabase(QStringLiteral("Data_Base"));
        int puladas = 0, alteradas = 0;
        ScopedTransaction transacao(*base);
        for (const LinhaAprovacao &l : linhas) {
            const QChar tipo = l.tipo.isEmpty() ? QChar() : l.tipo.at(0);
            const QString sql = AprovacaoSQL::Redirecionamento(tipo);
            if (sql.isEmpty() || ListaRedirecionamento(Direitos.modo, l.situacao) != lista) {
                ++puladas;
                continue;
            }
            Query q(*base);
            q.SQL.SetText(sql);
            q.ParamByName(QStringLiteral("USUARIO")).SetAsString(usuario.toString());
            q.ParamByName(AprovacaoSQL::ParametroChave(tipo)).SetAsLargeInt(qint64(l.chave));
            q.ParamByName(QStringLiteral("SITUACAO_LIDA")).SetAsString(l.situacao);
            q.ExecSQL();
            alteradas += q.RowsAffected() == 0;
        }
        transacao.Commit();
        if (alteradas > 0)
            Dialogs::MessageDlg(QStringLiteral("%1 item(ns) selecionado(s) não foi(ram) redirecionado(s): a situação do "
                                               "item foi alterada por outro usuário.")
                                    .arg(alteradas),
                                MsgDlgType::Information, mbOK);
        if (puladas > 0)
            Dialogs::MessageDlg(QStringLiteral("%1 item(ns) selecionado(s) não foi(ram) redirecionado(s): a situação do "
                                               "item pede outra lista de usuários.")
                                    .arg(puladas),
                                MsgDlgType::Information, mbOK);
    });
}

// --- Read-only views of the focused item --------------------------------------------------------

namespace {

// The refresh timer is off while a detail view is open and on again however
// the handler ends (an error included).
class TimerParado
{
public:
    explicit TimerParado(QTimer *t) : timer_(t) { timer_->stop(); }
    ~TimerParado() { timer_->start(); }
    TimerParado(const TimerParado &) = delete;
    TimerParado &operator=(const TimerParado &) = delete;

private:
    QTimer *timer_;
};

// Releases a window created for one view, however the view ends.
template <class Janela> struct Liberada {
    Janela *&global;
    ~Liberada()
    {
        if (global)
            std::exchange(global, nullptr)->Free();
    }
};

// Opens the window's list and shows it modally; the window is released after.
template <class Janela> void mostraELibera(Janela *janela, const std::function<void()> &abre)
{
    Liberada<Janela> libera{janela};
    abre();
    janela->ShowModal();
}

} // namespace

LinhaAprovacao TF_AprovacaoTituloPagar::linhaFocada() const
{
    if (!Q_Titulo->Active() || Q_Titulo->IsEmpty())
        return {};
    return LinhaDaLista(Q_Titulo->RecNo() - 1);
}

void TF_AprovacaoTituloPagar::btnDetalhesClick(QObject *)
{
    const TimerParado timer(Timer1);
    const LinhaAprovacao linha = linhaFocada();
    if (linha.tipo.isEmpty())
        return;
    const QString legenda = b_detalhes_titulo->Caption().remove(QLatin1Char('&'));
    if (legenda == QStringLiteral("Detalhes Título Pagar")) {
        if (abreTituloPagar(linha.chave))
            mostraTituloPagar(false);
    } else if (legenda == QStringLiteral("Detalhes Instrução")) {
        Q_Pedido->Close();
        Q_Pedido->ParamByName(QStringLiteral("sequencial_titulo_receber")).SetAsLargeInt(qint64(linha.tituloRelacionado));
        Q_Pedido->Open();
        const double pedido = Q_Pedido->IsEmpty() ? 0 : Q_Pedido->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).AsFloat();
        bool comContaCorrente = false;
        if (pedido > 0) {
            Q_ContaCorrenteAgente->Close();
            Q_ContaCorrenteAgente->ParamByName(QStringLiteral("sequencial_pedido")).SetAsLargeInt(qint64(pedido));
            Q_ContaCorrenteAgente->Open();
            comContaCorrente = !Q_ContaCorrenteAgente->IsEmpty();
        }
        if (comContaCorrente)
            MostraDetalheDevolucao();
        else
            ChamaTelaTituloReceber();
    } else if (legenda == QStringLiteral("Detalhes Movimento")) {
        mostraMovimento(linha);
    } else if (legenda == QStringLiteral("Detalhes Ocorrência")) {
        if (abreTituloPagar(linha.tituloRelacionado)) {
            F_Titulo_Pagar_Detalhe->ocorrenciaEmFoco = linha.chave;
            mostraTituloPagar(true);
        }
    }
}

bool TF_AprovacaoTituloPagar::abreTituloPagar(double chave)
{
    F_Titulo_Pagar = Form::CreateForm<TF_Titulo_Pagar>(this);
    bool aberto = false;
    try {
        aberto = F_Titulo_Pagar->AbreTitulo(EmpresaEscolhida(), qint64(chave));
    } catch (...) {
        std::exchange(F_Titulo_Pagar, nullptr)->Free();
        throw;
    }
    if (!aberto)
        std::exchange(F_Titulo_Pagar, nullptr)->Free();
    return aberto;
}

void TF_AprovacaoTituloPagar::mostraTituloPagar(bool ocorrencia)
{
    Liberada<TF_Titulo_Pagar> libera{F_Titulo_Pagar};
    TF_Titulo_Pagar_Detalhe *d = F_Titulo_Pagar_Detalhe;
    HabilitaControles(d, false);
    d->B_Sair->SetEnabled(true);
    d->Novo1->SetVisible(false);
    d->Grava1->SetVisible(false);
    d->aprovacao = true;
    PageControl &abas = *d->PageControl1;
    if (ocorrencia) {
        for (TabSheet *aba : {d->TabSheet1, d->TabSheet2, d->TabSheet3, d->TabSheet4})
            abas.setTabVisible(abas.indexOf(aba), false);
        abas.SetActivePage(d->TabSheet5);
    } else {
        d->AdrockDBCalcEdit4->SetReadOnly(true);
        abas.setTabEnabled(abas.indexOf(d->TabSheet4), false);
        for (DBMemo *m : {d->edmObservacao, d->edmObservacaoPagEletronico}) {
            m->setEnabled(true);
            m->SetReadOnly(true);
            m->setStyleSheet(QStringLiteral("background-color: palette(button);"));
        }
    }
    for (MenuItem *m : {d->Adiciona1, d->Modifica1, d->Exclui1})
        m->SetEnabled(false);
    d->MostraConsulta();
}

void TF_AprovacaoTituloPagar::mostraMovimento(const LinhaAprovacao &linha)
{
    F_Movimento_Bancario_Novo = Form::CreateForm<TF_Movimento_Bancario_Novo>(this);
    Liberada<TF_Movimento_Bancario_Novo> libera{F_Movimento_Bancario_Novo};
    TF_Movimento_Bancario_Novo &lista = *F_Movimento_Bancario_Novo;
    const DateTime data = Q_Titulo->FieldByName(QStringLiteral("DATA_VENCIMENTO")).AsDateTime();
    const qint64 conta = Q_Titulo->FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).AsLargeInt();
    lista.Q_VerificaPermissao->Close();
    lista.Q_VerificaPermissao->ParamByName(QStringLiteral("USUARIO")).SetAsString(RetornaUsuario());
    lista.Q_VerificaPermissao->Open();
    lista.Q_Movimento_Bancario->Close();
    lista.Q_Movimento_Bancario->ParamByName(QStringLiteral("seq_conta")).SetAsLargeInt(conta);
    lista.Q_Movimento_Bancario->ParamByName(QStringLiteral("data")).SetAsDateTime(data);
    lista.Q_Movimento_Bancario->ParamByName(QStringLiteral("CHAVE")).SetAsLargeInt(qint64(linha.chave));
    lista.Q_Movimento_Bancario->ParamByName(QStringLiteral("especie")).SetAsInteger(1);
    lista.Q_Movimento_Bancario->Open();
    lista.Q_Saldo->Close();
    lista.Q_Saldo->ParamByName(QStringLiteral("conta")).SetAsLargeInt(conta);
    lista.Q_Saldo->ParamByName(QStringLiteral("data")).SetAsDateTime(data);
    lista.Q_Saldo->Open();
    TF_Movimento_Bancario_Detalhe_Novo *d = lista.F_Detalhe;
    HabilitaControles(d, false);
    d->B_Sair->SetEnabled(true);
    d->consulta = 1;
    // Bound to the list's query, so the fields show the movement.
    d->ConsultaRegistro(lista.Q_Movimento_Bancario);
}

void TF_AprovacaoTituloPagar::ChamaTelaTituloReceber()
{
    MostraTituloReceberSoLeitura(this, EmpresaEscolhida(), linhaFocada().tituloRelacionado);
    Timer1->start();
}

void TF_AprovacaoTituloPagar::b_OrdemCompraClick(QObject *)
{
    const TimerParado timer(Timer1);
    const LinhaAprovacao linha = linhaFocada();
    if (linha.tipo.isEmpty() || linha.ordemEntregue <= 0)
        return;
    F_Aprovar_Compra_Detalhes_Novo = Form::CreateForm<TF_Aprovar_Compra_Detalhes_Novo>(this);
    Liberada<TF_Aprovar_Compra_Detalhes_Novo> libera{F_Aprovar_Compra_Detalhes_Novo};
    TF_Aprovar_Compra_Detalhes_Novo *j = F_Aprovar_Compra_Detalhes_Novo;
    j->Q_Ordem_Compra->Close();
    j->Q_Ordem_Compra->SQL.SetText(AprovacaoDetalhesSQL::OrdensCompraDaNota());
    j->Q_Ordem_Compra->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(linha.empresa);
    j->Q_Ordem_Compra->ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).SetAsLargeInt(qint64(linha.notaEntrada));
    j->Q_Ordem_Compra->Open();
    if (j->Q_Ordem_Compra->IsEmpty()) {
        Dialogs::MessageBox(QStringLiteral("Ordem de Compra indisponível ou não encontrada!"), QStringLiteral(".:: Aviso ::."),
                            MsgDlgType::Warning, mbOK);
        return;
    }
    for (SpeedButton *b : {j->B_AP_ORDEM, j->B_NA_ORDEM, j->b1})
        b->SetEnabled(false);
    const std::pair<DBEdit *, const char *> rotulos[] = {
        {j->DBText2, "ANO_NUMERO_ORDEM_COMPRA"}, {j->DBText6, "ANO_NUMERO_ORDEM_COMPRA"},
        {j->DBText1, "CODIGO_NOME_FORNECEDOR"}, {j->DBText4, "VALOR_TOTAL_PREVISTO"},
        {j->DBText5, "NOMES"},                   {j->DBText12, "MOEDA"}};
    for (const auto &[rotulo, campo] : rotulos)
        rotulo->Bind(j->Q_Ordem_Compra, QString::fromLatin1(campo));
    j->aprovacao_titulo = true;
    j->ShowModal();
}

void TF_AprovacaoTituloPagar::b_NotaClick(QObject *)
{
    const TimerParado timer(Timer1);
    const LinhaAprovacao linha = linhaFocada();
    if (linha.tipo.isEmpty())
        return;
    if (linha.tituloConvertido != 1) {
        if (linha.notaEntrada == 0)
            return;
        MostraNotaEntradaDaAprovacao(this, Q_Titulo->FieldByName(QStringLiteral("CODIGO_EMPRESA_NOTA")).AsFloat(),
                                     Q_Titulo->FieldByName(QStringLiteral("DATA_LIVRO_NOTA")).AsDateTime(),
                                     linha.notaEntrada);
        return;
    }
    auto *janela = Form::CreateForm<TF_AprovacaoTituloPagarTitulosConvertido>(this);
    janela->Q_TItulos->ParamByName(QStringLiteral("sequencial_titulo_pagar")).SetAsLargeInt(qint64(linha.chave));
    mostraELibera(janela, [janela] { janela->Q_TItulos->Open(); });
}

void TF_AprovacaoTituloPagar::SpeedButton2Click(QObject *)
{
    const LinhaAprovacao linha = linhaFocada();
    if (linha.tituloDistribuicao() <= 0)
        return;
    F_Detalhe_Aprovacao_Titulo_Pagar = Form::CreateForm<TF_Detalhe_Aprovacao_Titulo_Pagar>(this);
    Liberada<TF_Detalhe_Aprovacao_Titulo_Pagar> libera{F_Detalhe_Aprovacao_Titulo_Pagar};
    Query &q = *F_Detalhe_Aprovacao_Titulo_Pagar->Q_Detalhe;
    q.ParamByName(QStringLiteral("SEQUENCIAL")).SetAsLargeInt(qint64(linha.tituloDistribuicao()));
    q.Open();
    F_Detalhe_Aprovacao_Titulo_Pagar->ShowModal();
}

void TF_AprovacaoTituloPagar::SpeedButton4Click(QObject *)
{
    const LinhaAprovacao linha = linhaFocada();
    if (linha.tipo.isEmpty())
        return;
    auto *janela = Form::CreateForm<TF_AprovacaoTituloPagarOcorrencia>(this);
    janela->VinculaItem(linha.tipo, linha.chave);
    mostraELibera(janela, [janela] { janela->Q_Ocorrencia->Open(); });
}

void TF_AprovacaoTituloPagar::MostraDetalheDevolucao()
{
    auto *janela = Form::CreateForm<TF_AprovacaoTituloPagarDetalhe>(this);
    janela->Aprovacao = this;
    janela->TituloReceber = linhaFocada().tituloRelacionado;
    mostraELibera(janela, [] {});
}
