#pragma once
// Tables of the data-aware layer's tests: items with a unique code, a name
// index that holds NULLs and duplicates, money, dates and a "T"/"F" flag;
// and the lines of an item for master-detail.

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/table.h"
#include "platform/money.h"
#include "support/db_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace velto::test {

inline void registerDataTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("DA_ITEM"))) return;
    cat.add(db::TableDef(QStringLiteral("DA_ITEM"),
                         {{"CODE", 'C', 8}, {"NAME", 'C', 30}, {"AMOUNT", '$'}, {"DUE", 'D'}, {"ACTIVE", 'C', 1}, {"QTY", 'I'},
                          {"UNIT", 'C', 3}, {"NOTE", 'M'}},
                         {db::IndexDef("CODE", "CODE", true), db::IndexDef("NAME", "NAME")}));
    cat.add(db::TableDef(QStringLiteral("DA_LINE"), {{"CODE", 'C', 8}, {"LINE", 'I'}, {"AMOUNT", '$'}},
                         {db::IndexDef("CODE_LINE", "CODE;LINE", true)}));
}

class DataTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerDataTables();
        db().createTable(db::Catalogue::instance().get(QStringLiteral("DA_ITEM")));
        db().createTable(db::Catalogue::instance().get(QStringLiteral("DA_LINE")));
    }
    void addItem(const QString& code, const db::Value& name, qint64 cents, QDate due = QDate(), const char* active = "T")
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO DA_ITEM (CODE, NAME, AMOUNT, DUE, ACTIVE, QTY) VALUES (:C, :N, :A, :D, :F, 1)"),
                       {{"C", code}, {"N", name}, {"A", Money::fromCents(cents)}, {"D", due}, {"F", active}});
    }
    void addLine(const QString& code, int line, qint64 cents)
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO DA_LINE (CODE, LINE, AMOUNT) VALUES (:C, :L, :A)"),
                       {{"C", code}, {"L", line}, {"A", Money::fromCents(cents)}});
    }
    qint64 countOf(const QString& table)
    {
        return db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ") + table).asInt();
    }
    db::Value itemValue(const QString& code, const QString& column)
    {
        return db::Query::scalar(db(), QStringLiteral("SELECT %1 FROM DA_ITEM WHERE CODE = :C").arg(column), {{"C", code}});
    }
};

// Replaces the text of a line edit by typing, as a user does.
inline void typeInto(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

inline void clickButton(QPushButton* b)
{
    ASSERT_TRUE(b != nullptr);
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace velto::test
