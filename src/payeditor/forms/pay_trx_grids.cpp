#include "payeditor/forms/pay_trx_grids.h"

#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace velto::payrun {

namespace {

QString gridsQ(const char* text) { return QString::fromLatin1(text); }

struct PayTrxGridFields {
    const char* typeKey;     // the row's type
    const char* shown;       // what the first column shows ("" = the rest-day description)
    const char* rate;
    const char* quantity;
};

PayTrxGridFields payTrxGridFields(DetailKind kind)
{
    switch (kind) {
    case DetailKind::NplDay: return {"NPL_DAY_TYPE", "NPL_DAY_TYPE", "RATE", "FREQUENCY"};
    case DetailKind::NplHour: return {"NPL_HOUR_TYPE", "NPL_HOUR_TYPE", "RATE", "FREQUENCY"};
    case DetailKind::Absent: return {"ABSENT_TYPE", "ABSENT_TYPE", "RATE", "FREQUENCY"};
    case DetailKind::Overtime: return {"OTTYPE", "OT_DESC", "OTRATE", "OTHRS"};
    case DetailKind::Shift: return {"SHIFT_STATUS", "SHIFT_DESC", "SHIFT_RATE", "SHIFT_NO"};
    case DetailKind::RestDay: return {"RESTDAY_TYPE", "", "RATE", "FREQUENCY"};
    }
    return {"NPL_DAY_TYPE", "NPL_DAY_TYPE", "RATE", "FREQUENCY"};
}

void payTrxGridCell(QTableWidget* grid, int row, int column, const QString& text, bool editable, qint64 rid)
{
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    item->setText(text);
    item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
    item->setData(Qt::UserRole, rid);
    if (column > 0)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

void PayTrxKeyGrid::keyPressEvent(QKeyEvent* event)
{
    if (keyHook && keyHook(event))
        return;
    QTableWidget::keyPressEvent(event);
}

void PayTrxMarkAllowanceCells(QTableWidgetItem* code, QTableWidgetItem* cpfMark, const EditorAllowanceMarks& marks)
{
    if (marks.formulaOrAdvance || marks.prorate) {
        code->setBackground(marks.formulaOrAdvance ? QColor(Qt::cyan) : QColor(Qt::yellow));
        code->setForeground(Qt::black);
    } else {
        code->setBackground(QBrush());
        code->setForeground(QBrush());
    }
    if (marks.openRecurring) {
        cpfMark->setBackground(QColor(Qt::red));
        cpfMark->setForeground(Qt::white);
    } else {
        cpfMark->setBackground(QBrush());
        cpfMark->setForeground(QBrush());
    }
}

bool PayTrxDeleteAllowance(PayRecordEditor& editor, ui::Prompt& prompt, qint64 rid, const QString& code)
{
    if (editor.isViewOnly())
        return false;
    if (prompt.ask(PayRecordEditor::DeleteAllowanceQuestion(code), {ui::Button::Yes, ui::Button::Cancel}, ui::Button::Cancel,
                   ui::Icon::Warning)
        != ui::Button::Yes)
        return false;
    return ui::runAction(prompt, [&] { editor.DeleteAllowance(rid); });
}

const PayTrxDetailColumns& PayTrxDetailWindowOf(DetailKind kind)
{
    static const PayTrxDetailColumns windows[] = {
        {"NPL Data Entry", {"Description", "Rate$", "Frequency", "Amount$"}, {30, 12, 8, 12}},
        {"NPL Hours Data Entry", {"Description", "Rate$", "Frequency", "Amount$"}, {30, 12, 8, 12}},
        {"Absent Data Entry", {"Description", "Rate$", "Frequency", "Amount$"}, {30, 12, 8, 12}},
        {"Overtime Data Entry", {"Description", "Rate$", "Frequency", "Amount$"}, {30, 12, 8, 12}},
        {"Shift Data Entry", {"Description", "Rate$", "Frequency", "Amount$"}, {30, 12, 8, 12}},
        {"Rest Day/Public Holiday Data Entry", {"Description", "Rate$", "Frequency", "Amount$"}, {30, 12, 8, 12}},
    };
    return windows[int(kind)];
}

std::optional<DetailKind> PayTrxDetailKindOf(const QString& kindText)
{
    static const std::pair<const char*, DetailKind> kinds[] = {
        {"NPL", DetailKind::NplDay}, {"NPLHOUR", DetailKind::NplHour}, {"ABSENT", DetailKind::Absent},
        {"OT", DetailKind::Overtime}, {"SHIFT", DetailKind::Shift}, {"RD", DetailKind::RestDay},
    };
    for (const auto& [text, kind] : kinds)
        if (kindText == QLatin1String(text))
            return kind;
    return std::nullopt;
}

PayTrxDetailGrid::PayTrxDetailGrid(PayRecordEditor& editor, ui::Prompt& prompt, DetailKind kind, QWidget* parent)
    : QTableWidget(0, 4, parent)
    , editor_(editor)
    , prompt_(prompt)
    , kind_(kind)
{
    verticalHeader()->hide();
    // A double-click opens the larger window; typing edits in place.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalHeaderLabels({gridsQ("Type"), gridsQ("Rate"), gridsQ("Frequency"), gridsQ("Amount")});
    switch (kind) {
    case DetailKind::NplDay:
        setToolTip(gridsQ("NPL Day-C -  New Salary/Cur Working Days\nNPL Day-L -  Old Salary/Last Mth Working Days\n"
                          "NPL Day-N - Old Salary/Cur Working Days\nNPL Day-O - New Salary/Last Mth Working Days"));
        break;
    case DetailKind::Absent:
        setToolTip(gridsQ("Absent-C -  New Salary/Cur Working Days\nAbsent-L -  Old Salary/Last Mth Working Days\n"
                          "Absent-N - Old Salary/Cur Working Days\nAbsent-O - New Salary/Last Mth Working Days"));
        break;
    case DetailKind::NplHour:
    case DetailKind::Shift: setToolTip(gridsQ("Double click to edit records")); break;
    default: break;
    }
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_ || item->column() != 2)
            return;
        ui::runAction(prompt_, [&] {
            bool ok = false;
            const double quantity = item->text().trimmed().toDouble(&ok);
            if (!ok)
                throw EditorRefused(gridsQ("'") + item->text() + gridsQ("' is not a valid number."));
            editor_.SetQuantity(kind_, item->data(Qt::UserRole).toLongLong(), quantity);
        });
        if (changed)
            changed();
    });
}

