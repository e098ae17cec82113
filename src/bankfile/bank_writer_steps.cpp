#include "bankfile/bank_writer_steps.h"

#include "bankfile/bank_mt100.h"
#include "bankfile/bank_tools.h"
#include "bankfile/bank_xml.h"

namespace velto::bankfile {

BankWriterSteps::BankWriterSteps(db::Database& db, ui::Prompt& prompt, ui::Progress& progress,
                                 PelkoEntryScreen& pelkoScreen, BankFileTools* tools)
    : db_(db), prompt_(prompt), progress_(progress), pelko_(pelkoScreen), tools_(tools), today_(QDate::currentDate())
{
}

QString BankWriterSteps::writeXml(const BankExportParams& params, const QString& kind)
{
    lastXmlKind_.clear();
    lastXmlFile_.clear();
    BankXmlWriter writer(db_, params, prompt_, progress_);
    const QString file = writer.write(kind);
    if (!file.isEmpty()) {
        lastXmlKind_ = kind;
        lastXmlFile_ = file;
    }
    return file;
}

QString BankWriterSteps::writeMt100(const BankExportParams& params)
{
    Mt100Writer writer(db_, params, prompt_);
    return writer.WritePelkoTransferFile(pelko_, today_);
}

void BankWriterSteps::afterFile(const BankExportParams& params, const QStringList& files)
{
    if (!tools_)
        return;
    if (!lastXmlFile_.isEmpty() && files == QStringList{lastXmlFile_}) {
        const QString kind = lastXmlKind_;
        lastXmlKind_.clear();
        lastXmlFile_.clear();
        tools_->afterXmlFile(params, kind, files.first());
        return;
    }
    for (const QString& f : files)
        tools_->afterTextFile(params, f, files.size() > 1);
}

} // namespace velto::bankfile
