// The pay-record editor on both engines: the field rules that act at once,
// the payment split, recalculation over the working copy, the save with
// its audit in one transaction, two users on one record, and the locks
// that make a record view-only.

#include "editor_company.h"

#include <chrono>
#include <functional>
#include <thread>

namespace velto::test {
namespace {

using namespace payrun;

class PayRecordEditorTest : public EditorCompanyTest {};

// Leaving the pay days sets the basic pay of daily- and hourly-rated staff
// from the record's rates; a monthly basic stays as it is.
TEST_P(PayRecordEditorTest, PayDaysSetTheBasicOfDailyAndHourlyStaff)
{
    const QList<FixtureEmployee> staff = co().standardEmployees(4);
    runApril(staff, {eq("E1"), eq("E2"), eq("E3")});
    struct Case {
        const char* emp;
        const char* rateColumn;
        const char* rate;
        double payDay;
        const char* basic;
    };
    const Case cases[] = {
        {"E2", "DAILY_RATE", "80.00", 10.5, "840.00"},
        {"E3", "HOURLY_RATE", "12.00", 7.25, "87.00"},
        {"E2", "DAILY_RATE", "33.33", 0.5, "16.67"},   // half a cent rounds up
        {"E1", "DAILY_RATE", "80.00", 10.5, "3000.00"}, // monthly: untouched
    };
    for (const Case& c : cases) {
        db::Query::run(db(), eq("UPDATE P_HTRX SET %1=:R WHERE EMPCODE=:E").arg(eq(c.rateColumn)),
                       {{eq("R"), m(c.rate)}, {eq("E"), eq(c.emp)}});
        PayRecordEditor& ed = openEditor();
        ed.Load(eq(c.emp));
        ASSERT_FALSE(ed.isViewOnly());
        ed.SetPayDay(c.payDay);
        EXPECT_EQ(ed.headerValue(eq("BASIC")).asMoney().toString(2), eq(c.basic)) << c.emp << " " << c.rate;
        EXPECT_EQ(ed.headerValue(eq("PAYDAY")).asDouble(), c.payDay);
        EXPECT_TRUE(ed.hasUnsavedChanges());
    }
    // Basic pay is typed for monthly staff only.
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E3"));
    EXPECT_THROW(ed.SetBasic(m("100.00")), EditorRefused);
    ed.Load(eq("E1"));
    ed.SetBasic(m("3100.005"));
    EXPECT_EQ(ed.headerValue(eq("BASIC")).asMoney().toString(4), eq("3100.0100"));
}

// A no-pay day row shows minus rate x days at once, and the no-pay panel
// moves by the change; the other quantity tables alike.
TEST_P(PayRecordEditorTest, QuantityRowsShowTheirAmountAndMoveThePanels)
{
    runApril({e1()}, {eq("E1")});
    // The run's rows, with a rate and no quantity.
    db::Query::run(db(), eq("DELETE FROM P_DTRXND WHERE EMPCODE='E1'"));
    db::Query::run(db(), eq("DELETE FROM P_DTRXOT WHERE EMPCODE='E1'"));
    db::Query::run(db(), eq("INSERT INTO P_DTRXND (PERIOD, CYCLE, EMPCODE, NPL_DAY_TYPE, RATE, FREQUENCY, AMOUNT) "
                            "VALUES ('202604', 'E', 'E1', 'NPL Day-C', 100, 0, 0)"));
    db::Query::run(db(), eq("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OT_DESC, OTRATE, OTHRS, OTAMT) "
                            "VALUES ('202604', 'E', 'E1', 1, 'OT 1.5', 15.30, 0, 0)"));
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    const EditorPanelTotals before = ed.panelTotals();

    const qint64 npl = ridOf(ed.details(DetailKind::NplDay), "NPL_DAY_TYPE", "NPL Day-C");
    ed.SetQuantity(DetailKind::NplDay, npl, 1.5);
    const EditorRow row = ed.details(DetailKind::NplDay).first();
    EXPECT_EQ(ed.DisplayAmount(DetailKind::NplDay, row).toString(2), eq("-150.00"));
    EXPECT_EQ((before.npl - ed.panelTotals().npl).toString(2), eq("150.00"));
    // A second change moves the panel by the difference only.
    ed.SetQuantity(DetailKind::NplDay, npl, 1.0);
    EXPECT_EQ((before.npl - ed.panelTotals().npl).toString(2), eq("100.00"));

    const qint64 ot = ridOf(ed.details(DetailKind::Overtime), "OT_DESC", "OT 1.5");
    ed.SetQuantity(DetailKind::Overtime, ot, 2.5);
    EXPECT_EQ(ed.DisplayAmount(DetailKind::Overtime, ed.details(DetailKind::Overtime).first()).toString(2), eq("38.25"));
    EXPECT_EQ((ed.panelTotals().overtime - before.overtime).toString(2), eq("38.25"));
    // Overtime hours stop at 500.
    EXPECT_THROW(ed.SetQuantity(DetailKind::Overtime, ot, 500.5), EditorRefused);
    EXPECT_EQ(ed.details(DetailKind::Overtime).first().value(eq("OTHRS")).asDouble(), 2.5);
    // Nothing reached the stored rows.
    EXPECT_EQ(stored("SELECT FREQUENCY FROM P_DTRXND WHERE EMPCODE=:E").toString(2), eq("0.00"));
}

// Rate x frequency gives the amount, which then cannot be typed; leave-pay
// codes take no rate or frequency.
TEST_P(PayRecordEditorTest, RateTimesFrequencyGivesTheAmount)
{
    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND, IS_ACTIVE) VALUES "
                            "('2026', '%LEAVE', 'Leave pay', 'O', 'T'), ('2026', 'OLD', 'Old code', 'O', 'F')"));
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    const qint64 trans = ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS");
    ed.SetAllowanceRateFrequency(trans, m("12.5"), m("8"));
    QList<EditorRow> rows = ed.allowances();
    EditorRow row = *std::find_if(rows.cbegin(), rows.cend(), [&](const EditorRow& r) { return r.rid == trans; });
    EXPECT_EQ(row.money(eq("AMOUNT")).toString(2), eq("100.00"));
    EXPECT_TRUE(PayRecordEditor::AllowanceAmountReadOnly(row));
    EXPECT_THROW(ed.SetAllowanceAmount(trans, m("5.00")), EditorRefused);
    // Both back to 0: the amount is typed again and keeps its value.
    ed.SetAllowanceRateFrequency(trans, Money(), Money());
    rows = ed.allowances();
    row = *std::find_if(rows.cbegin(), rows.cend(), [&](const EditorRow& r) { return r.rid == trans; });
    EXPECT_FALSE(PayRecordEditor::AllowanceAmountReadOnly(row));
    EXPECT_EQ(row.money(eq("AMOUNT")).toString(2), eq("100.00"));
    ed.SetAllowanceAmount(trans, m("7.255"));
    rows = ed.allowances();
    EXPECT_EQ(std::find_if(rows.cbegin(), rows.cend(), [&](const EditorRow& r) { return r.rid == trans; })->money(eq("AMOUNT")).toString(4),
              eq("7.2600"));

    const qint64 leave = ed.AddAllowance(eq("%leave"), m("3"));
    try {
        ed.SetAllowanceRateFrequency(leave, m("10"), m("1"));
        ADD_FAILURE() << "a leave-pay code took a rate";
    } catch (const EditorRefused& e) {
        EXPECT_EQ(e.message(), eq("Input rate/Frequency is denied, please enter value at the amount field!"));
    }
    try {
        ed.AddAllowance(eq("OLD"), m("1"));
        ADD_FAILURE() << "an inactive code was added";
    } catch (const EditorRefused& e) {
        EXPECT_EQ(e.message(), eq("OLD Allowance code is non active!"));
    }
    EXPECT_THROW(ed.AddAllowance(eq("NOSUCH"), m("1")), EditorRefused);
}

// Cheque and cash leave the rest of the nett wage to the bank; a bank part
// below 0 is refused while the nett wage is positive.
TEST_P(PayRecordEditorTest, PaymentSplitKeepsTheBankPartWhole)
{
    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("UPDATE P_HTRX SET NETT_WAGE=2500, BANKAMT=2500, CHEQAMT=0, CASHAMT=0 WHERE EMPCODE='E1'"));
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    ed.SetChequeAmount(m("500.00"));
    EXPECT_EQ(ed.headerValue(eq("BANKAMT")).asMoney().toString(2), eq("2000.00"));
    try {
        ed.SetCashAmount(m("2100.00"));
        ADD_FAILURE() << "the bank part went below 0";
    } catch (const EditorRefused& e) {
        EXPECT_EQ(e.message(), eq("Employee# E1 Bank Giro must not negative value!"));
    }
    EXPECT_EQ(ed.headerValue(eq("CASHAMT")).asMoney().toString(2), eq("0.00"));
    EXPECT_EQ(ed.headerValue(eq("BANKAMT")).asMoney().toString(2), eq("2000.00"));

    // The payment modes.
    struct Mode {
        const char* code;
        const char* bank;
        const char* cheque;
        const char* cash;
    };
    db::Query::run(db(), eq("UPDATE P_HTRX SET NETT_WAGE=1000, BANKAMT=700, CHEQAMT=0, CASHAMT=300 WHERE EMPCODE='E1'"));
    for (const Mode& md : {Mode{"3", "700.00", "0.00", "300.00"}, Mode{"1", "0.00", "1000.00", "0.00"},
                           Mode{"2", "0.00", "0.00", "1000.00"}, Mode{"0", "1000.00", "0.00", "0.00"}}) {
        ed.Cancel();
        ed.SetPaymentMode(eq(md.code));
        EXPECT_EQ(ed.headerValue(eq("BANKAMT")).asMoney().toString(2), eq(md.bank)) << md.code;
        EXPECT_EQ(ed.headerValue(eq("CHEQAMT")).asMoney().toString(2), eq(md.cheque)) << md.code;
        EXPECT_EQ(ed.headerValue(eq("CASHAMT")).asMoney().toString(2), eq(md.cash)) << md.code;
        EXPECT_EQ(ed.ytdRow()->text(eq("GRP_C_SHIFT")), eq(md.code));
    }
    // With no nett wage any split goes.
    db::Query::run(db(), eq("UPDATE P_HTRX SET NETT_WAGE=0, BANKAMT=0, CHEQAMT=0, CASHAMT=0 WHERE EMPCODE='E1'"));
    ed.Cancel();
    ed.SetCashAmount(m("50.00"));
    EXPECT_EQ(ed.headerValue(eq("BANKAMT")).asMoney().toString(2), eq("-50.00"));
}

