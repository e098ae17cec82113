#include "cpf/forms/TFormCPFMAX.h"
#include "cpf/forms/cpf_session_contexts.h"

#include "common/session/session.h"
#include "cpf/forms/cpf_ceiling_reports.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velto::cpf {

TFormCPFMAX::TFormCPFMAX(db::Database& db, const common::Session& session,
                         std::function<void(const report::Document&)> showPreview, QWidget* parent)
    : QDialog(parent), db_(db), session_(session), showPreview_(std::move(showPreview)), check_(db, CpfCheckContextOf(session))
{
    setObjectName(QStringLiteral("FormCPFMAX"));
    setWindowTitle(QStringLiteral("CPF MAX Report"));
    auto* layout = new QVBoxLayout(this);
    auto* options = new QGroupBox(QStringLiteral("Print Option "), this);
    auto* optionLayout = new QVBoxLayout(options);
    rbSummary = new QRadioButton(QStringLiteral("YTD Summary"), options);
    rbSummary->setObjectName(QStringLiteral("rbSummary"));
    rbSummary->setChecked(true);
    rbDetailed = new QRadioButton(QStringLiteral("YTD Detailed"), options);
    rbDetailed->setObjectName(QStringLiteral("rbDetailed"));
    optionLayout->addWidget(rbSummary);
    optionLayout->addWidget(rbDetailed);
    layout->addWidget(options);
    CheckBox1 = new QCheckBox(QStringLiteral("Print only  CPF Variance ?"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    layout->addWidget(CheckBox1);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("&Preview"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    // The detailed listing shows every period, so the variance-only tick goes.
    connect(rbDetailed, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            CheckBox1->setChecked(false);
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormCPFMAX::show(const report::Document& doc)
{
    document_ = doc;
    if (showPreview_)
        showPreview_(document_);
    else
        report::preview(document_, this);
}

void TFormCPFMAX::BitBtn1Click()
{
    CpfMaxCheckParams params;
    params.option = rbDetailed->isChecked() ? CpfMaxPrintOption::Detailed : CpfMaxPrintOption::Summary;
    params.varianceOnly = CheckBox1->isChecked();
    show(report::layout(CpfMaxCheckingReport(check_.rows(params), session_.EditPeriod, params.option, session_.CompanyName)));
}

void TFormCPFMAX::RunShortfallReport()
{
    auto headingOf = [this](const QString& emp) -> std::optional<CpfMaxCheckRow> {
        CpfMaxCheckParams params;
        params.onlyEmployee = emp;
        const QList<CpfMaxCheckRow> rows = check_.rows(params);
        if (rows.isEmpty())
            return std::nullopt;
        return rows.first();
    };
    show(report::layout(CpfShortfallReport(check_.adjustments(), headingOf, session_.EditPeriod, session_.CompanyName)));
}

} // namespace velto::cpf
