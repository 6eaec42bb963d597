/*
 * Runs two preference pages of the customer window: the price tables linked to a customer and the
 * customer's order categories. Price tables are picked through a search and ticked as default
 * right in the grid; each post is checked for a second default in BeforePost and handed to
 * GravaLista in AfterPost. Categories are edited in a separate window that is created for one
 * operation and freed after it. While janela.V_UtilizaTabelaPrecoPadrao is set, the customer's
 * type decides the price tables, so adding, deleting and ticking them are blocked here. Both lists
 * use CODIGO_CLIENTE as their filter and fill it into new rows.
 */
#include "entities/core/U_Entidade2_Cliente_Tabelas.h"

#include "entities/core/EditoresCliente.h"
#include "entities/core/PartesCliente.h"
#include "entities/core/U_Entidade2_ClienteCateg.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

using EditoresCliente::Editando;

namespace {

// Number and description come from the joined price table and are for display; a link whose price
// table does not exist is left out by the inner join.
const char *const TabelasPreco = R"(SELECT /*PRG#4358*/ CTP.*,
       TP.NUMERO_TABELA,
       TP.DESCRICAO
  FROM KAVRO_FIN.CLIENTE_TABELA_PRECO CTP
  JOIN KAVRO_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = CTP.SEQUENCIAL_TABELA_PRECO
 WHERE CTP.CODIGO_CLIENTE = :CODIGO_CLIENTE
 ORDER BY TP.NUMERO_TABELA)";
const TabelaGravada TabelaClienteTabelaPreco{"KAVRO_FIN.CLIENTE_TABELA_PRECO",
                                             {"ID_CLIENTE_TABELA_PRECO"},
                                             {{"CODIGO_CLIENTE"}, {"SEQUENCIAL_TABELA_PRECO"}, {"PADRAO"}},
                                             "/*PRG#4358*/"};

// DEFAULT is a reserved word in SQL and has to be quoted as a column name. The LEFT JOIN keeps a
// link on show, with an empty description, even if its category cannot be found.
const char *const Categorias = R"(SELECT /*PRG#4358*/ C.*,
       CASE C."DEFAULT" WHEN 1 THEN 'Sim' ELSE '' END AS DESCRICAO_DEFAULT,
       CP.DESCRICAO
  FROM KAVRO_VEN.CATEGORIA_PEDIDO_CLIENTE C
  LEFT JOIN KAVRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO
 WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE
 ORDER BY C.ID_CATEGORIA_PEDIDO_CLIENTE)";
// The quoted column name cannot serve as a parameter name, so the third entry names its parameter,
// :DEFAULT, separately.
const TabelaGravada TabelaCategoria{"KAVRO_VEN.CATEGORIA_PEDIDO_CLIENTE",
                                    {"ID_CATEGORIA_PEDIDO_CLIENTE"},
                                    {{"CODIGO_CLIENTE"}, {"SEQUENCIAL_CATEGORIA_PEDIDO"}, {"\"DEFAULT\"", ":DEFAULT"}},
                                    "/*PRG#4358*/"};

} // namespace

void CriaTabelasPrecoCliente(TF_Entidade2_Cliente &Janela)
{
    new TabelasPrecoCliente(Janela);
}

