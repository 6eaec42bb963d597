/*
 * Edits one closing period for freight or commission, either a general one or an exception for a
 * single entity. The same controls serve both lists: habilitaExcecao points them at Gerais or
 * Excecoes and shows or hides the entity panel. The caller must therefore set both queries and
 * call habilitaExcecao before opening a record of the matching list. The entity code is resolved
 * on leaving its field, which fills the name and the internal id in the exception row.
 */
#include "finparams/U_ParametroFechamentoFreteComissao.h"

#include "finparams/ParametroFinanceiroRegras.h"
#include "finparams/ParametroFinanceiroSQL.h"
#include "finparams/PesquisaParametro.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"

#include <QHBoxLayout>

namespace {
// The values stored for a day combo, as text. With ultimo the list ends in "31", the stored value
// behind the label for the last day of the month.
QStringList dias(bool ultimo)
{
    QStringList l;
    for (int d = 1; d <= 29; ++d)
        l << QString::number(d);
    if (ultimo)
        l << QStringLiteral("31");
    return l;
}
// The captions that go with dias, position by position. Both lists must keep the same length and
// order: with ultimo each has 30 entries, and the thirtieth pairs "Último Dia Mês" with "31".
QStringList rotulos(bool ultimo)
{
    QStringList l = dias(false);
    if (ultimo)
        l << QStringLiteral("Último Dia Mês");
    return l;
}
} // namespace

TF_ParametroFechamentoFreteComissao::TF_ParametroFechamentoFreteComissao(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    setObjectName(QStringLiteral("TF_ParametroFechamentoFreteComissao"));
    SetCaption(QStringLiteral("Detalhes Fechamento  Fretes e Comissões"));
    // The captions and the stored codes are matched by position, so "Frete Venda", the second
    // caption, stores "FV". A new type needs an entry at the same place in both lists.
    rgTipo = new DBRadioGroup(Client(), QStringLiteral("rgTipo"), QStringLiteral("Tipo"),
                              {QStringLiteral("Frete Compra"), QStringLiteral("Frete Venda"), QStringLiteral("Comissão Compra"),
                               QStringLiteral("Comissão Venda")},
                              nullptr, QStringLiteral("TIPO"),
                              {QStringLiteral("FC"), QStringLiteral("FV"), QStringLiteral("CC"), QStringLiteral("CV")});
    Client()->AddRow(rgTipo);
    cbDiaInicial = new DBComboBox(Client(), QStringLiteral("cbDiaInicial"), rotulos(false), nullptr,
                                  QStringLiteral("DIA_INICIAL_PERIODO"), dias(false));
    // The final day and the display day may be the last day of the month; the initial day, built
    // with false, may not.
    cbDiaFinal = new DBComboBox(Client(), QStringLiteral("cbDiaFinal"), rotulos(true), nullptr,
                                QStringLiteral("DIA_FINAL_PERIODO"), dias(true));
    cbDiaExibicao = new DBComboBox(Client(), QStringLiteral("cbDiaExibicao"), rotulos(true), nullptr,
                                   QStringLiteral("DIA_EXIBIR_FLUXO"), dias(true));
    cbMesExibicao = new DBComboBox(Client(), QStringLiteral("cbMesExibicao"),
                                   {QStringLiteral("Mês Atual"), QStringLiteral("Próximo Mês")}, nullptr,
                                   QStringLiteral("MES_EXIBIR_FLUXO"), {QStringLiteral("A"), QStringLiteral("P")});
    using Construtores::Linha;
    Client()->AddRow(QStringLiteral("Período"),
                     Linha(Client(), {cbDiaInicial, new Label(nullptr, QStringLiteral("Label_a"), QStringLiteral("a")),
                                      cbDiaFinal}));
    Client()->AddRow(QStringLiteral("Data Exibição Fluxo Caixa"),
                     Linha(Client(), {cbDiaExibicao, new Label(nullptr, QStringLiteral("Label_Barra"), QStringLiteral("/")),
                                      cbMesExibicao}));
    pnlEntidade = new Panel(Client(), QStringLiteral("pnlEntidade"));
    edtEntidade = new DBEdit(pnlEntidade, QStringLiteral("edtEntidade"));
    btnEntidade = new SpeedButton(pnlEntidade, QStringLiteral("btnEntidade"), QStringLiteral("..."));
    edtNomeEntidade = new DBEdit(pnlEntidade, QStringLiteral("edtNomeEntidade"));
    edtNomeEntidade->SetReadOnly(true);
    auto *e = new QWidget(pnlEntidade);
    auto *l = new QHBoxLayout(e);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : std::initializer_list<QWidget *>{edtEntidade, btnEntidade, edtNomeEntidade}) {
        // The three controls were created on the panel and move into the row widget here, so the
        // layout of e can place them side by side.
        w->setParent(e);
        l->addWidget(w);
    }
    pnlEntidade->AddRow(QStringLiteral("Entidade"), e);
    Client()->AddRow(pnlEntidade);
    btnEntidade->OnClick = [this](QObject *s) { btnEntidadeClick(s); };
    edtEntidade->OnExit = [this](QObject *s) { edtEntidadeExit(s); };
    Construtores::LigaTeclaF3(edtEntidade, btnEntidade);
    FirstTabField = rgTipo;
    resize(520, 260);
}

