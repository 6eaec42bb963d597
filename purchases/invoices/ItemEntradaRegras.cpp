/*
 * Decides what a purchase invoice's item, CFOP, quantities, batches and cost split may hold, from
 * values the caller has already read. The functions are pure: they share no state, read no
 * database and touch no window, so each can be called alone and gives the same answer for the same
 * input. Checks run in a fixed order and the first failure supplies the message, with the box or
 * grid column to focus where the result type has one. An empty optional means there is nothing to
 * refuse or change. Result structs can also carry an instruction to clear fields, which the caller
 * has to apply itself.
 */
#include "purchases/invoices/ItemEntradaRegras.h"

#include "purchases/taxrules/ArredondamentoFiscal.h"

#include "platform/types/Format.h"

namespace ItemEntradaRegras {

namespace {

// The messages hold accented letters, so the bytes are decoded as UTF-8 and this file has to stay
// saved in that encoding.
QString S(const char *t) { return QString::fromUtf8(t); }

// A box left null and one holding 0 count alike as not filled in; a negative value counts as
// filled.
bool vazio(const std::optional<double> &v) { return !v || *v == 0; }

} // namespace

ResultadoIcmsSt VerificaIcmsSt(const IcmsStItem &I)
{
    ResultadoIcmsSt R;
    if (I.SubstituicaoTributaria == 1) {
        if (vazio(I.Base))
            R.Recusa = RecusaItem{S("Informe Base Calculo ICMS ST "), FocoItem::BaseIcmsSt};
        else if (vazio(I.Aliquota))
            R.Recusa = RecusaItem{S("Informe Aliquota ICMS ST "), FocoItem::AliquotaIcmsSt};
        else if (vazio(I.Valor))
            R.Recusa = RecusaItem{S("Informe Valor ICMS ST "), FocoItem::ValorIcmsSt};
        return R;
    }
    // Set before the checks, so the caller can receive this instruction together with a refusal.
    R.ZeraBaseAliquota = true;
    const int formato = I.Formato.value_or(0);
    // A null format became 0 above, so null and any code other than 1 or 2 count as no format
    // chosen.
    const bool comFormato = formato == 1 || formato == 2;
    // The branches exclude each other, so the order picks the message. With Valor 50 and no
    // format, the first refuses. With format 2, BaseRetido 100, AliquotaRetido 18 and no
    // ValorRetido, the second passes and the third refuses; format 1 skips the second, needing
    // only ValorRetido.
    if (I.Valor.value_or(0) > 0 && !comFormato)
        R.Recusa = RecusaItem{S("Quando ICMS ST Sem Aproveitamento de Crédito e for informado o valor de ICMS ST, é "
                                "Obrigatório Informar o Formato!"),
                              FocoItem::FormatoIcmsSt};
    else if (formato == 2 && (vazio(I.BaseRetido) || vazio(I.AliquotaRetido)))
        R.Recusa = RecusaItem{S("Quando ICMS ST Sem Aproveitamento de Crédito e Formato ICMS/ST Apurado no Momento da "
                                "Entrada no Estabecimento, é Obrigatório Informar Base de Calculo, Aliquota e Valor!"),
                              FocoItem::FormatoIcmsSt};
    else if (comFormato && vazio(I.ValorRetido))
        R.Recusa = RecusaItem{S("Quando ICMS ST Sem Aproveitamento de Crédito for informado o Formato, é Obrigatório "
                                "Informar o valor de ICMS ST!"),
                              FocoItem::FormatoIcmsSt};
    return R;
}

ResultadoItem VerificaRemessaReducaoDifal(const FatosItem &F)
{
    ResultadoItem R;
    if (F.RealizaApontamentoRemessa == 1) {
        if (!F.SequencialNotaSaida || *F.SequencialNotaSaida == 0) {
            R.Recusa = RecusaItem{S("Operação não permitida! A Categoria Nota Entrada está configurada para Realizar "
                                    "apontamento de Retorno por Nota de Remessa, portanto, torna-se obrigatório o "
                                    "preenchimento da Nota Remessa!"),
                                  FocoItem::NotaRemessa};
            return R;
        }
    } else {
        // True only when there is a note to clear. It is kept if a later check refuses, so both
        // can come back together.
        R.LimpaNotaRemessa = F.SequencialNotaSaida.has_value();
    }
    // An item without a CST skips both the lookup result and the reduction check, but still
    // reaches the DIFAL check below.
    if (!F.Cst.isEmpty()) {
        if (!F.CstCadastrado) {
            R.Recusa = RecusaItem{S("Código Situação Tributária ICMS inválido!"), FocoItem::Nenhum};
            return R;
        }
        if (F.CodigoTipoReducao > 0 && F.ReducaoIcms.value_or(0) == 0) {
            R.Recusa = RecusaItem{S("Atenção! Para CST de ICMS que utilize Redução da Base de Cálculo, é necessário "
                                    "informar a Aliquota de Redução."),
                                  FocoItem::ReducaoIcms};
            return R;
        }
    }
    // Null rates count as 0: form "D" with a differential of 6 and no internal rate is refused,
    // while a differential of 0 or null needs no internal rate.
    if (F.FormaCalculoDifal == QLatin1String("D") && F.DiferencialAliquota.value_or(0) > 0 &&
        F.AliquotaIcmsInterno.value_or(0) <= 0)
        R.Recusa = RecusaItem{S("Atenção! Para Forma de Base Calculo Dupla é necessário Informar a Aliquota Interna "
                                "referente ao Diferencial de Alíquota."),
                              FocoItem::AliquotaInterna};
    return R;
}

const char *const PerguntaTributacaoManual =
    "Existem tributações que foram alteradas manualmente, devido a essa alteração as tributações serão "
    "reprocessadas e as alterações manuais serão perdidas, deseja continuar?";

AcaoDesconto DecideDesconto(double Novo, double Antigo, int ItensComFlag, int MaiorFlag)
{
    // Two values of 0 or below both mean no discount, so going from 0 to -1 does nothing. Removing
    // a discount does count: from 15 to 0 with 3 flagged items goes on to the line below, which
    // asks first if the largest flag is 1 and otherwise spreads at once.
    if (Novo == Antigo || (Novo <= 0 && Antigo <= 0) || ItensComFlag <= 0)
        return AcaoDesconto::Nenhuma;
    return MaiorFlag == 1 ? AcaoDesconto::Pergunta : AcaoDesconto::Rateia;
}

ListaCfop EscopoDaPesquisaCfop(bool Frete, const QString &UfEmpresa, const QString &UfCliFor)
{
    if (Frete)
        return ListaCfop::Todas;
    if (UfEmpresa == UfCliFor)
        return ListaCfop::DentroDoEstado;
    if (UfCliFor == QLatin1String("EX"))
        return ListaCfop::ExportacaoImportacao;
    return ListaCfop::ForaDoEstado;
}

const char *TipoNaturezaDaLista(ListaCfop Lista)
{
    switch (Lista) {
    case ListaCfop::DentroDoEstado: return "DE";
    case ListaCfop::ExportacaoImportacao: return "EI";
    case ListaCfop::ForaDoEstado: return "FE";
    case ListaCfop::Todas: break;
    }
    // Reached by the list of every CFOP, which has no scope code; callers must test for null
    // before making a string of it.
    return nullptr;
}

std::optional<QString> RecusaEscopoCfop(bool Frete, const QString &UfEmpresa, const QString &UfCliFor,
                                        const QString &TipoNatureza, ArtigoCfop Artigo)
{
    if (Frete)
        return std::nullopt;
    const QString artigo = Artigo == ArtigoCfop::Este ? QStringLiteral("este") : QStringLiteral("esta");
    const bool exterior = UfCliFor == QLatin1String("EX");
    if (UfEmpresa == UfCliFor && TipoNatureza != QLatin1String("DE"))
        return S("Não pode utilizar %1 CFOP, pois não é de Dentro do Estado!").arg(artigo);
    if (exterior && TipoNatureza != QLatin1String("EI"))
        return S("Não pode utilizar esta CFOP, pois não é Exportação/Importação !");
    // A foreign party also differs from the company's state, so it is excluded here; otherwise a
    // CFOP of scope "EI" that passed the check above would be refused. For "SP" against "MG", a
    // "DE" CFOP gets past the first two checks and is refused here.
    if (UfEmpresa != UfCliFor && TipoNatureza != QLatin1String("FE") && !exterior)
        return S("Não pode utilizar %1 CFOP, pois não é Fora do Estado!").arg(artigo);
    return std::nullopt;
}

std::optional<int> OperacaoStDief(double ValorIcmsSt, double ValorIcmsStRetido, std::optional<int> ComSt,
                                  std::optional<int> SemSt)
{
    // One positive value is enough for the code with ST: 0 and 12.5 give ComSt. The chosen code
    // may itself be empty and is returned as it is.
    return ValorIcmsSt <= 0 && ValorIcmsStRetido <= 0 ? SemSt : ComSt;
}

std::optional<double> ConverteQuantidade(double QuantidadeCompra, double QuantidadeNaAbertura, double Fator)
{
    // Only the new quantity is rounded for the comparison, so the opening one must arrive rounded
    // the same way or an untouched box would look changed. The product below uses the unrounded
    // quantity: 3 with factor 12, opened at 2, gives 36.
    if (QuantidadeCompra == 0 || taxrules::Redonda(QuantidadeCompra, 4) == QuantidadeNaAbertura)
        return std::nullopt;
    return Fator * QuantidadeCompra;
}

const char *const QuantidadeEstoqueZero = "Quantidade de estoque deve ser maior que ZERO !";

bool QuantidadeEstoqueAceita(double QuantidadeUnd, const QString &TipoMaterial)
{
    return QuantidadeUnd > 0 || TipoMaterial == QLatin1String("S");
}

bool UsaLotes(const QString &UtilizaLoteValidade, double Transferencia, const QString &Situacao)
{
    return UtilizaLoteValidade == QLatin1String("S") && Transferencia == 0 && Situacao != QLatin1String("C") &&
           Situacao != QLatin1String("R");
}

std::optional<RecusaLote> VerificaLote(const Lote &L, const QDateTime &Agora)
{
    if (L.Quantidade.value_or(0) == 0)
        return RecusaLote{S("Quantidade do Lote não pode ser zero! "), 4};
    if (!L.Validade)
        return RecusaLote{S("Data de Validade não pode ser nula! "), 5};
    if (L.NumeroLoteFabrica.isEmpty())
        return RecusaLote{S("Número do Lote não pode ser nulo! "), 6};
    // The date is dereferenced here, so the null check above must stay ahead of it. The expiry
    // counts from midnight at its start: at 08:00 on the 10th, a batch expiring on the 10th is
    // refused and one expiring on the 11th passes.
    if (QDateTime(*L.Validade, QTime(0, 0)) <= Agora)
        return RecusaLote{S("Data de Validade tem que ser maior que a Data Atual !"), 5};
    if (!L.SequencialItemEntrada)
        return RecusaLote{S("Sequencial Item Entrada não pode ser nulo !"), -1};
    return std::nullopt;
}

const char *const LoteDivergente = "Quantidade da Nota divergente da Quantidade do Lote!";
const char *const LoteMaiorQueNota = "Quantidade do Lote não pode ser maior que a Quantidade da Nota !";

double ValorEsperadoRateio(double ValorTotal, double DescontoNota, double DescontosDaNota, double ProdutosEServicos,
                           double ValorFrete, double DespesasAcessorias)
{
    // The discount share comes off only when both invoice totals are positive. With a total of
    // 100, a share of 10, freight 5 and expenses 2, the result is 97, or 107 when the invoice has
    // no discount.
    const double base = DescontosDaNota <= 0 || ProdutosEServicos <= 0 ? ValorTotal : ValorTotal - DescontoNota;
    return base + ValorFrete + DespesasAcessorias;
}

std::optional<QString> DivergenciaRateioItem(double Distribuido, double Esperado, double ValorTotal)
{
    const QString formato = QStringLiteral("##,###,###,##0.00");
    const QString distribuido = FormatFloat(formato, Distribuido);
    const QString esperado = ValorTotal == 0 ? QString() : FormatFloat(formato, Esperado);
    // Comparing the formatted texts ignores differences that vanish at two decimals, so 97.001
    // matches 97; comparing the doubles would report such remainders.
    if (distribuido == esperado)
        return std::nullopt;
    return S("O total do rateio custo ( ") + distribuido + S(" ) não confere com o \r\nvalor da nota ( ") + esperado +
           S(" ) !");
}

} // namespace ItemEntradaRegras
