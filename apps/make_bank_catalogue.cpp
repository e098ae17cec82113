// Writes src/bankfile/bank_catalogue.inc from the catalogue tables in
// src/bankfile/catalogue/, or with --check tells whether the committed file
// is what the tables give, byte for byte.
//
//   velto_make_bank_catalogue [--check] <src/bankfile folder>
#include "bank_catalogue_gen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool check = args.removeAll(QStringLiteral("--check")) > 0;
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: velto_make_bank_catalogue [--check] <src/bankfile folder>\n");
        return 2;
    }
    const QDir folder(args.first());
    QByteArray text;
    try {
        text = velto::app::GenerateBankCatalogue(folder.filePath(QStringLiteral("catalogue")));
    } catch (const velto::app::BankCatalogueError& e) {
        std::fprintf(stderr, "velto_make_bank_catalogue: %s\n", e.what());
        return 1;
    }
    QFile out(folder.filePath(QStringLiteral("bank_catalogue.inc")));
    if (check) {
        if (!out.open(QIODevice::ReadOnly) || out.readAll() != text) {
            std::fprintf(stderr, "velto_make_bank_catalogue: %s differs from its tables\n", qPrintable(out.fileName()));
            return 1;
        }
        return 0;
    }
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) {
        std::fprintf(stderr, "velto_make_bank_catalogue: cannot write %s\n", qPrintable(out.fileName()));
        return 1;
    }
    return 0;
}
