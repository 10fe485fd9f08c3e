/*
 * Lists a shop's storefront categories with their product counts and lets the user rename one or
 * merge it into another. Loading fills the held answer or the error, and rendering throws the page
 * body away and builds it anew from that state, so a change of state has to be followed by a
 * render. A rename runs from the sheet, which checks the typed name as it changes, to the server,
 * then to a message and a fresh load. The screen can close during any of these waits, so the
 * coroutines check that it still exists before touching it again. The card of uncategorized
 * products leaves the page: it sets the inventory's filter and goes there.
 */
#include "tavrolinde_mobile/src/screens/inventory/storefront_categories_screen_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/batches_tab.h"
#include "tavrolinde_mobile/src/widgets/inventory_periphery_kit.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace storefront_categories_detail {

QString productsCount(qint64 count, bool bn) {
  return bn ? localizedInt(count, true) + QStringLiteral("টি পণ্য") : QString::number(count) + QStringLiteral(" products");
}

// A bordered card; clickable when `onClick` is given.
class CategoryCard final : public QWidget {
 public:
  // An empty callback makes a card that just displays: no button role, no hand cursor, and
  // releases of the mouse are ignored.
  CategoryCard(const QString &key, std::function<void()> onClick, QWidget *parent) : QWidget(parent), onClick_(std::move(onClick)) {
    setObjectName(key);
    // A plain QWidget subclass does not paint a style sheet's background or border without this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The style sheet below selects on this property, which keeps the border on the card itself;
    // labels and layouts' widgets inside it do not match.
    setProperty("categoryCard", true);
    if (onClick_) {
      // A category a click opens is a button to a screen reader, named by what the card shows.
      announceAsButton(this, [this] {
        if (onClick_) onClick_();
      });
      setCursor(Qt::PointingHandCursor);
    }
    bindStyleSheet(this, [](const ViraroziColors &colors) {
      return QStringLiteral("QWidget[categoryCard=\"true\"] { background: %1; border: 1px solid %2; border-radius: 12px; }")
          .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
    });
  }

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override {
    // Counts as a click when the left button is released inside the card, so dragging off before
    // letting go cancels it. The base handler still runs on this object afterwards, so a callback
    // must not delete the card directly; render() uses deleteLater() for that reason.
    if (onClick_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onClick_();
    QWidget::mouseReleaseEvent(event);
  }

 private:
  std::function<void()> onClick_;
};

// A message panel: a large muted icon, the centred title, an optional text and button.
QWidget *messagePanel(const QString &key, const QString &icon, const QString &title, const std::optional<QString> &text,
                      const std::optional<QString> &buttonLabel, std::function<void()> action, QWidget *parent) {
  // The key names the parts too: "storefront-categories-error" gives a heading
  // "storefront-categories-error-title" and a button "storefront-categories-error-retry".
  auto *panel = new QWidget(parent);
  panel->setObjectName(key);
  auto *column = new QVBoxLayout(panel);
  column->setContentsMargins(24, 48, 24, 24);
  column->setSpacing(10);
  auto *glyph = new QLabel(panel);
  glyph->setPixmap(themedIcon(icon, ColorToken::fgMuted, glyph).pixmap(48, 48));
  column->addWidget(glyph, 0, Qt::AlignHCenter);
  QLabel *heading = peripheryLabel(title, ColorToken::fg, panel, 600, 2);
  heading->setObjectName(key + QStringLiteral("-title"));
  heading->setAlignment(Qt::AlignCenter);
  column->addWidget(heading);
  if (text) {
    QLabel *body = peripheryLabel(*text, ColorToken::fgMuted, panel);
    body->setAlignment(Qt::AlignCenter);
    column->addWidget(body);
  }
  // The button needs both a label and an action; with one of them missing the panel stays without
  // it.
  if (buttonLabel && action) {
    auto *button = new QPushButton(*buttonLabel, panel);
    button->setObjectName(key + QStringLiteral("-retry"));
    // The panel is the context object, so the connection ends with it.
    QObject::connect(button, &QPushButton::clicked, panel, std::move(action));
    column->addWidget(button, 0, Qt::AlignHCenter);
  }
  column->addStretch(1);
  return panel;
}

}  // namespace storefront_categories_detail

