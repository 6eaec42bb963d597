#pragma once

// The customer's preference switches: the fixed due days of its titles
// ("Dias Fixos de Vencimento": days of the month or weekdays), the PIS/COFINS
// benefit and rates ("Suframa"), the ICMS ST anticipation and its reason
// ("Preferências") and the point-of-sale export with the ECF discount
// ("ECF"), whose switch may not be turned off once the customer was
// integrated there. The values are columns of the customer row.

#include "entities/core/U_Entidade2_Cliente.h"

class OpcoesCliente : public ParteCliente
{
    Q_OBJECT
public:
    explicit OpcoesCliente(TF_Entidade2_Cliente &Janela);

    DBCheckBox *chkDiasFixos;
    Panel *grbDiasFixos;
    DBRadioGroup *rdgTipoMes;
    DBEdit *edtDiasPermitidos;
    QWidget *rdgDiasSemana;
    std::vector<CheckBox *> DiasSemana; // "Dom" .. "Sab"
    DBCheckBox *DBCheckBox7;            // BENEFICIO_PIS_COFINS
    DBCheckBox *DBCheckBox8;            // OBS_PIS_COFINS_BENEFICIO
    DBEdit *DBNumEdit1;                 // ALIQUOTA_PIS
    DBEdit *DBNumEdit2;                 // ALIQUOTA_COFINS
    DBCheckBox *DBCkB_Calcula_Icmsst_Antecipado;
    DBRadioGroup *RdG_MotivoAntecipacaoICMSST;
    DBEdit *edtDescontoVendaECF;

    void chkDiasFixosClick(QObject *Sender);
    void rdgTipoMesClick(QObject *Sender);
    void DBCheckBox7Click(QObject *Sender);
    void DBCkB_Calcula_Icmsst_AntecipadoClick(QObject *Sender);
    void cbExportarParaModuloPDVClick(QObject *Sender);
    // The ECF discount editable while the export is on; off, a discount being edited becomes 0.
    void habilitaDesabilitaECF(bool Habilitar);
    void HabilitaMotivoICMSST();

    void Abre() override;
    void Habilita(bool Editavel) override;
    void Entra(TabSheet *Aba) override;

private:
    // The weekday boxes show the stored text; a box ticked writes it.
    void MostraDiasSemana();
    void GravaDiasSemana();
    Field &campo(const char *Coluna) const;
    bool mostrando_ = false;
};
