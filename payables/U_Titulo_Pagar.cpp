/*
 * Keeps one cached-update dataset of payables and shares it with the detail window, which edits
 * the same current row. Callers and the search button set parameters on Q_TituloPagar and open it;
 * its BeforeOpen handler then fits the statement to those parameters and to the search boxes.
 * Inserting, editing and posting run through the dataset's events, so the record rules apply
 * whichever window starts them. FormCreate has to run before the first open, since it creates the
 * detail window and keeps the designed statement. The key of the saved title is held apart from
 * the current row, for callers to read after the detail closes.
 */
#include "payables/U_Titulo_Pagar.h"

#include "foundation/forms/Construtores.h"
#include "foundation/U_KAVRO.h"
#include "payables/TituloPagarRegras.h"
#include "payables/TituloPagarSQL.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/types/Format.h"
#include "platform/ui/Application.h"

#include <QRadioButton>

#include <utility>

TF_Titulo_Pagar *F_Titulo_Pagar = nullptr;

TF_Titulo_Pagar::TF_Titulo_Pagar(QWidget *Owner) : TF_EntryGrid2(Owner)
{
    setObjectName(QStringLiteral("F_Titulo_Pagar"));
    SetCaption(QStringLiteral("Título a Pagar"));

    Q_TituloPagar = new Query(QStringLiteral("Data_Base"), this);
    Q_TituloPagar->setObjectName(QStringLiteral("Q_TituloPagar"));
    Q_TituloPagar->SQL.SetText(TituloPagarSQL::Lista());
    // With cached updates a posted row stays in memory until the updates are applied, and the
    // statements in UpdateSQL1 are what writes it then.
    TituloPagarSQL::Comandos().Aplica(UpdateSQL1);
    Q_TituloPagar->SetUpdateObject(&UpdateSQL1);
    Q_TituloPagar->SetCachedUpdates(true);
    MainTable = Q_TituloPagar;
    DS_TituloPagar = Q_TituloPagar;

    Q_Empresa = new Query(QStringLiteral("Data_Base"), this);
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    Q_Empresa->SQL.SetText(QString::fromUtf8(EmpresasPermitidasLista));
    Q_BloqueiaAlteracaoTitulo = new Query(QStringLiteral("Data_Base"), this);
    Q_BloqueiaAlteracaoTitulo->setObjectName(QStringLiteral("Q_BloqueiaAlteracaoTitulo"));
    Q_BloqueiaAlteracaoTitulo->SQL.SetText(QString::fromUtf8(TituloPagarSQL::BloqueiaAlteracaoTitulo));

    // The search panel.
    Combo_Empresa = new ComboBox(Client(), QStringLiteral("Combo_Empresa"));
    Client()->AddRow(QStringLiteral("Empresa"), Combo_Empresa);
    CheckBox1 = new CheckBox(Client(), QStringLiteral("CheckBox1"), QStringLiteral("Abertos"));
    CheckBox2 = new CheckBox(Client(), QStringLiteral("CheckBox2"), QStringLiteral("Liquidados"));
    CheckBox3 = new CheckBox(Client(), QStringLiteral("CheckBox3"), QStringLiteral("Vencidos"));
    CheckBox4 = new CheckBox(Client(), QStringLiteral("CheckBox4"), QStringLiteral("PagFor"));
    for (CheckBox *c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        Client()->AddRow(c);
    CheckBox1->SetChecked(true);
    QStringList itens;
    // The box gets its items in the order of CamposPesquisa, so an item's index is also its place
    // in that table; Q_TituloPagarBeforeOpen relies on this to find the parameter.
    for (const CampoPesquisa &c : CamposPesquisa())
        itens << QString::fromUtf8(c.Item);
    const Construtores::ControlesPesquisa pesquisa = Construtores::PainelPesquisa(
        Client(), itens, OperadoresPesquisa(), QStringLiteral("Mi&núsculas"), QStringLiteral("&Idêntico"));
    ComboBox1 = pesquisa.Campo;
    // The index -1 means no search field is chosen, so at first the list is narrowed by the check
    // boxes and the company.
    ComboBox1->SetItemIndex(-1);
    ComboBox2 = pesquisa.Operador;
    Word_Search = pesquisa.Texto;
    RadioMaiuscula = pesquisa.Maiusculas;
    RadioMinuscula = pesquisa.Minusculas;
    RadioIdentico = pesquisa.Identico;
    B_Pesquisa = new SpeedButton(Client(), QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisa"));
    B_Pesquisa->OnClick = [this](QObject *s) { B_PesquisaClick(s); };
    Client()->AddRow(B_Pesquisa);

    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_TituloPagar);
    DBGrid1->AddColumn(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), QStringLiteral("Chave"));
    DBGrid1->AddColumn(QStringLiteral("NUMERO_TITULO"), QStringLiteral("Número"));
    DBGrid1->AddColumn(QStringLiteral("FAVORECIDO"), QStringLiteral("Favorecido"), 240);
    DBGrid1->AddColumn(QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("Vencimento"));
    DBGrid1->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"));
    // Titles are changed through the detail window, not in the grid's cells.
    DBGrid1->SetReadOnly(true);
    Grid = DBGrid1;
    Client()->AddRow(DBGrid1);

    // The handlers hang on the dataset and not on the buttons, so they also run for a caller that
    // opens or inserts into Q_TituloPagar directly.
    Q_TituloPagar->BeforeOpen += [this](DataSet &d) { Q_TituloPagarBeforeOpen(d); };
    Q_TituloPagar->AfterOpen += [this](DataSet &d) { Q_TituloPagarAfterOpen(d); };
    Q_TituloPagar->AfterInsert += [this](DataSet &d) { Q_TituloPagarAfterInsert(d); };
    Q_TituloPagar->BeforePost += [this](DataSet &d) { Q_TituloPagarBeforePost(d); };
    Q_TituloPagar->AfterEdit += [this](DataSet &d) { Q_TituloPagarAfterEdit(d); };
    Q_TituloPagar->AfterPost += [this](DataSet &d) { Q_TituloPagarAfterPost(d); };
    Q_Empresa->AfterOpen += [this](DataSet &) { preencheEmpresas(); };
    // Keeps the current row of Q_Empresa in step with the box, because B_PesquisaClick takes the
    // company from that row. Box indexes start at 0 and record numbers at 1, so item 2 selects
    // record 3; this holds while the box lists the rows in query order.
    Combo_Empresa->OnChange = [this](QObject *) {
        if (Q_Empresa->Active() && Combo_Empresa->ItemIndex() >= 0)
            Q_Empresa->SetRecNo(Combo_Empresa->ItemIndex() + 1);
    };
}

