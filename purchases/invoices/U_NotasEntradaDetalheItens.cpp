// The product items of the record window (TF_NotasEntradaDetalhe): the item
// list and its grids, the opening of the item window, the checks before an
// item is stored, what follows a changed item, and the invoice discount.
#include "purchases/invoices/U_NotasEntradaDetalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "purchases/invoices/ItemEntradaRegras.h"
#include "purchases/invoices/ItemEntradaSQL.h"
#include "purchases/invoices/U_NotasEntrada.h"
#include "purchases/invoices/U_NotasEntradaDetalheItem.h"
#include "purchases/invoices/U_NotasEntradaDetalheItemTributos.h"
#include "purchases/invoices/U_NotasEntradaDetalheItemDevolucao.h"
#include "purchases/invoices/U_NotasEntradaDetalheItemGado.h"
#include "purchases/invoices/U_NotasEntradaDetalheItemNota.h"
#include "purchases/taxrules/U_NotaEntradaRotinas.h"

#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

using namespace Construtores;
using namespace ItemEntradaRegras;

namespace {

// Decodes a literal as UTF-8, which the accented captions such as "Cód Fabricante" need.
// QString::fromLatin1 is used elsewhere for plain ASCII names.
QString S(const char *t) { return QString::fromUtf8(t); }

// Keeps an empty column apart from a stored zero. The tax rules receive nullopt for the first and
// 0.0 for the second.
std::optional<double> opcional(const Field &f)
{
    return f.IsNull() ? std::nullopt : std::optional<double>(f.AsFloat());
}

// Reads the first column of the row that Sql finds for a CFOP and a code together. Without a row
// the answer is nullopt, not an empty text, so the caller can tell a pair that was not found from
// one whose description is blank.
std::optional<QString> descricao(const char *Sql, const Variant &Cfop, const Variant &Codigo)
{
    Query q(QStringLiteral("Data_Base"));
    if (!ItemEntradaSQL::LeLinha(q, Sql, {{"CFOP", Cfop}, {"CODIGO", Codigo}}))
        return std::nullopt;
    return q.Fields(0).AsString();
}


// A stored column of the item differs from what was read: the columns the
// modify statement writes (the average cost's copies of the header are not
// stored), numbers compared as numbers to seven places ("157.5" is
// "157.5000000", and a recomputed average cost is what its column kept).
bool itemAlterado(const DataSet &I)
{
    // The column list is the same table description that criaItens uses to build the modify
    // statement, so a column added there is compared here as well. A column that the item query
    // does not select is skipped.
    for (const ColunaGravada &c : ItemEntradaSQL::TabelaItemEntrada().Colunas) {
        const Field *f = I.FindField(QString::fromLatin1(c.Coluna));
        if (!f)
            continue;
        const Variant novo = f->Value(), antigo = f->OldValue();
        // Null against any value counts as a change, even null against 0. Null against null does
        // not, and the loop goes on to the next column.
        if (novo.isNull() || antigo.isNull()) {
            if (novo.isNull() != antigo.isNull())
                return true;
            continue;
        }
        // Both sides must parse as numbers to be compared as numbers; otherwise their texts are
        // compared. For example, 1.00000004 against 1 gives "1.0000000" twice and is unchanged,
        // while 1.0000001 against 1 differs in the last place.
        bool n1 = false, n2 = false;
        const double d1 = novo.toString().toDouble(&n1), d2 = antigo.toString().toDouble(&n2);
        // To the places the finest column keeps (the average cost's seven).
        if (n1 && n2 ? QString::number(d1, 'f', 7) != QString::number(d2, 'f', 7) : novo.toString() != antigo.toString())
            return true;
    }
    return false;
}

// An error box with one OK button and the silent end of the post.
[[noreturn]] void recusa(const QString &Mensagem, QWidget *Foco)
{
    // The box is modal, so the focus moves only after the clerk has closed it. The exception comes
    // last because nothing after it would run. Thrown from the BeforePost handler, it stops the
    // post and leaves the row in edit.
    Dialogs::MessageDlg(Mensagem, MsgDlgType::Error, mbOK);
    if (Foco)
        FocaControle(Foco);
    throw Abort();
}

} // namespace

