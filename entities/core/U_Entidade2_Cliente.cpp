/*
 * Edits the customer row of the entity open in F_Entidade2_Detalhe and stores it in that window's
 * transaction. FormCreate reads the row by the entity's id, FormShow inserts it or puts it in edit
 * and sets the locks, and both the save button and the question at closing end in GravaRegistro.
 * Tabs with lists of their own are ParteCliente objects, told when a page is entered, which store
 * the customer before a child row. The entity window has to stay open meanwhile, since the id, the
 * legal form and the settings come from it.
 */
#include "entities/core/U_Entidade2_Cliente.h"
#include "foundation/forms/U_Erro.h"

#include "entities/core/ClienteSQL.h"
#include "entities/core/PartesCliente.h"
#include "entities/core/PreferenciasCliente.h"
#include "entities/core/U_Entidade2_Detalhe.h"
#include "entities/core/U_Tipo_Tabela.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/types/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <QLayout>

// Set by FormCreate and cleared by FormDestroy, there only if it still points to the window being
// destroyed.
TF_Entidade2_Cliente *F_Entidade2_Cliente = nullptr;

namespace {

// The background of a locked field; pinta puts white back when the field opens again.
const QColor CorBotao(0xF0, 0xF0, 0xF0);

// Looks the database up by name at each call and throws when it is not there, so callers can use
// the reference without a test.
Database &banco()
{
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw Exception(QStringLiteral("Banco de dados não encontrado"));
    return *db;
}

// The way to the entity window in this file. With no such window open it throws an exception with
// a readable text, where a direct use of the global would follow a null pointer.
TF_Entidade2_Detalhe &entidade()
{
    if (!F_Entidade2_Detalhe)
        throw Exception(QStringLiteral("A janela da entidade não está aberta."));
    return *F_Entidade2_Detalhe;
}

Field &campoEntidade(const char *coluna)
{
    return entidade().qryEntidade->FieldByName(QLatin1String(coluna));
}

// One value of a statement on Data_Base with the given binds (null: no row).
Variant valor(const char *sql, const std::vector<std::pair<const char *, Variant>> &binds = {})
{
    // The query lives only for this call. A missing row and a null column both come back as a null
    // Variant, so callers cannot tell the two apart.
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(sql));
    for (const auto &[nome, v] : binds)
        q.ParamByName(QLatin1String(nome)).SetValue(v);
    q.Open();
    return q.IsEmpty() ? Variant() : q.Fields(0).Value();
}

// Only creates the query and sets its text; binding and opening are left to the caller. The owner
// given here frees it.
Query *consulta(QObject *dono, const char *nome, const char *sql)
{
    auto *q = new Query(QStringLiteral("Data_Base"), dono);
    q->setObjectName(QLatin1String(nome));
    q->SQL.SetText(QString::fromUtf8(sql));
    return q;
}

void pinta(QWidget *w, const QColor &cor)
{
    // Works on a copy of the widget's palette, so only the background colour changes and the other
    // colours stay.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
}

void foca(QWidget *w)
{
    // isVisible is also false when a parent is hidden, so a field on a tab behind another one is
    // passed over here.
    if (w && w->isEnabled() && w->isVisible())
        FocaControle(w);
}

// A field a refusal points to: its tab and inner page come forward with it
// (a field on a page not shown is focused too; one hidden on purpose is not).
void focaComPagina(QWidget *w)
{
    // isHidden looks at the widget's own state only. A field on a tab behind another is not hidden
    // in that sense and is still reached.
    if (w && w->isEnabled() && !w->isHidden())
        FocaControle(w);
}

QString configuracao(const char *coluna)
{
    return RetornaConfiguracao(QLatin1String(coluna)).toString();
}

} // namespace

// --- Creation ----------------------------------------------------------------------------------

TF_Entidade2_Cliente::TF_Entidade2_Cliente(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("F_Entidade2_Cliente"));
    SetCaption(QStringLiteral("Entidade Cliente"));

    qryCliente = consulta(this, "qryCliente", ClienteSQL::Cliente);
    ComandosDaTabela(ClienteSQL::TabelaCliente).Aplica(upd_Cliente);
    qryCliente->SetUpdateObject(&upd_Cliente);
    // With cached updates Post changes the row in memory only, ApplyUpdates sends it through
    // upd_Cliente, and CommitUpdates drops the cache. GravaRegistro depends on these being three
    // separate steps.
    qryCliente->SetCachedUpdates(true);
    qryCliente->AfterOpen += [this](DataSet &) { qryClienteAfterOpen(); };
    qryCliente->AfterInsert += [this](DataSet &) { qryClienteAfterInsert(); };
    qryCliente->BeforePost += [this](DataSet &) { qryClienteBeforePost(); };
    // One handler for six events, so the save button and the "Rede" tab follow each change of
    // state or row.
    for (DataSet::Event *ev : {&qryCliente->AfterOpen, &qryCliente->AfterEdit, &qryCliente->AfterInsert,
                               &qryCliente->AfterPost, &qryCliente->AfterCancel, &qryCliente->AfterScroll})
        ev->Add(this, [this](DataSet &) { dsClienteDataChange(); });
    qryMatriz = consulta(this, "qryMatriz", ClienteSQL::Matriz);
    qryMatriz->AfterOpen += [this](DataSet &q) {
        // The lambda reads MASK_CNPJ when the query opens; FormCreate has loaded the setting by
        // then, which is not yet the case here.
        q.FieldByName(QStringLiteral("CGC_MATRIZ")).SetEditMask(MASK_CNPJ);
    };
    // The queries have to exist before the tabs are built, because the branch and block grids take
    // them in their constructors.
    qryFilial = consulta(this, "qryFilial", ClienteSQL::Filiais);
    Q_Bloqueio = consulta(this, "Q_Bloqueio", ClienteSQL::Bloqueios);
    Q_ValidaPanel = consulta(this, "Q_ValidaPanel", ClienteSQL::ValidaPanel);
    Q_ParametrosVenda = consulta(this, "Q_ParametrosVenda", ClienteSQL::ParametrosVenda);

    PageControl1 = new PageControl(Client(), QStringLiteral("PageControl1"));
    // The sheets follow the order of AbasCliente, and abas_ keeps each one by its enumerator, so
    // no code depends on a tab's position.
    for (const DadosAbaCliente &a : AbasCliente())
        abas_[a.Aba] = PageControl1->AddSheet(QLatin1String(a.Nome), QString::fromUtf8(a.Legenda));
    // Connected after the sheets are added: the handler uses PgCtrl_Preferencias, which does not
    // exist until MontaPreferencias has run.
    PageControl1->OnChange = [this](QObject *s) { PageControl1Change(s); };
    Client()->AddRow(PageControl1);

    // These fill the sheets made above. The parts are created after them, so they get a window
    // whose pages and fields exist, and FirstTabField needs the region field that this call sets.
    MontaDadosPessoais();
    MontaPreferencias();
    MontaRede();
    MontaBloqueios();
    CriaPartesCliente(*this);
    FirstTabField = dbeRegiaoVenda;
    resize(900, 680);
}

// --- The tabs' parts ----------------------------------------------------------------------------

ParteCliente::ParteCliente(TF_Entidade2_Cliente &Janela) : QObject(&Janela), janela(Janela)
{
    // Being a child of the window, the part is freed with it. The order of creation is also the
    // order in which the parts are opened, enabled and told of a page change.
    Janela.partes_.push_back(this);
}

// Null as long as the customer query is closed or empty, which callers have to expect.
Variant ParteCliente::CodigoCliente() const
{
    const Query *c = janela.qryCliente;
    return c->Active() && !c->IsEmpty() ? c->FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value() : Variant();
}

// The bind is set between Close and Open, because the statement runs with the value it has at
// Open.
void ParteCliente::AbreLista(Query *Lista) const
{
    Lista->Close();
    Lista->ParamByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
    Lista->Open();
}

// Makes sure the customer exists in the database and is committed before a child record refers to
// it. False means that the child operation must not start.
bool ParteCliente::GravaAntesDoFilho() const
{
    // Remembered before saving, since a successful post takes the query out of edit.
    const bool editava = janela.Editando();
    if (!janela.GravaAntesDoFilho())
        return false;
    // The child's own save commits, and a failed one rolls back: what the
    // entity and customer windows stored until now is committed first.
    try {
        entidade().ConfirmaTransacao(PapelEntidade::Cliente);
    } catch (const Abort &) {
        // Only Abort is turned into false here; any other failure of the commit goes on to the
        // caller.
        return false;
    }
    // The customer goes on being edited.
    if (editava && !janela.Editando() && !janela.qryCliente->IsEmpty())
        janela.qryCliente->Edit();
    return true;
}

// Saves first, then makes sure the list belongs to this customer. A list opened with a null code,
// before the new customer became 7051, differs from 7051 and is reopened; one already open for
// 7051 keeps its current row.
bool ParteCliente::GravaAntesDoFilho(Query *Lista) const
{
    if (!GravaAntesDoFilho())
        return false;
    if (!Lista->Active() || Lista->ParamByName(QStringLiteral("CODIGO_CLIENTE")).Value() != CodigoCliente())
        AbreLista(Lista);
    return true;
}

