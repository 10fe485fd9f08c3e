// A label that, while its words wrap, remembers its height at the last few widths it was asked about. While a page
// settles, its layouts ask a wrapped label's height many times (for the wanted and the least height, at each
// width they try), and QLabel lays the whole text out again for each question; with a long Bengali line that
// was most of the cost of building a list of cards, or of a keystroke that moves one card.
#pragma once

#include <QLabel>

#include <array>

namespace tavro {

class WrapLabel : public QLabel {
 public:
  explicit WrapLabel(const QString &text = QString(), QWidget *parent = nullptr);

  int heightForWidth(int width) const override;

 protected:
  void changeEvent(QEvent *event) override;

 private:
  // What the height depends on besides the width (a font or style change arrives as an event).
  struct Shape {
    QString text;
    int margin = 0;
    int indent = -1;
    Qt::TextFormat format = Qt::AutoText;
    bool operator==(const Shape &) const = default;
  };
  void forget() const;

  static constexpr int kWidths = 4;
  mutable Shape shape_;
  mutable std::array<std::pair<int, int>, kWidths> heights_{};  // (width, height); width 0 is empty
  mutable int next_ = 0;
};

}  // namespace tavro
