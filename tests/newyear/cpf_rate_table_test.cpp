#include "support/db_fixture.h"

#include "newyear/cpf_rate_table.h"
#include "newyear/tables.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::test {
namespace {

using newyear::CpfContribution;
using newyear::FindCpfRateRow;
using newyear::LoadCpfRateTable;

Money m(const char* text)
{
    return Money::parseOrThrow(QString::fromLatin1(text));
}

class CpfRateTableTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        newyear::registerTables();
        createTables({"CPFNEW2"});
    }
    qint64 rows(const QString& year)
    {
        return db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = :Y"), {{QStringLiteral("Y"), year}}).asInt();
    }
    qint64 rows(const QString& year, const QString& cat)
    {
        return db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = :Y AND CPF_CAT = :C"),
                                 {{QStringLiteral("Y"), year}, {QStringLiteral("C"), cat}})
            .asInt();
    }
    // One column of the row (year, category, band).
    db::Value field(const QString& year, const QString& cat, const QString& band, const QString& column)
    {
        return db::Query::scalar(db(), QStringLiteral("SELECT [%1] FROM CPFNEW2 WHERE [YEAR] = :Y AND CPF_CAT = :C AND CPF_AGE_TYPE = :B").arg(column),
                                 {{QStringLiteral("Y"), year}, {QStringLiteral("C"), cat}, {QStringLiteral("B"), band}});
    }
    // Every value of every row of the year, in key order.
    QString dump(const QString& year)
    {
        QStringList out;
        db::Query q(db(), QStringLiteral("SELECT * FROM CPFNEW2 WHERE [YEAR] = :Y ORDER BY CPF_CAT, CPF_AGE_TYPE"));
        q.bind(QStringLiteral("Y"), year);
        for (q.open(); !q.eof(); q.next()) {
            QStringList r;
            for (const QString& c : newyear::CpfRateColumns()) r << q.value(c).asString();
            out << r.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char('\n'));
    }
    void addUserRow(const QString& year, const QString& cat)
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO CPFNEW2 ([YEAR], CPF_CAT, CPF_AGE_TYPE, AGE_FROM, [EMP_R%1], [EMP_E%1]) "
                                            "VALUES (:Y, :C, '', 0, 17, 20)"),
                       {{QStringLiteral("Y"), year}, {QStringLiteral("C"), cat}});
    }
};

TEST_P(CpfRateTableTest, RowCountsPerYearAndCategory)
{
    struct Case {
        int year;
        qint64 total, pr1, pr2, pr1Er, s;
    };
    for (const Case c : {Case{2022, 110, 6, 6, 7, 7}, Case{2023, 110, 6, 6, 7, 7}, Case{2024, 106, 6, 6, 5, 7},
                         Case{2025, 106, 6, 6, 5, 7}, Case{2026, 106, 6, 6, 5, 7}, Case{2027, 106, 6, 6, 5, 7}}) {
        LoadCpfRateTable(db(), c.year);
        const QString y = QString::number(c.year);
        EXPECT_EQ(rows(y), c.total) << c.year;
        EXPECT_EQ(rows(y, QStringLiteral("PR1")), c.pr1) << c.year;
        EXPECT_EQ(rows(y, QStringLiteral("PR2")), c.pr2) << c.year;
        EXPECT_EQ(rows(y, QStringLiteral("PR1_ER")), c.pr1Er) << c.year;
        EXPECT_EQ(rows(y, QStringLiteral("PR2_ER")), c.pr1Er) << c.year;
        EXPECT_EQ(rows(y, QStringLiteral("VOL6")), c.s) << c.year;
    }
    // Every S4_MINUS_EE the loader writes is 0.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM CPFNEW2 WHERE S4_MINUS_EE <> 0")).asInt(), 0);
}

