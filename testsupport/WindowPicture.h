#pragma once

#include <QDir>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QWidget>

namespace testsupport {

// The picture of a window as the user sees it, also saved as <name>.png in
// the folder of the tests' output, for a person to look at.
inline QImage windowPicture(QWidget *window, const QString &outputFolder, const QString &name)
{
    const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QDir().mkpath(outputFolder);
    picture.save(outputFolder + QStringLiteral("/") + name + QStringLiteral(".png"));
    return picture;
}

// The box of what is drawn inside a field of the window's picture: the
// pixels of the field's area, less its frame, that differ from the field's
// background. Empty when the field shows nothing; a text cursor alone is one
// or two pixels wide, a text is much wider.
inline QRect inkInField(const QImage &picture, const QWidget *window, const QWidget *field)
{
    const QRect area = QRect(field->mapTo(window, QPoint(0, 0)), field->size()).adjusted(3, 3, -3, -3);
    const QRgb background = field->palette().color(QPalette::Base).rgb();
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.valid(x, y) && picture.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

} // namespace testsupport
