/*
 * Turns the compliance summary and the active recalls into one scrolling page of figures, cards
 * and notices. The tab keeps the latest async value of both; showSummary and showRecalls store
 * theirs and then rebuild the whole page, so nothing is patched in place. The summary decides
 * whether the page shows an error, placeholders or content, while the recalls have the same states
 * inside their own card. The license vault card stands apart: it watches its provider itself and
 * redraws on its own. The figures are placed by hand by a grid that is their sibling, not their
 * parent, so that grid has to follow its own moves as well as its resizes.
 */
#include "tavrolinde_mobile/src/screens/compliance/summary_tab.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"
#include "tavrolinde_mobile/src/screens/compliance/summary_tab_p.h"

#include "tavrolinde_mobile/src/util/strings.h"

#include "tavrolinde_mobile/src/screens/compliance/register_sheet_widgets_p.h"
#include "tavrolinde_mobile/src/state/license_docs.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/expiry_rules.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/kpi_card.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace summary_tab_detail {

// Turns word wrap on for the label it returns. A caller that needs a single line has to switch it
// off again, as the expiry dates do.
QLabel *text(const QString &content, const TextStyle &style, ColorToken tone, QWidget *parent,
             std::optional<int> weight = std::nullopt) {
  QLabel *label = plainTextLabel(content, style, tone, parent, weight);
  label->setWordWrap(true);
  return label;
}

TonePanel *card(const QString &key, QWidget *parent) {
  auto *panel = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  panel->setObjectName(key);
  return panel;
}

// The 40-point circle in a subtle colour with a 20-point icon in the tone.
TonePanel *iconCircle(const QString &icon, ColorToken tone, ColorToken fill, QWidget *parent, QLabel **glyph = nullptr) {
  // The 20 is half of the fixed 40-point side, which makes the panel round. If one changes, the
  // other has to follow.
  auto *circle = new TonePanel(fill, std::nullopt, 20, parent);
  circle->setFixedSize(40, 40);
  auto *layout = new QVBoxLayout(circle);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *label = new QLabel(circle);
  label->setAlignment(Qt::AlignCenter);
  label->setPixmap(themedIcon(icon, tone, parent).pixmap(20, 20));
  layout->addWidget(label);
  if (glyph) *glyph = label;
  return circle;
}

// The labels belong to `parent`, but the returned layout has no owner until the caller adds it to
// a layout of that same widget. The title has the stretch, so it wraps in the room left beside the
// 18-point icon.
QHBoxLayout *cardHeader(const QString &icon, ColorToken tone, const QString &title, QWidget *parent) {
  auto *row = new QHBoxLayout;
  row->setSpacing(8);
  auto *glyph = new QLabel(parent);
  glyph->setPixmap(themedIcon(icon, tone, parent).pixmap(18, 18));
  row->addWidget(glyph);
  row->addWidget(text(title, kitTextTheme().titleSmall, ColorToken::fg, parent, QFont::DemiBold), 1);
  return row;
}

