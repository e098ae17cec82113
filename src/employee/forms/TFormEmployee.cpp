#include "employee/forms/TFormEmployee.h"

#include "employee/employee_form_service.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/data/field_binder.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace velto::employee {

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
    binder_ = std::make_unique<ui::FieldBinder>(db_, *employee_);
    binder_->setPrompt(&prompt_);
    binder_->setEditGate([this] { return editGate(); });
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
    std::stable_sort(pages_.begin(), pages_.end(),
                     [](const EmployeePage* a, const EmployeePage* b) { return a->saveOrder() < b->saveOrder(); });
}

TFormEmployee::~TFormEmployee() = default;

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
        PageControl1->addTab(scroll, QString(t.caption).replace(QLatin1String("&&"), QLatin1String("&&")));
        tabs_.insert(t.name, w);
    }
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
    h->addWidget(wwDBLookupComboDlg2);
    h->addWidget(new QLabel(QStringLiteral("Name"), Panel3));
    wwDBLookupComboDlg1 = new QComboBox(Panel3);
    wwDBLookupComboDlg1->setObjectName(QStringLiteral("wwDBLookupComboDlg1"));
    wwDBLookupComboDlg1->setMaxVisibleItems(15);
    h->addWidget(wwDBLookupComboDlg1, 1);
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
}

ui::FieldBinder& TFormEmployee::employeeFields() { return *binder_; }

QWidget* TFormEmployee::tab(const QString& name) const { return tabs_.value(name); }

QList<EmployeePage*> TFormEmployee::pages() const { return QList<EmployeePage*>(pages_.begin(), pages_.end()); }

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

bool TFormEmployee::editGate()
{
    if (employee_->state() == db::Table::State::Browse)
        employee_->edit();
    return true;
}

void TFormEmployee::ShowCodeDescriptions()
{
    for (EmployeePage* p : pages_)
        p->showDescriptions();
}

void TFormEmployee::showEvent(QShowEvent* e) { QDialog::showEvent(e); }
void TFormEmployee::keyPressEvent(QKeyEvent* e) { QDialog::keyPressEvent(e); }
void TFormEmployee::closeEvent(QCloseEvent* e) { QDialog::closeEvent(e); }
void TFormEmployee::reject() { QDialog::reject(); }

} // namespace velto::employee
