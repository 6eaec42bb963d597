/*
 * Runs the list of closed, cancelled and denied purchase invoices, saves header edits and opens
 * the windows that work on the selected invoice. The filters feed Q_Nota_Entrada each time it
 * opens, through its BeforeOpen handler. A post of that query, from the record window or from the
 * list itself, goes through Q_Nota_EntradaBeforePost, which gathers a ContextoGravacao, applies
 * the rules and aborts on a refusal. v_AprovacaoTituloPagar turns the same list and record window
 * into a viewer, which the two functions at the end use to show one invoice.
 */
#include "purchases/invoices/U_NotasEntrada.h"

#include "foundation/PesquisaLista.h"
#include "foundation/U_KAVRO.h"
#include "foundation/U_eDoc.h"
#include "foundation/ContaContabil.h"
#include "foundation/forms/U_Controles.h"
#include "purchases/invoices/NotasEntradaRegras.h"
#include "purchases/invoices/NotasEntradaSQL.h"
#include "purchases/invoices/U_HistoricoAlteracaoNFEntrada.h"
#include "purchases/invoices/U_NotasEntradaDetalhe.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <QHBoxLayout>

#include <memory>
#include <optional>
#include <utility>

TF_NotasEntrada *F_NotasEntrada = nullptr;

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

Query *consulta(QObject *dono, const char *nome, const QString &sql)
{
    auto *q = new Query(QStringLiteral("Data_Base"), dono);
    q->setObjectName(QString::fromLatin1(nome));
    q->SQL.SetText(sql);
    return q;
}

// The function object lives inside this accessor and is built on first use, so a registration made
// during another unit's static initialisation still finds it constructed.
std::function<bool()> &aprovacaoAberta()
{
    static std::function<bool()> f;
    return f;
}

// The CCe column's background (13434363: red 251, green 253, blue 204).
const QColor FundoCCe(251, 253, 204);

} // namespace

// Keeps one callback: a later registration replaces the earlier one, and an empty function removes
// it.
void RegistraAprovacaoFinanceiraAberta(std::function<bool()> Aberta) { aprovacaoAberta() = std::move(Aberta); }

// The first test guards the call, since calling an empty std::function throws. Before anything is
// registered the answer is false.
bool AprovacaoFinanceiraAberta() { return aprovacaoAberta() && aprovacaoAberta()(); }

