#pragma once

#include <QColor>
#include <QString>

class RichEdit;

// What the trip-monitoring window needs of the electronic fiscal document
// manager, which creates the window and drives it after invoicing: whether
// the manager's window is there and visible, and its progress log. The
// manager's window implements this and sets F_eDoc while it lives.
class TF_eDocLog
{
public:
    virtual ~TF_eDocLog() = default;
    virtual bool Visible() const = 0;
    // One line at the end of the manager's progress log (see
    // ExibeLinhaProgressoEDoc).
    virtual void exibirLog(const QString &texto, const QColor &cor) = 0;
};

// The manager's window while it exists, else null.
extern TF_eDocLog *F_eDoc;

// The manager's progress line: `texto` as a new line at the end of
// `RichProgresso` in the colour, bold unless black, the log focused when it
// can take the focus. In a company of country 5860 a failure line (red) also
// shows the warning "Ocorreu um erro ao tentar executar o processo
// solicitado. Segue abaixo o erro retornado." with the line below it. Pending
// window messages are processed afterwards, so the line shows at once.
inline constexpr int CodigoPaisAvisoFalha = 5860;
void ExibeLinhaProgressoEDoc(RichEdit &RichProgresso, const QString &texto, const QColor &cor, int codigoPaisEmpresa);
