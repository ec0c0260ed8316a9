#pragma once
// From the forms layer's values to Qt's: colours, fonts, text, and points to
// pixels. Every size on screen comes from PointScale, in one place.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <string>

#include "forms/control.h"
#include "forms/style.h"

namespace forms::qt {

inline QColor to_qcolor(Color c) { return QColor(c.r, c.g, c.b); }

inline QFont to_qfont(const Font& f)
{
    QFont font(QString::fromStdString(f.family));
    font.setPointSizeF(f.point_size);
    font.setBold(f.bold);
    return font;
}

// Form text is UTF-8.
inline QString to_qstring(const std::string& text) { return QString::fromStdString(text); }

// Points (1/72 inch) to device-independent pixels at a logical DPI. Each edge
// is converted and rounded on its own, and sizes are the differences of the
// edges: controls that touch in points touch in pixels, with neither a gap
// nor an overlap, whatever the DPI.
class PointScale {
public:
    PointScale(qreal dpi_x, qreal dpi_y) : per_point_x_(dpi_x / points_per_inch), per_point_y_(dpi_y / points_per_inch) {}

    int x(double points) const { return qRound(points * per_point_x_); }
    int y(double points) const { return qRound(points * per_point_y_); }

    QRect rect(double left, double top, double width, double height) const
    {
        const QPoint top_left(x(left), y(top));
        const QPoint past_bottom_right(x(left + width), y(top + height));
        return QRect(top_left, QSize(past_bottom_right.x() - top_left.x(), past_bottom_right.y() - top_left.y()));
    }

    QRect rect(const Control& c) const
    {
        return rect(c.current_left(), c.current_top(), c.current_width(), c.current_height());
    }

    QSize size(double width, double height) const { return QSize(x(width), y(height)); }

private:
    static constexpr qreal points_per_inch = 72;
    qreal per_point_x_, per_point_y_;
};

} // namespace forms::qt
