/*
 * Stacks ready-made texts into block lists for two A4 table reports and renders them. For each
 * report a document function builds the page from the top down, heading lines first, then either
 * the empty-text sentence or a grid table, and a coroutine passes the resulting spec to
 * pdf::renderPdf. Totals and counts are printed as they arrive and never checked against the rows,
 * so the caller must keep the two in step. Nothing is kept between calls.
 */
#include "tavrolinde_mobile/src/hardware/pdf/register_reports.h"

#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

// Inside pdf, so that its names serve the helpers without leaking into tavro.
namespace pdf::register_reports_detail {

// Both reports draw their table with this style, so a change here alters both.
TableStyle gridTable() {
  TableStyle s;
  s.gridWidth = 0.5;
  s.gridColor = palette::grid;
  return s;
}

BlockPtr expenseHeaderCell(const QString &heading, Align align = Align::start) {
  return padded(text(heading, style(8, true), align), 5, 5, 5, 5);
}
BlockPtr expenseBodyCell(const QString &value, Align align = Align::start) {
  return padded(text(value, style(8.5), align), 5, 4, 5, 4);
}

// Padding is tighter than in the expense cells, because seven columns share the page width that
// four have there.
BlockPtr ncdHeaderCell(const QString &heading) { return padded(text(heading, style(8, true)), 4, 5, 4, 5); }
BlockPtr ncdBodyCell(const QString &value, Align align = Align::start) {
  return padded(text(value, style(8), align), 4, 4, 4, 4);
}

}  // namespace pdf::register_reports_detail

using namespace pdf::register_reports_detail;

pdf::PdfDocumentSpec expensesReportDocument(const ExpensesReportPdfLabels &labels, const QList<ExpensesReportPdfRow> &rows) {
  using namespace pdf;
  QList<BlockPtr> blocks;
  const QString heading = trimText(labels.heading);
  // The test is on the trimmed text, so a heading of spaces drops out together with its gap.
  if (!heading.isEmpty()) blocks << text(heading, style(15, true)) << gap(2);
  blocks << text(labels.title, style(12, true)) << rule(1, QColor(0, 0, 0)) << gap(4);
  QList<BlockPtr> entries;
  for (const KeyValue &entry : labels.summary) {
    entries << richText({TextRun{entry.first + QStringLiteral(": "), style(9, false, palette::secondary)},
                         TextRun{entry.second, style(9, true)}});
  }
  blocks << wrapRow(entries, 24, 3) << gap(10);
  // Without rows there is no table at all, so neither the column headings nor the total row is
  // printed.
  if (rows.isEmpty()) {
    blocks << text(labels.emptyText, style(10));
  } else {
    const TableRow head{{expenseHeaderCell(labels.dateHeading), expenseHeaderCell(labels.categoryHeading),
                         expenseHeaderCell(labels.descriptionHeading), expenseHeaderCell(labels.amountHeading, Align::end)},
                        palette::headerFill};
    QList<TableRow> body;
    for (const ExpensesReportPdfRow &r : rows) {
      body << TableRow{{expenseBodyCell(r.dateText), expenseBodyCell(r.categoryText), expenseBodyCell(r.descriptionText),
                        expenseBodyCell(r.amountText, Align::end)},
                       std::nullopt};
    }
    // The two nullptr cells hold the places of category and description, which keeps the total in
    // the fourth column under the amounts. The header cell is reused for its bold type.
    body << TableRow{{expenseHeaderCell(labels.totalLabel), nullptr, nullptr, expenseHeaderCell(labels.totalText, Align::end)},
                     palette::shade};
    // One number per column, in cell order. A new column needs an entry here, in the head, in each
    // body row and in the total row.
    blocks << table({2.0, 2.4, 3.6, 2.0}, head, body, gridTable());
  }
  blocks << gap(8) << text(labels.countText, style(8, false, palette::label));
  return PdfDocumentSpec{column(blocks), PageMargins{28, 28, 28, 28}, labels.title};
}

// The arguments are taken by value so that the coroutine owns its texts, whatever the caller does
// with its own copies.
QCoro::Task<QByteArray> buildExpensesReportPdf(ExpensesReportPdfLabels labels, QList<ExpensesReportPdfRow> rows) {
  co_return pdf::renderPdf(expensesReportDocument(labels, rows));
}

pdf::PdfDocumentSpec ncdRegisterDocument(const NcdRegisterPdfLabels &labels, const QList<NcdRegisterPdfRow> &rows) {
  using namespace pdf;
  QList<BlockPtr> blocks{text(labels.title, style(16, true)), gap(2), text(labels.subtitle, style(9)), gap(2),
                         text(labels.generatedLine, style(8, false, palette::label)), gap(10)};
  if (rows.isEmpty()) {
    blocks << text(labels.emptyText, style(10));
  } else {
    const TableRow head{{ncdHeaderCell(labels.dateHeading), ncdHeaderCell(labels.drugHeading),
                         ncdHeaderCell(labels.classHeading), ncdHeaderCell(labels.quantityHeading),
                         ncdHeaderCell(labels.customerHeading), ncdHeaderCell(labels.prescriberHeading),
                         ncdHeaderCell(labels.pharmacistHeading)},
                        palette::headerFill};
    QList<TableRow> body;
    for (const NcdRegisterPdfRow &r : rows) {
      QString prescriber = r.prescriberName;
      // A name N with the number 123 gives "N (123)"; without a number the name stands alone, with
      // no empty brackets.
      if (!r.prescriberRegNo.isEmpty()) prescriber += QStringLiteral(" (") + r.prescriberRegNo + QLatin1Char(')');
      // Quantity is the one number among the row's fields, so the digit choice is made here; the
      // other cells take their texts unchanged.
      body << TableRow{{ncdBodyCell(r.dateText), ncdBodyCell(r.drugText), ncdBodyCell(r.classText),
                        ncdBodyCell(localizedInt(r.quantity, labels.bengali), Align::end), ncdBodyCell(r.customer),
                        ncdBodyCell(prescriber), ncdBodyCell(r.pharmacist)},
                       std::nullopt};
    }
    blocks << table({2.2, 3.0, 1.0, 1.0, 2.4, 2.6, 2.2}, head, body, gridTable());
  }
  return PdfDocumentSpec{column(blocks), PageMargins{28, 28, 28, 28}, labels.title};
}

QCoro::Task<QByteArray> buildNcdRegisterPdf(NcdRegisterPdfLabels labels, QList<NcdRegisterPdfRow> rows) {
  co_return pdf::renderPdf(ncdRegisterDocument(labels, rows));
}

}  // namespace tavro
