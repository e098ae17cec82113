// The employer's approved claims of a pay item posted claim row by claim
// row by the pay-period journal, in the claim format of each GL ID, over
// hand-made pay records that paid the claims.

#include "journal/employer_claims.h"
#include "journal/journal_run.h"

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

class EmployerClaimsTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        test::createJournalTables(db());
        test::addStandardGlSetup(db(), {});
        // E1's medical claims are paid with his pay (MEDCL 214.00); E2
        // gives back 30.00 of an earlier claim (REFCL -30.00).
        test::addJournalEmployee(db(), QStringLiteral("E1"), user, QStringLiteral("CC1"));
        test::addJournalEmployee(db(), QStringLiteral("E2"), user, QStringLiteral("1055"));
        sql("UPDATE EMPSERV SET SECTION = 'S7'");
        test::addPayRecord(db(), QStringLiteral("E1"), {{"BASIC", m("3000")}, {"NETT_WAGE", m("3214")}, {"BANKAMT", m("3214")}});
        test::addPayRecord(db(), QStringLiteral("E2"), {{"BASIC", m("2000")}, {"NETT_WAGE", m("1970")}, {"BANKAMT", m("1970")}});
        test::addPayItem(db(), QStringLiteral("E1"), QStringLiteral("MEDCL"), m("214"));
        test::addPayItem(db(), QStringLiteral("E2"), QStringLiteral("REFCL"), m("-30"));
        sql("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES ('6700', 'Medical', 'P'), ('6710', 'Dental', 'P'), "
            "('1500', 'GST input', 'B')");
        sql("INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC], CONTROL) VALUES ('D', 'CLM', 'Medical claims', ''), "
            "('C', 'CLMR', 'Claims recovered', ''), ('D', 'DENT', 'Dental claims', ''), ('D', 'GST', 'Input tax', '')");
        sql("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE, PROFIT_CENTER, IOCODE) VALUES "
            "('D', 'NONE', 'CLM', '6700', 'PC1', 'IO1'), ('C', 'NONE', 'CLMR', '6700', '', ''), "
            "('D', 'NONE', 'DENT', '6710', '', ''), ('D', 'NONE', 'GST', '1500', '', '')");
        // The pay items on their lines; the claim codes on theirs (for the
        // sub-claim option).
        sql("INSERT INTO GLBODY (DEBIT_CREDIT, LINE, ALLOW_DED_CODE) VALUES ('D', 'CLM', 'MEDCL'), ('C', 'CLMR', 'REFCL'), "
            "('D', 'DENT', 'DEN'), ('D', 'CLM', 'GP'), ('C', 'CLMR', 'GP')");
        sql("INSERT INTO CODE (CATEGORY, CODE, [DESC], N1CLAIM, N2CLAIM) VALUES ('MED', 'ENT', 'Specialist', '', ''), "
            "('MED', 'GP', 'Doctor', '', ''), ('SUB', 'DEN', 'Dental care', '', ''), ('GST', 'ENT', '', 'TX7', 'TX0'), "
            "('CST', 'P1', 'Project one', '', '')");
        claim("E1", "MEDCL", "P1", "107", "7", "DEN", "ENT", "", "Seen at the eye clinic", "INV-00-1", "SAP", "7%");
        claim("E1", "MEDCL", "", "107", "7", "", "GP", "Flu jab", "", "", "", "ZERO");
        claim("E2", "REFCL", "", "-30", "0", "", "GP", "", "", "", "", "");
        // Neither an unapproved claim nor another period's is posted.
        claim("E1", "MEDCL", "P1", "50", "0", "", "GP", "", "", "", "", "", false);
        claim("E1", "MEDCL", "P1", "60", "0", "", "GP", "", "", "", "", "", true, "202605");
    }

    void sql(const char* text) { db::Query::run(db(), QString::fromLatin1(text)); }

    void claim(const char* emp, const char* item, const char* cc, const char* employer, const char* gst, const char* subCode,
               const char* code, const char* note, const char* remark, const char* string1, const char* string11,
               const char* string2, bool approved = true, const char* period = "202604")
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO MEDICAL (EMPCODE, ALLW_DED_CODE, COST_CENTRE, EMPLOYER_AMOUNT, GST_AMOUNT, "
                                            "SUBCODE, MEDICAL_CODE, NOTE, REMARK, STRING1, STRING11, STRING2, PERIOD_TO_TRANSFER, "
                                            "CYCLE, CLAIM_APPROVED) VALUES (:E, :I, :CC, :ER, :G, :S, :C, :N, :R, :S1, :S11, :S2, "
                                            ":P, 'E', :A)"),
                       {{"E", QLatin1String(emp)}, {"I", QLatin1String(item)}, {"CC", QLatin1String(cc)},
                        {"ER", m(employer)}, {"G", m(gst)}, {"S", QLatin1String(subCode)}, {"C", QLatin1String(code)},
                        {"N", QLatin1String(note)}, {"R", QLatin1String(remark)}, {"S1", QLatin1String(string1)},
                        {"S11", QLatin1String(string11)}, {"S2", QLatin1String(string2)}, {"P", QLatin1String(period)},
                        {"A", approved}});
    }

    using Options = std::vector<std::pair<const char*, const char*>>;
    JournalResult run(const char* glId, const Options& options)
    {
        db::Query::run(db(), QStringLiteral("DELETE FROM GLPARA"));
        for (const auto& [key, value] : Options{{"ID", "STD"}, {"NSDF", "YES"}, {"CHECKCTR", "NO"}})
            test::setGlOption(db(), QLatin1String(glId), QLatin1String(key), QLatin1String(value));
        for (const auto& [key, value] : options)
            test::setGlOption(db(), QLatin1String(glId), QLatin1String(key), QLatin1String(value));
        JournalDialogChoices c;
        c.glId = QLatin1String(glId);
        c.period = QStringLiteral("202604");
        common::UserContext u;
        u.userId = user;
        ui::CountingProgress progress;
        return RunPayPeriodJournal(MakeJournalRunContext(db(), c, u), prompt, progress);
    }

    // side|cost centre|account|CHAR1|CHAR2|GL line|department|CHAR3..CHAR8|
    // description|CST_DESC|TAXCODE|GST_TYPE|POSTINGKEY|FORMAT_AMOUNT|debit|credit,
    // as the journal keeps them.
    QStringList kept()
    {
        QStringList out;
        db::Query q(db(), QStringLiteral(
            "SELECT DEBIT_CREDIT, COST_CENTRE, GLCODE, CHAR1, CHAR2, GLLINE, DEPARTMENT, CHAR3, CHAR4, CHAR5, CHAR6, CHAR7, "
            "CHAR8, GLDESC, CST_DESC, TAXCODE, GST_TYPE, POSTINGKEY, FORMAT_AMOUNT, DEBIT, CREDIT FROM GLCOST WHERE USERID = :U"));
        q.bind(QStringLiteral("U"), user);
        for (q.open(); !q.eof(); q.next()) {
            QStringList f;
            for (int i = 0; i < 19; ++i)
                f << q.value(i).asString().trimmed();
            f << q.value(19).asMoney().toString(2) << q.value(20).asMoney().toString(2);
            out << f.join(QLatin1Char('|'));
        }
        out.sort();
        return out;
    }

    const QString user = QStringLiteral("GLUSER");
    ui::ScriptedPrompt prompt;
};