// Runs an add, change or delete on a child list and keeps its exceptions from leaving: Abort is
// silent, other standard exceptions are shown. Afterwards the list holds no half-typed row and no
// unsaved change.
void ParteCliente::OperaFilho(Query *Lista, const std::function<void()> &Operacao) const
{
    try {
        Operacao();
    } catch (const Abort &) {
    } catch (const std::exception &e) {
        Application::HandleException(&janela, e);
    }
    // Cancel first gives up the row being typed; CancelUpdates then drops rows that were posted
    // but never written. After an operation that stored its work neither has anything to undo.
    if (Lista->Active() && (Lista->State() == DataSetState::Edit || Lista->State() == DataSetState::Insert))
        Lista->Cancel();
    if (Lista->UpdatesPending())
        Lista->CancelUpdates();
}

// Writes the cached changes of a list inside the entity window's transaction. The final commit is
// left to that window, so true means written, not yet committed.
bool ParteCliente::GravaLista(Query *Lista) const
{
    // The transaction has to be open before the savepoint can be set in it.
    entidade().IniciaTransacao();
    ScopedSavepoint ponto(banco(), QStringLiteral("grava_lista_cliente"));
    try {
        Lista->ApplyUpdates();
    } catch (const EDBEngineError &e) {
        // The list goes back to what it showed before, in line with the database, where the
        // savepoint is undone on leaving.
        Lista->CancelUpdates();
        Dialogs::MessageDlg(QStringLiteral("Erro durante a gravação dos dados.\r") + TraduzErro(e).Texto, MsgDlgType::Error, mbOK);
        return false;
    }
    // Without Release the savepoint would be undone at the end of the scope. The cache is dropped
    // after it, once the rows are sure to stay.
    ponto.Release();
    Lista->CommitUpdates();
    return true;
}

bool ParteCliente::ExcluiDaLista(Query *Lista) const
{
    if (!Lista->Active() || Lista->IsEmpty())
        return false;
    // Cancelling can take away the only row: with one new, unposted row in the list nothing is
    // left afterwards. That is why emptiness is tested again before Delete.
    if (Lista->State() == DataSetState::Edit || Lista->State() == DataSetState::Insert)
        Lista->Cancel();
    if (Lista->IsEmpty())
        return false;
    Lista->Delete();
    return GravaLista(Lista);
}

