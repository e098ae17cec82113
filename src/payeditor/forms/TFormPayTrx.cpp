#include "payeditor/forms/TFormPayTrx.h"

#include "payengine/customer_variants.h"
#include "payengine/levies.h"

#include "payeditor/forms/TFormDetail.h"
#include "payeditor/forms/TFormPay3.h"
#include "payeditor/forms/TFormPayRemark.h"
#include "payeditor/forms/TFormPayTrxOth.h"
#include "payeditor/forms/TLvpayForm.h"
#include "payeditor/forms/pay_trx_code_lookup.h"
#include "payeditor/forms/pay_trx_grids.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace velto::payrun {

namespace {

QString payTrxQ(const char* text) { return QString::fromLatin1(text); }

// A look-up box's drop-down: the employee list as a table whose first
// column is what the box shows; every row carries the employee number.
void payTrxFillEmployeeBox(QComboBox* box, const QList<EditorEmployee>& employees, bool nameFirst)
{
    auto* model = new QStandardItemModel(box);
    model->setHorizontalHeaderLabels({nameFirst ? payTrxQ("EMP_NAME") : payTrxQ("EMP_NO"),
                                      nameFirst ? payTrxQ("EMP_NO") : payTrxQ("EMP_NAME"), payTrxQ("STATUS"),
                                      payTrxQ("DEPARTMENT#"), payTrxQ("COSTCTR#")});
    for (const EditorEmployee& e : employees) {
        QList<QStandardItem*> row{new QStandardItem(nameFirst ? e.name : e.empNo),
                                  new QStandardItem(nameFirst ? e.empNo : e.name), new QStandardItem(e.status),
                                  new QStandardItem(e.departmentCode), new QStandardItem(e.costCentreCode)};
        row.first()->setData(e.empNo, Qt::UserRole);
        model->appendRow(row);
    }
    box->setModel(model);
    auto* view = new QTableView(box);
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setShowGrid(true);
    box->setView(view);
    box->setMaxVisibleItems(14);
    view->resizeColumnsToContents();
    view->setMinimumWidth(view->horizontalHeader()->length() + 4);
}

struct PayTrxGridPlace {
    DetailKind kind;
    const char* name;
    const char* caption;
    const char* kindText;
    const char* question;
};

constexpr PayTrxGridPlace kPayTrxGrids[] = {
    {DetailKind::NplDay, "wwDBGrid1", "NPL/Hour/Absent", "NPL", "btnQ1"},
    {DetailKind::NplHour, "wwDBGrid2", "", "NPLHOUR", "btnQ2"},
    {DetailKind::Absent, "wwDBGrid3", "", "ABSENT", "btnQ3"},
    {DetailKind::Overtime, "wwDBGrid4", "Overtime", "OT", "btnQ4"},
    {DetailKind::Shift, "wwDBGrid5", "Shift", "SHIFT", "btnQ5"},
    {DetailKind::RestDay, "wwDBGrid6", "Restday/Public Holiday", "RD", "btnQ6"},
};

bool payTrxEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// Cells are filled in place: a cell whose edit is being handled must
// outlive the refresh that follows it.
void payTrxCell(QTableWidget* grid, int row, int column, const QString& text, bool editable, qint64 rid)
{
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    item->setText(text);
    item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
    item->setData(Qt::UserRole, rid);
}

QLineEdit* payTrxAmountBox(QWidget* parent, const char* name, bool readOnly)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(payTrxQ(name));
    box->setReadOnly(readOnly);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

TFormPayTrx::TFormPayTrx(PayRecordEditor& editor, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent)
    , editor_(editor)
    , prompt_(prompt)
{
    setObjectName(payTrxQ("FormPayTrx"));
    setWindowTitle(payTrxQ("[ Modify Pay Record ] - Current Period : ") + editor_.period() + payTrxQ(" Cycle: ")
                   + editor_.options().runCode);

    QHBoxLayout* top = buildEmployeeBar();
    QFormLayout* header = buildRecordBox();
    QVBoxLayout* left = buildDetailGrids();
    QGroupBox* payment = buildAllowancesAndPayment();
    QHBoxLayout* buttons = buildButtons();

    auto* right = new QVBoxLayout;
    right->addLayout(header);
    right->addWidget(new QLabel(payTrxQ("Allowances / Deductions"), this));
    right->addWidget(allowances_, 1);
    right->addWidget(payment);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    statusLine_ = new QLabel(this);
    statusLine_->setObjectName(payTrxQ("txt1"));
    auto* panelsRow = new QHBoxLayout;
    for (const char* name : {"pnlPeriod", "pnlCycle", "pnlType", "pnlGroup", "pnlFreq", "pnlClass"}) {
        auto* label = new QLabel(this);
        label->setObjectName(payTrxQ(name));
        label->setFrameShape(QFrame::Panel);
        typePanels_ << label;
        panelsRow->addWidget(label);
    }
    panelsRow->addWidget(statusLine_, 1);
    layout->addWidget(status_);
    layout->addLayout(panelsRow);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(empNo_, &QComboBox::activated, this, [this](int index) { loadEmployee(empNo_->itemData(index).toString()); });
    connect(empName_->lineEdit(), &QLineEdit::returnPressed, this, [this] { loadEmployeeByName(empName_->currentText()); });
    connect(empName_, &QComboBox::activated, this, [this](int index) {
        loadEmployee(empName_->itemData(index).toString());
    });
    // The calculator writes into the grid or box last entered.
    for (QWidget* w : std::initializer_list<QWidget*>{payDay_, basic_, allowances_})
        w->installEventFilter(this);
    for (PayTrxDetailGrid* grid : details_)
        grid->installEventFilter(this);
    refresh();
}

QHBoxLayout* TFormPayTrx::buildEmployeeBar()
{
    empNo_ = new QComboBox(this);
    empNo_->setObjectName(payTrxQ("wwDBLookupCombo1"));
    payTrxFillEmployeeBox(empNo_, editor_.employees(), false);
    empNo_->setCurrentIndex(-1);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(payTrxQ("Employee#"), this));
    top->addWidget(empNo_, 1);
    empName_ = new QComboBox(this);
    empName_->setObjectName(payTrxQ("wwDBLookupCombo2"));
    empName_->setEditable(true);
    empName_->setInsertPolicy(QComboBox::NoInsert);
    payTrxFillEmployeeBox(empName_, editor_.employees(), true);
    empName_->setCurrentIndex(-1);
    top->addWidget(empName_, 2);
    auto* search = new QToolButton(this);
    search->setObjectName(payTrxQ("SpeedButton4"));
    search->setText(payTrxQ("?"));
    search->setToolTip(payTrxQ("Search"));
    connect(search, &QToolButton::clicked, this, &TFormPayTrx::SpeedButton4Click);
    top->addWidget(search);
    for (const auto& [name, text, step] :
         {std::tuple{"btnFirst", "|<", &PayRecordEditor::First}, std::tuple{"btnPrev", "<", &PayRecordEditor::Prev},
          std::tuple{"btnNext", ">", &PayRecordEditor::Next}, std::tuple{"btnLast", ">|", &PayRecordEditor::Last}}) {
        auto* b = new QPushButton(payTrxQ(text), this);
        b->setObjectName(payTrxQ(name));
        connect(b, &QPushButton::clicked, this, [this, step = step] { move(step); });
        navigation_ << b;
        top->addWidget(b);
    }
    // The period box: the months of the year before and of the period's year.
    period_ = new QComboBox(this);
    period_->setObjectName(payTrxQ("cbb1"));
    const int year = editor_.period().left(4).toInt();
    for (int y = year - 1; y <= year; ++y)
        for (int month = 1; month <= 12; ++month) {
            const QString p = QStringLiteral("%1%2").arg(y).arg(month, 2, 10, QLatin1Char('0'));
            period_->addItem(p + QLatin1Char('\t') + p, p);
        }
    period_->setCurrentIndex(period_->findData(editor_.period()));
    top->addWidget(period_);
    connect(period_, &QComboBox::activated, this, [this](int index) { switchPeriod(period_->itemData(index).toString()); });
    status_ = new QLabel(this);
    status_->setObjectName(payTrxQ("pnlStatus"));
    return top;
}

