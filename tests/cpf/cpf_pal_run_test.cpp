// The layout-driven CPF submission run over a company database, on both
// engines: the employees the user may see and their fund deductions, the
// levy-class filter, the status letters, the CPF tally warnings, the file
// name, and the file that appears only when the run completes.

#include "support/db_fixture.h"

#include "common/session/session.h"
#include "common/tables.h"
#include "cpf/forms/cpf_session_contexts.h"
#include "cpf/cpf_pal_layout.h"
#include "cpf/cpf_pal_run.h"
#include "cpf/cpf_payment_advice.h"
#include "cpf/tables.h"
#include "dbupgrade/tables.h"
#include "employee/tables.h"
#include "payengine/tables.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/safe_file.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace velto::test {
namespace {

Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }
QString q(const char* text) { return QString::fromLatin1(text); }

// Steps on; cancels at the given step (0: never).
class PalProgress : public ui::Progress {
public:
    explicit PalProgress(int cancelAt = 0) : cancelAt_(cancelAt) {}
    void start(int, const QString& text) override { texts.append(text); }
    // With cancelAt 2 the first step returns true (1 < 2) and the second returns false. The
    // counter is not reset by start(), so the steps are counted over the whole run and not within
    // one phase. With 0 the counter is not even advanced.
    bool step() override { return cancelAt_ == 0 || ++steps_ < cancelAt_; }
    void setText(const QString&) override {}
    void end() override {}
    QStringList texts;

private:
    int cancelAt_;
    int steps_ = 0;
};

// Gives each test a company with two levy classes, two pay periods and a small layout, all for
// user U1 and period 202601. The tests add people and amounts with employee(), pay() and fund(),
// run the file with params() and compare the bytes read by fileBytes().
class CpfPalRunTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The definitions have to be registered before createTables can make the tables from their
        // names.
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        payengine::registerTables();
        dbupgrade::registerTables();
        cpf::registerTables();
        createTables({"EMPLOYEE", "EMPSERV", "EMPMISC", "P_HTRX", "P_DTRXAW", "YTDEMPL", "PAYPARA1", "FW_LEVY", "PGRP_TRX",
                      "CPFRET"});
        session_.Db = &db();
        session_.UserId = q("U1");
        session_.EditPeriod = q("202601");
        // The usual account has ten digits and is no CSN, while the MSO account is one. That
        // decides the form of the file: short lines for the first, lines of 150 for the second.
        db::Query::run(db(), q("INSERT INTO PAYPARA1 ([YEAR], CFUND_NO, CSOCSO_NO, OTH_ACCT_NO2) VALUES "
                               "('2026', '1234567890', '201912345KPTE01', '12345')"));
        // Two categories are needed: an employee of class WP pays levy and no CPF, so the run has
        // to treat a class of category FWL apart from CLASS1.
        db::Query::run(db(), q("INSERT INTO FW_LEVY ([YEAR], [CLASS], CATEGORY) VALUES ('2026', 'CLASS1', 'CPF'), "
                               "('2026', 'WP', 'FWL')"));
        // December is there for the leaver of the previous month. The employees belong to pay
        // group G1, so their periods are found under that name.
        db::Query::run(db(), q("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, MID_DATE, END_DATE) VALUES "
                               "('G1', 2025, '202512', :A, :B, :C), ('G1', 2026, '202601', :D, :E, :F)"),
                       {{q("A"), QDate(2025, 12, 1)}, {q("B"), QDate(2025, 12, 15)}, {q("C"), QDate(2025, 12, 31)},
                        {q("D"), QDate(2026, 1, 1)}, {q("E"), QDate(2026, 1, 15)}, {q("F"), QDate(2026, 1, 31)}});
        // A layout of the account, the pay code, the identity number, the
        // amounts and the status; the trailer's count and total.
        const char* rows[][4] = {{"H00", "FIX", "1", "H"},  {"H01", "EMP", "7", ""},   {"S00", "ADV", "2", ""},
                                 {"S01", "SAMT", "8", ""},  {"D00", "PAYC", "2", ""},  {"D01", "EMPE", "8", ""},
                                 {"D02", "PAY", "6", ""},   {"D03", "OW", "7", ""},    {"D04", "AW", "7", ""},
                                 {"D05", "EMPS", "1", ""},  {"F00", "TCNT", "3", ""},  {"F01", "TAMT", "8", ""}};
        // Both layouts get the same rows, so a test may use either code. COL_FROM is 1 throughout,
        // which makes COL_TO equal to the field's width.
        for (const char* const* r : rows)
            for (const char* layout : {"CPFPAL", "CPFPALN"})
                db::Query::run(db(), q("INSERT INTO CPFRET (CODE, FIELDTYPE, FORMULA_CODE, COL_FROM, COL_TO, [VALUE]) "
                                       "VALUES (:C, :T, :F, 1, :W, :V)"),
                               {{q("C"), q(layout)}, {q("T"), q(r[0])}, {q("F"), q(r[1])}, {q("W"), q(r[2]).toInt()},
                                {q("V"), q(r[3])}});
        ASSERT_TRUE(dir_.isValid());
    }

    // Writes the person and the EMPSERV row that lets one user see that person. With a user other
    // than U1 the employee exists but lies outside the session's view. The code serves as the name
    // too, which is why it appears twice in the employee rows of the maintenance test.
    void employee(const char* code, const char* account, const char* levy = "CLASS1", const char* user = "U1")
    {
        db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, FUND_AC_NO, FUND_LEVY, FUND_CLASS, PAY_GROUP, HIRED_DATE) "
                               "VALUES (:E, :E, :A, :L, 'T', 'G1', :H)"),
                       {{q("E"), q(code)}, {q("A"), q(account)}, {q("L"), q(levy)}, {q("H"), QDate(2020, 1, 1)}});
        db::Query::run(db(), q("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, :U)"), {{q("E"), q(code)}, {q("U"), q(user)}});
    }

    // The employee share is negative and the employer share positive, so 100 goes with -60 and 40.
    // Both shares are written alike to P_HTRX and YTDEMPL, which keeps the tally check quiet.
    // Tests that want a warning change one of the two tables afterwards.
    void pay(const char* emp, const char* cycle, const char* total, const char* ee, const char* er, const char* ow,
             const char* aw, const char* fwl = "0", const char* sdf = "0")
    {
        db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, TOTAL_CPF, CPFEMPEE, CPFEMPER, FWL, SDF) "
                               "VALUES ('202601', :C, :E, :T, :EE, :ER, :F, :S)"),
                       {{q("C"), q(cycle)}, {q("E"), q(emp)}, {q("T"), m(total)}, {q("EE"), m(ee)}, {q("ER"), m(er)},
                        {q("F"), m(fwl)}, {q("S"), m(sdf)}});
        db::Query::run(db(), q("INSERT INTO YTDEMPL (PERIOD, CYCLE, EMPCODE, CPFOWWAGE, CPFAWWAGE, EMPLOYEECPF, EMPLOYERCPF) "
                               "VALUES ('202601', :C, :E, :O, :A, :EE, :ER)"),
                       {{q("C"), q(cycle)}, {q("E"), q(emp)}, {q("O"), m(ow)}, {q("A"), m(aw)}, {q("EE"), m(ee)},
                        {q("ER"), m(er)}});
    }

    // Fund deductions are negative. A positive amount makes the run stop with an error, which one
    // test uses on purpose.
    void fund(const char* emp, const char* code, const char* amount, const char* cycle = "E")
    {
        db::Query::run(db(), q("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) VALUES ('202601', :C, :E, :A, :M)"),
                       {{q("C"), q(cycle)}, {q("E"), q(emp)}, {q("A"), q(code)}, {q("M"), m(amount)}});
    }

    cpf::CpfPalParams params(const char* name = "CPF.DTL")
    {
        cpf::CpfPalParams p;
        p.layoutCode = q("CPFPALN");
        p.period = q("202601");
        p.adviceCode = q("01");
        p.now = QDateTime(QDate(2026, 2, 3), QTime(9, 0));
        p.outputPath = dir_.filePath(q(name));
        return p;
    }

    QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        // An EXPECT, since gtest's ASSERT macros need a function that returns void. If the file
        // does not open, the bytes come back empty and the comparison in the test fails as well.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }

    common::Session session_;
    QTemporaryDir dir_;
};

