/*
 * Lists the correction letters of one authorised invoice and lets the clerk write, send, mail,
 * preview and print them. gerenciarCCE loads the invoice and shows the list modally; the list's
 * new button opens the entry dialog, whose OK calls enviarCCE back on the list. Sending checks the
 * note at the gateway, submits the event, stores the accepted letter, reloads the list and then
 * mails the recipient, in that order. The list writes its progress into the entry dialog's log,
 * and the dialog then reads the list's status and e-mail flag. The print dialog borrows the list's
 * gateway client and its preferences query.
 */
#include "fiscaldocs/windows/U_CartaCorrecaoEletronica.h"
#include "foundation/forms/U_Erro.h"

#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/gateway/ServicosEdoc.h"
#include "fiscaldocs/nfe/TipoNFe.h"
#include "fiscaldocs/windows/RegrasJanelasEdoc.h"
#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/types/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"

#include <algorithm>

// Set by gerenciarCCE rather than by the constructor; the destructor clears it.
U_CartaCorrecaoEletronica::TF_CartaCorrecaoEletronica *F_CartaCorrecaoEletronica = nullptr;
// Points to the entry dialog that the list's constructor creates, so constructing a second list
// redirects it.
U_CartaCorrecaoEletronica::TF_CartaCorrecaoEletronicaDetalhe *F_CartaCorrecaoEletronicaDetalhe = nullptr;
// Not null only while btnImprimeClick has the print dialog alive.
U_CartaCorrecaoEletronica::TF_CartaCorrecaoEletronicaImpressao *F_CartaCorrecaoEletronicaImpressao = nullptr;

namespace U_CartaCorrecaoEletronica {

namespace {

// The state comes from the invoice's uf or, when that is null, from the first two digits of the
// access key: a key starting with "35" joins the state whose codigo_orgao_sefaz is 35. The pattern
// test keeps a null or non-numeric key away from the CAST, which would fail the query. Both joins
// are outer, so an invoice without a matching state or recipient still returns its row, with those
// columns null.
const char *const SqlNota = R"(SELECT n.id_nota_fiscal, n.especie, n.serie, n.numero_documento, n.chave_acesso, n.data_emissao,
       n.data_saida_entrada, n.id_entidade_dest AS codigo_entidade, e.cpf_cnpj AS cnpj_cpf_dest, e.nome AS nome_dest,
       n.valor_total, n.situacao, n.codigo_empresa, n.tipo_documento, uf.uf, uf.codigo_orgao_sefaz, uf.fuso_horario
  FROM kavro_nfe.nota_fiscal n
  LEFT JOIN kavro_mat.estado uf
         ON uf.codigo_orgao_sefaz = COALESCE(n.uf, CASE WHEN n.chave_acesso ~ '^[0-9]{2}'
                                                        THEN CAST(substr(n.chave_acesso, 1, 2) AS numeric) END)
  LEFT JOIN kavro_ven.entidade e ON e.id_entidade = n.id_entidade_dest
 WHERE n.id_nota_fiscal = :id_nota_fiscal)";

// Every letter of the invoice; an invoice without letters gives one row
// whose letter columns are null.
const char *const SqlCartas = R"(SELECT c.id_nota_fiscal_cce, c.sequencial_evento, c.numero_protocolo, c.data_registro_evento,
       to_char(c.data_criacao, 'DD/MM/YYYY HH24:MI:SS') || '  ' || c.usuario_criacao AS criacao,
       c.texto_correcao,
       to_char(c.data_ultimo_email, 'DD/MM/YYYY HH24:MI:SS') || '  ' || c.usuario_ultimo_email AS email,
       n.id_nota_fiscal
  FROM kavro_nfe.nota_fiscal n
  LEFT JOIN kavro_nfe.nota_fiscal_cce c ON c.id_nota_fiscal = n.id_nota_fiscal
 WHERE n.id_nota_fiscal = :id_nota_fiscal
 ORDER BY c.sequencial_evento)";

// Counts stored letters directly; the row count of SqlCartas would say 1 for an invoice that has
// none.
const char *const SqlQuantidade = "SELECT count(*) FROM kavro_nfe.nota_fiscal_cce WHERE id_nota_fiscal = :id";
// MAX over no rows is null, so the first letter of an invoice gets 1; with 1 and 2 stored the
// answer is 3.
const char *const SqlProximoEvento =
    "SELECT COALESCE(MAX(sequencial_evento), 0) + 1 FROM kavro_nfe.nota_fiscal_cce WHERE id_nota_fiscal = :id";
// The order by id fixes the sending order, and with it the address that the closing message names.
const char *const SqlEmails = R"(SELECT email
  FROM kavro_ven.entidade_email
 WHERE id_entidade = :id_entidade
   AND tipo_mail = 'FA'
 ORDER BY id_entidade_email)";
// The session user is matched without regard to case, and to blanks around the stored name. A user
// without preferences gives no row, which the print dialog has to allow for.
const char *const SqlPreferencias = R"(SELECT utiliza_impressao_edoc, impressora_edoc
  FROM kavro.usuario_preferencias
 WHERE upper(trim(usuario)) = upper(session_user))";
// Stores an empty xml and no protocol; the protocol follows in an update of its own, so that its
// failure need not cost the letter.
const char *const SqlInsereCarta = R"(INSERT INTO kavro_nfe.nota_fiscal_cce
       (id_nota_fiscal_cce, id_nota_fiscal, texto_correcao, sequencial_evento, data_registro_evento, xml)
