/*
 * Collects collection instructions for open receivable titles as pending lines in memory and
 * writes them to the database together. A search builds SQL text that reconstroiLista puts into
 * Q_Titulo, less the titles already pending; b_adicionaClick turns the selected titles into rows
 * of Q_Instrucao; b_confirmarClick stores those rows in a transaction and Atualiza_Dados resets
 * the window for the next batch. With devolucao set, the searches do nothing, and
 * F_DevolucaoMercadoria supplies the totals from which instruction and complement are proposed.
 * The visibility of PanelConta and the key lists 0 and 5 of KAVRO.CLAUSULA_IN are shared state
 * that several handlers rely on.
 */
#include "receivables/instrucoes/U_Instrucao_Titulo.h"

#include "receivables/instrucoes/InstrucaoLoteSQL.h"
#include "receivables/U_Instrucao_Titulo_Detalhe.h"

#include "foundation/PesquisaLista.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_EntryGrid.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "foundation/lookups/PesquisaSQL.h"
#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <QItemSelectionModel>
#include <QRadioButton>

#include <functional>
#include <optional>

TF_Instrucao_Titulo *F_Instrucao_Titulo = nullptr;
// May be null even in return mode, so the code that proposes, confirms and closes tests it before
// asking for the return's data.
TDevolucaoMercadoria *F_DevolucaoMercadoria = nullptr;

namespace {

// Decodes the literal as UTF-8, which keeps accented captions and column aliases such as "Data
// Emissão" intact.
QString S(const char *t)
{
    return QString::fromUtf8(t);
}

// The window's warnings: the box's kind says how serious.
void aviso(const QString &Texto, MsgDlgType Tipo = MsgDlgType::Warning)
{
    Dialogs::MessageDlg(Texto, Tipo, mbOK);
}

// The local company's and the collecting account's refusals, in boxes titled ".:: Atenção ::.".
void atencao(const QString &Texto, MsgDlgType Tipo = MsgDlgType::Warning)
{
    Dialogs::MessageBox(Texto, QString::fromUtf8(".:: Atenção ::."), Tipo, mbOK);
}

// Runs a one-value statement and gives its first column. Null comes back both when no row matches
// and when the column itself is null; a caller that must tell the two apart needs a second query,
// as SelecionaContaCorrente does with EspecieExiste.
Variant umValor(const char *Sql, std::initializer_list<std::pair<const char *, Variant>> Parametros)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(Sql));
    for (const auto &[nome, valor] : Parametros)
        q.ParamByName(S(nome)).SetValue(valor);
    q.Open();
    return q.IsEmpty() ? Variant() : q.Fields(0).Value();
}

// The shared look-up over Sql (binds filled by Parametros); the chosen
// column (1-based) fills Destino and runs its exit rule.
void pesquisa(const char *Sql, int Resultado, bool PorPalavra, Edit *Destino, const std::function<void()> &Saida,
              const std::function<void(Query &)> &Parametros = {})
{
    // Resultado counts the columns of Sql from 1, so it must follow the statement: the code is
    // column 2 in PesquisaInstrucao but column 1 in PesquisaEspecie. PorPalavra is true for the
    // statements that carry a :wordsearch bind and false for PesquisaEspecieTitulo, which has
    // none.
    const Variant escolhida = PesquisaSQL(S(Sql), Resultado, PorPalavra, Parametros);
    if (escolhida.isNull())
        return;
    Destino->SetText(escolhida.toString());
    // The exit rule is run by hand so that a chosen code passes the same checks as a typed one and
    // gets its description. When nothing was chosen the return above leaves the old text and label
    // alone.
    Saida();
}

// A null amount becomes a default Currency, so the rules and sums can work on columns that may be
// empty.
Currency moeda(const Field &f)
{
    return f.IsNull() ? Currency() : f.AsCurrency();
}

// The columns of the title list, in the order of its query.
const char *const Colunas[] = {"Chave",          "Numero",         "Codigo Empresa", "Especie",  "Favorecido",
                               "Vencimento",     "Valor",          "Codigo Cliente", "Data Emissão", "Origem",
                               "Codigo Banco",   "Abatimento",     "numero_titulo_banco", "Borderô", "VALOR_ABERTO"};

} // namespace

// --- The chosen account ----------------------------------------------------------------------------

void TContaCorrente::carregaDados(const Variant &Sequencial)
{
    // Clearing first means a key that is not found leaves no trace of the account chosen before.
    // SelecionaContaCorrente recognises that case by the key being 0.
    limpaDados();
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(InstrucaoLoteSQL::ContaCorrente));
    q.ParamByName(QStringLiteral("conta")).SetValue(Sequencial);
    q.Open();
    if (q.IsEmpty())
        return;
    sequencialContaCorrente = q.FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).AsFloat();
    numeroConta = q.FieldByName(QStringLiteral("NUMERO_CONTA")).AsString();
    codigoBanco = q.FieldByName(QStringLiteral("CODIGO_BANCO")).AsFloat();
    descricaoConta = q.FieldByName(QStringLiteral("NOME")).AsString();
    nomeBanco = q.FieldByName(QStringLiteral("NOME_BANCO")).AsString();
    codigoAgencia = q.FieldByName(QStringLiteral("CODIGO_AGENCIA")).AsString();
    nomeAgencia = q.FieldByName(QStringLiteral("NOME_AGENCIA")).AsString();
}

void TContaCorrente::limpaDados()
{
    *this = TContaCorrente();
}

QString TContaCorrente::banco() const
{
    // The bank code was read as a floating value; the integer cast prints it as plain digits,
    // without decimals or an exponent.
    return QString::number(qint64(codigoBanco)) + QStringLiteral(" - ") + nomeBanco;
}

QString TContaCorrente::agencia() const
{
    return codigoAgencia + QStringLiteral(" - ") + nomeAgencia;
}

// --- The window ----------------------------------------------------------------------------------------

