// The ICMS rate difference (DIFAL) of a purchase-invoice item: the group
// "Diferencial de Alíquota" of the "ICMS" tab (rate difference, base and value
// by the method the rules choose) and the "DIFAL" tab (the split of the
// difference between the states and the poverty fund, worked out by
// "Calcular"). The method and the arithmetic come from purchases/taxrules
// (DifalItem, U_NotaEntradaRotinas); the base and value functions run on the
// server (kavro_mat.pkg_item_entrada).
#include "purchases/invoices/U_NotasEntradaDetalheItemTributos.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "purchases/invoices/ItemEntradaSQL.h"
#include "purchases/invoices/U_NotasEntradaDetalheItem.h"
#include "purchases/taxrules/DifalItem.h"

#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Dialogs.h"

using namespace Construtores;
using namespace taxrules;

namespace {

// Decodes as UTF-8 because captions such as "Alíquota UF Término" and the recalculation question
// carry accents. Component and column names are plain ASCII and go through fromLatin1.
QString S(const char *t) { return QString::fromUtf8(t); }

// The seven parameters are bound by name in CalculaBaseDifal and the single result column is read
// by position, so renaming a parameter here means renaming it there too.
const char *const BaseDifal = R"(SELECT /*PRG# 6775*/ kavro_mat.pkg_item_entrada__calcula_base_dif_aliquota(
       :p_forma_calculo_difal, :p_valor_mercadoria, :p_diferencial_aliquota, :p_aliquota_estado_origem,
       :p_aliquota_icms_interno, :p_libera_base_dif_aliquota, :p_base_diferencial_aliquota) BASE_DIFERENCIAL_ALIQUOTA
  FROM kavro.dual)";
// Takes the base as an input, so the base has to be settled before this runs. The list order
// differs from the base query's, which does no harm because binding is by name.
const char *const ValorDifal = R"(SELECT /*PRG# 6775*/ kavro_mat.pkg_item_entrada__calcula_valor_dif_aliquota(
       :p_forma_calculo_difal, :p_valor_mercadoria, :p_base_diferencial_aliquota, :p_diferencial_aliquota,
       :p_aliquota_icms_interno, :p_aliquota_estado_origem) VALOR_DIFERENCIAL_ALIQUOTA
  FROM kavro.dual)";

// The cast to text delivers the start setting as a string, the form in which formaCalculoDifal
// reads it and hands it to the rules.
const char *const ConfiguracaoDifal = R"(SELECT /*PRG# 6775*/ ATIVA_NOTA_ENTRADA_UNIFICADA,
       INICIO_IMPOSTO_ENTRADA_AUTO::text INICIO_IMPOSTO_ENTRADA_AUTO
  FROM KAVRO.CONFIG_KAVRO)";
// The rules of the invoice's state pair and category, in the database's order.
const char *const RegrasDifal = R"(SELECT /*PRG# 6775*/ UF_ORIGEM, UF_DESTINO, SEQUENCIAL_CATEGORIA_ENTRADA,
       DATA_INICIAL, DATA_FINAL, NATUREZA_ESTABELECIMENTO, ENQUADRAMENTO_ESTABELECIMENTO, ID_CLASSIFICACAO_FISCAL,
       CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, DIFAL_FORMA_CALCULO
  FROM KAVRO_FIS.PARAMETRO_IMP_ENT_ICMS
 WHERE UF_ORIGEM = :UF_ORIGEM AND UF_DESTINO = :UF_DESTINO
   AND SEQUENCIAL_CATEGORIA_ENTRADA = :SEQUENCIAL_CATEGORIA_ENTRADA)";