void TF_Titulo_Pagar::FormCreate(QObject *Sender)
{
    TF_EntryGrid2::FormCreate(Sender);
    F_Titulo_Pagar_Detalhe = Form::CreateForm<TF_Titulo_Pagar_Detalhe>(this);
    // The detail window gets the list's own dataset, not a copy, so what it edits is the current
    // row here and its posts fire the handlers set in the constructor.
    F_Titulo_Pagar_Detalhe->MainTable = Q_TituloPagar;
    F_Titulo_Pagar_Detalhe->Lista = this;
    F_Titulo_Pagar_Detalhe->AposGravar = [this] { RegistraTituloGravado(); };
    // Kept before any open, since Q_TituloPagarBeforeOpen rewrites the statement in place.
    sql_titulo_pagar = Q_TituloPagar->SQL.Text();
    // Every caller's search and insert defaults read the company list.
    Q_Empresa->Open();
    Q_BloqueiaAlteracaoTitulo->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(RetornaEmpresa());
    Q_BloqueiaAlteracaoTitulo->Open();
}

// Shown as a list (opened without a title), it lists the open titles of
// every company; the search runs before the base's showing, so the filter
// starts from the statement the search composed.
void TF_Titulo_Pagar::FormShow(QObject *Sender)
{
    // The company has to be chosen before the search, which reads it from the current row of
    // Q_Empresa.
    SelecionaEmpresa(0);
    B_PesquisaClick(Sender);
    TF_EntryGrid2::FormShow(Sender);
}

