#pragma once

// "Pesquisa CEP": looks Brazilian postal codes up in the outside postal-code
// service (WS_CEP.h). Without a window, a caller hands it a code and reads
// the address back from Dados; with the window, the user searches by state,
// municipality, street and district and picks one address. Every address
// found is also made sure to exist in the system's tables (the city in
// KAVRO_FIN.CIDADE, the code in KAVRO_FIN.CEP).
//
//     UsoJanelaCEP cep(Application);             // in the calling window
//     switch (cep->Consulta(E_Cep->Text())) {
//     case 0:  ... cep->Dados.Endereco, cep->Dados.IDCidade ...
//     case -1: ... code not found ...
//     default: ... the service could not be reached ...
//     }
//     if (cep->Pesquisa() == 0) ...              // -2: the user cancelled

#include "platform/db/MemTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Form.h"

#include <QPointer>
#include <QString>

// The address a look-up fills.
struct TDadosCEP {
    double IDCidade = 0;     // the system's city (KAVRO_FIN.CIDADE.ID_CIDADE)
    QString CodigoMunicipio; // IBGE municipality code
    QString CEP;             // "00000-000"
    QString Endereco;        // street
    QString UF;
    QString Municipio;
    QString Bairro;          // district
};

// Results of Consulta and Pesquisa.
inline constexpr int CEP_ENCONTRADO = 0;
inline constexpr int CEP_NAO_ENCONTRADO = -1;
inline constexpr int CEP_PESQUISA_CANCELADA = -2;
inline constexpr int CEP_FALHA = 9;

class TF_CEP : public Form
{
    Q_OBJECT
public:
    explicit TF_CEP(QWidget *Owner = nullptr);
    ~TF_CEP() override;

    TDadosCEP Dados;

    // Looks pCEP up ("01310-100" or "01310100"; any other text is sent as it
    // is). 0: found, Dados filled and the tables in step; -1: the service has
    // no such code, Dados cleared; 9: any failure (service, reply, database),
    // Dados cleared or partly filled. Never raises, shows nothing.
    int Consulta(const QString &pCEP);
    // Shows the search window modally: -2 when the user cancels or closes it
    // (Dados untouched), otherwise Consulta of the chosen row's code.
    int Pesquisa();
    // Clears Dados.
    void Inicializa();
    // Makes sure Dados' city and code exist in the system's tables; the
    // inserts run on the shared connection, inside the caller's transaction
    // when one is open, without a commit of their own.
    void SincronizaTabelas();

    ToolBarStrip *Panel_ToolBar;
    SpeedButton *B_OK;
    SpeedButton *B_Cancela;
    SpeedButton *B_Localiza;
    Edit *E_UF;
    Edit *E_Municipio;
    Edit *E_Endereco;
    Edit *E_Bairro;
    SpinEdit *SE_Limite;
    MemTable *M_Resultado;
    DBGrid *DBGrid1;
    PopupMenu *PopupMenu1;
    MenuItem *Localizar1;
    MenuItem *OK1;
    MenuItem *Cancela1;

    // Searches the service by address and lists the addresses it returns.
    void B_LocalizaClick(QObject *Sender);
    void B_OKClick(QObject *Sender);
    void B_CancelaClick(QObject *Sender);
};

// The window's global instance (null when none exists).
extern TF_CEP *F_CEP;

// A window's use of the shared postal-code window: it takes the global
// instance when there is one, and otherwise creates it with the given owner
// (the application, or the calling window). At the end it frees the window
// only when it created it: a caller never frees or replaces an instance
// that another window created.
class UsoJanelaCEP
{
public:
    explicit UsoJanelaCEP(QWidget *Owner);
    ~UsoJanelaCEP();
    UsoJanelaCEP(const UsoJanelaCEP &) = delete;
    UsoJanelaCEP &operator=(const UsoJanelaCEP &) = delete;

    // The window (made again should its creator have freed it meanwhile).
    TF_CEP *Janela();
    TF_CEP *operator->() { return Janela(); }

private:
    QWidget *owner_;
    QPointer<TF_CEP> criada_;
};