// Goes through the classification registered on the product, not the one typed on the item, and
// gives a row only when that classification is flagged as an exception.
const char *const ExcecaoDoProduto = R"(SELECT /*PRG# 6775*/ CF.FORMA_CALCULO_DIFAL
  FROM KAVRO_MAT.MATERIAL M
  JOIN KAVRO_FIS.CLASSIFICACAO_FISCAL CF ON CF.ID_CLASSIFICACAO_FISCAL = M.ID_CLASSIFICACAO_FISCAL
 WHERE M.CODIGO_MATERIAL = :CODIGO_MATERIAL AND CF.POSSUI_EXCECAO_REGRA_DIFAL = 1)";
const char *const FormaDoFornecedor = R"(SELECT /*PRG# 6775*/ FORMA_CALCULO_DIFAL FROM KAVRO_MAT.FORNECEDOR
 WHERE CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR)";

// Keeps a null code apart from code 0. AsLargeInt alone would leave the rules unable to tell an
// unset criterion from a real zero.
std::optional<qint64> numero(const Field &f)
{
    return f.IsNull() ? std::nullopt : std::optional<qint64>(f.AsLargeInt());
}
// Same distinction for rates and percentages: a rate of 0 reaches the rules as 0, an unfilled one
// as no value.
std::optional<double> opcional(const Field &f)
{
    return f.IsNull() ? std::nullopt : std::optional<double>(f.AsFloat());
}
// Only null becomes "no value"; any other text is passed on untrimmed.
std::optional<QString> texto(const Field &f)
{
    return f.IsNull() ? std::nullopt : std::optional<QString>(f.AsString());
}

// The DIFAL base and value functions of the server.
class FuncoesDifalDoBanco : public FuncoesDifal
{
public:
    // Each call is one round trip with its own query, and a result without rows counts as a base
    // of 0. The origin rate comes before the internal rate here, while CalculaValorDifal takes
    // them the other way round; both are doubles, so the compiler won't catch a swap.
    double CalculaBaseDifal(const QString &Forma, double ValorMercadoria, double Diferencial, double AliquotaOrigem,
                            double AliquotaInterna, int LiberaBase, double BaseAtual) override
    {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(S(BaseDifal));
        q.ParamByName(QStringLiteral("p_forma_calculo_difal")).SetAsString(Forma);
        q.ParamByName(QStringLiteral("p_valor_mercadoria")).SetAsFloat(ValorMercadoria);
        q.ParamByName(QStringLiteral("p_diferencial_aliquota")).SetAsFloat(Diferencial);
        q.ParamByName(QStringLiteral("p_aliquota_estado_origem")).SetAsFloat(AliquotaOrigem);
        q.ParamByName(QStringLiteral("p_aliquota_icms_interno")).SetAsFloat(AliquotaInterna);
        q.ParamByName(QStringLiteral("p_libera_base_dif_aliquota")).SetAsInteger(LiberaBase);
        q.ParamByName(QStringLiteral("p_base_diferencial_aliquota")).SetAsFloat(BaseAtual);
        q.Open();
        return q.IsEmpty() ? 0 : q.Fields(0).AsFloat();
    }
    // Multiplies nothing locally: the value is whatever the server returns for this base, or 0
    // without a row. Mind the argument order, internal rate first and origin rate last.
    double CalculaValorDifal(const QString &Forma, double ValorMercadoria, double Base, double Diferencial,
                             double AliquotaInterna, double AliquotaOrigem) override
    {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(S(ValorDifal));
        q.ParamByName(QStringLiteral("p_forma_calculo_difal")).SetAsString(Forma);
        q.ParamByName(QStringLiteral("p_valor_mercadoria")).SetAsFloat(ValorMercadoria);
        q.ParamByName(QStringLiteral("p_base_diferencial_aliquota")).SetAsFloat(Base);
        q.ParamByName(QStringLiteral("p_diferencial_aliquota")).SetAsFloat(Diferencial);
        q.ParamByName(QStringLiteral("p_aliquota_icms_interno")).SetAsFloat(AliquotaInterna);
        q.ParamByName(QStringLiteral("p_aliquota_estado_origem")).SetAsFloat(AliquotaOrigem);
        q.Open();
        return q.IsEmpty() ? 0 : q.Fields(0).AsFloat();
    }
};

} // namespace