TF_Instrucao_Titulo::TF_Instrucao_Titulo(QWidget *Owner) : TF_Single_Form(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_Instrucao_Titulo"));
    SetCaption(S("Instruções"));
    Panel *p = Client();

    // Builds a title list query with a shared opening rule: the amount gets its display format and
    // b_adiciona is enabled just when titles came back. The rule uses b_adiciona, which is created
    // further down, so none of these queries may be opened before the constructor has made that
    // button.
    const auto consulta = [this](const char *nome, const QString &sql) {
        auto *q = new Query(QStringLiteral("Data_Base"), this);
        q->setObjectName(S(nome));
        q->SQL.SetText(sql);
        q->AfterOpen += [this](DataSet &d) {
            if (Field *v = d.FindField(QStringLiteral("Valor")))
                v->SetDisplayFormat(QStringLiteral(",0.00"));
            b_adiciona->SetEnabled(!d.IsEmpty());
        };
        return q;
    };
    Q_Titulo = consulta("Q_Titulo", S(InstrucaoLoteSQL::Titulos));
    // The period and closed-folder queries serve as holders of SQL text: consultaEscolhida picks
    // one and its text is wrapped into Q_Titulo, which is the query the grid shows.
    Q_Titulo_Vencimento = consulta("Q_Titulo_Vencimento", S(InstrucaoLoteSQL::Titulos) + S(InstrucaoLoteSQL::PorVencimento));
    Q_Titulo_Emissao = consulta("Q_Titulo_Emissao", S(InstrucaoLoteSQL::Titulos) + S(InstrucaoLoteSQL::PorEmissao));
    Q_PastasFechadas = consulta("Q_PastasFechadas", S(InstrucaoLoteSQL::PastasFechadas));
    Q_Instrucao = new Query(QStringLiteral("Data_Base"), this);
    Q_Instrucao->setObjectName(QStringLiteral("Q_Instrucao"));
    Q_Instrucao->SQL.SetText(S(InstrucaoLoteSQL::Pendentes));
    // The pending lines come from a statement that returns no rows and names no table, so what is
    // posted has to stay in memory. They reach the database through insereInstrucao.
    Q_Instrucao->SetCachedUpdates(true);
    Q_Empresa = new Query(QStringLiteral("Data_Base"), this);
    Q_Empresa->SQL.SetText(S(InstrucaoLoteSQL::Empresas));
    Q_Parametro = new Query(QStringLiteral("Data_Base"), this);
    Q_Parametro->SQL.SetText(S(InstrucaoLoteSQL::Parametro));
    Q_Parametros_Financeiro = new Query(QStringLiteral("Data_Base"), this);
    Q_Parametros_Financeiro->SQL.SetText(S(InstrucaoLoteSQL::ParametrosDevolucao));

    // Makes one code row (edit, look-up button and description label) and stores each control in
    // the member whose address is passed. The panel argument matters: Local and Conta go into
    // PanelConta, so they appear and vanish with it.
    const auto codigo = [&](Edit **e, const char *nome, SpeedButton **b, const char *botao, Label **l, const char *rotulo,
                            Panel *onde, const char *legenda) {
        *e = new Edit(onde, S(nome));
        (*e)->setFixedWidth(90);
        *b = new SpeedButton(onde, S(botao), QStringLiteral("..."));
        *l = new Label(onde, S(rotulo), QString());
        onde->AddRow(S(legenda), Linha(onde, {*e, *b, *l}));
        LigaTeclaF3(*e, *b);
    };
    codigo(&Edit_Instrucao, "Edit_Instrucao", &b_instrucao, "b_instrucao", &Label_Instrucao, "Label_Instrucao", p,
           "Instrução");
    codigo(&Edit_Especie, "Edit_Especie", &b_especie, "b_especie", &Label_Especie, "Label_Especie", p,
           "Espécie Cobrança");
    // Its visibility is also a piece of state. While it shows, contaVisivel makes b_adicionaClick
    // demand an account, preencheLinha store that account and parametrosLista narrow the list to
    // the local company.
    PanelConta = new Panel(p, QStringLiteral("PanelConta"));
    p->AddRow(PanelConta);
    codigo(&Edit_Local, "Edit_Local", &b_local, "b_local", &Label_Local, "Label_Local", PanelConta, "Local");
    codigo(&Edit_Conta, "Edit_Conta", &b_conta, "b_conta", &Label_Conta, "Label_Conta", PanelConta, "Conta Corrente");
    Label_Banco = new Label(PanelConta, QStringLiteral("Label_Banco"), QString());
    Label_Agencia = new Label(PanelConta, QStringLiteral("Label_Agencia"), QString());
    PanelConta->AddRow(S("Banco"), Label_Banco);
    PanelConta->AddRow(S("Agência"), Label_Agencia);

    DBLookupComboBox1 = new ComboBox(p, QStringLiteral("DBLookupComboBox1"));
    p->AddRow(S("Empresa"), DBLookupComboBox1);
    ComboBox1 = new ComboBox(p, QStringLiteral("ComboBox1"));
    ComboBox2 = new ComboBox(p, QStringLiteral("ComboBox2"),
                             {S("Contendo"), S("Iniciado"), S("Finalizado"), S("="), S("<"), S("<="), S(">"), S(">="),
                              S("<>")});
    Edit_Pesquisa = new Edit(p, QStringLiteral("Edit_Pesquisa"));
    Edit_Pesquisa->SetCharCase(EditCharCase::UpperCase);
    B_Pesquisa = new SpeedButton(p, QStringLiteral("B_Pesquisa"), S("Pesquisar"));
    SpeedButton2 = new SpeedButton(p, QStringLiteral("SpeedButton2"), S("Pesquisar e &Incluir"));
    p->AddRow(S("Pesquisa"), Linha(p, {ComboBox1, ComboBox2, Edit_Pesquisa, B_Pesquisa, SpeedButton2}));
    CheckBox_Periodo = new CheckBox(p, QStringLiteral("CheckBox_Periodo"), S("Período"));
    DateEdit1 = new Edit(p, QStringLiteral("DateEdit1"));
    DateEdit2 = new Edit(p, QStringLiteral("DateEdit2"));
    for (Edit *d : {DateEdit1, DateEdit2}) {
        d->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
        d->setFixedWidth(100);
    }
    RadioVencimento = new QRadioButton(S("Vencimento"), p);
    RadioVencimento->setObjectName(QStringLiteral("RadioVencimento"));
    RadioVencimento->setChecked(true);
    RadioEmissao = new QRadioButton(S("Emissão"), p);
    RadioEmissao->setObjectName(QStringLiteral("RadioEmissao"));
    p->AddRow(QString(), Linha(p, {CheckBox_Periodo, DateEdit1, DateEdit2, RadioVencimento, RadioEmissao}));
    CheckBox_PastasFechadas = new CheckBox(p, QStringLiteral("CheckBox_PastasFechadas"),
                                           S("Todos os Títulos de Pastas Fechadas"));
    CheckBox_EspecieTitulo = new CheckBox(p, QStringLiteral("CheckBox_EspecieTitulo"), S("Espécie"));
    Edit_EspecieTitulo = new Edit(p, QStringLiteral("Edit_EspecieTitulo"));
    Edit_EspecieTitulo->setFixedWidth(60);
    Edit_EspecieTitulo->SetCharCase(EditCharCase::UpperCase);
    b_especie_titulo = new SpeedButton(p, QStringLiteral("b_especie_titulo"), QStringLiteral("..."));
    Label_EspecieTitulo = new Label(p, QStringLiteral("Label_EspecieTitulo"), QString());
    LigaTeclaF3(Edit_EspecieTitulo, b_especie_titulo);
    p->AddRow(QString(), Linha(p, {CheckBox_PastasFechadas, CheckBox_EspecieTitulo, Edit_EspecieTitulo,
                                   b_especie_titulo, Label_EspecieTitulo}));

    // The grid stays bound to Q_Titulo for good, which is why a search rewrites that query's text
    // instead of giving the grid another query.
    DBGrid1 = new DBGrid(p, QStringLiteral("DBGrid1"), Q_Titulo);
    const struct {
        const char *campo, *titulo;
    } titulos[] = {{"Codigo Empresa", "Empresa"},      {"Chave", "Chave"},          {"Especie", "Esp."},
                   {"Numero", "Número"},               {"numero_titulo_banco", "No Titulo Banco"},
                   {"Favorecido", "Favorecido"},       {"Vencimento", "Vencimento"}, {"Valor", "Valor"}};
    for (const auto &c : titulos)
        DBGrid1->AddColumn(S(c.campo), S(c.titulo), 0, QString::fromLatin1(c.campo) == QLatin1String("Valor")
                                                             ? QStringLiteral(",0.00")
                                                             : QString());
    DBGrid1->SetReadOnly(true);
    // b_adicionaClick depends on the selection: with two or more rows it makes a line for each of
    // them, otherwise it uses the current title.
    DBGrid1->SetMultiSelect(true);
    p->AddRow(DBGrid1);
    QWidget *barra = Barra(p);
    b_seleciona = Botao(barra, QStringLiteral("b_seleciona"), S("Selecionar &Todos"));
    b_adiciona = Botao(barra, QStringLiteral("b_adiciona"), S("&Adiciona"));

    DBGrid2 = new DBGrid(p, QStringLiteral("DBGrid2"), Q_Instrucao);
    const struct {
        const char *campo, *titulo;
    } linhas[] = {{"SEQUENCIAL_TITULO_RECEBER", "Chave"}, {"NUMERO_TITULO", "Número"},
                  {"NUMERO_TITULO_BANCO", "No Título Banco"}, {"DATA_VENCIMENTO", "Vencimento"},
                  {"VALOR", "Valor"},                       {"DESCRICAO_INSTRUCAO", "Instrução"},
                  {"COMPLEMENTO", "Complemento"},           {"OBSERVACAO", "Observação"}};
    for (const auto &c : linhas)
        DBGrid2->AddColumn(S(c.campo), S(c.titulo), 0,
                           QString::fromLatin1(c.campo) == QLatin1String("VALOR") ? QStringLiteral(",0.00") : QString());
    DBGrid2->SetReadOnly(true);
    p->AddRow(DBGrid2);
    QWidget *barraLinhas = Barra(p);
    b_remove = Botao(barraLinhas, QStringLiteral("b_remove"), S("&Remove"));
    b_confirmar = Botao(barraLinhas, QStringLiteral("b_confirmar"), S("&Confirmar"));
    Label_Total = new Label(p, QStringLiteral("Label_Total"), QStringLiteral("0.00"));
    p->AddRow(S("Total"), Label_Total);

    auto *menu = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    menu->Add(QStringLiteral("Adiciona1"), S("&Adiciona"), QKeySequence(Qt::Key_Insert), [this](QObject *s) {
        // The menu entry calls the handler directly, so the button's enabled state has to be
        // tested here; otherwise the shortcut would work while the button is greyed out.
        if (b_adiciona->Enabled())
            b_adicionaClick(s);
    });
    menu->Add(QStringLiteral("Remove1"), S("&Remove"), QKeySequence(Qt::CTRL | Qt::Key_Delete), [this](QObject *s) {
        if (b_remove->Enabled())
            b_removeClick(s);
    });
    RegisterMenu(menu);

    Edit_Instrucao->OnExit = [this](QObject *s) { Edit_InstrucaoExit(s); };
    b_instrucao->OnClick = [this](QObject *s) { b_instrucaoClick(s); };
    Edit_Especie->OnExit = [this](QObject *s) { Edit_EspecieExit(s); };
    b_especie->OnClick = [this](QObject *s) { b_especieClick(s); };
    Edit_Local->OnExit = [this](QObject *s) { ValidaEmpresaLocal(s); };
    b_local->OnClick = [this](QObject *s) { b_localClick(s); };
    Edit_Conta->OnExit = [this](QObject *) {
        // An empty account is let through on leaving the field. SelecionaContaCorrente(false)
        // would warn and put the focus back here, and the clerk could not leave to choose the
        // species or the local company first.
        if (!Edit_Conta->Text().trimmed().isEmpty())
            SelecionaContaCorrente(false);
    };
    b_conta->OnClick = [this](QObject *) { SelecionaContaCorrente(true); };
    B_Pesquisa->OnClick = [this](QObject *s) { B_PesquisaClick(s); };
    SpeedButton2->OnClick = [this](QObject *s) { SpeedButton2Click(s); };
    b_seleciona->OnClick = [this](QObject *s) { b_selecionaClick(s); };
    b_adiciona->OnClick = [this](QObject *s) { b_adicionaClick(s); };
    b_remove->OnClick = [this](QObject *s) { b_removeClick(s); };
    b_confirmar->OnClick = [this](QObject *s) { b_confirmarClick(s); };
    DBGrid1->OnTitleClick = [this](DBGridColumn *Column) { OrdenaGridPorColuna(DBGrid1, Column); };
    // "Período" and the closed folders exclude each other.
    CheckBox_Periodo->OnClick = [this](QObject *) {
        if (CheckBox_Periodo->Checked()) {
            // Both ends of the period start at the date given by RetornaDataHoraServidor, so a
            // freshly ticked period covers a single day until the clerk widens it.
            const QString hoje = DateToStr(RetornaDataHoraServidor().date());
            DateEdit1->SetText(hoje);
            DateEdit2->SetText(hoje);
            RadioVencimento->setChecked(true);
            CheckBox_PastasFechadas->SetChecked(false);
        }
        mostraFiltros();
    };
    CheckBox_PastasFechadas->OnClick = [this](QObject *) {
        // The species filter belongs to the closed folders and starts unticked at each click on
        // their box, whether that click ticks or clears it.
        CheckBox_EspecieTitulo->SetChecked(false);
        if (CheckBox_PastasFechadas->Checked())
            CheckBox_Periodo->SetChecked(false);
        mostraFiltros();
    };
    CheckBox_EspecieTitulo->OnClick = [this](QObject *) { mostraFiltros(); };
    Edit_EspecieTitulo->OnExit = [this](QObject *s) { Edit_EspecieTituloExit(s); };
    b_especie_titulo->OnClick = [this](QObject *s) { b_especie_tituloClick(s); };
    // EmpresaSelecionada finds the company by the position of the chosen item, so the combo must
    // keep one item for each row, in the order of the query.
    Q_Empresa->AfterOpen += [this](DataSet &) { PreencheEmpresas(*Q_Empresa, *DBLookupComboBox1); };
    resize(900, 700);
}

