/*
 * Checks two grid models against rows whose contents can be worked out by hand: TableGridModel,
 * which reads pages over an indexed table cursor, and QueryGridModel, which fetches a query's
 * result in batches. A typical test adds rows to DA_ITEM, opens a db::Table on an index, builds a
 * model over it and compares rows, read counters, totals and cell roles with the expected values.
 * The model and the test share that one cursor, so a range set through the model also narrows the
 * test's own table. The final test needs no database and covers the parsing of column lists and
 * the conversion of cell texts.
 */
#include "data_fixture.h"

#include "platform/error.h"
#include "platform/ui/grid_column.h"
#include "platform/ui/data/query_grid_model.h"
#include "platform/ui/data/table_grid_model.h"

#include <QTableView>
#include <algorithm>
#include <random>

using namespace velto;
using namespace velto::ui;

namespace {

class GridModel : public test::DataTest {
protected:
    // 200 items; every seventh has no name, the rest share 12 names.
    void fillItems()
    {
        db::Transaction tx(db());
        // Whatever the tests expect follows from i. For i = 12 the code is C012, the name N00 (12
        // % 12), the amount 12 * 101 + 5 = 1217 cents, and the item is inactive because 12 is a
        // multiple of 3. Changing a formula here shifts the literal counts and sums in the tests
        // below.
        for (int i = 0; i < 200; ++i)
            addItem(QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')),
                    i % 7 == 0 ? db::Value() : db::Value(QStringLiteral("N%1").arg(i % 12, 2, 10, QLatin1Char('0'))),
                    i * 101 + 5, QDate(2024, 1, 1).addDays(i), i % 3 == 0 ? "F" : "T");
        tx.commit();
    }
    // Walks the cursor from first to eof and collects the row ids as the reference order. The
    // cursor is left at eof, so a caller can't count on its earlier position.
    static std::vector<qint64> cursorOrder(db::Table& t)
    {
        std::vector<qint64> r;
        for (t.first(); !t.eof(); t.next()) r.push_back(t.rid());
        return r;
    }
};

TEST_P(GridModel, PagesFollowTheCursorOrderFromAnyStart)
{
    fillItems();
    db::Table t(db(), QStringLiteral("DA_ITEM"));
    t.setIndex(QStringLiteral("NAME"));
    t.open();
    const std::vector<qint64> expected = cursorOrder(t);
    ASSERT_EQ(expected.size(), 200u);

    // Read from the end, from the middle and at random: every way gives the
    // cursor's order, NULL names first and RID deciding between equal names.
    for (int start : {199, 100, 0}) {
        // A new model for each start, so that no page read for the previous order is still held
        // and the read counter covers this order alone.
        TableGridModel m(db(), t);
        m.setPageSize(16);
        m.refresh();
        ASSERT_EQ(m.rowCount(), 200);
        std::vector<int> rows(200);
        // Start 199 counts down from 199 to 0; start 100 runs 100..199 and then wraps to 0..99;
        // start 0 gives 0..199, which the next line shuffles. The fixed seed makes a failure
        // repeatable.
        for (int i = 0; i < 200; ++i) rows[size_t(i)] = (start + (start == 199 ? -i : i)) % 200;
        if (start == 0) std::shuffle(rows.begin(), rows.end(), std::mt19937(7));
        for (int r : rows) ASSERT_EQ(m.ridAt(r), expected[size_t(r)]) << "row " << r << " start " << start;
        // With pages of 16 the table takes 12 full pages and one of 8 rows, 200 in total. A page
        // fetched twice, or an overlap between neighbouring pages, would push the count above 200.
        EXPECT_EQ(m.pager().rowsRead(), 200) << "each row read once, start " << start;
    }
}

TEST_P(GridModel, JumpToLastRowReadsOnePage)
{
    fillItems();
    db::Table t(db(), QStringLiteral("DA_ITEM"));
    t.setIndex(QStringLiteral("CODE"));
    t.open();
    TableGridModel m(db(), t);
    m.setPageSize(32);
    m.refresh();
    // The counters are cleared after refresh(), so that the figures below hold just the reads
    // caused by the cell accesses.
    m.pager().resetCounters();
    EXPECT_EQ(m.valueAt(199, QStringLiteral("CODE")).asString(), QStringLiteral("C199"));
    // Row 199 lies on page 199 / 32 = 6, which begins at row 192 and so holds 8 rows.
    EXPECT_EQ(m.pager().rowsRead(), 200 - 6 * 32);   // the last, short page only
    EXPECT_EQ(m.pagesLoaded(), 1);
    // Scrolling up from there goes on by keyset from the page read.
    EXPECT_EQ(m.valueAt(160, QStringLiteral("CODE")).asString(), QStringLiteral("C160"));
    // Row 160 is the first row of page 5 (160..191), so 32 more rows are read and the count
    // becomes 40.
    EXPECT_EQ(m.pager().rowsRead(), 200 - 6 * 32 + 32);
    EXPECT_EQ(m.rowOfRid(m.ridAt(170)), 170);
}

TEST_P(GridModel, RangeFilterAndTotals)
{
    fillItems();
    db::Table t(db(), QStringLiteral("DA_ITEM"));
    t.setIndex(QStringLiteral("CODE"));
    t.open();
    TableGridModel m(db(), t);
    // Both ends of the range are inclusive: C010 to C019 gives ten rows.
    m.setRange({QStringLiteral("C010")}, {QStringLiteral("C019")});
    ASSERT_EQ(m.rowCount(), 10);
    EXPECT_EQ(m.valueAt(0, QStringLiteral("CODE")).asString(), QStringLiteral("C010"));
    EXPECT_EQ(m.valueAt(9, QStringLiteral("CODE")).asString(), QStringLiteral("C019"));
    // 10..19 at i*101+5 cents: 145*101 + 10*5 = 14,695 cents.
    Money sum;
    for (int i = 10; i < 20; ++i) sum += Money::fromCents(i * 101 + 5);
    EXPECT_EQ(m.total(QStringLiteral("AMOUNT")), sum);
    EXPECT_EQ(m.total(QStringLiteral("AMOUNT")).toString(2), QStringLiteral("146.95"));

    RowFilter f;
    // This filter works on top of the range: among 10..19 the inactive items are the multiples of
    // three, 12, 15 and 18.
    f.add(QStringLiteral("ACTIVE"), QStringLiteral("="), QStringLiteral("F"));
    m.setFilter(f);
    QStringList codes;
    for (int r = 0; r < m.rowCount(); ++r) codes << m.valueAt(r, QStringLiteral("CODE")).asString();
    EXPECT_EQ(codes, (QStringList{"C012", "C015", "C018"}));
    // The cursor follows the range (the filter is the grid's own).
    EXPECT_EQ(t.recordCount(), 10);

    m.cancelRange();
    // The new filter replaces the one on ACTIVE rather than adding to it. Ten rows, C190..C199,
    // come back; with the old condition still in force there would be just C192, C195 and C198.
    m.setFilter(RowFilter().add(QStringLiteral("CODE"), QStringLiteral("STARTS"), QStringLiteral("C19")));
    EXPECT_EQ(m.rowCount(), 10);
    EXPECT_EQ(m.nearestRow({QStringLiteral("C195")}), 5);
    // A key that is not present gives the first row after it: C1955 sorts between C195 (row 5) and
    // C196 (row 6).
    EXPECT_EQ(m.nearestRow({QStringLiteral("C1955")}), 6);

    // A filter never takes SQL: names and operators are checked.
    EXPECT_THROW(RowFilter().add(QStringLiteral("CODE; DROP TABLE DA_ITEM"), QStringLiteral("="), 1), velto::Error);
    EXPECT_THROW(RowFilter().add(QStringLiteral("CODE"), QStringLiteral("OR 1=1 --"), 1), velto::Error);
    // NOSUCH is well formed, so add() accepts it; it is refused when the filter meets the table's
    // fields, and with the database error type.
    EXPECT_THROW(m.setFilter(RowFilter().add(QStringLiteral("NOSUCH"), QStringLiteral("="), 1)), db::DbError);
}

TEST_P(GridModel, CellsShowByTheColumnType)
{
    addItem(QStringLiteral("A1"), QStringLiteral("Alpha"), 123450, QDate(2024, 2, 29), "T");
    addItem(QStringLiteral("A2"), db::Value(), -5, QDate(), "F");
    db::Table t(db(), QStringLiteral("DA_ITEM"));
    t.setIndex(QStringLiteral("CODE"));
    t.open();
    // An entry is field, width and title separated by tabs, and a tilde in the title becomes a
    // line break in the header. AMOUNT and DUE get no kind here, yet they show as money and date
    // below, so their formatting comes from the field's type.
    QList<GridColumn> cols = parseColumnList({QStringLiteral("CODE\t8\tItem~Code"), QStringLiteral("AMOUNT\t12\tAmount"),
                                               QStringLiteral("DUE\t10\tDue"), QStringLiteral("ACTIVE\t3\tActive?")});
    cols[3].kind = CellKind::Flag;
    // The empty field name makes this a calculated column: its value comes from the row through
    // the function and there is nothing to write back, which is why the cell must not be editable.
    // For A1 it gives 2 * 1234.50 = 2469.00.
    GridColumn twice(QString(), QStringLiteral("Double"));
    twice.calculate = [](const RowValues& r) { const Money a = r.value(QStringLiteral("AMOUNT")).asMoney(); return db::Value(a + a); };
    twice.kind = CellKind::Money;
    cols << twice;
    TableGridModel m(db(), t, cols);
    auto shown = [&](int r, int c) { return m.data(m.index(r, c), Qt::DisplayRole).toString(); };
    EXPECT_EQ(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Item\nCode"));
    EXPECT_EQ(shown(0, 1), QStringLiteral("1234.50"));
    EXPECT_EQ(shown(1, 1), QStringLiteral("-0.05"));
    EXPECT_EQ(shown(0, 2), QStringLiteral("29/02/2024"));
    EXPECT_EQ(shown(1, 2), QString());
    EXPECT_EQ(m.data(m.index(0, 3), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(m.data(m.index(1, 3), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(shown(0, 4), QStringLiteral("2469.00"));
    EXPECT_FALSE(m.flags(m.index(0, 4)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.flags(m.index(0, 3)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(m.data(m.index(0, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_THROW(TableGridModel(db(), t, {GridColumn(QStringLiteral("NOSUCH"), QStringLiteral("x"))}), db::DbError);
}

TEST_P(GridModel, MaskedCellsShowNoValue)
{
    addItem(QStringLiteral("A1"), QStringLiteral("Open"), 123450, QDate(), "T");
    addItem(QStringLiteral("A2"), QStringLiteral("Hidden"), 999900, QDate(), "F");
    db::Table t(db(), QStringLiteral("DA_ITEM"));
    t.setIndex(QStringLiteral("CODE"));
    t.open();
    GridColumn amount(QStringLiteral("AMOUNT"), QStringLiteral("Amount"));
    amount.kind = CellKind::Money;
    // The mask is decided per row from ACTIVE, a field that has no column in this grid. Row A1 is
    // active and shows its amount; row A2 is inactive and is masked.
    amount.maskWhen = [](const RowValues& r) { return !r.value(QStringLiteral("ACTIVE")).isT(); };
    TableGridModel m(db(), t, {GridColumn(QStringLiteral("CODE"), QStringLiteral("Code")), amount});
    EXPECT_EQ(m.data(m.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("1234.50"));
    EXPECT_EQ(m.data(m.index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("*******"));
    // Hiding the display text is not enough: the edit role must give nothing either, or an editor
    // opened on the cell would reveal the amount.
    EXPECT_FALSE(m.data(m.index(1, 1), Qt::EditRole).isValid());
    EXPECT_TRUE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.flags(m.index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.setData(m.index(1, 1), QStringLiteral("1.00"), Qt::EditRole));
    EXPECT_EQ(itemValue(QStringLiteral("A2"), QStringLiteral("AMOUNT")).asMoney(), Money::fromCents(999900));

    // ACTIVE is selected although no column shows it, because the mask function reads it from the
    // row.
    db::Query q(db(), QStringLiteral("SELECT CODE, AMOUNT, ACTIVE FROM DA_ITEM ORDER BY CODE"));
    QueryGridModel qm(q, {GridColumn(QStringLiteral("CODE"), QStringLiteral("Code")), amount});
    EXPECT_EQ(qm.data(qm.index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("*******"));
    EXPECT_EQ(qm.data(qm.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("1234.50"));
}

TEST_P(GridModel, QueryGridFetchesAsTheViewScrolls)
{
    fillItems();
    db::Query q(db(), QStringLiteral("SELECT CODE, AMOUNT FROM DA_ITEM WHERE ACTIVE = :F ORDER BY CODE"));
    q.bind(QStringLiteral("F"), QStringLiteral("T"));
    QList<GridColumn> cols{GridColumn(QStringLiteral("CODE"), QStringLiteral("Code")),
                           GridColumn(QStringLiteral("AMOUNT"), QStringLiteral("Amount"))};
    cols[1].kind = CellKind::Money;
    QueryGridModel m(q, cols);
    // The batch size is set before reload(), which fetches the first batch. The 133 rows then
    // arrive as 50, 50 and 33.
    m.setBatchSize(50);
    m.reload();
    EXPECT_EQ(m.rowCount(), 50);
    EXPECT_TRUE(m.canFetchMore(QModelIndex()));
    while (m.canFetchMore(QModelIndex())) m.fetchMore(QModelIndex());
    EXPECT_EQ(m.rowCount(), 133);   // 200 less the 67 multiples of three
    EXPECT_EQ(m.data(m.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("C001"));
    // C000 is inactive, so the first row is C001 with 1 * 101 + 5 = 106 cents.
    EXPECT_EQ(m.data(m.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("1.06"));
}

VELTO_DB_TEST_SUITE(GridModel);

TEST(GridColumns, ColumnListAndCellTexts)
{
    const auto cols = parseColumnList({QStringLiteral("emp_no\t12\tSupervisor"), QStringLiteral("EMP_NAME\t48\tName")});
    ASSERT_EQ(cols.size(), 2);
    EXPECT_EQ(cols[0].field, QStringLiteral("EMP_NO"));
    EXPECT_EQ(cols[0].width, 12);
    EXPECT_EQ(cols[1].title, QStringLiteral("Name"));
    // The three entries lack a part, have a width that is not a number, and have an empty field
    // name.
    for (const char* bad : {"EMP_NO", "EMP_NO\tx\tName", "\t12\tName"})
        EXPECT_THROW(parseColumnList({QLatin1String(bad)}), velto::Error) << bad;

    CellFormat f;
    struct Case {
        const char* text;
        CellKind kind;
        db::Value value;
    };
    // Raw money has four decimals, so 12.345 is raw 123450. Empty text means null for money and
    // dates, integers are trimmed while plain text keeps its blanks, and a flag text other than a
    // form of T counts as F.
    for (const Case& c : {Case{"12.345", CellKind::Money, Money::fromRaw(123450)}, Case{"-0.01", CellKind::Money, Money::fromCents(-1)},
                          Case{"", CellKind::Money, db::Value()}, Case{" 42 ", CellKind::Integer, qint64(42)},
                          Case{"31/12/2023", CellKind::Date, QDate(2023, 12, 31)}, Case{"", CellKind::Date, db::Value()},
                          Case{"t", CellKind::Flag, "T"}, Case{"x", CellKind::Flag, "F"}, Case{" ab ", CellKind::Text, " ab "}})
        EXPECT_EQ(f.parse(QLatin1String(c.text), c.kind), c.value) << c.text;
    for (const auto& [text, kind] : {std::pair{"1.2.3", CellKind::Money}, std::pair{"12a", CellKind::Integer},
                                     std::pair{"31/02/2024", CellKind::Date}})
        EXPECT_THROW(f.parse(QLatin1String(text), kind), velto::InputError) << text;
    // Raw 12345 is 1.2345 and raw 12355 is 1.2355: the display rounds to the nearest cent and does
    // not cut off.
    EXPECT_EQ(f.text(Money::fromRaw(12345), CellKind::Money, 2), QStringLiteral("1.23"));
    EXPECT_EQ(f.text(Money::fromRaw(12355), CellKind::Money, 2), QStringLiteral("1.24"));
}

} // namespace