TEST_P(CpfRateTableTest, WorkedRowOf2025)
{
    LoadCpfRateTable(db(), 2025);
    const QString y = QStringLiteral("2025"), s = QStringLiteral("S"), b = QStringLiteral("4");
    struct Expect {
        const char* column;
        const char* value;
    };
    for (const Expect e : {Expect{"S1_ER%", "0.155"}, Expect{"S2_ER%", "0.155"}, Expect{"S1_EE%", "0"}, Expect{"S2_EE%", "0.51"},
                           Expect{"S2_MINUS_EE", "500"}, Expect{"S5_EE_OW", "17"}, Expect{"S5_AW_EE", "17"}, Expect{"S5_ER_OW", "15.5"},
                           Expect{"S5_AW_ER", "15.5"}, Expect{"S5_MAXWAGE_EE", "1258"}, Expect{"S5_MAXWAGE_ER", "1147"},
                           Expect{"SALARY_TO1", "50"}, Expect{"SALARY_TO2", "500"}, Expect{"SALARY_TO3", "750"}, Expect{"SALARY_TO4", "0"},
                           Expect{"SALARY_TO5", "750"}, Expect{"SALARY_FROM2", "50"}, Expect{"SALARY_FROM3", "201"},
                           Expect{"SALARY_FROM4", "750"}, Expect{"SALARY_FROM5", "0"}, Expect{"EMP_R%1", "0"}})
        EXPECT_EQ(field(y, s, b, QLatin1String(e.column)).asMoney(), m(e.value)) << e.column;
    EXPECT_EQ(field(y, s, b, QStringLiteral("AGE_FROM")).asDouble(), 55.0);
    EXPECT_EQ(field(y, s, b, QStringLiteral("AGE_TO")).asDouble(), 60.0);
    EXPECT_EQ(field(y, s, b, QStringLiteral("AGE_CODE")).asString(), QStringLiteral("F"));
    // The pay run's own check of the year's rows.
    EXPECT_EQ(field(y, s, QStringLiteral("5"), QStringLiteral("S5_AW_ER")).asMoney(), m("12"));
    EXPECT_EQ(field(y, s, QStringLiteral("5"), QStringLiteral("S2_EE%")).asMoney(), m("0.345"));
    EXPECT_EQ(field(y, s, QStringLiteral("1"), QStringLiteral("SALARY_FROM3")).asMoney(), m("200.01"));
    // Bands and their texts.
    EXPECT_EQ(field(y, QStringLiteral("PR1_ER"), QStringLiteral("1"), QStringLiteral("AGE_TO")).asDouble(), 55.0);
    EXPECT_EQ(field(y, QStringLiteral("PR1"), QStringLiteral("6"), QStringLiteral("AGE_CODE")).asString(), QStringLiteral("F"));
    EXPECT_EQ(field(y, QStringLiteral("PR2"), QStringLiteral("6"), QStringLiteral("AGE_CODE")).asString(), QStringLiteral("A"));
    EXPECT_EQ(field(y, QStringLiteral("PR2"), QStringLiteral("2"), QStringLiteral("SALARY_FROM4")).asMoney(), m("750"));
    EXPECT_EQ(field(y, QStringLiteral("PR1"), QStringLiteral("1"), QStringLiteral("DESC")).asString(), QStringLiteral("PR 1ST YEAR : (1) Age from :0 To:35"));
    EXPECT_EQ(field(y, s, QStringLiteral("7"), QStringLiteral("DESC")).asString(), QStringLiteral("Singaporean : (7) Age from :70 To:999"));
    EXPECT_EQ(field(y, QStringLiteral("PR2_ER"), QStringLiteral("5"), QStringLiteral("DESC")).asString(),
              QStringLiteral("PR 2ND YEAR FULL EMPLOYER : (5) Age from :70 To:99"));
}

