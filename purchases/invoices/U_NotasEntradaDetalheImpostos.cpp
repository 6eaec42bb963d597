// The record window's tab "Impostos" (TF_NotasEntradaDetalhe): the tax
// summary that the tax package writes, whose lines only take an
// observation, and the other taxes and withholdings the clerk adds,
// changes and deletes; the checks of an other-tax line before it is stored
// and the enabling of the tab's buttons.
#include "purchases/invoices/U_NotasEntradaDetalhe.h"

#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "purchases/invoices/NotasEntradaRegras.h"
#include "purchases/invoices/TributacaoEntradaRegras.h"
#include "purchases/invoices/TributacaoEntradaSQL.h"
#include "purchases/invoices/U_NotasEntrada.h"
#include "purchases/invoices/U_NotasEntradaDetalheOutraTributacao.h"
#include "purchases/invoices/U_NotasEntradaDetalheTributacao.h"

#include "foundation/U_KAVRO.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

using namespace Construtores;
using namespace TributacaoEntradaRegras;

namespace {

// Captions with accents are UTF-8 literals; plain field names in this tab go through Latin-1
// instead, which is enough for them.
QString S(const char *t) { return QString::fromUtf8(t); }

} // namespace

// Takes pairs of a display format and the fields it applies to. A field that the result does not
// have is skipped, so one list can serve queries with differing columns. With "##,###,##0.0000" a
// rate of 18 is shown with four decimals and a zero still shows its leading digit.
void TF_NotasEntradaDetalhe::formatos(DataSet &d, const std::initializer_list<std::pair<const char *, std::initializer_list<const char *>>> &Lista)
{
    for (const auto &[formato, campos] : Lista)
        for (const char *c : campos)
            if (Field *f = d.FindField(QString::fromLatin1(c)))
                f->SetDisplayFormat(QString::fromLatin1(formato));
}

