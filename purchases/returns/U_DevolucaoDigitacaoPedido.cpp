/*
 * Runs the entry window for the order that goes with a goods return: header codes, the customer's
 * credit position, the item grid and the closing steps. The order record belongs to the assistant
 * window; FormShow takes its Q_Pedido query as MainTable, so the assistant must exist before this
 * window is shown. A code typed or picked in a look-up goes into that record, and the exit handler
 * of its edit then fills the description and dependent fields or refuses by throwing Abort. Header
 * and items are written through aplica, and FormClose finally decides between deleting the order,
 * keeping the window open and creating the romaneio.
 */
#include "purchases/returns/U_DevolucaoDigitacaoPedido.h"

#include "purchases/returns/ConsultaDevolucao.h"
#include "purchases/returns/DigitacaoPedidoDevolucao.h"
#include "purchases/returns/FechamentoPedidoDevolucao.h"
#include "purchases/returns/PedidoDevolucao.h"
#include "purchases/returns/PrecoItemDevolucao.h"
#include "purchases/returns/U_DevolucaoMercadoriaAssistente.h"

#include "receivables/instrucoes/U_Instrucao_Titulo.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <QFormLayout>
#include <QKeyEvent>

// Null while no entry window exists. MostraPedidoDevolucaoSoLeitura sets it and resets it to null
// when it returns, so test it before use.
TF_DevolucaoDigitacaoPedido *F_DevolucaoDigitacaoPedido = nullptr;

namespace {

using ConsultaDevolucao::Consulta;

// For texts with accents, whose bytes are UTF-8. Plain ASCII names such as columns and object
// names go through QLatin1String instead.
QString S(const char *t) { return QString::fromUtf8(t); }
// A number written into a look-up's text: only digits, whatever was typed.
QString numero(const Variant &v) { return QString::number(v.toDouble(), 'f', 0); }

const char *const Permissao =
    "SELECT visualizar_pedidos, alterar_pedidos FROM kavro_rh.funcionario WHERE username LIKE :USUARIO";
// The LEFT JOIN keeps an entity that is not a customer: codigo_cliente is then null, the subquery
// counts no rows and tem_secao is 0 rather than null.
const char *const Cliente = R"(SELECT e.id_entidade, c.cgc_matriz,
       (SELECT COUNT(*) FROM kavro_ven.secao_comercial_cliente s WHERE s.codigo_cliente = c.codigo_cliente) tem_secao
  FROM kavro_ven.entidade e
  LEFT JOIN kavro_fin.cliente c ON c.id_entidade = e.id_entidade
 WHERE e.codigo_entidade = :CODIGO_ENTIDADE)";
// The inner query names the amounts so that the outer one can subtract them. With a credit limit
// of 10000, open receivables of 2500, open cheques of 1500 and pending orders of 1000,
// limite_debito is 4000 and saldo is 5000. SUM over no rows is null, and without the COALESCE
// around each part a customer without debts would get a null balance.
const char *const CreditoCliente = R"(SELECT x.*, x.limite_credito - x.limite_debito - x.pedidos_pendentes saldo
  FROM (SELECT COALESCE(c.limite_credito, 0) limite_credito,
               COALESCE((SELECT SUM(kavro_fin.pkg_titulo_receber__valor_aberto(t.sequencial_titulo_receber))
                           FROM kavro_fin.titulo_receber t WHERE t.codigo_cliente = c.codigo_cliente), 0)
             + COALESCE((SELECT SUM(kavro_fin.pkg_cheque_pre__valor_aberto(h.sequencial_cheque_pre, CURRENT_DATE))
                           FROM kavro_fin.cheque_pre h WHERE h.codigo_cliente = c.codigo_cliente), 0) limite_debito,
               COALESCE(c.limite_pedido, 0) limite_pedido, s.descricao,
               COALESCE(kavro_fin.pkg_cliente__pedidos_pendentes(c.codigo_cliente, :CODIGO_EMPRESA,
                                                                  :SEQUENCIAL_PEDIDO), 0) pedidos_pendentes
          FROM kavro_fin.cliente c
          LEFT JOIN kavro_fin.situacao_cliente s ON s.sequencial_situacao_cliente = c.sequencial_situacao_cliente
         WHERE c.codigo_cliente = :CODIGO_CLIENTE) x)";
// Goes from the database login through the employee to the agent, so a login without an agent
// gives no row. The entity code must stay the first column, because representanteConectado reads
// it by position.
const char *const RepresentanteConectado = R"(SELECT e.codigo_entidade, r.codigo_representante, r.tipo_agente, e.fantasia
  FROM kavro_fin.representante r
  JOIN kavro_ven.entidade e ON e.id_entidade = r.id_entidade
  JOIN kavro_rh.funcionario f ON f.id_entidade = e.id_entidade
 WHERE f.username = CURRENT_USER)";
// With TODAS = 1 the EXISTS test no longer matters and the region is found for whoever asks;
// otherwise it must be linked to the login.
const char *const RegiaoDoUsuario = R"(SELECT rv.nome FROM kavro_fin.regiao_venda rv
 WHERE rv.sequencial_regiao_venda = :REGIAO
   AND (:TODAS = 1 OR EXISTS (SELECT 1 FROM kavro_fin.regiao_usuario ru
                               WHERE ru.sequencial_regiao_venda = rv.sequencial_regiao_venda AND ru.usuario = CURRENT_USER)))";
const char *const RepresentanteDaEntidade = R"(SELECT r.codigo_representante, e.fantasia
  FROM kavro_ven.entidade e JOIN kavro_fin.representante r ON r.id_entidade = e.id_entidade
 WHERE e.codigo_entidade = :ENTIDADE)";
const char *const ClienteDaEntidade = R"(SELECT c.codigo_cliente, e.fantasia
  FROM kavro_ven.entidade e JOIN kavro_fin.cliente c ON c.id_entidade = e.id_entidade
 WHERE e.codigo_entidade = :ENTIDADE)";
// A null cancelado counts as not cancelled. A customer whose table is cancelled gives no row, the
// same as a customer without a table.
const char *const TabelaDoCliente = R"(SELECT t.numero_tabela FROM kavro_fin.cliente c
  JOIN kavro_ven.tabela_preco t ON t.sequencial_tabela_preco = c.sequencial_tabela_preco
 WHERE c.codigo_cliente = :CLIENTE AND COALESCE(t.cancelado, 0) <> 1)";
// A null EMPRESA switches the company filter off; the CAST gives the parameter a type even when it
// is null. The same number may exist in more than one company, so the lowest sequence is taken to
// keep the answer stable.
const char *const DescricaoTabela = R"(SELECT descricao FROM kavro_ven.tabela_preco
 WHERE numero_tabela = :NUMERO AND (CAST(:EMPRESA AS numeric) IS NULL OR codigo_empresa = CAST(:EMPRESA AS numeric))
 ORDER BY sequencial_tabela_preco LIMIT 1)";
// Conditions depend on the customer's situation, not on the customer directly. DBEdit4Exit passes
// a null CODIGO to get the whole list, and DBEdit6Exit passes a code to check that one.
const char *const CondicoesDoCliente = R"(SELECT cp.codigo_condicao_pagamento, cp.descricao
  FROM kavro_ven.condicao_pagamento cp
  JOIN kavro_fin.condicao_situacao cs ON cs.sequencial_condicao_pagamento = cp.sequencial_condicao_pagamento
  JOIN kavro_fin.cliente c ON c.sequencial_situacao_cliente = cs.sequencial_situacao_cliente
 WHERE c.codigo_cliente = :CLIENTE AND (CAST(:CODIGO AS numeric) IS NULL OR cp.codigo_condicao_pagamento = CAST(:CODIGO AS numeric)))";
// DBEdit4Exit reads the first two columns by position, so their order matters.
const char *const EspeciesDoCliente = R"(SELECT x.id_especie_cobranca, e.descricao, x.padrao
  FROM kavro_fin.especie_cobranca_cliente x
  JOIN kavro_fin.especie_cobranca e ON e.id_especie_cobranca = x.id_especie_cobranca
 WHERE x.codigo_cliente = :CLIENTE)";
// This text and the agent's one below use the same parameter names, DONO and ESPECIE, so that
// DBEdit11Exit can swap one for the other and change just the owner's value.
const char *const EspecieDoCliente = R"(SELECT e.descricao FROM kavro_fin.especie_cobranca_cliente x
  JOIN kavro_fin.especie_cobranca e ON e.id_especie_cobranca = x.id_especie_cobranca
 WHERE x.codigo_cliente = :DONO AND x.id_especie_cobranca = :ESPECIE)";
const char *const EspecieDoRepresentante = R"(SELECT e.descricao FROM kavro_fin.especie_cobranca_repres x
  JOIN kavro_fin.especie_cobranca e ON e.id_especie_cobranca = x.id_especie_cobranca
 WHERE x.codigo_representante = :DONO AND x.id_especie_cobranca = :ESPECIE)";
// The LEFT JOIN still finds a section that has no price table; its table number and description
// then come back null.
const char *const SecaoDoCliente = R"(SELECT s.descricao, t.numero_tabela, t.descricao descricao_tabela
  FROM kavro_ven.secao_comercial_cliente x
  JOIN kavro_ven.secao_comercial s ON s.id_secao_comercial = x.id_secao_comercial
  LEFT JOIN kavro_ven.tabela_preco t ON t.sequencial_tabela_preco = x.sequencial_tabela_preco
 WHERE x.codigo_cliente = :CLIENTE AND x.id_secao_comercial = :SECAO)";
// Serves as a test of the link between table and agent: DBEdit5Exit looks at whether a row came
// back and reads the description through DescricaoTabela.
const char *const TabelaDoRepresentante = R"(SELECT t.descricao FROM kavro_ven.tabela_preco t
  JOIN kavro_ven.tabela_preco_representante x ON x.sequencial_tabela_preco = t.sequencial_tabela_preco
 WHERE t.numero_tabela = :NUMERO AND x.codigo_representante = :REPRESENTANTE
   AND (CAST(:EMPRESA AS numeric) IS NULL OR t.codigo_empresa = CAST(:EMPRESA AS numeric)))";
// CODIGO passes through codigoNumerico first. A code with letters arrives as null, and a
// comparison with null matches no team.
const char *const EquipeDoUsuario = R"(SELECT ev.descricao, ev.id_equipe_venda FROM kavro_ven.equipe_venda ev
  JOIN kavro_ven.equipe_venda_usuario u ON u.id_equipe_venda = ev.id_equipe_venda
 WHERE u.username = CURRENT_USER AND ev.codigo_equipe_venda = :CODIGO)";