// Creates the "DIFAL" tab's boxes and button, then wires them together with controls it does not
// create: the base box, its release mark, the two rate boxes and the page control. Those are
// dereferenced here, so they must exist before this is called.
void TributosItem::criaDifal()
{
    Panel *aba = J->TabDifal;
    const auto campo = [aba](const char *nome, const char *rotulo, const char *coluna) {
        return Campo(aba, QString::fromLatin1(nome), S(rotulo), QString::fromLatin1(coluna));
    };
    edtDifaBaseCalcUFTermino = campo("edtDifaBaseCalcUFTermino", "Base Calc. UF Término", "DIFAL_BASE_ICMS_DESTINO");
    edtDifaAliquotaUFTermino = campo("edtDifaAliquotaUFTermino", "Alíquota UF Término", "DIFAL_ALIQUOTA_ICMS_DESTINO");
    edtDifaAliqReducaoUFTermino =
        campo("edtDifaAliqReducaoUFTermino", "Alíq. Redução UF Término", "DIFAL_ALIQUOTA_REDUCAO_DESTINO");
    edtDifaPercentualPartilha = campo("edtDifaPercentualPartilha", "Percentual Partilha", "DIFAL_PERCENTUAL_PARTILHA");
    edtDifaAliquotaInterestadual =
        campo("edtDifaAliquotaInterestadual", "Alíquota InterEstadual", "DIFAL_ALIQUOTA_INTERESTADUAL");
    edtDifaValorIcmsInicio = campo("edtDifaValorIcmsInicio", "Valor ICMS Início", "DIFAL_VALOR_ICMS_INICIO");
    edtDifaValorIcmsTermino = campo("edtDifaValorIcmsTermino", "Valor ICMS Término", "DIFAL_VALOR_ICMS_DESTINO");
    edtDifaPercentualPobreza = campo("edtDifaPercentualPobreza", "% Combate Pobreza", "DIFAL_PERCENTUAL_POBREZA");
    edtDifaValorCombatePobreza =
        campo("edtDifaValorCombatePobreza", "Valor Combate Pobreza", "DIFAL_VALOR_COMBATE_POBREZA");
    btnCalculoDifal = Botao(Barra(aba), QStringLiteral("btnCalculoDifal"), QStringLiteral("Calcular"));

    btnCalculoDifal->OnClick = [this](QObject *) { btnCalculoDifalClick(); };
    edtDifaValorCombatePobreza->OnExit = [this](QObject *) { edtDifaValorCombatePobrezaExit(); };
    // A click by the user passes true, allowing a recomputation; with false the method would only
    // refresh the access to the base box.
    chkliberadifaliq->OnClick = [this](QObject *) { chkliberadifaliqClick(true); };
    // Unlike the rate boxes below, leaving the base box recomputes even when nothing was typed.
    // The rate difference is refreshed first because the base and value calculation reads it from
    // the item.
    DBEditbasedif->OnExit = [this](QObject *) {
        AtualizaDiferencialAliquota();
        VerificaDiferencialAliquota();
    };
    // The rates of the group: only a change recomputes the difference.
    for (const auto &[caixa, coluna] : {std::pair{Edt_AliquotaEstadoOrigem, "ALIQUOTA_ESTADO_ORIGEM"},
                                        std::pair{DBEdit37, "ALIQUOTA_ICMS_INTERNO"}}) {
        // Remembers the column's value on entry, one pair per box, so the two rates do not
        // overwrite each other's starting value.
        caixa->OnEnter = [this, caixa, coluna](QObject *) { par(caixa).Old = valor(coluna); };
        caixa->OnExit = [this, caixa, coluna](QObject *) {
            Par &p = par(caixa);
            p.New = valor(coluna);
            // Entering with 12 and leaving with 12 stops here, so tabbing through the box rewrites
            // neither the difference nor the base and value. Going from 12 to 7 runs both steps
            // below.
            if (p.New == p.Old)
                return;
            AtualizaDiferencialAliquota();
            VerificaDiferencialAliquota();
        };
    }
    // Puts the cursor in the first box of the tab, but only when the "DIFAL" tab is the one now
    // showing and the box accepts input.
    const auto mostra = [this](QObject *) {
        if (J->PageControl2->ActivePage() == J->TabDifal && edtDifaBaseCalcUFTermino->isEnabled())
            edtDifaBaseCalcUFTermino->setFocus();
    };
    // OnChange holds one handler, so the one already installed is copied before being replaced and
    // is called first from the new one. It may be unset, hence the test before the call. A later
    // plain assignment to OnChange would drop both.
    const NotifyEvent anterior = J->PageControl2->OnChange;
    J->PageControl2->OnChange = [anterior, mostra](QObject *s) {
        if (anterior)
            anterior(s);
        mostra(s);
    };
}

