#pragma once
// "Report Designer": the design's columns as the user's layout rows, for
// adjusting headings, widths and formulas. The opener fills the rows after
// creating it and reads them back after it closes.

#include "reports/udr/report_generator_service.h"

#include <QDialog>

class QTableWidget;

namespace velto::reports::udr {

class TFormDesigner : public QDialog {
    Q_OBJECT
public:
    // Empties the user's layout rows.
    TFormDesigner(db::Database& db, const QString& userId, ui::Prompt& prompt, QWidget* parent = nullptr);

    // Shows the user's rows (after the opener filled them).
    void load();
    QTableWidget* grid() const { return grid_; }

protected:
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    db::Database& db_;
    QString userId_;
    ui::Prompt& prompt_;
    QList<LayoutRow> rows_;
    QTableWidget* grid_;
};

} // namespace velto::reports::udr
