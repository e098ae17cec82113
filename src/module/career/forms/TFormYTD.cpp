/*
 * Shows an employee's pay totals, allowances and frequencies for the year and passes the user's
 * changes to YtdEditor. Both lookups and the four navigation buttons lead to chooseEmployee(),
 * which makes the found employee current and then refills the header fields and the grids. Header
 * edits stay in the fields until save(), while an edit in a grid cell goes to the service at once
 * and the grid is read again. filling_ marks the times when code fills the grids, so that those
 * changes are not taken for the user's. A refused value ends in a message through ui::runAction
 * and the form stays open.
 */
#include "module/career/forms/TFormYTD.h"

#include "module/career/ytd_distribution.h"
#include "module/module_context.h"
#include "platform/ui/boundary.h"
#include "platform/ui/code_list_delegate.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::module {

namespace {

// Item data role of the record id, kept on the column 0 item of a grid row. In the allowance grid
// an id of 0 marks the entry row, which has no stored record yet.
constexpr int kRid = Qt::UserRole + 1;

QString moneyText(Money m) { return m.toString(2); }

// Builds a lookup that takes typing as well as a pick. NoInsert keeps typed text from becoming a
// new list entry when the user presses Enter.
QComboBox* ytdLookup(const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(14);
    return box;
}

QTableWidget* frequencyGrid(const QString& name, const QString& title, QWidget* parent)
{
    auto* grid = new QTableWidget(0, 2, parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels({title, QStringLiteral("Frequency")});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setVisible(false);
    return grid;
}


} // namespace

// Builds the widgets, locks them when mayWrite is false, connects them and only then loads the
// employee lists. No employee is chosen here, so the fields and grids are blank until the user
// picks one.
TFormYTD::TFormYTD(ModuleContext& ctx, common::SqlFilter employeeFilter, bool mayWrite, QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      service_(ctx.db, ctx.userId(), ctx.year(), ctx.month(), std::move(employeeFilter), mayWrite)
{
    setObjectName(QStringLiteral("TFormYTD"));
    setWindowTitle(QStringLiteral("Modify Employee YTD record"));
    auto* top = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    wwDBLookupCombo1 = ytdLookup(QStringLiteral("wwDBLookupCombo1"), this);
    wwDBLookupCombo2 = ytdLookup(QStringLiteral("wwDBLookupCombo2"), this);
    bar->addWidget(new QLabel(QStringLiteral("Employee #"), this));
    bar->addWidget(wwDBLookupCombo1);
    bar->addWidget(new QLabel(QStringLiteral("Name #"), this));
    bar->addWidget(wwDBLookupCombo2, 1);
    top->addLayout(bar);

    auto* info = new QHBoxLayout;
    // Adds a caption and a framed label to the info row. The label is passed as a reference to the
    // member pointer, so the call also sets the member that chooseEmployee() writes to later.
    const auto panel = [&](QLabel*& label, const char* name, const char* caption) {
        info->addWidget(new QLabel(QString::fromLatin1(caption), this));
        label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setFrameShape(QFrame::Panel);
        info->addWidget(label);
    };
    panel(PanelPayGroup, "PanelPayGroup", "Pay Group");
    panel(PanelPeriod, "PanelPeriod", "From First Period To");
    panel(PanelPaid, "PanelPaid", "Paid");
    panel(PanelType, "PanelType", "Type :");
    panel(PanelFund, "PanelFund", "Fund/Levy");
    top->addLayout(info);

    auto* body = new QHBoxLayout;
    auto* header = new QGridLayout;
    // The signed pattern takes an optional minus and up to ten digits, the plain one up to eleven
    // digits and no minus, both with at most two decimals. So -1234.5 can be typed into Basic but
    // not into Total Overtime, and 12.345 into neither. Digits are optional, so a field can be
    // emptied.
    const QRegularExpression signedAmount(QStringLiteral("^-?\\d{0,10}(\\.\\d{0,2})?$"));
    const QRegularExpression plainAmount(QStringLiteral("^\\d{0,11}(\\.\\d{0,2})?$"));
    struct FieldSpec {
        const char* column;
        const char* caption;
        bool isSigned;
        bool readOnly;
    };
    // The column is both the key in fields and the name under which YtdHeader is asked for the
    // value, so the two must agree. Read-only entries get no validator, so isSigned has no effect
    // on them.
    static const FieldSpec specs[] = {
        {"BASIC", "Basic", true, false},
        {"TOTAL_NPL", "Total No Pay leave", true, false},
        {"OTAMT", "Total Overtime", false, false},
        {"SHIFTAMT", "Total Shift", false, false},
        {"RESTAMT", "Rest Day Pay", false, false},
        {"CPFEMPEE", "CPF Contribution Employee", true, false},
        {"CPFEMPER", "Employer", true, false},
        {"FWL", "FWL", true, false},
        {"SDF", "SDF", true, false},
        {"ANLV_CUR", "Annual Lv", true, false},
        {"SICKLV_CUR", "Sick Lv", true, false},
        {"TOTAL_ALLOWANCE", "Total Allowance", true, true},
        {"TOTAL_DEDUCTION", "Total Deduction", true, true},
        {"GROSS_WAGE", "Gross Wage ", true, true},
        {"CPF_WAGE", "CPF Wage", true, true},
        {"NETT_WAGE", "Nett Wage", true, true},
    };
    int row = 0;
    for (const FieldSpec& s : specs) {
        auto* edit = new QLineEdit(this);
        const QString column = QString::fromLatin1(s.column);
        edit->setObjectName(column);
        edit->setAlignment(Qt::AlignRight);
        if (s.readOnly)
            edit->setReadOnly(true);
        else
            edit->setValidator(new QRegularExpressionValidator(s.isSigned ? signedAmount : plainAmount, edit));
        // showHeader() and keyedHeader() reach the edit through this entry.
        fields.insert(column, edit);
        header->addWidget(new QLabel(QString::fromLatin1(s.caption), this), row, 0);
        header->addWidget(edit, row, 1);
        ++row;
    }
    body->addLayout(header);

    auto* grids = new QVBoxLayout;
    wwDBGrid1 = new QTableWidget(0, 4, this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Amount"),
                                          QStringLiteral("T")});
    // Widths are counted in characters of the dialog's font plus 16 pixels: at an average of 7
    // pixels the code column gets 9 * 7 + 16 = 79.
    const int ch = fontMetrics().averageCharWidth();
    for (const auto& [c, w] : {std::pair{0, 9}, {1, 28}, {2, 12}, {3, 1}})
        wwDBGrid1->setColumnWidth(c, w * ch + 16);
    wwDBGrid1->verticalHeader()->setVisible(false);
    // The allowance code column: the year's codes to choose from (code,
    // description, TAX, CPF, OT, NPL, GRP, NSP), or a code typed in.
    wwDBGrid1->setItemDelegateForColumn(
        0, new ui::CodeListDelegate(
               [this] {
                   // Read on each call, so the list follows what the service returns at that
                   // moment. A failed read shows its message and gives an empty list.
                   QList<ui::CodeListDelegate::Code> codes;
                   ui::runAction(ctx_.prompt, [&] {
                       for (const YtdAllowanceCode& c : service_.allowanceCodes())
                           codes.append({c.code, QStringList{c.description, c.tax, c.fund, c.ot, c.npl, c.grp, c.nsp}
                                                     .join(QStringLiteral("  "))});
                   });
                   return codes;
               },
               {QStringLiteral("wwDBLookupCombo3"), 0, false}, wwDBGrid1));
    wwDBGrid1->installEventFilter(this);
    grids->addWidget(wwDBGrid1, 2);
    GridNplDay = frequencyGrid(QStringLiteral("GridNplDay"), QStringLiteral("No Pay Leave"), this);
    GridNplHour = frequencyGrid(QStringLiteral("GridNplHour"), QStringLiteral("No Pay Hour"), this);
    GridOvertime = frequencyGrid(QStringLiteral("GridOvertime"), QStringLiteral("Overtime"), this);
    GridShift = frequencyGrid(QStringLiteral("GridShift"), QStringLiteral("Shift "), this);
    GridRestDay = frequencyGrid(QStringLiteral("GridRestDay"), QStringLiteral("RestDay"), this);
    auto* small = new QGridLayout;
    small->addWidget(GridNplDay, 0, 0);
    small->addWidget(GridNplHour, 0, 1);
    small->addWidget(GridOvertime, 1, 0);
    small->addWidget(GridShift, 1, 1);
    small->addWidget(GridRestDay, 2, 0);
    grids->addLayout(small, 3);
    body->addLayout(grids, 1);
    top->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](QPushButton*& b, const char* name, const char* text) {
        b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        // A QDialog presses an auto-default button on Enter, so without this Enter in an amount
        // field could start one of these actions.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(BtnFirst, "BtnFirst", "First");
    button(BtnPrior, "BtnPrior", "Prior");
    button(BtnNext, "BtnNext", "Next");
    button(BtnLast, "BtnLast", "Last");
    buttons->addStretch();
    button(BitBtn4, "BitBtn4", "&Recalculate");
    button(BitBtn3, "BitBtn3", "&Save");
    button(BitBtn1, "BitBtn1", "&Close");
    top->addLayout(buttons);

    // Without the write right the fields and grids refuse typing and Save is off. Recalculate and
    // the navigation buttons stay enabled. The F4 key is not covered here; eventFilter() checks
    // the right for it.
    if (!mayWrite) {
        for (QLineEdit* e : fields)
            e->setReadOnly(true);
        for (QTableWidget* g : {wwDBGrid1, GridNplDay, GridNplHour, GridOvertime, GridShift, GridRestDay})
            g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        BitBtn3->setEnabled(false);
    }

    connect(BitBtn4, &QPushButton::clicked, this, &TFormYTD::recalculate);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormYTD::save);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnFirst, &QPushButton::clicked, this, [this] { move(-2); });
    connect(BtnPrior, &QPushButton::clicked, this, [this] { move(-1); });
    connect(BtnNext, &QPushButton::clicked, this, [this] { move(1); });
    connect(BtnLast, &QPushButton::clicked, this, [this] { move(2); });
    // cellChanged also fires when code sets an item, so the handlers test filling_ before they
    // act.
    connect(wwDBGrid1, &QTableWidget::cellChanged, this, &TFormYTD::allowanceEdited);
    for (QTableWidget* g : {GridNplDay, GridNplHour, GridOvertime, GridShift, GridRestDay})
        connect(g, &QTableWidget::cellChanged, this, [this, g](int r, int c) { frequencyEdited(g, r, c); });
    for (QComboBox* box : {wwDBLookupCombo1, wwDBLookupCombo2}) {
        const bool byName = box == wwDBLookupCombo2;
        // A pick loads the employee by the number kept as item data. choiceFlag_ then makes the
        // next editingFinished return early, so leaving the lookup does not load the same employee
        // a second time.
        connect(box, &QComboBox::activated, this, [this, box](int i) {
            choiceFlag_ = true;
            chooseEmployee(box->itemData(i).toString());
        });
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, box, byName] {
            if (std::exchange(choiceFlag_, false))
                return;
            typed(box, byName);
        });
        box->installEventFilter(this);
        // Typing is turned into upper case. textEdited comes only from the user's own edits, so
        // the setText() here does not call this handler again.
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [box](const QString& t) {
            if (t != t.toUpper())
                box->lineEdit()->setText(t.toUpper());
        });
    }

    reloadEmployees();
    clearViews();
}

