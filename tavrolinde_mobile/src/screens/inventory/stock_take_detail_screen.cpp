/*
 * Shows one stock take with its lines, takes the typed counts, and lets a draft be finalized or
 * cancelled. The watched provider drives showRecord, which fills the body through showBundle or
 * falls back to the frame's loading, failure and not-found states. The body is changed in place,
 * and shown_ keeps the last bundle so that a search or a language switch can redraw without a
 * reload. Counts can wait in the tiles for a timer, so closing, dropping the body, finalizing and
 * cancelling flush them first. After each wait, finalize and cancel check that the screen still
 * exists.
 */
#include "tavrolinde_mobile/src/screens/inventory/stock_take_detail_screen_p.h"

#include "tavrolinde_mobile/src/state/stock_entry_lookups.h"

#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_op_page.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_operation_parts.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_take_line_tile_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_take_lines_view_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/stock_takes_state.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

// A count nobody awaits; a thrown failure goes to the crash log.
QCoro::Task<void> recordStockTakeCount(std::shared_ptr<StockTakeActionsController> actions, QString batchId, qint64 counted,
                                       QString localId) {
  // A refused count is dropped: the field keeps what was typed.
  [[maybe_unused]] const StockTakeResult<StockTakeItem> result = co_await actions->updateCount(std::move(batchId), counted, std::move(localId));
}

// Counts the whole take, not just the lines a search has left. The word order differs, so each
// language is put together on its own: for 3 of 12 lines, Bengali names the 12 first.
QString progressText(const StockTakeBundle &bundle, bool bn) {
  const QString counted = localizedInt(bundle.countedLineCount(), bn);
  const QString all = localizedInt(bundle.items.size(), bn);
  return bn ? all + QStringLiteral("টির মধ্যে ") + counted + QStringLiteral("টি গণনা হয়েছে")
            : counted + QStringLiteral(" of ") + all + QStringLiteral(" lines counted");
}

}  // namespace

QString stockTakeActionErrorText(StockTakeError error, bool bn) {
  switch (error) {
    case StockTakeError::missingPin:
      return trEnBn(bn, QStringLiteral("Manager PIN must be at least 4 digits."), QStringLiteral("ম্যানেজার পিন কমপক্ষে ৪ অঙ্কের হতে হবে।"));
    case StockTakeError::notEditable:
      return trEnBn(bn, QStringLiteral("This stock take is no longer editable."), QStringLiteral("এই স্টক টেক আর সম্পাদনাযোগ্য নয়।"));
    case StockTakeError::notFound: return trEnBn(bn, QStringLiteral("Stock take not found."), QStringLiteral("স্টক টেক পাওয়া যায়নি।"));
    case StockTakeError::noBatches: return trEnBn(bn, QStringLiteral("No batches to count."), QStringLiteral("গণনার জন্য কোনো ব্যাচ নেই।"));
  }
  return typeName(error);
}

StockTakeDetailScreen::StockTakeDetailScreen(ProviderContainer &container, Router *router, QString localId, QWidget *parent)
    : RecordDetailPage(parent), container_(container), router_(router), localId_(std::move(localId)) {
  setObjectName(QStringLiteral("stock-take-detail-screen"));
  Frame frame;
  frame.loadingKey = QStringLiteral("stock-take-loading");
  frame.failedKey = QStringLiteral("stock-take-load-error");
  frame.retryKey = QStringLiteral("stock-take-retry");
  frame.notFoundKey = QStringLiteral("stock-take-not-found");
  frame.backKey = QStringLiteral("stock-take-back");
  frame.router = router_;
  frame.backTo = QStringLiteral("/home/inventory");
  frame.titleEn = QStringLiteral("Stock take");
  frame.titleBn = QStringLiteral("স্টক টেক");
  frame.failedTitleEn = QStringLiteral("Could not load stock take");
  frame.failedTitleBn = QStringLiteral("স্টক টেক লোড করা যায়নি");
  frame.notFoundTitleEn = QStringLiteral("Stock take not found");
  frame.notFoundTitleBn = QStringLiteral("স্টক টেক পাওয়া যায়নি");
  frame.notFoundMessageEn = QStringLiteral("It may have been deleted or belongs to another workspace.");
  frame.notFoundMessageBn = QStringLiteral("এটি মুছে ফেলা হতে পারে বা অন্য ওয়ার্কস্পেসের।");
  frame.reload = [this] { container_.invalidate(stockTakeProvider(localId_)); };
  // The frame comes before the watchers and the first showRecord, since that may already show one
  // of its states. The watchers ignore the value they are given: showRecord reads the provider
  // afresh.
  buildFrame(std::move(frame));
  // Drawn at once: the take's tiles are kept and changed in place, so no handler's widget goes under it.
  watch(this, container_, stockTakeProvider(localId_), [this](const auto &) { showRecord(); });
  watch(this, container_, hasExpiryProvider, [this](const auto &) {
    // Held here: showBundle replaces shown_ while it reads the bundle.
    const std::shared_ptr<StockTakeBundle> held = shown_;
    if (held && !closing_) showBundle(*held);
  });
  showRecord();
}

