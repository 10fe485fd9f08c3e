/*
 * Builds the page of one used-device intake as a scrolling column of cards, in English or Bengali.
 * The constructor watches whether the shop is a gadget shop; showAccess then either puts up a
 * notice or watches the intake, and each state of that intake goes to showValue, which swaps in a
 * whole new body: spinner, error with retry, or the cards from content. The label helpers answer
 * none for what they can't name, and intakeCard leaves out rows without a value, so missing data
 * shortens a card. Pictures arrive after the body is built, so their callbacks hold guarded
 * pointers: a newer body may have replaced the thumbnails by then.
 */
#include "tavrolinde_mobile/src/screens/trade_in/trade_in_intake_detail_screen_p.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/trade_in/trade_in_back_button_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/provider_error_kind.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/image_lightbox.h"
#include "tavrolinde_mobile/src/widgets/image_loader.h"
#include "tavrolinde_mobile/src/widgets/print_labels_button.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace tavro {

namespace {

// Logical pixels between tiles, used both across the columns and down the rows.
constexpr int kIntakeMediaGap = 12;
constexpr int kIntakeTwoColumnWidth = 480;
// Width over height: a tile 234 wide gets a thumbnail lround(234 / 1.6) = 146 high.
constexpr qreal kIntakeThumbAspect = 1.6;

// One row of a label table: the value as the server spells it and its two texts. The pointers are
// to string literals, so a table needs no ownership.
struct WireLabel {
  const char *wire;
  const char *en;
  const char *bn;
};

// Walks the table for an exact, case-sensitive match of the wire value. No value and an unknown
// value both give none, and each caller decides what that means: some fall back to the raw text,
// others let the row vanish. The texts are decoded as UTF-8 because the Bengali ones are not
// Latin-1; the wire names are plain ASCII.
std::optional<QString> labelFrom(std::initializer_list<WireLabel> table, const std::optional<QString> &value, bool bn) {
  if (!value) return std::nullopt;
  for (const WireLabel &row : table) {
    if (*value == QLatin1String(row.wire)) return trEnBn(bn, QString::fromUtf8(row.en), QString::fromUtf8(row.bn));
  }
  return std::nullopt;
}

// An accessory outside the table is shown by its raw key, so nothing the server lists is dropped:
// "sim_tray" reads "SIM tray", while "stylus" stays "stylus".
QString accessoryText(const QString &key, bool bn) {
  return labelFrom({{"box", "Box", "বক্স"},
                    {"charger", "Charger", "চার্জার"},
                    {"cable", "Cable", "কেবল"},
                    {"earphones", "Earphones", "ইয়ারফোন"},
                    {"sim_tray", "SIM tray", "সিম ট্রে"},
                    {"warranty_card", "Warranty card", "ওয়ারেন্টি কার্ড"},
                    {"invoice", "Original invoice", "আসল ইনভয়েস"}},
                   key, bn)
      .value_or(key);
}

// The locale handed to the date formatters, so that dates follow the page's language rather than
// the device's.
QLocale intakeLocale(bool bn) { return bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English, QLocale::UnitedStates); }

// A wrapping label for text that may come from the server or a seller. Without the plain-text
// format QLabel guesses, and a name holding something like "<b>" would be rendered as markup
// instead of shown as typed. A weight, when given, replaces the font of the style.
QLabel *plainText(const QString &text, const TextStyle &style, ColorToken tone, const QString &key, QWidget *parent,
                  std::optional<int> weight = std::nullopt) {
  QLabel *label = entryText(text, style, tone, key, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  if (weight) label->setFont(kitFont(style, *weight));
  return label;
}

// The trimmed phone, with the verified mark when a verification time exists; the time itself is
// not shown. A blank phone gives none even if it has such a time, so the mark never stands alone.
std::optional<QString> phoneWithVerified(const std::optional<QString> &phone, const std::optional<QDateTime> &verifiedAt, bool bn) {
  const QString trimmed = phone ? trimText(*phone) : QString();
  if (trimmed.isEmpty()) return std::nullopt;
  if (!verifiedAt) return trimmed;
  return trimmed + QStringLiteral(" · ") + trEnBn(bn, QStringLiteral("Verified ✓"), QStringLiteral("যাচাইকৃত ✓"));
}

// The number wins when it has any text after trimming; only without it does the row tell how the
// capture went. With an unknown status as well the result is none and the card leaves the row out.
std::optional<QString> idNumberOrStatus(const std::optional<QString> &number, const std::optional<QString> &status, bool bn) {
  const QString trimmed = number ? trimText(*number) : QString();
  if (!trimmed.isEmpty()) return trimmed;
  return intakeIdHmacStatusLabel(status, bn);
}

using CardRow = std::pair<QString, std::optional<QString>>;

// A bordered box: its icon and title, then a row per value given; "—" when none is.
QWidget *intakeCard(const QString &key, const QString &icon, const QString &title, const QList<CardRow> &rows, QWidget *parent) {
  // The card is a child of the given parent, and everything inside is a child of the card, so
  // deleting the page body frees it all.
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  card->setObjectName(key);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 12, 16, 12);
  column->setSpacing(6);
  auto *head = new QHBoxLayout;
  head->setSpacing(8);
  auto *glyph = new QLabel(card);
  glyph->setPixmap(themedIcon(icon, ColorToken::accent, glyph).pixmap(18, 18));
  head->addWidget(glyph);
  head->addWidget(plainText(title, kitTextTheme().titleSmall, ColorToken::fg, QString(), card, QFont::Bold), 1);
  column->addLayout(head);
  // Remembers whether a row was written, since a list full of empty values must still end in the
  // dash below.
  bool any = false;
  for (const auto &[label, value] : rows) {
    // A value of spaces counts as missing, just like none; a value that is kept is shown
    // untrimmed.
    if (!value || trimText(*value).isEmpty()) continue;
    any = true;
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    QLabel *caption = plainText(label, kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), card);
    // One fixed width for the captions lines the values up in a second column; longer captions
    // wrap, and the top alignment keeps both halves starting on the same line.
    caption->setFixedWidth(130);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line->addWidget(caption, 0, Qt::AlignTop);
    // The values of one card share a single object name, so the accessible name, set to the row's
    // caption, is what tells them apart.
    QLabel *shown = plainText(*value, kitTextTheme().bodyMedium, ColorToken::fg, key + QStringLiteral("-value"), card);
    shown->setAccessibleName(label);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->addWidget(shown, 1);
    column->addLayout(line);
  }
  if (!any) column->addWidget(plainText(QStringLiteral("—"), kitTextTheme().bodyMedium, ColorToken::fgMuted, key + QStringLiteral("-empty"), card));
  return card;
}

