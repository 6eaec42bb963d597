/*
 * Lists a customer's attachments, edits their comments, and stores and opens the attached files.
 * The button on the customer window stores the customer and shows the list modally; the list then
 * makes a record window for each operation, and both work on the same query, Q_Anexo. File
 * contents stay out of that query: they are written and read by separate statements keyed by
 * ID_ANEXO. A row must therefore exist in the table before a file can be put into it.
 */
#include "entities/core/U_Entidade2_Cliente_Anexo.h"

#include "entities/core/ArquivosCliente.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"

#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>

// Points to the list window only while AnexosCliente shows it and is null the rest of the time.
TF_Entidade2_Cliente_Anexo *F_Entidade2_Cliente_Anexo = nullptr;

using namespace Construtores;

namespace AnexoClienteSQL {

const char *const Anexos = R"(SELECT * FROM(
SELECT ID_ANEXO, CODIGO_CLIENTE, OBSERVACAO, NOME_ANEXO, DATA, USUARIO FROM KAVRO_FIN.ANEXO_CLIENTE
WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE
) ANEXOS
ORDER BY ID_ANEXO)";

// The update commands cover only the customer and the comment. NOME_ANEXO is left out on purpose
// of the data flow: a name set in the row is for display, and the stored one changes only through
// GravaArquivo. The static is built at the first call and lives until the program ends, so the
// returned reference stays valid.
const TabelaGravada &TabelaAnexo()
{
    static const TabelaGravada t{"KAVRO_FIN.ANEXO_CLIENTE", {"ID_ANEXO"}, {{"CODIGO_CLIENTE"}, {"OBSERVACAO"}}};
    return t;
}

// Content and name are replaced in one statement, so a stored name cannot belong to an earlier
// file.
const char *const GravaArquivo = R"(UPDATE KAVRO_FIN.ANEXO_CLIENTE SET ANEXO = :ANEXO, NOME_ANEXO = :NOME_ANEXO WHERE ID_ANEXO = :ID_ANEXO)";
const char *const LeArquivo = R"(SELECT NOME_ANEXO, ANEXO FROM KAVRO_FIN.ANEXO_CLIENTE WHERE ID_ANEXO = :ID_ANEXO)";

} // namespace AnexoClienteSQL

namespace {

// Gives null when there is no customer window. As a query parameter null equals no CODIGO_CLIENTE,
// so the list is then empty.
Variant codigoCliente()
{
    if (!F_Entidade2_Cliente)
        return {};
    return F_Entidade2_Cliente->qryCliente->FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value();
}

// The customer window's "&Anexar Arquivo" of "Dados pessoais".
class AnexosCliente : public ParteCliente
{
public:
    explicit AnexosCliente(TF_Entidade2_Cliente &Janela) : ParteCliente(Janela)
    {
        setObjectName(QStringLiteral("AnexosCliente"));
        TabSheet *ts = Janela.Aba(AbaCliente::DadosPessoais);
        QWidget *barra = Barra(ts);
        SpeedButton20 = Botao(barra, QStringLiteral("SpeedButton20"), QStringLiteral("&Anexar Arquivo"));
        SpeedButton20->OnClick = [this](QObject *) { SpeedButton20Click(); };
    }
    // The button stays usable on a customer that is not editable, provided it has a code, so that
    // its files can still be opened.
    void Habilita(bool Editavel) override { SpeedButton20->setEnabled(Editavel || !CodigoCliente().isNull()); }
    void SpeedButton20Click()
    {
        // Attachment rows carry the customer's code, so the customer has to be stored before the
        // list opens.
        if (!SpeedButton20->isEnabled() || !GravaAntesDoFilho())
            return;
        auto *anexos = Form::CreateForm<TF_Entidade2_Cliente_Anexo>(nullptr);
        F_Entidade2_Cliente_Anexo = anexos;
        // Frees the window on every way out, also after an exception. The global is cleared only
        // if it still points to this window.
        struct Libera {
            TF_Entidade2_Cliente_Anexo *f;
            ~Libera()
            {
                f->Free();
                if (F_Entidade2_Cliente_Anexo == f)
                    F_Entidade2_Cliente_Anexo = nullptr;
            }
        } libera{anexos};
        anexos->ShowModal();
    }
    SpeedButton *SpeedButton20;
};

} // namespace

void CriaAnexosCliente(TF_Entidade2_Cliente &Janela)
{
    new AnexosCliente(Janela);
}

// --- The list ----------------------------------------------------------------------------------

