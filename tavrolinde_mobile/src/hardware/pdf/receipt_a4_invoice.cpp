/*
 * Turns a sold cart into a printable A4 invoice in two stages. buildReceiptA4Invoice settles
 * language, fallbacks, labels, amounts and dates into the plain texts of a ReceiptA4Invoice;
 * InvoicePage then works from that struct alone and arranges the texts as layout blocks, which
 * renderReceiptA4InvoicePdf hands to the PDF writer. Between the stages an empty text or list
 * means "nothing to print", and the page drops the matching block. The page's build() fills the
 * BIN/TIN line first, because the header and the footer both read it.
 */
#include "tavrolinde_mobile/src/hardware/pdf/receipt_a4_invoice.h"

#include "tavrolinde_mobile/src/hardware/pdf/a4_blocks.h"
#include "tavrolinde_mobile/src/hardware/printer/qr_code.h"
#include "tavrolinde_mobile/src/pos/receipt_text_layout.h"
#include "tavrolinde_mobile/src/pos/cart_totals.h"
#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_mobile/src/pos/line_warranty.h"
#include "tavrolinde_mobile/src/pos/provisional_sale_number.h"
#include "tavrolinde_mobile/src/pos/receipt_text.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QSet>

namespace tavro {

// Inside pdf, so that its names serve the helpers without leaking into tavro.
namespace pdf::a4_invoice_detail {

// The one money format of the invoice: line amounts, totals and payments pass through here, and
// the khata rows get it as their formatter, so a change applies to all of them together.
QString a4Money(qint64 minor) { return receiptMoneyText(minor, false, true); }

// The rate a line's VAT was worked out with (as computeVatLines takes it).
qint64 lineVatRate(const CartLine &line, qint64 defaultRateBps) {
  // The line's own rate wins over the default, even when it is 0. A negative default counts as 0,
  // and the result is held within 0 and kMaxVatRateBps. With a default of 1500, an unset line rate
  // gives 1500, a line rate of 0 gives 0 and one of -200 gives 0.
  return qBound<qint64>(0, line.vatRateBps.value_or(qMax<qint64>(0, defaultRateBps)), kMaxVatRateBps);
}

// Gives the small text under the product name; an empty result makes itemsTable leave that text
// out with its gap. Lot B12 reads "Batch B12", and in a pharmacy with a usable expiry date "Batch
// B12, exp " followed by the date.
QString batchText(const CartLine &line, bool bn, bool isPharmacy, bool isMotors) {
  const QString lot = trimText(line.batch.batchNo);
  // A sold unit's batch is made up from its serial number (a vehicle's from its chassis number): the identity
  // text already tells it.
  if (line.isServiceLine() || line.isSerializedLine() || isMotors || lot.isEmpty() || lot == QLatin1String("-")) return {};
  QString out = (bn ? QStringLiteral("ব্যাচ ") : QStringLiteral("Batch ")) + lot;
  // A lot without a known expiry prints none: never a made-up date.
  if (isPharmacy && line.batch.expiryDate.isValid() && !line.batch.isNoExpiry) {
    out += (bn ? QStringLiteral(", মেয়াদ ") : QStringLiteral(", exp ")) +
           receipt_layout::fmtDate(receipt_layout::toDhakaFixedOffset(line.batch.expiryDate));
  }
  return out;
}

// Builds the totals in print order; summary() keeps that order. Reductions carry their minus sign
// in the text, the amounts themselves being positive. Only the last row is marked for emphasis,
// which is what makes totalsRow draw it large under a rule.
QList<ReceiptA4Row> totalsRows(const ReceiptA4InvoiceInput &in, bool bn) {
  const auto tr = [bn](const char *en, const char *bengali) { return pdf::bilingual(bn, en, bengali); };
  const Cart &cart = in.cart;
  // A negative redemption counts as none; taken as it is, it would raise the total at the end.
  // That total also stops at zero: 5000 with 6000 redeemed is shown as 0, while the redemption row
  // still shows 6000.
  const qint64 redeem = qMax<qint64>(0, in.loyaltyRedeemMinor);
  QList<ReceiptA4Row> rows;
  rows.append({tr("Subtotal", "উপ-মোট"), a4Money(cart.subtotal().minor()), false});
  if (cart.discountAmount().minor() + cart.lineDiscountTotal().minor() > 0) {
    rows.append({tr("Discount", "ছাড়"), QStringLiteral("- ") + a4Money(cart.totalDiscount().minor()), false});
  }
  if (cart.promoDiscount().minor() > 0) {
    rows.append({tr("Promotions", "প্রমোশন"), QStringLiteral("- ") + a4Money(cart.promoDiscount().minor()), false});
  }
  if (redeem > 0) {
    rows.append({loyaltyRedeemLabel(in.loyaltyRedeemPoints, bn), QStringLiteral("- ") + a4Money(redeem), false});
  }
  // The rate beside VAT only when every line that carries VAT used the same one.
  const QList<qint64> lineVats = computeVatLines(cart.lines, cart.defaultVatRateBps);
  // Distinct rates of the lines that carry VAT. Lines with VAT at 1500 and 1500 beside one without
  // VAT leave a single entry, so the rate can be named; 1500 and 500 leave two, and the label
  // stays bare. value(i) gives 0 for an index outside the list, so such a line adds no rate.
  QSet<qint64> rates;
  for (qsizetype i = 0; i < cart.lines.size(); ++i) {
    if (lineVats.value(i) > 0) rates.insert(lineVatRate(cart.lines[i], cart.defaultVatRateBps));
  }
  const qint64 vat = cart.vat().minor();
  QString vatLabel = tr("VAT", "ভ্যাট");
  if (rates.size() == 1) {
    // The set holds exactly one element here, so dereferencing its first iterator is valid.
    vatLabel += QStringLiteral(" (") + receipt_layout::fmtVatRate(*rates.cbegin()) + QLatin1Char(')');
  } else if (rates.isEmpty() && vat < 1) {
    // Reached when no line carries VAT. The cart's own VAT must be below 1 as well, otherwise
    // "(0%)" would stand beside an amount that is not zero.
    vatLabel += QStringLiteral(" (0%)");
  }
  // Printed even when the amount is zero, unlike the discount rows above.
  rows.append({vatLabel, a4Money(vat), false});
  // What the customer was charged.
  rows.append({tr("TOTAL", "মোট"), a4Money(qMax<qint64>(0, cart.total().minor() - redeem)), true});
  return rows;
}

// --- the page -------------------------------------------------------------------------------------------

class InvoicePage {
 public:
  explicit InvoicePage(const ReceiptA4Invoice &invoice) : inv_(invoice), bn_(invoice.isBengali) {}

