/*
 * Builds the key=value style text of one coupon, as an NFC-e or as the NF-e of the same coupon,
 * from queries on the point-of-sale and main databases. GerarTX2NFCe first reads the coupon's own
 * data, turns it into one set of binds, and shares those binds among the later statements. Lines
 * go into cupom.NFCe strictly in order, so the header must be there before the payment step, which
 * reads the intermediary flag back from it and may remove that line. A missing coupon or a refused
 * payment code ends the build with an exception, leaving the text incomplete.
 */
#include "fiscaldocs/pos/TX2NFCe.h"

#include "fiscaldocs/gateway/ClienteEdoc.h"
#include "fiscaldocs/gateway/RetornoManager.h"
#include "fiscaldocs/gateway/TX2.h"
#include "fiscaldocs/nfe/ConsultasNFe.h"
#include "fiscaldocs/nfe/TX2NFe.h"
#include "fiscaldocs/pos/ConexaoPDV.h"
#include "fiscaldocs/pos/RetornoNFCe.h"
#include "fiscaldocs/pos/TX2NFCeSQL.h"

#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"

#include <memory>

namespace {

// Returns the query prepared but not opened, because each caller still has to set its binds before
// Open. The caller owns it, so the query lives until the caller's pointer leaves scope.
std::unique_ptr<Query> Consulta(const QString &base, const char *sql)
{
    auto q = std::make_unique<Query>(base);
    q->SQL->SetText(QString::fromUtf8(sql));
    return q;
}

// Sets the binds the statement names (a query uses only some of them).
struct Ligacoes {
    // Text and integer binds are kept apart because each kind goes through its own Param setter.
    QList<QPair<QString, QString>> textos;
    QList<QPair<QString, int>> inteiros;
    void aplica(Query &q) const
    {
        // A name the statement does not use is skipped, so one set of binds can serve the header,
        // totals, items, payments and change alike.
        for (const auto &[nome, valor] : textos)
            if (Param *p = q.FindParam(nome))
                p->SetAsString(valor);
        for (const auto &[nome, valor] : inteiros)
            if (Param *p = q.FindParam(nome))
                p->SetAsInteger(valor);
    }
};

QString Texto(const Query &q, const char *coluna)
{
    return q.FieldByName(QString::fromLatin1(coluna)).AsString();
}

// The environment's text: the label's, else the gateway's NFC-e status, else "P".
QString TextoAmbiente(const ContextoTX2NFCe &contexto)
{
    if (!contexto.ambiente.isEmpty())
        return contexto.ambiente;
    // The gateway is asked only when there is a client with a server address. An empty environment
    // in its answer falls through to "P", just as a missing client does.
    if (contexto.cliente && !contexto.cliente->ServerURL().isEmpty()) {
        const QString ambiente = ValidarStatusNFCe(contexto.cliente->Get(QStringLiteral("/ManagerAPIWeb/nfce/status"))).Ambiente;
        if (!ambiente.isEmpty())
            return ambiente;
    }
    return QStringLiteral("P");
}

// The payment parts (YA) and the intermediary part (YB).
void GerarPagamentosNFCe(TNFCe &cupom, const ContextoTX2NFCe &contexto, const Ligacoes &base, int empresa,
                         const QString &modelo, const QString &textoAmbiente, const QString &categoria)
{
    // The flag has to be read before the block below, which can remove the very header line it is
    // looked up from.
    QString enviou = FlagIntermediador(cupom.NFCe);
    const DateTime vigencia =
        consultarVigenciaNotaTecnicaPDV(QStringLiteral("2020.006"), empresa, modelo, 1.00, LetraAmbiente(textoAmbiente));
    // A date on or before 1 January 2021 counts as not in force, even though the server's clock
    // has long passed it. A later date takes effect from the moment the server time reaches it.
    const bool intermediadorVigente = vigencia > DateTime::fromDate(2021, 1, 1) && RetornaDataHoraServidor() >= vigencia;
    if (!intermediadorVigente) {
        for (qsizetype i = 0; i < cupom.NFCe.size(); ++i) {
            // Only the part before "=" is compared, ignoring case, so the header's alias
            // INDINTERMED_B25C matches whatever its value is.
            if (cupom.NFCe[i].section(u'=', 0, 0).compare(QStringLiteral("indIntermed_B25c"), Qt::CaseInsensitive) == 0) {
                cupom.NFCe.removeAt(i);
                // Removing an entry shifts the ones after it, so the loop stops at once instead of
                // going on with a stale index.
                break;
            }
        }
        // Forcing "0" keeps the category's CNPJ out of the YA parts and also skips the YB part
        // below, so the payments agree with the header that has just lost its flag.
        enviou = QStringLiteral("0");
    }

    // Both stay empty when the coupon has no order category or the category has no row; the binds
    // are still set, with empty text.
    QString cnpjIntermediador, perfil;
    if (!categoria.isEmpty()) {
        auto q = Consulta(BaseDadosPrincipal, TX2NFCeSQL::IntermediadorCategoria);
        q->ParamByName(QStringLiteral("categoria")).SetAsString(categoria);
        q->Open();
        if (!q->IsEmpty()) {
            cnpjIntermediador = Texto(*q, "cnpj_intermediador");
            perfil = Texto(*q, "identificacao_perfil");
        }
    }

    // A copy is extended, so the three intermediary binds exist only for the payment and YB
    // statements and the caller's set stays as it was.
    Ligacoes ligacoes = base;
    ligacoes.textos << qMakePair(QStringLiteral("ENVIOU_B25C"), enviou)
                    << qMakePair(QStringLiteral("CNPJ_INTERMED"), cnpjIntermediador)
                    << qMakePair(QStringLiteral("ID_PERFIL"), perfil);
    auto pagamentos = Consulta(BaseDadosPDV, TX2NFCeSQL::Pagamentos);
    ligacoes.aplica(*pagamentos);
    pagamentos->Open();
    if (!pagamentos->IsEmpty()) {
        pagamentos->First();
        // The gate runs before the first YA line is written. By then the header, totals and items
        // are already in cupom.NFCe.
        if (CodigoPagamentoAntesDaVigencia(Texto(*pagamentos, "TPAG_YA02"), DateTime::now(), vigencia)) {
            if (contexto.registraLinha)
                contexto.registraLinha(TextoCodigoPagamentoNaoVigente(vigencia, textoAmbiente), CorLogFalha);
            // Abort is thrown whether or not a log callback was given. The text then has no
            // "SALVAR", so the caller must not send it.
            throw Abort();
        }
    }
    // Each payment row gets its own INCLUIRPARTE and SALVARPARTE pair. The statement's order is
    // kept: card receipts of the terminal first, then those typed by hand.
    for (pagamentos->First(); !pagamentos->Eof(); pagamentos->Next()) {
        cupom.NFCe << QStringLiteral("INCLUIRPARTE=YA");
        adicionarCamposTX2(cupom.NFCe, *pagamentos);
        cupom.NFCe << QStringLiteral("SALVARPARTE=YA");
    }
    // The YB part follows all YA parts and is written only while the flag is still "1" after the
    // date check above.
    if (enviou == QLatin1String("1")) {
        auto yb = Consulta(BaseDadosPrincipal, TX2NFCeSQL::ParteYB);
        ligacoes.aplica(*yb);
        yb->Open();
        cupom.NFCe << QStringLiteral("INCLUIRPARTE=YB");
        adicionarCamposTX2(cupom.NFCe, *yb);
        cupom.NFCe << QStringLiteral("SALVARPARTE=YB");
    }
}

} // namespace