TF_Instrucao_Titulo::~TF_Instrucao_Titulo()
{
    // The global pointer is cleared only if it still names this window, so destroying one instance
    // does not wipe the pointer to another.
    if (F_Instrucao_Titulo == this)
        F_Instrucao_Titulo = nullptr;
}

void TF_Instrucao_Titulo::FormCreate(QObject *Sender)
{
    TF_Single_Form::FormCreate(Sender);
    // Keeps the designed text of the list before any search rewrites Q_Titulo.
    // textoConsultaEscolhida and reconstroiLista start from this copy; starting from the current
    // text would nest each search inside the one before.
    sql_anterior_titulo = Q_Titulo->SQL.Text();
    F_Detalhe = Form::CreateForm<TF_Instrucao_Titulo_Detalhe>(this);
    F_Instrucao_Titulo_Detalhe = F_Detalhe;
    // The detail window shares the pending query: once its ShowModal returns, b_adicionaClick
    // reads date, complement and note from the current row of Q_Instrucao. The query must
    // therefore have a row being inserted when the detail window opens.
    F_Detalhe->Vincula(Q_Instrucao);
    Q_Empresa->Open();
    // Key 0 is the "<Todas>" row that the Empresas statement adds, and the list queries read
    // company 0 as no restriction.
    SelecionaEmpresa(*Q_Empresa, *DBLookupComboBox1, 0);
}

void TF_Instrucao_Titulo::FormDestroy(QObject *Sender)
{
    if (F_Detalhe) {
        // The global is reset before the window is freed, and only if it points to this instance's
        // detail window, so that it is not left pointing at a destroyed object.
        if (F_Instrucao_Titulo_Detalhe == F_Detalhe)
            F_Instrucao_Titulo_Detalhe = nullptr;
        F_Detalhe->Free();
        F_Detalhe = nullptr;
    }
    TF_Single_Form::FormDestroy(Sender);
}

int TF_Instrucao_Titulo::EmpresaSelecionada() const
{
    // With no company chosen the answer is 0, which the list queries take as every company the
    // user may see.
    if (!Q_Empresa->Active() || DBLookupComboBox1->ItemIndex() < 0)
        return 0;
    // Items count from 0 and records from 1, so item 2 is record 3. The call moves the cursor of
    // Q_Empresa although the method is const.
    Q_Empresa->SetRecNo(DBLookupComboBox1->ItemIndex() + 1);
    return Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger();
}

void TF_Instrucao_Titulo::FormShow(QObject *Sender)
{
    TF_Single_Form::FormShow(Sender);
    filtro_pesquisar_incluir.clear();
    // Hidden before the list is opened below, because parametrosLista reads the local company only
    // while this panel shows. At the first opening the list therefore covers every local company.
    PanelConta->setVisible(false);
    // Both key lists belong to one showing of the window: 0 holds the titles found by "Pesquisar e
    // Incluir", 5 the titles a return has instructed. Keys kept from an earlier showing would slip
    // into the list or hide titles from it.
    ExcluiClausulaIn(0);
    ExcluiClausulaIn(5);
    // A return does not open Q_Titulo here and reads the company's instruction codes for returns
    // instead; Edit_EspecieExit needs those open before it can propose one.
    if (!devolucao) {
        Label_Instrucao->SetCaption(S("< Nenhum >"));
        Q_Titulo->Close();
        parametrosLista(*Q_Titulo);
        Q_Titulo->Open();
    } else {
        Q_Parametros_Financeiro->Close();
        Q_Parametros_Financeiro->ParamByName(QStringLiteral("empresa")).SetValue(RetornaEmpresa());
        Q_Parametros_Financeiro->Open();
    }
    Label_Especie->SetCaption(S("< Nenhum >"));
    ComboBox1->clear();
    for (const char *c : Colunas)
        ComboBox1->addItem(S(c));
    // Position 4 of Colunas is "Favorecido", the same column condicaoPesquisa falls back to, and
    // position 0 of the operators is "Contendo".
    ComboBox1->SetItemIndex(4);
    ComboBox2->SetItemIndex(0);
    mostraFiltros();
    Q_Instrucao->Close();
    Q_Instrucao->Open();
    // The total is kept by adding and subtracting as lines come and go, not summed from the rows,
    // so it must be zeroed whenever the pending query is reopened empty.
    valor_total = 0;
    atualizaTotais();
    Q_Parametro->Close();
    Q_Parametro->ParamByName(QStringLiteral("empresa")).SetValue(RetornaEmpresa());
    Q_Parametro->Open();
}

// --- Instruction, species, local company, account --------------------------------------------------

void TF_Instrucao_Titulo::Edit_InstrucaoExit(QObject *)
{
    // The description is reset before the code is looked up, so a refused or empty code never
    // stands beside the description of the one before.
    Label_Instrucao->SetCaption(S("< Nenhum >"));
    const QString codigo = Edit_Instrucao->Text().trimmed();
    if (codigo.isEmpty())
        return;
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(InstrucaoLoteSQL::Instrucao));
    // Text that is not a number converts to 0, so it ends in the "inválida" message below unless
    // an instruction 0 exists.
    q.ParamByName(QStringLiteral("codigo")).SetValue(Variant(codigo.toLongLong()));
    q.Open();
    if (q.IsEmpty()) {
        aviso(S("Instrução cobrança inválida !"), MsgDlgType::Error);
        Edit_Instrucao->setFocus();
        throw Abort();
    }
    const QString descricao = q.FieldByName(QStringLiteral("DESCRICAO")).AsString();
    // The permission comes from the database function for the current user. It is tested again in
    // b_adicionaClick, since the code can also be set by Edit_EspecieExit, which does not pass
    // through here.
    if (q.FieldByName(QStringLiteral("PERMITIDA")).AsInteger() != 1) {
        aviso(S("Operação não permitida! Usuário: \"") + RetornaUsuario() +
                  S("\", não tem permissão na instrução de cobrança: \"") + descricao + S("\".  Por favor, verifique"),
              MsgDlgType::Information);
        throw Abort();
    }
    Label_Instrucao->SetCaption(descricao);
    // "I" marks an instruction that moves the title to another collection species. Such an
    // instruction needs a species, so the species controls are enabled and take the focus; any
    // other kind leaves them disabled.
    const bool especie = q.FieldByName(QStringLiteral("CAMPO_MODIFICACAO")).AsString() == QLatin1String("I");
    Edit_Especie->setEnabled(especie);
    b_especie->SetEnabled(especie);
    if (especie) {
        Edit_Especie->setFocus();
        return;
    }
    // Species, local company and account have meaning only for a change of species. They are
    // emptied here, and the panel hidden, so that values typed for an earlier instruction are not
    // carried onto the new lines.
    for (Edit *e : {Edit_Local, Edit_Conta, Edit_Especie})
        e->SetText(QString());
    for (Label *l : {Label_Local, Label_Conta, Label_Banco, Label_Agencia})
        l->SetCaption(QString());
    Label_Especie->SetCaption(S("< Nenhum >"));
    contaCorrenteSelecionada.limpaDados();
    PanelConta->setVisible(false);
    ComboBox1->setFocus();
}

