/*
 * Builds a report from bands and items, lays it out into prepared pages and paints those pages to
 * PDF, printer, image or preview. The layout engine walks the row source once, measures each band
 * and appends drawing elements in millimetres to the current page. paintPage later scales the
 * elements to the device, so every output shares one layout. The outputs call ensurePrepared()
 * first, which runs the layout if it has not been done yet.
 */
#include "platform/report/Report.h"

#include "platform/report/ReportPreview.h"
#include "platform/types/Exception.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

ReportRowSource::~ReportRowSource() = default;

// ---------------------------------------------------------------------------
// Bands

ReportBand::ReportBand(Report *report, ReportBandType type)
    : report_(report), type_(type)
{
}

ReportBand::~ReportBand() = default;

// Taken from the report at each call, so a change of paper or margins takes effect without
// touching the bands.
double ReportBand::width() const
{
    return report_->printableWidth();
}

// The band takes ownership. A text item copies the report's font as it is at this moment: set the
// report's font before adding items, and an item's own font after.
void ReportBand::adopt(std::unique_ptr<ReportItem> item)
{
    item->band_ = this;
    if (auto *text = dynamic_cast<ReportTextItem *>(item.get()))
        text->font = report_->font;
    items_.push_back(std::move(item));
}

// The band owns the label; the returned pointer is valid until the label or the band is removed.
// The same goes for addField().
ReportLabel *ReportBand::addLabel(const QString &caption, double left, double top, double width, double height)
{
    auto *label = add<ReportLabel>();
    label->caption = caption;
    label->setGeometry(left, top, width, height);
    return label;
}

ReportField *ReportBand::addField(const QString &fieldName, double left, double top, double width, double height)
{
    auto *field = add<ReportField>();
    field->fieldName = fieldName;
    field->setGeometry(left, top, width, height);
    return field;
}

// Destroys the item, so pointers to it must not be used afterwards. An item of another band is not
// found and nothing happens.
void ReportBand::remove(ReportItem *item)
{
    std::erase_if(items_, [item](const std::unique_ptr<ReportItem> &held) { return held.get() == item; });
}

void ReportBand::bringToFront(ReportItem *item)
{
    auto held = std::find_if(items_.begin(), items_.end(),
                             [item](const std::unique_ptr<ReportItem> &i) { return i.get() == item; });
    // Items are drawn in list order, so the last one lies on top. Moves the item to the end and
    // keeps the order of the others: A B C with B brought forward becomes A C B.
    if (held != items_.end())
        std::rotate(held, held + 1, items_.end());
}

// Looks in the band's own items first and then down the chain of child bands. With duplicate names
// the first match wins.
ReportItem *ReportBand::item(const QString &name) const
{
    for (const auto &held : items_)
        if (held->name == name)
            return held.get();
    if (child_)
        return child_->item(name);
    return nullptr;
}

// Creates the child on the first call, so calling this just to look adds a band. The child belongs
// to this band and not to the report's list, and it is printed right after its parent.
ReportBand *ReportBand::child()
{
    if (!child_)
        child_ = std::make_unique<ReportBand>(report_, ReportBandType::Child);
    return child_.get();
}

QStringList ReportPreparedPage::texts() const
{
    QStringList result;
    for (const auto &element : elements)
        if (element.kind == ReportPreparedElement::Kind::Text)
            result << element.text;
    return result;
}

// ---------------------------------------------------------------------------
// Layout: walks the bands and rows once and fills the prepared pages.

class ReportLayoutEngine
{
public:
    explicit ReportLayoutEngine(Report &report) : report_(report) {}

