#include "shell/TFormLogin.h"

#include "common/employee_sql.h"
#include "common/leave_setup.h"
#include "common/query_condition.h"
#include "common/session.h"
#include "common/stored_settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "shell/TFormPassword.h"
#include "shell/password_store.h"
#include "shell/printer_catalog.h"

#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace velto::shell {

QString CycleCaption(const QString& cycle)
{
    if (cycle == QLatin1String("M"))
        return QStringLiteral("Mid");
    if (cycle.size() == 1 && cycle.at(0) >= QLatin1Char('1') && cycle.at(0) <= QLatin1Char('6'))
        return QStringLiteral("Week") + cycle;
    return QStringLiteral("End");
}

QString ShiftPeriod(const QString& period, int months)
{
    int year = period.left(4).toInt();
    int month = period.mid(4, 2).toInt();
    if (month < 1 || month > 12)
        return period;
    month += months;
    while (month > 12) {
        month -= 12;
        ++year;
    }
    while (month < 1) {
        month += 12;
        --year;
    }
    return QStringLiteral("%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

namespace {

bool loginValidPeriod(const QString& p)
{
    if (p.size() != 6)
        return false;
    for (const QChar c : p)
        if (!c.isDigit())
            return false;
    const int m = p.mid(4, 2).toInt();
    return m >= 1 && m <= 12;
}

} // namespace

TFormLogin::TFormLogin(common::Session& session, QWidget* parent)
    : QDialog(parent), session_(session), db_(session.database())
{
    setObjectName(QStringLiteral("FormLogin"));
    setWindowTitle(QStringLiteral("Login"));
    setModal(true);

    editUser_ = new QLineEdit(this);
    editUser_->setObjectName(QStringLiteral("EditUser"));
    editUser_->setMaxLength(8);
    editUser_->setText(QStringLiteral("MASTER"));
    connect(editUser_, &QLineEdit::textEdited, this, &TFormLogin::onUserTextEdited);

    editPwd_ = new QLineEdit(this);
    editPwd_->setObjectName(QStringLiteral("EditPwd"));
    editPwd_->setEchoMode(QLineEdit::Password);

    editPeriod_ = new QLineEdit(this);
    editPeriod_->setObjectName(QStringLiteral("EditPeriod"));
    editPeriod_->setMaxLength(6);
    editPeriod_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), editPeriod_));
    spinUp_ = new QToolButton(this);
    spinUp_->setObjectName(QStringLiteral("SpinPeriodUp"));
    spinUp_->setArrowType(Qt::UpArrow);
    spinDown_ = new QToolButton(this);
    spinDown_->setObjectName(QStringLiteral("SpinPeriodDown"));
    spinDown_->setArrowType(Qt::DownArrow);
    // The spin buttons are worked by the mouse; Tab and Enter pass them by.
    spinUp_->setFocusPolicy(Qt::NoFocus);
    spinDown_->setFocusPolicy(Qt::NoFocus);
    connect(spinUp_, &QToolButton::clicked, this, [this] { shiftPeriod(1); });
    connect(spinDown_, &QToolButton::clicked, this, [this] { shiftPeriod(-1); });

    editCycle_ = new QComboBox(this);
    editCycle_->setObjectName(QStringLiteral("EditCycle"));
    editCycle_->setEditable(true);
    editCycle_->setInsertPolicy(QComboBox::NoInsert);
    fillCycles();
    editCycle_->setCurrentIndex(0);

    btnLogin_ = new QPushButton(QStringLiteral("&Login"), this);
    btnLogin_->setObjectName(QStringLiteral("BtnLogin"));
    btnLogin_->setDefault(true);
    btnLogout_ = new QPushButton(QStringLiteral("&Logout"), this);
    btnLogout_->setObjectName(QStringLiteral("BtnLogout"));
    btnCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel_->setObjectName(QStringLiteral("BtnCancel"));
    btnCancel_->setVisible(false);
    btnChangePassword_ = new QPushButton(QStringLiteral("Change Password"), this);
    btnChangePassword_->setObjectName(QStringLiteral("BtnChangePassword"));
    connect(btnLogin_, &QPushButton::clicked, this, &TFormLogin::onLogin);
    connect(btnLogout_, &QPushButton::clicked, this, &TFormLogin::onLogout);
    connect(btnCancel_, &QPushButton::clicked, this, &TFormLogin::onCancel);
    connect(btnChangePassword_, &QPushButton::clicked, this, &TFormLogin::changePassword);

    for (QWidget* w : {static_cast<QWidget*>(editUser_), static_cast<QWidget*>(editPwd_),
                       static_cast<QWidget*>(editPeriod_), static_cast<QWidget*>(editCycle_)})
        w->installEventFilter(this);

    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(editPeriod_);
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    spin->addWidget(spinUp_);
    spin->addWidget(spinDown_);
    periodRow->addLayout(spin);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User ID"), editUser_);
    form->addRow(QStringLiteral("Password"), editPwd_);
    form->addRow(QStringLiteral("Period"), periodRow);
    form->addRow(QStringLiteral("Cycle"), editCycle_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnLogin_);
    buttons->addWidget(btnLogout_);
    buttons->addWidget(btnCancel_);
    buttons->addWidget(btnChangePassword_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void TFormLogin::fillCycles()
{
    QStringList codes = {QStringLiteral("E"), QStringLiteral("M")};
    if (!session_.WeeklyDisabled)
        for (int i = 1; i <= 5; ++i)
            codes << QString::number(i);
    editCycle_->clear();
    editCycle_->addItems(codes);
}

void TFormLogin::setReloginMode(bool on)
{
    relogin_ = on;
    editUser_->setEnabled(!on);
    btnCancel_->setVisible(on);
    if (on) {
        editUser_->setText(session_.UserId);
        editPwd_->setText(session_.LogonPassword);
        if (rememberedUser_.isEmpty())
            rememberedUser_ = session_.UserId;
    }
}

QString TFormLogin::period() const
{
    return editPeriod_->text();
}

QString TFormLogin::cycle() const
{
    return editCycle_->currentText();
}

QString TFormLogin::userId() const
{
    return editUser_->text().trimmed();
}

void TFormLogin::showEvent(QShowEvent* e)
{
    loggedOn_ = false;
    closing_ = false;
    if (!relogin_ && !firstShowDone_) {
        editCycle_->setCurrentIndex(0);
        editPwd_->clear();
        rememberedUser_ = userId();
        firstShowDone_ = true;
    }
    if (!editPeriod_->text().trimmed().isEmpty() && !session_.EditPeriod.isEmpty()) {
        editPeriod_->setText(session_.EditPeriod);
        editCycle_->setCurrentText(session_.EditCycle);
    } else if (editPeriod_->text().trimmed().isEmpty()) {
        editPeriod_->setText(QDate::currentDate().toString(QStringLiteral("yyyyMM")));
        editCycle_->setCurrentIndex(0);
    }
    if (editUser_->isEnabled())
        editUser_->setFocus();
    attempts_ = 1;
    rememberedPeriod_ = period();
    rememberedCycle_ = cycle();
    QDialog::showEvent(e);
}

bool TFormLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == editPeriod_ && key->key() == Qt::Key_PageUp) {
            shiftPeriod(1);
            return true;
        }
        if (watched == editPeriod_ && key->key() == Qt::Key_PageDown) {
            shiftPeriod(-1);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress && (watched == editUser_ || watched == editPwd_)) {
        auto* edit = static_cast<QLineEdit*>(watched);
        QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (event->type() == QEvent::FocusOut && watched == editPeriod_ && isVisible() && !closing_) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            periodLeft();
    }
    return QDialog::eventFilter(watched, event);
}

