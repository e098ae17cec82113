#include "acceptance.h"

#include "program_start.h"

#include "common/session/cipher.h"
#include "common/session/settings_file.h"
#include "shell/company/company_store.h"
#include "shell/company/forms/TFormCompany.h"
#include "shell/logon/forms/TFormLogin.h"
#include "module/forms/module_dispatch.h"
#include "shell/main/main_menu.h"
#include "shell/users/forms/TFormNewPassword.h"
#include "shell/users/forms/TFormPass.h"
#include "shell/users/forms/TFormPassword.h"

#include <QComboBox>
#include <QDialog>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <atomic>

#ifndef VELTO_MAKE_TEMPLATE_EXE
#error "the installer tool's path is given by the build"
#endif
#ifndef VELTO_PROGRAM_DIR
#error "the program folder (beside the module library) is given by the build"
#endif

namespace velto::acceptance {

namespace {

// The installation's secrets, as its set-up writes them.
constexpr const char* CipherKey = "QW3RTZ8";
constexpr const char* ArchivePassword = "tmpl-Pw-91";

QString installationSettings(const QString& dataFolder)
{
    const QString key = QLatin1String(CipherKey);
    return QStringLiteral("[PATH]\nDIR=%1\n[SECURITY]\nCIPHERKEY=%2\nDEFAULT_DB_PASSWORD=%3\n")
        .arg(dataFolder, key, common::DesEncipherHex(QLatin1String(ArchivePassword), key));
}

void writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(text.toUtf8());
}

} // namespace

AcceptanceTest::AcceptanceTest() = default;
AcceptanceTest::~AcceptanceTest() = default;

void AcceptanceTest::SetUp()
{
    DbTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
    data_ = dir_.filePath(QStringLiteral("data/"));
    QDir().mkpath(data_);
    prompt_ = std::make_unique<ui::ScriptedPrompt>();
    scope_ = std::make_unique<QObject>();
    writeSettings();
    installTemplateArchives();
}

void AcceptanceTest::TearDown()
{
    scope_.reset();
    // Every window goes before the databases it holds open.
    windows_.reset();
    if (isPg()) {
        const shell::CompanyLocation location = shell::CompanyLocation::fromSettings(common::settings());
        db::ConnectionSettings server = db().settings();
        server.schema.clear();
        for (const QString& code : createdCodes_)
            db::Database::dropPgDatabase(server, location.companyDatabaseName(code));
        db::Database::dropPgDatabase(server, base_);
        db::Database::dropPgDatabase(server, base_ + QLatin1String("_share_folder"));
    }
    common::setSettings(common::SettingsFile());
    qunsetenv("VELTO_INI");
    prompt_.reset();
    DbTest::TearDown();
}

void AcceptanceTest::writeSettings()
{
    QString text = installationSettings(data_);
    if (isPg()) {
        static std::atomic<int> seq{0};
        base_ = QStringLiteral("vtac_%1_%2").arg(QCoreApplication::applicationPid()).arg(seq++);
        const db::ConnectionSettings server = db().settings();
        text += QStringLiteral("[SETTING]\nSERVERTYPE=REMOTE\n[SERVER]\nHOST=%1\nPORT=%2\nUSER=%3\nDATABASE=%4\n")
                    .arg(server.host)
                    .arg(server.port)
                    .arg(server.user, base_);
    }
    const QString ini = dir_.filePath(QStringLiteral("VELTO.ini"));
    writeFile(ini, text);
    common::setSettings(common::SettingsFile::loadFile(ini, dir_.path()));
    // The module library reads the installation's settings itself: it
    // finds this installation's file as the program's own.
    qputenv("VELTO_INI", QFile::encodeName(ini));
}

