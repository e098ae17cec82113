#pragma once
// "Auto prompting Setup Table": the reminder rules of one family in a grid,
// the cut-off period, and the "AUTO PROMPTING REPORT" built for it. The
// rules and the build are the auto-prompting service's; the form moves
// values.

#include "module/reminders/auto_prompt.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace velto::report {
struct Document;
}

namespace velto::module {

struct ModuleContext;

// Shows a laid-out report: the preview window in the program; a test
// inspects the pages.
using ReportViewer = std::function<void(const report::Document&)>;

// Builds the user's reminders for the cut-off month and lays the report
// out in the command's layout (option text 2 "L": landscape with the
// company column; "PHIL": without the child-care leave sections). Nothing
// when the build was cancelled.
std::optional<report::Document> BuildReminderReport(ModuleContext& ctx, int year, int month);

// The reminders of the session's start: built for the login month without
// the form and shown only when the main list has rows. An error is shown
// as a message.
void ShowRemindersQuietly(ModuleContext& ctx, const ReportViewer& view);

class TFormAuto : public QDialog {
    Q_OBJECT
public:
    explicit TFormAuto(ModuleContext& ctx, QWidget* parent = nullptr);

    void setViewer(ReportViewer view) { viewer_ = std::move(view); }

    // "Service Year award" (0), "Free Field" (1), "Other" (2).
    void selectFamily(int index);
    QString family() const { return family_; }
    // A new rule row of the selected family (Insert in the grid).
    void appendRow();
    // "&Preview": builds for the cut-off period typed or chosen and shows
    // the report, also when it is empty.
    void Button1Click();

    QComboBox* wwDBComboBoxType = nullptr;   // "Selection"
    QComboBox* ComboBoxPeriod = nullptr;     // "Cut Off Period"
    QTableWidget* wwDBGrid1 = nullptr;
    QPushButton* Button1 = nullptr;          // "&Preview"
    QPushButton* btnClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void reloadRows(bool titledBeforeSelection = false);
    void cellEdited(int row, int column);
    void commitEditor();

    ModuleContext& ctx_;
    ReportViewer viewer_;
    QString family_ = QStringLiteral("SVS");
    QList<AutoPromptRule> rules_;
    bool filling_ = false;
};

} // namespace velto::module
