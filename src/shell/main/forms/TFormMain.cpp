/*
 * Runs the main window: it builds buttons and popup menus from the model menus_, applies the rules
 * that hide or disable entries, and routes clicks to registered commands, module libraries or its
 * own dialogs. Code changes menus_ first and then calls syncWidgets() to copy the state to the
 * widgets. The first show runs showSequence(), which prepares company modes, rights and status
 * texts. The handlers share ctx_.session, so a change of period or filter has to be followed by a
 * refresh of the labels and the employee count that depend on it.
 */
#include "shell/main/forms/TFormMain.h"
#include "shell/customer_variants.h"

#include "common/audit/audit.h"
#include "common/forms/popup_menu.h"
#include "leave/leave_setup.h"
#include "common/files/outside_programs.h"
#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "common/session/stored_settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"
#include "common/session/cipher.h"
#include "common/session/command_right.h"
#include "shell/audit/forms/TFormAudit2.h"
#include "shell/logon/forms/TFormLogin.h"
#include "shell/modules/forms/module_session.h"
#include "shell/users/forms/TFormPass.h"
#include "shell/logon/logon_policy.h"
#include "shell/users/forms/TFormPassword.h"
#include "shell/main/forms/TFormReminder.h"
#include "shell/users/forms/TfrmTransferPass.h"
#include "shell/company/company_store.h"
#include "shell/users/user_profile_transfer.h"
#include "platform/ui/dialog_progress.h"
#include "shell/main/button_gate.h"
#include "shell/main/code_tables.h"
#include "shell/main/employee_record_commands.h"
#include "shell/logon/forms/logon_service.h"
#include "shell/logon/period_lock.h"
#include "shell/main/query_selection.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace velto::shell {

namespace {

// These names must match Employee1 plus the items of kPages that EmployeeRecordCommand() knows.
// runCodeTableCommand() uses the returned request without testing it, so a name listed just here
// would make it read an empty optional.
bool EmployeeRecordCommandName(const QString& name)
{
    static const QStringList names = {"Employee1",     "EmployeeOtherDetail1", "EmployeeBankDetails1",
                                      "EmployeeConfirmTerm1", "CareerProgress2", "EmpsCalender1",
                                      "EmpsAllwDeduct1", "EmpsContact1",     "SpouseInfor1",
                                      "EmpsMisc",      "EmployeeEmpl",         "EmployeesFreeField1",
                                      "EmpTransfer",   "EmployeeEWD"};
    return names.contains(name);
}

// Items of the pay-processing menu and the import that pass the lock gate
// before their run form opens.
bool isLockGated(const QString& name)
{
    // runCommand() refuses these items while the session's period is locked. Listing a name here
    // is all it takes to bring an item under that check.
    static const QStringList gated = {"Payrecord1",      "ProcessVoluntaryCPF1", "SpecialRecord1",  "BonusRecord1",
                                      "ClaimTransfer1",  "LeaveTransfer1",       "LeaveEncashment1", "FestivalAdvance1",
                                      "VIZ",             "LongServiceAward1",    "AdvanceProcessing1", "BonusDataImport1",
                                      "TimeClkInterface1"};
    return gated.contains(name);
}

// Items the shell runs itself.
// The report-writer forms behind the query and report-writer menus, and
// the audit line written before each opens.
struct ReportWriterItem {
    const char* item;
    const char* form;
    // Null means that no line is written; runShellCommand() tests the pointer before using it.
    const char* audit;
};
const ReportWriterItem kReportWriterItems[] = {
    {"mniAdhocQuery1", QueryForms::AdhocSelection, nullptr},
    {"QueryExpert1", QueryForms::QueryGenerator, "Query Log in"},
    {"ReportGenerator1", QueryForms::ReportGenerator, "Custom Report Log in"},
    {"CustomReport1", QueryForms::CustomReport, "CUSTOM REPORT Log in"},
};

// Null for other names lets callers use the result both as the test and as the form name.
const char* reportWriterForm(const QString& name)
{
    for (const ReportWriterItem& r : kReportWriterItems)
        if (name == QLatin1String(r.item))
            return r.form;
    return nullptr;
}

const QStringList& ShellCommandNames()
{
    // A name listed here needs a branch in runShellCommand(), otherwise its click falls through to
    // the module commands. windowCommandNames() also takes its first names from this list.
    static const QStringList own = {"ChangePeriod", "SelectCompany1", "SelectSection1", "SelectCPF1", "CUSTOMPROGRAM5",
                                    "NETAPP1", "LabourMarketSurveyNEW", "EmployeeDocument1", "EmployeeDocument11",
                                    "MailMerge", "Label2", "FamilyRecord1", "FamilyReport1", "Vaccination1",
                                    "LvCostReport1", "FreeTextReminder1", "Password1", "ChangePassword1",
                                    "CUSTOMPROGRAM3", "QuerySelection1", "mniAdhocQuery1", "AuditTrailReport1"};
    return own;
}

bool isShellCommand(const QString& name) { return ShellCommandNames().contains(name); }

// A button whose menu name is empty opens no popup, which is why commandOf() still names a command
// for it.
bool buttonOpensMenu(const QString& name)
{
    for (const ButtonMenu& bm : MainButtonMenus())
        if (name == QLatin1String(bm.button))
            return bm.menu[0] != '\0';
    return false;
}

} // namespace

TFormMain::TFormMain(const MainWindowContext& ctx, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx), menus_(BuildMainMenuModel()), host_(ctx.programFolder)
{
    setObjectName(QStringLiteral("TFormMain"));
    common::Session& s = ctx_.session;

    // Creation rules: settings file, files beside the program, columns.
    CreationFacts facts;
    // The model rules need these facts before any widget exists. The ISLOCK result is also kept in
    // lockPayRecordUnavailable_, because showSequence() passes it on to the show rules later.
    facts.payHistoryHasIsLock = ctx_.company.columnExists(QStringLiteral("P_HTRX"), QStringLiteral("ISLOCK"));
    facts.leaveTxHasEntitle1 = ctx_.company.columnExists(QStringLiteral("EMP_LVTX"), QStringLiteral("TXENTITLE_1"));
    facts.libraryPresent = [this](const QString& f) { return host_.libraryPresent(f); };
    facts.programFilePresent = [this](const QString& f) {
        return QFileInfo(QDir(ctx_.programFolder).filePath(f)).isFile();
    };
    ApplyCreationRules(menus_, s, ctx_.settings, facts);
    lockPayRecordUnavailable_ = !facts.payHistoryHasIsLock;
    // The session comes from outside and may still carry an earlier selection. Clearing both
    // filters makes this window start without a company or query selection.
    s.CompanySelectionFilter.clear();
    s.QuerySelectionFilter.clear();
    s.QueryDescription = QStringLiteral("ALL");
    s.LockBasic = false;

    buildWidgets();
    syncWidgets();
    common::setActiveSession(&s);
}

TFormMain::~TFormMain()
{
    // Cleared only while it still points to this window's session, so a session that was made
    // active later stays active.
    if (common::activeSession() == &ctx_.session)
        common::setActiveSession(nullptr);
}

RightsContext TFormMain::rightsContext() const
{
    RightsContext r;
    r.maintenanceUserId = ctx_.maintenanceUserId;
    // HrOnlyMode switches payroll off for the rights rules even when the settings have the module
    // enabled.
    r.payrollModule = ctx_.settings.payrollModule && !ctx_.session.HrOnlyMode;
    r.hrModule = ctx_.settings.hrModule;
    return r;
}

QString TFormMain::coSetupText(const char* column) const
{
    // Reads the current row of the company set-up table. Without a row the text is empty, so a
    // comparison with "T" fails and the option counts as off.
    db::Table& t = ctx_.session.TableCoSetup();
    return t.eof() ? QString() : t.text(QLatin1String(column));
}

