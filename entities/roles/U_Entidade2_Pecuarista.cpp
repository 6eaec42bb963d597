/*
 * Edits the producer role of an entity: one main row in Q_Pecuarista and three child lists keyed
 * by its id, for signature cards, documents and processes. FormCreate leaves the main row in edit
 * or insert state, and FormShow then opens the lists for that row. Before a child row is added,
 * GuardaPecuarista writes the main row into the open transaction without committing it. Deleted
 * documents and changed processes wait in that same transaction, while a signature card change
 * commits it at once. The checks sit in the datasets' BeforePost handlers, so they hold whichever
 * code posts the row. The window needs F_Entidade2_Detalhe to exist, since it reads the entity's
 * type and document from there.
 */
#include "entities/roles/U_Entidade2_Pecuarista.h"
#include "foundation/forms/U_Erro.h"

#include "entities/roles/PecuaristaSQL.h"
#include "entities/roles/U_EntidadePecuaristaDocumentos.h"

#include "entities/core/U_Entidade2_Detalhe.h"

#include "integrations/ArquivosNicePlanet.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/Direitos.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"

#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>

TF_Entidade2_Pecuarista *F_Entidade2_Pecuarista = nullptr;

namespace {

// Looks the shared connection up by name at each call and throws when it is not registered, so
// callers can use the reference without a null test. The name must match the one given to the
// queries here, or their writes would fall outside the transaction opened through this connection.
Database &banco()
{
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw Exception(QStringLiteral("Banco de dados não encontrado"));
    return *db;
}

// Builds a query from SQL alone, with no table to update, which suits a lookup list. It is
// returned closed; FormShow opens the one made with it.
Query *lista(QObject *Dono, const char *Nome, const char *Sql)
{
    auto *q = new Query(QStringLiteral("Data_Base"), Dono);
    q->setObjectName(QLatin1String(Nome));
    q->SQL.SetText(QString::fromUtf8(Sql));
    return q;
}

// Both states accept field writes. Code that sets fields or cancels a row asks this first, because
// a row that is merely being browsed allows neither.
bool editando(const DataSet *q)
{
    return q->State() == DataSetState::Edit || q->State() == DataSetState::Insert;
}

// A refusal of a check: its message, then the silent abort.
[[noreturn]] void recusa(const QString &Mensagem, MsgDlgType Tipo = MsgDlgType::Information)
{
    Dialogs::MessageDlg(Mensagem, Tipo, mbOK);
    throw Abort();
}

// Runs a query on its own short-lived object and returns the first column of the first row, so the
// SQL has to yield a single number such as a count. The bind names must match the parameters in
// the SQL text.
int contagem(const char *Sql, const std::vector<std::pair<const char *, Variant>> &Binds)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(Sql));
    for (const auto &[nome, valor] : Binds)
        q.ParamByName(QLatin1String(nome)).SetValue(valor);
    q.Open();
    return q.Fields(0).AsInteger();
}

// A child row's write into the open transaction (one is started when none
// is), behind a savepoint: a failure undoes only it and the entity window's
// work stays pending.
void gravaNaTransacao(const std::function<void()> &Trabalho)
{
    Database &db = banco();
    if (!db.InTransaction())
        db.StartTransaction();
    ScopedSavepoint ponto(db, QStringLiteral("pecuarista_filho"));
    Trabalho();
    // Reached only when the work succeeded. An exception skips this line, and the savepoint is
    // then undone as the object goes out of scope.
    ponto.Release();
}

// The same, then everything pending is committed, as the record windows'
// saves do.
void gravaEConfirma(const std::function<void()> &Trabalho)
{
    gravaNaTransacao(Trabalho);
    banco().Commit();
}

// An empty list answers false without asking, so callers need no separate test before deleting the
// current row.
bool confirmaExclusao(const Query *Lista)
{
    return !Lista->IsEmpty()
           && Dialogs::MessageDlg(QStringLiteral("Deseja excluir registro?"), MsgDlgType::Confirmation, mbYesNo)
                  == ModalResult::Yes;
}

QString config(const char *Coluna)
{
    return RetornaConfiguracao(QLatin1String(Coluna)).toString();
}

} // namespace

// --- Rules ------------------------------------------------------------------------------

DocumentoPecuarista LayoutDocumentoPecuarista(QChar TipoEntidade, const ConfigDocumentoPecuarista &Config)
{
    // The country alone decides between the Brazilian and the foreign settings. With 55 and type J
    // the result is the label CNPJ with MascaraCnpj; with another country and the foreign name
    // "RUC" it is the label RUC with ExteriorMascaraJuridica.
    const bool brasil = Config.CodigoPaisEmpresa == 55;
    // A foreign label that was left empty falls back to the Brazilian word, but the mask does not:
    // abroad the foreign mask is used even when the label still reads CNPJ or CPF.
    const auto rotulo = [&](const QString &exterior, const char *padrao) {
        return !brasil && !exterior.isEmpty() ? exterior : QString::fromUtf8(padrao);
    };
    if (TipoEntidade == u'J')
        return {rotulo(Config.NomenclaturaRegistroExterior, "CNPJ"),
                brasil ? Config.MascaraCnpj : Config.ExteriorMascaraJuridica};
    if (TipoEntidade == u'F')
        return {rotulo(Config.ExteriorNomenclaturaFisica, "CPF"), brasil ? Config.MascaraCpf : Config.ExteriorMascaraFisica};
    // Any other type, including the null character FormCreate passes for an empty type, gets a
    // neutral label and no mask, so the field takes free text.
    return {QStringLiteral("NºDocumento"), {}};
}

// --- The window ------------------------------------------------------------------------------