  // Stacks the sections from top to bottom. An optional section is added together with the gap
  // before it, so leaving it out leaves no double space behind.
  PdfDocumentSpec build() {
    QList<BlockPtr> blocks;
    // Must run before header(), which reads the member: while it is still empty the header would
    // drop the BIN/TIN line.
    statutory_ = statutoryText();
    blocks << header() << gap(10) << rule(1, palette::rule);
    const QString cashier = trimText(inv_.cashierName);
    QList<RowItem> meta;
    // The customer is the flexible item and takes the width left over, which pushes the cashier to
    // the right edge.
    if (!inv_.customerText.isEmpty()) meta << flexItem(metaEntry(inv_.customerLabel, inv_.customerText)) << spaceItem(16);
    // A name of "-" counts as no cashier, so no caption is printed over a dash.
    if (!cashier.isEmpty() && cashier != QLatin1String("-")) meta << contentItem(metaEntry(tr("Cashier", "ক্যাশিয়ার"), cashier));
    if (!meta.isEmpty()) {
      // Without a customer the row holds only the cashier; the flexible space after it takes up
      // the rest of the width and keeps the entry at the left.
      if (inv_.customerText.isEmpty()) meta << flexSpace();
      blocks << gap(12) << row(meta);
    }
    blocks << gap(16) << itemsTable() << gap(16) << summary();
    const QString note = inv_.note ? trimText(*inv_.note) : QString();
    if (!note.isEmpty()) blocks << gap(20) << noteBox(note);
    blocks << gap(34) << signatures();
    if (inv_.showWarranty) blocks << warranty();
    blocks << gap(26) << rule(1, palette::rule) << gap(8)
           << text(tr("Thank you", "ধন্যবাদ"), style(8.5, false, palette::label), Align::center);
    if (!statutory_.isEmpty()) blocks << gap(3) << text(statutory_, style(7.5, false, palette::label), Align::center);
    // Margins are left, top, right, bottom. The side margins of 46 leave 595.28 - 92 = 503.28
    // points for the content, the width that the flexible columns below share out. The sale number
    // becomes the document title.
    return PdfDocumentSpec{column(blocks), PageMargins{46, 46, 46, 40}, inv_.saleNo};
  }

