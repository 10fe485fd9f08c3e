/*
 * Shows the list of licence documents under a warning band and a row of type filter chips, with an
 * add button floating over the list. State lives in providers: a chip writes the filter provider,
 * and watchers pass the filter, the expiring feed and the list to showFilter, the banner's
 * showFeed and showList, which bring the widgets into line. Rows are painted by hand and hold
 * texts fixed at construction, so a change of data or language builds new rows. Retry invalidates
 * the list provider, while refresh bumps the cache first and then waits for the list. Navigation
 * goes through pushLater.
 */
#include "tavrolinde_mobile/src/screens/compliance/license_docs_screen_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/util/strings.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/widgets/license_doc_views.h"
#include "tavrolinde_mobile/src/screens/compliance/register_sheet_widgets_p.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace license_docs_screen_detail {

// Shared by the row's sizeHint and paintEvent, which have to add up to the same height.
constexpr int kPadX = 16;
constexpr int kPadY = 12;
constexpr int kGap = 6;
constexpr int kClipSize = 16;

// Measuring and painting both take their fonts from here; a font changed in only one of them would
// clip the text or leave a gap.
struct RowFonts {
  QFont title = kitFont(kitTextTheme().bodyLarge, QFont::DemiBold);
  QFont mono = [] {
    QFont font = kitFont(kitTextTheme().bodySmall);
    // Families are tried in this order, and the Monospace hint guides the fallback when none of
    // them is installed.
    font.setFamilies({QStringLiteral("monospace"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Consolas"),
                      QStringLiteral("Courier")});
    font.setStyleHint(QFont::Monospace);
    return font;
  }();
  QFont small = kitFont(kitTextTheme().bodySmall);
  QFont pill = kitFont(kitTextTheme().labelSmall, QFont::DemiBold);
};
const RowFonts &rowFonts() {
  // Built on the first call, when the application already exists as QFont needs, and then kept for
  // the life of the process. All rows share the one set instead of making four fonts each.
  static const RowFonts fonts;
  return fonts;
}

// Joins only the counts above zero. In English, 2 expired and 3 expiring give "2 expired • 3
// expiring soon"; 2 and 0 give "2 expired" with no bullet; two zeros give an empty string.
QString bannerLine(const LicenseExpiringFeed &feed, bool bn) {
  QStringList parts;
  if (feed.expiredCount > 0) {
    parts.append(localizedInt(feed.expiredCount, bn) + trEnBn(bn, QStringLiteral(" expired"), QStringLiteral(" টি মেয়াদোত্তীর্ণ")));
  }
  if (feed.expiringCount > 0) {
    parts.append(localizedInt(feed.expiringCount, bn) +
                 trEnBn(bn, QStringLiteral(" expiring soon"), QStringLiteral(" টি শীঘ্রই শেষ হবে")));
  }
  return parts.join(QStringLiteral(" • "));
}

// Every tone but danger falls to the warning shade, which suffices as showFeed sets only those
// two.
ColorToken subtleOf(ColorToken tone) { return tone == ColorToken::danger ? ColorToken::dangerSubtle : ColorToken::warningSubtle; }

}  // namespace license_docs_screen_detail

namespace ldsd = license_docs_screen_detail;