// No value and an empty name count as the same thing, nobody on duty. `missing` then drives the
// icon, both colours, the name line and the extra sentence, so they can't disagree; it also guards
// the dereference of `pharmacist` further down.
QWidget *pharmacistCard(const std::optional<QString> &pharmacist, QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  const bool missing = !pharmacist || pharmacist->isEmpty();
  TonePanel *panel = card(QStringLiteral("compliance-pharmacist-card"), parent);
  auto *row = new QHBoxLayout(panel);
  row->setContentsMargins(16, 16, 16, 16);
  row->setSpacing(12);
  const ColorToken tone = missing ? ColorToken::danger : ColorToken::success;
  row->addWidget(iconCircle(missing ? QStringLiteral("exclamation-triangle") : QStringLiteral("shield-check"), tone,
                            missing ? ColorToken::dangerSubtle : ColorToken::successSubtle, panel),
                 0, Qt::AlignTop);
  auto *lines = new QVBoxLayout;
  lines->setSpacing(2);
  lines->addWidget(text(trEnBn(bn, QStringLiteral("Pharmacist on duty"), QStringLiteral("ডিউটিতে ফার্মাসিস্ট")),
                        kitTextTheme().labelSmall, ColorToken::fgMuted, panel, QFont::Medium));
  // A long name is held to one line here, unlike the wrapped texts around it.
  auto *name = new LineCappedLabel(1, missing ? ColorToken::danger : ColorToken::fg, panel);
  name->setObjectName(QStringLiteral("compliance-pharmacist-name"));
  name->setFont(kitFont(kitTextTheme().bodyLarge, QFont::DemiBold));
  name->setText(missing ? trEnBn(bn, QStringLiteral("No pharmacist signed in"), QStringLiteral("কোনো ফার্মাসিস্ট সাইন ইন নেই"))
                        : *pharmacist);
  lines->addWidget(name);
  if (missing) {
    QLabel *blocked = text(trEnBn(bn, QStringLiteral("Class A/B dispensing is blocked until a Grade-A pharmacist signs in."),
                                  QStringLiteral("গ্রেড-এ ফার্মাসিস্ট সাইন ইন না করা পর্যন্ত ক্লাস এ/বি ডিসপেন্স ব্লক থাকবে।")),
                           kitTextTheme().bodySmall, ColorToken::fgMuted, panel);
    blocked->setObjectName(QStringLiteral("compliance-pharmacist-blocked"));
    lines->addWidget(blocked);
  }
  row->addLayout(lines, 1);
  return panel;
}

QWidget *licenseAlertsCard(const QList<LicenseAlert> &alerts, const QDateTime &now, QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  TonePanel *panel = card(QStringLiteral("compliance-license-alerts"), parent);
  auto *column = new QVBoxLayout(panel);
  // The bottom margin is 8, not 16, because a spacing of 8 follows each alert: 8 + 8 gives the
  // same 16 as the other sides.
  column->setContentsMargins(16, 16, 16, 8);
  column->setSpacing(0);
  column->addLayout(cardHeader(QStringLiteral("exclamation-triangle"), ColorToken::warning,
                               trEnBn(bn, QStringLiteral("License alerts"), QStringLiteral("লাইসেন্স সতর্কতা")), panel));
  column->addSpacing(12);
  for (int i = 0; i < alerts.size(); ++i) {
    const LicenseAlert &alert = alerts[i];
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    QLabel *what = text(alert.docType + QStringLiteral(" • ") + alert.docNo, kitTextTheme().bodyMedium, ColorToken::fg, panel);
    what->setObjectName(QStringLiteral("compliance-license-alert-%1").arg(i));
    row->addWidget(what, 1);
    // The expiry is an instant, a Dhaka midnight: its Dhaka date is shown (its UTC date is the day before),
    // and a licence past the end of that day is marked expired, as the branch page marks it.
    QString expiry = QStringLiteral("—");
    bool expired = false;
    // An expiry of 0 or less means no date: the row keeps "—" in the warning tone and isn't marked
    // expired.
    if (alert.expiresOn > 0) {
      // For example, an expiry of 15 March 00:00 in Dhaka (UTC+6) is held as 14 March 18:00 UTC,
      // so formatting `at` directly in UTC would show the 14th.
      const QDateTime at = QDateTime::fromMSecsSinceEpoch(alert.expiresOn, QTimeZone::utc());
      expiry = formatDhakaDate(at, DhakaDateOptions{parent->locale(), QStringLiteral("yMMMd")});
      expired = isExpiredExpiryDate(at, now);
      if (expired) expiry = trEnBn(bn, QStringLiteral("Expired "), QStringLiteral("মেয়াদোত্তীর্ণ ")) + expiry;
    }
    QLabel *date = text(expiry, kitTextTheme().bodySmall, expired ? ColorToken::danger : ColorToken::warning, panel, QFont::DemiBold);
    date->setProperty("expired", expired);
    date->setObjectName(QStringLiteral("compliance-license-alert-expiry-%1").arg(i));
    // Undoes the wrap set by text(). The date stays whole on one line and the document's name,
    // which has the stretch, wraps instead.
    date->setWordWrap(false);
    row->addWidget(date, 0, Qt::AlignTop);
    column->addLayout(row);
    column->addSpacing(8);
  }
  return panel;
}

