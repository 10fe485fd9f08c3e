/*
 * Shows one prescription held by the server, fetched under its id, and lets a reviewer validate
 * it, reject it or turn it into an order. The constructor lays out a fixed header and a scroll
 * area, then watches the record, the scan origin and the language; a change in one of them ends in
 * rebuild(), which replaces the body and the action bar together. The buttons start coroutines
 * that ask first, call the server, report the outcome in a snack and, where the record has moved
 * on, invalidate it so that the watch redraws the screen. Those coroutines can outlive the screen,
 * so they hold it through a QPointer and test that after each wait. Validating and rejecting share
 * one busy flag, which is carried over to a bar rebuilt in the meantime.
 */
#include "tavrolinde_mobile/src/screens/rx/rx_server_detail_screen.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"
#include "tavrolinde_mobile/src/screens/rx/rx_server_detail_screen_p.h"

#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/widgets/rx_common.h"
#include "tavrolinde_mobile/src/screens/rx/rx_create_order_sheet.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/whatsapp.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/image_lightbox.h"
#include "tavrolinde_mobile/src/widgets/image_loader.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_mobile/src/widgets/network_image_view.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tavro {

namespace rx_server_detail_detail {

constexpr qreal kScanAspect = 0.8;  // width to height
// With the aspect of 0.8 this gives a box of 320 by 400 pixels: 320 / 0.8 = 400.
constexpr int kScanWidth = 320;
constexpr qreal kZoomMaxScale = 5.0;

// QIcon may hand back a pixmap smaller than asked for, so the label is fixed to the full side and
// centres what it gets; rows of icons keep their alignment either way.
QLabel *iconLabel(const QString &icon, ColorToken tone, int side, QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setPixmap(themedIcon(icon, tone, parent).pixmap(side, side));
  label->setFixedSize(side, side);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

struct StatusLook {
  QString text;
  TokenPill::Look look;
};

// Chooses the words and colours of the status pill. A status that matches none of the four codes
// reads "Pending review", so a new server status needs its own branch here to look different. This
// is display only: the buttons go by the record's isPendingReview() and canCreateOrder(), not by
// this text.
StatusLook statusLookOf(const QString &status, bool bn) {
  if (status == QLatin1String("validated")) {
    return {trEnBn(bn, QStringLiteral("Validated"), QStringLiteral("যাচাইকৃত")), {QString(), ColorToken::successStrong, ColorToken::successSubtle}};
  }
  if (status == QLatin1String("dispensed")) {
    return {trEnBn(bn, QStringLiteral("Dispensed"), QStringLiteral("বিতরণ হয়েছে")), {QString(), ColorToken::successStrong, ColorToken::successSubtle}};
  }
  if (status == QLatin1String("voided")) {
    return {trEnBn(bn, QStringLiteral("Rejected"), QStringLiteral("প্রত্যাখ্যাত")), {QString(), ColorToken::dangerStrong, ColorToken::dangerSubtle}};
  }
  if (status == QLatin1String("expired")) {
    return {trEnBn(bn, QStringLiteral("Expired"), QStringLiteral("মেয়াদোত্তীর্ণ")), {QString(), ColorToken::dangerStrong, ColorToken::dangerSubtle}};
  }
  return {trEnBn(bn, QStringLiteral("Pending review"), QStringLiteral("পর্যালোচনার অপেক্ষায়")), {QString(), ColorToken::accentStrong, ColorToken::accentSubtle}};
}

// A missing status equals none of the codes, because an empty optional compares unequal to a
// string, so it falls through to "Pending" together with unknown codes. "done" and "completed" are
// two spellings of one outcome.
QString ocrLabelOf(const std::optional<QString> &status, bool bn) {
  if (status == QLatin1String("done") || status == QLatin1String("completed")) return trEnBn(bn, QStringLiteral("Done"), QStringLiteral("সম্পন্ন"));
  if (status == QLatin1String("failed")) return trEnBn(bn, QStringLiteral("Failed"), QStringLiteral("ব্যর্থ"));
  if (status == QLatin1String("processing")) return trEnBn(bn, QStringLiteral("Processing"), QStringLiteral("প্রক্রিয়াধীন"));
  return trEnBn(bn, QStringLiteral("Pending"), QStringLiteral("অপেক্ষমাণ"));
}

// The key becomes the object name, by which the pill can be found in the widget tree; it is not
// shown.
TokenPill *pill(const QString &key, const QString &text, ColorToken fg, ColorToken bg, QWidget *parent) {
  auto *chip = new TokenPill(parent);
  chip->setObjectName(key);
  chip->setText(text);
  chip->setLook({QString(), fg, bg});
  return chip;
}

// Folds an absent text and a blank one into the same empty result, so callers need a single test.
// A non-empty result also proves that the optional holds a value, which is why callers may
// dereference the original right after testing it. Those that do so print the text untrimmed.
QString nonEmpty(const std::optional<QString> &text) { return text ? trimText(*text) : QString(); }

// A box of the scan's shape (width to height 0.8), kScanWidth wide.
class ScanBox final : public TonePanel {
 public:
  // The handler given to announceAsButton looks onTap up when it is activated, not now, because
  // onTap is assigned only after the box has been constructed.
  explicit ScanBox(QWidget *parent) : TonePanel(ColorToken::surfaceSunken, std::nullopt, 12, parent) {
    // A scan a tap opens large is a button to a screen reader, named by what it is.
    announceAsButton(this, [this] {
      if (onTap) onTap();
    });
    setFixedSize(kScanWidth, int(kScanWidth / kScanAspect));
  }

  // Left empty for the placeholder box, which then does nothing on a tap; both callers test it
  // before the call, since calling an empty std::function throws.
  std::function<void()> onTap;

 protected:
  // Taken here, whatever child it landed on, so that the release comes back to the box.
  void mousePressEvent(QMouseEvent *event) override { event->accept(); }
  // Acts on the release of the left button only. The base class handles the event first, and the
  // handler comes last so that no work on the box follows it.
  void mouseReleaseEvent(QMouseEvent *event) override {
    TonePanel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && onTap) onTap();
  }
};

// The reason dialog of a rejection: the typed reason (possibly empty), or none when cancelled.
QCoro::Task<std::optional<QString>> askRejectReason(QWidget *context) {
  // The builder runs when the sheet asks for its content and reads the language from the route's
  // context then. The button handlers below keep a reference to the route, so the content must not
  // outlive it.
  ModalContentBuilder<QString> build = [](ModalRoute<QString> &route) -> QWidget * {
    QWidget *parent = route.context();
    const bool bn = isBengaliContext(parent);
    auto *content = new QWidget(parent);
    content->setObjectName(QStringLiteral("rx-detail-reject-dialog"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(10);
    column->addWidget(rxLabel(trEnBn(bn, QStringLiteral("Reject prescription"), QStringLiteral("প্রেসক্রিপশন প্রত্যাখ্যান")),
                              kitTextTheme().titleMedium, ColorToken::fg, content, QFont::DemiBold));
    QLabel *text = rxLabel(trEnBn(bn, QStringLiteral("This voids the prescription and cancels any linked order."),
                                  QStringLiteral("এতে প্রেসক্রিপশনটি বাতিল হবে এবং এর সঙ্গে যুক্ত অর্ডারও বাতিল হবে।")),
                           kitTextTheme().bodyMedium, ColorToken::fgMuted, content);
    text->setWordWrap(true);
    column->addWidget(text);
    const QString reasonLabel = trEnBn(bn, QStringLiteral("Reason (optional)"), QStringLiteral("কারণ (ঐচ্ছিক)"));
    QLabel *reasonCaption = rxLabel(reasonLabel, kitTextTheme().labelMedium, ColorToken::fgMuted, content);
    column->addWidget(reasonCaption);
    auto *reason = new QPlainTextEdit(content);
    reasonCaption->setBuddy(reason);
    reason->setObjectName(QStringLiteral("rx-detail-reject-reason"));
    reason->setAccessibleName(reasonLabel);
    // Without this, Tab would type a tab character into the field and a keyboard user could not
    // move on to the buttons.
    reason->setTabChangesFocus(true);
    // The field's height follows the font: at least two lines and at most four, plus 16 pixels.
    // With a line spacing of 18 that is 52 to 88 pixels.
    const int line = QFontMetrics(reason->font()).lineSpacing();
    reason->setMinimumHeight(2 * line + 16);
    reason->setMaximumHeight(4 * line + 16);
    column->addWidget(reason);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *cancel = rxButton(QStringLiteral("rx-detail-reject-dialog-cancel"), trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")),
                                   RxButtonLook::text, content);
    QPushButton *confirm = rxButton(QStringLiteral("rx-detail-reject-dialog-confirm"),
                                    trEnBn(bn, QStringLiteral("Reject"), QStringLiteral("প্রত্যাখ্যান")), RxButtonLook::danger, content,
                                    QStringLiteral("x-lg"));
    actions->addWidget(cancel);
    actions->addWidget(confirm);
    column->addLayout(actions);
    QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.dismiss(); });
    // An untouched field closes with an empty string, which is still an answer. reject() tests
    // only whether the optional holds something, so an empty reason goes on to the server while
    // Cancel ends the action.
    QObject::connect(confirm, &QPushButton::clicked, content, [&route, reason] { route.close(reason->toPlainText()); });
    return content;
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 460;
  co_return co_await showAppModalSheet<QString>(context, std::move(build), options);
}

}  // namespace rx_server_detail_detail

namespace rxdd = rx_server_detail_detail;

// Exactly one trailing slash is taken off the origin, so an origin written with or without it
// gives the same address and the path does not start with a double slash. The token is encoded
// because characters such as & or + would otherwise be read as part of the query's syntax.
QString rxScanImageUrl(const QString &origin, const QString &token) {
  QString base = origin;
  if (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base + QStringLiteral("/api/public/prescriptions/image?token=") + encodeUriComponent(token);
}

// The loader is held by the container and handed out as a shared pointer, so the thumbnails and
// the enlarged view use the same one, and whoever still holds it keeps it alive. It is separate
// from loaders that carry the session; giving its config an authorised origin would change that.
const Provider<std::shared_ptr<ImageLoader>> rxScanImageLoaderProvider{
    QStringLiteral("rxScanImageLoaderProvider"), [](Ref &ref) -> std::shared_ptr<ImageLoader> {
      ImageLoader::Config config;
      config.timers = ref.watch(timerFactoryProvider);
      config.diskCacheFolder = defaultImageDiskCacheFolder();
      // No authorised origin: the scan's token is its whole permission, the session stays home.
      return std::make_shared<ImageLoader>(std::move(config));
    }};

RxServerDetailScreen::RxServerDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), id_(std::move(id)) {
  setObjectName(QStringLiteral("rx-detail-screen"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("rx-detail-back"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, this));
  back->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("পেছনে")));
  back->setAutoRaise(true);
  back->setCursor(Qt::PointingHandCursor);
  connect(back, &QToolButton::clicked, this, [this] { popOrGoLater(router_, QStringLiteral("/home/rx")); });
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Prescription review"), QStringLiteral("প্রেসক্রিপশন পর্যালোচনা")), QString(),
                                        {}, back, this);
  outer->addWidget(header);
  // Created and placed before the watches below are set up, because their callbacks run rebuild(),
  // which puts its result into this scroll area.
  body_ = new QScrollArea(this);
  body_->setObjectName(QStringLiteral("rx-detail-body"));
  body_->setWidgetResizable(true);
  body_->setFrameShape(QFrame::NoFrame);
  body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(body_, 1);
  // Rebuilds on each change of this record, which is also how reload() reaches the screen: it only
  // invalidates the provider, and the redraw comes through here.
  watch(this, container_, rxDetailProvider(id_), [this](const auto &) { rebuild(); });
  // The origin can become known or change after the record has arrived. scanView() only reads it,
  // so this watch is what turns placeholder boxes into real scans.
  watch(this, container_, prescriptionScanOriginProvider, [this](const auto &) { rebuild(); });
  // A language switched while the prescription is open: its title, facts and actions turn to it from the
  // record held, where it was scrolled, nothing asked of the server again.
  watchLocale(this, [this, header, back] {
    // The header and the back button stand outside the part that rebuild() replaces, so their
    // texts have to be set by hand here. A new text added to the header needs a line of its own.
    const bool bengali = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(bengali, QStringLiteral("Prescription review"), QStringLiteral("প্রেসক্রিপশন পর্যালোচনা")));
    back->setToolTip(trEnBn(bengali, QStringLiteral("Back"), QStringLiteral("পেছনে")));
    // Has to be read before rebuild(), which takes the old content out of the scroll area and
    // loses the position with it.
    const int place = scrollPlaceOf(body_);
    rebuild();
    restoreScrollPlace(body_, place);
  });
}