// The list is tested before the question, so nobody is asked about a row that is not there. False
// covers an empty list, a refused question and a failed write alike.
bool ParteCliente::ExcluiDaLista(Query *Lista, const QString &Pergunta) const
{
    if (!Lista->Active() || Lista->IsEmpty())
        return false;
    if (Dialogs::MessageDlg(Pergunta, MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return false;
    return ExcluiDaLista(Lista);
}

// at throws for a tab that was never created, where operator[] would add a null sheet.
TabSheet *TF_Entidade2_Cliente::Aba(AbaCliente Aba) const
{
    return abas_.at(Aba);
}

// Searches by object name and returns null when there is no page of that name.
TabSheet *TF_Entidade2_Cliente::PaginaPreferencias(const QString &Nome) const
{
    return PgCtrl_Preferencias->findChild<TabSheet *>(Nome);
}

void TF_Entidade2_Cliente::MontaDadosPessoais()
{
    using namespace Construtores;
    TabSheet *ts = Aba(AbaCliente::DadosPessoais);
    // Created with a null dataset; FormCreate binds these controls to the customer query through
    // VinculaControles.
    auto edita = [&](Panel *pai, const char *nome, const char *coluna) {
        return new DBEdit(pai, QLatin1String(nome), nullptr, QLatin1String(coluna));
    };

    Panel *documento = Grupo(ts, QStringLiteral("Identificação"));
    Label5 = new Label(documento, QStringLiteral("Label5"), QStringLiteral("CNPJ"));
    DBEdit5 = edita(documento, "DBEdit5", "CGC");
    DBEdit5->setMinimumWidth(150);
    DBEdit6 = edita(documento, "DBEdit6", "INSCRICAO_ESTADUAL");
    lbInscMunicipal = new Label(documento, QStringLiteral("lbInscMunicipal"), QStringLiteral("Insc. Municipal"));
    DBEdit21 = edita(documento, "DBEdit21", "INSCRICAO_MUNICIPAL");
    documento->AddRow(Linha(documento, {Label5, DBEdit5, new Label(documento, QStringLiteral("Label6"), QStringLiteral("Insc. Estadual")),
                                        DBEdit6, lbInscMunicipal, DBEdit21}));
    dbeCNPJMatriz = Campo(documento, QStringLiteral("dbeCNPJMatriz"), QStringLiteral("CNPJ da Matriz"), QStringLiteral("CGC_MATRIZ"));
    dbeCNPJMatriz->SetCharCase(EditCharCase::UpperCase);

    Panel *comercial = Grupo(ts, QStringLiteral("Dados comerciais"));
    // The look-up fields come from the table PesquisasCliente, which also holds their search
    // statement and exit rule. An entry for this tab is enough to get a field with its button.
    for (const PesquisaCliente &p : PesquisasCliente())
        if (p.Aba == AbaPesquisa::DadosPessoais)
            CampoPesquisa(comercial, p);
    // The members only point to widgets the loop has just made, found by column. They would be
    // null if this came before the loop or if the column had no entry in the table.
    dbeRegiaoVenda = EditPesquisa(QStringLiteral("SEQUENCIAL_REGIAO_VENDA"));
    sbPesquisaRegiao = BotaoPesquisa(QStringLiteral("SEQUENCIAL_REGIAO_VENDA"));
    DBESITUACAO = EditPesquisa(QStringLiteral("CODIGO_SITUACAO"));
    sbPesquisaSituacao = BotaoPesquisa(QStringLiteral("CODIGO_SITUACAO"));
    DBEdit19 = EditPesquisa(QStringLiteral("CODIGO_SETOR_ENTREGA"));
    b_Setor = BotaoPesquisa(QStringLiteral("CODIGO_SETOR_ENTREGA"));
    edtRota = EditPesquisa(QStringLiteral("ID_CIDADE_REGIAO"));
    btnRota = BotaoPesquisa(QStringLiteral("ID_CIDADE_REGIAO"));
    DBEdit20 = EditPesquisa(QStringLiteral("CODIGO_TIPO_CADASTRO"));
    b_tipo_cadastro = BotaoPesquisa(QStringLiteral("CODIGO_TIPO_CADASTRO"));
    // The registers of regions, situations and sectors are not opened from here.
    sbCadastroRegiao = new SpeedButton(comercial, QStringLiteral("sbCadastroRegiao"), QStringLiteral("+"));
    SpeedButton18 = new SpeedButton(comercial, QStringLiteral("SpeedButton18"), QStringLiteral("+"));
    b_Cad_Setor = new SpeedButton(comercial, QStringLiteral("b_Cad_Setor"), QStringLiteral("+"));
    for (SpeedButton *b : {sbCadastroRegiao, SpeedButton18, b_Cad_Setor})
        b->setVisible(false);

    DBESEQUENCIAENTREGA = Campo(comercial, QStringLiteral("DBESEQUENCIAENTREGA"), QStringLiteral("Sequência Entrega"),
                                QStringLiteral("SEQUENCIA_ENTREGA"));
    DBEdit22 = Campo(comercial, QStringLiteral("DBEdit22"), QStringLiteral("Código EAN"), QStringLiteral("CODIGO_EAN"));
    dbeContato = Campo(comercial, QStringLiteral("dbeContato"), QStringLiteral("Contato"), QStringLiteral("CONTATO"));
    dbeCargoContato = Campo(comercial, QStringLiteral("dbeCargoContato"), QStringLiteral("Cargo Contato"), QStringLiteral("CARGO_CONTATO"));
    for (DBEdit *e : {DBESEQUENCIAENTREGA, DBEdit22, dbeContato, dbeCargoContato})
        e->SetCharCase(EditCharCase::UpperCase);
    dbeSuframa = edita(comercial, "dbeSuframa", "SUFRAMA");
    cxDBDateEdit1 = new DBDateEdit(comercial, QStringLiteral("cxDBDateEdit1"), nullptr, QStringLiteral("DATA_VALIDADE_SUFRAMA"));
    comercial->AddRow(QStringLiteral("Suframa"),
                      Linha(comercial, {dbeSuframa, new Label(comercial, QStringLiteral("lbValidadeSuframa"), QStringLiteral("Validade Suframa")),
                                        cxDBDateEdit1}));
    DBCkbOrgaoPublico = Caixa(comercial, QStringLiteral("DBCkbOrgaoPublico"), QStringLiteral("Órgão Público"), QStringLiteral("ORGAO_PUBLICO"));
    DBCkbTaxaAdicional = Caixa(comercial, QStringLiteral("DBCkbTaxaAdicional"), QStringLiteral("Incluir Taxa Adicional"),
                               QStringLiteral("INCLUIR_TAXA_ADICIONAL"));
    DBCkbTelemarketing = Caixa(comercial, QStringLiteral("DBCkbTelemarketing"), QStringLiteral("Incluir Telemarketing"),
                               QStringLiteral("INCLUIR_TELEMARKETING"));
    DBCkbConsumidorFinal = Caixa(comercial, QStringLiteral("DBCkbConsumidorFinal"), QStringLiteral("Consumidor Final"),
                                 QStringLiteral("CONSUMIDOR_FINAL"));
    comercial->AddRow(Linha(comercial, {DBCkbOrgaoPublico, DBCkbTaxaAdicional, DBCkbTelemarketing, DBCkbConsumidorFinal}));

    cbExportarParaModuloPDV = Marca(Aba(AbaCliente::ECF), QStringLiteral("cbExportarParaModuloPDV"),
                                    QStringLiteral("Exportar para Módulo PDV"), QStringLiteral("EXPORTAR_MODULO_PDV"));
}

void TF_Entidade2_Cliente::MontaPreferencias()
{
    using namespace Construtores;
    TabSheet *ts = Aba(AbaCliente::Preferencias);
    Panel *geral = Grupo(ts, QStringLiteral("Faturamento e expedição"));
    for (const PesquisaCliente &p : PesquisasCliente())
        if (p.Aba == AbaPesquisa::Preferencias) {
            // The check box is made just before the layout field it governs, so that the two stand
            // together in the panel.
            if (QLatin1String(p.Coluna) == QLatin1String("ID_LAYOUT_ARQUIVO_EXP_REC")) {
                DBCHK_enviaemail = Marca(geral, QStringLiteral("DBCHK_enviaemail"),
                                         QStringLiteral("Enviar Arquivo Da Expedição por e-mail no Faturamento"),
                                         QStringLiteral("ENVIAR_ARQUIVO_EXPEDICAO_EMAIL"));
                // Ticking or clearing the box opens or locks the layout field at once.
                DBCHK_enviaemail->OnClick = [this](QObject *) { HabilitaLayoutExpedicao(); };
            }
            CampoPesquisa(geral, p);
        }
    DBETIPOTAB = EditPesquisa(QStringLiteral("ID_TIPO_TABELA"));
    b_tipo_tabela = BotaoPesquisa(QStringLiteral("ID_TIPO_TABELA"));
    b_cad_tipo_tabela = new SpeedButton(geral, QStringLiteral("b_cad_tipo_tabela"), QStringLiteral("+"));
    b_cad_tipo_tabela->SetHint(QStringLiteral("Cadastrar Tipo de Tabela"));
    b_cad_tipo_tabela->OnClick = [this](QObject *s) { b_cad_tipo_tabelaClick(s); };
    // Puts the "+" in the same row as the search button, which is possible only if that row has a
    // layout.
    if (QWidget *linha = b_tipo_tabela->parentWidget(); linha && linha->layout())
        linha->layout()->addWidget(b_cad_tipo_tabela);
    dbeTipoFaturamento = EditPesquisa(QStringLiteral("ID_TIPO_FATURAMENTO"));
    edtArquivoExportarFaturamento = EditPesquisa(QStringLiteral("ID_ARQUIVO_FATURAMENTO"));
    DBE_LayoutEtiqueta = EditPesquisa(QStringLiteral("LAYOUT_ETQ_CLIENTE_EXPEDICAO"));
    DBEditFormaAnaliseCredito = EditPesquisa(QStringLiteral("FORMA_ANALISE_CREDITO"));
    b_formaAnaliseCredito = BotaoPesquisa(QStringLiteral("FORMA_ANALISE_CREDITO"));
    DBEdit_LayoutExpedicao = EditPesquisa(QStringLiteral("ID_LAYOUT_ARQUIVO_EXP_REC"));
    btn_LayoutExpedicao = BotaoPesquisa(QStringLiteral("ID_LAYOUT_ARQUIVO_EXP_REC"));
    // Created without entries; P_HorarioRecebimento loads them when the window is shown.
    cbHorarioRecebimento = new DBComboBox(geral, QStringLiteral("cbHorarioRecebimento"), {}, nullptr,
                                          QStringLiteral("HORARIO_RECEBIMENTO"));
    geral->AddRow(QStringLiteral("Horário Recebimento"), cbHorarioRecebimento);

    PgCtrl_Preferencias = new PageControl(ts, QStringLiteral("PgCtrl_Preferencias"));
    for (const auto &[nome, legenda] : PaginasPreferencias())
        PgCtrl_Preferencias->AddSheet(QLatin1String(nome), QString::fromUtf8(legenda));
    // partes_ is read when the page changes, so the parts created later, at the end of the
    // constructor, are told as well.
    PgCtrl_Preferencias->OnChange = [this](QObject *) {
        for (ParteCliente *p : partes_)
            p->Entra(PgCtrl_Preferencias->ActivePage());
    };
    ts->AddRow(PgCtrl_Preferencias);
}

void TF_Entidade2_Cliente::MontaRede()
{
    TabSheet *ts = Aba(AbaCliente::Rede);
    lbMatriz = new Label(ts, QStringLiteral("lbMatriz"), QString());
    lbCNPJMatriz = new Label(ts, QStringLiteral("lbCNPJMatriz"), QString());
    ts->AddRow(QStringLiteral("Matriz"), lbMatriz);
    ts->AddRow(QStringLiteral("CNPJ Matriz"), lbCNPJMatriz);
    // Bound to its query here, apart from the controls that FormCreate binds to the customer row.
    // The two labels above are filled by AbreRede.
    dbgRede = new DBGrid(ts, QStringLiteral("dbgRede"), qryFilial);
    dbgRede->AddColumn(QStringLiteral("CPF_CNPJ"), QStringLiteral("CNPJ"), 150);
    dbgRede->AddColumn(QStringLiteral("NOME"), QStringLiteral("Razão Social"), 320);
    dbgRede->AddColumn(QStringLiteral("FANTASIA"), QStringLiteral("Nome de Fantasia"), 220);
    dbgRede->SetReadOnly(true);
    ts->AddRow(dbgRede);
}

void TF_Entidade2_Cliente::MontaBloqueios()
{
    TabSheet *ts = Aba(AbaCliente::Bloqueios);
    dbgBloqueio = new DBGrid(ts, QStringLiteral("dbgBloqueio"), Q_Bloqueio);
    dbgBloqueio->AddColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 130);
    dbgBloqueio->AddColumn(QStringLiteral("MOTIVO"), QStringLiteral("Motivo"), 380);
    dbgBloqueio->AddColumn(QStringLiteral("TIPO"), QStringLiteral("Tipo"), 110);
    dbgBloqueio->AddColumn(QStringLiteral("USUARIO"), QStringLiteral("Usuário"), 110);
    dbgBloqueio->SetReadOnly(true);
    ts->AddRow(dbgBloqueio);
}

// --- Look-up fields ------------------------------------------------------------------------------

DBEdit *TF_Entidade2_Cliente::CampoPesquisa(Panel *Pai, const PesquisaCliente &Membro)
{
    using namespace Construtores;
    DBEdit *edit = Codigo(Pai, QLatin1String(Membro.Edit), QString::fromUtf8(Membro.Rotulo), QLatin1String(Membro.Coluna),
                          QLatin1String(Membro.ColunaDescricao));
    SpeedButton *botao = BotaoDePesquisa(edit);
    // The names from the table are what EditPesquisa and BotaoPesquisa search for, so a renamed
    // widget would no longer be found by its column.
    botao->setObjectName(QLatin1String(Membro.Botao));
    // Both handlers keep a reference to the table entry, not a copy, so the entries must stay in
    // place as long as the window lives.
    botao->OnClick = [this, &Membro](QObject *) { PesquisaCampo(Membro); };
    edit->OnExit = [this, &Membro](QObject *) { SaiDoCampo(Membro); };
    return edit;
}

// Null for a column without an entry in the table, and also before the widget has been created.
DBEdit *TF_Entidade2_Cliente::EditPesquisa(const QString &Coluna) const
{
    const PesquisaCliente *p = PesquisaClienteDaColuna(Coluna);
    return p ? findChild<DBEdit *>(QLatin1String(p->Edit)) : nullptr;
}

SpeedButton *TF_Entidade2_Cliente::BotaoPesquisa(const QString &Coluna) const
{
    const PesquisaCliente *p = PesquisaClienteDaColuna(Coluna);
    return p ? findChild<SpeedButton *>(QLatin1String(p->Botao)) : nullptr;
}

void TF_Entidade2_Cliente::PesquisaCampo(const PesquisaCliente &Membro)
{
    DBEdit *edit = EditPesquisa(QLatin1String(Membro.Coluna));
    SpeedButton *botao = BotaoPesquisa(QLatin1String(Membro.Coluna));
    // The button's state decides whether the field may be changed, so a locked or missing button
    // ends the search before the dialog opens.
    if (!botao || !botao->isEnabled())
        return;
    foca(edit);
    const QString sql = QString::fromUtf8(Membro.Candidatos);
    Variant escolhido;
    // One dialog takes its statement and result column through its members, with the query closed
    // before the text changes; the other takes everything as arguments. Both return null when
    // nothing is chosen.
    if (Membro.Dialogo == DialogoPesquisa::Global) {
        TF_PesquisaGlobal->Query->Close();
        TF_PesquisaGlobal->Query->SQL.SetText(sql);
        TF_PesquisaGlobal->ResultField = Membro.Resultado;
        TF_PesquisaGlobal->WordSearch = true;
        escolhido = TF_PesquisaGlobal->Open();
    } else {
        escolhido = TF_PesquisaGlobal5->Open(sql, Membro.Resultado, Membro.CampoPadrao, Membro.OperadorPadrao, pgWordSearch);
    }
    // Giving the search up must not put the row in edit, so this test comes before Edit.
    if (escolhido.isNull())
        return;
    if (!Editando()) {
        // Writing needs the row in edit, and SaiDoCampo does nothing otherwise.
        qryCliente->Edit();
        // A region chosen on a row that was not being edited: the situation lock first.
        if (QLatin1String(Membro.Coluna) == QLatin1String("SEQUENCIAL_REGIAO_VENDA"))
            HabilitaSituacaoCliente(IdEntidade());
    }
    qryCliente->FieldByName(QLatin1String(Membro.Coluna)).SetValue(escolhido);
    SaiDoCampo(Membro);
}

// Fills the description from the code and applies the check of the entry's Saida: a plain look-up,
// a route that only warns, or a layout that can be refused. It runs on leaving the field, after a
// search and when the window opens.
void TF_Entidade2_Cliente::SaiDoCampo(const PesquisaCliente &Membro)
{
    if (!Editando())
        return;
    Field &codigo = qryCliente->FieldByName(QLatin1String(Membro.Coluna));
    Field &descricao = qryCliente->FieldByName(QLatin1String(Membro.ColunaDescricao));
    const QString texto = codigo.AsString().trimmed();
    // An empty description is left alone, so clearing causes no needless write to the row.
    const auto limpa = [&descricao] {
        if (!descricao.IsNull())
            descricao.Clear();
    };
    if (texto.isEmpty()) {
        // With an empty code the old description goes only where the table entry asks for it, and
        // for routes in any case.
        if (Membro.LimpaVazio || Membro.Saida == SaidaPesquisa::Rota)
            limpa();
        return;
    }
    DBEdit *edit = EditPesquisa(QLatin1String(Membro.Coluna));
    // Ends in Abort, so no statement after a call to recusa is reached. The code typed stays in
    // the row unless the caller cleared it first.
    const auto recusa = [&](const QString &mensagem) {
        limpa();
        foca(edit);
        Dialogs::MessageDlg(mensagem, MsgDlgType::Error, mbOK);
        throw Abort();
    };
    switch (Membro.Saida) {
    // No refusal here: the result of the look-up becomes the description, whatever it is.
    case SaidaPesquisa::Descricao:
        descricao.SetValue(RetornaValorCampo(QLatin1String(Membro.Tabela), QLatin1String(Membro.CampoDescricao),
                                             QLatin1String(Membro.Chave), QString(), codigo.Value()));
        return;
    case SaidaPesquisa::Rota: {
        // A route of "0" counts as no route: the description is emptied and no warning is shown.
        if (texto == QLatin1String("0")) {
            limpa();
            return;
        }
        const Variant d = valor(DescricaoRota, {{"ID", codigo.Value()}});
        descricao.SetValue(d);
        // An unknown route is only a warning. The code stays, the description is null and the user
        // can go on.
        if (d.isNull())
            Dialogs::MessageDlg(QStringLiteral("ATENÇÃO! Rota não localizado, por favor verifique!"), MsgDlgType::Warning, mbOK);
        return;
    }
    case SaidaPesquisa::LayoutEtiqueta: {
        const Variant d = RetornaValorCampo(QLatin1String(Membro.Tabela), QLatin1String(Membro.CampoDescricao),
                                            QLatin1String(Membro.Chave), QString(), codigo.Value());
        // Existence is tested before activity, so a wrong number is not reported as inactive, and
        // the description is set only after both tests have passed.
        if (d.isNull())
            recusa(QStringLiteral("Layout (") + texto + QStringLiteral(") inexistente! Por favor, verifique!"));
        const Variant ativo = RetornaValorCampo(QLatin1String(Membro.Tabela), QStringLiteral("ATIVO"),
                                                QLatin1String(Membro.Chave), QString(), codigo.Value());
        // An empty ATIVO counts as inactive, the same as 0.
        if (ativo.isNull() || ativo.toInt() == 0)
            recusa(QStringLiteral("O Layout (") + texto + QStringLiteral(") encontra-se inativo! Por favor, verifique! "));
        descricao.SetValue(d);
        return;
    }
    case SaidaPesquisa::LayoutArquivo: {
        const Variant d = RetornaValorCampo(QLatin1String(Membro.Tabela), QLatin1String(Membro.CampoDescricao),
                                            QLatin1String(Membro.Chave), QString(), codigo.Value());
        descricao.SetValue(d);
        // Unlike the label layout, a refused file layout also loses its code. recusa then empties
        // the description that was set just above.
        const auto recusaLimpando = [&](const char *mensagem) {
            codigo.Clear();
            recusa(QString::fromUtf8(mensagem));
        };
        if (d.isNull())
            recusaLimpando("O Layout Arquivo escolhido não existe ou ainda não foi cadastrado!");
        // Two results refuse the layout: "A" because it is not active, "B" because it is not of
        // the "Expedição" type. Anything else is accepted.
        const QString situacaoLayout = valor(SituacaoLayoutArquivo, {{"ID", codigo.Value()}}).toString();
        if (situacaoLayout == QLatin1String("A"))
            recusaLimpando("O Layout Arquivo escolhido não está Ativo!  Por favor, verifique o Cadastro de Layout Arquivo "
                           "Expedição/Recepção!");
        if (situacaoLayout == QLatin1String("B"))
            recusaLimpando("O Layout Arquivo escolhido não é do Tipo \"Expedição\"!  Por favor, verifique o Cadastro de "
                           "Layout Arquivo Expedição/Recepção!");
        return;
    }
    }
}

// --- Grid shortcuts ---------------------------------------------------------------------------

PopupMenu *TF_Entidade2_Cliente::AtalhosGrade(DBGrid *Grade, SpeedButton *Adiciona, SpeedButton *Modifica,
                                              SpeedButton *Exclui, bool DuploCliqueConfere)
{
    // The keys obey the same locks as the buttons: with the button disabled the shortcut does
    // nothing. The pointers are captured by value, since the menu lives on after this call.
    const auto pressiona = [](SpeedButton *b) {
        if (b && b->isEnabled())
            b->Click();
    };
    auto *menu = new PopupMenu(this, QStringLiteral("PopupMenu_") + Grade->objectName());
    // A null button leaves its entry out of the menu, so a grid without that operation has no key
    // for it.
    if (Adiciona)
        menu->Add(QStringLiteral("Adiciona_") + Grade->objectName(), QStringLiteral("Adiciona"), QKeySequence(Qt::Key_Insert),
                  [pressiona, Adiciona](QObject *) { pressiona(Adiciona); });
    if (Modifica)
        menu->Add(QStringLiteral("Modifica_") + Grade->objectName(), QStringLiteral("Modifica"), QKeySequence(Qt::Key_Return),
                  [pressiona, Modifica](QObject *) { pressiona(Modifica); });
    if (Exclui)
        menu->Add(QStringLiteral("Exclui_") + Grade->objectName(), QStringLiteral("Exclui"),
                  QKeySequence(Qt::CTRL | Qt::Key_Delete), [pressiona, Exclui](QObject *) { pressiona(Exclui); });
    Construtores::MenuDaGrade(this, menu, Grade);
    // With DuploCliqueConfere a double click obeys the button's lock. Without it the click is
    // passed on with no look at the button's state here.
    if (Modifica)
        Grade->OnDblClick = [pressiona, Modifica, DuploCliqueConfere](QObject *) {
            if (DuploCliqueConfere)
                pressiona(Modifica);
            else
                Modifica->Click();
        };
    return menu;
}

// --- Opening ---------------------------------------------------------------------------------

Variant TF_Entidade2_Cliente::IdEntidade() const
{
    return campoEntidade("ID_ENTIDADE").Value();
}

double TF_Entidade2_Cliente::Empresa() const
{
    return RetornaEmpresa().toDouble();
}

// A new row counts as being edited too, so code that asks this treats Insert and Edit alike.
bool TF_Entidade2_Cliente::Editando() const
{
    return qryCliente->State() == DataSetState::Edit || qryCliente->State() == DataSetState::Insert;
}

// Sets the window up and reads the customer, but does not change the row yet; inserting or editing
// waits for FormShow.
void TF_Entidade2_Cliente::FormCreate(QObject *Sender)
{
    TF_DetailGrid2::FormCreate(Sender);
    F_Entidade2_Cliente = this;
    // A customer is created by opening an entity that has none, so the window offers no "new". The
    // zero width keeps the hidden button from taking up room.
    B_Novo->setVisible(false);
    B_Novo->setFixedWidth(0);
    Novo1->SetEnabled(false);
    PageControl1->SetActivePage(Aba(AbaCliente::DadosPessoais));
    // The masks have to be loaded before the query opens, because its AfterOpen handler puts them
    // on the fields.
    MASK_CNPJ = configuracao("mascara_cnpj");
    MASK_CPF = configuracao("mascara_cpf");
    // MainTable is set just for the moment in which the controls created without a dataset are
    // bound.
    MainTable = qryCliente;
    VinculaControles(nullptr);
    // Saving is the window's own (GravaCliente); the framework's record operations are not used.
    MainTable = nullptr;
    qryCliente->Close();
    qryCliente->ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(IdEntidade());
    qryCliente->Open();
    // Tells whether the row exists in the database, whatever the state of the query. For a new
    // customer it stays false until the first successful save.
    clienteGravado_ = !qryCliente->IsEmpty();
    FSolicitouAlteracaoCredito = false;
}

void TF_Entidade2_Cliente::qryClienteAfterOpen()
{
    // Set again at each opening, so the masks and formats also hold after RecarregaCliente.
    AplicaDocumento();
    qryCliente->FieldByName(QStringLiteral("CGC_MATRIZ")).SetEditMask(MASK_CNPJ);
    qryCliente->FieldByName(QStringLiteral("UF_COBRANCA")).SetEditMask(QStringLiteral(">ll"));
    for (const char *c : {"LIMITE_CREDITO", "LIMITE_CREDITO_AJUSTADO"})
        qryCliente->FieldByName(QLatin1String(c)).SetDisplayFormat(QStringLiteral("###,###,##0.00"));
    qryCliente->FieldByName(QStringLiteral("DESCONTO_VENDA_ECF")).SetDisplayFormat(QStringLiteral("##0.00"));
}

// The document's caption and mask by the entity's legal form (and the
// company's country), also the branch grid's first title.
void TF_Entidade2_Cliente::AplicaDocumento()
{
    // An entity without a type is laid out as "J". Only the first letter counts for the layout,
    // while the comparisons below use the whole text.
    const QString tipo = campoEntidade("TIPO_ENTIDADE").AsString();
    const TLayoutTipoPessoa l = LayoutTipoPessoa(tipo.isEmpty() ? QChar(u'J') : tipo.at(0), entidade().Config());
    // The layout of the legal form comes first and the tests replace it: "E" gets "CNPJ/CPF"
    // without a mask. With a company that is not abroad, "J" gets "CNPJ" and "F" gets "CPF", each
    // with its configured mask.
    QString rotulo = tipo == QLatin1String("E") ? QStringLiteral("CNPJ/CPF") : l.RotuloDocumento;
    QString mascara = tipo == QLatin1String("E") ? QString() : l.MascaraDocumento;
    if (tipo == QLatin1String("J") && !entidade().Config().EmpresaNoExterior()) {
        rotulo = QStringLiteral("CNPJ");
        mascara = MASK_CNPJ;
    } else if (tipo == QLatin1String("F") && !entidade().Config().EmpresaNoExterior()) {
        rotulo = QStringLiteral("CPF");
        mascara = MASK_CPF;
    }
    Label5->SetCaption(rotulo);
    if (DBGridColumn *c = dbgRede->ColumnByField(QStringLiteral("CPF_CNPJ")))
        c->Caption = rotulo;
    // The caption can be set at any time, but the field can be given its mask only while the query
    // is open.
    if (qryCliente->Active())
        qryCliente->FieldByName(QStringLiteral("CGC")).SetEditMask(mascara);
}

void TF_Entidade2_Cliente::qryClienteAfterInsert()
{
    // Besides returning the entity's data, this call already fills the columns that are renewed at
    // each save; the list below adds those taken only once.
    const TEntidade e = CopiaEntidade();
    // Taken from the entity only when the customer is created.
    const std::pair<const char *, QString> criacao[] = {
        {"CGC", e.CGC}, {"BAIRRO", e.Bairro}, {"CAIXA_POSTAL", e.CaixaPostal}, {"FAX", e.FAX}, {"E_MAIL", e.EMail},
        {"CONTATO", campoEntidade("CONTATO").AsString()}, {"CEP_COBRANCA", e.CEP}, {"ENDERECO_COBRANCA", e.Endereco},
        {"NUMERO_COBRANCA", e.Numero}, {"BAIRRO_COBRANCA", e.Bairro}, {"CIDADE_COBRANCA", e.Cidade},
        {"UF_COBRANCA", e.UF}, {"CAIXA_POSTAL_COBRANCA", e.CaixaPostal}, {"FONE_COBRANCA", e.Fone},
        {"FAX_COBRANCA", e.FAX}, {"E_MAIL_COBRANCA", e.EMail}, {"CNPJ_COBRANCA", e.CGC}};
    // Empty values are skipped, so the columns stay null. One value can serve two columns, as the
    // district does for BAIRRO and BAIRRO_COBRANCA.
    for (const auto &[coluna, v] : criacao)
        if (!v.isEmpty())
            qryCliente->FieldByName(QLatin1String(coluna)).SetAsString(v);
    PadroesNovoCliente(*qryCliente, {configuracao("calculo_faturamento"),
                                     valor(ClienteSQL::MoraDiaria, {{"CODIGO_EMPRESA", Empresa()}}), DateTime::today()});
}

// The order counts here. The row must exist before editavel_ can be worked out from it, the parts
// open before they are enabled, and the save button is set last.
void TF_Entidade2_Cliente::FormShow(QObject *Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    // 1-4: the credit panel's parameters, the tabs, the blocks.
    Q_ValidaPanel->Close();
    Q_ValidaPanel->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(Empresa());
    Q_ValidaPanel->Open();
    AplicaDocumento();
    // AplicaDocumento has just given the grid the same caption as the label; for this combined
    // caption the grid gets a shorter title.
    if (Label5->Caption() == QLatin1String("CNPJ/CPF"))
        if (DBGridColumn *c = dbgRede->ColumnByField(QStringLiteral("CPF_CNPJ")))
            c->Caption = QStringLiteral("NºDocumento");
    MostraAbas();
    Q_Bloqueio->Close();
    Q_Bloqueio->ParamByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(qryCliente->FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value());
    Q_Bloqueio->Open();
    // 5: the situation's description.
    if (!qryCliente->IsEmpty() && qryCliente->FieldByName(QStringLiteral("CODIGO_SITUACAO")).AsInteger() != 0 && Editando())
        SaiDoCampo(*PesquisaClienteDaColuna(QStringLiteral("CODIGO_SITUACAO")));
    // 7: the row is put in edit (inserted for an entity without customer row).
    PageControl1->SetActivePage(Aba(AbaCliente::DadosPessoais));
    if (qryCliente->IsEmpty()) {
        // Runs qryClienteAfterInsert, which fills the new row from the entity and the defaults.
        qryCliente->Insert();
    } else if (qryCliente->FieldByName(QStringLiteral("ORIGEM")).AsString().trimmed().isEmpty() && !Editando()) {
        // A row without an origin is marked "C" here, and the test below then takes it as a record
        // of this register. Writing the value needs the edit state.
        qryCliente->Edit();
        qryCliente->FieldByName(QStringLiteral("ORIGEM")).SetAsString(QStringLiteral("C"));
    }
    // 16: the sales parameters (the commercial information keeps the values at opening).
    Q_ParametrosVenda->Close();
    Q_ParametrosVenda->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(Empresa());
    Q_ParametrosVenda->Open();
    // 17: editable for an active entity and a record of this register.
    editavel_ = campoEntidade("ATIVA").AsInteger() != 0 && qryCliente->FieldByName(QStringLiteral("ORIGEM")).AsString() == QLatin1String("C");
    // 20: an existing row is edited from the start, the credit state shown.
    if (editavel_ && !Editando())
        qryCliente->Edit();
    // The credit state shown follows the limit: 1500.00 gives "Aprovado", an empty limit or 0
    // gives "Pendente", and a negative one leaves the text as it is.
    if (Editando()) {
        const Field &limite = qryCliente->FieldByName(QStringLiteral("LIMITE_CREDITO"));
        if (!limite.IsNull() && limite.AsFloat() > 0)
            qryCliente->FieldByName(QStringLiteral("INFO_SITUACAO")).SetAsString(QStringLiteral("Aprovado"));
        else if (limite.IsNull() || limite.AsFloat() == 0)
            qryCliente->FieldByName(QStringLiteral("INFO_SITUACAO")).SetAsString(QStringLiteral("Pendente"));
        SaiDoCampo(*PesquisaClienteDaColuna(QStringLiteral("ID_CIDADE_REGIAO")));
    }
    // The adjusted limit as text at opening. GravaRegistro compares the limit being saved with
    // this to decide on a credit request.
    FGuardaValorCredito = qryCliente->FieldByName(QStringLiteral("LIMITE_CREDITO_AJUSTADO")).AsString();
    // 26: receiving hours.
    P_HorarioRecebimento();
    for (ParteCliente *p : partes_)
        p->Abre();
    // After the parts have opened their lists, since each part is enabled or locked from here.
    HabilitaJanela();
    // Called directly, so the "Rede" tab is filled even if no dataset event has loaded it for this
    // row; when one has, it returns early.
    AbreRede();
    // The dataset events that fired before editavel_ was worked out set the save button by its
    // earlier value, so the state is set again.
    dsClienteDataChange();
    // 6: the region takes the focus when the user may change it.
    if (dbeRegiaoVenda->isEnabled() && !dbeRegiaoVenda->isReadOnly())
        foca(dbeRegiaoVenda);
}

void TF_Entidade2_Cliente::MostraAbas()
{
    ConfigAbasCliente c;
    c.ControlaDependente = configuracao("controla_dependente");
    c.ClienteFornecedor = configuracao("cliente_fornecedor");
    c.AprovacaoLimiteCredito = entidade().Config().AprovacaoLimiteCredito;
    c.RamoAtividade = RetornaRamoAtividade(Empresa());
    c.PontoDeVenda = valor(ClienteSQL::PontoDeVenda).toInt() > 0;
    const QSet<AbaCliente> visiveis = AbasVisiveis(c);
    // Tabs are hidden, not removed, so Aba and the members on them stay valid whatever the
    // settings are.
    for (const auto &[aba, folha] : abas_)
        PageControl1->setTabVisible(PageControl1->indexOf(folha), visiveis.contains(aba));
}

// Who may change what, decided after the entity's state: an inactive
// entity, or a customer that another register created, is read-only with
// only "&Sair"; otherwise the locks of the rights and settings apply.
void TF_Entidade2_Cliente::HabilitaJanela()
{
    // Switches everything at once; the lines after it make the exceptions and would be undone if
    // they came first.
    HabilitaControles(Client(), editavel_);
    B_Sair->SetEnabled(true);
    Sair1->SetEnabled(true);
    // The grids stay enabled so that they can be scrolled in a read-only window as well, but they
    // never take input.
    for (DBGrid *g : {dbgRede, dbgBloqueio}) {
        g->setEnabled(true);
        g->SetReadOnly(true);
    }
    // The tax number and the state registration come from the entity, so they stay locked even
    // when the rest can be changed.
    for (DBEdit *e : {DBEdit5, DBEdit6}) {
        e->setEnabled(false);
        e->SetReadOnly(true);
    }
    const bool juridica = campoEntidade("TIPO_ENTIDADE").AsString() == QLatin1String("J");
    lbInscMunicipal->setVisible(juridica);
    DBEdit21->setVisible(juridica);
    for (ParteCliente *p : partes_)
        p->Habilita(editavel_);
    // A read-only window is done here. The rules below would open single fields again.
    if (!editavel_) {
        dsClienteDataChange();
        return;
    }
    // The head-office CNPJ by the login's entity set-up of the customer role.
    const bool cnpjMatriz = valor(ClienteSQL::AlteraCnpjMatriz).toInt() == 1;
    // The field becomes read-only rather than disabled, so the number can still be selected and
    // copied.
    dbeCNPJMatriz->SetReadOnly(!cnpjMatriz);
    pinta(dbeCNPJMatriz, cnpjMatriz ? Qt::white : CorBotao);
    VerificaAlteracaoRegiaoVenda();
    // On a new row the situation can be chosen without the test for related records that
    // HabilitaSituacaoCliente makes.
    if (qryCliente->State() == DataSetState::Insert) {
        DBESITUACAO->setEnabled(true);
        sbPesquisaSituacao->setEnabled(true);
        pinta(DBESITUACAO, Qt::white);
    } else {
        HabilitaSituacaoCliente(IdEntidade());
    }
    // With the value at 1 the box is locked, so the user can switch telemarketing on, but not off
    // again after the window has set its locks with it on.
    DBCkbTelemarketing->setEnabled(qryCliente->FieldByName(QStringLiteral("INCLUIR_TELEMARKETING")).AsInteger() != 1);
    const bool analise = entidade().Config().AnaliseCreditoTerceiros != 0;
    DBEditFormaAnaliseCredito->setEnabled(analise);
    b_formaAnaliseCredito->setEnabled(analise);
    // Open to the user only while the setting is 0.
    DBCkbConsumidorFinal->setEnabled(RetornaConfiguracao(QStringLiteral("atualiza_consumidor_final")).toInt() == 0);
    HabilitaLayoutExpedicao();
}

// The result is the right alone, while the fields also need an editable window. Right given and
// window read-only returns true with the fields locked.
bool TF_Entidade2_Cliente::VerificaAlteracaoRegiaoVenda()
{
    // A new row may have its region chosen without the right, since it has none to protect yet.
    const bool pode = valor(ClienteSQL::AlteraRegiaoVenda).toInt() == 1 || qryCliente->State() == DataSetState::Insert;
    const bool habilita = pode && editavel_;
    dbeRegiaoVenda->setEnabled(habilita);
    sbPesquisaRegiao->setEnabled(habilita);
    sbCadastroRegiao->setEnabled(habilita);
    return pode;
}

void TF_Entidade2_Cliente::HabilitaSituacaoCliente(const Variant &Id)
{
    // One related record is enough to lock the situation; the colour follows the lock.
    const bool travada = valor(ClienteSQL::ClienteRelacionado, {{"ID_ENTIDADE", Id}}).toInt() > 0;
    const bool habilita = !travada && editavel_;
    for (QWidget *w : std::initializer_list<QWidget *>{DBESITUACAO, sbPesquisaSituacao, SpeedButton18})
        w->setEnabled(habilita);
    pinta(DBESITUACAO, habilita ? Qt::white : CorBotao);
}

void TF_Entidade2_Cliente::PreparaDetalhe(QChar FormaJuridica, const QString &)
{
    // A head-office CNPJ makes sense for the legal form "J" only, so the field is disabled for the
    // others.
    dbeCNPJMatriz->setEnabled(FormaJuridica == u'J');
}

void TF_Entidade2_Cliente::P_HorarioRecebimento()
{
    QStringList horarios;
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(ClienteSQL::HorariosRecebimento));
    q.Open();
    for (; !q.Eof(); q.Next())
        horarios << q.Fields(0).AsString();
    // Keeps one empty entry when the table gives none, so the box is never without a choice.
    if (horarios.isEmpty())
        horarios << QString();
    // Values and the items shown come from the same list, so position and stored value agree.
    // Clearing the box loses the selection, and Reload brings the row's value back.
    cbHorarioRecebimento->Values = horarios;
    cbHorarioRecebimento->clear();
    cbHorarioRecebimento->addItems(horarios);
    cbHorarioRecebimento->Reload();
}

