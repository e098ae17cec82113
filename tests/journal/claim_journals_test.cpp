// The claim journals over hand-made claims of a company: lines, numbers,
// signs and taxes to the cent, and what a preview and an export do to the
// claims.

#include "journal/journals/claim_journals.h"
#include "journal/journals/dialog_journals.h"

#include "journal_company.h"
#include "support/db_fixture.h"

#include "leave/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::journal;
using velto::test::m;

namespace {

// Latin-1 turns each byte into one character, which is enough for the plain ASCII literals of
// these tests.
QString ct(const char* t) { return QString::fromLatin1(t); }

class ClaimJournalsTest : public test::DbTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, because every later step works on db().
        DbTest::SetUp();
        test::createJournalTables(db());
        // Creating a table only when it is absent lets this loop work whether or not
        // createJournalTables has already made it.
        for (const char* name : {"GLHEADER_CLM", "EMPMISC"})
            if (!db().tableExists(ct(name)))
                db().createTable(db::Catalogue::instance().get(ct(name)));
        // GLUSER is also the user in context() and in the filter of rows(), so the three have to
        // change together. CC1 is likewise the default cost centre of a Claim.
        test::addJournalEmployee(db(), ct("E1"), ct("GLUSER"), ct("CC1"));
        test::addJournalEmployee(db(), ct("E2"), ct("GLUSER"), ct("CC1"));
    }

    // Parameter names are passed without the colon they carry in the SQL text, so "G" fills :G.
    void run(const QString& sql, std::initializer_list<std::pair<QString, db::Value>> params = {})
    {
        db::Query::run(db(), sql, params);
    }

    // The type is the one-letter GLTYPE, the same kind of letter that ClaimPostingKey takes
    // together with the side. The tests use P, B and V.
    void account(const char* code, const char* type, const char* desc = "")
    {
        run(ct("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES (:G, :D, :T)"),
            {{"G", ct(code)}, {"D", ct(desc)}, {"T", ct(type)}});
    }

    // The code has to match what the journal under test looks up: the DAMPRIK and ZARVO2 tests
    // give the claim's subcode, the POZ2 and PEY tests its medical code. An empty credit account
    // is valid input for PEY, which then credits the account held in the employee's EMPMISC row.
    void claimAccounts(const char* code, const char* dr, const char* cr, const char* drKey = "", const char* crKey = "")
    {
        run(ct("INSERT INTO GLHEADER_CLM (ALLOW_CODE, DR_GL, CR_GL, DR_KEY, CR_KEY) VALUES (:A, :D, :C, :DK, :CK)"),
            {{"A", ct(code)}, {"D", ct(dr)}, {"C", ct(cr)}, {"DK", ct(drKey)}, {"CK", ct(crKey)}});
    }

    // Defaults describe an approved claim of April 2026, so a test names just the fields that
    // matter to it. Designated initializers must follow the order of declaration, so moving a
    // field here can break the calls. The employer amount and the claim amount go to separate
    // columns: the POZ2 test fills the claim amount, the other tests the employer's.
    struct Claim {
        const char* emp;
        const char* code;
        const char* sub = "";
        const char* transNo = "";
        Money employer, amount, gst, foreign;
        const char* currency = "";
        // This equals the period that context() asks for. An empty string instead stands for a
        // claim not yet moved to a period, the starting point of the ZARVO2 and PEY tests.
        const char* period = "202604";
        QDate approved = QDate(2026, 4, 10);
        const char* gstType = "";
        const char* item = "";
        const char* remark = "";
        const char* costCentre = "CC1";
    };

    void addClaim(const Claim& c)
    {
        // Some columns do not come from a field of their own. CYCLE is "E" when a period is given
        // and a null string otherwise, so an unmoved claim has neither. The approval flag, the
        // medical date of 5 April and the GST rate SR7 are the same for all claims; SR7 comes back
        // as the tax code in the POZ2 test.
        run(ct("INSERT INTO MEDICAL (EMPCODE, MEDICAL_CODE, SUBCODE, TRANS_NO, EMPLOYER_AMOUNT, CLAIM_AMOUNT, GST_AMOUNT, "
              "CURRENCY1, STRING1, PERIOD_TO_TRANSFER, CYCLE, CLAIM_APPROVED, APPROVED_DATE, MEDICAL_DATE, STRING2, "
              "ALLW_DED_CODE, REMARK, COST_CENTRE, GSTRATE) VALUES (:E, :C, :S, :T, :ER, :A, :G, :F, :CUR, :P, :CY, :AP, :AD, :MD, "
              ":GT, :I, :R, :CC, :GR)"),
            {{"E", ct(c.emp)}, {"C", ct(c.code)}, {"S", ct(c.sub)}, {"T", ct(c.transNo)}, {"ER", c.employer}, {"A", c.amount},
             {"G", c.gst}, {"F", c.foreign}, {"CUR", ct(c.currency)}, {"P", ct(c.period)},
             {"CY", *c.period ? ct("E") : QString()}, {"AP", true}, {"AD", c.approved}, {"MD", QDate(2026, 4, 5)},
             {"GT", ct(c.gstType)}, {"I", ct(c.item)}, {"R", ct(c.remark)}, {"CC", ct(c.costCentre)}, {"GR", ct("SR7")}});
    }

    // The period is fixed at April 2026, month end. The preview flag is the one switch between a
    // run that leaves the claims alone and one that marks or moves them.
    JournalRunContext context(const char* glId, bool preview)
    {
        JournalDialogChoices c;
        c.glId = ct(glId);
        c.period = ct("202604");
        c.selectPeriod = kEndMonth;
        c.startedByPreview = preview;
        common::UserContext u;
        u.userId = ct("GLUSER");
        return MakeJournalRunContext(db(), c, u);
    }

    // The progress is new for each run, but the prompt belongs to the fixture and is shared by all
    // runs of a test. The result returned here is separate from the GLCOST rows, which rows()
    // reads back from the database.
    JournalResult journal(const char* glId, bool preview)
    {
        ui::CountingProgress progress;
        return RunDialogJournal(context(glId, preview), prompt, progress);
    }

    // Every claim row as text, to see that a preview changes none.
    QStringList claimRows()
    {
        QStringList out;
        // Ordering by RID gives the rows in the order the tests added them, which the expected
        // lists rely on. A moved claim reads "E1|MED|202604|E|" and an unmoved one "E1|MED|||",
        // with the empty last field showing that GL_INTERFACE is not set.
        db::Query q(db(), ct("SELECT EMPCODE, MEDICAL_CODE, PERIOD_TO_TRANSFER, CYCLE, GL_INTERFACE FROM MEDICAL ORDER BY RID"));
        for (q.open(); !q.eof(); q.next())
            out << QStringList{q.value(0).asString(), q.value(1).asString(), q.value(2).asString(), q.value(3).asString(),
                               q.value(4).asString()}
                       .join(QLatin1Char('|'));
        return out;
    }

    // The user's GLCOST rows with the claim columns, in the order posted.
    struct Row {
        QString side, account, costCentre, char1, char2, glLine, department, empCode, transNo, key, taxCode, gstType,
            glType, location, descr, glDesc, formatAmount;
        Money amount, debit, credit, foreign, converted, gst;
        double exRate = 0;
        qint64 line = 0;
    };
    std::vector<Row> rows()
    {
        std::vector<Row> out;
        // The values below are read by position, so a column inserted in the middle of this list
        // shifts every index after it.
        db::Query q(db(), ct("SELECT DEBIT_CREDIT, GLCODE, COST_CENTRE, CHAR1, CHAR2, GLLINE, DEPARTMENT, EMPCODE, TRANS_NO, "
                            "POSTINGKEY, TAXCODE, GST_TYPE, GL_TYPE, LOCATION, DESCR, GLDESC, AMOUNT, DEBIT, CREDIT, FAMOUNT, "
                            "CONVERT_AMOUNT, GST, EX_RATE, LINE, FORMAT_AMOUNT FROM GLCOST WHERE USERID = 'GLUSER' ORDER BY ID"));
        for (q.open(); !q.eof(); q.next()) {
            Row r;
            // These pointers must keep the order of the first sixteen columns of the SELECT, and
            // the loop bound must equal their count. FORMAT_AMOUNT is text too but comes last in
            // the query, so it is read on its own at index 24.
            QString* texts[] = {&r.side, &r.account, &r.costCentre, &r.char1, &r.char2, &r.glLine, &r.department, &r.empCode,
                                &r.transNo, &r.key, &r.taxCode, &r.gstType, &r.glType, &r.location, &r.descr, &r.glDesc};
            for (int i = 0; i < 16; ++i)
                *texts[i] = q.value(i).asString();
            r.amount = q.value(16).asMoney();
            r.debit = q.value(17).asMoney();
            r.credit = q.value(18).asMoney();
            r.foreign = q.value(19).asMoney();
            r.converted = q.value(20).asMoney();
            r.gst = q.value(21).asMoney();
            r.exRate = q.value(22).asDouble();
            r.line = q.value(23).asInt();
            r.formatAmount = q.value(24).asString();
            out.push_back(r);
        }
        return out;
    }

    // Messages shown during a run stay here afterwards, so a test can look for them once its runs
    // are over.
    ui::ScriptedPrompt prompt;
};

