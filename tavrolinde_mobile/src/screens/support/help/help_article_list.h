// The help centre's results: the bar of category chips over the current results and the card of article
// rows, each row opening its article.
#pragma once

#include "tavrolinde_mobile/src/state/support.h"

#include <QList>

namespace tavro {

// The distinct categories of `articles`: the known ones in display order, then the others in order of
// first appearance.
QStringList presentHelpCategories(const QList<HelpArticle> &articles);

}  // namespace tavro