void TF_Entidade2_Cliente::HabilitaLayoutExpedicao()
{
    // Runs on each click of the check box, so an absent row must count as "not sent" rather than
    // fail.
    const bool envia = qryCliente->Active() && !qryCliente->IsEmpty()
                       && qryCliente->FieldByName(QStringLiteral("ENVIAR_ARQUIVO_EXPEDICAO_EMAIL")).AsInteger() == 1;
    const bool habilita = envia && editavel_;
    DBEdit_LayoutExpedicao->setEnabled(habilita);
    btn_LayoutExpedicao->setEnabled(habilita);
    pinta(DBEdit_LayoutExpedicao, habilita ? Qt::white : CorBotao);
}

void TF_Entidade2_Cliente::dsClienteDataChange()
{
    // Saving needs both: a row being edited and a window the user may change.
    const bool grava = Editando() && editavel_;
    B_Grava->SetEnabled(grava);
    Grava1->SetEnabled(grava);
    AbreRede();
}

// "Rede": the head office of the record's CGC_MATRIZ and its branches.
void TF_Entidade2_Cliente::AbreRede()
{
    if (!qryCliente->Active())
        return;
    HourglassCursor cursor;
    // An absent row gives an empty number, which empties both labels when no head office is found
    // for it.
    const QString matriz = qryCliente->IsEmpty() ? QString() : qryCliente->FieldByName(QStringLiteral("CGC_MATRIZ")).AsString();
    // The dataset events come here on each scroll, edit and post. The comparison keeps them from
    // running both queries again for a number already shown.
    if (qryMatriz->Active() && qryMatriz->ParamByName(QStringLiteral("CGC_MATRIZ")).AsString() == matriz)
        return;
    for (Query *q : {qryMatriz, qryFilial}) {
        q->Close();
        q->ParamByName(QStringLiteral("CGC_MATRIZ")).SetAsString(matriz);
        q->Open();
    }
    lbMatriz->SetCaption(qryMatriz->IsEmpty() ? QString() : qryMatriz->FieldByName(QStringLiteral("NOME")).AsString());
    lbCNPJMatriz->SetCaption(qryMatriz->IsEmpty() ? QString() : qryMatriz->FieldByName(QStringLiteral("CGC_MATRIZ")).AsString());
}

