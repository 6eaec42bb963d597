#pragma once

#include <QColor>
#include <QString>

// The fiscal document manager window as the windows it drives see it: whether
// it is showing, which of its tabs are visible, and its progress log. The
// manager belongs to the electronic fiscal documents; until it is built,
// F_eDoc stays empty and the boleto road and the trip-monitoring window take
// the branches of a run without it. Tests put an object of their own there.
class TF_eDoc
{
public:
    virtual ~TF_eDoc() = default;

    virtual bool Showing() const = 0;
    virtual bool TabSheetNFeVisivel() const = 0;
    virtual bool TabSheetNFSeVisivel() const = 0;
    // Appends the text to the progress log in the colour (a TColor,
    // 0x00BBGGRR; bold when not 0).
    virtual void exibirLog(const QString &texto, int cor) = 0;
};

// The manager's global instance; nullptr while none exists.
extern TF_eDoc *F_eDoc;

// The colour the boleto road writes its warnings in.
inline constexpr int clRed = 0x0000FF;

// A colour as the manager's log takes it (0x00BBGGRR), and back.
inline int TColorDe(const QColor &cor)
{
    return cor.red() | (cor.green() << 8) | (cor.blue() << 16);
}
inline QColor CorDoTColor(int cor)
{
    return QColor(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF);
}