// Builds the new content completely, then swaps it for the old. Depending on the provider's state
// the body is an error block, a spinner or the record; only the record brings an action bar, so
// the other two states leave bar_ null and the old bar is removed.
void RxServerDetailScreen::rebuild() {
  const bool bn = isBengaliContext(this);
  const AsyncValue<RxDetail> value = container_.read(rxDetailProvider(id_));
  auto *holder = new TonePanel(ColorToken::bg, std::nullopt, 0, body_);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Places the error block or the spinner a quarter of the window down, but at least 60 pixels: a
  // window 800 high gives 200, one 200 high gives 60 instead of 50.
  const int lowered = std::max(60, window()->height() / 4);
  QWidget *bar = nullptr;
  // The error shows only once loading has ended. During a retry the code falls through: without a
  // value the spinner appears, and with one still held the record stays on screen. A settled error
  // takes precedence over a held value.
  if (value.hasError() && !value.isLoading()) {
    const QPointer<RxServerDetailScreen> self(this);
    EmptyState *failed = loadFailedBlock(QStringLiteral("rx-detail-error"), bn,
                                         {trEnBn(bn, QStringLiteral("Could not load prescription"), QStringLiteral("প্রেসক্রিপশন লোড করা যায়নি")),
                                          rxErrorText(value.error(), bn),
                                          [self] {
                                            if (self) self->reload();
                                          }},
                                         holder);
    column->addSpacing(lowered);
    column->addWidget(failed);
  } else if (!value.hasValue()) {
    auto *spinner = new ButtonSpinner(32, ColorToken::accent, holder);
    spinner->setObjectName(QStringLiteral("rx-detail-loading"));
    column->addSpacing(lowered);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
  } else {
    column->addWidget(content(value.value(), holder));
    // The bar is a child of the screen, not of the holder, so it stays in place below the scroll
    // area while the record scrolls.
    bar = actionBar(value.value());
  }
  column->addStretch(1);
  // setWidget() would delete the previous widget on the spot. Taking it out first passes its
  // ownership to this method, and deleteLater() postpones the deletion until control is back in
  // the event loop, because a rebuild may have been started from a handler of one of those very
  // widgets, such as the retry button.
  QWidget *old = body_->takeWidget();
  if (old) old->deleteLater();
  body_->setWidget(holder);
  // Hidden at once, since deleteLater() leaves the old bar alive for a moment and it would
  // otherwise stand in the layout beside the new one.
  if (bar_) {
    bar_->hide();
    bar_->deleteLater();
  }
  bar_ = bar;
  // The cast relies on the constructor having installed a QVBoxLayout on the screen. Adding at the
  // end puts the bar under the scroll area, and that order must hold if the constructor gains
  // further widgets.
  if (bar_) static_cast<QVBoxLayout *>(layout())->addWidget(bar_);
}

