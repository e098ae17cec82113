#include "platform/db/overlay_vfs.h"

#include "platform/db/backend.h"
#include "platform/db/database.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace velto::db {

namespace {

constexpr const char* kVfsName = "velto-overlay";

// An overlay connection's page cache, in KiB: the pages it reads are in the
// system's file cache already (a larger cache measured no faster). What a
// transaction changes past it goes into the connection's log in memory.
constexpr int kOverlayCacheKib = 4096;

// The connection's own log is copied into its pages this often (in pages):
// it only grows by what the connection commits, which a run's worker never
// does, but a small bound keeps whatever else it commits small too.
constexpr int kOverlayLogPages = 1000;

// A journal, log or temporary file, in memory for the file object's life.
struct MemoryFile {
    sqlite3_file base;
    std::vector<char> bytes;
};

// The database file: read from the file on disk, every block written kept
// here and read from here from then on.
struct OverlayFile {
    sqlite3_file base;
    int fd = -1;
    sqlite3_int64 size = 0;          // the file's size as this connection made it
    int block = 4096;                // the database's page size when opened
    std::unordered_map<sqlite3_int64, std::unique_ptr<char[]>> blocks;
    int shmRegion = 0;
    std::vector<std::unique_ptr<char[]>> shm;   // the log's index, private to the connection
};

// Reads n bytes at offset; what the file no longer has (another process
// made it shorter) reads as zeros, which SQLite reports as a damaged page.
int readFile(int fd, char* out, sqlite3_int64 n, sqlite3_int64 offset)
{
    sqlite3_int64 got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd, out + got, size_t(n - got), off_t(offset + got));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return SQLITE_IOERR_READ;
        }
        if (r == 0)
            break;
        got += r;
    }
    if (got < n)
        std::memset(out + got, 0, size_t(n - got));
    return SQLITE_OK;
}

OverlayFile& overlay(sqlite3_file* f) { return *reinterpret_cast<OverlayFile*>(f); }
MemoryFile& memory(sqlite3_file* f) { return *reinterpret_cast<MemoryFile*>(f); }

int overlayClose(sqlite3_file* f)
{
    OverlayFile& o = overlay(f);
    if (o.fd >= 0)
        ::close(o.fd);
    o.~OverlayFile();
    return SQLITE_OK;
}

// The bytes of [offset, offset + n) as this connection sees them, n within
// one block.
int readWithinBlock(OverlayFile& o, char* out, sqlite3_int64 offset, sqlite3_int64 n)
{
    const sqlite3_int64 index = offset / o.block;
    const auto it = o.blocks.find(index);
    if (it != o.blocks.end()) {
        std::memcpy(out, it->second.get() + (offset - index * o.block), size_t(n));
        return SQLITE_OK;
    }
    return readFile(o.fd, out, n, offset);
}

int overlayRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    OverlayFile& o = overlay(f);
    char* out = static_cast<char*>(buffer);
    const sqlite3_int64 end = offset + amount;
    const sqlite3_int64 have = std::min(end, o.size);
    for (sqlite3_int64 at = offset; at < have;) {
        const sqlite3_int64 n = std::min(have, (at / o.block + 1) * o.block) - at;
        if (const int rc = readWithinBlock(o, out + (at - offset), at, n); rc != SQLITE_OK)
            return rc;
        at += n;
    }
    if (have < end) {
        const sqlite3_int64 from = std::max<sqlite3_int64>(have, offset);
        std::memset(out + (from - offset), 0, size_t(end - from));
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

// The block at index, held here from now on, with what it holds now.
char* ownBlock(OverlayFile& o, sqlite3_int64 index, bool overwritten)
{
    std::unique_ptr<char[]>& b = o.blocks[index];
    if (!b) {
        b.reset(new char[size_t(o.block)]);
        if (!overwritten) {
            const sqlite3_int64 at = index * o.block;
            const sqlite3_int64 have = std::clamp<sqlite3_int64>(o.size - at, 0, o.block);
            std::memset(b.get() + have, 0, size_t(o.block - have));
            if (have > 0 && readFile(o.fd, b.get(), have, at) != SQLITE_OK) {
                o.blocks.erase(index);
                return nullptr;
            }
        }
    }
    return b.get();
}

int overlayWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    OverlayFile& o = overlay(f);
    const char* in = static_cast<const char*>(buffer);
    const sqlite3_int64 end = offset + amount;
    for (sqlite3_int64 at = offset; at < end;) {
        const sqlite3_int64 index = at / o.block;
        const sqlite3_int64 within = at - index * o.block;
        const sqlite3_int64 n = std::min<sqlite3_int64>(end - at, o.block - within);
        char* b = ownBlock(o, index, within == 0 && n == o.block);
        if (!b)
            return SQLITE_IOERR_WRITE;
        std::memcpy(b + within, in + (at - offset), size_t(n));
        at += n;
    }
    o.size = std::max(o.size, end);
    return SQLITE_OK;
}

int overlayTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    OverlayFile& o = overlay(f);
    if (size < o.size && size % o.block != 0) {
        // What is past the end reads as zeros if the file grows again.
        char* b = ownBlock(o, size / o.block, false);
        if (!b)
            return SQLITE_IOERR_TRUNCATE;
        std::memset(b + size % o.block, 0, size_t(o.block - size % o.block));
    }
    for (auto it = o.blocks.begin(); it != o.blocks.end();) {
        if (it->first * o.block >= size)
            it = o.blocks.erase(it);
        else
            ++it;
    }
    o.size = size;
    return SQLITE_OK;
}

int syncNothing(sqlite3_file*, int) { return SQLITE_OK; }

int overlayFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    *size = overlay(f).size;
    return SQLITE_OK;
}

// Nobody else sees this connection's writes: there is nothing to lock
// against.
int lockNothing(sqlite3_file*, int) { return SQLITE_OK; }
int checkReservedNothing(sqlite3_file*, int* out)
{
    *out = 0;
    return SQLITE_OK;
}
int noFileControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
int sectorSize(sqlite3_file*) { return 4096; }
int characteristics(sqlite3_file*) { return SQLITE_IOCAP_POWERSAFE_OVERWRITE; }

int overlayShmMap(sqlite3_file* f, int region, int regionSize, int extend, void volatile** out)
{
    OverlayFile& o = overlay(f);
    *out = nullptr;
    if (size_t(region) >= o.shm.size()) {
        if (!extend)
            return SQLITE_OK;
        o.shm.resize(size_t(region) + 1);
    }
    std::unique_ptr<char[]>& r = o.shm[size_t(region)];
    if (!r) {
        if (!extend)
            return SQLITE_OK;
        r.reset(new (std::nothrow) char[size_t(regionSize)]());
        if (!r)
            return SQLITE_NOMEM;
        o.shmRegion = regionSize;
    }
    *out = r.get();
    return SQLITE_OK;
}
int shmLockNothing(sqlite3_file*, int, int, int) { return SQLITE_OK; }
void shmBarrier(sqlite3_file*) { std::atomic_thread_fence(std::memory_order_seq_cst); }
int overlayShmUnmap(sqlite3_file* f, int)
{
    overlay(f).shm.clear();
    return SQLITE_OK;
}

const sqlite3_io_methods kOverlayMethods = {
    2,
    overlayClose,
    overlayRead,
    overlayWrite,
    overlayTruncate,
    syncNothing,
    overlayFileSize,
    lockNothing,
    lockNothing,
    checkReservedNothing,
    noFileControl,
    sectorSize,
    characteristics,
    overlayShmMap,
    shmLockNothing,
    shmBarrier,
    overlayShmUnmap,
    nullptr,
    nullptr,
};

int memoryClose(sqlite3_file* f)
{
    memory(f).~MemoryFile();
    return SQLITE_OK;
}

int memoryRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    const std::vector<char>& b = memory(f).bytes;
    char* out = static_cast<char*>(buffer);
    const sqlite3_int64 have = std::clamp<sqlite3_int64>(sqlite3_int64(b.size()) - offset, 0, amount);
    if (have > 0)
        std::memcpy(out, b.data() + offset, size_t(have));
    if (have < amount) {
        std::memset(out + have, 0, size_t(amount - have));
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

int memoryWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    std::vector<char>& b = memory(f).bytes;
    const size_t end = size_t(offset) + size_t(amount);
    try {
        if (b.size() < end)
            b.resize(end);
    } catch (const std::bad_alloc&) {
        return SQLITE_NOMEM;
    }
    std::memcpy(b.data() + offset, buffer, size_t(amount));
    return SQLITE_OK;
}

int memoryTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    std::vector<char>& b = memory(f).bytes;
    if (size_t(size) < b.size()) {
        b.resize(size_t(size));
        b.shrink_to_fit();
    }
    return SQLITE_OK;
}

int memoryFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    *size = sqlite3_int64(memory(f).bytes.size());
    return SQLITE_OK;
}

