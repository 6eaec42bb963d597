/*
 * Decides whether the tax codes of an entry-invoice item are accepted and computes its relief and
 * DIFAL figures from facts the caller has already read. Each check returns a result holding the
 * verdict, an optional message and, for the tax situations, the box states; nothing is shown or
 * applied here. ValidaCodigosTributariosItem chains the checks for saving and passes on the first
 * refusal. The DIFAL part filters and ranks the rule rows to pick a method, which the caller can
 * hand to CalculaBaseValorDifal together with an implementation of the base and value functions.
 * No state is kept between calls.
 */
#include "purchases/taxrules/U_NotaEntradaRotinas.h"

#include "purchases/taxrules/ArredondamentoFiscal.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace taxrules {

namespace {

MensagemFiscal Erro(const QString &Texto)
{
    return {Texto, TipoMensagem::Erro, {}};
}

// Sets only the message: the defaults of ResultadoSituacao already mean refused, boxes Inalterada
// and no release, so a refusal built here leaves the window's boxes as they are.
ResultadoSituacao Recusa(const QString &Texto)
{
    ResultadoSituacao R;
    R.Mensagem = Erro(Texto);
    return R;
}

// "0 or less": an empty field counts as 0 or less.
bool ZeroOuMenos(const std::optional<double> &V)
{
    return !V || *V <= 0;
}

std::optional<EstadoLiberacao> Liberacao(bool Permitida, MarcadorLiberacao Marcador)
{
    // An absent marker is not the same as an unticked one: std::nullopt gives no release state at
    // all, while false still gives one, locked and with the check box enabled or disabled by the
    // rule.
    if (!Marcador)
        return std::nullopt;
    return ArranjaLiberacao(Permitida, *Marcador);
}

} // namespace

EstadoLiberacao ArranjaLiberacao(bool Permitida, bool Marcado)
{
    EstadoLiberacao E;
    E.MarcadorHabilitado = Permitida;
    // A tick does not survive a rule that forbids release: Permitida false with Marcado true comes
    // back unticked, disabled and locked.
    E.Marcado = Permitida && Marcado;
    E.Liberada = E.Marcado;
    return E;
}

std::optional<EstadoLiberacao> AtualizaLiberacaoCampo(MarcadorLiberacao Marcador)
{
    if (!Marcador)
        return std::nullopt;
    // MarcadorHabilitado keeps its default of true, so this path never disables the check box,
    // unlike ArranjaLiberacao.
    EstadoLiberacao E;
    E.Marcado = *Marcador;
    E.Liberada = *Marcador;
    return E;
}

std::optional<EstadoLiberacao> LiberaValorISS(std::optional<double> Base, std::optional<double> Aliquota,
                                              MarcadorLiberacao Marcador)
{
    // Both must be above 0: a base of 100 with a rate of 0 locks the value and unticks the check
    // box.
    return Liberacao(!ZeroOuMenos(Base) && !ZeroOuMenos(Aliquota), Marcador);
}

ResultadoSituacao ValidaSituacaoTributariaICMS(const std::optional<SituacaoICMS> &Linha, const QString &Cst,
                                               bool AoGravar, const CaixasValor &Caixas,
                                               MarcadorLiberacao Marcador, int Transferencia,
                                               int RegimeEspecial)
{
    if (!Linha)
        return Recusa(QStringLiteral("Código Situação Tributária de ICMS não cadastrado. Por Favor verifique!"));
    const bool Tributado = Linha->CodigoTipoTributacao == 1;
    // The amounts are tested only on saving, so a code can be chosen while rate and value are
    // still empty. The rate is required even where the CST allows deferral; only the value is
    // excused.
    if (AoGravar && Tributado) {
        if (ZeroOuMenos(Caixas.Aliquota))
            return Recusa(QStringLiteral("A alíquota de ICMS deve ser maior que zero. Por favor verifique!"));
        // An ICMS deferred in full may have no value.
        if (ZeroOuMenos(Caixas.Valor) && Linha->Diferimento == 0)
            return Recusa(QStringLiteral("O valor de ICMS deve ser maior que zero. Por favor verifique!"));
    }

    const bool Excecao = Transferencia == 1 || RegimeEspecial == 1;
    const bool Cst090 = Cst == QStringLiteral("090");
    ResultadoSituacao R;
    R.Aceita = true;
    // Only an untaxed code can close the boxes. While editing, it closes them when both invoice
    // flags are 0. With either flag at 1 it closes them both while editing and on saving, unless
    // the code is "090", which stays open for typing. On saving with both flags 0 the state is
    // Aberta.
    const bool Fecha = !Tributado
                       && ((!AoGravar && Transferencia == 0 && RegimeEspecial == 0) || (Excecao && !Cst090));
    R.Caixas = Fecha ? EstadoCaixa::Fechada : EstadoCaixa::Aberta;
    // Release is decided apart from Caixas: an untaxed code saved with both flags 0 reports
    // Aberta, yet its value box may not be released.
    R.Liberacao = Liberacao(Tributado || (Excecao && Cst090), Marcador);
    return R;
}

