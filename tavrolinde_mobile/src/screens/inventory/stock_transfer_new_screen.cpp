/*
 * Builds the form for a new stock transfer and, when it passes its checks, hands a draft to the
 * actions controller and opens the created transfer's page. The constructor lays out the page once
 * with empty boxes, which the rebuild methods fill from the branch context, the branch list and
 * the picked devices, while each batch line gets a card of its own. The form's state lives in
 * lines_, units_ and the destination members, not in the widgets, so parts of the page can be
 * thrown away and built again without losing an entry. Edits clear the last refusal through
 * setError(), and create() checks the lists in a fixed order before it calls out. Pickers and
 * create() are coroutines, so after each wait they test that the screen still exists before
 * touching a member.
 */
#include "tavrolinde_mobile/src/screens/inventory/stock_transfer_new_screen_p.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_op_page.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_operation_parts_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_transfer_unit_picker_sheet.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/stock_takes_state.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/no_expiry.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Counted with QString::size(), in UTF-16 units, so one Bengali letter with its vowel sign takes
// two or more of the 200.
constexpr int kNotesMax = 200;
constexpr int kQtyDigits = 7;
// The watch and both reads of the branch list pass this one query, so the destination box and the
// Create button are worked out from the same list.
const BranchesQuery kTransferBranches{};

// Empties a box for a rebuild. The widget is hidden at once because deleteLater() waits for the
// event loop, and until then the old widget would show beside its replacement. A direct delete
// would also destroy a button inside its own click handler, as when a device card's remove button
// leads to rebuildUnits(). A nested layout's widgets would be left alone, so the boxes given here
// must hold plain widgets.
void clearBox(QVBoxLayout *box) {
  while (QLayoutItem *item = box->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
}

QLabel *sectionLabel(const QString &text, QWidget *parent) {
  return stockOpText(text, kitTextTheme().labelLarge, ColorToken::fgMuted, parent, QFont::DemiBold);
}

QToolButton *removeButton(const QString &key, QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  auto *remove = new QToolButton(parent);
  remove->setObjectName(key);
  remove->setIcon(themedIcon(QStringLiteral("trash"), ColorToken::danger, remove));
  remove->setAutoRaise(true);
  remove->setToolTip(trEnBn(bn, QStringLiteral("Remove"), QStringLiteral("সরান")));
  return remove;
}

// Keeps the first ten characters, the yyyy-MM-dd part, so a stamp with a time after it still
// parses, and returns that day's midnight in UTC. Missing or unparsable text gives nothing instead
// of an invalid QDateTime.
std::optional<QDateTime> expiryOf(const std::optional<QString> &text) {
  if (!text) return std::nullopt;
  const QDate date = QDate::fromString(text->left(10), Qt::ISODate);
  if (!date.isValid()) return std::nullopt;
  return QDateTime(date, QTime(0, 0), QTimeZone::utc());
}

// The batch picker: the rows as given, no search; the tapped row or nothing.
QCoro::Task<std::optional<TransferableBatch>> pickTransferBatch(QWidget *context, QList<TransferableBatch> rows) {
  AppModalSheetOptions options;
  options.desktopMaxWidth = 520;
  options.scrollableContent = true;
  // The builder carries its own copy of rows, since it is moved into the sheet and must not depend
  // on this function's variables.
  ModalContentBuilder<TransferableBatch> build = [rows](ModalRoute<TransferableBatch> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    panel->setObjectName(QStringLiteral("stock-transfer-batch-picker"));
    const bool bn = isBengaliContext(route.context());
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(4);
    column->addWidget(stockOpText(trEnBn(bn, QStringLiteral("Pick a batch"), QStringLiteral("একটি ব্যাচ বাছুন")), kitTextTheme().titleMedium, ColorToken::fg, panel, QFont::DemiBold));
    for (const TransferableBatch &batch : rows) {
      // Each card holds a copy of its batch, while the route is held by reference and so has to
      // outlive the cards. Closing the route with a batch is what gives the awaiting caller its
      // answer; a sheet closed without a tap gives nothing.
      auto *row = new StockOpCard([&route, batch] { route.close(batch); }, panel);
      row->setTones(ColorToken::surface, std::nullopt);
      row->setObjectName(QStringLiteral("stock-transfer-pick-") + batch.batchId);
      auto *line = new QHBoxLayout(row);
      line->setContentsMargins(8, 8, 8, 8);
      auto *texts = new QVBoxLayout;
      texts->setSpacing(2);
      texts->addWidget(stockOpText(batch.productName.value_or(batch.productId), kitTextTheme().bodyLarge, ColorToken::fg, row, QFont::DemiBold));
      texts->addWidget(stockOpText(trEnBn(bn, QStringLiteral("Batch "), QStringLiteral("ব্যাচ ")) + batch.batchNo.value_or(QString()) +
                                       trEnBn(bn, QStringLiteral(" · Avail "), QStringLiteral(" · উপলব্ধ ")) + stockOpQtyText(batch.stockQty, batch.weighedUnit),
                                   kitTextTheme().bodySmall, ColorToken::fgMuted, row));
      line->addLayout(texts, 1);
      auto *chevron = new QLabel(row);
      chevron->setPixmap(themedIcon(QStringLiteral("chevron-right"), ColorToken::fgMuted, row).pixmap(16, 16));
      line->addWidget(chevron);
      column->addWidget(row);
    }
    return panel;
  };
  co_return co_await showAppModalSheet<TransferableBatch>(context, std::move(build), options);
}

}  // namespace