 private:
  QString tr(const char *en, const char *bengali) const { return bilingual(bn_, en, bengali); }

  // "BIN 123    TIN 456", each part only when printable.
  QString statutoryText() const {
    // Joining a list puts the four spaces only between two parts. With one printable number there
    // is no separator, and with none the text is empty, which header() and build() take as a sign
    // to skip it.
    QStringList parts;
    if (isPrintableStatutoryId(inv_.bin)) parts << tr("BIN", "বিআইএন") + QLatin1Char(' ') + trimText(inv_.bin);
    if (isPrintableStatutoryId(inv_.tin)) parts << tr("TIN", "টিআইএন") + QLatin1Char(' ') + trimText(inv_.tin);
    return parts.join(QStringLiteral("    "));
  }

  BlockPtr header() const {
    QList<BlockPtr> left{text(inv_.businessName, style(19, true, palette::ink))};
    if (!inv_.address.isEmpty()) left << gap(3) << text(inv_.address, style(9, false, palette::secondary, 0, 2));
    if (!statutory_.isEmpty()) left << gap(2) << text(statutory_, style(9, false, palette::secondary));
    const BlockPtr right = column({text(inv_.title.toUpper(), style(10.5, false, palette::label, 1.5), Align::end), gap(3),
                                   text(inv_.saleNo, style(13, true, palette::ink), Align::end), gap(2),
                                   text(inv_.dateText + QLatin1Char(' ') + inv_.timeText,
                                        style(9, false, palette::secondary), Align::end)});
    // The right column gets its natural width first; the business name and address wrap within
    // what remains after it and the 16 points between.
    return row({flexItem(column(left)), spaceItem(16), contentItem(right)});
  }

  static BlockPtr metaEntry(const QString &caption, const QString &value) {
    return column({text(caption.toUpper(), style(7.5, false, palette::label, 0.6)), gap(1),
                   text(value, style(9.5, false, palette::ink))});
  }

  static BlockPtr headCell(const QString &heading, Align align = Align::start) {
    return padded(text(heading.toUpper(), style(8.5, true, palette::label, 0.6), align), 5, 6, 5, 6);
  }
  // The side padding of 5 is the same as in headCell, and the description cell in itemsTable
  // repeats the 5 and 7 used here. Change them together, or values no longer line up with their
  // headings.
  static BlockPtr bodyCell(const QString &value, Align align = Align::start) {
    return padded(text(value, style(9.5, false, palette::ink), align), 5, 7, 5, 7);
  }
  // Shared by the items table and the warranty table. Fields not set here keep their defaults: no
  // grid lines, and a heading that is not repeated on further pages.
  static TableStyle ruledTable() {
    TableStyle s;
    s.headerRuleWidth = 1;
    s.headerRuleColor = palette::rule;
    s.rowRuleWidth = 0.5;
    s.rowRuleColor = palette::shade;
    return s;
  }

  BlockPtr itemsTable() const {
    // The heading, each row below and the list of proportions hold six entries in the same order;
    // a column added to one has to be added to all three.
    const TableRow head{{headCell(QStringLiteral("#"), Align::end), headCell(tr("Description", "পণ্য")),
                         headCell(tr("Qty", "পরিমাণ"), Align::end), headCell(tr("Unit price", "একক দর"), Align::end),
                         headCell(tr("VAT %", "ভ্যাট %"), Align::end), headCell(tr("Amount", "মোট"), Align::end)},
                        palette::shade};
    QList<TableRow> rows;
    for (const ReceiptA4Line &line : inv_.lines) {
      // Name, batch and identity are stacked in a single cell, so they share one table row and
      // stay beside its quantity and amount.
      QList<BlockPtr> description{text(line.name, style(9.5, false, palette::ink))};
      if (!line.batchText.isEmpty()) description << gap(1) << text(line.batchText, style(8, false, palette::label));
      if (!line.identityText.isEmpty()) {
        description << gap(1) << text(line.identityText, style(8, false, palette::secondary));
      }
      rows.append(TableRow{{bodyCell(QString::number(line.lineNo), Align::end), padded(column(description), 5, 7, 5, 7),
                            bodyCell(line.qtyText, Align::end), bodyCell(line.unitPriceText, Align::end),
                            bodyCell(line.vatText, Align::end), bodyCell(line.amountText, Align::end)},
                           std::nullopt});
    }
    // The proportions add up to 11.6. Over 503.28 points one unit is about 43.39, so the
    // description gets about 217 points and the line number about 26.
    return table({0.6, 5.0, 1.2, 1.9, 1.0, 1.9}, head, rows, ruledTable());
  }

