#pragma once

// The rules of the entity record that need no window: the configuration the
// entity windows read, the layout of each person type, the document, phone,
// address and e-mail checks. The entity window (U_Entidade2_Detalhe.h) shows
// their messages and focuses the field they name; role windows and lists may
// call them directly.

#include "platform/db/DataSet.h"
#include "platform/db/Variant.h"
#include "platform/types/DateTime.h"
#include "platform/ui/Dialogs.h"

#include <QChar>
#include <QString>

#include <functional>
#include <optional>

// The company's country code under which the Brazilian rules apply.
inline constexpr int CODIGO_PAIS_BRASIL = 55;
// The edit mask of the state (two letters, upper case).
inline constexpr const char *MASCARA_UF = ">ll";

// The entity windows' configuration (KAVRO.CONFIG_KAVRO).
struct TConfigEntidade {
    int CodigoPaisEmpresa = CODIGO_PAIS_BRASIL;
    QString NomenclaturaRegistroExterior;   // document caption of a legal person abroad
    QString ExteriorNomenclaturaFisica;     // ... and of a natural person abroad
    QString ExteriorMascaraPessoaJurid;     // document masks abroad
    QString ExteriorMascaraPessoaFisica;
    int ValidaRucRegistroExterior = 0;
    QString MascaraCNPJ;                    // document masks in Brazil
    QString MascaraCPF;
    int UtilizaWebserviceCep = 0;           // 1: postal codes from the outside service
    int UtilizaTelemarketing = 0;           // 1: phones in the phones tab
    int ObrigatoriedadeTelefone = 0;        // 1: a phone is mandatory
    Variant EntidadeInicioValidaEmail;      // customers created from this date need a billing e-mail
    int AnaliseCreditoTerceiros = 0;
    int ValidarCnpjCpf = 0;
    int ValidarInscricaoEstadual = 0;
    int AprovacaoLimiteCredito = 0;         // 1: city and UF mandatory, always from the postal code
    int ValidarEnderecoCliente = 0;
    int UtilizaFolhaPagamento = 0;
    int UtilizaControleCnpjTemp = 0;        // non-zero shows "Doc. Temporário"; 1 lets an invalid document through

    // The company is abroad: the foreign masks and captions, no Brazilian checks.
    bool EmpresaNoExterior() const { return CodigoPaisEmpresa != CODIGO_PAIS_BRASIL; }
};

// The configuration row's statement and its reading.
extern const char *const SQL_CONFIG_ENTIDADE;
TConfigEntidade LeConfigEntidade(const DataSet &Config);

// --- Layout by person type ('J' legal, 'F' natural, 'E' foreign) ---------------------------

enum class EstadoPais {
    Habilitado,
    Desabilitado,
    // Disabled, but enabled for an existing entity that has no country yet.
    HabilitadoSemCodigo,
};

struct TLayoutTipoPessoa {
    bool PainelEmpresa = false;          // SEFAZ button and "Optante Simples Nacional"; else the birth-date panel
    int AlturaDadosAdicionais = 101;     // height of the additional-data group
    bool PesquisaDocumento = false;      // the document search button
    QString MascaraDocumento;            // empty: no mask
    QString RotuloDocumento;
    QString RotuloNome;
    bool CidadeUFHabilitadas = false;
    EstadoPais Pais = EstadoPais::Habilitado;
    bool LinhaRG = false;                // the identity-card row
    bool Cep = true;                     // CEP edit, its search and its mask
    bool Complemento = false;            // the complement edit (the phone rows move down)
};

TLayoutTipoPessoa LayoutTipoPessoa(QChar Tipo, const TConfigEntidade &Config);
// The index of a person type in the person-type group ("J" 0, "F" 1, "E" 2;
// -1 for anything else) and back.
int IndiceTipoPessoa(const QString &Tipo);
QString TipoPessoaDoIndice(int Indice);

// --- Checks ------------------------------------------------------------------------------------

