/*
 * Builds the secondary windows of the order approval in their constructors: payment terms, item
 * quantity, quotations and colour legend. The quantity dialog and the quotation window meet the
 * approval window through its global pointer and test it for null first. Data flows both ways
 * there: the quotation window takes its query parameters from the current order and item when
 * shown, and the quantity dialog makes the approval window refresh the order's amounts after a
 * save. The payment window leaves its query parameters to the code that shows it.
 */
#include "purchases/orders/U_Aprovar_Compra_Dialogos.h"

#include "purchases/orders/OrdemCompraRegras.h"
#include "purchases/orders/OrdemCompraSQL.h"
#include "purchases/orders/U_Aprovar_Compra_Detalhes_Novo.h"

#include "foundation/forms/Construtores.h"

#include <QGroupBox>
#include <QVBoxLayout>

// Starts null, and the dialog's own constructor does not set it.
TF_Aprovar_Compra_Detalhe_Novo_Item *F_Aprovar_Compra_Detalhe_Novo_Item = nullptr;

namespace {

// Serves the quotation columns flagged as values, which include the quantity and the IPI
// percentage; the quantity dialog shows its amounts with four decimals instead.
const char *const FormatoValor = "###,###,##0.00";

} // namespace

TF_Aprovar_Compra_Detalhes_Pagamento::TF_Aprovar_Compra_Detalhes_Pagamento(QWidget *Owner) : TF_Single_Form(Owner)
{
    setObjectName(QStringLiteral("F_Aprovar_Compra_Detalhes_Pagamento"));
    SetCaption(QStringLiteral("Formas Pagamento"));
    // The grid is bound here, before there is a row to show. The order's year and number have to
    // be set as parameters before the query is opened.
    Q_Pagamento = OrdemCompraSQL::Consulta(this, "Q_Pagamento", QString::fromUtf8(OrdemCompraSQL::Pagamento));
    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_Pagamento);
    DBGrid1->AddColumn(QStringLiteral("CODIGO_FORMA_PAGAMENTO"), QStringLiteral("Código"), 60);
    DBGrid1->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 220);
    DBGrid1->AddColumn(QStringLiteral("PERCENTUAL_PAGAMENTO"), QStringLiteral("Percentual"), 90)->DisplayFormat =
        QStringLiteral(",0.00 %");
    DBGrid1->SetReadOnly(true);
    Client()->AddRow(DBGrid1);
}

TF_Aprovar_Compra_Detalhe_Novo_Item::TF_Aprovar_Compra_Detalhe_Novo_Item(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_Aprovar_Compra_Detalhe_Novo_Item"));
    SetCaption(QStringLiteral("Detalhes do Item"));
    // The dialog works on the item already current in the approval window, so the base form's
    // button is hidden.
    B_Novo->SetVisible(false);
    auto *painel = new Panel(Client(), QStringLiteral("Panel_Item"));
    Client()->AddRow(painel);
    Codigo(painel, QStringLiteral("DBEdit_Material"), QStringLiteral("Mateiral"), QStringLiteral("CODIGO_MATERIAL"),
           QStringLiteral("NOME_MATERIAL"))
        ->SetReadOnly(true);
    // Price and total use four decimals: a unit price of 0.1234 shows in full, where two decimals
    // would show 0.12. Both are read-only, because the total is worked out when the row is posted
    // and not typed.
    auto *unitario = Campo<DBCurrencyEdit>(painel, QStringLiteral("DBEdit_Unitario"), QStringLiteral("Unitário"),
                                           QStringLiteral("VALOR_UNITARIO"));
    unitario->DisplayFormat = QStringLiteral("##,###,##0.0000");
    unitario->SetReadOnly(true);
    Campo(painel, QStringLiteral("DBEdit_Unidade"), QStringLiteral("Unidade"), QStringLiteral("UNIDADE_MEDIDA"))->SetReadOnly(true);
    auto *total = Campo<DBCurrencyEdit>(painel, QStringLiteral("DBEdit_Total"), QStringLiteral("Total"), QStringLiteral("VALOR_TOTAL"));
    total->DisplayFormat = QStringLiteral("##,###,##0.0000");
    total->SetReadOnly(true);
    DBEdit_Quantidade = Campo(painel, QStringLiteral("DBEdit_Quantidade"), QStringLiteral("Quantidade"), QStringLiteral("QUANTIDADE"));
}

void TF_Aprovar_Compra_Detalhe_Novo_Item::FormShow(QObject *Sender)
{
    // Set before the base handler runs, so that the choice is already in place there. The quantity
    // is the one field left open to editing.
    FirstTabField = DBEdit_Quantidade;
    TF_DetailGrid2::FormShow(Sender);
}

// The save comes first and the refresh second: the refresh copies stored amounts, so in the
// reverse order it would bring back those from before the change. An exception in the base handler
// skips the refresh.
void TF_Aprovar_Compra_Detalhe_Novo_Item::B_GravaClick(QObject *Sender)
{
    // The approval window's before-post rule sets the total (and drops the
    // discount) as the row is posted.
    TF_DetailGrid2::B_GravaClick(Sender);
    if (F_Aprovar_Compra_Detalhes_Novo)
        F_Aprovar_Compra_Detalhes_Novo->AtualizaValoresOrdem();
}

