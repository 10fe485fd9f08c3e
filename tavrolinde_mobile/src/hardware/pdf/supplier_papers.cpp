/*
 * Lays out the two papers of a supplier account and words the few values that depend on data: a
 * balance, an entry kind, and the identifier of a returned line with its column heading. Those
 * wording helpers are not called by the layout functions; a caller uses them to fill the labels
 * and rows first. The document functions then stack blocks into a spec, and the coroutines hand
 * that spec to pdf::renderPdf. No amount is added up here, so opening, closing and total texts
 * must already agree with the rows.
 */
#include "tavrolinde_mobile/src/hardware/pdf/supplier_papers.h"

#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

// Inside pdf, so that its names serve the helpers without leaking into tavro.
namespace pdf::supplier_papers_detail {

// The statement passes true and the memo false; the grid lines are the same for both.
TableStyle supplierGrid(bool repeat) {
  TableStyle s;
  s.gridWidth = 0.5;
  s.gridColor = palette::grid;
  s.repeatHeader = repeat;
  return s;
}

BlockPtr statementHeaderCell(const QString &heading, Align align = Align::start) {
  return padded(text(heading, style(8.5, true), align), 4, 5, 4, 5);
}
BlockPtr statementBodyCell(const QString &value, Align align = Align::start, bool bold = false) {
  return padded(text(value, style(9, bold), align), 4, 4, 4, 4);
}

// An empty list of lines is allowed and leaves just the caption and the main text, as in the
// statement's period box. Upper-casing changes Latin captions only, since Bengali script has no
// letter case.
BlockPtr party(const QString &caption, const QString &mainText, const QStringList &lines) {
  QList<BlockPtr> inner{text(caption.toUpper(), style(7.5, true, palette::label)), gap(3), text(mainText, style(11, true))};
  for (const QString &line : lines) inner << text(line, style(9, false, palette::secondary));
  BoxStyle s{10, 8, 10, 8, 0.5, palette::grid, 4, std::nullopt, std::nullopt, std::nullopt};
  return box(column(inner), s);
}

// The line to sign on is text, 24 underscores, so its length follows the font size and it aligns
// like the caption below it.
BlockPtr underscoreSignature(const QString &caption, Align align) {
  return column({text(QString(24, QLatin1Char('_')), style(10), align), text(caption, style(8.5, false, palette::secondary), align)});
}

}  // namespace pdf::supplier_papers_detail

using namespace pdf::supplier_papers_detail;

// The formatter is never given a negative amount: -1500 becomes money(1500) followed by the
// advance suffix, while 0 is printed plain. The money argument must hold a function, because
// calling an empty std::function throws.
QString supplierStatementBalanceText(qint64 balanceMinor, const std::function<QString(qint64)> &money, bool bengali) {
  if (balanceMinor >= 0) return money(balanceMinor);
  return money(-balanceMinor) + (bengali ? QStringLiteral(" (অগ্রিম)") : QStringLiteral(" (advance)"));
}

// Kinds are compared exactly and with case, so "Payment" would fall through to the invoice label.
// A new kind needs its own branch above the last line.
QString supplierStatementRowLabel(const QString &kind, bool bn) {
  if (kind == QLatin1String("payment")) return bn ? QStringLiteral("পরিশোধ") : QStringLiteral("Payment");
  if (kind == QLatin1String("payment_reversal")) return bn ? QStringLiteral("পেমেন্ট ফেরত") : QStringLiteral("Payment reversed");
  if (kind == QLatin1String("credit_note")) return bn ? QStringLiteral("ক্রেডিট নোট") : QStringLiteral("Credit note");
  return bn ? QStringLiteral("ইনভয়েস") : QStringLiteral("Invoice");
}

