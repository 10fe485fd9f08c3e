// The help centre's article categories: ten known keys in a fixed display order, each with its labels and
// (the first nine) an icon of its own; every other key reads "More" with the fallback icon.
#pragma once

#include <QString>
#include <QStringList>

namespace tavro {

// "getting-started", "pos", "billing", "inventory", "account", "compliance", "devices", "expenses",
// "branches", "other".
const QStringList &helpCategoryOrder();
// Keys compare exactly; "other" and unknown keys read "More".
QString helpCategoryLabel(bool bengali, const QString &key);
// A bundled icon name.
QString helpCategoryIcon(const QString &key);

}  // namespace tavro