QString stockTransferNewErrorText(const StockTransferError &error, bool bn) {
  // The switch has no default, so a compiler with switch warnings on can point out a newly added
  // kind that has no text here. notFound breaks out to the return at the end, which also serves as
  // the fallback for a value that matches no case.
  switch (error.kind) {
    case StockTransferErrorKind::complianceBlocked: return transferComplianceText(error.reason, bn);
    case StockTransferErrorKind::insufficientStock:
      return trEnBn(bn, QStringLiteral("Not enough stock to dispatch one or more lines."), QStringLiteral("এক বা একাধিক লাইন প্রেরণের জন্য পর্যাপ্ত স্টক নেই।"));
    case StockTransferErrorKind::sameBranch:
      return trEnBn(bn, QStringLiteral("From and to branches must be different."), QStringLiteral("উৎস এবং গন্তব্য শাখা ভিন্ন হতে হবে।"));
    case StockTransferErrorKind::noItems: return trEnBn(bn, QStringLiteral("Add at least one line item."), QStringLiteral("অন্তত একটি লাইন আইটেম যোগ করুন।"));
    case StockTransferErrorKind::actionMissingActor:
      return trEnBn(bn, QStringLiteral("Sign in required to perform this action."), QStringLiteral("এই কাজের জন্য সাইন-ইন প্রয়োজন।"));
    case StockTransferErrorKind::actionMissingPin:
    case StockTransferErrorKind::missingPin: return trEnBn(bn, QStringLiteral("Manager PIN required."), QStringLiteral("ম্যানেজার পিন প্রয়োজন।"));
    case StockTransferErrorKind::notSent:
      return trEnBn(bn, QStringLiteral("Only sent transfers can be received."), QStringLiteral("শুধু প্রেরিত স্থানান্তর গ্রহণ করা যায়।"));
    case StockTransferErrorKind::notDraft:
      return trEnBn(bn, QStringLiteral("Only draft transfers can be dispatched."), QStringLiteral("শুধু খসড়া স্থানান্তর প্রেরণ করা যায়।"));
    case StockTransferErrorKind::notEditable: return trEnBn(bn, QStringLiteral("Transfer is no longer editable."), QStringLiteral("স্থানান্তর আর সম্পাদনাযোগ্য নয়।"));
    case StockTransferErrorKind::unitUnavailable:
      return bn ? QStringLiteral("ফোন %1 এখানে আর স্টকে নেই — বিক্রি হয়েছে, বা অন্য স্থানান্তরে আছে।").arg(error.unitLabel)
                : QStringLiteral("Phone %1 is no longer in stock here — sold, or on another transfer.").arg(error.unitLabel);
    case StockTransferErrorKind::notFound: break;
  }
  return trEnBn(bn, QStringLiteral("Transfer not found."), QStringLiteral("স্থানান্তর পাওয়া যায়নি।"));
}