void TFormLogin::onUserTextEdited(const QString& text)
{
    const QString upper = text.toUpper();
    if (upper != text) {
        const int pos = editUser_->cursorPosition();
        editUser_->setText(upper);
        editUser_->setCursorPosition(pos);
    }
    db::Query q(db_, QStringLiteral("SELECT PERIOD, CYCLE FROM PASS WHERE ID = :ID"));
    q.bind(QStringLiteral("ID"), upper.trimmed());
    q.open();
    if (q.eof())
        return;
    const QString p = q.text(QStringLiteral("PERIOD"));
    if (p.trimmed().isEmpty()) {
        editPeriod_->setText(QString::number(QDate::currentDate().year()) + QStringLiteral("01"));
        editCycle_->setCurrentText(QStringLiteral("E"));
    } else {
        editPeriod_->setText(p);
        editCycle_->setCurrentText(q.text(QStringLiteral("CYCLE")));
    }
}

void TFormLogin::periodLeft()
{
    const int month = period().mid(4, 2).toInt();
    if (month < 1 || month > 12)
        ui::prompt().error(QStringLiteral("Invalid Period !"));
}

void TFormLogin::shiftPeriod(int months)
{
    editPeriod_->setText(ShiftPeriod(period(), months));
}

void TFormLogin::onLogout()
{
    leaving_ = true;
    done(QDialog::Rejected);
}

