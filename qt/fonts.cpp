#include "qt/fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>
#include <sys/resource.h>

#include <memory>
#include <set>
#include <utility>

#include "forms/form.h"

namespace forms::qt {

namespace {

// A form asks for a family, a size and bold or not: these rules reject every
// other face. Weights: fontconfig's book (75) to medium (100) for regular
// text, semibold (180) to extrabold (205) for bold, so a family without a
// plain bold face still has the one fontconfig would pick. Italic is 100,
// oblique 110, normal width 100.
constexpr char only_upright_regular_and_bold[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <selectfont>
    <rejectfont>
      <pattern><patelt name="weight"><range><double>0</double><double>74.9</double></range></patelt></pattern>
      <pattern><patelt name="weight"><range><double>100.1</double><double>179.9</double></range></patelt></pattern>
      <pattern><patelt name="weight"><range><double>205.1</double><double>1000</double></range></patelt></pattern>
      <pattern><patelt name="slant"><int>100</int></patelt></pattern>
      <pattern><patelt name="slant"><int>110</int></patelt></pattern>
      <pattern><patelt name="width"><range><double>0</double><double>99.9</double></range></patelt></pattern>
      <pattern><patelt name="width"><range><double>100.1</double><double>1000</double></range></patelt></pattern>
    </rejectfont>
  </selectfont>
</fontconfig>
)";

struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// Where Debian's fonts-wine puts its faces, each named after its family.
constexpr char wine_fonts[] = "/usr/share/wine/fonts/";

// The configuration fontconfig would load by itself (FONTCONFIG_FILE or the
// system's, which takes in the user's), with the rules above added. Null where
// it cannot be read as it is (no file, no room for one more open file, no
// cache folder): then fontconfig, started by Qt, makes its own and says so
// itself, as before.
FcConfig* narrowed_config()
{
    std::unique_ptr<FcConfig, ConfigDeleter> config(FcConfigCreate());
    if (!config || !FcConfigParseAndLoad(config.get(), nullptr, FcFalse)) return nullptr;
    FcStrList* cache_dirs = FcConfigGetCacheDirs(config.get());
    const bool cached = cache_dirs != nullptr && FcStrListNext(cache_dirs) != nullptr;
    if (cache_dirs != nullptr) FcStrListDone(cache_dirs);
    if (!cached) return nullptr;
    if (!FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(only_upright_regular_and_bold),
                                        FcTrue))
        return nullptr;
    if (!FcConfigBuildFonts(config.get())) return nullptr;
    return config.release();
}

} // namespace

// fontconfig opens its configuration and caches as it reads them: where the
// process may open only a few files, a thread doing that beside Qt's start
// takes the descriptors Qt needs for its locale and its plugins.
bool font_set_made_beside_qt()
{
    rlimit limit{};
    return getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= 64;
}

namespace {

bool make_current(FcConfig* made)
{
    const std::unique_ptr<FcConfig, ConfigDeleter> config(made);
    return config && FcConfigSetCurrent(config.get()) != FcFalse;
}

} // namespace

bool narrow_font_set() { return make_current(narrowed_config()); }

namespace {

// The system's and the user's configuration, their rules for matching and
// drawing, with no font folder: the fonts come from elsewhere.
constexpr char no_font_folders[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><reset-dirs/></fontconfig>
)";

FcConfig* rules_without_fonts()
{
    std::unique_ptr<FcConfig, ConfigDeleter> config(FcConfigCreate());
    if (!config || !FcConfigParseAndLoad(config.get(), nullptr, FcFalse)) return nullptr;
    if (!FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(no_font_folders), FcTrue))
        return nullptr;
    // A fontconfig that does not know <reset-dirs/> keeps the folders: then
    // this set would read them all again.
    FcStrList* dirs = FcConfigGetFontDirs(config.get());
    const bool none = dirs != nullptr && FcStrListNext(dirs) == nullptr;
    if (dirs != nullptr) FcStrListDone(dirs);
    if (!none || !FcConfigBuildFonts(config.get())) return nullptr;
    return config.release();
}

