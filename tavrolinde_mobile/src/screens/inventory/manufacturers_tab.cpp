/*
 * Draws one card per manufacturer in a scrolling column, or an empty state when there are none.
 * The constructor, a changed snapshot and a language switch all end in rebuild(), which reads the
 * stored list, the language and the kind of business afresh and replaces the whole scroll area.
 * Cards are never updated in place, so anything a card shows has to be passed in when it is built.
 */
#include "tavrolinde_mobile/src/screens/inventory/manufacturers_tab_p.h"

#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Builds one card: badge, name with an optional grade below it, and status pill. The widgets are
// children of the card, so deleting the card's parent frees the lot.
QWidget *manufacturerRow(const inventory::Manufacturer &maker, bool bn, bool pharmacy, QWidget *parent) {
  auto *card = new QFrame(parent);
  // The id becomes part of the style sheet selector below, so it may hold only characters that are
  // valid in a "#name" selector, or the card loses its background and border.
  const QString key = QStringLiteral("inventory-manufacturer-") + maker.id;
  card->setObjectName(key);
  card->setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(card, [key](const ViraroziColors &colors) {
    return QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
        .arg(key, cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
  });
  auto *row = new QHBoxLayout(card);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(12);
  auto *badge = new QLabel(card);
  badge->setObjectName(QStringLiteral("inventory-manufacturer-badge"));
  badge->setFixedSize(36, 36);
  badge->setAlignment(Qt::AlignCenter);
  badge->setPixmap(themedIcon(QStringLiteral("building"), ColorToken::accentStrong, card).pixmap(18, 18));
  bindStyleSheet(badge, [](const ViraroziColors &colors) {
    // A radius of 18 is half the 36 px badge, which makes it a circle; the two sizes have to
    // change together.
    return QStringLiteral("#inventory-manufacturer-badge { background: %1; border-radius: 18px; }").arg(cssColor(colors, ColorToken::accentSubtle));
  });
  row->addWidget(badge);
  auto *names = new QVBoxLayout;
  names->setSpacing(2);
  auto *name = new LineCappedLabel(1, ColorToken::fg, card);
  name->setObjectName(QStringLiteral("inventory-manufacturer-name-") + maker.id);
  name->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  name->setText(maker.name);
  names->addWidget(name);
  if (pharmacy) {
    auto *grade = new QLabel(trEnBn(bn, QStringLiteral("Grade "), QStringLiteral("গ্রেড ")) + maker.licenseGrade, card);
    grade->setObjectName(QStringLiteral("inventory-manufacturer-grade-") + maker.id);
    // Plain text keeps a grade that contains markup characters from being rendered as rich text.
    grade->setTextFormat(Qt::PlainText);
    grade->setFont(kitFont(kitTextTheme().bodySmall));
    bindTextColor(grade, ColorToken::fgMuted);
    names->addWidget(grade);
  }
  // The stretch of 1 gives the names all the spare width and so holds the pill at the right edge.
  row->addLayout(names, 1);
  // Only suspended is tested; any other status is shown as functional.
  const bool suspended = maker.status == inventory::ManufacturerStatus::suspended;
  auto *pill = new TokenPill(card);
  pill->setObjectName(QStringLiteral("inventory-manufacturer-status-") + maker.id);
  pill->setFont(kitFont(kitTextTheme().labelSmall));
  pill->setLook({QString(), suspended ? ColorToken::danger : ColorToken::success,
                 suspended ? ColorToken::dangerSubtle : ColorToken::successSubtle});
  pill->setText(suspended ? trEnBn(bn, QStringLiteral("Suspended"), QStringLiteral("স্থগিত")) : trEnBn(bn, QStringLiteral("Functional"), QStringLiteral("চালু")));
  row->addWidget(pill, 0, Qt::AlignVCenter);
  return card;
}

}  // namespace

ManufacturersTab::ManufacturersTab(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("inventory-manufacturers-tab"));
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);
  rebuild();
}

void ManufacturersTab::setSnapshot(const InventorySnapshot &snapshot) {
  // The lists are compared by content and order, so a snapshot that differs only in other fields
  // keeps the widgets and the scroll position, while a mere reordering rebuilds.
  if (built_ && snapshot.manufacturers == manufacturers_) return;
  manufacturers_ = snapshot.manufacturers;
  rebuild();
}

void ManufacturersTab::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  // The words are fixed when the cards are built, so a new language needs new cards.
  if (event->type() == QEvent::LocaleChange) rebuild();
}

void ManufacturersTab::rebuild() {
  built_ = true;
  const bool bn = isBengaliContext(this);
  // Read once per rebuild: a changed value shows only when something else triggers the next one.
  const bool pharmacy = !container_.read(isNonViraroziProvider);
  if (content_) {
    // deleteLater() leaves the old area alive until the event loop runs again, and hiding it stops
    // it from sharing the layout with its replacement meanwhile.
    content_->hide();
    content_->deleteLater();
  }
  auto *area = new QScrollArea(this);
  area->setObjectName(QStringLiteral("inventory-manufacturers-list"));
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  auto *holder = new QWidget(area);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(12, 12, 12, 88);  // room for the home's floating add button
  column->setSpacing(8);
  // Also the state between construction and the first snapshot.
  if (manufacturers_.isEmpty()) {
    auto *empty = new EmptyState({.icon = QStringLiteral("building"),
                                  .title = trEnBn(bn, QStringLiteral("No products match"), QStringLiteral("কিছু খুঁজে পাওয়া যায়নি")),
                                  .message = trEnBn(bn, QStringLiteral("Try a different search or filter."), QStringLiteral("অন্য কিছু খুঁজুন বা ফিল্টার বদলান।"))},
                                 holder);
    empty->setObjectName(QStringLiteral("inventory-manufacturers-empty"));
    column->addWidget(empty);
  }
  for (const inventory::Manufacturer &maker : manufacturers_) column->addWidget(manufacturerRow(maker, bn, pharmacy, holder));
  // The holder is stretched to the viewport's height, so without this a few cards would spread out
  // instead of staying at the top.
  column->addStretch(1);
  // Set once the holder has its layout and rows, as QScrollArea expects; the area then owns the
  // holder.
  area->setWidget(holder);
  content_ = area;
  outer_->addWidget(area);
}

}  // namespace tavro
