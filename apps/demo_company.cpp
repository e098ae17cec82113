#include "demo_company.h"

#include "common/values/format.h"
#include "common/session/program_version.h"
#include "common/session/session.h"
#include "employee/employee_rules.h"
#include "employee/employee_store.h"
#include "employee/pay_group_calendar.h"
#include "newyear/cpf_rate_table.h"
#include "payrun/pay_run.h"
#include "payrun/forms/payrun_session_contexts.h"
#include "payrun/pay_run_start.h"
#include "payengine/program_steps.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/ui/scripted_prompt.h"
#include "platform/ui/progress.h"
#include "setup/pay_groups.h"

#include <QLatin1String>
#include <QSet>

namespace velto::app {

namespace {

QString periodOf(int year, int month)
{
    return QString::number(year) + QString::number(month).rightJustified(2, QLatin1Char('0'));
}

void run(db::Database& db, const QString& sql, std::initializer_list<std::pair<QString, db::Value>> params = {})
{
    db::Query::run(db, sql, params);
}

bool exists(db::Database& db, const QString& sql, std::initializer_list<std::pair<QString, db::Value>> params)
{
    return db::Query::scalar(db, sql, params).asInt() > 0;
}

struct DemoEmployee {
    const char* code;
    const char* name;
    const char* nric;
    const char* sex;
    const char* race;
    qint64 salary;
    QDate dob;
    int hiredYearsBack;
    int hiredMonth;
    const char* division;
    const char* department;
    const char* category;
    const char* bank;
    const char* branch;
    const char* account;
    QList<std::pair<const char*, qint64>> itemCents;   // recurring items, deductions negative
};

// The pay types of the employee form's list, each with its working hours a
// day (the daily and hourly rates are computed from them).
const char* const kPayTypes[] = {"SN", "SE", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8",
                                 "HR1", "HR2", "HR3", "HR4", "HR5"};

void writeCompanyParameters(db::Database& db, const QString& y)
{
    run(db, QStringLiteral("UPDATE PAYPARA1 SET LINK_LEAVE='F', LINK_CLAIM='F', CODE10='F', [LOCK]='F', "
                           "LOCKPERIOD='', G_DATEFORMAT='dd/MM/yyyy', IS_HIRE_TRMT_PRORATE='T', "
                           "HIRE_TERMINATE_PRORATE='1', DAYRATE_FMLR_CODE='3', NPLRATE_FMLR_CODE='3', "
                           "OTRATE_FMLR_CODE='4', HRS_WRK_PERYR=2080 WHERE [YEAR]=:Y"),
        {{QStringLiteral("Y"), y}});
    // The skills development levy of the year (0.25 % of the wage up to
    // 4,500.00, at least 2.00) where the company has none yet.
    run(db, QStringLiteral("UPDATE PAYPARA1 SET SDF=:R, SDF_MAX=:MAX, SDF_MIN=:MIN WHERE [YEAR]=:Y AND (SDF IS NULL OR SDF=0)"),
        {{QStringLiteral("Y"), y}, {QStringLiteral("R"), Money::fromRaw(2500)}, {QStringLiteral("MAX"), Money::fromUnits(4500)},
         {QStringLiteral("MIN"), Money::fromUnits(2)}});
    for (const char* type : kPayTypes)
        if (!exists(db, QStringLiteral("SELECT COUNT(*) FROM PPARA_DR WHERE [YEAR]=:Y AND DAY_DESC=:T"),
                    {{QStringLiteral("Y"), y}, {QStringLiteral("T"), QLatin1String(type)}}))
            run(db, QStringLiteral("INSERT INTO PPARA_DR ([YEAR], DAY_DESC, DAILY_HOUR) VALUES (:Y, :T, 8)"),
                {{QStringLiteral("Y"), y}, {QStringLiteral("T"), QLatin1String(type)}});
    for (const auto& [code, desc, fund] : {std::tuple{"TRANS", "Transport", "O"}, std::tuple{"MEAL", "Meal", "O"},
                                          std::tuple{"UNION", "Union fee", "N"}})
        if (!exists(db, QStringLiteral("SELECT COUNT(*) FROM ALLOWNCE WHERE [YEAR]=:Y AND ALLOW_CODE=:C"),
                    {{QStringLiteral("Y"), y}, {QStringLiteral("C"), QLatin1String(code)}}))
            run(db, QStringLiteral("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, IS_RECURRING) "
                                   "VALUES (:Y, :C, :D, :F, 'T')"),
                {{QStringLiteral("Y"), y}, {QStringLiteral("C"), QLatin1String(code)},
                 {QStringLiteral("D"), QLatin1String(desc)}, {QStringLiteral("F"), QLatin1String(fund)}});
}

void writeCodes(db::Database& db)
{
    for (const auto& [category, code, desc] :
         {std::tuple{"DIV", "CORP", "Corporate"}, std::tuple{"DIV", "OPS", "Operations"},
          std::tuple{"DEP", "ADM", "Administration"}, std::tuple{"DEP", "FIN", "Finance"},
          std::tuple{"DEP", "SAL", "Sales"}, std::tuple{"CAT", "STAFF", "Staff"},
          std::tuple{"CAT", "MGR", "Manager"}})
        if (!exists(db, QStringLiteral("SELECT COUNT(*) FROM CODE WHERE CATEGORY=:G AND [CODE]=:C"),
                    {{QStringLiteral("G"), QLatin1String(category)}, {QStringLiteral("C"), QLatin1String(code)}}))
            run(db, QStringLiteral("INSERT INTO CODE (CATEGORY, [CODE], [DESC]) VALUES (:G, :C, :D)"),
                {{QStringLiteral("G"), QLatin1String(category)}, {QStringLiteral("C"), QLatin1String(code)},
                 {QStringLiteral("D"), QLatin1String(desc)}});
    for (const auto& [bank, branch, name] : {std::tuple{"7171", "001", "DBS Bank Ltd"},
                                             std::tuple{"7339", "501", "Oversea-Chinese Banking Corporation Ltd"},
                                             std::tuple{"7375", "001", "United Overseas Bank Ltd"}})
        if (!exists(db, QStringLiteral("SELECT COUNT(*) FROM PAY_BANK WHERE BANK_ID=:B AND BANK_BRANCH=:R"),
                    {{QStringLiteral("B"), QLatin1String(bank)}, {QStringLiteral("R"), QLatin1String(branch)}}))
            run(db, QStringLiteral("INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES (:B, :R, :N)"),
                {{QStringLiteral("B"), QLatin1String(bank)}, {QStringLiteral("R"), QLatin1String(branch)},
                 {QStringLiteral("N"), QLatin1String(name)}});
}

// The levy classes of the year: each class, category and part of the year
// with the rates of its newest year before it (the template holds the full
// table of one year and the rows of later years whose rates changed).
void ensureLevyClasses(db::Database& db, int year)
{
    const QString y = QString::number(year);
    if (exists(db, QStringLiteral("SELECT COUNT(*) FROM FW_LEVY WHERE [YEAR]=:Y"), {{QStringLiteral("Y"), y}}))
        return;
    db::Query rows(db, QStringLiteral("SELECT [CLASS], CATEGORY, PERIOD_PART, [DESC], MAX_PER_MTH, DAILY_RATE FROM FW_LEVY "
                                      "WHERE [YEAR] < :Y ORDER BY [YEAR] DESC, [CLASS], CATEGORY, PERIOD_PART"));
    rows.bind(QStringLiteral("Y"), y);
    QSet<QString> done;
    QList<QList<db::Value>> newest;
    for (rows.open(); !rows.eof(); rows.next()) {
        const QString key = rows.text(QStringLiteral("CLASS")) + QLatin1Char('|') + rows.text(QStringLiteral("CATEGORY"))
                            + QLatin1Char('|') + rows.text(QStringLiteral("PERIOD_PART"));
        if (done.contains(key))
            continue;
        done.insert(key);
        QList<db::Value> row;
        for (int i = 0; i < 6; ++i)
            row << rows.value(i);
        newest << row;
    }
    rows.close();
    db::Query insert(db, QStringLiteral("INSERT INTO FW_LEVY ([YEAR], [CLASS], CATEGORY, PERIOD_PART, [DESC], MAX_PER_MTH, "
                                        "DAILY_RATE) VALUES (:Y, :C, :G, :P, :D, :M, :R)"));
    for (const QList<db::Value>& row : newest) {
        insert.bind(QStringLiteral("Y"), y).bind(QStringLiteral("C"), row[0]).bind(QStringLiteral("G"), row[1]);
        insert.bind(QStringLiteral("P"), row[2]).bind(QStringLiteral("D"), row[3]).bind(QStringLiteral("M"), row[4]);
        insert.bind(QStringLiteral("R"), row[5]);
        insert.exec();
    }
}

// The standard pay group of a year: Monday to Friday, the company's rate
// formulas, its twelve periods, its day calendar and the working days of
// every period.
void addPayGroupYear(db::Database& db, int year, const QString& loginYear)
{
    const QString group = QLatin1String(kDemoPayGroup);
    if (!setup::PayGroupExists(db, group, year)) {
        db::Query para(db, QStringLiteral("SELECT * FROM PAYPARA1 WHERE [YEAR]=:Y"));
        para.bind(QStringLiteral("Y"), loginYear);
        para.open();
        db::Table hdr(db, QStringLiteral("PGRP_HDR"));
        hdr.setIndex(QStringLiteral("PAY_GROUP"));
        hdr.open();
        hdr.append();
        hdr.setValue(QStringLiteral("PAY_GROUP"), group);
        setup::SetNewPayGroupDefaults(hdr, year, para.eof() ? nullptr : &para);
        for (int w = 1; w <= 4; ++w)
            for (const char* d : {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"}) {
                const bool weekend = QLatin1String(d) == QLatin1String("SAT") || QLatin1String(d) == QLatin1String("SUN");
                hdr.setValue(QStringLiteral("%1_%2").arg(QLatin1String(d)).arg(w),
                             weekend ? QStringLiteral("O") : QStringLiteral("F"));
            }
        setup::PrepareHeaderForSave(hdr);
        hdr.post();
    }
    setup::BuildPeriodsAndWorkDays(db, group, year, true, loginYear);
}

} // namespace

DemoMonths DemoMonthsOf(QDate today)
{
    DemoMonths m;
    m.year = today.year();
    const int month = qMax(today.month(), 2);
    m.demoPeriod = periodOf(m.year, month);
    m.paidPeriod = periodOf(m.year, month - 1);
    return m;
}

QStringList DemoEmployeeCodes()
{
    return {QStringLiteral("D001"), QStringLiteral("D002"), QStringLiteral("D003")};
}

void AddDemoPayroll(db::Database& db, const DemoMonths& months, const QString& userId)
{
    if (exists(db, QStringLiteral("SELECT COUNT(*) FROM EMPLOYEE WHERE EMP_NO=:E"),
               {{QStringLiteral("E"), DemoEmployeeCodes().first()}}))
        return;
    const int year = months.year;
    const QString y = QString::number(year);
    {
        db::Transaction t(db);
        writeCompanyParameters(db, y);
        writeCodes(db);
        ensureLevyClasses(db, year);
        t.commit();
    }
    // The year before as well: a run looks back on the period before its own.
    addPayGroupYear(db, year - 1, y);
    addPayGroupYear(db, year, y);
    if (!exists(db, QStringLiteral("SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR]=:Y"), {{QStringLiteral("Y"), y}}))
        newyear::LoadCpfRateTable(db, year);

    employee::EmployeeSession session;
    session.userId = userId;
    session.loginPeriod = months.paidPeriod;
    employee::SetupPayGroupCalendar calendar(db);
    employee::EmployeeStore store(db, session, &calendar);
    employee::NewEmployeeContext ctx;
    ctx.userId = userId;
    ctx.today = QDate(year, months.paidPeriod.right(2).toInt(), 1);
    {
        // What the employee form gives a new employee: the standard group's terms.
        db::Query g(db, QStringLiteral("SELECT DAILR_RATE_FORMULA, NPL_FORMULA, OT_FORMULA, DAY_WORKPERWEEK, "
                                       "HOUR_WORKPERYEAR FROM PGRP_HDR WHERE PAY_GROUP=:G AND [YEAR]=:Y"));
        g.bind(QStringLiteral("G"), QLatin1String(kDemoPayGroup)).bind(QStringLiteral("Y"), year);
        g.open();
        ctx.stdPayGroup = employee::PayGroupDefaults{
            g.text(QStringLiteral("DAILR_RATE_FORMULA")), g.text(QStringLiteral("NPL_FORMULA")),
            g.text(QStringLiteral("OT_FORMULA")), g.value(QStringLiteral("DAY_WORKPERWEEK")).asDouble(),
            g.value(QStringLiteral("HOUR_WORKPERYEAR")).asDouble()};
    }
    const employee::EmployeeFields defaults = employee::newEmployeeDefaults(ctx);

    const DemoEmployee employees[] = {
        {"D001", "ALICE TAN", "S8812345Z", "F", "CHIN", 3200, QDate(1988, 4, 12), 3, 2, "CORP", "FIN", "MGR", "7171",
         "001", "0271234567", {{"TRANS", 20000}, {"UNION", -1000}}},
        {"D002", "BALA KUMAR", "S9512345G", "M", "INDI", 4500, QDate(1995, 1, 20), 1, 7, "OPS", "SAL", "STAFF", "7339",
         "501", "501234567001", {{"MEAL", 15000}}},
        {"D003", "CHLOE LIM", "T0012345A", "F", "CHIN", 2800, QDate(2000, 9, 30), 2, 11, "OPS", "ADM", "STAFF", "7375",
         "001", "3511234567", {{"TRANS", 12050}, {"MEAL", 8000}}},
    };
    for (const DemoEmployee& d : employees) {
        employee::NewEmployee e;
        e.fields = defaults;
        auto set = [&e](const char* field, const db::Value& value) { e.fields[QLatin1String(field)] = value; };
        set("EMP_NO", QLatin1String(d.code));
        set("EMP_NAME", QLatin1String(d.name));
        set("NEW_IC", QLatin1String(d.nric));
        set("SEX", QLatin1String(d.sex));
        set("SEX_TITLE", QLatin1String(d.sex) == QLatin1String("M") ? QStringLiteral("Mr") : QStringLiteral("Ms"));
        set("RACE_CODE", QLatin1String(d.race));
        set("PAY_TYPE", QLatin1String(kDemoPayType));
        set("PAY_GROUP", QLatin1String(kDemoPayGroup));
        // The CPF rates go by age: without a birth date the oldest rates apply.
        set("DOB", d.dob);
        set("HIRED_DATE", QDate(year - d.hiredYearsBack, d.hiredMonth, 1));
        set("DIVISION_CODE", QLatin1String(d.division));
        set("DEPARTMENT_CODE", QLatin1String(d.department));
        set("CATEGORY_CODE", QLatin1String(d.category));
        set("BANK_ID", QLatin1String(d.bank));
        set("BANK_BRANCH_CODE", QLatin1String(d.branch));
        set("BANK_AC_NO", QLatin1String(d.account));
        set("FUND_LEVY", QStringLiteral("CLASS1"));
        e.oldSalary = Money::fromUnits(d.salary);
        store.create(e);

        db::Transaction t(db);
        for (const auto& [code, cents] : d.itemCents)
            run(db, QStringLiteral("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT, IS_PAY_MONTHLY, IS_RECURRING) "
                                   "VALUES (:E, :C, :A, 'T', 'T')"),
                {{QStringLiteral("E"), QLatin1String(d.code)}, {QStringLiteral("C"), QLatin1String(code)},
                 {QStringLiteral("A"), Money::fromCents(cents)}});
        t.commit();
    }

    // The month before the demo month is paid already.
    ui::ScriptedPrompt quiet;
    ui::CountingProgress progress;
    PayDemoMonth(db, months.paidPeriod, userId, quiet, progress);
}

void SeedDemoBackPay(db::Database& db, const DemoMonths& months)
{
    const QString y = QString::number(months.year);
    const QDate progressed(months.year, months.paidPeriod.right(2).toInt(), 15);
    const QDate effective(months.year, months.demoPeriod.right(2).toInt(), 1);
    if (exists(db, QStringLiteral("SELECT COUNT(*) FROM EMP_PROS WHERE EMP_CODE='D001' AND PAY_EFFECTIVE_DATE=:D"),
               {{QStringLiteral("D"), effective}}))
        return;
    db::Transaction t(db);
    for (const auto& [code, desc, fund] : {std::tuple{"BACK", "Back pay", "O"}, std::tuple{"BACKNCPF", "Back pay above OW ceiling", "N"}})
        if (!exists(db, QStringLiteral("SELECT COUNT(*) FROM ALLOWNCE WHERE [YEAR]=:Y AND ALLOW_CODE=:C"),
                    {{QStringLiteral("Y"), y}, {QStringLiteral("C"), QLatin1String(code)}}))
            run(db, QStringLiteral("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES (:Y, :C, :D, :F)"),
                {{QStringLiteral("Y"), y}, {QStringLiteral("C"), QLatin1String(code)},
                 {QStringLiteral("D"), QLatin1String(desc)}, {QStringLiteral("F"), QLatin1String(fund)}});
    run(db, QStringLiteral("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, PROGRESSION_DATE, CODE, OLD_SALARY, "
                           "INCREMENT_AMT, NEW_SALARY, PERCENT, SALTYPE, REASONS) "
                           "VALUES ('D001', :EFF, :PRO, 'INC', 3200, 300, 3500, 100, 'M', 'Annual increment')"),
        {{QStringLiteral("EFF"), effective}, {QStringLiteral("PRO"), progressed}});
    t.commit();
}

void AddDemoNoPayLeave(db::Database& db, const DemoMonths& months)
{
    const int month = months.demoPeriod.right(2).toInt();
    QDate day(months.year, month, 1);
    while (day.dayOfWeek() > 5)
        day = day.addDays(1);
    if (exists(db, QStringLiteral("SELECT COUNT(*) FROM LEAV_TRX WHERE EMPCODE='D002' AND LEAVE_CODE='NPL' AND [DATE]=:D"),
               {{QStringLiteral("D"), day}}))
        return;
    db::Transaction t(db);
    for (int year : {months.year - 1, months.year}) {
        for (int m = 1; m <= 12; ++m) {
            const QString period = periodOf(year, m);
            if (exists(db, QStringLiteral("SELECT COUNT(*) FROM PGRP_TRX WHERE PAY_GROUP='LEAVE' AND PERIOD=:P"),
                       {{QStringLiteral("P"), period}}))
                continue;
            const QDate start(year, m, 1);
            run(db, QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, TOTAL, START_DATE, MID_DATE, END_DATE) "
                                   "VALUES ('LEAVE', :Y, :P, 0, :S, :M, :E)"),
                {{QStringLiteral("Y"), year}, {QStringLiteral("P"), period}, {QStringLiteral("S"), start},
                 {QStringLiteral("M"), start.addDays(14)}, {QStringLiteral("E"), start.addMonths(1).addDays(-1)}});
        }
    }
    run(db, QStringLiteral("UPDATE PAYPARA1 SET LINK_LEAVE='T' WHERE [YEAR]=:Y"),
        {{QStringLiteral("Y"), QString::number(months.year)}});
    if (!exists(db, QStringLiteral("SELECT COUNT(*) FROM CUSTOM WHERE MODULE='AUTONPL' AND PARAMETER='AUTONPL'"), {}))
        run(db, QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('AUTONPL', 'AUTONPL', 'AUTONPL')"));
    if (!exists(db, QStringLiteral("SELECT COUNT(*) FROM CODE WHERE CATEGORY='LEA' AND CODE='NPL'"), {}))
        run(db, QStringLiteral("INSERT INTO CODE (CODE, CATEGORY, [DESC]) VALUES ('NPL', 'LEA', 'NO PAY LEAVE')"));
    const int id = day.toString(QStringLiteral("yyyyMMdd")).toInt();
    const QString period = periodOf(months.year, month);
    run(db, QStringLiteral("INSERT INTO EMPLEAVE (ID, EMPCODE, LEAVE_CODE, START_DATE, END_DATE, [DAY], [HOUR], AMPM, APRROVED, "
                           "STATUS, REMARKS, PERIOD, [YEAR], [MONTH]) VALUES (:ID, 'D002', 'NPL', :D, :D, 1, 0, '', 'Y', 'A', "
                           "'PERSONAL MATTERS', :Y, :Y, :M)"),
        {{QStringLiteral("ID"), id}, {QStringLiteral("D"), day}, {QStringLiteral("Y"), QString::number(months.year)},
         {QStringLiteral("M"), period.right(2)}});
    run(db, QStringLiteral("INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], [HOUR], APPROVED, STATUS, C_L_TYPE, "
                           "[YEAR], [MONTH], PERIOD, CYCLE) VALUES ('NPL', 'D002', :D, :ID, 1, 0, 'Y', 'A', 'C', :Y, :M, "
                           ":P, 'E')"),
        {{QStringLiteral("D"), day}, {QStringLiteral("ID"), id}, {QStringLiteral("Y"), months.year},
         {QStringLiteral("M"), month}, {QStringLiteral("P"), period}});
    t.commit();
}

QList<DemoPayLine> PayDemoMonth(db::Database& db, const QString& period, const QString& userId, ui::Prompt& prompt,
                                ui::Progress& progress)
{
    common::Session s;
    s.Db = &db;
    s.UserId = userId;
    s.EditCycle = QStringLiteral("E");
    s.QueryCode = QStringLiteral("ALL");
    s.setPeriod(period);

    payrun::PayRunOptions options;
    options.period = period;
    options.runCode = QStringLiteral("E");
    options.runYear = period.left(4).toInt();
    options.processDescription = QStringLiteral(" - [Process :  ]");
    options.employeeCodes = payrun::SelectRunEmployees(payrun::RunLogonOf(s), QString());
    // The demo pays its month again each time it is started.
    options.askBeforeRerun = false;

    payrun::PayRunSession session;
    session.userId = userId;
    session.sessionYear = period.left(4);
    session.leaveYear = session.sessionYear;
    session.programVersion = common::ProgramDatabaseVersion();
    session.shortDateFormat = db::Query::scalar(db, QStringLiteral("SELECT G_DATEFORMAT FROM PAYPARA1 WHERE [YEAR]=:Y"),
                                                {{QStringLiteral("Y"), session.sessionYear}})
                                  .asString();
    if (session.shortDateFormat.isEmpty())
        session.shortDateFormat = QStringLiteral("dd/MM/yyyy");

    payrun::ProgramPayRunSteps steps(db, prompt);
    const payrun::PayRunResult result = payrun::runPayroll(db, session, options, steps.steps(), prompt, progress);
    if (!result.failures.isEmpty())
        throw Error(QStringLiteral("Employee# ") + result.failures.first().empCode + QStringLiteral(" not paid: ")
                    + result.failures.first().message);
    if (result.aborted)
        throw Error(QStringLiteral("The pay run of ") + period + QStringLiteral(" was stopped."));

    QList<DemoPayLine> lines;
    db::Query q(db, QStringLiteral("SELECT H.GROSS_WAGE, H.CPFEMPEE, H.CPFEMPER, H.SDF, H.NETT_WAGE, E.EMP_NAME "
                                   "FROM P_HTRX H LEFT JOIN EMPLOYEE E ON E.EMP_NO = H.EMPCODE "
                                   "WHERE H.EMPCODE=:E AND H.PERIOD=:P AND H.CYCLE='E'"));
    for (const QString& code : options.employeeCodes) {
        q.bind(QStringLiteral("E"), code).bind(QStringLiteral("P"), period);
        q.open();
        if (!q.eof())
            lines.append({code, q.text(QStringLiteral("EMP_NAME")), q.money(QStringLiteral("GROSS_WAGE")),
                          q.money(QStringLiteral("CPFEMPEE")).abs(), q.money(QStringLiteral("CPFEMPER")).abs(),
                          q.money(QStringLiteral("SDF")), q.money(QStringLiteral("NETT_WAGE"))});
        q.close();
    }
    return lines;
}

QString FormatPayTable(const QString& period, const QList<DemoPayLine>& lines)
{
    const QString amount = QStringLiteral("#,##0.00");
    auto row = [](const QStringList& cells) {
        static const int widths[] = {-8, -22, 12, 14, 14, 9, 12};
        QStringList out;
        for (int i = 0; i < cells.size(); ++i)
            out << (widths[i] < 0 ? cells[i].leftJustified(-widths[i]) : cells[i].rightJustified(widths[i]));
        return out.join(QLatin1Char(' ')).trimmed() + QLatin1Char('\n');
    };
    QString text = QStringLiteral("Monthly pay run of %1/%2\n").arg(period.right(2), period.left(4));
    text += row({QStringLiteral("Employee"), QStringLiteral("Name"), QStringLiteral("Gross"), QStringLiteral("CPF employee"),
                 QStringLiteral("CPF employer"), QStringLiteral("SDF"), QStringLiteral("Nett")});
    Money gross, ee, er, sdf, nett;
    for (const DemoPayLine& l : lines) {
        text += row({l.empNo, l.name, common::formatMoney(amount, l.gross), common::formatMoney(amount, l.cpfEmployee),
                     common::formatMoney(amount, l.cpfEmployer), common::formatMoney(amount, l.sdf),
                     common::formatMoney(amount, l.nett)});
        gross += l.gross;
        ee += l.cpfEmployee;
        er += l.cpfEmployer;
        sdf += l.sdf;
        nett += l.nett;
    }
    text += row({QStringLiteral("Total"), QStringLiteral("%1 employees").arg(lines.size()), common::formatMoney(amount, gross),
                 common::formatMoney(amount, ee), common::formatMoney(amount, er), common::formatMoney(amount, sdf),
                 common::formatMoney(amount, nett)});
    return text;
}

} // namespace velto::app
