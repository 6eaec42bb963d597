#pragma once

// "Endereços" of the customer window: the billing address ("Cobrança",
// filled from its postal code), the delivery places ("Local de Entrega", a
// list of KAVRO_FIN.LOCAL_ENTREGA edited in the sub-window "Local de
// entrega") with the delivery hours, and the main address ("Principal", the
// entity's, shown only). Each address shows its point on the web map.
//
// Postal codes come from the local tables (KAVRO_FIN.CEP, KAVRO_FIN.CIDADE)
// or from the outside service (TF_CEP), as the entity window's setting
// UTILIZA_WEBSERVICE_CEP says (1: the service).

#include "entities/core/U_Entidade2_Cliente.h"

#include "foundation/RegistroSQL.h"

#include <memory>

class UsoJanelaCEP;
struct TDadosCEP;

namespace EnderecosClienteSQL {
// The customer's delivery places (parameter CODIGO_CLIENTE).
extern const char *const LocaisEntrega;
const TabelaGravada &TabelaLocalEntrega();
} // namespace EnderecosClienteSQL

// The address columns of a record and the edits that show them, for the
// postal-code exit every address group shares.
struct CamposEnderecoCEP {
    DataSet *Registro;
    const char *Cep, *Endereco, *Bairro, *Cidade, *UF;
    DBEdit *EditCep, *EditEndereco, *EditBairro, *EditCidade, *EditUF, *EditNumero;
};

// Street and district editable (window colour) or locked (menu colour);
// city and UF never typed.
void HabilitaEnderecoCEP(const CamposEnderecoCEP &C, bool Endereco, bool Bairro);
// Fills the address from the service's answer, locking what it returned,
// and moves the focus to the number.
void PreencheEnderecoCEP(const CamposEnderecoCEP &C, const TDadosCEP &Dados);
// City and UF of the postal code from the local tables: with
// AprovacaoLimiteCredito 1 always (empty when the code has no city),
// otherwise only when it has one. Warns "CEP Inválido!!" for a filled code
// without city. Returns whether the code has a city.
bool CidadeDoCEPLocal(const CamposEnderecoCEP &C, int AprovacaoLimiteCredito);

class EnderecosCliente : public ParteCliente
{
    Q_OBJECT
public:
    explicit EnderecosCliente(TF_Entidade2_Cliente &Janela);
    ~EnderecosCliente() override;

    Query *qryLocalEntrega;
    UpdateSQL Upd_LocalEntrega;

    // "Cobrança"
    DBEdit *dbeCEP;
    SpeedButton *sbPesquisaCEP;
    SpeedButton *btnPesquisaCEPCobranca;
    DBEdit *dbeEndereco;
    DBEdit *DBENUMERO;
    DBEdit *dbeBairro;
    DBEdit *dbeCidade;
    DBEdit *dbeUF;
    DBEdit *dbeLatitudeCobranca;
    DBEdit *dbeLongitudeCobranca;
    SpeedButton *btnMapsCobranca;
    // "Local de Entrega"
    DBGrid *grd_LocalEntrega;
    SpeedButton *SpeedButton2; // "&Adiciona"
    SpeedButton *SpeedButton4; // "&Modifica"
    SpeedButton *SpeedButton5; // "&Exclui"
    SpeedButton *view_LocalEntregaLocalizacao;
    DBEdit *dbeHorarioEntrega;
    // "Principal"
    DBEdit *dbeLatitude;
    DBEdit *dbeLongitude;
    SpeedButton *btnMapsPrincipal;

    void Abre() override;
    void Habilita(bool Editavel) override;
    void Entra(TabSheet *Aba) override;

    // The billing postal code's exit (also after a search, and when the tab is
    // entered while the customer is new); aborts when the service refuses it.
    void dbeCEPExit();
    void sbPesquisaCEPClick();
    void btnPesquisaCEPCobrancaClick();
    void sbInsLocalEntregaClick();
    void sbEditLocalEntregaClick();
    void sbDelLocalEntregaClick();
    void btnMapsCobrancaClick();
    void btnMapsPrincipalClick();
    void view_LocalEntregaLocalizacaoClick();

    // The outside postal-code service of this window.
    UsoJanelaCEP &ServicoCEP();

private:
    CamposEnderecoCEP Cobranca() const;
    void AbreLocalEntrega(bool Novo);
    std::unique_ptr<UsoJanelaCEP> cep_;
};

// "Local de entrega": one delivery place of the customer window's list.
class TF_Entidade2_Cliente_Local_Entrega : public TF_DetailGrid2
{
    Q_OBJECT
public:
    TF_Entidade2_Cliente_Local_Entrega(EnderecosCliente &Enderecos, QWidget *Owner = nullptr);

    DBEdit *dbeCEP;
    SpeedButton *sbPesquisaCEP;
    DBEdit *dbeEndereco;
    DBEdit *DBENUMERO;
    DBEdit *dbeBairro;
    DBEdit *dbeCidade;
    DBEdit *dbeUF;
    Label *Label1; // the document's caption
    DBEdit *dbeCnpj;
    DBEdit *dbeInscricaoEstadual;
    DBEdit *dbeLatitude;
    DBEdit *dbeLongitude;

    void FormShow(QObject *Sender) override;
    void dbeCEPExit();
    void sbPesquisaCEPClick();

private:
    CamposEnderecoCEP Campos() const;
    EnderecosCliente &enderecos_;
};

extern TF_Entidade2_Cliente_Local_Entrega *F_Entidade2_Cliente_Local_Entrega;
