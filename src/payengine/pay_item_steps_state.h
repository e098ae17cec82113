#pragma once
// What the item steps' files share: the run key's binding, the company
// parameters they read and the pay header's columns the assembly works
// on. Only the item steps' files include it.

#include "payengine/pay_item_steps.h"
#include "payengine/employee_time_rows.h"
#include "payengine/bonus_passes.h"
#include "payengine/backpay_passes.h"
#include "payengine/npl_passes.h"
#include "payengine/other_cycle_rows.h"
#include "payengine/other_cycle_totals.h"
#include "payengine/ot_passes.h"
#include "payengine/rate_base_passes.h"
#include "payengine/levies.h"
#include "common/values/rounding.h"
#include "payengine/advance_offsets.h"
#include "payengine/pay_adjustments.h"
#include "payengine/pay_assembly.h"
#include "payengine/pay_totals.h"
#include "payrules/formula_caps.h"
#include "payrules/hire_proration.h"
#include "platform/db/database.h"
#include "platform/error.h"

namespace velto::payrun {

using namespace payengine;

namespace item_steps_detail {


inline const QString stepRunWhere = QStringLiteral(" WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE");

// The header's update, with a column for each levy of the table.
inline QString headerUpdateSql()
{
    QString sql = QStringLiteral(
        "UPDATE P_HTRX SET BASIC=:BASIC, NVC=:NVC, BASICNVC=:BASICNVC, NPL_AMT=:NPL_AMT, LATENESS_AMT=:LATENESS_AMT, "
        "ABSENT_AMT=:ABSENT_AMT, TOTAL_NPL=:TOTAL_NPL, SHIFTAMT=:SHIFTAMT, OTAMT=:OTAMT, RESTAMT=:RESTAMT, "
        "CPFEMPEE=:CPFEMPEE, CPFEMPER=:CPFEMPER, TOTAL_CPF=:TOTAL_CPF, CPF_WAGE=:CPF_WAGE, ANLV_YTD=:ANLV_YTD, "
        "SICKLV_YTD=:SICKLV_YTD, TOTAL_ALLOWANCE=:TOTAL_ALLOWANCE, TOTAL_DEDUCTION=:TOTAL_DEDUCTION, "
        "GROSS_WAGE=:GROSS_WAGE, NETT_WAGE=:NETT_WAGE, BANKAMT=:BANKAMT, CHEQAMT=:CHEQAMT, CASHAMT=:CASHAMT, "
        "DEPARTMENT=:DEPARTMENT, COSTCENTE=:COSTCENTE, COMPANY=:COMPANY, CATEGORY=:CATEGORY, CPF_REF=:CPF_REF");
    for (const Levy& levy : levies())
        sql += QStringLiteral(", %1=:%1").arg(levy.headerColumn);
    return sql;
}

inline RunKey keyOf(const RecordKey& key) { return {key.Period, key.RunCode, key.EmpCode}; }

inline void bindStepRun(db::Query& q, const RecordKey& key)
{
    q.bind(QStringLiteral("PERIOD"), key.Period).bind(QStringLiteral("CYCLE"), key.RunCode).bind(QStringLiteral("EMPCODE"), key.EmpCode);
}

inline QString companyText(const RunSetup& setup, const char* column)
{
    const auto& p = setup.companyParameters;
    return p ? p->text(QString::fromLatin1(column)) : QString();
}

inline PayCodeFlags flagsOf(const SetupRow& row)
{
    PayCodeFlags f;
    f.isAbsent = row.text(QStringLiteral("IS_ABSENT"));
    f.isGross = row.text(QStringLiteral("IS_GROSS"));
    f.isTax = row.integer(QStringLiteral("IS_TAX"));
    f.isFund = row.text(QStringLiteral("IS_FUND"));
    f.isPcb = row.text(QStringLiteral("IS_PCB"));
    f.isVol = row.text(QStringLiteral("IS_VOL"));
    f.isSickLv = row.text(QStringLiteral("IS_SICK_LV"));
    f.isNpl = row.text(QStringLiteral("IS_NPL"));
    f.isGrp = row.text(QStringLiteral("IS_GRP"));
    f.isOt = row.text(QStringLiteral("IS_OT"));
    f.isProrate = row.text(QStringLiteral("IS_PRORATE"));
    f.formulaCode = row.text(QStringLiteral("FORMULA_CODE"));
    return f;
}

// The run's error log through the computation.
struct ComputationLog : payrules::PayLog {
    explicit ComputationLog(EmployeeServices& env) : env_(env) {}
    void logMessage(const QString& message) override { env_.LogMessage(message); }
    EmployeeServices& env_;
};

} // namespace item_steps_detail

// The pay header columns the assembly reads and writes.
struct PayItemSteps::Header {
    Money basic, nvc, basicNvc, nplAmount, latenessAmount, absentAmount, totalNpl, shiftAmount, otAmount, restAmount;
    Money cpfEmployee, cpfEmployer, totalCpf, cpfWage, totalAllowance, totalDeduction, grossWage, nettWage;
    Money bank, cheque, cash;
    Money anlvYtd, sickLvYtd, anlvBal;   // wages without CPF, wages outside the CPF classes, MSO
    double payDay = 0;
    QString department, costCentre, company, category, cpfRef;
    // The levies by their row of levies(), and which are written empty.
    std::vector<Money> levies;
    std::vector<char> levyCleared;
};

} // namespace velto::payrun
