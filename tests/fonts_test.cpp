// The fonts the game draws with: its form's families, made available before
// any text is drawn, and the process's font set, the faces its form is drawn
// in and, for a failure's message, every other, without changing which font
// any text gets or how it is drawn.
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/brikato.h"
#include "qt/fonts.h"
#include "manual_clock.h"
#include "needs_tool.h"

namespace {

using forms::qt::ensure_font_family;

// The family the game's captions are drawn in, as its form says.
QString forms_family()
{
    testing_support::ManualClock clock(0);
    forms::SystemRandom random;
    const Brikato board(clock, random);
    return QString::fromStdString(board.shuf.font().family);
}

TEST(EnsureFontFamily, TheFormsFamilyIsDrawnInItsOwnFaceRegularAndBold)
{
    const QString family = forms_family();
    const QStringList files = forms::qt::wine_face_files(family);
    if (files.isEmpty() && !forms::qt::fontconfig_has_family(family)) BRIKATO_NEEDS_PACKAGE("fonts-wine");

    EXPECT_TRUE(ensure_font_family(family, files));
    for (const bool bold : {false, true}) {
        QFont font(family);
        font.setBold(bold);
        EXPECT_EQ(QFontInfo(font).family(), family);
        EXPECT_EQ(QFontInfo(font).bold(), bold);
    }
}

TEST(EnsureFontFamily, AFamilyTheSystemHasIsUsedAsItIsWithoutTheFiles)
{
    // Marlett, from wine's folder, stands for files that must not be read.
    const QStringList marlett = forms::qt::wine_face_files("Marlett");
    if (marlett.isEmpty()) BRIKATO_NEEDS_PACKAGE("fonts-wine");
    const QString system = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();

    EXPECT_TRUE(ensure_font_family(system, marlett));
    EXPECT_FALSE(forms::qt::fontconfig_has_family("Marlett"));
    EXPECT_FALSE(QFontDatabase::families().contains("Marlett"));
}

TEST(EnsureFontFamily, WithoutTheFamilyTheSystemFontStandsIn)
{
    EXPECT_TRUE(forms::qt::wine_face_files("Brikato Nowhere Sans").isEmpty());
    EXPECT_FALSE(ensure_font_family("Brikato Nowhere Sans", {"/nonexistent/nowhere.ttf"}));
    EXPECT_EQ(QFontInfo(QFont("Brikato Nowhere Sans")).family(),
              QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family());
}

struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// What fontconfig gives for a request: the face and how it is to be drawn.
std::string chosen(FcConfig* config, const char* request)
{
    const Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(request)));
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(config, pattern.get(), &result));
    if (!match) return "no match";
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_ANTIALIAS, FC_HINTING, FC_HINT_STYLE, FC_AUTOHINT, FC_RGBA,
                         FC_LCD_FILTER, FC_EMBOLDEN, nullptr),
        &FcObjectSetDestroy);
    const Pattern picked(FcPatternFilter(match.get(), objects.get()));
    FcChar8* text = FcNameUnparse(picked.get());
    std::string s = reinterpret_cast<const char*>(text);
    FcStrFree(text);
    return s;
}

// The configuration fontconfig would make by itself, not narrowed.
std::unique_ptr<FcConfig, ConfigDeleter> full_config()
{
    return std::unique_ptr<FcConfig, ConfigDeleter>(FcInitLoadConfigAndFonts());
}

// The game's own start: the set of its form's faces made current.
void use_the_forms_set()
{
    testing_support::ManualClock clock(0);
    forms::SystemRandom random;
    const Brikato board(clock, random);
    forms::qt::FormFontSet set(board);
    ASSERT_TRUE(set.use());
}

// Whether a font of `config`'s set has `c`.
bool covered(FcConfig* config, FcChar32 c)
{
    for (const FcSetName set : {FcSetSystem, FcSetApplication}) {
        const FcFontSet* fonts = FcConfigGetFonts(config, set);
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            FcCharSet* chars = nullptr;
            if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &chars) == FcResultMatch &&
                FcCharSetHasChar(chars, c))
                return true;
        }
    }
    return false;
}

