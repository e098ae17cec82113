// The employee form's save as a service, without the form: a plain save
// request, the pages as a recording target, and what reaches the database
// (the record, the order of the pages, the refusals that write nothing, a
// page that fails half-way) and the audit of a termination status change.
#include "employee/employee_form_service.h"
#include "employee/employee_page_data.h"
#include "employee/pay_group_calendar.h"

#include "common/tables.h"
#include "employee/tables.h"
#include "leave/tables.h"
#include "pay_company.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "shell/company/tables.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

using namespace velto;
using namespace velto::employee;
using velto::test::m;

namespace {

// The form's pages as the save sees them: the steps holding a change, and
// every store in the order it came (optionally failing at one step).
class SaveServiceTargets : public EmployeeSaveTargets {
public:
    bool modified(PaySetupStep step) const override { return changed.count(step) > 0; }
    void store(PaySetupStep step, const QString& empNo) override
    {
        if (failAt == step)
            throw EmployeeError(QStringLiteral("page refused"));
        stored.append({step, empNo});
    }

    std::set<PaySetupStep> changed;
    std::optional<PaySetupStep> failAt;
    QList<std::pair<PaySetupStep, QString>> stored;
};

class SaveServiceLeave : public LeaveEntitlementService {
public:
    void recalculateEmployee(const QString& period, const QString& empNo, const QString& groupingField,
                             bool allStatutory) override
    {
        calls << QStringList{period, empNo, groupingField, allStatutory ? "all" : "basic"};
    }
    QList<QStringList> calls;
};

class EmployeeSaveServiceTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        co = std::make_unique<test::PayCompany>(db(), 2026);
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        leave::registerTables();
        shell::registerTables();
        for (const char* t : {"EMPLOYMT", "EMPMISC", "EMPMISC3", "EMPSERV", "EMP_OTH", "EMP_BNK", "OTH_EMP_BNK", "COSTCTR",
                              "INTPASS", "PASSSAVE", "SETUP", "EMAIL_PASS", "USERAUDIT", "AUDITDET", "AUDITDTL", "CODE",
                              "PASSTBL", "LEAVESET", "RTABLE", "FIELDSETUP", "TEMPPAYGROUP", "PUBLIC"})
            if (!db().tableExists(QLatin1String(t)))
                createTables({t});
        // The pay group of the employees, with a Monday-to-Friday week.
        QStringList cols{"PAY_GROUP", "YEAR", "DAILR_RATE_FORMULA", "NPL_FORMULA", "OT_FORMULA", "DAY_WORKPERWEEK",
                         "HOUR_WORKPERYEAR"};
        QStringList values{"'MTH'", "2026", "'3'", "'3'", "'4'", "5", "2080"};
        for (int w = 1; w <= 4; ++w)
            for (const char* d : {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"}) {
                cols << QStringLiteral("%1_%2").arg(QLatin1String(d)).arg(w);
                values << (QLatin1String(d) == QLatin1String("SAT") || QLatin1String(d) == QLatin1String("SUN")
                               ? QStringLiteral("'O'")
                               : QStringLiteral("'F'"));
            }
        db::Query::run(db(), QStringLiteral("INSERT INTO PGRP_HDR (%1) VALUES (%2)").arg(cols.join(','), values.join(',')));
        calendar = std::make_unique<SetupPayGroupCalendar>(db());
        ctx.user.userId = "CLERK";
        ctx.user.hideWage = "N";
        ctx.period.editPeriod = "202604";
        ctx.period.periodYear = "2026";
        ctx.period.periodMonth = 4;
        ctx.period.companyCode = "ACME";
    }

