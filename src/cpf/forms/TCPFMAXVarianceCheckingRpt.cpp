#include "cpf/forms/TCPFMAXVarianceCheckingRpt.h"
#include "cpf/forms/cpf_session_contexts.h"

#include "common/session/session.h"
#include "common/values/format.h"
#include "cpf/forms/cpf_wage_check_report.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::cpf {

namespace {

QString wageDlgAmount(Money m) { return common::formatMoney(QStringLiteral("#,##0.00"), m); }

// The row grid's earned-additional-wages column, the only one edited.
constexpr int kWageDlgEarnedColumn = 6;

} // namespace

TCPFMAXVarianceCheckingRpt::TCPFMAXVarianceCheckingRpt(db::Database& db, const common::Session& session, ui::Prompt& prompt,
                                                       std::function<void(const report::Document&)> showPreview, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , prompt_(prompt)
    , showPreview_(std::move(showPreview))
    , check_(db, CpfCheckContextOf(session))
{
    setObjectName(QStringLiteral("CPFMAXVarianceCheckingRpt"));
    setWindowTitle(QStringLiteral("CPF Wages and Contributions Dialog"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    wwDBLookupComboDlgEMP_NO = new QComboBox(this);
    wwDBLookupComboDlgEMP_NO->setObjectName(QStringLiteral("wwDBLookupComboDlgEMP_NO"));
    wwDBLookupComboDlgEMP_NO->setEditable(true);
    wwDBLookupComboDlgNAME = new QComboBox(this);
    wwDBLookupComboDlgNAME->setObjectName(QStringLiteral("wwDBLookupComboDlgNAME"));
    wwDBLookupComboDlgNAME->setEditable(true);
    top->addWidget(new QLabel(QStringLiteral("Employee #"), this));
    top->addWidget(wwDBLookupComboDlgEMP_NO);
    top->addWidget(new QLabel(QStringLiteral("Name"), this));
    top->addWidget(wwDBLookupComboDlgNAME, 1);
    auto* navigator = new QWidget(this);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    auto* nav = new QHBoxLayout(navigator);
    nav->setContentsMargins(0, 0, 0, 0);
    const auto navButton = [&](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromLatin1(text), navigator);
        b->setObjectName(QString::fromLatin1(name));
        nav->addWidget(b);
        return b;
    };
    navFirst = navButton("navFirst", "|<");
    navPrior = navButton("navPrior", "<");
    navNext = navButton("navNext", ">");
    navLast = navButton("navLast", ">|");
    top->addWidget(navigator);
    layout->addLayout(top);

    wwDBGrid1 = new QTableWidget(0, 7, this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setHorizontalHeaderLabels({QStringLiteral("Period"), QStringLiteral("Cycle"), QStringLiteral("Employee CPF"),
                                          QStringLiteral("Employer CPF"), QStringLiteral("CPF Ordinary Wages"),
                                          QStringLiteral("CPF Additional Wages"), QStringLiteral("Earned CPF Additional Wages")});
    wwDBGrid1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(wwDBGrid1, 1);

    auto* figures = new QGridLayout;
    const char* labels[] = {"CPF Max", "Less Additional Wages", "CPF Max Balance", "Effective Ordinary Wages",
                            "Effective  Additional Wages", "YTD Ordinary Wages", "YTD Additional Wages"};
    const char* names[] = {"EditCpfMax", "EditLessAw", "EditCpfMaxBalance", "EditEffectiveOw",
                           "EditEffectiveAw", "EditYtdOw", "EditYtdAw"};
    for (int i = 0; i < 7; ++i) {
        auto* edit = new QLineEdit(QStringLiteral("0.00"), this);
        edit->setObjectName(QString::fromLatin1(names[i]));
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        figures->addWidget(new QLabel(QString::fromLatin1(labels[i]), this), i % 4, (i / 4) * 2);
        figures->addWidget(edit, i % 4, (i / 4) * 2 + 1);
        figureEdits_ << edit;
    }
    layout->addLayout(figures);

    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Edit Record"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Preview = new QPushButton(QStringLiteral("&Report"), this);
    Preview->setObjectName(QStringLiteral("Preview"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BitBtnClose"));
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Preview);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // Either lookup names the current employee; the other follows it.
    connect(wwDBLookupComboDlgEMP_NO, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (filling_)
            return;
        selectEmployee(i);
    });
    connect(wwDBLookupComboDlgNAME, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (filling_ || i < 0)
            return;
        const QString emp = wwDBLookupComboDlgNAME->itemData(i).toString();
        for (int k = 0; k < employees_.size(); ++k)
            if (employees_[k].empNo == emp)
                selectEmployee(k);
    });
    const auto moveTo = [this](auto pick) {
        return [this, pick] {
            if (employees_.isEmpty())
                return;
            selectEmployee(pick());
            Button1Click();
        };
    };
    connect(navFirst, &QPushButton::clicked, this, moveTo([] { return 0; }));
    connect(navPrior, &QPushButton::clicked, this, moveTo([this] { return qMax(0, current_ - 1); }));
    connect(navNext, &QPushButton::clicked, this, moveTo([this] { return qMin(int(employees_.size()) - 1, current_ + 1); }));
    connect(navLast, &QPushButton::clicked, this, moveTo([this] { return int(employees_.size()) - 1; }));
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Preview, &QPushButton::clicked, this, [this] { PreviewClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(wwDBGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { rowEdited(item); });

    ui::runAction(prompt_, [this] { loadEmployees(); });
}

void TCPFMAXVarianceCheckingRpt::loadEmployees()
{
    employees_ = check_.employees();
    filling_ = true;
    wwDBLookupComboDlgEMP_NO->clear();
    wwDBLookupComboDlgNAME->clear();
    for (const CpfWageEmployee& e : employees_)
        wwDBLookupComboDlgEMP_NO->addItem(e.empNo);
    // The name lookup lists by name.
    QList<CpfWageEmployee> byName = employees_;
    std::stable_sort(byName.begin(), byName.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const CpfWageEmployee& e : byName)
        wwDBLookupComboDlgNAME->addItem(e.name, e.empNo);
    filling_ = false;
    selectEmployee(employees_.isEmpty() ? -1 : 0);
}

void TCPFMAXVarianceCheckingRpt::selectEmployee(int index)
{
    closeRows();
    current_ = index;
    filling_ = true;
    wwDBLookupComboDlgEMP_NO->setCurrentIndex(index);
    wwDBLookupComboDlgNAME->setCurrentIndex(index < 0 ? -1 : wwDBLookupComboDlgNAME->findData(employees_[index].empNo));
    filling_ = false;
}

void TCPFMAXVarianceCheckingRpt::closeRows()
{
    filling_ = true;
    wwDBGrid1->setRowCount(0);
    filling_ = false;
    rows_.clear();
    for (QLineEdit* e : figureEdits_)
        e->setText(QStringLiteral("0.00"));
}

void TCPFMAXVarianceCheckingRpt::showFigures(const CpfWageFigures& f)
{
    const QList<Money> values = {f.cpfMax, f.lessAdditionalWages, f.cpfMaxBalance, f.effectiveOrdinaryWages,
                                 f.effectiveAdditionalWages, f.ytdOrdinaryWages, f.ytdAdditionalWages};
    for (int i = 0; i < values.size(); ++i)
        figureEdits_[i]->setText(wageDlgAmount(values[i]));
}

void TCPFMAXVarianceCheckingRpt::Button1Click()
{
    closeRows();
    ui::runAction(prompt_, [this] {
        const QString typed = wwDBLookupComboDlgEMP_NO->currentText().trimmed();
        if (current_ < 0 || employees_[current_].empNo != typed)
            throw Error(QStringLiteral("Unable to locate Employee# ") + typed);
        const QString emp = employees_[current_].empNo;
        rows_ = check_.rows(emp);
        filling_ = true;
        wwDBGrid1->setRowCount(int(rows_.size()));
        for (int r = 0; r < rows_.size(); ++r) {
            const CpfWageRow& row = rows_[r];
            const QStringList cells = {row.period, row.cycle, wageDlgAmount(row.employeeCpf), wageDlgAmount(row.employerCpf),
                                       wageDlgAmount(row.ordinaryWage), wageDlgAmount(row.additionalWage),
                                       wageDlgAmount(row.earnedAdditionalWage)};
            for (int c = 0; c < cells.size(); ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                if (c != kWageDlgEarnedColumn)
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                if (c >= 2)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                wwDBGrid1->setItem(r, c, item);
            }
        }
        filling_ = false;
        showFigures(check_.figures(emp));
    });
}

void TCPFMAXVarianceCheckingRpt::rowEdited(QTableWidgetItem* item)
{
    if (filling_ || item->column() != kWageDlgEarnedColumn || item->row() >= rows_.size())
        return;
    CpfWageRow& row = rows_[item->row()];
    const QString emp = employees_.value(current_).empNo;
    // A refused amount goes back to the stored one.
    ui::runAction(prompt_, [&] {
        const Money earned = Money::parseOrThrow(QString(item->text()).remove(QLatin1Char(',')));
        check_.setEarnedAdditionalWage(emp, emp, row.period, row.cycle, earned);
        row.earnedAdditionalWage = earned;
        showFigures(check_.figures(emp));
    });
    filling_ = true;
    item->setText(wageDlgAmount(row.earnedAdditionalWage));
    filling_ = false;
}

void TCPFMAXVarianceCheckingRpt::PreviewClick()
{
    closeRows();
    ui::runAction(prompt_, [this] {
        document_ = report::layout(CpfWagesCheckingReport(check_.report(), session_.CompanyName));
        if (showPreview_)
            showPreview_(document_);
        else
            report::preview(document_, this);
    });
    filling_ = true;
    wwDBLookupComboDlgEMP_NO->setCurrentIndex(-1);
    wwDBLookupComboDlgEMP_NO->clearEditText();
    wwDBLookupComboDlgNAME->setCurrentIndex(-1);
    wwDBLookupComboDlgNAME->clearEditText();
    filling_ = false;
    current_ = -1;
}

} // namespace velto::cpf
