#include "tavrolinde_mobile/src/screens/support/support_tickets_screen.h"
#include "tavrolinde_mobile/src/screens/support/support_tickets_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/support/support_status_p.h"
#include "tavrolinde_mobile/src/state/reload_future.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/page_foot_button.h"
#include "tavrolinde_mobile/src/widgets/clearable_search_field.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QTimeZone>
#include <QUrl>
#include <QVBoxLayout>

namespace tavro {

QString supportTicketLocation(const QString &ticketId) {
  return QStringLiteral("/home/support/") + QString::fromLatin1(QUrl::toPercentEncoding(ticketId));
}

namespace {

// A card that is one tap target.
class SupportTicketCard final : public QAbstractButton {
 public:
  explicit SupportTicketCard(QWidget *parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("support-ticket-tile"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    repaintOnThemeChange(this);
  }
  QSize sizeHint() const override { return layout()->sizeHint(); }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return layout()->heightForWidth(width); }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViraroziColors &colors = ViraroziColors::of(this);
    painter.setPen(QPen(colors.get(hasFocus() ? ColorToken::focusRing : ColorToken::border), 1));
    painter.setBrush(colors.get(underMouse() ? ColorToken::surfaceSunken : ColorToken::surface));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }
  void enterEvent(QEnterEvent *event) override {
    QAbstractButton::enterEvent(event);
    update();
  }
  void leaveEvent(QEvent *event) override {
    QAbstractButton::leaveEvent(event);
    update();
  }
};

QLabel *supportSmallLabel(const QString &text, std::optional<int> weight, QWidget *parent) {
  return plainTextLabel(text, kitTextTheme().labelSmall, ColorToken::fgMuted, parent, weight);
}

}  // namespace

SupportTicketsScreen::SupportTicketsScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("support-tickets-screen"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  searchToggle_ = new QToolButton(this);
  searchToggle_->setObjectName(QStringLiteral("support-search-toggle"));
  searchToggle_->setIcon(themedIcon(QStringLiteral("search"), ColorToken::fg, this));
  searchToggle_->setToolTip(trEnBn(bn, QStringLiteral("Search"), QStringLiteral("খুঁজুন")));
  searchToggle_->setAccessibleName(searchToggle_->toolTip());
  searchToggle_->setAutoRaise(true);
  searchToggle_->setCursor(Qt::PointingHandCursor);
  connect(searchToggle_, &QToolButton::clicked, this, [this] { toggleSearch(); });
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Support"), QStringLiteral("সহায়তা")), QString(), {searchToggle_},
                                        settingsBackButton(router_, QStringLiteral("support-back"), this), this);
  outer->addWidget(header);

  searchRow_ = new QWidget(this);
  auto *searchLayout = new QHBoxLayout(searchRow_);
  searchLayout->setContentsMargins(16, 10, 16, 4);
  search_ = new QLineEdit(searchRow_);
  search_->setObjectName(QStringLiteral("support-search"));
  search_->setPlaceholderText(trEnBn(bn, QStringLiteral("Search tickets"), QStringLiteral("টিকিট খুঁজুন")));
  search_->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, this), QLineEdit::LeadingPosition);
  search_->setFont(kitFont(kitTextTheme().bodyLarge));
  search_->setMinimumHeight(40);
  searchLayout->addWidget(search_);
  searchRow_->setVisible(false);
  outer->addWidget(searchRow_);
  connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) { searchEdited(text); });

  auto *chipScroll = new QScrollArea(this);
  chipScroll->setObjectName(QStringLiteral("support-filter-bar"));
  chipScroll->setFrameShape(QFrame::NoFrame);
  chipScroll->setWidgetResizable(true);
  chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *chips = new TonePanel(ColorToken::bg, std::nullopt, 0, chipScroll);
  auto *chipRow = new QHBoxLayout(chips);
  chipRow->setContentsMargins(16, 8, 16, 6);
  chipRow->setSpacing(8);
  const QList<std::optional<QString>> values{std::nullopt, QStringLiteral("open"), QStringLiteral("pending"), QStringLiteral("resolved"),
                                             QStringLiteral("closed")};
  for (const std::optional<QString> &value : values) {
    const QString label = value ? supportStatusLabel(bn, *value) : trEnBn(bn, QStringLiteral("All"), QStringLiteral("সব"));
    auto *chip = new FilterChip(label, !value, [this, value] { chooseStatus(value); }, chips);
    chip->setObjectName(QStringLiteral("support-filter-") + value.value_or(QStringLiteral("all")));
    chip->setProperty("status", value.value_or(QString()));
    chipRow->addWidget(chip);
    chips_.append(chip);
  }
  chipRow->addStretch(1);
  chipScroll->setWidget(chips);
  chipScroll->setFixedHeight(chips->sizeHint().height() + 4);
  outer->addWidget(chipScroll);

  body_ = new QScrollArea(this);
  body_->setObjectName(QStringLiteral("support-tickets-body"));
  body_->setWidgetResizable(true);
  body_->setFrameShape(QFrame::NoFrame);
  body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(body_, 1);

  QPushButton *add = pageFootButton(QStringLiteral("support-new"), QStringLiteral("plus-lg"), trEnBn(bn, QStringLiteral("New ticket"), QStringLiteral("নতুন টিকিট")), this);
  connect(add, &QPushButton::clicked, this, [this] { pushLater(router_, QStringLiteral("/home/support/new")); });
  outer->addLayout(pageFootRow(add));
  followList();
  // A language switched while the list is open: its texts and tickets turn to it, with the search as typed,
  // the filter chosen and the place scrolled to, nothing asked of the server again.
  watchLocale(this, [this, header, add] {
    const bool now = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(now, QStringLiteral("Support"), QStringLiteral("সহায়তা")));
    searchToggle_->setToolTip(trEnBn(now, QStringLiteral("Search"), QStringLiteral("খুঁজুন")));
    searchToggle_->setAccessibleName(searchToggle_->toolTip());
    search_->setPlaceholderText(trEnBn(now, QStringLiteral("Search tickets"), QStringLiteral("টিকিট খুঁজুন")));
    for (FilterChip *chip : chips_) {
      const QString status = chip->property("status").toString();
      chip->setText(status.isEmpty() ? trEnBn(now, QStringLiteral("All"), QStringLiteral("সব")) : supportStatusLabel(now, status));
    }
    add->setText(trEnBn(now, QStringLiteral("New ticket"), QStringLiteral("নতুন টিকিট")));
    const int place = scrollPlaceOf(body_);
    if (followed_) showList(container_.read(supportTicketsProvider(*followed_)));
    restoreScrollPlace(body_, place);
  });
}

