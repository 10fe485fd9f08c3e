/*
 * Checks what users type into forms: taka amounts, names, Bangladeshi phone numbers, e-mail
 * addresses and optional text. The validate functions return a result that carries an error text
 * in English or Bengali, while readTakaAmountPaisa and isEmailAddressSyntaxValid answer without a
 * message. Amounts are built digit by digit in 128-bit integers and compared with the cap before
 * being narrowed, so no floating point is involved. The e-mail check splits the address at its
 * last "@" and gives each half to helpers that step through it by code point.
 */
#include "tavrolinde_mobile/src/util/validators.h"

#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QHostAddress>
#include <QStringList>

namespace tavro {

namespace validators_detail {

// Both texts are decoded as UTF-8, which the Bengali ones need: read as Latin-1, each byte would
// become a character of its own.
QString validatorText(bool isBn, const char *en, const char *bn) {
  return isBn ? QString::fromUtf8(bn) : QString::fromUtf8(en);
}

PaisaValidationResult paisaError(QString error) {
  PaisaValidationResult result;
  result.error = std::move(error);
  return result;
}

PaisaValidationResult paisaValue(qint64 paisa) {
  PaisaValidationResult result;
  result.paisa = paisa;
  return result;
}

PaisaValidationResult invalidNumber(bool isBn) {
  return paisaError(validatorText(isBn, "Invalid number", "অবৈধ সংখ্যা"));
}

// --- e-mail syntax ---------------------------------------------------------------------------------------

// The code point at `i` (a lone surrogate reads as itself) and how many units it takes.
std::pair<char32_t, qsizetype> emailCodePointAt(QStringView text, qsizetype i) {
  const QChar c = text[i];
  // The bounds test comes first so that a high surrogate at the very end doesn't read past the
  // text. Callers must advance by the returned count, or the second half of a pair would be read
  // again as a lone surrogate and refused.
  if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
    return {QChar::surrogateToUcs4(c, text[i + 1]), 2};
  }
  return {char32_t(c.unicode()), 1};
}

// Letters and marks beyond ASCII: any code point from U+0080 that is neither a control, white space nor a
// lone surrogate.
bool isInternationalEmailChar(char32_t cp) {
  if (cp < 0xA0) return false;  // C1 controls and NBSP's neighbours
  if (cp >= 0xD800 && cp <= 0xDFFF) return false;
  // U+FEFF, the byte order mark, is invisible but doesn't count as Unicode white space, so it
  // needs its own test.
  return !isUnicodeWhiteSpace(cp) && cp != 0xFEFF;
}

bool isAtomChar(char32_t cp) {
  if (cp < 0x80) {
    if ((cp >= u'a' && cp <= u'z') || (cp >= u'A' && cp <= u'Z') || (cp >= u'0' && cp <= u'9')) return true;
    // The dot is left out of this set on purpose of the grammar: isDotAtom handles it as a
    // separator. Below 0x80 the cast to char16_t loses nothing.
    return QStringView(u"!#$%&'*+-/=?^_`{|}~").contains(QChar(char16_t(cp)));
  }
  return isInternationalEmailChar(cp);
}

bool isDotAtom(QStringView text) {
  if (text.isEmpty() || text.front() == u'.' || text.back() == u'.') return false;
  bool lastWasDot = false;
  for (qsizetype i = 0; i < text.size();) {
    const auto [cp, units] = emailCodePointAt(text, i);
    if (cp == u'.') {
      // Two dots in a row would enclose an empty atom: "a.b" passes, "a..b" stops at the second
      // dot.
      if (lastWasDot) return false;
      lastWasDot = true;
    } else {
      if (!isAtomChar(cp)) return false;
      lastWasDot = false;
    }
    i += units;
  }
  return true;
}

bool isQuotedString(QStringView text) {
  // The length test keeps a single quote character from counting as both the opening and the
  // closing one.
  if (text.size() < 2 || text.front() != u'"' || text.back() != u'"') return false;
  const QStringView inner = text.mid(1, text.size() - 2);
  for (qsizetype i = 0; i < inner.size();) {
    const auto [cp, units] = emailCodePointAt(inner, i);
    if (cp == u'\\') {
      if (i + 1 >= inner.size()) return false;  // the closing quote would be escaped
      const auto [next, nextUnits] = emailCodePointAt(inner, i + 1);
      if (!((next >= 0x20 && next <= 0x7E) || next == u'\t' || isInternationalEmailChar(next))) return false;
      // The backslash and the character after it are skipped together, so an escaped quote never
      // reaches the bare-quote test below.
      i += 1 + nextUnits;
      continue;
    }
    if (cp == u'"') return false;
    if (!((cp >= 0x20 && cp <= 0x7E) || cp == u'\t' || isInternationalEmailChar(cp))) return false;
    i += units;
  }
  return true;
}

bool isDomainLabel(QStringView label) {
  // Sizes are in UTF-16 units, so a character outside the basic plane counts as two towards the
  // 63.
  if (label.isEmpty() || label.size() > 63 || label.front() == u'-' || label.back() == u'-') return false;
  for (qsizetype i = 0; i < label.size();) {
    const auto [cp, units] = emailCodePointAt(label, i);
    const bool ascii = (cp >= u'a' && cp <= u'z') || (cp >= u'A' && cp <= u'Z') || (cp >= u'0' && cp <= u'9') ||
                       cp == u'-';
    if (!ascii && !isInternationalEmailChar(cp)) return false;
    i += units;
  }
  return true;
}

bool isDomainName(QStringView domain) {
  if (domain.isEmpty() || domain.size() > 253) return false;
  const QList<QStringView> labels = domain.split(u'.');
  if (labels.size() < 2) return false;  // a bare top-level name is not a mail domain
  for (QStringView label : labels) {
    // split keeps empty parts, so "a..b" and "a.b." produce an empty label, which isDomainLabel
    // refuses.
    if (!isDomainLabel(label)) return false;
  }
  return !isAllAsciiDigits(labels.back());  // "10.0.0.1" is an address, written only as a literal
}

bool isIpv4Text(QStringView text) {
  const QList<QStringView> parts = text.split(u'.');
  if (parts.size() != 4) return false;
  for (QStringView part : parts) {
    if (part.isEmpty() || part.size() > 3 || !isAllAsciiDigits(part)) return false;
    // "0" passes but "010" doesn't, since some readers take a leading zero as octal.
    if (part.size() > 1 && part.front() == u'0') return false;
    if (part.toInt() > 255) return false;
  }
  return true;
}

bool isAddressLiteral(QStringView domain) {
  // Three is the two brackets plus at least one character between them.
  if (domain.size() < 3 || domain.front() != u'[' || domain.back() != u']') return false;
  const QStringView inner = domain.mid(1, domain.size() - 2);
  if (inner.startsWith(u"IPv6:", Qt::CaseInsensitive)) {
    const QStringView address = inner.mid(5);
    for (QChar c : address) {
      const bool ok = isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') || c == u':' ||
                      c == u'.';
      if (!ok) return false;  // no zone index, no brackets, no space
    }
    QHostAddress host;
    return host.setAddress(address.toString()) && host.protocol() == QAbstractSocket::IPv6Protocol;
  }
  return isIpv4Text(inner);
}

}  // namespace validators_detail

