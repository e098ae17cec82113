/*
 * Fills placeholders such as <EMP_NO> in plain text, HTML and the XML of Word files.
 * CompiledLetter scans the source once and keeps a sorted list of holes, source ranges to be
 * replaced; merge then only copies text and encoded values, so one compiled letter serves many
 * employees. The HTML and Word scanners cut the markup into pieces of visible text, and
 * mergeSegment looks for placeholders across the pieces of a paragraph. RichTextLetter and
 * WordLetter build on this for whole letters: one returns HTML, the other writes a copy of the
 * template with the changed parts replaced.
 */
#include "reports/mailmerge/letter_merge.h"

#include "common/values/format.h"
#include "platform/error.h"
#include "platform/sheet/workbook.h"
#include "platform/sheet/zip_io.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>
#include <vector>

namespace velto::reports::mailmerge {

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }

// ---- placeholders over pieces of text --------------------------------------

// A piece of text of the markup: its characters as read (entities decoded)
// and, for each of them, where it starts in the source; raw[size] is the
// piece's end.
struct Piece {
    QString text;
    std::vector<qsizetype> raw;
    // Word: where a " xml:space" attribute goes into the piece's w:t tag
    // (before its ">"), -1 when the tag has it already or for HTML.
    qsizetype preserveAt = -1;
};

// A change of the source: [begin, end) replaced by the encoded value of
// the field (a field name), or by the literal text (no field).
struct Edit {
    qsizetype begin, end;
    QString field;
    QString literal;
};

const QRegularExpression& placeholderPattern()
{
    // A name starts with a letter or underscore and has no spaces, so <EMP_NO> is a placeholder
    // while <1ST> and < NAME> stay text. The static keeps the pattern from being compiled at each
    // call.
    static const QRegularExpression re(S("<([A-Za-z_][A-Za-z0-9_]*)>"));
    return re;
}

// The edits that fill the placeholders of one paragraph's pieces.
void mergeSegment(const std::vector<Piece>& pieces, const QSet<QString>& names, std::vector<Edit>& edits)
{
    if (pieces.empty()) return;
    QString all;
    std::vector<qsizetype> starts;
    // The pieces are searched as one string because formatting can split a placeholder. Pieces
    // "<NA" and "ME>" give the text "<NAME>" with starts 0, 3 and 6; the closing entry spares the
    // last piece a special case.
    for (const Piece& p : pieces) {
        starts.push_back(all.size());
        all += p.text;
    }
    starts.push_back(all.size());
    std::vector<bool> touched(pieces.size(), false);
    auto it = placeholderPattern().globalMatch(all);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1).toUpper();
        // An unknown name is no error: its placeholder stays in the letter as it was written.
        if (!names.contains(name)) continue;
        const qsizetype ms = m.capturedStart(0), me = m.capturedEnd(0);
        bool first = true;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const qsizetype ps = starts[i], pe = starts[i + 1];
            // Skips the pieces the match does not reach. For "<NA" and "ME>" the match covers 0 to
            // 6, so both pieces give an edit over their characters 0 to 3.
            if (pe <= ms || ps >= me) continue;
            const qsizetype a = std::max(ms, ps) - ps, b = std::min(me, pe) - ps;
            // Just the first piece gets the field; the others get an edit with neither field nor
            // literal, which deletes their share. The value thus appears once and takes the
            // formatting of the piece where the placeholder began. The end b may equal the piece's
            // length, which is why raw has one entry more than text.
            edits.push_back({pieces[i].raw[size_t(a)], pieces[i].raw[size_t(b)], first ? name : QString(), QString()});
            first = false;
            touched[i] = true;
        }
    }
    for (size_t i = 0; i < pieces.size(); ++i)
        if (touched[i] && pieces[i].preserveAt >= 0)
            edits.push_back({pieces[i].preserveAt, pieces[i].preserveAt, QString(), S(" xml:space=\"preserve\"")});
}

