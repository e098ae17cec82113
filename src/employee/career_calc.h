#pragma once
// Salary, increment and MVC arithmetic of one career row (EMP_PROS), and
// the checks a career row must pass before it is stored. Money throughout;
// percentages are stored as money (four decimals) too.

#include "employee/employee_rules.h"
#include "platform/money.h"

#include <QString>
#include <QStringList>

namespace velto::employee {

struct CareerFigures {
    QString code;              // CODE
    Money oldSalary;           // OLD_SALARY
    Money incrementAmt;        // INCREMENT_AMT
    Money newSalary;           // NEW_SALARY
    Money annualInc;           // ANNUALINC
    Money aiPercent;           // AIPERCENT
    Money nvc;                 // NVC
    Money nvcPercent;          // NVCPERCENT
};

// The company's MVC settings of the login year (PAYPARA1).
struct MvcSettings {
    QString scheme;            // MVC: "0".."6", blank = not applicable
    QString rounding;          // NVCROUND
    QString basis;             // CODE9
    Money cap;                 // NVCCAP
    Money defaultPercent;      // DEF_MVCP
    // The MVC base salary column is NEW_SALARY (CODE9 "M" or the customer
    // setting "MVC"), else OLD_SALARY.
    bool baseIsNewSalary = false;

    bool applicable() const;
    Money base(const CareerFigures& r) const { return baseIsNewSalary ? r.newSalary : r.oldSalary; }
};

// The rounding of an MVC amount chosen by NVCROUND.
Money MvcRoundByCode(const QString& roundCode, Money x);
// percent / 100 x amount, rounded by the code, then to 2 decimals.
Money MvcRoundPercentOf(const QString& roundCode, Money amount, Money percent);

// The increment amount was entered.
void applyIncrementAmount(CareerFigures& r, const MvcSettings& s);
// The new salary was entered (the increment follows from it).
void applyNewSalary(CareerFigures& r, const MvcSettings& s);
// The annual-increment percentage was entered.
void applyAnnualPercent(CareerFigures& r, const MvcSettings& s);
// The MVC percentage was entered.
void applyMvcPercent(CareerFigures& r, const MvcSettings& s);
// The MVC amount was entered: the MVC percentage follows.
void applyMvcAmount(CareerFigures& r, const MvcSettings& s);
// NVC from NVCPERCENT by the scheme.
void computeMvcAmount(CareerFigures& r, const MvcSettings& s);
// The flat-MVC recomputation from the two percentages.
void recalcFlatIncrement(CareerFigures& r, const MvcSettings& s);

// Warnings about the MVC percentage (the value stays); empty when none.
QStringList mvcPercentWarnings(const CareerFigures& r, const MvcSettings& s);

// Checks of a career row before it is stored; throws EmployeeError.
struct CareerRowCheck {
    bool employeeBeingCreated = false;
    bool hasProgressionDate = true;
    bool hasPayEffectiveDate = true;
    QString salType;
    bool hasPercent = true;
    bool wagesHidden = false;
};
void checkCareerRow(const CareerFigures& r, const CareerRowCheck& c);

} // namespace velto::employee

namespace velto::employee {

// One career row as the MVC accumulation walks it.
struct MvcRow {
    CareerFigures f;
    Money nvcAccum;   // NVCACCUM
    Money nvcMax;     // NVCMAX
};

// Sets NVCACCUM and NVCMAX (and NVC under scheme "6", NVCPERCENT under basis
// "F") over an employee's rows in career order. capShown is the session's
// cap marker: the cap warning is returned only while it is false, and it is
// set when one is. Returns the warnings.
QStringList RecalculateMvcAccumulation(QList<MvcRow>& rows, const MvcSettings& s, const QString& empNo,
                                       bool& capShown);

} // namespace velto::employee
