/*
 * Two dialogs with which a clerk narrows a list query, with the helpers they share. In the first
 * the condition is free text that buttons extend, next to a list of sort columns; OK checks the
 * text, makes a trial run and leaves the finished command for Filtro to return, so that running it
 * is up to the caller. The second keeps its criteria as rows of a memory table, tries them on a
 * query of its own and, if that opens, changes and opens the caller's query itself. Both show
 * captions but store column names, and both save the caller's parameter values before rebuilding
 * the SQL and put them back afterwards.
 */
#include "foundation/lookups/C_FiltroGlobal.h"

#include "foundation/ConfiguracaoImplantacao.h"
#include "foundation/TextoSQL.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/Database.h"

#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/Application.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <optional>

namespace {

// The plain functions the server would run for `X.nome` when X has no
// column of that name: those that take one argument of a row's type (a
// table's, record, or a polymorphic one).
const char *const SqlFuncoesDaLinha = R"(SELECT DISTINCT p.proname
  FROM pg_catalog.pg_proc p
  JOIN pg_catalog.pg_type t ON t.oid = p.proargtypes[0]
 WHERE p.proname = ANY (CAST(:nomes AS text[]))
   AND p.prokind = 'f'
   AND p.pronargs >= 1
   AND p.pronargs - p.pronargdefaults <= 1
   AND t.typtype IN ('c', 'p')
 ORDER BY 1)";

// Applies when the deployment setting read in LimitaCondicaoLivre is blank.
constexpr int LimitePadraoSegundos = 10;
// What one sort or hash of a statement with a clerk's condition takes on the
// server before it goes to temporary files: with the queries and tables a
// condition may read (VerificaCondicaoLivre), some 40 of them at most.
constexpr int MemoriaPorOperacaoKb = 2048;

// Reduces a column's type to the three classes the expression builders tell apart. A type not
// listed here, such as a number, falls into Outro, so a new text or date type has to be added to
// the switch to be treated as one.
ClasseCampo classeDoCampo(const Field &f)
{
    switch (f.DataType()) {
    case FieldType::String:
    case FieldType::Memo:
        return ClasseCampo::Texto;
    case FieldType::Date:
    case FieldType::DateTime:
        return ClasseCampo::Data;
    default:
        return ClasseCampo::Outro;
    }
}

// The names keep the order of the fields, so a position in this list is also a field index;
// colunaDaLista depends on that.
QStringList nomesCampos(const DataSet &d)
{
    QStringList r;
    for (int i = 0; i < d.FieldCount(); ++i)
        r << d.Fields(i).FieldName();
    return r;
}

// Puts the strip at position 0 of the form's main layout, ahead of what is already there, and
// hands both buttons back through the reference parameters. They have no handlers yet: the
// constructors assign OnClick, and call fechaComEsc only afterwards because it needs the cancel
// button to exist.
ToolBarStrip *barraOkCancela(Form *f, SpeedButton *&ok, SpeedButton *&cancela)
{
    auto *strip = new ToolBarStrip(f);
    f->MainLayout()->insertWidget(0, strip);
    ok = strip->ToolBar1->AddButton(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    cancela = strip->ToolBar1->AddButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    return strip;
}

// Esc leaves the dialog as "&Cancela" does (Enter stays the criterion's line break).
void fechaComEsc(Form *f, SpeedButton *cancela)
{
    auto *teclas = new PopupMenu(f, QStringLiteral("TeclaEsc"));
    teclas->Add(QStringLiteral("Cancela1"), cancela->Caption(), QKeySequence(Qt::Key_Escape),
                [cancela](QObject *) { cancela->Click(); });
    f->RegisterMenu(teclas);
}

// The column name an entry of the dialog's lists stands for (its caption is
// what the clerk reads).
QString nomeDoItem(const QListWidgetItem *item)
{
    const QVariant nome = item->data(Qt::UserRole);
    // An entry without a stored name is taken by its text, which lets both kinds of entry share
    // one list.
    return nome.isValid() ? nome.toString() : item->text();
}

// A column of the list (by its name as the dialog shows it), or the refusal.
const Field &colunaDaLista(const DataSet &d, const QString &nome)
{
    const int i = ColunaDaLista(nomesCampos(d), nome);
    if (i < 0)
        throw Exception(QStringLiteral("Coluna desconhecida: %1").arg(nome));
    return d.Fields(i);
}

} // namespace

// --- TF_FiltroGlobal ------------------------------------------------------------------