// Builds the labels first and then calls showFeed with an empty feed, since showFeed writes to the
// icon, title and line. The band keeps its last feed so that a language switch can word it again
// without asking the provider.
LicenseExpiringBanner::LicenseExpiringBanner(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("license-expiring-banner"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(16, 12, 16, 12);
  row->setSpacing(12);
  icon_ = new QLabel(this);
  icon_->setFixedSize(22, 22);
  row->addWidget(icon_, 0, Qt::AlignTop);
  auto *lines = new QVBoxLayout;
  lines->setSpacing(2);
  title_ = new QLabel(trEnBn(bn, QStringLiteral("License renewal due"), QStringLiteral("লাইসেন্স রিনিউ প্রয়োজন")), this);
  title_->setObjectName(QStringLiteral("license-expiring-title"));
  title_->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  title_->setWordWrap(true);
  line_ = new QLabel(this);
  line_->setObjectName(QStringLiteral("license-expiring-line"));
  // Plain text keeps Qt from guessing that the line is rich text.
  line_->setTextFormat(Qt::PlainText);
  line_->setFont(kitFont(kitTextTheme().bodySmall));
  line_->setWordWrap(true);
  lines->addWidget(title_);
  lines->addWidget(line_);
  row->addLayout(lines, 1);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  showFeed(LicenseExpiringFeed{});
  watchLocale(this, [this] {
    title_->setText(trEnBn(this, QStringLiteral("License renewal due"), QStringLiteral("লাইসেন্স রিনিউ প্রয়োজন")));
    // The argument is the member itself, so the assignment inside showFeed changes nothing and
    // only the words are made again.
    showFeed(feed_);
  });
}

// Sets everything that depends on the feed in one place: visibility, tone, icon, text colours and
// wording. The constructor, the provider's watcher and the language watcher all come through here,
// so the parts cannot drift apart.
void LicenseExpiringBanner::showFeed(const LicenseExpiringFeed &feed) {
  feed_ = feed;
  // A band without documents would warn of nothing: it takes no room.
  setVisible(feed.hasWarnings());
  // One expired document outranks any number that are expiring: 1 expired and 4 expiring give
  // danger, 0 and 4 give warning.
  tone_ = feed.expiredCount > 0 ? ColorToken::danger : ColorToken::warning;
  setProperty("tone", int(tone_));
  // The strong shade of the tone reads on its subtle band in both themes.
  const ColorToken ink = tone_ == ColorToken::danger ? ColorToken::dangerStrong : ColorToken::warningStrong;
  icon_->setPixmap(themedIcon(QStringLiteral("calendar-x"), ink, this).pixmap(22, 22));
  bindTextColor(title_, ink);
  bindTextColor(line_, ink);
  line_->setText(ldsd::bannerLine(feed, isBengaliContext(this)));
  // The background is painted from tone_ in paintEvent, so a new tone needs a repaint asked for
  // here, whatever the labels do themselves.
  update();
}

QString LicenseExpiringBanner::line() const { return line_->text(); }

// Fills the band with the subtle shade, then draws a one-pixel line of the full tone along the
// bottom: in a band 60 high that is y = 59. Colours are looked up at each paint rather than
// stored.
void LicenseExpiringBanner::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainter painter(this);
  painter.fillRect(rect(), colors.get(ldsd::subtleOf(tone_)));
  painter.fillRect(QRect(0, height() - 1, width(), 1), colors.get(tone_));
}

// Works out every text once, in the language given by bn. The row keeps neither the document nor
// the language, so it cannot reword itself; showList replaces it instead.
LicenseDocRow::LicenseDocRow(const LicenseDoc &doc, bool bn, std::function<void()> onOpen, QWidget *parent)
    : QWidget(parent),
      title_(licenseDocHeading(doc, bn)),
      typeText_(licenseDocTypeLabel(doc.docType, bn)),
      clip_(doc.hasFile),
      onOpen_(std::move(onOpen)) {
  // A screen reader hears a button named by the document, that opens it as a click does.
  announceAsButton(this, [this] {
    if (onOpen_) onOpen_();
  });
  setObjectName(QStringLiteral("license-row-") + doc.id);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  number_ = trEnBn(bn, QStringLiteral("No."), QStringLiteral("নম্বর")) + QLatin1Char(' ') + doc.docNumber;
  // Without an expiry day both expires_ and chip_ stay empty; sizeHint and paintEvent then leave
  // out the third text line, and no chip is drawn.
  if (doc.expiresAt) {
    expires_ = trEnBn(bn, QStringLiteral("Expires"), QStringLiteral("মেয়াদ শেষ")) + QStringLiteral(": ") +
               licenseDateLabel(*doc.expiresAt, parent ? parent : this);
    chip_ = daysLeftLook(doc.daysToExpiry, bn);
  }
  setAccessibleName(QStringList{title_, number_, expires_}.join(QStringLiteral(", ")));
  // The type and the days left are only painted, not child widgets, so a screen reader learns of
  // them through this description.
  setAccessibleDescription(chip_ ? typeText_ + QStringLiteral(", ") + chip_->text : typeText_);
}

// The taller of text and icon decides, so the type pill, which has no icon, is as high as the
// days-left chip beside it.
int LicenseDocRow::pillHeight() {
  return std::max(QFontMetrics(ldsd::rowFonts().pill).height(), TokenPill::kIconSize) + 2 * TokenPill::kPaddingY;
}

