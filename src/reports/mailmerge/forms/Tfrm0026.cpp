/*
 * Builds the mail-merge window and carries out its Print, Preview and Editor buttons. Print and
 * Preview share merge, which gathers the widgets' state with choices, hands it to the service and
 * then either reports where Word letters were written or joins the rich-text letters into one
 * document to print and show. The editor button works on the letter file itself and does not touch
 * the service. Dialogs, printing and the desktop's program are reached through std::function
 * members that the constructor fills, so a caller can replace them before using the window. Errors
 * raised in merge and edit end in ui::runAction, which has the prompt.
 */
#include "reports/mailmerge/forms/Tfrm0026.h"

#include "reports/mailmerge/forms/TFormRichEdit.h"
#include "reports/mailmerge/forms/letter_printing.h"
#include "platform/error.h"
#include "platform/ui/boundary.h"
#include "platform/ui/prompt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace velto::reports::mailmerge {

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }

QPushButton* button(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default, so without this Enter in one of the text fields
    // would press a button.
    b->setAutoDefault(false);
    return b;
}

// The code of a lookup box: the chosen row's code, else the typed text.
QString codeOf(const QComboBox* box)
{
    const QString typed = box->currentText().trimmed();
    // The search compares whole row texts, code and title together. With a row "R1  Staff list
    // A", that full text in the box gives its code R1, while "R1" alone matches no row and is
    // returned as typed; both ways lead to the same code.
    const int i = box->findText(box->currentText());
    if (i >= 0 && !box->itemData(i).toString().isEmpty()) return box->itemData(i).toString();
    return typed;
}

} // namespace

Tfrm0026::Tfrm0026(db::Database& db, const udr::PrintContext& ctx, const QString& printerName, ui::Prompt& prompt,
                   ui::Progress& progress, QWidget* parent)
    : QDialog(parent), prompt_(prompt), service_(db, ctx, prompt, progress), printerName_(printerName)
{
    setObjectName(S("frm0026"));
    setWindowTitle(S("Mail Merge "));
    // The defaults read printerName_ when they are called, through the captured window, so they
    // must not be called after the window is gone.
    printLetters = [this](QTextDocument& doc) { PrintLetters(doc, printerName_); };
    showLetters = [this](QTextDocument& doc) {
        auto preview = MakeLetterPreview(doc, printerName_, this);
        preview->exec();
    };
    browse = [this] {
        return QFileDialog::getOpenFileName(this, S("Merge File"), QString(),
                                            S("HTML (*.htm *.html);;DOCX (*.docx);;All files (*)"));
    };
    openDocument = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    runEditor = [](QDialog& d) { return d.exec() == QDialog::Accepted; };

    report_ = new QComboBox(this);
    report_->setObjectName(S("wwDBLookupCombo1"));
    report_->setEditable(true);
    for (const udr::ReportHeader& h : service_.reports())
        report_->addItem(h.code.trimmed() + S("  ") + h.title.trimmed() + S("  ") + h.type, h.code.trimmed());
    // QComboBox selects the first row as soon as one is added; clearing index and text makes the
    // user choose a report.
    report_->setCurrentIndex(-1);
    report_->setEditText(QString());
    // A choice from the list puts the code alone into the box.
    connect(report_, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { report_->setEditText(report_->itemData(i).toString()); });

    query_ = new QComboBox(this);
    query_->setObjectName(S("wwDBLookupCombo2"));
    query_->setEditable(true);
    for (const udr::QueryChoice& q : service_.queries()) query_->addItem(q.code + S("  ") + q.description, q.code);
    connect(query_, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { query_->setEditText(query_->itemData(i).toString()); });
    query_->setCurrentIndex(-1);
    // Set after the index is cleared, because changing the index also changes the edit text. ALL
    // is also what choices falls back to when the box is empty.
    query_->setEditText(S("ALL"));

    mergeFile_ = new QLineEdit(this);
    mergeFile_->setObjectName(S("EditMergeFile"));
    browseButton_ = button(this, "BitBtnBrowse", "...");
    connect(browseButton_, &QPushButton::clicked, this, [this] {
        const QString path = browse ? browse() : QString();
        if (!path.isEmpty()) mergeFile_->setText(QDir::toNativeSeparators(path));
    });

    auto* periodBox = new QGroupBox(S("Select Pay Period"), this);
    periodBox->setObjectName(S("RadioGroup1"));
    auto* periodLayout = new QVBoxLayout(periodBox);
    payPeriod_ = new QButtonGroup(this);
    // The button ids 0 to 4 are the values that choices passes on as payPeriod, so id and text
    // must keep to the same order.
    for (int i = 0; i <= 4; ++i) {
        auto* r = new QRadioButton(PayPeriodText(i), periodBox);
        r->setObjectName(S("RadioGroup1_%1").arg(i));
        payPeriod_->addButton(r, i);
        periodLayout->addWidget(r);
    }
    special_ = new QCheckBox(S("Included Special Period"), this);
    special_->setObjectName(S("CheckBoxSpecial"));
    bonus_ = new QCheckBox(S("Included Bonus Period"), this);
    bonus_->setObjectName(S("CheckBoxBonus"));
    periodLayout->addWidget(special_);
    periodLayout->addWidget(bonus_);
    connect(payPeriod_, &QButtonGroup::idClicked, this, [this](int) { payPeriodClicked(); });
    // The edit cycle of the session's period picks the starting choice: M gives button 0, any
    // other value button 1. One button is therefore checked from the start, and choices does not
    // meet the -1 that an unchecked group returns.
    const bool midMonth = ctx.session.period.editCycle.trimmed() == QLatin1String("M");
    payPeriod_->button(midMonth ? 0 : 1)->setChecked(true);
    // idClicked comes from user clicks and not from setChecked, so the two check boxes need this
    // call to get their first state.
    payPeriodClicked();

    terminated_ = new QCheckBox(S("Included Terminated Employee"), this);
    terminated_->setObjectName(S("CheckBoxTerminated"));

    print_ = button(this, "BitBtn3", "Print");
    preview_ = button(this, "BitBtnPreview", "Preview");
    editor_ = button(this, "BitBtn4", "&Editor");
    close_ = button(this, "BitBtnClose", "Close");
    connect(print_, &QPushButton::clicked, this, [this] { merge(true); });
    connect(preview_, &QPushButton::clicked, this, [this] { merge(false); });
    connect(editor_, &QPushButton::clicked, this, &Tfrm0026::edit);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(S("Report Name : "), report_);
    form->addRow(S("Use Query :  "), query_);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(mergeFile_, 1);
    fileRow->addWidget(browseButton_);
    form->addRow(S("Merge File"), fileRow);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {print_, preview_, editor_, close_}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(periodBox);
    layout->addWidget(terminated_);
    layout->addLayout(buttons);
}