// Two cycles of one employee are summed; an employee another user sees, a
// levy-class employee without CPF and an unknown class give no line; a
// leaver of the previous month with a fund deduction gets a line and the
// warnings.
TEST_P(CpfPalRunTest, WritesTheFileOfTheVisibleEmployees)
{
    employee("A1", "S1234567D");
    employee("A2", "S2222222B");
    employee("W1", "G1111111X", "WP");
    employee("X1", "S3333333C", "NOSUCH");
    employee("O1", "S4444444D", "CLASS1", "U2");
    employee("L1", "S5555555E");
    // Both dates lie in December 2025, the month before the period being run. That is what makes
    // L1 a leaver with status L in the file and brings up the two termination warnings.
    db::Query::run(db(), q("UPDATE EMPLOYEE SET HIRED_DATE = :H, TERMINATION_DATE = :T, LAST_PAYMENT_DATE = :T "
                           "WHERE EMP_NO = 'L1'"),
                   {{q("H"), QDate(2025, 12, 2)}, {q("T"), QDate(2025, 12, 20)}});
    pay("A1", "M", "100", "-60", "40", "1000", "0");
    pay("A1", "E", "400", "-240", "160", "4000", "500");
    // Additional wages of -200 are taken off the ordinary wages: 1000 - 200 gives 800.00 in the OW
    // column and zero in the AW column. The SDF of 12.75 is cut to 12 whole dollars in the
    // summary.
    pay("A2", "E", "370", "-200", "170", "1000", "-200", "0", "12.75");
    pay("W1", "E", "0", "0", "0", "0", "0", "300");
    pay("X1", "E", "50", "-30", "20", "250", "0");
    pay("O1", "E", "999", "-500", "499", "5000", "0");
    pay("L1", "E", "0", "0", "0", "0", "0");
    fund("A1", "CDAC", "-1");
    fund("A1", "COMC", "-0.5");
    fund("L1", "SINDA", "-2");

    ui::ScriptedPrompt prompt;
    PalProgress progress;
    cpf::CpfPalRun run(db(), cpf::CpfSubmissionContextOf(session_), prompt, progress);
    const cpf::CpfPalRunResult r = run.WriteCpfSubmissionFile(params());
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(r.path, dir_.filePath(q("CPF.DTL")));
    // CPF 500 + 370 + 50 (the unknown class counts in the totals, not in
    // the lines), SINDA 2.00, CDAC 1.00, levy 300.00, community chest 0.50,
    // SDF 12.
    const QByteArray expected = QByteArray("H1234568\r\n")
                                + "0100092000\r\n"
                                + "0300000200\r\n"
                                + "0400000100\r\n"
                                + "0800030000\r\n"
                                + "1000000050\r\n"
                                + "1100001200\r\n"
                                + "011234567D05000005000000050000E\r\n"
                                + "041234567D00010000000000000000 \r\n"
                                + "012222222B03700000800000000000E\r\n"
                                + "015555555E00000000000000000000L\r\n"
                                + "035555555E00020000000000000000 \r\n"
                                + "01300123550\r\n";
    EXPECT_EQ(fileBytes(r.path), expected);
    // In a detail line such as A1's, 01 is the payment code, 1234567D the identity number without
    // its first letter, 050000 the 500.00 of both cycles, 0500000 the ordinary wages of 5000.00,
    // 0050000 the additional 500.00 and E the status. Fund lines carry no wages and a blank
    // status. The trailer's 013 counts all lines, itself and the header included: 1 + 6 + 5 + 1.
    // Its total is 920 + 2 + 1 + 300 + 0.50 + 12 = 1235.50.
    const QStringList texts = prompt.texts();
    EXPECT_TRUE(texts.contains(q("Invalid Fund Levy NOSUCH Employee# X1"))) << texts.join(q("|")).toStdString();
    EXPECT_TRUE(texts.contains(q("Error code : E100. Termination Date 20/12/2025 Employee# L1 CPF Contribution not Zero!")))
        << texts.join(q("|")).toStdString();
    EXPECT_TRUE(texts.last().startsWith(q("There is an Employee's termination date not within current month\r\n")));
    // The run has two phases, the tally check and then the writing, and each one calls start()
    // once.
    EXPECT_EQ(progress.texts, QStringList({q("Validation function in progress!"), q("CPF Return Processing...")}));
}

