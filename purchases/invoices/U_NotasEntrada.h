#pragma once

// The purchase-invoice list ("Notas Entrada"): the closed, cancelled and
// denied invoices of the permitted companies in a book-date period. Its
// query Q_Nota_Entrada holds the invoice header that the record window
// (F_NotasEntradaDetalhe, created with the list) shows and edits; the
// header's save posts the row here, and every post runs the database's
// ATUALIZA_NOTA_ENTRADA.
//
// The financial approval opens it as a viewer without showing it:
//
//   F_NotasEntrada = Form::CreateForm<TF_NotasEntrada>(this);
//   MostraNotaEntradaConsulta(*F_NotasEntrada, empresa, dataLivro, nota);  // record window in consultation
//   std::exchange(F_NotasEntrada, nullptr)->Free();

#include "foundation/forms/U_EntryGrid.h"
#include "purchases/invoices/NotasEntradaGravacao.h"

#include "platform/db/Query.h"
#include "platform/types/DateTime.h"
#include "platform/ui/DBGrid.h"

#include <functional>

class TF_NotasEntradaDetalhe;

// What the buttons of the electronic-document windows say while this
// installation has none of them.
inline const char *const GerenciadorEDocIndisponivel = "O gerenciador eDoc não está disponível nesta instalação.";
inline const char *const CartaCorrecaoIndisponivel =
    "A carta de correção eletrônica não está disponível nesta instalação.";
inline const char *const EventosNFeIndisponivel = "A consulta de eventos da NF-e não está disponível nesta instalação.";

class TF_NotasEntrada : public TF_EntryGrid2
{
    Q_OBJECT
public:
    explicit TF_NotasEntrada(QWidget *Owner = nullptr);

    // True while the list serves the financial approval as a viewer.
    bool v_AprovacaoTituloPagar = false;

    Query *Q_Nota_Entrada;
    UpdateSQL Upd_Nota_Entrada;
    Query *Q_Empresa;
    Query *Q_Categoria;
    Query *Q_ConfigKavro;
    Query *Q_NotaEntradaParametro;
    ComboBox *Combo_Empresa;
    Edit *AdrockDateTimeEdit1;   // period start
    Edit *AdrockDateTimeEdit2;   // period end
    CheckBox *CkbFechadas;
    CheckBox *CkbCanceladas;
    CheckBox *CkbDenegadas;
    SpeedButton *b_executa;
    SpeedButton *BtneDoc;
    SpeedButton *btnCartaCorrecao;
    SpeedButton *btnHistorico;
    SpeedButton *btnEventos;
    MenuItem *ExecutaConsulta1;
    MenuItem *eDoc1;
    MenuItem *CartaCorrecao1;
    MenuItem *Historico1;
    DBGrid *DBGrid1;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void B_AlteraClick(QObject *Sender) override;
    void B_PrintClick(QObject *Sender) override;
    void b_executaClick(QObject *Sender);
    void BtneDocClick(QObject *Sender);
    void btnCartaCorrecaoClick(QObject *Sender);
    void btnEventosClick(QObject *Sender);
    void btnHistoricoClick(QObject *Sender);

    void Q_Nota_EntradaBeforeOpen(DataSet &DataSet);
    void Q_Nota_EntradaAfterOpen(DataSet &DataSet);
    void Q_Nota_EntradaAfterScroll(DataSet &DataSet);
    void Q_Nota_EntradaAfterPost(DataSet &DataSet);
    // The header's save checks (NotasEntradaGravacao.h): re-derives the
    // sender codes, clears a cost object the ledger account does not take,
    // and refuses a header that breaks a rule (message, the record window
    // on the field concerned, silent abort).
    void Q_Nota_EntradaBeforePost(DataSet &DataSet);
    // The save that met the key nota_entrada_documento (another clerk saved
    // the same document at the same instant, after this post's check): the
    // check's own refusal, naming the invoice that now holds the document
    // (message, the field, silent abort); nothing when none holds it.
    void RecusaDocumentoRepetido(DataSet &Nota);

    // The captions and font colours of the three situation boxes.
    void CarregaSituacoes();
    // Moves Q_Empresa and the company box to a company (0: "<Todas>").
    void SelecionaEmpresa(double Codigo);
    // The text colour of a listed invoice's cells (invalid: the grid's own).
    QColor CorDoTexto(const QString &Situacao, bool DivergenciaBaixada) const;

private:
    void preencheEmpresas();
    ContextoGravacao leContextoGravacao(DataSet &Nota) const;
    // Step 10 of the checks: another invoice holding the same document.
    std::optional<RecusaCabecalho> documentoRepetido(DataSet &Nota);
    // Shows a refusal of the checks, puts the record window on its field and aborts.
    [[noreturn]] void recusaCabecalho(const RecusaCabecalho &Recusa);
};

extern TF_NotasEntrada *F_NotasEntrada;

// Shows one invoice read-only through a list created for it and not shown
// (the list's viewer mode): the company, the period of its book date and its
// key select it; the record window opens in consultation, its editable
// controls read-only. The caller releases the list.
void MostraNotaEntradaConsulta(TF_NotasEntrada &Lista, double Empresa, DateTime DataLivro, double Nota);
// The list, not shown, on one invoice of its company and book date, for its
// "&Altera"; false (the user told) when the invoice is not one the user may see.
bool PosicionaListaNaNota(TF_NotasEntrada &Lista, double Empresa, DateTime DataLivro, double Nota);

// Whether the financial approval window is open (its global instance set):
// the approval registers the answer, since this folder does not link it.
// Without a registration: never.
void RegistraAprovacaoFinanceiraAberta(std::function<bool()> Aberta);
bool AprovacaoFinanceiraAberta();
