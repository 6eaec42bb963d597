#pragma once

// One free-description (service or summary) line of an invoice ("Detalhe dos
// Itens  da Nota de Entrada"), over the record window's Q_ItemNotaServico
// (MainTable): unit, quantity, weight, price, fiscal classification and the
// ICMS, IPI and PIS/COFINS codes, rates and values. The codes' exits describe
// them and open or close the boxes their taxation allows; the total and the
// tax values follow what is typed (plain products, not rounded). The record
// window's "Modifica" opens it with the description box off and its commit
// hook set; the list's checks run inside its save.

#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"

class TF_NotasEntradaDetalhe;

class TF_NotasEntradaDetalheItemNota : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_NotasEntradaDetalheItemNota(QWidget *Owner = nullptr);

    TF_NotasEntradaDetalhe *Detalhe = nullptr;

    DBEdit *DBEdit1;        // DESCRICAO (disabled by the caller)
    DBEdit *DBEdit2;        // CODIGO_UNIDADE_MEDIDA
    SpeedButton *SpeedButton1;
    DBEdit *DBEdit3;        // QUANTIDADE
    DBEdit *DBEdit4;        // PESO
    DBEdit *DBEdit5;        // VALOR_UNITARIO
    DBEdit *DBEdit11;       // CODIGO_CLASSIFICACAO_FISCAL
    SpeedButton *b_classificacao_fiscal;
    DBEdit *lblValorTotal;  // "Valor Total", shown only
    DBEdit *DBEdit12;       // NCM
    DBEdit *lblNatureza;    // NOME_NATUREZA_OPERACAO, shown only
    PageControl *pcTrbutacao;
    TabSheet *tbsIcms, *tbsIpi, *tbsPisCofins;
    DBEdit *DBEdit9;        // CODIGO_SITUACAO_TRIBUTARIA
    SpeedButton *SpeedButton2;
    DBEdit *DBEdit6;        // ALIQUOTA_ICMS
    DBEdit *DBEdit7;        // REDUCAO_ICMS
    DBEdit *Edt_IcmsDiferido;
    DBEdit *dbeValorIcms;   // VALOR_ICMS_NFE
    DBEdit *DBEdit10;       // SITUACAO_TRIBUTARIA_IPI
    SpeedButton *SpeedButton3;
    DBEdit *DBEdit8;        // ALIQUOTA_IPI
    DBEdit *dbeValorIpi;    // VALOR_IPI
    DBEdit *dbeBaseCreditoPisCofins, *dbeTipoCreditoPisCofins, *dbeSituacaoTributariaPisCofins;
    SpeedButton *btnBaseCreditoPisCofins, *btnTipoCreditoPisCofins, *btnSituacaoTributariaPisCofins;
    DBEdit *dbeBaseCalculoPisCofins, *dbeAliquotaPis, *dbeAliquotaCofins, *dbeValorPis, *dbeValorCofins,
        *dbeCreditoPresumidoPisCofins;

    void FormShow(QObject *Sender) override;
    // The line total from price and quantity (weight for "KG"), when the line changed.
    void TotalExit();
    void DBEdit6Exit();       // ICMS rate and deferred share: the ICMS value
    void DBEdit8Exit();       // IPI rate: the IPI value
    void dbeAliquotaPisExit();
    void dbeAliquotaCofinsExit();
    void DBEdit9Exit();       // ICMS CST
    void DBEdit10Exit();      // IPI CST: an unknown or missing code is refused
    void dbeSituacaoTributariaPisCofinsExit();
    void dbeBaseCreditoPisCofinsExit();
    void dbeTipoCreditoPisCofinsExit();
    void DBEdit11Exit();      // fiscal classification
    void DBEdit2Exit();       // unit
    void pcTrbutacaoChange();
    // The PIS/COFINS boxes by the CST's taxation (type 2 closes and zeroes them).
    void HabilitaPisCofins(const QString &Situacao);

private:
    DataSet &linha() const;
    double valor(const char *Campo) const;
};

extern TF_NotasEntradaDetalheItemNota *F_NotasEntradaDetalheItemNota;
