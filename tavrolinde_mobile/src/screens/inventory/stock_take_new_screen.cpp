/*
 * Builds the form that starts a stock take and runs the creation as a coroutine. rebuild draws the
 * whole page from the picked branch, the creating flag, the error teller, the branch context and
 * the branch list, so a change in any of them shows only after a rebuild. pickBranch awaits a
 * modal sheet and stores the chosen id; create hands that id to the actions controller, then
 * leaves for the counting screen or stores an error to show. Both turn back at once while a
 * creation runs, and both check that the screen still exists after their await.
 */
#include "tavrolinde_mobile/src/screens/inventory/stock_take_new_screen_p.h"

#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_op_page.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_operation_parts_p.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/stock_takes_state.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/rebuild_later.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

// One query value for both the watch in the constructor and the read in keptBranches, so a rebuild
// is set off by the same list that it then reads.
const BranchesQuery kActiveBranches{};

// Shown unless empty or the "TBD" placeholder in any case.
std::optional<QString> shownAddress(const QString &address) {
  // Trimmed before the test, so an address of spaces counts as empty and " tbd " as the
  // placeholder.
  const QString trimmed = address.trimmed();
  if (trimmed.isEmpty() || trimmed.compare(QLatin1String("TBD"), Qt::CaseInsensitive) == 0) return std::nullopt;
  return trimmed;
}

// Turns a refusal by the controller into words for the user. The language is an argument rather
// than looked up, because the text is made anew on each rebuild and may be asked for in the other
// language later.
QString takeErrorText(StockTakeError error, bool bn) {
  switch (error) {
    case StockTakeError::noBatches:
      return trEnBn(bn, QStringLiteral("No batches in stock — add inventory before counting."), QStringLiteral("স্টকে কোনো ব্যাচ নেই — গণনার আগে স্টক যোগ করুন।"));
    case StockTakeError::notEditable: return trEnBn(bn, QStringLiteral("Stock take is not editable."), QStringLiteral("স্টক টেক সম্পাদনাযোগ্য নয়।"));
    case StockTakeError::notFound: return trEnBn(bn, QStringLiteral("Stock take not found."), QStringLiteral("স্টক টেক পাওয়া যায়নি।"));
    case StockTakeError::missingPin: return trEnBn(bn, QStringLiteral("Manager PIN required."), QStringLiteral("ম্যানেজার পিন প্রয়োজন।"));
  }
  // Reached only by a value without a case above, which then shows its type name instead of a
  // blank panel.
  return typeName(error);
}

// Clears the flag however the run ends.
class CreatingReset {
 public:
  // Must be built after the flag is set, since from here on leaving the scope is what clears it.
  explicit CreatingReset(std::function<void()> reset) : reset_(std::move(reset)) {}
  ~CreatingReset() {
    if (reset_) reset_();
  }
  // An emptied function makes the destructor do nothing; used where the flag should stay set or
  // the screen is gone.
  void release() { reset_ = nullptr; }
  // A copy would run the same reset a second time when it is destroyed, so copying is ruled out.
  CreatingReset(const CreatingReset &) = delete;
  CreatingReset &operator=(const CreatingReset &) = delete;

 private:
  std::function<void()> reset_;
};

}  // namespace

// The page head comes first and the first rebuild runs directly, not through scheduleRebuild, so
// that content_ is already set when it is handed to retellStockOpPage at the end.
StockTakeNewScreen::StockTakeNewScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("stock-take-new-screen"));
  const bool bn = isBengaliContext(parent ? parent : this);
  TwoLanguageTexts words(bn);
  stockOpPageHead(this, router_, QStringLiteral("stock-take-new-back"), QStringLiteral("/home/inventory/stock-takes"), words,
                  "New stock take", "নতুন স্টক টেক");
  watch(this, container_, branchContextProvider, [this](const auto &) { scheduleRebuild(); });
  watch(this, container_, branchesListProvider(kActiveBranches), [this](const auto &) { scheduleRebuild(); });
  rebuild();
  // A language switched while the form is open: it is told again in it with the branch picked, a refusal
  // shown and the place scrolled to, nothing asked of the server again.
  retellStockOpPage(this, words, content_, [this] { rebuild(); });
}

// A list that is being reloaded counts as empty here even if an earlier value is still held, so
// the tile loses its picker for that time. The pick itself lives in pickedBranchId_ and is found
// again once the list is back.
QList<Branch> StockTakeNewScreen::keptBranches() const {
  const AsyncValue<BranchesSnapshot> value = container_.read(branchesListProvider(kActiveBranches));
  QList<Branch> kept;
  if (!value.hasValue() || value.isLoading() || value.hasError()) return kept;
  for (const Branch &branch : value.value().branches) {
    if (branch.isActive) kept.append(branch);
  }
  return kept;
}

