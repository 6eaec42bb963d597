/*
 * Holds the checks, amounts and texts of an invoice's tax lines as functions over values already
 * read. VerificaOutroImposto walks through FatosOutroImposto in a fixed order and returns the
 * first refusal together with the retention type to write; the caller gathers the facts, shows the
 * message and stores the line. The message constants are UTF-8 bytes and become QString in recusa.
 */
#include "purchases/invoices/TributacaoEntradaRegras.h"

#include "purchases/taxrules/ArredondamentoFiscal.h"

namespace TributacaoEntradaRegras {

const char *const TipoImpostoInvalido = "Tipo imposto inválido !";
const char *const RetencaoObrigatoria = "Atenção! É obrigatório informar o Código de Retenção. Por favor verifique.";
const char *const RetencaoNaoPermitida =
    "Atenção! Este tipo de retenção não é permitido para este imposto! Verifique o cadastro de Tipo Imposto!";
const char *const NaturezaObrigatoria = "É obrigatório informar a Natureza de Operação! Por favor Verifique!";
const char *const NaturezaNaoPertenceAosItens =
    "Natureza de Operação informada não pertence a nenhum dos itens da nota! Por favor verifique!";
const char *const RetencaoNaoLocalizada = "Atenção! Código Retenção não localizado. Por favor verifique.";
const char *const ImpostoNaoPermitidoNaCategoria =
    "Atenção! Este tipo de imposto não é permitido para esta operação de entrada! Verifique o cadastro de Tipo Imposto!";

namespace {
RecusaImposto recusa(const char *Texto, Icone Tipo) { return {QString::fromUtf8(Texto), Tipo}; }
} // namespace

ResultadoOutroImposto VerificaOutroImposto(const FatosOutroImposto &F)
{
    ResultadoOutroImposto r;
    if (!F.TipoPermitido) {
        r.Recusa = recusa(TipoImpostoInvalido, Icone::Erro);
        return r;
    }
    // The code is demanded only while the retention panel shows; with the panel hidden, a line
    // without a code goes on to the next test.
    if (F.PainelRetencaoVisivel && !F.TemCodigoRetencao) {
        r.Recusa = recusa(RetencaoObrigatoria, Icone::Aviso);
        return r;
    }
    // Without a code the optional holds a null Variant, which tells the caller to clear the
    // column. An optional left empty means that the checks stopped earlier and there is nothing to
    // write.
    if (!F.TemCodigoRetencao) {
        r.IdTipoRetencao = Variant();
    } else if (F.IdTipoRetencao) {
        r.IdTipoRetencao = *F.IdTipoRetencao;
    } else {
        r.Recusa = recusa(RetencaoNaoPermitida, Icone::Aviso);
        return r;
    }
    // This refusal comes after the retention type was set, so a result can carry both; test Recusa
    // before using IdTipoRetencao.
    if (!F.TemNatureza)
        r.Recusa = recusa(NaturezaObrigatoria, Icone::Aviso);
    return r;
}

// Example: rate 12 on base 150.55 is 18.066, which becomes 18.07 here and stays 18.066 in
// ImpostoPelaAliquota.
double ImpostoPelaBase(double Aliquota, double Base) { return taxrules::RedondaValores(Aliquota / 100 * Base, 2); }

double ImpostoPelaAliquota(double Aliquota, double Base) { return Aliquota / 100 * Base; }

std::optional<QString> TextoTipoImposto(int Tipo)
{
    switch (Tipo) {
    case 1: return QStringLiteral("ICMS");
    case 2: return QStringLiteral("IPI");
    case 3: return QStringLiteral("PIS");
    case 4: return QStringLiteral("COFINS");
    default: return std::nullopt;
    }
}

std::optional<QString> TextoTributacao(int Tributacao)
{
    switch (Tributacao) {
    case 1: return QStringLiteral("Tributado");
    case 2: return QStringLiteral("Isentas");
    case 3: return QStringLiteral("Outras");
    case 4: return QString::fromUtf8("Diferença");
    default: return std::nullopt;
    }
}

} // namespace TributacaoEntradaRegras
