// The employee services around a save: change audit lines, levy classes,
// mandatory fields, the e-payslip password, the self-service user row, the
// posting order of the pay set-up pages, the leave recomputation decision,
// the status refresh and the stored-query rename.

#include "employee/career_records.h"
#include "employee/change_audit.h"
#include "employee/employee_lists.h"
#include "employee/employee_save_steps.h"
#include "employee/levy_classes.h"
#include "employee/pay_group_calendar.h"
#include "employee/employee_store.h"
#include "payengine/empty_pay_records.h"

#include "common/session/secret_seal.h"
#include "common/tables.h"
#include "dbupgrade/tables.h"
#include "employee/tables.h"
#include "payengine/tables.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "shell/company/tables.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::employee;

namespace {

struct Line {
    QString op, table, field, oldValue, newValue;
    bool operator==(const Line&) const = default;
};

void PrintTo(const Line& l, std::ostream* os)
{
    *os << (l.op + "|" + l.table + "|" + l.field + "|" + l.oldValue + "|" + l.newValue).toStdString();
}

class EmployeeServicesTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        registerTables();
        setup::registerTables();
        dbupgrade::registerTables();
        payengine::registerTables();
        shell::registerTables();
        createTables({"EMPLOYEE", "EMPSERV", "USERAUDIT", "FW_LEVY", "FIELDSETUP", "PASSSAVE", "SETUP", "PPARA_PR",
                      "P_HTRX", "PGRP_TRX", "CQUERY", "PQUERY"});
        db::Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES ('E1', 'TAN AH KOW')");
    }

    QList<Line> lines()
    {
        QList<Line> out;
        db::Query q(db(), "SELECT * FROM USERAUDIT ORDER BY ID");
        for (q.open(); !q.eof(); q.next()) {
            EXPECT_EQ(q.text("EMP_NO"), "E1");
            EXPECT_EQ(q.text("EMP_NAME"), "TAN AH KOW");
            out << Line{q.text("OPERATION"), q.text("TABLE_NAME"), q.text("FIELD_NAME"), q.text("OLD_VALUE"),
                        q.text("NEW_VALUE")};
        }
        return out;
    }
};

} // namespace

// ---- change audit -----------------------------------------------------------

TEST_P(EmployeeServicesTest, FundAuditLinesByStateAndMode)
{
    EmployeeChangeAudit plain(db(), {"ADMIN", false});
    plain.fundChanges("E1", RowChange::Add, {}, {{"FUND_AC_NO", "S1234567.4"}});
    // An edit that leaves the account alone writes nothing, whatever else
    // changed outside the audit mode.
    plain.fundChanges("E1", RowChange::Edit, {{"FUND_AC_NO", "S1234567.4"}, {"FUND_LEVY", "CLASS1"}},
                      {{"FUND_AC_NO", "S1234567.4"}, {"FUND_LEVY", "PR"}});
    EXPECT_EQ(lines(), (QList<Line>{{"NEW", "EMPLOYEE", "FUND_AC_NO", "", "S1234567.4"}}));

    db::Query::run(db(), "DELETE FROM USERAUDIT");
    EmployeeChangeAudit audit(db(), {"ADMIN", true});
    audit.fundChanges("E1", RowChange::Edit,
                      {{"FUND_AC_NO", "S1234567.4"}, {"FUND_LEVY", "CLASS1"}, {"TERMINATION_DATE", db::Value()}},
                      {{"FUND_AC_NO", "S1234567.4"}, {"FUND_LEVY", "PR"}, {"TERMINATION_DATE", QDate(2024, 6, 30)}});
    EXPECT_EQ(lines(), (QList<Line>{{"CHANGE", "SALARY", "FUND_LEVY", "CLASS1", "PR"},
                                    {"CHANGE", "SALARY", "TERMINATION_DATE", "", "30/06/2024"}}));
}

TEST_P(EmployeeServicesTest, BankAuditWritesChangedFieldsAgainUnderBankInAuditMode)
{
    const EmployeeFields stored{{"BANK_ID", "7171"}, {"BANK_BRANCH", "001"}, {"BANK_AC_NO", "111"}};
    EmployeeFields now = stored;
    now["BANK_AC_NO"] = "222";
    EmployeeChangeAudit(db(), {"ADMIN", false}).bankChanges("E1", RowChange::Edit, stored, now);
    EXPECT_EQ(lines(), (QList<Line>{{"CHANGE", "EMPLOYEE", "BANK_AC_NO", "111", "222"}}));

    db::Query::run(db(), "DELETE FROM USERAUDIT");
    EmployeeChangeAudit(db(), {"ADMIN", true}).bankChanges("E1", RowChange::Edit, stored, now);
    EXPECT_EQ(lines(), (QList<Line>{{"CHANGE", "EMPLOYEE", "BANK_AC_NO", "111", "222"},
                                    {"CHANGE", "BANK", "BANK_AC_NO", "111", "222"}}));

    db::Query::run(db(), "DELETE FROM USERAUDIT");
    EmployeeChangeAudit(db(), {"ADMIN", false}).bankChanges("E1", RowChange::Add, {}, stored);
    EXPECT_EQ(lines(), (QList<Line>{{"NEW", "EMPLOYEE", "BANK_ID", "", "7171"},
                                    {"NEW", "EMPLOYEE", "BANK_BRANCH", "", "001"},
                                    {"NEW", "EMPLOYEE", "BANK_AC_NO", "", "111"}}));
}

