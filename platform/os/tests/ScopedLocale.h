// A locale switched on for a test and put back however the test ends (a
// failed assertion returns early, an exception unwinds): the next test of the
// process never runs under it.
//
//   ostest::ScopedLocale comma({"nb_NO.UTF-8", "de_DE.UTF-8"});
//   ASSERT_TRUE(comma) << "no decimal-comma locale installed (package locales-all)";
//   EXPECT_EQ(write(latToText, 59.5125), "N  59\37030.750");
//
// The C library's locale of `category` becomes the first of the names the
// machine has; with CppToo the C++ global locale follows it (a program's own
// is the classic one unless it sets it, so most tests leave it). Both are put
// back as they were.
#pragma once

#include <clocale>
#include <initializer_list>
#include <locale>
#include <string>

namespace ostest {

class ScopedLocale {
  public:
    enum Scope { COnly, CppToo };

    explicit ScopedLocale(std::initializer_list<const char*> names, int category = LC_ALL,
                          Scope scope = COnly)
        : category_(category), cpp_(std::locale()) {
        if (const char* now = std::setlocale(LC_ALL, nullptr)) previous_ = now;
        for (const char* name : names)
            if (std::setlocale(category, name)) {
                name_ = name;
                break;
            }
        if (!name_.empty() && scope == CppToo) std::locale::global(std::locale(name_));
    }
    ~ScopedLocale() {
        std::locale::global(cpp_);
        std::setlocale(LC_ALL, previous_.c_str());
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    // Whether one of the names was switched to, and which.
    explicit operator bool() const { return !name_.empty(); }
    const std::string& name() const { return name_; }

  private:
    int category_;
    std::locale cpp_;
    std::string previous_ = "C";
    std::string name_;
};

} // namespace ostest
