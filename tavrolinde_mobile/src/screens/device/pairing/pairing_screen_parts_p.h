// The widgets behind pairing_screen_parts.h (PairCardFrame, PairPrimaryButton, PairStickyActionBar), for this
// folder's files and the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/device/pairing/pairing_screen_parts.h"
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

}  // namespace tavro
