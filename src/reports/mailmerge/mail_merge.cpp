/*
 * Turns the rows of one report run into letters, in two reads joined by the employee number. Merge
 * checks the choices, runs the report through print_ and keeps the first work-table row of each
 * employee as a map of field texts. A second query lists the user's employees, and those with such
 * a row become the letters, still without content. The letter or template is then compiled once
 * and filled from the map for each of them, as text in the result or as a file on disk.
 */
#include "reports/mailmerge/mail_merge.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <optional>

namespace velto::reports::mailmerge {

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }

QString readLetter(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw velto::Error(S("Unable to read the merge file ") + path);
    const QByteArray bytes = f.readAll();
    // The signature counts only at the very start of the file. Without this test the RTF control
    // words would go through as a plain-text letter and be printed with it.
    if (bytes.startsWith("{\\rtf"))
        throw InputError(S("The merge file is an RTF document; letters are HTML (saved by the editor) or Word .docx "
                           "documents: ") + path);
    return QString::fromUtf8(bytes);
}

} // namespace

LetterKind LetterKindOf(const QString& mergeFile)
{
    const QString upper = mergeFile.toUpper();
    // ".DOCX" has to be tested first, because it also contains ".DOC" and would otherwise be
    // refused by the next test.
    if (upper.contains(QLatin1String(".DOCX"))) return LetterKind::WordDocument;
    if (upper.contains(QLatin1String(".DOC")))
        throw InputError(S("Word 97-2003 documents (.DOC) cannot be merged; save the letter as a .DOCX document."));
    return LetterKind::RichText;
}

QString WordLetterPath(const QString& mergeFile, const QString& empNo)
{
    const QFileInfo info(mergeFile);
    QString safe;
    // isLetterOrNumber also accepts letters outside ASCII, so the limit of 128 turns those into
    // "_" as well. "E/1" gives "E_1".
    for (const QChar c : empNo.trimmed())
        safe += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') || c == QLatin1Char('_') ? c
                                                                                                           : QLatin1Char('_');
    // completeBaseName drops only the last suffix: "bonus.v2.docx" for employee "E/1" becomes
    // "bonus.v2_E_1.docx".
    return QDir(info.absolutePath()).filePath(info.completeBaseName() + QLatin1Char('_') + safe + S(".docx"));
}

QString PayPeriodText(int index)
{
    static const char* texts[] = {"Mid Month", "End Month", "Mid and End Month", "Special Period", "Bonus Period "};
    // An index outside 0 to 4 gives an empty text instead of reading past the table.
    return index >= 0 && index <= 4 ? QString::fromLatin1(texts[index]) : QString();
}

MailMergeService::MailMergeService(db::Database& db, udr::PrintContext ctx, ui::Prompt& prompt, ui::Progress& progress)
    : db_(db), prompt_(prompt), progress_(progress), print_(db, std::move(ctx), prompt, progress)
{
}

QList<udr::ReportHeader> MailMergeService::reports() const
{
    return print_.reports();
}

QList<udr::QueryChoice> MailMergeService::queries() const
{
    return print_.queries();
}

