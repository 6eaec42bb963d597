/*
 * Decides what the approval list offers for a line: which actions are enabled, which lines a
 * user's visa or approval skips, who a line can be redirected to, and how columns and cells look.
 * The functions keep no state and touch no window or database; each result follows from its
 * arguments alone. The one-letter codes are compared exactly, case included.
 */
#include "payables/approval/AprovacaoRegras.h"

#include <algorithm>

// A line of tipo "T" gives its own key and one of tipo "O" the title it relates to. Others give 0,
// which EstadoDasAcoes reads as no title when it sets datas.
double LinhaAprovacao::tituloDistribuicao() const
{
    if (tipo == QLatin1String("T"))
        return chave;
    if (tipo == QLatin1String("O"))
        return tituloRelacionado;
    return 0;
}

// Each flag first asks for temLinhas, so with an empty list they are all false whatever l holds.
EstadoAcoes EstadoDasAcoes(bool temLinhas, const LinhaAprovacao &l, const DireitosAprovacao &d, const QString &usuario,
                           int habilitaNaoAprovar)
{
    EstadoAcoes e;
    const QString &sit = l.situacao;
    const bool aprovador = d.modo == QLatin1String("A");
    e.comLinhas = temLinhas;
    // The line's creator is excluded in both cases. With situation "N", mode "V" needs pagamento 1
    // while mode "A" does not; with situation "V" neither mode gets the action.
    e.vistar = temLinhas && l.criacao != usuario
               && ((sit == QLatin1String("N") && d.pagamento == 1 && d.modo == QLatin1String("V"))
                   || (aprovador && sit != QLatin1String("A") && sit != QLatin1String("R") && sit != QLatin1String("V")));
    // Situation "N" can be approved directly only for tipo "I"; a "T" line in "N" waits until it
    // reaches "V". The user who gave the visa can't also approve.
    e.aprovar = temLinhas
                && (sit == QLatin1String("V") || (sit == QLatin1String("N") && l.tipo == QLatin1String("I"))
                    || sit == QLatin1String("R"))
                && d.pagamento == 1 && aprovador && l.usuarioVisto != usuario;
    e.notaFiscal = temLinhas && (l.notaEntrada != 0 || l.tituloConvertido == 1);
    e.ordemCompra = temLinhas && l.ordemEntregue > 0;
    // Mode "N" may redirect only while the situation is still "N": a line in "V" gives false for
    // mode "N" and true for mode "V".
    e.redirecionar = temLinhas && sit != QLatin1String("A") && sit != QLatin1String("R")
                     && !(d.modo == QLatin1String("N") && sit != QLatin1String("N"));
    // Built on e.aprovar, so it has to stay after that assignment.
    e.naoAprovar = habilitaNaoAprovar == 1 && e.aprovar;
    e.tituloReceber = temLinhas && sit != QLatin1String("A") && l.tipo == QLatin1String("I");
    e.ocorrencias = temLinhas && l.tipo == QLatin1String("O");
    e.movimento = temLinhas && l.tipo == QLatin1String("M");
    e.mostraRedirecionado = temLinhas && !l.redirecionamento.isEmpty();
    e.datas = temLinhas && l.tituloDistribuicao() > 0;
    e.tituloConvertido = temLinhas && l.tituloConvertido == 1;
    // With no lines, or a tipo not listed here, the caption and hint keep the defaults of
    // EstadoAcoes.
    if (temLinhas) {
        if (l.tipo == QLatin1String("T")) {
            e.legendaDetalhes = QStringLiteral("Detalhes Título Pagar");
            e.dicaDetalhes = QStringLiteral("Detalhes do Título Pagar");
        } else if (l.tipo == QLatin1String("I")) {
            e.legendaDetalhes = QStringLiteral("Detalhes Instrução");
            e.dicaDetalhes = QStringLiteral("Detalhes da Instrução");
        } else if (l.tipo == QLatin1String("M")) {
            e.legendaDetalhes = QStringLiteral("Detalhes Movimento");
            e.dicaDetalhes = QStringLiteral("Detalhes do Movimento");
        } else if (l.tipo == QLatin1String("O")) {
            e.legendaDetalhes = QStringLiteral("Detalhes Ocorrência");
            e.dicaDetalhes = QStringLiteral("Detalhes da Ocorrência");
        }
    }
    return e;
}

bool PulaVisto(const LinhaAprovacao &linha, const QString &usuario)
{
    return linha.criacao.trimmed() == usuario.trimmed();
}

// Skips a line the user created, gave the visa to or already approved. Spaces around names are
// ignored throughout, but case only among the approvers: "usr1 " matches an approver "USR1", not a
// creator "USR1".
bool PulaAprovacao(const LinhaAprovacao &linha, const QString &usuario)
{
    const QString eu = usuario.trimmed();
    return linha.criacao.trimmed() == eu || linha.usuarioVisto.trimmed() == eu
           || std::any_of(linha.aprovadores.begin(), linha.aprovadores.end(),
                          [&](const QString &a) { return a.trimmed().compare(eu, Qt::CaseInsensitive) == 0; });
}

// Agrees with the redirecionar flag: mode "N" gets a list in situation "N" and none in "V". From
// "V" on, only approvers are offered, as the visa step is past.
ListaUsuarios ListaRedirecionamento(const QString &modo, const QString &situacao)
{
    if (situacao == QLatin1String("N")
        && (modo == QLatin1String("N") || modo == QLatin1String("V") || modo == QLatin1String("A")))
        return ListaUsuarios::VistoEAprovacao;
    if (situacao == QLatin1String("V") && (modo == QLatin1String("V") || modo == QLatin1String("A")))
        return ListaUsuarios::Aprovacao;
    return ListaUsuarios::Nenhuma;
}

ColunasAprovacao ColunasPorQuantidade(int q)
{
    // Filled by position, so the order must match the fields of ColunasAprovacao. A q of 1 turns
    // on the first alone, 2 the second and third, and 3 the last three.
    return {q <= 1, q > 1, q > 1, q > 2};
}

CoresCelula CoresDaCelula(const QString &campo, const QString &situacaoFechamento, bool selecionada)
{
    CoresCelula c;
    // Returns early, so a selected cell shows neither the field's background nor the red text.
    if (selecionada) {
        c.fundo = QColor(10, 36, 106);
        c.texto = Qt::white;
        return c;
    }
    if (campo == QLatin1String("VALOR"))
        c.fundo = QColor(255, 246, 136);
    else if (campo == QLatin1String("USUARIO_VISTO"))
        c.fundo = QColor(255, 204, 204);
    else if (campo == QLatin1String("USUARIO_APROVACAO"))
        c.fundo = QColor(204, 236, 251);
    // Applies to whichever field is painted, so the whole unselected row turns red for "S". Fields
    // without a colour above keep the default fundo.
    c.texto = situacaoFechamento == QLatin1String("S") ? QColor(Qt::red) : QColor(Qt::black);
    return c;
}