// A language switched while the take is open: it is told again in it with every count as typed (recorded or
// not) and the place the lines were scrolled to; the tiles turn themselves.
void StockTakeDetailScreen::languageChanged() {
  if (closing_) return;
  // Without a drawn take there is only a state page to put into the new language.
  if (!body_ || !shown_) {
    showRecord();
    return;
  }
  fillNoLines(bengali());
  tellFinder(bengali());
  // The pill and the footer are left alone while their remembered state is equal, and the language
  // is not part of that state. Clearing both makes showBundle build them again.
  status_.reset();
  footerShows_.reset();
  const std::shared_ptr<StockTakeBundle> held = shown_;
  showBundle(*held);
}

void StockTakeDetailScreen::fillNoLines(bool bn) {
  if (!noLines_) return;
  for (QWidget *old : noLines_->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
    // Hidden at once, so the old panel takes no room in the layout until the event loop deletes
    // it.
    old->hide();
    old->deleteLater();
  }
  EmptyState::Setup setup;
  setup.icon = QStringLiteral("inbox");
  // One holder serves both an empty take and a search without a hit; a field with only blanks
  // counts as no search.
  if (find_ && !find_->text().trimmed().isEmpty()) {
    setup.icon = QStringLiteral("search");
    setup.title = trEnBn(bn, QStringLiteral("No line matches"), QStringLiteral("কোনো লাইন মেলেনি"));
    setup.message = trEnBn(bn, QStringLiteral("No product name, batch number or barcode of this take holds what you typed."),
                           QStringLiteral("এই টেকের কোনো পণ্যের নাম, ব্যাচ নম্বর বা বারকোডে যা লিখেছেন তা নেই।"));
  } else {
    setup.title = trEnBn(bn, QStringLiteral("No lines to count"), QStringLiteral("গণনার জন্য কোনো আইটেম নেই"));
    setup.message = trEnBn(bn, QStringLiteral("This take has no batches associated with it."), QStringLiteral("এই টেকের সাথে কোনো ব্যাচ যুক্ত নেই।"));
  }
  noLines_->layout()->addWidget(new EmptyState(setup, noLines_));
}

// Keeps the order of the take, so the first entry is the topmost match, where findLine goes. A
// scanned code matches by product, so three batches of that product give three lines; name and
// batch number match on any part, ignoring case.
QList<StockTakeItem> StockTakeDetailScreen::foundLines(const QList<StockTakeItem> &items) const {
  const QString needle = find_ ? find_->text().trimmed() : QString();
  if (needle.isEmpty()) return items;
  const std::optional<Product> scanned = localProductForScan(container_, needle);
  const QString lower = needle.toLower();
  QList<StockTakeItem> found;
  for (const StockTakeItem &item : items) {
    // A missing name or batch number is compared as an empty text, which cannot contain the
    // needle, known not to be empty here.
    if ((scanned && item.productId == scanned->id) || item.productName.value_or(QString()).toLower().contains(lower) ||
        item.batchNo.value_or(QString()).toLower().contains(lower)) {
      found.append(item);
    }
  }
  return found;
}