VALUES (:id_nota_fiscal_cce, :id_nota_fiscal, :texto_correcao, :sequencial_evento, kavro.sysdate(), ''))";
const char *const SqlProtocolo =
    "UPDATE kavro_nfe.nota_fiscal_cce SET numero_protocolo = :protocolo WHERE id_nota_fiscal_cce = :id";
const char *const SqlUltimoEmail = R"(UPDATE kavro_nfe.nota_fiscal_cce
   SET data_ultimo_email = kavro.sysdate(), usuario_ultimo_email = :usuario
 WHERE id_nota_fiscal_cce = :id)";

const QString CamposConsulta = QStringLiteral("nprotenvio,chave,motivo,situacao,envemail,email,dtCancelamento,dtAutorizacao");

// What the clerk reads when the gateway's answer to a letter proves nothing.
QString TextoCartaIncerta(const QString &motivo)
{
    return QStringLiteral("O Manager e-Doc não disse se a CCe foi registrada (") + motivo
           + QStringLiteral("). Ela pode ter sido registrada: consulte os eventos da NFe antes de enviar de novo. Nada foi gravado.");
}
// Colours are TColor numbers, blue in the high byte and red in the low one; CorDoTColor converts
// them for the log.
constexpr int clBlack = 0x000000;
constexpr int clGreen = 0x008000;

// Dereferences the lookup directly, so "Data_Base" must be registered before a letter is stored or
// an e-mail date written.
Database &Base()
{
    return *Database::FindDatabase(QStringLiteral("Data_Base"));
}

} // namespace

// --- List ------------------------------------------------------------------

TF_CartaCorrecaoEletronica::TF_CartaCorrecaoEletronica(QWidget *Owner) : TF_EntryGrid5(Owner)
{
    setObjectName(QStringLiteral("F_CartaCorrecaoEletronica"));
    SetCaption(QStringLiteral("Carta de Correção Eletrônica "));
    // Leaves a new letter as the one entry the buttons offer; stored letters are neither edited
    // nor deleted from here.
    B_Altera->SetVisible(false);
    B_Exclui->SetVisible(false);
    // The letter prints by "Im&prime"; the list's own listing would be a
    // second "Imprime" beside it.
    B_Print->SetVisible(false);
    Imprime1->SetVisible(false);
    Imprime1->SetEnabled(false);
    btnImprime = AddButton(QStringLiteral("btnImprime"), QStringLiteral("Im&prime"));
    btnReenviarEmail = AddButton(QStringLiteral("btnReenviarEmail"), QStringLiteral("&Reenviar Email"));
    btnPreview = AddButton(QStringLiteral("btnPreview"), QStringLiteral("Pre&view"));
    btnImprime->OnClick = [this](QObject *s) { btnImprimeClick(s); };
    btnReenviarEmail->OnClick = [this](QObject *s) { btnReenviarEmailClick(s); };
    btnPreview->OnClick = [this](QObject *s) { btnPreviewClick(s); };
    // The menu entries press the buttons instead of calling the handlers, so each action has a
    // single path to its code.
    PopupMenu1->Add(QStringLiteral("Imprime2"), QStringLiteral("&Imprime"), QKeySequence(), [this](QObject *) { btnImprime->Click(); });
    PopupMenu1->Add(QStringLiteral("ReenviarEmail1"), QStringLiteral("Reenviar Email"), QKeySequence(Qt::CTRL | Qt::Key_R),
                    [this](QObject *) { btnReenviarEmail->Click(); });
    PopupMenu1->Add(QStringLiteral("Preview1"), QStringLiteral("Pre&view"), QKeySequence(Qt::CTRL | Qt::Key_V),
                    [this](QObject *) { btnPreview->Click(); });

    Panel *p = Client();
    // Created without text; abre fills it with number, series, recipient and key once the invoice
    // is read.
    lblNota = new Label(p, QStringLiteral("lblNota"), QString());
    lblCodigo = new Label(p, QStringLiteral("lblCodigo"), QStringLiteral("Código Cliente"));
    lblData = new Label(p, QStringLiteral("lblData"), QStringLiteral("Data Saída"));
    p->AddRow(lblNota);
    p->AddRow(lblCodigo);
    p->AddRow(lblData);

    // Prepared here but opened later: abre opens the invoice and FormShow the preferences.
    Q_NFe = new Query(QStringLiteral("Data_Base"), this);
    Q_NFe->SQL->SetText(QString::fromUtf8(SqlNota));
    Q_UsuarioPreferencias = new Query(QStringLiteral("Data_Base"), this);
    Q_UsuarioPreferencias->SQL->SetText(QString::fromUtf8(SqlPreferencias));

    // Stays closed until reabreLista sets its id_nota_fiscal parameter, so abre must run before
    // the list has rows.
    auto *lista = new Query(QStringLiteral("Data_Base"), this);
    lista->setObjectName(QStringLiteral("MainTable"));
    lista->SQL->SetText(QString::fromUtf8(SqlCartas));
    Grid = new DBGrid(p, QStringLiteral("cxGrid1"), lista);
    Grid->SetReadOnly(true);
    Grid->AddColumn(QStringLiteral("sequencial_evento"), QStringLiteral("Id Evento"), 70);
    Grid->AddColumn(QStringLiteral("numero_protocolo"), QStringLiteral("Protocolo"), 120);
    Grid->AddColumn(QStringLiteral("data_registro_evento"), QStringLiteral("Registrado em"), 130);
    Grid->AddColumn(QStringLiteral("criacao"), QStringLiteral("Criado em"), 170);
    Grid->AddColumn(QStringLiteral("texto_correcao"), QStringLiteral("Texto Correção"), 300);
    Grid->AddColumn(QStringLiteral("email"), QStringLiteral("Último Email"), 170);
    // A letter not yet mailed in red; the selected row white on navy.
    Grid->OnCellColors = [this, lista](int linha, DBGridColumn *, bool selecionada) {
        // Tested first, so a selected letter that was not mailed shows the selection colours and
        // not red.
        if (selecionada)
            return CellColors{QColor(10, 36, 106), QColor(Qt::white)};
        // The column joins date and user with ||, which gives null when either is null; that reads
        // as an empty text here and turns the row red.
        const QString email = Grid->Model()->ValueAt(linha, lista->FieldByName(QStringLiteral("email"))).toString();
        return CellColors{QColor(), email.trimmed().isEmpty() ? QColor(Qt::red) : QColor(Qt::black)};
    };
    p->AddRow(Grid);
    SetMainTable(lista);
    // The buttons depend on the current row, so each move in the grid evaluates them again.
    lista->AfterScroll += [this](DataSet &) { Atualiza_Tela(); };
    resize(900, 480);

    // Built together with the list and kept for its whole life, because exibirLog writes to its
    // log even when the dialog was never shown, as when an e-mail is sent again from the list.
    detalhe_ = new TF_CartaCorrecaoEletronicaDetalhe(this);
    F_CartaCorrecaoEletronicaDetalhe = detalhe_;
}

