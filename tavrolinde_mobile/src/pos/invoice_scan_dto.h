// What the counter's invoice-scan arithmetic needs of the scan client: the scan as the server reports it
// and the client's error, whose transient kind is worth asking again.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>

namespace tavro {

struct InvoiceScanDetailDto {
  QString id;
  // "pending", "extracting" or a terminal status ("extracted", "failed", ...).
  QString status;
  // The whole answer, for the review screen.
  Json raw = Json::object();

  static InvoiceScanDetailDto fromJson(const Json &object);
  bool operator==(const InvoiceScanDetailDto &) const = default;
};

struct InvoiceScanError {
  enum class Kind {
    // A failure worth retrying: a time-out, no connection, a server error.
    transient,
    // The scan is refused or gone.
    rejected,
  };
  Kind kind = Kind::rejected;
  QString message;
  QString typeName() const {
    return kind == Kind::transient ? QStringLiteral("InvoiceScanTransientError") : QStringLiteral("InvoiceScanError");
  }
  bool operator==(const InvoiceScanError &) const = default;
};

}  // namespace tavro
