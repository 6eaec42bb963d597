// Boletos registered with the PlugBoleto service brought back: the situation
// of each title, a print batch, the PDF stored as a boleto of the title or
// printed in one file.
#include "boleto/plugboleto/MapeamentoPlugBoleto.h"
#include "foundation/forms/U_Erro.h"
#include "boleto/plugboleto/PlugBoleto.h"
#include "boleto/plugboleto/PlugBoletoInterno.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "platform/db/Query.h"
#include "platform/types/DateTime.h"
#include "platform/types/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"

#include <QSaveFile>

#include <algorithm>
#include <memory>

using namespace PlugBoletoInterno;
using namespace PlugBoletoRespostas;

namespace {

const QString ArquivoImpressao = QStringLiteral("QUORVANEPlugBoleto.pdf");

// The row's id, user and creation time come from the database inside the statement, so the caller
// binds the remaining six values. Each run adds a row and touches no earlier one, which lets a
// title hold several stored boletos.
const QString SqlGravaBoleto = QStringLiteral(R"(INSERT INTO KAVRO_FIN.TITULO_RECEBER_BOLETO (
       ID_TITULO_RECEBER_BOLETO,
       SEQUENCIAL_TITULO_RECEBER,
       NOME_ARQUIVO,
       BOLETO_IMPRESSO,
       USUARIO_CRIACAO,
       DATA_CRIACAO,
       ORIGEM,
       VALOR_BOLETO,
       JUSTIFICATIVA)
VALUES (nextval('kavro_fin.sq_titulo_receber_boleto'),
       :SEQUENCIAL_TITULO_RECEBER,
       :NOME_ARQUIVO,
       :BOLETO_IMPRESSO,
       current_user,
       kavro.sysdate(),
       :ORIGEM,
       :VALOR_BOLETO,
       :JUSTIFICATIVA))");

// Used for an existence test: whether a row comes back is the whole answer, so one row is enough
// however many boletos the title has.
const QString SqlBoletoGravado = QStringLiteral(R"(SELECT SEQUENCIAL_TITULO_RECEBER
  FROM KAVRO_FIN.TITULO_RECEBER_BOLETO
 WHERE SEQUENCIAL_TITULO_RECEBER = :PARAMETRO
 LIMIT 1)");

const QString AvisoErroImpressao = QStringLiteral("Ocorreu algum Erro ao Solicitar o Processo de Geração de Boletos. ");

QString EnderecoConsulta(const ConfiguracaoPlugBoleto &config, const QStringList &ids)
{
    // Each id is encoded on its own and the commas are added afterwards, so they reach the service
    // as plain separators: the ids 10 and 20 end the address with "IdIntegracao=10,20".
    QStringList codificados;
    for (const QString &id : ids)
        codificados.append(EncodeUrlComponent(id));
    return config.UrlApi + QStringLiteral("/api/v1/boletos?IdIntegracao=") + codificados.join(u',');
}

// The `_dados` array of a situation query.
std::unique_ptr<TJSONObject> ConsultaSituacoes(const HttpClient &cliente, const ConfiguracaoPlugBoleto &config,
                                               const QStringList &ids)
{
    const HttpReply resposta = cliente.get(EnderecoConsulta(config, ids));
    // An error status raises HttpStatusError before the body is parsed, so an error page is never
    // read as JSON. ImprimirBoletosPlugBoleto turns that exception into a message;
    // ConsultarBoletosPlugBoleto lets it through to its caller.
    resposta.raiseForStatus();
    return std::make_unique<TJSONObject>(resposta.text());
}

// Asks for a print batch of the ids and downloads its PDF once the service
// had the time to render it.
QByteArray BaixaLote(const HttpClient &cliente, const ConfiguracaoPlugBoleto &config, const QString &corpo, int esperaMs)
{
    // The batch takes two requests: the post answers with a protocol, and that protocol names the
    // PDF in the download address, which has its own base.
    const HttpReply pedido = cliente.post(config.UrlApi + QStringLiteral("/api/v1/boletos/impressao/lote"), JsonBody(corpo));
    pedido.raiseForStatus();
    const QString protocolo = Protocolo(TJSONObject(pedido.text()));
    // The wait has to stand between the two requests. There is a single download attempt after it,
    // with no polling, so an error status at that point ends the operation.
    Espera(esperaMs);
    const HttpReply pdf =
        cliente.get(config.UrlDownload + QStringLiteral("/api/v1/boletos/impressao/lote/") + EncodeUrlComponent(protocolo));
    pdf.raiseForStatus();
    // The raw bytes are returned, not text(), because a PDF is binary and decoding it as text
    // would damage it.
    return pdf.body;
}

QString NomeArquivoPlugBoleto(const QString &id)
{
    // The id 123 gives "pb_", the day's date, "_123.pdf", so the same id fetched twice in a day
    // gets the same name. Passing both values to one arg() call keeps a "%1" inside an id from
    // being replaced in turn.
    return QStringLiteral("pb_%1_%2.pdf").arg(FormatDateTime(QStringLiteral("dd-mm-yyyy"), DateTime::now()), id);
}

