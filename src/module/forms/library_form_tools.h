#pragma once
// What the library's forms share: switching a form's data controls off,
// the host's printer and paper, and the code-table shortcut.

#include "module/forms/module_openers.h"
#include "platform/ui/prompt.h"

#include <QString>
#include <functional>

class QBoxLayout;
class QPushButton;
class QTableWidget;
class QWidget;

namespace velto::report {
struct Document;
}

namespace velto::module {

struct ModuleContext;

// Enables or disables every radio button, line edit, date edit, spin box
// and combo box of the form, and makes its grids (item views) read-only or
// editable again. Other widgets (navigation, Close) stay as they are.
void SetFormReadOnly(QWidget& form, bool enabled);

// Enter on a grid of the library's forms: the next column up to
// lastColumn (-1: the grid's last), else the first column of the next row.
void MoveToNextCell(QTableWidget& grid, int lastColumn = -1);

// F4 on a grid of stored rows, whose first cell holds the row's RID under
// ridRole: the write right (requireWrite raises when it is refused), the
// question, then a row not stored yet just leaves the grid and a stored
// one is removed by the service and the grid read again.
struct GridRowDelete {
    int ridRole;
    QString question;
    std::function<void()> requireWrite;
    std::function<void(qint64)> remove;
    std::function<void()> reload;
    ui::Icon icon = ui::Icon::Warning;
    ui::Button defaultButton = ui::Button::No;
};
void DeleteGridRow(QTableWidget& grid, ui::Prompt& prompt, const GridRowDelete& d);

// The form's "Close" button (objectName "btnClose") on a row of its own at
// the foot of the layout; it closes the form.
QPushButton* AddCloseButton(QDialog& form, QBoxLayout& layout);

// Shows a laid-out report: through `viewer` when one is given (a test's),
// else in the report preview; a report without a row says "No record
// found" instead.
void ShowReport(const report::Document& doc, const std::function<void(const report::Document&)>& viewer,
                QWidget* parent);

// "Default" for a negative index, else the name of that printer of the
// system's list (empty when there is no such printer).
QString PrinterNameByIndex(int index);
// "A4" when the host's printer is set to A4 paper, else "Letter".
QString DefaultPaperName(int printerIndex);

// Opens the code-table form of the category with a new row for the code
// (caption: prefix + " Code Maintenance"); true when the code exists
// afterwards. The form may change the category's codes only with the
// user's right on the code tables ("OthersCodeTable1"). `show` shows the
// form (modally when empty).
bool ShowCodeMaintenance(ModuleContext& ctx, const QString& category, const QString& captionPrefix,
                         const QString& code, QWidget* parent = nullptr, const ShowForm& show = {});

// Shows a form modally: the program's ShowForm.
void ShowModal(QDialog& form);

} // namespace velto::module
