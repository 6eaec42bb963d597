// The other item kinds of the record window (TF_NotasEntradaDetalhe):
// free-description, livestock-species and customer-return lines, their
// grids, the checks before a line is posted and what follows a posted line.
// The item windows change the lists in place and save through the detail
// window's save (post, apply, commit hook, commit in one transaction), so a
// posted species or return line is applied at once inside that transaction:
// the tax package that follows reads it from its table, and a failure takes
// the line back with it.
#include "purchases/invoices/U_NotasEntradaDetalhe.h"

#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "purchases/invoices/ItemEntradaSQL.h"
#include "purchases/invoices/TributacaoEntradaSQL.h"
#include "purchases/invoices/U_NotasEntradaDetalheItemDevolucao.h"
#include "purchases/invoices/U_NotasEntradaDetalheItemGado.h"
#include "purchases/invoices/U_NotasEntradaDetalheItemNota.h"

#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

using namespace Construtores;

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

// Creates one of the item lists, owned by Dono. The query keeps a pointer to Upd, so that object
// has to live as long as the query is used; here it is a member of the window.
Query *lista(QObject *Dono, const char *Nome, const char *Sql, UpdateSQL &Upd, const TabelaGravada &Tabela)
{
    auto *q = new Query(QStringLiteral("Data_Base"), Dono);
    q->setObjectName(QString::fromLatin1(Nome));
    q->SQL.SetText(S(Sql));
    // With cached updates a post stays in memory until ApplyUpdates runs. That is why the species
    // and return lists apply their updates in AfterPost.
    q->SetCachedUpdates(true);
    q->SetUpdateObject(&Upd);
    // Runs before the insert and delete texts are set, so that those replace whatever it put
    // there. Turning the order round could bring real insert and delete commands back.
    ComandosDaTabela(Tabela).Aplica(Upd);
    // Lines come with the invoice: none is added or deleted here.
    Upd.InsertSQL.SetText(QStringLiteral("/* no insert */"));
    Upd.DeleteSQL.SetText(QStringLiteral("/* no delete */"));
    return q;
}

// Puts a grid over a list on the given tab. Each pair is a field name and its column title; the
// titles are read as UTF-8 because they carry accents, the field names as Latin-1.
DBGrid *grade(TabSheet *Aba, const char *Nome, Query *Lista,
              const std::initializer_list<std::pair<const char *, const char *>> &Colunas)
{
    auto *g = new DBGrid(Aba, QString::fromLatin1(Nome), Lista);
    for (const auto &[campo, titulo] : Colunas)
        g->AddColumn(QString::fromLatin1(campo), S(titulo));
    // Lines are changed through the item windows, whose save also applies the updates and runs the
    // tax routines; typing into the grid would go round that.
    g->SetReadOnly(true);
    Aba->AddRow(g);
    return g;
}

// Keeps a null apart from a zero, so that the validation can tell a rate that was not given from
// one entered as 0.
std::optional<double> opcional(const Field &f)
{
    return f.IsNull() ? std::nullopt : std::optional<double>(f.AsFloat());
}

// The deferred-ICMS range, refused with the library's message.
void verificaDiferido(const Field &Diferido)
{
    // The message is read only after a refusal; an accepted value returns before r.Mensagem is
    // touched.
    const taxrules::ResultadoValidacao r = taxrules::ValidaIcmsDiferido(opcional(Diferido));
    if (r.Aceita)
        return;
    Dialogs::MessageBox(r.Mensagem->Texto, r.Mensagem->Titulo, MsgDlgType::Error, mbOK);
    throw Abort();
}

// A tax-package routine of the invoice, in the caller's transaction.
void executa(const char *Sql, const std::initializer_list<std::pair<const char *, Variant>> &Binds)
{
    // Binds the values by name and runs the statement with Open, so Sql has to be one that returns
    // a result set. The rows are not read, and q closes when it goes out of scope.
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(Sql));
    for (const auto &[nome, valor] : Binds)
        q.ParamByName(QString::fromLatin1(nome)).SetValue(valor);
    q.Open();
}

} // namespace