TF_CartaCorrecaoEletronica::~TF_CartaCorrecaoEletronica()
{
    // Each global is cleared only if it still refers to this list or its dialog, so closing one
    // list does not wipe the pointers of another created later.
    if (F_CartaCorrecaoEletronicaDetalhe == detalhe_)
        F_CartaCorrecaoEletronicaDetalhe = nullptr;
    if (F_CartaCorrecaoEletronica == this)
        F_CartaCorrecaoEletronica = nullptr;
}

QString TF_CartaCorrecaoEletronica::removeCaracteresEnter(const QString &texto)
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::removeCaracteresEnter(texto);
}

QString TF_CartaCorrecaoEletronica::chave() const
{
    // Reads the current row of Q_NFe, so it has a meaning only after abre has opened the invoice.
    return Q_NFe->FieldByName(QStringLiteral("chave_acesso")).AsString();
}

int TF_CartaCorrecaoEletronica::quantidadeCCe() const
{
    return ValorSQL(SqlQuantidade, {{"id", Variant(idNota_)}}).toInt();
}

// Loads the invoice, its captions and its letters. Returns false after a warning when the invoice
// does not exist or its situation is not "A"; idNota_ and Q_NFe have already changed by then,
// while the letter list has not been reopened.
bool TF_CartaCorrecaoEletronica::abre(double id_nota_fiscal)
{
    idNota_ = id_nota_fiscal;
    Q_NFe->Close();
    Q_NFe->ParamByName(QStringLiteral("id_nota_fiscal")).SetAsFloat(id_nota_fiscal);
    Q_NFe->Open();
    // IsEmpty comes first, so the situation is never read from a result without rows.
    if (Q_NFe->IsEmpty() || Q_NFe->FieldByName(QStringLiteral("situacao")).AsString() != QLatin1String("A")) {
        Dialogs::MessageBox(QStringLiteral("Somente é possível gerar carta de correção eletrônica para NFe Autorizada!"),
                            QStringLiteral("Atenção"), MsgDlgType::Warning, mbOK);
        return false;
    }
    // Document type 1 is taken as outgoing and captioned with customer and departure date; any
    // other value, null included, gets supplier and entry date.
    const bool saida = Q_NFe->FieldByName(QStringLiteral("tipo_documento")).AsInteger() == 1;
    lblCodigo->SetCaption(saida ? QStringLiteral("Código Cliente") : QStringLiteral("Código Fornecedor"));
    lblData->SetCaption(saida ? QStringLiteral("Data Saída") : QStringLiteral("Data Entrada"));
    lblNota->SetCaption(QStringLiteral("NF-e %1 série %2 - %3 - %4")
                            .arg(Q_NFe->FieldByName(QStringLiteral("numero_documento")).AsString(),
                                 Q_NFe->FieldByName(QStringLiteral("serie")).AsString(),
                                 Q_NFe->FieldByName(QStringLiteral("nome_dest")).AsString(), chave()));
    // A null value means no letter to look for, so the list stays where opening leaves it.
    reabreLista(Variant());
    // Starts the numbering afresh for this invoice. With letters 1 and 2 stored it is 3; if the
    // authority answers 573 to number 3, enviarCCE raises it to 4 and later keeps the higher of
    // the two, because the table still yields 3.
    idEvento_ = ValorSQL(SqlProximoEvento, {{"id", Variant(idNota_)}}).toInt();
    return true;
}

// An invoice that abre refuses ends in Abort before qtdeCCe is touched, so the caller's value
// stays. Otherwise qtdeCCe is counted before the window, which gives the caller a figure even if
// ShowModal throws, and again after it to take in letters sent meanwhile.
void TF_CartaCorrecaoEletronica::gerenciarCCE(double id_nota_fiscal, int &qtdeCCe)
{
    F_CartaCorrecaoEletronica = this;
    if (!abre(id_nota_fiscal))
        throw Abort();
    qtdeCCe = quantidadeCCe();
    ShowModal();
    qtdeCCe = quantidadeCCe();
}

