/*
 * Collects the cycle, periods, codes and grouping of the allowance and deduction report, or of its
 * diem variant, and previews the result. The constructor builds the widgets and then connects
 * them, params() reads them into AllowanceCheckParams, and preview() hands that to
 * AllowanceCheckReport and on to layout and display. Some choices depend on others:
 * cycleChanged(), applyDetailedRule() and the handler of detailed_ disable or hide widgets.
 * Visibility is part of the state, since params() drops several choices when their widget is
 * hidden, so code that hides a widget can also change the report.
 */
#include "reports/checking/forms/TRptParamAllwDedChk.h"

#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace velto::reports {

namespace {

QCheckBox* boxOf(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QCheckBox(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QComboBox* listOf(QWidget* parent, const char* name, const std::vector<std::pair<const char*, const char*>>& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    for (const auto& [text, value] : items)
        c->addItem(QString::fromLatin1(text), QString::fromLatin1(value));
    return c;
}

QComboBox* typedOf(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    // Text confirmed with Enter stays in the field but is not added to the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

} // namespace

TRptParamAllwDedChk::TRptParamAllwDedChk(db::Database& db, ReportSession session, ui::Prompt& prompt,
                                         AllowanceCheckFormOptions options, QWidget* parent)
    : QDialog(parent), db_(db), session_(std::move(session)), prompt_(prompt), options_(std::move(options))
{
    setObjectName(QStringLiteral("TRptParamAllwDedChk"));
    setWindowTitle(QStringLiteral("Allowance/Deduction Checking"));

    auto* cycleBox = new QGroupBox(QStringLiteral("Select Pay Cycle"), this);
    cycleBox->setObjectName(QStringLiteral("RadioGroup1"));
    auto* cycleLayout = new QGridLayout(cycleBox);
    cycle_ = new QButtonGroup(this);
    cycleItems_ = AllowanceCheckCycleItems(session_.claimCycles);
    for (int i = 0; i < cycleItems_.size(); ++i) {
        auto* b = new QRadioButton(cycleItems_[i], cycleBox);
        b->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
        // The id is the item's position, so checkedId() can index cycleItems_ in params() and be
        // compared in cycleChanged().
        cycle_->addButton(b, i);
        // Fills columns of seven from the top: item 8 lands in row 1, column 1.
        cycleLayout->addWidget(b, i % 7, i / 7);
    }
    special_ = boxOf(this, "CheckBoxSpecial", "Included Special");
    bonus_ = boxOf(this, "CheckBoxBonus", "Included Bonus");

    periodFrom_ = typedOf(this, "wwDBComboBoxFromPeriod");
    periodTo_ = typedOf(this, "wwDBComboBoxToPeriod");
    // Without a login year the first four characters of the period serve: "202403" gives "2024".
    // params() repeats this rule so that the report uses the same year as these lists; change both
    // together.
    const QString year = options_.loginYear.isEmpty() ? options_.period.left(4) : options_.loginYear;
    for (QComboBox* c : {periodFrom_, periodTo_}) {
        for (int m = 1; m <= 12; ++m)
            c->addItem(year + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
        c->lineEdit()->setMaxLength(6);
        // Set as text, not by index, since the period may lie outside the twelve months listed,
        // for example "202312" when the year is "2024".
        c->setEditText(options_.period);
    }
    codeFrom_ = typedOf(this, "wwDBLookupComboFromCode");
    codeTo_ = typedOf(this, "wwDBLookupComboToCode");
    ui::runAction(prompt_, [&] {
        const QList<AllowanceCheckCode> codes = AllowanceCheckReport(db_, session_).codes(year);
        for (QComboBox* c : {codeFrom_, codeTo_}) {
            for (const AllowanceCheckCode& code : codes)
                c->addItem(code.code + QStringLiteral("  ") + code.description, code.code);
            // Codes are typed in upper case.
            c->lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^a-z]*")), c));
        }
        // Only the code goes into the field, not the whole line "A01  MEAL", so params() finds no
        // matching line and uses the text itself. With no codes both fields stay empty.
        if (!codes.isEmpty()) {
            codeFrom_->setEditText(codes.first().code);
            codeTo_->setEditText(codes.last().code);
        }
    });

    group2Label_ = new QLabel(QStringLiteral("2nd Group by "), this);
    group2Label_->setObjectName(QStringLiteral("Label3"));
    group2_ = listOf(this, "wwDBComboBox1",
                     {{"Department", "DEPARTMENT_CODE"}, {"Cost Centre", "COST_CENTRE_CODE"}, {"Company ", "COMPANY_CODE"},
                      {"NA", "NA"}});
    // Position 3 is "NA" in this list and position 4 is "NA" in the next; both numbers must follow
    // a change of the items.
    group2_->setCurrentIndex(3);
    group3_ = listOf(this, "wwDBComboBox2",
                     {{"Department", "DEPARTMENT_CODE"}, {"Cost Centre", "COST_CENTRE_CODE"}, {"Company ", "COMPANY_CODE"},
                      {"Section", "SECTION_CODE"}, {"NA", "NA"}});
    group3_->setCurrentIndex(4);
    order_ = listOf(this, "wwDBComboBox3", {{"Employee Name", "EMP_NAME"}, {"Employee No", "EMP_NO"}});
    detailed_ = boxOf(this, "CheckBoxDetailed", "Print Detailed format");
    newPageCode_ = boxOf(this, "CheckBoxCode", "Newpage after each Code ?");
    newPageGroup_ = boxOf(this, "CheckBoxGroup", "Newpage after each group ?");
    codeFirst_ = boxOf(this, "CheckBoxAllw", "1st Group by Allowance/Deduction ?");
    excludeFund_ = boxOf(this, "CheckBoxFund", "Excludes Community Fund?");

    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(cycleBox, row, 0, 1, 2);
    auto* boxes = new QVBoxLayout;
    boxes->addWidget(special_);
    boxes->addWidget(bonus_);
    grid->addLayout(boxes, row++, 2);
    // Shares row by reference: a call fills one grid line and moves on to the next. A null b
    // leaves the third column empty.
    auto pair = [&](const char* label, QWidget* a, QWidget* b) {
        grid->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
        grid->addWidget(a, row, 1);
        if (b)
            grid->addWidget(b, row, 2);
        ++row;
    };
    pair("From Period", periodFrom_, periodTo_);
    pair("From Code", codeFrom_, codeTo_);
    grid->addWidget(group2Label_, row, 0);
    grid->addWidget(group2_, row++, 1);
    pair("3rd Group by", group3_, nullptr);
    pair("Order by", order_, nullptr);
    for (QCheckBox* b : {detailed_, newPageCode_, newPageGroup_, codeFirst_, excludeFund_})
        grid->addWidget(b, row++, 0, 1, 3);
    auto* previewButton = new QPushButton(QStringLiteral("Preview"), this);
    previewButton->setObjectName(QStringLiteral("BitBtn2"));
    previewButton->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(previewButton);
    buttons->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
    // Ties the dialog to its layout's size hint, so it shrinks and grows as the handlers below
    // hide and show choices.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // These stay hidden for the life of a diem dialog; the handlers below test options_.diem so
    // that they don't bring them back.
    if (options_.diem)
        for (QWidget* w : std::initializer_list<QWidget*>{group2_, group2Label_, detailed_, newPageGroup_, codeFirst_})
            w->hide();

    connect(cycle_, &QButtonGroup::idClicked, this, [this](int) { cycleChanged(); });
    // The detailed format takes away the second group and its page break. Once hidden they read as
    // "NA" and false in params(), whatever they still hold.
    connect(detailed_, &QCheckBox::toggled, this, [this](bool on) {
        group2_->setHidden(on || options_.diem);
        group2Label_->setHidden(on || options_.diem);
        newPageGroup_->setHidden(on || options_.diem);
    });
    connect(codeFirst_, &QCheckBox::clicked, this, [this] { applyDetailedRule(); });
    connect(excludeFund_, &QCheckBox::clicked, this, [this] { applyDetailedRule(); });
    // setChecked() does not emit clicked, so the detailed rule must be applied here by hand.
    // Picking "Section" ticks codeFirst_ and hides detailed_; going back to "NA" unticks it and,
    // outside the diem variant, shows detailed_ again. The starting index was set before this
    // connection and does not run it.
    connect(group3_, &QComboBox::currentIndexChanged, this, [this] {
        codeFirst_->setChecked(group3_->currentData().toString() != QLatin1String("NA"));
        applyDetailedRule();
    });
    connect(previewButton, &QPushButton::clicked, this, [this] { preview(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // button() returns null for an unknown id, so the cycle list must have at least two items.
    // setChecked() does not emit idClicked, hence the direct call of cycleChanged() that follows.
    cycle_->button(options_.loginCycle == QLatin1String("M") ? 0 : 1)->setChecked(true);
    cycleChanged();
}

void TRptParamAllwDedChk::cycleChanged()
{
    const int i = cycle_->checkedId();
    // The include boxes apply to positions 0, 1 and 5, which depend on the order of
    // AllowanceCheckCycleItems. For other positions the boxes are also unticked, so that params()
    // can't carry a tick over from an earlier cycle; coming back does not restore it.
    const bool boxes = i == 0 || i == 1 || i == 5;
    for (QCheckBox* b : {special_, bonus_}) {
        b->setEnabled(boxes);
        if (!boxes)
            b->setChecked(false);
    }
}

void TRptParamAllwDedChk::applyDetailedRule()
{
    // Hiding detailed_ leaves its tick in place: params() ignores it meanwhile, and it counts
    // again when the box returns.
    if (!options_.diem)
        detailed_->setHidden(codeFirst_->isChecked());
}

// The tests below use isHidden(), which is true for a widget hidden itself but not for one whose
// dialog is still unshown. isVisible() would drop these choices when params() is called before
// exec().
AllowanceCheckParams TRptParamAllwDedChk::params() const
{
    AllowanceCheckParams p;
    p.cycle.index = cycle_->checkedId();
    // With no button checked the id is -1 and the text is empty.
    p.cycle.itemText = p.cycle.index >= 0 ? cycleItems_.value(p.cycle.index) : QString();
    p.cycle.special = special_->isChecked();
    p.cycle.bonus = bonus_->isChecked();
    p.periodFrom = periodFrom_->currentText().trimmed();
    p.periodTo = periodTo_->currentText().trimmed();
    // A chosen line stands for its code; a typed code as typed.
    auto code = [](const QComboBox* c) {
        // The line "A01  MEAL" gives "A01" from its data; typed "A01 " matches no line and is
        // trimmed to "A01".
        const int i = c->findText(c->currentText());
        return i >= 0 ? c->itemData(i).toString() : c->currentText().trimmed().toUpper();
    };
    p.codeFrom = code(codeFrom_);
    p.codeTo = code(codeTo_);
    // A hidden choice does not apply.
    p.group2 = group2_->isHidden() ? QStringLiteral("NA") : group2_->currentData().toString();
    // group3_ is not hidden in the diem variant, so the option itself decides here instead of a
    // hidden test.
    p.group3 = options_.diem ? QStringLiteral("NA") : group3_->currentData().toString();
    p.orderByName = order_->currentData().toString() == QLatin1String("EMP_NAME");
    p.detailed = !detailed_->isHidden() && detailed_->isChecked();
    p.newPagePerCode = newPageCode_->isChecked();
    p.newPagePerGroup = !newPageGroup_->isHidden() && newPageGroup_->isChecked();
    p.codeFirst = !codeFirst_->isHidden() && codeFirst_->isChecked();
    p.excludeFund = excludeFund_->isChecked();
    p.diem = options_.diem;
    p.loginYear = options_.loginYear.isEmpty() ? options_.period.left(4) : options_.loginYear;
    return p;
}

void TRptParamAllwDedChk::preview()
{
    ui::runAction(prompt_, [this] {
        // If building or laying out throws, lastDocument_ still holds the earlier preview.
        const report::PreparedReport prepared = AllowanceCheckReport(db_, session_).build(params());
        lastDocument_ = report::layout(prepared);
        report::show(*lastDocument_, options_.viewer, this);
    });
}

} // namespace velto::reports