TF_NotasEntrada::TF_NotasEntrada(QWidget *Owner) : TF_EntryGrid2(Owner)
{
    setObjectName(QStringLiteral("F_NotasEntrada"));
    SetCaption(QStringLiteral("Notas Entrada"));

    Q_Nota_Entrada = consulta(this, "Q_Nota_Entrada", NotasEntradaSQL::Lista());
    // Only a modify statement is supplied, which fits a list where invoices are neither created
    // nor deleted. It has to write the header itself because the list is a query with computed
    // columns.
    Upd_Nota_Entrada.ModifySQL.SetText(NotasEntradaSQL::AlteraCabecalho());
    Q_Nota_Entrada->SetUpdateObject(&Upd_Nota_Entrada);
    Q_Nota_Entrada->SetCachedUpdates(true);
    Q_Empresa = consulta(this, "Q_Empresa", S(NotasEntradaSQL::Empresas));
    Q_Categoria = consulta(this, "Q_Categoria", S(NotasEntradaSQL::Categoria));
    Q_ConfigKavro = consulta(this, "Q_ConfigKavro", S(NotasEntradaSQL::ConfigKavro));
    Q_NotaEntradaParametro = consulta(this, "Q_NotaEntradaParametro", S(NotasEntradaSQL::NotaEntradaParametro));

    // Filters.
    Combo_Empresa = new ComboBox(Client(), QStringLiteral("Combo_Empresa"));
    Client()->AddRow(QStringLiteral("Empresa"), Combo_Empresa);
    AdrockDateTimeEdit1 = new Edit(Client(), QStringLiteral("AdrockDateTimeEdit1"));
    AdrockDateTimeEdit2 = new Edit(Client(), QStringLiteral("AdrockDateTimeEdit2"));
    for (Edit *e : {AdrockDateTimeEdit1, AdrockDateTimeEdit2})
        e->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
    CkbFechadas = new CheckBox(Client(), QStringLiteral("CkbFechadas"), QStringLiteral("Fechadas"));
    CkbCanceladas = new CheckBox(Client(), QStringLiteral("CkbCanceladas"), QStringLiteral("Canceladas"));
    CkbDenegadas = new CheckBox(Client(), QStringLiteral("CkbDenegadas"), QStringLiteral("Denegadas"));
    for (CheckBox *c : {CkbFechadas, CkbCanceladas, CkbDenegadas})
        c->SetChecked(true);
    b_executa = new SpeedButton(Client(), QStringLiteral("b_executa"), QStringLiteral("Executa"));
    auto *periodo = new QWidget(Client());
    auto *linha = new QHBoxLayout(periodo);
    linha->setContentsMargins(0, 0, 0, 0);
    // The list's type is spelled out because the elements are of different widget classes and
    // could not be deduced as one type.
    for (QWidget *w : std::initializer_list<QWidget *>{AdrockDateTimeEdit1, AdrockDateTimeEdit2, CkbFechadas,
                                                       CkbCanceladas, CkbDenegadas, b_executa})
        linha->addWidget(w);
    linha->addStretch();
    Client()->AddRow(QStringLiteral("Período"), periodo);

    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_Nota_Entrada);
    const struct {
        const char *campo, *titulo;
        int largura;
    } colunas[] = {{"CODIGO_MODELO_DOCUMENTO", "Mod.", 40},   {"ESPECIE", "Esp.", 45},
                   {"SERIE", "Série", 40},                    {"NOTA_ENTRADA", "Documento", 90},
                   {"DESC_SITUACAO", "Situação", 110},        {"DESC_FORMA_EMISSAO", "Modo", 80},
                   {"SEQUENCIAL_CATEGORIA_ENTRADA", "Categoria", 65}, {"CODIGO_CLIENTE_FORNECEDOR", "Remetente", 70},
                   {"NOME_CLIENTE_FORNECEDOR", "Razão Social", 220}, {"DATA_EMISSAO", "Emissão", 75},
                   {"DATA_ENTRADA", "Entrada", 75},           {"VALOR_TOTAL", "Valor Total", 95},
                   {"CCE", "CCe", 40},                        {"CRIACAO", "Criação", 130}};
    for (const auto &c : colunas)
        DBGrid1->AddColumn(QString::fromLatin1(c.campo), S(c.titulo), c.largura);
    DBGrid1->SetReadOnly(true);
    DBGrid1->OnTitleClick = [this](DBGridColumn *c) { OrdenaGridPorColuna(DBGrid1, c); };
    DBGrid1->OnDblClick = [this](QObject *s) { B_AlteraClick(s); };
    // Chooses the colours of one cell. The CCE background is set before the early return for the
    // selected row, so that column keeps its colour there too.
    DBGrid1->OnCellColors = [this](int linha, DBGridColumn *coluna, bool selecionada) {
        CellColors c;
        if (coluna && coluna->FieldName.compare(QLatin1String("CCE"), Qt::CaseInsensitive) == 0)
            c.Background = FundoCCe;
        // White text applies while the grid has the focus; once the focus leaves, the selected row
        // shows its situation colour again.
        if (selecionada && DBGrid1->hasFocus()) {
            c.Text = Qt::white;
            return c;
        }
        // The values are taken from the grid's model at the row being painted, not from the
        // query's current record, which is usually another row. FindField is tested because a
        // closed query may have no such fields.
        const Field *situacao = Q_Nota_Entrada->FindField(QStringLiteral("SITUACAO"));
        const Field *baixa = Q_Nota_Entrada->FindField(QStringLiteral("DATA_BAIXA_DIVERGENCIA"));
        if (situacao && baixa)
            c.Text = CorDoTexto(DBGrid1->Model()->ValueAt(linha, *situacao).toString(),
                                !DBGrid1->Model()->ValueAt(linha, *baixa).isNull());
        return c;
    };
    Grid = DBGrid1;
    Client()->AddRow(DBGrid1);

    // Tool bar and menu.
    BtneDoc = AddButton(QStringLiteral("BtneDoc"), QStringLiteral("e&Doc"), QStringLiteral("Abrir gerenciador eDoc"));
    btnCartaCorrecao = AddButton(QStringLiteral("btnCartaCorrecao"), S("&Carta Correção"));
    btnHistorico = AddButton(QStringLiteral("btnHistorico"), S("&Histórico"));
    btnEventos = AddButton(QStringLiteral("btnEventos"), QStringLiteral("E&ventos"));
    // F9 can arrive while the button is disabled, so the menu action asks the button before
    // running the list.
    ExecutaConsulta1 = PopupMenu1->Add(QStringLiteral("ExecutaConsulta1"), QStringLiteral("Executa Consulta"),
                                       QKeySequence(Qt::Key_F9), [this](QObject *s) {
                                           if (b_executa->Enabled())
                                               b_executaClick(s);
                                       });
    eDoc1 = PopupMenu1->Add(QStringLiteral("eDoc1"), QStringLiteral("eDoc"), QKeySequence(Qt::CTRL | Qt::Key_E),
                            [this](QObject *s) { BtneDocClick(s); });
    CartaCorrecao1 = PopupMenu1->Add(QStringLiteral("CartaCorrecao1"), S("Carta Correção"),
                                     QKeySequence(Qt::CTRL | Qt::Key_R), [this](QObject *s) { btnCartaCorrecaoClick(s); });
    Historico1 = PopupMenu1->Add(QStringLiteral("Historico1"), S("Histórico"), QKeySequence(Qt::CTRL | Qt::Key_H),
                                 [this](QObject *s) { btnHistoricoClick(s); });
    b_executa->OnClick = [this](QObject *s) { b_executaClick(s); };
    BtneDoc->OnClick = [this](QObject *s) { BtneDocClick(s); };
    btnCartaCorrecao->OnClick = [this](QObject *s) { btnCartaCorrecaoClick(s); };
    btnHistorico->OnClick = [this](QObject *s) { btnHistoricoClick(s); };
    btnEventos->OnClick = [this](QObject *s) { btnEventosClick(s); };
    // Invoices are neither created nor deleted here.
    for (SpeedButton *b : {B_Novo, B_Exclui})
        b->setVisible(false);
    // Disabled as well as hidden, so that the items cannot be run through a shortcut either.
    for (MenuItem *m : {Novo1, Exclui1, Permissoes1}) {
        m->SetVisible(false);
        m->SetEnabled(false);
    }

    // The record window edits this same query, handed over in B_AlteraClick, so its posts run
    // these handlers as well as the list's own.
    Q_Nota_Entrada->BeforeOpen += [this](DataSet &d) { Q_Nota_EntradaBeforeOpen(d); };
    Q_Nota_Entrada->AfterOpen += [this](DataSet &d) { Q_Nota_EntradaAfterOpen(d); };
    Q_Nota_Entrada->AfterScroll += [this](DataSet &d) { Q_Nota_EntradaAfterScroll(d); };
    Q_Nota_Entrada->BeforePost += [this](DataSet &d) { Q_Nota_EntradaBeforePost(d); };
    Q_Nota_Entrada->AfterPost += [this](DataSet &d) { Q_Nota_EntradaAfterPost(d); };
    Q_Empresa->AfterOpen += [this](DataSet &) { preencheEmpresas(); };
    // Combo items count from 0 and records from 1: item 2 selects record 3. This holds only while
    // the combo keeps the order of Q_Empresa's rows. The current row of Q_Empresa, not the combo,
    // is what the list's opening reads.
    Combo_Empresa->OnChange = [this](QObject *) {
        if (Q_Empresa->Active() && Combo_Empresa->ItemIndex() >= 0)
            Q_Empresa->SetRecNo(Combo_Empresa->ItemIndex() + 1);
    };
}

