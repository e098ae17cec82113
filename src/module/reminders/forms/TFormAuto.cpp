/*
 * Lets the user edit the reminder rules and preview the reminder report. The grid and rules_ run
 * in parallel: row r shows rules_[r], reloadRows fills both, appendRow extends both, and
 * cellEdited stores a changed row and updates its entry. filling_ marks changes made by the code
 * itself, so that they are not taken for user edits. BuildReminderReport makes the document both
 * for the form's preview and for ShowRemindersQuietly, which works without the form.
 */
#include "module/reminders/forms/TFormAuto.h"

#include "module/forms/library_form_tools.h"
#include "module/library_helpers.h"
#include "module/customer_variants.h"
#include "module/module_context.h"
#include "platform/error.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velto::module {

namespace {

// Item data role on the code cell that carries the rule's row id; 0 marks a row not stored yet.
constexpr int kRuleRid = Qt::UserRole + 1;
// The field and its table name what a "FREE" or "OTH" rule looks at; an
// award always counts from the hire date, so their columns stay hidden
// under "Service Year award".
enum Column { ColCode, ColDesc, ColEnabled, ColMonths, ColValue, ColField, ColTable, ColumnCount };

// In the order of the entries in wwDBComboBoxType, because selectFamily uses the combo index to
// pick from here.
const char* const kFamilies[] = {"SVS", "FREE", "OTH"};

} // namespace

std::optional<report::Document> BuildReminderReport(ModuleContext& ctx, int year, int month)
{
    AutoPromptParams build;
    build.userId = ctx.userId();
    build.year = year;
    build.month = month;
    // The prompt list is built first because the report is made from it for the same user and
    // period; a cancel gives no document.
    if (BuildPromptList(ctx.db, build, ctx.progress).cancelled)
        return std::nullopt;
    AutoPromptReportParams p;
    p.userId = ctx.userId();
    p.companyHeading = ctx.request.companyName;
    p.landscape = ctx.request.option2 == QLatin1String("L");
    p.withoutChildCareLeave = Variants::ofOption(ctx.request.option2).philippineLayout;
    p.year = year;
    p.month = month;
    report::PreparedReport prepared = AutoPromptReport(ctx.db, p);
    // Paper is chosen here for portrait alone: A4 if the printer's default paper is A4, otherwise
    // Letter.
    if (!p.landscape)
        prepared.report.page.paper =
            DefaultPaperName(int(ctx.request.printerIndex)) == QLatin1String("A4") ? report::Paper::A4 : report::Paper::Letter;
    return report::layout(prepared);
}

void ShowRemindersQuietly(ModuleContext& ctx, const ReportViewer& view)
{
    ui::runAction(ctx.prompt, [&] {
        const std::optional<report::Document> doc = BuildReminderReport(ctx, ctx.year(), ctx.month());
        // The count is taken after the build so that it reflects the new list. With nothing to
        // remind of, or after a cancel, no window opens.
        if (doc && MainReminderCount(ctx.db, ctx.userId()) > 0)
            ShowReport(*doc, view, nullptr);
    });
}

TFormAuto::TFormAuto(ModuleContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("TFormAuto"));
    setWindowTitle(QStringLiteral("Auto prompting Setup Table"));
    auto* top = new QVBoxLayout(this);
    auto* bar = new QFormLayout;
    wwDBComboBoxType = new QComboBox(this);
    wwDBComboBoxType->setObjectName(QStringLiteral("wwDBComboBoxType"));
    wwDBComboBoxType->addItems({QStringLiteral("Service Year award"), QStringLiteral("Free Field"), QStringLiteral("Other")});
    wwDBComboBoxType->setCurrentIndex(-1);
    bar->addRow(QStringLiteral("Selection"), wwDBComboBoxType);
    ComboBoxPeriod = new QComboBox(this);
    ComboBoxPeriod->setObjectName(QStringLiteral("ComboBoxPeriod"));
    ComboBoxPeriod->setEditable(true);
    ComboBoxPeriod->lineEdit()->setMaxLength(6);
    // Room for the whole list, two years of twelve periods.
    ComboBoxPeriod->setMaxVisibleItems(24);
    bar->addRow(QStringLiteral("Cut Off Period"), ComboBoxPeriod);
    top->addLayout(bar);

    wwDBGrid1 = new QTableWidget(0, ColumnCount, this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDBGrid1->installEventFilter(this);
    top->addWidget(wwDBGrid1, 1);

    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("&Preview"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // In a QDialog, Enter can press an auto-default button; switching that off keeps Enter in the
    // grid from starting a preview.
    for (QPushButton* b : {Button1, btnClose})
        b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(btnClose);
    top->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TFormAuto::Button1Click);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // activated is sent for a choice by the user and not for setCurrentIndex, so selectFamily can
    // set the combo without calling itself.
    connect(wwDBComboBoxType, &QComboBox::activated, this, &TFormAuto::selectFamily);
    connect(wwDBGrid1, &QTableWidget::cellChanged, this, &TFormAuto::cellEdited);

    // The periods of the login year and the next one.
    const int year = int(ctx_.period() / 100);
    // The period is a number of the form yyyymm, so 202411 gives year 2024 and the entries run
    // through 2024 and 2025.
    for (int y = year; y <= year + 1; ++y)
        for (int m = 1; m <= 12; ++m)
            ComboBoxPeriod->addItem(PeriodText(y, m));
    ComboBoxPeriod->setEditText(QString::number(ctx_.period()));

    // Seeding comes before the first fill, so rules stored by it can already appear in the grid.
    ui::runAction(ctx_.prompt, [&] { SeedAutoPromptRules(ctx_.db); });
    reloadRows(true);
}

