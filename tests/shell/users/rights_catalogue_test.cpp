// The user screen's catalogue made from the commands: every right a command
// checks is offered under its button's heading, once, and a company's own
// rows keep their places and captions.
#include "admin_fixture.h"

#include "common/commands/forms/command_table.h"
#include "shell/main/main_menu.h"
#include "shell/users/rights_catalogue.h"

#include "platform/db/query.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

// Adds nothing to the base fixture; the separate name gives these tests a suite of their own.
class RightsCatalogueTest : public AdminDbTest {};

// Builds a command table whose handlers do nothing, since the catalogue is made from keys,
// captions and rights and runs no command. Commands registered by name alone state no right, which
// the TFormLonely case below depends on.
shell::CommandTable tableOf(std::initializer_list<const char*> names)
{
    shell::CommandTable t;
    for (const char* n : names)
        t.registerCommand(QLatin1String(n), [](shell::CommandContext&) {});
    return t;
}

// Mixes four kinds of command: ones found in the main menu, one with a right and caption of its
// own, one that names no right, and one whose right comes from its item.
TEST_P(RightsCatalogueTest, CommandsOfTheMenusComeUnderTheirButtonsAndOthersUnderTheirOwnHeading)
{
    shell::CommandTable table = tableOf({"Payrecord1", "BankDiskette1", "TFormLonely"});
    shell::CommandSpec own;
    own.menuKey = QStringLiteral("TFormSomething");
    // The right's key differs from the command's menu key on purpose: the catalogue row is looked
    // up as SOMERIGHT, the key that is really checked.
    own.right = common::MenuRight::access(QStringLiteral("SOMERIGHT"));
    own.caption = QStringLiteral("Something Setup");
    table.add(own);
    shell::CommandSpec ofItem;
    ofItem.menuKey = QStringLiteral("TFormCode");
    ofItem.rightOfItem = true;
    table.add(ofItem);
    // The table supplies the rights, and the menu model supplies the headings they are placed
    // under.
    const auto rows = shell::CommandRightsCatalogue(table.rights(), shell::BuildMainMenuModel());

    // Goes on after a match instead of returning, so that a key listed twice is reported. The
    // pointer leads into rows, which is constant and therefore stays in place for the whole test.
    auto find = [&](const QString& key) -> const shell::RightsCatalogueRow* {
        const shell::RightsCatalogueRow* found = nullptr;
        for (const auto& r : rows)
            if (r.menu == key) {
                EXPECT_EQ(found, nullptr) << "twice: " << key.toStdString();
                found = &r;
            }
        return found;
    };
    const auto* heading = find(QStringLiteral("Processitem"));
    const auto* pay = find(QStringLiteral("Payrecord1"));
    // Fatal checks, because the lines below dereference both pointers.
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(heading->description, QStringLiteral("Process Payroll"));
    EXPECT_EQ(pay->description, QStringLiteral("- Pay Record"));
    // A right shares its heading's category and has a higher item number, so sorting by category
    // and item puts it below the heading.
    EXPECT_EQ(pay->category, heading->category);
    EXPECT_GT(pay->itemNo, heading->itemNo);
    const auto* other = find(QStringLiteral("SOMERIGHT"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->description, QStringLiteral("- Something Setup"));
    // A command that named no right checks its own key, under its key.
    const auto* lonely = find(QStringLiteral("TFormLonely"));
    ASSERT_NE(lonely, nullptr);
    // Neither command has a button in the menu, so both end up in the same category.
    EXPECT_EQ(lonely->category, other->category);
    EXPECT_EQ(lonely->description, QStringLiteral("- TFormLonely"));
    // A form whose right is its item's adds no key of its own.
    EXPECT_EQ(find(QStringLiteral("TFormCode")), nullptr);
    for (const auto& r : rows) {
        EXPECT_LE(r.menu.size(), 30) << r.menu.toStdString();
        EXPECT_LE(r.description.size(), 45) << r.description.toStdString();
    }
}

// The company's row for Payrecord1 differs from the offered one in caption and flags, which makes
// any overwriting visible.
TEST_P(RightsCatalogueTest, MissingRowsAreAddedOnceAndACompanysOwnRowsStayAsTheyAre)
{
    db().execScript(QStringLiteral("INSERT INTO PASSDEF (CATEGORY, ITEMNO, MENU, DESCRIPTION, [WRITE], [DELETE]) "
                                   "VALUES ('101', 1, 'Payrecord1', 'Our Pay Run', 'F', 'F')"));
    // Item 1 is already taken by the company's row, so the numbers given here cannot all be used
    // as they stand.
    const std::vector<shell::RightsCatalogueRow> rows = {
        {QStringLiteral("101"), 0, QStringLiteral("Process Payroll"), QStringLiteral("Processitem"), false, false},
        {QStringLiteral("101"), 1, QStringLiteral("- Pay Record"), QStringLiteral("Payrecord1"), true, true},
        {QStringLiteral("101"), 2, QStringLiteral("- Bonus Record"), QStringLiteral("BonusRecord1"), true, true},
    };
    // Returns how many rows were added: two of the three, as Payrecord1 exists already. The second
    // call adds none, so the step can be repeated without making duplicates.
    EXPECT_EQ(shell::AddMissingCatalogueRows(db(), rows), 2);
    EXPECT_EQ(shell::AddMissingCatalogueRows(db(), rows), 0);
    // Added rows are numbered after the highest item in the category: the company's row holds 1,
    // so Processitem gets 2 instead of its 0, and BonusRecord1 gets 3 instead of its 2. The flags
    // become text, false as F and true as Y.
    EXPECT_EQ(rowsWithoutRid(db(), QStringLiteral("SELECT CATEGORY, ITEMNO, MENU, DESCRIPTION, [WRITE], [DELETE] "
                                                  "FROM PASSDEF ORDER BY CATEGORY, ITEMNO")),
              (QStringList{
                  QStringLiteral("CATEGORY=101;ITEMNO=1;MENU=Payrecord1;DESCRIPTION=Our Pay Run;WRITE=F;DELETE=F"),
                  QStringLiteral("CATEGORY=101;ITEMNO=2;MENU=Processitem;DESCRIPTION=Process Payroll;WRITE=F;DELETE=F"),
                  QStringLiteral("CATEGORY=101;ITEMNO=3;MENU=BonusRecord1;DESCRIPTION=- Bonus Record;WRITE=Y;DELETE=Y"),
              }));
}

VELTO_DB_TEST_SUITE(RightsCatalogueTest);

} // namespace
} // namespace velto::test
