#include "xls/StringTable.h"

#include <gtest/gtest.h>

#include <string>

using kovanor::xls::StringTable;

// Equal texts share an index however they come: through a column's last
// text, its recent texts, the hash after it has grown, or a reader's own
// table appended as it is.
TEST(StringTable, EqualTextsShareOneIndex)
{
    StringTable t;
    t.append("kg");
    t.append("kg"); // a file may hold a text twice: the first one is found
    t.append("м");
    EXPECT_EQ(t.add("м", 3), 2u);
    EXPECT_EQ(t.add("kg", 3), 0u);
    EXPECT_EQ(t.add("kg", 3), 0u); // the column's last text
    EXPECT_EQ(t.add("kg", 200), 0u);
    // Enough texts to grow the hash several times, in two columns.
    for (int i = 0; i < 20000; ++i)
        EXPECT_EQ(t.add("text " + std::to_string(i), i % 2), 3u + i);
    for (int i = 19999; i >= 0; i -= 7)
        ASSERT_EQ(t.add("text " + std::to_string(i), 255), 3u + i) << i;
    EXPECT_EQ(t.add("", 0), 20003u);
    EXPECT_EQ(t.add("", 1), 20003u);
    EXPECT_EQ(t.size(), 20004u);
    EXPECT_EQ(t[20002], "text 19999");
    t.append("м"); // appended after lookups: still the first one is found
    EXPECT_EQ(t.add("м", 9), 2u);
}
