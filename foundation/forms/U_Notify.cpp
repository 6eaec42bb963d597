/*
 * Lets a user compose a notification and turns it into one record per ticked recipient.
 * gerenciarNotificacoes has to run first, because it stores the process, table and company,
 * creates the recipient table, and fills in the senders and recipients. The handlers then work on
 * that table, on the subject and message, and on listaAnexos, which FormShow copies into the
 * lvAnexos tree. B_EnviarClick gathers everything through alimentarListaNotificacoes into
 * listaNotificacoes, has the records validated and passes them to notificar. listaNotificacoes is
 * filled for one send and emptied again, while listaAnexos outlasts a failed send so that the user
 * can try again.
 */
#include "foundation/forms/U_Notify.h"
#include "foundation/forms/U_Erro.h"

#include "foundation/U_KAVRO.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

TF_Notify *F_Notify = nullptr;

namespace {

// Senders: the process's default sender first, then the addresses of the
// employee entity of the database user.
constexpr auto kRemetentes = R"(
SELECT REMETENTE_DEFAULT, 1 ORDEM
  FROM KAVRO.PROCESSO_NOTIFICACAO
 WHERE ID_PROCESSO_NOTIFICACAO = :ID_PROCESSO
   AND REMETENTE_DEFAULT IS NOT NULL
UNION ALL
SELECT EE.EMAIL REMETENTE_DEFAULT, 2 ORDEM
  FROM KAVRO_VEN.ENTIDADE_EMAIL EE
  JOIN KAVRO_RH.FUNCIONARIO F ON F.ID_ENTIDADE = EE.ID_ENTIDADE
 WHERE TRIM(F.USERNAME) = TRIM(:USUARIO)
   AND EE.EMAIL IS NOT NULL
/* Clausula ORDER BY */
 ORDER BY 2
)";

// The left join returns an entity even when it has no address: one row comes back with a null
// EMAIL and the type 'PE'. An entity with three addresses gives three rows that repeat its code
// and name, and alimentarGridDestinatario folds them into one grid row.
constexpr auto kDestinatario = R"(
SELECT E.ID_ENTIDADE,
       E.CODIGO_ENTIDADE,
       E.NOME,
       COALESCE(EE.TIPO_MAIL, 'PE') TIPO_MAIL,
       EE.EMAIL
  FROM KAVRO_VEN.ENTIDADE E
  LEFT JOIN KAVRO_VEN.ENTIDADE_EMAIL EE ON EE.ID_ENTIDADE = E.ID_ENTIDADE
 WHERE E.ID_ENTIDADE = :ID_ENTIDADE
/* Clausula ORDER BY */
 ORDER BY EE.ID_ENTIDADE_EMAIL
)";

// The subject and message templates of a process, for the look-up dialog.
// The dialog takes the statement as text: the process id goes in as a number.
constexpr auto kModelos = R"(
SELECT ID_AUTO_TEXTO "Código",
       ASSUNTO "Assunto",
       MENSAGEM "Mensagem"
  FROM KAVRO.AUTO_TEXTO
 WHERE ID_PROCESSO_NOTIFICACAO = %1
)";

// The addresses of an entity (by its code) of every type but the one the
// process works with ("TODOS" matches no type, so all are offered).
constexpr auto kEnderecosEntidade = R"(
SELECT EE.EMAIL "Email",
       CASE COALESCE(EE.TIPO_MAIL, 'PE')
            WHEN 'FI' THEN 'Financeiro'
            WHEN 'FA' THEN 'Faturamento'
            WHEN 'CO' THEN 'Comercial'
            WHEN 'EX' THEN 'Exportação'
            WHEN 'PE' THEN 'Pessoal'
            WHEN 'CP' THEN 'Compras'
            ELSE 'Transferencia de Arquivos'
       END "Tipo de Email"
  FROM KAVRO_VEN.ENTIDADE_EMAIL EE
  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = EE.ID_ENTIDADE
 WHERE E.CODIGO_ENTIDADE = %1
   AND COALESCE(EE.TIPO_MAIL, 'PE') <> '%2'
)";

// A whole number of ours (process id, entity code) written into statement text.
QString numeroSql(double valor)
{
    // The cast drops any fraction and makes Qt print plain digits. Formatting the double directly
    // would use six significant digits, so 1234567 would enter the statement as 1.23457e+06
    // instead of 1234567.
    return QString::number(static_cast<qint64>(valor));
}

} // namespace