void TF_Instrucao_Titulo::b_instrucaoClick(QObject *Sender)
{
    // The look-up lists instruction codes up to the company's parameter. A company without a
    // parameter row, or with a null one, gives null, which is bound as 0 and means no limit in the
    // statement.
    const Variant limite = Q_Parametro->Active() && !Q_Parametro->IsEmpty()
                               ? Q_Parametro->FieldByName(QStringLiteral("CODIGO_INSTRUCAO_COBRANCA")).Value()
                               : Variant();
    pesquisa(
        InstrucaoLoteSQL::PesquisaInstrucao, 2, true, Edit_Instrucao, [&] { Edit_InstrucaoExit(Sender); },
        [&](Query &q) { q.ParamByName(QStringLiteral("limite")).SetValue(limite.isNull() ? Variant(0) : limite); });
}

void TF_Instrucao_Titulo::Edit_EspecieExit(QObject *)
{
    const QString codigo = Edit_Especie->Text().trimmed();
    if (codigo.isEmpty()) {
        aviso(S("É necessário selecionar uma Espécie Cobrança!"));
        throw Abort();
    }
    const Variant especie = Variant(StrToInt(codigo));
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(InstrucaoLoteSQL::EspecieCobranca));
    q.ParamByName(QStringLiteral("especie")).SetValue(especie);
    q.Open();
    Label_Especie->SetCaption(q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("DESCRICAO")).AsString());
    // The account fields appear just for a species of type "CO". From then on b_adicionaClick
    // refuses to add lines until an account is found, so hiding or showing the panel changes what
    // is required.
    PanelConta->setVisible(!q.IsEmpty() && q.FieldByName(QStringLiteral("TIPO")).AsString() == QLatin1String("CO"));
    // What follows applies to returns only, and needs the species row, the return window and the
    // financial parameters; without one of them the instruction stays as typed.
    if (!devolucao || q.IsEmpty() || !F_DevolucaoMercadoria || !Q_Parametros_Financeiro->Active() ||
        Q_Parametros_Financeiro->IsEmpty())
        return;
    const auto p = [&](const char *coluna) { return Q_Parametros_Financeiro->FieldByName(S(coluna)).Value(); };
    // The values fill InstrucoesDevolucao by position, in the order its members are declared. Two
    // swapped entries would still compile and would propose the wrong instruction.
    const InstrucoesDevolucao codigos{p("CLASSIFICACAO_SEM_ENVIO"),     p("CLASSIFICACAO_COM_ENVIO"),
                                      p("INSTRUCAO_PARCIAL_DEPOSITO"),  p("CODIGO_INSTRUCAO_PARCIAL"),
                                      p("INSTRUCAO_INTEGRAL_DEPOSITO"), p("CODIGO_INSTRUCAO_INTEGRAL"),
                                      p("DEVOLUCAO_OUTRA_VENDA_S_ENVIO"), p("DEVOLUCAO_OUTRA_VENDA_C_ENVIO")};
    const Variant atual = Edit_Instrucao->Text().trimmed().isEmpty() ? Variant()
                                                                      : Variant(Edit_Instrucao->Text().trimmed());
    const Variant proposta = InstrucaoDaDevolucao(F_DevolucaoMercadoria->Dados(), codigos,
                                                  q.FieldByName(QStringLiteral("COBRANCA_ELETRONICA")).AsInteger() == 1,
                                                  atual);
    // InstrucaoDaDevolucao hands back the current code when no rule applies, so an equal answer
    // means that text and description can stay.
    if (proposta == atual)
        return;
    Edit_Instrucao->SetText(proposta.isNull() ? QString() : proposta.toString());
    // The description is fetched directly instead of through Edit_InstrucaoExit, which would move
    // the focus and, for an instruction of another kind than "I", erase the species just entered.
    const Variant descricao = RetornaValorCampo(QStringLiteral("KAVRO_FIN.INSTRUCAO_COBRANCA"), QStringLiteral("DESCRICAO"),
                                                QStringLiteral("CODIGO_INSTRUCAO_COBRANCA"), QString(), proposta);
    Label_Instrucao->SetCaption(descricao.isNull() ? QString() : descricao.toString());
}

void TF_Instrucao_Titulo::b_especieClick(QObject *Sender)
{
    if (b_especie->Enabled())
        pesquisa(InstrucaoLoteSQL::PesquisaEspecie, 1, true, Edit_Especie, [&] { Edit_EspecieExit(Sender); });
}

