#pragma once

// The rules of an invoice's tax lines without window or database: the
// checks before an other-tax line is stored (in their order, with their
// messages), the tax value of a line from its base and rate, and the texts
// the summary shows for a tax type and a treatment.

#include "platform/db/Variant.h"

#include <QString>

#include <optional>

namespace TributacaoEntradaRegras {

extern const char *const TipoImpostoInvalido;        // "Tipo imposto inválido !"
extern const char *const RetencaoObrigatoria;
extern const char *const RetencaoNaoPermitida;
extern const char *const NaturezaObrigatoria;
extern const char *const NaturezaNaoPertenceAosItens;
extern const char *const RetencaoNaoLocalizada;
extern const char *const ImpostoNaoPermitidoNaCategoria;

enum class Icone { Erro, Aviso };

struct RecusaImposto {
    QString Mensagem;
    Icone Tipo = Icone::Erro;
    friend bool operator==(const RecusaImposto &, const RecusaImposto &) = default;
};

// What the checks of an other-tax line read.
struct FatosOutroImposto {
    // A row of the country's entry taxes allowed for the category (and, in
    // Brazil, outside the summary's taxes) exists for the line's tax type.
    bool TipoPermitido = false;
    bool PainelRetencaoVisivel = false;
    bool TemCodigoRetencao = false;
    // The retention type of the line's retention code for its tax type.
    std::optional<Variant> IdTipoRetencao;
    bool TemNatureza = false;
};

struct ResultadoOutroImposto {
    std::optional<RecusaImposto> Recusa;
    // ID_TIPO_RETENCAO_IRRF to write (null clears it), when the check reached it.
    std::optional<Variant> IdTipoRetencao;
};

// The checks before an other-tax line is stored, in order: tax type, the
// retention code required by the panel, the retention type of the code,
// the operation code. The first refusal ends them.
ResultadoOutroImposto VerificaOutroImposto(const FatosOutroImposto &F);

// Leaving the base box: rate / 100 x base, rounded to cents (halves to even),
// for values of any size. Leaving the rate box: the same, unrounded.
double ImpostoPelaBase(double Aliquota, double Base);
double ImpostoPelaAliquota(double Aliquota, double Base);

// The summary's texts of a line: tax types 1 to 4 and treatments 1 to 4
// (none for other codes).
std::optional<QString> TextoTipoImposto(int Tipo);
std::optional<QString> TextoTributacao(int Tributacao);

} // namespace TributacaoEntradaRegras
