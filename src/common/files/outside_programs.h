#pragma once
// Handing work to code outside the program: the companion programs started
// with the company connection and the session's filters, and the generic
// loader of libraries that follow the module convention.
//
// Programs are started with an argument list (never through a shell) from
// an absolute path; the database password travels in the started program's
// environment (VELTO_DB_PASSWORD), never on its command line.

#include "platform/error.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace velto::common {

// A library file that cannot be loaded.
class EDLLLoadError : public velto::Error {
public:
    using Error::Error;
};

// Name of the environment variable that carries the database password to a
// started program.
inline const char* DbPasswordVariable = "VELTO_DB_PASSWORD";

// Each blank becomes "%sb", each apostrophe "%q"; everything else, "%"
// included, is copied. An empty text stays empty.
QString EncodeArgument(const QString& text);

// The company connection and session values a companion program receives
// (the parameter block's slots 6, 7, 11 and 18 and the printer name).
struct NetBridgeInput {
    QString connectPath;        // company connect path (folder or database name)
    bool remoteConnection = false;   // a server connection: "ADS_REMOTE_SERVER"
    QString employeeFilter;     // slot 6, as SQL text
    QString queryProfile;       // slot 7, as SQL text
    QString userId;             // slot 11
    qint64 period = 0;          // slot 18
    QString printerName;
};

QString ServerTypeWord(bool remoteConnection);
// The last folder of a connect path (a trailing ".ADD" dictionary file
// name dropped): the company's folder name.
QString ConnectionFolderName(const QString& connectPath);

// The arguments of the report-generation program, in order; the password
// is not among them.
QStringList ReportToolArguments(const NetBridgeInput& in, const QString& extraArgument);
// The arguments of the companion application, in order; without password.
QStringList NetApplicationArguments(const NetBridgeInput& in, const QString& programId);

// How a started program failed: "Error# " + code + " Unable to run the NET
// program.  Path : " + program file. Code 2: the file does not exist.
QString NetProgramFailureMessage(int code, const QString& programFile);

// Starts the program (absolute path) with the arguments and the password
// in its environment, without waiting. Returns 0 when it started, else the
// failure code of NetProgramFailureMessage.
int StartOutsideProgram(const QString& programFile, const QStringList& arguments, const QString& dbPassword);
// The same, waiting until the program ends; false when it did not start.
bool RunOutsideProgramAndWait(const QString& programFile, const QStringList& arguments, const QString& dbPassword);

// The environment a started program gets: the current one plus the
// password variable (when a password is given).
QProcessEnvironment OutsideProgramEnvironment(const QString& dbPassword);

// The library file of a module-convention library name in the program's
// folder ("ZIPDLL" or "ZIPDLL.DLL" -> <folder>/libZIPDLL.so); empty when the
// name has a folder part: such libraries load from the program's folder only.
QString ProgramLibraryPath(const QString& programFolder, const QString& fileName);

// The company connection a library called through the loader works on.
struct LibraryConnection {
    bool server = false;     // PostgreSQL; else an SQLite file
    QString path;            // SQLite: the database file
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString database;
};

// What a library called through the loader answered.
struct LibraryAnswer {
    enum class Result { Done, Failed, Cancelled, NoAnswer };
    Result result = Result::NoAnswer;
    QString message;
    // False when the library exports no DLLFmPayForm: nothing was called.
    bool called = false;
};

// Loads the library from the program's folder, calls DLLInitProc (when
// exported) and DLLFmPayForm (when exported) with the versioned call block
// (the window handle, the six texts, never null, and the connection), lets
// pending events run and unloads it, also when the call raises. Not
// loadable: EDLLLoadError with the file name followed by " Unable to load
// DLL".
LibraryAnswer CallDllPayForm(const QString& programFolder, const QString& libraryFile, const QStringList& texts,
                             const LibraryConnection& connection = {}, qint64 windowHandle = 0);

} // namespace velto::common
