// Making the design's font available before any window is built.
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

#include "forms/qt/fonts.h"
#include "needs_tool.h"

namespace {

using forms::qt::ensure_font_family;

TEST(EnsureFontFamily, RegistersFilesTheSystemDoesNotSearch)
{
    const QStringList files = {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};
    if (!QFile::exists(files[0])) BRIKATO_NEEDS_PACKAGE("fonts-wine");

    EXPECT_TRUE(ensure_font_family("Tahoma", files));
    EXPECT_TRUE(QFontDatabase::families().contains("Tahoma"));
    QFont bold("Tahoma");
    bold.setBold(true);
    EXPECT_EQ(QFontInfo(bold).family(), "Tahoma");
    EXPECT_TRUE(QFontInfo(bold).bold());
}

TEST(EnsureFontFamily, WithoutTheFamilyTheSystemFontStandsIn)
{
    EXPECT_FALSE(ensure_font_family("Brikato Nowhere Sans", {"/nonexistent/nowhere.ttf"}));
    EXPECT_EQ(QFontInfo(QFont("Brikato Nowhere Sans")).family(),
              QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family());
}

} // namespace
