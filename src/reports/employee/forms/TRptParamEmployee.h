#pragma once
// "Print Employee Detail": the parameter dialog of the employee profile
// report and, in its allowance form (the options hidden, the code range
// shown), of the employee allowance detail report. The dialog only moves
// its choices into the report's parameters and shows what the service
// lays out.

#include "reports/employee/employee_profile.h"
#include "reports/report_params.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

namespace velto::common {
class Session;
}
namespace velto::db {
class Database;
}
namespace velto::report {
struct Document;
}
namespace velto::ui {
class Prompt;
}

namespace velto::reports {

class TRptParamEmployee : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Profile, AllowanceDetail };
    TRptParamEmployee(db::Database& db, common::Session& session, ui::Prompt& prompt, Mode mode,
                      QWidget* parent = nullptr);

    EmployeeProfileParams profileParams() const;
    AllowanceDetailParams allowanceParams() const;
    // "Preview": the report of the dialog's mode in the preview (or the
    // viewer a test sets); an error is shown and the dialog stays open.
    void preview();
    // The footer editor (right click on the footer or mask box).
    void editFooter();
    void setViewer(std::function<void(const report::Document&)> viewer) { viewer_ = std::move(viewer); }

private:
    db::Database& db_;
    common::Session& session_;
    ui::Prompt& prompt_;
    Mode mode_;
    ReportSession reportSession_;
    std::function<void(const report::Document&)> viewer_;
    QComboBox* empFrom_;
    QComboBox* empTo_;
    QComboBox* codeFrom_;
    QComboBox* codeTo_;
    QComboBox* group1_;
    QComboBox* group2_;
    QGroupBox* options_;
    QCheckBox* payroll_;
    QCheckBox* progression_;
    QCheckBox* workingDays_;
    QCheckBox* jobPersonal_;
    QCheckBox* confirmation_;
    QCheckBox* contact_;
    QCheckBox* bank_;
    QCheckBox* spouse_;
    QCheckBox* footer_;
    QCheckBox* mask_;
};

} // namespace velto::reports
