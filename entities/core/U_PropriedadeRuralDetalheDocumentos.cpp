/*
 * Keeps the PDF documents of one rural property: a page with the list and its buttons, and a
 * window that edits the list's current row. Both work on the same query, which the page hands to
 * the window through NovoRegistro or AlteraRegistro, so a post in the window fires the page's
 * handlers and is written at once. The page has the property stored before a document is added or
 * changed, and reads the list again afterwards. ID_INTEGRACAO decides what may be done with a
 * document: above zero its fields are locked and a removal only sets EXCLUIDO.
 */
#include "entities/core/U_PropriedadeRuralDetalheDocumentos.h"

#include "entities/core/ArquivosCliente.h"
#include "entities/core/PropriedadeRural.h"
#include "entities/core/U_PropriedadeRuralDetalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"

#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>
#include <QUrl>

using namespace Construtores;
using PropriedadeRural::Editando;
using PropriedadeRural::GravaNaHora;

namespace {

// Decides both whether the window may edit a document and how the page removes it. A new row
// starts with 0 and counts as not sent; a number such as 57 counts as sent.
bool enviado(const DataSet &q)
{
    return q.FieldByName(QStringLiteral("ID_INTEGRACAO")).AsFloat() > 0;
}

} // namespace

// --- "Documentos Propriedade Rural" -------------------------------------------------------------------

