/*
 * Shows a unit's photos as a horizontally scrolling strip, with queued uploads after them and a
 * control for adding more at the end. Each new Setup goes through VehiclePhotoSection::apply,
 * which compares it with the last one and rebuilds only the parts that changed. Clicks travel the
 * other way: a tile or button signals its column, the column signals the section, and the section
 * calls the callback in its current setup. Thumbnails come from a VehicleThumbStore, which fetches
 * by media id and tells the tiles when an image has arrived. Because a click may cause the strip
 * to be rebuilt, old widgets are hidden at once and deleted later.
 */
#include "tavrolinde_mobile/src/screens/vehicles/unit_detail_photos_p.h"

#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/image_loader.h"
#include "tavrolinde_mobile/src/widgets/kept_cards.h"
#include "tavrolinde_mobile/src/widgets/network_image_view.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QTextOption>
#include <QToolButton>
#include <QVBoxLayout>


namespace tavro {

namespace vehicle_unit_photos_detail {

// The add button's style sheet spells out the same 10 pixels, so change both together.
constexpr int kTileRadius = 10;

// Centres a square icon in the area. In the queued tile the area starts at 6 and is 34 high, so a
// 22-pixel glyph runs from 12 to 34, just above the caption that starts at 36.
void paintGlyph(QPainter &painter, const QRect &area, const QString &icon, ColorToken tone, const QWidget *context, int side = 26) {
  const QRect glyph(area.center().x() - side / 2, area.top() + (area.height() - side) / 2, side, side);
  themedIcon(icon, tone, context).paint(&painter, glyph);
}

// A tile-sized box with a glyph above a caption: the catalogue tile's fallback and the "No photos" tile.
QWidget *glyphTile(const QString &icon, const QString &caption, QWidget *parent) {
  auto *tile = new QWidget(parent);
  tile->setFixedSize(VehiclePhotoTile::kSide, VehiclePhotoTile::kSide);
  auto *column = new QVBoxLayout(tile);
  column->setContentsMargins(4, 8, 4, 6);
  column->setSpacing(2);
  auto *glyph = new QLabel(tile);
  glyph->setPixmap(themedIcon(icon, ColorToken::fgMuted, glyph).pixmap(28, 28));
  glyph->setAlignment(Qt::AlignCenter);
  column->addWidget(glyph, 1);
  // The catalogue tile passes an empty caption because it adds its own below the picture; the
  // glyph then has the box to itself.
  if (!caption.isEmpty()) {
    QLabel *text = entryText(caption, kitTextTheme().labelSmall, ColorToken::fgMuted, QStringLiteral("vehicle-unit-photo-caption"), tile);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
  }
  return tile;
}

// The buttons show only an icon, so the tip also serves as the accessible name. Three of them with
// the column's 4-pixel gaps are 80 pixels wide.
QToolButton *smallAction(const QString &key, const QIcon &icon, const QString &tip, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(key);
  button->setIcon(icon);
  button->setIconSize(QSize(14, 14));
  button->setToolTip(tip);
  button->setAccessibleName(tip);
  button->setAutoRaise(true);
  button->setFixedSize(24, 24);
  return button;
}

// It may hold the button whose handler is running: it goes once that has returned.
void retire(QWidget *widget) {
  // Accepts null, so callers can retire a part that was never made.
  if (!widget) return;
  widget->hide();
  widget->deleteLater();
}

}  // namespace vehicle_unit_photos_detail

using namespace vehicle_unit_photos_detail;

// Starts at most one fetch per id for as long as the id is remembered. An id counts as started
// even if its fetch brought no image, so it is asked for again only after keepOnly has forgotten
// it. A call without a fetcher marks nothing, which leaves a later call free to start.
void VehicleThumbStore::request(const VehicleMediaFetcher &fetcher, const QString &mediaId) {
  if (!fetcher || started_.contains(mediaId)) return;
  // Marked before the fetch begins, because fetch looks for this mark when its answer comes and
  // drops the answer if it is gone.
  started_.insert(mediaId, true);
  fireAndForget(fetch(fetcher, mediaId), QStringLiteral("vehicles.unit-thumb"));
}

// Forgets the ids that are no longer shown, both the image and the started mark. Clearing the mark
// also makes a fetch still under way discard its result.
void VehicleThumbStore::keepOnly(const QStringList &shown) {
  const QSet<QString> keep(shown.cbegin(), shown.cend());
  for (auto it = started_.begin(); it != started_.end();) {
    if (keep.contains(it.key())) {
      ++it;
    } else {
      // The image is removed first, since erase invalidates the iterator that supplies the key.
      // For an id whose image has not arrived this does nothing.
      images_.remove(it.key());
      it = started_.erase(it);
    }
  }
}

// Takes its arguments by value so that the coroutine owns them across the wait; references could
// point to objects that are gone by then.
QCoro::Task<void> VehicleThumbStore::fetch(VehicleMediaFetcher fetcher, QString mediaId) {
  const QPointer<VehicleThumbStore> self(this);
  const std::optional<QByteArray> bytes = co_await fetcher(mediaId);
  // Forgotten meanwhile (the photo left the strip): the answer is dropped.
  if (!self || !self->started_.contains(mediaId)) co_return;
  QImage image;
  if (bytes) image = QImage::fromData(*bytes);
  // No bytes and bytes that cannot be decoded end alike: nothing is stored, no signal is sent, and
  // the tile keeps its placeholder glyph.
  if (image.isNull()) co_return;
  // Stored before the signal, because the tiles that hear it repaint from the store.
  self->images_.insert(mediaId, image);
  emit self->arrived(mediaId);
}

void VehiclePhotoTile::setPosition(int position) {
  // Places are set again for every column after a photo change, so this spares the tiles that did
  // not move a repaint.
  if (position == position_) return;
  position_ = position;
  update();
}

VehiclePhotoTile::VehiclePhotoTile(VehicleUnitMediaRow media, int position, VehicleThumbStore *thumbs, QWidget *parent)
    : QAbstractButton(parent), media_(std::move(media)), position_(position), thumbs_(thumbs) {
  setObjectName(QStringLiteral("vehicle-unit-photo-") + media_.id);
  setProperty("cover", media_.isCover);
  setFixedSize(kSide, kSide);
  setCursor(Qt::PointingHandCursor);
  // A tile can be made without a store; it then paints the placeholder glyph.
  if (thumbs_) {
    const QString id = media_.id;
    // Every tile hears every arrival and repaints only for its own id. With the tile as context
    // object, the connection ends when the tile is deleted.
    connect(thumbs_, &VehicleThumbStore::arrived, this, [this, id](const QString &arrived) {
      if (arrived == id) update();
    });
  }
  ViraroziColors::bind(this, "vehicle-photo-tile", [this](const ViraroziColors &) { update(); });
}

// Paints from back to front: sunken background, picture or glyph, border, position number, cover
// star. The border follows the picture so that the picture cannot cover it.
void VehiclePhotoTile::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const ViraroziColors &colors = ViraroziColors::of(this);
  // A pen is centred on its outline, so the 1-pixel inset leaves room for the outer half of the
  // thin border.
  const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
  QPainterPath clip;
  clip.addRoundedRect(box, kTileRadius, kTileRadius);
  painter.fillPath(clip, colors.get(ColorToken::surfaceSunken));
  const QImage image = thumbs_ ? thumbs_->image(media_.id) : QImage();
  if (image.isNull()) {
    paintGlyph(painter, rect(), QStringLiteral("image"), ColorToken::fgMuted, this);
  } else {
    // Scaled to cover the tile, the overflow cut off.
    const QSizeF scaled = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    // Centres the enlarged picture over the tile. For a box 90 wide and high, a 200 by 100 image
    // scales to 180 by 90 and loses 45 pixels on each side.
    const QRectF target(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2, scaled.width(), scaled.height());
    // Saving and restoring limits the rounded clip to the picture; otherwise it would also cut the
    // outer edge of the border drawn next.
    painter.save();
    painter.setClipPath(clip);
    painter.drawImage(target, image);
    painter.restore();
  }
  painter.setPen(QPen(media_.isCover ? colors.get(ColorToken::accent) : colors.get(ColorToken::border), media_.isCover ? 3 : 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(box, kTileRadius, kTileRadius);
  // The position top left, on a small dark disc so that it reads on any photo.
  QFont number = kitFont(kitTextTheme().labelSmall, QFont::DemiBold);
  painter.setFont(number);
  const QRectF badge(5, 5, 18, 18);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 140));
  painter.drawEllipse(badge);
  painter.setPen(Qt::white);
  painter.drawText(badge, Qt::AlignCenter, QString::number(position_));
  if (media_.isCover) {
    // 23 is the 18-pixel disc plus a 5-pixel margin, which mirrors the number's disc on the left.
    const QRectF mark(width() - 23, 5, 18, 18);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.get(ColorToken::accent));
    painter.drawEllipse(mark);
    themedIcon(QStringLiteral("star-fill"), ColorToken::accentFg, this).paint(&painter, mark.adjusted(3, 3, -3, -3).toRect());
  }
}

