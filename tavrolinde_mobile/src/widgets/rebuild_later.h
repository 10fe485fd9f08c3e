// A page rebuilt after the current event, once however often it was asked for before then: the providers it
// watches may change several times in one turn, and the widget whose handler asked must not be deleted under it.
#pragma once

#include <functional>

class QWidget;

namespace tavro {

// Runs `rebuild` after the current event unless `pending` (the page's own flag) says it is already due.
void rebuildLater(QWidget *page, bool &pending, const std::function<void()> &rebuild);

}  // namespace tavro