// Called through the save rules while the row is being posted. True lets the export be switched
// off, and by then the exports have been cancelled.
bool TF_Entidade2_Cliente::PermiteDesabilitarECF()
{
    const Variant codigo = qryCliente->FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value();
    if (ClienteIntegradoPDV(codigo)) {
        if (!cbExportarParaModuloPDV->hasFocus())
            foca(cbExportarParaModuloPDV);
        Dialogs::MessageDlg(QStringLiteral("Este cliente já foi integrado no módulo PDV e esta opção não poderá ser alterada!"),
                            MsgDlgType::Warning, mbOK);
        return false;
    }
    entidade().IniciaTransacao();
    // This lies inside the savepoint that GravaRegistro has open, so if the customer is refused
    // later, the cancelled exports come back too.
    ScopedSavepoint ponto(banco(), QStringLiteral("cancela_exportacao_pdv"));
    CancelaExportacoesPDV(codigo);
    ponto.Release();
    return true;
}

void TF_Entidade2_Cliente::RecarregaCliente()
{
    // The adjusted limit read is the one of the request the customer row
    // names, which a request filed by this window's save is not until it is
    // taken up: the limit the clerk typed stays shown (and is not filed again).
    const Variant limite = qryCliente->FieldByName(QStringLiteral("LIMITE_CREDITO_AJUSTADO")).Value();
    // Read again from the database, which drops whatever was typed and not saved, apart from the
    // limit kept above.
    qryCliente->Close();
    qryCliente->ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(IdEntidade());
    qryCliente->Open();
    if (!qryCliente->IsEmpty() && editavel_) {
        qryCliente->Edit();
        Field &ajustado = qryCliente->FieldByName(QStringLiteral("LIMITE_CREDITO_AJUSTADO"));
        // With 5000.00 typed and saved, the row read again can have an empty adjusted limit;
        // 5000.00 is then put back. A limit that was read wins over the one kept.
        if (ajustado.IsNull() && !limite.isNull())
            ajustado.SetValue(limite);
    }
}