    // A new employee as the form hands it over.
    EmployeeSaveRequest newEmployee(const char* no, const char* nric = "S1234567D")
    {
        EmployeeFormService service(db(), ctx);
        EmployeeSaveRequest r;
        r.created = true;
        r.editing = true;
        r.recordEdited = true;
        r.record = newEmployeeDefaults(service.newEmployeeContext(QDate(2026, 4, 6)));
        r.record["EMP_NO"] = QString::fromLatin1(no);
        r.record["EMP_NAME"] = QStringLiteral("Person %1").arg(QLatin1String(no));
        r.record["NEW_IC"] = QString::fromLatin1(nric);
        r.record["SEX"] = "F";
        r.record["DOB"] = QDate(1990, 6, 1);
        r.record["PAY_GROUP"] = "MTH";
        r.record["DAYRATE_FMLR_CODE"] = "3";
        r.record["NPLRATE_FMLR_CODE"] = "3";
        r.record["DAY_WORK_PERWEEK"] = 5.0;
        r.record["HRS_WORK_PERYEAR"] = 2080.0;
        r.record["HIRED_DATE"] = QDate(2026, 1, 5);
        r.record["BANK_ID"] = "CASH";
        r.newEmployee.fields = r.record;
        r.newEmployee.oldSalary = m("3250.00");
        r.periodEnd = QDate(2026, 4, 30);
        return r;
    }

    // An edit of a stored employee: the edited columns and their values.
    EmployeeSaveRequest edit(const QString& empNo, const EmployeeFields& changed)
    {
        EmployeeSaveRequest r;
        r.empNo = empNo;
        r.editing = true;
        r.recordEdited = !changed.isEmpty();
        r.record = StoredFields(empNo);
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            r.record[it.key()] = it.value();
        r.changed = changed;
        r.identityNumberEdited = changed.contains("NEW_IC");
        r.leaveWatch = LeaveWatch::of(StoredFields(empNo), QStringLiteral("JOB_GRADE_CODE"));
        r.periodEnd = QDate(2026, 4, 30);
        return r;
    }

    EmployeeFields StoredFields(const QString& empNo) { return StoredEmployeeFields(db(), empNo); }

    EmployeeSaveResult save(const EmployeeSaveRequest& r)
    {
        EmployeeFormService service(db(), ctx);
        return service.saveEmployee(r, targets, calendar.get(), &leave, prompt);
    }

    QString stored(const char* column, const QString& empNo)
    {
        return db::Query::scalar(db(), QStringLiteral("SELECT %1 FROM EMPLOYEE WHERE EMP_NO = :E").arg(QLatin1String(column)),
                                 {{"E", empNo}})
            .asString()
            .trimmed();
    }
    qint64 employees() { return db::Query::scalar(db(), "SELECT COUNT(*) FROM EMPLOYEE").asInt(); }

    std::unique_ptr<test::PayCompany> co;
    EmployeeFormContext ctx;
    ui::ScriptedPrompt prompt;
    std::unique_ptr<SetupPayGroupCalendar> calendar;
    SaveServiceTargets targets;
    SaveServiceLeave leave;
};

} // namespace

TEST_P(EmployeeSaveServiceTest, NewEmployeeIsStoredBeforeItsPagesInPostingOrder)
{
    // Marked in a different order than they post.
    targets.changed = {PaySetupStep::Allowances, PaySetupStep::Career, PaySetupStep::Employment};
    const EmployeeSaveResult saved = save(newEmployee("N1"));

    EXPECT_EQ(saved.empNo, "N1");
    EXPECT_EQ(stored("EMP_NAME", "N1"), "Person N1");
    EXPECT_EQ(db::Query::scalar(db(), "SELECT NEW_SALARY FROM EMP_PROS WHERE EMP_CODE = 'N1'").asMoney(), m("3250.00"));
    const QList<std::pair<PaySetupStep, QString>> order{{PaySetupStep::Employee, "N1"},
                                                        {PaySetupStep::Employment, "N1"},
                                                        {PaySetupStep::Career, "N1"},
                                                        {PaySetupStep::Allowances, "N1"}};
    EXPECT_EQ(targets.stored, order);
    EXPECT_EQ(saved.steps, (QList<PaySetupStep>{PaySetupStep::Employee, PaySetupStep::Employment, PaySetupStep::Career,
                                                PaySetupStep::Allowances, PaySetupStep::LeaveEntitlement}));
    // The first entitlements of a new employee, and the e-payslip password
    // given from the identity number.
    ASSERT_EQ(leave.calls.size(), 1);
    EXPECT_EQ(leave.calls[0], (QStringList{"202604", "N1", "JOB_GRADE_CODE", "basic"}));
    EXPECT_EQ(stored("E_PASS", "N1"), "S1234567D");
    // What the next save compares with is what is now stored.
    EXPECT_EQ(saved.leaveWatch.hired, QDate(2026, 1, 5));
    EXPECT_EQ(saved.leaveWatch.sex, "F");
}