// A picture of the intake: loading, the picture scaled to cover, or a broken-image mark; a click opens it.
class IntakeImageThumb final : public QAbstractButton {
 public:
  // Starts disabled with its spinner showing, and stays so until showLoaded, so a click can't open
  // a picture that has not arrived.
  IntakeImageThumb(const QString &kind, QWidget *parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("intake-media-open-") + kind);
    setCursor(Qt::PointingHandCursor);
    // This child draws nothing: the button paints the picture itself, and the child carries the
    // "loaded" property. It covers the whole button, so it must let the mouse through or the
    // clicks would not reach the button.
    image_ = new QWidget(this);
    image_->setObjectName(QStringLiteral("intake-media-thumb-") + kind);
    image_->setAttribute(Qt::WA_TransparentForMouseEvents);
    spinner_ = new ButtonSpinner(20, ColorToken::accent, this);
    setEnabled(false);
  }

  // Ends the loading state, with the picture or with none for a failed load. loaded_ is needed
  // beside picture_ because none alone could also mean "still loading"; the two together choose
  // between bare background, picture and broken-image mark. Only a picture makes the button
  // clickable.
  void showLoaded(std::optional<QImage> picture) {
    picture_ = std::move(picture);
    loaded_ = true;
    spinner_->hide();
    image_->setProperty("loaded", picture_.has_value());
    setEnabled(picture_.has_value());
    update();
  }

 protected:
  void resizeEvent(QResizeEvent *) override {
    // The button has no layout, so the overlay and the centred spinner are placed by hand at each
    // resize.
    image_->setGeometry(rect());
    spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
  }
  void paintEvent(QPaintEvent *) override {
    const ViraroziColors &colors = ViraroziColors::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 10, 10);
    // The clip is set before the background is filled, so the rounded corners cut the fill, the
    // picture and the mark alike.
    painter.setClipPath(clip);
    painter.fillRect(rect(), colors.get(ColorToken::surfaceSunken));
    if (picture_) {
      // Scaled to cover, so one side may overflow and is cut evenly at both ends. A 400 x 400
      // picture in a 160 x 100 thumbnail becomes 160 x 160 and is drawn from y = (100 - 160) / 2 =
      // -30, losing 30 at the top and 30 at the bottom.
      const QSize scaled = picture_->size().scaled(size(), Qt::KeepAspectRatioByExpanding);
      const QRect target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(), scaled.height());
      painter.drawImage(target, *picture_);
    } else if (loaded_) {
      const QPixmap broken = themedIcon(QStringLiteral("image"), ColorToken::fgMuted, this).pixmap(32, 32);
      painter.drawPixmap((width() - 32) / 2, (height() - 32) / 2, broken);
    }
  }

 private:
  QWidget *image_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
  std::optional<QImage> picture_;
  // True once a load has ended, whether or not it gave a picture.
  bool loaded_ = false;
};

// The arguments are taken by value because the coroutine outlives the call that starts it: its
// frame keeps the loader alive and owns the address. The thumbnail is held weakly, as the body it
// sits in may be deleted during the wait; the result is then dropped. Without a loader the
// thumbnail goes straight to the broken-image mark.
QCoro::Task<void> loadIntakeThumb(QPointer<IntakeImageThumb> thumb, std::shared_ptr<ImageLoader> loader, QString url) {
  std::optional<QImage> picture;
  if (loader) picture = co_await loader->load(url);
  if (thumb) thumb->showLoaded(std::move(picture));
}

