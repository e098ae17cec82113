#include "setup/TFormCostReport.h"

#include "common/session/session.h"
#include "common/session/stored_settings.h"
#include "common/sql/employee_sql.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"
#include "platform/ui/dialog_progress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::setup {

TFormCostReport::TFormCostReport(common::Session& session, ui::Prompt& prompt, CostReportFamily family,
                                 ShowPreview showPreview, QWidget* parent)
    : QDialog(parent), session_(session), prompt_(prompt), family_(family), showPreview_(std::move(showPreview))
{
    setWindowTitle(family == CostReportFamily::Distribution ? QStringLiteral("Print Dialog for Project Costing Report")
                   : family == CostReportFamily::Allocation ? QStringLiteral("Print Dialog")
                                                            : QStringLiteral("Print Dialog for Cost Centre Report"));
    auto* form = new QFormLayout;
    auto edit = [this](const char* name, const QString& text) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    EditFirstPeriod = edit("EditFirstPeriod", session.EditPeriod);
    EditLastPeriod = edit("EditLastPeriod", session.EditPeriod);
    auto* periods = new QHBoxLayout;
    periods->addWidget(EditFirstPeriod);
    periods->addWidget(EditLastPeriod);
    form->addRow(QStringLiteral("Period"), periods);
    EditFirstEmployee = edit("EditFirstEmployee", QString());
    EditLastEmployee = edit("EditLastEmployee", QString());
    auto* emps = new QHBoxLayout;
    emps->addWidget(EditFirstEmployee);
    emps->addWidget(EditLastEmployee);
    form->addRow(QStringLiteral("Employee"), emps);

    ComboCycle = new QComboBox(this);
    ComboCycle->setObjectName(QStringLiteral("ComboCycle"));
    ComboCycle->addItems({QStringLiteral("Mid Month"), QStringLiteral("End Month"), QStringLiteral("Special Period"),
                          QStringLiteral("Bonus Period "), QStringLiteral("Full Month"), QStringLiteral("Mid And End"),
                          QStringLiteral("Week1"), QStringLiteral("Week2"), QStringLiteral("Week3"), QStringLiteral("Week4"),
                          QStringLiteral("Week5")});
    ComboCycle->setCurrentIndex(4);
    CheckSpecial = new QCheckBox(QStringLiteral("Included Special"), this);
    CheckSpecial->setObjectName(QStringLiteral("CheckSpecial"));
    CheckBonus = new QCheckBox(QStringLiteral("Included Bonus"), this);
    CheckBonus->setObjectName(QStringLiteral("CheckBonus"));
    auto* cycles = new QHBoxLayout;
    cycles->addWidget(ComboCycle);
    cycles->addWidget(CheckSpecial);
    cycles->addWidget(CheckBonus);
    form->addRow(QStringLiteral("Select Pay Cycle"), cycles);

    ComboPrintBy = new QComboBox(this);
    ComboPrintBy->setObjectName(QStringLiteral("ComboPrintBy"));
    if (family == CostReportFamily::Distribution)
        ComboPrintBy->addItems({QStringLiteral("By CostCtr Details "), QStringLiteral("By CostCtr Summary "),
                                QStringLiteral("By Section+CostCtr Details "), QStringLiteral("By Section+CostCtr Summary ")});
    else
        ComboPrintBy->addItems({QStringLiteral("Details"), QStringLiteral("Summary")});
    form->addRow(QStringLiteral("Print By"), ComboPrintBy);
    CheckSortByName = new QCheckBox(QStringLiteral("Sorted by Employee Name ?"), this);
    CheckSortByName->setObjectName(QStringLiteral("CheckSortByName"));
    form->addRow(CheckSortByName);
    CheckDeptCostCentre = new QCheckBox(QStringLiteral("Print by Dept+Cost Centre?"), this);
    CheckDeptCostCentre->setObjectName(QStringLiteral("CheckDeptCostCentre"));
    form->addRow(CheckDeptCostCentre);
    ComboFormat = new QComboBox(this);
    ComboFormat->setObjectName(QStringLiteral("ComboFormat"));
    ComboFormat->addItems({QStringLiteral("Portrait Format"), QStringLiteral("Landscape Format")});
    form->addRow(QStringLiteral("Format"), ComboFormat);

    GroupSheetDates = new QGroupBox(QStringLiteral("TMS Date Range"), this);
    GroupSheetDates->setObjectName(QStringLiteral("GroupSheetDates"));
    GroupSheetDates->setCheckable(false);
    auto* dates = new QHBoxLayout(GroupSheetDates);
    EditSheetStart = new QDateEdit(GroupSheetDates);
    EditSheetStart->setObjectName(QStringLiteral("EditSheetStart"));
    EditSheetEnd = new QDateEdit(GroupSheetDates);
    EditSheetEnd->setObjectName(QStringLiteral("EditSheetEnd"));
    for (QDateEdit* d : {EditSheetStart, EditSheetEnd}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setSpecialValueText(QStringLiteral(" "));
        d->setMinimumDate(QDate(1900, 1, 1));
        d->setDate(d->minimumDate());   // empty until chosen
        dates->addWidget(d);
    }
    form->addRow(GroupSheetDates);

    const bool distribution = family == CostReportFamily::Distribution;
    const bool allocation = family == CostReportFamily::Allocation;
    const bool breakdown = !distribution && !allocation;
    ComboFormat->setVisible(distribution);
    form->labelForField(ComboFormat)->setVisible(distribution);
    CheckDeptCostCentre->setVisible(breakdown);
    GroupSheetDates->setVisible(distribution && session.Db
                                && common::GetCustomSetting(*session.Db, QStringLiteral("TMS"), QStringLiteral("TMSDIALOG"))
                                       == QLatin1String("YES"));
    if (allocation) {
        for (QWidget* w : {static_cast<QWidget*>(ComboCycle), static_cast<QWidget*>(CheckSpecial),
                           static_cast<QWidget*>(CheckBonus), static_cast<QWidget*>(ComboPrintBy)})
            w->setVisible(false);
        form->labelForField(cycles)->setVisible(false);
        form->labelForField(ComboPrintBy)->setVisible(false);
    }

    BitBtnPreview = new QPushButton(QStringLiteral("Preview"), this);
    BitBtnPreview->setObjectName(QStringLiteral("BitBtnPreview"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    connect(BitBtnPreview, &QPushButton::clicked, this, [this] { BitBtnPreviewClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnPreview);
    buttons->addWidget(close);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addLayout(buttons);
}

void TFormCostReport::setPeriodRange(const QString& first, const QString& last)
{
    EditFirstPeriod->setText(first);
    EditLastPeriod->setText(last);
}

CostReportParams TFormCostReport::params() const
{
    CostReportParams p;
    p.firstPeriod = EditFirstPeriod->text().trimmed();
    p.lastPeriod = EditLastPeriod->text().trimmed();
    p.firstEmpNo = EditFirstEmployee->text().trimmed();
    p.lastEmpNo = EditLastEmployee->text().trimmed();
    const int c = ComboCycle->currentIndex();
    static const CostCycleChoice choices[] = {CostCycleChoice::MidMonth, CostCycleChoice::EndMonth,
                                              CostCycleChoice::SpecialPeriod, CostCycleChoice::BonusPeriod,
                                              CostCycleChoice::FullMonth, CostCycleChoice::MidAndEnd};
    if (c >= 6) {
        p.cycle = CostCycleChoice::Week;
        p.week = c - 5;
    } else {
        p.cycle = choices[qMax(0, c)];
    }
    p.includeSpecial = CheckSpecial->isChecked();
    p.includeBonus = CheckBonus->isChecked();
    p.printBy = qMax(0, ComboPrintBy->currentIndex());
    p.sortByName = CheckSortByName->isChecked();
    p.byDeptAndCostCentre = CheckDeptCostCentre->isChecked();
    p.landscape = family_ == CostReportFamily::Distribution && ComboFormat->currentIndex() == 1;
    auto date = [](const QDateEdit* d) { return d->date() == d->minimumDate() ? QDate() : d->date(); };
    p.sheetStart = date(EditSheetStart);
    p.sheetEnd = date(EditSheetEnd);
    p.employeeFilter = session_.QueryProfileFilter + session_.EmployeeFilter;
    p.hideWageFilter = common::HideWageFilter(session_.HideWage, session_.HideWageCondition);
    return p;
}

bool TFormCostReport::BitBtnPreviewClick()
{
    return ui::runActionAnswer(prompt_, [&] {
        CostReportHeader header;
        header.companyName = session_.CompanyName;
        header.queryName = session_.QueryCode;
        header.userId = session_.UserId;
        header.loginPeriod = session_.EditPeriod;
        ui::DialogProgress progress(this);
        const CostReportResult result = RunCostReport(*session_.Db, family_, params(), header, session_.customer, progress,
                                                      !GroupSheetDates->isHidden());
        for (const QString& notice : result.notices)
            prompt_.info(notice);
        const report::Document doc = report::layout(result.report);
        if (showPreview_)
            showPreview_(doc);
        else
            report::preview(doc, this);
        return true;
    });
}

} // namespace velto::setup