// Lays out the fixed parts first and fills the boxes last. rebuildDestination(), rebuildUnits()
// and addLineCard() take the page from createButton_->parentWidget() without a null check, and
// updateEmpty() needs empty_, so none of them may run before those members are set.
StockTransferNewScreen::StockTransferNewScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("stock-transfer-new-screen"));
  const bool bn = isBengaliContext(parent ? parent : this);
  if (const std::optional<BranchContext> context = container_.read(branchContextProvider)) sourceBranchId_ = context->branchId;
  // Each fixed text with its words in both languages, set now and again when the language is switched.
  TwoLanguageTexts words(bn);
  // Registers the label with its two texts and returns it, so it can be created, worded and added
  // to a layout in one expression. That is why the labels are built with an empty string.
  const auto labelled = [&words](QLabel *label, const char *en, const char *bengali) {
    words.text(label, en, bengali);
    return label;
  };
  QVBoxLayout *outer = stockOpPageHead(this, router_, QStringLiteral("stock-transfer-new-back"), QStringLiteral("/home/inventory/transfers"),
                                       words, "New stock transfer", "নতুন স্টক স্থানান্তর");
  auto *scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *page = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *column = new QVBoxLayout(page);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(10);
  column->addWidget(labelled(sectionLabel(QString(), page), "From branch", "উৎস শাখা"));
  sourceBox_ = new QVBoxLayout;
  column->addLayout(sourceBox_);
  column->addWidget(labelled(sectionLabel(QString(), page), "To branch", "গন্তব্য শাখা"));
  destinationBox_ = new QVBoxLayout;
  column->addLayout(destinationBox_);
  auto *itemsRow = new QHBoxLayout;
  itemsRow->addWidget(labelled(sectionLabel(QString(), page), "Items", "আইটেম"), 1);
  auto *addBatch = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, page), QString(), page);
  words.text(addBatch, "Add batch", "ব্যাচ যোগ করুন");
  addBatch->setObjectName(QStringLiteral("stock-transfer-add-line-button"));
  addBatch->setProperty("variant", QStringLiteral("text"));
  auto *addDevice = new QPushButton(themedIcon(QStringLiteral("phone"), ColorToken::accent, page), QString(), page);
  words.text(addDevice, "Add device", "ডিভাইস যোগ করুন");
  addDevice->setObjectName(QStringLiteral("stock-transfer-add-unit-button"));
  addDevice->setProperty("variant", QStringLiteral("text"));
  // The coroutines started by the buttons can outlast a click by far, so the handlers hold a
  // guarded pointer and start nothing once the screen is gone.
  const QPointer<StockTransferNewScreen> self(this);
  connect(addBatch, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->addLine(), QStringLiteral("stock-transfer-add-line"));
  });
  connect(addDevice, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->addUnitLine(), QStringLiteral("stock-transfer-add-unit"));
  });
  itemsRow->addWidget(addBatch);
  itemsRow->addWidget(addDevice);
  column->addLayout(itemsRow);
  unitsBox_ = new QVBoxLayout;
  unitsBox_->setSpacing(8);
  column->addLayout(unitsBox_);
  batchesBox_ = new QVBoxLayout;
  batchesBox_->setSpacing(8);
  column->addLayout(batchesBox_);
  // The hint shown while the form holds neither a batch nor a device; updateEmpty() must run after
  // each change to either list to keep it in step.
  auto *empty = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 10, page);
  empty->setObjectName(QStringLiteral("stock-transfer-no-lines"));
  auto *emptyBox = new QVBoxLayout(empty);
  emptyBox->setContentsMargins(16, 16, 16, 16);
  QLabel *emptyText = labelled(stockOpText(QString(), kitTextTheme().bodyMedium, ColorToken::fgMuted, empty),
                                "No line items yet. Tap \"Add batch\" to pick a batch and qty, or \"Add device\" to move an IMEI/serial-tracked phone.",
                                "এখনো কোনো লাইন আইটেম নেই। ব্যাচ ও পরিমাণ বাছতে \"ব্যাচ যোগ করুন\", অথবা IMEI/সিরিয়ালযুক্ত ফোন পাঠাতে \"ডিভাইস যোগ করুন\" ট্যাপ করুন।");
  emptyText->setAlignment(Qt::AlignCenter);
  emptyBox->addWidget(emptyText);
  empty_ = empty;
  column->addWidget(empty);
  column->addWidget(labelled(sectionLabel(QString(), page), "Notes (optional)", "নোট (ঐচ্ছিক)"));
  notes_ = new QPlainTextEdit(page);
  notes_->setObjectName(QStringLiteral("stock-transfer-notes-field"));
  words.hint(notes_, "e.g. urgent restock for kiosk", "যেমন কিয়স্কের জন্য জরুরি রিস্টক");
  notes_->setTabChangesFocus(true);
  // Two lines of text at the current font plus 20 pixels for the frame and margins; longer notes
  // scroll.
  notes_->setFixedHeight(notes_->fontMetrics().lineSpacing() * 2 + 20);
  column->addWidget(notes_);
  notesCounter_ = stockOpText(QStringLiteral("0/%1").arg(kNotesMax), kitTextTheme().labelSmall, ColorToken::fgMuted, page);
  notesCounter_->setAlignment(Qt::AlignRight);
  column->addWidget(notesCounter_);
  connect(notes_, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = notes_->toPlainText();
    // Cutting the text with setPlainText() fires textChanged again, and that inner run writes the
    // counter, so the outer one returns. Pasting 230 characters keeps 200; the inner run finds
    // 200, which is not over the limit, and shows "200/200". setPlainText() also puts the cursor
    // at the start, so it is moved back to the end where typing can go on.
    if (text.size() > kNotesMax) {
      notes_->setPlainText(text.left(kNotesMax));
      notes_->moveCursor(QTextCursor::End);
      return;
    }
    notesCounter_->setText(QStringLiteral("%1/%2").arg(text.size()).arg(kNotesMax));
  });
  // Starts hidden with an empty text; setError() decides from then on whether it shows.
  auto *banner = new TonePanel(ColorToken::dangerSubtle, std::nullopt, 10, page);
  banner->setObjectName(QStringLiteral("stock-transfer-error-banner"));
  auto *bannerRow = new QHBoxLayout(banner);
  bannerRow->setContentsMargins(12, 10, 12, 10);
  auto *bannerIcon = new QLabel(banner);
  bannerIcon->setPixmap(themedIcon(QStringLiteral("exclamation-circle"), ColorToken::danger, banner).pixmap(18, 18));
  bannerRow->addWidget(bannerIcon, 0, Qt::AlignTop);
  bannerText_ = stockOpText(QString(), kitTextTheme().bodyMedium, ColorToken::danger, banner);
  bannerText_->setObjectName(QStringLiteral("stock-transfer-error-text"));
  bannerRow->addWidget(bannerText_, 1);
  banner->hide();
  banner_ = banner;
  column->addWidget(banner);
  createButton_ = new QPushButton(page);
  createButton_->setObjectName(QStringLiteral("stock-transfer-create-button"));
  createButton_->setProperty("variant", QStringLiteral("filled"));
  createButton_->setMinimumHeight(48);
  connect(createButton_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->create(), QStringLiteral("stock-transfer-create"));
  });
  column->addWidget(createButton_);
  column->addWidget(labelled(stockOpText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, page),
                             "Draft transfers do not move stock yet. After review, the source branch dispatcher hits \"Send\" with a manager PIN to decrement source stock.",
                             "খসড়া স্থানান্তর এখনো স্টক সরায় না। পর্যালোচনার পরে, উৎস শাখার প্রেরক ম্যানেজার পিন দিয়ে \"প্রেরণ\" চাপলে উৎস স্টক কমে।"));
  column->addStretch(1);
  scroll->setWidget(page);
  outer->addWidget(scroll, 1);
  // updateCreate() goes with the rebuild because the button is enabled just while there is a
  // branch context.
  watch(this, container_, branchContextProvider, [this](const auto &) {
    rebuildSource();
    updateCreate();
  });
  // The list moves between loading, failed and loaded, and each state has its own destination
  // widget. The button is refreshed as well, since a loaded list with no other active branch
  // disables it.
  watch(this, container_, branchesListProvider(kTransferBranches), [this](const auto &) {
    rebuildDestination();
    updateCreate();
  });
  // The first fill, done by hand so that the page is complete when the constructor returns,
  // whatever the watches report later.
  rebuildSource();
  rebuildDestination();
  updateEmpty();
  updateCreate();
  // A language switched while the form is open: its words, branches, lines and refusal turn to it with every
  // quantity, device, destination and note as entered, nothing asked of the server again.
  watchLocale(this, [this, words] {
    const bool now = isBengaliContext(this);
    words.tellAgain(now);
    rebuildSource();
    rebuildDestination();
    rebuildUnits();
    // The raw text of each quantity field is saved before the cards go, because a line stores just
    // the parsed number. Text that could not be read is held there as 0 plus a flag, and a card
    // built from the line alone would replace what the user had typed.
    QHash<QString, QString> typed;
    for (auto card = cards_.cbegin(); card != cards_.cend(); ++card) {
      if (auto *qty = card.value()->findChild<QLineEdit *>(QStringLiteral("stock-transfer-qty-") + card.key())) typed.insert(card.key(), qty->text());
    }
    for (QWidget *card : std::as_const(cards_)) {
      card->hide();
      card->deleteLater();
    }
    // The map is emptied before the new cards are added, and the loop below follows lines_, so the
    // cards come back in the order of the lines.
    cards_.clear();
    for (const DraftLine &line : std::as_const(lines_)) {
      addLineCard(line);
      if (!typed.contains(line.batchId)) continue;
      // The search starts from the new card, not from the page, where an old field with the same
      // object name may still be waiting for deletion.
      if (auto *qty = cards_.value(line.batchId)->findChild<QLineEdit *>(QStringLiteral("stock-transfer-qty-") + line.batchId)) {
        // Without the blocker, setText() would run the field's textChanged handler, whose
        // setError(nullptr) would wipe the refusal that is about to be shown again in the new
        // language. The line already holds the matching quantity and flag, and addLineCard() has
        // coloured the card from them.
        const QSignalBlocker quiet(qty);
        qty->setText(typed.value(line.batchId));
      }
    }
    // The stored function is asked again in the new language. Whether there is a refusal does not
    // change here, so the banner's visibility is left as it is.
    if (errorTold_) error_ = errorTold_(now);
    bannerText_->setText(error_.value_or(QString()));
    updateCreate();
  });
}

