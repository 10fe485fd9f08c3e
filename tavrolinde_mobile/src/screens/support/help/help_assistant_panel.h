// The help assistant on the help centre: the heading, the conversation (or four ready questions while it
// is empty), the question field with its Ask button and the line of questions left. The help centre owns
// the conversation and hands it in; the panel reports what the user does through its callbacks.
#pragma once

#include "tavrolinde_mobile/src/screens/support/help_screen.h"

#include <QString>

#include <optional>

namespace tavro {

// "19 of 20 questions left" ("20টির মধ্যে 19টি প্রশ্ন বাকি") when both are known, else the fixed limit text.
QString helpQuotaText(std::optional<qint64> remaining, std::optional<qint64> limit, bool bengali);
// The four ready questions in the interface language.
QStringList helpSuggestions(bool bengali);

}  // namespace tavro
