// The splash window's employee query and gauge.
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/logon/forms/TSplashForm.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

const QString base = QStringLiteral(
    "SELECT ORIGINAL_HIRED_DATE,FUND_INITIAL,EMPLOYEE.FCURR_CODE,EMPLOYEE.EMP_NO,EMPLOYEE.TERMINATION_DATE,DOB,"
    "INC_DATE,IS_SOCSO_OLD,PR_APPROVE_DATE,CATEGORY_CODE,\n"
    "DIVISION_CODE,LOCAL_CURR_CODE,EMPLOYEE.PAY_GROUP,EMPLOYEE.HIRED_DATE,EMPLOYEE.LAST_PAYMENT_DATE,FUND_LEVY\n"
    "FROM EMPLOYEE \n");

TEST(SplashEmployeeSql, ProfileConditionsOnEmployeeColumnsOnly)
{
    EXPECT_EQ(shell::SplashEmployeeSql({}).sql, base);
    EXPECT_EQ(shell::SplashEmployeeSql(common::SqlFilter::constant(QStringLiteral("   "))).sql, base);

    common::SqlFilter profile;
    profile.appendText(QStringLiteral(" AND (EMPLOYEE.DEPARTMENT_CODE = "));
    const QString ref = profile.addParam(QStringLiteral("HR"));
    profile.appendText(ref + QStringLiteral(")"));
    const common::SqlFilter sql = shell::SplashEmployeeSql(profile);
    EXPECT_EQ(sql.sql, base + QStringLiteral("WHERE (EMPLOYEE.DEPARTMENT_CODE = :SF_1)"));
    ASSERT_EQ(sql.params.size(), 1);
    EXPECT_EQ(sql.params[0].second.asString(), QStringLiteral("HR"));

    // A profile on the user's EMPSERV rows is not applied: the query does
    // not join them.
    common::SqlFilter service;
    service.appendText(QStringLiteral("AND EMPSERV.DEPARTMENT = "));
    service.appendText(service.addParam(QStringLiteral("HR")));
    EXPECT_EQ(shell::SplashEmployeeSql(service).sql, base);
}

TEST(TSplashForm, GaugeAndMissingPicture)
{
    QTemporaryDir dir;
    ui::ScriptedPrompt prompt;
    {
        shell::TSplashForm splash(dir.path(), prompt);
        // No picture: nothing is said, the window works without it.
        EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(splash.picture()->pixmap().isNull());
        splash.setRowCount(3);
        splash.setRowsDone(1);
        EXPECT_EQ(splash.gauge()->value(), 33);
        splash.setRowsDone(3);
        EXPECT_EQ(splash.gauge()->value(), 100);
        splash.setRowsDone(7);
        EXPECT_EQ(splash.gauge()->value(), 100);
        EXPECT_EQ(splash.size(), QSize(385, 412));
    }
    QDir(dir.path()).mkpath(QStringLiteral("IMAGE"));
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("IMAGE/LOGOHR.BMP")), "BMP"));
    prompt.clear();
    shell::TSplashForm splash(dir.path(), prompt);
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_FALSE(splash.picture()->pixmap().isNull());
    splash.setRowCount(0);
    splash.setRowsDone(0);
    EXPECT_EQ(splash.gauge()->value(), 100);
}

} // namespace
} // namespace velto::test
