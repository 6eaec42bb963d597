#pragma once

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
// "Chave" in the mode chosen, or at its own start when "Chave" is empty.
class HostMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit HostMainWindow(std::vector<HostLibrary *> libraries, pg_conn *connection = nullptr, int company = 1,
                            QWidget *parent = nullptr);

private:
    void callSelected();

    std::vector<HostLibrary *> libraries_;
    pg_conn *connection_;
    int company_;
    QListWidget *exports_;
    QCheckBox *modal_;
    QLineEdit *key_;
    QComboBox *mode_;
};
