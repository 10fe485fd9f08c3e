/*
 * Shows stock batches in two places: a tab that reads lots page by page and a draggable sheet with
 * one product's batches. In the tab, a state change from the pages controller reaches present,
 * which chooses between a loading ring, a failure or empty panel and the list. For the list,
 * placeTiles gives every lot read a position, showTilesInView makes widgets for the positions near
 * the viewport, and askForMore requests the next page when the end comes close, which leads back
 * to present. That order matters, because batches_ and places_ are matched by index. The sheet is
 * simpler and rebuilds its whole body on each new value. Both draw from a BatchLook read at the
 * time of drawing.
 */
#include "tavrolinde_mobile/src/screens/inventory/batches_tab_p.h"

#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/expiry_rules.h"
#include "tavrolinde_mobile/src/util/no_expiry.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/wrap_row.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace {

QLabel *batchText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent, bool semibold = false) {
  return plainTextLabel(text, style, tone, parent, semibold ? std::optional<int>(QFont::DemiBold) : std::nullopt);
}

TokenPill *batchPill(const QString &text, ColorToken fg, ColorToken bg, QWidget *parent) {
  auto *pill = new TokenPill(parent);
  pill->setFont(kitFont(kitTextTheme().labelSmall));
  pill->setLook({QString(), fg, bg});
  pill->setText(text);
  return pill;
}

// Pairs a foreground tone with its pill background. Danger and warning have their own pair and the
// rest get the neutral sunken surface, so a caller that starts passing another tone, such as
// success, needs a case here to get a matching tint.
ColorToken batchSubtleOf(ColorToken tone) {
  switch (tone) {
    case ColorToken::danger: return ColorToken::dangerSubtle;
    case ColorToken::warning: return ColorToken::warningSubtle;
    default: return ColorToken::surfaceSunken;
  }
}


EmptyState *batchesEmpty(bool bn, QWidget *parent) {
  auto *panel = new EmptyState({.icon = QStringLiteral("box-seam"),
                                .title = trEnBn(bn, QStringLiteral("No products match"), QStringLiteral("কিছু খুঁজে পাওয়া যায়নি")),
                                .message = trEnBn(bn, QStringLiteral("Try a different search or filter."), QStringLiteral("অন্য কিছু খুঁজুন বা ফিল্টার বদলান।"))},
                               parent);
  panel->setObjectName(QStringLiteral("inventory-batches-empty"));
  return panel;
}

// An empty retry function gives a panel with no action label, no action and the default tone,
// which is how the sheet uses it. The tab passes a function and gets the danger tone and the named
// Retry button.
EmptyState *batchesFailed(bool bn, std::function<void()> retry, QWidget *parent) {
  EmptyState::Setup setup{.icon = QStringLiteral("wifi-off"),
                          .title = trEnBn(bn, QStringLiteral("Network unreachable. Showing cached data."), QStringLiteral("নেটওয়ার্ক নেই। ক্যাশড ডেটা দেখানো হচ্ছে।")),
                          .message = trEnBn(bn, QStringLiteral("Check your connection or try again."), QStringLiteral("ইন্টারনেট চেক করুন বা আবার চেষ্টা করুন।"))};
  if (retry) {
    setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
    setup.action = std::move(retry);
    setup.tone = EmptyTone::danger;
  }
  auto *panel = new EmptyState(setup, parent);
  panel->setObjectName(QStringLiteral("inventory-batches-error"));
  if (QPushButton *button = panel->actionButton()) button->setObjectName(QStringLiteral("inventory-batches-retry"));
  return panel;
}

// No expiry is a date, not an instant: the server's bare "2100-01-01" is read as that day's Dhaka midnight,
// six hours before the sentinel instant, and still means no expiry.
bool batchHasNoExpiry(const inventory::Batch &batch) {
  // The calendar-day test is made in Dhaka: 2099-12-31 18:00 UTC is already 1 January 2100 there,
  // so it counts as no expiry, and so does any later day. The validity check keeps an unset date
  // from being turned into a day and compared.
  return isNoExpiryDate(batch.expiryDate) || (batch.expiryDate.isValid() && dhakaCalendarDay(batch.expiryDate) >= QDate(2100, 1, 1));
}

// What a tile or row depends on besides its batch. It is filled once per pass and handed down, so
// the rows drawn in one pass share the same language and the same now.
struct BatchLook {
  bool bengali = false;
  bool hasExpiry = true;
  // Gates the recalled and cold-chain flags in batchTile and their bits in measuredTileHeight; the
  // sample flag shows either way.
  bool pharmacy = true;
  QDateTime now;
};

