/*
 * Runs the CPF adjustment over a range of years for the session's selected employees and previews
 * its report. The process button writes an audit entry, checks the years, gathers the form's
 * choices and the session's filters into one set of options, clears old records if asked, and then
 * calls the run. Lines from the clearing and the run go both to the run window and to a list kept
 * for the caller. The report button works separately: it reads the user's stored rows and takes
 * nothing from the fields on the form.
 */
#include "payrun/forms/TFormPrdInit_cpf.h"

#include "common/audit/audit.h"
#include "common/session/session.h"
#include "common/sql/employee_sql.h"
#include "payrun/cpf_adjustment_run.h"
#include "payrun/forms/TFormInit.h"
#include "payrun/forms/cpf_adjustment_report.h"
#include "payrun/pay_run_start.h"
#include "platform/error.h"
#include "platform/report/output.h"
#include "platform/report/report.h"
#include "platform/ui/boundary.h"
#include "platform/ui/dialog_progress.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::payrun {

// The session and the prompt are held by reference and must outlive the form. A null progress is
// allowed; the run then shows a dialog of its own.
TFormPrdInit_cpf::TFormPrdInit_cpf(common::Session& session, ui::Prompt& prompt, ui::Progress* progress, QWidget* parent)
    : QDialog(parent), session_(session), prompt_(prompt), progress_(progress)
{
    setObjectName(QStringLiteral("TFormPrdInit_cpf"));
    setWindowTitle(QStringLiteral("CPF Adjustment Period ") + session.EditPeriod);
    edtPeriod = new QLineEdit(QStringLiteral("2007"), this);
    edtPeriod->setObjectName(QStringLiteral("edtPeriod"));
    edtEND = new QLineEdit(QStringLiteral("2007"), this);
    edtEND->setObjectName(QStringLiteral("edtEND"));
    chk1 = new QCheckBox(QStringLiteral("Transfer the Adjustment to  Special Run Record?"), this);
    chk1->setObjectName(QStringLiteral("chk1"));
    CheckBox1 = new QCheckBox(QStringLiteral("Clear Record cycle 'C'"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    chkCPFMAX = new QCheckBox(QStringLiteral("Skip CPFMAX exceeds AW Capping?"), this);
    chkCPFMAX->setObjectName(QStringLiteral("chkCPFMAX"));
    // Checked from the start, so a run passes skipAtCeiling as true unless the user takes the tick
    // away.
    chkCPFMAX->setChecked(true);
    BitBtn1 = new QPushButton(QStringLiteral("&Process"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Report"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));

    auto* years = new QHBoxLayout;
    years->addWidget(edtPeriod);
    years->addWidget(edtEND);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Start Year"), years);
    form->addRow(chk1);
    form->addRow(CheckBox1);
    form->addRow(chkCPFMAX);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormPrdInit_cpf::BitBtn1Click()
{
    // The kept lines and the run window are emptied together, so both show just the current run.
    // The window is made on the first run and reused afterwards, as a child of this form.
    lines_.clear();
    // The run window stays open over the form for the user to read.
    if (!window_) window_ = new TFormInit(this);
    TFormInit& window = *window_;
    window.clear();
    window.setCaption(QStringLiteral("CPF Adjustment"));
    window.show();
    ui::runAction(prompt_, [&] {
        common::Session& s = session_;
        common::AppendAuditDet(s.auditTables().TableAuditHD, s.userContext(), s.periodContext(), QStringLiteral("Process CPF Adjustment Log in"), QString());
        // As the pay run: an outdated database is told, and the run goes on.
        const QString version = VersionWarning(StoredDatabaseVersion(s.database()), s.DatabaseVersion);
        if (!version.isEmpty())
            prompt_.warning(version);
        // Missing year parameters are told to the user but do not stop the run, just like the
        // version warning before.
        if (!HasYearParameters(s.TableCoSetup(), s.PeriodYear))
            prompt_.info(QStringLiteral("Database Year not defined !"));
        const QString start = edtPeriod->text().trimmed(), end = edtEND->text().trimmed();
        // Both tests are needed: "07" fails on its length, while "20x7" has four characters but
        // converts to 0. The throw leaves the action before any record is cleared or any year is
        // run, though the audit entry has been written by then.
        if (start.size() != 4 || end.size() != 4 || start.toInt() == 0 || end.toInt() == 0)
            throw InputError(QStringLiteral("The start and end years are years of four digits."));

        CpfAdjustmentRunOptions o;
        o.transfer = chk1->isChecked();
        o.startYear = start;
        o.endYear = end;
        o.skipAtCeiling = chkCPFMAX->isChecked();
        o.userId = s.UserId;
        // The employee selection, the query profile and the hide-wage condition are joined into
        // one filter, with a space before each part so that the pieces do not run together. The
        // clearing and the run share this filter and so work on the same selection.
        common::SqlFilter condition;
        condition.appendText(QStringLiteral(" "));
        condition.append(s.EmployeeFilter);
        condition.appendText(QStringLiteral(" "));
        condition.append(s.QueryProfileFilter);
        condition.appendText(QStringLiteral(" "));
        condition.append(common::HideWageFilter(s.HideWage, s.HideWageCondition));
        o.employeeCondition = condition;
        // Captures by reference, so the callback may be used only while this click is being
        // handled. It is set before the clearing because the locked records are reported through
        // it too.
        o.windowLine = [&](const QString& l) {
            lines_.append(l);
            window.addLine(l);
        };
        db::Database& db = s.database();
        // Clearing has to come before the run; done afterwards it could take away records the run
        // had just written.
        if (CheckBox1->isChecked()) {
            // Only the adjustment's own records of these years and of the
            // selected employees: a claim run's records stay.
            QStringList employees;
            // Both end years are included: 2007 to 2009 makes three lookups. An employee found in
            // more than one year is added once, so the clearing gets a list without duplicates.
            for (int y = start.toInt(); y <= end.toInt(); ++y)
                for (const QString& e : CpfAdjustmentEmployees(db, QString::number(y), s.UserId, condition))
                    if (!employees.contains(e)) employees.append(e);
            const CpfAdjustmentClearResult cleared = ClearCpfAdjustmentRecords(db, start, end, employees);
            // Records that were locked are listed in the window, and the run still goes ahead.
            for (const QString& l : cleared.locked)
                o.windowLine(QStringLiteral("Locked, not cleared: ") + l);
        }
        // The local dialog stands in when the constructor was given no progress, and lives until
        // the run returns.
        ui::DialogProgress dialogProgress(this);
        ProcessCpfAdjustment(db, o, progress_ ? *progress_ : static_cast<ui::Progress&>(dialogProgress));
    });
}

void TFormPrdInit_cpf::BitBtn2Click()
{
    ui::runAction(prompt_, [&] {
        // The rows are chosen by user id alone, so changing the years or the check boxes does not
        // change what is previewed.
        report::preview(CpfAdjustmentReportDocument(session_.database(), session_.UserId, session_.CompanyCode), this);
    });
}

} // namespace velto::payrun
