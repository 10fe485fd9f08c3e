/*
 * Shows the photos of one product and sends changes to the server. refresh() does the drawing: it
 * drops the shown_ column and builds a new one from images_, loading_, busy_ and error_, so the
 * other methods set those fields first and call it afterwards. makePrimary and removeAt work out a
 * complete key list and hand it to patchKeys, while addPhoto uploads by itself; on success both
 * routes take over the list the server returns and end in notifyChanged. Coroutines that touch the
 * gallery after a wait hold a QPointer to it, because the widget may be deleted meanwhile.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_image_gallery_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/state/products_online.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/product_thumb.h"
#include "tavrolinde_mobile/src/widgets/wrap_row.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace product_gallery_detail {

QLabel *galleryLine(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                    std::optional<int> weight = std::nullopt) {
  QLabel *label = plainTextLabel(text, style, tone, parent, weight);
  label->setWordWrap(true);
  return label;
}

// A small round button over a corner of a thumbnail.
QToolButton *cornerButton(const QString &icon, const QString &tip, const char *key, bool enabled, QWidget *parent) {
  // The caller places the button with move(), so its size is fixed here and not left to a layout.
  // The tip doubles as the accessible name, since the button shows an icon and no text.
  auto *button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(key));
  button->setIcon(themedIcon(icon, ColorToken::fg, button));
  button->setIconSize(QSize(14, 14));
  button->setFixedSize(24, 24);
  button->setToolTip(tip);
  button->setAccessibleName(tip);
  button->setEnabled(enabled);
  bindStyleSheet(button, [](const ViraroziColors &colors) {
    // A radius of 12 is half the 24-pixel side, which turns the square button into a circle;
    // change the two together.
    return QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: 12px; }")
        .arg(cssColor(colors, ColorToken::surfaceElevated), cssColor(colors, ColorToken::border));
  });
  return button;
}

// A 72-square thumbnail; while its picture loads or when it cannot be loaded, a sunken tile with an image icon.
QWidget *galleryThumb(ProviderContainer &container, const QString &url, QWidget *parent) {
  ProductThumb::Setup setup;
  setup.imageUrl = url;
  setup.side = ProductImageGallery::kThumbSide;
  setup.glyph = QStringLiteral("image");
  return new ProductThumb(container, setup, parent);
}

// One square photo with its corner buttons laid over it.
class GalleryTile final : public QWidget {
 public:
  // The badge, thumbnail and buttons are placed with move() and there is no layout to derive a
  // size from, so the tile fixes its own. The call made here reaches this class's sizeHint, as the
  // class is final.
  explicit GalleryTile(QWidget *parent) : QWidget(parent) { setFixedSize(sizeHint()); }
  QSize sizeHint() const override { return {ProductImageGallery::kThumbSide, ProductImageGallery::kThumbSide}; }
};

}  // namespace product_gallery_detail

using namespace product_gallery_detail;

std::optional<QString> ProductImageGallery::errorText() const {
  // Both languages are stored when the error occurs and one is picked at each call, which is how a
  // language switch can turn an error already on screen.
  if (!error_) return std::nullopt;
  return isBengaliContext(this) ? error_->second : error_->first;
}

ProductImageGallery::ProductImageGallery(ProviderContainer &container, QString productId, QWidget *parent)
    : QWidget(parent), container_(container), productId_(std::move(productId)) {
  setObjectName(QStringLiteral("product-image-gallery"));
  content_ = new QVBoxLayout(this);
  content_->setContentsMargins(0, 0, 0, 0);
  // The first refresh draws the spinner, because loading_ starts as true. content_ has to exist by
  // now, since refresh adds the new column to it.
  refresh();
  fireAndForget(load(), QStringLiteral("product_gallery.load"));
  // A language switched while the photos show: drawn again in it from what was loaded.
  watchLocale(this, [this] { refresh(); });
}

QStringList ProductImageGallery::catalogRefUrls() const {
  // The single product picture is a fallback and is not added to the catalogue images when there
  // are some.
  if (!catalogImageUrls_.isEmpty()) return catalogImageUrls_;
  if (productImageUrl_) return {*productImageUrl_};
  return {};
}

QCoro::Task<void> ProductImageGallery::load() {
  QPointer<ProductImageGallery> self(this);
  const std::optional<ProductsResult<ProductGallery>> answer = co_await readProductGallery(container_, productId_);
  // From here on members may be read again only because the widget is known to exist; the same
  // check follows the other waits below.
  if (!self) co_return;
  loading_ = false;
  // A failed first fetch is silent: the gallery looks as if the product had no photos.
  if (answer && answer->isOk()) {
    images_ = answer->value().images;
    catalogImageUrls_ = answer->value().catalogImageUrls;
    productImageUrl_ = answer->value().imageUrl;
  }
  refresh();
}

QCoro::Task<void> ProductImageGallery::addPhoto() {
  // The add button is disabled or left out in these cases, but the method is public and so checks
  // for itself.
  if (busy_ || images_.size() >= kMaxPhotos) co_return;
  QPointer<ProductImageGallery> self(this);
  const std::shared_ptr<PhotoSource> source = container_.read(photoSourceProvider);
  std::optional<CapturedPhoto> photo;
  // Having no photo source counts as a failure and gives the same message as a picker that throws.
  bool failed = !source;
  if (source) {
    try {
      photo = co_await source->pick();
    } catch (...) {
      // The handler sets a flag and nothing more: the gallery may have gone while the picker was
      // open, so error_ is touched after the check of self below.
      failed = true;
    }
  }
  if (!self) co_return;
  if (failed) {
    error_ = std::pair(QStringLiteral("Couldn't add the photo."), QStringLiteral("ছবি যোগ করা যায়নি।"));
    refresh();
    co_return;
  }
  // A cancelled pick, or a photo without bytes, changes nothing on screen; an error shown earlier
  // stays too.
  if (!photo || photo->bytes.isEmpty()) co_return;
  // Set after the picker has closed, so the spinner stands for the upload and not for the time
  // spent choosing. The refresh below draws the buttons disabled from this flag.
  busy_ = true;
  error_.reset();
  refresh();
  const std::optional<ProductsResult<QList<ProductGalleryImage>>> sent = co_await uploadProductPhoto(container_, *photo, productId_);
  if (!self) co_return;
  // Cleared before any refresh, as refresh reads it to enable the buttons again. This holds for
  // each way out below.
  busy_ = false;
  // No answer at all is different from an error answer: the photos stay as they were and no
  // message appears.
  if (!sent) {
    refresh();
    co_return;
  }
  const ProductsResult<QList<ProductGalleryImage>> &answer = *sent;
  if (answer.isOk()) {
    // The server's list replaces the local one whole, so order and keys match what it stored.
    images_ = answer.value();
  } else {
    // The text is made in both languages now, because the answer is not kept for a later language
    // switch.
    error_ = std::pair(humanErrorText(answer.error(), false), humanErrorText(answer.error(), true));
  }
  refresh();
  if (answer.isOk()) notifyChanged();
}

QCoro::Task<void> ProductImageGallery::makePrimary(QString key) {
  // The chosen key goes first and the others keep their order: with photos A, B, C, choosing C
  // sends C, A, B. The first place is what makes a photo primary. The key is taken by value
  // because patchKeys redraws and discards the button whose handler supplied it.
  QStringList keys{key};
  for (const ProductGalleryImage &image : images_) {
    if (image.key != key) keys.append(image.key);
  }
  co_await patchKeys(std::move(keys));
}

QCoro::Task<void> ProductImageGallery::removeAt(QString key) {
  QPointer<ProductImageGallery> self(this);
  const bool yes = co_await confirmRemovePhoto();
  if (!yes || !self) co_return;
  // The list is built after the dialog has closed, from the images_ of that moment, so a photo
  // added while the question was open is kept. With A, B, C, removing B sends A, C; removing the
  // last photo sends an empty list.
  QStringList keys;
  for (const ProductGalleryImage &image : images_) {
    if (image.key != key) keys.append(image.key);
  }
  co_await patchKeys(std::move(keys));
}

QCoro::Task<bool> ProductImageGallery::confirmRemovePhoto() {
  // Read once when the dialog opens, so its texts keep that language until it closes.
  const bool bn = isBengaliContext(this);
  ModalContentBuilder<bool> build = [bn](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    content->setObjectName(QStringLiteral("product-image-delete-dialog"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    layout->addWidget(galleryLine(trEnBn(bn, QStringLiteral("Delete photo?"), QStringLiteral("ছবি মুছবেন?")),
                                  kitTextTheme().titleMedium, ColorToken::fg, content));
    layout->addWidget(galleryLine(trEnBn(bn, QStringLiteral("This photo will be removed from the product. This cannot be undone."),
                                         QStringLiteral("ছবিটি পণ্য থেকে সরিয়ে ফেলা হবে। এটি ফেরানো যাবে না।")),
                                  kitTextTheme().bodyMedium, ColorToken::fgMuted, content));
    auto *actions = new QHBoxLayout;
    actions->addStretch();
    auto *cancel = new QPushButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), content);
    cancel->setObjectName(QStringLiteral("product-image-delete-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto *remove = new QPushButton(trEnBn(bn, QStringLiteral("Delete"), QStringLiteral("মুছুন")), content);
    remove->setObjectName(QStringLiteral("product-image-delete-confirm"));
    remove->setProperty("variant", QStringLiteral("text"));
    bindButtonTextColor(remove, ColorToken::danger);
    actions->addWidget(cancel);
    actions->addWidget(remove);
    layout->addLayout(actions);
    // The content widget is the context object of both connections, so they end with it; the route
    // is held by reference and not owned here.
    QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.close(false); });
    QObject::connect(remove, &QPushButton::clicked, content, [&route] { route.close(true); });
    return content;
  };
  const std::optional<bool> answer = co_await showAppModalSheet<bool>(this, std::move(build));
  // A sheet closed without either button gives no value, which counts as a no.
  co_return answer.value_or(false);
}

QCoro::Task<void> ProductImageGallery::patchKeys(QStringList keys) {
  // A change asked for while another is on its way is dropped, not queued: its key list was built
  // from photos the pending answer may replace.
  if (busy_) co_return;
  // Checked before busy_ is set, so when the server cannot be asked the view stays as it is and no
  // cleanup is needed.
  if (!canAskProducts(container_)) co_return;
  QPointer<ProductImageGallery> self(this);
  busy_ = true;
  error_.reset();
  refresh();
  // The keys are the complete wanted list in its final order, not a difference; a photo whose key
  // is missing from it is being removed.
  const std::optional<ProductsResult<QList<ProductGalleryImage>>> sent = co_await setProductPhotos(container_, std::move(keys), productId_);
  if (!self) co_return;
  busy_ = false;
  if (!sent) {
    refresh();
    co_return;
  }
  const ProductsResult<QList<ProductGalleryImage>> &answer = *sent;
  if (answer.isOk()) {
    images_ = answer.value();
  } else {
    error_ = std::pair(humanErrorText(answer.error(), false), humanErrorText(answer.error(), true));
  }
  refresh();
  if (answer.isOk()) notifyChanged();
}

void ProductImageGallery::notifyChanged() {
  // Called after a successful write only. The two invalidations drop the state that screens read
  // for this product and for the inventory list.
  container_.invalidate(productDetailProvider(productId_));
  container_.invalidate(inventoryProvider);
  // Started and forgotten: its failures are the sync status's business, not the gallery's.
  pullCatalogAfterProductWrite(container_, QStringLiteral("product_gallery.catalog_sync"));
}

void ProductImageGallery::refresh() {
  const bool bn = isBengaliContext(this);
  // Null on the first call, from the constructor, when there is no earlier column to take away.
  if (shown_) {
    // Out of sight and out of the layout at once; deleted once the current event is done with it.
    shown_->hide();
    content_->removeWidget(shown_);
    // A direct delete would be wrong here: a click on a photo button runs its coroutine up to the
    // first wait, and the refresh inside it happens while that button, a child of shown_, is still
    // sending its signal.
    shown_->deleteLater();
  }
  shown_ = new QWidget(this);
  auto *column = new QVBoxLayout(shown_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  QLabel *title = galleryLine(trEnBn(bn, QStringLiteral("Product images"), QStringLiteral("পণ্যের ছবি")), kitTextTheme().titleSmall,
                              ColorToken::fg, shown_, QFont::DemiBold);
  title->setObjectName(QStringLiteral("product-image-gallery-title"));
  column->addWidget(title);
  // Until the first answer the photo area holds just the spinner. The title above, and the hint
  // and error below, are drawn in either case.
  if (loading_) {
    column->addWidget(new ButtonSpinner(18, ColorToken::accent, shown_), 0, Qt::AlignLeft);
  } else {
    const QStringList refs = catalogRefUrls();
    // One own photo is enough to hide the catalogue strip. The strip gets no corner buttons, as
    // these pictures are read-only.
    if (images_.isEmpty() && !refs.isEmpty()) {
      column->addWidget(galleryLine(trEnBn(bn, QStringLiteral("Catalog images (read-only)"), QStringLiteral("ক্যাটালগের ছবি (শুধু দেখার)")),
                                    kitTextTheme().labelMedium, ColorToken::fgMuted, shown_));
      auto *strip = new QHBoxLayout;
      strip->setSpacing(8);
      for (const QString &url : refs) {
        QWidget *thumb = galleryThumb(container_, url, shown_);
        thumb->setObjectName(QStringLiteral("product-image-catalog-ref"));
        strip->addWidget(thumb);
      }
      strip->addStretch(1);
      column->addLayout(strip);
    }
    // Own photos in order, then the add button, wrapping onto further lines in a narrow sheet.
    auto *row = new WrapRow(shown_, 8);
    for (int i = 0; i < images_.size(); ++i) {
      const ProductGalleryImage image = images_[i];
      auto *tile = new GalleryTile(row);
      tile->setObjectName(QStringLiteral("product-image-own"));
      tile->setProperty("imageKey", image.key);
      QWidget *thumb = galleryThumb(container_, image.url, tile);
      thumb->move(0, 0);
      // Position alone decides what is primary. The first tile gets the badge and no star, since
      // making it primary would change nothing.
      if (i == 0) {
        auto *badge = new QLabel(trEnBn(bn, QStringLiteral("Primary"), QStringLiteral("প্রধান")), tile);
        badge->setObjectName(QStringLiteral("product-image-primary-badge"));
        badge->setFont(kitFont(kitTextTheme().labelSmall, QFont::DemiBold));
        bindStyleSheet(badge, [](const ViraroziColors &colors) {
          return QStringLiteral("QLabel { background: %1; color: %2; border-radius: 4px; padding: 1px 4px; }")
              .arg(cssColor(colors, ColorToken::accent), cssColor(colors, ColorToken::accentFg));
        });
        // The label needs its real size before it is placed, since its height goes into the
        // position: a badge 18 high lands at y = 72 - 18 - 4 = 50, four pixels above the bottom
        // edge.
        badge->adjustSize();
        badge->move(4, kThumbSide - badge->height() - 4);
      } else {
        QToolButton *primary = cornerButton(QStringLiteral("star"), trEnBn(bn, QStringLiteral("Make primary"), QStringLiteral("প্রধান করুন")),
                                            "product-image-make-primary", !busy_, tile);
        primary->move(2, 2);
        // The key is copied into the handler because image is gone at the end of this loop pass.
        // An index would be less reliable, as images_ can be replaced.
        connect(primary, &QToolButton::clicked, this, [this, key = image.key] {
          fireAndForget(makePrimary(key), QStringLiteral("product_gallery.make_primary"));
        });
      }
      QToolButton *remove = cornerButton(QStringLiteral("trash"), trEnBn(bn, QStringLiteral("Delete"), QStringLiteral("মুছুন")),
                                         "product-image-remove", !busy_, tile);
      // x = 72 - 26 = 46, and a 24-wide button then ends at 70, leaving the same 2-pixel margin as
      // the star has on the left.
      remove->move(kThumbSide - 26, 2);
      connect(remove, &QToolButton::clicked, this, [this, key = image.key] {
        fireAndForget(removeAt(key), QStringLiteral("product_gallery.remove"));
      });
      row->add(tile);
    }
    // At eight photos the button is left out altogether, and the hint below says why.
    if (images_.size() < kMaxPhotos) {
      auto *add = new QPushButton(trEnBn(bn, QStringLiteral("Add photos"), QStringLiteral("ছবি যোগ করুন")), row);
      add->setObjectName(QStringLiteral("product-image-add"));
      add->setProperty("variant", QStringLiteral("outlined"));
      // Inside a dialog an auto-default button could be pressed by the Enter key; this one must be
      // clicked or focused.
      add->setAutoDefault(false);
      add->setMinimumHeight(40);
      add->setEnabled(!busy_);
      if (busy_) {
        auto *spinner = new ButtonSpinner(16, ColorToken::accent, add);
        // Placed by hand in the button, where the icon would otherwise be: (40 - 16) / 2 = 12
        // centres it in the minimum height of 40.
        spinner->move(10, (40 - 16) / 2);
        // The leading spaces push the text to the right so that the spinner does not cover it.
        add->setText(QStringLiteral("     ") + add->text());
      } else {
        add->setIcon(themedIcon(QStringLiteral("image"), ColorToken::accent, add));
      }
      connect(add, &QPushButton::clicked, this, [this] { fireAndForget(addPhoto(), QStringLiteral("product_gallery.add")); });
      row->add(add);
    }
    if (row->items().isEmpty()) {
      delete row;
    } else {
      column->addWidget(row);
    }
  }
  // The cases are tested in this order: eight or more photos, then one to seven, then none. While
  // loading, images_ is still empty, so the last text shows.
  const QString hint =
      images_.size() >= kMaxPhotos
          ? trEnBn(bn, QStringLiteral("Maximum number of photos reached."), QStringLiteral("সর্বোচ্চ সংখ্যক ছবি যোগ হয়েছে।"))
      : !images_.isEmpty()
          ? trEnBn(bn, QStringLiteral("The first image is the primary shown on your website."),
                   QStringLiteral("প্রথম ছবিটিই আপনার ওয়েবসাইটে প্রধান ছবি হিসেবে দেখানো হয়।"))
          : trEnBn(bn, QStringLiteral("Add your own photos — the first is the main one on your website."),
                   QStringLiteral("নিজের ছবি যোগ করুন — প্রথমটি আপনার ওয়েবসাইটের প্রধান ছবি।"));
  QLabel *hintLine = galleryLine(hint, kitTextTheme().bodySmall, ColorToken::fgMuted, shown_);
  hintLine->setObjectName(QStringLiteral("product-image-hint"));
  column->addWidget(hintLine);
  if (const std::optional<QString> error = errorText()) {
    auto *box = new QLabel(*error, shown_);
    box->setObjectName(QStringLiteral("product-image-error"));
    // Without this the label would guess the format and could read markup in an error text.
    box->setTextFormat(Qt::PlainText);
    box->setWordWrap(true);
    box->setFont(kitFont(kitTextTheme().bodySmall));
    bindStyleSheet(box, [](const ViraroziColors &colors) {
      return QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; border-radius: 8px; padding: 8px 10px; }")
          .arg(cssColor(colors, ColorToken::dangerSubtle), cssColor(colors, ColorToken::dangerStrong),
               cssColor(colors, ColorToken::danger));
    });
    column->addWidget(box);
  }
  content_->addWidget(shown_);
}

}  // namespace tavro
