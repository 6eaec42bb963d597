#pragma once

#include "fiscaldocs/gateway/ClienteEdoc.h"
#include "foundation/U_eDoc.h"
#include "foundation/forms/U_Global_Form.h"

class DBGrid;

namespace U_Consultar_Eventos_NFe {

// "Consultar Eventos NF-e": the events the authority registered for one NF-e
// of the company's own issue, as the XML gateway (the xml_* parameters)
// reports them in its view TspdVWEventos. A local copy is kept in
// KAVRO_NFE.NOTA_FISCAL_EVENTOS (one row per invoice and gateway handle);
// "&Localizar" fetches the new ones, "&Baixar XML" saves the ticked events'
// XML into a folder. Scoped by its unit: TF_Consultar_Eventos_NFe in the
// global namespace is the interface the purchase list sees (foundation/U_eDoc.h).
class TF_Consultar_Eventos_NFe : public TF_Single_Form5, public ::TF_Consultar_Eventos_NFe
{
    Q_OBJECT
public:
    explicit TF_Consultar_Eventos_NFe(QWidget *Owner = nullptr);
    ~TF_Consultar_Eventos_NFe() override;

    // Opens the invoice and its events and shows the window modally.
    void ConsultaEventosNFe(double id_nota_fiscal) override;
    // Opens the invoice and its events (what ConsultaEventosNFe shows).
    void abre(double id_nota_fiscal);

    // "&Localizar": the gateway's events of the invoice's key, each handle
    // not yet kept inserted. Failures end in their box and Abort.
    void btnLocalizarClick(QObject *Sender);
    // "&Baixar XML": the ticked events' XML saved into `pasta` (asked for
    // when empty); the number of files written.
    int baixarXML(QString pasta = {});
    // 0 clear, 1 select, 2 invert.
    void selecionar(int modo);

    Query *Q_NFe;
    Query *Q_Eventos;
    DBGrid *cxGrid1;
    Label *lblNota;
    SpeedButton *btnSair, *btnLocalizar, *btnBaixarXML, *b_SelecionarTodos, *b_DesmarcarTodos, *b_InverterSelecao;

private:
    ClienteEdoc cliente_{QStringLiteral("Consultar Eventos NF-e")};
    double idNota_ = 0;
};

} // namespace U_Consultar_Eventos_NFe

extern U_Consultar_Eventos_NFe::TF_Consultar_Eventos_NFe *F_Consultar_Eventos_NFe;
