// The module library's career import reached from "Import Career Data" of
// the Custom Add-on menu on a created company: each file format reads the
// file the user names and tells in its run log what became of each line,
// a workbook file is refused for the delimited formats, the clearing of the
// period's batch completes, and the column template of the workbook format
// is kept between openings; format 4 applies the MVC scheme of "Company
// Setup" to the employee's career rows.
#include "acceptance_library.h"

#include "employee/forms/TFormEmployee.h"
#include "setup/TFormPayParam.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

namespace velto::acceptance {
namespace {

class CareerImportAcceptanceTest : public LibraryAcceptanceTest {
protected:
    QString writeFile(const QString& name, const QByteArray& text)
    {
        const QString path = dataFolder() + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        return path;
    }
    void inImport(shell::TFormMain& main, const std::function<void(QDialog&)>& work)
    {
        inLibraryForm(main, QStringLiteral("CAREERIMP"), QStringLiteral("TFormImport"), work);
    }
    static void importFile(QDialog& form, int format, const QString& path)
    {
        auto* formats = widget<QComboBox>(form, QStringLiteral("ComboFormat"));
        ASSERT_NE(formats, nullptr);
        formats->setCurrentIndex(format);
        type(widget<QLineEdit>(form, QStringLiteral("EditFile")), path);
        press(widget<QPushButton>(form, QStringLiteral("ButtonImport")));
    }
};

TEST_P(CareerImportAcceptanceTest, ALineOfAnEmployeeTheCompanyLacksStopsEachFormat)
{
    createCompany(QStringLiteral("CAREER"), QStringLiteral("CAREER PTE LTD"));
    // One line of an employee the company does not have, in each delimited
    // layout (format 5 reads a heading first).
    struct Case {
        int format;
        QByteArray text;
        const char* error;
    };
    const Case cases[] = {
        {0, "E01,,,,3000,,12,3200,INC,01/04/2026\n", "Line 1: Employee# E01 not found"},
        {1, "E01,SALES,,,,,INC,3000,200,3200,01/04/2026,01/04/2026\n", "Line 1: Employee# E01 not found"},
        {2, "E01,INC,01/01/2026,01/01/2026,150\n", "Line 1: Employee# E01 not found"},
        {3, "E01,INC,01/01/2026,01/01/2026,3300,Merit\n", "Line 1: Employee# E01 not found"},
        {4, "EMP,CODE,PROGRESSION,EFFECTIVE,OLD,INCREMENT\nE01,INC,01/01/2026,01/01/2026,4800,300\n",
         "Line 2: Employee# E01 not found"},
    };
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("CAREER"), currentPeriod(), [&](shell::TFormMain& main) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.format + 1);
            const QString path = writeFile(QStringLiteral("career%1.csv").arg(c.format + 1), c.text);
            LibraryMessages messages;
            LibraryRunLogs logs;
            inImport(main, [&](QDialog& form) {
                auto* formats = widget<QComboBox>(form, QStringLiteral("ComboFormat"));
                ASSERT_NE(formats, nullptr);
                ASSERT_EQ(formats->count(), 6);
                importFile(form, c.format, path);
                EXPECT_EQ(widget<QTableWidget>(form, QStringLiteral("GridPreview"))->rowCount(), 0);
            });
            // Nothing is offered for posting: the error ends the run.
            EXPECT_EQ(messages.texts(),
                      (QStringList{QStringLiteral("Do you backup your database before performing this function ?"),
                                   QStringLiteral("Confirm to perform this function ? "), QLatin1String(c.error)}));
            // The run log comes first, but for format 5.
            EXPECT_EQ(logs.logs().size(), c.format == 4 ? 0 : 1);
        }
    }));
}

