#pragma once

#include "foundation/forms/U_Global_Form.h"

#include <QMap>

#include <memory>

class DBGrid;
class Edit;
class Memo;
class QRadioButton;
class Query;

namespace U_eDoc {

class TF_eDoc;

// "Cancelamento": the dialog the manager shows once the clerk has confirmed
// the cancellation of the selected documents. It collects the justification
// and, for the invoices of a shipping list whose orders were loaded with the
// bar-code reader, the commercial reason: "Desistência da Venda" (a closed
// physical reception of the invoice) or "Novo Faturamento" (a destination
// order, to which the shipped boxes are moved through the box-transfer
// window). It cancels nothing: OK hands its answers to the manager
// (dadosCancelamento) and closes; any other close undoes the transfers made
// here. It reads and edits the manager's selection (Q_NFeSelecionada, whose
// work columns hold the per-invoice reception, destination and transfer
// state in its cache only) and writes nothing to the database.
class TF_eDocCancelamento : public TF_Single_Form5
{
    Q_OBJECT
public:
    // `Owner`: the manager.
    explicit TF_eDocCancelamento(QWidget *Owner);

    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;

    // A justification of fewer than 15 characters: the error box and Abort.
    void validaJustificativa(const QString &justificativa);
    void ValidarRecepcaoFisica();
    void ValidaPedidoDestino();
    // The quick check of a destination typed: not the origin, not shipped.
    bool ValidaPedido(double vOrigem, double vDestino, double vOldDestino);

    // OK (B_Sair, "&OK") and leave (SpeedButton3, "&Sair").
    void SpeedButton3Click(QObject *Sender);
    void B_SairClick(QObject *Sender) override;
    void rdbDesistenciaVendaClick(QObject *Sender);
    void rdbNovoFaturamentoClick(QObject *Sender);
    void edtRecepcaoFisicaExit(QObject *Sender);
    void edtPedidoDestinoExit(QObject *Sender);
    void spBtnPesquisaRecepFisicaClick(QObject *Sender);
    void spBtnPesquisaPedidoDestinoClick(QObject *Sender);
    void btnTranferenciaExpedicaoClick(QObject *Sender);
    // The per-invoice grid's buttons, on the current row.
    void pesquisaRecepcaoDaLinha();
    void pesquisaPedidoDaLinha();
    void transferenciaDaLinha();
    // Enter in the grid (cxGrid2Level1NotasFatEditKeyDown): the current
    // row's reception or destination checked, a changed destination's
    // transfer undone first; then the next row.
    void cxGrid2Level1NotasFatEditKeyDown();
    // The current row's value was changed from `anterior` (the destination
    // it was last checked with).
    void destinoDaLinhaAlterado(int anterior);
    // Undoes the transfers made here unless the dialog was confirmed; false
    // when one could not be undone.
    bool desfazerTransferencias();

    bool vExigeRecepcaoFisicaDesistencia = false;
    bool vNotaFaturamento = false;
    bool vRecepcaoAutomatica = false;
    bool vVariosDocumentosComLeitor = false;
    int imprime = 0;

    SpeedButton *SpeedButton3;
    Panel *pnlJustificativa, *pnlMotivoCancelamento, *pnlRecepcaoFisica, *pnlPedidoDestino, *pnlRealizouTransferencia,
        *pnlDocumentosItensLeitor;
    Memo *MemoJustificativaCancelamento;
    QRadioButton *rdbDesistenciaVenda, *rdbNovoFaturamento;
    Edit *edtRecepcaoFisica, *edtPedidoDestino;
    SpeedButton *spBtnPesquisaRecepFisica, *spBtnPesquisaPedidoDestino, *btnTranferenciaExpedicao;
    CheckBox *ckbRealizaTransferencia;
    DBGrid *cxGrid2Level1NotasFat;
    SpeedButton *btnPesquisaRecepcaoLinha, *btnPesquisaPedidoLinha, *btnTransferenciaLinha;

private:
    Query &notas() const;
    void layoutDoMotivo();
    void controlesDeTransferencia();
    void atualizaMotivo();
    bool gradeEmUso() const;
    bool leitor(const DataSet &linha) const;
    double pedidoOrigem() const;
    // The destination order's row (total, expedido, expedido_pedido, expedido_pedido_atual).
    std::unique_ptr<Query> abrePedidoDestino(double destino) const;
    // The number typed in an edit, 0 when it is not a whole number.
    static int numeroDe(const Edit &edit);
    bool desfazTransferencia(double origem, double destino);

    TF_eDoc &gerenciador_;
    QString vMotivoCancelamento = QStringLiteral("D");
    int vRecepcaoFisica = 0;
    int vPedidoDestino = 0;
    int vQtdNfeSelecComLeitor = 0;
    bool vExistePedidoItensLeitor = false;
    bool vConfirma = false;
    double oldPedido = 0;
    double newPedido = 0;
    // Per invoice (id_nota_fiscal): the destination its row was last checked with.
    QMap<int, int> destinosConferidos_;
};

} // namespace U_eDoc

extern U_eDoc::TF_eDocCancelamento *F_eDocCancelamento;
