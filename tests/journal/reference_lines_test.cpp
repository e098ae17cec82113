#include "journal/reference_lines.h"

#include "journal_company.h"
#include "support/db_fixture.h"

#include "platform/db/query.h"

#include <gtest/gtest.h>

namespace velto::journal {
namespace {

Money M(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

ReferencePosting Posting(const char* type, const char* side, const char* amount, const char* emp = "E001")
{
    ReferencePosting p;
    p.side = QString::fromLatin1(side);
    p.costCentre = QStringLiteral("CC1");
    p.account = QStringLiteral("610000");
    p.recordType = QString::fromLatin1(type);
    p.amount = M(amount);
    p.glLine = QStringLiteral("BASIC");
    p.description = QStringLiteral("Basic salary");
    p.assignment = QStringLiteral("ASG-9");
    p.empCode = QString::fromLatin1(emp);
    p.empName = QStringLiteral("Tan Mei Ling");
    p.loanReference = QStringLiteral("LN-2024-07");
    p.referenceText = QStringLiteral("R12 - Car park");
    return p;
}

const QDate kJanuary2024(2024, 1, 31);

TEST(ReferenceLines, MergedRecordTypesShareOneLineAndItsDocumentNumber)
{
    ReferenceLinePoster poster(kJanuary2024, QStringLiteral("ABCDE"), QString());
    poster.post(Posting("M", "D", "1200.10", "E001"));
    poster.post(Posting("M", "D", "800.25", "E002"));
    ASSERT_EQ(poster.lines().size(), 1u);
    const ReferenceLine& l = poster.lines()[0];
    EXPECT_EQ(l.line.amount, M("2000.35"));
    EXPECT_EQ(l.line.costCentreDesc, QStringLiteral("SG2401ABCD00001"));
    EXPECT_EQ(l.line.key.char1, QStringLiteral("ABCDE"));
    EXPECT_EQ(l.line.key.char2, QStringLiteral("ABCDE"));  // no second code: the map code again
    EXPECT_EQ(l.line.key.glLine, QStringLiteral("BASIC"));
    EXPECT_EQ(l.line.description, QStringLiteral("Basic salary"));
    // The line keeps the first employee's reference; each detail its own employee.
    EXPECT_EQ(l.cptId, QStringLiteral("SE001"));
    EXPECT_TRUE(l.docDesc.isEmpty());
    ASSERT_EQ(poster.details().size(), 2u);
    const ReferenceDetail& a = poster.details()[0];
    const ReferenceDetail& b = poster.details()[1];
    EXPECT_EQ(a.docNumber, QStringLiteral("SG2401ABCD00001"));
    EXPECT_EQ(b.docNumber, QStringLiteral("SG2401ABCD00001"));
    EXPECT_EQ(a.amount, M("1200.10"));
    EXPECT_EQ(a.debit, M("1200.10"));
    EXPECT_TRUE(a.credit.isZero());
    EXPECT_EQ(b.amount, M("800.25"));
    EXPECT_EQ(b.debit, M("800.25"));
    EXPECT_EQ(a.empCode, QStringLiteral("E001"));
    EXPECT_EQ(b.empCode, QStringLiteral("E002"));
    EXPECT_EQ(b.cptId, QStringLiteral("SE001"));
    EXPECT_EQ(b.empName, QStringLiteral("Tan Mei Ling"));
}

// Each record type's own line, references and merging.
TEST(ReferenceLines, RecordTypesKeepTheirLinesApartWithTheirReferences)
{
    struct Case {
        const char* type;
        size_t lines;          // after two postings of the same key
        const char* cptId;
        const char* docDesc;
    };
    const Case cases[] = {
        {"L", 2, "ASG-9", "LN-2024-07"},
        {"R", 2, "ASG-9", "R12 - Car park"},
        {"E", 2, "SE001", ""},
        {"M", 1, "SE001", ""},
        {"", 1, "ASG-9", ""},
        {"Y", 1, "ASG-9", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ReferenceLinePoster poster(kJanuary2024, QStringLiteral("ABCDE"), QStringLiteral("N1"));
        poster.post(Posting(c.type, "C", "-300.00"));
        poster.post(Posting(c.type, "C", "-45.50"));
        ASSERT_EQ(poster.lines().size(), c.lines);
        for (const ReferenceLine& l : poster.lines()) {
            EXPECT_EQ(l.cptId, QString::fromLatin1(c.cptId));
            EXPECT_EQ(l.docDesc, QString::fromLatin1(c.docDesc));
            EXPECT_EQ(l.line.key.char2, QStringLiteral("N1"));
        }
        if (c.lines == 2) {
            EXPECT_EQ(poster.lines()[0].line.amount, M("-300.00"));
            EXPECT_EQ(poster.lines()[1].line.amount, M("-45.50"));
            EXPECT_EQ(poster.lines()[0].line.costCentreDesc, QStringLiteral("SG2401ABCD00001"));
            EXPECT_EQ(poster.lines()[1].line.costCentreDesc, QStringLiteral("SG2401ABCD00002"));
            EXPECT_EQ(poster.details()[1].docNumber, QStringLiteral("SG2401ABCD00002"));
        } else {
            EXPECT_EQ(poster.lines()[0].line.amount, M("-345.50"));
            EXPECT_EQ(poster.details()[1].docNumber, QStringLiteral("SG2401ABCD00001"));
        }
        ASSERT_EQ(poster.details().size(), 2u);
        EXPECT_EQ(poster.details()[0].amount, M("-300.00"));
        EXPECT_EQ(poster.details()[0].credit, M("300.00"));
        EXPECT_TRUE(poster.details()[0].debit.isZero());
        EXPECT_EQ(poster.details()[1].credit, M("45.50"));
        EXPECT_EQ(poster.details()[1].docDesc, QString::fromLatin1(c.docDesc));
    }
}

TEST(ReferenceLines, KeyColumnsSeparateLinesAndAmountsRoundHalfAwayFromZero)
{
    ReferenceLinePoster poster(kJanuary2024, QStringLiteral("ABCDE"), QString());
    ReferencePosting p = Posting("M", "D", "10.005");
    poster.post(p);
    p.amount = M("-10.005");
    p.side = QStringLiteral("C");
    poster.post(p);
    p.costCentre = QStringLiteral("CC2");
    p.amount = M("2.50");
    poster.post(p);
    p.costCentre = QStringLiteral("CC1");
    p.glLine = QStringLiteral("CPFE");
    poster.post(p);
    ASSERT_EQ(poster.lines().size(), 4u);
    EXPECT_EQ(poster.lines()[0].line.amount, M("10.01"));
    EXPECT_EQ(poster.lines()[1].line.amount, M("-10.01"));
    EXPECT_EQ(poster.details()[1].credit, M("10.01"));
    EXPECT_EQ(poster.lines()[2].line.key.costCentre, QStringLiteral("CC2"));
    EXPECT_EQ(poster.lines()[3].line.key.glLine, QStringLiteral("CPFE"));
    EXPECT_EQ(poster.lines()[3].line.costCentreDesc, QStringLiteral("SG2401ABCD00004"));
}

TEST(ReferenceLines, DocumentNumbers)
{
    ReferenceLinePoster poster(kJanuary2024, QStringLiteral("ABCDE"), QString());
    for (int i = 1; i < 11; ++i)
        poster.nextDocumentNumber();
    EXPECT_EQ(poster.nextDocumentNumber(), QStringLiteral("SG2401ABCD00011"));
    EXPECT_EQ(JournalDocumentNumber(QDate(2026, 12, 31), QStringLiteral("AB"), 123456), QStringLiteral("SG2612AB123456"));
    EXPECT_EQ(JournalDocumentNumber(QDate(2026, 3, 31), QString(), 7), QStringLiteral("SG260300007"));
}

TEST(ReferenceLines, AllowanceRowsEffectiveInThePeriod)
{
    struct Case {
        const char* name;
        AllowanceRow row;
        int year, month;
        bool effective;
    };
    const Case cases[] = {
        {"effdate from March", {QDate(2024, 3, 1), {}, 0, 0, 0, 0, {}}, 2024, 3, true},
        {"effdate before March", {QDate(2024, 3, 1), {}, 0, 0, 0, 0, {}}, 2024, 2, false},
        {"effdate open end", {QDate(2024, 3, 1), {}, 0, 0, 0, 0, {}}, 2999, 12, true},
        {"effdate to June", {QDate(2024, 3, 1), QDate(2024, 6, 30), 0, 0, 0, 0, {}}, 2024, 6, true},
        {"effdate after June", {QDate(2024, 3, 1), QDate(2024, 6, 30), 0, 0, 0, 0, {}}, 2024, 7, false},
        {"effdate wins over months", {QDate(2024, 3, 1), {}, 2020, 1, 2020, 2, {}}, 2024, 5, true},
        {"no dates, months 0", {{}, {}, 0, 0, 0, 0, {}}, 1990, 1, true},
        {"months first", {{}, {}, 2023, 11, 2024, 2, {}}, 2023, 11, true},
        {"months last", {{}, {}, 2023, 11, 2024, 2, {}}, 2024, 2, true},
        {"months before", {{}, {}, 2023, 11, 2024, 2, {}}, 2023, 10, false},
        {"months after", {{}, {}, 2023, 11, 2024, 2, {}}, 2024, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAllowanceEffective(c.row, c.year, c.month), c.effective) << c.name;
}

TEST(ReferenceLines, LoanReferenceIsTheFirstEffectiveRowAndReferenceTextTheCodesDescription)
{
    const std::vector<AllowanceRow> rows{
        {QDate(2023, 1, 1), QDate(2023, 12, 31), 0, 0, 0, 0, QStringLiteral("OLD")},
        {QDate(2024, 1, 1), {}, 0, 0, 0, 0, QStringLiteral("NEW")},
        {{}, {}, 0, 0, 0, 0, QStringLiteral("ALWAYS")},
    };
    EXPECT_EQ(EffectiveAllowanceReference(rows, 2023, 6), QStringLiteral("OLD"));
    EXPECT_EQ(EffectiveAllowanceReference(rows, 2024, 6), QStringLiteral("NEW"));
    EXPECT_TRUE(EffectiveAllowanceReference({rows[0]}, 2024, 6).isEmpty());
    const QString desc = QStringLiteral("Car park");
    EXPECT_EQ(AllowanceReferenceText(QStringLiteral("R12"), &desc), QStringLiteral("R12 - Car park"));
    EXPECT_EQ(AllowanceReferenceText(QStringLiteral("R12"), nullptr), QStringLiteral("R12"));
}

class ReferenceLinesDbTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        test::createJournalTables(db());
        if (!db().tableExists(QStringLiteral("EMP_ALW")))
            db().createTable(db::Catalogue::instance().get(QStringLiteral("EMP_ALW")));
    }
    void allowance(const char* emp, const char* code, const QDate& eff, const QDate& end, int sy, int sm, int ey,
                   int em, const char* ref)
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, EFFDATE, ENDDATE, START_YEAR, START_MTH, "
                                            "END_YEAR, END_MTH, REF_NO) VALUES (:E, :C, :F, :T, :SY, :SM, :EY, :EM, :R)"),
                       {{QStringLiteral("E"), QString::fromLatin1(emp)},
                        {QStringLiteral("C"), QString::fromLatin1(code)},
                        {QStringLiteral("F"), eff},
                        {QStringLiteral("T"), end},
                        {QStringLiteral("SY"), qint64(sy)},
                        {QStringLiteral("SM"), qint64(sm)},
                        {QStringLiteral("EY"), qint64(ey)},
                        {QStringLiteral("EM"), qint64(em)},
                        {QStringLiteral("R"), QString::fromLatin1(ref)}});
    }
};