// The row comes from the agent, and the customer's permission is a scalar subquery. Before a
// customer is chosen permite_especial is null and the agent's own flags can still be read.
const char *const Descontos = R"(SELECT r.desconto_promocional, r.desconto_concedido, r.desconto_especial,
       (SELECT c.permitir_desconto_especial FROM kavro_fin.cliente c WHERE c.codigo_cliente = :CLIENTE) permite_especial
  FROM kavro_fin.representante r WHERE r.codigo_representante = :REPRESENTANTE)";

// Esc in an edit moves the focus to another control instead of reaching
// the window's own Esc.
class EscMoveFoco : public QObject
{
public:
    // The filter is a child of the edit, so Qt deletes it together with the edit and the caller
    // need not keep the pointer.
    EscMoveFoco(QWidget *Campo, QWidget *Destino) : QObject(Campo), destino_(Destino) { Campo->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(e);
        // The test wants Esc alone; Shift+Esc and other combinations follow their usual way.
        if (k->key() != Qt::Key_Escape || k->modifiers() != Qt::NoModifier)
            return false;
        // Qt sends ShortcutOverride before it tries shortcuts. Accepting it claims the key, so
        // that Esc arrives as an ordinary KeyPress instead of firing a shortcut of the window; the
        // focus moves on that second event.
        if (e->type() == QEvent::ShortcutOverride)
            e->accept();
        else
            destino_->setFocus();
        // True ends the event here, so the edit itself does not handle the Esc too.
        return true;
    }

private:
    // Not owned. The target has to live as long as the filtered edit, which holds for two edits of
    // the same window.
    QWidget *destino_;
};

// A code that must be a number: its value, or null when it is none (a
// quote or a letter finds nothing and breaks nothing).
Variant codigoNumerico(const Variant &v)
{
    // The text \" 12 \" gives 12, while \"12A\" and a blank text give null. Callers can then tell
    // a missing code from the code 0.
    bool ok = false;
    const double n = v.toString().trimmed().toDouble(&ok);
    return ok ? Variant(n) : Variant();
}

} // namespace

