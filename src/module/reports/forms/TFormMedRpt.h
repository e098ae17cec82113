#pragma once
// "Medical Report": the staff benefit claim listings (option "0"), the
// clinic claim report (option "1") and the flexi benefit report, over the
// services of module/claim_report.h and module/clinic_report.h. The form
// moves values between its widgets and the services.

#include "module/reports/claim_report.h"
#include "platform/report/report.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace velto::module {

struct ModuleContext;

class TFormMedRpt : public QDialog {
    Q_OBJECT
public:
    explicit TFormMedRpt(ModuleContext& ctx, QWidget* parent = nullptr);

    // The host's printer and paper for the five-code listing.
    void setPrinter(const QString& printerName, const QString& paperName);
    const QString& printerName() const { return printerName_; }
    const QString& paperName() const { return paperName_; }

    // Where a report goes instead of the preview window (tests), where the
    // workbook is written and how it is opened afterwards.
    void setViewer(std::function<void(const report::Document&)> v) { viewer_ = std::move(v); }
    void setWorkbookPath(std::function<QString()> f) { workbookPath_ = std::move(f); }
    void setOpenWorkbook(std::function<void(const QString&)> f) { openWorkbook_ = std::move(f); }

    void Button1Click();

    QTabWidget* PageControl1 = nullptr;
    QComboBox* wwDBLookupCombo1 = nullptr;
    QComboBox* wwDBLookupCombo2 = nullptr;
    QDateEdit* wwDBDateTimePicker1 = nullptr;
    QDateEdit* wwDBDateTimePicker2 = nullptr;
    QComboBox* wwDBComboBox1 = nullptr;
    QComboBox* wwCbPrintPeriod2 = nullptr;
    QComboBox* wwDBComboBoxPrint = nullptr;
    QComboBox* wwDBComboBoxSort = nullptr;
    QComboBox* wwDBComboBoxType = nullptr;
    QComboBox* wwDBComboBoxAppr = nullptr;
    QComboBox* wwDBComboBoxClm = nullptr;
    QCheckBox* CheckBoxTerm = nullptr;
    QCheckBox* CheckBoxBatch = nullptr;
    QCheckBox* CheckBoxDetail = nullptr;
    QCheckBox* wwCbFlexi = nullptr;
    QComboBox* wwCbFileType = nullptr;
    QTableWidget* wwDBGrid1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* LabelSort = nullptr;
    QLabel* LabelType = nullptr;
    QLabel* LabelAppr = nullptr;
    QLabel* LabelClm = nullptr;
    QLabel* LabelPrint = nullptr;
    QLabel* LabelPeriod2 = nullptr;

private:
    void FormShow();
    void wwDBComboBoxPrintChange();
    void wwDBComboBoxTypeChange();
    void wwCbFlexiClick();
    QList<ClaimCodeTick> gridTicks() const;
    ClaimListingParams listingParams() const;
    void view(report::Document doc);
    void PrintBenefitListing();
    void PrintClinicClaimReport();
    void PrintFlexiBenefitReport();

    ModuleContext& ctx_;
    QString printerName_, paperName_ = QStringLiteral("A4");
    QString period_;
    bool ticksChanged_ = false;
    std::function<void(const report::Document&)> viewer_;
    std::function<QString()> workbookPath_;
    std::function<void(const QString&)> openWorkbook_;
};

} // namespace velto::module