TEST_P(CpfRateTableTest, RatesOfEveryAgeBand)
{
    struct Case {
        int year;
        const char* cat;
        const char* band;
        const char* er;   // percent, group 5
        const char* ee;
        const char* maxEr;
        const char* maxEe;
    };
    const Case cases[] = {
        {2026, "S", "1", "17", "20", "1360", "1600"},   {2026, "S", "3", "17", "20", "1360", "1600"},
        {2026, "S", "4", "16", "18", "1280", "1440"},   {2026, "S", "5", "12.5", "12.5", "1000", "1000"},
        {2026, "S", "6", "9", "7.5", "720", "600"},     {2026, "S", "7", "7.5", "5", "600", "400"},
        {2026, "PR3", "4", "16", "18", "1280", "1440"}, {2026, "CSM", "5", "12.5", "12.5", "1000", "1000"},
        // The graduated rates did not change in 2026: the 2025 rates at the
        // 2026 ceiling. The full employer rate above 55 did.
        {2026, "PR1", "1", "4", "5", "320", "400"},     {2026, "PR2", "4", "6", "12.5", "480", "1000"},
        {2026, "PR2_ER", "2", "16", "12.5", "1280", "1000"},
        // 2027: the next step for the two bands above 55 to 65; the
        // graduated rates again unchanged.
        {2027, "S", "3", "17", "20", "1360", "1600"},   {2027, "S", "4", "16.5", "19", "1320", "1520"},
        {2027, "S", "5", "13", "13", "1040", "1040"},   {2027, "S", "6", "9", "7.5", "720", "600"},
        {2027, "VOL6", "4", "16.5", "19", "1320", "1520"}, {2027, "PR1", "4", "4", "5", "320", "400"},
        {2027, "PR1_ER", "2", "16.5", "5", "1320", "400"}, {2027, "PR2_ER", "3", "13", "7.5", "1040", "600"},
        {2024, "S", "4", "15", "16", "1020", "1088"},   {2024, "S", "5", "11.5", "10.5", "782", "714"},
        {2024, "PR1_ER", "3", "11.5", "5", "782", "340"},
        {2023, "S", "4", "14.5", "15", "870", "900"},   {2023, "S", "5", "11", "9.5", "660", "570"},
        {2023, "S", "6", "8.5", "7", "510", "420"},     {2023, "PR2_ER", "7", "7.5", "5", "450", "300"},
        {2022, "S", "4", "14", "14", "840", "840"},     {2022, "S", "5", "10", "8.5", "600", "510"},
        {2022, "S", "6", "8", "6", "480", "360"},       {2022, "PR2", "5", "3.5", "7.5", "210", "450"},
    };
    for (int year : {2022, 2023, 2024, 2026, 2027}) LoadCpfRateTable(db(), year);
    for (const Case& c : cases) {
        const QString y = QString::number(c.year), cat = QLatin1String(c.cat), b = QLatin1String(c.band);
        const std::string where = std::to_string(c.year) + " " + c.cat + " " + c.band;
        EXPECT_EQ(field(y, cat, b, QStringLiteral("S5_ER_OW")).asMoney(), m(c.er)) << where;
        EXPECT_EQ(field(y, cat, b, QStringLiteral("S5_AW_ER")).asMoney(), m(c.er)) << where;
        EXPECT_EQ(field(y, cat, b, QStringLiteral("S5_EE_OW")).asMoney(), m(c.ee)) << where;
        EXPECT_EQ(field(y, cat, b, QStringLiteral("S5_MAXWAGE_ER")).asMoney(), m(c.maxEr)) << where;
        EXPECT_EQ(field(y, cat, b, QStringLiteral("S5_MAXWAGE_EE")).asMoney(), m(c.maxEe)) << where;
    }
    // In 2023 the last graduated band keeps its employer rate in percent form.
    EXPECT_EQ(field(QStringLiteral("2023"), QStringLiteral("PR1"), QStringLiteral("6"), QStringLiteral("S1_ER%")).asMoney(), m("3.5"));
    EXPECT_EQ(field(QStringLiteral("2023"), QStringLiteral("PR2"), QStringLiteral("6"), QStringLiteral("S2_ER%")).asMoney(), m("3.5"));
    EXPECT_EQ(field(QStringLiteral("2022"), QStringLiteral("PR2"), QStringLiteral("6"), QStringLiteral("S2_ER%")).asMoney(), m("0.035"));
    // The employee's phased-in share between 500 and 750 in 2027:
    // 0.57 (TW - 500) above 55 to 60, 0.39 (TW - 500) above 60 to 65.
    EXPECT_EQ(field(QStringLiteral("2027"), QStringLiteral("S"), QStringLiteral("4"), QStringLiteral("S2_EE%")).asMoney(), m("0.57"));
    EXPECT_EQ(field(QStringLiteral("2027"), QStringLiteral("S"), QStringLiteral("5"), QStringLiteral("S2_EE%")).asMoney(), m("0.39"));
}

