#include "shell/TSplashForm.h"

#include "platform/ui/prompt.h"

#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QVBoxLayout>

namespace velto::shell {

common::SqlFilter SplashEmployeeSql(const common::SqlFilter& queryProfile)
{
    common::SqlFilter sql = common::SqlFilter::constant(QStringLiteral(
        "SELECT ORIGINAL_HIRED_DATE,FUND_INITIAL,EMPLOYEE.FCURR_CODE,EMPLOYEE.EMP_NO,EMPLOYEE.TERMINATION_DATE,DOB,"
        "INC_DATE,IS_SOCSO_OLD,PR_APPROVE_DATE,CATEGORY_CODE,\n"
        "DIVISION_CODE,LOCAL_CURR_CODE,EMPLOYEE.PAY_GROUP,EMPLOYEE.HIRED_DATE,EMPLOYEE.LAST_PAYMENT_DATE,FUND_LEVY\n"
        "FROM EMPLOYEE \n"));
    const common::SqlFilter profile = queryProfile.trimmed();
    if (!profile.mentions(QStringLiteral("EMPSERV.")) && !profile.sql.isEmpty()) {
        common::SqlFilter condition = profile;
        condition.sql = condition.sql.mid(4);   // its leading "AND "
        sql.appendText(QStringLiteral("WHERE "));
        sql.append(condition);
    }
    return sql;
}

TSplashForm::TSplashForm(const QString& programFolder, ui::Prompt& prompt, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SplashForm"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(385, 412);
    auto* layout = new QVBoxLayout(this);
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Image1"));
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setScaledContents(true);
    layout->addWidget(picture_, 1);
    gauge_ = new QProgressBar(this);
    gauge_->setObjectName(QStringLiteral("Gauge1"));
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    layout->addWidget(gauge_);
    auto* comments = new QLabel(QStringLiteral("Comments"), this);
    comments->setObjectName(QStringLiteral("Comments"));
    layout->addWidget(comments);
    auto* loading = new QLabel(QStringLiteral("Loading..."), this);
    loading->setObjectName(QStringLiteral("Loading"));
    layout->addWidget(loading);

    // The logo is the installation's own decoration: without it the window
    // works as well, and nothing is said at a logon.
    Q_UNUSED(prompt);
    QPixmap logo;
    if (logo.load(QDir(programFolder).filePath(QStringLiteral("IMAGE/LOGOHR.BMP"))))
        picture_->setPixmap(logo);
}

void TSplashForm::setRowsDone(int done)
{
    const int percent = rowCount_ > 0 ? int(qint64(done) * 100 / rowCount_) : 100;
    gauge_->setValue(std::clamp(percent, 0, 100));
}

void TSplashForm::finish() { gauge_->setValue(100); }

} // namespace velto::shell
