/*
 * Lists the exports of the loaded libraries and calls the chosen one. The constructor stores in
 * each export's item its name and the index of its library; callSelected() reads both back, looks
 * the export up again, turns the key and mode fields into arguments and passes everything to
 * runHostExport(). The result goes to the status bar, a failure to a message box. The libraries
 * are held as plain pointers, so they must outlive the window.
 */
#include "host/HostMainWindow.h"

#include "host/HostExports.h"
#include "host/HostLibrary.h"
#include "platform/types/Exception.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

HostMainWindow::HostMainWindow(std::vector<HostLibrary *> libraries, pg_conn *connection, int company,
                               const HostLogin *login, QWidget *parent)
    : QMainWindow(parent), libraries_(std::move(libraries)), connection_(connection), company_(company), login_(login)
{
    setWindowTitle(QStringLiteral("valtrino-host"));
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    exports_ = new QListWidget(central);
    // Each library's exports under its own heading, so the clerk sees which
    // library answers which export.
    for (size_t i = 0; i < libraries_.size(); ++i) {
        auto *heading = new QListWidgetItem(QStringLiteral("Biblioteca: %1").arg(libraries_[i]->path()), exports_);
        // Enabled but not selectable. The heading can still be activated, which is why
        // callSelected() also checks for an item without a name.
        heading->setFlags(Qt::ItemIsEnabled);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        int found = 0;
        // Filtered by kind only, without looking up the symbol: an export listed here can still be
        // refused by findExport() when it is called.
        for (const ExportacaoBiblioteca &e : libraries_[i]->exportTable()) {
            if (!hostRunner(e.tipo))
                continue;
            auto *item = new QListWidgetItem(QStringLiteral("    %1 — %2").arg(QString::fromLatin1(e.nome), QString::fromUtf8(e.descricao)), exports_);
            item->setData(Qt::UserRole, QString::fromLatin1(e.nome));
            // The position in libraries_, which must therefore keep its order while the list is
            // shown.
            item->setData(Qt::UserRole + 1, int(i));
            ++found;
        }
        if (found == 0)
            (new QListWidgetItem(QStringLiteral("    (nenhuma exportação que este hospedeiro chame)"), exports_))
                ->setFlags(Qt::NoItemFlags);
    }
    layout->addWidget(exports_);
    auto *buttons = new QHBoxLayout;
    modal_ = new QCheckBox(QStringLiteral("Modal"), central);
    modal_->setChecked(true);
    auto *open = new QPushButton(QStringLiteral("Abrir"), central);
    // The record a window of the other modules opens on, and how.
    key_ = new QLineEdit(central);
    key_->setObjectName(QStringLiteral("chave"));
    key_->setPlaceholderText(QStringLiteral("Chave (registro, documento ou cupom)"));
    mode_ = new QComboBox(central);
    mode_->setObjectName(QStringLiteral("modo"));
    mode_->addItems({QStringLiteral("altera"), QStringLiteral("consulta")});
    buttons->addWidget(modal_);
    buttons->addWidget(key_);
    buttons->addWidget(mode_);
    buttons->addStretch();
    buttons->addWidget(open);
    layout->addLayout(buttons);
    setCentralWidget(central);
    // Wide enough for the longest line, within a usual screen.
    resize(qBound(520, exports_->sizeHintForColumn(0) + 64, 1100), 480);

    connect(open, &QPushButton::clicked, this, &HostMainWindow::callSelected);
    // A double click or Enter on an export calls it.
    connect(exports_, &QListWidget::itemActivated, this, &HostMainWindow::callSelected);
}

// Trims the key first, so one made of spaces counts as empty and gives no arguments, not even a
// mode. With " 42 " and "consulta", a JanelaRegistro gets key=42 and mode=consulta, while a
// GerenciadorEdoc gets just id=42 and the mode is ignored.
ExportArguments argumentosDaChave(TipoExportacao Tipo, const QString &Chave, const QString &Modo)
{
    ExportArguments arguments;
    const QString chave = Chave.trimmed();
    if (chave.isEmpty())
        return arguments;
    switch (Tipo) {
    case TipoExportacao::JanelaRegistro:
        arguments.insert(QStringLiteral("key"), chave);
        arguments.insert(QStringLiteral("mode"), Modo);
        break;
    case TipoExportacao::GerenciadorEdoc: arguments.insert(QStringLiteral("id"), chave); break;
    case TipoExportacao::PontoVenda: arguments.insert(QStringLiteral("cupom"), chave); break;
    default: break;
    }
    return arguments;
}

void HostMainWindow::callSelected()
{
    QListWidgetItem *item = exports_->currentItem();
    if (!item)
        return;
    const QString name = item->data(Qt::UserRole).toString();
    if (name.isEmpty())
        return; // a library's heading
    try {
        HostLibrary &library = *libraries_.at(size_t(item->data(Qt::UserRole + 1).toInt()));
        // The row is a copy, but its texts still belong to the library, which has to stay loaded
        // during the call.
        const std::optional<ExportacaoBiblioteca> e = library.findExport(name);
        if (!e)
            throw Exception(QStringLiteral("A biblioteca não exporta %1.").arg(name));
        const ExportArguments arguments = argumentosDaChave(e->tipo, key_->text(), mode_->currentText());
        // HostExportCall keeps references to library and arguments, so arguments is a named local
        // that lives until the runner returns.
        statusBar()->showMessage(runHostExport(
            *e, HostExportCall{library, name, modal_->isChecked(), arguments, connection_, company_, login_}));
    } catch (const Abort &) {
        // A cancelled call is no error: it is caught ahead of the general handler and shows a
        // status line instead of a box.
        statusBar()->showMessage(QStringLiteral("%1: cancelado.").arg(name));
    } catch (const std::exception &e) {
        QMessageBox::critical(this, QStringLiteral("valtrino-host"), QString::fromUtf8(e.what()));
    }
}
