// The pieces of the reports home, each drawn from the summary it is given: the key figures, the best
// sellers, the payment mix with its painted bars, the placeholders while loading, and the fixed list of
// links into the shift, export and analytics pages.
#pragma once

#include "tavrolinde_mobile/src/state/reports.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace tavro {

// The label and colour of a payment method key; any other key is shown as itself in the accent colour.
struct ReportsMethodLook {
  QString label;
  ColorToken tone = ColorToken::accent;
};
ReportsMethodLook reportsMethodLook(const QString &method, bool bn);

// The share as a whole percentage, unclamped, with "%" (Bengali digits in Bengali): 0.004 → "0%".
QString reportsShareText(double share, bool bn);

// The four key figures in the landing page's tile grid ("reports-kpi-grid").
QWidget *reportsKpiGrid(const ReportSummary &summary, bool bn, QWidget *parent);
// "Top sellers" and its card ("reports-top-sellers"); none when there are no top sellers. `pharmacy`
// shows each seller's generic name, other shops its manufacturer.
QWidget *reportsTopSellers(const ReportSummary &summary, bool bn, bool pharmacy, QWidget *parent);
// "Payment mix" and its card ("reports-payment-mix"); none when the mix is empty.
QWidget *reportsPaymentMix(const ReportSummary &summary, bool bn, QWidget *parent);
// Four placeholder cards and a card of five placeholder lines ("reports-loading").
QWidget *reportsLoading(QWidget *parent);

struct ReportsLinkContext {
  bool bn = false;
  bool motors = false;
  bool hasExpiry = false;
  std::function<void(const QString &routeName)> go;
  std::function<void()> openSalesExport;
};
// The groups of links in their order ("reports-links"); each button keyed as the page's links are.
QWidget *reportsLinks(const ReportsLinkContext &context, QWidget *parent);

}  // namespace tavro
