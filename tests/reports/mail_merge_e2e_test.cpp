// The mail merge on a company made by the program's own company creation
// and paid by its pay months, on both engines: a report stored through the
// design service from the company's own field catalogue, then "Mail Merge"
// of the main window's report menu merges it into a rich-text letter
// (shown in the preview) and into a Word letter written per employee.

#include "shell/company/company_window_fixture.h"

#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/sheet/zip_io.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/mailmerge/forms/Tfrm0026.h"
#include "reports/udr/definitions.h"
#include "common/values/format.h"
#include "setup/allowance_codes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <zip.h>

namespace velto::test {
namespace {

QString q(const char* text) { return QString::fromUtf8(text); }

template <class T> void onModal(std::function<void(T*)> fn, int triesLeft = 3000)
{
    QTimer::singleShot(10, [fn, triesLeft] {
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget()); d && d->isVisible())
            fn(d);
        else if (triesLeft > 0)
            onModal<T>(fn, triesLeft - 1);
    });
}

// A .docx package with one paragraph, as a word processor leaves one.
void writeDocx(const QString& path, const QByteArray& paragraph)
{
    const QByteArray doc = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document xmlns:w=\""
                           "http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
                           paragraph + "<w:sectPr/></w:body></w:document>";
    int err = 0;
    zip_t* z = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    ASSERT_GE(zip_file_add(z, "word/document.xml", zip_source_buffer(z, doc.constData(), zip_uint64_t(doc.size()), 0), 0), 0);
    ASSERT_EQ(zip_close(z), 0);
}

QByteArray documentPart(const QString& path)
{
    const sheet::detail::ZipArchive z(path, false);
    return z.read(q("word/document.xml"));
}

class MailMergeCompanyEndToEndTest : public CompanyWindowTest {};