void TFormMain::buildWidgets()
{
    resize(847, 584);
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setSpacing(20);
    const auto& order = MainButtonMenus();
    for (int i = 0; i < int(order.size()); ++i) {
        const QString name = QLatin1String(order[i].button);
        const MenuEntry& e = menus_[name];
        auto* b = new QToolButton(central);
        b->setObjectName(name);
        b->setText(e.caption);
        b->setMinimumSize(150, 113);
        b->setStyleSheet(QStringLiteral("QToolButton { background: #00808c; color: white; font: bold 15px Arial; }"));
        // Fills the grid downwards, four buttons to a column: the button with index 5 goes to row
        // 1 (5 % 4), column 1 (5 / 4).
        grid->addWidget(b, i % 4, i / 4);
        buttons_.insert(name, b);
        const QString menuName = QLatin1String(order[i].menu);
        // Two buttons may name the same menu; the contains() test keeps one QMenu per name, so
        // that actions and clicks refer to the same object.
        if (!menuName.isEmpty() && !popups_.contains(menuName)) {
            auto* m = new QMenu(this);
            m->setObjectName(menuName);
            popups_.insert(menuName, m);
        }
        connect(b, &QToolButton::clicked, this, [this, name] { onButton(name); });
    }
    for (const auto& e : menus_.entries()) {
        if (e.button)
            continue;
        // For a menu that no button has named, such as one reached just as a submenu, operator[]
        // inserts a null pointer. Because m is a reference, the new QMenu is stored straight into
        // popups_.
        QMenu*& m = popups_[e.menu];
        if (!m) {
            m = new QMenu(this);
            m->setObjectName(e.menu);
        }
        auto* a = m->addAction(e.caption);
        a->setObjectName(e.name);
        // The lambda keeps its own copy of the name, so a later click does not depend on the
        // loop's reference.
        const QString name = e.name;
        connect(a, &QAction::triggered, this, [this, name] { runCommand(name); });
        actions_.insert(e.name, a);
    }
    // Submenus once every popup exists.
    for (const auto& e : menus_.entries())
        if (!e.submenu.isEmpty())
            if (QAction* a = actions_.value(e.name))
                a->setMenu(popups_.value(e.submenu));
    setCentralWidget(central);

    // Hidden fields that mirror the session's period and cycle; updateStatus() keeps them in step.
    editPeriod_ = new QLineEdit(ctx_.session.EditPeriod, this);
    editPeriod_->setObjectName(QStringLiteral("EditPeriod"));
    editPeriod_->hide();
    editCycle_ = new QLineEdit(ctx_.session.EditCycle, this);
    editCycle_->setObjectName(QStringLiteral("EditCycle"));
    editCycle_->hide();

    auto* bar = statusBar();
    bar->setFixedHeight(30);
    lblUser_ = new QLabel(this);
    btnPeriod_ = new QPushButton(this);
    btnPeriod_->setObjectName(QStringLiteral("btnPeriod"));
    btnCycle_ = new QPushButton(this);
    btnCycle_->setObjectName(QStringLiteral("btnCycle"));
    btnCycle_->setToolTip(QStringLiteral("Change Period"));
    lblEmp_ = new QLabel(this);
    lblQuery_ = new QLabel(this);
    lblLock_ = new QLabel(this);
    lblCompany_ = new QLabel(this);
    btnFaq_ = new QPushButton(QStringLiteral("FAQ"), this);
    btnFaq_->setObjectName(QStringLiteral("FAQ"));
    btnFaq_->setStyleSheet(QStringLiteral("color: blue;"));
    for (QWidget* w : {static_cast<QWidget*>(lblUser_), static_cast<QWidget*>(btnPeriod_),
                       static_cast<QWidget*>(btnCycle_), static_cast<QWidget*>(lblEmp_),
                       static_cast<QWidget*>(lblQuery_), static_cast<QWidget*>(lblLock_),
                       static_cast<QWidget*>(lblCompany_), static_cast<QWidget*>(btnFaq_)})
        bar->addWidget(w);

    ppmPeriod_ = new QMenu(this);
    ppmPeriod_->setObjectName(QStringLiteral("ppmPeriod"));
    for (int i = 1; i <= 12; ++i) {
        // Pads the month to two digits: 3 gives "03" and the object name "period03", which
        // chooseMonth() later hands to MonthPopupPeriod().
        const QString digits = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        auto* a = ppmPeriod_->addAction(digits);
        a->setObjectName(QStringLiteral("period") + digits);
        connect(a, &QAction::triggered, this, [this, a] { chooseMonth(a->objectName()); });
    }
    ppmCycle_ = new QMenu(this);
    ppmCycle_->setObjectName(QStringLiteral("ppmCycle"));
    const std::pair<const char*, const char*> cycles[] = {{"Week1", "Week1"}, {"Week2", "Week2"}, {"Week3", "Week3"},
                                                          {"Week4", "Week4"}, {"Week5", "Week5"}, {"Week6", "Week6"},
                                                          {"MidMth", "Mid"},  {"EndMth", "End"}};
    for (const auto& [name, caption] : cycles) {
        auto* a = ppmCycle_->addAction(QLatin1String(caption));
        a->setObjectName(QLatin1String(name));
        const QString n = QLatin1String(name);
        const bool weekly = n.startsWith(QLatin1String("Week"));
        // Week6 stays hidden in any case, the other weeks are hidden when the session disables
        // weekly cycles, and MidMth and EndMth stay visible. This is decided once, when the window
        // is built.
        a->setVisible(!weekly || (n != QLatin1String("Week6") && !ctx_.session.WeeklyDisabled));
        connect(a, &QAction::triggered, this, [this, n] { chooseCycle(n); });
    }
    connect(btnPeriod_, &QPushButton::clicked, this, [this] {
        // Noted before the menu opens, so that chooseMonth() can tell whether the choice changed
        // the period.
        ctx_.session.PeriodBeforePopup = ctx_.session.EditPeriod;
        common::PopupMenuUnder(btnPeriod_, ppmPeriod_);
    });
    connect(btnCycle_, &QPushButton::clicked, this, [this] { common::PopupMenuUnder(btnCycle_, ppmCycle_); });
    connect(btnFaq_, &QPushButton::clicked, this, [this] {
        if (!ctx_.supportAddress.isEmpty())
            QDesktopServices::openUrl(QUrl(ctx_.supportAddress));
    });

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(200);
    // Single shot: showSequence() starts the timer for users other than SYSCON and SUSER, and
    // runStartPrompts() then runs from the event loop about 200 ms later.
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &TFormMain::runStartPrompts);
    updateStatus();
}

bool TFormMain::hasCommand(const QString& name) const
{
    // A submenu item leads somewhere when an item of its submenu that the
    // user may choose does.
    if (const MenuEntry* e = menus_.find(name); e && !e->submenu.isEmpty()) {
        // Recurses into nested submenus, so a parent whose items all lead nowhere is disabled as
        // well. The menu model must not contain a submenu that leads back to itself, or this would
        // not end.
        for (const MenuEntry* item : menus_.menuItems(e->submenu))
            if (item->visible && item->enabled && hasCommand(item->name))
                return true;
        return false;
    }
    // The items that share a form are judged by whether that form is registered, not by their own
    // names, because runCommand() opens them through it.
    if (EmployeeRecordCommandName(name))
        return ctx_.commands.has(QStringLiteral("TFormEmployee"));
    if (IsCodeMaintenanceItem(name))
        return ctx_.commands.has(QStringLiteral("TFormCode"));
    if (!CodeListingCategory(name).isEmpty())
        return ctx_.commands.has(QStringLiteral("TRptParamCode"));
    if (const char* form = reportWriterForm(name))
        return ctx_.commands.has(QLatin1String(form));
    return ctx_.commands.has(name) || IsModuleCommand(name) || isShellCommand(name);
}

