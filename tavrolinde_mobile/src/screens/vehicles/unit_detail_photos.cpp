#include "tavrolinde_mobile/src/screens/vehicles/unit_detail_photos.h"

#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/image_loader.h"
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

#include <algorithm>

namespace tavro {

namespace vehicle_unit_photos_detail {

constexpr int kTileRadius = 10;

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
  if (!caption.isEmpty()) {
    QLabel *text = entryText(caption, kitTextTheme().labelSmall, ColorToken::fgMuted, QStringLiteral("vehicle-unit-photo-caption"), tile);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
  }
  return tile;
}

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
  if (!widget) return;
  widget->hide();
  widget->deleteLater();
}

}  // namespace vehicle_unit_photos_detail

using namespace vehicle_unit_photos_detail;

void VehicleThumbStore::request(const std::shared_ptr<VehicleClient> &client, const QString &mediaId) {
  if (!client || started_.contains(mediaId)) return;
  started_.insert(mediaId, true);
  fireAndForget(fetch(client, mediaId), QStringLiteral("vehicles.unit-thumb"));
}

void VehicleThumbStore::keepOnly(const QStringList &shown) {
  const QSet<QString> keep(shown.cbegin(), shown.cend());
  for (auto it = started_.begin(); it != started_.end();) {
    if (keep.contains(it.key())) {
      ++it;
    } else {
      images_.remove(it.key());
      it = started_.erase(it);
    }
  }
}

QCoro::Task<void> VehicleThumbStore::fetch(std::shared_ptr<VehicleClient> client, QString mediaId) {
  const QPointer<VehicleThumbStore> self(this);
  const std::optional<QByteArray> bytes = co_await client->fetchMediaContent(mediaId);
  // Forgotten meanwhile (the photo left the strip): the answer is dropped.
  if (!self || !self->started_.contains(mediaId)) co_return;
  QImage image;
  if (bytes) image = QImage::fromData(*bytes);
  if (image.isNull()) co_return;
  self->images_.insert(mediaId, image);
  emit self->arrived(mediaId);
}

void VehiclePhotoTile::setPosition(int position) {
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
  if (thumbs_) {
    const QString id = media_.id;
    connect(thumbs_, &VehicleThumbStore::arrived, this, [this, id](const QString &arrived) {
      if (arrived == id) update();
    });
  }
  ViraroziColors::bind(this, "vehicle-photo-tile", [this](const ViraroziColors &) { update(); });
}

void VehiclePhotoTile::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const ViraroziColors &colors = ViraroziColors::of(this);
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
    const QRectF target(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2, scaled.width(), scaled.height());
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
    const QRectF mark(width() - 23, 5, 18, 18);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.get(ColorToken::accent));
    painter.drawEllipse(mark);
    themedIcon(QStringLiteral("star-fill"), ColorToken::accentFg, this).paint(&painter, mark.adjusted(3, 3, -3, -3).toRect());
  }
}

VehicleQueuedTile::VehicleQueuedTile(const QueuedVehiclePhoto &photo, bool bn, QWidget *parent)
    : QAbstractButton(parent), failed_(photo.status == QLatin1String("failed")) {
  setObjectName(QStringLiteral("vehicle-unit-photo-queued-") + QString::number(photo.id));
  setText(failed_ ? trEnBn(bn, QStringLiteral("Failed — retry"), QStringLiteral("ব্যর্থ — পুনরায়"))
                  : trEnBn(bn, QStringLiteral("Queued"), QStringLiteral("সারিতে")));
  setFixedSize(VehiclePhotoTile::kSide, VehiclePhotoTile::kSide);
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
  painter.setPen(colors.get(tone));
  painter.setFont(font());
  // "Failed — retry" on two lines after its dash: in Bengali one line is as wide as the tile.
  QString caption = text();
  caption.replace(QStringLiteral(" — "), QStringLiteral(" —\n"));
  QTextOption wrap(Qt::AlignHCenter | Qt::AlignTop);
  wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  painter.drawText(QRectF(4, 36, width() - 8, height() - 38), caption, wrap);
}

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
  scroll_->setWidget(strip_);
  outer->addWidget(scroll_);
  apply(std::move(setup));
}

