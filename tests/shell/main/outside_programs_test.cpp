#include "common/files/outside_programs.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velto::common;

TEST(OutsidePrograms, EncodeArgumentReplacesBlanksAndApostrophesOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {"O'Neil Pte Ltd", "O%qNeil%sbPte%sbLtd"},
        {"", ""},
        {" and X", "%sband%sbX"},
        {"100% sure", "100%%sbsure"},
        {"''", "%q%q"},
        {"C:\\DATA\\ACME", "C:\\DATA\\ACME"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(EncodeArgument(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(OutsidePrograms, ArgumentListsInOrderWithoutThePassword)
{
    NetBridgeInput in;
    in.connectPath = QStringLiteral("/data/COMPANY/ACME CO");
    in.remoteConnection = false;
    in.employeeFilter = QStringLiteral("   \t");
    in.queryProfile = QStringLiteral(" and X");
    in.userId = QStringLiteral("O'NEIL");
    in.period = 202405;
    in.printerName = QStringLiteral("Default");

    EXPECT_EQ(ReportToolArguments(in, QString()),
              QStringList({"/data/COMPANY/ACME%sbCO", "LUMIVALE8", "ADS_LOCAL_SERVER", "O%qNEIL", "%sb",
                           "%sband%sbX", "202405", ""}));
    in.remoteConnection = true;
    EXPECT_EQ(NetApplicationArguments(in, QStringLiteral("NETPROG1")),
              QStringList({"/data/COMPANY/ACME%sbCO", "ADS_REMOTE_SERVER", "LUMIVALE8", "ACME%sbCO", "%sb",
                           "%sband%sbX", "202405", "Default", "NETPROG1"}));
}

TEST(OutsidePrograms, CompanyFolderOfAConnectPath)
{
    EXPECT_EQ(ConnectionFolderName(QStringLiteral("\\\\SRV\\DATA\\COMPANY\\ACME\\ACME.ADD")), QStringLiteral("ACME"));
    EXPECT_EQ(ConnectionFolderName(QStringLiteral("/data/COMPANY/ACME/")), QStringLiteral("ACME"));
    EXPECT_EQ(ConnectionFolderName(QStringLiteral("ACME")), QStringLiteral("ACME"));
}

TEST(OutsidePrograms, FailureMessageAndMissingProgram)
{
    EXPECT_EQ(NetProgramFailureMessage(2, QStringLiteral("/opt/x/App.exe")),
              QStringLiteral("Error# 2 Unable to run the NET program.  Path : /opt/x/App.exe"));
    QTemporaryDir dir;
    EXPECT_EQ(StartOutsideProgram(dir.filePath(QStringLiteral("missing")), {}, QString()), 2);
    // A relative path is never started: it would depend on the current folder.
    EXPECT_EQ(StartOutsideProgram(QStringLiteral("sh"), {}, QString()), 2);
}

TEST(OutsidePrograms, PasswordTravelsInTheEnvironmentNotTheArguments)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("prog.sh"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1'\nprintf '\\n%s' \"$VELTO_DB_PASSWORD\" >> '%1'\n")
                .arg(out)
                .toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ASSERT_TRUE(RunOutsideProgramAndWait(script, {QStringLiteral("a b"), QStringLiteral("O'Neil")},
                                         QStringLiteral("s3cret pw")));
    QFile r(out);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_EQ(r.readAll(), QByteArray("a b|O'Neil|\ns3cret pw"));
}

TEST(OutsidePrograms, LibraryLoaderRefusesMissingAndForeignLibraries)
{
    QTemporaryDir dir;
    try {
        CallDllPayForm(dir.path(), QStringLiteral("ZIPDLL"), {});
        FAIL();
    } catch (const EDLLLoadError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ZIPDLL Unable to load DLL"));
    }
    EXPECT_THROW(CallDllPayForm(dir.path(), QStringLiteral("../ZIPDLL"), {}), EDLLLoadError);
    EXPECT_EQ(ProgramLibraryPath(QStringLiteral("/opt/velto"), QStringLiteral("ZIPDLL.DLL")),
              QStringLiteral("/opt/velto/libZIPDLL.so"));
}
