/*
 * Edits one line of a customer return inside a purchase invoice and keeps its ICMS, ICMS ST, IPI
 * and PIS/COFINS figures in step. Leaving a box runs a check or a recomputation: the current row
 * is copied into a plain struct, the tax rules work on that struct, and the changed figures go
 * back to the row. The status codes are checked first, because they decide which boxes are open
 * and which figures are zeroed. A refused value ends in an Abort exception, which also stops the
 * steps queued after it. Values remembered when a box is entered tell a real change from a mere
 * visit.
 */
#include "purchases/invoices/U_NotasEntradaDetalheItemDevolucao.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "purchases/invoices/CoresCaixas.h"
#include "purchases/invoices/ItemEntradaRegras.h"
#include "purchases/invoices/ItemEntradaSQL.h"
#include "purchases/invoices/PesquisaItem.h"
#include "purchases/invoices/TributacaoEntradaSQL.h"
#include "purchases/invoices/U_NotasEntrada.h"
#include "purchases/invoices/U_NotasEntradaDetalhe.h"

#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

TF_NotasEntradaDetalheItemDevolucao *F_NotasEntradaDetalheItemDevolucao = nullptr;

using namespace Construtores;
using namespace taxrules;

namespace {

// S decodes UTF-8, so accented captions and messages such as "Devolução" come out right. L is for
// plain ASCII column and object names.
QString S(const char *t) { return QString::fromUtf8(t); }
QString L(const char *t) { return QString::fromLatin1(t); }

using ItemEntradaSQL::LeLinha;

// Goes through AsFloat and drops any fraction: 2.9 gives 2.
int inteiro(const Field &f) { return int(f.AsFloat()); }

// The line's fields and their places in the recomputation's struct.
struct ColunaNumero {
    const char *Coluna;
    // A pointer to member, so one loop can read or write a different struct member for each table
    // row.
    double LinhaDevolucao::*Membro;
};
// Both le and grava walk this table. A figure the tax rules use or change has to be listed here,
// or it stays at the struct's default on reading and its new value is lost on writing. Each name
// must exist as a field of the line's dataset.
const ColunaNumero Numeros[] = {
    {"QUANTIDADE", &LinhaDevolucao::Quantidade},
    {"PESO", &LinhaDevolucao::Peso},
    {"VALOR_UNITARIO", &LinhaDevolucao::ValorUnitario},
    {"VALOR_TOTAL", &LinhaDevolucao::ValorTotal},
    {"VALOR_SEGURO", &LinhaDevolucao::ValorSeguro},
    {"VALOR_FRETE", &LinhaDevolucao::ValorFrete},
    {"DESCONTO_PROMOCIONAL", &LinhaDevolucao::DescontoPromocional},
    {"DESCONTO_CONCEDIDO", &LinhaDevolucao::DescontoConcedido},
    {"VALOR_UNITARIO_PAUTA", &LinhaDevolucao::ValorUnitarioPauta},
    {"MARGEM_LUCRO", &LinhaDevolucao::MargemLucro},
    {"ANULACAO_PROPORCIONAL", &LinhaDevolucao::AnulacaoProporcional},
    {"ALIQUOTA_DESCONTO_ICMS_ISENTO", &LinhaDevolucao::AliquotaDescontoIcmsIsento},
    {"BASE_ICMS_ISENTAS_OUTRAS", &LinhaDevolucao::BaseIcmsIsentasOutras},
    {"VALOR_DESCONTO_ICMS_ISENTO", &LinhaDevolucao::ValorDescontoIcmsIsento},
    {"ALIQUOTA_ICMS_NFE", &LinhaDevolucao::AliquotaIcmsNfe},
    {"REDUCAO_BASE_ICMS", &LinhaDevolucao::ReducaoBaseIcms},
    {"BASE_CALCULO_ICMS", &LinhaDevolucao::BaseCalculoIcms},
    {"VALOR_ICMS_NFE", &LinhaDevolucao::ValorIcmsNfe},
    {"ICMS_DIFERIDO", &LinhaDevolucao::IcmsDiferido},
    {"BASE_CALCULO_ICMS_ST", &LinhaDevolucao::BaseCalculoIcmsSt},
    {"ALIQUOTA_ICMS_ST", &LinhaDevolucao::AliquotaIcmsSt},
    {"ALIQUOTA_REDUCAO_ICMS_ST", &LinhaDevolucao::AliquotaReducaoIcmsSt},
    {"VALOR_ICMS_ST", &LinhaDevolucao::ValorIcmsSt},
    {"ALIQUOTA_IPI_NFE", &LinhaDevolucao::AliquotaIpiNfe},
    {"BASE_CALCULO_IPI", &LinhaDevolucao::BaseCalculoIpi},
    {"VALOR_IPI_NFE", &LinhaDevolucao::ValorIpiNfe},
    {"ALIQUOTA_PERCENTUAL_PIS", &LinhaDevolucao::AliquotaPercentualPis},
    {"ALIQUOTA_PERCENTUAL_COFINS", &LinhaDevolucao::AliquotaPercentualCofins},
    {"BASE_CALCULO_PIS", &LinhaDevolucao::BaseCalculoPis},
    {"BASE_CALCULO_COFINS", &LinhaDevolucao::BaseCalculoCofins},
    {"VALOR_PIS_NFE", &LinhaDevolucao::ValorPisNfe},
    {"VALOR_COFINS_NFE", &LinhaDevolucao::ValorCofinsNfe},
};
struct ColunaInteiro {
    const char *Coluna;
    int LinhaDevolucao::*Membro;
};
// Kept apart from Numeros because the members are int. They are read through inteiro and written
// back as floating-point values by the same lambda in grava.
const ColunaInteiro Inteiros[] = {
    {"VENDA_ORGAO_PUBLICO", &LinhaDevolucao::VendaOrgaoPublico},
    {"AGREGAR_IPI_ICMS", &LinhaDevolucao::AgregarIpiIcms},
    {"MODALIDADE_ICMS", &LinhaDevolucao::ModalidadeIcms},
    {"CODIGO_TIPO_TRIBUTACAO_ICMS", &LinhaDevolucao::CodigoTipoTributacaoIcms},
    {"SUBSTITUICAO_TRIBUTARIA", &LinhaDevolucao::SubstituicaoTributaria},
    {"CODIGO_TIPO_TRIBUTACAO_IPI", &LinhaDevolucao::CodigoTipoTributacaoIpi},
};

// Takes a snapshot of the current row. The rules then work on the copy, and the row does not
// change until grava is called. The unit code is text and stands outside both tables, so it is
// read here but grava never writes it back.
LinhaDevolucao le(const DataSet &d)
{
    LinhaDevolucao l;
    l.CodigoUnidadeMedida = d.FieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).AsString();
    for (const auto &c : Numeros)
        l.*c.Membro = d.FieldByName(L(c.Coluna)).AsFloat();
    for (const auto &c : Inteiros)
        l.*c.Membro = inteiro(d.FieldByName(L(c.Coluna)));
    return l;
}

