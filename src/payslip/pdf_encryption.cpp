#include "payslip/pdf_encryption.h"

// The library asks its users to say which of its pointer interfaces they use.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFCryptoProvider.hh>
#include <sodium.h>

#include <QHash>
#include <QList>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>

namespace velto::payslip {

namespace {

// Raised inside the writer when the document is not of the plain shape.
struct NotPlain {};

bool isWhite(char c) { return c == '\0' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }
bool isDelimiter(char c) { return c != '\0' && std::strchr("()<>[]{}/%", c) != nullptr; }
bool isRegular(char c) { return !isWhite(c) && !isDelimiter(c); }

void appendHex(QByteArray& out, const unsigned char* data, qsizetype n)
{
    static const char digits[] = "0123456789abcdef";
    const qsizetype at = out.size();
    out.resize(at + 2 * n);
    char* o = out.data() + at;
    for (qsizetype i = 0; i < n; ++i) {
        *o++ = digits[data[i] >> 4];
        *o++ = digits[data[i] & 15];
    }
}

QByteArray hexOf(const std::string& bytes)
{
    QByteArray out;
    appendHex(out, reinterpret_cast<const unsigned char*>(bytes.data()), qsizetype(bytes.size()));
    return out;
}

// AES-256 in CBC mode with a fresh random vector before the text and
// PKCS#5 padding after it, as the handler's AESV3 filter has it.
class Aes256Cbc {
public:
    explicit Aes256Cbc(std::string key) : key_(std::move(key)), impl_(QPDFCryptoProvider::getImpl()) {}

    static qsizetype sizeFor(qsizetype clear) { return 16 + (clear / 16 + 1) * 16; }

    void encrypt(const char* data, qsizetype n, QByteArray& out)
    {
        const qsizetype at = out.size();
        out.resize(at + sizeFor(n));
        auto* o = reinterpret_cast<unsigned char*>(out.data() + at);
        unsigned char iv[16];
        nextVector(iv);
        std::memcpy(o, iv, 16);
        o += 16;
        impl_->rijndael_init(true, reinterpret_cast<const unsigned char*>(key_.data()), key_.size(), true, iv);
        unsigned char block[16];
        qsizetype i = 0;
        for (; i + 16 <= n; i += 16, o += 16) {
            std::memcpy(block, data + i, 16);
            impl_->rijndael_process(block, o);
        }
        const qsizetype rest = n - i;
        std::memcpy(block, data + i, size_t(rest));
        std::memset(block + rest, int(16 - rest), size_t(16 - rest));
        impl_->rijndael_process(block, o);
        impl_->rijndael_finalize();
    }

private:
    void nextVector(unsigned char* iv)
    {
        if (poolAt_ == sizeof pool_) {
            randombytes_buf(pool_, sizeof pool_);
            poolAt_ = 0;
        }
        std::memcpy(iv, pool_ + poolAt_, 16);
        poolAt_ += 16;
    }

    std::string key_;
    std::shared_ptr<QPDFCryptoImpl> impl_;
    unsigned char pool_[4096];
    size_t poolAt_ = sizeof pool_;
};

struct Ref {
    int num = -1, gen = 0;
};

// What the writer needs to know of a value it has passed over.
struct Value {
    enum Kind { Integer, Reference, Name, Dict, Other } kind = Other;
    qint64 integer = 0;
    Ref ref;
    QByteArray name;
};

class PlainPdfEncryptor {
public:
    PlainPdfEncryptor(const QByteArray& pdf, std::string key) : b_(pdf.constData()), n_(pdf.size()), aes_(std::move(key)) {}

    QByteArray write(const QByteArray& encryptDict, const QByteArray& id)
    {
        if (n_ < 9 || std::memcmp(b_, "%PDF-1.", 7) != 0 || b_[7] < '0' || b_[7] > '9' || !isWhite(b_[8]))
            throw NotPlain();
        readXref();
        readTrailer();
        out_.reserve(n_ + n_ / 8 + 4096);

        QList<QPair<qint64, int>> order;
        for (int i = 1; i < offsets_.size(); ++i)
            order.append({offsets_[i], i});
        std::sort(order.begin(), order.end());
        if (order.isEmpty())
            throw NotPlain();
        // The header (with the comment of binary bytes that follows it),
        // its version raised to the one the handler needs.
        out_.append("%PDF-1.7");
        out_.append(b_ + 8, order.first().first - 8);

        QList<qint64> written(offsets_.size(), 0);
        qint64 end = order.first().first;
        for (const auto& [offset, num] : order) {
            if (offset < end)
                throw NotPlain();
            written[num] = out_.size();
            end = writeObject(num, offset);
        }

        const int encryptNum = int(offsets_.size());
        const qint64 encryptAt = out_.size();
        out_.append(QByteArray::number(encryptNum) + " 0 obj\n" + encryptDict + "\nendobj\n");
        const qint64 xrefAt = out_.size();
        out_.append("xref\n0 " + QByteArray::number(encryptNum + 1) + "\n0000000000 65535 f \n");
        written.append(encryptAt);
        for (int i = 1; i < written.size(); ++i)
            out_.append(QByteArray::number(written[i]).rightJustified(10, '0') + " 00000 n \n");
        out_.append("trailer\n<< /Size " + QByteArray::number(encryptNum + 1) + " /Root " + refText(root_));
        if (info_.num >= 0)
            out_.append(" /Info " + refText(info_));
        out_.append(" /Encrypt " + QByteArray::number(encryptNum) + " 0 R /ID [<" + id + "><" + id + ">] >>\nstartxref\n"
                    + QByteArray::number(xrefAt) + "\n%%EOF\n");
        return std::move(out_);
    }

private:
    static QByteArray refText(Ref r) { return QByteArray::number(r.num) + ' ' + QByteArray::number(r.gen) + " R"; }