void TF_Entidade2_Cliente::PageControl1Change(QObject *)
{
    // Entering the preferences always starts at the same inner page, whichever was open the last
    // time.
    if (PageControl1->ActivePage() == Aba(AbaCliente::Preferencias))
        PgCtrl_Preferencias->SetActivePage(PaginaPreferencias(QStringLiteral("tsEspecieCobranca")));
    for (ParteCliente *p : partes_)
        p->Entra(PageControl1->ActivePage());
}

void TF_Entidade2_Cliente::b_cad_tipo_tabelaClick(QObject *)
{
    auto *tipos = Form::CreateForm<TF_Tipo_Tabela>(nullptr);
    F_Tipo_Tabela = tipos;
    // The destructor frees the window even when ShowModal throws, and clears the global only if
    // nothing else has replaced it.
    struct Libera {
        TF_Tipo_Tabela *f;
        ~Libera()
        {
            f->Free();
            if (F_Tipo_Tabela == f)
                F_Tipo_Tabela = nullptr;
        }
    } libera{tipos};
    tipos->ShowModal();
}

// --- Saving ----------------------------------------------------------------------------------

void TF_Entidade2_Cliente::MostraRecusa(const RecusaCliente &r)
{
    // The message comes first, then the tab, then the field, so the focus is where the correction
    // is needed once the message is closed.
    if (r.Titulo.isEmpty())
        Dialogs::MessageDlg(r.message(), r.Tipo, mbOK);
    else
        Dialogs::MessageBox(r.message(), r.Titulo, r.Tipo, mbOK);
    if (r.Aba)
        PageControl1->SetActivePage(Aba(*r.Aba));
    // Finds the control by the column it is bound to, ignoring case, and takes the first match.
    // Controls of other datasets with the same column name are passed over.
    if (!r.Campo.isEmpty())
        for (QWidget *w : findChildren<QWidget *>())
            if (auto *c = dynamic_cast<DataControl *>(w);
                c && c->GetDataSet() == qryCliente && c->DataField().compare(r.Campo, Qt::CaseInsensitive) == 0) {
                focaComPagina(w);
                break;
            }
}