void TF_NotasEntrada::FormCreate(QObject *Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = Q_Nota_Entrada;
    v_AprovacaoTituloPagar = false;
    // Created without an owner, so FormDestroy has to free it. Lista gives the window its way back
    // to this list.
    F_NotasEntradaDetalhe = Form::CreateForm<TF_NotasEntradaDetalhe>(nullptr);
    F_NotasEntradaDetalhe->Lista = this;
}

void TF_NotasEntrada::FormDestroy(QObject *Sender)
{
    TF_EntryGrid2::FormDestroy(Sender);
    if (F_NotasEntradaDetalhe) {
        // The window goes even when the database refuses the flag.
        try {
            F_NotasEntradaDetalhe->SetarNotaSuprimento(false);
        } catch (const std::exception &e) {
            Application::HandleException(this, e);
        }
        // The global pointer is emptied before the window is freed, so code that tests it during
        // the destruction finds null instead of a window half gone.
        std::exchange(F_NotasEntradaDetalhe, nullptr)->Free();
    }
}

void TF_NotasEntrada::preencheEmpresas() { PreencheEmpresas(*Q_Empresa, *Combo_Empresa); }

void TF_NotasEntrada::SelecionaEmpresa(double Codigo) { ::SelecionaEmpresa(*Q_Empresa, *Combo_Empresa, Codigo); }

void TF_NotasEntrada::FormShow(QObject *Sender)
{
    // Read again at each showing. Opening Q_Empresa refills the combo through its AfterOpen
    // handler, so this must come before SelecionaEmpresa.
    for (Query *q : {Q_ConfigKavro, Q_Empresa}) {
        q->Close();
        q->Open();
    }
    SelecionaEmpresa(RetornaEmpresa().toDouble());
    const QString hoje = FormatDateTime(QStringLiteral("dd/mm/yyyy"), DateTime::today());
    AdrockDateTimeEdit1->SetText(hoje);
    AdrockDateTimeEdit2->SetText(hoje);
    // Returns the list to normal use after a viewer call, which leaves this flag true and CHAVE
    // bound to a single invoice.
    v_AprovacaoTituloPagar = false;
    Q_Nota_Entrada->ParamByName(QStringLiteral("CHAVE")).SetAsInteger(0);
    TF_EntryGrid2::FormShow(Sender);
    CarregaSituacoes();
}

void TF_NotasEntrada::CarregaSituacoes()
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(NotasEntradaSQL::SituacaoTelas));
    // Pairs each situation code with its filter box. The colour put in the box's palette below is
    // also the one CorDoTexto reads for the grid's rows, so changing a palette here recolours the
    // list.
    const std::pair<const char *, CheckBox *> caixas[] = {{"C", CkbCanceladas}, {"R", CkbDenegadas}, {"F", CkbFechadas}};
    for (const auto &[situacao, caixa] : caixas) {
        // One query serves the three situations, so it is closed before each new parameter value
        // and opened again.
        q.Close();
        q.ParamByName(QStringLiteral("SITUACAO")).SetAsString(QString::fromLatin1(situacao));
        q.Open();
        caixa->setText(q.FieldByName(QStringLiteral("SITUACAO")).AsString());
        QPalette p = caixa->palette();
        p.setColor(QPalette::WindowText, CorPeloNome(q.FieldByName(QStringLiteral("COR_LABEL")).AsString()));
        caixa->setPalette(p);
    }
}

QColor TF_NotasEntrada::CorDoTexto(const QString &Situacao, bool DivergenciaBaixada) const
{
    // The check boxes are the store of the situation colours; until CarregaSituacoes has run they
    // give their default text colour.
    const auto cor = [](const CheckBox *c) { return c->palette().color(QPalette::WindowText); };
    switch (CorDaSituacao(Situacao, DivergenciaBaixada)) {
    case CorDaNota::Fechada:
        return cor(CkbFechadas);
    case CorDaNota::Cancelada:
        return cor(CkbCanceladas);
    case CorDaNota::Denegada:
        return cor(CkbDenegadas);
    case CorDaNota::Normal:
        break;
    }
    // An invalid colour stands for no colour of its own and leaves the choice to the grid.
    return QColor();
}

void TF_NotasEntrada::b_executaClick(QObject *)
{
    const HourglassCursor espera;
    // Reopening is what applies the filters: BeforeOpen reads them afresh. CHAVE is left as it was
    // bound, so a list positioned on one invoice stays limited to it.
    Q_Nota_Entrada->Close();
    Q_Nota_Entrada->Open();
}

// --- The query ---------------------------------------------------------------------------------

