#include "leave/forms/TFormEntile.h"

#include "common/values/format.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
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

QString entileDays(Money m) { return common::formatMoney(QStringLiteral("0.00"), m); }
QString entileDate(QDate d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QLineEdit* entileField(QWidget* parent, const char* name, bool readOnly)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

TFormEntile::TFormEntile(EntitlementScreen& screen, LeaveEntitlementEngine& engine, ui::Prompt& prompt,
                         const QString& lastEmployee, const QString& caption, CheckEntitlement check, QWidget* parent)
    : QDialog(parent)
    , screen_(screen)
    , engine_(engine)
    , prompt_(prompt)
    , check_(std::move(check))
    , lastEmployee_(lastEmployee)
{
    setObjectName(QStringLiteral("FormEntile"));
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Leave Entitlement") : caption);
    auto* layout = new QVBoxLayout(this);

    // Employee bar.
    auto* bar = new QHBoxLayout;
    wwDBLookupCombo1 = new QComboBox(this);
    wwDBLookupCombo1->setObjectName(QStringLiteral("wwDBLookupCombo1"));
    wwDBLookupCombo1->setEditable(true);
    wwDBLookupCombo1->setInsertPolicy(QComboBox::NoInsert);
    wwDBLookupCombo2 = new QComboBox(this);
    wwDBLookupCombo2->setObjectName(QStringLiteral("wwDBLookupCombo2"));
    wwDBLookupCombo2->setEditable(true);
    wwDBLookupCombo2->setInsertPolicy(QComboBox::NoInsert);
    btnSearch = new QPushButton(QStringLiteral("..."), this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    bar->addWidget(new QLabel(QStringLiteral("Employee#"), this));
    bar->addWidget(wwDBLookupCombo1);
    bar->addWidget(new QLabel(QStringLiteral("Name"), this));
    bar->addWidget(wwDBLookupCombo2, 1);
    bar->addWidget(btnSearch);
    layout->addLayout(bar);

    // Employee details.
    auto* details = new QGridLayout;
    lblHired = new QLabel(this);
    lblHired->setObjectName(QStringLiteral("lblHired"));
    lblService = new QLabel(this);
    lblService->setObjectName(QStringLiteral("lblService"));
    lblTerminated = new QLabel(this);
    lblTerminated->setObjectName(QStringLiteral("lblTerminated"));
    lblKeyCaption = new QLabel(QStringLiteral("Job Grade"), this);
    lblKeyCaption->setObjectName(QStringLiteral("lblKeyCaption"));
    lblKey = new QLabel(this);
    lblKey->setObjectName(QStringLiteral("lblKey"));
    lblDepartment = new QLabel(this);
    lblDepartment->setObjectName(QStringLiteral("lblDepartment"));
    details->addWidget(new QLabel(QStringLiteral("Hired Date"), this), 0, 0);
    details->addWidget(lblHired, 0, 1);
    details->addWidget(lblService, 0, 2);
    details->addWidget(new QLabel(QStringLiteral("Terminated Date"), this), 0, 3);
    details->addWidget(lblTerminated, 0, 4);
    details->addWidget(lblKeyCaption, 1, 0);
    details->addWidget(lblKey, 1, 1);
    details->addWidget(new QLabel(QStringLiteral("Department"), this), 1, 3);
    details->addWidget(lblDepartment, 1, 4);
    layout->addLayout(details);

    // Entitlement line.
    auto* line = new QGridLayout;
    cboLeaveCode = new QComboBox(this);
    cboLeaveCode->setObjectName(QStringLiteral("cboLeaveCode"));
    cboLeaveCode->setEditable(true);
    cboLeaveCode->setInsertPolicy(QComboBox::NoInsert);
    lblCodeDesc = new QLabel(this);
    lblCodeDesc->setObjectName(QStringLiteral("lblCodeDesc"));
    edtFull = entileField(this, "edtFull", true);
    wwDBEdit6 = entileField(this, "wwDBEdit6", false);
    wwDBEdit5 = entileField(this, "wwDBEdit5", false);
    wwDBEdit7 = entileField(this, "wwDBEdit7", false);
    wwDBEdit8 = entileField(this, "wwDBEdit8", false);
    edtYtd = entileField(this, "edtYtd", true);
    edtTotal = entileField(this, "edtTotal", true);
    edtTaken = entileField(this, "edtTaken", true);
    edtBalance = entileField(this, "edtBalance", true);
    const std::pair<QString, QWidget*> cells[] = {
        {QStringLiteral("Code"), cboLeaveCode},        {QStringLiteral("Description"), lblCodeDesc},
        {QStringLiteral("Full"), edtFull},             {QStringLiteral("Adjustment"), wwDBEdit6},
        {QStringLiteral("Cur, Year\nEntitlement"), wwDBEdit5}, {QStringLiteral("BF"), wwDBEdit7},
        {QStringLiteral("Forfeit"), wwDBEdit8},        {QStringLiteral("YTD\nEntitlement"), edtYtd},
        {QStringLiteral("Total\nEntitlement"), edtTotal}, {QStringLiteral("Taken"), edtTaken},
        {QStringLiteral("Balance"), edtBalance}};
    int col = 0;
    for (const auto& [caption, widget] : cells) {
        line->addWidget(new QLabel(caption, this), 0, col);
        line->addWidget(widget, 1, col);
        ++col;
    }
    layout->addLayout(line);

    auto* mid = new QHBoxLayout;
    lblPeriod = new QLabel(screen_.periodCaption(), this);
    lblPeriod->setObjectName(QStringLiteral("lblPeriod"));
    chkOverwrite = new QCheckBox(QStringLiteral("Overwrite Entitlement?"), this);
    chkOverwrite->setObjectName(QStringLiteral("chkOverwrite"));
    chkOverwrite->setToolTip(QStringLiteral("Option with Checked flag will disable the system to calculate the entitlement!"));
    mid->addWidget(lblPeriod);
    mid->addStretch(1);
    mid->addWidget(chkOverwrite);
    layout->addLayout(mid);
    layout->addWidget(new QLabel(QStringLiteral("Leave Entitlement Breakdown"), this));

    wwDBGrid1 = new QTableWidget(0, 7, this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setHorizontalHeaderLabels({QStringLiteral("Description"), QStringLiteral("BF/Adjust"),
                                          QStringLiteral("Current Entitlement"), QStringLiteral("YTD Entitlement"),
                                          QStringLiteral("Total"), QStringLiteral("Taken"), QStringLiteral("Balance")});
    wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(wwDBGrid1, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnFirst = button(QStringLiteral("|<"), "btnFirst");
    btnPrior = button(QStringLiteral("<"), "btnPrior");
    btnNext = button(QStringLiteral(">"), "btnNext");
    btnLast = button(QStringLiteral(">|"), "btnLast");
    buttons->addStretch(1);
    CancelBitBtn = button(QStringLiteral("&Cancel"), "CancelBitBtn");
    DELETEbitbtn = button(QStringLiteral("&Remove"), "DELETEbitbtn");
    Savebitbtn = button(QStringLiteral("&Save"), "Savebitbtn");
    BitBtn2 = button(QStringLiteral("Check Entitlement"), "BitBtn2");
    BitBtn3 = button(QStringLiteral("&ReCalculate"), "BitBtn3");
    btnClose = button(QStringLiteral("Close"), "btnClose");
    layout->addLayout(buttons);

    // Rights: without the write right the screen only shows.
    const bool readOnly = screen_.readOnly();
    DELETEbitbtn->setVisible(screen_.removeShown());
    CancelBitBtn->setVisible(!readOnly);
    Savebitbtn->setVisible(!readOnly);
    for (QLineEdit* e : {wwDBEdit5, wwDBEdit6, wwDBEdit7, wwDBEdit8})
        e->setReadOnly(readOnly);
    chkOverwrite->setEnabled(!readOnly);
    BitBtn3->setEnabled(!readOnly);
    BitBtn2->setVisible(!engine_.variants().noConfirmationCheck);
    BitBtn2->setEnabled(bool(check_));

    connect(btnFirst, &QPushButton::clicked, this, [this] { navigate(0); });
    connect(btnPrior, &QPushButton::clicked, this, [this] { navigate(screen_.employeeIndex() - 1); });
    connect(btnNext, &QPushButton::clicked, this, [this] { navigate(screen_.employeeIndex() + 1); });
    connect(btnLast, &QPushButton::clicked, this, [this] { navigate(int(screen_.employees().size()) - 1); });
    connect(CancelBitBtn, &QPushButton::clicked, this, [this] { cancelEdit(); });
    connect(DELETEbitbtn, &QPushButton::clicked, this, [this] { removeRow(); });
    connect(Savebitbtn, &QPushButton::clicked, this, [this] { save(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { recalculate(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        ui::runAction(prompt_, [this] { check_(engine_); });
        // The check dialog's as-at date never outlives it.
        engine_.state.asAtOn = false;
        engine_.state.terminationInEffect = engine_.state.employee.terminationDate;
    });
    connect(btnClose, &QPushButton::clicked, this, [this] {
        if (finish())
            accept();
    });
    connect(wwDBLookupCombo1, &QComboBox::activated, this,
            [this](int i) { chooseEmployee(wwDBLookupCombo1->itemData(i).toString()); });
    connect(wwDBLookupCombo2, &QComboBox::activated, this,
            [this](int i) { chooseEmployee(wwDBLookupCombo2->itemData(i).toString()); });
    connect(btnSearch, &QPushButton::clicked, this, [this] { chooseEmployee(wwDBLookupCombo1->currentText()); });
    connect(cboLeaveCode, &QComboBox::activated, this,
            [this](int i) { chooseLeaveCode(cboLeaveCode->itemData(i).toString()); });
    const std::pair<QLineEdit*, EntitlementScreen::Field> fields[] = {
        {wwDBEdit5, EntitlementScreen::Field::Full}, {wwDBEdit6, EntitlementScreen::Field::Avail},
        {wwDBEdit7, EntitlementScreen::Field::Bf}, {wwDBEdit8, EntitlementScreen::Field::Current}};
    for (const auto& [edit, field] : fields)
        connect(edit, &QLineEdit::editingFinished, this, [this, e = edit, f = field] { editField(f, e->text()); });
    connect(chkOverwrite, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_)
            return;
        ui::runAction(prompt_, [&] { screen_.setOverwrite(on); });
        showAll();
    });

    ui::runAction(prompt_, [this] {
        screen_.open(lastEmployee_);
        for (const EntitlementEmployee& e : screen_.employees()) {
            wwDBLookupCombo1->addItem(e.empNo, e.empNo);
            wwDBLookupCombo2->addItem(e.empName, e.empNo);
        }
    });
    showAll();
}

void TFormEntile::showAll()
{
    // What the screen shows comes from the database: read it in one go.
    QString department, desc;
    std::vector<std::pair<QString, QString>> codes;
    std::vector<LedgerRow> rows;
    const EntitlementEmployee* e = screen_.employee();
    ui::runAction(prompt_, [&] {
        if (e)
            department = screen_.departmentOf(*e);
        codes = screen_.leaveCodes();
        desc = screen_.leaveCodeDescription();
        rows = screen_.ledger();
    });

    filling_ = true;
    wwDBLookupCombo1->setCurrentIndex(e ? screen_.employeeIndex() : -1);
    wwDBLookupCombo2->setCurrentIndex(e ? screen_.employeeIndex() : -1);
    lblHired->setText(e ? entileDate(e->hiredDate) : QString());
    lblTerminated->setText(e ? entileDate(e->terminationDate) : QString());
    lblService->setText(screen_.serviceLabel());
    lblKeyCaption->setText(screen_.keyLabel());
    lblKey->setText(e ? screen_.keyValue() : QString());
    lblDepartment->setText(department);

    cboLeaveCode->clear();
    for (const auto& [code, text] : codes)
        cboLeaveCode->addItem(code, code);
    cboLeaveCode->setCurrentIndex(cboLeaveCode->findData(screen_.leaveCode()));
    if (cboLeaveCode->currentIndex() < 0)
        cboLeaveCode->setEditText(screen_.leaveCode());
    lblCodeDesc->setText(desc);

    const bool shown = screen_.hasRow();
    const EntitlementRow& r = screen_.row();
    edtFull->setText(e ? screen_.load().allocation : QString());
    wwDBEdit5->setText(shown ? entileDays(r.full) : QString());
    wwDBEdit6->setText(shown ? entileDays(r.avail) : QString());
    wwDBEdit7->setText(shown ? entileDays(r.bf) : QString());
    wwDBEdit8->setText(shown ? entileDays(r.current) : QString());
    chkOverwrite->setChecked(shown && r.overwritten());
    const ScreenMonthFigures& m = screen_.month();
    edtYtd->setText(entileDays(m.ytd));
    edtTaken->setText(entileDays(m.taken));
    edtTotal->setText(common::formatMoney(QStringLiteral("####0.00"), m.total));
    edtBalance->setText(common::formatMoney(QStringLiteral("###0.00"), m.balance));
    lblPeriod->setText(screen_.periodCaption());

    // While the row is being edited the employee stays put.
    const bool browse = !screen_.editing() || screen_.readOnly();
    for (QWidget* w : std::initializer_list<QWidget*>{wwDBLookupCombo1, wwDBLookupCombo2, btnSearch, btnFirst, btnPrior,
                                                      btnNext, btnLast})
        w->setEnabled(browse);
    DELETEbitbtn->setEnabled(shown);

    wwDBGrid1->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const LedgerRow& lr = rows[size_t(i)];
        const QStringList cells{lr.desc, entileDays(lr.txBf), entileDays(lr.entitleDay), entileDays(lr.txTotal),
                                entileDays(lr.txEntitle), entileDays(lr.txTake), entileDays(lr.txBalance)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            wwDBGrid1->setItem(i, c, item);
        }
    }
    filling_ = false;
}

void TFormEntile::navigate(int index)
{
    ui::runAction(prompt_, [&] { screen_.moveTo(index); });
    showAll();
}

void TFormEntile::chooseEmployee(const QString& empNo)
{
    if (filling_)
        return;
    ui::runAction(prompt_, [&] { screen_.chooseEmployee(empNo); });
    showAll();
}

void TFormEntile::chooseLeaveCode(const QString& code)
{
    if (filling_)
        return;
    ui::runAction(prompt_, [&] { screen_.chooseLeaveCode(code, true); });
    showAll();
}

void TFormEntile::editField(EntitlementScreen::Field field, const QString& text)
{
    if (filling_ || !screen_.hasRow() || screen_.readOnly())
        return;
    ui::runAction(prompt_, [&] {
        const Money value = text.trimmed().isEmpty() ? Money() : Money::parseOrThrow(QString(text).remove(QLatin1Char(',')));
        const EntitlementRow& r = screen_.row();
        const Money now = field == EntitlementScreen::Field::Full    ? r.full
                          : field == EntitlementScreen::Field::Bf    ? r.bf
                          : field == EntitlementScreen::Field::Avail ? r.avail
                                                                     : r.current;
        if (value != now)
            screen_.setField(field, value);
    });
    showAll();
}

void TFormEntile::save()
{
    ui::runAction(prompt_, [&] { screen_.save(); });
    showAll();
}

void TFormEntile::removeRow()
{
    ui::runAction(prompt_, [&] { screen_.remove(); });
    showAll();
}

void TFormEntile::recalculate()
{
    ui::runAction(prompt_, [&] { screen_.recalculate(); });
    showAll();
}

void TFormEntile::cancelEdit()
{
    ui::runAction(prompt_, [&] { screen_.cancel(); });
    showAll();
}

bool TFormEntile::finish()
{
    if (closing_)
        return true;
    closing_ = true;
    ui::runAction(prompt_, [&] { lastEmployee_ = screen_.close(); });
    return true;
}

void TFormEntile::closeEvent(QCloseEvent* e)
{
    finish();
    QDialog::closeEvent(e);
}

void TFormEntile::keyPressEvent(QKeyEvent* e)
{
    // Enter moves on to the next field; Esc does not close the screen.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

} // namespace velto::leave
