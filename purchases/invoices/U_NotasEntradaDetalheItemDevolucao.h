#pragma once

// One customer-return line of an invoice ("Detalhes Item Entrada -
// Devolução"), over the record window's Q_Item_Devolucao (MainTable): the
// CFOP with its credit codes, NCM, insurance and freight, and the ICMS, ICMS
// ST, IPI and PIS/COFINS codes, rates, bases and values. The codes are
// checked by the tax-rules library (U_NotaEntradaRotinas) and the taxes are
// recomputed by taxrules::DevolucaoItem from the sale data the line carries;
// a watched box recomputes only when its value changed. The record window's
// "Modifica" opens it and recomputes the invoice once it closes; the list's
// checks run inside its save.

#include "foundation/forms/U_DetailGrid.h"
#include "purchases/taxrules/DevolucaoItem.h"

#include "platform/ui/DBControls.h"

#include <map>

class TF_NotasEntradaDetalhe;

class TF_NotasEntradaDetalheItemDevolucao : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_NotasEntradaDetalheItemDevolucao(QWidget *Owner = nullptr);

    TF_NotasEntradaDetalhe *Detalhe = nullptr;

    Panel *Panel1;
    DBEdit *DBEdit1;        // CODIGO_PRODUTO
    SpeedButton *b_produto;
    DBEdit *DBEdit3;        // QUANTIDADE
    DBEdit *DBEdit2;        // PESO
    DBEdit *DBEdit4;        // VALOR_UNITARIO
    DBEdit *DBEdit7;        // CODIGO_UNIDADE_MEDIDA (the product's)
    DBEdit *lblValorTotal;  // VALOR_TOTAL, shown only
    DBEdit *DBEditCFOP;     // CODIGO_NATUREZA_OPERACAO
    SpeedButton *btn_cfop;
    DBEdit *DBEditSeguro, *DBEditFrete;
    DBEdit *DBEdit5;        // NCM
    PageControl *PageControl2;
    TabSheet *TabSheet3, *TabSheet4, *TabSheet5, *TabSheet6; // ICMS, ICMS ST, IPI, PIS/COFINS
    DBEdit *DBEdtSTributariaICMS;
    SpeedButton *btn_STributaria;
    DBEdit *DBEdtAliquotaICMS, *DBEdtReducaoICMS, *DBEdtBCICMS, *DBEdtValorICMS, *edtIcmsDiferido;
    DBEdit *DBEdtReducaoICMSST, *DBEdtBCICMSST, *DBEdtValorICMSST, *DBEdtAliquotaICMSST;
    DBEdit *DBEditSTributariaIPI;
    SpeedButton *Btn_STributariaIPI;
    DBEdit *DBEdtAliquotaIPI, *DBEdtBCIPI, *DBEdtValorImpostoIPI;
    DBEdit *DBEdit49;       // CODIGO_BASE_CREDITO
    DBEdit *DBEdit50;       // CODIGO_TIPO_CREDITO
    DBEdit *DBEdit51;       // SITUACAO_TRIBUTARIA_PIS
    SpeedButton *b_base_credito, *b_tipo_credito, *b_sit_pis_cofins;
    DBEdit *DBEdit52, *DBEdit53, *DBEdit56, *DBEdit54, *DBEdit57;

    // The CFOP on entering its box (or the NCM box), the ICMS and IPI CSTs on entering theirs.
    qint64 CFOP_Old = 0;
    QString sit_trib_Old, sit_trib_IPI_Old;
    // The session company's line of business ("FRIG" and "SOAP" use the price list).
    QString ramoAtividade;

    void FormShow(QObject *Sender) override;
    void DBEdit1Exit();
    void DBEditCFOPEnter();
    void DBEditCFOPExit();
    void DBEdtSTributariaICMSExit();
    void DBEditSTributariaIPIExit();
    void DBEdit51Exit();
    void DBEdit49Exit();
    void DBEdit50Exit();
    void edtIcmsDiferidoExit();

    // The line total (rounded to cents) while the line is edited.
    void Valor_Total();
    // The boxes the line's CSTs open and the quick IPI and PIS/COFINS refresh.
    void VerificaSituacaoDevolucao();
    // The full recomputation of the taxes whose flag is set.
    void RecalculaImpostosDevolucao(const taxrules::ImpostosDevolucao &Impostos);

private:
    DataSet &linha() const;
    DataSet &nota() const;
    bool editando() const;
    void editaLinha();
    // A watched box: its value on enter; on exit, Antes first, then Muda when the value changed.
    void vigia(DBEdit *Caixa, std::function<void()> Antes, std::function<void()> Muda);
    std::map<QWidget *, QString> antes_;
    // A refused code: the message, its tab shown, the focus back, a silent end.
    [[noreturn]] void recusa(const std::optional<taxrules::MensagemFiscal> &Mensagem, TabSheet *Aba, DBEdit *Caixa);
    void validaCredito(taxrules::TipoCredito Tipo, const char *Sql, const char *Codigo, const char *Descricao);
    // The CSTs' boxes, then ICMS, ICMS ST and IPI recomputed (PIS/COFINS left as they are).
    void recalculaSemPisCofins();
};

extern TF_NotasEntradaDetalheItemDevolucao *F_NotasEntradaDetalheItemDevolucao;
