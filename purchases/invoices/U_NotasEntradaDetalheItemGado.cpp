/*
 * Builds the window for one livestock line of an entry invoice and ties its boxes to the work done
 * when focus leaves them. The constructor creates the boxes over MainTable columns, hangs the exit
 * handlers and links the look-up buttons; FormShow then settles which boxes are open and remembers
 * the opening tax codes. Exits that touch tax data end in verifica_situacao, which copies the line
 * into a plain structure, lets taxrules compute values and box states, and writes back what
 * differs. Detalhe must be set before the CFOP and PIS/COFINS exits run, because they read the
 * states and the company from the invoice record.
 */
#include "purchases/invoices/U_NotasEntradaDetalheItemGado.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "purchases/invoices/CoresCaixas.h"
#include "purchases/invoices/ItemEntradaRegras.h"
#include "purchases/invoices/ItemEntradaSQL.h"
#include "purchases/invoices/PesquisaItem.h"
#include "purchases/invoices/TributacaoEntradaSQL.h"
#include "purchases/invoices/U_NotasEntradaDetalhe.h"

#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

#include <QKeyEvent>

// Starts as null and the constructor does not assign it, so creating the form does not by itself
// make this pointer usable.
TF_NotasEntradaDetalheItemEspecie *F_NotasEntradaDetalheItemEspecie = nullptr;

using namespace Construtores;
using taxrules::EstadoCaixa;

namespace {

// Captions, messages and SQL aliases hold accented letters and need UTF-8 decoding. Component and
// column names are plain ASCII and go through fromLatin1 instead.
QString S(const char *t) { return QString::fromUtf8(t); }

// Shared by the ICMS and IPI exits, so both refuse a code with the same words.
const char *const SituacaoInvalida = "Informe uma situação tributária válida";

// Inalterada is a real third state: the box keeps whatever an earlier call gave it, rather than
// being closed. Fechada matters to callers that want another colour than the inactive border for a
// closed box.
void caixa(QWidget *c, EstadoCaixa e, const QColor &Fechada = CoresCaixas::CorBordaInativa)
{
    if (e != EstadoCaixa::Inalterada)
        CoresCaixas::AbreCaixa(c, e == EstadoCaixa::Aberta, Fechada);
}

// False for a null data set and for states other than Edit, so handlers guarded by it write
// nothing while the line is merely being browsed.
bool editando(const DataSet *d) { return d && d->State() == DataSetState::Edit; }

// F3 in a box of the locked top panel still opens its look-up, whose button
// the opening disabled (the filter comes before the button's own F3).
class F3DoPainel : public QObject
{
public:
    // The box is the QObject parent, so Qt deletes the filter together with it and nobody has to
    // free it.
    F3DoPainel(QObject *Dono, SpeedButton *Botao) : QObject(Dono), botao_(Botao) {}

protected:
    // Runs before the box handles the event. Returning false passes the event on, and returning
    // true ends its journey.
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The type test must come first: the cast to QKeyEvent is valid for key events alone, and
        // the short circuit keeps it from running on others.
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(e)->key() != Qt::Key_F3)
            return false;
        // The handler is called directly, so it does not matter that FormShow has disabled the
        // button.
        if (botao_->OnClick)
            botao_->OnClick(botao_);
        // F3 is swallowed even when no handler is attached, so the key cannot set off a second
        // look-up further on.
        return true;
    }

private:
    // Borrowed from the form and not deleted here; it has to live as long as the box being
    // watched.
    SpeedButton *botao_;
};

} // namespace