TEST_P(EmployeeServicesTest, AllowanceAuditOnlyInAuditMode)
{
    const EmployeeFields stored{{"ALLOW_CODE", "TRANS"}, {"DESC", "Transport"}, {"AMT", Money::fromCents(15000)},
                                {"STARTDATE", QDate(2024, 1, 1)}, {"EFFDATE", QDate(2024, 1, 31)},
                                {"ENDDATE", QDate(2024, 12, 31)}};
    EmployeeFields now = stored;
    now["AMT"] = Money::fromCents(17550);
    EmployeeChangeAudit(db(), {"ADMIN", false}).allowanceChanges("E1", RowChange::Edit, stored, now);
    EXPECT_TRUE(lines().isEmpty());

    EmployeeChangeAudit audit(db(), {"ADMIN", true});
    audit.allowanceChanges("E1", RowChange::Edit, stored, now);
    EXPECT_EQ(lines(), (QList<Line>{{"EDIT", "SALARY", "ALLOW_CODE", "", "TRANS"},
                                    {"EDIT", "SALARY", "DESC", "", "Transport"},
                                    {"EDIT", "SALARY", "AMT", "150", "175.5"}}));

    db::Query::run(db(), "DELETE FROM USERAUDIT");
    audit.allowanceChanges("E1", RowChange::Delete, stored, stored);
    EXPECT_EQ(lines(), (QList<Line>{{"DELETE", "SALARY", "ALLOW_CODE", "", "TRANS"},
                                    {"DELETE", "SALARY", "DESC", "", "Transport"},
                                    {"DELETE", "SALARY", "AMT", "", "150"},
                                    {"DELETE", "SALARY", "STARTDATE", "", "01/01/2024"},
                                    {"DELETE", "SALARY", "EFFDATE", "", "31/01/2024"},
                                    {"DELETE", "SALARY", "ENDDATE", "", "31/12/2024"}}));
}

TEST_P(EmployeeServicesTest, CareerAuditLines)
{
    const EmployeeFields row{{"NEW_SALARY", Money::fromCents(210000)}, {"PERCENT", Money::fromUnits(100)},
                             {"PAY_EFFECTIVE_DATE", QDate(2024, 7, 1)}, {"PROGRESSION_DATE", QDate(2024, 6, 15)}};
    EmployeeChangeAudit(db(), {"ADMIN", true}).careerChanges("E1", RowChange::Add, {}, row);
    EXPECT_EQ(lines(), (QList<Line>{{"NEW", "CAREER", "NEW_SALARY", "0.00", "2100"},
                                    {"NEW", "CAREER", "PERCENT", "", "100"},
                                    {"NEW", "CAREER", "PAY_EFFECTIVE_DATE", "", "01/07/2024"},
                                    {"NEW", "CAREER", "PROGRESSION_DATE", "", "15/06/2024"},
                                    {"NEW", "SALARY", "NEW_SALARY", "0.00", "2100"},
                                    {"NEW", "SALARY", "PAY_EFFECTIVE_DATE", "", "01/07/2024"},
                                    {"NEW", "SALARY", "PROGRESSION_DATE", "", "15/06/2024"}}));

    db::Query::run(db(), "DELETE FROM USERAUDIT");
    EmployeeFields changed = row;
    changed["NEW_SALARY"] = Money::fromCents(220050);
    EmployeeChangeAudit(db(), {"ADMIN", false}).careerChanges("E1", RowChange::Edit, row, changed);
    EXPECT_EQ(lines(), (QList<Line>{{"CHANGE", "CAREER", "NEW_SALARY", "2100", "2200.5"}}));

    db::Query::run(db(), "DELETE FROM USERAUDIT");
    EmployeeChangeAudit(db(), {"ADMIN", false}).careerChanges("E1", RowChange::Delete, row, row);
    EXPECT_EQ(lines(), (QList<Line>{{"DELETE", "CAREER", "NEW_SALARY", "2100", ""},
                                    {"DELETE", "CAREER", "PAY_EFFECTIVE_DATE", "01/07/2024", ""},
                                    {"DELETE", "CAREER", "PROGRESSION_DATE", "15/06/2024", ""}}));
}

