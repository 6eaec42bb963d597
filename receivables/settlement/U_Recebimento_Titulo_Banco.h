#pragma once

// "Recebimento Título": the titles of a settlement of type 'B' received by
// one credit movement in a current account. The settlement window prepares
// the work rows and opens it (LiquidaPorBanco); the clerk confirms or
// changes the account, the bank history, the movement species, the date and
// the document, may correct a line in the line window or drop it, and
// confirms: one KAVRO_FIN.MOVIMENTO_BANCARIO row for the net total of the
// lines and one KAVRO_FIN.RECEBIMENTO_TITULO row per line, in one
// transaction (each receipt settles its title). A settlement without lines
// is refused. Closing the window otherwise writes nothing.

#include "foundation/forms/U_Global_Form.h"
#include "receivables/settlement/U_Recebimento_Titulo.h"

#include "platform/db/Variant.h"
#include "platform/types/DateTime.h"

class DBGrid;
class Edit;
class Label;
class TF_Recebimento_Titulo_Banco_Detalhe;

class TF_Recebimento_Titulo_Banco : public TFilter
{
    Q_OBJECT
public:
    TF_Recebimento_Titulo_Banco(QWidget *Owner, TF_Recebimento_Titulo *Liquidacao);

    // "N": a new movement (the only kind the settlement makes).
    QString operacao;

    Edit *Edit3; // account number
    SpeedButton *b_conta;
    Label *Label12, *Label6, *Label22, *Label16, *Label11; // account, bank code and name, agency code and name
    Edit *Edit5; // bank history
    SpeedButton *b_historico;
    Label *Label13;
    Edit *Edit6; // movement species
    SpeedButton *b_especie;
    Edit *DateEdit1; // movement date
    Edit *Edit7;     // document
    Label *Label9;   // total of the lines' net amounts
    Label *Label14;  // the company's currency index
    DBGrid *DBGrid1; // "Títulos Selecionados"
    SpeedButton *b_modifica;
    SpeedButton *b_exclui;

    void FormCreate(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, CloseAction &Action) override;
    void B_OKClick(QObject *Sender) override;
    void B_CancelaClick(QObject *Sender) override;
    // The account: active, of the settlement company (or a company it is a
    // branch of) when the configuration says so, accepted by the write-off
    // type; else "Número de Conta Corrente Inválido !" and a silent Abort.
    void Edit3Exit(QObject *Sender);
    void b_contaClick(QObject *Sender);
    // The history's description and species. Without a code: "Histórico
    // Inexistente !" (unless Avisa is false: the window's own showing) and a
    // silent Abort.
    void Edit5Exit(QObject *) { verificaHistorico(true); }
    void b_historicoClick(QObject *Sender);
    void b_especieClick(QObject *Sender);
    // With the movement key proposed as document: a document the account
    // already has for the species is refused.
    void Edit7Exit(QObject *Sender);
    void b_modificaClick(QObject *Sender);
    void b_excluiClick(QObject *Sender);
    // The net total of the lines, shown in Label9.
    void MostraTotal();

    void verificaHistorico(bool Avisa);

private:
    bool geraDocumento() const;
    void escreve(DateTime Data);
    TF_Recebimento_Titulo *liquidacao_;
    TF_Recebimento_Titulo_Banco_Detalhe *linha_ = nullptr;
    Variant seq_conta;
    Variant seq_movimento_bancario;
};

extern TF_Recebimento_Titulo_Banco *F_Recebimento_Titulo_Banco;

// The bank settlement of the prepared work rows (type letter 'B'): fills the
// window's date, total, document, the company's history and index, shows it
// modally and releases it.
void LiquidaPorBanco(TF_Recebimento_Titulo &Liquidacao, const EntregaLiquidacao &Entrega);
