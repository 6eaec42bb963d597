/*
 * Builds the tax tabs of the invoice item window and keeps the item's tax columns consistent while
 * they are edited. Entering a box stores its column's value; leaving it compares, drops release
 * switches that no longer apply and hands a set of flags to verifica_situacao. That method copies
 * the record into a struct, lets the taxrules functions work on it, writes back what differs and
 * opens or closes boxes. Code boxes validate their CST first and then take the same road.
 * AoMostrar must run before editing, because it fills the old/new pairs and hooks the ICMS value's
 * change event, which AoFechar removes.
 */
#include "purchases/invoices/U_NotasEntradaDetalheItemTributos.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "purchases/invoices/CoresCaixas.h"
#include "purchases/invoices/ItemEntradaSQL.h"
#include "purchases/invoices/U_NotasEntrada.h"
#include "purchases/invoices/U_NotasEntradaDetalhe.h"
#include "purchases/invoices/U_NotasEntradaDetalheItem.h"
#include "purchases/taxrules/DesoneracaoItem.h"
#include "purchases/taxrules/DiefItem.h"
#include "purchases/taxrules/PisCofinsItem.h"

#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Dialogs.h"

#include <QStringList>

using namespace Construtores;
using namespace taxrules;

namespace {

// S is for texts with accents, L for plain ASCII names. An accented literal read through L would
// come out with two characters for each accented letter, because Latin-1 maps byte by byte.
QString S(const char *t) { return QString::fromUtf8(t); }
QString L(const char *t) { return QString::fromLatin1(t); }

// Box appearance of the tax tabs beyond the invoice windows' open and closed
// boxes (CoresCaixas): released and locked value boxes.
using CoresCaixas::CorJanela;
using CoresCaixas::CorMenu;
const QColor CorBotao(240, 240, 240);    // clBtnFace: a locked value box
const QColor CorLiberada(255, 255, 174); // a released value box ($00AEFFFF)
const QColor CorCinza(128, 128, 128);    // clGray: the text of a locked box

// Starts from the widget's own palette and replaces two roles, so the other colours survive. The
// text defaults to black, which also undoes the grey of an earlier lock when a box is released.
void pinta(QWidget *w, const QColor &Fundo, const QColor &Texto = Qt::black)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, Fundo);
    p.setColor(QPalette::Text, Texto);
    w->setPalette(p);
}

void abre(QWidget *w) { CoresCaixas::AbreCaixa(w, true); }
void fecha(QWidget *w, const QColor &Cor = CoresCaixas::CorBordaInativa) { CoresCaixas::AbreCaixa(w, false, Cor); }

// Skips a box that is disabled or hidden. The switch handlers are also replayed by AoMostrar for
// several tabs, and the focus should not be asked for by a box that is not on screen.
void foca(QWidget *w)
{
    if (w->isEnabled() && w->isVisible())
        w->setFocus();
}

// --- Statements -----------------------------------------------------------------------------------

const char *const TipoNaturezaCfop = R"(SELECT /*PRG# 6775*/ TIPO_NATUREZA FROM KAVRO_MAT.NATUREZA_OPERACAO
 WHERE CODIGO_NATUREZA_OPERACAO = :CFOP)";

// Read by position: Fields(0) is the description and Fields(1) the taxation type that DBEdit23Exit
// hands to the window. Keep the column order.
const char *const DescricaoIcms = R"(SELECT /*PRG# 6775*/ DESCRICAO, CODIGO_TIPO_TRIBUTACAO
  FROM KAVRO_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA = :CODIGO)";
const char *const DescricaoIpi = R"(SELECT /*PRG# 6775*/ DESCRICAO FROM KAVRO_FIS.SITUACAO_TRIBUTARIA_IPI
 WHERE CODIGO = :CODIGO)";


// The classification of the item's NCM (digits only).
const char *const ClassificacaoDoNcm = R"(SELECT /*PRG# 6775*/ ID_CLASSIFICACAO_FISCAL FROM KAVRO_FIS.CLASSIFICACAO_FISCAL
 WHERE KAVRO.SO_NUMERO(CODIGO_NCM) = :NCM AND ID_CLASSIFICACAO_FISCAL IS NOT NULL
 ORDER BY CODIGO_NCM LIMIT 1)";
// The supplier is tied to its entity to get the kind, which TabelaClassificacaoPisCofins turns
// into one of the two rate tables.
const char *const TipoEntidadeFornecedor = R"(SELECT /*PRG# 6775*/ E.TIPO_ENTIDADE
  FROM KAVRO_MAT.FORNECEDOR F
  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE
 WHERE F.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR)";
// The classification's rates for the CFOP and the CST; %1 is the table the supplier's kind chose.
const char *const AliquotasClassificacao = R"(SELECT /*PRG# 6775*/ CF.ALIQUOTA_PIS, CF.ALIQUOTA_COFINS,
       COALESCE(ST.CODIGO_TIPO_TRIBUTACAO, 0) CODIGO_TIPO_TRIBUTACAO, COALESCE(ST.INCIDE_CUSTO_MEDIO, 0) INCIDE_CUSTO_MEDIO
  FROM %1 CF
  JOIN KAVRO_MAT.NATUREZA_OPERACAO OP ON OP.CODIGO_NATUREZA_OPERACAO = CF.CODIGO_NATUREZA_OPERACAO
  LEFT JOIN KAVRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS ST ON ST.CODIGO = CF.CODIGO_SITUACAO_PIS_COFINS
 WHERE CF.ID_CLASSIFICACAO_FISCAL = :ID_CLASSIFICACAO_FISCAL
   AND OP.CODIGO_NATUREZA_OPERACAO::text = :CFOP
   AND CF.CODIGO_SITUACAO_PIS_COFINS = :CODIGO
 ORDER BY CF.CODIGO_NATUREZA_OPERACAO)";

// The credit bases and types a CFOP allows (look-ups); %1 is the CFOP, a number of the item.
const char *const PesquisaBaseCredito = R"(SELECT /*PRG# 6775*/ T.CODIGO_CREDITO "Código", T.DESCRICAO "Descrição"
  FROM KAVRO_FIS.BASE_CREDITO_PIS_COFINS T
  JOIN KAVRO_FIS.BASE_CREDITO_CFOP TC ON T.CODIGO_CREDITO = TC.CODIGO_BASE_CREDITO
 WHERE TC.CODIGO_NATUREZA_OPERACAO = %1
 ORDER BY T.CODIGO_CREDITO)";
const char *const PesquisaTipoCredito = R"(SELECT /*PRG# 6775*/ T.CODIGO_CREDITO "Código", T.DESCRICAO "Descrição"
  FROM KAVRO_FIS.TIPO_CREDITO_PIS_COFINS T
  JOIN KAVRO_FIS.TIPO_CREDITO_CFOP TC ON T.CODIGO_CREDITO = TC.CODIGO_TIPO_CREDITO
 WHERE TC.CODIGO_NATUREZA_OPERACAO = %1
 ORDER BY T.CODIGO_CREDITO)";

// The four columns are read as Fields(0) to Fields(3), in this order, into the company's deduction
// facts. COALESCE turns a flag that was never filled into 0, that is, no deduction.
const char *const DeducoesEmpresa = R"(SELECT /*PRG# 6775*/ COALESCE(DEDUZ_ICMS_PIS, 0) DEDUZ_ICMS_PIS,
       COALESCE(DEDUZ_ICMS_COFINS, 0) DEDUZ_ICMS_COFINS,
       COALESCE(DEDUZ_FECP_BASE_PIS, 0) DEDUZ_FECP_BASE_PIS,
       COALESCE(DEDUZ_FECP_BASE_COFINS, 0) DEDUZ_FECP_BASE_COFINS
  FROM KAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// Only the existence of a row counts: the result of LeLinha becomes PossuiBeneficioIcms and the
// selected code is not read.
const char *const BeneficioIcms = R"(SELECT /*PRG# 6775*/ CODIGO_BENEFICIO FROM KAVRO_FIS.EMPRESA_BENEFICIO_ICMS
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND CODIGO_SITUACAO_TRIBUTARIA = :CST)";

// A category can have several codes with this purpose. The first row is the one used, so the ORDER
// BY makes the lowest code win and keeps the choice stable.
const char *const AjusteDesoneracao = R"(SELECT /*PRG# 6775*/ CODIGO_AJUSTE COD_AJUSTE_ICMS_DESONERADO
  FROM KAVRO_MAT.CATEGORIA_AJUSTES_EFD
 WHERE UF = :UF AND FINALIDADE = 'ID' AND SEQUENCIAL_CATEGORIA_ENTRADA = :SEQUENCIAL_CATEGORIA_ENTRADA
 ORDER BY CODIGO_AJUSTE)";

// The DIEF ST operations the rules offer for the item: the blank row when asked, then the codes.
const char *const OperacoesDief = R"(SELECT /*PRG# 6775*/ CODIGO, DESCRITIVO FROM (
SELECT 0 ORDEM, NULL::numeric CODIGO, 'NULL' DESCRITIVO WHERE :LINHA_EM_BRANCO = 1
UNION ALL
SELECT 1, CODIGO, CODIGO || ' - ' || DESCRICAO
  FROM KAVRO_FIS.V_OP_ST_DIEF_ENTRADA
 WHERE CODIGO::text = ANY (string_to_array(:CODIGOS, ','))) D
 ORDER BY ORDEM, CODIGO)";

// The blank row carries a null code, so the user can set the format back to empty. ORDEM 0 keeps
// it above the real formats whatever their codes are.
const char *const FormatosIcmsStRetido = R"(SELECT /*PRG# 6775*/ CODIGO, DESCRICAO FROM (
SELECT 0 ORDEM, NULL::numeric CODIGO, '' DESCRICAO
UNION ALL
SELECT 1, CODIGO, DESCRICAO FROM KAVRO_FIS.VW_FORMATO_ICMS_ST_RETIDO) F
 ORDER BY ORDEM, CODIGO)";

// The description comes first and the code second, so the look-up button asks for column 2. The
// PIS/COFINS statement below has the code first and is wired with column 1.
const char *const PesquisaCstIcms = R"(SELECT /*PRG# 6775*/ DESCRICAO "Descrição", CODIGO_SITUACAO_TRIBUTARIA "Código"
  FROM KAVRO_FIS.SITUACAO_TRIBUTARIA ORDER BY DESCRICAO)";
const char *const PesquisaCstIpi = R"(SELECT /*PRG# 6775*/ DESCRICAO "Descrição", CODIGO "Código"
  FROM KAVRO_FIS.SITUACAO_TRIBUTARIA_IPI WHERE OPERACAO = 'E' ORDER BY DESCRICAO)";
const char *const PesquisaCstPisCofins = R"(SELECT /*PRG# 6775*/ CODIGO "Código", DESCRICAO "Descrição"
  FROM KAVRO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE OPERACAO = 'E' ORDER BY CODIGO)";

using ItemEntradaSQL::LeLinha;

// Cuts off decimals, it does not round: 2.9 becomes 2. It is meant for columns that hold whole
// codes and 0/1 flags in a numeric type.
int inteiro(const Field &f) { return int(f.AsFloat()); }

