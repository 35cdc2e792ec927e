#include "platform/scanner/MessageCatalogue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <libintl.h>
#include <string>
#include <utility>
#include <vector>

namespace dtk::scanner {
namespace {

struct Entry {
    std::string original;
    std::string translation;
};

constexpr const char* utf8Header = "Content-Type: text/plain; charset=UTF-8\n";

// A catalogue laid out as msgfmt writes it: 28-byte header, the table of originals, the
// table of translations (length and offset per entry), then the NUL-terminated strings.
Bytes makeCatalogue(const std::vector<Entry>& entries, bool bigEndian = false) {
    Bytes out;
    const auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            const int shift = bigEndian ? 24 - 8 * i : 8 * i;
            out[at + i] = static_cast<std::uint8_t>(v >> shift);
        }
    };
    const auto n = static_cast<std::uint32_t>(entries.size());
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * n;
    out.resize(translations + 8 * n);
    put(0, 0x950412de);
    put(4, 0);
    put(8, n);
    put(12, originals);
    put(16, translations);
    put(20, 0); // no hash table
    put(24, translations + 8 * n);
    const auto addString = [&](std::size_t descriptor, const std::string& s) {
        put(descriptor, static_cast<std::uint32_t>(s.size()));
        put(descriptor + 4, static_cast<std::uint32_t>(out.size()));
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
    };
    for (std::uint32_t i = 0; i < n; ++i) {
        addString(originals + 8 * i, entries[i].original);
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        addString(translations + 8 * i, entries[i].translation);
    }
    return out;
}

const std::vector<Entry> sample{
    {"", utf8Header},
    {"Gray", "灰阶"},
    {"Scan mode", "扫描模式"},
    {"Untranslated", ""},
    {std::string("file\0files", 10), std::string("文件\0文件们", 17)},
};

void writeLittleEndian(Bytes& mo, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        mo[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

TEST(MessageCatalogue, TranslatesKnownTextsInEitherByteOrderAndKeepsTheRest) {
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const MessageCatalogue catalogue =
            MessageCatalogue::fromBytes(makeCatalogue(sample, bigEndian));
        ASSERT_FALSE(catalogue.isEmpty());
        EXPECT_EQ(catalogue.translate("Scan mode"), QStringLiteral("扫描模式"));
        EXPECT_EQ(catalogue.translate("Gray"), QStringLiteral("灰阶"));
        EXPECT_EQ(catalogue.translate("file"), QStringLiteral("文件")); // plural: singular form
        // No entry, an empty translation, a different case: the text as it came.
        EXPECT_EQ(catalogue.translate("SANE_STATUS_JAMMED"), QStringLiteral("SANE_STATUS_JAMMED"));
        EXPECT_EQ(catalogue.translate("Untranslated"), QStringLiteral("Untranslated"));
        EXPECT_EQ(catalogue.translate("gray"), QStringLiteral("gray"));
        // The empty text is not translated into the catalogue's header.
        EXPECT_EQ(catalogue.translate(QString()), QString());
    }
    EXPECT_EQ(MessageCatalogue().translate("Gray"), QStringLiteral("Gray"));
}

TEST(MessageCatalogue, ACatalogueInAnotherCharacterSetIsNotUsed) {
    const std::vector<Entry> gbk{{"", "Content-Type: text/plain; charset=GB2312\n"},
                                 {"Gray", "\xbb\xd2"}};
    EXPECT_TRUE(MessageCatalogue::fromBytes(makeCatalogue(gbk)).isEmpty());
    const std::vector<Entry> lowerCase{{"", "Content-Type: text/plain; charset=utf-8\n"},
                                       {"Gray", "灰阶"}};
    EXPECT_EQ(MessageCatalogue::fromBytes(makeCatalogue(lowerCase)).translate("Gray"),
              QStringLiteral("灰阶"));
}

// Every damage gives an empty catalogue (all texts untranslated), never a read outside the
// bytes; the sanitizer builds check the latter.
TEST(MessageCatalogue, DamagedBytesGiveAnEmptyCatalogue) {
    const Bytes good = makeCatalogue(sample);
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * static_cast<std::uint32_t>(sample.size());
    struct Damage {
        const char* what;
        std::vector<std::pair<std::size_t, std::uint32_t>> words; // place, new value
    };
    const auto size = static_cast<std::uint32_t>(good.size());
    const std::vector<Damage> damages{
        {"wrong magic", {{0, 0x12345678}}},
        {"unknown major revision", {{4, 0x00020000}}},
        {"count beyond the tables", {{8, 0xffffffff}}},
        {"originals table past the end", {{12, 0xfffffff0}}},
        {"translations table past the end", {{16, size - 4}}},
        {"string length past the end", {{originals + 8, 0x7fffffff}}},
        {"string offset past the end", {{translations + 12, size}}},
        {"offset plus length wraps around", {{originals + 8, 0x20}, {originals + 12, 0xfffffff0}}},
    };
    for (const Damage& d : damages) {
        Bytes bad = good;
        for (const auto& [at, value] : d.words) {
            writeLittleEndian(bad, at, value);
        }
        EXPECT_TRUE(MessageCatalogue::fromBytes(bad).isEmpty()) << d.what;
    }
    // The strings come last, so every shorter prefix cuts a string short.
    for (std::size_t size = 0; size < good.size(); ++size) {
        EXPECT_TRUE(MessageCatalogue::fromBytes(ByteView(good).first(size)).isEmpty()) << size;
    }
    EXPECT_TRUE(MessageCatalogue::fromBytes({}).isEmpty());
}

// installed() looks where gettext looks for the domain, so a domain bound to a private folder
// is found there; a missing file or a folder in its place gives an empty catalogue.
TEST(MessageCatalogue, InstalledCatalogueIsReadFromTheDomainsFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkpath("zh_CN/LC_MESSAGES"));
    ASSERT_TRUE(QDir(root.path()).mkpath("en/LC_MESSAGES/dtk-test.mo"));
    QFile mo(root.filePath("zh_CN/LC_MESSAGES/dtk-test.mo"));
    const Bytes bytes = makeCatalogue(sample);
    ASSERT_TRUE(mo.open(QIODevice::WriteOnly));
    ASSERT_EQ(
        mo.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())),
        static_cast<qint64>(bytes.size()));
    mo.close();
    ASSERT_NE(bindtextdomain("dtk-test", QFile::encodeName(root.path()).constData()), nullptr);

    EXPECT_EQ(MessageCatalogue::installed("dtk-test", "zh_CN").translate("Gray"),
              QStringLiteral("灰阶"));
    EXPECT_TRUE(MessageCatalogue::installed("dtk-test", "en").isEmpty());
    EXPECT_TRUE(MessageCatalogue::installed("dtk-test", "fr").isEmpty());
}

} // namespace
} // namespace dtk::scanner
