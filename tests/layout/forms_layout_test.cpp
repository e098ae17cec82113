// Every form of the program at the size it opens at, offscreen: the company
// window, the main window and each form a menu item of the main window
// opens, over a company made from the template. A form fails where a grid
// column is narrower than its title or a widget is smaller than its
// minimum size hint.
#include "shell/company/company_fixture.h"

#include "platform/ui/progress.h"
#include "platform/ui/readable_forms.h"
#include "shell/company/forms/TFormCompany.h"
#include "shell/main/forms/TFormMain.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QTabBar>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

// Answers every question with its most cautious answer and never stops a
// form: the forms are opened to be looked at, not to change anything.
class CautiousPrompt : public ui::Prompt {
public:
    void info(const QString& t, const QString&) override { texts << t; }
    void warning(const QString& t, const QString&) override { texts << t; }
    void error(const QString& t, const QString&) override { texts << t; }
    bool confirm(const QString& t, const QString&) override
    {
        texts << t;
        return false;
    }
    ui::Button ask(const QString& t, const QList<ui::Button>& buttons, ui::Button, ui::Icon, const QString&) override
    {
        texts << t;
        for (ui::Button b : {ui::Button::Cancel, ui::Button::No, ui::Button::Abort, ui::Button::Close, ui::Button::Ok})
            if (buttons.contains(b))
                return b;
        return buttons.isEmpty() ? ui::Button::None : buttons.last();
    }
    std::optional<QString> askText(const QString& caption, const QString&, const QString&, bool) override
    {
        texts << caption;
        return std::nullopt;
    }
    QStringList texts;
};

class NoStore : public ui::FormSizeStore {
public:
    QSize size(const QString&) const override { return {}; }
    void setSize(const QString&, const QSize&) override {}
};

QString nameOf(const QWidget* w)
{
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// Qt's own parts of a widget (the viewport of a scroll area, the line edit of
// a spin box) are laid out by their widget, not by the form.
bool qtInternal(const QWidget* w) { return w->objectName().startsWith(QLatin1String("qt_")); }

// The line edit of a combo or spin box, the scroll buttons of a tab bar, a
// grid's headers: sized by the widget they belong to, not by a layout.
bool partOfAQtWidget(const QWidget* w)
{
    const QWidget* p = w->parentWidget();
    return qobject_cast<const QHeaderView*>(w) || qobject_cast<const QComboBox*>(p)
           || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p);
}

void checkVisible(QWidget* window, const QString& where, QStringList& faults)
{
    // The layouts as the next turn of the event loop leaves them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (!w->isVisible() || qtInternal(w))
            continue;
        if (auto* h = qobject_cast<QHeaderView*>(w); h && h->orientation() == Qt::Horizontal && h->model()) {
            const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int i = 0; i < h->count(); ++i) {
                if (h->isSectionHidden(i))
                    continue;
                const QString title = h->model()->headerData(i, Qt::Horizontal).toString();
                int need = 0;
                for (const QString& line : title.split(QLatin1Char('\n')))
                    need = std::max(need, h->fontMetrics().horizontalAdvance(line));
                if (!title.isEmpty() && h->sectionSize(i) < need + margin)
                    faults << QStringLiteral("%1: column \"%2\" is %3 wide, its title needs %4")
                                  .arg(where, title)
                                  .arg(h->sectionSize(i))
                                  .arg(need + margin);
            }
        }
        const QSize hint = w->minimumSizeHint();
        if (!hint.isValid() || partOfAQtWidget(w))
            continue;
        const QSizePolicy p = w->sizePolicy();
        const int minW = w->minimumWidth() > 0 ? w->minimumWidth()
                         : p.horizontalPolicy() == QSizePolicy::Ignored ? 0 : hint.width();
        const int minH = w->minimumHeight() > 0 ? w->minimumHeight()
                         : p.verticalPolicy() == QSizePolicy::Ignored ? 0 : hint.height();
        if (w->width() < minW || w->height() < minH)
            faults << QStringLiteral("%1: %2 is %3x%4, below its minimum %5x%6")
                          .arg(where, nameOf(w))
                          .arg(w->width())
                          .arg(w->height())
                          .arg(minW)
                          .arg(minH);
    }
}

// The window as it opens, then each page of its tab widgets in turn.
void checkWindow(QWidget* window, QStringList& faults)
{
    const QString where = nameOf(window);
    checkVisible(window, where, faults);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisible())
            continue;
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == was || !tabs->isTabVisible(i) || !tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            if (tabs->currentIndex() == i)
                checkVisible(window, where + QStringLiteral(" page \"%1\"").arg(tabs->tabText(i)), faults);
        }
        tabs->setCurrentIndex(was);
    }
}

// Qt's own standard dialogs (a file or message box) are Qt's to lay out.
bool qtDialog(const QWidget* w)
{
    static const QStringList names = {"QFileDialog", "QMessageBox", "QInputDialog", "QColorDialog", "QFontDialog",
                                      "QPrintDialog", "QPageSetupDialog", "QProgressDialog"};
    return names.contains(QString::fromLatin1(w->metaObject()->className()));
}