// Writes back what the recomputation changed (an empty field stays empty at 0).
void grava(DataSet &d, const LinhaDevolucao &l)
{
    const auto escreve = [&d](const char *Coluna, double Valor) {
        Field &f = d.FieldByName(L(Coluna));
        // Skips fields whose value did not change. An empty field with a result of 0 stays empty,
        // an empty field with 12.5 is written, and a field holding 10 with a result of 10 is left
        // alone. The comparison is exact, so a result that differs only in its last decimals is
        // written.
        if (f.IsNull() ? Valor == 0 : f.AsFloat() == Valor)
            return;
        f.SetAsFloat(Valor);
    };
    for (const auto &c : Numeros)
        escreve(c.Coluna, l.*c.Membro);
    for (const auto &c : Inteiros)
        escreve(c.Coluna, l.*c.Membro);
}

// A valid Suframa registration on a day: registered, valid on or after it.
bool suframaValido(const DataSet &Nota, const Variant &Emissao)
{
    const Field &validade = Nota.FieldByName(QStringLiteral("DATA_VALIDADE_SUFRAMA"));
    if (Nota.FieldByName(QStringLiteral("SUFRAMA")).IsNull() || validade.IsNull() || Emissao.isNull())
        return false;
    // Compares dates without the time of day: a registration valid until 10 March still covers an
    // issue at 15:00 on 10 March. A missing registration, validity or issue date has already
    // returned false above.
    return validade.AsDateTime().toQDate() >= Emissao.toDateTime().toQDate();
}

// ICMS, ICMS ST and IPI: what a changed ICMS or IPI figure recomputes.
const ImpostosDevolucao SemPisCofins{.Pis = false, .Cofins = false};

// Applies one decision of the tax rules to a group of boxes. Inalterada means the rule has no say,
// so the boxes keep whatever state they had; it must not be treated as closed.
void caixa(std::initializer_list<QWidget *> Caixas, EstadoCaixa Estado)
{
    if (Estado == EstadoCaixa::Inalterada)
        return;
    for (QWidget *c : Caixas)
        CoresCaixas::AbreCaixa(c, Estado == EstadoCaixa::Aberta);
}

} // namespace

