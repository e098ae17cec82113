#pragma once
// Turns the built-in bank format catalogue (the Markdown tables under
// src/bankfile/catalogue/) into the C++ data that the template refresh
// compiles in (src/bankfile/bank_catalogue.inc). The tables are the one
// source; the generated file is never edited by hand.

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace velto::app {

// A malformed catalogue: the message names the file and line.
class BankCatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of bank_catalogue.inc for the catalogue folder. Checks every
// template against the index (row counts, record letters, column widths,
// duplicate field types) and throws BankCatalogueError on the first fault.
QByteArray GenerateBankCatalogue(const QString& catalogueDir);

} // namespace velto::app
