// What the fund and levy editors keep is what the next pay run pays: a
// fund range and a levy amount changed through the forms, then a monthly
// run of the fixture company.

#include "pay_company.h"
#include "statutory_fixture.h"

#include "../payrun/run_options.h"
#include "module/statutory/forms/TFormCFTable.h"
#include "module/statutory/forms/TFormFWLevy.h"
#include "module/statutory/forms/statutory_openers.h"
#include "payengine/program_steps.h"
#include "payrun/pay_run.h"
#include "platform/db/schema.h"
#include "platform/ui/data/record_controller.h"

#include <QDialog>
#include <QTableView>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

class StatutoryRunTest : public StatutoryDbTest {
protected:
    void SetUp() override
    {
        StatutoryDbTest::SetUp();
        registerPayRunTables();
        db::createMissingTables(db());
        company_ = std::make_unique<PayCompany>(db(), 2026);
        db::Query::run(db(), qs("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES ('2026', 'CDAC', 'CDAC', 'N')"));
        company_->addCdacRates();
        db::Query::run(db(), qs("INSERT INTO FW_LEVY ([YEAR], CLASS, CATEGORY, PERIOD_PART, [DESC], MAX_PER_MTH, DAILY_RATE) VALUES "
                                "('2026', 'WPB', 'FWL', '1', 'WORK PERMIT', 300, 9.87), "
                                "('2026', 'WPB', 'FWL', '2', 'WORK PERMIT', 330, 10.85)"));
    }

    payrun::PayRunResult run(const QStringList& codes)
    {
        payrun::ProgramPayRunSteps steps(db(), prompt_);
        ui::CountingProgress progress;
        return payrun::runPayroll(db(), session_, monthRunOptions(codes), steps.steps(), prompt_, progress);
    }
    QString headerAmount(const char* emp, const char* column)
    {
        return db::Query::scalar(db(), qs("SELECT %1 FROM P_HTRX WHERE PERIOD = '202604' AND CYCLE = 'E' AND EMPCODE = :E")
                                           .arg(qs(column)),
                                 {{qs("E"), qs(emp)}})
            .asMoney()
            .toString(2);
    }
    QString item(const char* emp, const char* code)
    {
        return db::Query::scalar(db(), qs("SELECT AMOUNT FROM P_DTRXAW WHERE PERIOD = '202604' AND CYCLE = 'E' AND EMPCODE = :E "
                                          "AND ALLW_DED_CODE = :C"),
                                 {{qs("E"), qs(emp)}, {qs("C"), qs(code)}})
            .asMoney()
            .toString(2);
    }

    std::unique_ptr<PayCompany> company_;
    payrun::PayRunSession session_{qs("PAYROLL"), {}, qs("2026"), qs("2026")};
};

TEST_P(StatutoryRunTest, TheNextRunPaysTheFundAndLevyAmountsKeptInTheEditors)
{
    FixtureEmployee citizen;
    citizen.code = qs("C1");
    citizen.salary = amount("8500");
    citizen.hired = QDate(2020, 1, 6);
    company_->addEmployee(citizen);
    db::Query::run(db(), qs("UPDATE EMPLOYEE SET DOB = :D, RFUND_CODE1 = 'CDAC' WHERE EMP_NO = 'C1'"), {{qs("D"), QDate(1990, 6, 1)}});
    FixtureEmployee worker;
    worker.code = qs("W1");
    worker.salary = amount("1800");
    worker.hired = QDate(2024, 3, 1);
    worker.fundLevy = qs("WPB");
    company_->addEmployee(worker);
    db::Query::run(db(), qs("UPDATE EMPLOYEE SET DOB = :D, EMP_PASS_ISSUE_DATE = :I, EMP_PASS_EXPIRY = :X WHERE EMP_NO = 'W1'"),
                   {{qs("D"), QDate(1995, 1, 1)}, {qs("I"), QDate(2024, 3, 1)}, {qs("X"), QDate(2027, 2, 28)}});

    // Before: CDAC 3.00 on a wage above 7,500.00; levy 300.00 a month.
    payrun::PayRunResult r = run({qs("C1"), qs("W1")});
    ASSERT_EQ(r.processed, 2);
    ASSERT_EQ(item("C1", "CDAC"), qs("-3.00"));
    ASSERT_EQ(headerAmount("W1", "FWL"), qs("300.00"));

    module::OpenFundTableEditor(context(202604), [&](QDialog& d) {
        auto& f = static_cast<module::TFormCFTable&>(d);
        auto* cdac = f.findChild<QTableView*>(qs("wwDBGridCDAC"));
        const int last = cdac->model()->rowCount() - 1;
        ASSERT_EQ(cell(cdac, last, 2), qs("7500.01"));
        type(cdac, last, 4, qs("3.50"));
        prompt_.answerYes(qs("Data Changed, Save Record ?"));
        d.accept();
    });
    module::OpenLevyTableEditor(context(202604), [&](QDialog& d) {
        auto& f = static_cast<module::TFormFWLevy&>(d);
        QAbstractItemModel* m = f.grid()->model();
        int row = -1;
        for (int i = 0; i < m->rowCount(); ++i)
            if (cell(f.grid(), i, 0) == qs("WPB") && cell(f.grid(), i, 4) == qs("1"))
                row = i;
        ASSERT_GE(row, 0);
        type(f.grid(), row, 3, qs("450"));
        type(f.grid(), row, 2, qs("14.80"));
        prompt_.answerYes(qs("Data modified , Save ?"));
        d.accept();
    });
    EXPECT_EQ(prompt_.pendingAnswers(), 0);

    r = run({qs("C1"), qs("W1")});
    ASSERT_EQ(r.processed, 2);
    EXPECT_EQ(item("C1", "CDAC"), qs("-3.50"));
    EXPECT_EQ(headerAmount("W1", "FWL"), qs("450.00"));
}

VELTO_DB_TEST_SUITE(StatutoryRunTest);

} // namespace
} // namespace velto::test
