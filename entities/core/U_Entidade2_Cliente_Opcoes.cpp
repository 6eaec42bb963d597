/*
 * Keeps the dependent controls of several customer preferences in step with the switches that
 * govern them, all on columns of the window's qryCliente. Most controls are bound to their column,
 * but the weekday boxes are not: they are loaded from one text column and written back to it as a
 * whole. Each click handler enables or disables its dependents, and some also reset values that no
 * longer apply. Habilita runs the same rules again when the window becomes editable, so they must
 * give the right state without a real click.
 */
#include "entities/core/U_Entidade2_Cliente_Opcoes.h"

#include "entities/core/EditoresCliente.h"
#include "entities/core/PartesCliente.h"
#include "entities/core/PreferenciasCliente.h"

#include "foundation/forms/Construtores.h"

#include <QHBoxLayout>
#include <QValidator>

namespace {

// Answers only Acceptable or Invalid, so a refused keystroke never enters the box. Unfinished text
// gets no Intermediate state, which means DiasPermitidosDigitaveis must accept each step on the
// way to a full list.
class ValidadorDiasPermitidos : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &Texto, int &) const override { return DiasPermitidosDigitaveis(Texto) ? Acceptable : Invalid; }
};

// The order fixes each day's index, Sunday being 0 and Saturday 6, and the boxes and the day
// values converted to text share it. The names also form the object names, such as "chkDom".
const char *const NomesDias[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};

} // namespace

void CriaOpcoesCliente(TF_Entidade2_Cliente &Janela)
{
    new OpcoesCliente(Janela);
}

OpcoesCliente::OpcoesCliente(TF_Entidade2_Cliente &Janela) : ParteCliente(Janela)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("OpcoesCliente"));

    TabSheet *dias = Janela.PaginaPreferencias(QStringLiteral("tsDiasFixosVencimento"));
    chkDiasFixos = Marca(dias, QStringLiteral("chkDiasFixos"), QStringLiteral("Utiliza Dias Fixos de Vencimento"),
                         QStringLiteral("UTILIZA_DIAS_FIXOS_VENCIMENTO"));
    grbDiasFixos = Grupo(dias, QStringLiteral("Dias Fixos"));
    rdgTipoMes = new DBRadioGroup(grbDiasFixos, QStringLiteral("rdgTipoMes"), QString(),
                                  {QStringLiteral("Dias do Mês Permitidos"), QStringLiteral("Dias Semana Permitidos")}, nullptr,
                                  QStringLiteral("TIPO_DIAS_PERMITIDOS"), {QStringLiteral("M"), QStringLiteral("S")});
    grbDiasFixos->AddRow(rdgTipoMes);
    edtDiasPermitidos = new DBEdit(grbDiasFixos, QStringLiteral("edtDiasPermitidos"), nullptr, QStringLiteral("DIAS_VENCIMENTO_PERMITIDOS"));
    // The edit is the validator's parent and so deletes it.
    edtDiasPermitidos->setValidator(new ValidadorDiasPermitidos(edtDiasPermitidos));
    grbDiasFixos->AddRow(QStringLiteral("Dias"),
                         Linha(grbDiasFixos, {edtDiasPermitidos,
                                              new Label(grbDiasFixos, QStringLiteral("lbDicaDias"),
                                                        QStringLiteral("(Informe valores entre 1 e 31, separados por vírgula)"))}));
    // A plain container holds the seven boxes, so enabling or disabling it acts on all of them at
    // once.
    rdgDiasSemana = new QWidget(grbDiasFixos);
    rdgDiasSemana->setObjectName(QStringLiteral("rdgDiasSemana"));
    auto *linhaDias = new QHBoxLayout(rdgDiasSemana);
    linhaDias->setContentsMargins(0, 0, 0, 0);
    // These boxes have no column of their own; a click on one rewrites the common text. They are
    // pushed in weekday order because the vector's index is taken as the day.
    for (const char *nome : NomesDias) {
        auto *c = new CheckBox(rdgDiasSemana, QStringLiteral("chk") + QLatin1String(nome), QLatin1String(nome));
        c->OnClick = [this](QObject *) { GravaDiasSemana(); };
        linhaDias->addWidget(c);
        DiasSemana.push_back(c);
    }
    grbDiasFixos->AddRow(QStringLiteral("Dias da Semana"), rdgDiasSemana);
    chkDiasFixos->OnClick = [this](QObject *s) { chkDiasFixosClick(s); };
    rdgTipoMes->OnClick = [this](QObject *s) { rdgTipoMesClick(s); };

    TabSheet *suframa = Janela.Aba(AbaCliente::Suframa);
    Panel *pis = Grupo(suframa, QStringLiteral("PIS / COFINS"));
    DBCheckBox7 = Marca(pis, QStringLiteral("DBCheckBox7"), QStringLiteral("Benefício PIS / COFINS "), QStringLiteral("BENEFICIO_PIS_COFINS"));
    DBCheckBox8 = Marca(pis, QStringLiteral("DBCheckBox8"), QStringLiteral("Exibir observações corpo nota"),
                        QStringLiteral("OBS_PIS_COFINS_BENEFICIO"));
    DBNumEdit1 = Campo(pis, QStringLiteral("DBNumEdit1"), QStringLiteral("PIS %"), QStringLiteral("ALIQUOTA_PIS"));
    DBNumEdit2 = Campo(pis, QStringLiteral("DBNumEdit2"), QStringLiteral("COFINS %"), QStringLiteral("ALIQUOTA_COFINS"));
    for (DBCheckBox *c : {DBCheckBox7, DBCheckBox8})
        c->OnClick = [this](QObject *s) { DBCheckBox7Click(s); };

    Panel *icms = Grupo(Janela.Aba(AbaCliente::Preferencias), QStringLiteral("ICMS ST"));
    DBCkB_Calcula_Icmsst_Antecipado = Marca(icms, QStringLiteral("DBCkB_Calcula_Icmsst_Antecipado"),
                                            QStringLiteral("Não calcula Antecipação do ICMS ST"),
                                            QStringLiteral("CALCULA_ICMSST_ANTECIPADO"));
    RdG_MotivoAntecipacaoICMSST = new DBRadioGroup(icms, QStringLiteral("RdG_MotivoAntecipacaoICMSST"), QStringLiteral("Motivo"),
                                                   {QStringLiteral("Possui Liminar"), QStringLiteral("Envia Guia Paga")}, nullptr,
                                                   QStringLiteral("MOTIVO_ICMSST_ANTECIPADO"), {QStringLiteral("0"), QStringLiteral("1")});
    icms->AddRow(RdG_MotivoAntecipacaoICMSST);
    DBCkB_Calcula_Icmsst_Antecipado->OnClick = [this](QObject *s) { DBCkB_Calcula_Icmsst_AntecipadoClick(s); };

    TabSheet *ecf = Janela.Aba(AbaCliente::ECF);
    edtDescontoVendaECF = Campo(ecf, QStringLiteral("edtDescontoVendaECF"), QStringLiteral("Desconto Venda ECF"),
                                QStringLiteral("DESCONTO_VENDA_ECF"));
    // The export box belongs to the window, so it must exist before this part is created.
    Janela.cbExportarParaModuloPDV->OnClick = [this](QObject *s) { cbExportarParaModuloPDVClick(s); };
    // The row read again (activities changed): the weekday boxes follow it.
    Janela.qryCliente->AfterOpen += [this](DataSet &) { MostraDiasSemana(); };
}

