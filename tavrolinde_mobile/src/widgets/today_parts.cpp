/*
 * Lays cards out in a grid and runs the timed entrance that reveals them, beside the wording of
 * amounts and counts. The entrance holds the clock; a staggered tile listens to its progress,
 * turns the shared time into its own delayed share, and sets its card's opacity and offset from
 * that. The grid knows nothing of time: on resize it derives columns and boxes from its width,
 * then grows each box by the card's shadow room. Tiles made before start() stay transparent until
 * it runs.
 */
#include "tavrolinde_mobile/src/widgets/today_parts_p.h"

#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/kpi_card.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"

#include <QGraphicsOpacityEffect>
#include <QResizeEvent>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavro {

QString todayMoney(qint64 minor, bool bengali) {
  MoneyFormatOptions options;
  options.locale = bengali ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  return Money(minor, Currency::bdt).format(options);
}

QString todayItemsCount(qint64 count, bool bengali) {
  if (count == 0) return trEnBn(bengali, QStringLiteral("No items"), QStringLiteral("কোনো আইটেম নেই"));
  if (bengali) return localizedInt(count, true) + QStringLiteral("টি আইটেম");
  return count == 1 ? QStringLiteral("1 item") : QString::number(count) + QStringLiteral(" items");
}

TodayEntrance::TodayEntrance(QObject *parent) : QObject(parent), animation_(new QVariantAnimation(this)) {
  animation_->setDuration(kDurationMs);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
    value_ = std::clamp(value.toDouble(), 0.0, 1.0);
    emit progressed(value_);
  });
  connect(animation_, &QVariantAnimation::finished, this, [this] {
    value_ = 1.0;
    emit progressed(value_);
  });
}

void TodayEntrance::start() {
  if (started_) return;
  started_ = true;
  // Jumps to the end in one synchronous signal: tiles already connected finish here, and tiles
  // made later see isFinished() and skip the fade.
  if (AccessibilityFlags::instance().reducedMotion()) {
    value_ = 1.0;
    emit progressed(value_);
    return;
  }
  animation_->start();
}

double todayDecelerate(double t) {
  const double x = std::clamp(t, 0.0, 1.0);
  return 1.0 - (1.0 - x) * (1.0 - x);
}

// Card 1 of 4 runs from 0.125 to 0.625, so at 0.375 it is halfway and todayDecelerate gives 0.75.
// A count of zero or less would break the division and takes the plain curve. The end is tested
// first, so at 1.0 even an index past the count is complete and the last division never has a zero
// span.
double todayStaggeredProgress(double t, int index, int count) {
  if (count <= 0) return todayDecelerate(t);
  const double start = double(index) / double(count) * 0.5;
  const double end = std::min(1.0, start + 0.5);
  if (t >= end) return 1.0;
  if (t <= start) return 0.0;
  return todayDecelerate((t - start) / (end - start));
}

TodayStaggeredTile::TodayStaggeredTile(QWidget *child, int index, int count, const TodayEntrance *entrance, QWidget *parent)
    : QWidget(parent), child_(child), index_(index), count_(count) {
  child_->setParent(this);
  if (entrance && !entrance->isFinished()) {
    fade_ = new QGraphicsOpacityEffect(child_);
    child_->setGraphicsEffect(fade_);
    connect(entrance, &TodayEntrance::progressed, this, [this](double t) { follow(t); });
    // Takes up the entrance's current value at once, since a tile made before or during the run
    // would otherwise show fully until the next signal.
    follow(entrance->value());
  } else {
    progress_ = 1.0;
  }
}

void TodayStaggeredTile::follow(double t) {
  progress_ = todayStaggeredProgress(t, index_, count_);
  if (progress_ >= 1.0 && fade_) {
    // Done: the card paints directly again.
    child_->setGraphicsEffect(nullptr);
    // Removing the effect deletes it, so the pointer must go too; a repeated 1.0 then only places
    // the card again.
    fade_ = nullptr;
  } else if (fade_) {
    fade_->setOpacity(progress_);
  }
  place();
}

void TodayStaggeredTile::resizeEvent(QResizeEvent *) { place(); }

void TodayStaggeredTile::place() {
  const int drop = int(std::lround((1.0 - progress_) * 16.0));
  child_->setGeometry(0, drop, width(), height());
}

