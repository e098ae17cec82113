/*
 * Shows a user's reminders in a four-column grid and stores an edited row at once, so there is no
 * separate save step. The constructor connects the grid first, then makes sure the user's
 * reminders exist and fills the grid from them. Filling and saving rely on the same column order:
 * month, description, enable, recurring. The loading_ flag keeps the filling from being taken for
 * an edit by the user.
 */
#include "shell/main/forms/TFormReminder.h"

#include "platform/report/output.h"
#include "platform/report/report.h"
#include "platform/ui/boundary.h"
#include <QPrintPreviewDialog>

#include "common/session/session.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "shell/main/reminders.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::shell {

TFormReminder::TFormReminder(db::Database& db, common::Session& session, QWidget* parent)
    : QDialog(parent), db_(db), s_(session)
{
    setObjectName(QStringLiteral("TFormReminder"));
    setWindowTitle(QStringLiteral("FREE TEXT REMINDER UTILITY"));
    grid_ = new QTableWidget(0, 4, this);
    grid_->setObjectName(QStringLiteral("wwDBGrid1"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Mth"), QStringLiteral("Description"), QStringLiteral("Enable?"),
                                      QStringLiteral("Recurring?")});
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grid_->setWordWrap(true);
    // Multiplied before it is divided, so the integer arithmetic keeps the half: a default height
    // of 25 gives 125 / 2 = 62, not 50. The extra height makes room for wrapped descriptions.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->verticalHeader()->defaultSectionSize() * 5 / 2);
    auto* btnPreview = new QPushButton(QStringLiteral("&Preview"), this);
    btnPreview->setObjectName(QStringLiteral("BtnPreview"));
    auto* btnClose = new QPushButton(QStringLiteral("&Close"), this);
    connect(btnPreview, &QPushButton::clicked, this, [this] {
        ui::runAction(ui::prompt(), [&] {
            preview();
        });
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPreview);
    buttons->addWidget(btnClose);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(grid_);
    lay->addLayout(buttons);
    // itemChanged also fires for changes made in code, so without the loading_ test each setItem()
    // in load() would call rowChanged() on a row whose later cells may not be set yet.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (loading_)
            return;
        ui::runAction(ui::prompt(), [&] {
            rowChanged(it->row());
        });
    });
    // Must come before load(), which shows just the rows that it reads.
    EnsureUserReminders(db_, s_.UserId);
    load();
}

void TFormReminder::load()
{
    loading_ = true;
    const auto rows = LoadReminders(db_, s_.UserId);
    grid_->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        auto* month = new QTableWidgetItem(rows[i].month);
        // The month stays read-only because rowChanged() reads it back from this cell to say which
        // reminder is saved.
        month->setFlags(month->flags() & ~Qt::ItemIsEditable);
        grid_->setItem(i, 0, month);
        grid_->setItem(i, 1, new QTableWidgetItem(rows[i].description));
        for (int c : {2, 3}) {
            auto* check = new QTableWidgetItem;
            // Without the editable flag the cell takes no text and changes only through its check
            // box.
            check->setFlags((check->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
            const QString v = c == 2 ? rows[i].enable : rows[i].recurring;
            // Only an exact "Y" is shown as checked. Any other value, an empty one included, shows
            // unchecked and is written as "N" the next time its row is saved.
            check->setCheckState(v == QLatin1String("Y") ? Qt::Checked : Qt::Unchecked);
            grid_->setItem(i, c, check);
        }
    }
    loading_ = false;
}

// Writes the whole row, whichever cell changed, so ticking a box also stores the description as
// the grid holds it.
void TFormReminder::rowChanged(int row)
{
    Reminder r;
    r.month = grid_->item(row, 0)->text();
    r.description = grid_->item(row, 1) ? grid_->item(row, 1)->text() : QString();
    r.enable = grid_->item(row, 2)->checkState() == Qt::Checked ? QStringLiteral("Y") : QStringLiteral("N");
    r.recurring = grid_->item(row, 3)->checkState() == Qt::Checked ? QStringLiteral("Y") : QStringLiteral("N");
    SaveReminder(db_, s_.UserId, r, s_.PeriodYear);
}

bool TFormReminder::preview()
{
    const ReminderReport r = RemindersForPeriod(db_, s_.UserId, s_.EditPeriod);
    if (r.descriptions.isEmpty())
        return false;
    const auto dlg = report::makePreview(report::layout(ReminderDocument(r)), this);
    dlg->setObjectName(QStringLiteral("ReminderPreview"));
    dlg->showMaximized();
    dlg->exec();
    return true;
}

} // namespace velto::shell
