#pragma once

#include <QMainWindow>

#include <vector>

class HostLibrary;
struct pg_conn;
class QCheckBox;
class QListWidget;

// The host's small main window: the exports the loaded libraries offer (the
// library given and, beside it, the product's other library); a double click,
// Enter or "Abrir" calls the selected one in the library that has it.
class HostMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit HostMainWindow(std::vector<HostLibrary *> libraries, pg_conn *connection = nullptr, QWidget *parent = nullptr);

private:
    void callSelected();

    std::vector<HostLibrary *> libraries_;
    pg_conn *connection_;
    QListWidget *exports_;
    QCheckBox *modal_;
};