void TFormMain::syncWidgets()
{
    // Entries without a widget are passed over. Code that changes visibility, state or a caption
    // in menus_ has to call this afterwards, or the screen keeps the old state.
    for (const auto& e : menus_.entries()) {
        if (e.button) {
            if (auto* b = buttons_.value(e.name)) {
                b->setVisible(e.visible);
                b->setEnabled(e.enabled);
                b->setText(e.caption);
            }
        } else if (auto* a = actions_.value(e.name)) {
            a->setVisible(e.visible);
            // A command whose form is not registered yet keeps its caption
            // but cannot be chosen.
            a->setEnabled(e.enabled && hasCommand(e.name));
            a->setText(e.caption);
        }
    }
}

void TFormMain::updateStatus()
{
    // The query and lock labels are left alone here. Code that changes the query or the period
    // sets those texts itself.
    const common::Session& s = ctx_.session;
    editPeriod_->setText(s.EditPeriod);
    editCycle_->setText(s.EditCycle);
    lblUser_->setText(QStringLiteral("User ID :") + s.UserId);
    btnPeriod_->setText(QStringLiteral("Period: ") + s.EditPeriod);
    btnCycle_->setText(QStringLiteral("Cycle: ") + CycleCaption(s.EditCycle));
    lblEmp_->setText(EmployeeCountText(employeeCount_));
    lblCompany_->setText(QStringLiteral("Company:") + s.CompanyCode);
}

QString TFormMain::statusText(int panel) const
{
    // The panel numbers follow the order in which buildWidgets() adds the widgets to the status
    // bar; other numbers give an empty text.
    switch (panel) {
    case 0: return lblUser_->text();
    case 1: return btnPeriod_->text();
    case 2: return btnCycle_->text();
    case 3: return lblEmp_->text();
    case 4: return lblQuery_->text();
    case 5: return lblLock_->text();
    case 6: return lblCompany_->text();
    case 7: return btnFaq_->text();
    }
    return {};
}

void TFormMain::refreshEmployeeCount(bool withFilters)
{
    // The count is kept in employeeCount_ because updateStatus() writes the label again from it
    // without asking the database.
    employeeCount_ = CountEmployees(ctx_.session, withFilters);
    lblEmp_->setText(EmployeeCountText(employeeCount_));
}

void TFormMain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Qt sends a show event each time the window is shown, also after the hide() around a module
    // call. This test keeps the start sequence to the first time.
    if (shown_)
        return;
    ui::runAction(ctx_.prompt, [&] {
        showSequence();
    });
}

void TFormMain::showAgain()
{
    // The start-of-session work has run (shown_), so showing does not redo it.
    show();
    raise();
    activateWindow();
}

void TFormMain::showSequence()
{
    // Set before the work begins, so a failure part-way does not make the next show event run the
    // sequence again.
    shown_ = true;
    common::Session& s = ctx_.session;
    db::Database& db = ctx_.company;
    ApplyCompanyModes(db, s);
    s.setPeriod(s.EditPeriod);
    // The key found here decides further down whether the leave set-up row may be read for its
    // prorate method, so the search has to come before the show rules.
    s.LeaveSetupKey = common::FindLeaveSetup(s.database(), s.TableLVset(), s.EditPeriod, QString(),
                                             s.AnniversaryLeave, ctx_.prompt);
    // No set-up row for the year is reported but does not stop the sequence; coSetupText() then
    // gives empty texts, for example for the window title.
    if (s.TableCoSetup().eof())
        ctx_.prompt.info(QStringLiteral(
            "Database Year not defined!. Please logon to Last Year and run the initialise New Year."));
    s.ShowPromptsPending = true;
    s.CpfReturnFlag = false;

    ApplyCompanyParameterRules(menus_, coSetupText("MVC"), coSetupText("OEA_IRA"));
    refreshEmployeeCount(true);
    s.QueryDescription = DefaultQueryDescription(s.QueryProfileFilter);
    lblQuery_->setText(QStringLiteral("Query: ") + s.QueryDescription);
    lblLock_->setText(LockStatusText(s.TableCoSetup(), s.EditPeriod));

    // These rule sets all work on the same model, so a later one can overwrite what an earlier one
    // set, and their order is part of the result. The widgets do not follow until syncWidgets()
    // runs near the end.
    ApplyRights(menus_, db, s, rightsContext());
    ApplyCustomRowRules(menus_, db, s);
    setWindowTitle(coSetupText("COMPANY"));
    s.CompanyName = coSetupText("COMPANY");
    s.PeriodMonth = s.EditPeriod.mid(4, 2).toInt();

    ShowFacts facts;
    facts.lockPayRecordUnavailable = lockPayRecordUnavailable_;
    db::Table& lv = s.TableLVset();
    // Without a key or a current leave row the facts keep their default method, and the table is
    // not read.
    if (!s.LeaveSetupKey.isEmpty() && !lv.eof())
        facts.leaveProrateMethod = lv.text(QStringLiteral("PRORATE_METHOD"));
    ApplyShowRules(menus_, db, s, facts, ctx_.maintenanceUserId);
    common::AppendAuditDet(s.auditTables().TableAuditHD, s.userContext(), s.periodContext(), QStringLiteral("Login"), QString());
    // In multi-company mode the session starts with no company chosen. The code and both filters
    // are emptied together, because a filter left behind would go on restricting the employees
    // without a visible company.
    if (s.MultiCompanyMode) {
        s.SelectedCompanyCode.clear();
        s.CompanySelectionFilter.clear();
        s.EmployeeFilter.clear();
    }
    syncWidgets();
    updateStatus();
    if (s.UserRole != QLatin1String("SYSCON") && s.UserRole != QLatin1String("SUSER"))
        timer_->start();
}

void TFormMain::runStartPrompts()
{
    common::Session& s = ctx_.session;
    // A timer's slot is its own boundary: the prompt module's load error is
    // shown, and it may fire while another dialog of the window is open.
    ui::runAction(ctx_.prompt, [&] {
        // The prompt module runs when AutoPromptReport is set, or at the first firing after the
        // start sequence when the user is MASTER and AUTO_CONFIRMATION is "T". ShowPromptsPending
        // is cleared before the call, so the second reason counts once per start sequence.
        const bool autoConfirm =
            coSetupText("AUTO_CONFIRMATION") == QLatin1String("T") && s.UserId == QLatin1String("MASTER");
        const bool prompts = s.AutoPromptReport || (s.ShowPromptsPending && autoConfirm);
        s.ShowPromptsPending = false;
        if (prompts)
            runModuleCommand(QStringLiteral("Timer1"));
    });
    // Stands outside the action above, so the reminder does not depend on how the prompt module
    // ended.
    if (Variants::of(s.customer).dailyLeaveUtilityReminder)
        ctx_.prompt.info(QStringLiteral("Please runs the leave utility daily!"));
}