void StockTakeDetailScreen::tellFinder(bool bn) {
  if (!find_) return;
  find_->setPlaceholderText(trEnBn(bn, QStringLiteral("Find a line: product or batch no., or scan its barcode"),
                                   QStringLiteral("লাইন খুঁজুন: পণ্য বা ব্যাচ নং, অথবা বারকোড স্ক্যান করুন")));
  find_->setAccessibleName(trEnBn(bn, QStringLiteral("Find a line"), QStringLiteral("লাইন খুঁজুন")));
}

// Enter (a scanner ends its code with one) goes to the first line found, ready for its count.
void StockTakeDetailScreen::findLine() {
  // A shown bundle implies a body: showBundle builds the body before it sets shown_, and
  // forgetBody clears both. lines_ can therefore be used below without a test.
  if (!shown_) return;
  const QList<StockTakeItem> found = foundLines(shown_->items);
  if (found.isEmpty()) return;
  if (StockTakeLineTile *tile = lines_->tileFor(found.first().batchId); tile && tile->countField()->isEnabled()) {
    tile->countField()->setFocus(Qt::OtherFocusReason);
    // With the old count selected, the next digits replace it: typing 5 over 12 gives 5, where
    // adding to it could give 125.
    tile->countField()->selectAll();
  }
}

StockTakeDetailScreen::~StockTakeDetailScreen() {
  // Counts still waiting for their timer are recorded while the screen is whole; the reload they cause is
  // not drawn.
  closing_ = true;
  // An exception that leaves a destructor ends the program, so a failed flush is reported and the
  // destruction goes on.
  try {
    flushPendingCounts();
  } catch (const std::exception &error) {
    reportError(QString::fromUtf8(error.what()), QString(), QStringLiteral("stock-take-count"));
  }
}

StockTakeLineTile *StockTakeDetailScreen::tileFor(const QString &batchId) const { return lines_ ? lines_->tileFor(batchId) : nullptr; }

void StockTakeDetailScreen::forgetBody() {
  if (body_) {
    // Must come before lines_ is cleared, because the flush reaches the tiles through it.
    flushPendingCounts();
    body_ = nullptr;
    lines_ = nullptr;
    noLines_ = nullptr;
    pill_ = nullptr;
    footer_ = nullptr;
    footerTotal_ = nullptr;
    shown_.reset();
  }
  // finalize and cancel act only on a draft status, so an empty one stops them while no take is
  // drawn. It also makes the next body get a pill of its own.
  status_.reset();
}

// A take that is there is shown. A load in progress over a drawn body changes nothing; a failure
// or a missing take drops the body, even one that was on screen, and shows the frame's state for
// it.
void StockTakeDetailScreen::showRecord() {
  if (closing_) return;
  const AsyncValue<std::optional<StockTakeBundle>> value = container_.read(stockTakeProvider(localId_));
  const RecordState state = recordStateOf(value);
  if (state == RecordState::shown) {
    showBundle(*value.value());
    return;
  }
  if (value.isLoading() && body_) return;  // a reload keeps the take on screen
  forgetBody();
  showState(state, value.error());
}

