/*
 * Collects the choices for an advance run, then starts the run or clears its records. The
 * constructor loads the code lists and the stored set-up into four tabs, and setup() and
 * selection() turn the widgets back into plain values. The query button lists employees for the
 * ticked departments and cost centres, and those ticked there become the run's exclusions. Both
 * processing and clearing first ask CheckAdvanceCycle() whether the cycle allows it.
 */
#include "payrun/forms/TFormInit_Advance.h"

#include "common/session/session.h"
#include "payrun/pay_run_start.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace velto::payrun {

namespace {

// Builds one tab and hands its list back through the reference, so the form can read the ticks
// later. The code is also stored as item data, because the text shown joins code and description:
// "HR" with "Personnel" reads "HR  Personnel", yet advanceChecked() must return "HR".
QWidget* advanceCodePage(QWidget* parent, QListWidget*& list, const char* name,
                         const QList<QPair<QString, QString>>& codes, const char* allName)
{
    auto* page = new QWidget(parent);
    list = new QListWidget(page);
    list->setObjectName(QLatin1String(name));
    for (const auto& [code, desc] : codes) {
        auto* item = new QListWidgetItem(code + QStringLiteral("  ") + desc, list);
        item->setData(Qt::UserRole, code);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    auto* all = new QCheckBox(QStringLiteral("Selected All?"), page);
    all->setObjectName(QLatin1String(allName));
    // The list is the connection's context object, so the connection ends with it and the captured
    // pointer is not used afterwards. The link is one way: changing a single item leaves the box
    // as it is.
    QObject::connect(all, &QCheckBox::toggled, list, [list](bool on) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
    auto* l = new QVBoxLayout(page);
    l->addWidget(list);
    l->addWidget(all);
    return page;
}

QStringList advanceChecked(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            out << list->item(i)->data(Qt::UserRole).toString();
    return out;
}

} // namespace

TFormInit_Advance::TFormInit_Advance(RunFormContext ctx, QWidget* parent)
    : RunFormBase(std::move(ctx), parent)
{
    common::Session& s = ctx_.session;
    setObjectName(QStringLiteral("FormInit_Advance"));
    setWindowTitle(QStringLiteral("Process Advance Run") + QStringLiteral(" for Period ") + s.EditPeriod);

    // Declared outside the action so that the tabs can be built from whatever was read, even if a
    // read stops early.
    QList<QPair<QString, QString>> deps, csts;
    AdvanceSetup a;
    ui::runAction(ctx_.prompt, [&] {
        deps = AdvanceCodeList(s.database(), QStringLiteral("DEP"));
        csts = AdvanceCodeList(s.database(), QStringLiteral("CST"));
        a = ReadAdvanceSetup(s.database());
    });
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->addTab(advanceCodePage(pages_, departments_, "gridDepartment", deps, "CheckBox1"), QStringLiteral("Department"));
    pages_->addTab(advanceCodePage(pages_, costCentres_, "gridCostCentre", csts, "CheckBox2"), QStringLiteral("Cost Centre"));
    auto* exclusion = new QWidget(pages_);
    // Starts empty; BitBtn2Click() fills it when the user asks for the query.
    exclusions_ = new QListWidget(exclusion);
    exclusions_->setObjectName(QStringLiteral("gridExclusion"));
    auto* query = new QPushButton(QStringLiteral("&Query"), exclusion);
    query->setObjectName(QStringLiteral("BitBtn2"));
    auto* search = new QLineEdit(exclusion);
    search->setObjectName(QStringLiteral("edtSearch"));
    search->setPlaceholderText(QStringLiteral("Search "));
    auto* el = new QVBoxLayout(exclusion);
    el->addWidget(search);
    el->addWidget(exclusions_);
    el->addWidget(query);
    pages_->addTab(exclusion, QStringLiteral("Exclusion"));

    auto* setupPage = new QWidget(pages_);
    auto* form = new QFormLayout(setupPage);
    advanceCode_ = new QLineEdit(a.advanceCode, setupPage);
    advanceCode_->setObjectName(QStringLiteral("ADVCODE"));
    amount_ = new QLineEdit(a.amount.toString(2), setupPage);
    amount_->setObjectName(QStringLiteral("ADVANCE_AMOUNT"));
    form->addRow(QStringLiteral("Advance Code"), advanceCode_);
    form->addRow(QStringLiteral("Amount"), amount_);
    // setup() reads exactly these five fields back by position, so the two loops must keep the
    // same count and order.
    for (int i = 0; i < 5; ++i) {
        auto* e = new QLineEdit(a.deductionCodes.value(i), setupPage);
        e->setObjectName(QStringLiteral("DEDCODE%1").arg(i + 1));
        deductionCodes_.append(e);
        form->addRow(QStringLiteral("Deduction Code %1").arg(i + 1), e);
    }
    pages_->addTab(setupPage, QStringLiteral("Setup"));

    process_ = new QPushButton(QStringLiteral("&Process"), this);
    process_->setObjectName(QStringLiteral("BitBtn1"));
    clear_ = new QPushButton(QStringLiteral("&Clear Record"), this);
    clear_->setObjectName(QStringLiteral("BitBtnClear"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BitBtnClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clear_);
    buttons->addStretch();
    buttons->addWidget(process_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);

    // Matches from the start of the text and by case. An entry begins with the name, so the search
    // finds names, not codes; without a match the current item stays.
    connect(search, &QLineEdit::textChanged, this, [this](const QString& text) {
        const auto found = exclusions_->findItems(text, Qt::MatchStartsWith | Qt::MatchCaseSensitive);
        if (!found.isEmpty())
            exclusions_->setCurrentItem(found.first());
    });
    connect(query, &QPushButton::clicked, this, &TFormInit_Advance::BitBtn2Click);
    connect(process_, &QPushButton::clicked, this, &TFormInit_Advance::BitBtn1Click);
    connect(clear_, &QPushButton::clicked, this, &TFormInit_Advance::BitBtnClearClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // Starts as true so that a check which could not be completed does not also report a missing
    // year.
    bool year = true;
    ui::runAction(ctx_.prompt, [&] { year = HasYearParameters(s.TableCoSetup(), s.PeriodYear); });
    if (!year) {
        ctx_.prompt.info(QStringLiteral("Database Year not defined ! "));
        // The dialog is not shown yet while its constructor runs, so a direct reject() would not
        // keep it from opening. The timer puts the call off until the event loop runs.
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

AdvanceSetup TFormInit_Advance::setup() const
{
    AdvanceSetup a;
    a.advanceCode = advanceCode_->text().trimmed();
    // Text that is not an amount counts as zero.
    a.amount = Money::parse(amount_->text()).value_or(Money());
    for (int i = 0; i < 5; ++i)
        a.deductionCodes[i] = deductionCodes_.at(i)->text().trimmed();
    return a;
}

AdvanceSelection TFormInit_Advance::selection() const
{
    AdvanceSelection sel;
    sel.departments = advanceChecked(departments_);
    sel.costCentres = advanceChecked(costCentres_);
    sel.excluded = advanceChecked(exclusions_);
    return sel;
}

void TFormInit_Advance::BitBtn2Click()
{
    const AdvanceSelection sel = selection();
    ui::runAction(ctx_.prompt, [&] {
        // The rows are read before the list is cleared, so a failing query leaves the old entries
        // in place. A successful one rebuilds them unticked, and earlier exclusions have to be
        // ticked again.
        const auto rows = AdvanceExclusionCandidates(ctx_.session.database(), sel);
        exclusions_->clear();
        for (const auto& [code, name] : rows) {
            auto* item = new QListWidgetItem(name + QStringLiteral("  ") + code, exclusions_);
            item->setData(Qt::UserRole, code);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    });
}

void TFormInit_Advance::BitBtn1Click()
{
    // The regular cycles are refused with the form left open.
    if (!ui::runAction(ctx_.prompt, [&] { CheckAdvanceCycle(ctx_.session.EditCycle); }))
        return;
    const AdvanceSetup a = setup();
    const AdvanceSelection sel = selection();
    ui::runAction(ctx_.prompt, [&] {
        // Opened inside the action so that a failure to start is handled like a failure of the
        // run. endRun() stands outside, so it follows in both cases, and the form then closes.
        RunStart r = runStart();
        lastResult_ = RunAdvance(r, a, sel);
    });
    endRun();
    accept();
}

// Has two ways to stop: a refused cycle leaves the form open, while any answer other than Yes
// closes it as cancelled with nothing cleared.
void TFormInit_Advance::BitBtnClearClick()
{
    if (!ui::runAction(ctx_.prompt, [&] { CheckAdvanceCycle(ctx_.session.EditCycle); }))
        return;
    if (ctx_.prompt.ask(QStringLiteral("Clear Record ?"), {ui::Button::Yes, ui::Button::No}, ui::Button::Yes,
                        ui::Icon::Information)
        != ui::Button::Yes) {
        reject();
        return;
    }
    ui::runAction(ctx_.prompt, [&] {
        RunStart r = runStart();
        ClearAdvance(r);
    });
    endRun();
    accept();
}

} // namespace velto::payrun
