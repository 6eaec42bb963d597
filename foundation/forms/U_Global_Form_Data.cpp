#include "foundation/forms/U_Global_Form.h"

void TF_Consult_Form5::CliqueTitulo(DBGridColumn *) {}