MailMergeResult MailMergeService::Merge(const MailMergeChoices& choices)
{
    MailMergeResult result;
    const QString mergeFile = choices.mergeFile.trimmed();
    // The kind is settled before the file is looked for, so a ".DOC" name gets its own message
    // even when no such file exists. An empty name passes here as rich text and is refused by the
    // next check.
    result.kind = LetterKindOf(mergeFile);
    if (mergeFile.isEmpty() || !QFileInfo(mergeFile).isFile()) throw InputError(S("File not existed !"));
    const QString letter = result.kind == LetterKind::RichText ? readLetter(mergeFile) : QString();
    const QString code = choices.reportCode.trimmed();
    const std::optional<udr::ReportHeader> header = code.isEmpty() ? std::nullopt : udr::LoadReportHeader(db_, code);
    if (!header) throw InputError(S("Invalid Report Selected !"));

    // The report runs sorted by employee code, so that its first sort
    // column holds the employee number; its own sort columns and character
    // size stay as they are stored.
    udr::PrintChoices run;
    run.options.reportCode = header->code;
    run.options.sortKey = 1;
    run.options.payPeriod.index = choices.payPeriod;
    run.options.payPeriod.itemText = PayPeriodText(choices.payPeriod);
    run.options.payPeriod.special = choices.payPeriod == 2 && choices.includeSpecial;
    run.options.payPeriod.bonus = choices.payPeriod == 2 && choices.includeBonus;
    run.options.employees = choices.includeTerminated ? udr::EmployeeChoice::IncludeTerminated
                                                      : udr::EmployeeChoice::ExcludeTerminated;
    run.options.queryCode = choices.queryCode.trimmed();
    run.options.mailMerge = true;
    run.firstSortColumn = header->column1;
    run.secondSortColumn = header->column2;
    run.fontSize = header->fontSize == 0 ? 10 : header->fontSize;
    std::optional<udr::UdrRunResult> ran = print_.Go(run);
    // A run that gives no work table returns a result with ran false, no fields and no letters;
    // only the kind is set.
    if (!ran || !ran->ran || !ran->workTable) return result;
    const std::shared_ptr<udr::WorkTable> table = ran->workTable;
    // The name is kept for lastWorkTable() and outlives the table, which is dropped at the end of
    // the merge.
    result.workTable = lastWorkTable_ = table->name();

    // The name is the run's own ("#TEMP_" + the user id's letters and
    // digits + the time); it is checked again before it goes into SQL.
    static const QRegularExpression tableName(S("^#TEMP_[A-Za-z0-9_]+$"));
    if (!tableName.match(table->name()).hasMatch()) throw velto::Error(S("Invalid work table ") + table->name());

    result.fields = MergeFieldsOf(udr::LoadReportColumns(db_, header->code));
    // Each employee's first row (an HR report may give him more).
    QHash<QString, MergeValues> rows;
    // The order by ID within field1 decides which row counts as an employee's first; the loop
    // skips his later ones.
    db::Query work(db_, S("SELECT * FROM %1 ORDER BY field1, ID").arg(table->name()));
    for (work.open(); !work.eof(); work.next()) {
        // The number is trimmed here and again when the employees are read. Both sides must treat
        // it alike, or padded values would not meet in the lookup.
        const QString empNo = work.text(S("field1")).trimmed();
        if (rows.contains(empNo)) continue;
        MergeValues values;
        // A field whose column is not in the work table still gets an entry, with an empty text,
        // so its placeholder is emptied and not left standing in the letter.
        for (const MergeField& f : result.fields)
            values.insert(f.name, work.hasColumn(f.name) ? MergeValueText(f.type1, work.value(f.name)) : QString());
        rows.insert(empNo, values);
    }
    work.close();

    // The letters go to the user's own employees only.
    db::Query emp(db_, S("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME FROM EMPLOYEE, EMPSERV WHERE EMPSERV.EMP_NO = "
                         "EMPLOYEE.EMP_NO AND EMPSERV.USERID = :U ORDER BY EMPLOYEE.EMP_NO"));
    emp.bind(S("U"), print_.context().session.user.userId);
    for (emp.open(); !emp.eof(); emp.next()) {
        const QString empNo = emp.text(S("EMP_NO")).trimmed();
        const auto row = rows.constFind(empNo);
        // An employee without a row gets no letter, and a row of an employee outside this user's
        // list is never asked for.
        if (row == rows.cend()) continue;
        result.letters.append({empNo, emp.text(S("EMP_NAME")).trimmed(), QString(), QString()});
    }
    emp.close();

    // The letter is read once; each employee's copy only takes his values.
    QStringList names;
    for (const MergeField& f : result.fields) names << f.name;
    std::optional<RichTextLetter> rich;
    std::optional<WordLetter> word;
    if (result.kind == LetterKind::RichText) rich.emplace(letter, names);
    else word.emplace(mergeFile, names);
    {
        ui::ProgressScope scope(progress_, int(result.letters.size()), S("Mail Merge : "));
        qsizetype done = 0;
        QSet<QString> written;
        for (MergedLetter& l : result.letters) {
            progress_.setText(S("Mail Merge : ") + l.empNo);
            // The key is known to exist, since the letters were listed only for numbers found in
            // rows; the lookup therefore adds no empty entry.
            const MergeValues& values = rows[l.empNo];
            if (rich) {
                l.html = rich->merge(values);
            } else {
                // Two numbers that read alike as file names ("E/1", "E_1")
                // keep a letter each.
                l.path = WordLetterPath(mergeFile, l.empNo);
                // The names are compared in upper case, so "e1" and "E1" count as the same file.
                // With "E/1" written first as "..._E_1.docx", "E_1" tries the same name, finds it
                // taken and becomes "..._E_1_2.docx".
                for (int n = 2; written.contains(l.path.toUpper()); ++n)
                    l.path = WordLetterPath(mergeFile, l.empNo + S("_%1").arg(n));
                written.insert(l.path.toUpper());
                word->write(l.path, values);
            }
            // The letter is counted before the progress is asked, so the one just made is kept on
            // a stop. Stopped after the third of ten, done is 3 and the seven unfilled entries are
            // cut off.
            ++done;
            if (!progress_.step()) break;
        }
        // A stopped merge gives the letters made so far.
        result.letters.resize(done);
    }
    table->drop();
    result.ran = true;
    return result;
}

} // namespace velto::reports::mailmerge
