// The pieces the pairing screen is put together from: its card, its primary button, the narrow layout's
// pinned action bar, and a few small builders of labels, boxes and scroll areas.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include <QPushButton>
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;

// The pairing card: the surface with its border and, on wide screens, a raised shadow around it.
class PairCardFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit PairCardFrame(QWidget *parent);
  void setRaised(bool raised);
  bool isRaised() const { return raised_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  bool raised_ = false;
};

// The primary button: while a registration runs, a small ring stands before its text.
class PairPrimaryButton final : public QPushButton {
 public:
  explicit PairPrimaryButton(QWidget *parent);
  void setBusy(bool busy);

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void place();
  ButtonSpinner *spinner_;
};

// The narrow layout's bottom bar: the primary action pinned under the scrolling content, a faint line
// above it.
class PairStickyActionBar final : public QWidget {
 public:
  explicit PairStickyActionBar(QWidget *parent);
  QVBoxLayout *slot() const { return slot_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QVBoxLayout *slot_;
};

// A wrapping label in the style and tone given.
QLabel *pairLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                  std::optional<int> weight = std::nullopt);
// A toned box with an icon and a text (plain); `label`, when given, receives the text's label.
QWidget *pairNoticeBox(const QString &key, const QString &icon, const QString &text, ColorToken tone, ColorToken fill,
                       QWidget *parent, QLabel **label = nullptr);
// A frameless vertical scroll area over `content`.
QScrollArea *pairScrollArea(QWidget *content, QWidget *parent);
// `child` centred in a row at most `maxWidth` wide.
QWidget *pairCentred(QWidget *child, int maxWidth, QWidget *parent);
// Fades the panel in over 180 ms (at once under reduced motion).
void pairFadeIn(QWidget *panel);

}  // namespace tavro
