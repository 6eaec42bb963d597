/*
 * Small dialogs that set where each item of a cheque is printed on a bank's form. The base class
 * builds a line and a column editor tied to two fields of the caller's bank dataset; the derived
 * classes choose the caption and the fields, and two of them add a further control. Edits go to
 * the dataset's current record, and nothing here posts it. LeLeiauteCheque reads most of these
 * columns back when cheques are printed.
 */
#include "boleto/cheque/U_Detalhe_Banco_Cheque.h"

#include "platform/db/Query.h"
#include "platform/ui/DBControls.h"

TF_Detalhe_Banco_Cheque::TF_Detalhe_Banco_Cheque(QWidget *Owner, DataSet *DS_Banco, const QString &Titulo,
                                                 const QString &ColunaLinha, const QString &ColunaColuna)
    : TF_Single_Form(Owner), banco_(DS_Banco)
{
    SetCaption(Titulo);
    // Both positions accept 0 to 999. When printing, LeLeiauteCheque reads an unset position as 0
    // too.
    DBSpinEdit_Linha = new DBSpinEdit(Client(), QStringLiteral("DBSpinEdit_Linha"), DS_Banco, ColunaLinha, 0, 999);
    DBSpinEdit_Coluna = new DBSpinEdit(Client(), QStringLiteral("DBSpinEdit_Coluna"), DS_Banco, ColunaColuna, 0, 999);
    Client()->AddRow(QStringLiteral("Linha"), DBSpinEdit_Linha);
    Client()->AddRow(QStringLiteral("Coluna"), DBSpinEdit_Coluna);
}

// The base class goes first, so that the focus set here comes after whatever it does on showing.
void TF_Detalhe_Banco_Cheque::FormShow(QObject *Sender)
{
    TF_Single_Form::FormShow(Sender);
    if (focaLinha_)
        DBSpinEdit_Linha->setFocus(Qt::OtherFocusReason);
}

void TF_Detalhe_Banco_Cheque::B_SairClick(QObject *Sender)
{
    // The value being typed reaches the record before the dialog goes.
    DefocusControl();
    TF_Single_Form::B_SairClick(Sender);
}

TF_Detalhe_Banco_Cheque_Valores::TF_Detalhe_Banco_Cheque_Valores(QWidget *Owner, DataSet *DS_Banco)
    : TF_Detalhe_Banco_Cheque(Owner, DS_Banco, QStringLiteral("Detalhes do Valor..."), QStringLiteral("LINHA_VALOR"),
                              QStringLiteral("COLUNA_VALOR"))
{
}

TF_Detalhe_Banco_Cheque_Extenso::TF_Detalhe_Banco_Cheque_Extenso(QWidget *Owner, DataSet *DS_Banco)
    : TF_Detalhe_Banco_Cheque(Owner, DS_Banco, QStringLiteral("Detalhes do Extenso 1..."),
                              QStringLiteral("LINHA_EXTENSO1"), QStringLiteral("COLUNA_EXTENSO1"))
{
}

// The second extenso line has a position of its own, so moving the first leaves it where it is.
TF_Detalhe_Banco_Cheque_Extenso2::TF_Detalhe_Banco_Cheque_Extenso2(QWidget *Owner, DataSet *DS_Banco)
    : TF_Detalhe_Banco_Cheque(Owner, DS_Banco, QStringLiteral("Detalhes do Extenso 2..."),
                              QStringLiteral("LINHA_EXTENSO2"), QStringLiteral("COLUNA_EXTENSO2"))
{
}

TF_Detalhe_Banco_Cheque_Nominal::TF_Detalhe_Banco_Cheque_Nominal(QWidget *Owner, DataSet *DS_Banco)
    : TF_Detalhe_Banco_Cheque(Owner, DS_Banco, QStringLiteral("Detalhes do Nominal..."),
                              QStringLiteral("LINHA_NOMINAL"), QStringLiteral("COLUNA_NOMINAL"))
{
}

// City and date share this one position, while the year has its own pair in
// TF_Detalhe_Banco_Cheque_Ano.
TF_Detalhe_Banco_Cheque_Data::TF_Detalhe_Banco_Cheque_Data(QWidget *Owner, DataSet *DS_Banco)
    : TF_Detalhe_Banco_Cheque(Owner, DS_Banco, QStringLiteral("Detalhes da Cidade e Data..."),
                              QStringLiteral("LINHA_DATA"), QStringLiteral("COLUNA_DATA"))
{
}

TF_Detalhe_Banco_Cheque_Vencimento::TF_Detalhe_Banco_Cheque_Vencimento(QWidget *Owner, DataSet *DS_Banco)
    : TF_Detalhe_Banco_Cheque(Owner, DS_Banco, QStringLiteral("Detalhes Vencimento"),
                              QStringLiteral("LINHA_VENCIMENTO"), QStringLiteral("COLUNA_VENCIMENTO"))
{
    // Leaves the focus where the base form puts it, as FormShow then skips the line editor.
    focaLinha_ = false;
    DBEdit_Descricao = new DBEdit(Client(), QStringLiteral("DBEdit_Descricao"), DS_Banco,
                                  QStringLiteral("DESCRICAO_VENCIMENTO"));
    Client()->AddRow(QStringLiteral("Descrição"), DBEdit_Descricao);
}

// Adds the choice of a year with four or two digits, stored as 4 or 2 in ANO_QUANTIDADE_CASAS.
TF_Detalhe_Banco_Cheque_Ano::TF_Detalhe_Banco_Cheque_Ano(QWidget *Owner, DataSet *DS_Banco)
    : TF_Detalhe_Banco_Cheque(Owner, DS_Banco, QStringLiteral("Detalhes do Ano..."), QStringLiteral("LINHA_ANO"),
                              QStringLiteral("COLUNA_ANO"))
{
    Q_Caracteres = new Query(QStringLiteral("Data_Base"), this);
    Q_Caracteres->setObjectName(QStringLiteral("Q_Caracteres"));
    // The two choices are constants in the query, so no table is needed; the lookup stores CODIGO
    // and shows DESCRICAO.
    Q_Caracteres->SQL->Add(QStringLiteral("SELECT 4 AS codigo, '4 - AAAA' AS descricao UNION ALL "
                                          "SELECT 2, '2 - AA'"));
    Q_Caracteres->Open();
    DBLookupComboBox_Caracteres =
        new DBLookupComboBox(Client(), QStringLiteral("DBLookupComboBox_Caracteres"), DS_Banco,
                             QStringLiteral("ANO_QUANTIDADE_CASAS"), Q_Caracteres, QStringLiteral("CODIGO"),
                             QStringLiteral("DESCRICAO"));
    Client()->AddRow(QStringLiteral("Qtd. Caracteres"), DBLookupComboBox_Caracteres);
}

// Reloads the choices before the dialog is shown, so the lookup has its rows even if the query was
// closed since the constructor opened it.
void TF_Detalhe_Banco_Cheque_Ano::FormShow(QObject *Sender)
{
    Q_Caracteres->Close();
    Q_Caracteres->Open();
    TF_Detalhe_Banco_Cheque::FormShow(Sender);
}