// Makes the title and progress with empty texts; showBundle, its caller, fills them in at once.
// The search field has to exist before fillNoLines, which reads it to choose its wording, and the
// empty panel before the lines view, which is given it.
void StockTakeDetailScreen::buildBody() {
  const bool bn = isBengaliContext(this);
  body_ = new QWidget(this);
  body_->setObjectName(QStringLiteral("stock-take-body"));
  auto *column = new QVBoxLayout(body_);
  column->setContentsMargins(16, 12, 16, 12);
  column->setSpacing(8);
  titleRow_ = new QHBoxLayout;
  title_ = stockOpText(QString(), kitTextTheme().titleLarge, ColorToken::fg, body_, QFont::DemiBold);
  title_->setObjectName(QStringLiteral("stock-take-title"));
  titleRow_->addWidget(title_, 1);
  column->addLayout(titleRow_);
  progress_ = stockOpText(QString(), kitTextTheme().bodyMedium, ColorToken::fgMuted, body_);
  progress_->setObjectName(QStringLiteral("stock-take-progress"));
  column->addWidget(progress_);
  auto *divider = new QFrame(body_);
  divider->setFrameShape(QFrame::HLine);
  column->addWidget(divider);
  // A long take is found by name, batch number or a scanned barcode rather than scrolled through.
  find_ = new QLineEdit(body_);
  find_->setObjectName(QStringLiteral("stock-take-find"));
  find_->setClearButtonEnabled(true);
  tellFinder(bn);
  // finding lives in the lambda from one key to the next. Typing p turns it true and refills the
  // panel, a following a leaves both alone, and clearing the field turns it back. The refill comes
  // first, so the words fit by the time the lines are set.
  connect(find_, &QLineEdit::textChanged, this, [this, finding = false](const QString &text) mutable {
    // The empty panel's words change only when a search starts or ends, not with each key.
    if (const bool now = !text.trimmed().isEmpty(); now != finding) {
      finding = now;
      fillNoLines(isBengaliContext(this));
    }
    const std::shared_ptr<StockTakeBundle> held = shown_;
    if (held) showBundle(*held);
  });
  connect(find_, &QLineEdit::returnPressed, this, [this] { findLine(); });
  column->addWidget(find_);
  auto *scroll = new QScrollArea(body_);
  scroll->setObjectName(QStringLiteral("stock-take-lines"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A holder, so that the words in it can be made again in another language.
  auto *noLines = new QWidget(scroll);
  noLines->setObjectName(QStringLiteral("stock-take-no-lines"));
  auto *noLinesBox = new QVBoxLayout(noLines);
  noLinesBox->setContentsMargins(0, 0, 0, 0);
  noLines_ = noLines;
  fillNoLines(bn);
  lines_ = new StockTakeLinesView(
      scroll,
      [this](const StockTakeItem &item, bool enabled, bool showExpiry, QWidget *parent) {
        // The tile's callback holds the controller and the id rather than this, since a count
        // flushed while the screen closes can still be under way after it is gone.
        // recordStockTakeCount takes them by value, so its coroutine keeps them until it ends.
        const std::shared_ptr<StockTakeActionsController> actions = container_.read(stockTakeActionsControllerProvider);
        TimerFactory &timers = *container_.read(timerFactoryProvider);
        return new StockTakeLineTile(item, enabled, showExpiry, timers,
                                     [actions, localId = localId_](const QString &batchId, qint64 counted) {
                                       fireAndForget(recordStockTakeCount(actions, batchId, counted, localId),
                                                     QStringLiteral("stock-take-count"));
                                     },
                                     parent);
      },
      noLines);
  column->addWidget(scroll, 1);
  showBody(body_);
}

// Draws a bundle over what is on screen, building the body if there is none. The bundle may be the
// one in shown_, and then the caller has to hold its own shared_ptr: shown_ is replaced here
// before updateFooter reads the reference.
void StockTakeDetailScreen::showBundle(const StockTakeBundle &bundle) {
  const bool bn = isBengaliContext(this);
  if (!body_) buildBody();
  const bool draft = bundle.take.status == StockTakeStatus::draft;
  const bool showExpiry = container_.read(hasExpiryProvider);
  title_->setText(stockTakeTitle(bundle.take.stockTakeNo, bn));
  // status_ is empty for a new body and after a language switch, which differs from every status,
  // so the pill is made then too.
  if (status_ != bundle.take.status) {
    if (pill_) {
      pill_->hide();
      pill_->deleteLater();
    }
    pill_ = stockTakeStatusPill(bundle.take.status, body_);
    pill_->setObjectName(QStringLiteral("stock-take-status"));
    titleRow_->addWidget(pill_, 0, Qt::AlignVCenter);
    status_ = bundle.take.status;
  }
  progress_->setText(progressText(bundle, bn));
  // Tiles are kept by batch id; a line that left the take takes its tile (and pending count) with it.
  lines_->setLines(foundLines(bundle.items), draft, showExpiry);
  shown_ = std::make_shared<StockTakeBundle>(bundle);
  updateFooter(bundle);
}

// Does one of three amounts of work: nothing when status, total and finalizing_ are as before, a
// new text when only the total moved, and a new footer otherwise. Both shortcuts need footer_, so
// a new body gets its footer even when the remembered values match.
void StockTakeDetailScreen::updateFooter(const StockTakeBundle &bundle) {
  const bool bn = isBengaliContext(this);
  // A finalized take shows the total stored with it; a draft or cancelled one asks the bundle for
  // it.
  const qint64 total = bundle.take.status == StockTakeStatus::finalized ? bundle.take.totalVariancePaisa : bundle.totalVariancePaisa();
  // Redrawn only when what it shows changed.
  const std::tuple<StockTakeStatus, qint64, bool> shows{bundle.take.status, total, finalizing_};
  if (footer_ && footerShows_ == shows) return;
  const QString totalText = total == 0 ? trEnBn(bn, QStringLiteral("No variance"), QStringLiteral("কোনো তারতম্য নেই")) : signedMoneyText(total, bn);
  const ColorToken totalTone = total == 0 ? ColorToken::success : ColorToken::danger;
  // A count changes only the total: its text (and tone when it crosses zero) change in place, the buttons stay.
  if (footer_ && footerTotal_ && footerShows_ && std::get<0>(*footerShows_) == bundle.take.status && std::get<2>(*footerShows_) == finalizing_) {
    footerTotal_->setText(totalText);
    // The colour is bound again only when it changes: going from 0 to -500 turns it to danger,
    // from -500 to -300 leaves it.
    if ((std::get<1>(*footerShows_) == 0) != (total == 0)) bindLabelColor(footerTotal_, totalTone);
    footerShows_ = shows;
    return;
  }
  footerShows_ = shows;
  if (footer_) {
    footer_->hide();
    footer_->deleteLater();
  }
  footer_ = new QFrame(body_);
  footer_->setObjectName(QStringLiteral("stock-take-footer"));
  auto *column = new QVBoxLayout(footer_);
  column->setContentsMargins(0, 8, 0, 0);
  auto *totals = new QHBoxLayout;
  totals->addWidget(stockOpText(trEnBn(bn, QStringLiteral("Total variance"), QStringLiteral("মোট তারতম্য")), kitTextTheme().bodyLarge, ColorToken::fgMuted, footer_), 1);
  QLabel *value = stockOpText(totalText, kitTextTheme().titleMedium, totalTone, footer_, QFont::DemiBold);
  footerTotal_ = value;
  value->setWordWrap(false);
  value->setObjectName(QStringLiteral("stock-take-total"));
  totals->addWidget(value);
  column->addLayout(totals);
  if (bundle.take.status == StockTakeStatus::draft) {
    auto *buttons = new QHBoxLayout;
    const auto [cancel, finalize] = stockOpDraftButtons(QStringLiteral("stock-take"), trEnBn(bn, QStringLiteral("Cancel take"), QStringLiteral("টেক বাতিল")),
                                                        finalizing_, bn, footer_);
    const QPointer<StockTakeDetailScreen> self(this);
    connect(cancel, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->cancel(), QStringLiteral("stock-take-cancel"));
    });
    connect(finalize, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->finalize(), QStringLiteral("stock-take-finalize"));
    });
    buttons->addWidget(cancel, 1);
    buttons->addWidget(finalize, 2);
    column->addLayout(buttons);
  }
  body_->layout()->addWidget(footer_);
}

