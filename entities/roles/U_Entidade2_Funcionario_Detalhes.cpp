/*
 * Runs the small windows that add or change one dependant, allowed company or subordinate of an
 * employee. A window is prepared with the employee's code before the insert, because the base
 * class copies that code into the new row. Saving goes through GravaDetalhe: a subclass hook
 * completes the row, the write runs behind a savepoint, and another hook either words the failure
 * or refreshes the owner's list. The owner is found through a map keyed by entity, so the detail
 * windows keep no pointer to it. Closing with a pending row asks first, and the window stays open
 * when the save fails.
 */
#include "entities/roles/U_Entidade2_Funcionario_Detalhes.h"

#include "entities/roles/FuncionarioSQL.h"
#include "entities/roles/IdentificacaoFolha.h"
#include "entities/roles/LinhaFuncionario.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/types/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <memory>

#include <QMap>

namespace {

// The employee windows now registered, by entity. The pointers are borrowed: the map never deletes
// a window, so an entry must be removed before its window is destroyed. Being a local static, the
// map exists from the first call on.
QMap<QString, ListasDoFuncionario *> &listas()
{
    static QMap<QString, ListasDoFuncionario *> janelas;
    return janelas;
}

Field &campo(DataSet &q, const char *coluna)
{
    return q.FieldByName(QLatin1String(coluna));
}

} // namespace

// A null Janela removes the entry. Registering a second window under the same entity replaces the
// first, since the map holds one value per key.
void RegistraListasFuncionario(const QString &Entidade, ListasDoFuncionario *Janela)
{
    if (Janela)
        listas().insert(Entidade, Janela);
    else
        listas().remove(Entidade);
}

// Returns null when no window is registered for the entity, so callers must test the result before
// using it.
ListasDoFuncionario *ListasFuncionario(const QString &Entidade)
{
    return listas().value(Entidade, nullptr);
}

// --- The family -----------------------------------------------------------------------------

TF_Entidade2_Funcionario_Detalhe::TF_Entidade2_Funcionario_Detalhe(QWidget *Owner, const QString &Nome, const QString &Titulo,
                                                                   const char *Sql, const TabelaGravada &Tabela)
    : TF_DetailGrid2(Owner)
{
    setObjectName(Nome);
    SetCaption(Titulo);
    Q_Detalhe = Construtores::Consulta(this, QStringLiteral("Q_Detalhe"), QString::fromUtf8(Sql), Tabela);
    MainTable = Q_Detalhe;
    // The code is read when the insert happens, not when the handler is attached. Every
    // preparation method therefore sets codigoFuncionario_ before calling Insert; otherwise the
    // row would go to the previously prepared employee.
    Q_Detalhe->AfterInsert += [this](DataSet &q) { campo(q, "CODIGO_FUNCIONARIO").SetAsInteger(codigoFuncionario_); };
}

// True while the row has a pending edit or insert. It decides whether fields may be written,
// whether "&Novo" must save first and whether closing has to ask.
bool TF_Entidade2_Funcionario_Detalhe::Editando() const
{
    return Q_Detalhe->State() == DataSetState::Edit || Q_Detalhe->State() == DataSetState::Insert;
}

