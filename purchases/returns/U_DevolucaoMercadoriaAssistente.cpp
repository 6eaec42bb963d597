/*
 * Guides the clerk through finishing a return of goods: the reason, the update of the returned
 * order and then, by return type, instructions, write-off, a new order or a receivable or payable
 * title. The constructor builds twelve stacked pages, and the handlers pick the next one mostly
 * from tipo(), read from the returns window, which has to be open. The return's own writes run
 * through passo(), which opens one transaction on first use and puts a savepoint around each step.
 * conclui() commits it all; Cancela() and the destructor drop what is uncommitted.
 */
#include "purchases/returns/U_DevolucaoMercadoriaAssistente.h"

#include "purchases/returns/ProcessoDevolucao.h"
#include "purchases/returns/TituloPagarDevolucao.h"
#include "purchases/returns/U_DevolucaoDigitacaoPedido.h"
#include "purchases/returns/U_DevolucaoExportacaoProdutosManual.h"
#include "purchases/returns/U_ExportacaoProdutosExpedidos.h"
#include "purchases/returns/U_MotivoDevolucao.h"

#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/instrucoes/U_Instrucao_Titulo.h"
#include "receivables/settlement/U_Recebimento_Titulo.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

TF_DevolucaoMercadoriaAssistente *F_DevolucaoMercadoriaAssistente = nullptr;

namespace {

// Captions double as state: several handlers compare a button's caption with Concluir to choose
// between finishing the return and moving on. A button that changes role must be given this very
// constant, since a similar text would not match.
const QString Concluir = QStringLiteral("&Concluir");
const QString Avancar = QStringLiteral("&Avançar >");

const char *const Cancelamento = "Todo processo já realizado será desfeito! Deseja Continuar o Cancelamento? ";

// The abatement orders offered: orders of the customer and of the returned
// order's agent with a receivable not written off.
const char *const PedidosAbatimento = R"(SELECT P.SEQUENCIAL_PEDIDO "Pedido", P.CODIGO_EMPRESA "Empresa",
       P.SEQUENCIAL_ROMANEIO "Romaneio", P.DATA_EMISSAO "Emissão"
  FROM KAVRO_VEN.PEDIDO P
 WHERE P.CODIGO_CLIENTE = :CODIGO_CLIENTE
   AND P.CODIGO_REPRESENTANTE = (SELECT R.CODIGO_REPRESENTANTE FROM KAVRO_VEN.PEDIDO R
                                  WHERE R.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO_DEVOLVIDO)
   AND EXISTS (SELECT 1 FROM KAVRO_FIN.RELACIONAMENTO_TITULO_RECEBER RT
                 JOIN KAVRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = RT.SEQUENCIAL_TITULO_RECEBER
                WHERE RT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND T.DATA_BAIXA IS NULL))";

// Read for return type 4 alone, after the update of the order: an operation of "B" ends the wizard
// there, with no instruction or receivable.
const char *const CategoriaPedido = R"(SELECT C.DESCRICAO DESCRICAO_CATEGORIA, C.OPERACAO OPERACAO_CATEGORIA
  FROM KAVRO_VEN.PEDIDO P
  JOIN KAVRO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO
 WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";

// Ties a payable title made by the wizard to its return. It runs in the same step as the creation
// of the title, so an error here leaves neither of them.
const char *const DevolucaoPagar = R"(INSERT INTO KAVRO_VEN.DEVOLUCAO_PEDIDO_PAGAR
       (ID_DEVOLUCAO_PEDIDO_PAGAR, ID_DEVOLUCAO_PEDIDO, SEQUENCIAL_TITULO_PAGAR)
VALUES (NEXTVAL('KAVRO_VEN.SQ_DEVOLUCAO_PEDIDO_PAGAR'), :ID_DEVOLUCAO_PEDIDO, :SEQUENCIAL_TITULO_PAGAR))";

// Goes through the returns window's global at each use, so a missing window gives the clerk a
// message instead of a null dereference inside some handler.
TDevolucaoMercadoria &devolucao()
{
    if (!F_DevolucaoMercadoria)
        throw Exception(QStringLiteral("O assistente de devolução só pode ser usado a partir da Devolução de Produtos."));
    return *F_DevolucaoMercadoria;
}
// Type and scope are read again at each call and not kept, so the choice of page follows what the
// returns window holds at the moment of the click.
int tipo() { return devolucao().Dados().Tipo; }
bool integral() { return devolucao().Dados().Abrangencia == 1; }

// Fifteen significant digits keep order and customer numbers whole. 1234567 gives "1234567", while
// Qt's default precision of six would give "1.23457e+06", of no use in the SQL text and edit boxes
// this feeds.
QString numero(double Valor) { return QString::number(Valor, 'g', 15); }

// A window the wizard opens into its global, released when the step ends.
template <class Janela>
struct Aberta {
    // A reference to the window's own global, so code that reaches the window through that global
    // finds it for as long as the step runs.
    Janela *&Global;
    explicit Aberta(Janela *&G, QWidget *Dono) : Global(G) { Global = Form::CreateForm<Janela>(Dono); }
    ~Aberta()
    {
        // The global is emptied before the window is freed, so it does not point at a window being
        // destroyed. As a local of the step's function, the holder also does this when an
        // exception passes, and before passo() releases or undoes the savepoint.
        if (Global)
            std::exchange(Global, nullptr)->Free();
    }
    Janela *operator->() const { return Global; }
};

} // namespace