void TF_Instrucao_Titulo::ValidaEmpresaLocal(QObject *Sender)
{
    const QString codigo = Edit_Local->Text().trimmed();
    // An empty local company is accepted: the label is cleared and the list is not searched again.
    if (codigo.isEmpty()) {
        Label_Local->SetCaption(QString());
        return;
    }
    const Variant nome = RetornaValorCampo(QStringLiteral("KAVRO_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                                           QStringLiteral("CODIGO_EMPRESA"), QString(), Variant(codigo.toLongLong()));
    if (nome.isNull()) {
        atencao(S("Empresa Local não cadastrada!"));
        Label_Local->SetCaption(QString());
        Edit_Local->setFocus();
        throw Abort();
    }
    Label_Local->SetCaption(nome.toString());
    // The list depends on the local company while the account panel shows, so a valid code
    // searches again at once. In return mode the search returns without doing anything.
    B_PesquisaClick(Sender);
}

void TF_Instrucao_Titulo::b_localClick(QObject *Sender)
{
    pesquisa(InstrucaoLoteSQL::PesquisaEmpresa, 1, true, Edit_Local, [&] { ValidaEmpresaLocal(Sender); });
}

void TF_Instrucao_Titulo::Edit_EspecieTituloExit(QObject *)
{
    const QString codigo = Edit_EspecieTitulo->Text().trimmed();
    // A code without a title species is not refused; the label simply takes the text of a null
    // value.
    Label_EspecieTitulo->SetCaption(
        codigo.isEmpty() ? QString() : umValor(InstrucaoLoteSQL::EspecieTitulo, {{"codigo", Variant(codigo)}}).toString());
}

void TF_Instrucao_Titulo::b_especie_tituloClick(QObject *Sender)
{
    if (b_especie_titulo->Enabled())
        pesquisa(InstrucaoLoteSQL::PesquisaEspecieTitulo, 2, false, Edit_EspecieTitulo,
                 [&] { Edit_EspecieTituloExit(Sender); });
}

bool TF_Instrucao_Titulo::SelecionaContaCorrente(bool DoBotao)
{
    // Finds the account that goes with the species and fills contaCorrenteSelecionada and its
    // labels. DoBotao true lets the clerk pick from a list, false looks up the typed number. A
    // false result means that no account was settled, and b_adicionaClick then stops.
    const QString especie = Edit_Especie->Text().trimmed();
    if (especie.isEmpty()) {
        atencao(S("Informe a Epécie de Cobrança!"));
        Edit_Especie->setFocus();
        return false;
    }
    const Variant banco = umValor(InstrucaoLoteSQL::BancoEspecie, {{"especie", Variant(StrToInt(especie))}});
    // A null bank may mean an unknown species or a species without a bank, so existence is asked
    // separately to show the right message. This test has to come before the one on the bank.
    if (umValor(InstrucaoLoteSQL::EspecieExiste, {{"especie", Variant(StrToInt(especie))}}).isNull()) {
        atencao(S("Espécie de Cobrança não cadastrada!"));
        return false;
    }
    if (banco.isNull()) {
        atencao(S("Banco não informado na Epécie de Cobrança!"));
        return false;
    }
    if (Edit_Local->Text().trimmed().isEmpty()) {
        atencao(S("Informe a Empresa Local!"), MsgDlgType::Information);
        return false;
    }
    const Variant local = Variant(Edit_Local->Text().trimmed().toLongLong());
    Variant chave(0);
    // The accounts of the species' bank and the local company (numero and chave empty).
    const auto contas = [&](const QString &Numero, const Variant &Chave) {
        // The returned function keeps its own copies of number and key, because those parameters
        // are gone by the time it runs. Bank and local company are held by reference and live
        // until the method ends.
        return [&banco, &local, Numero, Chave](Query &q) {
            q.ParamByName(QStringLiteral("banco")).SetValue(banco);
            q.ParamByName(QStringLiteral("local")).SetValue(local);
            q.ParamByName(QStringLiteral("numero")).SetAsString(Numero);
            q.ParamByName(QStringLiteral("chave")).SetValue(Chave);
        };
    };
    if (DoBotao) {
        // Column 7 of ContasDaEspecie is "Chave", the key of the account. The picker gets an empty
        // number and key 0, which the statement takes as no filter, so it offers every account of
        // that bank and local company.
        const Variant escolhida = PesquisaSQL(S(InstrucaoLoteSQL::ContasDaEspecie), 7, false, contas(QString(), Variant(0)));
        chave = escolhida.isNull() ? Variant(0) : escolhida;
    }
    const QString numero = Edit_Conta->Text().trimmed();
    if (numero.isEmpty() && !DoBotao) {
        aviso(S("Conta Corrente não Informada!\rPreenchimento obrigatório para Instruções de alteração de Espécie de "
                "Cobrança."));
        Edit_Conta->setFocus();
        return false;
    }
    Query candidatas(QStringLiteral("Data_Base"));
    candidatas.SQL.SetText(S(InstrucaoLoteSQL::ContasDaEspecie));
    // One of the two filters is usually in force: the typed number with key 0, or an empty number
    // with the key just picked. In both cases the bank and the local company still restrict the
    // search.
    contas(DoBotao ? QString() : numero, chave)(candidatas);
    candidatas.Open();
    // A number that exists at another bank or company also ends here, which is why the message
    // names both reasons. The labels are emptied so they do not describe an account that no longer
    // matches.
    if (candidatas.IsEmpty()) {
        for (Label *l : {Label_Conta, Label_Banco, Label_Agencia})
            l->SetCaption(QString());
        aviso(S("Conta Corrente não cadastrada ou não pertence ao banco da Espécie de Cobrança!"));
        return false;
    }
    // A single candidate is taken without asking. With several, the clerk chooses if
    // TF_PesquisaGlobal is available; otherwise the first by bank and number is used.
    Variant escolhida = candidatas.FieldByName(QStringLiteral("Chave")).Value();
    if (candidatas.RecordCount() > 1 && TF_PesquisaGlobal) {
        escolhida = PesquisaSQL(candidatas.SQL.Text(), 7, false, contas(DoBotao ? QString() : numero, chave));
        if (escolhida.isNull())
            return false;
    }
    contaCorrenteSelecionada.carregaDados(escolhida);
    if (contaCorrenteSelecionada.getSequencialContaCorrente() == 0)
        return false;
    Label_Conta->SetCaption(contaCorrenteSelecionada.descricao());
    Label_Banco->SetCaption(contaCorrenteSelecionada.banco());
    Label_Agencia->SetCaption(contaCorrenteSelecionada.agencia());
    // The field is rewritten with the stored number, so an account picked from the list passes the
    // later check in b_adicionaClick, which looks up this text again.
    Edit_Conta->SetText(contaCorrenteSelecionada.numero());
    return true;
}

// --- The title list ----------------------------------------------------------------------------------

bool TF_Instrucao_Titulo::contaVisivel() const
{
    // isHidden reports the panel's own flag. isVisible would also be false while the window itself
    // is not yet on screen, and the answer must not depend on that.
    return !PanelConta->isHidden();
}

// The period's date edits and options, and the closed folders' species
// filter, shown as their boxes are ticked; the filter's edit is usable only
// while its own box is ticked.
void TF_Instrucao_Titulo::mostraFiltros()
{
    for (QWidget *w : std::initializer_list<QWidget *>{DateEdit1, DateEdit2, RadioVencimento, RadioEmissao})
        w->setVisible(CheckBox_Periodo->Checked());
    for (QWidget *w : std::initializer_list<QWidget *>{CheckBox_EspecieTitulo, Edit_EspecieTitulo, b_especie_titulo,
                                                        Label_EspecieTitulo})
        w->setVisible(CheckBox_PastasFechadas->Checked());
    Edit_EspecieTitulo->setEnabled(CheckBox_EspecieTitulo->Checked());
    b_especie_titulo->SetEnabled(CheckBox_EspecieTitulo->Checked());
}

Query *TF_Instrucao_Titulo::consultaEscolhida() const
{
    // The closed folders win over the period if both boxes are ticked; with neither, the plain
    // list of open titles is used.
    if (CheckBox_PastasFechadas->Checked())
        return Q_PastasFechadas;
    if (CheckBox_Periodo->Checked())
        return RadioEmissao->isChecked() ? Q_Titulo_Emissao : Q_Titulo_Vencimento;
    return Q_Titulo;
}

bool TF_Instrucao_Titulo::filtraEspecieTitulo() const
{
    // The species condition names alias E, which exists only in the closed-folder statement, so
    // the filter box alone must not be enough to add it.
    return CheckBox_PastasFechadas->Checked() && CheckBox_EspecieTitulo->Checked();
}

// The chosen query's text; the closed folders narrowed to one title species
// when the filter is ticked. The list's own query holds the last rebuilt
// list, so its designed text is taken: every search starts from all open
// titles.
QString TF_Instrucao_Titulo::textoConsultaEscolhida() const
{
    Query *q = consultaEscolhida();
    QString texto = q == Q_Titulo ? sql_anterior_titulo : q->SQL.Text();
    if (filtraEspecieTitulo())
        texto += S(InstrucaoLoteSQL::PorEspecieTitulo);
    return texto;
}

QString TF_Instrucao_Titulo::chavesPendentes() const
{
    // Walks the pending lines to their end, so the current row of Q_Instrucao changes and no row
    // may be in the middle of being edited. The result looks like "101,205" and is empty without
    // lines; callers must then leave out the whole NOT IN, which is not valid SQL with an empty
    // list.
    QStringList chaves;
    if (Q_Instrucao->Active())
        for (Q_Instrucao->First(); !Q_Instrucao->Eof(); Q_Instrucao->Next())
            chaves << QString::number(Q_Instrucao->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value().toInt64());
    return chaves.join(QLatin1Char(','));
}

// The search condition on the chosen column (a column of the list, never
// typed text) and the value to bind.
QString TF_Instrucao_Titulo::condicaoPesquisa(QString &Valor) const
{
    // The chosen position is checked against the array before use, and anything outside it falls
    // back to "Favorecido". The name is quoted because the aliases contain spaces and lower-case
    // letters.
    const int i = ComboBox1->ItemIndex();
    const QString coluna = QStringLiteral("\"%1\"").arg(S(Colunas[i < 0 || i >= int(std::size(Colunas)) ? 4 : i]));
    const QString operador = ComboBox2->Text();
    const QString texto = Edit_Pesquisa->Text().trimmed();
    // The cast lets the LIKE operators work on dates and numbers as well as on text, and both
    // sides are upper-cased. With "Contendo" and abc the bound value is %abc%.
    const QString comoTexto = QStringLiteral("UPPER(NULLIF(CAST(%1 AS varchar), ''))").arg(coluna);
    if (operador == QLatin1String("Contendo")) {
        Valor = QLatin1Char('%') + texto + QLatin1Char('%');
        return comoTexto + QStringLiteral(" LIKE UPPER(:valor)");
    }
    if (operador == QLatin1String("Iniciado")) {
        Valor = texto + QLatin1Char('%');
        return comoTexto + QStringLiteral(" LIKE UPPER(:valor)");
    }
    if (operador == QLatin1String("Finalizado")) {
        Valor = QLatin1Char('%') + texto;
        return comoTexto + QStringLiteral(" LIKE UPPER(:valor)");
    }
    // The operator becomes part of the SQL text, so it is accepted only from this fixed list and
    // is "=" otherwise. What the clerk types always travels as the bind :valor.
    static const QStringList operadores{S("="), S("<"), S("<="), S(">"), S(">="), S("<>")};
    Valor = texto;
    return coluna + QLatin1Char(' ') + (operadores.contains(operador) ? operador : S("=")) + QStringLiteral(" :valor");
}

void TF_Instrucao_Titulo::parametrosLista(Query &Q)
{
    Q.ParamByName(QStringLiteral("empresa")).SetAsInteger(EmpresaSelecionada());
    // A local company typed earlier counts only while its panel shows; otherwise 0 is bound, which
    // the statements read as all local companies.
    const bool local = contaVisivel() && !Edit_Local->Text().trimmed().isEmpty();
    Q.ParamByName(QStringLiteral("codigo_empresa_local"))
        .SetValue(Variant(local ? Edit_Local->Text().trimmed().toLongLong() : 0));
    // The list texts differ in their binds, so the period and the species are set only where the
    // text mentions them. A new bind in one of the statements needs its own test here.
    if (Q.SQL.Text().contains(QLatin1String(":data_inicial"))) {
        Q.ParamByName(QStringLiteral("data_inicial")).SetAsDate(StrToDate(DateEdit1->Text()));
        Q.ParamByName(QStringLiteral("data_final")).SetAsDate(StrToDate(DateEdit2->Text()));
    }
    if (Q.SQL.Text().contains(QLatin1String(":CODIGO_ESPECIE")))
        Q.ParamByName(QStringLiteral("CODIGO_ESPECIE")).SetAsString(Edit_EspecieTitulo->Text().trimmed());
}

void TF_Instrucao_Titulo::reconstroiLista()
{
    // In return mode Q_Titulo keeps its own text. Rebuilding it here would replace the return's
    // titles with the general list.
    if (devolucao)
        return;
    QString valor;
    const QString pendentes = chavesPendentes();
    Query *q = Q_Titulo;
    q->Close();
    // Before any search the list is every open title of the company.
    const QString base = sql_apos_pesquisa.isEmpty() ? sql_anterior_titulo : sql_apos_pesquisa;
    // Wrapping the base as a subquery lets the pending titles be excluded by the alias "Chave",
    // whatever conditions the base already has.
    q->SQL.SetText(QStringLiteral("SELECT * FROM ( ") + base + QStringLiteral(" ) L"));
    // Titles waiting in the lower grid leave the upper one, so the same title is not offered
    // again; they come back once their line is removed.
    if (!pendentes.isEmpty())
        q->SQL.Add(QStringLiteral("WHERE L.\"Chave\" NOT IN (") + pendentes + QStringLiteral(")"));
    parametrosLista(*q);
    if (q->SQL.Text().contains(QLatin1String(":valor"))) {
        // Called for the value alone, since the condition is already part of the base text. The
        // text left by "Pesquisar e Incluir" has no :valor, hence the test around it.
        condicaoPesquisa(valor);
        q->ParamByName(QStringLiteral("valor")).SetAsString(valor);
    }
    q->Open();
}

void TF_Instrucao_Titulo::B_PesquisaClick(QObject *)
{
    if (devolucao)
        return;
    QString valor;
    // The search is kept as text in sql_apos_pesquisa, not just run, so that adding or removing a
    // line rebuilds the same search with a new set of excluded titles. The value stays a bind and
    // is set at each rebuild.
    sql_apos_pesquisa = QStringLiteral("SELECT * FROM (") + textoConsultaEscolhida() +
                        QStringLiteral(") B\n/* Clausula WHERE */\nWHERE ") + condicaoPesquisa(valor) +
                        QStringLiteral("\n/* Clausula ORDER BY */\n");
    reconstroiLista();
}

void TF_Instrucao_Titulo::SpeedButton2Click(QObject *Sender)
{
    if (devolucao)
        return;
    QString valor;
    filtro_pesquisar_incluir = condicaoPesquisa(valor);
    // The search runs on a query of its own and its keys go to list 0. Q_Titulo is rebuilt only
    // afterwards, from those keys instead of from the condition.
    Query aux(QStringLiteral("Data_Base"));
    aux.SQL.SetText(QStringLiteral("SELECT * FROM (") + textoConsultaEscolhida() + QStringLiteral(") B WHERE ") +
                    filtro_pesquisar_incluir);
    const QString pendentes = chavesPendentes();
    if (!pendentes.isEmpty())
        aux.SQL.Add(QStringLiteral("AND B.\"Chave\" NOT IN (") + pendentes + QStringLiteral(")"));
    parametrosLista(aux);
    aux.ParamByName(QStringLiteral("valor")).SetAsString(valor);
    aux.Open();
    for (aux.First(); !aux.Eof(); aux.Next())
        InsereClausulaIn(0, aux.FieldByName(QStringLiteral("Chave")).Value());
    sql_apos_pesquisa = QStringLiteral("SELECT * FROM (") + textoConsultaEscolhida() +
                        QStringLiteral(") B WHERE B.\"Chave\" IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 0)");
    reconstroiLista();
    // Nothing is added when the search found no title or the rebuilt list is empty. Otherwise the
    // usual adding runs with all its checks, on the grid's selection or the current title, and may
    // abort.
    if (!aux.IsEmpty() && !Q_Titulo->IsEmpty())
        b_adicionaClick(Sender);
}

void TF_Instrucao_Titulo::b_selecionaClick(QObject *)
{
    DBGrid1->View()->selectAll();
    if (Q_Titulo->Active())
        Q_Titulo->First();
}

// --- Pending lines -------------------------------------------------------------------------------------

void TF_Instrucao_Titulo::preparaComplemento(bool Especie, const QString &Tipo, bool TemComplemento)
{
    // The same detail window serves line after line, so mask, read-only flag and enabled state are
    // first put back; a date mask from the previous instruction would otherwise stay on.
    F_Detalhe->DBEdit1->SetEditMask(QString());
    F_Detalhe->DBEdit1->SetReadOnly(false);
    F_Detalhe->DBEdit1->setEnabled(true);
    // A change of species needs nothing further: b_adicionaClick writes the species code as its
    // complement and does not open the detail window.
    if (Especie)
        return;
    // Type "D" takes a date, "V" gets a fixed "." that cannot be edited, and other types are typed
    // freely. An instruction without complement also gets ".", with the field disabled. The row
    // must already be in insert state, because the complement is written here.
    if (TemComplemento) {
        if (Tipo == QLatin1String("D"))
            F_Detalhe->DBEdit1->SetEditMask(QStringLiteral("99/99/0000"));
        else if (Tipo == QLatin1String("V")) {
            Q_Instrucao->FieldByName(QStringLiteral("COMPLEMENTO")).SetAsString(QStringLiteral("."));
            F_Detalhe->DBEdit1->SetReadOnly(true);
        }
    } else {
        Q_Instrucao->FieldByName(QStringLiteral("COMPLEMENTO")).SetAsString(QStringLiteral("."));
        F_Detalhe->DBEdit1->setEnabled(false);
    }
}

// The current title's data on the current pending line.
void TF_Instrucao_Titulo::preencheLinha(bool Especie)
{
    DataSet &l = *Q_Instrucao;
    // The data come from whatever title is current in Q_Titulo, so the caller must position that
    // query first and have a row of Q_Instrucao open for writing.
    const auto t = [&](const char *coluna) { return Q_Titulo->FieldByName(S(coluna)).Value(); };
    l.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).SetValue(t("Chave"));
    l.FieldByName(QStringLiteral("NUMERO_TITULO")).SetValue(t("Numero"));
    l.FieldByName(QStringLiteral("NUMERO_TITULO_BANCO")).SetValue(t("numero_titulo_banco"));
    l.FieldByName(QStringLiteral("DATA_VENCIMENTO")).SetValue(t("Vencimento"));
    l.FieldByName(QStringLiteral("VALOR")).SetValue(t("Valor"));
    l.FieldByName(QStringLiteral("FAVORECIDO")).SetValue(t("Favorecido"));
    l.FieldByName(QStringLiteral("CODIGO_INSTRUCAO_COBRANCA")).SetValue(Variant(Edit_Instrucao->Text().trimmed().toLongLong()));
    l.FieldByName(QStringLiteral("DESCRICAO_INSTRUCAO")).SetAsString(Label_Instrucao->Caption());
    // The species is filled only for a change of species and is null otherwise. confirmaNormal
    // relies on that null to skip the new fine and interest.
    l.FieldByName(QStringLiteral("ID_ESPECIE_COBRANCA"))
        .SetValue(Especie ? Variant(Edit_Especie->Text().trimmed().toLongLong()) : Variant());
    l.FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))
        .SetValue(contaVisivel() ? Variant(contaCorrenteSelecionada.getSequencialContaCorrente()) : Variant());
}

