#pragma once

#include "fiscaldocs/gateway/ClienteEdoc.h"
#include "foundation/forms/U_DetailGrid.h"

class DBGrid;

namespace U_Inutilizacao_eDoc {

// "Inutilização": disables a range of NF-e or NFS-e numbers of one series
// through the document gateway (nfe/inutiliza or nfse/inutiliza, every
// field form-encoded) and keeps each accepted request with the gateway's
// protocol in KAVRO_MAT.INUTILIZACAO_NFE. The document manager creates it,
// calls setarTipoInutilizacao (0 NF-e, 1 NFS-e) and shows it modally.
//
// The typed row starts at the first keystroke: its id comes from
// kavro_mat.sq_inutilizacao_nfe and its operation indicator is the
// "Operação" chosen then.
class TF_Inutilizacao_eDoc : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_Inutilizacao_eDoc(QWidget *Owner = nullptr);

    // The document kind of every window of the unit (0 NF-e, other NFS-e).
    static void setarTipoInutilizacao(double pnota_servico_eletronica);
    static double tipoInutilizacao();
    static void setarProtocolo(const QString &protocolo);
    static void setarRetorno(const QString &retorno);
    static QString protocolo();
    static QString retorno();

    void FormShow(QObject *Sender) override;
    void B_GravaClick(QObject *Sender) override;

    // Checks the typed row and sends it; a refusal of a check ends in Abort
    // after its box, a failure of the request in the error box
    // "Problemas ao inutilizar faixa de numeração!" (the row stays typed).
    void inutiliza();
    // The typed range and reason, refused with the product's message before any question.
    void verifica();
    // Raises a refused reply's message (the text after its second comma).
    [[noreturn]] void validaException(const QString &retorno);
    // The protocol and message of an accepted reply, the row saved, the
    // message shown, the list reopened and a fresh row.
    void validaRetornoInutilizacao(const QString &retorno);
    // Reopens the list of the company's accepted requests.
    void abreLista();

    Edit *DBEdit1; // "Série"
    Edit *DBEdit2; // "Faixa Inicial"
    Edit *DBEdit3; // "Faixa Final"
    Edit *DBEdit4; // "Motivo"
    ComboBox *cmbOperacao;
    Query *Q_Inutilizacoes;
    DBGrid *cxGrid1DBTableView1;

    // The row being typed: its id (0 while none started) and its indicator.
    double idInutilizacao() const { return id_; }
    int indicadorOperacao() const { return indicador_; }

private:
    void iniciaLinha();
    void limpaLinha();

    ClienteEdoc cliente_{QStringLiteral("Inutilização")};
    double id_ = 0;
    int indicador_ = 1;
};

} // namespace U_Inutilizacao_eDoc

extern U_Inutilizacao_eDoc::TF_Inutilizacao_eDoc *F_Inutilizacao_eDoc;
