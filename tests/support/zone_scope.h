// Sets TZ for a test's lifetime (the local times the code under test writes or shows).
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace testsupport {

class ZoneScope {
  public:
    explicit ZoneScope(const char* zone) {
        const char* old = getenv("TZ");
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (had_) {
            setenv("TZ", old_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

  private:
    bool had_ = false;
    std::string old_;
};

}  // namespace testsupport
