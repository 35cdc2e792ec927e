#pragma once

#include "PictureWriters.h"

#include <string>

namespace dtk::picture::test {

/// One good file of every format and main variant, for the tests that run over all of them.
struct Fixture {
    std::string name;
    Bytes bytes;
};
std::vector<Fixture> allFormatFixtures();

} // namespace dtk::picture::test
