// The text report viewer: the file's bytes line for line, the print offered
// by report kind, and the page breaks of a bank-disk print.

#include "common/forms/TFormViewer.h"
#include "common/report/text_report.h"
#include "platform/error.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::common;

namespace report_viewer_test {

QString q(const char* s) { return QString::fromLatin1(s); }

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    // The name is fixed, so a later call with the same directory overwrites the earlier report.
    // The tests below rely on this when they loop over cases with one QTemporaryDir.
    const QString path = dir.filePath(q("REPORT.TXT"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // The QFile closes as it goes out of scope, which flushes the buffered bytes before the caller
    // opens the path for reading.
    return path;
}

TEST(TextReport, LinesKeepTheirBlanksWhateverTheLineEnd)
{
    QTemporaryDir dir;
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    // The line end is removed, be it CR LF or a bare LF, but blanks before it stay. A final line
    // end adds no extra empty line, while an empty line in the middle is kept: "A", "", "B". Empty
    // input gives no lines at all.
    const Case cases[] = {
        {"UNB  CPFPAY   \r\nRES  ZZ  \r\n", {q("UNB  CPFPAY   "), q("RES  ZZ  ")}},
        {"A\nB", {q("A"), q("B")}},
        {"A\r\n\r\nB\r\n", {q("A"), QString(), q("B")}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const TextReport r = LoadTextReport(q("CUSTOM"), writeFile(dir, c.bytes));
        EXPECT_EQ(r.lines, c.lines) << c.bytes.constData();
        EXPECT_EQ(r.kind, q("CUSTOM"));
    }
    // Only REPORT.TXT was written to this directory, so loading MISSING.TXT must throw, and the
    // message has to name the file.
    try {
        LoadTextReport(q("CUSTOM"), dir.filePath(q("MISSING.TXT")));
        ADD_FAILURE() << "a missing file was read";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(q("MISSING.TXT"))) << e.message().toStdString();
    }
}

TEST(TextReport, BankDiskFirstPageHoldsTwoLinesFewer)
{
    QStringList lines;
    for (int i = 1; i <= 25; ++i)
        lines << QString::number(i);
    const QList<QStringList> pages = BankDiskPages(lines, 20);
    // Twenty lines a page less ten: 8 lines on the first page, 10 after.
    ASSERT_EQ(pages.size(), 3);
    const QStringList blanks = {QString(), QString(), QString()};
    EXPECT_EQ(pages[0], blanks + lines.mid(0, 8));
    EXPECT_EQ(pages[1], blanks + lines.mid(8, 10));
    // With 25 lines, 8 + 10 leaves 7 for the last page. It holds just those after its three blanks
    // and isn't padded to full length.
    EXPECT_EQ(pages[2], blanks + lines.mid(18));
    // An empty report still yields one page, made of the three leading blanks, and not an empty
    // list.
    EXPECT_EQ(BankDiskPages({}, 20), QList<QStringList>{blanks});
}

TEST(ReportViewer, CustomKindIsViewOnly)
{
    QTemporaryDir dir;
    // The 151 blanks push CPFPAY to offset 156, a line far wider than usual, to show that the
    // viewer neither wraps nor squeezes it.
    const QByteArray bytes = "UNB  " + QByteArray(151, ' ') + "CPFPAY\r\nRES  ZZ\r\n";
    struct Case {
        const char* kind;
        bool prints;
    };
    for (const Case c : {Case{"CUSTOM", false}, Case{"BANKDISK", true}, Case{"", true}, Case{"PAYSLIP", false}}) {
        TFormViewer viewer;
        viewer.setReport(LoadTextReport(q(c.kind), writeFile(dir, bytes)));
        // The window must be shown before the button checks, because isVisible() on a child is
        // false while its parent window is hidden.
        viewer.show();
        EXPECT_EQ(viewer.windowTitle(), q("Report Viewer"));
        auto* editor = viewer.findChild<QPlainTextEdit*>(q("Memo1"));
        ASSERT_TRUE(editor);
        EXPECT_TRUE(editor->isReadOnly());
        EXPECT_EQ(editor->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_EQ(editor->toPlainText(), q("UNB  ") + QString(151, QLatin1Char(' ')) + q("CPFPAY\nRES  ZZ"));
        EXPECT_EQ(viewer.findChild<QPushButton*>(q("SpeedButton1"))->isVisible(), c.prints) << c.kind;
        EXPECT_EQ(viewer.findChild<QPushButton*>(q("SpeedButton2"))->isVisible(), c.prints) << c.kind;
        EXPECT_FALSE(viewer.findChild<QPushButton*>(q("SpeedButton3"))->isVisible());
    }
}

} // namespace report_viewer_test