void TFormLogin::onCancel()
{
    leaving_ = true;
    editPeriod_->setText(rememberedPeriod_);
    editCycle_->setCurrentText(rememberedCycle_);
    done(QDialog::Rejected);
}

TFormLogin::Credential TFormLogin::identify(const QString& id, const QString& typed)
{
    Credential c;
    c.userId = id;
    c.typed = typed;
    const QString method = session_.PasswordMethod;

    db::Query sys(db_, QStringLiteral("SELECT RID, [LOG], PASSWORD FROM SYSCONT WHERE USERID = :U"));
    sys.bind(QStringLiteral("U"), id);
    for (sys.open(); !sys.eof(); sys.next()) {
        const QString stored = sys.text(QStringLiteral("PASSWORD"));
        if (!typed.isEmpty() && VerifyStoredPassword(stored, typed, method)) {
            c.kind = Kind::SystemControl;
            c.matches = true;
            c.legacy = !IsHashedPassword(stored);
            c.rid = sys.integer(QStringLiteral("RID"));
            c.log = sys.text(QStringLiteral("LOG"));
            return c;
        }
    }

    db::Query user(db_, QStringLiteral("SELECT RID, PASSWORD FROM PASS WHERE ID = :ID"));
    user.bind(QStringLiteral("ID"), id);
    user.open();
    if (!user.eof()) {
        const QString stored = user.text(QStringLiteral("PASSWORD"));
        c.kind = Kind::User;
        c.rid = user.integer(QStringLiteral("RID"));
        c.matches = !typed.isEmpty() && VerifyStoredPassword(stored, typed, method);
        c.legacy = !IsHashedPassword(stored);
        return c;
    }

    if (id == QLatin1String("MASTER")) {
        c.kind = Kind::Master;
        c.matches = MatchesMasterPassword(db_, typed, method);
        c.legacy = !IsHashedPassword(StoredMasterPassword(db_));
        return c;
    }
    const QString maintenance = MaintenanceUserId();
    if (!maintenance.isEmpty() && id == maintenance) {
        c.kind = Kind::Maintenance;
        c.matches = MatchesSecret(typed, MaintenancePassword());
    }
    return c;
}

void TFormLogin::onLogin()
{
    try {
        const QString typedCycle = cycle();
        QStringList codes;
        for (int i = 0; i < editCycle_->count(); ++i)
            codes << editCycle_->itemText(i);
        if (!codes.contains(typedCycle)) {
            ui::prompt().error(typedCycle + QStringLiteral(" cycle is not a valid value."));
            return;
        }

        const QString id = userId();
        // A first logon, or one after the password expired, changes the
        // password before it is checked.
        db::Query q(db_, QStringLiteral("SELECT ACCESS_DATE, EXPIRED_DATE, RENEW_PERIOD FROM PASS WHERE ID = :ID"));
        q.bind(QStringLiteral("ID"), id);
        q.open();
        if (!q.eof()) {
            const QDate access = q.date(QStringLiteral("ACCESS_DATE"));
            const QDate expired = q.date(QStringLiteral("EXPIRED_DATE"));
            const qint64 renew = q.integer(QStringLiteral("RENEW_PERIOD"));
            q.close();
            if (!access.isValid() || (expired.isValid() && QDate::currentDate() > expired && renew > 0))
                changePassword();
        }

        const Credential c = identify(id, editPwd_->text());
        bool failed = false;
        switch (c.kind) {
        case Kind::SystemControl:
            break;
        case Kind::User:
        case Kind::Master:
            if (!c.matches) {
                ui::prompt().error(QStringLiteral("Invalid Password !"));
                failed = true;
            }
            break;
        case Kind::Maintenance:
            failed = !c.matches;
            break;
        case Kind::None:
            ui::prompt().error(QStringLiteral("Invalid ID !"));
            failed = true;
            break;
        }
        if (!failed) {
            pending_ = c;
            done(QDialog::Accepted);
            return;
        }
        if (attempts_ >= attemptLimit_) {
            leaving_ = true;
            editUser_->clear();
            done(QDialog::Rejected);
        }
        ++attempts_;
    } catch (const velto::Error& e) {
        ui::prompt().error(e.message());
    }
}

