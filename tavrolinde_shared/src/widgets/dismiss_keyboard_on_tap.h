// Wraps a page so that a tap on empty space (one that no control inside takes) removes the keyboard focus
// from the focused field, which closes an on-screen keyboard. Taps on controls reach them as always.
#pragma once

#include <QWidget>

namespace tavro {

class DismissKeyboardOnTap final : public QWidget {
 public:
  // Takes `content` as its child, filling the wrapper.
  explicit DismissKeyboardOnTap(QWidget *content, QWidget *parent = nullptr);

  QWidget *content() const { return content_; }

 protected:
  // Presses that no child accepted arrive here.
  void mousePressEvent(QMouseEvent *event) override;

 private:
  QWidget *content_;
};

}  // namespace tavro