// Decodes the characters of source[begin, end) into a piece.
Piece decodePiece(const QString& source, qsizetype begin, qsizetype end, bool html)
{
    Piece p;
    qsizetype i = begin;
    while (i < end) {
        const QChar c = source[i];
        if (c == QLatin1Char('&')) {
            const qsizetype semi = source.indexOf(QLatin1Char(';'), i);
            // The semicolon must lie inside the piece and close to the ampersand, so a lone "&" in
            // running text is not joined to some later semicolon. The longest numeric form,
            // "&#x10FFFF;", has a distance of 9 and still fits.
            if (semi > i && semi < end && semi - i <= 10) {
                const QString name = source.mid(i + 1, semi - i - 1);
                QString decoded;
                if (name == QLatin1String("lt")) decoded = S("<");
                else if (name == QLatin1String("gt")) decoded = S(">");
                else if (name == QLatin1String("amp")) decoded = S("&");
                else if (name == QLatin1String("quot")) decoded = S("\"");
                else if (name == QLatin1String("apos")) decoded = S("'");
                else if (html && name == QLatin1String("nbsp")) decoded = QString(QChar(0xA0));
                else if (name.startsWith(QLatin1Char('#'))) {
                    bool ok = false;
                    const uint code = name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'))
                                          ? name.mid(2).toUInt(&ok, 16)
                                          : name.mid(1).toUInt(&ok, 10);
                    // Zero and numbers beyond the Unicode range are not decoded, and the reference
                    // then stays as text.
                    if (ok && code > 0 && code <= 0x10FFFF) decoded = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
                }
                if (!decoded.isEmpty()) {
                    // A character beyond U+FFFF takes two QChars; both get the same source
                    // position, which keeps raw in step with text.
                    for (const QChar d : decoded) {
                        p.text += d;
                        p.raw.push_back(i);
                    }
                    i = semi + 1;
                    continue;
                }
            }
        }
        p.text += c;
        p.raw.push_back(i);
        ++i;
    }
    p.raw.push_back(end);
    return p;
}

// One tag of the markup: [begin, end) in the source, its name (without "/").
struct Tag {
    qsizetype begin = 0, end = 0;
    QString name;
    bool closing = false;
    bool selfClosing = false;
    bool markup = true;    // false: a comment, declaration or instruction
};

// The tag starting at source[i] == '<'; a "<" that opens no tag ends the
// source's markup (the rest is text).
Tag readTag(const QString& source, qsizetype i)
{
    Tag t;
    t.begin = i;
    const auto skipTo = [&](const char* close) {
        const qsizetype at = source.indexOf(QLatin1String(close), i);
        t.end = at < 0 ? source.size() : at + qsizetype(qstrlen(close));
        t.markup = false;
        return t;
    };
    // Comments and CDATA sections are tested before the general "<!" because they may contain ">"
    // and would otherwise end too early. An unclosed one runs to the end of the source.
    if (QStringView(source).mid(i).startsWith(QLatin1String("<!--"))) return skipTo("-->");
    if (QStringView(source).mid(i).startsWith(QLatin1String("<![CDATA["))) return skipTo("]]>");
    if (QStringView(source).mid(i).startsWith(QLatin1String("<?"))) return skipTo("?>");
    if (QStringView(source).mid(i).startsWith(QLatin1String("<!"))) return skipTo(">");
    qsizetype j = i + 1;
    if (j < source.size() && source[j] == QLatin1Char('/')) {
        t.closing = true;
        ++j;
    }
    const qsizetype nameStart = j;
    while (j < source.size() && !source[j].isSpace() && source[j] != QLatin1Char('>') && source[j] != QLatin1Char('/')) ++j;
    t.name = source.mid(nameStart, j - nameStart);
    QChar quote;
    while (j < source.size()) {
        const QChar c = source[j];
        // Inside quotes ">" is an ordinary character, so <a title="a>b"> is read as one tag. A
        // quote is closed only by the same kind of mark that opened it.
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            break;
        }
        ++j;
    }
    // The end always lies beyond the "<", so the scanners move forward even on a tag that is never
    // closed.
    t.end = j < source.size() ? j + 1 : source.size();
    t.selfClosing = t.end >= 2 && source[t.end - 2] == QLatin1Char('/');
    return t;
}

// ---- value encodings ---------------------------------------------------------

bool allowedInXml(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 0x20 || u == 0x09 || u == 0x0A || u == 0x0D;
}

QString escapeText(const QString& v)
{
    QString out;
    out.reserve(v.size());
    for (const QChar c : v) {
        if (c == QLatin1Char('&')) out += S("&amp;");
        else if (c == QLatin1Char('<')) out += S("&lt;");
        else if (c == QLatin1Char('>')) out += S("&gt;");
        else if (c == QLatin1Char('"')) out += S("&quot;");
        else if (allowedInXml(c)) out += c;
    }
    return out;
}