void TF_Titulo_Pagar::PreparaFiltro(LegendasFiltro &Filtro)
{
    // The pointer is null once FormDestroy has released the detail window.
    if (F_Titulo_Pagar_Detalhe)
        AcrescentaLegendasDoDetalhe(Filtro, F_Titulo_Pagar_Detalhe);
}

void TF_Titulo_Pagar::FormDestroy(QObject *Sender)
{
    TF_EntryGrid2::FormDestroy(Sender);
    // The global is cleared before Free, so a handler that runs during the release finds null and
    // skips the detail instead of using a window half destroyed.
    if (F_Titulo_Pagar_Detalhe)
        std::exchange(F_Titulo_Pagar_Detalhe, nullptr)->Free();
}

void TF_Titulo_Pagar::preencheEmpresas() { PreencheEmpresas(*Q_Empresa, *Combo_Empresa); }

// The leading :: reaches the free function of the same name; without it the name would resolve to
// this method.
void TF_Titulo_Pagar::SelecionaEmpresa(double Codigo) { ::SelecionaEmpresa(*Q_Empresa, *Combo_Empresa, Codigo); }

bool TF_Titulo_Pagar::AbreTitulo(int Empresa, qint64 Chave)
{
    return AbreListaNoTitulo(*Q_TituloPagar, Empresa, Chave, QStringLiteral("a pagar"));
}

// --- Query composition and search -------------------------------------------------------------

FiltroTituloPagar TF_Titulo_Pagar::filtro()
{
    // Mixes the query's own parameters with the state of the search boxes, and is built anew at
    // each open. A caller therefore sets its parameters before Open, not after.
    FiltroTituloPagar f;
    LeFiltroLista(f, *Q_TituloPagar, Word_Search->Text(), ComboBox1->ItemIndex());
    f.RetornoPagfor = Q_TituloPagar->ParamByName(QStringLiteral("RETORNO_PAGFOR")).Value().toInt();
    f.SomenteTitulosProprios = SomenteTitulosProprios(RetornaUsuario().trimmed());
    return f;
}

void TF_Titulo_Pagar::Q_TituloPagarBeforeOpen(DataSet &)
{
    Query &q = *Q_TituloPagar;
    // The statement's text outlives an open, so all optional blocks are switched off before the
    // ones this filter needs are switched on. Without the first step a block from an earlier open
    // would go on narrowing the list.
    AtivaBlocosSQL(q, BlocosTituloPagar(), false);
    q.ParamByName(QStringLiteral("HOJE")).SetAsDate(RetornaDataHoraServidor().date());
    q.ParamByName(QStringLiteral("USUARIO")).SetAsString(RetornaUsuario().trimmed());
    const FiltroTituloPagar f = filtro();
    AtivaBlocosSQL(q, BlocosAtivos(f), true);
    // A negative item means no field is searched, and the operator, letter case and typed text are
    // then ignored. Otherwise the operator is written into the statement first, and the text,
    // prepared for that operator and case, is bound to the field's parameter afterwards.
    if (f.ItemPesquisa >= 0) {
        const QString bloco = BlocoPesquisa(f.ItemPesquisa);
        const QString operador = ComboBox2->Text();
        q.SQL.SetText(AplicaOperadorPesquisa(q.SQL.Text(), bloco, operador));
        // With neither the upper-case nor the lower-case button checked, the text is searched as
        // typed.
        const CaixaPesquisa caixa = RadioMaiuscula->isChecked()   ? CaixaPesquisa::Maiusculas
                                    : RadioMinuscula->isChecked() ? CaixaPesquisa::Minusculas
                                                                  : CaixaPesquisa::Identico;
        const QString texto = PreparaTextoPesquisa(Word_Search->Text(), caixa, operador);
        const CampoPesquisa &campo = CamposPesquisa()[size_t(f.ItemPesquisa)];
        AtribuiParametroPesquisa(q.ParamByName(QString::fromLatin1(campo.Parametro)), campo.Tipo, texto);
    }
    // A parameter no caller set is null.
    for (int i = 0; i < q.ParamCount(); ++i)
        if (!q.Params(i).Bound())
            q.Params(i).Clear();
}

