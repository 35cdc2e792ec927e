/*
 * Checks two scan-policy helpers against tables of device option strings: which entry of a
 * device's mode list is picked for black-and-white scanning, and whether a source name counts as a
 * document feeder.
 */
#include "platform/scanner/ScanPolicy.h"

#include <gtest/gtest.h>

namespace dtk::scanner {
namespace {

// The rows encode the priority. Line art, binary or black-and-white wins over grey. A list holding
// only colour and halftone yields no mode, and so does an empty list.
TEST(ChooseBlackAndWhiteMode, PrefersLineArtThenGreyElseKeepsTheDevicesMode) {
    struct Case {
        QStringList modes;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {{"Color", "Gray", "Lineart"}, QString("Lineart")},
        {{"Color", "Halftone", "Binary", "Gray"}, QString("Binary")},
        {{"Color", "Black & White"}, QString("Black & White")},
        {{"Color", "Gray"}, QString("Gray")}, // the test backend: no line art
        {{"True Gray", "Color"}, QString("True Gray")},
        {{"Color", "Halftone"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modes.join(',').toStdString());
        EXPECT_EQ(chooseBlackAndWhiteMode(c.modes), c.expected);
    }
}

TEST(IsFeederSource, FeedersScanOnFlatbedsDoNot) {
    for (const char* s : {"Automatic Document Feeder", "ADF Front", "ADF Duplex", "Duplex"}) {
        EXPECT_TRUE(isFeederSource(s)) << s;
    }
    for (const char* s : {"Flatbed", "Transparency Adapter", ""}) {
        EXPECT_FALSE(isFeederSource(s)) << s;
    }
}

} // namespace
} // namespace dtk::scanner
