#pragma once

#include <QString>

// Deployment settings of the library (keys and passwords that must never be
// part of the library's text). A setting is read from the process
// environment, else from the file "valtrino.conf" beside the library's own
// file (lines "NAME=value", "#" starts a comment). A missing setting raises an
// Exception naming the setting, never its value.
QString ConfiguracaoImplantacao(const QString &Nome);
// The same for a setting a deployment may leave out: empty when it is not set.
QString ConfiguracaoImplantacaoOpcional(const QString &Nome);

// Names of the settings.
inline constexpr const char *CONFIG_SENHA_PAPEL = "VALTRINO_ROLE_PASSWORD";   // password of the product's role
inline constexpr const char *CONFIG_CHAVE_EMBARALHA = "VALTRINO_SCRAMBLER_KEY"; // constant part of the scrambler key
inline constexpr const char *CONFIG_ARQUIVO_CA = "VALTRINO_CA_FILE"; // optional: PEM file of the CAs the outside-service clients trust instead of the system's store
inline constexpr const char *CONFIG_LIMITE_RESPOSTA_MIB = "VALTRINO_HTTP_MAX_REPLY_MIB"; // optional: largest reply of an outside service, in MiB (8)
inline constexpr const char *CONFIG_LIMITE_ARQUIVO_MIB = "VALTRINO_HTTP_MAX_FILE_MIB";   // optional: largest file an outside service sends (PDF, XML ...), in MiB (64)
inline constexpr const char *CONFIG_LIMITE_FILTRO_S = "VALTRINO_FILTER_TIMEOUT_S"; // optional: how long a list's query with a clerk's own filter condition may run, in seconds (10)
inline constexpr const char *CONFIG_HOST_AVERBACAO_ATM = "VALTRINO_AVERBACAO_ATM_HOST"; // the cargo insurer's registration host ("https://host"); the service is its "/index.soap"
