#pragma once
// "Data Import": the career data import. The file and its layout are
// chosen here; CareerImport reads and checks the file and works out every
// row, the form lists them, and only after the user's answer are they
// stored, all in one transaction. "Clear Record" takes the period's batch
// out again.

#include "module/career/career_import.h"
#include "module/forms/module_openers.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velto::report {
struct Document;
}

namespace velto::module {

struct ModuleContext;

class TFormImport : public QDialog {
    Q_OBJECT
public:
    using ShowPreview = std::function<void(const report::Document&)>;

    // show: how the form's own windows (the run log, the template editor)
    // are shown; the opener passes its own.
    TFormImport(ModuleContext& ctx, ShowForm show, CareerImportOptions options, QWidget* parent = nullptr);
    ~TFormImport() override;

    CareerImport& service() { return *service_; }
    // The reports' preview (the preview window when empty).
    void setShowPreview(ShowPreview show) { showPreview_ = std::move(show); }

    void runImport();
    void clearRecords();
    void openTemplate();
    void browse();

    QLineEdit* EditFile = nullptr;        // "Import file"
    QPushButton* ButtonBrowse = nullptr;
    QComboBox* ComboFormat = nullptr;     // "Format"
    QPushButton* ButtonImport = nullptr;  // "&IMPORT"
    QPushButton* ButtonClear = nullptr;   // "Clear Record"
    QPushButton* ButtonTemplate = nullptr;
    QLabel* LabelCount = nullptr;
    QTableWidget* GridPreview = nullptr;  // the rows of the last import read
    QPushButton* ButtonClose = nullptr;

private:
    void showLog(const QStringList& lines);
    void showReport(const report::PreparedReport& r);
    void fillPreview(const CareerImportPlan& plan);
    void updateTemplateButton();

    ModuleContext& ctx_;
    ShowForm show_;
    std::unique_ptr<CareerImport> service_;
    ShowPreview showPreview_;
};

} // namespace velto::module
