// Entries of the backup library ZIPDLL: the maintenance screen loads it
// through the generic library loader for one backup or restore, with the
// texts company folder, mode ("B" backup, "R" restore), company code and
// work folder, and the company's connection.

#include "backup/company_backup.h"
#include "backup/forms/TFormBackupFile.h"
#include "common/files/library_call_block.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <cstring>

#if defined(_WIN32)
#define VELTO_BACKUP_EXPORT extern "C" __declspec(dllexport)
#else
#define VELTO_BACKUP_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

void answer(VeltoLibraryCall* call, int result, const QString& message)
{
    QByteArray text = message.toUtf8();
    if (text.size() >= VELTO_LIBRARY_MESSAGE_SIZE) {
        int n = VELTO_LIBRARY_MESSAGE_SIZE - 1;
        // Never end inside a character.
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
        text.truncate(n);
    }
    std::memcpy(call->message, text.constData(), size_t(text.size()));
    call->message[text.size()] = 0;
    call->result = result;
}

QString text(const char* t)
{
    return t ? QString::fromUtf8(t) : QString();
}

} // namespace

VELTO_BACKUP_EXPORT void DLLInitProc(void* /*application*/, void* /*screen*/)
{
    // The library shares the host's application object; nothing to adopt.
}

VELTO_BACKUP_EXPORT void DLLFmPayForm(VeltoLibraryCall* call)
{
    // A block of another layout is left unanswered: its answer fields may
    // lie elsewhere.
    if (!call || call->version != VELTO_LIBRARY_CALL_VERSION || call->size != sizeof(VeltoLibraryCall))
        return;
    // Exceptions must not cross the library boundary.
    try {
        using namespace velto::backup;
        const QString mode = text(call->texts[1]);
        const QString code = text(call->texts[2]);
        const QString workFolder = text(call->texts[3]);
        CompanyDatabase company;
        company.server = call->connection.server != 0;
        company.path = text(call->connection.path);
        company.host = text(call->connection.host);
        company.port = int(call->connection.port);
        company.user = text(call->connection.user);
        company.password = text(call->connection.password);
        company.database = text(call->connection.database);
        if (code.isEmpty() || (mode != QLatin1String("B") && mode != QLatin1String("R"))) {
            answer(call, VELTO_LIBRARY_FAILED, QStringLiteral("The backup library was called without a company or mode."));
            return;
        }
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            answer(call, VELTO_LIBRARY_FAILED, QStringLiteral("The backup library needs the program's windows."));
            return;
        }
        const bool restore = mode == QLatin1String("R");
        QString start = workFolder.isEmpty() ? QDir::homePath() : workFolder;
        if (restore) {
            const QStringList backups = CompanyBackups(start, code);
            if (!backups.isEmpty())
                start = backups.first();
        }
        QPointer<TFormBackupFile> form = new TFormBackupFile(restore, code, start, QApplication::activeWindow());
        const bool chosen = form->exec() == QDialog::Accepted;
        const QString path = form ? form->path() : QString();
        delete form;
        if (!chosen) {
            answer(call, VELTO_LIBRARY_CANCELLED, QString());
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Cursor {
            ~Cursor() { QApplication::restoreOverrideCursor(); }
        } cursor;
        if (restore) {
            RestoreCompany(company, code, path, workFolder);
            answer(call, VELTO_LIBRARY_DONE, path);
        } else {
            answer(call, VELTO_LIBRARY_DONE, BackupCompany(company, code, path));
        }
    } catch (const std::exception& e) {
        answer(call, VELTO_LIBRARY_FAILED, QString::fromUtf8(e.what()));
    } catch (...) {
        answer(call, VELTO_LIBRARY_FAILED, QStringLiteral("The backup library failed."));
    }
}
