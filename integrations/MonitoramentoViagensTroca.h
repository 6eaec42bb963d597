#pragma once

#include "platform/net/Json.h"
#include "platform/types/DateTime.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The installation's Trafegus application code (three digits), sent in the
// header "X-App-Trafegus" of every Trafegus request.
inline constexpr const char *CONFIG_TRAFEGUS_APP = "VALTRINO_TRAFEGUS_APP";

// Rules of the trip-monitoring exchanges that need no window: the field
// search every success test of the services uses, the texts of client-error
// replies, the token cache's validity, the login bodies of the services and
// the value forms the services expect. The window
// (U_IntegracaoMonitoramentoViagens.h) sends and logs through these.

// The text of the first pair named `value` (trimmed name, any case) in the
// JSON object `json`, searched depth first in the order of the pairs: an
// object is searched through; an array only through its first element,
// which must be an object (an empty array, or a first element that is not
// an object, ends the whole search empty); characters outside ASCII read as
// "?". The text is a string's content, a number's decimal text, "true",
// "false" or "null"; empty when there is no such pair or `json` is not an
// object.
QString getCamposJsonString(const QString &json, const QString &value);

// The success test of the services: the pair found by getCamposJsonString
// holds exactly the text `esperado` (names compare without case, values
// exactly: "true" passes for "success", "TRUE" does not).
bool RespostaContem(const QString &json, const QString &nome, const QString &esperado);

// Raises the text of a client-error status: 400 and 404 "Falha de
// Comunicação, verifique a URL no Cadastro de API", 403 "... as regras de
// Acesso a Internet", 401 "Acesso não Autorizado, verifique as Credenciais
// no Cadastro de API", any other 4xx "Falha de Comunicação". Every other
// status passes.
void ValidaStatusResposta(int Status);

// The text the "Envia" button shows and logs for a failure that reached it:
// the client-error texts above for 400, 401, 403 and 404; otherwise the
// failure's own message, and empty for a silent abort.
QString MensagemFalhaEnvio(int status, const QString &mensagem, bool abortado, bool testa404 = true);

// --- Token cache ------------------------------------------------------------
// A token obtained at `obtido` lasts "expires_in" seconds when the reply
// gives it, else 120 minutes.
inline constexpr int ValidadeTokenMonitoramentoSegundos = 120 * 60;
DateTime ExpiracaoTokenMonitoramento(const Json &resposta, DateTime obtido);
// A stored token is used while the moment is not after its expiry (counted
// in whole seconds); no token or no expiry asks for a new one.
bool TokenMonitoramentoValido(const QString &token, const std::optional<DateTime> &expiracao, DateTime agora);

// --- Login bodies ------------------------------------------------------------
// Pathfind: {"operationCode":..,"userCode":..,"uuid":..}.
QString CorpoLoginPathfind(const QString &operador, const QString &usuario, const QString &senha);
// Ravex: an OAuth 2.0 resource-owner password grant, form-encoded
// (grant_type=password&username=..&password=..).
QByteArray CorpoLoginRavex(const QString &usuario, const QString &senha);

// --- Values sent to the services ------------------------------------------------------------
// The Trafegus vehicle type of an equipment's tipo_rodado: "00" 1 carreta,
// "03" 2 cavalo, "01" 3 truck, "04" 5 utilitário de carga, "05" 6
// utilitário de passeio, "02" 7 toco; empty for any other.
QString TipoVeiculoTrafegus(const QString &tipoRodado);
// An amount's text with its first decimal comma as a point ("1234,56" ->
// "1234.56").
QString ValorComPonto(const QString &valor);
// ISO 8601 with milliseconds and the workstation's UTC offset at that
// moment, "Z" for a zero offset: "2026-12-17T21:10:00.000-03:00".
QString DataHoraIso8601(DateTime momento);
// A moment of the workstation as Ravex takes it: converted to UTC, with
// milliseconds and "Z" ("2026-12-18T00:10:00.000Z" for 21:10 in São Paulo).
QString DataHoraUtcRavex(DateTime momento);
// `endereco` with every occurrence of `marcador` replaced by the value,
// percent-encoded as a path segment.
QString SubstituiNoEndereco(QString endereco, const QString &marcador, const QString &valor);
