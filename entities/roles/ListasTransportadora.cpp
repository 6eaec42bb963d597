/*
 * Keeps a carrier's child lists in its window: insurances, CT-e and MDF-e series per company, and
 * certificates, with the record windows that edit an insurance or a series row. The insurance and
 * series queries cache their changes, and Aplica posts the open row and sends the cache. The
 * insurance and CT-e buttons work through Opera, which stores or posts the carrier row first and
 * cancels whatever the operation left unapplied. The MDF-e series are typed in their grid and
 * written when it is left. Both series lists read the same rows, so a write through one leaves the
 * other stale until it is reopened. Abre binds the carrier's code and reads the insurance
 * permission that later actions rely on.
 */
#include "entities/roles/ListasTransportadora.h"

#include "entities/roles/U_Entidade2_Transportadora.h"

#include "entities/core/U_Entidade2_Cliente_CND.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

using namespace Construtores;

namespace {

// Built on the first call and kept for the life of the program, so whoever receives the reference
// may hold on to it.
const TabelaCND &tabelaCND()
{
    static const TabelaCND t{"KAVRO_VEN.TRANSPORTADORA_CND", "ID_TRANSPORTADORA_CND", "SEQUENCIAL_TRANSPORTADORA",
                             "KAVRO_VEN.SQ_TRANSPORTADORA_CND", "Deseja excluir o CND?"};
    return t;
}

// The key column stands apart from the other columns written. NOME_SEGURADORA is one of these: the
// insurer's name is stored in the policy row, not joined when read, so the code and the name must
// be changed together.
const TabelaGravada TabelaSeguro{
    "KAVRO_VEN.TRANSPORTADORA_SEGURO",
    {"ID_TRANSPORTADORA_SEGURO"},
    {{"SEQUENCIAL_TRANSPORTADORA"}, {"ID_SEGURADORA"}, {"NOME_SEGURADORA"}, {"NUMERO_APOLICE"}, {"DATA_CONTRATO"},
     {"DATA_VALIDADE"}, {"VALOR_LIMITE_APOLICE"}, {"VALOR_LIMITE_FRACIONADO"}, {"DATA_CRIACAO"}, {"USUARIO_CRIACAO"}},
    "/*PRG # 4371*/"};

// RAZAO_SOCIAL is shown in the lists but left out here, because it comes from the join with
// EMPRESA and is no column of this table. SERIE_MDFE is included, as the CT-e record window edits
// it too.
const TabelaGravada TabelaSerie{
    "KAVRO_VEN.TRANSPORTADORA_CTE",
    {"SEQUENCIAL_TRANSPORTADORA_CTE"},
    {{"SEQUENCIAL_TRANSPORTADORA"}, {"CODIGO_EMPRESA"}, {"SERIE_TRANSPORTE"}, {"SERIE_TRANSPORTE_FORA_ESTADO"}, {"SERIE_MDFE"}},
    "/*PRG # 4371*/"};

// The MDF-e view writes only its own series; a row it adds has no CT-e series.
const TabelaGravada TabelaSerieMDFe{
    "KAVRO_VEN.TRANSPORTADORA_CTE",
    {"SEQUENCIAL_TRANSPORTADORA_CTE"},
    {{"SEQUENCIAL_TRANSPORTADORA"}, {"CODIGO_EMPRESA"}, {"SERIE_MDFE"}},
    "/*PRG # 4371*/"};

// S.* brings every column of TabelaSeguro into the query, including ones the grid does not show,
// so that the record window can bind to them.
const char *const Seguros = R"(SELECT /*PRG # 4371*/ S.*
  FROM KAVRO_VEN.TRANSPORTADORA_SEGURO S
 WHERE S.SEQUENCIAL_TRANSPORTADORA = :CODIGO
 ORDER BY S.ID_TRANSPORTADORA_SEGURO)";

// Used by both series queries, which differ only in the columns they write back. The LEFT JOIN
// keeps a row in the list when its company code has no match in EMPRESA; the name is then null.
const char *const Series = R"(SELECT /*PRG # 4371*/ T.*, E.RAZAO_SOCIAL
  FROM KAVRO_VEN.TRANSPORTADORA_CTE T
  LEFT JOIN KAVRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = T.CODIGO_EMPRESA
 WHERE T.SEQUENCIAL_TRANSPORTADORA = :CODIGO
 ORDER BY T.SEQUENCIAL_TRANSPORTADORA_CTE)";

// Another stored insurance of the carrier and insurer valid until the same
// date or later (the row being changed is not compared with itself).
const char *const SeguroPosterior = R"(SELECT /*PRG # 4371*/ count(*)
  FROM KAVRO_VEN.TRANSPORTADORA_SEGURO
 WHERE SEQUENCIAL_TRANSPORTADORA = :CODIGO
   AND ID_SEGURADORA = :ID_SEGURADORA
   AND DATA_VALIDADE >= :DATA_VALIDADE
   AND ID_TRANSPORTADORA_SEGURO <> :ID)";