QString normalisedLines(const QString& v)
{
    QString t = v;
    // The pair goes first: otherwise "\r\n" would become two line breaks instead of one.
    t.replace(S("\r\n"), S("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// A value lands inside an open w:t element, so each line break or tab closes that element, adds
// its own tag and opens a new w:t. "A\nB" becomes A</w:t><w:br/><w:t xml:space="preserve">B.
// Escaping is done on the parts before joining, so that the inserted tags stay tags.
QString encodeWord(const QString& v)
{
    QStringList lines = normalisedLines(v).split(QLatin1Char('\n'));
    for (QString& l : lines) {
        QStringList tabs = l.split(QLatin1Char('\t'));
        for (QString& t : tabs) t = escapeText(t);
        l = tabs.join(S("</w:t><w:tab/><w:t xml:space=\"preserve\">"));
    }
    return lines.join(S("</w:t><w:br/><w:t xml:space=\"preserve\">"));
}

QString encodeHtml(const QString& v)
{
    QStringList lines = normalisedLines(v).split(QLatin1Char('\n'));
    for (QString& l : lines) l = escapeText(l);
    return lines.join(S("<br />"));
}

// The HTML tags that stay inside a paragraph's text.
bool inlineHtmlTag(const QString& name)
{
    // These tags do not end a run of text, so a placeholder with bold or coloured letters inside
    // is still found. Any tag not listed here closes the run.
    static const QStringList inlineTags = {S("span"), S("b"), S("i"), S("u"), S("strong"), S("em"), S("font"), S("a"),
                                           S("sub"), S("sup"), S("s"), S("strike"), S("small"), S("big"), S("code"),
                                           S("tt"), S("mark"), S("o:p")};
    return inlineTags.contains(name.toLower());
}

bool hiddenHtmlElement(const QString& name)
{
    const QString n = name.toLower();
    return n == QLatin1String("head") || n == QLatin1String("style") || n == QLatin1String("script") ||
           n == QLatin1String("title");
}

// Word tags that break a paragraph's text: a placeholder never spans them.
bool wordBreak(const QString& name)
{
    static const QStringList breaks = {S("w:p"), S("w:tab"), S("w:br"), S("w:cr"), S("w:tc"), S("w:ptab"), S("w:sym"),
                                       S("w:txbxContent"), S("w:footnoteReference"), S("w:endnoteReference")};
    return breaks.contains(name);
}

QString encodeValue(LetterEncoding e, const QString& v)
{
    switch (e) {
    case LetterEncoding::Html: return encodeHtml(v);
    case LetterEncoding::Word: return encodeWord(v);
    // Unmarked text takes the value as it is; RichTextLetter escapes the whole text afterwards,
    // and escaping here too would do it twice.
    case LetterEncoding::None: break;
    }
    return v;
}

std::vector<Edit> plainEdits(const QString& text, const QSet<QString>& names)
{
    Piece p;
    p.text = text;
    // Nothing is decoded in plain text, so each character is its own source position; the loop
    // includes the size itself to supply the end entry.
    for (qsizetype i = 0; i <= text.size(); ++i) p.raw.push_back(i);
    std::vector<Edit> edits;
    mergeSegment({p}, names, edits);
    return edits;
}

// Text gathers over inline tags and is merged at the next block tag. In "&lt;<b>NAME</b>&gt;" the
// three pieces form "<NAME>": the value replaces the first piece, the other two are emptied and
// the b tags stay. A placeholder's brackets must be written as entities here, as a bare "<" starts
// a tag.
std::vector<Edit> htmlEdits(const QString& html, const QSet<QString>& names)
{
    std::vector<Edit> edits;
    std::vector<Piece> pieces;
    int hidden = 0;
    qsizetype i = 0;
    const auto flush = [&] {
        mergeSegment(pieces, names, edits);
        pieces.clear();
    };
    while (i < html.size()) {
        if (html[i] == QLatin1Char('<')) {
            const Tag t = readTag(html, i);
            // Counts nesting, since a title sits inside the head: the count goes 1, 2, 1, 0, and
            // text is taken up again only at 0. The next line keeps a stray closing tag from
            // pushing the count below zero and hiding later text.
            if (t.markup && hiddenHtmlElement(t.name) && !t.selfClosing) hidden += t.closing ? -1 : 1;
            if (hidden < 0) hidden = 0;
            if (t.markup && !inlineHtmlTag(t.name)) flush();
            i = t.end;
            continue;
        }
        qsizetype j = html.indexOf(QLatin1Char('<'), i);
        if (j < 0) j = html.size();
        if (hidden == 0) pieces.push_back(decodePiece(html, i, j, true));
        i = j;
    }
    // Text after the last block tag has no tag of its own to close it.
    flush();
    return edits;
}

// Only the text inside w:t elements is visible and collected. Word may split a sentence over
// several runs, so the pieces are kept across run tags and merged only when a paragraph, tab,
// break or similar tag comes.
std::vector<Edit> wordEdits(const QString& source, const QSet<QString>& names)
{
    std::vector<Edit> edits;
    std::vector<Piece> pieces;
    bool inText = false;
    qsizetype preserveAt = -1;
    qsizetype i = 0;
    while (i < source.size()) {
        if (source[i] == QLatin1Char('<')) {
            const Tag t = readTag(source, i);
            if (t.markup && t.name == QLatin1String("w:t")) {
                inText = !t.closing && !t.selfClosing;
                // Without this attribute Word drops spaces at the ends of the text, which a filled
                // value may bring or lay bare. The position t.end - 1 is that of the tag's ">", so
                // the attribute goes in just before it.
                if (inText) preserveAt = QStringView(source).mid(t.begin, t.end - t.begin).contains(u"xml:space") ? -1 : t.end - 1;
            } else if (t.markup && wordBreak(t.name)) {
                mergeSegment(pieces, names, edits);
                pieces.clear();
            }
            i = t.end;
            continue;
        }
        qsizetype j = source.indexOf(QLatin1Char('<'), i);
        if (j < 0) j = source.size();
        if (inText) {
            Piece p = decodePiece(source, i, j, false);
            p.preserveAt = preserveAt;
            // One attribute per tag, even when an entity splits its text.
            preserveAt = -1;
            pieces.push_back(std::move(p));
        }
        i = j;
    }
    mergeSegment(pieces, names, edits);
    return edits;
}

} // namespace

CompiledLetter::CompiledLetter(LetterEncoding encoding, QString source, const QStringList& fieldNames)
    : encoding_(encoding), source_(std::move(source))
{
    QSet<QString> names;
    for (const QString& n : fieldNames) names.insert(n.toUpper());
    // The scan reads the member source_, as the parameter has been moved from. The holes are
    // offsets into that string, so the two must stay unchanged together.
    std::vector<Edit> edits = encoding == LetterEncoding::Html   ? htmlEdits(source_, names)
                              : encoding == LetterEncoding::Word ? wordEdits(source_, names)
                                                                 : plainEdits(source_, names);
    // The attribute edits were added after the placeholders of their segment although they lie
    // before them in the source; merge walks forward once and needs ascending starts.
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& x, const Edit& y) { return x.begin < y.begin; });
    for (const Edit& e : edits) holes_.push_back({e.begin, e.end, e.field, e.literal});
}

