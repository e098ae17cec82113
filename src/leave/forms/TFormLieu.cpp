#include "leave/forms/TFormLieu.h"

#include "platform/error.h"
#include "platform/ui/boundary.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::leave {

namespace {

const QDate kNoDate(1900, 1, 1);

// Approval values in list order.
const char* const kApprovalValues[] = {"Y", "A", "N", "Z"};
const char* const kApprovalTexts[] = {"Approved(Y)", "Approved(A)", "No", "Cancel"};

QPushButton* lieuButton(QWidget* parent, const char* caption, const char* name)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QDateEdit* lieuOptionalDate(QWidget* parent, const char* name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    d->setMinimumDate(kNoDate);
    d->setSpecialValueText(QStringLiteral(" "));
    return d;
}

QDate lieuDateOf(const QDateEdit* d) { return d->date() == kNoDate ? QDate() : d->date(); }
void lieuSetDate(QDateEdit* d, QDate v) { d->setDate(v.isValid() ? v : kNoDate); }

Money lieuAmountOf(const QLineEdit* e)
{
    const QString t = e->text().trimmed();
    return t.isEmpty() ? Money() : Money::parseOrThrow(t);
}

QString lieuDateText(QDate d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

} // namespace

TFormLieu::TFormLieu(LeaveAdjustmentRecords& service, ui::Prompt& prompt, LieuFormOptions options, QWidget* parent)
    : QDialog(parent), service_(service), prompt_(prompt), options_(std::move(options))
{
    setObjectName(QStringLiteral("FormLieu"));
    setWindowTitle(QStringLiteral("Leave Adjustment Records"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    wwDBLookupCombo1 = new QComboBox(this);
    wwDBLookupCombo1->setObjectName(QStringLiteral("wwDBLookupCombo1"));
    wwDBLookupCombo1->setEditable(true);
    wwDBLookupCombo2 = new QComboBox(this);
    wwDBLookupCombo2->setObjectName(QStringLiteral("wwDBLookupCombo2"));
    wwDBLookupCombo2->setEditable(true);
    btn1 = lieuButton(this, "...", "btn1");
    top->addWidget(new QLabel(QStringLiteral("Employee Code "), this));
    top->addWidget(wwDBLookupCombo1);
    top->addWidget(btn1);
    top->addWidget(new QLabel(QStringLiteral("Employee Name  "), this));
    top->addWidget(wwDBLookupCombo2, 1);
    BitBtnFirst = lieuButton(this, "|<", "BitBtnFirst");
    BitBtnPrev = lieuButton(this, "<", "BitBtnPrev");
    BitBtnNext = lieuButton(this, ">", "BitBtnNext");
    BitBtnLast = lieuButton(this, ">|", "BitBtnLast");
    for (QPushButton* b : {BitBtnFirst, BitBtnPrev, BitBtnNext, BitBtnLast})
        top->addWidget(b);
    layout->addLayout(top);

    auto* fields = new QGridLayout;
    cbLeaveCode = new QComboBox(this);
    cbLeaveCode->setObjectName(QStringLiteral("cbLeaveCode"));
    cbLeaveCode->setEditable(true);
    dtEffective = lieuOptionalDate(this, "dtEffective");
    edDay = new QLineEdit(this);
    edDay->setObjectName(QStringLiteral("edDay"));
    edHour = new QLineEdit(this);
    edHour->setObjectName(QStringLiteral("edHour"));
    cbApproval = new QComboBox(this);
    cbApproval->setObjectName(QStringLiteral("cbApproval"));
    for (const char* t : kApprovalTexts)
        cbApproval->addItem(QLatin1String(t));
    dtExpiry = lieuOptionalDate(this, "dtExpiry");
    edRemarks = new QLineEdit(this);
    edRemarks->setObjectName(QStringLiteral("edRemarks"));
    edRemarks->setMaxLength(40);
    const std::pair<const char*, QWidget*> entries[] = {{"Leave Code", cbLeaveCode}, {"Effective Date", dtEffective},
                                                        {"Day ", edDay},            {" Hours", edHour},
                                                        {"Approval", cbApproval},   {"Expiry Date", dtExpiry},
                                                        {"Remarks", edRemarks}};
    int i = 0;
    for (const auto& [label, w] : entries) {
        fields->addWidget(new QLabel(QLatin1String(label), this), i / 4, (i % 4) * 2);
        fields->addWidget(w, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    layout->addLayout(fields);

    wwDBGrid1 = new QTableWidget(0, 11, this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setHorizontalHeaderLabels({QStringLiteral("Leave Code"), QStringLiteral("Date"), QStringLiteral("Days"),
                                          QStringLiteral("Hours"), QStringLiteral("Taken"), QStringLiteral("Balance"),
                                          QStringLiteral("ForFeit"), QStringLiteral("Actual Balance"),
                                          QStringLiteral("Expired Date"), QStringLiteral("Remarks"), QStringLiteral("Approval")});
    wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(wwDBGrid1, 1);

    auto* buttons = new QHBoxLayout;
    BitBtnInsert = lieuButton(this, "&New", "BitBtnInsert");
    BitBtnEdit = lieuButton(this, "&Edit", "BitBtnEdit");
    BitBtnSave = lieuButton(this, "&Save", "BitBtnSave");
    BitBtnCancel = lieuButton(this, "&Cancel", "BitBtnCancel");
    BitBtnDelete = lieuButton(this, "&Remove", "BitBtnDelete");
    BitBtn1 = lieuButton(this, "&Close", "BitBtn1");
    buttons->addStretch();
    for (QPushButton* b : {BitBtnInsert, BitBtnEdit, BitBtnSave, BitBtnCancel, BitBtnDelete, BitBtn1})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    // Rights: the remove button needs "D"; without "W", or with the
    // view-only right, the form only shows.
    BitBtnDelete->setVisible(options_.remove);
    const bool readOnly = !options_.write || options_.viewOnly;
    if (readOnly)
        for (QPushButton* b : {BitBtnInsert, BitBtnEdit, BitBtnDelete, BitBtnSave, BitBtnCancel})
            b->setVisible(false);

    connect(BitBtnInsert, &QPushButton::clicked, this, [this] { BitBtnInsertClick(); });
    connect(BitBtnEdit, &QPushButton::clicked, this, [this] { BitBtnEditClick(); });
    connect(BitBtnSave, &QPushButton::clicked, this, [this] { BitBtnSaveClick(); });
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { BitBtnCancelClick(); });
    connect(BitBtnDelete, &QPushButton::clicked, this, [this] { BitBtnDeleteClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnFirst, &QPushButton::clicked, this, [this] { moveEmployee(-1, true); });
    connect(BitBtnPrev, &QPushButton::clicked, this, [this] { moveEmployee(-1, false); });
    connect(BitBtnNext, &QPushButton::clicked, this, [this] { moveEmployee(1, false); });
    connect(BitBtnLast, &QPushButton::clicked, this, [this] { moveEmployee(1, true); });
    connect(btn1, &QPushButton::clicked, this, [this] {
        if (!options_.pickEmployee)
            return;
        const QString picked = options_.pickEmployee();
        if (!picked.isEmpty())
            showEmployee(picked);
    });
    connect(wwDBLookupCombo1, &QComboBox::activated, this, [this](int i) { showEmployee(employees_.value(i).empNo); });
    connect(wwDBLookupCombo2, &QComboBox::activated, this, [this](int i) { showEmployee(employees_.value(i).empNo); });
    connect(wwDBGrid1, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!filling_ && mode_ == Mode::Browse)
            selectRow(row);
    });
    connect(dtEffective, &QDateEdit::dateChanged, this, [this] {
        if (filling_ || mode_ == Mode::Browse)
            return;
        if (IsLieuCode(cbLeaveCode->currentText().trimmed()))
            lieuSetDate(dtExpiry, LeaveAdjustmentRecords::expiryAfter(lieuDateOf(dtEffective)));
    });
    connect(cbLeaveCode, &QComboBox::currentTextChanged, this, [this](const QString& code) {
        if (filling_ || mode_ == Mode::Browse)
            return;
        if (!IsLieuCode(code.trimmed()))
            lieuSetDate(dtExpiry, QDate());
        applyFieldRules();
    });

    // Entering a lookup puts the list in its order; Enter in it moves on
    // to "&New".
    for (QComboBox* c : {wwDBLookupCombo1, wwDBLookupCombo2}) {
        c->installEventFilter(this);
        if (c->lineEdit())
            c->lineEdit()->installEventFilter(this);
    }

    ui::runAction(prompt_, [this] {
        codes_ = service_.leaveCodes();
        for (const auto& [code, method] : codes_)
            cbLeaveCode->addItem(code);
        employees_ = service_.employees();
        fillEmployeeLookups();
        QString first = employees_.isEmpty() ? QString() : employees_.first().empNo;
        for (const LieuEmployee& e : employees_)
            if (e.empNo.compare(options_.lastEmployee, Qt::CaseInsensitive) == 0)
                first = e.empNo;
        showEmployee(first);
    });
}

void TFormLieu::showEmployee(const QString& empNo)
{
    ui::runAction(prompt_, [&] {
        int index = -1;
        for (int i = 0; i < employees_.size(); ++i)
            if (employees_[i].empNo.compare(empNo, Qt::CaseInsensitive) == 0)
                index = i;
        if (index < 0 && !empNo.isEmpty())
            return;
        if (mode_ != Mode::Browse)
            BitBtnCancelClick();
        shownEmpNo_ = index >= 0 ? employees_[index].empNo : QString();
        filling_ = true;
        wwDBLookupCombo1->setCurrentIndex(index);
        wwDBLookupCombo2->setCurrentIndex(index);
        filling_ = false;
        editStart_ = LieuEditStart{};
        rows_ = shownEmpNo_.isEmpty() ? QList<LieuRecord>() : service_.rows(shownEmpNo_);
        current_ = rows_.isEmpty() ? -1 : 0;
        fillGrid();
        fillFields();
        setMode(Mode::Browse);
    });
}

void TFormLieu::fillEmployeeLookups()
{
    filling_ = true;
    wwDBLookupCombo1->clear();
    wwDBLookupCombo2->clear();
    for (const LieuEmployee& e : employees_) {
        wwDBLookupCombo1->addItem(e.empNo);
        wwDBLookupCombo2->addItem(e.empName);
    }
    int index = -1;
    for (int i = 0; i < employees_.size(); ++i)
        if (employees_[i].empNo == shownEmpNo_)
            index = i;
    wwDBLookupCombo1->setCurrentIndex(index);
    wwDBLookupCombo2->setCurrentIndex(index);
    filling_ = false;
}

void TFormLieu::orderEmployees(bool byName)
{
    if (byName == byName_)
        return;
    ui::runAction(prompt_, [&] {
        employees_ = service_.employees(byName);
        byName_ = byName;
        fillEmployeeLookups();
    });
}

bool TFormLieu::eventFilter(QObject* watched, QEvent* event)
{
    auto lookupOf = [this](QObject* o) -> QComboBox* {
        for (QComboBox* c : {wwDBLookupCombo1, wwDBLookupCombo2})
            if (o == c || (c->lineEdit() && o == c->lineEdit()))
                return c;
        return nullptr;
    };
    QComboBox* lookup = lookupOf(watched);
    if (lookup && event->type() == QEvent::FocusIn) {
        orderEmployees(lookup == wwDBLookupCombo2);
    } else if (lookup && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && BitBtnInsert->isEnabled() && BitBtnInsert->isVisibleTo(this)) {
            BitBtnInsert->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormLieu::moveEmployee(int delta, bool toEnd)
{
    if (employees_.isEmpty())
        return;
    int index = wwDBLookupCombo1->currentIndex();
    if (toEnd)
        index = delta < 0 ? 0 : int(employees_.size()) - 1;
    else
        index = qBound(0, index + delta, int(employees_.size()) - 1);
    showEmployee(employees_[index].empNo);
}

void TFormLieu::fillGrid()
{
    filling_ = true;
    const QDateTime now = QDateTime::currentDateTime();
    wwDBGrid1->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        const LieuRecord& row = rows_[r];
        const LieuDisplay d = LieuDisplayOf(row, now);
        const QStringList cells{row.leaveCode,           lieuDateText(row.leaveDate),    row.lvDay.toString(2),
                                row.lvHour.toString(2),  row.taken.toString(2),      row.balance.toString(2),
                                d.forfeit.toString(2),   d.actualBalance.toString(2), lieuDateText(row.expiredDate),
                                row.remarks,             d.approvalDesc};
        for (int c = 0; c < cells.size(); ++c)
            wwDBGrid1->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    if (current_ >= 0)
        wwDBGrid1->setCurrentCell(current_, 0);
    filling_ = false;
}

void TFormLieu::selectRow(int row)
{
    current_ = row >= 0 && row < rows_.size() ? row : -1;
    fillFields();
    applyFieldRules();
}

void TFormLieu::fillFields()
{
    filling_ = true;
    const LieuRecord r = mode_ != Mode::Browse ? editing_ : current_ >= 0 ? rows_[current_] : LieuRecord();
    cbLeaveCode->setCurrentText(r.leaveCode);
    lieuSetDate(dtEffective, r.leaveDate);
    edDay->setText(r.lvDay.toString(2));
    edHour->setText(r.lvHour.toString(2));
    int approval = -1;
    for (int i = 0; i < 4; ++i)
        if (r.approval == QLatin1String(kApprovalValues[i]))
            approval = i;
    cbApproval->setCurrentIndex(approval);
    lieuSetDate(dtExpiry, r.expiredDate);
    edRemarks->setText(r.remarks);
    filling_ = false;
}

LieuRecord TFormLieu::fieldsRecord() const
{
    LieuRecord r = editing_;
    r.leaveCode = cbLeaveCode->currentText().trimmed();
    r.leaveDate = lieuDateOf(dtEffective);
    r.lvDay = lieuAmountOf(edDay);
    r.lvHour = lieuAmountOf(edHour);
    const int a = cbApproval->currentIndex();
    r.approval = a >= 0 ? QLatin1String(kApprovalValues[a]) : QString();
    r.expiredDate = lieuDateOf(dtExpiry);
    r.remarks = edRemarks->text();
    return r;
}

void TFormLieu::setMode(Mode mode)
{
    mode_ = mode;
    const bool editing = mode != Mode::Browse;
    for (QWidget* w : {static_cast<QWidget*>(dtEffective), static_cast<QWidget*>(edDay), static_cast<QWidget*>(dtExpiry),
                       static_cast<QWidget*>(cbApproval), static_cast<QWidget*>(edRemarks), static_cast<QWidget*>(edHour),
                       static_cast<QWidget*>(BitBtnSave), static_cast<QWidget*>(BitBtnCancel)})
        w->setEnabled(editing);
    for (QWidget* w : {static_cast<QWidget*>(wwDBGrid1), static_cast<QWidget*>(BitBtnDelete),
                       static_cast<QWidget*>(BitBtnInsert), static_cast<QWidget*>(wwDBLookupCombo1),
                       static_cast<QWidget*>(wwDBLookupCombo2)})
        w->setEnabled(!editing);
    for (QPushButton* b : {BitBtnEdit, BitBtnFirst, BitBtnPrev, BitBtnNext, BitBtnLast})
        b->setEnabled(!editing);
    BitBtnEdit->setEnabled(!editing && current_ >= 0);
    cbLeaveCode->setEnabled(mode == Mode::Insert);
    applyFieldRules();
}

void TFormLieu::applyFieldRules()
{
    const bool inserting = mode_ == Mode::Insert;
    cbLeaveCode->setEnabled(inserting);
    dtEffective->setEnabled(inserting);
    dtExpiry->setEnabled(mode_ != Mode::Browse && IsLieuCode(cbLeaveCode->currentText().trimmed()));
    edRemarks->setReadOnly(edRemarks->text() == QLatin1String("LEAVE CUTOFF ADJUSTMENT"));
}

void TFormLieu::BitBtnInsertClick()
{
    ui::runAction(prompt_, [this] {
        editing_ = service_.newRecord(shownEmpNo_);
        editStart_ = service_.startNew();
        setMode(Mode::Insert);
        fillFields();
        applyFieldRules();
    });
}

void TFormLieu::BitBtnEditClick()
{
    ui::runAction(prompt_, [this] {
        if (current_ < 0)
            return;
        editing_ = rows_[current_];
        editStart_ = service_.startEdit(editing_);
        setMode(Mode::Edit);
        fillFields();
        applyFieldRules();
    });
}

void TFormLieu::BitBtnSaveClick()
{
    if (mode_ == Mode::Browse)
        return;
    BitBtnSave->setEnabled(false);
    const bool saved = ui::runAction(prompt_, [this] {
        LieuRecord r = fieldsRecord();
        LeaveAdjustmentRecords::checkApproval(r.approval);
        service_.save(r, editStart_);
        const qint64 rid = r.rid;
        rows_ = service_.rows(shownEmpNo_);
        current_ = -1;
        for (int i = 0; i < rows_.size(); ++i)
            if (rows_[i].rid == rid)
                current_ = i;
        mode_ = Mode::Browse;
    });
    if (saved) {
        fillGrid();
        fillFields();
        setMode(Mode::Browse);
    } else {
        BitBtnSave->setEnabled(true);
    }
}

void TFormLieu::BitBtnCancelClick()
{
    mode_ = Mode::Browse;
    fillFields();
    setMode(Mode::Browse);
}

void TFormLieu::BitBtnDeleteClick()
{
    if (current_ < 0)
        return;
    BitBtnDelete->setEnabled(false);
    ui::runAction(prompt_, [this] {
        if (service_.remove(rows_[current_], wwDBLookupCombo1->currentText().trimmed())) {
            rows_ = service_.rows(shownEmpNo_);
            current_ = rows_.isEmpty() ? -1 : qMin(current_, int(rows_.size()) - 1);
        }
    });
    fillGrid();
    fillFields();
    setMode(Mode::Browse);
}

} // namespace velto::leave