// Padding on both sides plus the text, measured in the same bold font that paintEvent sets before
// drawing the pills.
int LicenseDocRow::pillWidth(const QString &text) {
  return 2 * TokenPill::kPaddingX + QFontMetrics(ldsd::rowFonts().pill).horizontalAdvance(text);
}

// Adds the same parts in the same order as paintEvent. With a pill 20 high, a title of 20 and
// small lines of 16: 24 + 20 + 6 + 20 + 3 + 16 = 89, and an expiry line adds 3 + 16 for 108. A
// line or gap changed in one method has to change in the other.
QSize LicenseDocRow::sizeHint() const {
  const auto &fonts = ldsd::rowFonts();
  const int top = std::max(pillHeight(), ldsd::kClipSize);
  int height = 2 * ldsd::kPadY + top + ldsd::kGap + QFontMetrics(fonts.title).height() + ldsd::kGap / 2 +
               QFontMetrics(fonts.mono).height();
  if (!expires_.isEmpty()) height += ldsd::kGap / 2 + QFontMetrics(fonts.small).height();
  // The vertical size policy is Fixed, so this height is the one the layout gives; 360 is only a
  // preferred width.
  return {360, height};
}

// A row may be squeezed to 200 wide, where its texts are elided, but never below its full height.
QSize LicenseDocRow::minimumSizeHint() const { return {200, sizeHint().height()}; }

void LicenseDocRow::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  const auto &fonts = ldsd::rowFonts();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colors.get(ColorToken::border), 1));
  painter.setBrush(colors.get(ColorToken::surface));
  // The half-pixel inset puts the one-pixel pen in the middle of the edge pixels, so the border
  // stays sharp and inside the widget.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  // The type pill at the start, the days-left chip at the far end with the clip before it: painted, as a
  // hundred rows of pill widgets were most of the list's first frame.
  const int pill = pillHeight();
  const int top = std::max(pill, ldsd::kClipSize);
  // Pills and clip are centred in a strip as high as the taller of them: with a pill of 20 and a
  // clip of 16, the pill starts at y = 12 and the clip at y = 14.
  const int pillTop = ldsd::kPadY + (top - pill) / 2;
  painter.setFont(fonts.pill);
  // The free right edge, moved left past each item drawn plus a gap of 8. In a row 360 wide it
  // starts at 344; a chip of 80 sits at 264 and leaves 256; the clip sits at 240 and leaves 232.
  // The chip has to come before the clip for this to hold.
  int right = width() - ldsd::kPadX;
  if (chip_) {
    const int chipWidth = pillWidth(chip_->text);
    TokenPill::paint(painter, QRect(right - chipWidth, pillTop, chipWidth, pill), daysLeftChipLook(chip_->tone), chip_->text, this);
    right -= chipWidth + 8;
  }
  if (clip_) {
    const QIcon clip = themedIcon(QStringLiteral("paperclip"), ColorToken::fgMuted, this);
    clip.paint(&painter, QRect(right - ldsd::kClipSize, ldsd::kPadY + (top - ldsd::kClipSize) / 2, ldsd::kClipSize, ldsd::kClipSize));
    right -= ldsd::kClipSize + 8;
  }
  // The type pill takes its natural width or what is left, 232 - 16 = 216 in that row. The floor
  // of 40 keeps the width from reaching zero or going negative in a narrow row.
  const int typeWidth = std::min(pillWidth(typeText_), std::max(40, right - ldsd::kPadX));
  TokenPill::paint(painter, QRect(ldsd::kPadX, pillTop, typeWidth, pill),
                   TokenPill::Look{QString(), ColorToken::accent, ColorToken::accentSubtle}, typeText_, this);
  int y = ldsd::kPadY + top + ldsd::kGap;
  const int textWidth = width() - 2 * ldsd::kPadX;
  // Draws one elided line and moves y down past it. Since y is captured by reference, the order of
  // the calls is the order on screen.
  const auto line = [&](const QString &text, const QFont &font, ColorToken tone, int gapAfter) {
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(readableTextColor(colors, tone));
    painter.drawText(QRect(ldsd::kPadX, y, textWidth, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(text, Qt::ElideRight, textWidth));
    y += metrics.height() + gapAfter;
  };
  line(title_, fonts.title, ColorToken::fg, ldsd::kGap / 2);
  line(number_, fonts.mono, ColorToken::fgMuted, ldsd::kGap / 2);
  // The same test as in sizeHint; if the two differed, this line would fall outside the row or
  // leave an empty strip.
  if (!expires_.isEmpty()) line(expires_, fonts.small, ColorToken::fgMuted, 0);
}