// Only builds and wires the controls. Q_Destinatario gets its field definitions here but no rows,
// since gerenciarNotificacoes creates the data set later.
TF_Notify::TF_Notify(QWidget *Owner)
    : TF_Single_Form5(Owner)
{
    setObjectName(QStringLiteral("F_Notify"));
    SetCaption(QStringLiteral("Notificação"));
    B_Enviar = AddButton(QStringLiteral("B_Enviar"), QStringLiteral("&Enviar"), QStringLiteral("Enviar Notificação"));

    pnlRemetente = new Panel(Client(), QStringLiteral("pnlRemetente"));
    cmbRemetente = new ComboBox(pnlRemetente, QStringLiteral("cmbRemetente"));
    pnlRemetente->AddRow(QStringLiteral("Remetente"), cmbRemetente);

    gbDestinatarios = new QGroupBox(QStringLiteral("Destinatários"), Client());
    Q_Destinatario = new MemTable(this);
    Q_Destinatario->setObjectName(QStringLiteral("Q_Destinatario"));
    // Holds 1 for a ticked row and 0 for a cleared one. The send code compares it with 1, so any
    // other value counts as not selected.
    Q_Destinatario->AddField(QStringLiteral("SELECIONADO"), FieldType::Integer);
    Q_Destinatario->AddField(QStringLiteral("ID_ENTIDADE"), FieldType::Float);
    Q_Destinatario->AddField(QStringLiteral("CODIGO_CLIENTE"), FieldType::Float);
    Q_Destinatario->AddField(QStringLiteral("RAZAO_SOCIAL"), FieldType::String, 100);
    // A Memo field, because one row carries all the addresses of the recipient, joined with ';'.
    Q_Destinatario->AddField(QStringLiteral("EMAIL"), FieldType::Memo);
    grdDestinatarios = new DBGrid(gbDestinatarios, QStringLiteral("grdDestinatarios"), Q_Destinatario);
    grdDestinatarios->AddColumn(QStringLiteral("SELECIONADO"), QString(), 24)->CheckBox = true;
    // Hidden from the user but still needed: alimentarListaNotificacoes reads this id back from
    // the row to find the matching entity in ListaEntidades.
    grdDestinatarios->AddColumn(QStringLiteral("ID_ENTIDADE"), QStringLiteral("ID_ENTIDADE"))->Visible = false;
    grdDestinatarios->AddColumn(QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("Código"), 60)->ReadOnly = true;
    grdDestinatarios->AddColumn(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social"), 200)->ReadOnly = true;
    grdDestinatarios->AddColumn(QStringLiteral("EMAIL"), QStringLiteral("e-mail"), 220);
    // The grid as a whole is editable, so the ReadOnly flags on the code and name columns are what
    // limit the user to the tick and the address text.
    grdDestinatarios->SetReadOnly(false);
    btnAdicionarEmail = new SpeedButton(gbDestinatarios, QStringLiteral("btnAdicionarEmail"), QStringLiteral("+"),
                                        QStringLiteral("Adicionar e-mail"));
    btnSelecionarTodos = new SpeedButton(gbDestinatarios, QStringLiteral("btnSelecionarTodos"),
                                         QStringLiteral("Selecionar Todos"));
    btnDesmarcarTodos = new SpeedButton(gbDestinatarios, QStringLiteral("btnDesmarcarTodos"),
                                        QStringLiteral("Desmarcar Todos"));
    btnInverterSelecao = new SpeedButton(gbDestinatarios, QStringLiteral("btnInverterSelecao"),
                                         QStringLiteral("Inverter Seleção"));
    auto *botoes = new QVBoxLayout;
    for (QWidget *b : {static_cast<QWidget *>(btnAdicionarEmail), static_cast<QWidget *>(btnSelecionarTodos),
                       static_cast<QWidget *>(btnDesmarcarTodos), static_cast<QWidget *>(btnInverterSelecao)})
        botoes->addWidget(b);
    botoes->addStretch(1);
    auto *linhaDestinatarios = new QHBoxLayout(gbDestinatarios);
    linhaDestinatarios->addWidget(grdDestinatarios, 1);
    linhaDestinatarios->addLayout(botoes);

    auto *direita = new QWidget(Client());
    auto *colunaDireita = new QVBoxLayout(direita);
    colunaDireita->setContentsMargins(0, 0, 0, 0);
    edtAssunto = new Edit(direita, QStringLiteral("edtAssunto"));
    btnSelecionarAssunto = new SpeedButton(direita, QStringLiteral("btnSelecionarAssunto"),
                                           QStringLiteral("Selecionar o Assunto"));
    auto *linhaAssunto = new QHBoxLayout;
    linhaAssunto->addWidget(edtAssunto, 1);
    linhaAssunto->addWidget(btnSelecionarAssunto);
    auto *gbAssunto = new QGroupBox(QStringLiteral("Assunto"), direita);
    // Installing the layout moves edtAssunto and btnSelecionarAssunto into the group box, although
    // both were created as children of direita. The same happens to meMensagens when it is added
    // to the layout of its own group.
    gbAssunto->setLayout(linhaAssunto);
    meMensagens = new Memo(direita, QStringLiteral("meMensagens"));
    auto *gbMensagem = new QGroupBox(QStringLiteral("Mensagem"), direita);
    (new QVBoxLayout(gbMensagem))->addWidget(meMensagens);
    pnlAnexo = new Panel(direita, QStringLiteral("pnlAnexo"));
    lvAnexos = new QTreeWidget(pnlAnexo);
    lvAnexos->setObjectName(QStringLiteral("lvAnexos"));
    lvAnexos->setRootIsDecorated(false);
    lvAnexos->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Tamanho")});
    lvAnexos->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lvAnexos->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    btnAnexarArquivo = new SpeedButton(pnlAnexo, QStringLiteral("btnAnexarArquivo"), QStringLiteral("Anexar Arquivo"));
    btnRemoverAnexo = new SpeedButton(pnlAnexo, QStringLiteral("btnRemoverAnexo"), QStringLiteral("Remover Anexo"));
    auto *colunaAnexo = new QVBoxLayout(pnlAnexo);
    colunaAnexo->addWidget(new QLabel(QStringLiteral("Anexo"), pnlAnexo));
    colunaAnexo->addWidget(lvAnexos, 1);
    auto *botoesAnexo = new QHBoxLayout;
    botoesAnexo->addWidget(btnAnexarArquivo);
    botoesAnexo->addWidget(btnRemoverAnexo);
    colunaAnexo->addLayout(botoesAnexo);
    colunaDireita->addWidget(gbAssunto);
    colunaDireita->addWidget(gbMensagem, 1);
    colunaDireita->addWidget(pnlAnexo);

    auto *corpo = new QVBoxLayout(Client());
    corpo->addWidget(pnlRemetente);
    auto *meio = new QHBoxLayout;
    // Equal stretch factors share the width evenly between the recipients and the column with
    // subject, message and attachments.
    meio->addWidget(gbDestinatarios, 1);
    meio->addWidget(direita, 1);
    corpo->addLayout(meio, 1);

    B_Enviar->OnClick = [this](QObject *s) { B_EnviarClick(s); };
    btnSelecionarTodos->OnClick = [this](QObject *s) { btnSelecionarTodosClick(s); };
    btnDesmarcarTodos->OnClick = [this](QObject *s) { btnDesmarcarTodosClick(s); };
    btnInverterSelecao->OnClick = [this](QObject *s) { btnInverterSelecaoClick(s); };
    btnAdicionarEmail->OnClick = [this](QObject *s) { btnAdicionarEmailClick(s); };
    btnSelecionarAssunto->OnClick = [this](QObject *s) { btnSelecionarAssuntoClick(s); };
    btnAnexarArquivo->OnClick = [this](QObject *s) { btnAnexarArquivoClick(s); };
    btnRemoverAnexo->OnClick = [this](QObject *s) { btnRemoverAnexoClick(s); };
    // QTreeWidget has no OnClick member like the buttons above, so its Qt signal is connected
    // directly and the handler is called through Application::RunHandler.
    connect(lvAnexos, &QTreeWidget::itemDoubleClicked, this,
            [this] { Application::RunHandler(lvAnexos, [this] { lvAnexosDblClick(lvAnexos); }); });
}

void TF_Notify::FormCreate(QObject *Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    // The library's start-up creates the shared look-up; a host without it
    // gets one here.
    if (!TF_PesquisaGlobal2)
        TF_PesquisaGlobal2 = Form::CreateForm<TF_PesquisaGlobal2_Class>(nullptr);
    // Attachments have to be added after this event has run, since anything put in the list
    // earlier is dropped here.
    listaAnexos.clear();
}

// Rebuilds the tree from listaAnexos. Callers can add attachments with adicionarAnexo before the
// window is shown, and that method does not touch the tree. Clearing first keeps a second showing
// from listing the same files twice.
void TF_Notify::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    lvAnexos->clear();
    for (const auto &anexo : listaAnexos)
        listaAnexo(*anexo);
}