  static BlockPtr panel(const QString &title, const QList<BlockPtr> &elements) {
    QList<BlockPtr> inner{text(title.toUpper(), style(7.5, true, palette::label, 1)), gap(5)};
    inner << elements;
    // Values follow the field order of BoxStyle: padding left, top, right, bottom, then border
    // width and colour, radius, fill, width and height. Here the last three are unset: no fill and
    // no imposed size.
    BoxStyle s{11, 9, 11, 10, 1, palette::rule, 6, std::nullopt, std::nullopt, std::nullopt};
    return box(column(inner), s);
  }

  static BlockPtr panelRow(const QString &label, const QString &value, bool emphasize = false, bool ruled = false) {
    const TextStyle labelStyle = emphasize ? style(10, true, palette::ink) : style(9.5, false, palette::secondary);
    const TextStyle valueStyle = emphasize ? style(10, true, palette::ink) : style(9.5, false, palette::ink);
    const BlockPtr line = row({flexItem(text(label, labelStyle)), spaceItem(10), contentItem(text(value, valueStyle))});
    if (!ruled) return line;
    // The ruled form separates a row from those above it; khataCard asks for it on the closing
    // balance.
    return column({gap(5), rule(1, palette::rule), gap(5), line});
  }

  BlockPtr khataCard() const {
    const QList<KhataRow> &rows = inv_.khataRows;
    // One row of unknown kind decides the whole card: its label is printed alone, and no amounts,
    // date or stamp appear. This pass therefore runs over the full list before anything is
    // collected.
    for (const KhataRow &r : rows) {
      if (r.kind == KhataRowKind::unknown) {
        return panel(inv_.khataTitle, {text(r.label, style(9, false, palette::secondary, 0, 2))});
      }
    }
    QList<BlockPtr> elements;
    // These point into the invoice's own list, which works because rows is a const reference to it
    // and not a local copy.
    const KhataRow *stamp = nullptr;
    const KhataRow *asOf = nullptr;
    for (const KhataRow &r : rows) {
      // Only a row with a value becomes an amount line, with its sign put straight before the
      // amount. The first stamp and the first as-of row are also remembered for the line at the
      // foot of the card.
      if (r.value) elements << panelRow(r.label, r.sign + *r.value, r.emphasis, r.kind == KhataRowKind::closing);
      if (r.kind == KhataRowKind::stamp && !stamp) stamp = &r;
      if (r.kind == KhataRowKind::asOf && !asOf) asOf = &r;
    }
    if (stamp || asOf) {
      // An empty text stands in when there is no as-of row, so that the flexible item still fills
      // the left side and the stamp stays at the right.
      QList<RowItem> items{flexItem(text(asOf ? asOf->label : QString(), style(8, false, palette::label)))};
      if (stamp) {
        BoxStyle badge{7, 2, 7, 2, 0.8, palette::secondary, 3, std::nullopt, std::nullopt, std::nullopt};
        // The border of the box frames the stamp, so the markers around its label are taken off
        // first.
        items << contentItem(box(
            text(stripKhataStampMarkers(stamp->label).toUpper(), style(7.5, true, palette::ink, 1)), badge));
      }
      elements << gap(7) << row(items, VAlign::center);
    }
    return panel(inv_.khataTitle, elements);
  }