TEST_P(ClaimJournalsTest, ProjectClaimsNumberTheirLinesAndCreditEachTransactionItsNegatedTotal)
{
    // Each name and amount expected below traces back to one of these rows: S100 is the MAPCODE of
    // cost centre CC1, Outpatient the description of SUB1, and THB the CHAR2 of employee E2.
    test::setGlOption(db(), ct("DAMPRIK"), ct("ID"), ct("STD"));
    account("6500", "P", "Medical");
    account("1900", "B", "Bank");
    claimAccounts("SUB1", "6500", "1900");
    run(ct("INSERT INTO EXRATE (CURR, PERIOD, EX_RATE) VALUES ('USD', '202604', 1.35)"));
    run(ct("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('SUB', 'SUB1', 'Outpatient')"));
    run(ct("INSERT INTO CODE (CATEGORY, CODE, MAPCODE) VALUES ('SEC', 'CC1', 'S100')"));
    run(ct("INSERT INTO EMPMISC (EMP_NO, CHAR2) VALUES ('E2', 'THB')"));
    // Two claims of one claim form, the second without currency; one in baht.
    addClaim({.emp = "E1", .code = "MED", .sub = "SUB1", .transNo = "T1", .employer = m("100.00"), .foreign = m("75.00"),
              .currency = "USD"});
    // The same employee and transaction number as the claim before make the credits of the two
    // fall together, while their debits stay apart.
    addClaim({.emp = "E1", .code = "MED", .sub = "SUB1", .transNo = "T1", .employer = m("50.00"), .foreign = m("37.50"),
              .remark = "Dental"});
    addClaim({.emp = "E2", .code = "MED", .sub = "SUB1", .transNo = "T9", .employer = m("33.33")});
    const QStringList before = claimRows();

    // Running the preview twice also shows that GLCOST is replaced rather than added to: five rows
    // are expected afterwards, not ten.
    const JournalResult first = journal("DAMPRIK", true);
    const JournalResult second = journal("DAMPRIK", true);
    // A preview passes nothing to the ledger: a second one posts the same.
    EXPECT_EQ(claimRows(), before);
    EXPECT_EQ(first.lines.size(), second.lines.size());
    // 100.00 + 50.00 + 33.33 = 183.33, the employer's amounts in full, before any conversion.
    EXPECT_EQ(second.debit, m("183.33"));

    const std::vector<Row> r = rows();
    ASSERT_EQ(r.size(), 5u);
    // The debits, one per claim, numbered by hundreds in posting order.
    EXPECT_EQ(r[0].side, ct("D"));
    EXPECT_EQ(r[0].line, 10100);
    EXPECT_EQ(r[0].amount, m("100.00"));
    EXPECT_EQ(r[0].foreign, m("75.00"));
    // The employer's amount divided by the rate: 100.00 / 1.35 = 74.07. The foreign amount of
    // 75.00 comes from the claim itself and plays no part in this.
    EXPECT_EQ(r[0].converted, m("74.07"));
    EXPECT_EQ(r[0].char1, ct("USD"));
    EXPECT_EQ(r[0].costCentre, ct("S100"));
    // The transaction number is prefixed with the employee's, which keeps equal numbers of
    // different employees apart.
    EXPECT_EQ(r[0].transNo, ct("E1-T1"));
    EXPECT_EQ(r[0].glDesc, ct("Outpatient"));
    EXPECT_EQ(r[0].gstType, ct("NOGST"));
    EXPECT_EQ(r[0].glType, ct("G/L Account"));
    EXPECT_DOUBLE_EQ(r[0].exRate, 1.35);
    // The claim form's one credit, with the number of its last posting.
    EXPECT_EQ(r[1].side, ct("C"));
    EXPECT_EQ(r[1].transNo, ct("E1-T1"));
    // Each claim uses up two numbers, one for its debit and one for its credit. The debits of T1
    // take 10100 and 10300, its credits 10200 and 10400; the merged credit keeps the place of the
    // first but the number of the second.
    EXPECT_EQ(r[1].line, 10400);
    EXPECT_EQ(r[1].amount, m("-150.00"));
    EXPECT_EQ(r[1].foreign, m("-112.50"));
    // 150.00 / 1.35 = 111.11, which also equals the two converted debits, 74.07 + 37.04. AMOUNT,
    // FAMOUNT and CONVERT_AMOUNT are negated on the credit side, whereas CREDIT holds the positive
    // 150.00.
    EXPECT_EQ(r[1].converted, m("-111.11"));
    EXPECT_EQ(r[1].credit, m("150.00"));
    EXPECT_EQ(r[1].char2, ct("GIRO"));
    EXPECT_EQ(r[1].glType, ct("Bank"));
    EXPECT_EQ(r[1].glDesc, QString());
    // Without currency: "SGD", still at the US dollar rate; the remark
    // is the description.
    EXPECT_EQ(r[2].line, 10300);
    EXPECT_EQ(r[2].char1, ct("SGD"));
    EXPECT_EQ(r[2].converted, m("37.04"));
    EXPECT_EQ(r[2].glDesc, ct("Dental"));
    // Baht: no rate, the foreign and converted amounts are the employer's.
    EXPECT_EQ(r[3].char1, ct("THB"));
    EXPECT_EQ(r[3].line, 10500);
    EXPECT_EQ(r[3].foreign, m("33.33"));
    EXPECT_EQ(r[3].converted, m("33.33"));
    EXPECT_DOUBLE_EQ(r[3].exRate, 1.0);
    EXPECT_EQ(r[4].amount, m("-33.33"));
    EXPECT_EQ(second.credit, second.debit);

    // The export passes the posted claims to the ledger; they are never
    // posted again.
    const JournalResult exported = journal("DAMPRIK", false);
    // The export posts the same five lines as the preview, since the previews left all three
    // claims open.
    EXPECT_EQ(exported.lines.size(), 5u);
    db::Query marks(db(), ct("SELECT COUNT(*) FROM MEDICAL WHERE GL_INTERFACE = 'Y'"));
    marks.open();
    EXPECT_EQ(marks.value(0).asInt(), 3);
    EXPECT_TRUE(journal("DAMPRIK", false).lines.empty());
}