// F6 computes the header as the user typed it into the copy, typed again
// after each F6: the pay days of a daily-rated employee give his basic and
// gross, and the stored header stays as the run left it.
TEST_P(PayRecordEditorTest, F6ComputesThePayDaysTypedIntoTheHeader)
{
    runApril({co().standardEmployees(4).at(1)}, {eq("E2")});
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E2"));
    const Money storedGross = stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E", "E2");
    struct Case {
        double payDay;
        const char* basic;
        const char* gross;
    };
    for (const Case& c : {Case{10.5, "1260.00", "1310.00"}, Case{12, "1440.00", "1490.00"}, Case{0.25, "30.00", "80.00"}}) {
        ed.SetPayDay(c.payDay);
        ed.Recalculate();
        EXPECT_EQ(ed.headerValue(eq("PAYDAY")).asDouble(), c.payDay);
        EXPECT_EQ(ed.headerValue(eq("BASIC")).asMoney().toString(2), eq(c.basic)) << c.payDay;
        EXPECT_EQ(ed.headerValue(eq("GROSS_WAGE")).asMoney().toString(2), eq(c.gross)) << c.payDay;
        EXPECT_EQ(amountOf(ed, "MEAL"), eq("50.00"));
    }
    EXPECT_EQ(stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E", "E2"), storedGross);
}

// F6 computes the working copy with the run's own passes and leaves the
// stored record alone; on an unchanged record it changes no cent.
TEST_P(PayRecordEditorTest, RecalculateComputesTheWorkingCopyOnly)
{
    runApril({e1()}, {eq("E1")});
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    const auto copyText = [&] {
        QStringList out;
        for (const EditorRow& r : ed.allowances())
            out << r.text(eq("ALLW_DED_CODE")) + eq("=") + r.money(eq("AMOUNT")).toString(4);
        const EditorRow h = *ed.header();
        for (const char* c : {"BASIC", "GROSS_WAGE", "TOTAL_ALLOWANCE", "TOTAL_DEDUCTION", "CPF_WAGE", "CPFEMPEE", "CPFEMPER",
                              "NETT_WAGE", "BANKAMT", "SDF"})
            out << eq(c) + eq("=") + h.money(eq(c)).toString(4);
        return out.join(eq(" "));
    };
    const QString before = copyText();
    ASSERT_TRUE(before.contains(eq("GROSS_WAGE=3100.0000"))) << before.toStdString();
    ed.Recalculate();
    EXPECT_EQ(copyText().toStdString(), before.toStdString());

    ed.SetAllowanceAmount(ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS"), m("250.00"));
    ed.Recalculate();
    EXPECT_EQ(ed.headerValue(eq("GROSS_WAGE")).asMoney().toString(2), eq("3250.00"));
    EXPECT_EQ(ed.headerValue(eq("TOTAL_ALLOWANCE")).asMoney().toString(2), eq("250.00"));
    // The stored record is as the run left it.
    EXPECT_EQ(stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E").toString(2), eq("3100.00"));
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2), eq("100.00"));
    // Cancel drops the edit.
    ed.Cancel();
    EXPECT_EQ(copyText().toStdString(), before.toStdString());
    EXPECT_FALSE(ed.hasUnsavedChanges());
}

// F6 and Save on a record the run made keep the claim item as the user
// typed it: claims come into a new record only, so a claim approved since
// the run waits for the next run.
TEST_P(PayRecordEditorTest, F6AndSaveKeepTheTypedClaimItem)
{
    co().setCompanyParameter(eq("LINK_CLAIM"), eq("T"));
    db::Query::run(db(), eq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES ('2026', 'MEDC', 'Medical claim', 'N')"));
    const auto claim = [&](const char* amount) {
        db::Query::run(db(), eq("INSERT INTO MEDICAL (EMPCODE, MEDICAL_CODE, MEDICAL_DATE, ALLW_DED_CODE, CLAIM_APPROVED, "
                                "APPROVED_DATE, IS_ALLOWANCE, EMPLOYER_AMOUNT, PERIOD_TO_TRANSFER, CYCLE) "
                                "VALUES ('E1', 'OUTP', :D, 'MEDC', :T, :D, :T, :A, '202604', 'E')"),
                       {{eq("D"), QDate(2026, 4, 3)}, {eq("T"), true}, {eq("A"), m(amount)}});
    };
    claim("80.00");
    runApril({e1()}, {eq("E1")});
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    ASSERT_EQ(amountOf(ed, "MEDC"), eq("80.00"));
    ed.SetAllowanceAmount(ridOf(ed.allowances(), "ALLW_DED_CODE", "MEDC"), m("50.00"));
    claim("40.00");
    ed.Recalculate();
    EXPECT_EQ(amountOf(ed, "MEDC"), eq("50.00"));
    // 3,000.00, transport 100.00 and the claim's 50.00.
    EXPECT_EQ(ed.headerValue(eq("GROSS_WAGE")).asMoney().toString(2), eq("3150.00"));
    ASSERT_TRUE(ed.Save());
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='MEDC'").toString(2), eq("50.00"));
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM MEDICAL WHERE TRANSFER_TO_PAYROLL = TRUE")), 1);
}

// The editor keeps the working copy's rows as it last wrote them instead of
// reading them again: every edit, another record's load and F6 itself must
// leave what it keeps the rows the copy holds, or F6 computes a stale one.
TEST_P(PayRecordEditorTest, F6ComputesTheCopyAsEachEditAndLoadLeftIt)
{
    FixtureEmployee e2 = e1();
    e2.code = eq("E2");
    e2.items = {{eq("TRANS"), Money::fromUnits(140)}, {eq("UNION"), Money::fromUnits(-10)}};
    runApril({e1(), e2}, {eq("E1"), eq("E2")});
    PayRecordEditor& ed = openEditor();
    const auto copyText = [&] {
        QStringList out;
        for (const EditorRow& r : ed.allowances())
            out << r.text(eq("ALLW_DED_CODE")) + eq("=") + r.money(eq("AMOUNT")).toString(2);
        const EditorRow h = *ed.header();
        out << h.text(eq("EMPCODE"));
        for (const char* c : {"GROSS_WAGE", "TOTAL_ALLOWANCE", "TOTAL_DEDUCTION", "CPFEMPEE", "NETT_WAGE", "BANKAMT"})
            out << eq(c) + eq("=") + h.money(eq(c)).toString(2);
        return out.join(eq(" ")).toStdString();
    };
    const auto trans = [&] { return ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS"); };

    ed.Load(eq("E1"));
    const std::string e1Loaded = copyText();
    // Amounts typed one after another, each computed to the cent.
    for (const char* amount : {"250.00", "250.01", "99.99"}) {
        ed.SetAllowanceAmount(trans(), m(amount));
        EXPECT_EQ(amountOf(ed, "TRANS"), eq(amount));
        ASSERT_FALSE(ed.Recalculate().isEmpty()) << "F6 logs a notice of the record";
        EXPECT_EQ(ed.headerValue(eq("GROSS_WAGE")).asMoney(), m("3000.00") + m(amount)) << amount;
        EXPECT_EQ(ed.headerValue(eq("TOTAL_ALLOWANCE")).asMoney(), m(amount)) << amount;
    }
    // F6 failing when it logs, after its computation: the copy stays as
    // the last edit left it, and the next F6 computes that.
    ed.SetAllowanceAmount(trans(), m("75.00"));
    const std::string edited = copyText();
    db().dropTable(eq("ERRORLOG"));
    EXPECT_ANY_THROW(ed.Recalculate());
    EXPECT_EQ(copyText(), edited);
    db().createTable(db::Catalogue::instance().get(eq("ERRORLOG")));
    ed.Recalculate();
    EXPECT_EQ(ed.headerValue(eq("GROSS_WAGE")).asMoney().toString(2), eq("3075.00"));
    // Rate and frequency, and a deleted row, after F6 kept the copy.
    ed.SetAllowanceRateFrequency(trans(), m("12.50"), m("3"));
    ed.DeleteAllowance(ridOf(ed.allowances(), "ALLW_DED_CODE", "UNION"));
    ed.Recalculate();
    EXPECT_EQ(ed.headerValue(eq("GROSS_WAGE")).asMoney().toString(2), eq("3037.50"));
    EXPECT_EQ(ed.headerValue(eq("TOTAL_DEDUCTION")).asMoney().toString(2), eq("0.00"));

    // Another record over the copy: its own rows and figures, F6 changes
    // no cent of them; and the first again as stored, its edits dropped.
    ed.Load(eq("E2"));
    const std::string e2Loaded = copyText();
    EXPECT_NE(e2Loaded.find("TRANS=140.00"), std::string::npos) << e2Loaded;
    EXPECT_NE(e2Loaded.find("GROSS_WAGE=3140.00"), std::string::npos) << e2Loaded;
    ed.Recalculate();
    EXPECT_EQ(copyText(), e2Loaded);
    ed.Load(eq("E1"));
    EXPECT_EQ(copyText(), e1Loaded);
    ed.Recalculate();
    EXPECT_EQ(copyText(), e1Loaded);
}

// On PostgreSQL an amount typed reaches the working copy with the next
// exchange: an amount the copy refuses fails the F6 or the save that
// carried it, before anything is computed or stored from it; the grid then
// shows the copy as it is, and the next amount is computed.
TEST_P(PayRecordEditorTest, AnAmountTheCopyRefusesFailsTheNextStepAndLeavesTheCopyAsItWas)
{
    if (!isPg()) {
        GTEST_SKIP() << "SQLite writes the amount at once";
    }
    runApril({e1()}, {eq("E1")});
    PayRecordEditor& ed = openEditor();
    db::Database& own = *others_.back();
    const Money storedGross = stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E");
    const struct {
        const char* name;
        std::function<void()> step;
    } steps[] = {
        {"F6", [&] { ed.Recalculate(); }},
        {"save", [&] { ed.Save(); }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        ed.Load(eq("E1"));
        own.execScript(eq("ALTER TABLE %1 ADD CONSTRAINT REFUSED CHECK (AMOUNT <> 13.13)").arg(own.dialect().tempName(eq("#P_DTRXAW"))));
        const qint64 trans = ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS");
        ed.SetAllowanceAmount(trans, m("13.13"));
        try {
            s.step();
            ADD_FAILURE() << "the refused amount was not told";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.sql().startsWith(eq("UPDATE #P_DTRXAW SET AMOUNT"))) << qPrintable(e.sql());
        }
        EXPECT_EQ(amountOf(ed, "TRANS").toStdString(), "100.00");
        EXPECT_EQ(stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E"), storedGross);
        EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'"), m("100.00"));
        ed.SetAllowanceAmount(trans, m("13.14"));
        EXPECT_EQ(amountOf(ed, "TRANS").toStdString(), "13.14");
        ed.Recalculate();
        EXPECT_EQ(ed.headerValue(eq("GROSS_WAGE")).asMoney(), m("3013.14"));
        own.execScript(eq("ALTER TABLE %1 DROP CONSTRAINT REFUSED").arg(own.dialect().tempName(eq("#P_DTRXAW"))));
    }
}

// F6 computes the no-pay rows as the copy holds them, typed over the
// stored ones or left as loaded, again after an F6 wrote them; the day is
// rated at the monthly salary's daily rate (3,000.00 / 26, 115.38).
TEST_P(PayRecordEditorTest, F6ComputesTheNoPayRowsTheCopyHolds)
{
    runApril({e1()}, {eq("E1")});
    struct NoPayCase {
        double days;          // typed, none when 0
        double daysAgain;     // typed after the first F6, none when 0
        const char* amount;
        const char* gross;
        const char* nett;     // after 5 % CPF in whole dollars and the union's 10.00
    };
    const NoPayCase cases[] = {
        {0, 0, "0.00", "3100.00", "2935.00"},
        {1.5, 0, "-173.07", "2926.93", "2770.93"},
        {2, 0, "-230.76", "2869.24", "2716.24"},
        {1.5, 2, "-230.76", "2869.24", "2716.24"},
        {2, 0.5, "-57.69", "3042.31", "2880.31"},
    };
    for (const NoPayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.days << " then " << c.daysAgain);
        PayRecordEditor& ed = openEditor();
        ed.Load(eq("E1"));
        const auto type = [&](double days) {
            if (days != 0)
                ed.SetQuantity(DetailKind::NplDay, ridOf(ed.details(DetailKind::NplDay), "NPL_DAY_TYPE", "NPL Day-C"), days);
        };
        type(c.days);
        ed.Recalculate();
        if (c.daysAgain != 0) {
            type(c.daysAgain);
            ed.Recalculate();
        }
        const QList<EditorRow> npl = ed.details(DetailKind::NplDay);
        const auto day = std::find_if(npl.cbegin(), npl.cend(),
                                      [](const EditorRow& r) { return r.text(eq("NPL_DAY_TYPE")) == eq("NPL Day-C"); });
        ASSERT_NE(day, npl.cend());
        EXPECT_EQ(day->money(eq("AMOUNT")).toString(2), eq(c.amount));
        EXPECT_EQ(ed.headerValue(eq("GROSS_WAGE")).asMoney().toString(2), eq(c.gross));
        EXPECT_EQ(ed.headerValue(eq("NETT_WAGE")).asMoney().toString(2), eq(c.nett));
    }
}

// The year-to-date row F6 leaves in the working copy is the row a read of
// it gives: every column of the kind and value the load of the saved
// record reads, not only amounts that print alike.
TEST_P(PayRecordEditorTest, F6LeavesTheYearToDateRowAsAReadOfTheSavedRecordGivesIt)
{
    runApril({e1()}, {eq("E1")});
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    ed.SetAllowanceAmount(ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS"), m("250.00"));
    ed.Recalculate();
    const std::optional<EditorRow> computed = ed.ytdRow();
    ASSERT_TRUE(computed);
    ASSERT_TRUE(ed.Save());
    ed.Load(eq("E1"));
    const std::optional<EditorRow> read = ed.ytdRow();
    ASSERT_TRUE(read);
    EXPECT_EQ(computed->values.keys(), read->values.keys());
    for (auto it = read->values.cbegin(); it != read->values.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const db::Value was = computed->values.value(it.key());
        EXPECT_EQ(int(was.kind()), int(it.value().kind()));
        EXPECT_EQ(was.asString().toStdString(), it.value().asString().toStdString());
    }
    EXPECT_EQ(read->money(eq("CPFOWWAGE")).toString(2), eq("3250.00"));
}

// A save right after F6 writes what F6 computed, without computing it again:
// the record, the CPF ceiling row and the log come out as a save that
// computes them; an edit after F6 is computed by the save.
TEST_P(PayRecordEditorTest, SaveAfterRecalculationWritesWhatItComputed)
{
    FixtureEmployee e2 = e1();
    e2.code = eq("E2");
    runApril({e1(), e2}, {eq("E1"), eq("E2")});
    PayRecordEditor& ed = openEditor();
    const auto figures = [&](const char* emp) {
        QStringList out;
        db::Query h(db(), eq("SELECT * FROM P_HTRX WHERE EMPCODE=:E"));
        h.bind(eq("E"), eq(emp));
        h.open();
        for (const char* c : {"BASIC", "GROSS_WAGE", "TOTAL_ALLOWANCE", "TOTAL_DEDUCTION", "CPF_WAGE", "CPFEMPEE", "CPFEMPER",
                              "NETT_WAGE", "BANKAMT", "SDF", "FWL"})
            out << eq(c) + eq("=") + h.money(eq(c)).toString(4);
        db::Query y(db(), eq("SELECT CPFOWWAGE, CPFAWWAGE FROM YTDEMPL WHERE EMPCODE=:E AND PERIOD='202604'"));
        y.bind(eq("E"), eq(emp));
        y.open();
        out << eq("YTD=") + y.money(eq("CPFOWWAGE")).toString(4) + eq("/") + y.money(eq("CPFAWWAGE")).toString(4);
        db::Query c(db(), eq("SELECT OWWAGE, AWWAGE, CPFMAX FROM CPFMAX WHERE EMPCODE=:E"));
        c.bind(eq("E"), eq(emp));
        for (c.open(); !c.eof(); c.next())
            out << eq("CPFMAX=") + c.money(eq("OWWAGE")).toString(4) + eq("/") + c.money(eq("AWWAGE")).toString(4) + eq("/")
                       + c.money(eq("CPFMAX")).toString(4);
        return out.join(eq(" ")).toStdString();
    };
    const int logged = count(eq("SELECT COUNT(*) FROM ERRORLOG"));

    ed.Load(eq("E1"));
    ed.SetAllowanceAmount(ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS"), m("250.00"));
    const QStringList notices = ed.Recalculate();
    ASSERT_TRUE(ed.Save());
    const int loggedByF6Save = count(eq("SELECT COUNT(*) FROM ERRORLOG")) - logged;
    ed.Load(eq("E2"));
    ed.SetAllowanceAmount(ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS"), m("250.00"));
    ASSERT_TRUE(ed.Save());
    EXPECT_EQ(figures("E1"), figures("E2"));
    EXPECT_EQ(stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E").toString(2), eq("3250.00"));
    EXPECT_EQ(loggedByF6Save, notices.size());
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM ERRORLOG")) - logged, 2 * notices.size());

    // Changed after F6: the save computes the change.
    ed.Load(eq("E1"));
    ed.SetAllowanceAmount(ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS"), m("300.00"));
    ed.Recalculate();
    ed.SetAllowanceAmount(ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS"), m("260.00"));
    ASSERT_TRUE(ed.Save());
    EXPECT_EQ(stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E").toString(2), eq("3260.00"));
    EXPECT_EQ(stored("SELECT NETT_WAGE FROM P_HTRX WHERE EMPCODE=:E"), ed.headerValue(eq("NETT_WAGE")).asMoney());
}

// F6 again after another change, as a user tries one amount after another:
// the save after it writes what the last F6 computed, the year-to-date row
// and the CPF ceiling row whole, as a save that computes the same change.
TEST_P(PayRecordEditorTest, SaveAfterRepeatedF6WritesWhatTheLastComputed)
{
    FixtureEmployee e2 = e1();
    e2.code = eq("E2");
    runApril({e1(), e2}, {eq("E1"), eq("E2")});
    PayRecordEditor& ed = openEditor();
    // Every column of the employee's rows but the keys.
    const auto rows = [&](const char* sql, const char* emp) {
        db::Query r(db(), eq(sql));
        r.bind(eq("E"), eq(emp));
        QStringList out;
        for (r.open(); !r.eof(); r.next())
            for (const QString& c : r.columnNames())
                if (c.toUpper() != eq("RID") && c.toUpper() != eq("EMPCODE"))
                    out << c.toUpper() + eq("=") + r.value(c).asString();
        return out.join(eq(" ")).toStdString();
    };
    const auto figures = [&](const char* emp) {
        return rows("SELECT * FROM YTDEMPL WHERE EMPCODE=:E ORDER BY PERIOD, CYCLE", emp) + " | "
            + rows("SELECT * FROM CPFMAX WHERE EMPCODE=:E ORDER BY [YEAR]", emp) + " | "
            + rows("SELECT GROSS_WAGE, CPF_WAGE, CPFEMPEE, CPFEMPER, NETT_WAGE, BANKAMT FROM P_HTRX WHERE EMPCODE=:E", emp);
    };
    const std::string april = figures("E1");
    ed.Load(eq("E1"));
    for (const char* amount : {"1900.00", "2400.00", "4150.00"}) {
        ed.SetAllowanceAmount(ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS"), m(amount));
        ed.Recalculate();
        EXPECT_EQ(ed.headerValue(eq("GROSS_WAGE")).asMoney(), m("3000.00") + m(amount)) << amount;
    }
    ASSERT_TRUE(ed.Save());
    ed.Load(eq("E2"));
    ed.SetAllowanceAmount(ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS"), m("4150.00"));
    ASSERT_TRUE(ed.Save());
    EXPECT_EQ(figures("E1"), figures("E2"));
    EXPECT_NE(figures("E1"), april) << "the change moves the year-to-date and ceiling figures";
    EXPECT_NE(rows("SELECT * FROM CPFMAX WHERE EMPCODE=:E", "E1").find("CPFMAX="), std::string::npos);
}

// The employee's CPF ceiling rows are no part of the record, but the save
// after F6 writes F6's row for the year: one written or removed by another
// user since the load leaves one row of the year with F6's figures, neither
// a row lost nor a second one.
TEST_P(PayRecordEditorTest, SaveAfterF6WritesTheCeilingRowAnotherUserChangedSinceTheLoad)
{
    runApril({e1()}, {eq("E1")});
    PayRecordEditor& ed = openEditor();
    struct Case {
        const char* beforeLoad;
        const char* afterLoad;
    };
    const Case cases[] = {
        {"", ""},   // the figures to compare with
        {"", "DELETE FROM CPFMAX WHERE EMPCODE='E1'"},
        {"DELETE FROM CPFMAX WHERE EMPCODE='E1'", "INSERT INTO CPFMAX (EMPCODE, [YEAR], OWWAGE) VALUES ('E1', '2026', 1)"},
        {"", "UPDATE CPFMAX SET OWWAGE=1 WHERE EMPCODE='E1'"},
    };
    QString expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.beforeLoad) + " / " + c.afterLoad);
        if (*c.beforeLoad)
            db::Query::run(db(), eq(c.beforeLoad));
        ed.Load(eq("E1"));
        ed.SetAllowanceAmount(ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS"), m("120.00"));
        ed.Recalculate();
        if (*c.afterLoad)
            db::Query::run(db(), eq(c.afterLoad));
        ASSERT_TRUE(ed.Save());
        EXPECT_EQ(count(eq("SELECT COUNT(*) FROM CPFMAX WHERE EMPCODE='E1' AND [YEAR]='2026'")), 1);
        const QString figures = stored("SELECT OWWAGE FROM CPFMAX WHERE EMPCODE=:E").toString(4) + eq("/")
                                + stored("SELECT CPFMAX FROM CPFMAX WHERE EMPCODE=:E").toString(4);
        if (expected.isEmpty())
            expected = figures;
        EXPECT_EQ(figures, expected);
        EXPECT_EQ(stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E").toString(2), eq("3120.00"));
    }
    EXPECT_NE(expected, eq("1.0000/0.0000"));
}

// Save writes the recalculated record and its audit: a changed amount as
// one line, a deleted row as "DELETE *" with its description.
// The save's action row and field rows take the numbers the audit tables
// give rows written by anybody else: each the next, none twice.
TEST_P(PayRecordEditorTest, SavesAuditRowsAreNumberedInTurnWithOtherAuditRows)
{
    runApril({e1()}, {eq("E1")});
    const auto writeOtherAudit = [&] {
        db::Query::run(db(), eq("INSERT INTO AUDITDET (USERID, OPERATION) VALUES ('OTHER', 'Other action')"));
        const qint64 trnNo = count(eq("SELECT MAX(TRNNO) FROM AUDITDET"));
        db::Query::run(db(), eq("INSERT INTO AUDITDTL (TRNNO, FIELD) VALUES (:N, 'Other field')"), {{eq("N"), trnNo}});
        return trnNo;
    };
    const qint64 first = writeOtherAudit();
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    ed.SetAllowanceAmount(ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS"), m("120.00"));
    ed.SetAllowanceAmount(ridOf(ed.allowances(), "ALLW_DED_CODE", "UNION"), m("-12.00"));
    ASSERT_TRUE(ed.Save());
    const qint64 last = writeOtherAudit();
    EXPECT_EQ(count(eq("SELECT TRNNO FROM AUDITDET WHERE OPERATION='Modify Transaction record'")), first + 1);
    EXPECT_EQ(last, first + 2);
    EXPECT_EQ(count(eq("SELECT COUNT(DISTINCT TRNNO) FROM AUDITDET")), count(eq("SELECT COUNT(*) FROM AUDITDET")));
    // The save's two field rows between the other ones, numbered in turn.
    db::Query ids(db(), eq("SELECT TRNNO, ID FROM AUDITDTL ORDER BY ID"));
    QList<std::pair<qint64, qint64>> rows;
    for (ids.open(); !ids.eof(); ids.next())
        rows << std::pair{ids.value(0).asInt(), ids.value(1).asInt()};
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].first, first);
    EXPECT_EQ(rows[1].first, first + 1);
    EXPECT_EQ(rows[2].first, first + 1);
    EXPECT_EQ(rows[3].first, last);
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].second, rows[0].second + i);
}

TEST_P(PayRecordEditorTest, SaveWritesTheRecordAndItsAudit)
{
    runApril({e1()}, {eq("E1")});
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    ed.SetAllowanceAmount(ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS"), m("120.00"));
    ed.DeleteAllowance(ridOf(ed.allowances(), "ALLW_DED_CODE", "UNION"));
    ASSERT_TRUE(ed.Save());
    EXPECT_FALSE(ed.hasUnsavedChanges());

    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2), eq("120.00"));
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM P_DTRXAW WHERE EMPCODE='E1' AND ALLW_DED_CODE='UNION'")), 0);
    EXPECT_EQ(stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E").toString(2), eq("3120.00"));
    EXPECT_EQ(stored("SELECT TOTAL_DEDUCTION FROM P_HTRX WHERE EMPCODE=:E").toString(2), eq("0.00"));
    // The working copy is the saved record.
    EXPECT_EQ(ed.headerValue(eq("NETT_WAGE")).asMoney(), stored("SELECT NETT_WAGE FROM P_HTRX WHERE EMPCODE=:E"));

    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM AUDITDET WHERE EMPCODE='E1' AND OPERATION='Modify Transaction record' "
                       "AND PERIOD='202604' AND CYCLE='E' AND USERID='PAYROLL'")),
              1);
    db::Query lines(db(), eq("SELECT FIELD, OLD_VALUE, NEW_VALUE, HIDEWAGE FROM AUDITDTL WHERE FIELD IN ('Transport', 'DELETE *Union fee') "
                             "ORDER BY FIELD"));
    QStringList got;
    for (lines.open(); !lines.eof(); lines.next())
        got << lines.text(eq("FIELD")).trimmed() + eq(" ") + lines.text(eq("OLD_VALUE")).trimmed() + eq(" -> ")
                   + (lines.text(eq("NEW_VALUE")).trimmed() + eq(" ") + lines.text(eq("HIDEWAGE")).trimmed()).trimmed();
    EXPECT_EQ(got.join(eq(" | ")).toStdString(), "DELETE *Union fee -10.00 -> 0.00 T | Transport 100.00 -> 120.00");
    // Every line belongs to the one header.
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM AUDITDTL WHERE TRNNO NOT IN (SELECT TRNNO FROM AUDITDET)")), 0);

    // A second save of the same editor goes through (its own save is not
    // another user's change).
    ed.SetAllowanceAmount(ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS"), m("130.00"));
    ASSERT_TRUE(ed.Save());
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2), eq("130.00"));
    // Each save has its own header, and its lines are that header's.
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM AUDITDET WHERE EMPCODE='E1' AND OPERATION='Modify Transaction record'")), 2);
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM AUDITDTL WHERE FIELD='Transport' AND OLD_VALUE='120.00' AND NEW_VALUE='130.00' "
                       "AND TRNNO=(SELECT MAX(TRNNO) FROM AUDITDET WHERE EMPCODE='E1' AND OPERATION='Modify Transaction record')")),
              1);
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM AUDITDTL WHERE FIELD='Transport' AND NEW_VALUE='120.00' "
                       "AND TRNNO=(SELECT MIN(TRNNO) FROM AUDITDET WHERE EMPCODE='E1' AND OPERATION='Modify Transaction record')")),
              1);
}

