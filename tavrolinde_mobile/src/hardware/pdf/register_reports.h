// Two A4 reports whose every text arrives ready-made from their screens: the expenses report (heading,
// summary, one row per expense, the total and a count) and one quarter of the narcotics-controlled drug
// register (title block and one row per dispensing). Neither has language logic of its own.
#pragma once

#include "tavrolinde_mobile/src/hardware/pdf/a4_blocks.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

namespace tavro {

struct ExpensesReportPdfLabels {
  QString title;
  // May be empty: then nothing stands above the title.
  QString heading;
  QList<pdf::KeyValue> summary;
  QString dateHeading;
  QString categoryHeading;
  QString descriptionHeading;
  QString amountHeading;
  QString totalLabel;
  QString totalText;
  QString countText;
  QString emptyText;
};

struct ExpensesReportPdfRow {
  QString dateText;
  QString categoryText;
  QString descriptionText;
  QString amountText;
};

pdf::PdfDocumentSpec expensesReportDocument(const ExpensesReportPdfLabels &labels, const QList<ExpensesReportPdfRow> &rows);
QCoro::Task<QByteArray> buildExpensesReportPdf(ExpensesReportPdfLabels labels, QList<ExpensesReportPdfRow> rows);

struct NcdRegisterPdfLabels {
  QString title;
  QString subtitle;
  QString generatedLine;
  QString dateHeading;
  QString drugHeading;
  QString classHeading;
  QString quantityHeading;
  QString customerHeading;
  QString prescriberHeading;
  QString pharmacistHeading;
  QString emptyText;
  bool bengali = false;  // the quantities in Bengali digits, as the dates of a Bengali register are
};

struct NcdRegisterPdfRow {
  QString dateText;
  QString drugText;
  QString classText;
  qint64 quantity = 0;
  QString customer;
  QString prescriberName;
  QString prescriberRegNo;
  QString pharmacist;
};

pdf::PdfDocumentSpec ncdRegisterDocument(const NcdRegisterPdfLabels &labels, const QList<NcdRegisterPdfRow> &rows);
QCoro::Task<QByteArray> buildNcdRegisterPdf(NcdRegisterPdfLabels labels, QList<NcdRegisterPdfRow> rows);

}  // namespace tavro