void SupportTicketsScreen::toggleSearch() {
  // Hiding the search brings back the unsearched list at once.
  toggleSearchRow(searchRow_, search_, searchToggle_, this);
}

void SupportTicketsScreen::searchEdited(const QString &text) {
  const QString trimmed = trimText(text);
  if (trimmed == query_) return;
  query_ = trimmed;
  followList();
}

void SupportTicketsScreen::chooseStatus(std::optional<QString> status) {
  status_ = std::move(status);
  for (FilterChip *chip : chips_) chip->setSelectedChip(chip->property("status").toString() == status_.value_or(QString()));
  followList();
}

void SupportTicketsScreen::followList() {
  const SupportTicketsQuery key = activeQuery();
  // The same key again (the selected chip once more) keeps the list as it is.
  if (listWatch_ && followed_ == key) return;
  followed_ = key;
  delete listWatch_;
  listWatch_ = watch(this, container_, supportTicketsProvider(key), [this](const AsyncValue<SupportTicketsPage> &value) { showList(value); });
}

QWidget *SupportTicketsScreen::ticketCard(const SupportTicket &ticket, bool bn, QWidget *parent) {
  auto *card = new SupportTicketCard(parent);
  card->setAccessibleName(ticket.subject);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(6);
  auto *top = new QHBoxLayout;
  top->setSpacing(8);
  auto *subject = new LineCappedLabel(2, ColorToken::fg, card);
  subject->setObjectName(QStringLiteral("support-ticket-subject"));
  subject->setFont(kitFont(kitTextTheme().titleSmall, 600));
  subject->setText(ticket.subject);
  top->addWidget(subject, 1);
  top->addWidget(new SupportStatusBadge(ticket.status, bn, card), 0, Qt::AlignTop);
  column->addLayout(top);
  auto *meta = new QHBoxLayout;
  meta->setSpacing(10);
  meta->addWidget(supportSmallLabel(QStringLiteral("#") + ticket.ticketNo, 600, card));
  QLabel *category = supportSmallLabel(supportCategoryLabel(bn, ticket.category), std::nullopt, card);
  category->setObjectName(QStringLiteral("support-ticket-category"));
  meta->addWidget(category);
  meta->addStretch(1);
  const QDateTime when = ticket.lastMessageAt().value_or(QDateTime::fromMSecsSinceEpoch(ticket.createdAtMs, QTimeZone::utc()));
  QLabel *date = supportSmallLabel(formatDhakaSkeletons(when, {QStringLiteral("yMMMd")}, supportDateLocale(bn)), std::nullopt, card);
  date->setObjectName(QStringLiteral("support-ticket-date"));
  meta->addWidget(date);
  column->addLayout(meta);
  for (QWidget *child : card->findChildren<QWidget *>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
  const QPointer<SupportTicketsScreen> self(this);
  connect(card, &QAbstractButton::clicked, this, [self, id = ticket.id] {
    if (self) pushLater(self->router_, supportTicketLocation(id));
  });
  return card;
}

void SupportTicketsScreen::showList(const AsyncValue<SupportTicketsPage> &value) {
  const bool bn = isBengaliContext(this);
  auto *holder = new TonePanel(ColorToken::bg, std::nullopt, 0, body_);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(16, 12, 16, 24);
  column->setSpacing(8);
  const QPointer<SupportTicketsScreen> self(this);
  if (value.hasValue()) {
    // The last list stays while a change reloads it.
    const QList<SupportTicket> &tickets = value.value().tickets;
    if (tickets.isEmpty()) {
      EmptyState::Setup setup;
      if (!query_.isEmpty()) {
        setup.icon = QStringLiteral("search");
        setup.title = trEnBn(bn, QStringLiteral("No matching tickets"), QStringLiteral("কোনো মিল পাওয়া টিকিট নেই"));
        setup.message = trEnBn(bn, QStringLiteral("Try a different search term."), QStringLiteral("অন্য একটি অনুসন্ধান শব্দ চেষ্টা করুন।"));
      } else {
        setup.icon = QStringLiteral("headset");
        setup.title = trEnBn(bn, QStringLiteral("No support tickets yet"), QStringLiteral("এখনও কোনো সহায়তা টিকিট নেই"));
        setup.message = trEnBn(bn, QStringLiteral("Open a ticket and our support team will get back to you."),
                               QStringLiteral("একটি টিকিট খুলুন, আমাদের সহায়তা দল আপনার সাথে যোগাযোগ করবে।"));
        setup.actionLabel = trEnBn(bn, QStringLiteral("Open a ticket"), QStringLiteral("টিকিট খুলুন"));
        setup.action = [self] {
          if (self) pushLater(self->router_, QStringLiteral("/home/support/new"));
        };
      }
      auto *empty = new EmptyState(setup, holder);
      empty->setObjectName(query_.isEmpty() ? QStringLiteral("support-tickets-empty") : QStringLiteral("support-tickets-no-match"));
      empty->setMinimumHeight(280);
      column->addWidget(PageBody::content(empty, holder));
    } else {
      auto *cards = new QWidget(holder);
      cards->setObjectName(QStringLiteral("support-tickets-list"));
      auto *cardColumn = new QVBoxLayout(cards);
      cardColumn->setContentsMargins(0, 0, 0, 0);
      cardColumn->setSpacing(8);
      for (const SupportTicket &ticket : tickets) cardColumn->addWidget(ticketCard(ticket, bn, cards));
      column->addWidget(PageBody::content(cards, holder));
      // Room under the last card for the New ticket button.
      column->addSpacing(72);
    }
  } else if (value.hasError() && !value.isLoading()) {
    EmptyState *empty = loadFailedBlock(QStringLiteral("support-tickets-error"), bn,
                                        {trEnBn(bn, QStringLiteral("Couldn't load tickets"), QStringLiteral("টিকিট লোড করা যায়নি")),
                                         trEnBn(bn, QStringLiteral("Check your connection and try again."), QStringLiteral("আপনার সংযোগ পরীক্ষা করে আবার চেষ্টা করুন।")),
                                         [self] {
                                           if (self) fireAndForget(self->refresh(), QStringLiteral("support-tickets-refresh"));
                                         },
                                         trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"))},
                                        holder);
    empty->setMinimumHeight(280);
    column->addWidget(PageBody::content(empty, holder));
  } else {
    // Six standing placeholder cards.
    auto *loading = new QWidget(holder);
    loading->setObjectName(QStringLiteral("support-tickets-loading"));
    auto *cardColumn = new QVBoxLayout(loading);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(8);
    for (int i = 0; i < 6; ++i) {
      auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, loading);
      auto *lines = new QVBoxLayout(card);
      lines->setContentsMargins(14, 12, 14, 12);
      lines->setSpacing(8);
      lines->addWidget(new Skeleton(220, 14, 4, card));
      lines->addWidget(new Skeleton(120, 12, 4, card));
      cardColumn->addWidget(card);
    }
    column->addWidget(PageBody::content(loading, holder));
  }
  column->addStretch(1);
  setBody(holder);
}

void SupportTicketsScreen::setBody(QWidget *body) {
  if (QWidget *old = body_->takeWidget()) old->deleteLater();
  body_->setWidget(body);
}

QCoro::Task<void> SupportTicketsScreen::refresh() {
  const SupportTicketsQuery key = activeQuery();
  return reloadFuture(container_, supportTicketsProvider(key));
}

void SupportTicketsScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    fireAndForget(refresh(), QStringLiteral("support-tickets-refresh"));
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
