#pragma once

// The rules of a bank movement (KAVRO_FIN.MOVIMENTO_BANCARIO) as the movement
// list and its editor apply them, without windows: the user's two rights,
// which row buttons a movement allows, which fields its editor opens, the
// historic's defaults, a new movement's values and the checks before a post
// or a delete. A refusal is a RecusaBanco.

#include "banking/BancoRegras.h"
#include "foundation/ContaContabil.h"
#include "platform/db/DataSet.h"
#include "platform/types/DateTime.h"

#include <QString>

#include <functional>

// ALTERAR_MOVIMENTO_BANCARIO and PERMITE_ALTERAR_CONTA_BANCARIO of the user's
// employee row; a user without one has neither.
struct PermissaoMovimento {
    bool AlterarMovimento = false;
    bool AlterarConta = false;
};

namespace MovimentoSQL {
// Q_VerificaPermissao: the two rights of :USUARIO.
extern const char *const Permissao;
// Q_Movimento_Bancario: the movements of :seq_conta on :data (:CHAVE 0 all of
// them, else that one; :especie 1 also the demonstrative species 'DEV'),
// with their descriptions, account, agency and bank.
extern const char *const Movimentos;
} // namespace MovimentoSQL

PermissaoMovimento LePermissaoMovimento(DataSet &Q_VerificaPermissao);

// What the row buttons look at of a movement.
struct LinhaMovimento {
    QString Origem;
    bool Transferencia = false;
    bool Contrapartida = false;  // ID_MOVIMENTO_CONTRAPARTIDA set
    bool DataVencimento = false; // DATA_VENCIMENTO set
};
LinhaMovimento LinhaDoMovimento(DataSet &M);

struct BotoesLinha {
    bool Altera = false;
    bool Exclui = false;
};
BotoesLinha BotoesMovimento(const LinhaMovimento &L, const PermissaoMovimento &P);

// The payee is kept for cheques only.
bool NominalPermitido(const QString &especie);

// The editor's fields that can be changed, for a new movement or one being
// changed (the read-only opening of another window changes nothing).
struct ControlesMovimento {
    bool Historico = false, Especie = false, Documento = false, Empenho = false, ObjetoCusto = false,
         Complemento = false, Nominal = false, Valor = false;
    bool DataVencimento = false; // shown and editable
};
ControlesMovimento ControlesDetalhe(bool novo, const LinhaMovimento &L, const QString &especie,
                                    const PermissaoMovimento &P);

// A non-transfer historic's defaults and what the user may change of them.
struct HistoricoMovimento {
    bool Existe = false;
    QString Descricao;
    Variant Especie, Empenho, ObjetoCusto;
    bool AlteraEspecie = true, AlteraEmpenho = true, AlteraObjetoCusto = true;
    bool ObjetoCustoObrigatorio = false;
};
HistoricoMovimento LeHistoricoMovimento(const Variant &codigo);

// Leaving the historic: when its code differs from `codigoAplicado` the
// historic's species, commitment and cost object go into the movement and
// the code is remembered. Gives the historic read.
HistoricoMovimento AplicaHistorico(DataSet &M, QString &codigoAplicado);

// A new movement of the list's account on the list's day.
struct ContextoNovoMovimento {
    Variant Conta;  // SEQUENCIAL_CONTA_CORRENTE
    Variant Empresa;
    DateTime Data;
    Variant Indice; // the account's CODIGO_INDICE
};
void PadroesNovoMovimento(DataSet &M, const ContextoNovoMovimento &C);

// Leaving the commitment: its description; an inactive commitment or one
// not enabled for the financial module is refused. Empty: empty text.
QString EmpenhoMovimento(const Variant &empenho);

// Leaving the cost object (`Gravando` false) or the check before a post
// (true), with both cost object and commitment filled: outside the unified
// chart (no `Conta`) the object must be linked to the commitment and active;
// under it (`Conta` the commitment's account) an active object of the
// account's apportionment table, required only when the table holds more
// than one. Gives the object's description (empty without an object).
QString ObjetoCustoMovimento(const Variant &objeto, const Variant &empenho, const ContaContabil *Conta = nullptr,
                             bool Gravando = false);

// verifica_conta_contabil on a movement: the commitment's account for the
// list's company, applied to the movement's cost object (the movement put
// into edit). `ObjetoAberto`, when given, tells whether the user may still
// choose the cost object.
ContaContabil VerificaContaMovimento(DataSet &M, const QString &Empenho, const Variant &Empresa,
                                     bool *ObjetoAberto = nullptr);

// The "Conta Contábil" panel outside the unified chart: the ledger account
// that the commitment's link to the cost object (an empty one as 0) names,
// of the company or of a branch of it; "Conta Contábil não cadastrada" for
// a link without one. Existe false without a link.
ContaContabil ContaDoEmpenhoObjeto(const Variant &Empenho, const Variant &Objeto, const Variant &Empresa);

namespace MovimentoSQL {
// The look-ups of the movement editor (word search on the description).
extern const char *const PesquisaHistorico;
extern const char *const PesquisaEspecie;
// Active financial commitments; under the unified chart (a company given)
// only the visible last-level accounts of the company.
QString PesquisaEmpenho(bool planoUnificado, const Variant &empresa);
// Active cost objects: outside the unified chart those linked to the
// commitment; under it (`Conta` given), when the account takes several,
// those of its apportionment table.
QString PesquisaObjetoCusto(const Variant &empenho, const ContaContabil *Conta);
} // namespace MovimentoSQL

// What the checks before a post read of the editor: the unified chart, the
// list's company and the editor's verifica_conta_contabil (without one, the
// account is applied to the movement's data only).
struct ContextoMovimento {
    bool PlanoUnificado = false;
    Variant Empresa;
    std::function<ContaContabil(const QString &Empenho)> VerificaContaContabil;
};

// The checks before a movement is posted, in order: the cost object a
// historic asks for, the commitment allowed for bank movements, the cost
// object of the commitment and, under the unified chart, the account's cost
// object and the account visible to the company.
void AntesGravarMovimento(DataSet &M, const ContextoMovimento &C);

// A contra-entry is never deleted.
void AntesExcluirMovimento(DataSet &M);