// Returns true on success and leaves by exception on failure, so callers can put what depends on
// the save right after the call. By then the row is back in edit where possible and the subclass
// has had its chance to show a message.
bool TF_Entidade2_Funcionario_Detalhe::GravaDetalhe()
{
    ExecutaOnExit();
    Database *db = Q_Detalhe->GetDatabase();
    try {
        // The hook has to run before the row is posted, because its overrides write the key into a
        // field of the pending row.
        if (Editando())
            AntesDeAplicar();
        // Behind a savepoint: a refused row leaves the open transaction usable.
        std::unique_ptr<ScopedSavepoint> ponto;
        // Only an open transaction can hold a savepoint; without one the row is applied directly.
        // The pointer lives inside the try block, so on an exception it is destroyed before either
        // handler below runs.
        if (db && db->InTransaction())
            ponto = std::make_unique<ScopedSavepoint>(*db, QStringLiteral("grava_detalhe_funcionario"));
        Q_Detalhe->ApplyUpdates();
        // Reached only when the row was accepted. Releasing keeps the write inside the surrounding
        // transaction, whose commit is left to others.
        if (ponto)
            ponto->Release();
    } catch (const Abort &) {
        // The post may already have taken the row back to Browse when the write was refused.
        // Reopening the edit lets the user correct the values, and keeps Editando() true so that
        // closing still asks about them. An empty set has no row to edit.
        if (Q_Detalhe->State() == DataSetState::Browse && !Q_Detalhe->IsEmpty())
            Q_Detalhe->Edit();
        throw;
    } catch (const std::exception &e) {
        if (Q_Detalhe->State() == DataSetState::Browse && !Q_Detalhe->IsEmpty())
            Q_Detalhe->Edit();
        // The edit is reopened before the message appears, so the row can be corrected once it is
        // dismissed. The company and subordinate overrides end in Abort, which replaces the
        // original exception; the rethrow below serves a hook that returns normally.
        RecusaGravacao(e);
        throw;
    }
    // Must come after ApplyUpdates has succeeded: until then the pending changes are still needed
    // for another try.
    Q_Detalhe->CommitUpdates();
    // The employee window may be closed or never registered under this entity. The row is saved
    // all the same and no list is refreshed.
    if (ListasDoFuncionario *dono = ListasFuncionario(Entidade))
        AtualizaDono(*dono);
    return true;
}

// Shows the given text when the error comes from the named constraint and the database's own text
// otherwise, then always throws Abort. Callers up the line can thus stop without showing a second
// message.
void TF_Entidade2_Funcionario_Detalhe::RecusaDuplicado(const std::exception &Erro, const char *Restricao, const QString &Duplicado)
{
    const auto *banco = dynamic_cast<const EDBEngineError *>(&Erro);
    const QString nome = QString::fromLatin1(Restricao);
    // The constraint can be recognised in two ways. The error's own constraint name is compared
    // without the schema: "KAVRO_RH.RH0586_0008" becomes "RH0586_0008". Failing that, the full
    // name with schema is looked for in the message text. Both ignore case, and an error of
    // another type counts as no duplicate.
    const bool duplicado = banco && (banco->constraintName().compare(nome.section(u'.', 1), Qt::CaseInsensitive) == 0 ||
                                     banco->message().contains(nome, Qt::CaseInsensitive));
    Dialogs::MessageBox(duplicado ? Duplicado : QString::fromUtf8(Erro.what()), QStringLiteral("Mensagem"), MsgDlgType::Warning,
                        mbOK);
    throw Abort();
}

void TF_Entidade2_Funcionario_Detalhe::B_NovoClick(QObject *)
{
    // A pending row is saved before a new one starts. If the save is refused the exception skips
    // NovoDetalhe, so the typed values are not lost.
    if (Editando() && !GravaDetalhe())
        return;
    NovoDetalhe();
}

void TF_Entidade2_Funcionario_Detalhe::B_GravaClick(QObject *)
{
    // The modal result is set only after a successful save; a refused row leaves the window open
    // for correction.
    if (GravaDetalhe())
        SetModalResult(ModalResult::OK);
}

void TF_Entidade2_Funcionario_Detalhe::B_SairClick(QObject *)
{
    // SairCancela() chooses between ending the dialog as cancelled and an ordinary close.
    if (SairCancela())
        SetModalResult(ModalResult::Cancel);
    else
        Close();
}

