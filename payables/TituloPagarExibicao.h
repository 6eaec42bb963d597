#pragma once

// Which controls of the payable detail window can be used when it shows a
// title, as data: the controls are gathered in groups, and each case of a
// showing (how the title was opened, its approval situation, its origin, the
// user's rights) is one table of groups switched on or off. The window
// applies the tables of the cases that hold, in the order of its showing
// steps; a later table overrides an earlier one. Steps that depend on more
// than the case (the company under data replication, the index once paid,
// the billing method's local company, a return title's values) stay in the
// window's showing beside these tables.

#include <QString>

#include <vector>

// Groups of controls the showing switches together.
enum class GrupoControle {
    Origem,           // the origin options (enabled)
    OrigemGravavel,   // the origin options take a choice (not read-only)
    EmpresaLocal,     // local company edit and its button
    Empresa,          // company edit and its button
    Especie,          // species edit and its button
    Numero,           // title number
    Fornecedor,       // supplier edit and its button
    Contrato,         // contract edit and its button
    Matricula,        // enrolment button
    Documento,        // document (enrolment) edit
    Emissao,          // emission date
    Vencimentos,      // original due date and due date
    Indice,           // currency index edit and its button
    Valor,            // value
    Desconto,         // discount, its type and its last day
    Encargos,         // fine %, mora %, interest, fine, daily mora, daily discount, expenses
    Banco,            // bank edit, its button and the bank's title number
    TaxaBoleto,       // boleto fee
    Observacao,       // the title's note takes typing
    ObservacaoPagFor, // the electronic-payment note takes typing
    Custos,           // the cost-apportionment buttons
    AlteraLinhas,     // the change buttons of the cost lines and modalities, and the modality's delete
    MenuCustos,       // the grid menu's "Adiciona", "Modifica" and "Exclui"
    Parcela,          // "G&erar Parcelas"
    Novo,             // "&Novo" and its menu item
    Ocorrencias,      // the occurrence buttons
    Anexos,           // the attachment grid
    AbaNotaEntrada,   // the invoice tab and the emission label above the tabs (shown)
};

struct RegraControle {
    GrupoControle Grupo;
    bool Liga; // enabled (shown, for AbaNotaEntrada); false: disabled
};

// The cases of a showing, each one table.
enum class CasoExibicao {
    Insercao,           // a new title
    NaoAprovado,        // approval in force, title neither endorsed nor approved
    AprovadoOuVisado,   // approval in force, endorsed or approved, not a forecast
    PrevisaoAprovada,   // approval in force, endorsed or approved forecast
    Ativa,              // opened for editing
    Consulta,           // opened for consulting (approved or endorsed, protected)
    ConsultaAlteravel,  // consulting, the company lets approved titles change
    ConsultaProtegida,  // consulting, the company keeps approved titles unchanged
    FolhaPagamento,     // a payroll title
    Adiantamento,       // a supplier advance
    Contrato,           // a contract title
    NotaEntrada,        // an invoice title
    TributacaoEntrada,  // a title of an invoice's entry taxation (after its header and tabs are locked)
};

const std::vector<RegraControle> &RegrasDoCaso(CasoExibicao Caso);

// What decides the cases of a showing.
struct SituacaoExibicao {
    bool Inserindo = false;
    bool AprovacaoPagamento = false; // endorsement and approval in force
    QString Situacao;                // SITUACAO_APROVACAO
    QString Origem;                  // ORIGEM (already "M" when it was empty)
};

// The case of the editing step by state and approval situation (none: the
// step changes nothing).
std::vector<CasoExibicao> CasosPorSituacao(const SituacaoExibicao &S);
// The cases of the opening mode (the approval view has none).
std::vector<CasoExibicao> CasosPorAbertura(bool Aprovacao, bool AtivaOuDesativa, int AlteraTituloPagar);