std::string file_of(FcPattern* font)
{
    FcChar8* file = nullptr;
    return FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch ? reinterpret_cast<const char*>(file) : "";
}

// The font files the whole (narrowed) set gives `families` and sans serif,
// regular and bold, each as fontconfig chooses it, and after it, in the order
// fontconfig would fall back, those with any character of `text` that the
// ones before lack. Each file once.
std::vector<std::string> chosen_files(FcConfig* config, const std::vector<std::string>& families,
                                      const std::vector<uint>& text)
{
    std::unique_ptr<FcCharSet, decltype(&FcCharSetDestroy)> wanted(FcCharSetCreate(), &FcCharSetDestroy);
    if (!wanted) return {};
    for (const uint c : text) FcCharSetAddChar(wanted.get(), c);
    std::vector<std::string> asked = families;
    asked.emplace_back("sans-serif");
    std::set<std::string> seen;
    std::vector<std::string> files;
    const auto add = [&](FcPattern* font) {
        const std::string file = file_of(font);
        if (!file.empty() && seen.insert(file).second) files.push_back(file);
    };
    for (const std::string& family : asked) {
        for (const int weight : {FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD}) {
            const std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternBuild(
                nullptr, FC_FAMILY, FcTypeString, family.c_str(), FC_WEIGHT, FcTypeInteger, weight, nullptr));
            if (!pattern) return {};
            FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
            FcDefaultSubstitute(pattern.get());
            FcResult result = FcResultNoMatch;
            const std::unique_ptr<FcPattern, PatternDeleter> match(FcFontMatch(config, pattern.get(), &result));
            if (!match) return {};
            add(match.get());
            std::unique_ptr<FcCharSet, decltype(&FcCharSetDestroy)> lacking(FcCharSetCopy(wanted.get()),
                                                                               &FcCharSetDestroy);
            const auto take_out = [&lacking](FcPattern* font) {
                FcCharSet* has = nullptr;
                if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch) return false;
                if (FcCharSetIntersectCount(lacking.get(), has) == 0) return false;
                lacking.reset(FcCharSetSubtract(lacking.get(), has));
                return true;
            };
            take_out(match.get());
            if (!lacking || FcCharSetCount(lacking.get()) == 0) continue;
            const std::unique_ptr<FcFontSet, FontSetDeleter> sorted(
                FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
            for (int i = 0; sorted && i < sorted->nfont && lacking && FcCharSetCount(lacking.get()) > 0; ++i)
                if (take_out(sorted->fonts[i])) add(sorted->fonts[i]);
        }
    }
    return files;
}

// The font files of the form's set while it is the process's, to be given to
// Qt when every font comes back (fontconfig forgets its application fonts as
// Qt reads the set again).
std::vector<std::string>& form_set_files()
{
    static std::vector<std::string> files;
    return files;
}

// Whether `config` (the process's where null) lists a face of `family`.
bool config_has_family(FcConfig* config, const std::string& family)
{
    const std::unique_ptr<FcPattern, PatternDeleter> pattern(
        FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family.c_str(), nullptr));
    const std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    if (!pattern || !objects) return false;
    const std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(config, pattern.get(), objects.get()));
    return fonts && fonts->nfont > 0;
}

} // namespace

FormFontSet::FormFontSet(const QStringList& families, const QString& text)
{
    if (!font_set_made_beside_qt() || families.isEmpty()) return;
    for (const QString& family : families) {
        families_.push_back(family.toStdString());
        for (const QString& file : wine_face_files(family)) own_faces_.emplace_back(families_.back(), file.toStdString());
    }
    const QList<uint> ucs4 = text.toUcs4();
    text_.assign(ucs4.begin(), ucs4.end());
    if (pthread_create(&chooser_, nullptr, &FormFontSet::choose, this) != 0) return;
    if (pthread_create(&thread_, nullptr, &FormFontSet::make, this) != 0) {
        pthread_join(chooser_, nullptr);
        return;
    }
    started_ = true;
}

