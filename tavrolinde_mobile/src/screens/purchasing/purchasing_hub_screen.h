// The start page of purchasing ("/home/purchasing"): three key figures (open purchase orders, stock waiting
// to be finalized, what is owed to suppliers), each opening its list in place of the page stack, and eight
// tiles leading to every purchasing page and its "new" form. F5 and the refresh button read the figures
// again. The pages are reached by their route names.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace tavro {

// The list page a key figure opens: the More list "slug" with its fixed query, in order.
struct PurchasingKpiLink {
  QString apiPath;
  QString slug;
  QList<QPair<QString, QString>> query;
  QString note;
};

// "openPos", "pendingGrns" and "payables".
const PurchasingKpiLink &purchasingKpiLink(const QString &key);
// "/home/more/" + slug, then "?" and the query-encoded pairs joined by "&" when there are any.
QString purchasingKpiLinkRoute(const PurchasingKpiLink &link);
// The count as shown: Bengali digits in Bengali, "+" when more rows exist; none stays none.
std::optional<QString> purchasingHubCount(const std::optional<qint64> &count, bool capped, bool bengali);

}  // namespace tavro