// The batch, the manufacturer, the reason and the issuer are left out when empty, along with the
// spacing before them, so a sparse notice has no gaps. The brand falls back to "—" and the
// affected quantity is added without a condition, so the title and the last line have text in any
// case.
QWidget *recallRow(const RecallNotice &recall, QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  auto *box = new TonePanel(ColorToken::dangerSubtle, ColorToken::danger, 8, parent);
  box->setObjectName(QStringLiteral("compliance-recall-row"));
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(0);
  auto *first = new QHBoxLayout;
  first->setSpacing(8);
  auto *name = new QLabel(box);
  name->setObjectName(QStringLiteral("compliance-recall-title"));
  // Left to itself, a QLabel guesses whether its text is rich text. Plain text shows a "<" or "&"
  // in a brand name as typed.
  name->setTextFormat(Qt::PlainText);
  name->setWordWrap(true);
  name->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
  bindTextColor(name, ColorToken::fg);
  name->setText(orDash(recall.brandName));
  first->addWidget(name);
  if (!recall.batchNo.isEmpty()) {
    QLabel *batch = text(QStringLiteral("(") + recall.batchNo + QStringLiteral(")"), kitTextTheme().bodySmall, ColorToken::fgMuted, box);
    batch->setObjectName(QStringLiteral("compliance-recall-batch"));
    // Starts from the label's own font so that size and weight stay as styled and only the family
    // changes. The families are tried in order, and the style hint asks for a fixed-width font
    // when none of them is installed.
    QFont mono = batch->font();
    mono.setFamilies({QStringLiteral("monospace"), QStringLiteral("Menlo"), QStringLiteral("Consolas"), QStringLiteral("Courier")});
    mono.setStyleHint(QFont::Monospace);
    batch->setFont(mono);
    first->addSpacing(2);
    first->addWidget(batch);
  }
  // Takes the spare width, which keeps the pill at the right edge however short the name is.
  first->addStretch(1);
  first->addWidget(new Pill(trEnBn(bn, QStringLiteral("Active"), QStringLiteral("সক্রিয়")), ColorToken::danger, box), 0, Qt::AlignTop);
  column->addLayout(first);
  if (!recall.manufacturer.isEmpty()) {
    column->addSpacing(2);
    column->addWidget(text(recall.manufacturer, kitTextTheme().bodySmall, ColorToken::fgMuted, box));
  }
  if (!recall.reason.isEmpty()) {
    column->addSpacing(4);
    column->addWidget(text(recall.reason, kitTextTheme().bodySmall, ColorToken::fg, box));
  }
  QStringList facts;
  if (!recall.issuedBy.isEmpty()) facts.append(trEnBn(bn, QStringLiteral("Issued by"), QStringLiteral("জারিকারী")) + QStringLiteral(": ") + recall.issuedBy);
  facts.append(trEnBn(bn, QStringLiteral("Affected qty"), QStringLiteral("প্রভাবিত পরিমাণ")) + QStringLiteral(": ") +
               localizedInt(recall.affectedQty, bn));
  column->addSpacing(4);
  QLabel *last = text(facts.join(QStringLiteral(" • ")), kitTextTheme().bodySmall, ColorToken::fgMuted, box);
  last->setObjectName(QStringLiteral("compliance-recall-facts"));
  column->addWidget(last);
  return box;
}

}  // namespace summary_tab_detail

namespace sutd = summary_tab_detail;

// Classes with no dispenses are still named, so the caption keeps its shape. Counts of 12, 3 and 0
// give "Class A: 12 • Class B: 3 • Class C: 0".
QString ncdUsageCaption(const ComplianceSummary &summary, bool bengali) {
  const auto part = [&](const char *en, const char *bn, NcdClassValue value) {
    return trEnBn(bengali, QString::fromUtf8(en), QString::fromUtf8(bn)) + QStringLiteral(": ") +
           localizedInt(summary.ncdDispensesFor(value), bengali);
  };
  return part("Class A", "ক্লাস এ", NcdClassValue::a) + QStringLiteral(" • ") + part("Class B", "ক্লাস বি", NcdClassValue::b) +
         QStringLiteral(" • ") + part("Class C", "ক্লাস সি", NcdClassValue::c);
}

