#include "payrun/forms/TFormPayTrx.h"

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
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::payrun {

namespace {

QString payTrxQ(const char* text) { return QString::fromLatin1(text); }

struct PayTrxDetailGrid {
    DetailKind kind;
    const char* name;
    const char* caption;
    const char* typeColumn;
    const char* rateColumn;
    const char* quantityColumn;
};

constexpr PayTrxDetailGrid kPayTrxGrids[] = {
    {DetailKind::NplDay, "wwDBGrid1", "NPL/Hour/Absent", "NPL_DAY_TYPE", "RATE", "FREQUENCY"},
    {DetailKind::NplHour, "wwDBGrid2", "", "NPL_HOUR_TYPE", "RATE", "FREQUENCY"},
    {DetailKind::Absent, "wwDBGrid3", "", "ABSENT_TYPE", "RATE", "FREQUENCY"},
    {DetailKind::Overtime, "wwDBGrid4", "Overtime", "OT_DESC", "OTRATE", "OTHRS"},
    {DetailKind::Shift, "wwDBGrid5", "Shift", "SHIFT_DESC", "SHIFT_RATE", "SHIFT_NO"},
    {DetailKind::RestDay, "wwDBGrid6", "Restday/Public Holiday", "RESTDAY_TYPE", "RATE", "FREQUENCY"},
};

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

    empNo_ = new QComboBox(this);
    empNo_->setObjectName(payTrxQ("wwDBLookupCombo1"));
    for (const EditorEmployee& e : editor_.employees())
        empNo_->addItem(e.empNo + payTrxQ("  ") + e.name, e.empNo);
    empNo_->setCurrentIndex(-1);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(payTrxQ("Employee#"), this));
    top->addWidget(empNo_, 1);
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

    payDay_ = payTrxAmountBox(this, "wwDBEdit1", false);
    basic_ = payTrxAmountBox(this, "wwDBEdit2", false);
    gross_ = payTrxAmountBox(this, "dbedtGROSS_WAGE", true);
    nett_ = payTrxAmountBox(this, "dbedtNETT_WAGE", true);
    auto* header = new QFormLayout;
    header->addRow(payTrxQ("Days Worked"), payDay_);
    header->addRow(payTrxQ("Basic"), basic_);
    header->addRow(payTrxQ("Gross Wage"), gross_);
    header->addRow(payTrxQ("Nett Wage"), nett_);

    auto* left = new QVBoxLayout;
    for (const PayTrxDetailGrid& g : kPayTrxGrids) {
        auto* grid = new QTableWidget(0, 4, this);
        grid->setObjectName(payTrxQ(g.name));
        grid->setHorizontalHeaderLabels({payTrxQ("Type"), payTrxQ("Rate"), payTrxQ("Frequency"), payTrxQ("Amount")});
        grid->verticalHeader()->hide();
        if (*g.caption)
            left->addWidget(new QLabel(payTrxQ(g.caption), this));
        left->addWidget(grid);
        details_ << grid;
        connect(grid, &QTableWidget::itemChanged, this, [this, kind = g.kind](QTableWidgetItem* item) {
            if (filling_ || item->column() != 2)
                return;
            ui::runAction(prompt_, [&] {
                bool ok = false;
                const double quantity = item->text().trimmed().toDouble(&ok);
                if (!ok)
                    throw EditorRefused(payTrxQ("'") + item->text() + payTrxQ("' is not a valid number."));
                editor_.SetQuantity(kind, item->data(Qt::UserRole).toLongLong(), quantity);
            });
            refresh();
        });
    }
    nplTotal_ = new QLabel(this);
    nplTotal_->setObjectName(payTrxQ("pnlNPL"));
    left->addWidget(new QLabel(payTrxQ("Total NPL/NPL Hour/Absent"), this));
    left->addWidget(nplTotal_);

    allowances_ = new QTableWidget(0, 4, this);
    allowances_->setObjectName(payTrxQ("wwDBGrid7"));
    allowances_->setHorizontalHeaderLabels({payTrxQ("Code"), payTrxQ("Description"), payTrxQ("      Amount$"), payTrxQ("T")});
    allowances_->verticalHeader()->hide();
    allowances_->setToolTip(payTrxQ("Yellow - Prorated code\nBlue    - Formula  code "));
    connect(allowances_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_ || item->column() != 2)
            return;
        ui::runAction(prompt_, [&] {
            editor_.SetAllowanceAmount(item->data(Qt::UserRole).toLongLong(), Money::parseOrThrow(item->text()));
        });
        refresh();
    });

    cheque_ = payTrxAmountBox(this, "dbedtCHEQAMT", false);
    cash_ = payTrxAmountBox(this, "dbedtCASHAMT", false);
    bank_ = payTrxAmountBox(this, "dbedtBANKAMT", true);
    auto* payment = new QGroupBox(payTrxQ("Bank Payment"), this);
    payment->setObjectName(payTrxQ("grpBankPayment"));
    auto* paymentForm = new QFormLayout(payment);
    paymentForm->addRow(payTrxQ("Bank Giro"), bank_);
    paymentForm->addRow(payTrxQ("Cheque"), cheque_);
    paymentForm->addRow(payTrxQ("Cash"), cash_);
    connect(cheque_, &QLineEdit::editingFinished, this, [this] {
        if (filling_ || !cheque_->isModified())
            return;
        ui::runAction(prompt_, [&] { editor_.SetChequeAmount(Money::parseOrThrow(cheque_->text())); });
        refresh();
    });
    connect(cash_, &QLineEdit::editingFinished, this, [this] {
        if (filling_ || !cash_->isModified())
            return;
        ui::runAction(prompt_, [&] { editor_.SetCashAmount(Money::parseOrThrow(cash_->text())); });
        refresh();
    });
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

    recalc_ = new QPushButton(payTrxQ("Recalculate"), this);
    recalc_->setObjectName(payTrxQ("btn4"));
    save_ = new QPushButton(payTrxQ("&Save"), this);
    save_->setObjectName(payTrxQ("btn3"));
    cancel_ = new QPushButton(payTrxQ("Cancel"), this);
    cancel_->setObjectName(payTrxQ("btn2"));
    bankButton_ = new QPushButton(payTrxQ("Bank "), this);
    bankButton_->setObjectName(payTrxQ("btnBANK"));
    auto* close = new QPushButton(payTrxQ("Close"), this);
    close->setObjectName(payTrxQ("BitBtn1"));
    connect(recalc_, &QPushButton::clicked, this, &TFormPayTrx::btn4Click);
    connect(save_, &QPushButton::clicked, this, &TFormPayTrx::btn3Click);
    connect(cancel_, &QPushButton::clicked, this, &TFormPayTrx::btn2Click);
    connect(bankButton_, &QPushButton::clicked, this, &TFormPayTrx::btnBANKClick);
    connect(close, &QPushButton::clicked, this, &TFormPayTrx::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bankButton_);
    buttons->addStretch();
    for (QPushButton* b : {recalc_, save_, cancel_, close})
        buttons->addWidget(b);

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
    layout->addWidget(status_);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(empNo_, &QComboBox::activated, this, [this](int index) { loadEmployee(empNo_->itemData(index).toString()); });
    refresh();
}

