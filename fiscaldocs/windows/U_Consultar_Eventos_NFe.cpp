/*
 * Shows one NF-e with the events kept for it, fetches further ones from the gateway and saves the
 * ticked ones as XML files. abre has to run first: it loads Q_NFe, from which the fetch takes the
 * company and the access key, and sets idNota_, under which new events are inserted. A fetch goes
 * from the gateway's text through LeEventosNFe into the table, and the grid is then read again
 * from there. Ticks live only in the rows held by Q_Eventos, where selecionar sets them and
 * baixarXML reads them.
 */
#include "fiscaldocs/windows/U_Consultar_Eventos_NFe.h"

#include "fiscaldocs/gateway/ServicosEdoc.h"
#include "fiscaldocs/windows/RegrasJanelasEdoc.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "platform/db/MarcaLinhas.h"
#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

// Set when ConsultaEventosNFe shows a window, not by the constructor, and put back to null by that
// window's destructor.
U_Consultar_Eventos_NFe::TF_Consultar_Eventos_NFe *F_Consultar_Eventos_NFe = nullptr;

namespace U_Consultar_Eventos_NFe {

namespace {

// The invoice's header. The product's header query is the union of two
// equal selections, for a company of country 5860 and for any other: the
// row shows whenever the configuration names the company's country.
const char *const SqlNota = R"(SELECT n.id_nota_fiscal, n.codigo_empresa, n.numero_documento, n.serie, n.chave_acesso,
       v.cnpj_emitente AS cnpj_emit,
       CASE WHEN n.tipo_documento = 1 THEN 'Saída' ELSE 'Entrada' END AS tipo,
       n.id_entidade_dest, e.nome AS nome_dest, n.data_emissao, n.valor_total,
       substr(kavro_nfe.descricao_situacao(n.situacao), 1, 100) AS situacao_nota,
       substr(kavro_nfe.descricao_forma_emissao(n.forma_emissao), 1, 100) AS modo,
       n.numero_protocolo || ' - ' || to_char(n.data_autorizacao, 'DD/MM/YYYY HH24:MI:SS') AS protocolo,
       n.numero_protocolo_cancelamento || ' - ' || to_char(n.data_cancelamento, 'DD/MM/YYYY HH24:MI:SS')
           AS protocolo_cancelamento, n.usuario_cancelamento,
       kavro_nfe.pkg_nota_fiscal__linha_digitavel_nota(n.id_nota_fiscal) AS linha_digitavel,
       n.usuario_criacao
  FROM kavro_nfe.nota_fiscal n
  LEFT JOIN kavro_nfe.vw_nfe2 v ON v.id_nota_fiscal = n.id_nota_fiscal
  LEFT JOIN kavro_ven.entidade e ON e.id_entidade = n.id_entidade_dest
 CROSS JOIN kavro.config_kavro k
 WHERE n.id_nota_fiscal = :id_nota_fiscal
   AND k.codigo_pais_empresa IS NOT NULL)";

// The tick is a constant 0 and no table column, so each opening starts with nothing ticked. The id
// comes from a sequence, so ordering by it lists the events in the order they were recorded.
const char *const SqlEventos = R"(SELECT 0 AS "check", ev.id_nota_fiscal_eventos, ev.data_hora, ev.tipo, ev.protocolo,
       ev.situacao, ev.motivo, ev.xml
  FROM kavro_nfe.nota_fiscal_eventos ev
 WHERE ev.id_nota_fiscal = :id_nota_fiscal
 ORDER BY ev.id_nota_fiscal_eventos)";

// An event is kept once per invoice and gateway handle: a second fetch, or
// another clerk's at the same moment, leaves the row as it is.
const char *const SqlInsereEvento = R"(INSERT INTO kavro_nfe.nota_fiscal_eventos
       (id_nota_fiscal_eventos, id_nota_fiscal, handle_edoc, data_hora, tipo, protocolo, situacao, motivo, xml)
VALUES (nextval('kavro_nfe.sq_nota_fiscal_eventos'), :id_nota_fiscal, :handle_edoc, :data_hora, :tipo, :protocolo,
        :situacao, :motivo, :xml)
ON CONFLICT (id_nota_fiscal, handle_edoc) DO NOTHING)";

// LeEventosNFe gets only the reply and the delimiter, not this list, so a change of fields or of
// their order here has to be checked against that reader.
const QString CamposEventos = QStringLiteral("handle,datahoraevento,tipo,protocolo,situacao,motivo,xmldestinatario");

} // namespace

