/*
 * Builds the letter editor around one QTextEdit, whose document is the only copy of the letter
 * while the dialog is open. Tool bar actions change the text at the cursor through merged
 * character formats, and a signal back from the editor keeps the buttons, font box and size box in
 * step with the cursor. Files come in through loadFile and go out through saveAs, both run by
 * ui::runAction with the prompt. A caller sets the text with setHtml or loadFile, runs the dialog
 * and, when it is accepted, takes the result from html.
 */
#include "reports/mailmerge/forms/TFormRichEdit.h"

#include "platform/error.h"
#include "platform/safe_file.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontComboBox>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

namespace velto::reports::mailmerge {

namespace {
QString S(const char* s) { return QString::fromLatin1(s); }
const char* const LetterFilter = "HTML (*.htm *.html);;All files (*)";
} // namespace

// Takes the whole file in one read; an empty file gives an empty string, and only a failed open
// raises the error.
QString ReadLetterFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw velto::Error(S("Unable to read ") + path);
    return QString::fromUtf8(f.readAll());
}

void WriteLetterFile(const QString& path, const QString& html)
{
    WriteFileSafely(path, html.toUtf8());
}

TFormRichEdit::TFormRichEdit(ui::Prompt& prompt, QWidget* parent) : QDialog(parent), prompt_(prompt)
{
    setObjectName(S("FormRichEdit"));
    setWindowTitle(S("Edit Rich Text"));
    // The layout lives as long as the dialog and is not stored in the letter: Page Setup changes
    // it and Print starts from it.
    page_ = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    chooseOpen = [this] { return QFileDialog::getOpenFileName(this, S("Open"), QString(), QLatin1String(LetterFilter)); };
    chooseSave = [this] { return QFileDialog::getSaveFileName(this, S("Save As"), QString(), QLatin1String(LetterFilter)); };

    edit_ = new QTextEdit(this);
    edit_->setObjectName(S("Editor"));
    edit_->setAcceptRichText(true);

    tools_ = new QToolBar(this);
    tools_->setObjectName(S("ToolBar"));
    // Every plain tool bar button is made here; the object name lets a button be found by name,
    // and using the dialog as context ends the connection with it.
    const auto action = [this](const char* name, const char* text, auto slot) {
        QAction* a = tools_->addAction(QString::fromLatin1(text));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    action("ActionOpen", "Open", [this] {
        // An unset function counts as a cancelled dialog: both give an empty path and nothing is
        // loaded.
        const QString path = chooseOpen ? chooseOpen() : QString();
        if (!path.isEmpty()) loadFile(path);
    });
    action("ActionSaveAs", "Save As", [this] {
        const QString path = chooseSave ? chooseSave() : QString();
        if (!path.isEmpty()) saveAs(path);
    });
    action("ActionPrint", "Print", [this] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(page_);
        QPrintDialog d(&printer, this);
        if (d.exec() == QDialog::Accepted) edit_->document()->print(&printer);
    });
    action("ActionPageSetup", "Page Setup", [this] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(page_);
        QPageSetupDialog d(&printer, this);
        // A cancelled dialog leaves page_ as it was, because the changes were made on a temporary
        // printer.
        if (d.exec() == QDialog::Accepted) page_ = printer.pageLayout();
    });
    tools_->addSeparator();

    // The format bar.
    const auto format = [this](const char* name, const char* text, std::function<void(QTextCharFormat&, bool)> apply) {
        QAction* a = tools_->addAction(QString::fromLatin1(text));
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        // The signal is triggered, not toggled: it comes from the user's click and not from
        // setChecked, so showing the state of the text at the cursor does not format that text
        // again. The format holds just the one property, so merging it leaves font, size and the
        // other styles alone.
        connect(a, &QAction::triggered, this, [this, apply](bool on) {
            QTextCharFormat f;
            apply(f, on);
            edit_->mergeCurrentCharFormat(f);
        });
        return a;
    };
    QAction* bold = format("ActionBold", "B", [](QTextCharFormat& f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    QAction* italic = format("ActionItalic", "I", [](QTextCharFormat& f, bool on) { f.setFontItalic(on); });
    QAction* underline = format("ActionUnderline", "U", [](QTextCharFormat& f, bool on) { f.setFontUnderline(on); });
    font_ = new QFontComboBox(this);
    font_->setObjectName(S("FontName"));
    tools_->addWidget(font_);
    connect(font_, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        QTextCharFormat f;
        f.setFontFamilies({font.family()});
        edit_->mergeCurrentCharFormat(f);
    });
    size_ = new QSpinBox(this);
    size_->setObjectName(S("FontSize"));
    // The range bounds what the box can show as well as what can be typed: on 96 point text it
    // shows 72, and the text keeps its 96 points because the box's signal is blocked during that
    // update.
    size_->setRange(6, 72);
    size_->setValue(10);
    tools_->addWidget(size_);
    connect(size_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int points) {
        QTextCharFormat f;
        f.setFontPointSize(points);
        edit_->mergeCurrentCharFormat(f);
    });
    tools_->addSeparator();
    for (const auto& [name, text, align] : {std::tuple{"ActionLeft", "Left", Qt::AlignLeft},
                                            std::tuple{"ActionCenter", "Center", Qt::AlignHCenter},
                                            std::tuple{"ActionRight", "Right", Qt::AlignRight}}) {
        // A structured binding cannot be captured by a lambda before C++20, so the alignment is
        // copied into a plain variable first.
        const Qt::Alignment a = align;
        action(name, text, [this, a] { edit_->setAlignment(a); });
    }
    action("ActionBullets", "Bullets", [this] {
        QTextCursor c = edit_->textCursor();
        // The button works as a switch on the cursor's paragraph. The paragraph leaves the list
        // before its format is replaced, since QTextList::remove adds the list's indent to the
        // paragraph and the plain format then sets it back to 0.
        if (c.currentList()) {
            QTextBlockFormat plain;
            plain.setIndent(0);
            c.currentList()->remove(c.block());
            c.setBlockFormat(plain);
        } else {
            c.createList(QTextListFormat::ListDisc);
        }
    });
    connect(edit_, &QTextEdit::currentCharFormatChanged, this, [bold, italic, underline, this](const QTextCharFormat& f) {
        // Weights above bold also show as bold, so a black typeface lights the button too.
        bold->setChecked(f.fontWeight() >= QFont::Bold);
        italic->setChecked(f.fontItalic());
        underline->setChecked(f.fontUnderline());
        // Without the blockers, moving the cursor would make both boxes send their change signals,
        // and the handlers above would write the displayed font and size into the text.
        const QSignalBlocker b1(font_), b2(size_);
        if (!f.fontFamilies().toStringList().isEmpty()) font_->setCurrentFont(QFont(f.fontFamilies().toStringList().first()));
        // A size of 0 means the format sets none, and the box then keeps its last number.
        // Fractions are cut for display, so 10.5 shows as 10.
        if (f.fontPointSize() > 0) size_->setValue(int(f.fontPointSize()));
    });

    status_ = new QLabel(this);
    status_->setObjectName(S("StatusBar"));
    connect(edit_, &QTextEdit::cursorPositionChanged, this, &TFormRichEdit::showPosition);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(S("Buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tools_);
    layout->addWidget(edit_, 1);
    layout->addWidget(status_);
    layout->addWidget(buttons);
    resize(760, 560);
    // The cursor has not moved yet, so no signal has filled the status line; this call gives it
    // its first text.
    showPosition();
}

QString TFormRichEdit::html() const
{
    return edit_->toHtml();
}

void TFormRichEdit::setHtml(const QString& html)
{
    edit_->setHtml(html);
}

// The file is read before the editor is touched, so a failed read leaves the current text in
// place. Text that does not look like markup is set as plain text, which keeps its line breaks;
// html returns HTML for it all the same.
bool TFormRichEdit::loadFile(const QString& path)
{
    return ui::runAction(prompt_, [&] {
        const QString text = ReadLetterFile(path);
        if (Qt::mightBeRichText(text)) edit_->setHtml(text);
        else edit_->setPlainText(text);
    });
}

bool TFormRichEdit::saveAs(const QString& path)
{
    return ui::runAction(prompt_, [&] { WriteLetterFile(path, html()); });
}

void TFormRichEdit::showPosition()
{
    const QTextCursor c = edit_->textCursor();
    status_->setText(S("Line %1  Col %2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1));
}

} // namespace velto::reports::mailmerge
