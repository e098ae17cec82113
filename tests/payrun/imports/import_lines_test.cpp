// The lines of the imported files read on their own: the delimited and
// fixed-column time-clock lines, the shift caps, the text lines of the
// allowance import with their delimiter rule, and the file kind by name.

#include "payimport/allowance_import.h"
#include "payimport/time_clock_import.h"
#include "platform/error.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrun;

namespace import_lines_test {

QString q(const char* s) { return QString::fromLatin1(s); }

TEST(DelimitedTimeClockLine, ThreeFieldsAndAValueWithoutItsComma)
{
    struct Case {
        const char* line;
        const char* emp;
        const char* item;
        const char* value;
    } cases[] = {
        {"E01,FLAT8,70,", "E01", "FLAT8", "70"},
        // The last comma left out: the value is still read.
        {"E01,OT15,3", "E01", "OT15", "3"},
        {" E01 , OT15 , 3.25 ,", "E01", "OT15", "3.25"},
        // Text after the third comma is not read.
        {"E01,OT15,3,99,", "E01", "OT15", "3"},
        {"E01,OT15,,", "E01", "OT15", ""},
        {"E01", "E01", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const DelimitedTimeClockLine l = ParseDelimitedTimeClockLine(q(c.line));
        EXPECT_EQ(l.empCode, q(c.emp));
        EXPECT_EQ(l.item, q(c.item));
        EXPECT_EQ(l.value, q(c.value));
    }
}

TEST(FixedTimeClockLine, ColumnsOneToSixTwentyThreeToTwentySevenAndTwentyNineToThirtyFive)
{
    //                      1234567890123456789012345678901234567
    const QString line = q("A1234 xxxxxxxxxxxxxxxxOT15 -0001250zz");
    const FixedTimeClockLine l = ParseFixedTimeClockLine(line);
    EXPECT_EQ(l.empCode, q("A1234"));
    EXPECT_EQ(l.item, q("OT15"));
    EXPECT_EQ(l.value, q("0001250"));
    // A short line gives what it has.
    const FixedTimeClockLine s = ParseFixedTimeClockLine(q("B7"));
    EXPECT_EQ(s.empCode, q("B7"));
    EXPECT_TRUE(s.item.isEmpty());
    EXPECT_TRUE(s.value.isEmpty());
}

TEST(DelimitedTimeClockLine, FlatShiftCountsAreCapped)
{
    struct Case {
        int status;
        const char* count;
        const char* stored;
    } cases[] = {
        {6, "70", "68.75"}, {6, "68.75", "68.75"}, {6, "68.74", "68.74"}, {5, "64.30", "64.29"},
        {5, "64.29", "64.29"}, {5, "10", "10.00"}, {4, "200", "200.00"}, {1, "99.5", "99.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(CappedShiftCount(c.status, Money::parseOrThrow(q(c.count))).toString(2), q(c.stored));
    }
}

TEST(ImportCsvLine, EmployeeBeforeTheFirstCommaAmountAfterTheLast)
{
    struct Case {
        const char* line;
        const char* emp;
        const char* amount;
    } cases[] = {
        {"E1,250.50", "E1", "250.50"},
        // With two commas the middle value is not used.
        {"E1,SGD,250.50", "E1", "250.50"},
        {"E1,250.50,SGD", "E1", "SGD"},
        {" e1 , 10 ", " e1 ", " 10 "},
        // No comma: no employee, the whole line as the amount.
        {"250.50", "", "250.50"},
        {"E1,", "E1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ImportRow r = ParseImportCsvLine(q(c.line));
        EXPECT_EQ(r.empNo, q(c.emp));
        EXPECT_EQ(r.amount, q(c.amount));
    }
    for (const char* line : {"E1,SGD,250.50,", "E1,,,", ",,,,"}) {
        SCOPED_TRACE(line);
        try {
            ParseImportCsvLine(q(line));
            FAIL() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), q("Too many delimiter found!.Please remove the extra delimiter."));
        }
    }
}

TEST(ImportFile, KindByName)
{
    struct Case {
        const char* name;
        ImportFileKind kind;
    } cases[] = {
        {"C:\\Brevanix\\LV8\\BONUS.CSV", ImportFileKind::Csv},
        {"/data/bonus.csv", ImportFileKind::Csv},
        {"\"/data/bonus.xlsx\"", ImportFileKind::Xlsx},
        {"/data/Bonus.Xls", ImportFileKind::Xls},
        // The first match in the order XLSX, CSV, XLS wins.
        {"/data/a.csv.xls", ImportFileKind::Csv},
        {"/data/a.xls.csv", ImportFileKind::Csv},
        {"/data/a.xlsx.csv", ImportFileKind::Xlsx},
        {"/data/bonus.txt", ImportFileKind::Invalid},
        {"", ImportFileKind::Invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImportFileKindOf(q(c.name)), c.kind);
    }
    ImportOptions o;
    o.fileName = q("/data/bonus.txt");
    try {
        OpenImportRows(o, false);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), q("Invalid file format!"));
    }
}

TEST(ImportFile, CycleTexts)
{
    const QStringList codes{q("M"), q("E"), q("B"), q("S"), q("1"), q("5")};
    QStringList texts;
    for (const QString& c : codes)
        texts << ImportCycleText(c);
    EXPECT_EQ(texts, (QStringList{q("Mid Month Pay Cycle"), q("End Month Pay Cycle"), q("Bonus Pay Cycle"),
                                  q("Special Pay Cycle"), q("Week 1 Pay Cycle"), q("Week 5 Pay Cycle")}));
}

} // namespace import_lines_test
