// The screen of one generic server list: pages of fifty records from the list's API path, with the
// list's search field, status chips, supplier and date filters, refresh (the refresh button and F5),
// further pages near the end of the list or by the footer button, rows that open their record, and the
// create button.
#pragma once

#include "tavrolinde_mobile/src/screens/more/more_list_specs.h"

#include <QMap>
#include <QString>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;
class Router;

// The first status option, in the list's order, that has a value and whose query key maps to exactly
// that value in the route query; none when the list has no options, the query is empty or nothing
// matches.
std::optional<ListStatusOption> resolveListStatusQuery(const MoreListSpec &spec, const QMap<QString, QString> &query);

// The page of "/home/more/<listId>": the list with that key and the status the query preselects, or the
// More hub when no list has that key.
QWidget *moreListScreenFor(ProviderContainer &container, Router *router, const QString &listId,
                           const QMap<QString, QString> &query, QWidget *parent);

}  // namespace tavro
