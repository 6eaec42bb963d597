#pragma once

// The rules behind the payable detail window's fields, without widgets: the
// header (number, companies, species, supplier, favoured party), the amounts
// of the "Documento" tab (charges and discounts that exclude one another, the
// net value, the converted values of a new title) and the checks of closing
// (minimum due period) and of re-reading a title. They work on the current
// record of a dataset with the columns of the payables list query
// (TituloPagarSQL::Lista), normally Q_TituloPagar, and write only while it is
// being edited or inserted where the window's handlers say so.

#include "platform/db/DataSet.h"

#include <QDate>
#include <QString>

#include <optional>

// --- Header ------------------------------------------------------------------------------

// The number of a title as stored: "$", "@", "^", "`", "~", "ª", "º" and "´"
// become "."; vowels with accents lose them; everything else stays.
QString NormalizaNumeroTitulo(const QString &Numero);

// The session's user may work with the company (KAVRO.EMPRESAS_PERMITIDAS).
bool EmpresaPermitida(const Variant &Empresa);
// The company's name; empty when there is none.
QString RazaoSocialEmpresa(const Variant &Empresa);

// The local company of collection of the database user in a company
// (KAVRO_FIN.PARAMETRO_LOCAL_COBRANCA); none without a row.
struct LocalCobranca {
    Variant Empresa;
    QString RazaoSocial;
};
std::optional<LocalCobranca> LocalCobrancaUsuario(const Variant &Empresa);

// The description of a species the database user may use; null when the
// code names no species or the user may not use it.
Variant DescricaoEspeciePermitida(const QString &Codigo);

// What typing a supplier found (the record's CODIGO_FORNECEDOR).
enum class EstadoFornecedor {
    Inexistente,     // no active supplier of that code: its name is cleared
    Valido,          // name, CNPJ and person type filled
    EntidadeInativa, // filled, but the supplier's entity is inactive
    Bloqueado,       // filled, but purchasing blocked the supplier
};
EstadoFornecedor PreencheFornecedor(DataSet &T);

// The contract (ID_CONTRATO) is a supplier, debt-purchase or advance contract
// of the title's supplier or of none.
bool ContratoDoFornecedor(const DataSet &T);

// The favoured party (CODIGO_FAVORECIDO) as an account the title's supplier
// registered for it: its name, document, bank, agency and account fill the
// record; false (and those texts cleared) when there is none.
bool PreencheFavorecido(DataSet &T);
// The caption and the configured edit mask of a favoured party's document by
// its person type: "CNPJ" for "J", "CPF" otherwise.
QString RotuloDocumento(const QString &TipoPessoa);
QString MascaraDocumento(const QString &TipoPessoa);

// --- Amounts ------------------------------------------------------------------------------

// What the net value of a title depends on.
struct DadosValorLiquido {
    bool Liquidado = false; // DATA_BAIXA set
    double Valor = 0, Abatimento = 0, Multa = 0, MoraDiaria = 0, ValorJuros = 0;
    double Desconto = 0, DescontoDiario = 0, TaxaBoleto = 0;
    QString TipoDesconto; // DESC_TIPO_DESCONTO: "%" or "$"
    QDate VencimentoOriginal, DataDesconto;
};
DadosValorLiquido DadosValorLiquidoDe(const DataSet &T);

// The net value on a day: the value (less the abatement) with fine, mora
// and interest once past the original due date (a Saturday or Sunday due
// date counts from the Monday after it when the day is that Monday), less
// the discount still in force and the daily discount for paying early (with
// an abatement only one of the two), plus the boleto fee; 0 once settled.
double ValorLiquido(const DadosValorLiquido &D, const QDate &Hoje);

// Charges and discounts that exclude one another; each writes only while
// the record is being edited or inserted.
// The fine percentage gives the fine.
void AplicaPercentualMulta(DataSet &T);
// The mora percentage gives the daily mora, which clears the interest value.
void AplicaPercentualMora(DataSet &T);
// The interest value clears the daily mora and its percentage.
void AplicaValorJuros(DataSet &T);
// A discount clears the daily discount and returns true; without one its
// date is cleared and false returned.
bool AplicaDesconto(DataSet &T);
// A daily discount clears the discount and its date.
void AplicaDescontoDiario(DataSet &T);

// The updated value of the stored title today (0 for a title not stored).
double ValorAtualizadoArmazenado(const Variant &Chave);
// The quote of an index on the server's date (0 for none) and its symbol.
double RetornaValorIndice(const Variant &Indice);
QString RetornaCifraMoeda(const Variant &Indice);

// A new title's converted values after its value or currency changed: total
// and title value (index 1 keeps the value as the title value), updated and
// open value, exchange rate and the day's quote. `OrigemGrupo` is the origin
// chosen in the window (a contract keeps its exchange rate).
void AtualizaValoresConvertidos(DataSet &T, const QString &OrigemGrupo);

// --- Closing and re-reading ----------------------------------------------------------------

// The minimum due period a title being closed does not keep, 0 when it
// keeps it. The local company's minimum applies, replaced by the smallest
// minimum of the commitments of its cost lines when one has one; only
// checked while the list's changes are still pending (`Pendente`) and the
// record holds no unposted change (`Alterado`); a title born of a
// conversion is exempt.
int PrazoMinimoDescumprido(const DataSet &T, bool Pendente, bool Alterado);

// The stored title read again into the record as unchanged (no write, no
// commit, no event); false when the title is not stored.
bool RecarregaTituloArmazenado(DataSet &T);

// The invoices of a title are unlinked from it (inside the caller's
// transaction).
void DesvinculaNotasTitulo(const Variant &Chave);

// --- Showing -----------------------------------------------------------------------------

// A cheque was already requested for the stored title.
bool PedidoChequeEfetuado(const Variant &Chave);
// The user's employee row lets them change the cost apportionment of an
// endorsed or approved title; none without a row.
std::optional<bool> AlteraDistribuicaoUsuario();
// What the billing method "METODO_C" reads of the stored title.
struct TituloMetodoC {
    bool recno = false; // carried over from the earlier system
    QString situacao;   // SITUACAO_APROVACAO
};
TituloMetodoC LeTituloMetodoC(const Variant &Chave);
// The currency symbols of the payment summary.
struct ResumoMoedas {
    bool existe = false; // the configuration has a row
    double moedaNacional = 0, moedaEstrangeira1 = 0;
    QString nacional, estrangeira1, pagamento1, pagamento2;
    int contaInternacional = 0;
};
ResumoMoedas LeResumoMoedas(const Variant &Chave);
