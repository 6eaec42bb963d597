/*
 * Converts a report layout to and from JSON text. Reading walks the root object, adds the bands in
 * array order and lets Reader fill in their items and nested child bands; writing makes the same
 * walk through Writer. Both sides share the name tables for enumerations and a map of dataset
 * names, since row sources are live objects that the text can only refer to by name. A key added
 * to one side needs its counterpart on the other, and the default used when reading has to agree
 * with what the writer leaves out.
 */
#include "platform/report/ReportTemplate.h"

#include "platform/report/Report.h"
#include "platform/types/Exception.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <utility>

namespace {

// Names of the enumerations in the template text, in enumeration order.
template <class E, std::size_t N> struct NameTable
{
    std::array<std::pair<E, const char *>, N> entries;

    // Gives an empty string for a value missing from the table, so a new enumerator needs a row
    // here before it can be written and read back.
    QString name(E value) const
    {
        for (const auto &[v, n] : entries)
            if (v == value)
                return QString::fromLatin1(n);
        return {};
    }
    // Matches the exact spelling, including case. An unknown or empty name throws, with `what`
    // telling the user which kind of name was wrong.
    E value(const QString &name, const char *what) const
    {
        for (const auto &[v, n] : entries)
            if (name == QLatin1String(n))
                return v;
        throw Exception(QStringLiteral("Modelo de relatório inválido: %1 \"%2\" desconhecido.")
                            .arg(QString::fromLatin1(what), name));
    }
};

// The size in the type has to equal the number of rows, because missing rows would leave entries
// with a null name. The strings are part of the saved format: changing one makes templates that
// use the old spelling unreadable.
constexpr NameTable<ReportBandType, 10> kBandTypes{{{
    {ReportBandType::Title, "Title"},
    {ReportBandType::PageHeader, "PageHeader"},
    {ReportBandType::ColumnHeader, "ColumnHeader"},
    {ReportBandType::GroupHeader, "GroupHeader"},
    {ReportBandType::Detail, "Detail"},
    {ReportBandType::SubDetail, "SubDetail"},
    {ReportBandType::GroupFooter, "GroupFooter"},
    {ReportBandType::Summary, "Summary"},
    {ReportBandType::PageFooter, "PageFooter"},
    {ReportBandType::Child, "Child"},
}}};

constexpr NameTable<ReportAlignment, 3> kAlignments{{{
    {ReportAlignment::Left, "left"},
    {ReportAlignment::Center, "center"},
    {ReportAlignment::Right, "right"},
}}};

constexpr NameTable<ReportSystemData::Kind, 7> kSystemData{{{
    {ReportSystemData::Kind::PageNumber, "PageNumber"},
    {ReportSystemData::Kind::PageCount, "PageCount"},
    {ReportSystemData::Kind::Date, "Date"},
    {ReportSystemData::Kind::Time, "Time"},
    {ReportSystemData::Kind::DateTime, "DateTime"},
    {ReportSystemData::Kind::ReportTitle, "ReportTitle"},
    {ReportSystemData::Kind::DetailNumber, "DetailNumber"},
}}};

constexpr NameTable<ReportShape::Kind, 7> kShapes{{{
    {ReportShape::Kind::Rectangle, "Rectangle"},
    {ReportShape::Kind::RoundedRectangle, "RoundedRectangle"},
    {ReportShape::Kind::Ellipse, "Ellipse"},
    {ReportShape::Kind::HorizontalLine, "HorizontalLine"},
    {ReportShape::Kind::VerticalLine, "VerticalLine"},
    {ReportShape::Kind::TopAndBottom, "TopAndBottom"},
    {ReportShape::Kind::RightAndLeft, "RightAndLeft"},
}}};

// ---- reading ---------------------------------------------------------------

struct Reader
{
    // Held by reference, so the map has to live as long as the reader; both exist for a single
    // readReportTemplate() call.
    const ReportDatasets &datasets;

