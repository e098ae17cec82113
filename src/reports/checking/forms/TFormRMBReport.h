/*
 * Declares a dialog that keeps a period, reads employees into two lists and previews the report
 * for the chosen range. The session and period are the form's own copies, while the database and
 * the prompt are held by reference and must outlive it. A viewer given by the caller is handed on
 * to report::show.
 */
#pragma once
// "Report Dialog" of the RMB tax report: the employee range of the main
// window's period, and "&Preview".

#include "platform/report/report.h"
#include "reports/checking/rmb_tax_report.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;

namespace velto::ui {
class Prompt;
}

namespace velto::reports {

class TFormRMBReport : public QDialog {
    Q_OBJECT
public:
    TFormRMBReport(db::Database& db, ReportSession session, QString period, ui::Prompt& prompt,
                   std::function<void(const report::Document&)> viewer = {}, QWidget* parent = nullptr);

    RmbTaxParams params() const;
    // Empty until a preview has built its lines; a later preview that fails in build() leaves the
    // earlier lines here.
    const std::optional<QList<RmbTaxLine>>& lastLines() const { return lastLines_; }
    const std::optional<report::Document>& lastDocument() const { return lastDocument_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void reloadEmployees();
    void preview();

    db::Database& db_;
    ReportSession session_;
    QString period_;
    ui::Prompt& prompt_;
    std::function<void(const report::Document&)> viewer_;
    QComboBox *from_, *to_;
    std::optional<QList<RmbTaxLine>> lastLines_;
    std::optional<report::Document> lastDocument_;
};

} // namespace velto::reports
