#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// The approval window's rules without a window: which buttons a row allows,
// which rows an action leaves out, which users a redirect offers, which
// approval columns show and how a cell is coloured.

// The current user's rights (KAVRO_RH.FUNCIONARIO): APROVACAO_PAGAMENTO 1 =
// takes part; APROVACAO_MODO 'V' endorser, 'A' approver, 'N' neither.
struct DireitosAprovacao {
    int pagamento = 0;
    QString modo;
};

// What the rules read of one list row.
struct LinhaAprovacao {
    QString tipo;        // 'T', 'M', 'I', 'O'
    double chave = 0;
    double tituloRelacionado = 0; // SEQUENCIAL_TITULO_RECEBER: an instruction's receivable, an occurrence's payable
    int empresa = 0;
    QString situacao;    // SITUACAO_APROVACAO
    QString criacao;     // CRIACAO
    QString usuarioVisto;
    QStringList aprovadores; // APROVACAO1..3: who approved it so far
    QString redirecionamento;
    double notaEntrada = 0; // SEQUENCIAL_NOTA_ENTRADA, 0 for null
    int tituloConvertido = 0;
    int ordemEntregue = 0;
    // The payable whose cost lines the distribution grid shows: the title
    // itself, an occurrence's payable; 0 for movements and instructions.
    double tituloDistribuicao() const;
};

// The state of the buttons and their menu items for the focused row.
struct EstadoAcoes {
    bool vistar = false;
    bool aprovar = false;
    bool naoAprovar = false;
    bool redirecionar = false;
    bool notaFiscal = false;
    bool ordemCompra = false;
    bool comLinhas = false;      // "Seleciona Todos", "Detalhes", menu "Título Pagar"
    bool tituloReceber = false;  // menu "Titulo Receber "
    bool ocorrencias = false;    // menu "Ocorrências"
    bool movimento = false;      // menu "Movimento Bancário"
    bool mostraRedirecionado = false;
    // "&Detalhes" (dates of the approval steps): titles and occurrences only,
    // the kinds that have a payable behind them.
    bool datas = false;
    // "&Nota Fiscal" of a converted payable opens its origin titles.
    bool tituloConvertido = false;
    // The details button's caption and hint by kind; empty leaves them as they are.
    QString legendaDetalhes;
    QString dicaDetalhes;
};

// `temLinhas`: the list is not empty (`linha` is the focused row then);
// `usuario`: the database user; `habilitaNaoAprovar`: the focused row
// company's HABILITA_NAO_APROVAR.
EstadoAcoes EstadoDasAcoes(bool temLinhas, const LinhaAprovacao &linha, const DireitosAprovacao &direitos,
                           const QString &usuario, int habilitaNaoAprovar);

// Nobody endorses his own item; neither its creator nor its endorser approves
// it, and nobody approves an item twice.
bool PulaVisto(const LinhaAprovacao &linha, const QString &usuario);
bool PulaAprovacao(const LinhaAprovacao &linha, const QString &usuario);

// The users a redirect offers, by the user's mode and an item's situation.
enum class ListaUsuarios { Nenhuma, VistoEAprovacao, Aprovacao };
ListaUsuarios ListaRedirecionamento(const QString &modo, const QString &situacao);

// The approval columns shown for a number of approvals Q: "Aprovação" when
// Q <= 1, "1° Aprovação" and "2° Aprovação" when Q > 1, "3° Aprovação" when Q > 2.
struct ColunasAprovacao {
    bool aprovacao, primeira, segunda, terceira;
};
ColunasAprovacao ColunasPorQuantidade(int quantidade);

// The colours of a grid cell: column "Valor", "Visto" or "Aprovação" (by
// field, VALOR, USUARIO_VISTO, USUARIO_APROVACAO, others none), the row's
// SITUACAO_FECHAMENTO and whether the row is selected.
struct CoresCelula {
    QColor fundo;  // invalid: the grid's own
    QColor texto;
};
CoresCelula CoresDaCelula(const QString &campo, const QString &situacaoFechamento, bool selecionada);
