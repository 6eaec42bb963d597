/*
 * Checks an invoice header before it is saved and returns the first refusal, with its step number,
 * message, the box to focus and whether the data tab is concerned. The caller gathers the typed
 * values, the stored document and the lookups into a ContextoGravacao; VerificaCabecalho passes it
 * to one small function per step, in order. None of them changes the context. LimpaObjetoCusto and
 * NotaRepetida stand outside that list: the first tells the caller whether to clear the cost
 * object, the second only builds the refusal for a duplicate.
 */
#include "purchases/invoices/NotasEntradaGravacao.h"

#include "foundation/U_KAVRO.h"
#include "platform/types/DateTime.h"

#include <functional>

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

using Resultado = std::optional<RecusaCabecalho>;

// The result is filled by position, so the argument order must follow the fields of
// RecusaCabecalho. The fourth value, false here and true in aviso, is what tells the two kinds
// apart.
RecusaCabecalho erro(int passo, const QString &mensagem, FocoCabecalho foco = FocoCabecalho::Nenhum,
                     bool abaDados = false)
{
    return {passo, mensagem, foco, false, abaDados};
}

RecusaCabecalho aviso(int passo, const QString &mensagem, FocoCabecalho foco, bool abaDados)
{
    return {passo, mensagem, foco, true, abaDados};
}

Resultado modelo(const ContextoGravacao &c)
{
    if (c.Modelo.isEmpty())
        return erro(1, S("É necessário informar o Modelo do Documento na Aba Dados! "), FocoCabecalho::ModeloDocumento,
                    true);
    return {};
}

// Compares the typed identity with the stored one, so an invoice not stored yet passes at once.
Resultado documentoTransmitido(const ContextoGravacao &c)
{
    if (!c.Gravado)
        return {};
    const DocumentoGravado &g = *c.Gravado;
    // Covers a change of number alone on a document in situation 'A'. Going from 100 to 101 with
    // species, series, company and supplier unchanged is refused.
    if (g.Numero != c.Numero && g.Situacao == QLatin1String("A") && g.Especie == c.Especie && g.Serie == c.Serie &&
        g.Empresa == c.Empresa && g.Fornecedor == c.Fornecedor)
        return erro(2, S("Esta nota já foi transmitida, impossível alterar sua numeração!"), FocoCabecalho::Numero);
    // Uses the flag of the stored document and ignores its situation: moving series 1 to 2 is
    // refused even if the number stays.
    if ((g.Numero != c.Numero || g.Especie != c.Especie || g.Serie != c.Serie) && g.ImprimeNotaDevolucao == 1)
        return erro(2,
                    S("Não é permitido alterar série, espécie ou numeração de notas quando Categoria Imprime Nota "
                      "Devolução! Pois notas com esta opção são transmitidas!"),
                    FocoCabecalho::Numero);
    return {};
}

// Runs only when the emission date was changed and the setting is 1. With the last order issued on
// the 8th, moving the emission from the 10th to the 5th is refused, while the 8th itself passes.
Resultado emissaoOrdens(const ContextoGravacao &c)
{
    if (c.Emissao != c.EmissaoAntes && c.ValidarEmissaoOrdemCompra == 1 && c.UltimaEmissaoOrdem &&
        *c.UltimaEmissaoOrdem > c.Emissao)
        return erro(4, S("ATENÇÃO: Há orden(s) de compra(s) com a emissão maior que a emissão da nota !"));
    return {};
}

// The same day is allowed, and the check waits until both dates are filled in.
Resultado emissaoEntrada(const ContextoGravacao &c)
{
    if (c.Entrada.isValid() && c.Emissao.isValid() && c.Entrada < c.Emissao)
        return erro(5, S("ATENÇÃO: A data emissão da nota não pode ser maior que a data entrada!"));
    return {};
}

// Every returned order is compared (the first one billed after the
// emission is named), not just whichever row came first.
Resultado pedidosDevolvidos(const ContextoGravacao &c)
{
    // An order without a billing date is passed over, and billing on the emission day itself is
    // accepted.
    for (const PedidoDevolvido &p : c.Pedidos)
        if (p.Faturamento.isValid() && p.Faturamento > c.Emissao)
            return erro(6, S("ATENÇÃO: A data emissão da nota de devolução não pode ser menor que a data faturamento "
                             "do pedido devolvido! Pedido: ") +
                               QString::number(p.Numero) + S(" Data Faturamento: ") +
                               p.Faturamento.toString(QStringLiteral("dd/MM/yyyy")));
    return {};
}

// Applies to the unified chart only, reading answers the caller has already put in the context.
// The visibility test is skipped while no commitment is given, as there is no account to look for.
Resultado contaContabil(const ContextoGravacao &c)
{
    if (!c.PlanoContasUnificado)
        return {};
    if (c.PossuiObjetoCusto >= 1 && !c.ObjetoCustoDaConta)
        return erro(7, S("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "));
    if (!c.Empenho.isEmpty() && !c.ContaVisivel)
        return erro(7, S("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
                         "É necessário configurá-la no cadastro de Plano de Contas! "));
    return {};
}

