// sheetgen: draws an answer sheet picture for tests and samples. A test tool, not part of the
// programs.
#include "SheetEncoders.h"
#include "SheetGenerator.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

using namespace dtk;

// Prints the synopsis to standard error and returns 2 for main to use as its exit status.
int usage() {
    std::cerr
        << "usage: sheetgen --out FILE [--layout 40|75] [--size WxH] [--format "
           "bmp|bmp-topdown|bmp8|png|jpeg|gif]\n"
           "                [--exam DDDD] [--answers A,BD,,C] [--mark-size F] [--mark-grey N]\n"
           "                [--no-top] [--no-left] [--no-bottom] [--no-right]\n"
           "                [--key-out FILE --score S]   (writes the answers as a key file)\n";
    return 2;
}

// std::getline stops without producing a field after a trailing comma, so one empty answer is
// added for it. For example, "A,,C," gives "A", "", "C", "". An empty string gives no answers at
// all.
std::vector<std::string> splitAnswers(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ','))
        out.push_back(item);
    if (!s.empty() && s.back() == ',')
        out.emplace_back();
    return out;
}

// Returns the stream state after the write, so failing to open the file or to write it gives
// false.
bool writeFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    testing::SheetSpec spec;
    testing::SheetFormat format = testing::SheetFormat::Png;
    std::string out, keyOut, score = "1", exam, answers;
    double markSize = 0.8;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The four frame flags take no value, so they are matched before the check that a value
        // follows.
        if (arg == "--no-top") {
            spec.topLine = false;
            continue;
        }
        if (arg == "--no-left") {
            spec.leftLine = false;
            continue;
        }
        if (arg == "--no-bottom") {
            spec.bottomLine = false;
            continue;
        }
        if (arg == "--no-right") {
            spec.rightLine = false;
            continue;
        }
        // Every remaining option needs a value; a missing one is a usage error.
        if (i + 1 >= argc)
            return usage();
        const std::string value = argv[++i];
        if (arg == "--out") {
            out = value;
        } else if (arg == "--layout") {
            if (value != "40" && value != "75")
                return usage();
            // Only the 40 and 75 layouts can be drawn; there is no "none" option here, unlike
            // sheetcheck.
            spec.layout = value == "75" ? recognition::LayoutMode::SeventyFive
                                        : recognition::LayoutMode::Forty;
        } else if (arg == "--size") {
            // Both dimensions must parse as integers and lie in 1..20000. "1654x2339" is accepted,
            // while "0x10" or "1654" is not.
            if (std::sscanf(value.c_str(), "%dx%d", &spec.width, &spec.height) != 2 ||
                spec.width < 1 || spec.height < 1 || spec.width > 20000 || spec.height > 20000)
                return usage();
        } else if (arg == "--format") {
            if (!testing::parseSheetFormat(value, format))
                return usage();
        } else if (arg == "--exam") {
            exam = value;
        } else if (arg == "--answers") {
            answers = value;
        } else if (arg == "--mark-size") {
            // std::atof gives 0 for text that is not a number, and the value is used as given.
            markSize = std::atof(value.c_str());
        } else if (arg == "--mark-grey") {
            // The narrowing cast keeps the low 8 bits, so 300 becomes 44.
            spec.markGrey = static_cast<std::uint8_t>(std::atoi(value.c_str()));
        } else if (arg == "--key-out") {
            keyOut = value;
        } else if (arg == "--score") {
            score = value;
        } else {
            return usage();
        }
    }
    // --out is the only required option.
    if (out.empty())
        return usage();
    // The split list is kept so the key file can write one line per answer, in question order.
    const std::vector<std::string> answerList = splitAnswers(answers);
    spec.answers = testing::marksFromAnswers(answerList, markSize);
    spec.exam = testing::marksFromExam(exam, markSize);
    const Bytes file = testing::encodeSheet(testing::drawSheet(spec), format);
    // An empty encoding is reported the same way as a failed write.
    if (file.empty() ||
        !writeFile(out, std::string(reinterpret_cast<const char*>(file.data()), file.size()))) {
        std::cerr << "sheetgen: cannot write " << out << "\n";
        return 1;
    }
    if (!keyOut.empty()) {
        std::string key;
        // Each key line is the answer text, a tab and the score. Blank answers still produce a
        // line with empty answer text.
        for (const std::string& a : answerList)
            key += a + "\t" + score + "\n";
        if (!writeFile(keyOut, key)) {
            std::cerr << "sheetgen: cannot write " << keyOut << "\n";
            return 1;
        }
    }
    return 0;
}