void StockTransferNewScreen::rebuildSource() {
  const bool bn = isBengaliContext(this);
  clearBox(sourceBox_);
  // The page is the button's parent once the button exists; before that the screen itself stands
  // in.
  QWidget *page = createButton_ ? createButton_->parentWidget() : this;
  const std::optional<BranchContext> context = container_.read(branchContextProvider);
  if (!context) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("shop");
    setup.title = trEnBn(bn, QStringLiteral("No active branch"), QStringLiteral("কোনো চালু শাখা নেই"));
    setup.message = trEnBn(bn, QStringLiteral("Sign in with a branch context to create a transfer."), QStringLiteral("স্থানান্তর তৈরি করতে শাখা প্রসঙ্গসহ সাইন ইন করুন।"));
    auto *empty = new EmptyState(setup, page);
    empty->setObjectName(QStringLiteral("stock-transfer-no-source"));
    sourceBox_->addWidget(empty);
    return;
  }
  auto *tile = new TonePanel(ColorToken::surface, ColorToken::border, 10, page);
  tile->setObjectName(QStringLiteral("stock-transfer-from-tile"));
  auto *lines = new QVBoxLayout(tile);
  lines->setContentsMargins(14, 10, 14, 10);
  lines->setSpacing(2);
  lines->addWidget(stockOpText(context->businessName, kitTextTheme().titleSmall, ColorToken::fg, tile, QFont::DemiBold));
  // The second line of the tile is the branch name, or the address when the name is missing or
  // blank. The address "TBD", in any letter case, is treated as no address: a blank name with the
  // address "tbd" leaves the label empty, and the tile shows the business name alone.
  QString label = context->branchName.value_or(QString()).trimmed();
  if (label.isEmpty()) {
    const QString address = context->address.trimmed();
    if (address.compare(QLatin1String("TBD"), Qt::CaseInsensitive) != 0) label = address;
  }
  if (!label.isEmpty()) lines->addWidget(stockOpText(label, kitTextTheme().bodySmall, ColorToken::fgMuted, tile));
  sourceBox_->addWidget(tile);
}

// True just when the list has loaded and holds no active branch besides the source. While it
// loads, reloads or has failed the answer is false, meaning not known, so the Create button is not
// blocked on that account and a typed branch id can still be submitted. The state is tested before
// value() is read, since there may be no value to read.
bool StockTransferNewScreen::noEligibleDestination() const {
  const AsyncValue<BranchesSnapshot> value = container_.read(branchesListProvider(kTransferBranches));
  if (!value.hasValue() || value.isLoading() || value.hasError()) return false;
  for (const Branch &branch : value.value().branches) {
    if (branch.isActive && branch.id != sourceBranchId_.value_or(QString())) return false;
  }
  return true;
}

