#include "platform/report/text_measure.h"

#include <QFontMetricsF>

namespace velto::report {

namespace {
constexpr int kDpi = 1200;
constexpr double kMmPerDot = 25.4 / kDpi;
}

QFont toQFont(const Font& f)
{
    QFont q(f.family);
    q.setPointSizeF(f.points);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    return q;
}

TextMeasure::TextMeasure() : device_(1, 1, QImage::Format_Mono)
{
    const int dpm = int(kDpi / 0.0254 + 0.5);
    device_.setDotsPerMeterX(dpm);
    device_.setDotsPerMeterY(dpm);
}

double TextMeasure::width(const QString& text, const Font& font) const
{
    return QFontMetricsF(toQFont(font), &device_).horizontalAdvance(text) * kMmPerDot;
}

double TextMeasure::lineHeight(const Font& font) const
{
    return QFontMetricsF(toQFont(font), &device_).lineSpacing() * kMmPerDot;
}

QStringList TextMeasure::wrap(const QString& text, const Font& font, double widthMm) const
{
    const QFontMetricsF fm(toQFont(font), &device_);
    const double limit = widthMm / kMmPerDot;
    auto fits = [&](const QString& s) { return fm.horizontalAdvance(s) <= limit + 0.01; };
    // Leading blanks indent only fixed-pitch text (every character as wide
    // as the next), where they stand for columns; a line of prose begins
    // at its first word.
    const bool fixedPitch = fm.horizontalAdvance(QLatin1Char('i')) == fm.horizontalAdvance(QLatin1Char('W'));
    QStringList out;
    const QStringList paragraphs = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString& para : paragraphs) {
        // Words are joined by the blanks that stood between them, so text
        // laid out in columns keeps its columns; the blanks where a line
        // breaks are dropped, as are those at the end of a paragraph.
        QString line;
        bool indent = fixedPitch;   // the paragraph's leading blanks kept
        qsizetype i = 0;
        const qsizetype n = para.size();
        while (i < n) {
            const qsizetype gapStart = i;
            while (i < n && para.at(i) == QLatin1Char(' '))
                ++i;
            const QString gap = para.mid(gapStart, i - gapStart);
            const qsizetype wordStart = i;
            while (i < n && para.at(i) != QLatin1Char(' '))
                ++i;
            QString word = para.mid(wordStart, i - wordStart);
            if (word.isEmpty())
                break;
            const QString candidate = !line.isEmpty() ? line + gap + word : indent ? gap + word : word;
            indent = false;
            if (fits(candidate)) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty()) {
                out.append(line);
                line.clear();
            } else {
                word = candidate;
            }
            while (!fits(word) && word.size() > 1) {
                int cut = int(word.size()) - 1;
                while (cut > 1 && !fits(word.left(cut)))
                    --cut;
                out.append(word.left(cut));
                word = word.mid(cut);
            }
            line = word;
        }
        out.append(line);
    }
    return out;
}

} // namespace velto::report
