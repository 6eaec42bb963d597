#pragma once

// The tax tabs of the purchase-invoice item window: "ICMS", "ICMS ST", "IPI",
// "PIS/COFINS", "ISS", "IVA" and "DIFAL", their boxes, the release switches
// that let the clerk type a tax value by hand, the credit boxes of "Estoque",
// and verifica_situacao, the recomputation every tax box runs on exit. The
// arithmetic and the box states come from purchases/taxrules (SituacaoItem,
// U_NotaEntradaRotinas, DesoneracaoItem, PisCofinsItem, DiefItem); this part
// reads the item's fields and the fiscal rows, and applies what they return.
//
// A watched box keeps its value on enter and compares on exit: only a change
// unticks its release switches (each switch's handler then runs once, never
// recomputing, since the program changed it) and asks verifica_situacao to
// recompute. A switch recomputes only when the clerk clicks it.

#include "purchases/taxrules/SituacaoItem.h"

#include <QObject>

#include <functional>
#include <map>
#include <vector>

class TF_NotasEntradaDetalheItem;
class DataSet;
class DBEdit;
class DBCheckBox;
class DBLookupComboBox;
class Panel;
class Query;
class SpeedButton;
class TabSheet;
class QWidget;

class TributosItem : public QObject
{
    Q_OBJECT
public:
    // Builds the tabs on the window's tax page control.
    explicit TributosItem(TF_NotasEntradaDetalheItem *Janela);

    // The window's show (after its own steps): DIEF list, format list, the
    // old values, the recomputation without flags while the item is edited,
    // the relief boxes, the release switches and the code exits.
    void AoMostrar();
    void AoFechar();

    // The tax refresh of the entry tab's merchandise value, discount and box
    // quantity: on a change the six switches are reset, then verifica_situacao
    // (always for the value and the discount, only on a change for the boxes).
    void AtualizaAoMudar(double Antigo, double Novo, bool SempreRecalcula, bool ResetaDesoneracao);
    // The PIS/COFINS credit boxes from the CST's row.
    void RederivaCreditoPisCofins();

    // --- The recomputation -----------------------------------------------------------
    void verifica_situacao(const taxrules::FlagsSituacao &Flags);
    int ExecucoesVerificaSituacao = 0; // how many runs since the window was created (diagnostics)
    void AtualizaIcmsDestacado();
    void HabilitaIcmsDestacado(int Tipo);
    void RecalculaDesoneracao();
    void HabilitaDesoneracao();
    void configurarDief(const QString &Operacao, const QString &LocalOperacao, double ValorImposto);

    // --- DIFAL (U_NotasEntradaDetalheItemDifal.cpp) -------------------------------------
    void AtualizaDiferencialAliquota();
    void VerificaDiferencialAliquota();
    void AplicaDiferencialAliquota();
    void CalculaDifalPartilha();
    // At show (Recalcula false) only the base box is arranged: opening an item changes nothing.
    void chkliberadifaliqClick(bool Recalcula = true);
    void btnCalculoDifalClick();
    void edtDifaValorCombatePobrezaExit();

    // --- Handlers ---------------------------------------------------------------------
    void chkLiberadoICMSClick(DBCheckBox *Switch, bool PeloUsuario);
    void CreditoClick(DBCheckBox *Caixa);
    void DBEdit23Exit();
    void DBEdit38Exit();
    void DBEdit51Exit();
    void DBEditRubroExit();
    void DBEdit49Exit();
    void DBEdit50Exit();
    void DBEdit5Exit();
    void IcmsStValorExit();
    void DBEdit25Exit();

    // Window state of the last run (read by the relief).
    int V_Codigo_TipoTributacao = 0, V_Diferimento = 0, V_CodigoTipoReducao = 0;
    QString V_CodigoSituacaoTributaria;
    QString sit_trib_Old, sit_trib_New, sitTribIPIOld, sitTribIPINew, sit_trib_pis_cofins_old, sit_trib_pis_cofins_new;

    // A box watched by its enter and exit: the values taken on enter and exit.
    struct Par {
        double Old = 0, New = 0;
    };
    Par &par(QWidget *Caixa) { return pares_[Caixa]; }