TF_NotasEntradaDetalheItemDevolucao::TF_NotasEntradaDetalheItemDevolucao(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    setObjectName(QStringLiteral("F_NotasEntradaDetalheItemDevolucao"));
    SetCaption(S("Detalhes Item Entrada - Devolução"));
    const auto campo = [](Panel *pai, const char *nome, const char *rotulo, const char *coluna) {
        return Campo(pai, L(nome), S(rotulo), L(coluna));
    };
    using PesquisaItem::CodigoComBotao;
    Panel1 = new Panel(Client(), QStringLiteral("Panel1"));
    Client()->AddRow(Panel1);
    DBEdit1 = CodigoComBotao(Panel1, "DBEdit1", "Produto", "CODIGO_PRODUTO", "DESCRICAO_PRODUTO", "b_produto", b_produto);
    DBEdit3 = campo(Panel1, "DBEdit3", "Quantidade", "QUANTIDADE");
    DBEdit2 = campo(Panel1, "DBEdit2", "Peso", "PESO");
    DBEdit4 = campo(Panel1, "DBEdit4", "Valor Unitário", "VALOR_UNITARIO");
    DBEdit7 = campo(Panel1, "DBEdit7", "Unidade", "CODIGO_UNIDADE_MEDIDA");
    DBEdit7->setEnabled(false);
    lblValorTotal = campo(Panel1, "lblValorTotal", "Valor Total", "VALOR_TOTAL");
    // The total is a result, written by Valor_Total, so its box takes neither typing nor focus.
    lblValorTotal->SetReadOnly(true);
    lblValorTotal->setFocusPolicy(Qt::NoFocus);

    auto *Panel2 = new Panel(Client(), QStringLiteral("Panel2"));
    Client()->AddRow(Panel2);
    Panel *trib = Grupo(Panel2, S("Tributação"));
    DBEditCFOP = CodigoComBotao(trib, "DBEditCFOP", "CFOP", "CODIGO_NATUREZA_OPERACAO", "DESCRICAO_NATUREZA_OPERACAO",
                                "btn_cfop", btn_cfop);
    DBEditSeguro = campo(trib, "DBEditSeguro", "Seguro", "VALOR_SEGURO");
    DBEditFrete = campo(trib, "DBEditFrete", "Frete", "VALOR_FRETE");
    DBEdit5 = campo(trib, "DBEdit5", "NCM", "NCM");
    PageControl2 = new PageControl(trib, QStringLiteral("PageControl2"));
    trib->AddRow(PageControl2);
    TabSheet3 = PageControl2->AddSheet(QStringLiteral("TabSheet3"), QStringLiteral("ICMS"));
    TabSheet4 = PageControl2->AddSheet(QStringLiteral("TabSheet4"), QStringLiteral("ICMS ST"));
    TabSheet5 = PageControl2->AddSheet(QStringLiteral("TabSheet5"), QStringLiteral("IPI"));
    TabSheet6 = PageControl2->AddSheet(QStringLiteral("TabSheet6"), QStringLiteral("PIS/COFINS"));

    DBEdtSTributariaICMS = CodigoComBotao(TabSheet3, "DBEdtSTributariaICMS", "Situação Tributária", "SITUACAO_TRIBUTARIA_ICMS",
                                          "DESCRICAO_SITUACAO_TRIBUTARIA", "btn_STributaria", btn_STributaria);
    DBEdtAliquotaICMS = campo(TabSheet3, "DBEdtAliquotaICMS", "Alíquota (%)", "ALIQUOTA_ICMS_NFE");
    DBEdtReducaoICMS = campo(TabSheet3, "DBEdtReducaoICMS", "Redução Base (%)", "REDUCAO_BASE_ICMS");
    DBEdtBCICMS = campo(TabSheet3, "DBEdtBCICMS", "Base Cálculo", "BASE_CALCULO_ICMS");
    DBEdtValorICMS = campo(TabSheet3, "DBEdtValorICMS", "Valor ICMS", "VALOR_ICMS_NFE");
    edtIcmsDiferido = campo(TabSheet3, "edtIcmsDiferido", "ICMS Diferido (%)", "ICMS_DIFERIDO");
    DBEdtReducaoICMSST = campo(TabSheet4, "DBEdtReducaoICMSST", "Redução Base (%)", "ALIQUOTA_REDUCAO_ICMS_ST");
    DBEdtBCICMSST = campo(TabSheet4, "DBEdtBCICMSST", "Base Cálculo", "BASE_CALCULO_ICMS_ST");
    DBEdtValorICMSST = campo(TabSheet4, "DBEdtValorICMSST", "Valor ICMS ST", "VALOR_ICMS_ST");
    DBEdtAliquotaICMSST = campo(TabSheet4, "DBEdtAliquotaICMSST", "Alíquota (%)", "ALIQUOTA_ICMS_ST");
    // The ICMS ST boxes start disabled. VerificaSituacaoDevolucao later sets their state as one
    // group, from the line's tax status codes.
    for (DBEdit *e : {DBEdtReducaoICMSST, DBEdtBCICMSST, DBEdtValorICMSST, DBEdtAliquotaICMSST})
        e->setEnabled(false);
    DBEditSTributariaIPI = CodigoComBotao(TabSheet5, "DBEditSTributariaIPI", "Situação Tributária", "SITUACAO_TRIBUTARIA_IPI",
                                          "DESCRICAO_SITUACAO_IPI", "Btn_STributariaIPI", Btn_STributariaIPI);
    DBEdtAliquotaIPI = campo(TabSheet5, "DBEdtAliquotaIPI", "Alíquota (%)", "ALIQUOTA_IPI_NFE");
    DBEdtBCIPI = campo(TabSheet5, "DBEdtBCIPI", "Base Cálculo", "BASE_CALCULO_IPI");
    DBEdtValorImpostoIPI = campo(TabSheet5, "DBEdtValorImpostoIPI", "Valor IPI", "VALOR_IPI_NFE");
    DBEdit49 = CodigoComBotao(TabSheet6, "DBEdit49", "Base Crédito", "CODIGO_BASE_CREDITO", "DESCRICAO_BASE_CREDITO",
                              "b_base_credito", b_base_credito);
    DBEdit50 = CodigoComBotao(TabSheet6, "DBEdit50", "Tipo Crédito", "CODIGO_TIPO_CREDITO", "DESCRICAO_TIPO_CREDITO",
                              "b_tipo_credito", b_tipo_credito);
    DBEdit51 = CodigoComBotao(TabSheet6, "DBEdit51", "Situação Tributária", "SITUACAO_TRIBUTARIA_PIS", "DESCRICAO_SITUACAO_PIS",
                              "b_sit_pis_cofins", b_sit_pis_cofins);
    DBEdit52 = campo(TabSheet6, "DBEdit52", "Base Cálculo", "BASE_CALCULO_PIS");
    DBEdit53 = campo(TabSheet6, "DBEdit53", "Alíquota PIS (%)", "ALIQUOTA_PERCENTUAL_PIS");
    DBEdit56 = campo(TabSheet6, "DBEdit56", "Valor PIS", "VALOR_PIS_NFE");
    DBEdit54 = campo(TabSheet6, "DBEdit54", "Alíquota COFINS (%)", "ALIQUOTA_PERCENTUAL_COFINS");
    DBEdit57 = campo(TabSheet6, "DBEdit57", "Valor COFINS", "VALOR_COFINS_NFE");

    // The watched boxes: a changed quantity, weight, insurance or freight
    // recomputes every tax; a changed ICMS, ICMS ST or IPI figure the three.
    const ImpostosDevolucao todos;
    // For quantity and weight this runs on each exit, ahead of the comparison, so the tax
    // recomputation that may follow already reads the new VALOR_TOTAL.
    const auto total = [this] { Valor_Total(); };
    const auto recalcula = [this](ImpostosDevolucao i) { return [this, i] { RecalculaImpostosDevolucao(i); }; };
    vigia(DBEdit3, total, recalcula(todos));
    vigia(DBEdit2, total, recalcula(todos));
    vigia(DBEditSeguro, {}, recalcula(todos));
    vigia(DBEditFrete, {}, recalcula(todos));
    // The ICMS rate goes through the status check before the recomputation, while the reduction,
    // ICMS ST and IPI rates below recompute directly.
    vigia(DBEdtAliquotaICMS, {}, [this] { recalculaSemPisCofins(); });
    for (DBEdit *e : {DBEdtReducaoICMS, DBEdtReducaoICMSST, DBEdtAliquotaICMSST, DBEdtAliquotaIPI})
        vigia(e, {}, recalcula(SemPisCofins));
    DBEdit4->OnExit = [this](QObject *) { Valor_Total(); };
    edtIcmsDiferido->OnExit = [this](QObject *) { edtIcmsDiferidoExit(); };
    // Leaving a PIS or COFINS rate applies the status rules to the line again but does not start
    // RecalculaImpostosDevolucao.
    for (DBEdit *e : {DBEdit53, DBEdit54})
        e->OnExit = [this](QObject *) { VerificaSituacaoDevolucao(); };

    DBEdit1->OnExit = [this](QObject *) { DBEdit1Exit(); };
    // The NCM box shares the CFOP handlers, so leaving it checks the CFOP again. It needs the
    // enter handler too: after a change from 1202 to 2202, CFOP_Old still holds 1202 until a box
    // is entered. Without a fresh value, leaving the NCM would look like another CFOP change and
    // overwrite the credit codes chosen in the meantime.
    for (DBEdit *e : {DBEditCFOP, DBEdit5}) {
        e->OnEnter = [this](QObject *) { DBEditCFOPEnter(); };
        e->OnExit = [this](QObject *) { DBEditCFOPExit(); };
    }
    DBEdtSTributariaICMS->OnEnter = [this](QObject *) {
        sit_trib_Old = linha().FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_ICMS")).AsString();
    };
    DBEdtSTributariaICMS->OnExit = [this](QObject *) { DBEdtSTributariaICMSExit(); };
    DBEditSTributariaIPI->OnEnter = [this](QObject *) {
        sit_trib_IPI_Old = linha().FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_IPI")).AsString();
    };
    DBEditSTributariaIPI->OnExit = [this](QObject *) { DBEditSTributariaIPIExit(); };
    DBEdit51->OnExit = [this](QObject *) { DBEdit51Exit(); };
    DBEdit49->OnExit = [this](QObject *) { DBEdit49Exit(); };
    DBEdit50->OnExit = [this](QObject *) { DBEdit50Exit(); };

    // Look-ups; the CFOP's keeps the invoice's states, the credits the line's CFOP.
    using PesquisaItem::Liga;
    // Wraps a fixed text as a function, the form the row-dependent queries below also have. Only
    // the pointer is captured, so the text must be a literal or otherwise outlive the window.
    const auto sql = [](const char *t) { return [t] { return S(t); }; };
    Liga(this, b_produto, DBEdit1,
         sql("SELECT /*PRG #7815*/ descricao \"Descrição\", Codigo_Produto \"Código\"  FROM KAVRO_VEN.Produto"), 2, 2,
         {QStringLiteral("CODIGO_PRODUTO")});
    Liga(this, btn_cfop, DBEditCFOP,
         [this] {
             // The list depends on the freight and the two states of the current invoice, so its
             // text is built when the function is called and not in the constructor.
             // DBEditCFOPExit passes the same three values to its scope check; change both
             // together, or the list may offer codes that the check refuses.
             const EstadosNota e = estadosDa(nota());
             return ItemEntradaSQL::PesquisaCfop(ItemEntradaRegras::TipoNaturezaDaLista(
                 ItemEntradaRegras::EscopoDaPesquisaCfop(e.Frete, e.UfEmpresa, e.UfCliFor)));
         },
         2, 1, {QStringLiteral("CODIGO_NATUREZA_OPERACAO")});
    LigaTeclaF3(DBEdit5, btn_cfop);
    Liga(this, btn_STributaria, DBEdtSTributariaICMS,
         sql(OutrosItensSQL::PesquisaCstIcms),
         2, 1, {QStringLiteral("SITUACAO_TRIBUTARIA_ICMS")});
    Liga(this, Btn_STributariaIPI, DBEditSTributariaIPI,
         sql("SELECT /*PRG# 6775*/ Descricao \"Descrição\", Codigo \"Código\"   FROM KAVRO_FIS.Situacao_Tributaria_ipi"
             "  WHERE OPERACAO = 'E'  ORDER BY Descricao "),
         2, 1, {QStringLiteral("SITUACAO_TRIBUTARIA_IPI")});
    // Puts the line's current CFOP into the query at the time of the call, so the list follows a
    // CFOP changed a moment before. The CFOP is inserted as an integer, hence no quotes around %1.
    const auto credito = [this](const char *Sql) {
        return [this, Sql] {
            return S(Sql).arg(linha().FieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).AsLargeInt());
        };
    };
    Liga(this, b_base_credito, DBEdit49,
         credito("SELECT /*PRG #7815*/ B.CODIGO_CREDITO \"Código\", B.DESCRICAO \"Descrição\""
                 "  FROM KAVRO_FIS.BASE_CREDITO_PIS_COFINS B"
                 "  JOIN KAVRO_FIS.BASE_CREDITO_CFOP C ON C.CODIGO_BASE_CREDITO = B.CODIGO_CREDITO"
                 " WHERE C.CODIGO_NATUREZA_OPERACAO = %1 ORDER BY B.CODIGO_CREDITO"),
         1, 2, {QStringLiteral("CODIGO_BASE_CREDITO")});
    Liga(this, b_tipo_credito, DBEdit50,
         credito("SELECT /*PRG #7815*/ T.CODIGO_CREDITO \"Código\", T.DESCRICAO \"Descrição\""
                 "  FROM KAVRO_FIS.TIPO_CREDITO_PIS_COFINS T"
                 "  JOIN KAVRO_FIS.TIPO_CREDITO_CFOP C ON C.CODIGO_TIPO_CREDITO = T.CODIGO_CREDITO"
                 " WHERE C.CODIGO_NATUREZA_OPERACAO = %1 ORDER BY T.CODIGO_CREDITO"),
         1, 2, {QStringLiteral("CODIGO_TIPO_CREDITO")});
    Liga(this, b_sit_pis_cofins, DBEdit51,
         sql(OutrosItensSQL::PesquisaCstPisCofins),
         1, 2, {QStringLiteral("SITUACAO_TRIBUTARIA_PIS")});

    // Lines come with the customer return: the window only changes them.
    B_Novo->setVisible(false);
    B_Novo->setEnabled(false);
    Novo1->SetVisible(false);
    Novo1->SetEnabled(false);
}

