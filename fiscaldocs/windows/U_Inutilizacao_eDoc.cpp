/*
 * Has the gateway disable a typed range of document numbers and records it once accepted.
 * B_GravaClick checks the typed row, asks for confirmation and calls inutiliza, which builds the
 * request from the company's gateway parameters and hands InutilizaFaixa a callback,
 * validaRetornoInutilizacao, that saves the row. The document kind, the last protocol and the last
 * message live in variables shared by the windows, and the kind must be set before the window is
 * shown, since both the list and the request depend on it. The row's id is drawn at the first edit
 * and kept until limpaLinha resets it.
 */
#include "fiscaldocs/windows/U_Inutilizacao_eDoc.h"

#include "fiscaldocs/gateway/CicloEdoc.h"
#include "fiscaldocs/windows/RegrasJanelasEdoc.h"
#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/U_Erro.h"
#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

U_Inutilizacao_eDoc::TF_Inutilizacao_eDoc *F_Inutilizacao_eDoc = nullptr;

namespace U_Inutilizacao_eDoc {

namespace {

// The unit's state, one for every window, as the manager sets it.
double TipoDocumento = 0;
// Both hold the last accepted reply; a refused request leaves them as they were.
QString ProtocoloRetorno;
QString MensagemRetorno;

// With :tipo = 0 the series is not filtered; otherwise only the company's serie_nfse is listed. If
// the company has no parameters row, or a null serie_nfse, the comparison yields null and the list
// comes out empty. The id breaks ties between rows of the same creation time.
const char *const SqlInutilizacoes = R"(SELECT i.serie, i.numero_inicial, i.numero_final,
       substr(i.motivo, 1, 250) AS motivo_formatado, i.data_criacao, i.numero_protocolo,
       i.usuario_criacao, i.indicador_operacao, i.id_inutilizacao_nfe
  FROM kavro_mat.inutilizacao_nfe i
 WHERE i.codigo_empresa = :empresa
   AND i.numero_protocolo IS NOT NULL
   AND (:tipo = 0
        OR i.serie = (SELECT p.serie_nfse FROM kavro_ven.parametros p WHERE p.codigo_empresa = i.codigo_empresa))
 ORDER BY i.data_criacao DESC, i.id_inutilizacao_nfe DESC)";

// Date and user come from the database session and not from the workstation, so they are not among
// the parameters.
const char *const SqlInsere = R"(INSERT INTO kavro_mat.inutilizacao_nfe
       (id_inutilizacao_nfe, serie, numero_inicial, numero_final, data_criacao, usuario_criacao, motivo,
        codigo_empresa, numero_protocolo, indicador_operacao)
VALUES (:id_inutilizacao_nfe, :serie, :numero_inicial, :numero_final, kavro.sysdate(), current_user, :motivo,
        :codigo_empresa, :numero_protocolo, :indicador_operacao))";

// The server's two-digit year.
const char *const SqlAno = "SELECT to_char(kavro.sysdate(), 'YY')";

} // namespace

void TF_Inutilizacao_eDoc::setarTipoInutilizacao(double pnota_servico_eletronica) { TipoDocumento = pnota_servico_eletronica; }
double TF_Inutilizacao_eDoc::tipoInutilizacao() { return TipoDocumento; }
void TF_Inutilizacao_eDoc::setarProtocolo(const QString &protocolo) { ProtocoloRetorno = protocolo; }
void TF_Inutilizacao_eDoc::setarRetorno(const QString &retorno) { MensagemRetorno = retorno; }
QString TF_Inutilizacao_eDoc::protocolo() { return ProtocoloRetorno; }
QString TF_Inutilizacao_eDoc::retorno() { return MensagemRetorno; }

