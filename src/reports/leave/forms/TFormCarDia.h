#pragma once
// The HR report criteria dialog: the code, employee, department and job
// grade ranges, the selection tabs, the groups, options and format of the
// leave, career and claim reports. Its mode (set by the calling command)
// shapes its captions and lists; Preview fills a ReportCriteria and hands
// it to the run registered for the mode. The dialog stays open between
// runs until Close.

#include "reports/leave/report_criteria.h"
#include "reports/leave/leave_work_table.h"
#include "platform/report/report.h"

#include <QDialog>
#include <QHash>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::reports {

class TFormCarDia : public QDialog {
    Q_OBJECT
public:
    // The run of a mode; it shows its own report and errors.
    using Run = std::function<void(const ReportCriteria&)>;

    TFormCarDia(db::Database& db, const LeaveReportContext& ctx, ui::Prompt& prompt, QString reportMode,
                QWidget* parent = nullptr);
    // Stops watching the focus before the lists go.
    ~TFormCarDia() override;

    // The runs by mode; a mode without a run previews nothing.
    void setRun(const QString& mode, Run run) { runs_.insert(mode, std::move(run)); }

    const QString& ReportMode() const { return mode_; }
    // Where the runs show their report (a test's); empty: the preview.
    void setViewer(std::function<void(const report::Document&)> v) { viewer_ = std::move(v); }
    const std::function<void(const report::Document&)>& viewer() const { return viewer_; }
    // The criteria as the controls hold them now.
    ReportCriteria criteria() const;

    void FormShow();
    void BitBtn2Click();   // "&Preview"
    void wwDBComboBox3CloseUp();
    void wwDBComboBox4CloseUp();
    // The focus leaves the range lists: a from-value after its to-value
    // is told at once (the criteria stay as typed).
    void GroupBox1Exit();
    // A click on the employee tab's number or name title: the list again
    // in that order, ticks cleared.
    void wwDBGrid1TitleButtonClick(int column);

private:
    void fillCodeCombos(QComboBox* from, QComboBox* to, const QString& category);
    void fillGrid(QTableWidget* grid, const QString& category);
    void fillEmployees(const QString& orderColumn = QStringLiteral("EMPLOYEE.EMP_NO"));
    static QStringList ticked(const QTableWidget* grid);
    static void setItems(QComboBox* box, const QList<std::pair<QString, QString>>& items);
    void setLoginMonthDates();
    bool inRangeGroup(const QWidget* w) const;

    db::Database& db_;
    LeaveReportContext ctx_;
    ui::Prompt& prompt_;
    QString mode_;
    QHash<QString, Run> runs_;
    std::function<void(const report::Document&)> viewer_;
    bool shown_ = false;

    QTabWidget* pages_ = nullptr;
    QComboBox* code1_ = nullptr;
    QComboBox* code2_ = nullptr;
    QComboBox* dept1_ = nullptr;
    QComboBox* dept2_ = nullptr;
    QComboBox* emp1_ = nullptr;
    QComboBox* emp2_ = nullptr;
    QComboBox* jg1_ = nullptr;
    QComboBox* jg2_ = nullptr;
    QDateEdit* date1_ = nullptr;
    QDateEdit* date2_ = nullptr;
    QComboBox* period_ = nullptr;
    QComboBox* format_ = nullptr;
    QComboBox* printBy_ = nullptr;
    QComboBox* status_ = nullptr;
    QComboBox* group1_ = nullptr;
    QComboBox* group2_ = nullptr;
    QComboBox* nameOrder_ = nullptr;
    QCheckBox* newPage1_ = nullptr;
    QCheckBox* newPage2_ = nullptr;
    QCheckBox* newPage3_ = nullptr;
    QCheckBox* newPageEmp_ = nullptr;
    QCheckBox* subTotal_ = nullptr;
    QCheckBox* subTotal1_ = nullptr;
    QCheckBox* subTotal2_ = nullptr;
    QCheckBox* subTotal3_ = nullptr;
    QCheckBox* annualSick_ = nullptr;
    QCheckBox* term_ = nullptr;
    QCheckBox* balance_ = nullptr;
    QCheckBox* clear_ = nullptr;
    QLabel* deptLabel_ = nullptr;
    QLabel* codeLabel1_ = nullptr;
    QLabel* codeLabel2_ = nullptr;
    QTableWidget* gridEmp_ = nullptr;
    QTableWidget* gridCode_ = nullptr;
    QTableWidget* gridCompany_ = nullptr;
    QTableWidget* gridDep_ = nullptr;
    QTableWidget* gridCst_ = nullptr;
    QTableWidget* gridJob_ = nullptr;
    QPushButton* preview_ = nullptr;
};

} // namespace velto::reports