QFormLayout* TFormPayTrx::buildRecordBox()
{
    payDay_ = payTrxAmountBox(this, "wwDBEdit1", false);
    basic_ = payTrxAmountBox(this, "wwDBEdit2", false);
    gross_ = payTrxAmountBox(this, "dbedtGROSS_WAGE", true);
    nett_ = payTrxAmountBox(this, "dbedtNETT_WAGE", true);
    auto* header = new QFormLayout;
    workDayLabel_ = new QLabel(payTrxQ("Days Worked"), this);
    workDayLabel_->setObjectName(payTrxQ("lblWorkDay"));
    header->addRow(workDayLabel_, payDay_);
    header->addRow(payTrxQ("Basic"), basic_);
    header->addRow(payTrxQ("Gross Wage"), gross_);
    header->addRow(payTrxQ("Nett Wage"), nett_);
    // The CPF box: typed only in manual-CPF mode.
    auto* cpf = new QGroupBox(payTrxQ("CPF/Levy"), this);
    cpf->setObjectName(payTrxQ("grpCPF"));
    auto* cpfForm = new QFormLayout(cpf);
    // The CPF shares, then a box for each levy of the table.
    QList<std::pair<QString, QString>> cpfColumns{{payTrxQ("CPFEMPEE"), payTrxQ("Employee CPF")},
                                                  {payTrxQ("CPFEMPER"), payTrxQ("Employer CPF")}};
    for (const payrun::Levy& levy : payrun::levies())
        cpfColumns.append({levy.headerColumn, levy.code});
    for (const auto& [column, caption] : cpfColumns) {
        QLineEdit* box = payTrxAmountBox(this, (QStringLiteral("dbedt") + column).toLatin1().constData(), true);
        box->setProperty("column", column);
        cpfForm->addRow(caption, box);
        cpfBox_ << box;
        connect(box, &QLineEdit::editingFinished, this, [this, box] {
            if (filling_ || !box->isModified())
                return;
            ui::runAction(prompt_, [&] {
                editor_.SetCpfBoxValue(box->property("column").toString(), Money::parseOrThrow(box->text().trimmed()));
            });
            refresh();
        });
    }
    header->addRow(cpf);
    return header;
}

