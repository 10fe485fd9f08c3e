/*
 * Lays a sale out as the fixed-width lines and QR payload of a ReceiptDoc, in English or Bengali.
 * buildReceipt creates a ReceiptWriter for a single call, and its build method runs the sections
 * in printed order, each appending to one shared list. The order matters for more than looks:
 * items collects the VAT rates that totals needs for its label, and totals works out the charged
 * sum that emi divides. Totals stored with the sale take precedence over the cart's own subtotal,
 * discount, VAT and total. The sections themselves decide whether they have anything to print.
 */
#include "tavrolinde_mobile/src/hardware/printer/sale_receipt.h"

#include "tavrolinde_mobile/src/hardware/printer/khata_block.h"
#include "tavrolinde_mobile/src/pos/receipt_text_layout.h"
#include "tavrolinde_mobile/src/pos/cart_totals.h"
#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_mobile/src/pos/provisional_sale_number.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/util/whatsapp.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QSet>

namespace tavro {

namespace sale_receipt_detail {

using namespace receipt_layout;

QString refundMethodLabel(PaymentKind kind, bool bn) {
  switch (kind) {
    case PaymentKind::cash: return bn ? QStringLiteral("নগদে ফেরত") : QStringLiteral("Refunded in cash");
    case PaymentKind::bkash: return bn ? QStringLiteral("bKash-এ ফেরত") : QStringLiteral("Refunded via bKash");
    case PaymentKind::nagad: return bn ? QStringLiteral("Nagad-এ ফেরত") : QStringLiteral("Refunded via Nagad");
    case PaymentKind::card: return bn ? QStringLiteral("কার্ডে ফেরত") : QStringLiteral("Refunded to card");
    case PaymentKind::bank: return bn ? QStringLiteral("ব্যাংকে ফেরত") : QStringLiteral("Refunded to bank");
    // Leaves the switch for the shared return below, which also covers a value outside the
    // enumeration.
    case PaymentKind::onAccount: break;
  }
  return bn ? QStringLiteral("খাতায় জমা") : QStringLiteral("Credited to account (due)");
}

// Builds the receipt's lines in order.
class ReceiptWriter {
 public:
  // Keeps a reference to the input, which must therefore outlive the writer. The language is
  // matched by prefix, so "bn" and "bn-BD" both give Bengali. A missing customer becomes an empty
  // string, and later sections test only for that.
  explicit ReceiptWriter(const SaleReceiptInput &input)
      : in_(input),
        bn_(input.languageCode.startsWith(QLatin1String("bn"))),
        cols_(ReceiptWidthChars::cols(input.width)),
        customer_(input.customer ? sanitizeForEscPos(trimText(*input.customer)) : QString()) {}

  ReceiptDoc build() {
    // Prepared before any section runs, because both identity and footer print the number. The
    // WhatsApp link in footer is built from the sale number as given, not from this printed form.
    printedNo_ = sanitizeForEscPos(in_.isProvisional ? provisionalPrintedSaleNo(in_.saleNo) : in_.saleNo);
    time_ = toDhaka(in_.createdAt);
    header();
    identity();
    banner();
    items();
    totals();
    payments();
    emi();
    khata();
    rule();
    note();
    footer();
    ReceiptDoc doc;
    doc.width = in_.width;
    doc.lines = lines_;
    doc.qrUrl = qrUrl_;
    return doc;
  }

 private:
  // Both texts are decoded as UTF-8, since the English ones hold em dashes too.
  QString tr(const char *en, const char *bengali) const {
    return bn_ ? QString::fromUtf8(bengali) : QString::fromUtf8(en);
  }
  // Used for the amounts in the item list, while money serves the totals, payments and
  // instalments. They differ only in the last flag passed to receiptMoneyText.
  QString item(qint64 minor) const { return receiptMoneyText(minor, bn_, false); }
  QString money(qint64 minor) const { return receiptMoneyText(minor, bn_, true); }
  void add(const QString &line) { lines_.append(line); }
  void add(const QStringList &lines) { lines_.append(lines); }
  void centred(const QString &text) { add(center(text, cols_)); }
  void rule() { add(QString(cols_, QLatin1Char('-'))); }
  void doubleRule() { add(QString(cols_, QLatin1Char('='))); }
  // Takes a pointer to member so that one helper reads any plain text field of the branch, and
  // answers an empty string when there is no branch. The header title and the footer text are
  // optional fields and are read separately.
  QString branchText(const QString BranchContext::*field) const {
    return in_.branch ? sanitizeForEscPos(trimText(*in_.branch.*field)) : QString();
  }

