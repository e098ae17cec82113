#include "bankfile/bank_spreadsheet.h"
#include "bankfile/bank_format.h"

#include "platform/error.h"
#include "platform/ui/prompt.h"

namespace velto::bankfile {

BankWorkbookOutput::BankWorkbookOutput(ui::Prompt& prompt) : prompt_(prompt) {}

void BankWorkbookOutput::open(const BankFormat& format, const QString& fileName)
{
    fileName_ = fileName;
    format_ = format.sheetIsXlsx ? sheet::Format::Xlsx : sheet::Format::Xls;
    book_ = std::make_unique<sheet::Workbook>();
    book_->addSheet(QStringLiteral("Data"));
    column_ = 0;
    row_ = 1;
    prompt_.info(QStringLiteral("Export Filename : ") + fileName + QStringLiteral(" is generated!"));
}

void BankWorkbookOutput::writeCell(const QString& value)
{
    if (!book_)
        throw Error(QStringLiteral("The spreadsheet output is not open."));
    book_->sheet(QStringLiteral("Data"))->set(row_ - 1, column_, sheet::CellValue::str(value));
    ++column_;
}

void BankWorkbookOutput::newRow()
{
    ++row_;
    column_ = 0;
}

void BankWorkbookOutput::save()
{
    if (!book_)
        throw Error(QStringLiteral("The spreadsheet output is not open."));
    sheet::write(*book_, fileName_, format_);
    book_.reset();
}

QString BankWorkbookOutput::currentColumn() const
{
    return sheet::columnLetters(column_);
}

} // namespace velto::bankfile
