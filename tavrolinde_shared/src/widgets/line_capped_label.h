// A wrapping text of at most a given number of lines; the last shown line ends in an ellipsis when the
// text goes on. Its height follows its width (height-for-width), so layouts give it exactly the lines it
// shows.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QStringList>
#include <QWidget>

namespace tavro {

class LineCappedLabel : public QWidget {
  Q_OBJECT

 public:
  explicit LineCappedLabel(int maxLines, ColorToken color, QWidget *parent = nullptr);

  void setText(const QString &text);
  const QString &text() const { return text_; }
  void setColor(ColorToken color);
  ColorToken color() const { return color_; }
  void setAlignment(Qt::Alignment alignment);
  int maxLines() const { return maxLines_; }

  // The lines painted at `width` (the last one elided when the text is longer).
  QStringList linesAt(int width) const;
  QStringList shownLines() const { return linesAt(width()); }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  int maxLines_;
  ColorToken color_;
  QString text_;
  Qt::Alignment alignment_ = Qt::AlignLeft;
};

}  // namespace tavro