  void header() {
    const QString head = in_.branch && in_.branch->headerTitle ? sanitizeForEscPos(trimText(*in_.branch->headerTitle)) : QString();
    if (!head.isEmpty()) centred(head);
    const QString business = branchText(&BranchContext::businessName);
    // The brand name stands in when the branch is missing or has no business name, so the line is
    // printed either way.
    centred(business.isEmpty() ? sanitizeForEscPos(in_.brandName) : business);
    const QString address = branchText(&BranchContext::address);
    if (!address.isEmpty()) {
      // Wrapped first and centred piece by piece, so continuation lines are centred as well.
      for (const QString &line : wrap(address, cols_)) centred(line);
    }
    // "Mushak 6.3" is the VAT invoice: only a pharmacy registered for VAT may print it.
    centred(printsVatInvoiceTitle(in_.isPharmacy, in_.standing) ? tr("Mushak 6.3 - VAT Receipt", "মূসক ৬.৩")
                                                                : tr("Sales Receipt", "বিক্রয় রসিদ"));
    // The two markers are independent: a reprinted provisional sale carries both.
    if (in_.isProvisional) centred(tr("*** PROVISIONAL — PENDING SYNC ***", "*** অস্থায়ী — সিঙ্ক বাকি ***"));
    if (in_.isCopy) centred(tr("*** COPY — REPRINTED ***", "*** অনুলিপি — পুনরায় ছাপা ***"));
    rule();
  }

  void identity() {
    const QString bin = branchText(&BranchContext::bin);
    // A number that isPrintableStatutoryId refuses leaves out the whole row, so no label stands
    // without its value. The TIN row follows the same rule.
    if (isPrintableStatutoryId(bin)) add(kv(tr("BIN", "বিআইএন"), bin, cols_));
    const QString tin = branchText(&BranchContext::tin);
    if (isPrintableStatutoryId(tin)) add(kv(tr("TIN", "টিআইএন"), tin, cols_));
    add(labeledRow(tr("Sale #", "বিক্রয়"), printedNo_, cols_));
    add(kv(tr("Date", "তারিখ"), fmtDate(time_), cols_));
    add(kv(tr("Time", "সময়"), fmtTime(time_), cols_));
    // A cashier name given with the sale wins over the pharmacist on duty, which is why no
    // pharmacist is passed along with it. Without one, the pharmacist and then the signed-in name
    // are tried.
    const QString cashier = in_.cashierName ? receiptCashierName(std::nullopt, *in_.cashierName)
                                            : receiptCashierName(in_.pharmacist, in_.signedInName);
    add(kv(tr("Cashier", "ক্যাশিয়ার"), sanitizeForEscPos(cashier), cols_));
  }

  void banner() {
    // At most one banner is printed, and a void outranks a refund: a voided sale with refunded
    // money shows only the void block. A refund counts as partial when money went back but the
    // sale is not marked refunded.
    if (in_.isVoided) {
      rule();
      centred(tr("*** VOIDED ***", "*** বাতিল ***"));
      // A void without a recorded reason still prints the row, with a dash in place of the reason.
      const QString reason = in_.voidReason ? sanitizeForEscPos(*in_.voidReason) : QStringLiteral("-");
      const QString line = tr("Reason", "কারণ") + QStringLiteral(": ") + reason;
      // Measured in display columns rather than characters, to match how the layout counts its
      // width.
      if (displayWidth(line) > cols_) {
        add(wrap(line, cols_));
      } else {
        add(line);
      }
      if (in_.voidedAt) {
        const QDateTime at = toDhaka(*in_.voidedAt);
        add(kv(tr("Voided at", "বাতিলের সময়"), fmtDate(at) + QLatin1Char(' ') + fmtTime(at), cols_));
      }
    } else if (!in_.isRefunded && in_.refundedMinor > 0) {
      rule();
      centred(tr("*** PARTIALLY REFUNDED ***", "*** আংশিক ফেরত ***"));
    } else if (in_.isRefunded) {
      rule();
      centred(tr("*** REFUNDED ***", "*** ফেরত দেওয়া হয়েছে ***"));
    }
  }

