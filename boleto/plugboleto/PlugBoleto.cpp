// Registration of titles with the PlugBoleto service: settings, the client's
// headers, the inclusion request per title and what its reply does to the
// title and to the caller's log.
#include "boleto/plugboleto/PlugBoleto.h"

#include "boleto/plugboleto/FMXUtils.h"
#include "boleto/plugboleto/MapeamentoPlugBoleto.h"
#include "boleto/plugboleto/PlugBoletoInterno.h"
#include "foundation/ClientesServicosExternos.h"
#include "foundation/ConfiguracaoImplantacao.h"
#include "platform/db/Query.h"
#include "platform/types/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"

#include <QThread>

#include <functional>
#include <memory>

using namespace PlugBoletoInterno;

namespace {

// The remittance type belongs to the bank account; RegistraTitulo copies it to the title at the
// moment of registration.
const QString SqlTipoRemessa = QStringLiteral(R"(SELECT TIPO_REMESSA
  FROM KAVRO_FIN.CONTA_CORRENTE
 WHERE SEQUENCIAL_CONTA_CORRENTE = :SQ)");

// The id is stored and the mark of a sending in flight removed in one statement, so a failure
// cannot leave the title with one change and not the other.
const QString SqlAtualizaTitulo = QStringLiteral(R"(UPDATE KAVRO_FIN.TITULO_RECEBER
   SET ID_INTEGRACAO_PLUGBOLETO = :ID_INTEGRACAO,
       TIPO_REMESSA = :TIPO_REMESSA,
       INCLUSAO_PLUGBOLETO_INCERTA_EM = NULL,
       INCLUSAO_PLUGBOLETO_INCERTA_USUARIO = NULL
 WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER)");

// Taken just before the post, under the title's row lock: only a title
// without an id and without an unsettled sending is sent, and it carries the
// mark of a sending in flight until the service's answer settles it.
const QString SqlReservaTitulo = QStringLiteral(R"(UPDATE KAVRO_FIN.TITULO_RECEBER
   SET INCLUSAO_PLUGBOLETO_INCERTA_EM = KAVRO.SYSDATE(),
       INCLUSAO_PLUGBOLETO_INCERTA_USUARIO = CURRENT_USER
 WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER
   AND ID_INTEGRACAO_PLUGBOLETO IS NULL
   AND INCLUSAO_PLUGBOLETO_INCERTA_EM IS NULL)");

// Read after a reservation that changed no row, to learn why, and by InclusaoIncertaPlugBoleto to
// describe an unsettled sending.
const QString SqlEstadoTitulo = QStringLiteral(R"(SELECT ID_INTEGRACAO_PLUGBOLETO,
       INCLUSAO_PLUGBOLETO_INCERTA_EM,
       INCLUSAO_PLUGBOLETO_INCERTA_USUARIO
  FROM KAVRO_FIN.TITULO_RECEBER
 WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER)");

// A refusal tells the title is not at the service; a title registered in
// the meantime keeps what it has.
const QString SqlLiberaTitulo = QStringLiteral(R"(UPDATE KAVRO_FIN.TITULO_RECEBER
   SET INCLUSAO_PLUGBOLETO_INCERTA_EM = NULL,
       INCLUSAO_PLUGBOLETO_INCERTA_USUARIO = NULL
 WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER
   AND ID_INTEGRACAO_PLUGBOLETO IS NULL)");

const QString AvisoVerificar = QStringLiteral(
    "O serviço pode ter registrado o boleto: verifique no PlugBoleto antes de enviá-lo novamente.");

// A title may have several relations. The inner join passes over those without an invoice, and of
// the rest the one with the lowest id wins.
const QString SqlNumeroNota = QStringLiteral(R"(SELECT NS.NOTA_SAIDA
  FROM KAVRO_FIN.RELACIONAMENTO_TITULO_RECEBER R
  JOIN KAVRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA
 WHERE R.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER
 ORDER BY R.ID_RELACIONAMENTO_TITULO_RECEBER
 LIMIT 1)");

// The same rule for the order number: the first relation that leads to an existing order.
const QString SqlNumeroPedido = QStringLiteral(R"(SELECT P.NUMERO_PEDIDO
  FROM KAVRO_FIN.RELACIONAMENTO_TITULO_RECEBER R
  JOIN KAVRO_VEN.PEDIDO P ON P.NUMERO_PEDIDO = R.NUMERO_PEDIDO
 WHERE R.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER
 ORDER BY R.ID_RELACIONAMENTO_TITULO_RECEBER
 LIMIT 1)");

// Serves two tokens of the observation, the customer's and the agent's; each runs it again and
// reads its own column.
const QString SqlClienteAgente = QStringLiteral(R"(SELECT CODIGO_CLIENTE, CODIGO_REPRESENTANTE
  FROM KAVRO_FIN.TITULO_RECEBER
 WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER)");

const QString AvisoCamposObrigatorios = QStringLiteral(
    "Verifique os campos Cedente Conta Número, Cedente Código Banco e/ou Cedente Convenio Número. Campos Obrigatórios. ");
const QString AvisoContaInvalida = QStringLiteral("Número do Banco, Conta e/ou Dígito Verificador Inválidos. ");

// The first value of a look-up of the title's relations, empty without rows.
QString ValorDoTitulo(const QString &sql, const Field &titulo, const QString &coluna)
{
    Query q(BaseDados);
    q.SQL->SetText(sql);
    q.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).SetValue(titulo.Value());
    q.Open();
    return q.IsEmpty() ? QString() : q.FieldByName(coluna).AsString();
}