// Builds the controls and queries and connects their events, but opens nothing. MainTable is
// assigned in FormShow, so code here must not read the order; the handlers created here run later,
// once the queries are opened.
TF_DevolucaoDigitacaoPedido::TF_DevolucaoDigitacaoPedido(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("TF_DevolucaoDigitacaoPedido"));
    SetCaption(S("Digitação Pedido"));
    using namespace Construtores;
    using E = TF_DevolucaoDigitacaoPedido;

    Panel *cabecalho = Grupo(Client(), QString());
    CheckBox1 = new CheckBox(cabecalho, QStringLiteral("CheckBox1"), S("Data Entrega"));
    DBDateEdit1 = new DBDateEdit(cabecalho, QStringLiteral("DBDateEdit1"), nullptr, QStringLiteral("DATA_ENTREGA"));
    // The clicked signal comes from the user and not from SetChecked, so FormShow can set the box
    // without clearing the date or moving the focus.
    QObject::connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    // The loop below fills these through the painel pointers of its table.
    Panel_Regiao = Panel_Equipe = Panel_Secao = nullptr;
    // Each code of the header in the window's order: its edit with the
    // description beside it (in a panel of its own where the show hides it),
    // its look-up button (result column, default search column and operator
    // of the dialog) and its exit.
    const struct {
        // References to the window's own pointers, so the loop that creates the controls also
        // assigns these members. The addresses in painel do the same for the three panels that can
        // be hidden.
        DBEdit *&campo;
        SpeedButton *&botao;
        Panel **painel;
        const char *nomePainel, *nome, *rotulo, *coluna, *descricao, *nomeBotao;
        int resultado, busca, operador;
        void (E::*saida)();
    } codigos[] = {
        {DBEdit2, SpeedButton1, nullptr, "", "DBEdit2", "Empresa", "CODIGO_EMPRESA", "RAZAO_SOCIAL", "SpeedButton1", 1, 2,
         1, &E::DBEdit2Exit},
        {DBEdit7, SpeedButton2, &Panel_Regiao, "Panel_Regiao", "DBEdit7", "Região", "SEQUENCIAL_REGIAO_VENDA",
         "REGIAO_VENDA", "SpeedButton2", 1, 2, 1, &E::DBEdit7Exit},
        {dbEquipeVenda, b_EquipeVenda, &Panel_Equipe, "Panel_Equipe", "dbEquipeVenda", "Equipe de Venda",
         "CODIGO_EQUIPE_VENDA", "DESCRICAO_EQUIPE_VENDA", "b_EquipeVenda", 1, 2, 1, &E::dbEquipeVendaExit},
        {DBEdit1, b_representante, nullptr, "", "DBEdit1", "Agente", "CODIGO_ENTIDADE_REPRESENTANTE",
         "NOME_FANTASIA_REPRESENTANTE", "b_representante", 1, 2, 1, &E::DBEdit1Exit},
        {DBEdit4, b_Cliente, nullptr, "", "DBEdit4", "Cliente", "CODIGO_ENTIDADE_CLIENTE", "NOME_FANTASIA_CLIENTE",
         "b_Cliente", 1, 2, 1, &E::DBEdit4Exit},
        {DBEdit9, b_secao, &Panel_Secao, "Panel_Secao", "DBEdit9", "Seção", "ID_SECAO_COMERCIAL",
         "DESCRICAO_SECAO_COMERCIAL", "b_secao", 2, 1, 3, &E::DBEdit9Exit},
        {DBEdit3, B_Categoria, nullptr, "", "DBEdit3", "Categoria", "SEQUENCIAL_CATEGORIA_PEDIDO", "DESCRICAO_CATEGORIA",
         "B_Categoria", 1, 1, 3, &E::DBEdit3Exit},
        {DBEdit5, B_TabelaPreco, nullptr, "", "DBEdit5", "Tabela Preço", "NUMERO_TABELA", "DESCRICAO_TABELA_PRECO",
         "B_TabelaPreco", 2, 1, 1, &E::DBEdit5Exit},
        {DBEdit6, B_CondicaoPagamento, nullptr, "", "DBEdit6", "Cond. Pagamento", "CODIGO_CONDICAO_PAGAMENTO",
         "DESCRICAO_CONDICAO_PAGAMENTO", "B_CondicaoPagamento", 2, 1, 1, &E::DBEdit6Exit},
        {DBEdit11, B_EspeciePagamento, nullptr, "", "DBEdit11", "Espécie Pagamento", "ID_ESPECIE_COBRANCA",
         "DESCRICAO_ESPECIE_COBRANCA", "B_EspeciePagamento", 2, 1, 1, &E::DBEdit11Exit},
    };
    for (const auto &c : codigos) {
        Panel *pai = cabecalho;
        // Region, team and section get a panel of their own, because hiding that panel takes the
        // code, its description and its button away together.
        if (c.painel) {
            pai = *c.painel = Grupo(cabecalho, QString());
            pai->setObjectName(QLatin1String(c.nomePainel));
        }
        c.campo = Codigo(pai, QLatin1String(c.nome), S(c.rotulo), QLatin1String(c.coluna), QLatin1String(c.descricao));
        c.botao = BotaoDePesquisa(c.campo);
        c.botao->setObjectName(QLatin1String(c.nomeBotao));
        // The handlers outlive the constructor while the codigos array does not, so they capture
        // copies of the values. The column name may stay a pointer because it points to a string
        // literal.
        const auto saida = c.saida;
        c.campo->OnExit = [this, saida](QObject *) { (this->*saida)(); };
        DBEdit *campo = c.campo;
        const char *coluna = c.coluna;
        const int resultado = c.resultado, busca = c.busca, operador = c.operador;
        c.botao->OnClick = [=, this](QObject *) { pesquisa(campo, coluna, resultado, busca, operador, saida); };
        if (c.painel == &Panel_Regiao) // the dates follow the region
            cabecalho->AddRow(S("Emissão"), Linha(cabecalho, {CheckBox1, DBDateEdit1}));
    }
    new EscMoveFoco(DBEdit4, DBEdit1);
    QWidget *acoes = Barra(cabecalho);
    b_adiciona = Botao(acoes, QStringLiteral("b_adiciona"), S("&Adiciona Itens"));
    b_Composicao = Botao(acoes, QStringLiteral("b_Composicao"), S("&Composição"), S("Inclui Produto Composição"));
    // There is nothing to split before the items are in the order; b_adicionaClick enables the
    // button.
    b_Composicao->SetEnabled(false);
    b_adiciona->OnClick = [this](QObject *s) { b_adicionaClick(s); };
    b_Composicao->OnClick = [this](QObject *s) { b_ComposicaoClick(s); };
    // Enter in the payment species adds the returned items.
    QObject::connect(DBEdit11, &QLineEdit::returnPressed, this, [this] { b_adicionaClick(b_adiciona); });

    // The customer's credit position.
    Panel *situacao = Grupo(Client(), S("Situação do Cliente "));
    // Adds a row with its caption and returns the empty label, which the AfterOpen of
    // Q_Credito_Cliente fills later.
    const auto valorSituacao = [situacao](const char *nome, const char *rotulo) {
        auto *l = new Label(situacao, QLatin1String(nome), QString());
        situacao->AddRow(S(rotulo), l);
        return l;
    };
    L_Situacao = new Label(situacao, QStringLiteral("L_Situacao"), QString());
    situacao->AddRow(L_Situacao);
    L_LimitePedido = valorSituacao("L_LimitePedido", "Limite p/ Pedido");
    L_LimiteCredito = valorSituacao("L_LimiteCredito", "Limite Crédito");
    L_Debito = valorSituacao("L_Debito", "Débito");
    L_Debito->setStyleSheet(QStringLiteral("color: red;"));
    L_Saldo = valorSituacao("L_Saldo", "Saldo");

    PageControl1 = new PageControl(Client(), QStringLiteral("PageControl1"));
    Client()->AddRow(PageControl1);
    TabProdutos = PageControl1->AddSheet(QStringLiteral("TabProdutos"), S("&Produtos"));
    TabObservacoes = PageControl1->AddSheet(QStringLiteral("TabObservacoes"), S("&Observações"));
    TabDescontos = PageControl1->AddSheet(QStringLiteral("TabDescontos"), S("Descontos"));
    Campo<DBMemo>(TabObservacoes, QStringLiteral("DBMemo1"), S("Obs. Faturamento"), QStringLiteral("OBSERVACAO_NOTA"));
    Campo<DBMemo>(TabObservacoes, QStringLiteral("DBMemo2"), S("Obs. Expedição"), QStringLiteral("OBSERVACAO"));
    // Not bound to a column of the order: the text stays in the window until fechamento copies it
    // into the romaneio data.
    Memo1 = new Memo(TabObservacoes, QStringLiteral("Memo1"));
    TabObservacoes->AddRow(S("Obs. Romaneio"), Memo1);
    DBDescontoPromocional = Campo(TabDescontos, QStringLiteral("DBDescontoPromocional"), S("Desconto Promocional (%)"),
                                  QStringLiteral("DESCONTO_PROMOCIONAL"));
    DBDescontoEspecial = Campo(TabDescontos, QStringLiteral("DBDescontoEspecial"), S("Desconto Especial (%)"),
                               QStringLiteral("DESCONTO_ESPECIAL"));
    DBDescontoFinanceiro = Campo(TabDescontos, QStringLiteral("DBDescontoFinanceiro"), S("Desconto Financeiro (%)"),
                                 QStringLiteral("DESCONTO_DUPLICATA"));

    // Items.
    Q_Item_Pedido = new Query(QStringLiteral("Data_Base"), this);
    Q_Item_Pedido->setObjectName(QStringLiteral("Q_Item_Pedido"));
    Q_Item_Pedido->SQL.SetText(S(ItensPedidoDevolucao::Itens));
    ComandosDaTabela(ItensPedidoDevolucao::Tabela()).Aplica(Upd_Item);
    Q_Item_Pedido->SetUpdateObject(&Upd_Item);
    // Post puts a changed row into the cache first. It reaches the database when aplica calls
    // ApplyUpdates, which the AfterPost and AfterDelete handlers below do at once.
    Q_Item_Pedido->SetCachedUpdates(true);
    // Lines enter the order through AdicionaItens and DivideComposicao, followed by a reopening of
    // the query. Aborting here keeps the grid from starting an empty line of its own.
    Q_Item_Pedido->BeforeInsert += [](DataSet &) { throw Abort(); };
    // Gathers the settings the item rules depend on and lets VerificaItem judge the row. Any
    // result is a refusal: its message is shown, and Abort stops the Post before the row gets into
    // the cache.
    Q_Item_Pedido->BeforePost += [this](DataSet &d) {
        ItensPedidoDevolucao::RegrasItem regras;
        regras.ValidaTabelaPreco = ValidaTabelaPreco();
        regras.LimiteItensPedido = LimiteItensPedido;
        regras.SequencialLinha = sequencial_linha;
        // The return window may be absent, as when a stored order is displayed by itself, so the
        // pointer is tested before its type is read.
        regras.Refaturamento = F_DevolucaoMercadoria && F_DevolucaoMercadoria->Dados().Tipo == 1;
        if (auto r = ItensPedidoDevolucao::VerificaItem(d, *MainTable, regras)) {
            Dialogs::MessageDlg(r->Mensagem, r->Tipo, mbOK);
            throw Abort();
        }
    };
    // Saves the line and returns to it. The key is read first because reopening the query loses
    // the current row; reabreItens then finds the line again and refreshes the totals, and
    // editaItens puts it back in edit.
    Q_Item_Pedido->AfterPost += [this](DataSet &d) {
        const Variant item = d.FieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).Value();
        aplica(*Q_Item_Pedido);
        reabreItens(item);
        editaItens();
    };
    // The deletion is sent to the database at once. With a line gone, adding the returned items is
    // offered again.
    Q_Item_Pedido->AfterDelete += [this](DataSet &) {
        aplica(*Q_Item_Pedido);
        b_adiciona->SetEnabled(true);
    };
    // The order's total comes as a column of the item rows, so the row the query opens on is
    // enough. Without rows there is nothing to read and 0 is shown.
    Q_Item_Pedido->AfterOpen += [this](DataSet &d) {
        L_ValorTotal->SetCaption(d.IsEmpty() ? FormatFloat(QStringLiteral("###,##0.00"), 0)
                                             : FormatFloat(QStringLiteral("###,##0.00"),
                                                           d.FieldByName(QStringLiteral("VALOR_TOTAL_GERAL")).AsFloat()));
    };
    Q_Peso = new Query(QStringLiteral("Data_Base"), this);
    Q_Peso->setObjectName(QStringLiteral("Q_Peso"));
    Q_Peso->SQL.SetText(S(ItensPedidoDevolucao::Peso));
    Q_Peso->AfterOpen += [this](DataSet &d) {
        L_PesoTotal->SetCaption(FormatFloat(QStringLiteral("###,##0.00"), d.Fields(0).AsFloat()));
    };
    DBGrid1 = new DBGrid(TabProdutos, QStringLiteral("DBGrid1"), Q_Item_Pedido);
    // The last entry of each row locks the column against typing. The three billing columns at the
    // end are shown or hidden by FormShow, which finds them by field name.
    const struct {
        const char *campo, *titulo;
        int largura;
        const char *formato;
        bool leitura;
    } colunas[] = {{"CODIGO_PRODUTO", "Produto", 70, "", true},
                   {"NOME", "Descrição", 220, "", true},
                   {"DATA_VALIDADE", "Validade", 80, "", true},
                   {"QUANTIDADE", "Quantidade", 80, "###,##0.00", false},
                   {"TIPO_UNIDADE_MEDIDA", "Und", 40, "", true},
                   {"VALOR_UNITARIO", "Unitário", 80, "###,##0.00", false},
                   {"VALOR_TOTAL", "Total", 90, "#,###,###,##0.00", true},
                   {"UNIDADE_MEDIDA_FATURAMENTO", "Unidade Faturamento", 80, "", false},
                   {"QUANTIDADE_FATURAMENTO", "Quantidade Faturamento", 90, "###,##0.00", false},
                   {"VALOR_UNITARIO_FATURAMENTO", "Vr. Unitário Faturamento", 90, "###,##0.00", false}};
    for (const auto &c : colunas)
        DBGrid1->AddColumn(QLatin1String(c.campo), S(c.titulo), c.largura, QLatin1String(c.formato))->ReadOnly = c.leitura;
    // The unit by a letter: G, K or P weigh, N or U count.
    for (const auto &[tecla, unidade] : {std::pair{Qt::Key_G, "KG"}, {Qt::Key_K, "KG"}, {Qt::Key_P, "KG"},
                                         {Qt::Key_N, "UN"}, {Qt::Key_U, "UN"}})
        for (const QKeySequence sequencia : {QKeySequence(tecla), QKeySequence(Qt::SHIFT | tecla)})
            TeclaDaGrade(DBGrid1, sequencia, [this, unidade] {
                // The unit column is locked to typing, so the key writes the field directly, and
                // it does so while the focus is on that column and the row is in edit. To Qt a
                // letter with Shift is another key sequence, hence the two registrations for each
                // letter.
                DBGridColumn *c = DBGrid1->FocusedColumn();
                if (c && c->FieldName == QLatin1String("TIPO_UNIDADE_MEDIDA") &&
                    Q_Item_Pedido->State() == DataSetState::Edit)
                    Q_Item_Pedido->FieldByName(QStringLiteral("TIPO_UNIDADE_MEDIDA")).SetAsString(QLatin1String(unidade));
            });
    DBGrid1->OnTitleClick = [this](DBGridColumn *c) { AlternaOrdemGrid(DBGrid1, c); };
    // Runs when the focus moves to another grid column: it brings the row into edit so that the
    // next cell accepts typing, and recalculates the total after the quantity or the unit price is
    // left.
    AoMudarColuna(DBGrid1, [this](DBGridColumn *saiu, DBGridColumn *) {
        if (Visualizacao || !Q_Item_Pedido->Active() || Q_Item_Pedido->IsEmpty())
            return;
        // A row already in edit is left alone, so values not yet posted are kept.
        if (Q_Item_Pedido->State() == DataSetState::Browse)
            Q_Item_Pedido->Edit();
        // There may be no previous column. Leaving a column other than these two changes nothing
        // the total is made of.
        if (!saiu || (saiu->FieldName != QLatin1String("QUANTIDADE") && saiu->FieldName != QLatin1String("VALOR_UNITARIO")))
            return;
        DataSet &d = *Q_Item_Pedido;
        const auto f = [&d](const char *n) { return d.FieldByName(QLatin1String(n)).AsFloat(); };
        const QString u = d.FieldByName(QStringLiteral("TIPO_UNIDADE_MEDIDA")).AsString();
        // The price applies to the weight, so a quantity counted in units is first multiplied by
        // the weight of one. With a price of 8, 10 UN of gross weight 2.5 give 10 times 2.5 times
        // 8, or 200; 10 KG use the factor 1 and give 80.
        const double fator = u == QLatin1String("UN") || u == QLatin1String("U") ? f("PESO_BRUTO") : 1;
        d.FieldByName(QStringLiteral("VALOR_TOTAL"))
            .SetAsFloat(PrecoItemDevolucao::r(f("QUANTIDADE") * fator * f("VALOR_UNITARIO")));
    });
    TabProdutos->AddRow(DBGrid1);
    SpeedButton4 = new SpeedButton(TabProdutos, QStringLiteral("SpeedButton4"), S("Exclui"));
    SpeedButton4->OnClick = [this](QObject *s) { SpeedButton4Click(s); };
    L_ValorTotal = new Label(TabProdutos, QStringLiteral("L_ValorTotal"), QString());
    L_PesoTotal = new Label(TabProdutos, QStringLiteral("L_PesoTotal"), QString());
    TabProdutos->AddRow(Linha(TabProdutos, {SpeedButton4}));
    TabProdutos->AddRow(S("Valor Total Pedido"), L_ValorTotal);
    TabProdutos->AddRow(S("Peso Total Pedido"), L_PesoTotal);

    Q_Cliente = new Query(QStringLiteral("Data_Base"), this);
    Q_Cliente->SQL.SetText(S(Cliente));
    // Follows the customer's number of sections. In a record that is not being edited there is
    // nothing to offer, so the panels are left as they are.
    Q_Cliente->AfterOpen += [this](DataSet &d) {
        if (!MainTable || (MainTable->State() != DataSetState::Edit && MainTable->State() != DataSetState::Insert))
            return;
        const double secoes = d.IsEmpty() ? 0 : d.FieldByName(QStringLiteral("tem_secao")).AsFloat();
        Panel_Secao->setVisible(secoes > 0);
        // On a new order a customer with sections gets the price table from the chosen section,
        // see DBEdit9Exit, so the table is open to typing for a customer without sections.
        if (MainTable->State() == DataSetState::Insert)
            abreTabelaPreco(secoes <= 0);
    };
    Q_Credito_Cliente = new Query(QStringLiteral("Data_Base"), this);
    Q_Credito_Cliente->SQL.SetText(S(CreditoCliente));
    // Without a row, as before a customer is chosen, the labels go blank; a 0 would look like a
    // real limit.
    Q_Credito_Cliente->AfterOpen += [this](DataSet &d) {
        const auto texto = [&d](const char *n) {
            return d.IsEmpty() ? QString() : FormatFloat(QStringLiteral("#,###,###,##0.00"), d.FieldByName(QLatin1String(n)).AsFloat());
        };
        L_Situacao->SetCaption(d.IsEmpty() ? QString() : d.FieldByName(QStringLiteral("descricao")).AsString());
        L_LimitePedido->SetCaption(texto("limite_pedido"));
        L_LimiteCredito->SetCaption(texto("limite_credito"));
        L_Debito->SetCaption(texto("limite_debito"));
        L_Saldo->SetCaption(texto("saldo"));
    };
    Q_VerificaPermissao = new Query(QStringLiteral("Data_Base"), this);
    Q_VerificaPermissao->SQL.SetText(S(Permissao));

    B_Devolucao = AddButton(QStringLiteral("B_Devolucao"), S("&Devolução"));
    B_Devolucao->SetVisible(false);
    FirstTabField = DBEdit2;
    resize(900, 680);
}

