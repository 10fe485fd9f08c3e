/*
 * Turns status and payment method codes into English or Bengali labels through two tables fixed at
 * compile time. The label functions and the known-code checks share one lookup, so a code counts
 * as known exactly when it has a row. A blank code becomes a dash and an unlisted one a general
 * phrase, so the raw code is not shown. The date helpers stand apart from the tables: one tests
 * for a missing date, the other supplies the words for it.
 */
#include "tavrolinde_mobile/src/l10n/wire_labels.h"

#include <array>

namespace tavro {

namespace wire_labels_detail {

// Holds pointers to string literals, which live as long as the program. That lets the tables be
// constexpr and keeps a returned row valid.
struct WireWord {
  const char *code;
  const char *en;
  const char *bn;
};

// The array's length follows from its rows. Some codes share a label, such as "void" and "voided",
// so a label cannot be turned back into its code.
constexpr std::array kWireStatuses{
    WireWord{"draft", "Draft", "খসড়া"},
    WireWord{"finalized", "Finalized", "চূড়ান্ত"},
    WireWord{"finalizing", "Finalizing", "চূড়ান্ত হচ্ছে"},
    WireWord{"cancelled", "Cancelled", "বাতিল"},
    WireWord{"canceled", "Cancelled", "বাতিল"},
    WireWord{"unpaid", "Unpaid", "অপরিশোধিত"},
    WireWord{"partial", "Partial", "আংশিক"},
    WireWord{"partially_paid", "Partly paid", "আংশিক পরিশোধিত"},
    WireWord{"paid", "Paid", "পরিশোধিত"},
    WireWord{"overdue", "Overdue", "মেয়াদোত্তীর্ণ"},
    WireWord{"disputed", "Disputed", "বিতর্কিত"},
    WireWord{"completed", "Completed", "সম্পন্ন"},
    WireWord{"pending", "Pending", "অপেক্ষমাণ"},
    WireWord{"pending_approval", "Awaiting approval", "অনুমোদনের অপেক্ষায়"},
    WireWord{"approved", "Approved", "অনুমোদিত"},
    WireWord{"rejected", "Rejected", "প্রত্যাখ্যাত"},
    WireWord{"sent", "Sent", "পাঠানো"},
    WireWord{"received", "Received", "গৃহীত"},
    WireWord{"partially_received", "Partly received", "আংশিক গৃহীত"},
    WireWord{"open", "Open", "খোলা"},
    WireWord{"closed", "Closed", "বন্ধ"},
    WireWord{"active", "Active", "সক্রিয়"},
    WireWord{"inactive", "Inactive", "নিষ্ক্রিয়"},
    WireWord{"archived", "Archived", "আর্কাইভড"},
    WireWord{"voided", "Voided", "বাতিলকৃত"},
    WireWord{"void", "Voided", "বাতিলকৃত"},
    WireWord{"refunded", "Refunded", "ফেরত দেওয়া"},
    WireWord{"partially_refunded", "Partly refunded", "আংশিক ফেরত"},
    WireWord{"queued", "Queued", "সারিবদ্ধ"},
    WireWord{"synced", "Synced", "সিঙ্ক হয়েছে"},
    WireWord{"failed", "Failed", "ব্যর্থ"},
    WireWord{"expired", "Expired", "মেয়াদ শেষ"},
    WireWord{"revoked", "Revoked", "প্রত্যাহার করা"},
    WireWord{"suspended", "Suspended", "স্থগিত"},
    WireWord{"processing", "Processing", "প্রক্রিয়াধীন"},
    WireWord{"uploaded", "Uploaded", "আপলোড হয়েছে"},
    WireWord{"extracted", "Read", "পড়া হয়েছে"},
    WireWord{"applied", "Applied", "প্রয়োগ হয়েছে"},
    WireWord{"resolved", "Resolved", "সমাধান হয়েছে"},
};

// The code "other" is a known method with its own label, distinct from the "Other method" fallback
// for unlisted codes.
constexpr std::array kWirePaymentMethods{
    WireWord{"cash", "Cash", "ক্যাশ"},
    WireWord{"bkash", "bKash", "বিকাশ"},
    WireWord{"nagad", "Nagad", "নগদ"},
    WireWord{"rocket", "Rocket", "রকেট"},
    WireWord{"upay", "Upay", "উপায়"},
    WireWord{"card", "Card", "কার্ড"},
    WireWord{"bank", "Bank transfer", "ব্যাংক ট্রান্সফার"},
    WireWord{"bank_transfer", "Bank transfer", "ব্যাংক ট্রান্সফার"},
    WireWord{"cheque", "Cheque", "চেক"},
    WireWord{"cod", "Cash on delivery", "ক্যাশ অন ডেলিভারি"},
    WireWord{"on_account", "On account", "বাকি"},
    WireWord{"mixed", "Mixed", "মিশ্র"},
    WireWord{"split", "Split", "ভাগ করে"},
    WireWord{"store_credit", "Store credit", "স্টোর ক্রেডিট"},
    WireWord{"loyalty_points", "Loyalty points", "লয়্যালটি পয়েন্ট"},
    WireWord{"points", "Loyalty points", "লয়্যালটি পয়েন্ট"},
    WireWord{"mobile_banking", "Mobile banking", "মোবাইল ব্যাংকিং"},
    WireWord{"other", "Other", "অন্যান্য"},
};

// A template because the two tables differ in length. Returns null when no row matches.
template <std::size_t N>
const WireWord *findWireWord(const std::array<WireWord, N> &table, const QString &code) {
  for (const WireWord &word : table) {
    // The match is exact, case included: "Paid" does not find "paid".
    if (code == QLatin1String(word.code)) return &word;
  }
  return nullptr;
}

QString wireWordText(const WireWord &word, bool bengali) {
  // The literals hold UTF-8, and a Latin-1 conversion would garble the Bengali.
  return QString::fromUtf8(bengali ? word.bn : word.en);
}

}  // namespace wire_labels_detail

using namespace wire_labels_detail;

QString wireStatusLabel(const QString &status, bool bengali) {
  // Trimming serves only this blank test. The lookup gets the code as it came, so " paid " with
  // its spaces ends in the fallback below.
  if (status.trimmed().isEmpty()) return QStringLiteral("—");
  if (const WireWord *word = findWireWord(kWireStatuses, status)) return wireWordText(*word, bengali);
  return bengali ? QStringLiteral("অন্য অবস্থা") : QStringLiteral("Other status");
}

QString wirePaymentMethodLabel(const QString &method, bool bengali) {
  if (method.trimmed().isEmpty()) return QStringLiteral("—");
  if (const WireWord *word = findWireWord(kWirePaymentMethods, method)) return wireWordText(*word, bengali);
  return bengali ? QStringLiteral("অন্য পদ্ধতি") : QStringLiteral("Other method");
}

// A blank status is not known either, though its label is a dash rather than the fallback.
bool isKnownWireStatus(const QString &status) { return findWireWord(kWireStatuses, status) != nullptr; }
bool isKnownWirePaymentMethod(const QString &method) { return findWireWord(kWirePaymentMethods, method) != nullptr; }

// The epoch itself and anything before it count as missing, so a timestamp of zero is not shown as
// a day in 1970. The first second after the epoch is the earliest that passes.
bool isMissingWireDate(const QDateTime &at) { return !at.isValid() || at.toSecsSinceEpoch() <= 0; }

QString missingWireDateText(bool bengali) { return bengali ? QStringLiteral("লেখা নেই") : QStringLiteral("Not recorded"); }

}  // namespace tavro
