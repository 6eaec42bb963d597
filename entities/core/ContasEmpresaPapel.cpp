#include "entities/core/ContasEmpresaPapel.h"

#include "entities/core/JanelaFamiliaGrupo.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/RegistroSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

using namespace Construtores;

namespace {

// The role's names put into a statement: %M the tag, %P the parameters'
// table, %K its key, %R the role's column. Only the role's constant names
// are put in, never typed text.
QString sql(const GradeContasDoPapel &Papel, const char *Texto)
{
    return QString::fromUtf8(Texto)
        .replace(QStringLiteral("%M"), QLatin1String(Papel.Plano.Marca))
        .replace(QStringLiteral("%P"), QLatin1String(Papel.Tabela))
        .replace(QStringLiteral("%K"), QLatin1String(Papel.Chave))
        .replace(QStringLiteral("%R"), QLatin1String(Papel.ColunaDoPapel));
}

const char *const ParametrosDoPapel = R"(SELECT %M P.*, E.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA, CC.CONTA,
       CC.DESCRICAO AS DESCRICAO_CONTA
  FROM %P P
  LEFT JOIN KAVRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA
  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = P.CODIGO_CONTA_CONTABIL
 WHERE P.%R = :%R
 ORDER BY P.%K)";

bool editando(const Query *q)
{
    return q->State() == DataSetState::Edit || q->State() == DataSetState::Insert;
}

QString campo(const char *Nome)
{
    return QLatin1String(Nome);
}

} // namespace

ContasEmpresaPapel::ContasEmpresaPapel(Form &Janela, Panel *Pai, const GradeContasDoPapel &Papel, LigacoesContasEmpresa Ligacoes)
    : QObject(&Janela), papel_(Papel), ligacoes_(std::move(Ligacoes))
{
    const TabelaGravada tabela{Papel.Tabela,
                               {Papel.Chave},
                               {{Papel.ColunaDoPapel, nullptr, nullptr, true}, {"CODIGO_EMPRESA"}, {"CODIGO_CONTA_CONTABIL"}},
                               Papel.Plano.Marca};
    Q_ParametroConta = Consulta(this, QStringLiteral("Q_ParametroConta"), sql(Papel, ParametrosDoPapel), tabela);
    // Only "Adiciona" adds a row: the grid's own insert (Insert, an arrow below
    // the last row) is refused silently.
    Q_ParametroConta->BeforeInsert += [this](DataSet &) {
        if (!adicionando_)
            throw Abort();
    };
    Q_ParametroConta->AfterInsert += [this](DataSet &q) {
        q.FieldByName(campo(papel_.Chave)).SetValue(RetornaProximoSequencial(QLatin1String(papel_.Sequencia)));
        q.FieldByName(campo(papel_.ColunaDoPapel)).SetValue(ligacoes_.Codigo());
        adicionando_ = false;
    };
    Q_ParametroConta->BeforePost += [this](DataSet &) { BeforePost(); };
    Q_ParametroConta->AfterPost += [this](DataSet &) { Grava("parametro_conta"); };
    Q_ParametroConta->AfterDelete += [this](DataSet &) { Grava("exclui_parametro_conta"); };

    Panel *grupo = Grupo(Pai, QStringLiteral("Por Empresa"));
    Grade = new DBGrid(grupo, QLatin1String(Papel.NomeGrade), Q_ParametroConta);
    Grade->AddColumn(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 70);
    Grade->AddColumn(QStringLiteral("RAZAO_SOCIAL_EMPRESA"), QStringLiteral("Razão Social"), 250)->ReadOnly = true;
    Grade->AddColumn(QStringLiteral("CONTA"), QStringLiteral("Conta"), 115);
    Grade->AddColumn(QStringLiteral("DESCRICAO_CONTA"), QStringLiteral("Descrição"), 250)->ReadOnly = true;
    Grade->SetReadOnly(false);
    grupo->AddRow(Grade);
    QWidget *barra = Barra(grupo);
    Adiciona = Botao(barra, QLatin1String(Papel.NomeAdiciona), QStringLiteral("Adiciona"));
    Exclui = Botao(barra, QLatin1String(Papel.NomeExclui), QString::fromUtf8(Papel.LegendaExclui));
    Adiciona->OnClick = [this](QObject *) { AdicionaClick(); };
    Exclui->OnClick = [this](QObject *) { ExcluiClick(); };
    auto *menu = new PopupMenu(&Janela, QStringLiteral("PopupMenu_") + QLatin1String(Papel.NomeGrade));
    menu->Add(QStringLiteral("Adiciona_") + QLatin1String(Papel.NomeGrade), QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert),
              [this](QObject *) { Adiciona->Click(); });
    menu->Add(QStringLiteral("Exclui_") + QLatin1String(Papel.NomeGrade), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
              [this](QObject *) { Exclui->Click(); });
    MenuDaGrade(&Janela, menu, Grade);
    AoMudarColuna(Grade, [this](DBGridColumn *saiu, DBGridColumn *) { SaiDaColuna(saiu); });
    TeclaDaGrade(Grade, QKeySequence(Qt::Key_F3), [this] { TeclaF3(); });
    // Leaving the grid posts the row being edited (its checks run).
    AoSair(Grade, [this] {
        if (editando(Q_ParametroConta))
            Q_ParametroConta->Post();
    });
}

