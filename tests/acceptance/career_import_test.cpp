// The module library's career import reached from "Import Career Data" of
// the Custom Add-on menu on a created company: each file format reads the
// file the user names and tells in its run log what became of each line,
// a workbook file is refused for the delimited formats, the clearing of the
// period's batch completes, and the column template of the workbook format
// is kept between openings.
#include "acceptance_library.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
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

VELTO_ACCEPTANCE_SUITE(CareerImportAcceptanceTest);

} // namespace
} // namespace velto::acceptance