TEST_P(ClaimJournalsTest, ProjectClaimsStopWithoutAUsDollarRateAndMarkNothing)
{
    // No EXRATE row exists yet, so the first run has to fail on the missing rate and not on a
    // missing account.
    account("6500", "P");
    claimAccounts("SUB1", "6500", "1900");
    addClaim({.emp = "E1", .code = "MED", .sub = "SUB1", .transNo = "T1", .employer = m("10.00")});
    // A claim code without accounts is said and skipped.
    addClaim({.emp = "E1", .code = "ABC", .sub = "NONE", .transNo = "T2", .employer = m("5.00")});
    const QStringList before = claimRows();
    ui::CountingProgress progress;
    try {
        // The journal is run as an export, so unchanged claims afterwards prove that the error
        // came before any marking was kept.
        PostProjectClaimJournal(context("DAMPRIK", false), prompt);
        FAIL() << "no error";
    } catch (const Error& e) {
        // The message names SGD, the currency given to a claim without one, although the rate that
        // is looked up is the US dollar's. Adding a USD row below changes the error accordingly.
        EXPECT_EQ(e.message(), ct("ERR 9000 EXRATE table. Unable to locate currency code : SGD cPeriod 202604 INDEX CURR;PERIOD"));
    }
    EXPECT_EQ(claimRows(), before);
    // A rate that exists but is zero is a case of its own, as dividing by it is impossible.
    run(ct("INSERT INTO EXRATE (CURR, PERIOD, EX_RATE) VALUES ('USD', '202604', 0)"));
    EXPECT_THROW(
        {
            try {
                PostProjectClaimJournal(context("DAMPRIK", false), prompt);
            } catch (const Error& e) {
                // The inner handler checks the text and then rethrows, because EXPECT_THROW passes
                // only if the exception leaves the block.
                EXPECT_EQ(e.message(), ct("ERR 9001. [USD] Zero rate found!"));
                throw;
            }
        },
        Error);
    EXPECT_EQ(claimRows(), before);
    EXPECT_TRUE(prompt.texts().contains(ct("ABC CODE is undefined in the GL setup!")));
}

