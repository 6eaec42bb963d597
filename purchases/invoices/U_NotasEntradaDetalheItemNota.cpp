/*
 * Edits one line of an entry invoice and works out its total and tax amounts directly in the box
 * exits. The constructor binds the boxes to columns and hangs the handlers; FormShow then replays
 * the three tax-code exits so that descriptions and open boxes match the stored codes. A tax-code
 * exit looks up the taxation type of its code, opens or closes the related boxes and zeroes the
 * columns that no longer apply. The amount exits take "Valor Total" as their base, so the total
 * has to be current before they run. Handlers pass values to one another through the current
 * record, reached by linha().
 */
#include "purchases/invoices/U_NotasEntradaDetalheItemNota.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "purchases/invoices/CoresCaixas.h"
#include "purchases/invoices/ItemEntradaSQL.h"
#include "purchases/invoices/PesquisaItem.h"
#include "purchases/invoices/TributacaoEntradaSQL.h"
#include "purchases/invoices/U_NotasEntradaDetalhe.h"

#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

// Null at the start; the constructor leaves it alone, so whoever creates the form has to assign it
// before others use it.
TF_NotasEntradaDetalheItemNota *F_NotasEntradaDetalheItemNota = nullptr;

using namespace Construtores;

namespace {

// S decodes UTF-8 for labels, messages and SQL with accents; L below is for component and column
// names, which are plain ASCII.
QString S(const char *t) { return QString::fromUtf8(t); }
QString L(const char *t) { return QString::fromLatin1(t); }

// The taxation type (CODIGO_TIPO_TRIBUTACAO) of a code; 0 without a row.
int tipoTributacao(const char *Sql, const QString &Codigo)
{
    // Sql must carry a :CODIGO parameter and return a CODIGO_TIPO_TRIBUTACAO column, as both are
    // addressed by name.
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(Sql));
    q.ParamByName(QStringLiteral("CODIGO")).SetAsString(Codigo);
    q.Open();
    // The 0 for a missing row acts differently per tax: the IPI exit opens its boxes on type 1, so
    // 0 closes them, while HabilitaPisCofins closes on type 2, so 0 leaves them open.
    return q.IsEmpty() ? 0 : int(q.FieldByName(QStringLiteral("CODIGO_TIPO_TRIBUTACAO")).AsFloat());
}

// Gives a group of boxes one common state, so the rate and the amount of a tax cannot end up half
// open.
void abre(std::initializer_list<QWidget *> Caixas, bool Aberta)
{
    for (QWidget *c : Caixas)
        CoresCaixas::AbreCaixa(c, Aberta);
}

} // namespace

