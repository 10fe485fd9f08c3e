// The VAT return exports: the monthly Mushak return ("/home/reports/mushak") and the quarterly NBR return
// of the July-to-June fiscal year ("/home/reports/nbr"). The user picks the period and presses Generate;
// the server makes the CSV and the PDF, the page's export controller saves both in the export folder, and
// the page shows a summary card with buttons that tell where the files lie and share them.
//
// The controllers outlive the pages: a page reopened shows the last result or error again. The card's
// title, the saved path and the shared file's name all come from the period the result was made for,
// never from the picker, so a January result is never offered as February's (after a picker change while
// the request ran, or on a page reopened over an older result).
#pragma once

#include "tavrolinde_mobile/src/state/exports.h"

#include <QDate>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace tavro {

// "2026-01".
QString vatMonthText(QDate date);
// The twelve months from the date's month back, newest first.
QStringList vatMonthOptions(QDate today);
// The fiscal quarter of the date: July–September is Q1 of its year, January–March Q3 of the year before.
QString vatQuarterText(QDate date);
// Eight quarters from the date's back, newest first.
QStringList vatQuarterOptions(QDate today);

// The summary of a VAT export: the title, the optional subtitle, the sales, revenue, VAT and (when sent,
// zero included) the reconciliation, and the generation time.
QWidget *exportSummaryCard(const ExportSummary &summary, const QString &title, const std::optional<QString> &subtitle, bool bn,
                           QWidget *parent);

}  // namespace tavro