    // ICMS
    DBEdit *DBEdit23, *DBEdit18, *DBEdit20, *DBEdit4, *DBEdit5, *edtIcmsDiferido, *DBEdit25, *DBEdit26,
        *Edt_ValorIcmsDestacadoNfe, *Edt_AliquotaEstadoOrigem, *DBEdit37, *DBEdit45, *DBEditbasedif;
    DBCheckBox *chkLiberadaBaseICMS, *chkLiberadoICMS, *chkLiberadaValorDesoneracao, *chkliberadifaliq;
    DBCheckBox *chkPautaIcms, *chkPautaIcmsSt; // "Base ICMS (ST) Calculada com Pauta"
    SpeedButton *b_STributaria;
    // ICMS ST
    Panel *GrupoComCredito, *GrupoSemCredito;
    DBEdit *DbEdtBaseCalculoAproveitamentoICMSST, *DbEdtAliquotaAproveitamentoICMSST,
        *DbEdtAliquotaRedAproveitamentoICMSST, *DbEdtValorAproveitamentoICMSST, *DBEdtANULACAO_PROPORCIONAL;
    DBLookupComboBox *DBLCBFormatoICMSST, *lkpcb_Dief;
    DBEdit *DbEdtBaseRetido, *DbEdtAliquotaRetido, *DbEdtAliquotaRedRetido, *DbEdtValorSAproveitamentoICMSST;
    Panel *pnlDief;
    Query *qryDief, *Q_FormatoICMSSTRetido;
    // IPI
    DBEdit *DBEdit38, *DBEdit21, *DBEdit47, *DBEdit48;
    DBCheckBox *chkLiberadoIPI;
    SpeedButton *SpeedButton11;
    // PIS/COFINS
    DBEdit *DBEdit51, *DBEdit52, *Edt_BaseCalculoCofins, *DBEdit53, *DBEdit54, *DBEdit56, *DBEdit57, *DBEdit49,
        *DBEdit50, *DBText14, *DBText15;
    DBCheckBox *chkLiberadoPIS, *chkLiberadoCOFINS;
    SpeedButton *b_sit_pis_cofins, *b_base_credito, *b_tipo_credito;
    // ISS
    DBEdit *DBEdit58, *DBEdit59, *DBEdit60;
    DBCheckBox *chkLiberadoISS;
    // DIFAL tab
    DBEdit *edtDifaBaseCalcUFTermino, *edtDifaAliquotaUFTermino, *edtDifaAliqReducaoUFTermino,
        *edtDifaPercentualPartilha, *edtDifaAliquotaInterestadual, *edtDifaValorIcmsInicio, *edtDifaValorIcmsTermino,
        *edtDifaPercentualPobreza, *edtDifaValorCombatePobreza;
    SpeedButton *btnCalculoDifal;
    // IVA
    DBEdit *DBEditRubro, *DBEditAliquotaIVA, *DBEditBaseIVA, *DBEditImpostoIVA, *DBEditInciso, *DBEditCasilla;
    SpeedButton *B_Rubro;

private:
    TF_NotasEntradaDetalheItem *J;
    std::map<QWidget *, Par> pares_;
    bool aberta_ = false;

    DataSet &item() const;
    DataSet &nota() const;
    bool editando() const;
    double valor(const char *Campo) const;
    bool marcado(DBCheckBox *c) const;
    bool notaExcecao() const;
    // Unticks a switch changed by the program: its handler runs once and does not recompute.
    void reseta(DBCheckBox *Switch);
    // Enter/exit watch of a box: Antes runs first, then on a change the
    // switches are reset; Flags gives verifica_situacao's flags (nullptr: none
    // run), Depois runs last with the comparison's result.
    void vigia(DBEdit *Caixa, const char *Campo, std::vector<DBCheckBox *> Resets,
               std::function<taxrules::FlagsSituacao(bool Mudou)> Flags, std::function<void()> Antes = {},
               std::function<void(bool Mudou)> Depois = {});
    void aplicaLiberacao(DBEdit *Caixa, DBCheckBox *Switch, const std::optional<taxrules::EstadoLiberacao> &E);
    void trava(DBEdit *Caixa, DBCheckBox *Switch);
    bool recusaCodigo(const taxrules::ResultadoSituacao &R, TabSheet *Aba, DBEdit *Caixa);
    taxrules::ResultadoSituacao validaIcms(DBEdit *Aliquota, DBEdit *Valor, DBCheckBox *Switch);
    taxrules::ResultadoSituacao validaIpi();
    taxrules::ResultadoSituacao validaPisCofins();
    void aplicaCredito(DBCheckBox *Caixa, bool Marcado);
    // The DIFAL tab's boxes and the handlers of the DIFAL group and tab.
    void criaDifal();
    // The DIFAL method of the item by the rules, the classification and the supplier.
    QString formaCalculoDifal();
    // PIS/COFINS refresh after the poverty fund changed, under the injunction with a highlighted ICMS.
    void atualizaPisCofinsPelaPobreza();
    // The credit boxes "PIS(-)" and "COFINS(-)" from a row of the PIS/COFINS CST, then disabled.
    void creditoPisCofinsDe(const DataSet &Situacao);
    // The rates of the item's NCM classification for its CFOP and CST (by the
    // supplier's kind); false when there is none and the CST's defaults apply.
    bool aliquotasDaClassificacao(bool Mudou);
    // The credit base or type against the CFOP: its description, or a refusal that
    // stops the exit silently (the focus back on Foco when given).
    void validaCreditoCfop(taxrules::TipoCredito Tipo, const char *Sql, const char *Codigo, const char *Descricao,
                           DBEdit *Foco);
    taxrules::FlagsSituacao flagsPisCofins(bool Base) const;
};