// Prepares the order query, then the pages with their buttons, and last publishes the window in
// two globals. No transaction is opened here; that waits for the first passo().
TF_DevolucaoMercadoriaAssistente::TF_DevolucaoMercadoriaAssistente(QWidget *Owner)
    : TF_Global_Form(Owner), base_(*Database::FindDatabase(QStringLiteral("Data_Base")))
{
    setObjectName(QStringLiteral("TF_DevolucaoMercadoriaAssistente"));
    SetCaption(QStringLiteral("Assistente - Devolução Mercadoria"));
    // Without the system menu and the close button the clerk is led out through Concluir or
    // Cancelar, which settle the transaction and report the outcome in v_Concluido.
    setWindowFlags(windowFlags() & ~(Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
    Q_Pedido = new Query(QStringLiteral("Data_Base"), this);
    Q_Pedido->setObjectName(QStringLiteral("Q_Pedido"));
    Q_Pedido->SQL.SetText(QString::fromUtf8(PedidoDevolucao::Pedido));
    // UPD_Pedido gets the statements built from the order table's description. With cached updates
    // on, a posted order is held in the query until the updates are applied.
    ComandosDaTabela(PedidoDevolucao::Tabela()).Aplica(UPD_Pedido);
    Q_Pedido->SetUpdateObject(&UPD_Pedido);
    Q_Pedido->SetCachedUpdates(true);
    Q_Pedido->AfterOpen += [](DataSet &d) {
        for (const char *c : {"VALOR_TOTAL", "VALOR_TOTAL_GERAL"})
            d.FieldByName(QLatin1String(c)).SetDisplayFormat(QStringLiteral(",0.00"));
        d.FieldByName(QStringLiteral("TOTAL_PESO")).SetDisplayFormat(QStringLiteral(",0.0"));
    };
    // These two events carry the rules of a new order. They hang on the query because the order
    // entry window is handed this same query in b_PedidoClick and works on its record.
    Q_Pedido->AfterInsert += [this](DataSet &d) { Q_PedidoAfterInsert(d); };
    Q_Pedido->BeforePost += [this](DataSet &d) { Q_PedidoBeforePost(d); };

    Notebook1 = new QStackedWidget(Client());
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    Client()->AddRow(Notebook1);

    // Each page has a row of action buttons under its text and a row of navigation buttons at the
    // bottom. The layouts are needed only while the buttons are being created, hence a local type.
    struct Barra {
        QHBoxLayout *acoes, *navegacao;
    };
    std::array<Barra, 12> barras{};
    // The position in the array is the page number, as in Pagina and barras, so a text moved here
    // changes page. The last page has no text because its radio group speaks for itself.
    const std::array<QStringList, 12> textos{{
        {QStringLiteral("Clique no Botão Atualiza Pedido Devolvido para atualizar"),
         QStringLiteral("os Valores de Desconto e quantidade devolvida no "),
         QStringLiteral("Pedido que está sendo devolvido."),
         QStringLiteral("Clique em Avançar  para continuar, e Cancelar para encerrar.")},
        {QStringLiteral("Clique no Botão Instrução para realizar o a Concessão de "), QStringLiteral("Abatimento.")},
        {QStringLiteral("Clique no Botão Instrução para realizar o a Devolução "), QStringLiteral("Integral.")},
        {QStringLiteral("Clique no Botão Baixa Título para efetuar a Baixa do(s) "), QStringLiteral("Título(s).")},
        {QStringLiteral("Clique no Botão Gerar Pedido para Gerar um Novo Pedido"),
         QStringLiteral("para os produtos devolvidos.")},
        {QStringLiteral("Clique no Botão Instrução para realizar a Instrução desejada.")},
        {QStringLiteral("Informe o motivo da Devolução:"), QStringLiteral("Motivo")},
        {QStringLiteral("Clique no botão abaixo para lançar o Título a Receber:")},
        {QStringLiteral("Se desejar tranportar os Produtos Expedidos do Pedido"),
         QStringLiteral("Devolvido para o Pedido a ser Refaturado, clique no"), QStringLiteral("botão abaixo.")},
        {QStringLiteral("Clique no Botão Instrução para realizar a Concessão de "),
         QStringLiteral("Abatimento, ou no Botão Titulo Pagar para fazer um "),
         QStringLiteral("lançamento no valor do desconto.")},
        {QStringLiteral("Informe o Pedido de Venda para Abatimento:"), QStringLiteral("Pedido")},
        {},
    }};
    // The pages must be added to the stack in this order: vaiPara() uses the page number as the
    // stack index.
    for (int i = 0; i < 12; ++i) {
        auto *p = new QWidget(Notebook1);
        p->setObjectName(QStringLiteral("Pagina%1").arg(i));
        auto *v = new QVBoxLayout(p);
        for (const QString &t : textos[size_t(i)])
            v->addWidget(new Label(p, QString(), t));
        barras[size_t(i)].acoes = new QHBoxLayout;
        v->addLayout(barras[size_t(i)].acoes);
        v->addStretch();
        barras[size_t(i)].navegacao = new QHBoxLayout;
        // The stretch comes before any button, which pushes the navigation buttons to the right
        // edge in the order they are created.
        barras[size_t(i)].navegacao->addStretch();
        v->addLayout(barras[size_t(i)].navegacao);
        Notebook1->addWidget(p);
        Pagina[size_t(i)] = p;
    }
    // Creates a button whose click calls a member function with the clicked button as Sender. That
    // Sender matters: InstrucaoClick, TituloPagarClick and Cancela serve several buttons and tell
    // them apart by it.
    const auto botao = [&](int pagina, bool acao, const char *nome, const char *rotulo, auto tratador) {
        auto *b = new SpeedButton(Pagina[size_t(pagina)], QLatin1String(nome), QString::fromUtf8(rotulo));
        (acao ? barras[size_t(pagina)].acoes : barras[size_t(pagina)].navegacao)->addWidget(b);
        b->OnClick = [this, tratador](QObject *s) { (this->*tratador)(s); };
        return b;
    };
    using A = TF_DevolucaoMercadoriaAssistente;
    // Makes a click handler that goes to page p and then runs depois, which usually sets the
    // buttons of the page just reached. An empty depois is skipped.
    const auto para = [this](int p, std::function<void()> depois = {}) {
        return [this, p, depois](QObject *) {
            vaiPara(p);
            if (depois)
                depois();
        };
    };
    // Like botao, but for the navigation row alone and with a ready handler, for moves too small
    // to deserve a member function.
    const auto nav = [&](int pagina, const char *nome, const char *rotulo, NotifyEvent acao) {
        auto *b = new SpeedButton(Pagina[size_t(pagina)], QLatin1String(nome), QString::fromUtf8(rotulo));
        barras[size_t(pagina)].navegacao->addWidget(b);
        b->OnClick = std::move(acao);
        return b;
    };
    const auto cancela = [&](int pagina, const char *nome) { return botao(pagina, false, nome, "&Cancelar", &A::Cancela); };

    // Page 0.
    B_GerarPedido = botao(0, true, "B_GerarPedido", "&Atualiza Pedido Devolvido", &A::B_GerarPedidoClick);
    SpeedButton1 = nav(0, "SpeedButton1", "< &Voltar", para(6));
    SpeedButton2 = botao(0, false, "SpeedButton2", "&Avançar >", &A::SpeedButton2Click);
    SpeedButton25 = cancela(0, "SpeedButton25");
    // Page 1.
    B_Instrucao = botao(1, true, "B_Instrucao", "&Instrução", &A::InstrucaoClick);
    SpeedButton5 = nav(1, "SpeedButton5", "< &Voltar", [this](QObject *) { voltaOuConclui(); });
    // Has two roles. With the caption Concluir it finishes the return; with Avançar, set for
    // return type 4 in SpeedButton2Click, it goes on to the receivable page, where finishing stays
    // locked until that title step has been tried.
    SpeedButton3 = nav(1, "SpeedButton3", "&Concluir", [this](QObject *) {
        if (SpeedButton3->Caption() == Concluir)
            return conclui();
        vaiPara(7);
        SpeedButton18->SetEnabled(false);
    });
    SpeedButton26 = cancela(1, "SpeedButton26");
    // Page 2.
    SpeedButton6 = botao(2, true, "SpeedButton6", "&Instrução", &A::SpeedButton6Click);
    // Goes back according to the route of an integral return: type 1 to the new order page, type 0
    // to the update page. For other types the click does nothing.
    SpeedButton9 = nav(2, "SpeedButton9", "< &Voltar", [this](QObject *) {
        if (tipo() == 1 && integral())
            vaiPara(4);
        else if (tipo() == 0 && integral())
            vaiPara(0);
    });
    // On reaching the write-off page the clerk may still go back but not finish.
    // B_BaixaTituloClick turns both around once the write-off has been opened.
    SpeedButton7 = nav(2, "SpeedButton7", "&Avançar >", para(3, [this] {
                           SpeedButton12->SetEnabled(true);
                           SpeedButton10->SetEnabled(false);
                       }));
    SpeedButton28 = cancela(2, "SpeedButton28");
    // Page 3.
    B_BaixaTitulo = botao(3, true, "B_BaixaTitulo", "&Baixa Título", &A::B_BaixaTituloClick);
    SpeedButton12 = nav(3, "SpeedButton12", "< &Voltar", para(2));
    SpeedButton10 = nav(3, "SpeedButton10", "&Concluir", [this](QObject *) { conclui(); });
    SpeedButton29 = cancela(3, "SpeedButton29");
    // Page 4.
    b_Pedido = botao(4, true, "b_Pedido", "&Gerar Pedido", &A::b_PedidoClick);
    SpeedButton16 = nav(4, "SpeedButton16", "< &Voltar", [this](QObject *) {
        if (tipo() == 1)
            vaiPara(0);
    });
    // The manual export button is shown only under the METODO_E billing calculation. The setting
    // is read on each passage, before the clerk can use the page.
    SpeedButton15 = nav(4, "SpeedButton15", "&Avançar >", para(8, [this] {
                            b_ExpManual->setVisible(RetornaConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).toString() ==
                                                    QLatin1String("METODO_E"));
                        }));
    SpeedButton27 = cancela(4, "SpeedButton27");
    // Page 5.
    SpeedButton4 = botao(5, true, "SpeedButton4", "&Instrução", &A::InstrucaoClick);
    SpeedButton11 = nav(5, "SpeedButton11", "< &Voltar", [this](QObject *) { voltaOuConclui(); });
    SpeedButton8 = nav(5, "SpeedButton8", "&Concluir", [this](QObject *) {
        if (SpeedButton8->Caption() == Concluir)
            return conclui();
        vaiPara(4);
        SpeedButton16->SetEnabled(true);
        SpeedButton15->SetEnabled(false);
    });
    SpeedButton30 = cancela(5, "SpeedButton30");
    // Page 6.
    CurrencyEdit1 = new Edit(Pagina[6], QStringLiteral("CurrencyEdit1"));
    barras[6].acoes->addWidget(CurrencyEdit1);
    Construtores::AoSair(CurrencyEdit1, [this] { CurrencyEdit1Exit(CurrencyEdit1); });
    SpeedButton17 = botao(6, true, "SpeedButton17", "...", &A::SpeedButton17Click);
    Construtores::LigaTeclaF3(CurrencyEdit1, SpeedButton17);
    Label16 = new Label(Pagina[6], QStringLiteral("Label16"), QString());
    barras[6].acoes->addWidget(Label16);
    SpeedButton21 = botao(6, true, "SpeedButton21", "Motivos", &A::SpeedButton21Click);
    SpeedButton14 = botao(6, false, "SpeedButton14", "&Avançar>", &A::SpeedButton14Click);
    SpeedButton13 = cancela(6, "SpeedButton13");
    // Page 7.
    SpeedButton20 = botao(7, true, "SpeedButton20", "&Título a Receber", &A::SpeedButton20Click);
    SpeedButton19 = nav(7, "SpeedButton19", "< &Voltar", para(1, [this] {
                            SpeedButton5->SetEnabled(true);
                            SpeedButton3->SetEnabled(false);
                        }));
    SpeedButton18 = nav(7, "SpeedButton18", "&Concluir", [this](QObject *) { conclui(); });
    SpeedButton31 = cancela(7, "SpeedButton31");
    // Page 8.
    SpeedButton22 = botao(8, true, "SpeedButton22", "Exportação dos Produtos Expedidos", &A::SpeedButton22Click);
    b_ExpManual = botao(8, true, "b_ExpManual", "Exportação dos Produtos - Manual", &A::b_ExpManualClick);
    // Going back from here finds the new order already entered, so page 4 lets the clerk go
    // forward again but not further back.
    SpeedButton24 = nav(8, "SpeedButton24", "< &Voltar", para(4, [this] {
                            SpeedButton16->SetEnabled(false);
                            SpeedButton15->SetEnabled(true);
                        }));
    // The page after the shipped products depends on the type: 1 goes to the choice between
    // instruction and payable, an integral 0 to the integral instruction, 7 to the abatement
    // instruction. Any other type stays where it is.
    SpeedButton23 = nav(8, "SpeedButton23", "&Avançar >", [this](QObject *) {
        if (tipo() == 1) {
            vaiPara(11);
            for (SpeedButton *b : {SpeedButton42, SpeedButton43, SpeedButton44})
                b->SetEnabled(true);
        } else if (tipo() == 0 && integral()) {
            vaiPara(2);
            SpeedButton9->SetEnabled(true);
            SpeedButton7->SetEnabled(false);
        } else if (tipo() == 7) {
            vaiPara(1);
            SpeedButton5->SetEnabled(true);
            SpeedButton3->SetCaption(Concluir);
            // Finishing stays locked until InstrucaoClick has run, which enables the button again.
            SpeedButton3->SetEnabled(false);
        }
    });
    SpeedButton32 = cancela(8, "SpeedButton32");
    // Page 9.
    SpeedButton33 = botao(9, true, "SpeedButton33", "&Instrução", &A::InstrucaoClick);
    SpeedButton37 = botao(9, true, "SpeedButton37", "&Título Pagar", &A::TituloPagarClick);
    SpeedButton35 = nav(9, "SpeedButton35", "< &Voltar", [this](QObject *) { voltaOuConclui(); });
    SpeedButton34 = nav(9, "SpeedButton34", "&Concluir", [this](QObject *) { conclui(); });
    SpeedButton36 = cancela(9, "SpeedButton36");
    // Page 10.
    CurrencyEdit2 = new Edit(Pagina[10], QStringLiteral("CurrencyEdit2"));
    // The order can come only from the search, so there is no exit handler on this edit:
    // SpeedButton38Click calls CurrencyEdit2Exit itself after filling it.
    CurrencyEdit2->SetReadOnly(true);
    barras[10].acoes->addWidget(CurrencyEdit2);
    SpeedButton38 = botao(10, true, "SpeedButton38", "...", &A::SpeedButton38Click);
    Construtores::LigaTeclaF3(CurrencyEdit2, SpeedButton38);
    SpeedButton40 = nav(10, "SpeedButton40", "< &Voltar", para(6));
    SpeedButton39 = nav(10, "SpeedButton39", "&Avançar >", para(0, [this] {
                            SpeedButton1->SetEnabled(true);
                            SpeedButton2->SetEnabled(false);
                        }));
    SpeedButton41 = cancela(10, "SpeedButton41");
    // Page 11.
    cxRadioGroup1 = new RadioGroup(Pagina[11], QStringLiteral("cxRadioGroup1"), QString(),
                                   {QStringLiteral("Instrução"), QStringLiteral("Título a Pagar")});
    // Index 0 is the instruction and 1 the payable title. SpeedButton42Click relies on this order.
    cxRadioGroup1->SetItemIndex(0);
    barras[11].acoes->addWidget(cxRadioGroup1);
    SpeedButton43 = nav(11, "SpeedButton43", "< &Voltar", para(8));
    SpeedButton42 = botao(11, false, "SpeedButton42", "&Avançar >", &A::SpeedButton42Click);
    SpeedButton44 = cancela(11, "SpeedButton44");

    // Makes this window reachable through two globals while it lives. The destructor has to
    // withdraw it, or they would point at a destroyed object.
    AssistenteDevolucaoTituloReceber = this;
    AssistenteDevolucaoLiquidacao = this;
    resize(560, 320);
}

TF_DevolucaoMercadoriaAssistente::~TF_DevolucaoMercadoriaAssistente()
{
    // Clears each global only if it still holds this window, so a second wizard registered in the
    // meantime is not unregistered by the end of the first.
    if (AssistenteDevolucaoTituloReceber == this)
        AssistenteDevolucaoTituloReceber = nullptr;
    if (AssistenteDevolucaoLiquidacao == this)
        AssistenteDevolucaoLiquidacao = nullptr;
    // Released without finishing: nothing of the return's work stays.
    inicio_.reset();
    // Follows the savepoint on purpose: a savepoint can be undone only while its transaction is
    // still open. After conclui() both are already empty and the resets do nothing.
    transacao_.reset();
}

// Changes the page and nothing else. Button states belong to the caller, which must set them,
// since a page keeps whatever state it had on the last visit.
void TF_DevolucaoMercadoriaAssistente::vaiPara(int P) { Notebook1->setCurrentIndex(P); }

// Type 2 starts directly at the instruction page, with no reason and no update of the order, and
// so may finish after the instruction alone. The other types start at the reason, with Avançar
// locked until CurrencyEdit1Exit finds a valid code.
void TF_DevolucaoMercadoriaAssistente::FormShow(QObject *Sender)
{
    TF_Global_Form::FormShow(Sender);
    // Zero means that no abatement order was chosen. Only the page for type 8 changes it, and the
    // value is passed to the order update as it stands.
    sequencial_pedido_abatimento = 0;
    atualiza_item = false;
    if (tipo() == 2) {
        vaiPara(5);
        SpeedButton11->SetEnabled(false);
        SpeedButton8->SetCaption(Concluir);
        SpeedButton8->SetEnabled(false);
    } else {
        vaiPara(6);
        SpeedButton14->SetEnabled(false);
    }
    SpeedButton1->SetEnabled(false);
    // Raised as the last act, after the page is set up, to tell the returns window that the wizard
    // is on screen.
    devolucao().v_AssistenteAtivo = 1;
}

// --- The order record ------------------------------------------------------------------------------

void TF_DevolucaoMercadoriaAssistente::Q_PedidoAfterInsert(DataSet &d)
{
    // Keeps the number given to the new order. SpeedButton22Click later uses it as the destination
    // of the shipped boxes.
    pedido = PedidoDevolucao::PreencheNovoPedido(d, devolucao().EmpresaDevolucao());
    v_controla_numeracao_pedido = RetornaConfiguracao(QStringLiteral("CONTROLA_NUMERACAO_PEDIDO")).toString().toInt();
}

void TF_DevolucaoMercadoriaAssistente::Q_PedidoBeforePost(DataSet &d)
{
    // The checks get a callback for questions, so they can ask the clerk without knowing about
    // dialogs; any answer but Yes counts as a no. An empty result means that the order may be
    // posted.
    const auto recusa = PedidoDevolucao::VerificaPedido(
        d, DigitacaoPedido, d.State() == DataSetState::Insert, [](const QString &pergunta) {
            return Dialogs::MessageDlg(pergunta, MsgDlgType::Confirmation, mbYesNo) == ModalResult::Yes;
        });
    if (!recusa)
        return;
    // A refusal may come without a text, in which case no message is shown, yet the post is
    // stopped all the same.
    if (!recusa->Mensagem.isEmpty())
        Dialogs::MessageDlg(recusa->Mensagem, recusa->Tipo, mbOK);
    if (recusa->FocaEquipeVenda && FocaEquipeVenda) {
        try {
            FocaEquipeVenda();
        } catch (const std::exception &) {
            // The field may not take the focus now; the message was shown.
        }
    }
    // Leaving the event by exception is what stops the post. A plain return would let the refused
    // order through.
    throw Abort();
}

// --- The transaction ---------------------------------------------------------------------------------

void TF_DevolucaoMercadoriaAssistente::iniciaTransacao()
{
    // Later steps find the savepoint in place and join the same transaction, so the wizard has one
    // transaction however many steps run.
    if (inicio_)
        return;
    transacao_ = std::make_unique<OwnTransaction>(base_);
    // Taken right after the transaction opens, before any work, so resetting it takes the data
    // back to the state before the first step.
    inicio_.emplace(base_, QStringLiteral("assistente_devolucao"));
}

// Runs one piece of work behind its own savepoint. If Trabalho throws, Release is not reached and
// the savepoint's destructor undoes this step alone: an instruction that fails leaves the earlier
// update of the order in place. A finished step is still uncommitted until conclui().
void TF_DevolucaoMercadoriaAssistente::passo(const QString &Nome, const std::function<void()> &Trabalho)
{
    iniciaTransacao();
    ScopedSavepoint ponto(base_, Nome);
    Trabalho();
    ponto.Release();
}

// Makes the return permanent. The savepoint is released first, because resetting it unreleased
// would undo the work about to be committed. With no step run there is nothing to commit and the
// window just closes.
void TF_DevolucaoMercadoriaAssistente::conclui()
{
    if (inicio_) {
        inicio_->Release();
        inicio_.reset();
    }
    if (transacao_) {
        transacao_->Commit();
        transacao_.reset();
    }
    // Set after the commit, so a commit that throws does not leave the return marked as concluded.
    devolucao().v_Concluido = true;
    Close();
}

// Undoes the database work and then empties the list of returned items in the returns window. The
// savepoint goes before the transaction it lives in.
void TF_DevolucaoMercadoriaAssistente::Cancela(QObject *Sender)
{
    // The Cancelar of the reason page does not ask, since no step of the return has been kept by
    // then. The other pages ask first, and anything but Yes leaves the wizard as it was.
    if (Sender != SpeedButton13 &&
        Dialogs::MessageDlg(QString::fromUtf8(Cancelamento), MsgDlgType::Warning, mbYesNo) != ModalResult::Yes)
        return;
    inicio_.reset(); // back to the start
    transacao_.reset();
    TDevolucaoMercadoria &d = devolucao();
    DataSet &itens = d.Q_WorkItemPedido();
    // Takes out the first row until none is left. With three rows the count goes 3, 2, 1, 0; if a
    // call leaves it at 2, the loop ends there instead of running forever.
    for (int restantes = itens.RecordCount(); restantes > 0;) {
        itens.First();
        d.RetiraItemDevolvido();
        const int agora = itens.RecordCount();
        if (agora >= restantes)
            break; // the returns window kept the row: nothing more to take out
        restantes = agora;
    }
    d.v_Concluido = false;
    Close();
}

// --- Reason and abatement order ---------------------------------------------------------------------

double TF_DevolucaoMercadoriaAssistente::motivo() const { return CurrencyEdit1->Text().trimmed().toDouble(); }

// Checks the typed reason and shows its description. An empty or non-numeric text reads as 0 and
// skips the lookup, ending like an unknown code: Avançar locked, a message, and the focus back in
// the field. It runs when the field is left and after a search.
void TF_DevolucaoMercadoriaAssistente::CurrencyEdit1Exit(QObject *)
{
    const double codigo = motivo();
    const Variant descricao =
        codigo != 0 ? RetornaValorCampo(QStringLiteral("KAVRO_VEN.MOTIVO_DEVOLUCAO_VENDA"), QStringLiteral("DESCRICAO"),
                                        QStringLiteral("CODIGO_MOTIVO_DEVOLUCAO_VENDA"), QString(), Variant(codigo))
                    : Variant();
    Label16->SetCaption(descricao.toString());
    SpeedButton14->SetEnabled(!descricao.isNull());
    if (descricao.isNull()) {
        Dialogs::MessageDlg(QStringLiteral("É necessário informar o motivo da Devolução! "), MsgDlgType::Information,
                            mbOK);
        CurrencyEdit1->setFocus();
    }
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton17Click(QObject *)
{
    CurrencyEdit1->setFocus();
    const Variant codigo = TF_PesquisaGlobal2->Open(
        QStringLiteral("select codigo_motivo_devolucao_venda \"Código\", descricao \"Descrição\" "
                       "from kavro_ven.motivo_devolucao_venda"),
        1, 2, 1, pgWordSearch);
    // The clerk closed the search without choosing, so the reason already in the field stays.
    if (codigo.isNull())
        return;
    CurrencyEdit1->SetText(codigo.toString());
    // Filling the edit from code is not leaving it, so the check that shows the description and
    // unlocks Avançar is called here.
    CurrencyEdit1Exit(CurrencyEdit1);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton21Click(QObject *)
{
    // The reason page comes before any step stands (a failed update left
    // nothing), and the reasons' record window commits its save: the wizard's
    // empty transaction ends first, so that save commits none of its work.
    inicio_.reset();
    transacao_.reset();
    Aberta<TF_MotivoDevolucao> lista(F_MotivoDevolucao, this);
    lista->ShowModal();
}

// Type 8 first needs the order that will take the abatement; the others go straight to the update
// of the returned order. Types 2 and 5 have no route from here. Avançar on the page reached stays
// locked until its own work is done.
void TF_DevolucaoMercadoriaAssistente::SpeedButton14Click(QObject *)
{
    const int t = tipo();
    if (t == 8) {
        vaiPara(10);
        SpeedButton39->SetEnabled(false);
        SpeedButton40->SetEnabled(true);
        SpeedButton41->SetEnabled(true);
    } else if (t != 2 && t != 5) {
        vaiPara(0);
        SpeedButton1->SetEnabled(true);
        SpeedButton2->SetEnabled(false);
    }
}

// The search window is given plain SQL text, so the two parameters are replaced by their numbers
// before the call, where CurrencyEdit2Exit binds them in the same statement.
void TF_DevolucaoMercadoriaAssistente::SpeedButton38Click(QObject *)
{
    CurrencyEdit2->setFocus();
    QString sql = QString::fromUtf8(PedidosAbatimento);
    // Only numbers of the return go into the text.
    sql.replace(QStringLiteral(":CODIGO_CLIENTE"), numero(devolucao().v_CodigoCliente));
    sql.replace(QStringLiteral(":SEQUENCIAL_PEDIDO_DEVOLVIDO"), numero(devolucao().v_SequencialPedido));
    const Variant escolhido = TF_PesquisaGlobal2->Open(sql, 1, 1, 1, pgWordSearch);
    if (escolhido.isNull())
        return;
    CurrencyEdit2->SetText(escolhido.toString());
    CurrencyEdit2Exit(CurrencyEdit2);
}

void TF_DevolucaoMercadoriaAssistente::CurrencyEdit2Exit(QObject *)
{
    const double valor = CurrencyEdit2->Text().trimmed().toDouble();
    // An empty field reads as 0 and leaves both the chosen order and the state of Avançar
    // untouched.
    if (valor <= 0)
        return;
    Query q(QStringLiteral("Data_Base"));
    // Runs the list's own statement narrowed to one order, so the chosen order is held to the same
    // conditions as those offered. The added condition works because the statement ends inside its
    // WHERE clause.
    q.SQL.SetText(QString::fromUtf8(PedidosAbatimento) + QStringLiteral("\n   AND P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"));
    q.ParamByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(Variant(devolucao().v_CodigoCliente));
    q.ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO_DEVOLVIDO")).SetValue(Variant(devolucao().v_SequencialPedido));
    q.ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO")).SetValue(Variant(valor));
    q.Open();
    if (!q.IsEmpty())
        sequencial_pedido_abatimento = valor;
    SpeedButton39->SetEnabled(!q.IsEmpty());
}

// --- The returned order -------------------------------------------------------------------------------

void TF_DevolucaoMercadoriaAssistente::B_GerarPedidoClick(QObject *)
{
    if (Dialogs::MessageDlg(QStringLiteral("Confirma atualização do pedido? "), MsgDlgType::Confirmation, mbYesNo) ==
        ModalResult::Yes) {
        try {
            const DadosDevolucao d = devolucao().Dados();
            // Kept for the later pages: pedidoDaInstrucao() uses it to decide whose receivables to
            // show.
            tipo_devolucao = ProcessoDevolucao::TipoDevolucao(d.Tipo, d.QuebraPeso);
            passo(QStringLiteral("atualiza_pedido"), [this] {
                // An order invoiced through a grouping order is returned
                // against the grouping order's invoice.
                TDevolucaoMercadoria &d = devolucao();
                const std::optional<ProcessoDevolucao::Agrupamento> agrupado = agrupamento();
                // The update gets the reason, the outgoing invoice and the abatement order, which
                // is 0 unless one was picked on page 10.
                ProcessoDevolucao::AtualizaPedidoDevolvido(
                    base_, d, {motivo(), agrupado ? agrupado->NotaSaida : d.v_SequencialNotaSaida,
                               sequencial_pedido_abatimento});
            });
            Dialogs::MessageDlg(QStringLiteral("Processamento Concluído!"), MsgDlgType::Information, mbOK);
            // The step stands but is not committed yet. From here the update cannot be repeated:
            // the line after the try locks its button, and Voltar is locked so the clerk can only
            // go on or cancel.
            atualiza_item = true;
            SpeedButton1->SetEnabled(false);
            SpeedButton2->SetEnabled(true);
        } catch (const ProcessoDevolucao::SaldoInsuficiente &e) {
            // A quantity beyond what is left of the order: nothing of the
            // update stayed, and the clerk reads why.
            voltaAntesDaAtualizacao();
            // The exception ends here, after the message, so the clerk can change something and
            // try the update again on the same page.
            Dialogs::MessageDlg(e.message(), MsgDlgType::Error, mbOK);
        } catch (...) {
            // Nothing of the update stayed: the page is as before it, and the
            // error reaches the clerk.
            voltaAntesDaAtualizacao();
            throw;
        }
    }
    // Reached after a success, a refused balance or a No to the question; just the first leaves
    // the button locked. An error thrown on skips this line, which is why
    // voltaAntesDaAtualizacao() enables the button itself.
    B_GerarPedido->SetEnabled(!atualiza_item);
}

void TF_DevolucaoMercadoriaAssistente::voltaAntesDaAtualizacao()
{
    atualiza_item = false;
    SpeedButton2->SetEnabled(false);
    SpeedButton1->SetEnabled(true);
    B_GerarPedido->SetEnabled(true);
}

// Chooses what follows the update: types 0 and 3 go to the instruction, 1 to the new order, 6 to
// instruction or payable, 8 to the instruction on the abatement order. Type 4 depends on the
// order's category and type 7 works without leaving the page.
void TF_DevolucaoMercadoriaAssistente::SpeedButton2Click(QObject *Sender)
{
    switch (tipo()) {
    case 0:
    case 3:
        vaiPara(1);
        SpeedButton5->SetEnabled(true);
        // Set on each passage, since the caption decides what the button does and type 4 gives the
        // same button the other role.
        SpeedButton3->SetCaption(Concluir);
        SpeedButton3->SetEnabled(false);
        break;
    case 1:
        vaiPara(4);
        SpeedButton16->SetEnabled(true);
        SpeedButton15->SetCaption(Avancar);
        SpeedButton15->SetEnabled(false);
        break;
    case 6:
        vaiPara(9);
        SpeedButton33->SetEnabled(true);
        SpeedButton37->SetEnabled(true);
        break;
    case 4: {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(QString::fromUtf8(CategoriaPedido));
        q.ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO")).SetValue(Variant(devolucao().v_SequencialPedido));
        q.Open();
        // An order in a category of operation "B" needs nothing after the update, so the return is
        // committed at once.
        if (!q.IsEmpty() && q.FieldByName(QStringLiteral("OPERACAO_CATEGORIA")).AsString() == QLatin1String("B"))
            return conclui();
        vaiPara(1);
        SpeedButton5->SetEnabled(true);
        // This caption is what sends type 4 from the instruction on to the receivable page instead
        // of finishing.
        SpeedButton3->SetCaption(Avancar);
        SpeedButton3->SetEnabled(false);
        break;
    }
    case 7:
        // Type 7 uses the button twice. The first click creates the payable title, and
        // TituloPagarClick changes the caption to Concluir if one was made; the second click then
        // finishes. With no title made, the next click tries again.
        if (SpeedButton2->Caption() == Concluir)
            return conclui();
        TituloPagarClick(Sender);
        break;
    case 8:
        vaiPara(5);
        SpeedButton11->SetEnabled(true);
        SpeedButton8->SetCaption(Concluir);
        SpeedButton8->SetEnabled(false);
        break;
    default:
        break;
    }
}

// Only goes back, it never finishes the return. Type 1 arrived through the choice on page 11 and
// returns there; types 2 and 5 have no page to return to, so the click does nothing.
void TF_DevolucaoMercadoriaAssistente::voltaOuConclui()
{
    const int t = tipo();
    if (t == 1)
        vaiPara(11);
    else if (t != 2 && t != 5)
        vaiPara(0);
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton42Click(QObject *Sender)
{
    // The caption becomes Concluir after a payable title was made from this page, so this click
    // ends the return instead of asking for another title.
    if (SpeedButton42->Caption() == Concluir) {
        conclui();
        devolucao().v_AssistenteAtivo = 0;
        return;
    }
    if (tipo() != 1)
        return;
    if (cxRadioGroup1->ItemIndex() == 0) {
        vaiPara(1);
        SpeedButton5->SetEnabled(true);
        SpeedButton3->SetCaption(Concluir);
        SpeedButton3->SetEnabled(false);
    } else {
        TituloPagarClick(Sender);
    }
}

// --- Windows in returns mode -----------------------------------------------------------------------------

std::optional<ProcessoDevolucao::Agrupamento> TF_DevolucaoMercadoriaAssistente::agrupamento() const
{
    // Any value but 1 means that the order was not invoiced through a grouping order, and callers
    // then use the returned order's own number and invoice.
    if (devolucao().v_PedidoAgrupado != 1)
        return std::nullopt;
    return ProcessoDevolucao::LeAgrupamento(devolucao().v_SequencialPedido);
}

// Picks the order whose receivables the instruction window lists. A devolution type of "O" uses
// the order chosen on page 10, not the returned one.
double TF_DevolucaoMercadoriaAssistente::pedidoDaInstrucao() const
{
    if (tipo_devolucao == QLatin1String("O"))
        return sequencial_pedido_abatimento;
    // A grouped order's receivables are the grouping order's.
    const std::optional<ProcessoDevolucao::Agrupamento> agrupado = agrupamento();
    return agrupado ? agrupado->Pedido : devolucao().v_SequencialPedido;
}

// Opens the instruction window on the titles of one order. SoPesquisa locks just the search
// controls; otherwise the period, the lookup and the selection button are locked too. Coluna names
// the parameter field that holds the instruction to suggest, and when empty nothing is filled in.
void TF_DevolucaoMercadoriaAssistente::abreInstrucao(double Pedido, bool SoPesquisa, const QString &Coluna)
{
    passo(QStringLiteral("instrucao"), [&] {
        TDevolucaoMercadoria &d = devolucao();
        Aberta<TF_Instrucao_Titulo> janela(F_Instrucao_Titulo, this);
        janela->devolucao = true;
        janela->Q_Titulo->Close();
        // The window's query is closed, given the returns statement and opened again, so the
        // window starts with the titles of this order and not with its usual list.
        janela->Q_Titulo->SQL.SetText(d.SqlInstrucaoTitulo());
        janela->Q_Titulo->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO")).SetValue(Variant(Pedido));
        janela->Q_Titulo->Open();
        // With these enabled the clerk could search away from the order's titles.
        for (QWidget *w : std::initializer_list<QWidget *>{janela->ComboBox1, janela->ComboBox2, janela->B_Pesquisa})
            w->setEnabled(false);
        if (!SoPesquisa)
            for (QWidget *w : std::initializer_list<QWidget *>{janela->CheckBox_Periodo, janela->DBLookupComboBox1,
                                                               janela->b_seleciona})
                w->setEnabled(false);
        if (!Coluna.isEmpty()) {
            // The code comes from the parameters, and its description is looked up here because
            // setting the text from code does not stand for typing it.
            const QString codigo = d.Q_Parametros().FieldByName(Coluna).AsString();
            janela->Edit_Instrucao->SetText(codigo);
            janela->Label_Instrucao->SetCaption(
                RetornaValorCampo(QStringLiteral("KAVRO_FIN.INSTRUCAO_COBRANCA"), QStringLiteral("DESCRICAO"),
                                  QStringLiteral("CODIGO_INSTRUCAO_COBRANCA"), QString(), Variant(codigo))
                    .toString());
        }
        // The result is not read: closing the window in any way ends the step normally and its
        // work is kept until the wizard concludes or cancels. Only an exception undoes the step.
        janela->ShowModal();
    });
}

// Serves the instruction buttons of pages 1, 5 and 9. It unlocks the finishing buttons of the
// three pages together, as only the visible one can be clicked.
void TF_DevolucaoMercadoriaAssistente::InstrucaoClick(QObject *Sender)
{
    // Page 9 offers an instruction or a payable title, one in place of the other. Choosing this
    // one locks the other before the window opens.
    if (Sender == SpeedButton33)
        SpeedButton37->SetEnabled(false);
    const auto depois = [this] {
        SpeedButton35->SetEnabled(false);
        SpeedButton5->SetEnabled(false);
        for (SpeedButton *b : {SpeedButton34, SpeedButton3, SpeedButton8})
            b->SetEnabled(true);
    };
    try {
        const DadosDevolucao dados = devolucao().Dados();
        // Type 2 comes here without passing through the update of the order, which is where the
        // devolution type is normally set.
        if (tipo_devolucao.isEmpty())
            tipo_devolucao = ProcessoDevolucao::TipoDevolucao(dados.Tipo, dados.QuebraPeso);
        abreInstrucao(pedidoDaInstrucao(), false,
                      ProcessoDevolucao::ColunaInstrucao(dados.Tipo, dados.Abrangencia, dados.QuebraPeso));
    } catch (...) {
        // The buttons change on failure as well, so the clerk can go on without the instruction.
        // The error is still passed on after that.
        depois();
        throw;
    }
    depois();
}

void TF_DevolucaoMercadoriaAssistente::SpeedButton6Click(QObject *)
{
    const auto depois = [this] {
        SpeedButton9->SetEnabled(false);
        SpeedButton7->SetEnabled(true);
    };
    // Same pattern as InstrucaoClick for the integral return: whether the window worked or failed,
    // Voltar is locked and the write-off page opens up.
    try {
        const DadosDevolucao dados = devolucao().Dados();
        // Only the search boxes are locked on this page.
        abreInstrucao(devolucao().v_SequencialPedido, true,
                      ProcessoDevolucao::ColunaInstrucaoIntegral(dados.Tipo, dados.Abrangencia));
    } catch (...) {
        depois();
        throw;
    }
    depois();
}

// Gives the open receivables of the returned order. Fine and interest are fixed at zero, so a
// title with 100.00 open is settled at 100.00 even when overdue. The base date does not change the
// amounts but must not be null, or no row comes back; a company or place of 0 means no filter.
QString TF_DevolucaoMercadoriaAssistente::SqlTitulosDevolucao() const
{
    return QStringLiteral("SELECT V.*, 0 VALOR_MULTA, 0 VALOR_MORA, V.VALOR_ABERTO VALOR_ATUALIZADO\n"
                          "  FROM KAVRO_FIN.V_TITULO_RECEBER_ABERTO V\n"
                          " WHERE (:EMPRESA = 0 OR V.CODIGO_EMPRESA = :EMPRESA)\n"
                          "   AND (:LOCAL = 0 OR V.CODIGO_EMPRESA_LOCAL = :LOCAL)\n"
                          "   AND :DATA_BASE IS NOT NULL\n"
                          "   AND V.SEQUENCIAL_TITULO_RECEBER IN (SELECT R.SEQUENCIAL_TITULO_RECEBER\n"
                          "         FROM KAVRO_FIN.RELACIONAMENTO_TITULO_RECEBER R\n"
                          "        WHERE R.SEQUENCIAL_PEDIDO = %1)")
        .arg(numero(F_DevolucaoMercadoria ? F_DevolucaoMercadoria->v_SequencialPedido : 0));
}

// Opens the settlement window already filled in for the returned order's customer and locks those
// filters. Afterwards finishing is allowed and going back is not, also when the window failed.
void TF_DevolucaoMercadoriaAssistente::B_BaixaTituloClick(QObject *)
{
    const auto depois = [this] {
        SpeedButton12->SetEnabled(false);
        SpeedButton10->SetEnabled(true);
    };
    try {
        passo(QStringLiteral("baixa_titulo"), [this] {
            TDevolucaoMercadoria &d = devolucao();
            Aberta<TF_Recebimento_Titulo> janela(F_Recebimento_Titulo, this);
            janela->devolucao = true;
            // Marks a full return for types 0 and 1 only; for other types it stays false whatever
            // the scope.
            janela->devolucao_integral = (tipo() == 0 || tipo() == 1) && integral();
            janela->Q_Local->Close();
            // The place list takes the company list's statement, so both boxes offer the same rows
            // and choosing the first in each gives matching values.
            janela->Q_Local->SQL.SetText(janela->Q_Empresa->SQL.Text());
            janela->Q_Local->Open();
            janela->DBLookupComboBox1->SetItemIndex(0);
            janela->DBLookupComboBox3->SetItemIndex(0);
            janela->DataBase->SetText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
            janela->ComboBox1->SetItemIndex(2);
            // The choice was made from code, so the change handler is called by hand to bring the
            // window in line with it before the customer is filled in.
            janela->ComboBox1Change(janela->ComboBox1);
            janela->Edit2->SetText(numero(d.v_CodigoCliente));
            janela->Label2->SetCaption(RetornaValorCampo(QStringLiteral("KAVRO_FIN.CLIENTE"), QStringLiteral("RAZAO_SOCIAL"),
                                                         QStringLiteral("CODIGO_CLIENTE"), QString(),
                                                         Variant(d.v_CodigoCliente))
                                           .toString());
            // Locked last, once the values are in, so the clerk settles titles under these filters
            // and no others.
            for (QWidget *w : std::initializer_list<QWidget *>{janela->DBLookupComboBox1, janela->DBLookupComboBox3,
                                                               janela->DataBase, janela->ComboBox1, janela->Edit2,
                                                               janela->Edit_Mes, janela->b_cliente})
                w->setEnabled(false);
            janela->ShowModal();
        });
    } catch (...) {
        depois();
        throw;
    }
    depois();
}

// Uses the receivables list only as a way to its new title action; the list itself is not shown by
// this method. Finishing is unlocked afterwards even on failure.
void TF_DevolucaoMercadoriaAssistente::SpeedButton20Click(QObject *)
{
    try {
        passo(QStringLiteral("titulo_receber"), [this] {
            Aberta<TF_Titulo_Receber_Novo> lista(F_Titulo_Receber_Novo, this);
            lista->Q_Empresa->Open();
            lista->Q_Titulo_Receber->Close();
            // The company is the row the query stands on just after opening, which is the first.
            lista->Q_Titulo_Receber->ParamByName(QStringLiteral("EMPRESA"))
                .SetValue(lista->Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
            lista->Q_Titulo_Receber->ParamByName(QStringLiteral("CHAVE")).SetAsInteger(0);
            for (const char *p : {"ABERTO", "LIQUIDADO", "VENCIDO"})
                lista->Q_Titulo_Receber->ParamByName(QLatin1String(p)).SetAsString(QStringLiteral("S"));
            lista->Q_Titulo_Receber->Open();
            // Must be set before the click, since the new title is entered inside that call.
            titulo_devolucao = true;
            lista->B_Novo->Click();
        });
    } catch (...) {
        SpeedButton18->SetEnabled(true);
        throw;
    }
    SpeedButton18->SetEnabled(true);
}

// Creates a payable title for the return's discount value and links it to the return. It is called
// from pages 0, 9 and 11, and Sender decides which buttons change at the end. An exception leaves
// before that, so no button is set as if a title existed.
void TF_DevolucaoMercadoriaAssistente::TituloPagarClick(QObject *Sender)
{
    if (Sender == SpeedButton37)
        SpeedButton33->SetEnabled(false);
    passo(QStringLiteral("titulo_pagar"), [this] {
        TDevolucaoMercadoria &d = devolucao();
        gerou_titulo = GeraTituloPagarDevolucao(this, {d.EmpresaDevolucao(), d.v_CodigoFornecedor, d.v_ValorDesconto});
        // Zero means that no title was made; the step then ends normally with nothing to link.
        if (gerou_titulo != 0) {
            Query liga(QStringLiteral("Data_Base"));
            liga.SQL.SetText(QString::fromUtf8(DevolucaoPagar));
            liga.ParamByName(QStringLiteral("ID_DEVOLUCAO_PEDIDO")).SetValue(Variant(d.v_IdDevolucaoPedido));
            liga.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(Variant(gerou_titulo));
            liga.ExecSQL();
        }
    });
    const bool gerou = gerou_titulo != 0;
    if (Sender == SpeedButton37) {
        SpeedButton35->SetEnabled(!gerou);
        SpeedButton34->SetEnabled(true);
        SpeedButton25->SetEnabled(!gerou);
        B_GerarPedido->SetEnabled(!gerou);
    } else if (Sender == SpeedButton42) {
        // With a title made, the same button finishes on the next click and Voltar is locked, so a
        // second title cannot be started from here.
        if (gerou) {
            SpeedButton42->SetCaption(Concluir);
            SpeedButton43->SetEnabled(false);
        } else {
            SpeedButton2->SetCaption(QStringLiteral("&Avançar"));
            SpeedButton43->SetEnabled(true);
        }
        SpeedButton42->SetEnabled(true);
        SpeedButton44->SetEnabled(true);
    } else {
        // Here the caller is page 0 with type 7. With a title made, Concluir is the one button
        // left enabled on the page; without one, going back, cancelling and updating are offered
        // again.
        SpeedButton2->SetCaption(gerou ? Concluir : QStringLiteral("&Avançar"));
        SpeedButton2->SetEnabled(true);
        for (SpeedButton *b : {SpeedButton1, SpeedButton25, B_GerarPedido})
            b->SetEnabled(!gerou);
    }
}

// --- The new order and its shipped quantities ------------------------------------------------------------

void TF_DevolucaoMercadoriaAssistente::b_PedidoClick(QObject *)
{
    const auto depois = [this] {
        SpeedButton16->SetEnabled(false);
        SpeedButton15->SetEnabled(true);
    };
    try {
        passo(QStringLiteral("digitacao_pedido"), [this] {
            Q_Pedido->Close();
            // The query is opened on the returned order and then handed to the entry window, which
            // starts the new record on it.
            Q_Pedido->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO")).SetValue(Variant(devolucao().v_SequencialPedido));
            Q_Pedido->Open();
            // Empties list 0 before the entry starts, so the manual export later offers orders
            // from this entry and none left from an earlier one.
            ExcluiClausulaIn(0);
            Aberta<TF_DevolucaoDigitacaoPedido> entrada(F_DevolucaoDigitacaoPedido, this);
            entrada->NovoRegistro(Q_Pedido);
        });
    } catch (...) {
        depois();
        throw;
    }
    depois();
}

// Carries the shipped boxes from the returned order to the new one. An integral return of type 1
// moves them all after one question, with no window for the clerk; in the other cases the window
// opens with both orders filled in and the clerk chooses.
void TF_DevolucaoMercadoriaAssistente::SpeedButton22Click(QObject *)
{
    const double origem = devolucao().v_SequencialPedido;
    if (tipo() == 1 && integral()) {
        // The whole returned order goes to the new one, without showing the window.
        if (Dialogs::MessageDlg(QStringLiteral("Deseja exportar todas as caixas do pedido origem (%1) para o pedido "
                                               "destino (%2) gerado?")
                                    .arg(numero(origem), numero(pedido)),
                                MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
            return;
        passo(QStringLiteral("exportacao_caixas"), [this, origem] {
            Aberta<TF_ExportacaoProdutosExpedidos> janela(F_ExportacaoProdutosExpedidos, this);
            janela->executandoDevolucao = true;
            janela->nedtPedOrigem->SetText(numero(origem));
            // The exit handlers are called by hand because text set from code does not leave the
            // field. The origin is handled before the destination, as a clerk would do it.
            janela->nedtPedOrigemExit(janela->nedtPedOrigem);
            janela->nedtPedDestino->SetText(numero(pedido));
            janela->nedtPedDestinoExit(janela->nedtPedDestino);
            // Shown and hidden at once, so what the window does on being shown has happened before
            // the item filters are set and the boxes are moved.
            janela->Show();
            janela->hide();
            for (Edit *filtro : {janela->Edt_ItemOrigem, janela->Edt_ItemDestino})
                filtro->SetText(QStringLiteral("0"));
            janela->Edt_ItemOrigemExit(janela->Edt_ItemOrigem);
            janela->Edt_ItemDestinoExit(janela->Edt_ItemDestino);
            // Moves everything from origin to destination, and so has to come after both orders
            // and both item filters have been taken in.
            janela->btnOrigemDestinoTodosClick(janela->btnOrigemDestinoTodos);
        });
        return;
    }
    passo(QStringLiteral("exportacao_caixas"), [this, origem] {
        Aberta<TF_ExportacaoProdutosExpedidos> janela(F_ExportacaoProdutosExpedidos, this);
        janela->executandoDevolucao = true;
        janela->nedtPedOrigem->SetText(numero(origem));
        janela->nedtPedDestino->SetText(numero(pedido));
        janela->ShowModal();
    });
}

void TF_DevolucaoMercadoriaAssistente::b_ExpManualClick(QObject *)
{
    // Run as a step because rows are written while the window is open: an exception takes back
    // those of this visit and leaves the new order and the earlier steps alone.
    passo(QStringLiteral("exportacao_manual"), [this] {
        Aberta<TF_DevolucaoExportacaoProdutosManual> janela(F_DevolucaoExportacaoProdutosManual, this);
        janela->ShowModal();
    });
}
