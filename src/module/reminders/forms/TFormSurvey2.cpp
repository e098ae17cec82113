/*
 * Lets the user edit one number per employee, the education map code, in a grid and writes it row
 * by row. The constructor builds the grid and fills it through FormShow(); rows_ runs parallel to
 * the grid, so a grid row number also indexes rows_. An edit passes mapCodeEdited(), waits in
 * pendingRow_ and pendingCode_, and goes to savePending() when the current row changes, when
 * another row is edited, or when done() gets a Yes. A pendingRow_ of -1 means that nothing waits.
 */
#include "module/reminders/forms/TFormSurvey2.h"

#include "module/module_context.h"
#include "platform/ui/boundary.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::module {

TFormSurvey2::TFormSurvey2(ModuleContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx), service_(ctx.db)
{
    setObjectName(QStringLiteral("TFormSurvey2"));
    setWindowTitle(QStringLiteral("Education Code Mapping Fields"));
    auto* layout = new QVBoxLayout(this);
    wwDBGrid1 = new QTableWidget(0, ColumnCount, this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setHorizontalHeaderLabels({QStringLiteral("Emp No"), QStringLiteral("Emp Name"),
                                          QStringLiteral("Reason for Resignation"), QStringLiteral("Termination Date"),
                                          QStringLiteral("Education Code"), QStringLiteral("Description"),
                                          QStringLiteral("Education Map Code")});
    wwDBGrid1->verticalHeader()->hide();
    wwDBGrid1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(wwDBGrid1);
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btnOk);
    layout->addLayout(row);
    resize(800, 400);

    // accept() ends in done(), so Ok also asks about a waiting change before the dialog closes.
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(wwDBGrid1, &QTableWidget::itemChanged, this, &TFormSurvey2::mapCodeEdited);
    connect(wwDBGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow, int) {
                // Moving between cells of one row leaves the change waiting.
                if (row != previousRow)
                    currentRowChanged(row);
            });
    FormShow();
}

void TFormSurvey2::FormShow()
{
    // setItem() raises itemChanged, which is already connected at this first fill; the flag makes
    // mapCodeEdited() ignore the program's own writes.
    filling_ = true;
    ui::runAction(ctx_.prompt, [&] { rows_ = service_.rows(); });
    wwDBGrid1->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        const EducationMappingRow& m = rows_[r];
        const QString texts[] = {m.empNo,
                                 m.empName,
                                 SurveyStatusText(m.status),
                                 m.terminated.isValid() ? m.terminated.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                                 m.educationCode,
                                 m.description,
                                 QString::number(m.mapCode)};
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            if (c != MapCode)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            wwDBGrid1->setItem(r, c, item);
        }
    }
    filling_ = false;
}

void TFormSurvey2::mapCodeEdited(QTableWidgetItem* item)
{
    if (filling_ || item->column() != MapCode)
        return;
    const int r = item->row();
    // An empty or unreadable entry is taken as 0, which Annex C has not.
    const int code = item->text().trimmed().toInt();
    // A refused entry falls back on the waiting code if this row has one, else on the stored code.
    // With one code stored and a second waiting, an emptied cell returns to the second.
    const int kept = r == pendingRow_ ? pendingCode_ : rows_[r].mapCode;
    if (!IsEducationMapCode(code)) {
        ctx_.prompt.error(InvalidEducationCodeMessage());
        filling_ = true;
        item->setText(QString::number(kept));
        filling_ = false;
        return;
    }
    // There is room for one waiting change, so that of another row must be written before this one
    // takes its place.
    if (pendingRow_ >= 0 && pendingRow_ != r && !savePending())
        return;
    pendingRow_ = r;
    pendingCode_ = code;
}

void TFormSurvey2::currentRowChanged(int)
{
    if (pendingRow_ >= 0)
        savePending();
}

// rows_ takes the new code only after setMapCode() went through, since refused and declined edits
// are restored from it.
bool TFormSurvey2::savePending()
{
    const int r = pendingRow_;
    const int code = pendingCode_;
    const bool ok = ui::runAction(ctx_.prompt, [&] { service_.setMapCode(rows_[r].empNo, code); });
    if (ok)
        rows_[r].mapCode = code;
    pendingRow_ = -1;
    return ok;
}

// Escape and the window's close button arrive here through reject(), as Ok does through accept().
void TFormSurvey2::done(int result)
{
    if (pendingRow_ >= 0) {
        if (ctx_.prompt.ask(QStringLiteral("Save record ?"), {ui::Button::Yes, ui::Button::No}, ui::Button::Yes,
                            ui::Icon::Information) == ui::Button::Yes) {
            savePending();
        } else {
            // On No the cell returns to the stored code, under filling_ so that this write is not
            // taken for a new edit.
            filling_ = true;
            wwDBGrid1->item(pendingRow_, MapCode)->setText(QString::number(rows_[pendingRow_].mapCode));
            filling_ = false;
            pendingRow_ = -1;
        }
    }
    QDialog::done(result);
}

} // namespace velto::module
