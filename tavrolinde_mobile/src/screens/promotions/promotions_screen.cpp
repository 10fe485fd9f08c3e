/*
 * Shows promotions as cards to an owner or admin, who can filter, create, edit, pause, resume and
 * end them, and a refusal to other roles. followList watches the list for the chosen status and
 * passes its values to showList, which rebuilds the content as an error, a spinner, an empty
 * notice or cards made by cardFor as the view needs them. The buttons start coroutines that, after
 * a success, call bump rather than change a card, so new data comes in through the watch. Those
 * coroutines test a QPointer after waiting, because the screen may be gone by then.
 */
#include "tavrolinde_mobile/src/screens/promotions/promotions_screen_p.h"

#include "tavrolinde_mobile/src/widgets/license_doc_views.h"
#include "tavrolinde_mobile/src/widgets/expense_widgets.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_mobile/src/screens/promotions/promotion_form_sheet.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/detail_dialogs.h"
#include "tavrolinde_mobile/src/widgets/help_action.h"
#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_mobile/src/widgets/painted_text_block.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/focus_ring.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace tavro {

namespace promotions_screen_detail {

// Rethrows the stored exception because its type can only be told by catching it. The pointer must
// not be null; showList calls this only for a value that has an error. A thrown object that is
// neither an API failure nor a std::exception gives an empty string.
QString promotionsFailureText(const std::exception_ptr &error) {
  try {
    std::rethrow_exception(error);
  } catch (const PromotionsApiException &failure) {
    return failure.message();
  } catch (const std::exception &fault) {
    return QString::fromUtf8(fault.what());
  } catch (...) {
  }
  return QString();
}

// No status and an unknown status both read "All", which suits the filter chip but not a card.
// cardFor therefore passes one of the three known words and never the raw status.
QString statusLabel(const std::optional<QString> &status, bool bn) {
  if (status == QStringLiteral("active")) return trEnBn(bn, QStringLiteral("Active"), QStringLiteral("চালু"));
  if (status == QStringLiteral("paused")) return trEnBn(bn, QStringLiteral("Paused"), QStringLiteral("বিরতিতে"));
  if (status == QStringLiteral("ended")) return trEnBn(bn, QStringLiteral("Ended"), QStringLiteral("শেষ"));
  return trEnBn(bn, QStringLiteral("All"), QStringLiteral("সব"));
}

// For example, 18:00 UTC on 4 May is already 00:00 on 5 May in Dhaka, so both languages show 5
// May.
QString validityText(qint64 epochMs, bool bn) {
  const QLocale locale(bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD"));
  // The Dhaka day, as the form picks it: the machine's own zone showed a promotion starting at midnight in
  // Dhaka on the day before wherever the clock is not on Dhaka time.
  return locale.toString(promotionDhakaDate(epochMs), QStringLiteral("d MMM yyyy"));
}

}  // namespace promotions_screen_detail

namespace psd = promotions_screen_detail;

namespace {
constexpr int kTextButtonPadding = 12;  // the theme's text buttons' room either side of their words
constexpr int kGlyph = 16;
constexpr int kFactGap = 6;
}  // namespace

PromotionCardAction::PromotionCardAction(const QString &label, QWidget *parent) : QAbstractButton(parent) {
  setText(label);
  // The theme's text buttons are a medium weight of the font around them.
  QFont medium = font();
  medium.setWeight(QFont::Weight(ComponentMetrics{}.textButtonLabelWeight));
  setFont(medium);
  setFixedHeight(kHeight);
  // Horizontally the size hint is the least width, so a crowded row cannot squeeze the button
  // below its words, though it may grow. The height stays fixed.
  setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed, QSizePolicy::PushButton));
  // Makes Qt repaint the button when the pointer enters or leaves; paintEvent reads underMouse()
  // for the hover fill and would otherwise show it late.
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::PointingHandCursor);
  repaintOnThemeChange(this);
}

// Measures the text once and keeps the result, as layouts ask for the hint often. Words 40 pixels
// wide give 40 + 2 * 12 = 64. The text is set only in the constructor, so a font change is the one
// event that clears the kept size.
QSize PromotionCardAction::sizeHint() const {
  if (!hint_.isValid()) hint_ = QSize(fontMetrics().size(Qt::TextShowMnemonic, text()).width() + 2 * kTextButtonPadding, kHeight);
  return hint_;
}

