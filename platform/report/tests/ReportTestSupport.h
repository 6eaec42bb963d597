#pragma once

#include "platform/report/Report.h"

#include <QApplication>
#include <QProcess>
#include <QStringList>
#include <QVariant>

#include <vector>

// Widgets and fonts need an application object; one serves the whole binary.
inline void ensureGuiApplication()
{
    static int argc = 1;
    static char name[] = "platform_report_tests";
    static char *argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

// A fixed table of rows for the engine to walk.
class TableRows : public ReportRowSource
{
public:
    TableRows(QStringList columns, std::vector<std::vector<QVariant>> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}

    void first() override { current_ = 0; }
    void next() override { ++current_; }
    bool eof() const override { return current_ >= rows_.size(); }
    QVariant value(const QString &field) const override
    {
        const auto column = columns_.indexOf(field);
        return column < 0 || eof() ? QVariant() : rows_[current_][static_cast<size_t>(column)];
    }

private:
    QStringList columns_;
    std::vector<std::vector<QVariant>> rows_;
    size_t current_ = 0;
};

// Runs a poppler tool and returns its standard output.
inline QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
