// The product pane under the search box: a filter bar (in stock only, category), a warning when a typed
// serial or IMEI fragment matches several devices, and the results as a grid of tiles; in a supermarket an
// empty search shows the quick keys instead. A tap on a tile adds the product to the cart.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace tavro {

class ProviderContainer;

// One piece of a highlighted title: its text and whether it is the matched part.
struct HighlightSpan {
  QString text;
  bool emphasised = false;
  bool operator==(const HighlightSpan &) const = default;
};

// The text cut at the first match of the trimmed term (2 or more characters, letter case ignored) into
// up to three spans; otherwise the whole text as one plain span.
QList<HighlightSpan> highlightSpans(const QString &term, const QString &text);

// The in-stock products with the same generic as `product`, same strength first; a tap adds one pack.
QCoro::Task<void> showAlternativesSheet(QWidget *context, ProviderContainer &container, Product product);

}  // namespace tavro