void PromotionCardAction::changeEvent(QEvent *event) {
  if (event->type() == QEvent::FontChange) {
    // A default QSize is invalid, which is what sizeHint tests before measuring again.
    // updateGeometry then makes the layout ask for the new hint.
    hint_ = QSize();
    updateGeometry();
  }
  QAbstractButton::changeEvent(event);
}

// Paints from back to front: the hover fill, the focus ring, then the words. Colours are looked up
// at each paint, so the repaint on a theme change is enough to restyle the button.
void PromotionCardAction::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainter painter(this);
  const int radius = ComponentMetrics{}.buttonRadius;
  if (isEnabled() && underMouse()) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.get(ColorToken::accentSubtle));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
  }
  paintFocusRing(painter, this, QRectF(rect()), radius);
  // The hover fill switched the pen off, so it has to be set again before the words are drawn. A
  // disabled button gets the subtle tone and, by the test above, no fill.
  painter.setPen(colors.get(isEnabled() ? ColorToken::accent : ColorToken::fgSubtle));
  painter.setFont(font());
  painter.drawText(rect().adjusted(kTextButtonPadding, 0, -kTextButtonPadding, 0), Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

// The match is exact and case-sensitive. A missing role, as when nobody is signed in, gives false.
bool canSeePromotions(const std::optional<QString> &role) {
  return role == QStringLiteral("owner") || role == QStringLiteral("admin");
}

// A fixed discount is formatted as money with decimals and named per unit; any other type is read
// as a percent held in basis points. The percent's digits stay Latin in both languages, because
// QString::number ignores the locale.
QString promotionDiscountLabel(const PromotionAdmin &promotion, bool bengali) {
  if (promotion.discountType == QLatin1String("fixed")) {
    MoneyFormatOptions options;
    options.locale = bengali ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
    options.showDecimal = true;
    return Money(promotion.discountValue).format(options) + trEnBn(bengali, QStringLiteral(" off/unit"), QStringLiteral(" ছাড়/একক"));
  }
  // Tenths of a percent, halves away from zero: 1225 basis points read 12.3.
  const qint64 value = promotion.discountValue;
  // Integer division drops the remainder toward zero, so 5 is added with the value's own sign
  // first: 1225 becomes 1230 / 10 = 123, and -1225 becomes -123.
  const qint64 tenths = (value >= 0 ? value + 5 : value - 5) / 10;
  const qint64 magnitude = tenths < 0 ? -tenths : tenths;
  // The sign is written apart from the digits, taken from the rounded tenths and not from the
  // value, so -3 rounds to 0 and reads "0" without a minus.
  QString number = (tenths < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 10);
  // A decimal is shown only if it is not zero after rounding: 1500 reads 15, and 1004 rounds to
  // 100 tenths and reads 10 rather than 10.0.
  if (value % 100 != 0 && magnitude % 10 != 0) number += u'.' + QString::number(magnitude % 10);
  return number + trEnBn(bengali, QStringLiteral("% off"), QStringLiteral("% ছাড়"));
}

// The name falls back from the display name to the raw scope value and then to a dash, with empty
// strings treated as missing. A scope type other than product or category reads as the whole
// store, even where a name is present.
QString promotionScopeLabel(const PromotionAdmin &promotion, BusinessVertical vertical, bool bengali) {
  const QString named = promotion.scopeDisplayName && !promotion.scopeDisplayName->isEmpty() ? *promotion.scopeDisplayName
                        : promotion.scopeValue && !promotion.scopeValue->isEmpty()           ? *promotion.scopeValue
                                                                                             : QStringLiteral("—");
  if (promotion.scopeType == QLatin1String("product")) return trEnBn(bengali, QStringLiteral("Product: "), QStringLiteral("পণ্য: ")) + named;
  if (promotion.scopeType == QLatin1String("category")) {
    const QString kind = vertical == BusinessVertical::virarozi ? trEnBn(bengali, QStringLiteral("Category"), QStringLiteral("শ্রেণি"))
                                                                : trEnBn(bengali, QStringLiteral("Brand"), QStringLiteral("ব্র্যান্ড"));
    return kind + QStringLiteral(": ") + named;
  }
  return trEnBn(bengali, QStringLiteral("Whole store"), QStringLiteral("পুরো দোকান"));
}

// The role is read once here and not watched. A refused user gets only the header and the refusal:
// the constructor returns before the list, the chips and the data watches are made, so nothing is
// loaded for them.
PromotionsScreen::PromotionsScreen(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("promotions-screen"));
  bengali_ = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  const auto titled = [this](BusinessPageHeader *header) {
    header->titleLabel()->setText(trEnBn(bengali_, QStringLiteral("Promotions"), QStringLiteral("প্রমোশন")));
  };

  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (!canSeePromotions(user ? std::optional<QString>(user->role) : std::nullopt)) {
    auto *header = new BusinessPageHeader(QString(), QString(), {}, nullptr, this);
    outer->addWidget(header);
    // Builds a new panel at each call in the language then in force, so it serves both the first
    // showing and each later switch.
    const auto denied = [this] {
      EmptyState::Setup setup;
      setup.icon = QStringLiteral("lock");
      setup.title = trEnBn(bengali_, QStringLiteral("You do not have access to promotions"), QStringLiteral("প্রমোশন দেখার অনুমতি আপনার নেই"));
      setup.message = trEnBn(bengali_, QStringLiteral("Ask an owner or admin for access."), QStringLiteral("অনুমতির জন্য মালিক বা অ্যাডমিনকে বলুন।"));
      auto *panel = new EmptyState(setup, this);
      panel->setObjectName(QStringLiteral("promotions-no-access"));
      return panel;
    };
    titled(header);
    QWidget *panel = denied();
    outer->addWidget(panel, 1);
    // A language switched while the refusal shows: it is told again in it.
    watchLocale(this, [this, header, titled, denied, panel]() mutable {
      bengali_ = isBengaliContext(this);
      titled(header);
      QWidget *again = denied();
      // replaceWidget hands back the layout item of the old panel, which the caller owns; deleting
      // it frees the item but not the widget. The old panel is hidden at once and deleted later,
      // and the mutable capture then holds the new one for the next switch.
      delete layout()->replaceWidget(panel, again);
      panel->hide();
      panel->deleteLater();
      panel = again;
    });
    return;
  }
  vertical_ = container_.read(businessTypeProvider);
  auto *header = new BusinessPageHeader(QString(), QString(), {new HelpAction(QStringLiteral("promotions"), this)}, nullptr, this);
  outer->addWidget(header);

  auto *body = new QScrollArea(this);
  body->setObjectName(QStringLiteral("promotions-body"));
  body->setWidgetResizable(true);
  body->setFrameShape(QFrame::NoFrame);
  body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *holder = new TonePanel(ColorToken::bg, std::nullopt, 0, body);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(16, 12, 16, 24);
  column->setSpacing(12);
  auto *chips = new QWidget(holder);
  auto *chipsLayout = new FlowLayout(8, 8, chips);
  // The chip callbacks hold this guarded pointer, which turns null when the screen is destroyed,
  // so a late call does nothing.
  const QPointer<PromotionsScreen> self(this);
  for (const std::optional<QString> &status : {std::optional<QString>(), std::optional<QString>(QStringLiteral("active")),
                                               std::optional<QString>(QStringLiteral("paused")), std::optional<QString>(QStringLiteral("ended"))}) {
    // The chip without a status is the "all" chip and starts selected. Texts are left empty here
    // and filled by tell below.
    auto *chip = new FilterChip(QString(), !status, [self, status] {
      if (self) self->setStatusFilter(status);
    }, chips);
    // The end of the object name is also the chip's key: setStatusFilter compares it to find the
    // chip to select and tell cuts the status out of it, so the prefix has to stay the same in all
    // three places.
    chip->setObjectName(QStringLiteral("promotions-filter-") + status.value_or(QStringLiteral("all")));
    chipsLayout->addWidget(chip);
    chips_.append(chip);
  }
  column->addWidget(chips);
  list_ = new QWidget(holder);
  list_->setObjectName(QStringLiteral("promotions-list"));
  listLayout_ = new QVBoxLayout(list_);
  listLayout_->setContentsMargins(0, 0, 0, 0);
  listLayout_->setSpacing(10);
  column->addWidget(list_);
  column->addStretch(1);
  body->setWidget(holder);
  // The panel paints all that the view shows: with the view and the panel filling their backgrounds too, the
  // content was opaque, and the frame that shows the page painted it twice.
  body->viewport()->setAutoFillBackground(false);
  holder->setAutoFillBackground(false);
  outer->addWidget(body, 1);
  // showList resets this filler on every run, so it is made before the watches below that lead to
  // showList.
  cards_ = new LazyRowFiller(body);

  auto *fab = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accentFg, this), QString(), this);
  fab->setObjectName(QStringLiteral("promotions-create-fab"));
  fab->setProperty("variant", QStringLiteral("filled"));
  fab->setMinimumHeight(48);
  fab->setCursor(Qt::PointingHandCursor);
  connect(fab, &QPushButton::clicked, this, [this] { fireAndForget(openForm(std::nullopt), QStringLiteral("promotions-create")); });
  auto *bottom = new QHBoxLayout;
  bottom->setContentsMargins(16, 8, 16, 16);
  bottom->addStretch(1);
  bottom->addWidget(fab);
  outer->addLayout(bottom);

  // Branch names arrive apart from the promotions. While they are missing or have failed, the map
  // is empty and cards show branch ids; each change redraws the cards already shown. With no cards
  // on show there is no branch to name, so nothing is redrawn.
  watch(this, container_, branchesListProvider(BranchesQuery{}), [this](const AsyncValue<BranchesSnapshot> &value) {
    branchNames_.clear();
    if (value.hasValue() && !value.hasError()) {
      for (const Branch &branch : value.value().branches) branchNames_.insert(branch.id, branch.name);
    }
    if (!shown_.isEmpty()) showList(AsyncValue<QList<PromotionAdmin>>::data(shown_));
  });
  followList();
  const auto tell = [this, titled, header, fab] {
    titled(header);
    for (FilterChip *chip : std::as_const(chips_)) {
      // Cuts the shared prefix off, so "promotions-filter-paused" gives "paused"; "all" is turned
      // back into no status.
      const QString key = chip->objectName().mid(QStringLiteral("promotions-filter-").size());
      chip->setText(psd::statusLabel(key == QLatin1String("all") ? std::nullopt : std::optional<QString>(key), bengali_));
    }
    fab->setText(trEnBn(bengali_, QStringLiteral("Create promotion"), QStringLiteral("প্রমোশন তৈরি করুন")));
  };
  tell();
  // A language switched while the list is open: its texts and cards turn to it on the filter chosen, where
  // the list was scrolled, nothing asked of the server again.
  watchLocale(this, [this, tell, body] {
    bengali_ = isBengaliContext(this);
    tell();
    // The place is taken before showList empties the list, and put back once the cards for the
    // same filter are there again.
    const int place = scrollPlaceOf(body);
    showList(container_.read(promotionsListProvider(status_)));
    restoreScrollPlace(body, place);
  });
}

