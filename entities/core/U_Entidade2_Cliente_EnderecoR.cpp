/*
 * Shows the customers found at the same address and records whether the user wants to go on. The
 * rows come from the entity window's qryLocalizaEnderecoClientes, which this window neither opens
 * nor fills. Each button writes its answer into the entity window's flag and then closes, so the
 * caller reads the flag once the window is gone.
 */
#include "entities/core/U_Entidade2_Cliente_EnderecoR.h"

#include "entities/core/U_Entidade2_Detalhe.h"

#include "platform/ui/DBGrid.h"

TF_Entidade2_Cliente_EnderecoR::TF_Entidade2_Cliente_EnderecoR(QWidget *Owner) : TF_Global_Form(Owner)
{
    setObjectName(QStringLiteral("TF_Entidade2_Cliente_EnderecoR"));
    SetCaption(QStringLiteral("Entidade - Clientes com mesmo endereço"));
    B_Confirma = AddButton(QStringLiteral("B_Confirma"), QStringLiteral("&Confirmar"));
    b_cancelar = AddButton(QStringLiteral("b_cancelar"), QStringLiteral("&Cancelar"));
    B_Confirma->OnClick = [this](QObject *s) { B_ConfirmaClick(s); };
    b_cancelar->OnClick = [this](QObject *s) { b_cancelarClick(s); };
    lbAtencao = new Label(Client(), QStringLiteral("lbAtencao"), QStringLiteral("Atenção, clientes cadastrados com o mesmo endereço!"));
    lbAtencao->setStyleSheet(QStringLiteral("QLabel { color: #c00000; font-weight: bold; }"));
    Client()->AddRow(lbAtencao);
    // Without an entity window the grid is built with no dataset, so the columns can still be
    // added.
    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"),
                         F_Entidade2_Detalhe ? F_Entidade2_Detalhe->qryLocalizaEnderecoClientes : nullptr);
    DBGrid1->AddColumn(QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("Código"), 70);
    DBGrid1->AddColumn(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social"), 240);
    DBGrid1->AddColumn(QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 130);
    DBGrid1->AddColumn(QStringLiteral("CEP"), QStringLiteral("CEP"), 80);
    DBGrid1->AddColumn(QStringLiteral("ENDERECO"), QStringLiteral("Endereço"), 200);
    DBGrid1->AddColumn(QStringLiteral("NUMERO"), QStringLiteral("Número"), 60);
    DBGrid1->AddColumn(QStringLiteral("BAIRRO"), QStringLiteral("Bairro"), 120);
    DBGrid1->AddColumn(QStringLiteral("DATA_CADASTRO"), QStringLiteral("Data Cadastro"), 90);
    Client()->AddRow(DBGrid1);
    resize(900, 320);
}

void TF_Entidade2_Cliente_EnderecoR::B_ConfirmaClick(QObject *)
{
    // The flag is written before Close, so the answer is in place when closing starts. Without an
    // entity window there is nowhere to record it and the window just closes.
    if (F_Entidade2_Detalhe)
        F_Entidade2_Detalhe->cadastraEnderecoCliente = true;
    Close();
}

void TF_Entidade2_Cliente_EnderecoR::b_cancelarClick(QObject *)
{
    if (F_Entidade2_Detalhe)
        F_Entidade2_Detalhe->cadastraEnderecoCliente = false;
    Close();
}
