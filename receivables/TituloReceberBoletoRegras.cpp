/*
 * Decides from a SituacaoBoleto snapshot whether a boleto action on a title goes on, shows a
 * message or stops silently. Each Decide function tests in a fixed order and returns at the first
 * obstacle, so a title with several obstacles reports one. Complementing and substituting begin
 * with the same preliminary steps and then part on the receipts history: the first needs receipts,
 * the second refuses them. No database or window is touched, so the snapshot must be current when
 * it is passed in.
 */
#include "receivables/TituloReceberBoletoRegras.h"

#include "platform/types/Format.h"

namespace TituloReceberBoleto {

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

// The last value is Aborta: an Informa box merely stops the action, an Erro box is followed by the
// abort.
Decisao Informa(const QString &Texto) { return {Decisao::Mensagem, Texto, MsgDlgType::Information, false}; }
Decisao Erro(const QString &Texto) { return {Decisao::Mensagem, Texto, MsgDlgType::Error, true}; }

// The first steps "Complementar" and "Substituir" share: a stored boleto,
// an authorised invoice, a title that did not itself come from such a boleto.
Decisao Previas(const SituacaoBoleto &T, const char *Tipo)
{
    if (!T.TemBoleto)
        return Informa(S("Não é permitido gerar um complemento se não foi gerado boleto! Por favor, verifique!"));
    if (!T.NotaNaoAutorizada.isEmpty())
        return Erro(MensagemNotaNaoAutorizada(T.NotaNaoAutorizada, false));
    if (T.OrigemBoleto)
        return Erro(S("Não é permitido gerar um Boleto ") + S(Tipo) +
                    S(" de um Título que foi originado de um Boleto Substituto ou Complementar! "));
    // A default Decisao has Acao at Segue, which is how these functions say "go on".
    return {};
}

} // namespace

QString MensagemNotaNaoAutorizada(const QString &NumeroNota, bool EmLote)
{
    const QString texto = S("Só é possível visualizar o boleto se a Nota Fiscal ") + NumeroNota + S(" estiver Autorizada!");
    return EmLote ? texto : texto + S(" Por favor, verifique!");
}

QString MensagemPossuiRecebimento()
{
    return S("Operação não permitida porque o título já possui histórico de recebimento. Por favor utilize a opção "
             "Complementar!");
}

QString MensagemValorModificado()
{
    return S("Operação não permitida porque o valor original do título já foi modificado. Por favor utilize a opção "
             "Substituir ou Complementar!");
}

// The species is padded with zeros, so 12 is written as 00012.
QString InconsistenciaHomologacao(const QString &NumeroConta, double IdEspecieCobranca)
{
    return S("ATENÇÃO: Não está homologada a impressão de boleto para a conta \" ") + NumeroConta + S(" \"") +
           S(", espécie de cobrança ") + FormatFloat(QStringLiteral("00000"), IdEspecieCobranca) +
           S(" e não será possível a emissão do boleto, por favor, contacte o administrador do sistema!");
}

// TemBoleto is not asked here, unlike in the other two actions.
Decisao DecideAtualizar(const SituacaoBoleto &T)
{
    if (!T.NotaNaoAutorizada.isEmpty())
        return Erro(MensagemNotaNaoAutorizada(T.NotaNaoAutorizada, false));
    if (T.TemRecebimento)
        return Informa(MensagemPossuiRecebimento());
    if (T.ValorModificado)
        return Informa(MensagemValorModificado());
    return {};
}

Decisao DecideComplementar(const SituacaoBoleto &T)
{
    if (Decisao d = Previas(T, "Complementar"); d.Acao != Decisao::Segue)
        return d;
    if (!T.TemRecebimento)
        return Informa(S("Operação não permitida porque o título não possui histórico de recebimento! Por favor utilize "
                         "a opção Substituir!"));
    // Needs a balance as well as the removal instruction; a settled title fails here, which is why
    // the refusal below names both reasons.
    if (T.RetiradaBanco == 1 && T.ValorAtualizado > 0)
        return {};
    return Informa(S("Operação não permitida! O título não possui a instrução (") + T.CodigoInstrucaoCancelamento +
                   S(") de retirada do banco, ou já está baixado. Por favor verifique!"));
}

Decisao DecideSubstituir(const SituacaoBoleto &T)
{
    if (Decisao d = Previas(T, "Substituto"); d.Acao != Decisao::Segue)
        return d;
    if (T.TemRecebimento)
        return Informa(MensagemPossuiRecebimento());
    if (T.RetiradaBanco == 1 && T.ValorAtualizado > 0)
        return {};
    // With the instruction at 1 and a balance of 0 the title is reported as settled; at 1 with a
    // negative balance, or with a value such as 2, the action stops without a box. A value of 0
    // goes on to the missing-instruction message.
    if (T.RetiradaBanco != 0) {
        if (T.ValorAtualizado == 0)
            return Informa(S("Operação não permitida porque o título já foi baixado. Por favor verifique!"));
        return {Decisao::Nada, {}, MsgDlgType::Information, false};
    }
    return Informa(S("Operação não permitida! O título não possui a instrução (") + T.CodigoInstrucaoCancelamento +
                   S(") de retirada do banco. Por favor verifique!"));
}

} // namespace TituloReceberBoleto
