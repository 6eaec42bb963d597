/*
 * Builds the editor for one dependant and handles its CPF check and its closing. The constructor
 * binds each control to a column of the dataset the editor works on. On the way out, B_SairClick
 * saves a changed row through B_GravaClick or hands over to the base class, and FormClose then has
 * the dependant list reopened through the Dependentes pointer.
 */
#include "entities/core/U_Entidade2_Cliente_Dependente.h"

#include "entities/core/U_Entidade2_Cliente_Proprietarios.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"

#include "platform/ui/Dialogs.h"

TF_Entidade2_Cliente_Dependente::TF_Entidade2_Cliente_Dependente(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_Entidade2_Cliente_Dependente"));
    SetCaption(QStringLiteral("Detalhe Dependentes"));
    Panel *p = Client();
    DBEdit1 = Campo(p, QStringLiteral("DBEdit1"), QStringLiteral("Nome"), QStringLiteral("NOME"));
    DBEdit2 = Campo<DBDateEdit>(p, QStringLiteral("DBEdit2"), QStringLiteral("Data Nascimento"), QStringLiteral("DATA_NASCIMENTO"));
    DBEdit3 = Campo(p, QStringLiteral("DBEdit3"), QStringLiteral("RG"), QStringLiteral("RG"));
    DBEdit4 = Campo(p, QStringLiteral("DBEdit4"), QStringLiteral("CPF"), QStringLiteral("CPF"));
    rgSexo = new DBRadioGroup(p, QStringLiteral("rgSexo"), QStringLiteral("Sexo"),
                              {QStringLiteral("Masculino"), QStringLiteral("Feminino")}, nullptr, QStringLiteral("SEXO"),
                              {QStringLiteral("M"), QStringLiteral("F")});
    rgGrauParentesco = new DBRadioGroup(p, QStringLiteral("rgGrauParentesco"), QStringLiteral("Grau Parentesco"),
                                        {QStringLiteral("Filho(a)"), QStringLiteral("Pais"), QStringLiteral("Irmão(a)"),
                                         QStringLiteral("Avós"), QStringLiteral("Neto(a)"), QStringLiteral("Sobrinho(a)"),
                                         QStringLiteral("Conjuge"), QStringLiteral("Outros")},
                                        nullptr, QStringLiteral("GRAU_PARENTESCO"),
                                        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                         QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")});
    // The column says inactive while the caption says situation, so the values read inverted:
    // "Ativo" stores 0 and "Inativo" stores 1.
    rgSituacao = new DBRadioGroup(p, QStringLiteral("rgSituacao"), QStringLiteral("Situação"),
                                  {QStringLiteral("Ativo"), QStringLiteral("Inativo")}, nullptr, QStringLiteral("INATIVO"),
                                  {QStringLiteral("0"), QStringLiteral("1")});
    for (QWidget *w : std::initializer_list<QWidget *>{rgSexo, rgGrauParentesco, rgSituacao})
        p->AddRow(w);
    DBEdit4->OnExit = [this](QObject *s) { DBEdit4Exit(s); };
    FirstTabField = DBEdit1;
    resize(480, 420);
}

void TF_Entidade2_Cliente_Dependente::DBEdit4Exit(QObject *)
{
    // The setting has to be exactly 1; with another value the CPF goes unchecked.
    if (RetornaConfiguracao(QStringLiteral("validar_cnpj_cpf")).toInt() != 1)
        return;
    if (ValidaCPF(DBEdit4->Text()))
        return;
    Dialogs::MessageDlg(QStringLiteral("CPF inválido !"), MsgDlgType::Error, mbOK);
    FocaControle(DBEdit4);
}

// Leaving a dependant being changed saves it, as "Grava" does.
void TF_Entidade2_Cliente_Dependente::B_SairClick(QObject *Sender)
{
    // Only the Edit state takes this path. A dependant being inserted goes to the base class exit,
    // as does one that is merely being viewed.
    if (MainTable && MainTable->State() == DataSetState::Edit) {
        B_GravaClick(Sender);
        return;
    }
    TF_DetailGrid2::B_SairClick(Sender);
}

void TF_Entidade2_Cliente_Dependente::FormClose(QObject *Sender, CloseAction &Action)
{
    // The base class goes first because it may turn Action into None, which keeps the window open.
    // The list is reopened only when the window does close, and Dependentes may be null if no list
    // set it.
    TF_DetailGrid2::FormClose(Sender, Action);
    if (Action != CloseAction::None && Dependentes)
        Dependentes->Abre();
}