TF_Entidade2_Pecuarista::TF_Entidade2_Pecuarista(QWidget *Owner) : TF_Entidade2_Papel(Owner, PapelEntidade::Pecuarista)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TF_Entidade2_Pecuarista"));
    SetCaption(QStringLiteral("Entidade Pecuarista"));
    // Publishes the newest window through the global pointer; the destructor takes it back.
    F_Entidade2_Pecuarista = this;
    Q_Pecuarista = DefineConsultaPapel(QStringLiteral("Q_Pecuarista"), PecuaristaSQL::Pecuarista,
                                       PecuaristaSQL::TabelaPecuarista);
    // The handlers are attached before FormCreate can insert a row, so even the first insert
    // receives its id and defaults.
    Q_Pecuarista->AfterInsert += [this](DataSet &) { Q_PecuaristaAfterInsert(); };
    Q_Pecuarista->BeforePost += [this](DataSet &) { Q_PecuaristaBeforePost(); };
    // Created ahead of the controls because cbPrevidencia is given this query as its source of
    // choices further down.
    Q_IndicadorAquisicao = lista(this, "Q_IndicadorAquisicao", PecuaristaSQL::IndicadoresAquisicao);
    Q_Cartoes = Consulta(this, QStringLiteral("Q_Cartoes"), QString::fromUtf8(PecuaristaSQL::Cartoes),
                         PecuaristaSQL::TabelaCartoes);
    Q_Documentos = Consulta(this, QStringLiteral("Q_Documentos"), QString::fromUtf8(PecuaristaSQL::Documentos),
                            PecuaristaSQL::TabelaDocumentos);
    // A new document takes its id and its producer as soon as it is inserted. ID_INTEGRACAO starts
    // at 0, the value that later lets the document be modified and lets a deletion really remove
    // the row.
    Q_Documentos->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_PECUARISTA_DOCUMENTOS"))
            .SetAsLargeInt(std::int64_t(RetornaProximoSequencial(QStringLiteral("KAVRO_PEC.SQ_PECUARISTA_DOCUMENTOS"))));
        q.FieldByName(QStringLiteral("ID_PECUARISTA")).SetValue(Q_Pecuarista->FieldByName(QStringLiteral("ID_PECUARISTA")).Value());
        q.FieldByName(QStringLiteral("ID_INTEGRACAO")).SetAsInteger(0);
        q.FieldByName(QStringLiteral("EXCLUIDO")).SetAsInteger(0);
    };
    Q_Documentos->BeforePost += [this](DataSet &) { Q_DocumentosBeforePost(); };
    // Every successful post of a document is sent to the database right away, so whoever posts on
    // Q_Documentos needs no ApplyUpdates of its own.
    Q_Documentos->AfterPost += [this](DataSet &) { AplicaDocumento(); };
    Q_Processos = Consulta(this, QStringLiteral("Q_Processos"), QString::fromUtf8(PecuaristaSQL::Processos),
                           PecuaristaSQL::TabelaProcessos);
    Q_Processos->BeforePost += [this](DataSet &) { Q_ProcessosBeforePost(); };

    PageControl1 = new PageControl(Client(), QStringLiteral("PageControl1"));
    Client()->AddRow(PageControl1);
    tsDados = PageControl1->AddSheet(QStringLiteral("tsDados"), QStringLiteral("Dados"));
    tsCartaoAssinatura = PageControl1->AddSheet(QStringLiteral("tsCartaoAssinatura"), QStringLiteral("Cartão Assinatura"));
    tsDocumentos = PageControl1->AddSheet(QStringLiteral("tsDocumentos"), QStringLiteral("Documentos"));
    tsProcessos = PageControl1->AddSheet(QStringLiteral("tsProcessos"), QStringLiteral("Processos de Suspensão Contribuição"));

    // --- Dados
    Panel *d = tsDados;
    auto *codigo = Campo(d, QStringLiteral("edtCodigo"), QStringLiteral("Código"), QStringLiteral("ID_PECUARISTA"));
    codigo->SetReadOnly(true);
    lblCpfCnpj = new QLabel(QStringLiteral("CPF"), d);
    lblCpfCnpj->setObjectName(QStringLiteral("lblCpfCnpj"));
    edtCpfCnpj = new DBEdit(d, QStringLiteral("edtCpfCnpj"), nullptr, QStringLiteral("CPF_CNPJ"));
    d->AddRow(Linha(d, {lblCpfCnpj, edtCpfCnpj}));
    Panel *cnpj = Grupo(d, QStringLiteral(" CNPJ "));
    edtCnpj = Campo(cnpj, QStringLiteral("edtCnpj"), QStringLiteral("CNPJ"), QStringLiteral("CNPJ"));
    chkPossuiCnpj = Marca(cnpj, QStringLiteral("chkPossuiCnpj"), QStringLiteral("Utilizar na Emissão da Contra Nota "),
                          QStringLiteral("POSSUI_CNPJ"));
    chkUtilizaCnpjSefaz = Marca(cnpj, QStringLiteral("chkUtilizaCnpjSefaz"),
                                QStringLiteral("Utilizar na Validação de Chave de Acesso no Recebimento de Animais"),
                                QStringLiteral("UTILIZA_CNPJ_SEFAZ"));
    Panel *funrural = Grupo(d, QStringLiteral("Funrural"));
    DBCheckBox1 = Marca(funrural, QStringLiteral("DBCheckBox1"), QStringLiteral("Destaca Funrural"),
                        QStringLiteral("DESTACA_FUNRURAL"));
    // The check box and the radio group both pass the state of the check box; habilitaFunrural
    // reads the radio group itself. Either click therefore re-evaluates the two controls together.
    DBCheckBox1->OnClick = [this](QObject *) { habilitaFunrural(DBCheckBox1->isChecked()); };
    // The order of the values matters: index 0 stores R and index 1 stores F, and habilitaFunrural
    // tests the index, not the letter. A new choice placed first would shift that test.
    cxDBRGpFunrural = new DBRadioGroup(funrural, QStringLiteral("cxDBRGpFunrural"), QStringLiteral("Incidência"),
                                       {QStringLiteral("Incidência sobre Receita de Comercialização"),
                                        QStringLiteral("Incidência sobre Folha de Pagamento")},
                                       nullptr, QStringLiteral("INCIDENCIA_FUNRURAL"), {QStringLiteral("R"), QStringLiteral("F")});
    cxDBRGpFunrural->OnClick = [this](QObject *) { habilitaFunrural(DBCheckBox1->isChecked()); };
    funrural->AddRow(cxDBRGpFunrural);
    edtAliquotaFunrural = Campo(funrural, QStringLiteral("edtAliquotaFunrural"), QStringLiteral("Reter na Fonte"),
                                QStringLiteral("ALIQUOTA_FUNRURAL"));
    rgTipoPessoa = new DBRadioGroup(d, QStringLiteral("rgTipoPessoa"), QStringLiteral("Tipo Pessoa"),
                                    {QStringLiteral("Pessoa Jurídica Agropecuária"), QStringLiteral("Pessoa Jurídica Cooperativa"),
                                     QStringLiteral("Pessoa Física"), QStringLiteral("Pessoa Jurídica em Geral")},
                                    nullptr, QStringLiteral("TIPO_PESSOA"),
                                    {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("J")});
    d->AddRow(rgTipoPessoa);
    cbPrevidencia = new DBLookupComboBox(d, QStringLiteral("cbPrevidencia"), nullptr,
                                         QStringLiteral("PREVIDENCIA_CONTRIBUICAO"), Q_IndicadorAquisicao,
                                         QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
    d->AddRow(QStringLiteral("Previdência"), cbPrevidencia);
    gbLotes = Grupo(d, QStringLiteral("Lotes Abates Reservados"));
    edtLoteInicial = new DBEdit(gbLotes, QStringLiteral("edtLoteInicial"), nullptr, QStringLiteral("NR_LOTE_INICIAL"));
    edtLoteFinal = new DBEdit(gbLotes, QStringLiteral("edtLoteFinal"), nullptr, QStringLiteral("NR_LOTE_FINAL"));
    auto *ao = new QLabel(QStringLiteral("ao"), gbLotes);
    gbLotes->AddRow(QStringLiteral("Lotes do"), Linha(gbLotes, {edtLoteInicial, ao, edtLoteFinal}));

    // --- Cartão Assinatura
    QWidget *barraCartao = Barra(tsCartaoAssinatura);
    btnIncluirCartaoAssinatura = Botao(barraCartao, QStringLiteral("btnIncluirCartaoAssinatura"), QStringLiteral("&Incluir"));
    btnExcluiCartaoAssinatura = Botao(barraCartao, QStringLiteral("btnExcluiCartaoAssinatura"), QStringLiteral("&Excluir"));
    btnArquivo = Botao(barraCartao, QStringLiteral("btnArquivo"), QStringLiteral("&Visualizar"));
    btnIncluirCartaoAssinatura->OnClick = [this](QObject *) { btnIncluirCartaoAssinaturaClick(); };
    btnExcluiCartaoAssinatura->OnClick = [this](QObject *) { btnExcluiCartaoAssinaturaClick(); };
    btnArquivo->OnClick = [this](QObject *) { btnArquivoClick(); };
    grdCartoes = new DBGrid(tsCartaoAssinatura, QStringLiteral("grdCartoes"), Q_Cartoes);
    grdCartoes->SetReadOnly(true);
    grdCartoes->AddColumn(QStringLiteral("DATA_INCLUSAO"), QStringLiteral("Data Inclusão"), 130);
    grdCartoes->AddColumn(QStringLiteral("DATA_VIGENCIA"), QStringLiteral("Data Vigência"), 130);
    grdCartoes->AddColumn(QStringLiteral("USUARIO"), QStringLiteral("Usuário"), 100);
    grdCartoes->AddColumn(QStringLiteral("CARTAO_ASSINATURA_NOME"), QStringLiteral("Nome do Arquivo"), 220);
    grdCartoes->OnTitleClick = [](DBGridColumn *c) { OrdenaPorTitulo(c, RegraMarcadorWhere::SemOrderBy); };
    tsCartaoAssinatura->AddRow(grdCartoes);

    // --- Documentos
    QWidget *barraDoc = Barra(tsDocumentos);
    btnInserirDocumento = Botao(barraDoc, QStringLiteral("btnInserirDocumento"), QStringLiteral("&Adiciona"));
    btnAlterarDocumentos = Botao(barraDoc, QStringLiteral("btnAlterarDocumentos"), QStringLiteral("&Modifica"));
    btnExcluirDocumento = Botao(barraDoc, QStringLiteral("btnExcluirDocumento"), QStringLiteral("&Exclui"));
    btnInserirDocumento->OnClick = [this](QObject *) { btnInserirDocumentoClick(); };
    btnAlterarDocumentos->OnClick = [this](QObject *) { btnAlterarDocumentosClick(); };
    btnExcluirDocumento->OnClick = [this](QObject *) { btnExcluirDocumentoClick(); };
    grdDocumentos = new DBGrid(tsDocumentos, QStringLiteral("grdDocumentos"), Q_Documentos);
    grdDocumentos->SetReadOnly(true);
    // Only the first entry spells out std::tuple; the other braces take their type from it. Each
    // entry holds the field, the title and the width of a column.
    for (const auto &[coluna, titulo, largura] :
         {std::tuple{"DESCRICAO", "Descrição", 180}, {"NOME_ARQUIVO", "Nome Arquivo", 140}, {"DESCRICAO_TIPO", "Tipo", 160},
          {"DATA_VALIDADE", "Data Validade", 90}, {"DESCRICAO_RESULTADO", "Resultado", 110},
          {"DATA_EMISSAO_CERTIDAO", "Data Emissão Certidão", 130},
          {"URL_RETORNO_NICEPLANET", "Arquivo Retorno NicePlanet", 200}})
        grdDocumentos->AddColumn(QLatin1String(coluna), QString::fromUtf8(titulo), largura);
    // Only a click in the return file column downloads and opens the file. A double click anywhere
    // in the grid modifies the document instead.
    grdDocumentos->OnCellClick = [this](int, DBGridColumn *c) {
        if (c && c->FieldName == QLatin1String("URL_RETORNO_NICEPLANET"))
            grdDocumentosDBTableView1Column5PropertiesChange();
    };
    grdDocumentos->OnDblClick = [this](QObject *) { btnAlterarDocumentosClick(); };
    tsDocumentos->AddRow(grdDocumentos);

    // --- Processos
    QWidget *barraProc = Barra(tsProcessos);
    SpeedButton1 = Botao(barraProc, QStringLiteral("SpeedButton1"), QStringLiteral("&Adiciona"));
    SpeedButton2 = Botao(barraProc, QStringLiteral("SpeedButton2"), QStringLiteral("&Exclui"));
    SpeedButton1->OnClick = [this](QObject *) { SpeedButton1Click(); };
    SpeedButton2->OnClick = [this](QObject *) { SpeedButton2Click(); };
    grdProcessos = new DBGrid(tsProcessos, QStringLiteral("grdProcessos"), Q_Processos);
    grdProcessos->SetReadOnly(true);
    grdProcessos->SetMultiSelect(true);
    grdProcessos->AddColumn(QStringLiteral("NUMERO_PROCESSO"), QStringLiteral("Processo"), 200);
    grdProcessos->AddColumn(QStringLiteral("TIPO"), QStringLiteral("Tipo"), 120);
    grdProcessos->AddColumn(QStringLiteral("INICIO_VALIDADE"), QStringLiteral("Inicio Validade"), 100);
    grdProcessos->AddColumn(QStringLiteral("FIM_VALIDADE"), QStringLiteral("Fim Validade"), 100);
    tsProcessos->AddRow(grdProcessos);

    FirstTabField = edtCpfCnpj;
    resize(640, 502);
}

