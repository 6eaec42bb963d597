#pragma once

// "Propriedades Rurais" of the customer window (companies of line "AGRI"):
// the rural properties of the customer's entity (KAVRO_PEC.PROPRIEDADE_RURAL)
// with their total distance and block situation, added, changed and deleted
// in the rural property window, which the tab creates with the customer
// window; the block command blocks or releases the current property with a
// reason, written to its block history.

#include "entities/core/U_Entidade2_Cliente.h"

class TF_PropriedadeRuralDetalhe;

class PropriedadesCliente : public ParteCliente
{
    Q_OBJECT
public:
    explicit PropriedadesCliente(TF_Entidade2_Cliente &Janela);

    Query *Q_Propriedade;
    DBGrid *DBGrid13;
    SpeedButton *b_add_propriedade;
    SpeedButton *b_mod_propriedade;
    SpeedButton *b_exclui_propriedade;
    SpeedButton *b_bloqueio_propriedade;
    TF_PropriedadeRuralDetalhe *Detalhe;

    void Abre() override;
    void Habilita(bool Editavel) override;
    void b_add_propriedadeClick();
    void b_mod_propriedadeClick();
    void b_exclui_propriedadeClick();
    // Blocks the current property, or releases it when its newest history row is a block.
    void b_bloqueio_propriedadeClick();

private:
    Variant IdEntidade() const;
    void AbrePropriedades();
};