// Starts from the designed statement again, because the operator of the last search was written
// into the text. The parameters have to be set before Open, which fires Q_TituloPagarBeforeOpen,
// where filtro reads them.
void TF_Titulo_Pagar::B_PesquisaClick(QObject *)
{
    const HourglassCursor espera;
    Query &q = *Q_TituloPagar;
    q.Close();
    q.SQL.SetText(sql_titulo_pagar);
    q.ParamByName(QStringLiteral("EMPRESA")).SetValue(Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    q.ParamByName(QStringLiteral("USUARIO")).SetAsString(RetornaUsuario());
    // Zero stands for no particular title, so the search is not tied to one key.
    q.ParamByName(QStringLiteral("CHAVE")).SetAsInteger(0);
    const auto marca = [](CheckBox *c) { return c->Checked() ? QStringLiteral("S") : QStringLiteral("N"); };
    q.ParamByName(QStringLiteral("ABERTO")).SetAsString(marca(CheckBox1));
    q.ParamByName(QStringLiteral("LIQUIDADO")).SetAsString(marca(CheckBox2));
    q.ParamByName(QStringLiteral("VENCIDO")).SetAsString(marca(CheckBox3));
    q.ParamByName(QStringLiteral("RETORNO_PAGFOR")).SetAsInteger(CheckBox4->Checked() ? 1 : 0);
    q.Open();
}

void TF_Titulo_Pagar::Q_TituloPagarAfterOpen(DataSet &DataSet)
{
    // Amounts show two decimals and exchange rates four, so 1234.5 gets the decimals 50 and a rate
    // of 5.4321 is not rounded.
    for (const char *c : {"VALOR", "VALOR_TITULO", "VALOR_PAGO", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO", "DESCONTO",
                          "MULTA", "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS",
                          "VALOR_CARTEIRA", "TAXA_BOLETO", "VALOR_ATUALIZADO", "VALOR_ATUALIZADO_DOLAR", "VALOR_TOTAL",
                          "VALOR_LIQUIDO_DOLAR"})
        DataSet.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral(",0.00"));
    for (const char *c : {"VALOR_FECHAMENTO_CAMBIO", "VALOR_CAMBIO", "COTACAO_HOJE"})
        DataSet.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral(",0.0000"));
}

// --- Record rules -----------------------------------------------------------------------------

void TF_Titulo_Pagar::Q_TituloPagarAfterInsert(DataSet &DataSet)
{
    // Cleared at the start of each insert, so a title that is then cancelled reports 0 and not the
    // key saved before it.
    ultimoTituloGravado_ = 0;
    ContextoNovoTitulo c;
    // With the company list closed or empty, EmpresaLista keeps its initial value and
    // PadroesNovoTitulo has no company from the list.
    if (Q_Empresa->Active() && !Q_Empresa->IsEmpty())
        c.EmpresaLista = Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value();
    c.Hoje = DateTime::today();
    PadroesNovoTitulo(DataSet, c);
}