void TF_Entidade2_Funcionario_Detalhe::FormClose(QObject *Sender, CloseAction &Action)
{
    // The base class goes first because the code below may override Action to keep the window
    // open.
    TF_Global_Form::FormClose(Sender, Action);
    if (Editando()) {
        try {
            switch (Dialogs::MessageBox(QStringLiteral("Deseja gravar os dados?"), QStringLiteral("Mensagem"),
                                        MsgDlgType::Confirmation, mbYesNoCancel)) {
            case ModalResult::Yes:
                GravaDetalhe();
                break;
            case ModalResult::No:
                // Cancel drops the edit in progress and CancelUpdates drops the changes already
                // held for writing; both are needed to leave nothing of the row behind.
                Q_Detalhe->Cancel();
                Q_Detalhe->CancelUpdates();
                break;
            default:
                // Cancel, or dismissing the question, keeps the window and its pending row as they
                // were. The return also skips closing the query.
                Action = CloseAction::None;
                return;
            }
        } catch (const Abort &) {
            // An Abort means the refusal was already dealt with, so the window just stays open.
            // Other errors, caught below, are still to be shown.
            Action = CloseAction::None;
            return;
        } catch (const std::exception &e) {
            Action = CloseAction::None;
            Application::HandleException(this, e);
            return;
        }
    }
    // Reached only with no pending row: nothing was being edited, it was saved, or it was
    // discarded.
    Q_Detalhe->Close();
}

// --- Dependant ------------------------------------------------------------------------------

