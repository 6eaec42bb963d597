/*
 * Decides what the tabs of a receivable title allow and which captions, colours and panels they
 * show. A check returning std::optional<Recusa> gives nullopt when the action may go on, otherwise
 * the refusal of the first test that fails, so the order of the tests picks the message. Tests
 * that depend on rights or stored lines query the database at each call; the others work from
 * their arguments, and nothing is kept between calls. In the approval part AcaoDoEstado turns the
 * stored state into an action, which feeds the caption, the hint, the question and, through
 * SituacaoDepois, the next state.
 */
#include "receivables/TituloReceberAbasRegras.h"

#include "foundation/ConsultaSQL.h"

namespace TituloReceberAbas {

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

// Padding is dropped first, so "A " counts as approved; an empty state or a lower-case "a" does
// not.
bool aprovado(const QString &s) { return s.trimmed() == QLatin1String("A"); }

} // namespace

// --- Instruction lines ---------------------------------------------------------------------------

bool PodeExcluirInstrucao(const LinhaInstrucao &L) { return L.Existe && !L.Remetida && !L.Retornada; }

bool PodeModificarInstrucao(const LinhaInstrucao &L, int AprovacaoPagamento)
{
    if (!L.Existe)
        return false;
    // Zero means the payment approval is off, and the line's approval state is then not looked at.
    if (AprovacaoPagamento == 0)
        return true;
    // Both conditions are needed to block: an approved line of a kind without approval stays
    // changeable, and so does a line still waiting. Unlike deletion, Remetida and Retornada play
    // no part here.
    return !(L.NecessitaAprovacao && aprovado(L.SituacaoAprovacao));
}

namespace {

// Ends without punctuation because the callers continue the sentence, one with a full stop, the
// other with the kind's description in quotes.
QString semPermissaoNaInstrucao(const QString &Usuario)
{
    return S("Operação não permitida! Usuário: \"") + Usuario + S("\", não tem permissão na instrução de cobrança");
}

} // namespace

// One row carries both rights, so a missing employee row takes away the kind's permission as well.
// The permission function receives the code alone; Usuario serves the employee lookup and the
// message.
std::optional<Recusa> PermissaoExcluirInstrucao(const Variant &CodigoInstrucao, const QString &Usuario)
{
    const auto q = AbreSQL(R"(SELECT COALESCE(F.PERMITE_EXCLUIR_INSTRUCOES, 0),
       KAVRO_FIN.PKG_INSTRUCAO_COBRANCA__PERMISSAO_USUARIO(CAST(:codigo AS numeric))
  FROM KAVRO_RH.FUNCIONARIO F
 WHERE F.USERNAME = :usuario)",
                           {{"codigo", CodigoInstrucao}, {"usuario", Usuario.trimmed()}});
    // A database user without an employee row deletes nothing.
    if (q->IsEmpty() || q->Fields(0).AsInteger() == 0)
        return Recusa{S("Usuário não possui permissão para excluir a Instrução !"), MsgDlgType::Information};
    if (q->Fields(1).AsInteger() == 0)
        return Recusa{semPermissaoNaInstrucao(Usuario.trimmed()) + S(".  Por favor, verifique!"), MsgDlgType::Information};
    return std::nullopt;
}

QString MensagemInstrucaoDevolucao()
{
    return S("Esta instrução foi gerada através da uma devolução financeira, utilize este programa (Devolução "
             "Financeira) para efetuar a manutenção da instrução.");
}

// The query yields a row only when the deletion is out of order. With two title-changing lines
// created at 10:00 and 11:00, the first finds 11:00 as the maximum and is refused, while the
// second equals the maximum, gets no row and passes. A kind whose ATUALIZA_TITULO is not 1 gets no
// row either, so the order does not bind it.
std::optional<Recusa> ChecaExclusaoInstrucao(const Variant &SequencialInstrucao, const Variant &IdBoletimDevolucao)
{
    // The latest title-changing line of the title must be this one.
    const Variant foraDeOrdem = ValorSQL(R"(SELECT 1
  FROM KAVRO_FIN.INSTRUCAO_TITULO I
  JOIN KAVRO_FIN.INSTRUCAO_COBRANCA IC ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA
 WHERE I.SEQUENCIAL_INSTRUCAO_RECEBER = :linha
   AND IC.ATUALIZA_TITULO = 1
   AND (SELECT MAX(X.DATA_CRIACAO)
          FROM KAVRO_FIN.INSTRUCAO_TITULO X
          JOIN KAVRO_FIN.INSTRUCAO_COBRANCA XC ON XC.CODIGO_INSTRUCAO_COBRANCA = X.CODIGO_INSTRUCAO_COBRANCA
         WHERE X.SEQUENCIAL_TITULO_RECEBER = I.SEQUENCIAL_TITULO_RECEBER
           AND XC.ATUALIZA_TITULO = 1) IS DISTINCT FROM I.DATA_CRIACAO)",
                                         {{"linha", SequencialInstrucao}});
    if (!foraDeOrdem.isNull())
        return Recusa{S("Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do titulo devem "
                        "ser excluídas de acordo com a ordem de criação das mesmas, a última criada deverá ser a primeira "
                        "a ser excluída."),
                      MsgDlgType::Error};
    if (!IdBoletimDevolucao.isNull() && !IdBoletimDevolucao.toString().trimmed().isEmpty())
        return Recusa{MensagemInstrucaoDevolucao(), MsgDlgType::Error};
    return std::nullopt;
}

