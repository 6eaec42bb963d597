#pragma once

#include <QHash>
#include <QString>

class QWidget;
class ToolBar;
class DataSet;
class DBGrid;

// Routines of the general routines that act on the controls of a window.
// Controls are told apart by their class as the product's windows name them
// (Edit, DBEdit, Memo, DBMemo, DBDateEdit, DBCurrencyEdit, DBComboBox,
// DBLookupComboBox, DBCheckBox, DBRadioGroup, CheckBox, RadioGroup,
// SpeedButton, DBGrid ...).

// Switches the controls under Container: edits read-only, the others enabled.
void HabilitaControles(QWidget *Container, bool Habilita);
// Switches the controls under Container between editing and viewing; a
// container with a single child is not entered.
void HabilitaEdicaoControles(QWidget *Container, bool Habilita);
// Switches one editor of exactly the listed classes (0 = view).
void HabilitaEdicaoControle(QWidget *Controle, int Habilita);
void HabilitaEdicaoCampo(QWidget *Controle, bool Habilita);

// True when the current record of Query has changes not yet posted; a new
// record holding only the defaults its insert handlers set has none.
bool VerificaRegistroAlterado(DataSet *Query);

// The caption each data control of Janela shows for its column (column name
// in upper case -> caption), as a clerk reads the window: a check box's or a
// radio group's own text, the form row's caption, and inside a row the text
// of the label or radio button just before the control ("Período de Consulta
// do Histórico - Desde"); a later control of a row that nothing else names is
// the row's description ("Empresa - Descrição"). The frame around a control
// names it first ("Sufixo Parcelas - Separador"); a caption that two columns
// would still share takes the titles of the frames and pages further out,
// until it names one column ("Título a Pagar - Tipo de Baixa"), and the other
// controls of its row take them too. The windows Janela owns are left out.
// A column shown twice keeps its first control's caption.
QHash<QString, QString> LegendasDosControles(const QWidget *Janela);

// Activates every tab sheet between the window and Controle and focuses it.
void FocaControle(QWidget *Controle);

// Places the bar's controls left to right by their Tag values.
void AlinhaBotoesBarra(ToolBar *Barra);

// Stores the picture file in the picture column (edit or insert state only);
// a bitmap is stored converted to JPEG.
void CarregaImagemCampo(DataSet *DataSet, const QString &Campo, const QString &Arquivo);

// The chosen spreadsheet file name, or empty.
QString SelecionaArquivoExportacao();
// Asks a file name and writes the grid's rows to it as a spreadsheet.
void ExportaGrid(DBGrid *Grid);