// Replaces a token by the value a step gives; a step that fails leaves the
// text as it was.
void Substitui(QString &texto, const QString &token, const std::function<QString()> &valor)
{
    // Checked first so that no query runs for a token the text does not use.
    if (!texto.contains(token))
        return;
    try {
        // The value is worked out before the replacement begins, so an exception leaves the token
        // standing in the text. All occurrences get the same value.
        texto.replace(token, valor());
    } catch (const std::exception &) {
    }
}

// A column missing from the dataset counts as zero, which lets the abatement and protest sentences
// drop out.
double Numero(const DataSet &titulos, const QString &coluna)
{
    const Field *f = titulos.FindField(coluna);
    return f ? f->AsFloat() : 0.0;
}

QString ObservacaoDoTitulo(DataSet &titulos, DataSet &observacao)
{
    // Reopening runs the statement again for the current title; an open dataset would keep the row
    // read for the title before.
    observacao.Close();
    observacao.Open();
    QString texto = observacao.FieldByName(QStringLiteral("OBSERVACAO_BOLETO")).AsString();
    const Field &titulo = titulos.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"));

    Substitui(texto, QStringLiteral("<numero nota>"),
              [&] { return ValorDoTitulo(SqlNumeroNota, titulo, QStringLiteral("NOTA_SAIDA")); });
    Substitui(texto, QStringLiteral("<numero pedido>"),
              [&] { return ValorDoTitulo(SqlNumeroPedido, titulo, QStringLiteral("NUMERO_PEDIDO")); });
    Substitui(texto, QStringLiteral("<codigo cliente>"),
              [&] { return ValorDoTitulo(SqlClienteAgente, titulo, QStringLiteral("CODIGO_CLIENTE")); });
    Substitui(texto, QStringLiteral("<codigo agente>"),
              [&] { return ValorDoTitulo(SqlClienteAgente, titulo, QStringLiteral("CODIGO_REPRESENTANTE")); });
    Substitui(texto, QStringLiteral("<valor abatimento>"), [&] {
        const double abatimento = Numero(titulos, QStringLiteral("DESCONTO_ABATIMENTO"));
        // An abatement of 12.5 gives a sentence with the amount to two decimals. Zero or less
        // replaces the token by nothing.
        return abatimento > 0 ? QStringLiteral(" Conceder Abatimento de R$") + FormatFloat(QStringLiteral(",0.00"), abatimento) +
                                    QStringLiteral(" sobre o Valor do Título")
                              : QString();
    });
    // Unlike the abatement and the protest, the fine has no empty case: without a value the token
    // becomes a zero with two decimals.
    Substitui(texto, QStringLiteral("<valor_multa>"),
              [&] { return FormatFloat(QStringLiteral("####0.00"), Numero(titulos, QStringLiteral("VALOR_MULTA"))); });
    Substitui(texto, QStringLiteral("<dias protesto>"), [&] {
        const double dias = Numero(titulos, QStringLiteral("DIAS_PROTESTO"));
        // With 5 days the token becomes "Sujeito a Protesto após 5 dias do Vencimento".
        return dias > 0 ? QStringLiteral("Sujeito a Protesto após ") + FloatToStr(dias) +
                              QStringLiteral(" dias do Vencimento")
                        : QString();
    });
    return texto;
}