// The way in for provider changes only; pickBranch and create call rebuild directly, so what the
// user did shows at once.
void StockTakeNewScreen::scheduleRebuild() {
  rebuildLater(this, rebuildPending_, [this] { rebuild(); });
}

// Makes a complete new scroll area and swaps it for the old one at the end, instead of updating
// widgets in place. Nothing that must last may therefore be kept in a child widget: it belongs in
// a member that is read here.
void StockTakeNewScreen::rebuild() {
  const bool bn = isBengaliContext(this);
  const std::optional<BranchContext> context = container_.read(branchContextProvider);
  const QList<Branch> kept = keptBranches();
  // Points into kept, so it is valid only inside this call and must not be captured by a handler.
  // It stays null when nothing is picked or when the picked id is not in the list just now.
  const Branch *shown = nullptr;
  for (const Branch &branch : kept) {
    if (pickedBranchId_ && branch.id == *pickedBranchId_) {
      shown = &branch;
      break;
    }
  }
  auto *scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto *page = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *column = new QVBoxLayout(page);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(12);
  auto *info = new TonePanel(ColorToken::infoSubtle, std::nullopt, 10, page);
  auto *infoRow = new QHBoxLayout(info);
  infoRow->setContentsMargins(12, 10, 12, 10);
  auto *infoIcon = new QLabel(info);
  infoIcon->setPixmap(themedIcon(QStringLiteral("info-circle"), ColorToken::info, info).pixmap(18, 18));
  infoRow->addWidget(infoIcon, 0, Qt::AlignTop);
  infoRow->addWidget(stockOpText(trEnBn(bn,
                                        QStringLiteral("A stock take snapshots every batch in stock so you can walk the shelves and record what you actually see. Variance is computed automatically."),
                                        QStringLiteral("স্টক টেক স্টকের প্রতিটি ব্যাচের স্ন্যাপশট নেয় যাতে আপনি তাকগুলো ঘুরে দেখে বাস্তবে যা পান তা রেকর্ড করতে পারেন। তফাত স্বয়ংক্রিয়ভাবে গণনা হয়।")),
                                 kitTextTheme().bodyMedium, ColorToken::fg, info),
                     1);
  column->addWidget(info);
  column->addWidget(stockOpText(trEnBn(bn, QStringLiteral("Branch"), QStringLiteral("শাখা")), kitTextTheme().labelLarge, ColorToken::fgMuted, page, QFont::DemiBold));
  if (!context) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("shop");
    setup.title = trEnBn(bn, QStringLiteral("No active branch"), QStringLiteral("কোনো চালু শাখা নেই"));
    setup.message = trEnBn(bn, QStringLiteral("Sign in with a branch context to create a count."), QStringLiteral("গণনা তৈরি করতে শাখা প্রসঙ্গসহ সাইন ইন করুন।"));
    auto *empty = new EmptyState(setup, page);
    empty->setObjectName(QStringLiteral("stock-take-no-branch"));
    column->addWidget(empty);
  } else {
    // With one branch or none there is nothing to choose: the tile keeps an arrow cursor and a
    // check mark, and a tap does nothing. From two on it gets the hint, the chevron and the sheet.
    const bool picker = kept.size() >= 2;
    QString name = shown ? shown->name : QString();
    // Falls back step by step: the picked branch's name, the context's branch name, then the
    // business name. With no pick and no branch name in the context, the tile reads as the
    // business.
    if (name.isEmpty()) name = context->branchName.value_or(QString());
    if (name.isEmpty()) name = context->businessName;
    // Unlike the name, the address has no fallback. A picked branch whose address is "TBD" shows
    // no address line, as the context's address would belong to another branch.
    const std::optional<QString> address = shownAddress(shown ? shown->address : context->address);
    const QPointer<StockTakeNewScreen> self(this);
    auto *tile = new StockOpCard(
        [self, picker] {
          // picker is fixed for this tile, while creating_ is read at the moment of the tap. A tap
          // during a creation is ignored although the tile still looks the same.
          if (self && picker && !self->creating_) fireAndForget(self->pickBranch(), QStringLiteral("stock-take-pick-branch"));
        },
        page);
    tile->setObjectName(QStringLiteral("stock-take-branch-tile"));
    if (!picker) tile->setCursor(Qt::ArrowCursor);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(14, 12, 14, 12);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    QLabel *nameLabel = stockOpText(name, kitTextTheme().titleSmall, ColorToken::fg, tile, QFont::DemiBold);
    nameLabel->setObjectName(QStringLiteral("stock-take-branch-name"));
    lines->addWidget(nameLabel);
    if (address) {
      QLabel *addressLabel = stockOpText(*address, kitTextTheme().bodySmall, ColorToken::fgMuted, tile);
      addressLabel->setObjectName(QStringLiteral("stock-take-branch-address"));
      lines->addWidget(addressLabel);
    }
    if (picker) {
      QLabel *hint = stockOpText(trEnBn(bn, QStringLiteral("Tap to change"), QStringLiteral("পরিবর্তন করতে ট্যাপ করুন")), kitTextTheme().labelMedium, ColorToken::accent, tile);
      hint->setObjectName(QStringLiteral("stock-take-branch-hint"));
      lines->addWidget(hint);
    }
    row->addLayout(lines, 1);
    auto *mark = new QLabel(tile);
    mark->setObjectName(picker ? QStringLiteral("stock-take-branch-chevron") : QStringLiteral("stock-take-branch-check"));
    mark->setPixmap(themedIcon(picker ? QStringLiteral("chevron-down") : QStringLiteral("check-circle-fill"),
                               picker ? ColorToken::fgMuted : ColorToken::success, tile)
                        .pixmap(18, 18));
    row->addWidget(mark, 0, Qt::AlignVCenter);
    column->addWidget(tile);
  }
  // error_ holds a function, not a text. Calling it with the current language on every rebuild is
  // what lets a refusal already on show change language.
  if (error_) {
    auto *panel = new TonePanel(ColorToken::dangerSubtle, std::nullopt, 10, page);
    panel->setObjectName(QStringLiteral("stock-take-new-error-panel"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(12, 10, 12, 10);
    auto *icon = new QLabel(panel);
    icon->setPixmap(themedIcon(QStringLiteral("exclamation-circle"), ColorToken::danger, panel).pixmap(18, 18));
    row->addWidget(icon, 0, Qt::AlignTop);
    QLabel *text = stockOpText(error_(bn), kitTextTheme().bodyMedium, ColorToken::danger, panel);
    text->setObjectName(QStringLiteral("stock-take-new-error"));
    row->addWidget(text, 1);
    column->addWidget(panel);
  }
  auto *button = new QPushButton(creating_ ? trEnBn(bn, QStringLiteral("Creating…"), QStringLiteral("তৈরি হচ্ছে…"))
                                           : trEnBn(bn, QStringLiteral("Create stock take"), QStringLiteral("স্টক টেক তৈরি করুন")),
                                 page);
  button->setObjectName(QStringLiteral("stock-take-create-button"));
  button->setProperty("variant", QStringLiteral("filled"));
  button->setMinimumHeight(48);
  // Without a branch context the button is still drawn but disabled, below the empty state that
  // says why. create does not test the context itself, so this is where that case is held back.
  button->setEnabled(context.has_value() && !creating_);
  if (creating_) {
    // The button has no layout, so the spinner is put in place by hand. The icon is set only in
    // the other branch, which keeps the two from being drawn together.
    auto *spinner = new ButtonSpinner(16, std::nullopt, button);
    spinner->move(12, 16);
  } else {
    button->setIcon(themedIcon(QStringLiteral("clipboard"), ColorToken::accentFg, button));
  }
  const QPointer<StockTakeNewScreen> self(this);
  connect(button, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->create(), QStringLiteral("stock-take-create"));
  });
  column->addWidget(button);
  column->addWidget(stockOpText(trEnBn(bn,
                                       QStringLiteral("A line is created for every batch with stock > 0. You can count partial inventory and finalize when you are done."),
                                       QStringLiteral("স্টক > ০ থাকা প্রতিটি ব্যাচের জন্য একটি লাইন তৈরি হয়। আংশিক ইনভেন্টরি গণনা করে শেষ হলে চূড়ান্ত করতে পারেন।")),
                                kitTextTheme().bodySmall, ColorToken::fgMuted, page));
  column->addStretch(1);
  // Given to the scroll area only now that its layout is filled; the scroll area takes ownership
  // of it.
  scroll->setWidget(page);
  // The rebuild may have been started by a click on a button inside the old content, which is then
  // still in the middle of its signal, so it cannot be deleted here. Hiding it at once takes it
  // out of the layout until the event loop deletes it, so the two contents are not shown one above
  // the other.
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  content_ = scroll;
  // The cast relies on the screen already having a QVBoxLayout, which is not made in this class,
  // so stockOpPageHead has to have run before the first rebuild. The stretch of 1 gives the
  // content the height left under the head.
  static_cast<QVBoxLayout *>(layout())->addWidget(scroll, 1);
}

