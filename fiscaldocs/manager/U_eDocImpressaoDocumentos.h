#pragma once

#include "foundation/forms/C_Print_Form.h"

#include <QString>
#include <QStringList>

class CheckBox;
class Query;
class TF_ImprimeDocumento;

// "Impressão de Documentos" of the selected CT-e: the documents that go with
// the CT-e of IN-list 16 (the manager's "Documentos" button fills it): the
// contract of service provision with the subcontracted carrier ("CO") and
// the declaration for the CT-e's payer ("DE"), both document models, the
// freight letter ("CA") and the trip's fuel orders ("AB"), which the manager
// prints itself. A box per kind, enabled and ticked when the list has one.
//
// The models are produced through the document-model window's routines
// (fiscaldocs/modelos) one CT-e at a time, with IN-list 17 holding that CT-e:
// a word-processor model becomes the file of the model's name with "-" and
// the CT-e's id, in one LibreOffice session for the whole run; a view opens
// them all at the end, a print sends them to the current printer. A report
// model is read by its id as the model window reads it.
//
// The caller creates it into F_eDocImpressaoDocumentos, shows it modally and
// releases it; the freight letters and fuel orders go through the manager
// of F_eDoc.
class TF_eDocImpressaoDocumentos : public TF_Print_Form
{
    Q_OBJECT
public:
    explicit TF_eDocImpressaoDocumentos(QWidget *Owner = nullptr);
    ~TF_eDocImpressaoDocumentos() override;

    CheckBox *chkContrato, *chkDeclaracao, *chkCartaFrete, *chkAbastecimento;
    Query *ppQ_Reports;

    // "LIBREOFFICE" or "NENHUM", read when the window shows.
    QString Software;
    // The fiscal documents handled so far in the current run.
    int cont = 0;
    // The documents the run prepared, in order.
    QStringList Documentos;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void B_VisualizaClick(QObject *Sender) override;
    void B_ImprimeClick(QObject *Sender) override;

    // The printer of a print (the system's default printer).
    static QString ImpressoraAtual();

private:
    // The box of a row's kind, or null.
    CheckBox *caixaDoTipo(const QString &tipo) const;
    void produzModelo(bool imprime, const QString &tipoDocumento);

    TF_ImprimeDocumento *modelos_ = nullptr;
};

extern TF_eDocImpressaoDocumentos *F_eDocImpressaoDocumentos;