// Stores only the rate difference, with null rates passed on as absent. The base and value stay as
// they were until VerificaDiferencialAliquota runs, which is why the handlers call the two in this
// order.
void TributosItem::AtualizaDiferencialAliquota()
{
    if (!editando())
        return;
    DataSet &i = item();
    i.FieldByName(QStringLiteral("DIFERENCIAL_ALIQUOTA"))
        .SetAsFloat(CalculaDiferencialAliquota(opcional(i.FieldByName(QStringLiteral("ALIQUOTA_ICMS_INTERNO"))),
                                               opcional(i.FieldByName(QStringLiteral("ALIQUOTA_ESTADO_ORIGEM")))));
}

// Gate before the costly calculation: product, fiscal classification, CFOP and CST all feed the
// choice of method, so if one is null or just blanks the item keeps its present method, base and
// value.
void TributosItem::VerificaDiferencialAliquota()
{
    if (!editando())
        return;
    for (const char *c : {"CODIGO_MATERIAL", "ID_CLASSIFICACAO_FISCAL", "CODIGO_NATUREZA_OPERACAO", "CODIGO_SITUACAO_TRIBUTARIA"})
        if (item().FieldByName(QString::fromLatin1(c)).AsString().trimmed().isEmpty())
            return;
    AplicaDiferencialAliquota();
}