// ---- levy classes -------------------------------------------------------------

TEST_P(EmployeeServicesTest, LevyClassListOfTheYearWithTiers)
{
    // One row per class and part of the period; the tiers are the smallest
    // and largest monthly levy of the class.
    auto levy = [&](const char* year, const char* cls, const char* cat, const char* part, qint64 cents) {
        db::Query::run(db(), "INSERT INTO FW_LEVY ([YEAR], CLASS, CATEGORY, PERIOD_PART, [DESC], MAX_PER_MTH) "
                             "VALUES (:Y, :C, :K, :P, :D, :M)",
                       {{"Y", year}, {"C", cls}, {"K", cat}, {"P", part}, {"D", QString(cls) + " levy"},
                        {"M", Money::fromCents(cents)}});
    };
    levy("2024", "PR", "CPF", "1", 0);
    levy("2024", "CLASS1", "CPF", "1", 0);
    levy("2024", "WPS1", "FWL", "1", 65000);
    levy("2024", "WPS1", "FWL", "2", 30000);
    levy("2024", "NOTIER", "FWL", "1", 0);
    levy("2008", "OLD08", "FWL", "1", 100);

    const LevyClassList list = LevyClassList::load(db(), 2024);
    QStringList names;
    for (const LevyClass& c : list.classes())
        names << c.cls;
    EXPECT_EQ(names, (QStringList{"CLASS1", "NOTIER", "PR", "WPS1"}));
    EXPECT_EQ(list.find("WPS1")->tier1, Money::fromCents(30000));
    EXPECT_EQ(list.find("WPS1")->tier2, Money::fromCents(65000));
    EXPECT_TRUE(list.isLevyWithTier("WPS1"));
    EXPECT_FALSE(list.isLevyWithTier("NOTIER"));
    EXPECT_FALSE(list.isForeignWorkerLevy("PR"));

    // 2007 logs into the levy rows of 2008.
    EXPECT_EQ(LevyClassList::load(db(), 2007).classes().size(), 1);
    EXPECT_EQ(levyClassYear(2006), 2007);
    EXPECT_EQ(levyClassYear(2009), 2009);

    struct Case { const char* value; const char* message; };
    for (const Case& c : {Case{"", "Fund/Levy code cannot be blank !"}, Case{"XX", "Invalid fund/Levy code !"},
                          Case{"PR", nullptr}}) {
        SCOPED_TRACE(c.value);
        if (c.message) {
            try {
                list.checkFundLevy(c.value);
                ADD_FAILURE() << "accepted";
            } catch (const EmployeeError& e) {
                EXPECT_EQ(e.message(), QLatin1String(c.message));
            }
        } else {
            EXPECT_NO_THROW(list.checkFundLevy(c.value));
        }
    }
    const QString ir21 = "Form IR21 has to be prepared and submitted to IRAS when a foreign employee ceases employment.";
    EXPECT_EQ(list.ir21Notice("WPS1", QDate(2024, 6, 30), QDate()), ir21);
    EXPECT_EQ(list.ir21Notice("WPS1", QDate(2024, 6, 30), QDate(2024, 6, 30)), QString());
    EXPECT_EQ(list.ir21Notice("PR", QDate(2024, 6, 30), QDate()), QString());
}

// ---- checks and rows of a save -----------------------------------------------

TEST_P(EmployeeServicesTest, MandatoryFields)
{
    db::Query::run(db(), "INSERT INTO FIELDSETUP (FIELD_NAME, DATATYPE, DESCRIPTION, CHECKED) VALUES "
                         "('DOB', 'D', 'Date of birth', 'T'), ('RACE_CODE', 'C', 'Race', 'T'), "
                         "('BASE_WAGE', 'N', 'Basic salary', 'T'), ('RELIGION_CODE', 'C', 'Religion', 'F')");
    struct Case {
        const char* name;
        EmployeeFields employee;
        qint64 salaryCents;
        const char* message;
    };
    const Case cases[] = {
        {"all there", {{"DOB", QDate(1980, 1, 2)}, {"RACE_CODE", "CHIN"}}, 250000, nullptr},
        {"date missing", {{"RACE_CODE", "CHIN"}}, 250000, "ERR 2001 Date of birth not defined!"},
        {"code NONE", {{"DOB", QDate(1980, 1, 2)}, {"RACE_CODE", "NONE"}}, 250000, "ERR 2001 Race not defined!"},
        {"no salary", {{"DOB", QDate(1980, 1, 2)}, {"RACE_CODE", "CHIN"}}, 0, "ERR 2001 Basic salary not defined!"},
        {"a cent is a salary", {{"DOB", QDate(1980, 1, 2)}, {"RACE_CODE", "CHIN"}}, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            CheckMandatoryFields(db(), c.employee, Money::fromCents(c.salaryCents));
            EXPECT_EQ(c.message, nullptr);
        } catch (const EmployeeError& e) {
            EXPECT_EQ(e.message(), QLatin1String(c.message ? c.message : "(accepted)"));
        }
    }
}

