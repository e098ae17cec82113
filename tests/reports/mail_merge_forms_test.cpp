// The mail-merge window and the letter editor through their widgets,
// offscreen, over the paid fixture month on both engines: the pay-period
// boxes, Print and Preview of rich-text letters, Word letters written per
// employee, the editor opened on the letter and saving HTML.

#include "udr_fixture.h"

#include "reports/mailmerge/forms/TFormRichEdit.h"
#include "reports/mailmerge/forms/Tfrm0026.h"
#include "reports/mailmerge/forms/letter_printing.h"
#include "platform/db/query.h"
#include "platform/sheet/zip_io.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/tables.h"
#include "support/qt_print.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <zip.h>

using namespace velto;
using namespace velto::reports::mailmerge;

namespace {

QString R(const char* s) { return QString::fromUtf8(s); }

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class MailMergeFormsTest : public test::UdrDbTest {
protected:
    void SetUp() override
    {
        UdrDbTest::SetUp();
        shell::registerTables();
        createTables({"PASSTBL"});
        db::Query::run(db(), R("INSERT INTO PASSTBL (ID, ITEMNO, MENU, [ACCESS], WRITE_MODE) VALUES ('ADMIN', 1, "
                               "'PayrollDepartmentReport', :A, 'Y')"),
                       {{R("A"), true}});
        storeReport(R("MM"), R("MERGE"), {{test::ItemName, R("Name"), 20}, {test::ItemNett, R("Nett"), 10}});
    }
    std::unique_ptr<Tfrm0026> window(const QString& cycle = R("E"))
    {
        reports::udr::PrintContext c;
        c.session = session();
        c.session.period.editCycle = cycle;
        auto w = std::make_unique<Tfrm0026>(db(), c, QString(), prompt_, progress_);
        w->printLetters = [this](QTextDocument& d) { shown_ << R("printed:") + d.toPlainText(); };
        w->showLetters = [this](QTextDocument& d) {
            shown_ << R("shown:") + d.toPlainText();
            int breaks = 0;
            for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
                if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) ++breaks;
            breaks_ = breaks;
        };
        w->show();
        return w;
    }
    void choose(Tfrm0026& w, const QString& report, const QString& file)
    {
        auto* box = w.findChild<QComboBox*>(R("wwDBLookupCombo1"));
        const int i = box->findData(report);
        ASSERT_GE(i, 0);
        box->setCurrentIndex(i);
        emit box->activated(i);
        w.findChild<QLineEdit*>(R("EditMergeFile"))->setText(file);
    }
    QString writeFile(const char* name, const QByteArray& bytes)
    {
        const QString path = out_.filePath(R(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QPushButton* button(Tfrm0026& w, const char* name) { return w.findChild<QPushButton*>(R(name)); }

    ui::ScriptedPrompt prompt_;
    ui::CountingProgress progress_;
    QStringList shown_;
    int breaks_ = -1;
};

TEST_P(MailMergeFormsTest, OpensWithTheCyclesPayPeriodAndTheQueryAll)
{
    auto w = window();
    EXPECT_EQ(w->windowTitle(), R("Mail Merge "));
    auto* report = w->findChild<QComboBox*>(R("wwDBLookupCombo1"));
    ASSERT_EQ(report->count(), 1);
    EXPECT_EQ(report->itemText(0), R("MM  MERGE  T"));
    EXPECT_EQ(report->currentText(), QString());
    EXPECT_EQ(w->findChild<QComboBox*>(R("wwDBLookupCombo2"))->currentText(), R("ALL"));
    auto* special = w->findChild<QCheckBox*>(R("CheckBoxSpecial"));
    auto* bonus = w->findChild<QCheckBox*>(R("CheckBoxBonus"));
    EXPECT_TRUE(w->findChild<QRadioButton*>(R("RadioGroup1_1"))->isChecked());
    EXPECT_FALSE(special->isEnabled());
    EXPECT_FALSE(bonus->isEnabled());
    EXPECT_FALSE(w->findChild<QCheckBox*>(R("CheckBoxTerminated"))->isChecked());
    w->findChild<QRadioButton*>(R("RadioGroup1_2"))->click();
    EXPECT_TRUE(special->isEnabled());
    EXPECT_TRUE(bonus->isEnabled());
    special->setChecked(true);
    MailMergeChoices c = w->choices();
    EXPECT_EQ(c.payPeriod, 2);
    EXPECT_TRUE(c.includeSpecial);
    EXPECT_EQ(c.queryCode, R("ALL"));
    w->findChild<QRadioButton*>(R("RadioGroup1_4"))->click();
    EXPECT_FALSE(special->isEnabled());
    EXPECT_EQ(w->choices().payPeriod, 4);

    auto mid = window(R("M"));
    EXPECT_TRUE(mid->findChild<QRadioButton*>(R("RadioGroup1_0"))->isChecked());
    // The browse dialog's file goes into "Merge File".
    mid->browse = [] { return R("/letters/offer.htm"); };
    QTest::mouseClick(button(*mid, "BitBtnBrowse"), Qt::LeftButton);
    EXPECT_EQ(mid->findChild<QLineEdit*>(R("EditMergeFile"))->text(), R("/letters/offer.htm"));
}

TEST_P(MailMergeFormsTest, PreviewShowsAndPrintPrintsThenShowsTheLetters)
{
    auto w = window();
    choose(*w, R("MM"), writeFile("offer.htm", "<html><body><p>Dear &lt;FIELD4&gt;, nett &lt;field5&gt;</p></body></html>"));
    QTest::mouseClick(button(*w, "BitBtnPreview"), Qt::LeftButton);
    ASSERT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(R("|")).toStdString();
    const QString letters = R("Dear ALICE TAN, nett 2,650.00\nDear BOB LIM, nett 1,200.40\nDear CAROL ONG, nett 550.00\n"
                              "Dear DAVID NG, nett 250.00");
    ASSERT_EQ(shown_.size(), 1);
    EXPECT_EQ(shown_[0], R("shown:") + letters);
    // Each letter after the first begins a page.
    EXPECT_EQ(breaks_, 3);
    ASSERT_TRUE(w->lastResult());
    EXPECT_EQ(w->lastResult()->letters.size(), 4);
    shown_.clear();
    QTest::mouseClick(button(*w, "BitBtn3"), Qt::LeftButton);
    EXPECT_EQ(shown_, (QStringList{R("printed:") + letters, R("shown:") + letters}));
    EXPECT_EQ(db::Query::scalar(db(), R("SELECT SORTREP FROM RTPHD WHERE CODE = 'MM'")).asInt(), 1);
}

TEST_P(MailMergeFormsTest, WordLettersAndRefusalsAreTold)
{
    auto w = window();
    // A .docx letter: each employee's file beside it.
    const QString tpl = out_.filePath(R("offer.docx"));
    {
        int err = 0;
        zip_t* z = zip_open(tpl.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(z, nullptr);
        static const char doc[] = "<w:document><w:body><w:p><w:r><w:t>&lt;FIELD4&gt; &lt;FIELD5&gt;</w:t></w:r></w:p></w:body></w:document>";
        zip_file_add(z, "word/document.xml", zip_source_buffer(z, doc, sizeof doc - 1, 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    choose(*w, R("MM"), tpl);
    w->findChild<QLineEdit*>(R("EditMergeFile"))->setText(tpl);
    QTest::mouseClick(button(*w, "BitBtnPreview"), Qt::LeftButton);
    EXPECT_EQ(prompt_.last(), R("4 letter(s) written to ") + QDir::toNativeSeparators(out_.path()));
    EXPECT_TRUE(shown_.isEmpty());
    const sheet::detail::ZipArchive bob(out_.filePath(R("offer_E002.docx")), false);
    EXPECT_EQ(bob.read(R("word/document.xml")),
              QByteArray("<w:document><w:body><w:p><w:r><w:t xml:space=\"preserve\">BOB LIM 1,200.40</w:t></w:r></w:p></w:body></w:document>"));

    struct Case {
        const char* report;
        const char* file;
        const char* message;
    };
    writeFile("old.doc", "binary");
    const Case cases[] = {
        {"MM", "missing.htm", "File not existed !"},
        {"MM", "old.doc", "Word 97-2003 documents (.DOC) cannot be merged; save the letter as a .DOCX document."},
    };
    for (const Case& k : cases) {
        prompt_.clear();
        choose(*w, R(k.report), out_.filePath(R(k.file)));
        QTest::mouseClick(button(*w, "BitBtn3"), Qt::LeftButton);
        EXPECT_EQ(prompt_.last(), R(k.message));
    }
    // A report code typed that is not one.
    prompt_.clear();
    w->findChild<QComboBox*>(R("wwDBLookupCombo1"))->setEditText(R("NOSUCH"));
    w->findChild<QLineEdit*>(R("EditMergeFile"))->setText(writeFile("a.htm", "<p>x</p>"));
    QTest::mouseClick(button(*w, "BitBtnPreview"), Qt::LeftButton);
    EXPECT_EQ(prompt_.last(), R("Invalid Report Selected !"));
    EXPECT_TRUE(shown_.isEmpty());
}

TEST_P(MailMergeFormsTest, EditorOpensOnTheLetterAndSavesHtml)
{
    auto w = window();
    const QString path = writeFile("offer.htm", "<html><body><p>Dear &lt;FIELD4&gt;</p></body></html>");
    w->findChild<QLineEdit*>(R("EditMergeFile"))->setText(path);
    QString opened;
    w->runEditor = [&](QDialog& d) {
        auto* e = qobject_cast<TFormRichEdit*>(&d);
        if (!e) return false;
        EXPECT_EQ(e->windowTitle(), R("Edit Rich Text"));
        opened = e->editor()->toPlainText();
        QTextCursor c = e->editor()->textCursor();
        c.movePosition(QTextCursor::End);
        c.insertText(R(", your pay is "));
        e->editor()->setTextCursor(c);
        // Bold typed text through the format bar.
        e->findChild<QAction*>(R("ActionBold"))->trigger();
        e->editor()->insertPlainText(R("<FIELD5>"));
        return true;
    };
    QTest::mouseClick(button(*w, "BitBtn4"), Qt::LeftButton);
    EXPECT_EQ(opened, R("Dear <FIELD4>"));
    const QString saved = QString::fromUtf8(fileBytes(path));
    EXPECT_TRUE(saved.contains(R("font-weight:700;\">&lt;FIELD5&gt;</span>"))) << saved.toStdString();
    // The saved letter merges.
    choose(*w, R("MM"), path);
    QTest::mouseClick(button(*w, "BitBtnPreview"), Qt::LeftButton);
    ASSERT_FALSE(shown_.isEmpty()) << prompt_.texts().join(R("|")).toStdString();
    EXPECT_TRUE(shown_[0].startsWith(R("shown:Dear ALICE TAN, your pay is 2,650.00\n"))) << shown_[0].toStdString();

    // Cancelled: the letter stays.
    const QByteArray before = fileBytes(path);
    w->runEditor = [](QDialog& d) {
        qobject_cast<TFormRichEdit*>(&d)->editor()->clear();
        return false;
    };
    QTest::mouseClick(button(*w, "BitBtn4"), Qt::LeftButton);
    EXPECT_EQ(fileBytes(path), before);
    // A Word letter opens in the word processor; another name does nothing.
    QStringList documents;
    int editors = 0;
    w->openDocument = [&](const QString& p) { documents << p; };
    w->runEditor = [&](QDialog&) { return ++editors, false; };
    const QString docx = writeFile("offer.docx", "PK");
    w->findChild<QLineEdit*>(R("EditMergeFile"))->setText(docx);
    QTest::mouseClick(button(*w, "BitBtn4"), Qt::LeftButton);
    w->findChild<QLineEdit*>(R("EditMergeFile"))->setText(writeFile("offer.txt", "x"));
    QTest::mouseClick(button(*w, "BitBtn4"), Qt::LeftButton);
    EXPECT_EQ(documents, QStringList{docx});
    EXPECT_EQ(editors, 0);
    // A new letter: the editor starts empty and its text is saved.
    const QString fresh = out_.filePath(R("new.html"));
    w->findChild<QLineEdit*>(R("EditMergeFile"))->setText(fresh);
    w->runEditor = [&](QDialog& d) {
        auto* e = qobject_cast<TFormRichEdit*>(&d);
        EXPECT_TRUE(e->editor()->toPlainText().isEmpty());
        e->editor()->setPlainText(R("Hello <FIELD4>"));
        return true;
    };
    QTest::mouseClick(button(*w, "BitBtn4"), Qt::LeftButton);
    EXPECT_TRUE(QString::fromUtf8(fileBytes(fresh)).contains(R("Hello &lt;FIELD4&gt;")));
}

TEST(MailMergeEditor, EscClosesAndTheToolBarSavesAndLoads)
{
    ui::ScriptedPrompt prompt;
    QTemporaryDir dir;
    TFormRichEdit e(prompt);
    e.show();
    e.editor()->setPlainText(R("Dear <FIELD4>"));
    const QString path = dir.filePath(R("saved.htm"));
    e.chooseSave = [&] { return path; };
    e.findChild<QAction*>(R("ActionSaveAs"))->trigger();
    const QString saved = QString::fromUtf8(fileBytes(path));
    EXPECT_TRUE(saved.startsWith(R("<!DOCTYPE HTML"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(R("Dear &lt;FIELD4&gt;")));
    e.editor()->clear();
    e.chooseOpen = [&] { return path; };
    e.findChild<QAction*>(R("ActionOpen"))->trigger();
    EXPECT_EQ(e.editor()->toPlainText(), R("Dear <FIELD4>"));
    // A plain-text letter loads as text.
    QFile plain(dir.filePath(R("plain.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("Dear <FIELD4>,\nyours");
    plain.close();
    EXPECT_TRUE(e.loadFile(plain.fileName()));
    EXPECT_EQ(e.editor()->toPlainText(), R("Dear <FIELD4>,\nyours"));
    EXPECT_FALSE(e.loadFile(dir.filePath(R("missing.htm"))));
    EXPECT_EQ(prompt.last(), R("Unable to read ") + dir.filePath(R("missing.htm")));
    QTest::keyClick(&e, Qt::Key_Escape);
    EXPECT_EQ(e.result(), QDialog::Rejected);
    EXPECT_FALSE(e.isVisible());
}

TEST(MailMergeLetters, OneDocumentEachLetterOnItsOwnPage)
{
    QList<MergedLetter> letters;
    for (const char* name : {"ALICE", "BOB", "CAROL"})
        letters.append({QString(), QString(), R("<html><body><p><b>Dear %1</b></p><p>Regards</p></body></html>").arg(R(name)), QString()});
    const std::unique_ptr<QTextDocument> doc = LetterDocument(letters);
    EXPECT_EQ(doc->toPlainText(), R("Dear ALICE\nRegards\nDear BOB\nRegards\nDear CAROL\nRegards"));
    doc->setPageSize(QSizeF(595, 842));
    EXPECT_EQ(doc->pageCount(), 3);
    // The letter's format comes along.
    QTextCursor c(doc->findBlockByNumber(2));
    c.movePosition(QTextCursor::NextCharacter);
    EXPECT_GE(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(LetterDocument({})->toPlainText(), QString());

    // The preview: maximised at the page width, on A4 where the user's
    // printer is not there to say Letter.
    EXPECT_EQ(LetterPaper(R("No Such Printer")).id(), QPageSize::A4);
    const auto preview = MakeLetterPreview(*doc, R("No Such Printer"), nullptr);
    EXPECT_EQ(preview->windowTitle(), R("Mail Merge"));
    EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
    auto* widget = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->zoomMode(), QPrintPreviewWidget::FitToWidth);
    EXPECT_EQ(preview->printer()->pageLayout().pageSize().id(), QPageSize::A4);
}

VELTO_DB_TEST_SUITE(MailMergeFormsTest);

} // namespace