// Lets go of the window's references to the attachments and records. They are shared pointers, so
// an object still held elsewhere lives on.
void TF_Notify::FormDestroy(QObject *Sender)
{
    TF_Single_Form5::FormDestroy(Sender);
    listaAnexos.clear();
    listaNotificacoes.clear();
}

// Replaces the process data, senders and recipients of an earlier call, but leaves the subject,
// the message and listaAnexos as they are. The window can therefore be given attachments before or
// after this call.
void TF_Notify::gerenciarNotificacoes(double idTipoProcesso, const QString &tabela,
                                      const QList<std::shared_ptr<U_Notificacoes::TEntidade>> &ListaEntidade, double vCodigoEmpresa,
                                      bool vExibiListaAnexos)
{
    idProcesso = idTipoProcesso;
    vTabela = tabela;
    codigoEmpresa = vCodigoEmpresa;
    pnlAnexo->setVisible(vExibiListaAnexos);
    // Hiding the attachment panel frees space in the right column, and the message takes it with a
    // minimum height 130 pixels larger (378 against 248).
    meMensagens->setMinimumHeight(vExibiListaAnexos ? 248 : 378);

    // Closing and creating the data set again removes the recipient rows of a previous call.
    // Without this step the new rows would be added below the old ones.
    Q_Destinatario->Close();
    Q_Destinatario->CreateDataSet();

    Query remetentes(QStringLiteral("Data_Base"));
    remetentes.SQL->SetText(QString::fromUtf8(kRemetentes));
    remetentes.ParamByName(QStringLiteral("ID_PROCESSO")).SetAsFloat(idProcesso);
    remetentes.ParamByName(QStringLiteral("USUARIO")).SetAsString(RetornaUsuario());
    remetentes.Open();
    cmbRemetente->clear();
    for (remetentes.First(); !remetentes.Eof(); remetentes.Next())
        cmbRemetente->addItem(remetentes.FieldByName(QStringLiteral("REMETENTE_DEFAULT")).AsString());
    // The query orders the process's default sender first, so index 0 preselects it when there is
    // one, and otherwise an address of the user's own. With no sender at all the index is -1 and
    // nothing is selected.
    cmbRemetente->SetItemIndex(cmbRemetente->count() > 0 ? 0 : -1);

    alimentarGridDestinatario(ListaEntidade);
    // Copies the list but shares the entity objects, so the records built later point to the same
    // entities the caller holds.
    ListaEntidades = ListaEntidade;
}