// The tiles in columns: two from 480 logical pixels on, else one; each thumbnail keeps 1.6 : 1.
class IntakeMediaGrid final : public QWidget {
 public:
  using QWidget::QWidget;
  // The tile should have its contents before it is added, since it is measured at once. The
  // thumbnail is null for a tile without a picture, which is then sized by its layout alone. Each
  // resize lays the tiles out again.
  void addTile(QWidget *tile, QWidget *thumb) {
    tiles_.append(std::make_pair(tile, thumb));
    relayout(width());
  }
  // 480 gives two columns, 479 gives one.
  int columns(int width) const { return width >= kIntakeTwoColumnWidth ? 2 : 1; }
  bool hasHeightForWidth() const override { return true; }
  // Measures without moving the tiles. The cast is needed because measuring at another width still
  // sets the thumbnails' fixed heights, on which the tiles' own heights depend.
  int heightForWidth(int width) const override { return const_cast<IntakeMediaGrid *>(this)->relayout(width, false); }
  QSize sizeHint() const override { return {kIntakeTwoColumnWidth, heightForWidth(kIntakeTwoColumnWidth)}; }

 protected:
  void resizeEvent(QResizeEvent *event) override { relayout(event->size().width()); }

 private:
  // Lays the tiles out row by row and returns the full height; with place false the tiles keep
  // their geometry and the grid its minimum height. At width 480 there are two columns of (480 -
  // 12) / 2 = 234, the second starting at x = 246; at 479 a single tile takes the whole width.
  int relayout(int width, bool place = true) {
    // No width means nothing to divide yet; without this stop a tile width could come out
    // negative.
    if (width <= 0) return 0;
    const int cols = columns(width);
    const int tileWidth = (width - (cols - 1) * kIntakeMediaGap) / cols;
    int y = 0;
    for (qsizetype i = 0; i < tiles_.size(); i += cols) {
      int rowHeight = 0;
      for (int c = 0; c < cols && i + c < tiles_.size(); ++c) {
        auto [tile, thumb] = tiles_[i + c];
        // Must come before the tile is measured: the thumbnail's height is part of the tile's
        // height.
        if (thumb) thumb->setFixedHeight(int(std::lround(tileWidth / kIntakeThumbAspect)));
        const int height = tile->layout() ? tile->layout()->totalHeightForWidth(tileWidth) : tile->sizeHint().height();
        // The size hint is the floor, which also covers a layout that has no height for a given
        // width and answers with a negative number.
        rowHeight = std::max(rowHeight, std::max(height, tile->sizeHint().height()));
        // The first pass sets the position and width only, since the row's height is not known
        // until its tallest tile has been measured. The loop below then gives all tiles of the row
        // that height.
        if (place) tile->setGeometry(c * (tileWidth + kIntakeMediaGap), y, tileWidth, 0);
      }
      for (int c = 0; c < cols && i + c < tiles_.size(); ++c) {
        if (place) tiles_[i + c].first->setGeometry(c * (tileWidth + kIntakeMediaGap), y, tileWidth, rowHeight);
      }
      y += rowHeight + kIntakeMediaGap;
    }
    // Takes off the gap added after the last row; with no tiles y is 0 and the lower bound keeps
    // the result from being -12.
    const int total = std::max(0, y - kIntakeMediaGap);
    // The minimum height makes the surrounding layout grant the grid all its rows. It is set only
    // on a change, because setting it asks for a new layout, which may resize the grid and lead
    // back here; the second pass finds the same total and stops.
    if (place && minimumHeight() != total) setMinimumHeight(total);
    return total;
  }

  // Each tile with its thumbnail, or with null for a video tile.
  QList<std::pair<QWidget *, QWidget *>> tiles_;
};

}  // namespace

// Absolute addresses pass untouched, and so does a relative path when no origin is known.
// Otherwise the two are joined with one slash: "host/" and "m/1.jpg" give "host/m/1.jpg", as do
// "host" and "/m/1.jpg". Only one trailing slash of the origin is cut.
QString resolveIntakeMediaUrl(const QString &mediaUrl, const QString &apiOrigin) {
  if (mediaUrl.startsWith(QLatin1String("http://")) || mediaUrl.startsWith(QLatin1String("https://"))) return mediaUrl;
  if (apiOrigin.isEmpty()) return mediaUrl;
  QString origin = apiOrigin;
  if (origin.endsWith(QLatin1Char('/'))) origin.chop(1);
  return origin + (mediaUrl.startsWith(QLatin1Char('/')) ? mediaUrl : QLatin1Char('/') + mediaUrl);
}

// Size in units of 1024 bytes and, where there is a duration, whole seconds, both rounded to
// nearest with halves up: 1536 bytes and 12400 ms give "2 KB · 12s". Files under 512 bytes read "0
// KB".
QString intakeMediaCaption(const IntakeMedia &media) {
  QString caption = QString::number(std::llround(double(media.bytes) / 1024.0)) + QStringLiteral(" KB");
  if (media.durationMs) caption += QStringLiteral(" · ") + QString::number(std::llround(double(*media.durationMs) / 1000.0)) + QLatin1Char('s');
  return caption;
}

