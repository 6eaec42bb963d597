/*
 * Maintains the note layouts: a list form, a detail form for code and description, and a designer
 * for the print template kept in the same row. The list owns the dataset and the detail form; the
 * detail saves the row, loads its template into CurrentReport and opens the designer on it.
 * Description and template travel apart: the first goes through the dataset's cached updates, the
 * second is read and written by key in statements of its own. A row must exist before its template
 * can be stored, which is why the detail saves first.
 */
#include "fiscaldocs/manager/U_LayoutNotaFiscal.h"

#include "fiscaldocs/manager/DesignerRelatorio.h"
#include "fiscaldocs/manager/U_eDocImpressaoSQL.h"
#include "platform/report/DataSetRowSource.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/report/Report.h"
#include "platform/report/ReportTemplate.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <QScopeGuard>
#include <QHBoxLayout>

U_eDoc::TF_LayoutNotaFiscal *F_LayoutNotaFiscal = nullptr;

namespace U_eDoc {

namespace {

// Leaves out the layout column, so the list does not load a template for each row;
// ModeloLayoutNotaFiscal fetches the one that is needed.
constexpr const char *SqlLayouts = "SELECT l.id_layout_nota_fiscal, l.descricao FROM kavro_fis.layout_nota_fiscal l";
// The old_ parameter stands for the key as it was read. The statement does not touch the layout
// column, so saving a description cannot overwrite a template.
constexpr const char *SqlAlteraLayout =
    "UPDATE kavro_fis.layout_nota_fiscal SET descricao = :descricao WHERE id_layout_nota_fiscal = :old_id_layout_nota_fiscal";
// Names no template: that is written later by an UPDATE, once the row exists.
constexpr const char *SqlInsereLayout =
    "INSERT INTO kavro_fis.layout_nota_fiscal (id_layout_nota_fiscal, descricao) VALUES (:id_layout_nota_fiscal, :descricao)";
constexpr const char *SqlExcluiLayout =
    "DELETE FROM kavro_fis.layout_nota_fiscal WHERE id_layout_nota_fiscal = :old_id_layout_nota_fiscal";
// The template is written by the layout's key, never by its description.
constexpr const char *SqlGravaModelo =
    "UPDATE kavro_fis.layout_nota_fiscal SET layout = :layout WHERE id_layout_nota_fiscal = :id_layout_nota_fiscal";
constexpr const char *SqlModelo = "SELECT layout FROM kavro_fis.layout_nota_fiscal WHERE id_layout_nota_fiscal = :id_layout_nota_fiscal";

// The datasets a note layout may name (their rows come at print time).
const ReportDatasets &DatasetsDoLayout()
{
    // Null sources are enough to check a template's dataset names without running a query. The
    // names must stay equal to those in AtualizaQuerysReport, because a template designed on those
    // is read back against this list before it is stored.
    static const ReportDatasets datasets{{QStringLiteral("RBpp_NotaFiscal"), nullptr},
                                         {QStringLiteral("RBpp_ItemNota"), nullptr},
                                         {QStringLiteral("RBpp_Imprime_Comprovante_Retencao"), nullptr}};
    return datasets;
}

// Q_Imprime_Comprovante_Retencao: an IVA retention receipt with its
// supplier, titles, amounts in words and the company's retention rates.
constexpr const char *SqlComprovanteRetencao = R"(
SELECT c.id_relacionamento_retencao_iva, c.numero_comprovante_retencao, c.data_pagamento_fatura,
       f.razao_social, f.cgc,
       date_trunc('day', c.data_criacao) AS data_comprovante,
       kavro_fis.pkg_comprovante_retencao_iva__retorna_titulos_comprovante(c.id_relacionamento_retencao_iva) AS numero_titulos,
       c.valor_transacao, c.iva_incluido, c.valor_total_transacao, c.valor_retencao5, c.valor_retencao10,
       c.valor_total_retencao,
       kavro.extenso_espanhol(c.valor_total_retencao, c.codigo_indice) AS valor_total_extenso,
       p.id_layout_comprovante_retencao, p.retencao_aliquota_5, p.retencao_aliquota_10,
       i.cifra
  FROM kavro_fis.comprovante_retencao_iva c
  JOIN kavro_fis.parametro_retencao_iva p ON p.codigo_empresa = c.codigo_empresa
  JOIN kavro_mat.fornecedor f ON f.codigo_fornecedor = c.codigo_fornecedor
  LEFT JOIN kavro_fin.indice i ON i.codigo_indice = c.codigo_indice
 WHERE c.id_relacionamento_retencao_iva = :ID_RELACIONAMENTO_RETENCAO_IVA
)";

} // namespace

