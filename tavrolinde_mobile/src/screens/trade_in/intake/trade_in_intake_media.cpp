// The buyback form's media: up to eight photos of the device (both modes), the five identity photo slots and
// the consent video of a full-KYC buyback, what the phone hand-off delivers into them, the intake id that
// ties them to the purchase, and their queueing when the purchase is recorded.
#include "tavrolinde_mobile/src/screens/labels/label_flow_layout.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_screen_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_kyc_rules.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/media_queues.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <exception>
#include <variant>

namespace tavro {

using trade_in::kMaxDevicePhotos;

namespace {

// The image cropped to fill `size` with rounded corners; none when the bytes do not decode.
std::optional<QPixmap> coverTile(const QByteArray &bytes, QSize size, int radius, qreal ratio) {
  // The format is detected from the bytes themselves, so no file name or content type is needed.
  // Empty or damaged data gives no pixmap, and imageTile then shows its mark instead.
  QImage image;
  if (!image.loadFromData(bytes) || image.isNull()) return std::nullopt;
  // From here to the end of the painting everything is in device pixels. A 72 by 72 tile at ratio
  // 2 is painted as 144 by 144, and its corner radius of 8 becomes 16, so the tile stays sharp on
  // a dense screen.
  const QSize pixels = size * ratio;
  // Expanding makes the shorter side match the tile and lets the longer side run over. A 4000 by
  // 3000 photo becomes 192 by 144 for a 144-pixel square; the draw offset is then (144 - 192) / 2
  // = -24, which cuts 24 pixels off the left and the right.
  const QImage scaled = image.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  QPixmap out(pixels);
  // A new pixmap starts with undefined contents, and the clip keeps the painter out of the
  // corners, so without this fill the corners could show garbage.
  out.fill(Qt::transparent);
  QPainter painter(&out);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath clip;
  clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixels)), radius * ratio, radius * ratio);
  painter.setClipPath(clip);
  painter.drawImage(QPoint((pixels.width() - scaled.width()) / 2, (pixels.height() - scaled.height()) / 2), scaled);
  painter.end();
  // The ratio is set only after painting. Set earlier, it would make the painter work in logical
  // points, and the sizes above, already multiplied by the ratio, would be scaled twice.
  out.setDevicePixelRatio(ratio);
  return out;
}

// A tile of `size` showing the image, or a broken-image mark on the sunken colour.
QLabel *imageTile(const QByteArray &bytes, QSize size, QWidget *parent) {
  auto *tile = new QLabel(parent);
  tile->setFixedSize(size);
  tile->setAlignment(Qt::AlignCenter);
  // The ratio is read from the parent, because the tile itself is new and not yet on a screen.
  if (const std::optional<QPixmap> pixmap = coverTile(bytes, size, 8, parent->devicePixelRatioF())) {
    tile->setPixmap(*pixmap);
  } else {
    tile->setObjectName(QStringLiteral("tradein-photo-broken"));
    tile->setAttribute(Qt::WA_StyledBackground, true);
    bindStyleSheet(tile, [](const ViraroziColors &colors) {
      return QStringLiteral("QLabel { border-radius: 8px; background: %1; }").arg(cssColor(colors, ColorToken::surfaceSunken));
    });
    tile->setPixmap(themedIcon(QStringLiteral("image"), ColorToken::fgMuted, tile).pixmap(24, 24));
  }
  return tile;
}