// Fills one column from top to bottom. The local lambdas banner and section append to that column
// when called, so the order of the calls is the order on screen. The detail is only read during
// the call; the labels get their own texts, and nothing here refers to the record afterwards.
QWidget *RxServerDetailScreen::content(const RxDetail &detail, QWidget *parent) {
  const bool bn = isBengaliContext(this);
  auto *page = new QWidget(parent);
  page->setObjectName(QStringLiteral("rx-detail-content"));
  auto *column = new QVBoxLayout(page);
  column->setContentsMargins(16, 16, 16, 24);
  column->setSpacing(8);

  auto *heading = new QHBoxLayout;
  heading->setSpacing(10);
  // Three outcomes: a name is shown trimmed, an id without a name gives the "not named" text, and
  // neither of them gives a dash.
  QString customer = rxdd::nonEmpty(detail.customerName);
  // A customer on file without a name is unnamed: the id is the server's key, not something to read.
  if (customer.isEmpty() && !rxdd::nonEmpty(detail.customerId).isEmpty()) {
    customer = trEnBn(bn, QStringLiteral("Customer not named"), QStringLiteral("গ্রাহকের নাম নেই"));
  }
  if (customer.isEmpty()) customer = QString::fromUtf8("—");
  QLabel *name = rxLabel(customer, kitTextTheme().titleLarge, ColorToken::fg, page, QFont::DemiBold);
  name->setObjectName(QStringLiteral("rx-detail-customer"));
  name->setWordWrap(true);
  heading->addWidget(name, 1);
  const rxdd::StatusLook status = rxdd::statusLookOf(detail.status, bn);
  heading->addWidget(rxdd::pill(QStringLiteral("rx-detail-status-chip"), status.text, status.look.foreground, status.look.background, page),
                     0, Qt::AlignTop);
  column->addLayout(heading);
  if (const QString phone = rxdd::nonEmpty(detail.customerPhone); !phone.isEmpty()) {
    QLabel *phoneLabel = rxLabel(phone, kitTextTheme().bodySmall, ColorToken::fgMuted, page);
    phoneLabel->setObjectName(QStringLiteral("rx-detail-phone"));
    column->addWidget(phoneLabel);
  }

  const auto banner = [&](const char *key, const char *icon, ColorToken fg, ColorToken bg, const QString &text) {
    auto *panel = new TonePanel(bg, std::nullopt, 10, page);
    panel->setObjectName(QString::fromLatin1(key));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(rxdd::iconLabel(QString::fromLatin1(icon), fg, 20, panel), 0, Qt::AlignTop);
    QLabel *label = rxLabel(text, kitTextTheme().bodyMedium, fg, panel, QFont::DemiBold);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    column->addSpacing(6);
    column->addWidget(panel);
  };
  // At most one banner appears, and the stricter one wins: a pending prescription with both a
  // Class A/B item and an antibiotic shows only the NCD banner, though the antibiotic can still be
  // seen on the item's own pill. Once the prescription is no longer pending, neither appears.
  if (detail.isPendingReview() && detail.hasNcdAB()) {
    banner("rx-detail-ncd-banner", "shield-x", ColorToken::dangerStrong, ColorToken::dangerSubtle,
           trEnBn(bn, QString::fromUtf8("NCD Class A/B — validating requires a Grade-A pharmacist."),
                  QString::fromUtf8("এনসিডি শ্রেণি A/B — যাচাই করতে গ্রেড-A ফার্মাসিস্ট প্রয়োজন।")));
  } else if (detail.isPendingReview() && detail.hasAntibiotic()) {
    banner("rx-detail-antibiotic-banner", "exclamation-triangle", ColorToken::warningStrong, ColorToken::warningSubtle,
           trEnBn(bn, QString::fromUtf8("Contains an antibiotic — dispense per ARC Act guidance."),
                  QString::fromUtf8("অ্যান্টিবায়োটিক আছে — এআরসি আইনের নির্দেশনা মেনে বিতরণ করুন।")));
  }

  const auto section = [&](const QString &title) {
    column->addSpacing(14);
    column->addWidget(rxLabel(title, kitTextTheme().titleSmall, ColorToken::fg, page, QFont::DemiBold));
  };
  section(trEnBn(bn, QStringLiteral("Scan"), QStringLiteral("স্ক্যান")));
  column->addWidget(scanView(detail, page));

  section(trEnBn(bn, QStringLiteral("Item validation"), QStringLiteral("আইটেম যাচাই")));
  if (detail.items.isEmpty()) {
    QLabel *none = rxLabel(trEnBn(bn, QStringLiteral("No parsed items"), QStringLiteral("পড়া কোনো আইটেম নেই")), kitTextTheme().bodySmall,
                           ColorToken::fgMuted, page);
    none->setObjectName(QStringLiteral("rx-detail-no-items"));
    column->addWidget(none);
  }
  for (const RxDetailItem &item : detail.items) {
    // Warnings come in a list of their own and are matched to items by id; the first match wins,
    // and an item without one stays null and gets no pills. The pointer refers into the detail's
    // list, which is not changed while the page is being built.
    const NcdWarning *warning = nullptr;
    for (const NcdWarning &candidate : detail.ncdWarnings) {
      if (candidate.prescriptionItemId == item.id) {
        warning = &candidate;
        break;
      }
    }
    auto *tile = new TonePanel(ColorToken::surface, ColorToken::border, 10, page);
    tile->setObjectName(QStringLiteral("rx-detail-item-") + item.id);
    auto *tileColumn = new QVBoxLayout(tile);
    tileColumn->setContentsMargins(12, 10, 12, 10);
    tileColumn->setSpacing(4);
    auto *first = new QHBoxLayout;
    first->setSpacing(6);
    // The test uses the trimmed text, so a generic made only of spaces shows a dash; otherwise the
    // text is printed as it came.
    QLabel *generic = rxLabel(rxdd::nonEmpty(item.genericText).isEmpty() ? QString::fromUtf8("—") : *item.genericText,
                              kitTextTheme().bodyMedium, ColorToken::fg, tile, QFont::DemiBold);
    generic->setObjectName(QStringLiteral("rx-detail-item-name"));
    generic->setWordWrap(true);
    first->addWidget(generic, 1);
    // Class A is coloured as danger and B as warning; any other class still gets its pill, in the
    // neutral info colours. A warning may carry no class at all, for example when it only marks an
    // antibiotic.
    if (warning && warning->ncdClass) {
      const QString ncd = *warning->ncdClass;
      const bool a = ncd == QLatin1String("A");
      const bool b = ncd == QLatin1String("B");
      first->addWidget(rxdd::pill(QStringLiteral("rx-detail-item-ncd-pill"), QStringLiteral("NCD ") + ncd,
                                  a ? ColorToken::dangerStrong : b ? ColorToken::warningStrong : ColorToken::infoStrong,
                                  a ? ColorToken::dangerSubtle : b ? ColorToken::warningSubtle : ColorToken::infoSubtle, tile));
    }
    if (warning && warning->isAntibiotic) {
      first->addWidget(rxdd::pill(QStringLiteral("rx-detail-item-antibiotic-pill"),
                                  trEnBn(bn, QStringLiteral("Antibiotic"), QStringLiteral("অ্যান্টিবায়োটিক")), ColorToken::infoStrong,
                                  ColorToken::infoSubtle, tile));
    }
    tileColumn->addLayout(first);
    // Only the parts with text are gathered, so the separator never stands at an end or twice in a
    // row. A dosage of "1+0+1", no quantity and "after food" give "1+0+1 · after food"; with all
    // three blank the line is left out.
    QStringList second;
    for (const std::optional<QString> &part : {item.dosageText, item.qtyText, item.instructions}) {
      if (!rxdd::nonEmpty(part).isEmpty()) second.append(*part);
    }
    if (!second.isEmpty()) {
      QLabel *line = rxLabel(second.join(QStringLiteral(" · ")), kitTextTheme().bodySmall, ColorToken::fgMuted, tile);
      line->setObjectName(QStringLiteral("rx-detail-item-line"));
      line->setWordWrap(true);
      tileColumn->addWidget(line);
    }
    column->addWidget(tile);
  }

  section(trEnBn(bn, QStringLiteral("Prescriber"), QStringLiteral("প্রেসক্রাইবার")));
  auto *grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(6);
  grid->setColumnMinimumWidth(0, 110);
  grid->setColumnStretch(1, 1);
  int row = 0;
  // Each call fills the next grid row, because row is captured by reference and advanced at the
  // end. Name, phone and OCR status take rows 0 to 2, and the validator, when present, row 3. The
  // values can be selected with the mouse, so that a phone number can be copied.
  const auto fact = [&](const char *key, const QString &label, const QString &value) {
    QLabel *caption = rxLabel(label, kitTextTheme().bodySmall, ColorToken::fgMuted, page);
    QLabel *shown = rxLabel(value, kitTextTheme().bodyMedium, ColorToken::fg, page);
    shown->setObjectName(QString::fromLatin1(key));
    shown->setWordWrap(true);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(caption, row, 0, Qt::AlignTop);
    grid->addWidget(shown, row, 1);
    ++row;
  };
  const QString dash = QString::fromUtf8("—");
  fact("rx-detail-doctor-name", trEnBn(bn, QStringLiteral("Name"), QStringLiteral("নাম")),
       rxdd::nonEmpty(detail.doctorName).isEmpty() ? dash : *detail.doctorName);
  fact("rx-detail-doctor-phone", trEnBn(bn, QStringLiteral("Phone"), QStringLiteral("ফোন")),
       rxdd::nonEmpty(detail.doctorPhone).isEmpty() ? dash : *detail.doctorPhone);
  fact("rx-detail-ocr-status", trEnBn(bn, QStringLiteral("OCR status"), QStringLiteral("ওসিআর অবস্থা")), rxdd::ocrLabelOf(detail.ocrStatus, bn));
  // The row is left out while no one has validated, instead of showing a dash as the doctor's
  // fields do. The value is the user id as the record holds it.
  if (detail.validatedByUserId) {
    fact("rx-detail-validated-by", trEnBn(bn, QStringLiteral("Validated by"), QStringLiteral("যাচাই করেছেন")), *detail.validatedByUserId);
  }
  column->addLayout(grid);
  if (const QString notes = rxdd::nonEmpty(detail.notes); !notes.isEmpty()) {
    QLabel *label = rxLabel(notes, kitTextTheme().bodySmall, ColorToken::fgMuted, page);
    label->setObjectName(QStringLiteral("rx-detail-notes"));
    label->setWordWrap(true);
    column->addSpacing(4);
    column->addWidget(label);
  }
  column->addSpacing(24);
  return page;
}

