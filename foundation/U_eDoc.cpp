#include "foundation/U_eDoc.h"

TF_eDoc *F_eDoc = nullptr;