void TF_NotasEntrada::Q_Nota_EntradaBeforeOpen(DataSet &)
{
    Query &q = *Q_Nota_Entrada;
    // With no company row to read, the parameter becomes 0, which the list takes as all companies.
    const bool comEmpresa = Q_Empresa->Active() && !Q_Empresa->IsEmpty();
    q.ParamByName(QStringLiteral("CODIGO_EMPRESA"))
        .SetAsInteger(comEmpresa ? Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger() : 0);
    q.ParamByName(QStringLiteral("DATA_INICIAL")).SetAsDate(StrToDate(AdrockDateTimeEdit1->Text()));
    q.ParamByName(QStringLiteral("DATA_FINAL")).SetAsDate(StrToDate(AdrockDateTimeEdit2->Text()));
    const auto marca = [](CheckBox *c) { return c->Checked() ? QStringLiteral("S") : QStringLiteral("N"); };
    q.ParamByName(QStringLiteral("FECHADA")).SetAsString(marca(CkbFechadas));
    q.ParamByName(QStringLiteral("CANCELADA")).SetAsString(marca(CkbCanceladas));
    q.ParamByName(QStringLiteral("DENEGADA")).SetAsString(marca(CkbDenegadas));
    // Only an unbound CHAVE gets 0. PosicionaListaNaNota binds an invoice key before opening, and
    // writing 0 without the test would lose it.
    if (!q.ParamByName(QStringLiteral("CHAVE")).Bound())
        q.ParamByName(QStringLiteral("CHAVE")).SetAsInteger(0);
}

void TF_NotasEntrada::Q_Nota_EntradaAfterOpen(DataSet &DataSet)
{
    // The number mask follows the chosen company, or the user's with "<Todas>".
    double empresa = Q_Empresa->Active() && !Q_Empresa->IsEmpty()
                         ? Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat()
                         : 0;
    // The "<Todas>" row has no company of its own, and the parameter row must belong to one, so
    // the user's company stands in. Example: 0 in the combo and user company 3 reads the
    // parameters of 3.
    if (empresa <= 0)
        empresa = RetornaEmpresa().toDouble();
    Q_NotaEntradaParametro->Close();
    Q_NotaEntradaParametro->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(empresa);
    Q_NotaEntradaParametro->Open();
    // FormShow and PosicionaListaNaNota open this query beforehand; it is opened here just for the
    // case where neither has run.
    if (!Q_ConfigKavro->Active())
        Q_ConfigKavro->Open();
    // The company's number mask is applied for the IVA country alone; elsewhere NOTA_ENTRADA keeps
    // its own format.
    if (!Q_ConfigKavro->IsEmpty() &&
        Q_ConfigKavro->FieldByName(QStringLiteral("CODIGO_PAIS_EMPRESA")).AsInteger() == PaisIVA) {
        const QString mascara = Q_NotaEntradaParametro->IsEmpty()
                                    ? QString()
                                    : Q_NotaEntradaParametro->FieldByName(QStringLiteral("MASCARA_NUMERO_DOCUMENTO")).AsString();
        Field &numero = DataSet.FieldByName(QStringLiteral("NOTA_ENTRADA"));
        numero.SetDisplayFormat(mascara);
        numero.SetEditMask(mascara);
    }
    for (const char *c : {"TOTAL_PRODUTOS", "DESCONTOS", "FRETE", "DESPESAS_ACESSORIAS", "VALOR_TOTAL", "VALOR_IPI",
                          "VALOR_SERVICO", "PESO_BRUTO", "PESO_LIQUIDO"})
        DataSet.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral("###,###,##0.00"));
    DataSet.FieldByName(QStringLiteral("SUBSTITUICAO_ICMS")).SetDisplayFormat(QStringLiteral(",0.00"));
    DataSet.FieldByName(QStringLiteral("CHAVE_ACESSO_NFE"))
        .SetEditMask(QStringLiteral("99-9999-99.999.999/9999-99-99-999-999999999-999999999-9;0;_"));
}

void TF_NotasEntrada::Q_Nota_EntradaAfterScroll(DataSet &DataSet)
{
    // An empty list has no record to read or edit, so the buttons keep their last state.
    if (DataSet.IsEmpty())
        return;
    Field &historico = DataSet.FieldByName(QStringLiteral("HISTORICO"));
    // A viewer only shows: browsing writes nothing.
    if (!v_AprovacaoTituloPagar && historico.AsInteger() == 0) {
        // HISTORICO at 0 means that no change is known yet, so the recorded ones are counted and a
        // 1 is stored once some exist. An invoice without changes is counted again at each visit,
        // because nothing is stored for it.
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(S(NotasEntradaSQL::QuantidadeHistorico));
        q.ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
            .SetValue(DataSet.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value());
        q.Open();
        if (q.FieldByName(QStringLiteral("QTDE")).AsInteger() != 0) {
            // This is an ordinary post of the list: the header checks in BeforePost and the
            // statement in AfterPost run for it too.
            DataSet.Edit();
            historico.SetAsInteger(1);
            DataSet.Post();
        }
    }
    // In the viewer the count above is skipped, so the buttons follow the value the list was read
    // with.
    const bool comHistorico = historico.AsInteger() == 1;
    btnHistorico->SetEnabled(comHistorico);
    Historico1->SetEnabled(comHistorico);
}

void TF_NotasEntrada::Q_Nota_EntradaAfterPost(DataSet &DataSet)
{
    const Variant chave = DataSet.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value();
    // Without an invoice key there is nothing for the statement to work on.
    if (chave.isNull() || chave.toDouble() == 0)
        return;
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(NotasEntradaSQL::AtualizaNotaEntrada));
    q.ParamByName(QStringLiteral("SEQUENCIAL_NOTA")).SetValue(chave);
    // The result is not read: opening the query is how the statement gets run after each post.
    q.Open();
}

// --- The header's save checks ----------------------------------------------------------------

namespace {

// A null date becomes an invalid QDate. Two invalid dates compare equal, so an emission that was
// null and still is counts as unchanged.
QDate dataDe(const Variant &v) { return v.isNull() ? QDate() : v.toDateTime().toQDate(); }

// The first row's column of a statement with one parameter (null: no row).
Variant primeiro(const char *sql, const QString &parametro, const Variant &valor, const QString &coluna)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(sql));
    q.ParamByName(parametro).SetValue(valor);
    q.Open();
    // A missing row and a null column both give null, so callers cannot tell them apart and treat
    // them alike.
    return q.IsEmpty() ? Variant() : q.FieldByName(coluna).Value();
}