// With the change log on, each changed field also gets its USERAUDIT
// row; a changed payment split is audited with the save.
TEST_P(PayRecordEditorTest, ChangeLogAndPaymentSplitAreAuditedWithTheSave)
{
    runApril({e1()}, {eq("E1")});
    session_.customer = common::CustomerProfile({.customId6 = eq("AUDIT")});
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    ed.SetAllowanceAmount(ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS"), m("120.00"));
    ed.SetChequeAmount(m("500.00"));
    // Nothing is audited before the save.
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM USERAUDIT")), 0);
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM AUDITDTL")), 0);
    const std::string oldBank = stored("SELECT BANKAMT FROM P_HTRX WHERE EMPCODE=:E").toString(2).toStdString();
    ASSERT_TRUE(ed.Save());
    db::Query log(db(), eq("SELECT OPERATION, TABLE_NAME, FIELD_NAME, OLD_VALUE, NEW_VALUE, EMP_NO FROM USERAUDIT ORDER BY ID"));
    QStringList got;
    for (log.open(); !log.eof(); log.next()) {
        QStringList cells;
        for (int i = 0; i < log.columnCount(); ++i)
            cells << log.value(i).asString().trimmed();
        got << cells.join(eq(" "));
    }
    EXPECT_EQ(got.join(eq(" | ")).toStdString(),
              "EDIT PAY [Modify] ALW/DED -TRANS 100.00 120.00 E1 | EDIT SALARY [Modify] P_HTRX-CHEQAMT 0.00 500.00 E1 | "
              "EDIT SALARY [Modify] P_HTRX-BANKAMT " + oldBank
                  + " " + stored("SELECT BANKAMT FROM P_HTRX WHERE EMPCODE=:E").toString(2).toStdString() + " E1");
    EXPECT_EQ(stored("SELECT CHEQAMT FROM P_HTRX WHERE EMPCODE=:E").toString(2), eq("500.00"));
    EXPECT_EQ(stored("SELECT NETT_WAGE - CHEQAMT - CASHAMT - BANKAMT FROM P_HTRX WHERE EMPCODE=:E").toString(2), eq("0.00"));
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM AUDITDTL WHERE FIELD='CHEQAMT' AND OLD_VALUE='0.00' AND NEW_VALUE='500.00' "
                       "AND HIDEWAGE='T'")),
              1);
}

