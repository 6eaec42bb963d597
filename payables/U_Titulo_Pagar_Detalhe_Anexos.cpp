/*
 * Edits one attachment row and lists the attachments tied to a purchase invoice. The edit window
 * keeps the chosen path in arquivoAnexado and puts only the bare file name in the dataset, so the
 * path has to be read before the next FormShow clears it. Saving follows the inherited route
 * unless MostraDevolucao has lent the window another query; then devolucao_ makes B_GravaClick
 * just post the row.
 */
#include "payables/U_Titulo_Pagar_Detalhe_Anexos.h"

#include "foundation/forms/Construtores.h"
#include "payables/TituloPagarAnexos.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>

TF_Titulo_Pagar_Detalhe_Anexos *F_Titulo_Pagar_Detalhe_Anexos = nullptr;
TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada *F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada = nullptr;

using namespace Construtores;

namespace {
QString S(const char *t) { return QString::fromUtf8(t); }
} // namespace

void AbreAnexoDaLinha(bool NotaEntrada, const Variant &Id, const QString &NomeArquivo)
{
    // An empty result means the file was not opened; NomeArquivo serves only the warning.
    if (AbreAnexo(NotaEntrada ? DonoAnexo::NotaEntrada : DonoAnexo::Titulo, Id).isEmpty())
        Dialogs::MessageDlg(S("O arquivo \"%1\" não é um documento e não foi aberto.").arg(NomeArquivo),
                            MsgDlgType::Warning, mbOK);
}

TF_Titulo_Pagar_Detalhe_Anexos::TF_Titulo_Pagar_Detalhe_Anexos(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    setObjectName(QStringLiteral("TF_Titulo_Pagar_Detalhe_Anexos"));
    SetCaption(S("Título Pagar Detalhe Anexos"));
    edtArquivo = new DBEdit(Client(), S("edtArquivo"), nullptr, S("NOME_ARQUIVO"));
    Client()->AddRow(S("Arquivo"), Linha(Client(), {edtArquivo}));
    edtArquivo->SetReadOnly(true);
    QPalette p = edtArquivo->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    edtArquivo->setPalette(p);
    B_Anexo = BotaoDePesquisa(edtArquivo);
    B_Anexo->setObjectName(QStringLiteral("B_Anexo"));
    edmDescricao = Campo<DBMemo>(Client(), S("edmDescricao"), S("Descrição"), S("DESCRICAO"));
    LimitaTexto(edmDescricao, 250);
    B_Anexo->OnClick = [this](QObject *s) { B_AnexoClick(s); };
}

void TF_Titulo_Pagar_Detalhe_Anexos::FormShow(QObject *Sender)
{
    // A path left from an earlier row must not be taken for this row's file.
    arquivoAnexado.clear();
    FirstTabField = edtArquivo;
    TF_DetailGrid5::FormShow(Sender);
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_AnexoClick(QObject *)
{
    const QString arquivo = Dialogs::OpenFileName(S("Anexo"), S("Todos os arquivos|*.*"));
    if (arquivo.isEmpty())
        return;
    arquivoAnexado = arquivo;
    edmDescricao->setFocus();
    // Only a browsing row needs Edit; one already in insert or edit keeps its state.
    if (MainTable->State() == DataSetState::Browse)
        MainTable->Edit();
    // For example, /tmp/nota.pdf is stored here as nota.pdf, while arquivoAnexado keeps the whole
    // path.
    MainTable->FieldByName(QStringLiteral("NOME_ARQUIVO")).SetAsString(QFileInfo(arquivo).fileName());
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_NovoClick(QObject *Sender)
{
    edtArquivo->setFocus();
    TF_DetailGrid5::B_NovoClick(Sender);
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_GravaClick(QObject *Sender)
{
    if (!devolucao_) {
        TF_DetailGrid5::B_GravaClick(Sender);
        return;
    }
    // Text still being typed in the focused control has to reach its field before Post, or the row
    // would be saved without it.
    if (auto *e = dynamic_cast<EditEvents *>(ActiveControl()))
        e->CommitText();
    MainTable->Post();
    Close();
}

void TF_Titulo_Pagar_Detalhe_Anexos::MostraDevolucao(Query *Anexos)
{
    Query *anterior = MainTable;
    MainTable = Anexos;
    VinculaControles(anterior);
    // The flag is lowered on both ways out, including an exception; left set, it would make the
    // next ordinary save skip the inherited B_GravaClick.
    devolucao_ = true;
    try {
        ShowModal();
    } catch (...) {
        devolucao_ = false;
        throw;
    }
    devolucao_ = false;
    // A posted row is back in Browse, so any other state means the window closed without saving
    // and the insert or edit is dropped.
    if (MainTable->State() != DataSetState::Browse)
        MainTable->Cancel();
}

TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(QWidget *Owner)
    : TF_Single_Form(Owner)
{
    setObjectName(QStringLiteral("TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada"));
    SetCaption(S("Titulo Pagar Detalhe Anexos Nota Entrada"));
    // The constructor only sets the SQL; the parameter must be filled and the query opened before
    // rows appear, and clicks are ignored until then.
    Q_NotaEntradaAnexos = new Query(QStringLiteral("Data_Base"), this);
    Q_NotaEntradaAnexos->setObjectName(QStringLiteral("Q_NotaEntradaAnexos"));
    Q_NotaEntradaAnexos->SQL.SetText(S(TituloPagarAnexosSQL::NotaEntradaAnexos));
    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_NotaEntradaAnexos);
    DBGrid1->SetReadOnly(true);
    DBGrid1->AddColumn(QStringLiteral("ORIGEM"), S("Origem"), 160);
    DBGrid1->AddColumn(QStringLiteral("DESCRICAO"), S("Descrição"), 260);
    DBGrid1->AddColumn(QStringLiteral("NOME_ARQUIVO"), S("Arquivo"), 200);
    Client()->AddRow(DBGrid1);
    connect(DBGrid1->View(), &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        Application::RunHandler(DBGrid1, [this, i] { DBGrid1CellClick(i.column()); });
    });
}

void TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::DBGrid1CellClick(int Coluna)
{
    // Column 2 is NOME_ARQUIVO, the third one added in the constructor; changing the column order
    // means changing this number.
    if (Coluna != 2 || !Q_NotaEntradaAnexos->Active() || Q_NotaEntradaAnexos->IsEmpty())
        return;
    // TIPO "N" selects the invoice as the attachment's owner, and any other value selects the
    // title.
    AbreAnexoDaLinha(Q_NotaEntradaAnexos->FieldByName(QStringLiteral("TIPO")).AsString() == QLatin1String("N"),
                     Q_NotaEntradaAnexos->FieldByName(QStringLiteral("ID_ANEXO")).Value(),
                     Q_NotaEntradaAnexos->FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString());
}
