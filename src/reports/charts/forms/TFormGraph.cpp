/*
 * Shows payroll figures as a bar, line or pie chart in a window, and lets the user pick the data
 * range and the output. Control runs one way: the range dialog fills range_, choosePresentation
 * sets the form of the chart, chooseAnalysis or chooseHeadCount loads data_, and redraw paints it.
 * Paging, zooming and printing work on the loaded data_ without asking the database again. The
 * state shared between these steps is presentation_, analysis_, countSeries_ and page_, so they
 * must be set before redraw runs. Printing and exporting take their picture from the chart view
 * itself.
 */
#include "reports/charts/forms/TFormGraph.h"
#include "reports/leave/report_criteria.h"

#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QPainter>
#include <QPieSeries>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace velto::reports {

namespace {
QString q(const char* s) { return QString::fromLatin1(s); }

// The parent owns the button; the layout just places it. The object name is separate from the
// caption, so a caption can change without affecting a lookup by name.
QPushButton* button(QWidget* parent, QLayout* layout, const char* name, const char* caption)
{
    auto* b = new QPushButton(q(caption), parent);
    b->setObjectName(q(name));
    layout->addWidget(b);
    return b;
}

// Lists the twelve months of the year that a "YYYYMM" period falls in. Only the first four
// characters count: "202403" gives "202401" to "202412".
QStringList yearPeriods(const QString& period)
{
    QStringList out;
    for (int m = 1; m <= 12; ++m)
        out << period.left(4) + QString::number(m).rightJustified(2, QLatin1Char('0'));
    return out;
}
} // namespace

// ---- the chart window ------------------------------------------------------