FlagsCategoriaGravacao flagsCategoria(const Variant &categoria, int *validarEmissao = nullptr)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(NotasEntradaSQL::FlagsCategoriaGravacao));
    q.ParamByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).SetValue(categoria);
    q.Open();
    // Without a category row the flags are all 0 and validarEmissao is left untouched, so the
    // caller's starting value stands.
    if (q.IsEmpty())
        return {};
    if (validarEmissao)
        *validarEmissao = q.FieldByName(QStringLiteral("VALIDAR_EMISSAO_ORDEM_COMPRA")).AsInteger();
    return {q.FieldByName(QStringLiteral("IMPRIME_NOTA_DEVOLUCAO")).AsInteger(),
            q.FieldByName(QStringLiteral("CONTROLE_PATRIMONIAL")).AsInteger()};
}

} // namespace

ContextoGravacao TF_NotasEntrada::leContextoGravacao(DataSet &n) const
{
    // Shorthand for the edited record's fields. It returns a reference, so the old value can be
    // read as well as the current one.
    const auto campo = [&n](const char *c) -> Field & { return n.FieldByName(QString::fromLatin1(c)); };
    ContextoGravacao c;
    c.Modelo = campo("CODIGO_MODELO_DOCUMENTO").AsString();
    c.Especie = campo("ESPECIE").AsString();
    c.Serie = campo("SERIE").AsString();
    c.Chave = campo("CHAVE_ACESSO_NFE").AsString();
    c.UF = campo("UF_CLIENTE_FORNECEDOR").AsString();
    c.CnpjFornecedor = campo("CGC_FORNECEDOR").AsString();
    c.Numero = campo("NOTA_ENTRADA").AsLargeInt();
    c.Empresa = campo("CODIGO_EMPRESA").AsFloat();
    c.Fornecedor = campo("CODIGO_FORNECEDOR").AsFloat();
    c.Emissao = dataDe(campo("DATA_EMISSAO").Value());
    // OldValue is the date before the edit; its difference from Emissao is how the rules know that
    // the clerk changed the date.
    c.EmissaoAntes = dataDe(campo("DATA_EMISSAO").OldValue());
    c.Entrada = dataDe(campo("DATA_ENTRADA").Value());
    const Variant chave = campo("SEQUENCIAL_NOTA_ENTRADA").Value();

    // What the database holds now is read apart from the edited record, so the rules can compare
    // the two.
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(NotasEntradaSQL::DocumentoGravado));
    q.ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).SetValue(chave);
    q.Open();
    // The values are matched to DocumentoGravado by position. Situation, species and series are
    // all strings, so swapping two of them would still compile and mislead the
    // transmitted-document check.
    if (!q.IsEmpty())
        c.Gravado = DocumentoGravado{q.FieldByName(QStringLiteral("NOTA_ENTRADA")).AsLargeInt(),
                                     q.FieldByName(QStringLiteral("SITUACAO")).AsString(),
                                     q.FieldByName(QStringLiteral("ESPECIE")).AsString(),
                                     q.FieldByName(QStringLiteral("SERIE")).AsString(),
                                     q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat(),
                                     q.FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).AsFloat(),
                                     q.FieldByName(QStringLiteral("IMPRIME_NOTA_DEVOLUCAO")).AsInteger()};

    const Field &categoria = campo("SEQUENCIAL_CATEGORIA_ENTRADA");
    c.Categoria = categoria.AsFloat();
    // A null former category counts as 0, so giving an invoice its first category is seen as a
    // change.
    c.CategoriaAntes = categoria.OldValue().isNull() ? 0 : categoria.OldValue().toDouble();
    c.Flags = flagsCategoria(categoria.Value(), &c.ValidarEmissaoOrdemCompra);
    // FlagsAntes is read only when the category changed. Otherwise it stays at zeros, which do not
    // describe the former category, so it must be used together with the two keys.
    if (c.Categoria != c.CategoriaAntes)
        c.FlagsAntes = flagsCategoria(categoria.OldValue());
    // The purchase orders are consulted only when the emission date changed and the category asks
    // for the check. In any other case UltimaEmissaoOrdem stays empty, as it does when no order
    // date is found.
    if (c.Emissao != c.EmissaoAntes && c.ValidarEmissaoOrdemCompra == 1) {
        const QDate ultima = dataDe(primeiro(NotasEntradaSQL::UltimaEmissaoOrdem, QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"),
                                           chave, QStringLiteral("DATA_EMISSAO")));
        if (ultima.isValid())
            c.UltimaEmissaoOrdem = ultima;
    }

    Query pedidos(QStringLiteral("Data_Base"));
    pedidos.SQL.SetText(S(NotasEntradaSQL::PedidosDevolvidos));
    pedidos.ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).SetValue(chave);
    pedidos.Open();
    // The rows are kept in the statement's order. An order without a billing date gets an invalid
    // QDate, not a made-up one.
    for (; !pedidos.Eof(); pedidos.Next())
        c.Pedidos.push_back({pedidos.FieldByName(QStringLiteral("NUMERO_PEDIDO")).AsLargeInt(),
                             dataDe(pedidos.FieldByName(QStringLiteral("DATA_FATURAMENTO")).Value())});

    // Without a record window the chart counts as not unified, and the account fields below keep
    // their defaults.
    c.PlanoContasUnificado = F_NotasEntradaDetalhe && F_NotasEntradaDetalhe->plano_contas_unificado == 1;
    if (c.PlanoContasUnificado) {
        c.Empenho = campo("CODIGO_EMPENHO").AsString();
        const Variant objeto = campo("CODIGO_OBJETO_CUSTO").Value();
        c.ObjetoCustoInformado = !objeto.isNull();
        const ContaContabil conta = LeContaContabil(c.Empenho, campo("CODIGO_EMPRESA").Value());
        c.PossuiObjetoCusto = conta.PossuiObjetoCusto;
        c.PossuiCentroCusto = conta.PossuiCentroCusto;
        // The account's table is asked only when a cost object was entered; without one the answer
        // is false.
        c.ObjetoCustoDaConta = c.ObjetoCustoInformado && ObjetoCustoDaConta(conta.Codigo, objeto);
        c.ContaVisivel = !c.Empenho.isEmpty() && ContaContabilVisivel(c.Empenho, campo("CODIGO_EMPRESA").Value());
    }

    // The access-key check follows the state of a control: code that enables or disables this box
    // in the record window also turns the check on or off.
    c.ChaveHabilitada = F_NotasEntradaDetalhe && F_NotasEntradaDetalhe->DBEdit_ChaveAcessoNFe->isEnabled();
    if (c.ChaveHabilitada) {
        Query estado(QStringLiteral("Data_Base"));
        estado.SQL.SetText(S(NotasEntradaSQL::OrgaoSefaz));
        estado.ParamByName(QStringLiteral("UF")).SetAsString(c.UF);
        estado.Open();
        // Kept apart from the code because a state that is missing and a state with a null code
        // both give OrgaoSefaz 0.
        c.EstadoCadastrado = !estado.IsEmpty();
        c.OrgaoSefaz = c.EstadoCadastrado ? estado.FieldByName(QStringLiteral("CODIGO_ORGAO_SEFAZ")).AsInteger() : 0;
    }
    return c;
}