Field &OpcoesCliente::campo(const char *Coluna) const
{
    return janela.qryCliente->FieldByName(QLatin1String(Coluna));
}

void OpcoesCliente::Abre()
{
    MostraDiasSemana();
    if (!janela.qryCliente->IsEmpty())
        janela.qryCliente->FieldByName(QStringLiteral("DESCONTO_VENDA_ECF")).SetDisplayFormat(QStringLiteral("0.00, %;-0.00, %"));
}

void OpcoesCliente::Habilita(bool Editavel)
{
    if (!Editavel)
        return;
    chkDiasFixosClick(chkDiasFixos);
    HabilitaMotivoICMSST();
    // While the customer is being edited this call may also change data: with the export off, a
    // discount other than zero is reset.
    habilitaDesabilitaECF(!janela.qryCliente->IsEmpty() && campo("EXPORTAR_MODULO_PDV").AsInteger() == 1);
}

void OpcoesCliente::Entra(TabSheet *Aba)
{
    // The reason's state is worked out again on entering the tab, since it depends on the row's
    // current value and on the window's editing state.
    if (Aba == janela.Aba(AbaCliente::Preferencias))
        HabilitaMotivoICMSST();
}

// --- Fixed due days ----------------------------------------------------------------------------------

void OpcoesCliente::chkDiasFixosClick(QObject *)
{
    // Disabling the group also disables the controls inside it, whatever their own state. The
    // choice between month days and weekdays made next therefore shows only while the group is
    // enabled.
    grbDiasFixos->setEnabled(chkDiasFixos->isChecked() && janela.Editavel());
    rdgTipoMesClick(rdgTipoMes);
}

void OpcoesCliente::rdgTipoMesClick(QObject *)
{
    // The choice is read from the column, not from the radio buttons. "M" opens the typed days and
    // "S" the weekday boxes; an empty row or another value leaves both closed. Neither column is
    // cleared when the choice changes.
    const QString tipo = janela.qryCliente->IsEmpty() ? QString() : campo("TIPO_DIAS_PERMITIDOS").AsString().trimmed();
    edtDiasPermitidos->setEnabled(tipo == QLatin1String("M"));
    rdgDiasSemana->setEnabled(tipo == QLatin1String("S"));
}

