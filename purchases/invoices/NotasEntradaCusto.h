#pragma once

// The rules of an invoice's financial distribution that need no window:
// who may change or delete a line, when a new line may be added, when the
// distributed amount stops the record window from closing, and the checks a
// line passes before it is stored (they read the database).

#include "platform/db/Variant.h"
#include "platform/ui/Dialogs.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// A payable of the invoice as the distribution rights read it.
struct TituloDaDistribuicao {
    QString SituacaoAprovacao; // 'A' approved, 'V' endorsed, ...
    QString Origem;            // 'P': carried over, never blocks
};

// The user's employee row (none: Existe false).
struct DireitosDistribuicao {
    bool Existe = false;
    int PermiteExcluirDistribFin = 0;
    int AlterarDistribuicao = 0;
};

enum class OperacaoDistribuicao { Modifica, Exclui };

// Why the user may not change or delete a line of the invoice, or none.
// With payment approval on (APROVACAO_PAGAMENTO 1), every payable of the
// invoice is looked at, whatever row its list is on: an approved or
// endorsed one not carried over blocks a user whose ALTERAR_DISTRIBUICAO
// is 0.
std::optional<QString> RecusaDistribuicao(OperacaoDistribuicao Operacao, const DireitosDistribuicao &Direitos,
                                          bool AprovacaoPagamento, const std::vector<TituloDaDistribuicao> &Titulos);

// Why a new line may not be added: an entry before the cost system's start
// date, or nothing left to distribute.
std::optional<QString> RecusaNovaDistribuicao(const QDate &DataSistemaCusto, const QDate &DataEntrada,
                                              double ADistribuir, double Distribuido);

// The message that keeps the record window open while the distributed
// amount differs from the invoice total; none when they agree.
std::optional<QString> DivergenciaRateio(double Distribuido, double ValorNota);

// --- What the rules read ------------------------------------------------------------------------

// The database user's employee row (none: Existe false; an empty
// ALTERAR_DISTRIBUICAO blocks nothing).
DireitosDistribuicao LeDireitosDistribuicao();
// The payables of the invoice, every one.
std::vector<TituloDaDistribuicao> LeTitulosDaNota(const Variant &Nota);
// The company's payment approval is on (configuration APROVACAO_PAGAMENTO 1).
bool AprovacaoPagamentoLigada();

// A line whose commitment the items' own split of the invoice also uses is
// changed through the item, never here.
bool EmpenhoDoRateioDoItem(const Variant &Nota, const QString &Empenho);
extern const char *const MensagemDistribuicaoDoItem;

// --- The line -----------------------------------------------------------------------------------

// A distribution line as its checks read and complete it.
struct LinhaDistribuicao {
    QString Empenho;             // CODIGO_EMPENHO (an account number under the unified chart)
    Variant ObjetoCusto;         // CODIGO_OBJETO_CUSTO, null for none
    QString Conta;               // CONTA, the ledger account's number
    Variant CodigoContaContabil; // set by the checks from CONTA
};

// The box of the line window a refusal brings back.
enum class FocoLinha { Nenhum, Empenho, ObjetoCusto, Conta };

struct RecusaLinha {
    QString Mensagem;
    MsgDlgType Tipo = MsgDlgType::Warning;
    FocoLinha Foco = FocoLinha::Nenhum;
};

// The checks before a line is stored, in order; the first refusal. A line
// needs a commitment; the pair of commitment and cost object must be the
// user's, the commitment of an expense or non-operating group; a typed
// account must be a last-level account of the company (its key is stored);
// under the unified chart the account behind the commitment must allow the
// cost object (an account without cost centre clears it) and be visible to
// the financial module.
std::optional<RecusaLinha> ChecaLinhaDistribuicao(LinhaDistribuicao &Linha, const Variant &Empresa, bool Unificado);

// The line window's exits. The commitment: the user's (payables' rule);
// the cost object: one of the user's, for the commitment in the company
// (under the unified chart: allowed by the account when it takes several),
// and active; the account: an active last-level account of the company (its
// key and description given back).
std::optional<RecusaLinha> RecusaObjetoDaLinha(const QString &Empenho, const Variant &Objeto, const Variant &Empresa,
                                               bool Unificado);
struct ContaDaLinha {
    Variant Codigo;
    QString Descricao;
};
std::optional<ContaDaLinha> LeContaDaLinha(const QString &Conta, const Variant &Empresa);
// Without the unified chart: the number of the ledger account a commitment
// and cost object book to in the company (empty: none).
QString ContaDoEmpenho(const QString &Empenho, const Variant &Empresa, const Variant &Objeto);

// The header's commitment and cost object (exits of the record window):
// an existing commitment must be active and financial; a typed cost object
// must exist and be active. An unknown commitment passes.
std::optional<QString> RecusaEmpenhoDoCabecalho(const QString &Empenho);
std::optional<QString> RecusaObjetoDoCabecalho(const Variant &Objeto);