int faces(FcConfig* config)
{
    int n = 0;
    for (const FcSetName set : {FcSetSystem, FcSetApplication})
        if (const FcFontSet* fonts = FcConfigGetFonts(config, set)) n += fonts->nfont;
    return n;
}

TEST(FormFontSet, TheFormsRequestsGetTheFacesEveryFontGivesDrawnTheSameWay)
{
    use_the_forms_set();
    const auto full = full_config();
    ASSERT_TRUE(full);
    const std::string family = forms_family().toStdString();
    // Every font, and the form's family from wine's folder where the system
    // lacks it, as the game registers it.
    const std::unique_ptr<FcPattern, PatternDeleter> asked(
        FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family.c_str(), nullptr));
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> families(FcObjectSetBuild(FC_FAMILY, nullptr),
                                                                               &FcObjectSetDestroy);
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> has(
        FcFontList(full.get(), asked.get(), families.get()), &FcFontSetDestroy);
    if (!has || has->nfont == 0)
        for (const QString& file : forms::qt::wine_face_files(forms_family()))
            FcConfigAppFontAddFile(full.get(), reinterpret_cast<const FcChar8*>(file.toUtf8().constData()));
    for (const std::string& request : {family, family + ":bold", std::string("sans-serif"), std::string("sans-serif:bold")})
        EXPECT_EQ(chosen(nullptr, request.c_str()), chosen(full.get(), request.c_str())) << request;
    // A handful of font files, where the machine may have thousands.
    std::set<std::string> files;
    for (const FcSetName set : {FcSetSystem, FcSetApplication}) {
        const FcFontSet* fonts = FcConfigGetFonts(nullptr, set);
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                files.insert(reinterpret_cast<const char*>(file));
        }
    }
    std::string listed;
    for (const std::string& file : files) listed += file + " ";
    EXPECT_LE(files.size(), 8u) << listed << "of " << faces(full.get()) << " faces";
}

TEST(FormFontSet, EveryCharacterOfTheFormHasAFace)
{
    use_the_forms_set();
    testing_support::ManualClock clock(0);
    forms::SystemRandom random;
    const Brikato board(clock, random);
    const QString text = forms::qt::form_text(board) + QStringLiteral("0123456789");
    ASSERT_TRUE(text.contains(QStringLiteral("Смешать")));
    const auto full = full_config();
    for (const uint c : text.toUcs4())
        EXPECT_EQ(covered(nullptr, c), covered(full.get(), c)) << std::hex << "U+" << c;
}

TEST(FormFontSet, ForAFailuresMessageEveryFontComesBackToQtToo)
{
    use_the_forms_set();
    forms::qt::use_every_font();
    const auto full = full_config();
    ASSERT_TRUE(full);
    const std::vector<std::string> requests = {
        "sans-serif", "sans-serif:bold", "serif", "serif:bold", "monospace", "monospace:bold",
        // an error's text in any language
        "sans-serif:lang=ru", "sans-serif:lang=el", "sans-serif:lang=ar", "sans-serif:lang=he",
        "sans-serif:lang=hi", "sans-serif:lang=th", "sans-serif:lang=ka", "sans-serif:lang=zh-cn",
        "sans-serif:lang=ja", "sans-serif:lang=ko", "sans-serif:bold:lang=zh-tw", "sans-serif:lang=und-zsye"};
    for (const std::string& request : requests)
        EXPECT_EQ(chosen(nullptr, request.c_str()), chosen(full.get(), request.c_str())) << request;
    // Д α ب א क ก ა Ա 中 あ 한 ☺ 😀 ∑ €
    for (const FcChar32 c : {0x414u, 0x3B1u, 0x628u, 0x5D0u, 0x915u, 0xE01u, 0x10D0u, 0x531u, 0x4E2Du, 0x3042u,
                             0xD55Cu, 0x263Au, 0x1F600u, 0x2211u, 0x20ACu})
        EXPECT_EQ(covered(nullptr, c), covered(full.get(), c)) << std::hex << "U+" << c;
    // Qt has read the set again: it knows the family each of them is given,
    // and the form's own still (Tahoma, from wine's folder where the system
    // lacks it).
    const QStringList known = QFontDatabase::families();
    if (!forms::qt::wine_face_files(forms_family()).isEmpty() || forms::qt::fontconfig_has_family(forms_family())) {
        EXPECT_EQ(QFontInfo(QFont(forms_family())).family(), forms_family());
    }
    for (const std::string& request : requests) {
        const Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(request.c_str())));
        FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        const Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
        FcChar8* name = nullptr;
        ASSERT_TRUE(match && FcPatternGetString(match.get(), FC_FAMILY, 0, &name) == FcResultMatch) << request;
        EXPECT_TRUE(known.contains(QString::fromUtf8(reinterpret_cast<const char*>(name)), Qt::CaseInsensitive))
            << request << ": " << name;
    }
}