// An unknown type gives none rather than the raw value, so the card leaves out its row.
std::optional<QString> intakeIdTypeLabel(const std::optional<QString> &type, bool bn) {
  return labelFrom({{"nid", "National ID (NID)", "জাতীয় পরিচয়পত্র (NID)"},
                    {"passport", "Passport", "পাসপোর্ট"},
                    {"driving_license", "Driving license", "ড্রাইভিং লাইসেন্স"},
                    {"birth_cert", "Birth certificate", "জন্ম নিবন্ধন"}},
                   type, bn);
}

// Stands in for the ID number when none came with the intake: it tells whether an ID was captured,
// not what it was.
std::optional<QString> intakeIdHmacStatusLabel(const std::optional<QString> &status, bool bn) {
  return labelFrom({{"ok", "Captured (protected)", "ক্যাপচার হয়েছে (সুরক্ষিত)"},
                    {"key_missing", "Captured (hash pending)", "ক্যাপচার হয়েছে (হ্যাশ বাকি)"},
                    {"no_id_supplied", "Not captured", "ক্যাপচার হয়নি"}},
                   status, bn);
}

// Only the listed relations have a text; another value gives none and the nominee card omits the
// row.
std::optional<QString> intakeRelationLabel(const std::optional<QString> &relation, bool bn) {
  return labelFrom({{"spouse", "Spouse", "স্বামী/স্ত্রী"},
                    {"parent", "Parent", "পিতা/মাতা"},
                    {"child", "Child", "সন্তান"},
                    {"sibling", "Sibling", "ভাই/বোন"},
                    {"friend", "Friend", "বন্ধু"},
                    {"other", "Other", "অন্যান্য"}},
                   relation, bn);
}

std::optional<QString> intakeUnitStatusLabel(const std::optional<QString> &status, bool bn) {
  // This check can't be left to labelFrom: the fallback below dereferences the status even when a
  // label was found, because the argument of value_or is evaluated first.
  if (!status) return std::nullopt;
  return labelFrom({{"in_stock", "In stock", "স্টকে আছে"},
                    {"sold", "Sold", "বিক্রি হয়েছে"},
                    {"reserved", "Reserved", "সংরক্ষিত"},
                    {"returned", "Returned", "ফেরত"},
                    {"damaged", "Damaged", "ক্ষতিগ্রস্ত"}},
                   status, bn)
      .value_or(*status);
}

// Falls back to the raw kind, so a tile's heading still says something for a kind added on the
// server later.
QString intakeMediaKindLabel(const QString &kind, bool bn) {
  return labelFrom({{"seller_id_front", "Seller ID (front)", "বিক্রেতার আইডি (সামনে)"},
                    {"seller_id_back", "Seller ID (back)", "বিক্রেতার আইডি (পেছনে)"},
                    {"nominee_id_front", "Nominee ID (front)", "নমিনির আইডি (সামনে)"},
                    {"nominee_id_back", "Nominee ID (back)", "নমিনির আইডি (পেছনে)"},
                    {"seller_selfie", "Seller selfie", "বিক্রেতার সেলফি"},
                    {"consent_video", "Consent video", "সম্মতি ভিডিও"}},
                   kind, bn)
      .value_or(kind);
}