// The observation cut at its first eight periods into lines of at most 70
// plain characters; what follows the eighth period, and a last part without
// one, is not sent.
QStringList LinhasDaMensagem(QString texto)
{
    // Line breaks are dropped without a space in their place, so the words on either side of one
    // join up.
    texto.remove(u'\r');
    texto.remove(u'\n');
    QStringList linhas;
    for (int i = 0; i < 8; ++i) {
        const int ponto = texto.indexOf(u'.');
        // The period stays with its part. Once none is left, each remaining turn adds an empty
        // line, so the list has eight entries whatever the text: "Pague no banco. Sem juros" gives
        // "Pague no banco." and seven empty ones.
        const QString parte = ponto < 0 ? QString() : texto.left(ponto + 1);
        texto.remove(0, parte.size());
        // The cut to 70 comes before the accents are removed; that step swaps characters one for
        // one, so the limit still holds.
        linhas.append(TFMXUtils::RemoveAcento(parte.trimmed().left(70)));
    }
    return linhas;
}

QString NossoNumero(const DataSet &titulos)
{
    return titulos.FieldByName(QStringLiteral("NUMERO_TITULO_BANCO")).AsString();
}

// What a run tells the caller: lines for the log, or message boxes.
class RelatorioInclusao
{
public:
    // The log may be null. It decides the channel for the whole run: with it, lines are collected
    // until Conclui; without it, problems appear at once as message boxes.
    explicit RelatorioInclusao(RichEdit *log) : log_(log) {}

    // Without a log these lines are collected but not shown, so a successful title passes in
    // silence.
    void Sucesso(const QString &linha) { sucessos_.append(linha); }

    // A title that was not registered: two lines in the log, or a warning.
    void Falha(const QString &nossoNumero, const QString &motivoLog, const QString &motivoAviso)
    {
        if (log_)
            erros_ << QStringLiteral("Boleto com título nosso número ") + nossoNumero + QStringLiteral(" não foi incluído. ")
                   << motivoLog;
        else
            Dialogs::MessageDlg(QStringLiteral(" Boleto ") + nossoNumero + QStringLiteral(" não Gerado, ") + motivoAviso,
                                MsgDlgType::Warning, mbOK);
    }

    void Erro(const QString &linha)
    {
        if (log_)
            erros_.append(linha);
        else
            Dialogs::MessageDlg(linha, MsgDlgType::Warning, mbOK);
    }

    // Has no message box of its own, so the caller asks TemLog first and warns the user itself
    // when there is no log.
    void ErroLog(const QStringList &linhas) { erros_ << linhas; }

    // A title the service may hold: two lines in the log, or a warning.
    void Incerto(const QString &primeiraLinha)
    {
        if (log_)
            erros_ << primeiraLinha << AvisoVerificar;
        else
            Dialogs::MessageDlg(primeiraLinha + u'\n' + AvisoVerificar, MsgDlgType::Warning, mbOK);
    }

    // A title registered before: a line in the log, nothing without one.
    void JaRegistrado(const QString &linha)
    {
        if (log_)
            sucessos_.append(linha);
    }

    bool TemLog() const { return log_ != nullptr; }

    // Writes the errors in red first and then the successes in green, whatever order the titles
    // had. The lists are not cleared, so a second call would write the same lines again; a run
    // calls it once, at its end or before passing an exception on.
    void Conclui()
    {
        if (!log_)
            return;
        if (!erros_.isEmpty())
            log_->AppendLines(erros_, Qt::red);
        if (!sucessos_.isEmpty())
            log_->AppendLines(sucessos_, Qt::darkGreen);
    }

private:
    RichEdit *log_;
    QStringList erros_;
    QStringList sucessos_;
};

