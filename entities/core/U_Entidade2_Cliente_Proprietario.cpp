/*
 * Lays out the record editor for one owner of a customer, binding each box by field name to the
 * table the form is given, and copies the typed share into a plain member when its box is left.
 */
#include "entities/core/U_Entidade2_Cliente_Proprietario.h"

#include "foundation/forms/Construtores.h"

TF_Entidade2_Cliente_Proprietario::TF_Entidade2_Cliente_Proprietario(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_Entidade2_Cliente_Proprietario"));
    SetCaption(QStringLiteral("Cliente Proprietário"));
    Panel *p = Client();
    DBEdit1 = Campo(p, QStringLiteral("DBEdit1"), QStringLiteral("Nome"), QStringLiteral("NOME"));
    DBEdit2 = Campo(p, QStringLiteral("DBEdit2"), QStringLiteral("CPF/CNPJ"), QStringLiteral("CPF"));
    // A CNPJ has 14 digits and a CPF 11, so either fits when typed without punctuation.
    DBEdit2->setMaxLength(14);
    DBEdit3 = new DBEdit(p, QStringLiteral("DBEdit3"), nullptr, QStringLiteral("PERCENTUAL"));
    p->AddRow(QStringLiteral("Percentual"), Linha(p, {DBEdit3, new Label(p, QStringLiteral("Label4"), QStringLiteral("%"))}));
    DBEdit4 = Campo<DBDateEdit>(p, QStringLiteral("DBEdit4"), QStringLiteral("Data Entrada"), QStringLiteral("DATA_ENTRADA"));
    DBEdit3->OnExit = [this](QObject *s) { DBEdit3Exit(s); };
    FirstTabField = DBEdit1;
    resize(460, 200);
}

void TF_Entidade2_Cliente_Proprietario::DBEdit3Exit(QObject *)
{
    // The box can be left with no open table; percentual then keeps its last value.
    if (MainTable && MainTable->Active())
        percentual = MainTable->FieldByName(QStringLiteral("PERCENTUAL")).AsFloat();
}