// The payment advice that goes with the file pays what the file's summary
// records carry, code by code, to the cent: the contribution without the
// voluntary part, the levies with the additional levy, the funds and the
// community chest at the dialog's factor, the SDL in whole dollars.
TEST_P(CpfPalRunTest, PaymentAdviceMatchesTheFilesSummaryRecords)
{
    employee("A1", "S1234567D");
    employee("A2", "S2222222B");
    employee("W1", "G1111111X", "WP");
    employee("O1", "S4444444D", "CLASS1", "U2");
    pay("A1", "M", "100", "-60", "40", "1000", "0");
    pay("A1", "E", "400.55", "-240.35", "160.20", "4000", "500");
    pay("A2", "E", "370", "-200", "170", "1000", "-200", "0", "12.75");
    pay("W1", "E", "0", "0", "0", "0", "0", "300", "3.60");
    pay("O1", "E", "999", "-500", "499", "5000", "0", "50", "20");
    // A2's voluntary part is 30 + 20.10 = 50.10, inside the total of 370. The advice takes it off,
    // which leaves 319.90.
    db::Query::run(db(), q("UPDATE P_HTRX SET VOLCPFER = 30, VOLCPFEE = 20.10 WHERE EMPCODE = 'A2'"));
    fund("A1", "CDAC", "-1");
    fund("A1", "COMC", "-0.5");
    fund("A2", "COMC", "-3.25");
    fund("A2", "MOSQ", "-5.5");
    // A2 has pay in cycle E only, so this deduction stands in a cycle without a pay header. File
    // and advice have to treat it alike.
    fund("A2", "SINDA", "-2", "M");
    fund("W1", "EUCF", "-4");
    fund("O1", "CDAC", "-9");

    // Factor 1 is the plain case, 2 the upper limit, and 0 makes the community chest amount
    // vanish: code 10 is then expected to be zero on both sides.
    for (const char* factor : {"1", "2", "0"}) {
        SCOPED_TRACE(factor);
        cpf::CpfPalParams p = params(factor == QLatin1String("1") ? "F1.DTL" : factor == QLatin1String("2") ? "F2.DTL" : "F0.DTL");
        p.communityChestFactor = m(factor);
        p.cpfInterest = m("12.34");
        p.fwlInterest = m("1.05");
        p.additionalFwl = m("25");
        ui::ScriptedPrompt prompt;
        PalProgress progress;
        cpf::CpfPalRun run(db(), cpf::CpfSubmissionContextOf(session_), prompt, progress);
        const cpf::CpfPalRunResult r = run.WriteCpfSubmissionFile(p);
        ASSERT_FALSE(r.path.isEmpty());
        // The summary lines: the payment code, then the amount in cents.
        QHash<int, qint64> file;
        for (const QByteArray& line : fileBytes(r.path).split('\n')) {
            const QByteArray l = line.trimmed();
            // Only summary records are ten characters long after trimming. The header has 8, the
            // trailer 11 and a detail line at least 30.
            if (l.size() == 10 && !l.startsWith('H')) file.insert(l.left(2).toInt(), l.mid(2).toLongLong());
        }
        const cpf::CpfPaymentAdviceTotals a =
            cpf::ComputeCpfPaymentAdvice(db(), cpf::CpfSubmissionContextOf(session_), prompt, QString(), q("EFILE"), p);
        // Money counts in ten-thousandths, so dividing raw() by 100 gives cents: 820.45 is 8204500
        // raw and 82045 cents. The sign is dropped because the file carries amounts without one.
        const auto cents = [](Money v) { return v.abs().raw() / 100; };
        // A code missing from the file reads as 0 here, since QHash returns a default value for an
        // unknown key. An amount of zero in the advice therefore agrees with a record that was
        // never written.
        EXPECT_EQ(file.value(1), cents(a.cpf.amount));
        EXPECT_EQ(file.value(2), cents(a.mosq.amount));
        EXPECT_EQ(file.value(3), cents(a.sinda.amount));
        EXPECT_EQ(file.value(4), cents(a.cdac.amount));
        EXPECT_EQ(file.value(5), cents(a.eucf.amount));
        EXPECT_EQ(file.value(7), cents(a.cpfInterest));
        EXPECT_EQ(file.value(8), cents(a.fwl.amount));
        EXPECT_EQ(file.value(9), cents(a.fwlInterest));
        EXPECT_EQ(file.value(10), cents(a.comc.amount));
        EXPECT_EQ(file.value(11), cents(a.sdlPaid()));
        // The figures themselves: 500.55 + 319.90, the levy 300 + 25, SDL
        // 16.35 paid as 16, the community chest 3.75 at the factor.
        EXPECT_EQ(a.cpf.amount, m("820.45"));
        EXPECT_EQ(a.fwl.amount, m("325"));
        EXPECT_EQ(a.sdlPaid(), m("16"));
        // Multiplies by the factor's raw value and divides by the scale, which stays in whole
        // numbers: with factor 2 it is 3.75 × 20000 / 10000 = 7.50.
        EXPECT_EQ(a.comc.amount, m("3.75").mul(m(factor).raw()).div(Money::Scale));
        qint64 total = 0;
        for (qint64 v : file) total += v;
        // Sums all codes found in the file, so a summary record with an amount that none of the
        // comparisons above looks at would show up here.
        EXPECT_EQ(total, a.totalDue().raw() / 100);
    }
}