const sqlite3_io_methods kMemoryMethods = {
    1,
    memoryClose,
    memoryRead,
    memoryWrite,
    memoryTruncate,
    syncNothing,
    memoryFileSize,
    lockNothing,
    lockNothing,
    checkReservedNothing,
    noFileControl,
    sectorSize,
    characteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

sqlite3_vfs* defaultVfs(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

int overlayOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    file->pMethods = nullptr;
    if (flags & SQLITE_OPEN_MAIN_DB) {
        const int fd = name ? ::open(name, O_RDONLY | O_CLOEXEC) : -1;
        if (fd < 0)
            return SQLITE_CANTOPEN;
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            return SQLITE_CANTOPEN;
        }
        auto* o = new (file) OverlayFile;
        o->fd = fd;
        o->size = st.st_size;
        // The database's page size, so that each page it writes is one
        // block of its own.
        unsigned char header[18] = {};
        if (o->size >= 100 && readFile(fd, reinterpret_cast<char*>(header), sizeof header, 0) == SQLITE_OK
            && std::memcmp(header, "SQLite format 3", 16) == 0) {
            const int pageSize = header[16] << 8 | header[17];
            o->block = pageSize == 1 ? 65536 : (pageSize >= 512 ? pageSize : 4096);
        }
        o->base.pMethods = &kOverlayMethods;
    } else {
        auto* m = new (file) MemoryFile;
        m->base.pMethods = &kMemoryMethods;
    }
    if (outFlags)
        *outFlags = flags;
    return SQLITE_OK;
}

// Journals and logs live and die with their file objects.
int deleteNothing(sqlite3_vfs*, const char*, int) { return SQLITE_OK; }

bool endsWith(const char* name, const char* suffix)
{
    const size_t n = std::strlen(name), s = std::strlen(suffix);
    return n >= s && std::strcmp(name + n - s, suffix) == 0;
}

int overlayAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out)
{
    // The file's own journal and log on disk are not this connection's: its
    // own are in memory and opened anew.
    if (endsWith(name, "-wal") || endsWith(name, "-journal") || endsWith(name, "-shm")) {
        *out = 0;
        return SQLITE_OK;
    }
    return defaultVfs(vfs)->xAccess(defaultVfs(vfs), name, flags, out);
}

int overlayFullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out)
{
    return defaultVfs(vfs)->xFullPathname(defaultVfs(vfs), name, n, out);
}
void* overlayDlOpen(sqlite3_vfs* vfs, const char* name) { return defaultVfs(vfs)->xDlOpen(defaultVfs(vfs), name); }
void overlayDlError(sqlite3_vfs* vfs, int n, char* out) { defaultVfs(vfs)->xDlError(defaultVfs(vfs), n, out); }
void (*overlayDlSym(sqlite3_vfs* vfs, void* h, const char* sym))(void)
{
    return defaultVfs(vfs)->xDlSym(defaultVfs(vfs), h, sym);
}
void overlayDlClose(sqlite3_vfs* vfs, void* h) { defaultVfs(vfs)->xDlClose(defaultVfs(vfs), h); }
int overlayRandomness(sqlite3_vfs* vfs, int n, char* out) { return defaultVfs(vfs)->xRandomness(defaultVfs(vfs), n, out); }
int overlaySleep(sqlite3_vfs* vfs, int micro) { return defaultVfs(vfs)->xSleep(defaultVfs(vfs), micro); }
int overlayCurrentTime(sqlite3_vfs* vfs, double* t) { return defaultVfs(vfs)->xCurrentTime(defaultVfs(vfs), t); }
int overlayLastError(sqlite3_vfs* vfs, int n, char* out) { return defaultVfs(vfs)->xGetLastError(defaultVfs(vfs), n, out); }
int overlayCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* t)
{
    sqlite3_vfs* d = defaultVfs(vfs);
    if (d->iVersion >= 2 && d->xCurrentTimeInt64)
        return d->xCurrentTimeInt64(d, t);
    double now = 0;
    const int rc = d->xCurrentTime(d, &now);
    *t = sqlite3_int64(now * 86400000.0);
    return rc;
}

// Registered once, under its own name (never the default), for the
// program's life: SQLite keeps its VFSes in one list of its own.
void registerOnce()
{
    static const bool registered = [] {
        sqlite3_initialize();
        sqlite3_vfs* d = sqlite3_vfs_find(nullptr);
        if (!d)
            return false;
        static sqlite3_vfs vfs{};
        vfs.iVersion = 2;
        vfs.szOsFile = int(std::max(sizeof(OverlayFile), sizeof(MemoryFile)));
        vfs.mxPathname = d->mxPathname;
        vfs.zName = kVfsName;
        vfs.pAppData = d;
        vfs.xOpen = overlayOpen;
        vfs.xDelete = deleteNothing;
        vfs.xAccess = overlayAccess;
        vfs.xFullPathname = overlayFullPathname;
        vfs.xDlOpen = overlayDlOpen;
        vfs.xDlError = overlayDlError;
        vfs.xDlSym = overlayDlSym;
        vfs.xDlClose = overlayDlClose;
        vfs.xRandomness = overlayRandomness;
        vfs.xSleep = overlaySleep;
        vfs.xCurrentTime = overlayCurrentTime;
        vfs.xGetLastError = overlayLastError;
        vfs.xCurrentTimeInt64 = overlayCurrentTimeInt64;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }();
    if (!registered)
        throw DbError(QStringLiteral("The overlay file system cannot be registered"), QString());
}