void TF_CartaCorrecaoEletronica::reabreLista(const Variant &localiza)
{
    // Closed first so that reopening runs the query again and picks up rows written since.
    MainTable->Close();
    MainTable->ParamByName(QStringLiteral("id_nota_fiscal")).SetAsFloat(idNota_);
    MainTable->Open();
    if (!localiza.isNull())
        MainTable->Locate(QStringLiteral("id_nota_fiscal_cce"), localiza);
    // Called outright, so the buttons are right even if reopening or Locate does not fire
    // AfterScroll.
    Atualiza_Tela();
}

void TF_CartaCorrecaoEletronica::Atualiza_Tela()
{
    // The outer join returns one row for an invoice without letters, so IsEmpty alone would enable
    // the buttons; the null letter id tells that row apart. The pointer and Active tests come
    // first because the later ones need an open table.
    const bool temCarta = MainTable && MainTable->Active() && !MainTable->IsEmpty()
                          && !MainTable->FieldByName(QStringLiteral("id_nota_fiscal_cce")).IsNull();
    for (SpeedButton *b : {btnImprime, btnReenviarEmail, btnPreview})
        b->SetEnabled(temCarta);
}

void TF_CartaCorrecaoEletronica::FormShow(QObject *Sender)
{
    // Needs the invoice opened by abre, since setarParametrosCookie reads its company. The
    // preferences are read again on each showing, and the protocol and e-mail flag of an earlier
    // showing are dropped.
    TF_EntryGrid5::FormShow(Sender);
    protocolo_.clear();
    statusEmail_ = false;
    Q_UsuarioPreferencias->Close();
    Q_UsuarioPreferencias->Open();
    setarParametrosCookie();
    Atualiza_Tela();
}

void TF_CartaCorrecaoEletronica::B_NovoClick(QObject *)
{
    // The same dialog serves each new letter, so the text and log of the one before must be
    // cleared before it is shown.
    detalhe_->limparFormulario();
    detalhe_->ShowModal();
    Atualiza_Tela();
}

// Sets the gateway client up for the company that issued the invoice. The methods here that talk
// to the gateway call it again just before their request instead of relying on an earlier call.
void TF_CartaCorrecaoEletronica::setarParametrosCookie()
{
    cliente_.configurarParametrosEdoc(Q_NFe->FieldByName(QStringLiteral("codigo_empresa")).AsInteger());
}

void TF_CartaCorrecaoEletronica::exibirLog(const QString &texto, int cor)
{
    detalhe_->RichProgresso->AppendLines({texto}, CorDoTColor(cor));
    // Focus goes to the log only while the dialog is on screen; an e-mail sent again from the list
    // logs into a hidden one.
    if (detalhe_->isVisible())
        detalhe_->RichProgresso->setFocus();
    // Lets the window repaint between gateway calls, which block it. Waiting clicks are delivered
    // too, which is why enviarCCE disables the dialog's controls before its first message.
    Application::ProcessMessages();
}

CicloEdoc TF_CartaCorrecaoEletronica::ciclo()
{
    // A new cycle for each call, tied to this list's client and document type; its messages land
    // in the same log as the list's own.
    return CicloEdoc(cliente_, tipo_, [this](const QString &texto, int cor) { exibirLog(texto, cor); });
}

void TF_CartaCorrecaoEletronica::consultarNFeManagerEdoc()
{
    // Leaves its result in cStat_ and motivoConsulta_, which enviarCCE tests next; a note that is
    // not authorised is reported there and not by an exception.
    setarParametrosCookie();
    // The note's own line, read once: only an authorised note's line of
    // this key proves it (a page, an empty body, another key's line do not).
    const LeituraEdoc l = ciclo()
                              .consultaVarios({{QStringLiteral("limite"), QStringLiteral("1")},
                                               {QStringLiteral("Campos"), CamposConsulta},
                                               {QStringLiteral("Filtro"), QStringLiteral("chave=") + chave()}},
                                              {PedidoDaNota(chave())})
                              .value(0);
    // Both tests are needed: an accepted reading may still describe a note in another situation,
    // and an "A" in a reading that was not accepted proves nothing.
    const bool autorizada = l.eh(ClasseResposta::Aceito) && l.retorno.situacao == QLatin1String("A");
    cStat_ = autorizada ? QStringLiteral("AUTORIZADA") : l.retorno.situacao;
    // The gateway's description is used only from an accepted reading. Otherwise the text built
    // below names the key and adds the reading's reason in brackets when there is one, so that
    // enviarCCE never throws an empty message.
    motivoConsulta_ = l.eh(ClasseResposta::Aceito) ? l.retorno.descricaoRetorno.trimmed() : QString();
    if (motivoConsulta_.isEmpty() && !autorizada)
        motivoConsulta_ = QStringLiteral("A NFe de chave %1 não está autorizada no Gerenciador eDoc.").arg(chave())
                          + (l.motivo.isEmpty() ? QString() : QStringLiteral(" (") + l.motivo + u')');
    exibirLog(motivoConsulta_, clBlack);
}