// Reads both employee lists and fills the lookups again. The item data is the employee number in
// both, so a pick by name still leads to one exact employee. A list whose read fails keeps its
// earlier rows, and its lookup is filled from those.
void TFormYTD::reloadEmployees()
{
    ui::runAction(ctx_.prompt, [&] {
        byNumber_ = service_.employees(false);
        byName_ = service_.employees(true);
    });
    const QSignalBlocker b1(wwDBLookupCombo1), b2(wwDBLookupCombo2);
    wwDBLookupCombo1->clear();
    wwDBLookupCombo2->clear();
    for (const YtdEmployee& e : byNumber_)
        wwDBLookupCombo1->addItem(e.empNo + QStringLiteral("  ") + e.name, e.empNo);
    for (const YtdEmployee& e : byName_)
        wwDBLookupCombo2->addItem(e.name + QStringLiteral("  ") + e.empNo, e.empNo);
    // Filling the boxes changes their edit text, so the current employee's number and name are put
    // back. Before the first choice both are blank.
    wwDBLookupCombo1->setEditText(empNo_);
    wwDBLookupCombo2->setEditText(employee_ ? employee_->name : QString());
}

// Removes the allowance grid's entry row as well, so nothing can be typed there before an employee
// is chosen.
void TFormYTD::clearViews()
{
    const QSignalBlocker block(this);
    for (QLineEdit* e : fields)
        e->clear();
    filling_ = true;
    for (QTableWidget* g : {wwDBGrid1, GridNplDay, GridNplHour, GridOvertime, GridShift, GridRestDay})
        g->setRowCount(0);
    filling_ = false;
}

