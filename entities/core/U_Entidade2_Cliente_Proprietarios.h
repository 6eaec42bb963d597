#pragma once

// The customer's owners (group "Proprietários" of "Dados pessoais"),
// dependants ("Dependentes") and the information suppliers keep about the
// customer ("Informações"): three lists of the customer window, each changed
// through its record editor and written at once; their checks run when a row
// is posted.

#include "entities/core/U_Entidade2_Cliente.h"

class TF_Entidade2_Cliente_Proprietario;
class TF_Entidade2_Cliente_Dependente;
class TF_Entidade2_Cliente_Informacao;

class SociosCliente : public ParteCliente
{
    Q_OBJECT
public:
    explicit SociosCliente(TF_Entidade2_Cliente &Janela);

    Query *Q_Entidade2_Proprietario;
    DBGrid *DBGrid10;
    SpeedButton *B_ADICIONA2;
    SpeedButton *B_MODIFICA2;
    SpeedButton *B_EXCLUI2;
    TF_Entidade2_Cliente_Proprietario *Editor;

    void B_ADICIONA2Click(QObject *Sender);
    void B_MODIFICA2Click(QObject *Sender);
    void B_EXCLUI2Click(QObject *Sender);
    void Abre() override;

private:
    void AfterInsert();
    void BeforePost();
};

class DependentesCliente : public ParteCliente
{
    Q_OBJECT
public:
    explicit DependentesCliente(TF_Entidade2_Cliente &Janela);

    Query *Q_Dependentes;
    DBGrid *DBGrid9;
    SpeedButton *b_adiciona_dependente;
    SpeedButton *b_modifica_dependente;
    SpeedButton *b_exclui_dependente;
    TF_Entidade2_Cliente_Dependente *Editor;

    void b_adiciona_dependenteClick(QObject *Sender);
    void b_modifica_dependenteClick(QObject *Sender);
    void b_exclui_dependenteClick(QObject *Sender);
    void Abre() override;
};

class InformacoesCliente : public ParteCliente
{
    Q_OBJECT
public:
    explicit InformacoesCliente(TF_Entidade2_Cliente &Janela);

    Query *Q_Entidade2_Fornecedor;
    Query *Q_Entidade2_Informacao;
    DBGrid *DBGrid11;
    DBGrid *DBGrid12;
    SpeedButton *B_Adiciona_Info_Especificas;
    SpeedButton *B_modifica_Info_Especificas;
    SpeedButton *B_Exclui_Info_Especificas;
    TF_Entidade2_Cliente_Informacao *Editor;

    void B_Adiciona_Info_EspecificasClick(QObject *Sender);
    void B_modifica_Info_EspecificasClick(QObject *Sender);
    void B_Exclui_Info_EspecificasClick(QObject *Sender);
    void Abre() override;

private:
    // The information of the supplier current in the supplier list (none: nothing).
    void AbreInformacoes();
    void BeforePost();
};