TF_Entidade2_Funcionario_Dependente::TF_Entidade2_Funcionario_Dependente(QWidget *Owner)
    : TF_Entidade2_Funcionario_Detalhe(Owner, QStringLiteral("TF_Entidade2_Funcionario_Dependente"),
                                       QStringLiteral("Detalhes do Dependente"), FuncionarioSQL::Dependente,
                                       FuncionarioSQL::TabelaDependente)
{
    using namespace Construtores;
    Panel *p = Client();
    auto *codigo = Campo(p, QStringLiteral("DBEdit_Codigo"), QStringLiteral("Código"), QStringLiteral("ID_DEPENDENTE"));
    codigo->SetReadOnly(true);
    codigo->setFocusPolicy(Qt::NoFocus);
    // Builds a text field that takes its input in upper case, and returns it so that the caller
    // can adjust or keep it.
    auto maiusculas = [p](const char *nome, const char *rotulo, const char *coluna) {
        DBEdit *e = Campo(p, QLatin1String(nome), QString::fromUtf8(rotulo), QLatin1String(coluna));
        e->SetCharCase(EditCharCase::UpperCase);
        return e;
    };
    DBEdit_Nome = maiusculas("DBEdit_Nome", "Nome", "NOME");
    // The search fields get a function rather than the row itself, and so ask for the dataset when
    // they need it.
    auto linha = [this] { return static_cast<DataSet *>(Q_Detalhe); };
    IdentificacaoFolha::CampoPesquisa(p, IdentificacaoFolha::Pesquisa("CODIGO_NACIONALIDADE"), linha);
    Campo<DBDateEdit>(p, QStringLiteral("DBEdit_Nascimento"), QStringLiteral("Nascimento"), QStringLiteral("DATA_NASCIMENTO"));
    maiusculas("DBEdit_LocalNascimento", "Local Nascimento", "LOCAL_NASCIMENTO");
    rgGrauParentesco = new DBRadioGroup(
        p, QStringLiteral("rgGrauParentesco"), QStringLiteral("Grau Parentesco"),
        {QStringLiteral("Filho(a)"), QStringLiteral("Pais"), QStringLiteral("Irmã(o)"), QStringLiteral("Conjuge"),
         QStringLiteral("Avós"), QStringLiteral("Neto(a)"), QStringLiteral("Sobrinho(a)"), QStringLiteral("Sogro(a)"),
         QStringLiteral("Outros")},
        nullptr, QStringLiteral("GRAU_PARENTESCO"),
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
         QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")});
    // Captions and stored values are paired by position: "Filho(a)" stores "1" and "Conjuge"
    // stores "4". Reordering one list without the other would change the meaning of saved rows,
    // and RegraParentesco depends on "1" being the child.
    p->AddRow(rgGrauParentesco);
    rgGrauParentesco->OnClick = [this](QObject *) { RegraParentesco(); };
    maiusculas("DBEdit_Cartorio", "Cartório", "CARTORIO");
    maiusculas("DBEdit_NumeroRegistro", "Número Registro", "NUMERO_REGISTRO");
    maiusculas("DBEdit_NumeroLivro", "Número Livro", "NUMERO_LIVRO");
    maiusculas("DBEdit_NumeroFolha", "Número Folha", "NUMERO_FOLHA");
    p->AddRow(new DBRadioGroup(p, QStringLiteral("rgSexo"), QStringLiteral("Sexo"),
                               {QStringLiteral("Feminino"), QStringLiteral("Masculino")}, nullptr, QStringLiteral("SEXO"),
                               {QStringLiteral("F"), QStringLiteral("M")}));
    IdentificacaoFolha::CampoPesquisa(p, IdentificacaoFolha::Pesquisa("CODIGO_ESTADO_CIVIL"), linha);
    Campo(p, QStringLiteral("DBEdit_CPF"), QStringLiteral("CPF"), QStringLiteral("CPF"));
    Campo<DBDateEdit>(p, QStringLiteral("DBEdit_EntregaCertidao"), QStringLiteral("Entrega Certidão"),
                      QStringLiteral("DATA_ENTREGA_CERTIDAO"));
    IdentificacaoFolha::CampoPesquisa(p, IdentificacaoFolha::Pesquisa("UF"), linha)->SetCharCase(EditCharCase::UpperCase);
    DBEdit_FrequenciaEscolar = Campo<DBDateEdit>(p, QStringLiteral("DBEdit_FrequenciaEscolar"),
                                                 QStringLiteral("Atestado Frequência Escolar em"),
                                                 QStringLiteral("DATA_FREQUENCIA_ESCOLAR"));
    DBEdit_UltimaVacinacao = Campo<DBDateEdit>(p, QStringLiteral("DBEdit_UltimaVacinacao"), QStringLiteral("Última Vacinação"),
                                               QStringLiteral("DATA_ULTIMA_VACINACAO"));
    Marca(p, QStringLiteral("DBCheckBox_SalarioFamilia"), QStringLiteral("Depende Salário Família"),
          QStringLiteral("DEPENDE_SALARIO_FAMILIA"));
    Marca(p, QStringLiteral("DBCheckBox_ImpostoRenda"), QStringLiteral("Depende Imposto Renda"),
          QStringLiteral("DEPENDE_IMPOSTO_RENDA"));
    Marca(p, QStringLiteral("DBCheckBox_PlanoSaude"), QStringLiteral("Depende Plano Saúde"), QStringLiteral("DEPENDE_PLANO_SAUDE"));
    VinculaControles(nullptr);

    Q_Detalhe->AfterInsert += [this](DataSet &q) {
        // The key is fetched as soon as the row is inserted, whereas the company and subordinate
        // windows fetch theirs only when saving.
        campo(q, "ID_DEPENDENTE").SetAsLargeInt(std::int64_t(RetornaProximoSequencial(QStringLiteral("kavro_rh.sq_dependente"))));
        campo(q, "GRAU_PARENTESCO").SetAsString(QStringLiteral("1"));
        for (const char *c : {"DEPENDE_SALARIO_FAMILIA", "DEPENDE_IMPOSTO_RENDA", "DEPENDE_PLANO_SAUDE"})
            campo(q, c).SetAsInteger(0);
        campo(q, "SEXO").SetAsString(QStringLiteral("F"));
        // A new row starts as "1", so this enables both child dates even if the previous row had
        // them disabled.
        RegraParentesco();
    };
    Q_Detalhe->BeforePost += [](DataSet &q) {
        // The user works with codes while the row also stores the matching ids. Each post looks
        // the id up again from the code, so CODIGO_NACIONALIDADE sets ID_NACIONALIDADE from
        // kavro_rh.nacionalidade, and changing the code cannot leave an old id behind.
        auto chave = [&q](const char *coluna, const char *tabela, const char *codigo) {
            campo(q, coluna).SetValue(RetornaValorCampo(QLatin1String(tabela), QLatin1String(coluna), QLatin1String(codigo),
                                                        QString(), campo(q, codigo).Value()));
        };
        chave("ID_NACIONALIDADE", "kavro_rh.nacionalidade", "CODIGO_NACIONALIDADE");
        chave("ID_ESTADO_CIVIL", "kavro_rh.estado_civil", "CODIGO_ESTADO_CIVIL");
    };
    Q_Detalhe->AfterOpen += [](DataSet &q) {
        // The CPF mask comes from the configuration and is set again at each opening.
        campo(q, "CPF").SetEditMask(RetornaConfiguracao(QStringLiteral("mascara_cpf")).toString());
    };
    FirstTabField = DBEdit_Nome;
    resize(560, 720);
}

// Opens the query for one dependant of the employee. A null key is bound as 0, the form used when
// the window is opened to insert.
void TF_Entidade2_Funcionario_Dependente::abre(int CFunc, const Variant &CDependente)
{
    codigoFuncionario_ = CFunc;
    Q_Detalhe->Close();
    Q_Detalhe->ParamByName(QStringLiteral("CODIGO_FUNCIONARIO")).SetAsInteger(CFunc);
    Q_Detalhe->ParamByName(QStringLiteral("ID_DEPENDENTE")).SetValue(CDependente.isNull() ? Variant(0) : CDependente);
    Q_Detalhe->Open();
}

// The sequence argument is ignored here: a new dependant gets its key in the insert handler.
void TF_Entidade2_Funcionario_Dependente::PreparaDetalhe(int CFunc, int, bool Insere)
{
    abre(CFunc, Variant());
    if (Insere)
        Q_Detalhe->Insert();
}

void TF_Entidade2_Funcionario_Dependente::PreparaDetalheAltera(int CFunc, int CDependente, int, bool Edita)
{
    abre(CFunc, CDependente);
    // If the dependant is no longer found the query stays open without a row, and no edit is
    // started.
    if (Edita && !Q_Detalhe->IsEmpty())
        Q_Detalhe->Edit();
}

// School attendance and vaccination dates belong to a child ("1") only. Changing a pending row
// from "1" to "4" clears both dates and disables their editors; going back to "1" enables them
// again, but the cleared dates do not return.
void TF_Entidade2_Funcionario_Dependente::RegraParentesco()
{
    const bool filho = campo(*Q_Detalhe, "GRAU_PARENTESCO").AsString() == QLatin1String("1");
    for (DBDateEdit *d : {DBEdit_FrequenciaEscolar, DBEdit_UltimaVacinacao}) {
        // Fields can be written only in a pending row. When the row is merely being viewed, the
        // rule changes the editors and leaves the data alone.
        if (!filho && Editando())
            campo(*Q_Detalhe, d == DBEdit_FrequenciaEscolar ? "DATA_FREQUENCIA_ESCOLAR" : "DATA_ULTIMA_VACINACAO").Clear();
        d->setEnabled(filho);
    }
}

void TF_Entidade2_Funcionario_Dependente::FormShow(QObject *Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    // Covers a stored row, for which the insert handler never ran. As PreparaDetalheAltera has
    // usually put it in edit already, dates held by a row other than "1" are cleared here, not
    // just disabled. An empty relationship is treated the same way.
    if (Q_Detalhe->Active() && campo(*Q_Detalhe, "GRAU_PARENTESCO").AsString() != QLatin1String("1"))
        RegraParentesco();
}

void TF_Entidade2_Funcionario_Dependente::AtualizaDono(ListasDoFuncionario &Dono)
{
    Dono.AtualizaGridDependente(campo(*Q_Detalhe, "ID_DEPENDENTE").AsInteger());
}

void TF_Entidade2_Funcionario_Dependente::NovoDetalhe()
{
    // The query is reopened for the same employee before inserting, so the new row does not join
    // the one just saved.
    PreparaDetalhe(codigoFuncionario_, 0, true);
    FocaControle(DBEdit_Nome);
}

DBGrid *GradeDependentes(TabSheet *Aba, Query *Dependentes)
{
    DBGrid *g = LinhaFuncionario::Grade(Aba, QStringLiteral("DBGrid_Dependentes"), Dependentes);
    g->AddColumn(QStringLiteral("ID_DEPENDENTE"), QStringLiteral("Código"), 80);
    g->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 360);
    g->AddColumn(QStringLiteral("CPF"), QStringLiteral("CPF"), 140);
    return g;
}