// The global pointer is cleared only while it still refers to this window, since a window created
// later may have taken it over.
TF_Entidade2_Pecuarista::~TF_Entidade2_Pecuarista()
{
    if (F_Entidade2_Pecuarista == this)
        F_Entidade2_Pecuarista = nullptr;
}

void TF_Entidade2_Pecuarista::FormCreate(QObject *Sender)
{
    TF_Entidade2_Papel::FormCreate(Sender);
    // Edit (or insert, with the defaults) from now on: the entity window's
    // hidden save relies on it.
    if (Q_Pecuarista->IsEmpty())
        Q_Pecuarista->Insert();
    else
        Q_Pecuarista->Edit();
    // One document window is created up front and reused by both the add and the modify button.
    F_Documentos = Form::CreateForm<TF_EntidadePecuaristaDocumentos>(this);

    Q_Pecuarista->FieldByName(QStringLiteral("ALIQUOTA_FUNRURAL")).SetDisplayFormat(QStringLiteral("##0.00"));
    // The masks come from one query and the rest of the settings from the configuration; both are
    // gathered in one struct so that LayoutDocumentoPecuarista can decide without touching the
    // database.
    Query mascaras(QStringLiteral("Data_Base"));
    mascaras.SQL.SetText(QString::fromUtf8(PecuaristaSQL::Mascaras));
    mascaras.Open();
    ConfigDocumentoPecuarista c;
    c.CodigoPaisEmpresa = RetornaConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA")).toInt();
    c.MascaraCnpj = mascaras.FieldByName(QStringLiteral("mascara_cnpj")).AsString();
    c.MascaraCpf = mascaras.FieldByName(QStringLiteral("mascara_cpf")).AsString();
    c.NomenclaturaRegistroExterior = config("NOMENCLATURA_REGISTRO_EXTERIOR");
    c.ExteriorNomenclaturaFisica = config("EXTERIOR_NOMENCLATURA_FISICA");
    c.ExteriorMascaraJuridica = config("EXTERIOR_MASCARA_PESSOA_JURID");
    c.ExteriorMascaraFisica = config("EXTERIOR_MASCARA_PESSOA_FISICA");
    const QString tipo = F_Entidade2_Detalhe->qryEntidade->FieldByName(QStringLiteral("TIPO_ENTIDADE")).AsString();
    // An empty type would make at(0) invalid, so a null character is passed in its place and leads
    // to the neutral label.
    const DocumentoPecuarista doc = LayoutDocumentoPecuarista(tipo.isEmpty() ? QChar() : tipo.at(0), c);
    lblCpfCnpj->setText(doc.Rotulo);
    edtCpfCnpj->SetEditMask(doc.Mascara);
    // This field holds a CNPJ in every country, so it takes the Brazilian mask whatever layout was
    // chosen for the main document field.
    edtCnpj->SetEditMask(c.MascaraCnpj);
}

