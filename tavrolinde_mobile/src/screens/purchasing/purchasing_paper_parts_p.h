// The widget classes of purchasing_paper_parts.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"

#include <functional>

namespace tavro {

// A bordered card on the surface that opens what it stands for when clicked anywhere, or on Return, Enter or
// Space while focused; without a tap it is a plain card, neither pointed at nor focused.
class PaperTapCard : public TonePanel {
 public:
  PaperTapCard(std::function<void()> onTap, int radius, QWidget *parent);

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  std::function<void()> onTap_;
};

}  // namespace tavro