// Changing category is allowed as long as both flags stay equal. The new category's flag picks the
// wording: from 1 to 0 the message says the old one prints and the new one does not.
Resultado trocaCategoria(const ContextoGravacao &c)
{
    if (c.Categoria == c.CategoriaAntes)
        return {};
    const QString antiga = QString::number(qint64(c.CategoriaAntes));
    const QString nova = QString::number(qint64(c.Categoria));
    if (c.FlagsAntes.ImprimeNotaDevolucao != c.Flags.ImprimeNotaDevolucao)
        return erro(8, c.Flags.ImprimeNotaDevolucao == 0
                           ? S("Não é possível alterar a categoria ") + antiga + S(" que imprime nota, para a ") + nova +
                                 S(" que não imprime!")
                           : S("Não é possível alterar a categoria ") + antiga + S(" que não imprime nota, para a ") +
                                 nova + S(" que imprime!"));
    if (c.FlagsAntes.ControlePatrimonial != c.Flags.ControlePatrimonial)
        return erro(8, c.Flags.ControlePatrimonial == 0
                           ? S("Não é possível alterar a categoria ") + antiga + S(" que Gera Patrimonio/Bem, para a ") +
                                 nova + S(" que Não Gera Patrimonio/Bem!")
                           : S("Não é possível alterar a categoria ") + antiga +
                                 S(" que Não Gera Patrimonio/Bem, para a ") + nova + S(" que Gera Patrimonio/Bem!"));
    return {};
}

// The order matters: each test secures a value that the key validation at the end needs, namely
// the key, a numeric series and the state's agency code.
Resultado chaveAcesso(const ContextoGravacao &c)
{
    if (!c.ChaveHabilitada)
        return {};
    if (c.Chave.trimmed().isEmpty())
        return aviso(9, S("Para o Modelo de Documento Digitado é Obrigatório Informar a Chave de Acesso!"),
                     FocoCabecalho::ChaveAcesso, true);
    bool serieNumerica = false;
    // Blanks around the series are ignored and leading zeros drop out, so "001" becomes 1; "A1" or
    // an empty series fails the conversion.
    const int serie = c.Serie.trimmed().toInt(&serieNumerica);
    if (!serieNumerica)
        return aviso(9, S("Para Documento Eletrônico é Permitido Apenas Série Numérica, Por Favor Verifique!"),
                     FocoCabecalho::Serie, true);
    // This refusal and the next one point to no box or tab, because the correction belongs in the
    // supplier's or state's registration.
    if (!c.EstadoCadastrado)
        return aviso(9, S("Estado (") + c.UF +
                            S(") Informado no Cadastro do fornecedor, Não Informado no Cadastro de Estado, Por Favor "
                              "Verifique o Cadastro!"),
                     FocoCabecalho::Nenhum, false);
    if (c.OrgaoSefaz == 0)
        return aviso(9, S("É Necessário informar o Código do Orgão Sefaz para o Estado ") + c.UF +
                            S(", Essa Código deve ser informado no Cadastro de estado!"),
                     FocoCabecalho::Nenhum, false);
    // The validator answers with text: empty means it found nothing, otherwise the text itself
    // becomes the message.
    const QString achados = ValidaChaveAcesso(c.Chave, c.OrgaoSefaz, c.CnpjFornecedor, DateTime::fromQDate(c.Emissao),
                                              c.Modelo.trimmed().toInt(), serie, int(c.Numero));
    if (!achados.isEmpty())
        return aviso(9, achados, FocoCabecalho::ChaveAcesso, true);
    return {};
}

} // namespace

// The array order decides which message the user sees when several rules fail, since the loop
// stops at the first refusal. Keep it in line with the step numbers inside the functions.
std::optional<RecusaCabecalho> VerificaCabecalho(const ContextoGravacao &Contexto)
{
    // Step 3 (the sender codes) refuses nothing: the list applies it.
    const std::function<Resultado(const ContextoGravacao &)> verificacoes[] = {
        modelo, documentoTransmitido, emissaoOrdens, emissaoEntrada, pedidosDevolvidos,
        contaContabil, trocaCategoria, chaveAcesso};
    for (const auto &v : verificacoes)
        if (Resultado r = v(Contexto))
            return r;
    return {};
}

// Only answers the question; the clearing is left to the caller. It is false when no cost object
// was given, so there is nothing to do in that case.
bool LimpaObjetoCusto(const ContextoGravacao &Contexto)
{
    return Contexto.PlanoContasUnificado && Contexto.PossuiCentroCusto == 0 && Contexto.ObjetoCustoInformado;
}

// Does no search of its own: the caller must already have found the other invoice and passes its
// number as Outra, shown as the Senha in the message.
RecusaCabecalho NotaRepetida(qint64 Numero, const QString &Serie, const QString &Modelo, qint64 Outra)
{
    return erro(10,
                S("Já existe a nota de entrada ") + QString::number(Numero) + S(" série ") + Serie + S(" modelo ") +
                    Modelo + S(" deste fornecedor nesta empresa (Senha ") + QString::number(Outra) +
                    S(")! Uma nota de compra é lançada uma só vez."),
                FocoCabecalho::Numero, true);
}