// The chips are set before the early return, so tapping the chosen chip again still leaves it
// selected, while the running watch is kept.
void PromotionsScreen::setStatusFilter(const std::optional<QString> &status) {
  for (FilterChip *chip : chips_) {
    chip->setSelectedChip(chip->objectName() == QStringLiteral("promotions-filter-") + status.value_or(QStringLiteral("all")));
  }
  if (status == status_) return;
  status_ = status;
  followList();
}

void PromotionsScreen::followList() {
  // The old watch ends before the new one starts; otherwise a late result for the previous filter
  // could replace the list of the present one.
  delete listWatch_;
  listWatch_ = watch(this, container_, promotionsListProvider(status_),
                     [this](const AsyncValue<QList<PromotionAdmin>> &value) { showList(value); });
}

// Rebuilds the whole content from one value. The old widgets, shown_ and the filler are cleared
// first, in every case, because the filler's callback reads shown_ by index and must not run
// against a list that has been emptied or replaced.
void PromotionsScreen::showList(const AsyncValue<QList<PromotionAdmin>> &value) {
  const bool bn = bengali_;
  clearExpenseLayout(listLayout_);
  shown_.clear();
  cards_->reset(0, {});
  const QPointer<PromotionsScreen> self(this);
  // An error counts only once loading is over. During a retry the code goes on to the tests below
  // and shows the earlier data if the value has any, else the spinner.
  if (value.hasError() && !value.isLoading()) {
    listLayout_->addWidget(loadFailedBlock(QStringLiteral("promotions-error"), bn,
                                           {trEnBn(bn, QStringLiteral("Could not load promotions"), QStringLiteral("প্রমোশন লোড করা যায়নি")),
                                            psd::promotionsFailureText(value.error()),
                                            [self] {
                                              if (self) fireAndForget(self->refresh(), QStringLiteral("promotions-refresh"));
                                            }},
                                           list_));
    return;
  }
  if (!value.hasValue()) {
    listLayout_->addWidget(loadingSpinnerBlock(QStringLiteral("promotions-loading"), list_), 0, Qt::AlignHCenter);
    return;
  }
  if (value.value().isEmpty()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("percent");
    setup.title = trEnBn(bn, QStringLiteral("No promotions yet"), QStringLiteral("এখনো কোনো প্রমোশন নেই"));
    setup.message = trEnBn(bn, QStringLiteral("Create your first discount or change the filter."),
                           QStringLiteral("প্রথম ছাড় তৈরি করুন অথবা ফিল্টার বদলান।"));
    listLayout_->addWidget(nothingYetBlock(QStringLiteral("promotions-empty"), std::move(setup), list_));
    return;
  }
  // Filled only for a list with entries, so an empty shown_ means that an error, the spinner or
  // the empty notice is on show. The branch watch relies on this.
  shown_ = value.value();
  // The two glyphs drawn once for all the cards.
  glyphs_.percent = themedIcon(QStringLiteral("percent"), ColorToken::fgMuted, this).pixmap(kGlyph, kGlyph);
  glyphs_.shop = themedIcon(QStringLiteral("shop"), ColorToken::fgMuted, this).pixmap(kGlyph, kGlyph);
  // The cards that fill the view now, the rest as it scrolls.
  cards_->reset(int(shown_.size()), [this](int i) {
    QWidget *card = cardFor(shown_.at(i), list_);
    listLayout_->addWidget(card);
    return card;
  });
}