QTableWidget* TFormPayTrx::detailGrid(DetailKind kind) const
{
    for (int i = 0; i < int(std::size(kPayTrxGrids)); ++i)
        if (kPayTrxGrids[i].kind == kind)
            return details_.at(i);
    return nullptr;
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
    ui::runAction(prompt_, [&] { editor_.Load(empCode); });
    refresh();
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
    ui::runAction(prompt_, [&] { (editor_.*step)(); });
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
    cheque_->setFocus();
    cheque_->selectAll();
}

void TFormPayTrx::showRemark()
{
    // The remark window is the companion window's; until it exists the
    // record's remark is asked for through the prompt.
    ui::runAction(prompt_, [&] {
        if (editor_.isViewOnly())
            throw EditorRefused(editor_.isPeriodLocked() ? payTrxQ("Pay Period is Locked !")
                                                         : payTrxQ("Employee# ") + editor_.currentEmployee()
                                                               + payTrxQ(": this pay record can be viewed only."));
        const std::optional<QString> text = prompt_.askText(payTrxQ("Message"), payTrxQ("Remark"), editor_.remark());
        if (text)
            editor_.WriteRemark(*text, Money());
    });
}

void TFormPayTrx::refresh()
{
    filling_ = true;
    const bool loaded = !editor_.currentEmployee().isEmpty();
    const bool editable = loaded && !editor_.isViewOnly() && editor_.hasRecord();
    const std::optional<EditorRow> h = loaded ? editor_.header() : std::nullopt;
    const auto money = [&](const char* column) { return h ? h->money(payTrxQ(column)).toString(2) : QString(); };
    payDay_->setText(h ? QString::number(h->value(payTrxQ("PAYDAY")).asDouble(), 'f', 2) : QString());
    basic_->setText(money("BASIC"));
    gross_->setText(money("GROSS_WAGE"));
    nett_->setText(money("NETT_WAGE"));
    const Money nett = h ? h->money(payTrxQ("NETT_WAGE")) : Money();
    nett_->setStyleSheet(nett < Money() ? payTrxQ("color: red") : payTrxQ("color: blue"));
    cheque_->setText(money("CHEQAMT"));
    cash_->setText(money("CASHAMT"));
    bank_->setText(money("BANKAMT"));
    for (QLineEdit* box : {payDay_, basic_, cheque_, cash_}) {
        box->setReadOnly(!editable);
        box->setModified(false);
    }
    nplTotal_->setText(editor_.panelTotals().npl.toString(2));

    const QList<EditorRow> items = loaded ? editor_.allowances() : QList<EditorRow>{};
    allowances_->setRowCount(int(items.size()));
    for (int i = 0; i < items.size(); ++i) {
        const EditorRow& r = items[i];
        const QString code = r.text(payTrxQ("ALLW_DED_CODE"));
        payTrxCell(allowances_, i, 0, code, false, r.rid);
        payTrxCell(allowances_, i, 1, editor_.AllowanceDescription(code), false, r.rid);
        payTrxCell(allowances_, i, 2, r.money(payTrxQ("AMOUNT")).toString(2),
                   editable && !PayRecordEditor::AllowanceAmountReadOnly(r), r.rid);
        payTrxCell(allowances_, i, 3, QString(), false, r.rid);
    }
    for (const PayTrxDetailGrid& g : kPayTrxGrids) {
        QTableWidget* grid = detailGrid(g.kind);
        const QList<EditorRow> rows = loaded ? editor_.details(g.kind) : QList<EditorRow>{};
        grid->setRowCount(int(rows.size()));
        for (int i = 0; i < rows.size(); ++i) {
            const EditorRow& r = rows[i];
            payTrxCell(grid, i, 0, r.text(payTrxQ(g.typeColumn)), false, r.rid);
            payTrxCell(grid, i, 1, r.money(payTrxQ(g.rateColumn)).toString(2), false, r.rid);
            payTrxCell(grid, i, 2, QString::number(r.value(payTrxQ(g.quantityColumn)).asDouble(), 'f', 2), editable, r.rid);
            payTrxCell(grid, i, 3, editor_.DisplayAmount(g.kind, r).toString(2), false, r.rid);
        }
    }
    // Save, Cancel and Recalculate are there only for a record that may be
    // changed; the employee stays put while edits are pending.
    for (QPushButton* b : {recalc_, save_, cancel_})
        b->setVisible(loaded && !editor_.isViewOnly());
    save_->setEnabled(editor_.hasUnsavedChanges());
    cancel_->setEnabled(editor_.hasUnsavedChanges());
    recalc_->setEnabled(editable);
    bankButton_->setEnabled(editable);
    status_->setText(loaded && editor_.isPeriodLocked() ? payTrxQ("Pay Period is Locked !") : QString());
    period_->setCurrentIndex(period_->findData(editor_.period()));
    const int index = empNo_->findData(editor_.currentEmployee());
    empNo_->setCurrentIndex(index);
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
    QDialog::keyPressEvent(event);
}

void TFormPayTrx::reject()
{
    if (mayLeaveRecord())
        QDialog::reject();
}

} // namespace velto::payrun