bool TF_Entidade2_Pecuarista::Alteravel() const
{
    // Changes need both an active entity and a window that was not opened just for consultation.
    return EntidadeAtiva() && !SomenteConsulta;
}

void TF_Entidade2_Pecuarista::FormShow(QObject *Sender)
{
    PageControl1->SetActivePage(tsDados);
    // The list is closed and opened again so that each showing reads it afresh, and the combo box
    // is reloaded after that to pick up the new rows.
    Q_IndicadorAquisicao->Close();
    Q_IndicadorAquisicao->Open();
    cbPrevidencia->Reload();
    const bool lotes = RetornaConfiguracao(QStringLiteral("LOTES_ABATE_MANUAL_RESERVADOS")).toInt() == 1;
    // The parent of the group is hidden, which takes the lot fields with it. The height then drops
    // from 502 to 413, so no gap of 89 pixels is left; the width stays as it is.
    gbLotes->parentWidget()->setVisible(lotes);
    resize(width(), lotes ? 502 : 413);
    TF_Entidade2_Papel::FormShow(Sender);
    // Runs for an existing row that may be changed. A freshly inserted row already carries the
    // defaults, and a row opened for consultation must not be touched, because habilitaFunrural
    // can write to its fields. With DESTACA_FUNRURAL at 0 the rate and the incidence are reset
    // here.
    if (Q_Pecuarista->State() == DataSetState::Edit && Alteravel())
        habilitaFunrural(Q_Pecuarista->FieldByName(QStringLiteral("DESTACA_FUNRURAL")).AsInteger() == 1);
    ReabreListas();
}

// Rereads the three lists from the database for the current producer. Each query is closed before
// its parameter changes, so the rows shown belong to the new id. The position in each list is
// lost, and changes not yet applied must be settled before the call.
void TF_Entidade2_Pecuarista::ReabreListas()
{
    // A producer still being inserted already has its id from Q_PecuaristaAfterInsert, so the same
    // code serves new and existing rows.
    const Variant id = Q_Pecuarista->FieldByName(QStringLiteral("ID_PECUARISTA")).Value();
    for (Query *q : {Q_Cartoes, Q_Documentos, Q_Processos}) {
        q->Close();
        q->ParamByName(QStringLiteral("ID_PECUARISTA")).SetValue(id);
        q->Open();
    }
}