void VehiclePhotoSection::clearTiles() {
  for (const PhotoColumn &column : std::as_const(photos_)) retire(column.holder);
  for (const QueuedColumn &column : std::as_const(queued_)) retire(column.tile);
  retire(lead_);
  retire(tail_);
  photos_.clear();
  queued_.clear();
  lead_ = nullptr;
  tail_ = nullptr;
}

void VehiclePhotoSection::apply(Setup setup) {
  // The buttons a tile has, and its enabled state, follow the permission: a change makes every tile anew.
  if (!shown_ || setup.canManage != setup_.canManage) clearTiles();
  shown_ = true;
  setup_ = std::move(setup);
  if (setup_.canManage && !setup_.photos.isEmpty() && icons_.earlier.isNull()) {
    // Made once for the strip: every photo's buttons share them.
    icons_.earlier = themedIcon(QStringLiteral("chevron-left"), ColorToken::fg, this);
    icons_.later = themedIcon(QStringLiteral("chevron-right"), ColorToken::fg, this);
    icons_.remove = themedIcon(QStringLiteral("trash"), ColorToken::danger, this);
  }
  // The row is filled again below in the new order; taking its items out leaves every widget where it is.
  while (QLayoutItem *item = row_->takeAt(0)) delete item;

  const bool leadWanted = setup_.photos.isEmpty() && setup_.queued.isEmpty();
  const QString leadUrl = setup_.catalogImageUrl.value_or(QString());
  if (lead_ && (!leadWanted || leadUrl != leadUrl_)) {
    retire(lead_);
    lead_ = nullptr;
  }
  if (leadWanted && !lead_) {
    lead_ = leadTile();
    leadUrl_ = leadUrl;
  }
  // A tile made into a strip that shows is shown at once, not an event-loop turn later as the layout would.
  const auto place = [this](QWidget *tile, Qt::Alignment alignment) {
    row_->addWidget(tile, 0, alignment);
    tile->show();
  };
  if (lead_) place(lead_, Qt::AlignTop);

  QList<PhotoColumn> kept;
  for (qsizetype i = 0; i < setup_.photos.size(); ++i) {
    const VehicleUnitMediaRow &photo = setup_.photos.at(i);
    const auto same = std::find_if(photos_.begin(), photos_.end(), [&photo](const PhotoColumn &column) { return column.media == photo; });
    PhotoColumn column;
    if (same != photos_.end()) {
      column = *same;
      photos_.erase(same);
    } else {
      column = photoColumn(photo);
    }
    column.tile->setPosition(int(i) + 1);
    if (column.earlier) column.earlier->setEnabled(i > 0);
    if (column.later) column.later->setEnabled(i < setup_.photos.size() - 1);
    place(column.holder, Qt::AlignTop);
    kept.append(column);
  }
  for (const PhotoColumn &gone : std::as_const(photos_)) retire(gone.holder);
  photos_ = std::move(kept);

  QList<QueuedColumn> keptQueued;
  for (const QueuedVehiclePhoto &photo : std::as_const(setup_.queued)) {
    const auto same = std::find_if(queued_.begin(), queued_.end(), [&photo](const QueuedColumn &column) { return column.photo == photo; });
    QueuedColumn column;
    if (same != queued_.end()) {
      column = *same;
      queued_.erase(same);
    } else {
      column.photo = photo;
      column.tile = new VehicleQueuedTile(photo, setup_.bn, strip_);
      if (column.tile->isFailed()) {
        connect(column.tile, &QAbstractButton::clicked, this, [this, photo] {
          // Copied first: the retry draws the page again, which replaces the setup.
          const auto onRetry = setup_.onRetry;
          if (onRetry) onRetry(photo);
        });
      }
    }
    place(column.tile, Qt::AlignTop);
    keptQueued.append(column);
  }
  for (const QueuedColumn &gone : std::as_const(queued_)) retire(gone.tile);
  queued_ = std::move(keptQueued);

  if (tail_ && (!setup_.canManage || tailBusy_ != setup_.busy)) {
    retire(tail_);
    tail_ = nullptr;
  }
  if (setup_.canManage && !tail_) {
    tail_ = addControl();
    tailBusy_ = setup_.busy;
  }
  if (tail_) place(tail_, tailBusy_ ? Qt::AlignVCenter : Qt::AlignTop);
  row_->addStretch(1);
  scroll_->setFixedHeight(strip_->sizeHint().height() + 14);
}