// Builds the item query, its two grids and the item window. The query's events are connected
// before the window exists, which is why the scroll and ICMS ST handlers test the window pointer
// first. It must run before any item is posted, since the BeforePost handler reads the window's
// boxes without such a test.
void TF_NotasEntradaDetalhe::criaItens()
{
    Q_Item_Entrada = new Query(QStringLiteral("Data_Base"), this);
    Q_Item_Entrada->setObjectName(QStringLiteral("Q_Item_Entrada"));
    Q_Item_Entrada->SQL.SetText(S(ItemEntradaSQL::Itens));
    // With cached updates a Post stays in memory until ApplyUpdates sends it through
    // Upd_Item_Entrada. The AfterPost handler makes that call; without it the sums and tax
    // routines would read the old rows from the table.
    Q_Item_Entrada->SetCachedUpdates(true);
    Q_Item_Entrada->SetUpdateObject(&Upd_Item_Entrada);
    ComandosDaTabela(ItemEntradaSQL::TabelaItemEntrada()).Aplica(Upd_Item_Entrada);
    // Items come from the purchase process: none is added or deleted here.
    Upd_Item_Entrada.InsertSQL.SetText(QStringLiteral("/* no insert */"));
    Upd_Item_Entrada.DeleteSQL.SetText(QStringLiteral("/* no delete */"));
    Q_Item_Entrada->AfterOpen += [this](DataSet &d) { Q_Item_EntradaAfterOpen(d); };
    Q_Item_Entrada->BeforePost += [this](DataSet &d) { Q_Item_EntradaBeforePost(d); };
    Q_Item_Entrada->AfterPost += [this](DataSet &d) { Q_Item_EntradaAfterPost(d); };
    Q_Item_Entrada->AfterScroll += [this](DataSet &d) { Q_Item_EntradaAfterScroll(d); };

    // One column list serves both grids. The service grid leaves out the entries marked as
    // product, so it shows 13 of the 15 columns.
    struct Coluna {
        const char *campo, *titulo;
        bool produto; // only on the product grid
    };
    const Coluna colunas[] = {{"CODIGO_MATERIAL", "Material", false},
                              {"CODIGO_MATERIAL_FORNECEDOR", "Cód Fabricante", true},
                              {"NOME_MATERIAL", "Nome", false},
                              {"NOTA_REMESSA", "Nota Remessa", true},
                              {"CODIGO_ALMOXARIFADO", "Almox.", false},
                              {"QUANTIDADE_CONVERSAO", "Quantidade", false},
                              {"UNIDADE_ENTRADA", "Und", false},
                              {"VALOR_UNITARIO_ITEM", "Unitário", false},
                              {"VALOR_TOTAL", "Valor Total", false},
                              {"ICMS", "ICMS", false},
                              {"PERCENTUAL_DESCONTO", "% Desconto", false},
                              {"VALOR_DESCONTO", "Desconto", false},
                              {"PERCENTUAL_ACRESCIMO", "% Acréscimo", false},
                              {"VALOR_ACRESCIMO", "Acréscimo", false},
                              {"CUSTO_MEDIO_1", "Custo Médio", false}};
    PopupMenuItens = new PopupMenu(this, QStringLiteral("PopupMenuItens"));
    Modifica3 = PopupMenuItens->Add(QStringLiteral("Modifica3"), QStringLiteral("&Modifica"), QKeySequence(Qt::Key_Return),
                                    [this](QObject *s) { b_modifica_itemClick(s); });
    // Builds one grid with its own "Modifica" button, returned through the reference parameter.
    // Both grids show Q_Item_Entrada, so they share one current row, and the button, the double
    // click and the menu all lead to b_modifica_itemClick.
    const auto grade = [&](TabSheet *aba, const char *nome, bool produtos, SpeedButton *&botao, const char *nomeBotao) {
        auto *g = new DBGrid(aba, QString::fromLatin1(nome), Q_Item_Entrada);
        for (const Coluna &c : colunas)
            if (produtos || !c.produto)
                g->AddColumn(QString::fromLatin1(c.campo),
                             !produtos && qstrcmp(c.campo, "CODIGO_MATERIAL") == 0 ? S("Serviço") : S(c.titulo));
        // The cells cannot be typed in: an item is changed through the item window.
        g->SetReadOnly(true);
        g->OnTitleClick = [this](DBGridColumn *c) { AlternaOrdemGrid(DBGrid3, c); };
        g->OnDblClick = [this](QObject *s) { b_modifica_itemClick(s); };
        aba->AddRow(g);
        botao = Botao(Barra(aba), QString::fromLatin1(nomeBotao), QStringLiteral("Modifica"));
        botao->OnClick = [this](QObject *s) { b_modifica_itemClick(s); };
        MenuDaGrade(this, PopupMenuItens, g);
        return g;
    };
    DBGrid3 = grade(TabSheet2, "DBGrid3", true, b_modifica_item, "b_modifica_item");
    DBGrid10 = grade(TabSheet10, "DBGrid10", false, SpeedButton1, "SpeedButton1");

    // The invoice discount: what the exit of its box starts.
    if (auto *descontos = findChild<DBEdit *>(QStringLiteral("DBEdit_Descontos"))) {
        // The exit does nothing while the invoice is not being edited. Otherwise it takes the
        // typed discount from the header field into new_descontos, which Valor_Total compares with
        // old_descontos.
        descontos->OnExit = [this](QObject *) {
            if (!editando())
                return;
            new_descontos = nota().FieldByName(QStringLiteral("DESCONTOS")).AsFloat();
            Valor_Total();
        };
    }
    // The window is created once, with no owner, and reused for each item. FormDestroy therefore
    // has to free it.
    F_NotasEntradaDetalheItem = Form::CreateForm<TF_NotasEntradaDetalheItem>(nullptr);
}

