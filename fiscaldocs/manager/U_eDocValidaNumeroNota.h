#pragma once

#include "foundation/forms/U_Global_Form.h"

class Edit;

namespace U_eDoc {

// "Formulário de Confirmação": before notes print on pre-printed forms the
// clerk types the number printed on the first form in the printer; OK closes
// only when it is the first note's number (compared as numbers, so "00123"
// is 123). An empty entry or another number keeps the dialog open.
class TF_eDocValidaNumeroNota : public TFilter5
{
    Q_OBJECT
public:
    explicit TF_eDocValidaNumeroNota(QWidget *Owner = nullptr);

    void SpeedButton2Click(QObject *Sender) override;

    double v_numero_nota = 0;
    Edit *Edit1;
};

} // namespace U_eDoc