// The permanent residents of their first two years, as published for
// 2026: the graduated employer and employee rates (unchanged from 2025),
// and the full employer rate of the year with the graduated employee rate.
TEST_P(CpfRateTableTest, PermanentResidentRowsOf2026)
{
    LoadCpfRateTable(db(), 2025);
    LoadCpfRateTable(db(), 2026);
    LoadCpfRateTable(db(), 2027);
    struct Case {
        const char* cat;
        double age;
        const char* er;
        const char* ee;
    };
    const Case cases[] = {
        {"PR1", 30, "4", "5"},        {"PR1", 58, "4", "5"},        {"PR1", 62, "3.5", "5"},     {"PR1", 72, "3.5", "5"},
        {"PR2", 30, "9", "15"},       {"PR2", 58, "6", "12.5"},     {"PR2", 62, "3.5", "7.5"},   {"PR2", 72, "3.5", "5"},
        {"PR1_ER", 30, "17", "5"},    {"PR1_ER", 58, "16", "5"},    {"PR1_ER", 62, "12.5", "5"}, {"PR1_ER", 67, "9", "5"},
        {"PR1_ER", 72, "7.5", "5"},   {"PR2_ER", 30, "17", "15"},   {"PR2_ER", 58, "16", "12.5"},
        {"PR2_ER", 62, "12.5", "7.5"}, {"PR2_ER", 67, "9", "5"},    {"PR2_ER", 72, "7.5", "5"},
    };
    for (const Case& c : cases) {
        const std::string where = std::string(c.cat) + " " + std::to_string(c.age);
        const auto row = FindCpfRateRow(db(), QStringLiteral("2026"), QLatin1String(c.cat), c.age);
        ASSERT_TRUE(row) << where;
        EXPECT_EQ(row->owEr, m(c.er)) << where;
        EXPECT_EQ(row->awEr, m(c.er)) << where;
        EXPECT_EQ(row->owEe, m(c.ee)) << where;
        EXPECT_EQ(row->awEe, m(c.ee)) << where;
    }
    // Every band of the full-employer categories: the employer's rate is the
    // citizen's of the same age and year, the employee's the graduated one.
    for (const char* year : {"2025", "2026", "2027"}) {
        for (const auto& [full, graduated] : {std::pair{"PR1_ER", "PR1"}, std::pair{"PR2_ER", "PR2"}}) {
            for (double age : {20.0, 40.0, 52.0, 55.0, 55.5, 60.0, 61.0, 65.0, 66.0, 70.0, 70.5, 90.0}) {
                const std::string where = std::string(year) + " " + full + " " + std::to_string(age);
                const auto f = FindCpfRateRow(db(), QLatin1String(year), QLatin1String(full), age);
                const auto citizen = FindCpfRateRow(db(), QLatin1String(year), QStringLiteral("S"), age);
                const auto g = FindCpfRateRow(db(), QLatin1String(year), QLatin1String(graduated), age);
                ASSERT_TRUE(f && citizen && g) << where;
                EXPECT_EQ(f->owEr, citizen->owEr) << where;
                EXPECT_EQ(f->awEr, citizen->awEr) << where;
                EXPECT_EQ(f->owEe, g->owEe) << where;
                EXPECT_EQ(f->awEe, g->awEe) << where;
            }
        }
    }
    // The graduated rows are the same in both years.
    for (const char* cat : {"PR1", "PR2"})
        for (double age : {20.0, 55.0, 58.0, 62.0, 66.0, 75.0}) {
            const auto a = FindCpfRateRow(db(), QStringLiteral("2025"), QLatin1String(cat), age);
            const auto b = FindCpfRateRow(db(), QStringLiteral("2026"), QLatin1String(cat), age);
            const auto c = FindCpfRateRow(db(), QStringLiteral("2027"), QLatin1String(cat), age);
            ASSERT_TRUE(a && b && c) << cat << " " << age;
            EXPECT_EQ(a->owEr, b->owEr) << cat << " " << age;
            EXPECT_EQ(a->owEe, b->owEe) << cat << " " << age;
            EXPECT_EQ(b->owEr, c->owEr) << cat << " " << age;
            EXPECT_EQ(b->owEe, c->owEe) << cat << " " << age;
        }
}

TEST_P(CpfRateTableTest, OlderYearsOverwriteBuiltInKeysAndKeepOthers)
{
    addUserRow(QStringLiteral("2022"), QStringLiteral("FIX"));
    db::Query::run(db(), QStringLiteral("INSERT INTO CPFNEW2 ([YEAR], CPF_CAT, CPF_AGE_TYPE, AGE_FROM, S5_EE_OW) VALUES ('2022', 'S', '1', 0, 99)"));
    LoadCpfRateTable(db(), 2022);
    const QString first = dump(QStringLiteral("2022"));
    LoadCpfRateTable(db(), 2022);
    EXPECT_EQ(rows(QStringLiteral("2022")), 111);
    EXPECT_EQ(rows(QStringLiteral("2022"), QStringLiteral("FIX")), 1);
    EXPECT_EQ(field(QStringLiteral("2022"), QStringLiteral("FIX"), QString(), QStringLiteral("EMP_E%1")).asMoney(), m("20"));
    EXPECT_EQ(field(QStringLiteral("2022"), QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("S5_EE_OW")).asMoney(), m("20"));
    EXPECT_EQ(dump(QStringLiteral("2022")), first);
}

