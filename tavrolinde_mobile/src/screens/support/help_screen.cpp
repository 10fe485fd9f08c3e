/*
 * Builds the help centre page: a searchable, filterable article list and an assistant
 * conversation, laid out in one scrolling column or two. Typed text waits in a debouncer, becomes
 * `activeQuery_`, and `followArticles` then watches that query and stores each state in
 * `articles_`, from which `showArticles` draws. The conversation, the busy flag and the quota are
 * held here too; `askText` changes them and `refreshAssistant` pushes them to the panel. Because
 * everything is drawn from this stored state, a change of language, brand or width redraws or
 * moves widgets without a new request.
 */
#include "tavrolinde_mobile/src/screens/support/help_screen.h"
#include "tavrolinde_mobile/src/screens/support/help_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/support/help/help_article_list_p.h"
#include "tavrolinde_mobile/src/screens/support/help/help_article_reader.h"
#include "tavrolinde_mobile/src/screens/support/help/help_assistant_panel_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/support_contact.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/clearable_search_field.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/support_contact_tile.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/debouncer.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/responsive.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

// Turns keep their order, one entry each. The tests run from user to reply to error, so a turn
// that is neither a question nor a reply counts as an error, with empty text if it carries none.
QList<AssistantTurn> helpChatHistory(const QList<HelpChatTurn> &turns) {
  QList<AssistantChatTurn> chat;
  for (const HelpChatTurn &turn : turns) {
    if (turn.isUser) {
      chat.append({AssistantChatKind::question, turn.text});
    } else if (turn.reply) {
      chat.append({AssistantChatKind::answer, turn.reply->answer});
    } else {
      chat.append({AssistantChatKind::error, turn.error.value_or(QString())});
    }
  }
  return assistantHistoryOf(chat);
}

namespace {

// Returns the scroll area and hands its content layout back through `column`. The layout ends in a
// stretch that keeps the parts at the top, so callers must insert before it; a widget simply
// appended would land below the stretch, at the bottom of a tall window.
QScrollArea *helpColumnScroll(const QString &name, QWidget *parent, QVBoxLayout **column) {
  auto *scroll = new QScrollArea(parent);
  scroll->setObjectName(name);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *content = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  *column = new QVBoxLayout(content);
  (*column)->setContentsMargins(16, 12, 16, 24);
  (*column)->setSpacing(14);
  (*column)->addStretch(1);
  scroll->setWidget(content);
  return scroll;
}

// Zero and one have wordings of their own; from two on the number is joined to a suffix, as in "12
// articles". The English suffix brings its own leading space, the Bengali one attaches directly to
// the number.
QString helpCountText(qsizetype count, bool bn) {
  if (count == 0) return trEnBn(bn, QStringLiteral("No articles"), QStringLiteral("কোনো নিবন্ধ নেই"));
  if (count == 1) return trEnBn(bn, QStringLiteral("1 article"), QStringLiteral("১টি নিবন্ধ"));
  return localizedInt(count, bn) + trEnBn(bn, QStringLiteral(" articles"), QStringLiteral("টি নিবন্ধ"));
}

// `action` and `run` belong together: callers pass both a label and a function, or neither.
EmptyState *helpNoArticles(bool bn, std::optional<QString> action, std::function<void()> run, const QString &name, QWidget *parent) {
  EmptyState::Setup setup;
  setup.icon = QStringLiteral("book");
  setup.title = trEnBn(bn, QStringLiteral("No articles found"), QStringLiteral("কোনো নিবন্ধ পাওয়া যায়নি"));
  setup.message = trEnBn(bn, QStringLiteral("Try a different search, or ask the assistant below."),
                         QStringLiteral("অন্য অনুসন্ধান চেষ্টা করুন, অথবা নিচে সহকারীকে জিজ্ঞাসা করুন।"));
  setup.actionLabel = std::move(action);
  setup.action = std::move(run);
  auto *empty = new EmptyState(setup, parent);
  empty->setObjectName(name);
  return empty;
}

}  // namespace