QVBoxLayout* TFormPayTrx::buildDetailGrids()
{
    auto* left = new QVBoxLayout;
    const auto panel = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(payTrxQ(name));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    otTotal_ = panel("pnlOT");
    shiftTotal_ = panel("pnlShift");
    restDayTotal_ = panel("pnlRD");
    for (const PayTrxGridPlace& g : kPayTrxGrids) {
        auto* grid = new PayTrxDetailGrid(editor_, prompt_, g.kind, this);
        grid->setObjectName(payTrxQ(g.name));
        auto* question = new QPushButton(payTrxQ("?"), this);
        question->setObjectName(payTrxQ(g.question));
        question->setMaximumWidth(24);
        auto* head = new QHBoxLayout;
        if (*g.caption)
            head->addWidget(new QLabel(payTrxQ(g.caption), this));
        head->addStretch();
        head->addWidget(question);
        left->addLayout(head);
        left->addWidget(grid);
        if (g.kind == DetailKind::Overtime || g.kind == DetailKind::Shift || g.kind == DetailKind::RestDay) {
            auto* total = new QHBoxLayout;
            total->addStretch();
            total->addWidget(g.kind == DetailKind::Overtime ? otTotal_ : g.kind == DetailKind::Shift ? shiftTotal_ : restDayTotal_);
            left->addLayout(total);
        }
        details_ << grid;
        grid->changed = [this] { refresh(); };
        grid->keyHook = [this](PayTrxDetailGrid* target, QKeyEvent* e) { return detailKey(target, e); };
        const QString kindText = payTrxQ(g.kindText);
        connect(grid, &QTableWidget::cellDoubleClicked, this, [this, kindText] { ShowDetailWindow(kindText); });
        connect(question, &QPushButton::clicked, this, [this, kindText] { ShowDetailWindow(kindText); });
    }
    nplTotal_ = new QLabel(this);
    nplTotal_->setObjectName(payTrxQ("pnlNPL"));
    left->addWidget(new QLabel(payTrxQ("Total NPL/NPL Hour/Absent"), this));
    left->addWidget(nplTotal_);
    return left;
}

QGroupBox* TFormPayTrx::buildAllowancesAndPayment()
{
    allowances_ = new PayTrxKeyGrid(0, 4, this);
    allowances_->setObjectName(payTrxQ("wwDBGrid7"));
    allowances_->setHorizontalHeaderLabels({payTrxQ("Code"), payTrxQ("Description"), payTrxQ("      Amount$"), payTrxQ("T")});
    allowances_->verticalHeader()->hide();
    allowances_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click adds a row; typing edits in place.
    allowances_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::SelectedClicked);
    allowances_->setToolTip(payTrxQ("Yellow - Prorated code\nBlue    - Formula  code "));
    allowances_->keyHook = [this](QKeyEvent* e) { return allowanceKey(e); };
    connect(allowances_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_ || (item->column() != 0 && item->column() != 2))
            return;
        ui::runAction(prompt_, [&] {
            if (item->column() == 0)
                setAllowanceCode(item->data(Qt::UserRole).toLongLong(), item->text());
            else
                editor_.SetAllowanceAmount(item->data(Qt::UserRole).toLongLong(), Money::parseOrThrow(item->text()));
        });
        refresh();
    });
    connect(allowances_, &QTableWidget::cellDoubleClicked, this, [this] {
        const bool entered = enterPressed_;
        enterPressed_ = false;
        if (!entered && mayEdit())
            appendAllowance();
    });
    connect(allowances_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] { showModifyAllowance(); });
    allowances_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(allowances_, &QWidget::customContextMenuRequested, this, [this] {
        const qint64 rid = currentAllowanceRid();
        if (rid && mayEdit() && PayTrxDeleteAllowance(editor_, prompt_, rid, currentAllowanceCode()))
            refresh();
    });

    // The split is changed in the payment window ("Bank ").
    cheque_ = payTrxAmountBox(this, "dbedtCHEQAMT", true);
    cash_ = payTrxAmountBox(this, "dbedtCASHAMT", true);
    bank_ = payTrxAmountBox(this, "dbedtBANKAMT", true);
    auto* payment = new QGroupBox(payTrxQ("Bank Payment"), this);
    payment->setObjectName(payTrxQ("grpBankPayment"));
    auto* paymentForm = new QFormLayout(payment);
    paymentForm->addRow(payTrxQ("Bank Giro"), bank_);
    paymentForm->addRow(payTrxQ("Cheque"), cheque_);
    paymentForm->addRow(payTrxQ("Cash"), cash_);
    connect(payDay_, &QLineEdit::editingFinished, this, [this] {
        if (filling_ || !payDay_->isModified())
            return;
        ui::runAction(prompt_, [&] {
            bool ok = false;
            const double days = payDay_->text().trimmed().toDouble(&ok);
            if (!ok)
                throw EditorRefused(payTrxQ("'") + payDay_->text() + payTrxQ("' is not a valid number."));
            editor_.SetPayDay(days);
        });
        refresh();
    });
    connect(basic_, &QLineEdit::editingFinished, this, [this] {
        if (filling_ || !basic_->isModified())
            return;
        ui::runAction(prompt_, [&] { editor_.SetBasic(Money::parseOrThrow(basic_->text())); });
        refresh();
    });
    return payment;
}