void TF_Entidade2_Pecuarista::Q_PecuaristaAfterInsert()
{
    Query &q = *Q_Pecuarista;
    // The id is drawn from the sequence at insert time, not at post time, because the lists and
    // the child rows use it while the main row is still being filled in.
    q.FieldByName(QStringLiteral("ID_PECUARISTA"))
        .SetAsLargeInt(std::int64_t(RetornaProximoSequencial(QStringLiteral("KAVRO_PEC.SQ_PECUARISTA"))));
    q.FieldByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(IdEntidade());
    const Query *e = F_Entidade2_Detalhe->qryEntidade;
    // The document starts as a copy of the entity's. AtualizaDocumentoPecuarista later keeps the
    // two in step for as long as they are equal.
    q.FieldByName(QStringLiteral("CPF_CNPJ")).SetValue(e->FieldByName(QStringLiteral("CPF_CNPJ")).Value());
    q.FieldByName(QStringLiteral("POSSUI_CNPJ")).SetAsInteger(0);
    q.FieldByName(QStringLiteral("UTILIZA_CNPJ_SEFAZ")).SetAsInteger(0);
    q.FieldByName(QStringLiteral("DESTACA_FUNRURAL")).SetAsInteger(0);
    q.FieldByName(QStringLiteral("INCIDENCIA_FUNRURAL")).SetAsString(QStringLiteral("R"));
    q.FieldByName(QStringLiteral("ALIQUOTA_FUNRURAL")).SetAsInteger(0);
    const QString tipo = e->FieldByName(QStringLiteral("TIPO_ENTIDADE")).AsString();
    // Only F and J carry over from the entity; any other type, or an empty one, becomes F. A and C
    // exist for the producer alone and have to be picked in the window.
    q.FieldByName(QStringLiteral("TIPO_PESSOA"))
        .SetAsString(tipo == QLatin1String("F") || tipo == QLatin1String("J") ? tipo : QStringLiteral("F"));
    q.FieldByName(QStringLiteral("PREVIDENCIA_CONTRIBUICAO")).SetAsString(QStringLiteral("1"));
    // Zero is a starting value only. Where lot reservation is switched on, Q_PecuaristaBeforePost
    // refuses it, so the user must enter a range before the row can be saved.
    q.FieldByName(QStringLiteral("NR_LOTE_INICIAL")).SetAsInteger(0);
    q.FieldByName(QStringLiteral("NR_LOTE_FINAL")).SetAsInteger(0);
}

// Runs before each post of the main row, including the one made by GuardaPecuarista, so adding a
// child row can be stopped by these checks too. Each refusal shows its message and throws Abort.
// The document checks depend on the country; the lot check applies to every country.
void TF_Entidade2_Pecuarista::Q_PecuaristaBeforePost()
{
    const Query &q = *Q_Pecuarista;
    const auto campo = [&](const char *c) -> const Field & { return q.FieldByName(QLatin1String(c)); };
    if (RetornaConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA")).toInt() != 55) {
        // The RUC of a firm abroad: its last character is the check digit.
        if (RetornaConfiguracao(QStringLiteral("VALIDA_RUC_REGISTRO_EXTERIOR")).toInt() == 1
            && campo("TIPO_PESSOA").AsString() != QLatin1String("F")) {
            const QString ruc = campo("CPF_CNPJ").AsString();
            Query d(QStringLiteral("Data_Base"));
            d.SQL.SetText(QString::fromUtf8(PecuaristaSQL::DigitoRuc));
            // Splits the number for the check: for 12345678 the query receives 1234567 and its
            // answer is compared with 8.
            d.ParamByName(QStringLiteral("numero")).SetAsString(ruc.left(ruc.size() - 1));
            d.Open();
            // An empty number is refused outright. Its last character would also be empty and
            // could otherwise match an empty answer from the query.
            if (ruc.isEmpty() || d.FieldByName(QStringLiteral("digito")).AsString() != ruc.right(1))
                recusa(QStringLiteral("Dígito Verificador do RUC inválido! "));
        }
    } else if (campo("POSSUI_CNPJ").AsInteger() == 1 && RetornaConfiguracao(QStringLiteral("validar_cnpj_cpf")).toInt() == 1) {
        // The CNPJ is checked only when the producer uses it and the configuration asks for
        // validation; otherwise whatever was typed is accepted.
        const QString cnpj = campo("CNPJ").AsString();
        Query v(QStringLiteral("Data_Base"));
        v.SQL.SetText(QString::fromUtf8(PecuaristaSQL::CnpjValido));
        v.ParamByName(QStringLiteral("cnpj")).SetAsString(cnpj);
        v.Open();
        // Fourteen nines are refused even if the query accepts them. The punctuation is removed
        // first, so 99.999.999/9999-99 is caught as well as the bare digits.
        if (v.FieldByName(QStringLiteral("valido")).AsString() == QLatin1String("N")
            || QString(cnpj).remove(QRegularExpression(QStringLiteral("[^0-9]"))) == QLatin1String("99999999999999")) {
            Dialogs::MessageBox(QStringLiteral("CNPJ Inválido!"), QStringLiteral("Atenção"), MsgDlgType::Warning, mbOK);
            // The focus moves only when the field can be seen, since the row may also be saved
            // from another tab or from a window that is never shown.
            if (edtCnpj->isVisible())
                edtCnpj->setFocus(Qt::OtherFocusReason);
            throw Abort();
        }
    }
    if (RetornaConfiguracao(QStringLiteral("LOTES_ABATE_MANUAL_RESERVADOS")).toInt() == 1) {
        const Field &inicial = campo("NR_LOTE_INICIAL");
        const Field &final_ = campo("NR_LOTE_FINAL");
        if (inicial.IsNull() || inicial.AsFloat() <= 0)
            recusa(QStringLiteral("Atenção! O campo Lote Inicial deve conter valor maior que Zero. "));
        if (final_.IsNull() || final_.AsFloat() <= 0)
            recusa(QStringLiteral("Atenção! O campo Lote Final deve conter valor maior que Zero. "));
        // Equal limits are allowed and reserve a single lot: 5 to 5 passes, 5 to 4 is refused.
        // Both values are known to be above zero by now.
        if (final_.AsFloat() < inicial.AsFloat())
            recusa(QStringLiteral("Atenção! O campo Lote Final não pode ser menor que o Lote Inicial. "));
    }
}

