#pragma once

// The rules of the receivable detail window's tabs and of its approval
// hand-off, without the window: which instruction lines may be changed or
// deleted, who may delete one, the order title-changing instructions are
// undone in, the approval states the hand-off moves between, who may change
// or delete a collection comment and when the boleto buttons are on.

#include "receivables/TituloReceberRegras.h"

#include "platform/db/Variant.h"

#include <QColor>
#include <QString>

#include <optional>

namespace TituloReceberAbas {

using TituloReceberRegras::Recusa;

// --- Instruction lines ---------------------------------------------------------------------------

// The current line as the tab's buttons see it.
struct LinhaInstrucao {
    bool Existe = false;
    bool Remetida = false;   // went out in a remittance (NUMERO_REMESSA)
    bool Retornada = false;  // confirmed by a bank return (SEQUENCIAL_RETORNO)
    bool NecessitaAprovacao = false;
    QString SituacaoAprovacao;
};
// "Exclui": a line that never reached the bank.
bool PodeExcluirInstrucao(const LinhaInstrucao &L);
// "Modifica": with the payment approval on, an approved line of a kind that
// needs approval stays as it is.
bool PodeModificarInstrucao(const LinhaInstrucao &L, int AprovacaoPagamento);

// The user's rights to delete a line of the kind: the employee's
// PERMITE_EXCLUIR_INSTRUCOES (no employee row: none) and the kind's
// permission. A refusal names the user.
std::optional<Recusa> PermissaoExcluirInstrucao(const Variant &CodigoInstrucao, const QString &Usuario);

// Before a stored line is deleted: title-changing lines go last in, first
// out; a line made by a financial return is kept here.
std::optional<Recusa> ChecaExclusaoInstrucao(const Variant &SequencialInstrucao, const Variant &IdBoletimDevolucao);

// The text of a line made by a financial return (delete and post refuse it).
QString MensagemInstrucaoDevolucao();

// Before a line is posted: a kind is given, the user may use it and it is not
// one that changes the collection species. (The complement is the dialog's.)
std::optional<Recusa> ChecaInstrucaoAntesDeGravar(const Variant &CodigoInstrucao, const QString &Usuario);

// --- Approval hand-off ------------------------------------------------------------------------------

enum class AcaoAprovacao { Enviar, Retornar };

// Button and strip are shown for a manual title of a company that requires
// the approval, while the origin option is the first ("Diversos").
bool MostraAprovacao(int ObrigAprovReceberManuais, int Manual, int IndiceOrigem);
// "Enviar Aprovação" for a pending title (an empty state counts as pending),
// "Retornar Edição" otherwise; and the hint of each.
QString LegendaBotaoAprovacao(AcaoAprovacao Acao);
QString DicaBotaoAprovacao(AcaoAprovacao Acao);
AcaoAprovacao AcaoDoEstado(const QString &Situacao);

struct CoresSituacao {
    QString Rotulo;  // "Aprovação" or "Reprovação"
    QColor Fundo;
    QColor Texto;
};
CoresSituacao CoresDaSituacao(const QString &Situacao);

// A settled title, or one waiting for a decision, is refused.
std::optional<Recusa> ChecaEnvioAprovacao(bool Baixado, const QString &Situacao);
// The question before the hand-off.
QString PerguntaAprovacao(AcaoAprovacao Acao, const QString &Situacao);
// The state after the hand-off ("N" sent, "P" back to editing) and its text.
QString SituacaoDepois(AcaoAprovacao Acao);
QString DescricaoSituacao(const QString &Situacao);

// --- Comments ---------------------------------------------------------------------------------------

// Only the author changes a comment.
bool PodeAlterarComentario(const QString &Autor, const QString &Usuario);
// The sales parameters of the company: the author deletes own comments when
// BO_PERMITE_USUARIO_EXCLUIR is 1; a collection user of the company deletes
// any when BO_PERMITE_OUTROS_EXCLUIR is 1. A company without parameters: no one.
bool PodeExcluirComentario(const Variant &Empresa, const QString &Autor, const QString &Usuario);

// --- "Boleto" tab -----------------------------------------------------------------------------------

struct TituloBoleto {
    bool TemEspecieCobranca = false;
    bool TemNotaSaida = false;
    QString CalculoFaturamento; // CONFIG_KAVRO.CALCULO_FATURAMENTO
    QString TipoEspecie;        // ESPECIE_COBRANCA.TIPO
    QString Origem;
};
bool BotoesBoletoHabilitados(const TituloBoleto &T);

// --- "Histórico Recebimento": the panels of what was received per currency ------------------------

// What the panels are set from: the configuration's row (none: Existe
// false), the symbols of the national currency, of the configuration's two
// foreign currencies and of the title's first and second foreign receipt
// currencies (empty when there is none), and the title's own currency.
struct MoedasRecebimento {
    bool Existe = false;
    int ContaMoedaInternacional = 0;
    bool TemMoedaEstrangeira1 = false; // the configuration has a first foreign currency
    QString CifraNacional, CifraEstrangeira1, CifraEstrangeira2;
    QString CifraRecebida1, CifraRecebida2; // empty: no such receipt currency
    bool MoedaTituloEstrangeira = false;  // the title's currency is not the national one
    QString CifraTitulo;
};
struct PaineisMoeda {
    QString LegendaNacional;   // "Moeda Nacional (R$) "
    bool MostraEstrangeiro = false; // quotation and foreign panels beside the national one
    QString LegendaEstrangeiro; // the title's currency symbol
    bool MostraLiquidado1 = false, MostraLiquidado2 = false;
    QString LegendaLiquidado1, LegendaLiquidado2;
};
// A caption "with" a symbol: the caption, " (", the symbol and ") ".
QString LegendaComCifra(const QString &Legenda, const QString &Cifra);
PaineisMoeda PaineisDoHistorico(const MoedasRecebimento &M);

} // namespace TituloReceberAbas
