/*
 * Puts one page of a report on screen as a bitmap and wraps it in a window with navigation, zoom,
 * printing and PDF saving. A change of page or zoom, or of window size in the fitting modes, ends
 * in ReportViewer::render(), which picks a resolution, paints the page into an image and hands it
 * to the label inside the scroll area. The viewer announces its page through signals, and the
 * window fills the page box and status line from them. The report is held by plain pointer and not
 * deleted here, so it has to outlive the viewer.
 */
#include "platform/report/ReportPreview.h"

#include "platform/report/Report.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------

ReportViewer::ReportViewer(QWidget *parent)
    : QScrollArea(parent), canvas_(new QLabel)
{
    canvas_->setAlignment(Qt::AlignCenter);
    canvas_->setMargin(deadSpace);
    // The scroll area takes ownership of the label. With automatic resizing off, the label keeps
    // the size render() gives it and scrolls once it exceeds the viewport.
    setWidget(canvas_);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Window);
    setFocusPolicy(Qt::StrongFocus);
}

// Sets the page directly because setPageNumber() returns early for an empty report or an unchanged
// number. A new report needs drawing and both signals even when the page number stays 1.
void ReportViewer::setReport(Report *report)
{
    report_ = report;
    if (report_ && !report_->prepared())
        report_->prepare();
    page_ = pageCount() > 0 ? 1 : 0;
    render();
    emit pageChanged(page_);
    emit statusChanged(statusText());
}

int ReportViewer::pageCount() const
{
    return report_ ? report_->pageCount() : 0;
}

void ReportViewer::setPageNumber(int number)
{
    const int count = pageCount();
    // Without pages the range would be 1 to 0, which std::clamp does not allow.
    if (count == 0)
        return;
    // With 5 pages, 9 becomes 5 and 0 becomes 1, so stepping past either end stops at the equality
    // test below without a redraw or a signal.
    number = std::clamp(number, 1, count);
    if (number == page_)
        return;
    page_ = number;
    render();
    emit pageChanged(page_);
    emit statusChanged(statusText());
}

void ReportViewer::setZoomMode(ZoomMode mode)
{
    mode_ = mode;
    if (mode == ZoomMode::Percent)
        percent_ = 100;
    render();
}

void ReportViewer::setZoomPercent(int percent)
{
    mode_ = ZoomMode::Percent;
    percent_ = std::max(percent, 1);
    render();
}

QString ReportViewer::statusText() const
{
    if (pageCount() == 0)
        return QStringLiteral("Nenhuma página");
    return QStringLiteral("Página %1 de %2").arg(page_).arg(pageCount());
}

void ReportViewer::print()
{
    if (!report_)
        return;
    // This branch returns even when the question is declined, so the modal print dialog cannot
    // block a scripted run.
    if (Dialogs::HasHook()) {
        QString name = QPrinterInfo::defaultPrinterName();
        if (Dialogs::InputQuery(QStringLiteral("Imprimir"), QStringLiteral("Impressora:"), name))
            report_->print(name.trimmed());
        return;
    }
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    report_->print(printer.printerName(), printer.copyCount());
}

void ReportViewer::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Only the fitting modes depend on the viewport; a percentage keeps its bitmap.
    if (mode_ != ZoomMode::Percent)
        render();
}

void ReportViewer::render()
{
    if (page_ == 0 || !report_) {
        canvas_->setPixmap(QPixmap());
        canvas_->adjustSize();
        return;
    }
    const ReportPreparedPage &page = report_->page(page_ - 1);
    const QSizeF mm = page.sizeMm();
    const double screenDpi = 96.0;
    double dpi = screenDpi * percent_ / 100.0;
    // The label's margin takes deadSpace on both sides, 60 pixels per dimension. A viewport 900
    // pixels wide leaves 840, so a 210 mm page fits at 840 * 25.4 / 210 = 101.6 dpi. The floor of
    // 1.0 below keeps the resolution positive when the viewport is smaller than the margins.
    const QSize room = viewport()->size() - QSize(2 * deadSpace, 2 * deadSpace);
    if (mode_ == ZoomMode::PageWidth)
        dpi = std::max(1.0, double(room.width())) * 25.4 / mm.width();
    else if (mode_ == ZoomMode::WholePage)
        dpi = std::min(std::max(1.0, double(room.width())) * 25.4 / mm.width(),
                       std::max(1.0, double(room.height())) * 25.4 / mm.height());
    // At 96 dpi, 210 mm is 793.7, rounded to 794 pixels. At least one pixel each way keeps the
    // image from being null.
    const QSize pixels = (mm * dpi / 25.4).toSize().expandedTo(QSize(1, 1));
    QImage image(pixels, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is converted to a pixmap.
        QPainter painter(&image);
        Report::paintPage(painter, page);
    }
    canvas_->setPixmap(QPixmap::fromImage(image));
    canvas_->adjustSize();
}