std::optional<Recusa> ChecaInstrucaoAntesDeGravar(const Variant &CodigoInstrucao, const QString &Usuario)
{
    if (CodigoInstrucao.isNull() || CodigoInstrucao.toString().trimmed().isEmpty())
        return Recusa{S("É necessário informar uma instrução de cobrança! Por Favor verifique! ."), MsgDlgType::Error};
    const auto q = AbreSQL(R"(SELECT CAMPO_MODIFICACAO, DESCRICAO,
       KAVRO_FIN.PKG_INSTRUCAO_COBRANCA__PERMISSAO_USUARIO(CODIGO_INSTRUCAO_COBRANCA)
  FROM KAVRO_FIN.INSTRUCAO_COBRANCA
 WHERE CODIGO_INSTRUCAO_COBRANCA = :codigo)",
                           {{"codigo", CodigoInstrucao}});
    // An unknown code and a kind the user may not use share this refusal; without a row there is
    // no description to read, and the quotes stay empty.
    if (q->IsEmpty() || q->Fields(2).AsInteger() == 0)
        return Recusa{semPermissaoNaInstrucao(Usuario.trimmed()) + S(": \"") + (q->IsEmpty() ? QString() : q->Fields(1).AsString()) +
                          S("\".  Por favor, verifique"),
                      MsgDlgType::Information};
    if (q->Fields(0).AsString().trimmed() == QLatin1String("I"))
        return Recusa{S("ATENÇÃO: Instrução que altera a espécie de cobrança do titulo deverá ser cadastrada a partir do "
                        "programa específico para inclusão de instruções -> \"Cadastro de Instruções\""),
                      MsgDlgType::Information, false, S(".:: Atenção ::.")};
    return std::nullopt;
}

// --- Approval hand-off ------------------------------------------------------------------------------

bool MostraAprovacao(int ObrigAprovReceberManuais, int Manual, int IndiceOrigem)
{
    return ObrigAprovReceberManuais == 1 && Manual == 1 && IndiceOrigem == 0;
}

QString LegendaBotaoAprovacao(AcaoAprovacao Acao)
{
    return Acao == AcaoAprovacao::Enviar ? S("Enviar Aprovação") : S("Retornar Edição");
}

QString DicaBotaoAprovacao(AcaoAprovacao Acao)
{
    return Acao == AcaoAprovacao::Enviar ? S("Enviar Título para Aprovação") : S("Retornar Enviar Título Edição");
}

AcaoAprovacao AcaoDoEstado(const QString &Situacao)
{
    const QString s = Situacao.trimmed();
    // "N", "A", "R" and unknown states all give Retornar; for "N" it is ChecaEnvioAprovacao that
    // then stops the hand-off.
    return s.isEmpty() || s == QLatin1String("P") ? AcaoAprovacao::Enviar : AcaoAprovacao::Retornar;
}

CoresSituacao CoresDaSituacao(const QString &Situacao)
{
    const QString s = Situacao.trimmed();
    if (s == QLatin1String("N"))
        return {S("Aprovação"), QColor(Qt::yellow), QColor(Qt::black)};
    if (s == QLatin1String("A"))
        return {S("Aprovação"), QColor(0, 158, 15), QColor(Qt::white)};
    if (s == QLatin1String("R"))
        return {S("Reprovação"), QColor(Qt::red), QColor(Qt::white)};
    // Pending, empty and unknown states end here, so a new state would look like a pending one
    // until it gets its own branch.
    return {S("Aprovação"), QColor(43, 120, 228), QColor(Qt::white)};
}

// Takes no action argument, so it binds sending and returning alike. Settlement is tested first: a
// settled title that is also waiting reads the settlement message.
std::optional<Recusa> ChecaEnvioAprovacao(bool Baixado, const QString &Situacao)
{
    if (Baixado)
        return Recusa{S("Operação não permitida! O Título já foi baixado."), MsgDlgType::Error};
    if (Situacao.trimmed() == QLatin1String("N"))
        return Recusa{S("Existem Solicitações Pendentes de Aprovação para este Título! Aguarde passar pelo processo de "
                        "Aprovação para Reabrir e realizar novas alterações!."),
                      MsgDlgType::Error};
    return std::nullopt;
}

QString PerguntaAprovacao(AcaoAprovacao Acao, const QString &Situacao)
{
    // An approved state overrides Acao, because going on discards a decision already taken.
    if (aprovado(Situacao))
        return S("Título a Receber já Aprovado! Deseja Deseja remover a aprovação?");
    return S("Deseja ") + (Acao == AcaoAprovacao::Enviar ? S("Enviar para Aprovação") : S("Retornar para Edição")) +
           S(" o Título à Receber?");
}

