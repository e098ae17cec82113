// Builds the company template archives "ZEM8DATA.ZIP" and "ZEM8DICT.ZIP"
// in the folder given: a company database made from the schema catalogue
// and the seed rows, brought to the newest version by the upgrade chain,
// packed under the default database password of the settings file
// (VELTO_INI).
#include "program_start.h"

#include "common/session/cipher.h"
#include "common/session/settings_file.h"
#include "shell/company/company_creation.h"
#include "shell/company/template_archive.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velto_make_template <folder>\n");
        return 2;
    }
    const QString out = QFile::decodeName(argv[1]);
    QDir().mkpath(out);
    try {
        velto::common::setSettings(velto::common::SettingsFile::load(out));
        const velto::common::SettingsFile& settings = velto::common::settings();
        velto::app::registerAllTables();
        auto upgrader = velto::app::makeUpgrader(settings);
        QTemporaryDir work;
        for (const bool dictionary : {false, true}) {
            const QString archiveName = velto::shell::TemplateArchiveName(dictionary);
            const QString base = archiveName.left(archiveName.indexOf(QLatin1Char('.')));
            const QString file = work.filePath(base + QLatin1String(".db"));
            {
                auto db = velto::db::Database::openSqlite(file);
                velto::shell::BuildCompanyDatabase(*db, *upgrader, QString(), QDate::currentDate().year());
            }
            velto::shell::WriteTemplateArchive(QDir(out).filePath(archiveName), file, base + QLatin1String(".db"),
                                               velto::common::DefaultDbPassword(settings));
        }
    } catch (const velto::Error& e) {
        std::fprintf(stderr, "velto_make_template: %s\n", e.what());
        return 1;
    }
    return 0;
}