void TF_Instrucao_Titulo::b_adicionaClick(QObject *)
{
    if (!Q_Titulo->Active() || Q_Titulo->IsEmpty())
        return;
    // The account is looked up again from the fields as they are now, because species, local
    // company or number may have changed since it was chosen.
    if (contaVisivel() && !SelecionaContaCorrente(false))
        throw Abort();
    // The instruction is read afresh rather than trusted from the label. Its code may have been
    // proposed for a return or left untouched since the permission was last checked, and its kind
    // and complement type are needed for each line.
    Query instrucao(QStringLiteral("Data_Base"));
    instrucao.SQL.SetText(S(InstrucaoLoteSQL::Instrucao));
    instrucao.ParamByName(QStringLiteral("codigo")).SetValue(Variant(Edit_Instrucao->Text().trimmed().toLongLong()));
    instrucao.Open();
    if (instrucao.IsEmpty()) {
        aviso(S("Instrução cobrança inválida !"), MsgDlgType::Error);
        throw Abort();
    }
    if (instrucao.FieldByName(QStringLiteral("PERMITIDA")).AsInteger() != 1) {
        aviso(S("Operação não permitida! Usuário: \"") + RetornaUsuario() +
                  S("\", não tem permissão na instrução de cobrança: \"") +
                  instrucao.FieldByName(QStringLiteral("DESCRICAO")).AsString() + S("\".  Por favor, verifique"),
              MsgDlgType::Information);
        throw Abort();
    }
    const bool especie = instrucao.FieldByName(QStringLiteral("CAMPO_MODIFICACAO")).AsString() == QLatin1String("I");
    const QString tipo = instrucao.FieldByName(QStringLiteral("TIPO_COMPLEMENTO")).AsString();
    const bool temComplemento = instrucao.FieldByName(QStringLiteral("COMPLEMENTO")).AsInteger() == 1;
    const Variant dataHoje = Variant(RetornaDataHoraServidor().date());
    const QList<Bookmark> escolhidos = DBGrid1->SelectedRows();

    // The row is appended before the detail window opens, since that window edits it in place.
    // From here each path must end in Post or Cancel.
    Q_Instrucao->Append();
    preparaComplemento(especie, tipo, temComplemento);
    // In return mode the complement comes from the return's totals.
    const auto complementoDevolucao = [&] {
        if (!devolucao || !F_DevolucaoMercadoria)
            return;
        // Works from the title current in Q_Titulo and overwrites what preparaComplemento put
        // there. The text is the form shown to the clerk, for example "1.118,00"; it becomes
        // canonical only when stored.
        const ComplementoProposto c =
            ComplementoDaDevolucao(F_DevolucaoMercadoria->Dados(), moeda(Q_Titulo->FieldByName(QStringLiteral("VALOR_ABERTO"))),
                                   moeda(Q_Titulo->FieldByName(QStringLiteral("Abatimento"))),
                                   moeda(Q_Titulo->FieldByName(QStringLiteral("Valor"))));
        Q_Instrucao->FieldByName(QStringLiteral("COMPLEMENTO")).SetAsString(ComplementoMostrado(c));
    };
    const auto valorDaLinha = [&] { return Q_Instrucao->FieldByName(QStringLiteral("VALOR")).AsFloat(); };
    F_Detalhe->CodigoInstrucao = Edit_Instrucao->Text();
    F_Detalhe->TitulosSelecionados = int(escolhidos.size());
    // No selection and a selection of one are treated alike, and both use the current title.
    if (escolhidos.size() < 2) {
        complementoDevolucao();
        preencheLinha(especie);
        Q_Instrucao->FieldByName(QStringLiteral("DATA")).SetValue(dataHoje);
        bool aceita = true;
        if (especie) {
            // For a change of species the complement is the species code itself, written after the
            // return's proposal so that it prevails. Nothing is left to ask, so the line is
            // accepted without the detail window.
            Q_Instrucao->FieldByName(QStringLiteral("COMPLEMENTO")).SetAsString(Edit_Especie->Text().trimmed());
            Q_Instrucao->FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(QStringLiteral("."));
        } else {
            aceita = F_Detalhe->ShowModal() == ModalResult::OK;
        }
        if (!aceita) {
            // Dropping the row leaves the total as it was, because a line's value is added only
            // after its Post.
            Q_Instrucao->Cancel();
        } else {
            Q_Instrucao->Post();
            valor_total += valorDaLinha();
        }
    } else {
        // Several titles share one set of details: the complement is proposed from the title that
        // is current now, confirmed once, and then copied to the line of each selected title.
        complementoDevolucao();
        Q_Instrucao->FieldByName(QStringLiteral("DATA")).SetValue(dataHoje);
        if (especie) {
            Q_Instrucao->FieldByName(QStringLiteral("COMPLEMENTO")).SetAsString(Edit_Especie->Text().trimmed());
            Q_Instrucao->FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(QStringLiteral("."));
        } else if (F_Detalhe->ShowModal() != ModalResult::OK) {
            // The early return skips clearing the selection, so after cancelling the clerk still
            // has the same titles marked.
            Q_Instrucao->Cancel();
            atualizaTotais();
            return;
        }
        // The accepted details are saved before the loop, because each further Append starts a new
        // row without them.
        const Variant data = Q_Instrucao->FieldByName(QStringLiteral("DATA")).Value();
        const Variant complemento = Q_Instrucao->FieldByName(QStringLiteral("COMPLEMENTO")).Value();
        const Variant observacao = Q_Instrucao->FieldByName(QStringLiteral("OBSERVACAO")).Value();
        // The position is remembered and the grid detached while the loop jumps between titles;
        // both are restored afterwards. An early exit added inside the loop would have to restore
        // them too.
        const Bookmark atual = Q_Titulo->GetBookmark();
        Q_Titulo->DisableControls();
        bool primeira = true;
        for (const Bookmark &b : escolhidos) {
            Q_Titulo->GotoBookmark(b);
            // The first title uses the row appended above, the one the clerk has just completed.
            // For three titles the loop therefore appends two rows and posts three.
            if (!primeira) {
                Q_Instrucao->Append();
                preparaComplemento(especie, tipo, temComplemento);
            }
            primeira = false;
            preencheLinha(especie);
            Q_Instrucao->FieldByName(QStringLiteral("DATA")).SetValue(data);
            Q_Instrucao->FieldByName(QStringLiteral("COMPLEMENTO")).SetValue(complemento);
            Q_Instrucao->FieldByName(QStringLiteral("OBSERVACAO")).SetValue(observacao);
            Q_Instrucao->Post();
            valor_total += valorDaLinha();
        }
        Q_Titulo->GotoBookmark(atual);
        Q_Titulo->EnableControls();
    }
    // The selection refers to rows of the list as it was, so it is cleared before the rebuild
    // takes the added titles out.
    DBGrid1->View()->selectionModel()->clearSelection();
    reconstroiLista();
    atualizaTotais();
}