TEST_P(EmployeeServicesTest, EPayslipPasswordGivenOnceWhenBlank)
{
    db::Query::run(db(), "UPDATE EMPLOYEE SET NEW_IC = 'S1,234567D', DOB = :D WHERE EMP_NO = 'E1'",
                   {{"D", QDate(1985, 3, 7)}});
    db::Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, NEW_IC) VALUES ('E2', 'LIM', 'S7654321A')");
    db::Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES ('E3', 'NOBODY')");
    ui::ScriptedPrompt prompt;
    EXPECT_EQ(GiveEPayslipPassword(db(), "E1", true, true, prompt), "567D07Mar1985");
    EXPECT_EQ(GiveEPayslipPassword(db(), "E2", false, false, prompt), "S7654321A");
    // Already set: left alone.
    EXPECT_EQ(GiveEPayslipPassword(db(), "E1", false, true, prompt), QString());
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_EQ(GiveEPayslipPassword(db(), "E3", false, true, prompt), QString());
    EXPECT_EQ(prompt.texts(), QStringList{"Invalid blank Password!"});

    auto stored = [&](const char* emp) {
        return db::Query::scalar(db(), "SELECT E_PASS FROM EMPLOYEE WHERE EMP_NO = :E", {{"E", emp}}).asString();
    };
    EXPECT_EQ(stored("E1"), "567D07Mar1985");
    EXPECT_EQ(stored("E2"), "S7654321A");
    EXPECT_EQ(stored("E3"), "");
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM PASSSAVE").asInt(), 1);
    EXPECT_EQ(db::Query::scalar(db(), "SELECT PASSWORD FROM PASSSAVE WHERE ID = 'E1'").asString(), "567D07Mar1985");
}

// With the installation's key nothing readable is stored: the record keeps
// the sealed password and the history its hash.
TEST_P(EmployeeServicesTest, EPayslipPasswordStoredSealedWithTheKey)
{
    db::Query::run(db(), "UPDATE EMPLOYEE SET NEW_IC = 'S1234567D', DOB = :D WHERE EMP_NO = 'E1'", {{"D", QDate(1985, 3, 7)}});
    const common::SecretSeal seal(QByteArray(common::SecretSeal::KeyBytes, '\x21'));
    ui::ScriptedPrompt prompt;
    EXPECT_EQ(GiveEPayslipPassword(db(), "E1", true, true, prompt, &seal), "567D07Mar1985");
    const QString stored = db::Query::scalar(db(), "SELECT E_PASS FROM EMPLOYEE WHERE EMP_NO = 'E1'").asString();
    EXPECT_TRUE(common::SecretSeal::isSealed(stored)) << stored.toStdString();
    EXPECT_EQ(seal.open(stored), "567D07Mar1985");
    const QString history = db::Query::scalar(db(), "SELECT PASSWORD FROM PASSSAVE WHERE ID = 'E1'").asString();
    EXPECT_FALSE(history.contains("567D07Mar1985"));
    EXPECT_TRUE(common::VerifyHistoryPassword(history, "567D07Mar1985"));
}

TEST_P(EmployeeServicesTest, SelfServiceUserRowFollowsTheEmployee)
{
    db::Query::run(db(), "UPDATE EMPLOYEE SET EMAIL_AC_NO = 'tan@example.com  ', EMP_ALIAS = 'AK' WHERE EMP_NO = 'E1'");
    db::Query::run(db(), "INSERT INTO SETUP (EMPID, EMPNAME, EMPCOM, CAT, MODE) VALUES ('E1', 'OLD', 'OLDCO', 'EXEC', '')");
    ui::ScriptedPrompt prompt;
    UpdateSelfServiceUser(db(), "E1", "ACME", prompt);
    db::Query q(db(), "SELECT * FROM SETUP WHERE EMPID = 'E1'");
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.text("EMPNAME"), "TAN AH KOW");
    EXPECT_EQ(q.text("REPEMAIL"), "tan@example.com");
    EXPECT_EQ(q.text("ALIAS"), "AK");
    EXPECT_EQ(q.text("EMPCOM"), "ACME");
    EXPECT_EQ(q.text("SUBCOM"), "ACME");
    EXPECT_EQ(q.text("CAT"), "EXEC");   // a filled claim column stays
    EXPECT_EQ(q.text("SUBCODE"), "E1");
    EXPECT_EQ(q.text("MODE"), "direct");
    EXPECT_EQ(q.text("APPFLAG"), "Y");
    EXPECT_EQ(q.text("CLAIM_HOD"), "T");
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_P(EmployeeServicesTest, ServiceCodeGetsItsProrationRowOnce)
{
    EnsureServiceProrateRow(db(), "SVC1");
    EnsureServiceProrateRow(db(), "SVC1");
    EnsureServiceProrateRow(db(), "  ");
    db::Query q(db(), "SELECT * FROM PPARA_PR");
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.text("PRORATE_CODE"), "SVC1");
    EXPECT_EQ(q.dbl("PRORATE_AMT"), 0);
    EXPECT_EQ(q.text("IS_NPL"), "T");
    EXPECT_EQ(q.text("IS_SIC"), "T");
    EXPECT_EQ(q.text("IS_ABSENT"), "T");
    q.next();
    EXPECT_TRUE(q.eof());
}

