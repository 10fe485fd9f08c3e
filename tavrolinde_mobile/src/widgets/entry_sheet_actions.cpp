/*
 * Lays out a Cancel and a confirming button in a row and switches them between ready and busy.
 * setState() drives both buttons, the label and the ring together, while a SpinnerCentre filter on
 * the confirming button keeps the ring in the middle as the layout resizes it.
 */
#include "tavrolinde_mobile/src/widgets/entry_sheet_actions.h"

#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace tavro {

namespace entry_sheet_actions_detail {

constexpr int kButtonHeight = 48;
constexpr int kSpinnerSide = 22;

// Keeps the ring in the middle of its button whatever size the layout gives it.
class SpinnerCentre final : public QObject {
 public:
  // The button is the parent, so the filter lives as long as the button it watches.
  SpinnerCentre(QPushButton *button, ButtonSpinner *spinner) : QObject(button), button_(button), spinner_(spinner) {
    button->installEventFilter(this);
  }
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) place();
    // False lets the button go on to handle its own event.
    return false;
  }
  void place() {
    // In a button of 160 by 48 a ring of 22 by 22 goes to (69, 13).
    spinner_->move((button_->width() - spinner_->width()) / 2, (button_->height() - spinner_->height()) / 2);
  }

 private:
  QPushButton *button_;
  ButtonSpinner *spinner_;
};

}  // namespace entry_sheet_actions_detail

EntrySheetActions::EntrySheetActions(QWidget *owner, const QString &cancelText, const QString &cancelKey,
                                     const QString &confirmText, const QString &confirmKey)
    : confirmText_(confirmText) {
  using namespace entry_sheet_actions_detail;
  setSpacing(12);
  // A layout cannot be a widget's parent, so `owner` is.
  cancel_ = new QPushButton(cancelText, owner);
  cancel_->setObjectName(cancelKey);
  cancel_->setProperty("variant", QStringLiteral("outlined"));
  confirm_ = new QPushButton(confirmText, owner);
  confirm_->setObjectName(confirmKey);
  confirm_->setProperty("variant", QStringLiteral("filled"));
  for (QPushButton *button : {cancel_, confirm_}) {
    button->setAutoDefault(false);
    button->setMinimumWidth(0);
    setEntryButtonHeight(button, kButtonHeight);
    // Equal stretch shares the width: 332 pixels of room less the 12 of spacing gives 160 to each
    // button, if both labels fit.
    addWidget(button, 1);
  }
  spinner_ = new ButtonSpinner(kSpinnerSide, std::nullopt, confirm_);
  spinner_->setObjectName(confirmKey + QStringLiteral("-spinner"));
  spinner_->hide();
  new SpinnerCentre(confirm_, spinner_);
}

void EntrySheetActions::setState(bool busy, bool canConfirm) {
  cancel_->setEnabled(!busy);
  confirm_->setEnabled(!busy && canConfirm);
  // The label is cleared so that it does not show behind the ring; `confirmText_` keeps it for the
  // return to ready.
  confirm_->setText(busy ? QString() : confirmText_);
  spinner_->setVisible(busy);
  // The ring appearing sends the button neither Resize nor Show, so the filter may not run and the
  // place is worked out here too.
  if (busy) spinner_->move((confirm_->width() - spinner_->width()) / 2, (confirm_->height() - spinner_->height()) / 2);
}

QLabel *entrySheetLine(QWidget *parent, const QString &text, const TextStyle &style, ColorToken tone,
                       const QString &key, int weight) {
  TextStyle styled = style;
  // A weight of 0 or less keeps the weight the style came with.
  if (weight > 0) styled.weight = weight;
  return entryText(text, styled, tone, key, parent);
}

}  // namespace tavro