// Gathers settings and rights for the rules and lets them check the row. A refusal becomes a
// message and an Abort, which stops the post before anything is written.
void TF_Entidade2_Cliente::qryClienteBeforePost()
{
    ContextoRegrasCliente ctx;
    ctx.CalculoFaturamento = configuracao("calculo_faturamento");
    ctx.TotalItensNota = RetornaConfiguracao(QStringLiteral("total_itens_nota"));
    ctx.AprovacaoLimiteCredito = entidade().Config().AprovacaoLimiteCredito;
    // Without sales parameters for the company the context keeps its own defaults.
    if (Q_ParametrosVenda->Active() && !Q_ParametrosVenda->IsEmpty()) {
        ctx.ObrigInfAdicPreCadastro = Q_ParametrosVenda->FieldByName(QStringLiteral("OBRIG_INF_ADIC_PRE_CADASTRO")).AsInteger();
        ctx.ObrigaInfHorarioRecebimento = Q_ParametrosVenda->FieldByName(QStringLiteral("OBRIGA_INF_HORARIO_RECEBIMENTO")).AsInteger();
    }
    ctx.Empresa = Empresa();
    // Taken from clienteGravado_, not from the query state: a new row whose write was refused goes
    // back to edit, so its state is Edit although the database does not have it.
    ctx.Inserindo = !clienteGravado_;
    // Used for remarks that do not stop the save: the message is shown and the rules go on,
    // whereas a thrown refusal ends them.
    ctx.Avisa = [this](const RecusaCliente &r) { MostraRecusa(r); };
    ctx.PermiteDesabilitarECF = [this] { return PermiteDesabilitarECF(); };
    try {
        RegrasGravacaoCliente(*qryCliente, ctx);
    } catch (const RecusaCliente &r) {
        MostraRecusa(r);
        throw Abort();
    }
}

// The entity's columns the customer row takes again at every save.
TEntidade TF_Entidade2_Cliente::CopiaEntidade()
{
    TEntidade e;
    entidade().PegaDadosEntidade(e);
    qryCliente->FieldByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(e.ID);
    // Holds pointers to the members of e, so it must be built after PegaDadosEntidade only for
    // clarity of reading, and e must outlive the loop.
    const std::pair<const char *, const QString *> copia[] = {
        {"TIPO_PESSOA", &e.TipoPessoa}, {"UF", &e.UF},   {"CEP", &e.CEP},     {"CIDADE", &e.Cidade},
        {"FONE", &e.Fone},              {"INSCRICAO_ESTADUAL", &e.IE},          {"NOME_FANTAZIA", &e.Fantasia},
        {"RAZAO_SOCIAL", &e.Nome},      {"ENDERECO", &e.Endereco},              {"NUMERO", &e.Numero}};
    for (const auto &[coluna, v] : copia) {
        Field &f = qryCliente->FieldByName(QLatin1String(coluna));
        // An empty value clears the column, so data removed from the entity disappears from the
        // customer as well. Anything else put into these columns is overwritten.
        if (v->isEmpty())
            f.Clear();
        else
            f.SetAsString(*v);
    }
    return e;
}

bool TF_Entidade2_Cliente::GravaCliente()
{
    // A save with a warning counts as saved here, because the row is in the database by then.
    return GravaRegistro() != ResultadoGravacao::NaoGravado;
}

// Stores the customer in fixed steps: fill the row, check and post it, write it, link the role,
// file a credit request. Only then is it treated as stored, and the later checks can merely warn.
TF_Entidade2_Cliente::ResultadoGravacao TF_Entidade2_Cliente::GravaRegistro()
{
    // Kept now, because clienteGravado_ becomes true before the tax office query below needs to
    // know whether the customer is new.
    const bool inserindoNovo = !clienteGravado_;
    if (qryCliente->State() == DataSetState::Insert) {
        valor(ClienteSQL::ProximoCliente);
        // The customer takes the entity's own code, so entity 7051 becomes customer 7051.
        qryCliente->FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(campoEntidade("CODIGO_ENTIDADE").Value());
    }
    if (!Editando())
        qryCliente->Edit();
    CopiaEntidade();
    // Taken before the row is written and compared as text with the value kept at opening or at
    // the last save.
    const QString limiteCredito = qryCliente->FieldByName(QStringLiteral("LIMITE_CREDITO_AJUSTADO")).AsString();
    // Opened before the savepoint, which needs a transaction to stand in.
    entidade().IniciaTransacao();
    // The row and its role link are written together: either refused, neither stays.
    ScopedSavepoint ponto(banco(), QStringLiteral("grava_cliente"));
    try {
        // Runs qryClienteBeforePost, so a broken rule ends in the Abort branch below with nothing
        // sent to the database.
        qryCliente->Post();
        try {
            qryCliente->ApplyUpdates();
        } catch (const EDBEngineError &e) {
            // The constraint is translated into a refusal with its tab and field. The Abort after
            // it joins the same path as a refusal by the rules.
            MostraRecusa(RecusaDoErroGravacao(e, ErrosGravacaoCliente()));
            throw Abort();
        }
        // Needs the customer row in place, and comes inside the savepoint so that a failure here
        // takes the row back as well.
        GaranteRelacionamentoEntidade(IdEntidade().toInt(),
                                      entidade().Q_Parametro_Setup->FieldByName(QStringLiteral("Cliente")).AsInteger());
        // A changed adjusted limit files the initial credit request with the row,
        // once: the limit filed becomes the one the next save compares with.
        // A limit cleared is no request: none is filed without an amount.
        FSolicitouAlteracaoCredito = limiteCredito != FGuardaValorCredito;
        // From 1000.00 to 1500.00 files a request; from 1500.00 to 1500.00 does not, and neither
        // does a change to an empty limit.
        if (FSolicitouAlteracaoCredito && !limiteCredito.trimmed().isEmpty())
            entidade().InsereLimiteCredito(*qryCliente);
    } catch (const Abort &) {
        // A refused write leaves the posted row in browse, still cached. Putting it back in edit
        // lets the user correct it and save again, while the savepoint undoes the database side.
        if (qryCliente->State() == DataSetState::Browse && !qryCliente->IsEmpty())
            qryCliente->Edit();
        return ResultadoGravacao::NaoGravado;
    } catch (...) {
        // The same return to edit for other failures, which are then passed on for the caller to
        // report.
        if (qryCliente->State() == DataSetState::Browse && !qryCliente->IsEmpty())
            qryCliente->Edit();
        throw;
    }
    // First the savepoint is kept, then the cache is dropped and the marks are set. Marking
    // earlier would call a row stored that could still be undone.
    ponto.Release();
    qryCliente->CommitUpdates();
    clienteGravado_ = true;
    // The limit just saved becomes the one to compare with, so saving twice files no second
    // request.
    FGuardaValorCredito = limiteCredito;
    // A new customer had no stored code when the list was first opened, so the blocks are read
    // again under the code it has now.
    Q_Bloqueio->Close();
    Q_Bloqueio->ParamByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(qryCliente->FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value());
    Q_Bloqueio->Open();

    // The customer is stored: what follows does not undo it, and a failure is
    // told as a warning.
    bool aviso = false;
    // Only a customer of the legal form "J" saved for the first time is looked up at the SEFAZ;
    // later saves skip this.
    if (inserindoNovo && campoEntidade("TIPO_ENTIDADE").AsString() == QLatin1String("J")) {
        // The savepoint of its own limits a failure to what the query wrote and leaves the
        // customer as stored.
        try {
            ScopedSavepoint sefaz(banco(), QStringLiteral("consulta_sefaz"));
            entidade().ConsultarDadosSefaz(campoEntidade("CPF_CNPJ").AsString(), campoEntidade("UF").AsString(), Empresa(),
                                           qryCliente->FieldByName(QStringLiteral("CODIGO_CLIENTE")).AsFloat(),
                                           TTipoConsulta::Consulta);
            sefaz.Release();
        } catch (const Abort &) {
            // Abort carries no text of its own, so it counts as a warning without another message.
            aviso = true;
        } catch (const std::exception &e) {
            Dialogs::MessageDlg(QStringLiteral("O cliente foi gravado, mas a consulta à SEFAZ falhou:\r")
                                    + TraduzErro(e, this).Texto,
                                MsgDlgType::Warning, mbOK);
            aviso = true;
        }
    }
    // Checked at each successful save, new customer or not, and it can only turn the result into a
    // warning.
    if (!AceitaCepCobranca())
        aviso = true;
    return aviso ? ResultadoGravacao::GravadoComAviso : ResultadoGravacao::Gravado;
}