// The right column of a tile or sheet row: the pill (where goods expire) over the quantity.
QWidget *batchFigures(const inventory::Batch &batch, const BatchLook &look, QWidget *parent) {
  auto *box = new QWidget(parent);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  if (look.hasExpiry) {
    const BatchExpiryPill expiry = batchExpiryPill(batch, look.now, look.bengali);
    TokenPill *pill = batchPill(expiry.label, expiry.foreground, expiry.background, box);
    pill->setObjectName(QStringLiteral("inventory-batch-pill-") + batch.id);
    column->addWidget(pill, 0, Qt::AlignRight);
  }
  auto *qty = batchText(batchOnHandText(batch.stockQty, batch.weighedUnit, look.bengali), kitTextTheme().labelMedium, ColorToken::fgMuted, box);
  qty->setObjectName(QStringLiteral("inventory-batch-qty-") + batch.id);
  qty->setAlignment(Qt::AlignRight);
  column->addWidget(qty, 0, Qt::AlignRight);
  return box;
}

QString batchNumberText(const inventory::Batch &batch, bool bn) {
  return trEnBn(bn, QStringLiteral("Batch "), QStringLiteral("ব্যাচ ")) + batch.batchNo;
}

// One batch of the tab: names, number, expiry and flags on the left; pill and quantity on the right.
QWidget *batchTile(const inventory::Batch &batch, const BatchLook &look, QWidget *parent) {
  auto *tile = new QFrame(parent);
  const QString key = QStringLiteral("inventory-batch-tile-") + batch.id;
  tile->setObjectName(key);
  tile->setAttribute(Qt::WA_StyledBackground);
  // The rule is tied to the tile's own object name because a bare declaration would also apply to
  // the child widgets, giving each label and pill the border and background.
  bindStyleSheet(tile, [key](const ViraroziColors &colors) {
    return QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
        .arg(key, cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
  });
  auto *row = new QHBoxLayout(tile);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  auto *left = new QVBoxLayout;
  left->setSpacing(2);
  // Held to one line on purpose: measuredTileHeight reuses one measured height for tiles with the
  // same flags, which would give wrong heights if a long brand name could wrap.
  auto *name = new LineCappedLabel(1, ColorToken::fg, tile);
  name->setObjectName(QStringLiteral("inventory-batch-name-") + batch.id);
  name->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  name->setText(batch.brandName);
  left->addWidget(name);
  left->addWidget(batchText(batchNumberText(batch, look.bengali), kitTextTheme().bodySmall, ColorToken::fgMuted, tile));
  if (look.hasExpiry) {
    auto *line = batchText(batchExpiryLine(batch, look.bengali), kitTextTheme().bodySmall, ColorToken::fgMuted, tile);
    line->setObjectName(QStringLiteral("inventory-batch-expiry-") + batch.id);
    left->addWidget(line);
  }
  struct Flag {
    bool shown;
    QString label;
    ColorToken tone;
  };
  // The order here is the order of the badges. A flag added or a condition changed here has to be
  // repeated in the bits of measuredTileHeight, otherwise tiles of different shapes share one
  // cached height.
  const Flag flags[] = {
      {batch.isRecalled && look.pharmacy, trEnBn(look.bengali, QStringLiteral("Recalled"), QStringLiteral("রিকল")), ColorToken::danger},
      {batch.isSample, trEnBn(look.bengali, QStringLiteral("Sample"), QStringLiteral("নমুনা")), ColorToken::warning},
      {batch.isColdChain && look.pharmacy, trEnBn(look.bengali, QStringLiteral("Cold-chain broken"), QStringLiteral("কোল্ড-চেইন ভাঙা")), ColorToken::warning},
  };
  // Made at the first flag that is shown, so a tile with no flags has neither an empty badge row
  // nor the 4-point gap above it.
  WrapRow *badges = nullptr;
  for (const Flag &flag : flags) {
    if (!flag.shown) continue;
    if (!badges) badges = new WrapRow(tile);
    TokenPill *badge = batchPill(flag.label, flag.tone, batchSubtleOf(flag.tone), badges);
    badge->setObjectName(QStringLiteral("inventory-batch-flag"));
    badges->add(badge);
  }
  if (badges) {
    left->addSpacing(4);
    left->addWidget(badges);
  }
  row->addLayout(left, 1);
  row->addWidget(batchFigures(batch, look, tile), 0, Qt::AlignTop);
  return tile;
}

// One batch of the sheet: a filled box with the number and expiry, the pill and the quantity; no flags.
QWidget *batchSheetRow(const inventory::Batch &batch, const BatchLook &look, QWidget *parent) {
  auto *box = new QFrame(parent);
  const QString key = QStringLiteral("inventory-batch-row-") + batch.id;
  box->setObjectName(key);
  box->setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(box, [key](const ViraroziColors &colors) {
    return QStringLiteral("#%1 { background: %2; border-radius: 10px; }").arg(key, cssColor(colors, ColorToken::surfaceSunken));
  });
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(12, 10, 12, 10);
  auto *left = new QVBoxLayout;
  left->setSpacing(2);
  left->addWidget(batchText(batchNumberText(batch, look.bengali), kitTextTheme().bodyMedium, ColorToken::fg, box, true));
  if (look.hasExpiry) {
    auto *line = batchText(batchExpiryLine(batch, look.bengali), kitTextTheme().bodySmall, ColorToken::fgMuted, box);
    line->setObjectName(QStringLiteral("inventory-batch-expiry-") + batch.id);
    left->addWidget(line);
  }
  row->addLayout(left, 1);
  row->addWidget(batchFigures(batch, look, box), 0, Qt::AlignTop);
  return box;
}

// The home's floating add button covers the bottom of every tab.
constexpr int kRoomForAddButton = 88;

// An always-scrollable column of items with 8-point gaps.
QScrollArea *batchScroll(const QList<QWidget *> &items, QWidget *parent, int margin, int bottom) {
  auto *area = new QScrollArea(parent);
  area->setObjectName(QStringLiteral("inventory-batches-list"));
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  auto *holder = new QWidget(area);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(margin, margin, margin, bottom);
  column->setSpacing(8);
  for (QWidget *item : items) {
    // Callers build the items without a parent; from here the holder owns them, and they go when
    // the scroll area is deleted.
    item->setParent(holder);
    column->addWidget(item);
  }
  // Takes up the spare height, so a few short rows stay at the top instead of being spread over
  // the area.
  column->addStretch(1);
  // Set after the holder has its layout and items, since QScrollArea needs the layout in place
  // when it takes the widget.
  area->setWidget(holder);
  return area;
}

// The context widget decides the language. The providers are read and not watched here, so a
// changed value shows the next time something is drawn, not by itself.
BatchLook batchLookFor(ProviderContainer &container, const QWidget *context) {
  return {.bengali = isBengaliContext(context),
          .hasExpiry = container.read(hasExpiryProvider),
          .pharmacy = !container.read(isNonViraroziProvider),
          .now = container.read(clockProvider)->nowUtc()};
}

// Takes content by reference and leaves it pointing at the new widget. The old one is hidden at
// once because deleteLater waits for the event loop, and until then both would share the layout.
// Deletion is deferred because the swap can start from the old panel itself, as with a click on
// its Retry button. A caller that wants to keep the old widget has to clear content first.
void replaceContent(QVBoxLayout *outer, QWidget *&content, QWidget *next) {
  if (content) {
    content->hide();
    content->deleteLater();
  }
  content = next;
  outer->addWidget(next, 1);
}

// The sheet's content: header, divider and the product's batches, following the batch list.
class BatchesSheetContent final : public QWidget {
 public:
  // The header and divider are laid out once, and present later swaps what lies below them. The
  // language comes from the route's context because this widget is constructed without a parent
  // and has no locale to inherit yet.
  BatchesSheetContent(ProviderContainer &container, inventory::Product product, ModalRoute<bool> &route,
                      DraggableSheetController *scroll)
      : container_(container), product_(std::move(product)), scroll_(scroll), context_(route.context()) {
    setObjectName(QStringLiteral("inventory-batches-sheet"));
    const bool bn = isBengaliContext(route.context());
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 8, 8, 8);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = batchText(bn ? product_.name + QStringLiteral("-এর ব্যাচ") : QStringLiteral("Batches for ") + product_.name,
                            kitTextTheme().titleMedium, ColorToken::fg, this, true);
    title->setObjectName(QStringLiteral("inventory-batches-sheet-title"));
    title->setWordWrap(true);
    titles->addWidget(title);
    if (!container_.read(isNonViraroziProvider)) {
      auto *subtitle = batchText(product_.genericName + QStringLiteral(" • ") + product_.strength, kitTextTheme().bodySmall,
                                 ColorToken::fgMuted, this);
      subtitle->setObjectName(QStringLiteral("inventory-batches-sheet-subtitle"));
      titles->addWidget(subtitle);
    }
    header->addLayout(titles, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("inventory-batches-sheet-close"));
    close->setAutoRaise(true);
    close->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fgMuted, this));
    close->setToolTip(trEnBn(bn, QStringLiteral("Close"), QStringLiteral("বন্ধ")));
    // The route is held by reference, so it has to outlive this content and its close button.
    connect(close, &QToolButton::clicked, this, [&route] { route.dismiss(); });
    header->addWidget(close, 0, Qt::AlignTop);
    outer_->addLayout(header);
    auto *divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    bindStyleSheet(divider, [](const ViraroziColors &colors) { return QStringLiteral("background: %1;").arg(cssColor(colors, ColorToken::border)); });
    outer_->addWidget(divider);
    setMinimumHeight(260);
    // Subscribed after the header and divider are in outer_, because present appends the body to
    // that layout and would otherwise put it above them.
    watch(this, container_, productBatchesProvider(product_.id), [this](const AsyncValue<BatchesSnapshot> &value) { present(value); });
    // A language switched while the sheet is open: the batches are written again in it from the list held.
    watchLocale(this, [this] { present(container_.read(productBatchesProvider(product_.id))); });
  }

 private:
  void present(const AsyncValue<BatchesSnapshot> &value) {
    // The content is first filled before the sheet takes it in: until then its language is the page's.
    const BatchLook look = batchLookFor(container_, parentWidget() || !context_ ? static_cast<const QWidget *>(this) : context_.data());
    QWidget *next = nullptr;
    // An error counts only once loading has ended, so a new attempt after a failure shows the
    // ring. The next branch also shows the ring while loading with an older value at hand, so rows
    // of an earlier answer are not left standing.
    if (value.hasError() && !value.isLoading()) {
      next = batchesFailed(look.bengali, {}, this);
    } else if (!value.hasValue() || value.isLoading()) {
      next = inventoryListLoading(QStringLiteral("inventory-batches-loading"), this);
    } else {
      const QList<inventory::Batch> &mine = value.value().batches;
      if (mine.isEmpty()) {
        next = batchesEmpty(look.bengali, this);
      } else {
        QList<QWidget *> rows;
        // Rows keep the order in which the snapshot lists them; nothing is sorted or filtered
        // here.
        for (const inventory::Batch &batch : mine) rows.append(batchSheetRow(batch, look, nullptr));
        QScrollArea *area = batchScroll(rows, this, 16, 16);
        // Each present makes a new scroll area, so the sheet's controller has to be given the new
        // one every time. The controller may be null, and then the area simply scrolls by itself.
        if (scroll_) scroll_->attach(area);
        next = area;
      }
    }
    replaceContent(outer_, content_, next);
  }

  ProviderContainer &container_;
  inventory::Product product_;
  DraggableSheetController *scroll_;
  // A guarded pointer, since the page that opened the sheet can be destroyed first. It supplies
  // the language only while this widget has no parent; after that, or once the page is gone, the
  // widget's own locale is used.
  QPointer<QWidget> context_;
  QVBoxLayout *outer_ = nullptr;
  QWidget *content_ = nullptr;
};