// A cleared record leaves every table of the record, audited; the other
// employees' records stay.
TEST_P(PayRecordEditorTest, ClearedRecordLeavesEveryTable)
{
    FixtureEmployee other = e1();
    other.code = eq("E9");
    runApril({e1(), other}, {eq("E1"), eq("E9")});
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    ed.ClearRecord();
    EXPECT_FALSE(ed.hasRecord());
    // Nothing stored changed yet.
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM P_HTRX WHERE EMPCODE='E1'")), 1);
    ASSERT_TRUE(ed.Save());
    for (const char* table : {"P_HTRX", "P_DTRXAW", "P_DTRXNH", "P_DTRXND", "P_DTRXAS", "P_DTRXSF", "P_DTRXOT", "P_DTRXRD",
                              "YTDEMPL", "P_DTRXLV", "BANKTRX"}) {
        EXPECT_EQ(count(eq("SELECT COUNT(*) FROM %1 WHERE EMPCODE='E1' AND PERIOD='202604'").arg(eq(table))), 0) << table;
    }
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM P_HTRX WHERE EMPCODE='E9'")), 1);
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM P_DTRXAW WHERE EMPCODE='E9'")), 2);
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM AUDITDET WHERE EMPCODE='E1' AND OPERATION='Modify Transaction record'")), 1);
    db::Query lines(db(), eq("SELECT FIELD, OLD_VALUE, NEW_VALUE FROM AUDITDTL WHERE FIELD IN ('DELETE *Transport', 'Paid Wage') ORDER BY FIELD"));
    QStringList got;
    for (lines.open(); !lines.eof(); lines.next())
        got << lines.text(eq("FIELD")).trimmed() + eq(" ") + lines.text(eq("OLD_VALUE")).trimmed() + eq(" -> ")
                   + lines.text(eq("NEW_VALUE")).trimmed();
    EXPECT_EQ(got.join(eq(" | ")).toStdString(), "DELETE *Transport 100.00 -> 0.00 | Paid Wage 3000.00 -> 0.00");
}

