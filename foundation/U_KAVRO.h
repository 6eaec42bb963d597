#pragma once

// The general routines that every window calls: text helpers of the bank
// slips, the text scrambler, document checks, the session context and
// look-ups, SQL text helpers, IN-lists and the audit log.
//
// Every routine that reads the database creates its own query on the alias
// "Data_Base", runs it and frees it; nothing is cached on the client. Values
// always travel as bound parameters; a table or column name given by the
// calling code is checked against the database's catalogue before it is
// placed in a statement.

#include "platform/db/Query.h"
#include "platform/db/Variant.h"
#include "platform/types/CheckDigit.h"
#include "platform/types/DateTime.h"

#include <QImage>
#include <QSet>
#include <QWidget>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// --- Text and bank slips ------------------------------------------------------

// General check digit (1 to 9) of a 44-position boleto bar code.
int CalculaDigitoCodigoBarras(const QString &CodigoBarras);
QString RetornaNomeMes(int Mes);
// The CMC-7 line of the serial cheque reader without its separators.
QString LimpaLeituraCheque(const QString &Texto);
// A text usable as a file name: reserved characters become hyphens.
QString AjustaNomeArquivo(const QString &Texto);

// --- Text scrambler -------------------------------------------------------------

// Modo "E" scrambles Texto, "D" unscrambles it; any other mode gives an empty
// text. The effective key is Chave followed by the deployment's constant key.
QString EmbaralhaTexto(const QString &Modo, const QString &Texto, const QString &Chave);

// --- Document checks ------------------------------------------------------------

// The check digit of an access key of NF-e, NFC-e, CT-e and MDF-e (its 44th
// digit, over the 43 before it): modulo 11, weights 2 to 9 from the right,
// remainders 0 and 1 give 0. The one rule with which keys are checked here
// and composed by the fiscal documents.
const CheckDigit &DigitoChaveAcesso();

// Findings of an NF-e / CT-e access key against the typed document data;
// empty when the key matches.
QString ValidaChaveAcesso(const QString &Chave, int UF, const QString &CNPJ, DateTime DataEmissao,
                          int Modelo, int Serie, int Numero, const QString &CNPJ2 = QString());
// 0 valid, 1 invalid: the answer of the state-registration check library.
int ValidaInscricaoEstadual(const QString &Inscricao, const QString &UF);
// The check digits of a CPF (11 digits) and of a CNPJ (14 digits), modulo 11;
// the punctuation of the masks (". - /" and blanks) is allowed, any other
// character makes the document invalid. Only the digits are checked: a
// document of one repeated digit ("111.111.111-11") passes, and a caller that
// refuses those says so itself.
bool ValidaCPF(const QString &CPF);
bool ValidaCNPJ(const QString &CNPJ);
bool ValidaEmail(const QString &Email);
bool ValidaCaracteresEmail(const QString &Texto);

// --- Session context and look-ups --------------------------------------------------

Variant RetornaEmpresa();
QString RetornaUsuario();
int RetornaCodigoUsuario();
DateTime RetornaDataHoraServidor();
// True when the role Papel is granted to the current login.
bool VerificaPapelUsuario(const QString &Papel);
// The workstation: the terminal-services client's name (ClientName) when
// usable, else the computer's name; upper case.
QString RetornaNomeMaquina();
QString RetornaNomeInstalacao();
// The print-permission hook of the print windows: every window may print.
bool PermiteImpressao(const QString &NomeForm);

// One column of the single-row configuration table; null when it has no row.
Variant RetornaConfiguracao(const QString &Coluna);
// Campo of the first row of Tabela whose CampoChave equals Valor (and that
// meets Filtro, a condition written by the calling code); null when none.
Variant RetornaValorCampo(const QString &Tabela, const QString &Campo, const QString &CampoChave,
                          const QString &Filtro, const Variant &Valor);
// The columns of a table or view as the catalogue lists them (lower case);
// an EDatabaseError when the name is not a table or view. A column name
// chosen at run time is placed in a statement only when it is one of these.
QSet<QString> RetornaColunasTabela(const QString &Tabela);

// The columns of one row, each as a parameter named and typed as the column,
// holding the column's value as text (empty for null).
class TParametrosCampos
{
public:
    int Count() const { return int(FParametros.size()); }
    Param &Params(int Indice) { return *FParametros.at(std::size_t(Indice)); }
    Param *FindParam(const QString &Nome);
    Param &ParamByName(const QString &Nome); // throws EDatabaseError when absent
    void Add(std::unique_ptr<Param> Parametro) { FParametros.push_back(std::move(Parametro)); }

private:
    std::vector<std::unique_ptr<Param>> FParametros;
};
// Campos (a list of column names separated by commas) of the first row; no
// list at all (null) when no row.
std::unique_ptr<TParametrosCampos> RetornaValoresCampos(const QString &Tabela, const QString &Campos,
                                                        const QString &CampoChave, const QString &Filtro,
                                                        const Variant &Valor);
