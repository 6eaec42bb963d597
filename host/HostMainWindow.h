#pragma once

#include "host/HostExports.h"

#include <QMainWindow>

#include <vector>

class HostLibrary;
struct pg_conn;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

// The host's small main window: the exports the loaded libraries offer (the
// library given and, beside it, the product's other library); a double click,
// Enter or "Abrir" calls the selected one in the library that has it. A
// window of the ERP's other modules (ex_janela_*) opens on the record of
// "Chave" in the mode chosen, or at its own start when "Chave" is empty; the
// document manager's entries (ex_edoc_*) open on the document of "Chave"
// (several: "1,2"), the point-of-sale ones send the coupon of "Chave".
// What "Chave" (and "Modo") give an export of the kind, as its command-line
// options would (--key and --mode, --id, --cupom); empty for a kind that
// takes no key or an empty "Chave".
ExportArguments argumentosDaChave(TipoExportacao Tipo, const QString &Chave, const QString &Modo);

class HostMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit HostMainWindow(std::vector<HostLibrary *> libraries, pg_conn *connection = nullptr, int company = 1,
                            const HostLogin *login = nullptr, QWidget *parent = nullptr);

private:
    void callSelected();

    std::vector<HostLibrary *> libraries_;
    pg_conn *connection_;
    int company_;
    const HostLogin *login_;
    QListWidget *exports_;
    QCheckBox *modal_;
    QLineEdit *key_;
    QComboBox *mode_;
};
