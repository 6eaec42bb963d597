/*
 * Pins time zone, locale and temporary folder through process-wide state, so it must run before
 * code that reads them.
 */
#include "testsupport/TestEnvironment.h"

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {
namespace {
std::string &pastaTemporaria()
{
    static std::string pasta;
    return pasta;
}

void removePastaTemporaria()
{
    // With an error code, a failed removal is ignored instead of throwing during exit.
    std::error_code erro;
    std::filesystem::remove_all(pastaTemporaria(), erro);
}

void usaPastaTemporariaPropria()
{
    const char *base = std::getenv("TMPDIR");
    std::string modelo = std::string(base && *base ? base : "/tmp") + "/valtrino-teste-XXXXXX";
    if (!mkdtemp(modelo.data()))
        return; // the shared folder still works; only parallel runs may then meet
    // This first call constructs the static string before atexit registers the removal, so at exit
    // the removal runs before the string is destroyed.
    pastaTemporaria() = modelo;
    setenv("TMPDIR", modelo.c_str(), 1);
    std::atexit(removePastaTemporaria);
}
} // namespace

void pinProcessEnvironment()
{
    setenv("TZ", "America/Sao_Paulo", 1);
    tzset();
    setenv("LC_ALL", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
    usaPastaTemporariaPropria();
}
} // namespace testsupport
