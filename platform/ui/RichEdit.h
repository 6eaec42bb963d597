#pragma once

#include <QColor>
#include <QStringList>
#include <QTextEdit>

// A read-only rich-text log of a window: lines appended in a colour, bold
// unless the colour is black, as a service client reports its run per item.
class RichEdit : public QTextEdit
{
    Q_OBJECT
public:
    RichEdit(QWidget *parent, const QString &name);

    // Appends the lines in the colour (bold for any colour but black) and
    // gives the log the focus when it can take it.
    void AppendLines(const QStringList &Linhas, const QColor &Cor);
    QStringList Lines() const;
};