// Decides what a typed name would do, without changing anything, so the sheet can ask again on
// each edit. With "Phones" as the current name and "Tablets" also present: "tablets" is a merge,
// "phones" is a plain change of spelling, "Phones" is unchanged, and an empty name cannot be
// confirmed.
CategoryRenameEntry evaluateCategoryRename(const QString &typed, const QString &current, const QStringList &allValues) {
  CategoryRenameEntry entry;
  // A label that normalizes to nothing becomes an empty string, which the checks below treat as no
  // name.
  entry.normalized = normalizeCategoryLabel(typed).value_or(QString());
  // This comparison minds case, unlike those in the loop, so that correcting "phones" to "Phones"
  // can be confirmed.
  entry.unchanged = entry.normalized == current;
  if (!entry.normalized.isEmpty() && !entry.unchanged) {
    for (const QString &value : allValues) {
      // Values that equal the current name apart from case are passed over. Without that, a change
      // of spelling would find the category itself and be announced as a merge.
      if (value.compare(current, Qt::CaseInsensitive) != 0 && value.compare(entry.normalized, Qt::CaseInsensitive) == 0) {
        entry.isMerge = true;
        break;
      }
    }
  }
  // A merge does not block confirming; it just changes the warning and the button's label in the
  // sheet.
  entry.canConfirm = !entry.normalized.isEmpty() && !entry.unchanged;
  return entry;
}

// The order of the checks matters: a result with nothing to do comes first, and a change of
// spelling is told before the merged flag is looked at, so that it gets its own explanation
// whatever that flag says.
QString categoryRenameOutcomeText(const CategoryRenameResult &result, bool bn) {
  const QString n = bn ? localizedInt(result.updated, true) : QString::number(result.updated);
  if (result.noop) return trEnBn(bn, QStringLiteral("Nothing to change"), QStringLiteral("পরিবর্তনের কিছু নেই"));
  if (result.caseOnly) {
    return bn ? QStringLiteral("নাম বদলানো হয়েছে — ") + n + QStringLiteral("টি পণ্য সরানো হয়েছে (শুধু বানান; একই পণ্যগুলো আগেও একসাথেই ছিল)")
              : QStringLiteral("Renamed — ") + n +
                    QStringLiteral(" product(s) moved (spelling only; the same products were already grouped together)");
  }
  if (!result.merged) {
    return bn ? QStringLiteral("নাম বদলানো হয়েছে — ") + n + QStringLiteral("টি পণ্য সরানো হয়েছে")
              : QStringLiteral("Renamed — ") + n + QStringLiteral(" product(s) moved");
  }
  return bn ? QStringLiteral("একত্র করা হয়েছে — ") + n + QStringLiteral("টি পণ্য সরানো হয়েছে")
            : QStringLiteral("Merged — ") + n + QStringLiteral(" product(s) moved");
}

