#pragma once
// The hidden archive form: unpacks a company template archive with its
// progress gauges, and keeps the maintenance screen's backup mode letter.

#include <QDialog>
#include <QString>

class QProgressBar;
class QStatusBar;

namespace velto::dbupgrade {

class TFormZip2 : public QDialog {
    Q_OBJECT
public:
    explicit TFormZip2(QWidget* parent = nullptr);

    // See dbupgrade::ExtractArchive; errors reach the caller.
    int ExtractArchive(const QString& destination, const QString& archive, const QString& password);

    QString mode;   // "B" or "R"

private:
    void zpfrg1OverallProgress(int percent);
    void zpfrg1FileProgress(const QString& file, int percent);

    QProgressBar* Gauge1;
    QProgressBar* Gauge2;
    QStatusBar* StatusBar1;
};

} // namespace velto::dbupgrade