    // A missing or empty name means no source of its own and gives null. A name absent from the
    // map throws instead of quietly leaving the band or field without data. The pointer is
    // borrowed from the map.
    ReportRowSource *dataset(const QJsonObject &o) const
    {
        const QString name = o.value(QStringLiteral("dataset")).toString();
        if (name.isEmpty())
            return nullptr;
        const auto found = datasets.find(name);
        if (found == datasets.end())
            throw Exception(QStringLiteral("Modelo de relatório inválido: conjunto de dados \"%1\" desconhecido.").arg(name));
        return found->second;
    }

    // Family and size fall back to the given font one by one, but bold and italic are off unless
    // stated, even when the fallback has them. Without a font object the fallback is used whole.
    static QFont font(const QJsonValue &value, const QFont &fallback)
    {
        if (!value.isObject())
            return fallback;
        const QJsonObject o = value.toObject();
        return reportFont(o.value(QStringLiteral("family")).toString(fallback.family()),
                          o.value(QStringLiteral("size")).toDouble(fallback.pointSizeF()),
                          o.value(QStringLiteral("bold")).toBool(), o.value(QStringLiteral("italic")).toBool());
    }

    // Anything but a string keeps the fallback. This matters for backgrounds and brushes, whose
    // default is an invalid colour meaning nothing is filled.
    static QColor color(const QJsonValue &value, const QColor &fallback)
    {
        return value.isString() ? QColor(value.toString()) : fallback;
    }

    // Without an object the frame stays as it was. With one, sides not mentioned are switched off,
    // while width and colour keep their current values.
    static void frame(const QJsonValue &value, ReportFrame &f)
    {
        if (!value.isObject())
            return;
        const QJsonObject o = value.toObject();
        f.top = o.value(QStringLiteral("top")).toBool();
        f.bottom = o.value(QStringLiteral("bottom")).toBool();
        f.left = o.value(QStringLiteral("left")).toBool();
        f.right = o.value(QStringLiteral("right")).toBool();
        f.width = o.value(QStringLiteral("width")).toDouble(f.width);
        f.color = color(o.value(QStringLiteral("color")), f.color);
    }

    // Reads the properties shared by the text items. It runs after the item joined its band, so
    // the font and colours already there serve as defaults for keys the template omits.
    void text(const QJsonObject &o, ReportTextItem &t) const
    {
        t.font = font(o.value(QStringLiteral("font")), t.font);
        t.color = color(o.value(QStringLiteral("color")), t.color);
        t.background = color(o.value(QStringLiteral("background")), t.background);
        // The key is tested first because the table lookup throws on an empty name; an absent
        // alignment simply keeps the item's own.
        if (o.contains(QStringLiteral("alignment")))
            t.alignment = kAlignments.value(o.value(QStringLiteral("alignment")).toString(), "alinhamento");
        t.autoSize = o.value(QStringLiteral("autoSize")).toBool();
        // Falls back to the item's current value instead of false, since a memo switches wrapping
        // on in its constructor and a label does not.
        t.wordWrap = o.value(QStringLiteral("wordWrap")).toBool(t.wordWrap);
        t.autoStretch = o.value(QStringLiteral("autoStretch")).toBool();
    }