void MostraDependente(const QString &Entidade, int CodigoFuncionario, int Dependente)
{
    MostraDetalheFuncionario<TF_Entidade2_Funcionario_Dependente>([&](TF_Entidade2_Funcionario_Dependente *j) {
        // A Dependente of 0 asks for a new row, and any other value opens that dependant for
        // editing.
        if (Dependente)
            j->PreparaDetalheAltera(CodigoFuncionario, Dependente, 0, true);
        else
            j->PreparaDetalhe(CodigoFuncionario, 0, true);
        // Setting the entity after the preparation is early enough, since it is first used when a
        // save looks for the owner.
        j->Entidade = Entidade;
    });
}

// --- Allowed company ------------------------------------------------------------------------

TF_Entidade2_Funcionario_Empresa::TF_Entidade2_Funcionario_Empresa(QWidget *Owner)
    : TF_Entidade2_Funcionario_Detalhe(Owner, QStringLiteral("TF_Entidade2_Funcionario_Empresa"),
                                       QStringLiteral("Detalhes Empresa"), FuncionarioSQL::EmpresaPermitida,
                                       FuncionarioSQL::TabelaEmpresaPermitida)
{
    using namespace Construtores;
    Panel *p = Client();
    DBEdit_Empresa = new DBEdit(p, QStringLiteral("DBEdit_Empresa"), nullptr, QStringLiteral("CODIGO_EMPRESA"));
    DBEdit_Empresa->setMaximumWidth(110);
    lbRazaoSocial = new Label(p, QStringLiteral("lbRazaoSocial"), QString());
    p->AddRow(QStringLiteral("Empresa"), Linha(p, {DBEdit_Empresa, lbRazaoSocial}));
    SpeedButton *botao = BotaoDePesquisa(DBEdit_Empresa);
    botao->OnClick = [this](QObject *) {
        // A null result means nothing was chosen, and the row must then stay untouched. That is
        // why the edit is opened only after this test.
        const Variant v = TF_PesquisaGlobal2->Open(QString::fromUtf8(FuncionarioSQL::PesquisaEmpresa), 2, 1, 1, pgWordSearch);
        if (v.isNull())
            return;
        if (!Editando())
            Q_Detalhe->Edit();
        campo(*Q_Detalhe, "CODIGO_EMPRESA").SetValue(v);
        // Setting the field from code does not make the editor lose focus, so its exit handler is
        // called directly.
        DBEdit_EmpresaExit(DBEdit_Empresa);
    };
    DBEdit_Empresa->OnExit = [this](QObject *s) { DBEdit_EmpresaExit(s); };
    VinculaControles(nullptr);
    // Every change: "&Grava" while the row is being edited, the label refreshed.
    connect(Q_Detalhe, &DataSet::changed, this, [this](DataSetChange, Field *) {
        B_Grava->SetEnabled(Editando());
        DBEdit_EmpresaExit(nullptr);
    });
    FirstTabField = DBEdit_Empresa;
    resize(520, 160);
}

