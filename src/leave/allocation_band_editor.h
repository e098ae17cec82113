#pragma once
// The service bands of one band key, edited side by side in the current
// table ALLOCATE and the superseded table ALLOCATE_OLD (the two-table band
// rule of LEAVE/LVALLOCATION "BRAXOLT").
//
// The editor shows a run of empty rows after the stored bands so that new
// bands can be typed in, but only rows that carry a band are ever stored:
// an empty band (0 to 0 years, 0 days) would read as an open-ended band of
// 0 days and zero the entitlement of every employee past the last real one.

#include "platform/money.h"

#include <QList>
#include <QString>
#include <utility>

namespace velto::db {
class Database;
}

namespace velto::leave {

struct AllocationBand {
    qint64 rid = 0;          // 0: not stored yet
    double from = 0;         // service years, both ends included
    double to = 0;
    double entitlement = 0;  // days (ENTILEMENT)
    double bf = 0;           // maximum B/F days or a percentage of the entitlement
    Money curYrBf;           // maximum accumulated B/F days
    QString leaveCode;

    // Nothing typed in: no service range, no days, no limits.
    bool blank() const;
    bool operator==(const AllocationBand& o) const;
};

// Which employee column keys the bands in the leave year of a period.
struct AllocationKeyKind {
    QString caption;     // "Leave Scheme Code : ", "Category Code : ", "Job Grade Code : "
    QString category;    // CODE category of the keys: "LSC", "CAT", "JOB"
    QString keyColumn;   // EMPLOYEE column: LEAVE_SCHEME, CATEGORY_CODE, JOB_GRADE_CODE
};

class AllocationBandEditor {
public:
    enum class Side { Current, Old };
    static constexpr int BlankRows = 20;

    // leaveCode: the code the bands belong to (empty for annual-leave
    // bands); sickExt: the editor serves the extended sick-leave bands.
    AllocationBandEditor(db::Database& db, const QString& loginPeriod, const QString& leaveCode = QString(),
                         bool sickExt = false);

    // By LEAVESET.CATEGORY of the row whose dates hold the login period's
    // first day; "J" (job grades) when there is no such row.
    const AllocationKeyKind& keyKind() const { return kind_; }
    // CODE and DESC of the key category, by CODE.
    QList<std::pair<QString, QString>> keys() const;
    bool hasKey(const QString& key) const;

    // Reads both tables' bands of the key and adds the empty rows (none
    // when the blank rows are left to the caller).
    void load(const QString& key);
    // Off: load() shows the stored bands only, and the caller adds the
    // empty rows where its form asks for them.
    void setBlankRowsOnLoad(bool on) { blankRowsOnLoad_ = on; }
    // Adds BlankRows empty rows after the side's rows (shown, never stored
    // as they are).
    void addBlankBands(Side side);
    // The rows of a chosen code: empty rows when it has none, and again
    // while fewer than BlankRows rows are shown.
    void addBlankBandsOfChosenCode(Side side);
    const QString& key() const { return key_; }
    const QString& leaveCode() const { return leaveCode_; }
    bool sickExt() const { return sickExt_; }

    QList<AllocationBand>& bands(Side side) { return side == Side::Current ? current_ : old_; }
    const QList<AllocationBand>& bands(Side side) const { return side == Side::Current ? current_ : old_; }
    // The band after row starts where row ends (TO to 4 decimals). False
    // when row is the last one.
    bool chainNextFrom(Side side, int row);
    // Rows differ from what was read (or last stored).
    bool modified(Side side) const;
    bool rowModified(Side side, int row) const;
    // Stores one row as it is left: a new band is added, a stored band
    // updated, a stored band emptied is removed; an empty new row is not
    // stored. The other rows stay as they are shown. False when nothing
    // needed storing.
    bool saveRow(Side side, int row);
    // Stores the side's rows that carry a band, removes stored rows that
    // were emptied, in one transaction, and reads the side again.
    void save(Side side);
    // Back to what is stored.
    void discard(Side side);

    // The leave code a recalculation after editing runs for: the editor's
    // code when it is "HOSP", "SICK" or "CSSICK", "SICKEXT" for the
    // extended sick-leave bands, else "ANNU".
    QString recalculationCode() const;

private:
    QList<AllocationBand> read(const QString& table) const;
    QList<AllocationBand>& storedOf(Side side) { return side == Side::Current ? storedCurrent_ : storedOld_; }
    const QList<AllocationBand>& storedOf(Side side) const { return side == Side::Current ? storedCurrent_ : storedOld_; }
    // Writes one band of the side's table; a new band gets its RID.
    void writeBand(Side side, AllocationBand& b);
    static QString tableOf(Side side);

    db::Database& db_;
    QString leaveCode_;
    bool sickExt_;
    bool blankRowsOnLoad_ = true;
    AllocationKeyKind kind_;
    QString key_;
    QList<AllocationBand> current_, old_;
    QList<AllocationBand> storedCurrent_, storedOld_;
};

} // namespace velto::leave