// A small round remove button on a tile's top-right corner: a 22-point badge inside a 44-point touch target.
class RemoveBadge final : public QToolButton {
 public:
  explicit RemoveBadge(QWidget *parent) : QToolButton(parent) {
    setFixedSize(44, 44);
    setCursor(Qt::PointingHandCursor);
    // paintEvent reads the colours each time it runs, so a theme change needs nothing more than a
    // repaint; no colour is stored in the button.
    repaintOnThemeChange(this);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViraroziColors &colors = ViraroziColors::of(this);
    // The badge is placed from the right edge, so it keeps its corner when a caller changes the
    // button's size. At 44 wide it spans x 18 to 40 and y 4 to 26; at the 32 used by the identity
    // slots it spans x 6 to 28.
    const QRectF badge(width() - 26, 4, 22, 22);
    painter.setPen(QPen(colors.get(ColorToken::border), 1));
    painter.setBrush(colors.get(underMouse() ? ColorToken::surfaceSunken : ColorToken::surface));
    painter.drawEllipse(badge);
    const QPixmap mark = themedIcon(QStringLiteral("x-lg"), ColorToken::fg, this).pixmap(10, 10);
    // Half of the 10-point mark is taken off the badge's centre. In a 44-point button the centre
    // is (29, 15), so the mark starts at (24, 10).
    painter.drawPixmap(QPointF(badge.center().x() - 5, badge.center().y() - 5), mark);
  }
};

QToolButton *removeBadge(const QString &key, const QString &tooltip, QWidget *parent) {
  auto *remove = new RemoveBadge(parent);
  remove->setObjectName(key);
  remove->setToolTip(tooltip);
  // The button shows no text, so the tooltip's words also serve as the name a screen reader
  // announces.
  remove->setAccessibleName(tooltip);
  return remove;
}

// The whole image fitted inside, zoomed from 1 to 5 times by the wheel; a click closes.
class PreviewImage final : public QWidget {
 public:
  PreviewImage(const QByteArray &bytes, std::function<void()> onTap, QWidget *parent) : QWidget(parent), onTap_(std::move(onTap)) {
    // A failed decode leaves the image null. That is no error here: paintEvent draws a 48-point
    // mark instead, and a click still closes.
    image_.loadFromData(bytes);
    setMinimumSize(240, 240);
    setCursor(Qt::PointingHandCursor);
  }
  bool decoded() const { return !image_.isNull(); }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (image_.isNull()) {
      const QPixmap mark = themedIcon(QStringLiteral("image"), ColorToken::fgMuted, this).pixmap(48, 48);
      painter.drawPixmap((width() - 48) / 2, (height() - 48) / 2, mark);
      return;
    }
    // The image is first fitted whole, then enlarged around the centre. A 4000 by 3000 photo in a
    // 420 by 420 widget is fitted to 420 by 315 and starts at y 52.5; at zoom 2 it is 840 by 630
    // and starts at (-210, -105), so its middle is what stays visible.
    QSizeF fitted = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio) * zoom_;
    painter.drawImage(QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted), image_);
  }
  void wheelEvent(QWheelEvent *event) override {
    // The factors 1.25 and 0.8 are inverses, so one step in and one step out cancel unless a limit
    // cut one of them. Eight steps in from 1 reach the limit: seven give about 4.77 and the
    // eighth, about 5.96, is held at 5. The lower limit of 1 keeps the image from shrinking below
    // the fitted size.
    zoom_ = std::clamp(zoom_ * (event->angleDelta().y() > 0 ? 1.25 : 0.8), 1.0, 5.0);
    update();
  }
  void mouseReleaseEvent(QMouseEvent *) override {
    if (onTap_) onTap_();
  }

 private:
  QImage image_;
  qreal zoom_ = 1.0;
  std::function<void()> onTap_;
};

}  // namespace

QString TradeInIntakeScreen::ensureIntakeId() {
  // The id is made on first need and then kept, so later calls give the same value. It is needed
  // before any purchase exists, since the consent video is captured or stored under it. Id128
  // writes the UUID as 32 hex digits without braces or dashes, which makes 36 characters with the
  // prefix.
  if (!intakeId_) intakeId_ = QStringLiteral("tin_") + QUuid::createUuid().toString(QUuid::Id128);
  return *intakeId_;
}

// --- Device photos ---------------------------------------------------------------------------------------------

