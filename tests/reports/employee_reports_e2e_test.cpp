// The employee reports and the payroll charts of a company made by the
// program's own company creation and paid by its pay months, each reached
// from its item of the main window's report menu, on both engines: the
// profile, the allowance detail, the allowance listing, the four quick
// employee lists and the charts window.

#include "shell/company/company_window_fixture.h"

#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "platform/report/report.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/charts/forms/TFormGraph.h"
#include "platform/report/output.h"
#include "reports/employee/forms/TFormRptFooter.h"
#include "reports/employee/forms/TRptParamEmpList.h"
#include "reports/employee/forms/TRptParamEmployee.h"
#include "shell/main/forms/TRptParamCode.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QProcess>
#include <QTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString q(const char* text) { return QString::fromLatin1(text); }

// What each report showed.
struct Seen {
    QString caption;
    report::Document doc;
    bool shown = false;
};

class EmployeeReportsEndToEndTest : public CompanyWindowTest {};

TEST_P(EmployeeReportsEndToEndTest, EachReportFromItsMenuItem)
{
    ui::ScriptedPrompt prompt;
    const app::DemoMonths months = app::DemoMonthsOf(QDate::currentDate());
    createPaidCompany(prompt);

    QMap<QString, Seen> seen;
    int previews = 0;
    bool chartSaved = false;
    QSize chartSize;
    QTemporaryDir pngDir;
    const auto viewerOf = [&](const QString& key) {
        return [&seen, key](const report::Document& d) { seen[key].doc = d; };
    };
    // The employee dialogs: the report laid out by "Preview", then closed.
    const auto employeeDialog = [&](const QString& key) {
        whenShown([] { return shownTopLevel<reports::TRptParamEmployee>() != nullptr; }, [&, key] {
            auto* d = shownTopLevel<reports::TRptParamEmployee>();
            seen[key].shown = true;
            seen[key].caption = d->windowTitle();
            d->setViewer(viewerOf(key));
            d->findChild<QPushButton*>(q("Button1"))->click();
            d->close();
        });
    };
    const auto listDialog = [&](const QString& key) {
        whenShown([] { return shownTopLevel<reports::TRptParamEmpList>() != nullptr; }, [&, key] {
            auto* d = shownTopLevel<reports::TRptParamEmpList>();
            seen[key].shown = true;
            seen[key].caption = d->windowTitle();
            d->setViewer(viewerOf(key));
            d->findChild<QPushButton*>(q("Button2"))->click();
            d->close();
        });
    };
    const QStringList commands = {q("MainInformation"), q("AllowancendOtherDetail"), q("Listing1"), q("ByEmployeesNo1"),
                                  q("ByEmployeesName1"), q("ByDepartment1"), q("ByNRICNo1"), q("Graphical")};
    logOnAndRun(prompt, months.paidPeriod, commands, [&](shell::TFormMain& main) {
        employeeDialog(q("MainInformation"));
        main.runCommand(q("MainInformation"));
        employeeDialog(q("AllowancendOtherDetail"));
        main.runCommand(q("AllowancendOtherDetail"));
        // The allowance listing: its preview window is looked at and closed.
        whenShown([] { return shownTopLevel<shell::TRptParamCode>() != nullptr; }, [&] {
            auto* d = shownTopLevel<shell::TRptParamCode>();
            seen[q("Listing1")].shown = true;
            seen[q("Listing1")].doc = d->listing();
            whenShown([] { return shownTopLevel<QPrintPreviewDialog>() != nullptr; }, [&] {
                ++previews;
                shownTopLevel<QPrintPreviewDialog>()->reject();
            });
            d->findChild<QPushButton*>(q("BitBtn1"))->click();
            d->close();
        });
        main.runCommand(q("Listing1"));
        for (const char* key : {"ByEmployeesNo1", "ByEmployeesName1", "ByDepartment1", "ByNRICNo1"}) {
            listDialog(q(key));
            main.runCommand(q(key));
        }
        // The charts: the range dialog opens first; its OK draws the chart.
        whenShown([] { return shownTopLevel<reports::TFormGrpParam>() != nullptr; }, [&] {
            shownTopLevel<reports::TFormGrpParam>()->findChild<QPushButton*>(q("OK"))->click();
            whenShown([] { return shownTopLevel<reports::TFormGrpParam>() == nullptr; }, [&] {
                auto* g = shownTopLevel<reports::TFormGraph>();
                seen[q("Graphical")].shown = g != nullptr;
                if (g) {
                    seen[q("Graphical")].caption = g->windowTitle();
                    g->chooseHeadCount(reports::HeadCountKind::HeadCount);
                    const QString path = pngDir.filePath(q("headcount.png"));
                    chartSaved = g->savePng(path);
                    chartSize = QImage(path).size();
                    seen[q("Graphical")].doc.rows = int(g->data().points.size());
                    g->close();
                }
            });
        });
        main.runCommand(q("Graphical"));
    });

    const QString said = prompt.texts().join(QLatin1Char('|'));
    for (const char* key : {"MainInformation", "AllowancendOtherDetail", "Listing1", "ByEmployeesNo1", "ByEmployeesName1",
                            "ByDepartment1", "ByNRICNo1", "Graphical"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(seen.value(q(key)).shown) << said.toStdString();
        EXPECT_GT(seen.value(q(key)).doc.rows, 0) << said.toStdString();
    }
    EXPECT_EQ(seen[q("MainInformation")].caption, q("Print Employee Detail"));
    EXPECT_EQ(seen[q("MainInformation")].doc.caption, q("Employee Profiles Report"));
    // Identity numbers are masked but for their last four characters.
    const QStringList profileLines = seen[q("MainInformation")].doc.textsOf(q("line"));
    const QStringList ics = profileLines.filter(q("IC#  ["));
    ASSERT_FALSE(ics.isEmpty());
    EXPECT_TRUE(ics.first().startsWith(q("IC#  [*****"))) << ics.first().toStdString();
    EXPECT_EQ(seen[q("AllowancendOtherDetail")].doc.caption, q("Employee Allowance Report"));
    EXPECT_EQ(seen[q("Listing1")].doc.caption, q("Allowance/Deductions Listing"));
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(seen[q("ByEmployeesNo1")].caption, q("List by Employee No"));
    EXPECT_EQ(seen[q("ByNRICNo1")].caption, q("List by NRIC/Passport"));
    for (const QString& id : seen[q("ByEmployeesNo1")].doc.textsOf(q("identity")))
        EXPECT_TRUE(id.isEmpty() || id.startsWith(QLatin1Char('*')) || id.size() <= 4) << id.toStdString();
    EXPECT_TRUE(seen[q("Graphical")].caption.startsWith(q("Pie Chart -Dept. by Period : Query( ")));
    EXPECT_TRUE(chartSaved);
    EXPECT_GE(chartSize.width(), 640);

}

// The profile of a created company's employee with a photo: the footer
// message written as formatted text in its editor (right click on the
// footer box), then "Preview" with the footer ticked; the photo stands in
// the payroll section and the footer at each page's foot, and the saved
// PDF holds the picture and the footer's words.
TEST_P(EmployeeReportsEndToEndTest, ProfilePrintsThePhotoAndTheFormattedFooter)
{
    ui::ScriptedPrompt prompt;
    const app::DemoMonths months = app::DemoMonthsOf(QDate::currentDate());
    QImage picture(60, 80, QImage::Format_RGB32);
    picture.fill(QColor(20, 120, 60));
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "JPEG"));
    }
    QString photographed;
    createPaidCompany(prompt, [&](db::Database& company, const app::DemoMonths&) {
        // As the employee record keeps it: the picture file's bytes.
        photographed = db::Query::scalar(company, q("SELECT MIN(EMP_NO) FROM EMPLOYEE")).asString();
        db::Query::run(company, q("UPDATE EMPLOYEE SET PHOTO_ID = :P WHERE EMP_NO = :E"),
                      {{q("P"), db::Value::blob(jpeg)}, {q("E"), photographed}});
    });

    report::Document doc;
    bool edited = false, dialogShown = false;
    logOnAndRun(prompt, months.paidPeriod, {}, [&](shell::TFormMain& main) {
        whenShown([] { return shownTopLevel<reports::TRptParamEmployee>() != nullptr; }, [&] {
            auto* d = shownTopLevel<reports::TRptParamEmployee>();
            dialogShown = true;
            auto* footer = d->findChild<QCheckBox*>(q("CheckBoxFooter"));
            whenShown([] { return shownTopLevel<reports::TFormRptFooter>() != nullptr; }, [&] {
                auto* f = shownTopLevel<reports::TFormRptFooter>();
                f->editor()->setHtml(q("<p>Private <b>and</b> confidential</p>"));
                f->findChild<QPushButton*>(q("Save"))->click();
                edited = true;
                f->close();
            });
            QTest::mouseClick(footer, Qt::RightButton);
            footer->setChecked(true);
            d->setViewer([&](const report::Document& shown) { doc = shown; });
            d->findChild<QPushButton*>(q("Button1"))->click();
            d->close();
        });
        main.runCommand(q("MainInformation"));
    });
    const std::string said = prompt.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(dialogShown) << said;
    ASSERT_TRUE(edited) << said;
    ASSERT_GT(doc.rows, 0) << said;

    int photos = 0, footers = 0;
    for (const report::Page& page : doc.pages)
        for (const report::PageItem& i : page.items) {
            if (i.name == QLatin1String("photo")) {
                ++photos;
                EXPECT_EQ(i.image, jpeg);
                EXPECT_NEAR(i.rect.width(), 22, 1e-6);    // stretched to its frame
                EXPECT_NEAR(i.rect.height(), 26, 1e-6);
            }
            if (i.name == QLatin1String("footer")) {
                ++footers;
                EXPECT_EQ(i.kind, report::PageItem::Kind::RichText);
                EXPECT_EQ(i.text, q("Private and confidential"));
                EXPECT_TRUE(i.html.contains(q("font-weight:700"))) << i.html.toStdString();
            }
        }
    EXPECT_EQ(photos, 1) << said;
    EXPECT_EQ(footers, doc.pageCount());
    const QStringList employees = doc.textsOf(q("employee"));
    ASSERT_FALSE(employees.isEmpty());
    EXPECT_TRUE(employees.filter(q("Employee Code [ ") + photographed + q(" ]")).size() == 1);

    // Painted into the PDF: one picture, the footer's words.
    QTemporaryDir out;
    const QString pdf = out.filePath(q("profile.pdf"));
    report::savePdf(doc, pdf);
    QProcess images;
    images.start(q("pdfimages"), {q("-list"), pdf});
    ASSERT_TRUE(images.waitForFinished(30000));
    const QStringList listed = QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(listed.size(), 3) << listed.join(QLatin1Char('\n')).toStdString();   // two heading lines and the photo
    QProcess text;
    text.start(q("pdftotext"), {q("-layout"), pdf, q("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    // Compatibility form: the "fi" ligature that shaping may print reads as two letters.
    const QString words = QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(words.contains(q("Private and confidential"))) << words.right(400).toStdString();
}

VELTO_DB_TEST_SUITE(EmployeeReportsEndToEndTest);

} // namespace
} // namespace velto::test