    // Creates the item inside the band first and then fills it, so an exception midway leaves a
    // half-read item behind. The caller copes by removing the bands. The type-specific keys are
    // read in the branches, the common ones after them.
    ReportItem *item(ReportBand &band, const QJsonObject &o) const
    {
        const QString kind = o.value(QStringLiteral("kind")).toString();
        ReportItem *made = nullptr;
        if (kind == QLatin1String("label")) {
            auto *label = band.add<ReportLabel>();
            label->caption = o.value(QStringLiteral("caption")).toString();
            text(o, *label);
            made = label;
        } else if (kind == QLatin1String("field")) {
            auto *field = band.add<ReportField>();
            field->fieldName = o.value(QStringLiteral("field")).toString();
            field->displayFormat = o.value(QStringLiteral("format")).toString();
            // Null when the field names no dataset; the source is then chosen at print time.
            field->source = dataset(o);
            text(o, *field);
            made = field;
        } else if (kind == QLatin1String("memo")) {
            auto *memo = band.add<ReportMemo>();
            for (const QJsonValue &line : o.value(QStringLiteral("lines")).toArray())
                memo->lines << line.toString();
            text(o, *memo);
            made = memo;
        } else if (kind == QLatin1String("system")) {
            auto *data = band.add<ReportSystemData>();
            // There is no default here, so a system item without "data" throws, whereas a shape
            // without "shape" becomes a rectangle.
            data->kind = kSystemData.value(o.value(QStringLiteral("data")).toString(), "dado do sistema");
            data->prefix = o.value(QStringLiteral("prefix")).toString();
            text(o, *data);
            made = data;
        } else if (kind == QLatin1String("shape")) {
            auto *shape = band.add<ReportShape>();
            shape->kind = kShapes.value(o.value(QStringLiteral("shape")).toString(QStringLiteral("Rectangle")), "forma");
            shape->penWidth = o.value(QStringLiteral("penWidth")).toDouble(shape->penWidth);
            shape->penColor = color(o.value(QStringLiteral("penColor")), shape->penColor);
            if (o.value(QStringLiteral("dotted")).toBool())
                shape->penStyle = Qt::DotLine;
            shape->brush = color(o.value(QStringLiteral("brush")), shape->brush);
            made = shape;
        } else if (kind == QLatin1String("image")) {
            auto *image = band.add<ReportImage>();
            // JSON carries text only, so the picture travels as PNG bytes in base64.
            image->picture.loadFromData(QByteArray::fromBase64(o.value(QStringLiteral("png")).toString().toLatin1()), "PNG");
            image->stretch = o.value(QStringLiteral("stretch")).toBool();
            image->center = o.value(QStringLiteral("center")).toBool();
            image->keepAspect = o.value(QStringLiteral("keepAspect")).toBool();
            image->smooth = o.value(QStringLiteral("smooth")).toBool(true);
            made = image;
        } else if (kind == QLatin1String("barcode")) {
            auto *barcode = band.add<ReportBarcode>();
            for (const QJsonValue &e : o.value(QStringLiteral("elements")).toArray())
                barcode->elements << e.toInt();
            barcode->color = color(o.value(QStringLiteral("color")), barcode->color);
            made = barcode;
        } else {
            throw Exception(QStringLiteral("Modelo de relatório inválido: item \"%1\" desconhecido.").arg(kind));
        }
        made->name = o.value(QStringLiteral("name")).toString();
        // A missing position is 0, while a missing width or height keeps the size the new item
        // starts with, 20 by 5 mm unless its class changes it.
        made->setGeometry(o.value(QStringLiteral("left")).toDouble(), o.value(QStringLiteral("top")).toDouble(),
                          o.value(QStringLiteral("width")).toDouble(made->width),
                          o.value(QStringLiteral("height")).toDouble(made->height));
        // Defaults to true because the writer stores this key only for disabled items.
        made->enabled = o.value(QStringLiteral("enabled")).toBool(true);
        frame(o.value(QStringLiteral("frame")), made->frame);
        return made;
    }

    // Fills a band that already exists, and calls itself for the child band. The child's own
    // "type" is not read: being nested under "child" is what makes it one.
    void bandContents(ReportBand &band, const QJsonObject &o) const
    {
        band.name = o.value(QStringLiteral("name")).toString();
        // The band's current height is the fallback, which for a top-level band is the one passed
        // to addBand().
        band.height = o.value(QStringLiteral("height")).toDouble(band.height);
        band.enabled = o.value(QStringLiteral("enabled")).toBool(true);
        band.color = color(o.value(QStringLiteral("color")), band.color);
        band.source = dataset(o);
        frame(o.value(QStringLiteral("frame")), band.frame);
        for (const QJsonValue &i : o.value(QStringLiteral("items")).toArray())
            item(band, i.toObject());
        // Tested before calling child(), whose result is dereferenced unchecked, so bands without
        // a nested object are not asked for one. Children of children are read the same way.
        if (o.value(QStringLiteral("child")).isObject())
            bandContents(*band.child(), o.value(QStringLiteral("child")).toObject());
    }
};

// ---- writing ---------------------------------------------------------------

struct Writer
{
    const ReportDatasets &datasets;