// Lets the user choose among the kept branches. The builder takes copies of the list and of the
// pick, so an open sheet goes on showing the branches as they were when it opened, even if the
// provider changes meanwhile.
QCoro::Task<void> StockTakeNewScreen::pickBranch() {
  if (creating_) co_return;
  const QPointer<StockTakeNewScreen> self(this);
  const QList<Branch> kept = keptBranches();
  const std::optional<QString> picked = pickedBranchId_;
  AppModalSheetOptions options;
  options.scrollableContent = true;
  options.desktopMaxWidth = 460;
  ModalContentBuilder<QString> build = [kept, picked](ModalRoute<QString> &route) -> QWidget * {
    QWidget *panel = new QWidget(route.context());
    const bool bn = isBengaliContext(route.context());
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(6);
    column->addWidget(stockOpText(trEnBn(bn, QStringLiteral("Choose branch"), QStringLiteral("শাখা বেছে নিন")), kitTextTheme().titleMedium, ColorToken::fg, panel, QFont::DemiBold));
    auto *divider = new QFrame(panel);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    for (const Branch &branch : kept) {
      const QString id = branch.id;
      // The id is copied into the handler because it is needed after this loop has ended; the
      // route is held by reference and so has to outlive the row. Closing with the id makes it the
      // value of the await below.
      auto *row = new StockOpCard([&route, id] { route.close(id); }, panel);
      row->setTones(ColorToken::surface, std::nullopt);
      row->setObjectName(QStringLiteral("stock-take-branch-option-") + id);
      auto *line = new QHBoxLayout(row);
      line->setContentsMargins(12, 8, 12, 8);
      auto *texts = new QVBoxLayout;
      texts->addWidget(stockOpText(branch.name, kitTextTheme().bodyLarge, ColorToken::fg, row));
      if (const std::optional<QString> address = shownAddress(branch.address)) {
        texts->addWidget(stockOpText(*address, kitTextTheme().bodySmall, ColorToken::fgMuted, row));
      }
      line->addLayout(texts, 1);
      // Only a pick made on this screen is marked. Before the first one no row has a check, even
      // though the tile already names the context's branch.
      if (picked && *picked == id) {
        auto *check = new QLabel(row);
        check->setPixmap(themedIcon(QStringLiteral("check-lg"), ColorToken::accent, row).pixmap(18, 18));
        line->addWidget(check);
      }
      column->addWidget(row);
    }
    return panel;
  };
  const std::optional<QString> chosen = co_await showAppModalSheet<QString>(this, std::move(build), options);
  // The screen may have been destroyed while the sheet was open, so self is tested before any
  // member is touched. A sheet closed without a choice leaves the earlier pick and any error as
  // they were.
  if (!self || !chosen) co_return;
  pickedBranchId_ = chosen;
  // The refusal was about the earlier choice, so it goes together with it.
  error_ = nullptr;
  rebuild();
}