void TF_ParametroFechamentoFreteComissao::FormShow(QObject *Sender)
{
    TF_DetailGrid5::FormShow(Sender);
}

void TF_ParametroFechamentoFreteComissao::habilitaExcecao(bool Habilita)
{
    // Each control keeps its column and only changes dataset, which works because both queries
    // carry the same column names for type, days and month.
    for (DataControl *c : std::initializer_list<DataControl *>{rgTipo, cbDiaInicial, cbDiaFinal, cbDiaExibicao, cbMesExibicao})
        c->DataLink().Bind(Habilita ? Excecoes : Gerais, c->DataField());
    // The entity columns are bound to the exceptions in both modes; in general mode the panel is
    // merely hidden.
    edtEntidade->DataLink().Bind(Excecoes, QStringLiteral("CODIGO_ENTIDADE"));
    edtNomeEntidade->DataLink().Bind(Excecoes, QStringLiteral("NOME"));
    pnlEntidade->setVisible(Habilita);
}

void TF_ParametroFechamentoFreteComissao::btnEntidadeClick(QObject *Sender)
{
    // Returns the first column, the code, while the search starts on the second column with
    // operator 3, "Contendo".
    const Variant codigo = PesquisaParametro(QString::fromUtf8(ParametroFinanceiroSQL::EntidadesAtivas), 1, 2, 3);
    if (codigo.isNull())
        return;
    Excecoes->FieldByName(QStringLiteral("CODIGO_ENTIDADE")).SetValue(codigo);
    edtEntidadeExit(Sender);
}

void TF_ParametroFechamentoFreteComissao::edtEntidadeExit(QObject *)
{
    // Outside insert or edit the fields must not be written, and the query may not have been
    // assigned yet.
    if (!Excecoes || Excecoes->State() == DataSetState::Browse)
        return;
    Field &codigo = Excecoes->FieldByName(QStringLiteral("CODIGO_ENTIDADE"));
    Field &id = Excecoes->FieldByName(QStringLiteral("ID_ENTIDADE"));
    Field &nome = Excecoes->FieldByName(QStringLiteral("NOME"));
    if (CodigoEmBranco(codigo.AsString())) {
        id.Clear();
        nome.Clear();
        return;
    }
    const Variant n = RetornaValorCampo(QStringLiteral("KAVRO_VEN.ENTIDADE"), QStringLiteral("NOME"),
                                        QStringLiteral("CODIGO_ENTIDADE"), QString(), codigo.Value());
    if (n.isNull()) {
        // The id and the name of the previous entity are dropped before the warning, so an unknown
        // code cannot stay paired with another entity's id.
        id.Clear();
        nome.Clear();
        Dialogs::MessageDlg(QStringLiteral("Entidade não localizada!"), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    nome.SetValue(n);
    // The code is what the user types, while ID_ENTIDADE is a separate key of the same row, so a
    // second read by the same code fetches it.
    id.SetValue(RetornaValorCampo(QStringLiteral("KAVRO_VEN.ENTIDADE"), QStringLiteral("ID_ENTIDADE"),
                                  QStringLiteral("CODIGO_ENTIDADE"), QString(), codigo.Value()));
}