// Gathers the key (item, invoice, company state) and the facts (settings, rules, product
// exception, supplier), then leaves the choice to RetornaFormaCalculoDifal. It runs five queries
// per call with no caching and writes nothing; the callers store the result.
QString TributosItem::formaCalculoDifal()
{
    DataSet &i = item();
    DataSet &n = nota();
    ChaveFormaDifal K;
    K.Cst = i.FieldByName(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA")).AsString();
    K.UfOrigem = n.FieldByName(QStringLiteral("UF_CLIENTE_FORNECEDOR")).AsString();
    {
        // The destination is the company's state, found through the invoice number, while the
        // origin is the supplier's or customer's state held on the invoice. Without a row the
        // destination stays empty.
        Query uf(QStringLiteral("Data_Base"));
        uf.SQL.SetText(S(ItemEntradaSQL::EstadoEmpresaEFrete));
        uf.ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).SetValue(n.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value());
        uf.Open();
        K.UfDestino = uf.IsEmpty() ? QString() : uf.FieldByName(QStringLiteral("UF_EMPRESA")).AsString();
    }
    // Drops the time of day, as is done for the rules' start and end dates, so that periods
    // compare by whole days.
    K.DataEntrada = n.FieldByName(QStringLiteral("DATA_ENTRADA")).AsDateTime().toQDate();
    K.Cfop = numero(i.FieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")));
    K.IdClassificacaoFiscal = numero(i.FieldByName(QStringLiteral("ID_CLASSIFICACAO_FISCAL")));
    K.Enquadramento = numero(n.FieldByName(QStringLiteral("ENQUADRAMENTO")));
    K.Natureza = numero(n.FieldByName(QStringLiteral("NATUREZA_ESTABELECIMENTO")));
    K.SequencialCategoriaEntrada = n.FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).AsLargeInt();

    FatosFormaDifal F;
    Query c(QStringLiteral("Data_Base"));
    c.SQL.SetText(S(ConfiguracaoDifal));
    c.Open();
    // Without a settings row both facts keep their defaults and the choice goes on.
    if (!c.IsEmpty()) {
        F.AtivaNotaEntradaUnificada = opcional(c.FieldByName(QStringLiteral("ATIVA_NOTA_ENTRADA_UNIFICADA")));
        F.InicioImpostoEntradaAuto = c.FieldByName(QStringLiteral("INICIO_IMPOSTO_ENTRADA_AUTO")).AsString();
    }
    Query r(QStringLiteral("Data_Base"));
    r.SQL.SetText(S(RegrasDifal));
    r.ParamByName(QStringLiteral("UF_ORIGEM")).SetAsString(K.UfOrigem);
    r.ParamByName(QStringLiteral("UF_DESTINO")).SetAsString(K.UfDestino);
    // The number is bound as a double, which holds whole numbers exactly up to 2^53.
    r.ParamByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).SetAsFloat(double(K.SequencialCategoriaEntrada));
    r.Open();
    // The query filters by state pair and category only. Dates, establishment, classification,
    // CFOP and CST are copied for every row and left for the rules to match, in the order the rows
    // arrive.
    for (r.First(); !r.Eof(); r.Next()) {
        const auto f = [&r](const char *c) -> const Field & { return r.FieldByName(QString::fromLatin1(c)); };
        RegraDifal g;
        g.UfOrigem = f("UF_ORIGEM").AsString();
        g.UfDestino = f("UF_DESTINO").AsString();
        g.SequencialCategoriaEntrada = f("SEQUENCIAL_CATEGORIA_ENTRADA").AsLargeInt();
        // A null limit is not converted; the rule keeps its default date, so an open-ended period
        // is not mistaken for a real day.
        if (!f("DATA_INICIAL").IsNull())
            g.DataInicial = f("DATA_INICIAL").AsDateTime().toQDate();
        if (!f("DATA_FINAL").IsNull())
            g.DataFinal = f("DATA_FINAL").AsDateTime().toQDate();
        g.NaturezaEstabelecimento = numero(f("NATUREZA_ESTABELECIMENTO"));
        g.EnquadramentoEstabelecimento = numero(f("ENQUADRAMENTO_ESTABELECIMENTO"));
        g.IdClassificacaoFiscal = numero(f("ID_CLASSIFICACAO_FISCAL"));
        g.CodigoNaturezaOperacao = numero(f("CODIGO_NATUREZA_OPERACAO"));
        g.CodigoSituacaoTributaria = texto(f("CODIGO_SITUACAO_TRIBUTARIA"));
        g.DifalFormaCalculo = texto(f("DIFAL_FORMA_CALCULO"));
        F.Regras.push_back(g);
    }
    Query e(QStringLiteral("Data_Base"));
    e.SQL.SetText(S(ExcecaoDoProduto));
    e.ParamByName(QStringLiteral("CODIGO_MATERIAL")).SetValue(i.FieldByName(QStringLiteral("CODIGO_MATERIAL")).Value());
    e.Open();
    // No row and a row with a null method end the same way: no product exception.
    if (!e.IsEmpty())
        F.ExcecaoProduto = texto(e.Fields(0));
    Query s(QStringLiteral("Data_Base"));
    s.SQL.SetText(S(FormaDoFornecedor));
    s.ParamByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(n.FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
    s.Open();
    if (!s.IsEmpty())
        F.Fornecedor = texto(s.Fields(0));
    return RetornaFormaCalculoDifal(K, F);
}

