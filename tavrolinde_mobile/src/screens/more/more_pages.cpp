/*
 * Builds the hub from the container alone, and a list screen from the path's listId and the query
 * items.
 */
#include "tavrolinde_mobile/src/screens/more/more_pages.h"

#include "tavrolinde_mobile/src/screens/more/more_screen_p.h"
#include "tavrolinde_mobile/src/screens/more/worker_list_screen.h"

namespace tavro {

QWidget *morePage(const RouterState &, ProviderContainer &container, Router &, QWidget *parent) {
  return new MoreScreen(container, parent);
}

QWidget *moreListPage(const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) {
  QMap<QString, QString> query;
  // insert replaces, so of a repeated query key the last item stays.
  for (const auto &[key, value] : state.queryItems()) query.insert(key, value);
  return moreListScreenFor(container, &router, state.pathParameter(QStringLiteral("listId")), query, parent);
}

}  // namespace tavro
