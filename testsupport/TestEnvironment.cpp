#include "testsupport/TestEnvironment.h"

#include <clocale>
#include <cstdlib>
#include <ctime>

namespace testsupport {
void pinProcessEnvironment()
{
    setenv("TZ", "America/Sao_Paulo", 1);
    tzset();
    setenv("LC_ALL", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
}
} // namespace testsupport