TradeInIntakeDetailScreen::TradeInIntakeDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), id_(std::move(id)) {
  setObjectName(QStringLiteral("trade-in-intake-detail-screen"));
  // The language is read from the parent where there is one; later switches are read from the page
  // itself in the locale watch.
  bengali_ = isBengaliContext(parent ? parent : this);
  const bool bn = bengali_;
  // The callbacks below hold this guarded pointer and do nothing once the page is gone.
  const QPointer<TradeInIntakeDetailScreen> self(this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  QToolButton *back = tradeInBackButton(QStringLiteral("intake-back"), bn, [self] {
    if (self) popOrGoLater(self->router_, QStringLiteral("/home/trade-in/intakes"));
  }, this);
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Trade-in intake"), QStringLiteral("ট্রেড-ইন ইনটেক")), QString(), {}, back, this);
  outer->addWidget(header);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("intake-detail-scroll"));
  // The body follows the width of the view, so texts wrap and the media grid picks its columns by
  // it; that is why no horizontal bar is needed.
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(scroll_, 1);

  // The flag passed in is ignored, because showAccess reads it again from the container; that lets
  // the language switch call the same method.
  watch(this, container_, isGadgetProvider, [self](const bool &) {
    if (self) self->showAccess();
  });
  // A language switched while the page is open: its title and the intake it shows turn to it, nothing asked
  // of the server again.
  watchLocale(this, [this, header, back] {
    bengali_ = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(bengali_, QStringLiteral("Trade-in intake"), QStringLiteral("ট্রেড-ইন ইনটেক")));
    back->setToolTip(trEnBn(bengali_, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
    // The notice is tested first: after access is lost, a body from before may still sit in the
    // hidden scroll area. With neither there is nothing drawn yet to translate.
    if (blocked_) {
      showAccess();
    } else if (body_) {
      showValue(container_.read(tradeInIntakeDetailProvider(id_)));
    }
  });
}

// Runs on a change of the gadget flag and, while the notice is up, on a language switch. The old
// notice is removed first in either case, so a switch replaces it with one in the new language.
void TradeInIntakeDetailScreen::showAccess() {
  const bool bn = bengali_;
  const bool gadget = container_.read(isGadgetProvider);
  scroll_->setVisible(gadget);
  if (blocked_) {
    // Deletion waits for the event loop, so the member is cleared at once and can't be taken for a
    // live notice.
    blocked_->deleteLater();
    blocked_ = nullptr;
  }
  // The intake is watched only from here, so a page opened in another kind of shop shows the
  // notice without watching it.
  if (gadget) {
    const QPointer<TradeInIntakeDetailScreen> self(this);
    watch(this, container_, tradeInIntakeDetailProvider(id_), [self](const AsyncValue<TradeInIntakeDetail> &value) {
      if (self) self->showValue(value);
    });
    return;
  }
  EmptyState::Setup setup;
  setup.icon = QStringLiteral("phone");
  setup.title = trEnBn(bn, QStringLiteral("Gadget shops only"), QStringLiteral("শুধুমাত্র গ্যাজেট দোকানের জন্য"));
  setup.message = trEnBn(bn, QStringLiteral("Trade-in intakes are only available for gadget & electronics shops."),
                         QStringLiteral("ট্রেড-ইন ইনটেক শুধুমাত্র গ্যাজেট ও ইলেকট্রনিক্স দোকানের জন্য।"));
  auto *holder = new QWidget(this);
  holder->setObjectName(QStringLiteral("intake-gadget-only"));
  auto *column = new QVBoxLayout(holder);
  // One part of the free height above and two below put the notice a little over the middle.
  column->addStretch(1);
  column->addWidget(new EmptyState(setup, holder));
  column->addStretch(2);
  blocked_ = holder;
  layout()->addWidget(holder);
}

QString TradeInIntakeDetailScreen::resolvedMediaUrl(const QString &mediaUrl) const {
  return resolveIntakeMediaUrl(mediaUrl, tradeInMediaOrigin(container_));
}

// Builds a complete body for the state and swaps it in; nothing of the old one is updated in
// place. Setting a new widget also sends the scroll area back to the top.
void TradeInIntakeDetailScreen::showValue(const AsyncValue<TradeInIntakeDetail> &value) {
  const bool bn = bengali_;
  auto *body = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll_);
  auto *column = new QVBoxLayout(body);
  // A value or error that is being loaded again counts as loading, so the spinner takes its place
  // until the new outcome comes.
  if (value.hasValue() && !value.isLoading()) {
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content(value.value(), body));
  } else if (value.hasError() && !value.isLoading()) {
    QString message;
    // Rethrowing is how the stored error's type is found. The API error is caught first because
    // handlers are tried in order and its own message is wanted; an unknown type leaves the
    // message empty, and the title and Retry still show.
    try {
      std::rethrow_exception(unwrapProviderError(value.error()));
    } catch (const ApiErrorException &error) {
      message = error.error().message();
    } catch (const std::exception &error) {
      message = QString::fromUtf8(error.what());
    } catch (...) {
    }
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.tone = EmptyTone::danger;
    setup.title = trEnBn(bn, QStringLiteral("Could not load intake"), QStringLiteral("ইনটেক লোড হয়নি"));
    setup.message = message;
    setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
    const QPointer<TradeInIntakeDetailScreen> self(this);
    // Only invalidates the provider; the watch set up in showAccess brings the new states back to
    // this method.
    setup.action = [self] {
      if (self) self->container_.invalidate(tradeInIntakeDetailProvider(self->id_));
    };
    column->setContentsMargins(16, 48, 16, 16);
    auto *state = new EmptyState(setup, body);
    state->setObjectName(QStringLiteral("intake-detail-error"));
    column->addWidget(state);
    column->addStretch(1);
  } else {
    column->setContentsMargins(16, 64, 16, 16);
    auto *spinner = new ButtonSpinner(28, ColorToken::accent, body);
    spinner->setObjectName(QStringLiteral("intake-detail-loading"));
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    column->addStretch(1);
  }
  scroll_->setWidget(body);  // the previous body goes with it
  body_ = body;
}

