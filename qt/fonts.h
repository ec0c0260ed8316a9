#pragma once
// Making a font family available to the program before any text is drawn.
#include <QString>
#include <QStringList>

namespace forms::qt {

// Makes `family` available: if the system does not have it, registers the
// font files in `files` with the application (for fonts installed where the
// system's font configuration does not look); if that does not bring the
// family either, substitutes the system's general (sans serif) font for it.
// Returns whether the family itself is available. Needs a QGuiApplication.
bool ensure_font_family(const QString& family, const QStringList& files);

// Tahoma, the forms' own font, as Debian's fonts-wine installs it: out of
// fontconfig's sight, so for ensure_font_family. Only the regular face: the
// bold file holds the regular outlines for the digits and most Cyrillic
// letters, so its bold text would draw regular; without it, Qt draws bold
// Tahoma by emboldening the regular face.
QStringList wine_tahoma_files();

} // namespace forms::qt