    // Looks the name up backwards by comparing pointers. If two names share a source, the first in
    // the map's order is written. A source not in the map leaves the key out, and reading then
    // gives a null source.
    void dataset(QJsonObject &o, const ReportRowSource *source) const
    {
        if (!source)
            return;
        for (const auto &[name, s] : datasets)
            if (s == source) {
                o.insert(QStringLiteral("dataset"), name);
                return;
            }
    }

    static QJsonObject font(const QFont &f)
    {
        return {{QStringLiteral("family"), f.family()},
                {QStringLiteral("size"), f.pointSizeF()},
                {QStringLiteral("bold"), f.bold()},
                {QStringLiteral("italic"), f.italic()}};
    }

    // An invalid colour is left out, and the reader then keeps its default. The eight-digit form
    // preserves transparency: opaque black is written as "#ff000000".
    static void color(QJsonObject &o, const char *key, const QColor &c)
    {
        if (c.isValid())
            o.insert(QLatin1String(key), c.name(QColor::HexArgb));
    }

    // A frame without any side is skipped whole, so its width and colour are not kept either.
    static void frame(QJsonObject &o, const ReportFrame &f)
    {
        if (!f.any())
            return;
        QJsonObject j{{QStringLiteral("top"), f.top},   {QStringLiteral("bottom"), f.bottom},
                      {QStringLiteral("left"), f.left}, {QStringLiteral("right"), f.right},
                      {QStringLiteral("width"), f.width}};
        color(j, "color", f.color);
        o.insert(QStringLiteral("frame"), j);
    }

    // Writes these switches even when they are off, because the default for wrapping differs
    // between item classes.
    static void text(QJsonObject &o, const ReportTextItem &t)
    {
        o.insert(QStringLiteral("font"), font(t.font));
        color(o, "color", t.color);
        color(o, "background", t.background);
        o.insert(QStringLiteral("alignment"), kAlignments.name(t.alignment));
        o.insert(QStringLiteral("autoSize"), t.autoSize);
        o.insert(QStringLiteral("wordWrap"), t.wordWrap);
        o.insert(QStringLiteral("autoStretch"), t.autoStretch);
    }