TF_FiltroGlobal_Class::TF_FiltroGlobal_Class(QWidget *Owner) : Form(Owner)
{
    setObjectName(QStringLiteral("TF_FiltroGlobal"));
    SetCaption(QStringLiteral("Filtro"));
    Panel_ToolBar = barraOkCancela(this, B_OK, B_Cancela);
    B_OK->OnClick = [this](QObject *s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](QObject *s) { B_CancelaClick(s); };
    fechaComEsc(this, B_Cancela);
    // Used only for the trial run in B_OKClick and for reaching the database; the caller's query
    // is never executed by this dialog.
    Query1 = new ::Query(QStringLiteral("Data_Base"), this);

    PageControl1 = new PageControl(Client(), QStringLiteral("PageControl1"));
    Client()->AddRow(PageControl1);
    TabSheet *criterio = PageControl1->AddSheet(QStringLiteral("TabSheet1"), QStringLiteral("Critério de Seleção"));
    auto *gc = new QGridLayout;
    criterio->setLayout(gc);
    ListFieldWhere = new ListBox(criterio, QStringLiteral("ListFieldWhere"), true);
    MemoWhere = new Memo(criterio, QStringLiteral("MemoWhere"));
    gc->addWidget(new Label(criterio, QStringLiteral("Label1"), QStringLiteral("Campos disponíveis")), 0, 0);
    gc->addWidget(new Label(criterio, QStringLiteral("Label2"), QStringLiteral("Critério")), 0, 1);
    gc->addWidget(ListFieldWhere, 1, 0);
    gc->addWidget(MemoWhere, 1, 1);
    auto *grupo = new Panel(criterio, QStringLiteral("GroupBox1"));
    auto *lg = new QGridLayout(grupo);
    lg->addWidget(new Label(grupo, QStringLiteral("Label3"), QStringLiteral("Operadores")), 0, 0, 1, 4);
    struct Botao {
        const char *legenda, *dica;
        std::function<QString()> texto;
    };
    // Each entry has a caption, a hint and a function giving the text to append. The function runs
    // at the click, not here, so it sees the column selected at that moment. The comparison and
    // pattern entries ask for a value first, while the connectors and parentheses are fixed text
    // with spaces around them so that they cannot fuse with their neighbours.
    const std::vector<Botao> operadores = {
        {"=", "Igual", [this] { return Expressao(QStringLiteral("Valor igual a"), QStringLiteral("=")); }},
        {"<>", "Diferente", [this] { return Expressao(QStringLiteral("Diferente de"), QStringLiteral("<>")); }},
        {"<", "Menor", [this] { return Expressao(QStringLiteral("Menor que"), QStringLiteral("<")); }},
        {">", "Maior", [this] { return Expressao(QStringLiteral("Maior que"), QStringLiteral(">")); }},
        {"<=", "Menor ou Igual", [this] { return Expressao(QStringLiteral("Menor ou igual a"), QStringLiteral("<=")); }},
        {">=", "Maior ou Igual", [this] { return Expressao(QStringLiteral("Maior ou igual a"), QStringLiteral(">=")); }},
        {"Iniciado por", "", [this] { return ExpressaoLike(1); }},
        {"Contendo", "", [this] { return ExpressaoLike(2); }},
        {"Finalizado por", "", [this] { return ExpressaoLike(3); }},
        {"E", "", [] { return QStringLiteral(" AND "); }},
        {"OU", "", [] { return QStringLiteral(" OR "); }},
        {"(", "Abre Parênteses", [] { return QStringLiteral(" ( "); }},
        {")", "Fecha Parênteses", [] { return QStringLiteral(" ) "); }},
    };
    int n = 0;
    for (const Botao &b : operadores) {
        auto *sb = new SpeedButton(grupo, QStringLiteral("B_Operador%1").arg(n), QString::fromUtf8(b.legenda),
                                   QString::fromUtf8(b.dica));
        sb->OnClick = [this, texto = b.texto](QObject *) { Acrescenta(texto()); };
        // Four buttons to a row below the label in row 0. The 13 operators take n = 0 to 12, so
        // the last one lands in row 4, column 0, and the period button, with n = 13, in row 4,
        // column 1. Row 5 is used by the next two buttons; more than 16 buttons before them would
        // run into it.
        lg->addWidget(sb, 1 + n / 4, n % 4);
        botoes_ << sb;
        ++n;
    }
    auto *periodo = new SpeedButton(grupo, QStringLiteral("B_Periodo"), QStringLiteral("Período"));
    periodo->OnClick = [this](QObject *s) { B_PeriodoClick(s); };
    lg->addWidget(periodo, 1 + n / 4, n % 4);
    botoes_ << periodo;
    auto *limpar = new SpeedButton(grupo, QStringLiteral("B_Limpar"), QStringLiteral("&Limpar"));
    limpar->OnClick = [this](QObject *s) { B_LimparClick(s); };
    auto *restaurar = new SpeedButton(grupo, QStringLiteral("B_Restaurar"), QStringLiteral("&Restaurar"));
    restaurar->OnClick = [this](QObject *s) { B_RestaurarClick(s); };
    lg->addWidget(limpar, 5, 0);
    lg->addWidget(restaurar, 5, 1);
    botoes_ << limpar << restaurar;
    gc->addWidget(grupo, 2, 0, 1, 2);

    TabSheet *ordem = PageControl1->AddSheet(QStringLiteral("TabSheet2"), QStringLiteral("Classificação"));
    auto *go = new QGridLayout;
    ordem->setLayout(go);
    ListFieldOrder = new ListBox(ordem, QStringLiteral("ListFieldOrder"), true);
    ListFieldOrderSelect = new ListBox(ordem, QStringLiteral("ListFieldOrderSelect"), false);
    ckDesc = new CheckBox(ordem, QStringLiteral("ckDesc"), QStringLiteral("Decrescente"));
    auto *adiciona = new SpeedButton(ordem, QStringLiteral("B_Adiciona"), QStringLiteral("&Adiciona >>"));
    adiciona->OnClick = [this](QObject *s) { B_AdicionaClick(s); };
    auto *remove = new SpeedButton(ordem, QStringLiteral("B_Remove"), QStringLiteral("<< &Remove"));
    remove->OnClick = [this](QObject *s) { B_RemoveClick(s); };
    go->addWidget(new Label(ordem, QStringLiteral("Label4"), QStringLiteral("Campos disponíveis")), 0, 0);
    go->addWidget(new Label(ordem, QStringLiteral("Label5"), QStringLiteral("Classificar por")), 0, 2);
    go->addWidget(ListFieldOrder, 1, 0, 3, 1);
    go->addWidget(adiciona, 1, 1);
    go->addWidget(remove, 2, 1);
    go->addWidget(ckDesc, 3, 1);
    go->addWidget(ListFieldOrderSelect, 1, 2, 3, 1);
    ListFieldOrder->OnDblClick = [this](QObject *s) { B_AdicionaClick(s); };
    ListFieldOrderSelect->OnDblClick = [this](QObject *s) { B_RemoveClick(s); };
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    resize(620, 420);
}