  // Prints each cart line as its name, then quantity, price and line total, then the VAT, and last
  // the details that identify the goods. On the way it gathers the rates that produced VAT for the
  // label in totals.
  void items() {
    rule();
    if (!customer_.isEmpty()) {
      add(kvWrapped(in_.isMotors ? tr("Buyer", "ক্রেতা") : tr("Customer", "গ্রাহক"), customer_, cols_));
      rule();
    }
    centred(tr("Items", "পণ্য"));
    // A negative default rate is shown as 0.
    const qint64 fallbackRate = qMax<qint64>(0, in_.cart.defaultVatRateBps);
    // Computed for the whole cart in one call; the results are matched to the cart lines by index.
    const QList<qint64> lineVats = computeVatLines(in_.cart.lines, in_.cart.defaultVatRateBps);
    for (qsizetype i = 0; i < in_.cart.lines.size(); ++i) {
      const CartLine &line = in_.cart.lines[i];
      // Bengali receipts fall back to the product's main name when the Bengali one is missing or
      // empty.
      QString name = bn_ && line.product.nameBn && !line.product.nameBn->isEmpty() ? *line.product.nameBn
                                                                                  : line.product.name;
      const QString variant = line.product.variantLabel ? trimText(*line.product.variantLabel) : QString();
      if (!variant.isEmpty()) name += QStringLiteral(" — ") + variant;
      add(wrap(sanitizeForEscPos(name), cols_));

      // When there is no unit price to show, the row holds just the quantity and the line total.
      const std::optional<QString> price = receiptUnitPriceText(line, [this](const Money &m) { return item(m.minor()); });
      const QString quantity = receiptQuantityText(line, bn_);
      add(lr(price ? quantity + QStringLiteral(" x ") + *price : quantity, item(line.lineTotal().minor()), cols_));

      // The rate shown is the rate the line's VAT was worked out with.
      const qint64 rate = qBound<qint64>(0, line.vatRateBps.value_or(fallbackRate), kMaxVatRateBps);
      const qint64 lineVat = lineVats.value(i);
      // A rate above zero is shown even when the line's VAT comes to nothing; the row is left out
      // only when both are zero.
      if (rate > 0 || lineVat > 0) add(lr(QStringLiteral("  VAT ") + fmtVatRate(rate), item(lineVat), cols_));
      // Only rates that produced VAT are kept, and the set merges repeats: two lines at 500 basis
      // points (5%) leave one entry, while lines at 500 and 750 leave two.
      if (lineVat > 0) vatRates_.insert(rate);

      const QString imei = line.imei ? sanitizeForEscPos(trimText(*line.imei)) : QString();
      const QString serial = line.serialNo ? sanitizeForEscPos(trimText(*line.serialNo)) : QString();
      // Goods tracked by unit take this branch even in a pharmacy, so they print no batch. A unit
      // id alone is enough to enter it, which lets the warranty print when neither number is
      // known.
      if (line.unitId || !imei.isEmpty() || !serial.isEmpty()) {
        if (!imei.isEmpty()) add(wrap(QStringLiteral("  ") + tr("IMEI", "আইএমইআই") + QStringLiteral(": ") + imei, cols_));
        if (!serial.isEmpty()) {
          const QString label = in_.isMotors ? tr("VIN/Chassis", "ভিআইএন/চেসিস") : tr("Serial", "সিরিয়াল");
          add(wrap(QStringLiteral("  ") + label + QStringLiteral(": ") + serial, cols_));
        }
        if (const std::optional<QString> window =
                warrantyWindowText(warrantyDaysForLine(line, in_.warrantyDaysByUnitId), in_.createdAt, bn_)) {
          add(wrap(QStringLiteral("  ") + tr("Warranty: ", "ওয়ারেন্টি: ") + *window, cols_));
          // Printed only below a warranty row and only for a known customer.
          if (!customer_.isEmpty()) add(wrap(QStringLiteral("  ") + tr("Warranty holder: ", "ওয়ারেন্টিধারী: ") + customer_, cols_));
        }
      } else if (in_.isPharmacy && !line.isServiceLine()) {
        // The batch and its expiry are the pharmacy's (a grocery's or a phone shop's lots mean nothing to a buyer);
        // a line taken from several lots names each, so a recall of any of them finds this customer.
        // A lot without expiry (or one whose expiry is not known here) prints none: never a made-up date.
        for (const Batch &lot : line.drawnLots.size() > 1 ? line.drawnLots : QList<Batch>{line.batch}) {
          // An empty number or a lone dash means there is no batch to name, so that lot is skipped
          // and the others still print.
          const QString number = trimText(lot.batchNo);
          if (number.isEmpty() || number == QLatin1String("-")) continue;
          QString batch = QStringLiteral("  ") + tr("Batch", "ব্যাচ") + QStringLiteral(": ") + sanitizeForEscPos(lot.batchNo);
          if (lot.expiryDate.isValid() && !lot.isNoExpiry) {
            batch += QStringLiteral(" (exp ") + fmtDate(toDhakaFixedOffset(lot.expiryDate)) + QLatin1Char(')');
          }
          add(wrap(batch, cols_));
        }
      }
    }
  }