// --- State ---------------------------------------------------------------------------------------------

TF_DevolucaoMercadoriaAssistente &TF_DevolucaoDigitacaoPedido::assistente() const
{
    // The order record lives in the assistant, so without one there is nothing to edit; the
    // exception says so in words the user can read.
    if (!F_DevolucaoMercadoriaAssistente)
        throw Exception(S("A digitação do pedido só pode ser usada a partir do Assistente de Devolução."));
    return *F_DevolucaoMercadoriaAssistente;
}

// These shorthands work on the current row of MainTable and need FormShow to have assigned it.
// campo gives the field itself for writing, valor its present value.
Field &TF_DevolucaoDigitacaoPedido::campo(const char *Nome) const { return MainTable->FieldByName(QLatin1String(Nome)); }
Variant TF_DevolucaoDigitacaoPedido::valor(const char *Nome) const { return campo(Nome).Value(); }
// Several exit handlers ask this first and return when nothing changed, so just passing through an
// edit runs no query and raises no refusal.
bool TF_DevolucaoDigitacaoPedido::alterado() const { return VerificaRegistroAlterado(MainTable); }

bool TF_DevolucaoDigitacaoPedido::ValidaTabelaPreco()
{
    try {
        return RetornaConfiguracao(QStringLiteral("UTILIZA_TABELA_PRECO")).toString() == QLatin1String("1");
    } catch (const std::exception &) {
        // A setting that cannot be read counts as switched off, so an error there does not stop
        // the posting of an item.
        return false;
    }
}

// What the order record's checks read of this window.
void TF_DevolucaoDigitacaoPedido::estadoDigitacao()
{
    // This is a copy, not a live view. It has to be made again after one of these values changes;
    // gravaCabecalho makes it right before posting, so the checks see the current state.
    PedidoDevolucao::EstadoDigitacao &e = assistente().DigitacaoPedido;
    e.vFiltro_digitacao_pedido = vFiltro_digitacao_pedido;
    e.especie_pagamento_cliente = especie_pagamento_cliente != 0;
    // A query not yet open, or a user without an employee row, counts as no permission.
    e.VISUALIZAR_PEDIDOS = Q_VerificaPermissao->Active() && !Q_VerificaPermissao->IsEmpty()
                               ? Q_VerificaPermissao->FieldByName(QStringLiteral("visualizar_pedidos")).AsInteger()
                               : 0;
    // The state of the button stands for the whole price table entry, which works because
    // abreTabelaPreco switches edit and button together.
    e.B_TabelaPreco_Enabled = B_TabelaPreco->isEnabled();
    // The callback keeps a pointer to this window, so it may be called only while the window
    // exists.
    assistente().FocaEquipeVenda = [this] { FocaControle(dbEquipeVenda); };
}

void TF_DevolucaoDigitacaoPedido::abreTabelaPreco(bool Habilita)
{
    // Edit and look-up button change together; otherwise a locked table could still be changed
    // through the look-up.
    DBEdit5->setEnabled(Habilita);
    B_TabelaPreco->SetEnabled(Habilita);
}

void TF_DevolucaoDigitacaoPedido::recusa(const QString &Mensagem, MsgDlgType Tipo, QWidget *Foco)
{
    // Shows the message, optionally moves the focus, and leaves by exception in every case.
    // Callers rely on that and go on below the call as if the value had been accepted.
    Dialogs::MessageDlg(Mensagem, Tipo, mbOK);
    if (Foco)
        Foco->setFocus();
    // Abort ends the running action without a further message.
    throw Abort();
}