    // ---------- reading ----------

    void skipWhite(qsizetype& p) const
    {
        while (p < n_ && isWhite(b_[p]))
            ++p;
    }
    QByteArray regular(qsizetype& p) const
    {
        const qsizetype s = p;
        while (p < n_ && isRegular(b_[p]))
            ++p;
        return QByteArray(b_ + s, p - s);
    }
    static bool isInteger(const QByteArray& t)
    {
        qsizetype i = (t.startsWith('+') || t.startsWith('-')) ? 1 : 0;
        if (i >= t.size())
            return false;
        for (; i < t.size(); ++i)
            if (t[i] < '0' || t[i] > '9')
                return false;
        return true;
    }
    qint64 integerAt(qsizetype& p) const
    {
        skipWhite(p);
        const QByteArray t = regular(p);
        if (!isInteger(t))
            throw NotPlain();
        return t.toLongLong();
    }
    void keywordAt(qsizetype& p, const char* word) const
    {
        skipWhite(p);
        if (regular(p) != word)
            throw NotPlain();
    }

    // The next key of a dictionary, or false at its end (p then stands on
    // the closing ">>").
    bool nextKey(qsizetype& p, QByteArray& key) const
    {
        skipWhite(p);
        if (p + 1 < n_ && b_[p] == '>' && b_[p + 1] == '>')
            return false;
        if (p >= n_ || b_[p] != '/')
            throw NotPlain();
        ++p;
        key = regular(p);
        return true;
    }

    void readXref()
    {
        qsizetype p = qsizetype(QByteArrayView(b_, n_).lastIndexOf("startxref"));
        if (p < 0)
            throw NotPlain();
        p += 9;
        const qint64 at = integerAt(p);
        if (at <= 0 || at >= n_)
            throw NotPlain();
        p = qsizetype(at);
        keywordAt(p, "xref");
        // One section from object 0, every object in use.
        if (integerAt(p) != 0)
            throw NotPlain();
        const qint64 count = integerAt(p);
        skipWhite(p);
        if (count < 2 || p + count * 20 > n_)
            throw NotPlain();
        offsets_.resize(qsizetype(count));
        for (qint64 i = 0; i < count; ++i, p += 20) {
            const char* e = b_ + p;
            if (e[10] != ' ' || e[16] != ' ' || e[17] != (i == 0 ? 'f' : 'n'))
                throw NotPlain();
            qint64 offset = 0;
            for (int k = 0; k < 10; ++k) {
                if (e[k] < '0' || e[k] > '9')
                    throw NotPlain();
                offset = offset * 10 + (e[k] - '0');
            }
            if (i > 0 && (offset <= 0 || offset >= n_))
                throw NotPlain();
            offsets_[qsizetype(i)] = offset;
        }
        trailerAt_ = p;
    }

    void readTrailer()
    {
        qsizetype p = trailerAt_;
        keywordAt(p, "trailer");
        skipWhite(p);
        if (p + 1 >= n_ || b_[p] != '<' || b_[p + 1] != '<')
            throw NotPlain();
        p += 2;
        QByteArray key;
        while (nextKey(p, key)) {
            if (key == "Size") {
                if (integerAt(p) != offsets_.size())
                    throw NotPlain();
            } else if (key == "Root" || key == "Info") {
                Ref r;
                r.num = int(integerAt(p));
                r.gen = int(integerAt(p));
                keywordAt(p, "R");
                if (r.num <= 0 || r.num >= offsets_.size())
                    throw NotPlain();
                (key == "Root" ? root_ : info_) = r;
            } else {
                // An identifier, an earlier section or an encryption
                // already there: not a document of the plain shape.
                throw NotPlain();
            }
        }
        if (root_.num < 0)
            throw NotPlain();
    }

