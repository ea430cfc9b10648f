#include "platform/report/Barcode.h"

#include <zint.h>

#include <cmath>
#include <memory>

namespace report {

QString code39Code(const QString& text)
{
    QString data = text.trimmed();
    if (data.startsWith(QLatin1Char('*')))
        data.remove(0, 1);
    if (data.endsWith(QLatin1Char('*')))
        data.chop(1);
    return data;
}

QVector<QRect> code39Bars(const QString& text, const QRect& rect)
{
    const QByteArray bytes = code39Code(text).toUpper().toLatin1();
    if (bytes.isEmpty() || rect.width() <= 0)
        return {};
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    symbol->symbology = BARCODE_CODE39;
    symbol->show_hrt = 0;
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                        int(bytes.size())) >= ZINT_ERROR
        || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0)
        return {};

    // Both edges of a bar are rounded to the nearest twip, so the bars keep their places
    // across the symbol and a bar is never more than a twip off its exact width.
    const double scale = rect.width() / double(symbol->vector->width);
    const auto edge = [&](double x) { return rect.left() + int(std::lround(x * scale)); };
    QVector<QRect> bars;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
        const int left = edge(r->x);
        const int right = edge(r->x + r->width);
        if (right > left)
            bars.append(QRect(left, rect.top(), right - left, rect.height()));
    }
    return bars;
}

} // namespace report