void TFormMain::onButton(const QString& name)
{
    common::Session& s = ctx_.session;
    ui::runAction(ctx_.prompt, [&] {
        // The branches are tried in order. ChangePeriod, Profiles, the view-only refusals and the
        // direct HR call end the click with a return; the other branches adjust menu entries and
        // fall through to the popup at the end.
        if (name == QLatin1String("ChangePeriod")) {
            runCommand(name);
            return;
        }
        if (name == QLatin1String("Profiles")) {
            // Without a registered command a click on Profiles does nothing.
            if (!ctx_.commands.has(name))
                return;
            runCommand(name);
            return;
        }
        if (const QString gate = ButtonGateMessage(name, s.userContext()); !gate.isEmpty()) {
            ctx_.prompt.info(gate);
            return;
        }
        if (name == QLatin1String("Processitem")) {
            // The voluntary CPF item is offered exactly when Payrecord1 is, worked out again at
            // each click. This comes before the view-only test, so the model is brought up to date
            // even when the click is then refused.
            menus_["ProcessVoluntaryCPF1"].visible = menus_["Payrecord1"].visible;
            syncWidgets();
            if (s.ViewOnly == QLatin1String("T")) {
                ctx_.prompt.info(QStringLiteral("You have View Data right only, process transaction not allowed !"));
                return;
            }
        }
        // With neither the family functions nor payroll enabled, this button calls the HR library
        // directly and opens no menu.
        if (name == QLatin1String("HumanRes") && !ctx_.settings.enabledFamily && !ctx_.settings.payrollModule) {
            ModuleCall c;
            c.library = s.HrModuleFile;
            c.entry = QStringLiteral("DLLHR");
            c.args = FillDllArguments(ModuleContextOf(s), s.EditPeriod);
            c.moduleName = PlainCaption(menus_[name].caption);
            // A library that is not there is reported with the window in place.
            if (!host_.libraryPresent(c.library)) {
                host_.call(c);
                return;
            }
            // The module's own windows stand in for the main window while it
            // runs; the main window comes back whatever the call did.
            struct ShowAgain {
                TFormMain& w;
                bool wasVisible;
                ~ShowAgain()
                {
                    if (wasVisible)
                        w.showAgain();
                }
            } showAgain{*this, isVisible()};
            hide();
            host_.call(c);
            return;
        }
        if (name == QLatin1String("PayrollSetup")) {
            // Read again at each click, so a changed MAPPING setting shows the next time the menu
            // opens.
            const bool shown = MapCodesShown(
                common::GetCustomSetting(ctx_.company, QStringLiteral("PAYROLL"), QStringLiteral("MAPPING")));
            menus_["MapCode1"].visible = shown;
            menus_["MapCode2"].visible = shown;
            syncWidgets();
        }
        // The sick and hospital leave allocations are offered where the
        // leave year allocates sick leave by its own table.
        if (name == QLatin1String("LeaveSetup")) {
            db::Table& lv = s.TableLVset();
            // One match among the tests below is enough: METHOD_C_A is "1" or "0", SICKLVENT is
            // YES, or VERSIONID is CHINA. Without a leave row the method is empty and the two
            // settings decide alone.
            const QString method =
                !s.LeaveSetupKey.isEmpty() && !lv.eof() ? lv.text(QStringLiteral("METHOD_C_A")).trimmed() : QString();
            const bool sick =
                method == QLatin1String("1") || method == QLatin1String("0") ||
                common::GetCustomSetting(ctx_.company, QStringLiteral("LEAVE"), QStringLiteral("SICKLVENT")) ==
                    QLatin1String("YES") ||
                common::GetCustomSetting(ctx_.company, QStringLiteral("VERSIONID"), QStringLiteral("VERSIONID")) ==
                    QLatin1String("CHINA");
            menus_["SickLeaveAllocation1"].visible = sick;
            menus_["HospitalLeaveAllocation1"].visible = sick;
            // Sets enabled as well as visible, because syncWidgets() enables an action only when
            // its model entry is enabled.
            const bool casual = Variants::of(s.customer).casualSickLeaveMenu;
            menus_["CSSICKLeaveAllocation1"].visible = casual;
            menus_["CSSICKLeaveAllocation1"].enabled = casual;
            syncWidgets();
        }
        // Rolls back level by level until no transaction is open, so work that an earlier action
        // left uncommitted is dropped before one of these menus opens.
        if (name == QLatin1String("Updateitem") || name == QLatin1String("Modifyitem"))
            while (ctx_.company.transactionDepth() > 0)
                ctx_.company.rollback();
        const MenuEntry& e = menus_[name];
        const auto& order = MainButtonMenus();
        for (const auto& bm : order)
            if (name == QLatin1String(bm.button))
                if (QMenu* m = popups_.value(QLatin1String(bm.menu))) {
                    // A button with an empty menu name finds no popup and never gets here. The
                    // others open their menu 25 pixels below the button's lower edge.
                    QToolButton* b = buttons_.value(name);
                    m->popup(b->mapToGlobal(QPoint(0, b->height() + 25)));
                }
        Q_UNUSED(e);
    });
}

void TFormMain::runCommand(const QString& name)
{
    // The order of the steps decides who gets a name: the lock gate, the employee and code-table
    // forms, the command table, the report-writer forms, and last the window's own commands.
    // commandOf() answers the same question without running anything, so a change of order here
    // has to be made there too.
    common::Session& s = ctx_.session;
    ui::runAction(ctx_.prompt, [&] {
        if (isLockGated(name)) {
            // Both transfers need their link option at "T" in the company set-up. A missing set-up
            // row reads as empty text and so refuses the transfer as well.
            if (name == QLatin1String("ClaimTransfer1") && coSetupText("LINK_CLAIM") != QLatin1String("T")) {
                ctx_.prompt.info(QStringLiteral("Link claims to payroll option is not enabled!. Please go to the company "
                                                "parameter to enable the setting."));
                return;
            }
            if (name == QLatin1String("LeaveTransfer1") && coSetupText("LINK_LEAVE") != QLatin1String("T")) {
                ctx_.prompt.info(QStringLiteral("Link Leave to payroll option is not enabled!. Please go to the company "
                                                "parameter to enable the setting."));
                return;
            }
            if (IsSessionPeriodLocked(s.TableCoSetup(), s.EditPeriod)) {
                ctx_.prompt.info(PeriodLockedMessage());
                return;
            }
            // Tested after the lock, so in a locked period the user sees the lock message first.
            // The exception leaves the lambda, so no command runs without a cycle.
            if (name == QLatin1String("Payrecord1") && s.EditCycle.trimmed().isEmpty())
                throw velto::InputError(QStringLiteral("Invalid blank payroll cycle!"));
        }
        CommandContext cc{s, ctx_.company, ctx_.prompt, this, name};
        // The special run offers the claim cycles while claims are processed.
        if (name == QLatin1String("SpecialRecord1"))
            if (const MenuEntry* claims = menus_.find(QStringLiteral("ClaimProcessing")))
                cc.args.insert(QStringLiteral("claimProcessing"), claims->visible);
        if (runCodeTableCommand(name, cc))
            return;
        // A false result lets the click go on to the report writer's items and the window's own
        // commands below.
        if (ctx_.commands.run(name, cc)) {
            // Characters 5 and 6 of the period are the month, so 202412 brings the reminder after
            // the pay run and 202411 does not.
            if (name == QLatin1String("Payrecord1") && s.EditPeriod.mid(4, 2) == QLatin1String("12"))
                ctx_.prompt.info(QStringLiteral("Please check CPF Variance Report before proceeding with GIRO/CPF payment."));
            if (name == QLatin1String("LockUnLockPeriod1"))
                lblLock_->setText(LockStatusText(s.TableCoSetup(), s.EditPeriod));
            // The leave year may have changed its method: the anniversary
            // run is offered only under an anniversary method.
            if (name == QLatin1String("LeaveSetup1")) {
                db::Table& lv = s.TableLVset();
                const QString prorate = !s.LeaveSetupKey.isEmpty() && !lv.eof()
                                            ? lv.text(QStringLiteral("PRORATE_METHOD")).trimmed()
                                            : QString();
                // A, B or Z shows InitPrd. An empty method, as when there is no leave row, hides
                // it.
                menus_["InitPrd"].visible = prorate == QLatin1String("A") || prorate == QLatin1String("B")
                                            || prorate == QLatin1String("Z");
                syncWidgets();
            }
            return;
        }
        // The report writer's items run its registered forms through the
        // table.
        if (reportWriterForm(name)) {
            runShellCommand(name);
            return;
        }
        // A host that registered no command for the window's own items
        // runs them here, under the same right as the table would check.
        if (isShellCommand(name) || IsModuleCommand(name)) {
            // Must stay ahead of runWindowCommand(), which starts the command without a check of
            // its own. If the right is missing, the exception ends the action here.
            common::RequireRight(ctx_.company, common::Actor::of(s.userContext(), ctx_.commands.maintenanceUserId()),
                                 common::MenuRight::access(name));
            runWindowCommand(name);
        }
    });
}