// The archives the installer tool makes beside the program, made once per
// test program and copied into each installation's data folder.
void AcceptanceTest::installTemplateArchives()
{
    static QTemporaryDir made;
    static bool ok = false;
    const QStringList archives = {QStringLiteral("ZEM8DATA.ZIP"), QStringLiteral("ZEM8DICT.ZIP")};
    if (!ok) {
        writeFile(made.filePath(QStringLiteral("VELTO.ini")), installationSettings(data_));
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELTO_INI"), made.filePath(QStringLiteral("VELTO.ini")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(VELTO_MAKE_TEMPLATE_EXE), {made.path()});
        ASSERT_TRUE(tool.waitForFinished(300000)) << "the installer tool did not finish";
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        ok = true;
    }
    for (const QString& a : archives) {
        QFile::remove(data_ + a);
        ASSERT_TRUE(QFile::copy(made.filePath(a), data_ + a)) << a.toStdString();
    }
}

shell::TFormCompany& AcceptanceTest::companyWindow()
{
    if (!windows_) {
        windows_ = std::make_unique<app::ProgramWindows>(common::settings(), QStringLiteral(VELTO_PROGRAM_DIR), *prompt_,
                                                         edition_ ? *edition_ : editions::MainEdition());
        windows_->companyWindow().show();
    }
    return windows_->companyWindow();
}

const shell::CommandTable& AcceptanceTest::commands()
{
    companyWindow();
    return windows_->commands();
}

void AcceptanceTest::makeUser(shell::TFormMain& main, const QString& id, const QString& name, const QString& password,
                              const std::function<void(QTableWidget&)>& setRights,
                              const std::function<void(QDialog&)>& profile)
{
    whenShown<shell::TFormPassword>([](shell::TFormPassword& f) {
        type(f.findChild<QLineEdit*>(QStringLiteral("EditOldPassword")), QLatin1String(MasterPassword));
        press(f.findChild<QPushButton*>(QStringLiteral("BtnOK")));
    });
    bool shown = false;
    whenShown<shell::TFormPass>([&](shell::TFormPass& form) {
        shown = true;
        press(widget<QPushButton>(form, QStringLiteral("BtnNew")));
        type(widget<QLineEdit>(form, QStringLiteral("EditUserID")), id);
        type(widget<QLineEdit>(form, QStringLiteral("EditUserName")), name);
        type(widget<QLineEdit>(form, QStringLiteral("EditPassword")), password);
        if (profile)
            profile(form);
        widget<QTabWidget>(form, QStringLiteral("PageControl"))->setCurrentIndex(1);
        if (auto* grid = widget<QTableWidget>(form, QStringLiteral("GridRights")))
            setRights(*grid);
        press(widget<QPushButton>(form, QStringLiteral("BtnSave")));
        press(widget<QPushButton>(form, QStringLiteral("BtnClose")));
    });
    click(main, QStringLiteral("Password1"));
    EXPECT_TRUE(shown) << "the user screen did not open: " << prompt_->texts().join(QLatin1String(" | ")).toStdString();
}

int AcceptanceTest::rowOf(QTableWidget& grid, const QString& description)
{
    for (int i = 0; i < grid.rowCount(); ++i)
        if (grid.item(i, 0) && grid.item(i, 0)->text() == description)
            return i;
    return -1;
}

QStringList AcceptanceTest::builtLibraryFormCodes()
{
    QStringList codes;
    for (const module::FormRow& row : module::FormCodeTable())
        if (row.open)
            codes << QLatin1String(row.code);
    return codes;
}

QString AcceptanceTest::currentPeriod() { return QDate::currentDate().toString(QStringLiteral("yyyyMM")); }

void AcceptanceTest::type(QWidget* edit, const QString& text)
{
    ASSERT_NE(edit, nullptr);
    if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        line->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, text);
        return;
    }
    QTest::keyClicks(edit, text);
}

void AcceptanceTest::press(QAbstractButton* button)
{
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << "button " << button->objectName().toStdString() << " is disabled";
    QTest::mouseClick(button, Qt::LeftButton);
}

