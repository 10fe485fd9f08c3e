/*
 * Keeps the list of device photos and draws it as thumbnails under a file button and a counter.
 * Photos enter through pick() or takeFromPhone() and leave through remove(); each changes photos_
 * first and then calls onChanged_, and the widgets follow when the owner calls refresh(). That
 * compares a signature of the photos with the one stored on thumbs_ and rebuilds the thumbnails if
 * they differ. pick() and showPreview() are coroutines started by clicks, and pick() checks after
 * its wait that the section still exists.
 */
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_device_photos_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_form_texts_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_photo_tiles_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_kyc_rules.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <exception>
#include <optional>

namespace tavro {

using trade_in::kMaxDevicePhotos;

namespace {

// The whole image fitted inside, zoomed from 1 to 5 times by the wheel; a click closes.
class PreviewImage final : public QWidget {
 public:
  PreviewImage(const QByteArray &bytes, std::function<void()> onTap, QWidget *parent) : QWidget(parent), onTap_(std::move(onTap)) {
    // Bytes that cannot be decoded leave image_ null, and paintEvent() then draws an icon in its
    // place.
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
    // The zoom multiplies the fitted size and the result stays centred. A 4000 x 3000 image in a
    // 420 x 420 widget fits as 420 x 315; at zoom 2 it is 840 x 630 and starts at (-210, -105),
    // with the overhang cut off at the widget's edge.
    QSizeF fitted = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio) * zoom_;
    painter.drawImage(QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted), image_);
  }
  void wheelEvent(QWheelEvent *event) override {
    // 1.25 and 0.8 are inverses, so a step up and a step down cancel out unless the clamp cut one
    // of them. Seven steps up from 1 reach about 4.77, and the eighth is held at 5.
    zoom_ = std::clamp(zoom_ * (event->angleDelta().y() > 0 ? 1.25 : 0.8), 1.0, 5.0);
    update();
  }
  void mouseReleaseEvent(QMouseEvent *) override {
    // Keep this the last statement: the callback dismisses the dialog that holds this widget.
    if (onTap_) onTap_();
  }

 private:
  QImage image_;
  qreal zoom_ = 1.0;
  std::function<void()> onTap_;
};

}  // namespace

IntakeDevicePhotos::IntakeDevicePhotos(ProviderContainer &container, IntakeFormTexts &texts, std::function<void()> onChanged, QWidget *parent)
    : QWidget(parent), container_(container), texts_(texts), onChanged_(std::move(onChanged)) {
  const QPointer<IntakeDevicePhotos> self(this);
  const auto words = &IntakeFormTexts::words;
  setObjectName(QStringLiteral("tradein-photos-section"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(texts_.text(words("Photos (optional — defaults to catalog photo)", "ছবি (ঐচ্ছিক — ক্যাটালগ ছবি ডিফল্ট)"), kitTextTheme().bodySmall,
                                ColorToken::fgMuted, QString(), this));
  column->addWidget(texts_.text(words("Up to 8 photos · 5 MB each", "সর্বোচ্চ ৮টি ছবি · প্রতিটি ৫ এমবি"), kitTextTheme().bodySmall, ColorToken::fgMuted,
                                QStringLiteral("tradein-photo-help"), this));
  gallery_ = new QPushButton(themedIcon(QStringLiteral("images"), ColorToken::accent, this), QString(), this);
  // told() runs this at once, which gives the button its first text, and texts_ keeps it for later
  // language switches. It holds a bare pointer, so the button has to exist whenever the texts are
  // put again.
  texts_.told([button = gallery_](bool bn) { button->setText(trEnBn(bn, QStringLiteral("Choose file"), QStringLiteral("ফাইল নির্বাচন"))); });
  gallery_->setObjectName(QStringLiteral("tradein-photo-gallery-button"));
  gallery_->setProperty("variant", QStringLiteral("outlined"));
  setEntryButtonHeight(gallery_, 44);
  connect(gallery_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->pick(), QStringLiteral("trade-in.add-photo"));
  });
  column->addWidget(gallery_, 0, Qt::AlignLeft);
  // Left empty here, since both its number and its digits depend on values that refresh() reads.
  counter_ = entryText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("tradein-photo-counter"), this);
  column->addWidget(counter_);
  thumbs_ = new QWidget(this);
  // No pointer is kept; refresh() reaches the layout through thumbs_->layout().
  new FlowLayout(8, 8, thumbs_);
  column->addWidget(thumbs_);
}