// Shows one of four things: a text field for the branch id when the list failed, a thin bar while
// it loads, a prompt to add a branch when none is eligible, or a dropdown. The entry survives a
// change between them because it is kept in destination_ and chosenDestination_, which this method
// reads but does not reset.
void StockTransferNewScreen::rebuildDestination() {
  const bool bn = isBengaliContext(this);
  clearBox(destinationBox_);
  QWidget *page = createButton_->parentWidget();
  const AsyncValue<BranchesSnapshot> value = container_.read(branchesListProvider(kTransferBranches));
  if (value.hasError() && !value.isLoading()) {
    auto *field = new QLineEdit(page);
    field->setObjectName(QStringLiteral("stock-transfer-to-field"));
    field->setPlaceholderText(trEnBn(bn, QStringLiteral("e.g. br_secondary"), QStringLiteral("যেমন br_secondary")));
    // Set before the signal is connected, so restoring the text does not count as an edit and does
    // not clear a refusal.
    field->setText(destination_);
    connect(field, &QLineEdit::textChanged, this, [this](const QString &text) {
      // destination_ keeps the text exactly as typed, so a rebuilt field shows the same
      // characters, and create() trims it. chosenDestination_ holds the trimmed id, or nothing
      // when blank, so that a dropdown replacing this field can select the same branch.
      destination_ = text;
      const QString trimmed = text.trimmed();
      chosenDestination_ = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
      setError(nullptr);
    });
    destinationBox_->addWidget(field);
    return;
  }
  if (!value.hasValue() || value.isLoading()) {
    auto *bar = new QProgressBar(page);
    bar->setObjectName(QStringLiteral("stock-transfer-to-loading"));
    // A range of 0 to 0 makes Qt draw a moving busy bar instead of a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    destinationBox_->addWidget(bar);
    return;
  }
  QList<Branch> eligible;
  for (const Branch &branch : value.value().branches) {
    // The same test as in noEligibleDestination(). The two have to agree, or the Create button
    // could be enabled beside the prompt for a second branch, or disabled beside a usable
    // dropdown.
    if (branch.isActive && branch.id != sourceBranchId_.value_or(QString())) eligible.append(branch);
  }
  if (eligible.isEmpty()) {
    auto *panel = new TonePanel(ColorToken::infoSubtle, std::nullopt, 10, page);
    panel->setObjectName(QStringLiteral("stock-transfer-no-second-branch"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(12, 10, 12, 10);
    row->addWidget(stockOpText(trEnBn(bn, QStringLiteral("You need a second branch to transfer stock."), QStringLiteral("স্টক স্থানান্তরে দ্বিতীয় একটি শাখা প্রয়োজন।")),
                               kitTextTheme().bodyMedium, ColorToken::fg, panel),
                   1);
    auto *add = new QPushButton(trEnBn(bn, QStringLiteral("Add branch"), QStringLiteral("শাখা যোগ করুন")), panel);
    add->setObjectName(QStringLiteral("stock-transfer-add-branch-button"));
    add->setProperty("variant", QStringLiteral("text"));
    connect(add, &QPushButton::clicked, this, [this] { pushLater(router_, QStringLiteral("/home/branches/new")); });
    row->addWidget(add);
    destinationBox_->addWidget(panel);
    return;
  }
  auto *dropdown = new QComboBox(page);
  dropdown->setObjectName(QStringLiteral("stock-transfer-to-dropdown"));
  dropdown->setPlaceholderText(trEnBn(bn, QStringLiteral("Select destination branch"), QStringLiteral("একটি গন্তব্য শাখা বাছুন")));
  for (const Branch &branch : eligible) {
    dropdown->addItem(branch.name, branch.id);
    // The option's key, for automation: combo items carry no object name of their own.
    dropdown->setItemData(dropdown->count() - 1, QStringLiteral("stock-transfer-to-option-") + branch.id, Qt::UserRole + 1);
  }
  // findData() returns -1 for an id that is not in the list, and index -1 shows the placeholder
  // instead of the first branch.
  dropdown->setCurrentIndex(chosenDestination_ ? dropdown->findData(*chosenDestination_) : -1);
  // activated fires for a choice made by the user, not for setCurrentIndex(), so a rebuild neither
  // changes the stored destination nor clears a refusal. Both members are written, as create()
  // reads one and the dropdown's selection is restored from the other.
  connect(dropdown, &QComboBox::activated, this, [this, dropdown](int index) {
    const QString id = dropdown->itemData(index).toString();
    chosenDestination_ = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    destination_ = id;
    setError(nullptr);
  });
  destinationBox_->addWidget(dropdown);
}

// Cards and their remove buttons are tied to positions in units_, so the whole list is rebuilt
// after each change. With three devices, removing number 0 moves the second to position 0; a card
// left over from before would still carry 1 and would remove the third device.
void StockTransferNewScreen::rebuildUnits() {
  clearBox(unitsBox_);
  QWidget *page = createButton_->parentWidget();
  for (int i = 0; i < units_.size(); ++i) {
    const TransferableUnit &unit = units_.at(i);
    auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 10, page);
    card->setObjectName(QStringLiteral("stock-transfer-unit-line-%1").arg(i));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 8, 8, 8);
    auto *icon = new QLabel(card);
    icon->setPixmap(themedIcon(QStringLiteral("phone"), ColorToken::fgMuted, card).pixmap(20, 20));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(stockOpText(unit.identityLabel(), kitTextTheme().titleSmall, ColorToken::fg, card, QFont::DemiBold));
    QStringList detail{unit.productName, unit.detailLabel()};
    // Drops empty parts before joining, so a device without a product name or detail text gets no
    // stray separator.
    detail.removeAll(QString());
    texts->addWidget(stockOpText(detail.join(QStringLiteral(" · ")), kitTextTheme().bodySmall, ColorToken::fgMuted, card));
    row->addLayout(texts, 1);
    QToolButton *remove = removeButton(QStringLiteral("stock-transfer-remove-unit-%1").arg(i), card);
    connect(remove, &QToolButton::clicked, this, [this, i] { removeUnitLine(i); });
    row->addWidget(remove);
    unitsBox_->addWidget(card);
  }
}