void AcceptanceTest::createCompany(const QString& code, const QString& name, const QString& masterPassword)
{
    shell::TFormCompany& w = companyWindow();
    createdCodes_ << code;
    press(widget<QPushButton>(w, QStringLiteral("BtnNew")));
    type(widget<QLineEdit>(w, QStringLiteral("EditCode")), code);
    auto* grid = widget<QTableWidget>(w, QStringLiteral("GridCompany"));
    ASSERT_NE(grid, nullptr);
    // The name is typed into the new row's name cell.
    grid->item(grid->rowCount() - 1, 1)->setText(name);
    bool asked = false;
    test::Repeating answer([&] {
        auto* f = test::shownTopLevel<shell::TFormNewPassword>();
        if (!f || asked)
            return;
        asked = true;
        type(f->findChild<QLineEdit*>(QStringLiteral("EditNewPassword")), masterPassword);
        type(f->findChild<QLineEdit*>(QStringLiteral("EditConfirmPassword")), masterPassword);
        press(f->findChild<QPushButton*>(QStringLiteral("BtnOK")));
    });
    press(widget<QPushButton>(w, QStringLiteral("BtnSave")));
    EXPECT_TRUE(asked) << "the master password was not asked";
    ASSERT_TRUE(prompt_->wasShown(QStringLiteral("Create Company completed ! ")))
        << "company " << code.toStdString() << " not created: " << prompt_->texts().join(QLatin1String(" | ")).toStdString();
}

bool AcceptanceTest::logOn(const QString& code, const QString& user, const QString& password, const QString& period,
                           const std::function<void(shell::TFormMain&)>& body, const QString& newPassword)
{
    shell::TFormCompany& w = companyWindow();
    auto* grid = widget<QTableWidget>(w, QStringLiteral("GridCompany"));
    if (!grid)
        return false;
    bool listed = false;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0) && grid->item(r, 0)->text() == code) {
            grid->setCurrentCell(r, 0);
            listed = true;
        }
    EXPECT_TRUE(listed) << "company " << code.toStdString() << " is not listed";
    if (!listed)
        return false;
    bool loginShown = false;
    test::Repeating fillLogin([&] {
        auto* login = test::shownTopLevel<shell::TFormLogin>();
        if (!login || loginShown || QApplication::activeModalWidget() != login)
            return;
        loginShown = true;
        type(login->editUser(), user);
        type(login->editPwd(), password);
        type(login->editPeriod(), period);
        press(login->findChild<QPushButton*>(QStringLiteral("BtnLogin")));
    });
    // The password change the login window asks for first.
    bool changed = false;
    test::Repeating changePassword([&] {
        auto* change = test::shownTopLevel<shell::TFormPassword>();
        if (!change || changed || !test::shownTopLevel<shell::TFormLogin>())
            return;
        changed = true;
        if (newPassword.isEmpty()) {
            ADD_FAILURE() << "the logon of " << user.toStdString() << " asks for a new password";
            press(change->findChild<QPushButton*>(QStringLiteral("BtnClose")));
            return;
        }
        type(change->findChild<QLineEdit*>(QStringLiteral("EditOldPassword")), password);
        type(change->findChild<QLineEdit*>(QStringLiteral("EditNewPassword")), newPassword);
        type(change->findChild<QLineEdit*>(QStringLiteral("EditConfirmPassword")), newPassword);
        press(change->findChild<QPushButton*>(QStringLiteral("BtnOK")));
    });
    bool reached = false;
    test::Repeating runMain([&] {
        auto* main = test::shownTopLevel<shell::TFormMain>();
        if (!main || reached)
            return;
        reached = true;
        body(*main);
        main->close();
    });
    // A login the window refuses keeps it open for another try: after a
    // while with nothing else in front of it, the test gives up there.
    int stuck = 0;
    test::Repeating watch(
        [&] {
            auto* login = test::shownTopLevel<shell::TFormLogin>();
            if (!login || QApplication::activeModalWidget() != login) {
                stuck = 0;
                return;
            }
            if (++stuck == 50) {
                ADD_FAILURE() << "the login of " << user.toStdString() << " stays open: "
                              << prompt_->texts().join(QLatin1String(" | ")).toStdString();
                press(login->findChild<QPushButton*>(QStringLiteral("BtnCancel")));
            }
        },
        100);
    press(widget<QPushButton>(w, QStringLiteral("BtnLogon")));
    EXPECT_TRUE(loginShown) << "the login window did not open";
    return reached;
}

