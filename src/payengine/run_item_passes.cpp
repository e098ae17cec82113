#include "payengine/run_item_passes.h"
#include "payengine/run_columns.h"

#include "payrules/career_salary.h"
#include "payrules/run_item_rules.h"
#include "payengine/employee_pay.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <vector>

namespace velto::payrun {

namespace {

constexpr int kRunItemNo = -2;

void bindRun(db::Query& q, const RecordKey& key, const QString& code)
{
    q.bind(kPeriod, key.Period).bind(kCycle, key.RunCode).bind(kEmp, key.EmpCode).bind(kCode, code);
}

void deleteRunItem(db::Database& db, const RecordKey& key, const QString& code)
{
    db::Query d(db, QStringLiteral("DELETE FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                              "AND ALLW_DED_CODE=:CODE AND [NO]=:NO"));
    bindRun(d, key, code);
    d.bind(QStringLiteral("NO"), kRunItemNo);
    d.exec();
}

// Finds the item by its first four key fields and sets its amount, or adds
// it with the given NO.
void setItem(db::Database& db, const RecordKey& key, const QString& code, Money amount, int no)
{
    db::Query f(db, QStringLiteral("SELECT RID FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                              "AND ALLW_DED_CODE=:CODE ORDER BY [NO], RID"));
    bindRun(f, key, code);
    f.open();
    if (!f.eof()) {
        const qint64 rid = f.integer(QStringLiteral("RID"));
        f.close();
        db::Query u(db, QStringLiteral("UPDATE P_DTRXAW SET AMOUNT=:AMOUNT WHERE RID=:RID"));
        u.bind(QStringLiteral("AMOUNT"), amount).bind(QStringLiteral("RID"), rid);
        u.exec();
        return;
    }
    db::Query i(db, QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT) "
                                              "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, :NO, :AMOUNT)"));
    bindRun(i, key, code);
    i.bind(QStringLiteral("NO"), no).bind(QStringLiteral("AMOUNT"), amount);
    i.exec();
}

// The run's item of one kind: a previous run's row of the kind goes first.
void postRunItem(db::Database& db, const RecordKey& key, const QString& code, Money amount)
{
    deleteRunItem(db, key, code);
    setItem(db, key, code, amount, kRunItemNo);
}

struct ReportRow {
    QString id;               // empty: the first row of the employee, whatever its ID
    std::vector<std::pair<const char*, Money>> values;
};

// Sets the user's report row of the employee, or adds it.
void writeReportRow(db::Database& db, const RecordKey& key, const RunChoices& choices, const ReportRow& row, bool alwaysAppend = false)
{
    const QString user = choices.UserId.left(8);
    qint64 rid = 0;
    if (!alwaysAppend) {
        db::Query f(db, QStringLiteral("SELECT RID FROM P_HIST1 WHERE USERID=:USERID AND EMPCODE=:EMPCODE ORDER BY ID, ALW_CODE, RID"));
        f.bind(QStringLiteral("USERID"), user).bind(kEmp, key.EmpCode);
        f.open();
        if (!f.eof())
            rid = f.integer(QStringLiteral("RID"));
    }
    if (rid == 0) {
        db::Query i(db, QStringLiteral("INSERT INTO P_HIST1 (USERID, EMPCODE, ID) VALUES (:USERID, :EMPCODE, :ID)"));
        i.bind(QStringLiteral("USERID"), user).bind(kEmp, key.EmpCode).bind(QStringLiteral("ID"), row.id.toInt());
        i.exec();
        rid = db::Query::scalar(db, QStringLiteral("SELECT MAX(RID) FROM P_HIST1 WHERE USERID=:USERID AND EMPCODE=:EMPCODE"),
                                {{QStringLiteral("USERID"), user}, {kEmp, key.EmpCode}})
                  .asInt();
    }
    for (const auto& [column, value] : row.values) {
        // The column names are this file's own constants.
        db::Query u(db, QStringLiteral("UPDATE P_HIST1 SET %1=:V WHERE RID=:RID").arg(QLatin1String(column)));
        u.bind(QStringLiteral("V"), value).bind(QStringLiteral("RID"), rid);
        u.exec();
    }
}

} // namespace

void PostVizItem(db::Database& db, const RecordKey& key, const RunChoices& choices, const CareerState& career)
{
    const AdvanceRunOptions& o = choices.AdvanceRun;
    const Money a = payrules::VizAmount(o.vizMonths, career.NvcAccumulated);
    deleteRunItem(db, key, o.vizCode);
    if (a.isZero())
        return;
    setItem(db, key, o.vizCode, a, kRunItemNo);
}

void PostServiceAwardItem(db::Database& db, payrules::PayLog& notices, const RecordKey& key, const RunChoices& choices, const SetupRow& employeeRow, const CareerState& career, const Variants& variants)
{
    const AdvanceRunOptions& o = choices.AdvanceRun;
    const QDate hired = employeeRow.date(QStringLiteral("HIRED_DATE"));
    for (const ServiceMilestone& m : o.milestones) {
        if (!m.enabled || !payrules::ServiceAnniversaryInPeriod(hired, m.years, key.Period))
            continue;
        postRunItem(db, key, o.serviceAwardCode, career.MonthSalary);
        writeReportRow(db, key, choices, {QStringLiteral("0"), {{"JAN", career.MonthSalary}, {"FEB", Money::fromUnits(m.years)}}});
        break;
    }
    if (!variants.fiveYearAwardFromMiscDate)
        return;
    db::Query misc(db, QStringLiteral("SELECT DATE10 FROM EMPMISC WHERE EMP_NO=:E ORDER BY RID"));
    misc.bind(QStringLiteral("E"), key.EmpCode);
    misc.open();
    QDate date10;
    if (misc.eof())
        notices.logMessage(QStringLiteral("Unable to locate EMPMISC Employee#") + key.EmpCode);
    else
        date10 = misc.date(QStringLiteral("DATE10"));
    misc.close();
    if (!payrules::ServiceAnniversaryInPeriod(date10, 5, key.Period))
        return;
    postRunItem(db, key, o.cfCode, o.cfAmount);
    writeReportRow(db, key, choices, {QStringLiteral("1"), {{"JAN", o.cfAmount}, {"FEB", Money::fromUnits(5)}}}, true);
}

void PostAdvanceWithRepayments(const EmployeeServices& env, const EmployeeInputs& in)
{
    const AdvanceRunOptions& o = env.run().choices.AdvanceRun;
    Money base;
    if (o.baseType == QLatin1String("B") || o.baseType == QLatin1String("G")) {
        base = in.career.MonthSalary;
    } else if (o.baseType == QLatin1String("M")) {
        payrules::CareerState state;
        base = payrules::GetCareerSalaryAsAt(env.ruleContext(), env.careerInputs, state, QStringLiteral("MVC97"));
    }
    const Money a = payrules::RoundAdvance(payrules::AdvanceAmount(o.payMode, o.payAmount, base), o.rounding);
    setItem(env.database(), in.key, o.advanceCode, a, 0);

    const std::vector<payrules::AdvanceInstalment> instalments =
        payrules::AdvanceInstalments(a, o.repaymentMonths, in.key.PeriodYear, in.key.PeriodMonth);
    db::Database& db = env.database();
    for (const payrules::AdvanceInstalment& i : instalments) {
        db::Query f(db, QStringLiteral("SELECT RID FROM EMP_ALW WHERE EMP_NO=:E AND ALLOW_CODE=:C AND START_MTH=:M "
                                       "AND START_YEAR=:Y ORDER BY RID"));
        f.bind(QStringLiteral("E"), in.key.EmpCode).bind(QStringLiteral("C"), o.repaymentCode);
        f.bind(QStringLiteral("M"), i.month).bind(QStringLiteral("Y"), i.year);
        f.open();
        qint64 rid = f.eof() ? 0 : f.integer(QStringLiteral("RID"));
        f.close();
        if (rid == 0) {
            db::Query ins(db, QStringLiteral("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, START_MTH, END_MTH, START_YEAR, END_YEAR, "
                                             "REPAYMENT_TIMES) VALUES (:E, :C, :M, :M, :Y, :Y, 1)"));
            ins.bind(QStringLiteral("E"), in.key.EmpCode).bind(QStringLiteral("C"), o.repaymentCode);
            ins.bind(QStringLiteral("M"), i.month).bind(QStringLiteral("Y"), i.year);
            ins.exec();
            f.open();
            rid = f.integer(QStringLiteral("RID"));
            f.close();
        }
        db::Query u(db, QStringLiteral("UPDATE EMP_ALW SET IS_PAY_MONTHLY=:P, IS_PCB='A', AMT=:A, TAMT=:A WHERE RID=:RID"));
        u.bind(QStringLiteral("P"), o.deductionCycle == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("T"));
        u.bind(QStringLiteral("A"), -i.amount).bind(QStringLiteral("RID"), rid);
        u.exec();
    }

    ReportRow row{QString(), {{"JAN", a}}};
    if (o.repaymentMonths != 5) {
        const char* columns[] = {"FEB", "MAR", "APR", "MAY"};
        for (size_t k = 0; k < 4; ++k)
            row.values.push_back({columns[k], k < instalments.size() ? instalments[k].amount : Money()});
    }
    writeReportRow(env.database(), in.key, env.run().choices, row);
}

bool PostSpecialAdvance(db::Database& db, const RecordKey& key, const SetupRow& employeeRow, const QString& code, Money amount)
{
    if (payrules::SpecialAdvanceSkips(employeeRow.date(QStringLiteral("HIRED_DATE")), key.PeriodYear, key.PeriodMonth,
                                      key.RunCode))
        return false;
    db::Query h(db, QStringLiteral("UPDATE P_HTRX SET BASIC=0 WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE"));
    h.bind(kPeriod, key.Period).bind(kCycle, key.RunCode).bind(kEmp, key.EmpCode);
    h.exec();
    setItem(db, key, code, amount, 0);
    return true;
}

} // namespace velto::payrun