// Finds a button by its exact caption, accelerator mark included, so the clear button answers to
// "&Limpar" and not to "Limpar". Besides the operators it covers the period, clear and restore
// buttons; an unknown caption gives null, which the caller has to check.
SpeedButton *TF_FiltroGlobal_Class::BotaoOperador(const QString &legenda) const
{
    for (SpeedButton *b : botoes_)
        if (b->Caption() == legenda)
            return b;
    return nullptr;
}

// Adds at the end of the criterion, wherever the cursor is. An empty text means that the builder
// had nothing to add, for example because no value was entered, and leaves the memo as it was.
void TF_FiltroGlobal_Class::Acrescenta(const QString &Texto)
{
    if (!Texto.isEmpty())
        MemoWhere->SetText(MemoWhere->Text() + Texto);
}

// Lists the stored names, not the captions, in the order of the sort. A descending entry keeps its
// suffix, as in "NOME desc", so SetOrdemCommaText can rebuild the same list from the result.
QString TF_FiltroGlobal_Class::OrdemCommaText() const
{
    QStringList nomes;
    for (int i = 0; i < ListFieldOrderSelect->count(); ++i)
        nomes << nomeDoItem(ListFieldOrderSelect->item(i));
    return CommaTextOf(nomes);
}

// Lets the list box split the text, then takes the raw entries out and adds them again through
// acrescentaColuna, which gives them a caption and a stored name. Filtro passes the list's own
// text through here to refresh captions when Legendas has changed since the entries were made.
void TF_FiltroGlobal_Class::SetOrdemCommaText(const QString &Texto)
{
    ListFieldOrderSelect->SetCommaText(Texto);
    QStringList nomes;
    for (int i = 0; i < ListFieldOrderSelect->count(); ++i)
        nomes << ListFieldOrderSelect->item(i)->text();
    ListFieldOrderSelect->clear();
    for (const QString &nome : nomes)
        acrescentaColuna(ListFieldOrderSelect, nome);
}

// Shows the caption while storing the name exactly as given. With a caption "Cliente" registered
// under "NOME", the name "nome desc" loses its 5-character suffix, is looked up as "NOME" and
// shows as "Cliente desc", while the stored value stays "nome desc". Keys of Legendas must
// therefore be in upper case; a column without a caption shows its own name.
void TF_FiltroGlobal_Class::acrescentaColuna(ListBox *Lista, const QString &nome)
{
    QString coluna = nome;
    const bool desc = coluna.endsWith(QStringLiteral(" desc"), Qt::CaseInsensitive);
    if (desc)
        coluna.chop(5);
    const QString legenda = Legendas.value(coluna.trimmed().toUpper(), coluna);
    // Passing the list to the constructor both adds the item and makes the list its owner.
    auto *item = new QListWidgetItem(desc ? legenda + QStringLiteral(" desc") : legenda, Lista);
    item->setData(Qt::UserRole, nome);
}

// Gives the field of the caller's query behind the selected entry, or null when nothing is
// selected or Filtro has not yet set MTable. A current item alone is not enough, since a list can
// have one that is not selected. The field belongs to the query and must not be deleted.
Field *TF_FiltroGlobal_Class::campoSelecionado() const
{
    QListWidgetItem *item = ListFieldWhere->currentItem();
    if (!item || !item->isSelected() || !MTable)
        return nullptr;
    return MTable->FindField(nomeDoItem(item));
}