int measuredTileHeight(QHash<QString, int> &heights, QWidget *column, const inventory::Batch &batch, int width, const BatchLook &look) {
  // A tile's height follows only its flags (the wrapping badge row), the language and the width: its texts
  // are single lines. One tile of each shape is measured.
  const int flags = (batch.isRecalled && look.pharmacy ? 1 : 0) | (batch.isSample ? 2 : 0) | (batch.isColdChain && look.pharmacy ? 4 : 0);
  // For example, a recalled lot with the cold-chain flag in a pharmacy has flags 1 | 4 = 5, and in
  // English, with expiry shown, at width 360 its key is "5/0/1/360". A new width gives new keys,
  // so heights measured for the old width are not reused by mistake.
  const QString key = QStringLiteral("%1/%2/%3/%4").arg(flags).arg(look.bengali).arg(look.hasExpiry).arg(width);
  const auto known = heights.constFind(key);
  if (known != heights.constEnd()) return *known;
  // A real tile is built under the column, so that it takes on that widget's style and fonts when
  // polished. It is not shown, and is deleted directly as soon as its height is known.
  QWidget *probe = batchTile(batch, look, column);
  probe->ensurePolished();
  // The badge row can wrap, so the height is asked for at the actual width; the plain size hint
  // serves only a layout that reports no dependence on width.
  const int height = probe->hasHeightForWidth() ? probe->heightForWidth(width) : probe->sizeHint().height();
  delete probe;
  heights.insert(key, height);
  return height;
}

}  // namespace