// ---- career row in force ---------------------------------------------------------

TEST_P(EmployeeServicesTest, CareerRowInForceForThePeriodByCycle)
{
    createTables({"EMP_PROS"});
    db::Query::run(db(), "UPDATE EMPLOYEE SET HIRED_DATE = :H WHERE EMP_NO = 'E1'", {{"H", QDate(2020, 1, 6)}});
    auto period = [&](int week, QDate mid, QDate end) {
        db::Query::run(db(), "INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, TOTAL, START_DATE, MID_DATE, END_DATE) "
                             "VALUES ('STD', 2024, '202406', :W, :S, :M, :E)",
                       {{"W", week}, {"S", QDate(2024, 6, 1)}, {"M", mid}, {"E", end}});
    };
    period(0, QDate(2024, 6, 15), QDate(2024, 6, 30));
    period(2, QDate(2024, 6, 10), QDate(2024, 6, 14));
    auto row = [&](const char* code, QDate paid) {
        db::Query::run(db(), "INSERT INTO EMP_PROS (EMP_CODE, CODE, PAY_EFFECTIVE_DATE) VALUES ('E1', :C, :D)",
                       {{"C", code}, {"D", paid}});
        return db::Query::scalar(db(), "SELECT MAX(RID) FROM EMP_PROS").asInt();
    };
    row("OLD", QDate(2019, 5, 1));   // before the hire date: never in force
    const qint64 join = row("FJOIN", QDate(2020, 1, 6));
    const qint64 mid = row("INC", QDate(2024, 6, 12));
    const qint64 end = row("INC", QDate(2024, 6, 20));
    row("INC", QDate(2024, 7, 1));
    struct Case {
        const char* cycle;
        qint64 expected;
    };
    for (const Case& c : {Case{"M", mid}, Case{"E", end}, Case{"2", mid}, Case{"3", end}}) {
        SCOPED_TRACE(c.cycle);
        EXPECT_EQ(CareerRowForPeriod(db(), "E1", "STD", 2024, "202406", c.cycle), c.expected);
    }
    // A period before every later row: the row nearest the hire date.
    EXPECT_EQ(CareerRowForPeriod(db(), "E1", "STD", 2024, "202001", "E"), join);
}