void TF_DevolucaoDigitacaoPedido::reabreItens(const Variant &Localiza)
{
    // Reads the order's key once and reopens both item queries with it. Their AfterOpen handlers
    // refresh the total and weight labels, so reopening is also how the labels are updated.
    const Variant pedido = valor("SEQUENCIAL_PEDIDO");
    Q_Item_Pedido->Close();
    Q_Item_Pedido->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO")).SetValue(pedido);
    Q_Item_Pedido->Open();
    // Without a key to find, the query stays on the row it opened on.
    if (!Localiza.isNull())
        Q_Item_Pedido->Locate(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"), Localiza);
    Q_Peso->Close();
    Q_Peso->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO")).SetValue(pedido);
    Q_Peso->Open();
}

void TF_DevolucaoDigitacaoPedido::editaItens()
{
    // The grid keeps its rows in edit, on the quantity.
    if (!Q_Item_Pedido->IsEmpty())
        Q_Item_Pedido->Edit();
    DBGrid1->setFocus();
    // The index is a zero-based position in the colunas list of the constructor: product 0,
    // description 1, validity 2, quantity 3. A column inserted before the quantity changes it.
    DBGrid1->SetSelectedIndex(3); // "Quantidade"
}

void TF_DevolucaoDigitacaoPedido::reabreCredito()
{
    // Reloads the credit figures for the order's present customer; the labels follow in AfterOpen.
    // It has to run after CODIGO_CLIENTE is written, since the value is taken from the record.
    Q_Credito_Cliente->Close();
    Q_Credito_Cliente->ParamByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(valor("CODIGO_CLIENTE"));
    // Passed as a number so that a new order, which may not have these values yet, sends 0 instead
    // of null.
    Q_Credito_Cliente->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO")).SetValue(Variant(valor("SEQUENCIAL_PEDIDO").toDouble()));
    Q_Credito_Cliente->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(Variant(valor("CODIGO_EMPRESA").toDouble()));
    Q_Credito_Cliente->Open();
}

void TF_DevolucaoDigitacaoPedido::representanteConectado()
{
    // Finds out whether the logged-in user is an agent and decides who may be entered as the
    // order's agent. The three members are reset first, so that a second showing of the window
    // keeps nothing from the first.
    Consulta r(RepresentanteConectado, {});
    representanteDigitando_ = !r.vazia();
    codigoRepresentanteConectado_ = 0;
    tipoRepresentante_.clear();
    const bool insercao = MainTable->State() == DataSetState::Insert;
    if (representanteDigitando_) {
        // Despite the member's name this is the entity code, the first column of the query. It
        // therefore goes into CODIGO_ENTIDADE_REPRESENTANTE below, while the agent's own code is
        // copied separately.
        codigoRepresentanteConectado_ = r.numero(0);
        tipoRepresentante_ = r.valor("tipo_agente").toString();
        // The agent is proposed and locked just under the team filter \"E\"; with another filter
        // the user's data is remembered and the header stays as it is.
        if (vFiltro_digitacao_pedido != QLatin1String("E"))
            return;
        // An existing order keeps the agent it was saved with.
        if (insercao) {
            campo("CODIGO_ENTIDADE_REPRESENTANTE").SetAsFloat(codigoRepresentanteConectado_);
            campo("CODIGO_REPRESENTANTE").SetValue(r.valor("codigo_representante"));
            campo("NOME_FANTASIA_REPRESENTANTE").SetValue(r.valor("fantasia"));
        }
        // Agents of type S or G may enter orders for others; an agent of another type finds the
        // own code filled in and locked.
        const bool livre = tipoRepresentante_ == QLatin1String("S") || tipoRepresentante_ == QLatin1String("G");
        DBEdit1->SetReadOnly(!livre);
        b_representante->SetEnabled(livre);
        return;
    }
    // The user is not an agent: a new order starts without one, and the code and its look-up are
    // open.
    if (insercao)
        for (const char *c : {"CODIGO_ENTIDADE_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE", "CODIGO_REPRESENTANTE"})
            campo(c).Clear();
    DBEdit1->SetReadOnly(false);
    b_representante->SetEnabled(true);
}

// --- Show ----------------------------------------------------------------------------------------------

void TF_DevolucaoDigitacaoPedido::FormShow(QObject *Sender)
{
    // Prepares the window for the record the assistant has opened. The order of the steps matters:
    // MainTable first, then the settings, then the queries whose handlers adjust panels, and last
    // the permissions and the copy of the state for the order's checks.
    TF_DetailGrid2::FormShow(Sender);
    MainTable = assistente().Q_Pedido;
    // The company of the return decides the settings; when there is no return window the order's
    // own company is used.
    const Variant empresa =
        Variant(F_DevolucaoMercadoria ? F_DevolucaoMercadoria->EmpresaDevolucao() : valor("CODIGO_EMPRESA").toDouble());
    const auto parametro = [](const char *coluna, const Variant &empresa) {
        return RetornaValorCampo(QStringLiteral("KAVRO_VEN.PARAMETROS"), QLatin1String(coluna),
                                 QStringLiteral("CODIGO_EMPRESA"), QString(), empresa);
    };
    vFiltroCategoriaVenda = parametro("FILTRO_CATEGORIA_PEDIDO", empresa).toInt();
    vFiltro_digitacao_pedido = parametro("FILTRO_DIGITACAO_PEDIDO", empresa).toString();
    // Team and region exclude each other: \"E\" shows the team, another value shows the region.
    Panel_Equipe->setVisible(vFiltro_digitacao_pedido == QLatin1String("E"));
    // isVisibleTo is asked because isVisible would be false for a panel as long as the window
    // itself is not on the screen.
    Panel_Regiao->setVisible(!Panel_Equipe->isVisibleTo(this));
    // Looked up by the company shown in the header, which can differ from the return's company
    // used above.
    tabela_preco_descentralizada =
        parametro("TABELA_PRECO_DESCENTRALIZADA", codigoNumerico(DBEdit2->Text())).toInt();
    LimiteItensPedido = RetornaConfiguracao(QStringLiteral("LIMITE_ITENS_PEDIDO")).toInt();

    if (MainTable->State() == DataSetState::Edit) {
        // In an existing order the box follows the stored date, so an order with a delivery date
        // opens with the date editable.
        CheckBox1->SetChecked(!valor("DATA_ENTREGA").isNull());
        Visualiza_Descontos();
    } else {
        // The discounts depend on the agent and the customer. For a new order the tab waits until
        // one of their exits calls Visualiza_Descontos.
        TabDescontos->setVisible(false);
        PageControl1->setTabVisible(PageControl1->indexOf(TabDescontos), false);
    }
    DBDateEdit1->setEnabled(CheckBox1->Checked() && !Visualizacao);
    // An unticked box stands for no delivery date. In an existing order box and date already
    // agree, so this in effect removes a date that a new record came with. A record in Browse is
    // left out because its fields cannot be written.
    if (!CheckBox1->Checked() && !Visualizacao && MainTable->State() != DataSetState::Browse &&
        !valor("DATA_ENTREGA").isNull())
        campo("DATA_ENTREGA").Clear();

    // Hidden before the query is opened, because the AfterOpen of Q_Cliente shows the panel again
    // for a customer with sections. The other order would hide it for good.
    Panel_Secao->setVisible(false);
    Q_Cliente->Close();
    Q_Cliente->ParamByName(QStringLiteral("CODIGO_ENTIDADE")).SetValue(valor("CODIGO_ENTIDADE_CLIENTE"));
    Q_Cliente->Open();
    reabreCredito();
    reabreItens();
    Q_VerificaPermissao->Close();
    Q_VerificaPermissao->ParamByName(QStringLiteral("USUARIO")).SetAsString(RetornaUsuario());
    Q_VerificaPermissao->Open();

    if (!Visualizacao) {
        // Comes after the opening of Q_Cliente and so has the last word over what its handler set:
        // an order with a customer table keeps the price table locked.
        abreTabelaPreco(valor("TABELA_CLIENTE").isNull());
        const bool todas = !Q_VerificaPermissao->IsEmpty() &&
                           Q_VerificaPermissao->FieldByName(QStringLiteral("visualizar_pedidos")).AsInteger() == 1;
        // The payment condition can be chosen on a new order; on an existing one the user needs
        // visualizar_pedidos equal to 1. The look-ups, by contrast, accept any value other than 0.
        const bool condicao = MainTable->State() == DataSetState::Insert || todas;
        DBEdit6->setEnabled(condicao);
        B_CondicaoPagamento->SetEnabled(condicao);
    }
    PageControl1->SetActivePage(TabProdutos);
    // Here the order's own company is asked, not the company of the return.
    const bool faturamento = parametro("HABILITA_CRITERIO_FATURAMENTO", valor("CODIGO_EMPRESA")).toString() == QLatin1String("1");
    for (const char *c : {"UNIDADE_MEDIDA_FATURAMENTO", "QUANTIDADE_FATURAMENTO", "VALOR_UNITARIO_FATURAMENTO"})
        DBGrid1->ColumnByField(QLatin1String(c))->Visible = faturamento;
    DBGrid1->SetDataSet(Q_Item_Pedido);
    if (!Visualizacao) {
        // These run last: estadoDigitacao copies the permission and the state of the price table
        // button, both of which were settled above.
        representanteConectado();
        estadoDigitacao();
    }
    DBEdit2->setFocus();
}

void TF_DevolucaoDigitacaoPedido::CheckBox1Click()
{
    // Ticking the box opens the date and goes to it. Unticking clears the stored date, locks the
    // edit and moves on: to the agent on a new order, to the category otherwise.
    if (CheckBox1->Checked()) {
        DBDateEdit1->setEnabled(true);
        DBDateEdit1->setFocus();
        return;
    }
    if (MainTable && MainTable->State() != DataSetState::Browse)
        campo("DATA_ENTREGA").Clear();
    DBDateEdit1->setEnabled(false);
    (MainTable && MainTable->State() == DataSetState::Insert ? DBEdit1 : DBEdit3)->setFocus();
}

void TF_DevolucaoDigitacaoPedido::Visualiza_Descontos()
{
    // Shows the discounts that the agent and the customer permit. It reads both codes from the
    // record, so the exits call it after writing them.
    Consulta d(Descontos, {{"CLIENTE", valor("CODIGO_CLIENTE")}, {"REPRESENTANTE", valor("CODIGO_REPRESENTANTE")}});
    const auto marcado = [&d](const char *c) { return d.valor(c).toString() == QLatin1String("1"); };
    const bool promocional = marcado("desconto_promocional"), concedido = marcado("desconto_concedido");
    // The special discount needs two consents: with 1 on the customer and 0 on the agent it stays
    // hidden.
    const bool especial = marcado("permite_especial") && marcado("desconto_especial");
    const int aba = PageControl1->indexOf(TabDescontos);
    if (!promocional && !concedido && !especial) {
        PageControl1->setTabVisible(aba, false);
        return;
    }
    PageControl1->setTabVisible(aba, true);
    // Shows or hides one discount with its caption, which the form layout keeps as a separate
    // widget and which would otherwise stay behind alone.
    const auto mostra = [this](DBEdit *e, bool visivel, const char *coluna) {
        e->setVisible(visivel);
        if (auto *form = qobject_cast<QFormLayout *>(TabDescontos->layout()))
            if (QWidget *rotulo = form->labelForField(e))
                rotulo->setVisible(visivel);
        // A discount hidden while the tab remains is set to 0, so that the order does not carry a
        // percentage nobody can see. A 5 typed for a customer who allowed the special discount
        // becomes 0 when the next customer does not.
        if (!visivel && MainTable->State() != DataSetState::Browse)
            campo(coluna).SetAsFloat(0);
    };
    mostra(DBDescontoPromocional, promocional, "DESCONTO_PROMOCIONAL");
    // The agent's flag desconto_concedido governs the financial discount, which is stored in
    // DESCONTO_DUPLICATA.
    mostra(DBDescontoFinanceiro, concedido, "DESCONTO_DUPLICATA");
    mostra(DBDescontoEspecial, especial, "DESCONTO_ESPECIAL");
}

// --- Look-ups ------------------------------------------------------------------------------------------

QString TF_DevolucaoDigitacaoPedido::SqlPesquisa(QWidget *Campo) const
{
    // Only numbers of the record and CURRENT_USER reach the texts.
    const auto n = [this](const char *c) { return numero(valor(c)); };
    const bool todas = Q_VerificaPermissao->Active() && !Q_VerificaPermissao->IsEmpty() &&
                       Q_VerificaPermissao->FieldByName(QStringLiteral("visualizar_pedidos")).AsInteger() != 0;
    const bool porRegiao = vFiltro_digitacao_pedido == QLatin1String("R");
    // The column order is tied to the result number in the constructor's table: here the code
    // comes first and the number is 1. Section, price table, payment condition and payment species
    // list the description first and return column 2.
    if (Campo == DBEdit2)
        return S("SELECT codigo_empresa \"Código Empresa\", '(' || to_char(codigo_empresa, 'FM09') || ') ' || razao_social "
                 "\"Razão Social\" FROM kavro_fis.empresa WHERE kavro.permissao_empresa(codigo_empresa) = 1");
    if (Campo == DBEdit7)
        return S("SELECT DISTINCT rv.sequencial_regiao_venda \"Código\", rv.nome \"Nome\" FROM kavro_fin.regiao_venda rv") +
               (todas ? QString()
                      : S(" JOIN kavro_fin.regiao_usuario ru ON ru.sequencial_regiao_venda = rv.sequencial_regiao_venda "
                          "WHERE ru.usuario = CURRENT_USER"));
    if (Campo == DBEdit1) {
        const QString base = S("SELECT DISTINCT e.codigo_entidade \"Código\", r.nome_fantasia \"Nome Fantasia\" "
                               "FROM kavro_fin.representante r JOIN kavro_ven.entidade e ON e.id_entidade = r.id_entidade ");
        if (porRegiao)
            return base + S("JOIN kavro_fin.regiao_representante rr ON rr.codigo_representante = r.codigo_representante "
                            "JOIN kavro_fin.regiao_usuario ru ON ru.sequencial_regiao_venda = rr.sequencial_regiao_venda "
                            "WHERE rr.sequencial_regiao_venda = ") +
                   n("SEQUENCIAL_REGIAO_VENDA") + (todas ? QString() : S(" AND ru.usuario = CURRENT_USER"));
        // The team's code is text. Blank or \"0\" means no particular team, and the list covers
        // the agents of the user's teams. \"12\" adds a comparison with 12, while a code such as
        // \"A1\" adds AND FALSE, which keeps the statement valid and the list empty.
        const QString equipe = valor("CODIGO_EQUIPE_VENDA").toString().trimmed();
        const Variant codigo = codigoNumerico(equipe);
        return base + S("JOIN kavro_ven.equipe_venda_membro m ON m.codigo_representante = r.codigo_representante "
                        "JOIN kavro_ven.equipe_venda ev ON ev.id_equipe_venda = m.id_equipe_venda "
                        "JOIN kavro_ven.equipe_venda_usuario u ON u.id_equipe_venda = m.id_equipe_venda "
                        "WHERE u.username = CURRENT_USER") +
               (equipe.isEmpty() || equipe == QLatin1String("0")
                    ? QString()
                    : codigo.isNull() ? S(" AND FALSE") : S(" AND ev.codigo_equipe_venda = ") + numero(codigo));
    }
    if (Campo == DBEdit4) {
        // DISTINCT is needed because the join gives one row for each agent of the customer. A link
        // with an exclusion date no longer counts.
        QString sql = S("SELECT DISTINCT e.codigo_entidade \"Código\", c.nome_fantazia \"Fantasia\", c.razao_social "
                        "\"Razão Social\", c.cgc \"CNPJ\" FROM kavro_fin.cliente c "
                        "JOIN kavro_ven.entidade e ON e.id_entidade = c.id_entidade "
                        "JOIN kavro_fin.cliente_representante cr ON cr.codigo_cliente = c.codigo_cliente "
                        "AND cr.data_exclusao IS NULL");
        // By region, a customer must match both the agent and the region. Otherwise the agent
        // alone narrows the list, and an order without an agent lists the customers of any agent.
        if (porRegiao)
            sql += S(" WHERE cr.codigo_representante = ") + n("CODIGO_REPRESENTANTE") +
                   S(" AND c.sequencial_regiao_venda = ") + n("SEQUENCIAL_REGIAO_VENDA");
        else if (!valor("CODIGO_REPRESENTANTE").isNull())
            sql += S(" WHERE cr.codigo_representante = ") + n("CODIGO_REPRESENTANTE");
        return sql + S(" ORDER BY 2");
    }
    if (Campo == DBEdit9)
        return S("SELECT s.descricao \"Descrição\", s.id_secao_comercial \"Código\" FROM kavro_ven.secao_comercial s "
                 "WHERE EXISTS (SELECT 1 FROM kavro_ven.secao_comercial_cliente x "
                 "WHERE x.id_secao_comercial = s.id_secao_comercial AND x.codigo_cliente = ") +
               n("CODIGO_CLIENTE") + u')';
    if (Campo == DBEdit3) {
        // A category with permissao_empresa null or 0 is open to every company; another value
        // requires a row for the order's company.
        const QString empresa = S(" WHERE (COALESCE(c.permissao_empresa, 0) = 0 OR EXISTS (SELECT 1 FROM "
                                  "kavro_ven.categoria_pedido_empresa pe WHERE pe.sequencial_categoria_pedido = "
                                  "c.sequencial_categoria_pedido AND pe.codigo_empresa = ") +
                                n("CODIGO_EMPRESA") + S("))");
        // This select and the customer's one below must keep the same columns in the same order,
        // because they can be joined by UNION. DEFAULT is quoted because it is a reserved word in
        // SQL.
        const QString doAgente = S("SELECT c.sequencial_categoria_pedido \"Código\", c.descricao \"Descrição\", "
                                   "x.\"DEFAULT\" \"Default\", 'R' tipo FROM kavro_ven.categoria_pedido c "
                                   "JOIN kavro_ven.categoria_pedido_representante x ON x.sequencial_categoria_pedido = "
                                   "c.sequencial_categoria_pedido AND x.codigo_representante = ") +
                                 n("CODIGO_REPRESENTANTE") + empresa;
        const QString doCliente = S("SELECT c.sequencial_categoria_pedido \"Código\", c.descricao \"Descrição\", "
                                    "x.\"DEFAULT\" \"Default\", 'C' tipo FROM kavro_ven.categoria_pedido c "
                                    "JOIN kavro_ven.categoria_pedido_cliente x ON x.sequencial_categoria_pedido = "
                                    "c.sequencial_categoria_pedido AND x.codigo_cliente = ") +
                                  n("CODIGO_CLIENTE") + empresa;
        switch (vFiltroCategoriaVenda) {
        case 0:
            return doAgente + S(" ORDER BY 3 DESC");
        case 1:
            return doCliente + S(" ORDER BY 3 DESC");
        // Sorted by tipo, 'C' comes before 'R', so the customer's categories lead; the default
        // branch sorts the other way round and puts the agent's first. tipo is left out of the
        // outer select but keeps a category linked to both in the list twice, since UNION sees two
        // different rows.
        case 3:
            return S("SELECT \"Código\", \"Descrição\", \"Default\" FROM (") + doAgente + S(" UNION ") + doCliente +
                   S(") u ORDER BY tipo, 3, 1 DESC");
        default:
            // 2, and a value outside 0 to 3, as either's.
            return S("SELECT \"Código\", \"Descrição\", \"Default\" FROM (") + doAgente + S(" UNION ") + doCliente +
                   S(") u ORDER BY tipo DESC, 3 DESC, 1 DESC");
        }
    }
    // Lists the agent's tables that are not cancelled; the company narrows them just when the
    // parameter for decentralised tables is 1, the same rule DBEdit5Exit applies.
    if (Campo == DBEdit5)
        return S("SELECT t.descricao \"Descrição\", t.numero_tabela \"Número\" FROM kavro_ven.tabela_preco t "
                 "JOIN kavro_ven.tabela_preco_representante x ON x.sequencial_tabela_preco = t.sequencial_tabela_preco "
                 "WHERE COALESCE(t.cancelado, 0) <> 1 AND x.codigo_representante = ") +
               n("CODIGO_REPRESENTANTE") +
               (tabela_preco_descentralizada == 1 ? S(" AND t.codigo_empresa = ") + n("CODIGO_EMPRESA") : QString());
    // Uses the same joins as CondicoesDoCliente, so a condition picked here also passes the check
    // in DBEdit6Exit.
    if (Campo == DBEdit6)
        return S("SELECT cp.descricao \"Descrição\", cp.codigo_condicao_pagamento \"Código\" "
                 "FROM kavro_ven.condicao_pagamento cp JOIN kavro_fin.condicao_situacao cs "
                 "ON cs.sequencial_condicao_pagamento = cp.sequencial_condicao_pagamento "
                 "JOIN kavro_fin.cliente c ON c.sequencial_situacao_cliente = cs.sequencial_situacao_cliente "
                 "WHERE c.codigo_cliente = ") +
               n("CODIGO_CLIENTE");
    // The customer's own species are listed if there are any, otherwise the agent's. DBEdit11Exit
    // reads the same flag, so list and check agree. A tipo without a label in the CASE is shown as
    // stored.
    if (Campo == DBEdit11) {
        const QString tipo = S("CASE e.tipo WHEN 'CO' THEN 'Cobrança' WHEN 'CA' THEN 'Carteira' WHEN 'CH' THEN "
                               "'Cheque-Pré' WHEN 'AV' THEN 'À Vista' ELSE e.tipo END \"Tipo\"");
        return especie_pagamento_cliente == 1
                   ? S("SELECT e.descricao \"Descrição\", e.id_especie_cobranca \"Código\", ") + tipo +
                         S(" FROM kavro_fin.especie_cobranca e JOIN kavro_fin.especie_cobranca_cliente x "
                           "ON x.id_especie_cobranca = e.id_especie_cobranca WHERE x.codigo_cliente = ") +
                         n("CODIGO_CLIENTE")
                   : S("SELECT e.descricao \"Descrição\", e.id_especie_cobranca \"Código\", ") + tipo +
                         S(" FROM kavro_fin.especie_cobranca e JOIN kavro_fin.especie_cobranca_repres x "
                           "ON x.id_especie_cobranca = e.id_especie_cobranca WHERE x.codigo_representante = ") +
                         n("CODIGO_REPRESENTANTE");
    }
    // What remains is the sales team. An edit added to the constructor's table without a branch
    // above would end up with this list.
    return S("SELECT DISTINCT ev.codigo_equipe_venda \"Código\", ev.descricao \"Descrição\" FROM kavro_ven.equipe_venda ev "
             "JOIN kavro_ven.equipe_venda_usuario u ON u.id_equipe_venda = ev.id_equipe_venda "
             "WHERE u.username = CURRENT_USER ORDER BY 2");
}

void TF_DevolucaoDigitacaoPedido::pesquisa(DBEdit *Campo, const char *Coluna, int Resultado, int Busca, int Operador,
                                           void (TF_DevolucaoDigitacaoPedido::*Saida)())
{
    Campo->setFocus();
    // The text is built at the click, so it uses the codes entered up to now.
    const Variant escolhido = TF_PesquisaGlobal2->Open(SqlPesquisa(Campo), Resultado, Busca, Operador, pgWordSearch);
    // Null means nothing was chosen: the record stays untouched and the exit does not run.
    if (escolhido.isNull())
        return;
    // A field can be written just while the record is in edit or insert, so a record at rest is
    // opened first.
    if (MainTable->State() == DataSetState::Browse)
        MainTable->Edit();
    // The value goes into the field and not through the keyboard, and the focus stays on the edit.
    // The exit is therefore called by hand, to check the code and fill its description right away.
    campo(Coluna).SetValue(escolhido);
    (this->*Saida)();
}

// --- Exits ---------------------------------------------------------------------------------------------

void TF_DevolucaoDigitacaoPedido::DBEdit2Exit()
{
    // The name is read again on each exit, with no test for a changed record.
    campo("RAZAO_SOCIAL").SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                                                     QStringLiteral("CODIGO_EMPRESA"), QString(), valor("CODIGO_EMPRESA")));
}