// Appends one ticked row per entity found, filling EMAIL with the addresses whose type equals that
// of the process. For a process of type FI and an entity with FI address x, PE address y and FI
// address z, the row gets "x;z". When the process has no type or no address matches, the row is
// still added with EMAIL unset, and the user can complete it in the grid.
void TF_Notify::alimentarGridDestinatario(const QList<std::shared_ptr<U_Notificacoes::TEntidade>> &ListaEntidade)
{
    const QString tipo = TipoEmailProcesso(idProcesso);
    Query entidade(QStringLiteral("Data_Base"));
    entidade.SQL->SetText(QString::fromUtf8(kDestinatario));
    for (const auto &item : ListaEntidade) {
        // The same query object serves every entity, so it is closed before the parameter changes
        // and opened again to fetch the new rows.
        entidade.Close();
        entidade.ParamByName(QStringLiteral("ID_ENTIDADE")).SetAsFloat(item->idEntidade);
        entidade.Open();
        // An id that is not in the entity table gives no row at all, so that entity is left out of
        // the grid without a message.
        if (entidade.IsEmpty())
            continue;
        Q_Destinatario->Append();
        Q_Destinatario->FieldByName(QStringLiteral("SELECIONADO")).SetAsInteger(1);
        // The entity's own columns are read while the query is still on its first row. The address
        // loop below runs to the end of the result, where there is no current row left to read
        // from.
        Q_Destinatario->FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetAsFloat(entidade.FieldByName(QStringLiteral("CODIGO_ENTIDADE")).AsFloat());
        Q_Destinatario->FieldByName(QStringLiteral("RAZAO_SOCIAL")).SetAsString(entidade.FieldByName(QStringLiteral("NOME")).AsString());
        Q_Destinatario->FieldByName(QStringLiteral("ID_ENTIDADE")).SetAsFloat(entidade.FieldByName(QStringLiteral("ID_ENTIDADE")).AsFloat());
        QStringList enderecos;
        // The null test matters for entities without addresses. The left join gives them one row
        // whose type is 'PE', which would pass the type test in a 'PE' process and add an empty
        // address.
        for (entidade.First(); !entidade.Eof(); entidade.Next())
            if (!tipo.isEmpty() && entidade.FieldByName(QStringLiteral("TIPO_MAIL")).AsString() == tipo &&
                !entidade.FieldByName(QStringLiteral("EMAIL")).IsNull())
                enderecos << entidade.FieldByName(QStringLiteral("EMAIL")).AsString();
        if (!enderecos.isEmpty())
            Q_Destinatario->FieldByName(QStringLiteral("EMAIL")).SetAsString(enderecos.join(QLatin1Char(';')));
        Q_Destinatario->Post();
    }
}