// Sets up the three tabs once, each with its list, handlers, grid, button and item window. The
// lists are not opened here; AbreOutrosItens does that with the invoice's key.
void TF_NotasEntradaDetalhe::criaOutrosItens()
{
    Q_ItemNotaServico = lista(this, "Q_ItemNotaServico", OutrosItensSQL::ItensDescricao, Upd_ItemNota,
                              OutrosItensSQL::TabelaItemDescricao());
    Q_ItemNotaServico->BeforePost += [this](DataSet &d) { Q_ItemNotaServicoBeforePost(d); };
    // Formats are tied to AfterOpen because AbreOutrosItens closes and reopens the lists, so they
    // are set again on each opening.
    Q_ItemNotaServico->AfterOpen += [](DataSet &d) {
        formatos(d, {{"##,###,##0.00", {"QUANTIDADE", "VALOR_UNITARIO", "ALIQUOTA_ICMS", "REDUCAO_ICMS", "ALIQUOTA_IPI",
                                        "ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS", "ICMS_DIFERIDO"}},
                     {"##,###,##0.000", {"PESO"}},
                     {",0.00", {"Valor Total", "BASE_CALCULO_PIS", "VALOR_ICMS_NFE", "VALOR_IPI", "VALOR_PIS_NFE",
                                "VALOR_COFINS_NFE"}}});
    };
    SpeedButton2 = Botao(Barra(TabSheet7), QStringLiteral("SpeedButton2"), QStringLiteral("Modifica"));
    SpeedButton2->OnClick = [this](QObject *s) { SpeedButton2Click(s); };
    // Not children of this window: their boxes bear names of this window's.
    F_NotasEntradaDetalheItemNota = Form::CreateForm<TF_NotasEntradaDetalheItemNota>(nullptr);
    // The item window has no parent, so this pointer is its way back to the record window.
    F_NotasEntradaDetalheItemNota->Detalhe = this;
    DBGrid1 = grade(TabSheet7, "DBGrid1", Q_ItemNotaServico,
                    {{"DESCRICAO", "Descrição"}, {"CODIGO_UNIDADE_MEDIDA", "Und"}, {"QUANTIDADE", "Quantidade"},
                     {"PESO", "Peso"}, {"VALOR_UNITARIO", "Unitário"}, {"Valor Total", "Valor Total"},
                     {"CODIGO_NATUREZA_OPERACAO", "CFOP"}, {"CODIGO_SITUACAO_TRIBUTARIA", "CST"},
                     {"ALIQUOTA_ICMS", "% ICMS"}, {"VALOR_ICMS_NFE", "ICMS"}, {"NCM", "NCM"}});

    Q_ItemEspecieNota = lista(this, "Q_ItemEspecieNota", OutrosItensSQL::ItensEspecie, Upd_ItemEspecieNota,
                              OutrosItensSQL::TabelaItemEspecie());
    // The two handlers split the work: BeforePost may still refuse the line by throwing, while
    // AfterPost stores it and refreshes the tax summary.
    Q_ItemEspecieNota->BeforePost += [this](DataSet &d) { Q_ItemEspecieNotaBeforePost(d); };
    Q_ItemEspecieNota->AfterPost += [this](DataSet &d) { Q_ItemEspecieNotaAfterPost(d); };
    Q_ItemEspecieNota->AfterOpen += [](DataSet &d) {
        formatos(d, {{"##,###,##0.00", {"QUANTIDADE", "VALOR_UNITARIO", "TOTAL DOS PRODUTOS", "ALIQUOTA_ICMS",
                                        "BASE_CALCULO_ICMS", "VALOR_ICMS_NFE", "BASE_CALCULO_ICMS_ST",
                                        "ALIQUOTA_ICMS_ST", "VALOR_ICMS_ST", "BASE_CALCULO_IPI", "ALIQUOTA_IPI_NFE",
                                        "VALOR_IPI_NFE", "BASE_CALCULO_PIS", "VALOR_PIS_NFE", "VALOR_COFINS_NFE",
                                        "CRED_PRESUMIDO_PISCOFINS", "ICMS_DIFERIDO"}},
                     {"##,###,##0.0000", {"REDUCAO_BASE_ICMS", "ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS"}}});
    };
    DBGrid2 = grade(TabSheet8, "DBGrid2", Q_ItemEspecieNota,
                    {{"DESCRICAO", "Espécie"}, {"QUANTIDADE", "Quantidade"}, {"VALOR_UNITARIO", "Unitário"},
                     {"TOTAL DOS PRODUTOS", "Total"}, {"CODIGO_SITUACAO_TRIBUTARIA", "CST"}, {"ALIQUOTA_ICMS", "% ICMS"},
                     {"BASE_CALCULO_ICMS", "Base ICMS"}, {"VALOR_ICMS_NFE", "ICMS"},
                     {"CODIGO_NATUREZA_OPERACAO", "CFOP"}, {"CODIGO_UNIDADE_MEDIDA", "Und"}});

    SpeedButton3 = Botao(Barra(TabSheet8), QStringLiteral("SpeedButton3"), QStringLiteral("Modifica"));
    SpeedButton3->OnClick = [this](QObject *s) { SpeedButton3Click(s); };
    auto *menuEspecie = new PopupMenu(this, QStringLiteral("PopupMenuEspecie"));
    // Menu entry and button share one handler, so the enabled and empty-list tests there cover
    // both.
    Modifica6 = menuEspecie->Add(QStringLiteral("Modifica6"), QStringLiteral("Modifica"), {},
                                 [this](QObject *s) { SpeedButton3Click(s); });
    MenuDaGrade(this, menuEspecie, DBGrid2);
    // Not a child of this window: its tabs bear the names of this window's.
    F_NotasEntradaDetalheItemEspecie = Form::CreateForm<TF_NotasEntradaDetalheItemEspecie>(nullptr);
    F_NotasEntradaDetalheItemEspecie->Detalhe = this;
    // Keeps the item window's CFOP box at hand, so that Q_ItemEspecieNotaBeforePost can put the
    // focus on it when the code is missing.
    CaixaNaturezaEspecie = F_NotasEntradaDetalheItemEspecie->DBEdit18;

    Q_Item_Devolucao = lista(this, "Q_Item_Devolucao", OutrosItensSQL::ItensDevolucao, Upd_Item_Devolucao,
                             OutrosItensSQL::TabelaItemDevolucao());
    // The same split as for species lines, except that AfterPost only stores the line; the
    // invoice's values are recomputed later by b_modifica_item_devolucaoClick.
    Q_Item_Devolucao->BeforePost += [this](DataSet &d) { Q_Item_DevolucaoBeforePost(d); };
    Q_Item_Devolucao->AfterPost += [this](DataSet &d) { Q_Item_DevolucaoAfterPost(d); };
    Q_Item_Devolucao->AfterOpen += [](DataSet &d) {
        formatos(d, {{",0.00", {"VALOR_UNITARIO", "VALOR_TOTAL", "ALIQUOTA_ICMS_NFE", "BASE_CALCULO_ICMS",
                                "VALOR_ICMS_NFE", "BASE_CALCULO_ICMS_ST", "ALIQUOTA_ICMS_ST", "VALOR_ICMS_ST",
                                "ALIQUOTA_IPI_NFE", "BASE_CALCULO_IPI", "VALOR_IPI_NFE", "BASE_CALCULO_PIS",
                                "VALOR_PIS_NFE", "VALOR_COFINS_NFE", "VALOR_SEGURO"}},
                     {"###,###,##0.0000", {"QUANTIDADE"}},
                     {",0.000", {"PESO"}},
                     {",0.0000", {"VALOR_FRETE", "ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS",
                                  "ICMS_DIFERIDO"}}});
    };
    DBGrid8 = grade(TabSheet4, "DBGrid8", Q_Item_Devolucao,
                    {{"CODIGO_PRODUTO", "Produto"}, {"DESCRICAO_PRODUTO", "Descrição"}, {"NOTA_SAIDA", "Nota Saída"},
                     {"QUANTIDADE", "Quantidade"}, {"PESO", "Peso"}, {"VALOR_UNITARIO", "Unitário"},
                     {"VALOR_TOTAL", "Valor Total"}, {"CODIGO_NATUREZA_OPERACAO", "CFOP"},
                     {"SITUACAO_TRIBUTARIA_ICMS", "CST"}, {"VALOR_ICMS_NFE", "ICMS"}});
    b_modifica_item_devolucao =
        Botao(Barra(TabSheet4), QStringLiteral("b_modifica_item_devolucao"), QStringLiteral("Modifica"));
    b_modifica_item_devolucao->OnClick = [this](QObject *s) { b_modifica_item_devolucaoClick(s); };
    auto *menuDevolucao = new PopupMenu(this, QStringLiteral("PopupMenuDevolucao"));
    MenuItem4 = menuDevolucao->Add(QStringLiteral("MenuItem4"), QStringLiteral("&Modifica"), {},
                                   [this](QObject *s) { b_modifica_item_devolucaoClick(s); });
    MenuDaGrade(this, menuDevolucao, DBGrid8);
    // A double click still arrives when the button is disabled, so it is the handler's own
    // isEnabled test that keeps a viewer from changing the line.
    DBGrid8->OnDblClick = [this](QObject *s) { b_modifica_item_devolucaoClick(s); };
    F_NotasEntradaDetalheItemDevolucao = Form::CreateForm<TF_NotasEntradaDetalheItemDevolucao>(nullptr);
    F_NotasEntradaDetalheItemDevolucao->Detalhe = this;
}