  // Prints the sums from subtotal to net. It must run after items, which fills vatRates_, and
  // before emi, which reads total_.
  void totals() {
    const Cart &cart = in_.cart;
    const std::optional<StoredSaleTotals> &stored = in_.storedTotals;
    // A negative redemption counts as zero, so it cannot raise the total.
    const qint64 loyalty = qMax<qint64>(0, in_.loyaltyRedeemMinor);
    rule();
    add(lr(tr("Subtotal", "উপ-মোট"), money(stored ? stored->subtotalMinor : cart.subtotal().minor()), cols_));
    const qint64 discount = stored ? stored->discountMinor : cart.totalDiscount().minor();
    if (discount > 0) add(lr(tr("Discount", "ছাড়"), QStringLiteral("- ") + money(discount), cols_));
    if (cart.promoDiscount().minor() > 0) {
      add(lr(tr("Promotions", "প্রমোশন"), QStringLiteral("- ") + money(cart.promoDiscount().minor()), cols_));
    }
    if (loyalty > 0) {
      add(lr(loyaltyRedeemLabel(in_.loyaltyRedeemPoints, bn_), QStringLiteral("- ") + money(loyalty), cols_));
    }
    // VAT as sold; a rate only when every line with VAT used the same one.
    const qint64 vat = stored ? stored->vatMinor : cart.vat().minor();
    QString vatLabel = tr("VAT", "ভ্যাট");
    // One rate among the lines with VAT is named in the label. With no such line and no VAT the
    // label shows the zero rate. Otherwise, for example with lines at 500 and 750 basis points, it
    // stays a bare "VAT", because no single rate would explain the sum.
    if (vatRates_.size() == 1) {
      vatLabel += QLatin1Char(' ') + fmtVatRate(*vatRates_.cbegin());
    } else if (vatRates_.isEmpty() && vat < 1) {
      vatLabel += QLatin1Char(' ') + fmtVatRate(0);
    }
    add(lr(vatLabel, money(vat), cols_));
    doubleRule();
    // What the customer was charged: the cart total less the redeemed loyalty value.
    total_ = qMax<qint64>(0, (stored ? stored->totalMinor : cart.total().minor()) - loyalty);
    // A total of 100000 with 2500 redeemed prints 97500; a redemption larger than the total prints
    // 0.
    add(lr(tr("TOTAL", "মোট"), money(total_), cols_));
    if (in_.refundedMinor > 0) {
      QString refunded = QStringLiteral("- ") + money(in_.refundedMinor);
      if (in_.refundMethod) refunded += QStringLiteral("  ") + refundMethodLabel(*in_.refundMethod, bn_);
      add(lr(tr("Refunded", "ফেরত"), refunded, cols_));
      // Held at zero when the refunds exceed what was charged.
      add(lr(tr("Net", "নিট"), money(qMax<qint64>(0, total_ - in_.refundedMinor)), cols_));
    }
  }