// Adds the card for one batch line. The line must already be in lines_ and its batch id must be
// unique there: the card's handlers and refreshCard() look the line up by that id, and cards_
// holds one card for each.
void StockTransferNewScreen::addLineCard(const DraftLine &line) {
  const bool bn = isBengaliContext(this);
  QWidget *page = createButton_->parentWidget();
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 10, page);
  card->setObjectName(QStringLiteral("stock-transfer-line-") + line.batchId);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(12, 8, 8, 10);
  column->setSpacing(4);
  auto *head = new QHBoxLayout;
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(stockOpText(line.productName, kitTextTheme().titleSmall, ColorToken::fg, card, QFont::DemiBold));
  QString detail = trEnBn(bn, QStringLiteral("Batch "), QStringLiteral("ব্যাচ ")) + line.batchNo;
  if (container_.read(hasExpiryProvider) && !isNoExpiryDate(line.expiry)) {
    // The question mark stays when the line gets this far without a date, which happens when the
    // batch's expiry text was missing or could not be parsed.
    QString date = QStringLiteral("?");
    if (line.expiry) {
      DhakaDateOptions options;
      options.locale = locale();
      options.pattern = QStringLiteral("yMMMd");
      date = formatDhakaDate(*line.expiry, options);
    }
    detail += trEnBn(bn, QStringLiteral(" · Exp "), QStringLiteral(" · মেয়াদ ")) + date;
  }
  detail += trEnBn(bn, QStringLiteral(" · Avail "), QStringLiteral(" · উপলব্ধ ")) + stockOpQtyText(line.stockQty, line.weighedUnit);
  texts->addWidget(stockOpText(detail, kitTextTheme().bodySmall, ColorToken::fgMuted, card));
  head->addLayout(texts, 1);
  const QString batchId = line.batchId;
  QToolButton *remove = removeButton(QStringLiteral("stock-transfer-remove-") + batchId, card);
  // The position is looked up at the time of the click, because removing an earlier line shifts
  // the later ones; the batch id stays the same. The loop returns straight after removeLine(),
  // since the list it was walking has changed.
  connect(remove, &QToolButton::clicked, this, [this, batchId] {
    for (int i = 0; i < lines_.size(); ++i) {
      if (lines_.at(i).batchId == batchId) {
        removeLine(i);
        return;
      }
    }
  });
  head->addWidget(remove, 0, Qt::AlignTop);
  column->addLayout(head);
  auto *qtyRow = new QHBoxLayout;
  QString qtyLabel = trEnBn(bn, QStringLiteral("Quantity"), QStringLiteral("পরিমাণ"));
  if (line.weighedUnit) qtyLabel += QStringLiteral(" (") + *line.weighedUnit + QLatin1Char(')');
  qtyRow->addWidget(stockOpText(qtyLabel, kitTextTheme().labelMedium, ColorToken::fgMuted, card));
  // The starting text is given to the constructor and the input rules are set before the signal is
  // connected, so building a card does not run the edit handler below.
  auto *qty = new QLineEdit(stockOpQtyFieldText(line.qty, line.weighedUnit), card);
  qty->setObjectName(QStringLiteral("stock-transfer-qty-") + batchId);
  setStockOpQtyInput(qty, line.weighedUnit, kQtyDigits);
  qty->setMaximumWidth(140);
  qtyRow->addWidget(qty);
  qtyRow->addStretch(1);
  column->addLayout(qtyRow);
  QLabel *exceeds = stockOpText(trEnBn(bn, QStringLiteral("Exceeds available stock"), QStringLiteral("উপলব্ধ স্টকের চেয়ে বেশি")), kitTextTheme().labelSmall, ColorToken::danger, card);
  exceeds->setObjectName(QStringLiteral("stock-transfer-exceeds-") + batchId);
  exceeds->hide();
  column->addWidget(exceeds);
  connect(qty, &QLineEdit::textChanged, this, [this, batchId](const QString &text) {
    for (DraftLine &draft : lines_) {
      if (draft.batchId != batchId) continue;
      const std::optional<qint64> value = stockOpQtyFromText(text, draft.weighedUnit);
      // Unreadable text is stored as quantity 0 with qtyUnreadable set. The 0 keeps an old valid
      // number from being submitted, and the flag tells this apart from a zero the user really
      // typed.
      draft.qty = value.value_or(0);
      draft.qtyUnreadable = !value;
    }
    refreshCard(batchId);
    setError(nullptr);
  });
  cards_.insert(batchId, card);
  batchesBox_->addWidget(card);
  refreshCard(batchId);
}

void StockTransferNewScreen::refreshCard(const QString &batchId) {
  // The cast relies on addLineCard() being the one place that fills cards_, always with a
  // TonePanel; a widget of another type in the map would make it undefined behaviour. An id
  // without a card gives null and the call does nothing.
  auto *card = static_cast<TonePanel *>(cards_.value(batchId));
  if (!card) return;
  for (const DraftLine &line : std::as_const(lines_)) {
    if (line.batchId != batchId) continue;
    // Equal to the stock is allowed: with 10 held, 10 keeps the normal border and 11 turns it to
    // the danger colour. Unreadable text has quantity 0, which can't exceed the stock, so it needs
    // its own flag to be marked.
    const bool over = line.qty > line.stockQty;
    const bool wrong = over || line.qtyUnreadable;
    card->setTones(ColorToken::surface, wrong ? ColorToken::danger : ColorToken::border);
    if (QLabel *exceeds = card->findChild<QLabel *>(QStringLiteral("stock-transfer-exceeds-") + batchId)) {
      const bool bn = isBengaliContext(this);
      exceeds->setText(line.qtyUnreadable && line.weighedUnit
                           ? stockOpWeightRule(*line.weighedUnit, bn)
                           : trEnBn(bn, QStringLiteral("Exceeds available stock"), QStringLiteral("উপলব্ধ স্টকের চেয়ে বেশি")));
      exceeds->setVisible(wrong);
    }
  }
}

void StockTransferNewScreen::updateEmpty() { empty_->setVisible(lines_.isEmpty() && units_.isEmpty()); }

// Takes a function that words the refusal in either language, not a finished text, so a language
// switch can word it again. The function is kept after this call returns, so it must capture what
// it needs by value. Passing nullptr clears the refusal and hides the banner.
void StockTransferNewScreen::setError(std::function<QString(bool bengali)> told) {
  errorTold_ = std::move(told);
  error_ = errorTold_ ? std::optional<QString>(errorTold_(isBengaliContext(this))) : std::nullopt;
  bannerText_->setText(error_.value_or(QString()));
  banner_->setVisible(error_.has_value());
}

// Works out the button's state afresh from the context, busy_ and the branch list. Nothing calls
// it when busy_ changes, so code that sets the flag must call it afterwards.
void StockTransferNewScreen::updateCreate() {
  const bool bn = isBengaliContext(this);
  const bool hasContext = container_.read(branchContextProvider).has_value();
  createButton_->setEnabled(hasContext && !busy_ && !noEligibleDestination());
  createButton_->setText(busy_ ? trEnBn(bn, QStringLiteral("Creating…"), QStringLiteral("তৈরি হচ্ছে…"))
                               : trEnBn(bn, QStringLiteral("Create draft"), QStringLiteral("খসড়া তৈরি করুন")));
  // Earlier spinners are removed on each run, busy or not; otherwise a second run during one
  // create, such as after a language switch, would stack another on top.
  for (ButtonSpinner *spinner : createButton_->findChildren<ButtonSpinner *>()) spinner->deleteLater();
  if (busy_) {
    createButton_->setIcon(QIcon());
    (new ButtonSpinner(16, std::nullopt, createButton_))->move(12, 16);
  } else {
    createButton_->setIcon(themedIcon(QStringLiteral("send"), ColorToken::accentFg, createButton_));
  }
}