// Chooses the method, stores it, then computes the base and value of the "ICMS" tab's group from
// the item's current figures. DIFERENCIAL_ALIQUOTA must already be up to date, since it is read
// here and not recalculated.
void TributosItem::AplicaDiferencialAliquota()
{
    if (!editando())
        return;
    DataSet &i = item();
    const QString forma = formaCalculoDifal();
    // Written before the calculation, so the item carries the newly chosen method even when no
    // result comes back.
    i.FieldByName(QStringLiteral("FORMA_CALCULO_DIFAL")).SetAsString(forma);
    FatosGrupoDifal F;
    F.ValorMercadoria = valor("VALOR_MERCADORIA");
    F.BaseCalculoIcms = valor("BASE_CALCULO_ICMS");
    F.DiferencialAliquota = valor("DIFERENCIAL_ALIQUOTA");
    F.AliquotaEstadoOrigem = valor("ALIQUOTA_ESTADO_ORIGEM");
    F.AliquotaIcmsInterno = valor("ALIQUOTA_ICMS_INTERNO");
    // The release comes from the check box, not from a column, and goes with the base now on the
    // item so the calculation can take a typed base into account.
    F.BaseLiberada = chkliberadifaliq->Checked();
    F.BaseDiferencialAliquota = valor("BASE_DIFERENCIAL_ALIQUOTA");
    FuncoesDifalDoBanco funcoes;
    // The taxrules:: qualifier is needed because this member has the same name and would hide the
    // library function. Value and base are written together or, without a result, both left alone.
    if (const auto r = taxrules::AplicaDiferencialAliquota(funcoes, forma, F)) {
        i.FieldByName(QStringLiteral("VALOR_DIFERENCIAL_ALIQUOTA")).SetAsFloat(r->Valor);
        i.FieldByName(QStringLiteral("BASE_DIFERENCIAL_ALIQUOTA")).SetAsFloat(r->Base);
    }
}

// Adjusts the base box to its release mark, first recomputing the group when the mark is taken
// off.
void TributosItem::chkliberadifaliqClick(bool Recalcula)
{
    if (!editando())
        return;
    const bool on = chkliberadifaliq->Checked();
    // Read before the access is changed below: on clearing the mark, it still tells whether the
    // base box was open until now.
    const bool podeFocar = DBEditbasedif->isEnabled() && DBEditbasedif->isVisible();
    // Comes down to Recalcula true, mark cleared and base box enabled and visible. Setting the
    // mark recomputes nothing, so the current base stays as the starting point for typing.
    if (Recalcula && (!on || !podeFocar) && podeFocar)
        AplicaDiferencialAliquota();
    aplicaLiberacao(DBEditbasedif, nullptr, AtualizaLiberacaoCampo(on));
}

