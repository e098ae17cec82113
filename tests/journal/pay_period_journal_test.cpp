// The pay-period journal over a company paid by the pay run: every line's
// total against the pay records it came from, to the cent.

#include "journal/journal_run.h"
#include "journal/employer_cpf.h"

#include "journal_company.h"
#include "support/db_fixture.h"

#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::journal;
using velto::test::m;

namespace {

class PayPeriodJournalTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        test::createJournalTables(db());
        co = std::make_unique<test::PayCompany>(db(), 2026);
        co->addStandardEmployees(4);
        db::createMissingTables(db());
        payApril();
        test::showEmployeesTo(db(), QStringLiteral("GLUSER"));
        test::showEmployeesTo(db(), QStringLiteral("OTHER"));
        // E1 costed 60/40 over two cost centres, the others wholly to CC1.
        db::Query q(db(), QStringLiteral("SELECT DISTINCT EMPCODE FROM P_HTRX WHERE PERIOD = '202604' ORDER BY EMPCODE"));
        for (q.open(); !q.eof(); q.next())
            paid << q.value(0).asString();
        for (const QString& e : paid) {
            if (e == QLatin1String("E1")) {
                addCost(e, "CC1", 60);
                addCost(e, "CC2", 40);
            } else {
                addCost(e, "CC1", 100);
            }
        }
        QStringList items;
        db::Query i(db(), QStringLiteral("SELECT DISTINCT ALLW_DED_CODE FROM P_DTRXAW WHERE PERIOD = '202604' ORDER BY 1"));
        for (i.open(); !i.eof(); i.next())
            items << i.value(0).asString();
        test::addStandardGlSetup(db(), items);
        // E2 is paid 70/30 into two accounts, the others into one.
        for (const QString& e : paid)
            addBank(e, "DBS", e == QLatin1String("E2") ? 70 : 100);
        addBank(QStringLiteral("E2"), "UOB", 30);
        prompt.clear();
    }

    void addBank(const QString& e, const char* bank, int percent)
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO EMP_BNK (EMP_CODE, BANK_ID, BANK_AC_NO, PERCENT) VALUES (:E, :B, :N, :P)"),
                       {{"E", e}, {"B", QString::fromLatin1(bank)}, {"N", e + QLatin1String(bank)}, {"P", double(percent)}});
    }

    void payApril() { test::payAprilByThePayRun(db(), prompt); }

    void addCost(const QString& e, const char* cc, int percent)
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, PERCENT) VALUES (:E, '202604', :C, :P)"),
                       {{"E", e}, {"C", QString::fromLatin1(cc)}, {"P", double(percent)}});
    }

    JournalResult runJournal(const QString& user = QStringLiteral("GLUSER"), bool trial = false,
                             const QString& glId = QStringLiteral("GL1"))
    {
        JournalDialogChoices c;
        c.glId = glId;
        c.period = QStringLiteral("202604");
        c.selectPeriod = kEndMonth;
        c.trialBalance = trial;
        common::UserContext u;
        u.userId = user;
        const JournalRunContext ctx = MakeJournalRunContext(db(), c, u);
        ui::CountingProgress progress;
        return RunPayPeriodJournal(ctx, prompt, progress);
    }

    Money payTotal(const char* fields) const
    {
        return db::Query::scalar(const_cast<PayPeriodJournalTest*>(this)->db(),
                                 QStringLiteral("SELECT SUM(%1) FROM P_HTRX WHERE PERIOD = '202604' AND CYCLE = 'E'")
                                     .arg(QLatin1String(fields)))
            .asMoney();
    }
    Money itemTotal() const
    {
        return db::Query::scalar(const_cast<PayPeriodJournalTest*>(this)->db(),
                                 QStringLiteral("SELECT SUM(AMOUNT) FROM P_DTRXAW WHERE PERIOD = '202604' AND CYCLE = 'E'"))
            .asMoney();
    }
    // Debits less credits of an account.
    static Money net(const JournalResult& r, const char* account) { return test::accountNet(r, account); }

    std::unique_ptr<test::PayCompany> co;
    ui::ScriptedPrompt prompt;
    QStringList paid;
};

