#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <vector>

class Report;
class ReportBand;
class ReportRowSource;
struct ReportPreparedElement;

// Report geometry is kept in millimetres. Layouts drawn in screen design units
// (1/96 inch, the unit the older report forms were drawn in) convert with this.
constexpr double pxToMm(double designUnits) { return designUnits * 25.4 / 96.0; }
constexpr double mmToPx(double mm) { return mm * 96.0 / 25.4; }

// The font families the reports name are the Windows ones; each is served by a
// metric-compatible free family installed with the build dependencies.
QString reportFontFamily(const QString &family);
QFont reportFont(const QString &family, double pointSize, bool bold = false, bool italic = false);
// A line's height (mm) in the font, on the raster texts are measured on.
double lineHeightMm(const QFont &font);

enum class ReportAlignment { Left, Center, Right };

// Thin border lines around an item or a band.
struct ReportFrame
{
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
    double width = 0.2; // mm
    QColor color = Qt::black;

    void setAll(bool on) { top = bottom = left = right = on; }
    bool any() const { return top || bottom || left || right; }
};

// Appends the frame's lines around `rect`.
void appendFrameLines(const ReportFrame &frame, const QRectF &rect, std::vector<ReportPreparedElement> &out);

// What an item sees while its band is being printed.
struct ReportPrintContext
{
    const Report *report = nullptr;
    int pageNumber = 0;     // 1-based
    int detailNumber = 0;   // rows printed by the detail band so far
    QDateTime printedAt;
};

// An item placed at an absolute position (mm) inside its band.
class ReportItem
{
public:
    virtual ~ReportItem();

    QString name;
    double left = 0, top = 0, width = 20, height = 5; // mm, relative to the band
    bool enabled = true;
    ReportFrame frame;

    void setGeometry(double l, double t, double w, double h)
    {
        left = l;
        top = t;
        width = w;
        height = h;
    }
    double right() const { return left + width; }
    ReportBand *band() const { return band_; }

    // Height the item needs when its band is printed (a stretching memo grows).
    virtual double neededHeight(const ReportPrintContext &) const { return height; }
    // Appends the drawing of the item, placed at `rect` on the page (mm).
    virtual void render(const ReportPrintContext &context, const QRectF &rect,
                        std::vector<ReportPreparedElement> &out) const = 0;

protected:
    void renderFrame(const QRectF &rect, std::vector<ReportPreparedElement> &out) const
    {
        appendFrameLines(frame, rect, out);
    }

private:
    friend class ReportBand;
    ReportBand *band_ = nullptr;
};

// Base of the items that print text.
class ReportTextItem : public ReportItem
{
public:
    QFont font;                 // set from the report's font when the item is added
    QColor color = Qt::black;
    QColor background;          // invalid: transparent
    ReportAlignment alignment = ReportAlignment::Left;
    bool autoSize = false;      // width follows the text
    bool wordWrap = false;      // break lines at the item's width
    bool autoStretch = false;   // the item (and its band) grow to hold every line
    // Last chance to change the text about to be printed.
    std::function<void(QString &text)> onPrint;

    // The text the item prints in the given context, before onPrint.
    virtual QString text(const ReportPrintContext &context) const = 0;

    double neededHeight(const ReportPrintContext &context) const override;
    void render(const ReportPrintContext &context, const QRectF &rect,
                std::vector<ReportPreparedElement> &out) const override;

    // Lines of `text` as they fall at the item's width.
    QStringList layoutLines(const QString &text) const;
    double lineHeight() const;
    // The same, taken from the report being laid out when there is one.
    double lineHeight(const ReportPrintContext &context) const;

private:
    QString finalText(const ReportPrintContext &context) const;
};

class ReportLabel : public ReportTextItem
{
public:
    QString caption;
    QString text(const ReportPrintContext &) const override { return caption; }
};

// A value of the current row, formatted by `displayFormat` (number masks such as
// "#,##0.00", date masks such as "dd/mm/yyyy").
class ReportField : public ReportTextItem
{
public:
    QString fieldName;
    QString displayFormat;
    ReportRowSource *source = nullptr; // none: the band's source, then the report's

    QString text(const ReportPrintContext &context) const override;
};

// Several lines; wraps at its width by default.
class ReportMemo : public ReportTextItem
{
public:
    ReportMemo() { wordWrap = true; }
    QStringList lines;
    QString text(const ReportPrintContext &) const override { return lines.join(QLatin1Char('\n')); }
};

// Values the report itself knows at print time.
class ReportSystemData : public ReportTextItem
{
public:
    enum class Kind { PageNumber, PageCount, Date, Time, DateTime, ReportTitle, DetailNumber };
    Kind kind = Kind::PageNumber;
    QString prefix; // printed before the value

    QString text(const ReportPrintContext &context) const override;
};

class ReportImage : public ReportItem
{
public:
    QImage picture;
    bool stretch = false;     // fill the item's rectangle
    bool center = false;
    bool keepAspect = false;  // with stretch: scale to fit, keeping the proportions
    bool smooth = true;       // off for pictures whose pixels must stay sharp

    void render(const ReportPrintContext &context, const QRectF &rect,
                std::vector<ReportPreparedElement> &out) const override;
};

class ReportShape : public ReportItem
{
public:
    enum class Kind { Rectangle, RoundedRectangle, Ellipse, HorizontalLine, VerticalLine, TopAndBottom, RightAndLeft };
    Kind kind = Kind::Rectangle;
    double penWidth = 0.2; // mm
    QColor penColor = Qt::black;
    Qt::PenStyle penStyle = Qt::SolidLine; // Qt::DotLine: dotted ("dotted" in a template)
    QColor brush;          // invalid: not filled

    void render(const ReportPrintContext &context, const QRectF &rect,
                std::vector<ReportPreparedElement> &out) const override;
};

// A bar code drawn as vector bars, stretched over the item: the element widths
// alternate bar, space, bar ... starting with a bar, in modules.
class ReportBarcode : public ReportItem
{
public:
    QVector<int> elements;
    QColor color = Qt::black;

    void render(const ReportPrintContext &context, const QRectF &rect,
                std::vector<ReportPreparedElement> &out) const override;
};