QHBoxLayout* TFormPayTrx::buildButtons()
{
    recalc_ = new QPushButton(payTrxQ("Recalculate"), this);
    recalc_->setObjectName(payTrxQ("btn4"));
    save_ = new QPushButton(payTrxQ("&Save"), this);
    save_->setObjectName(payTrxQ("btn3"));
    cancel_ = new QPushButton(payTrxQ("Cancel"), this);
    cancel_->setObjectName(payTrxQ("btn2"));
    bankButton_ = new QPushButton(payTrxQ("Bank "), this);
    bankButton_->setObjectName(payTrxQ("btnBANK"));
    leaveButton_ = new QPushButton(payTrxQ("Leave "), this);
    leaveButton_->setObjectName(payTrxQ("btnLeave"));
    cpfMax_ = new QToolButton(this);
    cpfMax_->setObjectName(payTrxQ("TransparentButton4"));
    cpfMax_->setText(payTrxQ("CPFMAX"));
    cpfMax_->setToolTip(payTrxQ("CPFMAX"));
    connect(leaveButton_, &QPushButton::clicked, this, &TFormPayTrx::btnLeaveClick);
    calculator_ = new QToolButton(this);
    calculator_->setObjectName(payTrxQ("TransparentButton1"));
    calculator_->setText(payTrxQ("Calculator"));
    calculator_->setToolTip(payTrxQ("Calculator"));
    connect(calculator_, &QToolButton::clicked, this, &TFormPayTrx::btn1Click);
    const auto toolButton = [this](const char* name, const char* text, const char* hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(payTrxQ(name));
        b->setText(payTrxQ(text));
        b->setToolTip(payTrxQ(hint));
        return b;
    };
    prorate_ = toolButton("TransparentButton2", "Prorate", "Prorate  Salary and Transfer Allw/Dedu from Update");
    claims_ = toolButton("TransparentButton3", "Claims", "Transfer Medical Claim");
    encash_ = toolButton("TransparentButton5", "Encash", "Encash Annual Leave for resigned Staff");
    connect(prorate_, &QToolButton::clicked, this, &TFormPayTrx::TransparentButton2Click);
    connect(claims_, &QToolButton::clicked, this, &TFormPayTrx::TransparentButton3Click);
    connect(encash_, &QToolButton::clicked, this, &TFormPayTrx::TransparentButton5Click);
    quickButton_ = new QPushButton(payTrxQ("Quick Menu"), this);
    quickButton_->setObjectName(payTrxQ("btnQuickMenu"));
    quickMenu_ = new QMenu(this);
    quickMenu_->setObjectName(payTrxQ("PopupMenu8"));
    // Item, caption, the main window's command or button, and whether it
    // hands the employee over.
    struct PayTrxQuickItem {
        const char* name;
        const char* caption;
        const char* target;
        bool employee;
    };
    static constexpr PayTrxQuickItem quickItems[] = {
        {"UpdateEmployee1", "Update Employee", "Employee1", true},
        {"LeaveEntitlement1", "Leave Entitlement", "LeaveEntitlement1", true},
        {"LeaveRecord2", "Leave Record", "LeaveRecord2", true},
        {"LeaveAdjust", "Leave Adjustment Record", "LeaveAdjust", true},
        {"mniReports", "Reports", "Reportitem", false},
        {"mniPayrollSetup1", "Payroll Setup", "PayrollSetup", false},
    };
    for (const PayTrxQuickItem& item : quickItems) {
        QAction* a = quickMenu_->addAction(payTrxQ(item.caption));
        a->setObjectName(payTrxQ(item.name));
        a->setVisible(false);
        const QString target = payTrxQ(item.target);
        const bool employee = item.employee;
        connect(a, &QAction::triggered, this, [this, target, employee] {
            if (!main_)
                return;
            if (employee)
                main_->runCommand(target, editor_.currentEmployee());
            else
                main_->clickButton(target);
        });
    }
    connect(quickButton_, &QPushButton::clicked, this, [this] {
        quickMenu_->popup(save_->mapToGlobal(QPoint(0, save_->height())));
    });
    connect(cpfMax_, &QToolButton::clicked, this, &TFormPayTrx::TransparentButton4Click);
    auto* close = new QPushButton(payTrxQ("Close"), this);
    close->setObjectName(payTrxQ("BitBtn1"));
    connect(recalc_, &QPushButton::clicked, this, &TFormPayTrx::btn4Click);
    connect(save_, &QPushButton::clicked, this, &TFormPayTrx::btn3Click);
    connect(cancel_, &QPushButton::clicked, this, &TFormPayTrx::btn2Click);
    connect(bankButton_, &QPushButton::clicked, this, &TFormPayTrx::btnBANKClick);
    connect(close, &QPushButton::clicked, this, &TFormPayTrx::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bankButton_);
    buttons->addWidget(leaveButton_);
    buttons->addWidget(cpfMax_);
    buttons->addWidget(calculator_);
    buttons->addWidget(prorate_);
    buttons->addWidget(claims_);
    buttons->addWidget(encash_);
    buttons->addWidget(quickButton_);
    buttons->addStretch();
    for (QPushButton* b : {recalc_, save_, cancel_, close})
        buttons->addWidget(b);
    return buttons;
}