TF_Inutilizacao_eDoc::TF_Inutilizacao_eDoc(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    setObjectName(QStringLiteral("F_Inutilizacao_eDoc"));
    SetCaption(QStringLiteral("Inutilização"));
    // A row starts by itself at the first edit, so B_Novo is not offered here.
    B_Novo->SetVisible(false);
    B_Grava->SetCaption(QStringLiteral("&Inutilizar"));
    B_Grava->SetHint(QStringLiteral("Inutiliza faixa de numeração"));

    Panel *p = Client();
    DBEdit1 = new Edit(p, QStringLiteral("DBEdit1"));
    DBEdit1->setMaxLength(3);
    DBEdit2 = new Edit(p, QStringLiteral("DBEdit2"));
    DBEdit3 = new Edit(p, QStringLiteral("DBEdit3"));
    DBEdit1->SetNumerico(3);
    for (Edit *e : {DBEdit2, DBEdit3}) {
        // Nine characters cap each end of the range at 999999999, well within the 64-bit integer
        // inutiliza converts it to.
        e->setMaxLength(9);
        e->SetNumerico(9);
    }
    DBEdit4 = new Edit(p, QStringLiteral("DBEdit4"));
    DBEdit4->setMaxLength(60);
    // The item index is stored directly as the indicator (0 Entrada, 1 Saída), so the entries must
    // keep this order.
    cmbOperacao = new ComboBox(p, QStringLiteral("cmbOperacao"), {QStringLiteral("0 - Entrada"), QStringLiteral("1 - Saída")});
    cmbOperacao->setEditable(false);
    cmbOperacao->SetItemIndex(1);
    p->AddRow(QStringLiteral("Série"), DBEdit1);
    p->AddRow(QStringLiteral("Faixa Inicial"), DBEdit2);
    p->AddRow(QStringLiteral("Faixa Final"), DBEdit3);
    p->AddRow(QStringLiteral("Motivo"), DBEdit4);
    p->AddRow(QStringLiteral("Operação"), cmbOperacao);
    // textEdited fires for the user's typing and not for changes made by code, so the clear()
    // calls in limpaLinha do not start a new row.
    for (Edit *e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4})
        connect(e, &QLineEdit::textEdited, this, [this] { iniciaLinha(); });
    FirstTabField = DBEdit1;

    Q_Inutilizacoes = new Query(QStringLiteral("Data_Base"), this);
    Q_Inutilizacoes->setObjectName(QStringLiteral("Q_Inutilizacoes"));
    Q_Inutilizacoes->SQL->SetText(QString::fromUtf8(SqlInutilizacoes));
    cxGrid1DBTableView1 = new DBGrid(p, QStringLiteral("cxGrid1DBTableView1"), Q_Inutilizacoes);
    cxGrid1DBTableView1->SetReadOnly(true);
    cxGrid1DBTableView1->AddColumn(QStringLiteral("serie"), QStringLiteral("Série"), 50);
    cxGrid1DBTableView1->AddColumn(QStringLiteral("numero_inicial"), QStringLiteral("Faixa Inicial"), 80);
    cxGrid1DBTableView1->AddColumn(QStringLiteral("numero_final"), QStringLiteral("Faixa Final"), 80);
    cxGrid1DBTableView1->AddColumn(QStringLiteral("motivo_formatado"), QStringLiteral("Motivo"), 220);
    cxGrid1DBTableView1->AddColumn(QStringLiteral("data_criacao"), QStringLiteral("Data"), 120);
    cxGrid1DBTableView1->AddColumn(QStringLiteral("numero_protocolo"), QStringLiteral("Protocolo"), 120);
    cxGrid1DBTableView1->AddColumn(QStringLiteral("usuario_criacao"), QStringLiteral("Usuário"), 80);
    cxGrid1DBTableView1->AddColumn(QStringLiteral("indicador_operacao"), QStringLiteral("Operação"), 60);
    p->AddRow(cxGrid1DBTableView1);
    resize(820, 480);
}

void TF_Inutilizacao_eDoc::FormShow(QObject *Sender)
{
    // After the base class has prepared the window, the list is read for the current kind and
    // whatever an earlier showing left typed is dropped together with its id.
    TF_DetailGrid5::FormShow(Sender);
    abreLista();
    limpaLinha();
}

void TF_Inutilizacao_eDoc::abreLista()
{
    Q_Inutilizacoes->Close();
    Q_Inutilizacoes->ParamByName(QStringLiteral("empresa")).SetValue(RetornaEmpresa());
    // A non-zero kind collapses to 1, because the query tests for 0 alone.
    Q_Inutilizacoes->ParamByName(QStringLiteral("tipo")).SetAsInteger(TipoDocumento == 0 ? 0 : 1);
    Q_Inutilizacoes->Open();
}

void TF_Inutilizacao_eDoc::iniciaLinha()
{
    // A non-zero id marks a started row. Later keystrokes stop here and take no further sequence
    // numbers, and a retry after a failed request keeps the same id.
    if (id_ != 0)
        return;
    id_ = RetornaProximoSequencial(QStringLiteral("kavro_mat.sq_inutilizacao_nfe"));
    indicador_ = cmbOperacao->ItemIndex();
}

// Setting the id back to 0 makes the next edit draw a new one. The chosen operation is left in
// place for the next range.
void TF_Inutilizacao_eDoc::limpaLinha()
{
    id_ = 0;
    for (Edit *e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4})
        e->clear();
}

void TF_Inutilizacao_eDoc::B_GravaClick(QObject *)
{
    // What the clerk typed is checked before he is asked.
    verifica();
    if (Dialogs::MessageDlg(QStringLiteral("Deseja realmente Inutilizar essa faixa de numeração?"), MsgDlgType::Confirmation,
                            mbYesNo)
        == ModalResult::Yes)
        inutiliza();
}

void TF_Inutilizacao_eDoc::verifica()
{
    // Abort unwinds out of B_GravaClick before the question is asked. The box has already given
    // the reason, so the exception needs no text of its own.
    RecusaInutilizacao recusa;
    if (!VerificaInutilizacao(DBEdit1->text(), DBEdit2->text(), DBEdit3->text(), DBEdit4->text(), recusa)) {
        Dialogs::MessageDlg(recusa.mensagem, recusa.aviso ? MsgDlgType::Warning : MsgDlgType::Error, mbOK);
        throw Abort();
    }
}