// A row that the computation makes and the stored record lacks (here the
// year-to-date row) is added by a save that takes F6's result, as by a
// save that computes the record itself; each save is audited once.
TEST_P(PayRecordEditorTest, SaveAfterF6AddsTheRowTheStoredRecordLacked)
{
    FixtureEmployee e2 = e1();
    e2.code = eq("E2");
    runApril({e1(), e2}, {eq("E1"), eq("E2")});
    db::Query::run(db(), eq("DELETE FROM YTDEMPL WHERE PERIOD='202604' AND EMPCODE IN ('E1', 'E2')"));
    PayRecordEditor& ed = openEditor();
    for (const char* emp : {"E1", "E2"}) {
        SCOPED_TRACE(emp);
        ed.Load(eq(emp));
        EXPECT_FALSE(ed.ytdRow());
        ed.SetAllowanceAmount(ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS"), m("250.00"));
        if (QLatin1String(emp) == QLatin1String("E1")) {
            ed.Recalculate();
            EXPECT_TRUE(ed.ytdRow());
        }
        ASSERT_TRUE(ed.Save());
        EXPECT_TRUE(ed.ytdRow());
    }
    const auto ytd = [&](const char* emp) {
        db::Query y(db(), eq("SELECT CPFOWWAGE, CPFAWWAGE, EMPLOYEECPF, EMPLOYERCPF FROM YTDEMPL WHERE EMPCODE=:E AND PERIOD='202604'"));
        y.bind(eq("E"), eq(emp));
        QStringList out;
        for (y.open(); !y.eof(); y.next())
            for (const char* c : {"CPFOWWAGE", "CPFAWWAGE", "EMPLOYEECPF", "EMPLOYERCPF"})
                out << y.money(eq(c)).toString(2);
        return out.join(eq(" ")).toStdString();
    };
    EXPECT_EQ(ytd("E1"), ytd("E2"));
    EXPECT_EQ(ytd("E1").substr(0, 8), "3250.00 ");
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM YTDEMPL WHERE EMPCODE='E1' AND PERIOD='202604'")), 1);
    EXPECT_EQ(stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E").toString(2), eq("3250.00"));
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION='Modify Transaction record' AND EMPCODE IN ('E1', 'E2')")), 2);
}

// A save that fails part-way leaves the stored record, the audit and the
// working copy as they were.
TEST_P(PayRecordEditorTest, FailureMidSaveChangesNothing)
{
    runApril({e1()}, {eq("E1")});
    PayRecordEditor& ed = openEditor();
    // A save that computes the record, and one that takes F6's result.
    int amount = 110;
    for (const bool afterF6 : {false, true}) {
        SCOPED_TRACE(afterF6 ? "after F6" : "without F6");
        amount += 10;
        const QString before = stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2);
        const QString gross = stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E").toString(2);
        const Money ceiling = stored("SELECT OWWAGE FROM CPFMAX WHERE EMPCODE=:E");
        ed.Load(eq("E1"));
        ed.SetAllowanceAmount(ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS"), Money::fromUnits(amount));
        if (afterF6)
            ed.Recalculate();
        const int auditRows = count(eq("SELECT COUNT(*) FROM AUDITDET"));
        // The audit lines come after the record's rows: without their table
        // the save fails after it wrote the record.
        db().dropTable(eq("AUDITDTL"));
        EXPECT_ANY_THROW(ed.Save());
        EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2), before);
        EXPECT_EQ(stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E").toString(2), gross);
        EXPECT_EQ(stored("SELECT OWWAGE FROM CPFMAX WHERE EMPCODE=:E"), ceiling);
        EXPECT_EQ(count(eq("SELECT COUNT(*) FROM AUDITDET")), auditRows);
        EXPECT_EQ(ed.allowances().size(), 2);
        EXPECT_EQ(amountOf(ed, "TRANS"), Money::fromUnits(amount).toString(2));
        EXPECT_TRUE(ed.hasUnsavedChanges());
        // With the table back the same save goes through.
        db().createTable(db::Catalogue::instance().get(eq("AUDITDTL")));
        ASSERT_TRUE(ed.Save());
        EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2),
                  Money::fromUnits(amount).toString(2));
        EXPECT_EQ(stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E").toString(2), Money::fromUnits(3000 + amount).toString(2));
        EXPECT_EQ(stored("SELECT NETT_WAGE FROM P_HTRX WHERE EMPCODE=:E"), ed.headerValue(eq("NETT_WAGE")).asMoney());
        EXPECT_EQ(count(eq("SELECT COUNT(*) FROM AUDITDET")), auditRows + 1);
    }
}

// A save of E1 refused because another user saved the record after this
// editor loaded it.
void expectRefusedAsChangedByAnotherUser(PayRecordEditor& editor)
{
    try {
        editor.Save();
        ADD_FAILURE() << "the save went through";
    } catch (const EditorRefused& e) {
        EXPECT_EQ(e.message(),
                  eq("Employee# E1: another user changed this pay record after you opened it; your changes were not saved."));
    }
}

// Two users edit E1 at once: the first save stands, the second is refused
// and changes nothing; after loading again the second user can save.
TEST_P(PayRecordEditorTest, SecondUsersSaveOfAChangedRecordIsRefused)
{
    runApril({e1()}, {eq("E1")});
    PayRecordEditor& a = openEditor();
    PayRecordEditor& b = openEditor();
    a.Load(eq("E1"));
    b.Load(eq("E1"));
    a.SetAllowanceAmount(ridOf(a.allowances(), "ALLW_DED_CODE", "TRANS"), m("120.00"));
    b.SetAllowanceAmount(ridOf(b.allowances(), "ALLW_DED_CODE", "TRANS"), m("150.00"));
    // Each working copy is its own connection's.
    EXPECT_EQ(a.allowances().size(), 2);
    ASSERT_TRUE(a.Save());
    const int auditRows = count(eq("SELECT COUNT(*) FROM AUDITDET"));
    expectRefusedAsChangedByAnotherUser(b);
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2), eq("120.00"));
    EXPECT_EQ(stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E").toString(2), eq("3120.00"));
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM AUDITDET")), auditRows);

    b.Cancel();
    EXPECT_EQ(amountOf(b, "TRANS"), eq("120.00"));
    b.SetAllowanceAmount(ridOf(b.allowances(), "ALLW_DED_CODE", "TRANS"), m("150.00"));
    ASSERT_TRUE(b.Save());
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2), eq("150.00"));
}

// Two users save E1 at the same moment, each after F6, while a third holds
// the record as a save does (the header's row lock; SQLite's write lock):
// both saves wait, then take turns once it lets go. Exactly one goes
// through; the other, which waited for it, is refused and leaves the
// winner's record and audit as they were committed. Twice, each time the
// holder letting go differently (nothing written; a change committed that
// both saves must see).
TEST_P(PayRecordEditorTest, TwoSavesRacingForOneRecordLeaveTheWinnersFigures)
{
    runApril({e1()}, {eq("E1")});
    PayRecordEditor& a = openEditor();
    PayRecordEditor& b = openEditor();
    std::unique_ptr<db::Database> holder = connect();
    for (const bool holderWrites : {false, true}) {
        SCOPED_TRACE(holderWrites ? "the holder commits a change" : "the holder writes nothing");
        a.Load(eq("E1"));
        b.Load(eq("E1"));
        a.SetAllowanceAmount(ridOf(a.allowances(), "ALLW_DED_CODE", "TRANS"), m("120.00"));
        a.Recalculate();
        b.SetAllowanceAmount(ridOf(b.allowances(), "ALLW_DED_CODE", "TRANS"), m("150.00"));
        b.Recalculate();
        const int auditRows = count(eq("SELECT COUNT(*) FROM AUDITDET"));
        const QString transBefore = stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2);

        holder->begin();
        if (isPg())
            db::Query::run(*holder, eq("SELECT RID FROM P_HTRX WHERE PERIOD='202604' AND CYCLE='E' AND EMPCODE='E1' FOR UPDATE"));
        if (holderWrites)
            db::Query::run(*holder, eq("UPDATE P_DTRXAW SET AMOUNT=AMOUNT-1 WHERE EMPCODE='E1' AND ALLW_DED_CODE='UNION'"));
        struct Outcome {
            bool saved = false;
            QString refusal;
        };
        Outcome outcomes[2];
        const auto save = [](PayRecordEditor& ed, Outcome& out) {
            try {
                out.saved = ed.Save();
            } catch (const Error& e) {
                out.refusal = e.message();
            }
        };
        std::thread first(save, std::ref(a), std::ref(outcomes[0]));
        std::thread second(save, std::ref(b), std::ref(outcomes[1]));
        // Both wait for the holder (PostgreSQL shows them waiting).
        if (isPg()) {
            for (int i = 0; i < 200 && count(eq("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type='Lock' "
                                                 "AND datname=current_database()")) < 2; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        holder->commit();
        first.join();
        second.join();

        const QString refused = eq("Employee# E1: another user changed this pay record after you opened it; your changes were not saved.");
        if (holderWrites) {
            // The change both loads missed refuses both.
            EXPECT_FALSE(outcomes[0].saved);
            EXPECT_FALSE(outcomes[1].saved);
            EXPECT_EQ(outcomes[0].refusal, refused);
            EXPECT_EQ(outcomes[1].refusal, refused);
            EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2), transBefore);
            EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='UNION'").toString(2), eq("-11.00"));
            EXPECT_EQ(count(eq("SELECT COUNT(*) FROM AUDITDET")), auditRows);
            continue;
        }
        ASSERT_NE(outcomes[0].saved, outcomes[1].saved) << outcomes[0].refusal.toStdString() << " / "
                                                        << outcomes[1].refusal.toStdString();
        const int winner = outcomes[0].saved ? 0 : 1;
        EXPECT_EQ(outcomes[1 - winner].refusal, refused);
        const char* amount = winner == 0 ? "120.00" : "150.00";
        const char* gross = winner == 0 ? "3120.00" : "3150.00";
        PayRecordEditor& won = winner == 0 ? a : b;
        EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2), eq(amount));
        EXPECT_EQ(stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E").toString(2), eq(gross));
        EXPECT_EQ(stored("SELECT NETT_WAGE FROM P_HTRX WHERE EMPCODE=:E"), won.headerValue(eq("NETT_WAGE")).asMoney());
        EXPECT_EQ(count(eq("SELECT COUNT(*) FROM AUDITDET")), auditRows + 1);
    }
}

// F6 computes over the record as this editor loaded it: a save that takes
// F6's result after another user committed the record is still refused,
// and leaves the other user's record, audit and CPF ceiling row as they
// were; loaded again, the record computes and saves from the new rows.
TEST_P(PayRecordEditorTest, SaveAfterF6OfARecordChangedSinceTheLoadIsRefused)
{
    runApril({e1()}, {eq("E1")});
    PayRecordEditor& a = openEditor();
    PayRecordEditor& b = openEditor();
    a.Load(eq("E1"));
    b.Load(eq("E1"));
    a.SetAllowanceAmount(ridOf(a.allowances(), "ALLW_DED_CODE", "TRANS"), m("120.00"));
    a.Recalculate();
    ASSERT_TRUE(a.Save());
    const int auditRows = count(eq("SELECT COUNT(*) FROM AUDITDET"));
    const int logRows = count(eq("SELECT COUNT(*) FROM ERRORLOG"));
    const Money ceiling = stored("SELECT OWWAGE FROM CPFMAX WHERE EMPCODE=:E");

    b.SetAllowanceAmount(ridOf(b.allowances(), "ALLW_DED_CODE", "TRANS"), m("150.00"));
    b.Recalculate();
    EXPECT_EQ(b.headerValue(eq("GROSS_WAGE")).asMoney().toString(2), eq("3150.00"));
    expectRefusedAsChangedByAnotherUser(b);
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2), eq("120.00"));
    EXPECT_EQ(stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E").toString(2), eq("3120.00"));
    EXPECT_EQ(stored("SELECT OWWAGE FROM CPFMAX WHERE EMPCODE=:E"), ceiling);
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM AUDITDET")), auditRows);
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM ERRORLOG")), logRows);

    b.Cancel();
    b.SetAllowanceAmount(ridOf(b.allowances(), "ALLW_DED_CODE", "TRANS"), m("160.00"));
    b.Recalculate();
    ASSERT_TRUE(b.Save());
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2), eq("160.00"));
    EXPECT_EQ(stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E").toString(2), eq("3160.00"));
    EXPECT_EQ(stored("SELECT NETT_WAGE FROM P_HTRX WHERE EMPCODE=:E"), b.headerValue(eq("NETT_WAGE")).asMoney());
}