// The key becomes the object name, which tells apart the rings used for the tab's first wait, the
// next page and the sheet.
QWidget *inventoryListLoading(const QString &key, QWidget *parent) {
  auto *box = new QWidget(parent);
  box->setObjectName(key);
  auto *column = new QVBoxLayout(box);
  auto *ring = new QProgressBar(box);
  // A range of 0 to 0 turns QProgressBar into a busy indicator without a percentage.
  ring->setRange(0, 0);
  ring->setTextVisible(false);
  ring->setFixedSize(120, 4);
  column->addStretch(1);
  column->addWidget(ring, 0, Qt::AlignHCenter);
  column->addStretch(1);
  return box;
}

// The order of the tests matters. No expiry comes first, as the far-off sentinel date would
// otherwise read as a huge number of days left. Expired comes next, so that the day bands below
// deal with goods still in date.
BatchExpiryPill batchExpiryPill(const inventory::Batch &batch, const QDateTime &now, bool bengali) {
  if (batchHasNoExpiry(batch)) {
    return {ColorToken::fgMuted, ColorToken::surfaceSunken, trEnBn(bengali, QStringLiteral("No expiry"), QStringLiteral("মেয়াদ নেই"))};
  }
  if (batch.isExpired(now)) {
    return {ColorToken::danger, ColorToken::dangerSubtle, trEnBn(bengali, QStringLiteral("Expired"), QStringLiteral("মেয়াদ উত্তীর্ণ"))};
  }
  const qint64 days = batch.daysToExpiry(now);
  BatchExpiryPill pill;
  // Both limits belong to the more urgent band: 7 days is danger, 8 and 30 are warning, 31 is
  // success.
  if (days <= 7) {
    pill.foreground = ColorToken::danger;
    pill.background = ColorToken::dangerSubtle;
  } else if (days > 30) {
    pill.foreground = ColorToken::success;
    pill.background = ColorToken::successSubtle;
  } else {
    pill.foreground = ColorToken::warning;
    pill.background = ColorToken::warningSubtle;
  }
  const QString n = localizedInt(days, bengali);
  // The label is chosen apart from the colour: 0 days gives "Expires today" and 1 gives "1 day
  // left", both in danger, while 45 gives "45 days left" in success.
  if (days == 0) {
    pill.label = trEnBn(bengali, QStringLiteral("Expires today"), QStringLiteral("আজ মেয়াদ শেষ"));
  } else if (days == 1) {
    pill.label = trEnBn(bengali, QStringLiteral("1 day left"), QStringLiteral("আর ১ দিন"));
  } else {
    pill.label = trEnBn(bengali, n + QStringLiteral(" days left"), QStringLiteral("আর ") + n + QStringLiteral(" দিন"));
  }
  return pill;
}