// The failed state is read once, here, and decides the caption, the cursor and whether the tile
// can be pressed. It does not follow later status changes, so a changed status needs a new tile.
VehicleQueuedTile::VehicleQueuedTile(const QueuedVehiclePhoto &photo, bool bn, QWidget *parent)
    : QAbstractButton(parent), photo_(photo), failed_(photo.status == QLatin1String("failed")) {
  setObjectName(QStringLiteral("vehicle-unit-photo-queued-") + QString::number(photo.id));
  setText(failed_ ? trEnBn(bn, QStringLiteral("Failed — retry"), QStringLiteral("ব্যর্থ — পুনরায়"))
                  : trEnBn(bn, QStringLiteral("Queued"), QStringLiteral("সারিতে")));
  setFixedSize(VehiclePhotoTile::kSide, VehiclePhotoTile::kSide);
  // Only a failed upload can be pressed, for a retry; one that is still waiting is just shown.
  setEnabled(failed_);
  if (failed_) setCursor(Qt::PointingHandCursor);
  setFont(kitFont(kitTextTheme().labelSmall));
  ViraroziColors::bind(this, "vehicle-queued-tile", [this](const ViraroziColors &) { update(); });
}

void VehicleQueuedTile::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
  const ColorToken tone = failed_ ? ColorToken::danger : ColorToken::fgMuted;
  painter.setPen(QPen(failed_ ? colors.get(ColorToken::danger) : colors.get(ColorToken::border), failed_ ? 2 : 1));
  painter.setBrush(colors.get(ColorToken::surface));
  painter.drawRoundedRect(box, kTileRadius, kTileRadius);
  paintGlyph(painter, QRect(0, 6, width(), 34), failed_ ? QStringLiteral("arrow-repeat") : QStringLiteral("hourglass-split"), tone, this, 22);
  painter.setPen(readableTextColor(colors, tone));
  painter.setFont(font());
  // "Failed — retry" on two lines after its dash: in Bengali one line is as wide as the tile.
  QString caption = text();
  // Changes only the painted copy, not text(). "Queued" has no dash and stays on one line.
  caption.replace(QStringLiteral(" — "), QStringLiteral(" —\n"));
  QTextOption wrap(Qt::AlignHCenter | Qt::AlignTop);
  // Breaks inside a word when the word alone is too wide, rather than letting it run past the
  // tile.
  wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  painter.drawText(QRectF(4, 36, width() - 8, height() - 38), caption, wrap);
}