TEST_P(PayPeriodJournalTest, LinesEqualThePayRecordsAndBalance)
{
    test::setGlOption(db(), "GL1", "NSDF", "YES");
    ASSERT_FALSE(paid.isEmpty());
    const JournalResult r = runJournal();
    for (const QString& e : r.errors)
        ADD_FAILURE() << e.toStdString();
    EXPECT_FALSE(r.unmappedItems);
    EXPECT_EQ(r.employeeCount, paid.size());
    EXPECT_EQ(net(r, "6000"), payTotal("BASIC + OTAMT + SHIFTAMT + RESTAMT + TOTAL_NPL") + itemTotal());
    EXPECT_EQ(net(r, "6100"), payTotal("CPFEMPER"));
    EXPECT_EQ(net(r, "6200"), payTotal("SDF"));
    EXPECT_EQ(-net(r, "2000"), payTotal("NETT_WAGE"));
    EXPECT_EQ(-net(r, "2100"), payTotal("TOTAL_CPF"));
    // The employee's CPF is kept negative on the pay record.
    EXPECT_EQ(-net(r, "2100"), payTotal("CPFEMPER - CPFEMPEE"));
    EXPECT_EQ(-net(r, "2200"), payTotal("SDF"));
    EXPECT_TRUE(r.balanced()) << r.debit.toString().toStdString() << " " << r.credit.toString().toStdString();
    EXPECT_TRUE(r.exportable());
    // Profit-and-loss lines by cost centre: E1's salary 60/40.
    Money cc2;
    for (const JournalLine& l : r.lines) {
        if (l.costCentre() == QLatin1String("CC2"))
            cc2 += l.debit;
        if (l.account().startsWith(QLatin1Char('2')))
            EXPECT_TRUE(l.costCentre().isEmpty()) << l.account().toStdString();
    }
    EXPECT_GT(cc2, Money());
    // What the run returned is what it wrote.
    const JournalResult stored = ReadJournal(db(), QStringLiteral("GLUSER"));
    EXPECT_EQ(stored.lines.size(), r.lines.size());
    EXPECT_EQ(stored.debit, r.debit);
    EXPECT_EQ(stored.credit, r.credit);
}

TEST_P(PayPeriodJournalTest, SdfLinesLoseTheCentsOfTheSdfTotal)
{
    // Whatever the month paid, the employees' SDF made 12.40 and 7.75.
    db::Query::run(db(), QStringLiteral("UPDATE P_HTRX SET SDF = 0 WHERE PERIOD = '202604'"));
    db::Query::run(db(), QStringLiteral("UPDATE P_HTRX SET SDF = 12.40 WHERE PERIOD = '202604' AND EMPCODE = :E"), {{"E", paid[0]}});
    db::Query::run(db(), QStringLiteral("UPDATE P_HTRX SET SDF = 7.75 WHERE PERIOD = '202604' AND EMPCODE = :E"), {{"E", paid[1]}});
    test::setGlOption(db(), "GL1", "SDF", "");
    const JournalResult r = runJournal();
    EXPECT_EQ(net(r, "6200"), m("20.00"));
    EXPECT_EQ(-net(r, "2200"), m("20.00"));
    EXPECT_TRUE(r.balanced());
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();

    // Without the SDF row the other rounding takes the same cents off.
    db::Query::run(db(), QStringLiteral("DELETE FROM GLPARA WHERE [KEY] = 'SDF'"));
    const JournalResult adjusted = runJournal();
    EXPECT_EQ(net(adjusted, "6200"), m("20.00"));
    EXPECT_EQ(-net(adjusted, "2200"), m("20.00"));
}

TEST_P(PayPeriodJournalTest, OneUsersRunLeavesAnotherUsersJournalAlone)
{
    test::setGlOption(db(), "GL1", "NSDF", "YES");
    const JournalResult other = runJournal(QStringLiteral("OTHER"));
    db::Query::run(db(), QStringLiteral("INSERT INTO ERRORLOG (USERID, MSG) VALUES ('OTHER', 'kept')"));
    const QStringList before = test::rowsWithoutRid(db(), QStringLiteral("SELECT * FROM GLCOST WHERE USERID = 'OTHER' ORDER BY ID"));
    ASSERT_FALSE(before.isEmpty());
    runJournal();
    runJournal();
    EXPECT_EQ(test::rowsWithoutRid(db(), QStringLiteral("SELECT * FROM GLCOST WHERE USERID = 'OTHER' ORDER BY ID")), before);
    EXPECT_EQ(ReadJournal(db(), QStringLiteral("OTHER")).errors, QStringList{QStringLiteral("kept")});
    EXPECT_EQ(ReadJournal(db(), QStringLiteral("GLUSER")).lines.size(), other.lines.size());
}

TEST_P(PayPeriodJournalTest, TrialBalanceKeepsEachPostingWithItsEmployee)
{
    test::setGlOption(db(), "GL1", "NSDF", "YES");
    const JournalResult normal = runJournal();
    const JournalResult trial = runJournal(QStringLiteral("GLUSER"), true);
    EXPECT_GT(trial.lines.size(), normal.lines.size());
    EXPECT_EQ(trial.debit, normal.debit);
    for (const JournalLine& l : trial.lines)
        EXPECT_TRUE(paid.contains(l.empCode)) << l.empCode.toStdString();
}

