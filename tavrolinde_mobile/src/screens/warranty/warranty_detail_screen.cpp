#include "tavrolinde_mobile/src/screens/warranty/warranty_detail_screen_p.h"

#include "tavrolinde_mobile/src/hardware/pdf/warranty_claim_slip.h"
#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/warranty/warranty_claim_slip_dialog.h"
#include "tavrolinde_mobile/src/screens/warranty/warranty_texts_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/card_column.h"
#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_mobile/src/widgets/painted_text_block.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace warranty_detail_screen_detail {

QString claimMoney(qint64 minor) {
  MoneyFormatOptions options;
  options.locale = QStringLiteral("en_BD");
  options.showDecimal = true;
  return Money(minor).format(options);
}

QString boxLabel(const std::optional<bool> &requiresBox, const std::optional<bool> &boxPresent, bool bn) {
  QStringList parts;
  if (requiresBox == std::optional<bool>(true)) parts << trEnBn(bn, QStringLiteral("required"), QStringLiteral("প্রয়োজন"));
  parts << (boxPresent == std::optional<bool>(true) ? trEnBn(bn, QStringLiteral("present"), QStringLiteral("আছে"))
                                                     : trEnBn(bn, QStringLiteral("absent"), QStringLiteral("নেই")));
  return parts.join(QStringLiteral(" · "));
}

QString readyWindow(const std::optional<QDateTime> &from, const std::optional<QDateTime> &to, bool bn) {
  if (from && to) return warrantyDate(*from, bn) + QStringLiteral(" – ") + warrantyDate(*to, bn);
  if (from) return warrantyDate(*from, bn);
  if (to) return warrantyDate(*to, bn);
  return QStringLiteral("—");
}

QPushButton *actionButton(const QString &icon, const QString &key, const QString &label, bool danger, QWidget *parent) {
  auto *button = new QPushButton(label, parent);
  button->setObjectName(key);
  button->setMinimumHeight(36);
  if (danger) {
    button->setIcon(themedIcon(icon, ColorToken::dangerFg, parent));
    bindStyleSheet(button, [key](const ViraroziColors &colors) {
      return QStringLiteral("QPushButton#%1 { background: %2; color: %3; border: none; border-radius: 8px; padding: 6px 14px; } "
                            "QPushButton#%1:disabled { background: %4; color: %5; }")
          .arg(key, cssColor(colors, ColorToken::danger), cssColor(colors, ColorToken::dangerFg), cssColor(colors, ColorToken::surfaceSunken),
               cssColor(colors, ColorToken::fgMuted));
    });
  } else {
    button->setIcon(themedIcon(icon, ColorToken::accent, parent));
    button->setProperty("variant", QStringLiteral("outlined"));
  }
  return button;
}


constexpr int kCardsPerColumn = 50;

// The least width a label of `text` asks for: its widest word when its words wrap, else the whole line.
int labelMinimumWidth(const QString &text, const QFont &font, bool wrap) {
  const int flags = Qt::AlignLeft | Qt::TextExpandTabs | (wrap ? Qt::TextWordWrap : 0);
  return QFontMetrics(font).boundingRect(QRect(0, 0, 0, 2000), flags, text).width();
}

// The least widths of the texts a timeline repeats: its transitions and roles, from a few statuses and staff
// roles.
struct KnownWidths {
  QHash<QString, int> transitions;
  QHash<QString, int> roles;
};

int knownMinimumWidth(QHash<QString, int> &known, const QString &text, const QFont &font, bool wrap) {
  auto found = known.constFind(text);
  if (found == known.cend()) found = known.insert(text, labelMinimumWidth(text, font, wrap));
  return *found;
}