// Frees the item windows before the base class does its own destruction. Each pointer is set to
// null before Free is called, so a handler that fires while a window is going away, such as the
// item scroll, finds null and not a dying window.
void TF_NotasEntradaDetalhe::FormDestroy(QObject *Sender)
{
    if (F_NotasEntradaDetalheItem)
        std::exchange(F_NotasEntradaDetalheItem, nullptr)->Free();
    if (F_NotasEntradaDetalheItemEspecie)
        std::exchange(F_NotasEntradaDetalheItemEspecie, nullptr)->Free();
    if (F_NotasEntradaDetalheItemNota)
        std::exchange(F_NotasEntradaDetalheItemNota, nullptr)->Free();
    if (F_NotasEntradaDetalheItemDevolucao)
        std::exchange(F_NotasEntradaDetalheItemDevolucao, nullptr)->Free();
    TF_DetailGrid2::FormDestroy(Sender);
}

// Reloads the items for the current invoice. The query is closed first so that the new key takes
// effect on opening, and each opening runs Q_Item_EntradaAfterOpen, which sets the formats and
// buttons again.
void TF_NotasEntradaDetalhe::abreItens()
{
    Q_Item_Entrada->Close();
    Q_Item_Entrada->ParamByName(QStringLiteral("sequencial_nota_entrada"))
        .SetValue(nota().FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value());
    Q_Item_Entrada->Open();
    if (auto *iva = DBGrid3->ColumnByField(QStringLiteral("ICMS"))) {
        // The list window, its configuration query or the query's row may be absent. In each of
        // those cases the caption falls back to "ICMS"; "IVA" needs a row whose company country
        // equals PaisIVA.
        Query *config = Lista ? Lista->Q_ConfigKavro : nullptr;
        const bool pais = config && config->Active() && !config->IsEmpty() &&
                          config->FieldByName(QStringLiteral("CODIGO_PAIS_EMPRESA")).AsInteger() == PaisIVA;
        iva->Caption = pais ? QStringLiteral("IVA") : QStringLiteral("ICMS");
        DBGrid3->RefreshLayout();
    }
}

// Runs on every opening of the item query: it sets the display formats, connects the ICMS ST
// change and decides whether items can be modified. The formats affect only how values are shown,
// so a unit price keeps its stored digits whatever its mask.
void TF_NotasEntradaDetalhe::Q_Item_EntradaAfterOpen(DataSet &I)
{
    const std::pair<const char *, std::vector<const char *>> formatos[] = {
        {"###,###,##0.00",
         {"VALOR_TOTAL", "VALOR_IPI", "VALOR_MERCADORIA", "ICMS", "IPI", "PERCENTUAL_DESCONTO", "PERCENTUAL_ACRESCIMO",
          "VALOR_DESCONTO", "VALOR_ACRESCIMO", "BASE_CALCULO_ICMS_ST", "VALOR_ICMS_ST", "BASE_CALCULO_ICMS",
          "VALOR_ICMS_NFE", "VALOR_IPI_NFE", "BASE_CALCULO_IPI", "VALOR_FRETE", "BASE_CALCULO_PIS",
          "CREDITO_PRESUMIDO_PIS_COFINS", "VALOR_PIS_NFE", "VALOR_COFINS_NFE", "BASE_CALCULO_ISS", "VALOR_ISS",
          "BASE_CALCULO_ICMS_ST_RETIDO", "DIFAL_BASE_ICMS_DESTINO", "DIFAL_VALOR_ICMS_INICIO", "DIFAL_VALOR_ICMS_DESTINO",
          "DIFAL_VALOR_COMBATE_POBREZA", "BASE_DIFERENCIAL_ALIQUOTA", "VALOR_DESONERACAO", "BASE_CALCULO_COFINS",
          "VALOR_ICMS_DESTACADO_NFE", "VALOR_DIFERENCIAL_ALIQUOTA"}},
        {",0.0000", {"QUANTIDADE_UND", "ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS", "ICMS_DIFERIDO"}},
        {"###,###,##0.0000", {"QUANTIDADE_CONVERSAO", "REDUCAO_ICMS"}},
        {"###,##0.0000000", {"VALOR_UNITARIO"}},
        {",0.0000000", {"VALOR_UNITARIO_ITEM"}},
        {"###,##0.000000", {"CUSTO_MEDIO"}},
        {",0.00", {"PERCENTUAL_DESCONTO_ITEM", "VALOR_DESCONTO_ITEM", "ALIQUOTA_ISS"}},
        {",0", {"QUANTIDADE_CAIXA"}},
        {"#0.0000", {"ALIQUOTA_REDUCAO_ICMS_ST", "ANULACAO_PROPORCIONAL"}},
        {"#0.00",
         {"ALIQUOTA_ICMS_INTERNO", "DIFERENCIAL_ALIQUOTA", "ALIQUOTA_ICMS_ST", "ALIQUOTA_ICMS_ST_RETIDO",
          "ALIQUOTA_RED_ICMS_ST_RETIDO", "VALOR_ICMS_ST_RETIDO", "DIFAL_ALIQUOTA_ICMS_DESTINO", "DIFAL_PERCENTUAL_PARTILHA",
          "DIFAL_ALIQUOTA_REDUCAO_DESTINO", "DIFAL_ALIQUOTA_INTERESTADUAL", "DIFAL_PERCENTUAL_POBREZA",
          "ALIQUOTA_DESONERACAO", "ALIQUOTA_ESTADO_ORIGEM"}}};
    for (const auto &[formato, campos] : formatos)
        for (const char *c : campos)
            I.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QString::fromLatin1(formato));
    // A new ICMS ST value of the current item hands its DIEF operation list
    // to the item window's tax tabs.
    I.FieldByName(QStringLiteral("VALOR_ICMS_ST")).OnChange = [this](Field &St) {
        // A value may change before the item window or its tax tabs exist, or after they are
        // freed; there is then nothing to update.
        if (!F_NotasEntradaDetalheItem || !F_NotasEntradaDetalheItem->Tributos)
            return;
        DataSet &i = *Q_Item_Entrada;
        F_NotasEntradaDetalheItem->Tributos->configurarDief(i.FieldByName(QStringLiteral("OPERACAO")).AsString(),
                                                            i.FieldByName(QStringLiteral("TIPO_NATUREZA")).AsString(),
                                                            St.AsFloat());
    };
    // Modifying needs at least one item and a window that is not in viewing mode. The two buttons
    // and the menu entry get the same state.
    const bool modifica = !I.IsEmpty() && !Visualizador();
    b_modifica_item->SetEnabled(modifica);
    SpeedButton1->SetEnabled(modifica);
    Modifica3->SetEnabled(modifica);
}