    // The integer that object `num` holds (an indirect stream length).
    qint64 integerObject(Ref r) const
    {
        if (r.num <= 0 || r.num >= offsets_.size())
            throw NotPlain();
        qsizetype p = qsizetype(offsets_[r.num]);
        if (integerAt(p) != r.num || integerAt(p) != r.gen)
            throw NotPlain();
        keywordAt(p, "obj");
        const qint64 v = integerAt(p);
        keywordAt(p, "endobj");
        return v;
    }

    // ---------- writing ----------

    // Bytes of the input not yet copied run from copied_ to the position
    // the writer stands at; strings and stream data are enciphered in
    // their place, everything else is copied as it is.
    void copyTo(qsizetype p)
    {
        out_.append(b_ + copied_, p - copied_);
        copied_ = p;
    }

    qint64 writeObject(int num, qint64 offset)
    {
        qsizetype p = qsizetype(offset);
        copied_ = p;
        if (integerAt(p) != num)
            throw NotPlain();
        const int gen = int(integerAt(p));
        if (gen < 0)
            throw NotPlain();
        keywordAt(p, "obj");
        topDict_ = {};
        const Value v = value(p, 0, num == root_.num);
        if (num == root_.num && v.kind != Value::Dict)
            throw NotPlain();
        skipWhite(p);
        const QByteArray word = regular(p);
        if (word == "stream") {
            if (v.kind != Value::Dict || topDict_.lengthStart < 0)
                throw NotPlain();
            writeStream(p);
            keywordAt(p, "endobj");
        } else if (word != "endobj") {
            throw NotPlain();
        }
        copyTo(p);
        out_.append('\n');
        return p;
    }

    void writeStream(qsizetype& p)
    {
        if (topDict_.type == "XRef" || topDict_.type == "ObjStm")
            throw NotPlain();
        if (p < n_ && b_[p] == '\r')
            ++p;
        if (p >= n_ || b_[p] != '\n')
            throw NotPlain();
        ++p;
        const qint64 length = topDict_.length.kind == Value::Integer ? topDict_.length.integer
                              : topDict_.length.kind == Value::Reference ? integerObject(topDict_.length.ref)
                                                                          : -1;
        if (length < 0 || p + length > n_)
            throw NotPlain();
        qsizetype e = p + qsizetype(length);
        skipWhite(e);
        if (regular(e) != "endstream")
            throw NotPlain();
        // The dictionary gives the enciphered length, directly.
        copyTo(p);
        const QByteArray newLength = QByteArray::number(Aes256Cbc::sizeFor(length));
        out_.replace(topDict_.lengthStart, topDict_.lengthEnd - topDict_.lengthStart, newLength);
        aes_.encrypt(b_ + p, qsizetype(length), out_);
        copied_ = p + qsizetype(length);
        p = e;
    }

    // Passes over one value at p. depth 0 is the object's own value; its
    // dictionary's /Length and /Type are kept for a stream that follows.
    Value value(qsizetype& p, int depth, bool catalog = false)
    {
        skipWhite(p);
        if (p >= n_)
            throw NotPlain();
        const char c = b_[p];
        if (c == '(' || (c == '<' && (p + 1 >= n_ || b_[p + 1] != '<'))) {
            const qsizetype start = p;
            const QByteArray clear = c == '(' ? literalString(p) : hexString(p);
            copyTo(start);
            out_.append('<');
            QByteArray cipher;
            aes_.encrypt(clear.constData(), clear.size(), cipher);
            appendHex(out_, reinterpret_cast<const unsigned char*>(cipher.constData()), cipher.size());
            out_.append('>');
            copied_ = p;
            return {};
        }
        if (c == '<')
            return dict(p, depth, catalog);
        if (c == '[') {
            ++p;
            for (;;) {
                skipWhite(p);
                if (p < n_ && b_[p] == ']')
                    break;
                value(p, depth + 1);
            }
            ++p;
            return {};
        }
        if (c == '/') {
            ++p;
            Value v;
            v.kind = Value::Name;
            v.name = regular(p);
            return v;
        }
        if (!isRegular(c))
            throw NotPlain();
        const QByteArray t = regular(p);
        Value v;
        if (!isInteger(t))
            return v;
        v.kind = Value::Integer;
        v.integer = t.toLongLong();
        // "num gen R" is a reference.
        qsizetype q = p;
        skipWhite(q);
        const QByteArray g = regular(q);
        if (!isInteger(g))
            return v;
        skipWhite(q);
        if (regular(q) != "R")
            return v;
        v.kind = Value::Reference;
        v.ref = {int(v.integer), g.toInt()};
        p = q;
        return v;
    }