TEST_P(PayPeriodJournalTest, FaultsAreErrorLinesThatStopTheExport)
{
    test::setGlOption(db(), "GL1", "NSDF", "YES");
    // A pay item without a line stops the run at the unmapped-item check.
    db::Query::run(db(), QStringLiteral("DELETE FROM GLBODY WHERE ALLOW_DED_CODE = 'TRANS'"));
    const JournalResult unmapped = runJournal();
    if (db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM P_DTRXAW WHERE ALLW_DED_CODE = 'TRANS' AND PERIOD = '202604'")).asInt() > 0) {
        EXPECT_TRUE(unmapped.unmappedItems);
        EXPECT_FALSE(unmapped.exportable());
        ASSERT_FALSE(unmapped.lines.empty());
        EXPECT_EQ(unmapped.lines[0].side(), QStringLiteral("X"));
        EXPECT_EQ(unmapped.lines[0].empCode, QStringLiteral("TRANS"));
    }
    db::Query::run(db(), QStringLiteral("INSERT INTO GLBODY (DEBIT_CREDIT, LINE, ALLOW_DED_CODE) VALUES ('D', 'SAL', 'TRANS')"));

    // An employee without cost centres: his amounts are not posted, and say so.
    db::Query::run(db(), QStringLiteral("DELETE FROM COSTCTR WHERE EMPCODE = :E"), {{"E", paid.last()}});
    const JournalResult r = runJournal();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("Empcode ") + paid.last() + QStringLiteral(" CostCtr must be 100% !")));
    EXPECT_TRUE(r.errors.contains(QStringLiteral("Cost centre does not matched with Update Employee# ") + paid.last()));
    EXPECT_FALSE(r.exportable());

    // A foreign-currency employee without a rate: an error line, nothing posted at a made-up rate.
    db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET FCURR_CODE = 'USD' WHERE EMP_NO = :E"), {{"E", paid.first()}});
    test::setGlOption(db(), "GL1", "MCURRENCY", "YES");
    const JournalResult fx = runJournal();
    bool named = false;
    for (const QString& e : fx.errors)
        named = named || (e.contains(QStringLiteral("USD")) && e.contains(paid.first()));
    EXPECT_TRUE(named);
    for (const JournalLine& l : fx.lines)
        EXPECT_EQ(l.exRate == 0 || l.exRate == 1.0, true);
}

VELTO_DB_TEST_SUITE(PayPeriodJournalTest);

} // namespace

TEST_P(PayPeriodJournalTest, EmployerRatesComeFromTheCompanysRateRowsOfThePeriod)
{
    const EmployerCpfRates rates(db(), QStringLiteral("202604"), 2026, 4);
    EXPECT_EQ(rates.table(), QStringLiteral("CPFNEW2"));
    EXPECT_EQ(rates.rateYear(), 2026);
    struct Case {
        const char* fundClass;
        QDate dob, prApproved;
        const char* percent;   // nullptr: no rate
    };
    // In April 2026: born October 1963 is 62.50 (the 60-65 row); born
    // January 1996 is 30.25; approved 12, 13, 24 and 25 months before is
    // 1.00, 1.08, 2.00 and 2.08 years a permanent resident.
    const Case cases[] = {
        {"CLASS1", QDate(1963, 10, 28), {}, "12.5"},
        {"CLASS1", QDate(1996, 1, 2), {}, "17"},
        {"PR", QDate(1996, 1, 2), QDate(2025, 4, 30), "4"},
        {"PR_ER", QDate(1996, 1, 2), QDate(2025, 3, 1), "9"},
        {"PR", QDate(1996, 1, 2), QDate(2024, 4, 1), "9"},
        {"PR", QDate(1996, 1, 2), QDate(2024, 3, 31), "17"},
        {"FOREIGN", QDate(1996, 1, 2), {}, nullptr},
    };
    for (const Case& c : cases) {
        const EmployerCpfRate r = rates.rateOf({QStringLiteral("X1"), c.dob, QString::fromLatin1(c.fundClass), c.prApproved});
        SCOPED_TRACE(std::string(c.fundClass) + " " + c.prApproved.toString(Qt::ISODate).toStdString());
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        if (c.percent)
            EXPECT_EQ(r.percent, test::m(c.percent));
        else
            EXPECT_FALSE(r.percent.has_value());
    }
    // A class whose rows the company lacks is an error line, not a rate of 0.
    db::Query::run(db(), QStringLiteral("DELETE FROM CPFNEW2 WHERE CPF_CAT = 'PEN'"));
    const EmployerCpfRates fewer(db(), QStringLiteral("202604"), 2026, 4);
    const EmployerCpfRate none = fewer.rateOf({QStringLiteral("X9"), QDate(1990, 1, 5), QStringLiteral("PEN"), {}});
    EXPECT_FALSE(none.percent.has_value());
    EXPECT_EQ(none.error, QStringLiteral("Error 1000. Unable to locate CPF table!  Employee# X9 CLASS PEN Age 36.25 CPFYEAR 2026"));
    // Before July 2007 the rates are not held: an error line, not a rate.
    const EmployerCpfRates before(db(), QStringLiteral("200706"), 2007, 6);
    const EmployerCpfRate old = before.rateOf({QStringLiteral("X2"), QDate(1977, 6, 5), QStringLiteral("CLASS1"), {}});
    EXPECT_FALSE(old.percent.has_value());
    EXPECT_EQ(old.error, QStringLiteral("Error 1000. Unable to locate CPF table!  Employee# X2 CLASS S Age 30.00 CPFYEAR 2007"));
}

