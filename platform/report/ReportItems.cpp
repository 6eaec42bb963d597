/*
 * Turns report items into drawing elements in millimetres, appended to the caller's list in
 * drawing order: background, content, then frame. A text item takes its raw text from text(),
 * passes it through finalText() and layoutLines(), and stacks the resulting lines in render().
 * neededHeight() follows the same steps, so the height it reports agrees with what render() later
 * draws. Text measurements use one shared 1200 dpi image, which ties line breaks to the font and
 * the width rather than to the output device.
 */
#include "platform/report/ReportItems.h"

#include "platform/report/Report.h"
#include "platform/report/ReportFormat.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>

#include <cmath>

namespace {

// Text is measured on a fine raster so that a line breaks at the same place
// whatever device the page is later drawn on.
constexpr int kMeasureDpi = 1200;

// The image is built on first use and only read afterwards; C++ guarantees that a local static is
// initialised once even when several threads arrive together. Its single pixel is never drawn on:
// only the resolution matters, 1200 / 0.0254 giving 47244 dots per metre.
const QImage &measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(qRound(kMeasureDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kMeasureDpi / 0.0254));
        return image;
    }();
    return device;
}

// An inch is 25.4 mm, so 1200 units give 25.4 mm and 600 units 12.7 mm.
double unitsToMm(double units) { return units * 25.4 / kMeasureDpi; }

double textWidthMm(const QFont &font, const QString &text)
{
    QFontMetricsF metrics(font, &measureDevice());
    return unitsToMm(metrics.horizontalAdvance(text));
}

// Breaks one paragraph at word boundaries to the given width; a word longer
// than the width is broken where it must.
QStringList wrapParagraph(const QFont &font, const QString &paragraph, double widthMm)
{
    // A blank paragraph must still yield one line, or blank lines in the text would take no
    // height.
    if (paragraph.isEmpty())
        return {QString()};
    QStringList lines;
    QTextLayout layout(paragraph, font, &measureDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    const double widthUnits = widthMm * kMeasureDpi / 25.4;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides how many characters the line takes, so it must be set before
        // textStart() and textLength() are read and before the next line is created.
        line.setLineWidth(widthUnits);
        QString lineText = paragraph.mid(line.textStart(), line.textLength());
        // Spaces at a break belong to the line that ends there; kept, they would push
        // right-aligned or centred text off its position.
        while (lineText.endsWith(QLatin1Char(' ')))
            lineText.chop(1);
        lines << lineText;
    }
    layout.endLayout();
    return lines;
}

} // namespace

double lineHeightMm(const QFont &font)
{
    QFontMetricsF metrics(font, &measureDevice());
    return unitsToMm(metrics.height());
}

// The lookup ignores case and surrounding spaces, so " Arial " finds its substitute. A family that
// is not in the table is returned exactly as given.
QString reportFontFamily(const QString &family)
{
    static const QHash<QString, QString> substitutes = {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("verdana"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("tahoma"), QStringLiteral("DejaVu Sans")},
    };
    return substitutes.value(family.trimmed().toLower(), family);
}

