// The baseline for the game's start-up: a plain Qt Widgets window with the
// same title, fixed size and 19 child widgets at the same pixel places (at
// 96 dpi), and nothing else: no game, no fonts of its own, default painting.
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace {

struct Place {
    const char* name;
    double left, top, width, height; // points
};

// The board's controls in their stacking order, bottom first.
constexpr Place buttons[] = {
    {"B0", 72, 42, 96, 96},    {"B1", 96, 42, 24, 24},    {"B3", 144, 42, 24, 24},   {"B2", 120, 42, 24, 24},
    {"B5", 96, 66, 24, 24},    {"B8", 72, 90, 24, 24},    {"B9", 96, 90, 24, 24},    {"B11", 144, 90, 24, 24},
    {"B10", 120, 90, 24, 24},  {"B4", 72, 66, 24, 24},    {"B7", 144, 66, 24, 24},   {"B6", 120, 66, 24, 24},
    {"B12", 72, 114, 24, 24},  {"B13", 96, 114, 24, 24},  {"B15", 144, 114, 24, 24}, {"B14", 120, 114, 24, 24},
    {"B16", 72, 42, 24, 24},
};
constexpr Place label{"TIM", 102, 150, 60, 18};
constexpr Place shuffle{"shuf", 90, 6, 48, 18};

// Points to pixels at 96 dpi, edge by edge.
int px(double points) { return qRound(points * 96.0 / 72.0); }
QRect pixels(const Place& p)
{
    const QPoint tl(px(p.left), px(p.top));
    return QRect(tl, QPoint(px(p.left + p.width) - 1, px(p.top + p.height) - 1));
}

void fill(QWidget* w, QPalette::ColorRole role, QColor colour)
{
    QPalette palette = w->palette();
    palette.setColor(role, colour);
    w->setPalette(palette);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Пятнашки"));
    fill(&window, QPalette::Window, QColor(0x92, 0xA9, 0xC5));
    window.setAutoFillBackground(true);

    for (const Place& p : buttons) {
        const QString name = QString::fromLatin1(p.name);
        const bool blank = name == QLatin1String("B0") || name == QLatin1String("B16");
        auto* b = new QPushButton(blank ? QString() : name.mid(1), &window);
        b->setObjectName(name);
        b->setGeometry(pixels(p));
        b->setEnabled(!blank);
        fill(b, QPalette::Button, blank ? QColor(0x80, 0x80, 0x80) : QColor(0xFF, 0xC0, 0xC0));
    }
    auto* tim = new QLabel(&window);
    tim->setObjectName(QString::fromLatin1(label.name));
    tim->setGeometry(pixels(label));
    auto* shuf = new QPushButton(QStringLiteral("Смешать"), &window);
    shuf->setObjectName(QString::fromLatin1(shuffle.name));
    shuf->setGeometry(pixels(shuffle));
    fill(shuf, QPalette::Button, QColor(0xFF, 0xC0, 0x80));

    window.setFixedSize(px(242.4), px(180.6));
    window.show();
    return app.exec();
}