TEST_P(EmployeeServicesTest, PayTypeOfferAtTheOvertimeCeiling)
{
    createTables({"OTCEILING"});
    db::Query::run(db(), "INSERT INTO OTCEILING (CODE, SALARY) VALUES ('NONEXEC', 2600), ('ZERO', 0)");
    struct Case {
        const char* name;
        const char* classification;
        const char* payType;
        qint64 salaryCents;
        const char* question;   // nullptr: none asked
        bool yes;
        const char* result;     // nullptr: unchanged
    };
    const Case cases[] = {
        {"SN above the ceiling, agreed", "NONEXEC", "SN", 260001, "Convert SN-Mthly Rated-Subj OT to SE-Mthly Rated-NonOT ", true, "SE"},
        {"SN above the ceiling, declined", "NONEXEC", "SN", 300000, "Convert SN-Mthly Rated-Subj OT to SE-Mthly Rated-NonOT ", false, nullptr},
        {"SN at the ceiling", "NONEXEC", "SN", 260000, nullptr, false, nullptr},
        {"SE below the ceiling", "NONEXEC", "SE", 259999, "Convert SE-Mthly Rated-NonOT To SN-Mthly Rated-Subj OT", true, "SN"},
        {"daily rated", "NONEXEC", "D1", 100, nullptr, false, nullptr},
        {"ceiling of 0", "ZERO", "SN", 999999, nullptr, false, nullptr},
        {"no ceiling row", "OTHER", "SN", 999999, nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptedPrompt prompt;
        if (c.question)
            prompt.answer(c.yes ? ui::Button::Yes : ui::Button::No, c.question);
        const auto r = ConvertPayTypeByCeiling(db(), c.classification, c.payType, Money::fromCents(c.salaryCents), prompt);
        EXPECT_EQ(r, c.result ? std::optional<QString>(QLatin1String(c.result)) : std::nullopt);
        EXPECT_EQ(prompt.texts().size(), c.question ? 1 : 0);
    }
}

TEST_P(EmployeeServicesTest, NewYearCalendarsCarryTheSaturdayAlternationAndSkipLeavers)
{
    createTables({"PGRP_HDR", "EMP_OTH", "EMP_CLD", "TEMPPAYGROUP", "PUBLIC", "EMPLOYMT", "EMPMISC", "EMP_PROS", "EMP_BNK",
                  "COSTCTR", "INTPASS"});
    for (int year : {2024, 2025})
        db::Query::run(db(), "INSERT INTO PGRP_HDR (PAY_GROUP, [YEAR], MON_1, TUE_1, WED_1, THU_1, FRI_1, SAT_1, SUN_1, "
                             "MON_2, TUE_2, WED_2, THU_2, FRI_2, SAT_2, SUN_2, IS_ALT_WEEK_SAME, ADV_SETTING) VALUES "
                             "('STD', :Y, 'F', 'F', 'F', 'F', 'F', 'F', 'O', 'F', 'F', 'F', 'F', 'F', 'O', 'O', 'T', 'F')",
                       {{"Y", year}});
    db::Query::run(db(), "INSERT INTO PGRP_HDR (PAY_GROUP, [YEAR], SUN_1) VALUES ('OLDGRP', 2024, 'O')");
    auto period = [&](int year, int month) {
        const QDate s(year, month, 1);
        db::Query::run(db(), "INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, MID_DATE, END_DATE) "
                             "VALUES ('STD', :Y, :P, :S, :M, :E)",
                       {{"Y", year}, {"P", s.toString("yyyyMM")}, {"S", s}, {"M", s.addDays(14)}, {"E", s.addMonths(1).addDays(-1)}});
    };
    period(2024, 12);
    period(2025, 1);
    db::Query::run(db(), "UPDATE EMPLOYEE SET PAY_GROUP = 'STD' WHERE EMP_NO = 'E1'");
    db::Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO, PAY_GROUP, TERMINATION_DATE, LAST_PAYMENT_DATE) VALUES "
                         "('E2', 'STD', :T, :T), ('E3', 'OLDGRP', NULL, NULL)",
                   {{"T", QDate(2024, 6, 30)}});
    // This year's set-up of E1, whose last Saturday of the year was a full
    // day (SAT_1).
    db::Query::run(db(), "INSERT INTO EMP_OTH (EMP_NO, [YEAR], SAT_1, SAT_2, IS_ALT_WEEK_SAME) VALUES ('E1', '2024', 'F', 'O', 'T')");
    db::Query::run(db(), "INSERT INTO EMP_CLD (EMP_NO, [DATE], WORKCODE) VALUES ('E1', :D, 'F')", {{"D", QDate(2024, 12, 28)}});

    EmployeeSession s;
    s.userId = "ADMIN";
    s.loginPeriod = "202412";
    SetupPayGroupCalendar source(db());
    EmployeeStore store(db(), s, &source);
    EXPECT_EQ(store.generateNewYearCalendars(2025), QStringList{"Year : 2025 Undefined paygroup : OLDGRP"});
    EXPECT_EQ(db::Query::scalar(db(), "SELECT SAT_1 || SAT_2 FROM EMP_OTH WHERE EMP_NO = 'E1' AND [YEAR] = '2025'").asString(), "OF");
    auto day = [&](const char* emp, QDate d) {
        return db::Query::scalar(db(), "SELECT WORKCODE FROM EMP_CLD WHERE EMP_NO = :E AND [DATE] = :D", {{"E", emp}, {"D", d}})
            .asString();
    };
    EXPECT_EQ(day("E1", QDate(2025, 1, 4)), "O");    // the first Saturday follows on from 28 December
    EXPECT_EQ(day("E1", QDate(2025, 1, 11)), "F");
    EXPECT_EQ(day("E1", QDate(2025, 1, 6)), "F");
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM EMP_CLD WHERE EMP_NO = 'E1' AND [DATE] >= :D",
                                {{"D", QDate(2025, 1, 1)}}).asInt(), 31);
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM EMP_CLD WHERE EMP_NO = 'E2'").asInt(), 0);
}

// ---- status refresh and renumbering --------------------------------------------