// Builds both halves of the tab, each with its query, grid, buttons and menu, and then the two
// line windows. It must have finished before either query is opened, because the opening handlers
// use buttons and menu items that are created further down.
void TF_NotasEntradaDetalhe::criaImpostos()
{
    // The summary: only a line's observation is stored.
    Q_Grid_Tributacao = new Query(QStringLiteral("Data_Base"), this);
    Q_Grid_Tributacao->setObjectName(QStringLiteral("Q_Grid_Tributacao"));
    Q_Grid_Tributacao->SQL.SetText(S(TributacaoEntradaSQL::Resumo));
    // Posted lines are held in the cache and reach the database through the update object's
    // commands when the updates are applied, not at the moment of the post.
    Q_Grid_Tributacao->SetCachedUpdates(true);
    Q_Grid_Tributacao->SetUpdateObject(&UPD_grid_Tributacao);
    ComandosDaTabela(TributacaoEntradaSQL::TabelaResumo()).Aplica(UPD_grid_Tributacao);
    // These must follow Aplica, which fills in the commands for the table. Replacing both by a
    // bare comment leaves the update as the one command with an effect, so the summary's lines can
    // be neither added nor removed from here.
    UPD_grid_Tributacao.InsertSQL.SetText(QStringLiteral("/* no insert */"));
    UPD_grid_Tributacao.DeleteSQL.SetText(QStringLiteral("/* no delete */"));
    Q_Grid_Tributacao->BeforePost += [this](DataSet &d) { Q_Grid_TributacaoBeforePost(d); };
    Q_Grid_Tributacao->AfterOpen += [](DataSet &d) {
        formatos(d, {{"##,###,##0.0000", {"ALIQUOTA", "ALIQUOTA_ICMS_CORRESP"}},
                     {"#,###,###,##0.00", {"BASE_CALCULO", "IMPOSTO_CREDITADO"}}});
    };
    DBGrid4 = new DBGrid(GrIcmsIpi, QStringLiteral("DBGrid4"), Q_Grid_Tributacao);
    DBGrid4->SetReadOnly(true);
    // Pairs of field and caption; their order is the order of the grid's columns.
    const std::pair<const char *, const char *> resumo[] = {
        {"TIPO_IMPOSTO", "Tipo Imposto"}, {"CODIGO_NATUREZA_OPERACAO", "Natureza"},
        {"DESCRICAO_NATUREZA_OPERACAO", "Descrição"}, {"TRIBUTACAO", "Tipo"}, {"BASE_CALCULO", "Base Cálculo"},
        {"ALIQUOTA", "Aliquota"}, {"IMPOSTO_CREDITADO", "Valor Imposto"}, {"OBSERVACOES", "Observações"}};
    for (const auto &[campo, titulo] : resumo)
        DBGrid4->AddColumn(QString::fromLatin1(campo), S(titulo));
    GrIcmsIpi->AddRow(DBGrid4);
    b_update_tributacao = Botao(Barra(GrIcmsIpi), QStringLiteral("b_update_tributacao"), S("M&odifica"));
    b_update_tributacao->OnClick = [this](QObject *s) { b_update_tributacaoClick(s); };
    PopupMenuTributacao = new PopupMenu(this, QStringLiteral("PopupMenuTributacao"));
    // The handler tests the button itself, so the menu entry needs no test here.
    Modificar1 = PopupMenuTributacao->Add(QStringLiteral("Modificar1"), S("Modifica"), {},
                                          [this](QObject *s) { b_update_tributacaoClick(s); });
    MenuDaGrade(this, PopupMenuTributacao, DBGrid4);
    DBGrid4->OnDblClick = [this](QObject *s) {
        if (b_update_tributacao->isEnabled())
            b_update_tributacaoClick(s);
    };

    // The other taxes.
    Q_Outra_Tributacao = new Query(QStringLiteral("Data_Base"), this);
    Q_Outra_Tributacao->setObjectName(QStringLiteral("Q_Outra_Tributacao"));
    Q_Outra_Tributacao->SQL.SetText(S(TributacaoEntradaSQL::OutrosImpostos));
    Q_Outra_Tributacao->SetCachedUpdates(true);
    Q_Outra_Tributacao->SetUpdateObject(&Upd_Outra_Tributacao);
    ComandosDaTabela(TributacaoEntradaSQL::TabelaOutrosImpostos()).Aplica(Upd_Outra_Tributacao);
    Q_Outra_Tributacao->AfterInsert += [this](DataSet &d) { Q_Outra_TributacaoAfterInsert(d); };
    Q_Outra_Tributacao->BeforePost += [this](DataSet &d) { Q_Outra_TributacaoBeforePost(d); };
    // Besides the formats, each opening decides whether a line can be changed: there must be one,
    // and the window must not be in viewing mode. Button and menu item are set together so that
    // they do not disagree.
    Q_Outra_Tributacao->AfterOpen += [this](DataSet &d) {
        formatos(d, {{"##,###,##0.00", {"BASE_CALCULO", "IMPOSTO_CREDITADO"}}, {"##,###,##0.0000", {"ALIQUOTA"}}});
        const bool modifica = !d.IsEmpty() && !Visualizador();
        b_modifica_outros_impostos->SetEnabled(modifica);
        Modifica5->SetEnabled(modifica);
    };
    DBGrid5 = new DBGrid(GrOutrosImpostos, QStringLiteral("DBGrid5"), Q_Outra_Tributacao);
    DBGrid5->SetReadOnly(true);
    const std::pair<const char *, const char *> outros[] = {{"NOME_IMPOSTO", "Imposto"},
                                                           {"CODIGO_NATUREZA_OPERACAO", "Natureza"},
                                                           {"BASE_CALCULO", "Base Cálculo"},
                                                           {"ALIQUOTA", "Alíquota"},
                                                           {"IMPOSTO_CREDITADO", "Valor"}};
    for (const auto &[campo, titulo] : outros)
        DBGrid5->AddColumn(QString::fromLatin1(campo), S(titulo));
    GrOutrosImpostos->AddRow(DBGrid5);
    QWidget *barra = Barra(GrOutrosImpostos);
    b_adiciona_outros_impostos = Botao(barra, QStringLiteral("b_adiciona_outros_impostos"), S("A&diciona"));
    b_modifica_outros_impostos = Botao(barra, QStringLiteral("b_modifica_outros_impostos"), S("Modifica"));
    b_del_tributacao = Botao(barra, QStringLiteral("b_del_tributacao"), S("Exclui"));
    // Add and change share one handler that tells them apart by the sender: the add button means a
    // new line, whatever else arrives means a change.
    b_adiciona_outros_impostos->OnClick = [this](QObject *s) { b_adiciona_outros_impostosClick(s); };
    b_modifica_outros_impostos->OnClick = [this](QObject *s) { b_adiciona_outros_impostosClick(s); };
    b_del_tributacao->OnClick = [this](QObject *s) { b_del_tributacaoClick(s); };
    PopupMenuOutrosImpostos = new PopupMenu(this, QStringLiteral("PopupMenuOutrosImpostos"));
    // The button is passed in place of the menu item. With the menu item as sender, the handler
    // would not recognise the add button and would open the current line for a change.
    Adiciona5 = PopupMenuOutrosImpostos->Add(QStringLiteral("Adiciona5"), S("Adiciona"), {}, [this](QObject *) {
        b_adiciona_outros_impostosClick(b_adiciona_outros_impostos);
    });
    Modifica5 = PopupMenuOutrosImpostos->Add(QStringLiteral("Modifica5"), S("Modifica"), {}, [this](QObject *) {
        b_adiciona_outros_impostosClick(b_modifica_outros_impostos);
    });
    Exclui5 = PopupMenuOutrosImpostos->Add(QStringLiteral("Exclui5"), S("Exclui"), {},
                                           [this](QObject *s) { b_del_tributacaoClick(s); });
    MenuDaGrade(this, PopupMenuOutrosImpostos, DBGrid5);
    // Passes the change button for the same reason of uniform senders, and does nothing while that
    // button is disabled.
    DBGrid5->OnDblClick = [this](QObject *) {
        if (b_modifica_outros_impostos->isEnabled())
            b_adiciona_outros_impostosClick(b_modifica_outros_impostos);
    };

    // Both line windows belong to this one. The window of the other taxes also gets a pointer back
    // to it, which has to be set before that window is used.
    F_NotasEntradaDetalheTributacao = Form::CreateForm<TF_NotasEntradaDetalheTributacao>(this);
    F_NotasEntradaDetalheOutraTributacao = Form::CreateForm<TF_NotasEntradaDetalheOutraTributacao>(this);
    F_NotasEntradaDetalheOutraTributacao->Detalhe = this;
}