    void run()
    {
        // Drops the pages of an earlier run, so references obtained from page() do not survive a
        // new layout.
        report_.pages_.clear();
        context_.report = &report_;
        // One moment serves the whole run, so all pages show the same time; a fixed moment makes
        // the output repeatable.
        context_.printedAt = report_.fixedMoment_.isValid() ? report_.fixedMoment_ : QDateTime::currentDateTime();
        // Called before the source, the bands and the margins are read, so the handler may still
        // change them.
        if (report_.beforePrint)
            report_.beforePrint(report_);

        ReportRowSource *rows = report_.source;
        if (rows) {
            // The source goes to its first row before the first page opens, so the title and
            // headers can already show that row. With no rows and printIfEmpty off the layout ends
            // here with no pages at all.
            rows->first();
            if (rows->eof() && !report_.printIfEmpty)
                return;
        }
        openPage();
        if (rows)
            printRows(*rows);
        else
            printDetail();
        // The summary may break to a new page, so it must come before the last page is closed.
        for (ReportBand *band : bandsOf(ReportBandType::Summary))
            printBand(band, true);
        closePage(true);

        // The number of pages is known only now. Elements marked with pageCountToken were laid out
        // without it, and the number is added to the end of their text.
        const QString count = QString::number(report_.pages_.size());
        for (auto &page : report_.pages_)
            for (auto &element : page.elements)
                if (element.pageCountToken)
                    element.text += count;
    }

private:
    // Gives the bands in the order they were added, which is the order of printing. The pointers
    // hold as long as no band is removed while the list is in use.
    std::vector<ReportBand *> bandsOf(ReportBandType type) const
    {
        std::vector<ReportBand *> result;
        for (const auto &band : report_.bands_)
            if (band->type() == type)
                result.push_back(band.get());
        return result;
    }

    // Groups are nested in the order they were added, the first being the outermost. A change of
    // key closes groups from the inside out and opens them from the outside in.
    void printRows(ReportRowSource &rows)
    {
        const auto &groups = report_.groups_;
        std::vector<QVariant> previous(groups.size());
        bool firstRow = true;
        while (!rows.eof()) {
            std::vector<QVariant> keys;
            // A group without a key function yields the same invalid value for every row, so it
            // breaks only together with a group outside it.
            for (const auto &group : groups)
                keys.push_back(group->key ? group->key() : QVariant());
            // The first group whose key changed; every group inside it breaks too.
            size_t changed = groups.size();
            // With two groups, going from (A, 1) to (A, 2) gives changed = 1 and breaks the inner
            // one alone; from (A, 1) to (B, 1) gives 0 and breaks both, though the inner key is
            // equal. With no change it stays at 2 and neither loop below runs.
            for (size_t g = 0; g < groups.size(); ++g)
                if (firstRow || keys[g] != previous[g]) {
                    changed = g;
                    break;
                }
            if (!firstRow)
                for (size_t g = groups.size(); g-- > changed;)
                    printBand(groups[g]->footer, true);
            for (size_t g = changed; g < groups.size(); ++g)
                printBand(groups[g]->header, true);
            previous = keys;
            firstRow = false;
            printDetail();
            rows.next();
        }
        // Closes the groups still open after the last row. If there was no row, no header was
        // printed and no footer may follow.
        if (!firstRow)
            for (size_t g = groups.size(); g-- > 0;)
                printBand(groups[g]->footer, true);
    }

    // Runs once for each row, or a single time for a report without a source. The number goes up
    // per row and not per band, and before printing, so the bands see the number of their own row.
    void printDetail()
    {
        ++context_.detailNumber;
        for (ReportBand *band : bandsOf(ReportBandType::Detail))
            printBand(band, true);
        for (ReportBand *band : bandsOf(ReportBandType::SubDetail)) {
            if (!band->source) {
                printBand(band, true);
                continue;
            }
            // A sub-detail source starts over for every detail row. It is read after the detail
            // bands have printed, so their handlers can still point it at the rows that belong to
            // the current one.
            for (band->source->first(); !band->source->eof(); band->source->next())
                printBand(band, true);
        }
    }

    // Counts the first page footer only, because closePage() prints only that one. The room
    // reserved is the height set on the band, without any growth of its items.
    double footerHeight() const
    {
        ReportBand *footer = report_.band(ReportBandType::PageFooter);
        return footer && footer->enabled ? footer->height : 0;
    }

    void openPage()
    {
        ReportPreparedPage page;
        page.layout = report_.pageLayout();
        // The page must be in the list before any header prints, since emitBand() writes to the
        // last page.
        report_.pages_.push_back(std::move(page));
        context_.pageNumber = static_cast<int>(report_.pages_.size());
        y_ = report_.margins.top();
        // On a 297 mm page with a bottom margin of 10 and a footer of 8, the body ends at 279.
        bottom_ = report_.pageHeight() - report_.margins.bottom() - footerHeight();
        // The bands printed here may not break: a break would call openPage() again from within
        // itself.
        if (context_.pageNumber > 1 || report_.firstPageHeader)
            for (ReportBand *band : bandsOf(ReportBandType::PageHeader))
                printBand(band, false);
        if (context_.pageNumber == 1)
            for (ReportBand *band : bandsOf(ReportBandType::Title))
                printBand(band, false);
        for (ReportBand *band : bandsOf(ReportBandType::ColumnHeader))
            printBand(band, false);
        // Marks where the headers ended. printBand() compares y_ with it to tell whether the page
        // holds any body yet.
        bodyTop_ = y_;
    }