// A promotion without a branch holds for all of them. An id that is not in the map, or whose name
// is empty, is shown as the id itself, so the row never goes blank.
QString PromotionsScreen::branchLabel(const std::optional<QString> &branchId) const {
  if (!branchId) return trEnBn(bengali_, QStringLiteral("All branches"), QStringLiteral("সব শাখা"));
  const QString name = branchNames_.value(*branchId);
  return name.isEmpty() ? *branchId : name;
}

// Builds one card, with object names that end in the promotion's id. The caller adds it to the
// layout. Language and branch names are read as they stand now, which is why a change in either
// goes through showList again.
QWidget *PromotionsScreen::cardFor(const PromotionAdmin &promotion, QWidget *parent) {
  const bool bn = bengali_;
  const QString id = promotion.id;
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  card->setObjectName(QStringLiteral("promotions-card-") + id);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 12, 12, 10);
  column->setSpacing(6);

  // The name with its status badge, and each fact line with its glyph, are painted by one widget apiece: a
  // card of seven labels, two glyph labels and a badge panel measured each text several times over while
  // the first screenful was made.
  const bool active = promotion.status == QLatin1String("active");
  const bool paused = promotion.status == QLatin1String("paused");
  const ColorToken badgeBg = active ? ColorToken::successSubtle : paused ? ColorToken::warningSubtle : ColorToken::surfaceSunken;
  const ColorToken badgeFg = active ? ColorToken::successStrong : paused ? ColorToken::warningStrong : ColorToken::fgMuted;
  auto *top = new PaintedTextBlock(card);
  top->setObjectName(QStringLiteral("promo-name-") + id);
  top->addLine(promotion.name, kitFont(kitTextTheme().titleMedium, QFont::DemiBold), ColorToken::fg);
  // The status is mapped to a known word first, because statusLabel would call an unknown one
  // "All".
  top->setTrailing(psd::statusLabel(active ? std::optional<QString>(QStringLiteral("active"))
                                    : paused ? std::optional<QString>(QStringLiteral("paused"))
                                             : std::optional<QString>(QStringLiteral("ended")),
                                    bn),
                   kitFont(kitTextTheme().labelSmall, QFont::DemiBold), badgeFg, Qt::AlignTop, column->spacing());
  top->setTrailingPatch(badgeBg, QMargins(8, 2, 8, 2), 8);
  column->addWidget(top);

  const QFont factFont = kitFont(kitTextTheme().bodyMedium);
  const auto fact = [&](const QPixmap &glyph, const QString &key, const QString &text, const QFont &font, ColorToken tone) {
    auto *line = new PaintedTextBlock(card);
    line->setObjectName(key + id);
    // The text starts 16 + 6 = 22 pixels in: the glyph and the gap after it.
    line->setLeading(glyph, kGlyph + kFactGap, Qt::AlignVCenter);
    line->addLine(text, font, tone, false);
    return line;
  };
  auto *discountRow = new QHBoxLayout;
  discountRow->setSpacing(kFactGap);
  discountRow->addWidget(fact(glyphs_.percent, QStringLiteral("promotions-discount-"), promotionDiscountLabel(promotion, bn),
                              kitFont(kitTextTheme().bodyMedium, QFont::Bold), ColorToken::fg));
  auto *scope = new PaintedTextBlock(card);
  scope->setObjectName(QStringLiteral("promotions-scope-") + id);
  scope->addLine(promotionScopeLabel(promotion, vertical_, bn), factFont, ColorToken::fgMuted, false);
  // A set minimum takes the place of the widget's own, so a long scope name can be narrowed to 40
  // pixels instead of widening the card; the stretch gives it the spare width of the row.
  scope->setMinimumWidth(40);
  discountRow->addWidget(scope, 1);
  column->addLayout(discountRow);
  auto *branchRow = new QHBoxLayout;
  branchRow->addWidget(fact(glyphs_.shop, QStringLiteral("promotions-branch-"), branchLabel(promotion.branchId), factFont, ColorToken::fg));
  branchRow->addStretch(1);
  column->addLayout(branchRow);
  auto *dates = new PaintedTextBlock(card);
  dates->addLine(psd::validityText(promotion.startsAt, bn) + QStringLiteral(" – ") + psd::validityText(promotion.endsAt, bn),
                 kitFont(kitTextTheme().bodySmall), ColorToken::fgMuted, false);
  dates->setObjectName(QStringLiteral("promotions-dates-") + id);

  // The dates share the last row with the actions, so the card ends below them.
  auto *actions = new QHBoxLayout;
  actions->addWidget(dates);
  actions->addStretch(1);
  const QPointer<PromotionsScreen> self(this);
  // Adds one button to the right of the dates, in the order of the calls below. The callbacks
  // capture their own copy of the promotion, since showList may clear shown_ while the work of a
  // click is still waiting.
  const auto action = [&](const QString &key, const QString &label, std::function<void()> run) {
    // Held to the card's action height: at the theme's full button height the words stood in a band of
    // empty card above and below them.
    auto *button = new PromotionCardAction(label, card);
    button->setObjectName(key + id);
    connect(button, &QAbstractButton::clicked, this, std::move(run));
    actions->addWidget(button);
  };
  // An active card offers Pause, Edit and End, a paused one Resume, Edit and End, and an ended one
  // only Resume, so an ended promotion has to be resumed before it can be edited.
  const bool ended = !active && !paused;
  if (active) {
    action(QStringLiteral("promo-pause-"), trEnBn(bn, QStringLiteral("Pause"), QStringLiteral("বিরতি")), [self, promotion] {
      if (self) fireAndForget(self->setStatus(promotion, QStringLiteral("paused")), QStringLiteral("promotions-pause"));
    });
  } else {
    action(QStringLiteral("promo-resume-"), trEnBn(bn, QStringLiteral("Resume"), QStringLiteral("আবার চালু")), [self, promotion] {
      if (self) fireAndForget(self->setStatus(promotion, QStringLiteral("active")), QStringLiteral("promotions-resume"));
    });
  }
  if (!ended) {
    action(QStringLiteral("promo-edit-"), trEnBn(bn, QStringLiteral("Edit"), QStringLiteral("সম্পাদনা")), [self, promotion] {
      if (self) fireAndForget(self->openForm(promotion), QStringLiteral("promotions-edit"));
    });
    action(QStringLiteral("promo-end-"), trEnBn(bn, QStringLiteral("End"), QStringLiteral("শেষ করুন")), [self, promotion] {
      if (self) fireAndForget(self->confirmEnd(promotion), QStringLiteral("promotions-end"));
    });
  }
  column->addLayout(actions);
  return card;
}