// The order matters here: both columns, the article holder and the assistant panel must exist
// before `applyLayout`, `followArticles` and `refreshAssistant` run at the end, since those place
// and fill them. The header starts with empty texts, which `tellTexts` supplies.
HelpScreen::HelpScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("help-screen"));
  const bool bn = isBengaliContext(parent ? parent : this);
  pendingSearch_ = std::make_unique<Debouncer>(std::chrono::milliseconds(kSearchDebounceMs), *container_.read(timerFactoryProvider));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  clearButton_ = new QToolButton(this);
  clearButton_->setObjectName(QStringLiteral("ai-clear"));
  clearButton_->setIcon(themedIcon(QStringLiteral("trash3"), ColorToken::fg, this));
  clearButton_->setAutoRaise(true);
  clearButton_->setCursor(Qt::PointingHandCursor);
  clearButton_->setVisible(false);
  connect(clearButton_, &QToolButton::clicked, this, [this] { clearConversation(); });
  header_ = new BusinessPageHeader(QString(), QString(), {clearButton_},
                                   settingsBackButton(router_, QStringLiteral("help-back"), this), this);
  outer->addWidget(header_);

  auto *body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  leftScroll_ = helpColumnScroll(QStringLiteral("help-body"), this, &leftColumn_);
  rightScroll_ = helpColumnScroll(QStringLiteral("help-assistant-column"), this, &rightColumn_);
  // The left margin is zero because the left column already ends in a 16 pixel margin; the gap
  // between the two columns is thus 16, not 32.
  rightColumn_->setContentsMargins(0, 12, 16, 24);
  rightScroll_->setFixedWidth(400);
  body->addWidget(leftScroll_, 1);
  body->addWidget(rightScroll_, 0);
  outer->addLayout(body, 1);
  QWidget *left = leftScroll_->widget();

  auto *intro = new QLabel(left);
  intro->setObjectName(QStringLiteral("help-intro"));
  intro->setWordWrap(true);
  intro->setFont(kitFont(kitTextTheme().bodyMedium));
  bindTextColor(intro, ColorToken::fgMuted);
  intro_ = intro;

  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 14, left);
  card->setObjectName(QStringLiteral("help-contact-card"));
  auto *cardLayout = new QVBoxLayout(card);
  cardLayout->setContentsMargins(6, 6, 6, 6);
  cardLayout->addWidget(new SupportContactTile(container_, card));
  card->setVisible(false);
  contactCard_ = card;
  // The card shows only for a settled, reachable contact, so it stays hidden while the contact
  // loads or when loading fails without a value.
  watch(this, container_, supportContactProvider, [this](const AsyncValue<SupportContact> &value) {
    contactCard_->setVisible(value.hasValue() && !value.isLoading() && supportContactReachable(value.value()));
  });

  searchRow_ = new QWidget(left);
  auto *searchLayout = new QHBoxLayout(searchRow_);
  searchLayout->setContentsMargins(0, 0, 0, 0);
  const ClearableSearchField searchField = makeClearableSearchField(QStringLiteral("help-search"), 44, searchRow_, this);
  search_ = searchField.field;
  searchClear_ = searchField.clear;
  searchLayout->addWidget(search_);
  connect(search_, &QLineEdit::textChanged, this, [this] { onSearchChanged(); });
  connect(searchClear_, &QToolButton::clicked, this, [this] { clearSearch(); });

  // A lasting holder in the column: `showArticles` swaps the body inside it, so the articles keep
  // their place between the search row and the assistant.
  articlesHolder_ = new QWidget(left);
  articlesHolder_->setObjectName(QStringLiteral("help-articles"));
  auto *articlesLayout = new QVBoxLayout(articlesHolder_);
  articlesLayout->setContentsMargins(0, 0, 0, 0);

  HelpAssistantPanel::Callbacks callbacks;
  callbacks.send = [this] { ask(); };
  callbacks.askText = [this](const QString &text) { fireAndForget(askText(text), QStringLiteral("help-ask")); };
  callbacks.contactHuman = [this] { pushLater(router_, QStringLiteral("/home/support/new")); };
  callbacks.openArticle = [this](const QString &slug) { openHelpArticle(this, container_, slug); };
  assistant_ = new HelpAssistantPanel(std::move(callbacks), bn, left);
  // Typing, and also clearing the field from code, goes through this signal, so the Ask button
  // follows the text in both cases.
  connect(assistant_->questionField(), &QPlainTextEdit::textChanged, this, [this] { refreshSendButton(); });

  int at = 0;
  for (QWidget *part : {static_cast<QWidget *>(intro_), contactCard_, searchRow_, articlesHolder_}) leftColumn_->insertWidget(at++, part);

  // Control+K and Command+K, from anywhere on the page: watched application-wide because the key is
  // claimed twice otherwise, by the shell's command palette (an ambiguous shortcut fires neither) and by
  // the text fields' own "delete to the end of the line".
  qApp->installEventFilter(this);

  // The article list and the conversation both take the brand name when they are built, so a new
  // name means building both again.
  watch(this, container_, brandNameProvider, [this](const QString &) {
    showArticles();
    refreshAssistant();
  });
  // Forced, because the panel is not yet in either column's layout and the early return could
  // otherwise leave it unplaced.
  applyLayout(true);
  followArticles();
  refreshAssistant();
  tellTexts();
  // A language switched while the page is open: its texts, the articles and the conversation turn to it with
  // the search and the question as typed, the category chosen and the place scrolled to, nothing asked again.
  watchLocale(this, [this] {
    tellTexts();
    const int place = scrollPlaceOf(leftScroll_);
    showArticles();
    refreshAssistant();
    restoreScrollPlace(leftScroll_, place);
  });
}

