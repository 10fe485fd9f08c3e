// A row's few texts painted by one widget rather than held as a label each: lines one below the other
// (wrapped to the width or kept on one line), an optional text at the right end (an amount) and an optional
// glyph in a left margin. A label measures its text five times or so for its size hints, and again after
// every font or polish change, each time shaping it anew (most of the cost of a screenful of Bengali rows);
// here each text is measured once for each width the layouts ask about (a line that fits from the lines kept
// shaped in shaped_label, which other rows and pages share), and painted as a label paints it.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QFont>
#include <QList>
#include <QMargins>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class QPainter;

namespace tavro {

class PaintedTextBlock final : public QWidget {
  Q_OBJECT

 public:
  explicit PaintedTextBlock(QWidget *parent = nullptr);

  // A line below those added before; `wrap`: it breaks at words to the width, else it stays one line.
  void addLine(const QString &text, const QFont &font, ColorToken tone, bool wrap = true);
  // Replaces the text of the line at `index` (its font, tone and wrapping stay).
  void setLineText(int index, const QString &text);
  void setLineSpacing(int spacing);
  // The line at `index` no taller than `height`, cut above and below as a label held to that height is.
  void setLineMaxHeight(int index, int height);
  // The lines at the left (the default) or right end of their width, as a label aligned so.
  void setLinesAlignment(Qt::Alignment horizontal);
  // A one-line text at the right end, `gap` pixels right of the lines, at the top or centred on the height.
  void setTrailing(const QString &text, const QFont &font, ColorToken tone, Qt::Alignment vertical, int gap);
  // The trailing text on a rounded patch of `fill`, `padding` pixels around it (a status badge).
  void setTrailingPatch(ColorToken fill, QMargins padding, int radius);
  // A glyph at the left, at the top or centred on the height, the texts starting `width` pixels in.
  void setLeading(const QPixmap &glyph, int width, Qt::Alignment vertical = Qt::AlignTop);
  // Room above and below the texts.
  void setVerticalMargins(int top, int bottom);

  int lineCount() const { return int(lines_.size()); }
  QString lineText(int index) const { return lines_.value(index).text; }
  ColorToken lineTone(int index) const { return lines_.value(index).tone; }
  QString trailingText() const { return trailing_.text; }
  ColorToken trailingTone() const { return trailing_.tone; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  struct Text {
    QString text;
    QFont font;
    ColorToken tone = ColorToken::fg;
    bool wrap = false;
    int maxHeight = 0;  // 0: as tall as its text
    // Measured and painted on one line from the line kept shaped for its text and font (shaped_label) where
    // it fits; false for texts a label lays out otherwise.
    bool oneShape = false;
  };
  static bool oneShape(const QString &text);
  // The height of `text` broken at words to `width`, as a word-wrapping label measures it.
  static int wrappedHeight(const QString &text, const QFont &font, int width);
  QFont fontOf(const Text &text) const;
  // A one-line text's width and height, as a label asks for it.
  QSize oneLine(const Text &text) const;
  // Paints `text` in `box` (a wrapped one broken to its width), centred on the box's height, as a label does.
  void paintText(QPainter &painter, const QRect &box, const Text &text, Qt::Alignment horizontal) const;
  // The lines' heights once `space` is shared among lines that ask for `asked`.
  static QList<int> shareHeight(const QList<int> &asked, int space);
  int textWidth(int width) const;
  int lineHeight(int index, int textWidth) const;
  const QList<int> &lineHeights(int textWidth) const;
  int linesHeight(int textWidth) const;
  void forget();
  void refreshAccessibleName();

  QList<Text> lines_;
  Qt::Alignment linesAlign_ = Qt::AlignLeft;
  Text trailing_;
  Qt::Alignment trailingAlign_ = Qt::AlignVCenter;
  std::optional<ColorToken> patch_;
  QMargins patchPadding_;
  int patchRadius_ = 0;
  int trailingGap_ = 0;
  QPixmap glyph_;
  Qt::Alignment glyphAlign_ = Qt::AlignTop;
  int leading_ = 0;
  int spacing_ = 0;
  int top_ = 0;
  int bottom_ = 0;

  // The flags a plain-text label measures and paints with, and the height it measures within.
  static constexpr int kLabelFlags = Qt::AlignLeft | Qt::TextExpandTabs;
  static constexpr int kPaintFlags = Qt::TextExpandTabs;
  static constexpr int kTall = 2000;
  static constexpr int kWidths = 4;
  mutable QList<QSize> oneLine_;  // per line, then the trailing text; empty size: not measured
  mutable QSize trailingSize_;  // with the patch's padding
  // (text width, the lines' heights at it); width 0 is empty
  mutable std::array<std::pair<int, QList<int>>, kWidths> heights_{};
  mutable int next_ = 0;
};

}  // namespace tavro
