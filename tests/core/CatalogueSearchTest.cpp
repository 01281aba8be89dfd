#include "catalogue/CatalogueGrid.h"
#include "catalogue/Families.h"
#include "catalogue/Search.h"

#include <gtest/gtest.h>

using namespace kovanor::catalogue;

TEST(CatalogueSearch, MatchesIgnoringCaseBlanksAndLookAlikeLetters)
{
    struct Case {
        const char* designation;
        const char* query;
        bool matches;
    };
    const Case cases[] = {
        { "HEA 300", "hea300", true },
        { "HEA 300", "HEA 300", true },
        { "HEA 300", "HEA300", true },
        { "HEA 300", "300", true },
        { "HEA 300", "  h e a 3 0 0 ", true },
        { "HEA 300", "НЕА 300", true }, // Cyrillic Н, Е, А
        { "HEA 300", "неа300", true }, // Cyrillic in small letters
        { "НЕА 300", "hea 300", true }, // a designation typed in Cyrillic
        { "RHS 100x50x4", "rhs 100х50х4", true }, // Cyrillic х for x
        { "RHS 100×50×4", "100x50", true }, // the multiplication sign
        { "M16", "м16", true },
        { "HEA 300", "HEB 300", false },
        { "HEA 300", "HEA 3000", false },
        { "Бетон C25/30", "бетон", true },
        { "Бетон C25/30", "БЕТОН С25", true },
        { "Дърво", "дър", true },
        { "HEA 300", "", false },
        { "HEA 300", "   ", false },
        { "Ш", "Щ", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesSearch(c.designation, c.query), c.matches) << c.designation << " / " << c.query;
}

TEST(CatalogueSearch, FindsTheNextAndPreviousMatchGoingRound)
{
    CatalogueGrid grid(3, 6);
    const char* names[] = { "HEA 100", "HEA 300", "HEB 300", "IPE 200", "HEM 300", "UPN 300" };
    for (int r = 0; r < 6; ++r)
        grid.setCell(0, r, names[r]);
    EXPECT_EQ(findCatalogueRow(grid, "300", -1), 1);
    EXPECT_EQ(findCatalogueRow(grid, "300", 1), 2);
    EXPECT_EQ(findCatalogueRow(grid, "300", 5), 1); // round the end
    EXPECT_EQ(findCatalogueRow(grid, "300", 1, SearchDirection::Backward), 5);
    EXPECT_EQ(findCatalogueRow(grid, "300", 4, SearchDirection::Backward), 2);
    EXPECT_EQ(findCatalogueRow(grid, "hea 300", 1), 1); // the only match is the row itself
    EXPECT_EQ(findCatalogueRow(grid, "HEA 400", -1), -1);
    EXPECT_EQ(findCatalogueRow(grid, "", -1), -1);
}

TEST(CatalogueSearch, TheFamilyOfARowIsTheRadioItemOfItsBlock)
{
    EXPECT_EQ(familyItemOfRow(0), 0); // "Арм."
    EXPECT_EQ(familyItemOfRow(50), 4); // HEA
    EXPECT_EQ(familyItemOfRow(138), 7); // IPN, first row of its block
    EXPECT_EQ(familyItemOfRow(137), 8); // IPE, last row of its block
    EXPECT_EQ(familyItemOfRow(180), 6); // UPE
    EXPECT_EQ(familyItemOfRow(5000), 16); // concrete runs to the end
    for (int i = 0; i < kFamilyCount; ++i)
        EXPECT_EQ(familyItemOfRow(families()[static_cast<size_t>(i)].firstRow), i);
}
