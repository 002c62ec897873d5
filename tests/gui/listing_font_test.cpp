// The listing font: its hex digits, colon and blank line up in columns
// whatever fonts are offered first, a proportional one included.
#include <gtest/gtest.h>

#include <QFontInfo>

#include "gui/listing_font.h"
#include "gui/text_conv.h"
#include "gui_bench.h"

using namespace tavrik;

namespace {

const QString kListingCharacters = QStringLiteral("0123456789ABCDEF: ");

QFont sans_serif()
{
    QFont sans(QStringLiteral("Sans Serif"));
    sans.setPointSize(13);
    return sans;
}

TEST(ListingFont, ItsCharactersAreEquallyWideAlsoWhenTheFirstChoiceIsProportional)
{
    test::qt_app();
    ASSERT_NE(test::unequally_wide(kListingCharacters, sans_serif()), "");
    struct Case {
        const char* name;
        QFont chosen;
    };
    for (const Case& c : {Case{"the window's listing font", gui::listing_font()},
                          Case{"after a proportional font", gui::first_even_font({sans_serif()})}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(test::unequally_wide(kListingCharacters, c.chosen), "")
            << "in " << gui::to_std(QFontInfo(c.chosen).family());
    }
    // A font found past the choices has the first choice's size.
    EXPECT_EQ(gui::first_even_font({sans_serif()}).pointSize(), 13);
}

// The first even choice is taken as it is, a proportional one before it skipped.
TEST(ListingFont, TakesTheFirstEvenChoice)
{
    test::qt_app();
    const QFont even = gui::first_even_font({sans_serif()});
    EXPECT_EQ(gui::first_even_font({even}), even);
    EXPECT_EQ(gui::first_even_font({sans_serif(), even}), even);
}

} // namespace