// Compares file names, not paths, so report.pdf from one folder blocks report.pdf from another.
// That uniqueness is what lets removerAnexo identify an attachment by name alone. The entity id is
// written to the copy, and the caller's object stays unchanged.
bool TF_Notify::adicionarAnexo(const TAnexo &anexo, double idEntidade)
{
    for (const auto &existente : listaAnexos)
        if (existente->nomeArquivo == anexo.nomeArquivo) {
            Dialogs::MessageDlg(QStringLiteral("ATENÇÃO: O Arquivo \" ") + anexo.nomeArquivo +
                                    QStringLiteral("\" já foi anexado. Por favor verifique."),
                                MsgDlgType::Warning, mbOK);
            return false;
        }
    auto copia = std::make_shared<TAnexo>(anexo);
    copia->idEntidade = idEntidade;
    listaAnexos << copia;
    return true;
}

void TF_Notify::removerAnexo(const QString &arquivo)
{
    listaAnexos.removeIf([&arquivo](const std::shared_ptr<TAnexo> &anexo) { return anexo->nomeArquivo == arquivo; });
}

// Passing the tree as parent appends the item and gives the tree ownership of it. The full path is
// kept as hidden data on the first column, because the visible text is only the file name and
// lvAnexosDblClick needs the path to open the file.
void TF_Notify::listaAnexo(const TAnexo &anexo)
{
    auto *item = new QTreeWidgetItem(lvAnexos, {anexo.nomeArquivo, anexo.tamanhoArquivo});
    item->setTextAlignment(1, Qt::AlignCenter);
    item->setData(0, Qt::UserRole, anexo.caminhoArquivo);
}

// Walks all rows and asks novoEstado for the new tick given the current one, so selecting,
// clearing and inverting share this loop. Only rows whose state changes are edited and posted.
void TF_Notify::marcaDestinatarios(const std::function<bool(bool)> &novoEstado)
{
    // A cell edit still pending in the grid is settled before the cursor moves and before the
    // bookmark is taken.
    Q_Destinatario->CheckBrowseMode();
    const Bookmark marca = Q_Destinatario->GetBookmark();
    // The grid is detached during the loop so that it does not follow the cursor through every
    // row. EnableControls comes last, after the bookmark has put the user back on the row they
    // were on.
    Q_Destinatario->DisableControls();
    for (Q_Destinatario->First(); !Q_Destinatario->Eof(); Q_Destinatario->Next()) {
        Field &selecionado = Q_Destinatario->FieldByName(QStringLiteral("SELECIONADO"));
        const bool atual = selecionado.AsInteger() == 1;
        const bool novo = novoEstado(atual);
        if (novo != atual) {
            Q_Destinatario->Edit();
            selecionado.SetAsInteger(novo ? 1 : 0);
            Q_Destinatario->Post();
        }
    }
    if (!marca.isNull() && Q_Destinatario->BookmarkValid(marca))
        Q_Destinatario->GotoBookmark(marca);
    Q_Destinatario->EnableControls();
}