TabelasPrecoCliente::TabelasPrecoCliente(TF_Entidade2_Cliente &Janela) : ParteCliente(Janela)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TabelasPrecoCliente"));

    TabSheet *tabelas = Janela.PaginaPreferencias(QStringLiteral("tsTabelaPreco"));
    Q_TabelaPreco = Consulta(&Janela, QStringLiteral("Q_TabelaPreco"), QString::fromUtf8(TabelasPreco), TabelaClienteTabelaPreco);
    // PADRAO is not set here, because its starting value depends on whether the list was empty;
    // btnAdicionaTabelaPrecoClick decides that.
    Q_TabelaPreco->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_CLIENTE_TABELA_PRECO"))
            .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_CLIENTE_TABELA_PRECO")));
        q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
    };
    Q_TabelaPreco->BeforePost += [this](DataSet &) { Q_TabelaPrecoBeforePost(); };
    // Runs after a tick in the grid and after an added table alike, so neither path has to call
    // GravaLista itself.
    Q_TabelaPreco->AfterPost += [this](DataSet &) { GravaLista(Q_TabelaPreco); };
    // Ticking "Padrão" in the grid posts the row at once.
    Q_TabelaPreco->AfterOpen += [this](DataSet &q) {
        // Only an edited row is posted from here. When btnAdicionaTabelaPrecoClick sets PADRAO the
        // row is still in the Insert state, and posting it at that moment would come before the
        // handler has finished with it.
        q.FieldByName(QStringLiteral("PADRAO")).OnChange = [this](Field &) {
            if (Q_TabelaPreco->State() == DataSetState::Edit)
                Q_TabelaPreco->Post();
        };
    };
    cxGridTabelaPreco = new DBGrid(tabelas, QStringLiteral("cxGridTabelaPreco"), Q_TabelaPreco);
    cxGridTabelaPreco->AddColumn(QStringLiteral("NUMERO_TABELA"), QStringLiteral("Número"), 80)->ReadOnly = true;
    cxGridTabelaPreco->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 300)->ReadOnly = true;
    // The one column that can be changed in the grid; the two before it belong to the price table
    // itself.
    cxGridTabelaPreco->AddColumn(QStringLiteral("PADRAO"), QStringLiteral("Padrão"), 70)->CheckBox = true;
    tabelas->AddRow(cxGridTabelaPreco);
    QWidget *barra = Barra(tabelas);
    btnAdicionaTabelaPreco = Botao(barra, QStringLiteral("btnAdicionaTabelaPreco"), QStringLiteral("Adiciona"));
    btnExcluiTabelaPreco = Botao(barra, QStringLiteral("btnExcluiTabelaPreco"), QStringLiteral("Exclui"));
    btnAdicionaTabelaPreco->OnClick = [this](QObject *s) { btnAdicionaTabelaPrecoClick(s); };
    btnExcluiTabelaPreco->OnClick = [this](QObject *s) { btnExcluiTabelaPrecoClick(s); };

    TabSheet *categorias = Janela.PaginaPreferencias(QStringLiteral("tsCategoriaPedido"));
    Q_Categoria_Pedido_Cliente = Consulta(&Janela, QStringLiteral("Q_Categoria_Pedido_Cliente"), QString::fromUtf8(Categorias),
                                          TabelaCategoria);
    Q_Categoria_Pedido_Cliente->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
        q.FieldByName(QStringLiteral("ID_CATEGORIA_PEDIDO_CLIENTE"))
            .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_VEN.SQ_CATEGORIA_PEDIDO_CLIENTE")));
        // A new category is not the default until the user says so in the category window.
        q.FieldByName(QStringLiteral("DEFAULT")).SetAsInteger(0);
    };
    Q_Categoria_Pedido_Cliente->BeforePost += [this](DataSet &) { Q_Categoria_Pedido_ClienteBeforePost(); };
    DBGrid14 = new DBGrid(categorias, QStringLiteral("DBGrid14"), Q_Categoria_Pedido_Cliente);
    DBGrid14->AddColumn(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), QStringLiteral("Código"), 80);
    DBGrid14->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 300);
    DBGrid14->AddColumn(QStringLiteral("DESCRICAO_DEFAULT"), QStringLiteral("Padrão"), 70);
    DBGrid14->SetReadOnly(true);
    DBGrid14->OnTitleClick = [this](DBGridColumn *c) { AlternaOrdemGrid(DBGrid14, c); };
    categorias->AddRow(DBGrid14);
    QWidget *barraCategorias = Barra(categorias);
    B_AdicionaCategoria = Botao(barraCategorias, QStringLiteral("B_AdicionaCategoria"), QStringLiteral("Adiciona"));
    B_ModificaCategoria = Botao(barraCategorias, QStringLiteral("B_ModificaCategoria"), QStringLiteral("Modifica"));
    B_ExcluiCategoria = Botao(barraCategorias, QStringLiteral("B_ExcluiCategoria"), QStringLiteral("Exclui"));
    B_AdicionaCategoria->OnClick = [this](QObject *s) { B_AdicionaCategoriaClick(s); };
    B_ModificaCategoria->OnClick = [this](QObject *s) { B_ModificaCategoriaClick(s); };
    B_ExcluiCategoria->OnClick = [this](QObject *s) { B_ExcluiCategoriaClick(s); };
    // The menu adds and deletes; a double click changes (the button's handler checks).
    Janela.AtalhosGrade(DBGrid14, B_AdicionaCategoria, nullptr, B_ExcluiCategoria);
    DBGrid14->OnDblClick = [this](QObject *) { B_ModificaCategoria->Click(); };
}

