// Making the design's font available before any text is drawn.
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

#include "qt/fonts.h"
#include "needs_tool.h"

namespace {

using forms::qt::ensure_font_family;

TEST(EnsureFontFamily, RegistersFilesTheSystemDoesNotSearch)
{
    const QStringList files = forms::qt::wine_tahoma_files();
    if (!QFile::exists(files[0])) BRIKATO_NEEDS_PACKAGE("fonts-wine");

    EXPECT_TRUE(ensure_font_family("Tahoma", files));
    EXPECT_TRUE(QFontDatabase::families().contains("Tahoma"));
    QFont bold("Tahoma");
    bold.setBold(true);
    EXPECT_EQ(QFontInfo(bold).family(), "Tahoma");
    EXPECT_TRUE(QFontInfo(bold).bold());
}

TEST(EnsureFontFamily, AFamilyTheSystemHasIsUsedAsItIsWithoutTheFiles)
{
    // Marlett, from the same package, stands for files that must not be read.
    const QString file = "/usr/share/wine/fonts/marlett.ttf";
    if (!QFile::exists(file)) BRIKATO_NEEDS_PACKAGE("fonts-wine");
    const QString system = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();

    EXPECT_TRUE(ensure_font_family(system, {file}));
    EXPECT_FALSE(QFontDatabase::families().contains("Marlett"));
}

TEST(EnsureFontFamily, WithoutTheFamilyTheSystemFontStandsIn)
{
    EXPECT_FALSE(ensure_font_family("Brikato Nowhere Sans", {"/nonexistent/nowhere.ttf"}));
    EXPECT_EQ(QFontInfo(QFont("Brikato Nowhere Sans")).family(),
              QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family());
}

} // namespace