ResultadoSituacao ValidaSituacaoTributariaIPI(const std::optional<SituacaoIPIouPisCofins> &Linha, bool AoGravar,
                                              const CaixasValor &Caixas, MarcadorLiberacao Marcador)
{
    if (!Linha)
        return Recusa(QStringLiteral("Código Situação Tributária de IPI não cadastrado. Por Favor verifique!"));
    // The entry test runs while editing too, before any amount is looked at.
    if (Linha->Operacao != QStringLiteral("E"))
        return Recusa(QStringLiteral(
            "Código Situação Tributária de IPI informado não é de operações de entrada. Por Favor verifique!"));
    const bool Tributado = Linha->CodigoTipoTributacao == 1;
    // A taxed code flagged as zero rate skips both amount tests, since a rate of 0 is then
    // legitimate.
    if (AoGravar && Tributado && Linha->TributadoAliquotaZero == 0) {
        if (ZeroOuMenos(Caixas.Aliquota))
            return Recusa(QStringLiteral("A alíquota de IPI deve ser maior que zero. Por favor verifique!"));
        if (ZeroOuMenos(Caixas.Valor))
            return Recusa(QStringLiteral("O valor de IPI deve ser maior que zero. Por favor verifique!"));
    }
    ResultadoSituacao R;
    R.Aceita = true;
    R.Caixas = AoGravar || (Tributado && Linha->TributadoAliquotaZero != 1) ? EstadoCaixa::Aberta
                                                                             : EstadoCaixa::Fechada;
    // Depends on the type alone: a taxed zero-rate code closes the rate box while editing but
    // still allows the value's release.
    R.Liberacao = Liberacao(Tributado, Marcador);
    return R;
}

ResultadoSituacao ValidaSituacaoTributariaPisCofins(const std::optional<SituacaoIPIouPisCofins> &Linha,
                                                    bool AoGravar, const CaixasValor &Pis,
                                                    const CaixasValor &Cofins, MarcadorLiberacao MarcadorPis,
                                                    MarcadorLiberacao MarcadorCofins)
{
    if (!Linha)
        return Recusa(
            QStringLiteral("Código Situação Tributária de PIS/Cofins não cadastrado. Por Favor verifique!"));
    const int Tipo = Linha->CodigoTipoTributacao;
    // Starts as refused, and only the last two branches below accept. Their order matters: the
    // refusals come first, and the zero-rate flag is tested before types 1 and 3, so a type 1 code
    // with the flag at 1 closes the boxes instead of opening them. Type 3 is accepted on saving
    // without an amount test.
    ResultadoSituacao R;
    if (Linha->Operacao != QStringLiteral("E")) {
        R.Mensagem = Erro(QStringLiteral("Código Situação Tributária de PIS/Cofins informado não é de operações "
                                         "de entrada. Por Favor verifique!"));
    } else if (AoGravar && Tipo == 1 && Linha->TributadoAliquotaZero == 0
               && (ZeroOuMenos(Pis.Aliquota) || ZeroOuMenos(Cofins.Aliquota))) {
        R.Mensagem = Erro(QStringLiteral("A alíquota de PIS/Cofins deve ser maior que zero. Por favor verifique!"));
    } else if (AoGravar && Tipo == 1 && Linha->TributadoAliquotaZero == 0
               && (ZeroOuMenos(Pis.Valor) || ZeroOuMenos(Cofins.Valor))) {
        R.Mensagem = Erro(QStringLiteral("O valor de PIS/Cofins deve ser maior que zero. Por favor verifique!"));
    } else if (Tipo == 2 || Linha->TributadoAliquotaZero == 1) {
        R.Caixas = EstadoCaixa::Fechada;
        R.Aceita = true;
    } else if (Tipo == 1 || Tipo == 3) {
        R.Caixas = EstadoCaixa::Aberta;
        R.Aceita = true;
    }
    // Any other type: nothing shown, the boxes as they were, refused.
    const bool Permitida = Tipo == 1 || Tipo == 3;
    // Reached on refusals too, except for a missing row, so here a refused result can still carry
    // release states, unlike the ICMS and IPI checks.
    R.Liberacao = Liberacao(Permitida, MarcadorPis);
    R.LiberacaoCofins = Liberacao(Permitida, MarcadorCofins);
    return R;
}