QWidget *TradeInIntakeScreen::buildPhotosSection(QWidget *parent) {
  const QPointer<TradeInIntakeScreen> self(this);
  auto *section = new QWidget(parent);
  section->setObjectName(QStringLiteral("tradein-photos-section"));
  auto *column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(toldText(words("Photos (optional — defaults to catalog photo)", "ছবি (ঐচ্ছিক — ক্যাটালগ ছবি ডিফল্ট)"), kitTextTheme().bodySmall,
                             ColorToken::fgMuted, QString(), section));
  column->addWidget(toldText(words("Up to 8 photos · 5 MB each", "সর্বোচ্চ ৮টি ছবি · প্রতিটি ৫ এমবি"), kitTextTheme().bodySmall, ColorToken::fgMuted,
                             QStringLiteral("tradein-photo-help"), section));
  photoGallery_ = new QPushButton(themedIcon(QStringLiteral("images"), ColorToken::accent, section), QString(), section);
  // The button is copied into the closure under its own name, since a member cannot be captured
  // directly and capturing the screen would tie the closure to it.
  told([button = photoGallery_](bool bn) { button->setText(trEnBn(bn, QStringLiteral("Choose file"), QStringLiteral("ফাইল নির্বাচন"))); });
  photoGallery_->setObjectName(QStringLiteral("tradein-photo-gallery-button"));
  photoGallery_->setProperty("variant", QStringLiteral("outlined"));
  setEntryButtonHeight(photoGallery_, 44);
  connect(photoGallery_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->addPhoto(), QStringLiteral("trade-in.add-photo"));
  });
  column->addWidget(photoGallery_, 0, Qt::AlignLeft);
  // The counter is built empty; refreshPhotos fills it in and decides whether it shows.
  photoCounter_ = entryText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("tradein-photo-counter"), section);
  column->addWidget(photoCounter_);
  photoThumbs_ = new QWidget(section);
  // The layout gets the thumbnail area as its parent, and refreshPhotos finds it again through
  // photoThumbs_->layout().
  new LabelFlowLayout(8, 8, photoThumbs_);
  column->addWidget(photoThumbs_);
  return section;
}

void TradeInIntakeScreen::refreshPhotos() {
  // This only greys out the button. addPhoto and onHandoffCapture test the count themselves,
  // because photos also arrive without a click on it.
  photoGallery_->setEnabled(photos_.size() < kMaxDevicePhotos);
  photoCounter_->setVisible(!photos_.isEmpty());
  photoCounter_->setText(localizedInt(photos_.size(), bengali_) + QStringLiteral(" / ") + localizedInt(kMaxDevicePhotos, bengali_));
  photoThumbs_->setVisible(!photos_.isEmpty());
  // The thumbnails are made again only when the photos changed.
  QStringList signature;
  // The key lists the hashes in photo order, so adding, removing or reordering different photos
  // changes it. Two copies of the same photo give the same hash twice, and removing one still
  // shortens the key.
  for (const CapturedPhoto &photo : photos_) signature.append(QString::number(qHash(photo.bytes)));
  const QString key = signature.join(QLatin1Char(','));
  // A property that was never set reads as an empty string, which is also the key for no photos. A
  // form that has had no photos therefore returns here on its first refresh, with an empty layout
  // and nothing to clear.
  if (photoThumbs_->property("photos").toString() == key) return;
  photoThumbs_->setProperty("photos", key);
  QLayout *flow = photoThumbs_->layout();
  // Old thumbnails hide now (their deletion waits for the event loop); new ones show as they are added.
  while (QLayoutItem *item = flow->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  const bool bn = bengali_;
  const QPointer<TradeInIntakeScreen> self(this);
  for (int index = 0; index < photos_.size(); ++index) {
    auto *thumb = new QWidget(photoThumbs_);
    thumb->setObjectName(QStringLiteral("tradein-photo-thumb-") + QString::number(index));
    // The 86-point square leaves room for the badge to overhang. The photo takes x 0 to 72 and y
    // 14 to 86, and the 44-point button starts at x 42, y 0. That puts the centre of its circle at
    // (71, 15), almost exactly on the photo's top-right corner at (72, 14).
    thumb->setFixedSize(86, 86);
    auto *view = new QPushButton(thumb);
    view->setObjectName(QStringLiteral("tradein-photo-view"));
    view->setFlat(true);
    view->setGeometry(0, 14, 72, 72);
    view->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }"));
    QLabel *tile = imageTile(photos_[index].bytes, QSize(72, 72), view);
    // The label covers the whole button, so it lets mouse events through to the button beneath it.
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The closure holds its own handle on the bytes rather than an index, so the preview does not
    // depend on the list's later contents. QByteArray shares its data, so this does not duplicate
    // the photo.
    const QByteArray bytes = photos_[index].bytes;
    connect(view, &QPushButton::clicked, this, [self, bytes] {
      if (self) fireAndForget(self->showPhotoPreview(bytes), QStringLiteral("trade-in.photo-preview"));
    });
    QToolButton *remove = removeBadge(QStringLiteral("tradein-photo-remove-button"), trEnBn(bn, QStringLiteral("Remove"), QStringLiteral("সরান")), thumb);
    remove->move(86 - 44, 0);
    // The index is right only for the list these thumbnails were made from. It stays right because
    // a changed list changes the key and has all the thumbnails made again.
    connect(remove, &QToolButton::clicked, this, [self, index] {
      if (self) self->removePhoto(index);
    });
    flow->addWidget(thumb);
    thumb->show();
  }
}