// The order inside matters: boxes and buttons are created first, since the OnExit assignments and
// the Liga calls further down use their pointers. CodigoComBotao also fills the button pointer
// handed to it as its last argument.
TF_NotasEntradaDetalheItemEspecie::TF_NotasEntradaDetalheItemEspecie(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    setObjectName(QStringLiteral("F_NotasEntradaDetalheItemEspecie"));
    SetCaption(S("Detalhes dos Itens da Nota de Entrada"));
    Panel1 = new Panel(Client(), QStringLiteral("Panel1"));
    Client()->AddRow(Panel1);
    // Pairs a box with its column by name. The column text must match the data set's field name,
    // as the exit handlers fetch the same fields by those strings.
    const auto campo = [](Panel *p, const char *nome, const char *rotulo, const char *coluna) {
        return Campo(p, QString::fromLatin1(nome), S(rotulo), QString::fromLatin1(coluna));
    };
    using PesquisaItem::CodigoComBotao;
    DBEdit1 = CodigoComBotao(Panel1, "DBEdit1", "Espécie", "ID_ESPECIE_GADO", "DESCRICAO", "SpeedButton2", SpeedButton2);
    DBEdit2 = campo(Panel1, "DBEdit2", "Quantidade", "QUANTIDADE");
    DBEdit3 = campo(Panel1, "DBEdit3", "Valor Unitário", "VALOR_UNITARIO");
    DBEdit5 = CodigoComBotao(Panel1, "DBEdit5", "Unidade", "CODIGO_UNIDADE_MEDIDA", "DESC_UNIDADE_MEDIDA", "SpeedButton3",
                             SpeedButton3);
    DBEdit7 = campo(Panel1, "DBEdit7", "Valor Total", "VALOR_TOTAL");
    Panel *trib = Grupo(static_cast<Panel *>(Client()), S("Tributação"));
    DBEdit18 = CodigoComBotao(trib, "DBEdit18", "CFOP", "CODIGO_NATUREZA_OPERACAO", "DESCRICAO_NATUREZA_OPERACAO", "b_cfop", b_cfop);
    DBEdit4 = campo(trib, "DBEdit4", "NCM", "NCM");
    PageControl4 = new PageControl(trib, QStringLiteral("PageControl4"));
    trib->AddRow(PageControl4);
    TabSheet10 = PageControl4->AddSheet(QStringLiteral("TabSheet10"), QStringLiteral("ICMS"));
    TabSheet12 = PageControl4->AddSheet(QStringLiteral("TabSheet12"), QStringLiteral("IPI"));
    TabSheet13 = PageControl4->AddSheet(QStringLiteral("TabSheet13"), QStringLiteral("PIS/COFINS"));
    DBEdit20 = CodigoComBotao(TabSheet10, "DBEdit20", "Situação Tributária", "CODIGO_SITUACAO_TRIBUTARIA",
                              "DESCRICAO_SITUACAO_TRIBUTARIA", "b_STributaria", b_STributaria);
    DBEdit6 = campo(TabSheet10, "DBEdit6", "Alíquota (%)", "ALIQUOTA_ICMS");
    DBEdit16 = campo(TabSheet10, "DBEdit16", "Redução Base (%)", "REDUCAO_BASE_ICMS");
    DBEdit43 = campo(TabSheet10, "DBEdit43", "Base Cálculo", "BASE_CALCULO_ICMS");
    DBEdit44 = campo(TabSheet10, "DBEdit44", "Valor ICMS", "VALOR_ICMS_NFE");
    Edt_IcmsDiferido = campo(TabSheet10, "Edt_IcmsDiferido", "ICMS Diferido (%)", "ICMS_DIFERIDO");
    DBEdit38 = CodigoComBotao(TabSheet12, "DBEdit38", "Situação Tributária", "SITUACAO_TRIBUTARIA_IPI", "DESCRICAO_SITUACAO_IPI",
                              "b_pesquisa_st_ipi", b_pesquisa_st_ipi);
    DBEdit8 = campo(TabSheet12, "DBEdit8", "Alíquota (%)", "ALIQUOTA_IPI_NFE");
    DBEdit47 = campo(TabSheet12, "DBEdit47", "Base Cálculo", "BASE_CALCULO_IPI");
    DBEdit48 = campo(TabSheet12, "DBEdit48", "Valor IPI", "VALOR_IPI_NFE");
    DBEdit49 = CodigoComBotao(TabSheet13, "DBEdit49", "Base Crédito", "CODIGO_BASE_CREDITO_PISCOFINS", "DESCRICAO_BASE_CREDITO",
                              "b_base_credito", b_base_credito);
    DBEdit50 = CodigoComBotao(TabSheet13, "DBEdit50", "Tipo Crédito", "CODIGO_TIPO_CREDITO_PISCOFINS", "DESCRICAO_TIPO_CREDITO",
                              "b_tipo_credito", b_tipo_credito);
    DBEdit51 = CodigoComBotao(TabSheet13, "DBEdit51", "Situação Tributária", "SITUACAO_TRIBUTARIA_PIS",
                              "DESCRICAO_SITUACAO_PIS_COFINS", "b_sit_pis_cofins", b_sit_pis_cofins);
    DBEdit52 = campo(TabSheet13, "DBEdit52", "Base Cálculo", "BASE_CALCULO_PIS");
    DBEdit53 = campo(TabSheet13, "DBEdit53", "Alíquota PIS (%)", "ALIQUOTA_PERCENTUAL_PIS");
    DBEdit54 = campo(TabSheet13, "DBEdit54", "Alíquota COFINS (%)", "ALIQUOTA_PERCENTUAL_COFINS");
    DBEdit55 = campo(TabSheet13, "DBEdit55", "Crédito Presumido (%)", "CRED_PRESUMIDO_PISCOFINS");
    DBEdit56 = campo(TabSheet13, "DBEdit56", "Valor PIS", "VALOR_PIS_NFE");
    DBEdit57 = campo(TabSheet13, "DBEdit57", "Valor COFINS", "VALOR_COFINS_NFE");

    // The rate and base reduction boxes compare with the stored value first, so tabbing through
    // them does not recompute.
    DBEdit6->OnExit = [this](QObject *) { recalculaSeMudou("ALIQUOTA_ICMS"); };
    DBEdit16->OnExit = [this](QObject *) { recalculaSeMudou("REDUCAO_BASE_ICMS"); };
    // The deferral box has no such comparison: leaving it in Edit state recomputes each time.
    Edt_IcmsDiferido->OnExit = [this](QObject *) {
        if (editando(MainTable))
            verifica_situacao({});
    };
    // Base and rates of PIS/COFINS share one loop. Each handler copies c, a pointer to a string
    // literal, so the column name stays valid long after the constructor has returned.
    for (auto [e, c] : {std::pair{DBEdit52, "BASE_CALCULO_PIS"}, std::pair{DBEdit53, "ALIQUOTA_PERCENTUAL_PIS"},
                        std::pair{DBEdit54, "ALIQUOTA_PERCENTUAL_COFINS"}})
        e->OnExit = [this, c](QObject *) {
            const Field &f = MainTable->FieldByName(QString::fromLatin1(c));
            if (f.Value() != f.OldValue())
                verifica_situacao({});
        };
    DBEdit20->OnExit = [this](QObject *s) { DBEdit20Exit(s); };
    DBEdit38->OnExit = [this](QObject *s) { DBEdit38Exit(s); };
    DBEdit18->OnExit = [this](QObject *s) { DBEdit18Exit(s); };
    // Leaving the NCM box repeats the CFOP check, so a CFOP that does not fit the invoice's states
    // is refused there too and focus goes to the CFOP box.
    DBEdit4->OnExit = [this](QObject *s) { DBEdit18Exit(s); };
    DBEdit2->OnExit = [this](QObject *s) { DBEdit2Exit(s); };
    // Price and quantity are the two factors of the total, so they share a handler.
    DBEdit3->OnExit = DBEdit2->OnExit;
    DBEdit51->OnExit = [this](QObject *s) { DBEdit51Exit(s); };
    DBEdit1->OnExit = [this](QObject *s) { DBEdit1Exit(s); };
    DBEdit5->OnExit = [this](QObject *s) { DBEdit5Exit(s); };
    DBEdit49->OnExit = [this](QObject *s) { DBEdit49Exit(s); };
    DBEdit50->OnExit = [this](QObject *s) { DBEdit50Exit(s); };

    using PesquisaItem::Liga;
    // Wraps a fixed text in a function, the form in which Liga takes its SQL. The CFOP look-up
    // passes its own function because its text depends on the invoice.
    const auto sql = [](const char *t) { return [t] { return S(t); }; };
    Liga(this, SpeedButton2, DBEdit1,
         sql(" SELECT /*PRG# 6976*/ ID_ESPECIE_GADO \"Código\", DESCRICAO \"Espécie Gado\", SEXO \"Sexo\" FROM "
             "KAVRO_PEC.ESPECIE_GADO"),
         1, 1, {QStringLiteral("ID_ESPECIE_GADO")});
    // Inside this loop caixa is the box of the pair and hides the helper function of the same
    // name.
    for (auto [caixa, botao] : {std::pair{DBEdit1, SpeedButton2}, std::pair{DBEdit5, SpeedButton3}})
        caixa->installEventFilter(new F3DoPainel(caixa, botao));
    Liga(this, SpeedButton3, DBEdit5,
         sql(OutrosItensSQL::PesquisaUnidade),
         1, 2, {QStringLiteral("CODIGO_UNIDADE_MEDIDA")});
    // The CFOPs of the invoice's states, a freight invoice's too.
    Liga(this, b_cfop, DBEdit18,
         [this] {
             // Read when the look-up asks for its SQL and not while the form is built, so Detalhe
             // may be assigned after construction and the list follows the invoice's current
             // states.
             const EstadosNota e = estadosDa(*Detalhe->MainTable);
             return ItemEntradaSQL::PesquisaCfop(ItemEntradaRegras::TipoNaturezaDaLista(
                 ItemEntradaRegras::EscopoDaPesquisaCfop(false, e.UfEmpresa, e.UfCliFor)));
         },
         2, 1, {QStringLiteral("CODIGO_NATUREZA_OPERACAO")});
    LigaTeclaF3(DBEdit4, b_cfop);
    Liga(this, b_STributaria, DBEdit20,
         sql(OutrosItensSQL::PesquisaCstIcms),
         2, 1, {QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA")});
    // Exit codes are offered too; the IPI exit refuses them.
    Liga(this, b_pesquisa_st_ipi, DBEdit38,
         sql("SELECT /*PRG #1757*/ Descricao \"Descrição\", Codigo \"Código\"   FROM KAVRO_FIS.Situacao_Tributaria_ipi  "
             "ORDER BY Descricao "),
         2, 1, {QStringLiteral("SITUACAO_TRIBUTARIA_IPI")});
    Liga(this, b_base_credito, DBEdit49,
         sql(OutrosItensSQL::PesquisaBaseCredito),
         1, 2, {QStringLiteral("CODIGO_BASE_CREDITO_PISCOFINS")});
    Liga(this, b_tipo_credito, DBEdit50,
         sql(" SELECT /*PRG #1757*/ t.codigo_credito \"Código\",         t.descricao \"Descrição\"    FROM "
             "kavro_fis.tipo_credito_pis_cofins t   ORDER BY t.codigo_credito "),
         1, 2, {QStringLiteral("CODIGO_TIPO_CREDITO_PISCOFINS")});
    Liga(this, b_sit_pis_cofins, DBEdit51,
         sql(OutrosItensSQL::PesquisaCstPisCofins),
         1, 2, {QStringLiteral("SITUACAO_TRIBUTARIA_PIS")});
    // Lines come with the invoice: the window only changes them.
    B_Novo->setVisible(false);
    Novo1->SetVisible(false);
}

// Base opening comes first, then the tax rules, and the locking of the top panel last. Moving the
// lock earlier would let AbreValores have the final word on quantity and price.
void TF_NotasEntradaDetalheItemEspecie::FormShow(QObject *Sender)
{
    // Set before the base FormShow so the value is already in place when that code runs.
    FirstTabField = DBEdit18;
    TF_DetailGrid5::FormShow(Sender);
    PageControl4->SetActivePage(TabSheet10);
    // Without a Detalhe the user counts as not authorised. Whatever is decided here, the loop
    // below still makes both boxes read-only.
    CoresCaixas::AbreValores({DBEdit2, DBEdit3}, Detalhe && Detalhe->usuario_autorizado_alterar_notas());
    // Brings the tax boxes into line with the stored codes, as no exit has run yet. It can also
    // change amounts, so it is limited to a line in Edit state.
    if (editando(MainTable))
        verifica_situacao({});
    // Old and new start equal, so leaving the box untouched is not taken for a change of code. The
    // old value is the reference for the exit and is not moved forward later.
    codigo_situacao_tributaria_old = codigo_situacao_tributaria_new =
        MainTable->FieldByName(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA")).AsString();
    // Same pairing for PIS/COFINS: it decides whether default rates may replace the ones on the
    // line.
    sit_trib_pis_cofins_old = sit_trib_pis_cofins_new =
        MainTable->FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_PIS")).AsString();
    // The top panel shows the line; nothing in it is typed.
    for (DBEdit *e : {DBEdit1, DBEdit2, DBEdit3, DBEdit5, DBEdit7})
        e->SetReadOnly(true);
    // Disabling the buttons stops the mouse; F3 in the species and unit boxes still reaches the
    // look-ups through F3DoPainel.
    for (SpeedButton *b : {SpeedButton2, SpeedButton3})
        b->setEnabled(false);
}

// Total is price times quantity: 10 head at 1500 give 15000. The product is written first because
// verifica_situacao reads VALOR_TOTAL back from the line.
void TF_NotasEntradaDetalheItemEspecie::DBEdit2Exit(QObject *)
{
    Field &total = MainTable->FieldByName(QStringLiteral("VALOR_TOTAL"));
    if (VerificaRegistroAlterado(MainTable))
        total.SetAsFloat(MainTable->FieldByName(QStringLiteral("VALOR_UNITARIO")).AsFloat() *
                         MainTable->FieldByName(QStringLiteral("QUANTIDADE")).AsFloat());
    // The comparison is with the value stored before the edit, so a line whose total has not moved
    // skips the recomputation.
    if (editando(MainTable) && total.Value() != total.OldValue())
        verifica_situacao({});
}

// Works in stages: description, comparison with the opening code, default rates of the company,
// then recomputation. Each stage can end the method early and leave the later fields as they were.
void TF_NotasEntradaDetalheItemEspecie::DBEdit51Exit(QObject *)
{
    if (!editando(MainTable))
        return;
    const Field &cst = MainTable->FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_PIS"));
    Field &descricao = MainTable->FieldByName(QStringLiteral("DESCRICAO_SITUACAO_PIS_COFINS"));
    // An emptied code loses its description and goes no further: rates and amounts stay as they
    // are.
    if (cst.IsNull()) {
        descricao.Clear();
        return;
    }
    // The extra condition limits the search to rows whose OPERACAO is 'E', in line with a window
    // for entries.
    descricao.SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS"),
                                         QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO"),
                                         QStringLiteral(" OPERACAO = 'E' "), cst.Value()));
    sit_trib_pis_cofins_new = cst.AsString();
    // With the opening code still in place the rates are left alone, so rates typed by the clerk
    // survive a pass through this box.
    if (sit_trib_pis_cofins_new == sit_trib_pis_cofins_old)
        return;
    // A new code takes the company's default rates.
    Query q(QStringLiteral("Data_Base"));
    // Defaults are looked up by code and company together. When no row is found, the current rates
    // stay and nothing is recomputed.
    if (!ItemEntradaSQL::LeLinha(q, ItemEntradaSQL::PadraoPisCofins,
                                 {{"CODIGO", cst.Value()},
                                  {"CODIGO_EMPRESA", Detalhe->MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value()}}))
        return;
    const taxrules::AliquotasPisCofins a = ItemEntradaSQL::AliquotasPadraoDaLinha(q);
    // Both rates go into the line before verifica_situacao runs, since it takes its input from
    // these fields and not from parameters.
    MainTable->FieldByName(QStringLiteral("ALIQUOTA_PERCENTUAL_PIS")).SetAsFloat(a.Pis);
    MainTable->FieldByName(QStringLiteral("ALIQUOTA_PERCENTUAL_COFINS")).SetAsFloat(a.Cofins);
    verifica_situacao({});
}

namespace {

// The description of a code of the line (nothing for an empty code unless Vazio is given).
void descreve(DataSet &l, const char *Coluna, const char *Descricao, const char *Tabela, const char *Chave,
              const Variant &Vazio = Variant())
{
    const Field &codigo = l.FieldByName(QString::fromLatin1(Coluna));
    // An empty code without a substitute leaves the old description standing; a caller that wants
    // it blank must clear it, as DBEdit50Exit does.
    if (codigo.IsNull() && Vazio.isNull())
        return;
    // The substitute is used for the search alone and is not written to the code field. With
    // Variant(0), an empty credit base shows the description of row 0 while the code itself stays
    // empty.
    l.FieldByName(QString::fromLatin1(Descricao))
        .SetValue(RetornaValorCampo(QString::fromLatin1(Tabela), QStringLiteral("DESCRICAO"), QString::fromLatin1(Chave),
                                    QString(), codigo.IsNull() ? Vazio : codigo.Value()));
}

} // namespace

void TF_NotasEntradaDetalheItemEspecie::DBEdit1Exit(QObject *)
{
    if (editando(MainTable))
        descreve(*MainTable, "ID_ESPECIE_GADO", "DESCRICAO", "KAVRO_PEC.ESPECIE_GADO", "ID_ESPECIE_GADO");
}

void TF_NotasEntradaDetalheItemEspecie::DBEdit5Exit(QObject *)
{
    if (editando(MainTable))
        descreve(*MainTable, "CODIGO_UNIDADE_MEDIDA", "DESC_UNIDADE_MEDIDA", "KAVRO_MAT.UNIDADE_MEDIDA",
                 "CODIGO_UNIDADE_MEDIDA");
}

void TF_NotasEntradaDetalheItemEspecie::DBEdit49Exit(QObject *)
{
    // Always described: an empty code counts as 0.
    if (editando(MainTable))
        descreve(*MainTable, "CODIGO_BASE_CREDITO_PISCOFINS", "DESCRICAO_BASE_CREDITO", "KAVRO_FIS.BASE_CREDITO_PIS_COFINS",
                 "CODIGO_CREDITO", Variant(0));
}

void TF_NotasEntradaDetalheItemEspecie::DBEdit50Exit(QObject *)
{
    if (!editando(MainTable))
        return;
    // Cleared here because descreve would return on an empty code and leave the former description
    // next to it.
    if (MainTable->FieldByName(QStringLiteral("CODIGO_TIPO_CREDITO_PISCOFINS")).IsNull())
        MainTable->FieldByName(QStringLiteral("DESCRICAO_TIPO_CREDITO")).Clear();
    else
        descreve(*MainTable, "CODIGO_TIPO_CREDITO_PISCOFINS", "DESCRICAO_TIPO_CREDITO", "KAVRO_FIS.TIPO_CREDITO_PIS_COFINS",
                 "CODIGO_CREDITO");
}

// With a stored rate of 12, leaving the box at 12 does nothing, while leaving it at 7 recomputes.
// Campo must name a field of MainTable.
void TF_NotasEntradaDetalheItemEspecie::recalculaSeMudou(const char *Campo)
{
    const Field &f = MainTable->FieldByName(QString::fromLatin1(Campo));
    if (editando(MainTable) && f.Value() != f.OldValue())
        verifica_situacao({});
}

// Central step for the tax boxes: look up the types of the three codes, copy the fields into a
// structure, ask the clerk if the rules want an answer, compute, write back differences, then set
// the boxes. The arithmetic stays in taxrules; this method handles the data set and the dialog. It
// has no Edit check of its own, so the callers must see to that.
void TF_NotasEntradaDetalheItemEspecie::verifica_situacao(const taxrules::FlagsSituacaoEspecie &F)
{
    DataSet &L = *MainTable;
    const auto campo = [&L](const char *c) -> Field & { return L.FieldByName(QString::fromLatin1(c)); };
    // The rules work on taxation types and not on the codes themselves, so the three codes are
    // translated before anything is computed.
    const taxrules::TiposSituacaoItem T = ItemEntradaSQL::TiposDasSituacoes(
        campo("CODIGO_SITUACAO_TRIBUTARIA").Value(), campo("SITUACAO_TRIBUTARIA_IPI").Value(),
        campo("SITUACAO_TRIBUTARIA_PIS").Value());
    // Each field with the member it reads into and is written back from.
    using C = taxrules::CamposSituacaoEspecie;
    // One table drives both loops, so reading and writing cannot drift apart: a column added here
    // is taken in and written back without further code. It is static because the pairs never
    // change.
    static const std::pair<const char *, double C::*> numeros[] = {
        {"VALOR_TOTAL", &C::ValorTotal}, {"ALIQUOTA_ICMS", &C::AliquotaIcms},
        {"REDUCAO_BASE_ICMS", &C::ReducaoBaseIcms}, {"VALOR_ICMS_NFE", &C::ValorIcmsNfe},
        {"ICMS_DIFERIDO", &C::IcmsDiferido}, {"ALIQUOTA_IPI_NFE", &C::AliquotaIpi},
        {"BASE_CALCULO_IPI", &C::BaseCalculoIpi}, {"VALOR_IPI_NFE", &C::ValorIpiNfe},
        {"BASE_CALCULO_PIS", &C::BaseCalculoPis}, {"ALIQUOTA_PERCENTUAL_PIS", &C::AliquotaPis},
        {"ALIQUOTA_PERCENTUAL_COFINS", &C::AliquotaCofins}, {"CRED_PRESUMIDO_PISCOFINS", &C::CredPresumido},
        {"VALOR_PIS_NFE", &C::ValorPis}, {"VALOR_COFINS_NFE", &C::ValorCofins}};
    C antes;
    for (const auto &[nome, membro] : numeros)
        antes.*membro = campo(nome).AsFloat();
    // Kept out of the table because this member is optional: a null column must reach the rules as
    // "no value", which is different from a base of zero.
    if (!campo("BASE_CALCULO_ICMS").IsNull())
        antes.BaseCalculoIcms = campo("BASE_CALCULO_ICMS").AsFloat();
    // Stays false when no question is put, so the rules see silence and a "No" as the same answer.
    bool resposta = false;
    if (taxrules::PerguntaReprocessarEspecie(T, antes, F))
        resposta = Dialogs::MessageDlg(S(taxrules::TextoPerguntaReprocessar), MsgDlgType::Confirmation, mbYesNo) ==
                   ModalResult::Yes;
    // Computed on the copy, so the line is untouched until the complete result is known.
    const taxrules::ResultadoSituacaoEspecie R = taxrules::VerificaSituacaoEspecie(T, antes, F, resposta);
    // Writing just the differences keeps unchanged fields from being set again. A null column
    // whose number did not change stays null instead of turning into a written zero.
    for (const auto &[nome, membro] : numeros)
        if (R.Campos.*membro != antes.*membro)
            campo(nome).SetAsFloat(R.Campos.*membro);
    // Needs a value as well as a difference: if the rules return no base, the column keeps what it
    // had. A result of 800 against 1000 is written; an empty result against 1000 is not.
    if (R.Campos.BaseCalculoIcms != antes.BaseCalculoIcms && R.Campos.BaseCalculoIcms)
        campo("BASE_CALCULO_ICMS").SetAsFloat(*R.Campos.BaseCalculoIcms);

    const taxrules::CaixasSituacaoEspecie &K = R.Caixas;
    // The deferral box is the one that gets the menu colour when closed; the others use the
    // default border colour.
    caixa(Edt_IcmsDiferido, K.Diferido, CoresCaixas::CorMenu);
    caixa(DBEdit16, K.ReducaoIcms);
    caixa(DBEdit6, K.AliquotaIcms);
    caixa(DBEdit43, K.BaseIcms);
    // Rate and amount of IPI follow one state. The IPI base, DBEdit47, is not switched here.
    for (DBEdit *e : {DBEdit8, DBEdit48})
        caixa(e, K.Ipi);
    // Rates, presumed credit and amounts move together. The base, DBEdit52, is left out and keeps
    // its own state.
    for (DBEdit *e : {DBEdit53, DBEdit54, DBEdit55, DBEdit56, DBEdit57})
        caixa(e, K.PisCofins);
}

// Compares the typed code with the opening one. A changed code gets a new description and a
// recomputation that may put a question to the clerk.
void TF_NotasEntradaDetalheItemEspecie::DBEdit20Exit(QObject *)
{
    if (!editando(MainTable))
        return;
    Field &cst = MainTable->FieldByName(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA"));
    // Trimmed so that padding from a fixed-width column or stray blanks do not count as part of
    // the code.
    codigo_situacao_tributaria_new = cst.AsString().trimmed();
    if (codigo_situacao_tributaria_new != codigo_situacao_tributaria_old && !codigo_situacao_tributaria_new.isEmpty()) {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(QStringLiteral("SELECT /*PRG# 6976*/ DESCRICAO FROM KAVRO_FIS.SITUACAO_TRIBUTARIA"
                                     " WHERE CODIGO_SITUACAO_TRIBUTARIA = :CODIGO"));
        q.ParamByName(QStringLiteral("CODIGO")).SetAsString(codigo_situacao_tributaria_new);
        q.Open();
        // A code without a row blanks the description, so the text of the former code does not
        // remain beside the new one.
        MainTable->FieldByName(QStringLiteral("DESCRICAO_SITUACAO_TRIBUTARIA")).SetValue(q.IsEmpty() ? Variant() : q.Fields(0).Value());
    }
    if (codigo_situacao_tributaria_new.isEmpty()) {
        Dialogs::MessageDlg(S(SituacaoInvalida), MsgDlgType::Error, mbOK);
        FocaControle(DBEdit20);
    }
    if (codigo_situacao_tributaria_new != codigo_situacao_tributaria_old) {
        // This exit is the one that sets pergunta. The flags go both to the test for the question
        // and to the computation itself.
        taxrules::FlagsSituacaoEspecie f;
        f.pergunta = true;
        f.atualiza = false;
        verifica_situacao(f);
    }
}

// Has no comparison with an opening code: leaving the box with a valid code runs the rules again
// each time.
void TF_NotasEntradaDetalheItemEspecie::DBEdit38Exit(QObject *)
{
    if (!editando(MainTable))
        return;
    const QString codigo = MainTable->FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_IPI")).AsString().trimmed();
    // An empty IPI code passes without a message, unlike an empty ICMS code, and nothing is
    // recomputed.
    if (codigo.isEmpty())
        return;
    Query q(QStringLiteral("Data_Base"));
    // The look-up list has no condition on OPERACAO, so a code picked from it can still find no
    // row here.
    q.SQL.SetText(QStringLiteral("SELECT /*PRG #1757*/ DESCRICAO FROM KAVRO_FIS.SITUACAO_TRIBUTARIA_IPI"
                                 " WHERE CODIGO = :CODIGO AND OPERACAO = 'E'"));
    q.ParamByName(QStringLiteral("CODIGO")).SetAsString(codigo);
    q.Open();
    // Returns before the description and the rules, so amounts are not recomputed from a refused
    // code.
    if (q.IsEmpty()) {
        Dialogs::MessageDlg(S(SituacaoInvalida), MsgDlgType::Error, mbOK);
        FocaControle(DBEdit38);
        return;
    }
    MainTable->FieldByName(QStringLiteral("DESCRICAO_SITUACAO_IPI")).SetValue(q.Fields(0).Value());
    taxrules::FlagsSituacaoEspecie f;
    f.atualiza = false;
    verifica_situacao(f);
}

// Serves the CFOP and the NCM box. It finds the name and type of the CFOP, checks the type against
// the states of company and supplier or customer, and writes the name once the check has passed.
void TF_NotasEntradaDetalheItemEspecie::DBEdit18Exit(QObject *)
{
    if (!editando(MainTable))
        return;
    Field &cfop = MainTable->FieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO"));
    Field &nome = MainTable->FieldByName(QStringLiteral("DESCRICAO_NATUREZA_OPERACAO"));
    // An empty CFOP is accepted: its name is cleared and the state check is skipped.
    if (cfop.IsNull()) {
        nome.Clear();
        return;
    }
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(ItemEntradaSQL::CfopDoItem));
    q.ParamByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).SetValue(cfop.Value());
    q.Open();
    // Without a row the type is empty, and that empty type is still handed to the scope rule to
    // judge.
    const QString tipo = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("TIPO_NATUREZA")).AsString();
    const EstadosNota e = estadosDa(*Detalhe->MainTable);
    // Every invoice, a freight one too, keeps to its states here.
    if (const auto recusa = ItemEntradaRegras::RecusaEscopoCfop(false, e.UfEmpresa, e.UfCliFor, tipo)) {
        // The rule returns the message itself when it refuses, so the wording is kept with the
        // rule and not in this window.
        Dialogs::MessageDlg(*recusa, MsgDlgType::Error, mbOK);
        FocaControle(DBEdit18);
        // Leaves the handler by exception, so the name below is not written for a refused CFOP and
        // the caller does not carry on as if the exit had succeeded.
        throw Abort();
    }
    nome.SetValue(q.FieldByName(QStringLiteral("NOME")).Value());
}