// Has the tiles hand over the counts they still hold. The recording is started and not awaited, so
// it may still be running when this returns.
void StockTakeDetailScreen::flushPendingCounts() {
  if (!lines_) return;
  for (StockTakeLineTile *tile : lines_->tiles()) tile->flushPending();
}

// The footer is redrawn because updateFooter compares this flag, so the buttons are made again in
// their new state; the lines and their counts are not touched.
void StockTakeDetailScreen::setFinalizing(bool finalizing) {
  if (finalizing_ == finalizing) return;
  finalizing_ = finalizing;
  if (shown_) updateFooter(*shown_);
}

// Goes from flush to PIN to the controller's finalize, and leaves for the list of takes on
// success. A refusal is told to the user and the screen stays; a thrown failure goes to
// reportError.
QCoro::Task<void> StockTakeDetailScreen::finalize() {
  if (status_ != StockTakeStatus::draft || finalizing_) co_return;
  const QPointer<StockTakeDetailScreen> self(this);
  const bool bn = isBengaliContext(this);
  // A count typed a moment ago belongs in the total.
  flushPendingCounts();
  StockOpPinPrompt prompt;
  prompt.title = trEnBn(bn, QStringLiteral("Finalize stock take"), QStringLiteral("স্টক টেক চূড়ান্ত করুন"));
  prompt.text = trEnBn(bn, QStringLiteral("Enter a manager PIN to lock this count. Variance will be written to the audit log."),
                       QStringLiteral("এই গণনা লক করতে ম্যানেজার পিন দিন। তারতম্য অডিট লগে লেখা হবে।"));
  prompt.confirmLabel = trEnBn(bn, QStringLiteral("Finalize"), QStringLiteral("চূড়ান্ত করুন"));
  prompt.keyPrefix = QStringLiteral("stock-take");
  const std::optional<QString> pin = co_await promptStockOpPin(this, prompt);
  // The screen may have been closed while the prompt was up, so self is tested before any member
  // is read. finalizing_ is tested again, as another prompt could have been answered in the
  // meantime.
  if (!self || !pin || pin->trimmed().isEmpty() || finalizing_) co_return;
  setFinalizing(true);
  const std::shared_ptr<StockTakeActionsController> actions = container_.read(stockTakeActionsControllerProvider);
  // Stays empty when the call throws, which tells a failure from a refusal that comes back as a
  // result.
  std::optional<StockTakeResult<StockTake>> result;
  QString failure;
  // The handlers only note the text, because the screen may be gone by then and self is checked
  // after them.
  try {
    result = co_await actions->finalize(localId_, *pin);
  } catch (const std::exception &error) {
    failure = QString::fromUtf8(error.what());
  } catch (...) {
    failure = QStringLiteral("unknown error");
  }
  if (!self) co_return;
  // Done before the outcome is looked at, so the buttons come back after a refusal and a failure
  // alike.
  setFinalizing(false);
  if (!result) {
    reportError(failure, QString(), QStringLiteral("stock-take-finalize"));
    co_return;
  }
  if (result->isOk()) {
    notify(trEnBn(bn, QStringLiteral("Stock take finalized"), QStringLiteral("স্টক টেক চূড়ান্ত হয়েছে")));
    goLater(router_, QStringLiteral("/home/inventory/stock-takes"));
  } else {
    notify(stockTakeActionErrorText(result->error(), bn));
  }
}

