#include "qt/fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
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

// fontconfig opens its configuration and caches as it reads them: where the
// process may open only a few files, a thread doing that beside Qt's start
// takes the descriptors Qt needs for its locale and its plugins.
bool files_to_spare()
{
    rlimit limit{};
    return getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= 64;
}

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

bool write_all(int fd, const std::string& bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string file_of(FcPattern* font)
{
    FcChar8* file = nullptr;
    return FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch ? reinterpret_cast<const char*>(file) : "";
}

// The font files the whole (narrowed) set gives `families` and sans serif,
// regular and bold, each as fontconfig chooses it, and after it, in the order
// fontconfig would fall back, those with any character of `text` that the
// ones before lack. Each file once, each ending in a NUL.
std::string chosen_files(FcConfig* config, const std::vector<std::string>& families, const std::vector<uint>& text)
{
    std::unique_ptr<FcCharSet, decltype(&FcCharSetDestroy)> wanted(FcCharSetCreate(), &FcCharSetDestroy);
    if (!wanted) return {};
    for (const uint c : text) FcCharSetAddChar(wanted.get(), c);
    std::vector<std::string> asked = families;
    asked.emplace_back("sans-serif");
    std::set<std::string> seen;
    std::string files;
    const auto add = [&](FcPattern* font) {
        const std::string file = file_of(font);
        if (!file.empty() && seen.insert(file).second) files += file + '\0';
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

// The child process that chooses them: it reads the desktop's font caches,
// so that this process does not map them. Exits without running anything of
// this process's (no atexit handler, no stream flushed twice).
[[noreturn]] void choose_in_child(int fd, const std::vector<std::string>& families, const std::vector<uint>& text)
{
    // A crash here is the child's: no handler of this process's reports it as the game's.
    for (int number = 1; number < NSIG; ++number) {
        struct sigaction action {};
        if (sigaction(number, nullptr, &action) == 0 && action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN)
            signal(number, SIG_DFL);
    }
    std::unique_ptr<FcConfig, ConfigDeleter> config(narrowed_config());
    const std::string files = config ? chosen_files(config.get(), families, text) : std::string();
    _exit(!files.empty() && write_all(fd, files) ? 0 : 1);
}

std::vector<std::string> read_files(int fd)
{
    std::string bytes;
    char buffer[4096];
    for (;;) {
        // Ten seconds at most: a child that hangs leaves the whole set to be made here.
        pollfd ready{fd, POLLIN, 0};
        const int polled = poll(&ready, 1, 10000);
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return {};
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {};
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    std::vector<std::string> files;
    for (std::size_t at = 0, end; (end = bytes.find('\0', at)) != std::string::npos; at = end + 1)
        files.push_back(bytes.substr(at, end - at));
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
    if (!files_to_spare()) return;
    std::vector<std::string> names;
    for (const QString& family : families) {
        names.push_back(family.toStdString());
        for (const QString& file : wine_face_files(family)) own_faces_.emplace_back(names.back(), file.toStdString());
    }
    const QList<uint> ucs4 = text.toUcs4();
    const std::vector<uint> characters(ucs4.begin(), ucs4.end());
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    // Forked while this process has one thread, before Qt starts any.
    chooser_ = fork();
    if (chooser_ == 0) {
        close(fds[0]);
        choose_in_child(fds[1], names, characters);
    }
    close(fds[1]);
    if (chooser_ < 0) {
        close(fds[0]);
        return;
    }
    files_fd_ = fds[0];
    started_ = pthread_create(&thread_, nullptr, &FormFontSet::make, this) == 0;
    if (!started_) make(this);
}

void* FormFontSet::make(void* self)
{
    auto* set = static_cast<FormFontSet*>(self);
    std::unique_ptr<FcConfig, ConfigDeleter> rules(rules_without_fonts());
    std::vector<std::string> files = read_files(set->files_fd_);
    close(set->files_fd_);
    set->files_fd_ = -1;
    int status = 0;
    while (waitpid(set->chooser_, &status, 0) < 0 && errno == EINTR) {
    }
    set->chooser_ = -1;
    if (!rules || files.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return nullptr;
    // Read here, beside Qt's start: each file is opened and its faces listed.
    for (const std::string& file : files)
        if (!FcConfigAppFontAddFile(rules.get(), reinterpret_cast<const FcChar8*>(file.c_str()))) return nullptr;
    // A family the system lacks comes from the files the front end has for it.
    for (const auto& [family, file] : set->own_faces_) {
        if (config_has_family(rules.get(), family)) continue;
        if (FcConfigAppFontAddFile(rules.get(), reinterpret_cast<const FcChar8*>(file.c_str()))) files.push_back(file);
    }
    set->files_ = std::move(files);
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