TEST_P(PayPeriodJournalTest, EmployerCpfOfAConfiguredItemIsItsOwnLineAndTheRestStaysOnTheCpfLine)
{
    test::setGlOption(db(), "NARPIS", "ID", "NARPIS");
    test::setGlOption(db(), "NARPIS", "NSDF", "YES");
    ASSERT_TRUE(paid.contains(QStringLiteral("E1")));
    const Money transport = db::Query::scalar(db(), QStringLiteral("SELECT SUM(AMOUNT) FROM P_DTRXAW WHERE PERIOD = '202604' "
                                                                   "AND EMPCODE = 'E1' AND ALLW_DED_CODE = 'TRANS'")).asMoney();
    ASSERT_EQ(transport, m("200.00"));
    // Every employee 30 in April 2026 (17 %); E1 in section S1, mapped to 0042.
    db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET DOB = :D"), {{"D", QDate(1996, 1, 2)}});
    db::Query::run(db(), QStringLiteral("UPDATE EMPSERV SET SECTION = 'S1' WHERE EMP_NO = 'E1'"));
    db::Query::run(db(), QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC], MAPCODE) VALUES ('SEC', 'S1', 'Section 1', '0042')"));
    db::Query::run(db(), QStringLiteral("INSERT INTO GLBONUCPFER ([TYPE], ALLW_DED_CODE, GLCODE) VALUES ('1', 'TRANS', '6150XXXX')"));
    db::Query::run(db(), QStringLiteral("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('61500042', 'CPF on transport', 'P')"));

    const JournalResult r = runJournal(QStringLiteral("GLUSER"), false, QStringLiteral("NARPIS"));
    for (const QString& e : r.errors)
        ADD_FAILURE() << e.toStdString();
    // 17 % of 200.00 is 34.00, within the ordinary-wage ceiling.
    EXPECT_EQ(net(r, "61500042"), m("34.00"));
    EXPECT_EQ(net(r, "6100"), payTotal("CPFEMPER") - m("34.00"));
    const auto line = std::find_if(r.lines.begin(), r.lines.end(),
                                   [](const JournalLine& l) { return l.account() == QLatin1String("61500042"); });
    ASSERT_NE(line, r.lines.end());
    EXPECT_EQ(line->glLine(), QStringLiteral("TRANS"));
    EXPECT_TRUE(line->costCentre().isEmpty());
    EXPECT_EQ(line->description, QStringLiteral("EMPLOYER CPF - Transport"));
    EXPECT_TRUE(r.balanced()) << r.debit.toString().toStdString() << " " << r.credit.toString().toStdString();

    // Without a rate row for the employee's class the line says so and his
    // employer CPF stays whole on the CPF line.
    db::Query::run(db(), QStringLiteral("DELETE FROM CPFNEW2 WHERE CPF_CAT = 'S'"));
    const JournalResult noRate = runJournal(QStringLiteral("GLUSER"), false, QStringLiteral("NARPIS"));
    EXPECT_TRUE(noRate.errors.contains(
        QStringLiteral("Error 1000. Unable to locate CPF table!  Employee# E1 CLASS S Age 30.25 CPFYEAR 2026")))
        << noRate.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(net(noRate, "61500042"), Money());
    EXPECT_EQ(net(noRate, "6100"), payTotal("CPFEMPER"));
    EXPECT_FALSE(noRate.exportable());
}