// Dereferences MainTable without a test, so the window needs its dataset before any handler reads
// the line. Where it may still be absent, ask editando first, which tests the pointer.
DataSet &TF_NotasEntradaDetalheItemDevolucao::linha() const { return *MainTable; }
// The header is the current row of the invoice window's dataset, so that window must exist and
// stand on the invoice this line belongs to.
DataSet &TF_NotasEntradaDetalheItemDevolucao::nota() const { return *F_NotasEntrada->Q_Nota_Entrada; }

bool TF_NotasEntradaDetalheItemDevolucao::editando() const
{
    return MainTable && (MainTable->State() == DataSetState::Edit || MainTable->State() == DataSetState::Insert);
}

// Calls Edit only when the row is not already being edited or inserted, which leaves an edit in
// progress as it is.
void TF_NotasEntradaDetalheItemDevolucao::editaLinha()
{
    if (!editando())
        linha().Edit();
}

// Remembers the field's text when the box is entered and calls Muda on leaving if it differs.
// Antes, when given, runs on each exit before that comparison. For quantity, 10 to 12 updates the
// total and then the taxes, while 10 left at 10 updates the total alone. Antes may be empty, but
// Muda may not: calling an empty std::function throws.
void TF_NotasEntradaDetalheItemDevolucao::vigia(DBEdit *Caixa, std::function<void()> Antes, std::function<void()> Muda)
{
    // The column is read once, here, so the box must be bound to its field before it is watched; a
    // later rebinding would not be noticed.
    const QString coluna = Caixa->DataLink().DataField();
    Caixa->OnEnter = [this, Caixa, coluna](QObject *) { antes_[Caixa] = linha().FieldByName(coluna).AsString(); };
    Caixa->OnExit = [this, Caixa, coluna, Antes, Muda](QObject *) {
        if (Antes)
            Antes();
        if (linha().FieldByName(coluna).AsString() != antes_[Caixa])
            Muda();
    };
}

