#pragma once
// A small company for the career import: employees with career rows, the
// year's settings (date order, MVC), codes, wage codes and the user's
// EMPSERV rows, and the import's service for user "U1" in May 2024.

#include "common/tables.h"
#include "employee/tables.h"
#include "module/career/career_import.h"
#include "module/tables.h"
#include "payengine/tables.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "shell/company/tables.h"
#include "support/db_fixture.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace velto::test {

class CareerImportTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        payengine::registerTables();
        shell::registerTables();
        module::registerTables();
        createTables({"EMPLOYEE", "EMPLOYMT", "EMPSERV", "EMP_PROS", "CODE", "CUSTOM", "PAYPARA1", "USERAUDIT", "ERRORLOG",
                      "P_HIST1", "WAGECODE", "EXCELTEMPLATE", "PASSTBL", "LASTUPDREC"});
        run("INSERT INTO PAYPARA1 ([YEAR], G_DATEFORMAT, MVC, NVCROUND, CODE9, DEF_MVCP) VALUES ('2024', 'DD/MM/YYYY', '', '', '', 0)");
        ASSERT_TRUE(dir_.isValid());
    }

    module::CareerImportOptions options(qint64 period = 202405, bool mayDelete = true) const
    {
        module::CareerImportOptions o;
        o.userId = QStringLiteral("U1");
        o.year = int(period / 100);
        o.period = period;
        o.mayDelete = mayDelete;
        return o;
    }
    module::CareerImport& service(qint64 period = 202405, bool mayDelete = true)
    {
        service_ = std::make_unique<module::CareerImport>(db(), options(period, mayDelete));
        return *service_;
    }
    // Plans and posts the file; the plan is kept for the test to look at.
    module::CareerImportPlan import(module::CareerFormat format, const QByteArray& content, const char* name = "career.csv")
    {
        const QString path = file(name, content);
        module::CareerImportPlan plan = service().plan(path, format);
        service_->post(plan);
        return plan;
    }

    QString file(const char* name, const QByteArray& content)
    {
        const QString path = dir_.filePath(QLatin1String(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
        return path;
    }
    QString path(const char* name) const { return dir_.filePath(QLatin1String(name)); }

    void run(const char* sql, std::initializer_list<std::pair<QString, db::Value>> params = {})
    {
        db::Query::run(db(), QString::fromLatin1(sql), params);
    }
    db::Value scalar(const char* sql, std::initializer_list<std::pair<QString, db::Value>> params = {})
    {
        return db::Query::scalar(db(), QString::fromLatin1(sql), params);
    }
    int count(const char* sql, std::initializer_list<std::pair<QString, db::Value>> params = {})
    {
        return int(scalar(sql, params).asInt());
    }

    void employee(const char* empNo, const char* name = nullptr, bool visible = true)
    {
        run("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, SEX, DEPARTMENT_CODE) VALUES (:E, :N, 'M', 'HR')",
            {{QStringLiteral("E"), QLatin1String(empNo)}, {QStringLiteral("N"), QLatin1String(name ? name : empNo)}});
        run("INSERT INTO EMPLOYMT (EMP_NO) VALUES (:E)", {{QStringLiteral("E"), QLatin1String(empNo)}});
        if (visible)
            run("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'U1')", {{QStringLiteral("E"), QLatin1String(empNo)}});
    }
    struct Career {
        const char* empNo;
        QDate effective;
        const char* code = "INC";
        Money oldSalary, increment, newSalary;
        const char* department = "HR";
        const char* leaveType = "";
        const char* scale = "";
        Money nvc = Money(), nvcPercent = Money();
    };
    void career(const Career& c)
    {
        run("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, PROGRESSION_DATE, CODE, OLD_SALARY, INCREMENT_AMT, "
            "NEW_SALARY, DEPARTMENT, COMPANY, LEAVE_TYPE, SALARY_SCALE, NVC, NVCPERCENT, JOBLEVEL) "
            "VALUES (:E, :D, :D, :C, :O, :I, :N, :DEP, 'CO1', :L, :S, :NVC, :NP, 'L1')",
            {{QStringLiteral("E"), QLatin1String(c.empNo)},
             {QStringLiteral("D"), c.effective},
             {QStringLiteral("C"), QLatin1String(c.code)},
             {QStringLiteral("O"), c.oldSalary},
             {QStringLiteral("I"), c.increment},
             {QStringLiteral("N"), c.newSalary},
             {QStringLiteral("DEP"), QLatin1String(c.department)},
             {QStringLiteral("L"), QLatin1String(c.leaveType)},
             {QStringLiteral("S"), QLatin1String(c.scale)},
             {QStringLiteral("NVC"), c.nvc},
             {QStringLiteral("NP"), c.nvcPercent}});
    }
    void code(const char* category, const char* code, const char* selected = "")
    {
        run("INSERT INTO CODE (CATEGORY, CODE, [DESC], SELECTED) VALUES (:C, :K, :K, :S)",
            {{QStringLiteral("C"), QLatin1String(category)},
             {QStringLiteral("K"), QLatin1String(code)},
             {QStringLiteral("S"), QLatin1String(selected)}});
    }
    void mvc(const char* method, const char* rounding, const char* capMode, Money defaultPercent)
    {
        run("UPDATE PAYPARA1 SET MVC = :M, NVCROUND = :R, CODE9 = :C, DEF_MVCP = :P",
            {{QStringLiteral("M"), QLatin1String(method)},
             {QStringLiteral("R"), QLatin1String(rounding)},
             {QStringLiteral("C"), QLatin1String(capMode)},
             {QStringLiteral("P"), defaultPercent}});
    }

    // Every row of the tables an import may touch, to compare before and after.
    QStringList snapshot()
    {
        QStringList out;
        for (const char* t : {"EMP_PROS", "EMPLOYEE", "EMPLOYMT", "CODE", "USERAUDIT", "ERRORLOG", "P_HIST1"})
            out << rowsWithoutRid(db(), QStringLiteral("SELECT * FROM %1 ORDER BY RID").arg(QLatin1String(t)));
        return out;
    }

    struct Row {
        Money oldSalary, increment, newSalary;
        QString code, leaveType;
        QDate progression, effective;
    };
    QList<Row> rows(const char* empNo)
    {
        QList<Row> out;
        db::Query q(db(), QStringLiteral("SELECT * FROM EMP_PROS WHERE EMP_CODE = :E ORDER BY PAY_EFFECTIVE_DATE, ID"));
        q.bind(QStringLiteral("E"), QLatin1String(empNo));
        for (q.open(); !q.eof(); q.next())
            out.append({q.money(QStringLiteral("OLD_SALARY")), q.money(QStringLiteral("INCREMENT_AMT")),
                        q.money(QStringLiteral("NEW_SALARY")), q.text(QStringLiteral("CODE")),
                        q.text(QStringLiteral("LEAVE_TYPE")), q.date(QStringLiteral("PROGRESSION_DATE")),
                        q.date(QStringLiteral("PAY_EFFECTIVE_DATE"))});
        return out;
    }

    QTemporaryDir dir_;
    std::unique_ptr<module::CareerImport> service_;
};

inline Money M(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

} // namespace velto::test
