// The words of support tickets shared by the tickets list, the new-ticket form and a ticket's thread:
// status, category and priority labels, the lists the forms choose from, and the coloured status badge.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace tavro {

// The seven categories, in the order every choice lists them.
const QStringList &supportCategories();
// "low", "normal", "high", "urgent".
const QStringList &supportPriorities();

// "Open", "Pending", "Resolved", "Closed"; any other value as it stands.
QString supportStatusLabel(bool bengali, const QString &status);
// A value outside the seven reads "Other".
QString supportCategoryLabel(bool bengali, const QString &category);
// A value outside the four reads "Normal".
QString supportPriorityLabel(bool bengali, const QString &priority);

// The locale the support pages write dates in: Bengali (Bangladesh) or US English.
QLocale supportDateLocale(bool bengali);

struct SupportStatusTones {
  ColorToken text;
  ColorToken background;
};
// Open in the info tones, pending in the warning ones, resolved in the success ones, the rest muted.
SupportStatusTones supportStatusTones(const QString &status);

}  // namespace tavro
