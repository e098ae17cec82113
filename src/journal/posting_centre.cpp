#include "journal/posting_centre.h"

#include "journal/gl_setup.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::journal {

namespace posting_centre {

// The department's description ("DEP"), or its code without a row.
QString departmentText(const GlSetup& setup, const QString& department)
{
    return setup.hasCode(QStringLiteral("DEP"), department)
               ? setup.codeField(QStringLiteral("DEP"), department, QStringLiteral("DESC"))
               : department;
}

} // namespace posting_centre

PostingCentre ChoosePostingCentre(const GlSetup& setup, PostingVariants::Centre rule, const CentreFacts& f)
{
    using C = PostingVariants::Centre;
    const QString allocCc = f.alloc ? f.alloc->costCentre : QString();
    const QString allocDept = f.alloc ? f.alloc->department : QString();
    const bool balanceSheet = f.accountType == QLatin1String("B");
    PostingCentre pc;
    if (f.casualDept) {
        pc.costCentre = *f.casualDept;
        return pc;
    }
    switch (rule) {
    case C::Standard: break;
    case C::Allocation:
        pc.costCentre = pc.reportCostCentre = allocCc;
        pc.department = allocDept;
        return pc;
    case C::MiscCentreCurrency:
        pc.costCentre = f.miscChar7.value_or(QString());
        pc.department = f.currency;
        return pc;
    case C::AllocationPayDepartment:
        pc.costCentre = allocCc;
        pc.department = f.payDepartment;
        return pc;
    case C::AllocationDepartmentText:
    case C::PayDepartmentText:
        // Nothing of the employee's on a balance-sheet account.
        if (!balanceSheet) {
            pc.costCentre = rule == C::AllocationDepartmentText ? allocCc : f.payDepartment;
            pc.department = posting_centre::departmentText(setup, f.payDepartment);
        }
        return pc;
    case C::ProjectBusinessType:
        pc.costCentre = f.projectCentre;
        pc.department = f.businessType;
        if (balanceSheet && f.accountControl == QLatin1String("A")) {
            pc.costCentre.clear();
            pc.department.clear();
        } else if (balanceSheet && f.accountControl == QLatin1String("C")) {
            pc.department.clear();
        }
        return pc;
    case C::AllocationPayDepartmentButBalance:
        if (!balanceSheet) {
            pc.costCentre = allocCc;
            pc.department = f.payDepartment;
            return pc;
        }
        break;
    }
    pc.standard = true;
    const QString cc = f.direct ? f.payCostCentre : allocCc;
    if (f.side != QLatin1String("C")) {
        if (!balanceSheet) {
            pc.costCentre = cc;
            pc.department = f.direct ? f.workingDepartment : allocDept;
        }
    } else if (f.allowanceDetail && f.itemRecurring) {
        pc.costCentre = cc;
    } else if (f.accountType == QLatin1String("P")) {
        pc.costCentre = cc;
        pc.department = f.direct ? QString() : allocDept;
    }
    return pc;
}

QString WorkingDepartment(PostingVariants::WorkingDepartment rule, const CostCentreRow* alloc)
{
    using W = PostingVariants::WorkingDepartment;
    if (!alloc)
        return QString();
    switch (rule) {
    case W::None: break;
    case W::AllocationCentre: return alloc->costCentre;
    case W::AllocationDepartment: return alloc->department;
    }
    return QString();
}

QHash<QString, QString> ReadEmpMiscChar7(db::Database& db)
{
    QHash<QString, QString> rows;
    db::Query q(db, QStringLiteral("SELECT EMP_NO, CHAR7 FROM EMPMISC"));
    for (q.open(); !q.eof(); q.next())
        rows.insert(q.value(0).asString().trimmed(), q.value(1).asString());
    return rows;
}

} // namespace velto::journal