// Loads the three lists for the invoice now shown and sets the modify controls to match. It needs
// criaOutrosItens to have run, as it uses the queries, buttons and menu entries made there.
void TF_NotasEntradaDetalhe::AbreOutrosItens()
{
    const Variant chave = nota().FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value();
    for (Query *q : {Q_ItemNotaServico, Q_ItemEspecieNota, Q_Item_Devolucao}) {
        // The parameter is set between Close and Open, because a query already open would go on
        // showing the previous invoice's lines.
        q->Close();
        q->ParamByName(QStringLiteral("sequencial_nota_entrada")).SetValue(chave);
        q->Open();
    }
    // A viewer may look at the lines, but the buttons and menu entries are disabled. The click
    // handlers test the button's state again.
    const bool modifica = !Visualizador();
    for (SpeedButton *b : {SpeedButton2, SpeedButton3, b_modifica_item_devolucao})
        b->SetEnabled(modifica);
    Modifica6->SetEnabled(modifica);
    MenuItem4->SetEnabled(modifica);
}

// Opens the selected free-description line for editing. A disabled button or an empty list ends
// the call, since there would be no line to edit.
void TF_NotasEntradaDetalhe::SpeedButton2Click(QObject *)
{
    if (!SpeedButton2->isEnabled() || Q_ItemNotaServico->IsEmpty())
        return;
    TF_NotasEntradaDetalheItemNota *j = F_NotasEntradaDetalheItemNota;
    j->DBEdit1->setEnabled(false);
    // Set before AlteraRegistro so that the hook is in place when the window saves. It runs after
    // the line is applied and before the commit, so the tax routine sees the changed line in the
    // same transaction.
    j->OnCommit = [this](int) { GeraTributacaoItemDescricao(); };
    j->AlteraRegistro(Q_ItemNotaServico);
}

