#pragma once

#include "platform/bytes/Bytes.h"

#include <QString>
#include <string>
#include <unordered_map>

namespace dtk::scanner {

// The translations of one GNU gettext message catalogue (.mo file), read from its bytes.
// Reading the file ourselves gives the catalogue of one fixed language whatever LANG,
// LC_MESSAGES and LANGUAGE say, and leaves the process's locale, which other threads share,
// untouched.
class MessageCatalogue {
  public:
    // An empty catalogue: every text stays as it is.
    MessageCatalogue() = default;

    // The catalogue held in these bytes (either byte order). Bytes that are no well-formed
    // catalogue, or one in another character set than UTF-8, give an empty catalogue: every
    // offset and length is checked against the size before it is followed.
    static MessageCatalogue fromBytes(ByteView mo);

    // The installed catalogue of a text domain in one language, looked for in the folder
    // where gettext looks (<dir>/<language>/LC_MESSAGES/<domain>.mo); empty when there is
    // none or it cannot be read.
    static MessageCatalogue installed(const char* domain, const char* language);

    bool isEmpty() const { return translations_.empty(); }

    // The translation of the text; the text itself when the catalogue has none.
    QString translate(const QString& text) const;

  private:
    std::unordered_map<std::string, std::string> translations_;
};

} // namespace dtk::scanner
