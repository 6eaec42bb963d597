#pragma once

// The layout rules of the payment modality window: for the row's paying bank
// and its form of posting (MODALIDADE_PAGAMENTO), which inner page, panels
// and captions the bank's page offers and which columns take a default.
//
// Each bank's rules are one table (LeiauteBanco: code -> page, panels,
// captions, writes), read by one engine, AjustaLeiaute. The engine works on an
// AlvoLeiaute: the row being edited, the payable it belongs to and the
// window's controls by component name, so the rules run the same on the
// window and in memory. Every write sets a fixed value or fills an empty
// column: running the rules twice leaves what running them once left.

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Steps of neighbouring parts of the window the rules call for.
enum class AcaoLeiaute {
    MontaGridCampoBoleto,       // the bar-code fields of the row's bank and type
    LayoutContaComCodigoBarras, // bills with a bar code: the code typed, the line read-only
    SaidaBancoCredito,          // the payee bank's exit on the credit page
    SaidaBancoCobranca,         // the slip bank's exit on the collection page
    CliqueTipoDoc,              // the DOC/TED type shows its purpose choice
    SaidaFilialCitiBank,        // Citibank's branch described again
    LayoutContaPelaEscolha,     // bills: the code or the blocks typed, as the page's own choice says
    FechaGrade,                 // the bar-code field grid closed
    LimpaCodigoBarras,          // the slip page's typed code emptied
    CliqueTipoChaveBanrisul     // Banrisul's key type: the bank-account editors follow it
};

// The company that pays (the payable's local company).
struct EmpresaPagadora {
    QString RazaoSocial, TipoPessoa, Cgc;
};

class AlvoLeiaute
{
public:
    virtual ~AlvoLeiaute() = default;
    // A column of the row as text (empty when null).
    virtual QString Valor(const QString &Coluna) const = 0;
    // Writes a column; an empty text stores null.
    virtual void Escreve(const QString &Coluna, const QString &Valor) = 0;
    virtual bool Editando() const = 0; // the row is in edit or insert state
    virtual bool Inserindo() const = 0;
    // The paying bank's remittance layout is "CNAB 240".
    virtual bool Cnab240() const = 0;
    // A column of the payable (empty when null or not there).
    virtual QString DoTitulo(const QString &Coluna) const = 0;
    // A column of the payable's supplier (empty when null or not there).
    virtual QString DoFornecedor(const QString &Coluna) = 0;
    // Controls by component name. A panel counts as visible when it and its
    // containers are shown on the page of the row's bank; a page of a page
    // control, when its tab is visible.
    virtual bool Visivel(const QString &Controle) const = 0;
    virtual void Mostra(const QString &Controle, bool Visivel) = 0;
    virtual void Habilita(const QString &Controle, bool Habilitado) = 0;
    // A data control editable, or locked (read-only, in the locked colour).
    virtual void Edita(const QString &Controle, bool Editavel) = 0;
    virtual void Legenda(const QString &Controle, const QString &Texto) = 0;
    // The most characters an edit takes.
    virtual void Limita(const QString &Controle, int Maximo) = 0;
    // The last form of posting the field rules of Banrisul, Safra, Sofisa and
    // Sicoob handled (emptied whenever the bank's page is chosen).
    virtual QString FormaAnterior() const = 0;
    virtual void GuardaFormaAnterior(const QString &Codigo) = 0;
    // Makes a page the active page of its page control.
    virtual void Ativa(const QString &Pagina) = 0;
    // The text a control shows (a posting list's chosen caption).
    virtual QString TextoExibido(const QString &Controle) const = 0;
    virtual void Executa(AcaoLeiaute Acao) = 0;
    virtual std::optional<EmpresaPagadora> EmpresaDoTitulo() = 0;
};

// A test on the row: COLUNA holds VALOR, or (VALOR null) holds a number
// above 0 (no column: always holds).
struct Condicao {
    const char *Coluna = nullptr;
    const char *Valor = nullptr;
    bool Nao = false; // holds when the test fails
    bool Vale(const AlvoLeiaute &A) const;
};

// A control made visible while both conditions hold and hidden otherwise.
struct Exibe {
    const char *Controle;
    Condicao Quando = {}, E = {};
};

// A column written while the condition holds; a new row only, when SoNovo;
// an empty column only, when SoVazio. The rules applied when a row is shown
// write only what NaExibicao marks.
struct Escrita {
    const char *Coluna;
    const char *Valor;
    Condicao Quando = {};
    bool SoNovo = false;
    bool SoVazio = false;
    bool NaExibicao = false;
};