// Uses the same no-expiry test as the pill, so the line on the left of a tile and the pill on its
// right agree. Otherwise the day printed is the one in Dhaka's calendar.
QString batchExpiryLine(const inventory::Batch &batch, bool bengali) {
  if (batchHasNoExpiry(batch)) return trEnBn(bengali, QStringLiteral("No expiry"), QStringLiteral("মেয়াদ নেই"));
  const QString date = formatDhakaDate(batch.expiryDate, {.locale = bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English),
                                                          .pattern = QStringLiteral("yMMMd")});
  return trEnBn(bengali, QStringLiteral("Expires "), QStringLiteral("মেয়াদ ")) + date;
}

// Keeps a batch when the trimmed query occurs anywhere in its brand name, generic name or batch
// number, whatever the case. An empty or blank query keeps every batch, and the list passed in is
// left unchanged.
QList<inventory::Batch> batchesMatching(const QList<inventory::Batch> &batches, const QString &query) {
  const QString needle = query.trimmed().toLower();
  QList<inventory::Batch> kept;
  for (const inventory::Batch &batch : batches) {
    if (needle.isEmpty() || batch.brandName.toLower().contains(needle) || batch.genericName.toLower().contains(needle) ||
        batch.batchNo.toLower().contains(needle)) {
      kept.append(batch);
    }
  }
  std::stable_sort(kept.begin(), kept.end(), [](const inventory::Batch &a, const inventory::Batch &b) {
    const bool aNone = batchHasNoExpiry(a), bNone = batchHasNoExpiry(b);
    // When just one of the two has no expiry, the dated one goes first. Lots given as no expiry,
    // March 2031, December 2030 come out as December 2030, March 2031, no expiry; lots with equal
    // dates keep their incoming order because the sort is stable.
    if (aNone != bNone) return bNone;
    return a.expiryDate < b.expiryDate;
  });
  return kept;
}

// The unit decides what the number means: with one it is formatted as a weight, without one as a
// count, so 12 and no unit give "12 on hand". A caller has to pass the quantity and the unit of
// the same batch.
QString batchOnHandText(qint64 quantity, const std::optional<QString> &weighedUnit, bool bengali) {
  if (weighedUnit) {
    const QString weight = weightWithUnitText(quantity, *weighedUnit, bengali);
    return bengali ? weight + QStringLiteral(" স্টকে") : weight + QStringLiteral(" on hand");
  }
  const QString n = localizedCount(quantity, bengali);
  return bengali ? n + QStringLiteral("টি স্টকে") : n + QStringLiteral(" on hand");
}

