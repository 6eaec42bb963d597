#pragma once

// The checks every post of an invoice header passes (the record window's
// save and the list's own small posts), as plain rules over what the post
// read: ContextoGravacao is filled by the list (LeContextoGravacao in
// U_NotasEntrada.cpp) and VerificaCabecalho gives the first refusal, in the
// order the clerk meets them: document model, transmitted document, sender
// codes (no refusal, step 3), emission against purchase orders, emission
// after entry, returned orders, ledger account, category change, access key.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// Where the record window puts the clerk after a refusal.
enum class FocoCabecalho { Nenhum, ModeloDocumento, Numero, Serie, ChaveAcesso };

struct RecusaCabecalho {
    int Passo = 0;            // 1 to 10: the check that refused
    QString Mensagem;
    FocoCabecalho Foco = FocoCabecalho::Nenhum;
    bool Aviso = false;       // warning icon (else error)
    bool AbaDados = false;    // the "Dados" tab is shown first
};

// The stored invoice with its electronic document and category (none when
// the invoice has no electronic document).
struct DocumentoGravado {
    qint64 Numero = 0;        // the stored NOTA_ENTRADA
    QString Situacao, Especie, Serie;
    double Empresa = 0, Fornecedor = 0;
    int ImprimeNotaDevolucao = 0;
};

// A sales order returned through the invoice and its earliest billing date.
struct PedidoDevolvido {
    qint64 Numero = 0;
    QDate Faturamento;
};

struct FlagsCategoriaGravacao {
    int ImprimeNotaDevolucao = 0, ControlePatrimonial = 0;
};

struct ContextoGravacao {
    // The edited header.
    QString Modelo, Especie, Serie, Chave, UF, CnpjFornecedor;
    qint64 Numero = 0;
    double Empresa = 0, Fornecedor = 0;
    QDate Emissao, EmissaoAntes, Entrada;
    std::optional<DocumentoGravado> Gravado;

    // Purchase orders delivered by the invoice: the latest emission.
    int ValidarEmissaoOrdemCompra = 0;
    std::optional<QDate> UltimaEmissaoOrdem;
    // Returned orders, in order-number order.
    std::vector<PedidoDevolvido> Pedidos;

    // Ledger account of the commitment (unified chart of accounts only).
    bool PlanoContasUnificado = false;
    QString Empenho;
    bool ObjetoCustoInformado = false;
    int PossuiObjetoCusto = 0, PossuiCentroCusto = 0;
    bool ObjetoCustoDaConta = false;   // the header's cost object is active and in the account's table
    bool ContaVisivel = false;         // the commitment is a visible last-level account of the company

    // Category change (both keys, and the flags of each).
    double CategoriaAntes = 0, Categoria = 0;
    FlagsCategoriaGravacao FlagsAntes, Flags;

    // Access key (only while the key box is enabled).
    bool ChaveHabilitada = false;
    bool EstadoCadastrado = false;
    int OrgaoSefaz = 0;                // null read as 0
};

std::optional<RecusaCabecalho> VerificaCabecalho(const ContextoGravacao &Contexto);

// One purchase invoice per company, supplier, number, series and model: the
// refusal when another invoice (key Outra, not cancelled) holds the
// document, checked after the nine above with the sender codes the post
// derived (step 10). The database's unique key holds the same rule.
RecusaCabecalho NotaRepetida(qint64 Numero, const QString &Serie, const QString &Modelo, qint64 Outra);

// Whether the post clears the header's cost object: the account takes no
// cost centre (only when the checks before it passed).
bool LimpaObjetoCusto(const ContextoGravacao &Contexto);
