#pragma once

#include <QMainWindow>

class HostLibrary;
struct pg_conn;
class QCheckBox;
class QListWidget;

// The host's small main window: the exports the loaded library offers; a
// double click (or "Abrir") calls the selected one.
class HostMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit HostMainWindow(HostLibrary &library, pg_conn *connection = nullptr, QWidget *parent = nullptr);

private:
    void callSelected();

    HostLibrary &library_;
    pg_conn *connection_;
    QListWidget *exports_;
    QCheckBox *modal_;
};
