#pragma once

#include "platform/ui/Dialogs.h"

#include <optional>

class MensagensHospedeiro;

// While it lives, an export's message boxes go to the host object when the
// host takes them (MensagensHospedeiro::TomaMensagens): each box's text goes
// to Mensagem and the box counts as answered with its first button. The
// library's other modal runs (file pickers, windows) go to the hook that was
// installed before, or are cancelled: a host that takes the messages has no
// screen for them. When the host does not take them, nothing changes.
class MensagensPeloHospedeiro
{
public:
    explicit MensagensPeloHospedeiro(MensagensHospedeiro &hospedeiro);
    MensagensPeloHospedeiro(const MensagensPeloHospedeiro &) = delete;
    MensagensPeloHospedeiro &operator=(const MensagensPeloHospedeiro &) = delete;

private:
    std::optional<ScopedModalHook> gancho_;
};
