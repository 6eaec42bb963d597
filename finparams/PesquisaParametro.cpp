#include "finparams/PesquisaParametro.h"

#include "foundation/lookups/C_PesquisaGlobal.h"
#include "platform/ui/Controls.h"

#include <QKeyEvent>

namespace {
class TeclaF3 : public QObject
{
public:
    TeclaF3(QObject *dono, SpeedButton *botao) : QObject(dono), botao_(botao) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(e)->key() != Qt::Key_F3)
            return false;
        if (botao_->isEnabled())
            botao_->click();
        return true;
    }

private:
    SpeedButton *botao_;
};
} // namespace

Variant PesquisaParametro(const QString &Sql, int Resultado, int CampoPadrao, int OperadorPadrao)
{
    if (!TF_PesquisaGlobal5)
        return Variant();
    return TF_PesquisaGlobal5->Open(Sql, Resultado, CampoPadrao, OperadorPadrao, pgWordSearch);
}

void LigaTeclaF3(QWidget *Campo, SpeedButton *Botao)
{
    Campo->installEventFilter(new TeclaF3(Campo, Botao));
}