sqlite3* overlayHandle(Database& db)
{
    if (db.engine() != Engine::SQLite)
        return nullptr;
    return static_cast<sqlite3*>(db.backend().nativeHandle());
}

OverlayFile* overlayOf(Database& db)
{
    sqlite3* h = overlayHandle(db);
    sqlite3_file* f = nullptr;
    if (!h || sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f
        || f->pMethods != &kOverlayMethods)
        return nullptr;
    return &overlay(f);
}

bool isDatabaseFile(const ConnectionSettings& s)
{
    return s.engine == Engine::SQLite && !s.path.isEmpty() && s.path != QLatin1String(":memory:")
        && !s.path.startsWith(QLatin1String("file:"));
}

} // namespace

std::unique_ptr<Database> OpenOverlay(const ConnectionSettings& s)
{
    if (!isDatabaseFile(s))
        throw DbError(QStringLiteral("An overlay is opened on a database file"), QString());
    registerOnce();
    ConnectionSettings through = s;
    through.path = QStringLiteral("file:")
        + QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(s.path).absoluteFilePath(), "/"))
        + QStringLiteral("?vfs=") + QLatin1String(kVfsName);
    auto db = std::make_unique<Database>(through);
    if (!overlayOf(*db))
        throw DbError(QStringLiteral("The overlay did not open: ") + s.path, QString());
    db->execScript(QStringLiteral("PRAGMA cache_size=-%1").arg(kOverlayCacheKib));
    db->execScript(QStringLiteral("PRAGMA wal_autocheckpoint=%1").arg(kOverlayLogPages));
    return db;
}

bool IsOverlay(Database& db) { return overlayOf(db) != nullptr; }

qint64 OverlayBytes(Database& db)
{
    const OverlayFile* o = overlayOf(db);
    if (!o)
        return 0;
    qint64 bytes = qint64(o->blocks.size()) * o->block + qint64(o->shm.size()) * o->shmRegion;
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(overlayHandle(db), "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log
        && log->pMethods == &kMemoryMethods)
        bytes += qint64(memory(log).bytes.capacity());
    return bytes;
}

bool CopyWholeLogIntoFile(Database& db)
{
    sqlite3* h = overlayHandle(db);
    if (!h || !isDatabaseFile(db.settings()) || db.transactionDepth() > 0)
        return false;
    // PASSIVE: a reader of an older state would keep a waiting checkpoint
    // waiting for as long as it reads; then the pages it needs stay in the
    // log and the answer is no.
    int inLog = -1, copied = -1;
    const int rc = sqlite3_wal_checkpoint_v2(h, "main", SQLITE_CHECKPOINT_PASSIVE, &inLog, &copied);
    return rc == SQLITE_OK && inLog >= 0 && inLog == copied;
}

namespace {

qint64 ownCopyPages(Database& db)
{
    sqlite3* h = overlayHandle(db);
    sqlite3_stmt* s = nullptr;
    qint64 pages = -1;
    if (sqlite3_prepare_v2(h, "PRAGMA wal_autocheckpoint", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        pages = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    if (pages < 0)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(h)), QStringLiteral("PRAGMA wal_autocheckpoint"));
    return pages;
}

} // namespace

LogKeptFromFile::LogKeptFromFile(Database& writer)
    : writer_(writer)
{
    if (!overlayHandle(writer) || !isDatabaseFile(writer.settings()))
        return;
    ownCopyPages_ = ownCopyPages(writer);
    // Off before the copy: a commit between the two would copy by itself.
    // The hook that takes the writer's own copying's place only counts the
    // pages its commits leave in the log.
    sqlite3_wal_hook(overlayHandle(writer), &LogKeptFromFile::logged, this);
    complete_ = CopyWholeLogIntoFile(writer);
}

int LogKeptFromFile::logged(void* self, sqlite3*, const char*, int pages)
{
    static_cast<LogKeptFromFile*>(self)->pagesInLog_ = pages;
    return SQLITE_OK;
}

LogKeptFromFile::~LogKeptFromFile()
{
    if (!overlayHandle(writer_) || !isDatabaseFile(writer_.settings()))
        return;
    sqlite3_wal_autocheckpoint(overlayHandle(writer_), int(ownCopyPages_));
    // A log shorter than that is left as any commit of the writer leaves it:
    // copying it here would only put the work in the run's time.
    if (writer_.transactionDepth() == 0 && ownCopyPages_ > 0 && pagesInLog_ >= ownCopyPages_)
        CopyWholeLogIntoFile(writer_);
}

} // namespace velto::db
