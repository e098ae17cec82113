#pragma once
// The criteria of the HR report dialog as one value: the code, employee,
// department and job-grade ranges, the ticked rows of its selection tabs,
// the groups, the options and the format. The dialog fills it at Preview;
// the leave runs and the leave work-table build read only this value, so a
// test builds it directly.

#include "common/sql/sql_filter.h"

#include <QDate>
#include <QString>
#include <QList>
#include <QStringList>

namespace velto::db {
class Database;
}

namespace velto::reports {

struct CriteriaRange {
    QString from;
    QString to;
    // A blank last code takes every code to the highest (RangeLastCode).
    QString last() const;
};

struct ReportCriteria {
    // "LEAVE", "CAREER", "ENTITLE", "BALANCE", "MEDICAL", "ADJUST", "PROCLV".
    QString mode;

    CriteriaRange codes;          // leave, claim or career codes by mode
    CriteriaRange departments;    // department codes, or section codes after a section sort
    bool sectionRange = false;    // the department range holds section codes
    CriteriaRange employees;      // EMP_NO
    CriteriaRange jobGrades;
    QDate dateFrom, dateTo;
    QString payPeriod;            // the claims' "PAY PERIOD"

    int formatIndex = 0;          // "Report Format" item
    int printByIndex = -1;        // "Print By" item; -1: none
    QString printByText;
    int statusIndex = 4;          // "Filtered by" item

    // The first group (or the sort of ENTITLE and MEDICAL): its display
    // text, item index and value; the second group and the name order by value.
    QString group1Text = QStringLiteral("Department");
    int group1Index = 0;
    QString group1Value = QStringLiteral("DEPARTMENT");
    QString group2Text = QStringLiteral("Section");
    QString group2Value = QStringLiteral("SECTION_CODE");
    QString nameOrder = QStringLiteral("EMP_NAME");   // "EMP_NAME", "EMP_NO", "LEAVE_CODE"

    bool newPageGroup1 = true;
    bool newPageGroup2 = true;
    bool newPageGroup3 = true;
    bool newPageEmployee = true;
    bool subTotal = false;        // "Print Subtotal ?" / "Print Grand Total ?"
    bool subTotal1 = false;       // "Print Subtotal" beside the first group
    bool subTotal2 = false;       // ... beside the second group
    bool subTotal3 = false;       // "Print Leave Code Subtotal"
    bool annualAndSickOnly = false;      // "Print Annual and Sick leave only ?"
    bool includeTerminated = true;       // "Included terminated staff ?"
    bool excludeZeroTaken = false;       // "Exclude  Zero leave taken (Except for ANNU leave)"
    bool printClearLeave = true;         // "Print Clear Leave Message"

    // Ticked rows of the selection tabs; an empty list keeps the range.
    QStringList selectedEmployees;
    QStringList selectedCodes;
    QStringList selectedCompanies;
    QStringList selectedDepartments;
    QStringList selectedCostCentres;
    QStringList selectedJobGrades;

    // Set by Preview: the year "YYYY" and the month "MM" of the login period.
    QString finPeriod;
    QString monthText;
};

// Column of a group value: "NA", "SECTION_CODE" and "DIVISION_CODE" as
// they are, any other value with "_CODE" appended.
QString GroupColumnName(const QString& groupValue);

// The CODE category of a WKLEAVE group column ("DEPARTMENT_CODE" "DEP",
// "COST_CENTRE_CODE" "CST", "SECTION_CODE" "SEC", "COMPANY_CODE" "COM",
// "DIVISION_CODE" "DIV"); empty for "NA" and any other.
QString GroupCodeCategory(const QString& column);

// The range check of the dialog: the first pair whose from-value sorts
// after its to-value (byte order) raises InputError with its message
// ("Invalid Leave range !", "Invalid Employee range !", "Invalid Department
// range !", "Invalid Job Grade range !"). Equal values and an empty
// from-value pass.
void CheckCriteriaRanges(const ReportCriteria& c);

// The ticked rows as conditions, in the dialog's order: employees, then
// the code tab (career codes and job grades in mode CAREER, claim codes in
// MEDICAL, leave codes otherwise), companies, departments, cost centres.
// The codes are bound values.
common::SqlFilter AddSelectionFilters(const ReportCriteria& c);

// What the criteria window lists: the codes of a CODE category in code
// order, and the employees the user may see (his EMPSERV list within the
// login and query filters), by number or by name.
struct CriteriaCode {
    QString code, desc;
};
QList<CriteriaCode> CriteriaCodes(db::Database& db, const QString& category);
// The pay periods of the pay groups (PGRP_TRX), each once, ascending.
QStringList CriteriaPeriods(db::Database& db);
// The leave days (LEAV_TRX) carry a PAY_PERIOD column: the deduction
// report's period choice reads "PAY PERIOD", else "PERIOD".
bool LeaveDaysHavePayPeriod(db::Database& db);
enum class CriteriaEmployeeOrder { ByNumber, ByName };
QList<CriteriaCode> CriteriaEmployees(db::Database& db, const QString& userId, const common::SqlFilter& loginEmployeeFilter,
                                      const common::SqlFilter& queryFilter, CriteriaEmployeeOrder order);

} // namespace velto::reports