// Reports the first problem found, going through blank, sign, shape, decimals, size and zero in
// that order. Unlike paisaOf, it refuses commas, a plus sign and exponents.
PaisaValidationResult validateMoneyTaka(QStringView text, const MoneyTakaOptions &options) {
  using namespace validators_detail;
  const bool bn = options.isBn;
  QString s = trimText(text);
  if (s.isEmpty()) {
    if (options.requirePositive) return paisaError(validatorText(bn, "Enter an amount", "একটি পরিমাণ লিখুন"));
    return paisaValue(0);
  }
  bool negative = false;
  if (s.startsWith(u'-')) {
    // The sign is judged before any digit is read, so "-0" is refused too where negatives aren't
    // allowed. Where they are, spaces after the sign are trimmed and "- 5" gives -500.
    if (!options.allowNegative || options.requirePositive) {
      return paisaError(validatorText(bn, "Value cannot be negative", "মান ঋণাত্মক হতে পারে না"));
    }
    s = trimText(QStringView(s).mid(1));
    if (s.isEmpty()) return invalidNumber(bn);
    negative = true;
  }
  // Empty pieces are kept, so "5." reads as 500 paisa and ".5" as 50, while "." leaves both pieces
  // empty and is refused.
  const QStringList pieces = s.split(u'.');
  if (pieces.size() > 2) return invalidNumber(bn);
  const QString taka = pieces[0];
  const QString paisaPart = pieces.size() == 2 ? pieces[1] : QString();
  if (taka.isEmpty() && paisaPart.isEmpty()) return invalidNumber(bn);
  if ((!taka.isEmpty() && !isAllAsciiDigits(taka)) || (!paisaPart.isEmpty() && !isAllAsciiDigits(paisaPart))) {
    return invalidNumber(bn);
  }
  if (paisaPart.size() > 2) {
    return paisaError(validatorText(bn, "Use at most 2 decimal places (paisa)",
                                    "সর্বোচ্চ ২টি দশমিক স্থান ব্যবহার করুন (পয়সা)"));
  }

  // Exact: leading zeros dropped, a taka part of more than 18 digits is above every qint64 maximum, and
  // anything shorter fits 128 bits with room to spare.
  QStringView significant(taka);
  while (!significant.isEmpty() && significant.front() == u'0') significant = significant.mid(1);
  bool tooLarge = significant.size() > 18;
  // Eighteen digits of taka come to almost 10^20 paisa, beyond the 9.2 × 10^18 a qint64 holds, so
  // the cap is tested at this width.
  __int128 amount = 0;
  if (!tooLarge) {
    for (QChar c : significant) amount = amount * 10 + (c.unicode() - u'0');
    // Padding on the right makes "12.5" mean 50 paisa, 1250 in total, and guarantees the two
    // characters indexed below even when no decimals were typed.
    const QString paddedPaisa = paisaPart.leftJustified(2, u'0');
    amount = amount * 100 + (paddedPaisa[0].unicode() - u'0') * 10 + (paddedPaisa[1].unicode() - u'0');
    // The amount is still unsigned here, so the cap limits the size of negative amounts as well.
    tooLarge = amount > __int128(options.maxPaisa);
  }
  if (tooLarge) {
    const QString maxTaka = QString::number(options.maxPaisa / 100);
    if (bn) {
      return paisaError(QStringLiteral("মান অনেক বড় (সর্বোচ্চ ") + sessionCurrencySymbol(true) + maxTaka + u')');
    }
    return paisaError(QStringLiteral("Value too large (max ") + sessionCurrencySymbol(false) + u' ' + maxTaka + u')');
  }
  // Testing the parsed amount catches "0", "000" and "0.00" alike; blank text already got its own
  // message above.
  if (options.requirePositive && amount == 0) {
    return paisaError(validatorText(bn, "Amount must be greater than zero", "পরিমাণ শূন্যের বেশি হতে হবে"));
  }
  const qint64 paisa = qint64(amount);  // at most maxPaisa, so it fits
  return paisaValue(negative ? -paisa : paisa);
}