// Moves off the current row and back to the first, so showing the tab leaves the first item
// current and passes through the scroll handler that fills Edit1.
void TF_NotasEntradaDetalhe::TabSheet2Show()
{
    if (!Q_Item_Entrada->Active())
        return;
    Q_Item_Entrada->Next();
    Q_Item_Entrada->First();
}

// Edit1 is filled by hand with the manufacturer's code of the current item, so it has to be
// refreshed whenever the row changes.
void TF_NotasEntradaDetalhe::Q_Item_EntradaAfterScroll(DataSet &I)
{
    if (F_NotasEntradaDetalheItem && I.Active())
        F_NotasEntradaDetalheItem->Edit1->SetText(I.FieldByName(QStringLiteral("CODIGO_MATERIAL_FORNECEDOR")).AsString());
}

// Opens the item window on the current row and, once it closes, regenerates the taxes if an item
// was really changed and stored.
void TF_NotasEntradaDetalhe::b_modifica_itemClick(QObject *)
{
    // The grids' double click also arrives here and is not stopped by a disabled button, so the
    // button's state is tested as the permission.
    if (!b_modifica_item->isEnabled())
        return;
    if (Q_Item_Entrada->IsEmpty())
        throw Abort();
    TF_NotasEntradaDetalheItem *janela = F_NotasEntradaDetalheItem;
    janela->DBEdit11->SetReadOnly(false);
    janela->b_almoxarifado->SetEnabled(true);
    janela->b_fornecedor->SetEnabled(false);
    // The material identifies what was bought, so its field is locked before the window opens; the
    // other columns stay editable.
    Q_Item_Entrada->FieldByName(QStringLiteral("CODIGO_MATERIAL")).SetReadOnly(true);
    janela->AlteraRegistro(Q_Item_Entrada);
    // The two flags come from different moments: BeforePost sets v_AlterouQuery when a stored
    // column differs, and AfterPost sets v_ConfirmaAlteracao once the row has been written. A post
    // without changes, or one refused after the comparison, leaves the taxes alone.
    if (!(v_AlterouQuery && v_ConfirmaAlteracao))
        return;
    // Both flags are cleared before the save, so a failure in it does not leave them set for the
    // next item opened.
    v_AlterouQuery = false;
    v_ConfirmaAlteracao = false;
    // The header and the items' taxes are stored together, or neither.
    GravaNotaCom([this] {
        Query g(QStringLiteral("Data_Base"));
        g.SQL.SetText(S(ItemEntradaSQL::GeraTributacaoItem));
        g.ParamByName(QStringLiteral("sequencial_nota")).SetValue(nota().FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value());
        g.Open();
    });
    AbreTributacao(); // the summary the regeneration wrote
}