TEST_P(EmployeeSaveServiceTest, EditWritesOnlyTheChangedColumns)
{
    save(newEmployee("E1"));
    db::Query::run(db(), "UPDATE EMPLOYEE SET ADDR1 = 'stored elsewhere' WHERE EMP_NO = 'E1'");
    targets.stored.clear();
    leave.calls.clear();

    EmployeeSaveRequest r = edit("E1", {{"EMP_NAME", QStringLiteral("Renamed")}});
    r.record["ADDR1"] = "stale copy in the form";   // not edited: never written
    const EmployeeSaveResult saved = save(r);

    EXPECT_EQ(stored("EMP_NAME", "E1"), "Renamed");
    EXPECT_EQ(stored("ADDR1", "E1"), "stored elsewhere");
    EXPECT_EQ(saved.empNo, "E1");
    EXPECT_EQ(targets.stored, (QList<std::pair<PaySetupStep, QString>>{{PaySetupStep::Employee, "E1"}}));
    // A name decides no entitlement.
    EXPECT_TRUE(leave.calls.isEmpty());

    // Only a page changed: the record is left alone, the page is stored.
    targets.stored.clear();
    targets.changed = {PaySetupStep::BankRows};
    const EmployeeSaveResult pageOnly = save(edit("E1", {}));
    EXPECT_EQ(targets.stored, (QList<std::pair<PaySetupStep, QString>>{{PaySetupStep::BankRows, "E1"}}));
    EXPECT_EQ(pageOnly.steps, (QList<PaySetupStep>{PaySetupStep::BankRows}));
}

TEST_P(EmployeeSaveServiceTest, RefusedSaveWritesNothing)
{
    save(newEmployee("E1"));
    targets.stored.clear();
    targets.changed = {PaySetupStep::Career};
    struct SaveRefusalCase {
        const char* name;
        std::function<void(EmployeeSaveRequest&, EmployeeFormContext&)> arrange;
        const char* message;
    };
    const SaveRefusalCase cases[] = {
        {"view-only user", [](EmployeeSaveRequest&, EmployeeFormContext& c) { c.user.viewOnly = "T"; },
         "Employee Write Access Denied!"},
        {"access-locked employee", [](EmployeeSaveRequest&, EmployeeFormContext& c) { c.user.accessLock = "E1"; },
         "Modify Record is denied by access control !"},
        {"identity number edited to a wrong check letter",
         [](EmployeeSaveRequest& r, EmployeeFormContext&) {
             r.changed["NEW_IC"] = "S1234567A";
             r.record["NEW_IC"] = "S1234567A";
             r.identityNumberEdited = true;
         },
         nullptr},
    };
    for (const SaveRefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const EmployeeFormContext kept = ctx;
        EmployeeSaveRequest r = edit("E1", {{"EMP_NAME", QStringLiteral("Changed")}});
        c.arrange(r, ctx);
        try {
            save(r);
            ADD_FAILURE() << "saved";
        } catch (const velto::Error& e) {
            if (c.message) {
                EXPECT_EQ(e.message(), QLatin1String(c.message));
            }
        }
        ctx = kept;
        EXPECT_EQ(stored("EMP_NAME", "E1"), "Person E1");
        EXPECT_EQ(stored("NEW_IC", "E1"), "S1234567D");
        EXPECT_TRUE(targets.stored.isEmpty());
    }

    // A wrong number already stored does not block a save that leaves it.
    db::Query::run(db(), "UPDATE EMPLOYEE SET NEW_IC = 'S1234567A' WHERE EMP_NO = 'E1'");
    save(edit("E1", {{"EMP_NAME", QStringLiteral("Changed")}}));
    EXPECT_EQ(stored("EMP_NAME", "E1"), "Changed");
}

