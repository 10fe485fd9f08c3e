// A form's fixed texts in both languages: each is put where it shows in the language the form opened in, and
// put again in the other when the language is switched while the form is open.
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <tuple>

class QWidget;

namespace tavro {

class TwoLanguageTexts {
 public:
  explicit TwoLanguageTexts(bool bengali) : bengali_(bengali) {}

  // Puts the text in the language now in force through `put`, and keeps both words for tellAgain.
  void say(std::function<void(const QString &)> put, const char *en, const char *bn);
  // The field with its caption above it, the caption also the field's accessible name.
  QWidget *captioned(const char *en, const char *bn, QWidget *field, QWidget *parent);
  // The field's hint shown while it is empty.
  template <class Field>
  void hint(Field *field, const char *en, const char *bn) {
    say([field](const QString &text) { field->setPlaceholderText(text); }, en, bn);
  }
  // The widget's own text (a label's, a button's, a chip's).
  template <class Widget>
  void text(Widget *widget, const char *en, const char *bn) {
    say([widget](const QString &text) { widget->setText(text); }, en, bn);
  }
  // Puts every text again, in Bengali or in English.
  void tellAgain(bool bengali) const;

 private:
  bool bengali_;
  QList<std::tuple<std::function<void(const QString &)>, const char *, const char *>> words_;
};

}  // namespace tavro