// Pay headers whose CPF differs from their year-to-date rows are named;
// the file is still written.
// The maintenance user's run: the tally check between its two messages,
// the fund rows and then the employee rows, and the employee statement
// kept in a file; the file itself is the same. Other users see none of it.
TEST_P(CpfPalRunTest, MaintenanceUserSeesTheRowsAndTheStatement)
{
    employee("A1", "S1234567D");
    employee("A2", "S2222222B");
    pay("A1", "E", "400", "-240", "160", "4000", "500");
    pay("A2", "E", "370", "-200", "170", "1000", "0");
    fund("A1", "CDAC", "-1");

    ui::ScriptedPrompt plainPrompt;
    PalProgress progress;
    cpf::CpfPalRun plain(db(), cpf::CpfSubmissionContextOf(session_), plainPrompt, progress);
    plain.WriteCpfSubmissionFile(params("PLAIN.DTL"));
    EXPECT_TRUE(plainPrompt.texts().isEmpty()) << plainPrompt.texts().join(q("|")).toStdString();

    ui::ScriptedPrompt prompt;
    cpf::CpfPalRun run(db(), cpf::CpfSubmissionContextOf(session_), prompt, progress);
    // The callback below captures both lists by reference, so they have to live until the run is
    // over.
    QStringList captions;
    QList<QList<QStringList>> shown;
    cpf::CpfPalDiagnostics d;
    d.showRows = [&](const QString& caption, const QStringList& titles, const QList<QStringList>& rows) {
        captions.append(caption);
        shown.append(rows);
        // Checks that the titles fit the columns. rows.value(0) is an empty list when there are no
        // rows, so this also fails for an empty table.
        EXPECT_EQ(titles.size(), rows.value(0).size());
    };
    d.sqlFile = dir_.filePath(q("cpfrtn.SQL"));
    // Must come before the run starts, as the messages, the rows and the statement are all
    // produced while the file is being written.
    run.setDiagnostics(d);
    const cpf::CpfPalRunResult r = run.WriteCpfSubmissionFile(params("MAINT.DTL"));
    // The list is compared as a whole, so no tally warning may appear between the two messages.
    EXPECT_EQ(prompt.texts(), (QStringList{q("AdsQueryHTRX before OK"), q("AdsQueryHTRX OK")}));
    EXPECT_EQ(captions, (QStringList{q("Fund rows"), q("Employee rows")}));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], (QList<QStringList>{{q("CDAC"), q("A1"), q("S1234567D"), q("-1.00")}}));
    // The size is asserted before the rows are indexed, because reading past the end of a QList
    // stops the whole test program.
    ASSERT_EQ(shown[1].size(), 2);
    EXPECT_EQ(shown[1][0], (QStringList{q("A1"), q("A1"), q("S1234567D"), q("CLASS1"), q("E"), q("400.00"), q("0.00"),
                                        q("4000.00"), q("500.00"), q("0.00"), q("0.00")}));
    QFile sql(d.sqlFile);
    ASSERT_TRUE(sql.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(sql.readAll());
    EXPECT_TRUE(text.startsWith(q("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME"))) << text.toStdString();
    // The statement is kept with its named placeholders and not with the user's name filled in.
    EXPECT_TRUE(text.contains(q("EMPSERV.USERID = :USERID")));

    QFile a(dir_.filePath(q("PLAIN.DTL"))), b(r.path);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

// One warning for each way the tables can disagree. T1's cycle B has CPF and no year-to-date row,
// which gives CPF100. T2's employer share is 40 against 41, CPF101. T3's employee share is -60
// against -61, CPF102.
TEST_P(CpfPalRunTest, TallyWarnings)
{
    employee("T1", "S1");
    employee("T2", "S2");
    employee("T3", "S3");
    pay("T1", "E", "100", "-60", "40", "500", "0");
    pay("T2", "E", "100", "-60", "40", "500", "0");
    pay("T3", "E", "100", "-60", "40", "500", "0");
    db::Query::run(db(), q("UPDATE YTDEMPL SET EMPLOYERCPF = 41 WHERE EMPCODE = 'T2'"));
    db::Query::run(db(), q("UPDATE YTDEMPL SET EMPLOYEECPF = -61 WHERE EMPCODE = 'T3'"));
    // T1's cycle S has no year-to-date row either, but its shares are zero and it must not be
    // reported. Neither must T1's cycle E, which tallies.
    db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, CPFEMPEE, CPFEMPER) VALUES ('202601', 'B', 'T1', -1, 1), "
                           "('202601', 'S', 'T1', 0, 0)"));
    ui::ScriptedPrompt prompt;
    PalProgress progress;
    cpf::CheckCpfTally(db(), q("202601"), prompt, progress);
    const QString tail = q(". CPF contributions not tally!. Perform re-calculation at the modified record.");
    EXPECT_EQ(prompt.texts(), QStringList({q("Cycle : B Employee#T1. Errcode CPF100") + tail,
                                           q("Cycle : E Employee#T2. Errcode CPF101") + tail,
                                           q("Cycle : E Employee#T3. Errcode CPF102") + tail}));
}