TodayTileGrid::TodayTileGrid(QList<QWidget *> tiles, QWidget *parent) : QWidget(parent), tiles_(std::move(tiles)) {
  for (QWidget *tile : std::as_const(tiles_)) tile->setParent(this);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// At width 390 the inner 358 gives 370 / 352, rounded up to 2 columns of 173 each; widths up to
// 372 give one column.
int TodayTileGrid::columnsFor(int width) {
  const int inner = std::max(0, width - 2 * kSideInset);
  // As many columns as keep each at most 340 wide.
  return std::max(1, int(std::ceil(double(inner + kSpacing) / double(kMaxColumnWidth + kSpacing))));
}

QMargins todayTileBleed(const QWidget *tile) {
  if (const auto *staggered = dynamic_cast<const TodayStaggeredTile *>(tile)) return todayTileBleed(staggered->child());
  if (dynamic_cast<const KpiCard *>(tile)) return KpiCard::shadowRoom();
  if (dynamic_cast<const KpiCardSkeleton *>(tile)) return KpiCardSkeleton::shadowRoom();
  return {};
}

namespace {

// Has `tile` keep `room` around its card (a staggered tile's card fills it).
void keepTodayTileRoom(QWidget *tile, const QMargins &room) {
  if (auto *staggered = dynamic_cast<TodayStaggeredTile *>(tile)) tile = staggered->child();
  if (auto *card = dynamic_cast<KpiCard *>(tile)) card->setShadowRoom(room);
  if (auto *skeleton = dynamic_cast<KpiCardSkeleton *>(tile)) skeleton->setShadowRoom(room);
}

}  // namespace

QMargins TodayTileGrid::bleed() const { return tiles_.isEmpty() ? QMargins() : todayTileBleed(tiles_.first()); }

// Five tiles in two columns make three rows: 3 × 168 + 2 × 12 = 528, plus the first tile's top and
// bottom room, which stands for the whole grid.
int TodayTileGrid::heightForWidth(int width) const {
  if (tiles_.isEmpty()) return 0;
  const int columns = columnsFor(width);
  const int rows = int((tiles_.size() + columns - 1) / columns);
  const QMargins room = bleed();
  return rows * kTileHeight + (rows - 1) * kSpacing + room.top() + room.bottom();
}

QSize TodayTileGrid::sizeHint() const {
  const int width = std::max(this->width(), 2 * kSideInset + kMaxColumnWidth);
  return {width, heightForWidth(width)};
}

QSize TodayTileGrid::minimumSizeHint() const { return {2 * kSideInset + 120, heightForWidth(2 * kSideInset + 120)}; }

void TodayTileGrid::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  place();
  // The wanted height depends on the width alone, so a change of height need not trouble the
  // parent's layout.
  if (event->oldSize().width() != event->size().width()) updateGeometry();
}

void TodayTileGrid::place() {
  const int columns = columnsFor(width());
  const int inner = std::max(0, width() - 2 * kSideInset);
  const double tileWidth = (double(inner) - double(kSpacing) * (columns - 1)) / columns;
  const QMargins room = bleed();
  for (int i = 0; i < tiles_.size(); ++i) {
    const int row = i / columns;
    const int column = i % columns;
    // Both edges are rounded from the exact position, so rounding errors do not add up: at width
    // 768 three columns of 237.33 span 16–253, 265–503 and 515–752, keeping gaps of 12 and the
    // right inset of 16.
    const int left = kSideInset + int(std::lround(column * (tileWidth + kSpacing)));
    const int right = kSideInset + int(std::lround(column * (tileWidth + kSpacing) + tileWidth));
    // The tile's card is the 168-pixel box; its shadow room lies around it, as far as the grid's sides (the
    // cards sit nearer them than their full room, and nothing of a tile shows past the grid).
    const QRect box(left, room.top() + row * (kTileHeight + kSpacing), right - left, kTileHeight);
    QMargins kept = todayTileBleed(tiles_[i]);
    kept.setLeft(std::min(kept.left(), box.left()));
    kept.setRight(std::min(kept.right(), width() - 1 - box.right()));
    // The card and the geometry must get the same margins, or the card would no longer fill its
    // box.
    keepTodayTileRoom(tiles_[i], kept);
    tiles_[i]->setGeometry(box.marginsAdded(kept));
  }
}

QWidget *makeTodayTileGrid(QList<QWidget *> tiles, QWidget *parent) { return new TodayTileGrid(std::move(tiles), parent); }

}  // namespace tavro