ResultadoValidacao ValidaCFOPEntrada(const std::optional<QString> &Operacao)
{
    if (!Operacao)
        return {false, Erro(QStringLiteral("É necessário informar um CFOP válido! Por favor verifique!"))};
    if (*Operacao != QStringLiteral("E"))
        return {false, Erro(QStringLiteral("O CFOP informado não é de Entrada! Por favor, verifique! "))};
    // The default ResultadoValidacao is accepted, the opposite of ResultadoSituacao and
    // ResultadoCredito, whose defaults refuse.
    return {};
}

ResultadoCredito ValidaCreditoCFOP(TipoCredito Tipo, const std::optional<QString> &Descricao, qint64 Cfop)
{
    ResultadoCredito R;
    // The row's existence is what permits the credit; Tipo only chooses the wording of the
    // refusal.
    if (Descricao) {
        R.Permitido = true;
        R.DescricaoRotulo = *Descricao;
        return R;
    }
    const QString Inicio = Tipo == TipoCredito::Tipo ? QStringLiteral("Tipo de Crédito não permitido para o CFOP ")
                                                     : QStringLiteral("Base de Crédito não permitido para o CFOP ");
    R.Mensagem = Erro(Inicio + QString::number(Cfop) + QStringLiteral("! "));
    return R;
}

ResultadoValidacao ValidaPisCofinsPessoaFisica(const std::optional<PessoaFisicaPisCofins> &Linha, const QString &Cst)
{
    if (!Linha || Linha->TipoEntidade != QStringLiteral("F") || Linha->PermitePessoaFisica != 0)
        return {};
    // Although shown as a warning, this is a refusal: Aceita is false and the caller's sequence
    // stops.
    return {false,
            MensagemFiscal{QStringLiteral("Situação Tributária ") + Cst
                               + QStringLiteral(" de Pis/Cofins não permitida para pessoa física!\r"
                                                "Verifique o parâmetro \"Permite Lançamento para Pessoa Fisica\" "
                                                "no cadastro de Situação Tributária de Pis/Cofins."),
                           TipoMensagem::Aviso, QStringLiteral("..:: Atenção ::..")}};
}

ResultadoValidacao ValidaIcmsDiferido(const std::optional<double> &Percentual)
{
    // Both limits are inclusive: 0 and 100 pass, 100.01 does not.
    if (Percentual && *Percentual > 100)
        return {false, MensagemFiscal{QStringLiteral("Atenção! Porcentagem de ICMS Diferido não pode ser maior 100%. "
                                                     "Por favor verifique!"),
                                      TipoMensagem::Erro, QStringLiteral("Atenção")}};
    if (Percentual && *Percentual < 0)
        return {false, MensagemFiscal{QStringLiteral("Atenção! Porcentagem de ICMS Diferido não pode ser Menor que "
                                                     "0(zero)%. Por favor verifique!"),
                                      TipoMensagem::Erro, QStringLiteral("Atenção")}};
    return {};
}

