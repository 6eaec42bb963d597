#pragma once

#include <QChar>
#include <QString>

// The statements of the financial approval window.
//
// An item (payable title 'T', bank movement 'M', collection instruction 'I',
// payable occurrence 'O') is described by the database view of its kind
// (KAVRO_FIN.V_APROVACAO_*). A list is the user's items among them: his own,
// his subordinates' and those redirected to him, in the situation its filter
// names. Parameters: EMPRESA (0 = all), FORNECEDOR (in the optional blocks
// CRITERIO-E, switched off for 0), and DATAINIC and DATAFINA in the
// "Aprovados" and "Não Aprovados" texts.
namespace AprovacaoSQL {

enum class Filtro { Pendentes, Vistados, Aprovados, NaoAprovados };

// Q_Backup, Q_Visto, Q_Aprovacao, Q_NaoAprovados. "Pendentes" reads the
// pending items the database keeps (KAVRO_FIN.APROVACAO_PENDENTE); the other
// filters are ListaPorRamos.
QString Lista(Filtro filtro);
// A union of one branch per kind over the views: the same rows and columns
// for any filter (for "Pendentes", what the kept pending items must give).
QString ListaPorRamos(Filtro filtro);

// The companies the user may see and the entry 0 "<Todas>".
extern const char *const Empresas;
// The user's rights (APROVACAO_PAGAMENTO, APROVACAO_MODO).
extern const char *const Permissao;
// The highest number of approvals of the chosen company (:codigo_empresa, 0 = all).
extern const char *const Parametros;
// HABILITA_NAO_APROVAR of a company (:CODIGO_EMPRESA): 1 unless a parameter row says 0.
extern const char *const HabilitaNaoAprovar;
// The cost lines of a payable (:SEQUENCIAL_TITULO_PAGAR).
extern const char *const CustoTituloPagar;
// Look-ups: suppliers; users a redirect may go to.
extern const char *const PesquisaFornecedor;
extern const char *const UsuariosVistoAprovacao;
extern const char *const UsuariosAprovacao;

// The three calls of the approval package.
enum class Acao { Vistar, Aprovar, NaoAprovar };

// The package call of an action for an item of kind `tipo`, its key bound as
// the parameter ParametroChave(tipo): "SELECT KAVRO_FIN.PKG_TITULO_PAGAR_APROVACAO__APROVAR_MOVIMENTO(
// :SEQUENCIAL_MOVIMENTO_BANCARIO, 1)". An unknown kind is an empty text.
QString ChamadaPacote(Acao acao, QChar tipo);
// The redirect of an item of kind `tipo`: :USUARIO and the key parameter,
// written only while the item is in :SITUACAO_LIDA, the situation the list
// showed (the list offered its users for that situation).
QString Redirecionamento(QChar tipo);
// The key parameter of a kind: SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_MOVIMENTO_BANCARIO,
// SEQUENCIAL_INSTRUCAO_RECEBER, ID_HISTORICO_OCORRENCIA; empty for another kind.
QString ParametroChave(QChar tipo);

} // namespace AprovacaoSQL