// One photo with its buttons. The column changes nothing itself: it only emits signals, and the
// section passes them on with the photo they concern.
VehiclePhotoColumn::VehiclePhotoColumn(const VehicleUnitMediaRow &photo, VehicleThumbStore *thumbs, bool canManage, bool bn,
                                       const Icons &icons, QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("vehicle-unit-photo-column-") + photo.id);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  // The 1 is provisional; setPlace gives the real number once the column has its place in the
  // list.
  tile_ = new VehiclePhotoTile(photo, 1, thumbs, this);
  tile_->setEnabled(canManage);
  column->addWidget(tile_);
  // Without permission the column ends here, with a disabled tile and no buttons, which is why
  // setPlace tests the two move buttons before using them.
  if (!canManage) return;
  connect(tile_, &QAbstractButton::clicked, this, &VehiclePhotoColumn::coverTapped);
  auto *buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(4);
  earlier_ = smallAction(QStringLiteral("vehicle-unit-photo-earlier-") + photo.id, icons.earlier,
                         trEnBn(bn, QStringLiteral("Move earlier"), QStringLiteral("আগে সরান")), this);
  later_ = smallAction(QStringLiteral("vehicle-unit-photo-later-") + photo.id, icons.later,
                       trEnBn(bn, QStringLiteral("Move later"), QStringLiteral("পরে সরান")), this);
  QToolButton *remove = smallAction(QStringLiteral("vehicle-unit-photo-delete-") + photo.id, icons.remove,
                                    trEnBn(bn, QStringLiteral("Delete"), QStringLiteral("মুছুন")), this);
  // The step is relative: -1 moves the photo one place towards the start, 1 one place towards the
  // end.
  connect(earlier_, &QToolButton::clicked, this, [this] { emit moveTapped(-1); });
  connect(later_, &QToolButton::clicked, this, [this] { emit moveTapped(1); });
  connect(remove, &QToolButton::clicked, this, &VehiclePhotoColumn::deleteTapped);
  buttons->addWidget(earlier_);
  buttons->addWidget(later_);
  buttons->addWidget(remove);
  column->addLayout(buttons);
}

