// What a page says, as a set of texts, to tell whether it followed a language switched while it was open:
// the texts a page built in English shows and the same page built in Bengali does not are its English ones;
// after a switch to Bengali none of them may be left.
#pragma once

#include "tavrolinde_mobile/src/widgets/painted_text_block.h"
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

// What the painted rows below `root` say (their lines and trailing texts), for pages whose texts are painted
// rather than held by labels; settle the page first (settledTextsIn).
inline QSet<QString> paintedTextsIn(QWidget *root) {
  QSet<QString> texts;
  for (PaintedTextBlock *block : root->findChildren<PaintedTextBlock *>()) {
    if (!block->isVisibleTo(root)) continue;
    for (int i = 0; i < block->lineCount(); ++i) {
      const QString line = block->lineText(i).simplified();
      if (!line.isEmpty()) texts.insert(line);
    }
    const QString trailing = block->trailingText().simplified();
    if (!trailing.isEmpty()) texts.insert(trailing);
  }
  return texts;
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