QCoro::Task<std::optional<QString>> showStorefrontCategoryRenameSheet(QWidget *context, QStringList allValues,
                                                                      StorefrontCategory category) {
  using namespace storefront_categories_detail;
  // Read once when the sheet opens; its texts keep this language until it closes.
  const bool bn = isBengaliContext(context);
  // Captures copies of the names, the category and the language, so the sheet does not depend on
  // the page's list, which may be rebuilt while it is open.
  ModalContentBuilder<QString> build = [=](ModalRoute<QString> &route) -> QWidget * {
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("category-rename-sheet"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(10);
    column->addWidget(peripheryLabel(trEnBn(bn, QStringLiteral("Rename category"), QStringLiteral("ক্যাটাগরির নাম বদলান")), ColorToken::fg, sheet,
                                     700, 3));
    column->addWidget(peripheryLabel(category.value + QStringLiteral(" · ") + productsCount(category.productCount, bn), ColorToken::fgMuted, sheet));
    column->addWidget(peripheryLabel(trEnBn(bn, QStringLiteral("New name"), QStringLiteral("নতুন নাম")), ColorToken::fg, sheet, 600));
    // Starts with the current name, which counts as unchanged, so the confirm button is disabled
    // until the text differs.
    auto *input = new QLineEdit(category.value, sheet);
    input->setObjectName(QStringLiteral("category-rename-input"));
    input->setMaxLength(64);
    input->setMinimumHeight(40);
    column->addWidget(input);
    QLabel *helper = peripheryLabel(trEnBn(bn, QStringLiteral("Type a new name, or pick an existing category to merge this one into it."),
                                           QStringLiteral("নতুন নাম লিখুন, অথবা বিদ্যমান ক্যাটাগরি বেছে নিলে এটি সেটির সঙ্গে একত্র হবে।")),
                                    ColorToken::fgMuted, sheet);
    // Caps the hint at three lines plus 4 pixels: with a line spacing of 16 that is 3 * 16 + 4 =
    // 52.
    helper->setMaximumHeight(helper->fontMetrics().lineSpacing() * 3 + 4);
    column->addWidget(helper);
    // The names offered for merging. The current one is left out whatever its case, since picking
    // it would not merge anything.
    QStringList others;
    for (const QString &value : allValues) {
      if (value.compare(category.value, Qt::CaseInsensitive) != 0) others.append(value);
    }
    if (!others.isEmpty()) {
      auto *chips = new QWidget(sheet);
      auto *flow = new QHBoxLayout(chips);
      flow->setContentsMargins(0, 0, 0, 0);
      flow->setSpacing(6);
      for (const QString &value : others) {
        // Picking a chip just fills in the field. The change of text then runs the same check as
        // typing, which brings up the warning and the merge label; nothing is sent until the user
        // confirms.
        auto *chip = new FilterChip(value, false, [input, value] { input->setText(value); }, chips);
        chip->setObjectName(QStringLiteral("category-chip-") + value);
        flow->addWidget(chip);
      }
      flow->addStretch(1);
      QScrollArea *chipScroll = peripheryScrollArea(sheet);
      chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      // The chips stay in one row that scrolls sideways, however many categories there are.
      chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      chipScroll->setWidget(chips);
      // Has to follow setWidget(), which turns the filling on.
      chips->setAutoFillBackground(false);
      // Measured after the chips are in the row, since the size hint comes from them: a hint of 30
      // gives a strip of 44 pixels.
      chipScroll->setFixedHeight(chips->sizeHint().height() + 14);
      column->addWidget(chipScroll);
    }
    QWidget *warning = peripheryTintedBox(QStringLiteral("category-merge-warning"),
                                          trEnBn(bn, QStringLiteral("This will MERGE into an existing category."),
                                                 QStringLiteral("এটি একটি বিদ্যমান ক্যাটাগরির সঙ্গে একত্র হবে।")),
                                          ColorToken::warningStrong, ColorToken::warningSubtle, sheet, QStringLiteral("exclamation-triangle"));
    // The warning is always in the layout and is shown or hidden by evaluate(), so it need not be
    // built during typing.
    column->addWidget(warning);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), sheet);
    cancel->setObjectName(QStringLiteral("category-rename-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto *confirm = new QPushButton(sheet);
    confirm->setObjectName(QStringLiteral("category-rename-confirm"));
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    // Brings the warning, the button's label and its enabled state in line with the field, and
    // returns the verdict so that confirming follows the same rules.
    const auto evaluate = [=] {
      const CategoryRenameEntry entry = evaluateCategoryRename(input->text(), category.value, allValues);
      warning->setVisible(entry.isMerge);
      confirm->setText(entry.isMerge ? trEnBn(bn, QStringLiteral("Merge"), QStringLiteral("একত্র করুন"))
                                     : trEnBn(bn, QStringLiteral("Rename"), QStringLiteral("নাম বদলান")));
      confirm->setEnabled(entry.canConfirm);
      return entry;
    };
    // The confirm button was made without a label; this first run gives it one and sets whether it
    // can be pressed.
    evaluate();
    const auto confirmNow = [&route, evaluate] {
      // The return key arrives here even while the button is disabled, so the entry is judged
      // again before closing. The route receives the normalized name, not the text as typed.
      const CategoryRenameEntry entry = evaluate();
      if (entry.canConfirm) route.close(entry.normalized);
    };
    QObject::connect(input, &QLineEdit::textChanged, sheet, evaluate);
    QObject::connect(input, &QLineEdit::returnPressed, sheet, confirmNow);
    QObject::connect(confirm, &QPushButton::clicked, sheet, confirmNow);
    // Dismissing gives the waiting caller no name, and rename() then stops without asking the
    // server.
    QObject::connect(cancel, &QPushButton::clicked, sheet, [&route] { route.dismiss(); });
    // Focus is set from the event loop, once the builder has returned and the sheet can be placed.
    // With the field as context, the timer lapses if the field is gone by then.
    QTimer::singleShot(0, input, [input] { input->setFocus(); });
    return sheet;
  };
  co_return co_await showAppModalSheet<QString>(context, build);
}

StorefrontCategoriesScreen::StorefrontCategoriesScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("storefront-categories-screen"));
  // render() and the snack bar texts read this flag, so it is set before anything is drawn and
  // again on a language switch.
  bn_ = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *reload = new QToolButton(this);
  reload->setObjectName(QStringLiteral("storefront-categories-refresh"));
  reload->setProperty("variant", QStringLiteral("icon"));
  reload->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fg, reload));
  // Holds a setter with both wordings for each text that outlives a render. The locale watcher
  // below captures a copy, so a new text should be registered before that point.
  TwoLanguageTexts words(bn_);
  words.say([reload](const QString &text) { reload->setToolTip(text); }, "Refresh", "রিফ্রেশ");
  connect(reload, &QToolButton::clicked, this, [this] { fireAndForget(load(), QStringLiteral("categories.load")); });
  // The title starts empty and is filled in just below through `words`, so that one place serves
  // both the first wording and a later switch.
  auto *header = new BusinessPageHeader(QString(), QString(), {reload},
                                        pageBackButton(QStringLiteral("storefront-categories-back"), QString(), router_,
                                                       [] { return QStringLiteral("/home/inventory"); }, this),
                                        this);
  words.say([header](const QString &text) { header->titleLabel()->setText(text); }, "Storefront categories", "স্টোরফ্রন্ট ক্যাটাগরি");
  outer->addWidget(header);
  // render() puts its content into this layout, so it has to exist before the first call. The
  // header stands outside it and survives each rebuild.
  body_ = new QVBoxLayout;
  body_->setContentsMargins(0, 0, 0, 0);
  outer->addLayout(body_, 1);
  auto *f5 = new QAction(this);
  f5->setShortcut(QKeySequence(Qt::Key_F5));
  // F5 works while the focus is on this page or a widget inside it, and does not fire for other
  // pages in the same window.
  f5->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(f5, &QAction::triggered, this, [this] { fireAndForget(load(), QStringLiteral("categories.load")); });
  addAction(f5);
  render();
  QPointer<StorefrontCategoriesScreen> alive(this);
  // The first load waits for the event loop, so it starts after the constructor has returned.
  QTimer::singleShot(0, this, [this, alive] {
    if (alive) fireAndForget(load(), QStringLiteral("categories.load"));
  });
  // A language switched while the page is open: the categories it holds are told again in it where the
  // list was scrolled, nothing asked of the server again.
  watchLocale(this, [this, words] {
    // The flag comes first because the two calls that follow use it.
    bn_ = isBengaliContext(this);
    words.tellAgain(bn_);
    // The scroll position is read before render() replaces the scroll area, and is put back on the
    // new one, which is why the area is looked up twice.
    const int place = scrollPlaceOf(scrollAreaOf(content_));
    render();
    restoreScrollPlace(scrollAreaOf(content_), place);
  });
}

