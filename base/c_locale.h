// The "C" locale as a locale object, so numbers are written and read the same way whatever
// locale the process runs in.
#pragma once

#include <locale.h>

locale_t quvoCLocale();

// Switches the calling thread to the "C" locale for its lifetime.
class quvoCLocaleScope_C {
  public:
    quvoCLocaleScope_C() : m_previous(uselocale(quvoCLocale())) {}
    ~quvoCLocaleScope_C() { uselocale(m_previous); }
    quvoCLocaleScope_C(const quvoCLocaleScope_C&) = delete;
    quvoCLocaleScope_C& operator=(const quvoCLocaleScope_C&) = delete;

  private:
    locale_t m_previous;
};
