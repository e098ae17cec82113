#pragma once
// "Payroll's Data  Graphical Presentation": the payroll charts as pie, bar
// and line charts of the figures the chart service reads, with the range
// dialog, the zoom and the output to the printer, a PNG file or the
// clipboard. The window only moves choices to the service and draws its
// answer.

#include "reports/charts/payroll_charts.h"

#include <QDialog>
#include <optional>

class QButtonGroup;
class QChart;
class QComboBox;
class QLabel;
class QChartView;
class QCheckBox;
class QMenu;
class QPrinter;
class QPushButton;
class QSpinBox;

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::reports {

class TFormGrpParam;

class TFormGraph : public QDialog {
    Q_OBJECT
public:
    // session: the report session of the logon (company name of the login
    // year, login period and cycle).
    TFormGraph(db::Database& db, const ReportSession& session, ui::Prompt& prompt, QWidget* parent = nullptr);
    ~TFormGraph() override;

    // Each resets the chart from the service (errors reach the prompt).
    void choosePresentation(ChartPresentation p);   // analysis back to gross wages
    void chooseAnalysis(ChartAnalysis a);
    void chooseHeadCount(HeadCountKind k);
    // "Range": the range dialog, then the first presentation.
    void openRange();
    void setRange(const ChartRange& range) { range_ = range; }
    const ChartRange& range() const { return range_; }

    const ChartData& data() const { return data_; }
    // What the chart shows: a pie's slices with the small ones gathered
    // into "Other", or the page's bars or line points.
    const QList<ChartPoint>& shownPoints() const { return shown_; }
    // The pages of bars under "Max Bar per page" (a pie is one page).
    int page() const { return page_; }
    int pageCount() const;
    void showPage(int page);
    ChartPresentation presentation() const { return presentation_; }
    std::optional<ChartAnalysis> analysis() const { return analysis_; }
    QChartView* chartView() const { return view_; }

    // The chart as a picture of the view's size.
    QImage image() const;
    bool savePng(const QString& path) const;
    void copyToClipboard() const;
    // Every page of the chart, one printer page each.
    void print(QPrinter& printer);
    // "Print / Export": the output dialog and its choice.
    void printOrExport();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void redraw(bool countSeries);
    ChartKind shownKind() const;

    db::Database& db_;
    ReportSession session_;
    ui::Prompt& prompt_;
    ChartRange range_;
    ChartPresentation presentation_ = ChartPresentation::PieDeptPeriod;
    std::optional<ChartAnalysis> analysis_ = ChartAnalysis::GrossWages;
    ChartData data_;
    QList<ChartPoint> shown_;
    bool countSeries_ = false;
    int page_ = 0;
    QChartView* view_;
    QPushButton* previousPage_;
    QPushButton* nextPage_;
    QLabel* pageLabel_;
    QCheckBox* animate_;
    QSpinBox* maxBars_;
    QPushButton* presentationButton_;
    QPushButton* resetZoom_;
    QMenu* presentationMenu_;
    QMenu* analysisMenu_;
    bool shownOnce_ = false;
};

// "Data Range for Tee Chart": periods, pay runs and departments of the charts.
class TFormGrpParam : public QDialog {
    Q_OBJECT
public:
    TFormGrpParam(db::Database& db, const ChartRange& current, const QString& loginCycle, bool periodsEnabled,
                  QWidget* parent = nullptr);
    // The choices as the chart takes them (the four run codes made from
    // the cycle choice).
    ChartRange selection() const;

private:
    QComboBox* periodFrom_;
    QComboBox* periodTo_;
    QComboBox* deptFrom_;
    QComboBox* deptTo_;
    QButtonGroup* cycle_;
    QCheckBox* special_;
    QCheckBox* bonus_;
};

// "Select Output Option :": printer, file or clipboard.
class TOutputDialog : public QDialog {
    Q_OBJECT
public:
    enum class Choice { Printer, File, Clipboard };
    explicit TOutputDialog(QWidget* parent = nullptr);
    Choice choice() const;

private:
    QButtonGroup* group_;
};

} // namespace velto::reports
