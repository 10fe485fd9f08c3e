// The buyback form's fixed words in its language. Every text the form and its sections show is put through
// here once, in the language the form opened in, and put again when the language switches while the form is
// open; the chip rows made here show the current choice whenever the form refreshes.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class QLabel;
class QLineEdit;
class QWidget;

namespace tavro {

struct TextStyle;

// A section's heading: the small title in the semi-bold weight.
QLabel *tradeInHeading(const QString &text, QWidget *parent);
// One text field of the form, keyed `key`. With `denyWhitespace`, typed or pasted white space never reaches
// it; text the form puts there itself (a resumed draft, a picked seller's phone) stays as it is.
QLineEdit *tradeInField(const QString &key, QWidget *parent, bool denyWhitespace = false);
// Cells side by side, sharing the width.
QWidget *tradeInRow(QWidget *parent, std::initializer_list<QWidget *> cells);

class IntakeFormTexts {
 public:
  // What a fixed text says in a language.
  using Words = std::function<QString(bool bengali)>;
  static Words words(const char *en, const char *bn);

  explicit IntakeFormTexts(bool bengali) : bengali_(bengali) {}
  IntakeFormTexts(const IntakeFormTexts &) = delete;
  IntakeFormTexts &operator=(const IntakeFormTexts &) = delete;

  bool bengali() const { return bengali_; }
  // Puts a text in the form's language now and again after a language switch.
  void told(std::function<void(bool bengali)> put);
  QLabel *text(Words say, const TextStyle &style, ColorToken tone, const QString &key, QWidget *parent);
  // The field under its caption; the caption is the field's accessible name too.
  QWidget *captioned(Words say, QWidget *field, QWidget *parent);
  // The caption `owner` shows above its field, told in the form's language.
  void tellCaptionOf(QWidget *owner, Words say);
  // A caption over one chip per option, keyed keyPrefix + "-" + keyOf(option); `current` says which is chosen.
  QWidget *pickerRow(Words caption, const QStringList &options, const QString &keyPrefix, std::function<QString(const QString &)> keyOf,
                     std::function<QString(const QString &, bool)> label, std::function<QString()> current,
                     std::function<void(const QString &)> onPick, QWidget *parent);
  // Run with refreshChoices(): chips made elsewhere that show a choice too.
  void addChoiceRefresher(std::function<void()> refresh) { chipRefreshers_.append(std::move(refresh)); }
  // Marks the chip of the current choice in every row.
  void refreshChoices() const;
  // Every text put again in `bengali`; false when the form already speaks it.
  bool retell(bool bengali);

 private:
  bool bengali_;
  QList<std::function<void(bool)>> tellers_;
  QList<std::function<void()>> chipRefreshers_;
};

}  // namespace tavro