    // Picks the kind by trying the concrete classes in turn. They are siblings, so the order of
    // the tests does not matter. A class derived from one of them is written as that base, without
    // its additions.
    QJsonObject item(const ReportItem &i) const
    {
        QJsonObject o;
        if (const auto *label = dynamic_cast<const ReportLabel *>(&i)) {
            o.insert(QStringLiteral("kind"), QStringLiteral("label"));
            o.insert(QStringLiteral("caption"), label->caption);
        } else if (const auto *field = dynamic_cast<const ReportField *>(&i)) {
            o.insert(QStringLiteral("kind"), QStringLiteral("field"));
            dataset(o, field->source);
            o.insert(QStringLiteral("field"), field->fieldName);
            if (!field->displayFormat.isEmpty())
                o.insert(QStringLiteral("format"), field->displayFormat);
        } else if (const auto *memo = dynamic_cast<const ReportMemo *>(&i)) {
            o.insert(QStringLiteral("kind"), QStringLiteral("memo"));
            o.insert(QStringLiteral("lines"), QJsonArray::fromStringList(memo->lines));
        } else if (const auto *data = dynamic_cast<const ReportSystemData *>(&i)) {
            o.insert(QStringLiteral("kind"), QStringLiteral("system"));
            o.insert(QStringLiteral("data"), kSystemData.name(data->kind));
            if (!data->prefix.isEmpty())
                o.insert(QStringLiteral("prefix"), data->prefix);
        } else if (const auto *shape = dynamic_cast<const ReportShape *>(&i)) {
            o.insert(QStringLiteral("kind"), QStringLiteral("shape"));
            o.insert(QStringLiteral("shape"), kShapes.name(shape->kind));
            o.insert(QStringLiteral("penWidth"), shape->penWidth);
            color(o, "penColor", shape->penColor);
            // Only the dotted style has a key; a pen in any other style reads back as a solid
            // line.
            if (shape->penStyle == Qt::DotLine)
                o.insert(QStringLiteral("dotted"), true);
            color(o, "brush", shape->brush);
        } else if (const auto *image = dynamic_cast<const ReportImage *>(&i)) {
            QByteArray png;
            // The buffer writes straight into the byte array, so the bytes are there to encode as
            // soon as save() returns.
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image->picture.save(&buffer, "PNG");
            o.insert(QStringLiteral("kind"), QStringLiteral("image"));
            o.insert(QStringLiteral("png"), QString::fromLatin1(png.toBase64()));
            o.insert(QStringLiteral("stretch"), image->stretch);
            o.insert(QStringLiteral("center"), image->center);
            o.insert(QStringLiteral("keepAspect"), image->keepAspect);
            o.insert(QStringLiteral("smooth"), image->smooth);
        } else if (const auto *barcode = dynamic_cast<const ReportBarcode *>(&i)) {
            QJsonArray elements;
            for (int e : barcode->elements)
                elements.append(e);
            o.insert(QStringLiteral("kind"), QStringLiteral("barcode"));
            o.insert(QStringLiteral("elements"), elements);
            color(o, "color", barcode->color);
        } else {
            return {}; // an item class of its own belongs to code, not to a template
        }
        // One cast to the common base covers the four text kinds, so their branches above write
        // only what is particular to them.
        if (const auto *t = dynamic_cast<const ReportTextItem *>(&i))
            text(o, *t);
        if (!i.name.isEmpty())
            o.insert(QStringLiteral("name"), i.name);
        o.insert(QStringLiteral("left"), i.left);
        o.insert(QStringLiteral("top"), i.top);
        o.insert(QStringLiteral("width"), i.width);
        o.insert(QStringLiteral("height"), i.height);
        if (!i.enabled)
            o.insert(QStringLiteral("enabled"), false);
        frame(o, i.frame);
        return o;
    }

    // Writes one band and, through recursion, its children. The type is stored for children too,
    // although the reader uses it only for bands in the top-level array.
    QJsonObject band(const ReportBand &b) const
    {
        QJsonObject o{{QStringLiteral("type"), kBandTypes.name(b.type())}, {QStringLiteral("height"), b.height}};
        if (!b.name.isEmpty())
            o.insert(QStringLiteral("name"), b.name);
        if (!b.enabled)
            o.insert(QStringLiteral("enabled"), false);
        color(o, "color", b.color);
        dataset(o, b.source);
        frame(o, b.frame);
        QJsonArray items;
        for (const auto &i : b.items()) {
            QJsonObject j = item(*i);
            // An empty object is item()'s sign for a class it cannot describe; such items are
            // dropped so the reader does not stop on an entry without a kind.
            if (!j.isEmpty())
                items.append(j);
        }
        o.insert(QStringLiteral("items"), items);
        // Uses childIfAny(), which may give null, so that a const band can be asked without
        // needing a child.
        if (const ReportBand *child = b.childIfAny())
            o.insert(QStringLiteral("child"), band(*child));
        return o;
    }
};

} // namespace