QCoro::Task<void> TradeInIntakeScreen::addPhoto() {
  // The screen can be destroyed while the picker is open. The guard is taken before the wait, and
  // after it members are reached only through self, once that has been tested.
  const QPointer<TradeInIntakeScreen> self(this);
  const bool bn = bengali_;
  if (photos_.size() >= kMaxDevicePhotos) {
    toast(trEnBn(bn, QStringLiteral("Up to 8 photos"), QStringLiteral("সর্বোচ্চ 8 টি ছবি")));
    co_return;
  }
  bool failed = false;
  std::optional<CapturedPhoto> photo;
  try {
    photo = co_await container_.read(photoSourceProvider)->pick();
  } catch (const std::exception &) {
    // The failure is only noted here, so that the test for a destroyed screen comes before the
    // toast, which needs the screen.
    failed = true;
  }
  if (!self) co_return;
  if (failed) {
    self->toast(trEnBn(bn, QStringLiteral("Couldn't add the photo"), QStringLiteral("ছবি যোগ করা যায়নি")));
    co_return;
  }
  // No photo means nothing was picked, and that passes without a message. The count is tested a
  // second time because a photo from the phone may have taken the last place while the picker was
  // open.
  if (!photo || self->photos_.size() >= kMaxDevicePhotos) co_return;
  self->photos_.append(*photo);
  self->rebuild();
}

void TradeInIntakeScreen::removePhoto(int index) {
  // An index outside the list is ignored and causes no rebuild.
  if (index < 0 || index >= photos_.size()) return;
  photos_.removeAt(index);
  rebuild();
}

// The bytes are taken by value because a coroutine keeps its parameters across a wait, while a
// reference could outlive the caller's data.
QCoro::Task<void> TradeInIntakeScreen::showPhotoPreview(QByteArray bytes) {
  const bool bn = bengali_;
  ModalContentBuilder<bool> build = [bytes, bn](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    content->setObjectName(QStringLiteral("tradein-photo-preview-dialog"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    auto *close = new QToolButton(content);
    close->setObjectName(QStringLiteral("tradein-photo-preview-close"));
    close->setToolTip(trEnBn(bn, QStringLiteral("Close"), QStringLiteral("বন্ধ করুন")));
    close->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fg, close));
    close->setAutoRaise(true);
    close->setFixedSize(44, 44);
    top->addWidget(close);
    column->addLayout(top);
    auto *image = new PreviewImage(bytes, [&route] { route.dismiss(); }, content);
    image->setObjectName(QStringLiteral("tradein-photo-preview-dismiss"));
    // This raises the 240-point minimum that PreviewImage sets for itself, so it has to follow the
    // constructor.
    image->setMinimumSize(420, 420);
    column->addWidget(image, 1);
    QObject::connect(close, &QToolButton::clicked, content, [&route] { route.dismiss(); });
    return content;
  };
  AppModalSheetOptions options;
  options.backgroundColor = ColorToken::bg;
  options.desktopMaxWidth = 900;
  co_await showAppModalSheet<bool>(this, std::move(build), options);
}

