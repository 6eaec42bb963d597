#pragma once

#include "foundation/forms/U_DetailGrid.h"

class DBDateEdit;
class DBEdit;
class JanelaRecebimentoTitulo;
class Label;
class SerialPort;
class TF_Recebimento_Titulo_Cheque;

// "Detalhe Recebimento Cheque": one cheque received for the titles of a
// settlement, over the settlement window's Q_Cheque_Pre. Bank, agency,
// account and cheque number are typed, or read from the cheque's CMC-7 line
// by the workstation's serial reader (KAVRO_PCP.PARAMETRO_BALANCA of the
// company and workstation) or by a reader that types the line into the
// bar-code field. Created and driven (NovoRegistro / AlteraRegistro /
// ExcluiRegistro) by the receiving window TF_Recebimento_Titulo_Cheque.
class TF_Recebimento_Titulo_Cheque_Detalhe : public TF_DetailGrid2
{
    Q_OBJECT
public:
    TF_Recebimento_Titulo_Cheque_Detalhe(QWidget *Owner, TF_Recebimento_Titulo_Cheque *Recebimento,
                                         JanelaRecebimentoTitulo *Liquidacao);

    int utiliza_leitor_cheque = 0;
    bool mostra_valor = false;
    QString Tipo_Leitor;

    DBEdit *DBEdit1;   // CODIGO_BANCO
    SpeedButton *b_banco;
    DBEdit *DBEdit2;   // CODIGO_AGENCIA
    DBEdit *DBEdit3;   // NUMERO_CONTA
    DBEdit *DBEdit12;  // CODIGO_ESPECIE
    SpeedButton *B_Especie;
    DBEdit *DBEdit5;   // NUMERO_CHEQUE
    DBEdit *DBEdit4;   // CODIGO_BARRA
    SpeedButton *B_CodigoBarra;
    DBDateEdit *DBDateEdit1; // VENCIMENTO_ORIGINAL
    DBDateEdit *DBDateEdit2; // VENCIMENTO
    DBEdit *DBEdit_Cliente;
    Label *L_NomeCliente;
    Label *L_Empenho;
    DBEdit *DBEdit_Empenho;
    DBEdit *DBEdit_Portador;
    DBEdit *DBEdit_Valor;
    SerialPort *ComPort;
    Label *ComLed1;
    SpeedButton *B_Porta;

    void FormShow(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    void b_bancoClick(QObject *Sender);
    void B_EspecieClick(QObject *Sender);
    void B_CodigoBarraClick(QObject *Sender);
    void B_PortaClick(QObject *Sender);
    void DBEdit1Exit(QObject *Sender);
    void DBEdit12Exit(QObject *Sender);
    void DBEdit4Exit(QObject *Sender);
    void DBDateEdit1Exit(QObject *Sender);
    void DBDateEdit2Exit(QObject *Sender);
    void ComPortAfterOpen();
    void ComPortAfterClose();
    // A reading of the reader (or a line typed by a wedge reader): cleaned,
    // cut into bank, agency, cheque, account and bar code.
    void ComDataPacket1Packet(const QString &Str);
    // Reads the workstation's reader settings and opens the serial port.
    void ConfiguraLeitor();

private:
    void editavel(QWidget *editor, bool sim);
    void mostraCliente();
    TF_Recebimento_Titulo_Cheque *recebimento_;
    JanelaRecebimentoTitulo *liquidacao_;
};

extern TF_Recebimento_Titulo_Cheque_Detalhe *F_Recebimento_Titulo_Cheque_Detalhe;