// A new employee's save that fails at a page stores nothing of him.
TEST_P(EmployeeSaveServiceTest, PageFailureStopsTheSaveAndANewEmployeeLeavesNoRow)
{
    targets.changed = {PaySetupStep::Employment, PaySetupStep::BankRows, PaySetupStep::Allowances};
    targets.failAt = PaySetupStep::BankRows;
    try {
        save(newEmployee("F1"));
        ADD_FAILURE() << "saved";
    } catch (const EmployeeError& e) {
        EXPECT_EQ(e.message(), "page refused");
    }
    EXPECT_EQ(employees(), 0);
    for (const char* t : {"EMP_PROS", "EMP_OTH", "EMP_CLD", "COSTCTR", "EMPSERV"})
        if (db().tableExists(QLatin1String(t))) {
            EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).asInt(), 0) << t;
        }
    EXPECT_EQ(targets.stored, (QList<std::pair<PaySetupStep, QString>>{{PaySetupStep::Employee, "F1"},
                                                                        {PaySetupStep::Employment, "F1"}}));
    // Nothing after the failed step ran: no entitlements, no password.
    EXPECT_TRUE(leave.calls.isEmpty());
    EXPECT_EQ(stored("E_PASS", "F1"), "");
}

TEST_P(EmployeeSaveServiceTest, LeaveGroupingFollowsTheLatestLeaveSetup)
{
    EmployeeFormService service(db(), ctx);
    EXPECT_EQ(service.leaveGroupingField(), "JOB_GRADE_CODE");
    db::Query::run(db(), "INSERT INTO LEAVESET (PERIOD, CATEGORY) VALUES ('2025', 'C')");
    EXPECT_EQ(service.leaveGroupingField(), "CATEGORY_CODE");
    db::Query::run(db(), "INSERT INTO LEAVESET (PERIOD, CATEGORY) VALUES ('2026', 'L')");
    EXPECT_EQ(service.leaveGroupingField(), "LEAVE_SCHEME");
}

TEST_P(EmployeeSaveServiceTest, TerminationStatusChangeIsAuditedOnlyWhenItChanges)
{
    AuditTerminationStatusChange(db(), ctx, "E7", "C", "C");
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM AUDITDET").asInt(), 0);

    AuditTerminationStatusChange(db(), ctx, "E7", "C", "R");
    db::Query head(db(), "SELECT USERID, EMPCODE, OPERATION, PERIOD, TRNNO FROM AUDITDET");
    head.open();
    ASSERT_FALSE(head.eof());
    EXPECT_EQ(head.text("USERID"), "CLERK");
    EXPECT_EQ(head.text("EMPCODE"), "E7");
    EXPECT_EQ(head.text("OPERATION"), "UPDATE EMPLOYEE");
    EXPECT_EQ(head.text("PERIOD"), "202604");
    db::Query detail(db(), "SELECT TRNNO, FIELD, OLD_VALUE, NEW_VALUE FROM AUDITDTL");
    detail.open();
    ASSERT_FALSE(detail.eof());
    EXPECT_EQ(detail.value("TRNNO").asInt(), head.value("TRNNO").asInt());
    EXPECT_EQ(detail.text("FIELD"), "Change TERMINATION_STATUS");
    EXPECT_EQ(detail.text("OLD_VALUE"), "C");
    EXPECT_EQ(detail.text("NEW_VALUE"), "R");
    detail.next();
    EXPECT_TRUE(detail.eof());
}