void TFormMain::runWindowCommand(const QString& name)
{
    // The shell's own branches come first. Their false result for an unhandled name gives the
    // module commands their turn.
    if (runShellCommand(name))
        return;
    if (IsModuleCommand(name))
        runModuleCommand(name);
}

QStringList TFormMain::windowCommandNames()
{
    QStringList names = ShellCommandNames();
    // A name found in both lists is added once, in the place it has among the shell's names.
    for (const QString& n : ModuleCommandNames())
        if (!names.contains(n))
            names << n;
    return names;
}

// Returns true when the name belongs to one of the three groups, even if no form opened, so that
// runCommand() stops there. The arguments in cc are assigned anew for each group, which drops
// whatever was inserted before.
bool TFormMain::runCodeTableCommand(const QString& name, CommandContext& cc)
{
    if (EmployeeRecordCommandName(name)) {
        const auto req = EmployeeRecordCommand(ctx_.company, name, ctx_.session.UserId);
        // The whole-record form is opened one at a time; a second click while it is open counts as
        // handled and does nothing.
        if (name == QLatin1String("Employee1") && employeeFormOpen_)
            return true;
        // The employee form checks the right of the item that opens it.
        cc.commandName = name;
        cc.args = {{QStringLiteral("pageMode"), req->pageMode},
                   {QStringLiteral("shownPages"), req->shownPages},
                   {QStringLiteral("hiddenPages"), req->hiddenPages}};
        // Comes before the audit line and the open flag, so if the right is refused with an
        // exception, no log-in line is written and Employee1 is not left blocked.
        ctx_.commands.require(QStringLiteral("TFormEmployee"), cc);
        common::AppendAuditDet(ctx_.session.auditTables().TableAuditHD, ctx_.session.userContext(), ctx_.session.periodContext(), req->auditText, QString());
        const bool whole = name == QLatin1String("Employee1");
        if (whole)
            employeeFormOpen_ = true;
        // Called after runAction() and not inside it, so the flag is reset also when the form
        // ended in an error. Otherwise Employee1 would stay blocked for the life of this window.
        // The single-page items leave the flag and the count alone.
        auto done = [&] {
            if (!whole)
                return;
            employeeFormOpen_ = false;
            if (Variants::of(ctx_.session.customer).refreshesEmployeeCount)
                refreshEmployeeCount(true);
        };
        ui::runAction(ctx_.prompt, [&] { ctx_.commands.run(QStringLiteral("TFormEmployee"), cc); });
        done();
        return true;
    }
    // The map-code items take their category from this setting, so it is read before the name is
    // looked up.
    const QString mapping = common::GetCustomSetting(ctx_.company, QStringLiteral("PAYROLL"), QStringLiteral("MAPPING"));
    if (const auto req = CodeMaintenanceFor(name, ctx_.session.database(), ctx_.session.userContext(), mapping)) {
        cc.commandName = name;
        cc.args = {{QStringLiteral("category"), req->category},
                   {QStringLiteral("title"), req->caption},
                   {QStringLiteral("live"), req->live}};
        // The popup closed when its item was clicked. Opening it again below the PayrollSetup
        // button lets the user go from one code table to the next.
        auto reopen = [&] {
            if (!req->reopenMenu)
                return;
            if (QMenu* m = popups_.value(QStringLiteral("PopupMenuOthCode"))) {
                QToolButton* b = buttons_.value(QStringLiteral("PayrollSetup"));
                m->popup(b->mapToGlobal(QPoint(0, b->height() + 25)));
            }
        };
        ui::runAction(ctx_.prompt, [&] { ctx_.commands.run(QStringLiteral("TFormCode"), cc); });
        reopen();
        return true;
    }
    if (const QString category = CodeListingCategory(name); !category.isEmpty()) {
        ctx_.session.ReportKey = QStringLiteral("PrintCodeTable");
        cc.commandName = name;
        cc.args = {{QStringLiteral("category"), category}};
        ctx_.commands.run(QStringLiteral("TRptParamCode"), cc);
        return true;
    }
    return false;
}

// Tells which command or form a click on the name leads to, without running it. Submenu items and
// buttons that open a menu give an empty text; a name that no rule redirects comes back unchanged.
QString TFormMain::commandOf(const QString& name) const
{
    // The order in which runCommand() routes a click.
    if (const MenuEntry* e = menus_.find(name); e && (!e->submenu.isEmpty() || (e->button && buttonOpensMenu(name))))
        return {};
    if (EmployeeRecordCommandName(name))
        return QStringLiteral("TFormEmployee");
    const QString mapping = common::GetCustomSetting(ctx_.company, QStringLiteral("PAYROLL"), QStringLiteral("MAPPING"));
    if (CodeMaintenanceFor(name, ctx_.session.database(), ctx_.session.userContext(), mapping))
        return QStringLiteral("TFormCode");
    if (!CodeListingCategory(name).isEmpty())
        return QStringLiteral("TRptParamCode");
    if (ctx_.commands.has(name))
        return name;
    if (const char* form = reportWriterForm(name))
        return QLatin1String(form);
    return name;
}

// Prepares the library call without making it, so the routing can be looked at separately from
// running it. Other names give an empty call. A command without a menu entry is dispatched with an
// empty caption and the default tag.
ModuleCall TFormMain::moduleCallOf(const QString& name) const
{
    if (!IsModuleCommand(name))
        return {};
    const common::Session& s = ctx_.session;
    DispatchContext dc;
    if (const MenuEntry* e = menus_.find(name)) {
        dc.itemCaption = e->caption;
        dc.itemTag = e->tag;
    }
    dc.payrollCpfAcc = common::GetCustomSetting(ctx_.company, QStringLiteral("PAYROLL"), QStringLiteral("CPFACC"));
    dc.leaveLvmtd = common::GetCustomSetting(ctx_.company, QStringLiteral("LEAVE"), QStringLiteral("LVMTD"));
    ModuleCall c = DispatchModuleCommand(name, ModuleContextOf(s), s.EditPeriod, dc);
    c.moduleName = PlainCaption(dc.itemCaption);
    return c;
}

void TFormMain::runModuleCommand(const QString& name)
{
    common::Session& s = ctx_.session;
    ModuleCall c = moduleCallOf(name);
    // Written before the call, so the audit line exists even if the library cannot be loaded.
    if (!c.auditText.isEmpty())
        common::AppendAuditDet(s.auditTables().TableAuditHD, s.userContext(), s.periodContext(), c.auditText, QString());
    host_.call(c);
    // The window is brought back to the front over what the module left.
    if (isVisible()) {
        // Done only for a visible window, so a module call does not bring up a main window that
        // was hidden. Showing again does not repeat the start sequence, because shown_ is already
        // set by then.
        hide();
        showAgain();
    }
    // After WorkCode1 the code-table menu opens again, as runCodeTableCommand() does for the
    // maintenance items that ask for it.
    if (name == QLatin1String("WorkCode1"))
        if (QMenu* m = popups_.value(QStringLiteral("PopupMenuOthCode"))) {
            QToolButton* b = buttons_.value(QStringLiteral("PayrollSetup"));
            m->popup(b->mapToGlobal(QPoint(0, b->height() + 25)));
        }
}

