#pragma once
// A file that a bank, the CPF Board or an employee reads is written under a
// temporary name beside its target and put in place only once every write,
// the sync to disk and the rename have succeeded. QSaveFile is not enough
// here: it reports success after a flush that failed for lack of space, so a
// full disk left a short or empty file that looked finished.

#include "platform/error.h"

#include <QByteArray>
#include <QString>

namespace velto {

// A file could not be written, synced or put in place. Its message is the
// system's own reason and the file's name; it never blames the data written.
class FileWriteError : public Error {
public:
    using Error::Error;
};

// The room a disk has left, for tests that must see a disk fill up without
// filling one: writes past it fail as a full disk's do. Writers take it as an
// optional parameter; in the program it is always absent.
struct DiskRoom {
    qint64 bytesLeft = 0;
};

class SafeFile {
public:
    // Opens the temporary file; throws FileWriteError when it cannot.
    explicit SafeFile(QString path, DiskRoom* room = nullptr);
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;
    // A file never committed is removed: nothing is left behind.
    ~SafeFile();

    void write(const char* data, qsizetype size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    // Syncs the file, closes it and renames it over the target.
    void commit();
    // Removes the temporary file without touching the target.
    void discard();

    const QString& path() const { return path_; }
    qint64 written() const { return written_; }

private:
    [[noreturn]] void fail(int err);

    QString path_;
    QByteArray tempName_;
    DiskRoom* room_;
    int fd_ = -1;
    qint64 written_ = 0;
};

// The whole of bytes into path, under the same rules.
void WriteFileSafely(const QString& path, const QByteArray& bytes, DiskRoom* room = nullptr);

// A temporary file another writer has finished beside its target (a
// library that opens its own file): synced, then renamed over the target.
// On any failure the temporary file is removed and FileWriteError raised.
void PlaceWrittenFile(const QString& written, const QString& target);
// A name for such a temporary file beside target, not in use.
QString TemporaryNameBeside(const QString& target);

// Writes all of data to an open descriptor, through short writes and
// interruptions; false with errno set when the system refuses.
bool WriteAllToDescriptor(int fd, const char* data, qsizetype size);

} // namespace velto
