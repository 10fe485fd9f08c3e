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
  // Made once for the strip: every photo's buttons share them.
  if (setup.canManage && !setup.photos.isEmpty()) {
    icons_.earlier = themedIcon(QStringLiteral("chevron-left"), ColorToken::fg, this);
    icons_.later = themedIcon(QStringLiteral("chevron-right"), ColorToken::fg, this);
    icons_.remove = themedIcon(QStringLiteral("trash"), ColorToken::danger, this);
  }
  const bool bn = setup.bn;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("vehicle-unit-photo-strip"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto *strip = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *row = new QHBoxLayout(strip);
  row->setContentsMargins(16, 4, 16, 8);
  row->setSpacing(10);
  if (setup.photos.isEmpty() && setup.queued.isEmpty()) {
    if (setup.catalogImageUrl && !setup.catalogImageUrl->isEmpty()) {
      auto *tile = new QWidget(strip);
      tile->setObjectName(QStringLiteral("vehicle-unit-catalog-default-tile"));
      auto *column = new QVBoxLayout(tile);
      column->setContentsMargins(0, 0, 0, 0);
      column->setSpacing(4);
      auto *view = new NetworkImageView(setup.imageLoader, *setup.catalogImageUrl, NetworkImageView::Fit::cover, nullptr,
                                        glyphTile(QStringLiteral("car-front"), QString(), nullptr), kTileRadius, tile);
      view->setFixedSize(VehiclePhotoTile::kSide, VehiclePhotoTile::kSide);
      column->addWidget(view);
      QLabel *caption = entryText(trEnBn(bn, QStringLiteral("Catalog default"), QStringLiteral("ক্যাটালগ ডিফল্ট")), kitTextTheme().labelSmall,
                                  ColorToken::fgMuted, QStringLiteral("vehicle-unit-photo-caption"), tile);
      caption->setAlignment(Qt::AlignCenter);
      column->addWidget(caption);
      row->addWidget(tile, 0, Qt::AlignTop);
    } else {
      QWidget *none = glyphTile(QStringLiteral("car-front"), trEnBn(bn, QStringLiteral("No photos"), QStringLiteral("কোনো ছবি নেই")), strip);
      none->setObjectName(QStringLiteral("vehicle-unit-no-photos"));
      row->addWidget(none, 0, Qt::AlignTop);
    }
  }
  for (int i = 0; i < setup.photos.size(); ++i) row->addWidget(photoColumn(setup.photos.at(i), i, setup, strip), 0, Qt::AlignTop);
  for (const QueuedVehiclePhoto &photo : std::as_const(setup.queued)) {
    auto *tile = new VehicleQueuedTile(photo, bn, strip);
    if (tile->isFailed()) {
      connect(tile, &QAbstractButton::clicked, this, [onRetry = setup.onRetry, photo] {
        if (onRetry) onRetry(photo);
      });
    }
    row->addWidget(tile, 0, Qt::AlignTop);
  }
  if (setup.canManage) {
    if (setup.busy) {
      auto *spinner = new ButtonSpinner(24, ColorToken::accent, strip);
      spinner->setObjectName(QStringLiteral("vehicle-unit-photo-adding"));
      row->addWidget(spinner, 0, Qt::AlignVCenter);
    } else {
      auto *add = new QToolButton(strip);
      add->setObjectName(QStringLiteral("vehicle-unit-photo-add-gallery"));
      add->setIcon(themedIcon(QStringLiteral("images"), ColorToken::accent, add));
      add->setIconSize(QSize(26, 26));
      add->setToolTip(trEnBn(bn, QStringLiteral("Gallery"), QStringLiteral("গ্যালারি")));
      add->setAccessibleName(add->toolTip());
      add->setFixedSize(VehiclePhotoTile::kSide, VehiclePhotoTile::kSide);
      add->setCursor(Qt::PointingHandCursor);
      bindStyleSheet(add, [](const ViraroziColors &colors) {
        return QStringLiteral("QToolButton { border: 1px dashed %1; border-radius: 10px; background: transparent; }")
            .arg(cssColor(colors, ColorToken::borderStrong));
      });
      connect(add, &QToolButton::clicked, this, [onAdd = setup.onAdd] {
        if (onAdd) onAdd();
      });
      row->addWidget(add, 0, Qt::AlignTop);
    }
  }
  row->addStretch(1);
  scroll->setWidget(strip);
  scroll->setFixedHeight(strip->sizeHint().height() + 14);
  outer->addWidget(scroll);
}

QWidget *VehiclePhotoSection::photoColumn(const VehicleUnitMediaRow &photo, int index, const Setup &setup, QWidget *parent) {
  auto *holder = new QWidget(parent);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto *tile = new VehiclePhotoTile(photo, index + 1, setup.thumbs, holder);
  tile->setEnabled(setup.canManage);
  column->addWidget(tile);
  if (!setup.canManage) return holder;
  connect(tile, &QAbstractButton::clicked, this, [onSetCover = setup.onSetCover, photo] {
    if (onSetCover) onSetCover(photo);
  });
  const bool bn = setup.bn;
  auto *buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(4);
  QToolButton *earlier = smallAction(QStringLiteral("vehicle-unit-photo-earlier-") + photo.id, icons_.earlier,
                                     trEnBn(bn, QStringLiteral("Move earlier"), QStringLiteral("আগে সরান")), holder);
  earlier->setEnabled(index > 0);
  QToolButton *later = smallAction(QStringLiteral("vehicle-unit-photo-later-") + photo.id, icons_.later,
                                   trEnBn(bn, QStringLiteral("Move later"), QStringLiteral("পরে সরান")), holder);
  later->setEnabled(index < setup.photos.size() - 1);
  QToolButton *remove = smallAction(QStringLiteral("vehicle-unit-photo-delete-") + photo.id, icons_.remove,
                                    trEnBn(bn, QStringLiteral("Delete"), QStringLiteral("মুছুন")), holder);
  connect(earlier, &QToolButton::clicked, this, [onMove = setup.onMove, photo] {
    if (onMove) onMove(photo, -1);
  });
  connect(later, &QToolButton::clicked, this, [onMove = setup.onMove, photo] {
    if (onMove) onMove(photo, 1);
  });
  connect(remove, &QToolButton::clicked, this, [onDelete = setup.onDelete, photo] {
    if (onDelete) onDelete(photo);
  });
  buttons->addWidget(earlier);
  buttons->addWidget(later);
  buttons->addWidget(remove);
  column->addLayout(buttons);
  return holder;
}

}  // namespace tavro
