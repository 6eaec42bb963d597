#pragma once

// The payables list: a window that is never shown, holding the payables
// dataset Q_TituloPagar (every read and write of a title by the payables
// windows), its company list, search state and the payable detail window.
//
// A caller creates it into F_Titulo_Pagar, opens Q_Empresa when the company
// matters, closes Q_TituloPagar, sets its parameters and opens it, sets the
// public fields, then inserts a row into Q_TituloPagar (MainTable) or clicks
// B_Altera, shows the detail window modally, reads back what it needs and
// releases the list (which releases the detail window):
//
//   F_Titulo_Pagar = Form::CreateForm<TF_Titulo_Pagar>(this);
//   F_Titulo_Pagar->Q_Empresa->Open();
//   F_Titulo_Pagar->Q_TituloPagar->Close();
//   F_Titulo_Pagar->Q_TituloPagar->ParamByName("CHAVE").SetAsFloat(chave);
//   F_Titulo_Pagar->Q_TituloPagar->Open();
//   F_Titulo_Pagar->B_Altera->Click();
//   ... F_Titulo_Pagar->UltimoTituloGravado() ...
//   std::exchange(F_Titulo_Pagar, nullptr)->Free();

#include "foundation/forms/U_EntryGrid.h"

#include "payables/TituloPagarConsulta.h"
#include "purchases/returns/TituloPagarDevolucao.h"

class QRadioButton;
class TF_Titulo_Pagar_Detalhe;

class TF_Titulo_Pagar : public TF_EntryGrid2
{
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar(QWidget *Owner = nullptr);

    // True when the purchase-invoice window created the list to add a due date.
    bool titulo = false;
    // 1 when the merchandise-returns wizard creates the payable, with the
    // return's company, customer and value.
    int utiliza_devolucao = 0;
    double v_EmpresaDevolucao = 0;
    double v_ClienteDevolucao = 0;
    double v_ValorDevolucao = 0;
    // The list query as designed; each search starts from it again.
    QString sql_titulo_pagar;

    Query *Q_TituloPagar;
    UpdateSQL UpdateSQL1;
    // The editors of the detail window are bound to the payables dataset.
    DataSet *DS_TituloPagar;
    Query *Q_Empresa;
    ComboBox *Combo_Empresa;
    CheckBox *CheckBox1; // "Abertos"
    CheckBox *CheckBox2; // "Liquidados"
    CheckBox *CheckBox3; // "Vencidos"
    CheckBox *CheckBox4; // "PagFor"
    ComboBox *ComboBox1; // search field
    ComboBox *ComboBox2; // search operator
    Edit *Word_Search;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    SpeedButton *B_Pesquisa;
    Query *Q_BloqueiaAlteracaoTitulo;
    DBGrid *DBGrid1;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void B_AlteraClick(QObject *Sender) override;
    void B_PesquisaClick(QObject *Sender);

    void Q_TituloPagarBeforeOpen(DataSet &DataSet);
    void Q_TituloPagarAfterOpen(DataSet &DataSet);
    void Q_TituloPagarAfterInsert(DataSet &DataSet);
    void Q_TituloPagarBeforePost(DataSet &DataSet);
    void Q_TituloPagarAfterEdit(DataSet &DataSet);
    void Q_TituloPagarAfterPost(DataSet &DataSet);

    // The user may type the emission date of the row (see TituloPagarRegras.h).
    bool habilitarDataEmissao(DataSet &DataSet) const;
    // Chooses a company of Q_Empresa (0: "<Todas>").
    void SelecionaEmpresa(double Codigo);
    // The list on one title of the company, as another window opens it. A
    // title outside what the user may see (own titles, species) is not opened
    // on an empty window: the clerk is told, and the answer is false.
    bool AbreTitulo(int Empresa, qint64 Chave);

    // The key of the title the last showing of the detail window saved; 0
    // when it saved none (cancelled, or nothing inserted or changed since).
    // The detail window reports each save with RegistraTituloGravado.
    double UltimoTituloGravado() const { return ultimoTituloGravado_; }
    void RegistraTituloGravado();

protected:
    void PreparaFiltro(LegendasFiltro &Filtro) override;

private:
    // Fills the company box from Q_Empresa.
    void preencheEmpresas();
    // The search's state as the query composition reads it.
    FiltroTituloPagar filtro();
    Variant favorecidoInicioEdicao_;
    double ultimoTituloGravado_ = 0;
};

extern TF_Titulo_Pagar *F_Titulo_Pagar;

// The payable of a merchandise return: the list opened on no title, a new
// row with the return's company, supplier and value, the detail shown
// modally without instalments. Gives the key the detail saved (never the
// list's current row), 0 when it saved none. The returns wizard calls it
// through RegistraTituloPagarDevolucao.
qint64 GeraTituloPagarDaDevolucao(QWidget *Dono, const DadosTituloPagarDevolucao &Dados);