TEST_P(ClaimJournalsTest, WbsClaimsDebitNetOfGstAndTheGstAgainstTheWholeClaim)
{
    // GSTCODE names the account that receives the GST debit, here 1500.
    test::setGlOption(db(), ct("POZ2"), ct("ID"), ct("STD"));
    test::setGlOption(db(), ct("POZ2"), ct("GSTCODE"), ct("1500"));
    account("6500", "P", "Claims");
    account("1500", "B", "GST input");
    account("2500", "B", "Claims payable");
    claimAccounts("TRV", "6500", "2500", "40", "50");
    run(ct("INSERT INTO CODE (CATEGORY, CODE, MAPCODE) VALUES ('MED', 'TRV', 'CLAIM')"));
    run(ct("INSERT INTO CODE (CATEGORY, CODE, MAPCODE) VALUES ('MED', 'GYM', 'OTHER')"));
    // GYM gets the same accounts as TRV, so its 80.00 can be missing from the journal only because
    // its MAPCODE is OTHER and not CLAIM.
    claimAccounts("GYM", "6500", "2500", "40", "50");
    addClaim({.emp = "E1", .code = "TRV", .amount = m("107.00"), .gst = m("7.00")});
    addClaim({.emp = "E1", .code = "TRV", .amount = m("53.50"), .gst = m("3.50")});
    addClaim({.emp = "E1", .code = "GYM", .amount = m("80.00")});
    const JournalResult r = journal("POZ2", true);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(ct(" | ")).toStdString();
    const std::vector<Row> lines = rows();
    ASSERT_EQ(lines.size(), 3u);
    // The two claims without WBS or remark add up per side and account.
    EXPECT_EQ(lines[0].account, ct("6500"));
    // Net of GST: (107.00 - 7.00) + (53.50 - 3.50) = 150.00. The GST of 7.00 + 3.50 = 10.50 is
    // debited separately, and both debits together meet the credit of 160.50.
    EXPECT_EQ(lines[0].debit, m("150.00"));
    EXPECT_EQ(lines[0].taxCode, ct("SR7"));
    EXPECT_EQ(lines[0].key, ct("40"));
    EXPECT_EQ(lines[0].costCentre, ct("CC1"));
    EXPECT_EQ(lines[1].account, ct("1500"));
    EXPECT_EQ(lines[1].debit, m("10.50"));
    // The GST line carries no cost centre, unlike the expense line above it.
    EXPECT_EQ(lines[1].costCentre, QString());
    EXPECT_EQ(lines[2].account, ct("2500"));
    EXPECT_EQ(lines[2].credit, m("160.50"));
    EXPECT_EQ(lines[2].key, ct("50"));
    EXPECT_EQ(r.debit, m("160.50"));
    EXPECT_TRUE(r.balanced());
}