TEST_P(CareerImportAcceptanceTest, ANewSalaryIsImportedForAnEmployeeAgainAndClearedWithItsBatch)
{
    createCompany(QStringLiteral("CAREER"), QStringLiteral("CAREER PTE LTD"));
    const QString year = currentPeriod().left(4);
    const QString date = QStringLiteral("01/01/") + year;
    const QString path = writeFile(QStringLiteral("career4.csv"),
                                   QStringLiteral("E01,INC,%1,%1,3300,Merit\n").arg(date).toUtf8());
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("CAREER"), currentPeriod(), [&](shell::TFormMain& main) {
        ASSERT_TRUE(enterEmployee(main, QStringLiteral("E01"), QStringLiteral("TAN AH KOW"), QStringLiteral("S1234567D"),
                                  QStringLiteral("3000")));
        // The preview of what is posted: line, employee, code, date, old
        // salary, increment, new salary, new or changed.
        auto importOnce = [&](const char* kind) {
            LibraryMessages messages;
            LibraryRunLogs logs;
            inImport(main, [&](QDialog& form) {
                importFile(form, 3, path);
                auto* preview = widget<QTableWidget>(form, QStringLiteral("GridPreview"));
                ASSERT_EQ(preview->rowCount(), 1) << messages.all().toStdString();
                EXPECT_EQ(rowTexts(*preview, 0),
                          (QStringList{QStringLiteral("1"), QStringLiteral("E01"), QStringLiteral("INC"), date,
                                       QStringLiteral("3000.00"), QStringLiteral("300.00"), QStringLiteral("3300.00"),
                                       QLatin1String(kind)}));
            });
            EXPECT_TRUE(messages.wasShown(QStringLiteral("Post the 1 career rows listed ?"))) << messages.all().toStdString();
            ASSERT_EQ(logs.logs().size(), 1);
            EXPECT_TRUE(logs.logs().first().contains(QStringLiteral("Update Career Employee : E01 Salary : 3300.00")))
                << logs.logs().first().toStdString();
        };
        importOnce("New");
        // The same line again changes the row the first run made.
        importOnce("Changed");
        // The batch the payroll has not used is cleared; the line is new again.
        {
            LibraryMessages messages;
            inImport(main, [&](QDialog& form) { press(widget<QPushButton>(form, QStringLiteral("ButtonClear"))); });
            EXPECT_EQ(messages.texts(),
                      (QStringList{QStringLiteral("Please backup the database prior to clearing the Imported Data?"),
                                   QStringLiteral("- Completed -")}));
        }
        importOnce("New");
    }));
}

TEST_P(CareerImportAcceptanceTest, AWorkbookIsRefusedForADelimitedFormatAndTheBatchIsCleared)
{
    createCompany(QStringLiteral("CAREER"), QStringLiteral("CAREER PTE LTD"));
    const QString workbook = writeFile(QStringLiteral("career.xls"), "not read");
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("CAREER"), currentPeriod(), [&](shell::TFormMain& main) {
        LibraryMessages messages;
        LibraryRunLogs logs;
        inImport(main, [&](QDialog& form) {
            importFile(form, 2, workbook);
            EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Unsupported File format. Please save it as CSV format!")});
            EXPECT_TRUE(logs.logs().isEmpty());
            // The template button is there for the workbook format only.
            auto* formats = widget<QComboBox>(form, QStringLiteral("ComboFormat"));
            auto* templ = widget<QPushButton>(form, QStringLiteral("ButtonTemplate"));
            EXPECT_TRUE(templ->isHidden());
            formats->setCurrentIndex(5);
            EXPECT_FALSE(templ->isHidden());

            press(widget<QPushButton>(form, QStringLiteral("ButtonClear")));
            EXPECT_TRUE(messages.wasShown(QStringLiteral("Please backup the database prior to clearing the Imported Data?")))
                << messages.all().toStdString();
            EXPECT_EQ(messages.texts().last(), QStringLiteral("- Completed -")) << messages.all().toStdString();
        });
    }));
}