TEST_P(MailMergeCompanyEndToEndTest, LettersFromTheReportMenu)
{
    ui::ScriptedPrompt prompt;
    const app::DemoMonths months = app::DemoMonthsOf(QDate::currentDate());
    QString code;                     // the allowance of the report
    QMap<QString, QString> amounts;   // each employee's allowance text
    createPaidCompany(prompt, [&](db::Database& company, const app::DemoMonths&) {
        // The allowance code set-up gives a code its report column; the
        // demo writes its codes without it. A code the month paid.
        db::Query a(company, q("SELECT ALLOW_CODE, [DESC] FROM ALLOWNCE WHERE [YEAR] = :Y AND ALLOW_CODE NOT IN "
                               "(SELECT FIELD FROM RTABLE WHERE DATABASE1 = 'ALLW') AND ALLOW_CODE IN "
                               "(SELECT ALLW_DED_CODE FROM P_DTRXAW WHERE PERIOD = :P AND CYCLE = 'E') ORDER BY ALLOW_CODE"));
        a.bind(q("Y"), months.paidPeriod.left(4));
        a.bind(q("P"), months.paidPeriod);
        a.open();
        ASSERT_FALSE(a.eof());
        code = a.text(q("ALLOW_CODE")).trimmed();
        const qint64 item = setup::TakeNextReportColumn(company);
        setup::AddAllowanceReportColumn(company, item, code, a.text(q("DESC")));
        a.close();
        // The report the user saves in the Report Generator: that column.
        reports::udr::ReportHeader h;
        h.code = q("LETTER");
        h.title = q("OFFER LETTER");
        reports::udr::SaveReportHeader(company, h);
        reports::udr::ReportDesigner d(company, {q("MASTER"), months.paidPeriod, false});
        d.setReportCode(q("LETTER"));
        d.column(1).number = int(item);
        for (const auto& p : d.payItems())
            if (p.trnno == item) d.column(1).number = p.no;
        d.column(1).heading = q("Allowance");
        d.column(1).width = 12;
        d.EnsureColumnParameters(1, reports::udr::ParameterMode::FromDesign);
        d.SaveReport();
        // Each employee's allowance of the paid month's end-of-month run.
        db::Query e(company, q("SELECT EMPCODE, SUM(AMOUNT) AS A FROM P_DTRXAW WHERE PERIOD = :P AND CYCLE = 'E' AND "
                               "ALLW_DED_CODE = :C GROUP BY EMPCODE ORDER BY EMPCODE"));
        e.bind(q("P"), months.paidPeriod);
        e.bind(q("C"), code);
        for (e.open(); !e.eof(); e.next())
            amounts.insert(e.text(q("EMPCODE")).trimmed(), common::formatMoney(q("#,##0.00"), e.money(q("A"))));
    });
    ASSERT_FALSE(amounts.isEmpty());

    QTemporaryDir out;
    const QString html = out.filePath(q("offer.htm"));
    {
        QFile f(html);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body><p>Your allowance this month is &lt;field4&gt;.</p></body></html>");
    }
    const QString docx = out.filePath(q("offer.docx"));
    writeDocx(docx, "<w:p><w:r><w:t>Allowance: &lt;FIE</w:t></w:r><w:r><w:t>LD4&gt;.</w:t></w:r></w:p>");

    QString previewed;
    int shown = 0;
    std::optional<reports::mailmerge::MailMergeResult> wordResult;
    bool menuEnabled = false;
    logOnAndRun(prompt, months.paidPeriod, {q("MailMerge1")}, [&](shell::TFormMain& main) {
        if (QAction* a = main.action(q("MailMerge1"))) menuEnabled = a->isEnabled();
        onModal<reports::mailmerge::Tfrm0026>([&](reports::mailmerge::Tfrm0026* w) {
            w->showLetters = [&](QTextDocument& doc) {
                previewed = doc.toPlainText();
                ++shown;
            };
            auto* report = w->findChild<QComboBox*>(q("wwDBLookupCombo1"));
            const int i = report->findData(q("LETTER"));
            if (i >= 0) report->setCurrentIndex(i), report->activated(i);
            w->findChild<QLineEdit*>(q("EditMergeFile"))->setText(html);
            w->findChild<QPushButton*>(q("BitBtnPreview"))->click();
            w->findChild<QLineEdit*>(q("EditMergeFile"))->setText(docx);
            w->findChild<QPushButton*>(q("BitBtnPreview"))->click();
            wordResult = w->lastResult();
            w->findChild<QPushButton*>(q("BitBtnClose"))->click();
        });
        main.runCommand(q("MailMerge1"));
    });

    const std::string texts = prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(menuEnabled);
    ASSERT_EQ(shown, 1) << texts;
    // One letter per employee of the run, each with his allowance (0.00
    // for those the month paid none).
    const QList<reports::mailmerge::MergedLetter>& letters = wordResult->letters;
    ASSERT_GE(letters.size(), amounts.size()) << texts;
    QStringList expected;
    for (qsizetype i = 0; i < letters.size(); ++i) {
        const QString empNo = letters[i].empNo;
        if (i > 0) EXPECT_LT(letters[i - 1].empNo, empNo);
        const QString amount = amounts.value(empNo, q("0.00"));
        expected << q("Your allowance this month is %1.").arg(amount);
        EXPECT_EQ(letters[i].path, out.filePath(q("offer_") + empNo + q(".docx")));
        EXPECT_EQ(documentPart(letters[i].path).toStdString(),
                  ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document xmlns:w=\""
                   "http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t xml:space=\"preserve\">"
                   "Allowance: " + amount + "</w:t></w:r><w:r><w:t xml:space=\"preserve\">.</w:t></w:r></w:p><w:sectPr/></w:body>"
                   "</w:document>").toStdString());
    }
    for (auto it = amounts.cbegin(); it != amounts.cend(); ++it)
        EXPECT_TRUE(std::any_of(letters.begin(), letters.end(), [&](const auto& l) { return l.empNo == it.key(); })) << it.key().toStdString();
    EXPECT_EQ(previewed, expected.join(QLatin1Char('\n')));
    EXPECT_EQ(prompt.texts().filter(q("letter(s) written to")).size(), 1) << texts;
    auto company = openCompany(q("ACME"));
    EXPECT_EQ(db::Query::scalar(*company, q("SELECT SORTREP FROM RTPHD WHERE CODE = 'LETTER'")).asInt(), 1);
}

VELTO_DB_TEST_SUITE(MailMergeCompanyEndToEndTest);

} // namespace
} // namespace velto::test
