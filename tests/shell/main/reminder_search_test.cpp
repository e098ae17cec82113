#include "main_fixture.h"

#include "shell/main/forms/TFormReminder.h"
#include "shell/main/forms/TFormSearch.h"
#include "shell/main/employee_search.h"
#include "shell/main/reminders.h"
#include "platform/report/layout.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

using namespace velto;

namespace {

class ReminderDb : public test::MainDbTest {
protected:
    void SetUp() override
    {
        test::MainDbTest::SetUp();
        createTables({"REMINDER"});
    }
};

QStringList names(const std::vector<shell::FoundEmployee>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out << r.empNo;
    return out;
}

} // namespace

TEST_P(ReminderDb, FirstOpeningGivesTwelveEmptyMonths)
{
    shell::TFormReminder form(db(), session());
    ASSERT_EQ(form.grid()->rowCount(), 12);
    EXPECT_EQ(form.grid()->item(0, 0)->text(), QStringLiteral("01"));
    EXPECT_EQ(form.grid()->item(11, 0)->text(), QStringLiteral("12"));
    EXPECT_EQ(form.grid()->item(4, 1)->text(), QString());
    // A second opening adds nothing.
    EXPECT_FALSE(shell::EnsureUserReminders(db(), session().UserId));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM REMINDER")).asInt(), 12);
}

TEST_P(ReminderDb, EnablingStoresTheYearAndThePreviewHonoursIt)
{
    session().setPeriod(QStringLiteral("202405"));
    {
        shell::TFormReminder form(db(), session());
        form.grid()->item(4, 1)->setText(QStringLiteral("Renew work passes"));
        form.grid()->item(4, 2)->setCheckState(Qt::Checked);       // enabled in 2024, not recurring
    }
    shell::EnsureUserReminders(db(), QStringLiteral("U2"));
    shell::SaveReminder(db(), QStringLiteral("U2"), {"05", "Annual bonus", "Y", "Y", ""}, QStringLiteral("2023"));
    shell::SaveReminder(db(), QStringLiteral("U2"), {"06", "June only", "Y", "Y", ""}, QStringLiteral("2023"));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT YEAR_ENABLE FROM REMINDER WHERE USERID = 'U1' AND "
                                                     "PERIOD_MONTH = '05'"))
                  .asString(),
              QStringLiteral("2024"));

    auto r = shell::RemindersForPeriod(db(), QStringLiteral("U1"), QStringLiteral("202405"));
    EXPECT_EQ(r.descriptions, QStringList({"Renew work passes", "Annual bonus"}));
    EXPECT_EQ(r.heading, QStringLiteral("Report Reminder"));
    r = shell::RemindersForPeriod(db(), QStringLiteral("U1"), QStringLiteral("202505"));
    EXPECT_EQ(r.descriptions, QStringList({"Annual bonus"}));
    // A month without enabled reminders: nothing to show.
    session().setPeriod(QStringLiteral("202407"));
    shell::TFormReminder form(db(), session());
    EXPECT_FALSE(form.preview());
    EXPECT_TRUE(prompt_.texts().isEmpty());

    // Saving again without changing the mark keeps the year.
    shell::SaveReminder(db(), QStringLiteral("U1"), {"05", "Renew work passes", "Y", "N", ""}, QStringLiteral("2026"));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT YEAR_ENABLE FROM REMINDER WHERE USERID = 'U1' AND "
                                                     "PERIOD_MONTH = '05'"))
                  .asString(),
              QStringLiteral("2024"));
}