// Runs Rotina inside the save of the header. The routine is handed over through rotinaNaGravacao_,
// which is set only for the length of this call. The header is put in edit before the save, and
// again afterwards so the clerk can go on working.
void TF_NotasEntradaDetalhe::GravaNotaCom(const std::function<void()> &Rotina)
{
    editaNota();
    // The destructor empties rotinaNaGravacao_ even when Grava throws. Otherwise a later plain
    // save would run this routine again, through a lambda that belongs to a finished call.
    struct Limpa {
        std::function<void()> &rotina;
        ~Limpa() { rotina = nullptr; }
    } limpa{rotinaNaGravacao_};
    rotinaNaGravacao_ = Rotina;
    Grava();
    editaNota();
}

// Gathers what the tax code rules need, so that the rules themselves touch neither the database
// nor the window. Nomes gives the column names of the ICMS CST and of the ICMS and IPI rates; the
// remaining columns have fixed names. Facts whose row is not found keep their initial state, and
// the rules decide what that means.
taxrules::FatosCodigosItem TF_NotasEntradaDetalhe::fatosCodigos(DataSet &I, const CamposCodigos &Nomes)
{
    DataSet &n = nota();
    const auto campo = [&I](const char *c) -> Field & { return I.FieldByName(QString::fromLatin1(c)); };
    const Variant cfop = campo("CODIGO_NATUREZA_OPERACAO").Value();
    taxrules::FatosCodigosItem f;
    {
        Query c(QStringLiteral("Data_Base"));
        // A CFOP row with an empty OPERACAO is treated like a missing row: OperacaoCfop is not
        // filled in either case.
        if (ItemEntradaSQL::LeLinha(c, ItemEntradaSQL::CfopDoItem, {{"CODIGO_NATUREZA_OPERACAO", cfop}}) &&
            !c.FieldByName(QStringLiteral("OPERACAO")).IsNull())
            f.OperacaoCfop = c.FieldByName(QStringLiteral("OPERACAO")).AsString();
    }
    f.Cfop = campo("CODIGO_NATUREZA_OPERACAO").AsLargeInt();
    f.IcmsDiferido = opcional(campo("ICMS_DIFERIDO"));
    f.DescricaoBaseCredito = descricao(ItemEntradaSQL::BaseCreditoPermitida, cfop, campo("CODIGO_BASE_CREDITO").Value());
    f.DescricaoTipoCredito = descricao(ItemEntradaSQL::TipoCreditoPermitido, cfop, campo("CODIGO_TIPO_CREDITO").Value());
    f.CstIcms = campo(Nomes.CstIcms).AsString();
    {
        Query s(QStringLiteral("Data_Base"));
        if (ItemEntradaSQL::LeLinha(s, ItemEntradaSQL::SituacaoIcms, {{"CODIGO", campo(Nomes.CstIcms).Value()}}))
            f.LinhaIcms = taxrules::SituacaoICMS{int(s.FieldByName(QStringLiteral("CODIGO_TIPO_TRIBUTACAO")).AsFloat()),
                                                 int(s.FieldByName(QStringLiteral("DIFERIMENTO")).AsFloat())};
    }
    f.Icms = {opcional(campo(Nomes.AliquotaIcms)), opcional(campo("VALOR_ICMS_NFE"))};
    f.LinhaIpi = ItemEntradaSQL::SituacaoIpiOuPisCofins(ItemEntradaSQL::SituacaoIpi, campo("SITUACAO_TRIBUTARIA_IPI").Value());
    f.Ipi = {opcional(campo(Nomes.AliquotaIpi)), opcional(campo("VALOR_IPI_NFE"))};
    f.LinhaPisCofins = ItemEntradaSQL::SituacaoIpiOuPisCofins(ItemEntradaSQL::SituacaoPisCofins, campo("SITUACAO_TRIBUTARIA_PIS").Value());
    f.Pis = {opcional(campo("ALIQUOTA_PERCENTUAL_PIS")), opcional(campo("VALOR_PIS_NFE"))};
    f.Cofins = {opcional(campo("ALIQUOTA_PERCENTUAL_COFINS")), opcional(campo("VALOR_COFINS_NFE"))};
    f.CstPisCofins = campo("SITUACAO_TRIBUTARIA_PIS").AsString();
    {
        Query p(QStringLiteral("Data_Base"));
        if (ItemEntradaSQL::LeLinha(p, ItemEntradaSQL::PessoaFisicaPisCofins,
                    {{"CODIGO_FORNECEDOR", n.FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value()},
                     {"CODIGO", campo("SITUACAO_TRIBUTARIA_PIS").Value()}}))
            f.PessoaFisica = taxrules::PessoaFisicaPisCofins{
                p.FieldByName(QStringLiteral("TIPO_ENTIDADE")).AsString(),
                int(p.FieldByName(QStringLiteral("PERMITE_PESSOA_FISICA")).AsFloat())};
    }
    f.Transferencia = int(vnotaTransferenciaICMS);
    f.RegimeEspecial = int(V_PossuiRegimeEspecial);
    return f;
}