// A stop or a cancel leaves no file, not even a partial one, and keeps a
// file of that name from an earlier run as it was.
TEST_P(CpfPalRunTest, StoppedOrCancelledRunLeavesNoFile)
{
    employee("P1", "S1");
    employee("P2", "S2");
    pay("P1", "E", "100", "-60", "40", "500", "0");
    pay("P2", "E", "100", "-60", "40", "500", "0");
    struct Case {
        const char* name;
        int cancelAt;
        const char* positiveFund;
        const char* advice;
        const char* message;
    } cases[] = {
        {"cancelled at the second employee", 2, nullptr, "01", nullptr},
        {"positive fund amount", 0, "3", "01", "Invalid positive amount. Employee #P1 Code : MOSQ"},
        {"advice 00", 0, nullptr, "00", "Advice Code must be within range from 01 to 99 "},
        {"advice of one digit", 0, nullptr, "1", "Advice Code must be within range from 01 to 99 "},
    };
    for (const Case& c : cases) {
        // The cases share one database, so a positive fund left by an earlier case would stop the
        // later ones with the wrong message.
        db::Query::run(db(), q("DELETE FROM P_DTRXAW"));
        if (c.positiveFund) fund("P1", "MOSQ", c.positiveFund);
        const QString fresh = dir_.filePath(q("NEW.DTL"));
        const QString kept = dir_.filePath(q("KEPT.DTL"));
        QFile::remove(fresh);
        {
            QFile f(kept);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("earlier\r\n");
        }
        // Every case runs against a name that does not exist and one that does. The first shows
        // that nothing is created, the second that nothing is replaced.
        for (const QString& path : {fresh, kept}) {
            ui::ScriptedPrompt prompt;
            PalProgress progress(c.cancelAt);
            cpf::CpfPalRun run(db(), cpf::CpfSubmissionContextOf(session_), prompt, progress);
            cpf::CpfPalParams p = params();
            p.outputPath = path;
            p.adviceCode = q(c.advice);
            try {
                const cpf::CpfPalRunResult r = run.WriteCpfSubmissionFile(p);
                // Reached only when the run returns normally, which is right only for the
                // cancelled case. If a case with a message gets here, the check fails because its
                // message is not null.
                EXPECT_EQ(c.message, nullptr) << c.name;
                EXPECT_TRUE(r.cancelled) << c.name;
                EXPECT_TRUE(r.path.isEmpty()) << c.name;
            } catch (const Error& e) {
                // A null message turns into an empty string, so an unexpected error in the
                // cancelled case fails here instead of passing unnoticed.
                EXPECT_EQ(e.message(), q(c.message)) << c.name;
            }
        }
        EXPECT_FALSE(QFile::exists(fresh)) << c.name;
        EXPECT_EQ(fileBytes(kept), QByteArray("earlier\r\n")) << c.name;
        // Looks at the whole folder, so a half-written file under some other name would be noticed
        // too.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList({q("KEPT.DTL")})) << c.name;
    }
}