// Sets the incidence and rate controls from the check box state in status and from the chosen
// incidence. The rate may be typed only for F: with the box ticked and R chosen, the rate becomes
// 0 and its field is disabled; with F chosen the field opens and keeps its value. Unticking the
// box resets the incidence to R and the rate to 0.
void TF_Entidade2_Pecuarista::habilitaFunrural(bool status)
{
    Query &q = *Q_Pecuarista;
    const auto zera = [&] {
        // Fields can be written only in edit or insert state, so outside them the reset is skipped
        // and only the controls change.
        if (editando(&q)) {
            q.FieldByName(QStringLiteral("ALIQUOTA_FUNRURAL")).SetAsInteger(0);
            q.FieldByName(QStringLiteral("INCIDENCIA_FUNRURAL")).SetAsString(QStringLiteral("R"));
            // The fields were changed by code, so the controls are reloaded to show it. The index
            // tested further down depends on this too: after a reset it must already read R.
            cxDBRGpFunrural->Reload();
            edtAliquotaFunrural->Reload();
        }
    };
    cxDBRGpFunrural->setEnabled(status);
    edtAliquotaFunrural->setEnabled(status);
    if (!status)
        zera();
    // Index 1 is F. Index 0, and also -1 when nothing is chosen, leads to the reset, so an empty
    // incidence ends up as R.
    if (cxDBRGpFunrural->ItemIndex() > 0) {
        edtAliquotaFunrural->setEnabled(true);
    } else {
        zera();
        edtAliquotaFunrural->setEnabled(false);
    }
}

// Sends the main row to the database so that child rows can refer to it, and leaves the commit to
// a later save. It does nothing when the row is not being edited, and on success it returns with
// the row in edit state again, as the rest of the window expects.
void TF_Entidade2_Pecuarista::GuardaPecuarista()
{
    if (!editando(Q_Pecuarista))
        return;
    if (!banco().InTransaction())
        banco().StartTransaction();
    // Stands outside the try block: a refusal from Q_PecuaristaBeforePost leaves the method before
    // anything is sent.
    Q_Pecuarista->Post();
    try {
        Q_Pecuarista->ApplyUpdates();
    } catch (...) {
        // The post has already ended the edit state. Reopening it keeps the typed values in the
        // window, so the user can correct them and try again.
        Q_Pecuarista->Edit();
        throw;
    }
    // The pending changes are forgotten only after the database took them; otherwise the next
    // ApplyUpdates would send the same row again.
    Q_Pecuarista->CommitUpdates();
    Q_Pecuarista->Edit();
}

// --- Signature cards ---------------------------------------------------------------------------

void TF_Entidade2_Pecuarista::btnIncluirCartaoAssinaturaClick()
{
    // Comes before the file is chosen, so a producer that fails its checks stops the user here. If
    // the dialog is then cancelled, the main row stays written but not committed.
    GuardaPecuarista();
    const QString arquivo = Dialogs::OpenFileName(
        QStringLiteral("Cartão de Assinatura"),
        QStringLiteral("PDF (*.pdf)|*.pdf|Texto (*.txt)|*.txt|Word (*.doc)|*.doc|Excel (*.xls)|*.xls"));
    if (arquivo.isEmpty())
        return;
    const Variant id = Q_Pecuarista->FieldByName(QStringLiteral("ID_PECUARISTA")).Value();
    try {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Não foi possível ler o arquivo ") + arquivo);
        // The whole file is read before the transaction work starts, so an unreadable file fails
        // without any change to the cards.
        const QByteArray conteudo = f.readAll();
        // The card in force ends at the very moment the new one is added.
        const DateTime agora = RetornaDataHoraServidor();
        gravaEConfirma([&] {
            Query encerra(QStringLiteral("Data_Base"));
            encerra.SQL.SetText(QString::fromUtf8(PecuaristaSQL::EncerraCartaoVigente));
            encerra.ParamByName(QStringLiteral("id_pecuarista")).SetValue(id);
            encerra.ParamByName(QStringLiteral("agora")).SetAsDateTime(agora);
            encerra.ExecSQL();
            // The id is kept in a variable because two statements need it: the new row and the
            // later update that stores the file.
            const double novo = RetornaProximoSequencial(QStringLiteral("kavro_pec.sq_pecuarista_assinatura"));
            Q_Cartoes->Append();
            Q_Cartoes->FieldByName(QStringLiteral("ID_PECUARISTA_ASSINATURA")).SetAsLargeInt(std::int64_t(novo));
            Q_Cartoes->FieldByName(QStringLiteral("ID_PECUARISTA")).SetValue(id);
            Q_Cartoes->FieldByName(QStringLiteral("USUARIO")).SetAsString(RetornaUsuario());
            Q_Cartoes->FieldByName(QStringLiteral("DATA_INCLUSAO")).SetAsDateTime(agora);
            Q_Cartoes->FieldByName(QStringLiteral("CARTAO_ASSINATURA_NOME")).SetAsString(QFileInfo(arquivo).fileName());
            Q_Cartoes->Post();
            // The row has to reach the database first, since the statement below fills in the file
            // of an existing row, found by its id.
            Q_Cartoes->ApplyUpdates();
            Query grava(QStringLiteral("Data_Base"));
            grava.SQL.SetText(QString::fromUtf8(PecuaristaSQL::GravaArquivoCartao));
            grava.ParamByName(QStringLiteral("arquivo")).SetAsBlob(conteudo);
            grava.ParamByName(QStringLiteral("id_pecuarista_assinatura")).SetAsLargeInt(std::int64_t(novo));
            grava.ExecSQL();
        });
    } catch (const Abort &) {
        Q_Cartoes->CancelUpdates();
        throw;
    } catch (const std::exception &e) {
        // Drops the row that failed from the pending changes. Without this it would be sent again
        // with the next card.
        Q_Cartoes->CancelUpdates();
        ReabreListas();
        Dialogs::MessageDlg(QStringLiteral("Problemas ao Incluir o Cartão de Assinatura \r") + TraduzErro(e, this).Texto,
                            MsgDlgType::Error, mbOK);
        return;
    }
    // Reached only after the commit. The reread then also shows the end date that the first
    // statement gave to the previous card.
    Q_Cartoes->CommitUpdates();
    ReabreListas();
}

