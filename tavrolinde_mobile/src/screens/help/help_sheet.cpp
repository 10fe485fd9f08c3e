/*
 * Shows the help of one screen topic in a modal sheet and installs the function that help buttons
 * call to open it. State lives in flags and optionals on the sheet: loading and article coroutines
 * change them, then one rebuild turns them into a new scroll body, so what is shown follows from
 * that state alone. Two languages run side by side, the program's for the sheet's own texts and a
 * reading language for help content. Both coroutines check after each wait that the sheet still
 * exists and that their request is the latest before they touch it.
 */
#include "tavrolinde_mobile/src/screens/help/help_sheet_p.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/help_articles.h"
#include "tavrolinde_mobile/src/widgets/help_action.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/segmented_pill.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDebug>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tavro {

namespace help_sheet_detail {

// Help content is the server's text: shown as it is, never as markup.
QLabel *sheetLabel(const QString &text, const TextStyle &style, int weight, ColorToken color, QWidget *parent) {
  QLabel *label = plainTextLabel(text, style, color, parent, weight);
  // The body has no horizontal scroll bar, so long help text has to wrap to stay readable; the
  // sheet's title turns this off again.
  label->setWordWrap(true);
  return label;
}

// An indeterminate bar: the sheet's spinner.
QWidget *spinner(const char *key, QWidget *parent) {
  auto *holder = new QWidget(parent);
  holder->setObjectName(QString::fromLatin1(key));
  auto *row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 24, 0, 24);
  auto *bar = new QProgressBar(holder);
  // Minimum and maximum both 0 make a QProgressBar run as busy, with no value to set.
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  bar->setFixedSize(120, 4);
  row->addStretch(1);
  row->addWidget(bar);
  row->addStretch(1);
  return holder;
}

// Counts the installs of the opener, so that the end of an owner can tell whether its own opener
// is still the current one.
struct HelpSheetOpenerState {
  quint64 generation = 0;
};

// A function-local static: one state for the whole program, made at the first call. It is returned
// by reference, so a handler that runs much later reads the present count and not a copy.
HelpSheetOpenerState &openerState() {
  static HelpSheetOpenerState state;
  return state;
}

}  // namespace help_sheet_detail

namespace hsd = help_sheet_detail;

// The table is built once, at the first call, and matched exactly, case included: "labels" gives
// "inventory", while "Labels" gives "other". Several topics may share a category, and then their
// sheets list the same articles.
QString articleCategoryForTopic(const QString &topic) {
  static const QHash<QString, QString> categories{
      {QStringLiteral("getting-started"), QStringLiteral("getting-started")},
      {QStringLiteral("pos"), QStringLiteral("pos")},
      {QStringLiteral("sales"), QStringLiteral("pos")},
      {QStringLiteral("orders"), QStringLiteral("pos")},
      {QStringLiteral("promotions"), QStringLiteral("billing")},
      {QStringLiteral("reports"), QStringLiteral("billing")},
      {QStringLiteral("expenses"), QStringLiteral("expenses")},
      {QStringLiteral("inventory"), QStringLiteral("inventory")},
      {QStringLiteral("labels"), QStringLiteral("inventory")},
      {QStringLiteral("purchasing"), QStringLiteral("inventory")},
      {QStringLiteral("customers"), QStringLiteral("account")},
      {QStringLiteral("staff"), QStringLiteral("account")},
      {QStringLiteral("settings"), QStringLiteral("account")},
      {QStringLiteral("branches"), QStringLiteral("branches")},
      {QStringLiteral("prescriptions"), QStringLiteral("compliance")},
      {QStringLiteral("compliance"), QStringLiteral("compliance")},
      {QStringLiteral("online-store"), QStringLiteral("other")},
      {QStringLiteral("warranty"), QStringLiteral("devices")},
      {QStringLiteral("trade-in"), QStringLiteral("devices")},
      {QStringLiteral("imei"), QStringLiteral("devices")},
  };
  return categories.value(topic, QStringLiteral("other"));
}

// One wording serves the failed page, an article that did not arrive and a video that did not
// open.
QString helpLoadFailedText(bool bengali) {
  return trEnBn(bengali, QStringLiteral("Couldn't load help. Check your connection and try again."),
                QStringLiteral("সাহায্য লোড করা যায়নি। ইন্টারনেট সংযোগ দেখে আবার চেষ্টা করুন।"));
}