// Three cases: no stored image gives a line of text; an image that cannot be addressed, for want
// of an origin or of tokens, gives a box with an icon and no tap action; otherwise each token gets
// a box of its own, in the order of the list.
QWidget *RxServerDetailScreen::scanView(const RxDetail &detail, QWidget *parent) {
  const bool bn = isBengaliContext(this);
  if (detail.imageR2Keys.isEmpty()) {
    QLabel *none = rxLabel(trEnBn(bn, QStringLiteral("No scan attached"), QStringLiteral("কোনো স্ক্যান সংযুক্ত নেই")), kitTextTheme().bodySmall,
                           ColorToken::fgMuted, parent);
    none->setObjectName(QStringLiteral("rx-detail-no-scan"));
    none->setAlignment(Qt::AlignCenter);
    none->setMinimumHeight(48);
    return none;
  }
  // Read once without watching; the constructor's watch on the same provider rebuilds the page
  // when it changes.
  const std::optional<QString> origin = container_.read(prescriptionScanOriginProvider);
  auto *scans = new QWidget(parent);
  scans->setObjectName(QStringLiteral("rx-detail-scans"));
  auto *column = new QVBoxLayout(scans);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  if (!origin || detail.imageTokens.isEmpty()) {
    auto *box = new rxdd::ScanBox(scans);
    box->setObjectName(QStringLiteral("rx-detail-scan-placeholder"));
    auto *inner = new QVBoxLayout(box);
    inner->addWidget(rxdd::iconLabel(QStringLiteral("image"), ColorToken::fgSubtle, 56, box), 0, Qt::AlignCenter);
    column->addWidget(box, 0, Qt::AlignHCenter);
    return scans;
  }
  const std::shared_ptr<ImageLoader> loader = container_.read(rxScanImageLoaderProvider);
  const QString label = trEnBn(bn, QStringLiteral("Prescription scan"), QStringLiteral("প্রেসক্রিপশনের স্ক্যান"));
  for (int i = 0; i < detail.imageTokens.size(); ++i) {
    const QString url = rxScanImageUrl(*origin, detail.imageTokens[i]);
    auto *box = new rxdd::ScanBox(scans);
    box->setObjectName(QStringLiteral("rx-detail-scan-%1").arg(i));
    box->setCursor(Qt::PointingHandCursor);
    box->setAccessibleName(label);
    // The spinner and the notice below it are made without a parent and handed to the image view,
    // one for the time of loading and one for a failed load.
    auto *loading = new ButtonSpinner(28, ColorToken::accent);
    auto *failed = new QWidget;
    failed->setObjectName(QStringLiteral("rx-detail-scan-unavailable"));
    auto *failedColumn = new QVBoxLayout(failed);
    failedColumn->addStretch(1);
    failedColumn->addWidget(rxdd::iconLabel(QStringLiteral("image"), ColorToken::fgSubtle, 56, failed), 0, Qt::AlignHCenter);
    failedColumn->addWidget(rxLabel(trEnBn(bn, QStringLiteral("Scan unavailable"), QStringLiteral("স্ক্যান পাওয়া যাচ্ছে না")),
                                    kitTextTheme().bodySmall, ColorToken::fgMuted, failed),
                            0, Qt::AlignHCenter);
    failedColumn->addStretch(1);
    auto *view = new NetworkImageView(loader, url, NetworkImageView::Fit::contain, loading, failed, 12, box);
    view->setObjectName(QStringLiteral("rx-detail-scan-image"));
    // The box takes the taps.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *fill = new QVBoxLayout(box);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(view);
    // The tap handler lives in the box and runs much later, so it holds the screen and the image
    // weakly. The loader is captured as a shared pointer, and the address and label by value,
    // because the loop's locals are gone by then.
    const QPointer<NetworkImageView> image(view);
    const QPointer<RxServerDetailScreen> self(this);
    box->onTap = [self, image, loader, url, label] {
      // A scan that failed to load ignores taps.
      if (!self || !image || image->state() == NetworkImageView::State::failed) return;
      // Only a failed image turns the tap away; one still loading opens as well. The large view
      // gets just this scan's address, not the whole set, and the same loader as the thumbnail.
      fireAndForget(showImageLightboxWith(self, loader, QStringList{url}, label, rxdd::kZoomMaxScale), QStringLiteral("rx-detail-zoom"));
    };
    column->addWidget(box, 0, Qt::AlignHCenter);
  }
  return scans;
}