// Loading a year writes its built-in rows by key and keeps the rows of
// other categories, a user's "FIX" rows among them; a band of a built-in
// category that the set does not have goes, as the age lookup would find it.
TEST_P(CpfRateTableTest, LoadingAYearKeepsTheUsersFixRows)
{
    for (const char* year : {"2024", "2025", "2026", "2027"}) {
        SCOPED_TRACE(year);
        const QString y = QLatin1String(year);
        addUserRow(y, QStringLiteral("FIX"));
        addUserRow(QStringLiteral("2021"), y);
        db::Query::run(db(), QStringLiteral("INSERT INTO CPFNEW2 ([YEAR], CPF_CAT, CPF_AGE_TYPE, AGE_FROM, S5_EE_OW) VALUES (:Y, 'PR1', '9', 80, 1)"),
                       {{QStringLiteral("Y"), y}});
        db::Query::run(db(), QStringLiteral("INSERT INTO CPFNEW2 ([YEAR], CPF_CAT, CPF_AGE_TYPE, AGE_FROM, S5_EE_OW) VALUES (:Y, 'S', '5', 60, 99)"),
                       {{QStringLiteral("Y"), y}});
        LoadCpfRateTable(db(), y.toInt());
        const QString first = dump(y);
        LoadCpfRateTable(db(), y.toInt());
        EXPECT_EQ(rows(y), 107);
        EXPECT_EQ(rows(y, QStringLiteral("FIX")), 1);
        EXPECT_EQ(field(y, QStringLiteral("FIX"), QString(), QStringLiteral("EMP_R%1")).asMoney(), m("17"));
        EXPECT_EQ(field(y, QStringLiteral("FIX"), QString(), QStringLiteral("EMP_E%1")).asMoney(), m("20"));
        EXPECT_EQ(rows(y, QStringLiteral("PR1")), 6);
        EXPECT_EQ(rows(y, QStringLiteral("S")), 7);
        EXPECT_EQ(dump(y), first);
    }
    // The 60-to-65 band takes the year's own rates, never the 2025 set's.
    EXPECT_EQ(field(QStringLiteral("2026"), QStringLiteral("S"), QStringLiteral("5"), QStringLiteral("S5_EE_OW")).asMoney(), m("12.5"));
    EXPECT_EQ(field(QStringLiteral("2026"), QStringLiteral("S"), QStringLiteral("5"), QStringLiteral("S5_AW_ER")).asMoney(), m("12.5"));
    EXPECT_EQ(field(QStringLiteral("2027"), QStringLiteral("S"), QStringLiteral("5"), QStringLiteral("S5_EE_OW")).asMoney(), m("13"));
    EXPECT_EQ(field(QStringLiteral("2025"), QStringLiteral("S"), QStringLiteral("5"), QStringLiteral("S5_EE_OW")).asMoney(), m("11.5"));
    // Other years are not touched.
    EXPECT_EQ(rows(QStringLiteral("2021")), 4);
}

TEST_P(CpfRateTableTest, FailedLoadLeavesTheYearAsItWas)
{
    LoadCpfRateTable(db(), 2024);
    addUserRow(QStringLiteral("2025"), QStringLiteral("FIX"));
    // Descriptions repeat from year to year: a unique index on them makes
    // the first 2025 row fail, after the year's rows were deleted.
    db().execScript(QStringLiteral("CREATE UNIQUE INDEX CPFNEW2_ONE_DESC ON CPFNEW2 (%1)").arg(db().dialect().quote(QStringLiteral("DESC"))));
    db().clearStatementCache();
    EXPECT_THROW(LoadCpfRateTable(db(), 2025), Error);
    EXPECT_EQ(rows(QStringLiteral("2025")), 1);
    EXPECT_EQ(rows(QStringLiteral("2025"), QStringLiteral("FIX")), 1);
    EXPECT_EQ(rows(QStringLiteral("2024")), 106);
}