std::optional<RecusaCabecalho> TF_NotasEntrada::documentoRepetido(DataSet &n)
{
    if (n.FieldByName(QStringLiteral("SITUACAO")).AsString() == QLatin1String("C"))
        return {}; // a cancelled invoice leaves its number free
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(NotasEntradaSQL::MesmoDocumento));
    // Parameters and fields share their names, so one loop binds them all; a parameter added to
    // MesmoDocumento needs a field of the same name and an entry here. The values come from the
    // record as it stands, so the supplier code must already be derived.
    for (const char *c : {"CODIGO_EMPRESA", "CODIGO_FORNECEDOR", "NOTA_ENTRADA", "SERIE", "ID_MODELO_DOCUMENTO_EFD",
                          "SEQUENCIAL_CATEGORIA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA"})
        q.ParamByName(QLatin1String(c)).SetValue(n.FieldByName(QLatin1String(c)).Value());
    q.Open();
    if (q.IsEmpty())
        return {};
    // The message takes number, series and model from the record being saved; just the key of the
    // other invoice comes from the query.
    return NotaRepetida(n.FieldByName(QStringLiteral("NOTA_ENTRADA")).AsLargeInt(),
                        n.FieldByName(QStringLiteral("SERIE")).AsString(),
                        n.FieldByName(QStringLiteral("CODIGO_MODELO_DOCUMENTO")).AsString(),
                        q.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).AsLargeInt());
}

void TF_NotasEntrada::Q_Nota_EntradaBeforePost(DataSet &n)
{
    // The context is a snapshot taken before this method writes to the record, so the rules and
    // LimpaObjetoCusto see the sender code as it was before the look-up below.
    const ContextoGravacao c = leContextoGravacao(n);
    std::optional<RecusaCabecalho> recusa = VerificaCabecalho(c);
    // The sender codes follow the tax numbers once the first two checks passed.
    if (!recusa || recusa->Passo > 3) {
        // Passo works as a progress mark. A refusal at step 5 means that steps 1 and 2 passed, so
        // the codes are written although the post will fail; a refusal at step 1 or 2 skips them.
        const auto codigo = [](const char *sql, const QString &cgc, const char *coluna) {
            const Variant v = primeiro(sql, QStringLiteral("cgc"), Variant(cgc), QString::fromLatin1(coluna));
            // A tax number that is not found gives code 0, which replaces the former code in the
            // record.
            return v.isNull() ? 0.0 : v.toDouble();
        };
        Field &cgcFornecedor = n.FieldByName(QStringLiteral("CGC_FORNECEDOR"));
        if (!cgcFornecedor.AsString().isEmpty())
            n.FieldByName(QStringLiteral("CODIGO_FORNECEDOR"))
                .SetAsFloat(codigo(NotasEntradaSQL::FornecedorPorCGC, cgcFornecedor.AsString(), "CODIGO_FORNECEDOR"));
        Field &cgcCliente = n.FieldByName(QStringLiteral("CGC_CLIENTE"));
        if (!cgcCliente.IsNull())
            n.FieldByName(QStringLiteral("CODIGO_CLIENTE"))
                .SetAsFloat(codigo(NotasEntradaSQL::ClientePorCGC, cgcCliente.AsString(), "CODIGO_CLIENTE"));
    }
    // The same reading of Passo: a refusal at step 8 or later means that the ledger-account check,
    // step 7, had passed, so the cost object may be cleared.
    if ((!recusa || recusa->Passo > 7) && LimpaObjetoCusto(c))
        n.FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).Clear();
    // Runs after the sender codes were written, because the supplier is part of what identifies
    // the document. An earlier refusal is kept, so the clerk sees the first one.
    if (!recusa)
        recusa = documentoRepetido(n);
    // The call does not return: it throws, and the post is abandoned. The codes written above are
    // not undone here.
    if (recusa)
        recusaCabecalho(*recusa);
}

void TF_NotasEntrada::RecusaDocumentoRepetido(DataSet &n)
{
    // Runs the duplicate check alone, without the other steps. It returns normally when the
    // document is free and otherwise shows the message and throws Abort.
    if (const std::optional<RecusaCabecalho> recusa = documentoRepetido(n))
        recusaCabecalho(*recusa);
}

