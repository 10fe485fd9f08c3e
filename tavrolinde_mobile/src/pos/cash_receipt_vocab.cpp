/*
 * Looks up payment methods and cash receipt purposes in fixed tables, and reads a tenant's own
 * purposes from JSON. The yes/no tests and the label functions go through the same findVocab
 * search, so a key is known to one exactly when the other finds its table label; a key that is not
 * found is shown in title case. The tables are constants and no call depends on an earlier one.
 */
#include "tavrolinde_mobile/src/pos/cash_receipt_vocab.h"

#include "tavrolinde_shared/src/tokens/app_language.h"

#include <array>

namespace tavro {

namespace cash_receipt_vocab_detail {

struct VocabLabel {
  const char *key;
  const char *en;
  const char *bn;
};

// Order matters: cash receipts search only the first kCashReceiptMethodCount entries, so "other"
// has to stay last and the count has to grow with each method added before it.
constexpr std::array kMethods{
    VocabLabel{"cash", "Cash", "নগদ"},   VocabLabel{"bkash", "bKash", "বিকাশ"},
    VocabLabel{"nagad", "Nagad", "নগদ (Nagad)"}, VocabLabel{"card", "Card", "কার্ড"},
    VocabLabel{"bank", "Bank transfer", "ব্যাংক ট্রান্সফার"}, VocabLabel{"other", "Other", "অন্যান্য"},
};
// Every method but "other" is a way to receive cash.
constexpr std::size_t kCashReceiptMethodCount = 5;

constexpr std::array kPurposes{
    VocabLabel{"owner_capital", "Owner capital", "মালিকের মূলধন"},
    VocabLabel{"supplier_rebate", "Supplier rebate", "সরবরাহকারীর রিবেট"},
    VocabLabel{"supplier_refund", "Supplier refund", "সরবরাহকারীর ফেরত"},
    VocabLabel{"insurance_claim", "Insurance claim", "বীমা দাবি"},
    VocabLabel{"repair_income", "Repair income", "মেরামতের আয়"},
    VocabLabel{"commission_income", "Commission income", "কমিশন আয়"},
    VocabLabel{"rent_income", "Rent income", "ভাড়ার আয়"},
    VocabLabel{"scrap_sale", "Scrap sale", "স্ক্র্যাপ বিক্রি"},
    VocabLabel{"opening_float", "Opening float", "ওপেনিং ফ্লোট"},
    VocabLabel{"other", "Other", "অন্যান্য"},
};

// Returns a pointer into the constant table, or null. The loop relies on `limit` not exceeding N;
// the comparison is case-sensitive.
template <std::size_t N>
const VocabLabel *findVocab(const std::array<VocabLabel, N> &table, const QString &key, std::size_t limit = N) {
  for (std::size_t i = 0; i < limit; ++i) {
    if (key == QLatin1String(table[i].key)) return &table[i];
  }
  return nullptr;
}

QString vocabLabel(const VocabLabel *label, const QString &key, bool bengali) {
  if (!label) return vocabularyTitleCase(key);
  return trEnBn(bengali, QString::fromUtf8(label->en), QString::fromUtf8(label->bn));
}

}  // namespace cash_receipt_vocab_detail

using namespace cash_receipt_vocab_detail;

bool isCashReceiptMethod(const QString &method) {
  return findVocab(kMethods, method, kCashReceiptMethodCount) != nullptr;
}
bool isExpensePaidFromMethod(const QString &method) { return findVocab(kMethods, method) != nullptr; }
bool isBuiltinCashReceiptPurpose(const QString &purpose) { return findVocab(kPurposes, purpose) != nullptr; }
// The size test turns away the bare prefix: "csrp_" has 5 characters and fails, "csrp_1" has 6 and
// passes.
bool isCustomCashReceiptPurposeId(const QString &id) {
  return id.startsWith(QLatin1String("csrp_")) && id.size() > 5;
}

// The limit leaves "other" out of the search, so it comes back as "Other" in Bengali too, unlike
// in expensePaidFromMethodLabel.
QString cashReceiptMethodLabel(const QString &method, bool bengali) {
  return vocabLabel(findVocab(kMethods, method, kCashReceiptMethodCount), method, bengali);
}
QString expensePaidFromMethodLabel(const QString &method, bool bengali) {
  return vocabLabel(findVocab(kMethods, method), method, bengali);
}
QString builtinCashReceiptPurposeLabel(const QString &purpose, bool bengali) {
  return vocabLabel(findVocab(kPurposes, purpose), purpose, bengali);
}

QString vocabularyTitleCase(const QString &text) {
  if (text.isEmpty()) return text;
  QString spaced = text;
  spaced.replace(QLatin1Char('_'), QLatin1Char(' '));
  return spaced.left(1).toUpper() + spaced.mid(1);
}

CashReceiptPurposes CashReceiptPurposes::fromJson(const Json &data) {
  CashReceiptPurposes purposes;
  if (!data.is_object()) return purposes;
  if (const auto builtin = data.find("builtin"); builtin != data.end() && builtin->is_array()) {
    for (const Json &entry : *builtin) {
      if (entry.is_string()) purposes.builtin.append(QString::fromStdString(entry.get<std::string>()));
    }
  }
  if (const auto custom = data.find("custom"); custom != data.end() && custom->is_array()) {
    for (const Json &entry : *custom) {
      if (!entry.is_object()) continue;
      // A missing or non-string field reads as empty text, so an entry without a usable id is
      // dropped while one without a name is kept with an empty name.
      const auto text = [&](const char *key) {
        const auto found = entry.find(key);
        return found != entry.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
      };
      const QString id = text("id");
      if (!id.isEmpty()) purposes.custom.append(Custom{id, text("name")});
    }
  }
  return purposes;
}

}  // namespace tavro
