#pragma once

class DataSet;
class Database;
class JanelaRecebimentoTitulo;

#include "platform/db/Variant.h"
#include "platform/types/Currency.h"

#include <QString>
#include <QStringList>

#include <optional>

// The sum of one column over every row of a dataset (the row stays current).
Currency SomaColuna(DataSet &Dados, const QString &Coluna);

// Writes the receipt of each title of `Titulos` in
// KAVRO_FIN.RECEBIMENTO_TITULO_CHEQUE and links it to every cheque of
// `Cheques` in KAVRO_FIN.LINK_RECEBIMENTO_CHEQUE, inside the caller's open
// transaction (1 title paid with 3 cheques: 1 receipt and 3 links; 2 titles
// with 1 cheque: 2 receipts and 2 links). Empty numbers are written as 0.
void GravaRecebimentoCheques(DataSet &Titulos, DataSet &Cheques);

// The titles of the session's work rows (KAVRO_FIN.WORK_RECEBIMENTO),
// locked in the caller's open transaction until it ends: the numbers of
// those already settled (by another clerk meanwhile).
QStringList TravaTitulosTrabalho();
// "Título(s) já liquidado(s) por outro usuário: N1, N2. " and what was not
// written (NadaGravado).
QString MensagemTitulosLiquidados(const QStringList &Numeros, const QString &NadaGravado);

// The confirmation of a receipt with cheques: the totals must agree to the
// cent, else "Valores do(s) Recebimento(s) e do(s) Cheque(s) não podem ser
// diferentes !" / "Processamento Cancelado." and a silent Abort with nothing
// written. A new receipt (OperacaoCheque "N") writes its rows in the
// transaction already open on `Base` (one is started when none is), which
// is committed before the settlement window's write-off runs, and the
// settlement window then tells the clerk (LiquidacaoGravada); a failing
// insert rolls the transaction back and the error goes to the caller, with
// no write-off. The titles are locked first: when one was settled meanwhile
// by another clerk the whole transaction (the run's cheques with it) is
// rolled back, the clerk is told which titles, the settlement list is read
// again (b_executaClick) and false comes back. A review run writes nothing,
// commits and runs the write-off.
bool ConfirmaRecebimentoCheques(JanelaRecebimentoTitulo &Recebimento, Database &Base, const QString &OperacaoCheque);

// An account a write-off type may receive into (cheques, bank movements):
// active, of the settlement company or a company it is a branch of when the
// configuration `utiliza_empresa_local` says so, accepted by the type
// (KAVRO_FIN.PKG_TIPO_BAIXA.PERMISSAO_CONTA_CORRENTE). Accounts of different
// banks may share a number: the type's own account comes first.
struct ContaRecebimento
{
    Variant Chave;
    QString Nome, CodigoBanco, NomeBanco, CodigoAgencia, NomeAgencia;
};
// None when no such account has the number.
std::optional<ContaRecebimento> LeContaRecebimento(const QString &Numero, const Variant &Empresa,
                                                   const QString &TipoBaixa);
// The look-up of such accounts by name; the chosen number, null when cancelled.
Variant PesquisaContaRecebimento(const Variant &Empresa, const QString &TipoBaixa);