// Stores the service's id on the title, together with the remittance type of its account. An
// account that is not found, or has no type, gives a null type and does not stop the registration.
void RegistraTitulo(const DataSet &titulos, const QString &idIntegracao)
{
    Query tipo(BaseDados);
    tipo.SQL->SetText(SqlTipoRemessa);
    tipo.ParamByName(QStringLiteral("SQ")).SetValue(titulos.FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).Value());
    tipo.Open();
    const QString tipoRemessa = tipo.IsEmpty() ? QString() : tipo.FieldByName(QStringLiteral("TIPO_REMESSA")).AsString();

    Query atualiza(BaseDados);
    atualiza.SQL->SetText(SqlAtualizaTitulo);
    atualiza.ParamByName(QStringLiteral("ID_INTEGRACAO")).SetAsString(idIntegracao);
    TextoOuNulo(atualiza.ParamByName(QStringLiteral("TIPO_REMESSA")), tipoRemessa);
    atualiza.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"))
        .SetAsLargeInt(titulos.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsLargeInt());
    atualiza.ExecSQL();
}

// Fits statements whose one parameter is the title's key, such as SqlLiberaTitulo.
void ExecutaNoTitulo(const QString &sql, qlonglong titulo)
{
    Query q(BaseDados);
    q.SQL->SetText(sql);
    q.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).SetAsLargeInt(titulo);
    q.ExecSQL();
}

// Livre lets the post go ahead, Registrado means the title has an id, and Incerto means that it
// has a mark but no id.
enum class EstadoInclusao { Livre, Registrado, Incerto };

// Marks the title as being sent when it may be sent; else what it already is.
EstadoInclusao ReservaTitulo(qlonglong titulo)
{
    Query reserva(BaseDados);
    reserva.SQL->SetText(SqlReservaTitulo);
    reserva.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).SetAsLargeInt(titulo);
    // The test and the mark are one UPDATE, so there is no gap in which two runs could both find
    // the title free. The number of changed rows tells whether this run got it.
    reserva.ExecSQL();
    if (reserva.RowsAffected() > 0)
        return EstadoInclusao::Livre;
    Query estado(BaseDados);
    estado.SQL->SetText(SqlEstadoTitulo);
    estado.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).SetAsLargeInt(titulo);
    estado.Open();
    // A key with no row in the table has neither an id nor a mark, and counts as Livre.
    if (estado.IsEmpty())
        return EstadoInclusao::Livre;
    return estado.FieldByName(QStringLiteral("ID_INTEGRACAO_PLUGBOLETO")).IsNull() ? EstadoInclusao::Incerto
                                                                                  : EstadoInclusao::Registrado;
}

// Statuses by which the service tells it did not take the boleto.
bool Recusa(int status)
{
    // Other statuses, such as 500, do not tell whether the boleto was taken, so they must stay out
    // of this list: a status added here releases the title for another sending.
    return status == 400 || status == 401 || status == 403 || status == 404;
}

