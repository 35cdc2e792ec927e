#include "shared/answerkey/CellClip.h"

#include <gtest/gtest.h>

using namespace dtk::answerkey;

TEST(CopyCellsText, JoinsCellsWithTabsAndRowsWithCrLf) {
    EXPECT_EQ(copyCellsText({{"A", "BD"}, {"2", "3"}}), "A\tBD\r\n2\t3");
    EXPECT_EQ(copyCellsText({{"", "C", ""}}), "\tC\t");
    EXPECT_EQ(copyCellsText({}), "");
}

TEST(ParsePasteText, SplitsLinesAndSeparators) {
    struct Case {
        std::string text;
        CellBlock expected;
    };
    const std::vector<Case> cases = {
        {"A\tBD\r\n2\t3\r\n", {{"A", "BD"}, {"2", "3"}}},
        {"A,B", {{"A", "B"}}},
        {"A\t\tC", {{"A", "", "C"}}},   // two separators in a row: an empty cell
        {"A,\nB\t", {{"A"}, {"B"}}},    // a separator at the end adds no cell
        {",A", {{"", "A"}}},            // a leading separator starts with an empty cell
        {"A\rB\n", {{"A\rB"}}},         // only a CR right before LF is dropped
        {"A\n\nB", {{"A"}, {}, {"B"}}}, // an empty line still takes a row
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parsePasteText(c.text), c.expected) << c.text;
    }
}

TEST(PlanPaste, WritesFromTheStartCellAndDropsWhatFallsOutside) {
    // A 3 x 4 grid (row 0 and column 0 fixed) with the focus on cell (1, 1).
    EXPECT_EQ(planPaste("A\tBD\r\n2\t3", 1, 1, 3, 4),
              (std::vector<CellWrite>{{1, 1, "A"}, {1, 2, "BD"}, {2, 1, "2"}, {2, 2, "3"}}));
    // From (2, 2): the second line and the third column fall outside.
    EXPECT_EQ(planPaste("A,B,C\nD", 2, 2, 3, 4),
              (std::vector<CellWrite>{{2, 2, "A"}, {2, 3, "B"}}));
    EXPECT_TRUE(planPaste("A", 3, 1, 3, 4).empty());
}