// Works out the split between the states and the poverty fund from the item's "DIFAL" columns,
// using the same server functions as the rate-difference group. A refusal shows its message and
// leaves those columns unchanged.
void TributosItem::CalculaDifalPartilha()
{
    if (!editando())
        return;
    DataSet &i = item();
    const bool boletim = nota().FieldByName(QStringLiteral("SOLICITAR_BOLETIM_OCORRENCIA")).AsFloat() == 1;
    // When the invoice has SOLICITAR_BOLETIM_OCORRENCIA at 1, the method already on the item is
    // kept and the five queries are skipped; otherwise it is chosen afresh.
    const QString forma = boletim ? i.FieldByName(QStringLiteral("FORMA_CALCULO_DIFAL")).AsString() : formaCalculoDifal();
    // The method goes back to the item however the computation ends.
    struct Grava {
        DataSet &i;
        QString forma;
        // Runs on the early return after a refusal and when a server function throws, as well as
        // at the normal end. It holds its own copy of the method, while the item is a reference.
        ~Grava() { i.FieldByName(QStringLiteral("FORMA_CALCULO_DIFAL")).SetAsString(forma); }
    } grava{i, forma};
    FatosPartilhaDifal F;
    F.Forma = forma;
    F.ValorMercadoria = valor("VALOR_MERCADORIA");
    F.BaseCalculoIcms = valor("BASE_CALCULO_ICMS");
    F.AliquotaInterestadual = opcional(i.FieldByName(QStringLiteral("DIFAL_ALIQUOTA_INTERESTADUAL")));
    F.AliquotaIcmsDestino = opcional(i.FieldByName(QStringLiteral("DIFAL_ALIQUOTA_ICMS_DESTINO")));
    F.AliquotaReducaoDestino = opcional(i.FieldByName(QStringLiteral("DIFAL_ALIQUOTA_REDUCAO_DESTINO")));
    F.PercentualPartilha = opcional(i.FieldByName(QStringLiteral("DIFAL_PERCENTUAL_PARTILHA")));
    F.PercentualPobreza = opcional(i.FieldByName(QStringLiteral("DIFAL_PERCENTUAL_POBREZA")));
    FuncoesDifalDoBanco funcoes;
    const ResultadoPartilhaDifal R = taxrules::CalculaDifalPartilha(funcoes, F);
    if (R.Recusa) {
        Dialogs::MessageDlg(R.Recusa->Texto, MsgDlgType::Error, mbOK);
        return;
    }
    // Both percentages are written for every accepted result. The base and the three amounts
    // depend on their own flags, and where a flag is off the earlier figures remain.
    i.FieldByName(QStringLiteral("DIFAL_PERCENTUAL_PARTILHA")).SetAsFloat(R.PercentualPartilha);
    i.FieldByName(QStringLiteral("DIFAL_PERCENTUAL_POBREZA")).SetAsFloat(R.PercentualPobreza);
    if (R.GravaBaseDestino)
        i.FieldByName(QStringLiteral("DIFAL_BASE_ICMS_DESTINO")).SetAsFloat(R.BaseIcmsDestino);
    // One flag covers the three amounts, so they always come from the same calculation.
    if (R.GravaValores) {
        i.FieldByName(QStringLiteral("DIFAL_VALOR_ICMS_INICIO")).SetAsFloat(R.ValorIcmsInicio);
        i.FieldByName(QStringLiteral("DIFAL_VALOR_ICMS_DESTINO")).SetAsFloat(R.ValorIcmsDestino);
        i.FieldByName(QStringLiteral("DIFAL_VALOR_COMBATE_POBREZA")).SetAsFloat(R.ValorCombatePobreza);
    }
}

// Refreshes PIS/COFINS only when the invoice's LIMINAR_EXCLUIR_ICMS_BASE_PIS is 1 and the item has
// highlighted ICMS. Empty or non-numeric text converts to 0 and counts as off.
void TributosItem::atualizaPisCofinsPelaPobreza()
{
    if (nota().FieldByName(QStringLiteral("LIMINAR_EXCLUIR_ICMS_BASE_PIS")).AsString().toInt() == 1
        && valor("VALOR_ICMS_DESTACADO_NFE") > 0)
        verifica_situacao(flagsPisCofins(true));
}

void TributosItem::btnCalculoDifalClick()
{
    const bool vazios = valor("DIFAL_VALOR_ICMS_INICIO") <= 0 && valor("DIFAL_VALOR_ICMS_DESTINO") <= 0
                        && valor("DIFAL_VALOR_COMBATE_POBREZA") <= 0;
    if (vazios
        || Dialogs::MessageBox(S("Deseja recalcular o DIFAL? Os valores da aba DIFAL serão atualizados."), QString(),
                               MsgDlgType::Confirmation, mbYes | mbNo)
               == ModalResult::Yes)
        CalculaDifalPartilha();
    // Runs whatever the answer was, and also after a refused calculation, since
    // CalculaDifalPartilha reports no outcome to its caller.
    atualizaPisCofinsPelaPobreza();
}

// A poverty-fund value typed by hand stays as typed: the split is not recalculated, and only
// PIS/COFINS is refreshed, on every exit from the box.
void TributosItem::edtDifaValorCombatePobrezaExit() { atualizaPisCofinsPelaPobreza(); }