  BlockPtr qrCard(const QrModules &modules) const {
    const BlockPtr words = column({text(tr("View this receipt online", "অনলাইনে আপনার রসিদ দেখুন"), style(10, true, palette::ink)),
                                   gap(3),
                                   text(tr("Scan to open & verify your invoice", "ইনভয়েস খুলতে ও যাচাই করতে স্ক্যান করুন"),
                                        style(8, false, palette::secondary))});
    BoxStyle s{12, 12, 12, 12, 1, palette::rule, 8, palette::shade, std::nullopt, std::nullopt};
    // The fixed item is as wide as the code, 88 points; change both together. The 4 points of
    // white on each side set the modules off from the shaded card and leave 80 for them, so a code
    // of 25 modules gets 3.2 points per module.
    return box(row({fixedItem(qrCode(modules, 88, 4, palette::ink), 88), spaceItem(14), flexItem(words)}, VAlign::center),
               s);
  }

  static BlockPtr totalsRow(const ReceiptA4Row &r) {
    if (!r.emphasize) {
      return padded(row({flexItem(text(r.label, style(9.5, false, palette::secondary))),
                         contentItem(text(r.value, style(9.5, false, palette::ink)))},
                        VAlign::bottom),
                    0, 2, 0, 2);
    }
    // The emphasized row has a label of size 11 beside a value of size 14; bottom alignment sets
    // the two on a common lower edge instead of a common top.
    return column({gap(3), rule(1.5, palette::rule),
                   padded(row({flexItem(text(r.label.toUpper(), style(11, true, palette::ink, 0.5))),
                               contentItem(text(r.value, style(14, true, palette::ink)))},
                              VAlign::bottom),
                          0, 4, 0, 4)});
  }

  BlockPtr summary() const {
    QList<BlockPtr> left;
    if (!inv_.payments.isEmpty()) {
      QList<BlockPtr> rows;
      for (const ReceiptA4Row &r : inv_.payments) rows << panelRow(r.label, r.value);
      left << panel(tr("Payment", "পরিশোধ"), rows);
    }
    if (!inv_.khataRows.isEmpty()) {
      // A gap goes in only when a panel already stands above, so the first one present starts
      // level with the totals.
      if (!left.isEmpty()) left << gap(12);
      left << khataCard();
    }
    const QString url = inv_.qrUrl ? *inv_.qrUrl : QString();
    // No card is added when the address is empty or when qrModules returns nothing for it; the
    // rest of the invoice prints as usual.
    if (const std::optional<QrModules> modules = url.isEmpty() ? std::nullopt : qrModules(url)) {
      if (!left.isEmpty()) left << gap(12);
      left << qrCard(*modules);
    }
    QList<BlockPtr> right;
    for (const ReceiptA4Row &r : inv_.totals) right << totalsRow(r);
    // The left column keeps its flexible place even with no panels, which holds the totals at the
    // right edge. It gets 503.28 - 28 - 210 = 265.28 points. Being a row, the whole summary moves
    // to the next page when it does not fit.
    return row({flexItem(column(left)), spaceItem(28), fixedItem(column(right), 210)});
  }

  BlockPtr noteBox(const QString &note) const {
    BoxStyle s{10, 8, 10, 8, 1, palette::rule, 3, std::nullopt, std::nullopt, std::nullopt};
    return box(column({text(receiptNoteLabels(bn_ ? QStringLiteral("bn") : QStringLiteral("en")).headingLabel.toUpper(),
                            style(8, false, palette::label, 0.8)),
                       gap(3), text(note, style(9.5, false, QColor(0, 0, 0), 0, 2))}),
               s);
  }

  static BlockPtr signatureLine(const QString &caption, const std::optional<QString> &name, bool alignEnd) {
    BoxStyle area;
    // A box without a child but with a set height reserves the blank space to sign in, above the
    // rule.
    area.height = 26;
    const BlockPtr line = column({box(nullptr, area), rule(0.8, palette::secondary)});
    const QString words = name ? caption + QStringLiteral(" — ") + *name : caption;
    return column({line, gap(4), text(words, style(8, false, palette::label), alignEnd ? Align::end : Align::start)});
  }

