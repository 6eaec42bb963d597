#pragma once

#include "fiscaldocs/gateway/ClienteEdoc.h"
#include "foundation/forms/U_DetailGrid.h"

class DBGrid;

namespace U_Inutilizacao_CTe {

// "Inutilização CTe": disables a range of CT-e numbers of one series for one
// issuing carrier through the gateway and keeps each accepted range, with the
// protocol the gateway returned, in KAVRO_FIS.CTE_INUTILIZACAO. The company
// is chosen in the window; the issuer ("Emitente", an entity with a carrier
// row that issues CT-e) is typed by its entity code or searched, and its
// CNPJ goes into the cookie and the request. The manager opens it from its
// "Inutiliza" button on the CT-e tab.
class TF_Inutilizacao_CTe : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_Inutilizacao_CTe(QWidget *Owner = nullptr);

    void FormShow(QObject *Sender) override;

    // The checks, the request and the accepted row; every failure in a box.
    void inutiliza();
    // The typed range, issuer and reason, refused with the product's
    // message (a box, then Abort) before any question.
    void verifica();
    // Reopens the list of the issuer's ranges.
    void atualizaGrid();
    // The chosen company's own issuing carrier (by its CNPJ) as issuer.
    void setarEmitenteDefault();
    // The issuer of the typed entity code: its name, its id, the list.
    void edtEmitenteExit();
    void sbEmitenteClick(QObject *Sender);
    void B_GravaClick(QObject *Sender) override;

    int empresaSelecionada() const;

    Edit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4, *edtEmitente;
    ComboBox *DBLookupComboBox1;
    SpeedButton *sbEmitente;
    Label *lblEmitente;
    Query *Q_Inutilizacoes, *Q_Empresa;
    DBGrid *cxGrid1DBTableView1;

    // The typed row: its id (from the sequence when it starts) and issuer.
    qint64 idCteInutilizacao = 0;
    Variant idEntidadeEmit;
    int emitenteDefault = 0;
    QString protocolo, retorno;

private:
    void novaLinha();
    ClienteEdoc cliente_{QStringLiteral("Inutilização CTe")};
};

} // namespace U_Inutilizacao_CTe

extern U_Inutilizacao_CTe::TF_Inutilizacao_CTe *F_Inutilizacao_CTe;