  void payments() {
    doubleRule();
    if (in_.depositSettledMinor > 0) {
      add(lr(tr("Booking deposit", "বুকিং জমা"), money(in_.depositSettledMinor), cols_));
    }
    for (const Payment &payment : in_.payments) {
      // Cash shows what was handed over, then the change given back; the two tell the sale's cash between them.
      const std::optional<Money> change = payment.changeDue();
      // A change row needs a positive change and a recorded tendered sum. With 50000 tendered and
      // a change of 5000, the payment row shows 50000 and the next row 5000; in the other cases
      // the payment's own amount is shown.
      const bool withChange = change && change->minor() >= 1 && payment.tendered;
      add(lr(paymentKindReceiptLabel(payment.kind, bn_), money(withChange ? payment.tendered->minor() : payment.amount.minor()), cols_));
      if (payment.txnRef) add(QStringLiteral("  ref: ") + sanitizeForEscPos(*payment.txnRef));
      if (withChange) add(lr(tr("Change", "ফেরত"), money(change->minor()), cols_));
    }
  }

  // Divides total_, the sum after loyalty, so totals must have run before it.
  void emi() {
    if (!in_.emiPlan) return;
    // The down payment shown is capped at the total: a plan asking 50000 on a sale of 30000 shows
    // 30000.
    const qint64 down = qMin(total_, in_.emiPlan->downPaymentPaisa);
    const qint64 monthly = in_.emiPlan->monthlyMinor(total_);
    rule();
    add(tr("EMI PLAN", "কিস্তি প্ল্যান (EMI)"));
    const QString months = QString::number(in_.emiPlan->months);
    add(lr(months + tr(" months", " মাস"), money(monthly) + tr("/mo", "/মাস"), cols_));
    if (down > 0) add(lr(tr("Down payment", "ডাউন পেমেন্ট"), money(down), cols_));
  }

  void khata() {
    if (!in_.khata) return;
    const KhataReceiptSnapshot &k = *in_.khata;
    // The block is laid out elsewhere; the callback gives its amounts the same money format as the
    // totals above.
    const QStringList block = buildKhataBlock(k.asOfText ? std::optional(sanitizeForEscPos(*k.asOfText)) : std::nullopt,
                                              k.balanceAfterMinor, k.chargedMinor, cols_, k.showBalance,
                                              khataLabels(in_.languageCode), [this](qint64 m) { return money(m); });
    // An empty block ends the section, so the customer row below never prints without it.
    if (block.isEmpty()) return;
    add(block);
    // Named above the items already when the receipt knows its customer.
    const QString customer = sanitizeForEscPos(trimText(k.customerName));
    if (!customer.isEmpty() && customer_.isEmpty()) add(kvWrapped(tr("Customer", "গ্রাহক"), customer, cols_));
  }

  void note() {
    const std::optional<QString> note = normalizeReceiptNote(in_.saleComment);
    const QString text = note ? sanitizeForEscPos(trimText(*note)) : QString();
    // Without a note nothing is added, and the rule that build drew beforehand is the only one
    // above the footer. With a note, a second rule closes it.
    if (text.isEmpty()) return;
    add(receiptNoteLabels(in_.languageCode).lineLabel);
    add(wrap(QStringLiteral("  ") + text, cols_));
    rule();
  }