// Raises a shared counter by one; only the change matters, not the number. Save, pause, resume,
// end and refresh all come through here, and shown_ itself is changed nowhere but in showList.
void PromotionsScreen::bump() { container_.set(promotionsRefreshProvider, container_.read(promotionsRefreshProvider) + 1); }

QCoro::Task<void> PromotionsScreen::refresh() {
  // The container and the status are held in locals, so nothing of the screen is used after the
  // wait and no guard is needed. The wait also stays on the status asked for if the filter changes
  // meanwhile.
  ProviderContainer &container = container_;
  const std::optional<QString> status = status_;
  bump();
  try {
    co_await readFuture(container, promotionsListProvider(status));
  } catch (...) {
    // The list shows it.
  }
}

// No promotion means create, a promotion means edit. Only an answer of true raises the counter;
// false and no answer leave the list alone. The guard is tested first, as the screen may have been
// closed with the form open.
QCoro::Task<void> PromotionsScreen::openForm(std::optional<PromotionAdmin> editing) {
  const QPointer<PromotionsScreen> self(this);
  const std::optional<bool> saved = co_await openPromotionForm(this, container_, std::move(editing));
  if (!self || saved != true) co_return;
  bump();
}

// Takes its arguments by value, so they live in the coroutine across the wait; references could
// dangle once the card that started it is rebuilt. The right to manage is checked before anything
// is sent.
QCoro::Task<void> PromotionsScreen::setStatus(PromotionAdmin promotion, QString status) {
  const QPointer<PromotionsScreen> self(this);
  if (!canManagePromotions(container_)) co_return;
  std::optional<QString> refused;
  try {
    // A false result ends quietly, with no notice and no reload. Only the API's own exception is
    // caught here; others pass on to the caller.
    if (!co_await setPromotionStatus(container_, promotion.id, std::move(status))) co_return;
  } catch (const PromotionsApiException &failure) {
    refused = failure.message();
  }
  // The message was kept aside so that this test comes before the notice, which needs a living
  // screen as its parent.
  if (!self) co_return;
  if (refused) {
    showLicenseNotice(this, trEnBn(bengali_, QStringLiteral("Failed: "), QStringLiteral("ব্যর্থ: ")) + *refused, true);
    co_return;
  }
  bump();
}