Tfrm0026::~Tfrm0026() = default;

// The special and bonus boxes can be changed only under pay period 2. Disabling a box keeps its
// tick, so the tick is there again when the user returns to 2.
void Tfrm0026::payPeriodClicked()
{
    const bool both = payPeriod_->checkedId() == 2;
    special_->setEnabled(both);
    bonus_->setEnabled(both);
}

// Reads the widgets afresh at each call and stores nothing, so a merge uses what the window shows
// at that moment.
MailMergeChoices Tfrm0026::choices() const
{
    MailMergeChoices c;
    c.reportCode = codeOf(report_);
    c.queryCode = codeOf(query_);
    if (c.queryCode.isEmpty()) c.queryCode = S("ALL");
    c.mergeFile = mergeFile_->text().trimmed();
    c.payPeriod = payPeriod_->checkedId();
    c.includeSpecial = special_->isChecked();
    c.includeBonus = bonus_->isChecked();
    c.includeTerminated = terminated_->isChecked();
    return c;
}

void Tfrm0026::merge(bool toPrinter)
{
    ui::runAction(prompt_, [&] {
        MailMergeResult r = service_.Merge(choices());
        last_ = r;
        // A result that did not run ends here without a message, which keeps it apart from a run
        // that found no employees.
        if (!r.ran) return;
        if (r.letters.isEmpty()) {
            prompt_.info(S("No record found"), windowTitle());
            return;
        }
        // Word letters already exist as files at this point, so there is nothing to print or show.
        // The folder is taken from the first letter, which is there because the empty list was
        // dealt with above.
        if (r.kind == LetterKind::WordDocument) {
            prompt_.info(S("%1 letter(s) written to %2")
                             .arg(r.letters.size())
                             .arg(QDir::toNativeSeparators(QFileInfo(r.letters.first().path).absolutePath())),
                         windowTitle());
            return;
        }
        // The document is owned here and passed on by reference; it has to live until showLetters
        // returns, as the preview paints from it while it is open.
        const std::unique_ptr<QTextDocument> doc = LetterDocument(r.letters);
        if (toPrinter && printLetters) printLetters(*doc);
        if (showLetters) showLetters(*doc);
    });
}

void Tfrm0026::edit()
{
    ui::runAction(prompt_, [&] {
        const QString path = mergeFile_->text().trimmed();
        if (path.isEmpty()) return;
        const QString upper = path.toUpper();
        // The comparison is made on the upper-case copy, so letter.doc and Letter.Docx both come
        // here; the path itself is passed on in its own case.
        if (upper.contains(QLatin1String(".DOC"))) {
            // Word letters are edited in the word processor.
            if (!QFileInfo(path).isFile()) throw InputError(S("File not existed !"));
            if (openDocument) openDocument(path);
            return;
        }
        // Any other kind of file is left alone without a message.
        if (!upper.endsWith(QLatin1String(".HTM")) && !upper.endsWith(QLatin1String(".HTML"))) return;
        TFormRichEdit editor(prompt_, this);
        // The editor opens on the letter, so that accepting it never
        // overwrites a letter with an empty text.
        if (QFileInfo(path).isFile()) editor.loadFile(path);
        // When the path names no file yet, the editor starts empty and accepting it creates the
        // letter. A cancelled editor writes nothing.
        if (runEditor && runEditor(editor)) WriteLetterFile(path, editor.html());
    });
}

} // namespace velto::reports::mailmerge