// Checks and stores a template. The bytes are first read into a throwaway report, so a template
// that fails to read raises its exception before the transaction starts and the stored one is left
// as it was.
void GravarModeloLayoutNotaFiscal(int idLayout, const QByteArray &modelo)
{
    Report verificacao;
    readReportTemplate(verificacao, modelo, DatasetsDoLayout());
    Database &base = *Database::FindDatabase(QStringLiteral("Data_Base"));
    OwnTransaction transacao(base);
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(SqlGravaModelo));
    q.ParamByName(QStringLiteral("layout")).SetAsBlob(modelo);
    q.ParamByName(QStringLiteral("id_layout_nota_fiscal")).SetValue(Variant(idLayout));
    q.ExecSQL();
    // An UPDATE that matches no row is not an error for the database. If the layout was deleted
    // while its editor was open, the count is 0 and the exception tells the user, instead of the
    // work being lost in silence. It also skips the Commit below.
    if (q.RowsAffected() != 1)
        throw Exception(QStringLiteral("O layout %1 não existe mais. Por favor, verifique!").arg(idLayout));
    transacao.Commit();
}

// A layout that no longer exists gives an empty array, not an error; LoadReport then starts from a
// blank report.
QByteArray ModeloLayoutNotaFiscal(int idLayout)
{
    const auto q = AbreSQL(SqlModelo, {{"id_layout_nota_fiscal", Variant(idLayout)}});
    return q->IsEmpty() ? QByteArray() : q->FieldByName(QStringLiteral("layout")).AsBytes();
}

// --- List --------------------------------------------------------------------

TF_LayoutNotaFiscal::TF_LayoutNotaFiscal(QWidget *Owner) : TF_EntryGrid5(Owner)
{
    setObjectName(QStringLiteral("TF_LayoutNotaFiscal"));
    SetCaption(QStringLiteral("Layout Nota Fiscal"));
    Q_Layouts = new Query(QStringLiteral("Data_Base"), this);
    Q_Layouts->setObjectName(QStringLiteral("MainTable"));
    Q_Layouts->SQL.SetText(QString::fromUtf8(SqlLayouts));
    UPD_MainTable.ModifySQL.SetText(QString::fromUtf8(SqlAlteraLayout));
    UPD_MainTable.InsertSQL.SetText(QString::fromUtf8(SqlInsereLayout));
    UPD_MainTable.DeleteSQL.SetText(QString::fromUtf8(SqlExcluiLayout));
    Q_Layouts->SetUpdateObject(&UPD_MainTable);
    // With cached updates, changes wait in the dataset until they are applied, so posting a row
    // alone does not write it to the table.
    Q_Layouts->SetCachedUpdates(true);
    SetMainTable(Q_Layouts);

    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_Layouts);
    DBGrid1->AddColumn(QStringLiteral("ID_LAYOUT_NOTA_FISCAL"), QStringLiteral("Código"), 143);
    DBGrid1->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 493);
    // The grid does not edit in place; a double click takes the same path as the change button and
    // opens the detail.
    DBGrid1->SetReadOnly(true);
    DBGrid1->OnDblClick = [this](QObject *s) { B_AlteraClick(s); };
    Grid = DBGrid1;
    Client()->AddRow(DBGrid1);
    B_Localiza->setVisible(false);
    B_Pesquisa_Principal->setVisible(false);
    B_Print->setVisible(false);
    // Hooked here so that a new row gets its key whichever way the insert is started.
    MainTable->AfterInsert += [this](DataSet &d) { MainTableAfterInsert(d); };
    resize(700, 420);
}

void TF_LayoutNotaFiscal::FormCreate(QObject *Sender)
{
    TF_EntryGrid5::FormCreate(Sender);
    Detalhe = Form::CreateForm<TF_LayoutNotaFiscalDetalhe>(this);
}

// Reopens the dataset on each showing, so the list reflects what was written since the last one.
void TF_LayoutNotaFiscal::FormShow(QObject *Sender)
{
    TF_EntryGrid5::FormShow(Sender);
    MainTable->Close();
    MainTable->Open();
}

// The member is set to null before the detail is freed, so nothing run during Free can reach it
// through the pointer.
void TF_LayoutNotaFiscal::FormDestroy(QObject *Sender)
{
    TF_EntryGrid5::FormDestroy(Sender);
    if (Detalhe)
        std::exchange(Detalhe, nullptr)->Free();
}