TEST(ReminderDocument, HeadingUserPeriodAndOneWrappedTextPerReminder)
{
    shell::ReminderReport r;
    r.userId = QStringLiteral("U1");
    r.period = QStringLiteral("202405");
    r.descriptions = {QStringLiteral("Renew work passes"), QString(QStringLiteral("Annual bonus review for every department. ")).repeated(8)};
    const report::Document doc = report::layout(shell::ReminderDocument(r));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.caption, QStringLiteral("Report Reminder"));
    EXPECT_EQ(doc.page.paper, report::Paper::Letter);
    EXPECT_DOUBLE_EQ(doc.page.marginLeft, 6.35);
    EXPECT_DOUBLE_EQ(doc.page.marginBottom, 6.35);
    EXPECT_DOUBLE_EQ(doc.previewZoom, 1.0);
    EXPECT_EQ(doc.textsOf(QStringLiteral("heading")), QStringList{QStringLiteral("Report Reminder")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("userId")), QStringList{QStringLiteral("U1")});
    EXPECT_EQ(doc.textsOf(QStringLiteral("period")), QStringList{QStringLiteral("202405")});
    EXPECT_TRUE(doc.pages[0].contains(QStringLiteral("User Id:")));
    EXPECT_TRUE(doc.pages[0].contains(QStringLiteral("Period:")));
    const QStringList texts = doc.textsOf(QStringLiteral("description"));
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("Renew work passes"));
    // The long one wraps onto several lines and keeps all its words.
    EXPECT_GT(texts[1].count(QLatin1Char('\n')), 0);
    EXPECT_EQ(QString(texts[1]).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified(), r.descriptions[1].simplified());
}

TEST_P(ReminderDb, SearchByNameOrAliasAmongTheUsersEmployees)
{
    auto add = [&](const char* no, const char* name, const char* alias, QDate lastPay, const char* user) {
        Emp e{QLatin1String(no), QLatin1String(name)};
        e.lastPay = lastPay;
        addEmployee(e, {QLatin1String(user)});
        db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET EMP_ALIAS = :A WHERE EMP_NO = :N"),
                       {{QStringLiteral("A"), QLatin1String(alias)}, {QStringLiteral("N"), QLatin1String(no)}});
    };
    add("E1", "Tan Ah Kow", "Kow", QDate(), "U1");
    add("E2", "Lim Bee Tan", "Bee", QDate(2024, 3, 31), "U1");
    add("E3", "Ong 100%", "Ong", QDate(2023, 12, 31), "U1");
    add("E4", "Tanya Stone", "Tee", QDate(), "U2");
    add("E5", "Ang_Li", "AL", QDate(), "U1");
    session().setPeriod(QStringLiteral("202405"));

    struct Case {
        const char* text;
        shell::SearchBy by;
        const char* mode;
        QStringList found;
    };
    const Case cases[] = {
        {"", shell::SearchBy::Name, "", {"E5", "E2", "E1"}},
        {"tan", shell::SearchBy::Name, "", {"E2", "E1"}},
        {"tan", shell::SearchBy::Name, "TERM", {"E2"}},
        {"", shell::SearchBy::Name, "TERM", {"E2", "E3"}},
        {"e", shell::SearchBy::Alias, "", {"E2"}},
        {"g_l", shell::SearchBy::Name, "", {"E5"}},       // "_" stays a wildcard
        {"o%", shell::SearchBy::Name, "TERM", {"E3"}},    // "%" too
        {"' OR 1=1 --", shell::SearchBy::Name, "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(shell::SearchEmployees(db(), session().userContext(), session().periodContext(),
                                              session().filterContext(), QLatin1String(c.text), c.by, QLatin1String(c.mode))),
                  c.found)
            << c.text << " " << c.mode;

    shell::TFormSearch dlg(db(), session(), QString());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Search Dialog "));
    EXPECT_EQ(dlg.searchBy()->currentText(), QStringLiteral("Name"));
    EXPECT_EQ(dlg.grid()->rowCount(), 3);
    dlg.searchText()->setText(QStringLiteral("kow"));
    dlg.runQuery();
    ASSERT_EQ(dlg.grid()->rowCount(), 1);
    EXPECT_EQ(dlg.chosenEmpNo(), QStringLiteral("E1"));
    EXPECT_EQ(dlg.grid()->item(0, 0)->text(), QStringLiteral("Tan Ah Kow"));
}

VELTO_DB_TEST_SUITE(ReminderDb);
