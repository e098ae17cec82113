#pragma once
// "Wage Code Setup" and its report form: the wage codes' salary bands on
// three pages (with CPF, with levy, with neither) over the rows of the
// selection, a thin view over module/wage_code_setup.h.

#include "module/statutory/wage_code_setup.h"
#include "platform/report/report.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QPushButton;
class QTabWidget;

namespace velto::db {
class Table;
}
namespace velto::ui {
class RecordController;
}

namespace velto::module {

struct ModuleContext;
class StatutoryGrid;

// The selection bar both forms share: from and to wage code, sex.
struct WageSelectionBar {
    QComboBox* fromCode = nullptr;
    QComboBox* toCode = nullptr;
    QComboBox* sex = nullptr;
    void fill(const QList<WageCode>& codes);
    WageCodeSelection selection() const;
};

class TFormWageReport : public QDialog {
    Q_OBJECT
public:
    explicit TFormWageReport(ModuleContext& ctx, QWidget* parent = nullptr);

    // Where the report goes instead of the preview window and the printer
    // (tests).
    void setViewer(std::function<void(const report::Document&)> viewer) { viewer_ = std::move(viewer); }
    void setPrinter(std::function<void(const report::Document&)> printer) { printer_ = std::move(printer); }

    // "P&review" and "&Print".
    void BitBtnNewClick();
    void BitBtn1Click();

private:
    report::Document build() const;
    void view(const report::Document& doc);

    ModuleContext& ctx_;
    WageSelectionBar bar_;
    QPushButton* preview_ = nullptr;
    std::function<void(const report::Document&)> viewer_;
    std::function<void(const report::Document&)> printer_;
};

class TFormWageCode : public QDialog {
    Q_OBJECT
public:
    explicit TFormWageCode(ModuleContext& ctx, QWidget* parent = nullptr);
    ~TFormWageCode() override;

    ui::RecordController& rows() { return *rows_; }
    StatutoryGrid* grid() const { return grid_; }
    // "Range Selection ": the rows of the selection bar's codes and sex.
    void SpeedButton1Click();
    // The band check over the rows on show (type "1" CPF, "2" levy, "3"
    // neither): "MAX", "MIN" or "".
    QString checkSalary(const QString& wageCode, const QString& bandType, Money salary);
    // How "&Preview" shows the report form (modally in the program).
    void setReportFormShow(std::function<void(TFormWageReport&)> show) { showReport_ = std::move(show); }
    void BitBtnPreviewClick();

    void done(int result) override;

private:
    void pageChanged(int page);

    ModuleContext& ctx_;
    WageCodeRules rules_;
    WageSelectionBar bar_;
    WageCodeSelection shown_;
    bool dates_ = false;
    std::unique_ptr<db::Table> table_;
    std::unique_ptr<ui::RecordController> rows_;
    QTabWidget* pages_ = nullptr;
    StatutoryGrid* grid_ = nullptr;
    std::function<void(TFormWageReport&)> showReport_;
    bool closed_ = false;
};

} // namespace velto::module