void StockTransferNewScreen::removeLine(int index) {
  if (index < 0 || index >= lines_.size()) return;
  // takeAt() hands back the line by value, so its id can still be used to find the card after the
  // line has left the list.
  const QString batchId = lines_.takeAt(index).batchId;
  if (QWidget *card = cards_.take(batchId)) {
    card->hide();
    card->deleteLater();
  }
  // The refusal on show may be about the line just removed, so it is cleared with it.
  setError(nullptr);
  updateEmpty();
}

void StockTransferNewScreen::removeUnitLine(int index) {
  if (index < 0 || index >= units_.size()) return;
  units_.removeAt(index);
  // Must follow the removal at once, since the cards on the page still carry the old positions.
  rebuildUnits();
  setError(nullptr);
  updateEmpty();
}

QCoro::Task<void> StockTransferNewScreen::addLine() {
  const std::shared_ptr<AppDatabase> database = readyAppDatabase(container_.read(appDatabaseProvider));
  if (!database) co_return;
  const QString today = container_.read(clockProvider)->nowUtc().toString(Qt::ISODate).left(10);
  const QList<TransferableBatch> rows = readTransferableBatches(*database, sourceBranchId_, today);
  // Two cases are told apart: here the branch has nothing to offer at all, while further down
  // there are batches but each is already on the form.
  if (rows.isEmpty()) {
    setError([](bool bn) { return trEnBn(bn, QStringLiteral("No eligible batches in stock to transfer (recalled, sample and expired batches are excluded)."),
                    QStringLiteral("স্থানান্তরের জন্য স্টকে কোনো যোগ্য ব্যাচ নেই (প্রত্যাহারকৃত, নমুনা ও মেয়াদোত্তীর্ণ ব্যাচ বাদ)।")); });
    co_return;
  }
  QList<TransferableBatch> offered;
  for (const TransferableBatch &row : rows) {
    bool onForm = false;
    for (const DraftLine &line : std::as_const(lines_)) onForm = onForm || line.batchId == row.batchId;
    if (!onForm) offered.append(row);
  }
  if (offered.isEmpty()) {
    setError([](bool bn) { return trEnBn(bn, QStringLiteral("Every available batch is already on this transfer."), QStringLiteral("উপলব্ধ সব ব্যাচ ইতিমধ্যে এই স্থানান্তরে যোগ করা হয়েছে।")); });
    co_return;
  }
  // Taken before the wait, because the screen can be closed while the sheet is open. After the
  // wait no member may be touched until this pointer has been tested.
  const QPointer<StockTransferNewScreen> self(this);
  const std::optional<TransferableBatch> picked = co_await pickTransferBatch(this, offered);
  if (!self || !picked) co_return;
  // Checked again because the offer was worked out before the wait, and another picker may have
  // added the same batch meanwhile. A second line with that id would replace the first one's entry
  // in cards_ and leave its card on the page with no way to reach it.
  for (const DraftLine &line : std::as_const(lines_)) {
    if (line.batchId == picked->batchId) co_return;
  }
  DraftLine line;
  line.batchId = picked->batchId;
  line.productId = picked->productId;
  line.productName = picked->productName.value_or(picked->productId);
  line.batchNo = picked->batchNo.value_or(QString());
  // The stock as read when the picker was opened. The card and create() compare against this copy,
  // and the actions controller can still answer insufficientStock.
  line.stockQty = picked->stockQty;
  line.expiry = expiryOf(picked->expiryDate);
  line.weighedUnit = picked->weighedUnit;
  line.qty = stockOpFirstQty(line.weighedUnit);
  // The line goes into the list before its card is built, because addLineCard() ends in
  // refreshCard(), which finds the line by searching lines_.
  lines_.append(line);
  setError(nullptr);
  addLineCard(line);
  updateEmpty();
}

QCoro::Task<void> StockTransferNewScreen::addUnitLine() {
  const std::shared_ptr<AppDatabase> database = readyAppDatabase(container_.read(appDatabaseProvider));
  if (!database) co_return;
  // The device query takes a definite branch id, so a missing or empty source is refused here
  // before it is dereferenced.
  if (!sourceBranchId_ || sourceBranchId_->isEmpty()) {
    setError([](bool bn) { return trEnBn(bn, QStringLiteral("Pick the source branch before adding a device."), QStringLiteral("ডিভাইস যোগ করার আগে উৎস শাখা নির্বাচন করুন।")); });
    co_return;
  }
  const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
  if (!workspace || workspace->slug.isEmpty()) co_return;
  // The ids already on the form go to the query with the branch and the workspace slug. After the
  // wait the picked id is compared with units_ again, as the list may have grown while the sheet
  // was open.
  QSet<QString> onForm;
  for (const TransferableUnit &unit : std::as_const(units_)) onForm.insert(unit.unitId);
  const QList<TransferableUnit> units = readTransferableUnits(*database, *sourceBranchId_, onForm, workspace->slug);
  if (units.isEmpty()) {
    setError([](bool bn) { return trEnBn(bn,
                    QStringLiteral("No transferable serialised device at this branch. A device must be in stock, activated, not reserved by an order, and recorded at this branch."),
                    QStringLiteral("এই শাখায় স্থানান্তরযোগ্য কোনো সিরিয়ালযুক্ত ডিভাইস নেই। ডিভাইসটি স্টকে, চালু, কোনো অর্ডারে সংরক্ষিত নয় এবং এই শাখায় নথিভুক্ত থাকতে হবে।")); });
    co_return;
  }
  const QPointer<StockTransferNewScreen> self(this);
  const std::optional<TransferableUnit> picked = co_await showStockTransferUnitPicker(this, units);
  if (!self || !picked) co_return;
  for (const TransferableUnit &unit : std::as_const(units_)) {
    if (unit.unitId == picked->unitId) co_return;
  }
  units_.append(*picked);
  setError(nullptr);
  rebuildUnits();
  updateEmpty();
}