// Copies the source up to each hole, adds the replacement and goes on behind the hole. In "Dear
// &lt;NAME&gt;," the hole is 5 to 17: "Dear " is copied, the encoded value follows, then the
// comma. Fields are looked up by their upper-case names, the form that MergeFieldsOf gives.
QString CompiledLetter::merge(const MergeValues& values) const
{
    QString out;
    out.reserve(source_.size() + 64);
    qsizetype at = 0;
    for (const Hole& h : holes_) {
        out += QStringView(source_).mid(at, h.begin - at);
        out += h.field.isEmpty() ? h.literal : encodeValue(encoding_, values.value(h.field));
        at = h.end;
    }
    out += QStringView(source_).mid(at);
    return out;
}

// The list ends at COL1, whatever follows it, while FIELD1 and unnamed columns are only passed
// over. EMP_NO, FIELD1, DEPT, COL1, GRADE gives EMP_NO and DEPT.
QList<MergeField> MergeFieldsOf(const QList<udr::ReportColumn>& columns)
{
    QList<MergeField> out;
    for (const udr::ReportColumn& c : columns) {
        const QString name = c.field2.trimmed().toUpper();
        if (name == QLatin1String("COL1")) break;
        if (name == QLatin1String("FIELD1") || name.isEmpty()) continue;
        out.append({name, c.type1.trimmed().toUpper()});
    }
    return out;
}

// The order of the tests matters: null comes first, so an empty value gives empty text rather than
// 0.00, and type N is formatted as an amount before the value's own kind is looked at. A date with
// a time shows its date alone.
QString MergeValueText(const QString& type1, const db::Value& value)
{
    if (value.isNull()) return QString();
    if (type1 == QLatin1String("N")) return common::formatMoney(S("#,##0.00"), value.asMoney());
    if (value.kind() == db::Value::Kind::Date || value.kind() == db::Value::Kind::DateTime)
        return common::formatDate(S("dd/mm/yyyy"), value.asDate());
    return value.asString();
}