QString ChaveTitulo(const DataSet &titulos)
{
    return titulos.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsString();
}

} // namespace

QString MontaJSONImpressaoLote(DataSet *titulos, const TListaMapeamento *lista, const QStringList &ids)
{
    if (!titulos)
        return {};
    // Reads the row the dataset stands on and does not move it. `lista` is dereferenced unchecked,
    // so it must exist whenever `titulos` does.
    std::unique_ptr<TJSONObject> pedido(LinhaParaJSON(*titulos, *lista, VarianteMapeamento::Impressao));
    // An id made only of digits goes as a number, as the service has always
    // received it, when the number reads back as the same id; any other id
    // (leading zeros among them, which a number would drop) as a text.
    auto *boletos = new TJSONArray;
    for (QString id : ids) {
        id.remove(u'"');
        int numero;
        // The emptiness test is needed because all_of is true for an empty range, and the limit of
        // 128 because isDigit also accepts the digits of other scripts.
        const bool soDigitos = !id.isEmpty() && std::all_of(id.begin(), id.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
        // Traced: "123" reads back as "123" and goes as a number; "0123" reads back as "123" and
        // stays text; "99999999999" does not fit an int and stays text too.
        if (soDigitos && TryStrToInt(id, numero) && QString::number(numero) == id)
            boletos->put(numero);
        else
            boletos->put(id);
    }
    pedido->put(QStringLiteral("Boletos"), static_cast<TZAbstractObject *>(boletos));
    return pedido->toString();
}

bool TituloSemBoletoGravado(double sequencialTitulo)
{
    Query q(BaseDados);
    q.SQL->SetText(SqlBoletoGravado);
    q.ParamByName(QStringLiteral("PARAMETRO")).SetAsFloat(sequencialTitulo);
    q.Open();
    return q.IsEmpty();
}

void GravaBoletoPlugBoleto(const TDadosBoleto &dados, const QString &origem, const QString &justificativa)
{
    // An origin other than the two below leaves both texts empty, so the justification is then not
    // stored.
    QString codigoOrigem, texto;
    if (origem == QStringLiteral("FINANCEIRO")) {
        codigoOrigem = QStringLiteral("M");
        texto = justificativa;
    } else if (origem == QStringLiteral("GESTAO_VENDAS")) {
        codigoOrigem = QStringLiteral("A");
        texto = justificativa;
    }
    Query q(BaseDados);
    q.SQL->SetText(SqlGravaBoleto);
    q.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).SetAsFloat(dados.sequencialTitulo);
    q.ParamByName(QStringLiteral("NOME_ARQUIVO")).SetAsString(dados.nomeArquivo);
    q.ParamByName(QStringLiteral("BOLETO_IMPRESSO")).SetAsBlob(dados.arquivoBoleto);
    TextoOuNulo(q.ParamByName(QStringLiteral("ORIGEM")), codigoOrigem);
    q.ParamByName(QStringLiteral("VALOR_BOLETO")).SetAsFloat(dados.valorBoleto);
    TextoOuNulo(q.ParamByName(QStringLiteral("JUSTIFICATIVA")), texto);
    // A failed insert is shown to the user and not raised again, so ConsultarBoletosPlugBoleto
    // carries on with its next title.
    try {
        q.ExecSQL();
    } catch (const Exception &e) {
        Dialogs::ShowMessage(TraduzErro(e).Texto);
    }
}

void ConsultarBoletosPlugBoleto(DataSet &titulos, const QString &origem, const QString &contexto,
                                const QString &justificativa)
{
    // Has to come before ListaMapeamentoImpressao is used for the batch request further down.
    CriaListasMapeamento();
    const ConfiguracaoPlugBoleto config = LeConfiguracaoPlugBoleto();
    const HttpClient cliente = NovoClientePlugBoleto(config, TamanhoResposta::Arquivo);

    // Every registered title gets its own situation query, batch and wait: with the default of
    // 5,000 ms, ten titles spend at least 50 seconds waiting.
    for (titulos.First(); !titulos.Eof(); titulos.Next()) {
        const Field &campoId = titulos.FieldByName(QStringLiteral("ID_INTEGRACAO_PLUGBOLETO"));
        if (campoId.IsNull())
            continue;
        const QString id = campoId.AsString();
        const auto situacoes = ConsultaSituacoes(cliente, config, {id});
        const TJSONArray *dados = situacoes->getJSONArray(QStringLiteral("_dados"));
        // Tested before element 0 is read; a title the service returns nothing for is passed over
        // without a message.
        if (dados->toString() == QStringLiteral("[]"))
            continue;

        // A boleto the service failed or refused has no PDF to fetch: the
        // clerk is told which title and why, and the run stops there.
        const TJSONObject *boleto = dados->getJSONObject(0);
        if (SituacaoSemBoleto(boleto->getString(QStringLiteral("situacao")))) {
            Dialogs::MessageDlg(QStringLiteral("Atenção! Boleto em situação de Falha, por favor, verifique os dados do título."),
                                MsgDlgType::Warning, mbOK);
            Dialogs::MessageDlg(QStringLiteral("Título ") + ChaveTitulo(titulos) + QStringLiteral(": ") +
                                    boleto->optString(QStringLiteral("motivo")),
                                MsgDlgType::Error, mbOK);
            // Leaves the whole loop: later titles are not queried, while boletos stored for
            // earlier ones are not undone here.
            throw Abort();
        }

        const QByteArray pdf =
            BaixaLote(cliente, config, MontaJSONImpressaoLote(&titulos, ListaMapeamentoImpressao, {id}), config.EsperaConsultaMs);

        TDadosBoleto registro;
        registro.sequencialTitulo = titulos.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsFloat();
        registro.valorBoleto = titulos.FieldByName(QStringLiteral("VALOR")).AsFloat();
        registro.arquivoBoleto = pdf;
        registro.nomeArquivo = NomeArquivoPlugBoleto(id);
        // "TITULOS_RECEBER" adds a row on each run, even when the title already has a boleto. The
        // database lookup runs for "E-DOC" alone, and any other context stores nothing.
        if ((contexto == QStringLiteral("E-DOC") && TituloSemBoletoGravado(registro.sequencialTitulo)) ||
            contexto == QStringLiteral("TITULOS_RECEBER"))
            GravaBoletoPlugBoleto(registro, origem, justificativa);
    }
}