TFormGraph::TFormGraph(db::Database& db, const ReportSession& session, ui::Prompt& prompt, QWidget* parent)
    : QDialog(parent), db_(db), session_(session), prompt_(prompt)
{
    setObjectName(q("FormGraph"));
    setWindowTitle(q("Payroll's Data  Graphical Presentation"));
    const QString period = session.period.editPeriod;
    const QString cycle = session.period.editCycle;
    // Until the range dialog has been used, the range is the one period being edited. The cycle
    // index is a radio button id of TFormGrpParam: 0 for "Mid Month", 1 for "End Month".
    range_.periodFrom = range_.periodTo = period;
    range_.cycle.index = cycle == QLatin1String("M") ? 0 : 1;
    // All four codes start as the login cycle; TFormGrpParam::selection later replaces them with
    // what ChartCycleCodes derives from the choice.
    range_.cycleCodes = {cycle, cycle, cycle, cycle};

    view_ = new QChartView(new QChart, this);
    view_->setObjectName(q("DBChart1"));
    view_->setRenderHint(QPainter::Antialiasing);
    view_->resize(860, 560);
    view_->setMinimumSize(640, 420);

    auto* tools = new QHBoxLayout;
    animate_ = new QCheckBox(q("&Animate"), this);
    animate_->setObjectName(q("Animate"));
    tools->addWidget(animate_);
    tools->addWidget(new QLabel(q("Max Bar per page"), this));
    maxBars_ = new QSpinBox(this);
    maxBars_->setObjectName(q("MaxBars"));
    // The box starts at 0, and its value goes unchanged to ChartPageCount and ChartPage, so both
    // have to cope with 0 as well as 1 to 10.
    maxBars_->setRange(0, 10);
    tools->addWidget(maxBars_);
    previousPage_ = button(this, tools, "PreviousPage", "<");
    previousPage_->setToolTip(q("Previous page"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(q("PageLabel"));
    tools->addWidget(pageLabel_);
    nextPage_ = button(this, tools, "NextPage", ">");
    nextPage_->setToolTip(q("Next page"));
    QPushButton* zoomIn = button(this, tools, "ZoomIn", "Zoom In");
    QPushButton* zoomOut = button(this, tools, "ZoomOut", "Zoom Out");
    resetZoom_ = button(this, tools, "ResetZoom", "Reset Zoom");
    resetZoom_->setEnabled(false);
    // The view's tools on one row, the window's commands on the next.
    auto* commands = new QHBoxLayout;
    presentationButton_ = button(this, commands, "Presentation", "Presentation");
    QPushButton* analysisButton = button(this, commands, "Analysis", "Analysis");
    QPushButton* rangeButton = button(this, commands, "BitBtn5", "Range");
    QPushButton* printButton = button(this, commands, "BitBtn6", "Print / Export");
    commands->addStretch();
    QPushButton* closeButton = button(this, commands, "Close", "Close");

    presentationMenu_ = new QMenu(this);
    presentationMenu_->setObjectName(q("PresentationMenu"));
    for (const ChartPresentationInfo& p : ChartPresentations()) {
        QAction* a = presentationMenu_->addAction(q(p.caption));
        a->setCheckable(true);
        // The id is copied into the lambda because p is gone once the loop ends, while the menu
        // lives as long as the window.
        connect(a, &QAction::triggered, this, [this, id = p.id] { choosePresentation(id); });
    }
    analysisMenu_ = new QMenu(this);
    analysisMenu_->setObjectName(q("AnalysisMenu"));
    for (const ChartAnalysisInfo& a : ChartAnalyses()) {
        QAction* act = analysisMenu_->addAction(q(a.caption));
        // A click toggles the tick of a checkable action by itself, and the menu has no exclusive
        // group. The choose methods therefore set every tick again by comparing captions.
        act->setCheckable(true);
        connect(act, &QAction::triggered, this, [this, id = a.id] { chooseAnalysis(id); });
    }
    analysisMenu_->addSeparator();
    // These share the analysis menu, but load through HeadCountChart. The captions must stay equal
    // to those in chooseHeadCount, or the tick will not appear.
    const std::pair<const char*, HeadCountKind> counts[] = {
        {"Head Count", HeadCountKind::HeadCount}, {"New Hire Staff", HeadCountKind::NewHire},
        {"Resigned Staff", HeadCountKind::Resigned}};
    for (const auto& [caption, kind] : counts) {
        QAction* act = analysisMenu_->addAction(q(caption));
        act->setCheckable(true);
        connect(act, &QAction::triggered, this, [this, k = kind] { chooseHeadCount(k); });
    }

    connect(presentationButton_, &QPushButton::clicked, this,
            [this] { presentationMenu_->popup(mapToGlobal(QPoint(200, 90))); });
    connect(analysisButton, &QPushButton::clicked, this, [this] { analysisMenu_->popup(mapToGlobal(QPoint(200, 90))); });
    connect(rangeButton, &QPushButton::clicked, this, &TFormGraph::openRange);
    connect(printButton, &QPushButton::clicked, this, &TFormGraph::printOrExport);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // The factors multiply up: zooming in twice gives 1.44, and in then out gives 0.96 rather than
    // 1. Reset is the exact way back.
    connect(zoomIn, &QPushButton::clicked, this, [this] {
        view_->chart()->zoom(1.2);
        resetZoom_->setEnabled(true);
    });
    connect(zoomOut, &QPushButton::clicked, this, [this] {
        view_->chart()->zoom(0.8);
        resetZoom_->setEnabled(true);
    });
    connect(resetZoom_, &QPushButton::clicked, this, [this] {
        view_->chart()->zoomReset();
        resetZoom_->setEnabled(false);
    });
    // Another page size moves the page boundaries, so paging starts again at the first page.
    // Passing countSeries_ on keeps the kind of series shown.
    connect(maxBars_, qOverload<int>(&QSpinBox::valueChanged), this, [this] {
        page_ = 0;
        redraw(countSeries_);
    });
    connect(previousPage_, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(nextPage_, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    // The pie turns while "&Animate" is ticked.
    auto* timer = new QTimer(this);
    timer->setInterval(300);
    connect(timer, &QTimer::timeout, this, [this] {
        for (QAbstractSeries* s : view_->chart()->series())
            if (auto* pie = qobject_cast<QPieSeries*>(s)) {
                // Adding 358 degrees turns the pie back by 2 degrees a tick, so a full turn takes
                // 180 ticks, or 54 seconds. The end angle is then taken from the new start, which
                // keeps the span a full circle.
                pie->setPieStartAngle(pie->pieStartAngle() + 358);
                pie->setPieEndAngle(pie->pieStartAngle() + 360);
            }
    });
    // If the box is still ticked when a bar or line chart is shown, the timer keeps running but
    // finds no pie to turn; the next pie turns again at once.
    connect(animate_, &QCheckBox::toggled, timer, [timer](bool on) { on ? timer->start() : timer->stop(); });

    // The chart's own menu: what the buttons of the same names do.
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The button pointers are locals of the constructor, so they are captured by value. Going
    // through click() means a menu entry follows the same path as its button.
    connect(view_, &QWidget::customContextMenuRequested, this, [=, this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(q("Analysis"), analysisButton, &QPushButton::click);
        menu.addAction(q("Presentation"), presentationButton_, &QPushButton::click)->setEnabled(presentationButton_->isEnabled());
        menu.addAction(q("Range"), rangeButton, &QPushButton::click);
        menu.addAction(q("Print"), printButton, &QPushButton::click);
        menu.addAction(q("Close"), closeButton, &QPushButton::click);
        menu.exec(view_->mapToGlobal(at));
    });

    auto* top = new QVBoxLayout(this);
    top->addWidget(view_, 1);
    top->addLayout(tools);
    top->addLayout(commands);
    resize(900, 650);
}

TFormGraph::~TFormGraph() = default;

// Asks for the range the first time the window is shown. The flag is needed because a show event
// also comes when the window is hidden and shown again.
void TFormGraph::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // The zero timer puts the modal dialog off until the event loop runs again; opened directly,
    // it would hold up this show event.
    QTimer::singleShot(0, this, &TFormGraph::openRange);
}

// The result of exec is not looked at: the choices are taken over however the dialog is closed.
// The chart then starts again from the department pie, whichever presentation was shown before.
void TFormGraph::openRange()
{
    TFormGrpParam dialog(db_, range_, session_.period.editCycle, PresentationInfo(presentation_).rangePeriods, this);
    dialog.exec();
    range_ = dialog.selection();
    choosePresentation(ChartPresentation::PieDeptPeriod);
}

// presentation_ has to be set first, since chooseAnalysis at the end reads it to load the figures.
void TFormGraph::choosePresentation(ChartPresentation p)
{
    presentation_ = p;
    const ChartPresentationInfo& info = PresentationInfo(p);
    setWindowTitle(q(info.caption) + q(" : Query( ") + session_.queryDescription + q(" )"));
    animate_->setEnabled(info.kind == ChartKind::Pie);
    for (QAction* a : presentationMenu_->actions())
        a->setChecked(a->text() == q(info.caption));
    presentationButton_->setEnabled(true);
    // Every change of presentation starts again from gross wages.
    chooseAnalysis(ChartAnalysis::GrossWages);
}

void TFormGraph::chooseAnalysis(ChartAnalysis a)
{
    analysis_ = a;
    // Undoes the disabling done by chooseHeadCount when the user goes back from a head count to an
    // analysis.
    presentationButton_->setEnabled(true);
    for (QAction* act : analysisMenu_->actions())
        act->setChecked(act->text() == q(AnalysisInfo(a).caption));
    ui::runAction(prompt_, [&] {
        // The figures are fetched before the page and the chart are touched, so if loading throws,
        // data_ and the chart on screen stay as they were.
        data_ = AnalysisChart(db_, session_, presentation_, a, range_);
        page_ = 0;
        redraw(false);
    });
}

// Head counts are drawn as bars whatever the presentation, so the presentation button is disabled
// and analysis_ is left empty until an analysis is chosen.
void TFormGraph::chooseHeadCount(HeadCountKind k)
{
    analysis_.reset();
    presentationButton_->setEnabled(false);
    const QString caption = k == HeadCountKind::HeadCount ? q("Head Count")
                            : k == HeadCountKind::NewHire ? q("New Hire Staff")
                                                          : q("Resigned Staff");
    for (QAction* act : analysisMenu_->actions())
        act->setChecked(act->text() == caption);
    ui::runAction(prompt_, [&] {
        data_ = HeadCountChart(db_, session_, k, range_);
        page_ = 0;
        redraw(true);
    });
}

// The kind actually drawn, which can differ from the presentation's own: a head count chosen while
// a pie is set still gives bars.
ChartKind TFormGraph::shownKind() const
{
    return countSeries_ ? ChartKind::Bar : PresentationInfo(presentation_).kind;
}

// A pie is one page because redraw gathers its small slices instead of paging them.
int TFormGraph::pageCount() const
{
    return shownKind() == ChartKind::Pie ? 1 : ChartPageCount(int(data_.points.size()), maxBars_->value());
}

// Requests outside the pages are ignored, so the buttons can pass page_ - 1 or page_ + 1
// unchecked.
void TFormGraph::showPage(int page)
{
    if (page < 0 || page >= pageCount() || page == page_)
        return;
    page_ = page;
    redraw(countSeries_);
}

void TFormGraph::redraw(bool countSeries)
{
    // Must come before pageCount, which depends on countSeries_ through shownKind.
    countSeries_ = countSeries;
    const int pages = pageCount();
    // Brings a page that no longer exists back to the last one: page_ 4 with 3 pages becomes 2,
    // labelled "Page 3 of 3". std::clamp needs its lower bound not above its upper one, so
    // ChartPageCount must return at least 1, even for no points.
    page_ = std::clamp(page_, 0, pages - 1);
    pageLabel_->setText(q("Page %1 of %2").arg(page_ + 1).arg(pages));
    previousPage_->setEnabled(page_ > 0);
    nextPage_->setEnabled(page_ + 1 < pages);
    // A fresh chart each time: a chart whose axes are taken away keeps
    // painting their labels until its next turn of the event loop, which a
    // print of every page does not give it.
    QChart* old = view_->chart();
    // setChart hands ownership of the previous chart back to the caller, so it is deleted here,
    // after the view has let go of it.
    auto* chart = new QChart;
    view_->setChart(chart);
    delete old;
    // The new chart starts unzoomed, so there is nothing to reset.
    resetZoom_->setEnabled(false);
    // Four title lines: the title is rich text, so each line is escaped.
    QStringList lines;
    for (const QString& l : data_.titleLines)
        lines << l.toHtmlEscaped();
    chart->setTitle(lines.join(q("<br>")));
    const ChartKind kind = shownKind();
    // A pie shows every slice, the small ones as "Other"; bars and lines
    // are paged.
    shown_ = kind == ChartKind::Pie ? GatherSmallSlices(data_.points) : ChartPage(data_.points, maxBars_->value(), page_);
    const QList<ChartPoint>& points = shown_;
    QStringList labels;
    for (const ChartPoint& p : points)
        labels << p.label;
    if (kind == ChartKind::Pie) {
        auto* pie = new QPieSeries;
        for (const ChartPoint& p : points)
            pie->append(p.label, p.value.toDouble());
        // Labelled in a second pass because a slice's share is known only when all slices are in
        // the series. percentage() is a fraction: 0.256 is shown as "25.6%".
        for (QPieSlice* s : pie->slices()) {
            s->setLabel(s->label() + q(" ") + QString::number(s->percentage() * 100, 'f', 1) + q("%"));
            s->setLabelVisible(true);
        }
        chart->addSeries(pie);
        chart->legend()->setVisible(true);
        // A pie has no axes, so the rest does not apply to it.
        return;
    }
    auto* axisX = new QBarCategoryAxis;
    // The axis takes a category text once, so the labels of a page must differ for each value to
    // stand above its own label.
    axisX->append(labels);
    auto* axisY = new QValueAxis;
    axisY->setLabelFormat(q("%.2f"));
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    // Each page scaled to its own bars, so that small ones stay readable.
    double top = 0;
    for (const ChartPoint& p : points)
        top = std::max(top, p.value.toDouble());
    // Leaves a tenth of headroom above the tallest value: 5000 gives an axis up to 5500. With no
    // points, or nothing above zero, the axis runs from 0 to 1 so that it still has a length.
    axisY->setRange(0, top > 0 ? top * 1.1 : 1);
    if (kind == ChartKind::Line) {
        auto* line = new QLineSeries;
        line->setColor(QColor(Qt::darkBlue));
        // The x value is the point's index on the page, which is where the category axis places
        // the label of the same index.
        for (int i = 0; i < points.size(); ++i)
            line->append(i, points[i].value.toDouble());
        line->setPointsVisible(true);
        // The series must be on the chart before it is attached to the axes, which were added
        // above; the bar series below follows the same order.
        chart->addSeries(line);
        line->attachAxis(axisX);
        line->attachAxis(axisY);
    } else {
        // chooseHeadCount empties analysis_, so it may hold no value here; the fallback keeps the
        // lookup valid.
        auto* set = new QBarSet(countSeries ? q("Count") : q(AnalysisInfo(analysis_.value_or(ChartAnalysis::GrossWages)).title));
        set->setColor(countSeries ? QColor(Qt::yellow) : QColor(Qt::red));
        for (const ChartPoint& p : points)
            *set << p.value.toDouble();
        auto* bars = new QBarSeries;
        bars->append(set);
        // A width of 1.0 fills the whole category, so neighbouring bars touch.
        bars->setBarWidth(1.0);
        bars->setLabelsVisible(true);
        bars->setLabelsFormat(q("@value"));
        chart->addSeries(bars);
        bars->attachAxis(axisX);
        bars->attachAxis(axisY);
    }
    chart->legend()->setVisible(false);
}

QImage TFormGraph::image() const
{
    // The chart lays out the series it was just given before it is painted.
    QCoreApplication::sendPostedEvents();
    // Grabs the view as it is on screen, so the picture has the view's current size, page and
    // zoom.
    return view_->grab().toImage();
}

bool TFormGraph::savePng(const QString& path) const
{
    // The format is given outright, so the file is a PNG whatever its suffix. False means it could
    // not be written.
    return image().save(path, "PNG");
}

void TFormGraph::copyToClipboard() const
{
    QApplication::clipboard()->setImage(image());
}

// Prints all pages of the chart, not just the one shown, by stepping page_ through them and
// redrawing the view each time. The user's page is put back at the end, but a zoom is lost, as
// redraw builds a new chart.
void TFormGraph::print(QPrinter& printer)
{
    QPainter painter(&printer);
    const QRect area = painter.viewport();
    QSize size = view_->size();
    // The largest size that fits the paper without distortion: a view of 860 by 560 on an area of
    // 1720 by 2000 prints at 1720 by 1120.
    size.scale(area.size(), Qt::KeepAspectRatio);
    const int shown = page_;
    const int pages = pageCount();
    for (int p = 0; p < pages; ++p) {
        // The painter already starts on the first sheet, so a new one is asked for from the second
        // page on.
        if (p > 0)
            printer.newPage();
        page_ = p;
        redraw(countSeries_);
        // The chart lays its new series out before it is painted.
        QCoreApplication::sendPostedEvents();
        view_->render(&painter, QRectF(area.topLeft(), size), view_->viewport()->rect());
    }
    page_ = shown;
    redraw(countSeries_);
}

void TFormGraph::printOrExport()
{
    TOutputDialog out(this);
    // The dialog's Close button accepts, so it carries out the chosen output; dismissing the
    // dialog with Escape does nothing.
    if (out.exec() != QDialog::Accepted)
        return;
    ui::runAction(prompt_, [&] {
        switch (out.choice()) {
        case TOutputDialog::Choice::Printer: {
            QPrinter printer;
            QPrintDialog dialog(&printer, this);
            // The painter lives inside print and finishes the job when that returns, before the
            // printer itself goes out of scope.
            if (dialog.exec() == QDialog::Accepted)
                print(printer);
            break;
        }
        case TOutputDialog::Choice::File: {
            QFileDialog dialog(this, q("Save Graph to File"), QString(), q("PNG File (*.png)"));
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setDefaultSuffix(q("png"));
            // A cancelled dialog stops the test before savePng is called, so the error below is
            // raised only when a save was really tried and failed.
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                && !savePng(dialog.selectedFiles().first()))
                throw velto::Error(q("The chart could not be saved as ") + dialog.selectedFiles().first());
            break;
        }
        case TOutputDialog::Choice::Clipboard:
            copyToClipboard();
            break;
        }
    });
}

// ---- the range dialog ------------------------------------------------------

TFormGrpParam::TFormGrpParam(db::Database& db, const ChartRange& current, const QString& loginCycle,
                             bool periodsEnabled, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(q("FormGrpParam"));
    setWindowTitle(q("Data Range for Tee Chart"));
    auto* form = new QFormLayout;
    periodFrom_ = new QComboBox(this);
    periodFrom_->setObjectName(q("PeriodFrom"));
    periodTo_ = new QComboBox(this);
    periodTo_->setObjectName(q("PeriodTo"));
    // Both boxes offer the year of periodFrom and start on that period. When they are disabled,
    // selection still reads them and so returns that single period.
    for (QComboBox* box : {periodFrom_, periodTo_}) {
        box->addItems(yearPeriods(current.periodFrom));
        box->setCurrentText(current.periodFrom);
        box->setEnabled(periodsEnabled);
    }
    form->addRow(q("Period"), periodFrom_);
    form->addRow(q("To"), periodTo_);
    deptFrom_ = new QComboBox(this);
    deptFrom_->setObjectName(q("DeptFrom"));
    deptTo_ = new QComboBox(this);
    deptTo_->setObjectName(q("DeptTo"));
    // The item shows code and description but carries the bare code as its data, which is what
    // selection returns.
    for (const CriteriaCode& c : CriteriaCodes(db, q("DEP")))
        for (QComboBox* box : {deptFrom_, deptTo_})
            box->addItem(c.code + q(" ") + c.desc, c.code);
    // The default runs from the first listed department to the last. With no departments both
    // indexes are -1, and selection returns empty codes.
    deptFrom_->setCurrentIndex(deptFrom_->count() ? 0 : -1);
    deptTo_->setCurrentIndex(deptTo_->count() - 1);
    form->addRow(q("Department"), deptFrom_);
    form->addRow(q("To"), deptTo_);

    auto* cycles = new QGroupBox(q("Select Pay Cycle"), this);
    auto* cl = new QVBoxLayout(cycles);
    cycle_ = new QButtonGroup(this);
    const char* items[] = {"Mid Month", "End Month", "Special Period", "Bonus Period ", "Full Month"};
    for (int i = 0; i < 5; ++i) {
        auto* r = new QRadioButton(q(items[i]), cycles);
        r->setObjectName(q("Cycle_") + QString::number(i));
        // The button id is the cycle index stored in the range, so the order of the captions
        // matters.
        cycle_->addButton(r, i);
        cl->addWidget(r);
    }
    special_ = new QCheckBox(q("Included Special"), this);
    special_->setObjectName(q("IncludedSpecial"));
    bonus_ = new QCheckBox(q("Included Bonus"), this);
    bonus_->setObjectName(q("IncludedBonus"));
    // A login cycle of "M" or "E" always preselects its own item, even if another was chosen last
    // time. Otherwise the previous choice is kept, and a negative index falls back to 1, "End
    // Month".
    const int chosen = loginCycle == QLatin1String("M") ? 0 : loginCycle == QLatin1String("E") ? 1 : current.cycle.index;
    if (QAbstractButton* b = cycle_->button(chosen < 0 ? 1 : chosen))
        b->setChecked(true);
    // The special and bonus runs can be added to a mid month or end month range; the other items
    // disable both boxes.
    const auto boxes = [this] {
        const bool midOrEnd = cycle_->checkedId() == 0 || cycle_->checkedId() == 1;
        special_->setEnabled(midOrEnd);
        bonus_->setEnabled(midOrEnd);
    };
    connect(cycle_, &QButtonGroup::idClicked, this, boxes);
    // idClicked reports clicks by the user, not the setChecked above, so the starting state has to
    // be set by hand.
    boxes();

    auto* ok = new QPushButton(q("OK"), this);
    ok->setObjectName(q("OK"));
    auto* close = new QPushButton(q("Close"), this);
    close->setObjectName(q("Close"));
    // Both take over the choices.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(cycles);
    top->addWidget(special_);
    top->addWidget(bonus_);
    top->addLayout(buttons);
}

// Reads the choices straight from the widgets, so it must be called while the dialog object still
// exists, as openRange does after exec.
ChartRange TFormGrpParam::selection() const
{
    ChartRange r;
    r.periodFrom = periodFrom_->currentText();
    r.periodTo = periodTo_->currentText();
    r.cycle.index = cycle_->checkedId();
    r.cycle.itemText = cycle_->checkedButton() ? cycle_->checkedButton()->text() : QString();
    // A box keeps its tick while disabled, so the tick counts only if the box is enabled: ticking
    // it and then choosing "Full Month" gives false.
    r.cycle.special = special_->isEnabled() && special_->isChecked();
    r.cycle.bonus = bonus_->isEnabled() && bonus_->isChecked();
    // Derived from the cycle, so it has to follow once index, text and both flags are filled in.
    r.cycleCodes = ChartCycleCodes(r.cycle);
    r.deptFrom = deptFrom_->currentData().toString();
    r.deptTo = deptTo_->currentData().toString();
    return r;
}

// ---- the output dialog -----------------------------------------------------

TOutputDialog::TOutputDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(q("OutputDialog"));
    auto* box = new QGroupBox(q("Select Output Option :"), this);
    auto* bl = new QVBoxLayout(box);
    group_ = new QButtonGroup(this);
    const char* items[] = {"Printer", "Save to File", "Copy to Clipboard"};
    // choice() casts the button id to Choice, so the captions must stay in the order of the
    // enumerators.
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(q(items[i]), box);
        r->setObjectName(q("Output_") + QString::number(i));
        group_->addButton(r, i);
        bl->addWidget(r);
    }
    group_->button(0)->setChecked(true);
    auto* close = new QPushButton(q("Close"), this);
    close->setObjectName(q("Close"));
    // This is the dialog's only button, and it confirms the selected output.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* top = new QVBoxLayout(this);
    top->addWidget(box);
    top->addWidget(close);
}

TOutputDialog::Choice TOutputDialog::choice() const
{
    // checkedId is -1 when nothing is checked; max turns that into 0, the first option.
    return Choice(std::max(0, group_->checkedId()));
}

} // namespace velto::reports