// A refused input: the message, its box, and the field (column name) to
// focus, if any.
struct TRecusa {
    QString Mensagem;
    MsgDlgType Tipo = MsgDlgType::Error;
    QString Campo;
    QString Titulo; // empty: the box's usual caption
};

// The document check of a person type (ValidaCPF_CNPJ). CnpjValido is the
// database's CNPJ check (KAVRO_MAT.cnpj). With Aceito false the entity is not
// saved; MarcaTemporario asks for DOCUMENTO_TEMPORARIO := 1 (a document that
// fails its check digits, let through by UTILIZA_CONTROLE_CNPJ_TEMP = 1).
struct TVerificacaoDocumento {
    bool Aceito = true;
    bool MarcaTemporario = false;
    std::optional<TRecusa> Mensagem; // shown also when accepted as temporary
};
TVerificacaoDocumento VerificaDocumento(QChar Tipo, const QString &Documento, bool DocumentoTemporario,
                                        const TConfigEntidade &Config,
                                        const std::function<bool(const QString &)> &CnpjValido);
// A CPF of one repeated digit, or the CNPJ 99.999.999/9999-99, whatever the mask.
bool DocumentoDeDigitosRepetidos(QChar Tipo, const QString &Documento);
// A document edit's text holds a document to check: not empty, not blanks only, at least one digit.
bool DocumentoInformado(const QString &Texto);

// The phone rule (ValidaTelefone). Modo 0: the single phone, fax ('F') or cell
// ('C') edits ('T' the phone); Modo 1: the phones tab. Empty when accepted.
std::optional<TRecusa> VerificaTelefone(int Modo, const QString &Texto, QChar Tipo, bool UtilizaTelemarketing);

// The address without its dots and blanks; more than three characters of it
// make an address.
QString EnderecoSemPontosEBrancos(const QString &Endereco);
bool EnderecoCompleto(const QString &Endereco);

// An e-mail row as posted (empty when accepted).
std::optional<TRecusa> VerificaLinhaEmail(const QString &Tipo, const Variant &Email);
// A customer created on or after ENTIDADE_INICIO_VALIDA_EMAIL needs a billing e-mail.
bool ExigeEmailFaturamento(const Variant &Inicio, const Variant &DataCadastro, bool Cliente);

// The phone types of the phones tab, by code and description, in their order.
struct TTipoTelefone {
    const char *Codigo;
    const char *Descricao;
};
extern const TTipoTelefone TIPOS_TELEFONE[7];
QString CodigoTipoTelefone(const QString &Descricao); // empty for an unknown description
QString DescricaoTipoTelefone(const QString &Codigo);

// Texts shared by the checks and the window.
namespace TextosEntidade {
inline const char *const CPFInvalido = "CPF inválido !";
inline const char *const CNPJInvalido = "CNPJ inválido! ";
inline const char *const EmailInvalido = "Atenção! Este email é inválido! Por favor verifique!";
inline const char *const EmailFaturamento =
    "É necessário informar ao menos um Email do tipo Faturamento na Aba Email para esta Entidade!";
inline const char *const CepNaoEncontrado = "CEP não encontrado!";
inline const char *const FalhaComunicacao = "Falha na Comunicação!";
inline const char *const ProblemaCommit = "Problemas ao confirmar as alterações no Banco.\rAs alterações foram descartadas.";
// The failed commit after a detail window's own save had already committed
// part of the work: what that save stored stays, what came after is lost.
inline const char *const ProblemaCommitParcial =
    "Problemas ao confirmar as alterações no Banco.\rO que já havia sido gravado por uma janela de detalhe "
    "permanece gravado.\rForam descartadas as alterações feitas depois dessa gravação";
inline const char *const TituloAdvertencia = ".:: Advertência ::.";
inline const char *const CpfCnpjNulo = "O campo CPF/CNPJ não pode ser nulo.";
} // namespace TextosEntidade