TF_Cotacao_Novo::TF_Cotacao_Novo(QWidget *Owner) : TF_Single_Form(Owner)
{
    setObjectName(QStringLiteral("F_Cotacao_Novo"));
    SetCaption(QStringLiteral("Cotação"));
    Q_Proposta = OrdemCompraSQL::Consulta(this, "Q_Proposta", QString::fromUtf8(OrdemCompraSQL::Proposta));
    Q_Proposta->SetCachedUpdates(true);
    DBText_Material = new DBEdit(Client(), QStringLiteral("DBText_Material"), Q_Proposta, QStringLiteral("CODIGO_NOME_MATERIAL"));
    DBText_Material->SetReadOnly(true);
    Client()->AddRow(QStringLiteral("Material"), DBText_Material);
    DBCtrlGrid1 = new DBGrid(Client(), QStringLiteral("DBCtrlGrid1"), Q_Proposta);
    // The last member marks the columns that get the two-decimal format; the others keep their
    // default display.
    const struct {
        const char *coluna, *titulo;
        int largura;
        bool valor;
    } colunas[] = {
        {"VENCEDOR", "Vencedor", 60, false},
        {"CODIGO_NOME_FORNECEDOR", "Fornecedor", 220, false},
        {"MARCA", "Marca", 90, false},
        {"QUANTIDADE", "Quantidade", 90, true},
        {"PRAZO_ENTREGA", "Prazo de Entrega", 90, false},
        {"VALOR_UNITARIO", "Valor Unitário", 100, true},
        {"VALOR_FRETE", "Valor do Frete", 100, true},
        {"PERCENTUAL_IPI", "Percentual IPI", 90, true},
        {"JUSTIFICATIVA", "Justificativa", 160, false},
        {"FORMA_PAGAMENTO", "Forma de Pagamento", 200, false},
        {"NOME_FANTASIA", "Nome Fantasia", 140, false},
        {"NOME_VENDEDOR", "Nome Vendedor", 120, false},
        {"CIDADE", "Cidade", 120, false},
        {"UF", "UF", 40, false},
        {"FONE", "Fone", 110, false},
    };
    for (const auto &c : colunas) {
        // Column names are plain ASCII, while titles such as "Valor Unitário" hold accented
        // letters and must be read as UTF-8.
        DBGridColumn *coluna = DBCtrlGrid1->AddColumn(QString::fromLatin1(c.coluna), QString::fromUtf8(c.titulo), c.largura);
        if (c.valor)
            coluna->DisplayFormat = QString::fromLatin1(FormatoValor);
    }
    DBCtrlGrid1->SetReadOnly(true);
    Client()->AddRow(DBCtrlGrid1);
}

void TF_Cotacao_Novo::FormShow(QObject *Sender)
{
    TF_Single_Form::FormShow(Sender);
    // Closed before the checks, so that an early return does not leave the proposals of a
    // previously shown item in the grid.
    Q_Proposta->Close();
    const TF_Aprovar_Compra_Detalhes_Novo *aprovacao = F_Aprovar_Compra_Detalhes_Novo;
    // Both lists need a current row: the process comes from the order and the material from the
    // item.
    if (!aprovacao || aprovacao->Q_Ordem_Compra->IsEmpty() || aprovacao->Q_Item_Compra->IsEmpty())
        return;
    Query *ordem = aprovacao->Q_Ordem_Compra;
    // The proposals are found by the purchasing process, so the order's process year and number go
    // in, not the order's own number.
    Q_Proposta->ParamByName(QStringLiteral("Ano")).SetAsInteger(ordem->FieldByName(QStringLiteral("ANO_PROCESSO")).AsInteger());
    Q_Proposta->ParamByName(QStringLiteral("Numero")).SetAsInteger(ordem->FieldByName(QStringLiteral("NUMERO_PROCESSO")).AsInteger());
    Q_Proposta->ParamByName(QStringLiteral("Material"))
        .SetAsInteger(aprovacao->Q_Item_Compra->FieldByName(QStringLiteral("CODIGO_MATERIAL")).AsInteger());
    Q_Proposta->Open();
}

TF_Aprovar_Compra_Legenda::TF_Aprovar_Compra_Legenda(QWidget *Owner) : TF_Single_Form(Owner)
{
    setObjectName(QStringLiteral("F_Aprovar_Compra_Legenda"));
    SetCaption(QStringLiteral("Legenda"));
    const auto grupo = [this](const char *titulo, std::initializer_list<std::pair<const char *, QColor>> cores) {
        auto *caixa = new QGroupBox(QString::fromUtf8(titulo), Client());
        auto *linhas = new QVBoxLayout(caixa);
        for (const auto &[texto, cor] : cores) {
            auto *l = new Label(caixa, QString(), QString::fromUtf8(texto));
            // The label's palette is copied, changed and set back, since palette() gives read-only
            // access. The text colour is the one entry that changes.
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, cor);
            l->setPalette(p);
            linhas->addWidget(l);
        }
        Client()->AddRow(caixa);
    };
    grupo("Itens da Compra", {{"Aprovado", Qt::black}, {"Não Aprovado", Qt::red}});
    // Apart from the colour taken from CorComItensNaoAprovados, these are literals, so a change to
    // the grids' colours has to be repeated here.
    grupo("Ordem de Compra", {{"Aguardando Aprovação", Qt::black},
                              {"Em Aprovação", Qt::blue},
                              {"Em Aprovação com Itens Não Aprovado", CorComItensNaoAprovados()},
                              {"Não Aprovado", Qt::red}});
}
