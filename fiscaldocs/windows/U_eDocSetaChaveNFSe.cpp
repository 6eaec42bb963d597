/*
 * Takes the typed key through RecusaChaveNFSe and, when that returns no text, through
 * AplicaChaveNFSe, whose row count decides the closing message. MostraChaveNFSe fills the RPS
 * number between creating the window and its modal loop; B_OKClick reads it back from the
 * read-only field, so that field is what carries the RPS to the update.
 */
#include "fiscaldocs/windows/U_eDocSetaChaveNFSe.h"

#include "fiscaldocs/nfse/RetornoNFSe.h"
#include "platform/types/Exception.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

#include <QScopeGuard>

TF_eDocSetaChaveNFSe *F_eDocSetaChaveNFSe = nullptr;

TF_eDocSetaChaveNFSe::TF_eDocSetaChaveNFSe(QWidget *Owner) : TFilter(Owner)
{
    setObjectName(QStringLiteral("TF_eDocSetaChaveNFSe"));
    SetCaption(QStringLiteral("Informe Chave NFSe"));
    edNFSe = new Edit(Client(), QStringLiteral("edNFSe"));
    edNFSe->SetReadOnly(true);
    Client()->AddRow(QStringLiteral("NFSe"), edNFSe);
    edChave = new Edit(Client(), QStringLiteral("edChave"));
    edChave->SetCharCase(EditCharCase::UpperCase);
    Client()->AddRow(QStringLiteral("Informe Chave Consultada na Prefeitura"), edChave);
    lblAviso = new Label(Client(), QStringLiteral("lblAviso"),
                         QStringLiteral("É necessário informar manualmente a chave da nota consultada na prefeitura. Porque por algum "
                                        "motivo a prefeitura não retornou essa chave da nota que é composta por 8 letras separadas "
                                        "por um hifen, por exemplo: ABCD-XYZW"));
    lblAviso->setWordWrap(true);
    lblAviso->setStyleSheet(QStringLiteral("color: red;"));
    Client()->AddRow(lblAviso);
    resize(460, 200);
}

void TF_eDocSetaChaveNFSe::B_OKClick(QObject *Sender)
{
    // The key is upper case however it reached the field.
    const QString chave = edChave->Text().trimmed().toUpper();
    const QString rps = edNFSe->Text().trimmed();
    if (const QString recusa = RecusaChaveNFSe(chave, rps); !recusa.isEmpty()) {
        Dialogs::ShowMessage(recusa);
        edChave->setFocus();
        // Abort leaves before TFilter::B_OKClick, so the window stays open for another try.
        throw Abort();
    }
    // An exception here also skips the base handler and leaves linhasAlteradas at its previous
    // value.
    linhasAlteradas = AplicaChaveNFSe(chave, rps, QDate::currentDate());
    Dialogs::ShowMessage(linhasAlteradas > 0
                             ? QStringLiteral("Ok, chave aplicada!")
                             : QStringLiteral("Nenhuma linha alterada: o Manager e-Doc não tem a RPS ") + rps
                                   + QStringLiteral(" na situação \"REJEITADA\". A chave não foi aplicada."));
    // Reached with zero rows too: the clerk reads the message and the window closes.
    TFilter::B_OKClick(Sender);
}

void MostraChaveNFSe(QWidget *Owner, const QString &rps)
{
    F_eDocSetaChaveNFSe = Form::CreateForm<TF_eDocSetaChaveNFSe>(Owner);
    // Runs even when ShowModal throws. It frees what the global holds at that moment, so nothing
    // may reassign the global meanwhile.
    const auto libera = qScopeGuard([] {
        F_eDocSetaChaveNFSe->Free();
        F_eDocSetaChaveNFSe = nullptr;
    });
    F_eDocSetaChaveNFSe->edNFSe->SetText(rps);
    F_eDocSetaChaveNFSe->ShowModal();
}