// Returns null when the record allows no action, and rebuild() then shows no bar. A pending
// prescription gets Reject and Validate; only one that is not pending can get Create order, so the
// two sets never appear together.
QWidget *RxServerDetailScreen::actionBar(const RxDetail &detail) {
  const bool bn = isBengaliContext(this);
  // Cleared ahead of the early return, so that a record without actions does not leave the
  // previous bar's buttons in the list that setBusy() walks.
  actions_.clear();
  if (!detail.isPendingReview() && !detail.canCreateOrder()) return nullptr;
  auto *bar = new TonePanel(ColorToken::surface, ColorToken::border, 0, this);
  bar->setObjectName(QStringLiteral("rx-detail-action-bar"));
  auto *row = new QHBoxLayout(bar);
  row->setContentsMargins(16, 10, 16, 12);
  row->setSpacing(12);
  const QPointer<RxServerDetailScreen> self(this);
  if (detail.isPendingReview()) {
    QPushButton *reject = rxButton(QStringLiteral("rx-detail-reject"), trEnBn(bn, QStringLiteral("Reject"), QStringLiteral("প্রত্যাখ্যান")),
                                   RxButtonLook::dangerOutlined, bar, QStringLiteral("x-lg"));
    QPushButton *validate = rxButton(QStringLiteral("rx-detail-validate"), trEnBn(bn, QStringLiteral("Validate"), QStringLiteral("যাচাই করুন")),
                                     RxButtonLook::filled, bar, QStringLiteral("patch-check"));
    // Being a child of the Validate button is what marks it for setBusy(), which searches each
    // button for a spinner. Mouse events pass through it, so a click on that spot still counts as
    // a click on the button.
    auto *spinner = new ButtonSpinner(16, std::nullopt, validate);
    spinner->setObjectName(QStringLiteral("rx-detail-validate-spinner"));
    spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *inside = new QHBoxLayout(validate);
    inside->setContentsMargins(14, 0, 0, 0);
    inside->addWidget(spinner, 0, Qt::AlignVCenter);
    inside->addStretch(1);
    for (QPushButton *button : {reject, validate}) {
      button->setMinimumHeight(46);
      row->addWidget(button, 1);
      actions_.append(button);
    }
    // The record is captured by value and passed on by value, so the coroutine works on the
    // prescription that was on screen at the click, even if a rebuild has since replaced it.
    connect(reject, &QPushButton::clicked, this, [self, detail] {
      if (self) fireAndForget(self->reject(detail), QStringLiteral("rx-detail-reject"));
    });
    connect(validate, &QPushButton::clicked, this, [self, detail] {
      if (self) fireAndForget(self->validate(detail), QStringLiteral("rx-detail-validate"));
    });
  } else {
    QPushButton *order = rxButton(QStringLiteral("rx-detail-create-order"), trEnBn(bn, QStringLiteral("Create order"), QStringLiteral("অর্ডার তৈরি করুন")),
                                  RxButtonLook::filled, bar, QStringLiteral("cart-plus"));
    order->setMinimumHeight(46);
    row->addWidget(order, 1);
    actions_.append(order);
    connect(order, &QPushButton::clicked, this, [self, detail] {
      if (self) fireAndForget(self->createOrder(detail), QStringLiteral("rx-detail-order"));
    });
  }
  // Applies the current state to the new buttons. If the language changes while a validation is
  // under way, the fresh bar comes up disabled with its spinner on, not ready for a second
  // request; when idle, this call hides the spinner and sets the icon.
  setBusy(busy_);
  return bar;
}

