#pragma once

// One other tax or withholding of an invoice, over the record window's
// Q_Outra_Tributacao (MainTable), opened by its "A&diciona" (NovoRegistro)
// and "Modifica" (AlteraRegistro). The exits describe the tax type, the
// operation code (one the invoice's items use) and the retention code, and
// compute the tax value; the record window checks the whole line when it is
// posted. A customer return's other taxes are only shown.

#include "foundation/forms/U_DetailGrid.h"

#include "platform/ui/DBControls.h"

class TF_NotasEntradaDetalhe;

class TF_NotasEntradaDetalheOutraTributacao : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_NotasEntradaDetalheOutraTributacao(QWidget *Owner = nullptr);

    TF_NotasEntradaDetalhe *Detalhe = nullptr;

    DBEdit *DBEdit4;                 // CODIGO_TIPO_IMPOSTO
    SpeedButton *b_imposto;
    DBEdit *DBEdit5;                 // CODIGO_NATUREZA_OPERACAO
    SpeedButton *btnNatureza;
    Panel *PanelCodigoRetencao;
    DBEdit *DBEdit6;                 // CODIGO_RETENCAO
    SpeedButton *b_CodigoRetencao;
    DBEdit *DBEdit1;                 // BASE_CALCULO
    DBEdit *DBEdit2;                 // ALIQUOTA
    DBEdit *DBEdit3;                 // IMPOSTO_CREDITADO
    DBCheckBox *DBCheckBox1;         // "Destacado" (DESTACADO)

    void FormShow(QObject *Sender) override;
    void DBEdit4Exit(QObject *Sender);
    void DBEdit5Exit(QObject *Sender);
    void DBEdit6Exit(QObject *Sender);
    void DBEdit1Exit(QObject *Sender);
    void DBEdit2Exit(QObject *Sender);
    void b_impostoClick(QObject *Sender);
    void btnNaturezaClick(QObject *Sender);
    void b_CodigoRetencaoClick(QObject *Sender);
    // Every control of the window switched; "&Sair" always stays enabled.
    void HabilitaCampos(bool Habilita);

private:
    DataSet &linha() const { return *MainTable; }
    bool editando() const;
    void pesquisa(DBEdit *Campo, const char *Coluna, const Variant &Escolhido);
};

extern TF_NotasEntradaDetalheOutraTributacao *F_NotasEntradaDetalheOutraTributacao;