void TF_Instrucao_Titulo::atualizaTotais()
{
    // Has to be called after each change of valor_total or of the pending lines. The menu
    // shortcuts read the enabled state of these two buttons, so it governs them as well.
    Label_Total->SetCaption(FormatFloat(QStringLiteral("0.00"), valor_total));
    const bool linhas = Q_Instrucao->Active() && !Q_Instrucao->IsEmpty();
    b_remove->SetEnabled(linhas);
    b_confirmar->SetEnabled(linhas);
}

void TF_Instrucao_Titulo::b_removeClick(QObject *)
{
    if (!Q_Instrucao->Active() || Q_Instrucao->IsEmpty())
        return;
    // The value is subtracted while the line is still current; after Delete the same field would
    // belong to another row.
    valor_total -= Q_Instrucao->FieldByName(QStringLiteral("VALOR")).AsFloat();
    Q_Instrucao->Delete();
    reconstroiLista();
    atualizaTotais();
}

// --- Confirming ----------------------------------------------------------------------------------------

// Runs Escreve in a transaction of its own, or inside the caller's one (the
// returns wizard's) behind a savepoint: a failure leaves none of its writes
// and the caller's transaction usable.
static void numaTransacao(const std::function<void()> &Escreve)
{
    Database *base = Database::FindDatabase(QStringLiteral("Data_Base"));
    OwnTransaction transacao(*base);
    // Declared after the transaction and so destroyed before it, which keeps the savepoint inside
    // the transaction it belongs to when an exception unwinds both.
    std::optional<ScopedSavepoint> ponto;
    if (!transacao.Own())
        ponto.emplace(*base, QStringLiteral("instrucoes"));
    Escreve();
    if (ponto)
        ponto->Release();
    transacao.Commit();
}

namespace {

// A line the confirmation refuses: the clerk is told once the transaction
// has been rolled back.
class RecusaConfirmacao : public Exception
{
public:
    using Exception::Exception;
};

// The line's title read again under its lock: one settled or cancelled since
// it was listed, or already holding the instruction pending, refuses the
// confirmation (the database holds the second rule too).
void confereTitulo(const Variant &Titulo, const Variant &Instrucao)
{
    // Must run inside numaTransacao: the statement locks the title's row, and the lock has to last
    // until the instruction is written, or the title could be settled in between.
    Query t(QStringLiteral("Data_Base"));
    t.SQL.SetText(S(InstrucaoLoteSQL::TituloTravado));
    t.ParamByName(QStringLiteral("titulo")).SetValue(Titulo);
    t.Open();
    // When the title no longer exists there is no number to show, so the message names its key
    // instead.
    const QString numero = t.IsEmpty() ? Titulo.toString() : t.FieldByName(QStringLiteral("NUMERO_TITULO")).AsString();
    if (t.IsEmpty() || !t.FieldByName(QStringLiteral("DATA_BAIXA")).IsNull())
        throw RecusaConfirmacao(S("O título ") + numero +
                                S(" foi baixado (liquidado ou cancelado) e não pode receber a instrução!\r"
                                  "Nenhuma instrução foi confirmada."));
    // Asked only once the lock is held. The order matters, since an instruction another clerk
    // committed just before releasing the title would otherwise be missed.
    Query p(QStringLiteral("Data_Base"));
    p.SQL.SetText(S(InstrucaoLoteSQL::InstrucaoPendente));
    p.ParamByName(QStringLiteral("titulo")).SetValue(Titulo);
    p.ParamByName(QStringLiteral("instrucao")).SetValue(Instrucao);
    p.Open();
    if (!p.Fields(0).IsNull())
        throw RecusaConfirmacao(S("O título ") + numero + S(" já tem a instrução ") + Instrucao.toString() +
                                S(" pendente de envio ao banco!\rNenhuma instrução foi confirmada."));
}

} // namespace

// One instruction row of the current pending line; its key in Chave.
void TF_Instrucao_Titulo::insereInstrucao(Query &Linha, Variant &Chave)
{
    const auto l = [&](const char *coluna) { return Linha.FieldByName(S(coluna)).Value(); };
    // The title is checked first, so a refused line uses no sequence number and inserts nothing.
    confereTitulo(l("SEQUENCIAL_TITULO_RECEBER"), l("CODIGO_INSTRUCAO_COBRANCA"));
    // The key is drawn before the insert and passed back, because confirmaDevolucao needs it to
    // relate the instruction to the return.
    Chave = Variant(qint64(RetornaProximoSequencial(QStringLiteral("kavro_fin.sq_instrucao_titulo"))));
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(InstrucaoLoteSQL::InsereInstrucao));
    q.ParamByName(QStringLiteral("chave")).SetValue(Chave);
    q.ParamByName(QStringLiteral("instrucao")).SetValue(l("CODIGO_INSTRUCAO_COBRANCA"));
    q.ParamByName(QStringLiteral("titulo")).SetValue(l("SEQUENCIAL_TITULO_RECEBER"));
    q.ParamByName(QStringLiteral("data")).SetAsDate(Linha.FieldByName(QStringLiteral("DATA")).AsDateTime());
    // A return's amounts are stored as canonical decimal text.
    const QString complemento = Linha.FieldByName(QStringLiteral("COMPLEMENTO")).AsString();
    // SomaComplementos adds up only complements written as plain numbers with a dot. Stored as
    // "1.118,00" an amount would count 0 there; as "1118.00" it counts in full. Outside a return
    // the text is stored as the clerk typed it.
    q.ParamByName(QStringLiteral("complemento")).SetAsString(devolucao ? ComplementoGravado(complemento) : complemento);
    q.ParamByName(QStringLiteral("observacao")).SetAsString(Linha.FieldByName(QStringLiteral("OBSERVACAO")).AsString());
    const Variant conta = l("SEQUENCIAL_CONTA_CORRENTE");
    // An account key of 0 means none was chosen, so it is stored as null like a missing one.
    q.ParamByName(QStringLiteral("conta")).SetValue(conta.isNull() || conta.toDouble() == 0 ? Variant() : conta);
    q.ExecSQL();
}

