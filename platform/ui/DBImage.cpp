/*
 * Decodes picture bytes, bound or handed in, and draws them scaled; field data, direct bytes and
 * resizes all end in show(), which keeps the unscaled picture in picture_.
 */
#include "platform/ui/DBImage.h"

#include "platform/ui/Application.h"

#include <QMouseEvent>
#include <QPixmap>

DBImage::DBImage(QWidget *parent, const QString &name, DataSet *dataSet, const QString &field)
    : QLabel(parent), link_(this, [this](DataSetChange) { Reload(); })
{
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(120, 90);
    link_.Bind(dataSet, field);
}

void DBImage::Reload()
{
    Field *f = link_.GetField();
    if (!f || f->IsNull()) {
        show(QImage());
        return;
    }
    show(QImage::fromData(f->AsBytes()));
}

void DBImage::LoadFromBytes(const QByteArray &bytes, const char *format)
{
    show(QImage::fromData(bytes, format));
}

void DBImage::show(const QImage &picture)
{
    picture_ = picture;
    // Bytes that do not decode give a null QImage, so they blank the label just as a null field
    // does.
    if (picture_.isNull()) {
        clear();
        return;
    }
    // A 400x200 picture in a 100x100 area is drawn 100x50.
    setPixmap(QPixmap::fromImage(picture_.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void DBImage::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // Scaling starts again from picture_, so repeated resizing does not wear the picture down.
    if (!picture_.isNull())
        show(picture_);
}

void DBImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    if (OnDblClick)
        Application::RunHandler(this, [this] { OnDblClick(this); });
}