// Only the document's name in the subject and body depends on the type; the address is written
// exactly as given.
QStringList LinhasEmailNFCe(const QString &email, TTipoEnvioNFCe tipo)
{
    const bool nfe = tipo == TTipoEnvioNFCe::TeNFE;
    return {QStringLiteral("EmailDestinatario=") + email,
            nfe ? QStringLiteral("Assunto= Você recebeu uma NF-e!") : QStringLiteral("Assunto= Você recebeu uma NFC-e!"),
            nfe ? QStringLiteral("Texto=Segue em anexo o XML e o PDF da NF-e")
                : QStringLiteral("Texto=Segue em anexo o XML e o PDF da NFC-e"),
            QStringLiteral("AnexaPDF=1")};
}

QString modeloDocumentoCupom(double idCupom)
{
    auto q = Consulta(BaseDadosPDV, TX2NFCeSQL::DadosCupom);
    q->ParamByName(QStringLiteral("P_ID_CUPOM")).SetAsFloat(idCupom);
    q->Open();
    // The statement itself gives "65" for a coupon without a model; this fallback covers an id
    // that finds no coupon at all.
    return q->IsEmpty() ? QStringLiteral("65") : Texto(*q, "modelo");
}

void GerarTX2NFCe(TNFCe &cupom, const ContextoTX2NFCe &contexto)
{
    const bool nfe = cupom.TipoEnvio == TTipoEnvioNFCe::TeNFE;
    // Worked out once and passed on to the payment step, so the binds and the date lookup use the
    // same environment and the gateway is asked at most once per build.
    const QString textoAmbiente = TextoAmbiente(contexto);
    // Assigning a new list drops lines from an earlier build, so the same coupon can be generated
    // again without doubling its text.
    cupom.NFCe = QStringList{QStringLiteral("INCLUIR")};

    auto dados = Consulta(BaseDadosPDV, TX2NFCeSQL::DadosCupom);
    dados->ParamByName(QStringLiteral("P_ID_CUPOM")).SetAsFloat(cupom.id_cupom);
    dados->Open();
    if (dados->IsEmpty())
        throw Exception(QStringLiteral("Cupom %1 não encontrado.").arg(cupom.id_cupom, 0, 'f', 0));
    const int empresa = dados->FieldByName(QStringLiteral("codigo_empresa")).AsInteger();
    const QString modelo = Texto(*dados, "modelo");
    // This is the NF-e layout of the till's parameters. It decides below whether an NF-e gets
    // payment parts and whether the change is written after "SALVAR".
    const QString versaoXml = Texto(*dados, "versao_xml");

    Ligacoes ligacoes;
    // The names cross over: PVERSAO_XML takes versao_xml_nfce, while PVERSAO_XML_NFE takes
    // versao_xml. The id is formatted with 'f' and no decimals because the default format keeps
    // six digits and would turn 12345678 into "1.23457e+07".
    ligacoes.textos = {{QStringLiteral("PTIPO_ENVIO"), nfe ? QStringLiteral("NFE") : QStringLiteral("NFCE")},
                       {QStringLiteral("PVERSAO_XML"), Texto(*dados, "versao_xml_nfce")},
                       {QStringLiteral("PVERSAO_XML_NFE"), versaoXml},
                       {QStringLiteral("MODELO_DOC"), modelo},
                       {QStringLiteral("AMBIENTE"), LetraAmbiente(textoAmbiente)},
                       {QStringLiteral("P_ID_CUPOM"), QString::number(cupom.id_cupom, 'f', 0)}};
    ligacoes.inteiros = {{QStringLiteral("EMPRESA"), empresa},
                         {QStringLiteral("PEXISTECST900"), dados->FieldByName(QStringLiteral("existe_cst900")).AsInteger()}};

    // The header goes first because the payment step later looks for its intermediary flag among
    // the lines written here.
    for (const char *sql : {TX2NFCeSQL::Cabecalho, TX2NFCeSQL::Totais}) {
        auto q = Consulta(BaseDadosPDV, sql);
        ligacoes.aplica(*q);
        q->Open();
        if (!q->IsEmpty())
            adicionarCamposTX2(cupom.NFCe, *q);
        // This compares pointers, not text, which works because both sides come from the same
        // constant. ID_A03 is the send type followed by the access key, so "NFE" costs 3
        // characters and "NFCE" costs 4 before the bare key starts. Without a header row the key
        // is cleared, so none remains from an earlier build.
        if (sql == TX2NFCeSQL::Cabecalho)
            cupom.chave_acesso = q->IsEmpty() ? QString() : Texto(*q, "ID_A03").mid(nfe ? 3 : 4);
    }

    auto itens = Consulta(BaseDadosPDV, TX2NFCeSQL::Itens);
    ligacoes.aplica(*itens);
    itens->Open();
    // Every item is enclosed in its own INCLUIRITEM and SALVARITEM pair, in the order the
    // statement numbers them.
    for (itens->First(); !itens->Eof(); itens->Next()) {
        cupom.NFCe << QStringLiteral("INCLUIRITEM");
        adicionarCamposTX2(cupom.NFCe, *itens);
        cupom.NFCe << QStringLiteral("SALVARITEM");
    }

    // An NFC-e goes through the payment step under any layout, an NF-e only under "4.00". An NF-e
    // of layout "3.10" therefore gets no YA or YB part and does not pass the payment-code gate.
    if (!nfe || versaoXml == QLatin1String("4.00"))
        GerarPagamentosNFCe(cupom, contexto, ligacoes, empresa, modelo, textoAmbiente,
                            Texto(*dados, "sequencial_categoria_pedido"));

    const QString impressora = Texto(*dados, "nfce_impressora");
    // The printer line needs all three: an NFC-e, print form "E" and a printer name. An NF-e never
    // carries it.
    if (!nfe && Texto(*dados, "forma_impressao") == QLatin1String("E") && !impressora.isEmpty())
        cupom.NFCe << QStringLiteral("Impressora=") + impressora;
    const QString email = Texto(*dados, "email");
    // An address made only of blanks counts as none, so the e-mail lines are left out altogether.
    if (!email.trimmed().isEmpty())
        cupom.NFCe << LinhasEmailNFCe(email, cupom.TipoEnvio);
    cupom.NFCe << QStringLiteral("SALVAR");
    // The change is appended only after "SALVAR" has closed the document, so this block has to
    // stay last.
    if (versaoXml == QLatin1String("3.10")) {
        auto troco = Consulta(BaseDadosPDV, TX2NFCeSQL::Troco);
        ligacoes.aplica(*troco);
        troco->Open();
        if (!troco->IsEmpty())
            adicionarCamposTX2(cupom.NFCe, *troco);
    }
}