// No count and 0 both give the success tone, and 1 or more gives danger. The test for a missing
// count comes first because the comparison dereferences it.
ColorToken hardBlocksTone(const std::optional<qint64> &blocks) {
  return !blocks || *blocks < 1 ? ColorToken::success : ColorToken::danger;
}

// Builds the fixed parts of the card once. What depends on the licenses, the circle and the
// subtitle, is left to showFeed, which runs again whenever the watched provider reports.
LicenseVaultCard::LicenseVaultCard(ProviderContainer &container, std::function<void()> onOpen, QWidget *parent)
    : QWidget(parent), onOpen_(std::move(onOpen)) {
  // A screen reader hears a button named by the card, that opens the vault as a click does.
  announceAsButton(this, [this] {
    if (onOpen_) onOpen_();
  });
  setObjectName(QStringLiteral("compliance-license-vault-card"));
  setCursor(Qt::PointingHandCursor);
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  TonePanel *panel = sutd::card(QStringLiteral("compliance-license-vault-panel"), this);
  outer->addWidget(panel);
  auto *row = new QHBoxLayout(panel);
  row->setContentsMargins(16, 16, 16, 16);
  row->setSpacing(12);
  // A fixed-size holder for the coloured circle. showFeed replaces what is inside it, so the row's
  // own layout isn't touched when the tone changes.
  circle_ = new QWidget(panel);
  circle_->setFixedSize(40, 40);
  auto *circleLayout = new QVBoxLayout(circle_);
  circleLayout->setContentsMargins(0, 0, 0, 0);
  row->addWidget(circle_, 0, Qt::AlignVCenter);
  auto *lines = new QVBoxLayout;
  lines->setSpacing(2);
  lines->addWidget(sutd::text(trEnBn(bn, QStringLiteral("License documents"), QStringLiteral("লাইসেন্স ডকুমেন্ট")),
                              kitTextTheme().titleSmall, ColorToken::fg, panel, QFont::DemiBold));
  subtitle_ = new QLabel(panel);
  subtitle_->setObjectName(QStringLiteral("compliance-license-vault-subtitle"));
  subtitle_->setTextFormat(Qt::PlainText);
  subtitle_->setWordWrap(true);
  subtitle_->setFont(kitFont(kitTextTheme().bodySmall));
  lines->addWidget(subtitle_);
  row->addLayout(lines, 1);
  auto *chevron = new QLabel(panel);
  chevron->setPixmap(themedIcon(QStringLiteral("chevron-right"), ColorToken::fgMuted, panel).pixmap(16, 16));
  row->addWidget(chevron, 0, Qt::AlignVCenter);
  // Gives the card its neutral look before the watch has reported anything. showFeed uses circle_,
  // its layout and subtitle_, so this call and the watch have to come after they are made.
  showFeed(LicenseExpiringFeed{});
  // A value is shown if it comes without an error; one that still carries data next to an error is
  // treated as a failure. value() is read only after hasValue() has been checked.
  watch(this, container, licenseExpiringProvider, [this](const AsyncValue<LicenseExpiringSnapshot> &value) {
    // While loading and after a failure the card shows the neutral line.
    showFeed(value.hasValue() && !value.hasError() ? value.value() : LicenseExpiringFeed{});
  });
}