void TF_Instrucao_Titulo::confirmaNormal()
{
    // A setting that is null or cannot be read counts as empty text, which is not "METODO_C". The
    // interest is then a percentage of the value and the fine stays as given: a value of 1000 with
    // 0.2 percent and a fine of 5 gives 2 and 5.
    const auto config = [](const char *coluna) {
        try {
            const Variant v = RetornaConfiguracao(S(coluna));
            return v.isNull() ? QString() : v.toString();
        } catch (const std::exception &) {
            return QString();
        }
    };
    // The lines and the titles' new fine and interest are one transaction.
    numaTransacao([&] {
        for (Q_Instrucao->First(); !Q_Instrucao->Eof(); Q_Instrucao->Next()) {
            Variant chave;
            insereInstrucao(*Q_Instrucao, chave);
            const Field &especie = Q_Instrucao->FieldByName(QStringLiteral("ID_ESPECIE_COBRANCA"));
            // Without a species the line only adds an instruction, and the title keeps its fine
            // and interest.
            if (especie.IsNull())
                continue;
            Query q(QStringLiteral("Data_Base"));
            q.SQL.SetText(S(InstrucaoLoteSQL::EspecieETitulo));
            q.ParamByName(QStringLiteral("especie")).SetValue(especie.Value());
            q.ParamByName(QStringLiteral("titulo")).SetValue(Q_Instrucao->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value());
            q.Open();
            // The new charges apply only to a title still open, of origin "D", that moves to a
            // species of type "CO" at a different bank. If the bank stays the same, or one of
            // these conditions fails, the instruction is kept but the title's fine and interest
            // are not touched.
            if (q.IsEmpty() || q.FieldByName(QStringLiteral("ORIGEM")).AsString() != QLatin1String("D") ||
                q.FieldByName(QStringLiteral("TIPO")).AsString() != QLatin1String("CO") ||
                q.FieldByName(QStringLiteral("BANCO_TITULO")).Value() == q.FieldByName(QStringLiteral("BANCO_ESPECIE")).Value())
                continue;
            const MoraMulta m = CalculaMoraMulta(moeda(q.FieldByName(QStringLiteral("VALOR"))),
                                                 moeda(q.FieldByName(QStringLiteral("PERCENTUAL_MORA_DIARIA"))),
                                                 moeda(q.FieldByName(QStringLiteral("MULTA"))), config("calculo_mora"),
                                                 config("calculo_multa"));
            // The title's row is still locked by confereTitulo, called through insereInstrucao for
            // this same line, so the value read above and this update belong together.
            Query u(QStringLiteral("Data_Base"));
            u.SQL.SetText(S(InstrucaoLoteSQL::AtualizaMoraMulta));
            u.ParamByName(QStringLiteral("multa")).SetValue(Variant(m.Multa));
            u.ParamByName(QStringLiteral("mora")).SetValue(Variant(m.MoraDiaria));
            u.ParamByName(QStringLiteral("titulo")).SetValue(Q_Instrucao->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value());
            u.ExecSQL();
        }
    });
}

// Each line with its relation to the return, all or none.
void TF_Instrucao_Titulo::confirmaDevolucao()
{
    const Variant devolucaoPedido = F_DevolucaoMercadoria ? F_DevolucaoMercadoria->IdDevolucaoPedido() : Variant();
    numaTransacao([&] {
        for (Q_Instrucao->First(); !Q_Instrucao->Eof(); Q_Instrucao->Next()) {
            Variant chave;
            insereInstrucao(*Q_Instrucao, chave);
            Query r(QStringLiteral("Data_Base"));
            r.SQL.SetText(S(InstrucaoLoteSQL::RelacionaInstrucao));
            r.ParamByName(QStringLiteral("id_devolucao_pedido")).SetValue(devolucaoPedido);
            r.ParamByName(QStringLiteral("sequencial_instrucao_receber")).SetValue(chave);
            // The statement is a SELECT, but it is run for the effect of the function it calls,
            // and its result is not read.
            r.ExecSQL();
            // List 5 records the titles this return has instructed. ForaDaChave5 uses it to take
            // them off the list, and the deletion in FormClose to limit itself to them.
            InsereClausulaIn(5, Q_Instrucao->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value());
        }
    });
}

void TF_Instrucao_Titulo::b_confirmarClick(QObject *)
{
    if (!Q_Instrucao->Active() || Q_Instrucao->IsEmpty())
        return;
    // Only a refusal by confereTitulo is handled here; any other exception goes on to the caller.
    // The handler stands outside numaTransacao, so the message opens after the writes have been
    // undone, and Abort then skips the reset and the success message.
    try {
        if (devolucao)
            confirmaDevolucao();
        else
            confirmaNormal();
    } catch (const RecusaConfirmacao &r) {
        // Nothing of the confirmation was kept; the pending lines stay for the clerk.
        aviso(r.message());
        throw Abort();
    }
    // The pending lines are emptied before the list is rebuilt. chavesPendentes then excludes
    // nothing, and a confirmed title may be listed again, since an instruction does not close it.
    Atualiza_Dados();
    if (devolucao) {
        Q_Titulo->Close();
        // The fragment begins with AND and names alias T, so the return's text in Q_Titulo must
        // use that alias and end inside its WHERE clause. A second confirmation adds the same
        // condition once more, which does not change the result.
        Q_Titulo->SQL.Add(S(InstrucaoLoteSQL::ForaDaChave5));
        Q_Titulo->Open();
    } else {
        reconstroiLista();
    }
    aviso(S("Operação confirmada !"), MsgDlgType::Information);
}

void TF_Instrucao_Titulo::Atualiza_Dados()
{
    Q_Instrucao->Close();
    Q_Instrucao->Open();
    valor_total = 0;
    // A return keeps its instruction code for the titles still to be handled, while the normal
    // mode starts again with an empty code.
    if (!devolucao)
        Edit_Instrucao->SetText(QString());
    Label_Instrucao->SetCaption(QString());
    for (Edit *e : {Edit_Especie, Edit_Local, Edit_Conta})
        e->SetText(QString());
    for (Label *l : {Label_Especie, Label_Local, Label_Conta, Label_Banco, Label_Agencia})
        l->SetCaption(QString());
    contaCorrenteSelecionada.limpaDados();
    // Hiding the panel also lifts the local company filter and the demand for an account until a
    // species of type "CO" is entered again.
    PanelConta->setVisible(false);
    atualizaTotais();
    Edit_Instrucao->setFocus();
}

// --- Closing in return mode ------------------------------------------------------------------------------

void TF_Instrucao_Titulo::FormClose(QObject *Sender, CloseAction &Action)
{
    // The check is made before the inherited closing, which is reached only if the amounts agree,
    // the clerk accepts the difference or the rule does not apply.
    if (devolucao && F_DevolucaoMercadoria && ConfereAoFechar(F_DevolucaoMercadoria->Dados())) {
        Query soma(QStringLiteral("Data_Base"));
        soma.SQL.SetText(S(InstrucaoLoteSQL::SomaComplementos));
        soma.ParamByName(QStringLiteral("instrucao")).SetValue(F_DevolucaoMercadoria->CodigoInstrucaoIntegral());
        soma.ParamByName(QStringLiteral("pedido")).SetValue(F_DevolucaoMercadoria->SequencialPedido());
        soma.Open();
        // The sum covers the full-return instruction on all titles related to the order, read from
        // the database. Lines still pending in the window are not part of it.
        const Currency total = moeda(soma.Fields(0));
        const Currency desconto = F_DevolucaoMercadoria->Dados().TotalDesconto;
        // Equal amounts close without a question; 148.00 against a discount of 150.00 asks.
        if (total != desconto) {
            const QString pergunta =
                S("Valor da Instrução (R$ ") + FormatCurr(QStringLiteral("###,###,##0.00"), total) +
                S(") não confere com o Valor Total da Devolução (R$ ") +
                FormatCurr(QStringLiteral("###,###,##0.00"), desconto) + S("). Deseja Continuar!");
            // Yes accepts the difference and closes. Any other answer deletes the instructions of
            // this return and keeps the window open, so the clerk can enter them again.
            if (Dialogs::MessageDlg(pergunta, MsgDlgType::Information, mbYes | mbNo) != ModalResult::Yes) {
                // Only the instructions this return created go.
                Query apaga(QStringLiteral("Data_Base"));
                // One statement removes the instructions and their relations to the return, so
                // neither can be left without the other.
                apaga.SQL.SetText(S(InstrucaoLoteSQL::ApagaInstrucoesDaDevolucao));
                apaga.ParamByName(QStringLiteral("devolucao")).SetValue(F_DevolucaoMercadoria->IdDevolucaoPedido());
                apaga.ExecSQL();
                // Returning here skips the inherited FormClose, so the refusal to close is not
                // overridden by it.
                Action = CloseAction::None;
                return;
            }
        }
    }
    TF_Single_Form::FormClose(Sender, Action);
}