// Fetches the categories and renders twice: once to show that a load has begun, once with its
// outcome. It serves the first load, the refresh button, F5, the retry button and the update after
// a rename.
QCoro::Task<void> StorefrontCategoriesScreen::load() {
  // When the question cannot be asked, the page stays as it is, with no loading state begun that
  // nothing would end.
  if (!canAskStorefrontCategories(container_)) co_return;
  // With categories already held, this render keeps them on the page; the loading line appears
  // just when there are none.
  loading_ = true;
  error_.reset();
  render();
  QPointer<StorefrontCategoriesScreen> alive(this);
  const std::optional<Result<StorefrontCategoryAxis, CategoryError>> answer = co_await readStorefrontCategories(container_);
  // The members below belong to the screen, which may have been closed while the answer was on its
  // way.
  if (!alive) co_return;
  // No answer is different from an error: loading ends and the categories held so far stay.
  if (!answer) {
    loading_ = false;
    render();
    co_return;
  }
  const Result<StorefrontCategoryAxis, CategoryError> &result = *answer;
  // A failure leaves the former categories in place. render() shows the error text only when none
  // are held, so a failed refresh does not replace a list by an error panel.
  if (result.isOk()) axis_ = result.value();
  else error_ = result.error().message();
  loading_ = false;
  render();
}

