#pragma once
// "Edit Rich Text": the letter editor of the mail merge. It edits rich text
// (bold, italic, underline, font, size, alignment, lists) and keeps it as
// HTML; the tool bar opens and saves letters, prints and sets up the page.
// Esc closes it without keeping the text; "OK" accepts it.

#include <QDialog>
#include <QPageLayout>
#include <QString>
#include <functional>

class QFontComboBox;
class QLabel;
class QSpinBox;
class QTextEdit;
class QToolBar;

namespace velto::ui {
class Prompt;
}

namespace velto::reports::mailmerge {

class TFormRichEdit : public QDialog {
    Q_OBJECT
public:
    explicit TFormRichEdit(ui::Prompt& prompt, QWidget* parent = nullptr);

    QTextEdit* editor() const { return edit_; }
    QString html() const;
    void setHtml(const QString& html);
    // The tool bar's "Open" and "Save As" after their file dialogs; errors
    // go to the prompt.
    bool loadFile(const QString& path);
    bool saveAs(const QString& path);

    // The file dialogs of "Open" and "Save As" (empty: cancelled); tests
    // give their own.
    std::function<QString()> chooseOpen;
    std::function<QString()> chooseSave;

private:
    void showPosition();

    ui::Prompt& prompt_;
    QTextEdit* edit_;
    QToolBar* tools_;
    QFontComboBox* font_;
    QSpinBox* size_;
    QLabel* status_;
    QPageLayout page_;
};

// Reads a letter for the editor (HTML or plain text, UTF-8); raises
// velto::Error when it cannot.
QString ReadLetterFile(const QString& path);
// Writes the editor's HTML (UTF-8), through a temporary file put in place
// only when complete; raises velto::Error when it cannot.
void WriteLetterFile(const QString& path, const QString& html);

} // namespace velto::reports::mailmerge