// --- Identity photos and the consent video ---------------------------------------------------------------------

QWidget *TradeInIntakeScreen::buildKycPhotoSlots(QWidget *parent) {
  const QPointer<TradeInIntakeScreen> self(this);
  auto *slotGrid = new QWidget(parent);
  auto *flow = new LabelFlowLayout(8, 8, slotGrid);
  for (const QString &kind : trade_in::kKycPhotoKinds) {
    auto *slot = new QWidget(slotGrid);
    slot->setObjectName(QStringLiteral("tradein-kyc-photo-") + kind);
    slot->setFixedWidth(104);
    auto *column = new QVBoxLayout(slot);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *caption = entryText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), slot);
    // Up to two lines, the same height in every slot so the tiles line up.
    caption->setWordWrap(true);
    told([caption, kind](bool bn) { caption->setText(trade_in::kycKindLabel(kind, bn)); });
    caption->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    caption->setFixedHeight(2 * caption->fontMetrics().lineSpacing() + 2);
    column->addWidget(caption);
    auto *holder = new QWidget(slot);
    // The holder is 8 points wider than the 96-point tile, which lets the remove badge reach past
    // the tile's right edge. It has no layout; its children are placed by hand.
    holder->setFixedSize(104, 72);
    column->addWidget(holder);
    flow->addWidget(slot);
    // The tile is made again whenever its photo or the language changes.
    kycMediaRefreshers_.append([this, self, kind, holder] {
      const bool bn = bengali_;
      const CapturedPhoto *photo = kycPhotos_.find(kind);
      const QString signature = (photo ? QString::number(qHash(photo->bytes)) : QString()) + (bn ? QStringLiteral("/bn") : QString());
      // With no photo and English text the signature is empty, the same as a property that was
      // never set. The test for children tells that first run, when the add button must still be
      // made, from a later run with nothing to change.
      if (holder->property("photo").toString() == signature && !holder->children().isEmpty()) return;
      holder->setProperty("photo", signature);
      // Only direct children are handled, as their own children are deleted with them. The
      // deletion is put off because the add or remove button that was clicked may be among them
      // and still sending its signal.
      for (QWidget *child : holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->deleteLater();
      }
      if (!photo) {
        auto *add = new QPushButton(holder);
        add->setObjectName(QStringLiteral("tradein-kyc-photo-add-") + kind);
        add->setAccessibleName(trade_in::kycKindLabel(kind, bn));
        add->setGeometry(0, 0, 96, 72);
        add->setAttribute(Qt::WA_StyledBackground, true);
        bindStyleSheet(add, [](const ViraroziColors &colors) {
          return QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 8px; background: %2; }")
              .arg(cssColor(colors, ColorToken::border), cssColor(colors, ColorToken::surface));
        });
        auto *inner = new QVBoxLayout(add);
        inner->setContentsMargins(4, 8, 4, 8);
        inner->setSpacing(2);
        auto *icon = new QLabel(add);
        icon->setPixmap(themedIcon(QStringLiteral("upload"), ColorToken::accent, icon).pixmap(22, 22));
        icon->setAlignment(Qt::AlignCenter);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(icon);
        QLabel *file = entryText(trEnBn(bn, QStringLiteral("File"), QStringLiteral("ফাইল")), kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), add);
        file->setAlignment(Qt::AlignCenter);
        file->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(file);
        // The holder is the connection's context and outlives the button; self is tested
        // separately because the closure calls into the screen.
        QObject::connect(add, &QPushButton::clicked, holder, [self, kind] {
          if (self) fireAndForget(self->addKycPhoto(kind), QStringLiteral("trade-in.add-kyc-photo"));
        });
        add->show();
        return;
      }
      QLabel *tile = imageTile(photo->bytes, QSize(96, 72), holder);
      tile->move(0, 0);
      tile->show();
      QToolButton *remove = removeBadge(QStringLiteral("tradein-kyc-photo-remove-") + kind, trEnBn(bn, QStringLiteral("Remove"), QStringLiteral("সরান")), holder);
      // The smaller size replaces the 44 points set by RemoveBadge, whose painting follows the
      // width. Placed at x 72, the circle spans x 78 to 100 of the holder and so straddles the
      // tile's edge at 96.
      remove->setFixedSize(32, 32);
      remove->move(104 - 32, 0);
      QObject::connect(remove, &QToolButton::clicked, holder, [self, kind] {
        if (self) self->removeKycPhoto(kind);
      });
      remove->show();
      remove->raise();
    });
  }
  return slotGrid;
}