// Accepts any number of decimals and rounds half up, where validateMoneyTaka refuses a third. A
// sign fails the digit test, so the text gives nothing.
std::optional<qint64> readTakaAmountPaisa(QStringView text, qint64 maxPaisa) {
  const QString s = trimText(text);
  const qsizetype point = s.indexOf(u'.');
  // These views point into s, which must stay alive and unchanged while they are used. Only the
  // first point splits the text: "1.2.3" leaves "2.3" as decimals, and the digit test refuses it.
  const QStringView taka = QStringView(s).left(point < 0 ? s.size() : point);
  const QStringView decimals = point < 0 ? QStringView() : QStringView(s).mid(point + 1);
  if (taka.isEmpty() && decimals.isEmpty()) return std::nullopt;
  if ((!taka.isEmpty() && !isAllAsciiDigits(taka)) || (!decimals.isEmpty() && !isAllAsciiDigits(decimals))) {
    return std::nullopt;
  }
  QStringView significant = taka;
  while (!significant.isEmpty() && significant.front() == u'0') significant = significant.mid(1);
  // Past 18 digits the taka alone is above every cap a qint64 can hold.
  if (significant.size() > 18) return std::nullopt;
  __int128 paisa = 0;
  for (QChar c : significant) paisa = paisa * 10 + (c.unicode() - u'0');
  // Decimals that weren't typed read as 0, so "7.5" gives 700 + 50 + 0 = 750.
  const auto digitAt = [&decimals](qsizetype i) { return i < decimals.size() ? int(decimals[i].unicode() - u'0') : 0; };
  paisa = paisa * 100 + digitAt(0) * 10 + digitAt(1);
  // What follows the second decimal is at least half a paisa exactly when its first digit is 5 or more.
  if (digitAt(2) >= 5) paisa += 1;
  // Tested after rounding: with a cap of 1000, "10.005" becomes 1001 and gives nothing.
  if (paisa > __int128(maxPaisa)) return std::nullopt;
  return qint64(paisa);
}

PaisaValidationResult validateNonNegativePaisa(QStringView text, bool isBn) {
  // Only the language is set here. Whether negatives pass, and the cap, come from the defaults of
  // MoneyTakaOptions, so changing those changes this check.
  MoneyTakaOptions options;
  options.isBn = isBn;
  return validateMoneyTaka(text, options);
}

ValidationResult validateRequiredName(QStringView text, bool isBn) {
  using validators_detail::validatorText;
  const QString trimmed = trimText(text.toString());
  if (trimmed.isEmpty()) return ValidationResult{validatorText(isBn, "Name is required", "নাম প্রয়োজন")};
  // Measured after trimming and in UTF-16 units, so outer spaces are free but a Bengali vowel sign
  // counts by itself.
  if (trimmed.size() > 200) {
    return ValidationResult{validatorText(isBn, "Name is too long (max 200)", "নাম খুব দীর্ঘ (সর্বোচ্চ ২০০)")};
  }
  return ValidationResult{};
}