bool TFormMain::runShellCommand(const QString& name)
{
    // False means that no branch took the name or that its report-writer form is not registered.
    // True says just that the name was handled: a cancelled password dialog also ends in true.
    common::Session& s = ctx_.session;
    if (name == QLatin1String("ChangePeriod")) {
        changePeriod();
    } else if (name == QLatin1String("SelectCompany1")) {
        selectCompany(SelectionKind::Company);
    } else if (name == QLatin1String("SelectSection1")) {
        selectCompany(SelectionKind::Section);
    } else if (name == QLatin1String("SelectCPF1")) {
        selectCompany(SelectionKind::CpfAccount);
    } else if (name == QLatin1String("Password1") || name == QLatin1String("ChangePassword1")) {
        // The master password of the period's year guards the user
        // maintenance for everyone but the system-control users.
        db::Table& co = s.TableCoSetup();
        TFormPassword pw(ctx_.company, ctx_.prompt, this);
        pw.setObjectName(QStringLiteral("TFormPassword"));
        pw.setUserFlag(false);
        pw.setTarget(PasswordTarget::master(co.eof() ? 0 : co.rid()));
        pw.setPasswordMethod(s.PasswordMethod);
        pw.setSession(&s);
        pw.setPolicy(ctx_.logonPolicy);
        pw.setLoginId(s.UserId);
        pw.setMinimumHeight(124);
        // ChangePassword1 ends with this dialog, while Password1 uses the same dialog as the way
        // into the user maintenance.
        if (name == QLatin1String("ChangePassword1")) {
            pw.setChangeMode(true);
            pw.exec();
            return true;
        }
        pw.setChangeMode(false);
        UserAdminOptions options;
        options.maintenanceUserId = ctx_.maintenanceUserId;
        options.passwordHashLimits = passwordHashLimits(ctx_.settings);
        auto openTransfer = [this, &s](const QString& userId, QWidget* form) {
            const CompanyLocation location = CompanyLocation::fromSettings(ctx_.settings);
            ui::DialogProgress progress(form);
            TfrmTransferPass transfer(ctx_.company, ctx_.prompt, progress, InstallationCompanies(location),
                                      InstallationConnector(location), userId, s.PasswordMethod, form);
            // Judged in the target as its own logon judges it.
            transfer.setMasterCheck([this, &s](db::Database& target, const QString& typed) {
                return CheckCompanyMasterPassword(ctx_.logonPolicy ? *ctx_.logonPolicy : MainLogonPolicy(), target,
                                                  typed, s.PasswordMethod, ctx_.prompt, ctx_.settings);
            });
            transfer.exec();
        };
        const bool systemControl = s.UserRole == QLatin1String("SYSCON") || s.UserRole == QLatin1String("SUSER");
        // System-control users skip the password dialog, and with it the "Access Password" audit
        // line.
        if (!systemControl) {
            if (pw.exec() != QDialog::Accepted)
                return true;
            common::AppendAuditDet(s.auditTables().TableAuditHD, s.userContext(), s.periodContext(), QStringLiteral("Access Password"), QString());
        }
        if (ctx_.usersForm) {
            ctx_.usersForm(options, openTransfer, this);
        } else {
            TFormPass form(ctx_.company, s, ctx_.prompt, options, this);
            // The callback refers to two local objects, openTransfer and form, so it must not be
            // called after exec() has returned and this block has ended.
            form.openTransfer = [&openTransfer, &form](const QString& userId) { openTransfer(userId, &form); };
            form.exec();
        }
    } else if (name == QLatin1String("AuditTrailReport1")) {
        AuditTrailScreenOptions options;
        options.auditSetting =
            common::GetCustomSetting(ctx_.company, QStringLiteral("AUDIT"), QStringLiteral("AUDIT")) == QLatin1String("YES");
        // The purge word is a secret of the installation, enciphered like the
        // others of its section; without one no day's code opens the purge.
        const QString word = ctx_.settings.value(QStringLiteral("SECURITY"), QStringLiteral("AUDIT_PURGE_WORD"));
        options.purgeWord = word.isEmpty() ? QString() : common::DesDecipherHex(word, ctx_.settings.cipherKey);
        options.guardMenuKey = name;
        TFormAudit2 form(ctx_.company, s, ctx_.prompt, options, this);
        form.exec();
    } else if (name == QLatin1String("FreeTextReminder1")) {
        TFormReminder form(ctx_.company, s, this);
        form.exec();
    } else if (name == QLatin1String("CUSTOMPROGRAM5")) {
        // The solution program: its connection string without the password,
        // which travels in the environment.
        const QString conn = QStringLiteral("Data Source=") + s.ConnectPath + QStringLiteral(";User id=LUMIVALE8")
                             + (ctx_.company.engine() == db::Engine::SQLite ? QStringLiteral(";Servertype=ADS_LOCAL_SERVER")
                                                                            : QStringLiteral(";Servertype=ADS_REMOTE_SERVER"));
        // A filter carries its values as separate parameters, which a command line cannot bind.
        // Both filters are therefore joined and written out as literal SQL text.
        const QStringList args = {QStringLiteral("LUMIVALE8"), conn, s.EditPeriod, QStringLiteral("DEPARTMENT"),
                                  FilterAsLiteralSql(s.EmployeeFilter + s.QueryProfileFilter)};
        common::RunOutsideProgramAndWait(QDir(ctx_.programFolder).filePath(QStringLiteral("ORBELINE.exe")), args,
                                         common::GetConnectionPassword(common::settings()));
    } else if (name == QLatin1String("NETAPP1") || name == QLatin1String("LabourMarketSurveyNEW")) {
        const ModuleArguments a = FillDllArguments(ModuleContextOf(s), s.EditPeriod);
        common::NetBridgeInput in;
        in.connectPath = s.ConnectPath;
        in.remoteConnection = ctx_.company.engine() == db::Engine::PostgreSQL;
        in.employeeFilter = a.employeeFilter;
        in.queryProfile = a.queryProfile;
        in.userId = a.userId;
        in.period = a.period;
        QString program;
        QStringList args;
        if (name == QLatin1String("NETAPP1")) {
            QString rel = s.NetApp1;
            // Turns a setting such as \Tools\App.exe into Tools/App.exe. A path that still began
            // with a slash would count as absolute, and QDir::filePath() would return it unchanged
            // instead of joining it to the program folder.
            rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
            while (rel.startsWith(QLatin1Char('/')))
                rel.remove(0, 1);
            program = QDir(ctx_.programFolder).filePath(rel);
            // The companion program lives in the program's folder only.
            if (rel.contains(QLatin1String("..")))
                program.clear();
            in.printerName = QStringLiteral("Default");
            args = common::NetApplicationArguments(in, QStringLiteral("NETPROG1"));
            ctx_.prompt.info(args.join(QLatin1Char(' ')));
        } else {
            program = QDir(ctx_.programFolder).filePath(QStringLiteral("Brevanix.Quillmoor/Quillmoor.exe"));
            args = common::ReportToolArguments(in, QString());
        }
        // Zero means that the program was started; another value is turned into a message for the
        // user.
        if (const int code = common::StartOutsideProgram(program, args, common::GetConnectionPassword(common::settings())))
            ctx_.prompt.info(common::NetProgramFailureMessage(code, program));
    } else if (name == QLatin1String("EmployeeDocument1") || name == QLatin1String("EmployeeDocument11")
               || name == QLatin1String("MailMerge") || name == QLatin1String("Label2")) {
        ModuleCall c;
        c.library = QStringLiteral("KIV8DLL2.DLL");
        c.args = FillDllArguments(ModuleContextOf(s), s.EditPeriod);
        // The form code is LABEL for Label2 and DOC for the other three, whose calls differ just
        // in the caption passed as the module name.
        c.args.formCode = name == QLatin1String("Label2") ? QStringLiteral("LABEL") : QStringLiteral("DOC");
        c.moduleName = PlainCaption(menus_[name].caption);
        host_.call(c);
    } else if (name == QLatin1String("QuerySelection1")) {
        selectQuery();
    } else if (name == QLatin1String("mniAdhocQuery1")) {
        adhocQuery();
    } else if (const char* form = reportWriterForm(name)) {
        // The form belongs to the report writer, which registers it; the
        // login period goes with it.
        if (!ctx_.commands.has(QLatin1String(form)))
            return false;
        // Written before the form opens, and after the test above, so an unregistered form leaves
        // no audit line.
        for (const ReportWriterItem& r : kReportWriterItems)
            if (name == QLatin1String(r.item) && r.audit)
                common::AppendAuditDet(s.auditTables().TableAuditHD, s.userContext(), s.periodContext(), QLatin1String(r.audit), QString());
        CommandContext cc{s, ctx_.company, ctx_.prompt, this, name};
        cc.args = {{QStringLiteral("period"), s.EditPeriod}};
        ctx_.commands.run(QLatin1String(form), cc);
        if (name == QLatin1String("QueryExpert1")) {
            // The editor leaves the status text when it set the session's query.
            if (cc.args.contains(QStringLiteral("statusText")))
                lblQuery_->setText(cc.args.value(QStringLiteral("statusText")).toString());
            // Counted again even when the editor left no status text.
            refreshEmployeeCount(true);
        }
    } else if (name == QLatin1String("CUSTOMPROGRAM3")) {
        const ModuleContext module = ModuleContextOf(s);
        host_.callLegacy(LegacyModuleArguments(module, FillDllArguments(module, s.EditPeriod)));
    } else if (name == QLatin1String("FamilyRecord1") || name == QLatin1String("FamilyReport1")
               || name == QLatin1String("Vaccination1") || name == QLatin1String("LvCostReport1")) {
        ModuleCall c;
        c.library = s.HrModuleFile;
        c.entry = QStringLiteral("DLLHR");
        c.args = FillDllArguments(ModuleContextOf(s), s.EditPeriod);
        // The branch admits four names, so after the three tests the last case, LVCOST, can only
        // be LvCostReport1.
        c.args.formCode = name == QLatin1String("FamilyRecord1")  ? QStringLiteral("FAMILY")
                          : name == QLatin1String("FamilyReport1") ? QStringLiteral("FMLY")
                          : name == QLatin1String("Vaccination1")  ? QStringLiteral("VACCI")
                                                                   : QStringLiteral("LVCOST");
        c.args.option2 = QStringLiteral("DLLHR");
        c.moduleName = PlainCaption(menus_[name].caption);
        host_.call(c);
    } else {
        return false;
    }
    return true;
}