// ---------------------------------------------------------------------------

ReportPreview::ReportPreview(QWidget *Owner, Report *report)
    : Form(Owner), viewer_(new ReportViewer), pageBox_(new QLineEdit), zoomBox_(new QComboBox)
{
    setWindowTitle(report && !report->title.isEmpty() ? report->title : QStringLiteral("Visualização"));
    auto *tools = new QToolBar;
    tools->addAction(QStringLiteral("Primeira"), viewer_, &ReportViewer::firstPage);
    tools->addAction(QStringLiteral("Anterior"), viewer_, &ReportViewer::priorPage);
    pageBox_->setValidator(new QIntValidator(1, 99999, pageBox_));
    pageBox_->setMaximumWidth(60);
    pageBox_->setAlignment(Qt::AlignCenter);
    tools->addWidget(pageBox_);
    tools->addAction(QStringLiteral("Próxima"), viewer_, &ReportViewer::nextPage);
    tools->addAction(QStringLiteral("Última"), viewer_, &ReportViewer::lastPage);
    tools->addSeparator();
    zoomBox_->addItems({QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"), QStringLiteral("50%"),
                        QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%")});
    tools->addWidget(zoomBox_);
    tools->addSeparator();
    tools->addAction(QStringLiteral("Imprimir"), viewer_, &ReportViewer::print);
    tools->addAction(QStringLiteral("Salvar PDF"), this, [this] { SaveReportAsPdf(viewer_->report()); });
    tools->addAction(QStringLiteral("Fechar"), this, [this] { Close(); });
    auto *status = new QLabel;

    MainLayout()->insertWidget(0, tools);
    auto *layout = new QVBoxLayout(Client());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewer_, 1);
    layout->addWidget(status);

    connect(pageBox_, &QLineEdit::editingFinished, this, [this] { viewer_->setPageNumber(pageBox_->text().toInt()); });
    connect(viewer_, &ReportViewer::pageChanged, this, &ReportPreview::showPage);
    connect(viewer_, &ReportViewer::statusChanged, status, &QLabel::setText);
    // Connected after the entries are added, so the combo box selecting entry 0 while being filled
    // does not trigger a zoom. From entry 2 on the text itself is the value: "75%" loses its last
    // character and becomes 75.
    connect(zoomBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index == 0)
            viewer_->setZoomMode(ReportViewer::ZoomMode::PageWidth);
        else if (index == 1)
            viewer_->setZoomMode(ReportViewer::ZoomMode::WholePage);
        else
            viewer_->setZoomPercent(zoomBox_->itemText(index).chopped(1).toInt());
    });
    // Comes after the connections so that the signals of this first call fill the page box and the
    // status line.
    viewer_->setReport(report);
    // Report previews open zoomed to show the whole page.
    zoomBox_->setCurrentIndex(1);
    setWindowState(Qt::WindowMaximized);
}

void ReportPreview::showPage(int number)
{
    pageBox_->setText(QString::number(number));
}

void SaveReportAsPdf(Report *report)
{
    if (!report)
        return;
    const QString path = Dialogs::SaveFileName(QStringLiteral("Salvar como PDF"), QStringLiteral("PDF (*.pdf)|*.pdf"),
                                               QStringLiteral("pdf"));
    if (!path.isEmpty())
        report->exportPdf(path);
}