// Holds just the texts of widgets that live as long as the page; the article body and the
// conversation get theirs when they are rebuilt. The accessible names copy the tooltips, so each
// must be set after its tooltip, or it would keep the previous language.
void HelpScreen::tellTexts() {
  const bool bn = isBengaliContext(this);
  header_->titleLabel()->setText(trEnBn(bn, QStringLiteral("Help"), QStringLiteral("সাহায্য")));
  clearButton_->setToolTip(trEnBn(bn, QStringLiteral("Clear conversation"), QStringLiteral("কথোপকথন মুছুন")));
  clearButton_->setAccessibleName(clearButton_->toolTip());
  intro_->setText(trEnBn(bn, QStringLiteral("Guides and answers for running your shop."), QStringLiteral("আপনার দোকান চালানোর গাইড ও উত্তর।")));
  search_->setPlaceholderText(trEnBn(bn, QStringLiteral("Search help articles"), QStringLiteral("সহায়িকা নিবন্ধ খুঁজুন")));
  searchClear_->setToolTip(trEnBn(bn, QStringLiteral("Clear search"), QStringLiteral("সার্চ মুছুন")));
  searchClear_->setAccessibleName(searchClear_->toolTip());
}

// The application-wide event filter needs no removal here, since Qt drops a filter object when it
// is destroyed.
HelpScreen::~HelpScreen() = default;

bool HelpScreen::searchPending() const { return pendingSearch_->isPending(); }

// The trimmed text is compared with the query in force, so added spaces ask nothing: with "vat"
// active, typing "vat " ends at the early return. Otherwise `activeQuery_` changes only once the
// wait ends, and until then the field and the list may belong to different queries.
void HelpScreen::onSearchChanged() {
  const QString text = search_->text();
  searchClear_->setVisible(!text.isEmpty());
  const QString trimmed = trimText(text);
  if (trimmed == activeQuery_) {
    // Back to the query in force before the wait ended: the earlier text is not applied.
    pendingSearch_->cancel();
    return;
  }
  const QPointer<HelpScreen> self(this);
  pendingSearch_->call([self, trimmed] {
    if (!self) return;
    self->activeQuery_ = trimmed;
    self->followArticles();
  });
}

// Clearing the field emits `textChanged` at once, which can schedule a delayed search for the
// empty text. The cancel must therefore come second; the empty query is then applied directly,
// without the wait. If no query was in force, the list already shows the unfiltered articles and
// nothing is followed again.
void HelpScreen::clearSearch() {
  search_->clear();
  pendingSearch_->cancel();
  if (activeQuery_.isEmpty()) return;
  activeQuery_.clear();
  followArticles();
}