void TabelasPrecoCliente::Abre()
{
    // The two lists do not depend on each other; both are filtered by the current customer.
    AbreLista(Q_TabelaPreco);
    AbreLista(Q_Categoria_Pedido_Cliente);
}

// The "Padrão" boxes change only while the type imposes no tables.
void TabelasPrecoCliente::Entra(TabSheet *Pagina)
{
    // Worked out on entering the page, so the grid follows the customer type and the edit state of
    // that moment. Other pages are ignored.
    if (Pagina == janela.PaginaPreferencias(QStringLiteral("tsTabelaPreco")))
        cxGridTabelaPreco->SetReadOnly(janela.V_UtilizaTabelaPrecoPadrao || !janela.Editavel());
}

// --- Price tables ----------------------------------------------------------------------------------

bool TabelasPrecoCliente::TabelasImpostas() const
{
    // More than a test: when the answer is true it also tells the user where the tables are
    // maintained. Call it once per click, and only after the cheaper test of the button.
    if (!janela.V_UtilizaTabelaPrecoPadrao)
        return false;
    const Query *c = janela.qryCliente;
    Dialogs::MessageDlg(QStringLiteral("Atenção! O Tipo deste cliente utiliza Tabela de Preço Padrão, favor realizar a manutenção no "
                                       "Tipo de Cliente  ")
                            + c->FieldByName(QStringLiteral("CODIGO_TIPO_CLIENTE")).AsString() + QStringLiteral(" - ")
                            + c->FieldByName(QStringLiteral("DESCRICAO_TIPO_CLIENTE")).AsString(),
                        MsgDlgType::Warning, mbOK);
    return true;
}

void TabelasPrecoCliente::Q_TabelaPrecoBeforePost()
{
    DataSet &q = *Q_TabelaPreco;
    // Removing the default mark, or posting a table that is not the default, needs no check; a
    // customer may have no default at all.
    if (q.FieldByName(QStringLiteral("PADRAO")).AsInteger() != 1)
        return;
    // The row itself is left out of the count, so posting the present default again is accepted.
    // If row 5 is the default and row 8 is ticked, the count for 8 finds row 5, gives 1 and the
    // post is refused. The mark on 5 has to be removed first, and then 8 can be ticked.
    const int outras = ValorSQL("SELECT /*PRG#4358*/ COUNT(*) FROM KAVRO_FIN.CLIENTE_TABELA_PRECO WHERE CODIGO_CLIENTE = "
                                "CAST(:CLIENTE AS NUMERIC) AND PADRAO = 1 AND ID_CLIENTE_TABELA_PRECO <> CAST(:ID AS NUMERIC)",
                                {{"CLIENTE", q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value()},
                                 {"ID", q.FieldByName(QStringLiteral("ID_CLIENTE_TABELA_PRECO")).Value()}})
                           .toInt();
    if (outras == 0)
        return;
    Dialogs::MessageDlg(QStringLiteral("Atenção! Marque somente uma tabela de preço como padrão!"), MsgDlgType::Warning, mbOK);
    // Stops the post, so AfterPost and its GravaLista do not run.
    throw Abort();
}

