#pragma once
// "Custom Report": names a new report or picks a stored one, with its title
// and type. The Report Generator keeps one for its whole life and reads the
// confirmed flag and the code after each use.

#include "reports/udr/definitions.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace velto::reports::udr {

class TCustomForm : public QDialog {
    Q_OBJECT
public:
    TCustomForm(db::Database& db, ui::Prompt& prompt, QWidget* parent = nullptr);

    // "INS" for a new report; any other mode edits the shown one.
    void setMode(const QString& mode) { mode_ = mode; }
    const QString& mode() const { return mode_; }
    void setLookupVisible(bool on);
    // The report the dialog edits (the generator's header row).
    void setHeader(const ReportHeader& h);
    const ReportHeader& header() const { return header_; }
    bool confirmed() const { return confirmed_; }
    QString code() const;

    // "&OK": the name's checks; a good name saves the header and closes.
    void ok();
    // The lookup's choice.
    void chooseReport(const QString& code);

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::Database& db_;
    ui::Prompt& prompt_;
    QString mode_ = QStringLiteral("INS");
    ReportHeader header_;
    bool confirmed_ = false;
    QLineEdit* code_;
    QLineEdit* title_;
    QComboBox* type_;
    QComboBox* lookup_;
};

} // namespace velto::reports::udr
