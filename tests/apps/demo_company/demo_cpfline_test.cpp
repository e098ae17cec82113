// "CPF LINE" on the demo company after the month's run: the command asks
// for its parameters, writes the CPF Board's EDI file into the company's
// report folder of the period and shows it in the report viewer.

#include "demo_company.h"
#include "program_start.h"

#include "common/commands/forms/command_table.h"
#include "common/forms/TFormViewer.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "common/values/nric.h"
#include "cpf/forms/TFormCPFlineDlg.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/company_creation.h"
#include "shell/company/company_store.h"
#include "support/db_fixture.h"
#include "support/settings_guard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace velto;

namespace demo_cpfline_test {

QString q(const char* text) { return QString::fromLatin1(text); }

class DemoCpfLineTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        auto upgrader = app::makeUpgrader(common::settings());
        shell::BuildCompanyDatabase(db(), *upgrader, q("DEMO COMPANY PTE LTD"), 2026);
    }
};

TEST_P(DemoCpfLineTest, CpfLineShowsItsFileInTheReportViewer)
{
    const app::DemoMonths months = app::DemoMonthsOf(QDate(2026, 3, 15));
    app::AddDemoPayroll(db(), months, q("MASTER"));
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    app::PayDemoMonth(db(), q("202603"), q("MASTER"), prompt, progress);
    // The CPF file refuses an employee without a CPF account: the demo's
    // employees take their NRIC, as the demo's CPF submission step gives them.
    db::Query::run(db(), q("UPDATE EMPLOYEE SET FUND_AC_NO = NEW_IC WHERE FUND_AC_NO IS NULL OR FUND_AC_NO = ''"));

    QTemporaryDir reports;
    common::SettingsFile settings;
    settings.reportFolder = reports.path();
    settings.tempFolder = reports.path();
    test::SettingsGuard guard(settings);

    common::Session session;
    session.Db = &db();
    session.UserId = q("MASTER");
    session.EditCycle = q("E");
    session.QueryCode = q("ALL");
    session.CompanyName = q("DEMO COMPANY PTE LTD");
    session.DatabaseVersion = shell::ProgramDatabaseVersion();
    session.setPeriod(q("202603"));

    shell::CommandTable commands;
    app::registerCommands(commands, settings);
    ASSERT_TRUE(commands.has(q("CPFLINE1")));
    ASSERT_TRUE(commands.has(q("CPFLINEMSO")));

    // The dialog is confirmed as it opens; the viewer's text is read and
    // the viewer closed.
    QString viewerText;
    QString viewerTitle;
    bool customViewOnly = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (auto* d = qobject_cast<cpf::TFormCPFlineDlg*>(w)) {
                QTest::mouseClick(d->findChild<QPushButton*>(q("BitBtn1")), Qt::LeftButton);
            } else if (auto* v = qobject_cast<common::TFormViewer*>(w)) {
                viewerText = v->editor()->toPlainText();
                viewerTitle = v->windowTitle();
                customViewOnly = v->reportKind() == q("CUSTOM") && !v->findChild<QPushButton*>(q("SpeedButton1"))->isVisible();
                v->accept();
            }
        }
    });
    poll.start(20);
    shell::CommandContext cc{session, db(), prompt, nullptr, q("CPFLINE1"), {}};
    ASSERT_TRUE(commands.run(q("CPFLINE1"), cc));
    poll.stop();

    const QString path = QDir(reports.path()).filePath(q("DEMO COMPANY PTE LTD/202603/CPFLINE.TXT"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    for (QByteArray l : lines) {
        ASSERT_TRUE(l.endsWith('\r'));
        l.chop(1);
        EXPECT_EQ(l.size(), l.startsWith("DTM  335") ? 253 : 255) << l.constData();
    }
    EXPECT_TRUE(lines.first().startsWith("UNB  "));
    EXPECT_TRUE(lines.last().startsWith("RES  ZZ"));

    // The month's CPF, whole dollars, is the file's AV1 amount.
    const Money cpf = db::Query::scalar(db(), q("SELECT SUM(TOTAL_CPF - VOLCPFER - VOLCPFEE) FROM P_HTRX WHERE PERIOD='202603'")).asMoney();
    ASSERT_FALSE(cpf.isZero());
    EXPECT_TRUE(bytes.contains("MOA  AV1" + cpf.toString(0).toLatin1() + ' ')) << bytes.left(2000).constData();
    // Every demo employee with CPF this month has his account's line.
    int withCpf = 0;
    for (const QString& emp : app::DemoEmployeeCodes()) {
        const Money total = db::Query::scalar(db(), q("SELECT SUM(TOTAL_CPF) FROM P_HTRX WHERE PERIOD='202603' AND EMPCODE=:E"),
                                              {{q("E"), emp}}).asMoney();
        if (total.isZero())
            continue;
        ++withCpf;
        const QString account = common::SubmissionIdNumber(
            db::Query::scalar(db(), q("SELECT FUND_AC_NO FROM EMPLOYEE WHERE EMP_NO=:E"), {{q("E"), emp}}).asString(), false);
        EXPECT_TRUE(bytes.contains("NAD  PE " + account.leftJustified(9, QLatin1Char(' '), true).toLatin1())) << emp.toStdString();
    }
    EXPECT_GT(withCpf, 0);

    QString expectedText = QString::fromLatin1(bytes);
    expectedText.replace(q("\r\n"), q("\n"));
    expectedText.chop(1);
    EXPECT_EQ(viewerTitle, q("Report Viewer"));
    EXPECT_EQ(viewerText, expectedText);
    EXPECT_TRUE(customViewOnly);
}

VELTO_DB_TEST_SUITE(DemoCpfLineTest);

} // namespace demo_cpfline_test