// Checks the form, sends the draft and waits for the answer. The first failed check ends the
// attempt with its own message and leaves the form as entered, ready for another try.
QCoro::Task<void> StockTransferNewScreen::create() {
  if (busy_) co_return;
  const QPointer<StockTransferNewScreen> self(this);
  // Set before the first wait, so a second click that gets through returns at the top and can't
  // create the transfer twice.
  busy_ = true;
  setError(nullptr);
  updateCreate();
  // Every way out after busy_ is set, other than success or a destroyed screen, goes through this
  // helper; a plain co_return would leave the button disabled. It uses this, so after the wait it
  // may be called just once self has been tested.
  const auto refuse = [this](std::function<QString(bool)> told) {
    setError(std::move(told));
    busy_ = false;
    updateCreate();
  };
  const QString destination = destination_.trimmed();
  if (!sourceBranchId_ || sourceBranchId_->isEmpty()) {
    refuse([](bool bn) { return trEnBn(bn, QStringLiteral("From branch is required."), QStringLiteral("উৎস শাখা প্রয়োজন।")); });
    co_return;
  }
  if (destination.isEmpty()) {
    refuse([](bool bn) { return trEnBn(bn, QStringLiteral("Destination branch is required."), QStringLiteral("গন্তব্য শাখা প্রয়োজন।")); });
    co_return;
  }
  if (destination == *sourceBranchId_) {
    refuse([](bool bn) { return trEnBn(bn, QStringLiteral("From and to branches must be different."), QStringLiteral("উৎস এবং গন্তব্য শাখা ভিন্ন হতে হবে।")); });
    co_return;
  }
  if (lines_.isEmpty() && units_.isEmpty()) {
    refuse([](bool bn) { return trEnBn(bn, QStringLiteral("Add at least one line item."), QStringLiteral("অন্তত একটি লাইন আইটেম যোগ করুন।")); });
    co_return;
  }
  for (const DraftLine &line : std::as_const(lines_)) {
    // Has to come before the test for zero: an unreadable weight also has quantity 0 and would get
    // the less helpful message. An unreadable quantity on a line without a weighed unit skips this
    // and is refused by the next test.
    if (line.qtyUnreadable && line.weighedUnit) {
      refuse([name = line.productName, unit = *line.weighedUnit](bool bn) { return name + QStringLiteral(": ") + stockOpWeightRule(unit, bn); });
      co_return;
    }
    if (line.qty < 1) {
      refuse([name = line.productName](bool bn) {
        return bn ? QStringLiteral("পরিমাণ শূন্যের চেয়ে বেশি হতে হবে (") + name + QStringLiteral(")।")
                  : QStringLiteral("Quantity must be greater than zero (") + name + QStringLiteral(").");
      });
      co_return;
    }
    if (line.qty > line.stockQty) {
      // Captures a copy of the line, because the message may be worded again after a language
      // switch, when the line may have been edited or removed. Asking for 12 with 10 in stock is
      // refused here with both amounts; asking for 10 passes.
      refuse([line](bool bn) {
        const QString asked = stockOpQtyText(line.qty, line.weighedUnit);
        const QString held = stockOpQtyText(line.stockQty, line.weighedUnit);
        return bn ? line.productName + QStringLiteral(": চাওয়া হয়েছে %1, কিন্তু স্টকে আছে %2।").arg(asked, held)
                  : line.productName + QStringLiteral(": requested %1 but only %2 in stock.").arg(asked, held);
      });
      co_return;
    }
  }
  // From here on the call works with copies held in the coroutine's frame. They stay valid if the
  // screen is closed during the wait, as does the controller, which is held by a shared pointer.
  QList<StockTransferDraftItem> items;
  for (const DraftLine &line : std::as_const(lines_)) items.append(StockTransferDraftItem{line.batchId, line.productId, line.qty});
  QList<StockTransferDraftUnit> units;
  for (const TransferableUnit &unit : std::as_const(units_)) units.append(StockTransferDraftUnit{unit.unitId, unit.productId});
  const QString trimmedNotes = notes_->toPlainText().trimmed();
  const std::optional<QString> notes = trimmedNotes.isEmpty() ? std::nullopt : std::optional<QString>(trimmedNotes);
  const std::shared_ptr<StockTransferActionsController> actions = container_.read(stockTransferActionsControllerProvider);
  const QString source = *sourceBranchId_;
  // Stays empty if the call throws, which keeps two outcomes apart: an empty optional is an
  // unexpected failure, while a result holding an error is a refusal with a known kind.
  std::optional<StockTransferResult<StockTransfer>> result;
  QString failure;
  try {
    result = co_await actions->create(source, items, notes, destination, units);
  } catch (const std::exception &error) {
    failure = QString::fromUtf8(error.what());
  } catch (...) {
    failure = QStringLiteral("unknown error");
  }
  // The screen may have been destroyed during the wait, so this test stands before the first use
  // of a member or of refuse().
  if (!self) co_return;
  if (!result) {
    // Thrown failures are reported as well as shown. An error returned in the result is an
    // expected answer, such as too little stock, and is just put into words for the user.
    reportError(failure, QString(), QStringLiteral("stock-transfer-create"));
    refuse([failure](bool bn) { return trEnBn(bn, QStringLiteral("Could not create transfer: "), QStringLiteral("স্থানান্তর তৈরি করা যায়নি: ")) + failure; });
    co_return;
  }
  if (result->isErr()) {
    refuse([error = result->error()](bool bn) { return stockTransferNewErrorText(error, bn); });
    co_return;
  }
  // Stays busy while the transfer's page replaces this one.
  goLater(router_, stockTransferLocation(result->value().localId));
}

}  // namespace tavro
