#pragma once

#include "platform/report/ReportPreview.h"
#include "platform/ui/Form.h"

class Report;

// The system's preview window: page navigation with a page-number box that
// also scrolls with the keyboard, a zoom list, printing.
class TF_Preview : public Form
{
    Q_OBJECT
public:
    explicit TF_Preview(QWidget *Owner = nullptr);

    // Shows the report (prepared here when it is not yet) modally; returns
    // when the window closes. The report stays the caller's.
    void Execute(Report *Relatorio);
    // Creates the preview owned by Dono, shows the report and releases the
    // window however the showing ends.
    static void Mostra(QWidget *Dono, Report *Relatorio);

    bool Executed = false;

    ReportViewer *ppViewer1;
    Label *L_Status;
    SpeedButton *B_Sair;
    SpeedButton *B_Imprime;
    SpeedButton *SpeedButton3; // first page
    SpeedButton *SpeedButton4; // previous page
    SpeedButton *SpeedButton5; // next page
    SpeedButton *SpeedButton6; // last page
    Edit *NumEdit1;
    ComboBox *AdrockComboBox1;
    PopupMenu *PopupMenu1;
    MenuItem *Imprime1;
    MenuItem *Irparapgina1;
    MenuItem *Zoom1;
    MenuItem *Sair1;

    void FormShow(QObject *Sender) override;
    void SpeedButton3Click(QObject *Sender);
    void SpeedButton4Click(QObject *Sender);
    void SpeedButton5Click(QObject *Sender);
    void SpeedButton6Click(QObject *Sender);
    void B_ImprimeClick(QObject *Sender);
    void B_SairClick(QObject *Sender);
    void Irparapgina1Click(QObject *Sender);
    void Zoom1Click(QObject *Sender);
    void NumEdit1Enter(QObject *Sender);
    void NumEdit1Exit(QObject *Sender);
    void ppViewer1PageChange(QObject *Sender);
    void ppViewer1StatusChange(QObject *Sender);
    void AdrockComboBox1Change(QObject *Sender);
    // Keyboard navigation in the page-number box; true when the key was used.
    bool NumEdit1KeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The unit's global instance while a preview is shown.
extern TF_Preview *F_Preview;
