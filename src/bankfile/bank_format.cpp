#include "bankfile/bank_format.h"

#include "bankfile/bank_params.h"
#include "bankfile/bank_settings.h"
#include "platform/error.h"

#include <algorithm>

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
    return BankFormats::given(params.formats).of(params.formatCode);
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
    insert(std::move(format), true);
}

void BankFormats::insert(BankFormat format, bool checkMade)
{
    for (const QString& c : format.codes) {
        if (!format.byPrefix && byCode_.contains(c))
            throw Error(QStringLiteral("Bank format %1 is defined twice.").arg(c));
        if (format.byPrefix && checkMade)
            for (const QString& made : std::as_const(madeCodes_))
                if (made.startsWith(c))
                    throw Error(QStringLiteral("Bank format %1 was given a field rule before its prefix format %2.").arg(made, c));
    }
    for (const auto& [prefix, change] : std::as_const(prefixRules_))
        if (std::any_of(format.codes.cbegin(), format.codes.cend(), [&](const QString& c) { return c.startsWith(prefix); }))
            change(format);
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
    return byPrefixOf(code);
}

const BankFormat& BankFormats::byPrefixOf(const QString& code) const
{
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

BankFormat& BankFormats::own(const QString& code, bool byPrefix)
{
    if (!byPrefix) {
        if (const auto it = byCode_.constFind(code); it != byCode_.constEnd())
            return formats_[*it];
    } else {
        for (BankFormat& f : formats_)
            if (f.byPrefix && f.codes.contains(code))
                return f;
    }
    // A prefix format stands for the codes under it, not for the code's own format.
    BankFormat made = byPrefix ? byPrefixOf(code) : of(code);
    made.codes = {code};
    made.byPrefix = byPrefix;
    // A prefix format made here is a copy of what served its codes, so the
    // formats made for them before agree with it.
    insert(std::move(made), false);
    if (!byPrefix)
        madeCodes_.append(code);
    return formats_.last();
}

void BankFormats::give(BankFieldRule rule, std::initializer_list<const char*> codes)
{
    for (const char* c : codes)
        own(QString::fromLatin1(c), false).fieldRules.set(std::size_t(rule));
}

void BankFormats::giveByPrefix(BankFieldRule rule, const char* prefix)
{
    editByPrefix(prefix, [rule](BankFormat& f) { f.fieldRules.set(std::size_t(rule)); });
}

void BankFormats::setUp(std::initializer_list<const char*> codes, const std::function<void(FormatSetupRun&)>& preset)
{
    for (const char* c : codes)
        own(QString::fromLatin1(c), false).setup = preset;
}

void BankFormats::editByPrefix(const char* prefix, const std::function<void(BankFormat&)>& change)
{
    const QString p = QString::fromLatin1(prefix);
    own(p, true);
    for (BankFormat& f : formats_)
        if (std::any_of(f.codes.cbegin(), f.codes.cend(), [&](const QString& c) { return c.startsWith(p); }))
            change(f);
    prefixRules_.append({p, change});
}

} // namespace velto::bankfile
