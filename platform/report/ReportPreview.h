#pragma once

#include "platform/ui/Form.h"

#include <QScrollArea>

class QComboBox;
class QLabel;
class QLineEdit;
class Report;

// Shows the prepared pages of a report one at a time, zoomed, in a scroll box.
class ReportViewer : public QScrollArea
{
    Q_OBJECT
public:
    enum class ZoomMode { PageWidth, WholePage, Percent };

    explicit ReportViewer(QWidget *parent = nullptr);

    void setReport(Report *report); // prepares it when it is not yet prepared
    Report *report() const { return report_; }

    int pageCount() const;
    int pageNumber() const { return page_; } // 1-based; 0 without pages
    void setPageNumber(int number);          // clamped to the pages there are
    void firstPage() { setPageNumber(1); }
    void priorPage() { setPageNumber(page_ - 1); }
    void nextPage() { setPageNumber(page_ + 1); }
    void lastPage() { setPageNumber(pageCount()); }

    void setZoomMode(ZoomMode mode);
    void setZoomPercent(int percent);
    ZoomMode zoomMode() const { return mode_; }
    int zoomPercent() const { return percent_; }

    // Asks for a printer and prints every page on it. With a modal hook
    // installed (tests, scripted runs) the printer is asked as a name.
    void print();

    QString statusText() const;

    // Space kept around the page, in screen pixels.
    static constexpr int deadSpace = 30;

signals:
    void pageChanged(int pageNumber);
    void statusChanged(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();

    Report *report_ = nullptr;
    QLabel *canvas_;
    int page_ = 0;
    ZoomMode mode_ = ZoomMode::PageWidth;
    int percent_ = 100;
};

// Asks for a file name (the "Salvar como PDF" picker) and writes the report
// there as PDF; nothing when the picker is cancelled or there is no report.
void SaveReportAsPdf(Report *report);

// The engine's own preview window: page navigation, zoom, print, save as PDF.
class ReportPreview : public Form
{
    Q_OBJECT
public:
    explicit ReportPreview(QWidget *Owner, Report *report);

    ReportViewer *viewer() const { return viewer_; }

private:
    void showPage(int number);

    ReportViewer *viewer_;
    QLineEdit *pageBox_;
    QComboBox *zoomBox_;
};