// Handles text typed into a lookup. The entries hold number and name with two spaces between, so
// the text is cut at the first double space: "E100  ANNA" gives "E100" in the number lookup. The
// match ignores case but needs the whole number or name, and among equal names the first in the
// list is taken.
void TFormYTD::typed(QComboBox* box, bool byName)
{
    const QString text = box->currentText().section(QStringLiteral("  "), 0, 0).trimmed();
    // Leaving an empty lookup gives no message and keeps the current employee.
    if (text.isEmpty())
        return;
    const QList<YtdEmployee>& list = byName ? byName_ : byNumber_;
    for (const YtdEmployee& e : list)
        if ((byName ? e.name : e.empNo).compare(text, Qt::CaseInsensitive) == 0) {
            chooseEmployee(e.empNo);
            return;
        }
    ctx_.prompt.info((byName ? QStringLiteral("Employee Name") : QStringLiteral("Employee No")) + text
                     + QStringLiteral(" not found !"));
}

// Makes the employee current and shows his data. An empty number, or one that is not found,
// returns false and leaves the earlier employee in place. True means that the employee was found:
// the header and the grids are read in separate actions afterwards, and a failure there shows its
// own message without changing the result.
bool TFormYTD::chooseEmployee(const QString& empNo)
{
    if (empNo.trimmed().isEmpty())
        return false;
    std::optional<YtdEmployee> e;
    ui::runAction(ctx_.prompt, [&] { e = service_.employee(empNo); });
    if (!e) {
        ctx_.prompt.info(QStringLiteral("not found !"));
        return false;
    }
    // Both are set before the loads below, which use empNo_ to know whose records to fetch.
    employee_ = e;
    empNo_ = e->empNo;
    // Worked out before the panels are written, since the Type and Fund/Levy texts now on show are
    // two of its inputs.
    const YtdEmployeePanels p = ShowEmployeeInfo(*e, service_.logonPeriod(), PanelType->text(), PanelFund->text());
    PanelPayGroup->setText(p.payGroup);
    PanelPeriod->setText(p.firstPeriodTo);
    PanelPaid->setText(p.paid);
    PanelType->setText(p.type);
    PanelFund->setText(p.fundLevy);
    {
        const QSignalBlocker b1(wwDBLookupCombo1), b2(wwDBLookupCombo2);
        // setCurrentIndex() writes the whole entry into the edit, such as "E100  ANNA", so
        // setEditText() has to follow to leave only the number or the name. An employee missing
        // from the list gives index -1, and his text is still shown.
        wwDBLookupCombo1->setCurrentIndex(wwDBLookupCombo1->findData(empNo_));
        wwDBLookupCombo1->setEditText(empNo_);
        wwDBLookupCombo2->setCurrentIndex(wwDBLookupCombo2->findData(empNo_));
        wwDBLookupCombo2->setEditText(e->name);
    }
    ui::runAction(ctx_.prompt, [&] { showHeader(service_.LoadEmployeeYtd(empNo_)); });
    reloadAllowances();
    reloadFrequencies();
    return true;
}