// Stores the flag and brings the buttons in line with it. Only a button with a spinner inside,
// which is Validate, swaps its icon for the spinner and back; the others are merely enabled or
// disabled, so their icons stay untouched.
void RxServerDetailScreen::setBusy(bool busy) {
  busy_ = busy;
  for (QPushButton *button : actions_) button->setEnabled(!busy);
  // actionBar() calls this before rebuild() has stored the new bar in bar_, so a filled list of
  // buttons has to be enough on its own.
  if (bar_ || !actions_.isEmpty()) {
    for (QPushButton *button : actions_) {
      if (auto *spinner = button->findChild<ButtonSpinner *>()) {
        spinner->setVisible(busy);
        button->setIcon(busy ? QIcon() : themedIcon(QStringLiteral("patch-check"), ColorToken::accentFg, this));
      }
    }
  }
}

// Marks the record as stale and changes nothing on screen itself. The retry button, F5 and the
// actions' outcomes all come through here.
void RxServerDetailScreen::reload() { container_.invalidate(rxDetailProvider(id_)); }

// Asks for confirmation, checks again, then sends. The detail is taken by value because it must
// last in the coroutine's frame across both waits.
QCoro::Task<void> RxServerDetailScreen::validate(RxDetail detail) {
  if (busy_) co_return;
  const QPointer<RxServerDetailScreen> self(this);
  const bool bn = isBengaliContext(this);
  RxConfirmSetup setup;
  setup.key = QStringLiteral("rx-detail-validate-dialog");
  setup.title = trEnBn(bn, QStringLiteral("Validate prescription"), QStringLiteral("প্রেসক্রিপশন যাচাই"));
  // Only the wording depends on the class of the items. The grade itself is not checked here: a
  // refusal comes back from the server as pharmacist_grade_insufficient and is handled below.
  setup.text = detail.hasNcdAB()
                   ? trEnBn(bn, QString::fromUtf8("Contains NCD Class A/B items — only a Grade-A pharmacist can validate."),
                            QString::fromUtf8("এনসিডি শ্রেণি A/B আইটেম আছে — শুধু গ্রেড-A ফার্মাসিস্ট যাচাই করতে পারেন।"))
                   : trEnBn(bn, QStringLiteral("This prescription will be validated so it can be dispensed / converted to an order."),
                            QStringLiteral("প্রেসক্রিপশনটি যাচাই করা হবে, যাতে এটি বিতরণ বা অর্ডারে রূপান্তর করা যায়।"));
  setup.cancelLabel = trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
  setup.confirmLabel = trEnBn(bn, QStringLiteral("Confirm"), QStringLiteral("নিশ্চিত করুন"));
  const bool confirmed = co_await askRxConfirm(this, setup);
  // busy_ is not set while the dialog is open, so another action may have started in the meantime,
  // and the screen may be gone. The pointer is tested first because reading busy_ on a destroyed
  // screen would be invalid.
  if (!self || !confirmed || busy_) co_return;
  // Checked after the dialog, right before the request, so that a change of rights while it stood
  // open is taken into account. The action then ends without a message.
  if (!canReviewPrescriptions(container_)) co_return;
  setBusy(true);
  const std::optional<Result<QString, RxError>> moved = co_await validatePrescription(container_, detail.id);
  // Must come before setBusy(), which touches the screen's members and buttons. The request itself
  // is not undone by leaving the screen.
  if (!self) co_return;
  // Lowered before the answer is looked at, so every outcome below, including an absent one,
  // leaves the buttons usable again.
  setBusy(false);
  if (!moved) co_return;
  const Result<QString, RxError> &answer = *moved;
  if (answer.isOk()) {
    rxSnack(this, trEnBn(bn, QStringLiteral("Prescription validated"), QStringLiteral("প্রেসক্রিপশন যাচাই হয়েছে")));
    reload();
    co_return;
  }
  const RxError &error = answer.error();
  // Two refusals are told apart. A grade that is too low leaves the record as it was, so nothing
  // is reloaded; already_validated means that the record on screen is out of date, so it is
  // fetched again. Any other code shows the server's message as it is, in either language.
  if (error.code == QLatin1String("pharmacist_grade_insufficient")) {
    rxSnack(this, bn ? QString::fromUtf8("গ্রেড-A ফার্মাসিস্ট প্রয়োজন (NCD A/B)") : error.message, true);
  } else if (error.code == QLatin1String("already_validated")) {
    rxSnack(this, trEnBn(bn, QStringLiteral("Already validated"), QStringLiteral("আগেই যাচাই করা হয়েছে")), true);
    reload();
  } else {
    rxSnack(this, error.message, true);
  }
}

