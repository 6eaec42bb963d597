#pragma once

#include "platform/ui/Dialogs.h"

#include <QString>

namespace Dialogs {

// A Yes/No question whose safe answer is No: Enter and Esc answer No. Goes
// through the hook like every other box.
ModalResult PerguntaPadraoNao(const QString &Msg);

} // namespace Dialogs