// A year the program holds no rates for stops with the pay run's
// "outdated" message and changes nothing.
TEST_P(CpfRateTableTest, YearsWithoutASetAreRefused)
{
    addUserRow(QStringLiteral("2021"), QStringLiteral("FIX"));
    addUserRow(QStringLiteral("2028"), QStringLiteral("FIX"));
    for (int year : {2017, 2021, 2028, 2030}) {
        try {
            LoadCpfRateTable(db(), year);
            ADD_FAILURE() << year;
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("The CPF Rates for Year %1 is outdated. Please perform Initialize New Year to update the CPF Table.").arg(year));
        }
    }
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM CPFNEW2")).asInt(), 2);
}

// At logon a company gets every built-in row it lacks, of every year; the
// rows it holds stay as they are, a user's change included.
TEST_P(CpfRateTableTest, MissingRowsOfEveryYearAreAddedOnly)
{
    LoadCpfRateTable(db(), 2024);
    db::Query::run(db(), QStringLiteral("UPDATE CPFNEW2 SET S5_EE_OW = 99 WHERE [YEAR] = '2024' AND CPF_CAT = 'S' AND CPF_AGE_TYPE = '1'"));
    db::Query::run(db(), QStringLiteral("DELETE FROM CPFNEW2 WHERE [YEAR] = '2024' AND CPF_CAT = 'S' AND CPF_AGE_TYPE = '2'"));
    addUserRow(QStringLiteral("2026"), QStringLiteral("FIX"));
    EXPECT_EQ(newyear::AddMissingCpfRateRows(db()), 110 + 110 + 1 + 106 + 106 + 106);
    for (const char* year : {"2022", "2023"}) EXPECT_EQ(rows(QLatin1String(year)), 110);
    for (const char* year : {"2024", "2025", "2027"}) EXPECT_EQ(rows(QLatin1String(year)), 106);
    EXPECT_EQ(rows(QStringLiteral("2026")), 107);
    EXPECT_EQ(field(QStringLiteral("2024"), QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("S5_EE_OW")).asMoney(), m("99"));
    EXPECT_EQ(field(QStringLiteral("2024"), QStringLiteral("S"), QStringLiteral("2"), QStringLiteral("S5_EE_OW")).asMoney(), m("20"));
    const QString y2026 = dump(QStringLiteral("2026"));
    EXPECT_EQ(newyear::AddMissingCpfRateRows(db()), 0);
    EXPECT_EQ(dump(QStringLiteral("2026")), y2026);
    // What it adds is what loading the year writes.
    db::Query::run(db(), QStringLiteral("DELETE FROM CPFNEW2 WHERE CPF_CAT = 'FIX'"));
    const QString added = dump(QStringLiteral("2026"));
    db::Query::run(db(), QStringLiteral("DELETE FROM CPFNEW2 WHERE [YEAR] = '2026'"));
    LoadCpfRateTable(db(), 2026);
    EXPECT_EQ(dump(QStringLiteral("2026")), added);
}

TEST(CpfRateSets, RollOverLoadsTheLatestSetNotAfterTheYear)
{
    EXPECT_EQ(newyear::BuiltInCpfRateYears(), (QList<int>{2022, 2023, 2024, 2025, 2026, 2027}));
    const std::pair<int, int> cases[] = {{2016, 0}, {2021, 0}, {2022, 2022}, {2024, 2024}, {2025, 2025}, {2026, 2026}, {2027, 2027}, {2028, 2027}, {2031, 2027}};
    for (const auto& [year, set] : cases) EXPECT_EQ(newyear::CpfRateSetYearFor(year), set) << year;
    EXPECT_EQ(newyear::CpfOrdinaryWageCeiling(2024), m("6800"));
    EXPECT_EQ(newyear::CpfOrdinaryWageCeiling(2025), m("7400"));
    EXPECT_EQ(newyear::CpfOrdinaryWageCeiling(2026), m("8000"));
    EXPECT_EQ(newyear::CpfOrdinaryWageCeiling(2027), m("8000"));
    EXPECT_EQ(newyear::CpfOrdinaryWageCeiling(2028), Money());
}

TEST_P(CpfRateTableTest, RowChoiceByAge)
{
    LoadCpfRateTable(db(), 2025);
    const std::pair<double, const char*> cases[] = {{0, "1"}, {30, "1"}, {35, "1"}, {35.5, "2"}, {55, "3"}, {55.5, "4"},
                                                    {60, "4"}, {64.9, "5"}, {70, "6"}, {70.1, "7"}, {99, "7"}};
    for (const auto& [age, band] : cases) {
        const auto row = FindCpfRateRow(db(), QStringLiteral("2025"), QStringLiteral("S"), age);
        ASSERT_TRUE(row) << age;
        EXPECT_EQ(row->ageType, QLatin1String(band)) << age;
    }
    EXPECT_FALSE(FindCpfRateRow(db(), QStringLiteral("2025"), QStringLiteral("XX"), 30));
    EXPECT_FALSE(FindCpfRateRow(db(), QStringLiteral("2019"), QStringLiteral("S"), 30));
}