TEST_P(ClaimJournalsTest, TransferredClaimsAreMovedOnlyByTheExport)
{
    test::setGlOption(db(), ct("ZARVO2"), ct("ID"), ct("STD"));
    account("6500", "P", "Claims");
    account("4000", "B", "Vendors");
    run(ct("UPDATE GLCODE SET TAX_CODE = 'TX', PROFIT_CENTER = 'PC1' WHERE GLCODE = '6500'"));
    claimAccounts("SUB1", "6500", "4000", "40", "31");
    run(ct("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('MED', 'MED', 'Medical claims')"));
    // END_DATE is the cut-off for approval. With 25 April, the claim approved on the 20th is taken
    // and the one approved on the 26th is left, although both fall in the same month.
    run(ct("INSERT INTO PGRP_TRX (PAY_GROUP, PERIOD, END_DATE) VALUES ('FINANCE', '202604', :D)"), {{"D", QDate(2026, 4, 25)}});
    addClaim({.emp = "E1", .code = "MED", .sub = "SUB1", .employer = m("107.00"), .gst = m("7.00"), .period = "",
              .approved = QDate(2026, 4, 20), .item = "$CLMGIRO"});
    addClaim({.emp = "E1", .code = "MED", .sub = "SUB1", .employer = m("20.00"), .period = "", .approved = QDate(2026, 4, 26),
              .item = "$CLMGIRO"});
    const QStringList before = claimRows();
    journal("ZARVO2", true);
    const JournalResult preview = journal("ZARVO2", true);
    EXPECT_EQ(claimRows(), before);
    const std::vector<Row> r = rows();
    ASSERT_EQ(r.size(), 2u);
    // This journal posts the credit before the debit, and both lines of the claim share the number
    // 1.
    EXPECT_EQ(r[0].side, ct("C"));
    EXPECT_EQ(r[0].key, ct("31"));
    EXPECT_EQ(r[0].credit, m("107.00"));
    EXPECT_EQ(r[0].descr, ct("Name of E1 - CLAIMS -APR 26"));
    EXPECT_EQ(r[0].line, 1);
    EXPECT_EQ(r[1].side, ct("D"));
    // The claim's cost centre CC1 appears with a C in front.
    EXPECT_EQ(r[1].costCentre, ct("CCC1"));
    // Here the GST stays on the expense line: AMOUNT is the net 107.00 - 7.00 = 100.00 and GST the
    // 7.00, while DEBIT holds the full 107.00 that balances the credit.
    EXPECT_EQ(r[1].amount, m("100.00"));
    EXPECT_EQ(r[1].gst, m("7.00"));
    EXPECT_EQ(r[1].debit, m("107.00"));
    EXPECT_EQ(r[1].line, 1);
    EXPECT_TRUE(preview.balanced());

    const JournalResult exported = journal("ZARVO2", false);
    EXPECT_EQ(exported.debit, m("107.00"));
    // The claim approved after the cut-off stays where it was.
    EXPECT_EQ(claimRows(), (QStringList{ct("E1|MED|202604|E|"), ct("E1|MED|||")}));

    // Without a pay group row there is no cut-off date, and the export has to stop with an error
    // rather than take all open claims.
    run(ct("DELETE FROM PGRP_TRX"));
    EXPECT_THROW(journal("ZARVO2", false), Error);
}