// Leaves out a company that has a row of any kind for this carrier, even one with CT-e series
// only: its MDF-e series is typed into the existing row instead of a second one. %1 is filled with
// the carrier's code as an integer before the search opens.
const char *const EmpresasSemSerie = R"(SELECT /*PRG # 4371*/ E.CODIGO_EMPRESA "Código Empresa", E.RAZAO_SOCIAL "Razão Social"
  FROM KAVRO_FIS.EMPRESA E
 WHERE NOT EXISTS (SELECT 1
                     FROM KAVRO_VEN.TRANSPORTADORA_CTE T
                    WHERE T.CODIGO_EMPRESA = E.CODIGO_EMPRESA
                      AND T.SEQUENCIAL_TRANSPORTADORA = %1) )";

// Looks the permission up by the database login. A login without an employee row gives an empty
// result, which Abre takes as no permission.
const char *const PermissaoSeguro = R"(SELECT /*PRG # 4371*/ PERMITE_ALTERAR_DADOS_SEGURO
  FROM KAVRO_RH.FUNCIONARIO
 WHERE USERNAME = TRIM(USER))";

// Makes a query with cached updates whose insert, update and delete commands come from Tabela, so
// a posted row stays in memory until Aplica sends it. The query belongs to Dono, while the update
// object belongs to the caller through Upd; the query gets only a plain pointer, so Upd must not
// be reset while the query is in use.
Query *consulta(QObject *Dono, const char *Nome, const char *Sql, const TabelaGravada &Tabela, std::unique_ptr<UpdateSQL> &Upd)
{
    auto *q = new Query(QStringLiteral("Data_Base"), Dono);
    q->setObjectName(QLatin1String(Nome));
    q->SQL.SetText(QString::fromUtf8(Sql));
    Upd = std::make_unique<UpdateSQL>();
    ComandosDaTabela(Tabela).Aplica(*Upd);
    q->SetUpdateObject(Upd.get());
    q->SetCachedUpdates(true);
    return q;
}

// Shows the warning and then leaves by throwing Abort, so nothing after a call to it runs: a
// caller must clear or set fields before calling. Campo may be null. Focus moves only to a field
// that is visible and enabled and does not have it already.
void recusa(const char *Mensagem, QWidget *Campo)
{
    Dialogs::MessageDlg(QString::fromUtf8(Mensagem), MsgDlgType::Warning, mbOK);
    if (Campo && !Campo->hasFocus() && Campo->isEnabled() && Campo->isVisible())
        FocaControle(Campo);
    throw Abort();
}

// Blanks count as empty: " " gives true. A "0" gives false, so a series of "0" still keeps its row
// when the deletions below ask whether the other series is empty.
bool vazia(const Field &f)
{
    const QString t = f.AsString().trimmed();
    return t.isEmpty();
}

bool confirma(const QString &Texto)
{
    return Dialogs::MessageBox(Texto, QStringLiteral("Mensagem"), MsgDlgType::Confirmation, mbYesNo) == ModalResult::Yes;
}

} // namespace

// --- Record windows ----------------------------------------------------------------------------

TF_Entidade2_Transportadora_Seguro::TF_Entidade2_Transportadora_Seguro(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    setObjectName(QStringLiteral("TF_Entidade2_Transportadora_Seguro"));
    SetCaption(QStringLiteral("Detalhes Transportadora Seguro"));
    Panel *p = Client();
    edtSeguradora = Codigo(p, QStringLiteral("edtSeguradora"), QStringLiteral("Seguradora"), QStringLiteral("ID_SEGURADORA"),
                           QStringLiteral("NOME_SEGURADORA"));
    // Leaving the code field looks the name up. The search button calls the same handler after it
    // sets the code, because setting the field from code does not make the control lose focus.
    edtSeguradora->OnExit = [this](QObject *) { edtSeguradoraExit(); };
    if (SpeedButton *b = BotaoDePesquisa(edtSeguradora))
        b->OnClick = [this](QObject *) {
            const Variant id = TF_PesquisaGlobal5->Open(
                QStringLiteral("SELECT /*PRG # 4371*/ ID_SEGURADORA \"Código\", NOME \"Nome\" FROM KAVRO_FIS.SEGURADORA "), 1, 2, 1,
                pgWordSearch);
            // A null result means nothing was chosen, so the row keeps its present insurer.
            if (id.isNull() || !MainTable)
                return;
            MainTable->FieldByName(QStringLiteral("ID_SEGURADORA")).SetValue(id);
            edtSeguradoraExit();
        };
    edtApolice = Campo(p, QStringLiteral("edtApolice"), QStringLiteral("Nº Apólice"), QStringLiteral("NUMERO_APOLICE"));
    edtDataContrato = Campo<DBDateEdit>(p, QStringLiteral("edtDataContrato"), QStringLiteral("Data Contrato"), QStringLiteral("DATA_CONTRATO"));
    edtDataValidade = Campo<DBDateEdit>(p, QStringLiteral("edtDataValidade"), QStringLiteral("Data Validade"), QStringLiteral("DATA_VALIDADE"));
    Campo<DBCurrencyEdit>(p, QStringLiteral("edtValorApolice"), QStringLiteral("Valor Garantia Apólice"), QStringLiteral("VALOR_LIMITE_APOLICE"));
    Campo<DBCurrencyEdit>(p, QStringLiteral("edtValorFracionado"), QStringLiteral("Valor Garantia Fracionado"),
                          QStringLiteral("VALOR_LIMITE_FRACIONADO"));
    FirstTabField = edtSeguradora;
}