void ContasEmpresaPapel::Abre()
{
    Q_ParametroConta->Close();
    Q_ParametroConta->ParamByName(campo(papel_.ColunaDoPapel)).SetValue(ligacoes_.Codigo());
    Q_ParametroConta->Open();
}

void ContasEmpresaPapel::Recusa(const QString &Mensagem, int Coluna)
{
    Dialogs::MessageDlg(Mensagem, MsgDlgType::Error, mbOK);
    if (Coluna >= 0)
        Grade->SetSelectedIndex(Coluna);
    throw Abort();
}

void ContasEmpresaPapel::AdicionaClick()
{
    if (!ligacoes_.ContaGeral().trimmed().isEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Para adicionar as contas por Empresa o campo \"Conta Contábil\" não pode conter informação."),
                            MsgDlgType::Warning, mbOK);
        return;
    }
    if (!Adiciona->isEnabled() || !ligacoes_.GravaPrimeiro())
        return;
    // The role's row may just have got its code.
    if (!Q_ParametroConta->Active() || Q_ParametroConta->ParamByName(campo(papel_.ColunaDoPapel)).Value() != ligacoes_.Codigo())
        Abre();
    TransacaoDaEntidade();
    adicionando_ = true;
    try {
        Q_ParametroConta->Append();
    } catch (...) {
        adicionando_ = false;
        throw;
    }
    adicionando_ = false;
    Grade->SetSelectedIndex(0);
    if (Grade->isVisible())
        FocaControle(Grade->View());
}

void ContasEmpresaPapel::ExcluiClick()
{
    if (!Exclui->isEnabled() || Q_ParametroConta->IsEmpty())
        return;
    if (Dialogs::MessageBox(QString::fromUtf8(papel_.PerguntaExclui), QStringLiteral("Mensagem"), MsgDlgType::Confirmation, mbYesNo)
        == ModalResult::Yes)
        Q_ParametroConta->Delete();
}

void ContasEmpresaPapel::SaiDaColuna(DBGridColumn *Coluna)
{
    Query *q = Q_ParametroConta;
    if (!Coluna || !editando(q))
        return;
    if (Coluna->FieldName == QLatin1String("CODIGO_EMPRESA")) {
        const Field &empresa = q->FieldByName(QStringLiteral("CODIGO_EMPRESA"));
        if (empresa.AsString().trimmed().isEmpty()) {
            q->Cancel();
            return;
        }
        if (!ContasPapel::EmpresaComPlano(empresa.Value()))
            Recusa(QStringLiteral("Empresa inexistente ou não possui Plano de Contas cadastrado!"));
        q->FieldByName(QStringLiteral("RAZAO_SOCIAL_EMPRESA"))
            .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                                        QStringLiteral("CODIGO_EMPRESA"), QString(), empresa.Value()));
    } else if (Coluna->FieldName == QLatin1String("CONTA") || Coluna->FieldName == QLatin1String("DESCRICAO_CONTA")) {
        const QString conta = q->FieldByName(QStringLiteral("CONTA")).AsString().trimmed();
        if (conta.isEmpty()) {
            q->Cancel();
            return;
        }
        Variant codigo;
        QString descricao;
        const QString recusa = ContasPapel::VerificaContaEmpresa(papel_.Plano, q->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value(),
                                                                 conta, true, codigo, descricao);
        if (!recusa.isEmpty())
            Recusa(recusa);
        q->FieldByName(QStringLiteral("DESCRICAO_CONTA")).SetAsString(descricao);
        q->FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).SetValue(codigo);
        q->Post();
    }
}