TEST_P(ClaimJournalsTest, ApprovedClaimsPostTheEmployersShareWithTaxCodesAndPostingKeys)
{
    test::setGlOption(db(), ct("PEY"), ct("ID"), ct("STD"));
    run(ct("INSERT INTO CUSTOM (PARAMETER, PARAMETER_VALUE) VALUES ('TESQIULO_CLAIM', 'T')"));
    account("6500", "P", "Staff medical");
    account("V100", "V", "Vendor");
    // The empty credit account leaves V100 from CHAR15 of EMPMISC as the source of the credit
    // lines expected below.
    claimAccounts("MED", "6500", "");
    run(ct("INSERT INTO EMPMISC (EMP_NO, CHAR14, CHAR15) VALUES ('E1', 'IO7', 'V100')"));
    run(ct("INSERT INTO EMPMISC (EMP_NO, CHAR14, CHAR15) VALUES ('E2', 'IO8', 'V100')"));
    addClaim({.emp = "E1", .code = "MED", .employer = m("40.00"), .period = "", .gstType = "7%"});
    addClaim({.emp = "E1", .code = "MED", .employer = m("60.00"), .period = "", .gstType = "7%"});
    // Approved after the month's end: not yet due.
    addClaim({.emp = "E1", .code = "MED", .employer = m("9.00"), .period = "", .approved = QDate(2026, 5, 3), .gstType = "7%"});
    // A refund of the employer's share on the debit side becomes a credit.
    addClaim({.emp = "E2", .code = "MED", .employer = m("-15.00"), .period = "", .gstType = "ZERO"});
    const QStringList before = claimRows();

    journal("PEY", true);
    const JournalResult preview = journal("PEY", true);
    EXPECT_EQ(claimRows(), before);
    EXPECT_TRUE(preview.errors.isEmpty()) << preview.errors.join(ct(" | ")).toStdString();
    const std::vector<Row> r = rows();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].side, ct("D"));
    EXPECT_EQ(r[0].account, ct("6500"));
    // The two claims of E1 agree in account and tax type and add up: 40.00 + 60.00 = 100.00. The
    // 9.00 approved in May would show here if it were taken.
    EXPECT_EQ(r[0].debit, m("100.00"));
    EXPECT_EQ(r[0].key, ct("40"));
    EXPECT_EQ(r[0].formatAmount, ct("40"));
    EXPECT_EQ(r[0].glLine, ct("P7"));
    EXPECT_EQ(r[0].location, ct("P7"));
    EXPECT_EQ(r[0].char1, ct("IO7"));
    EXPECT_EQ(r[0].glDesc, ct("Staff medical"));
    EXPECT_EQ(r[0].descr, ct("MED"));
    EXPECT_EQ(r[1].side, ct("C"));
    EXPECT_EQ(r[1].account, ct("V100"));
    EXPECT_EQ(r[1].credit, m("100.00"));
    EXPECT_EQ(r[1].key, ct("31"));
    EXPECT_EQ(r[1].formatAmount, ct("31"));
    EXPECT_EQ(r[1].glLine, QString());
    EXPECT_EQ(r[1].glDesc, ct("Name of E1"));
    EXPECT_EQ(r[2].side, ct("C"));
    EXPECT_EQ(r[2].account, ct("6500"));
    // The refund changes side on the expense account, from a debit of -15.00 to a credit of 15.00,
    // and its posting key becomes 50 to match. The CHAR14 value of E2 does not appear on this
    // line.
    EXPECT_EQ(r[2].credit, m("15.00"));
    EXPECT_EQ(r[2].key, ct("50"));
    EXPECT_EQ(r[2].char1, QString());
    EXPECT_EQ(r[2].glLine, ct("P0"));
    EXPECT_EQ(r[3].account, ct("V100"));
    // The vendor line keeps its side and its negative sign. The credits therefore total 100.00 +
    // 15.00 - 15.00 = 100.00, equal to the debits.
    EXPECT_EQ(r[3].credit, m("-15.00"));

    journal("PEY", false);
    EXPECT_EQ(claimRows(), (QStringList{ct("E1|MED|202604|E|"), ct("E1|MED|202604|E|"), ct("E1|MED|||"), ct("E2|MED|202604|E|")}));
}