// The worst state wins. With items listed, 2 expired and 1 expiring give the danger tone and "2
// expired • 1 expiring soon"; 0 expired and 3 expiring give the warning tone and "3 expiring
// soon". With no items and no expired count, the card has the accent circle and a muted line
// naming the kinds of document.
void LicenseVaultCard::showFeed(const LicenseExpiringFeed &feed) {
  const bool bn = isBengaliContext(this);
  const bool listed = !feed.items.isEmpty();
  const ColorToken tone = feed.expiredCount >= 1 ? ColorToken::danger : listed ? ColorToken::warning : ColorToken::accent;
  const ColorToken fill = !listed ? ColorToken::accentSubtle
                                  : feed.expiredCount >= 1 ? ColorToken::dangerSubtle : ColorToken::warningSubtle;
  // The holder has one circle at a time. The first call finds none, and deleting null does
  // nothing; later, deleting the old circle also takes it out of the holder's layout. Without
  // this, circles would pile up with each update.
  delete circle_->findChild<QWidget *>();
  QWidget *circle = sutd::iconCircle(QStringLiteral("file-earmark-text"), tone, fill, circle_);
  circle->setObjectName(QStringLiteral("compliance-license-vault-circle"));
  circle_->layout()->addWidget(circle);
  // The tone is also kept as a property, here and on the subtitle, so it can be read without
  // looking at pixels. The subtitle's own value is the muted tone when nothing is listed.
  circle_->setProperty("tone", int(tone));
  if (listed) {
    QStringList parts;
    if (feed.expiredCount > 0) {
      parts.append(localizedInt(feed.expiredCount, bn) + trEnBn(bn, QStringLiteral(" expired"), QStringLiteral(" টি মেয়াদোত্তীর্ণ")));
    }
    if (feed.expiringCount > 0) {
      parts.append(localizedInt(feed.expiringCount, bn) + trEnBn(bn, QStringLiteral(" expiring soon"), QStringLiteral(" টি শীঘ্রই শেষ হবে")));
    }
    subtitle_->setText(parts.join(QStringLiteral(" • ")));
    bindTextColor(subtitle_, tone);
  } else {
    subtitle_->setText(trEnBn(bn, QStringLiteral("Drug/trade license, BIN/TIN, NCD permit"),
                              QStringLiteral("ড্রাগ/ট্রেড লাইসেন্স, বিআইএন/টিআইএন, এনসিডি পারমিট")));
    bindTextColor(subtitle_, ColorToken::fgMuted);
  }
  subtitle_->setProperty("tone", int(listed ? tone : ColorToken::fgMuted));
}

// Opens on release, with the left button and the pointer still over the card, so pressing and then
// sliding off cancels the click. The callback comes last: nothing here uses the card after it.
void LicenseVaultCard::mouseReleaseEvent(QMouseEvent *event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onOpen_) onOpen_();
}

SummaryTab::SummaryTab(ProviderContainer &container, Actions actions, QWidget *parent)
    : QWidget(parent), container_(container), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("compliance-summary-tab"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // Reads the callback from actions_, because the `actions` parameter has already been moved from.
  // body_ has to exist before rebuild(), which puts its content there.
  body_ = new RegisterBody(QStringLiteral("compliance-summary-body"), actions_.refreshSummary, this);
  column->addWidget(body_);
  rebuild();
}

void SummaryTab::showSummary(const AsyncValue<ComplianceSummary> &value) {
  summary_ = value;
  rebuild();
}

// Until the summary itself can be shown, a new recalls value is just stored; it appears when the
// summary's content is built.
void SummaryTab::showRecalls(const AsyncValue<RecallsSnapshot> &value) {
  recalls_ = value;
  rebuild();
}

