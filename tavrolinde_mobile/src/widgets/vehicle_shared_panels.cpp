#include "tavrolinde_mobile/src/widgets/vehicle_shared_panels.h"

#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

VehicleListState vehicleListStateOf(bool loading, bool failed, bool empty) {
  if (loading) return VehicleListState::loading;
  if (failed) return VehicleListState::failed;
  return empty ? VehicleListState::empty : VehicleListState::rows;
}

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

QWidget *vehicleNotMotorsNotice(const QString &key, const QString &message, bool bn, QWidget *parent) {
  EmptyState::Setup notice;
  notice.icon = QStringLiteral("car-front");
  notice.title = trEnBn(bn, QStringLiteral("Motors-vertical feature"), QStringLiteral("মোটরস-ভিত্তিক ফিচার"));
  notice.message = message;
  auto *page = new QWidget(parent);
  page->setObjectName(key);
  auto *column = new QVBoxLayout(page);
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

QVBoxLayout *vehicleRowCard(QWidget *row) {
  row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto *outer = new QVBoxLayout(row);
  outer->setContentsMargins(16, 6, 16, 6);
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, row);
  outer->addWidget(card);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(14, 12, 14, 10);
  column->setSpacing(4);
  return column;
}

LineCappedLabel *vehicleRowTitle(const QString &key, const QString &text, QWidget *card) {
  auto *title = new LineCappedLabel(1, ColorToken::fg, card);
  title->setObjectName(key);
  title->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  title->setText(text);
  title->setToolTip(text);
  return title;
}

QLabel *vehicleEntryText(const QString &text, const TextStyle &style, ColorToken tone, const QString &key, QWidget *parent,
                         std::optional<int> weight) {
  QLabel *label = entryText(text, style, tone, key, parent);
  if (weight) label->setFont(kitFont(style, *weight));
  return label;
}

VehicleChipBar vehicleChipBar(const QString &key, QWidget *parent) {
  VehicleChipBar chips;
  chips.scroll = new QScrollArea(parent);
  chips.scroll->setObjectName(key);
  chips.scroll->setFrameShape(QFrame::NoFrame);
  chips.scroll->setWidgetResizable(true);
  chips.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chips.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  chips.bar = new TonePanel(ColorToken::bg, std::nullopt, 0, chips.scroll);
  chips.row = new QHBoxLayout(chips.bar);
  chips.row->setContentsMargins(16, 6, 16, 8);
  chips.row->setSpacing(8);
  return chips;
}

void finishVehicleChipBar(const VehicleChipBar &chips, int slack) {
  chips.row->addStretch(1);
  chips.scroll->setWidget(chips.bar);
  chips.scroll->setFixedHeight(chips.bar->sizeHint().height() + slack);
}

void tellVehicleRefresh(QToolButton *refresh, bool bn) {
  refresh->setToolTip(trEnBn(bn, QStringLiteral("Refresh (F5)"), QStringLiteral("রিফ্রেশ (F5)")));
  refresh->setAccessibleName(refresh->toolTip());
}

void replaceVehiclePanel(QWidget *&slot, QWidget *made) {
  delete slot->parentWidget()->layout()->replaceWidget(slot, made);
  slot->hide();
  slot->deleteLater();
  slot = made;
}

}  // namespace tavro