// Opens on release, and only when the pointer is still inside, so a press can be called off by
// sliding away. The callback runs last, and nothing touches the row after it.
void LicenseDocRow::mouseReleaseEvent(QMouseEvent *event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onOpen_) onOpen_();
}

// Lays out header, band, chips and list from top to bottom, and registers the watchers at the end
// because their callbacks use banner_, chips_, body_ and mockPill_.
LicenseDocsScreen::LicenseDocsScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("license-docs-screen"));
  const bool bn = isBengaliContext(parent ? parent : this);
  // Guards the refresh callback handed to the body: it turns null once the screen is destroyed,
  // and the callback then does nothing.
  const QPointer<LicenseDocsScreen> self(this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  mockPill_ = new StatusPill(ConnectionStatus::mock, this);
  mockPill_->setObjectName(QStringLiteral("license-docs-mock-pill"));
  mockPill_->setVisible(false);
  QToolButton *back = licenseBackButton(router, QStringLiteral("/home/compliance"), QStringLiteral("license-docs-back"), this);
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("License documents"), QStringLiteral("লাইসেন্স ডকুমেন্ট")), QString(),
                                        {mockPill_}, back, this);
  outer->addWidget(header);

  banner_ = new LicenseExpiringBanner(this);
  outer->addWidget(banner_);

  auto *chipsArea = new QScrollArea(this);
  chipsArea->setObjectName(QStringLiteral("license-filter-bar"));
  chipsArea->setFrameShape(QFrame::NoFrame);
  chipsArea->setWidgetResizable(true);
  chipsArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chipsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  chipsArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto *chipsHolder = new TonePanel(ColorToken::bg, std::nullopt, 0, chipsArea);
  auto *chipsRow = new QHBoxLayout(chipsHolder);
  chipsRow->setContentsMargins(16, 10, 16, 6);
  chipsRow->setSpacing(8);
  // A click only stores the filter, here an empty optional for no type; showFilter marks the chip
  // when the provider reports it. The provider thus stays the one source of which chip is
  // selected.
  auto *all = new FilterChip(trEnBn(bn, QStringLiteral("All"), QStringLiteral("সকল")), false, [this] {
    container_.set(licenseDocsFilterProvider, std::optional<LicenseDocType>());
  }, chipsHolder);
  all->setObjectName(QStringLiteral("license-filter-all"));
  // "All" has to be first in chips_: showFilter and the language watcher find the chip of type i
  // at i + 1.
  chips_.append(all);
  chipsRow->addWidget(all);
  for (const LicenseDocType type : licenseDocTypes()) {
    auto *chip = new FilterChip(licenseDocTypeLabel(type, bn), false, [this, type] {
      // Choosing the chosen type again keeps it.
      container_.set(licenseDocsFilterProvider, std::optional<LicenseDocType>(type));
    }, chipsHolder);
    // Named by the wire name, which takes no language, so the object name stays the same when the
    // label is translated.
    chip->setObjectName(QStringLiteral("license-filter-") + licenseDocTypeWireName(type));
    chips_.append(chip);
    chipsRow->addWidget(chip);
  }
  chipsRow->addStretch(1);
  chipsArea->setWidget(chipsHolder);
  // The height is the chips' own plus half a horizontal scroll bar, rounded down: chips of 48 and
  // a bar of 14 give 55. It is worked out after the chips are added, as an empty holder would
  // measure too low.
  chipsArea->setFixedHeight(chipsHolder->sizeHint().height() + chipsArea->horizontalScrollBar()->sizeHint().height() / 2);
  outer->addWidget(chipsArea);

  auto *stack = new QWidget(this);
  auto *grid = new QGridLayout(stack);
  grid->setContentsMargins(0, 0, 0, 0);
  body_ = new RegisterBody(QStringLiteral("license-docs-body"), [self] {
    if (self) fireAndForget(self->refresh(), QStringLiteral("license-docs-refresh"));
  }, stack);
  body_->showContent(loadingCards(body_));
  // The list and the add button's holder share cell (0, 0), so the button floats over the list
  // instead of taking a strip from it. The holder's bottom right alignment confines it to its
  // corner, leaving the rest of the list open to clicks.
  grid->addWidget(body_, 0, 0);
  add_ = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accentFg, this),
                         trEnBn(bn, QStringLiteral("Add document"), QStringLiteral("যোগ করুন")), stack);
  add_->setObjectName(QStringLiteral("license-docs-add-fab"));
  add_->setProperty("variant", QStringLiteral("filled"));
  add_->setMinimumHeight(48);
  add_->setCursor(Qt::PointingHandCursor);
  connect(add_, &QPushButton::clicked, this, [this] { pushLater(router_, QStringLiteral("/home/compliance/licenses/new")); });
  auto *corner = new QHBoxLayout;
  corner->setContentsMargins(16, 16, 16, 16);
  corner->addStretch(1);
  corner->addWidget(add_);
  auto *holder = new QWidget(stack);
  // Setting the layout moves add_ from stack to holder, so add_->parentWidget() is the holder from
  // here on; showList relies on that when it raises the button.
  holder->setLayout(corner);
  holder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  grid->addWidget(holder, 0, 0, Qt::AlignBottom | Qt::AlignRight);
  outer->addWidget(stack, 1);

  watch(this, container_, licenseDocsFilterProvider, [this](const std::optional<LicenseDocType> &type) { showFilter(type); });
  watch(this, container_, licenseExpiringProvider, [this](const AsyncValue<LicenseExpiringSnapshot> &value) {
    // While it loads and after a failure the feed counts as empty: the band hides rather than warn wrongly.
    banner_->showFeed(value.hasValue() && !value.hasError() ? value.value() : LicenseExpiringFeed{});
  });
  watch(this, container_, licenseDocsListProvider, [this](const AsyncValue<LicenseDocsSnapshot> &value) { showList(value); });
  // A language switched while the list is open: its title, chips and rows turn to it with the filter kept and
  // the list where it was scrolled, nothing asked of the server again.
  watchLocale(this, [this, header] {
    // The language is asked afresh, since bn above holds the one from construction. The band is
    // not handled here because it watches the language itself.
    const bool now = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(now, QStringLiteral("License documents"), QStringLiteral("লাইসেন্স ডকুমেন্ট")));
    chips_[0]->setText(trEnBn(now, QStringLiteral("All"), QStringLiteral("সকল")));
    for (int i = 0; i < licenseDocTypes().size(); ++i) chips_[i + 1]->setText(licenseDocTypeLabel(licenseDocTypes()[i], now));
    add_->setText(trEnBn(now, QStringLiteral("Add document"), QStringLiteral("যোগ করুন")));
    // Read before showList replaces the rows, and put back afterwards on the newly found scroll
    // area, as the earlier one may be gone with the old content.
    const int scrolled = scrollPlaceOf(scrollAreaOf(body_));
    showList(container_.read(licenseDocsListProvider));
    restoreScrollPlace(scrollAreaOf(body_), scrolled);
  });
}

