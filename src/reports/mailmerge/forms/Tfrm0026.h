#pragma once
// "Mail Merge ": the mail-merge window. The user picks a user-defined
// report, the employee query, the letter and the pay period; "Print" and
// "Preview" run the report and merge its values into one letter per
// employee (Print sends the letters to the printer and then shows them),
// "&Editor" edits the letter.

#include "reports/mailmerge/mail_merge.h"

#include <QDialog>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTextDocument;

namespace velto::reports::mailmerge {

class Tfrm0026 : public QDialog {
    Q_OBJECT
public:
    // printerName: the user's printer (empty or "Default": the default one).
    Tfrm0026(db::Database& db, const udr::PrintContext& ctx, const QString& printerName, ui::Prompt& prompt,
             ui::Progress& progress, QWidget* parent = nullptr);
    ~Tfrm0026() override;

    MailMergeChoices choices() const;
    // "Print" (toPrinter) and "Preview".
    void merge(bool toPrinter);
    // "&Editor".
    void edit();

    // The result of the last merge that ran.
    const std::optional<MailMergeResult>& lastResult() const { return last_; }

    // The printing of the rich-text letters and their preview (by default
    // the user's printer and the preview window); tests give their own.
    std::function<void(QTextDocument&)> printLetters;
    std::function<void(QTextDocument&)> showLetters;
    // The browse dialog (empty: cancelled), the editor of a Word letter (the
    // desktop's program for it) and the rich-text editor's modal showing
    // (true: accepted); tests give their own.
    std::function<QString()> browse;
    std::function<void(const QString&)> openDocument;
    std::function<bool(QDialog&)> runEditor;

private:
    void payPeriodClicked();

    ui::Prompt& prompt_;
    MailMergeService service_;
    QString printerName_;
    std::optional<MailMergeResult> last_;

    QComboBox* report_;
    QComboBox* query_;
    QLineEdit* mergeFile_;
    QPushButton* browseButton_;
    QButtonGroup* payPeriod_;
    QCheckBox* special_;
    QCheckBox* bonus_;
    QCheckBox* terminated_;
    QPushButton* print_;
    QPushButton* preview_;
    QPushButton* editor_;
    QPushButton* close_;
};

} // namespace velto::reports::mailmerge
