// The mail merge: placeholders filled in plain, HTML and Word texts (whole
// names only, any case, split over runs), the value texts, and the merge
// over the paid fixture month on both engines, with the rich-text letters
// to the byte and the Word letters read back from their files.

#include "udr_fixture.h"

#include "reports/mailmerge/letter_merge.h"
#include "reports/mailmerge/mail_merge.h"
#include "common/sql/sql_filter.h"
#include "platform/db/query.h"
#include "platform/sheet/zip_io.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/tables.h"
#include "support/qt_print.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <zip.h>

using namespace velto;
using namespace velto::reports::mailmerge;

namespace {

// Literals are decoded as UTF-8, which is also how the QByteArray cases below carry their bytes,
// so one table form serves the QString and the Word XML tests.
QString R(const char* s) { return QString::fromUtf8(s); }

// Names are held in upper case without their brackets. FIELD2 is a prefix of FIELD20, so a match
// on the start of a name would show up as "two0". FIELD5 is present with no text and its
// placeholder disappears, while FIELD3 is absent and its placeholder stays as written.
const MergeValues Values = {
    {R("FIELD2"), R("two")}, {R("FIELD20"), R("twenty")}, {R("FIELD4"), R("ALICE TAN")}, {R("FIELD5"), QString()}};

// A letter as written and the exact text expected after the merge. Plain, HTML and Word tests
// share it; each converts the two strings to the type its function takes.
struct TextCase {
    const char* letter;
    const char* merged;
};

TEST(MailMergeText, PlaceholdersAreMatchedWholeInAnyCase)
{
    // In "<<FIELD2>>" the inner pair makes the placeholder and the outer brackets are ordinary
    // text, hence "<two>". In "<FIELD2 FIELD2>" the text between the brackets is not a field name,
    // and the last "<FIELD2" is never closed.
    const TextCase cases[] = {
        {"<FIELD2>/<FIELD20>", "two/twenty"},
        {"<FIELD20><FIELD2>", "twentytwo"},
        {"Dear <field4>, <Field4>", "Dear ALICE TAN, ALICE TAN"},
        {"<FIELD4><FIELD4>", "ALICE TANALICE TAN"},
        {"[<FIELD5>]", "[]"},
        {"<<FIELD2>>", "<two>"},
        // Not merge fields, or not whole placeholders: left as written.
        {"<FIELD3> <EMP_NAME>", "<FIELD3> <EMP_NAME>"},
        {"<FIELD2 FIELD2> <FIELD2", "<FIELD2 FIELD2> <FIELD2"},
        {"< FIELD2> FIELD20", "< FIELD2> FIELD20"},
        {"", ""},
    };
    for (const TextCase& c : cases) EXPECT_EQ(MergePlainText(R(c.letter), Values), R(c.merged)) << c.letter;
}

TEST(MailMergeText, ValueTexts)
{
    struct Case {
        const char* type;
        db::Value value;
        const char* text;
    };
    // With type "N" a Money, a double and an integer all get two decimals and thousands
    // separators, so qint64 7 gives "7.00". A null value gives empty text, which keeps it apart
    // from a zero Money with its "0.00". Text keeps its outer spaces, and a QDate is written day
    // first: 5 January 2015 becomes "05/01/2015".
    const Case cases[] = {
        {"N", db::Value(Money::parseOrThrow(u"1234.5")), "1,234.50"},
        {"N", db::Value(Money::parseOrThrow(u"7")), "7.00"},
        {"N", db::Value(Money::parseOrThrow(u"-1234567.555")), "-1,234,567.56"},
        {"N", db::Value(Money()), "0.00"},
        {"N", db::Value(1234.5), "1,234.50"},
        {"N", db::Value(qint64(7)), "7.00"},
        {"N", db::Value(), ""},
        {"A", db::Value(R("ALICE TAN")), "ALICE TAN"},
        {"A", db::Value(R("  7 ")), "  7 "},
        // The run writes the dates of a merge as text already.
        {"D", db::Value(R("05/01/2015")), "05/01/2015"},
        {"D", db::Value(QDate(2015, 1, 5)), "05/01/2015"},
        {"M", db::Value(R("line 1\nline 2")), "line 1\nline 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(MergeValueText(R(c.type), c.value), R(c.text)) << c.type << " " << c.text;
}

TEST(MailMergeText, FieldsOfTheReportEndAtCol1)
{
    QList<reports::udr::ReportColumn> cols;
    // field1 stands before the first field that is taken and is left out; field4 and FIELD5 are
    // taken. COL1 ends the list, so field6 behind it is not reached although its name would fit.
    for (const char* f : {"field1", "field4", "FIELD5", "COL1", "field6"}) {
        reports::udr::ReportColumn c;
        c.field2 = R(f);
        // Only FIELD5 gets type "N", so the checks below would notice a type attached to the wrong
        // column.
        c.type1 = R(f) == R("FIELD5") ? R("N") : R("A");
        cols.append(c);
    }
    // The names come back in upper case, whatever the case in the report, and in column order.
    const QList<MergeField> fields = MergeFieldsOf(cols);
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0].name, R("FIELD4"));
    EXPECT_EQ(fields[0].type1, R("A"));
    EXPECT_EQ(fields[1].name, R("FIELD5"));
    EXPECT_EQ(fields[1].type1, R("N"));
}

TEST(MailMergeText, HtmlLetters)
{
    // Matching works on the decoded text, so &#60; and &#x3E; count as brackets just as &lt; and
    // &gt; do, while references outside a placeholder, even &unknown;, are written back as they
    // were. The ">" inside the quoted title attribute does not end the tag. In the first case the
    // value lands inside the span and "LD4&gt;" is removed from behind it, leaving the tags
    // balanced.
    const TextCase cases[] = {
        // A format change inside a placeholder: the value takes the format
        // of the placeholder's first character.
        {"<html><body><p><span style=\"font-weight:700;\">&lt;FIE</span>LD4&gt; &amp; &lt;field20&gt;</p></body></html>",
         "<html><body><p><span style=\"font-weight:700;\">ALICE TAN</span> &amp; twenty</p></body></html>"},
        // Two paragraphs never make one placeholder.
        {"<p>&lt;FIELD2</p><p>&gt;</p>", "<p>&lt;FIELD2</p><p>&gt;</p>"},
        {"<p>&lt;FIELD2<br />&gt;</p>", "<p>&lt;FIELD2<br />&gt;</p>"},
        // The head's text is not the letter's.
        {"<html><head><title>&lt;FIELD2&gt;</title><style>p { margin: 0 }</style></head><body>&lt;FIELD2&gt;&nbsp;x</body></html>",
         "<html><head><title>&lt;FIELD2&gt;</title><style>p { margin: 0 }</style></head><body>two&nbsp;x</body></html>"},
        {"<p title=\"a > b\">&#60;FIELD2&#x3E;</p>", "<p title=\"a > b\">two</p>"},
        {"<p>&lt;FIELD2&gt;&unknown;&lt;FIELD20&gt;</p>", "<p>two&unknown;twenty</p>"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(MergeHtmlText(R(c.letter), Values), R(c.merged)) << c.letter;

    // Values are escaped, their lines kept.
    const MergeValues address = {{R("FIELD4"), R("1 Main St\r\nA&B <Co>")}};
    // The \r\n pair makes one <br />, not two, and the value's own & and < are escaped so that
    // they cannot turn into markup.
    EXPECT_EQ(MergeHtmlText(R("<p>&lt;FIELD4&gt;</p>"), address), R("<p>1 Main St<br />A&amp;B &lt;Co&gt;</p>"));
    // A plain-text letter becomes HTML with its lines.
    EXPECT_FALSE(IsHtmlLetter(R("Dear <FIELD4>,\nRegards")));
    // The letter's own "&" is escaped too, while its raw <FIELD4> is still recognised. That only
    // works if placeholders are found in the text as written, before the brackets around them
    // could be escaped.
    EXPECT_EQ(MergeLetterHtml(R("Dear <FIELD4>,\nRegards & thanks"), Values),
              R("<html><body><p style=\"white-space: pre-wrap\">Dear ALICE TAN,<br />Regards &amp; thanks</p></body></html>"));
    // A doctype in front of the html tag must not make the letter count as plain text, or its
    // markup would be escaped and shown to the reader.
    EXPECT_TRUE(IsHtmlLetter(R("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">\n<html><body>x</body></html>")));
}

TEST(MailMergeText, WordParagraphs)
{
    // The whole value goes into the text element where the placeholder starts; later elements lose
    // only their share of it. So "LD4" leaves an empty w:t inside its bold run, and the third run
    // loses just "&gt;". Every rewritten w:t gets xml:space="preserve", because without it a word
    // processor may drop spaces at its ends, such as those next to a value.
    const TextCase cases[] = {
        // Word split the placeholder over three runs, with a proofing mark
        // between them.
        {"<w:p><w:r><w:t>Dear &lt;FIE</w:t></w:r><w:proofErr w:type=\"spellStart\"/><w:r><w:rPr><w:b/></w:rPr><w:t>LD4</w:t></w:r>"
         "<w:r><w:t xml:space=\"preserve\">&gt;, your &lt;FIELD2&gt; and &lt;FIELD20&gt;</w:t></w:r></w:p>",
         "<w:p><w:r><w:t xml:space=\"preserve\">Dear ALICE TAN</w:t></w:r><w:proofErr w:type=\"spellStart\"/><w:r><w:rPr><w:b/></w:rPr>"
         "<w:t xml:space=\"preserve\"></w:t></w:r><w:r><w:t xml:space=\"preserve\">, your two and twenty</w:t></w:r></w:p>"},
        // Unchanged: across paragraphs, across a tab, not a merge field,
        // deleted text and field codes.
        {"<w:p><w:r><w:t>&lt;FIELD4</w:t></w:r></w:p><w:p><w:r><w:t>&gt;</w:t></w:r></w:p>",
         "<w:p><w:r><w:t>&lt;FIELD4</w:t></w:r></w:p><w:p><w:r><w:t>&gt;</w:t></w:r></w:p>"},
        {"<w:p><w:r><w:t>&lt;FIELD4</w:t><w:tab/><w:t>&gt;</w:t></w:r></w:p>",
         "<w:p><w:r><w:t>&lt;FIELD4</w:t><w:tab/><w:t>&gt;</w:t></w:r></w:p>"},
        {"<w:p><w:r><w:t>&lt;FIELD9&gt;</w:t></w:r></w:p>", "<w:p><w:r><w:t>&lt;FIELD9&gt;</w:t></w:r></w:p>"},
        {"<w:p><w:r><w:delText>&lt;FIELD4&gt;</w:delText><w:instrText> &lt;FIELD4&gt; </w:instrText></w:r></w:p>",
         "<w:p><w:r><w:delText>&lt;FIELD4&gt;</w:delText><w:instrText> &lt;FIELD4&gt; </w:instrText></w:r></w:p>"},
        // A table's text and a text tag beside the w:tbl and w:tab names.
        {"<w:tbl><w:tr><w:tc><w:p><w:r><w:t>&lt;field2&gt;</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>&lt;FIELD20&gt;</w:t>"
         "</w:r></w:p></w:tc></w:tr></w:tbl>",
         "<w:tbl><w:tr><w:tc><w:p><w:r><w:t xml:space=\"preserve\">two</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r>"
         "<w:t xml:space=\"preserve\">twenty</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"},
    };
    // The comparison is to the byte, so the unchanged cases also prove that an untouched w:t does
    // not gain an xml:space attribute.
    for (const TextCase& c : cases)
        EXPECT_EQ(MergeWordXml(QByteArray(c.letter), Values), QByteArray(c.merged)) << c.letter;

    // A value's lines become breaks of its run, its tabs tabs; XML's
    // special characters are escaped and a control character dropped.
    const MergeValues address = {{R("FIELD4"), R("1 Main St\nA&B\t<Co>\x01")}};
    // A line feed inside w:t would be shown as mere white space, so the text element is closed and
    // reopened around w:br and w:tab; one value becomes three w:t elements in the same run. The
    // \x01 has to go because XML 1.0 does not allow it, and the part could not be parsed with it.
    EXPECT_EQ(MergeWordXml("<w:p><w:r><w:t>&lt;FIELD4&gt;</w:t></w:r></w:p>", address),
              QByteArray("<w:p><w:r><w:t xml:space=\"preserve\">1 Main St</w:t><w:br/><w:t xml:space=\"preserve\">A&amp;B</w:t>"
                         "<w:tab/><w:t xml:space=\"preserve\">&lt;Co&gt;</w:t></w:r></w:p>"));
    // Non-ASCII text around the placeholder stays as it was.
    EXPECT_EQ(MergeWordXml(QByteArray("<w:p><w:r><w:t>Café &lt;FIELD2&gt; – ok</w:t></w:r></w:p>"), Values),
              QByteArray("<w:p><w:r><w:t xml:space=\"preserve\">Café two – ok</w:t></w:r></w:p>"));
}

TEST(MailMergeText, OneLetterReadOnceServesEveryEmployee)
{
    // The letter's placeholders are found once; each merge takes only its
    // own values, and a field without a value leaves nothing.
    const CompiledLetter html(LetterEncoding::Html, R("<p>&lt;FIE<b>LD4&gt;</b> &amp; &lt;field20&gt;</p>"),
                              {R("field4"), R("FIELD20")});
    // A placeholder counts once for each piece of text it covers: "&lt;FIE" and "LD4&gt;" make two
    // holes and FIELD20 makes the third.
    EXPECT_EQ(html.holes(), 3);
    // The value fills the first piece, ahead of the <b> tag, and the second piece is emptied,
    // which leaves "<b></b>". The names were given as "field4" and "FIELD20", so case does not
    // matter here either.
    EXPECT_EQ(html.merge({{R("FIELD4"), R("A<B")}, {R("FIELD20"), R("1")}}), R("<p>A&lt;B<b></b> &amp; 1</p>"));
    // FIELD20 was named when the letter was compiled, so it is a hole and becomes empty when a
    // merge brings no value for it. Compare FIELD2 in the next letter: it was not named there and
    // stays in the text.
    EXPECT_EQ(html.merge({{R("FIELD4"), R("CAROL")}}), R("<p>CAROL<b></b> &amp; </p>"));
    const RichTextLetter plain(R("Dear <FIELD4>\n<FIELD2>"), {R("FIELD4")});
    EXPECT_EQ(plain.merge({{R("FIELD4"), R("BOB")}}),
              R("<html><body><p style=\"white-space: pre-wrap\">Dear BOB<br />&lt;FIELD2&gt;</p></body></html>"));
    // The second merge on the same object must show nothing of BOB: a merge may not write its
    // values into the compiled letter.
    EXPECT_EQ(plain.merge({{R("FIELD4"), R("ALICE")}}),
              R("<html><body><p style=\"white-space: pre-wrap\">Dear ALICE<br />&lt;FIELD2&gt;</p></body></html>"));
    // A letter without a placeholder of the report is left as it is.
    EXPECT_EQ(CompiledLetter(LetterEncoding::Word, R("<w:t>&lt;X&gt;</w:t>"), {R("FIELD4")}).holes(), 0);
}

// ---- Word documents -----------------------------------------------------

const char* const ContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
// The package relationship that tells a word processor which part is the main document.
const char* const Rels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// Wraps a body for the template and for the expected letter alike, so comparing the two also
// checks that the declaration, the namespace and w:sectPr came through the merge unchanged.
QByteArray documentXml(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
           body + "<w:sectPr/></w:body></w:document>";
}

// A .docx package written with libzip, as a word processor leaves one.
void writeDocx(const QString& path, const QList<std::pair<const char*, QByteArray>>& parts)
{
    // ZIP_TRUNCATE replaces a package already at this path. A failed ASSERT here ends only this
    // helper; the calling test goes on and then fails on the file it expected.
    int err = 0;
    zip_t* z = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    // zip_source_buffer does not copy its data, and libzip reads it as late as zip_close, so the
    // bytes have to stay alive beyond the loop; this vector holds them until the function returns.
    std::vector<QByteArray> keep;
    keep.reserve(size_t(parts.size()));
    for (const auto& [name, data] : parts) {
        keep.push_back(data);
        // The last argument, 0, tells libzip not to free the buffer, which belongs to the
        // QByteArray.
        zip_source_t* s = zip_source_buffer(z, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        ASSERT_GE(zip_file_add(z, name, s, ZIP_FL_OVERWRITE), 0);
    }
    // The package is written to disk only here, so errors in writing the parts show up at this
    // call and not at zip_file_add.
    ASSERT_EQ(zip_close(z), 0);
}

// Opens the package anew for each part, so a letter that was merged again is read as it now stands
// on disk.
QByteArray partOf(const QString& path, const QString& part)
{
    const sheet::detail::ZipArchive z(path, false);
    return z.read(part);
}

// FIELD4 is in lower case and split over two runs with a proofing mark between them; FIELD5 and
// FIELD6 sit together in one run. The FIELD7 column of the stored report has no placeholder here.
const QByteArray LetterBody =
    "<w:p><w:r><w:t xml:space=\"preserve\">Dear &lt;fie</w:t></w:r><w:proofErr w:type=\"spellStart\"/>"
    "<w:r><w:t>ld4&gt;,</w:t></w:r></w:p>"
    "<w:p><w:r><w:t xml:space=\"preserve\">Your ceiling is &lt;FIELD5&gt;; hired &lt;FIELD6&gt;.</w:t></w:r></w:p>";

TEST(MailMergeWord, LetterFileHoldsTheValuesAndTheTemplateStays)
{
    QTemporaryDir dir;
    const QString tpl = dir.filePath(R("offer.docx"));
    // The namespace is just "x" and the header is still merged, so tags are recognised by their
    // written w: prefix and not by the namespace it stands for.
    const QByteArray header = "<w:hdr xmlns:w=\"x\"><w:p><w:r><w:t>&lt;FIELD4&gt;</w:t></w:r></w:p></w:hdr>";
    writeDocx(tpl, {{"[Content_Types].xml", ContentTypes}, {"_rels/.rels", Rels}, {"word/document.xml", documentXml(LetterBody)},
                    {"word/header1.xml", header}, {"word/styles.xml", "<w:styles>&lt;FIELD4&gt;</w:styles>"}});
    const MergeValues v = {{R("FIELD4"), R("ALICE TAN")}, {R("FIELD5"), R("1,234.50")}, {R("FIELD6"), R("05/01/2015")}};
    // The letter goes beside its template. The employee number is made fit for a file name: "/"
    // becomes "_" and the trailing space is dropped, so "E/001 " gives offer_E_001.docx.
    const QString out = WordLetterPath(tpl, R("E/001 "));
    EXPECT_EQ(out, dir.filePath(R("offer_E_001.docx")));
    WriteDocxLetter(tpl, out, v);
    EXPECT_EQ(partOf(out, R("word/document.xml")),
              documentXml("<w:p><w:r><w:t xml:space=\"preserve\">Dear ALICE TAN</w:t></w:r><w:proofErr w:type=\"spellStart\"/>"
                          "<w:r><w:t xml:space=\"preserve\">,</w:t></w:r></w:p>"
                          "<w:p><w:r><w:t xml:space=\"preserve\">Your ceiling is 1,234.50; hired 05/01/2015.</w:t></w:r></w:p>"));
    EXPECT_EQ(partOf(out, R("word/header1.xml")),
              QByteArray("<w:hdr xmlns:w=\"x\"><w:p><w:r><w:t xml:space=\"preserve\">ALICE TAN</w:t></w:r></w:p></w:hdr>"));
    // The other parts are copied unchanged, and the template is untouched.
    EXPECT_EQ(partOf(out, R("word/styles.xml")), QByteArray("<w:styles>&lt;FIELD4&gt;</w:styles>"));
    EXPECT_EQ(partOf(out, R("[Content_Types].xml")), QByteArray(ContentTypes));
    EXPECT_EQ(partOf(tpl, R("word/document.xml")), documentXml(LetterBody));
    // Neither the group nor other users may read the letter, since it carries an employee's
    // personal values.
    EXPECT_EQ(QFile::permissions(out) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    // Merging again replaces the letter.
    WriteDocxLetter(tpl, out, {{R("FIELD4"), R("BOB")}});
    // The first letter has no placeholder left, so BOB can only appear if the second merge read
    // the template again and replaced the file.
    EXPECT_TRUE(partOf(out, R("word/document.xml")).contains("Dear BOB"));
}

TEST(MailMergeWord, NotAWordDocumentIsRefused)
{
    QTemporaryDir dir;
    const QString notZip = dir.filePath(R("letter.docx"));
    QFile f(notZip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plain text, not a package");
    f.close();
    const QString out = dir.filePath(R("out.docx"));
    try {
        WriteDocxLetter(notZip, out, Values);
        FAIL() << "merged";
    } catch (const InputError& e) {
        // The message ends with the path as it was passed in, so the user can see which file was
        // meant.
        EXPECT_EQ(e.message(), R("The merge file is not a Word document: ") + notZip);
    }
    const QString noDocument = dir.filePath(R("book.docx"));
    writeDocx(noDocument, {{"[Content_Types].xml", ContentTypes}});
    // This one is a readable zip package, but it has no word/document.xml, and that is refused as
    // well.
    EXPECT_THROW(WriteDocxLetter(noDocument, out, Values), InputError);
    // Checked after both refusals: neither may leave a half-made letter behind.
    EXPECT_FALSE(QFile::exists(out));
}

TEST(MailMergeWord, LetterKinds)
{
    // The kind is decided from the name alone, in any case, and none of these files exists. A name
    // without an extension counts as rich text.
    EXPECT_EQ(LetterKindOf(R("C:/letters/offer.docx")), LetterKind::WordDocument);
    EXPECT_EQ(LetterKindOf(R("offer.DOCX")), LetterKind::WordDocument);
    EXPECT_EQ(LetterKindOf(R("offer.htm")), LetterKind::RichText);
    EXPECT_EQ(LetterKindOf(R("offer.rtf")), LetterKind::RichText);
    EXPECT_EQ(LetterKindOf(R("offer")), LetterKind::RichText);
    // "a.doc.htm" is refused although it ends in .htm, so it is not only the last extension that
    // counts, while ".docx" must still pass.
    for (const char* doc : {"offer.doc", "offer.DOC", "a.doc.htm"}) {
        try {
            LetterKindOf(R(doc));
            // ADD_FAILURE lets the loop go on to the remaining names; FAIL would leave the test at
            // the first one.
            ADD_FAILURE() << doc;
        } catch (const InputError& e) {
            EXPECT_EQ(e.message(), R("Word 97-2003 documents (.DOC) cannot be merged; save the letter as a .DOCX document."));
        }
    }
}

// ---- the merge over a paid month ------------------------------------------

class MailMergeTest : public test::UdrDbTest {
protected:
    void SetUp() override
    {
        // The base fixture has to come first, as everything below writes to its database. Likewise
        // storeReport must precede the last update, which changes the RTPHD row of report MM.
        UdrDbTest::SetUp();
        shell::registerTables();
        createTables({"PASSTBL"});
        // The pay columns need the user's read right of the pay records.
        db::Query::run(db(), R("INSERT INTO PASSTBL (ID, ITEMNO, MENU, [ACCESS], WRITE_MODE) VALUES ('ADMIN', 1, "
                               "'PayrollDepartmentReport', :A, 'Y')"),
                       {{R("A"), true}});
        // The merge knows these four columns as FIELD4 to FIELD7 in this order: name, ceiling,
        // hired and nett. Reordering them changes what each letter's placeholders mean.
        storeReport(R("MM"), R("MERGE"),
                    {{test::ItemName, R("Name"), 20}, {test::ItemCpfMax, R("Ceiling"), 10}, {test::ItemHired, R("Hired"), 10},
                     {test::ItemNett, R("Nett"), 10}});
        // E001's ceiling prints as "1,234.50" and E002's as "7.00". E004 gets no row here and
        // prints "0.00" in the Word letters.
        db::Query::run(db(), R("INSERT INTO CPFMAX (EMPCODE, [YEAR], CPFMAX) VALUES ('E001', '2020', 1234.5), "
                               "('E002', '2020', 7)"));
        // E003 was last paid in February.
        db::Query::run(db(), R("UPDATE EMPLOYEE SET TERMINATION_DATE = :T, LAST_PAYMENT_DATE = :T WHERE EMP_NO = 'E003'"),
                       {{R("T"), QDate(2020, 2, 15)}});
        // The 3 serves as a marker. A merge that gets as far as the run leaves SORTREP at 1, so
        // the tests can read from it whether the run was reached.
        db::Query::run(db(), R("UPDATE RTPHD SET SORTREP = 3, COLUMN1 = 'field5' WHERE CODE = 'MM'"));
    }
    // Built again for each merge, so a test can change adHoc_ between two merges and the second
    // one will see it.
    reports::udr::PrintContext context() const
    {
        reports::udr::PrintContext c;
        c.session = session();
        c.adHocFilter = adHoc_;
        return c;
    }
    // Each merge gets a new service on the same connection; an InputError passes through to the
    // test.
    MailMergeResult merge(const MailMergeChoices& choices)
    {
        MailMergeService service(db(), context(), prompt_, progress_);
        return service.Merge(choices);
    }
    // The text is written as raw bytes. The QFile is closed when the function returns, so the
    // letter is complete on disk before a merge opens it.
    QString writeLetter(const char* name, const QByteArray& text)
    {
        const QString path = out_.filePath(R(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }
    // Counts the temporary tables of this connection, in PostgreSQL's temporary schema or SQLite's
    // temporary catalogue. Both are private to a connection, so the count only means something on
    // the db() that the merge used.
    int tempTables()
    {
        return int(db::Query::scalar(db(), isPg() ? R("SELECT COUNT(*) FROM pg_catalog.pg_class WHERE relnamespace = "
                                                     "pg_my_temp_schema() AND relkind = 'r'")
                                                   : R("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table'"))
                       .asInt());
    }
    QString sortRep() { return db::Query::scalar(db(), R("SELECT SORTREP FROM RTPHD WHERE CODE = 'MM'")).asString(); }

    ui::ScriptedPrompt prompt_;
    ui::CountingProgress progress_;
    // Left without a condition unless a test sets it before merge(). Each :name in its SQL text
    // needs a parameter of that name, written without the colon.
    common::SqlFilter adHoc_;
};

const char* const HtmlLetter =
    "<html><body><p>Dear <b>&lt;field4&gt;</b>,</p><p>ceiling &lt;FIELD5&gt;, hired &lt;FIELD6&gt;, nett &lt;FIELD7&gt;</p>"
    "</body></html>";

// All four values go through one arg() call, which replaces the markers in a single pass, so a "%"
// followed by a digit inside a value would not be taken for a marker.
QString htmlLetterOf(const char* name, const char* ceiling, const char* hired, const char* nett)
{
    return R("<html><body><p>Dear <b>%1</b>,</p><p>ceiling %2, hired %3, nett %4</p></body></html>")
        .arg(R(name), R(ceiling), R(hired), R(nett));
}

TEST_P(MailMergeTest, RichTextLettersOfTheUsersEmployees)
{
    MailMergeChoices c;
    c.reportCode = R("MM");
    c.mergeFile = writeLetter("offer.htm", HtmlLetter);
    const MailMergeResult r = merge(c);
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.kind, LetterKind::RichText);
    QStringList names;
    for (const MergeField& f : r.fields) names << f.name + R(":") + f.type1;
    EXPECT_EQ(names.join(R(",")), R("FIELD4:A,FIELD5:N,FIELD6:D,FIELD7:N"));
    // E003 left in the month and is not included; E005's pay is hidden
    // from the user, so he gets no letter.
    ASSERT_EQ(r.letters.size(), 3);
    EXPECT_EQ(r.letters[0].empNo, R("E001"));
    EXPECT_EQ(r.letters[0].empName, R("ALICE TAN"));
    EXPECT_EQ(r.letters[0].html, htmlLetterOf("ALICE TAN", "1,234.50", "05/01/2015", "2,650.00"));
    EXPECT_EQ(r.letters[1].empNo, R("E002"));
    EXPECT_EQ(r.letters[1].html, htmlLetterOf("BOB LIM", "7.00", "10/03/2020", "1,200.40"));
    EXPECT_EQ(r.letters[2].empNo, R("E004"));
    // A rich-text letter is handed back as HTML with no path; a Word letter is the reverse, a path
    // with empty html.
    EXPECT_TRUE(r.letters[2].path.isEmpty());
    // The stored report keeps the employee-code sort; its sort column stays.
    EXPECT_EQ(sortRep(), R("1"));
    EXPECT_EQ(db::Query::scalar(db(), R("SELECT COLUMN1 FROM RTPHD WHERE CODE = 'MM'")).asString().trimmed(), R("field5"));
    // The result still carries the name of the work table although the table itself is gone by
    // now, as the next check shows.
    EXPECT_TRUE(r.workTable.startsWith(R("#TEMP_ADMIN"))) << r.workTable.toStdString();
    EXPECT_EQ(tempTables(), 0);
}

TEST_P(MailMergeTest, ChoicesReachTheRun)
{
    MailMergeChoices c;
    c.reportCode = R("MM");
    // This letter has no html tag, so it takes the plain-text way and comes back wrapped in one
    // pre-wrap paragraph.
    c.mergeFile = writeLetter("nett.txt", "<FIELD4> <FIELD7>");
    // Terminated employees included; the mid-month run has no pay here.
    c.includeTerminated = true;
    c.payPeriod = 0;
    MailMergeResult r = merge(c);
    QStringList got;
    for (const MergedLetter& l : r.letters) got << l.empNo + R("=") + l.html;
    const QString pre = R("<html><body><p style=\"white-space: pre-wrap\">"), post = R("</p></body></html>");
    // Four letters, since CAROL ONG (E003) is now included, each with a nett of 0.00. %1 and %2
    // stand for the opening and closing markup and are repeated in every letter.
    EXPECT_EQ(got.join(R("|")), R("E001=%1ALICE TAN 0.00%2|E002=%1BOB LIM 0.00%2|E003=%1CAROL ONG 0.00%2|E004=%1DAVID NG 0.00%2")
                                    .arg(pre, post));
    // The special-period box counts only with "Mid and End Month".
    c.payPeriod = 1;
    c.includeSpecial = true;
    c.includeTerminated = false;
    r = merge(c);
    ASSERT_EQ(r.letters.size(), 3);
    EXPECT_EQ(r.letters[0].html, pre + R("ALICE TAN 2,650.00") + post);
    // The "Use Query" choice limits the run.
    adHoc_ = common::SqlFilter::constant(R(" and EMPLOYEE.EMP_NO = :SF_1"));
    // The condition text begins with " and " because it extends a condition that is already there;
    // the employee number is bound as a parameter instead of being written into the SQL.
    adHoc_.params.append({R("SF_1"), db::Value(R("E002"))});
    c.queryCode = R("AD-HOC");
    r = merge(c);
    ASSERT_EQ(r.letters.size(), 1);
    EXPECT_EQ(r.letters[0].html, pre + R("BOB LIM 1,200.40") + post);
    EXPECT_EQ(tempTables(), 0);
}

TEST_P(MailMergeTest, WordLettersForThreeEmployees)
{
    MailMergeChoices c;
    c.reportCode = R("MM");
    // The upper-case extension still means a Word document, and the letters get a lower-case one:
    // Offer.DOCX gives Offer_E001.docx.
    c.mergeFile = out_.filePath(R("Offer.DOCX"));
    writeDocx(c.mergeFile, {{"[Content_Types].xml", ContentTypes}, {"_rels/.rels", Rels}, {"word/document.xml", documentXml(LetterBody)}});
    const MailMergeResult r = merge(c);
    ASSERT_EQ(r.kind, LetterKind::WordDocument);
    ASSERT_EQ(r.letters.size(), 3);
    // Employee number, name, ceiling and hire date, in letter order. The loop below indexes three
    // letters, which is why the size is asserted first.
    const char* const expected[][4] = {{"E001", "ALICE TAN", "1,234.50", "05/01/2015"},
                                      {"E002", "BOB LIM", "7.00", "10/03/2020"},
                                      {"E004", "DAVID NG", "0.00", "05/01/2015"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.letters[i].empNo, R(expected[i][0]));
        EXPECT_EQ(r.letters[i].path, out_.filePath(R("Offer_%1.docx").arg(R(expected[i][0]))));
        EXPECT_TRUE(r.letters[i].html.isEmpty());
        EXPECT_EQ(partOf(r.letters[i].path, R("word/document.xml")).toStdString(),
                  documentXml(QByteArray("<w:p><w:r><w:t xml:space=\"preserve\">Dear ") + expected[i][1] +
                              "</w:t></w:r><w:proofErr w:type=\"spellStart\"/><w:r><w:t xml:space=\"preserve\">,</w:t></w:r></w:p>"
                              "<w:p><w:r><w:t xml:space=\"preserve\">Your ceiling is " + expected[i][2] + "; hired " +
                              expected[i][3] + ".</w:t></w:r></w:p>")
                      .toStdString())
            << i;
        EXPECT_EQ(partOf(r.letters[i].path, R("[Content_Types].xml")), QByteArray(ContentTypes));
    }
    EXPECT_EQ(tempTables(), 0);
}

TEST_P(MailMergeTest, WordLettersOfNumbersThatReadAlikeAsFileNamesStayApart)
{
    addEmployee(R("E/9"), R("SLASH"), R("D1"), R("7171"), R("1"));
    addEmployee(R("E_9"), R("UNDERSCORE"), R("D1"), R("7171"), R("2"));
    // Keeps the fixture's other employees out, so that only the two clashing numbers are merged.
    adHoc_ = common::SqlFilter::constant(R(" and EMPLOYEE.EMP_NO IN (:SF_1, :SF_2)"));
    adHoc_.params.append({R("SF_1"), db::Value(R("E/9"))});
    adHoc_.params.append({R("SF_2"), db::Value(R("E_9"))});
    MailMergeChoices c;
    c.reportCode = R("MM");
    c.queryCode = R("AD-HOC");
    c.mergeFile = out_.filePath(R("n.docx"));
    // The package holds nothing but the document part, and that is enough: the merge finds
    // word/document.xml by its name, without the content types or relationships.
    writeDocx(c.mergeFile, {{"word/document.xml", QByteArray("<w:p><w:r><w:t>&lt;FIELD4&gt;</w:t></w:r></w:p>")}});
    const MailMergeResult r = merge(c);
    ASSERT_EQ(r.letters.size(), 2);
    EXPECT_EQ(r.letters[0].empNo, R("E/9"));
    EXPECT_EQ(r.letters[0].path, out_.filePath(R("n_E_9.docx")));
    // Both numbers turn into "E_9" as a file name. The first letter takes n_E_9.docx and the
    // second gets "_2" added.
    EXPECT_EQ(r.letters[1].path, out_.filePath(R("n_E_9_2.docx")));
    // Reading both files back shows that the second letter did not overwrite the first.
    EXPECT_EQ(partOf(r.letters[0].path, R("word/document.xml")), QByteArray("<w:p><w:r><w:t xml:space=\"preserve\">SLASH</w:t></w:r></w:p>"));
    EXPECT_EQ(partOf(r.letters[1].path, R("word/document.xml")),
              QByteArray("<w:p><w:r><w:t xml:space=\"preserve\">UNDERSCORE</w:t></w:r></w:p>"));
}

TEST_P(MailMergeTest, RefusalsBeforeTheRunAndTheWorkTableDroppedAfterAFailure)
{
    struct Case {
        const char* report;
        const char* file;
        const char* message;
    };
    const QString letter = writeLetter("offer.htm", HtmlLetter);
    writeLetter("old.doc", "binary");
    writeLetter("rich.rtf", "{\\rtf1\\ansi Dear <FIELD4>}");
    // Each case has one thing wrong: the unknown and the empty report come with a letter that
    // exists. By its name rich.rtf counts as a rich-text letter, so it is the merge and not
    // LetterKindOf that refuses it.
    const Case cases[] = {
        {"MM", "missing.htm", "File not existed !"},
        {"MM", "", "File not existed !"},
        {"MM", "old.doc", "Word 97-2003 documents (.DOC) cannot be merged; save the letter as a .DOCX document."},
        {"NOSUCH", "offer.htm", "Invalid Report Selected !"},
        {"", "offer.htm", "Invalid Report Selected !"},
        {"MM", "rich.rtf", "The merge file is an RTF document; letters are HTML (saved by the editor) or Word .docx documents: "},
    };
    for (const Case& k : cases) {
        MailMergeChoices c;
        c.reportCode = R(k.report);
        // An empty name must stay an empty path; joined to the folder it would name the folder
        // itself.
        c.mergeFile = *k.file ? out_.filePath(R(k.file)) : QString();
        try {
            merge(c);
            ADD_FAILURE() << k.file;
        } catch (const InputError& e) {
            QString expected = R(k.message);
            // A message ending in ": " is followed by the file's path, which is known only at run
            // time, so it is added here and not in the table.
            if (expected.endsWith(QLatin1String(": "))) expected += c.mergeFile;
            EXPECT_EQ(e.message(), expected) << k.report << " " << k.file;
        }
        // Nothing ran: the stored sort is as it was.
        EXPECT_EQ(sortRep(), R("3"));
    }
    EXPECT_EQ(letter, out_.filePath(R("offer.htm")));
    // A Word letter that turns out not to be one fails after the run: the
    // work table goes all the same.
    MailMergeChoices c;
    c.reportCode = R("MM");
    // The extension passes the checks before the run, and the contents are found wrong only when
    // the letter is written.
    c.mergeFile = writeLetter("broken.docx", "not a package");
    EXPECT_THROW(merge(c), InputError);
    // SORTREP is 1 and no longer 3, which proves that the run took place before the failure and
    // that there was a work table to drop.
    EXPECT_EQ(sortRep(), R("1"));
    EXPECT_EQ(tempTables(), 0);
}

TEST_P(MailMergeTest, ReportWithoutColumnsMergesNothing)
{
    // Only a header is saved, so the report exists but has no columns.
    reports::udr::ReportHeader h;
    h.code = R("EMPTY");
    h.title = R("EMPTY");
    reports::udr::SaveReportHeader(db(), h);
    MailMergeChoices c;
    c.reportCode = R("EMPTY");
    c.mergeFile = writeLetter("offer.htm", HtmlLetter);
    const MailMergeResult r = merge(c);
    // This is no exception: the merge returns with ran false and no letters, and the user is told
    // through the prompt.
    EXPECT_FALSE(r.ran);
    EXPECT_TRUE(r.letters.isEmpty());
    EXPECT_EQ(prompt_.last(), R("No column has been chosen for the report EMPTY !"));
}

// The TEST_P bodies above run only because the suite is instantiated here, once for each engine.
VELTO_DB_TEST_SUITE(MailMergeTest);

} // namespace
