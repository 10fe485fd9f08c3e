// Sets this process's zone somewhere far from Dhaka for the life of the object, and back afterwards: a page that
// read the machine's zone instead of the shop's would show another hour or day under it.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace tavro::test {

class FarTimeZone {
 public:
  explicit FarTimeZone(const char *zone = "America/New_York") : saved_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", zone);
    tzset();
  }
  ~FarTimeZone() {
    if (had_) qputenv("TZ", saved_);
    else qunsetenv("TZ");
    tzset();
  }
  FarTimeZone(const FarTimeZone &) = delete;
  FarTimeZone &operator=(const FarTimeZone &) = delete;

 private:
  QByteArray saved_;
  bool had_;
};

}  // namespace tavro::test