// Formats a typed value by the class of the selected column, or as text when there is none. An
// invalid date is reported here and then leaves by Abort, so the click handler that asked for the
// value never gets to append a half-built expression.
QString TF_FiltroGlobal_Class::FormataValor(const QString &Valor)
{
    Field *campo = campoSelecionado();
    try {
        return ::FormataValor(campo ? classeDoCampo(*campo) : ClasseCampo::Texto, Valor);
    } catch (const EDataInvalida &) {
        Dialogs::MessageDlg(QStringLiteral("Data Inválida!\n\rEstilo válido : DD/MM/AAAA"), MsgDlgType::Error, mbOK);
        throw Abort();
    }
}

// Asks for the value before looking at the selection, so the clerk sees the prompt even when the
// column turns out to be missing. Both a missing column and an empty value return an empty text,
// which Acrescenta ignores. The column is written under its server name, not under its caption.
QString TF_FiltroGlobal_Class::Expressao(const QString &titulo, const QString &operador)
{
    QString valor;
    Dialogs::InputQuery(titulo, QString(), valor);
    Field *campo = campoSelecionado();
    if (!campo) {
        Dialogs::MessageDlg(QStringLiteral("Selecione um campo disponível!"), MsgDlgType::Error, mbOK);
        return {};
    }
    if (valor.isEmpty())
        return {};
    return ExpressaoComparacao(NomeColunaServidor(*campo), operador, FormataValor(valor));
}

QString TF_FiltroGlobal_Class::ExpressaoLike(int opcao)
{
    Field *campo = campoSelecionado();
    if (!campo)
        throw Exception(QStringLiteral("Nenhum campo foi selecionado !"));
    static const char *const titulos[] = {"Iniciado por", "Contendo", "Finalizado por"};
    QString valor;
    // The clamp protects only the index into the titles: 1, 2 and 3 give positions 0, 1 and 2. The
    // option itself goes on to ExpressaoPadrao unchanged, so callers have to keep to 1, 2 or 3.
    Dialogs::InputQuery(QString::fromUtf8(titulos[std::clamp(opcao, 1, 3) - 1]), QString(), valor);
    return ExpressaoPadrao(NomeColunaServidor(*campo), classeDoCampo(*campo) == ClasseCampo::Texto, opcao, valor);
}

void TF_FiltroGlobal_Class::B_PeriodoClick(QObject *)
{
    Field *campo = campoSelecionado();
    if (!campo) {
        Dialogs::MessageDlg(QStringLiteral("Selecione um campo disponível!"), MsgDlgType::Error, mbOK);
        return;
    }
    QString inicial, final_;
    Dialogs::InputQuery(QStringLiteral("Valor Inicial"), QString(), inicial);
    Dialogs::InputQuery(QStringLiteral("Valor Final"), QString(), final_);
    // Both values are formatted before anything is appended, so an invalid date in either one
    // aborts with the criterion untouched.
    const QString v1 = FormataValor(inicial);
    const QString v2 = FormataValor(final_);
    Acrescenta(ExpressaoPeriodo(NomeColunaServidor(*campo), v1, v2));
}

void TF_FiltroGlobal_Class::B_AdicionaClick(QObject *)
{
    QListWidgetItem *item = ListFieldOrder->currentItem();
    if (!item || !item->isSelected())
        return;
    // The name is copied first because the next statement destroys the item. takeItem gives up the
    // list's ownership, hence the delete.
    const QString nome = nomeDoItem(item);
    delete ListFieldOrder->takeItem(ListFieldOrder->row(item));
    acrescentaColuna(ListFieldOrderSelect, ckDesc->Checked() ? nome + QStringLiteral(" desc") : nome);
}

void TF_FiltroGlobal_Class::B_RemoveClick(QObject *)
{
    QListWidgetItem *item = ListFieldOrderSelect->currentItem();
    if (!item || !item->isSelected())
        return;
    QString nome = nomeDoItem(item);
    // The direction belongs only to the sort list, so "NOME desc" goes back among the available
    // columns as plain "NOME".
    if (nome.endsWith(QStringLiteral(" desc")))
        nome.chop(5);
    delete ListFieldOrderSelect->takeItem(ListFieldOrderSelect->row(item));
    acrescentaColuna(ListFieldOrder, nome);
}

void TF_FiltroGlobal_Class::B_LimparClick(QObject *)
{
    MemoWhere->SetText(QString());
}

void TF_FiltroGlobal_Class::B_RestaurarClick(QObject *)
{
    // StrWhere is the criterion as it stood when Filtro was last called, so this undoes the edits
    // made since then, a clearing included.
    MemoWhere->SetText(StrWhere);
}