// A load writes only the editor's working copies: while another user's
// write is open (on SQLite holding the company file's write lock), the
// load neither waits for it nor sees it, and shows the record as
// committed. Once that user commits, the save of the record loaded before
// is refused; loaded again, it computes and saves over his rows.
TEST_P(PayRecordEditorTest, LoadDuringAnotherUsersWriteShowsTheCommittedRecordAndTheSaveSeesTheCommit)
{
    runApril({e1()}, {eq("E1")});
    PayRecordEditor& a = openEditor();
    std::unique_ptr<db::Database> other = connect();
    other->begin();
    db::Query::run(*other, eq("UPDATE P_DTRXAW SET AMOUNT=-25 WHERE EMPCODE='E1' AND ALLW_DED_CODE='UNION'"));
    a.Load(eq("E1"));
    EXPECT_EQ(amountOf(a, "UNION"), eq("-10.00"));
    EXPECT_EQ(amountOf(a, "TRANS"), eq("100.00"));
    other->commit();

    a.SetAllowanceAmount(ridOf(a.allowances(), "ALLW_DED_CODE", "TRANS"), m("120.00"));
    a.Recalculate();
    EXPECT_EQ(a.headerValue(eq("GROSS_WAGE")).asMoney().toString(2), eq("3120.00"));
    const int auditRows = count(eq("SELECT COUNT(*) FROM AUDITDET"));
    expectRefusedAsChangedByAnotherUser(a);
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='UNION'").toString(2), eq("-25.00"));
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2), eq("100.00"));
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM AUDITDET")), auditRows);

    // Loaded again, the record is the committed one, computed as an editor
    // opened after the commit computes it, and saves.
    PayRecordEditor& reference = openEditor();
    reference.Load(eq("E1"));
    reference.SetAllowanceAmount(ridOf(reference.allowances(), "ALLW_DED_CODE", "TRANS"), m("120.00"));
    reference.Recalculate();
    const Money nett = reference.headerValue(eq("NETT_WAGE")).asMoney();
    reference.Cancel();
    a.Cancel();
    EXPECT_EQ(amountOf(a, "UNION"), eq("-25.00"));
    a.SetAllowanceAmount(ridOf(a.allowances(), "ALLW_DED_CODE", "TRANS"), m("120.00"));
    a.Recalculate();
    EXPECT_EQ(a.headerValue(eq("NETT_WAGE")).asMoney(), nett);
    ASSERT_TRUE(a.Save());
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2), eq("120.00"));
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='UNION'").toString(2), eq("-25.00"));
    EXPECT_EQ(stored("SELECT NETT_WAGE FROM P_HTRX WHERE EMPCODE=:E"), nett);
}

// Edits of the working copy alone (a row deleted, the payment mode, the
// record cleared) go through while another user's write is open, as the
// load does: they neither wait for it nor see it.
TEST_P(PayRecordEditorTest, WorkingCopyEditsGoThroughWhileAnotherUsersWriteIsOpen)
{
    runApril({e1()}, {eq("E1")});
    PayRecordEditor& ed = openEditor();
    std::unique_ptr<db::Database> other = connect();
    struct Case {
        const char* name;
        std::function<void()> edit;
        std::function<void()> check;
    };
    const std::vector<Case> cases{
        {"an allowance row deleted",
         [&] { ed.DeleteAllowance(ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS")); },
         [&] {
             ASSERT_EQ(ed.allowances().size(), 1);
             EXPECT_EQ(ed.allowances().first().text(eq("ALLW_DED_CODE")), eq("UNION"));
         }},
        {"the payment mode",
         [&] { ed.SetPaymentMode(eq("1")); },
         [&] {
             EXPECT_EQ(ed.headerValue(eq("CHEQAMT")).asMoney(), ed.headerValue(eq("NETT_WAGE")).asMoney());
             EXPECT_EQ(ed.headerValue(eq("BANKAMT")).asMoney(), Money());
             EXPECT_EQ(ed.ytdRow()->text(eq("GRP_C_SHIFT")), eq("1"));
         }},
        {"the record cleared",
         [&] { ed.ClearRecord(); },
         [&] {
             EXPECT_TRUE(ed.recordCleared());
             EXPECT_FALSE(ed.hasRecord());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ed.Load(eq("E1"));
        other->begin();
        db::Query::run(*other, eq("UPDATE P_DTRXAW SET AMOUNT=-25 WHERE EMPCODE='E1' AND ALLW_DED_CODE='UNION'"));
        EXPECT_NO_THROW(c.edit());
        c.check();
        other->rollback();
        EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2), eq("100.00"));
        EXPECT_EQ(count(eq("SELECT COUNT(*) FROM P_HTRX WHERE EMPCODE='E1'")), 1);
        ed.Cancel();
    }
}

// A second F6 writes the header and year-to-date row the first one
// computed over the stored record: when another user removed that record
// in between, F6 still computes the working copy as it stands, to the
// figures of the same record computed over stored rows that are there.
TEST_P(PayRecordEditorTest, F6AgainAfterAnotherUserRemovedTheStoredRecordComputesTheWorkingCopy)
{
    runApril({e1()}, {eq("E1")});
    PayRecordEditor& reference = openEditor();
    reference.Load(eq("E1"));
    reference.SetAllowanceAmount(ridOf(reference.allowances(), "ALLW_DED_CODE", "TRANS"), m("130.00"));
    reference.Recalculate();
    const Money nett = reference.headerValue(eq("NETT_WAGE")).asMoney();
    const Money employeeCpf = reference.headerValue(eq("CPFEMPEE")).asMoney();
    reference.Cancel();

    PayRecordEditor& a = openEditor();
    a.Load(eq("E1"));
    a.SetAllowanceAmount(ridOf(a.allowances(), "ALLW_DED_CODE", "TRANS"), m("120.00"));
    a.Recalculate();
    EXPECT_EQ(a.headerValue(eq("GROSS_WAGE")).asMoney().toString(2), eq("3120.00"));
    a.SetAllowanceAmount(ridOf(a.allowances(), "ALLW_DED_CODE", "TRANS"), m("130.00"));
    std::unique_ptr<db::Database> other = connect();
    db::Query::run(*other, eq("DELETE FROM P_HTRX WHERE EMPCODE = 'E1'"));
    db::Query::run(*other, eq("DELETE FROM YTDEMPL WHERE EMPCODE = 'E1'"));
    a.Recalculate();
    EXPECT_EQ(a.headerValue(eq("GROSS_WAGE")).asMoney().toString(2), eq("3130.00"));
    EXPECT_EQ(a.headerValue(eq("NETT_WAGE")).asMoney(), nett);
    EXPECT_EQ(a.headerValue(eq("CPFEMPEE")).asMoney(), employeeCpf);
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM P_HTRX WHERE EMPCODE = 'E1'")), 0);
}

// F6 writes the header's pay days and rates back as the computation gives
// them: a stored figure that only looks the same (pay days of finer
// precision than the computation keeps, a rate the computation gives
// otherwise) is written again, while those it holds already stay as they
// are; the save then stores the result to the cent.
TEST_P(PayRecordEditorTest, F6WritesBackTheHeadersPayDaysAndRatesAsComputed)
{
    runApril({e1()}, {eq("E1")});
    const Money daily = stored("SELECT DAILY_RATE FROM P_HTRX WHERE EMPCODE=:E");
    const Money hourly = stored("SELECT HOURLY_RATE FROM P_HTRX WHERE EMPCODE=:E");
    struct Case {
        double payDay;
        const char* dailyRate;   // stored before the load; empty: as the run left it
        double payDayAfter;
    };
    const Case cases[] = {
        {21.666666, "", 21.6667},
        {21.5, "1.00", 21.5},
        {21.5, "", 21.5},
    };
    for (const Case& c : cases) {
        db::Query::run(db(), eq("UPDATE P_HTRX SET PAYDAY=:D, DAILY_RATE=:R WHERE EMPCODE='E1'"),
                       {{eq("D"), c.payDay}, {eq("R"), *c.dailyRate ? m(c.dailyRate) : daily}});
        PayRecordEditor& ed = openEditor();
        ed.Load(eq("E1"));
        ed.SetAllowanceAmount(ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS"), m("120.00"));
        ed.Recalculate();
        EXPECT_EQ(ed.headerValue(eq("PAYDAY")).asDouble(), c.payDayAfter) << c.payDay << " " << c.dailyRate;
        EXPECT_EQ(ed.headerValue(eq("DAILY_RATE")).asMoney().toString(2), daily.toString(2)) << c.payDay << " " << c.dailyRate;
        EXPECT_EQ(ed.headerValue(eq("HOURLY_RATE")).asMoney().toString(2), hourly.toString(2)) << c.payDay << " " << c.dailyRate;
        EXPECT_EQ(ed.headerValue(eq("GROSS_WAGE")).asMoney().toString(2), eq("3120.00")) << c.payDay << " " << c.dailyRate;
        ASSERT_TRUE(ed.Save());
        EXPECT_EQ(db::Query::scalar(db(), eq("SELECT PAYDAY FROM P_HTRX WHERE EMPCODE='E1'")).asDouble(), c.payDayAfter);
        EXPECT_EQ(stored("SELECT DAILY_RATE FROM P_HTRX WHERE EMPCODE=:E").toString(2), daily.toString(2));
        EXPECT_EQ(stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E").toString(2), eq("3120.00"));
    }
}

// Another user's commit to any one table of the record refuses the save,
// whether it came after the load, after F6 or after this editor's own last
// save; a commit elsewhere in the company, or one that writes the record's
// values again as they were, lets the save through.
TEST_P(PayRecordEditorTest, AnotherUsersChangeToAnyTableOfTheRecordRefusesTheSave)
{
    runApril({e1()}, {eq("E1")});
    PayRecordEditor& ed = openEditor();
    enum class Since { Load, F6, OwnSave };
    struct Case {
        const char* change;
        bool refused;
    };
    const Case cases[] = {
        {"UPDATE P_HTRX SET PAYDAY=PAYDAY+1 WHERE EMPCODE='E1'", true},
        {"UPDATE P_DTRXAW SET AMOUNT=AMOUNT-1 WHERE EMPCODE='E1' AND ALLW_DED_CODE='UNION'", true},
        {"INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) VALUES ('202604', 'E', 'E1', 'MEAL', 5)", true},
        {"DELETE FROM P_DTRXAW WHERE EMPCODE='E1' AND ALLW_DED_CODE='MEAL'", true},
        {"INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTHRS) VALUES ('202604', 'E', 'E1', '1', 2)", true},
        {"DELETE FROM P_DTRXOT WHERE EMPCODE='E1'", true},
        {"INSERT INTO P_DTRXND (PERIOD, CYCLE, EMPCODE, NPL_DAY_TYPE, FREQUENCY) VALUES ('202604', 'E', 'E1', '1', 1)", true},
        {"DELETE FROM P_DTRXND WHERE EMPCODE='E1'", true},
        {"UPDATE YTDEMPL SET GROSSWAGE=GROSSWAGE+1 WHERE EMPCODE='E1'", true},
        // Tables the record loads without rows: the leave-pay rows (whose
        // copy numbers its rows itself) and the bank allotment rows.
        {"INSERT INTO P_DTRXLV (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, DAY) VALUES ('202604', 'E', 'E1', '%LEAVE', 1)", true},
        {"INSERT INTO BANKTRX (PERIOD, CYCLE, EMPCODE, TRXID, BANK_AMT) VALUES ('202604', 'E', 'E1', 1, 5)", true},
        {"INSERT INTO ERRORLOG (USERID, MSG) VALUES ('OTHER', 'elsewhere')", false},
        {"UPDATE P_HTRX SET PAYDAY=PAYDAY WHERE EMPCODE='E1'", false},
    };
    int amount = 120;
    for (const Since since : {Since::Load, Since::F6, Since::OwnSave}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(eq(c.change).toStdString() + " after " + std::to_string(int(since)));
            ed.Load(eq("E1"));
            if (since == Since::OwnSave) {
                ed.SetAllowanceAmount(ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS"), Money::fromUnits(++amount));
                ASSERT_TRUE(ed.Save());
            }
            ed.SetAllowanceAmount(ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS"), Money::fromUnits(++amount));
            if (since == Since::F6)
                ed.Recalculate();
            const QString before = stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2);
            db::Query::run(db(), eq(c.change));
            if (c.refused) {
                expectRefusedAsChangedByAnotherUser(ed);
                EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2), before);
            } else {
                ASSERT_TRUE(ed.Save());
                EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2),
                          Money::fromUnits(amount).toString(2));
            }
        }
    }
}