void TF_NotasEntrada::recusaCabecalho(const RecusaCabecalho &Recusa)
{
    // The message comes before the move of the focus, so the clerk leaves the dialog and lands in
    // the box to correct.
    Dialogs::MessageDlg(Recusa.Mensagem, Recusa.Aviso ? MsgDlgType::Warning : MsgDlgType::Error, mbOK);
    if (F_NotasEntradaDetalhe)
        F_NotasEntradaDetalhe->MostraCampo(Recusa.Foco, Recusa.AbaDados);
    // Thrown without a text, since the clerk has just read the reason. Without the throw the post
    // would go on.
    throw Abort();
}

// --- Actions -----------------------------------------------------------------------------------

void TF_NotasEntrada::B_AlteraClick(QObject *Sender)
{
    TF_EntryGrid2::B_AlteraClick(Sender);
    if (!Q_Nota_Entrada->Active() || Q_Nota_Entrada->IsEmpty())
        return;
    TF_NotasEntradaDetalhe *d = F_NotasEntradaDetalhe;
    // Closed and reopened because the category belongs to the invoice selected now, not to the one
    // opened before.
    Q_Categoria->Close();
    Q_Categoria->ParamByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"))
        .SetValue(Q_Nota_Entrada->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).Value());
    Q_Categoria->Open();
    const bool semEstoque = !Q_Categoria->IsEmpty() &&
                            Q_Categoria->FieldByName(QStringLiteral("ATUALIZA_ESTOQUE_ENTRADA")).AsString() == QLatin1String("N");
    // The company can be edited when the category does not have 'N' for updating stock and the
    // viewer is off. An invoice whose category row is not found leaves it editable.
    const bool empresaLivre = !(semEstoque || v_AprovacaoTituloPagar);
    d->DBEdit5->setEnabled(empresaLivre);
    d->b_empresa->SetEnabled(empresaLivre);
    // Taken before the record window opens, because the work done there can move the cursor or
    // reopen the list.
    const std::optional<Bookmark> marca = Q_Nota_Entrada->GetBookmark();
    if (v_AprovacaoTituloPagar)
        d->ConsultaRegistro(Q_Nota_Entrada);
    else
        d->AlteraRegistro(Q_Nota_Entrada);
    // Called directly to bring the history button and menu item up to date even if the window
    // closed without moving the cursor.
    if (Q_Nota_Entrada->Active())
        Q_Nota_EntradaAfterScroll(*Q_Nota_Entrada);
    // The position is restored only if the bookmark still holds, as a reopened list may no longer
    // contain the row. While the financial approval is open the cursor stays where the window left
    // it.
    if (!AprovacaoFinanceiraAberta() && marca && Q_Nota_Entrada->Active() && Q_Nota_Entrada->BookmarkValid(*marca))
        Q_Nota_Entrada->GotoBookmark(*marca);
}

void TF_NotasEntrada::B_PrintClick(QObject *Sender)
{
    Grid = DBGrid1;
    TF_EntryGrid2::B_PrintClick(Sender);
}

void TF_NotasEntrada::BtneDocClick(QObject *)
{
    // The manager works on the electronic document, so an invoice without ID_NOTA_FISCAL is turned
    // away here. The tests run in this order because the field can be read only on an open list
    // with a row.
    if (!Q_Nota_Entrada->Active() || Q_Nota_Entrada->IsEmpty() ||
        Q_Nota_Entrada->FieldByName(QStringLiteral("ID_NOTA_FISCAL")).IsNull()) {
        Dialogs::MessageDlg(S("Nenhum Documento Selecionado ou Documento Não Possui Uma NFe Correspondente!"),
                            MsgDlgType::Information, mbOK);
        return;
    }
    // An empty pointer means that no manager is available; the clerk is told so and the list stays
    // as it is.
    std::unique_ptr<TF_eDoc> gerenciador = CriaGerenciadorEDoc(this);
    if (!gerenciador) {
        Dialogs::MessageDlg(S(GerenciadorEDocIndisponivel), MsgDlgType::Information, mbOK);
        return;
    }
    // F_eDoc points to this manager for the length of the call and then gets its former value
    // back, on the failing path too. Otherwise it would point to a window already destroyed.
    TF_eDoc *anterior = std::exchange(F_eDoc, gerenciador.get());
    try {
        F_eDoc->vIdentificador = QStringLiteral("Ex_F_Nota_Entrada_Novo");
        F_eDoc->gerenciarNFe(Q_Nota_Entrada->FieldByName(QStringLiteral("ID_NOTA_FISCAL")).AsFloat());
    } catch (...) {
        F_eDoc = anterior;
        throw;
    }
    F_eDoc = anterior;
    // The manager is destroyed before the list is run again; the new run shows what was changed in
    // it.
    gerenciador.reset();
    b_executaClick(nullptr);
}

void TF_NotasEntrada::btnCartaCorrecaoClick(QObject *)
{
    if (!Q_Nota_Entrada->Active() || Q_Nota_Entrada->IsEmpty())
        return;
    std::unique_ptr<TF_CartaCorrecaoEletronica> janela = CriaCartaCorrecao(this);
    if (!janela) {
        Dialogs::MessageDlg(S(CartaCorrecaoIndisponivel), MsgDlgType::Information, mbOK);
        return;
    }
    int qtdeCCe = 0;
    // The call hands the number of correction letters back through qtdeCCe, which is then stored
    // in the list's CCE column. It stands outside the try, so an error in the letter window itself
    // is not reported as a failed count.
    janela->gerenciarCCE(double(Q_Nota_Entrada->FieldByName(QStringLiteral("ID_NOTA_FISCAL")).AsInteger()), qtdeCCe);
    try {
        Q_Nota_Entrada->Edit();
        Q_Nota_Entrada->FieldByName(QStringLiteral("CCE")).SetAsInteger(qtdeCCe);
        Q_Nota_Entrada->Post();
    } catch (const Exception &e) {
        // A failed post can leave the record in edit state. Cancelling drops the new count and
        // returns the list to browsing, so the next action does not meet a half-made edit.
        if (Q_Nota_Entrada->State() != DataSetState::Browse)
            Q_Nota_Entrada->Cancel();
        Dialogs::MessageBox(S("Problemas ao atualizar a quantidade de CCe´s!") + u'\r' + e.message(), S("Atenção"),
                            MsgDlgType::Warning, mbOK);
    }
}