// The number columns of the recomputation and their places in its struct.
struct ColunaSituacao {
    // Must name a column of the item's record, because le and grava look the field up by this
    // text.
    const char *Coluna;
    // A pointer to member, so one loop can read or write the double of whichever struct is at
    // hand. For the row of IPI, C.*c.Membro is C.Ipi.
    double CamposSituacaoItem::*Membro;
};
// Written back right after the ICMS pass. BASE_CALCULO_ICMS is not listed because its place in the
// struct is optional, and VALOR_ICMS_NFE is left out because it has to be written last.
const ColunaSituacao ColunasIcms[] = {
    {"ICMS_DIFERIDO", &CamposSituacaoItem::IcmsDiferido}, {"REDUCAO_ICMS", &CamposSituacaoItem::ReducaoIcms},
    {"ICMS", &CamposSituacaoItem::Icms},
};
// Written back after the second pass. VALOR_ICMS_NFE stands here too; when that pass leaves it
// alone, grava finds it equal and does not set off its change event again.
const ColunaSituacao ColunasDemais[] = {
    {"IPI", &CamposSituacaoItem::Ipi},
    {"BASE_CALCULO_IPI", &CamposSituacaoItem::BaseCalculoIpi},
    {"VALOR_IPI_NFE", &CamposSituacaoItem::ValorIpiNfe},
    {"BASE_CALCULO_ICMS_ST", &CamposSituacaoItem::BaseCalculoIcmsSt},
    {"ALIQUOTA_ICMS_ST", &CamposSituacaoItem::AliquotaIcmsSt},
    {"ALIQUOTA_REDUCAO_ICMS_ST", &CamposSituacaoItem::AliquotaReducaoIcmsSt},
    {"ANULACAO_PROPORCIONAL", &CamposSituacaoItem::AnulacaoProporcional},
    {"VALOR_ICMS_ST", &CamposSituacaoItem::ValorIcmsSt},
    {"BASE_CALCULO_ICMS_ST_RETIDO", &CamposSituacaoItem::BaseCalculoIcmsStRetido},
    {"ALIQUOTA_ICMS_ST_RETIDO", &CamposSituacaoItem::AliquotaIcmsStRetido},
    {"ALIQUOTA_RED_ICMS_ST_RETIDO", &CamposSituacaoItem::AliquotaRedIcmsStRetido},
    {"BASE_CALCULO_PIS", &CamposSituacaoItem::BaseCalculoPis},
    {"BASE_CALCULO_COFINS", &CamposSituacaoItem::BaseCalculoCofins},
    {"VALOR_PIS_NFE", &CamposSituacaoItem::ValorPisNfe},
    {"VALOR_COFINS_NFE", &CamposSituacaoItem::ValorCofinsNfe},
    {"BASE_CALCULO_ISS", &CamposSituacaoItem::BaseCalculoIss},
    {"VALOR_ISS", &CamposSituacaoItem::ValorIss},
    {"VALOR_DESONERACAO", &CamposSituacaoItem::ValorDesoneracao},
    {"VALOR_ICMS_NFE", &CamposSituacaoItem::ValorIcmsNfe},
};
// Read only.
const ColunaSituacao ColunasLidas[] = {
    {"VALOR_MERCADORIA", &CamposSituacaoItem::ValorMercadoria},
    {"VALOR_TOTAL", &CamposSituacaoItem::ValorTotal},
    {"QUANTIDADE_CONVERSAO", &CamposSituacaoItem::QuantidadeConversao},
    {"VALOR_IPI", &CamposSituacaoItem::ValorIpi},
    {"VALOR_ICMS_ST_RETIDO", &CamposSituacaoItem::ValorIcmsStRetido},
    {"ALIQUOTA_PERCENTUAL_PIS", &CamposSituacaoItem::AliquotaPercentualPis},
    {"ALIQUOTA_PERCENTUAL_COFINS", &CamposSituacaoItem::AliquotaPercentualCofins},
    {"VALOR_ICMS_DESTACADO_NFE", &CamposSituacaoItem::ValorIcmsDestacadoNfe},
    {"ALIQUOTA_ISS", &CamposSituacaoItem::AliquotaIss},
    {"ALIQUOTA_DESONERACAO", &CamposSituacaoItem::AliquotaDesoneracao},
    {"VALOR_ICMS_NFE", &CamposSituacaoItem::ValorIcmsNfe},
};

// Returns a snapshot: fields written later do not reach it. That is why verifica_situacao calls it
// again between its two passes. A new plain number needs just a row in one of the tables; optional
// values and whole numbers are read one by one below.
CamposSituacaoItem le(const DataSet &i)
{
    CamposSituacaoItem C;
    const auto f = [&i](const char *c) -> const Field & { return i.FieldByName(L(c)); };
    for (const auto &c : ColunasLidas)
        C.*c.Membro = f(c.Coluna).AsFloat();
    for (const auto &c : ColunasIcms)
        C.*c.Membro = f(c.Coluna).AsFloat();
    for (const auto &c : ColunasDemais)
        C.*c.Membro = f(c.Coluna).AsFloat();
    C.Cst = f("CODIGO_SITUACAO_TRIBUTARIA").AsString().trimmed();
    // An empty base stays an empty optional, so the rules can tell "no base" from a base of 0. The
    // pauta value and the retained format are treated the same way.
    if (!f("BASE_CALCULO_ICMS").IsNull())
        C.BaseCalculoIcms = f("BASE_CALCULO_ICMS").AsFloat();
    if (!f("VALOR_UNITARIO_PAUTA").IsNull())
        C.ValorUnitarioPauta = f("VALOR_UNITARIO_PAUTA").AsFloat();
    C.ModalidadeIcms = inteiro(f("MODALIDADE_ICMS"));
    if (!f("FORMATO_ICMS_ST_RETIDO").IsNull())
        C.FormatoIcmsStRetido = inteiro(f("FORMATO_ICMS_ST_RETIDO"));
    C.CreditaIcms = inteiro(f("CREDITA_ICMS"));
    C.CreditaIcmsSt = inteiro(f("CREDITA_ICMS_ST"));
    C.CreditaIpi = inteiro(f("CREDITA_IPI"));
    return C;
}

// Writes a number only when it differs; an empty field stays empty at 0.
void grava(DataSet &i, const char *Coluna, double Valor)
{
    Field &f = i.FieldByName(L(Coluna));
    // The comparison is exact. An empty field with 0 returns, an empty field with 5 is written, 5
    // with 5 returns, and 5 with 0 is written. Skipping equal values matters beyond speed: writing
    // VALOR_ICMS_NFE runs a change handler that calls verifica_situacao again.
    if (f.IsNull() ? Valor == 0 : f.AsFloat() == Valor)
        return;
    f.SetAsFloat(Valor);
}

// The row of an IPI or PIS/COFINS CST of the item's column (std::nullopt: none).
std::optional<SituacaoIPIouPisCofins> situacaoDe(const DataSet &i, const char *Sql, const char *Coluna)
{
    // The column's raw value is passed on, unlike the ICMS code, which validaIcms trims before its
    // look-up.
    return ItemEntradaSQL::SituacaoIpiOuPisCofins(Sql, i.FieldByName(L(Coluna)).Value());
}

// The rate boxes a CST check opens or closes; closed boxes zero their columns.
void aplicaCaixas(DataSet &i, EstadoCaixa Estado, std::initializer_list<QWidget *> Caixas,
                  std::initializer_list<const char *> Colunas)
{
    // The rules had nothing to say about these boxes, so neither their state nor their columns may
    // be touched.
    if (Estado == EstadoCaixa::Inalterada)
        return;
    for (QWidget *c : Caixas)
        Estado == EstadoCaixa::Aberta ? abre(c) : fecha(c, CorMenu);
    // Zeroes are written when closing, never when opening. Closing the ICMS rate box, for example,
    // sets ICMS and VALOR_ICMS_NFE to 0, and the second of these can set off the highlighted-ICMS
    // follow-up.
    if (Estado == EstadoCaixa::Fechada)
        for (const char *c : Colunas)
            grava(i, c, 0);
}

// Fim is one past the last row, as std::end gives it. Each row goes through grava, so columns that
// did not change cause no field change.
void gravaTabela(DataSet &i, const CamposSituacaoItem &C, const ColunaSituacao *Inicio, const ColunaSituacao *Fim)
{
    for (const ColunaSituacao *c = Inicio; c != Fim; ++c)
        grava(i, c->Coluna, C.*c->Membro);
}

} // namespace

// --- Layout ---------------------------------------------------------------------------------------

