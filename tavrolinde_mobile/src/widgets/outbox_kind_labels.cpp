/*
 * Turns an outbox row's kind into a label in English or Bengali, from a fixed table first and
 * otherwise from the kind's own spelling.
 */
#include "tavrolinde_mobile/src/widgets/outbox_kind_labels.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

namespace tavro {
namespace {

struct KindLabel {
  const char *kind;
  const char *en;
  const char *bn;
};

// Searched from the top by exact, case-sensitive match. The Bengali texts are UTF-8 bytes, hence
// fromUtf8 at the lookup.
constexpr KindLabel kKindLabels[] = {
    {"sales", "Sale", "বিক্রয়"},
    {"sale_lines", "Sale items", "বিক্রয়ের আইটেম"},
    {"payments", "Payment", "পেমেন্ট"},
    {"controlled_dispenses", "Controlled dispense", "নিয়ন্ত্রিত ডিসপেন্স"},
    {"antibiotic_dispenses", "Antibiotic dispense", "অ্যান্টিবায়োটিক ডিসপেন্স"},
    {"rx_dispenses", "Rx dispense", "প্রেসক্রিপশন ডিসপেন্স"},
    {"audit_log", "Audit log", "অডিট লগ"},
    {"prescription", "Prescription", "প্রেসক্রিপশন"},
    {"customer.create", "New customer", "নতুন গ্রাহক"},
    {"customer.update", "Customer update", "গ্রাহক আপডেট"},
    {"supplier.create", "New supplier", "নতুন সরবরাহকারী"},
    {"supplier.update", "Supplier update", "সরবরাহকারী আপডেট"},
    {"product.create", "New product", "নতুন পণ্য"},
    {"product.update", "Product update", "পণ্য আপডেট"},
    {"product_unit.receive", "Serial/IMEI intake", "সিরিয়াল/IMEI গ্রহণ"},
    {"stock_movements", "Stock movements", "স্টক পরিবর্তন"},
    {"batch_receipt.finalize", "Receipt finalized", "গ্রহণ চূড়ান্ত"},
    {"stock_transfer.send", "Transfer sent", "স্থানান্তর পাঠানো"},
    {"stock_transfer.receive", "Transfer received", "স্থানান্তর গ্রহণ"},
    {"stock_transfer.cancel", "Transfer cancelled", "স্থানান্তর বাতিল"},
};

}  // namespace

QString outboxKindLabel(const QString &kind, bool bengali) {
  for (const KindLabel &label : kKindLabels) {
    if (kind == QLatin1String(label.kind)) return QString::fromUtf8(bengali ? label.bn : label.en);
  }
  // An unknown kind is tidied but not translated, so it reads the same in both languages:
  // "stock_count.adjust" would become "Stock count adjust".
  QString spaced = kind;
  spaced.replace(QLatin1Char('.'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
  // Trimmed after the replacing, so a leading "_" does not leave a space where the capital should
  // go. A kind of only dots and underscores ends up empty here and takes the generic word below.
  spaced = spaced.trimmed();
  if (spaced.isEmpty()) return trEnBn(bengali, QStringLiteral("Change"), QStringLiteral("পরিবর্তন"));
  return spaced.left(1).toUpper() + spaced.mid(1);
}

}  // namespace tavro
