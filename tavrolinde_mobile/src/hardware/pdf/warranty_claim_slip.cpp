/*
 * Produces the slip a customer gets for a warranty claim in two forms, text lines for a receipt
 * printer and an A4 page. Both take their claim details from warrantyClaimSlipRows, so a row added
 * there appears on both, while the shop heading, problem text and signature lines are built
 * separately for each form. The label functions turn the claim's wire values into English or
 * Bengali words through the tables at the top. The clock matters only to a claim without an
 * opening time.
 */
#include "tavrolinde_mobile/src/hardware/pdf/warranty_claim_slip.h"

#include "tavrolinde_mobile/src/pos/receipt_text_layout.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

// Inside pdf, so that its names serve the helpers without leaking into tavro.
namespace pdf::warranty_slip_detail {

// Each entry is the wire value followed by its English and Bengali words. The wire values have to
// match the claim data exactly, so only the words may be edited freely.
const WireLabel kStatusLabels[] = {
    {"requested", "Requested", "অনুরোধ"},          {"inspecting", "Inspecting", "পরিদর্শন"},
    {"estimate_pending", "Estimate pending", "এস্টিমেট মুলতবি"}, {"approved", "Approved", "অনুমোদিত"},
    {"repairing", "Repairing", "মেরামত চলছে"},       {"ready", "Ready", "প্রস্তুত"},
    {"delivered", "Delivered", "হস্তান্তরিত"},       {"rejected", "Rejected", "প্রত্যাখ্যাত"},
    {"refunded", "Refunded", "ফেরতকৃত"},
};
const WireLabel kChannelLabels[] = {
    {"walk_in", "Walk-in", "ওয়াক-ইন"}, {"phone", "Phone", "ফোন"}, {"online", "Online", "অনলাইন"}, {"courier", "Courier", "কুরিয়ার"}};
const WireLabel kWarrantorLabels[] = {{"manufacturer", "Manufacturer", "প্রস্তুতকারক"},
                                       {"importer", "Importer", "আমদানিকারক"},
                                       {"retailer", "Retailer", "খুচরা বিক্রেতা"}};

}  // namespace pdf::warranty_slip_detail

using namespace pdf::warranty_slip_detail;

QString warrantyClaimStatusLabel(const QString &status, bool bengali) { return wireLabel(kStatusLabels, status, bengali); }
QString warrantyClaimIntakeChannelLabel(const QString &channel, bool bengali) {
  using namespace pdf;
  return wireLabel(kChannelLabels, channel, bengali);
}
QString warrantyClaimWarrantorLabel(const QString &warrantor, bool bengali) {
  using namespace pdf;
  return wireLabel(kWarrantorLabels, warrantor, bengali);
}

// A range needs both ends; with one end known, that date stands alone. The empty result tells
// warrantyClaimSlipRows to leave the row out.
std::optional<QString> warrantyClaimReadyText(const std::optional<QDateTime> &from, const std::optional<QDateTime> &to) {
  using namespace pdf;
  if (from && to) return dhakaDateText(*from) + QStringLiteral(" – ") + dhakaDateText(*to);
  if (from) return dhakaDateText(*from);
  if (to) return dhakaDateText(*to);
  return std::nullopt;
}

