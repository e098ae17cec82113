#include "employee/forms/TFormEmployee.h"
#include "employee/customer_variants.h"
#include "employee/employee_number_change.h"

#include "employee/employee_deletion.h"
#include "employee/employee_page_data.h"
#include "common/forms/TFormPassword2.h"
#include "common/forms/progress_window.h"
#include "common/session/menu_access.h"
#include "common/session/stored_settings.h"
#include "employee/forms/TFormActivate.h"
#include "employee/forms/employee_fields.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/data/field_binder.h"
#include "platform/ui/data/lookup.h"
#include "platform/ui/prompt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <map>

namespace velto::employee {

namespace {

const QString kHidden = QStringLiteral("**********");

int tabIndexOf(QTabWidget* tabs, const QString& name)
{
    for (int i = 0; i < tabs->count(); ++i) {
        auto* scroll = qobject_cast<QScrollArea*>(tabs->widget(i));
        if (scroll && scroll->widget() && scroll->widget()->objectName() == name)
            return i;
    }
    return -1;
}

} // namespace

TFormEmployee::TFormEmployee(db::Database& db, ui::Prompt& prompt, EmployeeFormContext ctx, int pageMode,
                             const QList<EmployeePageFactory>& pages, PayGroupCalendarSource* calendar,
                             EmployeeCommandHooks* hooks, QWidget* parent)
    : QDialog(parent), db_(db), prompt_(prompt), ctx_(std::move(ctx)), pageMode_(pageMode), calendar_(calendar),
      hooks_(hooks)
{
    setObjectName(QStringLiteral("FormEmployee"));
    service_ = std::make_unique<EmployeeFormService>(db_, ctx_);
    employee_ = std::make_unique<db::Table>(db_, QStringLiteral("EMPLOYEE"));
    employee_->setIndex(QStringLiteral("EMPLOYEE"));
    employee_->open();
    binder_ = std::make_unique<ui::FieldBinder>(db_, *employee_);
    binder_->setPrompt(&prompt_);
    dateFormat_.datePattern = service_->datePattern();
    binder_->setCellFormat(dateFormat_);
    binder_->setEditGate([this] { return editGate(); });
    connect(binder_.get(), &ui::FieldBinder::fieldEdited, this, [this](const QString& column) {
        if (!editedColumns_.contains(column))
            editedColumns_ << column;
    });
    buildFrame();
    for (const EmployeePageFactory& make : pages) {
        std::unique_ptr<EmployeePage> page = make(*this);
        QWidget* host = tabs_.value(page->tabName());
        if (!host)
            throw Error(QStringLiteral("The employee form has no tab %1").arg(page->tabName()));
        EmployeePage* p = page.release();
        host->layout()->addWidget(p);
        pages_.push_back(p);
    }
    for (QWidget* t : std::as_const(tabs_))
        qobject_cast<QVBoxLayout*>(t->layout())->addStretch(1);
    std::stable_sort(pages_.begin(), pages_.end(),
                     [](const EmployeePage* a, const EmployeePage* b) { return a->saveOrder() < b->saveOrder(); });
    for (EmployeePage* p : pages_)
        p->prepare();
    PageControl1->setCurrentIndex(0);
    if (ctx_.formState != QLatin1String("NORMAL"))
        setWindowState(windowState() | Qt::WindowMaximized);
}

TFormEmployee::~TFormEmployee() = default;

void TFormEmployee::setClaimService(ClaimEntitlementService* claims)
{
    service_->setClaimService(claims);
}

// ---- frame -----------------------------------------------------------------

void TFormEmployee::buildFrame()
{
    auto* top = new QVBoxLayout(this);
    buildHeader();
    top->addWidget(Panel3);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    for (const EmployeeTab& t : EmployeeTabs()) {
        auto* scroll = new QScrollArea(PageControl1);
        auto* w = new QWidget;
        w->setObjectName(t.name);
        auto* lay = new QVBoxLayout(w);
        lay->setContentsMargins(4, 4, 4, 4);
        scroll->setWidget(w);
        scroll->setWidgetResizable(true);
        // A tab caption shows "&&" as one ampersand.
        PageControl1->addTab(scroll, t.caption);
        tabs_.insert(t.name, w);
        tabVisible_.insert(t.name, true);
    }
    // The service and age panels head the first page.
    auto* panel = new QWidget(tabs_.value(QStringLiteral("TabSheet1")));
    panel->setObjectName(QStringLiteral("PanelService"));
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(QStringLiteral("Service"), panel));
    lblServiceText = new QLabel(panel);
    lblServiceText->setObjectName(QStringLiteral("lblServiceText"));
    h->addWidget(lblServiceText);
    h->addWidget(new QLabel(QStringLiteral("Age"), panel));
    lblAgeText = new QLabel(panel);
    lblAgeText->setObjectName(QStringLiteral("lblAgeText"));
    h->addWidget(lblAgeText);
    lblOrigServiceText = new QLabel(panel);
    lblOrigServiceText->setObjectName(QStringLiteral("lblOrigServiceText"));
    lblOrigServiceText->setVisible(db_.columnExists(QStringLiteral("EMPLOYEE"), QStringLiteral("ORIGINAL_HIRED_DATE")));
    h->addWidget(lblOrigServiceText);
    h->addStretch(1);
    tabs_.value(QStringLiteral("TabSheet1"))->layout()->addWidget(panel);

    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        static bool reverting = false;
        if (reverting || !prepared_ || switching_) {
            lastTab_ = index;
            return;
        }
        auto* scroll = qobject_cast<QScrollArea*>(PageControl1->widget(index));
        const QString name = scroll && scroll->widget() ? scroll->widget()->objectName() : QString();
        if (!activateTab(name)) {
            reverting = true;
            PageControl1->setCurrentIndex(lastTab_);
            reverting = false;
            return;
        }
        lastTab_ = index;
    });
    top->addWidget(PageControl1, 1);
    buildBottomBar();
    top->addWidget(Panel5);
}