// An invalid QVariant reads back as an empty string, which differs from the signature of one or
// more photos, so the next refresh() rebuilds. Without photos the signature is empty as well and
// there is nothing to rebuild.
void IntakeDevicePhotos::forgetThumbnails() { thumbs_->setProperty("photos", QVariant()); }

void IntakeDevicePhotos::refresh() {
  const bool bn = texts_.bengali();
  // At the limit the button is off, yet pick() tests the count itself, because it can also change
  // while a file is being chosen.
  gallery_->setEnabled(photos_.size() < kMaxDevicePhotos);
  counter_->setVisible(!photos_.isEmpty());
  counter_->setText(localizedInt(photos_.size(), bn) + QStringLiteral(" / ") + localizedInt(kMaxDevicePhotos, bn));
  thumbs_->setVisible(!photos_.isEmpty());
  // The thumbnails are made again only when the photos changed.
  QStringList signature;
  // One hash per photo, in list order, so adding, removing or reordering changes the key. The
  // comma keeps neighbouring numbers apart: "12,3" and "1,23" would otherwise both read "123".
  for (const CapturedPhoto &photo : photos_) signature.append(QString::number(qHash(photo.bytes)));
  const QString key = signature.join(QLatin1Char(','));
  if (thumbs_->property("photos").toString() == key) return;
  thumbs_->setProperty("photos", key);
  QLayout *flow = thumbs_->layout();
  // Old thumbnails hide now (their deletion waits for the event loop); new ones show as they are added.
  while (QLayoutItem *item = flow->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      // A click on a remove badge can lead back here through onChanged_ while that badge is still
      // handling the click, so deleting it on the spot would pull it away from under its own
      // signal.
      widget->deleteLater();
    }
    // takeAt() hands the item over to the caller, and deleting the item does not delete its
    // widget.
    delete item;
  }
  const QPointer<IntakeDevicePhotos> self(this);
  for (int index = 0; index < photos_.size(); ++index) {
    auto *thumb = new QWidget(thumbs_);
    thumb->setObjectName(QStringLiteral("tradein-photo-thumb-") + QString::number(index));
    thumb->setFixedSize(86, 86);
    auto *view = new QPushButton(thumb);
    view->setObjectName(QStringLiteral("tradein-photo-view"));
    view->setFlat(true);
    // The 72 pixel picture sits at the lower left of the 86 pixel cell, leaving 14 pixels above
    // and to the right for the remove badge to reach into.
    view->setGeometry(0, 14, 72, 72);
    view->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }"));
    QLabel *tile = tradeInImageTile(photos_[index].bytes, QSize(72, 72), view);
    // Lets clicks fall through the picture to the button under it, which opens the preview.
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The handler holds the bytes themselves, not an index, so the preview shows this picture
    // whatever happens to the list.
    const QByteArray bytes = photos_[index].bytes;
    connect(view, &QPushButton::clicked, this, [self, bytes] {
      if (self) fireAndForget(self->showPreview(bytes), QStringLiteral("trade-in.photo-preview"));
    });
    QToolButton *remove =
        tradeInRemoveBadge(QStringLiteral("tradein-photo-remove-button"), trEnBn(bn, QStringLiteral("Remove"), QStringLiteral("সরান")), thumb);
    // The badge starts at x = 42, so it overlaps the picture, which spans x from 0 to 72.
    remove->move(86 - 44, 0);
    // The index is right only for the list these thumbnails were made from. After photo 1 of 0, 1,
    // 2 is removed, the former 2 becomes 1, so onChanged_ has to lead to a refresh() that makes
    // new thumbnails with new indexes.
    connect(remove, &QToolButton::clicked, this, [self, index] {
      if (self) self->remove(index);
    });
    flow->addWidget(thumb);
    // A child added to a parent that is already visible stays hidden until it is shown.
    thumb->show();
  }
}

