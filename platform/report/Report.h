#pragma once

#include "platform/report/ReportItems.h"

#include <QDateTime>
#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

#include <memory>
#include <type_traits>

class QPainter;

// The rows a report walks. A dataset of the database layer or an in-memory
// table is adapted to this; the engine only reads.
class ReportRowSource
{
public:
    virtual ~ReportRowSource();
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // Value of a column of the current row; a null value is a null QVariant.
    virtual QVariant value(const QString &field) const = 0;
};

enum class ReportBandType {
    Title,        // once, on the first page, below the page header
    PageHeader,   // top of every page
    ColumnHeader, // below the page header (and title) of every page
    GroupHeader,  // when the group's key changes
    Detail,       // once per row of the report's source (once when it has none)
    SubDetail,    // after each detail, once per row of its own source (once when it has none)
    GroupFooter,  // after the last row of a group
    Summary,      // once, after the last row
    PageFooter,   // bottom of every page
    Child         // printed right after the band that owns it
};

// One horizontal strip of the page holding items at absolute positions.
class ReportBand
{
public:
    ReportBand(Report *report, ReportBandType type);
    ~ReportBand();
    ReportBand(const ReportBand &) = delete;
    ReportBand &operator=(const ReportBand &) = delete;

    QString name;
    double height = 10; // mm
    bool enabled = true; // a disabled band prints nothing and takes no room
    QColor color;        // invalid: transparent
    ReportFrame frame;
    ReportRowSource *source = nullptr; // sub-detail: its own rows
    // Both run before each print of the band; either may refuse it.
    std::function<bool()> printWhen;
    std::function<void(ReportBand &band, bool &printBand)> beforePrint;

    ReportBandType type() const { return type_; }
    Report *report() const { return report_; }
    double width() const;

    // Items are created by the band and owned by it; they may be added and
    // removed at any time before the report is prepared.
    template <class T> T *add()
    {
        static_assert(std::is_base_of_v<ReportItem, T>);
        auto item = std::make_unique<T>();
        T *raw = item.get();
        adopt(std::move(item));
        return raw;
    }
    ReportLabel *addLabel(const QString &caption, double left, double top, double width, double height);
    ReportField *addField(const QString &fieldName, double left, double top, double width, double height);
    void remove(ReportItem *item);
    // Items are drawn in list order; this one is drawn over the others.
    void bringToFront(ReportItem *item);
    const std::vector<std::unique_ptr<ReportItem>> &items() const { return items_; }
    ReportItem *item(const QString &name) const;

    // The band printed right after this one (created on first use).
    ReportBand *child();
    ReportBand *childIfAny() const { return child_.get(); }

private:
    void adopt(std::unique_ptr<ReportItem> item);

    Report *report_;
    ReportBandType type_;
    std::vector<std::unique_ptr<ReportItem>> items_;
    std::unique_ptr<ReportBand> child_;
};

// Breaks the rows into groups: a header when the key changes, a footer after
// the last row of the group. The footer prints once the source has moved to
// the next row (the one that broke the group): values of the group that a
// footer shows are kept by the detail's beforePrint hook.
struct ReportGroup
{
    std::function<QVariant()> key;
    ReportBand *header = nullptr;
    ReportBand *footer = nullptr; // may stay null
};

// A drawing instruction of a prepared page, in millimetres from the page's
// top-left corner.
struct ReportPreparedElement
{
    enum class Kind { Text, Line, Rectangle, RoundedRectangle, Ellipse, Image };
    Kind kind = Kind::Text;
    QRectF rect;
    QLineF line;
    QString text;
    QFont font;
    ReportAlignment alignment = ReportAlignment::Left;
    QColor penColor = Qt::black;
    double penWidth = 0;   // mm; 0: no outline
    Qt::PenStyle penStyle = Qt::SolidLine;
    QColor brush;          // invalid: not filled
    QImage image;
    bool smooth = true;
    bool pageCountToken = false; // text to be completed with the page count
    QRectF clip;                 // empty: not clipped
};

struct ReportPreparedPage
{
    QPageLayout layout;
    std::vector<ReportPreparedElement> elements;

    QSizeF sizeMm() const { return layout.fullRect(QPageLayout::Millimeter).size(); }
    // Every text drawn on the page, in drawing order.
    QStringList texts() const;
};

// A banded report. Bands and items are set up (by a derived layout class or at
// run time), then prepare() lays the rows out into pages once; the prepared
// pages are then sent to the preview, a printer, a PDF file or a picture.
class Report
{
public:
    Report();
    virtual ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    QString title; // preview caption and print job name
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10}; // mm: left, top, right, bottom
    QFont font;                        // default font of new text items
    bool printIfEmpty = true;          // with a source and no row: still print title and summary
    bool firstPageHeader = true;
    bool lastPageFooter = true;
    ReportRowSource *source = nullptr;
    std::function<void(Report &)> beforePrint; // once, before the pages are laid out

    ReportBand *addBand(ReportBandType type, double heightMm, const QString &name = {});
    ReportGroup &addGroup(std::function<QVariant()> key, double headerHeightMm, double footerHeightMm = 0);
    void removeBand(ReportBand *band);
    ReportBand *band(ReportBandType type) const; // first of the type, or null
    const std::vector<std::unique_ptr<ReportBand>> &bands() const { return bands_; }
    ReportItem *findItem(const QString &name) const;

    QPageLayout pageLayout() const;
    double pageWidth() const;     // mm, after orientation
    double pageHeight() const;
    double printableWidth() const;

    // Fixed issue time for the date and time system data (tests pin it);
    // otherwise the clock is read when the report is prepared.
    void setPrintDateTime(const QDateTime &moment) { fixedMoment_ = moment; }

    // Lays the report out into pages. Runs again on every call.
    void prepare();
    bool prepared() const { return prepared_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const ReportPreparedPage &page(int index) const;
    const std::vector<ReportPreparedPage> &pages() const { return pages_; }

    // Outputs: each prepares the report first when it was not yet prepared.
    void exportPdf(const QString &path);
    // Sends the pages to a print queue; an empty name is the default printer.
    void print(const QString &printerName = {}, int copies = 1);
    QImage pageImage(int index, double dpi);
    // Shows the pages in the preview window and returns when it is closed.
    void preview();

    // Draws a prepared page on a painter whose device resolution is used for
    // both the geometry and the fonts.
    static void paintPage(QPainter &painter, const ReportPreparedPage &page);

    // The line height (mm) of a font on the measuring raster, measured once
    // per font for this report: Qt looks a font's metrics up under one lock
    // the whole process shares, on which reports laid out on several threads
    // at once would wait at every text.
    double lineHeight(const QFont &font) const;

private:
    friend class ReportBand;
    friend class ReportLayoutEngine;
    void ensurePrepared();

    std::vector<std::unique_ptr<ReportBand>> bands_;
    std::vector<std::unique_ptr<ReportGroup>> groups_;
    std::vector<ReportPreparedPage> pages_;
    QDateTime fixedMoment_;
    bool prepared_ = false;
    mutable std::vector<std::pair<QFont, double>> lineHeights_;
};