TF_Entidade2_Cliente_Anexo::TF_Entidade2_Cliente_Anexo(QWidget *Owner) : TF_EntryGrid5(Owner)
{
    setObjectName(QStringLiteral("F_Entidade2_Cliente_Anexo"));
    SetCaption(QStringLiteral("Anexos"));
    Q_Anexo = new Query(QStringLiteral("Data_Base"), this);
    Q_Anexo->setObjectName(QStringLiteral("MainTable"));
    Q_Anexo->SQL.SetText(QString::fromUtf8(AnexoClienteSQL::Anexos));
    ComandosDaTabela(AnexoClienteSQL::TabelaAnexo()).Aplica(UPD_MainTable);
    Q_Anexo->SetUpdateObject(&UPD_MainTable);
    // With cached updates a posted row waits in the query until it is applied. Opera relies on
    // this when it discards what an operation left behind.
    Q_Anexo->SetCachedUpdates(true);
    Q_Anexo->AfterInsert += [](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_ANEXO")).SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_ANEXO_CLIENTE")));
        q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(codigoCliente());
    };
    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_Anexo);
    DBGrid1->AddColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 130, QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    DBGrid1->AddColumn(QStringLiteral("USUARIO"), QStringLiteral("Usuário"), 90);
    DBGrid1->AddColumn(QStringLiteral("NOME_ANEXO"), QStringLiteral("Anexo"), 200);
    DBGrid1->AddColumn(QStringLiteral("OBSERVACAO"), QStringLiteral("Comentário"), 300);
    DBGrid1->SetReadOnly(true);
    // The grid passes itself as the sender, which Opera treats like "Altera" because it is neither
    // B_Novo nor B_Exclui.
    DBGrid1->OnDblClick = [this](QObject *) { Opera(DBGrid1); };
    Client()->AddRow(DBGrid1);
    B_Abrir = AddButton(QStringLiteral("B_Abrir"), QStringLiteral("&Abrir"));
    B_Abrir->OnClick = [this](QObject *s) { B_AbrirClick(s); };
    Grid = DBGrid1;
    SetMainTable(Q_Anexo);
    resize(700, 400);
}

void TF_Entidade2_Cliente_Anexo::FormShow(QObject *Sender)
{
    // The query is closed and given its parameter before the base window's show handling, so the
    // rows read from then on belong to the current customer.
    Q_Anexo->Close();
    Q_Anexo->ParamByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(codigoCliente());
    TF_EntryGrid5::FormShow(Sender);
}

void TF_Entidade2_Cliente_Anexo::B_NovoClick(QObject *Sender)
{
    Opera(Sender);
}

void TF_Entidade2_Cliente_Anexo::B_AlteraClick(QObject *Sender)
{
    Opera(Sender);
}

void TF_Entidade2_Cliente_Anexo::B_ExcluiClick(QObject *Sender)
{
    Opera(Sender);
}

// "Novo", "Altera", "Exclui" and the grid's double click: the record window
// made for the operation and released after it, also after an error.
void TF_Entidade2_Cliente_Anexo::Opera(QObject *Sender)
{
    // Only "Novo" can work without a current row; the other operations need an open list with at
    // least one record.
    if (Sender != B_Novo && (!Q_Anexo->Active() || Q_Anexo->IsEmpty()))
        return;
    TF_Entidade2_Cliente_Anexo_Detalhe detalhe(this);
    // Declared after the record window, so it is destroyed first and cleans the query while that
    // window still exists. Cancel drops a row still being typed, and CancelUpdates drops rows that
    // were posted but never applied, so neither reaches the next operation.
    struct Termina {
        Query *q;
        ~Termina()
        {
            if (q->State() == DataSetState::Edit || q->State() == DataSetState::Insert)
                q->Cancel();
            if (q->UpdatesPending())
                q->CancelUpdates();
        }
    } termina{Q_Anexo};
    if (Sender == B_Novo)
        detalhe.NovoRegistro(Q_Anexo);
    else if (Sender == B_Exclui)
        detalhe.ExcluiRegistro(Q_Anexo);
    else
        detalhe.AlteraRegistro(Q_Anexo);
}

