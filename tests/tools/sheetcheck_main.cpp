// sheetcheck: grades sheet pictures headlessly through the program's own functions and prints
// one JSON line per picture. A test tool, not part of the programs.
#include "SheetCheck.h"
#include "platform/files/Files.h"
#include "shared/recognition/PictureRecognition.h"
#include "shared/recognition/ScanRecognition.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace dtk;

// Prints the synopsis to standard error and returns 2, so any argument error can end main with
// that exit status directly.
int usage() {
    std::cerr << "usage: sheetcheck --edition scan|picture --layout 40|75|none --threshold N\n"
                 "                  --precision N --correction N --questions N --key FILE "
                 "IMAGE...\n";
    return 2;
}

// Parses a whole decimal string: "12" sets out to 12, while "" or "12x" returns false and leaves
// out unchanged.
bool toInt(const std::string& s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0')
        return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    testing::CheckOptions options;
    std::string edition = "scan";
    std::vector<std::string> images;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Any argument not starting with "--" is an image path, so images and options may be mixed
        // in any order.
        if (arg.rfind("--", 0) != 0) {
            images.push_back(arg);
            continue;
        }
        // Every option takes a value, so an option given as the last argument is a usage error.
        if (i + 1 >= argc)
            return usage();
        // The pre-increment consumes the value, so the loop does not read it again as an argument.
        const std::string value = argv[++i];
        bool ok = true;
        if (arg == "--edition") {
            edition = value;
            // The edition is stored before it is checked, but an unknown value makes ok false and
            // main exits through usage.
            ok = value == "scan" || value == "picture";
        } else if (arg == "--layout") {
            if (value == "40")
                options.layout = recognition::LayoutMode::Forty;
            else if (value == "75")
                options.layout = recognition::LayoutMode::SeventyFive;
            else if (value == "none")
                options.layout = recognition::LayoutMode::None;
            else
                ok = false;
        } else if (arg == "--threshold") {
            ok = toInt(value, options.threshold);
        } else if (arg == "--precision") {
            ok = toInt(value, options.precision);
        } else if (arg == "--correction") {
            ok = toInt(value, options.correction);
        } else if (arg == "--questions") {
            ok = toInt(value, options.questions);
        } else if (arg == "--key") {
            const auto key = files::tryReadFile(value);
            // An unreadable key file exits with status 2 and its own message instead of the
            // synopsis.
            if (!key) {
                std::cerr << "sheetcheck: cannot read key file " << value << "\n";
                return 2;
            }
            options.key = testing::parseKeyText(
                std::string_view(reinterpret_cast<const char*>(key->data()), key->size()));
        } else {
            ok = false;
        }
        if (!ok)
            return usage();
    }
    // At least one image path is required.
    if (images.empty())
        return usage();

    const recognition::ScanRecognition scan;
    const recognition::PictureRecognition picture;
    // Both editions are built and chosen refers to one of them. The cast gives both branches of
    // the conditional the common base reference type.
    const recognition::RecognitionEdition& chosen =
        edition == "picture" ? static_cast<const recognition::RecognitionEdition&>(picture) : scan;
    // Status becomes 1 if any picture cannot be read, but the remaining pictures are still
    // checked.
    int status = 0;
    testing::SheetChecker checker;
    for (const std::string& path : images) {
        // As the programs read pictures: only regular files, never waiting on a FIFO.
        const auto bytes = files::tryReadFile(path);
        if (!bytes) {
            status = 1;
            // A file that exists but cannot be read still gets a JSON line on standard output. A
            // path that does not exist is reported only on standard error.
            if (files::fileExists(path))
                std::cout << testing::unreadableJson(path) << "\n";
            else
                std::cerr << "sheetcheck: cannot read " << path << "\n";
            continue;
        }
        // One checker is reused for every picture, with the same edition and options.
        std::cout << testing::resultJson(path, checker.check(*bytes, chosen, options)) << "\n";
    }
    return status;
}