// Steps through the employees in the order of the number lookup; -2 and 2 stand for the ends and
// are not distances. With five employees, Next on the last one gives 4 + 1 = 5, which clamp brings
// back to 4, so the last is loaded again. If the current employee is not in the list, Prior and
// Next go to the first. A step refills the header, so header edits must be saved before it.
void TFormYTD::move(int step)
{
    if (byNumber_.isEmpty())
        return;
    int at = -1;
    for (int i = 0; i < byNumber_.size(); ++i)
        if (byNumber_[i].empNo == empNo_)
            at = i;
    int to = 0;
    if (step == -2)
        to = 0;
    else if (step == 2)
        to = int(byNumber_.size()) - 1;
    else
        to = std::clamp(at < 0 ? 0 : at + step, 0, int(byNumber_.size()) - 1);
    chooseEmployee(byNumber_[to].empNo);
}

// Replaces the text of every field, typed or not, with the header's value in two decimals.
void TFormYTD::showHeader(const YtdHeader& h)
{
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        it.value()->setText(moneyText(h.value(it.key())));
}

// Starts from the service's header of the employee and overwrites just the input columns with the
// typed amounts, so the other columns keep the service's values. Each name in
// YtdHeaderInputColumns() must have an edit in fields, because a missing key gives a null pointer
// here.
YtdHeader TFormYTD::keyedHeader() const
{
    YtdHeader h = service_.header(empNo_);
    for (const QString& c : YtdHeaderInputColumns())
        h.set(c, YtdAmountFromText(fields.value(c)->text()));
    return h;
}