// A row posted without passing the column exits (leaving the grid) gets the
// same checks: an account of another company only is never stored.
void ContasEmpresaPapel::BeforePost()
{
    Query *q = Q_ParametroConta;
    const Field &empresa = q->FieldByName(QStringLiteral("CODIGO_EMPRESA"));
    const QString numero = q->FieldByName(QStringLiteral("CONTA")).AsString().trimmed();
    // A row without company or account is dropped, as when its column is left.
    if (numero.isEmpty() || empresa.AsString().trimmed().isEmpty()) {
        q->Cancel();
        throw Abort();
    }
    if (!ContasPapel::EmpresaComPlano(empresa.Value()))
        Recusa(QStringLiteral("Empresa inexistente ou não possui Plano de Contas cadastrado!"), 0);
    if (ContasPapel::DescricaoConta(papel_.Plano, numero).isNull()) {
        Dialogs::MessageDlg(QStringLiteral("Conta não parametrizada, ou não existe no Quorvane"), MsgDlgType::Warning, mbOK);
        Grade->SetSelectedIndex(2);
        throw Abort();
    }
    Variant codigo;
    QString descricao;
    const QString recusa = ContasPapel::VerificaContaEmpresa(papel_.Plano, empresa.Value(), numero, true, codigo, descricao);
    if (!recusa.isEmpty())
        Recusa(recusa, 2);
    q->FieldByName(QStringLiteral("DESCRICAO_CONTA")).SetAsString(descricao);
    q->FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).SetValue(codigo);
}

// Written at once, in the entity window's transaction: a refused statement
// undoes only this row and is shown.
void ContasEmpresaPapel::Grava(const char *Ponto)
{
    TransacaoDaEntidade();
    ScopedSavepoint ponto(BancoDaEntidade(), QLatin1String(Ponto));
    try {
        Q_ParametroConta->ApplyUpdates();
    } catch (const EDBEngineError &e) {
        Q_ParametroConta->CancelUpdates();
        Recusa(QStringLiteral("Erro durante a gravação dos dados.\r") + e.message());
    }
    ponto.Release();
    Q_ParametroConta->CommitUpdates();
}

void ContasEmpresaPapel::TeclaF3()
{
    Query *q = Q_ParametroConta;
    DBGridColumn *coluna = Grade->FocusedColumn();
    if (!coluna || !editando(q))
        return;
    if (coluna->FieldName == QLatin1String("CODIGO_EMPRESA")) {
        const Variant empresa = TF_PesquisaGlobal2->Open(
            sql(papel_, "SELECT %M E.Codigo_Empresa \"Código\", E.Razao_Social \"Razão Social\" FROM KAVRO_FIS.EMPRESA E "
                        "WHERE EXISTS (SELECT 1 FROM KAVRO_FIS.CONTA_CONTABIL C WHERE C.CODIGO_EMPRESA = E.CODIGO_EMPRESA) "
                        "ORDER BY E.Razao_Social"),
            1, 2, 3, pgWordSearch);
        if (empresa.isNull())
            return;
        q->FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresa);
        SaiDaColuna(coluna);
    } else if (coluna->FieldName == QLatin1String("CONTA")) {
        // The company is a number of the row, never typed text.
        const Variant empresa = q->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value();
        if (ligacoes_.AntesDaPesquisaConta)
            ligacoes_.AntesDaPesquisaConta(empresa.isNull() ? 0 : empresa.toDouble());
        const Variant conta = TF_PesquisaGlobal2->Open(
            sql(papel_, "SELECT %M CC.Conta \"Código\", CC.Classificacao \"Classificação\", CC.Descricao \"Descrição\" "
                        "FROM KAVRO_FIS.CONTA_CONTABIL CC WHERE CC.CODIGO_EMPRESA = ")
                + QString::number(qint64(empresa.toDouble())) + QStringLiteral(" AND")
                + ContasPapel::CondicaoContaDoPapel(papel_.Plano) + QStringLiteral(" ORDER BY 2"),
            1, 2, 3, pgWordSearch);
        if (conta.isNull())
            return;
        q->FieldByName(QStringLiteral("CONTA")).SetAsString(conta.toString());
        SaiDaColuna(coluna);
    }
}