void PayTrxDetailGrid::fill(bool editable)
{
    filling_ = true;
    const PayTrxGridFields f = payTrxGridFields(kind_);
    const bool loaded = !editor_.currentEmployee().isEmpty();
    const QList<EditorRow> rows = loaded ? editor_.details(kind_) : QList<EditorRow>{};
    const bool hidden = editor_.wagesHidden();
    const QString mask = gridsQ("**********");
    const int rateDecimals = loaded ? editor_.RateDecimals(kind_) : 2;
    setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const EditorRow& r = rows[i];
        const QString shown = *f.shown ? r.text(gridsQ(f.shown)) : editor_.RestDayDescription(r.text(gridsQ(f.typeKey)));
        payTrxGridCell(this, i, 0, shown, false, r.rid);
        item(i, 0)->setData(Qt::UserRole + 1, r.text(gridsQ(f.typeKey)));
        QString rate;
        if (kind_ == DetailKind::Shift)
            rate = QString::number(r.value(gridsQ(f.rate)).asDouble(), 'f', 2);
        else
            // A stored rate keeps four decimals; six show two more zeros.
            rate = r.money(gridsQ(f.rate)).toString(qMin(rateDecimals, 4)) + QString(qMax(0, rateDecimals - 4), QLatin1Char('0'));
        payTrxGridCell(this, i, 1, hidden ? mask : rate, false, r.rid);
        payTrxGridCell(this, i, 2, QString::number(r.value(gridsQ(f.quantity)).asDouble(), 'f', 2), editable, r.rid);
        payTrxGridCell(this, i, 3, hidden ? mask : editor_.DisplayAmount(kind_, r).toString(2), false, r.rid);
        QTableWidgetItem* amount = item(i, 3);
        if (PayRecordEditor::IsLastMonthRow(kind_, r)) {
            amount->setBackground(PayTrxLastMonthColour());
            amount->setForeground(Qt::black);
        } else {
            amount->setBackground(QBrush());
            amount->setForeground(QBrush());
        }
    }
    filling_ = false;
}

QString PayTrxDetailGrid::currentType() const
{
    const QTableWidgetItem* cell = item(currentRow(), 0);
    return cell ? cell->data(Qt::UserRole + 1).toString() : QString();
}

void PayTrxDetailGrid::keyPressEvent(QKeyEvent* event)
{
    if (keyHook && keyHook(this, event))
        return;
    QTableWidget::keyPressEvent(event);
}

} // namespace velto::payrun
