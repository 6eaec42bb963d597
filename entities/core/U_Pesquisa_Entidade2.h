#pragma once

#include "foundation/forms/U_Global_Form.h"

#include <array>

class CheckBox;
class Query;

// "Pesquisa Entidade": the roles the entity list shows, chosen in a small
// window that stays on top (shown, not modal, by the list's hidden
// "Pes&quisa"). OK reopens the list with the roles checked.
class TF_Pesquisa_Entidade2 : public TFilter
{
    Q_OBJECT
public:
    explicit TF_Pesquisa_Entidade2(QWidget *Owner = nullptr);

    // The list's query (TIPO1 to TIPO9 in the boxes' order).
    Query *Lista = nullptr;
    std::array<CheckBox *, 9> CaixasPapel{};

    void B_OKClick(QObject *Sender) override;
};