QWidget *TradeInIntakeScreen::buildConsentVideoSlot(QWidget *parent) {
  const QPointer<TradeInIntakeScreen> self(this);
  auto *slot = new QWidget(parent);
  slot->setObjectName(QStringLiteral("tradein-kyc-consent-video"));
  auto *column = new QVBoxLayout(slot);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(toldText(words("Consent video (15–60s)", "সম্মতি ভিডিও (১৫–৬০ সেকেন্ড)"), kitTextTheme().bodySmall, ColorToken::fgMuted, QString(),
                             slot));
  auto *capture = new QPushButton(themedIcon(QStringLiteral("upload"), ColorToken::accent, slot), QString(), slot);
  told([capture](bool bn) { capture->setText(trEnBn(bn, QStringLiteral("Choose video file"), QStringLiteral("ভিডিও ফাইল"))); });
  capture->setObjectName(QStringLiteral("tradein-kyc-consent-video-capture"));
  capture->setProperty("variant", QStringLiteral("outlined"));
  setEntryButtonHeight(capture, 44);
  connect(capture, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->captureConsentVideo(), QStringLiteral("trade-in.consent-video"));
  });
  column->addWidget(capture, 0, Qt::AlignLeft);
  auto *held = new QWidget(slot);
  auto *heldRow = new QHBoxLayout(held);
  heldRow->setContentsMargins(0, 0, 0, 0);
  heldRow->setSpacing(8);
  auto *icon = new QLabel(held);
  icon->setPixmap(themedIcon(QStringLiteral("camera"), ColorToken::accent, icon).pixmap(20, 20));
  heldRow->addWidget(icon);
  QLabel *text = entryText(QString(), kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("tradein-kyc-consent-video-text"), held);
  heldRow->addWidget(text, 1);
  auto *remove = new QPushButton(themedIcon(QStringLiteral("x-lg"), ColorToken::accent, held), QString(), held);
  told([remove](bool bn) { remove->setText(trEnBn(bn, QStringLiteral("Remove"), QStringLiteral("সরান"))); });
  remove->setObjectName(QStringLiteral("tradein-kyc-consent-video-remove"));
  remove->setProperty("variant", QStringLiteral("text"));
  remove->setMinimumHeight(40);
  connect(remove, &QPushButton::clicked, this, [self] {
    if (self) self->removeConsentVideo();
  });
  heldRow->addWidget(remove);
  column->addWidget(held);
  // Exactly one of the two parts is visible: the choose button while no video is held, the row
  // with its text and remove button once there is one.
  kycMediaRefreshers_.append([this, capture, held, text] {
    const bool bn = bengali_;
    capture->setVisible(!consentVideo_);
    held->setVisible(consentVideo_.has_value());
    if (!consentVideo_) return;
    // A length of 0 means it is not known, as storeHandoffConsentVideo stores it, so the text
    // leaves the seconds out instead of showing 0.
    if (consentVideo_->durationMs <= 0) {
      text->setText(trEnBn(bn, QStringLiteral("Video captured"), QStringLiteral("ভিডিও ধারণ হয়েছে")));
      return;
    }
    // Adding 500 before the whole-number division rounds to the nearest second: 15499 ms shows as
    // 15, and 15500 ms as 16.
    const qint64 seconds = (consentVideo_->durationMs + 500) / 1000;
    text->setText(bn ? QStringLiteral("ভিডিও ধারণ হয়েছে · ") + localizedInt(seconds, true) + QStringLiteral(" সেকেন্ড")
                     : QStringLiteral("Video captured · ") + QString::number(seconds) + QStringLiteral("s"));
  });
  return slot;
}

