// A product library for the tests' host: the same shell as libvaltrino.so
// with one window export and two exports that fail, so the host's side of
// the contract can be driven end to end.
#include "libs/valtrino/ExportacoesComuns.h"

#include "foundation/forms/U_EntryGrid.h"
#include "foundation/shell/U_Biblioteca.h"
#include "platform/types/Exception.h"

#include <QTimer>

namespace {

int janelasExibidas = 0;

// Closes itself as soon as it is shown, so a modal showing runs its own
// event loop and ends.
class TF_JanelaTeste : public Form
{
public:
    using Form::Form;
    void FormShow(QObject *Sender) override
    {
        Form::FormShow(Sender);
        ++janelasExibidas;
        if (InModal())
            QTimer::singleShot(0, this, [this] { SetModalResult(ModalResult::OK); });
    }
};

TF_JanelaTeste *F_JanelaTeste = nullptr;

} // namespace

VALTRINO_EXPORT void ex_janela_teste(void *, bool Modal)
{
    ExecutaExportacaoJanela(F_JanelaTeste, Modal);
}

VALTRINO_EXPORT int teste_janelas_exibidas()
{
    return janelasExibidas;
}

VALTRINO_EXPORT bool teste_janela_aberta()
{
    return F_JanelaTeste && F_JanelaTeste->Visible();
}

// The start-up's wiring of the list windows' printed listing is still in
// place once the library is loaded.
VALTRINO_EXPORT bool teste_listagem_ligada()
{
    return bool(TF_EntryGridBase::ListagemDaGrade);
}

VALTRINO_EXPORT void ex_cancela_teste(void *, bool)
{
    throw Abort();
}

VALTRINO_EXPORT void ex_falha_teste(void *, bool)
{
    throw Exception(QStringLiteral("Falha da exportação de teste."));
}
