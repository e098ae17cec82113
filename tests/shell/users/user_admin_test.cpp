/*
 * Exercises the user administration logic without its form: opening the catalogue, saving,
 * renaming, deleting and copying users, and passing the logged-on user's rights to the session. An
 * opened screen keeps the offered rights as PASSWORK rows under a key of its own; starting a new
 * user or loading one prepares those rows, and saving writes them to PASSTBL beside the user's
 * PASS row. Closing removes the work rows and returns a profile that can be applied to the
 * session. Questions are answered by a scripted prompt, so each answer has to be queued before the
 * call that asks. Refused input is thrown as InputError, or shown in the prompt when an id is
 * being changed.
 */
#include "admin_fixture.h"
#include "support/qt_print.h"
#include "shell/users/forms/user_session_rights.h"
#include "shell/users/user_admin.h"

using namespace velto;
using namespace velto::shell;
using velto::common::EditedRecord;

namespace {

// Seeds a small catalogue and leaves opening the screen to each test, so that a test can first
// change the options or leave rows of its own in the tables.
class UserAdminTest : public test::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        // A catalogue as a company database ships it, with rows never offered.
        addCatalogue("001", 10, "Employee", "EMPLOYEE", "Y", "Y", "");
        // Flags of F mean that the right is not offered: EMPUPD can be written but has no delete,
        // and PAYRPT below has neither.
        addCatalogue("001", 20, "- Employee Update", "EMPUPD", "Y", "F", "");
        addCatalogue("004", 30, "- Payroll Report", "PAYRPT", "F", "F", "");
        // Two rows that must not be offered, for different reasons: this one by its category 999,
        // the next because it is kept for one customer.
        addCatalogue("999", 1, "- Hidden", "HIDDEN", "Y", "Y", "");
        addCatalogue("004", 40, "- Customer Only", "CUSTONLY", "Y", "Y", "ACME");
        // This second catalogue is read only when the qofCatalogue option is set, which the first
        // test switches on halfway.
        db::Query::run(db(), "INSERT INTO PASSDEF2 (CATEGORY, ITEMNO, DESCRIPTION, MENU, [WRITE], [DELETE]) "
                             "VALUES ('X', 5, '- QOF Extra', 'QOFX', 'Y', 'F')");
        // This id belongs to the administration setup, so no user may take it. The audit rows
        // checked below are signed with the same id.
        db::Query::run(db(), "INSERT INTO SYSCONT (LOG, USERID, PASSWORD) VALUES ('ADMIN', 'SYSCON', 'x')");
        options.maintenanceUserId = "ZMAINT";
    }

    void addCatalogue(const char* cat, int item, const char* desc, const char* menu, const char* w, const char* d,
                      const char* custom)
    {
        db::Query::run(db(), "INSERT INTO PASSDEF (CATEGORY, ITEMNO, DESCRIPTION, MENU, [WRITE], [DELETE], CUSTOM_ID) "
                             "VALUES (:C, :I, :D, :M, :W, :X, :U)",
                       {{"C", cat}, {"I", item}, {"D", desc}, {"M", menu}, {"W", w}, {"X", d}, {"U", custom}});
    }

    // Returns a screen that is already open, since opening is what completes the catalogue and
    // fills the work rows. The options are read at this moment, so changes to them count only for
    // screens made afterwards.
    std::unique_ptr<UserAdmin> screen()
    {
        auto s = std::make_unique<UserAdmin>(db(), session().userContext(), session().periodContext(), prompt(), options);
        s->open();
        return s;
    }

    // A saved user with the given id and password.
    void saveNewUser(UserAdmin& s, const QString& id, const QString& password = "secret-1")
    {
        // Starting the new user comes first because it ticks the offered rights in the work rows,
        // which the save then stores. A save clears them again, so this is needed before each
        // user.
        EditedRecord p = s.newUser();
        s.save(p, id, password, "Office printer");
    }

    // A column name cannot be a bound parameter, so it is placed in the SQL text; the id is bound.
    QString passField(const QString& id, const char* col)
    {
        return db::Query::scalar(db(), QStringLiteral("SELECT %1 FROM PASS WHERE ID = :I").arg(QLatin1String(col)), {{"I", id}})
            .asString();
    }

    // May be changed by a test between two screens.
    UserAdminOptions options;
};