void IntakeDevicePhotos::takeFromPhone(CapturedPhoto photo) {
  const bool bn = texts_.bengali();
  // At the limit the photo is dropped and onChanged_ is not called, because the list stays as it
  // was.
  if (photos_.size() < kMaxDevicePhotos) {
    photos_.append(std::move(photo));
    onChanged_();
    showAppSnackBarOn(this, trEnBn(bn, QStringLiteral("Photo received from the phone"), QStringLiteral("ফোন থেকে ছবি এসেছে")));
  } else {
    showAppSnackBarOn(this, trEnBn(bn, QStringLiteral("Up to 8 photos — the phone photo was not added"),
                                   QStringLiteral("সর্বোচ্চ 8 টি ছবি — ফোনের ছবিটি যোগ করা যায়নি")));
  }
}

QCoro::Task<void> IntakeDevicePhotos::pick() {
  const QPointer<IntakeDevicePhotos> self(this);
  // Read before the wait, so the messages below need nothing from the section except a place to
  // appear.
  const bool bn = texts_.bengali();
  if (photos_.size() >= kMaxDevicePhotos) {
    showAppSnackBarOn(this, trEnBn(bn, QStringLiteral("Up to 8 photos"), QStringLiteral("সর্বোচ্চ 8 টি ছবি")));
    co_return;
  }
  bool failed = false;
  std::optional<CapturedPhoto> photo;
  try {
    photo = co_await container_.read(photoSourceProvider)->pick();
  } catch (const std::exception &) {
    // Only noted here, so that the check for a closed section comes before any message, for a
    // failed pick as for a finished one.
    failed = true;
  }
  // The section may have been destroyed during the wait. From here on members are reached through
  // self.
  if (!self) co_return;
  if (failed) {
    showAppSnackBarOn(self, trEnBn(bn, QStringLiteral("Couldn't add the photo"), QStringLiteral("ছবি যোগ করা যায়নি")));
    co_return;
  }
  // An empty result adds nothing and tells nothing. The limit is tested again because a photo from
  // the phone may have taken the last place during the wait: one place free before it, none after.
  if (!photo || self->photos_.size() >= kMaxDevicePhotos) co_return;
  self->photos_.append(*photo);
  self->onChanged_();
}

void IntakeDevicePhotos::remove(int index) {
  // An index outside the list is ignored without calling onChanged_, as nothing changed.
  if (index < 0 || index >= photos_.size()) return;
  photos_.removeAt(index);
  onChanged_();
}

// The bytes are taken by value so that the coroutine has its own copy. A reference would point
// into the click handler of a thumbnail that may be deleted while the preview is open.
QCoro::Task<void> IntakeDevicePhotos::showPreview(QByteArray bytes) {
  const bool bn = texts_.bengali();
  // The builder captures the bytes and the language but not the section, so the dialog's content
  // does not depend on it.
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
    // The image and the close button both dismiss through a reference to the route, so the route
    // has to last as long as this content.
    auto *image = new PreviewImage(bytes, [&route] { route.dismiss(); }, content);
    image->setObjectName(QStringLiteral("tradein-photo-preview-dismiss"));
    // Raises the minimum of 240 that the widget sets for itself.
    image->setMinimumSize(420, 420);
    column->addWidget(image, 1);
    QObject::connect(close, &QToolButton::clicked, content, [&route] { route.dismiss(); });
    return content;
  };
  AppModalSheetOptions options;
  options.backgroundColor = ColorToken::bg;
  options.desktopMaxWidth = 900;
  // The result is ignored: closing is the only outcome. Nothing follows the wait, so no check for
  // a destroyed section is needed here.
  co_await showAppModalSheet<bool>(this, std::move(build), options);
}

}  // namespace tavro