void TradeInIntakeScreen::refreshKycMedia() {
  // These are the closures left by buildKycPhotoSlots and buildConsentVideoSlot, run in the order
  // they were added. Before either has run the list is empty and nothing happens.
  for (const auto &refresh : kycMediaRefreshers_) refresh();
}

// The kind is taken by value because it is used after the wait, when the button whose closure
// supplied it may already be gone. Unlike addPhoto, no count is tested, since the photo goes into
// the slot of its kind.
QCoro::Task<void> TradeInIntakeScreen::addKycPhoto(QString kind) {
  const QPointer<TradeInIntakeScreen> self(this);
  const bool bn = bengali_;
  bool failed = false;
  std::optional<CapturedPhoto> photo;
  try {
    photo = co_await container_.read(photoSourceProvider)->pick();
  } catch (const std::exception &) {
    failed = true;
  }
  if (!self) co_return;
  if (failed) {
    self->toast(trEnBn(bn, QStringLiteral("Couldn't add the photo"), QStringLiteral("ছবি যোগ করা যায়নি")));
    co_return;
  }
  if (!photo) co_return;
  self->kycPhotos_.set(kind, *photo);
  self->rebuild();
}

void TradeInIntakeScreen::removeKycPhoto(const QString &kind) {
  kycPhotos_.remove(kind);
  rebuild();
}

QCoro::Task<void> TradeInIntakeScreen::captureConsentVideo() {
  const QPointer<TradeInIntakeScreen> self(this);
  const bool bn = bengali_;
  const QString slug = draftSlug();
  // The capture is given the workspace slug, so without one it stops before an intake id is made
  // or the video source is opened.
  if (slug.isEmpty()) {
    toast(trEnBn(bn, QStringLiteral("Workspace not ready — try again"), QStringLiteral("কর্মস্থল প্রস্তুত নয় — আবার চেষ্টা করুন")));
    co_return;
  }
  const QString intake = ensureIntakeId();
  bool failed = false;
  std::optional<VideoCaptureResult> result;
  try {
    result = co_await container_.read(videoSourceProvider)->capture(intake, slug, QStringLiteral("/trade-in/intake"));
  } catch (const std::exception &) {
    failed = true;
  }
  if (!self) co_return;
  // An empty result and an exception get the same message; either way the video already held stays
  // as it was.
  if (failed || !result) {
    self->toast(trEnBn(bn, QStringLiteral("Couldn't capture the video"), QStringLiteral("ভিডিও ধারণ করা যায়নি")));
    co_return;
  }
  // The result holds either a video or the reason there is none. get_if gives null for a reason,
  // and the code goes on to the switch below.
  if (const CapturedVideo *video = std::get_if<CapturedVideo>(&*result)) {
    self->consentVideo_ = *video;
    self->rebuild();
    co_return;
  }
  switch (std::get<VideoCaptureRejection>(*result)) {
    case VideoCaptureRejection::durationUnknown:
      self->toast(trEnBn(bn, QStringLiteral("Couldn't verify the video length — record it live"),
                         QStringLiteral("ভিডিওর দৈর্ঘ্য যাচাই করা যায়নি — সরাসরি ক্যামেরায় ধারণ করুন")));
      break;
    case VideoCaptureRejection::durationOutOfRange:
      self->toast(trEnBn(bn, QStringLiteral("Consent video must be 15–60 seconds"), QStringLiteral("সম্মতি ভিডিও ১৫–৬০ সেকেন্ড হতে হবে")));
      break;
    // The user ended the capture, so no message is shown.
    case VideoCaptureRejection::cancelled: break;
  }
}

void TradeInIntakeScreen::removeConsentVideo() {
  consentVideo_.reset();
  rebuild();
}