// Boxes come first, handlers second and look-ups last, because the later steps use the pointers
// set by the earlier ones. CodigoComBotao fills the button pointer passed as its last argument.
TF_NotasEntradaDetalheItemNota::TF_NotasEntradaDetalheItemNota(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    setObjectName(QStringLiteral("F_NotasEntradaDetalheItemNota"));
    SetCaption(S("Detalhe dos Itens  da Nota de Entrada"));
    Panel *p = Client();
    using PesquisaItem::CodigoComBotao;
    const auto campo = [](Panel *pai, const char *nome, const char *rotulo, const char *coluna) {
        return Campo(pai, L(nome), S(rotulo), L(coluna));
    };
    DBEdit1 = campo(p, "DBEdit1", "Descrição", "DESCRICAO");
    DBEdit2 = CodigoComBotao(p, "DBEdit2", "Unidade", "CODIGO_UNIDADE_MEDIDA", "DESCRICAO_UNIDADE_MEDIDA", "SpeedButton1",
                             SpeedButton1);
    DBEdit3 = campo(p, "DBEdit3", "Quantidade", "QUANTIDADE");
    DBEdit4 = campo(p, "DBEdit4", "Kg", "PESO");
    DBEdit5 = campo(p, "DBEdit5", "Valor Unitário", "VALOR_UNITARIO");
    DBEdit11 = CodigoComBotao(p, "DBEdit11", "Classificação Fiscal", "CODIGO_CLASSIFICACAO_FISCAL",
                              "DESCRICAO_CLASSIFICACAO_FISCAL", "b_classificacao_fiscal", b_classificacao_fiscal);
    // Here the column name is "Valor Total", with a space and capitals, and the handlers fetch it
    // by exactly that spelling.
    lblValorTotal = campo(p, "lblValorTotal", "Valor Total", "Valor Total");
    lblValorTotal->SetReadOnly(true);
    // The total is computed by TotalExit, so the box takes neither typing nor focus and is passed
    // over when tabbing.
    lblValorTotal->setFocusPolicy(Qt::NoFocus);

    Panel *trib = Grupo(p, S("Tributação"));
    DBEdit12 = campo(trib, "DBEdit12", "NCM", "NCM");
    lblNatureza = campo(trib, "lblNatureza", "Natureza da Operação", "NOME_NATUREZA_OPERACAO");
    lblNatureza->SetReadOnly(true);
    // Display only as well: no handler here writes the name of the operation.
    lblNatureza->setFocusPolicy(Qt::NoFocus);
    pcTrbutacao = new PageControl(trib, QStringLiteral("pcTrbutacao"));
    trib->AddRow(pcTrbutacao);
    tbsIcms = pcTrbutacao->AddSheet(QStringLiteral("tbsIcms"), QStringLiteral("ICMS"));
    tbsIpi = pcTrbutacao->AddSheet(QStringLiteral("tbsIpi"), QStringLiteral("IPI"));
    tbsPisCofins = pcTrbutacao->AddSheet(QStringLiteral("tbsPisCofins"), QStringLiteral("PIS/COFINS"));

    DBEdit9 = CodigoComBotao(tbsIcms, "DBEdit9", "Situação Tributária", "CODIGO_SITUACAO_TRIBUTARIA",
                             "DESCRICAO_SITUACAO_TRIBUTARIA", "SpeedButton2", SpeedButton2);
    // Letters typed in lower case are turned into capitals, so the look-up by code does not miss
    // for case alone.
    DBEdit9->SetCharCase(EditCharCase::UpperCase);
    DBEdit6 = campo(tbsIcms, "DBEdit6", "Alíquota (%)", "ALIQUOTA_ICMS");
    DBEdit7 = campo(tbsIcms, "DBEdit7", "Redução (%)", "REDUCAO_ICMS");
    Edt_IcmsDiferido = campo(tbsIcms, "Edt_IcmsDiferido", "ICMS Diferido (%)", "ICMS_DIFERIDO");
    dbeValorIcms = campo(tbsIcms, "dbeValorIcms", "Valor ICMS", "VALOR_ICMS_NFE");
    DBEdit10 = CodigoComBotao(tbsIpi, "DBEdit10", "Situação Tributária", "SITUACAO_TRIBUTARIA_IPI", "DESCRICAO_SITUACAO_IPI",
                              "SpeedButton3", SpeedButton3);
    DBEdit8 = campo(tbsIpi, "DBEdit8", "Alíquota (%)", "ALIQUOTA_IPI");
    dbeValorIpi = campo(tbsIpi, "dbeValorIpi", "Valor IPI", "VALOR_IPI");
    dbeBaseCreditoPisCofins = CodigoComBotao(tbsPisCofins, "dbeBaseCreditoPisCofins", "Base Crédito",
                                             "CODIGO_BASE_CREDITO_PISCOFINS", "DESC_BASE_CREDITO_PC", "btnBaseCreditoPisCofins",
                                             btnBaseCreditoPisCofins);
    dbeTipoCreditoPisCofins = CodigoComBotao(tbsPisCofins, "dbeTipoCreditoPisCofins", "Tipo Crédito",
                                             "CODIGO_TIPO_CREDITO_PISCOFINS", "DESC_TIPO_CREDITO_PC", "btnTipoCreditoPisCofins",
                                             btnTipoCreditoPisCofins);
    dbeSituacaoTributariaPisCofins = CodigoComBotao(tbsPisCofins, "dbeSituacaoTributariaPisCofins", "Situação Tributária",
                                                    "SITUACAO_TRIBUTARIA_PIS", "ST_PIS_COFINS",
                                                    "btnSituacaoTributariaPisCofins", btnSituacaoTributariaPisCofins);
    dbeBaseCalculoPisCofins = campo(tbsPisCofins, "dbeBaseCalculoPisCofins", "Base Cálculo", "BASE_CALCULO_PIS");
    dbeAliquotaPis = campo(tbsPisCofins, "dbeAliquotaPis", "Alíquota PIS (%)", "ALIQUOTA_PERCENTUAL_PIS");
    dbeAliquotaCofins = campo(tbsPisCofins, "dbeAliquotaCofins", "Alíquota COFINS (%)", "ALIQUOTA_PERCENTUAL_COFINS");
    dbeValorPis = campo(tbsPisCofins, "dbeValorPis", "Valor PIS", "VALOR_PIS_NFE");
    dbeValorCofins = campo(tbsPisCofins, "dbeValorCofins", "Valor COFINS", "VALOR_COFINS_NFE");
    dbeCreditoPresumidoPisCofins =
        campo(tbsPisCofins, "dbeCreditoPresumidoPisCofins", "Crédito Presumido (%)", "CRED_PRESUMIDO_PISCOFINS");

    // Any of the three can change the total: price always counts, and the unit decides whether
    // weight or quantity does.
    for (DBEdit *e : {DBEdit3, DBEdit4, DBEdit5})
        e->OnExit = [this](QObject *) { TotalExit(); };
    DBEdit6->OnExit = [this](QObject *) { DBEdit6Exit(); };
    // Rate and deferral feed the same ICMS amount, so they share one handler.
    Edt_IcmsDiferido->OnExit = DBEdit6->OnExit;
    DBEdit8->OnExit = [this](QObject *) { DBEdit8Exit(); };
    dbeAliquotaPis->OnExit = [this](QObject *) { dbeAliquotaPisExit(); };
    dbeAliquotaCofins->OnExit = [this](QObject *) { dbeAliquotaCofinsExit(); };
    DBEdit9->OnExit = [this](QObject *) { DBEdit9Exit(); };
    DBEdit10->OnExit = [this](QObject *) { DBEdit10Exit(); };
    dbeSituacaoTributariaPisCofins->OnExit = [this](QObject *) { dbeSituacaoTributariaPisCofinsExit(); };
    dbeBaseCreditoPisCofins->OnExit = [this](QObject *) { dbeBaseCreditoPisCofinsExit(); };
    dbeTipoCreditoPisCofins->OnExit = [this](QObject *) { dbeTipoCreditoPisCofinsExit(); };
    DBEdit11->OnExit = [this](QObject *) { DBEdit11Exit(); };
    DBEdit2->OnExit = [this](QObject *) { DBEdit2Exit(); };
    // Changing page moves the focus too, so the clerk can type at once on the page just opened.
    pcTrbutacao->OnChange = [this](QObject *) { pcTrbutacaoChange(); };

    // Liga takes a function that yields the SQL; this wraps the fixed texts. The captured pointer
    // refers to static text, so it outlives the constructor.
    const auto sql = [](const char *t) { return [t] { return S(t); }; };
    using PesquisaItem::Liga;
    Liga(this, SpeedButton1, DBEdit2,
         sql(OutrosItensSQL::PesquisaUnidade),
         1, 1, {QStringLiteral("CODIGO_UNIDADE_MEDIDA")});
    Liga(this, SpeedButton2, DBEdit9,
         sql("SELECT /*PRG# 6975*/ CODIGO_SITUACAO_TRIBUTARIA \"Código\", DESCRICAO \"Descrição\" FROM "
             "KAVRO_FIS.SITUACAO_TRIBUTARIA"),
         1, 2, {QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA")});
    Liga(this, SpeedButton3, DBEdit10,
         sql("SELECT /*PRG# 6975*/ CODIGO \"Código\", DESCRICAO \"Descrição\" FROM KAVRO_FIS.SITUACAO_TRIBUTARIA_IPI"),
         1, 2, {QStringLiteral("SITUACAO_TRIBUTARIA_IPI")});
    Liga(this, b_classificacao_fiscal, DBEdit11,
         sql("Select /*PRG# 6975*/ CODIGO_CLASSIFICACAO \"Código\", SUBSTR(DESCRICAO, 1, 250) \"Descrição\" From "
             "Kavro_Fis.CLASSIFICACAO_FISCAL"),
         1, 2, {QStringLiteral("CODIGO_CLASSIFICACAO_FISCAL")});
    Liga(this, btnBaseCreditoPisCofins, dbeBaseCreditoPisCofins,
         sql(OutrosItensSQL::PesquisaBaseCredito),
         1, 2, {QStringLiteral("CODIGO_BASE_CREDITO_PISCOFINS")});
    Liga(this, btnTipoCreditoPisCofins, dbeTipoCreditoPisCofins,
         sql("SELECT /*PRG #1757*/ codigo_credito \"Código\",       descricao \"Descrição\"           FROM "
             "kavro_fis.tipo_credito_pis_cofins  ORDER BY \"Código\" "),
         1, 2, {QStringLiteral("CODIGO_TIPO_CREDITO_PISCOFINS")});
    // One box stands for both taxes, so the look-up names the PIS and the COFINS column together.
    // The exit handler clears the same two columns when the box is emptied.
    Liga(this, btnSituacaoTributariaPisCofins, dbeSituacaoTributariaPisCofins,
         sql(" SELECT /*PRG #4489*/             codigo \"Código\",              SUBSTR(descricao,1,254) "
             "\"Descrição\"    FROM kavro_fis.situacao_tributaria_pis_cofins   WHERE operacao = 'E'   order by "
             "\"Código\""),
         1, 2, {QStringLiteral("SITUACAO_TRIBUTARIA_PIS"), QStringLiteral("SITUACAO_TRIBUTARIA_COFINS")});

    // Lines come with the invoice: the window only changes them.
    B_Novo->setVisible(false);
    Novo1->SetVisible(false);
}

// The one way to the record for the handlers. MainTable must be assigned before any of them runs.
DataSet &TF_NotasEntradaDetalheItemNota::linha() const { return *MainTable; }

double TF_NotasEntradaDetalheItemNota::valor(const char *Campo) const
{
    return linha().FieldByName(L(Campo)).AsFloat();
}

// The base opening has to come first, because the replayed exits read the current record. They
// write to it as well: descriptions are refreshed, and the columns of closed boxes are set to zero
// just as after a normal exit.
void TF_NotasEntradaDetalheItemNota::FormShow(QObject *Sender)
{
    // In place before the base FormShow runs, so that code already finds the first box.
    FirstTabField = DBEdit2;
    TF_DetailGrid5::FormShow(Sender);
    // Quantity, weight and price open for authorised users alone; without a Detalhe nobody counts
    // as authorised.
    CoresCaixas::AbreValores({DBEdit3, DBEdit4, DBEdit5}, Detalhe && Detalhe->usuario_autorizado_alterar_notas());
    // The stored codes decide descriptions and boxes; a refused IPI code
    // leaves the rest of the opening undone (the window stays usable).
    DBEdit9Exit();
    DBEdit10Exit();
    dbeSituacaoTributariaPisCofinsExit();
    pcTrbutacao->SetActivePage(tbsIcms);
    // Focus goes to the unit box only if it can take it, as a disabled or hidden widget cannot
    // receive typing.
    if (DBEdit2->isEnabled() && DBEdit2->isVisible())
        DBEdit2->setFocus();
}

// The gate comes first, so a line that VerificaRegistroAlterado turns down keeps its stored total.
// Past it, just the total is written; the tax amounts belong to their own exits.
void TF_NotasEntradaDetalheItemNota::TotalExit()
{
    if (!VerificaRegistroAlterado(MainTable))
        return;
    // Goods in "KG" are priced by weight, others by count. At a price of 12 with 10 pieces
    // weighing 250, the total is 3000 for KG and 120 for another unit.
    const bool porQuilo = linha().FieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).AsString() == QLatin1String("KG");
    linha().FieldByName(QStringLiteral("Valor Total"))
        .SetAsFloat(valor("VALOR_UNITARIO") * (porQuilo ? valor("PESO") : valor("QUANTIDADE")));
}

// The rate is a percentage of the total: 18 on 1000 gives 180. With a deferral of 40 the amount
// becomes (1 - 0.40) * 180 = 108.
void TF_NotasEntradaDetalheItemNota::DBEdit6Exit()
{
    double icms = valor("ALIQUOTA_ICMS") * valor("Valor Total") / 100;
    // The deferred share is taken off the tax and not off the base. A deferral of 100 brings the
    // amount to zero, and one of 0 leaves it whole.
    if (valor("ICMS_DIFERIDO") > 0)
        icms = (1 - valor("ICMS_DIFERIDO") / 100) * icms;
    linha().FieldByName(QStringLiteral("VALOR_ICMS_NFE")).SetAsFloat(icms);
}

// A rate of 5 on a total of 1000 gives 50. The amount is overwritten on each exit from the rate
// box, so a value typed by hand lasts until then.
void TF_NotasEntradaDetalheItemNota::DBEdit8Exit()
{
    linha().FieldByName(QStringLiteral("VALOR_IPI")).SetAsFloat(valor("ALIQUOTA_IPI") * valor("Valor Total") / 100);
}

// Uses the line total as base, and not BASE_CALCULO_PIS: 1.65 on 2000 gives 33.
void TF_NotasEntradaDetalheItemNota::dbeAliquotaPisExit()
{
    linha().FieldByName(QStringLiteral("VALOR_PIS_NFE"))
        .SetAsFloat(valor("ALIQUOTA_PERCENTUAL_PIS") * valor("Valor Total") / 100);
}

// Same formula for COFINS: 7.6 on 2000 gives 152. The two taxes have separate exits, so changing
// one rate leaves the other amount alone.
void TF_NotasEntradaDetalheItemNota::dbeAliquotaCofinsExit()
{
    linha().FieldByName(QStringLiteral("VALOR_COFINS_NFE"))
        .SetAsFloat(valor("ALIQUOTA_PERCENTUAL_COFINS") * valor("Valor Total") / 100);
}

// Turns the ICMS code into a description, a set of open boxes and, for types other than 1, zeroed
// amounts. It runs at opening as well as on leaving the box.
void TF_NotasEntradaDetalheItemNota::DBEdit9Exit()
{
    DataSet &l = linha();
    const QString cst = l.FieldByName(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA")).AsString();
    const Variant descricao = RetornaValorCampo(QStringLiteral("KAVRO_FIS.SITUACAO_TRIBUTARIA"), QStringLiteral("DESCRICAO"),
                                                QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA"), QString(), Variant(cst));
    // Written before the test below, so an unknown code shows an empty description and not that of
    // the former code.
    l.FieldByName(QStringLiteral("DESCRICAO_SITUACAO_TRIBUTARIA")).SetValue(descricao);
    // An unknown code changes nothing else.
    if (descricao.isNull())
        return;
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(ItemEntradaSQL::SituacaoIcms));
    q.ParamByName(QStringLiteral("CODIGO")).SetAsString(cst);
    q.Open();
    // Both numbers fall back to 0 without a row, which leads to the closed and zeroed case.
    const int tipo = q.IsEmpty() ? 0 : int(q.FieldByName(QStringLiteral("CODIGO_TIPO_TRIBUTACAO")).AsFloat());
    const int diferimento = q.IsEmpty() ? 0 : int(q.FieldByName(QStringLiteral("DIFERIMENTO")).AsFloat());
    // Receives the deferral box and its field together. It must run before the type test: for
    // other types the box is closed again further down, and that has to be the last word.
    HabilitaDiferimento(cst, Edt_IcmsDiferido, &l.FieldByName(QStringLiteral("ICMS_DIFERIDO")), diferimento);
    // Type 1 is the case in which the clerk works rate and amount.
    abre({DBEdit6, dbeValorIcms}, tipo == 1);
    // For type 1 the deferral box keeps the state just set, and the stored amounts are not
    // touched.
    if (tipo == 1)
        return;
    CoresCaixas::AbreCaixa(Edt_IcmsDiferido, false);
    // Without this, a line changed from type 1 would keep figures behind closed boxes: a rate of
    // 18 and an amount of 180 both become 0.
    for (const char *c : {"ALIQUOTA_ICMS", "VALOR_ICMS_NFE", "ICMS_DIFERIDO"})
        l.FieldByName(L(c)).SetAsFloat(0);
}

// Stricter than the ICMS exit: a code that yields no description is refused with a message, and
// nothing after that point is done.
void TF_NotasEntradaDetalheItemNota::DBEdit10Exit()
{
    DataSet &l = linha();
    const Field &cst = l.FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_IPI"));
    Field &descricao = l.FieldByName(QStringLiteral("DESCRICAO_SITUACAO_IPI"));
    if (!cst.IsNull())
        descricao.SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIS.SITUACAO_TRIBUTARIA_IPI"), QStringLiteral("DESCRICAO"),
                                             QStringLiteral("CODIGO"), QString(), cst.Value()));
    // The test looks at the description and not at the code, so a code missing from the table is
    // caught by its empty result.
    if (descricao.IsNull()) {
        Dialogs::MessageDlg(S("Situação Tributária do IPI inválida!"), MsgDlgType::Error, mbOK);
        FocaControle(DBEdit10);
        // Thrown before boxes and amounts are touched, so a refused code leaves them as they were.
        // Since FormShow calls this method, the exception ends that routine too.
        throw Abort();
    }
    // Reads the type by a second query, as the description search returns one column only.
    const bool tributado = tipoTributacao(ItemEntradaSQL::SituacaoIpi, cst.AsString()) == 1;
    abre({DBEdit8, dbeValorIpi}, tributado);
    // Closed boxes must not hide a rate or an amount, so both go to zero for a type other than 1.
    if (!tributado)
        for (const char *c : {"ALIQUOTA_IPI", "VALOR_IPI"})
            l.FieldByName(L(c)).SetAsFloat(0);
}

