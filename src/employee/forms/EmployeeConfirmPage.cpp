#include "employee/forms/EmployeeConfirmPage.h"

#include "employee/employee_page_data.h"
#include "employee/employee_form_service.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QEvent>

namespace velto::employee {

EmployeeConfirmPage::EmployeeConfirmPage(EmployeePageHost& host, QWidget* parent) : EmployeeFieldPage(host, parent)
{
    setObjectName(QStringLiteral("EmployeeConfirmPage"));
    FieldGrid& c = grid(QStringLiteral("Confirmation"));
    c.edit(QStringLiteral("DBEditProbation"), QStringLiteral("PROBATION_PRD"), QStringLiteral("Probation (months)"));
    c.date(QStringLiteral("DBDateConfirmDue"), QStringLiteral("CONFIRM_DUE_DATE"), QStringLiteral("Confirmation Due"));
    c.date(QStringLiteral("DBDateConfirmOn"), QStringLiteral("CONFIRM_ON_DATE"), QStringLiteral("Confirmed On"));
    c.edit(QStringLiteral("DBEditNotice"), QStringLiteral("NOTICE_PRD"), QStringLiteral("Notice Period"));
    c.edit(QStringLiteral("DBEditRetireAge"), QStringLiteral("RETIRE_AGE"), QStringLiteral("Retirement Age"));
    c.date(QStringLiteral("DBDateRetire"), QStringLiteral("RETIRE_AGE_DATE"), QStringLiteral("Retirement Date"));

    FieldGrid& t = grid(QStringLiteral("Termination"));
    wwDBComboBox23 = t.combo(QStringLiteral("wwDBComboBox23"), QStringLiteral("TERMINATION_STATUS"), QStringLiteral("Status"),
                             {{QStringLiteral("T-Terminated"), QStringLiteral("T")},
                              {QStringLiteral("R-Resigned"), QStringLiteral("R")},
                              {QStringLiteral("F-Active"), QStringLiteral("F")},
                              {QStringLiteral("P-Probation"), QStringLiteral("P")},
                              {QStringLiteral("C-Confirmed"), QStringLiteral("C")},
                              {QStringLiteral("H-On Hold"), QStringLiteral("H")},
                              {QStringLiteral("E-Retired"), QStringLiteral("E")},
                              {QStringLiteral("D-Decease"), QStringLiteral("D")},
                              {QStringLiteral("L-Transfer"), QStringLiteral("L")},
                              {QStringLiteral("M-Rehired"), QStringLiteral("M")},
                              {QStringLiteral("S-Seconded"), QStringLiteral("S")}});
    connect(wwDBComboBox23, &QComboBox::activated, this, [this](int) { statusChosen(); });
    t.date(QStringLiteral("DBDateTermination"), QStringLiteral("TERMINATION_DATE"), QStringLiteral("Termination Date"));
    t.date(QStringLiteral("DBDateLastPayment"), QStringLiteral("LAST_PAYMENT_DATE"), QStringLiteral("Last Payment Date"));
    grid(QString(), QString(), 1);
    code(QStringLiteral("wwDBLookupComboTerm"), QStringLiteral("REASON_TERMINATE_CODE"), QStringLiteral("Reason"),
         QStringLiteral("TER"), QStringLiteral("Termination"), MissingCode::Simple);
    oldLeaveScheme_ = code(QStringLiteral("wwDBLookupComboLVCODE"), QStringLiteral("OLD_LVSCHEME"),
                           QStringLiteral("Old Leave Scheme"), QStringLiteral("LSC"), QString(), MissingCode::None);
}

void EmployeeConfirmPage::prepare()
{
    QString category = QStringLiteral("JOB");
    const QString c = LatestLeaveGrouping(host().database());
    category = c == QLatin1String("C") ? QStringLiteral("CAT") : c == QLatin1String("L") ? QStringLiteral("LSC") : category;
    oldLeaveScheme_->setCategory(category);
}

void EmployeeConfirmPage::loadEmployee()
{
    statusOnEntry_ = host().employeeValue(QStringLiteral("TERMINATION_STATUS")).asString();
}

void EmployeeConfirmPage::statusChosen()
{
    const QString status = wwDBComboBox23->currentData().toString();
    if (status != QLatin1String("T") && status != QLatin1String("R"))
        return;
    if (!host().tabShown(QStringLiteral("TabSheet3")))
        return;
    if (!host().prompt().confirm(QStringLiteral("Do you want to change employee salary payment mode ?")))
        return;
    ui::runAction(host().prompt(), [&] {
        AuditTerminationStatusChange(host().database(), host().context(), host().currentEmployeeNo(), statusOnEntry_,
                                     status);
        host().showTab(QStringLiteral("TabSheet3"));
    });
}

} // namespace velto::employee