// Prepares the window for the current line: remembered values first, then the status rules and
// boxes, and last the checks of the stored codes. Those checks are the ordinary exit handlers, so
// they can close boxes, zero figures and throw Abort out of this method.
void TF_NotasEntradaDetalheItemDevolucao::FormShow(QObject *Sender)
{
    FirstTabField = DBEditCFOP;
    TF_DetailGrid5::FormShow(Sender);
    CoresCaixas::AbreValores({DBEdit3, DBEdit2, DBEdit4}, Detalhe && Detalhe->usuario_autorizado_alterar_notas());
    DataSet &l = linha();
    // Gives the two ICMS boxes a starting value from this line, so that an exit without a
    // preceding enter is not compared with the text of a line shown earlier.
    for (DBEdit *e : {DBEdtAliquotaICMS, DBEdtReducaoICMS})
        antes_[e] = l.FieldByName(e->DataLink().DataField()).AsString();
    // Both codes must be remembered before the checks at the end. These compare the stored code
    // with the remembered one, and a value left from another line would count as a change and
    // recompute the taxes just because the window opened.
    sit_trib_Old = l.FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_ICMS")).AsString();
    sit_trib_IPI_Old = l.FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_IPI")).AsString();
    PageControl2->SetActivePage(TabSheet3);
    // Read at each show and kept, because both the total and the tax recomputation pass it to the
    // rules.
    ramoAtividade = RetornaRamoAtividade(RetornaEmpresa().toDouble());
    VerificaSituacaoDevolucao();
    // The top panel shows the line; nothing in it is typed.
    for (DBEdit *e : {DBEdit1, DBEdit3, DBEdit2, DBEdit4, DBEdit7, lblValorTotal})
        e->SetReadOnly(true);
    b_produto->setEnabled(false);
    // The stored codes are checked in turn; a refusal skips the rest.
    DBEdtSTributariaICMSExit();
    DBEditSTributariaIPIExit();
    DBEdit51Exit();
}

// Does not return: it always ends by throwing Abort, and callers rely on that by carrying on as if
// the value had been accepted. Message, tab and box are each optional.
void TF_NotasEntradaDetalheItemDevolucao::recusa(const std::optional<MensagemFiscal> &Mensagem, TabSheet *Aba,
                                                  DBEdit *Caixa)
{
    if (Mensagem)
        Dialogs::MessageDlg(Mensagem->Texto, MsgDlgType::Error, mbOK);
    // The tab comes before the focus, since a box on a hidden page cannot take it.
    if (Aba)
        PageControl2->SetActivePage(Aba);
    if (Caixa)
        FocaControle(Caixa);
    throw Abort();
}

// Fills in what depends on the product code: its sequence number, description and warehouse. An
// empty code, the code 0 and a row not being edited are passed over. An unknown code is cleared,
// so it cannot stay in the line, and the exit is aborted.
void TF_NotasEntradaDetalheItemDevolucao::DBEdit1Exit()
{
    DataSet &l = linha();
    const QString codigo = DBEdit1->Text().trimmed();
    if (codigo.isEmpty() || codigo == QLatin1String("0") || !editando())
        return;
    Query q(QStringLiteral("Data_Base"));
    if (!LeLinha(q, OutrosItensSQL::ProdutoDevolucao, {{"CODIGO_PRODUTO", Variant(codigo)}})) {
        Dialogs::MessageDlg(S("Produto inexistente !"), MsgDlgType::Error, mbOK);
        l.FieldByName(QStringLiteral("CODIGO_PRODUTO")).Clear();
        FocaControle(DBEdit1);
        throw Abort();
    }
    l.FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).SetValue(q.FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).Value());
    l.FieldByName(QStringLiteral("DESCRICAO_PRODUTO")).SetValue(q.FieldByName(QStringLiteral("DESCRICAO")).Value());
    l.FieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).SetValue(q.FieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).Value());
}

void TF_NotasEntradaDetalheItemDevolucao::DBEditCFOPEnter()
{
    CFOP_Old = linha().FieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).AsLargeInt();
}