void TF_Entidade2_Transportadora_Seguro::FormShow(QObject *Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    if (edtSeguradora->isVisible())
        FocaControle(edtSeguradora);
}

// Turns the typed insurer code into the stored name. It does nothing unless the row is in edit or
// insert, since the fields could not be written otherwise. A code of zero is let through here, so
// the user can leave the field empty; SeguroBeforePost refuses it on saving.
void TF_Entidade2_Transportadora_Seguro::edtSeguradoraExit()
{
    if (!MainTable || !(MainTable->State() == DataSetState::Edit || MainTable->State() == DataSetState::Insert))
        return;
    Field &codigo = MainTable->FieldByName(QStringLiteral("ID_SEGURADORA"));
    if (codigo.AsInteger() == 0)
        return;
    const Variant nome = RetornaValorCampo(QStringLiteral("kavro_fis.seguradora"), QStringLiteral("nome"), QStringLiteral("id_seguradora"),
                                           QString(), codigo.Value());
    // Both fields are cleared before recusa, which throws. Clearing them afterwards would not
    // happen, and the row would keep an unknown code beside the name of the previous insurer.
    if (nome.isNull()) {
        MainTable->FieldByName(QStringLiteral("NOME_SEGURADORA")).Clear();
        codigo.Clear();
        recusa("Seguradora não Cadastrada no Sistema!", edtSeguradora);
    }
    MainTable->FieldByName(QStringLiteral("NOME_SEGURADORA")).SetValue(nome);
}

TF_Entidade2_Transportadora_Serie::TF_Entidade2_Transportadora_Serie(TF_Entidade2_Transportadora &Transportadora, QWidget *Owner)
    : TF_DetailGrid5(Owner), transportadora_(Transportadora)
{
    setObjectName(QStringLiteral("TF_Entidade2_Transportadora_Serie"));
    SetCaption(QStringLiteral("Detalhes Configuração por Empresa"));
    Panel *p = Client();
    edtEmpresa = Codigo(p, QStringLiteral("edtEmpresa"), QStringLiteral("Empresa"), QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("RAZAO_SOCIAL"));
    // Fills the company name for display only; it is not written to the table. The lookup's result
    // is stored as it comes, so a code without a match blanks the name and shows no message here.
    edtEmpresa->OnExit = [this](QObject *) {
        if (MainTable && (MainTable->State() == DataSetState::Edit || MainTable->State() == DataSetState::Insert))
            MainTable->FieldByName(QStringLiteral("RAZAO_SOCIAL"))
                .SetValue(RetornaValorCampo(QStringLiteral("kavro_fis.empresa"), QStringLiteral("razao_social"), QStringLiteral("codigo_empresa"),
                                            QString(), MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value()));
    };
    if (SpeedButton *b = BotaoDePesquisa(edtEmpresa))
        b->OnClick = [this](QObject *) {
            const Variant codigo = TF_PesquisaGlobal5->Open(
                QStringLiteral("SELECT /*PRG # 4371*/ CODIGO_EMPRESA \"Código Empresa\", RAZAO_SOCIAL \"Razão Social\" FROM KAVRO_FIS.EMPRESA "),
                1, 2, 1, pgWordSearch);
            if (codigo.isNull() || !MainTable)
                return;
            MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(codigo);
            // The name is refreshed by calling the exit handler directly, as the search changes
            // the code without the user leaving the field.
            edtEmpresa->OnExit(edtEmpresa);
        };
    edtSerie = Campo(p, QStringLiteral("edtSerie"), QStringLiteral("Série"), QStringLiteral("SERIE_TRANSPORTE"));
    edtSerieForaEstado = Campo(p, QStringLiteral("edtSerieForaEstado"), QStringLiteral("Série Fora do Estado"),
                               QStringLiteral("SERIE_TRANSPORTE_FORA_ESTADO"));
    edtSerieMDFe = Campo(p, QStringLiteral("edtSerieMDFe"), QStringLiteral("Série MDFE"), QStringLiteral("SERIE_MDFE"));
    // Each series takes at most three characters, whichever of the three fields it is typed in.
    for (DBEdit *e : {edtSerie, edtSerieForaEstado, edtSerieMDFe})
        e->setMaxLength(3);
    FirstTabField = edtEmpresa;
}

// The carrier's UTILIZA_SERIE_TRAN_FORA_ESTADO is read at every showing, because it can change in
// the carrier window between two openings of this one.
void TF_Entidade2_Transportadora_Serie::FormShow(QObject *Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    const bool foraEstado = transportadora_.QryTransportadora->FieldByName(QStringLiteral("UTILIZA_SERIE_TRAN_FORA_ESTADO")).AsInteger() == 1;
    edtSerieForaEstado->setEnabled(foraEstado);
    // With the flag off, a series left from earlier is removed from the row being changed; it goes
    // to the table only if the row is saved. A row being inserted has nothing to clear. Reload
    // makes the control show the value that was changed in the field behind it.
    if (!foraEstado && MainTable && MainTable->State() == DataSetState::Edit) {
        MainTable->FieldByName(QStringLiteral("SERIE_TRANSPORTE_FORA_ESTADO")).Clear();
        edtSerieForaEstado->Reload();
    }
}

// --- The lists ---------------------------------------------------------------------------------

