#pragma once

// "Consulta e Impressão de Solicitações de Compra": finds purchase requests by
// period, material, request range and company; the user selects some and
// previews or prints "Solicitação de Compras": per request its data, the
// material's consumption in the last six months with their average, minimum
// and current stock, lead time, its three latest purchases and four of its
// pending requests or undelivered orders. The purchase-order approval fills
// the parameters for its current item and opens the preview directly.

#include "foundation/forms/C_Print_Form.h"
#include "foundation/forms/U_Global_Form.h"
#include "foundation/reports/U_Relatorio_Default.h"

#include "platform/db/Query.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"

#include <memory>

class TF_Rel_Historico_Consumo_Compras : public TF_Relatorio_Default
{
public:
    // `solicitacoes`: the SEQUENCIAL_SOLICITACAO of the chosen requests.
    explicit TF_Rel_Historico_Consumo_Compras(const QStringList &solicitacoes);
    ~TF_Rel_Historico_Consumo_Compras() override;

    Query *Q_Relatorio;
    Query *Q_Mes;
    Query *Q_Dados;
    Query *Q_Ultima_Compra;
    Query *Q_Ultimo_Pedido;

    ReportBand *QRBand1;        // one request
    ReportLabel *QRLabel_Solicitacao;
    ReportMemo *QRRichText1;    // the six months' consumption
    ReportLabel *QRLabel_Media;
    ReportLabel *QRLabel_EstoqueMinimo;
    ReportLabel *QRLabel_Estoque;
    ReportLabel *QRLabel_LeadTime;

    // The request's computed texts, and the two lists that follow it opened
    // for its material.
    void QRBand1BeforePrint();

private:
    void abre(Query *q, int material, int empresa);
    std::unique_ptr<DataSetRowSource> linhas_, compras_, pedidos_;
};

// The printer and number of copies of a print.
class TF_Dialogo_Impressao : public TFilter
{
    Q_OBJECT
public:
    explicit TF_Dialogo_Impressao(QWidget *Owner = nullptr);
    ComboBox *Impressora;
    SpinEdit *Copias;
    bool confirmou = false;
    void B_OKClick(QObject *Sender) override;
};

class TF_Historico_Consumo_Compras : public TF_Print_Form
{
    Q_OBJECT
public:
    explicit TF_Historico_Consumo_Compras(QWidget *Owner = nullptr);

    Edit *DateEdit1, *DateEdit2;
    Edit *Edit1;               // material
    SpeedButton *b_material;
    Label *Label4;             // material name
    Edit *Edit_Ano_Sol_Inicial, *Edit_Numero_Sol_Inicial, *Edit_Ano_Sol_Final, *Edit_Numero_Sol_Final;
    Edit *Edit2;               // company
    SpeedButton *b_Empresa;
    Label *Label8;             // company name
    SpeedButton *SpeedButton2; // search
    SpeedButton *Button1;      // "Selecionar tudo ..."
    DBGrid *DBGrid1;
    Query *Q_Solicitacao;

    void FormKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift) override;
    void SpeedButton2Click(QObject *Sender);
    void Button1Click(QObject *Sender);
    void Edit1Exit(QObject *Sender);
    void Edit2Exit(QObject *Sender);
    void b_materialClick(QObject *Sender);
    void b_EmpresaClick(QObject *Sender);
    // The handler of both preview and print.
    void Imprime_Relatorio(bool Imprimir);

    // The chosen requests' SEQUENCIAL_SOLICITACAO, in list order.
    QStringList Selecionadas() const;
};