// Covers what opening does to the tables: it picks a free work key, adds missing catalogue rows
// and copies the offered ones. Then it checks what closing removes, and what two more options
// bring in.
TEST_P(UserAdminTest, CatalogueAndWorkRowsOnOpening)
{
    // Rows another screen left under USER1 make this one take USER2.
    db::Query::run(db(), "INSERT INTO PASSWORK ([USER], CATEGORY, ITEMNO, MENU) VALUES ('USER1', '1', 1, 'X')");
    auto s = screen();
    EXPECT_EQ(s->workKey(), QStringLiteral("USER2"));
    // The fixture did not insert these two rows, so opening the screen put them into the
    // catalogue. LOCKBANK stays out until the options at the end of this test are set.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASSDEF WHERE MENU = 'ClaimRecord' AND [WRITE] = 'F' AND [DELETE] = 'F'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASSDEF WHERE MENU = 'CompanySetup1' AND [WRITE] = 'Y' AND [DELETE] = 'Y'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASSDEF WHERE MENU = 'LOCKBANK'"), 0);

    // Keyed by menu, so single rights can be looked up whatever their order in the list.
    QMap<QString, WorkRight> byMenu;
    for (const WorkRight& w : s->workRights())
        byMenu.insert(w.menu, w);
    EXPECT_FALSE(byMenu.contains("HIDDEN"));
    EXPECT_FALSE(byMenu.contains("CUSTONLY"));
    EXPECT_FALSE(byMenu.contains("QOFX"));
    EXPECT_EQ(byMenu.value("EmployeeDocument1").category, QStringLiteral("001"));
    EXPECT_EQ(byMenu.value("ACTIVATE").writeFlag, QStringLiteral("Y"));
    EXPECT_EQ(byMenu.value("ACTIVATE").deleteFlag, QStringLiteral("F"));
    EXPECT_EQ(byMenu.value("JOBCREDIT").writeFlag, QStringLiteral("F"));
    EXPECT_EQ(byMenu.value("JOBCREDIT").deleteFlag, QStringLiteral("F"));
    EXPECT_EQ(byMenu.value("LabourMarketSurvey1").category, QStringLiteral("004"));
    // The list is ordered by category, then item.
    const QList<WorkRight> rows = s->workRights();
    // Compares each row with the one before it. The pairs are ordered by category first and by
    // item only where the categories are equal.
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_LE(std::make_pair(rows[i - 1].category, rows[i - 1].itemNo), std::make_pair(rows[i].category, rows[i].itemNo));

    // Closing must remove only the rows under this screen's own key; the USER1 row inserted at the
    // start has to stay.
    s->close(session().UserId);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASSWORK WHERE [USER] = 'USER2'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASSWORK WHERE [USER] = 'USER1'"), 1);

    options.qofCatalogue = true;
    options.checkNric = true;
    auto q = screen();
    // The extra catalogue's row X, item 5, is offered as category Z999 with item 9005, that is 5 +
    // 9000, which places it behind the regular rows.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASSWORK WHERE [USER] = :K AND CATEGORY = 'Z999' AND ITEMNO = 9005 AND MENU = 'QOFX'",
                    {{"K", q->workKey()}}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASSDEF WHERE MENU IN ('LOCKBANK', 'EMAILSETUP')"), 2);
}