ListasTransportadora::ListasTransportadora(TF_Entidade2_Transportadora &Janela) : QObject(&Janela), janela_(Janela)
{
    setObjectName(QStringLiteral("ListasTransportadora"));
    // Creates the three buttons of a list and hands them back through the reference parameters,
    // which are the member pointers. With nome "Serie" the object names become btnIncluiSerie,
    // btnAlteraSerie and btnExcluiSerie.
    const auto botoes = [](Panel *pai, const QString &nome, const QString &dica, SpeedButton *&inclui, SpeedButton *&altera,
                           SpeedButton *&exclui) {
        QWidget *barra = Barra(pai);
        inclui = Botao(barra, QStringLiteral("btnInclui") + nome, QStringLiteral("Inclui"), QStringLiteral("Inclui ") + dica);
        altera = Botao(barra, QStringLiteral("btnAltera") + nome, QStringLiteral("Altera"), QStringLiteral("Altera ") + dica);
        exclui = Botao(barra, QStringLiteral("btnExclui") + nome, QStringLiteral("Exclui"), QStringLiteral("Exclui ") + dica);
    };
    // The actions are copied into the menu entries, since these run long after the constructor has
    // returned. Keyboard shortcuts and the double click do not pass through the buttons, so the
    // click methods test for themselves whether their button is enabled.
    const auto menu = [&Janela](DBGrid *grade, const QString &nome, std::function<void()> inclui, std::function<void()> altera,
                                std::function<void()> exclui) {
        auto *m = new PopupMenu(&Janela, QStringLiteral("PopupMenu_") + nome);
        m->Add(QStringLiteral("Adiciona_") + nome, QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert), [inclui](QObject *) { inclui(); });
        m->Add(QStringLiteral("Modifica_") + nome, QStringLiteral("&Modifica"), QKeySequence(Qt::ALT | Qt::Key_Return),
               [altera](QObject *) { altera(); });
        m->Add(QStringLiteral("Exclui_") + nome, QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
               [exclui](QObject *) { exclui(); });
        MenuDaGrade(&Janela, m, grade);
        grade->OnDblClick = [altera](QObject *) { altera(); };
    };

    // Insurances.
    qryTransportadora_Seguro = consulta(this, "qryTransportadora_Seguro", Seguros, TabelaSeguro, updSeguro_);
    // The key is drawn from the sequence as soon as the row exists, so the check in
    // SeguroBeforePost already has an ID to compare. Both dates start as the server's current day
    // without a time, a pair that passes the check that the validity is not before the contract.
    qryTransportadora_Seguro->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_TRANSPORTADORA_SEGURO"))
            .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_VEN.SQ_TRANSPORTADORA_SEGURO")));
        q.FieldByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).SetValue(janela_.CodigoTransportadora());
        const DateTime hoje(RetornaDataHoraServidor().date());
        q.FieldByName(QStringLiteral("DATA_CONTRATO")).SetAsDateTime(hoje);
        q.FieldByName(QStringLiteral("DATA_VALIDADE")).SetAsDateTime(hoje);
    };
    qryTransportadora_Seguro->BeforePost += [this](DataSet &q) { SeguroBeforePost(q); };
    grdSeguro = new DBGrid(janela_.TabSeguro, QStringLiteral("grdSeguro"), qryTransportadora_Seguro);
    grdSeguro->AddColumn(QStringLiteral("ID_TRANSPORTADORA_SEGURO"), QStringLiteral("Código"), 70);
    grdSeguro->AddColumn(QStringLiteral("NOME_SEGURADORA"), QStringLiteral("Seguradora"), 200);
    grdSeguro->AddColumn(QStringLiteral("DATA_CONTRATO"), QStringLiteral("Data Contrato"), 90);
    grdSeguro->AddColumn(QStringLiteral("DATA_VALIDADE"), QStringLiteral("Data Validade"), 90);
    grdSeguro->AddColumn(QStringLiteral("NUMERO_APOLICE"), QStringLiteral("Nº Apólice"), 110);
    grdSeguro->AddColumn(QStringLiteral("VALOR_LIMITE_APOLICE"), QStringLiteral("Valor Garantia Apólice"), 130);
    grdSeguro->AddColumn(QStringLiteral("VALOR_LIMITE_FRACIONADO"), QStringLiteral("Valor Garantia Fracionado"), 140);
    grdSeguro->AddColumn(QStringLiteral("USUARIO_CRIACAO"), QStringLiteral("Usuário"), 80);
    grdSeguro->AddColumn(QStringLiteral("DATA_CRIACAO"), QStringLiteral("Data"), 120);
    janela_.TabSeguro->AddRow(grdSeguro);
    botoes(janela_.TabSeguro, QStringLiteral("Seguro"), QStringLiteral("Seguro"), btnIncluiSeguro, btnAlteraSeguro, btnExcluiSeguro);
    btnIncluiSeguro->OnClick = [this](QObject *) { btnIncluiSeguroClick(); };
    btnAlteraSeguro->OnClick = [this](QObject *) { btnAlteraSeguroClick(); };
    btnExcluiSeguro->OnClick = [this](QObject *) { btnExcluiSeguroClick(); };
    menu(grdSeguro, QStringLiteral("grdSeguro"), [this] { btnIncluiSeguroClick(); }, [this] { btnAlteraSeguroClick(); },
         [this] { btnExcluiSeguroClick(); });

    // CT-e series per company.
    qryTransportadora_Serie = consulta(this, "qryTransportadora_Serie", Series, TabelaSerie, updSerie_);
    qryTransportadora_Serie->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA_CTE"))
            .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_VEN.SQ_TRANSPORTADORA_CTE")));
        q.FieldByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).SetValue(janela_.CodigoTransportadora());
    };
    // The out-of-state series is required only when the carrier uses one; otherwise the row passes
    // unchecked. Both an empty value and "0" count as missing here, unlike in vazia. F_Serie is
    // made at the end of the constructor, hence the test for null.
    qryTransportadora_Serie->BeforePost += [this](DataSet &q) {
        if (janela_.QryTransportadora->FieldByName(QStringLiteral("UTILIZA_SERIE_TRAN_FORA_ESTADO")).AsInteger() != 1)
            return;
        const QString serie = q.FieldByName(QStringLiteral("SERIE_TRANSPORTE_FORA_ESTADO")).AsString().trimmed();
        if (serie.isEmpty() || serie == QLatin1String("0"))
            recusa("ATENÇÃO: É necessário informar o campo \"Série Fora do Estado\"!", F_Serie ? F_Serie->edtSerieForaEstado : nullptr);
    };
    grdSerie = new DBGrid(janela_.TabCTeEmpresa, QStringLiteral("grdSerie"), qryTransportadora_Serie);
    grdSerie->AddColumn(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 70);
    grdSerie->AddColumn(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social"), 240);
    grdSerie->AddColumn(QStringLiteral("SERIE_TRANSPORTE"), QStringLiteral("Série"), 60);
    grdSerie->AddColumn(QStringLiteral("SERIE_TRANSPORTE_FORA_ESTADO"), QStringLiteral("Série Fora Estado"), 110);
    // The rows are changed only through the record window F_Serie, where the company lookup and
    // the clearing of the out-of-state series take place.
    grdSerie->SetReadOnly(true);
    janela_.TabCTeEmpresa->AddRow(grdSerie);
    botoes(janela_.TabCTeEmpresa, QStringLiteral("Serie"), QStringLiteral("Configuração por Empresa"), btnIncluiSerie, btnAlteraSerie,
           btnExcluiSerie);
    btnIncluiSerie->OnClick = [this](QObject *) { btnIncluiSerieClick(); };
    btnAlteraSerie->OnClick = [this](QObject *) { btnAlteraSerieClick(); };
    btnExcluiSerie->OnClick = [this](QObject *) { btnExcluiSerieClick(); };
    menu(grdSerie, QStringLiteral("grdSerie"), [this] { btnIncluiSerieClick(); }, [this] { btnAlteraSerieClick(); },
         [this] { btnExcluiSerieClick(); });

    // MDF-e series per company, typed in the grid.
    Q_SerieEmpresa = consulta(this, "Q_SerieEmpresa", Series, TabelaSerieMDFe, updSerieEmpresa_);
    Panel *mdfe = Grupo(janela_.TabManifesto, QStringLiteral("Série por Empresa"));
    grdSerieEmpresa = new DBGrid(mdfe, QStringLiteral("grdSerieEmpresa"), Q_SerieEmpresa);
    // Code and name are locked in the grid: a company enters through the search of
    // btnIncluiEmpresaClick, and only its series is typed.
    grdSerieEmpresa->AddColumn(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 70)->ReadOnly = true;
    grdSerieEmpresa->AddColumn(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social"), 240)->ReadOnly = true;
    grdSerieEmpresa->AddColumn(QStringLiteral("SERIE_MDFE"), QStringLiteral("Série"), 60);
    grdSerieEmpresa->SetReadOnly(false);
    mdfe->AddRow(grdSerieEmpresa);
    QWidget *barra = Barra(mdfe);
    btnIncluiEmpresa = Botao(barra, QStringLiteral("btnIncluiEmpresa"), QStringLiteral("Inclui Empresa"));
    btnExcluiEmpresa = Botao(barra, QStringLiteral("btnExcluiEmpresa"), QStringLiteral("Excluir Empresa"));
    btnIncluiEmpresa->OnClick = [this](QObject *) { btnIncluiEmpresaClick(); };
    btnExcluiEmpresa->OnClick = [this](QObject *) { btnExcluiEmpresaClick(); };
    // Leaving the MDF-e grid writes what was typed and rereads the CT-e list; leaving the CT-e
    // grid does the reverse reread, so each list sees what the other stored.
    AoSair(grdSerieEmpresa, [this] { AplicaSeriesMDFe(); });
    AoSair(grdSerie, [this] { ReabreSeriesMDFe(); });

    // Certificates.
    CND = new ListaCND(janela_.TabCND, janela_, tabelaCND(), [this] { return janela_.CodigoTransportadora(); }, [this] { return AntesDoFilho(); });

    F_Seguro = new TF_Entidade2_Transportadora_Seguro(&janela_);
    F_Serie = new TF_Entidade2_Transportadora_Serie(janela_, &janela_);
}

ListasTransportadora::~ListasTransportadora() = default;

// Points the lists at the carrier now in the window. Each query is closed first, as a new
// parameter value takes effect only when the query is opened again.
void ListasTransportadora::Abre()
{
    for (Query *q : {qryTransportadora_Seguro, qryTransportadora_Serie, Q_SerieEmpresa}) {
        q->Close();
        q->ParamByName(QStringLiteral("CODIGO")).SetValue(janela_.CodigoTransportadora());
        q->Open();
    }
    CND->Abre();
    Query permissao(QStringLiteral("Data_Base"));
    permissao.SQL.SetText(QString::fromUtf8(PermissaoSeguro));
    permissao.Open();
    // No row, null or 0 means no permission; any other number grants it. The value is kept until
    // the next Abre, so a change made to it meanwhile in the database is not noticed.
    PermiteSeguro = !permissao.IsEmpty() && permissao.Fields(0).AsInteger() != 0;
    btnExcluiEmpresa->setEnabled(!Q_SerieEmpresa->IsEmpty() && btnIncluiEmpresa->isEnabled());
}

// Covers the insurance buttons as well as the CT-e ones. Since the click methods test their
// button, this also stops the menu entries and the double click.
void ListasTransportadora::HabilitaCTe(bool Habilita)
{
    for (SpeedButton *b : {btnIncluiSeguro, btnAlteraSeguro, btnExcluiSeguro, btnIncluiSerie, btnAlteraSerie, btnExcluiSerie})
        b->setEnabled(Habilita);
}

void ListasTransportadora::HabilitaMDFe(bool Habilita)
{
    grdSerieEmpresa->setEnabled(Habilita);
    btnIncluiEmpresa->setEnabled(Habilita);
    // A list that is closed or empty leaves deletion disabled even with Habilita true. Active is
    // tested before IsEmpty, so the rows are asked for only when the query is open.
    btnExcluiEmpresa->setEnabled(Habilita && Q_SerieEmpresa->Active() && !Q_SerieEmpresa->IsEmpty());
}

QWidget *ListasTransportadora::FocoSeriesMDFe() const
{
    return grdSerieEmpresa;
}

// The open row is posted first, so its BeforePost checks run and it is part of what ApplyUpdates
// sends. If a step throws, the later ones are skipped and CommitUpdates does not mark the changes
// as done; under Opera they are then cancelled.
void ListasTransportadora::Aplica(Query *Q)
{
    if (Q->State() == DataSetState::Edit || Q->State() == DataSetState::Insert)
        Q->Post();
    Q->ApplyUpdates();
    Q->CommitUpdates();
}

// The CT-e list is reread after the write because it shows the same rows, and a company added or
// removed here appears or vanishes there. It reopens with the carrier's code bound by Abre.
void ListasTransportadora::AplicaSeriesMDFe()
{
    if (!Q_SerieEmpresa->Active())
        return;
    Aplica(Q_SerieEmpresa);
    qryTransportadora_Serie->Close();
    qryTransportadora_Serie->Open();
}

// Pending series are written before the list is closed, so a reread does not lose what was typed.
// If the write throws, the list stays open with its rows. Deletion is enabled again only where
// adding is enabled and a row is left.
void ListasTransportadora::ReabreSeriesMDFe()
{
    if (!Q_SerieEmpresa->Active())
        return;
    Aplica(Q_SerieEmpresa);
    Q_SerieEmpresa->Close();
    Q_SerieEmpresa->Open();
    btnExcluiEmpresa->setEnabled(btnIncluiEmpresa->isEnabled() && !Q_SerieEmpresa->IsEmpty());
}

// An open list is written and reread and keeps its bound code; only a closed one gets the
// carrier's current code.
void ListasTransportadora::AbreSeriesMDFe()
{
    if (Q_SerieEmpresa->Active())
        return ReabreSeriesMDFe();
    Q_SerieEmpresa->ParamByName(QStringLiteral("CODIGO")).SetValue(janela_.CodigoTransportadora());
    Q_SerieEmpresa->Open();
}

// Writes what is pending before closing. A failed write leaves the list open, because Close is
// then not reached.
void ListasTransportadora::FechaSeriesMDFe()
{
    if (!Q_SerieEmpresa->Active())
        return;
    Aplica(Q_SerieEmpresa);
    Q_SerieEmpresa->Close();
}

// The carrier row is stored (a new one) or posted (its checks run) and put
// back into edit before a child row is written.
bool ListasTransportadora::AntesDoFilho()
{
    // Returns true when the child row may be written. A carrier in neither insert nor edit needs
    // no work. An Abort is swallowed without a message, since it is thrown after the user has been
    // told, as recusa does; any other error is shown. In both cases the caller must not go on.
    try {
        if (janela_.QryTransportadora->State() == DataSetState::Insert) {
            janela_.GravaAntesDoFilho();
        } else if (janela_.QryTransportadora->State() == DataSetState::Edit) {
            janela_.QryTransportadora->Post();
            janela_.QryTransportadora->Edit();
        }
        return true;
    } catch (const Abort &) {
        return false;
    } catch (const std::exception &e) {
        Application::HandleException(&janela_, e);
        return false;
    }
}

// The operation has to call Aplica, or have its record window save, before it returns: a row still
// in edit and changes still cached are dropped at the end, whether it succeeded, was given up or
// failed. Cancel comes first, to end the open edit before the cache is emptied.
void ListasTransportadora::Opera(Query *Q, const std::function<void()> &Operacao)
{
    if (!AntesDoFilho())
        return;
    try {
        Operacao();
    } catch (const Abort &) {
    } catch (const std::exception &e) {
        Application::HandleException(&janela_, e);
    }
    if (Q->State() == DataSetState::Edit || Q->State() == DataSetState::Insert)
        Q->Cancel();
    if (Q->UpdatesPending())
        Q->CancelUpdates();
}

// --- Insurances --------------------------------------------------------------------------------

bool ListasTransportadora::ChecaPermissao()
{
    if (PermiteSeguro)
        return true;
    Dialogs::MessageDlg(QStringLiteral("Atenção! Usuário sem permissão para editar dados do seguro!"), MsgDlgType::Warning, mbOK);
    return false;
}

// Runs at every post of an insurance row. The checks go in order and the first failure throws, so
// a single message is shown and the focus goes to its field. Both dates are tested for null before
// they are compared.
void ListasTransportadora::SeguroBeforePost(DataSet &q)
{
    if (!PermiteSeguro) {
        ChecaPermissao();
        throw Abort();
    }
    if (q.FieldByName(QStringLiteral("ID_SEGURADORA")).AsInteger() == 0)
        recusa("ATENÇÃO! É necessário informar a Seguradora, por favor verifique.", F_Seguro->edtSeguradora);
    if (vazia(q.FieldByName(QStringLiteral("NUMERO_APOLICE"))))
        recusa("ATENÇÃO! É necessário informar o Número da Apólice, por favor verifique.", F_Seguro->edtApolice);
    const Field &contrato = q.FieldByName(QStringLiteral("DATA_CONTRATO"));
    const Field &validade = q.FieldByName(QStringLiteral("DATA_VALIDADE"));
    if (contrato.IsNull())
        recusa("ATENÇÃO! É necessário informar a Data do Contrato, por favor verifique.", F_Seguro->edtDataContrato);
    if (validade.IsNull())
        recusa("ATENÇÃO! É necessário informar a Data de Validade, por favor verifique.", F_Seguro->edtDataValidade);
    // The same day for both dates is accepted; only a validity before the contract is refused.
    if (validade.AsDateTime() < contrato.AsDateTime())
        recusa("ATENÇÃO! A Data do Contrato não pode ser maior que a Data de Validade, por favor verifique.", F_Seguro->edtDataValidade);
    // Written at every post, not only the first, so the columns hold the time and user of the
    // latest change.
    q.FieldByName(QStringLiteral("DATA_CRIACAO")).SetAsDateTime(RetornaDataHoraServidor());
    q.FieldByName(QStringLiteral("USUARIO_CRIACAO")).SetAsString(RetornaUsuario());
    const Field &seguradora = q.FieldByName(QStringLiteral("ID_SEGURADORA"));
    // The comparison with other policies is made only for a new row or when the insurer or the
    // validity changed. An older policy can thus have its amounts corrected although a later one
    // exists.
    if (q.State() == DataSetState::Insert || seguradora.Value() != seguradora.OldValue() || validade.Value() != validade.OldValue()) {
        Query outra(QStringLiteral("Data_Base"));
        outra.SQL.SetText(QString::fromUtf8(SeguroPosterior));
        outra.ParamByName(QStringLiteral("CODIGO")).SetValue(janela_.CodigoTransportadora());
        outra.ParamByName(QStringLiteral("ID_SEGURADORA")).SetValue(seguradora.Value());
        outra.ParamByName(QStringLiteral("DATA_VALIDADE")).SetAsDateTime(validade.AsDateTime());
        outra.ParamByName(QStringLiteral("ID")).SetValue(q.FieldByName(QStringLiteral("ID_TRANSPORTADORA_SEGURO")).Value());
        outra.Open();
        // An equal date is refused too. With a stored policy valid until the 10th, another of the
        // same insurer valid until the 5th or the 10th counts 1 and is stopped; one valid until
        // the 11th counts 0 and passes.
        if (outra.Fields(0).AsInteger() > 0) {
            Dialogs::MessageDlg(QStringLiteral("Atenção! Já possui um seguro cadastrado com a data de validade posterior a esta! "),
                                MsgDlgType::Warning, mbOK);
            throw Abort();
        }
    }
}

void ListasTransportadora::btnIncluiSeguroClick()
{
    if (btnIncluiSeguro->isEnabled() && ChecaPermissao())
        Opera(qryTransportadora_Seguro, [this] { F_Seguro->NovoRegistro(qryTransportadora_Seguro); });
}

void ListasTransportadora::btnAlteraSeguroClick()
{
    if (btnAlteraSeguro->isEnabled() && !qryTransportadora_Seguro->IsEmpty() && ChecaPermissao())
        Opera(qryTransportadora_Seguro, [this] { F_Seguro->AlteraRegistro(qryTransportadora_Seguro); });
}

void ListasTransportadora::btnExcluiSeguroClick()
{
    // The permission must be tested here, because deleting a row posts nothing and
    // SeguroBeforePost does not run.
    if (!btnExcluiSeguro->isEnabled() || qryTransportadora_Seguro->IsEmpty() || !ChecaPermissao())
        return;
    Opera(qryTransportadora_Seguro, [this] {
        // The question comes after Opera has stored or posted the carrier; answering no keeps the
        // insurance but does not undo that.
        if (!confirma(QStringLiteral("Deseja excluir o Seguro?")))
            return;
        qryTransportadora_Seguro->Delete();
        Aplica(qryTransportadora_Seguro);
    });
}

// --- CT-e series -------------------------------------------------------------------------------

void ListasTransportadora::btnIncluiSerieClick()
{
    if (btnIncluiSerie->isEnabled())
        Opera(qryTransportadora_Serie, [this] { F_Serie->NovoRegistro(qryTransportadora_Serie); });
}

void ListasTransportadora::btnAlteraSerieClick()
{
    if (btnAlteraSerie->isEnabled() && !qryTransportadora_Serie->IsEmpty())
        Opera(qryTransportadora_Serie, [this] { F_Serie->AlteraRegistro(qryTransportadora_Serie); });
}

// A company that also has an MDF-e series keeps its row: only its CT-e series are emptied.
void ListasTransportadora::btnExcluiSerieClick()
{
    // The button is tested because the menu shortcut also leads here, and an empty list has no
    // current row to read.
    if (!btnExcluiSerie->isEnabled() || qryTransportadora_Serie->IsEmpty())
        return;
    Opera(qryTransportadora_Serie, [this] {
        if (!confirma(QStringLiteral("Deseja excluir a Série?")))
            return;
        Query *q = qryTransportadora_Serie;
        if (vazia(q->FieldByName(QStringLiteral("SERIE_MDFE")))) {
            q->Delete();
        } else {
            Dialogs::MessageDlg(QStringLiteral("Atenção as Séries da empresa ") + q->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsString()
                                    + QStringLiteral(" serão apenas modificadas para vazia, e não poderão ser excluídas,")
                                    + QStringLiteral("pois existe série MDFe configurada para esta mesma empresa na aba "
                                                     "\"Manifesto de Documentos Fiscais\""),
                                MsgDlgType::Information, mbOK);
            q->Edit();
            q->FieldByName(QStringLiteral("SERIE_TRANSPORTE")).Clear();
            q->FieldByName(QStringLiteral("SERIE_TRANSPORTE_FORA_ESTADO")).Clear();
        }
        Aplica(q);
        // The MDF-e list holds its own copy of the row just changed, so it is reread at once.
        ReabreSeriesMDFe();
    });
}

// --- MDF-e series ------------------------------------------------------------------------------

void ListasTransportadora::btnIncluiEmpresaClick()
{
    if (!btnIncluiEmpresa->isEnabled())
        return;
    // The carrier's code goes into the text as a number, since the search takes a finished SELECT
    // and no parameters.
    const Variant empresa = TF_PesquisaGlobal5->Open(QString::fromUtf8(EmpresasSemSerie).arg(janela_.CodigoTransportadora().toInt()), 1, 2, 1,
                                                     pgWordSearch);
    if (empresa.isNull())
        return;
    Query *q = Q_SerieEmpresa;
    q->Append();
    // This list has no AfterInsert handler, so the key and the carrier's code are set here by
    // hand. The key comes from the same sequence as in the CT-e list, because both fill one table.
    q->FieldByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA_CTE"))
        .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_VEN.SQ_TRANSPORTADORA_CTE")));
    q->FieldByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).SetValue(janela_.CodigoTransportadora());
    q->FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresa);
    q->FieldByName(QStringLiteral("RAZAO_SOCIAL"))
        .SetValue(RetornaValorCampo(QStringLiteral("kavro_fis.empresa"), QStringLiteral("razao_social"), QStringLiteral("codigo_empresa"),
                                    QString(), empresa));
    // Post only puts the row in the cache, leaving the user to type the series in the grid. It
    // reaches the table at the next Aplica of this list: when the grid is left, or the list is
    // reread or closed.
    q->Post();
    btnExcluiEmpresa->setEnabled(true);
}

