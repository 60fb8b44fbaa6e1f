// "C" numeric conventions on the calling thread for a scope: printf and scanf
// write and read a '.' as the decimal point and no grouping whatever the
// process locale says, and the thread's previous locale is back when the
// scope ends (also on an early return or an exception).
//
//   {
//       const os::ScopedCNumbers cNumbers;
//       std::snprintf(text, sizeof text, "%.1f", 59.5); // "59.5", also under nb_NO
//   }
//
// Only the calling thread changes (uselocale), so other threads and the
// process's own locale are left alone. Where the "C" locale object cannot be
// made the thread keeps its locale.
#pragma once

#include <clocale>
#include <locale.h>

namespace os {

class ScopedCNumbers {
  public:
    ScopedCNumbers() : previous_(uselocale(cLocale())) {}
    ~ScopedCNumbers() { uselocale(previous_); }
    ScopedCNumbers(const ScopedCNumbers&) = delete;
    ScopedCNumbers& operator=(const ScopedCNumbers&) = delete;

  private:
    // One "C" locale object for the process, made at first use and kept.
    static locale_t cLocale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return c;
    }
    locale_t previous_;
};

} // namespace os