QFont reportFont(const QString &family, double pointSize, bool bold, bool italic)
{
    QFont font(reportFontFamily(family));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    // Kerning and hinting would make character widths depend on the size in device pixels. With
    // both off, widths scale evenly and lines broken on the measuring raster still fit when drawn
    // at another resolution.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

ReportItem::~ReportItem() = default;

// Each side is a separate line element along the edge of the rectangle, so a frame may have any
// mix of sides. Nothing is appended when no side is set.
void appendFrameLines(const ReportFrame &frame, const QRectF &rect, std::vector<ReportPreparedElement> &out)
{
    if (!frame.any())
        return;
    auto line = [&](QPointF a, QPointF b) {
        ReportPreparedElement element;
        element.kind = ReportPreparedElement::Kind::Line;
        element.line = QLineF(a, b);
        element.penWidth = frame.width;
        element.penColor = frame.color;
        out.push_back(element);
    };
    if (frame.top)
        line(rect.topLeft(), rect.topRight());
    if (frame.bottom)
        line(rect.bottomLeft(), rect.bottomRight());
    if (frame.left)
        line(rect.topLeft(), rect.bottomLeft());
    if (frame.right)
        line(rect.topRight(), rect.bottomRight());
}

double ReportTextItem::lineHeight() const
{
    return lineHeightMm(font);
}

// Prefers the height the report has already measured for this font and measures directly when the
// context has no report. Both neededHeight() and render() step by this value, which keeps the
// reserved and the drawn height equal.
double ReportTextItem::lineHeight(const ReportPrintContext &context) const
{
    return context.report ? context.report->lineHeight(font) : lineHeight();
}

// Without word wrap, or with autoSize, only explicit line breaks split the text, since an
// auto-sized item has no fixed width to wrap to. Empty text still gives one empty line.
QStringList ReportTextItem::layoutLines(const QString &text) const
{
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    if (!wordWrap || autoSize)
        return paragraphs;
    QStringList lines;
    for (const QString &paragraph : paragraphs)
        lines << wrapParagraph(font, paragraph, width);
    return lines;
}

// Carriage returns go first, so "\r\n" counts as one break and the hook sees plain "\n". A
// stretching item comes through here in neededHeight() and again in render(), so onPrint may run
// more than once for one print and must give the same text each time.
QString ReportTextItem::finalText(const ReportPrintContext &context) const
{
    QString value = text(context);
    value.remove(QLatin1Char('\r'));
    if (onPrint)
        onPrint(value);
    return value;
}

double ReportTextItem::neededHeight(const ReportPrintContext &context) const
{
    if (!autoStretch)
        return height;
    // The design height is a minimum: in a 10 mm item with 4 mm lines, two lines leave it at 10 mm
    // and three raise it to 12 mm.
    const double needed = layoutLines(finalText(context)).size() * lineHeight(context);
    return std::max(height, needed);
}

void ReportTextItem::render(const ReportPrintContext &context, const QRectF &itemRect,
                            std::vector<ReportPreparedElement> &out) const
{
    const QString value = finalText(context);
    const QStringList lines = layoutLines(value);
    QRectF rect = itemRect;
    // The widest line sets the width. With a widest line of 30 mm, a right-aligned item ending at
    // 100 mm starts at 70 mm, and a centred one around 50 mm spans 35 to 65 mm.
    if (autoSize) {
        double widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, textWidthMm(font, line));
        // An auto-sized text grows away from its anchored side.
        if (alignment == ReportAlignment::Right)
            rect.setLeft(rect.right() - widest);
        else if (alignment == ReportAlignment::Center)
            rect = QRectF(rect.center().x() - widest / 2, rect.top(), widest, rect.height());
        else
            rect.setWidth(widest);
    }
    // Grows the rectangle but never shrinks it, so a height already enlarged by the caller is kept
    // for the background and the frame.
    if (autoStretch)
        rect.setHeight(std::max(rect.height(), lines.size() * lineHeight(context)));
    // The fill is appended before the text because later elements are drawn over earlier ones.
    if (background.isValid()) {
        ReportPreparedElement fill;
        fill.kind = ReportPreparedElement::Kind::Rectangle;
        fill.rect = rect;
        fill.brush = background;
        out.push_back(fill);
    }
    const double step = lineHeight(context);
    double y = rect.top();
    // In a 10 mm item with 4 mm lines the third line would end at 12 mm, so two are drawn. The
    // 0.01 mm allowance keeps a line that fits exactly from being lost to rounding, and the first
    // line is drawn even when it is taller than the item.
    for (const QString &line : lines) {
        // Lines that fall below a fixed-height item are cut, as on paper.
        if (!autoStretch && y + step > rect.bottom() + 0.01 && y > rect.top())
            break;
        ReportPreparedElement element;
        element.kind = ReportPreparedElement::Kind::Text;
        // Every line gets the full width of the item; its horizontal position is left to the
        // alignment when the page is painted.
        element.rect = QRectF(rect.left(), y, rect.width(), step);
        element.text = line;
        element.font = font;
        element.alignment = alignment;
        element.penColor = color;
        // The total is unknown while pages are being laid out, so the element carries the text
        // without it and a flag to complete it later. The onPrint hook has therefore run without
        // seeing the count.
        if (auto *system = dynamic_cast<const ReportSystemData *>(this))
            element.pageCountToken = system->kind == ReportSystemData::Kind::PageCount;
        out.push_back(element);
        y += step;
    }
    renderFrame(rect, out);
}

// The field's own source wins, then the band's, then the report's. The value is read from the row
// that source stands on at the time of the call; with no source, or past the last row, the text is
// empty.
QString ReportField::text(const ReportPrintContext &) const
{
    const ReportRowSource *rows = source;
    if (!rows && band())
        rows = band()->source;
    if (!rows && band())
        rows = band()->report()->source;
    if (!rows || rows->eof())
        return {};
    return formatReportValue(rows->value(fieldName), displayFormat);
}

// Date and time come from the context's printedAt, not from the clock. The prefix is kept even
// when the value is empty, as with a context that has no report.
QString ReportSystemData::text(const ReportPrintContext &context) const
{
    QString value;
    switch (kind) {
    case Kind::PageNumber:
        value = QString::number(context.pageNumber);
        break;
    case Kind::PageCount:
        value = QString(); // completed once every page is laid out
        break;
    case Kind::Date:
        value = context.printedAt.toString(QStringLiteral("dd/MM/yyyy"));
        break;
    case Kind::Time:
        value = context.printedAt.toString(QStringLiteral("HH:mm:ss"));
        break;
    case Kind::DateTime:
        value = context.printedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        break;
    case Kind::ReportTitle:
        value = context.report ? context.report->title : QString();
        break;
    case Kind::DetailNumber:
        value = QString::number(context.detailNumber);
        break;
    }
    return prefix + value;
}