void TFormMain::chooseMonth(const QString& itemName)
{
    common::Session& s = ctx_.session;
    ui::runAction(ctx_.prompt, [&] {
        const QString period = MonthPopupPeriod(s.EditPeriod, itemName);
        s.setPeriod(period);
        // The login form is reused by changePeriod(), so its period box is kept equal to the
        // session's period.
        if (ctx_.login)
            ctx_.login->editPeriod()->setText(period);
        updateStatus();
        // Choosing the current month again ends here, as the lock text and the leave set-up key
        // depend on the period and need no new look-up.
        if (period == s.PeriodBeforePopup)
            return;
        lblLock_->setText(LockStatusText(s.TableCoSetup(), s.EditPeriod));
        s.LeaveSetupKey = common::FindLeaveSetup(s.database(), s.TableLVset(), s.EditPeriod, QString(),
                                                 s.AnniversaryLeave, ctx_.prompt);
    });
}

void TFormMain::chooseCycle(const QString& itemName)
{
    common::Session& s = ctx_.session;
    // An item that CycleFromItem() does not know brings a message and sets the cycle to "E", so
    // the session does not keep the earlier cycle after a failed choice.
    if (auto c = CycleFromItem(itemName)) {
        s.EditCycle = c->code;
    } else {
        ctx_.prompt.info(QStringLiteral("Invalid cycle range."));
        s.EditCycle = QStringLiteral("E");
    }
    updateStatus();
}

void TFormMain::reapplyCustomAndRights()
{
    common::Session& s = ctx_.session;
    ApplyCustomRowRules(menus_, ctx_.company, s);
    ApplyRights(menus_, ctx_.company, s, rightsContext());
    // The time-clock entries and LVMATRIX are set after the rules, so these values hold whatever
    // the rules decided. syncWidgets() has to come last to bring all of it to the screen.
    menus_["TimeClkSetup1"].visible = true;
    menus_["TimeClkInterface1"].visible = true;
    menus_["LVMATRIX"].visible = Variants::of(s.customer).leaveMatrixMenu
                                 || common::GetCustomSetting(ctx_.company, QStringLiteral("LEAVE"),
                                                             QStringLiteral("LVMTATRX")) == QLatin1String("YES");
    syncWidgets();
}

void TFormMain::Relogin::runLoginInitialisation(const QString&, const common::SqlFilter& sql)
{
    // The session's user is the one logging on again (the id box is fixed).
    if (w_.ctx_.loginInitialisation)
        w_.ctx_.loginInitialisation(w_.ctx_.session, sql);
}

void TFormMain::changePeriod()
{
    common::Session& s = ctx_.session;
    // Taken before the login runs, because the login can change the session's period and
    // ApplyChangedPeriod() needs the old one.
    const QString previous = s.EditPeriod;
    std::unique_ptr<TFormLogin> own;
    // Uses the login form of the context when there is one. Otherwise own holds a temporary form,
    // which is destroyed when this method returns.
    TFormLogin* login = ctx_.login;
    if (!login) {
        own = std::make_unique<TFormLogin>(s, ctx_.prompt, this);
        own->setPolicy(ctx_.logonPolicy);
        login = own.get();
    }
    // Separates a click on Cancel from other ways the login can end without success: after Cancel
    // the main window stays open, after the others it closes.
    reloginCancelled_ = false;
    QMetaObject::Connection mark;
    if (auto* cancel = login->findChild<QPushButton*>(QStringLiteral("BtnCancel")))
        mark = connect(cancel, &QPushButton::clicked, this, [this] { reloginCancelled_ = true; });
    login->setReloginMode(true);
    login->setReloginHost(&relogin_);
    ReleaseUser(ctx_.company, s.UserId);
    const bool accepted = login->run();
    // The form may be the shared one and live longer than this call. If the connection, the
    // relogin mode or the host stayed on it, a later logon would still act on this window.
    disconnect(mark);
    login->setReloginMode(false);
    login->setReloginHost(nullptr);
    if (!accepted) {
        if (!reloginCancelled_)
            close();
        updateStatus();
        return;
    }
    refreshEmployeeCount(true);
    const PeriodChangeResult r = ApplyChangedPeriod(s, previous, ctx_.prompt);
    reapplyCustomAndRights();
    s.PeriodMonth = s.EditPeriod.mid(4, 2).toInt();
    // Comes after reapplyCustomAndRights(), whose rules may have disabled these entries. The
    // isEmpty() test keeps an unset maintenance id from matching an empty user id.
    if (!ctx_.maintenanceUserId.isEmpty() && s.UserId == ctx_.maintenanceUserId) {
        menus_["JournalReport2"].enabled = true;
        menus_["GeneralLedger2"].enabled = true;
        syncWidgets();
    }
    lblQuery_->setText(r.queryText);
    lblLock_->setText(r.lockStatus);
    updateStatus();
}