// Loads the columns of MainTable into both lists and returns the command to run. With Oculto no
// window is shown: the stored criterion goes straight through B_OKClick, and a failure there
// leaves as Abort to the caller. Otherwise the dialog decides, and leaving it without OK returns
// the query's present SQL, so the caller can use the result either way. The criterion and the sort
// survive from one call to the next.
QString TF_FiltroGlobal_Class::Filtro(::Query *MainTable, bool Oculto)
{
    // Must come before any use of the lists or of B_OKClick, which look up columns through MTable.
    MTable = MainTable;
    ParametersValues = SalvaParametros(*MainTable);
    ParametersCount = int(ParametersValues.size());
    ListFieldWhere->clear();
    ListFieldOrder->clear();
    QStringList escolhidas;
    // The chosen sort entries show their captions too.
    SetOrdemCommaText(OrdemCommaText());
    for (int i = 0; i < ListFieldOrderSelect->count(); ++i) {
        QString e = nomeDoItem(ListFieldOrderSelect->item(i));
        // The suffix has to go before the comparison below, otherwise a column chosen as "NOME
        // desc" would not match "NOME" and would be offered for sorting a second time.
        if (e.endsWith(QStringLiteral(" desc")))
            e.chop(5);
        escolhidas << e;
    }
    for (const QString &nome : nomesCampos(*MainTable)) {
        if (SomenteColunasComLegenda && !Legendas.contains(nome.trimmed().toUpper()))
            continue;
        acrescentaColuna(ListFieldWhere, nome);
        if (ColunaDaLista(escolhidas, nome) < 0)
            acrescentaColuna(ListFieldOrder, nome);
    }
    // Taken before the dialog opens, as the text that the restore button brings back.
    StrWhere = MemoWhere->Text();
    if (Oculto) {
        B_OKClick(this);
        return ResultCommand;
    }
    if (ShowModal() == ModalResult::OK)
        return ResultCommand;
    return MainTable->SQL.Text();
}

// Sets the time and memory limits for a statement that carries a clerk's condition, each with the
// message to show when it is passed. The query object is reused, so calling with limita false
// matters too: it resets both limits left by an earlier condition.
void LimitaCondicaoLivre(Query &q, bool limita)
{
    if (!limita) {
        q.SetStatementTimeout(0, QString());
        q.SetStatementMemory(0, QString());
        return;
    }
    q.SetStatementMemory(MemoriaPorOperacaoKb,
                         QStringLiteral("A consulta com este critério de seleção passou do limite de memória e foi "
                                        "interrompida.\rRestrinja o critério de seleção."));
    const QString nome = QString::fromLatin1(CONFIG_LIMITE_FILTRO_S);
    const QString texto = ConfiguracaoImplantacaoOpcional(nome).trimmed();
    int segundos = LimitePadraoSegundos;
    // A blank setting keeps the default of 10 seconds, and "30" becomes 30000 milliseconds below.
    // Text that is no number, or a value such as 0 or 3601, raises an error instead of falling
    // back to the default, so a mistyped setting is noticed.
    if (!texto.isEmpty() && (!TryStrToInt(texto, segundos) || segundos < 1 || segundos > 3600))
        throw Exception(QStringLiteral("A configuração %1 deve ser um número de segundos entre 1 e 3600.").arg(nome));
    q.SetStatementTimeout(segundos * 1000,
                          QStringLiteral("A consulta com este critério de seleção passou de %1 segundos e foi "
                                         "interrompida.\rRestrinja o critério de seleção.")
                              .arg(segundos));
}

// PostgreSQL reads X.nome as nome(X) when X has no such column, so a name after a dot can call a
// function without any parentheses in the text. The names travel as one array parameter, and the
// first match in name order is reported. Arguments beyond the first do not exclude a function if
// they have defaults: 3 arguments with 2 defaults leave 1 required, which counts. An empty list
// saves the query.
void RecusaFuncaoPorAtributo(Database &base, const QStringList &nomes)
{
    if (nomes.isEmpty())
        return;
    Query q(base);
    q.SQL.SetText(QString::fromUtf8(SqlFuncoesDaLinha));
    q.ParamByName(QStringLiteral("nomes")).SetAsStrings(nomes);
    q.Open();
    if (!q.IsEmpty())
        throw Exception(QStringLiteral("O critério não pode chamar a função %1.").arg(q.Fields(0).AsString()));
}

