/*
 * Turns the status values and text codes of an online order into what the order screens show:
 * labels in two languages, pill colours, the status moves on offer and formatted amounts.
 * wordsOf() is the single table behind a status's badge label, action label and colours, so a
 * change there reaches all three. Payment statuses keep their label and their colours in two
 * separate switches, which have to be changed together. The badge widgets add no logic of their
 * own and only combine a label, a look and the shared font.
 */
#include "tavrolinde_mobile/src/screens/orders/order_badges_p.h"
#include "tavrolinde_mobile/src/l10n/wire_labels.h"

#include "tavrolinde_mobile/src/util/whatsapp.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFont>

namespace tavro {

namespace order_badges_detail {

// The text fields point at string literals, which last as long as the program, so the struct can
// be returned and copied by value. pick() decodes them as UTF-8.
struct StatusWords {
  const char *badgeEn;
  const char *badgeBn;
  const char *actionEn;
  const char *actionBn;
  ColorToken fg;
  ColorToken bg;
};

StatusWords wordsOf(OrderStatus status) {
  // There is no default case, which lets a compiler warn when a new status is not handled.
  // Refunded leaves by break, so the return below also covers a value outside the enum, which then
  // reads as refunded.
  switch (status) {
    // Placed repeats its badge words as its action, since offeredOrderTargets() never lists it as
    // a target. Compare cancelled, with "Cancelled" on the badge and "Cancel order" on the button.
    case OrderStatus::placed: return {"Placed", "গৃহীত", "Placed", "গৃহীত", ColorToken::infoStrong, ColorToken::infoSubtle};
    case OrderStatus::validated:
      return {"Validated", "যাচাইকৃত", "Mark validated", "যাচাইকৃত করুন", ColorToken::infoStrong, ColorToken::infoSubtle};
    case OrderStatus::preparing:
      return {"Preparing", "প্রস্তুত হচ্ছে", "Mark preparing", "প্রস্তুত শুরু করুন", ColorToken::warningStrong, ColorToken::warningSubtle};
    case OrderStatus::outForDelivery:
      return {"Out for delivery", "ডেলিভারির পথে", "Out for delivery", "ডেলিভারিতে পাঠান", ColorToken::warningStrong, ColorToken::warningSubtle};
    case OrderStatus::delivered:
      return {"Delivered", "ডেলিভারি হয়েছে", "Mark delivered", "ডেলিভারি সম্পন্ন করুন", ColorToken::successStrong, ColorToken::successSubtle};
    case OrderStatus::cancelled:
      return {"Cancelled", "বাতিল", "Cancel order", "অর্ডার বাতিল করুন", ColorToken::dangerStrong, ColorToken::dangerSubtle};
    case OrderStatus::refunded: break;
  }
  return {"Refunded", "ফেরত দেওয়া হয়েছে", "Refund", "ফেরত দিন", ColorToken::dangerStrong, ColorToken::dangerSubtle};
}

QString pick(bool bn, const char *en, const char *bnText) { return bn ? QString::fromUtf8(bnText) : QString::fromUtf8(en); }


}  // namespace order_badges_detail

namespace obd = order_badges_detail;

QString orderStatusLabel(OrderStatus status, bool bengali) {
  const obd::StatusWords words = obd::wordsOf(status);
  return obd::pick(bengali, words.badgeEn, words.badgeBn);
}

QString orderStatusActionLabel(OrderStatus status, bool bengali) {
  const obd::StatusWords words = obd::wordsOf(status);
  return obd::pick(bengali, words.actionEn, words.actionBn);
}

QString paymentStatusLabel(OrderPaymentStatus status, bool bengali) {
  // Built like wordsOf(): refunded, and a value outside the enum, reach the return after the
  // switch.
  switch (status) {
    case OrderPaymentStatus::pending: return obd::pick(bengali, "Pending", "বাকি");
    case OrderPaymentStatus::paid: return obd::pick(bengali, "Paid", "পরিশোধিত");
    case OrderPaymentStatus::failed: return obd::pick(bengali, "Failed", "ব্যর্থ");
    case OrderPaymentStatus::refunded: break;
  }
  return obd::pick(bengali, "Refunded", "ফেরত দেওয়া হয়েছে");
}

QString orderSourceLabel(const QString &source, bool bengali) {
  if (source == QLatin1String("storefront")) return obd::pick(bengali, "Website", "ওয়েবসাইট");
  if (source == QLatin1String("pos")) return obd::pick(bengali, "Counter", "কাউন্টার");
  if (source == QLatin1String("app")) return obd::pick(bengali, "App", "অ্যাপ");
  // Never the code as written: an unknown source or way of handing over reads as a neutral word.
  if (source.trimmed().isEmpty()) return QString::fromUtf8("—");
  // The codes match exactly, case included, so "POS" ends up here, while a source of spaces alone
  // has already been given the dash.
  return obd::pick(bengali, "Other source", "অন্য উৎস");
}

QString paymentMethodLabel(const QString &method, bool bengali) {
  if (method.isEmpty()) return QString::fromUtf8("—");
  if (method == QLatin1String("cod")) return obd::pick(bengali, "Cash on delivery", "ক্যাশ অন ডেলিভারি");
  // bKash and Nagad are the names of services and read the same in both languages.
  if (method == QLatin1String("bkash")) return QStringLiteral("bKash");
  if (method == QLatin1String("nagad")) return QStringLiteral("Nagad");
  if (method == QLatin1String("cash")) return obd::pick(bengali, "Cash", "নগদ টাকা");
  if (method == QLatin1String("card")) return obd::pick(bengali, "Card", "কার্ড");
  return wirePaymentMethodLabel(method, bengali);
}

QString fulfillmentLabel(const QString &type, bool bengali) {
  if (type == QLatin1String("delivery")) return obd::pick(bengali, "Delivery", "ডেলিভারি");
  if (type == QLatin1String("pickup")) return obd::pick(bengali, "Pickup", "দোকান থেকে সংগ্রহ");
  if (type.trimmed().isEmpty()) return QString::fromUtf8("—");
  return obd::pick(bengali, "Other handover", "অন্যভাবে হস্তান্তর");
}

QList<OrderStatus> offeredOrderTargets(OrderStatus current) {
  using S = OrderStatus;
  // Steps can be skipped early on only: placed may go straight to preparing and validated straight
  // to out for delivery, but delivered is reached from out for delivery alone. Refunded gives an
  // empty list, and the detail screen then leaves out its status card.
  switch (current) {
    case S::placed: return {S::validated, S::preparing, S::cancelled, S::refunded};
    case S::validated: return {S::preparing, S::outForDelivery, S::cancelled, S::refunded};
    case S::preparing: return {S::outForDelivery, S::cancelled, S::refunded};
    case S::outForDelivery: return {S::delivered, S::cancelled, S::refunded};
    case S::delivered:
    case S::cancelled: return {S::refunded};
    case S::refunded: break;
  }
  return {};
}

bool isDestructiveOrderTarget(OrderStatus target) { return target == OrderStatus::cancelled || target == OrderStatus::refunded; }

QString orderMoney(qint64 minor, bool bengali) {
  MoneyFormatOptions options;
  options.locale = bengali ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  return Money(minor).format(options);
}

// Encoding keeps a slash or question mark inside the id from being read as part of the path: "a/b"
// becomes "a%2Fb".
QString orderDetailLocation(const QString &id) { return QStringLiteral("/home/orders/") + encodeUriComponent(id); }

TokenPill::Look orderStatusLook(OrderStatus status) {
  const obd::StatusWords words = obd::wordsOf(status);
  return {QString(), words.fg, words.bg};
}

TokenPill::Look paymentStatusLook(OrderPaymentStatus status) {
  switch (status) {
    case OrderPaymentStatus::pending: return {QString(), ColorToken::warningStrong, ColorToken::warningSubtle};
    case OrderPaymentStatus::paid: return {QString(), ColorToken::successStrong, ColorToken::successSubtle};
    // Failed and refunded share the danger colours, so on the pill only the label tells them
    // apart.
    case OrderPaymentStatus::failed:
    case OrderPaymentStatus::refunded: break;
  }
  return {QString(), ColorToken::dangerStrong, ColorToken::dangerSubtle};
}

QFont orderBadgeFont() {
  QFont font = kitFont(kitTextTheme().labelSmall, 600);
  // setBold(true) sets the weight to QFont::Bold, whatever weight the font had from the line
  // above.
  font.setBold(true);
  return font;
}

// Status and language are read once, here. A badge does not follow later changes; the detail
// screen makes new ones on each rebuild.
OrderStatusBadge::OrderStatusBadge(OrderStatus status, bool bengali, QWidget *parent) : TokenPill(parent) {
  setObjectName(QStringLiteral("order-status-badge"));
  setText(orderStatusLabel(status, bengali));
  setLook(orderStatusLook(status));
  setFont(orderBadgeFont());
}

PaymentStatusBadge::PaymentStatusBadge(OrderPaymentStatus status, bool bengali, QWidget *parent) : TokenPill(parent) {
  setObjectName(QStringLiteral("order-payment-badge"));
  setText(paymentStatusLabel(status, bengali));
  setLook(paymentStatusLook(status));
  setFont(orderBadgeFont());
}

}  // namespace tavro
