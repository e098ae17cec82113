/*
 * Builds a tabbed dialog over SCALETBL with one action button whose caption and effect follow the
 * page shown. The year and scale of the first page become a key range on table_, and the record
 * controller shows the rows of that range in the grid. The other pages just collect parameters,
 * which runAction hands to the functions of salary_scale.h. Both loading and acting first post a
 * row still being edited, and a started action ends by reloading the grid. The transaction depth
 * noted at construction is the level done() returns to on closing.
 */
#include "setup/TFormScale.h"

#include "common/session/menu_access.h"
#include "common/session/session.h"
#include "common/sql/employee_sql.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/report/output.h"
#include "platform/ui/boundary.h"
#include "platform/ui/data/lookup.h"
#include "platform/ui/data/record_controller.h"
#include "platform/ui/dialog_progress.h"
#include "platform/ui/prompt.h"
#include "setup/salary_scale.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace velto::setup {

namespace {

// The values are tab positions and must follow the order of the addTab calls in the constructor.
// They are compared with currentIndex() and passed to setTabVisible. Hiding a tab does not
// renumber the others, so ReportPage stays 3 for a user who sees two pages.
enum Page { SchedulePage = 0, InitializePage = 1, IncrementPage = 2, ReportPage = 3 };

// The mask admits digits only, but text() leaves out unfilled positions, so a half-typed year
// reads as "202". Code that needs a full year has to check the length, as loadSchedule does.
QLineEdit* yearEdit(const QString& year, const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(year, parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(4);
    e->setInputMask(QStringLiteral("9999"));
    return e;
}

// Shared by the "Schedule" and "Initialize Schedule" pages, so that both ways of making steps have
// the same limits and default.
QSpinBox* stepsBox(const char* name, QWidget* parent)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(1, kMaxScheduleSteps);
    s->setValue(kDefaultScheduleSteps);
    return s;
}

QDateEdit* dateEdit(const char* name, QWidget* parent)
{
    auto* d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

} // namespace

TFormScale::TFormScale(common::Session& session, ui::Prompt& prompt, const ui::RecordRights& rights,
                       ui::Progress* progress, QWidget* parent)
    : QDialog(parent), session_(session), prompt_(prompt), rights_(rights), progress_(progress)
{
    setObjectName(QStringLiteral("FormScale"));
    setWindowTitle(QStringLiteral("Salary Scale Table"));
    // The rest of the form uses progress_ alone. It points either to the caller's object, which
    // must then outlive the form, or to the one held by ownProgress_.
    if (!progress_) {
        ownProgress_ = std::make_unique<ui::DialogProgress>(this);
        progress_ = ownProgress_.get();
    }
    db::Database& db = session_.database();
    // The caller may already have transactions open. Their depth is kept so that done() undoes
    // just what was opened above it.
    openDepth_ = db.transactionDepth();
    // One source serves three boxes: the schedule's scale and both ends of the report's range.
    scales_ = std::make_unique<ui::LookupSource>(db, ui::LookupDef::codeCategory(QStringLiteral("SAL")));
    progressions_ = std::make_unique<ui::LookupSource>(db, ui::LookupDef::codeCategory(QStringLiteral("PRO")));
    // The session's period year is the starting value of all four year fields. After that they are
    // independent: changing the year on one page does not change it on another.
    const QString year = session_.PeriodYear;

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));

    // "Schedule"
    auto* schedule = new QWidget(pages_);
    auto* sf = new QFormLayout;
    scale_ = new ui::LookupBox(schedule);
    scale_->setObjectName(QStringLiteral("EditScale"));
    scale_->setSource(scales_.get());
    sf->addRow(QStringLiteral("Salary range (scale)"), scale_);
    steps_ = stepsBox("EditSteps", schedule);
    sf->addRow(QStringLiteral("Steps No#"), steps_);
    year_ = yearEdit(year, "EditYear", schedule);
    sf->addRow(QStringLiteral("Year"), year_);
    grid_ = new QTableView(schedule);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->horizontalHeader()->setStretchLastSection(true);
    auto* sl = new QVBoxLayout(schedule);
    sl->addLayout(sf);
    sl->addWidget(grid_, 1);
    pages_->addTab(schedule, QStringLiteral("Schedule"));

    // "Initialize Schedule"
    auto* init = new QWidget(pages_);
    auto* inf = new QFormLayout(init);
    initYear_ = yearEdit(year, "EditInitYear", init);
    inf->addRow(QStringLiteral("Year"), initYear_);
    initSteps_ = stepsBox("EditInitSteps", init);
    inf->addRow(QStringLiteral("Steps No#"), initSteps_);
    pages_->addTab(init, QStringLiteral("Initialize Schedule"));

    // "Global Salary Increment"
    auto* incr = new QWidget(pages_);
    auto* gf = new QFormLayout(incr);
    option_ = new QComboBox(incr);
    option_->setObjectName(QStringLiteral("ComboOption"));
    option_->addItems({QStringLiteral("Update Career Record"), QStringLiteral("Remove Career Record")});
    gf->addRow(QStringLiteral("Option "), option_);
    progression_ = new ui::LookupBox(incr);
    progression_->setObjectName(QStringLiteral("EditProgression"));
    progression_->setSource(progressions_.get());
    gf->addRow(QStringLiteral("Progression Code"), progression_);
    effective_ = dateEdit("EditEffectiveDate", incr);
    gf->addRow(QStringLiteral("Increment Effective Date"), effective_);
    paid_ = dateEdit("EditPaidDate", incr);
    gf->addRow(QStringLiteral("Increment Paid Date"), paid_);
    incrementYear_ = yearEdit(year, "EditIncrementYear", incr);
    gf->addRow(QStringLiteral("Schedule Year"), incrementYear_);
    pages_->addTab(incr, QStringLiteral("Global Salary Increment"));
    // Removing career records leaves just the paid date to fill in, so the other three fields are
    // disabled. Index 0 means update here and in runAction, so the order of the two items matters.
    // No call is needed at the start, since the box opens on index 0 with everything enabled.
    connect(option_, &QComboBox::currentIndexChanged, this, [this](int i) {
        const bool update = i == 0;
        progression_->setEnabled(update);
        effective_->setEnabled(update);
        incrementYear_->setEnabled(update);
    });

    // "Report"
    auto* rep = new QWidget(pages_);
    auto* rf = new QFormLayout(rep);
    reportYear_ = yearEdit(year, "EditReportYear", rep);
    rf->addRow(QStringLiteral("Year"), reportYear_);
    fromScale_ = new ui::LookupBox(rep);
    fromScale_->setObjectName(QStringLiteral("EditFromScale"));
    fromScale_->setSource(scales_.get());
    rf->addRow(QStringLiteral("From Salary range (scale)"), fromScale_);
    toScale_ = new ui::LookupBox(rep);
    toScale_->setObjectName(QStringLiteral("EditToScale"));
    toScale_->setSource(scales_.get());
    rf->addRow(QStringLiteral("To Salary range (scale)"), toScale_);
    pages_->addTab(rep, QStringLiteral("Report"));

    action_ = new QPushButton(QStringLiteral("&Delete"), this);
    action_->setObjectName(QStringLiteral("BtnAction"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(action_);
    buttons->addWidget(close);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(pages_, 1);
    lay->addLayout(buttons);

    table_ = std::make_unique<db::Table>(db, QStringLiteral("SCALETBL"));
    table_->setIndex(QStringLiteral("PRIMARY"));
    table_->open();
    // The values go in the order year, scale, as in loadSchedule. No scale is picked yet, so that
    // part is left blank until scheduleChosen sets a real range.
    table_->setRange({year, QString()}, {year, QString()});
    QList<ui::GridColumn> cols{ui::GridColumn(QStringLiteral("STEP"), QStringLiteral("STEP"), 12),
                               ui::GridColumn(QStringLiteral("VALUE"), QStringLiteral("AMOUNT"), 17)};
    cols[0].readOnly = true;   // the steps come from the schedule's making
    controller_ = std::make_unique<ui::RecordController>(db, *table_, prompt_, cols);
    ui::GridKeys keys;
    keys.insertAdds = false;
    controller_->attachGrid(grid_, keys);
    // The second right, removal, stays off even for a user who may write. Single steps are
    // therefore not deleted from the grid; a schedule goes as a whole through DeleteSchedule.
    controller_->setRights({rights_.write, false});
    // Hiding the tabs is for the user's view. runAction tests the write right again before each
    // step that changes data.
    if (!rights_.write) {
        pages_->setTabVisible(InitializePage, false);
        pages_->setTabVisible(IncrementPage, false);
    }

    // Connected after the pages and the button exist: the first addTab already emits
    // currentChanged, and pageChanged would then use a null action_. The call at the end of the
    // constructor makes up for that missed signal.
    connect(pages_, &QTabWidget::currentChanged, this, &TFormScale::pageChanged);
    connect(action_, &QPushButton::clicked, this, &TFormScale::runAction);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // A scale picked from the list or typed and left, or another year:
    // asked once per scale and year.
    connect(scale_->comboBox(), &QComboBox::activated, this, &TFormScale::scheduleChosen);
    connect(scale_->comboBox()->lineEdit(), &QLineEdit::editingFinished, this, &TFormScale::scheduleChosen);
    connect(year_, &QLineEdit::editingFinished, this, &TFormScale::scheduleChosen);
    pageChanged(SchedulePage);
}

// The controller was built over *table_, so it goes first. Both go while the grid still exists,
// because child widgets are deleted later by the base class.
TFormScale::~TFormScale()
{
    controller_.reset();
    table_.reset();
}

QString TFormScale::scheduleYear() const
{
    return year_->text().trimmed();
}

QString TFormScale::scheduleScale() const
{
    return scale_->code().trimmed();
}

// One choice can arrive twice, as activated and then as editingFinished when the box loses focus.
// The key, such as "2024|A1", lets the second call return at once. It is stored before loading
// because a question box opened by the load takes the focus and can trigger this method again.
void TFormScale::scheduleChosen()
{
    const QString key = scheduleYear() + QLatin1Char('|') + scheduleScale();
    if (key == chosen_) return;
    chosen_ = key;
    // A code that is not in the lookup list still moves the range, but no schedule is offered for
    // it.
    loadSchedule(scale_->isKnown());
}

void TFormScale::pageChanged(int index)
{
    switch (index) {
    case SchedulePage: action_->setText(QStringLiteral("&Delete")); break;
    case ReportPage: action_->setText(QStringLiteral("&Report")); break;
    default: action_->setText(QStringLiteral("&Process ")); break;
    }
    // The report changes nothing, so its button works without the write right.
    action_->setEnabled(index == ReportPage || rights_.write);
}

// The free function LoadSchedule, which differs from this method by one capital, may create the
// steps. It has to run before the range is set and reloaded so that new steps appear at once.
void TFormScale::loadSchedule(bool ask)
{
    ui::runAction(prompt_, [&] {
        // If the edited row cannot be posted, the range stays where it is and the user keeps the
        // row to correct.
        if (controller_->isEditing() && !controller_->post()) return;
        const QString year = scheduleYear();
        const QString scale = scheduleScale();
        // An incomplete year such as "202" skips the offer to create, yet the range below still
        // moves to it.
        if (ask && rights_.write && year.size() == 4) LoadSchedule(session_.database(), year, scale, steps_->value(), &prompt_);
        table_->setRange({year, scale}, {year, scale});
        controller_->reload();
    });
}

void TFormScale::runAction()
{
    db::Database& db = session_.database();
    // A step that does not start leaves the page as it is.
    bool started = true;
    // A return inside the lambda leaves the lambda only, so started carries the refusal out to the
    // reload at the end.
    ui::runAction(prompt_, [&] {
        if (controller_->isEditing() && !controller_->post()) { started = false; return; }
        switch (pages_->currentIndex()) {
        case SchedulePage:
            if (!rights_.write || scheduleScale().isEmpty()) { started = false; return; }
            DeleteSchedule(db, scheduleYear(), scheduleScale(), prompt_);
            break;
        case InitializePage:
            if (!rights_.write) { started = false; return; }
            InitializeSchedules(db, initYear_->text().trimmed(), initSteps_->value(), prompt_, *progress_);
            break;
        case IncrementPage: {
            if (!rights_.write) { started = false; return; }
            GlobalIncrementParams p;
            p.option = option_->currentIndex() == 0 ? IncrementOption::UpdateCareer : IncrementOption::RemoveCareer;
            p.progressionCode = progression_->code().trimmed();
            p.effectiveDate = effective_->date();
            p.paidDate = paid_->date();
            p.scheduleYear = incrementYear_->text().trimmed();
            // The active year comes from the session, while the schedule year is typed on the
            // page; the two may differ.
            p.activeYear = session_.PeriodYear;
            p.employees = GlobalIncrementSelection(
                common::EmployeeSqlContext::of(session_.UserId, session_.PeriodYear, session_.customer),
                session_.companyContext(), session_.filterContext());
            RunGlobalIncrement(db, p, prompt_, *progress_);
            break;
        }
        case ReportPage: {
            ScheduleReportParams p;
            p.year = reportYear_->text().trimmed();
            p.fromScale = fromScale_->code().trimmed();
            p.toScale = toScale_->code().trimmed();
            p.companyName = session_.CompanyName;
            const report::Document doc = report::layout(ScheduleReport(db, p));
            if (viewer_)
                viewer_(doc);
            else
                report::preview(doc, this);
            break;
        }
        }
    });
    // Passes false so that a schedule just deleted is not offered for creation again straight
    // away.
    if (started) loadSchedule(false);
}

// Closing always goes through: an edited row that cannot be posted is cancelled. This comes before
// the rollback, so that a post is not attempted after its transaction was undone. With openDepth_
// 1 and a depth of 3 now, the loop rolls back twice and leaves the caller's transaction open.
void TFormScale::done(int r)
{
    if (controller_->isEditing() && !controller_->post()) controller_->cancel();
    // Each step and employee commits on its own; a transaction still open
    // here was left by a failure.
    db::Database& db = session_.database();
    while (db.transactionDepth() > openDepth_) db.rollback();
    QDialog::done(r);
}

// A locked period settles the matter without asking for the menu right. The form then opens for
// viewing and reporting. The null progress makes it create its own progress window.
void ShowSalarySchedule(common::Session& session, ui::Prompt& prompt, bool periodLocked, QWidget* parent)
{
    const bool write =
        !periodLocked && common::CheckMenuAccess(session.database(), session.userContext(), false, QStringLiteral("Schedule"), QStringLiteral("Schedule"),
                                                 QStringLiteral("W"));
    TFormScale form(session, prompt, ui::RecordRights{write, false}, nullptr, parent);
    form.exec();
}

} // namespace velto::setup
