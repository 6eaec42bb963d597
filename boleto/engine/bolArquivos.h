#pragma once

// Private to the engine: the collection files (remittance and return) of the
// banks, and what their writers and readers share.
//
// Every bank plug-in answers GerarRemessa and LerRetorno through the entry its
// code has in one table (RemessaRetorno.cpp): the banks with real files
// (341 and 653 in CNAB 400, 104 in CNAB 240 and CNAB 400), the banks that
// refuse with a message, and the banks that do nothing. Field positions live
// in the record tables of each layout unit; FixedRecord writes and reads them.

#include "boleto/engine/bolCobranca.h"

#include "platform/types/FixedRecord.h"

#include <initializer_list>
#include <optional>
#include <utility>

// The collection files of one bank.
class TbolArquivoCobranca
{
public:
    virtual ~TbolArquivoCobranca() = default;
    // True when Remessa holds the lines of a file to save.
    virtual bool GerarRemessa(TbolCobranca &ACobranca, QStringList &Remessa) const = 0;
    virtual bool LerRetorno(TbolCobranca &ACobranca, const QStringList &Retorno) const = 0;
};

// The entry of a registered bank code ("341"); nullptr when it has none.
const TbolArquivoCobranca *ArquivoCobrancaDoBanco(QStringView ACodigo);

// The layouts with real files, one instance each (Cnab400_341.cpp, Cnab_104.cpp).
const TbolArquivoCobranca &ArquivoCobrancaItau();     // 341
const TbolArquivoCobranca &ArquivoCobrancaIndusval(); // 653
const TbolArquivoCobranca &ArquivoCobrancaCaixa();    // 104

// ---------------------------------------------------------------------------
// Writing

// A record being written. Alphanumeric fields of these layouts are fitted the
// way the boleto engine fits every bank field (FormatarTexto: upper case,
// accents folded, any other character outside the bank set blanked, cut to the
// field), so they are declared textAsIs and filled through x().
class TbolRegistro : public FixedRecord
{
public:
    using FixedRecord::FixedRecord;

    template <class T> TbolRegistro &set(std::string_view ACampo, T &&AValor)
    {
        FixedRecord::set(ACampo, std::forward<T>(AValor));
        return *this;
    }

    // X(N): left-aligned (or right-aligned when the table says so), filled with
    // AFill.
    TbolRegistro &x(std::string_view ACampo, const QString &AValor, QChar AFill = u' ');
    // 9(N) of a text value: the value fitted as FormatarTexto does (last N kept).
    TbolRegistro &n(std::string_view ACampo, const QString &AValor);
    // The payer's address in the fields every layout names alike: ENDERECO
    // ("Rua Numero Complemento"), BAIRRO, CEP (left-aligned, zero-filled),
    // CIDADE and ESTADO.
    TbolRegistro &endereco(const TbolEndereco &AEndereco);
};
// The bank code of the title's account fitted to three digits ("41" gives "041").
QString CodigoBancoTitulo(const TbolTitulo &ATitulo);

// A code of a small enumeration table; nullopt when the value has none.
template <class E, class C> std::optional<C> Codigo(std::initializer_list<std::pair<E, C>> ATabela, E AValor)
{
    for (const auto &[valor, codigo] : ATabela)
        if (valor == AValor)
            return codigo;
    return std::nullopt;
}

// "Ocorrência inválida em remessa - Nosso número: %s / Seu número: %s"
[[noreturn]] void OcorrenciaInvalida(const TbolTitulo &ATitulo);

// Whole days from the due date to a later protest or write-off date, refused
// when they do not fit the field's ADigitos digits: a count cut to its last
// digits would send the bank another instruction than the one given.
int DiasAposVencimento(const TbolTitulo &ATitulo, const DateTime &AData, int ADigitos,
                       const QString &AInstrucao);

// ---------------------------------------------------------------------------
// Reading

// Lines are read as the bank files come: a line shorter than its record is
// taken as blank-filled (LineLength::Lenient). The place names the collection's
// file and the line (from 1) for every conversion error.
FixedRecord LerRegistro(const RecordLayout &ALayout, const TbolCobranca &ACobranca,
                        const QStringList &ALinhas, int AIndice);
template <std::size_t N>
FixedRecord LerRegistro(const RecordTable<N> &ATabela, const TbolCobranca &ACobranca,
                        const QStringList &ALinhas, int AIndice)
{
    return LerRegistro(RecordLayout(ATabela), ACobranca, ALinhas, AIndice);
}

// A number or amount whose field the bank may fill with blanks around the
// digits: the trimmed digits converted; anything else is the field's
// conversion error.
std::int64_t NumeroAparado(const FixedRecord &ARegistro, std::string_view ACampo);
Currency ValorAparado(const FixedRecord &ARegistro, std::string_view ACampo);

// "1"/"01" natural person, "2"/"02" company, anything else other.
TTipoInscricao TipoInscricaoLido(const QString &ACodigo);

// The return occurrences of a bank: code read as a number to the occurrence;
// every other number is toRetornoOutrasOcorrencias.
struct TbolOcorrenciaLida {
    int Primeiro;
    int Ultimo;
    TTipoOcorrencia Ocorrencia;
};
TTipoOcorrencia OcorrenciaLida(std::initializer_list<TbolOcorrenciaLida> ATabela, std::int64_t ACodigo);
