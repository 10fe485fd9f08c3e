/*
 * Holds a button's minimum height through an event filter that the button owns, working it out
 * again on polish, style change and layout request.
 */
#include "tavrolinde_shared/src/widgets/button_row_height.h"

#include <QEvent>
#include <QLayout>
#include <QPushButton>

#include <algorithm>

namespace tavro {
namespace {

class ButtonRowHeight final : public QObject {
 public:
  ButtonRowHeight(QPushButton *button, int least) : QObject(button), button_(button), least_(least) {
    button->installEventFilter(this);
    hold();
  }

  bool eventFilter(QObject *watched, QEvent *event) override {
    const QEvent::Type type = event->type();
    // The style sheet sets its least height as it polishes, before the button hears of it.
    if (watched == button_ && (type == QEvent::Polish || type == QEvent::StyleChange || type == QEvent::LayoutRequest)) hold();
    return QObject::eventFilter(watched, event);
  }

 private:
  void hold() {
    const QLayout *layout = button_->layout();
    // With a least of 48 and a layout needing 60 the result is 60; without a layout it is 48.
    const int needed = std::max(least_, layout ? layout->minimumSize().height() : 0);
    // Setting the height can itself cause a layout request, so an unchanged value is skipped.
    if (button_->minimumHeight() != needed) button_->setMinimumHeight(needed);
  }

  QPushButton *button_;
  int least_;
};

}  // namespace

void holdButtonRowHeight(QPushButton *button, int least) { new ButtonRowHeight(button, least); }

}  // namespace tavro
