#include "platform/db/overlay_vfs.h"

#include "platform/db/backend.h"
#include "platform/db/database.h"
#include "platform/db/log_copier.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QtEndian>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <memory>
#include <new>
#include <optional>
#include <string>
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

} // namespace

struct OverlayVfsData;

// Where the pages committed to a write-ahead log are. The log's frames up
// to its last commit never change while its salts stay: SQLite writes a
// log again from its start (with new salts) only once every frame is in
// the file, and a frame past the last commit is none of a reader's
// business.
struct LogSnapshot {
    ~LogSnapshot();
    OverlayVfsData* registry = nullptr;
    quint64 number = 0;                // in the registry
    int fd = -1;                       // the log, read only; none: the file holds everything
    int pageSize = 0;
    quint32 salt[2] = {};
    sqlite3_int64 pages = 0;           // the database's size at the last commit
    std::vector<quint32> frameOf;      // per page (numbered from 1): its latest frame, 0 if none
    // Where the reading stopped, for a later snapshot of the same log to go
    // on from: the log's header, its file, its last commit's frame and the
    // running sum after it.
    unsigned char header[32] = {};
    dev_t device = 0;
    ino_t inode = 0;
    quint32 lastCommit = 0;
    quint32 sum[2] = {};
};

namespace {

// The database file: read from the file on disk, or from the log where the
// snapshot has a page, every block written kept here and read from here
// from then on.
struct OverlayFile {
    sqlite3_file base;
    int fd = -1;
    std::shared_ptr<const LogSnapshot> log;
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

constexpr sqlite3_int64 kLogHeaderBytes = 32;
constexpr sqlite3_int64 kFrameHeaderBytes = 24;

quint32 bigEndian(const unsigned char* p) { return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]; }

sqlite3_int64 frameAt(const LogSnapshot& log, quint32 frame)
{
    return kLogHeaderBytes + sqlite3_int64(frame - 1) * (kFrameHeaderBytes + log.pageSize);
}

// The bytes of [offset, offset + n) of the database as the snapshot holds
// it, n within one page.
int readSnapshot(const OverlayFile& o, char* out, sqlite3_int64 offset, sqlite3_int64 n)
{
    const LogSnapshot* log = o.log.get();
    const sqlite3_int64 page = offset / o.block + 1;
    const quint32 frame = log && page < sqlite3_int64(log->frameOf.size()) ? log->frameOf[size_t(page)] : 0;
    if (frame == 0)
        return readFile(o.fd, out, n, offset);
    const sqlite3_int64 at = frameAt(*log, frame);
    if (const int rc = readFile(log->fd, out, n, at + kFrameHeaderBytes + (offset - (page - 1) * o.block)); rc != SQLITE_OK)
        return rc;
    // The frame's header after its page, as SQLite writes them the other
    // way round: when it still names the page under the snapshot's salts,
    // the page read is the one committed. Otherwise the log was written
    // again from its start, which SQLite does only once the file holds
    // every frame of it, the snapshot's with them.
    unsigned char header[kFrameHeaderBytes];
    if (const int rc = readFile(log->fd, reinterpret_cast<char*>(header), kFrameHeaderBytes, at); rc != SQLITE_OK)
        return rc;
    if (bigEndian(header) == quint32(page) && bigEndian(header + 8) == log->salt[0] && bigEndian(header + 12) == log->salt[1])
        return SQLITE_OK;
    return readFile(o.fd, out, n, offset);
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
    return readSnapshot(o, out, offset, n);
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
            if (have > 0 && readSnapshot(o, b.get(), at, have) != SQLITE_OK) {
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

} // namespace

// The overlay file system's own state, as SQLite's list of file systems
// is the program's: the file system it passes through to, and the log
// snapshots an overlay may be opened on, by number (the number goes in the
// name the overlay is opened with; the snapshot's owners keep it alive).
struct OverlayVfsData {
    sqlite3_vfs* base = nullptr;
    std::mutex m;
    quint64 lastLog = 0;
    std::unordered_map<quint64, std::weak_ptr<const LogSnapshot>> logs;
};

namespace {

OverlayVfsData& vfsData(sqlite3_vfs* vfs) { return *static_cast<OverlayVfsData*>(vfs->pAppData); }
sqlite3_vfs* defaultVfs(sqlite3_vfs* vfs) { return vfsData(vfs).base; }

int overlayOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    file->pMethods = nullptr;
    if (flags & SQLITE_OPEN_MAIN_DB) {
        std::shared_ptr<const LogSnapshot> log;
        if (const sqlite3_int64 number = name ? sqlite3_uri_int64(name, "log", 0) : 0) {
            OverlayVfsData& data = vfsData(vfs);
            const std::lock_guard lock(data.m);
            const auto it = data.logs.find(quint64(number));
            if (it != data.logs.end())
                log = it->second.lock();
            if (!log)
                return SQLITE_CANTOPEN;   // its run is over
        }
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
        if (log && log->fd >= 0) {
            // The database as its last commit in the log left it.
            o->block = log->pageSize;
            o->size = log->pages * log->pageSize;
        }
        o->log = std::move(log);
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
        static OverlayVfsData data;
        data.base = d;
        static sqlite3_vfs vfs{};
        vfs.iVersion = 2;
        vfs.szOsFile = int(std::max(sizeof(OverlayFile), sizeof(MemoryFile)));
        vfs.mxPathname = d->mxPathname;
        vfs.zName = kVfsName;
        vfs.pAppData = &data;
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

std::unique_ptr<Database> OpenOverlay(const ConnectionSettings& s, const std::shared_ptr<const LogSnapshot>& log)
{
    if (!isDatabaseFile(s))
        throw DbError(QStringLiteral("An overlay is opened on a database file"), QString());
    registerOnce();
    ConnectionSettings through = s;
    through.path = QStringLiteral("file:")
        + QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(s.path).absoluteFilePath(), "/"))
        + QStringLiteral("?vfs=") + QLatin1String(kVfsName);
    if (log)
        through.path += QStringLiteral("&log=") + QString::number(log->number);
    auto db = std::make_unique<Database>(through);
    const OverlayFile* o = overlayOf(*db);
    if (!o || o->log != log)
        throw DbError(QStringLiteral("The overlay did not open: ") + s.path, QString());
    db->execScript(QStringLiteral("PRAGMA cache_size=-%1").arg(kOverlayCacheKib));
    db->execScript(QStringLiteral("PRAGMA wal_autocheckpoint=%1").arg(kOverlayLogPages));
    return db;
}

LogSnapshot::~LogSnapshot()
{
    if (registry) {
        const std::lock_guard lock(registry->m);
        registry->logs.erase(number);
    }
    if (fd >= 0)
        ::close(fd);
}

namespace {

// SQLite's running sum over a log's words, in the byte order its magic
// number gives.
template <bool BigEndianWords>
void logChecksumOf(const unsigned char* p, size_t n, quint32& s1, quint32& s2)
{
    quint32 a = s1, b = s2;
    for (size_t i = 0; i + 8 <= n; i += 8) {
        quint32 x0, x1;
        std::memcpy(&x0, p + i, 4);
        std::memcpy(&x1, p + i + 4, 4);
        if constexpr (BigEndianWords != (Q_BYTE_ORDER == Q_BIG_ENDIAN)) {
            x0 = qbswap(x0);
            x1 = qbswap(x1);
        }
        a += x0 + b;
        b += x1 + a;
    }
    s1 = a;
    s2 = b;
}

void logChecksum(bool bigEndianWords, const unsigned char* p, size_t n, quint32& s1, quint32& s2)
{
    if (bigEndianWords)
        logChecksumOf<true>(p, n, s1, s2);
    else
        logChecksumOf<false>(p, n, s1, s2);
}

// Frames read at once.
constexpr int kFramesARead = 64;

// Reads the log's frames as SQLite's own recovery of a log does: from the
// header on, each frame under the header's salts whose checksum follows on
// from the one before, up to the last that ends a commit. What a commit
// left is the snapshot; nothing committed, or no log: the file holds
// everything. False when the log cannot be read.
// earlier: a snapshot of the same log taken before; while the log has the
// same header in the same file it was not written again from its start
// (SQLite gives the log new salts each time it does), so its frames up to
// the earlier snapshot's last commit are as they were, and the reading goes
// on from there.
bool readLog(const char* logPath, int pageSize, LogSnapshot& out, const LogSnapshot* earlier)
{
    const int fd = ::open(logPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    struct stat st {};
    unsigned char header[kLogHeaderBytes];
    if (::fstat(fd, &st) != 0 || readFile(fd, reinterpret_cast<char*>(header), kLogHeaderBytes, 0) != SQLITE_OK) {
        ::close(fd);
        return false;
    }
    const quint32 magic = bigEndian(header);
    quint32 s1 = 0, s2 = 0;
    const bool bigEndianWords = magic & 1;
    logChecksum(bigEndianWords, header, 24, s1, s2);
    if (st.st_size < kLogHeaderBytes || (magic & ~1u) != 0x377f0682u || bigEndian(header + 4) != 3007000u
        || bigEndian(header + 8) != quint32(pageSize) || s1 != bigEndian(header + 24) || s2 != bigEndian(header + 28)) {
        ::close(fd);   // no frame of it counts
        return true;
    }
    out.pageSize = pageSize;
    out.salt[0] = bigEndian(header + 16);
    out.salt[1] = bigEndian(header + 20);
    std::memcpy(out.header, header, sizeof out.header);
    out.device = st.st_dev;
    out.inode = st.st_ino;
    const sqlite3_int64 frameBytes = kFrameHeaderBytes + pageSize;
    const sqlite3_int64 frames = (st.st_size - kLogHeaderBytes) / frameBytes;
    quint32 lastCommit = 0;
    if (earlier && earlier->lastCommit > 0 && earlier->lastCommit <= frames && earlier->pageSize == pageSize
        && earlier->device == st.st_dev && earlier->inode == st.st_ino
        && std::memcmp(earlier->header, header, sizeof header) == 0) {
        out.frameOf = earlier->frameOf;
        out.pages = earlier->pages;
        lastCommit = earlier->lastCommit;
        s1 = earlier->sum[0];
        s2 = earlier->sum[1];
    }
    std::vector<unsigned char> chunk(size_t(frameBytes) * kFramesARead);
    std::vector<std::pair<quint32, quint32>> open;   // (page, frame) of the commit not ended yet
    quint32 sums[2] = {s1, s2};
    for (sqlite3_int64 first = sqlite3_int64(lastCommit) + 1; first <= frames;) {
        const sqlite3_int64 n = std::min<sqlite3_int64>(kFramesARead, frames - first + 1);
        if (readFile(fd, reinterpret_cast<char*>(chunk.data()), n * frameBytes, kLogHeaderBytes + (first - 1) * frameBytes)
            != SQLITE_OK) {
            ::close(fd);
            return false;
        }
        bool valid = true;
        for (sqlite3_int64 i = 0; i < n && valid; ++i) {
            const unsigned char* f = chunk.data() + i * frameBytes;
            const quint32 page = bigEndian(f);
            logChecksum(bigEndianWords, f, 8, s1, s2);
            logChecksum(bigEndianWords, f + kFrameHeaderBytes, size_t(pageSize), s1, s2);
            valid = page != 0 && bigEndian(f + 8) == out.salt[0] && bigEndian(f + 12) == out.salt[1]
                && bigEndian(f + 16) == s1 && bigEndian(f + 20) == s2;
            if (!valid)
                break;
            const quint32 frame = quint32(first + i);
            open.emplace_back(page, frame);
            if (const quint32 pages = bigEndian(f + 4); pages != 0) {
                for (const auto& [p, at] : open) {
                    if (out.frameOf.size() <= p)
                        out.frameOf.resize(size_t(p) + 1);
                    out.frameOf[p] = at;
                }
                open.clear();
                out.pages = pages;
                lastCommit = frame;
                sums[0] = s1;
                sums[1] = s2;
            }
        }
        if (!valid)
            break;
        first += n;
    }
    if (lastCommit == 0) {
        ::close(fd);
        out.frameOf.clear();
        return true;
    }
    // Pages past the database's end at the last commit are gone.
    if (out.frameOf.size() > size_t(out.pages) + 1)
        out.frameOf.resize(size_t(out.pages) + 1);
    out.lastCommit = lastCommit;
    out.sum[0] = sums[0];
    out.sum[1] = sums[1];
    out.fd = fd;
    return true;
}

// The log of the connection's file and its page size, on the connection's
// own thread; none when its commits change the file itself.
std::optional<std::pair<std::string, int>> logOf(Database& db)
{
    sqlite3* h = overlayHandle(db);
    if (!h || !isDatabaseFile(db.settings()) || db.transactionDepth() > 0 || !sqlite3_get_autocommit(h))
        return std::nullopt;
    // In any other mode the writer's commits change the file itself.
    sqlite3_stmt* st = nullptr;
    bool logged = false;
    int pageSize = 0;
    if (sqlite3_prepare_v2(h, "PRAGMA main.journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        logged = sqlite3_strnicmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal", 4) == 0;
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(h, "PRAGMA main.page_size", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        pageSize = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    const char* file = sqlite3_db_filename(h, "main");
    if (!logged || pageSize < 512 || !file || !*file)
        return std::nullopt;
    return std::pair{std::string(sqlite3_filename_wal(file)), pageSize};
}

std::shared_ptr<const LogSnapshot> snapshotOf(const std::string& logPath, int pageSize, const LogSnapshot* earlier)
{
    registerOnce();
    auto log = std::make_shared<LogSnapshot>();
    if (!readLog(logPath.c_str(), pageSize, *log, earlier))
        return nullptr;
    sqlite3_vfs* vfs = sqlite3_vfs_find(kVfsName);
    OverlayVfsData& data = vfsData(vfs);
    const std::lock_guard lock(data.m);
    log->registry = &data;
    log->number = ++data.lastLog;
    data.logs.emplace(log->number, log);
    return log;
}

} // namespace

std::shared_ptr<const LogSnapshot> TakeLogSnapshot(Database& db, const std::shared_ptr<const LogSnapshot>& earlier)
{
    const std::optional<std::pair<std::string, int>> log = logOf(db);
    return log ? snapshotOf(log->first, log->second, earlier.get()) : nullptr;
}

std::function<std::shared_ptr<const LogSnapshot>()> LogSnapshotReader(Database& db)
{
    const std::optional<std::pair<std::string, int>> log = logOf(db);
    if (!log)
        return {};
    return [path = log->first, pageSize = log->second] { return snapshotOf(path, pageSize, nullptr); };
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

LogKeptFromFile::LogKeptFromFile(Database& writer, const std::shared_ptr<const LogSnapshot>& earlier)
    : writer_(writer)
{
    if (!overlayHandle(writer) || !isDatabaseFile(writer.settings()))
        return;
    // (An earlier run's copy handed over still owes its copying back.)
    writer.logCopyBehind().takeBack();
    ownCopyPages_ = ownCopyPages(writer);
    // Off before the copy: a commit between the two would copy by itself.
    // The hook that takes the writer's own copying's place only counts the
    // pages its commits leave in the log.
    sqlite3_wal_hook(overlayHandle(writer), &LogKeptFromFile::logged, this);
    writer.logCopyBehind().hold();
    try {
        snapshot_ = TakeLogSnapshot(writer, earlier);
    } catch (...) {
        // No destructor runs for this object: the hook must not outlive it,
        // and the writer's own copying comes back in its place.
        sqlite3_wal_autocheckpoint(overlayHandle(writer), int(ownCopyPages_));
        writer.logCopyBehind().release();
        throw;
    }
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
    LogCopyBehind& behind = writer_.logCopyBehind();
    behind.release();
    // A log shorter than that is left as any commit of the writer leaves it:
    // copying it here would only put the work in the run's time.
    const bool copyDue = writer_.transactionDepth() == 0 && ownCopyPages_ > 0 && pagesInLog_ >= ownCopyPages_;
    // Left behind, the writer's next commit (the caller's first) leaves the
    // log to the copier too: at a run of tens of thousands of employees it
    // copied the whole log itself first, a second of the run's time.
    if (copyDue && copyBehind_ && behind.handOver(writer_, int(ownCopyPages_)))
        return;
    sqlite3_wal_autocheckpoint(overlayHandle(writer_), int(ownCopyPages_));
    if (copyDue)
        CopyWholeLogIntoFile(writer_);
}

} // namespace velto::db