// Sends the typed letter and stores it once accepted. A missing text or key raises Abort while the
// controls are still enabled. Inside the try, an Exception ends as a red log line and a box, so a
// plain return does not by itself mean that the letter was sent.
void TF_CartaCorrecaoEletronica::enviarCCE(QObject *)
{
    // A letter without text or a note without its key never reaches the gateway.
    if (::removeCaracteresEnter(detalhe_->MemoCorrecao->Text()).trimmed().isEmpty()) {
        // The text is tested after cleaning: a memo holding just a line break turns into two
        // blanks, which trim to nothing.
        Dialogs::MessageDlg(QStringLiteral("Informe o texto da correção!"), MsgDlgType::Warning, mbOK);
        detalhe_->MemoCorrecao->setFocus();
        throw Abort();
    }
    if (chave().trimmed().isEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("A NFe não possui chave de acesso: a carta de correção não pode ser enviada."),
                            MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    // The next number after the stored letters, or further when the
    // authority said the number was taken (573).
    idEvento_ = std::max(idEvento_, ValorSQL(SqlProximoEvento, {{"id", Variant(idNota_)}}).toInt());
    // Drops the results of an earlier attempt, so its protocol cannot be stored with this letter.
    cStat_.clear();
    protocolo_.clear();
    // From here the exits must enable the controls again, or the clerk could neither retry nor
    // leave by the button; both catch blocks do it as well.
    detalhe_->habilitarControles(false);
    detalhe_->RichProgresso->clear();
    exibirLog(QStringLiteral("Configurando transmissão"), clBlack);
    exibirLog(QStringLiteral("Consultando situação da NFe..."), clBlack);
    try {
        consultarNFeManagerEdoc();
        // The red line always tells why: a gateway that holds no such NF-e
        // answers no reason.
        if (cStat_ != QLatin1String("AUTORIZADA"))
            throw Exception(motivoConsulta_);

        // The letter as an event of the note, read once; it never moves
        // the note's situation, and it is recorded only when accepted.
        LeituraEdoc retorno;
        setarParametrosCookie();
        // The cleaned text goes to the authority, while the table later receives the memo as
        // typed.
        const QString correcao = ::removeCaracteresEnter(detalhe_->MemoCorrecao->Text()).trimmed();
        // The database server's clock, not the workstation's, in the form 2024-05-03T09:07:00. It
        // carries no offset; the state's fuso_horario is handed to CamposEventoCCe separately.
        const QString dhEvento = RetornaDataHoraServidor().toQDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
        retorno = ciclo()
                      .eventoDoDocumento(static_cast<int>(idNota_), QStringLiteral("NFe ") + Q_NFe->FieldByName(QStringLiteral("numero_documento")).AsString(),
                                         PedidoDaNota(chave()), QStringLiteral("envia"),
                                         CamposEventoCCe(chave(), dhEvento, Q_NFe->FieldByName(QStringLiteral("codigo_orgao_sefaz")).AsString(),
                                                         idEvento_, correcao, Q_NFe->FieldByName(QStringLiteral("fuso_horario")).AsString()),
                                         QString())
                      .leitura;
        if (retorno.eh(ClasseResposta::Aceito)) {
            cStat_ = QStringLiteral("AUTORIZADA");
            // Kept in a member because it is needed twice below: for the update of the stored
            // letter and for the message if storing fails.
            protocolo_ = retorno.retorno.protocolo;
            exibirLog(retorno.retorno.descricaoRetorno, clBlack);
        } else if (retorno.respostaDeErro || retorno.eh(ClasseResposta::Pendente) || retorno.eh(ClasseResposta::Desconhecido)) {
            // The gateway's own error, or a reply that proves nothing (the
            // letter may stand at the authority): nothing recorded.
            const QString texto = retorno.respostaDeErro ? retorno.motivo : TextoCartaIncerta(retorno.motivo);
            exibirLog(texto, clRed);
            detalhe_->habilitarControles(true);
            Dialogs::MessageDlg(QStringLiteral("Problemas ao enviar CCe!\r") + texto, MsgDlgType::Error, mbOK);
            return;
        } else {
            // A definite refusal: the authority's code replaces the status, so the 573 test below
            // can see it.
            cStat_ = retorno.retorno.codigoRetorno;
            exibirLog(retorno.retorno.descricaoRetorno.isEmpty() ? retorno.motivo : retorno.retorno.descricaoRetorno, clRed);
        }

        // A duplicate event: the next attempt takes the next number.
        if (cStat_ == QLatin1String("573"))
            ++idEvento_;
        // Thrown after the number was raised, so a retry after 573 already uses the next one. The
        // catch below logs it in red and enables the controls.
        if (cStat_ != QLatin1String("AUTORIZADA"))
            throw Exception(QStringLiteral("    > ") + cStat_ + QStringLiteral("\r\n    > \r\r") + QStringLiteral("Falha no envio, CCe não registrada."));

        Database &db = Base();
        // Declared outside the inner try because the reload after the commit has to find this
        // letter.
        double id = 0;
        // The authority holds the letter: a record that fails names its
        // protocol, so it can be written by hand.
        try {
            id = RetornaProximoSequencial(QStringLiteral("KAVRO_NFE.SQ_NOTA_FISCAL_CCE"));
            OwnTransaction t(db);
            Query q(db);
            q.SQL->SetText(QString::fromUtf8(SqlInsereCarta));
            q.ParamByName(QStringLiteral("id_nota_fiscal_cce")).SetAsFloat(id);
            q.ParamByName(QStringLiteral("id_nota_fiscal")).SetAsFloat(idNota_);
            // Stores the text as the clerk typed it, with accents and line breaks, not the cleaned
            // one that was sent.
            q.ParamByName(QStringLiteral("texto_correcao")).SetAsString(detalhe_->MemoCorrecao->Text());
            // Must be the number that went out in the event, since the next letter's number is
            // derived from this column.
            q.ParamByName(QStringLiteral("sequencial_evento")).SetAsInteger(idEvento_);
            q.ExecSQL();
            try {
                // After a failed statement PostgreSQL refuses further work in a transaction until
                // it goes back to a savepoint. With this one, a failing protocol update is undone
                // by itself and the inserted letter can still commit.
                ScopedSavepoint ponto(db, QStringLiteral("protocolo_cce"));
                Query p(db);
                p.SQL->SetText(QString::fromUtf8(SqlProtocolo));
                p.ParamByName(QStringLiteral("protocolo")).SetAsString(protocolo_);
                p.ParamByName(QStringLiteral("id")).SetAsFloat(id);
                p.ExecSQL();
                ponto.Release();
            } catch (const Exception &e) {
                // Logged and not thrown again, so the flow goes on to the commit and the letter is
                // kept without its protocol.
                exibirLog(QStringLiteral("Evento registrado porém houve erro ao recuperar número do protocolo! Erro ") + e.message(), clRed);
            }
            t.Commit();
        } catch (const Exception &e) {
            throw Exception(QStringLiteral("A CCe foi registrada no Manager e-Doc (protocolo %1), mas não foi gravada: ").arg(protocolo_)
                            + e.message());
        }
        exibirLog(QStringLiteral("CCe enviada com sucesso!"), clGreen);
        // Must come before the mailing, which takes the letter's id from the current row of the
        // list; Locate puts the new letter there.
        reabreLista(Variant(id));
        // The letter is already committed, so a mailing failure that reaches the catch below costs
        // only the e-mail. statusEmail_ is then still false, and B_GravaClick shows its advice to
        // send the mail again.
        EnviarXMLCCeDestinatario(false);
        detalhe_->habilitarControles(true);
    } catch (const Abort &) {
        // An Abort goes on to the caller without log line or box, but the controls must be enabled
        // first.
        detalhe_->habilitarControles(true);
        throw;
    } catch (const Exception &e) {
        detalhe_->habilitarControles(true);
        exibirLog(e.message(), clRed);
        Dialogs::MessageDlg(QStringLiteral("Ocorreu um erro durante a transmissão da CCe.\rVerifique a mensagem destacada em "
                                           "vermelho no campo \"Progresso da Operação\" !"),
                            MsgDlgType::Error, mbOK);
    }
}

void TF_CartaCorrecaoEletronica::EnviarXMLCCeDestinatario(bool reenviandoEmail)
{
    // Taken once at the start, so the date is written to this letter and the list returns to it
    // even if events run by exibirLog move the current row.
    const Variant carta = MainTable->FieldByName(QStringLiteral("id_nota_fiscal_cce")).Value();
    // Stays false on each early exit, whether there is no address or a request throws.
    statusEmail_ = false;
    exibirLog(QStringLiteral("Carregando dados de email do Destinatário..."), clBlack);
    const auto emails = AbreSQL(SqlEmails, {{"id_entidade", Q_NFe->FieldByName(QStringLiteral("codigo_entidade")).Value()}});
    // Having no address matters differently by caller: a resend was asked for, so it throws and
    // btnReenviarEmailClick shows it; after a fresh letter it is only logged, since the letter
    // itself stands.
    if (emails->IsEmpty()) {
        const QString texto = QStringLiteral("Não Existe Emails Cadastrados para o Destinatário.");
        if (reenviandoEmail)
            throw Exception(texto);
        exibirLog(texto, clRed);
        return;
    }
    exibirLog(QStringLiteral("Enviando XML para destinatarios..."), clBlack);
    QString ultimo;
    // One request per address. An exception leaves the loop at once: addresses before it have been
    // mailed, later ones have not, and the letter's last e-mail date stays as it was.
    for (emails->First(); !emails->Eof(); emails->Next()) {
        ultimo = emails->Fields(0).AsString();
        setarParametrosCookie();
        exibirLog(QStringLiteral("Configurando envio de email..."), clBlack);
        exibirLog(QStringLiteral("Carregando parâmetros..."), clBlack);
        const QString corpo = CorpoEmailCCe(ultimo, chave());
        exibirLog(QStringLiteral("Enviando email..."), clBlack);
        // The values go encoded in the lines, and the whole text encoded
        // again; sent only on the gateway's "OK".
        ExigeAceito(EnviaTextoEmailEdoc(cliente_, QStringLiteral("nfe"), corpo));
    }
    // Names only the last address: with three recipients, the third one is shown.
    if (reenviandoEmail)
        Dialogs::MessageDlg(QStringLiteral("XML da Carta de Correção Eletrônica enviado com sucesso para o Destinatário da NFe!\rEnviada para: ")
                                + ultimo,
                            MsgDlgType::Information, mbOK);
    else
        exibirLog(QStringLiteral("    > XML enviado para ") + ultimo, clBlack);
    // Set after the whole loop but before the database write, so a failure to record the date does
    // not count as a failed mailing.
    statusEmail_ = true;
    Database &db = Base();
    OwnTransaction t(db);
    Query q(db);
    q.SQL->SetText(QString::fromUtf8(SqlUltimoEmail));
    q.ParamByName(QStringLiteral("usuario")).SetAsString(RetornaUsuario());
    q.ParamByName(QStringLiteral("id")).SetValue(carta);
    q.ExecSQL();
    t.Commit();
    // Reads the new e-mail date back, which turns the row from red to black, and returns to the
    // same letter.
    reabreLista(carta);
}

void TF_CartaCorrecaoEletronica::btnReenviarEmailClick(QObject *)
{
    if (Dialogs::MessageBox(QStringLiteral("Deseja reenviar XML da Carta de Correção Eletrônica ?"), QStringLiteral("Atenção"),
                            MsgDlgType::Confirmation, mbYesNo)
        != ModalResult::Yes)
        return;
    try {
        // The true makes a missing address an exception, so it reaches the clerk through the box
        // below; the progress lines go to the hidden entry dialog.
        EnviarXMLCCeDestinatario(true);
    } catch (const Abort &) {
        throw;
    } catch (const Exception &e) {
        Dialogs::MessageDlg(QStringLiteral("Problemas ao reenviar e-mail!\r") + TraduzErro(e, this).Texto, MsgDlgType::Error, mbOK);
    }
}

QString TF_CartaCorrecaoEletronica::baixaPDF()
{
    // The request names the invoice key and no event number, so the row selected in the list plays
    // no part in it. Returns the path of the written file, which preview and local printing then
    // open.
    setarParametrosCookie();
    // The gateway's address only, its file a PDF fetched without the
    // cookie; the file takes the key's name in the user's private folder,
    // whatever the address says.
    const RespostaServicoEdoc pdf = ExigeAceito(BaixaPdfEdoc(cliente_, QStringLiteral("nfe"),
                                                             {{QStringLiteral("DOCUMENTO"), QStringLiteral("CCE")},
                                                              {QStringLiteral("ChaveNota"), chave()},
                                                              {QStringLiteral("url"), QStringLiteral("1")},
                                                              {QStringLiteral("ModoImpressao"), QStringLiteral("PDF")}}));
    const QString caminho = CaminhoArquivoPrivado(chave() + QStringLiteral(".pdf"));
    GravaArquivoEdoc(caminho, pdf.arquivo);
    return caminho;
}

void TF_CartaCorrecaoEletronica::btnPreviewClick(QObject *)
{
    AbreArquivo(baixaPDF(), this);
}

void TF_CartaCorrecaoEletronica::imprimeNoGerenciador(const QString &impressora)
{
    // Prints at the gateway without fetching a file. An empty printer name asks for the gateway's
    // default printer.
    setarParametrosCookie();
    ExigeAceito(ImprimeNoGateway(cliente_, QStringLiteral("nfe"),
                                 {{QStringLiteral("DOCUMENTO"), QStringLiteral("CCE")},
                                  {QStringLiteral("ChaveNota"), chave()},
                                  {QStringLiteral("Impressora"), impressora},
                                  {QStringLiteral("ModoImpressao"), QStringLiteral("Impressora")},
                                  {QStringLiteral("quantidade"), QStringLiteral("1")},
                                  {QStringLiteral("Url"), QStringLiteral("0")}}));
}

void TF_CartaCorrecaoEletronica::btnImprimeClick(QObject *)
{
    // Built anew for each use, unlike the entry dialog, so no choice from an earlier printing is
    // carried over.
    F_CartaCorrecaoEletronicaImpressao = new TF_CartaCorrecaoEletronicaImpressao(this);
    // Frees the dialog and nulls the global together, so the pointer is not left on a dead window.
    // It runs on the normal path and, through the catch, on any exception.
    const auto libera = [] {
        F_CartaCorrecaoEletronicaImpressao->Free();
        F_CartaCorrecaoEletronicaImpressao = nullptr;
    };
    try {
        F_CartaCorrecaoEletronicaImpressao->ShowModal();
    } catch (...) {
        libera();
        throw;
    }
    libera();
}

// --- Entry dialog ----------------------------------------------------------

TF_CartaCorrecaoEletronicaDetalhe::TF_CartaCorrecaoEletronicaDetalhe(TF_CartaCorrecaoEletronica *lista)
    : TF_DetailGrid5(lista), lista_(lista)
{
    setObjectName(QStringLiteral("F_CartaCorrecaoEletronicaDetalhe"));
    SetCaption(QStringLiteral("Carta de Correcao Eletrônica Detalhe"));
    B_Novo->SetVisible(false);
    // The inherited save button is the sending button here: its click runs enviarCCE, which does
    // the writing to the database.
    B_Grava->SetCaption(QStringLiteral("&OK"));
    Panel *p = Client();
    MemoCorrecao = new Memo(p, QStringLiteral("MemoCorrecao"));
    p->AddRow(QStringLiteral("Correção"), MemoCorrecao);
    RichProgresso = new RichEdit(p, QStringLiteral("RichProgresso"));
    RichProgresso->setReadOnly(true);
    p->AddRow(QStringLiteral("Progresso da Operação"), RichProgresso);
    resize(640, 420);
}

void TF_CartaCorrecaoEletronicaDetalhe::habilitarControles(bool habilitar)
{
    B_Grava->SetEnabled(habilitar);
    // The exit button is disabled too; clicks are still handled while a letter is being sent, and
    // one could otherwise close the dialog halfway.
    B_Sair->SetEnabled(habilitar);
    MemoCorrecao->setEnabled(habilitar);
}

void TF_CartaCorrecaoEletronicaDetalhe::limparFormulario()
{
    MemoCorrecao->clear();
    RichProgresso->clear();
}

void TF_CartaCorrecaoEletronicaDetalhe::B_GravaClick(QObject *)
{
    // An Abort from here skips the rest, so a missing text or key leaves the dialog open without a
    // second message.
    lista_->enviarCCE(this);
    // Keeps the dialog open with the text and the red log line, so the clerk can correct and send
    // again.
    if (lista_->getcStat() != QLatin1String("AUTORIZADA"))
        return;
    // Separates a letter that was also mailed from one that stands but whose mail did not go out;
    // both close the dialog with OK.
    if (lista_->getcStatusEmail())
        Dialogs::MessageDlg(QStringLiteral("Carta de Correção enviada com sucesso! "), MsgDlgType::Information, mbOK);
    else
        Dialogs::MessageDlg(QStringLiteral("Carta de Correção enviada com sucesso! \rATENÇÃO: Ocorreu um erro de envio de e-mail do "
                                           "xml ao destinatário. Por favor execute o reenvio de e-mail manualmente na tela anterior."),
                            MsgDlgType::Warning, mbOK);
    SetModalResult(ModalResult::OK);
}

void TF_CartaCorrecaoEletronicaDetalhe::B_SairClick(QObject *)
{
    SetModalResult(ModalResult::Cancel);
}

// --- Print dialog ----------------------------------------------------------

TF_CartaCorrecaoEletronicaImpressao::TF_CartaCorrecaoEletronicaImpressao(TF_CartaCorrecaoEletronica *lista)
    : TF_Single_Form5(lista), lista_(lista)
{
    setObjectName(QStringLiteral("F_CartaCorrecaoEletronicaImpressao"));
    SetCaption(QStringLiteral("Carta de Correção Eletrônica - Impressão"));
    btnImprime = AddButton(QStringLiteral("btnImprime"), QStringLiteral("&Imprime"));
    btnImprime->OnClick = [this](QObject *s) { btnImprimeClick(s); };
    Panel *p = Client();
    cbUtilizarGerenciador = new CheckBox(p, QStringLiteral("cbUtilizarGerenciador"), QStringLiteral("Utilizar Gerenciador eDoc"));
    cmbImpressora = new ComboBox(p, QStringLiteral("cmbImpressora"));
    // Names cannot be typed, so the choice is limited to the printers in the gateway's list.
    cmbImpressora->setEditable(false);
    p->AddRow(cbUtilizarGerenciador);
    p->AddRow(cmbImpressora);
    cbUtilizarGerenciador->OnClick = [this](QObject *) { cbUtilizarGerenciadorClick(); };
    resize(420, 160);
}

void TF_CartaCorrecaoEletronicaImpressao::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    Query &pref = *lista_->Q_UsuarioPreferencias;
    // The list opens this query when it is shown, so normally it is already active.
    if (!pref.Active())
        pref.Open();
    // A user without a preferences row starts with gateway printing switched off.
    const bool usa = !pref.IsEmpty() && pref.FieldByName(QStringLiteral("utiliza_impressao_edoc")).AsInteger() != 0;
    cbUtilizarGerenciador->SetChecked(usa);
    // Called directly, so the printer box is filled and shown or hidden even if SetChecked does
    // not fire OnClick.
    cbUtilizarGerenciadorClick();
}