void TFormEmployee::buildHeader()
{
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* h = new QHBoxLayout(Panel3);
    h->addWidget(new QLabel(QStringLiteral("Employee #"), Panel3));
    wwDBLookupComboDlg2 = new QComboBox(Panel3);
    wwDBLookupComboDlg2->setObjectName(QStringLiteral("wwDBLookupComboDlg2"));
    wwDBLookupComboDlg2->setMaxVisibleItems(15);
    wwDBLookupComboDlg2->setMinimumContentsLength(12);
    h->addWidget(wwDBLookupComboDlg2);
    h->addWidget(new QLabel(QStringLiteral("Name"), Panel3));
    wwDBLookupComboDlg1 = new QComboBox(Panel3);
    wwDBLookupComboDlg1->setObjectName(QStringLiteral("wwDBLookupComboDlg1"));
    wwDBLookupComboDlg1->setMaxVisibleItems(15);
    wwDBLookupComboDlg1->setMinimumContentsLength(40);
    h->addWidget(wwDBLookupComboDlg1, 1);
    connect(wwDBLookupComboDlg2, &QComboBox::activated, this,
            [this](int i) { gotoEmployee(wwDBLookupComboDlg2->itemData(i).toString()); });
    connect(wwDBLookupComboDlg1, &QComboBox::activated, this,
            [this](int i) { gotoEmployee(wwDBLookupComboDlg1->itemData(i).toString()); });
    auto tool = [&](const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(Panel3);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(hint);
        h->addWidget(b);
        return b;
    };
    ActivateStaff = tool("ActivateStaff", QStringLiteral("Activate"), QStringLiteral("Activate Resigned Staff"));
    SpeedButton1 = tool("SpeedButton1", QStringLiteral("Calc"), QString());
    SpeedButton3 = tool("SpeedButton3", QStringLiteral("Supervisor"), QStringLiteral("Global update Supervisor"));
    btn3 = tool("btn3", QStringLiteral("Quick Menu"), QString());
    SpeedButton4 = tool("SpeedButton4", QStringLiteral("Search"), QString());
    connect(ActivateStaff, &QToolButton::clicked, this, [this] { activateResigned(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { updateSupervisors(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { searchEmployee(); });
    // The quick menu reaches the main window's forms for the employee on
    // display; each item names the main window's command it runs.
    quickMenu_ = new QMenu(btn3);
    quickMenu_->setObjectName(QStringLiteral("PopupMenuQuick"));
    static const std::pair<const char*, std::pair<const char*, const char*>> items[] = {
        {"mniModify", {"Modify Record", "Payrecord1"}},
        {"mniEntitle", {"Leave Entitlement", "LeaveEntitlement1"}},
        {"mniLvRecord", {"Leave Record", "LeaveRecord2"}},
        {"mniAdjust", {"Leave Adjustment Record", "LeaveAdjust"}},
        {"mniReports", {"Reports", "Reportitem"}},
        {"mniPayrollSetup1", {"Payroll Setup", "PayrollSetup"}},
    };
    for (const auto& [name, item] : items) {
        QAction* a = quickMenu_->addAction(QLatin1String(item.first));
        a->setObjectName(QLatin1String(name));
        const QString command = QLatin1String(item.second);
        a->setData(command);
        connect(a, &QAction::triggered, this, [this, command] { runQuickMenuItem(command); });
    }
    connect(btn3, &QToolButton::clicked, this, [this] {
        // Just above the button's bottom edge, at its left.
        quickMenu_->popup(btn3->mapToGlobal(QPoint(0, btn3->height() - 7)));
    });
    lblPeriod = new QLabel(Panel3);
    lblPeriod->setObjectName(QStringLiteral("lblPeriod"));
    h->addWidget(lblPeriod);
}

void TFormEmployee::buildBottomBar()
{
    Panel5 = new QWidget(this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto* h = new QHBoxLayout(Panel5);
    auto button = [&](const char* name, const QString& text, const QString& hint = QString()) {
        auto* b = new QPushButton(text, Panel5);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        h->addWidget(b);
        return b;
    };
    BitBtnFirst = button("BitBtnFirst", QStringLiteral("|<"));
    BitBtnPrev = button("BitBtnPrev", QStringLiteral("<"));
    BitBtnNext = button("BitBtnNext", QStringLiteral(">"));
    BitBtnLast = button("BitBtnLast", QStringLiteral(">|"));
    h->addStretch(1);
    Button1 = button("Button1", QStringLiteral("&New"));
    Button3 = button("Button3", QStringLiteral("&Save"));
    Button4 = button("Button4", QStringLiteral("&Remove"));
    ChangeBtn = button("ChangeBtn", QStringLiteral("&Change "));
    BitBtn2 = button("BitBtn2", QStringLiteral("Copy"), QStringLiteral("Copy Field"));
    BitBtnCancel = button("BitBtnCancel", QStringLiteral("&Cancel"));
    BitBtnClose = button("BitBtnClose", QStringLiteral("&Close"));
    connect(BitBtnFirst, &QPushButton::clicked, this, [this] { first(); });
    connect(BitBtnPrev, &QPushButton::clicked, this, [this] { prior(); });
    connect(BitBtnNext, &QPushButton::clicked, this, [this] { next(); });
    connect(BitBtnLast, &QPushButton::clicked, this, [this] { last(); });
    connect(Button1, &QPushButton::clicked, this, [this] { newRecord(); });
    connect(Button3, &QPushButton::clicked, this, [this] { saveRecord(); });
    connect(Button4, &QPushButton::clicked, this, [this] { removeRecord(); });
    connect(ChangeBtn, &QPushButton::clicked, this, [this] { changeNumber(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { copyField(); });
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { cancelRecord(); });
    connect(BitBtnClose, &QPushButton::clicked, this, [this] { close(); });
}

ui::FieldBinder& TFormEmployee::employeeFields() { return *binder_; }

DetailRecord& TFormEmployee::detail(const QString& table)
{
    const QString key = table.toUpper();
    if (DetailRecord* d = details_.value(key))
        return *d;
    auto* d = new DetailRecord(db_, key, this);
    d->binder().setPrompt(&prompt_);
    // Its dates are shown and typed as the employee record's are.
    d->binder().setCellFormat(dateFormat_);
    // The employee's own rows are guarded as his record is.
    d->setBeforeEdit([this] { return detailEditAllowed(); });
    details_.insert(key, d);
    return *d;
}

QWidget* TFormEmployee::tab(const QString& name) const { return tabs_.value(name); }

void TFormEmployee::showTab(const QString& tabName)
{
    const int i = tabIndexOf(PageControl1, tabName);
    if (i < 0)
        return;
    PageControl1->setTabVisible(i, true);
    setTab(tabName);
}

void TFormEmployee::setTab(const QString& tabName)
{
    const int i = tabIndexOf(PageControl1, tabName);
    if (i < 0)
        return;
    switching_ = true;
    PageControl1->setCurrentIndex(i);
    switching_ = false;
    lastTab_ = i;
}

bool TFormEmployee::tabShown(const QString& tabName) const
{
    const int i = tabIndexOf(PageControl1, tabName);
    return i >= 0 && PageControl1->isTabVisible(i);
}

QList<EmployeePage*> TFormEmployee::pages() const { return QList<EmployeePage*>(pages_.begin(), pages_.end()); }

QStringList TFormEmployee::listedEmployees() const
{
    QStringList r;
    for (const ListedEmployee& e : list_)
        r << e.empNo;
    return r;
}

bool TFormEmployee::isEditing() const
{
    if (employee_->state() != db::Table::State::Browse)
        return true;
    for (const DetailRecord* d : details_)
        if (d->isModified())
            return true;
    for (const EmployeePage* p : pages_)
        if (p->isModified())
            return true;
    return false;
}

// ---- showing -----------------------------------------------------------------

void TFormEmployee::setTabVisibility(const QStringList& shown, const QStringList& hidden)
{
    for (const QString& name : shown)
        tabVisible_.insert(name, true);
    for (const QString& name : hidden)
        tabVisible_.insert(name, false);
}

void TFormEmployee::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!prepared_) {
        ui::runAction(prompt_, [&] {
            prepareToShow();
        });
    }
}

void TFormEmployee::prepareToShow()
{
    if (prepared_)
        return;
    setWindowTitle(QStringLiteral("Update Employee record - Period :") + ctx_.loginPeriod());
    lblPeriod->setText(ctx_.loginPeriod());
    const bool viewOnly = ctx_.user.viewsOnly();
    for (QPushButton* b : {Button1, Button3, Button4, ChangeBtn, BitBtn2})
        b->setVisible(!viewOnly);
    Button3->setEnabled(true);
    BitBtnCancel->setEnabled(true);
    for (QAction* a : quickMenu_->actions())
        a->setVisible(hooks_ && hooks_->mainCommandAvailable(a->data().toString()));
    buildEmployeeList();
    QString start = ctx_.lastEmployee;
    if (std::none_of(list_.cbegin(), list_.cend(), [&](const ListedEmployee& e) { return e.empNo == start; }))
        start = list_.isEmpty() ? QString() : list_.first().empNo;
    currentEmpNo_ = start;
    standOnList(start);
    LoadEmployee();
    applyPageMode();
    prepared_ = true;
    lastTab_ = PageControl1->currentIndex();
    if (list_.isEmpty()) {
        Button3->setEnabled(false);
        Button4->setEnabled(false);
        ChangeBtn->setEnabled(false);
        Button1->setFocus();
    } else {
        wwDBLookupComboDlg2->setFocus();
    }
}

void TFormEmployee::applyPageMode()
{
    const bool wholeRecord = pageMode_ == 1;
    Button1->setEnabled(wholeRecord);
    Button4->setEnabled(wholeRecord);
    ChangeBtn->setEnabled(wholeRecord);
    if (pageMode_ == 14)
        return;
    const bool master = !ctx_.masterUserId.isEmpty() && ctx_.user.userId == ctx_.masterUserId;
    for (const EmployeeTab& t : EmployeeTabs()) {
        const int i = tabIndexOf(PageControl1, t.name);
        bool visible;
        if (wholeRecord) {
            visible = tabVisible_.value(t.name, true);
            if (t.name == QLatin1String("TabSheetTRF"))
                visible = visible && master;
        } else {
            visible = t.pageMode == pageMode_;
        }
        // The allowance page's own mode asks no right.
        const bool writable = !ctx_.user.viewsOnly()
                              && ((!wholeRecord && pageMode_ == 7) || service_->hasRight(t.menuCode, QStringLiteral("W")));
        PageControl1->setTabVisible(i, visible);
        PageControl1->setTabEnabled(i, writable);
        for (EmployeePage* p : pages_)
            if (p->tabName() == t.name)
                p->setWritable(writable);
    }
    if (wholeRecord) {
        setTab(QStringLiteral("TabSheet1"));
    } else {
        for (const EmployeeTab& t : EmployeeTabs())
            if (t.pageMode == pageMode_)
                setTab(t.name);
    }
    if (pageMode_ == 5)
        for (QPushButton* b : {Button3, BitBtnCancel, Button1, Button4, ChangeBtn})
            b->setEnabled(false);
}

void TFormEmployee::buildEmployeeList()
{
    list_ = service_->employeeList();
    listBuilt_ = true;
    fillSelectors();
}

void TFormEmployee::fillSelectors()
{
    const QSignalBlocker b1(wwDBLookupComboDlg1), b2(wwDBLookupComboDlg2);
    wwDBLookupComboDlg2->clear();
    wwDBLookupComboDlg1->clear();
    QList<ListedEmployee> byName = list_;
    std::stable_sort(byName.begin(), byName.end(),
                     [](const ListedEmployee& a, const ListedEmployee& b) { return a.name < b.name; });
    for (const ListedEmployee& e : list_)
        wwDBLookupComboDlg2->addItem(e.empNo.toUpper(), e.empNo);
    for (const ListedEmployee& e : byName)
        wwDBLookupComboDlg1->addItem(e.name, e.empNo);
}

void TFormEmployee::standOnList(const QString& empNo)
{
    listPos_ = -1;
    for (int i = 0; i < list_.size(); ++i)
        if (list_[i].empNo == empNo)
            listPos_ = i;
    const QSignalBlocker b1(wwDBLookupComboDlg1), b2(wwDBLookupComboDlg2);
    wwDBLookupComboDlg2->setCurrentIndex(wwDBLookupComboDlg2->findData(empNo));
    wwDBLookupComboDlg1->setCurrentIndex(wwDBLookupComboDlg1->findData(empNo));
}

// ---- loading -----------------------------------------------------------------

void TFormEmployee::LoadEmployee()
{
    if (employee_->state() != db::Table::State::Browse)
        employee_->cancel();
    editedColumns_.clear();
    newRecord_ = false;
    const QString payGroup = listPos_ >= 0 ? list_[listPos_].payGroup : QString();
    std::tie(periodStart_, periodEnd_) = service_->loginPeriodOf(payGroup);
    employee_->setRange({currentEmpNo_}, {currentEmpNo_});
    binder_->load();
    for (DetailRecord* d : std::as_const(details_))
        d->load(currentEmpNo_);
    wagesMasked_ = !currentEmpNo_.isEmpty()
                   && service_->wagesHidden(currentEmpNo_, employeeValue(QStringLiteral("HIDE_WAGE")).asString());
    for (EmployeePage* p : pages_)
        p->loadEmployee();
    ShowCodeDescriptions();
    leaveWatch_ = LeaveWatch::of(recordFields(), service_->leaveGroupingField());
    reportSelectorMismatch();
}

void TFormEmployee::reportSelectorMismatch()
{
    // The selectors come from the list built when the form opened; another
    // user may have renamed or removed the employee since.
    if (currentEmpNo_.isEmpty())
        return;
    if (employeeValue(QStringLiteral("EMP_NO")).asString().trimmed().toUpper() != wwDBLookupComboDlg2->currentText())
        prompt_.info(QStringLiteral("Please select the valid employee no#. Incorrect Lookup Employee# found!"));
    if (employeeValue(QStringLiteral("EMP_NAME")).asString().trimmed().toUpper()
        != wwDBLookupComboDlg1->currentText().trimmed().toUpper())
        prompt_.info(QStringLiteral("Please select the valid employee name#. Incorrect Lookup Employee Name# found!"));
}

db::Value TFormEmployee::employeeValue(const QString& column) const
{
    if (employee_->state() == db::Table::State::Browse && employee_->rid() == 0)
        return {};
    return employee_->value(column);
}

void TFormEmployee::setEmployeeValue(const QString& column, const db::Value& v)
{
    if (!editGate())
        return;
    employee_->setValue(column, v);
    if (!editedColumns_.contains(column.toUpper()))
        editedColumns_ << column.toUpper();
    binder_->load();
}

void TFormEmployee::fieldChosen(const QString& column)
{
    for (EmployeePage* p : pages_)
        p->employeeFieldChosen(column);
}

void TFormEmployee::careerChanged()
{
    for (EmployeePage* p : pages_)
        p->careerRowsChanged();
}

bool TFormEmployee::detailEditAllowed()
{
    if (newRecord_ || currentEmpNo_.isEmpty())
        return true;
    if (!ui::runAction(prompt_, [&] { service_->checkNotAccessLocked(currentEmpNo_); }))
        return false;
    return service_->confirmPendingChanges(currentEmpNo_, prompt_);
}

bool TFormEmployee::editGate()
{
    if (employee_->state() != db::Table::State::Browse)
        return true;
    if (employee_->rid() == 0 || ctx_.user.viewsOnly())
        return false;
    // The access-locked employee may be viewed, not changed.
    if (!ui::runAction(prompt_, [&] { service_->checkNotAccessLocked(currentEmpNo_); }))
        return false;
    if (!service_->confirmPendingChanges(currentEmpNo_, prompt_))
        return false;
    employee_->edit();
    return true;
}

void TFormEmployee::ShowCodeDescriptions()
{
    for (EmployeePage* p : pages_) {
        p->showDescriptions();
        p->applyWageMask(wagesMasked_);
    }
    lblPeriod->setText(ctx_.loginPeriod());
    ShowServiceAndAge();
}

QString TFormEmployee::serviceText() const
{
    return ServiceFromDate(employeeValue(QStringLiteral("HIRED_DATE")).asDate(), ctx_.loginPeriod());
}

QString TFormEmployee::ageText() const
{
    return AgeText(employeeValue(QStringLiteral("DOB")).asDate(), ctx_.loginPeriod());
}

void TFormEmployee::ShowServiceAndAge()
{
    lblServiceText->setText(serviceText());
    lblAgeText->setText(ageText());
    if (lblOrigServiceText->isVisibleTo(this))
        lblOrigServiceText->setText(
            ServiceFromDate(employeeValue(QStringLiteral("ORIGINAL_HIRED_DATE")).asDate(), ctx_.loginPeriod()));
}

// ---- moving ------------------------------------------------------------------

bool TFormEmployee::gotoEmployee(const QString& empNo)
{
    return ui::runActionAnswer(prompt_, [&] {
        if (empNo.isEmpty())
            return false;
        if (newRecord_ || isEditing())
            cancelPending();
        currentEmpNo_ = empNo;
        standOnList(empNo);
        LoadEmployee();
        return true;
    });
}

void TFormEmployee::cancelPending()
{
    if (employee_->state() != db::Table::State::Browse)
        employee_->cancel();
    editedColumns_.clear();
    for (DetailRecord* d : std::as_const(details_))
        d->cancel();
    for (EmployeePage* p : pages_)
        p->cancel();
    newRecord_ = false;
}

void TFormEmployee::first()
{
    if (!list_.isEmpty())
        gotoEmployee(list_.first().empNo);
}

void TFormEmployee::prior()
{
    if (listPos_ > 0)
        gotoEmployee(list_[listPos_ - 1].empNo);
}

void TFormEmployee::next()
{
    if (listPos_ >= 0 && listPos_ + 1 < list_.size())
        gotoEmployee(list_[listPos_ + 1].empNo);
}

void TFormEmployee::last()
{
    if (!list_.isEmpty())
        gotoEmployee(list_.last().empNo);
}

bool TFormEmployee::activateTab(const QString& tabName)
{
    const QString number = newRecord_ ? employeeValue(QStringLiteral("EMP_NO")).asString().trimmed() : currentEmpNo_;
    if (number.isEmpty())
        return false;
    auto* scroll = qobject_cast<QScrollArea*>(PageControl1->widget(lastTab_));
    const QString leaving = scroll && scroll->widget() ? scroll->widget()->objectName() : QString();
    if (leaving == tabName)
        return true;
    return ui::runActionAnswer(prompt_, [&] {
        for (EmployeePage* p : pages_)
            if (p->tabName() == leaving && !p->canLeave())
                return false;
        return true;
    });
}

// ---- record commands -----------------------------------------------------------

bool TFormEmployee::newRecord()
{
    return ui::runActionAnswer(prompt_, [&] {
        if (ctx_.period.companyCode.startsWith(QLatin1Char('#')))
            throw Error(QStringLiteral("Create New employee not allowed for merged database !"));
        common::CheckMenuAccess(db_, ctx_.user, true, QStringLiteral("Employee"), QStringLiteral("Employee1"),
                                QStringLiteral("W"));
        for (EmployeePage* p : pages_)
            if (!p->confirmNew())
                return false;
        cancelPending();
        EmployeeFields defaults = newEmployeeDefaults(service_->newEmployeeContext(QDate::currentDate()));
        employee_->append();
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
            if (db_.columnExists(QStringLiteral("EMPLOYEE"), it.key()))
                employee_->setValue(it.key(), it.value());
        newRecord_ = true;
        wagesMasked_ = false;
        currentEmpNo_.clear();
        {
            const QSignalBlocker b1(wwDBLookupComboDlg1), b2(wwDBLookupComboDlg2);
            wwDBLookupComboDlg1->setCurrentIndex(-1);
            wwDBLookupComboDlg2->setCurrentIndex(-1);
        }
        for (DetailRecord* d : std::as_const(details_))
            d->startNew({});
        binder_->load();
        for (EmployeePage* p : pages_)
            p->startNew(defaults);
        Button1->setEnabled(false);
        ChangeBtn->setEnabled(false);
        Button4->setEnabled(false);
        Button3->setEnabled(true);
        setTab(QStringLiteral("TabSheet1"));
        ShowCodeDescriptions();
        return true;
    });
}

namespace {

// The step a page's own rows are stored in, by the page's save order.
PaySetupStep stepOfPage(const EmployeePage* p)
{
    switch (p->saveOrder()) {
    case 10: return PaySetupStep::Employment;
    case 20: return PaySetupStep::Misc;
    case 30: return PaySetupStep::Career;
    case 40: return PaySetupStep::MasterBank;
    case 50: return PaySetupStep::WeeklyPattern;
    case 60: return PaySetupStep::BankRows;
    case 70: return PaySetupStep::Allowances;
    default: return PaySetupStep::Employee;
    }
}

} // namespace

// The form's pages and detail rows as the save stores them.
class TFormEmployee::SaveTargets : public EmployeeSaveTargets {
public:
    explicit SaveTargets(TFormEmployee& form) : form_(form) {}

    bool modified(PaySetupStep step) const override
    {
        for (const EmployeePage* p : form_.pages_)
            if (stepOfPage(p) == step && p->isModified())
                return true;
        for (const DetailRecord* d : details(step))
            if (d->isModified())
                return true;
        return false;
    }
    void store(PaySetupStep step, const QString& empNo) override
    {
        if (step == PaySetupStep::Employee) {
            form_.employee_->cancel();
            form_.editedColumns_.clear();
            form_.newRecord_ = false;
        }
        for (DetailRecord* d : details(step))
            d->save(empNo);
        for (EmployeePage* p : form_.pages_)
            if (stepOfPage(p) == step)
                p->save(empNo);
    }

private:
    // EMPLOYMT goes with the Employment step, the other detail rows with Misc.
    QList<DetailRecord*> details(PaySetupStep step) const
    {
        QList<DetailRecord*> r;
        if (step != PaySetupStep::Employment && step != PaySetupStep::Misc)
            return r;
        for (auto it = form_.details_.cbegin(); it != form_.details_.cend(); ++it)
            if ((it.key() == QLatin1String("EMPLOYMT")) == (step == PaySetupStep::Employment))
                r << it.value();
        return r;
    }

    TFormEmployee& form_;
};

bool TFormEmployee::identityCheckLetterOverridden() const
{
    return std::any_of(pages_.begin(), pages_.end(),
                       [](const EmployeePage* p) { return p->overridesIdentityCheckLetter(); });
}

EmployeeFields TFormEmployee::recordFields() const
{
    EmployeeFields f;
    if (employee_->state() == db::Table::State::Browse && employee_->rid() == 0)
        return f;
    for (const db::ColumnInfo& c : db_.columnInfo(QStringLiteral("EMPLOYEE")))
        if (c.name != QLatin1String("RID"))
            f.insert(c.name, employee_->value(c.name));
    return f;
}

bool TFormEmployee::saveRecord()
{
    return ui::runActionAnswer(prompt_, [&] {
        const bool created = newRecord_;
        if (isEditing() || created)
            service_->checkSaveRight();
        service_->checkNotAccessLocked(created ? QString() : currentEmpNo_);
        binder_->checkInputs();
        for (EmployeePage* p : pages_)
            p->checkBeforeSave();

        EmployeeSaveRequest request;
        request.created = created;
        request.empNo = currentEmpNo_;
        request.recordEdited = employee_->state() != db::Table::State::Browse;
        request.editing = isEditing();
        request.record = recordFields();
        if (created) {
            request.newEmployee.fields = request.record;
            for (EmployeePage* p : pages_)
                p->fillNewEmployee(request.newEmployee);
        } else {
            for (const QString& c : std::as_const(editedColumns_))
                request.changed.insert(c, employee_->value(c));
        }
        request.identityNumberEdited = editedColumns_.contains(QStringLiteral("NEW_IC"));
        request.identityCheckLetterOverridden = identityCheckLetterOverridden();
        request.leaveWatch = leaveWatch_;
        request.periodEnd = periodEnd_;

        SaveTargets targets(*this);
        const EmployeeSaveResult saved = service_->saveEmployee(request, targets, calendar_, leave_, prompt_);
        if (saved.declined)
            return false;
        const QString& empNo = saved.empNo;
        lastSaveSteps_ = saved.steps;
        editedColumns_.clear();
        newRecord_ = false;
        leaveWatch_ = saved.leaveWatch;

        if (saved.supervisor && hooks_)
            hooks_->supervisorFlagChanged(empNo, request.record.value(QStringLiteral("EMP_NAME")).asString().trimmed(),
                                          *saved.supervisor);
        if (created)
            listBuilt_ = false;
        if (!listBuilt_)
            buildEmployeeList();
        currentEmpNo_ = empNo;
        standOnList(empNo);
        LoadEmployee();
        Button1->setEnabled(pageMode_ == 1);
        Button4->setEnabled(pageMode_ == 1);
        ChangeBtn->setEnabled(pageMode_ == 1);
        return true;
    });
}

bool TFormEmployee::removeRecord()
{
    return ui::runActionAnswer(prompt_, [&] {
        if (currentEmpNo_.isEmpty() || newRecord_)
            return false;
        common::CheckMenuAccess(db_, ctx_.user, true, QStringLiteral("Employee"), QStringLiteral("Employee1"),
                                QStringLiteral("D"));
        service_->checkNotAccessLocked(currentEmpNo_);
        cancelPending();
        EmployeeStore store(db_, service_->storeSession(), calendar_);
        if (!store.remove(currentEmpNo_, prompt_))
            return false;
        const int pos = listPos_;
        listBuilt_ = false;
        buildEmployeeList();
        currentEmpNo_ = list_.isEmpty() ? QString() : list_[std::min<int>(std::max(pos, 0), list_.size() - 1)].empNo;
        standOnList(currentEmpNo_);
        LoadEmployee();
        return true;
    });
}

void TFormEmployee::cancelRecord()
{
    ui::runAction(prompt_, [&] {
        cancelPending();
        if (!list_.isEmpty() && std::none_of(list_.cbegin(), list_.cend(),
                                             [&](const ListedEmployee& e) { return e.empNo == currentEmpNo_; }))
            currentEmpNo_ = list_.first().empNo;
        standOnList(currentEmpNo_);
        LoadEmployee();
        Button1->setEnabled(pageMode_ == 1);
        Button4->setEnabled(pageMode_ == 1);
        ChangeBtn->setEnabled(pageMode_ == 1);
    });
}

bool TFormEmployee::changeNumber()
{
    return ui::runActionAnswer(prompt_, [&] {
        if (currentEmpNo_.isEmpty() || newRecord_)
            return false;
        common::CheckMenuAccess(db_, ctx_.user, true, QStringLiteral("Employee"), QStringLiteral("Employee1"),
                                QStringLiteral("W"));
        service_->checkNotAccessLocked(currentEmpNo_);
        if (wagesMasked_)
            throw common::AccessDenied(QStringLiteral("Modify Record is denied by Hide wage control !"));
        const auto typed = prompt_.askText(QStringLiteral("Change Employee No"),
                                           QStringLiteral("Old Employee No# : ") + currentEmpNo_
                                               + QStringLiteral("\nNew Employee No#"),
                                           QString());
        if (!typed)
            return false;
        const QString newNo = EmployeeNumberChange::normalised(*typed);
        if (newNo == currentEmpNo_)
            return false;
        cancelPending();
        const QString notice =
            EmployeeNumberChange(db_, ctx_, service_->storeSession(), calendar_).change(currentEmpNo_, *typed);
        if (hooks_)
            hooks_->employeeRenumbered(currentEmpNo_, EmployeeNumberChange::normalised(*typed));
        if (!notice.isEmpty())
            prompt_.info(notice);
        listBuilt_ = false;
        buildEmployeeList();
        currentEmpNo_ = newNo;
        standOnList(newNo);
        LoadEmployee();
        return true;
    });
}

bool TFormEmployee::copyField()
{
    if (!newRecord_)
        return false;
    ui::LookupSource employees(db_, ui::LookupDef::employees());
    const auto chosen = ui::LookupDialog::pick(employees, this, QStringLiteral("SELECT EMPLOYEE TO COPY FIELD"), true);
    if (!chosen)
        return false;
    return copyFieldFrom(chosen->code);
}

bool TFormEmployee::copyFieldFrom(const QString& sourceEmpNo)
{
    return ui::runActionAnswer(prompt_, [&] {
        if (!newRecord_)
            return false;
        db::Table source(db_, QStringLiteral("EMPLOYEE"));
        source.setIndex(QStringLiteral("EMPLOYEE"));
        source.open();
        if (!source.findKey({sourceEmpNo}))
            return false;
        const EmployeeFields values = CopyFieldValues(db_, source);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            employee_->setValue(it.key(), it.value());
        binder_->load();
        ShowCodeDescriptions();
        return true;
    });
}

// ---- utilities -------------------------------------------------------------------

void TFormEmployee::activateResigned()
{
    ui::runAction(prompt_, [&] {
        if (ctx_.user.viewsOnly())
            throw common::AccessDenied(QStringLiteral("Employee Write Access Denied!"));
        common::CheckMenuAccess(db_, ctx_.user, true, QStringLiteral("Employee"), QStringLiteral("Employee1"),
                                QStringLiteral("W"));
        EmployeeReactivation service(db_, ctx_, calendar_, calendarDisabled_);
        TFormActivate form(service, prompt_, this);
        form.exec();
        listBuilt_ = false;
        buildEmployeeList();
        standOnList(currentEmpNo_);
        LoadEmployee();
    });
}

void TFormEmployee::updateSupervisors()
{
    ui::runAction(prompt_, [&] {
        if (!service_->hasRight(QStringLiteral("Employee1"), QStringLiteral("W")))
            throw common::AccessDenied(QStringLiteral("Update Supervisor right is not granted!"));
        if (hooks_)
            hooks_->replaceSupervisor(this);
    });
}

void TFormEmployee::searchEmployee()
{
    std::optional<QString> chosen = hooks_ ? hooks_->pickEmployeeNo(QString(), this) : std::nullopt;
    if (!chosen) {
        ui::LookupSource employees(db_, ui::LookupDef::employees());
        const auto picked = ui::LookupDialog::pick(employees, this, QStringLiteral("Employee Search"), true);
        chosen = picked ? picked->code : QString();
    }
    if (!chosen->isEmpty()
        && std::any_of(list_.cbegin(), list_.cend(), [&](const ListedEmployee& e) { return e.empNo == *chosen; }))
        gotoEmployee(*chosen);
}

void TFormEmployee::runQuickMenuItem(const QString& mainCommand)
{
    ui::runAction(prompt_, [&] {
        if (hooks_)
            hooks_->runMainCommand(mainCommand, currentEmpNo_);
    });
}

void TFormEmployee::unlockCodeLookups()
{
    codesUnlocked_ = true;
    for (const char* name : {"wwDBLookupComboDiv", "wwDBLookupComboDept", "wwDBLookupComboCst", "wwDBLookupComboSect",
                             "wwDBLookupComboCate", "wwDBLookupComboOcp", "wwDBLookupCombCom", "wwDBLookupCombo10"})
        if (QWidget* w = findChild<QWidget*>(QLatin1String(name)))
            w->setEnabled(true);
}

void TFormEmployee::GlobalMvcRecalculation()
{
    if (prompt_.ask(QStringLiteral("Global MVC ?"), {ui::Button::Yes, ui::Button::No}, ui::Button::No, ui::Icon::Warning)
        != ui::Button::Yes)
        return;
    cancelPending();
    common::TFormMsg window(this, &prompt_);
    for (const QString& notice : service_->globalMvcRecalculation(listedEmployees(), progress_ ? *progress_ : window))
        prompt_.warning(notice);
    prompt_.info(QStringLiteral("- COMPLETED - "));
    closing_ = true;
    close();
}

bool TFormEmployee::handleKey(int key)
{
    auto command = [&]() -> bool {
        const QString& user = ctx_.user.userId;
        const bool maintenance = !ctx_.maintenanceUserId.isEmpty() && user == ctx_.maintenanceUserId;
        if (key == Qt::Key_F5 && maintenance) {
            // Any answer but No goes on.
            if (prompt_.ask(QStringLiteral("Global Update BANK ACCOUNT?"), {ui::Button::Yes, ui::Button::No},
                            ui::Button::No, ui::Icon::Warning)
                == ui::Button::No)
                return true;
            cancelPending();
            common::TFormMsg window(this, &prompt_);
            service_->synchroniseBankAccounts(listedEmployees(), progress_ ? *progress_ : window);
            prompt_.info(QStringLiteral("- COMPLETED -"));
            closing_ = true;
            close();
            return true;
        }
        if (key == Qt::Key_F10 && maintenance) {
            // Any answer but No goes on; the super-user password guards the
            // deletion itself.
            if (prompt_.ask(QStringLiteral("Purge Employee data?"), {ui::Button::Yes, ui::Button::No}, ui::Button::No,
                            ui::Icon::Warning)
                == ui::Button::No)
                return true;
            if (!common::ConfirmSuperUserPassword(prompt_, QString(), this))
                return true;
            cancelPending();
            EmployeeDeletion deletion(common::AuditContext{db_, ctx_.user, ctx_.period, ctx_.customer});
            prompt_.info(EmployeeDeletion::purgeListSql(ctx_.employeeFilter));
            common::TFormMsg window(this, &prompt_);
            deletion.purge(ctx_.user.userId, ctx_.employeeFilter, progress_ ? *progress_ : window);
            prompt_.info(QStringLiteral("- COMPLETED -"));
            closing_ = true;
            close();
            return true;
        }
        if (key == Qt::Key_F5 && !maintenance && Variants::of(ctx_.customer).f5OpensOwnModule) {
            if (hooks_)
                hooks_->callModule(QStringLiteral("TESQUILO"), currentEmpNo_, this);
            return true;
        }
        if (key == Qt::Key_F9 && !maintenance && !(user == ctx_.privilegedUserId && !user.isEmpty())) {
            if (service_->mayUnlockCodes())
                unlockCodeLookups();
            return true;
        }
        if (key == Qt::Key_F10 && !maintenance) {
            if (currentEmpNo_.isEmpty() || newRecord_)
                return true;
            if (!prompt_.confirm(QStringLiteral("Update The Bank Account?")))
                return true;
            service_->rebuildBankAccounts(currentEmpNo_);
            LoadEmployee();
            return true;
        }
        if (key == Qt::Key_F6) {
            if (common::ConfirmSuperUserPassword(prompt_, QStringLiteral("Process MVC?"), this))
                GlobalMvcRecalculation();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Escape) {
            if (newRecord_ || isEditing()) {
                if (prompt_.ask(QStringLiteral("Are you sure to Cancel Edit ?"), {ui::Button::Yes, ui::Button::No},
                                ui::Button::No, ui::Icon::Warning)
                    == ui::Button::Yes)
                    cancelRecord();
            }
            return true;
        }
        return false;
    };
    // A key whose command failed is still taken.
    bool handled = true;
    ui::runAction(prompt_, [&] { handled = command(); });
    return handled;
}

void TFormEmployee::keyPressEvent(QKeyEvent* e)
{
    if (handleKey(e->key())) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---- closing -------------------------------------------------------------------

bool TFormEmployee::confirmClose()
{
    ctx_.lastEmployee = currentEmpNo_;
    if (ctx_.user.viewsOnly())
        return true;
    {
        auto* scroll = qobject_cast<QScrollArea*>(PageControl1->currentWidget());
        const QString onDisplay = scroll && scroll->widget() ? scroll->widget()->objectName() : QString();
        for (EmployeePage* p : pages_)
            if (p->tabName() == onDisplay && !p->settleBeforeClose())
                return false;
    }
    if (newRecord_ || isEditing()) {
        const ui::Button b = prompt_.ask(QStringLiteral("Save Record ?"), {ui::Button::Yes, ui::Button::No},
                                         ui::Button::Yes, ui::Icon::Information);
        if (b == ui::Button::Yes)
            return saveRecord();
        cancelPending();
    }
    return true;
}

void TFormEmployee::closeEvent(QCloseEvent* e)
{
    if (closing_ || confirmClose()) {
        closing_ = true;
        e->accept();
        return;
    }
    e->ignore();
}

void TFormEmployee::reject()
{
    // Esc belongs to the key commands; the window closes through Close.
    if (closing_)
        QDialog::reject();
}

void TFormEmployee::done(int r)
{
    if (!closing_ && !confirmClose())
        return;
    closing_ = true;
    QDialog::done(r);
}

} // namespace velto::employee