// Runs the typed header through the service and shows the outcome. The method keeps nothing but
// the field texts, which save() reads again for itself.
void TFormYTD::recalculate()
{
    // employee_ is dereferenced below and stays empty until the first choice.
    if (!employee_)
        return;
    ui::runAction(ctx_.prompt, [&] {
        YtdHeader h = keyedHeader();
        service_.RecalculateYtdTotals(h, *employee_);
        showHeader(h);
    });
}

// Hands the typed header to the distribution and then shows the header as the service returns it.
// If a value is refused, showHeader() is not reached and the typing stays for the user to correct.
void TFormYTD::save()
{
    // Save is off while the work runs, so a second click cannot start it again. The line that
    // restores it stands outside the action and so runs after a failure too.
    BitBtn3->setEnabled(false);
    if (!empNo_.isEmpty())
        ui::runAction(ctx_.prompt, [&] {
            const YtdHeader keyed = keyedHeader();
            DistributeYtdToMonths(service_, keyed);
            showHeader(service_.header(empNo_));
        });
    BitBtn3->setEnabled(service_.mayWrite());
}

// Rebuilds the allowance grid from the service. Only code and amount can be edited; description
// and fund are fixed. If the read fails, the grid holds at most the entry row.
void TFormYTD::reloadAllowances()
{
    // Setting items fires cellChanged, and without the flag each row would be sent back to the
    // service while the grid is being filled.
    filling_ = true;
    wwDBGrid1->setRowCount(0);
    QList<YtdAllowanceRow> rows;
    ui::runAction(ctx_.prompt, [&] { rows = service_.allowances(empNo_); });
    const auto cell = [](const QString& text, bool editable) {
        auto* item = new QTableWidgetItem(text);
        if (!editable)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        return item;
    };
    const auto add = [&](const YtdAllowanceRow& r) {
        const int i = wwDBGrid1->rowCount();
        wwDBGrid1->insertRow(i);
        auto* code = cell(r.code, true);
        code->setData(kRid, r.rid);
        wwDBGrid1->setItem(i, 0, code);
        wwDBGrid1->setItem(i, 1, cell(r.description, false));
        // The amount of a row without an id is left blank, so the entry row does not look like a
        // stored 0.00.
        auto* amount = cell(r.rid ? moneyText(r.amount) : QString(), true);
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        wwDBGrid1->setItem(i, 2, amount);
        wwDBGrid1->setItem(i, 3, cell(r.fund, false));
    };
    for (const YtdAllowanceRow& r : rows)
        add(r);
    // The row a new code is typed into.
    if (service_.mayWrite() && !empNo_.isEmpty())
        add(YtdAllowanceRow{});
    filling_ = false;
}

// Sends an edited code or amount to the service right away. A row with an id is updated and the
// entry row is added; the reload then shows the stored rows and a fresh entry row at the end. A
// code typed into the entry row, for example, goes to addAllowance() together with the text of the
// amount cell, and if it is accepted the cursor moves to column 2 for the amount.
void TFormYTD::allowanceEdited(int row, int column)
{
    if (filling_ || column == 1 || column == 3)
        return;
    const qint64 rid = wwDBGrid1->item(row, 0)->data(kRid).toLongLong();
    const QString code = wwDBGrid1->item(row, 0)->text();
    const QString amount = wwDBGrid1->item(row, 2) ? wwDBGrid1->item(row, 2)->text() : QString();
    const bool ok = ui::runAction(ctx_.prompt, [&] {
        // A text that is no amount leaves the stored amount as it was.
        const Money value = YtdAmountFromText(amount);
        if (rid)
            service_.setAllowance(rid, code, value);
        else
            service_.addAllowance(empNo_, code, value);
    });
    // A refused edit of a stored row is reloaded too, which puts the stored code and amount back.
    if (ok || rid) {
        reloadAllowances();
        if (ok && column == 0 && row < wwDBGrid1->rowCount())
            wwDBGrid1->setCurrentCell(row, 2);
    } else {
        // The new row keeps its typing for the user to correct.
        filling_ = true;
        // setText() fires cellChanged, so without filling_ this line would start allowanceEdited()
        // again.
        wwDBGrid1->item(row, 0)->setText(code);
        filling_ = false;
    }
}