void TF_DevolucaoDigitacaoPedido::DBEdit7Exit()
{
    // A code of 0 is treated like an empty one: the name is cleared and nothing is looked up.
    const Variant regiao = valor("SEQUENCIAL_REGIAO_VENDA");
    if (regiao.isNull() || regiao.toDouble() == 0) {
        campo("REGIAO_VENDA").Clear();
        return;
    }
    const bool todas = !Q_VerificaPermissao->IsEmpty() &&
                       Q_VerificaPermissao->FieldByName(QStringLiteral("visualizar_pedidos")).AsInteger() != 0;
    Consulta r(RegiaoDoUsuario, {{"REGIAO", regiao}, {"TODAS", Variant(todas ? 1 : 0)}});
    // A region that does not exist or is not open to the user brings the focus back and clears the
    // name. There is no message, and the typed code stays so it can be corrected.
    if (r.vazia()) {
        DBEdit7->setFocus();
        campo("REGIAO_VENDA").Clear();
        return;
    }
    campo("REGIAO_VENDA").SetValue(r.valor("nome"));
}

void TF_DevolucaoDigitacaoPedido::DBEdit1Exit()
{
    const Variant entidade = valor("CODIGO_ENTIDADE_REPRESENTANTE");
    if (entidade.isNull() || entidade.toDouble() == 0 || !alterado())
        return;
    // With the team filter the agent must belong to the entered team, so the team has to be filled
    // in before. With the region filter the entity's agent is taken as found.
    if (vFiltro_digitacao_pedido == QLatin1String("E")) {
        const auto r = DigitacaoPedidoDevolucao::RepresentanteDaEquipe(
            *Database::FindDatabase(QStringLiteral("Data_Base")), entidade.toDouble(), valor("CODIGO_EQUIPE_VENDA").toString());
        // recusa throws, so below it r holds a value. When the user is an agent no control is
        // focused, because the code may be locked for that user.
        if (!r)
            recusa(S(DigitacaoPedidoDevolucao::RepresentanteNaoRelacionado), MsgDlgType::Warning,
                   representanteDigitando_ ? nullptr : DBEdit1);
        campo("CODIGO_REPRESENTANTE").SetAsFloat(r->Codigo);
        campo("NOME_FANTASIA_REPRESENTANTE").SetAsString(r->NomeFantasia);
    } else if (vFiltro_digitacao_pedido == QLatin1String("R")) {
        Consulta r(RepresentanteDaEntidade, {{"ENTIDADE", entidade}});
        campo("CODIGO_REPRESENTANTE").SetValue(r.valor("codigo_representante"));
        campo("NOME_FANTASIA_REPRESENTANTE").SetValue(r.valor("fantasia"));
    }
    // The order's form follows the agent's default. It reads CODIGO_REPRESENTANTE from the record,
    // so it must come after the assignments above.
    campo("FORMA_PEDIDO").SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIN.REPRESENTANTE"), QStringLiteral("VENDA_PADRAO"),
                                                     QStringLiteral("CODIGO_REPRESENTANTE"), QString(),
                                                     valor("CODIGO_REPRESENTANTE")));
    Visualiza_Descontos();
}