pdf::PdfDocumentSpec supplierStatementDocument(const SupplierStatementPdfLabels &l, const QList<SupplierStatementPdfRow> &rows) {
  using namespace pdf;
  QList<BlockPtr> left{text(l.businessName, style(16, true))};
  // This test and the ones for the other optional lines below look for an empty string without
  // trimming, so a text of spaces would still take up a line.
  if (!l.address.isEmpty()) left << text(l.address, style(9, false, palette::secondary));
  if (!l.statutoryLine.isEmpty()) left << text(l.statutoryLine, style(8.5));
  const BlockPtr right = column({text(l.title.toUpper(), style(10, true, palette::label), Align::end),
                                 text(l.generatedAt, style(9, false, palette::secondary), Align::end)});
  QList<BlockPtr> blocks{row({flexItem(column(left)), spaceItem(12), contentItem(right)}), gap(6),
                         rule(1, QColor(0, 0, 0), 16), text(l.notTaxInvoice, style(8.5, false, palette::label)), gap(10),
                         row({flexItem(party(l.partyCaption, l.partyName, l.partyLines)), spaceItem(12),
                              flexItem(party(l.periodCaption, l.periodText, {}))}),
                         gap(12)};

  const TableRow head{{statementHeaderCell(l.dateHeading), statementHeaderCell(l.typeHeading),
                       statementHeaderCell(l.referenceHeading), statementHeaderCell(l.invoicedHeading, Align::end),
                       statementHeaderCell(l.paidHeading, Align::end), statementHeaderCell(l.balanceHeading, Align::end)},
                      palette::headerFill};
  // Fills the first and last of the six columns and leaves four nullptr cells between them, so the
  // opening and closing balances stand in the same column as the running balance. The count must
  // follow the headings if a column is added.
  const auto blankRow = [](BlockPtr first, BlockPtr last, std::optional<QColor> fill) {
    return TableRow{{std::move(first), nullptr, nullptr, nullptr, nullptr, std::move(last)}, fill};
  };
  // The opening row is there whether or not entries follow. With no entries the body is opening
  // row, sentence, closing row; with two entries it is four rows.
  QList<TableRow> body{blankRow(statementBodyCell(l.openingLabel, Align::start, true),
                                statementBodyCell(l.openingText, Align::end, true), std::nullopt)};
  // The sentence spans the row: in the date column alone it would stand one word a line.
  if (rows.isEmpty()) body << TableRow{{statementBodyCell(l.emptyText)}, std::nullopt, true};
  // Rows are printed in list order and their balance is not recomputed, so they must arrive in the
  // order in which the running balance was worked out.
  for (const SupplierStatementPdfRow &r : rows) {
    body << TableRow{{statementBodyCell(r.date), statementBodyCell(r.type), statementBodyCell(r.reference),
                      statementBodyCell(r.invoiced, Align::end), statementBodyCell(r.paid, Align::end),
                      statementBodyCell(r.balance, Align::end)},
                     std::nullopt};
  }
  body << blankRow(statementBodyCell(l.closingLabel, Align::start, true), statementBodyCell(l.closingText, Align::end, true),
                   palette::shade);
  // Six numbers, one per column in the order of the head.
  blocks << table({1.5, 1.6, 1.8, 1.5, 1.5, 1.8}, head, body, supplierGrid(true));
  if (!l.truncatedNote.isEmpty()) blocks << gap(6) << text(l.truncatedNote, style(8.5, false, palette::label));

  // The note goes into the same column as the verdict, so both stay inside the box, to the left of
  // the large amount.
  QList<BlockPtr> verdict{text(l.verdict.toUpper(), style(9.5, true))};
  if (!l.squareNote.isEmpty()) verdict << text(l.squareNote, style(8.5, false, palette::secondary));
  BoxStyle summary{14, 10, 14, 10, 1.5, QColor(0, 0, 0), 4, std::nullopt, std::nullopt, std::nullopt};
  // The gap of 34 after the box leaves room to sign above the two lines. The supplier's side is at
  // the start and the shop's at the end.
  blocks << gap(12)
         << box(row({flexItem(column(verdict)), spaceItem(12), contentItem(text(l.verdictAmount, style(18, true)))},
                    VAlign::center),
                summary)
         << gap(34)
         << row({flexItem(underscoreSignature(l.partySignature, Align::start)), spaceItem(24),
                 flexItem(underscoreSignature(l.ourSignature, Align::end))});
  if (!l.footer.isEmpty()) blocks << gap(16) << text(l.footer, style(8.5, false, palette::label), Align::center);
  return PdfDocumentSpec{column(blocks), PageMargins{28, 28, 28, 28}, l.title};
}

