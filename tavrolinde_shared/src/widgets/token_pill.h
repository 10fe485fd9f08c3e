// A capsule holding an optional 12-pixel glyph and one line of text, coloured by a pair of tokens: the
// shape of the status pill, the role badge and the trend chip. The text is cut with an ellipsis when the
// pill gets less width than it asks for.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QFont>
#include <QWidget>

class QPainter;

namespace tavro {

class TokenPill : public QWidget {
  Q_OBJECT

 public:
  struct Look {
    QString icon;  // bundled icon name; empty: text only
    ColorToken foreground = ColorToken::fg;  // text and glyph
    ColorToken background = ColorToken::surfaceSunken;

    bool operator==(const Look &) const = default;
  };

  static constexpr int kPaddingX = 8;
  static constexpr int kPaddingY = 2;
  static constexpr int kIconSize = 12;
  static constexpr int kIconGap = 4;

  explicit TokenPill(QWidget *parent = nullptr);

  void setLook(const Look &look);
  const Look &look() const { return look_; }
  void setText(const QString &text);
  const QString &text() const { return text_; }
  // The text as painted at the current width (with an ellipsis when cut).
  QString shownText() const;

  // Paints a pill of `look` filling `box`, its text in the painter's font cut to fit: for rows that paint
  // their badges rather than hold a pill widget each.
  static void paint(QPainter &painter, const QRect &box, const Look &look, const QString &text, const QWidget *context);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  int textWidthAvailable() const;

  Look look_;
  QString text_;
};

}  // namespace tavro