// A refusal always ends in Abort, with or without a message. When the rules supply no text the
// post simply stops, without a box.
void TF_NotasEntradaDetalhe::aplicaCodigosTributarios(const taxrules::FatosCodigosItem &f)
{
    if (const taxrules::ResultadoValidacao r = taxrules::ValidaCodigosTributariosItem(f); !r.Aceita) {
        if (r.Mensagem)
            Dialogs::MessageBox(r.Mensagem->Texto, r.Mensagem->Titulo,
                                r.Mensagem->Tipo == taxrules::TipoMensagem::Erro ? MsgDlgType::Error : MsgDlgType::Warning,
                                mbOK);
        throw Abort();
    }
}

// Last gate before an item is stored: it completes derived columns and refuses the post by
// throwing. The order matters to the clerk, because the first refusal ends the method: tax codes,
// lots, ICMS ST, NCM, then remittance, reduction and DIFAL.
void TF_NotasEntradaDetalhe::Q_Item_EntradaBeforePost(DataSet &I)
{
    TF_NotasEntradaDetalheItem *j = F_NotasEntradaDetalheItem;
    DataSet &n = nota();
    const auto campo = [&I](const char *c) -> Field & { return I.FieldByName(QString::fromLatin1(c)); };
    // Copied first, so that the comparison in itemAlterado and the NCM check further down both see
    // the new code.
    campo("NCM").SetValue(campo("NCM_ITEM").Value());

    // The tax codes, in the order every item window checks them.
    aplicaCodigosTributarios(fatosCodigos(I, {"CODIGO_SITUACAO_TRIBUTARIA", "ICMS", "IPI"}));

    v_AlterouQuery = itemAlterado(I);
    // Cleared here and set again only at the end of AfterPost, so a refusal below leaves the
    // change unconfirmed.
    v_ConfirmaAlteracao = false;

    {
        Query q(QStringLiteral("Data_Base"));
        ItemEntradaSQL::LeLinha(q, ItemEntradaSQL::QuantidadeConvertida,
                {{"MATERIAL", campo("CODIGO_MATERIAL").Value()},
                 {"QUANTIDADE", campo("QUANTIDADE_UND").Value()},
                 {"UNIDADE", campo("UNIDADE_ENTRADA").Value()}});
        // QUANTIDADE is derived from QUANTIDADE_UND by material and entry unit. When the
        // conversion gives no row the column becomes null, so that no earlier quantity remains.
        campo("QUANTIDADE").SetValue(q.IsEmpty() ? Variant() : q.Fields(0).Value());
    }

    if (campo("UTILIZA_LOTE_VALIDADE").AsString() == QLatin1String("S") && I.State() == DataSetState::Edit) {
        // The query is closed and reopened with this item's key, because the lots may have been
        // edited since it was last read. The comparison is exact, without tolerance: with a
        // quantity of 15, a total of 15 passes and 14.5 is refused.
        Query *total = j->Q_TotalLote;
        total->Close();
        total->ParamByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).SetValue(campo("SEQUENCIAL_ITEM_ENTRADA").Value());
        total->Open();
        if (total->Fields(0).AsFloat() != campo("QUANTIDADE_UND").AsFloat())
            recusa(S(LoteDivergente), nullptr);
    }
    // The state of this check box is carried into the column here, as 1 or 0.
    campo("APLICACAO_DIRETA").SetAsInteger(j->CheckBox1->Checked() ? 1 : 0);

    // Collects the ICMS ST values for VerificaIcmsSt, both the group with credit and the withheld
    // one. The format is set only when the column holds one, so "no format chosen" is not mistaken
    // for format 0.
    IcmsStItem st;
    {
        Query s(QStringLiteral("Data_Base"));
        if (ItemEntradaSQL::LeLinha(s, ItemEntradaSQL::SituacaoIcms, {{"CODIGO", campo("CODIGO_SITUACAO_TRIBUTARIA").Value()}}))
            st.SubstituicaoTributaria = int(s.FieldByName(QStringLiteral("SUBSTITUICAO_TRIBUTARIA")).AsFloat());
    }
    st.Base = opcional(campo("BASE_CALCULO_ICMS_ST"));
    st.Aliquota = opcional(campo("ALIQUOTA_ICMS_ST"));
    st.Valor = opcional(campo("VALOR_ICMS_ST"));
    if (!campo("FORMATO_ICMS_ST_RETIDO").IsNull())
        st.Formato = int(campo("FORMATO_ICMS_ST_RETIDO").AsFloat());
    st.BaseRetido = opcional(campo("BASE_CALCULO_ICMS_ST_RETIDO"));
    st.AliquotaRetido = opcional(campo("ALIQUOTA_ICMS_ST_RETIDO"));
    st.ValorRetido = opcional(campo("VALOR_ICMS_ST_RETIDO"));
    const ResultadoIcmsSt rst = VerificaIcmsSt(st);
    // Base, rate and reduction are zeroed, while VALOR_ICMS_ST is left as it is. This happens
    // before the refusal is tested, so the zeros are already in the row if the post is then
    // refused.
    if (rst.ZeraBaseAliquota)
        for (const char *c : {"BASE_CALCULO_ICMS_ST", "ALIQUOTA_ICMS_ST", "ALIQUOTA_REDUCAO_ICMS_ST"})
            campo(c).SetAsFloat(0);
    // The rules name a place and know no widgets; this turns the place into the box that receives
    // the focus. Nenhum gives nullptr, and recusa then leaves the focus where it is.
    const auto foco = [j](FocoItem f) -> QWidget * {
        switch (f) {
        case FocoItem::BaseIcmsSt: return j->DbEdtBaseCalculoAproveitamentoICMSST;
        case FocoItem::AliquotaIcmsSt: return j->DbEdtAliquotaAproveitamentoICMSST;
        case FocoItem::ValorIcmsSt: return j->DbEdtValorAproveitamentoICMSST;
        case FocoItem::FormatoIcmsSt: return j->DBLCBFormatoICMSST;
        case FocoItem::NotaRemessa: return j->edtNotaRemessa;
        case FocoItem::ReducaoIcms: return j->DBEdit20;
        case FocoItem::AliquotaInterna: return j->DBEdit37;
        case FocoItem::Nenhum: break;
        }
        return nullptr;
    };
    if (rst.Recusa)
        recusa(rst.Recusa->Mensagem, foco(rst.Recusa->Foco));

    // An item without an NCM skips this check.
    if (!campo("NCM").AsString().isEmpty())
        validaNcm(campo("NCM").AsString());

    // The second group of facts. CstCadastrado becomes true only when the CST is filled in and its
    // row is found, which separates an unknown code from a known one with reduction type 0. The
    // DIFAL method comes from the invoice header, while the rates come from the item.
    FatosItem fi;
    fi.RealizaApontamentoRemessa = vRealizaApontamentoRetornoNotaRemessa;
    if (!campo("SEQUENCIAL_NOTA_SAIDA").IsNull())
        fi.SequencialNotaSaida = campo("SEQUENCIAL_NOTA_SAIDA").AsLargeInt();
    fi.Cst = campo("CODIGO_SITUACAO_TRIBUTARIA").AsString();
    {
        Query s(QStringLiteral("Data_Base"));
        if (!fi.Cst.isEmpty() && ItemEntradaSQL::LeLinha(s, ItemEntradaSQL::SituacaoIcms, {{"CODIGO", Variant(fi.Cst)}})) {
            fi.CstCadastrado = true;
            fi.CodigoTipoReducao = int(s.FieldByName(QStringLiteral("CODIGO_TIPO_REDUCAO")).AsFloat());
        }
    }
    fi.ReducaoIcms = opcional(campo("REDUCAO_ICMS"));
    fi.FormaCalculoDifal = n.FieldByName(QStringLiteral("FORMA_CALCULO_DIFAL")).AsString();
    fi.DiferencialAliquota = opcional(campo("DIFERENCIAL_ALIQUOTA"));
    fi.AliquotaIcmsInterno = opcional(campo("ALIQUOTA_ICMS_INTERNO"));
    const ResultadoItem ri = VerificaRemessaReducaoDifal(fi);
    // The link to the outgoing invoice is cleared before the refusal is tested, so both can happen
    // in the same run.
    if (ri.LimpaNotaRemessa)
        campo("SEQUENCIAL_NOTA_SAIDA").Clear();
    if (ri.Recusa)
        recusa(ri.Recusa->Mensagem, foco(ri.Recusa->Foco));
}