// When a rule's steps (Acoes) run: at a choice in the list, at the showing
// of a stored row, or both.
enum class Momento { Sempre, Escolha, Exibicao };

enum class Exibicao { Mantem, Mostra, Esconde };
enum class LegendaDaPagina {
    Nenhuma,
    Texto,           // the posting text
    PrefixoMaisTexto // the layout's tax prefix and the posting text
};

// The rule of one or more codes of a layout.
struct RegraCodigo {
    std::vector<const char *> Codigos;
    // The inner page made active and the only tab-visible one (null: none),
    // but for the pages kept as they are.
    const char *Pagina = nullptr;
    std::vector<const char *> PaginasMantidas;
    LegendaDaPagina Legenda = LegendaDaPagina::Nenhuma;
    Exibicao Nome = Exibicao::Mantem, Documento = Exibicao::Mantem;
    // The tax panels shown (the layout's other tax panels are hidden) when
    // AjustaTributos; named by their prefix (pnlDataExercicio ...).
    bool AjustaTributos = false;
    std::vector<const char *> Tributos;
    std::vector<Exibe> Mostra;       // also pages (tab-visible)
    std::vector<const char *> Esconde;
    std::vector<const char *> Habilita, Desabilita;
    const char *Exercicio = nullptr; // caption of the exercise label
    std::vector<Escrita> Escritas;
    std::vector<AcaoLeiaute> Acoes;
    bool Observacao = false;         // the payable's electronic-payment note shown
    // Pages chosen by a combo of the window frame: the page's fixed caption
    // (and another one when a stored row is shown), the data controls made
    // editable or locked, the steps' condition and moment, and whether the
    // showing of a stored row applies the rule at all.
    const char *LegendaFixa = nullptr;
    const char *LegendaNaExibicao = nullptr;
    std::vector<const char *> Editaveis, Travados;
    Condicao QuandoAcoes = {};
    Momento AcoesEm = Momento::Sempre;
    bool NaExibicao = true;
};

// A control whose state follows the code for every code of the layout: it
// is enabled (or visible) unless the code is one of Codigos, or, with
// SoNosCodigos, only when it is; with SemFavorecido also only when the
// payable names no favoured party of its own.
struct RegraGeral {
    const char *Controle;
    bool Visibilidade; // false: enabled state
    std::vector<const char *> Codigos;
    bool SoNosCodigos = false;
    bool SemFavorecido = false;
};

struct PaginaInterna {
    const char *Nome, *Legenda;
};

struct LeiauteBanco {
    int Banco;
    // Bank 237 has two layouts: the CNAB 240 one and the file-transfer one.
    enum class Leiaute { Qualquer, Cnab240, OutroLeiaute } Exige = Leiaute::Qualquer;
    const char *Aba;            // the bank's page of the window
    bool AtivaAba;              // made the active page before the code rules
    const char *Lancamento;     // the posting list
    const char *Paginas;        // the inner page control
    std::vector<PaginaInterna> PaginasInternas;
    const char *Sufixo;         // of the tax panels and the exercise label
    std::vector<const char *> PaineisTributo;
    const char *PainelNome, *PainelDocumento;
    const char *PrefixoTributo; // of the tax pages' captions
    std::vector<RegraCodigo> Regras;
    std::vector<RegraGeral> ParaTodos;
    // Tax panels and the exercise label whose names do not follow prefix +
    // suffix: prefix -> name.
    std::vector<std::pair<const char *, const char *>> Nomes = {};
};

// A tax panel's (or the exercise label's) name in a layout.
QString NomeNoLeiaute(const LeiauteBanco &B, const char *Prefixo);

// The layouts with rules: Banco do Brasil, Santander, Bradesco (both
// layouts), Itaú, Banco Real, Unibanco and Citibank.
const std::vector<LeiauteBanco> &LeiautesBancos();
const LeiauteBanco *LeiauteDoBanco(int Banco, bool Cnab240);

// The pages whose combo handlers set their inner pages themselves, without
// the dispatcher: Bradesco's file-transfer layout (bank 237, a layout other
// than "CNAB 240") and HSBC (399). The showing of a stored row chooses among
// the first PaginasNaExibicao inner pages only.
struct PaginaDeCombo {
    int Banco;
    const char *Aba, *Lancamento, *Paginas;
    std::vector<PaginaInterna> PaginasInternas;
    size_t PaginasNaExibicao;
    std::vector<RegraCodigo> Regras;
};
const PaginaDeCombo &PaginaBradescoArquivo();
const PaginaDeCombo &PaginaHsbc();
// A choice in the combo (Escolha) or the showing of a stored row: the
// rule of the row's code.
void AplicaEntrada(AlvoLeiaute &A, const PaginaDeCombo &P, bool Escolha);