// Follows the same steps as validate(), with the reason dialog in place of the confirmation; the
// same order of checks around each wait has to be kept.
QCoro::Task<void> RxServerDetailScreen::reject(RxDetail detail) {
  if (busy_) co_return;
  const QPointer<RxServerDetailScreen> self(this);
  const bool bn = isBengaliContext(this);
  const std::optional<QString> reason = co_await rxdd::askRejectReason(this);
  // An empty optional means cancelled. A reason that is present but blank passes this test and is
  // sent.
  if (!self || !reason || busy_) co_return;
  if (!canReviewPrescriptions(container_)) co_return;
  setBusy(true);
  const std::optional<Result<QString, RxError>> moved = co_await rejectPrescription(container_, detail.id, *reason);
  if (!self) co_return;
  setBusy(false);
  if (!moved) co_return;
  const Result<QString, RxError> &answer = *moved;
  if (answer.isOk()) {
    rxSnack(this, trEnBn(bn, QStringLiteral("Prescription rejected"), QStringLiteral("প্রেসক্রিপশন প্রত্যাখ্যাত হয়েছে")));
    reload();
    co_return;
  }
  const RxError &error = answer.error();
  // already_rejected reloads, since the shown status is behind the server's. invalid_state only
  // reports the refusal and leaves the record on screen as it is.
  if (error.code == QLatin1String("already_rejected")) {
    rxSnack(this, trEnBn(bn, QStringLiteral("Already rejected"), QStringLiteral("আগেই প্রত্যাখ্যাত")), true);
    reload();
  } else if (error.code == QLatin1String("invalid_state")) {
    rxSnack(this, bn ? QString::fromUtf8("এই অবস্থায় বাতিল করা যাবে না") : error.message, true);
  } else {
    rxSnack(this, error.message, true);
  }
}

// Waits for the sheet to deliver the id of the new order. A closed sheet or an empty id ends here
// without a message, because there is no order to open.
QCoro::Task<void> RxServerDetailScreen::createOrder(RxDetail detail) {
  const QPointer<RxServerDetailScreen> self(this);
  const bool bn = isBengaliContext(this);
  const std::optional<QString> orderId = co_await showRxCreateOrderSheet(this, container_, detail);
  if (!self || !orderId || orderId->isEmpty()) co_return;
  rxSnack(this, trEnBn(bn, QStringLiteral("Order created"), QStringLiteral("অর্ডার তৈরি হয়েছে")));
  // The id is encoded so that a slash or another reserved character in it cannot change the route.
  goLater(router_, QStringLiteral("/home/orders/") + encodeUriComponent(*orderId));
}

// F5 is used up here. Other keys must go to the base class, which ignores those it has no use for,
// so that they travel on to the parent widget; without that call they would stop at this screen.
void RxServerDetailScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    reload();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