// The key is drawn at insert time, not on saving, so the detail can already show it and the insert
// statement has its value.
void TF_LayoutNotaFiscal::MainTableAfterInsert(DataSet &DataSet)
{
    DataSet.FieldByName(QStringLiteral("ID_LAYOUT_NOTA_FISCAL"))
        .SetAsFloat(RetornaProximoSequencial(QStringLiteral("KAVRO_FIS.SQ_LAYOUT_NOTA_FISCAL")));
}

void TF_LayoutNotaFiscal::B_NovoClick(QObject *)
{
    Detalhe->NovoRegistro(MainTable);
}

// The base handler runs first; the emptiness test after it keeps the detail from opening without a
// row to edit.
void TF_LayoutNotaFiscal::B_AlteraClick(QObject *Sender)
{
    TF_EntryGrid5::B_AlteraClick(Sender);
    if (!MainTable->IsEmpty())
        Detalhe->AlteraRegistro(MainTable);
}

// Follows the same order as the change button: base handler, then the emptiness test, then the
// detail.
void TF_LayoutNotaFiscal::B_ExcluiClick(QObject *Sender)
{
    TF_EntryGrid5::B_ExcluiClick(Sender);
    if (!MainTable->IsEmpty())
        Detalhe->ExcluiRegistro(MainTable, true);
}

// --- Detail ------------------------------------------------------------------

TF_LayoutNotaFiscalDetalhe::TF_LayoutNotaFiscalDetalhe(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    setObjectName(QStringLiteral("TF_LayoutNotaFiscalDetalhe"));
    SetCaption(QStringLiteral("Detalhes Layout Nota Fiscal"));
    DBEditCodigo = new DBEdit(Client(), QStringLiteral("DBEditCodigo"), nullptr, QStringLiteral("ID_LAYOUT_NOTA_FISCAL"));
    // The code comes from the sequence and is the key used by the update, delete and template
    // statements, so it cannot be typed over.
    DBEditCodigo->SetReadOnly(true);
    Client()->AddRow(QStringLiteral("Código"), DBEditCodigo);
    DBEditDescricao = new DBEdit(Client(), QStringLiteral("DBEditDescricao"), nullptr, QStringLiteral("DESCRICAO"));
    DBEditDescricao->SetCharCase(EditCharCase::UpperCase);
    DBEditDescricao->setMaxLength(40);
    Client()->AddRow(QStringLiteral("Descrição"), DBEditDescricao);
    auto *grupo = new QWidget(Client());
    auto *linha = new QHBoxLayout(grupo);
    linha->setContentsMargins(0, 0, 0, 0);
    B_AbrirArquivo = new SpeedButton(grupo, QStringLiteral("B_AbrirArquivo"), QStringLiteral("A&brir Arquivo"));
    linha->addWidget(B_AbrirArquivo);
    linha->addStretch();
    Client()->AddRow(QStringLiteral("Layout"), grupo);
    // The queries are created with the form as owner, which is why they are held as plain pointers
    // and not deleted here.
    const auto consulta = [this](const char *nome, const char *sql) {
        auto *q = new Query(QStringLiteral("Data_Base"), this);
        q->setObjectName(QString::fromLatin1(nome));
        q->SQL.SetText(QString::fromUtf8(sql));
        return q;
    };
    Q_NotaFiscal = consulta("Q_NotaFiscal", SqlImpressaoNotaFiscal);
    Q_ItemNota = consulta("Q_ItemNota", SqlImpressaoItemNota);
    Q_Imprime_Comprovante_Retencao = consulta("Q_Imprime_Comprovante_Retencao", SqlComprovanteRetencao);
    B_AbrirArquivo->OnClick = [this](QObject *s) { B_AbrirArquivoClick(s); };
    FirstTabField = DBEditDescricao;
    resize(480, 160);
}

TF_LayoutNotaFiscalDetalhe::~TF_LayoutNotaFiscalDetalhe() = default;

// Returns the key of a row that is in the table. Pending edits are saved first, since for a new
// layout the template's UPDATE would otherwise match no row; the dataset then goes back to edit
// mode so the user can carry on in the same form.
int TF_LayoutNotaFiscalDetalhe::layoutGravado()
{
    if (MainTable->State() == DataSetState::Edit || MainTable->State() == DataSetState::Insert) {
        Grava();
        MainTable->Edit();
    }
    // The text is trimmed first, so a description made of spaces counts as empty. The message has
    // already been shown when Abort is thrown; the exception is there to stop B_AbrirArquivoClick
    // before the designer opens.
    if (MainTable->FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().isEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("É necessário preencher o campo Descrição! Por favor, verifique!"), MsgDlgType::Error, mbOK);
        throw Abort();
    }
    return MainTable->FieldByName(QStringLiteral("ID_LAYOUT_NOTA_FISCAL")).AsInteger();
}

