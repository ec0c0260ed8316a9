#pragma once
// The fonts a form is drawn in, made available before any text is drawn.
#include <QString>
#include <QStringList>

#include <pthread.h>

#include <string>
#include <utility>
#include <vector>

struct _FcConfig;
using FcConfig = _FcConfig;

namespace forms {
class Form;
}

namespace forms::qt {

// Makes the process's font set every font fontconfig's configuration gives,
// less the faces no form can ask for (light, heavy, italic, condensed, expanded), so
// that Qt, which registers every face fontconfig lists, reads a few hundred
// on a desktop with thousands. Every family and script keeps its upright
// regular and bold faces, so any text still finds a font; the font
// configuration is the user's and the system's (FONTCONFIG_FILE, their rules
// for hinting, antialiasing and subpixel order), and nothing in the
// environment changes, so programs started from here see all their fonts.
// Returns whether it made the set (false where fontconfig cannot read its
// configuration).
bool narrow_font_set();

// Whether the process may open files enough for FormFontSet to make its set
// on threads beside Qt's start.
bool font_set_made_beside_qt();

// Made before the QGuiApplication, used after it and before the first text is
// drawn: the process's font set becomes the faces a form is drawn in, the
// ones fontconfig gives `families` and sans serif (a dialog's), regular and
// bold, as the user's and the system's configuration choose them among every
// font, and after them, in fontconfig's order of fallback, faces for any
// character of `text` (the form's captions) that those lack; and for a
// family the system lacks, the files the front end has for it (wine's Tahoma,
// as ensure_font_family would register). They are chosen on threads of their
// own while the QApplication is made, and the desktop's font caches that the
// choice reads are let go before the window is drawn: Qt registers a handful
// of faces, not thousands, and the process's memory never holds them all. The configuration's
// rules (hinting, antialiasing, subpixel order, the user's own) stay in
// force, and nothing in the environment changes. Where no thread can be had,
// or the choice fails, use() makes the narrowed set above instead.
class FormFontSet {
public:
    FormFontSet(const QStringList& families, const QString& text);
    // From the form's families and captions (font_families, form_text).
    explicit FormFontSet(const Form& form);
    FormFontSet(const FormFontSet&) = delete;
    FormFontSet& operator=(const FormFontSet&) = delete;
    ~FormFontSet();
    // Makes the set the process's; returns whether either set was made.
    // Only the first call does anything.
    bool use();

private:
    // Plain POSIX threads: started before anything else, they let no
    // exception out. One chooses the files among every font, the other reads
    // the configuration, then adds the chosen files to it.
    static void* choose(void* self);
    static void* make(void* self);
    std::vector<std::string> families_;
    std::vector<uint> text_;
    FcConfig* rules_ = nullptr;
    // Each family's files that the front end has (wine's Tahoma), for a
    // family the system lacks.
    std::vector<std::pair<std::string, std::string>> own_faces_;
    std::vector<std::string> files_;
    pthread_t chooser_{};
    pthread_t thread_{};
    bool started_ = false;
    bool used_ = false;
};

// Every font (the narrowed set) for text in any script, such as a failure's
// message: made the process's, and Qt's font database read again. Does
// nothing where the set is already every font. Needs a QGuiApplication.
void use_every_font();

// The form's captions, the text its set must draw.
QString form_text(const Form& form);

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