void TF_Inutilizacao_eDoc::inutiliza()
{
    // inutiliza is public, so it repeats the check for callers that do not come through the
    // button. It runs outside the try, which keeps a refusal out of the error box below.
    verifica();
    // Covers fields filled by code, where no keystroke has started the row; without it the insert
    // would use id 0.
    iniciaLinha();
    try {
        const int empresa = RetornaEmpresa().toInt();
        if (!cliente_.configurarParametrosEdoc(empresa))
            throw Abort();
        Query &parametros = cliente_.Q_Parametros();
        // The two digits pass through an integer, so '26' stays "26" while '09' becomes "9".
        const QString ano = QString::number(ValorSQL(SqlAno, {}).toString().toInt());
        const QString caminho = TipoDocumento == 0 ? QStringLiteral("/ManagerAPIWeb/nfe/inutiliza")
                                                   : QStringLiteral("/ManagerAPIWeb/nfse/inutiliza");
        const QString pasta = TipoDocumento == 0 ? QStringLiteral("nfe") : QStringLiteral("nfse");
        // Recorded only on the gateway's acceptance, with its protocol.
        const DesfechoInutilizacao d = InutilizaFaixa(
            cliente_, pasta,
            {{QStringLiteral("Grupo"), parametros.FieldByName(QStringLiteral("grupo")).AsString()},
             {QStringLiteral("CNPJ"), parametros.FieldByName(QStringLiteral("cnpj")).AsString()},
             {QStringLiteral("Ano"), ano},
             {QStringLiteral("Serie"), DBEdit1->text().trimmed()},
             {QStringLiteral("NFIni"), QString::number(DBEdit2->text().trimmed().toLongLong())},
             {QStringLiteral("NFFin"), QString::number(DBEdit3->text().trimmed().toLongLong())},
             {QStringLiteral("Justificativa"), DBEdit4->text()}},
            [this](const LeituraEdoc &aceita) { validaRetornoInutilizacao(aceita.retorno.retorno_completo); });
        // validaException does not return, so the test after it sees only the remaining outcomes.
        // Both throws land in the handler below and end in the same box.
        if (d.eh(DesfechoInutilizacao::Fim::Recusada))
            validaException(d.leitura.retorno.retorno_completo);
        if (!d.eh(DesfechoInutilizacao::Fim::Inutilizada))
            throw Exception(d.mensagem);
    } catch (const Abort &) {
        // Caught ahead of Exception so that an Abort passes on unchanged and brings up no error
        // box.
        throw;
    } catch (const Exception &e) {
        // The clerk has seen the text once this box closes, so callers get a plain Abort and have
        // nothing left to show.
        Dialogs::MessageDlg(QStringLiteral("Problemas ao inutilizar faixa de numeração!\r") + TraduzErro(e, this).Texto,
                            MsgDlgType::Error, mbOK);
        throw Abort();
    }
}

void TF_Inutilizacao_eDoc::validaException(const QString &retorno)
{
    throw Exception(MensagemRecusaInutilizacao(retorno));
}

void TF_Inutilizacao_eDoc::validaRetornoInutilizacao(const QString &retorno)
{
    // Runs as the callback of inutiliza while the edits still hold the row that was sent; the
    // insert below reads them again, so they must not be cleared before it.
    const auto [protocoloLido, mensagem] = LeRetornoInutilizacao(retorno);
    setarProtocolo(protocoloLido);
    setarRetorno(mensagem);
    Database &db = *Database::FindDatabase(QStringLiteral("Data_Base"));
    OwnTransaction t(db);
    Query q(db);
    q.SQL->SetText(QString::fromUtf8(SqlInsere));
    q.ParamByName(QStringLiteral("id_inutilizacao_nfe")).SetAsFloat(id_);
    q.ParamByName(QStringLiteral("serie")).SetAsString(DBEdit1->text().trimmed());
    // The ends are bound as typed, while the request sends them as integers: "000012" goes out as
    // 12 and is bound here as "000012".
    q.ParamByName(QStringLiteral("numero_inicial")).SetAsString(DBEdit2->text().trimmed());
    q.ParamByName(QStringLiteral("numero_final")).SetAsString(DBEdit3->text().trimmed());
    q.ParamByName(QStringLiteral("motivo")).SetAsString(DBEdit4->text());
    q.ParamByName(QStringLiteral("codigo_empresa")).SetValue(RetornaEmpresa());
    q.ParamByName(QStringLiteral("numero_protocolo")).SetAsString(protocoloLido);
    q.ParamByName(QStringLiteral("indicador_operacao")).SetAsInteger(indicador_);
    q.ExecSQL();
    t.Commit();
    // The row is cleared only after the commit, so a failed insert leaves the typed values in
    // place. Clearing before the box also means the accepted range is no longer in the fields
    // while the message is open.
    limpaLinha();
    Dialogs::MessageDlg(mensagem, MsgDlgType::Information, mbOK);
    // Reopened after the commit, so the new range can appear; the newest creation date sorts
    // first.
    abreLista();
}

} // namespace U_Inutilizacao_eDoc