void TF_NotasEntradaDetalhe::b_modifica_item_devolucaoClick(QObject *)
{
    if (!b_modifica_item_devolucao->isEnabled() || Q_Item_Devolucao->IsEmpty())
        return;
    F_NotasEntradaDetalheItemDevolucao->AlteraRegistro(Q_Item_Devolucao);
    // Has to come after the item window has closed, because the values are recomputed from the
    // table and need the applied line there. It also runs when the window was closed without a
    // change.
    CalculaValores();
}

// Nothing follows the window here, unlike the return line: the tax summary was already refreshed
// in Q_ItemEspecieNotaAfterPost during the save.
void TF_NotasEntradaDetalhe::SpeedButton3Click(QObject *)
{
    if (!SpeedButton3->isEnabled() || Q_ItemEspecieNota->IsEmpty())
        return;
    F_NotasEntradaDetalheItemEspecie->AlteraRegistro(Q_ItemEspecieNota);
}

// Checks a free-description line before it is posted. A deferred-ICMS value out of range throws
// Abort, which stops the post and leaves the line in editing.
void TF_NotasEntradaDetalhe::Q_ItemNotaServicoBeforePost(DataSet &L)
{
    validaNcm(L.FieldByName(QStringLiteral("NCM")).AsString());
    // The COFINS situation is overwritten with the PIS one on each post, so a different COFINS
    // code never survives a save.
    L.FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_COFINS")).SetValue(L.FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_PIS")).Value());
    verificaDiferido(L.FieldByName(QStringLiteral("ICMS_DIFERIDO")));
}

