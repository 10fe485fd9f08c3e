/*
 * Translates the codes on a stock movement into English or Bengali text and into a route to the
 * document behind it. fromJson collects the fields, movementReasonDisplay looks the codes up in
 * two fixed tables and picks reference and note, and oneLine joins the result. A code without a
 * table entry is still shown, reworded from its own letters, so an unfamiliar code stays readable.
 * Nothing is kept between calls except the tables and one compiled pattern.
 */
#include "tavrolinde_mobile/src/pos/movement_reasons.h"

#include "tavrolinde_mobile/src/util/friendly_id.h"
#include "tavrolinde_shared/src/tokens/app_language.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <array>

namespace tavro {

namespace movement_reasons_detail {

// Keys are ASCII and compared as Latin-1; the label texts are UTF-8 and must go through
// QString::fromUtf8, or the Bengali would come out garbled.
struct Label {
  const char *key;
  const char *en;
  const char *bn;
};

// Matching is exact and case-sensitive and the first hit wins, so a second entry with the same key
// would never be reached.
constexpr std::array kCodeLabels{
    Label{"goods_receipt", "Goods receipt", "মাল গ্রহণ"},
    Label{"sale", "Sale", "বিক্রয়"},
    Label{"sale_void", "Sale voided", "বিক্রয় বাতিল"},
    Label{"sale_void_quarantine", "Void — quarantined", "বাতিল — কোয়ারেন্টিন"},
    Label{"sale_refund", "Refund", "ফেরত"},
    Label{"sale_refund_quarantine", "Refund — quarantined", "ফেরত — কোয়ারেন্টিন"},
    Label{"refund", "Refund", "ফেরত"},
    Label{"refund_quarantine", "Refund — quarantined", "ফেরত — কোয়ারেন্টিন"},
    Label{"stock_take", "Stock take", "স্টক গণনা"},
    Label{"transfer_in", "Transfer in", "ট্রান্সফার ইন"},
    Label{"transfer_out", "Transfer out", "ট্রান্সফার আউট"},
    Label{"transfer_cancel", "Transfer cancelled", "ট্রান্সফার বাতিল"},
    Label{"distribution_in", "Distribution in", "বিতরণ ইন"},
    Label{"distribution_out", "Distribution out", "বিতরণ আউট"},
    Label{"supplier_return", "Supplier return", "সরবরাহকারীকে ফেরত"},
    Label{"supplier_return_reopen", "Supplier return reopened", "সরবরাহকারী ফেরত পুনরায় খোলা"},
    Label{"order_reservation", "Reserved for order", "অর্ডারের জন্য সংরক্ষিত"},
    Label{"order_release", "Order reservation released", "অর্ডার সংরক্ষণ মুক্ত"},
    Label{"order_sale", "Order fulfilled", "অর্ডার সম্পন্ন"},
    Label{"opening_stock", "Opening stock", "প্রারম্ভিক স্টক"},
    Label{"manual_batch", "Batch added by hand", "হাতে যোগ করা ব্যাচ"},
    Label{"adjust", "Manual adjustment", "হাতে সমন্বয়"},
    Label{"write_off", "Write-off", "রাইট-অফ"},
    Label{"written_off", "Written off", "রাইট-অফ করা"},
    Label{"unit_receive", "Unit received", "ইউনিট গ্রহণ"},
    Label{"trade_in", "Trade-in", "ট্রেড-ইন"},
    Label{"trade_in_void", "Trade-in voided", "ট্রেড-ইন বাতিল"},
    Label{"serialize_conversion", "Converted to serialized", "সিরিয়ালাইজড রূপান্তর"},
    Label{"unit_purge", "Deleted (wrong entry)", "মুছে ফেলা (ভুল এন্ট্রি)"},
    Label{"unit_purge_reverted", "Delete reversed", "মুছে ফেলা বাতিল"},
};

// Used only for the sub-reason of the code write_off; under another code the same word goes
// through humanizeReasonToken.
constexpr std::array kWriteOffLabels{
    Label{"spoiled", "Spoiled", "নষ্ট"},   Label{"damaged", "Damaged", "ক্ষতিগ্রস্ত"},
    Label{"expired", "Expired", "মেয়াদোত্তীর্ণ"}, Label{"stolen", "Stolen", "চুরি"},
    Label{"lost", "Lost", "হারানো"},       Label{"other", "Other", "অন্যান্য"},
};

template <std::size_t N>
QString labelFrom(const std::array<Label, N> &table, bool bengali, const QString &key) {
  for (const Label &label : table) {
    if (key == QLatin1String(label.key)) {
      return trEnBn(bengali, QString::fromUtf8(label.en), QString::fromUtf8(label.bn));
    }
  }
  // An unlisted key such as "cycle_count" becomes "Cycle count", whichever language is asked for.
  return humanizeReasonToken(key);
}

std::optional<QString> nonEmpty(const std::optional<QString> &text) {
  if (!text || text->isEmpty()) return std::nullopt;
  return text;
}

std::optional<QString> textAt(const Json &object, const char *key) {
  // The type checks come first, so a null, a number or a list gives none instead of reaching get
  // with the wrong type.
  if (!object.is_object()) return std::nullopt;
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return QString::fromStdString(found->get<std::string>());
}

}  // namespace movement_reasons_detail

using namespace movement_reasons_detail;

StockMovementReason StockMovementReason::fromJson(const Json &movement) {
  // The values are matched to the fields by position, and all seven have the same type, so a
  // swapped pair would still compile.
  return StockMovementReason{textAt(movement, "reason_code"),     textAt(movement, "reason_sub"),
                             textAt(movement, "reason_ref"),      textAt(movement, "reason_ref_label"),
                             textAt(movement, "reason_ref_kind"), textAt(movement, "reason_note"),
                             textAt(movement, "reason")};
}

QString humanizeReasonToken(const QString &token) {
  static const QRegularExpression separators(QStringLiteral("[_-]+"));
  QString spaced = token;
  spaced.replace(separators, QStringLiteral(" "));
  // Separators at the ends leave spaces behind: "_stock--take_" becomes " stock take " and, once
  // trimmed, "Stock take".
  spaced = spaced.trimmed();
  if (spaced.isEmpty()) return token;
  return spaced.left(1).toUpper() + spaced.mid(1);
}

QString MovementReasonDisplay::oneLine() const {
  QStringList parts;
  if (!reasonLabel.isEmpty()) parts.append(reasonLabel);
  if (reference) parts.append(*reference);
  if (note) parts.append(*note);
  if (parts.isEmpty()) return QStringLiteral("\u2014");
  return parts.join(QStringLiteral("  \u00B7  "));
}

MovementReasonDisplay movementReasonDisplay(bool bengali, const StockMovementReason &movement) {
  MovementReasonDisplay display;
  if (const std::optional<QString> code = nonEmpty(movement.reasonCode)) {
    display.reasonLabel = labelFrom(kCodeLabels, bengali, *code);
    // A sub-reason is shown only under a code: write_off with damaged reads "Write-off — Damaged".
    // Without a code it is not shown, though its presence still holds back the older text below.
    if (const std::optional<QString> sub = nonEmpty(movement.reasonSub)) {
      const QString subLabel =
          *code == QLatin1String("write_off") ? labelFrom(kWriteOffLabels, bengali, *sub) : humanizeReasonToken(*sub);
      display.reasonLabel += QStringLiteral(" \u2014 ") + subLabel;
    }
  }
  // A label that came with the movement wins over the raw reference. A reference whose short form
  // is empty is dropped, so oneLine adds no blank part.
  if (const std::optional<QString> label = nonEmpty(movement.reasonRefLabel)) {
    display.reference = label;
  } else if (const std::optional<QString> ref = nonEmpty(movement.reasonRef)) {
    display.reference = nonEmpty(friendlyRefCode(*ref));
  }
  std::optional<QString> note = movement.reasonNote;
  // The older text stands in only when note, code and sub-reason are all absent. This tests
  // presence, not content: an empty note or code is enough to keep it out.
  if (!note && !movement.reasonCode && !movement.reasonSub) note = movement.reason;
  if (note) display.note = nonEmpty(trimText(*note));
  return display;
}

// The three kinds named here are the ones movementRefRoute can open. A new kind belongs in both,
// since either one alone gives a specific label without a route or a route under the general
// label.
QString movementRefOpenLabel(bool bengali, const std::optional<QString> &kind) {
  const QString k = kind.value_or(QString());
  if (k == QLatin1String("grn")) return trEnBn(bengali, QStringLiteral("View goods receipt"), QStringLiteral("মাল গ্রহণ দেখুন"));
  if (k == QLatin1String("order")) return trEnBn(bengali, QStringLiteral("View order"), QStringLiteral("অর্ডার দেখুন"));
  if (k == QLatin1String("supplier_return")) {
    return trEnBn(bengali, QStringLiteral("View supplier return"), QStringLiteral("সরবরাহকারী ফেরত দেখুন"));
  }
  return trEnBn(bengali, QStringLiteral("View document"), QStringLiteral("ডকুমেন্ট দেখুন"));
}

std::optional<QString> movementRefRoute(const StockMovementReason &movement) {
  const std::optional<QString> ref = nonEmpty(movement.reasonRef);
  if (!ref) return std::nullopt;
  const QString kind = movement.reasonRefKind.value_or(QString());
  QString base;
  if (kind == QLatin1String("grn")) base = QStringLiteral("/home/purchasing/receipts/");
  else if (kind == QLatin1String("order")) base = QStringLiteral("/home/orders/");
  else if (kind == QLatin1String("supplier_return")) base = QStringLiteral("/home/purchasing/supplier-returns/");
  else return std::nullopt;
  // Encoding keeps the reference a single path segment: "A/7" becomes "A%2F7". The characters in
  // the second argument are left as they are, and the result is pure ASCII, so fromLatin1 loses
  // nothing.
  return base + QString::fromLatin1(QUrl::toPercentEncoding(*ref, QByteArrayLiteral("!*'()")));
}

}  // namespace tavro