// Checks the CFOP in stages: its operation, its existence, its scope for the invoice's states, and
// its credit parameters. Each refusal throws, so a later stage can count on the earlier ones; the
// scope check, for instance, reads a row that is known to exist. With an empty CFOP these stages
// are skipped and only the status codes are checked.
void TF_NotasEntradaDetalheItemDevolucao::DBEditCFOPExit()
{
    DataSet &l = linha();
    const Field &cfop = l.FieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO"));
    if (!cfop.IsNull()) {
        Query q(QStringLiteral("Data_Base"));
        const bool existe = LeLinha(q, ItemEntradaSQL::CfopDoItem, {{"CODIGO_NATUREZA_OPERACAO", cfop.Value()}});
        // A CFOP that was not found and one with an empty OPERACAO both reach the rule as no
        // value. Should the rule accept that, the separate test on existe still refuses the
        // unknown code.
        const Field *operacao = existe ? &q.FieldByName(QStringLiteral("OPERACAO")) : nullptr;
        const ResultadoValidacao entrada = ValidaCFOPEntrada(
            operacao && !operacao->IsNull() ? std::optional<QString>(operacao->AsString()) : std::nullopt);
        if (!entrada.Aceita) {
            l.FieldByName(QStringLiteral("DESCRICAO_NATUREZA_OPERACAO")).Clear();
            recusa(entrada.Mensagem, nullptr, DBEditCFOP);
        }
        if (!existe)
            recusa(MensagemFiscal{S("CFOP inexistente !")}, nullptr, DBEditCFOP);
        const EstadosNota e = estadosDa(nota());
        if (const auto r = ItemEntradaRegras::RecusaEscopoCfop(e.Frete, e.UfEmpresa, e.UfCliFor,
                                                               q.FieldByName(QStringLiteral("TIPO_NATUREZA")).AsString(),
                                                               ItemEntradaRegras::ArtigoCfop::Este))
            recusa(MensagemFiscal{*r}, nullptr, DBEditCFOP);
        editaLinha();
        l.FieldByName(QStringLiteral("DESCRICAO_NATUREZA_OPERACAO")).SetValue(q.FieldByName(QStringLiteral("NOME")).Value());

        // The credit base and type the CFOP is parameterised with: a new
        // CFOP takes them, the same one fills only what is empty.
        Query c(QStringLiteral("Data_Base"));
        // Both codes must be present. A CFOP with a credit base but no credit type counts as not
        // parameterised: all four credit fields are cleared and the CFOP is refused.
        const bool parametrizado = LeLinha(c, ItemEntradaSQL::BaseCreditoCfop, {{"codigo_natureza_operacao", cfop.Value()}}) &&
                                   !c.FieldByName(QStringLiteral("CODIGO_BASE_CREDITO")).IsNull() &&
                                   !c.FieldByName(QStringLiteral("CODIGO_TIPO_CREDITO")).IsNull();
        if (!parametrizado) {
            for (const char *f : {"CODIGO_BASE_CREDITO", "DESCRICAO_BASE_CREDITO", "CODIGO_TIPO_CREDITO", "DESCRICAO_TIPO_CREDITO"})
                l.FieldByName(L(f)).Clear();
            recusa(MensagemFiscal{S("É necessário parametrizar a Base de Crédito e o Tipo de Crédito no cadastro de "
                                    "Natureza de Operação, para o CFOP %1! Por favor, verifique!")
                                      .arg(cfop.AsLargeInt())},
                   nullptr, nullptr);
        }
        // With 1202 on entry and 2202 now, both pairs are replaced by those of the new CFOP. With
        // 1202 on both sides, a filled base stays and an empty type is taken from the CFOP.
        const bool mudou = cfop.AsLargeInt() != CFOP_Old;
        for (const char *par : {"BASE", "TIPO"}) {
            // Gives CODIGO_BASE_CREDITO and DESCRICAO_BASE_CREDITO in the first round and the TIPO
            // pair in the second. The query and the line must use the same names, because each
            // value is copied from one to the other by name.
            const QString codigo = QStringLiteral("CODIGO_%1_CREDITO").arg(L(par));
            const QString descricao = QStringLiteral("DESCRICAO_%1_CREDITO").arg(L(par));
            if (mudou || l.FieldByName(codigo).IsNull()) {
                l.FieldByName(codigo).SetValue(c.FieldByName(codigo).Value());
                l.FieldByName(descricao).SetValue(c.FieldByName(descricao).Value());
            }
        }
    }
    // The status codes are checked again after the CFOP, also when it is empty. The order matters:
    // a refusal in one throws and the following ones do not run.
    DBEdtSTributariaICMSExit();
    DBEditSTributariaIPIExit();
    DBEdit51Exit();
}

// Checks the ICMS status code, opens or closes the rate box and recomputes after a change. The
// remembered code is refreshed when the box is entered or the window shown, not here. So after 00
// was changed to 20, a later call from the CFOP box still sees a change and recomputes again.
void TF_NotasEntradaDetalheItemDevolucao::DBEdtSTributariaICMSExit()
{
    DataSet &l = linha();
    const QString cst = l.FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_ICMS")).AsString();
    // Stays empty when the code has no row, which leaves it to the rule to accept or refuse an
    // unknown code. The inner block ends the query before the line is changed.
    std::optional<SituacaoICMS> situacao;
    {
        Query q(QStringLiteral("Data_Base"));
        if (LeLinha(q, ItemEntradaSQL::SituacaoIcms, {{"CODIGO", Variant(cst.trimmed())}}))
            situacao = SituacaoICMS{inteiro(q.FieldByName(QStringLiteral("CODIGO_TIPO_TRIBUTACAO"))),
                                    inteiro(q.FieldByName(QStringLiteral("DIFERIMENTO")))};
    }
    const auto opcional = [&l](const char *c) {
        const Field &f = l.FieldByName(L(c));
        return f.IsNull() ? std::optional<double>() : std::optional<double>(f.AsFloat());
    };
    const ResultadoSituacao r = ValidaSituacaoTributariaICMS(situacao, cst.trimmed(), false,
                                                             {opcional("ALIQUOTA_ICMS_NFE"), opcional("VALOR_ICMS_NFE")},
                                                             std::nullopt, 0, 0);
    if (!r.Aceita)
        recusa(r.Mensagem, TabSheet3, DBEdtSTributariaICMS);
    caixa({DBEdtAliquotaICMS}, r.Caixas);
    // A closed rate box must not leave an old rate or tax value behind in the line, so both are
    // set to 0 before the recomputation reads it.
    if (r.Caixas == EstadoCaixa::Fechada)
        for (const char *c : {"ALIQUOTA_ICMS_NFE", "VALOR_ICMS_NFE"})
            l.FieldByName(L(c)).SetAsFloat(0);
    if (!cst.trimmed().isEmpty())
        l.FieldByName(QStringLiteral("DESCRICAO_SITUACAO_TRIBUTARIA"))
            .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIS.SITUACAO_TRIBUTARIA"), QStringLiteral("DESCRICAO"),
                                        QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA"), QString(), Variant(cst.trimmed())));
    // Typing a code into an empty box recomputes nothing.
    if (cst != sit_trib_Old && !sit_trib_Old.isEmpty())
        recalculaSemPisCofins();
}