// The claims due for April are those approved by its last day; for an
// employee with a termination date on or after the 1st, every claim
// approved by the moment of the export; an employee who left before April
// is not taken at all.
TEST_P(ClaimJournalsTest, ApprovedClaimsOfStaffOnNoticeMoveUpToNowAndOfEarlierLeaversNot)
{
    const QDate today = QDate::currentDate();
    // The claim approved today must lie after the end of April. Otherwise the ordinary month-end
    // rule would take it as well, and the test would prove nothing about staff on notice.
    ASSERT_GT(today, QDate(2026, 4, 30));
    test::setGlOption(db(), ct("PEY"), ct("ID"), ct("STD"));
    run(ct("INSERT INTO CUSTOM (PARAMETER, PARAMETER_VALUE) VALUES ('TESQIULO_CLAIM', 'T')"));
    account("6500", "P", "Staff medical");
    account("V100", "V", "Vendor");
    claimAccounts("MED", "6500", "");
    test::addJournalEmployee(db(), ct("E3"), ct("GLUSER"), ct("CC1"));
    for (const char* emp : {"E1", "E2", "E3"})
        run(ct("INSERT INTO EMPMISC (EMP_NO, CHAR14, CHAR15) VALUES (:E, 'IO7', 'V100')"), {{"E", ct(emp)}});
    // The two dates sit on either side of the boundary: 1 April still counts as on notice, 31
    // March as left before the period.
    run(ct("UPDATE EMPLOYEE SET TERMINATION_DATE = :T WHERE EMP_NO = 'E2'"), {{"T", QDate(2026, 4, 1)}});
    run(ct("UPDATE EMPLOYEE SET TERMINATION_DATE = :T WHERE EMP_NO = 'E3'"), {{"T", QDate(2026, 3, 31)}});
    addClaim({.emp = "E1", .code = "MED", .employer = m("10.00"), .period = "", .approved = QDate(2026, 5, 3)});
    addClaim({.emp = "E2", .code = "MED", .employer = m("20.00"), .period = "", .approved = today});
    // Approved tomorrow, this claim tests the upper limit for staff on notice, which is the time
    // of the export.
    addClaim({.emp = "E2", .code = "MED", .employer = m("40.00"), .period = "", .approved = today.addDays(1)});
    // Its approval date alone would make this claim due, so only the earlier termination of E3 can
    // keep it out.
    addClaim({.emp = "E3", .code = "MED", .employer = m("30.00"), .period = "", .approved = QDate(2026, 4, 10)});

    const JournalResult r = journal("PEY", false);
    EXPECT_EQ(claimRows(), (QStringList{ct("E1|MED|||"), ct("E2|MED|202604|E|"), ct("E2|MED|||"), ct("E3|MED|||")}));
    EXPECT_EQ(r.debit, m("20.00"));
    EXPECT_EQ(r.credit, m("20.00"));
    // The local variable hides the member function of the same name, hence the explicit this.
    const std::vector<Row> rows = this->rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].empCode, ct("E2"));
    EXPECT_EQ(rows[0].debit, m("20.00"));
    EXPECT_EQ(rows[1].account, ct("V100"));
    EXPECT_EQ(rows[1].credit, m("20.00"));
}

