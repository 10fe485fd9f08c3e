// The pages of "/home/more" and "/home/more/:listId", as the route table builds them.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

namespace tavro {

QWidget *morePage(const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent);
// The list the path names, with the status its query preselects; the hub for a key no list has.
QWidget *moreListPage(const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent);

}  // namespace tavro