// Deletes the current card and commits at once, together with whatever else is pending in the
// transaction. On failure the row comes back into the list and the error goes up to the caller.
void TF_Entidade2_Pecuarista::btnExcluiCartaoAssinaturaClick()
{
    if (Q_Cartoes->IsEmpty() || Dialogs::MessageDlg(TextoExcluir(), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    try {
        gravaEConfirma([this] {
            Q_Cartoes->Delete();
            Q_Cartoes->ApplyUpdates();
        });
    } catch (...) {
        Q_Cartoes->CancelUpdates();
        throw;
    }
    Q_Cartoes->CommitUpdates();
}

void TF_Entidade2_Pecuarista::btnArquivoClick()
{
    if (Q_Cartoes->IsEmpty())
        return;
    // The file is fetched by its own query for the selected card only, when the user asks to see
    // it.
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(PecuaristaSQL::ArquivoCartao));
    q.ParamByName(QStringLiteral("ID_PECUARISTA_ASSINATURA"))
        .SetValue(Q_Cartoes->FieldByName(QStringLiteral("ID_PECUARISTA_ASSINATURA")).Value());
    q.Open();
    const QString nome = q.FieldByName(QStringLiteral("cartao_assinatura_nome")).AsString();
    // A card without a file name counts as having no attachment, and the user is told so before
    // any file is written.
    if (nome.trimmed().isEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Cartão de Assinatura não anexado! Verifique."), MsgDlgType::Information, mbOK);
        return;
    }
    QString caminho;
    try {
        caminho = GravaArquivoPrivado(nome, q.FieldByName(QStringLiteral("cartao_assinatura_arquivo")).AsBytes());
    } catch (const std::exception &) {
        // Whatever went wrong while writing the file is replaced by one plain message. The opening
        // itself lies outside the try block, so its errors keep their own text.
        throw Exception(QStringLiteral("Erro ao Abrir o Cartão de Assinatura!"));
    }
    AbreDocumentoNicePlanet(caminho);
}

// --- Documents ---------------------------------------------------------------------------------

void TF_Entidade2_Pecuarista::btnInserirDocumentoClick()
{
    // The producer must be in the database before its document is, because posting a document
    // writes it immediately.
    GuardaPecuarista();
    F_Documentos->NovoRegistro(Q_Documentos);
    ReabreListas();
}

void TF_Entidade2_Pecuarista::btnAlterarDocumentosClick()
{
    if (Q_Documentos->IsEmpty())
        return;
    GuardaPecuarista();
    // Zero means the document was never integrated. Any other value blocks the change, though the
    // document can still be deleted by marking it.
    if (Q_Documentos->FieldByName(QStringLiteral("ID_INTEGRACAO")).AsFloat() != 0)
        recusa(QStringLiteral("Já foi integrado a NicePlanet"));
    F_Documentos->AlteraRegistro(Q_Documentos);
    ReabreListas();
}

void TF_Entidade2_Pecuarista::btnExcluirDocumentoClick()
{
    if (!confirmaExclusao(Q_Documentos))
        return;
    // Both ways of deleting run inside AlteraLista, so either one is undone as a whole when it
    // fails. Marking the row ends in a post, which AplicaDocumento sends at once; a real deletion
    // fires no post and is sent by the ApplyUpdates in AlteraLista.
    AlteraLista(Q_Documentos, [this] {
        if (Q_Documentos->FieldByName(QStringLiteral("ID_INTEGRACAO")).AsFloat() != 0) {
            // A document of the service stays, marked deleted.
            Q_Documentos->Edit();
            Q_Documentos->FieldByName(QStringLiteral("EXCLUIDO")).SetAsInteger(1);
            Q_Documentos->Post();
        } else {
            Q_Documentos->Delete();
        }
    });
}

// Runs a change on one list as a unit: the work, then ApplyUpdates, both behind the savepoint. The
// commit is left to the entity window. Lista must be the dataset that Trabalho changes, since only
// its pending rows are sent or dropped.
void TF_Entidade2_Pecuarista::AlteraLista(Query *Lista, const std::function<void()> &Trabalho)
{
    try {
        gravaNaTransacao([&] {
            Trabalho();
            Lista->ApplyUpdates();
        });
    } catch (...) {
        // A refusal in a BeforePost handler leaves the row half edited. That edit is cancelled
        // first, and the changes already posted are dropped after it.
        if (editando(Lista))
            Lista->Cancel();
        Lista->CancelUpdates();
        // The lists are reread after a failure too, so they show what the database holds before
        // the error goes on to the caller.
        ReabreListas();
        throw;
    }
    Lista->CommitUpdates();
    ReabreListas();
}

// Called after each post of a document. It opens no savepoint of its own, so the protection
// against a failed write has to come from the code that posts.
void TF_Entidade2_Pecuarista::AplicaDocumento()
{
    Q_Documentos->ApplyUpdates();
    Q_Documentos->CommitUpdates();
}

void TF_Entidade2_Pecuarista::Q_DocumentosBeforePost()
{
    const Query &q = *Q_Documentos;
    const auto campo = [&](const char *c) -> const Field & { return q.FieldByName(QLatin1String(c)); };
    // A document being marked as deleted skips the checks; otherwise an old, incomplete document
    // could never be removed.
    if (campo("EXCLUIDO").AsInteger() == 1)
        return;
    const int tipo = campo("TIPO").AsInteger();
    // Types 2 and 4 need an expiry date and nothing more. Type 1 goes on to the checks below, and
    // other types, such as 3, pass without any.
    if ((tipo == 2 || tipo == 4) && campo("DATA_VALIDADE").IsNull())
        recusa(QStringLiteral("Informe a Data de Validade! "));
    if (tipo != 1)
        return;
    if (campo("DATA_EMISSAO_CERTIDAO").IsNull())
        recusa(QStringLiteral("Informe a Data de Emissão Certidão! "));
    if (campo("RESULTADO").AsString().trimmed().isEmpty())
        recusa(QStringLiteral("Informe o Resultado! "));
    // Asked last, once the issue date is known to be filled in, because the query looks for
    // documents by that date. The row's own id is passed along with the producer and the type.
    if (contagem(PecuaristaSQL::CertidaoMesmoDia, {{"ID_PECUARISTA", campo("ID_PECUARISTA").Value()},
                                                   {"ID_PECUARISTA_DOCUMENTOS", campo("ID_PECUARISTA_DOCUMENTOS").Value()},
                                                   {"TIPO", Variant(tipo)},
                                                   {"DATA_EMISSAO", campo("DATA_EMISSAO_CERTIDAO").Value()}})
        > 0)
        recusa(QStringLiteral("Não é possível inserir este documento, pois já existe outro documento com a mesma "
                              "data de emissão certidão! "));
}

void TF_Entidade2_Pecuarista::grdDocumentosDBTableView1Column5PropertiesChange()
{
    if (Q_Documentos->IsEmpty())
        return;
    const QString url = Q_Documentos->FieldByName(QStringLiteral("URL_RETORNO_NICEPLANET")).AsString();
    // Documents that have no return file yet simply ignore the click.
    if (url.trimmed().isEmpty())
        return;
    const QString caminho = BaixaArquivoNicePlanet(url, UrlApiNicePlanet(banco()),
                                                   Q_Documentos->FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString());
    AbreDocumentoNicePlanet(caminho);
}

// --- Lawsuits ------------------------------------------------------------------------------------

void TF_Entidade2_Pecuarista::SpeedButton1Click()
{
    // Saved first because the new link below carries the producer's id.
    GuardaPecuarista();
    // The producer's id is a number of its own row, written as such.
    const QString sql = QString::fromUtf8(PecuaristaSQL::PesquisaProcessos)
                            .replace(QStringLiteral(":ID_PECUARISTA"),
                                     QString::number(qlonglong(Q_Pecuarista->FieldByName(QStringLiteral("ID_PECUARISTA")).AsFloat())));
    const Variant chave = TF_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch);
    // A null key means the search was closed without a choice; nothing is inserted and no sequence
    // number is used up.
    if (chave.isNull())
        return;
    AlteraLista(Q_Processos, [&] {
        Q_Processos->Append();
        Q_Processos->FieldByName(QStringLiteral("ID_PECUARISTA_PROC_JUDICIAL"))
            .SetAsLargeInt(std::int64_t(RetornaProximoSequencial(QStringLiteral("KAVRO_PEC.SQ_PECUARISTA_PROC_JUDICIAL"))));
        Q_Processos->FieldByName(QStringLiteral("ID_PECUARISTA"))
            .SetValue(Q_Pecuarista->FieldByName(QStringLiteral("ID_PECUARISTA")).Value());
        Q_Processos->FieldByName(QStringLiteral("ID_REINF_PROCESSO")).SetValue(chave);
        // This post fires Q_ProcessosBeforePost. If it refuses, the Abort passes through
        // AlteraLista, which removes the new row from the list.
        Q_Processos->Post();
    });
}

