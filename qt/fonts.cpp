#include "qt/fonts.h"

#include <QFont>
#include <QFontDatabase>

namespace forms::qt {

namespace {
bool installed(const QString& family) { return QFontDatabase::families().contains(family, Qt::CaseInsensitive); }
} // namespace

bool ensure_font_family(const QString& family, const QStringList& files)
{
    if (installed(family)) return true;
    for (const QString& file : files) QFontDatabase::addApplicationFont(file);
    if (installed(family)) return true;
    QFont::insertSubstitution(family, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    return false;
}

QStringList wine_tahoma_files() { return {QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")}; }

} // namespace forms::qt