// Asks ChecaTitulo for a refusal: no value lets the post go on, any value stops it. The user sees
// the message first, then the focus moves to the field at fault, and Abort leaves the row unposted
// and still being edited.
void TF_Titulo_Pagar::Q_TituloPagarBeforePost(DataSet &DataSet)
{
    TF_Titulo_Pagar_Detalhe *detalhe = F_Titulo_Pagar_Detalhe;
    ContextoGravacaoTitulo c;
    c.PossuiCustos = detalhe && detalhe->PossuiCustos();
    c.Hoje = DateTime::today();
    c.FavorecidoInicioEdicao = favorecidoInicioEdicao_;
    // The pointer is captured by value, so the callback stays valid after this local goes; without
    // a detail window it does nothing.
    c.DataEmissaoAceita = [detalhe] {
        if (detalhe)
            detalhe->BloqueiaCampo(QStringLiteral("DATA_EMISSAO"));
    };
    const std::optional<RecusaTitulo> r = ChecaTitulo(DataSet, c);
    if (!r)
        return;
    if (r->Titulo.isEmpty())
        Dialogs::MessageDlg(r->Mensagem, r->Tipo, mbOK);
    else
        Dialogs::MessageBox(r->Mensagem, r->Titulo, r->Tipo, mbOK);
    if (detalhe && !r->Campo.isEmpty())
        detalhe->FocaCampo(r->Campo);
    throw Abort();
}

void TF_Titulo_Pagar::Q_TituloPagarAfterEdit(DataSet &DataSet)
{
    DataSet.FieldByName(QStringLiteral("VALOR_LIQUIDO")).SetDisplayFormat(QStringLiteral("##,###,##0.00"));
    if (F_Titulo_Pagar_Detalhe)
        F_Titulo_Pagar_Detalhe->HabilitaOpcoesOrigem(DataSet.FieldByName(QStringLiteral("ORIGEM")).AsString());
    // The payee is noted as the edit begins, before the user can change it, and
    // Q_TituloPagarBeforePost hands it to ChecaTitulo for comparison with the row.
    AtualizaTituloArmazenado(DataSet);
    favorecidoInicioEdicao_ = DataSet.FieldByName(QStringLiteral("CODIGO_FAVORECIDO")).Value();
}

void TF_Titulo_Pagar::Q_TituloPagarAfterPost(DataSet &DataSet)
{
    TF_Titulo_Pagar_Detalhe *detalhe = F_Titulo_Pagar_Detalhe;
    if (!detalhe)
        return;
    // The cost lines follow the post, when the title's row has been accepted by the rules. The
    // company is locked only where data replication is configured as 1 and the row has a company.
    detalhe->GeraCustoTituloPagar();
    if (RetornaConfiguracao(QStringLiteral("utiliza_replicacao_dados")).toInt() == 1 &&
        !DataSet.FieldByName(QStringLiteral("CODIGO_EMPRESA")).IsNull())
        detalhe->BloqueiaEmpresa();
    detalhe->HabilitaOpcoesOrigem(DataSet.FieldByName(QStringLiteral("ORIGEM")).AsString());
}

bool TF_Titulo_Pagar::habilitarDataEmissao(DataSet &DataSet) const { return ::habilitarDataEmissao(DataSet); }

void TF_Titulo_Pagar::RegistraTituloGravado()
{
    // The key is copied at the moment of the save, so moving to another row or closing the dataset
    // later does not change the answer. A double holds whole keys exactly up to 2^53.
    ultimoTituloGravado_ = Q_TituloPagar->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsFloat();
}

// --- Entering a title ----------------------------------------------------------------------------