void TF_DevolucaoDigitacaoPedido::DBEdit4Exit()
{
    const Variant entidade = valor("CODIGO_ENTIDADE_CLIENTE");
    if (entidade.isNull() || !alterado())
        return;
    // Opening the query also runs its AfterOpen, which shows or hides the section panel and, on a
    // new order, opens or locks the price table.
    Q_Cliente->Close();
    Q_Cliente->ParamByName(QStringLiteral("CODIGO_ENTIDADE")).SetValue(entidade);
    Q_Cliente->Open();
    Consulta c(ClienteDaEntidade, {{"ENTIDADE", entidade}});
    const Variant cliente = c.valor("codigo_cliente");
    // Lets VerificaCliente ask the user a yes or no question in the middle of its check without
    // knowing about dialogs.
    const std::function<bool(const QString &)> pergunta = [](const QString &p) {
        return Dialogs::MessageDlg(p, MsgDlgType::Confirmation, mbYesNo) == ModalResult::Yes;
    };
    // Any result is a refusal; an empty message means there is nothing more to tell the user. The
    // record's customer code and name are still the previous ones here, because they are written
    // after the check.
    if (auto r = PedidoDevolucao::VerificaCliente(cliente, valor("CODIGO_REPRESENTANTE"), &pergunta)) {
        if (!r->Mensagem.isEmpty())
            Dialogs::MessageDlg(r->Mensagem, r->Tipo, mbOK);
        throw Abort();
    }
    // From here on the steps read the customer from the record, so this line has to come before
    // the discounts and the credit.
    campo("CODIGO_CLIENTE").SetValue(cliente);
    campo("NOME_FANTASIA_CLIENTE").SetValue(c.valor("fantasia"));
    Visualiza_Descontos();
    reabreCredito();
    const double secoes = Q_Cliente->IsEmpty() ? 0 : Q_Cliente->FieldByName(QStringLiteral("tem_secao")).AsFloat();
    // The customer's own price table is proposed when no section can supply one and the order has
    // none yet.
    if (secoes == 0 && valor("NUMERO_TABELA").isNull()) {
        Consulta t(TabelaDoCliente, {{"CLIENTE", cliente}});
        if (!t.vazia()) {
            campo("NUMERO_TABELA").SetValue(t.valor("numero_tabela"));
            campo("DESCRICAO_TABELA_PRECO")
                .SetValue(Consulta(DescricaoTabela, {{"NUMERO", t.valor("numero_tabela")}, {"EMPRESA", valor("CODIGO_EMPRESA")}})
                              .valor("descricao"));
        }
        // A table found with the customer is locked in; without one the user may choose.
        abreTabelaPreco(t.vazia());
    }
    if (valor("CODIGO_CONDICAO_PAGAMENTO").isNull()) {
        Consulta cp(CondicoesDoCliente, {{"CLIENTE", cliente}, {"CODIGO", Variant()}});
        // A single permitted condition is filled in. With two or more the choice is left to the
        // user, and with none there is nothing to fill.
        if (cp.q.RecordCount() == 1) {
            campo("CODIGO_CONDICAO_PAGAMENTO").SetValue(cp.valor("codigo_condicao_pagamento"));
            campo("DESCRICAO_CONDICAO_PAGAMENTO").SetValue(cp.valor("descricao"));
        }
    }
    if (valor("ID_ESPECIE_COBRANCA").isNull()) {
        Consulta e(EspeciesDoCliente, {{"CLIENTE", cliente}});
        // Decides for the look-up and for DBEdit11Exit whose species are valid: 1 for the
        // customer's own list, 0 for the agent's.
        especie_pagamento_cliente = e.vazia() ? 0 : 1;
        int padroes = 0;
        Variant especie, descricao;
        // Goes through the whole list to count the rows marked as default, remembering the last
        // one.
        for (e.q.First(); !e.q.Eof(); e.q.Next())
            if (e.q.FieldByName(QStringLiteral("padrao")).AsInteger() == 1) {
                ++padroes;
                especie = e.q.Fields(0).Value();
                descricao = e.q.Fields(1).Value();
            }
        // One default is proposed. With none, or with two marked, the field stays empty instead of
        // taking whichever row came last.
        if (padroes == 1) {
            campo("ID_ESPECIE_COBRANCA").SetValue(especie);
            campo("DESCRICAO_ESPECIE_COBRANCA").SetValue(descricao);
        }
        // The flag for the species has just been set, so the copy read by the order's checks is
        // renewed.
        estadoDigitacao();
    }
    // Goes on to the next field to fill in: the section if the customer has any, otherwise the
    // category.
    if (Panel_Secao->isVisibleTo(this) && DBEdit9->isEnabled())
        DBEdit9->setFocus();
    else if (DBEdit3->isEnabled())
        DBEdit3->setFocus();
}

void TF_DevolucaoDigitacaoPedido::DBEdit9Exit()
{
    if (valor("ID_SECAO_COMERCIAL").isNull() || !alterado())
        return;
    Consulta s(SecaoDoCliente, {{"CLIENTE", valor("CODIGO_CLIENTE")}, {"SECAO", valor("ID_SECAO_COMERCIAL")}});
    if (s.vazia())
        return;
    campo("DESCRICAO_SECAO_COMERCIAL").SetValue(s.valor("descricao"));
    // The section's table replaces the one in the order, even with null when the section has none;
    // number and description stay a pair.
    campo("NUMERO_TABELA").SetValue(s.valor("numero_tabela"));
    campo("DESCRICAO_TABELA_PRECO").SetValue(s.valor("descricao_tabela"));
}

void TF_DevolucaoDigitacaoPedido::DBEdit3Exit()
{
    const Variant categoria = valor("SEQUENCIAL_CATEGORIA_PEDIDO");
    if (categoria.isNull() || categoria.toDouble() == 0 || !alterado())
        return;
    // The company's permission is checked when the order is posted.
    const Variant descricao = PedidoDevolucao::DescricaoCategoria(categoria, vFiltroCategoriaVenda,
                                                                 valor("CODIGO_REPRESENTANTE"), valor("CODIGO_CLIENTE"), Variant());
    // The description doubles as the check: null means the category does not fit the agent or
    // customer under the configured filter.
    if (descricao.isNull())
        recusa(S("Essa Categoria não pertence a este Cliente ou Representante!"), MsgDlgType::Warning, DBEdit3);
    campo("DESCRICAO_CATEGORIA").SetValue(descricao);
}

void TF_DevolucaoDigitacaoPedido::DBEdit5Exit()
{
    const Variant numeroTabela = valor("NUMERO_TABELA");
    if (numeroTabela.isNull() || numeroTabela.toDouble() == 0 || !alterado())
        return;
    // Null makes both queries below ignore the company; the order's company counts when tables are
    // kept per company.
    const Variant empresa = tabela_preco_descentralizada == 1 ? valor("CODIGO_EMPRESA") : Variant();
    Consulta t(TabelaDoRepresentante,
               {{"NUMERO", numeroTabela}, {"REPRESENTANTE", valor("CODIGO_REPRESENTANTE")}, {"EMPRESA", empresa}});
    // No control is given, so the focus stays where it is when the table is refused.
    if (t.vazia())
        recusa(S("Essa Tabela de Preço não pertence a este Representante!"), MsgDlgType::Error);
    campo("DESCRICAO_TABELA_PRECO")
        .SetValue(Consulta(DescricaoTabela, {{"NUMERO", numeroTabela}, {"EMPRESA", empresa}}).valor("descricao"));
}

void TF_DevolucaoDigitacaoPedido::DBEdit6Exit()
{
    const Variant condicao = valor("CODIGO_CONDICAO_PAGAMENTO");
    if (condicao.isNull() || condicao.toDouble() == 0)
        return;
    // There is no test for a changed record, so the condition is checked again on each exit,
    // against the customer the order has at that time.
    Consulta c(CondicoesDoCliente, {{"CLIENTE", valor("CODIGO_CLIENTE")}, {"CODIGO", condicao}});
    if (c.vazia())
        recusa(S("Esta Condição de Pagamento não é autorizada para este Cliente!"), MsgDlgType::Error);
    campo("DESCRICAO_CONDICAO_PAGAMENTO").SetValue(c.valor("descricao"));
}

void TF_DevolucaoDigitacaoPedido::DBEdit11Exit()
{
    const Variant especie = valor("ID_ESPECIE_COBRANCA");
    if (especie.isNull() || especie.toDouble() == 0 || !alterado())
        return;
    // The flag selects the query, the owner's code and the message together. For a customer with
    // species of its own the agent's list does not count.
    const bool doCliente = especie_pagamento_cliente != 0;
    Consulta e(doCliente ? EspecieDoCliente : EspecieDoRepresentante,
               {{"DONO", valor(doCliente ? "CODIGO_CLIENTE" : "CODIGO_REPRESENTANTE")}, {"ESPECIE", especie}});
    if (e.vazia())
        recusa(doCliente ? S("Essa Espécie de Pagamento não é autorizada para este Cliente!")
                         : S("Essa Espécie de Pagamento não é desse Representante!"),
               MsgDlgType::Error);
    campo("DESCRICAO_ESPECIE_COBRANCA").SetValue(e.valor("descricao"));
}

void TF_DevolucaoDigitacaoPedido::dbEquipeVendaExit()
{
    const Variant equipe = valor("CODIGO_EQUIPE_VENDA");
    if (equipe.isNull() || !alterado())
        return;
    // The id is stored along with the description. A code that is not a number becomes null and
    // finds no team.
    Consulta e(EquipeDoUsuario, {{"CODIGO", codigoNumerico(equipe)}});
    campo("DESCRICAO_EQUIPE_VENDA").SetValue(e.valor("descricao"));
    campo("ID_EQUIPE_VENDA").SetValue(e.valor("id_equipe_venda"));
}

// --- Saving --------------------------------------------------------------------------------------------

void TF_DevolucaoDigitacaoPedido::aplica(Query &Q)
{
    // Writes a query's changes in one go. An error in Post or ApplyUpdates leaves before Release
    // and Commit, so nothing of this call is made permanent by it.
    Database &base = *Database::FindDatabase(QStringLiteral("Data_Base"));
    OwnTransaction transacao(base);
    ScopedSavepoint ponto(base, QStringLiteral("digitacao_pedido"));
    // When called from AfterPost the query is back in Browse, so the row is not posted a second
    // time.
    if (Q.State() == DataSetState::Edit || Q.State() == DataSetState::Insert)
        Q.Post();
    Q.ApplyUpdates();
    ponto.Release();
    transacao.Commit(); // only a transaction of its own: the returns process keeps its work open
    // Empties the cache, and comes last for that reason: after a failure above the changes are
    // still pending and can be applied again.
    Q.CommitUpdates();
}

void TF_DevolucaoDigitacaoPedido::gravaCabecalho()
{
    // Posting runs the order's checks, which read the copied state, so the copy is renewed first.
    estadoDigitacao();
    aplica(*MainTable);
}