// A new row is prepared with CSeq 0, as NovoDetalhe does; its real key is filled in when saving.
void TF_Entidade2_Funcionario_Empresa::PreparaDetalhe(int CFunc, int CSeq, bool Insere)
{
    codigoFuncionario_ = CFunc;
    sequencia_ = CSeq;
    Q_Detalhe->Close();
    Q_Detalhe->ParamByName(QStringLiteral("CODIGO_FUNCIONARIO")).SetAsInteger(CFunc);
    Q_Detalhe->ParamByName(QStringLiteral("SEQUENCIAL_FUNCIONARIO_EMPRESA")).SetAsInteger(CSeq);
    Q_Detalhe->Open();
    if (Insere)
        Q_Detalhe->Insert();
}

void TF_Entidade2_Funcionario_Empresa::DBEdit_EmpresaExit(QObject *)
{
    // Clearing first means that every early return leaves the label blank instead of showing the
    // previous company's name.
    lbRazaoSocial->setText(QString());
    const Field &empresa = campo(*Q_Detalhe, "CODIGO_EMPRESA");
    // This also runs on every change of the dataset, so it has to cope with a closed query and
    // with a row that has no company yet.
    if (!Q_Detalhe->Active() || empresa.IsNull())
        return;
    lbRazaoSocial->setText(RetornaValorCampo(QStringLiteral("KAVRO_FIS.EMPRESA"), QStringLiteral("Razao_Social"),
                                             QStringLiteral("Codigo_Empresa"), QString(), empresa.Value())
                               .toString());
}