bool TFormPayTrx::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        lastEntry_ = watched->objectName().toUpper();
    if (event->type() == QEvent::MouseButtonDblClick && watched == payDay_) {
        wwDBEdit1DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormPayTrx::btn1Click()
{
    if (!mayEdit())
        return;
    const std::optional<QString> text = prompt_.askText(payTrxQ("Calculator"), payTrxQ("Value"), QString());
    if (!text)
        return;
    ui::runAction(prompt_, [&] {
        const Money value = Money::parseOrThrow(text->trimmed());
        qint64 rid = 0;
        if (lastEntry_ == QLatin1String("WWDBGRID7")) {
            rid = currentAllowanceRid();
        } else if (lastEntry_.startsWith(QLatin1String("WWDBGRID"))) {
            for (PayTrxDetailGrid* grid : details_)
                if (grid->objectName().toUpper() == lastEntry_ && grid->item(grid->currentRow(), 0))
                    rid = grid->item(grid->currentRow(), 0)->data(Qt::UserRole).toLongLong();
        }
        editor_.ApplyCalculatorValue(lastEntry_, rid, value.toDouble());
    });
    refresh();
}

PayTrxDetailGrid* TFormPayTrx::detailGrid(DetailKind kind) const
{
    for (int i = 0; i < int(std::size(kPayTrxGrids)); ++i)
        if (kPayTrxGrids[i].kind == kind)
            return details_.at(i);
    return nullptr;
}

bool TFormPayTrx::mayEdit() const
{
    return !editor_.currentEmployee().isEmpty() && !editor_.isViewOnly();
}

void TFormPayTrx::focusGrid(QTableWidget* grid, int row)
{
    // A hidden grid takes no focus.
    if (!grid->isVisible())
        return;
    if (grid->rowCount() > 0)
        grid->setCurrentCell(row < 0 ? grid->rowCount() - 1 : row, std::max(0, grid->currentColumn()));
    grid->setFocus();
}

// The keyboard path down and up through the six grids.
bool TFormPayTrx::detailKey(PayTrxDetailGrid* grid, QKeyEvent* event)
{
    const DetailKind kind = grid->kind();
    const int row = grid->currentRow();
    const int last = grid->rowCount() - 1;
    if (event->key() == Qt::Key_F6) {
        btn4Click();
        return true;
    }
    if (event->key() == Qt::Key_Up) {
        if (row > 0)
            return false;
        switch (kind) {
        case DetailKind::NplDay:
            if (basic_->isEnabled() && basic_->isVisible())
                basic_->setFocus();
            break;
        case DetailKind::NplHour: focusGrid(detailGrid(DetailKind::NplDay), 0); break;
        case DetailKind::Absent: focusGrid(detailGrid(DetailKind::NplHour), 0); break;
        case DetailKind::Overtime: focusGrid(detailGrid(DetailKind::Absent), -1); break;
        case DetailKind::Shift: focusGrid(detailGrid(DetailKind::Overtime), -1); break;
        case DetailKind::RestDay: focusGrid(detailGrid(DetailKind::Shift), -1); break;
        }
        return true;
    }
    const bool enter = payTrxEnter(event);
    if (!enter && event->key() != Qt::Key_Down)
        return false;
    switch (kind) {
    case DetailKind::NplDay:
    case DetailKind::NplHour:
    case DetailKind::Absent: {
        // The current-month row ends the walk through a no-pay grid.
        const char* ending = kind == DetailKind::NplDay ? "NPL Day-C" : kind == DetailKind::NplHour ? "NPL Hr-C" : "Absent-C";
        if (grid->currentType() == QLatin1String(ending)) {
            if (grid->rowCount() > 0)
                grid->setCurrentCell(0, std::max(0, grid->currentColumn()));
            return true;
        }
        if (last >= 0)
            grid->setCurrentCell(last, std::max(0, grid->currentColumn()));
        focusGrid(detailGrid(kind == DetailKind::NplDay ? DetailKind::NplHour
                             : kind == DetailKind::NplHour ? DetailKind::Absent
                                                           : DetailKind::Overtime),
                  0);
        return true;
    }
    default: break;
    }
    // Overtime, shift and rest day: Enter goes through the columns; past
    // the last row the next grid takes over.
    if (enter && grid->currentColumn() + 1 < grid->columnCount()) {
        grid->setCurrentCell(std::max(0, row), grid->currentColumn() + 1);
        return true;
    }
    if (row < last) {
        grid->setCurrentCell(row + 1, enter ? 0 : grid->currentColumn());
        return true;
    }
    if (kind == DetailKind::Overtime)
        focusGrid(detailGrid(DetailKind::Shift), 0);
    else if (kind == DetailKind::Shift)
        focusGrid(detailGrid(DetailKind::RestDay), 0);
    else
        focusGrid(allowances_, 0);
    return true;
}

qint64 TFormPayTrx::currentAllowanceRid() const
{
    const QTableWidgetItem* cell = allowances_->item(allowances_->currentRow(), 0);
    return cell ? cell->data(Qt::UserRole).toLongLong() : 0;
}

QString TFormPayTrx::currentAllowanceCode() const
{
    const QTableWidgetItem* cell = allowances_->item(allowances_->currentRow(), 0);
    return cell ? cell->text() : QString();
}

bool TFormPayTrx::allowanceKey(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F6) {
        btn4Click();
        return true;
    }
    if (event->key() == Qt::Key_F4) {
        const qint64 rid = currentAllowanceRid();
        if (rid && PayTrxDeleteAllowance(editor_, prompt_, rid, currentAllowanceCode()))
            refresh();
        return true;
    }
    if (event->key() == Qt::Key_Up && allowances_->currentRow() <= 0) {
        focusGrid(detailGrid(DetailKind::RestDay), 0);
        return true;
    }
    if (!payTrxEnter(event))
        return false;
    if (!mayEdit())
        return true;
    enterPressed_ = true;
    if (skipNextEnter_) {
        skipNextEnter_ = false;
        return true;
    }
    const qint64 rid = currentAllowanceRid();
    const QString code = currentAllowanceCode();
    const bool listed = !editor_.AllowanceDescription(code).isEmpty();
    if (rid && editor_.OpensLeavePay(rid)) {
        ui::runAction(prompt_, [&] {
            TLvpayForm window(editor_, prompt_, rid, editor_.LeavePayHidesRates(code, false), this);
            window.exec();
            skipNextEnter_ = window.madeRow();
        });
        refresh();
    } else if (listed) {
        // Enter goes through the columns.
        if (allowances_->currentColumn() + 1 < allowances_->columnCount())
            allowances_->setCurrentCell(allowances_->currentRow(), allowances_->currentColumn() + 1);
        return true;
    }
    // After the leave-pay window, or on a code not in the list, Enter moves
    // up a row: on the last row it never appends one.
    if (allowances_->currentRow() > 0)
        allowances_->setCurrentCell(allowances_->currentRow() - 1, allowances_->currentColumn());
    return true;
}