// Sends one title and settles it in one of three ways: registered with its id, released after a
// refusal, or left marked because the outcome is unknown. The mark is what keeps a later run from
// posting the same boleto twice.
void IncluiTitulo(const HttpClient &cliente, const ConfiguracaoPlugBoleto &config, const DataSet &titulos,
                  const TJSONObject &boleto, RelatorioInclusao &relatorio)
{
    using namespace PlugBoletoRespostas;
    const QString nossoNumero = NossoNumero(titulos);
    const QString oTitulo = QStringLiteral("Boleto com título nosso número ") + nossoNumero;
    const qlonglong titulo = titulos.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsLargeInt();
    // The reservation must come before the post. If the program stopped between the two in the
    // other order, nothing would show that a request had gone out.
    switch (ReservaTitulo(titulo)) {
    case EstadoInclusao::Registrado:
        relatorio.JaRegistrado(oTitulo + QStringLiteral(" já está registrado no PlugBoleto."));
        return;
    case EstadoInclusao::Incerto:
        relatorio.Incerto(oTitulo + QStringLiteral(" não foi enviado: uma inclusão anterior ficou sem resposta "
                                                   "do PlugBoleto."));
        return;
    case EstadoInclusao::Livre:
        break;
    }
    // From here on the mark stays unless the service's reply settles it.
    const auto semResposta = [&](const QString &motivo) {
        relatorio.Incerto(oTitulo + QStringLiteral(": o PlugBoleto não respondeu se incluiu o boleto. ") + motivo);
    };
    HttpReply resposta;
    try {
        // The address takes a batch, so the single object is wrapped in brackets. One title per
        // request ties each reply to one row.
        resposta = cliente.post(config.UrlApi + QStringLiteral("/api/v1/boletos/lote"),
                                JsonBody(u'[' + boleto.toString() + u']'));
    } catch (const HttpTransportError &e) {
        // The connection may have failed after the service received the request, so the mark is
        // kept and the user is told to check.
        semResposta(e.message());
        return;
    }

    if (resposta.status == 200) {
        QString id, erro;
        try {
            TJSONObject json(resposta.text());
            if (ResultadoDaInclusao(json) == ResultadoInclusao::Erro)
                erro = TextoDoErro(json);
            else
                id = IdIntegracao(json);
        } catch (const Exception &) {
            // A reader that throws leaves both texts empty, which sends an unreadable reply to the
            // uncertain branch below. A failure with an empty error object ends there too.
            id.clear();
            erro.clear();
        }
        if (!erro.isEmpty()) {
            // An error named by the service means that the boleto is not there, so the title is
            // freed for a new attempt once its data is corrected.
            ExecutaNoTitulo(SqlLiberaTitulo, titulo);
            relatorio.Erro(QStringLiteral("Ocorreu um erro:") + erro);
        } else if (!id.isEmpty()) {
            // The id is stored before success is reported. If the update throws, the mark is still
            // on the title and the next run will not post it again.
            RegistraTitulo(titulos, id);
            relatorio.Sucesso(oTitulo + QStringLiteral(" foi incluído."));
        } else {
            semResposta(QStringLiteral("A resposta (HTTP 200) não é a do serviço."));
        }
        return;
    }
    if (!Recusa(resposta.status)) {
        semResposta(QStringLiteral("Resposta HTTP %1.").arg(resposta.status));
        return;
    }
    // Reached only with the four refusal statuses, so the mark can be removed before the reason is
    // shown.
    ExecutaNoTitulo(SqlLiberaTitulo, titulo);
    switch (resposta.status) {
    case 400:
        if (relatorio.TemLog())
            relatorio.ErroLog({QStringLiteral("Boleto com o título nosso número ") + nossoNumero +
                                   QStringLiteral(" não foi incluído. "),
                               AvisoCamposObrigatorios});
        else
            Dialogs::ShowMessage(resposta.text());
        Dialogs::MessageDlg(QStringLiteral(" Boleto ") + nossoNumero +
                                QStringLiteral(" não Gerado, Verifique os campos Cedente Conta Número, ") +
                                QStringLiteral("Cedente Código Banco e/ou Cedente Convenio Número. Campos Obrigatórios."),
                            MsgDlgType::Warning, mbOK);
        return;
    case 403:
        relatorio.Falha(nossoNumero, AvisoContaInvalida, AvisoContaInvalida);
        return;
    // What remains here is 401 and 404, since Recusa let no other status through.
    default: {
        const QString motivo = QStringLiteral("O serviço PlugBoleto recusou o pedido (HTTP %1).").arg(resposta.status);
        relatorio.Falha(nossoNumero, motivo, motivo);
    }
    }
}

} // namespace

namespace PlugBoletoInterno {

void TextoOuNulo(Param &Parametro, const QString &Texto)
{
    Parametro.SetAsString(Texto);
    // An empty text is stored as NULL, not as a zero-length string.
    if (Texto.isEmpty())
        Parametro.Clear();
}

void Espera(int milissegundos)
{
    // Zero means no wait. The test also guards the cast, where a negative number would turn into
    // an enormous unsigned one.
    if (milissegundos > 0)
        QThread::msleep(static_cast<unsigned long>(milissegundos));
}

} // namespace PlugBoletoInterno