// Works like the ICMS check with two differences. An empty code clears the description and aborts
// without a message, which also stops the PIS/COFINS check when this is called from the show or
// the CFOP box. And a code typed into an empty box does recompute.
void TF_NotasEntradaDetalheItemDevolucao::DBEditSTributariaIPIExit()
{
    DataSet &l = linha();
    const QString cst = l.FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_IPI")).AsString();
    if (cst.isEmpty()) {
        l.FieldByName(QStringLiteral("DESCRICAO_SITUACAO_IPI")).Clear();
        throw Abort();
    }
    const std::optional<SituacaoIPIouPisCofins> situacao = ItemEntradaSQL::SituacaoIpiOuPisCofins(ItemEntradaSQL::SituacaoIpi, Variant(cst));
    const ResultadoSituacao r = ValidaSituacaoTributariaIPI(situacao, false, {}, std::nullopt);
    if (!r.Aceita)
        recusa(r.Mensagem, TabSheet5, DBEditSTributariaIPI);
    caixa({DBEdtAliquotaIPI}, r.Caixas);
    if (r.Caixas == EstadoCaixa::Fechada)
        for (const char *c : {"ALIQUOTA_IPI_NFE", "VALOR_IPI_NFE"})
            l.FieldByName(L(c)).SetAsFloat(0);
    l.FieldByName(QStringLiteral("DESCRICAO_SITUACAO_IPI"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIS.SITUACAO_TRIBUTARIA_IPI"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("CODIGO"), QString(), Variant(cst)));
    // Has to precede the recomputation, which reads this type from the line through le. A code
    // without a row stores 0.
    l.FieldByName(QStringLiteral("CODIGO_TIPO_TRIBUTACAO_IPI")).SetAsInteger(situacao ? situacao->CodigoTipoTributacao : 0);
    if (cst != sit_trib_IPI_Old)
        recalculaSemPisCofins();
}

// One status code governs both PIS and COFINS, so closing zeroes both rates and both values. An
// empty code clears the description and aborts without a message. It ends with the status rules
// alone and starts no tax recomputation.
void TF_NotasEntradaDetalheItemDevolucao::DBEdit51Exit()
{
    DataSet &l = linha();
    const QString cst = l.FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_PIS")).AsString();
    if (cst.isEmpty()) {
        l.FieldByName(QStringLiteral("DESCRICAO_SITUACAO_PIS")).Clear();
        throw Abort();
    }
    const std::optional<SituacaoIPIouPisCofins> situacao = ItemEntradaSQL::SituacaoIpiOuPisCofins(ItemEntradaSQL::SituacaoPisCofins, Variant(cst));
    const ResultadoSituacao r = ValidaSituacaoTributariaPisCofins(situacao, false, {}, {}, std::nullopt, std::nullopt);
    if (!r.Aceita)
        recusa(r.Mensagem, TabSheet6, DBEdit51);
    caixa({DBEdit53, DBEdit54, DBEdit56, DBEdit57}, r.Caixas);
    if (r.Caixas == EstadoCaixa::Fechada)
        for (const char *c : {"ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS", "VALOR_PIS_NFE", "VALOR_COFINS_NFE"})
            l.FieldByName(L(c)).SetAsFloat(0);
    l.FieldByName(QStringLiteral("DESCRICAO_SITUACAO_PIS"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("CODIGO"), QStringLiteral(" OPERACAO = 'E' "), Variant(cst)));
    VerificaSituacaoDevolucao();
}

// Shared check for the credit base and the credit type. Sql must take the parameters CFOP and
// CODIGO and return the description in its first column; no row means that the code is not allowed
// for this CFOP.
void TF_NotasEntradaDetalheItemDevolucao::validaCredito(TipoCredito Tipo, const char *Sql, const char *Codigo,
                                                        const char *Descricao)
{
    DataSet &l = linha();
    const Field &cfop = l.FieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO"));
    Query q(QStringLiteral("Data_Base"));
    const bool permitido = LeLinha(q, Sql, {{"CFOP", cfop.Value()}, {"CODIGO", l.FieldByName(L(Codigo)).Value()}});
    const ResultadoCredito r =
        ValidaCreditoCFOP(Tipo, permitido ? std::optional<QString>(q.Fields(0).AsString()) : std::nullopt, cfop.AsLargeInt());
    Field &d = l.FieldByName(L(Descricao));
    // The description is set before the verdict is tested, so after a refusal the line no longer
    // shows the text of the previous code.
    r.DescricaoRotulo.isEmpty() ? d.Clear() : d.SetAsString(r.DescricaoRotulo);
    if (r.Permitido)
        return;
    // A refused base returns the focus to its box, provided the box is enabled and visible; a
    // refused type gives the message without moving the focus.
    DBEdit *caixa = Tipo == TipoCredito::Base ? DBEdit49 : nullptr;
    recusa(r.Mensagem, nullptr, caixa && caixa->isEnabled() && caixa->isVisible() ? caixa : nullptr);
}

void TF_NotasEntradaDetalheItemDevolucao::DBEdit49Exit()
{
    if (!linha().FieldByName(QStringLiteral("CODIGO_BASE_CREDITO")).AsString().isEmpty())
        validaCredito(TipoCredito::Base, ItemEntradaSQL::BaseCreditoPermitida, "CODIGO_BASE_CREDITO", "DESCRICAO_BASE_CREDITO");
}

void TF_NotasEntradaDetalheItemDevolucao::DBEdit50Exit()
{
    // Having no credit type is accepted here. The description is cleared so that it does not
    // outlive its code.
    if (linha().FieldByName(QStringLiteral("CODIGO_TIPO_CREDITO")).IsNull()) {
        linha().FieldByName(QStringLiteral("DESCRICAO_TIPO_CREDITO")).Clear();
        return;
    }
    validaCredito(TipoCredito::Tipo, ItemEntradaSQL::TipoCreditoPermitido, "CODIGO_TIPO_CREDITO", "DESCRICAO_TIPO_CREDITO");
}

void TF_NotasEntradaDetalheItemDevolucao::edtIcmsDiferidoExit()
{
    // Recomputes on each exit, without comparing against an earlier value as the watched boxes do.
    recalculaSemPisCofins();
}

// --- The recomputation ----------------------------------------------------------------------------

void TF_NotasEntradaDetalheItemDevolucao::Valor_Total()
{
    // Leaving a box on a row that is merely being viewed must not write a total into it.
    if (!editando())
        return;
    // The rule receives the whole line and the company's line of business, but the total is the
    // only figure stored here.
    linha().FieldByName(QStringLiteral("VALOR_TOTAL")).SetAsFloat(Valor_TotalDevolucao(le(linha()), ramoAtividade));
}

// Looks up the types behind the three status codes, lets the rules adjust the line's figures,
// stores them, and then sets the boxes. It takes the codes as they stand and refuses none; that is
// left to the exit handlers.
void TF_NotasEntradaDetalheItemDevolucao::VerificaSituacaoDevolucao()
{
    DataSet &l = linha();
    const TiposSituacaoItem t = ItemEntradaSQL::TiposDasSituacoes(
        l.FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_ICMS")).Value(),
        l.FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_IPI")).Value(),
        l.FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_PIS")).Value());
    const SituacoesDevolucao s{t.TipoIcms, t.TipoReducao, t.SubstituicaoTributaria,
                               t.Diferimento, t.TipoIpi, t.TipoPisCofins};
    LinhaDevolucao d = le(l);
    // The taxrules qualifier is needed: inside the class the plain name finds this method and not
    // the rule.
    const CaixasDevolucao c = taxrules::VerificaSituacaoDevolucao(d, s, true);
    grava(l, d);
    // Handled apart from the other boxes because the deferral box is given its own colour.
    if (c.DiferidoIcms != EstadoCaixa::Inalterada)
        CoresCaixas::AbreCaixa(edtIcmsDiferido, c.DiferidoIcms == EstadoCaixa::Aberta, CoresCaixas::CorMenu);
    caixa({DBEdtReducaoICMS}, c.ReducaoBaseIcms);
    caixa({DBEdtBCICMS}, c.BaseIcms);
    caixa({DBEdtBCICMSST, DBEdtAliquotaICMSST, DBEdtReducaoICMSST, DBEdtValorICMSST}, c.IcmsSt);
}

void TF_NotasEntradaDetalheItemDevolucao::recalculaSemPisCofins()
{
    // Must come first: it stores the figures adjusted for the status codes, and the recomputation
    // then reads the line afresh.
    VerificaSituacaoDevolucao();
    RecalculaImpostosDevolucao(SemPisCofins);
}

// Gathers the facts the rules cannot find in the line itself, then recomputes the taxes selected
// in Impostos and writes back the figures that changed.
void TF_NotasEntradaDetalheItemDevolucao::RecalculaImpostosDevolucao(const ImpostosDevolucao &Impostos)
{
    DataSet &l = linha();
    DataSet &n = nota();
    FatosDevolucao f;
    f.RamoAtividade = ramoAtividade;
    // The same registration is tested against two dates, the invoice's issue date and the one
    // stored in the line. The answers can differ when the registration expired between them, so
    // the rules receive both.
    f.SuframaValido = suframaValido(n, n.FieldByName(QStringLiteral("DATA_EMISSAO")).Value());
    f.SuframaValidoNaLinha = suframaValido(n, l.FieldByName(QStringLiteral("DATA_EMISSAO")).Value());
    f.BeneficioPisCofins = inteiro(n.FieldByName(QStringLiteral("BENEFICIO_PIS_COFINS")));
    f.DeduzIcmsPis = inteiro(n.FieldByName(QStringLiteral("DEDUZ_ICMS_PIS")));
    f.DeduzIcmsCofins = inteiro(n.FieldByName(QStringLiteral("DEDUZ_ICMS_COFINS")));
    {
        Query q(QStringLiteral("Data_Base"));
        LeLinha(q, OutrosItensSQL::AliquotaPisCofins,
                {{"codigo_empresa", RetornaEmpresa()},
                 {"sequencial_natureza_operacao", l.FieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).Value()},
                 {"codigo_cliente", n.FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value()},
                 {"id_classificacao_fiscal", l.FieldByName(QStringLiteral("ID_CLASSIFICACAO_FISCAL")).Value()}});
        // Collects the first column of all rows, starting again from the first because LeLinha has
        // already read from the query. Without rows the list stays empty.
        for (q.First(); !q.Eof(); q.Next())
            f.TiposParametroPisCofins.push_back(inteiro(q.Fields(0)));
    }
    // The line is read after the facts are gathered and right before the rules run, so the struct
    // holds the row's current figures.
    LinhaDevolucao d = le(l);
    taxrules::RecalculaImpostosDevolucao(d, f, Impostos);
    grava(l, d);
}