TEST_P(ReferenceLinesDbTest, LoanReferenceOfTheEmployeesAllowanceRows)
{
    allowance("E1", "LOAN", QDate(2023, 1, 1), QDate(2024, 2, 29), 0, 0, 0, 0, "LN-OLD");
    allowance("E1", "LOAN", QDate(2024, 3, 1), QDate(), 0, 0, 0, 0, "LN-NEW");
    allowance("E1", "CAR", QDate(), QDate(), 0, 0, 0, 0, "CAR-1");
    allowance("E2", "LOAN", QDate(), QDate(), 2024, 1, 2024, 6, "LN-E2");
    const std::vector<AllowanceRow> e1 = LoadAllowanceRows(db(), QStringLiteral("E1"), QStringLiteral("LOAN"));
    ASSERT_EQ(e1.size(), 2u);
    EXPECT_EQ(e1[0].effDate, QDate(2023, 1, 1));
    EXPECT_EQ(e1[0].endDate, QDate(2024, 2, 29));
    EXPECT_FALSE(e1[1].endDate.isValid());
    EXPECT_EQ(EffectiveAllowanceReference(e1, 2024, 2), QStringLiteral("LN-OLD"));
    EXPECT_EQ(EffectiveAllowanceReference(e1, 2024, 3), QStringLiteral("LN-NEW"));
    EXPECT_TRUE(EffectiveAllowanceReference(e1, 2022, 12).isEmpty());
    const std::vector<AllowanceRow> e2 = LoadAllowanceRows(db(), QStringLiteral("E2"), QStringLiteral("LOAN"));
    EXPECT_EQ(EffectiveAllowanceReference(e2, 2024, 6), QStringLiteral("LN-E2"));
    EXPECT_TRUE(EffectiveAllowanceReference(e2, 2024, 7).isEmpty());
    EXPECT_EQ(EffectiveAllowanceReference(LoadAllowanceRows(db(), QStringLiteral("E1"), QStringLiteral("CAR")), 1999, 1),
              QStringLiteral("CAR-1"));
    EXPECT_TRUE(LoadAllowanceRows(db(), QStringLiteral("E3"), QStringLiteral("LOAN")).empty());
}

VELTO_DB_TEST_SUITE(ReferenceLinesDbTest);

} // namespace
} // namespace velto::journal