// A journal line: the fields kept() shows, the blank ones left out of the
// call by position.
std::string L(const char* side, const char* cc, const char* account, const char* line, const char* desc, const char* debit,
              const char* credit, std::initializer_list<const char*> rest = {})
{
    // CHAR1, CHAR2, department, CHAR3..CHAR8, CST_DESC, TAXCODE, GST_TYPE, POSTINGKEY, FORMAT_AMOUNT
    std::vector<std::string> r(rest.begin(), rest.end());
    r.resize(15);
    // The chart's posting keys unless the line has its own.
    if (r[12].empty())
        r[12] = std::string(side) == "D" ? "40" : "50";
    std::string out = std::string(side) + "|" + cc + "|" + account + "|" + r[0] + "|" + r[1] + "|" + line + "|" + r[2];
    for (int i = 3; i < 9; ++i)
        out += "|" + r[size_t(i)];
    out += std::string("|") + desc;
    for (int i = 9; i < 14; ++i)
        out += "|" + r[size_t(i)];
    return out + "|" + debit + "|" + credit;
}

TEST_P(EmployerClaimsTest, EachGlIdsClaimFormatBooksTheClaimRowsAndTheirGst)
{
    // The pay besides the claims, on the lines of every case.
    const std::vector<std::string> pay{L("C", "", "2000", "NETT", "Nett wages payable", "0.00", "5184.00"),
                                       L("D", "1055", "6000", "SAL", "Salaries", "2000.00", "0.00"),
                                       L("D", "CC1", "6000", "SAL", "Salaries", "3000.00", "0.00")};
    const std::string recovered = L("C", "1055", "6700", "CLMR", "Claims recovered", "0.00", "30.00");
    const std::string gst = L("D", "", "1500", "GST", "GST Input Tax", "14.00", "0.00");
    struct Case {
        const char* name;
        const char* glId;
        Options options;
        std::vector<std::string> claims;
        QStringList errors;
        const char* claimLineControl = "";
        std::vector<std::string> payLines = {};   // when the GL ID posts the pay otherwise
    };
    const std::vector<Case> cases{
        {"each claim's share less its GST on the claim line of its cost centre, the GST on the GST account",
         "GL1", {{"IS_CLAIM", "YES"}, {"GSTCODE", "1500"}},
         {L("D", "P1", "6700", "CLM", "Medical claims", "100.00", "0.00"), L("D", "CC1", "6700", "CLM", "Medical claims", "100.00", "0.00"),
          gst, recovered}, {}},
        {"ZN: claims posted so without the option", "ZN", {{"GSTCODE", "1500"}},
         {L("D", "P1", "6700", "CLM", "Medical claims", "100.00", "0.00"), L("D", "CC1", "6700", "CLM", "Medical claims", "100.00", "0.00"),
          gst, recovered}, {}},
        {"the sub-claim option: the line of the claim's sub-code, else of its code", "GL1",
         {{"IS_CLAIM", "YES"}, {"IS_SUBCLAIM", "YES"}, {"GSTCODE", "1500"}},
         {L("D", "P1", "6710", "DENT", "Dental claims", "100.00", "0.00"), L("D", "CC1", "6700", "CLM", "Medical claims", "100.00", "0.00"),
          gst, recovered}, {}},
        {"IS_GST: the whole share on the GST line, whose account the option leaves open", "GL1", {{"IS_GST", "YES"}},
         {L("D", "", "", "GST", "GST Input Tax", "214.00", "0.00"), L("C", "", "", "GST", "GST Input Tax", "0.00", "30.00")},
         {"Unable to locate GLcode : Category : CST", "Unable to locate GLcode : Category : CST",
          "Unable to locate GLcode : Category : CST", "Unable to locate GLCODE : ", "Unable to locate GLCODE : "}},
        {"GRTK: the whole share on the claim line", "GRTK", {{"IS_CLAIM", "YES"}, {"GSTCODE", "1500"}},
         {L("D", "P1", "6700", "CLM", "Medical claims", "107.00", "0.00"), L("D", "CC1", "6700", "CLM", "Medical claims", "107.00", "0.00"),
          recovered}, {}, "",
         // Its pay is not split over the cost centres.
         {L("C", "", "2000", "NETT", "Nett wages payable", "0.00", "5184.00"), L("D", "", "6000", "SAL", "Salaries", "5000.00", "0.00")}},
        {"ZIRP: the claim's note or its code's text, its GST type, the item as line", "ZIRP", {{"IS_CLAIM", "YES"}},
         {L("D", "P1", "6700", "MEDCL", "Dental care", "107.00", "0.00", {"", "", "", "", "", "", "", "", "", "", "", "P1"}),
          L("D", "CC1", "6700", "MEDCL", "Flu jab", "107.00", "0.00", {"", "", "", "", "", "", "", "", "", "", "", "P1"}),
          L("C", "1055", "6700", "REFCL", "Doctor", "0.00", "30.00", {"", "", "", "", "", "", "", "", "", "", "", "P0"})}, {}},
        {"KIRB: an SAP claim's reference its own line, the others by the line's text", "KIRB",
         {{"IS_CLAIM", "YES"}, {"GSTCODE", "1500"}},
         {L("D", "P1", "6700", "CLM", "CONCUR_INV001", "100.00", "0.00", {"CONCUR_INV001", "", "", "", "", "", "", "", "", "CONCUR_INV001"}),
          L("D", "CC1", "6700", "CLM", "Medical claims", "100.00", "0.00", {"Medical claims"}), gst,
          L("C", "1055", "6700", "CLMR", "Claims recovered", "0.00", "30.00", {"Claims recovered"})}, {}},
        {"MULVEN: keyed lines with the centre's text, the claim's tax code and texts, the GST on the GST line", "MULVEN",
         {{"IS_CLAIM", "YES"}},
         // The claim line of control "T" keeps a specialist claim's name and remark.
         {L("D", "P1", "6700", "CLM", "Specialist", "100.00", "0.00",
            {"Project one", "", "ZZ", "Name of E1", "", "", "", "Seen at the eye clinic", "", "", "TX7"}),
          L("D", "P1", "1500", "GST", "Input tax", "7.00", "0.00", {"Project one", "", "ZZ", "", "", "", "", "", "", "", "I7"}),
          L("D", "CC1", "6700", "CLM", "Doctor", "100.00", "0.00", {"", "", "ZZ", "", "", "", "", "", "", "", "ZZ"}),
          L("D", "CC1", "1500", "GST", "Input tax", "7.00", "0.00", {"", "", "ZZ", "", "", "", "", "", "", "", "I7"}),
          // The recovery of cost centre 1055 takes the section as department.
          L("C", "1055", "6700", "CLMR", "Doctor", "0.00", "30.00", {"", "", "S7", "", "", "", "", "", "", "", "ZZ"})},
         {"Field# REFCL Employee# E2 Negative claim amount!"}, "T"},
        {"PEY: each claim a line of its tax code with its posting key, no option needed", "PEY", {},
         {L("D", "P1", "6700", "P7", "Medical", "107.00", "0.00", {"IO1", "PC1", "", "", "", "", "", "", "", "", "", "", "40", "40"}),
          L("D", "CC1", "6700", "P0", "Medical", "107.00", "0.00", {"IO1", "PC1", "", "", "", "", "", "", "", "", "", "", "40", "40"}),
          L("C", "1055", "6700", "B0", "Medical", "0.00", "30.00", {"", "", "", "", "", "", "", "", "", "", "", "", "50", "50"})},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::Query::run(db(), QStringLiteral("UPDATE GLLINE SET CONTROL = :C WHERE LINE = 'CLM'"),
                       {{"C", QLatin1String(c.claimLineControl)}});
        const JournalResult r = run(c.glId, c.options);
        QStringList expected;
        for (const std::string& l : c.payLines.empty() ? pay : c.payLines)
            expected << QString::fromStdString(l);
        for (const std::string& l : c.claims)
            expected << QString::fromStdString(l);
        expected.sort();
        EXPECT_EQ(kept(), expected);
        EXPECT_EQ(r.errors, c.errors);
        EXPECT_TRUE(r.balanced()) << r.debit.toString().toStdString() << " " << r.credit.toString().toStdString();
    }
}

TEST_P(EmployerClaimsTest, ClaimsThePayRecordsDidNotPayAndMissingSetUpAreErrorLines)
{
    // Paid 10.00 short: the claims are booked as claimed and the journal
    // says so.
    sql("UPDATE P_DTRXAW SET AMOUNT = 204 WHERE ALLW_DED_CODE = 'MEDCL'");
    sql("UPDATE P_HTRX SET NETT_WAGE = 3204, BANKAMT = 3204 WHERE EMPCODE = 'E1'");
    const JournalResult shortPaid = run("GL1", {{"IS_CLAIM", "YES"}, {"GSTCODE", "1500"}});
    EXPECT_EQ(shortPaid.errors, QStringList{QStringLiteral("Field# MEDCL Employee# E1 claim amount not tally with the payroll amount!")});
    EXPECT_FALSE(shortPaid.exportable());
    const JournalResult itemised = run("PEY", {});
    EXPECT_EQ(itemised.errors, QStringList{QStringLiteral("Employee# E1 Claim#MEDCL amount is not tally with payment amount!")});

    // A claim's sub-code without a GL line, an employee without his
    // cost-centre row: logged, the claim still posted as far as it goes.
    sql("DELETE FROM GLBODY WHERE ALLOW_DED_CODE = 'DEN'");
    sql("DELETE FROM COSTCTR WHERE EMPCODE = 'E2'");
    const JournalResult missing = run("GL1", {{"IS_CLAIM", "YES"}, {"IS_SUBCLAIM", "YES"}, {"GSTCODE", "1500"}});
    EXPECT_TRUE(missing.errors.contains(QStringLiteral("Employee# E1 Unable to locate GLBODY. SUBCLIAM code : DEN")))
        << missing.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(missing.errors.contains(QStringLiteral("Unable to locate COSTCTR Employee#E2")))
        << missing.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(missing.exportable());
}

TEST(EmployerClaimTexts, TaxCodesAndThirtyCharacterParts)
{
    const std::pair<const char*, const char*> codes[] = {{"5%", "P5"}, {"7%", "P7"}, {"BO", "B0"}, {"B0", "B0"},
                                                         {"NO", "PX"}, {"ZERO", "P0"}, {"", "B0"},   {"9%", "B0"}};
    for (const auto& [code, taxCode] : codes)
        EXPECT_EQ(ClaimLineTaxCode(QLatin1String(code)), QLatin1String(taxCode)) << code;
    const QString note = QString(30, QLatin1Char('a')) + QString(30, QLatin1Char('b')) + QString(30, QLatin1Char('c'))
                         + QStringLiteral("dropped!!!");
    EXPECT_EQ(TextPart(note, 0), QString(30, QLatin1Char('a')));
    EXPECT_EQ(TextPart(note, 1), QString(30, QLatin1Char('b')));
    EXPECT_EQ(TextPart(note, 2), QString(30, QLatin1Char('c')));
    EXPECT_EQ(TextPart(QStringLiteral("short"), 1), QString());
}

VELTO_DB_TEST_SUITE(EmployerClaimsTest);

} // namespace
