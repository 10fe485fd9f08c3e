// The reader of one help article, opened over the page (a dialog on wide windows, a draggable sheet
// otherwise): its category, title, update date and the body, whose plain text is read line by line into
// paragraphs, numbered steps and bullets.
#pragma once

#include "tavrolinde_mobile/src/state/support.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace tavro {

struct HelpArticleBlock {
  enum class Kind { paragraph, step };
  Kind kind = Kind::paragraph;
  QString marker;  // "12." for a numbered step, "•" for a bullet; empty for a paragraph
  QString text;
  bool operator==(const HelpArticleBlock &) const = default;
};

// Consecutive non-blank lines make one paragraph (joined by one space); a line "<digits>. text" or
// "<digits>) text" is a step marked "<digits>.", a line "- text", "• text" or "* text" a bullet. Digits are
// ASCII only; the marker needs white space and then some text after it.
QList<HelpArticleBlock> parseHelpArticleMarkup(const QString &body);

// "Updated " and the UTC calendar date of `updatedAtMs` in the locale's short form; empty before 1 ms.
QString helpArticleUpdatedText(qint64 updatedAtMs, bool bengali);

// Opens the reader of `slug` over the page of `context` and returns at once.
void openHelpArticle(QWidget *context, ProviderContainer &container, const QString &slug);

}  // namespace tavro
