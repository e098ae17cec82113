#pragma once
// The splash window shown while a logon prepares the session: the
// company's logo picture and a gauge that the login initialisation drives.
#include "shell/logon/splash_query.h"

#include <QDialog>
#include <memory>

class QLabel;
class QProgressBar;

namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::shell {

class TSplashForm : public QDialog {
    Q_OBJECT
public:
    // Loads programFolder + "IMAGE/LOGOHR.BMP"; without the picture the
    // window works as well and says nothing.
    TSplashForm(const QString& programFolder, ui::Prompt& prompt, QWidget* parent = nullptr);
    ~TSplashForm() override;

    // The employees of the prepared query; the gauge is scaled by it.
    void setRowCount(int rows) { rowCount_ = rows; }
    int rowCount() const { return rowCount_; }
    // Rows done so far: the gauge shows them as a percentage (never above 100).
    void setRowsDone(int done);
    void finish();
    // The gauge as a run drives it: started with the row count, a step per
    // row done, full at the end.
    ui::Progress& progress();
    QProgressBar* gauge() const { return gauge_; }
    QLabel* picture() const { return picture_; }

private:
    int rowCount_ = 0;
    QLabel* picture_;
    QProgressBar* gauge_;
    std::unique_ptr<ui::Progress> progress_;
};

} // namespace velto::shell
