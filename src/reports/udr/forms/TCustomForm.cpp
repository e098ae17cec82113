#include "reports/udr/forms/TCustomForm.h"

#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::reports::udr {

namespace {
QString S(const char* s) { return QString::fromLatin1(s); }
} // namespace

TCustomForm::TCustomForm(db::Database& db, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent), db_(db), prompt_(prompt)
{
    setObjectName(S("CustomForm"));
    setWindowTitle(S("Custom Report"));
    code_ = new QLineEdit(this);
    code_->setObjectName(S("DBEditCode"));
    code_->setMaxLength(8);
    connect(code_, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int at = code_->cursorPosition();
        code_->setText(t.toUpper());
        code_->setCursorPosition(at);
    });
    title_ = new QLineEdit(this);
    title_->setObjectName(S("DBEditTitle"));
    title_->setMaxLength(30);
    connect(title_, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int at = title_->cursorPosition();
        title_->setText(t.toUpper());
        title_->setCursorPosition(at);
    });
    type_ = new QComboBox(this);
    type_->setObjectName(S("DBComboType"));
    type_->addItem(S("Tabular"), S("T"));
    type_->addItem(S("Financial"), S("F"));
    lookup_ = new QComboBox(this);
    lookup_->setObjectName(S("wwDBLookupComboDlg1"));
    connect(lookup_, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { chooseReport(lookup_->itemData(i).toString()); });

    auto* okButton = new QPushButton(S("&OK"), this);
    okButton->setObjectName(S("BitBtn1"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &TCustomForm::ok);
    auto* cancel = new QPushButton(S("Cancel"), this);
    cancel->setObjectName(S("BitBtn2"));
    connect(cancel, &QPushButton::clicked, this, [this] {
        confirmed_ = false;
        reject();
    });

    auto* form = new QFormLayout;
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(code_);
    codeRow->addWidget(lookup_);
    form->addRow(S("Report Name :"), codeRow);
    form->addRow(S("Report Title :"), title_);
    form->addRow(S("Report type :"), type_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
}

void TCustomForm::setLookupVisible(bool on)
{
    lookup_->setVisible(on);
}

void TCustomForm::setHeader(const ReportHeader& h)
{
    header_ = h;
    code_->setText(h.code.trimmed());
    title_->setText(h.title.trimmed());
    type_->setCurrentIndex(h.financial() ? 1 : 0);
}

QString TCustomForm::code() const
{
    return code_->text().trimmed().toUpper();
}

void TCustomForm::showEvent(QShowEvent* event)
{
    lookup_->clear();
    for (const ReportHeader& h : ListReports(db_))
        lookup_->addItem(h.code.trimmed() + S("  ") + h.title.trimmed() + S("  ") + h.type, h.code.trimmed());
    lookup_->setCurrentIndex(-1);
    if (mode_ == QLatin1String("INS")) {
        setHeader(ReportHeader());
        code_->setFocus();
    }
    code_->setReadOnly(mode_ != QLatin1String("INS"));
    QDialog::showEvent(event);
}

void TCustomForm::chooseReport(const QString& code)
{
    ui::runAction(prompt_, [&] {
        const std::optional<ReportHeader> h = LoadReportHeader(db_, code);
        if (!h) throw InputError(S("Cant Find record !"));
        setHeader(*h);
    });
}

void TCustomForm::ok()
{
    ui::runAction(prompt_, [&] {
        CheckReportName(db_, code_->text(), mode_ == QLatin1String("INS"));
        confirmed_ = true;
        header_.code = code();
        header_.title = title_->text().trimmed().toUpper().left(30);
        header_.type = type_->currentIndex() == 1 ? S("F") : S("T");
        if (header_.sortRep == 0) header_.sortRep = 1;
        // The stored sort choice and character size of an existing report
        // stay as they are.
        if (const auto stored = LoadReportHeader(db_, header_.code); stored && mode_ != QLatin1String("INS")) {
            ReportHeader h = *stored;
            h.title = header_.title;
            h.type = header_.type;
            header_ = h;
        }
        SaveReportHeader(db_, header_);
        accept();
    });
}

} // namespace velto::reports::udr
