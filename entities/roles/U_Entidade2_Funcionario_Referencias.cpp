/*
 * Lays out the editor for one reference row in the constructor alone: each input is tied to its
 * column by name, and no query is opened or saved here, so a renamed column must be changed here
 * too.
 */
#include "entities/roles/U_Entidade2_Funcionario_Referencias.h"

#include "foundation/forms/Construtores.h"

TF_Entidade2_Funcionario_Referencias::TF_Entidade2_Funcionario_Referencias(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TF_Entidade2_Funcionario_Referencias"));
    SetCaption(QStringLiteral("Detalhes da Referência"));
    Panel *p = Client();
    auto *codigo = Campo(p, QStringLiteral("DBEdit_Codigo"), QStringLiteral("Código"), QStringLiteral("ID_FUNCIONARIO_REFERENCIA"));
    // The row's key is shown but can't be typed over, and without focus it is skipped by Tab and
    // mouse.
    codigo->SetReadOnly(true);
    codigo->setFocusPolicy(Qt::NoFocus);
    DBEdit_Nome = Campo(p, QStringLiteral("DBEdit_Nome"), QStringLiteral("Nome"), QStringLiteral("NOME"));
    DBEdit_Nome->SetCharCase(EditCharCase::UpperCase);
    // Captions and stored values pair by position: choosing "Comercial", the second, stores "C".
    // Reorder both lists together.
    rgReferencia = new DBRadioGroup(p, QStringLiteral("rgReferencia"), QStringLiteral("Tipo de Referência"),
                                    {QStringLiteral("Pessoal"), QStringLiteral("Comercial")}, nullptr,
                                    QStringLiteral("REFERENCIA"), {QStringLiteral("P"), QStringLiteral("C")});
    p->AddRow(rgReferencia);
    // Built directly rather than with Campo, so that both phones share the single "Telefones" row.
    auto *fone1 = new DBEdit(p, QStringLiteral("DBEdit_Fone1"), nullptr, QStringLiteral("FONE1"));
    auto *fone2 = new DBEdit(p, QStringLiteral("DBEdit_Fone2"), nullptr, QStringLiteral("FONE2"));
    for (DBEdit *e : {fone1, fone2})
        e->SetCharCase(EditCharCase::UpperCase);
    p->AddRow(QStringLiteral("Telefones"), Linha(p, {fone1, fone2}));
    Campo<DBMemo>(p, QStringLiteral("DBMemo_Observacao"), QStringLiteral("Observação"), QStringLiteral("OBSERVACAO"));
    // Typing starts at the name, since the code field above it refuses focus.
    FirstTabField = DBEdit_Nome;
    resize(520, 320);
}
