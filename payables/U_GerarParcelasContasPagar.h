#pragma once

// The instalments of a payable: new titles copied from the title shown in
// the detail window.
// The detail window creates it once and releases it with itself.

#include "platform/ui/Form.h"

class TF_GerarParcelasContasPagar : public Form
{
    Q_OBJECT
public:
    explicit TF_GerarParcelasContasPagar(QWidget *Owner = nullptr);
    // The key of the last title made (0: none).
    qint64 v_new_sequencial = 0;
};

extern TF_GerarParcelasContasPagar *F_GerarParcelasContasPagar;
