/*
 * Builds the plain-text receipt and the small texts that receipts share: tender names, money,
 * quantities, notes and warranty dates. The receipt is assembled top to bottom in one string, with
 * the language and the VAT title settled first because later rows depend on them. Dates go through
 * the fixed Dhaka shift in receipt_layout, so the device's time zone does not alter them. Nothing
 * here keeps state between calls except a compiled pattern for cleaning notes.
 */
#include "tavrolinde_mobile/src/pos/receipt_text.h"

#include "tavrolinde_mobile/src/pos/khata_rows.h"
#include "tavrolinde_mobile/src/pos/receipt_text_layout.h"
#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/pack_text.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QRegularExpression>

namespace tavro {

bool printsVatInvoiceTitle(bool isPharmacy, const TaxInvoiceStanding &standing) {
  return isPharmacy &&
         taxInvoiceClaimAllowed(standing.bin, standing.identityConfirmedAt, standing.tin, standing.vatPercentage);
}

QString paymentKindReceiptLabel(PaymentKind kind, bool bengali) {
  switch (kind) {
    case PaymentKind::cash: return bengali ? QStringLiteral("নগদ") : QStringLiteral("Cash");
    case PaymentKind::bkash: return QStringLiteral("bKash");
    case PaymentKind::nagad: return QStringLiteral("Nagad");
    case PaymentKind::card: return bengali ? QStringLiteral("কার্ড") : QStringLiteral("Card");
    case PaymentKind::bank: return bengali ? QStringLiteral("ব্যাংক ট্রান্সফার") : QStringLiteral("Bank transfer");
    // Leaves the switch for the shared return below, which also answers for a value outside the
    // listed kinds.
    case PaymentKind::onAccount: break;
  }
  return bengali ? QStringLiteral("বাকি (খাতা)") : QStringLiteral("On account (due)");
}

QString receiptMoneyText(qint64 minor, bool bengali, bool withSymbol) {
  MoneyFormatOptions options;
  options.locale = bengali ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  options.showDecimal = true;
  options.showSymbol = withSymbol;
  return Money(minor).format(options);
}

QString receiptQuantityText(const CartLine &line, bool bengali) {
  // A weight is printed only when it is at least 1 and has a unit. A line with a zero weight or no
  // unit falls through to the plain count.
  if (line.qtyMilli && *line.qtyMilli >= 1 && line.uom) {
    return formatWeightMilli(*line.qtyMilli, *line.uom, bengali) + QLatin1Char(' ') + *line.uom;
  }
  std::optional<QString> unit = line.soldUom;
  // An explicit sold unit wins over the loose piece. A line with neither a sold unit nor the loose
  // mark keeps `unit` empty and prints the bare number.
  if (!unit && line.isLoose) unit = looseUnitLabelForForm(line.product.form).value_or(line.product.uom);
  QString text = QString::number(line.qty);
  if (unit) text += QLatin1Char(' ') + unitWordForCount(line.qty, *unit, bengali);
  return text;
}

QString loyaltyRedeemLabel(qint64 points, bool bengali) {
  return (bengali ? QStringLiteral("লয়্যালটি রিডিম (%1 পয়েন্ট)") : QStringLiteral("Loyalty redeem (%1 pts)")).arg(points);
}

QString buildReceiptText(const ReceiptTextInput &input) {
  // A prefix test, so "bn" and "bn_BD" both give Bengali; any other code, an empty one included,
  // gives English.
  const bool bn = input.languageCode.startsWith(QLatin1String("bn"));
  const auto tr = [bn](const char *en, const char *bengali) {
    return bn ? QString::fromUtf8(bengali) : QString::fromUtf8(en);
  };
  // Also handed to buildKhataRows below, so the khata block formats its amounts like the rest of
  // the receipt.
  const auto money = [bn](qint64 minor) { return receiptMoneyText(minor, bn, true); };
  const bool vatReceipt = printsVatInvoiceTitle(input.isPharmacy, input.standing);
  const Cart &cart = input.cart;
  // A negative redeemed value counts as 0, so it can neither print a row nor raise the total. With
  // a cart total of 50,000 and 2,000 redeemed, the Total row shows 48,000 minor units; a
  // redemption larger than the cart total stops at 0.
  const qint64 loyalty = qMax<qint64>(0, input.loyaltyRedeemMinor);

  QString out;
  const auto line = [&out](const QString &text) { out += text + QLatin1Char('\n'); };
  line(input.businessName);
  line(vatReceipt ? tr("Mushak 6.3 Receipt", "মূসক ৬.৩ রসিদ") : tr("Sales Receipt", "বিক্রয় রসিদ"));
  line(tr("Sale", "বিক্রয়") + QStringLiteral(" #") + input.saleNo);
  const QDateTime dhaka = receipt_layout::toDhakaFixedOffset(input.createdAt);
  line(tr("Date", "তারিখ") + QStringLiteral(": ") + receipt_layout::fmtDate(dhaka) + QLatin1Char(' ') +
       receipt_layout::fmtTime(dhaka));
  line(QString());

  for (const CartLine &item : cart.lines) {
    const QString name =
        bn && item.product.nameBn && !item.product.nameBn->isEmpty() ? *item.product.nameBn : item.product.name;
    line(name + QStringLiteral(" ×") + receiptQuantityText(item, bn) + QStringLiteral(" — ") + money(item.lineTotal().minor()));
  }
  line(QString());

  line(tr("Subtotal", "উপ-মোট") + QStringLiteral(": ") + money(cart.subtotal().minor()));
  if (cart.totalDiscount().minor() > 0) {
    line(tr("Discount", "ছাড়") + QStringLiteral(": - ") + money(cart.totalDiscount().minor()));
  }
  if (cart.promoDiscount().minor() > 0) {
    line(tr("Promotions", "প্রমোশন") + QStringLiteral(": - ") + money(cart.promoDiscount().minor()));
  }
  if (loyalty > 0) {
    line(loyaltyRedeemLabel(input.loyaltyRedeemPoints, bn) + QStringLiteral(": - ") + money(loyalty));
  }
  // Under the VAT invoice title the VAT row is printed even at zero; a plain sales receipt shows
  // it only when there is VAT.
  if (vatReceipt || cart.vat().minor() > 0) line(tr("VAT", "ভ্যাট") + QStringLiteral(": ") + money(cart.vat().minor()));
  // What the sale charged: the cart total less the redeemed loyalty value.
  line(tr("Total", "মোট") + QStringLiteral(": ") + money(qMax<qint64>(0, cart.total().minor() - loyalty)));

  if (!input.payments.isEmpty()) {
    line(QString());
    for (const Payment &payment : input.payments) {
      line(paymentKindReceiptLabel(payment.kind, bn) + QStringLiteral(": ") + money(payment.amount.minor()));
    }
  }

  // A sale may carry several on-account payments, so they are summed before the khata rows are
  // built. Other tenders do not count toward this amount.
  qint64 charged = 0;
  for (const Payment &payment : input.payments) {
    if (payment.kind == PaymentKind::onAccount) charged += payment.amount.minor();
  }
  const KhataLabels labels = khataLabels(input.languageCode);
  const QList<KhataRow> rows = buildKhataRows(input.khataAsOf, input.khataBalanceAfterMinor, charged, labels, money);
  // Without rows the whole block goes, its blank line and title included.
  if (!rows.isEmpty()) {
    line(QString());
    line(labels.title);
    for (const KhataRow &row : rows) {
      // A row without a value prints its label alone, and its sign is dropped too.
      line(row.value ? row.label + QStringLiteral(": ") + row.sign + *row.value : row.label);
    }
  }

  if (input.liveInvoiceUrl && !input.liveInvoiceUrl->isEmpty()) {
    line(QString());
    line(tr("View live invoice:", "লাইভ ইনভয়েস দেখুন:"));
    line(*input.liveInvoiceUrl);
  }
  line(QString());
  line(bn ? QStringLiteral("ধন্যবাদ! • Thank you!") : QStringLiteral("Thank you! • ধন্যবাদ!"));

  // Every row ends in a line feed, the closing thanks as well; this takes the last one off again.
  qsizetype end = out.size();
  while (end > 0 && out[end - 1].isSpace()) --end;
  out.truncate(end);
  return out;
}

std::optional<QString> normalizeReceiptNote(const std::optional<QString> &note) {
  if (!note) return std::nullopt;
  QString text = *note;
  // Controls become spaces before white space is collapsed, so a line break between two words
  // still separates them: "a", two line feeds, "b" ends as "a b".
  for (QChar &c : text) {
    const char16_t u = c.unicode();
    if (u <= 0x1F || (u >= 0x7F && u <= 0x9F)) c = QLatin1Char(' ');
  }
  static const QRegularExpression whiteRun(QString::fromLatin1(kUnicodeWhiteSpaceClass) + QStringLiteral("+"));
  text = trimText(text.replace(whiteRun, QStringLiteral(" ")));
  if (text.isEmpty()) return std::nullopt;
  // The length is measured after collapsing, so extra spaces do not use up the 200 units. The
  // second trim is needed because the cut can fall right after a space.
  if (text.size() > 200) text = trimText(cutToUtf16Length(text, 200));
  if (text.isEmpty()) return std::nullopt;
  return text;
}

ReceiptNoteLabels receiptNoteLabels(const QString &languageCode) {
  if (languageCode.startsWith(QLatin1String("bn"))) return {QStringLiteral("নোট:"), QStringLiteral("নোট")};
  return {QStringLiteral("Note:"), QStringLiteral("Note")};
}

std::optional<QString> warrantyUntilDhaka(qint64 warrantyDays, const QDateTime &soldAt) {
  if (warrantyDays < 1) return std::nullopt;
  // The shift to Dhaka comes before the days are added, since it can change the date. A sale at
  // 20:00 UTC on 31 January is already 1 February in Dhaka, so a one-day warranty runs until
  // 02-02.
  const QDateTime until = receipt_layout::toDhakaFixedOffset(soldAt).addDays(warrantyDays);
  return receipt_layout::fmtDateDmy(until);
}

std::optional<QString> warrantyWindowText(std::optional<qint64> warrantyDays, const QDateTime &soldAt, bool bengali) {
  // The same limit as in warrantyUntilDhaka, so past this point that call returns a date and the
  // empty fallback is not used.
  if (!warrantyDays || *warrantyDays < 1) return std::nullopt;
  const QString until = warrantyUntilDhaka(*warrantyDays, soldAt).value_or(QString());
  if (bengali) return QStringLiteral("%1 দিন (%2 পর্যন্ত)").arg(*warrantyDays).arg(until);
  return QStringLiteral("%1 days (until %2)").arg(*warrantyDays).arg(until);
}

}  // namespace tavro