// Turns the dialog's state into ResultCommand and accepts the dialog only if a trial run succeeds.
// The checks come first, since the trial sends the clerk's text to the server. A failure at any
// step shows one message and leaves by Abort before the modal result is set, so the caller never
// receives a command that failed.
void TF_FiltroGlobal_Class::B_OKClick(QObject *)
{
    try {
        // Each part on its own: the parentheses around it must not be closable from inside.
        QStringList aposPonto = VerificaCondicaoLivre(MemoWhere->Text());
        // The extra condition goes through the same check, and the names found in both parts are
        // looked up together.
        aposPonto << VerificaCondicaoLivre(CONDICAO_EXTRA);
        if (Database *db = Query1->GetDatabase())
            RecusaFuncaoPorAtributo(*db, aposPonto);
        const QString condicao = CondicaoFiltro(MemoWhere->Text(), CONDICAO_EXTRA);
        // Every sort entry must be a column of the list; it is written as the
        // server names it.
        QStringList entradas;
        for (int i = 0; i < ListFieldOrderSelect->count(); ++i) {
            QString e = nomeDoItem(ListFieldOrderSelect->item(i)).trimmed();
            const bool desc = e.endsWith(QStringLiteral(" desc"), Qt::CaseInsensitive);
            if (desc)
                e.chop(5);
            // An entry "nome desc" is split into "nome" and its direction, the column is found in
            // the list, and the suffix is put back after the server's name. A name that matches no
            // column raises an error here, so free text cannot enter the sort.
            const QString nome = NomeColunaServidor(colunaDaLista(*MTable, e.trimmed()));
            entradas << (desc ? nome + QStringLiteral(" desc") : nome);
        }
        const QString ordem = entradas.isEmpty() ? QString() : AjustaOrdemDecrescente(CommaTextOf(entradas).trimmed());
        // The returned command and the trial below share table, condition and order and differ
        // only in the last argument, so a change to one has to be made to the other.
        ResultCommand = ComandoFiltro(SQL_MAINTABLE, condicao, ordem, false);
        Query1->Close();
        Query1->SQL.SetText(ComandoFiltro(SQL_MAINTABLE, condicao, ordem, true));
        RestauraParametros(*Query1, ParametersValues);
        // Only a statement with a condition is limited; with none, limits from a previous trial
        // are lifted.
        LimitaCondicaoLivre(*Query1, !condicao.isEmpty());
        {
            // The proof runs the clerk's text where nothing can be written.
            std::optional<ScopedReadOnly> somenteLeitura;
            if (Database *db = Query1->GetDatabase())
                somenteLeitura.emplace(*db);
            // Opening makes the server parse and run the statement, which is where errors in the
            // criterion appear. The rows are not used. The inner block ends the read-only state as
            // soon as the trial is over, also when Open throws.
            Query1->Open();
            Query1->Close();
        }
    } catch (const std::exception &e) {
        // The failure may have come at any point, so the trial query is closed before the message
        // waits for the clerk.
        Query1->Close();
        const auto *ex = dynamic_cast<const Exception *>(&e);
        Dialogs::MessageDlg(QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r")
                                + (ex ? ex->message() : QString::fromUtf8(e.what())),
                            MsgDlgType::Error, mbOK);
        throw Abort();
    }
    SetModalResult(ModalResult::OK);
}

void TF_FiltroGlobal_Class::B_CancelaClick(QObject *)
{
    SetModalResult(ModalResult::Cancel);
}

// --- TF_FiltroGlobal2 -----------------------------------------------------------------

void TF_FiltroGlobal2_Class::CriaTabelaCriterios(MemTable &Tabela)
{
    // Closing and clearing first lets the same table be set up again without doubling its columns.
    // The order of the fields matters beyond this method: CopiaCriterios pairs them by position.
    Tabela.Close();
    Tabela.ClearFields();
    Tabela.AddField(QStringLiteral("CONECTOR"), FieldType::String, 2);
    Tabela.AddField(QStringLiteral("CAMPO"), FieldType::String, 30);
    Tabela.AddField(QStringLiteral("OPERADOR"), FieldType::String, 15);
    Tabela.AddField(QStringLiteral("VALOR1"), FieldType::String, 40);
    Tabela.AddField(QStringLiteral("VALOR2"), FieldType::String, 40);
}

