#pragma once

// The payment modality window ("Modalidade de Pagamento"): how one share of
// the payable shown in the detail window is paid. It keeps no row of its own:
// its controls are bound to the detail window's Q_Titulo_Modalidade (its
// MainTable), whose handlers hold the record's defaults and checks. The
// detail window creates it once and releases it with itself.
//
// The paying bank (DBEdit2) chooses the one visible page: one per bank and
// remittance layout (ModalidadeBancos.h), each with its form-of-posting
// control, the payee and the payee's account. Saving refuses a Banrisul PIX
// clearing for any form but "45" and a PIX key left out; "&Atualizar
// Fornecedor" writes the row's bank data (or PIX key) to the supplier.
//
// Slips (PaginasCodigoBarras.h): each collection page takes a typed or read
// bar code or digitable line, checks it and splits it into the row's columns
// by the layout rows of the row's bar-code type, and shows those columns in
// an editable field grid (Q_Grid) that writes back into the row. The bills
// and taxes pages decompose a collection bar code or its four blocks. A
// serial bar-code reader, set per company and workstation, types what it
// reads into the code edit of the row's page.

#include "foundation/forms/U_DetailGrid.h"
#include "payables/LeiauteModalidade.h"
#include "payables/ModalidadeBancos.h"
#include "payables/PaginasCodigoBarras.h"

#include "platform/ui/DBControls.h"

#include <functional>
#include <map>
#include <optional>

class MemTable;
class SerialPort;
class TF_Titulo_Pagar_Detalhe;