QWidget *VehiclePhotoSection::leadTile() {
  const bool bn = setup_.bn;
  if (setup_.catalogImageUrl && !setup_.catalogImageUrl->isEmpty()) {
    auto *tile = new QWidget(strip_);
    tile->setObjectName(QStringLiteral("vehicle-unit-catalog-default-tile"));
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *view = new NetworkImageView(setup_.imageLoader, *setup_.catalogImageUrl, NetworkImageView::Fit::cover, nullptr,
                                      glyphTile(QStringLiteral("car-front"), QString(), nullptr), kTileRadius, tile);
    view->setFixedSize(VehiclePhotoTile::kSide, VehiclePhotoTile::kSide);
    column->addWidget(view);
    QLabel *caption = entryText(trEnBn(bn, QStringLiteral("Catalog default"), QStringLiteral("ক্যাটালগ ডিফল্ট")), kitTextTheme().labelSmall,
                                ColorToken::fgMuted, QStringLiteral("vehicle-unit-photo-caption"), tile);
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    return tile;
  }
  QWidget *none = glyphTile(QStringLiteral("car-front"), trEnBn(bn, QStringLiteral("No photos"), QStringLiteral("কোনো ছবি নেই")), strip_);
  none->setObjectName(QStringLiteral("vehicle-unit-no-photos"));
  return none;
}

QWidget *VehiclePhotoSection::addControl() {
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
    const auto onAdd = setup_.onAdd;
    if (onAdd) onAdd();
  });
  return add;
}

VehiclePhotoSection::PhotoColumn VehiclePhotoSection::photoColumn(const VehicleUnitMediaRow &photo) {
  PhotoColumn made;
  made.media = photo;
  made.holder = new QWidget(strip_);
  auto *column = new QVBoxLayout(made.holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  made.tile = new VehiclePhotoTile(photo, 1, setup_.thumbs, made.holder);
  made.tile->setEnabled(setup_.canManage);
  column->addWidget(made.tile);
  if (!setup_.canManage) return made;
  // Each handler reads the strip's current setup when it runs: a kept tile outlives the setup it was made with.
  // Copied before the call, as the call may draw the page again and so replace the setup.
  connect(made.tile, &QAbstractButton::clicked, this, [this, photo] {
    const auto onSetCover = setup_.onSetCover;
    if (onSetCover) onSetCover(photo);
  });
  const bool bn = setup_.bn;
  auto *buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(4);
  made.earlier = smallAction(QStringLiteral("vehicle-unit-photo-earlier-") + photo.id, icons_.earlier,
                             trEnBn(bn, QStringLiteral("Move earlier"), QStringLiteral("আগে সরান")), made.holder);
  made.later = smallAction(QStringLiteral("vehicle-unit-photo-later-") + photo.id, icons_.later,
                           trEnBn(bn, QStringLiteral("Move later"), QStringLiteral("পরে সরান")), made.holder);
  QToolButton *remove = smallAction(QStringLiteral("vehicle-unit-photo-delete-") + photo.id, icons_.remove,
                                    trEnBn(bn, QStringLiteral("Delete"), QStringLiteral("মুছুন")), made.holder);
  connect(made.earlier, &QToolButton::clicked, this, [this, photo] {
    const auto onMove = setup_.onMove;
    if (onMove) onMove(photo, -1);
  });
  connect(made.later, &QToolButton::clicked, this, [this, photo] {
    const auto onMove = setup_.onMove;
    if (onMove) onMove(photo, 1);
  });
  connect(remove, &QToolButton::clicked, this, [this, photo] {
    const auto onDelete = setup_.onDelete;
    if (onDelete) onDelete(photo);
  });
  buttons->addWidget(made.earlier);
  buttons->addWidget(made.later);
  buttons->addWidget(remove);
  column->addLayout(buttons);
  return made;
}

}  // namespace tavro