  BlockPtr signatures() const {
    const QString shop = trimText(inv_.businessName);
    // Two blocks of 200 points with flexible space between them, about 103 points at the present
    // margins. A blank business name leaves just the caption under the second line.
    return row({fixedItem(signatureLine(tr("Customer signature", "গ্রাহকের স্বাক্ষর"), std::nullopt, false), 200),
                flexSpace(),
                fixedItem(signatureLine(tr("Authorised signature", "অনুমোদিত স্বাক্ষর"),
                                        shop.isEmpty() ? std::nullopt : std::optional(shop), true),
                          200)},
               VAlign::center);
  }

  BlockPtr warranty() const {
    // Starts with its own gap, so build() adds none before it. The rule, heading and spacing form
    // one column, so that keepWithNext moves them as a unit.
    QList<BlockPtr> blocks{gap(22), keepWithNext(column({rule(1, palette::rule), gap(10),
                                                        text(tr("Warranty & service", "ওয়ারেন্টি ও সার্ভিস").toUpper(),
                                                             style(10, true, palette::ink, 0.8)),
                                                        gap(8)}))};
    if (!inv_.warrantyRows.isEmpty()) {
      // A first pass finds out which identity columns are needed: one row with an IMEI is enough
      // to give the table that column, and a sale without any gets none.
      bool serial = false;
      bool imei = false;
      for (const ReceiptA4WarrantyRow &r : inv_.warrantyRows) {
        serial = serial || !trimText(r.serialNo).isEmpty();
        imei = imei || !trimText(r.imei).isEmpty();
      }
      // Proportions, heading cells and body cells grow under the same two conditions and in the
      // same order, and must stay in step. With IMEIs but no serial numbers the proportions are 3,
      // 2 and 2.5, so the item column takes 3 of 7.5 parts, about 201 points.
      QList<qreal> flex{3};
      TableRow head{{headCell(tr("Item", "পণ্য"))}, palette::shade};
      if (serial) {
        flex << 2;
        head.cells << headCell(inv_.serialIsChassis ? tr("Chassis/VIN", "চেসিস/ভিআইএন") : tr("Serial no.", "সিরিয়াল নম্বর"));
      }
      if (imei) {
        flex << 2;
        head.cells << headCell(QStringLiteral("IMEI"));
      }
      flex << 2.5;
      head.cells << headCell(tr("Warranty", "ওয়ারেন্টি"));
      // Fills the cells a row has no value for. When one unit has only a serial number and another
      // only an IMEI, both columns exist and each row shows "-" in one of them.
      const auto orDash = [](const QString &v) { return v.isEmpty() ? QStringLiteral("-") : v; };
      QList<TableRow> rows;
      for (const ReceiptA4WarrantyRow &r : inv_.warrantyRows) {
        TableRow body{{bodyCell(r.itemName)}, std::nullopt};
        if (serial) body.cells << bodyCell(orDash(r.serialNo));
        if (imei) body.cells << bodyCell(orDash(r.imei));
        body.cells << bodyCell(orDash(r.warrantyText));
        rows << body;
      }
      blocks << table(flex, head, rows, ruledTable());
    }
    // Terms are independent of the table: they print under it, or alone when no sold line has a
    // serial number or IMEI.
    if (!inv_.warrantyTerms.isEmpty()) {
      blocks << gap(8) << text(inv_.warrantyTerms, style(9, false, palette::secondary, 0, 2));
    }
    return column(blocks);
  }

