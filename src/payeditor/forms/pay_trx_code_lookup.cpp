#include "payeditor/forms/pay_trx_code_lookup.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::payrun {

PayTrxCodeLookup::PayTrxCodeLookup(const QList<EditorAllowanceCode>& codes, bool wide, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LookupDlg"));
    setWindowTitle(QStringLiteral("Lookup"));
    struct LookupColumn {
        const char* field;
        const char* title;
    };
    QList<LookupColumn> columns{{"IS_TAX", "TAX"}, {"IS_FUND", "CPF"}, {"IS_OT", "OT"}, {"IS_NPL", "NPL"},
                                {"IS_GRP", "GRP"}, {"IS_NSP", "NSP"}};
    if (wide)
        columns << LookupColumn{"IS_PRORATE", "Union"} << LookupColumn{"IS_FORMULA", "FORMULA"}
                << LookupColumn{"IS_GROSS", "Grosswage"} << LookupColumn{"IS_ACTIVE", "Active"};
    else
        columns << LookupColumn{"IS_FORMULA", "IS_FORMULA"};
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("edtSearch"));
    list_ = new QTableWidget(int(codes.size()), 2 + int(columns.size()), this);
    list_->setObjectName(QStringLiteral("grdLookup"));
    list_->verticalHeader()->hide();
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList titles{QStringLiteral("Code"), QStringLiteral("Description")};
    for (const LookupColumn& c : columns)
        titles << QString::fromLatin1(c.title);
    list_->setHorizontalHeaderLabels(titles);
    for (int r = 0; r < codes.size(); ++r) {
        list_->setItem(r, 0, new QTableWidgetItem(codes[r].code));
        list_->setItem(r, 1, new QTableWidgetItem(codes[r].desc));
        for (int c = 0; c < columns.size(); ++c)
            list_->setItem(r, 2 + c, new QTableWidgetItem(codes[r].flags.value(QString::fromLatin1(columns[c].field))));
    }
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Codes are upper case.
        const QString upper = text.toUpper();
        if (upper != text)
            search_->setText(upper);
        search(upper);
    });
    connect(list_, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search_);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    if (!codes.isEmpty())
        list_->selectRow(0);
    resize(560, 360);
}

void PayTrxCodeLookup::search(const QString& text)
{
    for (int r = 0; r < list_->rowCount(); ++r)
        if (list_->item(r, 0)->text().startsWith(text)) {
            list_->selectRow(r);
            return;
        }
}

QString PayTrxCodeLookup::chosenCode() const
{
    const int row = list_->currentRow();
    return row >= 0 && list_->item(row, 0) ? list_->item(row, 0)->text() : QString();
}

} // namespace velto::payrun
