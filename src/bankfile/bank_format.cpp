#include "bankfile/bank_format.h"

#include "bankfile/bank_params.h"
#include "bankfile/bank_settings.h"
#include "platform/error.h"

namespace velto::bankfile {

bool CodeIn(const QString& text, std::initializer_list<const char*> list)
{
    for (const char* x : list)
        if (text == QLatin1String(x))
            return true;
    return false;
}

BankFormat BankFormat::named(const char* code)
{
    BankFormat f;
    f.codes = {QString::fromLatin1(code)};
    return f;
}

BankFormat BankFormat::detailsOnly(const char* code)
{
    BankFormat f = named(code);
    f.writesHeader = false;
    f.writesFooter = false;
    return f;
}

const BankFormat& FormatOf(const BankExportParams& params)
{
    return (params.formats ? *params.formats : BankFormats::builtIn()).of(params.formatCode);
}

void BankFormatRun::stop(const QString& message) const
{
    throw Error(message);
}

void BankFormatRun::mandatory(const QString& entry, const char* label) const
{
    if (entry.isEmpty())
        stop(params.labelCaptions.value(QLatin1String(label)) + QStringLiteral(" is a mandatory field!"));
}

void BankFormatRun::keep(const char* setting, const QString& value) const
{
    SetBankFormatSetting(db, params.formatCode, QString::fromLatin1(setting), value);
}

const BankFormats& BankFormats::builtIn()
{
    static const BankFormats formats = [] {
        BankFormats f;
        AddAutoToJpmgFormats(f);
        AddAnzG3ToDeuG3Formats(f);
        AddDbsI3ToUobBibG3Formats(f);
        AddUobEbsG3ToRcmsG3Formats(f);
        AddMaybank2ToCitiGdf2Formats(f);
        AddJpAccessToS2bIpFormats(f);
        AddIso20022Formats(f);
        AddCompanyTemplateFormats(f);
        return f;
    }();
    return formats;
}

void BankFormats::add(BankFormat format)
{
    for (const QString& c : format.codes)
        if (!format.byPrefix && byCode_.contains(c))
            throw Error(QStringLiteral("Bank format %1 is defined twice.").arg(c));
    formats_.append(std::move(format));
    const BankFormat& added = formats_.last();
    if (!added.byPrefix)
        for (const QString& c : added.codes)
            byCode_.insert(c, formats_.size() - 1);
}

const BankFormat& BankFormats::of(const QString& code) const
{
    if (const auto it = byCode_.constFind(code); it != byCode_.constEnd())
        return formats_[*it];
    const BankFormat* best = nullptr;
    qsizetype bestLength = -1;
    for (const BankFormat& f : formats_) {
        if (!f.byPrefix)
            continue;
        for (const QString& prefix : f.codes)
            if (code.startsWith(prefix) && prefix.size() > bestLength) {
                best = &f;
                bestLength = prefix.size();
            }
    }
    return best ? *best : plain_;
}

} // namespace velto::bankfile
