#include "common/files/outside_programs.h"

#include "common/files/library_call_block.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>

namespace velto::common {

QString EncodeArgument(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char(' '))
            out += QLatin1String("%sb");
        else if (c == QLatin1Char('\''))
            out += QLatin1String("%q");
        else
            out += c;
    }
    return out;
}

QString ServerTypeWord(bool remoteConnection)
{
    return remoteConnection ? QStringLiteral("ADS_REMOTE_SERVER") : QStringLiteral("ADS_LOCAL_SERVER");
}

QString ConnectionFolderName(const QString& connectPath)
{
    QString p = connectPath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.endsWith(QLatin1String(".ADD"), Qt::CaseInsensitive))
        p = p.left(p.lastIndexOf(QLatin1Char('/')) + 1);
    while (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

namespace {
// A filter blank after trimming blanks and control characters is sent as
// one encoded blank.
QString filterArgument(const QString& filter)
{
    QString t = filter;
    while (!t.isEmpty() && t.front().unicode() <= 0x20)
        t.remove(0, 1);
    while (!t.isEmpty() && t.back().unicode() <= 0x20)
        t.chop(1);
    return t.isEmpty() ? QStringLiteral("%sb") : EncodeArgument(filter);
}
} // namespace

QStringList ReportToolArguments(const NetBridgeInput& in, const QString& extraArgument)
{
    return {EncodeArgument(in.connectPath),
            EncodeArgument(QStringLiteral("LUMIVALE8")),
            ServerTypeWord(in.remoteConnection),
            EncodeArgument(in.userId),
            filterArgument(in.employeeFilter),
            filterArgument(in.queryProfile),
            EncodeArgument(QString::number(in.period)),
            EncodeArgument(extraArgument)};
}

QStringList NetApplicationArguments(const NetBridgeInput& in, const QString& programId)
{
    return {EncodeArgument(in.connectPath),
            ServerTypeWord(in.remoteConnection),
            EncodeArgument(QStringLiteral("LUMIVALE8")),
            EncodeArgument(ConnectionFolderName(in.connectPath)),
            filterArgument(in.employeeFilter),
            filterArgument(in.queryProfile),
            QString::number(in.period),
            EncodeArgument(in.printerName),
            EncodeArgument(programId)};
}

QString NetProgramFailureMessage(int code, const QString& programFile)
{
    return QStringLiteral("Error# ") + QString::number(code) + QStringLiteral(" Unable to run the NET program.  Path : ")
           + programFile;
}

QProcessEnvironment OutsideProgramEnvironment(const QString& dbPassword)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!dbPassword.isEmpty())
        env.insert(QLatin1String(DbPasswordVariable), dbPassword);
    return env;
}

int StartOutsideProgram(const QString& programFile, const QStringList& arguments, const QString& dbPassword)
{
    const QFileInfo fi(programFile);
    if (!fi.isAbsolute() || !fi.isFile())
        return 2;   // file not found
    if (!fi.isExecutable())
        return 5;   // access denied
    QProcess p;
    p.setProgram(programFile);
    p.setArguments(arguments);
    p.setProcessEnvironment(OutsideProgramEnvironment(dbPassword));
    return p.startDetached() ? 0 : 31;   // 31: the program did not start
}

bool RunOutsideProgramAndWait(const QString& programFile, const QStringList& arguments, const QString& dbPassword)
{
    const QFileInfo fi(programFile);
    if (!fi.isAbsolute() || !fi.isFile())
        return false;
    QProcess p;
    p.setProgram(programFile);
    p.setArguments(arguments);
    p.setProcessEnvironment(OutsideProgramEnvironment(dbPassword));
    p.start();
    if (!p.waitForStarted(-1))
        return false;
    p.waitForFinished(-1);
    return true;
}

QString ProgramLibraryPath(const QString& programFolder, const QString& fileName)
{
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'))
        || fileName.contains(QLatin1String("..")) || fileName.contains(QLatin1Char(':')))
        return {};
    QString base = fileName;
    if (base.endsWith(QLatin1String(".DLL"), Qt::CaseInsensitive))
        base.chop(4);
    if (base.isEmpty())
        return {};
#if defined(Q_OS_WIN)
    return QDir(programFolder).filePath(base + QStringLiteral(".dll"));
#elif defined(Q_OS_MACOS)
    return QDir(programFolder).filePath(QStringLiteral("lib") + base + QStringLiteral(".dylib"));
#else
    return QDir(programFolder).filePath(QStringLiteral("lib") + base + QStringLiteral(".so"));
#endif
}

LibraryAnswer CallDllPayForm(const QString& programFolder, const QString& libraryFile, const QStringList& texts,
                             const LibraryConnection& connection, qint64 windowHandle)
{
    const QString failure = libraryFile + QStringLiteral(" Unable to load DLL");
    const QString path = ProgramLibraryPath(programFolder, libraryFile);
    if (path.isEmpty())
        throw EDLLLoadError(failure);
    QLibrary lib(path);
    if (!lib.load())
        throw EDLLLoadError(failure);
    QByteArray t[6];
    for (int i = 0; i < 6; ++i)
        t[i] = texts.value(i).toUtf8();
    const QByteArray cPath = connection.path.toUtf8(), cHost = connection.host.toUtf8(),
                     cUser = connection.user.toUtf8(), cPassword = connection.password.toUtf8(),
                     cDatabase = connection.database.toUtf8();
    VeltoLibraryCall call{};
    call.version = VELTO_LIBRARY_CALL_VERSION;
    call.size = sizeof(VeltoLibraryCall);
    call.windowHandle = windowHandle;
    for (int i = 0; i < 6; ++i)
        call.texts[i] = t[i].constData();
    call.connection.server = connection.server ? 1 : 0;
    call.connection.path = cPath.constData();
    call.connection.host = cHost.constData();
    call.connection.port = connection.port;
    call.connection.user = cUser.constData();
    call.connection.password = cPassword.constData();
    call.connection.database = cDatabase.constData();
    call.result = VELTO_LIBRARY_NO_ANSWER;
    using InitProc = void (*)(void*, void*);
    auto unload = [&] {
        QCoreApplication::processEvents();
        lib.unload();
    };
    LibraryAnswer answer;
    try {
        if (auto init = reinterpret_cast<InitProc>(lib.resolve("DLLInitProc")))
            init(QCoreApplication::instance(), nullptr);
        if (auto entry = reinterpret_cast<VeltoLibraryEntry>(lib.resolve("DLLFmPayForm"))) {
            answer.called = true;
            entry(&call);
        }
    } catch (...) {
        unload();
        throw;
    }
    unload();
    call.message[VELTO_LIBRARY_MESSAGE_SIZE - 1] = 0;
    answer.message = QString::fromUtf8(call.message);
    switch (call.result) {
    case VELTO_LIBRARY_DONE: answer.result = LibraryAnswer::Result::Done; break;
    case VELTO_LIBRARY_FAILED: answer.result = LibraryAnswer::Result::Failed; break;
    case VELTO_LIBRARY_CANCELLED: answer.result = LibraryAnswer::Result::Cancelled; break;
    default: answer.result = LibraryAnswer::Result::NoAnswer; break;
    }
    return answer;
}

} // namespace velto::common