// Six placeholder cards, used in the constructor and by showList while there is no data yet. Each
// is 14 + 18 + 8 + 14 + 8 + 12 + 14 = 88 high, and the stretch below keeps them at the top.
QWidget *LicenseDocsScreen::loadingCards(QWidget *parent) const {
  auto *holder = new QWidget(parent);
  holder->setObjectName(QStringLiteral("license-docs-loading"));
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(8);
  for (int i = 0; i < 6; ++i) {
    auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, holder);
    auto *bars = new QVBoxLayout(card);
    bars->setContentsMargins(16, 14, 16, 14);
    bars->setSpacing(8);
    bars->addWidget(new Skeleton(90, 18, 8, card));
    bars->addWidget(new Skeleton(180, 14, 8, card));
    bars->addWidget(new Skeleton(120, 12, 8, card));
    column->addWidget(card);
  }
  column->addStretch(1);
  return holder;
}

// Sets every chip anew, so the one chosen before is cleared. An empty optional equals no type,
// which leaves "All" alone selected; the type at position 2 selects chips_[3].
void LicenseDocsScreen::showFilter(const std::optional<LicenseDocType> &type) {
  chips_[0]->setSelectedChip(!type);
  for (int i = 0; i < licenseDocTypes().size(); ++i) chips_[i + 1]->setSelectedChip(type == licenseDocTypes()[i]);
}