// Handles the one code box for PIS and COFINS: first the description, then the open state of the
// rates and amounts that depend on the code.
void TF_NotasEntradaDetalheItemNota::dbeSituacaoTributariaPisCofinsExit()
{
    DataSet &l = linha();
    if (!l.FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_PIS")).AsString().isEmpty()) {
        l.FieldByName(QStringLiteral("ST_PIS_COFINS"))
            .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS"),
                                        QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO"),
                                        QStringLiteral(" OPERACAO = 'E' "),
                                        l.FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_PIS")).Value()));
    } else {
        // The three are cleared together so that no COFINS code or description is left without its
        // PIS code.
        for (const char *c : {"SITUACAO_TRIBUTARIA_PIS", "SITUACAO_TRIBUTARIA_COFINS", "ST_PIS_COFINS"})
            l.FieldByName(L(c)).Clear();
    }
    // Runs for an emptied code as well, and reads the field again so that it sees the cleared
    // value. If no row matches, the type is 0 and the boxes open.
    HabilitaPisCofins(l.FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_PIS")).AsString());
}

// The test is the reverse of the ICMS and IPI ones: those open on type 1, this closes on type 2. A
// code of another type, or one without a row, leaves rates and amounts open.
void TF_NotasEntradaDetalheItemNota::HabilitaPisCofins(const QString &Situacao)
{
    // Only a code not taxed (type 2) closes the boxes here.
    const bool aberta = tipoTributacao(ItemEntradaSQL::SituacaoPisCofins, Situacao) != 2;
    abre({dbeAliquotaPis, dbeAliquotaCofins, dbeValorPis, dbeValorCofins}, aberta);
    if (aberta)
        return;
    // Clears the figures that a code of type 2 must not carry. The presumed credit goes to zero
    // with them although its box is not among those closed above, and the base is left as it is.
    for (const char *c : {"ALIQUOTA_PERCENTUAL_PIS", "VALOR_PIS_NFE", "ALIQUOTA_PERCENTUAL_COFINS", "VALOR_COFINS_NFE",
                          "CRED_PRESUMIDO_PISCOFINS"})
        linha().FieldByName(L(c)).SetAsFloat(0);
}

namespace {

// A credit code's description, or both cleared with an empty box.
void descreveCredito(DataSet &l, const char *Tabela, const char *Codigo, const char *Descricao)
{
    // An empty text is turned into a real null, so the record does not hold a blank code beside a
    // cleared description.
    if (l.FieldByName(L(Codigo)).AsString().isEmpty()) {
        l.FieldByName(L(Codigo)).Clear();
        l.FieldByName(L(Descricao)).Clear();
        return;
    }
    // No message is given for a code that is not found; the description simply takes the result of
    // the search.
    l.FieldByName(L(Descricao))
        .SetValue(RetornaValorCampo(L(Tabela), QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_CREDITO"), QString(),
                                    l.FieldByName(L(Codigo)).Value()));
}

} // namespace

void TF_NotasEntradaDetalheItemNota::dbeBaseCreditoPisCofinsExit()
{
    descreveCredito(linha(), "KAVRO_FIS.BASE_CREDITO_PIS_COFINS",
                    "CODIGO_BASE_CREDITO_PISCOFINS", "DESC_BASE_CREDITO_PC");
}

void TF_NotasEntradaDetalheItemNota::dbeTipoCreditoPisCofinsExit()
{
    descreveCredito(linha(), "KAVRO_FIS.TIPO_CREDITO_PIS_COFINS",
                    "CODIGO_TIPO_CREDITO_PISCOFINS", "DESC_TIPO_CREDITO_PC");
}

// Keeps three fields in step: the code the clerk sees, its description and the internal ID. The ID
// has no box here, so this exit is what keeps it matching the code.
void TF_NotasEntradaDetalheItemNota::DBEdit11Exit()
{
    DataSet &l = linha();
    const Field &codigo = l.FieldByName(QStringLiteral("CODIGO_CLASSIFICACAO_FISCAL"));
    Field &descricao = l.FieldByName(QStringLiteral("DESCRICAO_CLASSIFICACAO_FISCAL"));
    Field &id = l.FieldByName(QStringLiteral("ID_CLASSIFICACAO_FISCAL"));
    // Clearing the code has to clear the ID too, or the line would still point to the former
    // classification.
    if (codigo.IsNull()) {
        descricao.Clear();
        id.Clear();
        return;
    }
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(OutrosItensSQL::ClassificacaoFiscal));
    q.ParamByName(QStringLiteral("CODIGO")).SetValue(codigo.Value());
    q.Open();
    // An unknown code gets neither description nor ID, but the typed code itself stays in its box.
    descricao.SetValue(q.IsEmpty() ? Variant() : q.FieldByName(QStringLiteral("DESCRICAO")).Value());
    id.SetValue(q.IsEmpty() ? Variant() : q.FieldByName(QStringLiteral("ID_CLASSIFICACAO_FISCAL")).Value());
}

void TF_NotasEntradaDetalheItemNota::DBEdit2Exit()
{
    DataSet &l = linha();
    const Field &unidade = l.FieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA"));
    // An empty unit leaves the description field alone; it is not cleared here.
    if (unidade.IsNull())
        return;
    l.FieldByName(QStringLiteral("DESCRICAO_UNIDADE_MEDIDA"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_MAT.UNIDADE_MEDIDA"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QString(), unidade.Value()));
}

// Picks the code box that leads each page: ICMS and IPI start at their tax code, PIS/COFINS at the
// credit base.
void TF_NotasEntradaDetalheItemNota::pcTrbutacaoChange()
{
    TabSheet *aba = pcTrbutacao->ActivePage();
    // The last branch is the fallback, so a further page would also send the focus to the credit
    // base until it gets a case of its own.
    DBEdit *caixa = aba == tbsIcms ? DBEdit9 : aba == tbsIpi ? DBEdit10 : dbeBaseCreditoPisCofins;
    if (caixa->isEnabled() && caixa->isVisible())
        caixa->setFocus();
}