void TabelasPrecoCliente::btnAdicionaTabelaPrecoClick(QObject *)
{
    // The order matters: a disabled button gives no message, imposed tables give one, and
    // GravaAntesDoFilho is reached only when the table can really be added.
    if (!btnAdicionaTabelaPreco->isEnabled() || TabelasImpostas() || !GravaAntesDoFilho(Q_TabelaPreco))
        return;
    const Query *parametros = janela.Q_ParametrosVenda;
    // With the sales parameters closed or empty this is false, and the tables of all companies are
    // offered.
    const bool descentralizada = parametros->Active() && !parametros->IsEmpty()
                                 && parametros->FieldByName(QStringLiteral("TABELA_PRECO_DESCENTRALIZADA")).AsInteger() == 1;
    // Both numbers go into the text of the search SQL below and not in as parameters; turning them
    // into integers first means that only digits can end up there.
    const qint64 empresa = qint64(RetornaEmpresa().toDouble());
    const qint64 cliente = qint64(CodigoCliente().toDouble());
    // Offers the tables that are not cancelled, a null CANCELADO counting as not cancelled, and
    // that this customer does not have yet. This keeps the same table from being added twice. The
    // quoted names are the column titles of the search.
    QString sql = QStringLiteral("SELECT /*PRG#4358*/ T.NUMERO_TABELA \"Código\", T.DESCRICAO \"Descrição\", "
                                 "T.SEQUENCIAL_TABELA_PRECO \"Sequencial Tabela\" FROM KAVRO_VEN.TABELA_PRECO T "
                                 "WHERE COALESCE(T.CANCELADO, 0) <> 1 AND NOT EXISTS (SELECT 1 FROM KAVRO_FIN.CLIENTE_TABELA_PRECO X "
                                 "WHERE X.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND X.CODIGO_CLIENTE = %1)")
                      .arg(cliente);
    if (descentralizada)
        sql += QStringLiteral(" AND T.CODIGO_EMPRESA = %1").arg(empresa);
    // The search gives back the table's number, while the link needs its key, so the key is looked
    // up next. Companies can share a number: if 10 exists in companies 1 and 2 and the current one
    // is 2, the table of 2 is taken. Another company's table is accepted only when tables are not
    // decentralised. A null means nothing was chosen.
    const Variant numero = TF_PesquisaGlobal5->Open(sql, 1, 2, 1, pgWordSearch);
    if (numero.isNull())
        return;
    // The table of that number (of the company, when tables are the companies').
    const Variant tabela = ValorSQL("SELECT /*PRG#4358*/ SEQUENCIAL_TABELA_PRECO FROM KAVRO_VEN.TABELA_PRECO "
                                    "WHERE NUMERO_TABELA = CAST(:NUMERO AS NUMERIC) AND COALESCE(CANCELADO, 0) <> 1 "
                                    "AND (CAST(:DESCENTRALIZADA AS NUMERIC) = 0 OR CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC)) "
                                    "ORDER BY CASE WHEN CODIGO_EMPRESA = CAST(:EMPRESA AS NUMERIC) THEN 0 ELSE 1 END LIMIT 1",
                                    {{"NUMERO", numero}, {"DESCENTRALIZADA", Variant(descentralizada ? 1 : 0)}, {"EMPRESA", Variant(empresa)}});
    // Must be read before Append, since the list is no longer empty after it. A customer's first
    // table becomes the default and later ones do not, so adding one does not clash with the check
    // in BeforePost.
    const bool primeira = Q_TabelaPreco->IsEmpty();
    Q_TabelaPreco->Append();
    // Shown in the grid but not among the columns written; the key on the next line is what makes
    // the link.
    Q_TabelaPreco->FieldByName(QStringLiteral("NUMERO_TABELA")).SetValue(numero);
    Q_TabelaPreco->FieldByName(QStringLiteral("SEQUENCIAL_TABELA_PRECO")).SetValue(tabela);
    Q_TabelaPreco->FieldByName(QStringLiteral("PADRAO")).SetAsInteger(primeira ? 1 : 0);
    Q_TabelaPreco->Post();
    // Reads the list again so that the new row gets its description and its place in the order by
    // number.
    AbreLista(Q_TabelaPreco);
}

void TabelasPrecoCliente::btnExcluiTabelaPrecoClick(QObject *)
{
    if (!btnExcluiTabelaPreco->isEnabled())
        return;
    // With imposed tables only the message is shown. The list is read again in either case.
    if (!TabelasImpostas())
        ExcluiDaLista(Q_TabelaPreco, QStringLiteral("Deseja excluir registro?"));
    AbreLista(Q_TabelaPreco);
}

// --- Order categories -----------------------------------------------------------------------------

