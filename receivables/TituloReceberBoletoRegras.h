#pragma once

// The checks of the receivable detail window's boleto actions without the
// window: which of "Atualizar", "Complementar" and "Substituir" a title
// allows and with which message the others are refused, and the texts the
// boleto batch records as a title's inconsistencies.

#include "platform/ui/Dialogs.h"

#include <QString>

namespace TituloReceberBoleto {

// What the actions look at of a title.
struct SituacaoBoleto {
    bool TemBoleto = false;          // a stored boleto
    QString NotaNaoAutorizada;       // number of a linked invoice not authorised; empty when none
    bool TemRecebimento = false;     // the receipts history has a row
    bool ValorModificado = false;    // an instruction changed the value printed on the boleto
    bool OrigemBoleto = false;       // the title came from a substitute or complementary boleto
    int RetiradaBanco = 0;           // 1: the title carries the bank-removal instruction
    double ValorAtualizado = 0;
    QString CodigoInstrucaoCancelamento; // the bank-removal instruction's code, for the messages
};

// What an action does: goes on (for "Atualizar" to the homologation check,
// for the other two to their window), or shows a box and stops (Aborta: the
// error box is followed by the silent abort), or stops without a word.
struct Decisao {
    enum Tipo { Segue, Mensagem, Nada } Acao = Segue;
    QString Texto;
    MsgDlgType Caixa = MsgDlgType::Information;
    bool Aborta = false;
};

Decisao DecideAtualizar(const SituacaoBoleto &S);
Decisao DecideComplementar(const SituacaoBoleto &S);
Decisao DecideSubstituir(const SituacaoBoleto &S);

// The refusal of a title linked to an invoice not authorised: the box's text,
// or (EmLote) the error a batch records.
QString MensagemNotaNaoAutorizada(const QString &NumeroNota, bool EmLote);
QString MensagemPossuiRecebimento();
QString MensagemValorModificado();
// The batch's inconsistency for an account and collection species without
// boleto homologation (the species with five digits).
QString InconsistenciaHomologacao(const QString &NumeroConta, double IdEspecieCobranca);

} // namespace TituloReceberBoleto