void TF_CartaCorrecaoEletronicaImpressao::cbUtilizarGerenciadorClick()
{
    // Emptied first, because the list is added again on each tick and would otherwise hold each
    // printer twice.
    cmbImpressora->clear();
    cmbImpressora->setVisible(cbUtilizarGerenciador->Checked());
    if (!cbUtilizarGerenciador->Checked())
        return;
    Query &parametros = lista_->cliente().Q_Parametros();
    // A closed or empty parameters query counts as an empty printer list and not as an error.
    const QString lista = parametros.Active() && !parametros.IsEmpty()
                              ? parametros.FieldByName(QStringLiteral("impressoras_edoc")).AsString()
                              : QString();
    cmbImpressora->addItems(ImpressorasEdoc(lista));
    Query &pref = *lista_->Q_UsuarioPreferencias;
    const QString preferida = pref.Active() && !pref.IsEmpty() ? pref.FieldByName(QStringLiteral("impressora_edoc")).AsString() : QString();
    const int i = cmbImpressora->findText(preferida);
    // findText gives -1 for a printer that is not in the list, and the first entry is taken
    // instead; a preferred printer found at position 2 stays selected.
    cmbImpressora->SetItemIndex(i >= 0 ? i : 0);
}

void TF_CartaCorrecaoEletronicaImpressao::btnImprimeClick(QObject *)
{
    if (cbUtilizarGerenciador->Checked()) {
        // The first entry is the gateway's default printer.
        lista_->imprimeNoGerenciador(cmbImpressora->ItemIndex() <= 0 ? QString() : cmbImpressora->Text());
    } else {
        // Without the gateway's printing, the PDF is fetched to the user's private folder and
        // printed from this machine.
        ImprimeArquivo(lista_->baixaPDF(), this);
    }
    // Reached from both branches; an exception while fetching or printing leaves the method before
    // this message.
    Dialogs::MessageDlg(QStringLiteral("Documento impresso na impressora padrão!"), MsgDlgType::Information, mbOK);
}

} // namespace U_CartaCorrecaoEletronica