// Starts over for `activeQuery_`; the chosen category is left as it is and applies to the new
// results too.
void HelpScreen::followArticles() {
  // The previous query's watch goes first, so that its answer is dropped once nothing follows it.
  delete articlesWatch_;
  // Forgetting the old state makes the next drawing show the loading placeholders instead of the
  // previous query's articles.
  articles_.reset();
  articlesWatch_ = watch(this, container_, helpArticlesProvider(HelpArticlesQuery{activeQuery_}),
                         [this](const AsyncValue<QList<HelpArticle>> &value) {
                           articles_ = value;
                           showArticles();
                         });
  // If the watch has already reported during the call above, `articles_` is set and drawn;
  // otherwise the loading state is drawn here.
  if (!articles_) showArticles();
}

// An empty `category` means all articles. The quick path needs the widgets recorded in `results_`
// and at least one matching article; in other cases, such as leaving the empty category view, the
// whole body is rebuilt.
void HelpScreen::chooseCategory(std::optional<QString> category) {
  category_ = std::move(category);
  // The chips choose among the categories of the results shown, so the same results only pick other rows: the
  // bar, the count and the rows made stay, showing the new choice.
  if (results_.list && results_.bar && articles_ && articles_->hasValue()) {
    QList<HelpArticle> filtered = filteredArticles(articles_->value());
    if (!filtered.isEmpty()) {
      const bool bn = isBengaliContext(this);
      results_.bar->setSelected(category_);
      results_.count->setText(helpCountText(filtered.size(), bn));
      results_.list->setArticles(filtered);
      return;
    }
  }
  showArticles();
}

// Without a chosen category each article passes. Keys are compared exactly and the order of the
// results is kept.
QList<HelpArticle> HelpScreen::filteredArticles(const QList<HelpArticle> &all) const {
  QList<HelpArticle> filtered;
  for (const HelpArticle &article : all) {
    if (!category_ || article.category == *category_) filtered.append(article);
  }
  return filtered;
}

// Builds the new body from the current state and then retires the old one.
void HelpScreen::showArticles() {
  if (!articlesHolder_) return;
  const bool bn = isBengaliContext(this);
  // These pointers refer to widgets inside the old body, so they are dropped before it goes;
  // `articlesBody` sets them again only when it makes a list. A stale pointer would lead
  // `chooseCategory` to update widgets on their way out.
  results_ = {};
  QWidget *body = articlesBody(articles_.value_or(AsyncValue<QList<HelpArticle>>::loading()), bn);
  // This can run from a click inside the old body, for instance on a category chip, so the
  // deletion waits for the event loop instead of destroying the sender in mid-call. Hiding it
  // first keeps the old and the new body from showing together.
  if (articlesBody_) {
    articlesBody_->hide();
    articlesBody_->deleteLater();
  }
  articlesBody_ = body;
  articlesHolder_->layout()->addWidget(body);
}

