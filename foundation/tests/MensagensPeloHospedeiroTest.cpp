// An export's message boxes go to the host object that takes them, answered
// with their first button; the other modal runs and a host that does not take
// them are left as they were.
#include "foundation/MensagensPeloHospedeiro.h"

#include "host_api/MensagensHospedeiro.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct Hospedeiro : MensagensHospedeiro {
    bool toma = true;
    QStringList recebidas;
    bool TomaMensagens() const override { return toma; }
    void Mensagem(const QString &texto) override { recebidas << texto; }
};

TEST(MensagensPeloHospedeiro, OHospedeiroQueTomaAsMensagensRecebeCadaCaixa)
{
    QStringList doTeste;
    const ScopedModalHook teste([&](ModalRequest &r) {
        doTeste << r.text + r.caption;
        return ModalResult::Cancel;
    });
    Hospedeiro hospedeiro;
    {
        const MensagensPeloHospedeiro mensagens(hospedeiro);
        EXPECT_EQ(Dialogs::MessageDlg(QStringLiteral("Arquivo gerado!"), MsgDlgType::Information, mbOK), ModalResult::OK);
        EXPECT_EQ(Dialogs::MessageDlg(QStringLiteral("Continua?"), MsgDlgType::Confirmation, mbYesNo), ModalResult::Yes);
        EXPECT_EQ(Dialogs::MessageDlg(QStringLiteral("Grava?"), MsgDlgType::Confirmation, mbOKCancel), ModalResult::OK);
        // A file picker is no message box: the hook in place before answers it.
        EXPECT_EQ(Dialogs::OpenFileName(QStringLiteral("Arquivo"), QString()), QString());
    }
    EXPECT_EQ(hospedeiro.recebidas,
              (QStringList{QStringLiteral("Arquivo gerado!"), QStringLiteral("Continua?"), QStringLiteral("Grava?")}));
    EXPECT_EQ(doTeste, QStringList{QStringLiteral("Arquivo")});

    // Out of the scope, and for a host that leaves them to the library, the
    // boxes go where they went before.
    Dialogs::MessageDlg(QStringLiteral("Depois"), MsgDlgType::Information, mbOK);
    hospedeiro.toma = false;
    {
        const MensagensPeloHospedeiro mensagens(hospedeiro);
        Dialogs::MessageDlg(QStringLiteral("Com tela"), MsgDlgType::Information, mbOK);
    }
    EXPECT_EQ(hospedeiro.recebidas.size(), 3);
    EXPECT_EQ(doTeste.mid(1), (QStringList{QStringLiteral("Depois") + Dialogs::CaptionFor(MsgDlgType::Information),
                                           QStringLiteral("Com tela") + Dialogs::CaptionFor(MsgDlgType::Information)}));
}

} // namespace
