// What a page says, as a set of texts, to tell whether it followed a language switched while it was open:
// the texts a page built in English shows and the same page built in Bengali does not are its English ones;
// after a switch to Bengali none of them may be left.
#pragma once

#include "tests/support/event_loop.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace tavro::test {

// The texts of every label, button and empty field's hint that shows below `root`.
inline QSet<QString> shownTextsIn(QWidget *root) {
  QSet<QString> texts;
  const auto add = [&](const QString &text) {
    const QString t = text.simplified();
    if (!t.isEmpty()) texts.insert(t);
  };
  for (QWidget *widget : root->findChildren<QWidget *>()) {
    if (!widget->isVisibleTo(root)) continue;
    if (auto *label = qobject_cast<QLabel *>(widget)) add(label->text());
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) add(button->text());
    if (auto *field = qobject_cast<QLineEdit *>(widget)) add(field->placeholderText());
  }
  return texts;
}

// The texts below `root` once they stop changing (a page's first load answered and drawn): the same set read
// twice `gapMs` apart, or what shows at the deadline.
inline QSet<QString> settledTextsIn(QWidget *root, int gapMs = 150) {
  QSet<QString> last = shownTextsIn(root);
  processEventsUntil(
      [&] {
        processEventsUntil([] { return false; }, gapMs);
        QSet<QString> now = shownTextsIn(root);
        const bool same = now == last;
        last = std::move(now);
        return same;
      },
      waitDeadlineMs());
  return last;
}

// The English texts (shown in English, not in Bengali) still showing after the switch, sorted.
inline QStringList englishLeftAfterSwitch(const QSet<QString> &english, const QSet<QString> &bengali, const QSet<QString> &switched) {
  QStringList left;
  for (const QString &text : switched) {
    if (english.contains(text) && !bengali.contains(text)) left.append(text);
  }
  std::sort(left.begin(), left.end());
  return left;
}

}  // namespace tavro::test
