#pragma once

#include <clocale>
#include <cstdlib>
#include <stdlib.h>
#include <string>

namespace dtk::testing {

// Switches LC_NUMERIC to a locale whose decimal sign is a comma, as a desktop session may
// hand it to the program, and back to "C" when it goes out of scope. When the system has no
// such locale installed, one is made with localedef in a private folder. active() is false
// when none can be had at all.
class CommaDecimalLocale {
  public:
    CommaDecimalLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
            if (std::setlocale(LC_NUMERIC, name) != nullptr) {
                active_ = true;
                return;
            }
        }
        char folder[] = "/tmp/dtk-locale-XXXXXX";
        if (::mkdtemp(folder) == nullptr) {
            return;
        }
        folder_ = folder;
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + folder_ + "/de_DE.UTF-8' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            return;
        }
        ::setenv("LOCPATH", folder_.c_str(), 1);
        active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    ~CommaDecimalLocale() {
        std::setlocale(LC_NUMERIC, "C");
        if (!folder_.empty()) {
            ::unsetenv("LOCPATH");
            std::system(("rm -rf '" + folder_ + "'").c_str());
        }
    }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    bool active() const { return active_; }

  private:
    std::string folder_;
    bool active_ = false;
};

} // namespace dtk::testing
