/*
 * Runs the levy report dialog: two lists give the options, and one click builds the report, lays
 * it out, previews it and files it as PDF. Each stage feeds the next through members that keep the
 * latest result for the accessors. The order of the stages in ReportClick therefore matters, and a
 * new click replaces what the previous one left.
 */
#include "reports/statutory/forms/TQRFormSDF_FWL.h"

#include "common/report/report_output.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto::reports {

// The database and the prompt are held by reference and must outlive the dialog, while the session
// and the hooks are moved in.
TQRFormSDF_FWL::TQRFormSDF_FWL(db::Database& db, ReportSession session, ui::Prompt& prompt, LevyFormHooks hooks,
                               QWidget* parent)
    : QDialog(parent)
    , db_(db)
    , session_(std::move(session))
    , prompt_(prompt)
    , hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("QRFormSDF_FWL"));
    setWindowTitle(QStringLiteral("FWL & SDF Report"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    wwDBComboBox1 = new QComboBox(this);
    wwDBComboBox1->setObjectName(QStringLiteral("wwDBComboBox1"));
    // Each entry pairs a caption with a data value. options() reads only the data, so a caption
    // can be reworded freely but a data value must change in both places.
    wwDBComboBox1->addItem(QStringLiteral("SDF"), QStringLiteral("S"));
    wwDBComboBox1->addItem(QStringLiteral("FWL"), QStringLiteral("F"));
    wwDBComboBox1->addItem(QStringLiteral("SDF & FWL"), QStringLiteral("B"));
    // Starts on "SDF & FWL", the third entry; the sort list below starts on the name.
    wwDBComboBox1->setCurrentIndex(2);
    wwDBComboBoxCPFSort = new QComboBox(this);
    wwDBComboBoxCPFSort->setObjectName(QStringLiteral("wwDBComboBoxCPFSort"));
    wwDBComboBoxCPFSort->addItem(QStringLiteral("Employee#"), QStringLiteral("P_HTRX.EMPCODE"));
    wwDBComboBoxCPFSort->addItem(QStringLiteral("Employee Name#"), QStringLiteral("EMPLOYEE.EMP_NAME"));
    wwDBComboBoxCPFSort->setCurrentIndex(1);
    fields->addRow(QStringLiteral("Print By"), wwDBComboBox1);
    fields->addRow(QStringLiteral("Sorted By"), wwDBComboBoxCPFSort);
    layout->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    BitBtnReport = new QPushButton(QStringLiteral("&Report"), this);
    BitBtnReport->setObjectName(QStringLiteral("BitBtnReport"));
    BitBtnReport->setDefault(true);
    BitBtnClose = new QPushButton(QStringLiteral("&Close"), this);
    BitBtnClose->setObjectName(QStringLiteral("BitBtnClose"));
    buttons->addWidget(BitBtnReport);
    buttons->addWidget(BitBtnClose);
    layout->addLayout(buttons);
    connect(BitBtnReport, &QPushButton::clicked, this, [this] { ReportClick(); });
    connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the lists anew at each call. "S" and "F" select one levy and any other data gives both;
// likewise, any sort data but "P_HTRX.EMPCODE" sorts by name. These strings are only compared
// here, not passed on.
LevyReportOptions TQRFormSDF_FWL::options() const
{
    LevyReportOptions o;
    const QString by = wwDBComboBox1->currentData().toString();
    o.printBy = by == QLatin1String("S") ? LevyPrintBy::Sdf : by == QLatin1String("F") ? LevyPrintBy::Fwl : LevyPrintBy::Both;
    o.sortBy = wwDBComboBoxCPFSort->currentData().toString() == QLatin1String("P_HTRX.EMPCODE") ? LevySortBy::EmployeeNo
                                                                                               : LevySortBy::EmployeeName;
    return o;
}

void TQRFormSDF_FWL::ReportClick()
{
    ui::runAction(prompt_, [this] {
        // Results are stored step by step. If a step throws, the members of the later steps keep
        // their values from the previous click, so pdfPath_ can belong to an older report than
        // report_.
        report_ = BuildLevyReport(db_, session_, options());
        // Lays out the report stored just above, so the two lines cannot change places.
        document_ = report::layout(LevyReportDefinition(report_, hooks_.printedAt));
        if (hooks_.showPreview)
            hooks_.showPreview(document_);
        else
            report::preview(document_, this);
        // The callback hands over a copy of the document already laid out, so the PDF comes from
        // the same pages as the preview and the report is not built a second time. Company and
        // period come from the session.
        pdfPath_ = common::PrintReportToPdfFile([this] { return document_; }, hooks_.reportRoot, session_.period.companyCode,
                                                session_.period.editPeriod, QStringLiteral("LEVYREPORT.pdf"));
    });
}

} // namespace velto::reports