    // Prints the footer at its fixed place, however far the body came. Without lastPageFooter the
    // last page gets none, though openPage() had already kept the room for it. y_ is overwritten
    // here; openPage() sets it again for the next page.
    void closePage(bool last)
    {
        ReportBand *footer = report_.band(ReportBandType::PageFooter);
        if (footer && (!last || report_.lastPageFooter)) {
            y_ = report_.pageHeight() - report_.margins.bottom() - footerHeight();
            printBand(footer, false);
        }
    }

    double bandHeight(const ReportBand &band) const
    {
        double height = band.height;
        for (const auto &item : band.items()) {
            if (!item->enabled)
                continue;
            const double needed = item->neededHeight(context_);
            // Only an item that outgrows its own height stretches the band. A band of 20 with an
            // item at top 12, height 5, that needs 15 becomes 12 + 15 = 27.
            if (needed > item->height)
                height = std::max(height, item->top + needed);
        }
        return height;
    }

    void printBand(ReportBand *band, bool mayBreak)
    {
        // Null is allowed: a group may have no footer, and removeBand() clears a group's pointers.
        if (!band || !band->enabled)
            return;
        if (band->printWhen && !band->printWhen())
            return;
        bool print = true;
        // Runs before the height is measured, so the handler may change texts, sizes or items. It
        // can skip the band through print or by disabling it, hence the second test of enabled. A
        // band left out takes its child bands with it.
        if (band->beforePrint)
            band->beforePrint(*band, print);
        if (!print || !band->enabled)
            return;
        const double height = bandHeight(*band);
        // A band that does not fit goes to the next page, unless the page holds
        // nothing but its headers (a band taller than a page is printed cut).
        if (mayBreak && y_ + height > bottom_ + 1e-6 && y_ > bodyTop_ + 1e-6) {
            // The footer and the new page's headers print from inside this call. The band's own
            // handler has already run and does not run again for the new page.
            closePage(false);
            openPage();
        }
        emitBand(*band, height);
        y_ += height;
        // The child is measured and broken on its own, so it may land on the page after its
        // parent's.
        if (ReportBand *child = band->childIfAny())
            printBand(child, mayBreak);
    }

    // The order of the elements is the order of painting: background first, items over it, frame
    // lines last.
    void emitBand(const ReportBand &band, double height)
    {
        auto &elements = report_.pages_.back().elements;
        const QRectF bandRect(report_.margins.left(), y_, band.width(), height);
        if (band.color.isValid()) {
            ReportPreparedElement fill;
            fill.kind = ReportPreparedElement::Kind::Rectangle;
            fill.rect = bandRect;
            fill.brush = band.color;
            elements.push_back(fill);
        }
        for (const auto &item : band.items()) {
            if (!item->enabled)
                continue;
            // Uses the same rule for growth as bandHeight(), so a grown item stays within the
            // height reserved for the band.
            const QRectF rect(bandRect.left() + item->left, bandRect.top() + item->top, item->width,
                              std::max(item->height, item->neededHeight(context_)));
            item->render(context_, rect, elements);
        }
        appendFrameLines(band.frame, bandRect, elements);
    }

    Report &report_;
    ReportPrintContext context_;
    double y_ = 0;
    double bottom_ = 0;
    double bodyTop_ = 0;
};

// ---------------------------------------------------------------------------
// Report

Report::Report()
    : font(reportFont(QStringLiteral("Arial"), 10))
{
}

Report::~Report() = default;

// The report owns the band. Bands are held by pointer, so the returned address stays valid when
// more are added.
ReportBand *Report::addBand(ReportBandType type, double heightMm, const QString &name)
{
    auto band = std::make_unique<ReportBand>(this, type);
    band->height = heightMm;
    band->name = name;
    bands_.push_back(std::move(band));
    return bands_.back().get();
}

