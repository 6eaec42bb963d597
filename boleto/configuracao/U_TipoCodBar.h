#pragma once

#include "foundation/forms/U_DetailGrid.h"

#include "platform/db/Query.h"

class DBCheckBox;
class DBEdit;
class DBGrid;
class TF_Config_Boleto;

// The layout lines of one bar-code type (KAVRO_FIN.V_CONFIG_BOLETO, written
// to KAVRO_FIN.CONFIG_BOLETO through cached updates).
class Q_Config_Boleto_Class : public Query
{
    Q_OBJECT
public:
    explicit Q_Config_Boleto_Class(QObject *parent = nullptr);
    UpdateSQL Upd_Config_Boleto;
};

// "Tipo de CodBar": one bar-code type of a bank and its layout lines. The
// bank detail window creates it with itself as owner and drives it with
// NovoRegistro / AlteraRegistro / ExcluiRegistro on its types dataset
// (Q_TipoCodBar: ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO,
// CODIGO_BARRA_PADRAO), whose new rows take their key from
// KAVRO_FIN.SQ_TIPO_CODBAR; that window refuses a second default of a bank
// (reading Chk_Padrao) and deletes a type together with its lines.
class TF_TipoCodBar : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_TipoCodBar(QWidget *Owner = nullptr);

    DBEdit *DBEdit_Codigo;
    DBEdit *DBEdit_Descricao;
    DBCheckBox *Chk_Padrao;
    Q_Config_Boleto_Class *Q_Config_Boleto;
    DBGrid *DBGrid1;
    SpeedButton *bt_Adiciona;
    SpeedButton *bt_Modifica;
    SpeedButton *bt_Excluir;
    TF_Config_Boleto *F_Config_Boleto = nullptr;

    void FormCreate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    // The three line buttons: "Exclui" deletes the current line after the
    // question; "Adiciona" and "Modifica" save a type being edited first,
    // open the line window and come back to the line that was current.
    void ChamaCadastroConfigBoleto(QObject *Sender);
    // A new line: its key, the type, its kind and the next order.
    void Q_Config_BoletoAfterInsert(DataSet &DataSet);
    // A line's column must be one of the payment modality's.
    void Q_Config_BoletoBeforePost(DataSet &DataSet);

private:
    void reabreLinhas();
};

extern TF_TipoCodBar *F_TipoCodBar;
