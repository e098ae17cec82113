#include "demo_company.h"

#include "employee/employee_rules.h"
#include "employee/employee_store.h"
#include "newyear/cpf_rate_table.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "setup/pay_groups.h"

namespace velto::app {

namespace {

const QString kGroup = QStringLiteral("MTH");

struct DemoEmployee {
    const char* code;
    const char* name;
    qint64 salary;
    QDate dob;
    QDate hired;
    QList<std::pair<const char*, qint64>> itemCents;   // recurring items, deductions negative
};

void run(db::Database& db, const QString& sql, std::initializer_list<std::pair<QString, db::Value>> params = {})
{
    db::Query::run(db, sql, params);
}

} // namespace

QStringList DemoEmployeeCodes()
{
    return {QStringLiteral("D001"), QStringLiteral("D002"), QStringLiteral("D003")};
}

void AddDemoPayroll(db::Database& db, int year, const QString& userId)
{
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM EMPLOYEE WHERE EMP_NO=:E"),
                          {{QStringLiteral("E"), DemoEmployeeCodes().first()}})
            .asInt()
        > 0)
        return;
    const QString y = QString::number(year);
    {
        db::Transaction t(db);
        run(db, QStringLiteral("UPDATE PAYPARA1 SET LINK_LEAVE='F', LINK_CLAIM='F', CODE10='F', [LOCK]='F', "
                               "LOCKPERIOD='', G_DATEFORMAT='dd/MM/yyyy', IS_HIRE_TRMT_PRORATE='T', "
                               "HIRE_TERMINATE_PRORATE='1' WHERE [YEAR]=:Y"),
            {{QStringLiteral("Y"), y}});
        // The skills development levy of the year (0.25 % of the wage up to
        // 4,500.00, at least 2.00) where the company has none yet.
        run(db, QStringLiteral("UPDATE PAYPARA1 SET SDF=:R, SDF_MAX=:MAX, SDF_MIN=:MIN WHERE [YEAR]=:Y AND (SDF IS NULL OR SDF=0)"),
            {{QStringLiteral("Y"), y}, {QStringLiteral("R"), Money::fromRaw(2500)}, {QStringLiteral("MAX"), Money::fromUnits(4500)},
             {QStringLiteral("MIN"), Money::fromUnits(2)}});
        for (const char* type : {"S", "D", "H"})
            run(db, QStringLiteral("INSERT INTO PPARA_DR ([YEAR], DAY_DESC, DAILY_HOUR) VALUES (:Y, :T, 8)"),
                {{QStringLiteral("Y"), y}, {QStringLiteral("T"), QLatin1String(type)}});
        for (const auto& [code, desc, fund] : {std::tuple{"TRANS", "Transport", "O"}, std::tuple{"MEAL", "Meal", "O"},
                                              std::tuple{"UNION", "Union fee", "N"}})
            run(db, QStringLiteral("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, IS_RECURRING) "
                                   "VALUES (:Y, :C, :D, :F, 'T')"),
                {{QStringLiteral("Y"), y}, {QStringLiteral("C"), QLatin1String(code)},
                 {QStringLiteral("D"), QLatin1String(desc)}, {QStringLiteral("F"), QLatin1String(fund)}});
        t.commit();
    }
    // The periods of the year and of the December before it, which the
    // first month's run looks back on.
    setup::GeneratePeriods(db, kGroup, year - 1, QDate(year - 1, 1, 1));
    setup::GeneratePeriods(db, kGroup, year, QDate(year, 1, 1));
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR]=:Y"), {{QStringLiteral("Y"), y}}).asInt()
        == 0)
        newyear::LoadCpfRateTable(db, year);

    employee::EmployeeSession session;
    session.userId = userId;
    session.loginPeriod = y + QStringLiteral("01");
    session.loginPeriodStart = QDate(year, 1, 1);
    employee::EmployeeStore store(db, session);
    employee::NewEmployeeContext ctx;
    ctx.userId = userId;
    ctx.today = QDate(year, 1, 1);
    ctx.stdPayGroup = employee::PayGroupDefaults{QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("1"), 5, 2080};
    const employee::EmployeeFields defaults = employee::newEmployeeDefaults(ctx);

    const DemoEmployee employees[] = {
        {"D001", "ALICE TAN", 3200, QDate(year - 38, 4, 12), QDate(year - 3, 2, 1), {{"TRANS", 20000}, {"UNION", -1000}}},
        {"D002", "BALA KUMAR", 4500, QDate(year - 31, 1, 20), QDate(year - 1, 7, 15), {{"MEAL", 15000}}},
        {"D003", "CHLOE LIM", 2800, QDate(year - 26, 9, 30), QDate(year - 2, 11, 1), {{"TRANS", 12050}, {"MEAL", 8000}}},
    };
    for (const DemoEmployee& d : employees) {
        employee::NewEmployee e;
        e.fields = defaults;
        e.fields[QStringLiteral("EMP_NO")] = QLatin1String(d.code);
        e.fields[QStringLiteral("EMP_NAME")] = QLatin1String(d.name);
        e.fields[QStringLiteral("PAY_TYPE")] = QStringLiteral("S");
        e.fields[QStringLiteral("PAY_GROUP")] = kGroup;
        e.fields[QStringLiteral("IS_SEMI_MTH")] = QStringLiteral("F");
        // The CPF rates go by age: without a birth date the oldest rates apply.
        e.fields[QStringLiteral("DOB")] = d.dob;
        e.fields[QStringLiteral("HIRED_DATE")] = d.hired;
        e.fields[QStringLiteral("HRS_WORK_PERYEAR")] = 2080;
        e.fields[QStringLiteral("DAY_WORK_PERWEEK")] = 5;
        e.fields[QStringLiteral("DAYRATE_FMLR_CODE")] = QStringLiteral("3");
        e.fields[QStringLiteral("NPLRATE_FMLR_CODE")] = QStringLiteral("3");
        e.fields[QStringLiteral("FUND_LEVY")] = QStringLiteral("CLASS1");
        e.oldSalary = Money::fromUnits(d.salary);
        store.create(e);

        db::Transaction t(db);
        for (const auto& [code, cents] : d.itemCents)
            run(db, QStringLiteral("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT, IS_PAY_MONTHLY, IS_RECURRING) "
                                   "VALUES (:E, :C, :A, 'T', 'T')"),
                {{QStringLiteral("E"), QLatin1String(d.code)}, {QStringLiteral("C"), QLatin1String(code)},
                 {QStringLiteral("A"), Money::fromCents(cents)}});
        // Monday to Friday, from the December before the year on.
        db::Query day(db, QStringLiteral("INSERT INTO EMP_CLD (EMP_NO, [DATE], WORKCODE) VALUES (:E, :D, :W)"));
        for (QDate date(year - 1, 12, 1); date <= QDate(year, 12, 31); date = date.addDays(1)) {
            day.bind(QStringLiteral("E"), QLatin1String(d.code)).bind(QStringLiteral("D"), date);
            day.bind(QStringLiteral("W"), date.dayOfWeek() <= 5 ? QStringLiteral("F") : QStringLiteral("O"));
            day.exec();
        }
        t.commit();
    }
}

} // namespace velto::app