ResultadoValidacao ValidaCodigosTributariosItem(const FatosCodigosItem &F)
{
    if (auto R = ValidaCFOPEntrada(F.OperacaoCfop); !R.Aceita)
        return R;
    if (auto R = ValidaIcmsDiferido(F.IcmsDiferido); !R.Aceita)
        return R;
    // The base comes before the type, so when both are missing the message is about the base.
    for (auto [Tipo, Descricao] : {std::pair{TipoCredito::Base, F.DescricaoBaseCredito},
                                   std::pair{TipoCredito::Tipo, F.DescricaoTipoCredito}}) {
        if (auto R = ValidaCreditoCFOP(Tipo, Descricao, F.Cfop); !R.Permitido)
            return {false, R.Mensagem};
    }
    // All three checks run before any result is read, which costs nothing in behaviour because
    // they have no side effects; the array order decides which message wins. They run in saving
    // mode without markers, and their box states are dropped. A PIS/COFINS type other than 1, 2 or
    // 3 can refuse with no message, so callers must test Aceita and not the presence of Mensagem.
    const std::array Situacoes = {
        ValidaSituacaoTributariaICMS(F.LinhaIcms, F.CstIcms, true, F.Icms, std::nullopt, F.Transferencia,
                                     F.RegimeEspecial),
        ValidaSituacaoTributariaIPI(F.LinhaIpi, true, F.Ipi, std::nullopt),
        ValidaSituacaoTributariaPisCofins(F.LinhaPisCofins, true, F.Pis, F.Cofins, std::nullopt, std::nullopt),
    };
    for (const auto &R : Situacoes)
        if (!R.Aceita)
            return {false, R.Mensagem};
    if (F.RegraPessoaFisica)
        return ValidaPisCofinsPessoaFisica(F.PessoaFisica, F.CstPisCofins);
    return {};
}

ValoresDesoneracao CalculaDesoneracaoICMS(double Base, double Aliquota, double PercentualDesoneracao)
{
    const double BaseReduzida = Base - Base * PercentualDesoneracao / 100;
    const double ValorIcms = BaseReduzida * Aliquota / 100;
    const double IcmsCheio = Base * Aliquota / 100;
    // Base 1000, rate 18 and relief 30 give 126 due and 54 relieved out of 180. The relieved part
    // is rounded from the unrounded difference, so the two need not add up to the rounded full
    // value: base 200.08, rate 10 and relief 50 give 10.00 and 10.00, while 20.008 rounds to
    // 20.01. The percentage is not limited here; VerificaSituacaoDemais refuses 100 or more before
    // calling.
    return {RedondaValores(ValorIcms, 2), RedondaValores(IcmsCheio - ValorIcms, 2)};
}

double CalculaDiferencialAliquota(std::optional<double> AliquotaInterna, std::optional<double> AliquotaOrigem)
{
    // The sign is dropped, so 18 against 12 and 12 against 18 both give 6.
    return std::fabs(AliquotaInterna.value_or(0) - AliquotaOrigem.value_or(0));
}

namespace {

// A rule column of 0 matches any input; a set column matches an equal input and
// an input that is not given (0 or empty).
bool CasaNumero(const std::optional<qint64> &Regra, const std::optional<qint64> &Entrada)
{
    const qint64 R = Regra.value_or(0);
    const qint64 E = Entrada.value_or(0);
    return R == 0 || E == 0 || R == E;
}

bool CasaCst(const std::optional<QString> &Regra, const QString &Entrada)
{
    // Only the exact text "0" is a wildcard. Codes are compared as text, so "000" is a code like
    // the others and "90" does not match "090".
    const QString R = Regra.value_or(QStringLiteral("0"));
    return R == QStringLiteral("0") || Entrada.isEmpty() || Entrada == QStringLiteral("0") || R == Entrada;
}

bool Definido(const std::optional<qint64> &V)
{
    // Treats 0 like an empty column, in step with CasaNumero: a column that matches everything
    // must not raise the rule's rank.
    return V.value_or(0) != 0;
}

// The order of a rule row by which of nature, framing and classification it sets.
int OrdemRegra(const RegraDifal &R)
{
    const bool N = Definido(R.NaturezaEstabelecimento);
    const bool E = Definido(R.EnquadramentoEstabelecimento);
    const bool C = Definido(R.IdClassificacaoFiscal);
    // Lower wins. All three set gives 0 and none gives 7; nature with framing (1) beats nature
    // with classification (2), and classification alone (5) beats framing alone (6). CFOP and CST
    // filter rules but add no rank.
    static constexpr int Ordens[2][2][2] = {
        // [N][E][C]
        {{7, 5}, {6, 3}},
        {{4, 2}, {1, 0}},
    };
    return Ordens[N][E][C];
}

bool Vigente(const RegraDifal &R, const QDate &Dia)
{
    // Both dates are inclusive, and a missing date leaves that side open.
    return (!R.DataInicial || *R.DataInicial <= Dia) && (!R.DataFinal || *R.DataFinal >= Dia);
}

} // namespace

