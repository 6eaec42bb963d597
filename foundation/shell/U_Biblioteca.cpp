#include "foundation/shell/U_Biblioteca.h"

#include "foundation/forms/U_EntryGrid.h"

#include "foundation/U_Datamodule_Library.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Translation.h"

#include <QApplication>
#include <QWidget>

#include <dlfcn.h>

// --- Application object -----------------------------------------------------------

TAplicacaoBiblioteca &TAplicacaoBiblioteca::Instancia()
{
    static TAplicacaoBiblioteca instancia;
    return instancia;
}

QWidget *TAplicacaoBiblioteca::Dono()
{
    if (!FDono) {
        FDono = new QWidget(nullptr);
        FDono->setObjectName(QStringLiteral("Application"));
        FDono->setAttribute(Qt::WA_QuitOnClose, false);
    }
    return FDono;
}

void TAplicacaoBiblioteca::CriaHandle()
{
    Dono();
    FHandleCriado = true;
}

namespace {

// The base address of the module (program or shared library) this code is in.
const void *baseDoModulo(const void *endereco)
{
    Dl_info info{};
    return dladdr(endereco, &info) ? info.dli_fbase : nullptr;
}

bool DoModulo(const QObject *Objeto, const void *Modulo)
{
    return baseDoModulo(*reinterpret_cast<void *const *>(Objeto)) == Modulo;
}

// Deletes every object of `objetos` whose class lives in `modulo`, each with
// its children: an object inside another of the module's goes with that one
// (deleted alone first, it would leave its parent pointing at it: a grid's
// view inside the grid); one that an earlier deletion took along is skipped.
void LiberaObjetosDoModulo(const QList<QObject *> &objetos, const void *modulo)
{
    QList<QPointer<QObject>> vivos;
    for (QObject *objeto : objetos)
        vivos << objeto;
    for (const QPointer<QObject> &objeto : vivos) {
        if (!objeto || !DoModulo(objeto, modulo))
            continue;
        bool dentroDeOutro = false;
        for (const QObject *pai = objeto->parent(); pai && !dentroDeOutro; pai = pai->parent())
            dentroDeOutro = DoModulo(pai, modulo);
        if (!dentroDeOutro)
            delete objeto.data();
    }
}

} // namespace

void TAplicacaoBiblioteca::Finaliza()
{
    if (!QCoreApplication::instance())
        return; // the process is ending: nothing runs any more
    delete FDono.data();
    FDono = nullptr;
    FHandleCriado = false;
    const void *modulo = baseDoModulo(reinterpret_cast<const void *>(&baseDoModulo));
    if (!modulo)
        return;
    // No widget of the library's classes may outlive its code: Qt reaches a
    // widget through its table of virtual functions until the widget goes
    // (its accessibility cache, when the program ends, for one). Deleting
    // the owner above deletes its windows without their destroy handlers, so
    // the windows those handlers free (made without an owner: the payable
    // detail's cost, instalments, occurrence and attachment windows, the
    // entity list's search) are still there, as is any window of the library
    // whose maker never freed it. The data module is gone: they are deleted
    // without their handlers.
    QList<QObject *> widgets;
    for (QWidget *widget : QApplication::allWidgets())
        widgets << widget;
    LiberaObjetosDoModulo(widgets, modulo);
    // Objects the library's units hung on the host's application object (the
    // window framework's key dispatcher, for one).
    LiberaObjetosDoModulo(QCoreApplication::instance()->children(), modulo);
}

// --- Start-up, DBSync, LibExit --------------------------------------------------------

void IniciaBiblioteca()
{
    IniciaBiblioteca(ObjetosCompartilhados());
}

void IniciaBiblioteca(const std::vector<TObjetoCompartilhado> &Lista)
{
    // The grid pack's deferred unit loader of the original has no counterpart:
    // Qt's widgets need no start-up inside a library.
    QObject *dono = TAplicacaoBiblioteca::Instancia().Dono();
    for (const TObjetoCompartilhado &objeto : Lista)
        objeto.Cria(dono);
    // File names and date texts of several units rely on this exact form.
    DefaultFormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    DefaultFormatSettings().DateSeparator = u'/';
    // What Qt writes through a locale reads Brazilian whatever the host's.
    Application::UsaLocalidadeDoProduto();
}

QString LeParametrosSessaoBDE()
{
    Query q(DataModule_Library->Database1);
    q.SQL->Add(QStringLiteral("select * from kavro.kavro_session where name like '*BDE*%' order by n_value"));
    q.Open();
    QStringList linhas;
    for (q.First(); !q.Eof(); q.Next()) {
        QString nome = q.FieldByName(QStringLiteral("name")).AsString();
        nome.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
        linhas << nome + u'=' + q.FieldByName(QStringLiteral("c_value")).AsString();
    }
    q.Close();
    // No commit of its own: the deletion follows the host session's mode.
    q.SQL->Clear();
    q.SQL->Add(QStringLiteral("delete from kavro.kavro_session where name like '*BDE*%'"));
    q.ExecSQL();
    return linhas.join(u'\n');
}

void ExecutaDBSync(void *, pg_conn *Handle, void *)
{
    ExecutaDBSync(ObjetosCompartilhados(), Handle);
}

void ExecutaDBSync(const std::vector<TObjetoCompartilhado> &Lista, pg_conn *Handle)
{
    if (!DataModule_Library)
        throw Exception(QStringLiteral("A biblioteca não foi iniciada: DBSync sem o módulo de dados."));
    TAplicacaoBiblioteca::Instancia().CriaHandle();
    for (const TObjetoCompartilhado &objeto : Lista)
        if (objeto.AoSincronizar)
            objeto.AoSincronizar();

    Database &db = DataModule_Library->Database1;
    db.CloseDataSets();
    db.Close();
    db.Adopt(Handle);
    const QString parametros = LeParametrosSessaoBDE();
    db.Detach();
    db.SetParams(parametros.isEmpty() ? QStringList() : parametros.split(u'\n'));
    db.Adopt(Handle);

    int idioma = 1;
    if (!TryStrToInt(db.ParamValue(QStringLiteral("LANGUAGE")), idioma))
        idioma = 1;
    DataModule_Library->siLangDispatcher_Main.SetActiveLanguage(idioma);
}

void ExecutaLibExit()
{
    ExecutaLibExit(ObjetosCompartilhados());
}

void ExecutaLibExit(const std::vector<TObjetoCompartilhado> &Lista)
{
    for (const TObjetoCompartilhado &objeto : Lista)
        if (objeto.Libera)
            objeto.Libera();
    // The grid pack's unit loader of the original is finalised here; nothing
    // to do with Qt.
}

// --- Window exports ---------------------------------------------------------------

void ExibeFormulario(Form *&Formulario, bool Modal)
{
    const DateTime servidor = RetornaDataHoraServidor();
    const DateTime local = DateTime::now();
    if (!Modal) {
        Formulario->Show();
        return;
    }
    // The window is freed on every path, also when showing it fails.
    struct Libera {
        Form *&formulario;
        ~Libera()
        {
            Form *f = formulario;
            formulario = nullptr;
            f->Free();
        }
    } libera{Formulario};
    // Exactly three hours (0.125 day) apart is accepted.
    if (servidor - 0.125 > local || servidor + 0.125 < local)
        Dialogs::MessageDlg(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                            MsgDlgType::Warning, mbOK);
    else
        Formulario->ShowModal();
}