QString MergePlainText(const QString& text, const MergeValues& values)
{
    return CompiledLetter(LetterEncoding::None, text, values.keys()).merge(values);
}

QString MergeHtmlText(const QString& html, const MergeValues& values)
{
    return CompiledLetter(LetterEncoding::Html, html, values.keys()).merge(values);
}

QByteArray MergeWordXml(const QByteArray& xml, const MergeValues& values)
{
    const CompiledLetter letter(LetterEncoding::Word, QString::fromUtf8(xml), values.keys());
    // A part without placeholders goes back byte for byte, without being decoded and encoded
    // again.
    return letter.holes() == 0 ? xml : letter.merge(values).toUtf8();
}

bool IsHtmlLetter(const QString& text)
{
    // The character required after p and div keeps a plain letter with a placeholder such as
    // <PHONE> from being taken for HTML.
    static const QRegularExpression re(S("<(html|body|!doctype\\s+html|p[\\s>]|div[\\s>])"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(text).hasMatch();
}

// letter_ is built from html_, so html_ has to be declared before it in the class.
RichTextLetter::RichTextLetter(const QString& letter, const QStringList& fieldNames)
    : html_(IsHtmlLetter(letter)), letter_(html_ ? LetterEncoding::Html : LetterEncoding::None, letter, fieldNames)
{
}

QString RichTextLetter::merge(const MergeValues& values) const
{
    if (html_) return letter_.merge(values);
    // A plain letter is merged first and encoded as a whole, so its own "&" and "<" are escaped
    // together with those of the values. The pre-wrap style keeps runs of spaces, which HTML would
    // otherwise fold into one.
    return S("<html><body><p style=\"white-space: pre-wrap\">") + encodeHtml(letter_.merge(values)) + S("</p></body></html>");
}

QString MergeLetterHtml(const QString& letter, const MergeValues& values)
{
    return RichTextLetter(letter, values.keys()).merge(values);
}

WordLetter::WordLetter(const QString& templatePath, const QStringList& fieldNames) : templatePath_(templatePath)
{
    try {
        const sheet::detail::ZipArchive in(templatePath, false);
        if (!in.has(S("word/document.xml")))
            throw InputError(S("The merge file is not a Word document: ") + templatePath);
        // Placeholders are filled in the body, headers and footers: word/header2.xml matches,
        // word/styles.xml does not.
        static const QRegularExpression merged(S("^word/(document|header[0-9]*|footer[0-9]*)\\.xml$"));
        for (const QString& name : in.names())
            if (merged.match(name).hasMatch()) {
                CompiledLetter part(LetterEncoding::Word, QString::fromUtf8(in.read(name)), fieldNames);
                // Parts without holes are not kept; write leaves them as they come with the copied
                // template.
                if (part.holes() > 0) parts_.push_back({name, std::move(part)});
            }
    } catch (const sheet::SheetError&) {
        throw InputError(S("The merge file is not a Word document: ") + templatePath);
    }
}

void WordLetter::write(const QString& outPath, const MergeValues& values) const
{
    // QFile::copy does not overwrite, so an old letter is removed first. The output path must
    // therefore differ from the template's.
    if (QFile::exists(outPath) && !QFile::remove(outPath)) throw velto::Error(S("Unable to replace the letter ") + outPath);
    if (!QFile::copy(templatePath_, outPath)) throw velto::Error(S("Unable to write the letter ") + outPath);
    // A letter holds the employee's figures: it is the user's own file.
    QFile::setPermissions(outPath, QFile::ReadOwner | QFile::WriteOwner);
    try {
        sheet::detail::ZipArchive out(outPath, true);
        for (const auto& [name, part] : parts_) out.put(name, part.merge(values).toUtf8());
        out.commit();
    } catch (const sheet::SheetError& e) {
        // The archive object has been destroyed by the time the handler runs, so the file can be
        // removed; otherwise a letter with unfilled placeholders could stay behind under the
        // employee's file name.
        QFile::remove(outPath);
        throw velto::Error(S("Unable to write the letter ") + outPath + S(": ") + e.message());
    }
}

void WriteDocxLetter(const QString& templatePath, const QString& outPath, const MergeValues& values)
{
    // Reads and scans the template for this single letter; for many letters, one WordLetter with
    // repeated calls of write does that work once.
    WordLetter(templatePath, values.keys()).write(outPath, values);
}

} // namespace velto::reports::mailmerge