// Checks the PASS row with its defaults, one PASSTBL row for each offered right, the audit trail,
// and the grid being cleared afterwards.
TEST_P(UserAdminTest, NewUserGetsEveryOfferedRightAndAHashedPassword)
{
    auto s = screen();
    // The blanks around the id and its lower case are deliberate: it has to be stored as NEWU.
    saveNewUser(*s, " newu ");
    ASSERT_EQ(count("SELECT COUNT(*) FROM PASS WHERE ID = 'NEWU'"), 1);
    EXPECT_EQ(passField("NEWU", "APPLYPWD"), QStringLiteral("T"));
    EXPECT_EQ(passField("NEWU", "HIDEWAGE"), QStringLiteral("N"));
    EXPECT_EQ(passField("NEWU", "AUDIT"), QStringLiteral("T"));
    EXPECT_EQ(passField("NEWU", "BACKUP"), QStringLiteral("A"));
    EXPECT_EQ(passField("NEWU", "RENEW_PERIOD"), QStringLiteral("6"));
    EXPECT_EQ(passField("NEWU", "PRINTERNAME"), QStringLiteral("Office printer"));
    // The effective date is read back from the row, so the expiry is checked as that date plus the
    // 6 months of RENEW_PERIOD and the test does not depend on today's date.
    const QDate eff = db::Query::scalar(db(), "SELECT EFF_DATE FROM PASS WHERE ID = 'NEWU'").asDate();
    EXPECT_EQ(db::Query::scalar(db(), "SELECT EXPIRED_DATE FROM PASS WHERE ID = 'NEWU'").asDate(), eff.addMonths(6));
    const QString stored = passField("NEWU", "PASSWORD");
    // The stored text is checked for being a hash and then verified against the typed password,
    // since a salted hash cannot be compared with a fixed value.
    EXPECT_TRUE(IsHashedPassword(stored));
    EXPECT_TRUE(VerifyStoredPassword(stored, "secret-1", QString()));

    // The number of work rows serves as the expected count, so the test holds however many rights
    // opening adds to the seeded ones.
    const qint64 offered = count("SELECT COUNT(*) FROM PASSWORK WHERE [USER] = :K", {{"K", s->workKey()}});
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASSTBL WHERE ID = 'NEWU'"), offered);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASSTBL WHERE ID = 'NEWU' AND ACCESS = :T", {{"T", true}}), offered);
    struct Case { const char* menu; const char* write; const char* del; };
    // What the catalogue does not offer is stored as N even for a new user who gets everything:
    // EMPUPD, flagged Y and F, ends up as Y and N.
    for (const Case& c : {Case{"EMPLOYEE", "Y", "Y"}, Case{"EMPUPD", "Y", "N"}, Case{"PAYRPT", "N", "N"},
                          Case{"ACTIVATE", "Y", "N"}, Case{"JOBCREDIT", "N", "N"}, Case{"CompanySetup1", "Y", "Y"}}) {
        db::Query q(db(), "SELECT WRITE_MODE, DELETE_MODE FROM PASSTBL WHERE ID = 'NEWU' AND MENU = :M");
        q.bind("M", c.menu);
        q.open();
        // Fatal, because the fields below can be read only if a row was found. The menu key in the
        // message tells which case it was.
        ASSERT_FALSE(q.eof()) << c.menu;
        EXPECT_EQ(q.text("WRITE_MODE"), QLatin1String(c.write)) << c.menu;
        EXPECT_EQ(q.text("DELETE_MODE"), QLatin1String(c.del)) << c.menu;
    }
    // The action line and the field-change rows; the password only as asterisks.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = 'Add New User Password profile : NEWU' AND USERID = 'SYSCON'"), 1);
    // The field audit has a row for each field, so creating one user must leave more than five.
    EXPECT_GT(count("SELECT COUNT(*) FROM USERAUDIT WHERE EMP_NO = 'NEWU' AND OPERATION = 'CREATE' AND TABLE_NAME = 'PASSWORD'"), 5);
    const QString shown = db::Query::scalar(db(), "SELECT NEW_VALUE FROM USERAUDIT WHERE EMP_NO = 'NEWU' AND FIELD_NAME = 'PASSWORD'").asString();
    // Checked before the comparison, because an empty value would equal an empty run of asterisks
    // and prove nothing.
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown, QString(shown.size(), '*'));
    // After the save the grid is cleared for the next user.
    for (const WorkRight& w : s->workRights()) {
        EXPECT_FALSE(w.read);
        EXPECT_EQ(w.writeMode, QStringLiteral("N"));
    }
}