// The reading language starts as the program's. The toggle and the scroll body have to exist
// before the texts are set, the body is filled and loading starts, since each of those steps uses
// them.
HelpSheet::HelpSheet(ProviderContainer &container, QString topic, bool bengali, QWidget *parent)
    : QWidget(parent), container_(container), topic_(std::move(topic)), bengali_(bengali),
      language_(bengali ? QStringLiteral("bn") : QStringLiteral("en")) {
  setObjectName(QStringLiteral("help-sheet"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(20, 16, 20, 16);
  outer->setSpacing(12);

  auto *header = new QHBoxLayout;
  header->setSpacing(10);
  auto *icon = new QLabel(this);
  icon->setPixmap(themedPixmap(QStringLiteral("question-circle"), ColorToken::accent, 22, parent ? parent : this));
  header->addWidget(icon);
  QLabel *title = hsd::sheetLabel(QString(), kitTextTheme().titleLarge, 700, ColorToken::fg, this);
  title->setObjectName(QStringLiteral("help-sheet-title"));
  title->setWordWrap(false);
  header->addWidget(title, 1);
  toggle_ = new SegmentedPill({PillSegment{QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English"), std::nullopt},
                               PillSegment{QStringLiteral("bn"), QStringLiteral("বাংলা"), QStringLiteral("বাংলা"), std::nullopt}},
                              true, std::nullopt, this);
  toggle_->setObjectName(QStringLiteral("help-sheet-language"));
  toggle_->buttons().at(0)->setObjectName(QStringLiteral("help-sheet-language-en"));
  toggle_->buttons().at(1)->setObjectName(QStringLiteral("help-sheet-language-bn"));
  toggle_->setSelected(language_);
  toggle_->setOnSelected([this](const QString &language) {
    // Marks the language as picked by hand, so a later switch of the program's language leaves it
    // alone. Calling setReadingLanguage directly does not set this mark.
    readingChosen_ = true;
    setReadingLanguage(language);
  });
  header->addWidget(toggle_);
  outer->addLayout(header);

  body_ = new QScrollArea(this);
  body_->setObjectName(QStringLiteral("help-sheet-body"));
  // The content takes the viewport's width, which is what makes the wrapping labels break their
  // lines there.
  body_->setWidgetResizable(true);
  body_->setFrameShape(QFrame::NoFrame);
  body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  body_->viewport()->setAutoFillBackground(false);
  outer->addWidget(body_, 1);
  // Sets the texts outside the scroll body, which a rebuild does not reach; run once here and
  // again at each switch of the program's language.
  const auto tell = [this, title] {
    title->setText(trEnBn(bengali_, QStringLiteral("Help"), QStringLiteral("সাহায্য")));
    toggle_->setAccessibleName(trEnBn(bengali_, QStringLiteral("Reading language"), QStringLiteral("পড়ার ভাষা")));
  };
  tell();
  rebuild();
  // Started right away: the first answer lands on a sheet that is already shown.
  fireAndForget(load(), QStringLiteral("help.load"));
  // The program's language switched while the sheet is open: its own texts turn to it, and so does the
  // reading language unless one was picked here; what was loaded is shown again where it was scrolled.
  watchLocale(this, [this, tell] {
    bengali_ = isBengaliContext(this);
    tell();
    // Read before the rebuild, which replaces the scrolled widget and its position with it.
    const int place = scrollPlaceOf(body_);
    if (!readingChosen_) {
      language_ = bengali_ ? QStringLiteral("bn") : QStringLiteral("en");
      toggle_->setSelected(language_);
    }
    rebuild();
    restoreScrollPlace(body_, place);
  });
}

// Any code but "bn" counts as "en". The toggle is set even when nothing changes, but the same
// language again returns before the rebuild, so the body and its scroll position stay.
void HelpSheet::setReadingLanguage(const QString &language) {
  const QString next = language == QLatin1String("bn") ? QStringLiteral("bn") : QStringLiteral("en");
  toggle_->setSelected(next);
  if (next == language_) return;
  language_ = next;
  rebuild();
}

// Fetches the topic's introduction and video, then its articles, and shows both together at the
// end. Also run by the retry button.
QCoro::Task<void> HelpSheet::load() {
  QPointer<HelpSheet> self(this);
  // Each run takes a new number, before the reachability check, so even a run that fails at once
  // makes older ones stale. Example: run 1 waits, run 2 starts; when the answer of run 1 comes, 1
  // differs from 2 and it is dropped.
  const quint64 generation = ++loadGeneration_;
  if (!helpReachable(container_)) {
    loading_ = false;
    error_ = true;
    rebuild();
    co_return;
  }
  loading_ = true;
  error_ = false;
  rebuild();
  // A copy in the coroutine's own frame, which stays valid across both waits even if the sheet is
  // destroyed meanwhile.
  const QString topic = topic_;
  const std::optional<HelpConfig> config = co_await readHelpConfig(container_, topic);
  // The pointer is tested first: the counter is a member, and reading it from a destroyed sheet
  // would be undefined.
  if (!self || generation != loadGeneration_) co_return;
  const std::optional<QList<HelpArticleItem>> articles = co_await readHelpArticles(container_, articleCategoryForTopic(topic));
  if (!self || generation != loadGeneration_) co_return;
  config_ = config;
  articles_ = articles.value_or(QList<HelpArticleItem>());
  loading_ = false;
  // Only the articles decide on failure. Without a config the page still shows, just without
  // introduction and video; an empty list is a success and gets its own text.
  error_ = !articles.has_value();
  rebuild();
}

// Fetches one article and shows it in place of the list. The item is taken by value, because the
// coroutine outlives the click that started it.
QCoro::Task<void> HelpSheet::openArticleBody(HelpArticleItem item) {
  QPointer<HelpSheet> self(this);
  // One article at a time: while one is on its way, or help is out of reach, the request ends here
  // with the page unchanged.
  if (!helpReachable(container_) || articleLoading_) co_return;
  const quint64 generation = ++articleGeneration_;
  articleLoading_ = true;
  rebuild();
  const std::optional<HelpArticleBody> body = co_await readHelpArticleBody(container_, item.slug);
  if (!self || generation != articleGeneration_) co_return;
  articleLoading_ = false;
  // Without a body this stays empty, so the rebuild brings the list back and the message below
  // explains why.
  article_ = body;
  rebuild();
  if (!body) showAppSnackBarOn(this, helpLoadFailedText(bengali_));
}

// Needs no fetch: the list is drawn again from the articles still in memory. The body is dropped,
// so opening the same article later reads it again.
void HelpSheet::closeArticle() {
  article_.reset();
  rebuild();
}

// Draws the body anew from the present state, the first match winning: loading, then failure, then
// an open article, then the list. Whoever changes that state has to call this afterwards.
void HelpSheet::rebuild() {
  auto *content = new QWidget(body_);
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 4, 0);
  column->setSpacing(12);
  if (loading_) {
    column->addWidget(hsd::spinner("help-sheet-loading", content));
  } else if (error_) {
    auto *failed = new QWidget(content);
    failed->setObjectName(QStringLiteral("help-sheet-failed"));
    auto *failedColumn = new QVBoxLayout(failed);
    failedColumn->setContentsMargins(0, 16, 0, 16);
    failedColumn->setSpacing(12);
    QLabel *text = hsd::sheetLabel(helpLoadFailedText(bengali_), kitTextTheme().bodyMedium, 400, ColorToken::fgMuted, failed);
    text->setObjectName(QStringLiteral("help-sheet-failed-text"));
    text->setAlignment(Qt::AlignHCenter);
    failedColumn->addWidget(text);
    auto *retry = new QPushButton(trEnBn(bengali_, QStringLiteral("Try again"), QStringLiteral("আবার চেষ্টা করুন")), failed);
    retry->setObjectName(QStringLiteral("help-sheet-retry"));
    retry->setProperty("variant", QStringLiteral("outlined"));
    // In a dialog an auto-default button can be pressed by Enter; switched off here and on the
    // sheet's other push buttons.
    retry->setAutoDefault(false);
    connect(retry, &QPushButton::clicked, this, [this] { fireAndForget(load(), QStringLiteral("help.load")); });
    failedColumn->addWidget(retry, 0, Qt::AlignHCenter);
    column->addWidget(failed);
  } else if (article_) {
    column->addWidget(articleBody(content));
  } else {
    column->addWidget(listBody(content));
  }
  column->addStretch(1);
  // Rebuilds often start from a click on a button inside the old content (retry, back, an
  // article). Taking the widget out first keeps setWidget from deleting it on the spot, and
  // deleteLater lets that click finish before the button goes.
  QWidget *old = body_->takeWidget();
  if (old) old->deleteLater();
  body_->setWidget(content);
  // setWidget turns the content's fill on: the sheet's own surface shows through instead.
  content->setAutoFillBackground(false);
}

// Introduction and article titles follow the reading language; heading, video button and empty
// text follow the program's.
QWidget *HelpSheet::listBody(QWidget *parent) {
  auto *list = new QWidget(parent);
  list->setObjectName(QStringLiteral("help-sheet-list"));
  auto *column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  if (config_) {
    // A missing introduction is left out and not replaced by the other language's.
    const std::optional<QString> &intro = language_ == QLatin1String("bn") ? config_->introBn : config_->introEn;
    if (intro) {
      QLabel *text = hsd::sheetLabel(*intro, kitTextTheme().bodyMedium, 400, ColorToken::fg, list);
      text->setObjectName(QStringLiteral("help-sheet-intro"));
      column->addWidget(text);
    }
    if (QWidget *video = videoBlock(*config_, list)) column->addWidget(video);
  }
  QLabel *heading = hsd::sheetLabel(trEnBn(bengali_, QStringLiteral("Help articles"), QStringLiteral("সাহায্য নিবন্ধ")),
                                    kitTextTheme().labelLarge, 600, ColorToken::fgMuted, list);
  heading->setObjectName(QStringLiteral("help-sheet-articles-heading"));
  column->addWidget(heading);
  // The spinner takes the place of the rows only; introduction, video and heading stay while an
  // article loads.
  if (articleLoading_) {
    column->addWidget(hsd::spinner("help-sheet-article-loading", list));
  } else if (articles_.isEmpty()) {
    QLabel *empty = hsd::sheetLabel(trEnBn(bengali_, QStringLiteral("No help articles yet for this screen."),
                                           QStringLiteral("এই স্ক্রিনের জন্য এখনো কোনো সাহায্য নিবন্ধ নেই।")),
                                    kitTextTheme().bodyMedium, 400, ColorToken::fgMuted, list);
    empty->setObjectName(QStringLiteral("help-sheet-empty"));
    column->addWidget(empty);
  } else {
    const QPointer<HelpSheet> self(this);
    for (const HelpArticleItem &item : std::as_const(articles_)) {
      auto *row = new QPushButton(list);
      row->setObjectName(QStringLiteral("help-sheet-article-") + item.id);
      row->setProperty("variant", QStringLiteral("text"));
      row->setAutoDefault(false);
      row->setCursor(Qt::PointingHandCursor);
      row->setMinimumHeight(40);
      auto *rowLayout = new QHBoxLayout(row);
      rowLayout->setContentsMargins(8, 6, 8, 6);
      // No fallback to the other language: an article without a Bengali title shows an empty row.
      QLabel *title = hsd::sheetLabel(language_ == QLatin1String("bn") ? item.titleBn : item.titleEn, kitTextTheme().bodyMedium, 500,
                                      ColorToken::fg, row);
      title->setObjectName(QStringLiteral("help-sheet-article-title-") + item.id);
      // Title and chevron let the mouse through, so the whole row acts as one button.
      title->setAttribute(Qt::WA_TransparentForMouseEvents);
      rowLayout->addWidget(title, 1);
      auto *chevron = new QLabel(row);
      chevron->setPixmap(themedPixmap(QStringLiteral("chevron-right"), ColorToken::fgMuted, 16, this));
      chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
      rowLayout->addWidget(chevron);
      row->setAccessibleName(title->text());
      // The item is copied into the handler, so a click does not depend on the list it came from.
      connect(row, &QPushButton::clicked, this, [self, item] {
        if (self) fireAndForget(self->openArticleBody(item), QStringLiteral("help.article"));
      });
      column->addWidget(row);
    }
  }
  return list;
}

// Requires an open article: it is dereferenced unchecked, and rebuild calls this only when there
// is one.
QWidget *HelpSheet::articleBody(QWidget *parent) {
  auto *page = new QWidget(parent);
  page->setObjectName(QStringLiteral("help-sheet-article"));
  auto *column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  auto *back = new QPushButton(themedIcon(QStringLiteral("arrow-left"), ColorToken::accent, this),
                               trEnBn(bengali_, QStringLiteral("Back"), QStringLiteral("ফিরে যান")), page);
  back->setObjectName(QStringLiteral("help-sheet-back"));
  back->setProperty("variant", QStringLiteral("text"));
  back->setAutoDefault(false);
  connect(back, &QPushButton::clicked, this, [this] { closeArticle(); });
  column->addWidget(back, 0, Qt::AlignLeft);
  QLabel *title = hsd::sheetLabel(article_->title(language_), kitTextTheme().titleMedium, 700, ColorToken::fg, page);
  title->setObjectName(QStringLiteral("help-sheet-article-title"));
  column->addWidget(title);
  QLabel *text = hsd::sheetLabel(article_->body(language_), kitTextTheme().bodyMedium, 400, ColorToken::fg, page);
  text->setObjectName(QStringLiteral("help-sheet-article-body"));
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(text);
  return page;
}

// Null when the config has no video; the caller then adds nothing.
QWidget *HelpSheet::videoBlock(const HelpConfig &config, QWidget *parent) {
  if (!config.hasVideo()) return nullptr;
  auto *watch = new QPushButton(themedIcon(QStringLiteral("play-circle"), ColorToken::accent, this),
                                trEnBn(bengali_, QStringLiteral("Watch on YouTube"), QStringLiteral("ইউটিউবে দেখুন")), parent);
  watch->setObjectName(QStringLiteral("help-sheet-video"));
  watch->setProperty("variant", QStringLiteral("outlined"));
  watch->setAutoDefault(false);
  // Copied, because the config passed in belongs to the sheet and a later load replaces it.
  const std::optional<QString> link = config.youtubeUrl;
  connect(watch, &QPushButton::clicked, this, [this, link] { watchVideo(link); });
  auto *holder = new QWidget(parent);
  auto *row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  // Adding the button to the holder's layout also makes it the holder's child; the stretch after
  // it keeps it at its own width on the left.
  row->addWidget(watch);
  row->addStretch(1);
  return holder;
}

void HelpSheet::watchVideo(const std::optional<QString> &link) {
  if (!link) return;
  const QUrl url(*link);
  // Only a web address of the server's goes to the browser; anything else is not opened.
  bool opened = false;
  // Holds the reason for the log at each stage: first the refused address, then a launcher that
  // returned false, or the text of an exception. An http link therefore fails with the first
  // reason, without the launcher being asked.
  QString why = QStringLiteral("not an https address");
  if (url.isValid() && url.scheme() == QLatin1String("https")) {
    try {
      opened = container_.read(urlLauncherProvider)->launch(url);
      why = QStringLiteral("the system did not open it");
    } catch (const std::exception &error) {
      why = QString::fromUtf8(error.what());
    }
  }
  if (opened) return;
  qDebug().noquote() << QStringLiteral("HelpVideoPlayer: failed to launch ") + *link + QStringLiteral(" — ") + why;
  showAppSnackBarOn(this, helpLoadFailedText(bengali_));
}

// Finishes when the modal closes; its bool result is not used. The container is held by reference
// and has to outlive the sheet.
QCoro::Task<void> showHelpSheetFor(ProviderContainer &container, QWidget *context, QString topic) {
  if (!context) co_return;
  const bool bengali = isBengaliContext(context);
  // Measured once at opening. A window 800 high gives a sheet of 420 to 680; one 400 high gives
  // 340 for both limits, since the minimum may not exceed the maximum. With no height known there
  // is no maximum and the minimum is 420.
  const int windowHeight = context->window() ? context->window()->height() : 0;
  ModalContentBuilder<bool> build = [&container, topic, bengali, windowHeight](ModalRoute<bool> &route) -> QWidget * {
    auto *sheet = new HelpSheet(container, topic, bengali, route.context());
    if (windowHeight > 0) sheet->setMaximumHeight(windowHeight * 85 / 100);
    sheet->setMinimumHeight(std::min(420, windowHeight > 0 ? windowHeight * 85 / 100 : 420));
    return sheet;
  };
  (void)co_await showAppModalSheet<bool>(context, std::move(build));
}

// Replaces whatever opener was set before. Without an owner nothing takes it back, so the
// container then has to live as long as help can be asked for.
void installHelpSheetOpener(ProviderContainer &container, QObject *owner) {
  hsd::HelpSheetOpenerState &state = hsd::openerState();
  const quint64 generation = ++state.generation;
  ProviderContainer *target = &container;
  helpSheetOpener() = [target](QWidget *context, const QString &topic) {
    fireAndForget(showHelpSheetFor(*target, context, topic), QStringLiteral("help sheet"));
  };
  if (!owner) return;
  // Example: owner A installs as 1, owner B as 2. When A goes, 2 differs from 1 and B's opener
  // stays; when B goes, the numbers match, the count becomes 3 and the opener that only logs takes
  // over.
  QObject::connect(owner, &QObject::destroyed, [generation] {
    // Only the opener this owner installed goes (a later one stays), and nothing that read its container
    // is left: help buttons only note their topic until another opener is installed.
    if (hsd::openerState().generation != generation) return;
    ++hsd::openerState().generation;
    helpSheetOpener() = [](QWidget *, const QString &topic) { qInfo() << "help asked for" << topic; };
  });
}

}  // namespace tavro
