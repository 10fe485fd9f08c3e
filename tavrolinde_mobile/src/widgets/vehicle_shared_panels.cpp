/*
 * Builds the pieces that vehicle screens share: a centred notice, a card row with its title and
 * texts, a horizontally scrolling chip bar and a way to swap one panel for another. The builders
 * parent what they make to the widget passed in, which then owns it. The chip bar takes two calls,
 * with the caller adding its chips to the row in between.
 */
#include "tavrolinde_mobile/src/widgets/vehicle_shared_panels.h"

#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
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

QWidget *vehicleNotMotorsNotice(const QString &key, const QString &message, bool bn, QWidget *parent) {
  EmptyState::Setup notice;
  notice.icon = QStringLiteral("car-front");
  notice.title = trEnBn(bn, QStringLiteral("Motors-vertical feature"), QStringLiteral("মোটরস-ভিত্তিক ফিচার"));
  notice.message = message;
  auto *page = new QWidget(parent);
  page->setObjectName(key);
  auto *column = new QVBoxLayout(page);
  // The spare height is split 1 to 2, which sets the notice above the middle: of 300 spare pixels,
  // 100 go above it and 200 below.
  column->addStretch(1);
  column->addWidget(new EmptyState(notice, page));
  column->addStretch(2);
  return page;
}

// Returns the column inside the card, ready for the caller's content. The outer margins belong to
// the row itself, so two stacked rows show 12 pixels between their cards before any spacing the
// list adds.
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
  // The title is capped at one line, so the tooltip carries the full text.
  title->setToolTip(text);
  return title;
}

QLabel *vehicleEntryText(const QString &text, const TextStyle &style, ColorToken tone, const QString &key, QWidget *parent,
                         std::optional<int> weight) {
  QLabel *label = entryText(text, style, tone, key, parent);
  // The weight changes only the font; without one, the label keeps what entryText gave it.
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
  // The bar is a child of the scroll area but not yet its content; finishVehicleChipBar sets it
  // once the chips are in.
  chips.bar = new TonePanel(ColorToken::bg, std::nullopt, 0, chips.scroll);
  chips.row = new QHBoxLayout(chips.bar);
  chips.row->setContentsMargins(16, 6, 16, 8);
  chips.row->setSpacing(8);
  return chips;
}

// Call this after the last chip is added: the stretch must come last to keep the chips to the
// left, and the fixed height is measured from the filled bar. A bar asking for 40 with a slack of
// 4 gives 44.
void finishVehicleChipBar(const VehicleChipBar &chips, int slack) {
  chips.row->addStretch(1);
  chips.scroll->setWidget(chips.bar);
  chips.scroll->setFixedHeight(chips.bar->sizeHint().height() + slack);
}

void replaceVehiclePanel(QWidget *&slot, QWidget *made) {
  // replaceWidget hands back the old layout item, which the caller must delete; the old widget is
  // not deleted with it. The slot must sit in its parent's layout.
  delete slot->parentWidget()->layout()->replaceWidget(slot, made);
  // Deletion waits for the event loop, so the old panel is hidden now to keep it from showing
  // beside the new one. Waiting also lets a signal from inside the old panel trigger the swap.
  slot->hide();
  slot->deleteLater();
  slot = made;
}

}  // namespace tavro