// An event's transition with its time at the right, then its note and who moved it, each block painting its
// texts: as labels, each text of a Bengali note was shaped anew for every size a layout asked about and at
// every paint, most of the cost of opening a claim with a long timeline. The blocks ask for the least widths
// the labels asked for, so a narrow window lays the cards out as before.
QWidget *timelineCard(const WarrantyEventDto &event, bool bn, KnownWidths &known, QWidget *parent) {
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 10, parent);
  card->setObjectName(QStringLiteral("warranty-timeline-row"));
  auto *lines = new QVBoxLayout(card);
  lines->setContentsMargins(12, 10, 12, 10);
  lines->setSpacing(3);
  QString transition = warrantyClaimStatusLabel(event.toStatus, bn);
  if (event.fromStatus && !event.fromStatus->isEmpty()) {
    transition = warrantyClaimStatusLabel(*event.fromStatus, bn) + QStringLiteral(" → ") + transition;
  }
  constexpr int kGap = 3;
  const QFont headFont = warrantyFont(14, QFont::DemiBold);
  const QFont smallFont = warrantyFont(12);
  auto *head = new PaintedTextBlock(card);
  head->setObjectName(QStringLiteral("warranty-timeline-transition"));
  head->addLine(transition, headFont, ColorToken::fg);
  int headLeast = knownMinimumWidth(known.transitions, transition, headFont, true);
  if (event.at) {
    const QString at = warrantyDateTime(*event.at, bn);
    head->setTrailing(at, smallFont, ColorToken::fgMuted, Qt::AlignTop, kGap);
    headLeast += kGap + labelMinimumWidth(at, smallFont, false);
  }
  head->setMinimumWidth(headLeast);
  lines->addWidget(head);
  const bool note = event.note && !event.note->isEmpty();
  const bool role = event.actorRole && !event.actorRole->isEmpty();
  if (note || role) {
    auto *body = new PaintedTextBlock(card);
    body->setObjectName(QStringLiteral("warranty-timeline-note"));
    body->setLineSpacing(kGap);
    int least = 0;
    if (note) {
      const QFont noteFont = warrantyFont(13);
      body->addLine(*event.note, noteFont, ColorToken::fg);
      least = labelMinimumWidth(*event.note, noteFont, true);
    }
    if (role) {
      body->addLine(*event.actorRole, smallFont, ColorToken::fgMuted, false);
      least = std::max(least, knownMinimumWidth(known.roles, *event.actorRole, smallFont, false));
    }
    body->setMinimumWidth(least);
    lines->addWidget(body);
  }
  return card;
}

}  // namespace warranty_detail_screen_detail

namespace wdsd = warranty_detail_screen_detail;