// The order of the appends is the order on paper. Claim number, status, warrantor, channel and
// opening time are always listed; the other rows depend on their data.
QList<pdf::KeyValue> warrantyClaimSlipRows(const WarrantyClaimSlipData &d, bool bn, const Clock &clock) {
  using namespace pdf;
  QList<KeyValue> rows;
  rows.append({pdf::bilingual(bn, "Claim no.", "ক্লেইম নং"), d.claimNo});
  rows.append({pdf::bilingual(bn, "Status", "স্ট্যাটাস"), warrantyClaimStatusLabel(d.status, bn)});
  // A missing IMEI and one of spaces are treated alike and give no row. Serial, invoice, customer
  // name and phone follow the same rule.
  const QString imei = trimmedOrEmpty(d.imei);
  if (!imei.isEmpty()) rows.append({QStringLiteral("IMEI"), imei});
  const QString serial = trimmedOrEmpty(d.serialNo);
  if (!serial.isEmpty()) rows.append({pdf::bilingual(bn, "Serial", "সিরিয়াল"), serial});
  rows.append({pdf::bilingual(bn, "Warrantor", "ওয়ারেন্টি প্রদানকারী"), warrantyClaimWarrantorLabel(d.warrantor, bn)});
  rows.append({pdf::bilingual(bn, "Channel", "মাধ্যম"), warrantyClaimIntakeChannelLabel(d.intakeChannel, bn)});
  // A claim without an opening time shows the current time, so printing it again later gives a
  // different text. A fixed clock makes the output repeatable.
  rows.append({pdf::bilingual(bn, "Opened", "খোলা হয়েছে"), dhakaDateTimeText(d.openedAt.value_or(clock.nowUtc()))});
  if (const std::optional<QString> ready = warrantyClaimReadyText(d.estReadyFrom, d.estReadyTo)) {
    rows.append({pdf::bilingual(bn, "Est. ready", "সম্ভাব্য প্রস্তুত"), *ready});
  }
  const QString sale = trimmedOrEmpty(d.saleNo);
  if (!sale.isEmpty()) rows.append({pdf::bilingual(bn, "Invoice", "ইনভয়েস"), sale});
  // Whether the box was received is shown only if the warranty requires it; otherwise boxPresent
  // has no effect.
  if (d.requiresBox) {
    rows.append({pdf::bilingual(bn, "Box", "বক্স"), d.boxPresent ? pdf::bilingual(bn, "Required · received", "প্রয়োজন · গৃহীত")
                                                       : pdf::bilingual(bn, "Required · NOT received", "প্রয়োজন · গৃহীত হয়নি")});
  }
  // Collecting the parts first keeps the separator out when only a name or only a phone is known.
  QStringList customer;
  for (const QString &part : {trimmedOrEmpty(d.customerName), trimmedOrEmpty(d.customerPhone)}) {
    if (!part.isEmpty()) customer << part;
  }
  if (!customer.isEmpty()) rows.append({pdf::bilingual(bn, "Customer", "গ্রাহক"), customer.join(QStringLiteral(" · "))});
  return rows;
}

// Line breaks and runs of spaces become single spaces before wrapping, so "No power\n  since
// Monday" is wrapped as "No power since Monday" and typed line breaks do not use up paper.
QStringList slipWrap(const QString &text, int width) { return khataWrap(text.simplified(), width); }