  // Prints the closing text, the sale number again and the caption for the QR code. The branch's
  // own footer gives way to the status on a voided or fully refunded sale; a partly refunded one
  // keeps it.
  void footer() {
    if (in_.isVoided) {
      centred(tr("*** VOIDED ***", "*** বাতিল ***"));
    } else if (in_.isRefunded) {
      centred(tr("*** REFUNDED ***", "*** ফেরত দেওয়া হয়েছে ***"));
    } else {
      const QString footer =
          in_.branch && in_.branch->footerText ? sanitizeForEscPos(trimText(*in_.branch->footerText)) : QString();
      if (footer.isEmpty()) {
        centred(tr("Thank you", "ধন্যবাদ"));
      } else {
        for (const QString &line : wrap(footer, cols_)) centred(line);
      }
    }
    centred(printedNo_);
    if (in_.isProvisional) {
      // Only a VAT invoice has a Mushak number to wait for.
      centred(printsVatInvoiceTitle(in_.isPharmacy, in_.standing)
                  ? tr("Reprint after sync for final Mushak no.", "সিঙ্ক হলে পুনরায় ছাপুন")
                  : tr("Reprint after sync for final sale no.", "সিঙ্ক হলে পুনরায় ছাপুন"));
    }
    // The online receipt comes first and the WhatsApp link is only the fallback, since a document
    // carries one QR payload.
    const QString publicUrl = in_.publicReceiptUrl ? trimText(*in_.publicReceiptUrl) : QString();
    if (!publicUrl.isEmpty()) {
      rule();
      centred(tr("Scan to view your receipt online", "অনলাইনে আপনার রসিদ দেখতে স্ক্যান করুন"));
      qrUrl_ = publicUrl;
    } else {
      std::optional<QStringView> phone;
      // The view refers to the input's own string, which stays valid because the input outlives
      // the writer.
      if (in_.whatsAppNumber) phone = QStringView(*in_.whatsAppNumber);
      const std::optional<QString> link = buildReceiptQrUrl(in_.saleNo, in_.workspaceSlug, phone);
      // When no link can be built, the rule and the caption are left out together with the code.
      if (link) {
        rule();
        centred(tr("Scan to get this receipt on WhatsApp", "হোয়াটসঅ্যাপে রসিদ পেতে স্ক্যান করুন"));
        qrUrl_ = *link;
      }
    }
    // Blank lines at the end of the document, in addition to the feed that renderEscPos sends
    // before the cut.
    add({QString(), QString(), QString()});
  }

  const SaleReceiptInput &in_;
  const bool bn_;
  const int cols_;
  const QString customer_;
  QString printedNo_;
  QDateTime time_;
  // In minor units, after loyalty and before refunds; zero until totals has run.
  qint64 total_ = 0;
  QSet<qint64> vatRates_;
  QStringList lines_;
  QString qrUrl_;
};

}  // namespace sale_receipt_detail

// Prefers the pharmacist on duty, then the signed-in name, then a dash, so the cashier row is
// never blank.
QString receiptCashierName(const std::optional<PharmacistSession> &pharmacist, const QString &signedInName) {
  const QString onDuty = pharmacist ? trimText(pharmacist->displayName) : QString();
  if (!onDuty.isEmpty()) return onDuty;
  const QString signedIn = trimText(signedInName);
  return signedIn.isEmpty() ? QStringLiteral("-") : signedIn;
}

// The writer lives only for this expression, so its reference to the input cannot dangle.
ReceiptDoc buildReceipt(const SaleReceiptInput &input) { return sale_receipt_detail::ReceiptWriter(input).build(); }

// Name and phone are joined by a middle dot when both are present; either one alone stands without
// it, and an empty pair gives no text at all.
std::optional<QString> receiptPartyText(const QString &name, const QString &phone) {
  QStringList parts;
  for (const QString &part : {trimText(name), trimText(phone)}) {
    if (!part.isEmpty()) parts.append(part);
  }
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(QStringLiteral(" · "));
}

}  // namespace tavro
