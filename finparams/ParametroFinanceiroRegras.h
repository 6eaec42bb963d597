#pragma once

// The rules of the financial parameters, without windows: the defaults of a
// new row, the save rules of the parameters row and the checks of its child
// registers. A rule that refuses throws RecusaParametro with the product's
// message; the windows show it, bring its field forward and stop silently.

#include "platform/db/DataSet.h"
#include "platform/types/DateTime.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

#include <functional>

// A refused save: the message, how it is shown, and the column whose field
// (and the page that holds it) gets the focus.
class RecusaParametro : public Exception
{
public:
    RecusaParametro(const QString &Mensagem, MsgDlgType Tipo, QString Campo = {}, QString Pagina = {})
        : Exception(Mensagem), Tipo(Tipo), Campo(std::move(Campo)), Pagina(std::move(Pagina))
    {
    }
    MsgDlgType Tipo;
    QString Campo;
    QString Pagina;
};

// What the save rules need from the window around the record.
struct ContextoRegrasParametro {
    // The configuration's unified chart of accounts (commitments are ledger accounts).
    bool PlanoContasUnificado = false;
    // The history period choices: 'D' "Desde" / "Até" (a date), 'N' "Anterior
    // à" / "Após" (a day count), 0 none chosen.
    char HistoricoInicio = 0;
    char HistoricoFim = 0;
    // A question with Yes and No: true on Yes.
    std::function<bool(const QString &Pergunta)> Confirma;
    // A warning that does not stop the save (the overdue-notice template).
    std::function<void(const RecusaParametro &Aviso)> Avisa;
    // Whether the field of a column has the focus.
    std::function<bool(const QString &Campo)> CampoComFoco;
    // Fixed due days typed for a new company: written with its row, so not
    // in the table yet.
    int DiasFixosPendentes = 0;
};

// The values of a new parameters row (not the key), the occurrence date
// being Hoje.
void PadroesNovoParametro(DataSet &P, DateTime Hoje);

// The save rules, in order; derived keys are written into P.
void RegrasGravacaoParametro(DataSet &P, const ContextoRegrasParametro &C);

// --- The detail window's own checks ----------------------------------------------

// The cancellation-workflow flag of one side, "Pagar" or "Receber": while it
// is ticked, the refusal template typed must read as a whole number other
// than 0, and ExisteAutoTexto (a template of notification process 9) must
// find it.
void ValidaAutoTextoWorkflow(const QString &Lado, bool Ligado, const QString &Texto,
                             const std::function<bool(int AutoTexto)> &ExisteAutoTexto);

// The history period choice a row opens with: 'D' ("Desde" / "Até") when
// its date is set, 'N' ("Anterior à" / "Após") when only its day count is,
// else the choice stays Atual.
char EscolhaHistorico(const Variant &Data, const Variant &Dias, char Atual);

// The detail window's switches that, turned off while the record is edited,
// empty the fields they enable.
enum class ChaveParametro {
    InstrucaoPDV,          // "Alterar o Vencimento do Título ao Desativar o conveniado"
    DiasFixos,             // "Utiliza controle de Vencimento em dias Fixos"
    AprovacaoManual,       // "Obrigatório Aprovação dos Títulos a Receber Manuais"
    MotivoLimiteCredito,   // "Solicitar motivo de alteração do Limite de Crédito"
    RetiradaBanco,         // "Gerar instrução de retirada do banco automaticamente"
    WorkflowPagar,         // "Necessita aprovação workflow ...", payables
    WorkflowReceber,       // the same, receivables
};
// The columns a switch empties (codes and their descriptions).
QStringList ColunasDaChave(ChaveParametro Chave);
// Empties them in P, leaving every other column as it is.
void LimpaAoDesligar(DataSet &P, ChaveParametro Chave);

// A code typed into a small window's look-up field that names nothing: empty,
// blanks or "0" (the field's description is then emptied, never looked up).
bool CodigoEmBranco(const QString &Texto);

// --- Child registers --------------------------------------------------------------

// A fixed due day being posted (Q_DiaVectoFixo's current line).
void ValidaDiaVencimento(DataSet &Q);

// Caption texts of a closing line.
QString DescricaoTipoFechamento(const QString &Tipo);
QString DescricaoPeriodoFechamento(int DiaInicial, int DiaFinal);
QString DescricaoExibirFluxo(int Dia, const QString &Mes);
// A closing line being posted: the exception checks, the display columns and
// the overlap with another line of the same company, kind and entity.
void ValidaFechamento(DataSet &Q, bool Excecao);

// A factoring firm already excepted for the parameters row.
bool existeExcecaoFactoring(const Variant &CodigoFactoring, const Variant &IdParametro);
// A factoring exception being posted.
void ValidaExcecaoFactoring(DataSet &Q);

// A commitment line being posted, for the parameters row's company.
void ValidaEmpenho(DataSet &Q, const Variant &Empresa, bool PlanoContasUnificado);