// The row saved first (the editor writes the template into it), then the
// editor on it; reading and writing template files are the editor's.
void TF_LayoutNotaFiscalDetalhe::B_AbrirArquivoClick(QObject *)
{
    DesignReport(layoutGravado());
}

// Replaces the current report, destroying the previous one. The description becomes the title and
// stays so when the layout has no template yet.
void TF_LayoutNotaFiscalDetalhe::NewReport()
{
    CurrentReport = std::make_unique<Report>();
    CurrentReport->title = MainTable->FieldByName(QStringLiteral("DESCRICAO")).AsString();
}

// datasets_ holds plain pointers to the objects owned by fontes_, so the map is emptied before its
// targets are destroyed.
void TF_LayoutNotaFiscalDetalhe::DestroiFonteDados()
{
    datasets_.clear();
    fontes_.clear();
}

// The pipelines of the note layouts over the detail's own queries, which
// are those of the manager's print run: a layout designed here names at
// print time the datasets and columns it was designed on. Opened without a
// note or receipt, they have no rows.
void TF_LayoutNotaFiscalDetalhe::AtualizaQuerysReport()
{
    struct Pipeline {
        QString nome;
        Query *q;
        QString parametro;
    };
    const QList<Pipeline> pipelines{{QStringLiteral("RBpp_NotaFiscal"), Q_NotaFiscal, QStringLiteral("id_nota_fiscal")},
                                    {QStringLiteral("RBpp_ItemNota"), Q_ItemNota, QStringLiteral("id_nota_fiscal")},
                                    {QStringLiteral("RBpp_Imprime_Comprovante_Retencao"), Q_Imprime_Comprovante_Retencao,
                                     QStringLiteral("ID_RELACIONAMENTO_RETENCAO_IVA")}};
    for (const auto &[nome, q, parametro] : pipelines) {
        q->Close();
        // A null parameter makes a comparison such as id = NULL true for no row, yet the opened
        // query still has its columns, which is what the designer needs.
        q->ParamByName(parametro).SetValue(Variant());
        q->Open();
        // fontes_ owns the source and datasets_ lends its address. The address stays valid as the
        // list grows, because the elements are pointers and the sources themselves do not move.
        fontes_.push_back(std::make_unique<DataSetRowSource>(*q));
        datasets_[nome] = fontes_.back().get();
    }
}

// Prepares CurrentReport for the designer. The old report goes first, then the sources it may have
// been bound to; the new sources must exist before the template is read, since its dataset names
// are resolved against them.
void TF_LayoutNotaFiscalDetalhe::LoadReport(int idLayout)
{
    NewReport();
    DestroiFonteDados();
    AtualizaQuerysReport();
    const QByteArray modelo = ModeloLayoutNotaFiscal(idLayout);
    if (!modelo.isEmpty())
        readReportTemplate(*CurrentReport, modelo, datasets_);
}

// Runs the designer as a modal window on CurrentReport, which it receives by reference: changes
// happen in that object and reach the table only through OnSalvar. Closing without saving leaves
// the stored template as it was.
void TF_LayoutNotaFiscalDetalhe::DesignReport(int idLayout)
{
    LoadReport(idLayout);
    Database &base = *Database::FindDatabase(QStringLiteral("Data_Base"));
    RB_Designer = Form::CreateForm<TF_DesignerRelatorio>(this, *CurrentReport, datasets_);
    // The key is captured by value, so saving goes to the layout the designer was opened on. After
    // storing, the surrounding transaction is committed if still open, so a save does not wait for
    // the window to close. A later save may find no transaction open, hence the test.
    RB_Designer->OnSalvar = [this, idLayout, &base] {
        GravarModeloLayoutNotaFiscal(idLayout, writeReportTemplate(*CurrentReport, datasets_));
        if (base.InTransaction())
            base.Commit();
    };
    // Runs when the window closes and also when an exception leaves the method, so neither the
    // transaction nor the designer is left behind. It is set up before StartTransaction to cover a
    // failure there too.
    const auto fim = qScopeGuard([this, &base] {
        if (base.InTransaction())
            base.Commit();
        std::exchange(RB_Designer, nullptr)->Free();
    });
    // Joins a transaction already in progress instead of starting a second one; the guard above
    // ends it in either case.
    if (!base.InTransaction())
        base.StartTransaction();
    RB_Designer->ShowModal();
}

} // namespace U_eDoc