// Takes the category by value because the card it came from can be rebuilt while the sheet or the
// request is waiting.
QCoro::Task<void> StorefrontCategoriesScreen::rename(StorefrontCategory category) {
  // Without a loaded list there are no names to compare against, so a merge could not be
  // recognized.
  if (!axis_) co_return;
  QStringList values;
  for (const StorefrontCategory &entry : axis_->categories) values.append(entry.value);
  QPointer<StorefrontCategoriesScreen> alive(this);
  const std::optional<QString> name = co_await showStorefrontCategoryRenameSheet(this, values, category);
  // Ends here if the page was closed or the sheet dismissed; nothing has been sent yet.
  if (!alive || !name) co_return;
  const std::optional<Result<CategoryRenameResult, CategoryError>> answer =
      co_await renameStorefrontCategory(container_, category.value, *name);
  if (!alive || !answer) co_return;
  const Result<CategoryRenameResult, CategoryError> &result = *answer;
  if (result.isOk()) {
    // The message reports the server's counts. The list is then loaded again instead of being
    // patched, as a merge changes the counts of one category and removes another.
    showAppSnackBarOn(this, categoryRenameOutcomeText(result.value(), bn_));
    co_await load();
  } else {
    // A refused rename leaves the list as it was, so no reload is needed.
    showAppSnackBarOn(this, result.error().message());
  }
}

// Builds on the inventory's present query, so whatever is not named in the change is carried over
// into the filtered list.
void StorefrontCategoriesScreen::showUncategorized() {
  const InventoryQuery current = container_.read(inventoryQueryProvider);
  InventoryQueryChange change;
  change.uncategorized = true;
  // An explicit clear, as opposed to a field left unset in the change: a chosen device category
  // would contradict a search for products without one.
  change.deviceCategory = FieldValue<QString>(fieldClear);
  // The narrower list may have fewer pages, so staying on page 4, say, could show nothing.
  change.page = 1;
  // Set before navigating, so the inventory page finds the new filter when it opens. Without a
  // router the filter is still set.
  container_.set(inventoryQueryProvider, current.copyWith(change));
  if (router_) router_->go(QStringLiteral("/home/inventory"));
}

