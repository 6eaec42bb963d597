#pragma once

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <QStringList>

#include <functional>
#include <memory>

// The answers of a test that also answers questions (the fixture's own hook
// answers every box OK): modal windows go to Janela, every message is kept in
// Mensagens (its caption in Titulos), a question gets Resposta.
inline std::unique_ptr<ScopedModalHook> RespondeComo(std::function<ModalResult(Form *)> &Janela,
                                                     QStringList &Mensagens, QStringList &Titulos,
                                                     const ModalResult &Resposta)
{
    return std::make_unique<ScopedModalHook>([&](ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::Window)
            return Janela ? Janela(r.window) : ModalResult::Cancel;
        Mensagens << r.text;
        Titulos << r.caption;
        return r.type == MsgDlgType::Confirmation ? Resposta : ModalResult::OK;
    });
}
