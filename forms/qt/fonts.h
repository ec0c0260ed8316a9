#pragma once
// Making a font family available to the program before any window is built.
#include <QString>
#include <QStringList>

namespace forms::qt {

// Makes `family` available: if the system does not have it, registers the
// font files in `files` with the application (for fonts installed where the
// system's font configuration does not look); if that does not bring the
// family either, substitutes the system's general (sans serif) font for it.
// Returns whether the family itself is available. Needs a QGuiApplication.
bool ensure_font_family(const QString& family, const QStringList& files);

} // namespace forms::qt
