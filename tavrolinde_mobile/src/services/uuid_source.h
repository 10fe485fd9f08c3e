// New random (version 4) UUIDs, lower-case and without braces, for the temporary ids of records made on
// this device, as a provider so that tests put a fixed sequence in its place.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QUuid>

namespace tavro {

class UuidSource {
 public:
  virtual ~UuidSource() = default;
  virtual QString nextV4() = 0;
};

class SystemUuidSource final : public UuidSource {
 public:
  QString nextV4() override { return QUuid::createUuid().toString(QUuid::WithoutBraces); }
};

inline UuidSource &systemUuidSource() {
  static SystemUuidSource source;
  return source;
}

inline const Provider<UuidSource *> uuidSourceProvider{QStringLiteral("uuidSourceProvider"),
                                                       [](Ref &) -> UuidSource * { return &systemUuidSource(); }};

}  // namespace tavro
