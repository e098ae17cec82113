#pragma once
// The company the pay-run benchmarks measure on: made by company creation
// (bench_company.h), then given the set-up of the year the generated
// employees are paid under: no links to leave or claims, no lock, a hire
// or leaver paid the working days of the run's working days, the year's CPF
// rates, the pay group "MTH" with one period a month (start the 1st, mid the
// 15th, end the last day; week rows of the group "WEEKLY" for each month),
// 8 daily hours for the pay types "S", "D" and "H", and the allowance codes
// "TRANS" (transport), "MEAL" and "UNION" (a deduction). An employee gets a
// career row with his salary, his recurring items and, when asked, a
// Monday-to-Friday calendar.

#include "bench_company.h"

#include "newyear/cpf_rate_table.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <tuple>

namespace velto::bench {

struct PayItem {
    QString code;       // an allowance code of the year
    Money amount;       // negative for a deduction
};

struct PayEmployee {
    QString code;
    QString payType = QStringLiteral("S");   // S monthly, D daily, H hourly
    Money salary;       // the month's salary, or the day or hour rate
    QDate hired;
    QList<PayItem> items;
};

class PayRunCompany {
public:
    PayRunCompany(db::Database& db, int year)
        : db_(db)
        , year_(year)
    {
        createCompany(db, year);
        const QString y = QString::number(year);
        db::Transaction t(db);
        setCompanyParameters(db, {{QStringLiteral("ANNUALCODE"), QStringLiteral("ANNUAL")}});
        setYearParameters(db, year,
                          {{QStringLiteral("COMPANY"), QStringLiteral("BENCH PTE LTD")},
                           {QStringLiteral("LINK_LEAVE"), QStringLiteral("F")},
                           {QStringLiteral("LINK_CLAIM"), QStringLiteral("F")},
                           {QStringLiteral("CODE10"), QStringLiteral("F")},
                           {QStringLiteral("LOCK"), QStringLiteral("F")},
                           {QStringLiteral("LOCKPERIOD"), QString()},
                           {QStringLiteral("G_DATEFORMAT"), QStringLiteral("dd/MM/yyyy")},
                           {QStringLiteral("IS_HIRE_TRMT_PRORATE"), QStringLiteral("T")},
                           {QStringLiteral("HIRE_TERMINATE_PRORATE"), QStringLiteral("1")}});
        // The benchmark's own pay groups, hours and items replace any of the
        // same keys creation seeded.
        db::Query::run(db, QStringLiteral("DELETE FROM PGRP_TRX WHERE PAY_GROUP IN ('MTH', 'WEEKLY')"));
        db::Query::run(db, QStringLiteral("DELETE FROM PPARA_DR WHERE [YEAR] = :Y AND DAY_DESC IN ('S', 'D', 'H')"),
                       {{QStringLiteral("Y"), y}});
        db::Query::run(db, QStringLiteral("DELETE FROM ALLOWNCE WHERE [YEAR] = :Y AND ALLOW_CODE IN ('TRANS', 'MEAL', 'UNION')"),
                       {{QStringLiteral("Y"), y}});
        for (const char* type : {"S", "D", "H"})
            db::Query::run(db, QStringLiteral("INSERT INTO PPARA_DR ([YEAR], DAY_DESC, DAILY_HOUR) VALUES (:Y, :T, 8)"),
                           {{QStringLiteral("Y"), y}, {QStringLiteral("T"), QString::fromLatin1(type)}});
        // The periods of the year and of December before it, for the lookups
        // of the previous period.
        db::Query month(db, QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, TOTAL, START_DATE, MID_DATE, END_DATE) "
                                           "VALUES ('MTH', :Y, :P, 0, :S, :M, :E)"));
        db::Query week(db, QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, TOTAL, START_DATE, MID_DATE, END_DATE) "
                                          "VALUES ('WEEKLY', :Y, :P, :W, :S, :E, :E)"));
        for (int i = 0; i <= 12; ++i) {
            const QDate start = i == 0 ? QDate(year - 1, 12, 1) : QDate(year, i, 1);
            const QString period = start.toString(QStringLiteral("yyyyMM"));
            month.bind(QStringLiteral("Y"), start.year()).bind(QStringLiteral("P"), period).bind(QStringLiteral("S"), start);
            month.bind(QStringLiteral("M"), start.addDays(14)).bind(QStringLiteral("E"), start.addMonths(1).addDays(-1));
            month.exec();
            for (int w = 1; w <= 4 && i > 0; ++w) {
                week.bind(QStringLiteral("Y"), year).bind(QStringLiteral("P"), period).bind(QStringLiteral("W"), w);
                week.bind(QStringLiteral("S"), start.addDays(7 * (w - 1))).bind(QStringLiteral("E"), start.addDays(7 * w - 1));
                week.exec();
            }
        }
        db::Query item(db, QStringLiteral("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, IS_RECURRING) "
                                          "VALUES (:Y, :C, :D, :F, 'T')"));
        for (const auto& [code, desc, fund] : {std::tuple{"TRANS", "Transport", "O"}, std::tuple{"MEAL", "Meal", "O"},
                                              std::tuple{"UNION", "Union fee", "N"}}) {
            item.bind(QStringLiteral("Y"), y).bind(QStringLiteral("C"), QString::fromLatin1(code));
            item.bind(QStringLiteral("D"), QString::fromLatin1(desc)).bind(QStringLiteral("F"), QString::fromLatin1(fund));
            item.exec();
        }
        t.commit();
        newyear::LoadCpfRateTable(db, year);
    }

    int year() const { return year_; }

    // Writes the employee (a citizen paid by the month's days), his career
    // row effective on the hire date, his recurring items of the whole year
    // and, unless withCalendar is false, his calendar from the December
    // before to the year's end. Within the caller's transaction if any.
    void addEmployee(const PayEmployee& e, bool withCalendar = true)
    {
        db::Transaction t(db_);
        db::Query::run(db_, QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_TYPE, PAY_GROUP, IS_SEMI_MTH, HIRED_DATE, "
                                           "HRS_WORK_PERYEAR, DAY_WORK_PERWEEK, DAYRATE_FMLR_CODE, NPLRATE_FMLR_CODE, FUND_LEVY) "
                                           "VALUES (:E, :N, :T, 'MTH', 'F', :H, 2080, 5, '3', '3', 'CLASS1')"),
                       {{QStringLiteral("E"), e.code}, {QStringLiteral("N"), QStringLiteral("Employee ") + e.code},
                        {QStringLiteral("T"), e.payType}, {QStringLiteral("H"), e.hired}});
        db::Query::run(db_, QStringLiteral("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, PROGRESSION_DATE, CODE, OLD_SALARY, "
                                           "INCREMENT_AMT, NEW_SALARY, [PERCENT]) VALUES (:E, :D, :D, 'NEW', 0, :S, :S, 100)"),
                       {{QStringLiteral("E"), e.code}, {QStringLiteral("D"), e.hired}, {QStringLiteral("S"), e.salary}});
        for (const PayItem& item : e.items)
            db::Query::run(db_, QStringLiteral("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT, IS_PAY_MONTHLY, START_MTH, START_YEAR, "
                                               "END_MTH, END_YEAR, IS_RECURRING) VALUES (:E, :C, :A, 'T', 1, :Y, 12, :Y, 'T')"),
                           {{QStringLiteral("E"), e.code}, {QStringLiteral("C"), item.code}, {QStringLiteral("A"), item.amount},
                            {QStringLiteral("Y"), year_}});
        t.commit();
        if (withCalendar)
            addCalendar({e.code}, QDate(year_ - 1, 12, 1), QDate(year_, 12, 31));
    }

    // The calendar of a date range for many employees at once (working days
    // Monday to Friday), a few hundred rows a statement.
    void addCalendar(const QStringList& codes, QDate from, QDate to)
    {
        constexpr int kRows = 200;
        db::Transaction t(db_);
        QList<db::Value> values;
        const auto flush = [&] {
            if (values.isEmpty())
                return;
            const int rows = int(values.size() / 3);
            QStringList tuples;
            for (int r = 0; r < rows; ++r)
                tuples << QStringLiteral("(:E%1, :D%1, :W%1)").arg(r);
            db::Query q(db_, QStringLiteral("INSERT INTO EMP_CLD (EMP_NO, [DATE], WORKCODE) VALUES ") + tuples.join(u','));
            for (int r = 0; r < rows; ++r) {
                q.bind(QStringLiteral("E%1").arg(r), values[3 * r]);
                q.bind(QStringLiteral("D%1").arg(r), values[3 * r + 1]);
                q.bind(QStringLiteral("W%1").arg(r), values[3 * r + 2]);
            }
            q.exec();
            values.clear();
        };
        for (const QString& code : codes)
            for (QDate d = from; d <= to; d = d.addDays(1)) {
                values << db::Value(code) << db::Value(d)
                       << db::Value(d.dayOfWeek() <= 5 ? QStringLiteral("F") : QStringLiteral("O"));
                if (values.size() == 3 * kRows)
                    flush();
            }
        flush();
        t.commit();
    }

private:
    db::Database& db_;
    int year_;
};

} // namespace velto::bench
