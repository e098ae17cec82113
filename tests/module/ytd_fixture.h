#pragma once
// A company for the year-to-date editor, the time-clock layout and the
// account codes: the pay tables the editor writes, the year's set-up
// (overtime, shift and allowance codes, pay-group periods), employees
// visible to user "U1", and the command's context at a login period.

#include "module/module_context.h"
#include "module/tables.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "support/db_fixture.h"

#include <QDate>
#include <QWidget>
#include <gtest/gtest.h>

namespace velto::test {

// An amount as written: "33.34".
inline Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

class YtdTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        module::registerProgramTables();
        createTables({"EMPLOYEE", "EMPSERV", "CODE", "CUSTOM", "PAYPARA1", "PGRP_TRX", "PASSTBL", "PPARA_OT", "PPARA_SF",
                      "ALLOWNCE", "YTDPHTX", "YTDAW", "YTDDTL", "P_HTRX", "P_DTRXAW", "P_DTRXOT", "P_DTRXSF", "P_DTRXRD",
                      "P_DTRXND", "P_DTRXNH", "P_DTRXAS", "YTDEMPL", "CPFMAX", "CPF", "CPFNEW2", "TCLKDTL", "PAY_BANK", "USERAUDIT"});
    }

    module::ModuleContext& context(int year, int month, const QString& option1 = QString(),
                                   const QString& option2 = QString())
    {
        module::ModuleRequest r;
        r.userId = QStringLiteral("U1");
        r.year = year;
        r.month = month;
        r.period = year * 100 + month;
        r.option1 = option1;
        r.option2 = option2;
        r.viewOnly = viewOnly_;
        ctx_ = std::make_unique<module::ModuleContext>(db(), prompt_, progress_, r);
        return *ctx_;
    }

    void run(const char* sql, std::initializer_list<std::pair<QString, db::Value>> params = {})
    {
        db::Query::run(db(), QString::fromUtf8(sql), params);
    }
    db::Value scalar(const char* sql, std::initializer_list<std::pair<QString, db::Value>> params = {})
    {
        return db::Query::scalar(db(), QString::fromUtf8(sql), params);
    }
    int count(const char* sql, std::initializer_list<std::pair<QString, db::Value>> params = {})
    {
        return int(scalar(sql, params).asInt());
    }
    Money money(const char* sql, std::initializer_list<std::pair<QString, db::Value>> params = {})
    {
        return scalar(sql, params).asMoney();
    }

    // An employee visible to U1.
    void employee(const char* empNo, const char* name, QDate hired, const char* fund = "CLASS1",
                  QDate termination = QDate(), const char* payGroup = "MTH")
    {
        run("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP, PAY_TYPE, IS_SEMI_MTH, FUND_LEVY, HIRED_DATE, "
            "TERMINATION_DATE, DOB) VALUES (:E, :N, :G, 'SE', 'F', :F, :H, :T, :D)",
            {{QStringLiteral("E"), QLatin1String(empNo)},
             {QStringLiteral("N"), QLatin1String(name)},
             {QStringLiteral("G"), QLatin1String(payGroup)},
             {QStringLiteral("F"), QLatin1String(fund)},
             {QStringLiteral("H"), hired},
             {QStringLiteral("T"), termination},
             {QStringLiteral("D"), QDate(1980, 6, 15)}});
        run("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'U1')", {{QStringLiteral("E"), QLatin1String(empNo)}});
    }
    // Calendar-month periods of the pay group for the year.
    void payYear(int year, const char* group = "MTH")
    {
        for (int m = 1; m <= 12; ++m) {
            const QDate start(year, m, 1);
            run("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, END_DATE) VALUES (:G, :Y, :P, :S, :E)",
                {{QStringLiteral("G"), QLatin1String(group)},
                 {QStringLiteral("Y"), year},
                 {QStringLiteral("P"), QStringLiteral("%1%2").arg(year).arg(m, 2, 10, QLatin1Char('0'))},
                 {QStringLiteral("S"), start},
                 {QStringLiteral("E"), start.addMonths(1).addDays(-1)}});
        }
    }
    void allowance(const char* year, const char* code, const char* desc, const char* fund)
    {
        run("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES (:Y, :C, :D, :F)",
            {{QStringLiteral("Y"), QLatin1String(year)},
             {QStringLiteral("C"), QLatin1String(code)},
             {QStringLiteral("D"), QLatin1String(desc)},
             {QStringLiteral("F"), QLatin1String(fund)}});
    }
    void right(const char* menu, const char* write)
    {
        run("INSERT INTO PASSTBL (ID, ITEMNO, MENU, WRITE_MODE, DELETE_MODE) VALUES ('U1', :I, :M, :W, '')",
            {{QStringLiteral("I"), ++rightNo_}, {QStringLiteral("M"), QLatin1String(menu)},
             {QStringLiteral("W"), QLatin1String(write)}});
    }

    template <class T>
    T* child(QWidget& form, const char* name)
    {
        T* w = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }

    ui::ScriptedPrompt prompt_;
    ui::CountingProgress progress_;
    std::unique_ptr<module::ModuleContext> ctx_;
    bool viewOnly_ = false;
    int rightNo_ = 0;
};

} // namespace velto::test
