#pragma once

#include <QProgressBar>

namespace sigfis::gui {

// The bar of the file being written. The run reads its rows forward and does not know how many
// there are until the last one, so while a file is written the bar is busy and its text is the
// running count of rows written; when the file is done it is full and shows the file's count.
class FileProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit FileProgressBar(QWidget* parent = nullptr);

    void startFile();              // busy, no row yet
    void rowsWritten(qint64 rows); // busy, the running count
    void finishFile(qint64 rows);  // full, the file's count
    void clearFile();              // empty, no text (before a run)
    // The run ended without finishing the file (a failure): the count so far, no longer busy.
    void stopFile();

    bool isBusy() const { return minimum() == 0 && maximum() == 0; }
    qint64 rows() const { return rows_; }
    QString text() const override;

private:
    qint64 rows_ = 0;
    bool counting_ = false;
};

// "15.182 registros", in the program's Portuguese.
QString rowCountText(qint64 rows);

} // namespace sigfis::gui