// The next value of a sequence; "Sequence <nome> não existe!" on any failure.
double RetornaProximoSequencial(const QString &Sequence);
// The same on a session of its own (webhooks, checkout ...).
double RetornaProximoSequencial(Database &Sessao, const QString &Sequence);
// Creates a query on Data_Base into Consulta with the text SQL and opens it;
// the caller frees it.
Query *CriaConsulta(Query *&Consulta, const QString &SQL);
Variant EscolheValor(bool Condicao, const Variant &ValorVerdadeiro, const Variant &ValorFalso);
// The server's wording of a message; the message itself when the answer is blank.
QString TraduzMensagemErro(const QString &Mensagem);

QString RetornaNomeEmpresa(double Empresa);
// The current company's logo; a null image when there is none or on any error.
QImage RetornaLogotipoEmpresa();
QString RetornaRamoAtividade(double Empresa);

// --- Company and business checks ----------------------------------------------------

// ativo of the export layout; 0 when there is none.
Variant RetornaLayoutExportacaoAtivo(double IdLayout);
// The days back that a title typed by hand may be dated
// (KAVRO_FIS.PARAMETRO_CONTABIL 'p$dias_emissao_titulo_avulso'; 0 without row).
int RetornaDiasEmissaoAvulso();
// The refusal of a hand-typed issue date outside today minus those days to
// today ("Data de Emissão não permitida!" with the allowed range, shown in a
// warning box titled "Atenção"); empty when the date is inside, and then
// Aceita (when given) is called.
QString RecusaDataEmissaoAvulso(const Variant &Emissao, DateTime Hoje, const std::function<void()> &Aceita = {});
// ativa of the entity as an integer; 0 when there is none.
int RetornaEntidadeAtiva(double IdEntidade);
// True for 0 or an active order category; an inactive or missing one is
// told to the user and gives False.
bool VerificaCategoriaPedidoAtiva(double SequencialCategoria);
// Returns when the user's employee record allows manifesting a CT-e;
// otherwise tells the user and ends the action with the silent Abort.
void VerificaPermissaoManifestarCTe();
// True when the integration console has the resource NomeRecurso under an
// API whose name contains NomeApi and whose URL is set.
bool VerificaRecursoIntegracao(const QString &NomeApi, const QString &NomeRecurso);
// The payables package's answer on releasing a due date.
int VerificaLiberacaoVencimentoPagar(const QString &NumeroTitulo, const QString &Usuario, DateTime Vencimento,
                                     double Fornecedor, double Empresa);
// The receivables package's form of a title number.
QString RetornaNumeroTituloFormatado(const QString &NumeroTitulo, const QString &Separador, const QString &Formato,
                                     double Parcela, double Empresa);

// Enables the deferral edit when the tax situation defers (diferimento 1):
// white background; otherwise disabled with the menu colour and its field set
// to 0. With Diferimento -1 and a code given, the tax situation's own
// diferimento is read. Campo is the field the edit shows.
void HabilitaDiferimento(const QString &CodigoSituacaoTributaria, QWidget *Edit, Field *Campo,
                         int Diferimento = -1);

// --- Boleto homologation ---------------------------------------------------------------

// True when an approval row exists for the account and collection species;
// otherwise False, with a warning naming the account when Exibe is set.
bool VerificaHomologacaoBoleto(const QString &Conta, bool Exibe, double SequencialContaCorrente,
                               double IdEspecieCobranca);

// --- SQL text helpers, IN-lists and audit log ------------------------------------------

// Set when the first list window is created; read by the audit log.
extern bool FormularioListaCriado;

QString SubstituiTexto(const QString &Texto, const QString &Antigo, const QString &Novo);
void SubstituiTextoSQL(Query &Query, const QString &Antigo, const QString &Novo);
QString JuntaLinhas(const QString &Texto);
QStringList SeparaTexto(const QString &Texto, const QString &Separador);
// Switches the optional blocks named in Blocos: active
// "/*N(I)*/ ... :param ... /*N(F)*/", inactive "/*N(R) ... ::param ... N(R)*/".
void AtivaBlocosSQL(Query &Query, const QStringList &Blocos, bool Ativa);
// One value of the IN-list Chave in KAVRO.CLAUSULA_IN: numbers in NUMERO,
// dates in DATA, texts in CARACTER; any other value raises "Tipo de dado inválido!".
void InsereClausulaIn(int Chave, const Variant &Valor);
void ExcluiClausulaIn(int Chave);
// One audit line in KAVRO.LOG_KAVRO, when the configuration turns the log on
// (ativa_log_auditoria = 0), the user is not the schema owner and a list
// window was created.
void GravaLogAuditoria(const QString &Log, const QString &Acao, const QString &Form);
// The name of a field's column as the server reported it: the dataset
// upper-cases names the server sent in lower case, and a name in double
// quotes needs the server's own spelling.
QString NomeColunaServidor(const Field &Campo);
// The names of a dataset's columns as the server reported them, in order.
QStringList NomesColunasServidor(const DataSet &Dados);