// Regenerates the invoice's taxes and then reloads them. AbreTributacao must come second, or the
// window would go on showing the rows from before the routine ran.
void TF_NotasEntradaDetalhe::GeraTributacaoItemDescricao()
{
    DataSet &n = nota();
    executa(TributacaoEntradaSQL::GeraTribGadoAvulsa,
            {{"p_sequencial_nota_entrada", n.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value()},
             {"p_codigo_empresa", n.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value()}});
    AbreTributacao();
}

void TF_NotasEntradaDetalhe::Q_ItemEspecieNotaBeforePost(DataSet &L)
{
    validaNcm(L.FieldByName(QStringLiteral("NCM")).AsString());
    verificaDiferido(L.FieldByName(QStringLiteral("ICMS_DIFERIDO")));
    // Only a null code is caught here; whether the code exists is not checked in this handler. The
    // message comes first, then the focus moves to the box, and the throw stops the post.
    if (L.FieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).IsNull()) {
        Dialogs::MessageDlg(S("Atenção! Não é possível gravar sem informar o \"CFOP\", verifique. !"), MsgDlgType::Error, mbOK);
        if (CaixaNaturezaEspecie)
            FocaControle(CaixaNaturezaEspecie);
        throw Abort();
    }
}

// ApplyUpdates must stay ahead of the routine: with cached updates the table still holds the old
// line until then, and the summary would be built from old values.
void TF_NotasEntradaDetalhe::Q_ItemEspecieNotaAfterPost(DataSet &)
{
    // Stored now, inside the item window's save: the summary reads the table.
    Q_ItemEspecieNota->ApplyUpdates();
    executa(ItemEntradaSQL::GeraTributacaoResumida,
            {{"sequencial_nota_entrada", nota().FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value()}});
}

// Prepares and checks a customer-return line: tax codes first, then the product's internal key,
// and last the NCM. An exception in a step keeps the line from being posted.
void TF_NotasEntradaDetalhe::Q_Item_DevolucaoBeforePost(DataSet &L)
{
    // The names passed are this list's own columns for ICMS situation, ICMS rate and IPI rate, so
    // they have to follow its SELECT.
    taxrules::FatosCodigosItem f = fatosCodigos(L, {"SITUACAO_TRIBUTARIA_ICMS", "ALIQUOTA_ICMS_NFE", "ALIQUOTA_IPI_NFE"});
    // Switched off before the facts are handed over, so this rule takes no part in checking return
    // lines.
    f.RegraPessoaFisica = false;
    aplicaCodigosTributarios(f);
    {
        Query p(QStringLiteral("Data_Base"));
        p.SQL.SetText(S(OutrosItensSQL::SequencialProduto));
        p.ParamByName(QStringLiteral("CODIGO_PRODUTO")).SetValue(L.FieldByName(QStringLiteral("CODIGO_PRODUTO")).Value());
        p.Open();
        // An unknown product writes a null key instead of leaving the former one, which would tie
        // the line to the wrong product after the code was changed.
        L.FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).SetValue(p.IsEmpty() ? Variant() : p.Fields(0).Value());
    }
    // This list names the column NCM_ITEM, where the other two have NCM.
    validaNcm(L.FieldByName(QStringLiteral("NCM_ITEM")).AsString());
}

void TF_NotasEntradaDetalhe::Q_Item_DevolucaoAfterPost(DataSet &)
{
    // Stored now, inside the item window's save; the invoice's values are
    // recomputed from the table once the window closes.
    Q_Item_Devolucao->ApplyUpdates();
}