void ReportImage::render(const ReportPrintContext &, const QRectF &rect,
                         std::vector<ReportPreparedElement> &out) const
{
    if (!picture.isNull()) {
        ReportPreparedElement element;
        element.kind = ReportPreparedElement::Kind::Image;
        element.image = picture;
        element.smooth = smooth;
        QRectF target = rect;
        // Unstretched pictures print at their design size (96 per inch),
        // cut to the item's rectangle.
        const QSizeF natural(pxToMm(picture.width()), pxToMm(picture.height()));
        // Keeping the aspect fits the picture inside the item: a natural size of 40 x 20 mm in a
        // 60 x 60 mm item becomes 60 x 30 mm. Stretching without it leaves the target as the whole
        // rectangle.
        if (stretch && keepAspect)
            target = QRectF(rect.topLeft(), natural.scaled(rect.size(), Qt::KeepAspectRatio));
        else if (!stretch) {
            target = QRectF(rect.topLeft(), natural);
            element.clip = rect;
        }
        // A plainly stretched picture already fills the item, so there is nothing to centre. An
        // unstretched one larger than the item shows its middle, because the clip stays on the
        // item's rectangle.
        if (center && !(stretch && !keepAspect))
            target.moveCenter(rect.center());
        element.rect = target;
        out.push_back(element);
    }
    // The frame follows the item's rectangle rather than the picture's, and is requested even when
    // there is no picture.
    renderFrame(rect, out);
}

void ReportShape::render(const ReportPrintContext &, const QRectF &rect,
                         std::vector<ReportPreparedElement> &out) const
{
    auto line = [&](QPointF a, QPointF b) {
        ReportPreparedElement element;
        element.kind = ReportPreparedElement::Kind::Line;
        element.line = QLineF(a, b);
        element.penWidth = penWidth;
        element.penColor = penColor;
        element.penStyle = penStyle;
        out.push_back(element);
    };
    // Single lines run through the middle of the item, so its thickness does not shift them to an
    // edge.
    const double midY = rect.center().y();
    const double midX = rect.center().x();
    switch (kind) {
    case Kind::HorizontalLine:
        line({rect.left(), midY}, {rect.right(), midY});
        break;
    case Kind::VerticalLine:
        line({midX, rect.top()}, {midX, rect.bottom()});
        break;
    case Kind::TopAndBottom:
        line(rect.topLeft(), rect.topRight());
        line(rect.bottomLeft(), rect.bottomRight());
        break;
    case Kind::RightAndLeft:
        line(rect.topLeft(), rect.bottomLeft());
        line(rect.topRight(), rect.bottomRight());
        break;
    case Kind::Rectangle:
    case Kind::RoundedRectangle:
    case Kind::Ellipse: {
        // A stroke is centred on its path: with a 1 mm pen a 20 mm wide item is stored 19 mm wide,
        // and half the stroke on each side brings it back to 20 mm.
        ReportPreparedElement element;
        element.kind = kind == Kind::Rectangle          ? ReportPreparedElement::Kind::Rectangle
                       : kind == Kind::RoundedRectangle ? ReportPreparedElement::Kind::RoundedRectangle
                                                        : ReportPreparedElement::Kind::Ellipse;
        // The outline is drawn inside the item's rectangle.
        element.rect = rect.adjusted(penWidth / 2, penWidth / 2, -penWidth / 2, -penWidth / 2);
        element.penWidth = penWidth;
        element.penColor = penColor;
        element.penStyle = penStyle;
        element.brush = brush;
        out.push_back(element);
        break;
    }
    }
    renderFrame(rect, out);
}

// The entries of elements are widths in modules, alternately bar and space, starting with a bar,
// and are scaled to fill the item's width. For 2, 1, 1, 3 on 35 mm a module is 5 mm: bars cover 0
// to 10 mm and 15 to 20 mm, and the rest stays blank.
void ReportBarcode::render(const ReportPrintContext &, const QRectF &rect,
                           std::vector<ReportPreparedElement> &out) const
{
    int modules = 0;
    for (int width : elements)
        modules += width;
    // An empty list or one of zero widths has no module size; the test avoids dividing by zero and
    // leaves only the frame.
    if (modules > 0) {
        const double moduleMm = rect.width() / modules;
        double x = rect.left();
        for (int i = 0; i < elements.size(); ++i) {
            const double w = elements[i] * moduleMm;
            // Even positions are bars. A zero width draws nothing but still takes its turn, so a
            // leading 0 makes the code start with a space.
            if (i % 2 == 0 && w > 0) {
                ReportPreparedElement bar;
                bar.kind = ReportPreparedElement::Kind::Rectangle;
                bar.rect = QRectF(x, rect.top(), w, rect.height());
                bar.brush = color;
                out.push_back(bar);
            }
            // Spaces must advance the position too, or the following bars would close up.
            x += w;
        }
    }
    renderFrame(rect, out);
}