VELTO_DB_TEST_SUITE(EmployeeSaveServiceTest);

// The time module keeping the working days (TMS/TMS_WORKGROUP "Y"): a new
// employee gets his weekly pattern but no calendar days.
TEST_P(EmployeeSaveServiceTest, TimeModuleWorkGroupsStopTheCalendarOfANewEmployee)
{
    if (!db().tableExists("CUSTOM"))
        createTables({"CUSTOM"});
    struct Case {
        const char* no;
        const char* nric;
        const char* setting;   // nullptr: no row
        bool calendarDays;
    };
    const Case cases[] = {{"C1", "S1234567D", nullptr, true}, {"C2", "S7654321F", "N", true}, {"C3", "", "Y", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.no);
        db::Query::run(db(), "DELETE FROM CUSTOM WHERE MODULE = 'TMS'");
        if (c.setting)
            db::Query::run(db(), "INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('TMS', 'TMS_WORKGROUP', :V)",
                           {{"V", QString::fromLatin1(c.setting)}});
        save(newEmployee(c.no, c.nric));
        ASSERT_EQ(stored("EMP_NO", c.no), c.no);
        EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM EMP_OTH WHERE EMP_NO = :E", {{"E", c.no}}).asInt(), 1);
        const qint64 days = db::Query::scalar(db(), "SELECT COUNT(*) FROM EMP_CLD WHERE EMP_NO = :E", {{"E", c.no}}).asInt();
        if (c.calendarDays)
            EXPECT_EQ(days, 365);
        else
            EXPECT_EQ(days, 0);
    }
}

namespace {

// The claim subsystem as the save sees it: the employees it was asked for,
// optionally failing.
class SaveServiceClaims : public ClaimEntitlementService {
public:
    void recalculateEmployee(const QString& empNo) override
    {
        calls << empNo;
        if (fail)
            throw EmployeeError(QStringLiteral("E1 : no claim scheme"));
    }
    QStringList calls;
    bool fail = false;
};

} // namespace

TEST_P(EmployeeSaveServiceTest, ClaimEntitlementsFollowASaveWhenTheCompanyKeepsThem)
{
    if (!db().tableExists("CUSTOM"))
        createTables({"CUSTOM"});
    save(newEmployee("E1"));
    SaveServiceClaims claims;
    auto saveWithClaims = [&](const EmployeeSaveRequest& r) {
        EmployeeFormService service(db(), ctx);
        service.setClaimService(&claims);
        return service.saveEmployee(r, targets, calendar.get(), &leave, prompt);
    };
    struct Case {
        const char* setting;   // nullptr: no row
        bool recomputed;
    };
    for (const Case c : {Case{nullptr, false}, Case{"N", false}, Case{"Y", true}}) {
        SCOPED_TRACE(c.setting ? c.setting : "no row");
        claims.calls.clear();
        db::Query::run(db(), "DELETE FROM CUSTOM WHERE MODULE = 'CLAIM'");
        if (c.setting)
            db::Query::run(db(), "INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('CLAIM', 'ENTITLEMENT', :V)",
                           {{"V", QString::fromLatin1(c.setting)}});
        saveWithClaims(edit("E1", {{"EMP_NAME", QStringLiteral("Renamed %1").arg(c.setting ? c.setting : "")}}));
        EXPECT_EQ(claims.calls, c.recomputed ? QStringList{"E1"} : QStringList{});
    }

    // A failing recomputation is the caller's to show; the record it
    // followed stays saved.
    claims.fail = true;
    EXPECT_THROW(saveWithClaims(edit("E1", {{"EMP_NAME", QStringLiteral("Kept")}})), EmployeeError);
    EXPECT_EQ(stored("EMP_NAME", "E1"), "Kept");
}
