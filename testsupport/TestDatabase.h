#pragma once

#include <string>

// Each test binary that needs the database works in its own copy of the
// template database, made when the binary starts and dropped when it ends.
namespace testsupport {

// Connection string of the binary's database for the given login
// (an empty user means the administrator, who needs no password).
std::string connectionString(const std::string &user = {}, const std::string &password = {});

// Name of the binary's own database.
const std::string &databaseName();

// Socket folder and port of the private cluster.
const std::string &serverHost();
const std::string &serverPort();

// Password of the demo logins (a deployment setting, from scripts/demo.env).
std::string demoPassword();

// Runs one statement as administrator in the binary's database; throws on error.
void execAdmin(const std::string &sql);
// The first value of a statement run as administrator (who reads every
// column and every session's rows); empty without rows.
std::string valueAdmin(const std::string &sql);
// The same in another database of the cluster ("postgres" to create or drop one).
void execAdminOn(const std::string &database, const std::string &sql);
// The first value of a statement run as administrator in another database.
std::string valueAdminOn(const std::string &database, const std::string &sql);

// Which companies a login works in (kavro.usuario_empresa, written by the
// administrator only): only those of the list ("1, 2"; empty: none), or
// every company of the binary's database, as the demo gives its clerks.
void soEmpresas(const std::string &login, const std::string &empresas);
void todasEmpresas(const std::string &login);

// Name of the template database every test database is copied from.
std::string templateName();

} // namespace testsupport