TF_FiltroGlobal2_Class::TF_FiltroGlobal2_Class(QWidget *Owner) : Form(Owner)
{
    setObjectName(QStringLiteral("TF_FiltroGlobal2"));
    SetCaption(QStringLiteral("Filtro"));
    Panel_ToolBar = barraOkCancela(this, B_OK, B_Cancela);
    B_OK->OnClick = [this](QObject *) {
        // Focus leaves the current editor before the window closes, since data-bound editors
        // commonly hand their text to the record when they lose it.
        DefocusControl();
        SetModalResult(ModalResult::OK);
    };
    B_Cancela->OnClick = [this](QObject *) { SetModalResult(ModalResult::Cancel); };
    fechaComEsc(this, B_Cancela);
    QryTeste = new ::Query(QStringLiteral("Data_Base"), this);

    Q_Criterio = new MemTable(this);
    CriaTabelaCriterios(*Q_Criterio);
    Q_Criterio->SetCachedUpdates(true);
    // A new row starts as a usable criterion: connector E, operator IGUAL and the first column on
    // offer. CampoDefault is read when the row is made, because Filtro fills it in only after this
    // constructor has run. A column that is already set is kept.
    Q_Criterio->OnNewRecord += [this](DataSet &d) {
        d.FieldByName(QStringLiteral("CONECTOR")).SetAsString(QStringLiteral("E"));
        d.FieldByName(QStringLiteral("OPERADOR")).SetAsString(QStringLiteral("IGUAL"));
        if (d.FieldByName(QStringLiteral("CAMPO")).AsString().isEmpty())
            d.FieldByName(QStringLiteral("CAMPO")).SetAsString(CampoDefault);
    };
    // The operator can differ from row to row, so which value may be edited is worked out again
    // whenever the current row changes or a new one is inserted.
    Q_Criterio->AfterScroll += [this](DataSet &) { atualizaEdicaoValores(); };
    Q_Criterio->AfterInsert += [this](DataSet &) { atualizaEdicaoValores(); };

    Client()->AddRow(new Label(Client(), QStringLiteral("Label1"), QStringLiteral("Critério de Seleção")));
    auto *linha = new Panel(Client(), QStringLiteral("Panel1"));
    auto *l = new QHBoxLayout(linha);
    l->setContentsMargins(0, 0, 0, 0);
    CB_Conector = new DBComboBox(linha, QStringLiteral("CB_Conector"), {QStringLiteral("E"), QStringLiteral("OU")},
                                 Q_Criterio, QStringLiteral("CONECTOR"));
    // Starts without items, as the columns are known only once Filtro receives a query.
    CB_Campo = new DBComboBox(linha, QStringLiteral("CB_Campo"), {}, Q_Criterio, QStringLiteral("CAMPO"));
    CB_Operador = new DBComboBox(linha, QStringLiteral("CB_Operador"), OperadoresCriterio(), Q_Criterio,
                                 QStringLiteral("OPERADOR"));
    E_Valor1 = new DBEdit(linha, QStringLiteral("E_Valor1"), Q_Criterio, QStringLiteral("VALOR1"));
    E_Valor2 = new DBEdit(linha, QStringLiteral("E_Valor2"), Q_Criterio, QStringLiteral("VALOR2"));
    for (QWidget *w : {static_cast<QWidget *>(CB_Conector), static_cast<QWidget *>(CB_Campo),
                       static_cast<QWidget *>(CB_Operador), static_cast<QWidget *>(E_Valor1),
                       static_cast<QWidget *>(E_Valor2)})
        l->addWidget(w);
    B_Insere = new SpeedButton(linha, QStringLiteral("B_Insere"), QStringLiteral("+"), QStringLiteral("Inserir"));
    B_Insere->OnClick = [this](QObject *) { Q_Criterio->Append(); };
    B_Exclui = new SpeedButton(linha, QStringLiteral("B_Exclui"), QStringLiteral("-"), QStringLiteral("Excluir"));
    B_Exclui->OnClick = [this](QObject *) {
        if (!Q_Criterio->IsEmpty())
            Q_Criterio->Delete();
    };
    l->addWidget(B_Insere);
    l->addWidget(B_Exclui);
    Client()->AddRow(linha);
    DBCtrlGrid1 = new DBGrid(Client(), QStringLiteral("DBCtrlGrid1"), Q_Criterio);
    DBCtrlGrid1->AddColumn(QStringLiteral("CONECTOR"), QString());
    DBCtrlGrid1->AddColumn(QStringLiteral("CAMPO"), QStringLiteral("Campo"));
    DBCtrlGrid1->AddColumn(QStringLiteral("OPERADOR"), QStringLiteral("Operador"));
    DBCtrlGrid1->AddColumn(QStringLiteral("VALOR1"), QStringLiteral("Valor"));
    DBCtrlGrid1->AddColumn(QStringLiteral("VALOR2"), QString());
    Client()->AddRow(DBCtrlGrid1);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    resize(640, 320);
}

void TF_FiltroGlobal2_Class::atualizaEdicaoValores()
{
    // Value 2 only for ENTRE; value 1 not for NULO.
    const QString op = Q_Criterio->Active() && !Q_Criterio->IsEmpty()
                           ? Q_Criterio->FieldByName(QStringLiteral("OPERADOR")).AsString().trimmed()
                           : QString();
    // With a closed or empty table op is empty, which makes value 1 editable and value 2
    // read-only, the same as for IGUAL.
    E_Valor2->SetReadOnly(op != QLatin1String("ENTRE"));
    E_Valor1->SetReadOnly(op == QLatin1String("NULO"));
}

