#pragma once

// The rules of a bank movement (KAVRO_FIN.MOVIMENTO_BANCARIO) as the movement
// list and its editor apply them, without windows: the user's two rights,
// which row buttons a movement allows, which fields its editor opens, the
// historic's defaults, a new movement's values and the checks before a post
// or a delete. A refusal is a RecusaBanco.

#include "banking/BancoRegras.h"
#include "platform/db/DataSet.h"
#include "platform/types/DateTime.h"

#include <QString>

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

// Leaving the cost object: its description; with a commitment (outside the
// unified chart) the object must belong to it and be active.
QString ObjetoCustoMovimento(const Variant &objeto, const Variant &empenho, bool planoUnificado);

namespace MovimentoSQL {
// The look-ups of the movement editor (word search on the description).
extern const char *const PesquisaHistorico;
extern const char *const PesquisaEspecie;
extern const char *const PesquisaEmpenho;
// Active cost objects; "%1" is replaced by the commitment's restriction.
QString PesquisaObjetoCusto(const Variant &empenho, bool planoUnificado);
} // namespace MovimentoSQL

// The checks before a movement is posted (cost object a historic asks for,
// commitment allowed for bank movements, cost object of the commitment).
void AntesGravarMovimento(DataSet &M, bool planoUnificado);

// A contra-entry is never deleted.
void AntesExcluirMovimento(DataSet &M);
