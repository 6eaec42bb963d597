#pragma once

#include <QMainWindow>

class HostLibrary;
class QCheckBox;
class QListWidget;

// The host's small main window: the exports the loaded library offers; a
// double click (or "Abrir") calls the selected one.
class HostMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit HostMainWindow(HostLibrary &library, QWidget *parent = nullptr);

private:
    void callSelected();

    HostLibrary &library_;
    QListWidget *exports_;
    QCheckBox *modal_;
};