// The billing postal code of a stored customer: an unknown one is a warning.
bool TF_Entidade2_Cliente::AceitaCepCobranca()
{
    const QString cep = qryCliente->FieldByName(QStringLiteral("CEP_COBRANCA")).AsString();
    const bool estrangeira = campoEntidade("TIPO_ENTIDADE").AsString() == QLatin1String("E");
    // With the web service switched off the code is looked for in the local register. The foreign
    // test stands first in the condition, so no query runs for those entities.
    if (entidade().Config().UtilizaWebserviceCep != 1) {
        if (estrangeira || valor(ClienteSQL::CepCadastrado, {{"CEP", cep}}).toInt() > 0)
            return true;
        Dialogs::MessageDlg(QStringLiteral("CEP não encontrado!"), MsgDlgType::Warning, mbOK);
        return false;
    }
    // ConsultaCep returns 0 for an accepted code; any other result is reported as not found.
    if (estrangeira || entidade().ConsultaCep(cep) == 0)
        return true;
    Dialogs::MessageDlg(QStringLiteral("CEP não encontrado!"), MsgDlgType::Error, mbOK);
    return false;
}

// The check before saving, which can stop it, while AceitaCepCobranca comes after the save and
// only warns. This one looks in the local register alone.
bool TF_Entidade2_Cliente::ValidaCEP(const QString &CEP)
{
    if (qryCliente->FieldByName(QStringLiteral("TIPO_PESSOA")).AsString() == QLatin1String("E"))
        return true;
    // An empty code is refused without a message; B_GravaClick then brings the address tab
    // forward.
    if (CEP.trimmed().isEmpty())
        return false;
    if (valor(ClienteSQL::CepCadastrado, {{"CEP", CEP}}).toInt() > 0)
        return true;
    Dialogs::MessageDlg(QStringLiteral("O CEP %1 não está cadastrado.").arg(CEP), MsgDlgType::Information, mbOK);
    return false;
}

bool TF_Entidade2_Cliente::ValidaCNPJMatriz()
{
    // The person type goes along with the number, since the rule for a valid head office depends
    // on both.
    if (CnpjMatrizValido(qryCliente->FieldByName(QStringLiteral("TIPO_PESSOA")).AsString(),
                         qryCliente->FieldByName(QStringLiteral("CGC_MATRIZ")).AsString()))
        return true;
    Dialogs::MessageDlg(QStringLiteral("CNPJ Matriz inválido! "), MsgDlgType::Information, mbOK);
    return false;
}

// Left empty on purpose of the override: the base class's "new" must not run, as MainTable is null
// in this window.
void TF_Entidade2_Cliente::B_NovoClick(QObject *) {}

void TF_Entidade2_Cliente::B_GravaClick(QObject *)
{
    // Holds the lock for calls that do not come through the button itself.
    if (!B_Grava->Enabled())
        return;
    // Runs before the checks, because an exit handler can still change or refuse a value that they
    // read.
    ExecutaOnExit();
    // Only with the web service in use does an unknown billing code stop the save here; otherwise
    // it is left to the warning after it.
    if (entidade().Config().UtilizaWebserviceCep == 1
        && !ValidaCEP(qryCliente->FieldByName(QStringLiteral("CEP_COBRANCA")).AsString())) {
        PageControl1->SetActivePage(Aba(AbaCliente::Enderecos));
        return;
    }
    if (!ValidaCNPJMatriz())
        return;
    const ResultadoGravacao r = GravaRegistro();
    if (r == ResultadoGravacao::NaoGravado)
        return;
    // A warning after the row was stored keeps the window open, so it can be seen to.
    if (r == ResultadoGravacao::Gravado)
        SetModalResult(ModalResult::OK);
}

void TF_Entidade2_Cliente::B_SairClick(QObject *)
{
    // Only asks the window to close. The question about unsaved data, and a possible refusal to
    // close, come from FormClose.
    SetModalResult(ModalResult::Cancel);
}

// --- Closing ---------------------------------------------------------------------------------

void TF_Entidade2_Cliente::FormClose(QObject *Sender, CloseAction &Action)
{
    // Goes directly to TF_Global_Form, passing over the FormClose of TF_DetailGrid2, because this
    // window asks about and saves its row by itself.
    TF_Global_Form::FormClose(Sender, Action);
    try {
        // An editable row is in edit from the moment the window is shown, so leaving without a
        // save asks even when nothing was typed. After a successful save the row is in browse and
        // no question comes.
        if (Editando() && editavel_) {
            switch (Dialogs::MessageBox(QStringLiteral("Deseja gravar os dados?"), QStringLiteral("Mensagem"),
                                        MsgDlgType::Confirmation, mbYesNoCancel)) {
            // A save with a warning lets the window close; only a row that was not stored keeps it
            // open.
            case ModalResult::Yes:
                if (!GravaCliente())
                    throw Abort();
                break;
            case ModalResult::No:
                // Cancel gives up the row in edit, and CancelUpdates also drops a change left in
                // the cache by a refused write.
                qryCliente->Cancel();
                qryCliente->CancelUpdates();
                break;
            default:
                throw Abort();
            }
        }
        // Comes after the save, since it counts stored records. A new customer that was given up
        // passes, as clienteGravado_ is still false.
        if (!VerificaProprietarioAgente())
            throw Abort();
        qryFilial->Close();
    } catch (const Abort &) {
        // Each refusal ends here and keeps the window open. Abort is silent because the user has
        // already been told or chose to stay; the other branch shows its error.
        Action = CloseAction::None;
    } catch (const std::exception &e) {
        Action = CloseAction::None;
        Application::HandleException(this, e);
    }
}

// The registration type may ask for an owner and a sales agent of entities
// registered after 5 January 2004.
bool TF_Entidade2_Cliente::VerificaProprietarioAgente()
{
    if (!clienteGravado_ || !ExigeProprietarioAgente(campoEntidade("DATA_CADASTRO").AsDateTime()))
        return true;
    // Read from the box, and an empty registration type asks for nothing.
    const QString tipoCadastro = DBEdit20->Text().trimmed();
    if (tipoCadastro.isEmpty())
        return true;
    Query tipo(QStringLiteral("Data_Base"));
    tipo.SQL.SetText(QString::fromUtf8(ClienteSQL::TipoCadastro));
    tipo.ParamByName(QStringLiteral("CODIGO")).SetAsString(tipoCadastro);
    tipo.Open();
    // An unknown type passes, and so does one where neither PROPRIETARIO nor AGENTE_VENDA is 1.
    if (tipo.IsEmpty()
        || (tipo.FieldByName(QStringLiteral("PROPRIETARIO")).AsInteger() != 1 && tipo.FieldByName(QStringLiteral("AGENTE_VENDA")).AsInteger() != 1))
        return true;
    const Variant codigo = qryCliente->FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value();
    // Customers whose CODIGO_TIPO_CLIENTE is 14 are not asked for an owner, but they still go
    // through the agent test below.
    if (qryCliente->FieldByName(QStringLiteral("CODIGO_TIPO_CLIENTE")).AsInteger() != 14
        && valor(ClienteSQL::Proprietarios, {{"CODIGO_CLIENTE", codigo}}).toInt() == 0) {
        Dialogs::MessageDlg(QStringLiteral("É necessário incluir o proprietário"), MsgDlgType::Warning, mbOK);
        return false;
    }
    if (valor(ClienteSQL::Representantes, {{"CODIGO_CLIENTE", codigo}}).toInt() == 0) {
        Dialogs::MessageDlg(QStringLiteral("É necessário incluir o Agente de Venda!"), MsgDlgType::Warning, mbOK);
        return false;
    }
    return true;
}

void TF_Entidade2_Cliente::FormDestroy(QObject *Sender)
{
    TF_DetailGrid2::FormDestroy(Sender);
    // If another window of this class has taken the global over in the meantime, it must not lose
    // it here.
    if (F_Entidade2_Cliente == this)
        F_Entidade2_Cliente = nullptr;
}
