// Checks of what a user typed into a form, each saying in English or Bengali what is wrong. They return a
// result instead of failing, so a form can show the error under the field and also decide whether its save
// button is enabled.
#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace tavro {

// No error means the value is valid.
struct ValidationResult {
  std::optional<QString> error;

  bool isValid() const { return !error.has_value(); }
  bool operator==(const ValidationResult &other) const = default;
};

// With the amount in paisa when the value is valid, absent otherwise.
struct PaisaValidationResult : ValidationResult {
  std::optional<qint64> paisa;

  bool operator==(const PaisaValidationResult &other) const = default;
};

struct MoneyTakaOptions {
  bool allowNegative = false;
  bool isBn = false;
  qint64 maxPaisa = 1'000'000'000'000;
  bool requirePositive = false;
};

// A typed amount in taka read exactly into paisa: ASCII digits with at most one point and at most two
// decimals ("12.5" → 1250, ".5" → 50, "12." → 1200). Blank is 0 (or "Enter an amount" when a positive amount
// is required); a leading "-" is refused unless negatives are allowed and no positive amount is required;
// grouping commas, "+", exponents, inner spaces and Bengali digits are invalid numbers; an amount above
// `maxPaisa` is too large however long its text (never wrapped). Call as
// validateMoneyTaka(text, {.isBn = true, .requirePositive = true}).
PaisaValidationResult validateMoneyTaka(QStringView text, const MoneyTakaOptions &options = {});

// An amount in taka read exactly from its decimal text (trimmed) into paisa, any number of decimals rounded
// half away from zero ("1.005" → 101, "0.125" → 13). ASCII digits with at most one point (".5" and "5."
// read); a sign, an exponent, a grouping comma, an inner space, a word or nothing at all is no amount, and so
// is one above `maxPaisa` however long its text. Zero is an amount: the caller decides whether it may be.
std::optional<qint64> readTakaAmountPaisa(QStringView text, qint64 maxPaisa = 1'000'000'000'000);

// validateMoneyTaka with its defaults but the language.
PaisaValidationResult validateNonNegativePaisa(QStringView text, bool isBn = false);

// After trimming: "Name is required" when empty, "Name is too long (max 200)" above 200 UTF-16 units.
ValidationResult validateRequiredName(QStringView text, bool isBn = false);

// A phone already in the customer form's normal form: "+8801" and nine digits, or "01" and nine digits.
ValidationResult validateBdPhone(QStringView phone, bool isBn = false);

// The customer form's phone rules (the messaging links normalise numbers differently, whatsapp.h).
namespace customer_form {
// Trimmed; a "+" kept only in the first position, ASCII digits kept, everything else dropped; the typed
// prefix ("01" or "+880") is kept as it is.
QString normalizeBdPhone(QStringView text);
}  // namespace customer_form

// Absent or blank passes; otherwise the trimmed text must be an e-mail address
// (isEmailAddressSyntaxValid), else "Enter a valid email or leave blank".
ValidationResult validateOptionalEmail(const std::optional<QString> &text, bool isBn = false);

// Absent passes; the trimmed text may be `maxLength` UTF-16 units long at most, else "Too long (max N)"
// ("খুব দীর্ঘ (সর্বোচ্চ N)", N in ASCII digits in both languages).
ValidationResult validateOptionalText(const std::optional<QString> &text, bool isBn, int maxLength);

// The syntax of an e-mail address: a local part (dot-separated atoms, or a quoted string) of at most 64
// UTF-16 units, an at sign, and a domain of two or more labels (a bare top-level name is refused) or an
// address literal ("[192.0.2.1]", "[IPv6:2001:db8::1]"); at most 254 units in all. Letters beyond ASCII
// are allowed in both parts. No white space outside quotes, no surrounding text.
bool isEmailAddressSyntaxValid(QStringView address);

}  // namespace tavro