// The dispatcher: the PIX page and the observation panel hidden, the rules of
// the row's bank, then the favoured-party, payer and drawer defaults.
void AjustaLeiaute(AlvoLeiaute &A);

// Banrisul, Safra, Sofisa and Sicoob: the page rule and then, for a new row,
// the field rule of the row's code (their lists test a code by text search).
void AjustaLeiautePorTexto(AlvoLeiaute &A, int Banco);
// A code is in a list written as codes separated by ", " when it occurs in
// that text and is not empty.
bool NaLista(const char *Lista, const QString &Codigo);

// The favoured-party, payer and drawer defaults alone (the third step).
void PadroesFavorecido(AlvoLeiaute &A);

// The name and document panels of each bank's page (bank 237 by layout).
struct PaineisFavorecido {
    const char *Nome, *Documento;
};
std::optional<PaineisFavorecido> PaineisDoBanco(int Banco, bool Cnab240);

// Banco do Brasil's defaults of a form of posting (its code; empty when the
// list shows no entry): the social-security parameter cleared, a new row's
// person type and purpose, then the code's own defaults. Only on bank 1.
void DefineModalidadeBancoBrasil(AlvoLeiaute &A, const QString &Codigo);

// Santander's values of a chosen form of posting (its code), before the
// notices: the clearing chamber of 01 and 03, the account of 10 cleared.
void ValoresFormaSantander(AlvoLeiaute &A, const QString &Codigo);
// The forms of posting that carry the payable's electronic-payment note.
bool SantanderEnviaObservacao(const QString &Codigo);

// The posting lists of Bradesco CNAB 240, Itaú, Banco Real, Unibanco and
// Citibank, chosen by the user: the position's code (none for -1) and its
// defaults, before the dispatcher runs. Returns whether the position is a
// PIX one (its page is then made the active one).
struct EscolhaForma {
    QString Codigo;
    bool Pix = false;
};
EscolhaForma FormaEscolhida(AlvoLeiaute &A, int Banco, bool Cnab240, int Posicao, const QString &Codigo);

// --- The payee's bank -----------------------------------------------------------------------------

// How the credit pages' bank editors show the bank's name (BANCO_CREDITO)
// on leaving: strict ones refuse an unknown bank, Banco do Brasil's clears
// the clearing chamber for its own bank, the warned one tells of an unknown
// bank and lets it stay, the silent ones show what they find.
enum class SaidaCredito { Estrita, ComLimpeza, BancoDoBrasil, Avisada, Silenciosa };

struct ResultadoSaida {
    QString Mensagem; // to show (error icon), empty when none
    bool Aborta = false;
    bool Foca = false; // the focus goes back to the editor
};

// The bank's name of a code (nothing when the bank is not registered).
using NomeDoBanco = std::function<std::optional<QString>(const QString &Codigo)>;
// The default bar-code type of a bank (0: none).
using TipoCodBarPadrao = std::function<int(const QString &Codigo)>;

ResultadoSaida SaidaBancoCredito(AlvoLeiaute &A, SaidaCredito Variante, const QString &TextoEditor, const NomeDoBanco &Nome);

// The collection pages' exit: the label's text, the notice of the warned
// variant, and the bar-code type: a bank other than the one the type was last
// chosen for (NovoCodBanco), or a row without type, takes the bank's default
// type where it has one.
struct ResultadoCobranca {
    QString Rotulo;
    ResultadoSaida Saida;
};
ResultadoCobranca SaidaBancoCobranca(AlvoLeiaute &A, bool Avisada, const QString &TextoEditor, QString &NovoCodBanco,
                                     const NomeDoBanco &Nome, const TipoCodBarPadrao &Padrao);

// The exit variant of the credit page's bank editor of a bank's page.
SaidaCredito SaidaCreditoDoBanco(int Banco, bool Cnab240);

// The collection pages' bank editors: the editor, its look-up button, the
// label with the bank's name and the bar-code type editor; Avisada tells an
// unknown bank.
struct MembroCobranca {
    int Banco;
    bool Cnab240;
    const char *Editor, *Botao, *Rotulo, *Tipo;
    bool Avisada;
};
const std::vector<MembroCobranca> &MembrosCobranca();
const MembroCobranca *MembroCobrancaDoBanco(int Banco, bool Cnab240);
