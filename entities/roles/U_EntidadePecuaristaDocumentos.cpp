/*
 * Builds the window that edits one document row of a producer and writes a chosen PDF into that
 * row. The constructor creates two lookup queries and the bound controls, FormShow opens the
 * queries and refills the combos, and btnArquivoClick passes the picked path to AnexaArquivo. That
 * method stores the pending row first, then writes the bytes with a separate query on "Data_Base",
 * keyed by the current row of MainTable.
 */
#include "entities/roles/U_EntidadePecuaristaDocumentos.h"

#include "entities/roles/PecuaristaSQL.h"

#include "foundation/forms/Construtores.h"

#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The query becomes a child of Dono, so Qt deletes it together with the window. It is only
// prepared here; FormShow opens it.
Query *lista(QObject *Dono, const char *Nome, const char *Sql)
{
    auto *q = new Query(QStringLiteral("Data_Base"), Dono);
    q->setObjectName(QLatin1String(Nome));
    q->SQL.SetText(QString::fromUtf8(Sql));
    return q;
}

} // namespace

TF_EntidadePecuaristaDocumentos::TF_EntidadePecuaristaDocumentos(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TF_EntidadePecuaristaDocumentos"));
    SetCaption(QStringLiteral("Documentos Pecuarista"));
    Q_Tipos = lista(this, "Q_Tipos", PecuaristaSQL::TiposDocumento);
    Q_Resultados = lista(this, "Q_Resultados", PecuaristaSQL::ResultadosDocumento);

    Panel *p = Client();
    edtCodigo = Campo(p, QStringLiteral("edtCodigo"), QStringLiteral("Código"), QStringLiteral("ID_PECUARISTA_DOCUMENTOS"));
    edtCodigo->SetReadOnly(true);
    edtDescricao = Campo(p, QStringLiteral("edtDescricao"), QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"));
    // The combo shows DESCRICAO but stores CODIGO in the row's TIPO; the null argument leaves it
    // without a caption of its own, which AddRow supplies.
    cbTipo = new DBLookupComboBox(p, QStringLiteral("cbTipo"), nullptr, QStringLiteral("TIPO"), Q_Tipos,
                                  QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
    p->AddRow(QStringLiteral("Tipo"), cbTipo);
    edtDataValidade = Campo<DBDateEdit>(p, QStringLiteral("edtDataValidade"), QStringLiteral("Data Validade"),
                                        QStringLiteral("DATA_VALIDADE"));
    edtDataEmissao = Campo<DBDateEdit>(p, QStringLiteral("edtDataEmissao"), QStringLiteral("Data Emissão Certidão"),
                                       QStringLiteral("DATA_EMISSAO_CERTIDAO"));
    cbResultado = new DBLookupComboBox(p, QStringLiteral("cbResultado"), nullptr, QStringLiteral("RESULTADO"),
                                       Q_Resultados, QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
    p->AddRow(QStringLiteral("Resultado"), cbResultado);
    edtNomeArquivo = new DBEdit(p, QStringLiteral("edtNomeArquivo"), nullptr, QStringLiteral("NOME_ARQUIVO"));
    edtNomeArquivo->SetReadOnly(true);
    btnArquivo = new SpeedButton(p, QStringLiteral("btnArquivo"), QStringLiteral("..."));
    btnArquivo->OnClick = [this](QObject *) { btnArquivoClick(); };
    p->AddRow(QStringLiteral("Arquivo"), Linha(p, {edtNomeArquivo, btnArquivo}));
    FirstTabField = edtDescricao;
    resize(460, 260);
}

void TF_EntidadePecuaristaDocumentos::FormShow(QObject *Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    // Closing before opening makes each showing read the lists again. The combos are reloaded
    // afterwards because they take their items from these queries.
    for (Query *q : {Q_Tipos, Q_Resultados}) {
        q->Close();
        q->Open();
    }
    cbTipo->Reload();
    cbResultado->Reload();
}

void TF_EntidadePecuaristaDocumentos::btnArquivoClick()
{
    const QString arquivo = Dialogs::OpenFileName(QStringLiteral("Arquivo"), QStringLiteral("Arquivos pdf (*.pdf)|*.pdf"));
    // An empty name, or one that no longer names an existing file, ends the command with the row
    // untouched.
    if (arquivo.trimmed().isEmpty() || !QFileInfo::exists(arquivo))
        return;
    AnexaArquivo(arquivo);
}

void TF_EntidadePecuaristaDocumentos::AnexaArquivo(const QString &Caminho)
{
    // The whole file is read into memory before the row is touched, so a file that cannot be
    // opened raises the exception with nothing posted.
    QFile f(Caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível ler o arquivo ") + Caminho);
    const QByteArray conteudo = f.readAll();
    // Only the base name is kept: "/docs/certidao.pdf" is stored as "certidao.pdf".
    const QString nome = QFileInfo(Caminho).fileName();
    // A new document is stored before its file is written into it.
    if (MainTable->State() == DataSetState::Edit || MainTable->State() == DataSetState::Insert)
        MainTable->Post();
    MainTable->Edit();
    Query grava(QStringLiteral("Data_Base"));
    grava.SQL.SetText(QString::fromUtf8(PecuaristaSQL::ArquivoDocumento));
    grava.ParamByName(QStringLiteral("ARQUIVO")).SetAsBlob(conteudo);
    grava.ParamByName(QStringLiteral("NOME_ARQUIVO")).SetAsString(nome);
    // The key is read after the Post above, so for a new document it is the key of the row just
    // posted.
    grava.ParamByName(QStringLiteral("ID_PECUARISTA_DOCUMENTOS"))
        .SetValue(MainTable->FieldByName(QStringLiteral("ID_PECUARISTA_DOCUMENTOS")).Value());
    grava.ExecSQL();
    // The statement above went past MainTable, so the name is set here as well; otherwise the
    // window would go on showing the old one.
    MainTable->FieldByName(QStringLiteral("NOME_ARQUIVO")).SetAsString(nome);
    MainTable->Post();
    // The row is left in edit again, so the user can go on changing the other fields after
    // attaching a file.
    MainTable->Edit();
    edtNomeArquivo->Reload();
}
