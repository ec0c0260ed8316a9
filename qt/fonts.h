#pragma once
// The fonts a form is drawn in, made available before any text is drawn.
#include <QString>
#include <QStringList>

#include <pthread.h>

struct _FcConfig;
using FcConfig = _FcConfig;

namespace forms {
class Form;
}

namespace forms::qt {

// Before the QGuiApplication is made: leaves out of the process's font set the
// faces no form can ask for (light, heavy, italic, condensed, expanded), so
// that Qt, which registers every face fontconfig lists, reads a few hundred
// on a desktop with thousands. Every family and script keeps its upright
// regular and bold faces, so any text still finds a font; the font
// configuration is the user's and the system's (FONTCONFIG_FILE, their rules
// for hinting, antialiasing and subpixel order), and nothing in the
// environment changes, so programs started from here see all their fonts.
// Returns whether it narrowed the set (false if fontconfig had already been
// started, or failed).
bool narrow_font_set();

// The same in two steps, so that fontconfig reads its configuration and caches
// on a thread of its own while the QApplication is made and connects to the
// display: made before it, used (waiting for it if need be) after it and before
// the first text is drawn.
class NarrowFontSet {
public:
    NarrowFontSet();
    NarrowFontSet(const NarrowFontSet&) = delete;
    NarrowFontSet& operator=(const NarrowFontSet&) = delete;
    ~NarrowFontSet();
    // Makes the narrowed set the process's; returns what narrow_font_set does.
    // Only the first call does anything.
    bool use();

private:
    // A plain POSIX thread: started before anything else, it must not be able
    // to throw (where no thread can be had, use() makes the set itself).
    static void* make(void* self);
    FcConfig* made_ = nullptr;
    pthread_t thread_{};
    bool started_ = false;
    bool used_ = false;
};

// Whether fontconfig, as this process has it, knows `family`: asked for that
// one family, not by reading every font.
bool fontconfig_has_family(const QString& family);

// Makes `family` available: if the system does not have it, registers the
// font files in `files` with the application (for fonts installed where the
// system's font configuration does not look); if that does not bring the
// family either, substitutes the system's general (sans serif) font for it.
// Returns whether the family itself is available. Needs a QGuiApplication.
bool ensure_font_family(const QString& family, const QStringList& files);

// The regular face of `family` as Debian's fonts-wine installs it, out of
// fontconfig's sight (for ensure_font_family), or none. Only the regular
// face: wine's bold files hold the regular outlines for the digits and most
// Cyrillic letters, so their bold text would draw regular; without them, Qt
// draws bold by emboldening the regular face.
QStringList wine_face_files(const QString& family);

// The families the form and its controls are drawn in, each once.
QStringList font_families(const Form& form);

// Makes each of the form's families available as ensure_font_family does,
// from the system's fonts or wine's. Needs a QGuiApplication.
void ensure_form_fonts(const Form& form);

} // namespace forms::qt