TEST_P(ClaimJournalsTest, TaxCodesAndPostingKeysOfTheApprovedClaims)
{
    // BO with the letter and B0 with the digit both give B0, and so do an empty type and an
    // unlisted one such as 9%. Unknown types thus fall back to B0 instead of failing.
    const std::pair<const char*, const char*> taxes[] = {{"5%", "P5"}, {"7%", "P7"}, {"BO", "B0"}, {"B0", "B0"},
                                                         {"NO", "PX"}, {"ZERO", "P0"}, {"", "B0"}, {"9%", "B0"}};
    for (const auto& [type, code] : taxes)
        EXPECT_EQ(ClaimTaxCode(ct(type)), ct(code)) << type;
    // The key depends on account type and side together: a vendor gives 25 on the debit side and
    // 31 on the credit side, while the P and B accounts here give 40 for a debit and 50 for a
    // credit.
    const std::tuple<const char*, const char*, const char*> keys[] = {
        {"V", "D", "25"}, {"V", "C", "31"}, {"F", "D", "70"}, {"F", "C", "75"}, {"P", "D", "40"}, {"B", "C", "50"}};
    for (const auto& [type, side, key] : keys)
        EXPECT_EQ(ClaimPostingKey(ct(type), ct(side)), ct(key)) << type << side;
}

TEST_P(ClaimJournalsTest, EmployersShareIsCheckedAgainstThePayItemsInTrialBalance)
{
    test::setGlOption(db(), ct("GL1"), ct("MEDICAL"), ct("YES"));
    // E1 claims 80.00 against a pay item of 75.00 and is reported; E2 agrees at 30.00. The TRANSP
    // item of E2 has no claim behind it and must not raise a message.
    addClaim({.emp = "E1", .code = "MED", .employer = m("80.00"), .item = "MEDCL"});
    addClaim({.emp = "E2", .code = "MED", .employer = m("30.00"), .item = "MEDCL"});
    test::addPayItem(db(), ct("E1"), ct("MEDCL"), m("75.00"));
    test::addPayItem(db(), ct("E2"), ct("MEDCL"), m("30.00"));
    test::addPayItem(db(), ct("E2"), ct("TRANSP"), m("12.00"));
    EXPECT_EQ(CheckClaimEmployerAmounts(context("GL1", true)),
              QStringList{ct("Employee# E1 Code# MEDCL Employer Amount is not tally with Modified pay!")});
    // The difference for E1 is still there, so the empty result comes from the option alone.
    test::setGlOption(db(), ct("GL1"), ct("MEDICAL"), ct("NO"));
    EXPECT_TRUE(CheckClaimEmployerAmounts(context("GL1", true)).isEmpty());
}

VELTO_DB_TEST_SUITE(ClaimJournalsTest);

} // namespace
