#pragma once

#include "foundation/PesquisaLista.h"
#include "foundation/forms/U_Global_Form.h"

#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"

// "Consulta Pré Cadastro de Clientes": the pending customer
// pre-registrations (all of them for a user who may confirm them, else the
// user's own), opened from the entity list. "&Efetivar" turns the current
// one into an entity through the database package and opens the entity
// window on it; "&Cancelar" cancels it with a reason.
class TF_ConsultaPreCadastroEntidade : public TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_ConsultaPreCadastroEntidade(QWidget *Owner = nullptr);

    Query *MainTable;
    UpdateSQL UPD_MainTable;
    DBGrid *DBGrid1;
    ComboBox *cmbCampo;
    ComboBox *cmbOperador;
    Edit *edtConteudo;
    SpeedButton *B_Localiza;
    SpeedButton *B_Efetivar;
    SpeedButton *B_Cancelar;

    void FormShow(QObject *Sender) override;
    // The pending rows, with the condition of the search row when
    // "Co&nteúdo" holds a text, ordered by pre-registration.
    void B_LocalizaClick(QObject *Sender);
    void B_EfetivarClick(QObject *Sender);
    void B_CancelarClick(QObject *Sender);

private:
    QString sqlAntiga;
    bool exetutandoLocalizar = false;
};

// The kind of value each grid column of the window compares in a search.
TipoPesquisa TipoColunaPreCadastro(const QString &Campo);