// Each case breaks one rule, and its exact message shows which check refused it. After every
// refusal PASS is looked at again, so a message shown after a row had been written would be
// noticed.
TEST_P(UserAdminTest, ProfilesThatCannotBeSaved)
{
    auto s = screen();
    // Has to exist before the loop so that the duplicate case has something to collide with.
    saveNewUser(*s, "TAKEN");
    struct Case { const char* id; const char* password; const char* query; const char* message; };
    // The same reserved id in upper and lower case, and the maintenance id from the options in
    // lower case, show that ids are compared without regard to case.
    for (const Case& c : {Case{"MASTER", "pw", "N", "Master ID denied !"},
                          Case{"master", "pw", "N", "Master ID denied !"},
                          Case{"zmaint", "pw", "N", "Master ID denied !"},
                          Case{"AB CD", "pw", "N", "Invalid blank character found in the USERID!"},
                          Case{"SYSCON", "pw", "N", "Userid already exists in Admin password setup!"},
                          Case{"TAKEN", "pw", "N", "Duplicated ID found!"},
                          Case{"", "pw", "N", "Invalid blank ID!"},
                          Case{"NOPW", "", "N", "Invalid Blank password!"},
                          Case{"QRY", "pw", "T", "Undefined Query Access found!"}}) {
        // A new record for each case, so that nothing carries over from the one refused before.
        // The query flag is set to T only in the last case, where the user has no query lines.
        EditedRecord p = s->newUser();
        p.set("QUERY", QLatin1String(c.query));
        try {
            s->save(p, QLatin1String(c.id), QLatin1String(c.password));
            ADD_FAILURE() << c.id << " was saved";
        } catch (const velto::InputError& e) {
            EXPECT_EQ(e.message(), QLatin1String(c.message)) << c.id;
        }
        // TAKEN was saved before the loop and must still be there once; every other id must be
        // absent.
        EXPECT_EQ(count("SELECT COUNT(*) FROM PASS WHERE UPPER(ID) = UPPER(:I)", {{"I", QLatin1String(c.id)}}),
                  QLatin1String(c.id) == QLatin1String("TAKEN") ? 1 : 0) << c.id;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASS"), 1);

    // No effective date.
    EditedRecord p = s->newUser();
    // A null value takes the place of the date that a new user is given by default.
    p.set("EFF_DATE", db::Value());
    try {
        s->save(p, "NODATE", "pw");
        ADD_FAILURE();
    } catch (const velto::InputError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Please enter the Password Effective Date!"));
    }
}

// Follows one user through a reset, a refused save without a password, an accepted one with a
// password, and an ordinary change that needs none.
TEST_P(UserAdminTest, ResetPasswordNeedsANewOne)
{
    auto s = screen();
    saveNewUser(*s, "RESETU");
    // Puts the user into a locked state with used-up tries and an old access date, so that the
    // checks further down can see them cleared.
    db::Query::run(db(), "UPDATE PASS SET ACCESSNUM = 3, LOCKED = :T, ACCESS_DATE = :D WHERE ID = 'RESETU'",
                   {{"T", true}, {"D", QDate(2024, 1, 2)}});
    std::optional<EditedRecord> p = s->loadUser("resetu");
    ASSERT_TRUE(p);
    s->resetPassword(*p);
    EXPECT_EQ(prompt().shown().last().text, QStringLiteral("Password Reset to blank !"));
    // A reset record has no password to fall back on, so an empty one is refused here, while the
    // same empty argument is accepted later in this test.
    EXPECT_THROW(s->save(*p, "RESETU", QString()), velto::InputError);
    s->save(*p, "RESETU", "fresh-pw");
    EXPECT_TRUE(VerifyStoredPassword(passField("RESETU", "PASSWORD"), "fresh-pw", QString()));
    // Saving the new password also sets the count of tries back to 0 and empties the access date.
    EXPECT_EQ(passField("RESETU", "ACCESSNUM"), QStringLiteral("0"));
    EXPECT_TRUE(db::Query::scalar(db(), "SELECT ACCESS_DATE FROM PASS WHERE ID = 'RESETU'").isNull());
    EXPECT_EQ(passField("RESETU", "APPLYPWD"), QStringLiteral("T"));
    // A save without a typed password keeps the stored one.
    const QString stored = passField("RESETU", "PASSWORD");
    // Loaded again, so this record carries no reset and the empty password means that the stored
    // one is kept.
    std::optional<EditedRecord> again = s->loadUser("RESETU");
    again->set("PASS_NAME", "Renamed");
    s->save(*again, "RESETU", QString());
    EXPECT_EQ(passField("RESETU", "PASSWORD"), stored);
    EXPECT_EQ(passField("RESETU", "PASS_NAME"), QStringLiteral("Renamed"));
    // The refused save above wrote its action line before the checks ran.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = 'Modify User Password profile : RESETU'"), 3);
}

// Gives the user a row in each table that holds the id, then expects all of them under the new id
// and none under the old one.
TEST_P(UserAdminTest, ChangeIdMovesEveryRowOfTheUser)
{
    auto s = screen();
    saveNewUser(*s, "OLDID");
    addQueryLine("PQUERY", "OLDID", "EMP_NO", "=", "E1");
    addQueryLine("CQUERY", "OLDID", "EMP_NO", "=", "E2");
    db::Query::run(db(), "INSERT INTO PQUERYHD (CODE, DESCRIPTION) VALUES ('OLDID', 'profile')");
    // The employee is open to two users, which shows that only the row of the renamed user moves
    // and the other stays.
    addEmployee({"E1", "Tan"}, {"OLDID", "SYSCON"});
    const qint64 rights = count("SELECT COUNT(*) FROM PASSTBL WHERE ID = 'OLDID'");

    // Nine letters in lower case: the id is raised to upper case and cut to eight, so newidlong
    // becomes NEWIDLON.
    prompt().answerText(QStringLiteral("newidlong"));
    EXPECT_EQ(s->changeId("OLDID"), std::optional<QString>("NEWIDLON"));
    EXPECT_EQ(prompt().shown().last().text, QStringLiteral("- Change UserID completed -"));
    // Every table in this list holds exactly one row for the user, so the counts must go from one
    // to none under the old id. The rights have many rows and are compared by number afterwards.
    for (const char* sql : {"SELECT COUNT(*) FROM PASS WHERE ID = :I", "SELECT COUNT(*) FROM PQUERY WHERE CODE = :I",
                            "SELECT COUNT(*) FROM CQUERY WHERE CODE = :I", "SELECT COUNT(*) FROM PQUERYHD WHERE CODE = :I",
                            "SELECT COUNT(*) FROM EMPSERV WHERE USERID = :I"}) {
        EXPECT_EQ(count(QLatin1String(sql), {{"I", "OLDID"}}), 0) << sql;
        EXPECT_EQ(count(QLatin1String(sql), {{"I", "NEWIDLON"}}), 1) << sql;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASSTBL WHERE ID = 'NEWIDLON'"), rights);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASSTBL WHERE ID = 'OLDID'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMPSERV WHERE USERID = 'SYSCON'"), 1);

    // Onto another user's id, or an id nobody may hold: refused, nothing moves.
    saveNewUser(*s, "OTHER");
    // One id in use, one reserved and one with a blank. Each gives an empty result and an error in
    // the prompt, and the rights stay under the current id.
    for (const char* bad : {"OTHER", "MASTER", "A B"}) {
        prompt().answerText(QLatin1String(bad));
        EXPECT_FALSE(s->changeId("NEWIDLON")) << bad;
        EXPECT_EQ(prompt().shown().last().kind, ui::ScriptedPrompt::Kind::Error);
        EXPECT_EQ(count("SELECT COUNT(*) FROM PASSTBL WHERE ID = 'NEWIDLON'"), rights);
    }
    // No answer stands for a cancelled question, which also gives an empty result. A user who does
    // not exist is a different matter and throws.
    prompt().answerText(std::nullopt);
    EXPECT_FALSE(s->changeId("NEWIDLON"));
    EXPECT_THROW(s->changeId("NOSUCH"), velto::InputError);
}

