#pragma once
// "MOM Survey Dialog": the survey's code-table mappings on tabs, the return
// format and its dates, and the Report command that collects the user's
// survey rows and prints the return. The rules are the library's survey
// services; the form moves values.

#include "module/forms/module_openers.h"
#include "module/reminders/labour_survey.h"
#include "module/reminders/labour_survey_return.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace velto::report {
struct Document;
}

namespace velto::module {

struct ModuleContext;

class TFormSurvey : public QDialog {
    Q_OBJECT
public:
    using ShowPreview = std::function<void(const report::Document&)>;

    explicit TFormSurvey(ModuleContext& ctx, QWidget* parent = nullptr);

    // The preview of each printed document (the preview window when empty)
    // and how the education code mapping dialog is shown (modally when
    // empty).
    void setShowPreview(ShowPreview show) { showPreview_ = std::move(show); }
    void setMappingShow(ShowForm show) { mappingShow_ = std::move(show); }

    const QString& userId() const { return userId_; }
    const QString& periodText() const { return period_; }
    QString format() const;
    SurveyDates dates() const;
    const SurveyRun& lastRun() const { return run_; }
    const SurveyCompany& company() const { return company_; }

    // The commands.
    void BitBtnPreviewClick();
    void BitBtn1Click();
    void btnEducationClick();

    QTabWidget* PageControl1 = nullptr;
    QComboBox* cbFormat = nullptr;               // "Report Format"
    QDateEdit* wwDBDateTimePicker1 = nullptr;    // as-at date
    QDateEdit* wwDBDateTimePicker2 = nullptr;    // opening date (format 2)
    QDateEdit* wwDBDateTimePickerB1 = nullptr;   // period start
    QDateEdit* wwDBDateTimePickerB2 = nullptr;   // period end
    QLabel* LabelAsAt = nullptr;
    QLabel* LabelOpening = nullptr;
    QLabel* LabelPeriod = nullptr;
    QLabel* LabelCOUNT = nullptr;
    QPushButton* BitBtnPreview = nullptr;        // "Report"
    QPushButton* BitBtn1 = nullptr;              // "Checking Report"
    QPushButton* btnClose = nullptr;
    QPushButton* btnEducation = nullptr;

private:
    void FormShow();
    void formatChanged();
    void wwDBDateTimePicker1Change();
    QTableWidget* mappingGrid(const QString& category, const QString& objectName);
    void fillGrid(QTableWidget* grid, const QString& category);
    void printDocuments(const QList<report::PreparedReport>& reports);

    ModuleContext& ctx_;
    QString userId_, period_;
    int year_ = 0;
    SurveyLeaveYear leaveYear_;
    SurveyRun run_;
    SurveyCompany company_;
    ShowPreview showPreview_;
    ShowForm mappingShow_;
    bool filling_ = false;
};

} // namespace velto::module