void TF_Notify::btnSelecionarTodosClick(QObject *)
{
    marcaDestinatarios([](bool) { return true; });
}

void TF_Notify::btnDesmarcarTodosClick(QObject *)
{
    marcaDestinatarios([](bool) { return false; });
}

void TF_Notify::btnInverterSelecaoClick(QObject *)
{
    marcaDestinatarios([](bool atual) { return !atual; });
}

// Picking two templates one after the other leaves the subject of the second and the messages of
// both, since the subject is replaced and the message is extended. Cancelling the look-up changes
// nothing.
void TF_Notify::btnSelecionarAssuntoClick(QObject *)
{
    const Variant codigo =
        TF_PesquisaGlobal2->Open(QString::fromUtf8(kModelos).arg(numeroSql(idProcesso)), 1, 2, 3, pgWordSearch);
    if (codigo.isNull())
        return;
    // Repeats the process condition of kModelos, so the subject and message are read under the
    // same restriction as the list the user chose from.
    const QString filtro = QStringLiteral("id_processo_notificacao = ") + numeroSql(idProcesso);
    const auto campo = [&](const QString &nome) {
        return RetornaValorCampo(QStringLiteral("kavro.auto_texto"), nome, QStringLiteral("id_auto_texto"), filtro,
                                 codigo)
            .toString();
    };
    edtAssunto->SetText(campo(QStringLiteral("assunto")));
    meMensagens->SetLines(meMensagens->Lines() << campo(QStringLiteral("mensagem")));
}

void TF_Notify::btnAdicionarEmailClick(QObject *)
{
    Q_Destinatario->CheckBrowseMode();
    if (Q_Destinatario->IsEmpty())
        return;
    QString tipo = TipoEmailProcesso(idProcesso);
    if (tipo.isEmpty())
        tipo = QStringLiteral("TODOS");
    const double codigo = Q_Destinatario->FieldByName(QStringLiteral("CODIGO_CLIENTE")).AsFloat();
    const Variant escolhido = TF_PesquisaGlobal2->Open(
        QString::fromUtf8(kEnderecosEntidade).arg(numeroSql(codigo), tipo), 1, 2, 3, pgWordSearch);
    if (escolhido.isNull())
        return;
    Field &email = Q_Destinatario->FieldByName(QStringLiteral("EMAIL"));
    // The present text is read before the row enters edit mode. An empty cell takes the chosen
    // address alone, so the list never starts with a ';' added here.
    const QString atual = email.AsString();
    Q_Destinatario->Edit();
    email.SetAsString(atual.isEmpty() ? escolhido.toString() : atual + QLatin1Char(';') + escolhido.toString());
    Q_Destinatario->Post();
}

void TF_Notify::btnAnexarArquivoClick(QObject *)
{
    const QString arquivo = Dialogs::OpenFileName(QStringLiteral("Anexar Arquivo"), QStringLiteral("*.*|*.*"));
    // Covers both a cancelled dialog, which gives an empty name, and a typed name for which no
    // file exists.
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo))
        return;
    TAnexo anexo;
    anexo.nomeArquivo = QFileInfo(arquivo).fileName();
    anexo.caminhoArquivo = arquivo;
    anexo.tamanhoArquivo = getTamanhoArquivoFormatado(arquivo);
    // The entity id 0 marks a file attached by hand, not for one particular entity. The tree is
    // extended only if the list accepted the file, which keeps the two in step.
    if (adicionarAnexo(anexo, 0))
        listaAnexo(anexo);
}

void TF_Notify::btnRemoverAnexoClick(QObject *)
{
    QTreeWidgetItem *item = lvAnexos->currentItem();
    if (!item)
        return;
    // The name is copied first because deleting the item takes it out of the tree and ends its
    // life. It is then the key for removing the entry from listaAnexos.
    const QString nome = item->text(0);
    delete item;
    removerAnexo(nome);
}

void TF_Notify::lvAnexosDblClick(QObject *)
{
    if (QTreeWidgetItem *item = lvAnexos->currentItem())
        AbreArquivo(item->data(0, Qt::UserRole).toString().trimmed(), this);
}