void TFormPayTrx::setAllowanceCode(qint64 rid, const QString& code)
{
    try {
        editor_.SetAllowanceCode(rid, code);
    } catch (const EditorRefused& e) {
        // A code the year does not have yet may be set up on the spot.
        if (!openCodeSetup_ || e.message() != QLatin1String("Invalid Allowance code !"))
            throw;
        openCodeSetup_(code.trimmed().toUpper());
        editor_.SetAllowanceCode(rid, code);
    }
}

void TFormPayTrx::appendAllowance()
{
    PayTrxCodeLookup lookup(editor_.AllowanceCodeList(), true, this);
    if (lookup.exec() != QDialog::Accepted || lookup.chosenCode().isEmpty())
        return;
    qint64 rid = 0;
    ui::runAction(prompt_, [&] { rid = editor_.AddAllowance(lookup.chosenCode(), Money()); });
    refresh();
    // The new row's amount is typed next.
    for (int r = 0; r < allowances_->rowCount(); ++r)
        if (allowances_->item(r, 0)->data(Qt::UserRole).toLongLong() == rid)
            allowances_->setCurrentCell(r, 2);
}

void TFormPayTrx::showModifyAllowance()
{
    TFormPay3 window(editor_, prompt_, this);
    window.exec();
    refresh();
}

void TFormPayTrx::ShowDetailWindow(const QString& kindText)
{
    const std::optional<DetailKind> kind = PayTrxDetailKindOf(kindText);
    if (!kind || editor_.currentEmployee().isEmpty())
        return;
    const bool linked = *kind == DetailKind::NplDay || *kind == DetailKind::NplHour || *kind == DetailKind::Absent;
    const bool editable = mayEdit() && editor_.hasRecord() && !(linked && editor_.linkLeave()) && !editor_.wagesHidden();
    TFormDetail window(editor_, prompt_, *kind, editable, this);
    window.exec();
    refresh();
}

void TFormPayTrx::setMainWindow(PayTrxMainWindow* main)
{
    main_ = main;
    const bool leave = main_ && main_->available(payTrxQ("LeaveAppl"));
    for (QAction* a : quickMenu_->actions()) {
        const QString name = a->objectName();
        const QString target = name == QLatin1String("UpdateEmployee1") ? payTrxQ("Employee1")
                               : name == QLatin1String("mniReports")     ? payTrxQ("Reportitem")
                               : name == QLatin1String("mniPayrollSetup1") ? payTrxQ("PayrollSetup")
                                                                          : name;
        const bool leaveItem = name.startsWith(QLatin1String("Leave"));
        a->setVisible(main_ && main_->available(target) && (!leaveItem || leave));
    }
}

void TFormPayTrx::TransparentButton4Click()
{
    prompt_.info(CpfInformationText(editor_.cpfFigures()));
}

bool TFormPayTrx::mayLeaveRecord()
{
    if (!editor_.hasUnsavedChanges())
        return true;
    return prompt_.ask(payTrxQ("Employee# ") + editor_.currentEmployee()
                           + payTrxQ(": the changes to this pay record are not saved. Leave them?"),
                       {ui::Button::Yes, ui::Button::No}, ui::Button::No, ui::Icon::Warning)
           == ui::Button::Yes;
}

void TFormPayTrx::loadEmployee(const QString& empCode)
{
    if (!mayLeaveRecord()) {
        refresh();
        return;
    }
    if (ui::runAction(prompt_, [&] { editor_.Load(empCode); }))
        tellLoadStatus();
    refresh();
}

void TFormPayTrx::tellLoadStatus()
{
    ui::runAction(prompt_, [&] {
        const EditorLoadStatus existing = editor_.ExistingRecordStatus();
        const EditorLoadStatus status = existing.text.isEmpty() ? editor_.NewRecordStatus() : existing;
        if (status.text.isEmpty())
            return;
        if (status.askRecalculate) {
            if (prompt_.ask(status.text, {ui::Button::Yes, ui::Button::No}, ui::Button::No, ui::Icon::Question)
                == ui::Button::Yes)
                btn4Click();
            return;
        }
        if (!status.askClear) {
            prompt_.info(status.text);
            return;
        }
        if (prompt_.ask(status.text, {ui::Button::Yes, ui::Button::No}, ui::Button::No, ui::Icon::Warning) == ui::Button::Yes)
            editor_.ClearRecord();
    });
}

void TFormPayTrx::SpeedButton4Click()
{
    if (!pickEmployee_)
        return;
    const QString picked = pickEmployee_().trimmed();
    if (picked.isEmpty())
        return;
    for (const EditorEmployee& e : editor_.employees())
        if (e.empNo.compare(picked, Qt::CaseInsensitive) == 0) {
            loadEmployee(e.empNo);
            return;
        }
}

