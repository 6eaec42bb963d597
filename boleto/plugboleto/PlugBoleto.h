#pragma once

#include "boleto/plugboleto/uJSON.h"
#include "foundation/ClientesServicosExternos.h"
#include "foundation/UDeDadosParaJSON.h"
#include "platform/net/HttpClient.h"

#include <QString>
#include <QStringList>

class DataSet;
class RichEdit;

// The client of the PlugBoleto boleto-registration service: titles of a
// dataset are registered as boletos, their situation read, a print batch
// requested and its PDF downloaded, stored as a boleto of the title or
// printed. Every call sets up its own HTTP clients and releases them; the
// database statements run on the library's database (Data_Base) inside
// whatever transaction the caller has.

// The deployment settings of the service (ConfiguracaoImplantacao): the two
// base addresses, the software house's CNPJ and token and the cedente's
// CNPJ. The token is sent in its header and nowhere else. The waits before a
// download give the service time to render the PDF.
struct ConfiguracaoPlugBoleto {
    QString UrlApi;
    QString UrlDownload;
    QString CnpjSH;
    QString TokenSH;
    QString CnpjCedente;
    int EsperaConsultaMs = 5000;
    int EsperaImpressaoMs = 6000;
};

inline constexpr const char *CONFIG_PLUGBOLETO_URL_API = "PlugBoletoUrlApi";
inline constexpr const char *CONFIG_PLUGBOLETO_URL_DOWNLOAD = "PlugBoletoUrlDownload";
inline constexpr const char *CONFIG_PLUGBOLETO_CNPJ_SH = "PlugBoletoCnpjSH";
inline constexpr const char *CONFIG_PLUGBOLETO_TOKEN_SH = "PlugBoletoTokenSH";
inline constexpr const char *CONFIG_PLUGBOLETO_CNPJ_CEDENTE = "PlugBoletoCnpjCedente";
// Optional, in milliseconds (5,000 and 6,000 when not set).
inline constexpr const char *CONFIG_PLUGBOLETO_ESPERA_CONSULTA = "PlugBoletoEsperaConsultaMs";
inline constexpr const char *CONFIG_PLUGBOLETO_ESPERA_IMPRESSAO = "PlugBoletoEsperaImpressaoMs";

// Reads the settings; a missing one raises an Exception naming it.
ConfiguracaoPlugBoleto LeConfiguracaoPlugBoleto();

// A client of the service: JSON bodies in UTF-8 and the three identifying
// header lines, in the service's order; a client that fetches the PDFs takes
// the cap on files for its replies.
HttpClient NovoClientePlugBoleto(const ConfiguracaoPlugBoleto &Configuracao,
                                 TamanhoResposta Tamanho = TamanhoResposta::Mensagem);

// Registers every row of `titulos` (the columns of ListaMapeamentoBoleto and
// SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO_BANCO, SEQ_CONTA_CORRENTE_DEFAULT,
// DESCONTO_ABATIMENTO, VALOR_MULTA, DIAS_PROTESTO), one request per title.
// `observacao` gives OBSERVACAO_BOLETO of the current title each time it is
// opened (the caller binds it in BeforeOpen). A registered title gets the
// service's id and its account's remittance type. What happened to each
// title goes to `log` (red errors, then green successes) or, without a log,
// to message boxes.
// A title is sent only when the database shows it without an id and without
// an unsettled inclusion, read and marked under its row lock just before the
// post: a registered title is skipped (a line in the log), a title the
// service may hold is skipped with the warning to check it there. A post the
// service does not answer (no reply, a cut connection, a 5xx page, a 200
// that is not its answer) leaves that mark on the title; a registration, a
// `_falha` or a refusal (400, 401, 403, 404) clears it.
void IncluirBoletosPlugBoleto(DataSet &titulos, DataSet &observacao, RichEdit *log);

// "dd/mm/yyyy hh:nn por LOGIN" of the title's unsettled inclusion; empty when
// it has none (or is registered).
QString InclusaoIncertaPlugBoleto(double SequencialTitulo);
// Clears the unsettled inclusion of an unregistered title: the clerk checked
// at the service and sends it again.
void LiberaReenvioPlugBoleto(double SequencialTitulo);

// The compact JSON array of the inclusion objects of every row of `titulos`,
// with the title's observation cut into message lines; empty without titles.
QString MontaJSONBoletos(DataSet *titulos, const TListaMapeamento *lista, DataSet &observacao);

// Fetches the boleto of every registered title of `titulos`
// (SEQUENCIAL_TITULO_RECEBER, VALOR, ID_INTEGRACAO_PLUGBOLETO and optionally
// TIPO_IMPRESSAO_PLUGBOLETO) and stores its PDF as a stored boleto of the
// title: always in the context "TITULOS_RECEBER", once in "E-DOC". `origem`
// is "FINANCEIRO" or "GESTAO_VENDAS".
void ConsultarBoletosPlugBoleto(DataSet &titulos, const QString &origem, const QString &contexto,
                                const QString &justificativa);

// Prints ("Print") or opens ("Open") one PDF holding the boletos of every
// registered title of `titulos`. The file is "QUORVANEPlugBoleto.pdf" in
// `pasta` (ending with its separator) or, without one, in the library's
// private folder.
void ImprimirBoletosPlugBoleto(DataSet &titulos, const QString &acao, RichEdit *log, const QString &pasta);

// The print-batch request of the current row of `titulos` through `lista`
// and the integration ids; empty without titles.
QString MontaJSONImpressaoLote(DataSet *titulos, const TListaMapeamento *lista, const QStringList &ids);

// One stored boleto on its way to the database.
struct TDadosBoleto {
    double sequencialTitulo = 0;
    double valorBoleto = 0;
    QString nomeArquivo;
    QString origem;
    QString justificativa;
    QByteArray arquivoBoleto;
};

void GravaBoletoPlugBoleto(const TDadosBoleto &dados, const QString &origem, const QString &justificativa);
bool TituloSemBoletoGravado(double sequencialTitulo);

// Reply readers shared by the operations (strict: a reply without the
// member raises the JSON model's access error).
namespace PlugBoletoRespostas {
enum class ResultadoInclusao { Sucesso, Erro };
ResultadoInclusao ResultadoDaInclusao(const TJSONObject &resposta);
QString IdIntegracao(const TJSONObject &resposta);
// The "field":"message" pairs of the first failure, without braces.
QString TextoDoErro(const TJSONObject &resposta);
QString Protocolo(const TJSONObject &resposta);
// The situations whose boleto exists at the service only as a failure.
bool SituacaoSemBoleto(const QString &situacao);
} // namespace PlugBoletoRespostas