TEST_P(EmployeeServicesTest, StatusRefreshAddsMissingServiceRows)
{
    db::Query::run(db(), "INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, MID_DATE, END_DATE) "
                         "VALUES ('STD', 2024, '202406', :S, :M, :E), ('STD', 2024, '202405', :S5, :M5, :E5)",
                   {{"S", QDate(2024, 6, 1)}, {"M", QDate(2024, 6, 15)}, {"E", QDate(2024, 6, 30)},
                    {"S5", QDate(2024, 5, 1)}, {"M5", QDate(2024, 5, 15)}, {"E5", QDate(2024, 5, 31)}});
    db::Query::run(db(), "UPDATE EMPLOYEE SET PAY_GROUP = 'STD', HIRED_DATE = :H, FUND_LEVY = 'SC' WHERE EMP_NO = 'E1'",
                   {{"H", QDate(2010, 1, 1)}});
    db::Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP, HIRED_DATE, FUND_LEVY) "
                         "VALUES ('E2', 'NEW ONE', 'STD', :H, 'SC'), ('E3', 'UNPAID', 'STD', :H, 'SC')",
                   {{"H", QDate(2024, 6, 10)}});
    db::Query::run(db(), "INSERT INTO EMPSERV (EMP_NO, USERID, EMP_STATUS) VALUES ('E1', 'ADMIN', 'X'), "
                         "('E1', 'OTHER', 'X'), ('E3', 'ADMIN', 'X')");
    db::Query::run(db(), "INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE) VALUES ('202406', 'M', 'E1'), "
                         "('202406', 'E', 'E1'), ('202406', 'E', 'E2'), ('202405', 'E', 'E3')");
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    payengine::ZeroPayRecords zeroRecords;
    EXPECT_EQ(RefreshEmpServStatus(db(), "202406", "ADMIN", prompt, zeroRecords, &progress), 2);
    auto status = [&](const char* emp, const char* user) {
        return db::Query::scalar(db(), "SELECT EMP_STATUS FROM EMPSERV WHERE EMP_NO = :E AND USERID = :U",
                                 {{"E", emp}, {"U", user}}).asString();
    };
    EXPECT_EQ(status("E1", "ADMIN"), "E");
    EXPECT_EQ(status("E2", "ADMIN"), "N");
    EXPECT_EQ(status("E1", "OTHER"), "X");   // another user's row is theirs
    EXPECT_EQ(status("E3", "ADMIN"), "X");   // not paid in the period
}

// A leaver hired and gone in the previous period is status "S" and gets
// the period's zero pay records, as the logon refresh makes them.
TEST_P(EmployeeServicesTest, StatusRefreshWritesTheZeroPayRecordsOfAPreviousPeriodLeaver)
{
    createTables({"YTDEMPL"});
    db::Query::run(db(), "INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, MID_DATE, END_DATE) "
                         "VALUES ('STD', 2024, '202406', :S, :M, :E), ('STD', 2024, '202405', :S5, :M5, :E5)",
                   {{"S", QDate(2024, 6, 1)}, {"M", QDate(2024, 6, 15)}, {"E", QDate(2024, 6, 30)},
                    {"S5", QDate(2024, 5, 1)}, {"M5", QDate(2024, 5, 15)}, {"E5", QDate(2024, 5, 31)}});
    db::Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP, HIRED_DATE, TERMINATION_DATE, "
                         "LAST_PAYMENT_DATE, FUND_LEVY) VALUES ('S1', 'SHORT STAY', 'STD', :H, :T, :L, 'SC')",
                   {{"H", QDate(2024, 5, 6)}, {"T", QDate(2024, 5, 24)}, {"L", QDate(2024, 5, 31)}});
    // Paid in June's mid-month cycle only: the period's end cycle is missing.
    db::Query::run(db(), "INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC) VALUES ('202406', 'M', 'S1', 125.50)");
    ui::ScriptedPrompt prompt;
    payengine::ZeroPayRecords zeroRecords;
    for (int run = 0; run < 2; ++run) {   // a second refresh adds nothing
        SCOPED_TRACE(run);
        EXPECT_EQ(RefreshEmpServStatus(db(), "202406", "ADMIN", prompt, zeroRecords), 1);
        EXPECT_EQ(db::Query::scalar(db(), "SELECT EMP_STATUS FROM EMPSERV WHERE EMP_NO = 'S1' AND USERID = 'ADMIN'")
                      .asString(),
                  "S");
        db::Query end(db(), "SELECT BASIC, NETT_WAGE, TOTAL_CPF FROM P_HTRX WHERE EMPCODE = 'S1' AND PERIOD = '202406' "
                            "AND CYCLE = 'E'");
        end.open();
        ASSERT_FALSE(end.eof());
        for (const char* c : {"BASIC", "NETT_WAGE", "TOTAL_CPF"})
            EXPECT_EQ(end.money(QLatin1String(c)), Money()) << c;
        end.next();
        EXPECT_TRUE(end.eof());
        EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM YTDEMPL WHERE EMPCODE = 'S1' AND PERIOD = '202406' "
                                          "AND CYCLE = 'E'").asInt(),
                  1);
        EXPECT_EQ(db::Query::scalar(db(), "SELECT BASIC FROM P_HTRX WHERE EMPCODE = 'S1' AND CYCLE = 'M'").asMoney(),
                  Money::fromCents(12550));
    }
}

