// A product library for the tests' host: the same shell as libvaltrino.so
// with one window export and two exports that fail, so the host's side of
// the contract can be driven end to end.
#include "libs/valtrino/ExportacoesComuns.h"

#include "foundation/forms/U_EntryGrid.h"
#include "foundation/shell/U_Biblioteca.h"
#include "platform/db/MemTable.h"
#include "foundation/reports/U_Preview.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <QTimer>

#include <utility>

namespace {

int janelasExibidas = 0;
int janelasLiberadas = 0;

// Closes itself as soon as it is shown, so a modal showing runs its own
// event loop and ends. Like the product's windows, it makes a sub-window
// without an owner and frees it in its destroy handler.
class TF_JanelaTeste : public Form
{
public:
    using Form::Form;
    void FormCreate(QObject *Sender) override
    {
        Form::FormCreate(Sender);
        subJanela_ = Form::CreateForm<Form>(nullptr);
    }
    void FormShow(QObject *Sender) override
    {
        Form::FormShow(Sender);
        ++janelasExibidas;
        if (InModal())
            QTimer::singleShot(0, this, [this] { SetModalResult(ModalResult::OK); });
    }
    void FormDestroy(QObject *Sender) override
    {
        Form::FormDestroy(Sender);
        std::exchange(subJanela_, nullptr)->Free();
        ++janelasLiberadas;
    }

private:
    Form *subJanela_ = nullptr;
};

// A window of the library's own class that nobody frees.
class TF_JanelaEsquecida : public Form
{
public:
    using Form::Form;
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

VALTRINO_EXPORT int teste_janelas_liberadas()
{
    return janelasLiberadas;
}

// Leaves a window without an owner behind, shown, as a faulty window would.
VALTRINO_EXPORT void teste_esquece_janela()
{
    Form::CreateForm<TF_JanelaEsquecida>(nullptr)->Show();
}

VALTRINO_EXPORT bool teste_janela_aberta()
{
    return F_JanelaTeste && F_JanelaTeste->Visible();
}

// A list window of the library prints its grid's listing (its preview is
// asked for), with nothing wired by the start-up.
VALTRINO_EXPORT bool teste_listagem_ligada()
{
    MemTable linhas;
    linhas.AddField(QStringLiteral("NOME"), FieldType::String, 20);
    linhas.CreateDataSet();
    linhas.Append();
    linhas.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Armazém Central"));
    linhas.Post();
    auto *lista = Form::CreateForm<TF_EntryGrid5>(nullptr);
    lista->Grid = new DBGrid(lista->Client(), QStringLiteral("DBGrid1"), &linhas);
    lista->Grid->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"));
    bool previa = false;
    {
        ScopedModalHook hook([&](ModalRequest &r) {
            previa = previa || qobject_cast<TF_Preview *>(r.window);
            return ModalResult::Cancel;
        });
        lista->B_PrintClick(lista);
    }
    lista->Free();
    return previa;
}

VALTRINO_EXPORT void ex_cancela_teste(void *, bool)
{
    throw Abort();
}

VALTRINO_EXPORT void ex_falha_teste(void *, bool)
{
    throw Exception(QStringLiteral("Falha da exportação de teste."));
}