// Builds the column of cards from one intake in the current language. It keeps no pointers to the
// widgets, as a change means a new call and a new column.
QWidget *TradeInIntakeDetailScreen::content(const TradeInIntakeDetail &d, QWidget *parent) {
  const bool bn = bengali_;
  auto *holder = new QWidget(parent);
  holder->setObjectName(QStringLiteral("intake-detail-content"));
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(16, 16, 16, 80);
  column->setSpacing(12);

  // Heading: the intake number as the title, the buyback number under it (or the title without one).
  if (d.intakeNo || d.buybackNo) {
    auto *heading = new QVBoxLayout;
    heading->setSpacing(2);
    const TextStyle large = kitTextTheme().headlineSmall;
    if (d.intakeNo) {
      heading->addWidget(plainText(trEnBn(bn, QStringLiteral("Intake"), QStringLiteral("ইনটেক")) + QLatin1Char(' ') + *d.intakeNo, large, ColorToken::fg,
                                   QStringLiteral("intake-heading-title"), holder, QFont::Bold));
    }
    if (d.buybackNo) {
      const QString text = trEnBn(bn, QStringLiteral("Buyback no."), QStringLiteral("বাইব্যাক নং")) + QLatin1Char(' ') + *d.buybackNo;
      if (d.intakeNo) {
        heading->addWidget(plainText(text, kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("intake-buyback-no"), holder));
      } else {
        heading->addWidget(plainText(text, large, ColorToken::fg, QStringLiteral("intake-buyback-no"), holder, QFont::Bold));
      }
    }
    column->addLayout(heading);
  }

  if (d.isVoided()) {
    auto *banner = new TonePanel(ColorToken::warningSubtle, ColorToken::warning, 10, holder);
    banner->setObjectName(QStringLiteral("intake-void-banner"));
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    auto *glyph = new QLabel(banner);
    glyph->setPixmap(themedIcon(QStringLiteral("slash-circle"), ColorToken::warning, glyph).pixmap(20, 20));
    row->addWidget(glyph, 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(plainText(trEnBn(bn, QStringLiteral("This intake is voided"), QStringLiteral("এই ইনটেক বাতিল করা হয়েছে")), kitTextTheme().bodyMedium,
                               ColorToken::fg, QString(), banner, QFont::Bold));
    // Without a reason the line says so, and the time follows in both cases when it is known.
    QString reason = d.voidReason ? trEnBn(bn, QStringLiteral("Reason"), QStringLiteral("কারণ")) + QStringLiteral(": ") + *d.voidReason
                                  : trEnBn(bn, QStringLiteral("No reason recorded."), QStringLiteral("কোনো কারণ রেকর্ড নেই।"));
    if (d.voidedAt) reason += QStringLiteral(" · ") + formatDhakaDateTime(*d.voidedAt, intakeLocale(bn));
    lines->addWidget(plainText(reason, kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("intake-void-reason"), banner));
    row->addLayout(lines, 1);
    column->addWidget(banner);
  }

  // A label needs an IMEI or a serial number to identify the unit, and a voided intake gets no
  // button at all.
  if (!d.isVoided() && (d.imei || d.serialNo)) {
    UnitLabelTarget target;
    target.name = d.modelName.value_or(trEnBn(bn, QStringLiteral("Used device"), QStringLiteral("ব্যবহৃত ডিভাইস")));
    target.imei = d.imei;
    target.serial = d.serialNo;
    target.variant = d.variantLabel;
    auto *labels = new PrintLabelsButton(container_, {}, {target}, trEnBn(bn, QStringLiteral("Print label"), QStringLiteral("লেবেল প্রিন্ট")), holder);
    labels->setObjectName(QStringLiteral("intake-print-label"));
    column->addWidget(labels, 0, Qt::AlignLeft);
  }

  QStringList model;
  if (d.modelName) model << *d.modelName;
  if (d.variantLabel) model << *d.variantLabel;
  QStringList accessories;
  for (const QString &key : d.accessories) accessories << accessoryText(key, bn);
  // An empty list must become none, not an empty text joined from nothing. A model "X1" with the
  // variant "8/128" gives "X1 · 8/128"; with only one of them there is no separator.
  const auto opt = [](const QStringList &parts, const QString &glue) {
    return parts.isEmpty() ? std::nullopt : std::optional<QString>(parts.join(glue));
  };
  column->addWidget(intakeCard(QStringLiteral("intake-card-device"), QStringLiteral("phone"), trEnBn(bn, QStringLiteral("Device"), QStringLiteral("ডিভাইস")),
                               {{trEnBn(bn, QStringLiteral("Model"), QStringLiteral("মডেল")), opt(model, QStringLiteral(" · "))},
                                {QStringLiteral("IMEI"), d.imei},
                                {trEnBn(bn, QStringLiteral("Serial"), QStringLiteral("সিরিয়াল")), d.serialNo},
                                {trEnBn(bn, QStringLiteral("RAM"), QStringLiteral("র্যাম")), d.ram},
                                {trEnBn(bn, QStringLiteral("Region"), QStringLiteral("অঞ্চল")), d.region},
                                {trEnBn(bn, QStringLiteral("Accessories"), QStringLiteral("অনুষঙ্গ")), opt(accessories, QStringLiteral(", "))},
                                {trEnBn(bn, QStringLiteral("Current status"), QStringLiteral("বর্তমান অবস্থা")), intakeUnitStatusLabel(d.unitStatus, bn)}},
                               holder));
  const std::optional<QString> dob = d.dob ? std::optional<QString>(formatDhakaDate(*d.dob, DhakaDateOptions{intakeLocale(bn)})) : std::nullopt;
  column->addWidget(intakeCard(QStringLiteral("intake-card-seller"), QStringLiteral("person"), trEnBn(bn, QStringLiteral("Seller"), QStringLiteral("বিক্রেতা")),
                               {{trEnBn(bn, QStringLiteral("Name"), QStringLiteral("নাম")), d.sellerName},
                                {trEnBn(bn, QStringLiteral("Phone"), QStringLiteral("ফোন")), phoneWithVerified(d.sellerPhone, d.sellerPhoneVerifiedAt, bn)},
                                {trEnBn(bn, QStringLiteral("Father's name"), QStringLiteral("পিতার নাম")), d.fatherName},
                                {trEnBn(bn, QStringLiteral("Mother's name"), QStringLiteral("মাতার নাম")), d.motherName},
                                {trEnBn(bn, QStringLiteral("Date of birth"), QStringLiteral("জন্ম তারিখ")), dob},
                                {trEnBn(bn, QStringLiteral("Address"), QStringLiteral("ঠিকানা")), d.sellerAddress},
                                {trEnBn(bn, QStringLiteral("Email"), QStringLiteral("ইমেইল")), d.sellerEmail},
                                {trEnBn(bn, QStringLiteral("ID type"), QStringLiteral("আইডির ধরন")), intakeIdTypeLabel(d.idType, bn)},
                                {trEnBn(bn, QStringLiteral("ID number"), QStringLiteral("আইডি নম্বর")), idNumberOrStatus(d.idNumber, d.idHmacStatus, bn)}},
                               holder));
  if (d.hasNominee()) {
    // Three states: unset leaves the row out, while a recorded refusal is shown as "No".
    std::optional<QString> acknowledged;
    if (d.nomineeConsentAcknowledged) {
      acknowledged = *d.nomineeConsentAcknowledged ? trEnBn(bn, QStringLiteral("Yes"), QStringLiteral("হ্যাঁ")) : trEnBn(bn, QStringLiteral("No"), QStringLiteral("না"));
    }
    column->addWidget(
        intakeCard(QStringLiteral("intake-card-nominee"), QStringLiteral("people"), trEnBn(bn, QStringLiteral("Nominee"), QStringLiteral("নমিনি")),
                   {{trEnBn(bn, QStringLiteral("Name"), QStringLiteral("নাম")), d.nomineeName},
                    {trEnBn(bn, QStringLiteral("Relation"), QStringLiteral("সম্পর্ক")), intakeRelationLabel(d.nomineeRelation, bn)},
                    {trEnBn(bn, QStringLiteral("Phone"), QStringLiteral("ফোন")), phoneWithVerified(d.nomineePhone, d.nomineePhoneVerifiedAt, bn)},
                    {trEnBn(bn, QStringLiteral("ID type"), QStringLiteral("আইডির ধরন")), intakeIdTypeLabel(d.nomineeIdType, bn)},
                    {trEnBn(bn, QStringLiteral("ID number"), QStringLiteral("আইডি নম্বর")), idNumberOrStatus(d.nomineeIdNumber, d.nomineeIdHmacStatus, bn)},
                    {trEnBn(bn, QStringLiteral("Consent acknowledged"), QStringLiteral("সম্মতি স্বীকৃত")), acknowledged}},
                   holder));
  }
  const std::optional<QString> recordedAt =
      d.consentRecordedAt ? std::optional<QString>(formatDhakaDateTime(*d.consentRecordedAt, intakeLocale(bn))) : std::nullopt;
  // Consent given is a plain yes or no, so this card has at least one row and never falls back to
  // the dash.
  column->addWidget(intakeCard(
      QStringLiteral("intake-card-consent"), QStringLiteral("shield-check"), trEnBn(bn, QStringLiteral("Consent"), QStringLiteral("সম্মতি")),
      {{trEnBn(bn, QStringLiteral("Consent given"), QStringLiteral("সম্মতি দেওয়া হয়েছে")),
        d.consentGiven ? trEnBn(bn, QStringLiteral("Yes"), QStringLiteral("হ্যাঁ")) : trEnBn(bn, QStringLiteral("No"), QStringLiteral("না"))},
       {trEnBn(bn, QStringLiteral("Version"), QStringLiteral("সংস্করণ")), d.consentVersion},
       {trEnBn(bn, QStringLiteral("Channel"), QStringLiteral("মাধ্যম")), d.consentChannel},
       {trEnBn(bn, QStringLiteral("Recorded at"), QStringLiteral("রেকর্ডের সময়")), recordedAt}},
      holder));

  // Captured media.
  auto *media = new TonePanel(ColorToken::surface, ColorToken::border, 12, holder);
  media->setObjectName(QStringLiteral("intake-card-media"));
  auto *mediaColumn = new QVBoxLayout(media);
  mediaColumn->setContentsMargins(16, 12, 16, 12);
  mediaColumn->setSpacing(10);
  mediaColumn->addWidget(plainText(trEnBn(bn, QStringLiteral("Captured media"), QStringLiteral("ক্যাপচার করা মিডিয়া")), kitTextTheme().titleSmall, ColorToken::fg,
                                   QString(), media, QFont::Bold));
  if (d.media.isEmpty()) {
    mediaColumn->addWidget(plainText(trEnBn(bn, QStringLiteral("No media captured."), QStringLiteral("কোনো মিডিয়া ক্যাপচার হয়নি।")), kitTextTheme().bodyMedium,
                                     ColorToken::fgMuted, QStringLiteral("intake-media-none"), media));
  } else {
    auto *grid = new IntakeMediaGrid(media);
    grid->setObjectName(QStringLiteral("intake-media-grid"));
    // Read once and shared by all thumbnails and by the lightbox that each of them opens.
    const std::shared_ptr<ImageLoader> loader = container_.read(imageLoaderProvider);
    for (const IntakeMedia &item : d.media) {
      const QString url = resolvedMediaUrl(item.mediaUrl);
      const QString label = intakeMediaKindLabel(item.kind, bn);
      auto *tile = new QWidget(grid);
      tile->setObjectName(QStringLiteral("intake-media-") + item.kind);
      auto *tileColumn = new QVBoxLayout(tile);
      tileColumn->setContentsMargins(0, 0, 0, 0);
      tileColumn->setSpacing(6);
      tileColumn->addWidget(plainText(label, kitTextTheme().bodySmall, ColorToken::fg, QString(), tile, QFont::Bold));
      // Stays null for a video, which tells the grid that there is no picture height to set.
      QWidget *thumb = nullptr;
      const QString caption = intakeMediaCaption(item);
      if (item.isVideo()) {
        auto *video = new TonePanel(ColorToken::surfaceSunken, ColorToken::border, 10, tile);
        auto *row = new QHBoxLayout(video);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        auto *glyph = new QLabel(video);
        glyph->setPixmap(themedIcon(QStringLiteral("camera-video"), ColorToken::accent, glyph).pixmap(22, 22));
        row->addWidget(glyph);
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainText(trEnBn(bn, QStringLiteral("Consent video"), QStringLiteral("সম্মতি ভিডিও")), kitTextTheme().bodyMedium, ColorToken::fg,
                                   QString(), video, QFont::Bold));
        texts->addWidget(plainText(caption, kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), video));
        row->addLayout(texts, 1);
        auto *open = new QPushButton(trEnBn(bn, QStringLiteral("Open"), QStringLiteral("খুলুন")), video);
        open->setObjectName(QStringLiteral("intake-media-open-consent_video"));
        open->setProperty("variant", QStringLiteral("outlined"));
        open->setIcon(themedIcon(QStringLiteral("box-arrow-up-right"), ColorToken::accent, open));
        // The click handler captures the container's address, not the page, so it does not depend
        // on the page object; the container must outlive the button.
        ProviderContainer *shared = &container_;
        const QPointer<QPushButton> guard(open);
        connect(open, &QPushButton::clicked, open, [shared, url, guard, bn] {
          bool opened = false;
          // A missing launcher, a launch that reports failure and an exception all end in the same
          // message. The exception has to stop here, since Qt does not support throwing out of a
          // slot.
          try {
            if (const std::shared_ptr<UrlLauncher> launcher = shared->read(urlLauncherProvider)) opened = launcher->launch(QUrl(url));
          } catch (...) {
            opened = false;
          }
          // The button is checked again because the launch may take time, and the message needs
          // its window and colours.
          if (!opened && guard) {
            showAppSnackBarVia(AppSnackBarMessenger::of(guard->window()), ViraroziColors::of(guard),
                               trEnBn(bn, QStringLiteral("Could not open"), QStringLiteral("খোলা যায়নি")));
          }
        });
        row->addWidget(open);
        tileColumn->addWidget(video);
      } else {
        auto *image = new IntakeImageThumb(item.kind, tile);
        thumb = image;
        tileColumn->addWidget(image);
        tileColumn->addWidget(plainText(caption, kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("intake-media-caption-") + item.kind, tile));
        // Loading starts at once for each picture and nobody waits for it; the tile shows its
        // spinner meanwhile.
        fireAndForget(loadIntakeThumb(image, loader, url), QStringLiteral("trade_in.intake_thumb"));
        const QPointer<IntakeImageThumb> guard(image);
        // The thumbnail is enabled only after a successful load, so this can't run without a
        // loader or for a broken picture.
        connect(image, &QAbstractButton::clicked, image, [guard, loader, url, label] {
          if (guard) fireAndForget(showImageLightboxWith(guard, loader, {url}, label, 5.0), QStringLiteral("trade_in.intake_lightbox"));
        });
      }
      // In a row with a taller neighbour the spare height goes here, and heading, picture and
      // caption stay together at the top.
      tileColumn->addStretch(1);
      grid->addTile(tile, thumb);
    }
    mediaColumn->addWidget(grid);
  }
  column->addWidget(media);
  // Takes up the spare height on a tall window, so the cards are not stretched.
  column->addStretch(1);
  return holder;
}

}  // namespace tavro