QCoro::Task<void> PromotionsScreen::confirmEnd(PromotionAdmin promotion) {
  const QPointer<PromotionsScreen> self(this);
  // The language is fixed at the start, so a failure notice is in the same language as the dialog
  // that was answered.
  const bool bn = bengali_;
  DetailConfirmSetup setup;
  setup.key = QStringLiteral("promotions-end-dialog");
  setup.title = trEnBn(bn, QStringLiteral("End this promotion?"), QStringLiteral("এই প্রমোশন শেষ করবেন?"));
  setup.text = trEnBn(bn, QStringLiteral("This ends the promotion. You can re-activate it later."),
                      QStringLiteral("এতে প্রমোশনটি শেষ হবে। পরে আবার চালু করতে পারবেন।"));
  setup.cancelLabel = trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
  setup.confirmLabel = trEnBn(bn, QStringLiteral("End"), QStringLiteral("শেষ করুন"));
  setup.confirmKey = QStringLiteral("promotions-end-confirm");
  setup.filled = true;
  const std::optional<bool> answer = co_await askDetailConfirm(this, std::move(setup));
  // Closing the dialog without an answer counts as a no, the same as Cancel.
  if (!self || answer != true) co_return;
  // Checked after the dialog and not before it, because the user's rights may change while it
  // stands open.
  if (!canManagePromotions(container_)) co_return;
  std::optional<QString> refused;
  try {
    if (!co_await endPromotion(container_, promotion.id)) co_return;
  } catch (const PromotionsApiException &failure) {
    refused = failure.message();
  }
  if (!self) co_return;
  if (refused) {
    showLicenseNotice(this, trEnBn(bn, QStringLiteral("Failed: "), QStringLiteral("ব্যর্থ: ")) + *refused, true);
    co_return;
  }
  bump();
}

void PromotionsScreen::keyPressEvent(QKeyEvent *event) {
  // The refusal page makes no list, so there F5 does nothing special and goes to the base class
  // like other keys, which lets a parent widget handle it.
  if (event->key() == Qt::Key_F5 && list_) {
    fireAndForget(refresh(), QStringLiteral("promotions-refresh"));
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