// A layout without rows would give the Board a file of blank lines: the
// run refuses it, says where the layout and the CPF account are kept, and
// writes nothing; the layout a company is made with writes the file.
TEST_P(CpfPalRunTest, LayoutWithoutRowsIsRefused)
{
    employee("P1", "S1");
    pay("P1", "E", "100", "-60", "40", "500", "0");
    // Only the CPFPALN rows go. Those of CPFPAL remain, so this also shows that the run does not
    // fall back on the other layout.
    db::Query::run(db(), q("DELETE FROM CPFRET WHERE CODE = 'CPFPALN'"));
    ui::ScriptedPrompt prompt;
    PalProgress progress;
    cpf::CpfPalRun run(db(), cpf::CpfSubmissionContextOf(session_), prompt, progress);
    try {
        run.WriteCpfSubmissionFile(params());
        FAIL() << "a file was written without its layout";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), cpf::CpfLayoutMissingMessage(q("CPFPALN")));
        EXPECT_TRUE(e.message().contains(q("CPFRET")));
        EXPECT_TRUE(e.message().contains(q("\"Company Setup\" (window \"Company Parameter\", page \"Company Profile\", field \"CPF A/C#\")")));
    }
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());

    // The first call puts back the missing layout and returns the number of rows it added. The
    // second finds them in place and adds none, so the call can be repeated without doubling the
    // layout.
    EXPECT_EQ(cpf::AddMissingCpfPalLayout(db()), 49);
    EXPECT_EQ(cpf::AddMissingCpfPalLayout(db()), 0);
    // The run object that was refused before is used again, and it has to pick up the new layout
    // rows.
    const cpf::CpfPalRunResult r = run.WriteCpfSubmissionFile(params());
    ASSERT_FALSE(r.path.isEmpty());
    const QList<QByteArray> lines = fileBytes(r.path).split('\n');
    // Header, a summary record, a detail record and the trailer, each 145
    // characters and its line end.
    ASSERT_GE(lines.size(), 4);
    // The header's fields where the layout puts them: the record type,
    // the reference type and serial, the advice code and the file id.
    const QByteArray header = lines.first();
    EXPECT_EQ(header.left(1), "H");
    // mid() counts from zero, so these are columns 13 to 17, then 19 to 20 and 35 to 44. The file
    // id is the header's own CPFPAL.DTL, although the file on disk is called CPF.DTL.
    EXPECT_EQ(header.mid(12, 5), "PTE01");
    EXPECT_EQ(header.mid(18, 2), "01");
    EXPECT_EQ(header.mid(34, 10), "CPFPAL.DTL");
    EXPECT_EQ(lines.at(1).left(1), "S");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QByteArray& l) { return l.startsWith('D'); }));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QByteArray& l) { return l.startsWith('T'); }));
    // Splitting at the line feed leaves the carriage return on each line, hence 145 + 1 = 146. It
    // also leaves an empty last element, which is skipped.
    for (const QByteArray& line : lines)
        if (!line.isEmpty()) EXPECT_EQ(line.size(), 146) << line.constData();
}

// A disk that fills before the file is whole: no new file, the old one
// untouched, and the system's reason in the message.
TEST_P(CpfPalRunTest, AFullDiskLeavesNoFile)
{
    employee("P1", "S1");
    pay("P1", "E", "100", "-60", "40", "500", "0");
    const QString kept = dir_.filePath(q("KEPT.DTL"));
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier\r\n");
    }
    for (const QString& path : {dir_.filePath(q("NEW.DTL")), kept}) {
        ui::ScriptedPrompt prompt;
        PalProgress progress(0);
        cpf::CpfPalRun run(db(), cpf::CpfSubmissionContextOf(session_), prompt, progress);
        cpf::CpfPalParams p = params();
        p.outputPath = path;
        // Made anew for each path so that both attempts start with the same room. The parameters
        // keep only a pointer, so it has to outlive the run.
        DiskRoom room{20};
        p.diskRoom = &room;
        try {
            run.WriteCpfSubmissionFile(p);
            ADD_FAILURE() << "a file larger than the disk was written";
        } catch (const FileWriteError& e) {
            // The expected text is built from the system's own wording for ENOSPC, so the check
            // does not depend on the language of the machine.
            EXPECT_EQ(e.message(), QString::fromLocal8Bit(std::strerror(ENOSPC)) + q(" Filename ") + path);
        }
    }
    EXPECT_EQ(fileBytes(kept), QByteArray("earlier\r\n"));
    // Hidden files are listed as well, so that a temporary file with a leading dot would not go
    // unnoticed.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList({q("KEPT.DTL")}));
}