// Nothing is trimmed or stripped here, so a number with spaces or dashes fails; normalizeBdPhone
// produces the bare form this expects.
ValidationResult validateBdPhone(QStringView phone, bool isBn) {
  using validators_detail::validatorText;
  const auto digitsOnly = [isBn](QStringView digits) -> ValidationResult {
    if (isAllAsciiDigits(digits)) return ValidationResult{};
    return ValidationResult{validatorText(isBn, "Phone may contain digits only", "ফোনে শুধু অঙ্ক থাকতে পারে")};
  };
  if (phone.isEmpty()) return ValidationResult{validatorText(isBn, "Phone is required", "ফোন প্রয়োজন")};
  if (phone.startsWith(u"+880")) {
    const QStringView rest = phone.mid(4);
    // This also guarantees that front() below has a character to read. Length and prefix are
    // judged before the digits, so a short number with a letter in it gets the length message.
    if (rest.size() != 10) {
      return ValidationResult{validatorText(isBn, "Phone must be +880 followed by 10 digits",
                                            "ফোন অবশ্যই +880 পরে ১০ অঙ্ক হতে হবে")};
    }
    if (rest.front() != u'1') {
      return ValidationResult{validatorText(isBn, "BD mobile numbers start with 1 after +880",
                                            "+880-এর পরে বাংলাদেশি মোবাইল নম্বর ১ দিয়ে শুরু হয়")};
    }
    return digitsOnly(rest);
  }
  if (phone.startsWith(u"01")) {
    if (phone.size() != 11) {
      return ValidationResult{validatorText(isBn, "Phone must be 11 digits starting with 01",
                                            "ফোন অবশ্যই 01 দিয়ে শুরু ১১ অঙ্ক হতে হবে")};
    }
    return digitsOnly(phone);
  }
  // Any other start ends here, including "880" without its plus.
  return ValidationResult{
      validatorText(isBn, "Use +8801XXXXXXXXX or 01XXXXXXXXX", "+8801XXXXXXXXX অথবা 01XXXXXXXXX ব্যবহার করুন")};
}

QString customer_form::normalizeBdPhone(QStringView text) {
  const QString trimmed = trimText(text.toString());
  QString out;
  for (qsizetype i = 0; i < trimmed.size(); ++i) {
    const QChar c = trimmed[i];
    // The plus counts only as the first character after trimming, so "+880 17-00" becomes
    // "+8801700" but "(+880)" becomes "880". Bengali digits are dropped like any other character.
    if ((c == u'+' && i == 0) || (c >= u'0' && c <= u'9')) out.append(c);
  }
  return out;
}

ValidationResult validateOptionalEmail(const std::optional<QString> &text, bool isBn) {
  const QString trimmed = text ? trimText(*text) : QString();
  // Missing and blank both pass, as the field is optional. The check uses the trimmed copy, so
  // spaces around a valid address don't fail it.
  if (trimmed.isEmpty() || isEmailAddressSyntaxValid(trimmed)) return ValidationResult{};
  return ValidationResult{validators_detail::validatorText(isBn, "Enter a valid email or leave blank",
                                                           "একটি বৈধ ইমেইল দিন বা খালি রাখুন")};
}

ValidationResult validateOptionalText(const std::optional<QString> &text, bool isBn, int maxLength) {
  // A trimmed text of exactly maxLength units still passes.
  if (!text || trimText(*text).size() <= maxLength) return ValidationResult{};
  const QString max = QString::number(maxLength);
  return ValidationResult{isBn ? QStringLiteral("খুব দীর্ঘ (সর্বোচ্চ ") + max + QLatin1Char(')')
                               : QStringLiteral("Too long (max ") + max + QLatin1Char(')')};
}

bool isEmailAddressSyntaxValid(QStringView address) {
  using namespace validators_detail;
  if (address.isEmpty() || address.size() > 254) return false;
  // The last "@" is the separator because a quoted local part may hold one itself: "a@b"@c.d
  // splits into "a@b" and c.d. Without the quotes, isDotAtom refuses the extra "@".
  const qsizetype at = address.lastIndexOf(u'@');
  // Neither half may be empty; a missing "@" gives -1 and stops here too, before the split uses it
  // as a length.
  if (at <= 0 || at == address.size() - 1) return false;
  const QStringView local = address.left(at);
  const QStringView domain = address.mid(at + 1);
  if (local.size() > 64) return false;
  if (!isDotAtom(local) && !isQuotedString(local)) return false;
  return isDomainName(domain) || isAddressLiteral(domain);
}

}  // namespace tavro