void TFormLogin::changePassword()
{
    const QString id = userId();
    PasswordTarget target;
    bool userFlag = true;
    if (id == QLatin1String("MASTER")) {
        target = PasswordTarget::master();
        userFlag = false;
    } else {
        const db::Value sysRid = db::Query::scalar(db_, QStringLiteral("SELECT RID FROM SYSCONT WHERE USERID = :U"),
                                                   {{QStringLiteral("U"), id}});
        if (!sysRid.isNull()) {
            target = PasswordTarget::systemControl(sysRid.asInt());
        } else {
            const db::Value rid = db::Query::scalar(db_, QStringLiteral("SELECT RID FROM PASS WHERE ID = :ID"),
                                                    {{QStringLiteral("ID"), id}});
            if (rid.isNull()) {
                ui::prompt().error(QStringLiteral("Please enter correct Userid !"));
                return;
            }
            if (db_.columnExists(QStringLiteral("PASS"), QStringLiteral("CHG_PWD_DATE"))) {
                const QDate changed =
                    db::Query::scalar(db_, QStringLiteral("SELECT CHG_PWD_DATE FROM PASS WHERE RID = :RID"),
                                      {{QStringLiteral("RID"), rid}})
                        .asDate();
                if (changed.isValid() && changed == QDate::currentDate()) {
                    ui::prompt().error(QStringLiteral(
                        "You have changed the password today,please change the password on the next working day"));
                    return;
                }
            }
            target = PasswordTarget::user(rid.asInt());
        }
    }
    TFormPassword dlg(db_, this);
    dlg.setChangeMode(true);
    dlg.setUserFlag(userFlag);
    dlg.setTarget(target);
    dlg.setPasswordMethod(session_.PasswordMethod);
    dlg.setSession(&session_);
    dlg.exec();
    editPwd_->setText(dlg.newPassword());
}

void TFormLogin::done(int r)
{
    Q_UNUSED(r);
    if (closing_) {
        QDialog::done(loggedOn_ ? QDialog::Accepted : QDialog::Rejected);
        return;
    }
    bool allow = false;
    try {
        allow = closeCheck();
    } catch (const velto::Error& e) {
        loggedOn_ = false;
        ui::prompt().error(e.message());
    }
    pending_ = Credential();
    if (!allow)
        return;
    closing_ = true;
    btnCancel_->setVisible(false);
    QDialog::done(loggedOn_ ? QDialog::Accepted : QDialog::Rejected);
}

bool TFormLogin::closeCheck()
{
    printerFound_ = true;
    loggedOn_ = false;
    bool allow = false;

    if (cycle().trimmed().isEmpty()) {
        ui::prompt().error(QStringLiteral("Invalid blank Login cycle!"));
        if (!leaving_) {
            finishChecks();
            return false;
        }
    }

    if (leaving_) {
        allow = true;
    } else if (!loginValidPeriod(period())) {
        // Every later step reads the period; an unreadable one stops here.
        ui::prompt().error(QStringLiteral("Invalid Period !"));
    } else {
        const QString id = userId();
        const QString typed = editPwd_->text();
        // The remembered user's last session is over.
        db::Query::run(db_, QStringLiteral("UPDATE PASS SET [LOCK] = 'F' WHERE ID = :ID"),
                       {{QStringLiteral("ID"), rememberedUser_}});
        session_.PrinterIndex = -1;
        session_.UserEmployeeSql = common::UserEmployeeSql(id);
        session_.PrinterName.clear();
        session_.CareerRights.clear();
        session_.UserRole.clear();

        const Credential c = (pending_.kind != Kind::None && pending_.userId == id && pending_.typed == typed)
                                 ? pending_
                                 : identify(id, typed);

        if (c.kind == Kind::SystemControl) {
            if (typed == QLatin1String("DUMMY")) {
                ui::prompt().error(QStringLiteral("DUMMY Password not allowed!"));
            } else {
                session_.UserRole = c.log == QLatin1String("ADMIN")   ? QStringLiteral("SYSCON")
                                    : c.log == QLatin1String("SUSER") ? QStringLiteral("SUSER")
                                                                      : QStringLiteral("AUDIT");
                logOnUnfiltered(c, id, true);
                allow = true;
            }
        } else if ((c.kind == Kind::Master || c.kind == Kind::Maintenance) && c.matches) {
            logOnUnfiltered(c, id, false);
            allow = true;
        } else {
            allow = logOnOrdinaryUser(c);
        }
    }

    {
        const db::Value format = db::Query::scalar(
            db_, QStringLiteral("SELECT G_DATEFORMAT FROM PAYPARA1 WHERE YEAR = :Y"),
            {{QStringLiteral("Y"), period().left(4)}});
        if (!format.isNull() && !format.asString().trimmed().isEmpty())
            session_.ShortDateFormat = format.asString().trimmed();
    }
    if (loggedOn_) {
        try {
            ApplyLoginEmployeeFilter();
        } catch (...) {
            loggedOn_ = false;
            throw;
        }
    } else if (attempts_ > attemptLimit_) {
        allow = true;
    }
    finishChecks();
    return allow;
}