// Takes a zero-based index and shows it one-based. Of three photos, index 0 reads 1 and cannot
// move earlier, index 2 reads 3 and cannot move later; a single photo can do neither.
void VehiclePhotoColumn::setPlace(int index, int count) {
  tile_->setPosition(index + 1);
  if (earlier_) earlier_->setEnabled(index > 0);
  if (later_) later_->setEnabled(index < count - 1);
}

// Builds the frame that stays for the section's whole life: scroll area, strip, and one holder
// each for photos and queued uploads. Tiles, lead and tail come and go inside it through apply.
VehiclePhotoSection::VehiclePhotoSection(Setup setup, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("vehicle-unit-photos"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("vehicle-unit-photo-strip"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Made in the viewport it is shown in: moved there later, every tile would be styled a second time.
  strip_ = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll_->viewport());
  row_ = new QHBoxLayout(strip_);
  row_->setContentsMargins(16, 4, 16, 8);
  row_->setSpacing(10);
  for (QWidget **list : {&photoList_, &queuedList_}) {
    *list = new QWidget(strip_);
    auto *line = new QHBoxLayout(*list);
    line->setContentsMargins(0, 0, 0, 0);
    // The same gap as in the outer row, so tiles stay evenly spaced where one holder ends and the
    // next begins.
    line->setSpacing(10);
  }
  scroll_->setWidget(strip_);
  outer->addWidget(scroll_);
  // Comes last because it fills the holders and measures the strip, all of which must exist by
  // then.
  apply(std::move(setup));
}

// Empties both holders but keeps the holders themselves.
void VehiclePhotoSection::clearTiles() {
  for (QWidget *list : {photoList_, queuedList_}) {
    while (QLayoutItem *item = list->layout()->takeAt(0)) {
      // Taking an item out of a layout leaves its widget alive, so the widget is retired
      // separately, before the item that points to it is deleted.
      retire(item->widget());
      delete item;
    }
  }
  retire(lead_);
  retire(tail_);
  // The null pointers are what tells apply to make the lead and tail again.
  lead_ = nullptr;
  tail_ = nullptr;
}

// Brings the strip in line with a new setup. The order matters: compare with the old setup, store
// the new one, replace the parts that differ, then lay out the row and measure its height.
void VehiclePhotoSection::apply(Setup setup) {
  // The buttons a tile has, and its enabled state, follow the permission: a change makes every tile anew.
  const bool remake = !shown_ || setup.canManage != setup_.canManage;
  if (remake) clearTiles();
  // Lists that did not change are not gone through again (that hides and shows every tile of the list).
  const bool photosChanged = remake || setup.photos != setup_.photos;
  const bool queuedChanged = remake || setup.queued != setup_.queued;
  shown_ = true;
  // Must follow the comparisons above, which still need the old setup, and precede the builders
  // below, which read the new one from setup_.
  setup_ = std::move(setup);
  // The icons are made once, on first need, and shared by all columns. This has to happen before
  // any column is built, as each takes its icons in its constructor.
  if (setup_.canManage && !setup_.photos.isEmpty() && icons_.earlier.isNull()) {
    icons_.earlier = themedIcon(QStringLiteral("chevron-left"), ColorToken::fg, this);
    icons_.later = themedIcon(QStringLiteral("chevron-right"), ColorToken::fg, this);
    icons_.remove = themedIcon(QStringLiteral("trash"), ColorToken::danger, this);
  }

  // The lead tile stands in for pictures, so a single queued upload is enough to remove it.
  const bool leadWanted = setup_.photos.isEmpty() && setup_.queued.isEmpty();
  // A missing address and an empty one become the same value here, so a switch between them does
  // not rebuild the tile.
  const QString leadUrl = setup_.catalogImageUrl.value_or(QString());
  if (lead_ && (!leadWanted || leadUrl != leadUrl_)) {
    retire(lead_);
    lead_ = nullptr;
  }
  if (leadWanted && !lead_) {
    lead_ = leadTile();
    leadUrl_ = leadUrl;
  }
  if (photosChanged) {
    // The three functions give the object name of a photo's column, tell whether a column still
    // shows that photo, and make a new column. The name must match the one set in the
    // VehiclePhotoColumn constructor.
    keepCards<VehiclePhotoColumn>(
        photoList_, setup_.photos, [](const VehicleUnitMediaRow &photo) { return QStringLiteral("vehicle-unit-photo-column-") + photo.id; },
        [](const VehiclePhotoColumn &column, const VehicleUnitMediaRow &photo) { return column.media() == photo; },
        [this](const VehicleUnitMediaRow &photo) { return photoColumn(photo); });
    QLayout *photoLine = photoList_->layout();
    // Goes through all columns, since adding, removing or moving one photo shifts the numbers and
    // end positions of others. The cast relies on this holder containing nothing but photo
    // columns.
    for (int i = 0; i < photoLine->count(); ++i) static_cast<VehiclePhotoColumn *>(photoLine->itemAt(i)->widget())->setPlace(i, photoLine->count());
  }
  if (queuedChanged) {
    keepCards<VehicleQueuedTile>(
        queuedList_, setup_.queued, [](const QueuedVehiclePhoto &photo) { return QStringLiteral("vehicle-unit-photo-queued-") + QString::number(photo.id); },
        [](const VehicleQueuedTile &tile, const QueuedVehiclePhoto &photo) { return tile.photo() == photo; },
        [this](const QueuedVehiclePhoto &photo) { return queuedTile(photo); });
  }
  // Spinner and add button are different widgets, so a change of the busy state replaces the tail.
  // tailBusy_ records which of the two is standing.
  if (tail_ && (!setup_.canManage || tailBusy_ != setup_.busy)) {
    retire(tail_);
    tail_ = nullptr;
  }
  if (setup_.canManage && !tail_) {
    tail_ = addControl();
    tailBusy_ = setup_.busy;
  }

  // The row laid out again in its order; taking its items out leaves every widget where it is. A part made
  // into a strip that shows is shown at once, not an event-loop turn later as the layout would.
  while (QLayoutItem *item = row_->takeAt(0)) delete item;
  // Skips a part that does not exist. An unwanted one is hidden and left out of the layout, so it
  // adds no gap either.
  const auto place = [this](QWidget *part, bool wanted, Qt::Alignment alignment) {
    if (!part) return;
    part->setVisible(wanted);
    if (wanted) row_->addWidget(part, 0, alignment);
  };
  place(lead_, true, Qt::AlignTop);
  place(photoList_, !setup_.photos.isEmpty(), Qt::AlignTop);
  place(queuedList_, !setup_.queued.isEmpty(), Qt::AlignTop);
  place(tail_, true, tailBusy_ ? Qt::AlignVCenter : Qt::AlignTop);
  // Takes up the spare width, which keeps the parts at the left when they do not fill the strip.
  row_->addStretch(1);
  // Measured only now, because the strip's size hint depends on the parts just placed in the row.
  scroll_->setFixedHeight(strip_->sizeHint().height() + 14);
}

// Prefers the catalogue picture and falls back to a "No photos" tile when there is no address.
// Both belong to the strip and are retired by apply.
QWidget *VehiclePhotoSection::leadTile() {
  const bool bn = setup_.bn;
  const QString glyph = setup_.motorbike ? QStringLiteral("scooter") : QStringLiteral("car-front");
  if (setup_.catalogImageUrl && !setup_.catalogImageUrl->isEmpty()) {
    auto *tile = new QWidget(strip_);
    tile->setObjectName(QStringLiteral("vehicle-unit-catalog-default-tile"));
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The uncaptioned glyph tile is handed over as the view's fallback; the caption below belongs
    // to the outer tile and so stays the same either way.
    auto *view = new NetworkImageView(setup_.imageLoader, *setup_.catalogImageUrl, NetworkImageView::Fit::cover, nullptr,
                                      glyphTile(glyph, QString(), nullptr), kTileRadius, tile);
    view->setFixedSize(VehiclePhotoTile::kSide, VehiclePhotoTile::kSide);
    column->addWidget(view);
    QLabel *caption = entryText(trEnBn(bn, QStringLiteral("Catalog default"), QStringLiteral("ক্যাটালগ ডিফল্ট")), kitTextTheme().labelSmall,
                                ColorToken::fgMuted, QStringLiteral("vehicle-unit-photo-caption"), tile);
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    return tile;
  }
  QWidget *none = glyphTile(glyph, trEnBn(bn, QStringLiteral("No photos"), QStringLiteral("কোনো ছবি নেই")), strip_);
  none->setObjectName(QStringLiteral("vehicle-unit-no-photos"));
  return none;
}

QWidget *VehiclePhotoSection::addControl() {
  // With a spinner in place of the button, no further photo can be added from here while one is in
  // progress.
  if (setup_.busy) {
    auto *spinner = new ButtonSpinner(24, ColorToken::accent, strip_);
    spinner->setObjectName(QStringLiteral("vehicle-unit-photo-adding"));
    return spinner;
  }
  auto *add = new QToolButton(strip_);
  add->setObjectName(QStringLiteral("vehicle-unit-photo-add-gallery"));
  add->setIcon(themedIcon(QStringLiteral("images"), ColorToken::accent, add));
  add->setIconSize(QSize(26, 26));
  add->setToolTip(trEnBn(setup_.bn, QStringLiteral("Gallery"), QStringLiteral("গ্যালারি")));
  add->setAccessibleName(add->toolTip());
  add->setFixedSize(VehiclePhotoTile::kSide, VehiclePhotoTile::kSide);
  add->setCursor(Qt::PointingHandCursor);
  bindStyleSheet(add, [](const ViraroziColors &colors) {
    return QStringLiteral("QToolButton { border: 1px dashed %1; border-radius: 10px; background: transparent; }")
        .arg(cssColor(colors, ColorToken::borderStrong));
  });
  connect(add, &QToolButton::clicked, this, [this] {
    // Copied first: the call may draw the page again, which replaces the setup.
    const auto onAdd = setup_.onAdd;
    if (onAdd) onAdd();
  });
  return add;
}

// A kept column or tile outlives the setup it was made with: each handler reads the strip's setup when it runs,
// copied before the call, as the call may draw the page again and so replace the setup.
VehiclePhotoColumn *VehiclePhotoSection::photoColumn(const VehicleUnitMediaRow &photo) {
  auto *column = new VehiclePhotoColumn(photo, setup_.thumbs, setup_.canManage, setup_.bn, icons_, photoList_);
  // The photo is captured by value in all three handlers, because the reference points into a list
  // that the next setup replaces.
  connect(column, &VehiclePhotoColumn::coverTapped, this, [this, photo] {
    const auto onSetCover = setup_.onSetCover;
    if (onSetCover) onSetCover(photo);
  });
  connect(column, &VehiclePhotoColumn::moveTapped, this, [this, photo](int step) {
    const auto onMove = setup_.onMove;
    if (onMove) onMove(photo, step);
  });
  connect(column, &VehiclePhotoColumn::deleteTapped, this, [this, photo] {
    const auto onDelete = setup_.onDelete;
    if (onDelete) onDelete(photo);
  });
  return column;
}

VehicleQueuedTile *VehiclePhotoSection::queuedTile(const QueuedVehiclePhoto &photo) {
  auto *tile = new VehicleQueuedTile(photo, setup_.bn, queuedList_);
  // Waiting tiles are disabled, so only failed ones need a handler.
  if (tile->isFailed()) {
    connect(tile, &QAbstractButton::clicked, this, [this, photo] {
      const auto onRetry = setup_.onRetry;
      if (onRetry) onRetry(photo);
    });
  }
  return tile;
}

}  // namespace tavro
