#pragma once

// "Agentes de Vendas" of the customer window: the customer's active agent
// links (AgentesCliente.h holds their rules), changed through the link
// editor TF_Entidade2_Cliente_Agente. Every change but "Detalhes" first asks
// the entity window whether the user may maintain agents.

#include "entities/core/U_Entidade2_Cliente.h"

class TF_Entidade2_Cliente_Agente;

class AgentesVendasCliente : public ParteCliente
{
    Q_OBJECT
public:
    explicit AgentesVendasCliente(TF_Entidade2_Cliente &Janela);

    Query *Q_ClienteRepresentante;
    DBGrid *DBGrid1;
    SpeedButton *SpeedButton1;  // Adiciona
    SpeedButton *SpeedButton8;  // Modifica
    SpeedButton *SpeedButton3;  // Exclui
    SpeedButton *SpeedButton17; // Detalhes
    TF_Entidade2_Cliente_Agente *Editor;

    // While a new link is being added: an earlier removed link of the customer
    // and agent is made active again (in the entity window's transaction),
    // the pending new row dropped and the list reopened; true then.
    bool AtualizaDataExclusaoAgente(const Variant &Cliente, const Variant &Agente);
    // The customer's sales region and whether the entity is active, for the editor.
    Variant RegiaoCliente() const;
    bool EntidadeAtiva() const;
    Variant Cliente() const { return CodigoCliente(); }

    void SpeedButton1Click(QObject *Sender);
    void SpeedButton8Click(QObject *Sender);
    void SpeedButton3Click(QObject *Sender);
    void SpeedButton17Click(QObject *Sender);

    void Abre() override;
    void Entra(TabSheet *Aba) override;

private:
    bool Permitido() const;
    void AfterInsert();
    void BeforePost();
};
