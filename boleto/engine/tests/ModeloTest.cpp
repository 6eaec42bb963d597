#include "boleto/engine/bolCobranca.h"
#include <gtest/gtest.h>