// The voluntary kind writes only employees with voluntary CPF, from the
// voluntary account; MSO takes its account and the MSO balance.
TEST_P(CpfPalRunTest, VoluntaryAndMsoKinds)
{
    employee("V1", "S1111111A");
    employee("V2", "S2222222B");
    pay("V1", "E", "300", "-100", "200", "1500", "0");
    pay("V2", "E", "300", "-100", "200", "1500", "0");
    // V2 alone gets voluntary amounts, 20 + 5 = 25.00, and an MSO balance of 7.50. V1 stays
    // without both, which shows how each kind treats an employee who has nothing to report.
    db::Query::run(db(), q("UPDATE P_HTRX SET VOLCPFER = 20, VOLCPFEE = 5, ANLV_BAL = 7.5 WHERE EMPCODE = 'V2'"));
    // The account from SetUp has five characters, too few for the seven-wide header field. This
    // one comes out as 7654320, again without its seventh character.
    db::Query::run(db(), q("UPDATE PAYPARA1 SET OTH_ACCT_NO2 = '7654321098'"));

    ui::ScriptedPrompt prompt;
    PalProgress progress;
    cpf::CpfPalRun run(db(), cpf::CpfSubmissionContextOf(session_), prompt, progress);
    cpf::CpfPalParams p = params("VOL.DTL");
    p.kind = q("VOL");
    // V1 has no line. V2's line shows 25.00 in place of the total of 300, but keeps the ordinary
    // wages of 1500.00. The trailer counts four lines.
    EXPECT_EQ(fileBytes(run.WriteCpfSubmissionFile(p).path),
              QByteArray("H7654320\r\n0100002500\r\n012222222B00250001500000000000E\r\n00400002500\r\n"));

    // Unlike VOL, the MSO file keeps V1 with an amount of zero, so there are two detail lines and
    // the trailer counts five.
    p = params("MSO.DTL");
    p.kind = q("MSO");
    // The MSO account is a CSN: 15 wide, lines of 150.
    QByteArray expected;
    for (const char* l : {"H201912345KPTE01", "0100000750", "011111111A00000001500000000000E",
                          "012222222B00075001500000000000E", "00500000750"})
        expected += QByteArray(l).leftJustified(150, ' ') + "\r\n";
    EXPECT_EQ(fileBytes(run.WriteCpfSubmissionFile(p).path), expected);
}

// The account of the kind, of the year's company row or, in multi-company
// mode, of the chosen company's row, which the file then carries.
TEST_P(CpfPalRunTest, EmployerAccountByKind)
{
    const cpf::CpfEmployerSource year{q("2026"), false, QString()};
    EXPECT_EQ(cpf::CpfEmployerAccount(db(), year, QString()), q("1234567890"));
    // A kind that is neither MSO nor VOL takes the usual account, just as an empty one does.
    EXPECT_EQ(cpf::CpfEmployerAccount(db(), year, q("D")), q("1234567890"));
    EXPECT_EQ(cpf::CpfEmployerAccount(db(), year, q("MSO")), q("201912345KPTE01"));
    EXPECT_EQ(cpf::CpfEmployerAccount(db(), year, q("VOL")), q("12345"));
    // Multi-company mode without a company chosen keeps the year's row.
    EXPECT_EQ(cpf::CpfEmployerAccount(db(), {q("2026"), true, QString()}, QString()), q("1234567890"));

    // PAYPARA2 is not among the tables made in SetUp. It is created only now, after the lookups
    // that must manage with the year's row alone.
    db::Query::run(db(), q("CREATE TABLE PAYPARA2 (CODE VARCHAR(10), COMPANY VARCHAR(60), CFUND_NO VARCHAR(18), "
                           "CSOCSO_NO VARCHAR(18), OTH_ACCT_NO2 VARCHAR(18))"));
    db::Query::run(db(), q("INSERT INTO PAYPARA2 (CODE, COMPANY, CFUND_NO, CSOCSO_NO, OTH_ACCT_NO2) VALUES "
                           "('SUB', 'SUB PTE LTD', '201811111KPTE01', '201822222KPTE01', '201833333KPTE01')"));
    const cpf::CpfEmployerSource sub{q("2026"), true, q("SUB")};
    EXPECT_EQ(cpf::CpfEmployerAccount(db(), sub, QString()), q("201811111KPTE01"));
    EXPECT_EQ(cpf::CpfEmployerAccount(db(), sub, q("MSO")), q("201822222KPTE01"));
    EXPECT_EQ(cpf::CpfEmployerAccount(db(), sub, q("VOL")), q("201833333KPTE01"));
    // A company code that is not in the table gives an empty account. It does not fall back on the
    // year's row, as an empty code does.
    EXPECT_EQ(cpf::CpfEmployerAccount(db(), {q("2026"), true, q("NONE")}, QString()), QString());

    employee("A1", "S1234567D");
    pay("A1", "E", "400", "-240", "160", "4000", "0");
    // The context is built from the session further down, so both fields have to be set before
    // that.
    session_.MultiCompanyMode = true;
    session_.SelectedCompanyCode = q("SUB");
    EXPECT_EQ(cpf::CpfEmployerSourceOf(cpf::CpfSubmissionContextOf(session_)).selectedCompanyCode, q("SUB"));
    ui::ScriptedPrompt prompt;
    PalProgress progress;
    cpf::CpfPalRun run(db(), cpf::CpfSubmissionContextOf(session_), prompt, progress);
    const QByteArray bytes = fileBytes(run.WriteCpfSubmissionFile(params()).path);
    // The chosen company's account is a CSN, so the header holds all 15 characters and the line is
    // filled up to 150.
    EXPECT_TRUE(bytes.startsWith(QByteArray("H201811111KPTE01").leftJustified(150, ' ') + "\r\n")) << bytes.left(160).constData();
}

