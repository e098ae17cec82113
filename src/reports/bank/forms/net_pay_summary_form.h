#pragma once
// The net pay summary's dialog ("Bank Listing"): the pay runs, the two
// organisation groupings and their page and subtotal boxes; "&Preview"
// builds, previews and files the summary, and deletes its work rows again.

#include "reports/bank/net_pay_summary.h"
#include "platform/report/report.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::reports {

class CycleBoxes;

class TFormBankReport : public QDialog {
    Q_OBJECT
public:
    TFormBankReport(db::Database& db, const ReportSession& session, ui::Prompt& prompt, QWidget* parent = nullptr);

    NetPaySummaryOptions options() const;
    // Tests: the laid-out summary instead of the preview window.
    void setViewer(std::function<void(const report::Document&)> viewer) { viewer_ = std::move(viewer); }

private:
    void preview();

    db::Database& db_;
    const ReportSession& session_;
    ui::Prompt& prompt_;
    std::function<void(const report::Document&)> viewer_;
    CycleBoxes* cycle_ = nullptr;
    QCheckBox* nett_ = nullptr;
    QComboBox *group1_ = nullptr, *group2_ = nullptr, *order_ = nullptr;
    QCheckBox *newPage1_ = nullptr, *subtotal1_ = nullptr, *newPage2_ = nullptr, *subtotal2_ = nullptr;
    QPushButton* preview_ = nullptr;
    // The remark run of the last preview: the week and claim items keep it.
    QString remarkCycle_;
};

} // namespace velto::reports
