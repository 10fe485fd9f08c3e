// The sell screen's own small widgets: the one-line label that elides at its width and the tappable card its
// rows and tiles are made of. Only the sell screen's files and the tests reach them.
#pragma once

#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QFrame>
#include <QLabel>
#include <QString>

#include <functional>

namespace tavro {

// One line of text cut with an ellipsis at the label's own width; the full text is the tooltip.
class PosElidedLabel : public QLabel {
  Q_OBJECT

 public:
  PosElidedLabel(const QString &text, QWidget *parent);
  const QString &fullText() const { return full_; }
  void setFullText(const QString &text);

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  QString full_;
};

// A bordered, rounded surface that runs `onTap` on a left click released inside it, or on Enter or Space
// while it has the focus (cards take the focus only where a list lets the keyboard reach them). Disabled
// cards ignore both.
class PosTapCard : public QFrame {
 public:
  explicit PosTapCard(QWidget *parent = nullptr, ColorToken background = ColorToken::surface,
                      ColorToken border = ColorToken::border);
  void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }
  void setColors(ColorToken background, ColorToken border);

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void tap();

  std::function<void()> onTap_;
  ColorToken background_;
  ColorToken border_;
};

// The "Rx" pill of a prescription-only product, as the cart line and the product tile show it.
QWidget *posRxPill(QWidget *parent, const QString &objectName, bool bengali);

}  // namespace tavro
