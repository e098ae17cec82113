#include "platform/report/pdf_outline.h"

#include "platform/error.h"
#include "platform/safe_file.h"

#include <QFile>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace velto::report {

QList<OutlineNode> OutlineOf(const Document& doc)
{
    QList<OutlineNode> nodes;
    if (doc.outlineElement.isEmpty())
        return nodes;
    for (int p = 0; p < doc.pages.size(); ++p) {
        const QStringList opened = doc.pages[p].textsOf(doc.outlineElement);
        bool pageTaken = false;
        for (const QString& title : opened) {
            // A header reprinted at the top of a continued page keeps the
            // node it continues.
            if (!nodes.isEmpty() && nodes.last().title == title && !nodes.last().pages.isEmpty()
                && nodes.last().pages.last() == p - 1 && !pageTaken) {
                nodes.last().pages.append(p);
                pageTaken = true;
                continue;
            }
            nodes.append({title, {p}});
            pageTaken = true;
        }
        if (!pageTaken && !nodes.isEmpty())
            nodes.last().pages.append(p);
    }
    return nodes;
}

namespace {

QPDFObjectHandle outlineItem(QPDF& pdf, const QString& title, QPDFObjectHandle parent, QPDFObjectHandle page)
{
    QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(title.toStdString()));
    item.replaceKey("/Parent", parent);
    QPDFObjectHandle dest = QPDFObjectHandle::newArray();
    dest.appendItem(page);
    dest.appendItem(QPDFObjectHandle::newName("/Fit"));
    item.replaceKey("/Dest", dest);
    return item;
}

// Links the items as the children of parent, in order.
void linkChildren(QPDFObjectHandle parent, std::vector<QPDFObjectHandle>& items)
{
    if (items.empty())
        return;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            items[i].replaceKey("/Prev", items[i - 1]);
        if (i + 1 < items.size())
            items[i].replaceKey("/Next", items[i + 1]);
    }
    parent.replaceKey("/First", items.front());
    parent.replaceKey("/Last", items.back());
}

} // namespace

void AddPdfOutline(const QString& path, const QList<OutlineNode>& nodes)
{
    if (nodes.isEmpty())
        return;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Cannot read %1").arg(path));
    const QByteArray bytes = in.readAll();
    in.close();
    QByteArray out;
    try {
        QPDF pdf;
        pdf.processMemoryFile("report.pdf", bytes.constData(), size_t(bytes.size()));
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
        std::vector<QPDFObjectHandle> top;
        for (const OutlineNode& n : nodes) {
            if (n.pages.isEmpty() || n.pages.first() < 0 || size_t(n.pages.first()) >= pages.size())
                continue;
            QPDFObjectHandle node = outlineItem(pdf, n.title, outlines, pages[size_t(n.pages.first())].getObjectHandle());
            std::vector<QPDFObjectHandle> children;
            for (int p : n.pages) {
                if (p < 0 || size_t(p) >= pages.size())
                    continue;
                children.push_back(outlineItem(pdf, QStringLiteral("Page %1").arg(p + 1), node,
                                               pages[size_t(p)].getObjectHandle()));
            }
            linkChildren(node, children);
            // Closed: a negative count of its hidden children.
            node.replaceKey("/Count", QPDFObjectHandle::newInteger(-static_cast<long long>(children.size())));
            top.push_back(node);
        }
        linkChildren(outlines, top);
        outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(top.size())));
        QPDFObjectHandle root = pdf.getRoot();
        root.replaceKey("/Outlines", outlines);
        root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
        QPDFWriter w(pdf);
        w.setOutputMemory();
        w.write();
        const std::shared_ptr<Buffer> buffer = w.getBufferSharedPointer();
        out = QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const std::exception& e) {
        throw ReportError(QStringLiteral("Cannot add the outline to %1: %2").arg(path, QString::fromUtf8(e.what())));
    }
    WriteFileSafely(path, out);
}

} // namespace velto::report