// Closes a window that asks before it closes as well: the answer to its
// question is the cautious one, which keeps it open.
void closeFirmly(QWidget* w)
{
    w->close();
    if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
        d->reject();
    if (w->isVisible())
        w->hide();
}

// Items that end the session or the program, or hand the screen to an
// outside program, are not opened.
bool leavesTheSession(const QString& name)
{
    for (const char* part : {"Exit", "Logoff", "LogOut", "ChangePeriod", "ChangeCompany", "Quit"})
        if (name.contains(QLatin1String(part), Qt::CaseInsensitive))
            return true;
    return false;
}

class FormsLayoutTest : public CompanyDbTest {};

TEST_P(FormsLayoutTest, EveryFormOpensReadable)
{
    if (isPg()) {
        GTEST_SKIP() << "the forms look the same on either engine";
    }
    CautiousPrompt prompt;
    ui::Prompt* previous = ui::setPrompt(&prompt);
    NoStore store;
    ui::ReadableForms readable(&store);
    qApp->installEventFilter(&readable);

    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    app::ProgramSessionHost host(common::settings(), dir_.path(), prompt, commands);
    shell::CompanyWindowServices services = app::makeCompanyWindowServices(*upgrader_);
    services.host = &host;
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"), prompt);
    list_.reset();

    QStringList faults;
    QStringList opened;
    shell::TFormCompany window(common::settings(), dir_.path(), services, prompt);
    host.setCompanyWindow(&window);
    window.show();
    checkWindow(&window, faults);
    const QString year = QString::number(QDate::currentDate().year());
    ServiceLogin login(prompt, QStringLiteral("MASTER"), QStringLiteral("master-pw"), year + QLatin1String("03"));
    window.setLoginRunner(&login);

    // Every window that comes up while a command runs is looked at once and
    // closed.
    // Marked on the window itself: forms made on the stack of one command
    // after another may share an address.
    const char* const seen = "layoutTestSeen";
    window.setProperty(seen, true);
    QWidget* main = nullptr;
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w->windowType() == Qt::ToolTip)
                continue;
            // A pop-up menu a command opens waits for a choice: none is made.
            if (qobject_cast<QMenu*>(w) || w->windowType() == Qt::Popup) {
                w->close();
                continue;
            }
            if (w->property(seen).toBool())
                continue;
            w->setProperty(seen, true);
            if (auto* m = qobject_cast<shell::TFormMain*>(w)) {
                main = m;
                checkWindow(m, faults);
                opened << nameOf(m);
                QTimer::singleShot(0, m, [&, m] {
                    // Each item of its menus and each of its buttons that a
                    // form answers.
                    QStringList items;
                    for (QAction* a : m->findChildren<QAction*>())
                        if (!a->menu())
                            items << a->objectName();
                    for (QAbstractButton* b : m->findChildren<QAbstractButton*>())
                        items << b->objectName();
                    items.removeDuplicates();
                    items.removeIf([m](const QString& n) {
                        return n.isEmpty() || leavesTheSession(n) || !m->hasCommand(n);
                    });
                    for (const QString& name : std::as_const(items)) {
                        if (qEnvironmentVariableIsSet("VELTO_LAYOUT_TRACE"))
                            qInfo("layout test runs %s", qPrintable(name));
                        const QStringList before = faults;
                        m->runCommand(name);
                        // A window left open by the command closes with it.
                        for (QWidget* o : QApplication::topLevelWidgets())
                            if (o->isVisible() && o != m && o != &window)
                                closeFirmly(o);
                        for (int i = int(before.size()); i < faults.size(); ++i)
                            faults[i] = name + QLatin1String(": ") + faults[i];
                    }
                    m->close();
                });
                continue;
            }
            opened << nameOf(w);
            if (!qtDialog(w))
                checkWindow(w, faults);
            // A progress window goes when its work is done; closing it
            // would cancel the work.
            if (!dynamic_cast<ui::Progress*>(w))
                closeFirmly(w);
        }
    });
    watcher.start();
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BtnLogon")), Qt::LeftButton);
    watcher.stop();
    qApp->removeEventFilter(&readable);
    ui::setPrompt(previous);

    ASSERT_NE(main, nullptr) << prompt.texts.join(QLatin1Char('|')).toStdString();
    // The menus reach the forms of the set-up, the employees and the pay run.
    for (const char* form : {"FormEmployee", "FormCode", "FormPayParam", "FormCoPeriod"})
        EXPECT_TRUE(std::any_of(opened.begin(), opened.end(),
                                [form](const QString& o) { return o.contains(QLatin1String(form)); }))
            << form << " not opened; opened: " << opened.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

VELTO_DB_TEST_SUITE(FormsLayoutTest);

} // namespace
} // namespace velto::test