// Stops at the first ticked row and leaves the table cursor there. An empty table gives false.
bool TF_Notify::ExisteDestinatarioSelecionado()
{
    Q_Destinatario->CheckBrowseMode();
    for (Q_Destinatario->First(); !Q_Destinatario->Eof(); Q_Destinatario->Next())
        if (Q_Destinatario->FieldByName(QStringLiteral("SELECIONADO")).AsInteger() == 1)
            return true;
    return false;
}

// Relies on ExisteDestinatarioSelecionado having settled any pending grid edit, and starts again
// from the first row because that check moved the cursor. Three rows with two ticked give two
// records, which carry the same subject, message, sender and attachments and differ in recipient.
void TF_Notify::alimentarListaNotificacoes()
{
    listaNotificacoes.clear();
    for (Q_Destinatario->First(); !Q_Destinatario->Eof(); Q_Destinatario->Next()) {
        if (Q_Destinatario->FieldByName(QStringLiteral("SELECIONADO")).AsInteger() != 1)
            continue;
        const double idEntidade = Q_Destinatario->FieldByName(QStringLiteral("ID_ENTIDADE")).AsFloat();
        auto registro = std::make_shared<TNotificacoes>();
        registro->assunto = edtAssunto->Text();
        registro->mensagem = meMensagens->Text();
        registro->remetente = cmbRemetente->Text();
        registro->destinatario = Q_Destinatario->FieldByName(QStringLiteral("EMAIL")).AsString();
        registro->tabela = vTabela;
        registro->chave = Q_Destinatario->FieldByName(QStringLiteral("ID_ENTIDADE")).AsString();
        registro->nome = Q_Destinatario->FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString();
        registro->idProcesso = idProcesso;
        registro->codigoEmpresa = codigoEmpresa;
        // Every record receives the whole attachment list, whatever entity id the single
        // attachments carry.
        registro->ListaAnexos = listaAnexos;
        // Looks for the caller's entity with the id of this row. The loop does not stop at a
        // match, so the last one wins if an id occurs twice. With no match an empty entity is
        // supplied, which spares the code using the record a null pointer.
        registro->Entidade.reset();
        for (const auto &entidade : ListaEntidades)
            if (entidade->idEntidade == idEntidade)
                registro->Entidade = entidade;
        if (!registro->Entidade)
            registro->Entidade = std::make_shared<U_Notificacoes::TEntidade>();
        notificacoes = registro;
        listaNotificacoes << registro;
    }
}

// Runs in a fixed order: confirm, check for a ticked row, build, validate, GravaEmailsEntidade,
// queue. A refusal at any of the first steps leaves the window open with its contents, and the
// records are emptied on each way out once they have been built.
void TF_Notify::B_EnviarClick(QObject *)
{
    if (Dialogs::MessageDlg(QStringLiteral("Deseja Enviar as Notificações?"), MsgDlgType::Confirmation, mbYes | mbNo) !=
        ModalResult::Yes)
        return;
    if (!ExisteDestinatarioSelecionado()) {
        Dialogs::MessageDlg(QStringLiteral("ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique."),
                            MsgDlgType::Warning, mbOK);
        return;
    }
    try {
        alimentarListaNotificacoes();
        if (!validarListaDeEmail(listaNotificacoes)) {
            listaNotificacoes.clear();
            return;
        }
        GravaEmailsEntidade(listaNotificacoes, idProcesso);
        // The result is kept in a variable because the records are cleared whether or not queueing
        // succeeded, before the outcome is examined.
        const bool enfileiradas = notificar(listaNotificacoes);
        listaNotificacoes.clear();
        // Nothing was queued after a failure: the composition stays open.
        if (!enfileiradas)
            return;
        Dialogs::MessageDlg(QStringLiteral("Notificações Geradas com Sucesso!"), MsgDlgType::Warning, mbOK);
        Close();
    } catch (const Abort &) {
        listaNotificacoes.clear();
        throw;
    } catch (const std::exception &e) {
        Dialogs::MessageDlg(QStringLiteral("Erro: ") + TraduzErro(e, this).Texto,
                            MsgDlgType::Warning, mbOK);
        listaNotificacoes.clear();
    }
}