// After "Print Special Run only?" the file takes the claim run's records
// only; otherwise every run of the period is summed.
TEST_P(CpfPalRunTest, SpecialRunOnlyTakesTheClaimRun)
{
    employee("C1", "S1234567D");
    employee("C2", "S2222222B");
    pay("C1", "E", "400", "-240", "160", "4000", "0");
    pay("C1", "C", "50", "-30", "20", "0", "250");
    pay("C2", "E", "100", "-60", "40", "1000", "0");
    fund("C1", "CDAC", "-1");
    fund("C1", "CDAC", "-0.5", "C");
    fund("C2", "SINDA", "-2");
    ui::ScriptedPrompt prompt;
    struct Case {
        const char* restricted;
        QStringList employees;
        const char* c1Total;
        const char* c1Cdac;
        int funds;
    };
    const Case cases[] = {{"", {q("C1"), q("C2")}, "450", "-1.5", 2}, {"C", {q("C1")}, "50", "-0.5", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.restricted);
        // The restriction travels through the session, so the context is built again inside the
        // loop for each case.
        session_.RestrictedCycleCode = q(c.restricted);
        const cpf::CpfPalSelection sel = cpf::SelectCpfPalRows(db(), cpf::CpfSubmissionContextOf(session_), params(), prompt);
        QStringList codes;
        for (const cpf::CpfPalEmployee& e : sel.employees)
            codes << e.empCode;
        EXPECT_EQ(codes, c.employees);
        // Asserted because the next line reads the first element.
        ASSERT_FALSE(sel.employees.isEmpty());
        EXPECT_EQ(sel.employees[0].totalCpf, m(c.c1Total));
        ASSERT_EQ(sel.funds.size(), c.funds);
        EXPECT_EQ(sel.funds[0].amount, m(c.c1Cdac));
    }
}

VELTO_DB_TEST_SUITE(CpfPalRunTest);

// The new format appends month name, year and advice code to the account: 202612 with advice 07
// gives DEC202607, in which 07 is the advice code. The old format uses the account alone, so
// neither period nor advice changes its name.
TEST(CpfPalFileNameTest, NameByFormatAccountAndAdvice)
{
    struct Case {
        const char* account;
        const char* layout;
        const char* period;
        const char* advice;
        const char* name;
    } cases[] = {
        {"201912345KPTE01", "CPFPALN", "202201", "01", "R/201912345KPTE01JAN202201.DTL"},
        {"201912345KPTE01", "CPFPALN", "202612", "07", "R/201912345KPTE01DEC202607.DTL"},
        {"201912345KPTE01", "CPFPAL", "202112", "01", "R/201912345KPTE01.DTL"},
        // Outside CSN mode the account is left out.
        {"123456789", "CPFPALN", "202201", "01", "R/JAN202201.DTL"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cpf::CpfPalFileName(q("R/"), q(c.account), q(c.layout), q(c.period), q(c.advice)), q(c.name)) << c.name;
}

// The format rule depends on both the period and the day of generating. For December 2021 the new
// format is refused on 31 December 2021 and the old one on 3 January 2022, whereas a period of
// 2022 passes with the old layout code. That last case also uses the upper limits, advice 99 and
// factor 2. An empty text means that the parameters are accepted.
TEST(CpfPalFileNameTest, GenerateChecks)
{
    struct Case {
        const char* name;
        const char* layout;
        const char* period;
        QDateTime now;
        const char* advice;
        const char* factor;
        const char* message;
    } cases[] = {
        {"new format too early", "CPFPALN", "202112", QDateTime(QDate(2021, 12, 31), QTime(0, 0)), "01", "1",
         "The new format submission is effective on/after 01/Jan/2022,Please select the existing format!"},
        {"old format too late", "CPFPAL", "202112", QDateTime(QDate(2022, 1, 3), QTime(8, 0)), "01", "1",
         "The new format submission is effective on/after 01/Jan/2022,Please select the new format!"},
        {"old format in time", "CPFPAL", "202112", QDateTime(QDate(2021, 12, 31), QTime(0, 0)), "01", "1", ""},
        {"new period any format", "CPFPAL", "202201", QDateTime(QDate(2022, 2, 3), QTime(8, 0)), "99", "2", ""},
        {"advice 00", "CPFPALN", "202201", QDateTime(QDate(2022, 2, 3), QTime(8, 0)), "00", "1",
         "Advice Code must be within range from 01 to 99 "},
        {"advice letters", "CPFPALN", "202201", QDateTime(QDate(2022, 2, 3), QTime(8, 0)), "1A", "1",
         "Advice Code must be within range from 01 to 99 "},
        {"factor above two", "CPFPALN", "202201", QDateTime(QDate(2022, 2, 3), QTime(8, 0)), "01", "2.01",
         "Please enter Community Chest Factor range from zero to two "},
    };
    for (const Case& c : cases) {
        cpf::CpfPalParams p;
        p.layoutCode = q(c.layout);
        p.period = q(c.period);
        p.now = c.now;
        p.adviceCode = q(c.advice);
        p.communityChestFactor = m(c.factor);
        EXPECT_EQ(cpf::CheckCpfPalParams(p), q(c.message)) << c.name;
    }
}

} // namespace
} // namespace velto::test