void TF_NotasEntradaDetalhe::Q_Item_EntradaAfterPost(DataSet &)
{
    // The row reaches the table inside the item's save, before the ICMS ST
    // total (and, once the window closes, the item taxes) read the table.
    Q_Item_Entrada->ApplyUpdates();
    SOMAICMSST();
    // Set last on purpose: if writing the row or summing the ICMS ST throws, the flag stays false
    // and b_modifica_itemClick does not regenerate the taxes.
    v_ConfirmaAlteracao = true;
}

// Brings the header's ICMS ST in line with the sum over the stored items. The header is put in
// edit only when the total differs, so an item that leaves the sum alone does not mark the invoice
// as changed.
void TF_NotasEntradaDetalhe::SOMAICMSST()
{
    DataSet &n = nota();
    Query q(QStringLiteral("Data_Base"));
    ItemEntradaSQL::LeLinha(q, ItemEntradaSQL::SomaIcmsSt,
            {{"SEQUENCIAL_NOTA_ENTRADA", n.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value()}});
    Field &st = n.FieldByName(QStringLiteral("SUBSTITUICAO_ICMS"));
    const double total = q.Fields(0).AsFloat();
    // An empty total is stored as 0: only another value changes the header.
    if (st.AsFloat() == total)
        return;
    editaNota();
    st.SetAsFloat(total);
}