ReportGroup &Report::addGroup(std::function<QVariant()> key, double headerHeightMm, double footerHeightMm)
{
    auto group = std::make_unique<ReportGroup>();
    group->key = std::move(key);
    group->header = addBand(ReportBandType::GroupHeader, headerHeightMm);
    // A footer height of 0 means no footer band, and group->footer stays unset.
    if (footerHeightMm > 0)
        group->footer = addBand(ReportBandType::GroupFooter, footerHeightMm);
    groups_.push_back(std::move(group));
    return *groups_.back();
}

void Report::removeBand(ReportBand *band)
{
    // The groups' pointers are cleared before the band is destroyed, since printRows() would
    // otherwise follow them. The group itself remains and its key still causes breaks.
    for (auto &group : groups_) {
        if (group->header == band)
            group->header = nullptr;
        if (group->footer == band)
            group->footer = nullptr;
    }
    std::erase_if(bands_, [band](const std::unique_ptr<ReportBand> &held) { return held.get() == band; });
}

ReportBand *Report::band(ReportBandType type) const
{
    for (const auto &held : bands_)
        if (held->type() == type)
            return held.get();
    return nullptr;
}

ReportItem *Report::findItem(const QString &name) const
{
    for (const auto &held : bands_)
        if (ReportItem *item = held->item(name))
            return item;
    return nullptr;
}

QPageLayout Report::pageLayout() const
{
    // The margins here are zero because the report's own margins are already part of every
    // element's position.
    return QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

double Report::pageWidth() const
{
    return pageLayout().fullRect(QPageLayout::Millimeter).width();
}

double Report::pageHeight() const
{
    return pageLayout().fullRect(QPageLayout::Millimeter).height();
}

double Report::printableWidth() const
{
    return pageWidth() - margins.left() - margins.right();
}

void Report::prepare()
{
    // Cleared first, so that an exception thrown by a handler leaves the report unprepared and the
    // next output lays it out afresh.
    prepared_ = false;
    ReportLayoutEngine(*this).run();
    prepared_ = true;
}

// A finished layout is reused: printing after a preview does not read the rows again.
void Report::ensurePrepared()
{
    if (!prepared_)
        prepare();
}

const ReportPreparedPage &Report::page(int index) const
{
    // at() throws for an index out of range; a negative one becomes a huge unsigned number and
    // throws as well.
    return pages_.at(static_cast<size_t>(index));
}

void Report::paintPage(QPainter &painter, const ReportPreparedPage &page)
{
    // Device units per millimetre: at 1200 dpi 1200 / 25.4 is about 47.2. The two axes are kept
    // apart because a printer may differ in them.
    const double sx = painter.device()->logicalDpiX() / 25.4;
    const double sy = painter.device()->logicalDpiY() / 25.4;
    auto map = [&](const QRectF &r) { return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy); };
    auto pen = [&](const ReportPreparedElement &e) {
        if (e.penWidth <= 0)
            return QPen(Qt::NoPen);
        // At least one device unit, so thin lines do not vanish: 0.1 mm at 96 dpi would be 0.38
        // and becomes 1.
        QPen p(e.penColor, std::max(e.penWidth * sx, 1.0), e.penStyle);
        p.setCapStyle(Qt::FlatCap);
        p.setJoinStyle(Qt::MiterJoin);
        return p;
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const auto &element : page.elements) {
        // Saved for each element, so that its clip, pen and brush do not carry over to the next.
        painter.save();
        if (!element.clip.isEmpty())
            painter.setClipRect(map(element.clip));
        switch (element.kind) {
        case ReportPreparedElement::Kind::Text: {
            painter.setFont(element.font);
            painter.setPen(element.penColor);
            const int horizontal = element.alignment == ReportAlignment::Right    ? Qt::AlignRight
                                   : element.alignment == ReportAlignment::Center ? Qt::AlignHCenter
                                                                                  : Qt::AlignLeft;
            // The rectangle only places the text; what exceeds it is still drawn. Cutting is left
            // to the element's clip set above.
            painter.drawText(map(element.rect), horizontal | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                             element.text);
            break;
        }
        case ReportPreparedElement::Kind::Line:
            painter.setPen(pen(element));
            painter.drawLine(QLineF(element.line.x1() * sx, element.line.y1() * sy, element.line.x2() * sx,
                                    element.line.y2() * sy));
            break;
        case ReportPreparedElement::Kind::Rectangle:
        case ReportPreparedElement::Kind::RoundedRectangle:
        case ReportPreparedElement::Kind::Ellipse:
            painter.setPen(pen(element));
            // An invalid colour means no fill, and just the outline is drawn.
            painter.setBrush(element.brush.isValid() ? QBrush(element.brush) : QBrush(Qt::NoBrush));
            if (element.kind == ReportPreparedElement::Kind::Rectangle)
                painter.drawRect(map(element.rect));
            else if (element.kind == ReportPreparedElement::Kind::Ellipse)
                painter.drawEllipse(map(element.rect));
            else
                painter.drawRoundedRect(map(element.rect), 2 * sx, 2 * sy);
            break;
        case ReportPreparedElement::Kind::Image:
            painter.setRenderHint(QPainter::SmoothPixmapTransform, element.smooth);
            painter.drawImage(map(element.rect), element.image);
            break;
        }
        painter.restore();
    }
    painter.restore();
}