class TF_Titulo_Pagar_Detalhe_Modalidade : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe_Modalidade(QWidget *Owner = nullptr);

    // The detail window whose title the rows belong to.
    TF_Titulo_Pagar_Detalhe *Detalhe = nullptr;
    // LEIAUTE_PAGFOR of the paying bank: set by the bank's exit, and from the
    // row when a stored row is shown.
    QString leiaute_pagfor;
    // The last form of posting the look-up-list layouts handled (cleared
    // whenever the bank page is chosen).
    QString V_ModalidadePagamento;
    // CODIGO_BANCO_FORNECEDOR as it was when the window was shown.
    Variant NovoCodBanco;

    SpeedButton *B_AtualizaCadForn; // "&Atualizar Fornecedor"
    SpeedButton *B_Leitor;          // "&Leitor" (the serial bar-code reader)
    Panel *PanelBanco;
    DBEdit *DBEdit2;                // "Banco" (CODIGO_BANCO_MODALIDADE)
    SpeedButton *SpeedButton6;      // "Pesquisa Banco"
    SpeedButton *SpeedButton7;      // "Cadastrar Bancos"
    DBEdit *DBText1;                // BANCO_MODALIDADE
    PageControl *PageControl1;      // one page per paying bank and layout

    // Banrisul's clearing house ("DOC" 700, "TED" 018, "PIX" 009) and PIX panel.
    DBRadioGroup *rgpBanrisulCamaraCompensacao;
    Panel *pnlBanrisulPix;
    DBRadioGroup *ckb_Banrisul_tipo_chave_pix; // TIPO_CHAVE "01" to "05"
    DBEdit *edt_Banrisul_chave_pix;            // CHAVE_PIX

    // The lists of the banks whose forms of posting are data (parameter codigo_banco).
    Query *Q_ModalidadePagFor;
    Query *Q_FinalidadeDocPagto;
    Query *Q_CompTipoServicoPagto;
    Query *Q_FinalidadeTedPagto;
    // The payable's local company, the payer of an Itaú row.
    Query *Q_EmpresaLocal;

    // The page of a bank page's component name (none: no such page).
    TabSheet *Pagina(const QString &Nome) const;

    void FormShow(QObject *Sender) override;
    void FormKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift) override;
    void Grava() override;
    void B_GravaClick(QObject *Sender) override;
    // Shows only the page of the row's paying bank and layout.
    void MostraTabBanco();
    void AbreListasModalidadeBanco();
    // The layout rules of the row's bank and form of posting
    // (LeiauteModalidade.h): run at every showing and after every change of
    // the form of posting.
    void AjustaLeiauteModalidade();
    // Banco do Brasil's defaults of the entry its list shows.
    void DefineModalidadeBancoBrasil();
    // The posting lists of Banco do Brasil and Santander, chosen by the user.
    void dbFormaLancamentoChange(QObject *Sender);
    void dbFormaLancamentoSantanderChange(QObject *Sender);
    // "Pagamento de FGTS".
    void ckPagFGTSBBChange(QObject *Sender);
    // The combos of the Bradesco file-transfer and HSBC pages, chosen by the
    // user: the code, the inner page and its fields' states.
    void ComboEscolhido(const PaginaDeCombo &P);
    // The collection pages' bank editors: the bank's name and its default
    // bar-code type.
    void BancoCobrancaExit(QObject *Sender);
    // The DOC page of the Bradesco file-transfer layout.
    void AdrockRadioGroup2Click(QObject *Sender);
    void AdrockRadioGroup2Exit(QObject *Sender);
    void AdrockRadioGroup3Exit(QObject *Sender);
    void AdrockDBDateTimeEdit4Exit(QObject *Sender);
    // The tracking page's account type: the document type "01" when empty.
    void cxDBRadioGroup10Exit(QObject *Sender);
    // HSBC's document and account type: the service type 20 when empty.
    void FinalidadeHsbcExit(QObject *Sender);
    // The posting lists of Bradesco CNAB 240, Itaú, Banco Real, Unibanco and
    // Citibank, chosen by the user (position and its code).
    void formaEscolhida(const PaginaBanco &P, int Posicao, const QString &Codigo);
    // PIX keys: the check and the stored form of the key on leaving its
    // editor; Bradesco CNAB 240's, which saving a "45" row and the copy to
    // the supplier also run.
    void ChavePixExit(QWidget *Editor, RadioGroup *Tipo);
    void DBM_chave_pixExit();
    // The INSS payment code ("Código Pagamento") of a tax page: the
    // parameter of the typed code found (its id and description stored), or
    // "not found" and both cleared; an empty code or 0 clears them too.
    void CodigoPagamentoInssExit(QObject *Sender);
    // The parameters' look-up of a code editor: the chosen code, then its check.
    void PesquisaCodigoPagamentoInss(QWidget *Editor);
    // Unibanco's GPS code list: the revenue-code look-up fills
    // CODIGO_RECEITA_TRIBUTO only, the document-type look-up TIPO_DOCUMENTO
    // only.
    void psqCodPagGPSUnbClick(QObject *Sender);
    void psqTipoDocUnbClick(QObject *Sender);
    // Banrisul: the clearing chamber's PIX choice and the key type's
    // choice of the bank-account editors.
    void rgpBanrisulCamaraCompensacaoClick(QObject *Sender);
    void ckb_Banrisul_tipo_chave_pixClick(QObject *Sender);
    // Citibank's destination branch ("Código Filial"): look-up and name.
    void psqFilialCitiBankClick(QObject *Sender);
    void dbeFilialCitiBankExit(QObject *Sender);
    void DBEdit2Exit(QObject *Sender);
    void SpeedButton6Click(QObject *Sender);
    // "Cadastrar Bancos": the bank registry, modally.
    void CadastraBancos(QObject *Sender);
    void B_AtualizaCadFornClick(QObject *Sender);
    void AtualizaBancoFornecedor();
    // A payee's name typed makes the payee a natural person.
    void NomeFavorecidoExit(QObject *Sender);
    // The payee's bank: look-up by name and its name shown on leaving.
    void PesquisaBancoFornecedor(QObject *Sender);
    // The variant of the exit is the paying bank's page's unless one is given.
    void BancoFornecedorExit(QObject *Sender, std::optional<SaidaCredito> Variante = std::nullopt);
    // The file-transfer credit page's payee-bank exit (silent), which the
    // showing also runs whatever page the paying bank shows.
    void DBEdit19Exit();
    // Brings forward the editor of a column on the visible page, when one
    // can take the focus.
    void FocaColuna(const QString &Coluna);

    // --- Slips ---
    // The field grid: one row per configured field of the row's bar-code
    // type and layout choice (DESCRICAO_CAMPO, VALOR_CAMPO, NOME_CAMPO), in
    // memory; it takes no new rows and writes only into the modality row.
    MemTable *Q_Grid;
    // Splits the code typed on the row's slip page into the row's columns.
    void SetarCodBarraBoleto();
    // Rebuilds the field grid from the row's columns.
    void MontaGridCampoBoleto();
    // Writes the grid's values into the row: every row, or the current one.
    void SetaValorCampoBoleto(bool todosCampos);
    // A bank's default bar-code type (0: none).
    double RetornaTipoCodBarPadrao(double Banco);
    // Bills and taxes: "B" the bar code is typed, anything else the blocks.
    void SetaLayoutCtaTriComCodigoBarra(const QString &Tipo);

    // --- The serial bar-code reader ---
    SerialPort *ComPortLeitor;
    Query *Q_ParametroPerifericos;
    // The settings of the company and workstation applied and the port opened.
    void ConectaLeitorCodBar();
    void B_LeitorClick(QObject *Sender);
    // A line read: typed into the code edit of the row's page.
    void ComDataPacketLeitorPacket(const QString &Pacote);