// The answer tells the caller whether the capture has been dealt with, not whether it was kept.
// False comes only from the consent video path, when the video could not be stored; photos always
// answer true.
QCoro::Task<bool> TradeInIntakeScreen::onHandoffCapture(HandoffCapture capture) {
  const bool bn = bengali_;
  // No member is touched after this wait, so no guard for a destroyed screen is needed.
  if (capture.kind == QLatin1String("consent_video")) co_return co_await storeHandoffConsentVideo(std::move(capture));
  const QString fileName = capture.kind + QLatin1Char('.') + trade_in::captureExtension(capture.contentType);
  // Only the start of the kind is compared. Whatever follows it goes into the file name but does
  // not choose a position; the photo is added at the end.
  if (capture.kind.startsWith(QLatin1String("device_photo_"))) {
    if (photos_.size() < kMaxDevicePhotos) {
      photos_.append(CapturedPhoto{capture.bytes, fileName, capture.contentType});
      rebuild();
      toast(trEnBn(bn, QStringLiteral("Photo received from the phone"), QStringLiteral("ফোন থেকে ছবি এসেছে")));
    } else {
      toast(trEnBn(bn, QStringLiteral("Up to 8 photos — the phone photo was not added"),
                   QStringLiteral("সর্বোচ্চ 8 টি ছবি — ফোনের ছবিটি যোগ করা যায়নি")));
    }
    // True is also the answer when the form was full: the user has been told, and sending the
    // photo again would not make room.
    co_return true;
  }
  if (trade_in::kKycPhotoKinds.contains(capture.kind)) {
    kycPhotos_.set(capture.kind, CapturedPhoto{capture.bytes, fileName, capture.contentType});
    rebuild();
    toast(trEnBn(bn, QStringLiteral("Photo received from the phone"), QStringLiteral("ফোন থেকে ছবি এসেছে")));
  }
  // A kind that matches none of the cases also ends here: nothing is stored or shown, and the
  // answer is still true.
  co_return true;
}

QCoro::Task<bool> TradeInIntakeScreen::storeHandoffConsentVideo(HandoffCapture capture) {
  const bool bn = bengali_;
  const QString slug = draftSlug();
  if (slug.isEmpty()) {
    toast(trEnBn(bn, QStringLiteral("Workspace not ready — the video was not saved"), QStringLiteral("কর্মস্থল প্রস্তুত নয় — ভিডিও সংরক্ষণ করা যায়নি")));
    co_return false;
  }
  const QString intake = ensureIntakeId();
  // The bytes go to a file named by the returned path, and the form keeps only that path, the
  // content type and the length. The id is the same one a capture on this device uses.
  const std::optional<QString> path =
      writeDurableConsentVideoBytes(container_.read(consentVideoDocumentsFolderProvider), capture.bytes, capture.contentType, intake, slug);
  if (!path) {
    toast(trEnBn(bn, QStringLiteral("Couldn't save the video — free up storage and it will retry"),
                 QStringLiteral("ভিডিও সংরক্ষণ করা যায়নি (জায়গা খালি করে আবার চেষ্টা করুন)")));
    // This return comes before consentVideo_ is set, so a video held earlier stays in place after
    // a failed write.
    co_return false;
  }
  // A phone video may not say how long it is: 0 stands for not known.
  consentVideo_ = CapturedVideo{*path, capture.contentType, capture.durationMs.value_or(0)};
  rebuild();
  toast(trEnBn(bn, QStringLiteral("Consent video received from the phone"), QStringLiteral("ফোন থেকে সম্মতি ভিডিও এসেছে")));
  co_return true;
}

QCoro::Task<Result<int, KycMediaQueueFailure>> TradeInIntakeScreen::enqueueKycMedia(QString intakeId, QString unitId) {
  // None until the database is open: then nothing can be queued, which the answer says.
  std::shared_ptr<TradeInMediaQueue> queue = container_.read(tradeInMediaQueueProvider);
  // Both the video and the identity photos go along as they stand on the form, including when
  // there are none, and the queue's answer is handed back unchanged.
  co_return co_await enqueueKycMediaToQueue(consentVideo_, std::move(intakeId), kycPhotos_, std::move(queue), std::move(unitId));
}

}  // namespace tavro