TEST_P(EmployeeServicesTest, StoredQueriesFollowARenumberedEmployee)
{
    db::Query::run(db(), "INSERT INTO CQUERY (CODE, FIELD, [VALUE]) VALUES ('Q1', 'EMP_NO', 'E1'), "
                         "('Q1', 'EMP_NAME', 'E1'), ('Q2', 'EMP_NO', 'E10')");
    db::Query::run(db(), "INSERT INTO PQUERY (CODE, FIELD, [VALUE]) VALUES ('P1', 'EMP_NO', 'E1')");
    RenameEmpNoInQueries(db(), "E1", "E99");
    QStringList got;
    for (const char* t : {"CQUERY", "PQUERY"}) {
        db::Query q(db(), QStringLiteral("SELECT CODE, FIELD, [VALUE] FROM %1 ORDER BY CODE, FIELD").arg(t));
        for (q.open(); !q.eof(); q.next())
            got << q.text("CODE") + ":" + q.text("FIELD") + "=" + q.text("VALUE");
    }
    EXPECT_EQ(got, (QStringList{"Q1:EMP_NAME=E1", "Q1:EMP_NO=E99", "Q2:EMP_NO=E10", "P1:EMP_NO=E99"}));
}

TEST_P(EmployeeServicesTest, EmployeeMarkedForExportWhenAnExportedFieldChanges)
{
    createTables({"EMPLOYMT"});
    // The export list belongs to the report set-up; the columns read here
    // are enough for the marks.
    db().execScript(QStringLiteral("CREATE TABLE EXPORT (SECTION VARCHAR(10), %1 VARCHAR(20), FIELD_NAME VARCHAR(40))")
                        .arg(db().dialect().quote("TABLE")));
    db::Query::run(db(), QStringLiteral("INSERT INTO EXPORT (SECTION, %1, FIELD_NAME) VALUES ('EMPRPT', 'EMPLOYMT', 'STATE'), "
                                        "('EMPRPT', 'EMPLOYEE', 'EMP_NAME'), ('OTHER', 'EMPLOYMT', 'UNIT')")
                             .arg(db().dialect().quote("TABLE")));
    db::Query::run(db(), "INSERT INTO EMPLOYMT (EMP_NO, STATE, UNIT) VALUES ('E1', 'STD', 'U1')");
    db::Query::run(db(), "UPDATE EMPLOYEE SET EXPORT_DATE = :D WHERE EMP_NO = 'E1'", {{"D", QDate(2024, 5, 1)}});
    auto exportDate = [&] { return db::Query::scalar(db(), "SELECT EXPORT_DATE FROM EMPLOYEE WHERE EMP_NO = 'E1'"); };

    // A field outside the export list leaves the marks alone.
    EXPECT_FALSE(MarkEmployeeForExport(db(), "E1", {{"STATE", "STD"}, {"UNIT", "U2"}}, "EMPLOYMT"));
    EXPECT_EQ(exportDate().asDate(), QDate(2024, 5, 1));
    EXPECT_TRUE(MarkEmployeeForExport(db(), "E1", {{"STATE", "JOHOR"}}, "EMPLOYMT"));
    EXPECT_TRUE(exportDate().isNull());
    EXPECT_EQ(db::Query::scalar(db(), "SELECT MODIFY_DATE FROM EMPLOYEE WHERE EMP_NO = 'E1'").asDate(), QDate::currentDate());
    // The employee record itself: the caller sets the marks.
    EXPECT_TRUE(MarkEmployeeForExport(db(), "E1", {{"EMP_NAME", "TAN AH KOW JR"}}, "EMPLOYEE"));
    EXPECT_FALSE(MarkEmployeeForExport(db(), "E1", {{"EMP_NAME", "TAN AH KOW"}}, "EMPLOYEE"));
    // A new employee is always marked.
    EXPECT_TRUE(MarkEmployeeForExport(db(), "E9", {}, "EMPLOYMT"));
    EXPECT_THROW(MarkEmployeeForExport(db(), "E1", {}, "EMPLOYEE; DROP TABLE EMPLOYEE"), velto::Error);
}

VELTO_DB_TEST_SUITE(EmployeeServicesTest);
