#pragma once

#include "platform/ui/Form.h"

// The plain window bases every window of the libraries derives from.
//
// A window class lays out its components in its constructor and overrides
// the handlers it needs, calling the base handler first:
//
//   class TF_Banco : public TF_Single_Form5 {
//   public:
//       explicit TF_Banco(QWidget *Owner);
//       void FormShow(QObject *Sender) override;       // TF_Single_Form5::FormShow(Sender) first
//       void B_SairClick(QObject *Sender) override;
//   };

class DataSet;

// Root window with the white tool-bar strip.
class TF_Global_Form : public Form
{
    Q_OBJECT
public:
    explicit TF_Global_Form(QWidget *Owner = nullptr);

    ToolBarStrip *Panel_ToolBar;
    ToolBar *ToolBar1;

    virtual void B_SairClick(QObject *Sender);

    // A new tool-bar button, placed before the exit button when there is one.
    SpeedButton *AddButton(const QString &name, const QString &caption, const QString &hint = {});

protected:
    SpeedButton *exitButton_ = nullptr;
};

// The generation-5 root: the strip with its one-pixel separator panel.
class TF_Global_Form5 : public TF_Global_Form
{
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *Owner = nullptr);
    Panel *Panel_Separator_1;
};

// Single windows: exit button "&Sair" and the exit menu item on Esc.
class TF_Single_Form : public TF_Global_Form
{
    Q_OBJECT
public:
    explicit TF_Single_Form(QWidget *Owner = nullptr);

    SpeedButton *B_Sair;
    PopupMenu *PopupMenu3;
    MenuItem *Sair1;

    void B_SairClick(QObject *Sender) override;
    virtual void Sair1Click(QObject *Sender);
    void FormCreate(QObject *Sender) override;
};

class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *Owner = nullptr);

    SpeedButton *B_Sair;
    PopupMenu *PopupMenu3;
    MenuItem *Sair1;

    void B_SairClick(QObject *Sender) override;
    virtual void Sair1Click(QObject *Sender);
    void FormCreate(QObject *Sender) override;
};

// Query windows.
class TF_Consult_Form : public TF_Single_Form
{
    Q_OBJECT
public:
    explicit TF_Consult_Form(QWidget *Owner = nullptr);
    SpeedButton *b_legenda;
    SpeedButton *b_grafico;
    SpeedButton *b_detalhe;
    SpeedButton *b_imprime;
};

class DBGridColumn;

class TF_Consult_Form5 : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget *Owner = nullptr);
    SpeedButton *B_Localiza;
    SpeedButton *b_detalhe;
    SpeedButton *b_imprime;
    SpeedButton *b_grafico;

    virtual void B_LocalizaClick(QObject *Sender);
    // The ascending title sort by marker lines; grids attach it to their title click.
    virtual void CliqueTitulo(DBGridColumn *Column);
};

// Parameter dialog: OK and cancel only close; the descendant records its outcome first.
class TFilter : public Form
{
    Q_OBJECT
public:
    explicit TFilter(QWidget *Owner = nullptr);
    ToolBarStrip *Panel_ToolBar;
    SpeedButton *B_OK;
    SpeedButton *B_Cancela;
    virtual void B_OKClick(QObject *Sender);
    virtual void B_CancelaClick(QObject *Sender);
};

// Generation-5 parameter dialog: OK and cancel commit a pending edit and end
// the modal showing with their result.
class TFilter5 : public Form
{
    Q_OBJECT
public:
    explicit TFilter5(QWidget *Owner = nullptr);
    ToolBarStrip *Panel_ToolBar;
    SpeedButton *SpeedButton2; // "&OK"
    SpeedButton *SpeedButton1; // "&Cancela"
    virtual void SpeedButton2Click(QObject *Sender);
    virtual void SpeedButton1Click(QObject *Sender);
};

// The small OK/cancel dialog; OK belongs to the descendant.
class TDetail_Form : public Form
{
    Q_OBJECT
public:
    explicit TDetail_Form(QWidget *Owner = nullptr);
    ToolBarStrip *Panel_ToolBar;
    SpeedButton *B_OK;
    SpeedButton *B_Sair;
    virtual void B_OKClick(QObject *) {}
    virtual void B_SairClick(QObject *Sender);
};

// Update flags of a dataset field: pfInUpdate, pfInWhere, pfInKey, pfHidden.
using UpdateFlags = unsigned;

// Generation-7 root with the helpers for the update flags of dataset fields.
class TCF_Global_Form7 : public TF_Global_Form
{
    Q_OBJECT
public:
    explicit TCF_Global_Form7(QWidget *Owner = nullptr);
    Panel *Template_Separator1;
    Panel *Panel_Separator_1;

    // Each named field gets exactly `Flags` and loses its required mark.
    static void SetFlagField(DataSet *DataSet, const QStringList &Field, UpdateFlags Flags);
    // The fields named in `Keys` (exact names) identify a row: in update, in
    // where and in key; every other field leaves the where clause.
    static void SetFlagKey(DataSet *DataSet, const QStringList &Keys);
};