void ImprimirBoletosPlugBoleto(DataSet &titulos, const QString &acao, RichEdit *log, const QString &pasta)
{
    CriaListasMapeamento();
    // Read outside the try, so the exception naming a missing setting reaches the caller as it is.
    const ConfiguracaoPlugBoleto config = LeConfiguracaoPlugBoleto();
    // The print file has a fixed name, in the caller's folder or in the
    // library's private one (never a name the service chose).
    const QString arquivo = (pasta.isEmpty() ? RetornaDiretorioPrivado() : pasta) + ArquivoImpressao;
    try {
        const HttpClient cliente = NovoClientePlugBoleto(config, TamanhoResposta::Arquivo);
        // Reopening runs the query again, so ids written to the titles since the dataset was first
        // opened are picked up.
        titulos.Close();
        titulos.Open();
        QStringList ids;
        for (titulos.First(); !titulos.Eof(); titulos.Next()) {
            const Field &campoId = titulos.FieldByName(QStringLiteral("ID_INTEGRACAO_PLUGBOLETO"));
            if (!campoId.IsNull())
                ids.append(campoId.AsString());
        }

        // One query covers all the ids, and one batch with one wait follows, however many titles
        // there are.
        const auto situacoes = ConsultaSituacoes(cliente, config, ids);
        const TJSONArray *dados = situacoes->getJSONArray(QStringLiteral("_dados"));
        if (log && dados->toString() == QStringLiteral("[]"))
            log->AppendLines({QStringLiteral("Não foi possível solicitar os Boletos")}, Qt::red);

        // Filled from the service's reply, not from the dataset: an id the service does not return
        // is not printed. A failed boleto is reported and left out, and the others still print.
        QStringList idsImpressao;
        for (int i = 0; i < dados->length(); ++i) {
            const TJSONObject *boleto = dados->getJSONObject(i);
            const QString situacao = boleto->getString(QStringLiteral("situacao"));
            const QString id = boleto->getString(QStringLiteral("idintegracao"));
            if (!SituacaoSemBoleto(situacao)) {
                idsImpressao.append(id);
                continue;
            }
            const QString aviso = QStringLiteral("Boleto ") + id + QStringLiteral(" em situação ") + situacao.toUpper() +
                                  QStringLiteral(" não será impresso: ") + boleto->optString(QStringLiteral("motivo"));
            if (log)
                log->AppendLines({aviso}, Qt::red);
            else
                Dialogs::MessageDlg(aviso, MsgDlgType::Warning, mbOK);
        }
        // Also the way out for an empty reply. No batch is requested and a print file from an
        // earlier run stays as it was.
        if (idsImpressao.isEmpty())
            return;

        const QByteArray pdf = BaixaLote(cliente, config,
                                         MontaJSONImpressaoLote(&titulos, ListaMapeamentoImpressao, idsImpressao),
                                         config.EsperaImpressaoMs);
        // QSaveFile writes to a temporary file and replaces the target on commit, so a failed or
        // short write keeps the previous PDF. Printing and opening come after the commit and
        // therefore see a complete file.
        QSaveFile saida(arquivo);
        if (!saida.open(QIODevice::WriteOnly) || saida.write(pdf) != pdf.size() || !saida.commit())
            throw Exception(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo + QStringLiteral(": ") +
                            saida.errorString());
        // With any other action the file is just left saved in the folder.
        if (acao == QStringLiteral("Print"))
            ImprimeArquivo(arquivo);
        else if (acao == QStringLiteral("Open"))
            AbreArquivo(arquivo);
    } catch (const HttpStatusError &) {
        // Only HTTP status errors end in this general message; a malformed reply or a file that
        // cannot be written reaches the caller with its own exception.
        Dialogs::MessageDlg(AvisoErroImpressao, MsgDlgType::Warning, mbOK);
        throw Abort();
    }
}
