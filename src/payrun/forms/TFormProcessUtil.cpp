/*
 * Splits the CPF of the session's period and cycle again between ordinary and additional wages for
 * the selected employees. A click empties the run window, then prepares the employee list and the
 * error log, and last calls the redistribution, which reports through two callbacks: one to the
 * window, one to the user's error log.
 */
#include "payrun/forms/TFormProcessUtil.h"

#include "common/session/session.h"
#include "common/sql/employee_sql.h"
#include "payrun/forms/payrun_session_contexts.h"
#include "payrun/cpf_redistribution_run.h"
#include "payrun/forms/TFormInit.h"
#include "payrun/pay_run_start.h"
#include "payrun/run_error_log.h"
#include "platform/ui/boundary.h"
#include "platform/ui/dialog_progress.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::payrun {

TFormProcessUtil::TFormProcessUtil(common::Session& session, ui::Prompt& prompt, ui::Progress* progress, QWidget* parent)
    : QDialog(parent), session_(session), prompt_(prompt), progress_(progress)
{
    setObjectName(QStringLiteral("TFormProcessUtil"));
    setWindowTitle(QStringLiteral("Utility - CPF OW/AW Distribution"));
    // Made with the form, not on the first run, so runWindow() has a window to return from the
    // start.
    window_ = new TFormInit(this);
    btn1 = new QPushButton(QStringLiteral("&Process"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setDefault(true);
    btn3 = new QPushButton(QStringLiteral("Close"), this);
    btn3->setObjectName(QStringLiteral("btn3"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn1);
    buttons->addWidget(btn3);
    auto* top = new QVBoxLayout(this);
    top->addLayout(buttons);
    connect(btn1, &QPushButton::clicked, this, [this] { btn1Click(); });
    connect(btn3, &QPushButton::clicked, this, &QDialog::reject);
}

// Besides returning the employees this empties the user's error log, so calling it just to read
// the list loses the lines of the last run.
QStringList TFormProcessUtil::PrepareDistributionRun()
{
    common::Session& s = session_;
    const QStringList codes = CpfRedistributionEmployees(RunLogonOf(s));
    ClearErrorLog(s.database(), s.UserId);
    // Only a notice: the employee codes are still returned and the run continues.
    if (!HasYearParameters(s.TableCoSetup(), s.PeriodYear))
        prompt_.info(QStringLiteral("Database Year not defined !"));
    return codes;
}

void TFormProcessUtil::btn1Click()
{
    window_->clear();
    window_->show();
    ui::runAction(prompt_, [&] {
        common::Session& s = session_;
        CpfRedistributionOptions o;
        o.period = s.EditPeriod;
        o.runCode = s.EditCycle;
        // Must come before the redistribution, or the emptying of the log would wipe the lines the
        // run appends.
        o.employeeCodes = PrepareDistributionRun();
        o.windowLine = [this](const QString& l) { window_->addLine(l); };
        o.logLine = [&s](const QString& l) { AppendErrorLog(s.database(), s.UserId, l); };
        ui::DialogProgress dialogProgress(this);
        RedistributeCpfOwAw(s.database(), o, progress_ ? *progress_ : static_cast<ui::Progress&>(dialogProgress));
        // Reached only when the redistribution returns normally; an exception skips the message.
        prompt_.info(QStringLiteral("Process Completed!"));
    });
}

} // namespace velto::payrun