// Builds the widgets that last as long as the tab: the count row, the scrolling list and the ring
// for further pages. The list starts hidden, and present puts other panels in its place without
// destroying it.
BatchesTab::BatchesTab(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("inventory-batches-tab"));
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);
  outer_->setSpacing(0);
  counts_ = new QWidget(this);
  counts_->setObjectName(QStringLiteral("inventory-batches-counts"));
  auto *countsRow = new QHBoxLayout(counts_);
  countsRow->setContentsMargins(12, 12, 12, 0);
  countsRow->setSpacing(6);
  counts_->hide();
  outer_->addWidget(counts_);

  // The list's column is as tall as every lot read so far; its tiles are placed by hand, and made only near
  // the view.
  list_ = new QScrollArea(this);
  list_->setObjectName(QStringLiteral("inventory-batches-list"));
  list_->setWidgetResizable(true);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  auto *holder = new QWidget(list_);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(12, 12, 12, kRoomForAddButton);
  column->setSpacing(8);
  column_ = new QWidget(holder);
  column_->setObjectName(QStringLiteral("inventory-batch-rows"));
  // The tiles are in no layout, so the column has no size hint from them. Its height comes solely
  // from setFixedHeight, while the layout above decides its width.
  column_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  column_->setFixedHeight(0);
  // The column's real width is known only after layout, and tile heights depend on it, so its
  // resize is what triggers a new placing.
  column_->installEventFilter(this);
  column->addWidget(column_);
  more_ = inventoryListLoading(QStringLiteral("inventory-batches-more"), holder);
  more_->setFixedHeight(40);
  more_->hide();
  // Sits below the column and not inside it, so showing the ring does not change the height that
  // askForMore measures.
  column->addWidget(more_);
  column->addStretch(1);
  list_->setWidget(holder);
  // A change in the viewport's height moves no scroll bar value when the list is at its top, yet
  // it can bring more tiles into reach.
  list_->viewport()->installEventFilter(this);
  list_->hide();
  outer_->addWidget(list_, 1);
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    showTilesInView();
    askForMore();
  });

  // Comes last because present uses the count row, the list, the column and the ring made above.
  watch(this, container_, batchesPagesControllerProvider, [this](const BatchesPagesState &) { present(); });
}

void BatchesTab::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The lots are first asked for when the tab is first shown, not with the home's first frame.
  if (started_) return;
  // Hiding and showing the tab again does not search again; later reads come from setQuery,
  // refresh, Retry and scrolling.
  started_ = true;
  fireAndForget(container_.notifier(batchesPagesControllerProvider).search(query_), QStringLiteral("inventory-batches-search"));
}

BatchesTab::~BatchesTab() = default;

void BatchesTab::setQuery(const QString &query) {
  if (query == query_) return;
  query_ = query;
  // Before the first show the text is merely stored, and showEvent then sends the latest one.
  // Typing before the tab is opened therefore starts no search.
  if (!started_) return;
  fireAndForget(container_.notifier(batchesPagesControllerProvider).search(query_), QStringLiteral("inventory-batches-search"));
}

void BatchesTab::refresh() {
  if (!started_) return;
  fireAndForget(container_.notifier(batchesPagesControllerProvider).refresh(), QStringLiteral("inventory-batches-refresh"));
}

// Null does not mean that the batch is unlisted: tiles exist only for lots that are or were near
// the view. The tile returned may also be a hidden one.
QWidget *BatchesTab::tile(const QString &batchId) const {
  const auto found = tiles_.constFind(batchId);
  return found == tiles_.constEnd() ? nullptr : found->tile;
}

// The tiles have to go before present runs. With the same batches it would take the list for a
// continued one and keep the existing tiles, still in the old language.
void BatchesTab::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange) {
    // Every tile and count is written again in the new language.
    dropTiles();
    heights_.clear();
    // No real width equals -1, so the next resize of the column places the tiles again even when
    // present shows another panel now.
    placedWidth_ = -1;
    present();
  }
}

bool BatchesTab::eventFilter(QObject *watched, QEvent *event) {
  // placeTiles sets the column's height, which sends another resize through here. The comparison
  // with placedWidth_ ends that loop, since only a changed width needs new heights.
  if (watched == column_ && event->type() == QEvent::Resize && column_->width() != placedWidth_) {
    placeTiles();
    showTilesInView();
  } else if (watched == list_->viewport() && event->type() == QEvent::Resize) {
    showTilesInView();
    askForMore();
  }
  return QWidget::eventFilter(watched, event);
}

// Clears the widgets but leaves batches_ and places_ alone, so a caller either empties those too
// or goes on to showTilesInView to make the tiles again.
void BatchesTab::dropTiles() {
  for (const Kept &kept : std::as_const(tiles_)) {
    kept.tile->hide();
    kept.tile->deleteLater();
  }
  tiles_.clear();
}

