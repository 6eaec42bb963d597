/*
 * Keeps a read-only log that a program fills line by line and can read back as plain text. Text
 * goes in through a cursor on the document, which read-only mode does not block.
 */
#include "platform/ui/RichEdit.h"

#include <QScrollBar>

#include <QTextCharFormat>
#include <QTextCursor>

RichEdit::RichEdit(QWidget *parent, const QString &name) : QTextEdit(parent)
{
    setObjectName(name);
    setReadOnly(true);
}

void RichEdit::AppendLines(const QStringList &Linhas, const QColor &Cor)
{
    QTextCharFormat formato;
    formato.setForeground(Cor);
    formato.setFontWeight(Cor == QColor(Qt::black) ? QFont::Normal : QFont::Bold);
    QTextCursor cursor(document());
    for (const QString &linha : Linhas) {
        cursor.movePosition(QTextCursor::End);
        // An empty document already has one paragraph, so the first line uses it instead of
        // leaving a blank above.
        if (!document()->isEmpty())
            cursor.insertBlock();
        cursor.insertText(linha, formato);
    }
    // The log follows its last line, however long the run.
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    if (isVisible() && isEnabled())
        setFocus();
}

QStringList RichEdit::Lines() const
{
    return toPlainText().split(u'\n');
}