TEST_P(CpfRateTableTest, SharesByWageGroup)
{
    for (int year : {2023, 2025, 2026}) LoadCpfRateTable(db(), year);
    struct Case {
        const char* year;
        const char* cat;
        double age;
        const char* tw;
        const char* ow;
        const char* aw;
        int group;
        const char* ee;
        const char* er;
    };
    const Case cases[] = {
        // An employee aged 30 with 5,000.00 of ordinary wages in January 2026.
        {"2026", "S", 30, "5000", "5000", "0", 5, "1000", "850"},
        // Ordinary wages above the 8,000.00 ceiling; additional wages in full.
        {"2026", "S", 30, "10000", "9000", "1000", 5, "1800", "1530"},
        {"2026", "S", 58, "4000", "4000", "0", 5, "720", "640"},
        {"2026", "S", 62, "4000", "4000", "0", 5, "500", "500"},
        {"2026", "S", 72, "4000", "4000", "0", 5, "200", "300"},
        {"2025", "S", 55, "1000", "1000", "0", 5, "200", "170"},
        {"2025", "S", 55.5, "1000", "1000", "0", 5, "170", "155"},
        {"2025", "S", 30, "50", "50", "0", 0, "0", "0"},
        {"2025", "S", 30, "50.01", "50.01", "0", 1, "0", "8.5017"},
        {"2025", "S", 30, "500", "500", "0", 1, "0", "85"},
        {"2025", "S", 30, "600", "600", "0", 2, "60", "102"},
        {"2025", "S", 30, "750", "750", "0", 2, "150", "127.5"},
        {"2025", "S", 30, "750.01", "750.01", "0", 5, "150.002", "127.5017"},
        // The percent-form employer rate of 2023 reads as 3.5 %.
        {"2023", "PR1", 66, "600", "600", "0", 2, "15", "21"},
        {"2023", "PR1", 66, "400", "400", "0", 1, "0", "14"},
    };
    for (const Case& c : cases) {
        const std::string where = std::string(c.year) + " " + c.cat + " " + std::to_string(c.age) + " " + c.tw;
        const auto row = FindCpfRateRow(db(), QLatin1String(c.year), QLatin1String(c.cat), c.age);
        ASSERT_TRUE(row) << where;
        const newyear::CpfShares s = CpfContribution(*row, m(c.tw), m(c.ow), m(c.aw), newyear::CpfOrdinaryWageCeiling(QString::fromLatin1(c.year).toInt()));
        EXPECT_EQ(s.group, c.group) << where;
        EXPECT_EQ(s.employee, m(c.ee)) << where;
        EXPECT_EQ(s.employer, m(c.er)) << where;
    }
}

TEST(CpfRateSets, StoredRatesAboveOneArePercentages)
{
    EXPECT_EQ(newyear::ApplyCpfRate(m("600"), m("3.5")), m("21"));
    EXPECT_EQ(newyear::ApplyCpfRate(m("600"), m("0.035")), m("21"));
    EXPECT_EQ(newyear::ApplyCpfRate(m("600"), m("1")), m("600"));
    EXPECT_EQ(newyear::ApplyCpfRate(m("333.33"), m("0.17")), m("56.6661"));
}

VELTO_DB_TEST_SUITE(CpfRateTableTest);