double Report::lineHeight(const QFont &font) const
{
    // Measured heights are kept per font, so layout does not measure the same font over and over.
    // Hinting and kerning are compared besides ==, and a font that differs in one of them gets its
    // own entry.
    for (const auto &[medida, altura] : lineHeights_)
        if (medida == font && medida.hintingPreference() == font.hintingPreference()
            && medida.kerning() == font.kerning())
            return altura;
    const double altura = lineHeightMm(font);
    lineHeights_.emplace_back(font, altura);
    return altura;
}

void Report::exportPdf(const QString &path)
{
    ensurePrepared();
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("valtrino"));
    // Set before painting begins, because the first page exists as soon as the painter starts. An
    // empty report gives a PDF with one blank page.
    writer.setPageLayout(pages_.empty() ? pageLayout() : pages_.front().layout);
    QPainter painter;
    if (!painter.begin(&writer))
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1").arg(path));
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (i > 0) {
            // The layout must be set before newPage() to apply to the page being opened.
            writer.setPageLayout(pages_[i].layout);
            writer.newPage();
        }
        paintPage(painter, pages_[i]);
    }
    // Ending the painter completes the output, so a failure can still show up here and is reported
    // like one at the start.
    if (!painter.end())
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1").arg(path));
}

void Report::print(const QString &printerName, int copies)
{
    ensurePrepared();
    QPrinter printer(QPrinter::HighResolution);
    // An unknown name is an error and does not fall back to the default printer; that one is used
    // only when no name is given.
    if (!printerName.isEmpty()) {
        if (QPrinterInfo::printerInfo(printerName).isNull())
            throw Exception(QStringLiteral("Impressora \"%1\" não encontrada.").arg(printerName));
        printer.setPrinterName(printerName);
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        throw Exception(QStringLiteral("Nenhuma impressora instalada."));
    }
    printer.setDocName(title);
    printer.setCopyCount(std::max(copies, 1));
    // Puts the origin at the corner of the sheet. Positions already include the report's margins,
    // and the printer's own would shift everything.
    printer.setFullPage(true);
    if (!pages_.empty())
        printer.setPageLayout(pages_.front().layout);
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception(QStringLiteral("Não foi possível imprimir na impressora %1").arg(printer.printerName()));
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (i > 0) {
            printer.setPageLayout(pages_[i].layout);
            printer.newPage();
        }
        paintPage(painter, pages_[i]);
    }
    painter.end();
}

QImage Report::pageImage(int index, double dpi)
{
    ensurePrepared();
    const ReportPreparedPage &prepared = page(index);
    // A4 at 96 dpi: 210 * 96 / 25.4 = 793.7 and 297 * 96 / 25.4 = 1122.5, rounded to 794 by 1123
    // pixels.
    const QSizeF size = prepared.sizeMm() * dpi / 25.4;
    QImage image(size.toSize(), QImage::Format_RGB32);
    // paintPage() takes its scale from the image's own resolution, so this must be set before the
    // painter starts; otherwise the page would not match the size of the image.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, prepared);
    painter.end();
    return image;
}

void Report::preview()
{
    ensurePrepared();
    auto *window = Form::CreateForm<ReportPreview>(nullptr, this);
    // Frees the window on every way out, including an exception thrown while it is shown.
    struct Release {
        ReportPreview *w;
        ~Release() { w->Free(); }
    } release{window};
    window->ShowModal();
}