// The tables most records have no rows in (shifts, overtime, rest days,
// bank allotments) do hold rows for some: the editor shows them, a save
// writes the edited one and keeps the others, another user's
// change to one of them refuses the save, and the next record loaded shows
// none of them.
TEST_P(PayRecordEditorTest, RowsOfTablesMostRecordsLackAreShownSavedAndGuarded)
{
    FixtureEmployee e2 = e1();
    e2.code = eq("E2");
    runApril({e1(), e2}, {eq("E1"), eq("E2")});
    for (const char* table : {"P_DTRXSF", "P_DTRXOT", "P_DTRXRD", "BANKTRX"})
        db::Query::run(db(), eq("DELETE FROM %1 WHERE PERIOD='202604'").arg(eq(table)));
    for (const char* sql : {
             "INSERT INTO P_DTRXSF (PERIOD, CYCLE, EMPCODE, SHIFT_STATUS, SHIFT_NO) VALUES ('202604', 'E', 'E1', 1, 2)",
             "INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OT_DESC, OT_TYPE, OTRATE, OTHRS) VALUES ('202604', 'E', 'E1', 1, 'OT 1.5', 'C', 15.30, 1.5)",
             "INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OT_DESC, OT_TYPE, OTRATE, OTHRS) VALUES ('202604', 'E', 'E1', 2, 'OT 2.0', 'C', 20.40, 0)",
             "DELETE FROM PPARA_RD WHERE RESTDAY_TYPE='RD1'",
             "INSERT INTO PPARA_RD (YEAR, RESTDAY_TYPE, RD_DESC) VALUES ('2026', 'RD1', 'Rest day 2026')",
             "INSERT INTO P_DTRXRD (PERIOD, CYCLE, EMPCODE, RESTDAY_TYPE, RATE, FREQUENCY) VALUES ('202604', 'E', 'E1', 'RD1', 100, 1)",
             "INSERT INTO BANKTRX (PERIOD, CYCLE, EMPCODE, TRXID, BANK_AMT) VALUES ('202604', 'E', 'E1', 1, 5.25)",
         })
        db::Query::run(db(), eq(sql));
    // The stored rows of a table, every column but the row id, as text.
    const auto rowsOf = [&](const char* table) {
        db::Query q(db(), eq("SELECT * FROM %1 WHERE EMPCODE='E1' ORDER BY RID").arg(eq(table)));
        QStringList rows;
        for (q.open(); !q.eof(); q.next()) {
            QStringList cells;
            const QStringList names = q.columnNames();
            for (int i = 0; i < names.size(); ++i)
                if (names[i].toUpper() != eq("RID"))
                    cells << names[i].toUpper() + eq("=") + q.value(i).asString();
            rows << cells.join(eq("|"));
        }
        return rows.join(eq("\n")).toStdString();
    };
    const std::string shifts = rowsOf("P_DTRXSF");
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E2"));
    EXPECT_TRUE(ed.details(DetailKind::Overtime).isEmpty());
    ed.Load(eq("E1"));
    ASSERT_EQ(ed.details(DetailKind::Shift).size(), 1);
    EXPECT_EQ(ed.details(DetailKind::Shift).first().value(eq("SHIFT_NO")).asDouble(), 2.0);
    ASSERT_EQ(ed.details(DetailKind::Overtime).size(), 2);
    EXPECT_EQ(ed.details(DetailKind::Overtime).first().money(eq("OTRATE")).toString(2), eq("15.30"));
    ASSERT_EQ(ed.details(DetailKind::RestDay).size(), 1);
    EXPECT_EQ(ed.details(DetailKind::RestDay).first().money(eq("RATE")).toString(2), eq("100.00"));
    ed.SetQuantity(DetailKind::Overtime, ridOf(ed.details(DetailKind::Overtime), "OTTYPE", "2"), 3.0);
    ASSERT_TRUE(ed.Save());
    EXPECT_EQ(db::Query::scalar(db(), eq("SELECT OTHRS FROM P_DTRXOT WHERE EMPCODE='E1' AND OTTYPE='2'")).asDouble(), 3.0);
    EXPECT_EQ(db::Query::scalar(db(), eq("SELECT OTHRS FROM P_DTRXOT WHERE EMPCODE='E1' AND OTTYPE='1'")).asDouble(), 1.5);
    EXPECT_EQ(rowsOf("P_DTRXSF"), shifts);

    for (const char* change : {"UPDATE P_DTRXRD SET RATE=101 WHERE EMPCODE='E1'", "UPDATE P_DTRXOT SET OTRATE=16 WHERE EMPCODE='E1' AND OTTYPE=1",
                               "DELETE FROM P_DTRXSF WHERE EMPCODE='E1'"}) {
        SCOPED_TRACE(change);
        ed.Load(eq("E1"));
        ed.SetQuantity(DetailKind::Overtime, ridOf(ed.details(DetailKind::Overtime), "OTTYPE", "2"), 4.0);
        db::Query::run(db(), eq(change));
        expectRefusedAsChangedByAnotherUser(ed);
        EXPECT_EQ(db::Query::scalar(db(), eq("SELECT OTHRS FROM P_DTRXOT WHERE EMPCODE='E1' AND OTTYPE='2'")).asDouble(), 3.0);
    }
    ed.Load(eq("E2"));
    EXPECT_TRUE(ed.details(DetailKind::Shift).isEmpty());
    EXPECT_TRUE(ed.details(DetailKind::Overtime).isEmpty());
    EXPECT_TRUE(ed.details(DetailKind::RestDay).isEmpty());
}

// Another user writes the record's allowance rows again with the same
// values (other row ids) after this editor loaded it: F6 still computes
// the edited record, and the save stores it to the cent.
TEST_P(PayRecordEditorTest, RowsWrittenAgainSinceTheLoadAreStillTheRecordOfF6AndTheSave)
{
    runApril({e1()}, {eq("E1")});
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    QStringList columns;
    for (const db::ColumnInfo& c : db().columnInfo(eq("P_DTRXAW")))
        columns << eq("[") + c.name + eq("]");
    const qint64 last = count(eq("SELECT MAX(RID) FROM P_DTRXAW"));
    {
        db::Transaction t(db());
        db::Query::run(db(), eq("INSERT INTO P_DTRXAW (%1) SELECT %1 FROM P_DTRXAW WHERE EMPCODE='E1' ORDER BY RID").arg(columns.join(eq(", "))));
        db::Query::run(db(), eq("DELETE FROM P_DTRXAW WHERE EMPCODE='E1' AND RID<=:R"), {{eq("R"), last}});
        t.commit();
    }
    ed.SetAllowanceAmount(ridOf(ed.allowances(), "ALLW_DED_CODE", "TRANS"), m("120.00"));
    ed.Recalculate();
    EXPECT_EQ(ed.headerValue(eq("GROSS_WAGE")).asMoney().toString(2), eq("3120.00"));
    ASSERT_TRUE(ed.Save());
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2), eq("120.00"));
    EXPECT_EQ(stored("SELECT GROSS_WAGE FROM P_HTRX WHERE EMPCODE=:E").toString(2), eq("3120.00"));
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM P_DTRXAW WHERE EMPCODE='E1'")), 2);
}

// The period lock and the record lock each make a record view-only: no
// change, no save and no remark; an open record takes its remark at once.
TEST_P(PayRecordEditorTest, LockedRecordsAreViewOnly)
{
    runApril({e1()}, {eq("E1")});
    struct Case {
        const char* lock;
        const char* lockPeriod;
        bool isLock;
        bool viewOnly;
        bool periodLocked;
    };
    const Case cases[] = {
        {"T", "202604", false, true, true},   // the period lock alone
        {"T", "202605", false, true, true},   // a later lock period covers it
        {"T", "202603", false, false, false}, // an earlier one does not
        {"F", "202604", true, true, false},   // the record lock alone
        {"F", "", false, false, false},
    };
    for (const Case& c : cases) {
        db::Query::run(db(), eq("UPDATE PAYPARA1 SET LOCK=:L, LOCKPERIOD=:P"), {{eq("L"), eq(c.lock)}, {eq("P"), eq(c.lockPeriod)}});
        db::Query::run(db(), eq("UPDATE P_HTRX SET ISLOCK=:I WHERE EMPCODE='E1'"), {{eq("I"), c.isLock}});
        db::Query::run(db(), eq("DELETE FROM MVPTRX"));
        PayRecordEditor& ed = openEditor();
        ed.Load(eq("E1"));
        EXPECT_EQ(ed.isViewOnly(), c.viewOnly) << c.lock << c.lockPeriod << c.isLock;
        EXPECT_EQ(ed.isPeriodLocked(), c.periodLocked) << c.lock << c.lockPeriod;
        if (c.viewOnly) {
            if (c.periodLocked) {
                try {
                    ed.WriteRemark(eq("Late claim"), m("12.50"));
                    ADD_FAILURE() << "remark written on a locked period";
                } catch (const EditorRefused& e) {
                    EXPECT_EQ(e.message(), eq("Pay Period is Locked !"));
                }
            } else {
                EXPECT_THROW(ed.WriteRemark(eq("Late claim"), m("12.50")), EditorRefused);
            }
            EXPECT_THROW(ed.SetPayDay(20), EditorRefused);
            EXPECT_THROW(ed.Recalculate(), EditorRefused);
            EXPECT_THROW(ed.Save(), EditorRefused);
            EXPECT_EQ(count(eq("SELECT COUNT(*) FROM MVPTRX")), 0);
        } else {
            ed.WriteRemark(eq("Late claim"), m("12.50"));
            // Written at once, not with the record's save.
            EXPECT_EQ(db::Query::scalar(db(), eq("SELECT CMSG FROM MVPTRX WHERE EMPCODE='E1' AND PERIOD='202604' AND CYCLE='E'"))
                          .asString()
                          .trimmed(),
                      eq("Late claim"));
            EXPECT_EQ(stored("SELECT NMSG FROM MVPTRX WHERE EMPCODE=:E").toString(2), eq("12.50"));
            ed.WriteRemark(eq("Paid"), Money());
            EXPECT_EQ(count(eq("SELECT COUNT(*) FROM MVPTRX")), 1);
            EXPECT_EQ(ed.remark(), eq("Paid"));
        }
    }
    // The period box: an earlier locked period is view-only, the open one
    // is not.
    db::Query::run(db(), eq("UPDATE PAYPARA1 SET LOCK='T', LOCKPERIOD='202603'"));
    db::Query::run(db(), eq("UPDATE P_HTRX SET ISLOCK=:I"), {{eq("I"), false}});
    PayRecordEditor& switcher = openEditor();
    switcher.Load(eq("E1"));
    EXPECT_FALSE(switcher.isViewOnly());
    switcher.SwitchPeriod(eq("202603"));
    EXPECT_TRUE(switcher.isPeriodLocked());
    EXPECT_TRUE(switcher.isViewOnly());
    EXPECT_FALSE(switcher.hasRecord());
    switcher.SwitchPeriod(eq("202604"));
    EXPECT_FALSE(switcher.isViewOnly());
    EXPECT_EQ(amountOf(switcher, "TRANS"), eq("100.00"));

    // The opener's view-only flag and a missing write right alike.
    db::Query::run(db(), eq("UPDATE PAYPARA1 SET LOCK='F'"));
    db::Query::run(db(), eq("UPDATE P_HTRX SET ISLOCK=:I"), {{eq("I"), false}});
    EditorOptions o = options();
    o.viewOnly = true;
    PayRecordEditor& viewer = openEditor(o);
    viewer.Load(eq("E1"));
    EXPECT_TRUE(viewer.isViewOnly());
    o = options();
    o.mayWrite = false;
    PayRecordEditor& reader = openEditor(o);
    reader.Load(eq("E1"));
    EXPECT_TRUE(reader.isViewOnly());
}

