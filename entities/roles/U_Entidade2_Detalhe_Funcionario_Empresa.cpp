#include "entities/roles/U_Entidade2_Detalhe_Funcionario_Empresa.h"

#include "entities/roles/FuncionarioSQL.h"
#include "entities/roles/U_Entidade2_Funcionario.h"

#include "entities/core/U_Entidade2_Detalhe.h"

#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"

TF_Entidade2_Detalhe_Funcionario_Empresa *F_Entidade2_Detalhe_Funcionario_Empresa = nullptr;

namespace {

template <class F>
void mostraFuncionario(QWidget *Dono, F &&Prepara)
{
    auto *janela = Form::CreateForm<TF_Entidade2_Funcionario>(Dono);
    struct Libera {
        Form *f;
        ~Libera() { f->Free(); }
    } libera{janela};
    Prepara(janela);
    janela->ShowModal();
}

} // namespace

TF_Entidade2_Detalhe_Funcionario_Empresa::TF_Entidade2_Detalhe_Funcionario_Empresa(QWidget *Owner) : TF_EntryGrid5(Owner)
{
    setObjectName(QStringLiteral("TF_Entidade2_Detalhe_Funcionario_Empresa"));
    SetCaption(QStringLiteral("Funcionário"));
    Q_Empresas = new Query(QStringLiteral("Data_Base"), this);
    Q_Empresas->setObjectName(QStringLiteral("MainTable"));
    Q_Empresas->SQL.SetText(QString::fromUtf8(FuncionarioSQL::EmpresasDoFuncionario));
    SetMainTable(Q_Empresas);
    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_Empresas);
    DBGrid1->AddColumn(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Código"), 80);
    DBGrid1->AddColumn(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Empresa"), 420);
    DBGrid1->SetReadOnly(true);
    DBGrid1->OnDblClick = [this](QObject *s) { B_AlteraClick(s); };
    Grid = DBGrid1;
    Client()->AddRow(DBGrid1);
    for (QWidget *b : {static_cast<QWidget *>(B_Localiza), static_cast<QWidget *>(B_Filtro), static_cast<QWidget *>(B_Print)})
        b->setVisible(false);
    Filtro1->SetVisible(false);
    Imprime1->SetVisible(false);
    F_Entidade2_Detalhe_Funcionario_Empresa = this;
    resize(620, 360);
}

TF_Entidade2_Detalhe_Funcionario_Empresa::~TF_Entidade2_Detalhe_Funcionario_Empresa()
{
    if (F_Entidade2_Detalhe_Funcionario_Empresa == this)
        F_Entidade2_Detalhe_Funcionario_Empresa = nullptr;
}

void TF_Entidade2_Detalhe_Funcionario_Empresa::Abre(int IdEntidade)
{
    idEntidade_ = IdEntidade;
    Q_Empresas->Close();
    Q_Empresas->ParamByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(IdEntidade);
    Q_Empresas->Open();
}

double TF_Entidade2_Detalhe_Funcionario_Empresa::EmpresaAtual() const
{
    if (!Q_Empresas->Active() || Q_Empresas->IsEmpty())
        return 0;
    return Q_Empresas->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat();
}

void TF_Entidade2_Detalhe_Funcionario_Empresa::FormShow(QObject *Sender)
{
    TF_EntryGrid5::FormShow(Sender);
    if (!Q_Empresas->Active())
        Abre(idEntidade_);
    if (F_Entidade2_Detalhe) {
        const Query &e = *F_Entidade2_Detalhe->qryEntidade;
        SetCaption(QStringLiteral("Funcionário: ") + e.FieldByName(QStringLiteral("CODIGO_ENTIDADE")).AsString() +
                   QStringLiteral(" - ") + e.FieldByName(QStringLiteral("NOME")).AsString());
    }
}

// A new employee row: the employee window opens on none of the person's rows,
// so the first change inserts one (its company typed by the user).
void TF_Entidade2_Detalhe_Funcionario_Empresa::B_NovoClick(QObject *Sender)
{
    TF_EntryGrid5::B_NovoClick(Sender);
    Q_Empresas->Close();
    const int entidade = idEntidade_;
    mostraFuncionario(this, [entidade](TF_Entidade2_Funcionario *f) { f->AbreSemLinha(entidade); });
    if (!Q_Empresas->Active())
        Abre(idEntidade_);
}

void TF_Entidade2_Detalhe_Funcionario_Empresa::B_AlteraClick(QObject *Sender)
{
    TF_EntryGrid5::B_AlteraClick(Sender);
    if (!Q_Empresas->Active() || Q_Empresas->IsEmpty())
        return;
    const double re = Q_Empresas->FieldByName(QStringLiteral("CODIGO_RE")).AsFloat();
    const double empresa = EmpresaAtual();
    const int entidade = idEntidade_;
    mostraFuncionario(this, [=](TF_Entidade2_Funcionario *f) {
        f->AbreQuery(entidade, re, empresa);
        if (f->Q_Funcionario->State() == DataSetState::Browse && !f->Q_Funcionario->IsEmpty() && f->EntidadeAtiva() &&
            f->Q_Funcionario->FieldByName(QStringLiteral("DATA_DEMISSAO")).IsNull())
            f->Q_Funcionario->Edit();
    });
}

// Deletes the employee row with the line's (newest) code.
void TF_Entidade2_Detalhe_Funcionario_Empresa::B_ExcluiClick(QObject *Sender)
{
    TF_EntryGrid5::B_ExcluiClick(Sender);
    if (!Q_Empresas->Active() || Q_Empresas->IsEmpty())
        return;
    if (Dialogs::MessageDlg(QStringLiteral("Deseja excluir registro?"), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    Query exclui(QStringLiteral("Data_Base"));
    exclui.SQL.SetText(QString::fromUtf8(FuncionarioSQL::ExcluiFuncionario));
    exclui.ParamByName(QStringLiteral("CODIGO_FUNCIONARIO")).SetValue(Q_Empresas->FieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).Value());
    {
        Database *db = exclui.GetDatabase();
        std::unique_ptr<ScopedSavepoint> ponto;
        if (db && db->InTransaction())
            ponto = std::make_unique<ScopedSavepoint>(*db, QStringLiteral("exclui_funcionario"));
        exclui.ExecSQL();
        if (ponto)
            ponto->Release();
    }
    Abre(idEntidade_);
}

Form *CriaListaFuncionariosEmpresa(QWidget *Owner, int IdEntidade)
{
    auto *lista = Form::CreateForm<TF_Entidade2_Detalhe_Funcionario_Empresa>(Owner);
    lista->Abre(IdEntidade);
    if (lista->Q_Empresas->IsEmpty()) {
        lista->Free();
        return nullptr;
    }
    return lista;
}
