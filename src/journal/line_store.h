#pragma once
// The journal lines of one run as the run builds them: every posting
// either opens a line or adds to the line of the same merge key (side,
// cost centre, account, CHAR1, CHAR2, GL line, department), and the run's
// error lines. The store is written as the user's GLCOST and ERRORLOG rows
// once the run has finished with it (write()).

#include "journal/journal_run.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstring>
#include <unordered_map>
#include <vector>

namespace velto::db {
class Database;
}

namespace velto::journal {

// A hash of a text for the run's own lookup tables (merge keys, line
// texts): keys the program builds from its codes, so a fast mix of the
// text's units serves where Qt's keyed hash costs more than the lookup it
// serves. Chained through seed for keys of several texts.
inline size_t JournalTextHash(QStringView s, size_t seed)
{
    quint64 h = quint64(seed) ^ (quint64(s.size()) * 0x9E3779B97F4A7C15ull);
    const char16_t* p = s.utf16();
    qsizetype n = s.size();
    for (; n >= 4; p += 4, n -= 4) {
        quint64 w;
        std::memcpy(&w, p, sizeof w);
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    if (n > 0) {
        quint64 w = 0;
        std::memcpy(&w, p, size_t(n) * sizeof(char16_t));
        h = (h ^ w) * 0xc4ceb9fe1a85ec53ull;
    }
    h ^= h >> 29;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 32;
    return size_t(h);
}

// Why a posting is kept a line of its own.
struct MergeRules {
    bool trialBalance = false;       // "Check trail balance ?": every posting its own line
    QString separateFlag;            // "Y": kept apart
    QString accountControl;          // CONTROL of the account; "Y": kept apart
};

class LineStore {
public:
    // withChar3Char5: the merge key also holds CHAR3 and CHAR5.
    explicit LineStore(bool withChar3Char5 = false) : withChar3Char5_(withChar3Char5) {}

    // FindMergeLine: the index of the line the posting merges into, or -1
    // when it is to be a line of its own (trial balance, the GL lines "LN",
    // "CX" and "CH", a separate flag or account control "Y") or no line has
    // its key. identity: a further value the line must share (the standard
    // line's item code), empty for none.
    int findMergeLine(const MergeRules& rules, const JournalLine& posting, const QString& identity = {}) const;

    // PostGlCostLine: a zero amount writes nothing and gives false. Else
    // appends the posting (at = -1) or adds to line at: the amount, the
    // description (the last posting's), the employee stays the first's.
    bool post(int at, const JournalLine& posting, Money amount, const QString& identity = {});
    // Appends the line as it is (its amount included, zero too); gives its index.
    int append(const JournalLine& line, const QString& identity = {});
    // findMergeLine, then post.
    bool postMerged(const MergeRules& rules, const JournalLine& posting, Money amount, const QString& identity = {});

    // The multi-currency posting: amount in the employee's currency adds to
    // FAMOUNT and AMOUNT becomes FAMOUNT x rate rounded to 2 decimals.
    bool postForeign(int at, const JournalLine& posting, Money amount, double rate, const QString& identity = {});

    void log(const QString& message) { errors_ << message; }
    const QStringList& errors() const { return errors_; }

    std::vector<JournalLine>& lines() { return lines_; }
    const std::vector<JournalLine>& lines() const { return lines_; }
    // Removes the lines for which drop is true, keeping the others' order.
    template <typename Drop> void removeIf(Drop drop)
    {
        std::vector<JournalLine> kept;
        std::vector<MergeKey> ids;
        kept.reserve(lines_.size());
        for (size_t i = 0; i < lines_.size(); ++i)
            if (!drop(lines_[i])) {
                kept.push_back(std::move(lines_[i]));
                ids.push_back(std::move(identities_[i]));
            }
        lines_ = std::move(kept);
        identities_ = std::move(ids);
        rebuildIndex();
    }

    // Writes the lines as the user's GLCOST rows and the errors as his
    // ERRORLOG rows, after deleting his earlier ones; other users' rows are
    // never touched. Runs in the caller's transaction, if any.
    void write(db::Database& db, const QString& userId) const;
    // Adds the lines and errors to the user's rows, keeping those there:
    // a journal that continues another's.
    void writeMore(db::Database& db, const QString& userId) const;
    // Deletes the user's GLCOST and ERRORLOG rows.
    static void clear(db::Database& db, const QString& userId);

    // What a line is found by: its key, the further value, and CHAR3 and
    // CHAR5 where the key holds them.
    struct MergeKey {
        JournalLineKey key;
        QString identity, char3, char5;
        bool operator==(const MergeKey&) const = default;
    };

private:
    MergeKey mergeIdentity(const JournalLine& l, const QString& identity) const;
    // The first line of the key, or -1: found by the key's hash and its
    // values compared in place, without a copy of the key for each posting.
    int lineOfKey(size_t hash, const JournalLineKey& key, const QString& identity, const QString& char3,
                  const QString& char5) const;
    void rebuildIndex();

    bool withChar3Char5_;
    std::vector<JournalLine> lines_;
    std::vector<MergeKey> identities_;
    std::unordered_multimap<size_t, int> index_;   // hash of a key -> the first line of that key
    QStringList errors_;
};

} // namespace velto::journal
