#pragma once

#include "fiscaldocs/nfse/CicloNFSe.h"
#include "foundation/forms/U_Global_Form.h"

class Edit;
class Label;

// "Informe Chave NFSe": the NFS-e batch send opens it for each RPS whose
// reply it handles, with the RPS number in edNFSe; the clerk types the
// verification key the town hall's site shows (edChave, upper case) and OK
// writes it, with the state "ENVIADA", into the gateway's own NFS-e table
// "TspdNFSe" through the ODBC data source of the deployment setting
// VALTRINO_EDOC_NFSE_DSN ("EdocNFSe" when not set), only on the rows of that
// RPS that the gateway holds as "REJEITADA". It tells how many rows it
// changed; none is said, not taken for success. When the data source or its
// table cannot be reached, the error names the data source and says the key
// was not applied; the window stays open. Cancel writes nothing.
class TF_eDocSetaChaveNFSe : public TFilter
{
    Q_OBJECT
public:
    explicit TF_eDocSetaChaveNFSe(QWidget *Owner = nullptr);

    Edit *edNFSe;
    Edit *edChave;
    Label *lblAviso;
    // The rows the last OK changed (-1 before any).
    long long linhasAlteradas = -1;

    void B_OKClick(QObject *Sender) override;
};

extern TF_eDocSetaChaveNFSe *F_eDocSetaChaveNFSe;

// Creates the window into F_eDocSetaChaveNFSe with the RPS number, shows it
// modally and releases it.
void MostraChaveNFSe(QWidget *Owner, const QString &rps);
