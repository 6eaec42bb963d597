/*
 * Drives a till's SAT through the gateway's HTTP service: a coupon's rows become a TX2 text, the
 * text is posted, and the delimited replies are split by position into member fields that later
 * steps read. Both constructors load the till's settings and finish by configuring the HTTP
 * client, so a constructed object is ready to call. Sending chains the other operations: build,
 * post, keep the text, check the reply, query the coupon, store its situation and print. Because
 * the parsed fields are shared, each reply overwrites what an earlier one left, such as the key or
 * the status. Error texts that may quote a request or a reply go through semSegredos before they
 * leave.
 */
#include "fiscaldocs/pos/SAT.h"

#include "fiscaldocs/gateway/RetornoManager.h"
#include "fiscaldocs/gateway/TX2.h"
#include "fiscaldocs/pos/ConexaoPDV.h"
#include "fiscaldocs/pos/RetornoNFCe.h"
#include "fiscaldocs/pos/SATSQL.h"
#include "fiscaldocs/pos/TipoNFCe.h"

#include "foundation/ClientesServicosExternos.h"
#include "foundation/ConfiguracaoImplantacao.h"
#include "foundation/U_KAVRO.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "platform/db/Query.h"
#include "platform/net/HttpClient.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

// Statuses are compared as text, so the leading zero counts: "6000" would not match.
const QString StatusEmitido = QStringLiteral("06000");
const QString StatusCancelado = QStringLiteral("07000");
const QString Caminho = QStringLiteral("/ManagerAPIWeb/nfce/");

// The query comes back neither bound nor opened: the caller sets the parameters and then calls
// Open or ExecSQL.
std::unique_ptr<Query> Comando(const QString &base, const char *sql)
{
    auto q = std::make_unique<Query>(base);
    q->SQL->SetText(QString::fromUtf8(sql));
    return q;
}

// Reads and writes for a coupon must both go through this choice, or the text and the situation
// would land in another database than the one the coupon was read from.
QString Base(TTipoConexao tipo)
{
    return tipo == TTipoConexao::tcDBE ? BaseDadosPDV : BaseDadosPrincipal;
}

QString Texto(const Query &q, const char *coluna)
{
    return q.FieldByName(QString::fromLatin1(coluna)).AsString();
}

// The SAT's folding table: each character of the first text becomes the one
// at the same place in the second; "Ë" and "Ü" become capitals wherever they
// stand.
const QString Acentuadas = QStringLiteral("áçéíóúàèìòùâêîôûãõËÜÁÇÉÍÓÚÀÈÌÒÙÂÊÎÔÛÃÕËÜºª");
// Must stay exactly as long as Acentuadas, since the index found there is used here unchecked: "ç"
// is at index 1 and gives "c", "ª" at index 41 gives the last ".".
const QString Simples = QStringLiteral("aceiouaeiouaeiouaoeuACEIOUAEIOUAEIOUAOEU..");

} // namespace

