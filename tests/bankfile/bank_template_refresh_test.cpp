// The logon's refresh of the built-in bank file templates, on both engines.
#include "bank_template_refresh_fixture.h"

#include "bankfile/bank_template_refresh.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/ui/scripted_prompt.h"
#include "support/qt_print.h"

using velto::Money;
using velto::bankfile::BankTemplateRefresh;
using velto::bankfile::BankTemplateRefreshReport;

namespace {

// Adds writers that put the tables into an older or changed state before a refresh, next to the
// readers of the base.
class BankTemplateRefreshTest : public velto::test::BankTemplateTest {
protected:
    // Builds a new BankTemplateRefresh for each call, so a second refresh knows only what the
    // first one left in the database.
    BankTemplateRefreshReport refresh() { return BankTemplateRefresh(db()).run(); }
    void payParaAt(const char* minorVersion)
    {
        // One column is enough here, as the tests look at nothing but MINOR_VERSION. The table is
        // created each time, so a caller that wants another value drops it first.
        db().createTable(velto::db::TableDef(QStringLiteral("PAYPARA"), {{"MINOR_VERSION", '$'}}));
        // A null pointer stores NULL, which is a different state from having no row.
        if (minorVersion)
            run(QStringLiteral("INSERT INTO PAYPARA (MINOR_VERSION) VALUES (:V)"),
                {{QStringLiteral("V"), Money::parseOrThrow(QString::fromLatin1(minorVersion))}});
        else
            run(QStringLiteral("INSERT INTO PAYPARA (MINOR_VERSION) VALUES (NULL)"));
    }
    void addHeader(const QString& code, const char* version, const QString& desc = QString())
    {
        run(QStringLiteral("INSERT INTO OUTDSK_H (CODE, [DESC], VERSION) VALUES (:C, :D, :V)"),
            {{QStringLiteral("C"), code}, {QStringLiteral("D"), desc}, {QStringLiteral("V"), Money::parseOrThrow(QString::fromLatin1(version))}});
    }
    void addField(const QString& code, const QString& fieldType, const QString& desc = QStringLiteral("MINE"))
    {
        run(QStringLiteral("INSERT INTO OUTDSK_D (CODE, FIELDTYPE, FORMULA_CODE, COL_FROM, COL_TO, [DESC]) VALUES (:C, :F, 'FIX', 1, 9, :D)"),
            {{QStringLiteral("C"), code}, {QStringLiteral("F"), fieldType}, {QStringLiteral("D"), desc}});
    }
    // value() returns an empty string when field() found no row, where an index would run past the
    // end of the list.
    QString fieldDesc(const QString& code, const QString& fieldType) { return field(code, fieldType).value(5); }
};

// What the catalogue must put into an empty database. The 60 entries add up to 3582 field rows; a
// template that is added or changed needs its entry here and the totals in the tests adjusted
// together.
struct CatalogueCount {
    const char* code;
    const char* version;
    // 0 marks a template that has a header and no field rows of its own.
    int rows;
};

// Every template, its version and its number of field rows.
const CatalogueCount kCatalogueCounts[] = {
    {"AUTO", "1.0", 10}, {"UC", "1.5", 16}, {"AMEWT", "1.0", 85}, {"OPTIMNET", "1.0", 9}, {"UOBTT2", "1.0", 98},
    {"UBS_GIRO", "1.2", 73}, {"STD7", "1.2", 26}, {"RBS", "1.0", 36}, {"SVENSKA", "1.0", 0}, {"UDF_G3", "1.4", 13},
    {"BTMU", "1.4", 41}, {"GDFF", "1.4", 2}, {"JPMG", "1.2", 69}, {"ANZ_G3", "1.2", 112}, {"BBL_G3", "1.0", 28},
    {"CITI_G3", "1.0", 16}, {"AMEGP_TC", "1.0", 73}, {"AMEGP", "1.1", 73}, {"BBL", "1.0", 67}, {"MIZUHOG3", "1.2", 64},
    {"DEUG3", "1.2", 67}, {"DBS_I3", "1.4", 75}, {"DBSG3", "1.2", 35}, {"SMBCG3", "1.2", 66}, {"STDG3", "1.3", 171},
    {"ABN_G3", "1.0", 82}, {"ABN_BTL", "1.0", 66}, {"COMMERZ", "1.0", 0}, {"SOCIGENE", "1.7", 22}, {"UOB_MG3", "1.4", 34},
    {"UOBBIBG3", "1.8", 34}, {"UOBEBSG3", "1.5", 34}, {"CIMBG3", "1.0", 18}, {"DNBG3", "1.0", 28}, {"OCBCG3", "1.2", 28},
    {"OCBCAG3", "1.0", 20}, {"AME3", "1.2", 58}, {"CITINEW", "1.1", 113}, {"CITIFS", "1.3", 113}, {"CITI1", "1.0", 10},
    {"RCMS_G3", "1.4", 132}, {"MAYBANK2", "1.2", 6}, {"CITIGDG3", "1.7", 113}, {"BNPG3", "1.9", 14}, {"HKSHB-FL", "1.4", 75},
    {"HSBCG3", "1.1", 99}, {"HSBCXML", "1.5", 35}, {"HSBC", "1.7", 38}, {"HSBCXML2", "1.7", 38}, {"HEX_G3", "1.0", 31},
    {"HSBCSAP", "1.2", 35}, {"BNPPCX", "1.0", 32}, {"HSBC_TIS", "1.5", 50}, {"CITIGDF2", "1.4", 108},
    {"JPACCESS", "1.7", 124}, {"RCMS-RC", "1.1", 348}, {"HLBANK", "1.1", 22}, {"DEUTSCHE", "1.0", 43}, {"DBSXML", "1.5", 26},
    {"S2B-IP", "1.9", 228},
};

TEST_P(BankTemplateRefreshTest, EmptyDatabaseGetsEveryTemplateAtItsVersionAndRowCount)
{
    const BankTemplateRefreshReport report = refresh();
    EXPECT_TRUE(report.failed.isEmpty()) << report.failed.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(report.written.size(), 60);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OUTDSK_H")), 60);
    // The total catches what the loop below cannot: rows stored under a code that is not in the
    // list.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OUTDSK_D")), 3582);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OUTDSK_H WHERE INTERNAL = 'F'")), 60);
    for (const CatalogueCount& c : kCatalogueCounts) {
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(fieldRows(code), c.rows) << c.code;
        EXPECT_EQ(version(code), Money::parseOrThrow(QString::fromLatin1(c.version))) << c.code;
    }
    // DEUTSCHE is stored, and tested, at one version.
    EXPECT_EQ(header(QStringLiteral("DEUTSCHE"), QStringLiteral("BANKFORMAT")), QStringLiteral("XML"));
}

// The refresh runs again and again on the same database, so once it is up to date a run must cost
// no write at all. The write sequence shows that even where the data would look the same
// afterwards.
TEST_P(BankTemplateRefreshTest, CurrentDatabaseIsNotWrittenAgain)
{
    refresh();
    const quint64 before = db().writeSequence();
    const BankTemplateRefreshReport second = refresh();
    EXPECT_TRUE(second.written.isEmpty()) << second.written.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(second.versionsReset);
    EXPECT_FALSE(second.retiredRemoved);
    EXPECT_EQ(db().writeSequence(), before);
}

// Two codes outside the catalogue are treated differently: OCBCPN is retired and is deleted with
// its field rows, while MYBANK belongs to the user and is kept.
TEST_P(BankTemplateRefreshTest, RetiredTemplateGoesWhateverItsVersionOthersOutsideTheCatalogueStay)
{
    refresh();
    // 9.9 is above each version in the catalogue, so a rule that spared newer templates would keep
    // this one and fail the test.
    addHeader(QStringLiteral("OCBCPN"), "9.9");
    addField(QStringLiteral("OCBCPN"), QStringLiteral("D10"));
    addField(QStringLiteral("OCBCPN"), QStringLiteral("D11"));
    addHeader(QStringLiteral("MYBANK"), "1.0");
    addField(QStringLiteral("MYBANK"), QStringLiteral("D10"));
    const BankTemplateRefreshReport report = refresh();
    EXPECT_TRUE(report.retiredRemoved);
    // A removal is reported through retiredRemoved alone and does not count as a written template.
    EXPECT_TRUE(report.written.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OUTDSK_H WHERE CODE = 'OCBCPN'")), 0);
    EXPECT_EQ(fieldRows(QStringLiteral("OCBCPN")), 0);
    EXPECT_EQ(version(QStringLiteral("MYBANK")), Money::fromUnits(1));
    EXPECT_EQ(fieldRows(QStringLiteral("MYBANK")), 1);
    // The catalogue's 3582 rows and the single one of MYBANK.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OUTDSK_D")), 3583);
}

// A template counts as current when its version has the same value and its code the same letters
// in either case. Field rows are then left alone, so a user's change to them lasts until the
// catalogue's version moves on.
TEST_P(BankTemplateRefreshTest, VersionsCompareAsNumbersAndCodesWithoutLetterCase)
{
    refresh();
    // 1.50 is the catalogue's "1.5": the user's change stays.
    run(QStringLiteral("UPDATE OUTDSK_H SET VERSION = :V WHERE CODE = 'UC'"), {{QStringLiteral("V"), Money::parseOrThrow(QStringLiteral("1.50"))}});
    // Serves as a trace: had the refresh taken 1.50 for another version, it would have rewritten
    // the row and this text would be gone.
    run(QStringLiteral("UPDATE OUTDSK_D SET [DESC] = 'CHANGED' WHERE CODE = 'UC' AND FIELDTYPE = 'D10'"));
    // A stored "dbsg3" at the catalogue's version is the DBSG3 template.
    run(QStringLiteral("UPDATE OUTDSK_H SET CODE = 'dbsg3' WHERE CODE = 'DBSG3'"));
    const BankTemplateRefreshReport report = refresh();
    EXPECT_TRUE(report.written.isEmpty()) << report.written.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(fieldDesc(QStringLiteral("UC"), QStringLiteral("D10")), QStringLiteral("CHANGED"));
    // Finding no DBSG3 proves that the refresh did not add a second header beside the lower-case
    // one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OUTDSK_H WHERE CODE = 'DBSG3'")), 0);
}

// Any difference in version leads to a replacement, not just an older one: 1.3 lies below the
// catalogue's 1.4, 2.0 above it, and 0 is tried as well.
TEST_P(BankTemplateRefreshTest, TemplateAtAnotherVersionIsReplacedWhole)
{
    struct Case {
        const char* storedVersion;
    } cases[] = {{"1.3"}, {"2.0"}, {"0"}};
    // Once is enough, since each round ends with UOB_MG3 back in the catalogue's state.
    refresh();
    for (const Case& c : cases) {
        run(QStringLiteral("UPDATE OUTDSK_H SET VERSION = :V, [DESC] = 'MINE' WHERE CODE = 'UOB_MG3'"),
            {{QStringLiteral("V"), Money::parseOrThrow(QString::fromLatin1(c.storedVersion))}});
        run(QStringLiteral("UPDATE OUTDSK_D SET [DESC] = 'CHANGED' WHERE CODE = 'UOB_MG3' AND FIELDTYPE = 'D10'"));
        // A row that the catalogue does not have. It must disappear, so the old field rows have to
        // be deleted and not merely overwritten; otherwise 35 would remain instead of 34.
        addField(QStringLiteral("UOB_MG3"), QStringLiteral("D99"));
        const BankTemplateRefreshReport report = refresh();
        // The exact list shows that the other templates were not written along with it.
        EXPECT_EQ(report.written, QStringList{QStringLiteral("UOB_MG3")}) << c.storedVersion;
        EXPECT_EQ(version(QStringLiteral("UOB_MG3")), Money::parseOrThrow(QStringLiteral("1.4"))) << c.storedVersion;
        EXPECT_EQ(header(QStringLiteral("UOB_MG3"), QStringLiteral("DESC")), QStringLiteral("UOB G3 MANUAL VERSION")) << c.storedVersion;
        EXPECT_EQ(fieldRows(QStringLiteral("UOB_MG3")), 34) << c.storedVersion;
        EXPECT_NE(fieldDesc(QStringLiteral("UOB_MG3"), QStringLiteral("D10")), QStringLiteral("CHANGED")) << c.storedVersion;
        EXPECT_TRUE(field(QStringLiteral("UOB_MG3"), QStringLiteral("D99")).isEmpty()) << c.storedVersion;
    }
}

// The first 40 characters end with the space after PAYROLL, and trimming it leaves 39. The second
// check repeats that calculation on the full text.
TEST_P(BankTemplateRefreshTest, LongDescriptionKeepsItsFirstFortyCharacters)
{
    refresh();
    const QString desc = header(QStringLiteral("OPTIMNET"), QStringLiteral("DESC"));
    EXPECT_EQ(desc, QStringLiteral("CREDIT AGRICOLE BANK - OPTIMNET PAYROLL"));
    EXPECT_EQ(QStringLiteral("CREDIT AGRICOLE BANK - OPTIMNET PAYROLL IMPORT").left(40).trimmed(), desc);
}

// For a template without field rows in the catalogue the refresh writes the header and must not
// delete field rows, since it has none to put in their place.
TEST_P(BankTemplateRefreshTest, HeaderOnlyTemplatesLeaveTheirFieldRows)
{
    addHeader(QStringLiteral("SVENSKA"), "0.9", QStringLiteral("OLD"));
    addField(QStringLiteral("SVENSKA"), QStringLiteral("D10"));
    addField(QStringLiteral("SVENSKA"), QStringLiteral("D11"));
    // Field rows without a header: the header is added and the row stays as it is.
    addField(QStringLiteral("COMMERZ"), QStringLiteral("H10"));
    refresh();
    EXPECT_EQ(version(QStringLiteral("SVENSKA")), Money::fromUnits(1));
    EXPECT_EQ(header(QStringLiteral("SVENSKA"), QStringLiteral("DESC")), QStringLiteral("SVENSKA G3 VERSION"));
    EXPECT_EQ(fieldRows(QStringLiteral("SVENSKA")), 2);
    EXPECT_EQ(header(QStringLiteral("COMMERZ"), QStringLiteral("DESC")), QStringLiteral("COMMERZBANK(G3)"));
    EXPECT_EQ(fieldRows(QStringLiteral("COMMERZ")), 1);
}

// GDFF is the exception to replacing whole. Once it has a header, the refresh touches two field
// rows, D14 and D40, and nothing else of it.
TEST_P(BankTemplateRefreshTest, StoredGdffKeepsItsHeaderAndOtherRowsItsTwoRowsAreRewritten)
{
    addHeader(QStringLiteral("GDFF"), "1.0", QStringLiteral("MY GDFF"));
    addField(QStringLiteral("GDFF"), QStringLiteral("D14"), QStringLiteral("CHANGED"));
    // D99 must survive and D40 does not exist yet, so after the first refresh there are three
    // rows: D14 rewritten, D40 added, D99 kept.
    addField(QStringLiteral("GDFF"), QStringLiteral("D99"));
    // Inside the loop run is the number of the pass and hides the helper of that name. The second
    // pass has to end with the same three rows, so the two must be replaced and not added again.
    for (int run = 1; run <= 2; ++run) {
        const BankTemplateRefreshReport report = refresh();
        // At another version the two rows are written at every refresh.
        EXPECT_TRUE(report.written.contains(QStringLiteral("GDFF"))) << run;
        // The header stays at version 1 while the catalogue has 1.4, so the versions never meet
        // and the two rows are due again next time.
        EXPECT_EQ(version(QStringLiteral("GDFF")), Money::fromUnits(1)) << run;
        EXPECT_EQ(header(QStringLiteral("GDFF"), QStringLiteral("DESC")), QStringLiteral("MY GDFF")) << run;
        // All eleven columns, so that nothing of the changed row is left. QString() compares equal
        // to any empty string in Qt.
        EXPECT_EQ(field(QStringLiteral("GDFF"), QStringLiteral("D14")),
                  (QStringList{QStringLiteral("GDFF"), QStringLiteral("D14"), QStringLiteral("BIC"), QStringLiteral("29"), QStringLiteral("39"),
                               QStringLiteral("DESTINATION BANK BIC"), QString(), QString(), QString(), QStringLiteral(","), QString()}))
            << run;
        EXPECT_EQ(fieldDesc(QStringLiteral("GDFF"), QStringLiteral("D40")), QStringLiteral("Purpose of Payment")) << run;
        EXPECT_EQ(fieldRows(QStringLiteral("GDFF")), 3) << run;
    }
}

// The reset sets the version of templates without field rows to zero, so that the comparison that
// follows finds them outdated and writes them in full. Storing 8 as the minor version afterwards
// keeps it from happening again.
TEST_P(BankTemplateRefreshTest, OneTimeResetMarksTemplatesWithoutRowsWhileMinorVersionIsBelowEight)
{
    struct Case {
        const char* minorVersion;   // nullptr: empty
        bool resets;
    } cases[] = {{"7.99", true}, {nullptr, true}, {"8", false}, {"15", false}};
    // 7.99 and 8 stand on either side of the limit, an empty value counts as below it, and 15
    // shows that a higher number is left as it is.
    for (const Case& c : cases) {
        const char* name = c.minorVersion ? c.minorVersion : "empty";
        // Each case starts over: payParaAt creates the table anew, and both template tables must
        // be empty so that the two headers below are the only ones.
        db().dropTable(QStringLiteral("PAYPARA"));
        run(QStringLiteral("DELETE FROM OUTDSK_H"));
        run(QStringLiteral("DELETE FROM OUTDSK_D"));
        payParaAt(c.minorVersion);
        // At the catalogue's version but without rows, and a user template
        // without rows.
        addHeader(QStringLiteral("DBSG3"), "1.2");
        addHeader(QStringLiteral("MYBANK"), "3");
        const BankTemplateRefreshReport report = refresh();
        EXPECT_EQ(report.versionsReset, c.resets) << name;
        // DBSG3 is stored at the right version, so without the reset it passes for current and
        // keeps its 0 rows. With the reset its version no longer matches and all 35 are written.
        EXPECT_EQ(fieldRows(QStringLiteral("DBSG3")), c.resets ? 35 : 0) << name;
        // The reset reaches the user's template too. As the catalogue has no such code, nothing
        // raises its version again and it stays at zero.
        EXPECT_EQ(version(QStringLiteral("MYBANK")), c.resets ? Money() : Money::fromUnits(3)) << name;
        const Money minor = velto::db::Query::scalar(db(), QStringLiteral("SELECT MINOR_VERSION FROM PAYPARA")).asMoney();
        // The empty case resets, so the conditional never gets as far as parsing its null pointer.
        EXPECT_EQ(minor, c.resets ? Money::fromUnits(8) : Money::parseOrThrow(QString::fromLatin1(c.minorVersion))) << name;
        // Once only.
        EXPECT_FALSE(refresh().versionsReset) << name;
    }
}

// Each template is written whole or not at all, and one that fails does not hold up the others.
// The test makes the database refuse rows, looks at what is left, then lifts the obstacle and
// refreshes again.
TEST_P(BankTemplateRefreshTest, FailedTemplateIsRolledBackWholeAndReportedOthersAreWritten)
{
    // A stored AMEWT at an older version, and a database that refuses a
    // second row with the same description in one template: AMEWT has two
    // rows "DETAIL FIELD 52", so its insert fails half way.
    addHeader(QStringLiteral("AMEWT"), "0.9", QStringLiteral("OLD AMEWT"));
    addField(QStringLiteral("AMEWT"), QStringLiteral("D10"), QStringLiteral("OLD ROW"));
    // The script gets the name quoted by the engine's own dialect, whereas the queries in these
    // tests write [DESC].
    db().execScript(QStringLiteral("CREATE UNIQUE INDEX OUTDSK_D_DESC_TEST ON OUTDSK_D (CODE, ") + db().dialect().quote(QStringLiteral("DESC"))
                    + QStringLiteral(")"));
    velto::ui::ScriptedPrompt prompt;
    // Goes through the function that also tells the user, unlike refresh(), so the message can be
    // checked as well.
    const BankTemplateRefreshReport report = velto::bankfile::RefreshBankTemplates(db(), prompt);

    // An entry has the form of the code, a colon and the reason. Searching for one entry leaves
    // room for other templates that the index refuses too.
    EXPECT_TRUE(std::any_of(report.failed.begin(), report.failed.end(), [](const QString& f) { return f.startsWith(QLatin1String("AMEWT: ")); }))
        << report.failed.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(report.written.contains(QStringLiteral("AMEWT")));
    // Version, description and the old field row must all be back: the change of the header and
    // the removal of the rows are undone together with the inserts that failed.
    EXPECT_EQ(version(QStringLiteral("AMEWT")), Money::parseOrThrow(QStringLiteral("0.9")));
    EXPECT_EQ(header(QStringLiteral("AMEWT"), QStringLiteral("DESC")), QStringLiteral("OLD AMEWT"));
    EXPECT_EQ(fieldRows(QStringLiteral("AMEWT")), 1);
    EXPECT_EQ(fieldDesc(QStringLiteral("AMEWT"), QStringLiteral("D10")), QStringLiteral("OLD ROW"));
    // The templates after it are written all the same.
    EXPECT_EQ(fieldRows(QStringLiteral("AUTO")), 10);
    EXPECT_EQ(fieldRows(QStringLiteral("HEX_G3")), 31);
    // One error names every template not written.
    ASSERT_EQ(prompt.shown().size(), 1);
    EXPECT_EQ(prompt.shown().first().kind, velto::ui::ScriptedPrompt::Kind::Error);
    // section() cuts off the code in front of the first colon; the message has to contain it for
    // each failure.
    for (const QString& f : report.failed) EXPECT_TRUE(prompt.last().contains(f.section(QLatin1Char(':'), 0, 0))) << f.toStdString();

    // Once the database takes them, the next logon writes the failed ones.
    db().execScript(QStringLiteral("DROP INDEX OUTDSK_D_DESC_TEST"));
    const BankTemplateRefreshReport next = refresh();
    EXPECT_TRUE(next.failed.isEmpty());
    // As many written as had failed before, so the templates that went through the first time are
    // not written again.
    EXPECT_EQ(next.written.size(), report.failed.size());
    EXPECT_EQ(fieldRows(QStringLiteral("AMEWT")), 85);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OUTDSK_D")), 3582);
}

// Older databases may lack a header column. The refresh has to write the columns that are there
// and must not fail on the one that is not.
TEST_P(BankTemplateRefreshTest, HeadersWithoutTheXsiColumnAreWrittenWithTheRest)
{
    db().dropTable(QStringLiteral("OUTDSK_H"));
    // The definition comes from the registered catalogue and not from the database, so it is still
    // there after the table was dropped.
    const velto::db::TableDef* full = velto::db::Catalogue::instance().find(QStringLiteral("OUTDSK_H"));
    ASSERT_NE(full, nullptr);
    QList<velto::db::ColumnDef> columns;
    for (const velto::db::ColumnDef& c : full->columns())
        if (c.name != QLatin1String("DOCUMENTXSI")) columns << c;
    // The same columns without DOCUMENTXSI and with the same indexes, so the missing column is the
    // only difference.
    db().createTable(velto::db::TableDef(QStringLiteral("OUTDSK_H"), columns, full->indexes()));

    const BankTemplateRefreshReport report = refresh();
    EXPECT_TRUE(report.failed.isEmpty()) << report.failed.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OUTDSK_H")), 60);
    // The neighbouring XML column is still filled, so the refresh drops the one value and not the
    // whole group.
    EXPECT_EQ(header(QStringLiteral("HSBC"), QStringLiteral("DOCUMENTXMLNS")), QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pain.001.001.03"));
}

// Without this line none of the tests above would run, as TEST_P only defines them.
VELTO_DB_TEST_SUITE(BankTemplateRefreshTest);

} // namespace
