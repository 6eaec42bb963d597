/*
 * Edits the commission type and the closing type in an entity's livestock adviser row, held by
 * Q_AssessorPecuario. A code arrives by typing or through a search button, and both ways end in
 * the field's exit handler, which reads the description and puts it beside the code. PesquisaTipo
 * and DescreveTipo do the work for both fields; the handlers only pass the statement and the
 * column names. The entity's name comes from F_Entidade2_Detalhe, which must exist with its entity
 * query before AntesDeHabilitar runs.
 */
#include "entities/roles/U_Entidade2_AssessorPecuario.h"

#include "entities/roles/AssessorPecuarioSQL.h"

#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

TF_Entidade2_AssessorPecuario::TF_Entidade2_AssessorPecuario(QWidget *Owner)
    : TF_Entidade2_Papel(Owner, PapelEntidade::Assessor)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TF_Entidade2_AssessorPecuario"));
    SetCaption(QStringLiteral("Entidade Assessor Pecuário"));
    Q_AssessorPecuario = DefineConsultaPapel(QStringLiteral("Q_AssessorPecuario"), AssessorPecuarioSQL::Assessor,
                                             AssessorPecuarioSQL::TabelaAssessor);
    // A new row receives its sequence key and its entity's id at the moment of insertion, so it is
    // already tied to the entity before a type is chosen.
    Q_AssessorPecuario->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_ASSESSOR_PECUARIO"))
            .SetAsLargeInt(std::int64_t(RetornaProximoSequencial(QStringLiteral("KAVRO_PEC.SQ_ASSESSOR_PECUARIO"))));
        q.FieldByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(IdEntidade());
    };

    lbAssessor = new Label(Client(), QStringLiteral("lbAssessor"), QString());
    Client()->AddRow(QStringLiteral("Assessor Pecuário"), lbAssessor);
    DBEdit1 = Codigo(Client(), QStringLiteral("DBEdit1"), QStringLiteral("Tipo Comissão"), QStringLiteral("ID_TIPO_COMISSAO"),
                     QStringLiteral("DESCRICAO_TIPO_COMISSAO"));
    sbPesquisaComissao = BotaoDePesquisa(DBEdit1);
    sbPesquisaComissao->setObjectName(QStringLiteral("sbPesquisaComissao"));
    sbPesquisaComissao->OnClick = [this](QObject *s) { sbPesquisaComissaoClick(s); };
    DBEdit1->OnExit = [this](QObject *s) { DBEdit1Exit(s); };
    DBEdit2 = Codigo(Client(), QStringLiteral("DBEdit2"), QStringLiteral("Tipo Fechamento"),
                     QStringLiteral("ID_TIPO_FECHAMENTO_COMISSAO"), QStringLiteral("DESCRICAO_TIPO_FECHAMENTO"));
    SpeedButton1 = BotaoDePesquisa(DBEdit2);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->OnClick = [this](QObject *s) { SpeedButton1Click(s); };
    DBEdit2->OnExit = [this](QObject *s) { DBEdit2Exit(s); };
    FirstTabField = DBEdit1;
    resize(520, 170);
}

void TF_Entidade2_AssessorPecuario::AntesDeHabilitar()
{
    lbAssessor->SetCaption(F_Entidade2_Detalhe->qryEntidade->FieldByName(QStringLiteral("DESCRICAO_ENTIDADE")).AsString());
    // Under SomenteConsulta the row is not put into edit, so merely viewing an entity without an
    // adviser row does not create one.
    if (EntidadeAtiva() && !SomenteConsulta)
        Q_AssessorPecuario->Edit(); // inserts the row of an entity that has none
}

void TF_Entidade2_AssessorPecuario::PesquisaTipo(DBEdit *Campo, const char *Pesquisa, const char *Coluna,
                                                 const std::function<void()> &Saida)
{
    Campo->setFocus(Qt::OtherFocusReason);
    const Variant chave = TF_PesquisaGlobal2->Open(QString::fromUtf8(Pesquisa), 1, 2, 1, pgWordSearch);
    // A null key means nothing was chosen. Leaving before Edit keeps the row and the present code
    // as they were.
    if (chave.isNull())
        return;
    Q_AssessorPecuario->Edit();
    Q_AssessorPecuario->FieldByName(QLatin1String(Coluna)).SetValue(chave);
    // The code was set in the dataset, not typed, so the edit is reloaded to show it.
    Campo->Reload();
    // The focus was moved to this field above, so its exit has not yet run for the new code;
    // calling the handler here fills the description at once.
    Saida();
}

void TF_Entidade2_AssessorPecuario::DescreveTipo(const char *Sql, const char *Coluna, const char *Descricao)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(Sql));
    q.ParamByName(QStringLiteral("SEQUENCIAL")).SetValue(Q_AssessorPecuario->FieldByName(QLatin1String(Coluna)).Value());
    q.Open();
    Q_AssessorPecuario->Edit();
    // When the code finds no row the description becomes null, so the previous type's text does
    // not remain beside a code it does not belong to. The code itself is kept.
    Q_AssessorPecuario->FieldByName(QLatin1String(Descricao)).SetValue(q.IsEmpty() ? Variant() : q.Fields(0).Value());
}

void TF_Entidade2_AssessorPecuario::sbPesquisaComissaoClick(QObject *)
{
    PesquisaTipo(DBEdit1, AssessorPecuarioSQL::PesquisaComissao, "ID_TIPO_COMISSAO", [this] { DBEdit1Exit(DBEdit1); });
}

void TF_Entidade2_AssessorPecuario::SpeedButton1Click(QObject *)
{
    PesquisaTipo(DBEdit2, AssessorPecuarioSQL::PesquisaFechamento, "ID_TIPO_FECHAMENTO_COMISSAO",
                 [this] { DBEdit2Exit(DBEdit2); });
}

void TF_Entidade2_AssessorPecuario::DBEdit1Exit(QObject *)
{
    DescreveTipo(AssessorPecuarioSQL::DescricaoComissao, "ID_TIPO_COMISSAO", "DESCRICAO_TIPO_COMISSAO");
}

void TF_Entidade2_AssessorPecuario::DBEdit2Exit(QObject *)
{
    DescreveTipo(AssessorPecuarioSQL::DescricaoFechamento, "ID_TIPO_FECHAMENTO_COMISSAO", "DESCRICAO_TIPO_FECHAMENTO");
}
