// Cards one below the other with a fixed gap, each as tall as it asks to be at the column's width, for the
// long lists of a scroll area. A box layout there would be asked its height again at several widths on
// every change (by its own layout, the one around it and the scroll area's bars), and each question walked
// every card it holds; the column remembers its height at the last few widths until a card is added, goes,
// or changes what it asks for.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>

namespace tavro {

class CardColumn final : public QWidget {
 public:
  explicit CardColumn(int spacing, QWidget *parent = nullptr);

  // Puts `card` (made with this column as its parent, or moved into it) below the cards added before and
  // shows it.
  void append(QWidget *card);
  int count() const { return int(cards_.size()); }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  static int cardHeight(QWidget *card, int width);
  void changed();
  void place();

  static constexpr int kWidths = 4;
  int spacing_;
  QList<QPointer<QWidget>> cards_;
  mutable std::array<std::pair<int, int>, kWidths> heights_{};  // (width, height); width 0 is empty
  mutable int next_ = 0;
};

}  // namespace tavro
