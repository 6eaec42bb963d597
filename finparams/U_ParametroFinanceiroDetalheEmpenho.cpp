/*
 * Edits one commitment line in a small window: a code with its search button, the read-only
 * description and the minimum days. The base constructor builds the fields and the derived one
 * connects search, exit and F3, so that a typed code and a picked one both end in DBEdit3Exit,
 * which fills the description from KAVRO_GER.EMPENHO. The owner is expected to be the financial
 * parameters' detail window, whose flag for the unified chart of accounts changes the label and
 * narrows the search.
 */
#include "finparams/U_ParametroFinanceiroDetalheEmpenho.h"

#include "finparams/ParametroFinanceiroPesquisas.h"
#include "finparams/PesquisaParametro.h"
#include "finparams/U_ParametroFinanceiroDetalhe.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"

#include <QHBoxLayout>

TCF_ParametroFinanceiroDetalheEmpenho::TCF_ParametroFinanceiroDetalheEmpenho(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    setObjectName(QStringLiteral("TF_ParametroFinanceiroDetalheEmpenho"));
    SetCaption(QStringLiteral("Detalhes Empenho"));
    Label_Empenho = new Label(Client(), QStringLiteral("Label_Empenho"), QStringLiteral("Empenho"));
    DBEdit3 = new DBEdit(Client(), QStringLiteral("DBEdit3"), nullptr, QStringLiteral("CODIGO_EMPENHO"));
    SpeedButton2 = new SpeedButton(Client(), QStringLiteral("SpeedButton2"), QStringLiteral("..."));
    DBEdit_Descricao = new DBEdit(Client(), QStringLiteral("DBEdit_Descricao"), nullptr, QStringLiteral("DESCRICAO_EMPENHO"));
    DBEdit_Descricao->SetReadOnly(true);
    auto *linha = new QWidget(Client());
    auto *l = new QHBoxLayout(linha);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit3, SpeedButton2, DBEdit_Descricao}) {
        w->setParent(linha);
        l->addWidget(w);
    }
    Client()->AddRow(Label_Empenho);
    Client()->AddRow(linha);
    DBEdit_Dias = new DBEdit(Client(), QStringLiteral("DBEdit_Dias"), nullptr, QStringLiteral("DIAS_MINIMO_VENCIMENTO"));
    Client()->AddRow(QStringLiteral("Dias Minimo para Vencimento"), DBEdit_Dias);
    FirstTabField = DBEdit3;
    resize(520, 180);
}

TF_ParametroFinanceiroDetalheEmpenho::TF_ParametroFinanceiroDetalheEmpenho(QWidget *Owner)
    : TCF_ParametroFinanceiroDetalheEmpenho(Owner)
{
    SpeedButton2->OnClick = [this](QObject *s) { SpeedButton2Click(s); };
    DBEdit3->OnExit = [this](QObject *s) { DBEdit3Exit(s); };
    Construtores::LigaTeclaF3(DBEdit3, SpeedButton2);
}

namespace {
// With an owner of another type, or none, the cast gives nullptr and the answer is false, so the
// plain commitment label and the unrestricted search apply.
bool unificado(QObject *dono)
{
    auto *detalhe = qobject_cast<TF_ParametroFinanceiroDetalhe *>(dono);
    return detalhe && detalhe->plano_contas_unificado == 1;
}
} // namespace

void TF_ParametroFinanceiroDetalheEmpenho::FormShow(QObject *Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    // Set when the window is shown rather than in the constructor, so the label follows the
    // owner's flag as it stands at that moment.
    Label_Empenho->SetCaption(unificado(parent()) ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
}

void TF_ParametroFinanceiroDetalheEmpenho::SpeedButton2Click(QObject *Sender)
{
    QString sql = QStringLiteral(R"(SELECT E.CODIGO_EMPENHO "Código",
       E.DESCRICAO "Descrição"
  FROM KAVRO_GER.EMPENHO E
 WHERE E.ATIVO = 1
   AND E.TIPO_EMPENHO_FINANCEIRO = 1)");
    auto *detalhe = qobject_cast<TF_ParametroFinanceiroDetalhe *>(parent());
    if (unificado(parent()) && detalhe)
        sql += RestricaoEmpenhoUnificado(detalhe->MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value().toInt64());
    const Variant codigo = PesquisaParametro(sql, 1, 1, 1);
    // A search that returns no code leaves the line as it was, code and description alike.
    if (codigo.isNull())
        return;
    MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO")).SetValue(codigo);
    // Setting the field from code is not an exit from the edit, so the handler is called here to
    // bring the description in line with the picked code.
    DBEdit3Exit(Sender);
}

void TF_ParametroFinanceiroDetalheEmpenho::DBEdit3Exit(QObject *)
{
    Field &codigo = MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO"));
    if (codigo.AsString().trimmed().isEmpty())
        return;
    MainTable->FieldByName(QStringLiteral("DESCRICAO_EMPENHO"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("CODIGO_EMPENHO"), QString(), codigo.AsString().trimmed()));
}