// Takes no ownership of the cards: they are children of `parent`, the same widget the grid sits
// in. The grid reserves their space in the page's layout and works out their geometry.
SummaryKpiGrid::SummaryKpiGrid(QList<KpiCard *> cards, QWidget *parent) : QWidget(parent), cards_(std::move(cards)) {
  // Siblings above the grid and below what the page adds after it, so their shadows pass under the next card.
  for (KpiCard *card : std::as_const(cards_)) card->setParent(parent);
  // The grid lies over the same area as its cards, so it lets mouse events through instead of
  // taking them.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Narrower cards can wrap to more lines, so the layout has to ask for the height at the actual
  // width. Without this flag it would reserve the height from sizeHint, which may be for another
  // width.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

QMargins SummaryKpiGrid::bleed() const { return cards_.isEmpty() ? QMargins() : KpiCard::shadowRoom(); }

// The height of the row's visible surfaces, set by its taller card, without shadow room. A card's
// own margins are added to the width before asking and taken off the answer: for a 160-wide
// surface with margins of 10 all round, the card is asked at 180, and an answer of 120 gives 100.
// The margins are read per card because place() can give cards different rooms. The upper bound
// covers a last row with one card.
int SummaryKpiGrid::rowHeight(int row, int surfaceWidth) const {
  int tallest = 0;
  for (int i = row * 2; i < std::min<int>(int(cards_.size()), row * 2 + 2); ++i) {
    KpiCard *card = cards_.at(i);
    const QMargins room = card->contentsMargins();
    // A card without a height for its width, or with an answer of 0 or less, falls back to its
    // size hint.
    const int outer = card->hasHeightForWidth() ? card->heightForWidth(surfaceWidth + room.left() + room.right()) : -1;
    tallest = std::max(tallest, (outer > 0 ? outer : card->sizeHint().height()) - room.top() - room.bottom());
  }
  return tallest;
}

// Has to agree with place(): both take the same rounded-down half width for measuring rows, or the
// cards would outgrow the space reserved here. Rows are rounded up, so 3 cards need 2. Two rows of
// 100 and 90 come to kSide + 100 + kGap + 90; nothing is added under the last row, so the page
// puts its own gap there.
int SummaryKpiGrid::heightForWidth(int width) const {
  const int surface = std::max(0, (width - 2 * sideInset() - kGap) / 2);
  const int rows = int((cards_.size() + 1) / 2);
  int height = kSide;
  for (int row = 0; row < rows; ++row) height += rowHeight(row, surface) + (row > 0 ? kGap : 0);
  return height;
}

// Suggests room for two surfaces of at least 160, or the current width when that is larger, and
// the height that goes with it.
QSize SummaryKpiGrid::sizeHint() const {
  const int width = std::max(this->width(), 2 * sideInset() + kGap + 2 * 160);
  return {width, heightForWidth(width)};
}

QSize SummaryKpiGrid::minimumSizeHint() const {
  // The narrowest grid still has two columns, with surfaces of 80.
  const int width = 2 * sideInset() + kGap + 2 * 80;
  return {width, heightForWidth(width)};
}

void SummaryKpiGrid::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  place();
}

// The cards are siblings, so Qt doesn't carry them along when the grid moves. Without this they
// would stay behind whenever the layout shifts the grid without resizing it.
void SummaryKpiGrid::moveEvent(QMoveEvent *event) {
  QWidget::moveEvent(event);
  place();
}

// Works in the parent's coordinates, which is why the grid's own x() and y() are added. The
// position of a row depends on the heights of those above it, so all the cards are placed again
// from the top.
void SummaryKpiGrid::place() {
  const QMargins room = bleed();
  const int side = x() + sideInset();
  const int inner = std::max(0, width() - 2 * sideInset() - kGap);
  const int left = inner / 2;
  // The right column takes the odd point: an inner width of 301 gives 150 and 151, so the right
  // edge stays on the inset. Both cards of a row get the height measured at the left, narrower
  // width.
  const int right = inner - left;
  int top = y() + kSide;
  for (int row = 0; row * 2 < cards_.size(); ++row) {
    const int height = rowHeight(row, left);
    for (int column = 0; column < 2 && row * 2 + column < cards_.size(); ++column) {
      const QRect surface(column == 0 ? side : side + left + kGap, top, column == 0 ? left : right, height);
      // A shadow reaching past the list's edge is cut there: the card is no wider than the list.
      QRect kept = surface.marginsAdded(room);
      if (parentWidget()) kept = kept.intersected(parentWidget()->rect());
      KpiCard *card = cards_.at(row * 2 + column);
      // Tells the card how much shadow room is left on each side after the cut, so that its
      // surface stays exactly on `surface`. If a surface starts 16 from the list's edge and the
      // shadow wants 24, `kept` starts at 0 and the left room becomes 16.
      card->setShadowRoom(QMargins(surface.left() - kept.left(), surface.top() - kept.top(), kept.right() - surface.right(),
                                   kept.bottom() - surface.bottom()));
      card->setGeometry(kept);
    }
    top += height + kGap;
  }
}