// Chooses one body for the present state, in this order: loading with nothing held, an error with
// nothing held, a business without a category column, the list, and the empty message. The order
// matters, because the later cases read axis_ and rely on the earlier ones having ruled out its
// absence.
void StorefrontCategoriesScreen::render() {
  using namespace storefront_categories_detail;
  // The old body goes after the current event: the button whose press led here may belong to it.
  if (content_) {
    // Hidden at once, since the deferred deletion would leave the old body visible beside the new
    // one until the event loop runs.
    content_->hide();
    content_->deleteLater();
  }
  content_ = nullptr;
  if (!axis_ && loading_) {
    // The same thin running line as the inventory's other lists, not the toolkit's full-height bar.
    content_ = inventoryListLoading(QStringLiteral("storefront-categories-loading"), this);
    body_->addWidget(content_);
    return;
  }
  QVBoxLayout *column = nullptr;
  // The column comes back through the second argument; it is null before this call, and the
  // widgets below are added to it.
  QScrollArea *scroll = peripheryScrollColumn(this, column, 900);
  scroll->setObjectName(QStringLiteral("storefront-categories-body"));
  content_ = scroll;
  // The widgets below take the column's own widget as parent, so they go away together with the
  // scroll area at the next render.
  QWidget *inner = column->parentWidget();
  const auto retry = [this] { fireAndForget(load(), QStringLiteral("categories.retry")); };
  // Reached with no categories held and no load running. The retry goes through load(), which
  // brings up the loading line again.
  if (!axis_) {
    column->addWidget(messagePanel(QStringLiteral("storefront-categories-error"), QStringLiteral("exclamation-triangle"), error_.value_or(QString()),
                                   std::nullopt, trEnBn(bn_, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা")), retry, inner));
  } else if (!axis_->column) {
    // An answer did arrive, but it names no column for categories. Asking again is not offered, so
    // the panel has no button.
    column->addWidget(messagePanel(QStringLiteral("storefront-categories-not-available"), QStringLiteral("info-circle"),
                                   trEnBn(bn_, QStringLiteral("Not available for this business type"), QStringLiteral("এই ব্যবসার ধরনের জন্য প্রযোজ্য নয়")),
                                   trEnBn(bn_, QStringLiteral("Storefront categories apply to gadget and supermarket stores."),
                                          QStringLiteral("স্টোরফ্রন্ট ক্যাটাগরি গ্যাজেট ও সুপারমার্কেট দোকানের জন্য প্রযোজ্য।")),
                                   std::nullopt, {}, inner));
  } else if (!axis_->categories.isEmpty() || axis_->uncategorizedCount > 0) {
    QLabel *intro = peripheryLabel(trEnBn(bn_, QStringLiteral("Rename or merge the departments shoppers see on your website"),
                                          QStringLiteral("আপনার ওয়েবসাইটে ক্রেতারা যে বিভাগগুলো দেখেন সেগুলো নাম বদলান বা একত্র করুন")),
                                   ColorToken::fgMuted, inner);
    intro->setObjectName(QStringLiteral("storefront-categories-intro"));
    column->addWidget(intro);
    const std::optional<AuthUser> user = container_.read(currentUserProvider);
    // A missing user counts as one without the permission. The categories are still listed; just
    // the rename buttons are disabled.
    const bool canManage = user && user->can(QStringLiteral("inventory.manage"));
    for (const StorefrontCategory &category : axis_->categories) {
      // The empty callback keeps the card itself from reacting to clicks; renaming goes through
      // its button.
      auto *card = new CategoryCard(QStringLiteral("category-") + category.value, {}, inner);
      auto *row = new QHBoxLayout(card);
      row->setContentsMargins(14, 10, 10, 10);
      auto *texts = new QVBoxLayout;
      texts->setSpacing(2);
      texts->addWidget(peripheryLabel(category.value, ColorToken::fg, card, 600));
      // Both counts in one line: 12 products of which 9 are listed read "12 products · 9 on
      // storefront". Bengali puts the words in another order, so the two sentences are built
      // separately and not from shared pieces.
      const QString subtitle = bn_ ? productsCount(category.productCount, true) + QStringLiteral(" · স্টোরফ্রন্টে ") +
                                         localizedInt(category.listedCount, true) + QStringLiteral("টি")
                                   : productsCount(category.productCount, false) + QStringLiteral(" · ") +
                                         QString::number(category.listedCount) + QStringLiteral(" on storefront");
      QLabel *sub = peripheryLabel(subtitle, ColorToken::fgMuted, card);
      sub->setObjectName(QStringLiteral("category-subtitle"));
      texts->addWidget(sub);
      row->addLayout(texts, 1);
      auto *renameButton = new QPushButton(trEnBn(bn_, QStringLiteral("Rename"), QStringLiteral("নাম বদলান")), card);
      renameButton->setObjectName(QStringLiteral("category-rename-") + category.value);
      renameButton->setProperty("variant", QStringLiteral("text"));
      renameButton->setEnabled(canManage);
      connect(renameButton, &QPushButton::clicked, this,
              [this, category] { fireAndForget(rename(category), QStringLiteral("categories.rename")); });
      row->addWidget(renameButton, 0, Qt::AlignVCenter);
      column->addWidget(card);
    }
    // A count of zero leaves the card out. The count alone is enough to reach this branch, so a
    // shop with 5 uncategorized products and no categories sees this card and not the empty
    // message.
    if (axis_->uncategorizedCount > 0) {
      // Unlike the cards above, this one has a callback, so it is announced as a button and opens
      // the filtered inventory.
      auto *card = new CategoryCard(QStringLiteral("storefront-categories-uncategorized"), [this] { showUncategorized(); }, inner);
      auto *texts = new QVBoxLayout(card);
      texts->setContentsMargins(14, 10, 14, 10);
      texts->setSpacing(2);
      texts->addWidget(peripheryLabel(trEnBn(bn_, QStringLiteral("Uncategorized products"), QStringLiteral("ক্যাটাগরিবিহীন পণ্য")), ColorToken::fg,
                                      card, 600));
      texts->addWidget(peripheryLabel(productsCount(axis_->uncategorizedCount, bn_), ColorToken::fgMuted, card));
      column->addWidget(card);
    }
    QLabel *note = peripheryLabel(trEnBn(bn_, QStringLiteral("Changes appear on your storefront within about two minutes."),
                                         QStringLiteral("পরিবর্তনগুলো প্রায় দুই মিনিটের মধ্যে আপনার স্টোরফ্রন্টে দেখা যাবে।")),
                                  ColorToken::fgMuted, inner, 400, -1);
    note->setObjectName(QStringLiteral("storefront-categories-note"));
    column->addWidget(note);
  } else {
    // A category column exists, but there are neither categories nor uncategorized products to
    // show.
    column->addWidget(messagePanel(QStringLiteral("storefront-categories-empty"), QStringLiteral("tags"),
                                   trEnBn(bn_, QStringLiteral("No categories yet"), QStringLiteral("এখনও কোনও ক্যাটাগরি নেই")),
                                   trEnBn(bn_, QStringLiteral("Set a category on a product and it becomes a department on your storefront."),
                                          QStringLiteral("কোনও পণ্যে ক্যাটাগরি দিলে সেটি আপনার স্টোরফ্রন্টে একটি বিভাগ হিসেবে দেখাবে।")),
                                   std::nullopt, {}, inner));
  }
  // Keeps the content at the top when it is shorter than the page.
  column->addStretch(1);
  body_->addWidget(content_);
}

}  // namespace tavro