// isVisibleTo asks whether the group would be visible if its tab page were shown, so it still
// answers yes while another tab is in front; isVisible would answer no then. The tab itself must
// also be one of the visible ones.
bool TF_NotasEntradaDetalhe::outrosImpostosVisiveis() const
{
    // The group as the categories decide it, whichever tab is showing.
    return PageControl1->isTabVisible(PageControl1->indexOf(TabSheet3)) &&
           GrOutrosImpostos->parentWidget()->isVisibleTo(TabSheet3);
}

// A query without the field and a null value both count as 0. The result goes to the queries of
// this tab as their freight parameter.
int TF_NotasEntradaDetalhe::EhFrete() const
{
    const Field *f = MainTable->FindField(QStringLiteral("EH_FRETE"));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Reads the summary for the current invoice. The query is closed first so that the new parameters
// take effect on opening.
void TF_NotasEntradaDetalhe::AbreTributacao()
{
    Q_Grid_Tributacao->Close();
    Q_Grid_Tributacao->ParamByName(QStringLiteral("sequencial_nota_entrada"))
        .SetValue(nota().FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value());
    Q_Grid_Tributacao->ParamByName(QStringLiteral("frete")).SetAsInteger(EhFrete());
    Q_Grid_Tributacao->Open();
}

// The country of the invoice's company is found first, because the list of other taxes depends on
// it. It is kept in codigo_pais, which the check before a post uses again, so this method must
// have run before a line is posted. A company without a row gives a null country.
void TF_NotasEntradaDetalhe::AbreOutrosImpostos()
{
    Query p(QStringLiteral("Data_Base"));
    p.SQL.SetText(S(TributacaoEntradaSQL::PaisDaEmpresa));
    p.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(nota().FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    p.Open();
    codigo_pais = p.IsEmpty() ? Variant() : p.Fields(0).Value();
    Q_Outra_Tributacao->Close();
    Q_Outra_Tributacao->ParamByName(QStringLiteral("sequencial_nota_entrada"))
        .SetValue(nota().FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value());
    Q_Outra_Tributacao->ParamByName(QStringLiteral("codigo_pais")).SetValue(codigo_pais);
    Q_Outra_Tributacao->ParamByName(QStringLiteral("frete")).SetAsInteger(EhFrete());
    // Opening fires the AfterOpen handler, which sets the change button according to whether there
    // are lines.
    Q_Outra_Tributacao->Open();
}

// Closes the tab's actions in viewing mode and otherwise leaves each as it is; it does not enable
// anything, so calling it cannot undo a decision made elsewhere.
void TF_NotasEntradaDetalhe::HabilitaDesabilitaTributacao()
{
    if (!Visualizador())
        return;
    for (SpeedButton *b : {b_update_tributacao, b_adiciona_outros_impostos, b_modifica_outros_impostos, b_del_tributacao})
        b->SetEnabled(false);
    // The menus have to be closed too, since they offer the same actions as the buttons.
    for (MenuItem *m : {Modificar1, Adiciona5, Modifica5, Exclui5})
        m->SetEnabled(false);
}

// Opens the current summary line. The button's state is tested here because the menu entry calls
// this method directly.
void TF_NotasEntradaDetalhe::b_update_tributacaoClick(QObject *)
{
    if (!b_update_tributacao->isEnabled())
        return;
    TF_NotasEntradaDetalheTributacao *j = F_NotasEntradaDetalheTributacao;
    // The line window learns whether the invoice is a return from the visibility of TabSheet4,
    // read at each opening, since that can differ from one invoice to the next.
    j->nota_devolucao = PageControl1->isTabVisible(PageControl1->indexOf(TabSheet4)) ? 1 : 0;
    if (Q_Grid_Tributacao->Active() && !Q_Grid_Tributacao->IsEmpty()) {
        // The choice of tax is locked before the line is opened, in keeping with a summary whose
        // lines take no more than an observation.
        j->cxDBRadioGroup1->setEnabled(false);
        j->PnlTributacao->setVisible(true);
        j->AlteraRegistro(Q_Grid_Tributacao);
    }
    // Run even when there was no line to open, so the tab in front is brought up to date in both
    // cases.
    PageControl1Change(PageControl1);
}

// Nothing happens while the group is hidden. For a new line the add button must be enabled; for a
// change, the change button must be enabled and there must be a line to change.
void TF_NotasEntradaDetalhe::b_adiciona_outros_impostosClick(QObject *Sender)
{
    if (!outrosImpostosVisiveis())
        return;
    if (Sender == b_adiciona_outros_impostos) {
        if (!b_adiciona_outros_impostos->isEnabled())
            return;
        F_NotasEntradaDetalheOutraTributacao->NovoRegistro(Q_Outra_Tributacao);
    } else {
        if (!b_modifica_outros_impostos->isEnabled() || Q_Outra_Tributacao->IsEmpty())
            return;
        F_NotasEntradaDetalheOutraTributacao->AlteraRegistro(Q_Outra_Tributacao);
    }
}

// Each condition is tested here because the menu entry calls this method directly: the button
// enabled, the group visible, the query open and a line present. The other-tax window then carries
// out the deletion.
void TF_NotasEntradaDetalhe::b_del_tributacaoClick(QObject *)
{
    if (!b_del_tributacao->isEnabled() || !outrosImpostosVisiveis() ||
        !Q_Outra_Tributacao->Active() || Q_Outra_Tributacao->IsEmpty())
        return;
    F_NotasEntradaDetalheOutraTributacao->ExcluiRegistro(Q_Outra_Tributacao);
}

// Records in alterou_tributacao that the summary was touched, then renews the texts shown in the
// grid from the line's codes. When a code has no text of its own, the text already in the line is
// kept.
void TF_NotasEntradaDetalhe::Q_Grid_TributacaoBeforePost(DataSet &Linha)
{
    alterou_tributacao = true;
    if (const auto t = TextoTipoImposto(Linha.FieldByName(QStringLiteral("CODIGO_TIPO_IMPOSTO")).AsInteger()))
        Linha.FieldByName(QStringLiteral("TIPO_IMPOSTO")).SetAsString(*t);
    if (const auto t = TextoTributacao(Linha.FieldByName(QStringLiteral("CODIGO_TIPO_TRIBUTACAO")).AsInteger()))
        Linha.FieldByName(QStringLiteral("TRIBUTACAO")).SetAsString(*t);
}

// A new line gets its key from the sequence and the key of the current invoice at once, together
// with the starting values for the type of taxation and DESTACADO.
void TF_NotasEntradaDetalhe::Q_Outra_TributacaoAfterInsert(DataSet &Linha)
{
    Linha.FieldByName(QStringLiteral("SEQUENCIAL_TRIBUTACAO_ENTRADA"))
        .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_MAT.SQ_TRIBUTACAO_ENTRADA")));
    Linha.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
        .SetValue(nota().FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value());
    Linha.FieldByName(QStringLiteral("CODIGO_TIPO_TRIBUTACAO")).SetAsInteger(1);
    Linha.FieldByName(QStringLiteral("DESTACADO")).SetAsInteger(1);
}

// Collects the facts about the line, partly from two queries, and leaves the decision to
// VerificaOutroImposto, so the rule itself needs neither database nor window. A refusal ends in
// Abort and the line is not posted.
void TF_NotasEntradaDetalhe::Q_Outra_TributacaoBeforePost(DataSet &Linha)
{
    const Field &tipo = Linha.FieldByName(QStringLiteral("CODIGO_TIPO_IMPOSTO"));
    const Field &retencao = Linha.FieldByName(QStringLiteral("CODIGO_RETENCAO"));
    FatosOutroImposto f;
    {
        // Looks for the tax among those allowed for the country, the entry category and the
        // freight setting. The country is the one found when the list was opened.
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(S(TributacaoEntradaSQL::TipoImpostoPermitido));
        q.ParamByName(QStringLiteral("CODIGO_PAIS")).SetValue(codigo_pais);
        q.ParamByName(QStringLiteral("CODIGO_TIPO_IMPOSTO")).SetValue(tipo.Value());
        q.ParamByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"))
            .SetValue(nota().FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).Value());
        q.ParamByName(QStringLiteral("FRETE")).SetAsInteger(EhFrete());
        q.Open();
        // A line without a tax is refused the permission whatever the query returns.
        f.TipoPermitido = !tipo.IsNull() && !q.IsEmpty();
    }
    // Asks for the panel's state relative to its own window, so the answer does not depend on
    // whether that window is on the screen at the time of the post.
    f.PainelRetencaoVisivel = F_NotasEntradaDetalheOutraTributacao->PanelCodigoRetencao->isVisibleTo(
        F_NotasEntradaDetalheOutraTributacao);
    f.TemCodigoRetencao = !retencao.IsNull();
    // The withholding code must fit the tax of the line, so both go into the query. If no row
    // matches, the type stays unset although TemCodigoRetencao is true, and the rule can tell a
    // wrong code from a missing one.
    if (f.TemCodigoRetencao) {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(S(TributacaoEntradaSQL::RetencaoPermitida));
        q.ParamByName(QStringLiteral("CODIGO_RETENCAO")).SetValue(retencao.Value());
        q.ParamByName(QStringLiteral("CODIGO_TIPO_IMPOSTO")).SetValue(tipo.Value());
        q.Open();
        if (!q.IsEmpty())
            f.IdTipoRetencao = q.FieldByName(QStringLiteral("ID_TIPO_RETENCAO_IRRF")).Value();
    }
    f.TemNatureza = !Linha.FieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).IsNull();
    const ResultadoOutroImposto r = VerificaOutroImposto(f);
    // The withholding type is written when the rule supplies one, and this happens before the
    // refusal is looked at, so the line can carry the new type even if the post is then stopped.
    if (r.IdTipoRetencao)
        Linha.FieldByName(QStringLiteral("ID_TIPO_RETENCAO_IRRF")).SetValue(*r.IdTipoRetencao);
    // The rule also says how serious the refusal is: an error gets the error icon, anything else a
    // warning.
    if (r.Recusa) {
        Dialogs::MessageDlg(r.Recusa->Mensagem, r.Recusa->Tipo == Icone::Erro ? MsgDlgType::Error : MsgDlgType::Warning,
                            mbOK);
        throw Abort();
    }
}