// An error is shown unless a reload is already running, so pressing Retry can replace the panel
// with placeholders. A reload also hides an older value behind the placeholders. The last branch
// is reached only with a value, no error and no load in progress, which is what makes value()
// valid there.
void SummaryTab::rebuild() {
  if (summary_.hasError() && !summary_.isLoading()) {
    body_->showContent(registerErrorState(actions_.refreshSummary, body_));
  } else if (!summary_.hasValue() || summary_.isLoading()) {
    auto *shimmer = new QWidget(body_);
    shimmer->setObjectName(QStringLiteral("compliance-summary-loading"));
    auto *grid = new QVBoxLayout(shimmer);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(12);
    // Two rows of two stand where the four figures will be, and the single one below stands for
    // the cards under them.
    for (int r = 0; r < 2; ++r) {
      auto *row = new QHBoxLayout;
      row->setSpacing(12);
      row->addWidget(new KpiCardSkeleton(shimmer), 1);
      row->addWidget(new KpiCardSkeleton(shimmer), 1);
      grid->addLayout(row);
    }
    grid->addWidget(new KpiCardSkeleton(shimmer));
    body_->showContent(shimmer);
  } else {
    body_->showContent(summaryList(summary_.value()));
  }
}

// Builds a new page from the summary: figures, pharmacist, license alerts if there are any, the
// license vault, then the recalls.
QWidget *SummaryTab::summaryList(const ComplianceSummary &summary) {
  const bool bn = isBengaliContext(this);
  auto *list = new QWidget(body_);
  list->setObjectName(QStringLiteral("compliance-summary-list"));
  // The figures span the list's whole width, their shadows drawn in its side margins; the cards below stand
  // as far in as the figures' surfaces.
  auto *outer = new QVBoxLayout(list);
  outer->setContentsMargins(0, 0, 0, 24);
  outer->setSpacing(0);
  auto *column = new QVBoxLayout;
  column->setSpacing(0);
  // The cards are made as children of `list`, the widget the grid also gets as its parent; place()
  // relies on both sharing one coordinate system.
  const auto kpi = [list](const QString &key, const QString &label, const QString &value, const QString &icon, ColorToken tone,
                          std::optional<QString> caption = std::nullopt) {
    KpiCard::Setup setup;
    setup.label = label;
    setup.value = value;
    setup.caption = std::move(caption);
    setup.icon = icon;
    setup.tone = tone;
    auto *card = new KpiCard(std::move(setup), list);
    card->setObjectName(key);
    return card;
  };
  QList<KpiCard *> figures;
  // The order matters: the grid reads the list two at a time, left then right, so the third and
  // fourth cards form the second row.
  const auto kpiRow = [&](KpiCard *left, KpiCard *right) { figures << left << right; };
  // Without a count the blocks figure shows "—" rather than a 0 that nobody counted; its tone is
  // the same in both cases.
  kpiRow(kpi(QStringLiteral("compliance-kpi-ncd"), trEnBn(bn, QStringLiteral("NCD dispenses this month"), QStringLiteral("এ মাসের এনসিডি ডিসপেন্স")),
             localizedInt(summary.totalNcdDispenses(), bn), QStringLiteral("capsule-pill"), ColorToken::info, ncdUsageCaption(summary, bn)),
         kpi(QStringLiteral("compliance-kpi-blocks"), trEnBn(bn, QStringLiteral("Blocks today"), QStringLiteral("আজকের ব্লক")),
             summary.hardBlocksToday ? localizedInt(*summary.hardBlocksToday, bn) : QStringLiteral("—"), QStringLiteral("slash-circle"),
             hardBlocksTone(summary.hardBlocksToday)));
  kpiRow(kpi(QStringLiteral("compliance-kpi-recalled"), trEnBn(bn, QStringLiteral("Recalled batches"), QStringLiteral("প্রত্যাহার করা ব্যাচ")),
             localizedInt(summary.recallBatchCount, bn), QStringLiteral("exclamation-octagon"),
             summary.recallBatchCount < 1 ? ColorToken::success : ColorToken::danger),
         kpi(QStringLiteral("compliance-kpi-branches"), trEnBn(bn, QStringLiteral("Active branches"), QStringLiteral("চালু শাখা")),
             localizedInt(summary.activeBranches, bn), QStringLiteral("building"), ColorToken::accent));
  auto *grid = new SummaryKpiGrid(figures, list);
  grid->setObjectName(QStringLiteral("compliance-kpi-grid"));
  outer->addWidget(grid);
  outer->addLayout(column);
  // Uses the grid's own inset, so the cards below stay aligned with the surfaces of the figures if
  // that inset changes.
  column->setContentsMargins(grid->sideInset(), 0, grid->sideInset(), 0);
  // The grid ends at its last surfaces: the next card stands 12 below them.
  column->addSpacing(SummaryKpiGrid::kGap);
  column->addWidget(sutd::pharmacistCard(summary.pharmacistOnDuty, list));
  if (!summary.licenseAlerts.isEmpty()) {
    column->addSpacing(16);
    // The time is read once, while the page is built. A license that runs out while the page is
    // open is marked expired at the next rebuild.
    column->addWidget(sutd::licenseAlertsCard(summary.licenseAlerts, container_.read(clockProvider)->nowUtc(), list));
  }
  column->addSpacing(16);
  // Each rebuild makes a new card with its own watch, so it starts from the neutral line again
  // until the provider reports.
  column->addWidget(new LicenseVaultCard(container_, actions_.openLicenses, list));
  column->addSpacing(16);
  column->addWidget(recallsCard(list));
  return list;
}