// Picks one of four outcomes: a settled failure, still waiting, an empty list, or rows. The body's
// content is replaced whole rather than patched, so it can be called again with the same value, as
// a language switch does.
void LicenseDocsScreen::showList(const AsyncValue<LicenseDocsSnapshot> &value) {
  const bool bn = isBengaliContext(this);
  // A value can carry data and an error at once; data next to an error does not count as loaded.
  const bool loaded = value.hasValue() && !value.hasError();
  mockPill_->setVisible(loaded && value.value().isMock);
  // An error that is already being retried is not shown again. It falls through to the waiting
  // branch, which puts up the loading cards if there is no data and otherwise leaves the body as
  // it is.
  if (value.hasError() && !value.isLoading()) {
    // Retry invalidates only the list provider, and the outcome comes back here through the
    // watcher.
    EmptyState *failed = loadFailedBlock(QStringLiteral("license-docs-error"), bn,
                                         {trEnBn(bn, QStringLiteral("Couldn't load documents"), QStringLiteral("লোড করা যায়নি")),
                                          trEnBn(bn, QStringLiteral("Check your connection and try again."),
                                                 QStringLiteral("সংযোগ পরীক্ষা করে আবার চেষ্টা করুন।")),
                                          [this] { container_.invalidate(licenseDocsListProvider); },
                                          trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"))},
                                         body_);
    // The block may come without a button, hence the test.
    if (QPushButton *retry = failed->actionButton()) retry->setObjectName(QStringLiteral("license-docs-retry"));
    failed->setContentsMargins(16, 48, 16, 16);
    body_->showContent(failed);
    return;
  }
  if (!loaded) {
    // A reload after a bump keeps the rows that show until the new page comes.
    if (!value.hasValue()) body_->showContent(loadingCards(body_));
    return;
  }
  // Refers into value without a copy, which holds until this call returns. The rows keep their own
  // texts, so they do not depend on it afterwards.
  const QList<LicenseDoc> &docs = value.value().page.items;
  if (docs.isEmpty()) {
    QWidget *empty = body_->emptyPanel(
        QStringLiteral("folder2-open"), trEnBn(bn, QStringLiteral("No license documents"), QStringLiteral("কোনো লাইসেন্স ডকুমেন্ট নেই")),
        trEnBn(bn, QStringLiteral("Add your drug license, trade license, BIN/TIN, or NCD permit — you'll be reminded before they expire."),
               QStringLiteral("ড্রাগ লাইসেন্স, ট্রেড লাইসেন্স, বিআইএন/টিআইএন বা এনসিডি পারমিট যোগ করুন — মেয়াদ শেষের আগে মনে করিয়ে দেওয়া হবে।")));
    if (auto *panel = empty->findChild<EmptyState *>()) panel->setObjectName(QStringLiteral("license-docs-empty"));
    body_->showContent(empty);
    return;
  }
  QList<QWidget *> rows;
  rows.reserve(docs.size());
  for (const LicenseDoc &doc : docs) {
    // Built for each row and captured by value, because doc is only a loop reference and the click
    // comes long after the loop has ended.
    const QString target = QStringLiteral("/home/compliance/licenses/") + doc.id;
    rows.append(new LicenseDocRow(doc, bn, [this, target] { pushLater(router_, target); }, body_));
  }
  body_->showContent(body_->rowList(rows, 80));
  // Brings the button's holder to the front of its siblings, so that the list sharing its cell
  // cannot cover it.
  add_->parentWidget()->raise();
}

// Bumps the cache before reading, so the wait is for the reload and not for the page already held.
// The rows themselves arrive through the list watcher; this task only tells its caller when
// loading has ended.
QCoro::Task<void> LicenseDocsScreen::refresh() {
  // Taken out of the member before the wait, so the coroutine need not reach through a screen that
  // may be closed by the time it resumes. The container has to outlive the task.
  ProviderContainer &container = container_;
  bumpLicenseDocsCache(container);
  // A failed load ends here, so the caller, which does not wait for a result, sees the task finish
  // normally.
  try {
    co_await readFuture(container, licenseDocsListProvider);
  } catch (...) {
    // The list shows the failure.
  }
}

}  // namespace tavro