    Value dict(qsizetype& p, int depth, bool catalog)
    {
        p += 2;
        QByteArray key;
        while (nextKey(p, key)) {
            if (depth == 0 && key == "Length") {
                skipWhite(p);
                copyTo(p);
                topDict_.lengthStart = out_.size();
                topDict_.length = value(p, depth + 1);
                copyTo(p);
                topDict_.lengthEnd = out_.size();
                continue;
            }
            if (catalog && key == "Extensions")
                throw NotPlain();
            const Value v = value(p, depth + 1);
            if (depth == 0 && key == "Type" && v.kind == Value::Name)
                topDict_.type = v.name;
        }
        if (catalog) {
            // The AES-256 handler is an extension of PDF 1.7, declared in
            // the catalog as readers expect it.
            copyTo(p);
            out_.append("/Extensions << /ADBE << /BaseVersion /1.7 /ExtensionLevel 8 >> >>\n");
        }
        p += 2;
        Value v;
        v.kind = Value::Dict;
        return v;
    }

    QByteArray literalString(qsizetype& p) const
    {
        QByteArray s;
        int nesting = 1;
        ++p;
        while (p < n_) {
            char c = b_[p++];
            if (c == '\\') {
                if (p >= n_)
                    throw NotPlain();
                c = b_[p++];
                switch (c) {
                case 'n': s.append('\n'); break;
                case 'r': s.append('\r'); break;
                case 't': s.append('\t'); break;
                case 'b': s.append('\b'); break;
                case 'f': s.append('\f'); break;
                case '\r':
                    if (p < n_ && b_[p] == '\n')
                        ++p;
                    break;
                case '\n': break;
                default:
                    if (c >= '0' && c <= '7') {
                        int v = c - '0';
                        for (int k = 0; k < 2 && p < n_ && b_[p] >= '0' && b_[p] <= '7'; ++k)
                            v = v * 8 + (b_[p++] - '0');
                        s.append(char(v & 0xff));
                    } else {
                        s.append(c);
                    }
                }
            } else if (c == '(') {
                ++nesting;
                s.append(c);
            } else if (c == ')') {
                if (--nesting == 0)
                    return s;
                s.append(c);
            } else if (c == '\r') {
                // An end of line inside a string reads as one line feed.
                if (p < n_ && b_[p] == '\n')
                    ++p;
                s.append('\n');
            } else {
                s.append(c);
            }
        }
        throw NotPlain();
    }

    QByteArray hexString(qsizetype& p) const
    {
        QByteArray digits;
        ++p;
        while (p < n_ && b_[p] != '>') {
            const char c = b_[p++];
            if (isWhite(c))
                continue;
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                throw NotPlain();
            digits.append(c);
        }
        if (p >= n_)
            throw NotPlain();
        ++p;
        if (digits.size() % 2)
            digits.append('0');
        return QByteArray::fromHex(digits);
    }

    struct TopDict {
        Value length;
        qsizetype lengthStart = -1, lengthEnd = -1;
        QByteArray type;
    };

    const char* b_;
    qsizetype n_;
    Aes256Cbc aes_;
    QList<qint64> offsets_;
    qsizetype trailerAt_ = 0;
    Ref root_, info_;
    QByteArray out_;
    qsizetype copied_ = 0;
    TopDict topDict_;
};

} // namespace

std::optional<QByteArray> EncryptPlainPdf(const QByteArray& pdf, const QByteArray& userPassword,
                                          const QByteArray& ownerPassword)
{
    unsigned char idBytes[16];
    randombytes_buf(idBytes, sizeof idBytes);
    const std::string id(reinterpret_cast<const char*>(idBytes), sizeof idBytes);
    std::string key, o, u, oe, ue, perms;
    QPDF::compute_encryption_parameters_V5(userPassword.constData(), ownerPassword.constData(), 5, 6, 32,
                                           EPayslipPdfPermissions, true, id, key, o, u, oe, ue, perms);
    const QByteArray encryptDict = "<< /Filter /Standard /V 5 /R 6 /Length 256 /P " + QByteArray::number(EPayslipPdfPermissions)
                                   + " /O <" + hexOf(o) + "> /U <" + hexOf(u) + "> /OE <" + hexOf(oe) + "> /UE <" + hexOf(ue)
                                   + "> /Perms <" + hexOf(perms)
                                   + "> /CF << /StdCF << /AuthEvent /DocOpen /CFM /AESV3 /Length 32 >> >>"
                                     " /StmF /StdCF /StrF /StdCF >>";
    try {
        PlainPdfEncryptor writer(pdf, key);
        return writer.write(encryptDict, hexOf(id));
    } catch (const NotPlain&) {
        return std::nullopt;
    }
}

} // namespace velto::payslip
