#pragma once
// The fixture company of the recalculation tests: the pay-run catalogue,
// the standard employees of April 2026, and helpers that run the month,
// recalculate records and read whole records back.

#include "pay_company.h"
#include "support/db_fixture.h"

#include "dbupgrade/tables.h"
#include "payrun/pay_run.h"
#include "payengine/program_steps.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"

#include <QStringList>

#include <algorithm>
#include <memory>

namespace velto::test {

inline QString rtext(const char* text) { return QString::fromLatin1(text); }
inline QString q(const char* text) { return rtext(text); }

class RecalcCompanyTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerPayRunTables();
        statutory::registerTables();
        dbupgrade::registerTables();
        db::createMissingTables(db());
        company_ = std::make_unique<PayCompany>(db(), 2026);
    }

    PayCompany& co() { return *company_; }

    payrun::PayRunOptions options(const QStringList& codes, const char* runCode = "E") const
    {
        payrun::PayRunOptions o;
        o.period = rtext("202604");
        o.runCode = rtext(runCode);
        o.runYear = 2026;
        o.processDescription = rtext(" - [Process :  ]");
        o.employeeCodes = codes;
        o.askBeforeRerun = false;
        return o;
    }

    payrun::PayRunResult run(const QStringList& codes, const char* processOption = "0")
    {
        payrun::PayRunOptions o = options(codes);
        o.processOption = rtext(processOption);
        ui::CountingProgress progress;
        payrun::ProgramPayRunSteps steps(db(), prompt_);
        return payrun::runPayroll(db(), session_, o, steps.steps(), prompt_, progress);
    }

    // Recalculates each employee's April record in a transaction of its own.
    QList<bool> recalculate(const QStringList& codes)
    {
        payrun::ProgramPayRunSteps steps(db(), prompt_);
        payrun::PayRecordRecalculation r(db(), session_, options(codes), steps.steps(), prompt_);
        QList<bool> computed;
        for (const QString& c : codes) {
            db::Transaction t(db());
            computed << r.RecalculateEmployee(c);
            t.commit();
        }
        return computed;
    }

    // Every row of the run's record tables for the employee, each as its
    // table and its columns (the surrogate key left out), sorted.
    QStringList record(const QString& emp)
    {
        QStringList out;
        for (const char* table : {"P_HTRX", "P_DTRXAW", "P_DTRXOT", "P_DTRXSF", "P_DTRXRD", "P_DTRXND", "P_DTRXNH", "P_DTRXAS",
                                  "P_DTRXLV", "YTDEMPL", "BANKTRX"}) {
            db::Query q(db(), rtext("SELECT * FROM %1 WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E").arg(rtext(table)));
            q.bind(rtext("E"), emp);
            for (q.open(); !q.eof(); q.next()) {
                QStringList cells{rtext(table)};
                for (int i = 0; i < q.columnCount(); ++i) {
                    const QString name = q.columnNames().at(i).toUpper();
                    if (name != QLatin1String("RID"))
                        cells << name + rtext("=") + q.value(i).asString();
                }
                out << cells.join(rtext(" "));
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    QString headerValue(const char* emp, const char* column)
    {
        return db::Query::scalar(db(), rtext("SELECT %1 FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE=:E")
                                           .arg(rtext(column)),
                                 {{rtext("E"), rtext(emp)}})
            .asMoney()
            .toString(2);
    }

    QStringList column(const QString& sql)
    {
        QStringList out;
        db::Query r(db(), sql);
        for (r.open(); !r.eof(); r.next()) {
            QStringList cells;
            for (int i = 0; i < r.columnCount(); ++i)
                cells << r.value(i).asString().trimmed();
            out << cells.join(rtext(" "));
        }
        return out;
    }

    static QString failures(const payrun::PayRunResult& r)
    {
        QStringList out;
        for (const payrun::PayRunFailure& f : r.failures)
            out << f.empCode + rtext(": ") + f.message;
        return out.join(rtext(" | "));
    }

    ui::ScriptedPrompt prompt_;
    std::unique_ptr<PayCompany> company_;
    payrun::PayRunSession session_ = [] {
        payrun::PayRunSession s;
        s.userId = rtext("PAYROLL");
        s.sessionYear = rtext("2026");
        s.leaveYear = rtext("2026");
        return s;
    }();
};

} // namespace velto::test
