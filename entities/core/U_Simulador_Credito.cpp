/*
 * Turns a credit amount into a quantity of a crop, then into hectares and kilograms, with the
 * arithmetic done in SQL. The form's fields hold the working state: the quantity step reads
 * amount, date and crop code and writes the quantity field, and the conversion step reads that
 * field back. Leaving the crop or date field runs both steps, while leaving the quantity field
 * runs the conversion alone, so a quantity typed by hand is kept. Text that is not a number counts
 * as 0 throughout.
 */
#include "entities/core/U_Simulador_Credito.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Format.h"

namespace {

constexpr int Contendo = 3;

const char *const Cultura = R"(SELECT ID_CULTURA, DESCRICAO, CODIGO_UNIDADE_MEDIDA, MEDIA_PRODUTIVIDADE_HA, FATOR_CONVERSAO_KG
  FROM KAVRO_AGR.CULTURA
 WHERE CODIGO_CULTURA = :CODIGO_CULTURA)";

const char *const Quantidade = R"(SELECT KAVRO_AGR.PKG_CPR__CONVERTE_VALOR_UNIDADE(C.ID_CULTURA, CAST(:VALOR AS NUMERIC), CAST(:DATA_BASE AS DATE)) AS QUANTIDADE,
       C.CODIGO_UNIDADE_MEDIDA
  FROM KAVRO_AGR.CULTURA C
 WHERE C.CODIGO_CULTURA = :CODIGO_CULTURA)";

// Hectares rounded half away from zero by the database; none without a yield.
const char *const Conversao = R"(SELECT CASE WHEN COALESCE(C.MEDIA_PRODUTIVIDADE_HA, 0) = 0 THEN 0
            ELSE ROUND(CAST(:QUANTIDADE AS NUMERIC) / C.MEDIA_PRODUTIVIDADE_HA) END AS QUANTIDADE_HA,
       CAST(:QUANTIDADE AS NUMERIC) * COALESCE(C.FATOR_CONVERSAO_KG, 0) AS QUANTIDADE_KG
  FROM KAVRO_AGR.CULTURA C
 WHERE C.CODIGO_CULTURA = :CODIGO_CULTURA)";

// The crop's code as typed (0 when it is not a number).
qint64 codigoCultura(const Edit *e)
{
    bool ok = false;
    const qint64 c = e->Text().trimmed().toLongLong(&ok);
    return ok ? c : 0;
}

} // namespace

TF_Simulador_Credito::TF_Simulador_Credito(QWidget *Owner) : TFilter(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_Simulador_Credito"));
    SetCaption(QStringLiteral("Simulador de Crédito"));
    Panel *p = Client();
    const auto edit = [&](const char *nome) { return new Edit(p, QLatin1String(nome)); };
    edValor = edit("edValor");
    p->AddRow(QStringLiteral("Valor Solicitado"), edValor);
    edCultura = edit("edCultura");
    SpeedButton1 = new SpeedButton(p, QStringLiteral("SpeedButton1"), QStringLiteral("..."));
    lbCultura = new Label(p, QStringLiteral("lbCultura"), QStringLiteral("-"));
    p->AddRow(QStringLiteral("Tipo Garantia"), Linha(p, {edCultura, SpeedButton1, lbCultura}));
    edDataBase = edit("edDataBase");
    edDataBase->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
    p->AddRow(QStringLiteral("Data Base"), edDataBase);
    edQuantidade = edit("edQuantidade");
    lbUnidade = new Label(p, QStringLiteral("lbUnidade"), QString());
    p->AddRow(QStringLiteral("Quantidade"), Linha(p, {edQuantidade, lbUnidade}));
    edQuantidadeHA = edit("edQuantidadeHA");
    edQuantidadeKG = edit("edQuantidadeKG");
    for (Edit *e : {edQuantidadeHA, edQuantidadeKG})
        e->SetReadOnly(true);
    p->AddRow(QStringLiteral("Quantidade"), Linha(p, {edQuantidadeHA, new Label(p, QStringLiteral("lbHA"), QStringLiteral("HA")),
                                                       edQuantidadeKG, new Label(p, QStringLiteral("lbKG"), QStringLiteral("KG"))}));
    LigaTeclaF3(edCultura, SpeedButton1);
    edCultura->OnExit = [this](QObject *s) { edCulturaExit(s); };
    SpeedButton1->OnClick = [this](QObject *s) { SpeedButton1Click(s); };
    edDataBase->OnExit = [this](QObject *s) { edDataBaseExit(s); };
    edQuantidade->OnExit = [this](QObject *s) { edQuantidadeExit(s); };
    resize(460, 230);
}

