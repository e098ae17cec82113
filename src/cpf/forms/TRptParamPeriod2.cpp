#include "cpf/forms/TRptParamPeriod2.h"
#include "cpf/forms/cpf_session_contexts.h"

#include "common/report/report_output.h"
#include "common/session/session.h"
#include "cpf/forms/cpf_return_listing_report.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::cpf {

namespace {

struct ListingChoice {
    const char* text;
    const char* column;
};
const ListingChoice kListingFirst[] = {
    {"Category", "CATEGORY_CODE"}, {"Department", "DEPARTMENT"},     {"Cost Centre", "COST_CENTRE"},
    {"Company", "COMPANY"},        {"Section", "SECTION_CODE"},      {"Division", "DIVISION_CODE"},
    {"Job Grade", "JOB_GRADE_CODE"}, {"Occupation", "OCCUPATION_CODE"}, {"NA", "NA"},
};

void listingFill(QComboBox* box, const QList<ListingChoice>& items)
{
    for (const ListingChoice& c : items)
        box->addItem(QString::fromLatin1(c.text), QString::fromLatin1(c.column));
}

} // namespace

TRptParamPeriod2::TRptParamPeriod2(db::Database& db, const common::Session& session, ui::Prompt& prompt,
                                   ui::Progress& progress, CpfListingDialogHooks hooks, QWidget* parent)
    : QDialog(parent)
    , db_(db)
    , session_(session)
    , prompt_(prompt)
    , progress_(progress)
    , hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("RptParamPeriod2"));
    setWindowTitle(QStringLiteral("CPF RETURN FOR PERIOD ") + session.EditPeriod);
    auto* layout = new QVBoxLayout(this);
    auto* groups = new QGridLayout;
    const auto row = [&](int r, const char* label, QComboBox*& box, const char* name, QCheckBox*& tick, const char* tickName) {
        box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        tick = new QCheckBox(QStringLiteral("New Page for each group ?"), this);
        tick->setObjectName(QString::fromLatin1(tickName));
        groups->addWidget(new QLabel(QString::fromLatin1(label), this), r, 0);
        groups->addWidget(box, r, 1);
        groups->addWidget(tick, r, 2);
    };
    row(0, "1st Group By", wwDBComboBox3, "wwDBComboBox3", CheckBoxGroup1, "CheckBoxGroup1");
    row(1, "2nd Group By", wwDBComboBox2, "wwDBComboBox2", CheckBoxGroup2, "CheckBoxGroup2");
    row(2, "3rd Group By", wwDBComboBoxName, "wwDBComboBoxName", CheckBoxGroup3, "CheckBoxGroup3");
    listingFill(wwDBComboBox3, QList<ListingChoice>(std::begin(kListingFirst), std::end(kListingFirst)));
    QList<ListingChoice> second{{"company", "COMPANY"}};
    for (const ListingChoice& c : kListingFirst)
        if (QLatin1String(c.text) != QLatin1String("Company"))
            second << c;
    listingFill(wwDBComboBox2, second);
    listingFill(wwDBComboBoxName, {{"Employee Name", "EMP_NAME"}, {"Employee No", "EMPCODE"}});
    wwDBComboBox3->setCurrentIndex(wwDBComboBox3->findText(QStringLiteral("Category")));
    wwDBComboBox2->setCurrentIndex(wwDBComboBox2->findText(QStringLiteral("Department")));
    layout->addLayout(groups);

    auto* buttons = new QHBoxLayout;
    BitBtnPrint = new QPushButton(QStringLiteral("&Print"), this);
    BitBtnPrint->setObjectName(QStringLiteral("BitBtnPrint"));
    BitBtnGenerate = new QPushButton(QStringLiteral("&Generate"), this);
    BitBtnGenerate->setObjectName(QStringLiteral("BitBtnGenerate"));
    BitBtnClose = new QPushButton(QStringLiteral("&Close"), this);
    BitBtnClose->setObjectName(QStringLiteral("BitBtnClose"));
    buttons->addWidget(BitBtnPrint);
    buttons->addWidget(BitBtnGenerate);
    buttons->addWidget(BitBtnClose);
    layout->addLayout(buttons);
    connect(BitBtnPrint, &QPushButton::clicked, this, [this] { PrintClick(); });
    connect(BitBtnGenerate, &QPushButton::clicked, this, [this] { GenerateClick(); });
    connect(BitBtnClose, &QPushButton::clicked, this, [this] {
        outcome_ = QStringLiteral("C");
        reject();
    });
}

CpfReturnListingOptions TRptParamPeriod2::options() const
{
    CpfReturnListingOptions o;
    o.group1 = {wwDBComboBox3->currentData().toString(), wwDBComboBox3->currentText(), CheckBoxGroup1->isChecked()};
    o.group2 = {wwDBComboBox2->currentData().toString(), wwDBComboBox2->currentText(), CheckBoxGroup2->isChecked()};
    o.orderColumn = wwDBComboBoxName->currentData().toString();
    o.newPagePerEmployee = CheckBoxGroup3->isChecked();
    return o;
}

bool TRptParamPeriod2::build()
{
    return ui::runAction(prompt_, [this] {
        const CpfReturnListingOptions o = options();
        const CpfReturnListing listing = BuildCpfReturnListing(db_, CpfSubmissionContextOf(session_), prompt_, progress_, o, hooks_.refreshStatus);
        CpfReturnListingHeading heading{session_.EditPeriod, session_.QueryCode, session_.UserId, hooks_.printedAt};
        document_ = report::layout(CpfReturnListingReport(listing, o, heading));
    });
}

// A listing that could not be built or printed leaves the dialog open with
// the choices as they were, so the user can try again.
void TRptParamPeriod2::GenerateClick()
{
    outcome_ = QStringLiteral("V");
    if (!build())
        return;
    const bool shown = ui::runAction(prompt_, [this] {
        if (hooks_.showPreview) {
            hooks_.showPreview(document_);
        } else {
            auto preview = report::makePreview(document_, this);
            if (auto* w = preview->findChild<QPrintPreviewWidget*>())
                w->setZoomMode(QPrintPreviewWidget::FitToWidth);
            preview->exec();
        }
        pdfPath_ = common::PrintReportToPdfFile([this] { return document_; }, hooks_.reportRoot, session_.CompanyCode,
                                                session_.EditPeriod, QStringLiteral("CPFRETURN.pdf"));
    });
    if (shown)
        accept();
}

// The listing of the choices on the dialog, built afresh and printed.
void TRptParamPeriod2::PrintClick()
{
    outcome_ = QStringLiteral("P");
    if (!build())
        return;
    const bool printed = ui::runAction(prompt_, [this] {
        if (hooks_.print)
            hooks_.print(document_);
        else
            report::print(document_, session_.PrinterName);
    });
    if (printed)
        accept();
}

} // namespace velto::cpf