void TF_Entidade2_Cliente_Anexo::B_AbrirClick(QObject *)
{
    if (!Q_Anexo->Active() || Q_Anexo->IsEmpty())
        return;
    // The list does not hold the content, so the record is read again by its key with a separate
    // query.
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(AnexoClienteSQL::LeArquivo));
    q.ParamByName(QStringLiteral("ID_ANEXO")).SetValue(Q_Anexo->FieldByName(QStringLiteral("ID_ANEXO")).Value());
    q.Open();
    // A row that is gone, a blank name and a null content all end in the same message, so
    // AbreArquivoCliente gets a file only when both name and content are present.
    if (q.IsEmpty() || q.FieldByName(QStringLiteral("NOME_ANEXO")).AsString().trimmed().isEmpty()
        || q.FieldByName(QStringLiteral("ANEXO")).IsNull())
        throw Exception(QStringLiteral("Não há arquivo anexado a este registro."));
    AbreArquivoCliente(q.FieldByName(QStringLiteral("NOME_ANEXO")).AsString(), q.FieldByName(QStringLiteral("ANEXO")).AsBytes());
}

// --- "Detalhe Anexo" ---------------------------------------------------------------------------

TF_Entidade2_Cliente_Anexo_Detalhe::TF_Entidade2_Cliente_Anexo_Detalhe(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    setObjectName(QStringLiteral("F_Entidade2_Cliente_Anexo_Detalhe"));
    SetCaption(QStringLiteral("Detalhe Anexo"));
    Panel *p = Client();
    memObservacao = Campo<DBMemo>(p, QStringLiteral("memObservacao"), QStringLiteral("Comentário"), QStringLiteral("OBSERVACAO"));
    LimitaTexto(memObservacao, 80);
    edtNomeAnexo = new DBEdit(p, QStringLiteral("edtNomeAnexo"), nullptr, QStringLiteral("NOME_ANEXO"));
    // The name changes only by attaching a file, so typing over it is blocked.
    edtNomeAnexo->SetReadOnly(true);
    btnAnexarArquivo = new SpeedButton(p, QStringLiteral("btnAnexarArquivo"), QStringLiteral("&Anexar Arquivo"));
    btnAnexarArquivo->OnClick = [this](QObject *s) { btnAnexarArquivoClick(s); };
    p->AddRow(QStringLiteral("Arquivo"), Linha(p, {edtNomeAnexo, btnAnexarArquivo}));
    FirstTabField = memObservacao;
}

// The row is stored first; a chosen file then becomes its content and name
// (replacing an earlier one); a cancelled dialog leaves the stored file as it is.
void TF_Entidade2_Cliente_Anexo_Detalhe::btnAnexarArquivoClick(QObject *)
{
    if (!MainTable)
        return;
    // GravaArquivo is an UPDATE by ID_ANEXO. For a new row that is not yet in the table it would
    // match nothing, so the row is written before the file is chosen.
    Grava();
    const QString arquivo = Dialogs::OpenFileName(QStringLiteral("Anexar Arquivo"),
                                                  QStringLiteral("Arquivos (*.txt;*.pdf;*.doc;*.xls)|*.txt;*.pdf;*.doc;*.xls"));
    QString nome = MainTable->FieldByName(QStringLiteral("NOME_ANEXO")).AsString();
    if (!arquivo.isEmpty()) {
        // Only the last part of the path is kept, so C:/docs/contrato.pdf is stored as
        // contrato.pdf.
        nome = QFileInfo(arquivo).fileName();
        GravaArquivoCliente(AnexoClienteSQL::GravaArquivo, {{"ANEXO", LeArquivoCliente(arquivo)},
                                                            {"NOME_ANEXO", nome},
                                                            {"ID_ANEXO", MainTable->FieldByName(QStringLiteral("ID_ANEXO")).Value()}});
    }
    // The row goes back into edit so that the user can carry on with the comment. After a
    // cancelled dialog, nome still holds the earlier name and the field does not change.
    MainTable->Edit();
    MainTable->FieldByName(QStringLiteral("NOME_ANEXO")).SetAsString(nome);
}

void TF_Entidade2_Cliente_Anexo_Detalhe::FormClose(QObject *Sender, CloseAction &Action)
{
    TF_DetailGrid5::FormClose(Sender, Action);
    // The base window may refuse to close, which leaves Action at None. The row must then stay as
    // it is, because the user is still working on it.
    if (Action == CloseAction::None || !MainTable)
        return;
    // The list shows the stored name, date and user.
    if (MainTable->State() == DataSetState::Edit || MainTable->State() == DataSetState::Insert)
        MainTable->Cancel();
    // DATA and USUARIO are not filled in by this code, so only a new read can show them.
    MainTable->Close();
    MainTable->Open();
}
