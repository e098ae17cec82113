#pragma once
// What the pay-run form needs of the time-clock files: the time-clock
// interface hands the form a run kind ("TIMECLK", "YJZ" or "QUARVE") and
// a file name, and the form has the file read here. The readers and the
// application of a line to the pay records belong to the time-clock area;
// a program without them passes none, and the form then refuses the
// time-clock kinds instead of running without the file.

#include <QString>
#include <QStringList>

namespace velto::payrun {

class RunWindow;

class TimeClockFiles {
public:
    virtual ~TimeClockFiles() = default;

    // The layout-driven file ("TIMECLK"): loads its lines into the user's
    // rows of the work table MEMO and returns the employee codes of those
    // rows in code order, which the run then walks.
    virtual QStringList LoadTimeClockFile(const QString& fileName) = 0;

    // The customers' own files, "YJZ" (comma-delimited) and "QUARVE" (fixed
    // columns): applies their lines to the run's existing records of the
    // selected employees and recalculates those records, one window line
    // each.
    virtual void ImportTimeClockFile(const QString& kind, const QString& fileName, const QString& period,
                                     const QString& runCode, const QStringList& selection, RunWindow& window) = 0;
};

} // namespace velto::payrun