// Deletes a user who has rows in every related table and then creates the same id again, which
// would bring to light anything left behind.
TEST_P(UserAdminTest, DeletedUsersIdStartsClean)
{
    auto s = screen();
    saveNewUser(*s, "GONE");
    addQueryLine("PQUERY", "GONE", "EMP_NO", "=", "E1");
    addQueryLine("CQUERY", "GONE", "EMP_NO", "=", "E2");
    db::Query::run(db(), "INSERT INTO PQUERYHD (CODE, DESCRIPTION) VALUES ('GONE', 'profile')");
    addEmployee({"E1", "Tan"}, {"GONE"});
    // Takes one right away, so that a surviving old row could be told from the rights of a new
    // user, who has access to everything offered.
    db::Query::run(db(), "UPDATE PASSTBL SET ACCESS = :F WHERE ID = 'GONE' AND MENU = 'EMPLOYEE'", {{"F", false}});

    // The answer is tied to the text of the question, so the wording is part of the test. After No
    // the user must still be there.
    prompt().answerNo("Delete user account?");
    EXPECT_FALSE(s->deleteUser("GONE"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASS WHERE ID = 'GONE'"), 1);

    prompt().answerYes("Delete user account?");
    EXPECT_TRUE(s->deleteUser("GONE"));
    // The user's rows must be gone from all six tables, not just from PASS.
    for (const char* sql : {"SELECT COUNT(*) FROM PASS WHERE ID = 'GONE'", "SELECT COUNT(*) FROM PASSTBL WHERE ID = 'GONE'",
                            "SELECT COUNT(*) FROM PQUERY WHERE CODE = 'GONE'", "SELECT COUNT(*) FROM CQUERY WHERE CODE = 'GONE'",
                            "SELECT COUNT(*) FROM PQUERYHD WHERE CODE = 'GONE'", "SELECT COUNT(*) FROM EMPSERV WHERE USERID = 'GONE'"})
        EXPECT_EQ(count(QLatin1String(sql)), 0) << sql;
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = 'Delete User Password profile : GONE'"), 1);
    EXPECT_GT(count("SELECT COUNT(*) FROM USERAUDIT WHERE EMP_NO = 'GONE' AND OPERATION = 'DELETE'"), 0);

    // A new user under the same id holds a new user's rights only.
    saveNewUser(*s, "GONE");
    // A new user has no right with ACCESS false, so a single one found here would be the row
    // changed before the delete.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASSTBL WHERE ID = 'GONE' AND ACCESS = :F", {{"F", false}}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CQUERY WHERE CODE = 'GONE'"), 0);
}

// Copies from one user to another and checks both what is taken over and what stays: the name and
// password remain the target's.
TEST_P(UserAdminTest, CopyProfileTakesOptionsQueriesAndRights)
{
    auto s = screen();
    saveNewUser(*s, "SRC", "src-pw");
    saveNewUser(*s, "DST", "dst-pw");
    db::Query::run(db(), "UPDATE PASS SET VIEWDATA = 'T', LOCK_BASIC = 'T', PASS_NAME = 'Source' WHERE ID = 'SRC'");
    db::Query::run(db(), "UPDATE PASSTBL SET ACCESS = :F, WRITE_MODE = 'N' WHERE ID = 'SRC' AND MENU = 'EMPLOYEE'", {{"F", false}});
    addQueryLine("PQUERY", "SRC", "EMP_NO", "=", "E1", QString(), QString(), QString(), "OR");
    addQueryLine("PQUERY", "SRC", "EMP_NO", "=", "E9");
    // The target starts with a query line of its own, which must be replaced and not joined to the
    // two copied ones.
    addQueryLine("PQUERY", "DST", "EMP_NO", "=", "OLD");
    db::Query::run(db(), "UPDATE PASS SET QUERY = 'T' WHERE ID = 'SRC'");
    // Kept before the copy, for comparison with the stored value afterwards.
    const QString dstPassword = passField("DST", "PASSWORD");

    s->copyProfile("SRC", "DST");
    EXPECT_EQ(prompt().shown().last().text, QStringLiteral("Copy profile completed.!"));
    EXPECT_EQ(passField("DST", "VIEWDATA"), QStringLiteral("T"));
    EXPECT_EQ(passField("DST", "LOCK_BASIC"), QStringLiteral("T"));
    EXPECT_EQ(passField("DST", "QUERY"), QStringLiteral("T"));
    EXPECT_EQ(passField("DST", "PASS_NAME"), QString());   // the name stays the target's (empty here)
    EXPECT_EQ(passField("DST", "PASSWORD"), dstPassword);
    // Both users were created with T here, so the F was not carried over from the source; the copy
    // itself sets it.
    EXPECT_EQ(passField("DST", "APPLYPWD"), QStringLiteral("F"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM PQUERY WHERE CODE = 'DST'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PQUERY WHERE CODE = 'DST' AND [VALUE] = 'OLD'"), 0);
    // The source still has both of its lines, so they were copied and not moved.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PQUERY WHERE CODE = 'SRC'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PASSTBL WHERE ID = 'DST' AND MENU = 'EMPLOYEE' AND ACCESS = :F AND WRITE_MODE = 'N'",
                    {{"F", false}}), 1);
    // The action line names the target in its text and the source in EMPCODE.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = 'Copy User Password profile : DST' AND EMPCODE = 'SRC'"), 1);
    EXPECT_GT(count("SELECT COUNT(*) FROM USERAUDIT WHERE EMP_NO = 'DST' AND TABLE_NAME = 'Security Access menu'"), 0);
}

// Covers the normal case: every value in the profile can be read, and the session takes them all.
TEST_P(UserAdminTest, ClosingRefreshesTheSessionFromTheUsersProfile)
{
    auto s = screen();
    saveNewUser(*s, "ME");
    db::Query::run(db(), "UPDATE PASS SET HIDEWAGE = 'T', VIEWDATA = 'T', AUDIT = 'F', PRINTER = '2' WHERE ID = 'ME'");
    session().UserId = "ME";
    // A filter is set beforehand so that its removal can be seen: this profile has no query
    // access, so closing must leave the filter empty.
    session().QueryProfileFilter = common::SqlFilter::constant(" and 1=1");
    // Closing returns what the user's profile holds, and the second call copies it into the
    // session. The printer is stored as text, so '2' arrives as index 2.
    ApplyLoggedOnUserRights(session(), s->close(session().UserId));
    EXPECT_EQ(session().HideWage, QStringLiteral("T"));
    EXPECT_EQ(session().ViewOnly, QStringLiteral("T"));
    EXPECT_EQ(session().AuditFlag, QStringLiteral("F"));
    EXPECT_EQ(session().PrinterIndex, 2);
    EXPECT_TRUE(session().QueryProfileFilter.isEmpty());
}

// What the closing screen cannot read leaves the session as it was: all of
// it for a user without a profile, the query profile and the printer for a
// profile that cannot be built (its flags are taken all the same).
TEST_P(UserAdminTest, ClosingKeepsWhatTheProfileCannotGive)
{
    auto s = screen();
    saveNewUser(*s, "ME");
    // Printer 0 is stored on purpose: the session must stay at 3, as this profile's query part
    // cannot be built and the printer is then not taken over.
    db::Query::run(db(), "UPDATE PASS SET HIDEWAGE = 'T', VIEWDATA = 'T', AUDIT = 'F', QUERY = 'T', PRINTER = '0' "
                         "WHERE ID = 'ME'");
    // This query line is what keeps the profile from being turned into a filter, so the filter
    // already in the session has to remain.
    addQueryLine("PQUERY", "ME", "DEPARTMENT", "=", "FIN'; DELETE FROM EMPLOYEE; --");
    const common::SqlFilter kept = common::SqlFilter::constant(" and 1=1");
    struct Case {
        const char* user;
        const char* hideWage;
        const char* viewOnly;
        const char* auditFlag;
    };
    // The first user has no profile, so all the session's values stay. The second has one whose
    // query fails, so the three flags change while the filter and printer do not.
    for (const Case& c : {Case{"NOBODY", "N", "F", "T"}, Case{"ME", "T", "T", "F"}}) {
        // Adds the user to each failure message, since both cases run through the same checks.
        SCOPED_TRACE(c.user);
        // Set again for each case, so that what the case before left in the session cannot affect
        // the result.
        session().HideWage = "N";
        session().ViewOnly = "F";
        session().AuditFlag = "T";
        session().QueryProfileFilter = kept;
        session().PrinterIndex = 3;
        ApplyLoggedOnUserRights(session(), s->close(QLatin1String(c.user)));
        EXPECT_EQ(session().HideWage, QLatin1String(c.hideWage));
        EXPECT_EQ(session().ViewOnly, QLatin1String(c.viewOnly));
        EXPECT_EQ(session().AuditFlag, QLatin1String(c.auditFlag));
        EXPECT_EQ(session().QueryProfileFilter, kept);
        EXPECT_EQ(session().PrinterIndex, 3);
    }
}

// Works on the grid alone and saves nothing. Setting a right has effect only where the catalogue
// offers it, both for the whole column and for a single row.
TEST_P(UserAdminTest, RightsGridSetAndClear)
{
    auto s = screen();
    s->setAll(RightKind::Write, true);
    s->setAll(RightKind::Read, true);
    for (const WorkRight& w : s->workRights()) {
        EXPECT_TRUE(w.read);
        // The write column was set for all rows, yet a row flagged F keeps N.
        EXPECT_EQ(w.writeMode, w.writeFlag == "Y" ? QStringLiteral("Y") : QStringLiteral("N")) << w.menu.toStdString();
    }
    s->setRight("EMPUPD", RightKind::Delete, true);   // not offered: unchanged
    // EMPLOYEE offers delete, so the call that has no effect on EMPUPD changes this row to Y.
    s->setRight("EMPLOYEE", RightKind::Delete, true);
    for (const WorkRight& w : s->workRights()) {
        if (w.menu == "EMPUPD") {
            EXPECT_EQ(w.deleteMode, QStringLiteral("N"));
        }
        if (w.menu == "EMPLOYEE") {
            EXPECT_EQ(w.deleteMode, QStringLiteral("Y"));
        }
    }
    // Clearing needs no such distinction: every row ends at N, whether the right is offered or
    // not.
    s->setAll(RightKind::Write, false);
    for (const WorkRight& w : s->workRights())
        EXPECT_EQ(w.writeMode, QStringLiteral("N"));
}

VELTO_DB_TEST_SUITE(UserAdminTest);

} // namespace