QString RetornaFormaCalculoDifal(const ChaveFormaDifal &Chave, const FatosFormaDifal &F)
{
    const bool EntradaAutomatica =
        !F.InicioImpostoEntradaAuto.trimmed().isEmpty() && F.AtivaNotaEntradaUnificada.value_or(0) > 0;

    struct Candidata {
        int Ordem;
        QString Forma;
    };
    std::vector<Candidata> Linhas;
    if (EntradaAutomatica) {
        for (const RegraDifal &R : F.Regras) {
            // States and entry category must match exactly; they have no wildcard, unlike the
            // columns tested next.
            if (R.UfOrigem != Chave.UfOrigem || R.UfDestino != Chave.UfDestino
                || R.SequencialCategoriaEntrada != Chave.SequencialCategoriaEntrada || !Vigente(R, Chave.DataEntrada))
                continue;
            if (!CasaNumero(R.NaturezaEstabelecimento, Chave.Natureza)
                || !CasaNumero(R.EnquadramentoEstabelecimento, Chave.Enquadramento)
                || !CasaNumero(R.IdClassificacaoFiscal, Chave.IdClassificacaoFiscal)
                || !CasaNumero(R.CodigoNaturezaOperacao, Chave.Cfop) || !CasaCst(R.CodigoSituacaoTributaria, Chave.Cst))
                continue;
            // A rule without a method still enters as an empty string. If it ranks first, the
            // result is empty rather than "U" or the next candidate's method.
            Linhas.push_back({OrdemRegra(R), R.DifalFormaCalculo.value_or(QString())});
        }
    }
    // The outer optional says that the exception exists, the inner one whether its method is
    // filled. An exception with an empty method therefore still outranks the supplier.
    if (F.ExcecaoProduto)
        Linhas.push_back({9, F.ExcecaoProduto->value_or(QString())});
    if (F.Fornecedor)
        Linhas.push_back({10, F.Fornecedor->value_or(QString())});
    if (Linhas.empty())
        return QStringLiteral("U");
    // Rows of equal order keep the order the database gave them.
    std::stable_sort(Linhas.begin(), Linhas.end(), [](const Candidata &A, const Candidata &B) { return A.Ordem < B.Ordem; });
    return Linhas.front().Forma;
}

BaseValorDifal CalculaBaseValorDifal(FuncoesDifal &Funcoes, const QString &Forma, double ValorMercadoria,
                                     double Diferencial, double AliquotaOrigem, double AliquotaInterna,
                                     int LiberaBase, double BaseAtual)
{
    BaseValorDifal R;
    R.Base = Funcoes.CalculaBaseDifal(Forma, ValorMercadoria, Diferencial, AliquotaOrigem, AliquotaInterna,
                                      LiberaBase, BaseAtual);
    // The rates go in the opposite order to the call above, internal before origin. Both are
    // doubles, so a swap would compile unnoticed.
    R.Valor = Funcoes.CalculaValorDifal(Forma, ValorMercadoria, R.Base, Diferencial, AliquotaInterna, AliquotaOrigem);
    return R;
}

} // namespace taxrules
