#pragma once
// The quick employee list's dialog: "From" and "To" over the user's own
// employees (by number, name or identity number) or the department codes,
// "Mask NRIC?", and "Preview", which shows the list and leaves the dialog
// open for further runs.

#include "reports/employee/quick_employee_list.h"
#include "reports/report_params.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;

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

class TRptParamEmpList : public QDialog {
    Q_OBJECT
public:
    // An unknown report key raises InputError.
    TRptParamEmpList(db::Database& db, const ReportSession& session, ui::Prompt& prompt, const QString& reportKey,
                     QWidget* parent = nullptr);

    QuickListParams params() const;
    void preview();
    void setViewer(std::function<void(const report::Document&)> viewer) { viewer_ = std::move(viewer); }

    QComboBox* from() const { return from_; }
    QComboBox* to() const { return to_; }

private:
    db::Database& db_;
    ReportSession session_;
    ui::Prompt& prompt_;
    QString reportKey_;
    std::function<void(const report::Document&)> viewer_;
    QComboBox* from_;
    QComboBox* to_;
    QCheckBox* mask_;
};

} // namespace velto::reports