// Runs one creation at a time: the flag is set before the first suspension, so a second tap
// returns at once. The old error is cleared before the rebuild, which shows the disabled button
// and no panel while the work runs.
QCoro::Task<void> StockTakeNewScreen::create() {
  if (creating_) co_return;
  const QPointer<StockTakeNewScreen> self(this);
  creating_ = true;
  error_ = nullptr;
  rebuild();
  // Runs as the coroutine body ends, after the last statement of the path taken. The failure paths
  // below therefore only set error_ and return: the rebuild made here shows the message and the
  // enabled button together.
  CreatingReset reset([self] {
    if (!self) return;
    self->creating_ = false;
    self->rebuild();
  });
  // Held in a local so that the controller lives through the await, whatever becomes of the
  // provider or the screen meanwhile.
  const std::shared_ptr<StockTakeActionsController> actions = container_.read(stockTakeActionsControllerProvider);
  // Still empty after the try block only if something was thrown. That tells a breakdown apart
  // from a refusal, which arrives as a result holding an error.
  std::optional<StockTakeResult<StockTake>> result;
  QString failure;
  try {
    // With nothing picked this passes an empty optional; the context's branch is not filled in
    // here.
    result = co_await actions->create(pickedBranchId_);
  } catch (const std::exception &error) {
    failure = QString::fromUtf8(error.what());
  } catch (...) {
    failure = QStringLiteral("unknown error");
  }
  // No member may be used from here on if the screen is gone, and there is no flag left to clear.
  if (!self) {
    reset.release();
    co_return;
  }
  if (!result) {
    // Only a thrown failure is reported; a refusal such as an empty stock is an expected answer
    // and is just shown.
    reportError(failure, QString(), QStringLiteral("stock-take-create"));
    // The exception's own text is kept as it came, and only the words before it follow the
    // language.
    error_ = [failure](bool bengali) {
      return trEnBn(bengali, QStringLiteral("Could not create stock take: "), QStringLiteral("স্টক টেক তৈরি করা যায়নি: ")) + failure;
    };
    co_return;
  }
  if (result->isOk()) {
    // Stays creating while the counting screen replaces this one.
    reset.release();
    goLater(router_, stockTakeLocation(result->value().localId));
    co_return;
  }
  // Captures the error value, not the finished text, so takeErrorText can word it again after a
  // language switch.
  error_ = [error = result->error()](bool bengali) { return takeErrorText(error, bengali); };
}

}  // namespace tavro