// The checks before a save: the run must exist; the user's own record
// under access lock is not saved, nor is one whose period moved.
TEST_P(PayRecordEditorTest, ChecksRefuseBeforeAnyWrite)
{
    runApril({e1()}, {eq("E1")});
    EditorOptions o = options();
    o.period = eq("202605");
    try {
        openEditor(o);
        ADD_FAILURE() << "opened a period without a run";
    } catch (const EditorRefused& e) {
        EXPECT_EQ(e.message(), eq("Pay period not processed yet !"));
    }

    o = options();
    o.accessLock = eq("E1");
    PayRecordEditor& own = openEditor(o);
    own.Load(eq("E1"));
    own.SetAllowanceAmount(ridOf(own.allowances(), "ALLW_DED_CODE", "TRANS"), m("120.00"));
    try {
        own.Save();
        ADD_FAILURE() << "saved the user's own record";
    } catch (const EditorRefused& e) {
        EXPECT_EQ(e.message(), eq("Save Record is denied by access control !"));
    }
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2), eq("100.00"));
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION='Modify Transaction record'")), 0);
}

// The record buttons stop at employees with a record; Next at the end of
// the list takes the last employee although it has none.
TEST_P(PayRecordEditorTest, RecordButtonsWalkTheRecords)
{
    QList<FixtureEmployee> staff;
    for (const char* code : {"A1", "A2", "A3", "A4", "A5"}) {
        FixtureEmployee e = e1();
        e.code = eq(code);
        staff << e;
    }
    runApril(staff, {eq("A1"), eq("A3")});
    PayRecordEditor& ed = openEditor();
    EXPECT_EQ(ed.employees().size(), 5);
    struct Step {
        bool (PayRecordEditor::*move)();
        const char* expected;
        bool hasRecord;
    };
    const Step steps[] = {
        {&PayRecordEditor::First, "A1", true}, {&PayRecordEditor::Next, "A3", true}, {&PayRecordEditor::Next, "A5", false},
        {&PayRecordEditor::Prev, "A3", true},  {&PayRecordEditor::Prev, "A1", true}, {&PayRecordEditor::Last, "A3", true},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE((ed.*s.move)());
        EXPECT_EQ(ed.currentEmployee(), eq(s.expected));
        EXPECT_EQ(ed.hasRecord(), s.hasRecord) << s.expected;
    }
    // A record without a header saves nothing.
    ed.Load(eq("A2"));
    EXPECT_FALSE(ed.Save());
    ASSERT_FALSE(prompt_.texts().isEmpty());
    EXPECT_EQ(prompt_.texts().last(), eq("No Record Save !"));
    EXPECT_THROW(ed.Load(eq("ZZ")), EditorRefused);
}

} // namespace

TEST_P(PayRecordEditorTest, EmployeeListShowsStatusAndAgeAndLeavesOutOldLeavers)
{
    runApril({e1()}, {eq("E1")});
    for (const auto& [period, start, end] : {std::tuple{"202604", QDate(2026, 4, 1), QDate(2026, 4, 30)},
                                             std::tuple{"202601", QDate(2026, 1, 1), QDate(2026, 1, 31)}})
        db::Query::run(db(), eq("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, END_DATE) VALUES "
                                "('GRPX', 2026, :P, :S, :E)"),
                       {{eq("P"), eq(period)}, {eq("S"), start}, {eq("E"), end}});
    db::Query::run(db(), eq("DELETE FROM PGRP_HDR WHERE PAY_GROUP = 'WEEKLY'"));
    db::Query::run(db(), eq("INSERT INTO PGRP_HDR (PAY_GROUP, [YEAR], START_DATE, END_DATE) VALUES ('WEEKLY', 2026, :S, :E)"),
                   {{eq("S"), QDate(2026, 1, 5)}, {eq("E"), QDate(2026, 12, 31)}});
    struct Person {
        const char* code;
        const char* group;
        const char* semi;
        QDate hired, terminated, lastPaid;
    };
    const Person people[] = {
        {"A1", "GRPX", "T", QDate(2020, 1, 6), QDate(), QDate()},
        {"A2", "GRPX", "F", QDate(2026, 4, 10), QDate(), QDate()},
        {"A3", "GRPX", "F", QDate(2020, 1, 6), QDate(2026, 3, 31), QDate(2026, 3, 31)},
        {"A4", "GRPX", "F", QDate(2020, 1, 6), QDate(2025, 12, 31), QDate(2025, 12, 31)},   // paid out before the year
        {"A5", "WEEKLY", "F", QDate(2020, 1, 6), QDate(2025, 12, 20), QDate(2025, 12, 20)}, // before the weekly year
        {"A6", "WEEKLY", "F", QDate(2027, 1, 4), QDate(), QDate()},                          // hired after it
        {"A7", "WEEKLY", "F", QDate(2024, 5, 6), QDate(), QDate()},
    };
    for (const Person& p : people) {
        db::Query::run(db(), eq("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP, IS_SEMI_MTH, HIRED_DATE, TERMINATION_DATE, "
                                "LAST_PAYMENT_DATE, DOB, DEPARTMENT_CODE, COST_CENTRE_CODE) VALUES (:E, :N, :G, :S, :H, :T, :L, "
                                ":B, 'OPS', 'CC1')"),
                       {{eq("E"), eq(p.code)}, {eq("N"), eq("Name ") + eq(p.code)}, {eq("G"), eq(p.group)},
                        {eq("S"), eq(p.semi)}, {eq("H"), p.hired}, {eq("T"), p.terminated}, {eq("L"), p.lastPaid},
                        {eq("B"), QDate(1990, 10, 15)}});
        db::Query::run(db(), eq("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'PAYROLL')"), {{eq("E"), eq(p.code)}});
    }
    PayRecordEditor& ed = openEditor();
    QStringList listed;
    for (const EditorEmployee& e : ed.employees())
        if (e.empNo.startsWith(QLatin1Char('A')))
            listed << e.empNo + eq(":") + e.status + eq(":") + e.age.toString(2) + eq(":") + e.departmentCode + eq(":")
                      + e.costCentreCode;
    EXPECT_EQ(listed, (QStringList{eq("A1:Semi:35.50:OPS:CC1"), eq("A2:Newly:35.50:OPS:CC1"), eq("A3:Term:35.50:OPS:CC1"),
                                   eq("A7:Mthly:35.50:OPS:CC1")}));
}

TEST_P(PayRecordEditorTest, EmployeeWithoutARecordIsToldWhyOrOfferedTheComputation)
{
    runApril(co().standardEmployees(4), {eq("E1")});
    db::Query::run(db(), eq("UPDATE EMPLOYEE SET HIRED_DATE = :H WHERE EMP_NO = 'E2'"), {{eq("H"), QDate(2026, 4, 10)}});
    db::Query::run(db(), eq("UPDATE EMPLOYEE SET STOP_IND = 'E' WHERE EMP_NO = 'E3'"));
    db::Query::run(db(), eq("UPDATE EMPLOYEE SET HIRED_DATE = :H WHERE EMP_NO = 'E4'"), {{eq("H"), QDate(2026, 5, 4)}});
    // Hired in April on a first salary from May: the back-pay run pays him.
    db::Query::run(db(), eq("UPDATE EMPLOYEE SET HIRED_DATE = :H WHERE EMP_NO = 'E5'"), {{eq("H"), QDate(2026, 4, 13)}});
    db::Query::run(db(), eq("UPDATE EMPLOYEE SET TERMINATION_DATE = NULL WHERE EMP_NO = 'E5'"));
    db::Query::run(db(), eq("UPDATE EMP_PROS SET PAY_EFFECTIVE_DATE = :D, PROGRESSION_DATE = :H WHERE EMP_CODE = 'E5'"),
                   {{eq("D"), QDate(2026, 5, 1)}, {eq("H"), QDate(2026, 4, 13)}});
    PayRecordEditor& ed = openEditor();
    const QString format = session_.shortDateFormat;
    struct Case {
        const char* emp;
        QString text;
        bool recalc;
    };
    const Case cases[] = {
        {"E1", QString(), false},   // has a record: the existing-record rules apply
        {"E2", eq("Employee Code [E2 ] - newly hired on ") + QDate(2026, 4, 10).toString(format) + eq(" Calculate record ?"), true},
        {"E3", eq("Employee# E3 is excluded in the payroll processing!"), false},
        {"E4", eq("Employee Code [E4 ] - not hired ") + QDate(2026, 5, 4).toString(format), false},
        {"E5", eq("No payment for the backpayment staff!"), false},
    };
    for (const Case& c : cases) {
        ed.Load(eq(c.emp));
        const EditorLoadStatus st = ed.NewRecordStatus();
        EXPECT_EQ(st.text, c.text) << c.emp;
        EXPECT_EQ(st.askRecalculate, c.recalc) << c.emp;
        EXPECT_FALSE(st.askClear) << c.emp;
    }
    // Looking changed nothing stored.
    EXPECT_EQ(db::Query::scalar(db(), eq("SELECT COUNT(*) FROM P_HTRX WHERE PERIOD = '202604'")).asInt(), 1);
}

VELTO_DB_TEST_SUITE(PayRecordEditorTest);

} // namespace velto::test