void TF_NotasEntradaDetalhe::Valor_Total()
{
    // The save below runs the pending exit of the discount box again.
    static bool emCurso = false;
    if (emCurso)
        return;
    emCurso = true;
    struct Fim {
        ~Fim() { emCurso = false; }
    } fim;
    DataSet &n = nota();
    Query q(QStringLiteral("Data_Base"));
    ItemEntradaSQL::LeLinha(q, ItemEntradaSQL::TributacaoManual,
            {{"SEQUENCIAL_NOTA_ENTRADA", n.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value()}});
    // The decision rests on the two discounts and on two figures read for this invoice, QTD_ITENS
    // and MAIOR. It yields nothing to do, a question to the clerk, or the apportioning straight
    // away.
    const AcaoDesconto acao = DecideDesconto(new_descontos, old_descontos, int(q.FieldByName(QStringLiteral("QTD_ITENS")).AsFloat()),
                                             int(q.FieldByName(QStringLiteral("MAIOR")).AsFloat()));
    const double antigo = old_descontos;
    new_descontos = old_descontos;
    // The question is shown only when the decision asks for it. Any answer but Yes, closing the
    // box included, writes the earlier discount back to the header and leaves the items untouched:
    // with 10 before and 25 typed, the field shows 10 again.
    if (acao == AcaoDesconto::Pergunta &&
        Dialogs::MessageDlg(S(PerguntaTributacaoManual), MsgDlgType::Warning, mbYesNo) != ModalResult::Yes) {
        editaNota();
        n.FieldByName(QStringLiteral("DESCONTOS")).SetAsFloat(antigo);
        return;
    }
    if (acao != AcaoDesconto::Nenhuma)
        rateioValor();
}

// Spreads the header's values over the items by a database routine. Going through GravaNotaCom
// ties it to the save, so it does not work apart from the discount being stored.
void TF_NotasEntradaDetalhe::rateioValor()
{
    GravaNotaCom([this] {
        Query g(QStringLiteral("Data_Base"));
        g.SQL.SetText(S(ItemEntradaSQL::GeraRateioItens));
        g.ParamByName(QStringLiteral("p_sequencial_nota_entrada"))
            .SetValue(nota().FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value());
        g.Open();
    });
}

// Recomputes an invoice that came from a customer return; for any other origin it does nothing.
// The header is saved first because the routines below read the tables, and the total they produce
// is then read back into the header.
void TF_NotasEntradaDetalhe::CalculaValores()
{
    DataSet &n = nota();
    if (n.FieldByName(QStringLiteral("DESC_ORIGEM")).AsString() != QLatin1String("DEVOLUCAO"))
        return;
    editaNota();
    Grava();
    AtualizaValorNota();
    // Both keys are copied before the list query is closed, since the invoice has to be found
    // again after the reopening.
    const Variant chave = n.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value();
    const Variant devolucao = n.FieldByName(QStringLiteral("ID_DEVOLUCAO_CLIENTE")).Value();
    {
        // The return's invoice and the tax summary read the stored items and
        // header: they are brought up to date together, or not at all.
        Database *db = Q_Item_Entrada->GetDatabase();
        // The transaction is opened on the item query's database, which criaItens created under
        // the same "Data_Base" name that the two routines use. An exception before Commit leaves
        // neither of them applied.
        ScopedTransaction t(*db);
        Query a(QStringLiteral("Data_Base"));
        ItemEntradaSQL::LeLinha(a, ItemEntradaSQL::AtualizarNotaDevolucao, {{"id_devolucao_cliente", devolucao}, {"sequencial_nota_entrada", chave}});
        Query r(QStringLiteral("Data_Base"));
        ItemEntradaSQL::LeLinha(r, ItemEntradaSQL::GeraTributacaoResumida, {{"sequencial_nota_entrada", chave}});
        t.Commit();
    }
    Query *q = Lista->Q_Nota_Entrada;
    q->Close();
    q->ParamByName(QStringLiteral("CHAVE")).SetAsInteger(0);
    q->Open();
    // If the invoice is not among the reopened rows, the method stops here: writing the total
    // would touch another invoice's row.
    if (!q->Locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), chave))
        return;
    editaNota();
    Query v(QStringLiteral("Data_Base"));
    ItemEntradaSQL::LeLinha(v, ItemEntradaSQL::ValorTotalNota, {{"SEQUENCIAL_NOTA_ENTRADA", chave}});
    // Without a row the header keeps the total it has.
    if (!v.IsEmpty())
        n.FieldByName(QStringLiteral("VALOR_TOTAL")).SetValue(v.Fields(0).Value());
    // The summary and the other taxes as the recomputation left them.
    AbreTributacao();
    AbreOutrosImpostos();
}