// Follows the recalls' own state, so their failure or slow loading leaves the rest of the page in
// view. The checks run in the same order as in rebuild(), and "No active recalls." needs a
// finished read that returned an empty list.
QWidget *SummaryTab::recallsCard(QWidget *parent) {
  const bool bn = isBengaliContext(this);
  TonePanel *panel = sutd::card(QStringLiteral("compliance-active-recalls"), parent);
  auto *column = new QVBoxLayout(panel);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(0);
  column->addLayout(sutd::cardHeader(QStringLiteral("exclamation-circle"), ColorToken::danger,
                                     trEnBn(bn, QStringLiteral("Active recalls"), QStringLiteral("সক্রিয় রিকল")), panel));
  column->addSpacing(12);
  if (recalls_.hasError() && !recalls_.isLoading()) {
    // A failed read is never "no recalls": the pharmacist is told and can read again.
    auto *row = new QHBoxLayout;
    QLabel *failed = sutd::text(trEnBn(bn, QStringLiteral("Couldn't load compliance"), QStringLiteral("কমপ্লায়েন্স লোড করা যায়নি")),
                                kitTextTheme().bodySmall, ColorToken::danger, panel);
    failed->setObjectName(QStringLiteral("compliance-recalls-error"));
    row->addWidget(failed, 1);
    auto *retry = new QPushButton(trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা")), panel);
    retry->setObjectName(QStringLiteral("compliance-recalls-retry"));
    retry->setProperty("variant", QStringLiteral("text"));
    retry->setCursor(Qt::PointingHandCursor);
    // The lambda holds its own copy of the callback and doesn't go through the tab's members. With
    // the tab as context, the connection ends when the tab is destroyed.
    connect(retry, &QPushButton::clicked, this, [refresh = actions_.refreshRecalls] {
      if (refresh) refresh();
    });
    row->addWidget(retry);
    column->addLayout(row);
  } else if (!recalls_.hasValue() || recalls_.isLoading()) {
    auto *waiting = new Skeleton(220, 12, 8, panel);
    waiting->setObjectName(QStringLiteral("compliance-recalls-loading"));
    column->addWidget(waiting);
  } else if (recalls_.value().recalls.isEmpty()) {
    QLabel *none = sutd::text(trEnBn(bn, QStringLiteral("No active recalls."), QStringLiteral("কোনো সক্রিয় রিকল নেই।")),
                              kitTextTheme().bodySmall, ColorToken::fgMuted, panel);
    none->setObjectName(QStringLiteral("compliance-recalls-none"));
    column->addWidget(none);
  } else {
    const QList<RecallNotice> &recalls = recalls_.value().recalls;
    for (int i = 0; i < recalls.size(); ++i) {
      // The gap goes between notices, not before the first, since the header already has its own
      // 12 below it.
      if (i > 0) column->addSpacing(12);
      column->addWidget(sutd::recallRow(recalls[i], panel));
    }
  }
  return panel;
}

}  // namespace tavro