// A company that also has CT-e series keeps its row: only its MDF-e series is emptied.
void ListasTransportadora::btnExcluiEmpresaClick()
{
    Query *q = Q_SerieEmpresa;
    if (!btnExcluiEmpresa->isEnabled() || q->IsEmpty())
        return;
    if (Dialogs::MessageDlg(QStringLiteral("Excluir o Registro?"), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    try {
        // The row may go only if both CT-e series are blank; one of them is enough to keep it.
        // With "1" and an empty out-of-state series, for example, just SERIE_MDFE is emptied.
        if (vazia(q->FieldByName(QStringLiteral("SERIE_TRANSPORTE"))) && vazia(q->FieldByName(QStringLiteral("SERIE_TRANSPORTE_FORA_ESTADO")))) {
            q->Delete();
        } else {
            Dialogs::MessageDlg(QStringLiteral("Atenção a Série MDFe da empresa ") + q->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsString()
                                    + QStringLiteral(" será apenas modificada para vazia, e não poderá ser excluída ")
                                    + QStringLiteral("pois existe série configurada para esta mesma empresa na aba "
                                                     "\"Conhecimento de Transporte\""),
                                MsgDlgType::Information, mbOK);
            q->Edit();
            q->FieldByName(QStringLiteral("SERIE_MDFE")).Clear();
        }
        // Sends the deletion or the emptied series at once, without waiting for the grid to be
        // left, and rereads the CT-e list.
        AplicaSeriesMDFe();
    } catch (const std::exception &e) {
        Application::HandleException(&janela_, e);
    }
    // Reached after a failure as well, so the button follows the rows that are really in the list.
    btnExcluiEmpresa->setEnabled(!q->IsEmpty());
}
