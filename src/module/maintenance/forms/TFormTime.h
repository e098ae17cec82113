#pragma once
// "Timeclock Interface Program": the widths of the time-clock file's fixed
// fields and the allowance and deduction fields that follow them. The
// rules are TimeClockLayout's; the form moves values.

#include "module/maintenance/time_clock_layout.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace velto::module {

struct ModuleContext;

class TFormTime : public QDialog {
    Q_OBJECT
public:
    // year: the pay year of the command (its allowance codes); mayWrite:
    // the layout may be changed.
    TFormTime(ModuleContext& ctx, const QString& year, bool mayWrite, QWidget* parent = nullptr);

    TimeClockLayout& service() { return service_; }
    // FormShow: the descriptions taken from the year's codes, the rows read.
    void FormShow();
    // A new pay-code field (double click on the pay-code grid).
    void appendPayCodeField();
    // The current pay-code field deleted after the question (F4: "Delete
    // reccord ?", right mouse button: "Are you sure to delete record ?").
    void deleteCurrentPayCodeField(bool rightButton);

    QTableWidget* wwDBGrid1 = nullptr;   // fixed fields
    QTableWidget* wwDBGrid2 = nullptr;   // "Allowance/Deduction Field"
    QPushButton* btnClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A cell being edited is kept without asking.
    void done(int result) override;

private:
    void reload();
    void fixedEdited(int row, int column);
    void payCodeEdited(int row, int column);

    ModuleContext& ctx_;
    TimeClockLayout service_;
    bool filling_ = false;
};

} // namespace velto::module