void TF_DevolucaoDigitacaoPedido::Grava()
{
    // Stands outside the try: an exception from the exit reaches the caller before anything is
    // posted.
    ExecutaOnExit();
    try {
        gravaCabecalho();
    } catch (...) {
        // The post may have succeeded and the write to the database failed, which leaves the
        // record at rest. It goes back to edit so the user can correct and save again, and the
        // rethrow keeps B_GravaClick from closing the window.
        if (MainTable->State() == DataSetState::Browse && !MainTable->IsEmpty())
            MainTable->Edit();
        throw;
    }
}

void TF_DevolucaoDigitacaoPedido::B_NovoClick(QObject *Sender)
{
    if (MainTable->State() != DataSetState::Edit && MainTable->State() != DataSetState::Insert)
        MainTable->Edit();
    TF_DetailGrid2::B_NovoClick(Sender);
    // The next order starts without items, so adding them is offered again.
    b_adiciona->SetEnabled(true);
}

void TF_DevolucaoDigitacaoPedido::B_GravaClick(QObject *)
{
    // Read by fechamento during Close, where it leads to the romaneio, so it has to be set before
    // the window closes.
    efetivado = true;
    // aplica posts a record in edit or insert. Opening it here makes the save go through the
    // order's checks even if nothing was typed.
    if (MainTable->State() != DataSetState::Edit && MainTable->State() != DataSetState::Insert)
        MainTable->Edit();
    Grava();
    Close();
}

// --- Items ---------------------------------------------------------------------------------------------

void TF_DevolucaoDigitacaoPedido::b_adicionaClick(QObject *)
{
    // Enter in the payment species gets here without the button, so its state is tested by hand.
    if (!b_adiciona->isEnabled() || !b_adiciona->isVisibleTo(this))
        return;
    TDevolucaoMercadoria &devolucao = *F_DevolucaoMercadoria;
    Database &base = *Database::FindDatabase(QStringLiteral("Data_Base"));
    // The header is saved before the items are added, since the link to the return and the items
    // both use the order's key.
    if (MainTable->State() == DataSetState::Edit || MainTable->State() == DataSetState::Insert) {
        gravaCabecalho();
        // Once per return and order, however often the items are added.
        FechamentoPedidoDevolucao::RelacionaPedido(base, devolucao.v_IdDevolucaoPedido, valor("SEQUENCIAL_PEDIDO").toDouble());
        // The save left the record at rest; the user goes on editing the header.
        MainTable->Edit();
    }
    // The items come from the return's work query, not from the grid, which is why the grid's
    // query is reopened afterwards.
    ItensPedidoDevolucao::AdicionaItens(base, valor("SEQUENCIAL_PEDIDO").toDouble(), devolucao.Q_WorkItemPedido(),
                                        devolucao.Dados().Tipo == 1);
    reabreItens();
    editaItens();
    // Prevents the same returned items from being added twice in a row. Deleting a line, splitting
    // a composition or starting a new order enables the button again.
    b_adiciona->SetEnabled(false);
    b_Composicao->SetEnabled(true);
}

void TF_DevolucaoDigitacaoPedido::b_ComposicaoClick(QObject *)
{
    // Needs a current line, which is the one that gets split.
    if (Q_Item_Pedido->IsEmpty() || Q_Item_Pedido->State() == DataSetState::Insert)
        return;
    if (MainTable->State() == DataSetState::Edit || MainTable->State() == DataSetState::Insert) {
        gravaCabecalho();
        MainTable->Edit();
    }
    // The grid keeps its row in edit. Values not yet posted are dropped here, so the split works
    // on the line as saved.
    if (Q_Item_Pedido->State() == DataSetState::Edit)
        Q_Item_Pedido->Cancel();
    const DataSet &devolvidos = F_DevolucaoMercadoria->Q_WorkItemPedido();
    // FindField gives null for a missing column, where FieldByName would fail; the split then gets
    // an empty unit.
    const Field *unidade = devolvidos.FindField(QStringLiteral("TIPO_UNIDADE_MEDIDA"));
    Database &base = *Database::FindDatabase(QStringLiteral("Data_Base"));
    // The split is one unit of work: it is committed as a whole or, when left by exception, not
    // committed here.
    OwnTransaction transacao(base);
    ScopedSavepoint ponto(base, QStringLiteral("composicao"));
    // False means the product has no composition. The Abort leaves before Release and Commit, so
    // this attempt commits nothing.
    if (!ItensPedidoDevolucao::DivideComposicao(base, valor("SEQUENCIAL_PEDIDO").toDouble(),
                                                Q_Item_Pedido->FieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).AsFloat(),
                                                Q_Item_Pedido->FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).AsFloat(),
                                                unidade ? unidade->Value() : Variant())) {
        Dialogs::MessageDlg(S("Este produto não possui composição!"), MsgDlgType::Information, mbOK);
        throw Abort();
    }
    ponto.Release();
    transacao.Commit();
    b_adiciona->SetEnabled(true);
    reabreItens();
    editaItens();
}

void TF_DevolucaoDigitacaoPedido::SpeedButton4Click(QObject *)
{
    if (!Q_Item_Pedido->Active() || Q_Item_Pedido->IsEmpty())
        return;
    // The row is usually in edit because of editaItens, so the edit is dropped first. Delete then
    // triggers AfterDelete, which writes the deletion to the database.
    if (Q_Item_Pedido->State() == DataSetState::Edit)
        Q_Item_Pedido->Cancel();
    Q_Item_Pedido->Delete();
}

// --- Close ---------------------------------------------------------------------------------------------

bool TF_DevolucaoDigitacaoPedido::fechamento()
{
    // Settles the order when the window closes; false asks FormClose to keep the window open. An
    // order without items is deleted along with its link to the return, and one with an unpriced
    // item is deleted if the user agrees.
    TDevolucaoMercadoria &devolucao = *F_DevolucaoMercadoria;
    Database &base = *Database::FindDatabase(QStringLiteral("Data_Base"));
    const double pedido = assistente().pedido;
    // An unposted row is discarded, so the checks below see the saved items.
    if (Q_Item_Pedido->State() == DataSetState::Edit)
        Q_Item_Pedido->Cancel();
    if (Q_Item_Pedido->IsEmpty()) {
        FechamentoPedidoDevolucao::ExcluiPedido(base, pedido, devolucao.v_IdDevolucaoPedido);
    } else {
        bool zerado = false;
        // Stops at the first item without a price; with prices 5, 0 and 7 it stops because of the
        // second. A negative price counts as missing too.
        for (Q_Item_Pedido->First(); !Q_Item_Pedido->Eof() && !zerado; Q_Item_Pedido->Next())
            zerado = Q_Item_Pedido->FieldByName(QStringLiteral("VALOR_UNITARIO")).AsFloat() <= 0;
        if (zerado) {
            // Any answer other than Yes returns to the window, where the price can still be
            // entered.
            if (Dialogs::MessageDlg(S("Há produto(s) com valor unitário zerado! Se abandonar a tela seu pedido será "
                                      "excluído. Deseja continuar?"),
                                    MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
                return false;
            // The link to the return goes with the order.
            FechamentoPedidoDevolucao::ExcluiPedido(base, valor("SEQUENCIAL_PEDIDO").toDouble(),
                                                    devolucao.v_IdDevolucaoPedido);
        }
    }
    // Set by B_GravaClick, so leaving the window another way creates no romaneio.
    if (efetivado) {
        FechamentoPedidoDevolucao::DadosRomaneio r;
        r.Empresa = valor("CODIGO_EMPRESA").toDouble();
        r.DataSaida = valor("DATA_EMISSAO");
        r.RegiaoVenda = valor("SEQUENCIAL_REGIAO_VENDA");
        r.Observacoes = Memo1->toPlainText();
        // Vehicle plate, seal and carrier come from the return window; company, date and region
        // above come from the order, and the notes from Memo1.
        r.PlacaVeiculo = devolucao.v_PlacaVeiculo;
        r.NumeroLacre = devolucao.v_NumeroLacre;
        r.SequencialTransportadora = devolucao.v_SequencialTransportadora;
        FechamentoPedidoDevolucao::CriaRomaneio(base, r);
    }
    return true;
}

void TF_DevolucaoDigitacaoPedido::FormClose(QObject *Sender, CloseAction &Action)
{
    // The inherited handler goes first and may refuse the closing. In that case the order must not
    // be settled yet.
    TF_DetailGrid2::FormClose(Sender, Action);
    // A view of an existing order changes nothing on close.
    if (Action == CloseAction::None || Visualizacao || !F_DevolucaoMercadoria || !MainTable || !MainTable->Active())
        return;
    // None cancels the closing, so the user stays in the window with the order intact.
    if (!fechamento())
        Action = CloseAction::None;
}

// Displays one stored order without a running return. The assistant is created first because
// FormShow of the entry window takes the order query from it, and both windows exist just for the
// duration of this call.
void MostraPedidoDevolucaoSoLeitura(QWidget *Dono, double Pedido)
{
    F_DevolucaoMercadoriaAssistente = Form::CreateForm<TF_DevolucaoMercadoriaAssistente>(Dono);
    F_DevolucaoDigitacaoPedido = Form::CreateForm<TF_DevolucaoDigitacaoPedido>(Dono);
    // Frees the two windows on each way out, including the early return and an exception. The
    // entry window goes first, since it works on the assistant's query, and exchange sets each
    // global to null before the object is freed.
    struct Libera {
        ~Libera()
        {
            if (F_DevolucaoDigitacaoPedido)
                std::exchange(F_DevolucaoDigitacaoPedido, nullptr)->Free();
            if (F_DevolucaoMercadoriaAssistente)
                std::exchange(F_DevolucaoMercadoriaAssistente, nullptr)->Free();
        }
    } libera;
    Query &q = *F_DevolucaoMercadoriaAssistente->Q_Pedido;
    // The query is closed so that it runs anew with the wanted order's key.
    q.Close();
    q.ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO")).SetValue(Variant(Pedido));
    q.Open();
    if (q.IsEmpty()) {
        // Otherwise the entry would show an empty record.
        Dialogs::MessageDlg(S("O pedido %1 não foi encontrado.").arg(qint64(Pedido)), MsgDlgType::Information, mbOK);
        return;
    }
    TF_DevolucaoDigitacaoPedido &entrada = *F_DevolucaoDigitacaoPedido;
    // Must be set before AlteraRegistro: FormShow uses it to skip the steps meant for editing, and
    // FormClose to leave the order as it is.
    entrada.Visualizacao = true;
    HabilitaControles(&entrada, false);
    // The item list stays usable, read-only: the clerk scrolls and selects
    // its lines.
    entrada.DBGrid1->setEnabled(true);
    // Enabling the grid would also allow typing, so it is locked separately.
    entrada.DBGrid1->SetReadOnly(true);
    // The window needs a way out after its controls were disabled.
    entrada.B_Sair->SetEnabled(true);
    entrada.AlteraRegistro(&q);
}
