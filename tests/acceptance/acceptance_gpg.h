#pragma once
// A gpg home of the test's own (never the user's) with one key that signs
// and takes encryption, as the accounting package's and the sender's key.
// The programs the test starts find it through GNUPGHOME.
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace velto::acceptance {

class TestKeyring {
public:
    static constexpr const char* kPass = "keyring pass phrase";
    static constexpr const char* kUid = "velto-acceptance@example.com";

    TestKeyring()
    {
        previous_ = qgetenv("GNUPGHOME");
        hadPrevious_ = qEnvironmentVariableIsSet("GNUPGHOME");
        QFile::setPermissions(home_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("GNUPGHOME", home_.path().toLocal8Bit());
        ok_ = gpg({QStringLiteral("--quick-gen-key"), QStringLiteral("Velto Acceptance <") + QLatin1String(kUid) + QLatin1Char('>'),
                   QStringLiteral("future-default"), QStringLiteral("default"), QStringLiteral("never")})
                  .has_value();
        // The agent keeps the pass phrase it was given: a fresh one knows
        // none, so only the one the program hands over can sign.
        forgetPassPhrases();
    }
    ~TestKeyring()
    {
        forgetPassPhrases();
        if (hadPrevious_)
            qputenv("GNUPGHOME", previous_);
        else
            qunsetenv("GNUPGHOME");
    }
    TestKeyring(const TestKeyring&) = delete;
    TestKeyring& operator=(const TestKeyring&) = delete;

    bool ok() const { return ok_; }
    void forgetPassPhrases() { QProcess::execute(QStringLiteral("gpgconf"), {QStringLiteral("--kill"), QStringLiteral("gpg-agent")}); }
    // The plain bytes of an encrypted file; empty (and a failure) when gpg
    // cannot open it.
    QByteArray decrypt(const QString& path)
    {
        const std::optional<QByteArray> out = gpg({QStringLiteral("--decrypt"), path});
        EXPECT_TRUE(out.has_value()) << "gpg could not decrypt " << path.toStdString();
        return out.value_or(QByteArray());
    }

private:
    std::optional<QByteArray> gpg(QStringList args)
    {
        args.prepend(QLatin1String(kPass));
        args = QStringList{QStringLiteral("--batch"), QStringLiteral("--pinentry-mode"), QStringLiteral("loopback"),
                           QStringLiteral("--passphrase")}
               + args;
        QProcess p;
        p.start(QStringLiteral("/usr/bin/gpg"), args);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return std::nullopt;
        return p.readAllStandardOutput();
    }

    QTemporaryDir home_;
    QByteArray previous_;
    bool hadPrevious_ = false;
    bool ok_ = false;
};

} // namespace velto::acceptance
