/*
 * Reads one answer sheet and grades it. A BoxReader is built over the bitmap and the edition reads
 * the exam number through it. Then, for each question, the option boxes are tested in order and
 * the filled ones are gathered by a MarkCollector. The result is compared with that question's key
 * cell, and the score is added when they match. formatScore gives the text shown for the total.
 */
#include "shared/recognition/Grading.h"

#include "platform/text/Text.h"
#include "shared/recognition/BoxReader.h"
#include "shared/recognition/MarkCollector.h"
#include "shared/recognition/SheetLayout.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace dtk::recognition {

namespace {

// Stands for an unanswered question both in answers and in the marking text, so a key cell holding
// "●" is matched by a blank question.
constexpr std::string_view kBlank = "●";
constexpr std::string_view kRight = "√ ";
constexpr std::string_view kWrong = "× ";
// Option o takes letter o of this string; six letters cover the six-option block.
constexpr std::string_view kOptionLetters = "ABCDEF";

} // namespace

std::string formatScore(float score) {
    // to_chars is "%.6g" in the C locale: a Qt program runs under the user's locale, where
    // printf would write "92,5".
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(score),
                                   std::chars_format::general, 6);
    return std::string(buffer, end.ptr);
}

GradedSheet recogniseAndGradeSheet(const RecognitionEdition& edition, const SheetInput& input,
                                   PaintSink& sink, int& lastBoxDarkCount) {
    GradedSheet sheet;
    const SheetLayout* layout = sheetLayout(input.layout);
    if (layout == nullptr || input.bitmap == nullptr) {
        sheet.scoreText = formatScore(sheet.totalScore);
        return sheet;
    }
    BoxReader boxes(*input.bitmap, input.geometry, input.layout, input.fillPrecision, sink,
                    lastBoxDarkCount);
    sheet.examNumber = edition.readExamNumber(boxes, input.layout, input.correction);

    // Requesting 50 questions in the 40-question layout grades only questions 1..40.
    const int questions = std::min(input.questionCount, layout->maxQuestions);
    for (int q = 1; q <= questions; ++q) {
        const QuestionPlace place = questionPlace(input.layout, *layout, q);
        // A fresh collector for each question, so filled marks never carry over to the next one.
        MarkCollector marks(input.correction == 1);
        for (int o = 0; o < place.options; ++o) {
            if (boxes.filled(place.column, place.firstOptionRow + o, layout->sampleDx,
                             layout->sampleDy))
                marks.addFilled(kOptionLetters.substr(static_cast<std::size_t>(o), 1),
                                boxes.lastDarkCount());
        }
        const bool blank = marks.empty();
        const std::string answer = blank ? std::string(kBlank) : marks.text();

        // A question beyond the key's columns is graded against an empty key: never right.
        const auto index = static_cast<std::size_t>(q - 1);
        const KeyCell* key = index < input.key.size() ? &input.key[index] : nullptr;
        const bool right = key != nullptr && !key->answer.empty() && key->answer == answer;
        if (right) {
            const double sum = static_cast<double>(sheet.totalScore) + text::toNumber(key->score);
            sheet.totalScore = static_cast<float>(sum);
        }

        char number[16];
        std::snprintf(number, sizeof number, "%02d", q);
        sheet.markingText += number;
        // A blank wrong answer is written "05.●× " with no space after the dot; a blank right
        // answer is written "05. ●√ ".
        sheet.markingText += (blank && !right) ? "." : ". ";
        sheet.markingText += answer;
        sheet.markingText += right ? kRight : kWrong;
        sheet.answers.push_back(answer);
        sheet.right.push_back(right);
    }
    sheet.scoreText = formatScore(sheet.totalScore);
    return sheet;
}

} // namespace dtk::recognition