// Runs on each state change and on a language switch. It rewrites the counts, then either puts a
// panel in place of the list and returns, or updates the list. The list branch goes through place,
// show and ask in that order.
void BatchesTab::present() {
  const BatchesPagesState &state = container_.notifier(batchesPagesControllerProvider).state();
  const BatchLook look = batchLookFor(container_, this);

  // The counts, from one count of the lots (never from the pages read).
  QLayout *countsRow = counts_->layout();
  // Deleting a layout item does not delete its widget, so the pill and the item are each disposed
  // of. The trailing stretch is an item without a widget, hence the test.
  while (QLayoutItem *item = countsRow->takeAt(0)) {
    if (QWidget *widget = item->widget()) widget->deleteLater();
    delete item;
  }
  // Loading is not part of this test, so the counts can stay up during a new wait as long as
  // hasLoaded holds.
  const bool listed = state.hasLoaded && !state.error;
  bool anyCount = false;
  if (listed && state.counts && look.hasExpiry) {
    const auto addCount = [&](qint64 n, const QString &en, const QString &bnTail, ColorToken tone, const char *key) {
      // A zero count adds no pill, and when neither count adds one the whole row is hidden along
      // with its margins.
      if (n <= 0) return;
      const QString text = look.bengali ? localizedCount(n, true) + bnTail : localizedCount(n, false) + en;
      TokenPill *pill = batchPill(text, tone, batchSubtleOf(tone), counts_);
      pill->setObjectName(QString::fromLatin1(key));
      countsRow->addWidget(pill);
      anyCount = true;
    };
    addCount(state.counts->expired, QStringLiteral(" expired"), QStringLiteral("টি মেয়াদোত্তীর্ণ"), ColorToken::danger,
             "inventory-batches-expired-count");
    addCount(state.counts->expiringSoon, QStringLiteral(" expiring soon"), QStringLiteral("টি শীঘ্রই শেষ হবে"), ColorToken::warning,
             "inventory-batches-expiring-count");
    // Keeps the pills to the left. The cast holds because the constructor gives counts_ a
    // QHBoxLayout, and it must change if that layout does.
    static_cast<QHBoxLayout *>(countsRow)->addStretch(1);
  }
  counts_->setVisible(anyCount);

  QWidget *next = nullptr;
  if (state.error && !state.isLoading) {
    // Capturing this local reference binds the handler to the container itself, so it stays valid
    // after present returns and does not need the tab. The container has to outlive the panel.
    ProviderContainer &container = container_;
    next = batchesFailed(look.bengali, [&container] {
      fireAndForget(container.notifier(batchesPagesControllerProvider).refresh(), QStringLiteral("inventory-batches-retry"));
    }, this);
  } else if (!state.hasLoaded || state.isLoading) {
    next = inventoryListLoading(QStringLiteral("inventory-batches-loading"), this);
  } else if (state.batches.isEmpty()) {
    next = batchScroll({batchesEmpty(look.bengali, nullptr)}, this, 12, kRoomForAddButton);
  }
  shownIds_.clear();
  if (next) {
    // batches_, tiles_ and places_ are emptied together: showTilesInView looks up a batch by the
    // index of its place, so places left behind would point past the end of the emptied list.
    batches_.clear();
    dropTiles();
    places_.clear();
    column_->setFixedHeight(0);
    list_->hide();
    // replaceContent deletes whatever content_ points to, and list_ is created only in the
    // constructor, so the pointer is cleared before the call.
    if (content_ == list_) content_ = nullptr;  // the list stays, hidden, for the next answer
    replaceContent(outer_, content_, next);
    return;
  }
  // The list: a new search (or the list shown again after a wait) starts at its top; further pages keep the
  // place and the tiles already made.
  const bool appended = content_ == list_ && batches_.size() <= state.batches.size() &&
                        std::equal(batches_.cbegin(), batches_.cend(), state.batches.cbegin());
  // Assigned after the comparison, which needs the old list. With a, b held, an answer of a, b, c
  // or an unchanged a, b keeps the place, while b, a, c or a alone starts at the top. The size
  // test comes first because std::equal would read past the end of a shorter answer.
  batches_ = state.batches;
  for (const inventory::Batch &batch : std::as_const(batches_)) shownIds_.append(batch.id);
  if (!appended) {
    dropTiles();
    list_->verticalScrollBar()->setValue(0);
  }
  more_->setVisible(state.isLoadingMore);
  // The column may not have its final width yet, above all when the list was hidden until now. The
  // resize that follows goes through eventFilter, which places the tiles again at the real width.
  placeTiles();
  // replaceContent is not used here because list_ has been in outer_ since the constructor and
  // needs only to be shown.
  if (content_ != list_) {
    if (content_) {
      content_->hide();
      content_->deleteLater();
    }
    content_ = list_;
    list_->show();
  }
  showTilesInView();
  // Last on purpose: loadMore starts running at once and can change the state, which may bring
  // control back into present while state is still a reference to it.
  askForMore();
}

// Gives every lot read a top and a height without making its tile. With heights of 80 and 104 the
// tops are 0 and 80 + kTileGap, and the column is 184 + kTileGap tall, with no gap after the last.
void BatchesTab::placeTiles() {
  const int width = column_->width();
  // Recorded before the height is set below, since that resize reaches eventFilter, which compares
  // against this value.
  placedWidth_ = width;
  places_.clear();
  places_.reserve(batches_.size());
  const BatchLook look = batchLookFor(container_, this);
  int top = 0;
  for (const inventory::Batch &batch : std::as_const(batches_)) {
    if (!places_.isEmpty()) top += kTileGap;
    const int height = measuredTileHeight(heights_, column_, batch, width, look);
    places_.append({top, height});
    top += height;
  }
  column_->setFixedHeight(top);
}

