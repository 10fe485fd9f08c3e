// The key under which a direct write that books something goes to the server, so that a retry of the same
// intent is answered from the server's record instead of being booked twice.
#pragma once

#include <QString>

#include <utility>

namespace tavro {

// The key of one intent to book something: made once when the intent begins (a sheet opens, an action that
// cannot be confused with another is pressed) and kept across every press and retry of that intent; a new
// intent gets a new key. There is no empty key: a booking call cannot go out without one.
class IntentKey {
 public:
  // A new random key (a UUID).
  static IntentKey fresh();
  // A key made earlier and kept (by a sheet, in a stored row); an empty text, never meant, gets a fresh key.
  static IntentKey of(const QString &text);

  const QString &text() const { return text_; }
  bool operator==(const IntentKey &) const = default;

 private:
  explicit IntentKey(QString text) : text_(std::move(text)) {}
  QString text_;
};

}  // namespace tavro
