// One line of text in a token colour, cut with an ellipsis at the last whole letter that fits (never at
// the last whole word, which would throw away most of a long shop name). Its natural width is the whole
// text; it shrinks to nothing.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QWidget>

namespace tavro {

class OneLineLabel final : public QWidget {
  Q_OBJECT

 public:
  OneLineLabel(const QString &text, const QFont &font, ColorToken color, QWidget *parent = nullptr);

  const QString &text() const { return text_; }
  // The text as painted at the current width.
  QString shownText() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QString text_;
  ColorToken color_;
};

}  // namespace tavro
