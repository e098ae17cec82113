#include "employee/forms/TFormEmpBank.h"

#include "employee/employee_rules.h"
#include "platform/ui/prompt.h"

#include <QCloseEvent>
#include <cmath>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::employee {

namespace {

QString amountText(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

TFormEmpBank::TFormEmpBank(OtherBanks& rows, ui::Prompt& prompt, bool readOnly, bool offshore, QWidget* parent)
    : QDialog(parent), rows_(rows), prompt_(prompt), readOnly_(readOnly)
{
    setObjectName(QStringLiteral("FormEmpBank"));
    setWindowTitle(QStringLiteral("Employee's Other Banks Details"));
    setModal(true);
    if (offshore) {
        columns_ << Column{"BANK_ID", " BANK_ID", 12} << Column{"BANK_BRANCH", "BANK_BRANCH", 12};
        if (rows_.hasColumn(QStringLiteral("AGENCY_NAME")))
            columns_ << Column{"AGENCY_NAME", "AGENCY_NAME", 25};
        if (rows_.hasColumn(QStringLiteral("AGENCY_ACCT_NO")))
            columns_ << Column{"AGENCY_ACCT_NO", "AGENCY_ACCT_NO", 16};
        columns_ << Column{"BENEFICIARY", "BENEFICIARY NAME", 40} << Column{"BANK_AC_NO", "BENEFICIARY BANK_AC_NO", 20}
                 << Column{"RECEIVER_BANK_NAME", "BENEFICIARY BANK NAME", 20}
                 << Column{"B_BANK_ADDR1", "BENEFICIARY BANK BRANCH", 20} << Column{"ALLOT_AMOUNT", "Allotment$", 12}
                 << Column{"PERCENT", "PERCENT", 7};
        resize(990, 300);
    } else {
        columns_ << Column{"BANK_ID", "BANK_ID", 4} << Column{"BANK_BRANCH", "BANK_BRANCH", 3}
                 << Column{"BANK_AC_NO", "BANK_AC_NO", 40} << Column{"AMOUNT", "AMOUNT", 10}
                 << Column{"PERCENT", "PERCENT", 10};
        resize(560, 300);
    }

    wwDBGrid1 = new QTableWidget(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setToolTip(QStringLiteral("Press F4  or Right Click to delete record\r\nDouble click to insert new bank code"));
    wwDBGrid1->setColumnCount(int(columns_.size()));
    QStringList captions;
    for (const Column& c : columns_)
        captions << c.caption;
    wwDBGrid1->setHorizontalHeaderLabels(captions);
    const int charWidth = fontMetrics().averageCharWidth();
    for (int i = 0; i < columns_.size(); ++i)
        wwDBGrid1->setColumnWidth(i, qMax(columns_[i].width, columns_[i].caption.size()) * charWidth + 12);
    wwDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    if (readOnly_)
        wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGrid1->installEventFilter(this);
    wwDBGrid1->viewport()->installEventFilter(this);
    connect(wwDBGrid1, &QTableWidget::cellChanged, this, &TFormEmpBank::cellChanged);
    connect(wwDBGrid1, &QTableWidget::customContextMenuRequested, this, [this] { deleteRowByRightClick(); });

    BitBtn1 = new QPushButton(QStringLiteral("&Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wwDBGrid1);
    layout->addLayout(buttons);
    fill();
}

void TFormEmpBank::fill()
{
    filling_ = true;
    const auto& rows = rows_.rows();
    wwDBGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const OtherBanks::Row& row = rows[r];
        for (int c = 0; c < columns_.size(); ++c) {
            const QString& f = columns_[c].field;
            QString v;
            if (f == QLatin1String("BANK_ID")) v = row.split.bankId;
            else if (f == QLatin1String("BANK_BRANCH")) v = row.split.branch;
            else if (f == QLatin1String("BANK_AC_NO")) v = row.split.accountNo;
            else if (f == QLatin1String("AMOUNT")) v = amountText(row.split.amount);
            else if (f == QLatin1String("PERCENT")) v = amountText(row.split.percent);
            else if (f == QLatin1String("AGENCY_NAME")) v = row.agencyName;
            else if (f == QLatin1String("AGENCY_ACCT_NO")) v = row.agencyAcctNo;
            else if (f == QLatin1String("BENEFICIARY")) v = row.beneficiary;
            else if (f == QLatin1String("RECEIVER_BANK_NAME")) v = row.receiverBankName;
            else if (f == QLatin1String("B_BANK_ADDR1")) v = row.bankAddr1;
            else if (f == QLatin1String("ALLOT_AMOUNT")) v = amountText(row.allotAmount);
            auto* item = new QTableWidgetItem(v);
            if (f == QLatin1String("AMOUNT") || f == QLatin1String("PERCENT") || f == QLatin1String("ALLOT_AMOUNT"))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            wwDBGrid1->setItem(r, c, item);
        }
    }
    filling_ = false;
}

void TFormEmpBank::storeFromGrid(int r)
{
    OtherBanks::Row row = rows_.rows().at(r);
    for (int c = 0; c < columns_.size(); ++c) {
        const QString& f = columns_[c].field;
        const QString v = wwDBGrid1->item(r, c) ? wwDBGrid1->item(r, c)->text().trimmed() : QString();
        bool ok = true;
        auto number = [&] {
            const double d = v.isEmpty() ? 0 : v.toDouble(&ok);
            if (!ok)
                throw EmployeeError(QStringLiteral("'") + v + QStringLiteral("' is not a valid amount"));
            // Up to seven digits with two decimals.
            if (std::abs(d) >= 1e7)
                throw EmployeeError(QStringLiteral("'") + v + QStringLiteral("' is not a valid amount"));
            return std::round(d * 100) / 100;
        };
        if (f == QLatin1String("BANK_ID")) row.split.bankId = v.toUpper().left(4);
        else if (f == QLatin1String("BANK_BRANCH")) row.split.branch = v;
        else if (f == QLatin1String("BANK_AC_NO")) row.split.accountNo = v;
        else if (f == QLatin1String("AMOUNT")) row.split.amount = number();
        else if (f == QLatin1String("PERCENT")) row.split.percent = number();
        else if (f == QLatin1String("AGENCY_NAME")) row.agencyName = v;
        else if (f == QLatin1String("AGENCY_ACCT_NO")) row.agencyAcctNo = v;
        else if (f == QLatin1String("BENEFICIARY")) row.beneficiary = v;
        else if (f == QLatin1String("RECEIVER_BANK_NAME")) row.receiverBankName = v;
        else if (f == QLatin1String("B_BANK_ADDR1")) row.bankAddr1 = v;
        else if (f == QLatin1String("ALLOT_AMOUNT")) row.allotAmount = number();
    }
    // A bank code takes its branch from the bank table; a code the table
    // lacks is not accepted.
    const OtherBanks::Row& stored = rows_.rows().at(r);
    if (row.split.bankId != stored.split.bankId && !row.split.bankId.isEmpty()) {
        const std::optional<QString> branch = rows_.branchOf(row.split.bankId);
        if (!branch)
            throw EmployeeError(QStringLiteral("Invalid Bank code ") + row.split.bankId);
        row.split.branch = *branch;
    }
    rows_.storeRow(r, row);
}

void TFormEmpBank::cellChanged(int row, int)
{
    if (filling_ || readOnly_)
        return;
    try {
        storeFromGrid(row);
    } catch (const velto::Error& e) {
        prompt_.error(e.message());
    }
    fill();
}

void TFormEmpBank::addRowByDoubleClick()
{
    if (readOnly_)
        return;
    try {
        const int r = rows_.addRow();
        fill();
        if (r >= 0)
            wwDBGrid1->setCurrentCell(r, 0);
    } catch (const velto::Error& e) {
        prompt_.error(e.message());
    }
}

void TFormEmpBank::deleteCurrent(bool f4)
{
    const int r = wwDBGrid1->currentRow();
    if (readOnly_ || r < 0 || r >= rows_.rows().size())
        return;
    const bool yes =
        f4 ? prompt_.ask(QStringLiteral("Delete Bank Code ") + rows_.rows().at(r).split.bankId,
                         {ui::Button::Yes, ui::Button::Cancel}, ui::Button::Cancel, ui::Icon::Warning)
                 == ui::Button::Yes
           : prompt_.ask(QStringLiteral("Are you sure to delete record ?"), {ui::Button::Yes, ui::Button::No},
                         ui::Button::No, ui::Icon::Warning)
                 == ui::Button::Yes;
    if (!yes)
        return;
    try {
        rows_.deleteRow(r);
    } catch (const velto::Error& e) {
        prompt_.error(e.message());
    }
    fill();
}

void TFormEmpBank::deleteRowByF4() { deleteCurrent(true); }
void TFormEmpBank::deleteRowByRightClick() { deleteCurrent(false); }

bool TFormEmpBank::tryClose()
{
    try {
        const SplitCheck c = rows_.closeCheck();
        fill();
        for (const QString& m : c.messages)
            prompt_.info(m);
        return c.outcome == SplitCheck::Outcome::Close;
    } catch (const velto::Error& e) {
        prompt_.error(e.message());
        return false;
    }
}

void TFormEmpBank::closeEvent(QCloseEvent* e)
{
    if (tryClose())
        e->accept();
    else
        e->ignore();
}

void TFormEmpBank::reject()
{
    // Esc closes through the same check as the close button.
    if (tryClose())
        QDialog::reject();
}

bool TFormEmpBank::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == wwDBGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
        deleteRowByF4();
        return true;
    }
    if (watched == wwDBGrid1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        addRowByDoubleClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velto::employee