// Picks one of five views: error, loading, no results, nothing in the chosen category, or the
// list. The first two tests must precede `value.value()`, which needs a value to read. An error
// that is being retried counts as loading, so pressing Retry can replace the message with
// placeholders.
QWidget *HelpScreen::articlesBody(const AsyncValue<QList<HelpArticle>> &value, bool bn) {
  auto *body = new QWidget(articlesHolder_);
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  const QPointer<HelpScreen> self(this);
  if (value.hasError() && !value.isLoading()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.title = trEnBn(bn, QStringLiteral("Couldn't load articles"), QStringLiteral("নিবন্ধ লোড করা যায়নি"));
    setup.message = trEnBn(bn, QStringLiteral("Check your connection and try again."), QStringLiteral("আপনার সংযোগ পরীক্ষা করে আবার চেষ্টা করুন।"));
    setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
    // The query is read when the button is pressed, so the key invalidated is the one the current
    // watch follows.
    setup.action = [self] {
      if (self) self->container_.invalidate(helpArticlesProvider(HelpArticlesQuery{self->activeQuery_}));
    };
    setup.tone = EmptyTone::danger;
    auto *empty = new EmptyState(setup, body);
    empty->setObjectName(QStringLiteral("help-articles-error"));
    column->addWidget(empty);
    return body;
  }
  if (!value.hasValue() || value.isLoading()) {
    body->setObjectName(QStringLiteral("help-articles-loading"));
    for (int i = 0; i < 3; ++i) column->addWidget(new Skeleton(std::nullopt, 56, 10, body));
    return body;
  }
  const QList<HelpArticle> &all = value.value();
  if (all.isEmpty()) {
    // Only a search can be cleared, so an empty result without a query offers no button.
    const bool searched = !activeQuery_.isEmpty();
    column->addWidget(helpNoArticles(bn, searched ? std::optional(trEnBn(bn, QStringLiteral("Clear search"), QStringLiteral("সার্চ মুছুন"))) : std::nullopt,
                                     searched ? std::function<void()>([self] {
                                       if (self) self->clearSearch();
                                     })
                                              : std::function<void()>(),
                                     QStringLiteral("help-articles-empty"), body));
    return body;
  }
  const QList<HelpArticle> filtered = filteredArticles(all);
  // The bar receives the unfiltered results, so the other categories can still be chosen after one
  // has been picked.
  auto *bar = new HelpCategoryBar(all, category_, bn, [self](std::optional<QString> key) {
    if (self) self->chooseCategory(std::move(key));
  }, body);
  column->addWidget(bar);
  auto *count = new QLabel(helpCountText(filtered.size(), bn), body);
  count->setObjectName(QStringLiteral("help-count"));
  count->setFont(kitFont(kitTextTheme().labelMedium, 600));
  bindTextColor(count, ColorToken::fgMuted);
  column->addWidget(count);
  // The bar and the count stay above this message. `results_` is left empty on this path, so the
  // next choice rebuilds the body and brings the list back.
  if (filtered.isEmpty()) {
    column->addWidget(helpNoArticles(bn, trEnBn(bn, QStringLiteral("All"), QStringLiteral("সব")), [self] {
      if (self) self->chooseCategory(std::nullopt);
    }, QStringLiteral("help-articles-empty-category"), body));
    return body;
  }
  auto *list = new HelpArticleList(filtered, container_.read(brandNameProvider), bn, [self](const QString &slug) {
    if (self) openHelpArticle(self, self->container_, slug);
  }, body, leftScroll_);
  column->addWidget(list);
  results_ = {bar, count, list};
  return body;
}

// Moves the one assistant panel between the columns instead of keeping two, so the typed question
// and the conversation survive a change of width. Resize events arrive often, and the early return
// skips them unless the page crosses between narrow and wide.
void HelpScreen::applyLayout(bool force) {
  const bool wide = ResponsiveContext::isWide(this);
  if (!force && wide_ == wide) return;
  wide_ = wide;
  // Removing a widget from a layout that does not hold it does nothing, so both columns are
  // cleared without asking which one had the panel.
  leftColumn_->removeWidget(assistant_);
  rightColumn_->removeWidget(assistant_);
  if (wide) {
    assistant_->setParent(rightScroll_->widget());
    rightColumn_->insertWidget(0, assistant_);
  } else {
    assistant_->setParent(leftScroll_->widget());
    // The last item is the stretch, so the panel goes just before it: intro, contact card, search
    // row, articles and stretch make five items, and index 4 lies between the articles and the
    // stretch.
    leftColumn_->insertWidget(leftColumn_->count() - 1, assistant_);
  }
  // `setParent` hides a widget, so it must be shown again after the move.
  assistant_->show();
  rightScroll_->setVisible(wide);
  assistant_->setThreadMaxHeight(wide ? 480 : 360);
}