void TFormAuto::selectFamily(int index)
{
    if (index < 0 || index > 2)
        return;
    // Has to come before family_ changes, because cellEdited uses family_ to decide which columns
    // to read; a pending edit belongs to the old family.
    commitEditor();
    family_ = QString::fromLatin1(kFamilies[index]);
    if (wwDBComboBoxType->currentIndex() != index)
        wwDBComboBoxType->setCurrentIndex(index);
    reloadRows();
}

void TFormAuto::reloadRows(bool titledBeforeSelection)
{
    const bool awards = family_ == QLatin1String("SVS");
    QStringList titles{QStringLiteral("REPLINE"), QStringLiteral("DESCRIPTION"), QStringLiteral("ENABLED"),
                       QStringLiteral("Months\nIn Advance"), QStringLiteral("Service\nYear"), QStringLiteral("FIELDNAME"),
                       QStringLiteral("DATABASENAME")};
    if (titledBeforeSelection)
        titles[ColValue] = QStringLiteral("Parameter \nValue");
    // Outside the awards the months column is hidden and the value column takes over its title, so
    // the number typed there goes into the rule's value and not into prdMth.
    if (!awards) {
        titles[ColCode] = QStringLiteral("REPCODE");
        titles[ColValue] = QStringLiteral("Months\nIn Advance");
    }
    // Creating and filling items sends cellChanged, which would otherwise store rules in the
    // middle of the fill.
    filling_ = true;
    wwDBGrid1->setRowCount(0);
    wwDBGrid1->setHorizontalHeaderLabels(titles);
    wwDBGrid1->setColumnHidden(ColMonths, !awards);
    wwDBGrid1->setColumnHidden(ColField, awards);
    wwDBGrid1->setColumnHidden(ColTable, awards);
    const int cw = fontMetrics().averageCharWidth();
    // Widths in average characters, in the order of the Column enum; a new column needs an entry
    // here and in titles.
    const int widths[] = {8, awards ? 40 : 48, 8, titledBeforeSelection ? 10 : 11, awards ? (titledBeforeSelection ? 11 : 10) : 13,
                          20, 30};
    for (int c = 0; c < ColumnCount; ++c)
        wwDBGrid1->setColumnWidth(c, widths[c] * cw + 12);
    // Cleared first, so a failed load leaves an empty grid and an empty list instead of rules from
    // the previous family.
    rules_.clear();
    ui::runAction(ctx_.prompt, [&] { rules_ = AutoPromptRules(ctx_.db, family_); });
    wwDBGrid1->setRowCount(int(rules_.size()));
    for (int r = 0; r < rules_.size(); ++r) {
        const AutoPromptRule& rule = rules_.at(r);
        auto* code = new QTableWidgetItem(rule.repCode);
        code->setData(kRuleRid, rule.rid);
        wwDBGrid1->setItem(r, ColCode, code);
        wwDBGrid1->setItem(r, ColDesc, new QTableWidgetItem(rule.repDesc));
        auto* on = new QTableWidgetItem;
        // The cell can be ticked but not typed into, since the state is read from the check box
        // and not from text.
        on->setFlags((on->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        on->setCheckState(rule.enabled ? Qt::Checked : Qt::Unchecked);
        wwDBGrid1->setItem(r, ColEnabled, on);
        wwDBGrid1->setItem(r, ColMonths, new QTableWidgetItem(QString::number(rule.prdMth)));
        wwDBGrid1->setItem(r, ColValue, new QTableWidgetItem(QString::number(rule.value)));
        wwDBGrid1->setItem(r, ColField, new QTableWidgetItem(rule.fieldName));
        wwDBGrid1->setItem(r, ColTable, new QTableWidgetItem(rule.databaseName));
    }
    filling_ = false;
}

void TFormAuto::appendRow()
{
    // A refused edit makes cellEdited reload the grid, so this comes before the row count is taken
    // below.
    commitEditor();
    const AutoPromptRule fresh = NewAutoPromptRule(family_);
    filling_ = true;
    const int r = wwDBGrid1->rowCount();
    wwDBGrid1->insertRow(r);
    auto* code = new QTableWidgetItem;
    code->setData(kRuleRid, qint64(0));
    wwDBGrid1->setItem(r, ColCode, code);
    wwDBGrid1->setItem(r, ColDesc, new QTableWidgetItem);
    auto* on = new QTableWidgetItem;
    on->setFlags((on->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    on->setCheckState(Qt::Unchecked);
    wwDBGrid1->setItem(r, ColEnabled, on);
    wwDBGrid1->setItem(r, ColMonths, new QTableWidgetItem(QStringLiteral("0")));
    wwDBGrid1->setItem(r, ColValue, new QTableWidgetItem(QStringLiteral("0")));
    wwDBGrid1->setItem(r, ColField, new QTableWidgetItem(fresh.fieldName));
    wwDBGrid1->setItem(r, ColTable, new QTableWidgetItem(fresh.databaseName));
    // Keeps the list as long as the grid; without it cellEdited would ignore the new row as out of
    // range.
    rules_.append(fresh);
    filling_ = false;
    wwDBGrid1->setCurrentCell(r, ColCode);
}

void TFormAuto::cellEdited(int row, int column)
{
    Q_UNUSED(column);
    // Skips changes made by the code itself and rows that have no rule behind them.
    if (filling_ || row < 0 || row >= rules_.size())
        return;
    // Works on a copy, so rules_ keeps the last stored state if the input is refused or saving
    // fails. The whole row is read again on every edit, so a description typed before the code is
    // picked up once the code is there.
    AutoPromptRule rule = rules_.at(row);
    auto cell = [&](int c) { return wwDBGrid1->item(row, c) ? wwDBGrid1->item(row, c)->text().trimmed() : QString(); };
    rule.repCode = cell(ColCode).toUpper();
    rule.repDesc = cell(ColDesc);
    rule.enabled = wwDBGrid1->item(row, ColEnabled) && wwDBGrid1->item(row, ColEnabled)->checkState() == Qt::Checked;
    // For awards these two columns are hidden, and the rule keeps the names it already has.
    if (family_ != QLatin1String("SVS")) {
        rule.fieldName = cell(ColField).toUpper().left(20);
        rule.databaseName = cell(ColTable).toUpper().left(30);
    }
    // A row is stored once it has its code.
    if (rule.repCode.isEmpty())
        return;
    const bool ok = ui::runAction(ctx_.prompt, [&] {
        bool number = false;
        // A blank cell counts as 0; other text has to be a whole number.
        rule.prdMth = cell(ColMonths).isEmpty() ? 0 : cell(ColMonths).toInt(&number);
        if (!cell(ColMonths).isEmpty() && !number)
            throw InputError(QStringLiteral("'%1' is not a valid integer value").arg(cell(ColMonths)));
        rule.value = cell(ColValue).isEmpty() ? 0 : cell(ColValue).toDouble(&number);
        if ((!cell(ColValue).isEmpty() && !number) || rule.value < 0 || rule.value >= 100)
            throw InputError(QStringLiteral("'%1' is not a valid floating point value").arg(cell(ColValue)));
        // The id returned by the save replaces the 0 of a new rule, so the next edit of this row
        // is saved under that id.
        rule.rid = SaveAutoPromptRule(ctx_.db, rule);
    });
    if (!ok) {
        // Puts the stored values back in place of the refused text; rows that were not stored yet
        // leave the grid too.
        reloadRows();
        return;
    }
    rules_[row] = rule;
    // Writing the upper-case and shortened texts back sends cellChanged again; the flag keeps that
    // from saving the rule a second time.
    filling_ = true;
    // The code item needs no null test here, since a missing one reads as an empty code and has
    // returned above.
    wwDBGrid1->item(row, ColCode)->setData(kRuleRid, rule.rid);
    wwDBGrid1->item(row, ColCode)->setText(rule.repCode);
    if (wwDBGrid1->item(row, ColField))
        wwDBGrid1->item(row, ColField)->setText(rule.fieldName);
    if (wwDBGrid1->item(row, ColTable))
        wwDBGrid1->item(row, ColTable)->setText(rule.databaseName);
    filling_ = false;
}

void TFormAuto::Button1Click()
{
    // An edit still open in the grid is stored first, so the report is built with it.
    commitEditor();
    ui::runAction(ctx_.prompt, [&] {
        const QString period = ComboBoxPeriod->currentText().trimmed();
        bool okYear = false, okMonth = false;
        const int year = period.left(4).toInt(&okYear), month = period.mid(4, 2).toInt(&okMonth);
        // "202403" splits into 2024 and 3. The length test is needed because "20243" would also
        // give a valid year and month.
        if (period.size() != 6 || !okYear || !okMonth || month < 1 || month > 12)
            throw InputError(QStringLiteral("'%1' is not a valid integer value").arg(period));
        if (const std::optional<report::Document> doc = BuildReminderReport(ctx_, year, month))
            ShowReport(*doc, viewer_, this);
    });
}

void TFormAuto::commitEditor()
{
    // Moving the current cell away makes the view commit its open editor, which sends cellChanged
    // and so runs cellEdited before this returns. Without a pending edit nothing is stored.
    if (wwDBGrid1)
        wwDBGrid1->setCurrentIndex(QModelIndex());
}

bool TFormAuto::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == wwDBGrid1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert) {
        appendRow();
        // Returning true ends the handling of the key here, so the grid does not process Insert
        // itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormAuto::done(int result)
{
    // A rule still being typed is stored before the form goes.
    commitEditor();
    QDialog::done(result);
}

} // namespace velto::module