// Keeps tiles for the viewport and one more stretch above and below it. With a viewport 600 high,
// its top at 1000 in the column and kMinReach no larger than 600, tiles between 400 and 2200 are
// shown, including those that only touch an edge.
void BatchesTab::showTilesInView() {
  if (places_.isEmpty()) return;
  QWidget *viewport = list_->viewport();
  // The viewport's top in the column's own coordinates, which are those of places_. Scrolled fully
  // up it is -12, because of the margin above the column.
  const int viewTop = column_->mapFrom(viewport, QPoint(0, 0)).y();
  // The lower bound keeps tiles in reach even while the viewport is very low.
  const int reach = std::max(viewport->height(), kMinReach);
  const int from = viewTop - reach;
  const int to = viewTop + viewport->height() + reach;
  const BatchLook look = batchLookFor(container_, this);
  // The first place in reach, found by halving: the places are in order.
  const auto first = std::lower_bound(places_.cbegin(), places_.cend(), from,
                                      [](const Place &place, int y) { return place.top + place.height < y; });
  QSet<QString> inView;
  for (auto it = first; it != places_.cend() && it->top <= to; ++it) {
    const inventory::Batch &batch = batches_.at(it - places_.cbegin());
    auto kept = tiles_.find(batch.id);
    // Tiles are kept under the batch id. If the batch held with a tile no longer equals the listed
    // one, the tile shows old figures and is made again. Ids have to be unique in the list, as two
    // places with one id would share a single tile.
    if (kept != tiles_.end() && !(kept->batch == batch)) {
      kept->tile->hide();
      kept->tile->deleteLater();
      tiles_.erase(kept);
      kept = tiles_.end();
    }
    if (kept == tiles_.end()) kept = tiles_.insert(batch.id, Kept{batch, batchTile(batch, look, column_)});
    // Set for kept tiles too, because a new width moves and resizes tiles that already exist.
    kept->tile->setGeometry(0, it->top, column_->width(), it->height);
    kept->tile->show();
    inView.insert(batch.id);
  }
  // Tiles out of reach are hidden; beyond a few screens' worth they go, and are made again when needed.
  const bool trim = tiles_.size() > kKeptTiles;
  // The step is inside the loop because erase returns the next position. Once the limit is passed,
  // every tile out of reach goes, not just the surplus; those in reach stay even if they alone
  // exceed it.
  for (auto it = tiles_.begin(); it != tiles_.end();) {
    if (inView.contains(it.key())) {
      ++it;
      continue;
    }
    it->tile->hide();
    if (trim) {
      it->tile->deleteLater();
      it = tiles_.erase(it);
    } else {
      ++it;
    }
  }
}

void BatchesTab::askForMore() {
  const BatchesPagesState &state = container_.notifier(batchesPagesControllerProvider).state();
  // isLoadingMore keeps repeated scroll events from asking for the same page again, and the test
  // on content_ stops requests while a ring or panel stands in for the list.
  if (!state.hasMore || state.isLoadingMore || state.isLoading || content_ != list_) return;
  // Not before the lots read are placed: the column is as tall as they are only then.
  if (places_.size() != batches_.size()) return;
  // Measured on the column itself, which is as tall as the lots read as soon as they are placed (the scroll
  // bar's range follows only at the next layout). A short first page is followed by the next one at once.
  QWidget *viewport = list_->viewport();
  // With a column 3000 tall and the view's bottom at 2500, 500 are left, and the next page is
  // asked for if kLoadMoreWithin is at least that. A column of 200 under a bottom at 588 gives
  // -388, so a page too short to fill the view leads straight on to the next.
  const int viewBottom = column_->mapFrom(viewport, QPoint(0, viewport->height())).y();
  if (column_->height() - viewBottom > kLoadMoreWithin) return;
  fireAndForget(container_.notifier(batchesPagesControllerProvider).loadMore(), QStringLiteral("inventory-batches-more"));
}

// The product is taken by value because this is a coroutine: a reference to a caller's temporary
// could dangle once the task is suspended. The container is passed on by pointer and has to
// outlive the sheet.
QCoro::Task<void> openBatchesSheet(QWidget *context, ProviderContainer &container, inventory::Product product) {
  AdaptiveDraggableSheetOptions options;
  options.initialChildSize = 0.55;
  options.minChildSize = 0.35;
  options.maxChildSize = 0.8;
  ProviderContainer *owner = &container;
  DraggableContentBuilder<bool> build = [owner, product = std::move(product)](ModalRoute<bool> &route, DraggableSheetController *scroll) -> QWidget * {
    // The builder passes a copy of its product, so it still holds one if it is called again.
    return new BatchesSheetContent(*owner, product, route, scroll);
  };
  co_await showAdaptiveDraggableSheet<bool>(context, std::move(build), options);
}

}  // namespace tavro
