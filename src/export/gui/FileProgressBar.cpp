/*
 * Drives the per-file progress bar. A 0..0 range turns it into a busy indicator while a file is
 * written, and a 0..1 range shows it empty or full. text() shows the row count whenever counting_
 * is set.
 */
#include "export/gui/FileProgressBar.h"

#include <QLocale>

namespace sigfis::gui {

QString rowCountText(qint64 rows)
{
    const QLocale portuguese(QLocale::Portuguese, QLocale::Brazil);
    return portuguese.toString(rows) +
           (rows == 1 ? QStringLiteral(" registro") : QStringLiteral(" registros"));
}

FileProgressBar::FileProgressBar(QWidget* parent) : QProgressBar(parent)
{
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
    clearFile();
}

void FileProgressBar::startFile()
{
    rows_ = 0;
    counting_ = true;
    setRange(0, 0);
    update();
}

void FileProgressBar::rowsWritten(qint64 rows)
{
    rows_ = rows;
    counting_ = true;
    // The range is set only when the bar is not already busy, so a progress that arrives after
    // finishFile or stopFile makes the bar busy again.
    if (!isBusy())
        setRange(0, 0);
    update();
}

void FileProgressBar::finishFile(qint64 rows)
{
    rows_ = rows;
    counting_ = true;
    setRange(0, 1);
    setValue(1);
    update();
}

void FileProgressBar::clearFile()
{
    rows_ = 0;
    counting_ = false;
    setRange(0, 1);
    setValue(0);
    update();
}

void FileProgressBar::stopFile()
{
    // rows_ and counting_ are kept, so the text still shows the count reached.
    setRange(0, 1);
    setValue(0);
    update();
}

QString FileProgressBar::text() const
{
    return counting_ ? rowCountText(rows_) : QString();
}

} // namespace sigfis::gui