// Builds the controls and gives both queries their SQL but opens neither; the label and the grid
// stay empty until abre supplies the invoice.
TF_Consultar_Eventos_NFe::TF_Consultar_Eventos_NFe(QWidget *Owner) : TF_Single_Form5(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_Consultar_Eventos_NFe"));
    SetCaption(QStringLiteral("Consultar Eventos NF-e"));
    btnSair = B_Sair;
    btnSair->SetCaption(QStringLiteral("&Sair"));
    btnLocalizar = AddButton(QStringLiteral("btnLocalizar"), QStringLiteral("&Localizar"));
    btnBaixarXML = AddButton(QStringLiteral("btnBaixarXML"), QStringLiteral("&Baixar XML"));
    btnLocalizar->OnClick = [this](QObject *s) { btnLocalizarClick(s); };
    // Called without a folder, so the button makes baixarXML ask for one.
    btnBaixarXML->OnClick = [this](QObject *) { baixarXML(); };

    Panel *p = Client();
    Q_NFe = new Query(QStringLiteral("Data_Base"), this);
    Q_NFe->SQL->SetText(QString::fromUtf8(SqlNota));
    lblNota = new Label(p, QStringLiteral("lblNota"), QString());
    lblNota->setWordWrap(true);
    p->AddRow(lblNota);
    // The header text hangs on the query's opening, so whoever reopens Q_NFe refreshes the label
    // too. An id that finds no invoice blanks it instead of leaving the previous one's data.
    Q_NFe->AfterOpen += [this](DataSet &q) {
        if (q.IsEmpty()) {
            lblNota->SetCaption(QString());
            return;
        }
        const auto v = [&q](const char *c) { return q.FieldByName(QString::fromLatin1(c)).AsString(); };
        // The fourteen values are given in one arg call, which replaces the markers in a single
        // pass: a name that happens to contain "%7" is not expanded again. Their order must follow
        // the marker numbers. The value is formatted the Brazilian way, 1234.5 becoming
        // "1.234,50".
        lblNota->SetCaption(QStringLiteral("Id: %1   %2   Número: %3   Chave: %4\nDestinatário: %5 - %6   Emissão: %7   Valor: %8\n"
                                           "Situação: %9   Modo: %10   Protocolo: %11   Criado por: %12\n"
                                           "Cancelamento: %13   Usuário: %14")
                                .arg(v("id_nota_fiscal"), v("tipo"), v("numero_documento"), v("chave_acesso"), v("id_entidade_dest"),
                                     v("nome_dest"), v("data_emissao"),
                                     QLocale(QLocale::Portuguese, QLocale::Brazil)
                                         .toString(q.FieldByName(QStringLiteral("valor_total")).AsFloat(), 'f', 2),
                                     v("situacao_nota"), v("modo"), v("protocolo"), v("usuario_criacao"), v("protocolo_cancelamento"),
                                     v("usuario_cancelamento")));
    };

    Q_Eventos = new Query(QStringLiteral("Data_Base"), this);
    Q_Eventos->SQL->SetText(QString::fromUtf8(SqlEventos));
    // The tick has no column to be written to; with cached updates a change to it stays in memory
    // with the fetched rows, and nothing here applies it to the database.
    Q_Eventos->SetCachedUpdates(true);
    cxGrid1 = new DBGrid(p, QStringLiteral("cxGrid1"), Q_Eventos);
    DBGridColumn *marca = cxGrid1->AddColumn(QStringLiteral("check"), QString(), 30);
    marca->CheckBox = true;
    // The event's own data is read-only, which leaves the tick as the one column the clerk can
    // change.
    for (const auto &[campo, titulo] : QList<QPair<QString, QString>>{{QStringLiteral("data_hora"), QStringLiteral("Data Hora")},
                                                                     {QStringLiteral("tipo"), QStringLiteral("Evento")},
                                                                     {QStringLiteral("protocolo"), QStringLiteral("Protocolo")},
                                                                     {QStringLiteral("situacao"), QStringLiteral("Situação")},
                                                                     {QStringLiteral("motivo"), QStringLiteral("Retorno SEFAZ")}})
        cxGrid1->AddColumn(campo, titulo, 140)->ReadOnly = true;
    p->AddRow(cxGrid1);
    QWidget *barra = Barra(p);
    b_SelecionarTodos = Botao(barra, QStringLiteral("b_SelecionarTodos"), QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = Botao(barra, QStringLiteral("b_DesmarcarTodos"), QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = Botao(barra, QStringLiteral("b_InverterSelecao"), QStringLiteral("Inverter Seleção"));
    b_SelecionarTodos->OnClick = [this](QObject *) { selecionar(1); };
    b_DesmarcarTodos->OnClick = [this](QObject *) { selecionar(0); };
    b_InverterSelecao->OnClick = [this](QObject *) { selecionar(2); };
    resize(900, 520);
}

TF_Consultar_Eventos_NFe::~TF_Consultar_Eventos_NFe()
{
    // Another window may have taken the pointer since; only the one it still names may clear it.
    if (F_Consultar_Eventos_NFe == this)
        F_Consultar_Eventos_NFe = nullptr;
}

void TF_Consultar_Eventos_NFe::abre(double id_nota_fiscal)
{
    // Kept apart from the queries because the inserts of btnLocalizarClick use it as the owner of
    // each new event.
    idNota_ = id_nota_fiscal;
    // Both statements name their parameter alike, so one loop serves them. Each is closed first so
    // that the new id takes effect on opening.
    for (Query *q : {Q_NFe, Q_Eventos}) {
        q->Close();
        q->ParamByName(QStringLiteral("id_nota_fiscal")).SetAsFloat(id_nota_fiscal);
        q->Open();
    }
}

void TF_Consultar_Eventos_NFe::ConsultaEventosNFe(double id_nota_fiscal)
{
    F_Consultar_Eventos_NFe = this;
    abre(id_nota_fiscal);
    ShowModal();
}

// Each way out before the insert loop is an Abort, so a refused, failed or empty consultation
// changes neither the table nor the grid.
void TF_Consultar_Eventos_NFe::btnLocalizarClick(QObject *)
{
    // The invoice's own company decides which gateway parameters are used; the current company
    // stands in only when no invoice was found.
    const int empresa = Q_NFe->IsEmpty() ? RetornaEmpresa().toInt() : Q_NFe->FieldByName(QStringLiteral("codigo_empresa")).AsInteger();
    if (!cliente_.configurarParametrosEdoc(empresa, Variant(), ColunasEdoc::Xml))
        throw Abort();
    const RespostaServicoEdoc lido =
        ConsultaTextoEdoc(cliente_, QStringLiteral("/ManagerAPIWeb/nfe/consulta"),
                          {{QStringLiteral("Campos"), CamposEventos},
                           {QStringLiteral("Visao"), QStringLiteral("TspdVWEventos")},
                           {QStringLiteral("Filtro"), QStringLiteral("chavenota=") + Q_NFe->FieldByName(QStringLiteral("chave_acesso")).AsString()}},
                          QStringLiteral("Consulta dos eventos"));
    // Tested before aceito() so that an error the gateway put into words reaches the clerk in
    // those words, as a warning.
    if (lido.leitura.respostaDeErro) {
        Dialogs::MessageDlg(QStringLiteral("Ocorreu um erro ao executar consulta: \"") + lido.texto + u'"', MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    // A page, an empty reply or no reply is no list of events: nothing is
    // recorded and the clerk is told, never "no events".
    if (!lido.aceito()) {
        Dialogs::MessageDlg(QStringLiteral("Erro ao executar consulta:") + lido.falha(), MsgDlgType::Error, mbOK);
        throw Abort();
    }
    const QString &resposta = lido.texto;
    // Having no events comes as an accepted reply with this phrase in it, so it has to be caught
    // before the text is split into events.
    if (resposta.contains(QLatin1String("Nenhum registro encontrado"))) {
        Dialogs::MessageDlg(QStringLiteral("Nenhum registro encontrado."), MsgDlgType::Information, mbOK);
        throw Abort();
    }
    // The reply is split with the client's delimiter, so the client has to be configured before
    // this point.
    const QList<EventoNFe> eventos = LeEventosNFe(resposta, cliente_.delimitador());
    Database &db = *Database::FindDatabase(QStringLiteral("Data_Base"));
    for (const EventoNFe &e : eventos) {
        // Each event on its own: one that fails leaves those before it kept.
        OwnTransaction t(db);
        Query q(db);
        q.SQL->SetText(QString::fromUtf8(SqlInsereEvento));
        q.ParamByName(QStringLiteral("id_nota_fiscal")).SetAsFloat(idNota_);
        q.ParamByName(QStringLiteral("handle_edoc")).SetAsFloat(e.handle);
        // Only the day is taken from the event and the time is set to midnight. Events of one day
        // therefore share the same data_hora, and the id is what keeps them in order.
        q.ParamByName(QStringLiteral("data_hora")).SetAsDateTime(DateTime::fromDateTime(e.data.year(), e.data.month(), e.data.day(), 0, 0, 0));
        q.ParamByName(QStringLiteral("tipo")).SetAsString(e.tipo);
        q.ParamByName(QStringLiteral("protocolo")).SetAsString(e.protocolo);
        q.ParamByName(QStringLiteral("situacao")).SetAsString(e.situacao);
        q.ParamByName(QStringLiteral("motivo")).SetAsString(e.motivo);
        q.ParamByName(QStringLiteral("xml")).SetAsString(e.xml);
        q.ExecSQL();
        // An insert that throws never gets here, and it ends the loop. If the third of five fails,
        // the first two are kept and the last two are not tried; the next fetch offers all five
        // again and the conflict rule skips the two already there.
        t.Commit();
    }
    // Read again from the table so that the new rows show. This also drops the ticks, since the
    // query selects 0 for each row.
    Q_Eventos->Close();
    Q_Eventos->Open();
}

// Returns 0 when no folder is chosen or no ticked event has XML. A file that cannot be opened ends
// the run with an exception, and those written before it stay in the folder.
int TF_Consultar_Eventos_NFe::baixarXML(QString pasta)
{
    if (pasta.isEmpty())
        pasta = Dialogs::SelectFolder(QStringLiteral("Selecione a pasta"));
    // Still empty after the question means the clerk cancelled.
    if (pasta.isEmpty())
        return 0;
    const QString chave = Q_NFe->FieldByName(QStringLiteral("chave_acesso")).AsString();
    int salvos = 0;
    // The loop below moves the grid's cursor to the end, so the current event's id is remembered.
    // It stays null for an empty list, which has no row to return to.
    const Variant atual = Q_Eventos->IsEmpty() ? Variant() : Q_Eventos->FieldByName(QStringLiteral("id_nota_fiscal_eventos")).Value();
    for (Q_Eventos->First(); !Q_Eventos->Eof(); Q_Eventos->Next()) {
        const Field &xml = Q_Eventos->FieldByName(QStringLiteral("xml"));
        // A ticked event stored without XML is passed over without a message and is not counted.
        if (Q_Eventos->FieldByName(QStringLiteral("check")).AsInteger() != 1 || xml.IsNull())
            continue;
        // The type comes from the gateway: it names the file only through
        // the file-name rule, never a folder.
        const QString nome = AjustaNomeArquivo(chave + u'_' + Q_Eventos->FieldByName(QStringLiteral("tipo")).AsString() + u'_'
                                               + Q_Eventos->FieldByName(QStringLiteral("id_nota_fiscal_eventos")).AsString()
                                               + QStringLiteral(".xml"));
        // The event's id in the name keeps two events of the same type apart. Saving again into
        // the same folder replaces the earlier file, as Truncate empties it first.
        QFile arquivo(QDir(pasta).filePath(nome));
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Exception(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo.fileName());
        arquivo.write(xml.AsString().toUtf8());
        ++salvos;
    }
    if (!atual.isNull())
        Q_Eventos->Locate(QStringLiteral("id_nota_fiscal_eventos"), atual);
    // Offered only when something was written, so an empty result does not open a folder for
    // nothing.
    if (salvos > 0
        && Dialogs::MessageDlg(QStringLiteral("Arquivos salvos na pasta selecionada. Deseja abrir a pasta?"),
                               MsgDlgType::Confirmation, mbYesNo)
               == ModalResult::Yes)
        QDesktopServices::openUrl(QUrl::fromLocalFile(pasta));
    return salvos;
}

void TF_Consultar_Eventos_NFe::selecionar(int modo)
{
    if (Q_Eventos->IsEmpty())
        return;
    // The row is remembered by its id, not its position, so the cursor returns to the same event
    // after the marking has gone through the rows.
    const Variant atual = Q_Eventos->FieldByName(QStringLiteral("id_nota_fiscal_eventos")).Value();
    // Only 2 and 1 are tested; another value clears the ticks, as 0 does.
    MarcaLinhas(*Q_Eventos, QStringLiteral("id_nota_fiscal_eventos"), QStringLiteral("check"),
                modo == 2 ? Marcacao::Inverte : (modo == 1 ? Marcacao::Marca : Marcacao::Desmarca));
    Q_Eventos->Locate(QStringLiteral("id_nota_fiscal_eventos"), atual);
}

} // namespace U_Consultar_Eventos_NFe