// The key is fetched just before the write, so an abandoned row takes none. After a refusal the
// row returns to edit, and the next attempt fetches another one.
void TF_Entidade2_Funcionario_Empresa::AntesDeAplicar()
{
    campo(*Q_Detalhe, "SEQUENCIAL_FUNCIONARIO_EMPRESA")
        .SetAsLargeInt(std::int64_t(RetornaProximoSequencial(QStringLiteral("KAVRO_RH.SQ_FUNCIONARIO_EMPRESA"))));
}

void TF_Entidade2_Funcionario_Empresa::RecusaGravacao(const std::exception &Erro)
{
    RecusaDuplicado(Erro, "KAVRO_RH.RH0586_0008", QStringLiteral("Esta empresa já está cadastrada."));
}

void TF_Entidade2_Funcionario_Empresa::AtualizaDono(ListasDoFuncionario &Dono)
{
    // The key written by AntesDeAplicar is still in the row here, which lets the owner's list be
    // told which record was saved.
    Dono.AtualizaGridEmpresa(campo(*Q_Detalhe, "SEQUENCIAL_FUNCIONARIO_EMPRESA").AsInteger());
}

void TF_Entidade2_Funcionario_Empresa::NovoDetalhe()
{
    PreparaDetalhe(codigoFuncionario_, 0, true);
    FocaControle(DBEdit_Empresa);
}

// --- Subordinate ----------------------------------------------------------------------------

TF_Entidade2_Funcionario_Subordinado::TF_Entidade2_Funcionario_Subordinado(QWidget *Owner)
    : TF_Entidade2_Funcionario_Detalhe(Owner, QStringLiteral("TF_Entidade2_Funcionario_Subordinado"), QStringLiteral("Subordinado"),
                                       FuncionarioSQL::SubordinadosDoGerente, FuncionarioSQL::TabelaSubordinado)
{
    using namespace Construtores;
    Panel *p = Client();
    DBEdit_Subordinado = new DBEdit(p, QStringLiteral("DBEdit_Subordinado"), nullptr, QStringLiteral("CODIGO_SUBORDINADO"));
    DBEdit_Subordinado->setMaxLength(10);
    DBEdit_Subordinado->setMaximumWidth(110);
    lbNomeSubordinado = new Label(p, QStringLiteral("lbNomeSubordinado"), QString());
    p->AddRow(QStringLiteral("Subordinado"), Linha(p, {DBEdit_Subordinado, lbNomeSubordinado}));
    SpeedButton *botao = BotaoDePesquisa(DBEdit_Subordinado);
    botao->OnClick = [this](QObject *) {
        // Works as the company search does: without a choice nothing changes, otherwise the row is
        // put in edit before the code is written.
        const Variant v = TF_PesquisaGlobal2->Open(QString::fromUtf8(FuncionarioSQL::PesquisaSubordinado), 2, 1, 1, pgWordSearch);
        if (v.isNull())
            return;
        if (!Editando())
            Q_Detalhe->Edit();
        campo(*Q_Detalhe, "CODIGO_SUBORDINADO").SetValue(v);
        DBEdit_SubordinadoExit(DBEdit_Subordinado);
    };
    DBEdit_Subordinado->OnExit = [this](QObject *s) { DBEdit_SubordinadoExit(s); };
    Marca(p, QStringLiteral("DBCheckBox_AprovacaoTitulo"), QStringLiteral("Aprovação Financeiro"), QStringLiteral("APROVACAO_TITULO"));
    VinculaControles(nullptr);
    connect(Q_Detalhe, &DataSet::changed, this, [this](DataSetChange, Field *) {
        B_Grava->SetEnabled(Editando());
        DBEdit_SubordinadoExit(nullptr);
    });
    FirstTabField = DBEdit_Subordinado;
    resize(520, 180);
}

