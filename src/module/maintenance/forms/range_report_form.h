#pragma once
// The library's report dialogs that print one report over a range of codes
// (from, to) picked from two lists: the report is built by the form's own
// service from the two codes.

#include "platform/report/report.h"

#include <QDialog>
#include <QList>
#include <functional>

class QComboBox;
class QPushButton;

namespace velto::module {

struct ModuleContext;

class RangeReportForm : public QDialog {
    Q_OBJECT
public:
    void setPrinter(const QString& printerName, const QString& paperName);
    const QString& printerName() const { return printerName_; }
    void setViewer(std::function<void(const report::Document&)> v) { viewer_ = std::move(v); }

    void BitBtn2Click();

    QComboBox* wwDBLookupCombo1 = nullptr;   // from
    QComboBox* wwDBLookupCombo2 = nullptr;   // to
    QPushButton* BitBtn2 = nullptr;          // print or preview
    QPushButton* BitBtn1 = nullptr;          // close

protected:
    struct Labels {
        const char* objectName;
        const char* caption;
        const char* from;
        const char* to;
        const char* print;
    };
    struct Entry {
        QString code;
        QString text;   // shown after the code
    };
    // entries: the codes of both lists, read once (its failure is shown).
    RangeReportForm(ModuleContext& ctx, const Labels& labels, const std::function<QList<Entry>()>& entries,
                    QWidget* parent);
    // The report of the codes from .. to, with the company heading.
    virtual report::PreparedReport build(const QString& from, const QString& to, const QString& companyHeading) = 0;

    ModuleContext& ctx_;

private:
    QString printerName_, paperName_ = QStringLiteral("A4");
    std::function<void(const report::Document&)> viewer_;
};

} // namespace velto::module
