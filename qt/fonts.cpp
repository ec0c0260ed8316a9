#include "qt/fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

#include <memory>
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

} // namespace

namespace {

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

bool make_current(FcConfig* made)
{
    const std::unique_ptr<FcConfig, ConfigDeleter> config(made);
    return config && FcConfigSetCurrent(config.get()) != FcFalse;
}

} // namespace

bool narrow_font_set() { return make_current(narrowed_config()); }

NarrowFontSet::NarrowFontSet() { started_ = pthread_create(&thread_, nullptr, &NarrowFontSet::make, this) == 0; }

void* NarrowFontSet::make(void* self)
{
    static_cast<NarrowFontSet*>(self)->made_ = narrowed_config();
    return nullptr;
}

NarrowFontSet::~NarrowFontSet()
{
    if (started_) pthread_join(thread_, nullptr);
    if (made_ != nullptr) FcConfigDestroy(made_);
}

bool NarrowFontSet::use()
{
    if (used_) return false;
    used_ = true;
    if (started_) {
        pthread_join(thread_, nullptr);
        started_ = false;
    } else {
        made_ = narrowed_config();
    }
    return make_current(std::exchange(made_, nullptr));
}

bool fontconfig_has_family(const QString& family)
{
    const QByteArray name = family.toUtf8();
    const std::unique_ptr<FcPattern, PatternDeleter> pattern(
        FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, name.constData(), nullptr));
    const std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    if (!pattern || !objects) return false;
    const std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    return fonts && fonts->nfont > 0;
}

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