void TF_NotasEntrada::btnEventosClick(QObject *)
{
    if (!Q_Nota_Entrada->Active() || Q_Nota_Entrada->IsEmpty())
        return;
    // Events can be viewed for documents the company issued itself, as the message says; a value
    // above 0 here is treated as another issuer.
    if (Q_Nota_Entrada->FieldByName(QStringLiteral("EMITENTE")).AsInteger() > 0) {
        Dialogs::MessageDlg(S("Atenção! somente é possível visualizar eventos de NF-e com emissão própria."),
                            MsgDlgType::Warning, mbOK);
        return;
    }
    std::unique_ptr<TF_Consultar_Eventos_NFe> janela = CriaEventosNFe(this);
    if (!janela) {
        Dialogs::MessageDlg(S(EventosNFeIndisponivel), MsgDlgType::Information, mbOK);
        return;
    }
    janela->ConsultaEventosNFe(Q_Nota_Entrada->FieldByName(QStringLiteral("ID_NOTA_FISCAL")).AsFloat());
}

void TF_NotasEntrada::btnHistoricoClick(QObject *)
{
    if (!Q_Nota_Entrada->Active() || Q_Nota_Entrada->IsEmpty())
        return;
    auto *janela = Form::CreateForm<TF_HistoricoAlteracaoNFEntrada>(this);
    try {
        // The key is set before the window shows, because its FormShow opens the query with that
        // value.
        janela->SetSequencialNota(Q_Nota_Entrada->FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).AsFloat());
        janela->ShowModal();
    } catch (...) {
        // The window is freed by hand on both paths; the error is passed on after that.
        janela->Free();
        throw;
    }
    janela->Free();
}

// --- The viewer --------------------------------------------------------------------------------

bool PosicionaListaNaNota(TF_NotasEntrada &Lista, double Empresa, DateTime DataLivro, double Nota)
{
    // Repeats the preparation of FormShow for a list that is positioned from outside. Opening
    // Q_Empresa fills the combo, which SelecionaEmpresa then needs.
    for (Query *q : {Lista.Q_ConfigKavro, Lista.Q_Empresa}) {
        q->Close();
        q->Open();
    }
    Lista.SelecionaEmpresa(Empresa);
    Query &notas = *Lista.Q_Nota_Entrada;
    notas.Close();
    // Both ends of the period get the book date, so the filters span that single day.
    const QString data = FormatDateTime(QStringLiteral("dd/mm/yyyy"), DataLivro);
    Lista.AdrockDateTimeEdit1->SetText(data);
    Lista.AdrockDateTimeEdit2->SetText(data);
    // Bound before the opening, whose BeforeOpen handler leaves a bound key alone. The key arrives
    // as a double and is cut to a whole number.
    notas.ParamByName(QStringLiteral("CHAVE")).SetAsLargeInt(qint64(Nota));
    notas.Open();
    if (notas.IsEmpty()) {
        // The list keeps its rules on what a user may see (company, category).
        Dialogs::MessageDlg(S("A nota fiscal de entrada %1 não está entre as notas que você pode consultar.")
                                .arg(qint64(Nota)),
                            MsgDlgType::Information, mbOK);
        return false;
    }
    return true;
}

void MostraNotaEntradaConsulta(TF_NotasEntrada &Lista, double Empresa, DateTime DataLivro, double Nota)
{
    // Set before the list is opened: AfterScroll tests it, and with false the cursor's arrival on
    // the invoice could post a HISTORICO value. It stays true after this function ends, until
    // FormShow resets it.
    Lista.v_AprovacaoTituloPagar = true;
    // When the invoice is not found the user has already been told, and the record window is left
    // untouched.
    if (!PosicionaListaNaNota(Lista, Empresa, DataLivro, Nota))
        return;
    Query &notas = *Lista.Q_Nota_Entrada;
    TF_NotasEntradaDetalhe *d = F_NotasEntradaDetalhe;
    // Both containers are disabled first and the grids are then enabled one by one; in the
    // opposite order the grids would be switched off again.
    HabilitaControles(d->Panel1, false);
    HabilitaControles(d->PageControl1, false);
    // The lists stay usable, read-only: the approver scrolls and selects the
    // items, taxes and distribution lines (nothing on them edits in the viewer).
    for (DBGrid *g : d->PageControl1->findChildren<DBGrid *>()) {
        g->setEnabled(true);
        g->SetReadOnly(true);
    }
    // The save item is hidden, which takes the menu's way of storing the record out of the viewer.
    d->Grava1->SetVisible(false);
    d->DBEdit_ChaveAcessoNFe->SetReadOnly(true);
    d->DBLookupComboBox1->setEnabled(false);
    d->DBLookupComboBox2->setEnabled(false);
    if (notas.State() == DataSetState::Browse)
        notas.Edit();
    // Uses the list's ordinary button, so the viewer opens by the same path as an edit.
    // B_AlteraClick sees the flag, locks the company and calls ConsultaRegistro instead of
    // AlteraRegistro.
    Lista.B_Altera->Click();
}