// By-value parameters live in the coroutine frame, so the texts stay valid for as long as the task
// needs them.
QCoro::Task<QByteArray> buildSupplierStatementPdf(SupplierStatementPdfLabels labels, QList<SupplierStatementPdfRow> rows) {
  co_return pdf::renderPdf(supplierStatementDocument(labels, rows));
}

// One flag is enough, and the choice holds for the whole column, while supplierReturnIdentifier
// decides line by line. In a mixed return a batch number can therefore stand under the serial
// heading.
QString supplierReturnIdentifierHeading(bool anySerializedLine, bool sellsGadgets, bool bengali) {
  if (anySerializedLine || sellsGadgets) return pdf::bilingual(bengali, "Serial / IMEI", "সিরিয়াল / IMEI");
  return pdf::bilingual(bengali, "Batch", "ব্যাচ");
}

QString supplierReturnIdentifier(const std::optional<QString> &serialNo, const std::optional<QString> &imei,
                                 const std::optional<QString> &unitId, const std::optional<QString> &batchNo) {
  using namespace pdf;
  // The unit id alone decides whether a line is a unit. With a blank id, serial "S1" and batch
  // "B2" the result is "B2": the serial is not looked at.
  const bool isUnit = unitId && !trimText(*unitId).isEmpty();
  if (isUnit) {
    // The list order is the priority. A unit with a blank serial and the IMEI "356" gives "356".
    for (const QString &candidate : {trimmedOrEmpty(serialNo), trimmedOrEmpty(imei)}) {
      if (!candidate.isEmpty()) return candidate;
    }
    // Not empty at this point, since isUnit has already required a non-blank id.
    return trimText(*unitId);
  }
  return trimmedOrEmpty(batchNo);
}

pdf::PdfDocumentSpec supplierReturnMemoDocument(const SupplierReturnMemoLabels &l, const QList<SupplierReturnMemoRow> &rows) {
  using namespace pdf;
  const auto headerCell = [](const QString &heading) { return padded(text(heading, style(9, true)), 4, 5, 4, 5); };
  const auto bodyCell = [](const QString &value, Align align = Align::start) {
    return padded(text(value, style(9), align), 4, 4, 4, 4);
  };
  QList<BlockPtr> blocks{text(l.title, style(16, true)), gap(6), text(l.returnLine, style(10)), text(l.supplierLine, style(10)),
                         text(l.createdLine, style(9, false, palette::label)), gap(12)};
  const TableRow head{{headerCell(l.productHeading), headerCell(l.identifierHeading), headerCell(l.qtyHeading),
                       headerCell(l.unitCostHeading), headerCell(l.totalHeading)},
                      palette::headerFill};
  QList<TableRow> body;
  // There is no sentence for an empty return: without rows the table consists of its head. The
  // quantity is written in Western digits whatever the language, as the labels carry no language
  // flag.
  for (const SupplierReturnMemoRow &r : rows) {
    body << TableRow{{bodyCell(r.productName), bodyCell(r.identifier), bodyCell(QString::number(r.quantity), Align::end),
                      bodyCell(r.unitCost, Align::end), bodyCell(r.lineTotal, Align::end)},
                     std::nullopt};
  }
  // The return value is a finished line from the labels, not a sum of the rows. The gap of 40 is
  // the space for the signature.
  blocks << table({3.2, 1.6, 1, 1.6, 1.8}, head, body, supplierGrid(false)) << gap(12)
         << text(l.returnValueLine, style(12, true), Align::end) << gap(40) << text(QString(24, QLatin1Char('_')), style(10))
         << text(l.signatureCaption, style(9));
  return PdfDocumentSpec{column(blocks), PageMargins{28, 28, 28, 28}, l.title};
}

QCoro::Task<QByteArray> buildSupplierReturnMemoPdf(SupplierReturnMemoLabels labels, QList<SupplierReturnMemoRow> rows) {
  co_return pdf::renderPdf(supplierReturnMemoDocument(labels, rows));
}

}  // namespace tavro