bool AcceptanceTest::reachable(shell::TFormMain& main, const QString& itemName, QString* why)
{
    auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    if (auto* b = main.findChild<QToolButton*>(itemName)) {
        if (!b->isVisible())
            return fail(QStringLiteral("button %1 is hidden").arg(itemName));
        if (!b->isEnabled())
            return fail(QStringLiteral("button %1 is disabled").arg(itemName));
        return true;
    }
    QAction* a = main.action(itemName);
    if (!a)
        return fail(QStringLiteral("no item %1").arg(itemName));
    // Up the menus: an item's menu opens from its button or from an item
    // of another menu.
    for (int depth = 0; depth < 8; ++depth) {
        if (!a->isVisible())
            return fail(QStringLiteral("item %1 is hidden").arg(a->objectName()));
        if (!a->isEnabled())
            return fail(QStringLiteral("item %1 is disabled").arg(a->objectName()));
        auto* menu = qobject_cast<QMenu*>(a->parent());
        if (!menu)
            return fail(QStringLiteral("item %1 is in no menu").arg(a->objectName()));
        for (const shell::ButtonMenu& bm : shell::MainButtonMenus())
            if (menu->objectName() == QLatin1String(bm.menu)) {
                auto* b = main.findChild<QToolButton*>(QLatin1String(bm.button));
                if (b && b->isVisible() && b->isEnabled())
                    return true;
            }
        QAction* parentItem = nullptr;
        for (QAction* other : main.findChildren<QAction*>())
            // The menu's own action stands for it until an item takes it as
            // its submenu: the item is the named one.
            if (other->menu() == menu && !other->objectName().isEmpty())
                parentItem = other;
        if (!parentItem)
            return fail(QStringLiteral("menu %1 of item %2 opens from no visible, enabled button or item")
                            .arg(menu->objectName(), itemName));
        a = parentItem;
    }
    return fail(QStringLiteral("menus of %1 nest too deep").arg(itemName));
}

QString AcceptanceTest::clickAndClose(shell::TFormMain& main, const QString& itemName)
{
    QString opened;
    test::Repeating closer([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->isModal()) {
                if (opened.isEmpty())
                    opened = QString::fromLatin1(d->metaObject()->className());
                // Closed as with its close box: some forms take Esc (and so
                // reject) for a key of their own and stay open on it.
                d->close();
                if (d->isVisible())
                    d->reject();
            }
    });
    click(main, itemName);
    return opened;
}

void AcceptanceTest::openEachMenu(shell::TFormMain& main)
{
    for (const shell::ButtonMenu& bm : shell::MainButtonMenus()) {
        if (bm.menu[0] == '\0')
            continue;
        auto* b = main.findChild<QToolButton*>(QLatin1String(bm.button));
        if (!b || !b->isVisible() || !b->isEnabled())
            continue;
        b->click();
        for (QMenu* m : main.findChildren<QMenu*>())
            if (m->isVisible())
                m->close();
    }
}

void AcceptanceTest::click(shell::TFormMain& main, const QString& itemName)
{
    QString why;
    if (!reachable(main, itemName, &why)) {
        ADD_FAILURE() << why.toStdString();
        return;
    }
    if (auto* b = main.findChild<QToolButton*>(itemName)) {
        b->click();
        return;
    }
    main.action(itemName)->trigger();
}

} // namespace velto::acceptance