void TF_Entidade2_Pecuarista::Q_ProcessosBeforePost()
{
    const Query &q = *Q_Processos;
    const Field &processo = q.FieldByName(QStringLiteral("ID_REINF_PROCESSO"));
    // Without a process there is nothing to compare, so the row passes unchecked.
    if (processo.IsNull() || processo.AsFloat() <= 0)
        return;
    const std::vector<std::pair<const char *, Variant>> binds{
        {"ID_PECUARISTA", q.FieldByName(QStringLiteral("ID_PECUARISTA")).Value()}, {"ID_REINF_PROCESSO", processo.Value()}};
    // The two counts share the same binds and run in this order, so a process that fails both is
    // reported as having the same validity.
    if (contagem(PecuaristaSQL::ProcessoMesmaValidade, binds) > 0) {
        Dialogs::MessageBox(QStringLiteral("Operação Não Permitida. Já Existe Um Processo com a mesma Validade!"),
                            QStringLiteral("Atenção"), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    if (contagem(PecuaristaSQL::ProcessoJaLigado, binds) > 0) {
        Dialogs::MessageBox(QStringLiteral("Operação Não Permitida. Esse mesmo processo já foi adicionado!"),
                            QStringLiteral("Atenção"), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
}

void TF_Entidade2_Pecuarista::SpeedButton2Click()
{
    if (confirmaExclusao(Q_Processos))
        AlteraLista(Q_Processos, [this] { Q_Processos->Delete(); });
}

// --- The entity window's hidden save ------------------------------------------------------------

void AtualizaDocumentoPecuarista(const QString &Antigo, const QString &Novo)
{
    // The window is created without an owner and never shown. Creation alone is enough, because
    // FormCreate loads the row and puts it in edit state.
    auto *f = Form::CreateForm<TF_Entidade2_Pecuarista>(nullptr);
    try {
        Field &documento = f->Q_Pecuarista->FieldByName(QStringLiteral("CPF_CNPJ"));
        // Only a producer that still carries the old document follows the change: with Antigo 111
        // and Novo 222, a row holding 111 becomes 222, while a row holding 333 was given its own
        // number and is left alone.
        if (documento.AsString() == Antigo) {
            documento.SetAsString(Novo);
            // Saves through the same handler as the window's own save button, so the checks on the
            // main row apply here too and may abort the change.
            f->B_GravaClick(nullptr);
        }
    } catch (...) {
        // Nobody else owns the window, so it is freed on the failing path as well before the error
        // goes on.
        f->Free();
        throw;
    }
    f->Free();
}