TEST(FormFontSet, LeavesTheEnvironmentAsItWas)
{
    const QStringList before = QProcessEnvironment::systemEnvironment().toStringList();
    use_the_forms_set();
    forms::qt::use_every_font();
    EXPECT_EQ(QProcessEnvironment::systemEnvironment().toStringList(), before);
}

// How many colours the board window's picture has, taken by window_shot (which
// starts as the game does) with `environment`.
int colours_of_window(const QProcessEnvironment& environment, const QString& picture)
{
    QProcess shot;
    shot.setProcessEnvironment(environment);
    shot.start(QStringLiteral(BRIKATO_WINDOW_SHOT), {picture});
    if (!shot.waitForFinished(30000) || shot.exitStatus() != QProcess::NormalExit || shot.exitCode() != 0) {
        ADD_FAILURE() << "window_shot: " << shot.readAllStandardError().toStdString();
        return 0;
    }
    const QImage image = QImage(picture).convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

// A user's rule that turns antialiasing on or off, in fontconfig's words.
QByteArray antialias_rule(bool on, const QByteArray& include)
{
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n" + include +
           "<match target=\"font\"><edit name=\"antialias\" mode=\"assign\"><bool>" + (on ? "true" : "false") +
           "</bool></edit></match>\n</fontconfig>\n";
}

TEST(FormFontSet, TheUsersRenderingSettingsStayInForce)
{
    // The rule where a user would write it: a file of their own named by
    // FONTCONFIG_FILE (which takes in the system's), or their own
    // configuration folder, which the system's takes in.
    enum class Where { FontconfigFile, XdgConfigHome };
    for (const Where where : {Where::FontconfigFile, Where::XdgConfigHome}) {
        int colours[2] = {0, 0};
        for (const bool antialias : {false, true}) {
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("QT_QPA_PLATFORM", "offscreen");
            environment.insert("XDG_CACHE_HOME", dir.filePath("cache"));
            QString file;
            QByteArray include;
            if (where == Where::FontconfigFile) {
                file = dir.filePath("fonts.conf");
                include = "<include>/etc/fonts/fonts.conf</include>\n";
                environment.insert("FONTCONFIG_FILE", file);
            } else {
                ASSERT_TRUE(QDir(dir.path()).mkpath("config/fontconfig"));
                file = dir.filePath("config/fontconfig/fonts.conf");
                environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
                environment.remove("FONTCONFIG_FILE");
            }
            QFile conf(file);
            ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
            conf.write(antialias_rule(antialias, include));
            conf.close();
            colours[antialias] = colours_of_window(environment, dir.filePath("window.png"));
        }
        // Antialiased captions add their shades between ink and tile.
        EXPECT_GT(colours[true], 2 * colours[false])
            << (where == Where::FontconfigFile ? "FONTCONFIG_FILE" : "XDG_CONFIG_HOME") << ": " << colours[false]
            << " colours aliased, " << colours[true] << " antialiased";
    }
}

} // namespace
