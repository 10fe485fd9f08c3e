// The fixed words of a page in both languages, kept so that a language switched while the page is open sets
// them again: a label's or button's text, a field's hint, a tool tip or an accessible name.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace tavro {

class PageWords {
 public:
  enum class Part { text, placeholder, toolTip, accessibleName };

  // Gives `widget` the word in the language in force at it now, and keeps it for apply(); `widget` back.
  template <class W>
  W *add(W *widget, const QString &en, const QString &bn, Part part = Part::text) {
    keep(widget, en, bn, part);
    return widget;
  }
  // Every word kept, in Bengali or English; words whose widget is gone are skipped.
  void apply(bool bengali) const;

 private:
  struct Word {
    QPointer<QWidget> widget;
    QString en;
    QString bn;
    Part part;
  };
  void keep(QWidget *widget, const QString &en, const QString &bn, Part part);
  static void set(const Word &word, bool bengali);

  QList<Word> words_;
};

}  // namespace tavro