bool TFormLogin::logOnOrdinaryUser(const Credential& c)
{
    const QString id = userId();
    db::Query q(db_, QStringLiteral("SELECT * FROM PASS WHERE ID = :ID"));
    q.bind(QStringLiteral("ID"), id);
    q.open();
    if (q.eof()) {
        ui::prompt().error(QStringLiteral("Unauthorized user"));
        editUser_->setFocus();
        return false;
    }
    const qint64 rid = q.integer(QStringLiteral("RID"));
    const QDate expired = q.date(QStringLiteral("EXPIRED_DATE"));
    const QDate access = q.date(QStringLiteral("ACCESS_DATE"));
    if (expired.isValid() && access.isValid() && expired < access) {
        ui::prompt().error(QStringLiteral("Password already expired !"));
        return false;
    }
    if (q.hasColumn(QStringLiteral("ACCESSNUM")))
        db::Query::run(db_, QStringLiteral("UPDATE PASS SET ACCESSNUM = 0 WHERE RID = :RID"),
                       {{QStringLiteral("RID"), rid}});
    if (!c.matches) {
        ui::prompt().error(QStringLiteral("Invalid Password!"));
        editPwd_->setFocus();
        return false;
    }
    if (q.text(QStringLiteral("LOCK")) == QLatin1String("T") &&
        !ui::prompt().confirm(QStringLiteral("System found the userid never logout, Please Yes to continue."))) {
        editUser_->setText(rememberedUser_);
        return false;
    }

    // The filters are built before the session is touched, so that a
    // profile that cannot be used leaves the session as it was.
    common::QueryConditionContext ctx;
    ctx.period = period();
    // Dates typed into the profiles are read in the company's date format,
    // the program's date format once the logon is through.
    const QString companyFormat = common::QtDateFormatOf(
        db::Query::scalar(db_, QStringLiteral("SELECT G_DATEFORMAT FROM PAYPARA1 WHERE YEAR = :Y"),
                          {{QStringLiteral("Y"), period().left(4)}})
            .asString());
    if (!companyFormat.isEmpty())
        ctx.dateFormat = companyFormat;
    common::SqlFilter profile;
    common::SqlFilter hideCondition;
    common::SqlFilter hiddenProfile;
    try {
        if (q.text(QStringLiteral("QUERY")) == QLatin1String("T")) {
            profile = common::BuildUserQueryFilter(db_, QStringLiteral("PQUERY"), id, QStringLiteral("EMPLOYEE"), ctx)
                          .trimmed();
            if (profile.isEmpty()) {
                ui::prompt().error(QStringLiteral("Invalid blank Query profile!"));
                return false;
            }
        }
        const QString hideWage = q.text(QStringLiteral("HIDEWAGE"));
        if (hideWage == QLatin1String("T")) {
            hideCondition = common::HideWageFilter(hideWage);
        } else if (hideWage == QLatin1String("Q")) {
            const common::SqlFilter hidden =
                common::BuildUserQueryFilter(db_, QStringLiteral("CQUERY"), id, QStringLiteral("F"), ctx).trimmed();
            if (hidden.isEmpty()) {
                ui::prompt().error(QStringLiteral("Invalid blank Query profile!"));
                return false;
            }
            hideCondition = common::NegatedFilterClause(hidden);
            hiddenProfile = hidden;
        }
    } catch (const common::QueryConditionError& e) {
        ui::prompt().error(e.message());
        return false;
    }

    session_.HideWage = q.text(QStringLiteral("HIDEWAGE"));
    session_.ViewOnly = q.text(QStringLiteral("VIEWDATA"));
    session_.LockBasic = q.text(QStringLiteral("LOCK_BASIC")) == QLatin1String("T");
    session_.AuditFlag = QStringLiteral("T");
    session_.EmployeeFilter.clear();
    session_.UserId = id;
    session_.AccessLock = q.text(QStringLiteral("ACCESS_LOCK")) == QLatin1String("T") ? q.text(QStringLiteral("EMPID"))
                                                                                       : QStringLiteral("@!$");
    session_.PrinterName = q.text(QStringLiteral("PRINTERNAME"));
    session_.CareerRights = q.text(QStringLiteral("ENABLED_CAREER"));
    session_.AllowView = (q.hasColumn(QStringLiteral("ALLOW_VIEW")) &&
                          q.text(QStringLiteral("ALLOW_VIEW")) == QLatin1String("T"))
                             ? QStringLiteral("T")
                             : QStringLiteral("F");
    session_.QueryProfileFilter = profile;
    session_.HideWageCondition = hideCondition;
    session_.HideWageQueryCondition = hiddenProfile;
    session_.AutoPromptReport = q.text(QStringLiteral("ENABLED_AUTO")) == QLatin1String("T");

    if (!q.text(QStringLiteral("PRINTER")).isEmpty()) {
        printerFound_ = false;
        if (PrinterCatalog* printers = printerCatalog()) {
            const QStringList names = printers->printerNames();
            const int index = names.indexOf(session_.PrinterName);
            if (index >= 0) {
                printers->setCurrentPrinter(index);
                printerFound_ = true;
                session_.PrinterIndex = qint16(index);
            }
        }
    }

    db::Query::run(db_,
                   QStringLiteral("UPDATE PASS SET PERIOD = :P, CYCLE = :C, [LOCK] = 'T', APPLYPWD = 'T', "
                                  "ACCESS_DATE = :D WHERE RID = :RID"),
                   {{QStringLiteral("P"), period()},
                    {QStringLiteral("C"), cycle()},
                    {QStringLiteral("D"), QDate::currentDate()},
                    {QStringLiteral("RID"), rid}});
    upgradeLegacyPassword(c);
    loggedOn_ = true;
    return true;
}