// The query takes only the employee's code, so it can hold all of that employee's subordinates. No
// single record is selected here, unlike in the company window.
void TF_Entidade2_Funcionario_Subordinado::PreparaDetalhe(int CFunc, bool Insere)
{
    codigoFuncionario_ = CFunc;
    Q_Detalhe->Close();
    Q_Detalhe->ParamByName(QStringLiteral("CODIGO_FUNCIONARIO")).SetAsInteger(CFunc);
    Q_Detalhe->Open();
    if (Insere)
        Q_Detalhe->Insert();
}

// The name of a subordinate of the session's company.
void TF_Entidade2_Funcionario_Subordinado::DBEdit_SubordinadoExit(QObject *)
{
    lbNomeSubordinado->setText(QString());
    // The text on screen is read rather than the field, so the name follows what has been typed
    // even if it has not reached the row.
    const QString codigo = DBEdit_Subordinado->text().trimmed();
    if (codigo.isEmpty())
        return;
    bool numero = false;
    const qlonglong valor = codigo.toLongLong(&numero);
    // " 123 " is trimmed and looked up as 123, while "12A" is no number: the label stays blank and
    // the database is not asked.
    if (!numero)
        return;
    lbNomeSubordinado->setText(RetornaValorCampo(QStringLiteral("KAVRO_RH.Funcionario"), QStringLiteral("Nome"),
                                                 QStringLiteral("Codigo_Funcionario"),
                                                 QStringLiteral("CODIGO_EMPRESA = %1").arg(RetornaEmpresa().toInt()),
                                                 Variant(std::int64_t(valor)))
                                   .toString());
}

void TF_Entidade2_Funcionario_Subordinado::FormShow(QObject *Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    // A row pending when the window appears starts with financial approval off. The test is needed
    // because a field cannot be written outside an edit or insert.
    if (Editando())
        campo(*Q_Detalhe, "APROVACAO_TITULO").SetAsInteger(0);
}

// As with the company, the key is fetched at save time and read again by AtualizaDono afterwards.
void TF_Entidade2_Funcionario_Subordinado::AntesDeAplicar()
{
    campo(*Q_Detalhe, "SEQUENCIAL_SUBORDINADO")
        .SetAsLargeInt(std::int64_t(RetornaProximoSequencial(QStringLiteral("KAVRO_RH.SQ_SUBORDINADO"))));
}

void TF_Entidade2_Funcionario_Subordinado::RecusaGravacao(const std::exception &Erro)
{
    RecusaDuplicado(Erro, "KAVRO_RH.RH0487_0001", QStringLiteral("Este subordinado já está cadastrado."));
}

void TF_Entidade2_Funcionario_Subordinado::AtualizaDono(ListasDoFuncionario &Dono)
{
    Dono.AtualizaGridSubordinados(campo(*Q_Detalhe, "SEQUENCIAL_SUBORDINADO").AsInteger());
}

void TF_Entidade2_Funcionario_Subordinado::NovoDetalhe()
{
    // The set open is already this employee's, so the insert goes straight into it without
    // reopening. The base insert handler fills in the same employee code.
    Q_Detalhe->Insert();
    FocaControle(DBEdit_Subordinado);
}