// Reads the settings anew on each call, so a change takes effect with the next run. The addresses
// and identifications use the plain reader; the two waits use the optional one and have defaults.
ConfiguracaoPlugBoleto LeConfiguracaoPlugBoleto()
{
    ConfiguracaoPlugBoleto c;
    c.UrlApi = ConfiguracaoImplantacao(QString::fromLatin1(CONFIG_PLUGBOLETO_URL_API));
    c.UrlDownload = ConfiguracaoImplantacao(QString::fromLatin1(CONFIG_PLUGBOLETO_URL_DOWNLOAD));
    c.CnpjSH = ConfiguracaoImplantacao(QString::fromLatin1(CONFIG_PLUGBOLETO_CNPJ_SH));
    c.TokenSH = ConfiguracaoImplantacao(QString::fromLatin1(CONFIG_PLUGBOLETO_TOKEN_SH));
    c.CnpjCedente = ConfiguracaoImplantacao(QString::fromLatin1(CONFIG_PLUGBOLETO_CNPJ_CEDENTE));
    auto espera = [](const char *nome, int padrao) {
        const QString texto = ConfiguracaoImplantacaoOpcional(QString::fromLatin1(nome)).trimmed();
        if (texto.isEmpty())
            return padrao;
        int ms;
        // A wait that is given but wrong stops the run instead of falling back to the default:
        // "2500" is taken, "0" as well, while "2,5" and "-1" raise the exception with the
        // setting's name.
        if (!TryStrToInt(texto, ms) || ms < 0)
            throw Exception(QStringLiteral("A configuração %1 deve ser um número de milissegundos.").arg(QString::fromLatin1(nome)));
        return ms;
    };
    // The defaults are 5 seconds before a query and 6 for printing.
    c.EsperaConsultaMs = espera(CONFIG_PLUGBOLETO_ESPERA_CONSULTA, 5000);
    c.EsperaImpressaoMs = espera(CONFIG_PLUGBOLETO_ESPERA_IMPRESSAO, 6000);
    return c;
}

HttpClient NovoClientePlugBoleto(const ConfiguracaoPlugBoleto &Configuracao, TamanhoResposta Tamanho)
{
    HttpClient cliente = NovoClienteHttp(Tamanho);
    cliente.setContentType("application/json; charset=utf-8");
    cliente.setBasicAuth(QString(), QString());
    // The three identifications are set on the client itself, so every request sent through it
    // carries them.
    cliente.addRawHeader("cnpj-sh:  " + Configuracao.CnpjSH.toUtf8());
    cliente.addRawHeader("token-sh: " + Configuracao.TokenSH.toUtf8());
    cliente.addRawHeader("cnpj-cedente: " + Configuracao.CnpjCedente.toUtf8());
    return cliente;
}

// Walks the dataset from first to last and leaves it at its end, so a caller that needs the rows
// again must call First. The n-th object in the result belongs to the n-th row.
QString MontaJSONBoletos(DataSet *titulos, const TListaMapeamento *lista, DataSet &observacao)
{
    // No dataset gives an empty text, whereas a dataset without rows gives an empty JSON array.
    if (!titulos)
        return {};
    TJSONArray boletos;
    for (titulos->First(); !titulos->Eof(); titulos->Next()) {
        auto *boleto = LinhaParaJSON(*titulos, *lista, VarianteMapeamento::Inclusao);
        // The array holds the object from here on; the message lines added below reach it through
        // the same pointer. The cast picks the overload that takes an object.
        boletos.put(static_cast<TZAbstractObject *>(boleto));
        const QString observacaoTitulo = ObservacaoDoTitulo(*titulos, observacao);
        if (observacaoTitulo.trimmed().isEmpty())
            continue;
        const QStringList linhas = LinhasDaMensagem(observacaoTitulo);
        // The keys count from TituloMensagem01. Empty lines come only after the last period, so
        // three periods give 01 to 03 without a gap.
        for (int i = 0; i < linhas.size(); ++i)
            if (!linhas.at(i).isEmpty())
                boleto->put(QStringLiteral("TituloMensagem%1").arg(i + 1, 2, 10, QChar(u'0')), linhas.at(i));
    }
    return boletos.toString();
}

void IncluirBoletosPlugBoleto(DataSet &titulos, DataSet &observacao, RichEdit *log)
{
    // Must come before ListaMapeamentoBoleto is read below, for a program in which no library has
    // created the lists at load.
    CriaListasMapeamento();
    const ConfiguracaoPlugBoleto config = LeConfiguracaoPlugBoleto();
    const HttpClient cliente = NovoClientePlugBoleto(config);
    // Every title's object is built before the first request: a title that
    // cannot be converted stops the run before anything is sent.
    const TJSONArray boletos(MontaJSONBoletos(&titulos, ListaMapeamentoBoleto, observacao));

    RelatorioInclusao relatorio(log);
    // Building the objects left the dataset at its end.
    titulos.First();
    try {
        // Objects and rows are paired by position alone, so the dataset must keep its rows and
        // their order between the two passes; otherwise an id would be stored on the wrong title.
        for (int i = 0; i < boletos.length() && !titulos.Eof(); ++i, titulos.Next())
            IncluiTitulo(cliente, config, titulos, *boletos.getJSONObject(i), relatorio);
    } catch (...) {
        // A reply out of the service's form ends the run; the titles already
        // registered stay so, and the log still says which.
        relatorio.Conclui();
        throw;
    }
    relatorio.Conclui();
}