// Administrators, MASTER and the maintenance user see every employee and
// every wage.
void TFormLogin::logOnUnfiltered(const Credential& c, const QString& id, bool viewOnly)
{
    session_.HideWage = QStringLiteral("N");
    session_.ViewOnly = viewOnly ? QStringLiteral("T") : QStringLiteral("N");
    session_.AuditFlag = QStringLiteral("T");
    session_.QueryProfileFilter.clear();
    session_.HideWageCondition.clear();
    session_.HideWageQueryCondition.clear();
    session_.AutoPromptReport = false;
    session_.EmployeeFilter.clear();
    session_.UserId = id;
    upgradeLegacyPassword(c);
    loggedOn_ = true;
}

void TFormLogin::upgradeLegacyPassword(const Credential& c)
{
    if (!c.matches || !c.legacy || c.typed.isEmpty())
        return;
    switch (c.kind) {
    case Kind::User:
        db::Query::run(db_, QStringLiteral("UPDATE PASS SET PASSWORD = :P WHERE RID = :RID"),
                       {{QStringLiteral("P"), HashPassword(c.typed)}, {QStringLiteral("RID"), c.rid}});
        break;
    case Kind::SystemControl:
        db::Query::run(db_, QStringLiteral("UPDATE SYSCONT SET PASSWORD = :P WHERE RID = :RID"),
                       {{QStringLiteral("P"), HashPassword(c.typed)}, {QStringLiteral("RID"), c.rid}});
        break;
    case Kind::Master:
        StoreMasterPassword(db_, c.typed);
        break;
    case Kind::Maintenance:
    case Kind::None:
        break;
    }
}

void TFormLogin::finishChecks()
{
    if (!printerFound_)
        ui::prompt().info(QStringLiteral("System is unable to locate your application printer\n\rplease logon to the "
                                         "user password profile to configure the printer setting!"));
    PrinterCatalog* printers = printerCatalog();
    if (!printers || printers->printerNames().isEmpty())
        ui::prompt().info(QStringLiteral("System is unable to locate default printer!"));
}

