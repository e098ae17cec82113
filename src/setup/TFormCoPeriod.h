#pragma once
// Payroll Period Maintenance: pay groups of a year with their weekly
// pattern and twelve periods, and the "WEEKLY" group's week rows. Rules in
// pay_groups.h and work_pattern.h.

#include "platform/ui/data/record_controller.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace velto::common {
class Session;
}

namespace velto::setup {

class PayGroupRules;
class PeriodRules;

class TFormCoPeriod : public QDialog {
    Q_OBJECT
public:
    TFormCoPeriod(common::Session& session, ui::Prompt& prompt, const ui::RecordRights& rights, QWidget* parent = nullptr);
    ~TFormCoPeriod() override;

    ui::RecordController& header() { return *hdrCtl_; }
    ui::RecordController& periods() { return *trxCtl_; }
    int year() const;
    void setYear(int year);
    // The buttons' work, callable from tests as from the buttons.
    bool newGroup();
    bool save();
    void cancel();
    bool removeGroup();
    void countWorkDays();
    void regenerate();
    // "Working Calendar": the month grid of the current group.
    void openWorkingCalendar();
    void done(int r) override;
    // The "Working Hour Setup" grid (nullptr where the customer has none).
    ui::RecordController* shiftHours() const { return shiftCtl_.get(); }

private:
    void showGroup();
    void reloadPeriods();
    void afterHeaderPosted();
    void updatePatternPanels();
    void buildShiftHours();
    QFormLayout* buildGroupFields(QWidget* main, ui::FieldBinder& b);
    QCheckBox* buildWeeklyPattern(QWidget* main, ui::FieldBinder& b);
    static QList<ui::GridColumn> periodColumns(db::Database& db);

    common::Session& session_;
    ui::Prompt& prompt_;
    ui::RecordRights rights_;
    bool generate_ = false;
    std::unique_ptr<db::Table> hdr_, trx_, weekly_;
    std::unique_ptr<PayGroupRules> hdrRules_;
    std::unique_ptr<PeriodRules> trxRules_;
    std::unique_ptr<ui::RecordController> hdrCtl_, trxCtl_, weeklyCtl_;
    std::unique_ptr<db::Table> shift_;
    std::unique_ptr<ui::RecordRules> shiftRules_;
    std::unique_ptr<ui::RecordController> shiftCtl_;
    QTabWidget* pages_ = nullptr;
    QSpinBox* year_ = nullptr;
    QLineEdit* code_ = nullptr;
    QGroupBox* weekly_Setting_ = nullptr;
    QWidget* weeks34_ = nullptr;
    QCheckBox* holidays_ = nullptr;
    QPushButton *new_ = nullptr, *save_ = nullptr, *cancel_ = nullptr, *delete_ = nullptr, *count_ = nullptr,
                *regen_ = nullptr, *calendar_ = nullptr;
};

ui::RecordRights PayPeriodRights(const common::Session& session);
// The main window's "Pay Period (Pay Group)" command.
void ShowPayPeriods(common::Session& session, ui::Prompt& prompt, QWidget* parent = nullptr);

} // namespace velto::setup