// An earlier build loaded 2026 with the 2025 employer rates above 55 for the
// full-employer permanent-resident categories. Only rows exactly as it wrote
// them are put right, to what a load of today's set gives.
TEST_P(CpfRateTableTest, EarlierLoadOf2026FullEmployerRatesCorrected)
{
    LoadCpfRateTable(db(), 2026);
    const QString fresh = dump(QStringLiteral("2026"));
    // The rows of bands 2 (above 55 to 60) and 3 (above 60 to 65) as the
    // earlier build wrote them: 15.5 % and 12 % against the 8,000.00 ceiling.
    struct Stale {
        const char* band;
        const char* percent;
        const char* fraction;
        const char* maxWage;
    };
    for (const char* cat : {"PR1_ER", "PR2_ER"})
        for (const Stale st : {Stale{"2", "15.5", "0.155", "1240"}, Stale{"3", "12", "0.12", "960"}})
            db::Query::run(db(), QStringLiteral("UPDATE CPFNEW2 SET S5_AW_ER = :P, [S1_ER%] = :F, [S2_ER%] = :F, S5_ER_OW = :P, S5_MAXWAGE_ER = :M "
                                                "WHERE [YEAR] = '2026' AND CPF_CAT = :C AND CPF_AGE_TYPE = :B"),
                           {{QStringLiteral("P"), m(st.percent)}, {QStringLiteral("F"), m(st.fraction)}, {QStringLiteral("M"), m(st.maxWage)},
                            {QStringLiteral("C"), QString::fromLatin1(cat)}, {QStringLiteral("B"), QString::fromLatin1(st.band)}});
    ASSERT_NE(dump(QStringLiteral("2026")), fresh);
    // A user set his own rate on one of them: it stays.
    db::Query::run(db(), QStringLiteral("UPDATE CPFNEW2 SET S5_ER_OW = 12.25 WHERE [YEAR] = '2026' AND CPF_CAT = 'PR2_ER' AND CPF_AGE_TYPE = '3'"));
    LoadCpfRateTable(db(), 2025);
    const QString year2025 = dump(QStringLiteral("2025"));
    const QStringList both = {QStringLiteral("PR1_ER"), QStringLiteral("PR2_ER")};

    EXPECT_EQ(newyear::CorrectEarlierEmployerRates(db(), 2026, 2025, both), 3);
    struct Expect {
        const char* cat;
        const char* band;
        const char* owRate;
        const char* fraction;
        const char* maxWage;
    };
    for (const Expect e : {Expect{"PR1_ER", "2", "16", "0.16", "1280"}, Expect{"PR1_ER", "3", "12.5", "0.125", "1000"},
                           Expect{"PR2_ER", "2", "16", "0.16", "1280"}}) {
        const QString c = QString::fromLatin1(e.cat), b = QString::fromLatin1(e.band);
        EXPECT_EQ(field(QStringLiteral("2026"), c, b, QStringLiteral("S5_ER_OW")).asMoney(), m(e.owRate)) << e.cat << e.band;
        EXPECT_EQ(field(QStringLiteral("2026"), c, b, QStringLiteral("S5_AW_ER")).asMoney(), m(e.owRate)) << e.cat << e.band;
        EXPECT_EQ(field(QStringLiteral("2026"), c, b, QStringLiteral("S1_ER%")).asMoney(), m(e.fraction)) << e.cat << e.band;
        EXPECT_EQ(field(QStringLiteral("2026"), c, b, QStringLiteral("S2_ER%")).asMoney(), m(e.fraction)) << e.cat << e.band;
        EXPECT_EQ(field(QStringLiteral("2026"), c, b, QStringLiteral("S5_MAXWAGE_ER")).asMoney(), m(e.maxWage)) << e.cat << e.band;
    }
    EXPECT_EQ(field(QStringLiteral("2026"), QStringLiteral("PR2_ER"), QStringLiteral("3"), QStringLiteral("S5_ER_OW")).asMoney(), m("12.25"));
    EXPECT_EQ(field(QStringLiteral("2026"), QStringLiteral("PR2_ER"), QStringLiteral("3"), QStringLiteral("S1_ER%")).asMoney(), m("0.12"));
    // Nothing else moved, and a second pass finds nothing.
    EXPECT_EQ(dump(QStringLiteral("2025")), year2025);
    EXPECT_EQ(newyear::CorrectEarlierEmployerRates(db(), 2026, 2025, both), 0);
    db::Query::run(db(), QStringLiteral("UPDATE CPFNEW2 SET S5_ER_OW = 12, S5_AW_ER = 12, [S1_ER%] = 0.12, [S2_ER%] = 0.12, S5_MAXWAGE_ER = 960 "
                                        "WHERE [YEAR] = '2026' AND CPF_CAT = 'PR2_ER' AND CPF_AGE_TYPE = '3'"));
    EXPECT_EQ(newyear::CorrectEarlierEmployerRates(db(), 2026, 2025, both), 1);
    EXPECT_EQ(dump(QStringLiteral("2026")), fresh);
}

} // namespace
} // namespace velto::test
