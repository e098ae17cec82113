/*
 * Turns the program's SQL notation into the text an engine takes, and reads back a few things
 * common to the engines: ISO dates, column positions and the RID of an inserted row. parseSql
 * scans the text once, copying literals and comments untouched while it replaces named parameters,
 * bracketed names and # table names. classify then tells from the original text whether the
 * statement reads or writes, and Backend::parsed keeps results by text, so that a repeated
 * statement is seldom scanned again.
 */
#include "platform/db/backend.h"

#include <QRegularExpression>

namespace velto::db {

namespace {

bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Cursors on a connection drop rows they read ahead once a statement of
// the same connection wrote their table, so a write says which table it
// wrote where the text tells it plainly.
void classify(const QString& sql, const Dialect& dialect, ParsedSql& out)
{
    // The name must be followed by white space, an opening parenthesis or the end of the text, so
    // "UPDATE A.B SET" gets no target rather than a wrong one. "delete from #work" counts as a
    // write to the upper-cased temporary name.
    static const QRegularExpression write(
        QStringLiteral("^\\s*(?:INSERT\\s+INTO|UPDATE|DELETE\\s+FROM)\\s+([\\[\"]?)(#?[A-Za-z_][A-Za-z0-9_$]*)([\\]\"]?)(\\s|\\(|$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression read(QStringLiteral("^\\s*SELECT\\b"), QRegularExpression::CaseInsensitiveOption);
    const auto m = write.match(sql);
    if (m.hasMatch()) {
        out.kind = ParsedSql::Kind::Write;
        const QString name = m.captured(2);
        out.target = (name.startsWith(QLatin1Char('#')) ? dialect.tempName(name) : name).toUpper();
        return;
    }
    // A SELECT with INTO anywhere in it, even within a longer word, keeps the default kind, since
    // it may write a table.
    if (read.match(sql).hasMatch() && !sql.contains(QLatin1String("INTO"), Qt::CaseInsensitive)) out.kind = ParsedSql::Kind::Read;
}

} // namespace

ParsedSql parseSql(const QString& sql, const Dialect& dialect)
{
    ParsedSql out;
    QString& o = out.text;
    o.reserve(sql.size() + 16);
    const int n = int(sql.size());
    int i = 0;
    // A name used again gets its first number: ":A, :B, :a" becomes "?1, ?2, ?1" on SQLite and
    // "$1, $2, $1" on PostgreSQL, with A and B in params.
    auto paramIndex = [&](const QString& name) {
        int idx = int(out.params.indexOf(name));
        if (idx < 0) { out.params.append(name); idx = int(out.params.size()) - 1; }
        return idx + 1;
    };
    // SQLite without statistics answers "WHERE <key columns> ... ORDER BY
    // RID" through whichever one-column index yields rows in RID order (the
    // run code's, say), which reads every row of the cycle for each
    // employee; "+RID" leaves it the index of the WHERE clause and a sort of
    // the few rows found.
    static const QRegularExpression orderByRid(QStringLiteral("ORDER\\s+BY\\s+RID\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    const bool sortRidAfterSearch = dialect.engine() == Engine::SQLite
        && sql.contains(QLatin1String("WHERE"), Qt::CaseInsensitive);
    while (i < n) {
        const QChar c = sql[i];
        // The character before must not belong to a name, or the tail of a name like X_ORDER could
        // start a match.
        if (sortRidAfterSearch && (c == u'O' || c == u'o') && (i == 0 || !isIdentChar(sql[i - 1]))) {
            const QRegularExpressionMatch m = orderByRid.match(sql, i, QRegularExpression::NormalMatch,
                                                               QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch()) {
                // Copies the words as written, less the last three characters, which are RID.
                o += QStringView(sql).mid(i, m.capturedLength() - 3);
                o += QLatin1String("+RID");
                i += int(m.capturedLength());
                continue;
            }
        }
        if (c == u'\'' || c == u'"') {
            // literal or quoted identifier, doubled quote inside
            int j = i + 1;
            while (j < n) {
                // In 'it''s' the doubled quote is stepped over as a pair, so the literal runs to
                // the last quote and a colon inside it is not taken for a parameter.
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            o += QStringView(sql).mid(i, qMin(j + 1, n) - i);
            i = j + 1;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            int j = int(sql.indexOf(u'\n', i));
            if (j < 0) j = n;
            o += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            int j = int(sql.indexOf(QLatin1String("*/"), i + 2));
            j = j < 0 ? n : j + 2;
            o += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == u'[') {
            int j = int(sql.indexOf(u']', i + 1));
            // Empty brackets and an unclosed one fall through and are copied as they stand.
            if (j > i + 1) {
                o += dialect.quote(sql.mid(i + 1, j - i - 1));
                i = j + 1;
                continue;
            }
        }
        // In a cast such as X::DATE neither colon starts a parameter: the first is followed by a
        // colon and the second is preceded by one.
        if (c == u':' && i + 1 < n && isIdentStart(sql[i + 1]) && (i == 0 || sql[i - 1] != u':')) {
            int j = i + 1;
            while (j < n && isIdentChar(sql[j])) ++j;
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            const int idx = paramIndex(name);
            o += (dialect.engine() == Engine::PostgreSQL ? QLatin1Char('$') : QLatin1Char('?')) + QString::number(idx);
            i = j;
            continue;
        }
        if (c == u'#' && i + 1 < n && isIdentStart(sql[i + 1]) && (i == 0 || !isIdentChar(sql[i - 1]))) {
            int j = i + 1;
            while (j < n && isIdentChar(sql[j])) ++j;
            o += dialect.quote(dialect.tempName(sql.mid(i, j - i)));
            i = j;
            continue;
        }
        o += c;
        ++i;
    }
    const QString head = sql.trimmed().left(8).toUpper();
    out.isDdl = head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("ALTER"))
        || head.startsWith(QLatin1String("DROP"));
    classify(sql, dialect, out);
    out.textHash = qHash(out.text);
    return out;
}

const ParsedSql& Backend::parsed(const QString& sql, const Dialect& d)
{
    // The key is the text alone, so a backend must be asked with the same dialect each time. Do
    // not hold the returned reference across another call, which may grow or empty the cache.
    auto it = parsedCache_.find(sql);
    if (it == parsedCache_.end()) {
        if (parsedCache_.size() > 4000) parsedCache_.clear();
        it = parsedCache_.insert(sql, parseSql(sql, d));
    }
    return it.value();
}

QDate isoDate(const char* p, qsizetype n)
{
    auto digits = [p](int from, int count) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            if (p[i] < '0' || p[i] > '9') return -1;
            v = v * 10 + (p[i] - '0');
        }
        return v;
    };
    // The length is tested first, so that p[4] and p[7] exist. Text after the tenth character,
    // such as a time, is ignored.
    if (n < 10 || p[4] != '-' || p[7] != '-') return QDate::fromString(QString::fromLatin1(p, qMin<qsizetype>(n, 10)), Qt::ISODate);
    const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    if (y < 0 || m < 0 || d < 0) return QDate();
    // An impossible day such as 2023-02-30 passes the digit tests and comes out as an invalid
    // QDate.
    return QDate(y, m, d);
}

QHash<QString, int> buildColumnMap(const Statement& st)
{
    QHash<QString, int> m;
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i) {
        const QString key = st.columnName(i).toUpper();
        // When two columns share a name, the first one keeps it.
        if (!m.contains(key)) m.insert(key, i);
    }
    return m;
}

} // namespace velto::db

namespace velto::db {

namespace {

class KnownRid : public InsertedRid {
public:
    explicit KnownRid(qint64 rid) : rid_(rid) {}
    qint64 value() override { return rid_; }
    bool told() const override { return true; }

private:
    qint64 rid_;
};

} // namespace

std::shared_ptr<InsertedRid> knownRid(qint64 rid)
{
    return std::make_shared<KnownRid>(rid);
}

std::shared_ptr<InsertedRid> Statement::executeInsert()
{
    execute();
    // The statement has to return the RID as the first column of its first row, as a RETURNING
    // clause can.
    if (!fetch() || columnCount() < 1)
        throw DbError(QStringLiteral("The insert told no RID"), original_);
    return knownRid(column(0).asInt());
}

} // namespace velto::db
