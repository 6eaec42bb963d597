#include "foundation/MensagensPeloHospedeiro.h"

#include "host_api/MensagensHospedeiro.h"

#include <utility>

namespace {

// The answer of a box counted as answered with its first button.
ModalResult PrimeiroBotao(MsgDlgButtons botoes)
{
    // The buttons in the order a message box lays them out.
    const std::pair<MsgDlgButton, ModalResult> ordem[] = {
        {mbYes, ModalResult::Yes},     {mbNo, ModalResult::No},         {mbOK, ModalResult::OK},
        {mbCancel, ModalResult::Cancel}, {mbAbort, ModalResult::Abort}, {mbRetry, ModalResult::Retry},
        {mbIgnore, ModalResult::Ignore}, {mbAll, ModalResult::All},
    };
    for (const auto &[botao, resposta] : ordem)
        if (botoes & botao)
            return resposta;
    return ModalResult::OK;
}

} // namespace

MensagensPeloHospedeiro::MensagensPeloHospedeiro(MensagensHospedeiro &hospedeiro)
{
    if (!hospedeiro.TomaMensagens())
        return;
    // The hook in place before (a test's) still answers what is not a message.
    ModalHook anterior = Dialogs::SetHook(nullptr);
    Dialogs::SetHook(anterior);
    gancho_.emplace([&hospedeiro, anterior](ModalRequest &pedido) {
        if (pedido.kind == ModalRequest::Kind::Message) {
            hospedeiro.Mensagem(pedido.text);
            return PrimeiroBotao(pedido.buttons);
        }
        return anterior ? anterior(pedido) : ModalResult::Cancel;
    });
}