void TF_Titulo_Pagar::B_AlteraClick(QObject *Sender)
{
    TF_EntryGrid2::B_AlteraClick(Sender);
    // With no row there is nothing to change or show, and the detail window is left untouched.
    if (!Q_TituloPagar->Active() || Q_TituloPagar->IsEmpty())
        return;
    ultimoTituloGravado_ = 0;
    TF_Titulo_Pagar_Detalhe *detalhe = F_Titulo_Pagar_Detalhe;
    // This is a reference to the field, not a copy of its value; the key used for the totals below
    // is the one the row holds by then.
    const Field &chave = Q_TituloPagar->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"));
    // An approved or endorsed title is changed only where the company allows it.
    bool altera = Q_TituloPagar->FieldByName(QStringLiteral("EXISTE_APROVACAO")).AsInteger() <= 0 &&
                  Q_TituloPagar->FieldByName(QStringLiteral("EXISTE_VISTO")).AsInteger() <= 0;
    // FormCreate opened this query for the user's company, so it is reopened for the company of
    // the title. A company without a row does not allow the change: an approved title with
    // ALTERA_TITULO_PAGAR 0, or with no row at all, is shown for reading.
    if (!altera) {
        Q_BloqueiaAlteracaoTitulo->Close();
        Q_BloqueiaAlteracaoTitulo->ParamByName(QStringLiteral("CODIGO_EMPRESA"))
            .SetValue(Q_TituloPagar->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
        Q_BloqueiaAlteracaoTitulo->Open();
        altera = !Q_BloqueiaAlteracaoTitulo->IsEmpty() &&
                 Q_BloqueiaAlteracaoTitulo->FieldByName(QStringLiteral("ALTERA_TITULO_PAGAR")).AsInteger() != 0;
    }
    detalhe->AtivaOuDesativa = altera;
    if (altera) {
        detalhe->b_parcela->SetEnabled(false);
        detalhe->AlteraRegistro(Q_TituloPagar);
    } else {
        detalhe->MostraConsulta();
    }
    // The totals are loaded for both routes, editing and reading. The query is closed first so
    // that the new key takes effect when it opens.
    detalhe->Q_Total->Close();
    detalhe->Q_Total->ParamByName(QStringLiteral("CHAVE")).SetValue(chave.Value());
    detalhe->Q_Total->Open();
}

qint64 GeraTituloPagarDaDevolucao(QWidget *Dono, const DadosTituloPagarDevolucao &Dados)
{
    // Ties the list to this call's scope: it is released on return and also when an exception such
    // as Abort leaves the function early. The constructor overwrites F_Titulo_Pagar without
    // releasing what it held, so no other list may be open there.
    struct Lista {
        explicit Lista(QWidget *Dono) { F_Titulo_Pagar = Form::CreateForm<TF_Titulo_Pagar>(Dono); }
        ~Lista()
        {
            if (F_Titulo_Pagar)
                std::exchange(F_Titulo_Pagar, nullptr)->Free();
        }
    } aberta(Dono);
    TF_Titulo_Pagar *lista = F_Titulo_Pagar;
    lista->Q_Empresa->Open();
    lista->Q_TituloPagar->Close();
    lista->Q_TituloPagar->ParamByName(QStringLiteral("EMPRESA"))
        .SetValue(lista->Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    lista->Q_TituloPagar->ParamByName(QStringLiteral("CHAVE")).SetAsInteger(0);
    lista->Q_TituloPagar->Open();
    // The return's data goes in before Insert and ShowModal, so code that runs during either finds
    // it in place.
    lista->utiliza_devolucao = 1;
    lista->v_EmpresaDevolucao = Dados.Empresa;
    lista->v_ClienteDevolucao = Dados.Fornecedor;
    lista->v_ValorDevolucao = Dados.Valor;
    F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
    F_Titulo_Pagar_Detalhe->b_parcela->SetEnabled(false);
    // Fires Q_TituloPagarAfterInsert, which zeroes the saved key and fills the defaults, so
    // leaving the detail without saving makes the function return 0.
    lista->Q_TituloPagar->Insert();
    F_Titulo_Pagar_Detalhe->ShowModal();
    // The key is read before the local object's destructor releases the list.
    return qint64(lista->UltimoTituloGravado());
}