// Replaces the report's bands with those of the template. The old ones go before the text is even
// parsed, so after any failure the report has no bands. Title, page settings and font are not
// rolled back: they keep whatever was read before the error.
void readReportTemplate(Report &report, const QByteArray &text, const ReportDatasets &datasets)
{
    // Takes the front band anew each time, since removing one changes the list being walked.
    while (!report.bands().empty())
        report.removeBand(report.bands().front().get());
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // A JSON array also parses without error, hence the second test for an object at the root.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw Exception(QStringLiteral("Modelo de relatório inválido: o texto não é um modelo (%1).").arg(error.errorString()));
    const QJsonObject root = document.object();
    const Reader reader{datasets};
    try {
        report.title = root.value(QStringLiteral("title")).toString(report.title);
        const QJsonObject page = root.value(QStringLiteral("page")).toObject();
        // The presence of "width" decides for both dimensions. Exact matching keeps the size as
        // given: 209.5 x 297 mm is not snapped to the nearby A4.
        if (page.contains(QStringLiteral("width")))
            report.pageSize = QPageSize(QSizeF(page.value(QStringLiteral("width")).toDouble(),
                                               page.value(QStringLiteral("height")).toDouble()),
                                        QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        // Unlike most settings here, a missing orientation does not keep the report's own:
        // anything except "landscape" means portrait.
        report.orientation = page.value(QStringLiteral("orientation")).toString() == QLatin1String("landscape")
                                 ? QPageLayout::Landscape
                                 : QPageLayout::Portrait;
        const QJsonArray margins = page.value(QStringLiteral("margins")).toArray();
        // The order is left, top, right, bottom, as in the QMarginsF constructor. An array of
        // another length is ignored and the report's margins stay.
        if (margins.size() == 4)
            report.margins = QMarginsF(margins[0].toDouble(), margins[1].toDouble(), margins[2].toDouble(),
                                       margins[3].toDouble());
        // Has to precede the bands, because items take the report's font when they are added and
        // use it for what their own "font" leaves out.
        report.font = Reader::font(root.value(QStringLiteral("font")), report.font);
        report.printIfEmpty = root.value(QStringLiteral("printIfEmpty")).toBool(report.printIfEmpty);
        report.firstPageHeader = root.value(QStringLiteral("firstPageHeader")).toBool(report.firstPageHeader);
        report.lastPageFooter = root.value(QStringLiteral("lastPageFooter")).toBool(report.lastPageFooter);
        report.source = reader.dataset(root);
        for (const QJsonValue &b : root.value(QStringLiteral("bands")).toArray()) {
            const QJsonObject o = b.toObject();
            const ReportBandType type = kBandTypes.value(o.value(QStringLiteral("type")).toString(), "faixa");
            // A band without a height gets 10 mm. The band is added before its contents are read,
            // so items are created in a band that already belongs to the report.
            reader.bandContents(*report.addBand(type, o.value(QStringLiteral("height")).toDouble(10)), o);
        }
    } catch (...) {
        // Drops the partly built bands, then passes the original exception on unchanged, so
        // callers see either a full set of bands or none.
        while (!report.bands().empty())
            report.removeBand(report.bands().front().get());
        throw;
    }
}

// Builds the text that readReportTemplate() takes back. With the same dataset map, sources return
// to the same objects; the report itself is not changed.
QByteArray writeReportTemplate(const Report &report, const ReportDatasets &datasets)
{
    const Writer writer{datasets};
    // The paper size is taken without applying the orientation, which is stored under its own key,
    // so landscape does not swap width and height here.
    const QSizeF size = report.pageSize.size(QPageSize::Millimeter);
    const QMarginsF &m = report.margins;
    QJsonObject root{
        {QStringLiteral("title"), report.title},
        {QStringLiteral("page"),
         QJsonObject{{QStringLiteral("width"), size.width()},
                     {QStringLiteral("height"), size.height()},
                     {QStringLiteral("orientation"),
                      report.orientation == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait")},
                     {QStringLiteral("margins"), QJsonArray{m.left(), m.top(), m.right(), m.bottom()}}}},
        {QStringLiteral("font"), Writer::font(report.font)},
        {QStringLiteral("printIfEmpty"), report.printIfEmpty},
        {QStringLiteral("firstPageHeader"), report.firstPageHeader},
        {QStringLiteral("lastPageFooter"), report.lastPageFooter}};
    writer.dataset(root, report.source);
    QJsonArray bands;
    // The array keeps the report's band order, and reading adds the bands in that same order.
    for (const auto &b : report.bands())
        bands.append(writer.band(*b));
    root.insert(QStringLiteral("bands"), bands);
    // QJsonObject keeps its keys sorted, so the order of the insertions above has no effect on the
    // resulting text.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