FormFontSet::FormFontSet(const Form& form) : FormFontSet(font_families(form), form_text(form)) {}

void* FormFontSet::choose(void* self)
{
    auto* set = static_cast<FormFontSet*>(self);
    // Every font's caches are mapped while they are read, and let go with
    // the configuration: gone again before the window takes its memory.
    const std::unique_ptr<FcConfig, ConfigDeleter> every_font(narrowed_config());
    try {
        if (every_font) set->files_ = chosen_files(every_font.get(), set->families_, set->text_);
    } catch (...) { // no memory for the names: the whole set is made instead
        set->files_.clear();
    }
    return nullptr;
}

void* FormFontSet::make(void* self)
{
    auto* set = static_cast<FormFontSet*>(self);
    std::unique_ptr<FcConfig, ConfigDeleter> rules(rules_without_fonts());
    pthread_join(set->chooser_, nullptr);
    if (!rules || set->files_.empty()) return nullptr;
    // Each file is opened and its faces listed, beside Qt's start.
    for (const std::string& file : set->files_)
        if (!FcConfigAppFontAddFile(rules.get(), reinterpret_cast<const FcChar8*>(file.c_str()))) return nullptr;
    // A family the system lacks comes from the files the front end has for it.
    try {
        for (const auto& [family, file] : set->own_faces_) {
            if (config_has_family(rules.get(), family)) continue;
            if (FcConfigAppFontAddFile(rules.get(), reinterpret_cast<const FcChar8*>(file.c_str())))
                set->files_.push_back(file);
        }
    } catch (...) { // no memory to keep the name: the whole set is made instead
        return nullptr;
    }
    set->rules_ = rules.release();
    return nullptr;
}

FormFontSet::~FormFontSet()
{
    if (started_) pthread_join(thread_, nullptr);
    if (rules_ != nullptr) FcConfigDestroy(rules_);
}

bool FormFontSet::use()
{
    if (used_) return false;
    used_ = true;
    if (started_) {
        pthread_join(thread_, nullptr);
        started_ = false;
    }
    if (rules_ == nullptr || !make_current(std::exchange(rules_, nullptr))) return narrow_font_set();
    form_set_files() = files_;
    return true;
}

void use_every_font()
{
    std::vector<std::string>& files = form_set_files();
    if (files.empty() || !narrow_font_set()) return;
    // Qt reads the set again as a font is added to it; the form's own faces
    // (Tahoma from wine's folder) come along.
    for (const std::string& file : std::exchange(files, {}))
        QFontDatabase::addApplicationFont(QString::fromStdString(file));
}

QString form_text(const Form& form)
{
    QString text;
    for (const Control& control : form.controls()) text += QString::fromStdString(control.current_caption());
    return text;
}

bool fontconfig_has_family(const QString& family) { return config_has_family(nullptr, family.toStdString()); }

bool ensure_font_family(const QString& family, const QStringList& files)
{
    if (fontconfig_has_family(family)) return true;
    for (const QString& file : files) QFontDatabase::addApplicationFont(file);
    if (fontconfig_has_family(family)) return true;
    QFont::insertSubstitution(family, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    return false;
}

QStringList wine_face_files(const QString& family)
{
    if (family.isEmpty()) return {};
    const QString file = QLatin1String(wine_fonts) + family.toLower().replace(QLatin1Char(' '), QLatin1Char('_')) +
                         QLatin1String(".ttf");
    if (!QFile::exists(file)) return {};
    return {file};
}

QStringList font_families(const Form& form)
{
    QStringList families;
    const auto add = [&families](const Font& font) {
        const QString family = QString::fromStdString(font.family);
        if (!family.isEmpty() && !families.contains(family, Qt::CaseInsensitive)) families.append(family);
    };
    add(form.font());
    for (const Control& control : form.controls()) add(control.font());
    return families;
}

void ensure_form_fonts(const Form& form)
{
    for (const QString& family : font_families(form)) ensure_font_family(family, wine_face_files(family));
}

} // namespace forms::qt
