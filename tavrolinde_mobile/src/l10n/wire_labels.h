// The words staff read for the values the server and the device exchange as codes: a record's status
// ("finalized", "unpaid"), how money moved ("bank_transfer", "cod") and a date the record may not carry.
// Every screen that shows one of these goes through here, so a code never reaches the screen as it is
// written on the wire: a code this program does not know reads as a neutral word in the page's language.
#pragma once

#include <QDateTime>
#include <QString>

namespace tavro {

// "Draft" / "খসড়া", "Finalized" / "চূড়ান্ত", "Unpaid" / "অপরিশোধিত", "Completed" / "সম্পন্ন" ...; any other
// status "Other status" / "অন্য অবস্থা"; none (empty) "—". Codes are matched as written, lower case.
QString wireStatusLabel(const QString &status, bool bengali);

// "Cash" / "ক্যাশ", "bKash" / "বিকাশ", "Bank transfer" / "ব্যাংক ট্রান্সফার", "Cash on delivery" / "ক্যাশ অন
// ডেলিভারি" ...; any other method "Other method" / "অন্য পদ্ধতি"; none (empty) "—".
QString wirePaymentMethodLabel(const QString &method, bool bengali);

// Whether the status or method has a word of its own here (not the neutral one).
bool isKnownWireStatus(const QString &status);
bool isKnownWirePaymentMethod(const QString &method);

// A date the record did not carry (none, or the first second of 1970 that an absent number reads as) is
// missing: "Not recorded" / "লেখা নেই". Any other date is for the caller to format.
bool isMissingWireDate(const QDateTime &at);
QString missingWireDateText(bool bengali);

}  // namespace tavro