// Removes the allowance of the current row after a question; any answer but Yes keeps it. The
// entry row has id 0 and is passed over, since nothing is stored for it.
void TFormYTD::deleteCurrentAllowance()
{
    const int row = wwDBGrid1->currentRow();
    if (row < 0 || !wwDBGrid1->item(row, 0))
        return;
    const qint64 rid = wwDBGrid1->item(row, 0)->data(kRid).toLongLong();
    if (!rid)
        return;
    const ui::Button b = ctx_.prompt.ask(QStringLiteral("Delete allowance ") + wwDBGrid1->item(row, 0)->text(),
                                         {ui::Button::Yes, ui::Button::Cancel}, ui::Button::Cancel, ui::Icon::Question,
                                         QString());
    if (b != ui::Button::Yes)
        return;
    ui::runAction(ctx_.prompt, [&] { service_.removeAllowance(rid); });
    reloadAllowances();
}

// Fills the five frequency grids, each with the rows of its own category. The reads are separate
// actions, so one that fails leaves its grid empty while the others are still filled.
void TFormYTD::reloadFrequencies()
{
    filling_ = true;
    const std::pair<QTableWidget*, const char*> grids[] = {{GridNplDay, "NPL Day-C"},
                                                           {GridNplHour, "NPL Hour-C"},
                                                           {GridOvertime, "OT"},
                                                           {GridShift, "SHIFT"},
                                                           {GridRestDay, "RD"}};
    for (const auto& [grid, category] : grids) {
        grid->setRowCount(0);
        QList<YtdFrequencyRow> rows;
        ui::runAction(ctx_.prompt, [&] { rows = service_.frequencies(empNo_, QString::fromLatin1(category)); });
        for (const YtdFrequencyRow& r : rows) {
            const int i = grid->rowCount();
            grid->insertRow(i);
            auto* d = new QTableWidgetItem(r.description);
            d->setFlags(d->flags() & ~Qt::ItemIsEditable);
            // frequencyEdited() takes the id from this item, although the edited cell is the one
            // in column 1.
            d->setData(kRid, r.rid);
            grid->setItem(i, 0, d);
            auto* f = new QTableWidgetItem(QString::number(r.frequency, 'f', 2));
            f->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(i, 1, f);
        }
    }
    filling_ = false;
}

// Serves all five frequency grids; the lambda that connects a grid passes it in. Whatever the
// outcome, the grids are read again, so they show stored values.
void TFormYTD::frequencyEdited(QTableWidget* grid, int row, int column)
{
    if (filling_ || column != 1)
        return;
    const qint64 rid = grid->item(row, 0)->data(kRid).toLongLong();
    const QString text = grid->item(row, 1)->text();
    // Refused text is shown and the stored frequency comes back.
    ui::runAction(ctx_.prompt, [&] { service_.setFrequency(rid, YtdFrequencyFromText(text)); });
    reloadFrequencies();
}

bool TFormYTD::eventFilter(QObject* watched, QEvent* event)
{
    // Entering a lookup reads the list again and drops unsaved header
    // changes.
    if ((watched == wwDBLookupCombo1 || watched == wwDBLookupCombo2) && event->type() == QEvent::FocusIn) {
        // A flag left over from an earlier pick would make the next typed number be ignored, so it
        // is cleared on entry.
        choiceFlag_ = false;
        reloadEmployees();
        if (!empNo_.isEmpty())
            ui::runAction(ctx_.prompt, [&] { showHeader(service_.header(empNo_)); });
        return QDialog::eventFilter(watched, event);
    }
    // Returning true ends the event here, so the grid does not handle F4 as well. Without the
    // write right the key takes its normal way.
    if (watched == wwDBGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4 && service_.mayWrite()) {
        deleteCurrentAllowance();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velto::module