void OpcoesCliente::MostraDiasSemana()
{
    const QString texto = janela.qryCliente->Active() && !janela.qryCliente->IsEmpty()
                              ? campo("DIAS_SEMANA_PERMITIDOS").AsString()
                              : QString();
    // The leading :: is needed because the member vector DiasSemana hides the type of the same
    // name. A closed or empty query is turned into a text without days.
    const ::DiasSemana dias = DiasSemanaDoTexto(texto);
    // Setting a box can fire its OnClick. Without this flag, merely showing the row could put it
    // in edit mode and write back a half-loaded set of days.
    mostrando_ = true;
    for (std::size_t i = 0; i < DiasSemana.size(); ++i)
        DiasSemana[i]->SetChecked(dias[i]);
    mostrando_ = false;
}

void OpcoesCliente::GravaDiasSemana()
{
    if (mostrando_ || janela.qryCliente->IsEmpty())
        return;
    ::DiasSemana dias{};
    // The whole week is gathered at each click, so the text always reflects the seven boxes and
    // not just the one that changed.
    for (std::size_t i = 0; i < DiasSemana.size(); ++i)
        dias[i] = DiasSemana[i]->Checked();
    EditoresCliente::EmEdicao(janela.qryCliente);
    const QString texto = TextoDiasSemana(dias);
    // With no day ticked the column becomes null.
    if (texto.isEmpty())
        campo("DIAS_SEMANA_PERMITIDOS").Clear();
    else
        campo("DIAS_SEMANA_PERMITIDOS").SetAsString(texto);
}

// --- PIS/COFINS and ICMS ST ----------------------------------------------------------------------------

void OpcoesCliente::DBCheckBox7Click(QObject *)
{
    // Clicks that arrive while another tab is active are ignored, so the rates are cleared only
    // with their own tab in view.
    if (janela.PageControl1->ActivePage() != janela.Aba(AbaCliente::Suframa))
        return;
    // Either box keeps the rates: with only DBCheckBox8 ticked they stay stored and editable. Both
    // must be off before they are cleared.
    const bool beneficio = DBCheckBox7->isChecked() || DBCheckBox8->isChecked();
    if (!beneficio) {
        EditoresCliente::EmEdicao(janela.qryCliente);
        for (const char *c : {"ALIQUOTA_PIS", "ALIQUOTA_COFINS"})
            if (!campo(c).IsNull())
                campo(c).Clear();
    }
    for (DBEdit *e : {DBNumEdit1, DBNumEdit2})
        e->setEnabled(beneficio && janela.Editavel());
}

void OpcoesCliente::HabilitaMotivoICMSST()
{
    // Three conditions must hold: a row exists, its column is 1 and the window is editable. The
    // row test comes first so the column is not read from an empty query.
    RdG_MotivoAntecipacaoICMSST->setEnabled(!janela.qryCliente->IsEmpty() && campo("CALCULA_ICMSST_ANTECIPADO").AsInteger() == 1
                                            && janela.Editavel());
}

void OpcoesCliente::DBCkB_Calcula_Icmsst_AntecipadoClick(QObject *)
{
    HabilitaMotivoICMSST();
    if (DBCkB_Calcula_Icmsst_Antecipado->isChecked())
        return;
    Field &motivo = campo("MOTIVO_ICMSST_ANTECIPADO");
    // Switching the option off returns the reason to 0. A stored "1" becomes 0, while a blank or
    // "0" is left alone, so the row is not put in edit mode without need.
    if (!motivo.AsString().trimmed().isEmpty() && motivo.AsString().trimmed() != QLatin1String("0")) {
        EditoresCliente::EmEdicao(janela.qryCliente);
        motivo.SetAsInteger(0);
    }
}

// --- Point-of-sale export ----------------------------------------------------------------------------

// Turning the export off is checked as the box changes: an integrated
// customer keeps it on; a customer only queued has its entries cancelled.
void OpcoesCliente::cbExportarParaModuloPDVClick(QObject *)
{
    const bool exporta = janela.cbExportarParaModuloPDV->isChecked();
    if (!exporta && !janela.PermiteDesabilitarECF()) {
        // The box has already changed when the refusal comes, so the column is set back to 1 and
        // the box reloaded from it. Returning here also keeps the discount as it was.
        campo("EXPORTAR_MODULO_PDV").SetAsInteger(1);
        janela.cbExportarParaModuloPDV->Reload();
        return;
    }
    habilitaDesabilitaECF(exporta);
}

void OpcoesCliente::habilitaDesabilitaECF(bool Habilitar)
{
    // The discount is reset only during editing; otherwise the call changes just the look of the
    // box. For example, 5 becomes 0 when the export is turned off, while a null stays null.
    if (!Habilitar && janela.Editando()) {
        Field &desconto = campo("DESCONTO_VENDA_ECF");
        if (!desconto.IsNull() && desconto.AsFloat() != 0)
            desconto.SetAsFloat(0);
    }
    edtDescontoVendaECF->SetReadOnly(!Habilitar);
    EditoresCliente::PintaHabilitado(edtDescontoVendaECF, Habilitar);
}
