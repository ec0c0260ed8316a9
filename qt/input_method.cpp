#include "qt/input_method.h"

#include <QLoggingCategory>
#include <QtGlobal>

namespace {

QLoggingCategory::CategoryFilter qt_filter = nullptr;

// Qt's X11 plugin makes its logging category as it connects to the display,
// before it takes its input method; no other platform makes that one.
void watch_for_x11(QLoggingCategory* category)
{
    if (qstrcmp(category->categoryName(), "qt.qpa.xcb") == 0) qputenv("QT_IM_MODULE", "none");
    qt_filter(category);
}

} // namespace

void app::leave_out_input_method()
{
    // Empty is Qt's default, the same as unset.
    if (qEnvironmentVariableIsEmpty("QT_IM_MODULE")) qt_filter = QLoggingCategory::installFilter(watch_for_x11);
}

void app::input_method_chosen()
{
    if (qt_filter == nullptr) return;
    QLoggingCategory::installFilter(qt_filter);
    qunsetenv("QT_IM_MODULE");
}