WarrantyDetailScreen::WarrantyDetailScreen(ProviderContainer &container, Router *router, QString claimId, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), claimId_(std::move(claimId)), bn_(isBengaliContext(parent ? parent : this)),
      datePicker_(showDatePickerPanel) {
  setObjectName(QStringLiteral("warranty-detail-screen"));
  const bool bn = bn_;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  QToolButton *back = pageBackButton(QStringLiteral("warranty-detail-back"), trEnBn(bn, QStringLiteral("Back"), QStringLiteral("ফিরে যান")), router_,
                                     [&container] { return container.read(landingRouteProvider); }, this);
  print_ = pageBarButton(QStringLiteral("warranty-print-claim-slip"), QStringLiteral("printer"),
                              trEnBn(bn, QStringLiteral("Print claim slip"), QStringLiteral("ক্লেইম স্লিপ প্রিন্ট")), this);
  print_->hide();
  connect(print_, &QToolButton::clicked, this, [this] { fireAndForget(printClaimSlip(), QStringLiteral("warranty.slip")); });
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Claim detail"), QStringLiteral("দাবি বিবরণ")), QString(), {print_}, back, this);
  outer->addWidget(header);

  body_ = new QWidget(this);
  bodyLayout_ = new QVBoxLayout(body_);
  bodyLayout_->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(body_, 1);
  actions_ = new QWidget(this);
  actions_->setObjectName(QStringLiteral("warranty-action-bar"));
  outer->addWidget(actions_);
  new QVBoxLayout(actions_);
  actions_->layout()->setContentsMargins(16, 8, 16, 12);

  render();
  fireAndForget(load(), QStringLiteral("warranty.detail.load"));
  // A language switched while the claim is open: it is shown again in it, at the place it was scrolled to,
  // nothing asked of the server again.
  watchLocale(this, [this, header, back] {
    bn_ = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(bn_, QStringLiteral("Claim detail"), QStringLiteral("দাবি বিবরণ")));
    back->setToolTip(trEnBn(bn_, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
    print_->setToolTip(trEnBn(bn_, QStringLiteral("Print claim slip"), QStringLiteral("ক্লেইম স্লিপ প্রিন্ট")));
    const int place = scrollPlaceOf(content_);
    render();
    restoreScrollPlace(content_, place);
  });
}

QCoro::Task<void> WarrantyDetailScreen::load() {
  const quint64 generation = ++generation_;
  loading_ = true;
  error_.reset();
  render();
  QPointer<WarrantyDetailScreen> self(this);
  const std::optional<Result<WarrantyClaimDetailDto, WarrantyError>> read = co_await readWarrantyClaim(container_, claimId_);
  if (!self || generation != generation_) co_return;
  if (!read) {
    loading_ = false;
    error_ = QStringLiteral("No workspace");
    render();
    co_return;
  }
  const Result<WarrantyClaimDetailDto, WarrantyError> &answer = *read;
  if (answer.isOk()) {
    detail_ = answer.value();
  } else {
    error_ = answer.error().message();
  }
  loading_ = false;
  render();
}

void WarrantyDetailScreen::render() {
  const bool bn = bn_;
  while (QLayoutItem *item = bodyLayout_->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  print_->setVisible(detail_.has_value());
  if (loading_) {
    auto *spinner = new ButtonSpinner(28, ColorToken::accent, body_);
    spinner->setObjectName(QStringLiteral("warranty-detail-loading"));
    bodyLayout_->addStretch(1);
    bodyLayout_->addWidget(spinner, 0, Qt::AlignHCenter);
    bodyLayout_->addStretch(2);
  } else if (error_ || !detail_) {
    auto *panel = new QWidget(body_);
    panel->setObjectName(QStringLiteral("warranty-detail-error"));
    auto *column = new QVBoxLayout(panel);
    column->setSpacing(12);
    QLabel *text = warrantyLabel(error_.value_or(trEnBn(bn, QStringLiteral("Not found"), QStringLiteral("পাওয়া যায়নি"))), 14,
                                 ColorToken::fg, panel);
    text->setObjectName(QStringLiteral("warranty-detail-error-text"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    auto *retry = new QPushButton(trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("পুনরায় চেষ্টা")), panel);
    retry->setObjectName(QStringLiteral("warranty-detail-retry"));
    retry->setProperty("variant", QStringLiteral("outlined"));
    connect(retry, &QPushButton::clicked, this, [this] { fireAndForget(load(), QStringLiteral("warranty.detail.load")); });
    column->addWidget(retry, 0, Qt::AlignHCenter);
    bodyLayout_->addStretch(1);
    bodyLayout_->addWidget(panel);
    bodyLayout_->addStretch(2);
  } else {
    bodyLayout_->addWidget(content(body_), 1);
  }
  renderActions();
}

QWidget *WarrantyDetailScreen::content(QWidget *parent) {
  const bool bn = bn_;
  const WarrantyClaimDetailDto &detail = *detail_;
  const WarrantyClaimDto &claim = detail.claim;
  const QMargins margins(16, 16, 16, 16);
  const WarrantyPageBody body = warrantyPageBody(QStringLiteral("warranty-detail-content"), margins, 760, 6, parent);
  QScrollArea *scroll = body.scroll;
  content_ = scroll;
  QWidget *inner = body.content;
  QVBoxLayout *column = body.column;

  auto *header = new QHBoxLayout;
  QLabel *number = warrantyLabel(claim.claimNo, 20, ColorToken::fg, inner, QFont::Bold);
  number->setObjectName(QStringLiteral("warranty-detail-number"));
  header->addWidget(number, 1);
  header->addWidget(new WarrantyStatusPill(claim.status, bn, inner), 0, Qt::AlignVCenter);
  column->addLayout(header);
  column->addSpacing(8);

  auto kv = [&](const QString &label, const QString &value, const QString &key) {
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    QLabel *name = warrantyLabel(label, 12, ColorToken::fgMuted, inner);
    name->setFixedWidth(bn ? 120 : 110);
    name->setWordWrap(true);
    row->addWidget(name, 0, Qt::AlignTop);
    QLabel *text = warrantyLabel(value, 14, ColorToken::fg, inner, QFont::DemiBold);
    text->setObjectName(QStringLiteral("warranty-detail-") + key);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(text, 1);
    column->addLayout(row);
  };
  if (const std::optional<QString> device = warrantyDeviceLine(claim.imei, claim.serialNo, bn)) {
    kv(trEnBn(bn, QStringLiteral("Device"), QStringLiteral("ডিভাইস")), *device, QStringLiteral("device"));
  }
  if (claim.customerName && !claim.customerName->isEmpty()) {
    QString text = *claim.customerName;
    if (detail.customerPhone) text += QStringLiteral(" · ") + *detail.customerPhone;
    kv(trEnBn(bn, QStringLiteral("Customer"), QStringLiteral("গ্রাহক")), text, QStringLiteral("customer"));
  }
  if (detail.saleNo) {
    QString text = *detail.saleNo;
    if (detail.soldAt) text += QStringLiteral(" · ") + warrantyDate(*detail.soldAt, bn);
    kv(trEnBn(bn, QStringLiteral("Sale"), QStringLiteral("বিক্রয়")), text, QStringLiteral("sale"));
  }
  kv(trEnBn(bn, QStringLiteral("Warrantor"), QStringLiteral("ওয়ারেন্টর")), warrantyClaimWarrantorLabel(claim.warrantor, bn),
     QStringLiteral("warrantor"));
  kv(trEnBn(bn, QStringLiteral("Intake"), QStringLiteral("গ্রহণ মাধ্যম")), warrantyClaimIntakeChannelLabel(claim.intakeChannel, bn),
     QStringLiteral("intake"));
  if (claim.resolutionType) {
    kv(trEnBn(bn, QStringLiteral("Resolution"), QStringLiteral("সমাধান")), warrantyResolutionLabel(*claim.resolutionType, bn),
       QStringLiteral("resolution"));
  }
  if (claim.estimateMinor) {
    kv(trEnBn(bn, QStringLiteral("Estimate"), QStringLiteral("এস্টিমেট")), wdsd::claimMoney(*claim.estimateMinor), QStringLiteral("estimate"));
  }
  if (claim.refundMinor) kv(trEnBn(bn, QStringLiteral("Refund"), QStringLiteral("রিফান্ড")), wdsd::claimMoney(*claim.refundMinor), QStringLiteral("refund"));
  if (claim.estReadyFrom || claim.estReadyTo) {
    kv(trEnBn(bn, QStringLiteral("Ready window"), QStringLiteral("প্রস্তুত হবে")), wdsd::readyWindow(claim.estReadyFrom, claim.estReadyTo, bn),
       QStringLiteral("ready"));
  }
  if (detail.boxPresent || detail.requiresBox) {
    kv(trEnBn(bn, QStringLiteral("Box"), QStringLiteral("বাক্স")), wdsd::boxLabel(detail.requiresBox, detail.boxPresent, bn), QStringLiteral("box"));
  }
  if (claim.openedAt) kv(trEnBn(bn, QStringLiteral("Opened"), QStringLiteral("খোলা হয়েছে")), warrantyDateTime(*claim.openedAt, bn), QStringLiteral("opened"));
  if (claim.closedAt) kv(trEnBn(bn, QStringLiteral("Closed"), QStringLiteral("বন্ধ হয়েছে")), warrantyDateTime(*claim.closedAt, bn), QStringLiteral("closed"));

  auto section = [&](const QString &title) {
    column->addSpacing(12);
    column->addWidget(warrantyLabel(title, 15, ColorToken::fg, inner, QFont::Bold));
  };
  auto textSection = [&](const QString &title, const std::optional<QString> &text, const QString &key) {
    if (!text || text->isEmpty()) return;
    section(title);
    QLabel *body = warrantyLabel(*text, 14, ColorToken::fg, inner);
    body->setObjectName(QStringLiteral("warranty-detail-") + key);
    body->setWordWrap(true);
    column->addWidget(body);
  };
  textSection(trEnBn(bn, QStringLiteral("Problem"), QStringLiteral("সমস্যা")), claim.problemDescription, QStringLiteral("problem"));
  textSection(trEnBn(bn, QStringLiteral("Diagnosis"), QStringLiteral("ডায়াগনোসিস")), detail.diagnosis, QStringLiteral("diagnosis"));
  textSection(trEnBn(bn, QStringLiteral("Rejection reason"), QStringLiteral("প্রত্যাখ্যানের কারণ")), detail.voidReason,
              QStringLiteral("void-reason"));

  section(trEnBn(bn, QStringLiteral("Timeline"), QStringLiteral("টাইমলাইন")));
  column->addSpacing(4);
  if (detail.events.isEmpty()) {
    QLabel *none = warrantyLabel(trEnBn(bn, QStringLiteral("No events yet"), QStringLiteral("কোনো ইভেন্ট নেই")), 13, ColorToken::fgMuted, inner);
    none->setObjectName(QStringLiteral("warranty-timeline-empty"));
    column->addWidget(none);
  }
  column->addStretch(1);
  // The newest event first; only the cards the view reaches are made, in columns that remember their height.
  // A column starts at the width the page will give it (the body's, within the page's margins and the
  // column's greatest width) rather than a new widget's hundred pixels, at which nearly every text of its
  // first cards would break over lines and be measured once more for nothing.
  const int guessedWidth = std::min(inner->maximumWidth(), body_->width() - margins.left() - margins.right());
  auto *filler = new LazyRowFiller(scroll);
  filler->reset(int(detail.events.size()),
                [bn, inner, column, guessedWidth, events = detail.events, cards = QPointer<CardColumn>(), known = wdsd::KnownWidths()](int index) mutable {
    if (index % wdsd::kCardsPerColumn == 0 || !cards) {
      cards = new CardColumn(6, inner);
      const int width = inner->isVisible() ? inner->width() : guessedWidth;
      if (width > 0) cards->resize(width, cards->height());
      column->insertWidget(column->count() - 1, cards);
    }
    QWidget *card = wdsd::timelineCard(events.at(events.size() - 1 - index), bn, known, cards);
    // Shown at the column's width: a card shown at a new widget's width lays its texts out at that first.
    card->resize(cards->width(), card->height());
    cards->append(card);
    return card;
  });
  return scroll;
}

void WarrantyDetailScreen::renderActions() {
  QLayout *layout = actions_->layout();
  while (QLayoutItem *item = layout->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  const bool open = detail_ && !detail_->claim.isClosed();
  actions_->setVisible(open);
  if (!open) return;
  const bool bn = bn_;
  auto *flow = new WarrantyFlow(true, actions_);
  auto add = [&](QPushButton *button, std::function<QCoro::Task<void>()> run) {
    button->setEnabled(!busy_);
    connect(button, &QPushButton::clicked, this, [run] { fireAndForget(run(), QStringLiteral("warranty.action")); });
    flow->add(button);
  };
  for (const QString &next : warrantyNextStatuses(detail_->claim.status)) {
    if (next == QLatin1String("rejected")) {
      add(wdsd::actionButton(QStringLiteral("slash-circle"), QStringLiteral("warranty-action-reject"),
                             trEnBn(bn, QStringLiteral("Reject"), QStringLiteral("প্রত্যাখ্যান")), true, flow),
          [this] { return reject(); });
    } else if (next == QLatin1String("refunded")) {
      add(wdsd::actionButton(QStringLiteral("cash-coin"), QStringLiteral("warranty-action-refund"),
                             trEnBn(bn, QStringLiteral("Refund"), QStringLiteral("রিফান্ড")), true, flow),
          [this] { return refund(); });
    } else if (next == QLatin1String("estimate_pending")) {
      add(wdsd::actionButton(QStringLiteral("chat-dots"), QStringLiteral("warranty-action-estimate"),
                             trEnBn(bn, QStringLiteral("Send estimate"), QStringLiteral("এস্টিমেট পাঠান")), false, flow),
          [this] { return sendEstimate(); });
    } else {
      add(wdsd::actionButton(QStringLiteral("arrow-right"), QStringLiteral("warranty-action-advance-") + next,
                             trEnBn(bn, QStringLiteral("Advance: "), QStringLiteral("এগিয়ে নিন: ")) + warrantyClaimStatusLabel(next, bn), false,
                             flow),
          [this, next] { return advance(next); });
    }
  }
  add(wdsd::actionButton(QStringLiteral("pencil"), QStringLiteral("warranty-action-correct"),
                         trEnBn(bn, QStringLiteral("Correct intake"), QStringLiteral("তথ্য সংশোধন")), false, flow),
      [this] { return correct(); });
  layout->addWidget(flow);
}

std::optional<QString> WarrantyDetailScreen::operatorId() {
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (user && !user->id.isEmpty()) return user->id;
  showWarrantyNotice(this, trEnBn(bn_, QStringLiteral("Operator unknown"), QStringLiteral("অপারেটর জানা নেই")));
  return std::nullopt;
}

QCoro::Task<void> WarrantyDetailScreen::runTransition(WarrantyTransitionInput input) {
  if (!canAskWarranty(container_) || !detail_) co_return;
  busy_ = true;
  renderActions();
  QPointer<WarrantyDetailScreen> self(this);
  const std::optional<Result<void, WarrantyError>> moved = co_await moveWarrantyClaim(container_, detail_->claim.id, std::move(input));
  if (!self) co_return;
  busy_ = false;
  renderActions();
  if (!moved) co_return;
  const Result<void, WarrantyError> &answer = *moved;
  if (answer.isErr()) {
    showWarrantyNotice(this, answer.error().message());
    co_return;
  }
  showWarrantyNotice(this, trEnBn(bn_, QStringLiteral("Status updated"), QStringLiteral("অবস্থা পরিবর্তিত হয়েছে")));
  co_await load();
}

QCoro::Task<void> WarrantyDetailScreen::advance(QString status) {
  if (busy_) co_return;
  QPointer<WarrantyDetailScreen> self(this);
  const QString title = trEnBn(bn_, QStringLiteral("Advance to "), QStringLiteral("এগিয়ে নিন: ")) + warrantyClaimStatusLabel(status, bn_);
  const std::optional<QString> note = co_await promptWarrantyNote(this, bn_, title);
  if (!self || !note) co_return;
  WarrantyTransitionInput input;
  input.toStatus = status;
  if (!note->isEmpty()) input.note = *note;
  co_await runTransition(std::move(input));
}

QCoro::Task<void> WarrantyDetailScreen::sendEstimate() {
  if (busy_) co_return;
  QPointer<WarrantyDetailScreen> self(this);
  const QDate today = dhakaCalendarDay(container_.read(clockProvider)->nowUtc());
  const std::optional<WarrantyEstimateInput> estimate = co_await showWarrantyEstimateDialog(this, bn_, today, datePicker_);
  if (!self || !estimate) co_return;
  WarrantyTransitionInput input;
  input.toStatus = QStringLiteral("estimate_pending");
  input.note = estimate->note;
  input.estimateMinor = estimate->amountMinor;
  input.estReadyFromMs = estimate->readyFromMs;
  input.estReadyToMs = estimate->readyToMs;
  co_await runTransition(std::move(input));
}

QCoro::Task<void> WarrantyDetailScreen::refund() {
  if (busy_) co_return;
  QPointer<WarrantyDetailScreen> self(this);
  const std::optional<WarrantyRefundInput> amount = co_await showWarrantyRefundDialog(this, bn_);
  if (!self || !amount) co_return;
  const WarrantyPinPrompt prompt = warrantyPinPrompt(WarrantyPinUse::refund, bn_);
  const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(this, &container_, prompt.title, prompt.options);
  if (!self || !pin) co_return;
  const std::optional<QString> user = operatorId();
  if (!user) co_return;
  WarrantyTransitionInput input;
  input.toStatus = QStringLiteral("refunded");
  if (!pin->reason.isEmpty()) input.note = pin->reason;
  input.refundMinor = amount->amount;
  input.refundMethod = amount->method;
  input.managerUserId = *user;
  input.managerPinHash = pinAttestationHash(*user, pin->pin);
  co_await runTransition(std::move(input));
}

QCoro::Task<void> WarrantyDetailScreen::reject() {
  if (busy_) co_return;
  QPointer<WarrantyDetailScreen> self(this);
  const WarrantyPinPrompt prompt = warrantyPinPrompt(WarrantyPinUse::rejection, bn_);
  const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(this, &container_, prompt.title, prompt.options);
  if (!self || !pin) co_return;
  const std::optional<QString> user = operatorId();
  if (!user) co_return;
  WarrantyTransitionInput input;
  input.toStatus = QStringLiteral("rejected");
  input.note = pin->reason;
  input.voidReason = pin->reason;
  input.managerUserId = *user;
  input.managerPinHash = pinAttestationHash(*user, pin->pin);
  co_await runTransition(std::move(input));
}

QCoro::Task<void> WarrantyDetailScreen::correct() {
  if (busy_ || !detail_) co_return;
  QPointer<WarrantyDetailScreen> self(this);
  const WarrantyClaimDetailDto shown = *detail_;
  const bool linked = shown.productUnitId.has_value() || shown.saleId.has_value();
  const std::optional<WarrantyCorrectionInput> change = co_await showWarrantyCorrectDialog(
      this, shown.claim.imei, shown.claim.serialNo, shown.claim.problemDescription, bn_, linked);
  if (!self || !change) co_return;
  const WarrantyPinPrompt prompt = warrantyPinPrompt(WarrantyPinUse::correction, bn_);
  const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(this, &container_, prompt.title, prompt.options);
  if (!self || !pin) co_return;
  const std::optional<QString> user = operatorId();
  if (!user) co_return;
  if (!canAskWarranty(container_)) co_return;
  WarrantyCorrectInput input;
  input.reason = change->reason;
  input.imei = change->imei;
  input.serialNo = change->serialNo;
  input.problemDescription = change->problemDescription;
  busy_ = true;
  renderActions();
  const std::optional<Result<void, WarrantyError>> corrected =
      co_await correctWarrantyClaim(container_, shown.claim.id, std::move(input), *user, pin->pin);
  if (!self) co_return;
  busy_ = false;
  renderActions();
  if (!corrected) co_return;
  const Result<void, WarrantyError> &answer = *corrected;
  if (answer.isErr()) {
    showWarrantyNotice(this, warrantyCorrectionErrorMessage(answer.error(), bn_));
    co_return;
  }
  showWarrantyNotice(this, trEnBn(bn_, QStringLiteral("Correction saved"), QStringLiteral("সংশোধন সংরক্ষিত হয়েছে")));
  co_await load();
}

QCoro::Task<void> WarrantyDetailScreen::printClaimSlip() {
  if (!detail_) co_return;
  co_await showWarrantyClaimSlipDialog(this, container_, warrantyClaimSlipDataOf(*detail_), warrantyClaimSlipShopOf(container_));
}

}  // namespace tavro