// Follows the steps of finalize with a reason in place of the PIN, but sets no flag while it runs
// and goes to the list on success without a message.
QCoro::Task<void> StockTakeDetailScreen::cancel() {
  if (status_ != StockTakeStatus::draft) co_return;
  const QPointer<StockTakeDetailScreen> self(this);
  const bool bn = isBengaliContext(this);
  // The prompt says that cancelled counts are kept, so those typed last are recorded as well.
  flushPendingCounts();
  StockOpReasonPrompt prompt;
  prompt.title = trEnBn(bn, QStringLiteral("Cancel stock take?"), QStringLiteral("স্টক টেক বাতিল করবেন?"));
  prompt.text = trEnBn(bn, QStringLiteral("Cancelled counts are kept for the audit trail but cannot be reopened."),
                       QStringLiteral("বাতিল করা গণনা অডিট ট্রেইলের জন্য রাখা হয় কিন্তু পুনরায় চালু করা যায় না।"));
  prompt.keyPrefix = QStringLiteral("stock-take-cancel");
  const std::optional<QString> reason = co_await promptStockOpCancelReason(this, prompt);
  // Keep gives no answer and stops here; an empty reason is a valid answer and goes on.
  if (!self || !reason) co_return;
  const std::shared_ptr<StockTakeActionsController> actions = container_.read(stockTakeActionsControllerProvider);
  std::optional<StockTakeResult<StockTake>> result;
  QString failure;
  try {
    result = co_await actions->cancel(localId_, *reason);
  } catch (const std::exception &error) {
    failure = QString::fromUtf8(error.what());
  } catch (...) {
    failure = QStringLiteral("unknown error");
  }
  if (!self) co_return;
  if (!result) {
    reportError(failure, QString(), QStringLiteral("stock-take-cancel"));
    co_return;
  }
  if (result->isOk()) {
    goLater(router_, QStringLiteral("/home/inventory/stock-takes"));
  } else {
    notify(stockTakeActionErrorText(result->error(), bn));
  }
}

}  // namespace tavro
