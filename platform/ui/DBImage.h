#pragma once

#include "platform/ui/DBControls.h"

#include <QImage>
#include <QLabel>

// A picture bound to a blob field: the field's bytes are decoded as a picture
// (JPEG, BMP, PNG ... as their first bytes say) and drawn scaled into the
// control, keeping its proportions. An empty field, or bytes that are no
// picture, show nothing. The control never writes the field: a window stores
// a picture file in it with CarregaImagemCampo (foundation/forms).
//
//     Assinatura = new DBImage(geral, "DBImage_Assinatura", nullptr, "ASSINATURA");
//     Assinatura->OnDblClick = [this](QObject *s) { DBImage_AssinaturaDblClick(s); };
class DBImage : public QLabel, public DataControl
{
    Q_OBJECT
public:
    DBImage(QWidget *parent, const QString &name, DataSet *dataSet = nullptr, const QString &field = {});
    FieldDataLink &DataLink() override { return link_; }
    void Bind(DataSet *dataSet, const QString &field) { link_.Bind(dataSet, field); }
    // Shows the field's picture again.
    void Reload();
    // Shows bytes that no field holds (a picture read apart); Format "BMP",
    // "JPEG" ..., or null to tell it by the bytes.
    void LoadFromBytes(const QByteArray &bytes, const char *format = nullptr);
    // The picture shown (null when none).
    QImage Picture() const { return picture_; }
    NotifyEvent OnDblClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void show(const QImage &picture);
    FieldDataLink link_;
    QImage picture_;
};