// Checks run in the order key, number, date, and the first that fails gives the message. Empty
// values pass all three, so a reply without number or date is still accepted.
QString ConsultaSATNaoArmazenavel(const QString &chave, const QString &numero, const QString &data, const QString &hora)
{
    if (chave.size() > 44)
        return QStringLiteral("a chave respondida tem %1 caracteres (o máximo é 44).").arg(chave.size());
    // Zero digits are allowed on purpose of the pattern: an empty number matches, "123456789"
    // matches, and a tenth digit fails.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{0,9}$"));
    if (!digitos.match(numero.trimmed()).hasMatch())
        return QStringLiteral("o número respondido (%1) não é um número de até 9 dígitos.").arg(numero.trimmed());
    // A missing time is replaced by midnight for this check alone. A well-formed but impossible
    // date such as 31/02/2024 gives an invalid QDateTime and is refused.
    if (!data.isEmpty()
        && !QDateTime::fromString(data + u' ' + (hora.isEmpty() ? QStringLiteral("00:00:00") : hora),
                                  QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                .isValid())
        return QStringLiteral("a data respondida (%1 %2) não existe.").arg(data, hora).trimmed();
    return QString();
}

TF_SAT::TF_SAT()
    : cliente(QStringLiteral("SAT"))
{
}

// Defined here rather than in the header because the header only forward-declares Query, and
// unique_ptr needs the complete type to delete it.
TF_SAT::~TF_SAT() = default;

QString TF_SAT::ReplaceCaracteres(const QString &value)
{
    QString resultado = value;
    for (QChar &c : resultado) {
        // Both letters stand twice in the table, first among the small ones, and indexOf returns
        // the first place: "Ë" would be found at index 18 and become "e". This branch gives the
        // capital before the table is asked.
        if (c == u'Ë' || c == u'Ü') {
            c = c == u'Ë' ? u'E' : u'U';
            continue;
        }
        const qsizetype i = Acentuadas.indexOf(c);
        if (i >= 0)
            c = Simples.at(i);
    }
    return resultado;
}

void TF_SAT::GerarTags(QStringList &arquivo, const DataSet &Q_Tags)
{
    for (int i = 0; i < Q_Tags.FieldCount(); ++i) {
        const QString nome = Q_Tags.ServerColumnName(i);
        // The column order of the SELECT therefore decides what is written: a column placed after
        // "FIM" never reaches the text.
        if (nome.toUpper() == QLatin1String("FIM"))
            break;
        const Field &campo = Q_Tags.Fields(i);
        // Null and blank differ: a null column such as XCPL_G04 leaves no line at all, while the
        // single blank selected for IM_C13 is trimmed and still writes "IM_C13=".
        if (campo.IsNull())
            continue;
        arquivo << nome + u'=' + JuntaLinhas(ReplaceCaracteres(campo.AsString())).trimmed();
    }
}

TSAT::TSAT(double idCupom, TTipoConexao tipoConexao)
    : imprimeArquivo([](const QString &arquivo) { return ImprimeArquivo(arquivo); })
    , tipoConexao_(tipoConexao)
    , F_SAT(std::make_unique<TF_SAT>())
{
    // A reference to the companion's member, so the opened query lives as long as this client.
    auto &q = F_SAT->cupom;
    q = Comando(Base(tipoConexao), SATSQL::CupomPDV);
    q->ParamByName(QStringLiteral("P_ID_CUPOM")).SetAsFloat(idCupom);
    q->Open();
    // The statement joins the till with an inner join, so a coupon whose till row is missing ends
    // here too.
    if (q->IsEmpty())
        throw Exception(QStringLiteral("Cupom %1 não encontrado.").arg(idCupom, 0, 'f', 0));
    FPortaSat = Texto(*q, "sat_porta").trimmed();
    FIpSat = Texto(*q, "sat_ip").trimmed();
    FSequencialPDV = q->FieldByName(QStringLiteral("sequencial_pdv")).AsFloat();
    FNumeroCupom = Texto(*q, "numero_cupom");
    FDelimitador = Texto(*q, "sat_delimitador");
    FNomeImpressora = Texto(*q, "nfce_impressora");
    FSerie = Texto(*q, "sat_serie");
    FFormaImpressao = Texto(*q, "forma_impressao");
    // Fixed notation with no decimals, because the default format would turn 12345678 into
    // "1.23457e+07". This text is the integration id sent to the SAT and the value bound to the
    // coupon's statements.
    FIdCupom = QString::number(idCupom, 'f', 0);
    // Kept only so that semSegredos can mask it; the signature in the sent text comes from the
    // header query.
    assinatura_ = Texto(*q, "sat_sign_ac").trimmed();

    const auto vazio = [&q](const char *coluna) { return Texto(*q, coluna).trimmed().isEmpty(); };
    if (FPortaSat.isEmpty() || FIpSat.isEmpty())
        throw Exception(QStringLiteral("Os parâmetros de comunicação do SAT não estão informados na Tela Parametros de PDV, aba SAT."));
    const std::pair<const char *, const char *> obrigatorios[] = {
        {"sat_delimitador", "O delimitador de campo utilizado na leitura do arquivo de retorno não está configurado na "
                            "kavro_pdv.parametros campo sat_delimitador."},
        {"cnpj_software_house", "O CNPJ da Software House não está parametrizado."},
        {"sat_versao", "A versão do SAT utilizado não está parametrizada."},
        {"sat_id_modelo_documento", "O modelo de documento utilizado para o SAT não está parametrizado."},
        {"sat_sign_ac", "A assinatura do SAT não está parametrizada."},
    };
    // The first missing parameter raises, so the user is told of one at a time, in the order of
    // the list.
    for (const auto &[coluna, mensagem] : obrigatorios)
        if (vazio(coluna))
            throw Exception(QString::fromUtf8(mensagem));
    // Runs only for an identified customer. The state and the city are reached through the postal
    // code's row, which is why a missing state points the user to the CEP.
    if (q->FieldByName(QStringLiteral("informado_cliente")).AsInteger() == 1) {
        const std::pair<const char *, const char *> cliente[] = {
            {"cli_uf", "A UF do cliente não foi informada. Por favor verifique se o CEP do cliente está cadastrado."},
            {"cli_muni", "O município do cliente não foi informado. Por favor verifique se o município está informado no "
                         "cadastro do cliente."},
            {"cli_bairro", "O bairro do cliente não foi informado. Por favor verifique se o bairro está informado no "
                           "cadastro do cliente."},
            {"cli_end", "O endereço do cliente não foi informado. Por favor verifique se o endereço está informado no "
                        "cadastro do cliente."},
        };
        for (const auto &[coluna, mensagem] : cliente)
            if (vazio(coluna))
                throw Exception(QString::fromUtf8(mensagem));
    }
    configuraCliente();
}

// Leaves FIdCupom empty, and with it the integration id. Such a client suits the calls that take
// an access key, CancelarCFESAT and ImprimirCFE; building, sending and querying need the coupon
// constructor.
TSAT::TSAT(double sequencialPDV)
    : imprimeArquivo([](const QString &arquivo) { return ImprimeArquivo(arquivo); })
    , F_SAT(std::make_unique<TF_SAT>())
{
    auto &q = F_SAT->parametros;
    q = Comando(BaseDadosPDV, SATSQL::ParametrosPDV);
    q->ParamByName(QStringLiteral("P_SEQUENCIAL_PDV")).SetAsFloat(sequencialPDV);
    q->Open();
    // A till that does not exist is treated like one with no address, so both end in the same
    // message below.
    FPortaSat = q->IsEmpty() ? QString() : Texto(*q, "sat_porta").trimmed();
    FIpSat = q->IsEmpty() ? QString() : Texto(*q, "sat_ip").trimmed();
    FSequencialPDV = sequencialPDV;
    if (!q->IsEmpty()) {
        FNomeImpressora = Texto(*q, "nfce_impressora");
        FSerie = Texto(*q, "sat_serie");
        FFormaImpressao = Texto(*q, "forma_impressao");
    }
    if (FPortaSat.isEmpty() || FIpSat.isEmpty())
        throw Exception(QStringLiteral("Os parâmetros de comunicação do SAT não estão informados na Tela Parametros de PDV, aba SAT."));
    // A till's client has no coupon and so no delimiter of its own.
    FDelimitador = QStringLiteral("|");
    configuraCliente();
}

TSAT::~TSAT() = default;

// Reads FIpSat, FPortaSat and FDelimitador, so it must run after they are set; both constructors
// call it last.
void TSAT::configuraCliente()
{
    const auto valor = [](const char *nome) { return ConfiguracaoImplantacao(QString::fromLatin1(nome)); };
    F_SAT->cliente.configurarGateway(
        {FIpSat, FPortaSat, valor(CONFIG_SAT_CNPJ), valor(CONFIG_SAT_GRUPO), valor(CONFIG_SAT_USUARIO), valor(CONFIG_SAT_SENHA),
         FDelimitador});
}

QString TSAT::semSegredos(const QString &texto) const
{
    QString limpo = F_SAT->cliente.SemSegredos(texto);
    // The check is needed: QString::replace with an empty search text matches between all
    // characters and would scatter "***" through the message. The signature is empty in a client
    // built for a till.
    if (!assinatura_.isEmpty())
        limpo.replace(assinatura_, QStringLiteral("***"));
    return limpo;
}

QString TSAT::get(const QString &caminho)
{
    return F_SAT->cliente.Get(Caminho + caminho);
}

QString TSAT::post(const QString &caminho, const QString &texto)
{
    return F_SAT->cliente.PostTexto(Caminho + caminho, texto);
}

// Empty fields are kept by the split, so positions hold: "123||06000" gives three fields with the
// second empty. The explicit test for an empty delimiter is needed because contains() is true for
// an empty text.
QStringList TSAT::campos(const QString &resposta) const
{
    if (FDelimitador.isEmpty() || !resposta.contains(FDelimitador))
        throw Exception(QStringLiteral("O Delimitador de arquivo, para documentos do tipo CFE, configurado no sitema está "
                                       "diferente do Delimitador configurado no NeverStop, por favor verifique."));
    return resposta.split(FDelimitador);
}

// Called before a reply is parsed, so an error does not overwrite the fields of the last good
// answer. The first two fields are dropped: with "|" as delimiter, "EXCEPTION|X|falha|detalhe"
// raises " falha|detalhe". A reply with the word but without the delimiter raises the delimiter
// message of campos instead.
void TSAT::ValidarExcecaoSAT(const QString &resposta) const
{
    if (resposta.toUpper().contains(QLatin1String("EXCEPTION")))
        throw Exception(u' ' + campos(resposta).mid(2).join(FDelimitador));
}

// Positions are protocol, key, status, then free text. value() gives an empty text for a missing
// field, so a short reply leaves an empty status that the caller refuses. The description keeps a
// leading delimiter: "9|K|06000|a|b" gives "|a|b".
void TSAT::lerRetornoEnvio(const QString &resposta)
{
    const QStringList f = campos(resposta);
    FProtocolo = f.value(0);
    FChave = f.value(1);
    FStat = f.value(2);
    FDescricao = f.size() > 3 ? FDelimitador + f.mid(3).join(FDelimitador) : QString();
}

// This reply carries no key, so the status is one place earlier than in the send's reply and
// FChave keeps its former value.
void TSAT::lerRetornoCancelamento(const QString &resposta)
{
    const QStringList f = campos(resposta);
    FProtocolo = f.value(0);
    FStat = f.value(1);
    FDescricao = f.size() > 2 ? FDelimitador + f.mid(2).join(FDelimitador) : QString();
}

// Unlike the other two replies, this one starts with the key and has no protocol, so FProtocolo
// stays as it was. The coupon number read from the database is replaced by the one answered, even
// when that is empty.
void TSAT::lerRetornoConsulta(const QString &resposta)
{
    const QStringList f = campos(resposta.trimmed());
    FChave = f.value(0);
    FStat = f.value(2);
    const QString data = f.value(4).remove(u'-');
    // Takes the date as year, month, day: "2024-03-15" loses its hyphens and becomes "15/03/2024".
    // Any other length gives an empty date, which the later check lets through as no date.
    FDataEmissao = data.size() == 8 ? data.mid(6, 2) + u'/' + data.mid(4, 2) + u'/' + data.left(4) : QString();
    QString hora = f.value(5).remove(u':');
    FHoraEmissao = hora.size() == 6 ? hora.left(2) + u':' + hora.mid(2, 2) + u':' + hora.mid(4, 2) : QString();
    FNumeroCupomConsulta = f.value(6);
    FNumeroCupom = FNumeroCupomConsulta;
    FDescricao = f.value(9);
}

// Starts a new list, so whatever rCFe.NFCe held is discarded. The order is fixed: the header's
// tags follow INCLUIR, each item and payment stands between its own opening and closing line, and
// SALVAR ends the record.
void TSAT::GerarTX2Sat(int, TNFCe &rCFe)
{
    const QString base = Base(tipoConexao_);
    rCFe.NFCe = QStringList{QStringLiteral("Formato=tx2"), QStringLiteral("IdIntegracao=") + FIdCupom, QStringLiteral("INCLUIR")};
    const auto abre = [&](const char *sql) {
        auto q = Comando(base, sql);
        q->ParamByName(QStringLiteral("P_ID_CUPOM")).SetAsString(FIdCupom);
        q->Open();
        return q;
    };
    auto cabecalho = abre(SATSQL::Cabecalho);
    if (!cabecalho->IsEmpty())
        TF_SAT::GerarTags(rCFe.NFCe, *cabecalho);
    auto itens = abre(SATSQL::Itens);
    for (itens->First(); !itens->Eof(); itens->Next()) {
        rCFe.NFCe << QStringLiteral("INCLUIRITEM");
        TF_SAT::GerarTags(rCFe.NFCe, *itens);
        rCFe.NFCe << QStringLiteral("SALVARITEM");
    }
    auto pagamentos = abre(SATSQL::Pagamentos);
    for (pagamentos->First(); !pagamentos->Eof(); pagamentos->Next()) {
        rCFe.NFCe << QStringLiteral("INCLUIRPARTE=PAGAMENTO");
        TF_SAT::GerarTags(rCFe.NFCe, *pagamentos);
        rCFe.NFCe << QStringLiteral("SALVARPARTE=PAGAMENTO");
    }
    // The printer is named in the text only for print form "E", the same form in which ImprimirCFE
    // leaves the printing to the service.
    if (FFormaImpressao == QLatin1String("E") && !FNomeImpressora.isEmpty())
        rCFe.NFCe << QStringLiteral("Impressora=") + FNomeImpressora;
    rCFe.NFCe << QStringLiteral("SALVAR");
}

TRetornoManager TSAT::enviarCFESat(int vExisteCST900, TNFCe &rCFe, FitaNFCe *)
{
    try {
        GerarTX2Sat(vExisteCST900, rCFe);
        const QString texto = TextoTX2(rCFe.NFCe);
        const QString resposta = post(QStringLiteral("envia"), texto);
        // The text is stored before the reply is judged, so the coupon also keeps the text of a
        // send the SAT refused.
        try {
            auto q = Comando(Base(tipoConexao_), SATSQL::GravaTexto);
            q->ParamByName(QStringLiteral("TXT2")).SetAsString(texto);
            q->ParamByName(QStringLiteral("P_ID_CUPOM")).SetAsString(FIdCupom);
            q->ExecSQL();
        } catch (const Exception &e) {
            throw Exception(QStringLiteral("Erro ao atualizar o TX2!\r") + e.message());
        }
        ValidarExcecaoSAT(resposta);
        if (resposta.trimmed().isEmpty())
            throw Exception(QStringLiteral("Problema ao Enviar CFe ao SAT: O retorno não foi preenchido pelo SAT"));
        lerRetornoEnvio(resposta.trimmed());
        // Any status but 06000 ends the send, with the whole reply in the message.
        if (FStat != StatusEmitido)
            throw Exception(QStringLiteral("Problema ao Enviar CFe ao SAT: ") + resposta.trimmed());
        // The send's reply has neither number nor date, so the coupon is queried at once; this
        // also stores the situation and refreshes FChave, which the print below uses.
        TRetornoManager retorno = ConsultarCFeSAT();
        // The CF-e is issued: a print that fails is told, it does not undo the issue.
        FErroImpressao.clear();
        try {
            ImprimirCFE(FChave);
        } catch (const std::exception &e) {
            FErroImpressao = semSegredos(QString::fromUtf8(e.what()));
        }
        return retorno;
    } catch (const std::exception &e) {
        throw Exception(QStringLiteral("Ocorreu um erro ao enviar o CF-e ao SAT. Segue abaixo o erro retornado.\r")
                        + semSegredos(QString::fromUtf8(e.what())));
    }
}

TRetornoManager TSAT::ConsultarCFeSAT(const QString &usuario)
{
    const TRetornoManager r = consultaSemGravar();
    // Issued or cancelled: the SAT's word, stored by the lifecycle's state
    // rules; a situation the SAT does not tell leaves the coupon as it is.
    if (!r.situacao.isEmpty()) {
        // The query's answer is handed on as an accepted reading, so that it follows the same
        // state rules as any other operation's answer.
        LeituraEdoc lida;
        lida.classe = ClasseResposta::Aceito;
        lida.retorno = r;
        lida.motivo = r.descricaoRetorno;
        aplica(OperacaoEdoc::Consulta, lida, usuario);
    }
    return r;
}

// Nothing goes to the database, but the parsed fields of this object do change, the coupon number
// and key among them.
TRetornoManager TSAT::consultaSemGravar()
{
    const QString resposta =
        get(QStringLiteral("consultaoffline?consulta=sat&filtro=idintegracao=") + FIdCupom).trimmed();
    if (resposta.isEmpty())
        throw Exception(QStringLiteral("Problema ao Consultar CFe no SAT: O retorno não foi preenchido pelo SAT"));
    // Tested before the reply is split, since a plain sentence without the delimiter would
    // otherwise raise the delimiter message instead of the type callers can catch.
    if (resposta.contains(QLatin1String("Nenhum registro foi encontrado"), Qt::CaseInsensitive))
        throw TRegistroNaoEncontrado(QStringLiteral("O Cupom Consultado não foi encontrado no SAT."));
    try {
        ValidarExcecaoSAT(resposta);
        lerRetornoConsulta(resposta);
    } catch (const Exception &e) {
        throw Exception(semSegredos(e.message()));
    }
    // A reply the coupon cannot hold tells nothing of it: nothing is stored.
    const QString recusa = ConsultaSATNaoArmazenavel(FChave, FNumeroCupom, FDataEmissao, FHoraEmissao);
    if (!recusa.isEmpty())
        throw Exception(QStringLiteral("Problema ao Consultar CFe no SAT: ") + recusa);
    TRetornoManager r;
    r.id_documento = FIdCupom.toDouble();
    r.numero_documento = FNumeroCupom;
    r.chaveAcesso = FChave;
    r.serie_documento = FSerie;
    // With any other status the situation, code and description all stay empty, which
    // ConsultarCFeSAT takes as nothing to store.
    if (FStat == StatusEmitido) {
        r.situacao = QStringLiteral("A");
        r.codigoRetorno = QStringLiteral("100");
        r.descricaoRetorno = QStringLiteral("Autorizado o uso da CFe pelo SAT.");
    } else if (FStat == StatusCancelado) {
        r.situacao = QStringLiteral("C");
        r.codigoRetorno = QStringLiteral("101");
        r.descricaoRetorno = QStringLiteral("Cancelamento Homologado pelo SAT.");
    }
    r.descricaoSituacao = r.descricaoRetorno;
    if (!FDataEmissao.isEmpty())
        r.dataAutorizacao = FDataEmissao + u' ' + FHoraEmissao;
    return r;
}

DesfechoCicloEdoc TSAT::aplica(OperacaoEdoc operacao, const LeituraEdoc &leitura, const QString &usuario,
                               const std::function<void(const QString &, int)> &log)
{
    TipoCFe tipo(Base(tipoConexao_));
    tipo.setUsuario(usuario);
    QString falha;
    // The cycle reports trouble through this callback rather than to the caller, so the last
    // message is kept for the check below and also passed to the caller's log when there is one.
    CicloEdoc ciclo(F_SAT->cliente, tipo, [&](const QString &texto, int cor) {
        falha = texto;
        if (log)
            log(texto, cor);
    });
    DocumentoPedido pedido;
    pedido.chave = leitura.retorno.chaveAcesso;
    pedido.idIntegracao = FIdCupom;
    const int id = FIdCupom.toInt();
    // The situation the coupon should end in, worked out from the same operation and reading that
    // the cycle receives, so that the two can be compared.
    const QString alvo = SituacaoApos(operacao, leitura.classe, leitura.retorno.situacao, QStringLiteral("A"));
    const DesfechoCicloEdoc d =
        ciclo.aplica(id, QStringLiteral("CFe do cupom ") + FIdCupom, pedido, operacao, leitura, QStringLiteral("A"));
    // A message alone is not a failure, as the cycle may log and still reach the expected
    // situation. Both a different situation and a message are needed to raise.
    if (d.situacao != alvo && !falha.isEmpty())
        throw Exception(QStringLiteral("Falha ao atualizar o cupom! ") + semSegredos(falha));
    return d;
}

// Only asks the SAT and reports: the coupon's row is not touched here, and recording the outcome
// is a separate step through aplica.
TRetornoManager TSAT::CancelarCFESAT(const QString &Chave_Acesso, const QString &)
{
    TRetornoManager r;
    r.chaveAcesso = Chave_Acesso;
    // The request reached the SAT but its answer does not tell: no situation, no status.
    const auto semDesfecho = [&r](const QString &descricao) {
        r.descricaoRetorno = QStringLiteral("\r Problema ao Cancelar CFe pelo SAT. \r") + descricao;
        r.descricaoSituacao = r.descricaoRetorno;
        return r;
    };
    QString resposta;
    try {
        resposta = post(QStringLiteral("cancela"), QStringLiteral("chavenota=") + Chave_Acesso).trimmed();
    } catch (const std::exception &e) {
        const QString mensagem = semSegredos(QString::fromUtf8(e.what()));
        // The distinction matters for a retry. A request that never left is raised as an error,
        // while after any other failure the SAT may already have cancelled, so the result is
        // returned without situation or status.
        if (PedidoNaoSaiu(e))
            throw Exception(mensagem);
        return semDesfecho(mensagem);
    }
    // Only the SAT service's own error reply refuses; a page that merely holds
    // the word, or a text without its fields, tells nothing.
    TrocaEdoc troca;
    // Only the reply's text is at hand here, so the exchange is filled in as an answered one to
    // let LeErroDoGateway judge that text.
    troca.respondeu = true;
    troca.status = 200;
    troca.texto = resposta;
    // A recognised error reply of the service goes on to be raised below. Otherwise a text that
    // looks like an error, or cannot be split into fields, counts as no outcome, and at most its
    // first 200 characters are quoted.
    if (!LeErroDoGateway(troca, FDelimitador).eh
        && (EhRespostaDeErro(resposta) || FDelimitador.isEmpty() || !resposta.contains(FDelimitador)))
        return semDesfecho(semSegredos(resposta.left(200)));
    try {
        ValidarExcecaoSAT(resposta);
        lerRetornoCancelamento(resposta);
    } catch (const std::exception &e) {
        throw Exception(semSegredos(QString::fromUtf8(e.what())));
    }
    // A reply such as "123|" splits well but has an empty status, which proves neither a
    // cancellation nor a refusal.
    if (FStat.trimmed().isEmpty())
        return semDesfecho(semSegredos(resposta));
    r.protocolo = FProtocolo;
    r.codigoRetorno = FStat;
    if (FStat == StatusCancelado) {
        r.situacao = QStringLiteral("C");
        r.descricaoRetorno = FDescricao;
    } else {
        // A refusal carries its status in codigoRetorno while the situation stays empty; that pair
        // is how a caller tells it from an unknown outcome.
        r.descricaoRetorno = QStringLiteral("\r Problema ao Cancelar CFe pelo SAT. \r") + FStat + QStringLiteral(": ") + semSegredos(FDescricao);
    }
    r.descricaoSituacao = r.descricaoRetorno;
    return r;
}

// The returned text depends on the print form: the service's own reply when it prints, or the
// PDF's address when the file is fetched and printed from here. Every failure comes out as a plain
// Exception with its secrets masked.
QString TSAT::ImprimirCFE(const QString &chaveAcesso)
{
    try {
        // Encoded because it goes into a query string; the printer's name is encoded for the same
        // reason, as it may hold blanks or "&".
        const QString chave = ClienteEdoc::ValorUrl(chaveAcesso);
        if (FFormaImpressao == QLatin1String("E")) {
            QString caminho = QStringLiteral("imprime?ChaveNota=") + chave + QStringLiteral("&Url=0&ModoImpressao=impressora");
            if (!FNomeImpressora.isEmpty())
                caminho += QStringLiteral("&Impressora=") + ClienteEdoc::ValorUrl(FNomeImpressora);
            return get(caminho + QStringLiteral("&quantidade=1"));
        }
        // With Url=1 the reply is used as an address, so surrounding blanks and line ends must go
        // before the request.
        const QString endereco = get(QStringLiteral("imprime?ChaveNota=") + chave + QStringLiteral("&Url=1&ModoImpressao=PDF")).trimmed();
        // The PDF goes without the cookie: it is the SAT service's file address.
        HttpClient http = NovoClienteHttp(TamanhoResposta::Arquivo);
        const HttpReply pdf = http.send(HttpMethod::Get, endereco, {});
        // Checked before the body is written, so that an error page is not saved and printed as a
        // PDF.
        if (pdf.status >= 400)
            throw HttpStatusError(pdf.status, {}, QByteArray("em ") + UrlForMessages(endereco).toUtf8());
        const QString arquivo = GravaArquivoPrivado(chaveAcesso + QStringLiteral(".pdf"), pdf.body);
        // A false from the hook becomes an exception, which enviarCFESat keeps as the print error
        // without undoing the issue.
        if (!imprimeArquivo(arquivo))
            throw Exception(MensagemFalhaImpressao(arquivo));
        return endereco;
    } catch (const std::exception &e) {
        throw Exception(semSegredos(QString::fromUtf8(e.what())));
    }
}
