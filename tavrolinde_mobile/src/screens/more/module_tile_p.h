// The card of one module in the More hub: icon, title and description, an optional count badge and a
// chevron. Opens the module when clicked or activated from the keyboard, reacts to hover, focus and press,
// shows the focus ring when it is the keyboard-selected search result, and emphasises the first match of
// the search text in its title and description.
#pragma once

#include "tavrolinde_mobile/src/screens/more/more_modules.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QColor>
#include <QLabel>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace tavro {

// A one-line text cut with an ellipsis to its width, with the first match of a needle in accent colour at
// weight 600 (within the shown part only).
class HighlightLabel final : public QLabel {
 public:
  HighlightLabel(QWidget *parent = nullptr);
  void setContent(const QString &text, const QString &needle);
  const QString &fullText() const { return full_; }
  // The shown text and the emphasised run in it (start, length; length 0 when nothing is emphasised).
  QString shownText() const { return shown_; }
  std::pair<int, int> emphasis() const { return emphasis_; }
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  void refresh();
  int lineHeight() const;
  QString full_;
  QString needle_;
  QString shown_;
  std::pair<int, int> emphasis_{0, 0};
};

// Where the needle (trimmed, lower case) first occurs in the text in lower case; none when it is empty or
// absent.
std::optional<int> moduleTileMatch(const QString &text, const QString &query);

class ModuleTile final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMinHeight = 56;

  ModuleTile(const MoreModule &module, QWidget *parent = nullptr);

  // The hub's inputs; each update keeps the hover, focus and press state.
  void setBadge(std::optional<int> badge);
  void setDense(bool dense);
  void setQuery(std::optional<QString> query);
  void setSelected(bool selected);

  const MoreModule &module() const { return module_; }
  bool selected() const { return selected_; }
  bool hovered() const { return hovered_; }
  bool focused() const { return focused_; }
  bool pressed() const { return pressed_; }
  bool dense() const { return dense_; }
  std::optional<int> badge() const { return badge_; }
  // The ring colour token in force (focus ring, strong border or border).
  ColorToken borderToken() const;
  // The border as painted now: it fades to the token's colour over 160 ms when the tile's state changes.
  QColor borderColor() const { return border_; }
  // How far a press has sunk the card, 0 resting to 1 at 99 % of its size (120 ms either way).
  qreal sink() const { return sink_; }
  QLabel *badgeLabel() const { return badgeLabel_; }
  HighlightLabel *titleLabel() const { return title_; }
  HighlightLabel *descriptionLabel() const { return description_; }

  void open();
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void retranslate();
  void restyle();
  void restyleChevron();
  void fadeBorder();
  void sinkTo(qreal end);

  const MoreModule &module_;
  std::optional<int> badge_;
  bool dense_ = false;
  std::optional<QString> query_;
  bool selected_ = false;
  bool hovered_ = false;
  bool focused_ = false;
  bool pressed_ = false;
  QLabel *icon_;
  HighlightLabel *title_;
  HighlightLabel *description_;
  QLabel *badgeLabel_;
  QLabel *chevron_;
  QVariantAnimation *fade_;
  QVariantAnimation *ring_;
  QVariantAnimation *press_;
  qreal lift_ = 0;  // 0 resting, 1 hovered
  QColor border_;
  qreal sink_ = 0;
};

}  // namespace tavro