TF_PropriedadeRuralDetalheDocumentos::TF_PropriedadeRuralDetalheDocumentos(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    setObjectName(QStringLiteral("F_PropriedadeRuralDetalheDocumentos"));
    SetCaption(QStringLiteral("Documentos Propriedade Rural"));
    Q_Tipo = new Query(QStringLiteral("Data_Base"), this);
    Q_Tipo->setObjectName(QStringLiteral("Q_Tipo"));
    Q_Tipo->SQL.SetText(QString::fromUtf8(PropriedadeRuralSQL::TiposDocumento));
    Q_SubTipo = new Query(QStringLiteral("Data_Base"), this);
    Q_SubTipo->setObjectName(QStringLiteral("Q_SubTipo"));
    Q_SubTipo->SQL.SetText(QString::fromUtf8(PropriedadeRuralSQL::SubtiposDocumento));

    pnlDocumento = Client();
    Panel *p = pnlDocumento;
    edtCodigo = Campo(p, QStringLiteral("edtCodigo"), QStringLiteral("Código"), QStringLiteral("ID_PROPRIEDADE_RURAL_DOCTOS"));
    edtDescricao = Campo(p, QStringLiteral("edtDescricao"), QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"));
    cbTipo = new DBLookupComboBox(p, QStringLiteral("cbTipo"), nullptr, QStringLiteral("TIPO"), Q_Tipo, QStringLiteral("CODIGO"),
                                  QStringLiteral("DESCRICAO"));
    p->AddRow(QStringLiteral("Tipo"), cbTipo);
    // The list holds the subtypes of one type at a time, the one AbreSubtipos last opened, so this
    // box has to be reloaded whenever that query is reopened.
    cbSubTipo = new DBLookupComboBox(p, QStringLiteral("cbSubTipo"), nullptr, QStringLiteral("SUB_TIPO"), Q_SubTipo,
                                     QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
    p->AddRow(QStringLiteral("SubTipo"), cbSubTipo);
    edtNumero = Campo(p, QStringLiteral("edtNumero"), QStringLiteral("Número"), QStringLiteral("NUMERO"));
    edtDataValidade = Campo<DBDateEdit>(p, QStringLiteral("edtDataValidade"), QStringLiteral("Data Validade"),
                                        QStringLiteral("DATA_VALIDADE"));
    edtArquivo = new DBEdit(p, QStringLiteral("edtArquivo"), nullptr, QStringLiteral("NOME_ARQUIVO"));
    btnArquivo = new SpeedButton(p, QStringLiteral("btnArquivo"), QStringLiteral("..."));
    btnArquivo->setToolTip(QStringLiteral("Visualizar Cartão de Assinatura"));
    p->AddRow(QStringLiteral("Arquivo"), Linha(p, {edtArquivo, btnArquivo}));
    btnArquivo->OnClick = [this](QObject *) { btnArquivoClick(); };
    // After the base wrote the chosen type into the row.
    connect(cbTipo, &QComboBox::activated, this, [this] { Application::RunHandler(this, [this] { TipoMudou(); }); });
    // Leaving the box covers a type changed without the activated signal. When both fire for one
    // change, the second finds the type equal to tipoAnterior_ and does nothing.
    AoSair(cbTipo, [this] { TipoMudou(); });
    FirstTabField = edtDescricao;
}

// Opens the subtypes for the type now in the row. The query is closed first so that the new
// parameter takes effect, and the caller reloads cbSubTipo, since this method touches only the
// query.
void TF_PropriedadeRuralDetalheDocumentos::AbreSubtipos()
{
    Q_SubTipo->Close();
    Q_SubTipo->ParamByName(QStringLiteral("CODIGO_TIPO")).SetValue(MainTable->FieldByName(QStringLiteral("TIPO")).Value());
    Q_SubTipo->Open();
}

void TF_PropriedadeRuralDetalheDocumentos::FormShow(QObject *Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    Field &tipo = MainTable->FieldByName(QStringLiteral("TIPO"));
    Q_Tipo->Close();
    Q_Tipo->Open();
    const bool novo = MainTable->State() == DataSetState::Insert;
    // A new document takes the first type of the list in place of the 1 set on insert; with an
    // empty type list the 1 stays.
    if (novo && !Q_Tipo->IsEmpty()) {
        Q_Tipo->First();
        tipo.SetValue(Q_Tipo->FieldByName(QStringLiteral("CODIGO")).Value());
    }
    // Remembered after the default is set, so that TipoMudou reacts only to a type other than the
    // one the window opened with.
    tipoAnterior_ = tipo.Value();
    AbreSubtipos();
    cbTipo->Reload();
    cbSubTipo->Reload();
    const bool editavel = novo || !enviado(*MainTable);
    HabilitaControles(pnlDocumento, editavel);
    // These two come after HabilitaControles, which would otherwise decide their state as well:
    // the code comes from the sequence and the file name is set only by btnArquivoClick.
    edtCodigo->SetReadOnly(true);
    edtArquivo->SetReadOnly(true);
}

// Compares the row's type with the last one seen and, when it differs, replaces the subtype,
// because the old one belongs to the old type. Changing from type 1 to a type whose query returns
// subtypes 5 and 8 in that order writes 5; a type without subtypes writes 0.
void TF_PropriedadeRuralDetalheDocumentos::TipoMudou()
{
    // The box can be left while no table is attached or the row is not in edit, when its fields
    // must not be written.
    if (!MainTable || !Editando(MainTable))
        return;
    const Variant tipo = MainTable->FieldByName(QStringLiteral("TIPO")).Value();
    if (tipo.toString() == tipoAnterior_.toString())
        return;
    tipoAnterior_ = tipo;
    AbreSubtipos();
    Variant primeiro(0);
    if (!Q_SubTipo->IsEmpty()) {
        Q_SubTipo->First();
        primeiro = Q_SubTipo->FieldByName(QStringLiteral("CODIGO")).Value();
    }
    MainTable->FieldByName(QStringLiteral("SUB_TIPO")).SetValue(primeiro);
    cbSubTipo->Reload();
}

// Attaches a PDF in three steps: the row is posted so that it exists in the database, the bytes
// are written by a separate statement on the document's key, and the name is put in the row and
// posted. The row ends in edit again, so the user can go on in the window.
void TF_PropriedadeRuralDetalheDocumentos::btnArquivoClick()
{
    if (!btnArquivo->isEnabled() || !MainTable)
        return;
    const QString arquivo = Dialogs::OpenFileName(QStringLiteral("Abrir"), QStringLiteral("Arquivos pdf (*.pdf)|*.pdf"));
    // A cancelled dialog gives an empty name. Nothing has been posted yet at this point, so
    // leaving here changes nothing.
    if (arquivo.trimmed().isEmpty() || !QFileInfo::exists(arquivo))
        return;
    const QString nome = QFileInfo(arquivo).fileName();
    if (nome.trimmed().isEmpty())
        return;
    // Read before the post, so that a file that cannot be read stops the action while the row is
    // still as the user left it.
    const QByteArray conteudo = LeArquivoCliente(arquivo);
    // A new document is stored first (posted rows are written at once).
    if (Editando(MainTable))
        MainTable->Post();
    // Back in edit before the file is written: if that fails, the window still has a row that can
    // be changed.
    MainTable->Edit();
    {
        // Released only after the statement has succeeded; an exception skips the release, which
        // limits the failure to this write within the shared transaction.
        ScopedSavepoint ponto(*Q_Tipo->GetDatabase(), QStringLiteral("propriedade_documento_arquivo"));
        GravaArquivoCliente(PropriedadeRuralSQL::GravaArquivoDocumento,
                            {{"ARQUIVO", conteudo},
                             {"NOME_ARQUIVO", nome},
                             {"ID_PROPRIEDADE_RURAL_DOCTOS",
                              MainTable->FieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL_DOCTOS")).Value()}});
        ponto.Release();
    }
    // The statement above changed the database but not the open row; without this the window and
    // the list would go on showing the old name.
    MainTable->FieldByName(QStringLiteral("NOME_ARQUIVO")).SetAsString(nome);
    MainTable->Post();
    MainTable->Edit();
}

// --- The page --------------------------------------------------------------------------------------

DocumentosPropriedade::DocumentosPropriedade(TF_PropriedadeRuralDetalhe &Janela, Panel *Pagina)
    : QObject(&Janela), janela_(Janela)
{
    setObjectName(QStringLiteral("DocumentosPropriedade"));
    Q_Documentos = Consulta(this, QStringLiteral("Q_Documentos"), QString::fromUtf8(PropriedadeRuralSQL::Documentos),
                            PropriedadeRuralSQL::TabelaDocumento());
    // Runs for each inserted row. The key is drawn from the sequence here, before any post, so
    // btnArquivoClick can use it, and the property's key is read at that moment rather than when
    // the page is built.
    Q_Documentos->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL_DOCTOS"))
            .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_PEC.SQ_PROPRIEDADE_RURAL_DOCTOS")));
        q.FieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetValue(janela_.IdPropriedade());
        q.FieldByName(QStringLiteral("EXCLUIDO")).SetAsInteger(0);
        q.FieldByName(QStringLiteral("ID_INTEGRACAO")).SetAsInteger(0);
        q.FieldByName(QStringLiteral("TIPO")).SetAsInteger(1);
    };
    // A document the service has received is never removed, only marked deleted.
    Q_Documentos->UpdateObject()->DeleteSQL.Add(QStringLiteral("   AND COALESCE(ID_INTEGRACAO, 0) = 0"));
    // btnArquivoClick depends on this: its file statement needs the row to be in the database as
    // soon as Post returns.
    Q_Documentos->AfterPost += [this](DataSet &) { GravaNaHora(*Q_Documentos); };
    Q_Documentos->AfterDelete += [this](DataSet &) { GravaNaHora(*Q_Documentos); };

    grdDocumentos = new DBGrid(Pagina, QStringLiteral("grdDocumentos"), Q_Documentos);
    grdDocumentos->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 200);
    grdDocumentos->AddColumn(QStringLiteral("NOME_ARQUIVO"), QStringLiteral("Nome Arquivo"), 160);
    grdDocumentos->AddColumn(QStringLiteral("NUMERO"), QStringLiteral("Número"), 90);
    grdDocumentos->AddColumn(QStringLiteral("DESCRICAO_TIPO"), QStringLiteral("Tipo"), 150);
    grdDocumentos->AddColumn(QStringLiteral("DESCRICAO_SUBTIPO"), QStringLiteral("SubTipo"), 150);
    grdDocumentos->AddColumn(QStringLiteral("DATA_VALIDADE"), QStringLiteral("Data Validade"), 90, QStringLiteral("dd/mm/yyyy"));
    grdDocumentos->AddColumn(QStringLiteral("URL_RETORNO_NICEPLANET"), QStringLiteral("Arquivo Retorno NicePlanet"), 220);
    grdDocumentos->SetReadOnly(true);
    grdDocumentos->OnCellClick = [this](int, DBGridColumn *c) { CelulaClicada(c); };
    Pagina->AddRow(grdDocumentos);
    QWidget *barra = Barra(Pagina);
    btnIncluirArquivo = Botao(barra, QStringLiteral("btnIncluirArquivo"), QStringLiteral("Incluir arquivo"));
    btnAlteraItem = Botao(barra, QStringLiteral("btnAlteraItem"), QStringLiteral("Altera Item"));
    btnExcluirArquivo = Botao(barra, QStringLiteral("btnExcluirArquivo"), QStringLiteral("Excluir Arquivo"));
    btnIncluirArquivo->OnClick = [this](QObject *) { btnIncluirArquivoClick(); };
    btnAlteraItem->OnClick = [this](QObject *) { btnAlteraItemClick(); };
    btnExcluirArquivo->OnClick = [this](QObject *) { btnExcluirArquivoClick(); };
    // Goes through the button's handler, so a double click obeys the same checks as the button,
    // including its enabled state.
    connect(grdDocumentos->View(), &QAbstractItemView::doubleClicked, this,
            [this] { Application::RunHandler(&janela_, [this] { btnAlteraItemClick(); }); });
    Detalhe = Form::CreateForm<TF_PropriedadeRuralDetalheDocumentos>(&Janela);
}

// Reads the property's key at each call, so it has to run again when the window moves to another
// property. The current row is lost; ReleDocumento is the variant that finds it again.
void DocumentosPropriedade::Abre()
{
    Q_Documentos->Close();
    Q_Documentos->ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetValue(janela_.IdPropriedade());
    Q_Documentos->Open();
}

// The list may be older than its documents (the service marks a document as
// sent while the window is open): read it again, back on the same document;
// false when the document is gone.
bool DocumentosPropriedade::ReleDocumento()
{
    // Copied before Abre, because reopening the query moves it off this document.
    const Variant id = Q_Documentos->FieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL_DOCTOS")).Value();
    Abre();
    return Q_Documentos->Locate(QStringLiteral("ID_PROPRIEDADE_RURAL_DOCTOS"), id);
}

void DocumentosPropriedade::btnIncluirArquivoClick()
{
    if (!btnIncluirArquivo->isEnabled())
        return;
    // Comes first because the new document carries the property's key, which must already be
    // stored.
    janela_.GuardaPropriedade();
    // Its destructor reads the list again however the method is left, also by an exception from
    // NovoRegistro.
    struct Reabre {
        DocumentosPropriedade *d;
        ~Reabre() { d->Abre(); }
    } reabre{this};
    Detalhe->NovoRegistro(Q_Documentos);
}

void DocumentosPropriedade::btnAlteraItemClick()
{
    if (!btnAlteraItem->isEnabled() || !Q_Documentos->Active() || Q_Documentos->IsEmpty())
        return;
    // The property is stored first, then the list is read again, so that the window's FormShow
    // judges read-only by the current ID_INTEGRACAO. If the document is gone, the refreshed list
    // is all the user gets.
    janela_.GuardaPropriedade();
    if (!ReleDocumento())
        return;
    struct Reabre {
        DocumentosPropriedade *d;
        ~Reabre() { d->Abre(); }
    } reabre{this};
    Detalhe->AlteraRegistro(Q_Documentos);
}

void DocumentosPropriedade::btnExcluirArquivoClick()
{
    DataSet &q = *Q_Documentos;
    if (!btnExcluirArquivo->isEnabled() || !q.Active() || q.IsEmpty())
        return;
    if (Dialogs::MessageDlg(QStringLiteral("Deseja excluir registro?"), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    // Read again after the question, since the document may have been sent while the dialog was
    // open; the choice below needs the present ID_INTEGRACAO.
    if (!ReleDocumento())
        return;
    if (enviado(q)) {
        // Sent to the service: kept, only marked deleted.
        q.Edit();
        q.FieldByName(QStringLiteral("EXCLUIDO")).SetAsInteger(1);
        q.Post();
    } else {
        q.Delete();
    }
    Abre();
}

void DocumentosPropriedade::CelulaClicada(DBGridColumn *Coluna)
{
    if (!Coluna || !Q_Documentos->Active() || Q_Documentos->IsEmpty())
        return;
    if (Coluna->FieldName == QLatin1String("URL_RETORNO_NICEPLANET")) {
        const QString link = Q_Documentos->FieldByName(Coluna->FieldName).AsString().trimmed();
        if (!link.isEmpty())
            AbreEndereco(QUrl(link));
        return;
    }
    if (Coluna->FieldName != QLatin1String("NOME_ARQUIVO"))
        return;
    // The content is fetched for the clicked document alone, by its key. A document without a
    // stored file name has nothing to open, and the click ends quietly.
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(PropriedadeRuralSQL::LeArquivoDocumento));
    q.ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL_DOCTOS"))
        .SetValue(Q_Documentos->FieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL_DOCTOS")).Value());
    q.Open();
    if (q.IsEmpty() || q.FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString().trimmed().isEmpty())
        return;
    AbreArquivoCliente(q.FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString(), q.FieldByName(QStringLiteral("ARQUIVO")).AsBytes());
}