void TFormLogin::ApplyLoginEmployeeFilter()
{
    if (common::GetCustomSetting(db_, QStringLiteral("CUSTOMID1"), QStringLiteral("NARVOLD")) ==
        QLatin1String("NARVOLD"))
        session_.QueryProfileFilter.appendText(QStringLiteral(" and (branch_code<>'SECOND' or branch_code is Null) "));

    session_.setPeriod(period());
    const int year = period().left(4).toInt();
    db::Query range(db_, QStringLiteral("SELECT MAX(END_DATE) AS END_DATE, MIN(START_DATE) AS START_DATE FROM PGRP_TRX "
                                        "WHERE YEAR = :YEAR AND PAY_GROUP NOT IN ('LEAVE', 'CLAIM', 'ECLAIM')"));
    range.bind(QStringLiteral("YEAR"), year);
    range.open();
    const QDate start = range.eof() ? QDate() : range.date(QStringLiteral("START_DATE"));
    const QDate end = range.eof() ? QDate() : range.date(QStringLiteral("END_DATE"));
    session_.YearStart = start.isValid() ? start : QDate(year, 1, 1);
    session_.YearEnd = end.isValid() ? end : QDate(year, 12, 31);

    session_.LeaveSetupKey = common::FindLeaveSetup(session_, period());
    session_.LogonPassword = editPwd_->text();

    if (relogin_ && reloginHost_) {
        reloginHost_->runLoginInitialisation(session_.UserId, ReloginInitialisationSql());
        reloginHost_->setEmployeeQuery(ReloginEmployeeSql(session_.UserId, session_.QueryProfileFilter));
    }
}

common::SqlFilter ReloginInitialisationSql()
{
    return common::SqlFilter::constant(QStringLiteral(
        "SELECT ORIGINAL_HIRED_DATE,FUND_INITIAL,EMPLOYEE.EMP_NO,EMPLOYEE.TERMINATION_DATE,DOB,INC_DATE,IS_SOCSO_OLD,"
        "PR_APPROVE_DATE,CATEGORY_CODE,LOCAL_CURR_CODE,FCURR_CODE,EMPLOYEE.PAY_GROUP,EMPLOYEE.HIRED_DATE,"
        "EMPLOYEE.LAST_PAYMENT_DATE,FUND_LEVY FROM EMPLOYEE"));
}

common::SqlFilter ReloginEmployeeSql(const QString& userId, const common::SqlFilter& queryProfile)
{
    common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(
        "SELECT ORIGINAL_HIRED_DATE,FUND_INITIAL,EMPLOYEE.EMP_NO,EMPLOYEE.TERMINATION_DATE,DOB,INC_DATE,IS_SOCSO_OLD,"
        "PR_APPROVE_DATE,CATEGORY_CODE,EMPLOYEE.LOCAL_CURR_CODE,EMPLOYEE.FCURR_CODE,EMPLOYEE.PAY_GROUP,"
        "EMPLOYEE.HIRED_DATE,EMPLOYEE.LAST_PAYMENT_DATE,FUND_LEVY "));
    // The profile without its leading "and", as the first condition.
    common::SqlFilter condition = queryProfile.trimmed();
    if (condition.sql.startsWith(QLatin1String("and"), Qt::CaseInsensitive) &&
        (condition.sql.size() == 3 || !condition.sql.at(3).isLetterOrNumber()))
        condition.sql = condition.sql.mid(3);
    const bool blank = condition.sql.trimmed().isEmpty();
    if (queryProfile.mentions(QStringLiteral("EMPSERV."))) {
        f.appendText(QStringLiteral("FROM EMPLOYEE,EMPSERV "));
        if (!blank) {
            f.appendText(QStringLiteral("WHERE EMPLOYEE.EMP_NO=EMPSERV.EMP_NO and EMPSERV.USERID=") +
                         f.addParam(userId) + QStringLiteral(" and "));
            f.append(condition);
        }
    } else {
        f.appendText(QStringLiteral("FROM EMPLOYEE "));
        if (!blank) {
            f.appendText(QStringLiteral("WHERE "));
            f.append(condition);
        }
    }
    return f;
}

bool TFormLogin::run()
{
    leaving_ = false;
    exec();
    if (loginValidPeriod(period()))
        session_.setPeriod(period());
    session_.EditCycle = cycle();
    return loggedOn_;
}

bool RunLoginDialog(TFormLogin& dialog)
{
    return dialog.run();
}

} // namespace velto::shell
