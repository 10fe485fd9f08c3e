// What the server answers to a cash drop's approval: approved, refused, or not reached.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <variant>

namespace tavro {

// The server holds the drop as approved.
struct CashDropAttested {
  qint64 approvedAt = 0;  // epoch seconds
  std::optional<QString> approvedByUserId;
  bool operator==(const CashDropAttested &) const = default;
};

// The server refused, or the shop cannot approve drops ("cash_drops_unavailable").
struct CashDropAttestRefused {
  QString code;
  QString message;
  bool operator==(const CashDropAttestRefused &) const = default;
};

// The server was unreachable or failed: the drop stays unapproved and may be tried again later.
struct CashDropAttestUnreachable {
  bool operator==(const CashDropAttestUnreachable &) const = default;
};

using CashDropAttestOutcome = std::variant<CashDropAttested, CashDropAttestRefused, CashDropAttestUnreachable>;

}  // namespace tavro