// Only "N" and "P" come out of here: a "P" title sent becomes "N", an "A" or "R" title returned
// becomes "P". The decision itself is not made by these functions.
QString SituacaoDepois(AcaoAprovacao Acao) { return Acao == AcaoAprovacao::Enviar ? S("N") : S("P"); }

// Meant for what SituacaoDepois returns: whatever is not exactly "N" reads "Pendente", "A" and "R"
// included.
QString DescricaoSituacao(const QString &Situacao)
{
    return Situacao == QLatin1String("N") ? S("Aguardando Aprovação") : S("Pendente");
}

// --- Comments ---------------------------------------------------------------------------------------

bool PodeAlterarComentario(const QString &Autor, const QString &Usuario)
{
    return Autor.trimmed().compare(Usuario.trimmed(), Qt::CaseInsensitive) == 0;
}

bool PodeExcluirComentario(const Variant &Empresa, const QString &Autor, const QString &Usuario)
{
    // The left join keeps the parameter row when the user is not listed as a collection user;
    // U.USUARIO is then null, which the last test relies on. An inner join would also take the
    // right over own comments from such users.
    const auto q = AbreSQL(R"(SELECT COALESCE(P.BO_PERMITE_USUARIO_EXCLUIR, 0),
       COALESCE(P.BO_PERMITE_OUTROS_EXCLUIR, 0),
       U.USUARIO
  FROM KAVRO_VEN.PARAMETROS P
  LEFT JOIN KAVRO_VEN.PARAMETROS_USUARIO_COBRANCA U ON U.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND U.USUARIO = :usuario
 WHERE P.CODIGO_EMPRESA = :empresa)",
                           {{"empresa", Empresa}, {"usuario", Usuario.trimmed()}});
    if (q->IsEmpty())
        return false;
    if (q->Fields(0).AsInteger() == 1 && PodeAlterarComentario(Autor, Usuario))
        return true;
    // Not limited to other people's comments: a listed user may delete an own one through this
    // flag even when the first flag is 0.
    return q->Fields(1).AsInteger() == 1 && !q->Fields(2).IsNull();
}

// --- "Boleto" tab -----------------------------------------------------------------------------------

bool BotoesBoletoHabilitados(const TituloBoleto &T)
{
    if (T.TemEspecieCobranca && !T.TemNotaSaida && T.CalculoFaturamento == QLatin1String("METODO_A"))
        return true;
    // Either value is enough by itself, even for a title with an output invoice, since the test
    // above can only add cases.
    return T.TipoEspecie.trimmed() == QLatin1String("CO") || T.Origem.trimmed() == QLatin1String("F");
}

QString LegendaComCifra(const QString &Legenda, const QString &Cifra)
{
    return Legenda + QStringLiteral(" (") + Cifra + QStringLiteral(") ");
}

PaineisMoeda PaineisDoHistorico(const MoedasRecebimento &M)
{
    const QString liquidado = QString::fromUtf8("Liquidado");
    PaineisMoeda p;
    p.LegendaNacional = QString::fromUtf8("Moeda Nacional");
    p.LegendaLiquidado1 = p.LegendaLiquidado2 = liquidado;
    // Without a configuration row the captions keep no symbol and the panels stay hidden by their
    // defaults.
    if (!M.Existe)
        return p;
    p.LegendaNacional = LegendaComCifra(p.LegendaNacional, M.CifraNacional);
    p.LegendaEstrangeiro = M.CifraTitulo;
    // Set before the early returns below, so the foreign panel depends on the title's currency and
    // not on receipts.
    p.MostraEstrangeiro = M.MoedaTituloEstrangeira;
    const bool semRecebimentoEstrangeiro = M.CifraRecebida1.isEmpty() && M.CifraRecebida2.isEmpty();
    if (!M.TemMoedaEstrangeira1 && M.ContaMoedaInternacional == 0 && semRecebimentoEstrangeiro)
        return p;
    // Nothing received in foreign currency: a count of 2 shows both panels with the
    // configuration's symbols, and so does a count of 0 with a first foreign currency. A count of
    // 1 falls through, and the lines below hide both.
    if (M.ContaMoedaInternacional != 1 && semRecebimentoEstrangeiro) {
        p.MostraLiquidado1 = p.MostraLiquidado2 = true;
        p.LegendaLiquidado1 = LegendaComCifra(liquidado, M.CifraEstrangeira1);
        p.LegendaLiquidado2 = LegendaComCifra(liquidado, M.CifraEstrangeira2);
        return p;
    }
    // From here the panels follow the receipts: with "US$" only as the second symbol, the first
    // panel stays hidden and the second reads "Liquidado (US$) ".
    p.MostraLiquidado1 = !M.CifraRecebida1.isEmpty();
    p.MostraLiquidado2 = !M.CifraRecebida2.isEmpty();
    if (p.MostraLiquidado1)
        p.LegendaLiquidado1 = LegendaComCifra(liquidado, M.CifraRecebida1);
    if (p.MostraLiquidado2)
        p.LegendaLiquidado2 = LegendaComCifra(liquidado, M.CifraRecebida2);
    return p;
}

} // namespace TituloReceberAbas
