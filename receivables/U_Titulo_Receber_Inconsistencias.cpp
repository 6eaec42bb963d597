/*
 * Shows, read-only, the inconsistency messages recorded for the title on which the receivables
 * list stands. The constructor builds the query and a striped grid with one visible column;
 * FormShow takes the title's key from the list window's open query, passes it as the parameter and
 * reads the rows. The list must therefore stay on the wanted title until the window is shown.
 */
#include "receivables/U_Titulo_Receber_Inconsistencias.h"

#include "receivables/TituloReceberSQL.h"
#include "receivables/U_Titulo_Receber_Novo.h"

#include <QHeaderView>
#include <QTableView>

TF_Titulo_Receber_Inconsistencias *F_Titulo_Receber_Inconsistencias = nullptr;

TF_Titulo_Receber_Inconsistencias::TF_Titulo_Receber_Inconsistencias(QWidget *Owner) : TCF_DetailGrid7(Owner)
{
    setObjectName(QStringLiteral("F_Titulo_Receber_Inconsistencias"));
    SetCaption(QStringLiteral("Detalhes Inconsistência"));
    B_Novo->setVisible(false);
    B_Grava->setVisible(false);

    Q_Inconsistencias = new Query(QStringLiteral("Data_Base"), this);
    Q_Inconsistencias->setObjectName(QStringLiteral("Q_Inconsistencias"));
    Q_Inconsistencias->SQL.SetText(QString::fromUtf8(TituloReceberSQL::Inconsistencias));
    Q_Inconsistencias->SetCachedUpdates(true);

    grd_Inconsistencias = new DBGrid(Client(), QStringLiteral("grd_Inconsistencias"), Q_Inconsistencias);
    // The two keys are added as hidden columns: the rows carry them, the user sees just the
    // message.
    for (const char *oculto : {"ID_TITULO_RECEB_INCONSISTENCIA", "SEQUENCIAL_TITULO_RECEBER"})
        grd_Inconsistencias->AddColumn(QString::fromLatin1(oculto), QString())->Visible = false;
    DBGridColumn *mensagem = grd_Inconsistencias->AddColumn(QStringLiteral("MENSAGEM"), QStringLiteral("Inconsistência"));
    mensagem->ReadOnly = true;
    grd_Inconsistencias->SetReadOnly(true);
    // The message wraps inside its row; the column takes the width.
    grd_Inconsistencias->View()->setWordWrap(true);
    grd_Inconsistencias->View()->horizontalHeader()->setStretchLastSection(true);
    grd_Inconsistencias->View()->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grd_Inconsistencias->View()->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grd_Inconsistencias->OnCellColors = [](int Row, DBGridColumn *, bool Selected) {
        CellColors c;
        // Rows 0, 2, 4 get the grey background and rows 1, 3, 5 white; a selected row gets no
        // colour from here.
        if (!Selected)
            c.Background = Row % 2 == 0 ? QColor(241, 240, 237) : QColor(Qt::white);
        return c;
    };
    Client()->AddRow(grd_Inconsistencias);
}

void TF_Titulo_Receber_Inconsistencias::FormShow(QObject *Sender)
{
    TCF_DetailGrid7::FormShow(Sender);
    Q_Inconsistencias->Close();
    // Stays a null Variant when the list window is absent or its query is closed, and the query is
    // then opened with a null key.
    Variant titulo;
    if (F_Titulo_Receber_Novo && F_Titulo_Receber_Novo->Q_Titulo_Receber->Active())
        titulo = F_Titulo_Receber_Novo->Q_Titulo_Receber->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value();
    Q_Inconsistencias->ParamByName(QStringLiteral("sequencial_titulo_receber")).SetValue(titulo);
    Q_Inconsistencias->Open();
}