// Shows the dialog and, on OK, applies the criteria to MTable and opens it. The result is told
// through OK, which becomes true only after that open. Cancelling, an invalid date or a failed
// test leaves the SQL of MTable as it was.
void TF_FiltroGlobal2_Class::Filtro(::Query *MTable)
{
    QStringList colunas, legendas;
    for (const QString &c : nomesCampos(*MTable)) {
        const QString legenda = Legendas.value(c.toUpper());
        if (legenda.isEmpty() && SomenteColunasComLegenda)
            continue;
        colunas << c;
        legendas << (legenda.isEmpty() ? c : legenda);
    }
    CB_Campo->clear();
    CB_Campo->addItems(legendas);
    // Captions and column names are filled side by side and must stay the same length: the clerk
    // picks a caption, and the name at the same position is what goes with it.
    CB_Campo->Values = colunas;
    CB_Campo->Reload();
    CampoDefault = colunas.value(0);
    Field &operador = Q_Criterio->FieldByName(QStringLiteral("OPERADOR"));
    // Drops values that the new operator does not use, so that they cannot slip into the criterion
    // unseen. NULO meets both conditions and clears both values, IGUAL clears only the second and
    // ENTRE keeps the two.
    operador.OnChange = [this](Field &f) {
        const QString op = f.AsString().trimmed();
        if (op == QLatin1String("NULO"))
            Q_Criterio->FieldByName(QStringLiteral("VALOR1")).Clear();
        if (op != QLatin1String("ENTRE"))
            Q_Criterio->FieldByName(QStringLiteral("VALOR2")).Clear();
        atualizaEdicaoValores();
    };
    ParametersValues = SalvaParametros(*MTable);
    const QStringList trabalho = EnvolveLista(MTable->SQL.Lines());
    Q_Criterio->First();
    OK = false;
    atualizaEdicaoValores();
    const ModalResult r = ShowModal();
    if (r != ModalResult::OK)
        return;
    // Settles a row still being inserted or edited before the loop below moves through the table.
    Q_Criterio->CheckBrowseMode();

    QStringList linhas;
    bool valido = true;
    try {
        // Tells LinhaCriterio which row opens the condition, as its connector has nothing before
        // it to join. With no rows at all linhas stays empty, and the test still goes ahead.
        bool primeiro = true;
        for (Q_Criterio->First(); !Q_Criterio->Eof(); Q_Criterio->Next()) {
            const Field &campo = colunaDaLista(*MTable, Q_Criterio->FieldByName(QStringLiteral("CAMPO")).AsString());
            const Criterio c{Q_Criterio->FieldByName(QStringLiteral("CONECTOR")).AsString(), NomeColunaServidor(campo),
                             Q_Criterio->FieldByName(QStringLiteral("OPERADOR")).AsString(),
                             Q_Criterio->FieldByName(QStringLiteral("VALOR1")).AsString(),
                             Q_Criterio->FieldByName(QStringLiteral("VALOR2")).AsString()};
            linhas << LinhaCriterio(c, primeiro, classeDoCampo(campo));
            primeiro = false;
        }
    } catch (const EDataInvalida &) {
        ParametersValues.clear();
        Dialogs::MessageDlg(QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA"), MsgDlgType::Error, mbOK);
        throw Abort();
    } catch (const Exception &) {
        // An unknown column, connector or operator fails like a statement
        // the server refuses.
        valido = false;
    }

    // The test and the final command are both built from these parts and the same lines, so what
    // has been tried is what gets applied.
    const PartesFiltro partes = SeparaPartesFiltro(trabalho);
    bool aberto = false;
    if (valido) {
        QryTeste->Close();
        QryTeste->SQL.Assign(TesteCriterios(partes, linhas));
        // A refusal by the server is not passed on: aberto stays false, and the clerk gets the
        // general message below.
        try {
            RestauraParametros(*QryTeste, ParametersValues);
            QryTeste->Open();
            aberto = QryTeste->Active();
        } catch (const std::exception &) {
        }
        QryTeste->Close();
    }
    if (aberto) {
        // MTable is touched only from here on, after the test has opened. The parameters are
        // restored on the new SQL before it is opened, and the saved copy is dropped once used.
        MTable->SQL.Assign(ComandoCriterios(partes, linhas));
        RestauraParametros(*MTable, ParametersValues);
        ParametersValues.clear();
        MTable->Open();
        OK = true;
    } else {
        ParametersValues.clear();
        Dialogs::MessageDlg(QStringLiteral("Erro no Critério de Seleção!"), MsgDlgType::Error, mbOK);
    }
}

// Copies the rows of one criteria table to another, pairing fields by position and not by name, up
// to the shorter of the two: with 5 fields against 4, the fifth is left alone. Destino is reopened
// first, so it ends up open even when Origem is closed and nothing is copied. The copy moves the
// current row of Origem and leaves it at the end.
void CopiaCriterios(DataSet &Destino, DataSet &Origem)
{
    Destino.Close();
    Destino.Open();
    if (!Origem.Active())
        return;
    // A row still being edited in Origem is settled first, so the loop reads finished rows.
    Origem.CheckBrowseMode();
    for (Origem.First(); !Origem.Eof(); Origem.Next()) {
        Destino.Append();
        for (int i = 0; i < Destino.FieldCount() && i < Origem.FieldCount(); ++i)
            Destino.Fields(i).SetValue(Origem.Fields(i).Value());
        Destino.Post();
    }
}