QString InclusaoIncertaPlugBoleto(double SequencialTitulo)
{
    Query estado(BaseDados);
    estado.SQL->SetText(SqlEstadoTitulo);
    estado.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).SetAsLargeInt(qlonglong(SequencialTitulo));
    estado.Open();
    // There is something to tell only for an existing title that has a mark and no id. In the
    // other cases the result is empty, which callers can read as "no unsettled sending".
    if (estado.IsEmpty() || !estado.FieldByName(QStringLiteral("ID_INTEGRACAO_PLUGBOLETO")).IsNull() ||
        estado.FieldByName(QStringLiteral("INCLUSAO_PLUGBOLETO_INCERTA_EM")).IsNull())
        return {};
    // Gives the moment and the database user of the attempt, in the form "05/03/2026 14:07 por
    // USUARIO"; nn stands for minutes.
    return FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"),
                          estado.FieldByName(QStringLiteral("INCLUSAO_PLUGBOLETO_INCERTA_EM")).AsDateTime()) +
           QStringLiteral(" por ") + estado.FieldByName(QStringLiteral("INCLUSAO_PLUGBOLETO_INCERTA_USUARIO")).AsString();
}

// Removes the mark so that the next run may send the title again. It must follow a check at the
// service, because a boleto already there would be sent a second time. A title that has an id is
// left alone by the statement's own condition.
void LiberaReenvioPlugBoleto(double SequencialTitulo)
{
    ExecutaNoTitulo(SqlLiberaTitulo, qlonglong(SequencialTitulo));
}

// --- Reply readers --------------------------------------------------------------------

namespace PlugBoletoRespostas {

ResultadoInclusao ResultadoDaInclusao(const TJSONObject &resposta)
{
    const TJSONObject *dados = resposta.getJSONObject(QStringLiteral("_dados"));
    const TJSONArray *sucesso = dados->optJSONArray(QStringLiteral("_sucesso"));
    // Success needs at least one item in the list. A missing or empty list counts as an error, and
    // the caller then looks for the reason with TextoDoErro.
    return sucesso && sucesso->toString() != QStringLiteral("[]") ? ResultadoInclusao::Sucesso : ResultadoInclusao::Erro;
}

// Reads the first item alone, which is enough because IncluiTitulo posts one title at a time. Call
// it after ResultadoDaInclusao has found a success.
QString IdIntegracao(const TJSONObject &resposta)
{
    return resposta.getJSONObject(QStringLiteral("_dados"))
        ->getJSONArray(QStringLiteral("_sucesso"))
        ->getJSONObject(0)
        ->getString(QStringLiteral("idintegracao"));
}

QString TextoDoErro(const TJSONObject &resposta)
{
    QString texto = resposta.getJSONObject(QStringLiteral("_dados"))
                        ->getJSONArray(QStringLiteral("_falha"))
                        ->getJSONObject(0)
                        ->getJSONObject(QStringLiteral("_erro"))
                        ->getJSONObject(QStringLiteral("erros"))
                        ->toString();
    // Every brace goes, including nested ones, so {"campo":"motivo"} is shown as "campo":"motivo"
    // with its quotes kept.
    texto.remove(u'{');
    texto.remove(u'}');
    return texto;
}

QString Protocolo(const TJSONObject &resposta)
{
    return resposta.getJSONObject(QStringLiteral("_dados"))->getString(QStringLiteral("protocolo"));
}

bool SituacaoSemBoleto(const QString &situacao)
{
    // Spaces around the word and its case do not count: " falha " is recognised, and an empty or
    // different status gives false.
    const QString s = situacao.trimmed().toUpper();
    return s == QStringLiteral("FALHA") || s == QStringLiteral("REJEITADO");
}

} // namespace PlugBoletoRespostas