void TFormMain::selectQuery()
{
    common::Session& s = ctx_.session;
    s.QueryCode.clear();
    const QList<StoredQuery> rows = StoredQueries(ctx_.company);

    QDialog dlg(this);
    dlg.setObjectName(QStringLiteral("wwLookupDialog1"));
    dlg.setWindowTitle(QStringLiteral("Query Selection Lookup"));
    auto* table = new QTableWidget(int(rows.size()), 3, &dlg);
    table->setObjectName(QStringLiteral("grid"));
    table->setHorizontalHeaderLabels({QStringLiteral("CODE"), QStringLiteral("DESCRIPTION"), QStringLiteral("MODIFIEDBY")});
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < int(rows.size()); ++i) {
        table->setItem(i, 0, new QTableWidgetItem(rows[i].code));
        table->setItem(i, 1, new QTableWidgetItem(rows[i].description));
        table->setItem(i, 2, new QTableWidgetItem(rows[i].userId));
    }
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    connect(table, &QTableWidget::cellDoubleClicked, &dlg, &QDialog::accept);
    auto* lay = new QVBoxLayout(&dlg);
    lay->addWidget(table);
    lay->addWidget(box);
    std::optional<StoredQuery> chosen;
    // currentRow() is -1 when no row is current, so it is tested before indexing. After Cancel, or
    // OK without a row, chosen stays empty, yet ChooseQuery() is still called and its result still
    // goes into the session.
    if (dlg.exec() == QDialog::Accepted && table->currentRow() >= 0)
        chosen = rows[table->currentRow()];

    QueryChoiceContext qc;
    qc.userId = s.UserId;
    qc.multiCompanyMode = s.MultiCompanyMode;
    qc.companySelectionFilter = s.CompanySelectionFilter;
    qc.hasQueryProfile = !s.QueryProfileFilter.isEmpty();
    qc.condition.period = s.EditPeriod;
    // An unrecognised date format leaves the condition's default in place.
    if (const QString format = common::QtDateFormatOf(s.ShortDateFormat); !format.isEmpty())
        qc.condition.dateFormat = format;
    const QueryState st = ChooseQuery(ctx_.company, qc, chosen, ctx_.prompt);
    s.EmployeeFilter = st.employeeFilter;
    // When this filter is not set, the session keeps its present query selection; the other fields
    // are overwritten in each case.
    if (st.querySelectionFilter)
        s.QuerySelectionFilter = *st.querySelectionFilter;
    s.QueryCode = st.queryCode;
    s.QueryDescription = st.queryDescription;
    s.QueryTitle = st.queryTitle;
    lblQuery_->setText(st.statusText);
    refreshEmployeeCount(true);
}

void TFormMain::adhocQuery()
{
    common::Session& s = ctx_.session;
    CommandContext cc{s, ctx_.company, ctx_.prompt, this, QStringLiteral("mniAdhocQuery1")};
    // The form answers through cc.args. A tag other than 99 changes nothing, and a missing tag
    // reads as 0, so closing the form without an answer leaves the session as it was.
    const auto finish = [&] {
        if (cc.args.value(QStringLiteral("tag")).toInt() != 99)
            return;
        // The outcome is worked out in full from the old filters before any of them is overwritten
        // below.
        const AdhocOutcome o = AdhocQueryApplied(s.EmployeeFilter, s.CompanySelectionFilter, s.MultiCompanyMode,
                                                 Variants::of(s.customer).queryOverridesCompany);
        s.QuerySelectionFilter = o.querySelectionFilter;
        s.EmployeeFilter = o.employeeFilter;
        s.CompanySelectionFilter = o.companySelectionFilter;
        s.QueryDescription = o.queryDescription;
        lblQuery_->setText(o.statusText);
        refreshEmployeeCount(true);
    };
    // finish() follows whether or not the form ended in an error, so an answer already left in
    // cc.args is still applied. The filter text for the maintenance user is shown only after a run
    // that succeeded.
    const bool ran = ui::runAction(ctx_.prompt, [&] { ctx_.commands.run(QLatin1String(QueryForms::AdhocSelection), cc); });
    finish();
    if (ran && !ctx_.maintenanceUserId.isEmpty() && s.UserId == ctx_.maintenanceUserId)
        ctx_.prompt.info(QStringLiteral("QUERY: ") + FilterAsLiteralSql(s.EmployeeFilter));
}

void TFormMain::selectCompany(SelectionKind kind)
{
    common::Session& s = ctx_.session;
    const std::vector<SelectionRow> rows = SelectionRows(ctx_.company, kind, Variants::of(s.customer));

    QDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("Query Selection Lookup"));
    // The CPF account list has two more columns than the others. The column count here, the
    // headings and the fill loop test the same kind and have to be changed together.
    auto* table = new QTableWidget(int(rows.size()), kind == SelectionKind::CpfAccount ? 4 : 2, &dlg);
    QStringList heads = {QStringLiteral("CODE"), QStringLiteral("Company")};
    if (kind == SelectionKind::CpfAccount)
        heads << QStringLiteral("CPF#") << QStringLiteral("ACCOUNT#");
    table->setHorizontalHeaderLabels(heads);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < int(rows.size()); ++i) {
        table->setItem(i, 0, new QTableWidgetItem(rows[i].code));
        table->setItem(i, 1, new QTableWidgetItem(rows[i].company));
        if (kind == SelectionKind::CpfAccount) {
            table->setItem(i, 2, new QTableWidgetItem(rows[i].cfundNo));
            table->setItem(i, 3, new QTableWidgetItem(rows[i].bankAccountNo));
        }
    }
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto* lay = new QVBoxLayout(&dlg);
    lay->addWidget(table);
    lay->addWidget(box);
    std::optional<SelectionRow> chosen;
    if (dlg.exec() == QDialog::Accepted && table->currentRow() >= 0)
        chosen = rows[size_t(table->currentRow())];
    // Called also without a choice, with chosen left empty, and the window title is set from the
    // result in either case. The employee count follows, because the selection may have changed
    // the session's filters.
    setWindowTitle(ApplyCompanySelection(s, kind, chosen, coSetupText("COMPANY")));
    refreshEmployeeCount(true);
    if (!ctx_.maintenanceUserId.isEmpty() && s.UserId == ctx_.maintenanceUserId)
        ctx_.prompt.info(QStringLiteral("QUERY: ") + FilterAsLiteralSql(s.EmployeeFilter));
}

void TFormMain::keyPressEvent(QKeyEvent* e)
{
    const common::Session& s = ctx_.session;
    const bool maintenance = !ctx_.maintenanceUserId.isEmpty() && s.UserId == ctx_.maintenanceUserId;
    // F4 makes the CPF wages item follow the visibility of Payrecord1 for any user. F10 and F5
    // start their commands for the maintenance user; for others they go on to the base class like
    // the remaining keys.
    if (e->key() == Qt::Key_F4) {
        menus_["CPFWagesDialog"].visible = menus_["Payrecord1"].visible;
        syncWidgets();
    } else if (e->key() == Qt::Key_F10 && maintenance) {
        runCommand(QStringLiteral("TFormSQLView"));
    } else if (e->key() == Qt::Key_F5 && maintenance) {
        runCommand(QStringLiteral("TFormProcessUtil"));
    } else {
        QMainWindow::keyPressEvent(e);
    }
}

void TFormMain::closeEvent(QCloseEvent* e)
{
    common::Session& s = ctx_.session;
    ui::runAction(ctx_.prompt, [&] {
        const QDate today = QDate::currentDate();
        // A period from a past year is moved to the current month: closing in March 2025 turns
        // 202411 into 202503, while 202501 stays. This happens before the "Logout" line, which
        // takes its period from the session afterwards.
        if (s.EditPeriod.left(4).toInt() < today.year())
            s.setPeriod(today.toString(QStringLiteral("yyyyMM")));
        ReleaseUser(ctx_.company, s.UserId);
        common::AppendAuditDet(s.auditTables().TableAuditHD, s.userContext(), s.periodContext(), QStringLiteral("Logout"), QString());
    });
    // Outside the action above, so the timer stops and the window closes even if the release or
    // the audit line failed.
    timer_->stop();
    QMainWindow::closeEvent(e);
}

int openMainWindow(const MainWindowContext& ctx)
{
    TFormMain w(ctx);
    QEventLoop loop;
    // The window is a local object, so Qt must not delete it on close; it is destroyed when this
    // function returns.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    QObject::connect(&w, &QObject::destroyed, &loop, &QEventLoop::quit);
    // The loop below ends once the window is no longer visible. The hide() around a direct HR call
    // does not end it, because the button's handler shows the window again before processEvents()
    // gets control back.
    w.show();
    // Modal: the logon sequence goes on when the window closes.
    while (w.isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}

} // namespace velto::shell