TEST_P(CareerImportAcceptanceTest, TheWorkbookColumnTemplateIsKeptBetweenOpenings)
{
    createCompany(QStringLiteral("CAREER"), QStringLiteral("CAREER PTE LTD"));
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("CAREER"), currentPeriod(), [&](shell::TFormMain& main) {
        LibraryMessages messages;
        QString field;
        auto inTemplate = [&](const std::function<void(QDialog&, QTableWidget&)>& work) {
            ModalWork editor(QStringLiteral("TFormExcelTemplate"), [&](QDialog& d) {
                if (auto* grid = widget<QTableWidget>(d, QStringLiteral("wwDBGrid1")))
                    work(d, *grid);
                press(widget<QPushButton>(d, QStringLiteral("btnClose")));
            });
            inImport(main, [&](QDialog& form) {
                widget<QComboBox>(form, QStringLiteral("ComboFormat"))->setCurrentIndex(5);
                press(widget<QPushButton>(form, QStringLiteral("ButtonTemplate")));
            });
            EXPECT_TRUE(editor.shown()) << messages.all().toStdString();
        };
        inTemplate([&](QDialog& editor, QTableWidget& grid) {
            EXPECT_EQ(grid.rowCount(), 0);
            press(widget<QPushButton>(editor, QStringLiteral("btnAdd")));
            ASSERT_EQ(grid.rowCount(), 1);
            auto* choice = qobject_cast<QComboBox*>(grid.cellWidget(0, 1));
            ASSERT_NE(choice, nullptr);
            ASSERT_GT(choice->count(), 1);
            const int emp = choice->findText(QStringLiteral("EMP_CODE"));
            choice->setCurrentIndex(emp >= 0 ? emp : 1);
            field = Owned(choice->currentText());
            grid.item(0, 2)->setText(QStringLiteral("A"));
            press(widget<QPushButton>(editor, QStringLiteral("btnSave")));
        });
        inTemplate([&](QDialog&, QTableWidget& grid) {
            ASSERT_EQ(grid.rowCount(), 1) << messages.all().toStdString();
            auto* choice = qobject_cast<QComboBox*>(grid.cellWidget(0, 1));
            ASSERT_NE(choice, nullptr);
            EXPECT_EQ(choice->currentText(), field);
            EXPECT_EQ(grid.item(0, 2)->text(), QStringLiteral("A"));
        });
    }));
}