// Thousand separators are removed before parsing because FormShow writes the amount with them:
// where the separator is a point and the decimal sign a comma, "1.500,00" becomes "1500,00" and
// yields 1500.
double TF_Simulador_Credito::numero(const Edit *E) const
{
    double v = 0;
    QString t = E->Text().trimmed();
    t.remove(DefaultFormatSettings().ThousandSeparator);
    return TryStrToFloat(t, v) ? v : 0;
}

// The fields are refilled from `valor` and the server's date on each showing, so the caller must
// set `valor` before the dialog is shown.
void TF_Simulador_Credito::FormShow(QObject *Sender)
{
    TFilter::FormShow(Sender);
    edValor->SetText(FormatFloat(QStringLiteral(",0.00"), valor));
    edDataBase->SetText(FormatDateTime(QStringLiteral("dd/mm/yyyy"), RetornaDataHoraServidor()));
}

void TF_Simulador_Credito::edCulturaExit(QObject *)
{
    // An unknown code, or text read as code 0, blanks the description when no crop matches; the
    // quantities are still recalculated and then fall to 0.
    const auto c = AbreSQL(Cultura, {{"CODIGO_CULTURA", Variant(codigoCultura(edCultura))}});
    lbCultura->SetCaption(c->IsEmpty() ? QString() : c->FieldByName(QStringLiteral("DESCRICAO")).AsString());
    CalculaQuantidade();
}

void TF_Simulador_Credito::SpeedButton1Click(QObject *)
{
    FocaControle(edCultura);
    const Variant v = TF_PesquisaGlobal5->Open(
        QStringLiteral("SELECT codigo_cultura \"Código\", descricao \"Descrição\" FROM KAVRO_AGR.CULTURA"), 1, 2, 1, pgWordSearch);
    if (v.isNull())
        return;
    edCultura->SetText(v.toString());
    // The exit handler is called by hand because setting the text from code is not the user
    // leaving the field.
    edCulturaExit(edCultura);
}

void TF_Simulador_Credito::edDataBaseExit(QObject *)
{
    CalculaQuantidade();
}

void TF_Simulador_Credito::edQuantidadeExit(QObject *)
{
    CalculaConversao();
}

// An unreadable date is replaced by the server's current day for the query alone; the field keeps
// what was typed. Without a matching crop the quantity is 0 and the unit blank.
void TF_Simulador_Credito::CalculaQuantidade()
{
    DateTime data;
    if (!TryStrToDate(edDataBase->Text(), data))
        data = DateTime::fromQDate(RetornaDataHoraServidor().toQDate());
    const auto q = AbreSQL(Quantidade, {{"VALOR", numero(edValor)},
                                        {"DATA_BASE", Variant(data)},
                                        {"CODIGO_CULTURA", Variant(codigoCultura(edCultura))}});
    const double quantidade = q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("QUANTIDADE")).AsFloat();
    // The quantity is shown without decimals and CalculaConversao reads this text, so the
    // conversion starts from the rounded figure: 1234.6 is shown as 1235 and 1235 is converted.
    edQuantidade->SetText(FormatFloat(QStringLiteral("0"), quantidade));
    lbUnidade->SetCaption(q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).AsString());
    CalculaConversao();
}

// For a quantity of 100, an average yield of 60 and a factor of 60, the query gives 100 / 60 =
// 1.67, rounded to 2 hectares, and 100 * 60 = 6000 kilograms.
void TF_Simulador_Credito::CalculaConversao()
{
    const auto q = AbreSQL(Conversao, {{"QUANTIDADE", numero(edQuantidade)}, {"CODIGO_CULTURA", Variant(codigoCultura(edCultura))}});
    const double ha = q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("QUANTIDADE_HA")).AsFloat();
    const double kg = q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("QUANTIDADE_KG")).AsFloat();
    edQuantidadeHA->SetText(FormatFloat(QStringLiteral("0"), ha));
    edQuantidadeKG->SetText(FormatFloat(QStringLiteral("#,0.000;-#,0.000;#,0.000"), kg));
}

void TF_Simulador_Credito::B_OKClick(QObject *Sender)
{
    if (!B_OK->isEnabled())
        return;
    // The amount is stored before the base handler runs, so `valor` is already current when that
    // handler acts. This is the one place in the class that writes it.
    valor = numero(edValor);
    TFilter::B_OKClick(Sender);
}