void TabelasPrecoCliente::Q_Categoria_Pedido_ClienteBeforePost()
{
    DataSet &q = *Q_Categoria_Pedido_Cliente;
    const Field &categoria = q.FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"));
    // The category is tested only when it is new to the row. A link whose category was deactivated
    // later can still be changed, for example to clear its default mark, as long as the category
    // stays the same.
    if (q.State() == DataSetState::Insert || categoria.Value() != categoria.OldValue()) {
        if (!VerificaCategoriaPedidoAtiva(categoria.AsFloat())) {
            // The category window is a child of the customer window while OperaCategoria runs,
            // which is how it is found here. The cursor goes back to the code box, but only if
            // that box can take it. The post is aborted whether or not the window was found.
            if (auto *janelaCategoria = janela.findChild<TF_Entidade2_ClienteCateg *>();
                janelaCategoria && janelaCategoria->dbSequencialCateg->isVisible() && janelaCategoria->dbSequencialCateg->isEnabled())
                FocaControle(janelaCategoria->dbSequencialCateg);
            throw Abort();
        }
    }
    // The description comes from a join, so the query does not fill it in for a row just typed. It
    // is fetched here to let the grid show it without reading the list again.
    q.FieldByName(QStringLiteral("DESCRICAO"))
        .SetValue(ValorSQL("SELECT /*PRG#4358*/ DESCRICAO FROM KAVRO_VEN.CATEGORIA_PEDIDO "
                           "WHERE SEQUENCIAL_CATEGORIA_PEDIDO = CAST(:C AS NUMERIC)",
                           {{"C", categoria.Value()}}));
    // Keeps the displayed text in step with the flag, using the same texts as the list query: 1
    // gives 'Sim' and 0 an empty text. Other values leave it as it was.
    const int padrao = q.FieldByName(QStringLiteral("DEFAULT")).AsInteger();
    if (padrao == 1)
        q.FieldByName(QStringLiteral("DESCRICAO_DEFAULT")).SetAsString(QStringLiteral("Sim"));
    else if (padrao == 0)
        q.FieldByName(QStringLiteral("DESCRICAO_DEFAULT")).SetAsString(QString());
}

void TabelasPrecoCliente::OperaCategoria(const std::function<void(TF_Entidade2_ClienteCateg &)> &Operacao)
{
    // Adding, changing and deleting differ only in the call made on the window, so that call comes
    // in as a function and creating and freeing the window is written once.
    auto *categoria = Form::CreateForm<TF_Entidade2_ClienteCateg>(&janela);
    // Frees the window when the scope ends, also when an exception such as Abort passes through
    // OperaFilho. Without it an abandoned operation would leave a window behind, and findChild in
    // BeforePost could then pick the wrong one.
    struct Libera {
        TF_Entidade2_ClienteCateg *f;
        ~Libera() { f->Free(); }
    } libera{categoria};
    OperaFilho(Q_Categoria_Pedido_Cliente, [&] { Operacao(*categoria); });
}

void TabelasPrecoCliente::B_AdicionaCategoriaClick(QObject *)
{
    if (!B_AdicionaCategoria->isEnabled() || !GravaAntesDoFilho(Q_Categoria_Pedido_Cliente))
        return;
    // The row inserted by NovoRegistro gets its customer, key and default flag from the
    // AfterInsert handler.
    OperaCategoria([this](TF_Entidade2_ClienteCateg &c) { c.NovoRegistro(Q_Categoria_Pedido_Cliente); });
}

void TabelasPrecoCliente::B_ModificaCategoriaClick(QObject *)
{
    // Ends silently on an empty list, as a double click on the empty grid also arrives here.
    if (!B_ModificaCategoria->isEnabled() || Q_Categoria_Pedido_Cliente->IsEmpty()
        || !GravaAntesDoFilho(Q_Categoria_Pedido_Cliente))
        return;
    OperaCategoria([this](TF_Entidade2_ClienteCateg &c) { c.AlteraRegistro(Q_Categoria_Pedido_Cliente); });
}

void TabelasPrecoCliente::B_ExcluiCategoriaClick(QObject *)
{
    if (!B_ExcluiCategoria->isEnabled())
        return;
    // A closed query counts as having nothing to delete, and Active is tested first so that
    // IsEmpty is not asked of one. Unlike changing, deleting tells the user why nothing happens.
    if (!Q_Categoria_Pedido_Cliente->Active() || Q_Categoria_Pedido_Cliente->IsEmpty()) {
        Dialogs::MessageBox(QStringLiteral("Não existe nenhum registro para ser excluído!"), QStringLiteral(".:: Advertência ::."),
                            MsgDlgType::Warning, mbOK);
        return;
    }
    // Comes after the message above, so nothing is saved for a click that has no row to delete.
    if (!GravaAntesDoFilho(Q_Categoria_Pedido_Cliente))
        return;
    OperaCategoria([this](TF_Entidade2_ClienteCateg &c) { c.ExcluiRegistro(Q_Categoria_Pedido_Cliente); });
}
