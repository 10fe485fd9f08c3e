// Wraps a page and, while an on-screen keyboard covers part of the window, lays a "Done" bar on top of the
// keyboard that takes the focus away from the field (which closes the keyboard). With a hardware keyboard
// (the desktop's usual case) the input method reports no keyboard and the bar never shows.
#pragma once

#include <QWidget>

class QPushButton;

namespace tavro {

class KeyboardDoneBar final : public QWidget {
 public:
  // Takes `child` as the page that fills the whole area.
  explicit KeyboardDoneBar(QWidget *child, QWidget *parent = nullptr);

  static constexpr int kBarHeight = 44;

  // The part of this area covered by an on-screen keyboard, in pixels from the bottom. Follows the input
  // method by itself; set directly where the inset comes from elsewhere.
  void setBottomInset(int inset);
  int bottomInset() const { return inset_; }

  QWidget *bar() const { return bar_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void followInputMethod();
  void place();
  void retranslate();

  QWidget *child_;
  QWidget *bar_;
  QPushButton *done_;
  int inset_ = 0;
};

}  // namespace tavro
