#pragma once

// The rules of the customer record without its window: the values of a new
// customer row, which tabs the window shows, the record rules of the save,
// the head-office CNPJ check, the messages of the database's refusals and
// the closing requirement of owner and sales agent. A rule that refuses
// throws RecusaCliente with the product's message; the window shows it,
// brings its page and field forward and stops silently.

#include "platform/db/DataSet.h"
#include "platform/types/DateTime.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class EDBEngineError;

// The tabs of the customer window, in their order.
enum class AbaCliente {
    DadosPessoais, Enderecos, Credito, Preferencias, CND, Suframa, InformacoesComerciais, Contabilidade, Rede,
    FamiliaGrupo, AgentesVendas, Bloqueios, Ocorrencias, Dependentes, Informacoes, PropriedadesRurais, Contatos,
    Secoes, ECF, Observacoes
};
struct DadosAbaCliente {
    AbaCliente Aba;
    const char *Nome;    // the tab sheet's name
    const char *Legenda; // its caption
};
const std::vector<DadosAbaCliente> &AbasCliente();
// The inner pages of "Preferências", in their order: name and caption.
const std::vector<std::pair<const char *, const char *>> &PaginasPreferencias();

// A refused record: the message, how it is shown (and its caption, when the
// box has one), the column whose field gets the focus and the tab that holds it.
class RecusaCliente : public Exception
{
public:
    RecusaCliente(const QString &Mensagem, MsgDlgType Tipo, QString Campo = {},
                  std::optional<AbaCliente> Aba = std::nullopt, QString Titulo = {})
        : Exception(Mensagem), Tipo(Tipo), Campo(std::move(Campo)), Aba(Aba), Titulo(std::move(Titulo))
    {
    }
    MsgDlgType Tipo;
    QString Campo;
    std::optional<AbaCliente> Aba;
    QString Titulo;
};

// --- Showing ------------------------------------------------------------------------------

// What decides which tabs show.
struct ConfigAbasCliente {
    QString ControlaDependente;   // configuration CONTROLA_DEPENDENTE ("1": "Dependentes")
    QString ClienteFornecedor;    // configuration CLIENTE_FORNECEDOR ("1": "Informações")
    int AprovacaoLimiteCredito = 0; // configuration APROVACAO_LIMITE_CREDITO (1: "Crédito")
    QString RamoAtividade;        // the company's line of business ("AGRI": "Propriedades Rurais")
    bool PontoDeVenda = false;    // the point-of-sale module has a company ("ECF")
};
// The tabs shown; "Família/Grupo" never is.
QSet<AbaCliente> AbasVisiveis(const ConfigAbasCliente &C);

// What a new customer row takes besides the entity's data.
struct PadroesCliente {
    QString CalculoFaturamento;   // configuration CALCULO_FATURAMENTO
    Variant MoraDiariaEmpresa;    // the company's PERCENTUAL_MORA_DIARIA
    DateTime Hoje;
};
void PadroesNovoCliente(DataSet &C, const PadroesCliente &P);

// --- Saving -------------------------------------------------------------------------------

// What the record rules need from the window around the record.
struct ContextoRegrasCliente {
    QString CalculoFaturamento;        // configuration CALCULO_FATURAMENTO
    Variant TotalItensNota;            // configuration TOTAL_ITENS_NOTA
    int AprovacaoLimiteCredito = 0;    // configuration APROVACAO_LIMITE_CREDITO
    int ObrigInfAdicPreCadastro = 0;   // sales parameter OBRIG_INF_ADIC_PRE_CADASTRO
    int ObrigaInfHorarioRecebimento = 0; // sales parameter OBRIGA_INF_HORARIO_RECEBIMENTO
    double Empresa = 0;                // the current company
    bool Inserindo = false;            // the row is a new customer
    // A message that does not stop the save (the registration type kept).
    std::function<void(const RecusaCliente &Aviso)> Avisa;
    // May the point-of-sale export be switched off (an existing customer's 1 → 0)?
    std::function<bool()> PermiteDesabilitarECF;
};

// The record rules, in their order; the keys of the typed codes are written into C.
void RegrasGravacaoCliente(DataSet &C, const ContextoRegrasCliente &Ctx);

// The head-office CNPJ check of the save: passes for a customer that is not
// a legal person and for an empty CNPJ; refuses the mask's placeholder and
// what the database's check (KAVRO_MAT.CNPJ) calls invalid.
bool CnpjMatrizValido(const QString &TipoPessoa, const QString &CnpjMatriz);

// The database's refusal of a write, by the name of its constraint: the
// message, its box, caption and the tab and field it points to. Any other
// refusal gives "Erro durante a gravação dos dados." with the server's text.
struct ErroRestricao {
    const char *Restricao;   // "KAVRO_FIN.FIN0010_0051"
    const char *Mensagem;
    AbaCliente Aba;
    const char *Campo;       // the field to focus (none: only the tab)
};
// The customer row's constraints.
const std::vector<ErroRestricao> &ErrosGravacaoCliente();
// The accounts by order category (their tab writes KAVRO_VEN.CONTA_CATEGORIA).
const std::vector<ErroRestricao> &ErrosGravacaoContaCategoria();
RecusaCliente RecusaDoErroGravacao(const EDBEngineError &Erro, const std::vector<ErroRestricao> &Restricoes);

// --- Closing ------------------------------------------------------------------------------

// Entities registered after 5 January 2004 must have owner and sales agent
// when their registration type asks for them.
bool ExigeProprietarioAgente(const DateTime &DataCadastroEntidade);