void TFormPayTrx::loadEmployeeByName(const QString& name)
{
    const QString wanted = name.trimmed();
    for (const EditorEmployee& e : editor_.employees())
        if (e.name.compare(wanted, Qt::CaseInsensitive) == 0) {
            loadEmployee(e.empNo);
            return;
        }
    prompt_.warning(payTrxQ("Invalid Employee Name# ") + name);
    refresh();
    empName_->setFocus();
}

void TFormPayTrx::switchPeriod(const QString& period)
{
    if (period == editor_.period())
        return;
    if (!mayLeaveRecord()) {
        refresh();
        return;
    }
    ui::runAction(prompt_, [&] {
        editor_.SwitchPeriod(period);
        if (editor_.isPeriodLocked())
            prompt_.warning(payTrxQ("Pay Period is Locked !"));
    });
    setWindowTitle(payTrxQ("[ Modify Pay Record ] - Current Period : ") + editor_.period() + payTrxQ(" Cycle: ")
                   + editor_.options().runCode);
    refresh();
}

void TFormPayTrx::move(bool (PayRecordEditor::*step)())
{
    if (!mayLeaveRecord())
        return;
    if (ui::runAction(prompt_, [&] { (editor_.*step)(); }))
        tellLoadStatus();
    refresh();
}

void TFormPayTrx::btn4Click()
{
    ui::runAction(prompt_, [&] {
        const QStringList notices = editor_.Recalculate();
        if (!notices.isEmpty())
            prompt_.info(notices.join(QLatin1Char('\n')));
    });
    refresh();
}

void TFormPayTrx::runStep(bool (PayRecordEditor::*step)())
{
    if (!mayEdit())
        return;
    ui::runAction(prompt_, [&] { (editor_.*step)(); });
    refresh();
}

void TFormPayTrx::postRecurringItems() { runStep(&PayRecordEditor::PostRecurringItems); }
void TFormPayTrx::transferClaims() { runStep(&PayRecordEditor::TransferClaims); }
void TFormPayTrx::TransparentButton2Click() { runStep(&PayRecordEditor::ProrateAndTransfer); }
void TFormPayTrx::TransparentButton3Click() { runStep(&PayRecordEditor::TransferClaimsAndLoans); }
void TFormPayTrx::TransparentButton5Click() { runStep(&PayRecordEditor::EncashLeaverLeave); }

void TFormPayTrx::btn3Click()
{
    ui::runAction(prompt_, [&] { editor_.Save(); });
    refresh();
}

void TFormPayTrx::btn2Click()
{
    ui::runAction(prompt_, [&] { editor_.Cancel(); });
    refresh();
}

void TFormPayTrx::btnBANKClick()
{
    if (editor_.currentEmployee().isEmpty())
        return;
    if (!ui::runAction(prompt_, [&] { editor_.OpenPaymentPage(); }))
        return;
    TFormPayTrxOth window(editor_, prompt_, TFormPayTrxOth::Page::BankPayment, payTrxQ("Bank payment details"), this);
    window.exec();
    refresh();
}

void TFormPayTrx::btnLeaveClick()
{
    if (editor_.currentEmployee().isEmpty())
        return;
    TFormPayTrxOth window(editor_, prompt_, TFormPayTrxOth::Page::LeaveTaken, payTrxQ("Leave Taken"), this);
    window.exec();
    refresh();
}

void TFormPayTrx::wwDBEdit1DblClick()
{
    if (editor_.currentEmployee().isEmpty() || !editor_.opensDaysWorked())
        return;
    TFormPayTrxOth window(editor_, prompt_, TFormPayTrxOth::Page::DayWorked, payTrxQ("Working Days"), this);
    window.exec();
    if (mayEdit()) {
        const std::optional<double> days = window.daysWorked();
        ui::runAction(prompt_, [&] {
            if (!days)
                throw EditorRefused(payTrxQ("Days Worked must be a number."));
            editor_.SetDaysWorked(*days);
        });
    }
    refresh();
}

void TFormPayTrx::showRemark()
{
    // The remark is written at once, so a record that may not be changed
    // does not open it.
    if (editor_.currentEmployee().isEmpty())
        return;
    if (editor_.isViewOnly()) {
        prompt_.warning(editor_.isPeriodLocked() ? payTrxQ("Pay Period is Locked !")
                                                 : payTrxQ("Employee# ") + editor_.currentEmployee()
                                                       + payTrxQ(": this pay record can be viewed only."));
        return;
    }
    ui::runAction(prompt_, [&] {
        TFormPayRemark window(editor_, prompt_, this);
        if (Variants::of(editor_.customer()).remarkHidesAmount)
            window.hideAmount();
        window.exec();
    });
}

