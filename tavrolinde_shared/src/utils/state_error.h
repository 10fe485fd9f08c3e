// A programming fault in the order of operations: a repository read before its database is open, a nested
// transaction, a missing workspace id. Never an expected business outcome (those are Err values).
#pragma once

#include <QString>

#include <stdexcept>

namespace tavro {

class StateError : public std::logic_error {
 public:
  explicit StateError(const QString &message) : std::logic_error(message.toStdString()) {}
  explicit StateError(const char *message) : std::logic_error(message) {}
  QString message() const { return QString::fromUtf8(what()); }
};

}  // namespace tavro
