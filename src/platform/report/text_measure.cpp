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
    QStringList out;
    const QStringList paragraphs = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString& para : paragraphs) {
        const QStringList words = para.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString line;
        for (QString word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (fits(candidate)) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty()) {
                out.append(line);
                line.clear();
            }
            while (!fits(word) && word.size() > 1) {
                int n = int(word.size()) - 1;
                while (n > 1 && !fits(word.left(n)))
                    --n;
                out.append(word.left(n));
                word = word.mid(n);
            }
            line = word;
        }
        out.append(line);
    }
    return out;
}

} // namespace velto::report