void TFormPayTrx::refresh()
{
    filling_ = true;
    const bool loaded = !editor_.currentEmployee().isEmpty();
    const bool editable = loaded && !editor_.isViewOnly() && editor_.hasRecord();
    const std::optional<EditorRow> h = loaded ? editor_.header() : std::nullopt;
    const auto money = [&](const char* column) { return h ? h->money(payTrxQ(column)).toString(2) : QString(); };
    // Hidden wages show a star for every character.
    const auto wage = [&](const char* column) {
        const QString text = money(column);
        return editor_.wagesHidden() && h ? QString(text.size(), QLatin1Char('*')) : text;
    };
    payDay_->setText(h ? QString::number(h->value(payTrxQ("PAYDAY")).asDouble(), 'f', 2) : QString());
    basic_->setText(wage("BASIC"));
    gross_->setText(wage("GROSS_WAGE"));
    nett_->setText(wage("NETT_WAGE"));
    const Money nett = h ? h->money(payTrxQ("NETT_WAGE")) : Money();
    nett_->setStyleSheet(nett < Money() ? payTrxQ("color: red") : payTrxQ("color: blue"));
    cheque_->setText(money("CHEQAMT"));
    cash_->setText(money("CASHAMT"));
    bank_->setText(money("BANKAMT"));
    for (QLineEdit* box : {payDay_, basic_}) {
        box->setReadOnly(!editable || editor_.wagesHidden());
        box->setModified(false);
    }
    for (QLineEdit* box : cpfBox_) {
        const QString column = box->property("column").toString();
        box->setText(editor_.wagesHidden() && h ? QString(money(column.toLatin1().constData()).size(), QLatin1Char('*'))
                                                : money(column.toLatin1().constData()));
        box->setReadOnly(!editable || !editor_.cpfBoxFieldOpen(column));
        box->setModified(false);
    }
    const EditorPanelTotals panels = editor_.panelTotals();
    nplTotal_->setText(editor_.PanelText(panels.npl));
    otTotal_->setText(editor_.PanelText(panels.overtime));
    shiftTotal_->setText(editor_.PanelText(panels.shift));
    restDayTotal_->setText(editor_.PanelText(panels.restDay));

    const QList<EditorRow> items = loaded ? editor_.allowances() : QList<EditorRow>{};
    allowances_->setRowCount(int(items.size()));
    for (int i = 0; i < items.size(); ++i) {
        const EditorRow& r = items[i];
        const QString code = r.text(payTrxQ("ALLW_DED_CODE"));
        payTrxCell(allowances_, i, 0, code, editable, r.rid);
        payTrxCell(allowances_, i, 1, editor_.AllowanceDescription(code), false, r.rid);
        payTrxCell(allowances_, i, 2, r.money(payTrxQ("AMOUNT")).toString(2),
                   editable && !PayRecordEditor::AllowanceAmountReadOnly(r), r.rid);
        payTrxCell(allowances_, i, 3, editor_.AllowanceCpfMark(code), false, r.rid);
        PayTrxMarkAllowanceCells(allowances_->item(i, 0), allowances_->item(i, 3), editor_.AllowanceMarks(code));
    }
    // The no-pay rows come from the leave records when those are linked.
    const bool linked = loaded && editor_.linkLeave();
    for (PayTrxDetailGrid* grid : details_) {
        const bool fed = linked && (grid->kind() == DetailKind::NplDay || grid->kind() == DetailKind::NplHour
                                    || grid->kind() == DetailKind::Absent);
        grid->fill(editable && !fed && !editor_.wagesHidden());
    }
    // Save, Cancel and Recalculate are there only for a record that may be
    // changed; the employee stays put while edits are pending.
    for (QPushButton* b : {recalc_, save_, cancel_})
        b->setVisible(loaded && !editor_.isViewOnly());
    save_->setEnabled(editor_.hasUnsavedChanges());
    cancel_->setEnabled(editor_.hasUnsavedChanges());
    recalc_->setEnabled(editable);
    bankButton_->setEnabled(editable);
    bankButton_->setVisible(!editor_.wagesHidden());
    leaveButton_->setEnabled(loaded && editor_.hasRecord());
    cpfMax_->setVisible(loaded && editor_.showsCpfInformation());
    calculator_->setVisible(loaded && !editor_.isViewOnly());
    prorate_->setVisible(loaded && !editor_.isViewOnly() && editor_.showsProration());
    claims_->setVisible(loaded && !editor_.isViewOnly() && editor_.showsProration());
    encash_->setVisible(loaded && !editor_.isViewOnly() && editor_.showsEncashment());
    // The tool buttons rest while the CPF figures are being typed.
    for (QToolButton* b : {calculator_, prorate_, claims_})
        b->setEnabled(editable && !editor_.cpfBoxOpen());
    encash_->setEnabled(editable);
    status_->setText(loaded && editor_.isPeriodLocked() ? payTrxQ("Pay Period is Locked !") : QString());
    const EditorRecordPanels panelTexts = editor_.RecordPanels();
    statusLine_->setText(panelTexts.status);
    statusLine_->setStyleSheet(panelTexts.statusRed ? payTrxQ("color: red") : payTrxQ("color: black"));
    const QString texts[] = {panelTexts.period, panelTexts.otherCycles, panelTexts.payType,
                             panelTexts.payGroup, panelTexts.frequency, panelTexts.fundClass};
    for (int i = 0; i < typePanels_.size(); ++i)
        typePanels_[i]->setText(texts[i]);
    if (!panelTexts.workDayLabel.isEmpty())
        workDayLabel_->setText(panelTexts.workDayLabel);
    period_->setCurrentIndex(period_->findData(editor_.period()));
    const int index = empNo_->findData(editor_.currentEmployee());
    empNo_->setCurrentIndex(index);
    empName_->setCurrentIndex(empName_->findData(editor_.currentEmployee()));
    filling_ = false;
}

void TFormPayTrx::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F6) {
        if (!editor_.isViewOnly())
            btn4Click();
        return;
    }
    if (event->key() == Qt::Key_F5) {
        showRemark();
        return;
    }
    if (event->key() == Qt::Key_F7) {
        postRecurringItems();
        return;
    }
    if (event->key() == Qt::Key_F8) {
        transferClaims();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormPayTrx::reject()
{
    if (mayLeaveRecord())
        QDialog::reject();
}

} // namespace velto::payrun