// The company's MVC scheme, kept in "Company Setup", is applied to each of
// the employee's career rows when format 4 posts his new salary: a flat
// 10 % of each row's salary, rounded up to the half dollar, as the
// employee form's career page shows it row by row.
TEST_P(CareerImportAcceptanceTest, FormatFourAccumulatesTheMvcOfTheSchemeKeptInCompanySetup)
{
    createCompany(QStringLiteral("CAREER"), QStringLiteral("CAREER PTE LTD"));
    const QString year = currentPeriod().left(4);
    const QString date = QStringLiteral("01/01/") + year;
    const QString path = writeFile(QStringLiteral("career4.csv"),
                                   QStringLiteral("E01,INC,%1,%1,3333.33,Merit\n").arg(date).toUtf8());
    struct CareerRow {
        QString code, newPay, mvcPercent, mvcAccumulated, mvcMax;
    };
    QList<CareerRow> rows;
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("CAREER"), currentPeriod(), [&](shell::TFormMain& main) {
        ASSERT_TRUE(enterEmployee(main, QStringLiteral("E01"), QStringLiteral("TAN AH KOW"), QStringLiteral("S1234567D"),
                                  QStringLiteral("3000")));
        bool set = false;
        whenShown<setup::TFormPayParam>([&](setup::TFormPayParam& form) {
            const std::pair<const char*, const char*> choices[] = {
                {"FieldMVC", "2"}, {"FieldNVCROUND", "1"}, {"FieldCODE9", "F"}};
            for (const auto& [name, value] : choices) {
                auto* box = widget<QComboBox>(form, QLatin1String(name));
                const int i = box ? box->findData(QLatin1String(value)) : -1;
                ASSERT_GE(i, 0) << name;
                box->setCurrentIndex(i);
                emit box->activated(i);
            }
            auto* percent = widget<QLineEdit>(form, QStringLiteral("FieldDEF_MVCP"));
            ASSERT_NE(percent, nullptr);
            type(percent, QStringLiteral("10"));
            emit percent->editingFinished();
            prompt().answerYes(QStringLiteral("Data Change ,Save?"));
            form.close();
            set = !form.isVisible();
        });
        click(main, QStringLiteral("Profiles"));
        ASSERT_TRUE(set) << prompt().texts().join(QLatin1String(" | ")).toStdString();

        {
            LibraryMessages messages;
            LibraryRunLogs logs;
            inImport(main, [&](QDialog& form) { importFile(form, 3, path); });
            EXPECT_TRUE(messages.wasShown(QStringLiteral("Post the 1 career rows listed ?"))) << messages.all().toStdString();
            ASSERT_EQ(logs.logs().size(), 1) << messages.all().toStdString();
        }

        bool shown = false;
        whenShown<employee::TFormEmployee>([&](employee::TFormEmployee& form) {
            shown = true;
            auto* page = widget<QWidget>(form, QStringLiteral("EmpCareerPage"));
            auto* tabs = widget<QTabWidget>(form, QStringLiteral("PageControl1"));
            ASSERT_TRUE(page && tabs);
            for (int t = 0; t < tabs->count(); ++t)
                if (tabs->widget(t)->isAncestorOf(page))
                    tabs->setCurrentIndex(t);
            ASSERT_TRUE(page->isVisible());
            auto* grid = widget<QTableView>(*page, QStringLiteral("wwDBGrid1"));
            ASSERT_NE(grid, nullptr);
            const auto text = [&](const char* edit) { return widget<QLineEdit>(*page, QLatin1String(edit))->text().trimmed(); };
            for (int r = 0; r < grid->model()->rowCount(); ++r) {
                grid->setCurrentIndex(grid->model()->index(r, 0));
                rows << CareerRow{cellText(*grid, r, "Code"), text("wwDBEditCareerNewSalary"), text("wwDBeditCareerAI2"),
                                  text("wwDBEditNvcAccum"), text("wwDBEditNvcMax")};
            }
            form.close();
        });
        click(main, QStringLiteral("Employee1"));
        EXPECT_TRUE(shown) << prompt().texts().join(QLatin1String(" | ")).toStdString();
    })) << prompt().texts().join(QLatin1String(" | ")).toStdString();

    // His first row (made when he was saved) and the imported one, in the
    // grid's order; 3,333.33 x 10 % = 333.33, up to the half: 333.50.
    ASSERT_EQ(rows.size(), 2);
    const auto row = [&](const QString& code) {
        for (const CareerRow& r : rows)
            if (r.code == code)
                return r;
        ADD_FAILURE() << "no career row " << code.toStdString();
        return CareerRow{};
    };
    const CareerRow first = rows[0].code == QLatin1String("INC") ? rows[1] : rows[0];
    const CareerRow imported = row(QStringLiteral("INC"));
    for (const auto& [r, pay, accumulated] : {std::tuple{first, "3000.00", "300.00"}, std::tuple{imported, "3333.33", "333.50"}}) {
        SCOPED_TRACE(r.code.toStdString());
        EXPECT_EQ(r.newPay, QLatin1String(pay));
        EXPECT_EQ(r.mvcPercent, QStringLiteral("10.00"));
        EXPECT_EQ(r.mvcAccumulated, QLatin1String(accumulated));
        EXPECT_EQ(r.mvcMax, QStringLiteral("10.00"));
    }
}

VELTO_ACCEPTANCE_SUITE(CareerImportAcceptanceTest);

} // namespace
} // namespace velto::acceptance
