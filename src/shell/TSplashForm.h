#pragma once
// The splash window shown while a logon prepares the session: the
// company's logo picture and a gauge that the login initialisation drives.
#include "common/sql_filter.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace velto::ui {
class Prompt;
}

namespace velto::shell {

// The employee query the splash window prepares for the main window: the
// fixed column list from EMPLOYEE and, when the user's query profile is
// not blank and does not test EMPSERV columns (the query does not join
// EMPSERV), a "WHERE " line with the profile less its leading "AND ".
common::SqlFilter SplashEmployeeSql(const common::SqlFilter& queryProfile);

class TSplashForm : public QDialog {
    Q_OBJECT
public:
    // Loads programFolder + "IMAGE/LOGOHR.BMP"; without the picture the
    // window works as well and says nothing.
    TSplashForm(const QString& programFolder, ui::Prompt& prompt, QWidget* parent = nullptr);

    // The employees of the prepared query; the gauge is scaled by it.
    void setRowCount(int rows) { rowCount_ = rows; }
    int rowCount() const { return rowCount_; }
    // Rows done so far: the gauge shows them as a percentage (never above 100).
    void setRowsDone(int done);
    void finish();
    QProgressBar* gauge() const { return gauge_; }
    QLabel* picture() const { return picture_; }

private:
    int rowCount_ = 0;
    QLabel* picture_;
    QProgressBar* gauge_;
};

} // namespace velto::shell
