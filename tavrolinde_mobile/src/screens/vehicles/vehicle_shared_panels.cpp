/*
 * Builds the widgets that vehicle screens place around their lists, and swaps one panel for
 * another. A screen's load flags become a state in vehicleListStateOf, vehicleListPanel makes the
 * widget for that state, and replaceVehiclePanel can put it where the previous one stood. Nothing
 * is remembered between calls.
 */
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_shared_panels.h"

#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

// The order of the tests decides: a running load hides an earlier failure, and a failure hides
// emptiness, so a list left without rows by a failed load offers a retry instead of the empty
// text.
VehicleListState vehicleListStateOf(bool loading, bool failed, bool empty) {
  if (loading) return VehicleListState::loading;
  if (failed) return VehicleListState::failed;
  return empty ? VehicleListState::empty : VehicleListState::rows;
}

// Null for the rows state, so the caller must test the result. Object names are built from the
// key: `stock` gives `stock-loading`, `stock-empty`, or `stock-failed` with its `stock-retry`
// button.
QWidget *vehicleListPanel(VehicleListState state, const VehicleListPanelSetup &setup, QWidget *parent) {
  if (state == VehicleListState::rows) return nullptr;
  const bool bn = setup.bn;
  auto *holder = new QWidget(parent);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(16, 48, 16, 16);
  switch (state) {
    case VehicleListState::loading:
      holder->setObjectName(setup.key + QStringLiteral("-loading"));
      column->addWidget(new ButtonSpinner(28, ColorToken::accent, holder), 0, Qt::AlignHCenter);
      break;
    case VehicleListState::failed: {
      holder->setObjectName(setup.key + QStringLiteral("-failed"));
      EmptyState::Setup failed;
      failed.icon = QStringLiteral("exclamation-triangle");
      failed.tone = EmptyTone::danger;
      failed.title = trEnBn(bn, QStringLiteral("Could not load"), QStringLiteral("লোড করা যায়নি"));
      failed.message = setup.failedMessage;
      failed.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন"));
      failed.action = setup.retry;
      auto *empty = new EmptyState(failed, holder);
      if (empty->actionButton()) empty->actionButton()->setObjectName(setup.key + QStringLiteral("-retry"));
      column->addWidget(empty);
      break;
    }
    case VehicleListState::empty: {
      holder->setObjectName(setup.key + QStringLiteral("-empty"));
      EmptyState::Setup empty;
      empty.icon = setup.emptyIcon;
      empty.title = setup.emptyTitle;
      empty.message = setup.emptyMessage;
      column->addWidget(new EmptyState(empty, holder));
      break;
    }
    case VehicleListState::rows:
      break;
  }
  return holder;
}

QWidget *vehicleListMoreFooter(const QString &key, QWidget *parent) {
  auto *footer = new QWidget(parent);
  footer->setObjectName(key);
  auto *column = new QVBoxLayout(footer);
  column->setContentsMargins(0, 12, 0, 12);
  column->addWidget(new ButtonSpinner(20, ColorToken::accent, footer), 0, Qt::AlignHCenter);
  return footer;
}

QPushButton *vehicleNewButton(const QString &key, const QString &text, QWidget *parent) {
  auto *button = new QPushButton(text, parent);
  button->setIcon(themedIcon(QStringLiteral("plus-lg"), ColorToken::accentFg, button));
  button->setObjectName(key);
  button->setProperty("variant", QStringLiteral("filled"));
  button->setMinimumHeight(48);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// Made without a parent: the caller has to add it to a layout or set it on a widget. The stretch
// pushes the button to the right.
QHBoxLayout *vehicleNewButtonRow(QPushButton *button) {
  auto *row = new QHBoxLayout;
  row->setContentsMargins(16, 8, 16, 16);
  row->addStretch(1);
  row->addWidget(button);
  return row;
}

QWidget *vehicleNotMotorsNotice(const QString &key, const QString &message, bool bn, QWidget *parent) {
  EmptyState::Setup notice;
  notice.icon = QStringLiteral("car-front");
  notice.title = trEnBn(bn, QStringLiteral("Motors-vertical feature"), QStringLiteral("মোটরস-ভিত্তিক ফিচার"));
  notice.message = message;
  auto *page = new QWidget(parent);
  page->setObjectName(key);
  auto *column = new QVBoxLayout(page);
  // Spare height is shared 1 to 2, which sets the notice above the middle: of 300 px, 100 go above
  // it and 200 below.
  column->addStretch(1);
  column->addWidget(new EmptyState(notice, page));
  column->addStretch(2);
  return page;
}

QToolButton *vehicleHeaderAction(const QString &key, const QString &icon, const QString &tip, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(key);
  button->setIcon(themedIcon(icon, ColorToken::fg, button));
  button->setIconSize(QSize(20, 20));
  button->setToolTip(tip);
  button->setAccessibleName(tip);
  button->setAutoRaise(true);
  return button;
}

// `slot` must sit in its parent widget's layout and `made` must not be null, as vehicleListPanel's
// result is for rows. Afterwards `slot` names the new widget, ready for the next swap.
void replaceVehiclePanel(QWidget *&slot, QWidget *made) {
  // The old layout item comes back to the caller to delete; the widget it held lives on.
  delete slot->parentWidget()->layout()->replaceWidget(slot, made);
  slot->hide();
  // Deferred, since the call may come from a click inside the old panel, such as its retry button.
  slot->deleteLater();
  slot = made;
}

}  // namespace tavro