  // Held by reference, so the invoice has to outlive this object.
  const ReceiptA4Invoice &inv_;
  const bool bn_;
  QString statutory_;
};

}  // namespace pdf::a4_invoice_detail

using namespace pdf::a4_invoice_detail;

// Gives the identity text of one sold unit, empty when identities are switched off or blank.
// Motors print the serial number as the chassis number and ignore the IMEI; otherwise both parts
// may appear, as in "Serial: A1 · IMEI: 123".
QString receiptUnitIdentityText(const std::optional<QString> &imei, bool bengali, bool isMotors,
                                bool showUnitIdentities, const std::optional<QString> &serialNo) {
  if (!showUnitIdentities) return {};
  const QString serial = serialNo ? trimText(*serialNo) : QString();
  if (isMotors) {
    return serial.isEmpty() ? QString() : (bengali ? QStringLiteral("চেসিস/ভিআইএন: ") : QStringLiteral("Chassis/VIN: ")) + serial;
  }
  QStringList parts;
  if (!serial.isEmpty()) parts << (bengali ? QStringLiteral("সিরিয়াল: ") : QStringLiteral("Serial: ")) + serial;
  const QString id = imei ? trimText(*imei) : QString();
  if (!id.isEmpty()) parts << (bengali ? QStringLiteral("আইএমইআই: ") : QStringLiteral("IMEI: ")) + id;
  return parts.join(QStringLiteral(" · "));
}

// Cuts asterisks and white space from both ends and keeps those inside the label. For "** PAID **"
// start stops at 3 and end at 7, giving "PAID". A label made of markers alone lets the two meet
// and gives an empty text.
QString stripKhataStampMarkers(const QString &label) {
  const auto marker = [](QChar c) { return c == QLatin1Char('*') || c.isSpace(); };
  qsizetype start = 0;
  qsizetype end = label.size();
  while (start < end && marker(label[start])) ++start;
  while (end > start && marker(label[end - 1])) --end;
  return label.mid(start, end - start);
}

// Resolves everything that depends on the sale, so that the page needs neither the cart nor the
// language code. Later steps read fields set by earlier ones, as noted where the order matters.
ReceiptA4Invoice buildReceiptA4Invoice(const ReceiptA4InvoiceInput &in) {
  ReceiptA4Invoice out;
  // A prefix test, so "bn" and "bn-BD" both select Bengali; any other code gives English.
  const bool bn = in.languageCode.startsWith(QLatin1String("bn"));
  out.isBengali = bn;
  const QDateTime dhaka = receipt_layout::toDhaka(in.soldAt);
  // Reads one optional text of the branch through a member pointer, giving an empty text when the
  // branch or the field is absent. Unary * binds tighter than .*, so the expression means
  // (*in.branch).*field.
  const auto branchText = [&in](const QString BranchContext::*field) {
    return in.branch ? trimText(*in.branch.*field) : QString();
  };
  out.title = in.branch && in.branch->headerTitle ? trimText(*in.branch->headerTitle) : QString();
  if (out.title.isEmpty()) out.title = bn ? QStringLiteral("ইনভয়েস") : QStringLiteral("INVOICE");
  out.businessName = branchText(&BranchContext::businessName);
  if (out.businessName.isEmpty()) out.businessName = trimText(in.brandName);
  if (out.businessName.isEmpty()) out.businessName = QStringLiteral("Tavrolinde");
  out.address = branchText(&BranchContext::address);
  out.bin = branchText(&BranchContext::bin);
  if (out.bin.isEmpty()) out.bin = QStringLiteral("-");
  out.tin = branchText(&BranchContext::tin);
  if (out.tin.isEmpty()) out.tin = QStringLiteral("-");
  out.saleNo = in.isProvisional ? provisionalPrintedSaleNo(in.saleNo) : in.saleNo;
  out.dateText = receipt_layout::fmtDate(dhaka);
  out.timeText = receipt_layout::fmtTime(dhaka);
  // A cashier name given with the sale goes first and alone; the pharmacist and the signed-in name
  // are considered only when there is none.
  out.cashierName = in.cashierName ? receiptCashierName(std::nullopt, *in.cashierName)
                                   : receiptCashierName(in.pharmacist, in.signedInName);
  out.isCopy = in.isCopy;
  out.serialIsChassis = in.isMotors;
  // Has to follow the title's fallback: added earlier, the suffix would keep the title from ever
  // being empty. A copy without a title of its own becomes "INVOICE (copy)", which header() prints
  // in capitals.
  if (in.isCopy) out.title += bn ? QStringLiteral(" (অনুলিপি)") : QStringLiteral(" (copy)");
  out.customerText = in.customer ? trimText(*in.customer) : QString();
  out.customerLabel = in.isMotors ? (bn ? QStringLiteral("ক্রেতা") : QStringLiteral("Buyer"))
                                  : (bn ? QStringLiteral("গ্রাহক") : QStringLiteral("Customer"));

  const qint64 defaultRate = in.cart.defaultVatRateBps;
  for (qsizetype i = 0; i < in.cart.lines.size(); ++i) {
    const CartLine &line = in.cart.lines[i];
    ReceiptA4Line a4;
    a4.lineNo = int(i + 1);
    a4.name = line.product.name;
    a4.batchText = batchText(line, bn, in.isPharmacy, in.isMotors);
    a4.identityText = receiptUnitIdentityText(line.imei, bn, in.isMotors, in.showUnitIdentities, line.serialNo);
    a4.qtyText = receiptQuantityText(line, bn);
    // A line without a unit price leaves the cell blank instead of showing zero.
    a4.unitPriceText = receiptUnitPriceText(line, [](const Money &m) { return a4Money(m.minor()); }).value_or(QString());
    // The same function feeds the rate set in totalsRows, so this column and the rate named beside
    // the VAT total cannot differ.
    a4.vatText = receipt_layout::fmtVatRate(lineVatRate(line, defaultRate));
    a4.amountText = a4Money(line.lineTotal().minor());
    out.lines << a4;

    const QString serial = line.serialNo ? trimText(*line.serialNo) : QString();
    const QString imei = line.imei ? trimText(*line.imei) : QString();
    // One warranty row per line with a serial number or IMEI, even without a warranty period,
    // which then shows as "-". showUnitIdentities affects only the text under the product name,
    // not these rows.
    if (!serial.isEmpty() || !imei.isEmpty()) {
      out.warrantyRows << ReceiptA4WarrantyRow{
          line.product.name, serial, imei,
          warrantyWindowText(warrantyDaysForLine(line, in.warrantyDaysByUnitId), in.soldAt, bn).value_or(QString())};
    }
  }

  out.totals = totalsRows(in, bn);
  // The deposit goes in before the payments of this sale, so it heads the payment panel.
  if (in.depositSettledMinor > 0) {
    out.payments << ReceiptA4Row{bn ? QStringLiteral("বুকিং জমা (আগে পরিশোধিত)") : QStringLiteral("Booking deposit (paid earlier)"),
                                 a4Money(in.depositSettledMinor), false};
  }
  for (const Payment &payment : in.payments) {
    QString label = paymentKindReceiptLabel(payment.kind, bn);
    const QString ref = payment.txnRef ? trimText(*payment.txnRef) : QString();
    if (!ref.isEmpty()) label += QStringLiteral(" · ") + ref;
    out.payments << ReceiptA4Row{label, a4Money(payment.amount.minor()), false};
    const std::optional<Money> change = payment.changeDue();
    // Change is listed straight after the payment it belongs to, which keeps split payments
    // readable. An absent change or one of 0 adds no row.
    if (change && change->minor() >= 1) {
      out.payments << ReceiptA4Row{bn ? QStringLiteral("ফেরত") : QStringLiteral("Change"), a4Money(change->minor()), false};
    }
  }

  out.warrantyTerms = in.warrantyTerms ? trimText(*in.warrantyTerms) : QString();
  const QString url = in.publicReceiptUrl ? trimText(*in.publicReceiptUrl) : QString();
  if (!url.isEmpty()) out.qrUrl = url;
  const KhataLabels labels = khataLabels(in.languageCode);
  out.khataTitle = labels.title;
  // Without khata data the rows stay empty, and summary() leaves the card out although its title
  // is set.
  if (in.khata) {
    out.khataRows = buildKhataRows(in.khata->asOfText, in.khata->balanceAfterMinor, in.khata->chargedMinor, labels,
                                   [](qint64 minor) { return a4Money(minor); }, in.khata->showBalance);
  }
  out.note = normalizeReceiptNote(in.saleComment);
  // Evaluated last because it needs the terms and the rows filled in above; either one is enough
  // to print the section.
  out.showWarranty = !out.warrantyTerms.isEmpty() || !out.warrantyRows.isEmpty();
  return out;
}

// The page object is a temporary that lives until build() has returned, within the lifetime of the
// invoice it refers to.
pdf::PdfDocumentSpec receiptA4InvoiceDocument(const ReceiptA4Invoice &invoice) { return InvoicePage(invoice).build(); }

// Takes the invoice by value, so the coroutine owns its copy and the caller's object may go away
// while the task is still held. The body has no co_await: once started, it lays out and writes the
// document without yielding.
QCoro::Task<QByteArray> renderReceiptA4InvoicePdf(ReceiptA4Invoice invoice) {
  co_return pdf::renderPdf(receiptA4InvoiceDocument(invoice));
}

}  // namespace tavro