TributosItem::TributosItem(TF_NotasEntradaDetalheItem *Janela) : QObject(Janela), J(Janela)
{
    setObjectName(QStringLiteral("Tributos"));
    // The box is bound to the column that stores the release flag, so the switch survives with the
    // item. Two switches replace the tooltip set here, since they release a base or a relief
    // value.
    const auto chave = [](Panel *p, const char *nome, const char *coluna) {
        DBCheckBox *c = Caixa(p, L(nome), QString(), L(coluna));
        c->setToolTip(S("Alterar o valor do imposto"));
        return c;
    };
    const auto linhaDe = [](Panel *p, const char *rotulo, QList<QWidget *> itens) {
        p->AddRow(S(rotulo), Linha(p, itens));
    };

    // "ICMS"
    Panel *icms = J->TabIcms;
    DBEdit23 = Codigo(icms, QStringLiteral("DBEdit23"), QStringLiteral("CST"), QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA"),
                      QStringLiteral("DESCRICAO_SITUACAO_TRIBUTARIA"));
    b_STributaria = BotaoDePesquisa(DBEdit23);
    b_STributaria->setObjectName(QStringLiteral("b_STributaria"));
    DBEdit18 = Campo(icms, QStringLiteral("DBEdit18"), S("Alíquota"), QStringLiteral("ICMS"));
    DBEdit20 = Campo(icms, QStringLiteral("DBEdit20"), S("Redução Base"), QStringLiteral("REDUCAO_ICMS"));
    DBEdit4 = new DBEdit(icms, QStringLiteral("DBEdit4"), nullptr, QStringLiteral("BASE_CALCULO_ICMS"));
    chkLiberadaBaseICMS = chave(icms, "chkLiberadaBaseICMS", "TRIBUTACAO_ALTERADA_MANUAL");
    chkLiberadaBaseICMS->setToolTip(S("Alterar o valor da base de cálculo"));
    linhaDe(icms, "Base Cálculo", {DBEdit4, chkLiberadaBaseICMS});
    chkPautaIcms = Marca(icms, QStringLiteral("chkPautaIcms"), S("Base ICMS Calculada com Pauta"), QStringLiteral("MODALIDADE_ICMS"));
    // Shows what MODALIDADE_ICMS holds but cannot be clicked. The recomputation reads that column,
    // so a change here would alter the ICMS base behind the other boxes.
    chkPautaIcms->setEnabled(false);
    edtIcmsDiferido = Campo(icms, QStringLiteral("edtIcmsDiferido"), S("ICMS Diferido (%)"), QStringLiteral("ICMS_DIFERIDO"));
    DBEdit5 = new DBEdit(icms, QStringLiteral("DBEdit5"), nullptr, QStringLiteral("VALOR_ICMS_NFE"));
    chkLiberadoICMS = chave(icms, "chkLiberadoICMS", "LIBERADO_VALOR_ICMS_NFE");
    linhaDe(icms, "Valor Imposto", {DBEdit5, chkLiberadoICMS});
    Edt_ValorIcmsDestacadoNfe = Campo(icms, QStringLiteral("Edt_ValorIcmsDestacadoNfe"), S("ICMS Destacado NF-e"),
                                      QStringLiteral("VALOR_ICMS_DESTACADO_NFE"));
    DBEdit25 = Campo(icms, QStringLiteral("DBEdit25"), S("Alíquota Desoneração"), QStringLiteral("ALIQUOTA_DESONERACAO"));
    DBEdit26 = new DBEdit(icms, QStringLiteral("DBEdit26"), nullptr, QStringLiteral("VALOR_DESONERACAO"));
    chkLiberadaValorDesoneracao = chave(icms, "chkLiberadaValorDesoneracao", "LIBERA_VALOR_DESONERACAO");
    chkLiberadaValorDesoneracao->setToolTip(S("Alterar o valor da base de cálculo"));
    linhaDe(icms, "Valor Desoneração", {DBEdit26, chkLiberadaValorDesoneracao});
    Panel *dif = Grupo(icms, S("Diferencial de Alíquota"));
    Edt_AliquotaEstadoOrigem = Campo(dif, QStringLiteral("Edt_AliquotaEstadoOrigem"), S("Alíquota Origem"),
                                     QStringLiteral("ALIQUOTA_ESTADO_ORIGEM"));
    DBEdit37 = Campo(dif, QStringLiteral("DBEdit37"), S("Aliq. ICMS Interno"), QStringLiteral("ALIQUOTA_ICMS_INTERNO"));
    DBEdit45 = Campo(dif, QStringLiteral("DBEdit45"), S("Diferencial Alíquota"), QStringLiteral("DIFERENCIAL_ALIQUOTA"));
    DBEditbasedif = new DBEdit(dif, QStringLiteral("DBEditbasedif"), nullptr, QStringLiteral("BASE_DIFERENCIAL_ALIQUOTA"));
    chkliberadifaliq = chave(dif, "chkliberadifaliq", "LIBERA_BASE_DIF_ALIQUOTA");
    linhaDe(dif, "Base Cálculo", {DBEditbasedif, chkliberadifaliq});
    // The box is closed as soon as it is made and no member keeps it, so nothing later in this
    // class opens it again.
    fecha(Campo(dif, QStringLiteral("DBEditValorDifAliquota"), S("Valor Dif. Alíquota"),
                QStringLiteral("VALOR_DIFERENCIAL_ALIQUOTA")));

    // "ICMS ST"
    Panel *st = J->TabSheet4;
    GrupoComCredito = Grupo(st, S("Aproveitamento de Crédito"));
    DbEdtBaseCalculoAproveitamentoICMSST = Campo(GrupoComCredito, QStringLiteral("DbEdtBaseCalculoAproveitamentoICMSST"),
                                                 S("Base Cálculo"), QStringLiteral("BASE_CALCULO_ICMS_ST"));
    DbEdtAliquotaAproveitamentoICMSST = Campo(GrupoComCredito, QStringLiteral("DbEdtAliquotaAproveitamentoICMSST"),
                                              S("Alíquota"), QStringLiteral("ALIQUOTA_ICMS_ST"));
    DbEdtAliquotaRedAproveitamentoICMSST = Campo(GrupoComCredito, QStringLiteral("DbEdtAliquotaRedAproveitamentoICMSST"),
                                                 S("Alíquota Redução"), QStringLiteral("ALIQUOTA_REDUCAO_ICMS_ST"));
    DbEdtValorAproveitamentoICMSST = Campo(GrupoComCredito, QStringLiteral("DbEdtValorAproveitamentoICMSST"),
                                           QStringLiteral("Valor"), QStringLiteral("VALOR_ICMS_ST"));
    DBEdtANULACAO_PROPORCIONAL = Campo(GrupoComCredito, QStringLiteral("DBEdtANULACAO_PROPORCIONAL"),
                                       S("Anulação Proporcional"), QStringLiteral("ANULACAO_PROPORCIONAL"));
    chkPautaIcmsSt = Marca(GrupoComCredito, QStringLiteral("chkPautaIcmsSt"), S("Base ICMS ST Calculada com Pauta"),
                           QStringLiteral("MODALIDADE_ICMS_ST"));
    chkPautaIcmsSt->setEnabled(false);
    GrupoSemCredito = Grupo(st, S("Sem Aproveitamento de Crédito"));
    // Made here without being opened. AoMostrar closes and opens it, so the list is read again
    // each time the window is shown.
    Q_FormatoICMSSTRetido = new Query(QStringLiteral("Data_Base"), this);
    Q_FormatoICMSSTRetido->setObjectName(QStringLiteral("Q_FormatoICMSSTRetido"));
    Q_FormatoICMSSTRetido->SQL.SetText(S(FormatosIcmsStRetido));
    DBLCBFormatoICMSST = new DBLookupComboBox(GrupoSemCredito, QStringLiteral("DBLCBFormatoICMSST"), nullptr,
                                              QStringLiteral("FORMATO_ICMS_ST_RETIDO"), Q_FormatoICMSSTRetido,
                                              QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
    GrupoSemCredito->AddRow(QStringLiteral("Formato"), DBLCBFormatoICMSST);
    DbEdtBaseRetido = Campo(GrupoSemCredito, QStringLiteral("DbEdtBaseRetido"), S("Base Cálculo"),
                            QStringLiteral("BASE_CALCULO_ICMS_ST_RETIDO"));
    DbEdtAliquotaRetido = Campo(GrupoSemCredito, QStringLiteral("DbEdtAliquotaRetido"), S("Alíquota"),
                                QStringLiteral("ALIQUOTA_ICMS_ST_RETIDO"));
    DbEdtAliquotaRedRetido = Campo(GrupoSemCredito, QStringLiteral("DbEdtAliquotaRedRetido"), S("Alíquota Redução"),
                                   QStringLiteral("ALIQUOTA_RED_ICMS_ST_RETIDO"));
    // Starts on VALOR_ICMS_ST, the same column as the value box of the group with credit.
    // verifica_situacao moves it to VALOR_ICMS_ST_RETIDO once the rules ask for that.
    DbEdtValorSAproveitamentoICMSST = Campo(GrupoSemCredito, QStringLiteral("DbEdtValorSAproveitamentoICMSST"),
                                            QStringLiteral("Valor"), QStringLiteral("VALOR_ICMS_ST"));
    pnlDief = new Panel(st, QStringLiteral("pnlDief"));
    st->AddRow(pnlDief);
    // Its two parameters are filled by configurarDief, which also opens it. Opening it earlier
    // would run the statement without the codes.
    qryDief = new Query(QStringLiteral("Data_Base"), this);
    qryDief->setObjectName(QStringLiteral("qryDief"));
    qryDief->SQL.SetText(S(OperacoesDief));
    lkpcb_Dief = new DBLookupComboBox(pnlDief, QStringLiteral("lkpcb_Dief"), nullptr, QStringLiteral("OPERACAO_ST_DIEF"),
                                      qryDief, QStringLiteral("CODIGO"), QStringLiteral("DESCRITIVO"));
    pnlDief->AddRow(S("Operação DIEF"), lkpcb_Dief);

    // "IPI"
    Panel *ipi = J->TabIpi;
    DBEdit38 = Codigo(ipi, QStringLiteral("DBEdit38"), QStringLiteral("CST"), QStringLiteral("SITUACAO_TRIBUTARIA_IPI"),
                      QStringLiteral("DESCRICAO_SITUACAO_IPI"));
    SpeedButton11 = BotaoDePesquisa(DBEdit38);
    SpeedButton11->setObjectName(QStringLiteral("SpeedButton11"));
    DBEdit21 = Campo(ipi, QStringLiteral("DBEdit21"), S("Alíquota"), QStringLiteral("IPI"));
    DBEdit47 = Campo(ipi, QStringLiteral("DBEdit47"), S("Base Cálculo"), QStringLiteral("BASE_CALCULO_IPI"));
    DBEdit48 = new DBEdit(ipi, QStringLiteral("DBEdit48"), nullptr, QStringLiteral("VALOR_IPI_NFE"));
    chkLiberadoIPI = chave(ipi, "chkLiberadoIPI", "LIBERADO_VALOR_IPI_NFE");
    linhaDe(ipi, "Valor Imposto", {DBEdit48, chkLiberadoIPI});

    // "PIS/COFINS"
    Panel *pc = J->TabPisCofins;
    DBEdit51 = Codigo(pc, QStringLiteral("DBEdit51"), QStringLiteral("CST"), QStringLiteral("SITUACAO_TRIBUTARIA_PIS"),
                      QStringLiteral("DESCRICAO_SITUACAO_PIS_COFINS"));
    b_sit_pis_cofins = BotaoDePesquisa(DBEdit51);
    b_sit_pis_cofins->setObjectName(QStringLiteral("b_sit_pis_cofins"));
    DBEdit52 = new DBEdit(pc, QStringLiteral("DBEdit52"), nullptr, QStringLiteral("BASE_CALCULO_PIS"));
    Edt_BaseCalculoCofins = new DBEdit(pc, QStringLiteral("Edt_BaseCalculoCofins"), nullptr, QStringLiteral("BASE_CALCULO_COFINS"));
    linhaDe(pc, "Base Cálculo PIS / COFINS", {DBEdit52, Edt_BaseCalculoCofins});
    DBEdit53 = new DBEdit(pc, QStringLiteral("DBEdit53"), nullptr, QStringLiteral("ALIQUOTA_PERCENTUAL_PIS"));
    DBEdit54 = new DBEdit(pc, QStringLiteral("DBEdit54"), nullptr, QStringLiteral("ALIQUOTA_PERCENTUAL_COFINS"));
    linhaDe(pc, "Alíquota PIS / COFINS", {DBEdit53, DBEdit54});
    DBEdit56 = new DBEdit(pc, QStringLiteral("DBEdit56"), nullptr, QStringLiteral("VALOR_PIS_NFE"));
    chkLiberadoPIS = chave(pc, "chkLiberadoPIS", "LIBERADO_VALOR_PIS_NFE");
    DBEdit57 = new DBEdit(pc, QStringLiteral("DBEdit57"), nullptr, QStringLiteral("VALOR_COFINS_NFE"));
    chkLiberadoCOFINS = chave(pc, "chkLiberadoCOFINS", "LIBERADO_VALOR_COFINS_NFE");
    linhaDe(pc, "Valor PIS / COFINS", {DBEdit56, chkLiberadoPIS, DBEdit57, chkLiberadoCOFINS});
    DBEdit49 = Codigo(pc, QStringLiteral("DBEdit49"), S("Base de Crédito"), QStringLiteral("CODIGO_BASE_CREDITO"),
                      QStringLiteral("DESCRICAO_BASE_CREDITO"));
    // Codigo returns just the code box; its description box is found by the name
    // "DBEdit49_Descricao". Renaming DBEdit49 without changing this text would make findChild
    // return null. The same goes for DBEdit50 below.
    DBText14 = J->findChild<DBEdit *>(QStringLiteral("DBEdit49_Descricao"));
    b_base_credito = BotaoDePesquisa(DBEdit49);
    b_base_credito->setObjectName(QStringLiteral("b_base_credito"));
    DBEdit50 = Codigo(pc, QStringLiteral("DBEdit50"), S("Tipo de Crédito"), QStringLiteral("CODIGO_TIPO_CREDITO"),
                      QStringLiteral("DESCRICAO_TIPO_CREDITO"));
    DBText15 = J->findChild<DBEdit *>(QStringLiteral("DBEdit50_Descricao"));
    b_tipo_credito = BotaoDePesquisa(DBEdit50);
    b_tipo_credito->setObjectName(QStringLiteral("b_tipo_credito"));

    // "ISS"
    Panel *iss = J->TabIss;
    DBEdit58 = Campo(iss, QStringLiteral("DBEdit58"), S("Base Cálculo"), QStringLiteral("BASE_CALCULO_ISS"));
    DBEdit59 = Campo(iss, QStringLiteral("DBEdit59"), S("Alíquota"), QStringLiteral("ALIQUOTA_ISS"));
    DBEdit60 = new DBEdit(iss, QStringLiteral("DBEdit60"), nullptr, QStringLiteral("VALOR_ISS"));
    chkLiberadoISS = chave(iss, "chkLiberadoISS", "LIBERADO_VALOR_ISS");
    linhaDe(iss, "Valor Imposto", {DBEdit60, chkLiberadoISS});

    // "IVA": the ICMS columns under the value-added tax.
    Panel *iva = J->TabIva;
    // The boxes of this tab are bound to the same columns as the ICMS tab, so either tab edits one
    // set of values. That is also why they share the old/new pairs further down.
    DBEditRubro = Codigo(iva, QStringLiteral("DBEditRubro"), QStringLiteral("Rubro"), QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA"),
                         QStringLiteral("DESCRICAO_SITUACAO_TRIBUTARIA"));
    B_Rubro = BotaoDePesquisa(DBEditRubro);
    B_Rubro->setObjectName(QStringLiteral("B_Rubro"));
    DBEditAliquotaIVA = Campo(iva, QStringLiteral("DBEditAliquotaIVA"), S("Alíquota"), QStringLiteral("ICMS"));
    DBEditBaseIVA = Campo(iva, QStringLiteral("DBEditBaseIVA"), S("Base Cálculo"), QStringLiteral("BASE_CALCULO_ICMS"));
    DBEditImpostoIVA = Campo(iva, QStringLiteral("DBEditImpostoIVA"), QStringLiteral("Valor Imposto"), QStringLiteral("VALOR_ICMS_NFE"));
    DBEditInciso = Campo(iva, QStringLiteral("DBEditInciso"), QStringLiteral("Inciso"), QStringLiteral("IVA_INCISO"));
    DBEditCasilla = Campo(iva, QStringLiteral("DBEditCasilla"), QStringLiteral("Casilla"), QStringLiteral("IVA_CAIXA"));

    criaDifal();

    // --- Handlers -------------------------------------------------------------------------
    const auto naoSwitch = [this](DBCheckBox *c) { return !marcado(c); };
    using F = FlagsSituacao;
    // If the rate changes, vigia unticks chkLiberadoICMS before it asks for the flags, so the
    // value is worked out again. If the rate is the same and the switch is on, the flag is false
    // and the typed value stays.
    vigia(DBEdit18, "ICMS", {chkLiberadoICMS}, [=](bool) { F f; f.atualiza_valor_imposto = naoSwitch(chkLiberadoICMS); return f; },
          [this] { J->Valor_Unitario(); });
    vigia(DBEdit20, "REDUCAO_ICMS", {chkLiberadoICMS},
          [=](bool) {
              // Base and value have separate switches: a released base is kept while the value is
              // still recomputed from it.
              F f;
              f.atualiza_base = naoSwitch(chkLiberadaBaseICMS);
              f.atualiza_valor_imposto = naoSwitch(chkLiberadoICMS);
              return f;
          },
          [this] {
              J->Valor_Total_Item();
              J->Valor_Total();
              J->Valor_Unitario();
          },
          [this](bool mudou) {
              // The relief formula takes REDUCAO_ICMS as an input, so a new reduction needs a new
              // relief value. This runs after verifica_situacao, when the base is already up to
              // date.
              if (mudou)
                  RecalculaDesoneracao();
          });
    vigia(DBEdit4, "BASE_CALCULO_ICMS", {chkLiberadoICMS},
          [=](bool) { F f; f.atualiza_valor_imposto = naoSwitch(chkLiberadoICMS); return f; }, [this] { J->Valor_Unitario(); },
          [this](bool) {
              // The base of the rate differential follows the ICMS base until the user releases it
              // with its own switch. Outside editing nothing is applied.
              if (valor("LIBERA_BASE_DIF_ALIQUOTA") == 0 && editando())
                  AplicaDiferencialAliquota();
          });
    // This box keeps no old value. Each exit recomputes the tax, changed or not, unless the tax
    // value is released.
    edtIcmsDiferido->OnExit = [=](QObject *) { F f; f.atualiza_valor_imposto = naoSwitch(chkLiberadoICMS); verifica_situacao(f); };
    vigia(DBEdit25, "ALIQUOTA_DESONERACAO", {chkLiberadaValorDesoneracao},
          [=](bool) { F f; f.atualiza_valor_desoneracao = naoSwitch(chkLiberadaValorDesoneracao); return f; },
          [this] {
              // A relief rate of 100 or more divides by zero in the relief formulas: refused here.
              if (const auto r = RecusaAliquotaDesoneracao(valor("ALIQUOTA_DESONERACAO"))) {
                  // The message comes before the pair is compared. The Abort that follows skips
                  // the reset of the switch, the recomputation and the relief, so none of them
                  // sees the refused rate.
                  Dialogs::MessageDlg(r->Texto, MsgDlgType::Error, mbOK);
                  FocaControle(DBEdit25);
                  throw Abort();
              }
          },
          [this](bool mudou) {
              if (mudou)
                  RecalculaDesoneracao();
          });
    vigia(Edt_ValorIcmsDestacadoNfe, "VALOR_ICMS_DESTACADO_NFE", {}, [=](bool mudou) {
        F f;
        // No switch is dropped here. PIS and COFINS are recomputed on a change, each only if its
        // own value is not released; without a change the empty flags still let the boxes be
        // arranged.
        if (mudou) {
            f.atualiza_valor_pis = naoSwitch(chkLiberadoPIS);
            f.atualiza_valor_cofins = naoSwitch(chkLiberadoCOFINS);
        }
        return f;
    });
    // Shared by the rate and the base. The switch is read when the handler runs, after vigia has
    // had the chance to reset it, and not when the handlers are built.
    const auto flagsIpi = [=](bool) { F f; f.atualiza_valor_ipi = naoSwitch(chkLiberadoIPI); return f; };
    vigia(DBEdit21, "IPI", {chkLiberadoIPI}, flagsIpi);
    vigia(DBEdit47, "BASE_CALCULO_IPI", {chkLiberadoIPI}, flagsIpi);
    // False because the user has just typed a base: asking for the bases again would overwrite it.
    const auto pisCofins = [=](bool) { return flagsPisCofins(false); };
    // Ignores whether the value changed. The credit boxes come from the CST, so they are set again
    // on each exit of these boxes.
    const auto rederiva = [this](bool) { RederivaCreditoPisCofins(); };
    // A new PIS base gives up both released values, while a new COFINS base, one line below, gives
    // up the COFINS value alone.
    vigia(DBEdit52, "BASE_CALCULO_PIS", {chkLiberadoPIS, chkLiberadoCOFINS}, pisCofins, {}, rederiva);
    vigia(Edt_BaseCalculoCofins, "BASE_CALCULO_COFINS", {chkLiberadoCOFINS}, pisCofins);
    vigia(DBEdit53, "ALIQUOTA_PERCENTUAL_PIS", {chkLiberadoPIS},
          [=](bool) { F f; f.atualiza_valor_pis = naoSwitch(chkLiberadoPIS); return f; }, {}, rederiva);
    vigia(DBEdit54, "ALIQUOTA_PERCENTUAL_COFINS", {chkLiberadoCOFINS},
          [=](bool) { F f; f.atualiza_valor_cofins = naoSwitch(chkLiberadoCOFINS); return f; }, {}, rederiva);
    const auto flagsIss = [=](bool) { F f; f.atualiza_valor_iss = naoSwitch(chkLiberadoISS); return f; };
    vigia(DBEdit58, "BASE_CALCULO_ISS", {chkLiberadoISS}, flagsIss);
    vigia(DBEdit59, "ALIQUOTA_ISS", {chkLiberadoISS}, flagsIss);
    // The IVA boxes share the pairs of the ICMS boxes.
    const auto parIcms = [this](DBEdit *Caixa, DBEdit *Do, const char *Coluna) {
        // Stores the old value in the pair of the matching ICMS box, not in one of its own. With
        // the same column behind both boxes, a second pair could go out of step with the one
        // verifica_situacao reads.
        Caixa->OnEnter = [this, Do, Coluna](QObject *) { par(Do).Old = valor(Coluna); };
    };
    parIcms(DBEditAliquotaIVA, DBEdit18, "ICMS");
    parIcms(DBEditBaseIVA, DBEdit4, "BASE_CALCULO_ICMS");
    const auto saiIva = [this](DBEdit *Do, const char *Coluna, bool Base) {
        // Builds the exit handler for one IVA box. Base is true for the rate, so the base is
        // recalculated, and false for the base box, whose typed amount must stay.
        return [this, Do, Coluna, Base](QObject *) {
            J->Valor_Unitario();
            Par &p = par(Do);
            p.New = valor(Coluna);
            F f;
            // This tab has no release switches to ask, so a change always recomputes the tax
            // value. Without a change the flags stay empty.
            if (p.New != p.Old) {
                f.atualiza_base = Base;
                f.atualiza_valor_imposto = true;
            }
            verifica_situacao(f);
        };
    };
    DBEditAliquotaIVA->OnExit = saiIva(DBEdit18, "ICMS", true);
    DBEditBaseIVA->OnExit = saiIva(DBEdit4, "BASE_CALCULO_ICMS", false);
    DBEditImpostoIVA->OnExit = [this](QObject *) { J->Valor_Unitario(); };

    // The code boxes keep their text on enter.
    DBEdit23->OnEnter = [this](QObject *) { sit_trib_Old = item().FieldByName(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA")).AsString(); };
    // Copies the handler set one line above, so it must come after it. Both boxes edit the same
    // code and share sit_trib_Old.
    DBEditRubro->OnEnter = DBEdit23->OnEnter;
    DBEdit38->OnEnter = [this](QObject *) { sitTribIPIOld = item().FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_IPI")).AsString(); };
    DBEdit51->OnEnter = [this](QObject *) {
        sit_trib_pis_cofins_old = item().FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_PIS")).AsString();
    };
    DBEdit23->OnExit = [this](QObject *) { DBEdit23Exit(); };
    DBEdit38->OnExit = [this](QObject *) { DBEdit38Exit(); };
    DBEdit51->OnExit = [this](QObject *) { DBEdit51Exit(); };
    DBEditRubro->OnExit = [this](QObject *) { DBEditRubroExit(); };
    DBEdit5->OnExit = [this](QObject *) { DBEdit5Exit(); };
    DBEdit45->OnExit = [this](QObject *) { J->Valor_Unitario(); };
    // Just one of the two groups applies at a time for the user, but both value boxes end in the
    // same follow-up, which decides by the retained format.
    for (DBEdit *e : {DbEdtValorAproveitamentoICMSST, DbEdtValorSAproveitamentoICMSST})
        e->OnExit = [this](QObject *) { IcmsStValorExit(); };
    // The format decides which retained boxes are open, so leaving the list runs the arrangement
    // with empty flags: no value is asked to be recomputed.
    AoSair(DBLCBFormatoICMSST, [this] { verifica_situacao({}); });

    // Look-ups: a chosen code goes to the field and the box's exit runs.
    const auto pesquisa = [this](SpeedButton *b, DBEdit *caixa, const char *sql, int coluna, const char *campo) {
        // The handler keeps its arguments by value, since it outlives this call. The focus goes to
        // the box first, so that its enter handler can note the old code before the chosen one
        // replaces it.
        b->OnClick = [this, caixa, sql, coluna, campo](QObject *) {
            caixa->setFocus();
            if (!TF_PesquisaGlobal5)
                return;
            const Variant v = TF_PesquisaGlobal5->Open(S(sql), coluna, 1, 1, pgWordSearch);
            if (v.isNull())
                return;
            // The record has to be in edit state before the field is set, as the user may have
            // been only viewing the item. A cancelled look-up returned above and does not start an
            // edit.
            if (!editando())
                item().Edit();
            item().FieldByName(L(campo)).SetValue(v);
            // The exit handler is called directly because the focus has not left the box. It
            // validates the chosen code as if it had been typed, and an Abort from it ends the
            // click as well.
            if (caixa->OnExit)
                caixa->OnExit(caixa);
        };
    };
    pesquisa(b_STributaria, DBEdit23, PesquisaCstIcms, 2, "CODIGO_SITUACAO_TRIBUTARIA");
    pesquisa(B_Rubro, DBEditRubro, PesquisaCstIcms, 2, "CODIGO_SITUACAO_TRIBUTARIA");
    pesquisa(SpeedButton11, DBEdit38, PesquisaCstIpi, 2, "SITUACAO_TRIBUTARIA_IPI");
    pesquisa(b_sit_pis_cofins, DBEdit51, PesquisaCstPisCofins, 1, "SITUACAO_TRIBUTARIA_PIS");
    // The CFOP's credit bases and types: the CFOP is a number of the item's record.
    const auto pesquisaCredito = [this](SpeedButton *b, DBEdit *caixa, const char *sql, const char *campo) {
        b->OnClick = [this, caixa, sql, campo](QObject *) {
            caixa->setFocus();
            if (!TF_PesquisaGlobal5)
                return;
            // The CFOP is put into the statement's text through %1. Reading it as a whole number
            // first guarantees plain digits, for example 1102.
            const QString cfop = QString::number(item().FieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).AsLargeInt());
            const Variant v = TF_PesquisaGlobal5->Open(S(sql).arg(cfop), 1, 1, 1, pgWordSearch);
            if (v.isNull())
                return;
            if (!editando())
                item().Edit();
            item().FieldByName(L(campo)).SetValue(v);
            // Called without a check: both exit handlers are set a few lines below, before a click
            // can arrive.
            caixa->OnExit(caixa);
        };
    };
    pesquisaCredito(b_base_credito, DBEdit49, PesquisaBaseCredito, "CODIGO_BASE_CREDITO");
    pesquisaCredito(b_tipo_credito, DBEdit50, PesquisaTipoCredito, "CODIGO_TIPO_CREDITO");
    DBEdit49->OnExit = [this](QObject *) { DBEdit49Exit(); };
    DBEdit50->OnExit = [this](QObject *) { DBEdit50Exit(); };

    // True marks a click by the user. When the program changes a switch it calls the same handler
    // with false, which sets boxes and flags but leaves the recomputation to the caller.
    for (DBCheckBox *c : {chkLiberadaBaseICMS, chkLiberadoICMS, chkLiberadaValorDesoneracao, chkLiberadoIPI,
                          chkLiberadoPIS, chkLiberadoCOFINS, chkLiberadoISS})
        c->OnClick = [this, c](QObject *) { chkLiberadoICMSClick(c, true); };
    // One handler serves the six boxes and tells them apart by the column each is bound to.
    for (DBCheckBox *c : {J->chkCreditaIcms, J->chkCreditaIpi, J->chkCreditaPis, J->chkCreditaCofins,
                          J->chkCreditaIcmsSt, J->chkCreditaDifal})
        c->OnClick = [this, c](QObject *) { CreditoClick(c); };
}

// --- Helpers --------------------------------------------------------------------------------------

DataSet &TributosItem::item() const { return J->item(); }
DataSet &TributosItem::nota() const { return J->nota(); }

// Guards the writes of this class: false without a table and while the record is only viewed. It
// looks at the pointer itself, because item() already returns a reference.
bool TributosItem::editando() const
{
    const DataSet *i = J->MainTable;
    return i && (i->State() == DataSetState::Edit || i->State() == DataSetState::Insert);
}

double TributosItem::valor(const char *Campo) const { return item().FieldByName(L(Campo)).AsFloat(); }

bool TributosItem::marcado(DBCheckBox *c) const { return c->Checked(); }

// Without the detail window there is no exception, so a null pointer gives false. Either a
// transfer or a special regime is enough.
bool TributosItem::notaExcecao() const
{
    return F_NotasEntradaDetalhe
           && (F_NotasEntradaDetalhe->vnotaTransferenciaICMS == 1 || F_NotasEntradaDetalhe->V_PossuiRegimeEspecial == 1);
}

// Unticks the switch and runs its handler as a program change. The handler runs even if the switch
// was already off, so the flag column and the lock of the value box are brought into line.
// Recomputing is left to the caller.
void TributosItem::reseta(DBCheckBox *Switch)
{
    if (Switch->Checked())
        Switch->SetChecked(false);
    chkLiberadoICMSClick(Switch, false);
}

// Wires one box. On exit the order is Antes, comparison, resets, Flags, Depois. With 18 on enter
// and 12 on exit, the pair holds Old 18 and New 12, mudou is true, the switches in Resets go off,
// and then verifica_situacao runs with flags that already see them off.
void TributosItem::vigia(DBEdit *Caixa, const char *Campo, std::vector<DBCheckBox *> Resets,
                         std::function<FlagsSituacao(bool)> Flags, std::function<void()> Antes,
                         std::function<void(bool)> Depois)
{
    Caixa->OnEnter = [this, Caixa, Campo](QObject *) { par(Caixa).Old = valor(Campo); };
    // Everything is captured by value because the functions are parameters that end with this
    // call, while the handler lives on in the box.
    Caixa->OnExit = [=, this](QObject *) {
        // May throw Abort, and then nothing below happens: the pair keeps its former New and no
        // switch is reset.
        if (Antes)
            Antes();
        Par &p = par(Caixa);
        p.New = valor(Campo);
        const bool mudou = p.New != p.Old;
        // Must come before Flags, which reads the switches. In the other order a released value
        // would still count as released and would not be recomputed.
        if (mudou)
            for (DBCheckBox *s : Resets)
                reseta(s);
        // Runs without a change too, so boxes and credits are arranged on each exit; the flags
        // tell which values may be recalculated.
        if (Flags)
            verifica_situacao(Flags(mudou));
        if (Depois)
            Depois(mudou);
    };
}

// Base says whether both bases are recalculated. The two values depend on their switches at the
// time of the call, so switches have to be reset before it.
FlagsSituacao TributosItem::flagsPisCofins(bool Base) const
{
    FlagsSituacao f;
    f.atualiza_base_pis_cofins = Base;
    f.atualiza_valor_pis = !marcado(chkLiberadoPIS);
    f.atualiza_valor_cofins = !marcado(chkLiberadoCOFINS);
    return f;
}

void TributosItem::aplicaLiberacao(DBEdit *Caixa, DBCheckBox *Switch, const std::optional<EstadoLiberacao> &E)
{
    // An empty state means the rules leave the release as it is, so box, switch and colour all
    // stay untouched.
    if (!E)
        return;
    // Callers pass null when the switch is the one just clicked and its state is already right.
    // The switch is set only if it differs.
    if (Switch) {
        Switch->setEnabled(E->MarcadorHabilitado);
        if (Switch->Checked() != E->Marcado)
            Switch->SetChecked(E->Marcado);
    }
    // The value box is made read-only and not disabled. Its colour tells the two states apart.
    Caixa->SetReadOnly(!E->Liberada);
    if (E->Liberada)
        pinta(Caixa, CorLiberada);
    else
        pinta(Caixa, CorBotao, CorCinza);
}

// Unticks the switch but does not write its flag column. Callers write the flag again afterwards,
// otherwise the record would still say released.
void TributosItem::trava(DBEdit *Caixa, DBCheckBox *Switch)
{
    if (Switch->Checked())
        Switch->SetChecked(false);
    Caixa->SetReadOnly(true);
    pinta(Caixa, CorBotao, CorCinza);
}

// Returns true for a refused code, and callers then throw Abort. The tab is brought forward before
// the focus is set, because a box on a hidden page could not take it. A refusal without a message
// still moves the focus.
bool TributosItem::recusaCodigo(const ResultadoSituacao &R, TabSheet *Aba, DBEdit *Caixa)
{
    if (R.Aceita)
        return false;
    if (R.Mensagem)
        Dialogs::MessageDlg(R.Mensagem->Texto, MsgDlgType::Error, mbOK);
    J->PageControl2->SetActivePage(Aba);
    FocaControle(Caixa);
    return true;
}

// The ICMS code check with the boxes it arranges: a closed rate box zeroes rate and value.
ResultadoSituacao TributosItem::validaIcms(DBEdit *Aliquota, DBEdit *Valor, DBCheckBox *Switch)
{
    // Works for the ICMS tab and for the IVA tab, which pass their own rate and value boxes over
    // the same columns. A null Switch stands for the tab without a release switch.
    DataSet &i = item();
    const QString cst = i.FieldByName(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA")).AsString().trimmed();
    // Stays empty when the code has no row, so an unknown code is left to the rules to judge and
    // is not taken for type 0.
    std::optional<SituacaoICMS> linhaIcms;
    Query q(QStringLiteral("Data_Base"));
    if (LeLinha(q, ItemEntradaSQL::SituacaoIcms, {{"CODIGO", Variant(cst)}}))
        linhaIcms = SituacaoICMS{inteiro(q.FieldByName(QStringLiteral("CODIGO_TIPO_TRIBUTACAO"))),
                                 inteiro(q.FieldByName(QStringLiteral("DIFERIMENTO")))};
    // Keeps an empty column apart from 0 for the rules; reading the number alone would lose that
    // difference.
    const auto opcional = [&i](const char *c) {
        const Field &f = i.FieldByName(L(c));
        return f.IsNull() ? std::optional<double>() : std::optional<double>(f.AsFloat());
    };
    const ResultadoSituacao R = ValidaSituacaoTributariaICMS(
        linhaIcms, cst, false, {opcional("ICMS"), opcional("VALOR_ICMS_NFE")},
        Switch ? MarcadorLiberacao(Switch->Checked()) : std::nullopt,
        F_NotasEntradaDetalhe ? int(F_NotasEntradaDetalhe->vnotaTransferenciaICMS) : 0,
        F_NotasEntradaDetalhe ? int(F_NotasEntradaDetalhe->V_PossuiRegimeEspecial) : 0);
    // On a refusal boxes, switch and columns are left as they were, and the caller decides whether
    // to show the message.
    if (!R.Aceita)
        return R;
    aplicaCaixas(i, R.Caixas, {Aliquota}, {"ICMS", "VALOR_ICMS_NFE"});
    if (Switch)
        aplicaLiberacao(Valor, Switch, R.Liberacao);
    return R;
}

// Same steps as the ICMS check: the rules judge the code, a closed rate box zeroes rate and value,
// and the release state is applied to DBEdit48. The current state of the switch is an input, and
// the rules may answer with another one.
ResultadoSituacao TributosItem::validaIpi()
{
    const ResultadoSituacao R = ValidaSituacaoTributariaIPI(situacaoDe(item(), ItemEntradaSQL::SituacaoIpi, "SITUACAO_TRIBUTARIA_IPI"),
                                                            false, {}, MarcadorLiberacao(chkLiberadoIPI->Checked()));
    if (!R.Aceita)
        return R;
    aplicaCaixas(item(), R.Caixas, {DBEdit21}, {"IPI", "VALOR_IPI_NFE"});
    aplicaLiberacao(DBEdit48, chkLiberadoIPI, R.Liberacao);
    return R;
}

// One CST, held in SITUACAO_TRIBUTARIA_PIS, rules both taxes. Closing therefore zeroes four
// columns at once, while the two values are released separately.
ResultadoSituacao TributosItem::validaPisCofins()
{
    const ResultadoSituacao R = ValidaSituacaoTributariaPisCofins(
        situacaoDe(item(), ItemEntradaSQL::SituacaoPisCofins, "SITUACAO_TRIBUTARIA_PIS"), false, {}, {},
        MarcadorLiberacao(chkLiberadoPIS->Checked()), MarcadorLiberacao(chkLiberadoCOFINS->Checked()));
    if (!R.Aceita)
        return R;
    aplicaCaixas(item(), R.Caixas, {DBEdit53, DBEdit54},
                 {"ALIQUOTA_PERCENTUAL_PIS", "ALIQUOTA_PERCENTUAL_COFINS", "VALOR_PIS_NFE", "VALOR_COFINS_NFE"});
    aplicaLiberacao(DBEdit56, chkLiberadoPIS, R.Liberacao);
    aplicaLiberacao(DBEdit57, chkLiberadoCOFINS, R.LiberacaoCofins);
    return R;
}

// --- verifica_situacao ----------------------------------------------------------------------------

void TributosItem::verifica_situacao(const FlagsSituacao &Flags)
{
    // Counts nested runs as well: writing the ICMS value below can enter this method again through
    // the field's change event. The method works in two passes, ICMS first and the other taxes
    // after, with a fresh read in between.
    ++ExecucoesVerificaSituacao;
    DataSet &i = item();
    DataSet &n = nota();
    const auto campo = [&i](const char *c) -> Field & { return i.FieldByName(L(c)); };

    const TiposSituacaoItem T = ItemEntradaSQL::TiposDasSituacoes(
        Variant(campo("CODIGO_SITUACAO_TRIBUTARIA").AsString().trimmed()),
        Variant(campo("SITUACAO_TRIBUTARIA_IPI").AsString().trimmed()),
        Variant(campo("SITUACAO_TRIBUTARIA_PIS").AsString().trimmed()));
    // Kept as members because RecalculaDesoneracao reads the deferral, the reduction type and the
    // code later. It relies on the last run of this method for them.
    V_Codigo_TipoTributacao = T.TipoIcms;
    V_Diferimento = T.Diferimento;
    V_CodigoTipoReducao = T.TipoReducao;
    V_CodigoSituacaoTributaria = campo("CODIGO_SITUACAO_TRIBUTARIA").AsString();

    // Stays empty without a CFOP or without its row, and the internal rate box is then closed.
    QString tipoNatureza;
    if (!campo("CODIGO_NATUREZA_OPERACAO").IsNull()) {
        Query q(QStringLiteral("Data_Base"));
        if (LeLinha(q, TipoNaturezaCfop, {{"CFOP", campo("CODIGO_NATUREZA_OPERACAO").Value()}}))
            tipoNatureza = q.Fields(0).AsString();
    }
    // Type FE alone opens the internal rate. The differential rate in DBEdit45 is closed in either
    // case.
    if (tipoNatureza == QLatin1String("FE"))
        abre(DBEdit37);
    else
        fecha(DBEdit37);
    fecha(DBEdit45);

    const auto nv = [&n](const char *c) { return n.FieldByName(L(c)).AsFloat(); };
    FatosSituacaoItem N;
    // Filled by position, so the order of the five totals must follow the struct: discounts, extra
    // expenses, freight, products, services.
    N.Nota = {nv("DESCONTOS"), nv("DESPESAS_ACESSORIAS"), nv("FRETE"), nv("TOTAL_PRODUTOS"), nv("VALOR_SERVICO")};
    N.NotaExcecao = notaExcecao();
    // The rate stored at the last exit of the rate box or at show, not the column's value at this
    // moment. The two differ when the program has changed the rate since.
    N.AliquotaGuardada = par(DBEdit18).New;
    N.DesoneracaoRegimeEspecial = editando() && F_NotasEntradaDetalhe && F_NotasEntradaDetalhe->V_PossuiRegimeEspecial == 1;

    CamposSituacaoItem C = le(i);
    // The question is asked before the calculation and its answer goes in as a fact, so the rule
    // functions need no dialog. The same N serves both passes, so the user is asked at most once
    // per run.
    if (PerguntaReprocessar(T, C, Flags))
        N.RespostaPergunta = Dialogs::MessageDlg(S(TextoPerguntaReprocessar), MsgDlgType::Confirmation, mbYes | mbNo)
                             == ModalResult::Yes;
    // C is changed in place and K tells how the boxes should stand. Nothing has reached the record
    // yet; the writes follow below.
    const CaixasIcms K = VerificaSituacaoIcms(C, T, Flags, N);
    if (K.Diferido == EstadoCaixa::Aberta)
        abre(edtIcmsDiferido);
    else
        fecha(edtIcmsDiferido, CorMenu);
    // Here a state other than open closes the box, so an unchanged state closes it too.
    // aplicaCaixas differs and leaves the box alone in that case.
    if (K.Reducao == EstadoCaixa::Aberta)
        abre(DBEdit20);
    else
        fecha(DBEdit20);
    // Opens but has no closing branch. Closing the rate box is the work of validaIcms.
    if (K.AbreBaseEAliquota) {
        abre(DBEdit4);
        abre(DBEdit18);
    }
    gravaTabela(i, C, std::begin(ColunasIcms), std::end(ColunasIcms));
    // If the rules leave the base empty, the column keeps what it holds; writing 0 would turn "no
    // base" into a base of zero.
    if (C.BaseCalculoIcms)
        grava(i, "BASE_CALCULO_ICMS", *C.BaseCalculoIcms);
    // The ICMS value last: its change runs the highlighted-ICMS follow-up.
    grava(i, "VALOR_ICMS_NFE", C.ValorIcmsNfe);
    // Comes after the ICMS columns are written, so it works from the new values in the record.
    VerificaDiferencialAliquota();

    // The rest reads the fields as the follow-up left them.
    C = le(i);
    FatosDeducaoPisCofins D;
    // The setting is held as text. toInt gives 0 for an empty or non-numeric text, and the
    // deduction facts below then keep their initial state.
    D.LiminarExcluirIcmsBasePis = n.FieldByName(QStringLiteral("LIMINAR_EXCLUIR_ICMS_BASE_PIS")).AsString().toInt();
    if (D.LiminarExcluirIcmsBasePis == 1) {
        // Item and company settings are both handed over; which of them prevails is settled by the
        // rules. They are read only when the setting above is 1, which saves a query otherwise.
        D.PossuiExcecaoBasePisCofins = inteiro(campo("POSSUI_EXCECAO_BASE_PIS_COFINS"));
        D.Item = {inteiro(campo("DEDUZ_ICMS_BASE_PIS")), inteiro(campo("DEDUZ_ICMS_BASE_COFINS")),
                  inteiro(campo("DEDUZ_FECP_BASE_PIS")), inteiro(campo("DEDUZ_FECP_BASE_COFINS"))};
        Query e(QStringLiteral("Data_Base"));
        if (LeLinha(e, DeducoesEmpresa, {{"CODIGO_EMPRESA", n.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value()}}))
            D.Empresa = {inteiro(e.Fields(0)), inteiro(e.Fields(1)), inteiro(e.Fields(2)), inteiro(e.Fields(3))};
        D.DifalValorCombatePobreza = campo("DIFAL_VALOR_COMBATE_POBREZA").AsFloat();
    }
    // Changes C in place again. A refusal in the result concerns the relief and does not stop the
    // other columns from being written.
    const ResultadoDemais R = VerificaSituacaoDemais(C, T, Flags, N, D);

    const CaixasIcmsSt &st = R.Caixas.IcmsSt;
    // The parent widget is switched, and in Qt a disabled parent disables what it contains. The
    // boxes inside are still opened or closed one by one for their colour.
    GrupoComCredito->parentWidget()->setEnabled(st.GrupoComCredito);
    for (DBEdit *e : {DbEdtBaseCalculoAproveitamentoICMSST, DbEdtAliquotaAproveitamentoICMSST,
                      DbEdtAliquotaRedAproveitamentoICMSST, DbEdtValorAproveitamentoICMSST, DBEdtANULACAO_PROPORCIONAL})
        st.GrupoComCredito ? abre(e) : fecha(e);
    GrupoSemCredito->parentWidget()->setEnabled(st.GrupoSemCredito);
    st.GrupoSemCredito ? abre(DBLCBFormatoICMSST) : fecha(DBLCBFormatoICMSST);
    // These follow their own flag and not that of the group, so the format list can be open while
    // the retained boxes are still closed.
    for (DBEdit *e : {DbEdtBaseRetido, DbEdtAliquotaRetido, DbEdtAliquotaRedRetido})
        st.RetidoAberto ? abre(e) : fecha(e);
    st.RetidoAberto ? abre(DbEdtValorSAproveitamentoICMSST) : fecha(DbEdtValorSAproveitamentoICMSST);
    // Re-bound for as long as the window lives.
    if (st.RetidoNoValor && DbEdtValorSAproveitamentoICMSST->DataField() != QLatin1String("VALOR_ICMS_ST_RETIDO"))
        DbEdtValorSAproveitamentoICMSST->DataLink().Bind(J->MainTable, QStringLiteral("VALOR_ICMS_ST_RETIDO"));
    // The tables hold plain numbers and cannot express an emptied optional, so a format the rules
    // dropped is cleared by hand.
    if (!C.FormatoIcmsStRetido && !campo("FORMATO_ICMS_ST_RETIDO").IsNull())
        campo("FORMATO_ICMS_ST_RETIDO").Clear();

    // The relief's refusal leaves it as it was; the rest is written.
    gravaTabela(i, C, std::begin(ColunasDemais), std::end(ColunasDemais));
    // Shown once the columns are written and without an Abort, so the run goes on to the credit
    // boxes.
    if (R.Recusa)
        Dialogs::MessageDlg(R.Recusa->Texto, MsgDlgType::Error, mbOK);

    // Set after the tax columns, because each box that changes recalculates the unit value from
    // the record. PIS and COFINS take the same answer.
    aplicaCredito(J->chkCreditaIcms, C.CreditaIcms == 1);
    aplicaCredito(J->chkCreditaIcmsSt, C.CreditaIcmsSt == 1);
    aplicaCredito(J->chkCreditaIpi, C.CreditaIpi == 1);
    aplicaCredito(J->chkCreditaPis, R.Caixas.CreditaPisCofins);
    aplicaCredito(J->chkCreditaCofins, R.Caixas.CreditaPisCofins);
    // Marks the ICMS code change as dealt with, so leaving the box again does not count as a new
    // change. Callers that need to know about the change later must keep it in a local variable
    // first, as DBEdit23Exit does.
    sit_trib_Old = sit_trib_New;
}

// A credit box set by the program: its click handler runs when its state changes.
void TributosItem::aplicaCredito(DBCheckBox *Caixa, bool Marcado)
{
    // An equal state returns early, so the column is not written and the unit value is not
    // recalculated for nothing.
    if (Caixa->Checked() == Marcado)
        return;
    Caixa->SetChecked(Marcado);
    CreditoClick(Caixa);
}

// Writes the flag to the column the box is bound to, recalculates the unit value and, for PIS and
// COFINS, sets the rate that counts for the credit. Outside editing it does nothing.
void TributosItem::CreditoClick(DBCheckBox *Caixa)
{
    if (!editando())
        return;
    DataSet &i = item();
    const QString coluna = Caixa->DataField();
    i.FieldByName(coluna).SetAsString(Caixa->Checked() ? QStringLiteral("1") : QStringLiteral("0"));
    J->Valor_Unitario();
    // Acts only if the clicked box belongs to the named credit. With a percentage rate of 1.65,
    // ticking the PIS box sets ALIQUOTA_PIS to 1.65 and unticking it sets 0. The other credit
    // boxes match neither call.
    const auto aliquota = [&](const char *Credito, const char *Destino, const char *Origem) {
        if (coluna == L(Credito))
            i.FieldByName(L(Destino)).SetAsFloat(Caixa->Checked() ? valor(Origem) : 0);
    };
    aliquota("CREDITA_PIS", "ALIQUOTA_PIS", "ALIQUOTA_PERCENTUAL_PIS");
    aliquota("CREDITA_COFINS", "ALIQUOTA_COFINS", "ALIQUOTA_PERCENTUAL_COFINS");
}

// --- Release switches -----------------------------------------------------------------------------

void TributosItem::chkLiberadoICMSClick(DBCheckBox *Switch, bool PeloUsuario)
{
    if (!editando())
        return;
    DataSet &i = item();
    // The state at the click. The validations can untick the switch, so the branches that run
    // after one ask Switch->Checked() again.
    const bool on = Switch->Checked();
    // The flag follows the switch (an empty flag stays empty while unticked).
    const auto flag = [&i](DBCheckBox *c) { grava(i, c->DataField().toLatin1().constData(), c->Checked() ? 1 : 0); };
    const auto semCodigo = [&i](const char *c) { return i.FieldByName(L(c)).AsString().trimmed().isEmpty(); };
    FlagsSituacao f;

    if (Switch == chkLiberadaBaseICMS) {
        flag(Switch);
        aplicaLiberacao(DBEdit4, nullptr, AtualizaLiberacaoCampo(on));
        if (on)
            foca(DBEdit4);
        // A replay from the program ends here: box and flag are right, and the caller recomputes
        // if it needs to.
        if (!PeloUsuario)
            return;
        // A new state of the base makes a released tax value stale, so its switch is turned off as
        // well, again as a program change.
        if (chkLiberadoICMS->Checked()) {
            chkLiberadoICMS->SetChecked(false);
            chkLiberadoICMSClick(chkLiberadoICMS, false);
        }
        // Releasing the base recomputes just the tax value, from the base now on show. Taking the
        // release back also recalculates the ICMS base and the PIS/COFINS bases and values.
        f.atualiza_valor_imposto = true;
        f.atualiza_base = f.atualiza_base_pis_cofins = f.atualiza_valor_pis = f.atualiza_valor_cofins = !on;
        verifica_situacao(f);
    } else if (Switch == chkLiberadoICMS) {
        flag(Switch);
        // Without a code there is nothing to release: the box is locked, and the flag is written a
        // second time because trava has just unticked the switch.
        if (semCodigo("CODIGO_SITUACAO_TRIBUTARIA")) {
            trava(DBEdit5, Switch);
            flag(Switch);
            return;
        }
        // The rules may refuse the release and untick the switch, so the next test reads it again.
        // A refused code changes nothing here; its message belongs to the exit of the code box.
        validaIcms(DBEdit18, DBEdit5, Switch);
        if (Switch->Checked())
            foca(DBEdit5);
        else if (PeloUsuario) {
            // Giving up a typed value means the calculated one has to come back. For a program
            // change the caller does that with its own flags.
            f.atualiza_valor_imposto = true;
            verifica_situacao(f);
        }
    } else if (Switch == chkLiberadoIPI) {
        flag(Switch);
        if (semCodigo("SITUACAO_TRIBUTARIA_IPI")) {
            trava(DBEdit21, Switch);
            flag(Switch);
            return;
        }
        validaIpi();
        if (Switch->Checked())
            foca(DBEdit48);
        else if (PeloUsuario) {
            f.atualiza_valor_ipi = true;
            verifica_situacao(f);
        }
    } else if (Switch == chkLiberadoPIS || Switch == chkLiberadoCOFINS) {
        // Both flags are written whichever switch was clicked, since the check below looks at both
        // and may change either.
        flag(chkLiberadoPIS);
        flag(chkLiberadoCOFINS);
        if (semCodigo("SITUACAO_TRIBUTARIA_PIS")) {
            trava(DBEdit56, chkLiberadoPIS);
            trava(DBEdit57, chkLiberadoCOFINS);
            flag(chkLiberadoPIS);
            flag(chkLiberadoCOFINS);
            return;
        }
        validaPisCofins();
        // The focus goes to the box of the clicked switch alone. If the other tax is also
        // released, its box is left in peace.
        if (chkLiberadoPIS->Checked() && Switch == chkLiberadoPIS)
            foca(DBEdit56);
        else if (chkLiberadoCOFINS->Checked() && Switch == chkLiberadoCOFINS)
            foca(DBEdit57);
        else if (!Switch->Checked() && PeloUsuario) {
            // Just the tax whose switch went off is recalculated, so a value still released for
            // the other one is not overwritten.
            f.atualiza_valor_pis = Switch == chkLiberadoPIS;
            f.atualiza_valor_cofins = Switch == chkLiberadoCOFINS;
            verifica_situacao(f);
        }
    } else if (Switch == chkLiberadaValorDesoneracao) {
        flag(Switch);
        aplicaLiberacao(DBEdit26, nullptr, AtualizaLiberacaoCampo(on));
        if (semCodigo("CODIGO_SITUACAO_TRIBUTARIA")) {
            trava(DBEdit26, Switch);
            flag(Switch);
        } else {
            DBEdit26->SetReadOnly(false);
            if (on)
                foca(DBEdit26);
            else if (PeloUsuario) {
                f.atualiza_valor_desoneracao = true;
                verifica_situacao(f);
            }
        }
        // The switch is read again because trava may have turned it off. For this box being
        // enabled is what admits typing, as read-only was lifted above.
        DBEdit26->setEnabled(Switch->Checked());
        if (Switch->Checked())
            pinta(DBEdit26, CorLiberada);
        else
            pinta(DBEdit26, CorBotao, CorCinza);
    } else if (Switch == chkLiberadoISS) {
        flag(Switch);
        // ISS has no CST to check, so base and rate must both be above zero. A base of 100 with a
        // rate of 0 locks the value box and stores the flag as 0.
        if (valor("BASE_CALCULO_ISS") <= 0 || valor("ALIQUOTA_ISS") <= 0) {
            trava(DBEdit60, Switch);
            flag(Switch);
            return;
        }
        aplicaLiberacao(DBEdit60, Switch, LiberaValorISS(valor("BASE_CALCULO_ISS"), valor("ALIQUOTA_ISS"), on));
        if (Switch->Checked())
            foca(DBEdit60);
        else if (PeloUsuario) {
            f.atualiza_valor_iss = true;
            verifica_situacao(f);
        }
    }
}

// --- Highlighted ICMS -----------------------------------------------------------------------------

void TributosItem::AtualizaIcmsDestacado()
{
    // Runs from the change event of VALOR_ICMS_NFE and from the exit of its box. It acts while the
    // window is shown, the item is being edited and the taxation type is 1; for other types the
    // highlighted value is left to the user.
    if (!aberta_ || !editando() || J->V_CodigoTipoTributacao != 1)
        return;
    grava(item(), "VALOR_ICMS_DESTACADO_NFE", valor("VALOR_ICMS_NFE"));
    // Often runs inside another verifica_situacao. Its flags cover PIS and COFINS alone, so it
    // does not ask for the ICMS value again. The bases join in when the invoice's setting is 1.
    verifica_situacao(flagsPisCofins(nota().FieldByName(QStringLiteral("LIMINAR_EXCLUIR_ICMS_BASE_PIS")).AsString().toInt() == 1));
}

// Type 1 gets its value copied by AtualizaIcmsDestacado, so typing is closed. Other types accept a
// typed value.
void TributosItem::HabilitaIcmsDestacado(int Tipo)
{
    const bool digitado = Tipo != 1;
    Edt_ValorIcmsDestacadoNfe->setEnabled(digitado);
    Edt_ValorIcmsDestacadoNfe->SetReadOnly(!digitado);
    pinta(Edt_ValorIcmsDestacadoNfe, digitado ? CorJanela : CorMenu);
}

// The unit value comes first. The second call covers an exit without a change, when the field's
// event did not run.
void TributosItem::DBEdit5Exit()
{
    J->Valor_Unitario();
    AtualizaIcmsDestacado();
}

// In formats 1 and 2 the retained value is what counts, so it is copied to VALOR_ICMS_ST before
// the unit value is recalculated. The window's exit of DBEdit22 is then run as if the user had
// left that box.
void TributosItem::IcmsStValorExit()
{
    const int formato = int(valor("FORMATO_ICMS_ST_RETIDO"));
    if (formato == 1 || formato == 2)
        grava(item(), "VALOR_ICMS_ST", valor("VALOR_ICMS_ST_RETIDO"));
    J->Valor_Unitario();
    J->DBEdit22Exit(J->DBEdit22);
}

// --- Code exits -----------------------------------------------------------------------------------

void TributosItem::DBEdit23Exit()
{
    DataSet &i = item();
    Field &cst = i.FieldByName(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA"));
    if (DBEdit23->Text().trimmed().isEmpty()) {
        i.FieldByName(QStringLiteral("DESCRICAO_SITUACAO_TRIBUTARIA")).Clear();
        return;
    }
    sit_trib_New = cst.AsString();
    // Kept in a local because verifica_situacao makes old and new equal, and the steps after it
    // still need to know.
    const bool mudou = sit_trib_New != sit_trib_Old;
    // Before the validation, which takes the state of the switch as an input: a value released
    // under the former code must not count for the new one.
    if (mudou)
        reseta(chkLiberadoICMS);
    if (recusaCodigo(validaIcms(DBEdit18, DBEdit5, chkLiberadoICMS), J->TabIcms, DBEdit23))
        throw Abort();
    if (!cst.AsString().trimmed().isEmpty()) {
        Query q(QStringLiteral("Data_Base"));
        // The window's taxation type is set before verifica_situacao, whose change event reads it.
        // If the code has no row, the former type and description stay.
        if (LeLinha(q, DescricaoIcms, {{"CODIGO", Variant(cst.AsString().trimmed())}})) {
            i.FieldByName(QStringLiteral("DESCRICAO_SITUACAO_TRIBUTARIA")).SetValue(q.Fields(0).Value());
            J->V_CodigoTipoTributacao = inteiro(q.Fields(1));
        }
    }
    if (cst.AsString().isEmpty()) {
        Dialogs::MessageDlg(S("Informe uma situação tributária válida"), MsgDlgType::Error, mbOK);
        DBEdit23->setFocus();
    }
    // Comes before the recomputation because it can zero the relief rate and value, which are then
    // read as zero.
    HabilitaDesoneracao();
    FlagsSituacao f;
    f.atualiza_base = mudou;
    f.atualiza_valor_imposto = !marcado(chkLiberadoICMS);
    verifica_situacao(f);
    J->Valor_Unitario();
    foca(DBEdit18);
    if (mudou)
        grava(i, "VALOR_ICMS_DESTACADO_NFE", 0);
    HabilitaIcmsDestacado(J->V_CodigoTipoTributacao);
    // A second run, since the first asked for the ICMS base and value alone. It recalculates the
    // PIS/COFINS bases under the new code when the invoice's setting is 1.
    if (mudou && nota().FieldByName(QStringLiteral("LIMINAR_EXCLUIR_ICMS_BASE_PIS")).AsString().toInt() == 1)
        verifica_situacao(flagsPisCofins(true));
    // Last, because the relief uses the base, the reduction and the members that the runs above
    // have just renewed.
    if (mudou)
        RecalculaDesoneracao();
}

// An empty box clears the description and aborts the exit. Otherwise a changed code first drops
// the released value, then the code is checked, and only an accepted one reaches the
// recomputation.
void TributosItem::DBEdit38Exit()
{
    DataSet &i = item();
    sitTribIPINew = i.FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_IPI")).AsString();
    if (DBEdit38->Text().trimmed().isEmpty()) {
        i.FieldByName(QStringLiteral("DESCRICAO_SITUACAO_IPI")).Clear();
        throw Abort();
    }
    const bool mudou = sitTribIPINew != sitTribIPIOld;
    if (mudou)
        reseta(chkLiberadoIPI);
    if (recusaCodigo(validaIpi(), J->TabIpi, DBEdit38))
        throw Abort();
    Query q(QStringLiteral("Data_Base"));
    LeLinha(q, DescricaoIpi, {{"CODIGO", Variant(sitTribIPINew)}});
    // A code without a row gets an empty description, so the text of the former code does not stay
    // on show.
    i.FieldByName(QStringLiteral("DESCRICAO_SITUACAO_IPI")).SetValue(q.IsEmpty() ? Variant() : q.Fields(0).Value());
    FlagsSituacao f;
    // The base is renewed only for a new code, so an adjusted base survives a plain walk through
    // the box. The value is renewed unless it is released.
    f.atualiza_base_ipi = mudou;
    f.atualiza_valor_ipi = !marcado(chkLiberadoIPI);
    verifica_situacao(f);
}

// Looks for rates in two places: the fiscal classification of the item's NCM first, then the
// defaults of the CST for the company. The recomputation runs once for the new code and again if
// new rates were written.
void TributosItem::DBEdit51Exit()
{
    DataSet &i = item();
    if (DBEdit51->Text().trimmed().isEmpty()) {
        i.FieldByName(QStringLiteral("DESCRICAO_SITUACAO_PIS_COFINS")).Clear();
        throw Abort();
    }
    // Stored in a member because aliquotasDaClassificacao uses it as the CST of its query.
    sit_trib_pis_cofins_new = i.FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_PIS")).AsString();
    const bool mudou = sit_trib_pis_cofins_new != sit_trib_pis_cofins_old;
    if (mudou) {
        reseta(chkLiberadoPIS);
        reseta(chkLiberadoCOFINS);
    }
    if (recusaCodigo(validaPisCofins(), J->TabPisCofins, DBEdit51))
        throw Abort();
    Query q(QStringLiteral("Data_Base"));
    const bool temLinha = LeLinha(q, ItemEntradaSQL::PadraoPisCofins,
                                {{"CODIGO", Variant(sit_trib_pis_cofins_new)},
                                 {"CODIGO_EMPRESA", nota().FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value()}});
    // The description appears only if the row's operation is E. Another operation, or no row,
    // leaves it empty.
    i.FieldByName(QStringLiteral("DESCRICAO_SITUACAO_PIS_COFINS"))
        .SetValue(temLinha && q.FieldByName(QStringLiteral("OPERACAO")).AsString() == QLatin1String("E")
                      ? q.FieldByName(QStringLiteral("DESCRICAO")).Value()
                      : Variant());
    verifica_situacao(flagsPisCofins(mudou));
    // Rates of the classification take precedence: if it has a row, the CST defaults below are not
    // applied, and neither are its deduction flags.
    if (aliquotasDaClassificacao(mudou))
        return;
    if (!temLinha)
        return;
    // The CST's defaults: the credit boxes, the deduction flags, and on a change its rates.
    creditoPisCofinsDe(q);
    // Copied on each accepted exit, changed or not, as these flags belong to the CST. The rates
    // below are different: they are replaced only for a new code, so typed rates survive.
    for (const char *c : {"POSSUI_EXCECAO_BASE_PIS_COFINS", "DEDUZ_ICMS_BASE_PIS", "DEDUZ_ICMS_BASE_COFINS",
                          "DEDUZ_FECP_BASE_PIS", "DEDUZ_FECP_BASE_COFINS"})
        grava(i, c, q.FieldByName(L(c)).AsFloat());
    if (!mudou)
        return;
    const AliquotasPisCofins a = ItemEntradaSQL::AliquotasPadraoDaLinha(q);
    grava(i, "ALIQUOTA_PERCENTUAL_PIS", a.Pis);
    grava(i, "ALIQUOTA_PERCENTUAL_COFINS", a.Cofins);
    // The values from the first run were worked out with the former rates, so they are calculated
    // again.
    verifica_situacao(flagsPisCofins(mudou));
}

// Goes from the NCM to its classification, from the supplier to its kind, and from both to the
// rates. A step without a row returns false, and the caller falls back to the CST defaults.
bool TributosItem::aliquotasDaClassificacao(bool Mudou)
{
    DataSet &i = item();
    Query c(QStringLiteral("Data_Base"));
    if (!LeLinha(c, ClassificacaoDoNcm, {{"NCM", Variant(i.FieldByName(QStringLiteral("NCM_ITEM")).AsString())}}))
        return false;
    Query e(QStringLiteral("Data_Base"));
    if (!LeLinha(e, TipoEntidadeFornecedor, {{"CODIGO_FORNECEDOR", nota().FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value()}}))
        return false;
    // The table name is one of two fixed texts and goes in through %1, because a bound parameter
    // can stand for a value but not for a table.
    const QString tabela = TabelaClassificacaoPisCofins(e.Fields(0).AsString()) == TabelaPisCofinsClassificacao::PessoaJuridica
                               ? QStringLiteral("KAVRO_FIS.CLASSIFICACAO_FISCAL_PC")
                               : QStringLiteral("KAVRO_FIS.CLASSIFICACAO_FISCAL_PC_FISICA");
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(AliquotasClassificacao).arg(tabela));
    q.ParamByName(QStringLiteral("ID_CLASSIFICACAO_FISCAL")).SetValue(c.Fields(0).Value());
    // Passed as text because the statement compares the CFOP after a cast to text.
    q.ParamByName(QStringLiteral("CFOP")).SetAsString(i.FieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).AsString());
    q.ParamByName(QStringLiteral("CODIGO")).SetAsString(sit_trib_pis_cofins_new);
    q.Open();
    if (q.IsEmpty())
        return false;
    creditoPisCofinsDe(q);
    // Without a change the credit boxes are still set, but the rates stay. True is returned all
    // the same, so the defaults do not replace them either.
    if (Mudou) {
        grava(i, "ALIQUOTA_PERCENTUAL_PIS", q.FieldByName(QStringLiteral("ALIQUOTA_PIS")).AsFloat());
        grava(i, "ALIQUOTA_PERCENTUAL_COFINS", q.FieldByName(QStringLiteral("ALIQUOTA_COFINS")).AsFloat());
        verifica_situacao(flagsPisCofins(Mudou));
    }
    return true;
}

// An empty credit base is accepted without a check. A code that the CFOP does not allow brings the
// focus back to the box.
void TributosItem::DBEdit49Exit()
{
    if (!DBEdit49->Text().trimmed().isEmpty())
        validaCreditoCfop(TipoCredito::Base, ItemEntradaSQL::BaseCreditoPermitida, "CODIGO_BASE_CREDITO",
                          "DESCRICAO_BASE_CREDITO", DBEdit49);
}

// Looks at the column, not at the text in the box, and clears the description when it is null. No
// box is passed for the focus, so a refusal aborts without moving it.
void TributosItem::DBEdit50Exit()
{
    if (item().FieldByName(QStringLiteral("CODIGO_TIPO_CREDITO")).IsNull())
        item().FieldByName(QStringLiteral("DESCRICAO_TIPO_CREDITO")).Clear();
    else
        validaCreditoCfop(TipoCredito::Tipo, ItemEntradaSQL::TipoCreditoPermitido, "CODIGO_TIPO_CREDITO",
                          "DESCRICAO_TIPO_CREDITO", nullptr);
}

// The description label of a credit base or type; a refusal stops the exit silently
// (the focus back on the box when one is given).
void TributosItem::validaCreditoCfop(TipoCredito Tipo, const char *Sql, const char *Codigo, const char *Descricao,
                                     DBEdit *Foco)
{
    DataSet &i = item();
    const Field &cfop = i.FieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO"));
    Query q(QStringLiteral("Data_Base"));
    // A row means that the CFOP allows the code, and its first column is the description.
    const bool permitido = LeLinha(q, Sql, {{"CFOP", cfop.Value()}, {"CODIGO", i.FieldByName(L(Codigo)).Value()}});
    const ResultadoCredito R = ValidaCreditoCFOP(
        Tipo, permitido ? std::optional<QString>(q.Fields(0).AsString()) : std::nullopt, cfop.AsLargeInt());
    Field &d = i.FieldByName(L(Descricao));
    // Done before the refusal is handled, so the label matches the rules' answer even when the
    // exit is aborted.
    R.DescricaoRotulo.isEmpty() ? d.Clear() : d.SetAsString(R.DescricaoRotulo);
    if (R.Permitido)
        return;
    if (R.Mensagem)
        Dialogs::MessageDlg(R.Mensagem->Texto, MsgDlgType::Error, mbOK);
    if (Foco)
        foca(Foco);
    throw Abort();
}

// Reads the CST's row for the company again and sets the credit boxes from it. Without a row they
// keep their state.
void TributosItem::RederivaCreditoPisCofins()
{
    Query q(QStringLiteral("Data_Base"));
    if (!LeLinha(q, ItemEntradaSQL::PadraoPisCofins,
               {{"CODIGO", item().FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_PIS")).Value()},
                {"CODIGO_EMPRESA", nota().FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value()}}))
        return;
    creditoPisCofinsDe(q);
}

// Takes the row of either query, the CST defaults or the classification rates, so both must offer
// the type and the average-cost column under these names. The result is derived, so the two boxes
// are disabled against clicks.
void TributosItem::creditoPisCofinsDe(const DataSet &Situacao)
{
    const bool credita = CreditaPisCofins(inteiro(Situacao.FieldByName(QStringLiteral("CODIGO_TIPO_TRIBUTACAO"))),
                                          inteiro(Situacao.FieldByName(QStringLiteral("INCIDE_CUSTO_MEDIO"))));
    aplicaCredito(J->chkCreditaPis, credita);
    aplicaCredito(J->chkCreditaCofins, credita);
    J->chkCreditaPis->setEnabled(false);
    J->chkCreditaCofins->setEnabled(false);
}

// The ICMS code exit for the IVA tab, without a release switch, highlighted value or relief.
void TributosItem::DBEditRubroExit()
{
    DataSet &i = item();
    Field &cst = i.FieldByName(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA"));
    if (recusaCodigo(validaIcms(DBEditAliquotaIVA, DBEditImpostoIVA, nullptr), J->TabIva, DBEditRubro))
        throw Abort();
    if (!cst.AsString().trimmed().isEmpty()) {
        Query q(QStringLiteral("Data_Base"));
        if (LeLinha(q, DescricaoIcms, {{"CODIGO", Variant(cst.AsString().trimmed())}}))
            i.FieldByName(QStringLiteral("DESCRICAO_SITUACAO_TRIBUTARIA")).SetValue(q.Fields(0).Value());
    }
    if (cst.AsString().isEmpty()) {
        Dialogs::MessageDlg(S("Informe uma situação tributária válida"), MsgDlgType::Error, mbOK);
        DBEditRubro->setFocus();
    }
    sit_trib_New = cst.AsString();
    FlagsSituacao f;
    // A first code, with the old one empty, does not ask for base and value. From "A" to "B" both
    // are recalculated; from "" to "B" the amounts already in the item stay.
    if (sit_trib_New != sit_trib_Old && !sit_trib_Old.isEmpty())
        f.atualiza_base = f.atualiza_valor_imposto = true;
    verifica_situacao(f);
    J->Valor_Unitario();
}

// --- Relief ---------------------------------------------------------------------------------------

void TributosItem::HabilitaDesoneracao()
{
    DataSet &i = item();
    DataSet &n = nota();
    const int regime = F_NotasEntradaDetalhe ? int(F_NotasEntradaDetalhe->V_PossuiRegimeEspecial) : 0;
    // The namespace is written out because the method has the same name and would be found first.
    const EstadoDesoneracao e = taxrules::HabilitaDesoneracao(
        inteiro(n.FieldByName(QStringLiteral("SOLICITAR_BOLETIM_OCORRENCIA"))),
        !i.FieldByName(QStringLiteral("MOTIVO_DESONERACAO_ICMS")).AsString().isEmpty(),
        inteiro(n.FieldByName(QStringLiteral("EXIGE_BENEFICIO_FISCAL_ICMS"))), chkLiberadaValorDesoneracao->Checked(), regime);
    e.AliquotaHabilitada ? abre(DBEdit25) : fecha(DBEdit25, CorMenu);
    e.ValorHabilitado ? abre(DBEdit26) : fecha(DBEdit26, CorMenu);
    // The zeroes are written only while editing, since this also runs when an item is merely
    // shown.
    if (e.ZeraCampos && editando()) {
        grava(i, "VALOR_DESONERACAO", 0);
        grava(i, "ALIQUOTA_DESONERACAO", 0);
    }
}

// Gathers the facts from item, invoice, settings and three look-ups, lets the rules decide, and
// writes what the result marks. It relies on verifica_situacao having run for the current code,
// because it reads the members stored there.
void TributosItem::RecalculaDesoneracao()
{
    if (!editando())
        return;
    DataSet &i = item();
    DataSet &n = nota();
    FatosDesoneracao F;
    F.CalculoFaturamento = RetornaConfiguracao(QStringLiteral("calculo_faturamento")).toString();
    F.AliquotaDesoneracao = valor("ALIQUOTA_DESONERACAO");
    F.BaseCalculoIcms = valor("BASE_CALCULO_ICMS");
    F.ValorMercadoria = valor("VALOR_MERCADORIA");
    F.ReducaoIcms = valor("REDUCAO_ICMS");
    F.ValorDesoneracao = valor("VALOR_DESONERACAO");
    F.CodAjusteItem = i.FieldByName(QStringLiteral("COD_AJUSTE_ICMS_DESONERADO")).AsString();
    F.PossuiResolucaoIcmsSefaz = inteiro(i.FieldByName(QStringLiteral("POSSUI_RESOLUCAO_ICMS_SEFAZ")));
    // The item's own adjustment code wins. The category's code is looked up only when the item has
    // none, and it depends on the state of the company, hence the query before it.
    if (F.CodAjusteItem.isEmpty()) {
        Query uf(QStringLiteral("Data_Base"));
        LeLinha(uf, ItemEntradaSQL::EstadoEmpresaEFrete,
              {{"SEQUENCIAL_NOTA_ENTRADA", n.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value()}});
        Query q(QStringLiteral("Data_Base"));
        if (!uf.IsEmpty()
            && LeLinha(q, AjusteDesoneracao,
                     {{"UF", uf.FieldByName(QStringLiteral("UF_EMPRESA")).Value()},
                      {"SEQUENCIAL_CATEGORIA_ENTRADA", n.FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).Value()}}))
            F.AjusteCategoria = q.Fields(0).AsString();
    }
    F.Suframa = n.FieldByName(QStringLiteral("SUFRAMA")).AsString();
    // An empty validity date stays unset, so the rules can tell "no date" from a date that has
    // passed.
    if (!n.FieldByName(QStringLiteral("DATA_VALIDADE_SUFRAMA")).IsNull())
        F.DataValidadeSuframa = n.FieldByName(QStringLiteral("DATA_VALIDADE_SUFRAMA")).AsDateTime().toQDate();
    F.DataEntrada = n.FieldByName(QStringLiteral("DATA_ENTRADA")).AsDateTime().toQDate();
    F.OrgaoPublico = inteiro(n.FieldByName(QStringLiteral("ORGAO_PUBLICO")));
    F.ExigeBeneficioFiscalIcms = inteiro(n.FieldByName(QStringLiteral("EXIGE_BENEFICIO_FISCAL_ICMS")));
    {
        Query q(QStringLiteral("Data_Base"));
        F.PossuiBeneficioIcms = LeLinha(q, BeneficioIcms,
                                      {{"CODIGO_EMPRESA", n.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value()},
                                       {"CST", Variant(V_CodigoSituacaoTributaria)}});
    }
    F.CodigoTipoTributacao = J->V_CodigoTipoTributacao;
    F.Diferimento = V_Diferimento;
    F.CodigoTipoReducao = V_CodigoTipoReducao;
    const ResultadoDesoneracao R = taxrules::RecalculaDesoneracao(F);
    // Comes before the first write, so a refused rate leaves the item's relief columns as they
    // were.
    if (R.Recusa) {
        Dialogs::MessageDlg(R.Recusa->Texto, MsgDlgType::Error, mbOK);
        FocaControle(DBEdit25);
        throw Abort();
    }
    // The value is now a calculated one, so the mark of a manual release is taken back even if no
    // new value is written.
    grava(i, "LIBERA_VALOR_DESONERACAO", 0);
    if (R.GravaValor)
        grava(i, "VALOR_DESONERACAO", R.ValorDesoneracao);
    if (R.GravaMotivo) {
        Field &m = i.FieldByName(QStringLiteral("MOTIVO_DESONERACAO_ICMS"));
        // The rules can ask for the reason to be written and still give none; the column is then
        // cleared.
        R.Motivo ? m.SetAsInteger(*R.Motivo) : m.Clear();
    }
    if (R.GravaAjuste) {
        Field &a = i.FieldByName(QStringLiteral("COD_AJUSTE_ICMS_DESONERADO"));
        R.CodAjuste.isEmpty() ? a.Clear() : a.SetAsString(R.CodAjuste);
    }
}

// --- DIEF -----------------------------------------------------------------------------------------

void TributosItem::configurarDief(const QString &Operacao, const QString &LocalOperacao, double ValorImposto)
{
    // The rules turn the operation, its place and the ST value into the state of the list and the
    // codes it offers. An operation already chosen is cleared when they ask for it, but only while
    // editing.
    const ConfiguracaoDief c = taxrules::configurarDief(Operacao, LocalOperacao, ValorImposto);
    lkpcb_Dief->setEnabled(c.ListaHabilitada);
    if (c.LimpaOperacao && editando())
        item().FieldByName(QStringLiteral("OPERACAO_ST_DIEF")).Clear();
    QStringList codigos;
    for (int codigo : c.Codigos)
        codigos << QString::number(codigo);
    // Closed first, so that opening it runs the statement with the new parameters. Codes 1, 2 and
    // 5 travel as "1,2,5" and are split in the statement; an empty list gives no codes, which
    // leaves at most the blank row.
    qryDief->Close();
    qryDief->ParamByName(QStringLiteral("LINHA_EM_BRANCO")).SetAsInteger(c.LinhaEmBranco ? 1 : 0);
    qryDief->ParamByName(QStringLiteral("CODIGOS")).SetAsString(codigos.join(u','));
    qryDief->Open();
}

// --- Show, close and the entry tab's refresh ------------------------------------------------------

void TributosItem::AoMostrar()
{
    DataSet &i = item();
    // Set before the first recomputation, because AtualizaIcmsDestacado does nothing while it is
    // false.
    aberta_ = true;
    configurarDief(i.FieldByName(QStringLiteral("OPERACAO")).AsString(), i.FieldByName(QStringLiteral("TIPO_NATUREZA")).AsString(),
                   valor("VALOR_ICMS_ST"));
    Q_FormatoICMSSTRetido->Close();
    Q_FormatoICMSSTRetido->Open();

    const std::pair<DBEdit *, const char *> pares[] = {
        {DBEdit4, "BASE_CALCULO_ICMS"}, {DBEdit18, "ICMS"}, {DBEdit20, "REDUCAO_ICMS"},
        {DBEdit25, "ALIQUOTA_DESONERACAO"}, {Edt_AliquotaEstadoOrigem, "ALIQUOTA_ESTADO_ORIGEM"},
        {DBEdit37, "ALIQUOTA_ICMS_INTERNO"}};
    // Drops the pairs of the item shown before; its old values would otherwise make an untouched
    // box look changed.
    pares_.clear();
    // Old and New start equal, so leaving a box untouched is no change. The entry of DBEdit18 is
    // also what verifica_situacao reads as the stored rate.
    for (const auto &[caixa, coluna] : pares)
        pares_[caixa] = {valor(coluna), valor(coluna)};
    sit_trib_Old = sit_trib_New = i.FieldByName(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA")).AsString();
    sitTribIPIOld = sitTribIPINew = i.FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_IPI")).AsString();
    sit_trib_pis_cofins_old = sit_trib_pis_cofins_new = i.FieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_PIS")).AsString();

    // The ICMS value's change runs the highlighted-ICMS follow-up, also when the program sets it.
    i.FieldByName(QStringLiteral("VALOR_ICMS_NFE")).OnChange = [this](Field &) { AtualizaIcmsDestacado(); };

    // Empty flags: boxes and credits are arranged for the item, but no stored value is asked to be
    // recalculated.
    if (editando())
        verifica_situacao({});
    HabilitaDesoneracao();
    // Replays each switch from its stored flag so that the value boxes show the right lock and
    // colour. False keeps these calls from recomputing; outside editing they return at once.
    for (DBCheckBox *c : {chkLiberadaBaseICMS, chkLiberadoICMS, chkLiberadoIPI, chkLiberadoPIS, chkLiberadoCOFINS,
                          chkLiberadoISS, chkLiberadaValorDesoneracao})
        chkLiberadoICMSClick(c, false);
    chkliberadifaliqClick(false);
    HabilitaIcmsDestacado(J->V_CodigoTipoTributacao);
    const bool liberada = chkLiberadaValorDesoneracao->Checked();
    // Painted here too because the replay above does nothing for an item that is only viewed.
    pinta(DBEdit26, liberada ? CorLiberada : CorBotao, liberada ? Qt::black : CorCinza);
}

// The change handler holds a pointer to this object, so it is taken off the field; a later change
// of the record would otherwise still call it. The table may already be gone or closed, hence the
// check.
void TributosItem::AoFechar()
{
    aberta_ = false;
    if (J->MainTable && J->MainTable->Active())
        item().FieldByName(QStringLiteral("VALOR_ICMS_NFE")).OnChange = nullptr;
}

// Called with the old and the new amount of something the taxes depend on. From 10 to 12 the
// switches go off and bases and values are recalculated. From 10 to 10 nothing happens, unless
// SempreRecalcula asks for a run that respects the released values.
void TributosItem::AtualizaAoMudar(double Antigo, double Novo, bool SempreRecalcula, bool ResetaDesoneracao)
{
    const bool mudou = Antigo != Novo;
    if (mudou) {
        for (DBCheckBox *c : {chkLiberadaBaseICMS, chkLiberadoICMS, chkLiberadoIPI, chkLiberadoCOFINS, chkLiberadoPIS,
                              chkLiberadoISS})
            reseta(c);
        // The relief is separate because its value is typed or calculated on its own; the caller
        // decides whether it should be given up.
        if (ResetaDesoneracao)
            reseta(chkLiberadaValorDesoneracao);
    }
    if (!mudou && !SempreRecalcula)
        return;
    FlagsSituacao f;
    // The question and the IPI, PIS/COFINS and ISS bases depend on a real change. A forced run
    // without one keeps those bases and does not ask the user.
    f.pergunta = f.atualiza_base_ipi = f.atualiza_base_pis_cofins = f.atualiza_base_iss = mudou;
    // Read after the resets, so on a change these six come out true, except where a switch could
    // not be turned off. In a forced run each released amount stays out of the recomputation.
    f.atualiza_base = !marcado(chkLiberadaBaseICMS);
    f.atualiza_valor_imposto = !marcado(chkLiberadoICMS);
    f.atualiza_valor_ipi = !marcado(chkLiberadoIPI);
    f.atualiza_valor_pis = !marcado(chkLiberadoPIS);
    f.atualiza_valor_cofins = !marcado(chkLiberadoCOFINS);
    f.atualiza_valor_iss = !marcado(chkLiberadoISS);
    verifica_situacao(f);
}