// Sees the events of the whole application, hence the cheap type test first and the widget check
// before the cast. Keys sent to widgets outside this page pass on unchanged.
bool HelpScreen::eventFilter(QObject *watched, QEvent *event) {
  const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
  if (key && watched->isWidgetType() && isAncestorOf(static_cast<QWidget *>(watched))) {
    const auto *press = static_cast<QKeyEvent *>(event);
    if (press->key() == Qt::Key_K && (press->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
      // The override is taken so that no shortcut fires; the press that follows moves the focus.
      event->accept();
      if (event->type() == QEvent::KeyPress) {
        search_->setFocus(Qt::ShortcutFocusReason);
        search_->selectAll();
      }
      // Stopping the event here keeps a focused text field from also acting on the key and
      // deleting the rest of its line.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void HelpScreen::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  applyLayout();
}

// Uses the same trimming as `askText`, so a field holding only spaces leaves the button disabled,
// just as `askText` would ignore it.
void HelpScreen::refreshSendButton() { assistant_->setSendEnabled(!trimText(assistant_->questionField()->toPlainText()).isEmpty()); }

// The single path from the page's state to the panel; whatever changes `turns_`, `busy_` or the
// quota calls it afterwards. The trash button shows only while there are turns to clear.
void HelpScreen::refreshAssistant() {
  if (!assistant_) return;
  clearButton_->setVisible(!turns_.isEmpty());
  assistant_->setConversation(turns_, busy_, container_.read(brandNameProvider));
  assistant_->setQuota(remaining_, limit_);
  refreshSendButton();
}

// The quota stays as it was. Since the history sent with a question is built from `turns_`, the
// turns cleared here no longer accompany later questions.
void HelpScreen::clearConversation() {
  turns_.clear();
  refreshAssistant();
}

void HelpScreen::ask() { fireAndForget(askText(assistant_->questionField()->toPlainText()), QStringLiteral("help-ask")); }

void HelpScreen::scrollToEnd() { assistant_->scrollToEnd(); }

// Serves both the typed question and the ready ones. One question runs at a time: blank text, or a
// call while an answer is awaited, returns without changing anything.
QCoro::Task<void> HelpScreen::askText(QString text) {
  const QString question = trimText(text);
  if (question.isEmpty() || busy_) co_return;
  const QString language = isBengaliContext(this) ? QStringLiteral("bn") : QStringLiteral("en");
  // Taken before the new question joins `turns_`; otherwise it would be sent twice, once as the
  // question and once as part of the history.
  QList<AssistantTurn> history = helpChatHistory(turns_);
  assistant_->questionField()->clear();
  busy_ = true;
  HelpChatTurn asked;
  asked.isUser = true;
  asked.text = question;
  turns_.append(asked);
  // Shows the question and the busy state before the wait starts, so the user sees them at once.
  refreshAssistant();
  scrollToEnd();
  const QPointer<HelpScreen> self(this);
  // The local shared pointer keeps the controller alive through the wait, even if the page is
  // closed meanwhile.
  const std::shared_ptr<SupportActionsController> controller = container_.read(supportActionsControllerProvider);
  const SupportActionResult<AssistantReply> result = co_await controller->ask(question, std::move(history), language);
  // The page may have been destroyed during the wait, so no member may be touched before this
  // check.
  if (!self) co_return;
  busy_ = false;
  const bool bn = isBengaliContext(this);
  HelpChatTurn answered;
  if (result.isOk()) {
    const AssistantReply &reply = result.value();
    answered.reply = reply;
    // A reply that omits either number leaves the last known one in place.
    if (reply.limit) limit_ = reply.limit;
    if (reply.remaining) remaining_ = reply.remaining;
  } else if (result.error().kind == SupportActionErrorKind::rateLimited) {
    answered.error = trEnBn(bn, QStringLiteral("You're asking a bit fast. Please wait a moment and try again."),
                            QStringLiteral("আপনি একটু দ্রুত জিজ্ঞাসা করছেন। অনুগ্রহ করে কিছুক্ষণ অপেক্ষা করে আবার চেষ্টা করুন।"));
    // The quota line needs both numbers, so 20 stands in when no reply has named a limit, giving
    // "0 of 20 questions left". A limit learned earlier, say 50, is kept and reads "0 of 50".
    if (!limit_) limit_ = 20;
    remaining_ = 0;
  } else {
    answered.error = trEnBn(bn, QStringLiteral("Couldn't reach the assistant. Please try again."),
                            QStringLiteral("সহকারীর সাথে সংযোগ করা যায়নি। অনুগ্রহ করে আবার চেষ্টা করুন।"));
  }
  // Success and failure both add a turn, so each awaited question gets a visible answer or error
  // while the page lives.
  turns_.append(answered);
  refreshAssistant();
  scrollToEnd();
}

}  // namespace tavro