ReceiptDoc buildWarrantyClaimSlipDoc(const WarrantyClaimSlipData &data, bool bn, const WarrantyClaimSlipShop &shop,
                                     ReceiptWidth width, const Clock &clock) {
  using namespace pdf;
  // Each wrap, the centring and the dashed rule use this one column count, so they all fit the
  // same paper width.
  const int n = ReceiptWidthChars::cols(width);
  QStringList lines;
  // A heading wider than the paper (a long address) is wrapped, each piece centred.
  const auto centred = [&lines, n](const QString &line) {
    // A line of exactly n columns is kept whole; only a wider one is split.
    const QStringList pieces = receipt_layout::displayWidth(line) > n ? receipt_layout::wrap(line, n) : QStringList{line};
    for (const QString &piece : pieces) lines << receipt_layout::center(piece, n);
  };
  // Emptiness is tested after sanitizing, so a name of which nothing printable remains takes no
  // line. Address and statutory numbers are handled in the same way.
  const QString name = sanitizeForEscPos(trimText(shop.businessName));
  if (!name.isEmpty()) centred(name);
  const QString address = sanitizeForEscPos(trimmedOrEmpty(shop.address));
  if (!address.isEmpty()) centred(address);
  const QString ids = sanitizeForEscPos(statutoryLine(shop.bin, shop.tin, bn, QStringLiteral("  ")));
  if (!ids.isEmpty()) centred(ids);
  lines << QString();
  centred(pdf::bilingual(bn, "WARRANTY / RMA SLIP", "ওয়ারেন্টি / আরএমএ স্লিপ"));
  const QString rule(n, QLatin1Char('-'));
  lines << rule;
  for (const KeyValue &kv : warrantyClaimSlipRows(data, bn, clock)) {
    // Label and value are wrapped as one string, so a long value continues on the next lines.
    // Appending the returned list adds each piece as a line of its own.
    lines << receipt_layout::wrap(sanitizeForEscPos(kv.first + QStringLiteral(": ") + kv.second), n);
  }
  const QString problem = sanitizeForEscPos(trimmedOrEmpty(data.problemDescription));
  if (!problem.isEmpty()) {
    // The rule belongs to the problem block. Without a problem only the rule below is printed, so
    // two rules never follow each other.
    lines << rule << pdf::bilingual(bn, "Problem:", "সমস্যা:") << slipWrap(problem, n);
  }
  lines << rule << slipWrap(pdf::bilingual(bn, "Keep this slip to collect your unit.", "ইউনিট সংগ্রহের জন্য এই স্লিপটি সংরক্ষণ করুন।"), n);
  lines << QString() << receipt_layout::wrap(pdf::bilingual(bn, "Customer signature: ____________", "গ্রাহকের স্বাক্ষর: ____________"), n)
        << receipt_layout::wrap(pdf::bilingual(bn, "Received by: ____________", "গ্রহণকারী: ____________"), n);
  ReceiptDoc doc;
  doc.width = width;
  doc.lines = lines;
  return doc;
}

pdf::PdfDocumentSpec warrantyClaimSlipDocument(const WarrantyClaimSlipData &data, bool bn,
                                               const WarrantyClaimSlipShop &shop, const Clock &clock) {
  using namespace pdf;
  // Texts go in without the printer sanitizing of the receipt form, which is specific to ESC/POS
  // output.
  QList<BlockPtr> blocks{centredShopHeader(shop.businessName, shop.address, shop.bin, shop.tin, bn), gap(12),
                         text(pdf::bilingual(bn, "WARRANTY / RMA SLIP", "ওয়ারেন্টি / আরএমএ স্লিপ"), style(14, true, QColor(0, 0, 0), 1),
                              Align::center),
                         divider(), kvTable(warrantyClaimSlipRows(data, bn, clock))};
  // The problem is only trimmed here, not flattened as slipWrap does for the narrow paper, so line
  // breaks inside it reach the text block.
  const QString problem = trimmedOrEmpty(data.problemDescription);
  if (!problem.isEmpty()) {
    blocks << sectionHeading(pdf::bilingual(bn, "PROBLEM", "সমস্যা"))
           << text(problem, style(10, false, QColor(0, 0, 0), 0, 2), Align::justify);
  }
  // The gap of 56 is the space to write in above the signature lines.
  blocks << gap(16)
         << text(pdf::bilingual(bn, "Keep this slip to collect your unit.", "ইউনিট সংগ্রহের জন্য এই স্লিপটি সংরক্ষণ করুন।"), style(9, true))
         << gap(56) << sigLineRow(pdf::bilingual(bn, "Customer signature", "গ্রাহকের স্বাক্ষর"), pdf::bilingual(bn, "Received by", "গ্রহণকারী"));
  // The claim number serves as the document title, unlike the heading on the page, which is the
  // same for each slip.
  return PdfDocumentSpec{column(blocks), PageMargins{40, 40, 40, 40}, data.claimNo};
}

// Claim and shop are copied into the coroutine, but the clock is held by reference and must stay
// alive until the task has finished.
QCoro::Task<QByteArray> renderWarrantyClaimSlipA4Pdf(WarrantyClaimSlipData data, bool bengali,
                                                     WarrantyClaimSlipShop shop, const Clock &clock) {
  co_return pdf::renderPdf(warrantyClaimSlipDocument(data, bengali, shop, clock));
}

}  // namespace tavro