private:
    // The Citibank branch list, built once.
    QString SQL_FilialCitiBank;
    // The GPS payment codes of Unibanco's tax page, built with the page.
    QString SQL_TipoDocUnb;
    std::map<QString, TabSheet *> paginas_;
    // The payee and account controls the favoured party of the title locks.
    QList<QWidget *> camposFavorecido_;
    QList<QWidget *> pesquisasBancoFornecedor_;
    QList<DBRadioGroup *> tiposPessoa_;
    // The title has a favoured party: the payee's data are the title's.
    bool favorecidoTravado_ = false;

    void montaPagina(const PaginaBanco &P);
    // The inner pages, tax panels and other controls of a bank with layout
    // rules; returns the page that takes the payee's account.
    Panel *montaLeiaute(TabSheet *Aba, const PaginaBanco &P, const LeiauteBanco &L);
    Panel *montaPaginaCombo(TabSheet *Aba, const PaginaDeCombo &C);
    // A collection page's bank editor, look-up, label and bar-code type.
    void montaCobranca(Panel *Pagina, const MembroCobranca &M);
    // The row's page is one of the pages its combo sets.
    const PaginaDeCombo *paginaDeComboDaLinha() const;
    // The payee's bank the row, the supplier or the supplier's entity gives.
    Variant bancoFornecedorProposto();
    // The page is the one of the row being edited (its bank and layout):
    // only its form-of-posting control writes the row.
    bool paginaDaLinha(const PaginaBanco &P) const;
    DataSet &linha() const;
    bool editando() const;
    bool devolucao() const;
    // Show steps: a new row takes the supplier's account where it has none.
    void contaDoFornecedor();
    // A PIX row keeps no bank account (and 45 no QR code, 47 no key).
    void limpaContaPix();
    // The locks of a closed invoice and of a title with a favoured party,
    // lifted first so that a later title shows its own.
    void aplicaTravas();
    void escreve(const char *Coluna, const Variant &Valor);
    Variant pesquisaBanco(QWidget *Campo);
    // The shared look-up dialog on a statement (its parameters set by
    // Parametros), the field focused first; null when cancelled or absent.
    Variant pesquisa(QWidget *Campo, const QString &Sql, int Resultado, bool PorPalavra,
                     const std::function<void(Query &)> &Parametros = {});
    // The bank look-up of a payee bank editor, the code stored; false when cancelled.
    bool escolheBancoFornecedor(QWidget *Editor);

    // A control of the bank pages by name.
    template <class T = QWidget>
    T *componente(const char *Nome) const
    {
        return Nome ? PageControl1->findChild<T *>(QString::fromLatin1(Nome)) : nullptr;
    }
    int bancoDaLinha() const;
    bool cnab240() const;
    // The slip and bills pages of the row's bank (none when it has none).
    const PaginaBoleto *paginaBoleto() const;
    const PaginaContasTributos *paginaContas() const;
    void montaBoleto(Panel *Pagina, const PaginaBoleto &B, DBEdit *Tipo);
    void montaContasTributos(Panel *Pagina, const PaginaContasTributos &C);
    // A layout's choices, panels and PIX editors on its inner pages.
    void montaEscolhas(const LeiauteBanco &L, const std::vector<TabSheet *> &Paginas);
    void montaPix(Panel *Pagina, int Banco);
    // A tax or vehicle-tax page's contributor fields (its code set), the
    // vehicle's fields and instalments.
    void montaImposto(Panel *Pagina, const char *Sufixo, const std::vector<std::pair<const char *, const char *>> &Contribuinte,
                      bool Ipva, const std::vector<std::pair<const char *, const char *>> *Parcelas, bool NovoRenavam);
    // The tax pages' INSS code editors: exit, look-up and F3.
    void ligaCodigosPagamentoInss();
    // Unibanco's GPS look-ups on its tax page, and one of them run: the
    // chosen row's column Coluna stored in Destino.
    void montaGpsUnibanco(TabSheet *Tributo);
    void pesquisaGps(const char *Editor, int Coluna, const char *Destino);
    // The slip page's handlers.
    void codigoBoletoExit(const PaginaBoleto &B);
    void codigoBoletoEnter(const PaginaBoleto &B);
    void tipoLeiauteClick(const PaginaBoleto &B);
    void tipoCodBarExit(const PaginaBoleto &B);
    void pesquisaTipoCodBarClick(const PaginaBoleto &B);
    // The supplier's bank is missing: the warning, the focus, the silent abort.
    void exigeBancoFornecedor(const MembroCobranca &M);
    // The bills page's handlers.
    void codigoContasExit(const PaginaContasTributos &C);
    void blocoContasExit(const PaginaContasTributos &C, QWidget *Bloco);
    // The reader's lights and their labels.
    void mostraLeitor(bool Ligado);
    bool montandoGrade_ = false;
};

extern TF_Titulo_Pagar_Detalhe_Modalidade *F_Titulo_Pagar_Detalhe_Modalidade;
