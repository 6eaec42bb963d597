#pragma once

// The "Cartão" group of the carrier window (subcontracting "CIOT
// Automático"): the freight card ("Dados do Cartão") and its holder
// ("Portador"), and the two exchanges with the PamCard service:
// "Consultar" looks the card up and stores its status on the carrier row,
// "Incluir Cartão" registers the card and its holder. Each exchange writes one
// row of the integration console's log under the API "PAMCARD", resource
// "FINDCARD" (a failed call too, before its error is shown).

#include "integrations/U_ComunicacaoPamCard.h"

#include "platform/ui/DBControls.h"

#include <QDate>
#include <QDateTime>
#include <QObject>

class DataSet;
class PageControl;
class Query;
class TabSheet;
class TF_Entidade2_Transportadora;

// The values the registration sends that are cut out of stored texts.
namespace PamCard {
// "0" + the 2nd and 3rd characters of a phone number: "(19) 3266-4400" -> "019".
QString Ddd(const QString &Fone);
// The number without '-' from its 5th character, blanks trimmed, at most 13 characters.
QString Numero(const QString &Fone);
// "mm/yyyy" of a date; empty without a date.
QString ResideDesde(const QDate &Data);
// The RNTRC left-padded with zeros to 9 digits.
QString Rntrc(const QString &Rntrc);
} // namespace PamCard

class CartaoTransportadora : public QObject
{
    Q_OBJECT
public:
    CartaoTransportadora(TF_Entidade2_Transportadora &Janela, Panel *Grupo);

    PageControl *PageControlCartao;
    TabSheet *TabDadosCartao, *TabPortador;
    DBEdit *DBEdit_Banco;
    DBEdit *DBEdit_NumeroCartao;
    DBEdit *DBEdit_PortadorNome, *DBEdit_PortadorRG, *DBEdit_PortadorCPF;
    DBLookupComboBox *cbTipoCartao, *cbOperadoraCelular, *cbTipoPropriedade;
    Query *Q_TipoCartao, *Q_OperadoraCelular, *Q_TipoPropriedade;
    SpeedButton *SpeedButton2; // "Consultar"
    SpeedButton *SpeedButton3; // "Incluir Cartão"

    // The company CNPJ the exchanges name the contractor by (read when the
    // window is created).
    QString CnpjEmpresa;

    // Reads the current company's CNPJ; no company row refuses silently.
    void LeEmpresa();
    // The look-up lists opened, the boxes showing the row's values.
    void Abre();
    // A change between the card's pages: the holder edits disabled, then, for
    // a carrier that is not a legal entity and while editing, filled from the
    // entity; a legal entity types them.
    void PageControlCartaoChange();
    void SpeedButton2Click();
    void SpeedButton3Click();

    // The pairs the registration sends for a holder row (28 for a natural
    // person, 31 otherwise).
    static ARFields ParesInclusao(const DataSet &Portador, const QString &Cnpj);

private:
    // The FINDCARD resource of the PAMCARD API; refuses with its message when
    // either is not registered.
    double Recurso() const;
    // One exchange. A failed call is logged (open, with its text) and its
    // error goes on; a reply with fewer pairs than `Minimo` is logged and
    // refused with a message. The caller logs a complete reply.
    std::unique_ptr<TReturnPamCard> Troca(TContext Contexto, const ARFields &Pares, double Recurso, const QDateTime &Momento,
                                          int Minimo);
    void GravaLog(double Recurso, const QDateTime &Momento, TContext Contexto, const QString &Situacao, const QString &Retorno,
                  const QString &Mensagem, bool Pendente, const QString &Envio) const;
    TF_Entidade2_Transportadora &janela_;
};
