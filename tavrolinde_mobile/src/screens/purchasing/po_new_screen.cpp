/*
 * Builds the form on which a purchase order is composed or an existing one is edited, and hands
 * the result on to be saved. What the user enters is gathered in draft_: the setters and field
 * handlers write to it, refresh() derives the pick fields, the shipping error, the subtotal and
 * the buttons from it, and rebuildLines() redraws the line rows. The builders make the widgets
 * without words, which tellTexts(), rebuildLines() and refresh() then fill in, so the builders
 * have to run first. The pickers and the saving of an edit are coroutines, which check through a
 * QPointer after the wait that the screen still exists. busy_ marks a save under way and keeps a
 * second one from starting.
 */
#include "tavrolinde_mobile/src/screens/purchasing/po_new_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/po_line_sheet.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/state/purchasing_drafts.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/widgets/branch_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/supplier_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/int_math.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tavrolinde_shared/src/widgets/typing_focus.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>
#include <tuple>

namespace tavro {

// With an order in editing the screen changes that order; without one it makes a new one. The
// choice is settled here, because buildButtons() makes the send button only for a new order. The
// container is held by reference and must outlive the screen.
PoNewScreen::PoNewScreen(ProviderContainer &container, Router *router, std::optional<PurchaseOrderDetailDto> editing, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), editing_(std::move(editing)) {
  setObjectName(QStringLiteral("po-new-screen"));
  // A form: the keys go into its first empty field as it opens, not to the view that scrolls it.
  keepPageTypingFocus(this);
  bengali_ = isBengaliContext(parent ? parent : this);
  const QPointer<PoNewScreen> self(this);
  datePicker_ = showDatePickerPanel;
  linePicker_ = [&container](QWidget *context) { return showPoLineSheet(context, container); };

  // The back button is made only when there is a page to return to as the form opens; otherwise
  // back_ stays null, which is why tellTexts() tests it. The click asks canPop() again, since the
  // router's stack may have changed by then.
  if (router_ && router_->canPop()) {
    back_ = new QToolButton(this);
    back_->setObjectName(QStringLiteral("po-new-back"));
    back_->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, this));
    back_->setAutoRaise(true);
    connect(back_, &QToolButton::clicked, this, [self] {
      if (self && self->router_ && self->router_->canPop()) self->router_->pop();
    });
  }
  pageHeader_ = new BusinessPageHeader(QString(), QString(), {}, back_, this);
  const PaperFormPage page = paperFormPage(this, pageHeader_);
  buildFields(page.body.content, page.body.column);
  buildLinesAndSubtotal(page.body.content, page.body.column);
  closePaperBody(page.body);
  buildButtons(page.outer);

  // This comes after the fields exist and before the first tellAll(), so the first drawing already
  // shows the order's lines. Setting the notes fires textChanged, whose handler writes the field's
  // text back into draft_.notes.
  if (editing_) {
    draft_ = PurchaseOrderDraft::ofOrder(*editing_);
    notes_->setPlainText(draft_.notes);
  }
  // The form's own words, now and again in a language switched while it is open: every field keeps what was
  // typed or picked and the lines stay.
  const auto tellAll = [this] {
    tellTexts();
    rebuildLines();
    refresh();
  };
  tellAll();
  // tellAll reads bengali_ anew on each run, so bengali_ must already hold the new language when
  // it is called.
  watchPaperLanguage(this, bengali_, tellAll);
  // start() waits for the event loop, so it runs once the constructor has returned. With this as
  // the timer's context, the call is dropped if the screen is deleted first.
  QTimer::singleShot(0, this, [self] {
    if (self) self->start();
  });
}

// The pick fields get their captions, values and tap handlers from refresh(). The two text fields
// work the other way round: they push each change into draft_, and refresh() does not write to
// them, so typing is not disturbed by a redraw.
void PoNewScreen::buildFields(QWidget *form, QVBoxLayout *column) {
  const QPointer<PoNewScreen> self(this);
  supplier_ = new PickField({}, form);
  supplier_->setObjectName(QStringLiteral("po-new-supplier"));
  column->addWidget(supplier_);
  branch_ = new PickField({}, form);
  branch_->setObjectName(QStringLiteral("po-new-branch"));
  column->addWidget(branch_);
  expected_ = new PickField({}, form);
  expected_->setObjectName(QStringLiteral("po-new-expected-date"));
  column->addWidget(expected_);
  notes_ = paperNotesField(QStringLiteral("po-new-notes"), form);
  connect(notes_, &QPlainTextEdit::textChanged, this, [self] {
    if (self) self->draft_.notes = self->notes_->toPlainText();
  });
  notesBox_ = entryCaptioned(QString(), notes_, form);
  column->addWidget(notesBox_);
  shipping_ = paperAmountField(QStringLiteral("po-new-shipping-cost"), form);
  connect(shipping_, &QLineEdit::textChanged, this, [self](const QString &text) {
    if (!self) return;
    self->draft_.shippingText = text;
    // The check runs again on each change of the text, so the error below the field and the state
    // of the buttons keep up with the typing.
    self->refresh();
  });
  shippingBox_ = entryCaptioned(QString(), shipping_, form);
  column->addWidget(shippingBox_);
  shippingError_ = entryText({}, kitTextTheme().bodySmall, ColorToken::danger, QStringLiteral("po-new-shipping-cost-error"), form);
  shippingError_->hide();
  column->addWidget(shippingError_);
}

// The rows are not made here: linesColumn_ is an empty layout that rebuildLines() clears and
// fills, while the header above and the subtotal below stay in place. rebuildLines() also takes
// the parent of its rows from linesHeader_.
void PoNewScreen::buildLinesAndSubtotal(QWidget *form, QVBoxLayout *column) {
  const QPointer<PoNewScreen> self(this);
  const TextTheme &theme = kitTextTheme();
  auto *header = new QHBoxLayout;
  linesHeader_ = paperLabel({}, theme.titleMedium, ColorToken::fg, QStringLiteral("po-new-lines-header"), form, QFont::DemiBold);
  header->addWidget(linesHeader_, 1);
  addLine_ = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, form), QString(), form);
  addLine_->setObjectName(QStringLiteral("po-new-add-line"));
  addLine_->setProperty("variant", QStringLiteral("text"));
  connect(addLine_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->openLineSheet(), QStringLiteral("po-new-add-line"));
  });
  header->addWidget(addLine_);
  column->addLayout(header);
  linesColumn_ = new QVBoxLayout;
  linesColumn_->setSpacing(8);
  column->addLayout(linesColumn_);
  auto *subtotalBox = new TonePanel(ColorToken::surfaceSunken, ColorToken::border, 12, form);
  subtotalBox->setObjectName(QStringLiteral("po-new-subtotal-box"));
  auto *subtotalRow = new QHBoxLayout(subtotalBox);
  subtotalRow->setContentsMargins(14, 12, 14, 12);
  subtotalCaption_ = paperLabel({}, theme.bodyMedium, ColorToken::fg, {}, subtotalBox);
  subtotalRow->addWidget(subtotalCaption_, 1);
  subtotal_ = paperLabel({}, theme.bodyMedium, ColorToken::fg, QStringLiteral("po-new-subtotal"), subtotalBox, QFont::Bold);
  // The amount stays on one line; the caption, with stretch 1, takes up the width that is left.
  subtotal_->setWordWrap(false);
  subtotalRow->addWidget(subtotal_);
  column->addWidget(subtotalBox);
}

void PoNewScreen::buildButtons(QVBoxLayout *outer) {
  const QPointer<PoNewScreen> self(this);
  auto *bar = new QVBoxLayout;
  bar->setContentsMargins(16, 8, 16, 16);
  bar->setSpacing(8);
  // An edit has a single save button, so saveSend_ and its spinner stay null and refresh() must
  // test for that. The remaining button then takes the filled style, which otherwise belongs to
  // the send button.
  if (!isEdit()) {
    saveSend_ = paperButton({}, QStringLiteral("filled"), QStringLiteral("po-new-save-send"), this);
    connect(saveSend_, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->submit(true), QStringLiteral("po-new-save-send"));
    });
    // A busy button is disabled, on the neutral ground of a disabled button: the ring is drawn in the accent.
    saveSendSpinner_ = new ButtonSpinner(16, ColorToken::accent, saveSend_);
    saveSendSpinner_->setObjectName(QStringLiteral("po-new-save-send-spinner"));
    saveSendSpinner_->hide();
    bar->addWidget(saveSend_);
  }
  save_ = paperButton({}, isEdit() ? QStringLiteral("filled") : QStringLiteral("tonal"), QStringLiteral("po-new-save"), this);
  saveSpinner_ = new ButtonSpinner(18, ColorToken::accent, save_);
  saveSpinner_->setObjectName(QStringLiteral("po-new-save-spinner"));
  saveSpinner_->hide();
  // The ring inside save_ is in no layout, so eventFilter() has to centre it again when the button
  // is resized or shown.
  save_->installEventFilter(this);
  connect(save_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->submit(false), QStringLiteral("po-new-save"));
  });
  bar->addWidget(save_);
  outer->addLayout(bar);
}

// Sets the words that stay the same whatever the draft holds. The pick fields' captions are left
// to refresh(), because they are passed together with the values and handlers, and the line count
// is left to rebuildLines().
void PoNewScreen::tellTexts() {
  const bool now = bengali_;
  pageHeader_->titleLabel()->setText(isEdit() ? trEnBn(now, QStringLiteral("Edit purchase order"), QStringLiteral("ক্রয় অর্ডার সম্পাদনা"))
                                              : trEnBn(now, QStringLiteral("New purchase order"), QStringLiteral("নতুন ক্রয় আদেশ")));
  if (back_) back_->setToolTip(trEnBn(now, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
  notes_->setPlaceholderText(trEnBn(now, QStringLiteral("Internal notes"), QStringLiteral("অভ্যন্তরীণ নোট")));
  shipping_->setPlaceholderText(trEnBn(now, QStringLiteral("e.g. 200"), QStringLiteral("যেমন ২০০")));
  for (const auto &[box, en, bengali] : {std::tuple{notesBox_, "Notes (optional)", "নোট (ঐচ্ছিক)"},
                                         std::tuple{shippingBox_, "Shipping cost (optional)", "শিপিং খরচ (ঐচ্ছিক)"}}) {
    // The pairs above are plain char literals, so they are decoded as UTF-8 here; read as Latin-1,
    // the Bengali would come out garbled.
    setPaperCaption(box, trEnBn(now, QString::fromUtf8(en), QString::fromUtf8(bengali)));
  }
  addLine_->setText(trEnBn(now, QStringLiteral("Add line"), QStringLiteral("লাইন যোগ করুন")));
  subtotalCaption_->setText(trEnBn(now, QStringLiteral("Subtotal"), QStringLiteral("সাবটোটাল")));
}

// An order being edited brings a branch id, and only the name for it is looked up. A new draft
// takes the current branch unless it has one already; when the context names no real branch, the
// field stays empty for the user to pick.
void PoNewScreen::start() {
  if (isEdit()) {
    if (!draft_.branchId.isEmpty()) fireAndForget(loadBranchName(draft_.branchId), QStringLiteral("po-new-branch-name"));
    return;
  }
  if (!draft_.branchId.isEmpty()) return;
  const std::optional<BranchContext> context = container_.read(branchContextProvider);
  if (!isRealBranch(context)) return;
  // A branch name that is absent or only spaces trims to an empty string, and the business name is
  // shown in its place.
  QString label = context->branchName.value_or(QString()).trimmed();
  if (label.isEmpty()) label = context->businessName;
  setBranch(context->branchId, label);
}

// The id is taken by value: start() passes draft_.branchId, and a reference to it would follow the
// draft during the wait, so the comparison below could no longer notice a change.
QCoro::Task<void> PoNewScreen::loadBranchName(QString branchId) {
  QPointer<PoNewScreen> self(this);
  try {
    const BranchDetailSnapshot detail = co_await container_.future(branchDetailProvider(branchId));
    // The user may have picked another branch during the wait. The name found then belongs to the
    // earlier id and is dropped, so it cannot overwrite the newer choice.
    if (!self || self->draft_.branchId != branchId) co_return;
    if (!detail.branch.name.trimmed().isEmpty()) setBranch(branchId, detail.branch.name);
  } catch (...) {
    // The id stays as the label.
  }
}

void PoNewScreen::showMessage(const QString &text) { showGrnSnack(this, text); }

void PoNewScreen::setSupplier(const QString &id, const QString &name) {
  draft_.supplierId = id;
  draft_.supplierName = name;
  refresh();
}

void PoNewScreen::setBranch(const QString &id, const QString &label) {
  draft_.branchId = id;
  draft_.branchLabel = label;
  refresh();
}

// Both redraws are needed: rebuildLines() shows the new row and the count in the header, refresh()
// the subtotal and whether the order can now be saved.
void PoNewScreen::addLine(const PurchaseOrderLineInput &line) {
  draft_.lines.append(line);
  rebuildLines();
  refresh();
}

void PoNewScreen::removeLine(int index) {
  if (busy_ || !draft_.removeLine(index)) return;
  rebuildLines();
  refresh();
}

// Closing the sheet without a pick gives no value and leaves the supplier chosen before.
QCoro::Task<void> PoNewScreen::pickSupplier() {
  QPointer<PoNewScreen> self(this);
  const std::optional<SupplierPick> pick = co_await pickPaperSupplier(container_, this);
  if (self && pick) setSupplier(pick->id, pick->name);
}

QCoro::Task<void> PoNewScreen::pickBranch() {
  QPointer<PoNewScreen> self(this);
  const std::optional<BranchPick> pick = co_await pickPaperBranch(container_, this);
  if (self && pick) setBranch(pick->id, pick->name);
}

QCoro::Task<void> PoNewScreen::pickExpectedDate() {
  QPointer<PoNewScreen> self(this);
  const QDateTime now = container_.read(clockProvider)->nowUtc();
  const QDate today = dhakaCalendarDay(now);
  // The picker opens on the stored day only if that day is not past. With today 10 May, a stored
  // 20 May opens on 20 May, but a stored 3 May opens on 10 May.
  QDate initial = today;
  if (draft_.expectedDate) {
    const QDate chosen = QDateTime::fromSecsSinceEpoch(*draft_.expectedDate, Qt::UTC).date();
    if (chosen >= today) initial = chosen;
  }
  // The range runs from 1 January of last year to 1 January five years ahead: on 10 May 2025 that
  // is 1 January 2024 to 1 January 2030. Days before today can therefore be picked.
  const QDate first(today.year() - 1, 1, 1);
  const QDate last(today.year() + 5, 1, 1);
  std::optional<QDate> picked;
  try {
    picked = co_await datePicker_(this, initial, first, last);
  } catch (const std::exception &) {
    // A picker that throws is treated like one that was dismissed: the expected date stays as it
    // was.
    co_return;
  }
  if (!self || !picked || !picked->isValid()) co_return;
  // A valid day outside the range moves to the nearer end, so 1 February 2031 becomes 1 January
  // 2030 in the range above.
  const QDate day = std::clamp(*picked, first, last);
  // The day is stored as the seconds of its midnight in UTC and read back above in UTC, so the
  // device's time zone cannot shift it. 15 March 2025 is stored as 1741996800.
  draft_.expectedDate = QDateTime(day, QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
  refresh();
}

// The draft changes only when the sheet closes with a line; a dismissal or an exception from the
// picker leaves it untouched.
QCoro::Task<void> PoNewScreen::openLineSheet() {
  if (busy_) co_return;
  QPointer<PoNewScreen> self(this);
  std::optional<PurchaseOrderLineInput> line;
  try {
    line = co_await linePicker_(this);
  } catch (const std::exception &) {
    co_return;
  }
  if (self && line) addLine(*line);
}

QCoro::Task<void> PoNewScreen::submit(bool alsoSend) {
  // The buttons are disabled in both of these cases too, but this test holds for any caller.
  if (!isValid() || busy_) co_return;
  if (isEdit()) {
    co_await submitEdit();
    co_return;
  }
  const bool bn = bengali_;
  busy_ = true;
  // The word tells refresh() which of the two buttons shows its ring. This path has no co_await,
  // so unlike submitEdit() it needs no check that the screen survived a wait.
  submitting_ = alsoSend ? QStringLiteral("send") : QStringLiteral("draft");
  refresh();
  const PurchaseOrderFormInput form = purchaseOrderFormOf(draft_, check());
  const PurchasingActionResult created = container_.read(purchasingActionsControllerProvider)->createPurchaseOrder(form, alsoSend);
  // The form is released before the result is looked at, so after an error the draft is still
  // there and can be submitted again.
  busy_ = false;
  submitting_.reset();
  refresh();
  if (created.isErr()) {
    showMessage(humanErrorText(ErrorValue(created.error()), bn));
    co_return;
  }
  showMessage(alsoSend ? trEnBn(bn, QStringLiteral("Purchase order created & queued to send"), QStringLiteral("ক্রয় অর্ডার তৈরি হয়েছে ও পাঠানোর জন্য সারিবদ্ধ"))
                       : trEnBn(bn, QStringLiteral("Purchase order created (queued)"), QStringLiteral("ক্রয় আদেশ তৈরি হয়েছে (সারিবদ্ধ)")));
  popOrGoLater(router_, QStringLiteral("/home/purchasing"));
}

// Saving an edit needs a connection, which is tested in two places: before the start, and again
// through the empty result of the save call, both ending in the same offline message. An error
// result is different and shows its own text. In each of these cases the screen stays open with
// the draft as it is.
QCoro::Task<void> PoNewScreen::submitEdit() {
  const bool bn = bengali_;
  const auto offline = [this, bn] {
    showMessage(trEnBn(bn, QStringLiteral("Offline — editing a draft needs a connection"), QStringLiteral("অফলাইন — খসড়া সম্পাদনার জন্য সংযোগ প্রয়োজন")));
  };
  if (!canEditPurchasingDrafts(container_)) {
    offline();
    co_return;
  }
  QPointer<PoNewScreen> self(this);
  busy_ = true;
  refresh();
  // The body and the id are taken before the wait, so they describe the draft as it was when the
  // save began.
  const Json body = purchaseOrderEditBody(draft_, check());
  const QString id = editing_->summary.id;
  const std::optional<PurchasingResult<std::monostate>> saved = co_await savePurchaseOrderDraft(container_, id, body);
  // This has to come before anything else after the wait: busy_ and refresh() belong to the
  // screen, and the offline lambda holds a bare this.
  if (!self) co_return;
  busy_ = false;
  refresh();
  if (!saved) {
    offline();
    co_return;
  }
  if (saved->isErr()) {
    showMessage(humanErrorText(ErrorValue(saved->error()), bn));
    co_return;
  }
  showMessage(trEnBn(bn, QStringLiteral("Purchase order updated"), QStringLiteral("ক্রয় অর্ডার হালনাগাদ হয়েছে")));
  QPointer<Router> router = router_;
  // The pop is left to the event loop, so this coroutine is done before the screen is taken away.
  // The timer's context is the router, not the screen, so the pop does not depend on the screen
  // still being there.
  QTimer::singleShot(0, router, [router] {
    if (router && router->canPop()) router->pop();
  });
}

// Clears the column and makes the rows anew from draft_.lines, so that row i always stands for
// line i. It must run after each change to the lines and, as the rows hold words, after a change
// of language.
void PoNewScreen::rebuildLines() {
  const bool bn = bengali_;
  const QPointer<PoNewScreen> self(this);
  QWidget *host = linesHeader_->parentWidget();
  clearPaperColumn(linesColumn_);
  linesHeader_->setText(trEnBn(bn, QStringLiteral("Lines ("), QStringLiteral("লাইন (")) + localizedInt(draft_.lines.size(), bn) + QLatin1Char(')'));
  const TextTheme &theme = kitTextTheme();
  if (draft_.lines.isEmpty()) {
    auto *hint = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 12, host);
    hint->setObjectName(QStringLiteral("po-new-no-lines"));
    auto *hintColumn = new QVBoxLayout(hint);
    hintColumn->setContentsMargins(14, 14, 14, 14);
    hintColumn->addWidget(paperLabel(trEnBn(bn, QStringLiteral("Add at least one line before saving."), QStringLiteral("সংরক্ষণের আগে অন্তত একটি লাইন যোগ করুন।")),
                                     theme.bodyMedium, ColorToken::fgMuted, {}, hint));
    linesColumn_->addWidget(hint);
    return;
  }
  const QIcon trash = themedIcon(QStringLiteral("trash"), ColorToken::danger, host);
  for (int i = 0; i < draft_.lines.size(); ++i) {
    const PurchaseOrderLineInput &line = draft_.lines[i];
    auto *row = new TonePanel(ColorToken::surface, ColorToken::border, 10, host);
    row->setObjectName(QStringLiteral("po-new-line-%1").arg(i));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 8, 6, 8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QString title = line.productName;
    if (line.variantLabel && !line.variantLabel->isEmpty()) title += QStringLiteral(" · ") + *line.variantLabel;
    texts->addWidget(paperLabel(title, theme.bodyMedium, ColorToken::fg, {}, row, QFont::Bold));
    // Dividing by 1 leaves the plain product, so the rounding mode has no effect: 12 pieces at
    // 2,550 minor units give 30,600. When there is no result, the row shows a dash instead of a
    // total.
    const std::optional<qint64> total = mulDiv(line.qtyOrdered, line.unitCostMinor, 1, RoundingMode::truncate);
    texts->addWidget(paperLabel(paperCount(line.qtyOrdered, line.uom, bn) + QStringLiteral(" × ") + grnDetailMoney(line.unitCostMinor) +
                                    QStringLiteral(" = ") + (total ? grnDetailMoney(*total) : QStringLiteral("—")),
                                theme.bodyMedium, ColorToken::fgMuted, QStringLiteral("po-new-line-figures-%1").arg(i), row));
    layout->addLayout(texts, 1);
    auto *remove = new QToolButton(row);
    remove->setObjectName(QStringLiteral("po-new-line-remove-%1").arg(i));
    remove->setIcon(trash);
    remove->setAutoRaise(true);
    remove->setToolTip(trEnBn(bn, QStringLiteral("Remove"), QStringLiteral("সরান")));
    connect(remove, &QToolButton::clicked, this, [self, i] {
      // Removing a line rebuilds the rows, this button among them, so the work waits until the
      // button's own click has been handled.
      QTimer::singleShot(0, self, [self, i] {
        if (self) self->removeLine(i);
      });
    });
    layout->addWidget(remove, 0, Qt::AlignTop);
    linesColumn_->addWidget(row);
  }
}

// Reads draft_, busy_ and submitting_ but changes none of them, so it can be called as often as
// needed, and it must be called after any of them changes. It uses save_ without a test and so may
// only run once buildButtons() has.
void PoNewScreen::refresh() {
  const bool bn = bengali_;
  const QPointer<PoNewScreen> self(this);
  supplier_->setProps(paperSupplierField(draft_.supplierName, bn, [self] {
    // busy_ is tested at the moment of the tap, so a tap during a save opens nothing.
    if (self && !self->busy_) fireAndForget(self->pickSupplier(), QStringLiteral("po-new-supplier"));
  }));

  PickFieldProps branch;
  branch.label = trEnBn(bn, QStringLiteral("Branch"), QStringLiteral("শাখা"));
  branch.value = draft_.branchLabel;
  branch.placeholder = trEnBn(bn, QStringLiteral("Tap to pick a branch"), QStringLiteral("শাখা বাছাই করুন"));
  branch.icon = QStringLiteral("chevron-down");
  branch.onTap = [self] {
    if (self && !self->busy_) fireAndForget(self->pickBranch(), QStringLiteral("po-new-branch"));
  };
  branch_->setProps(branch);

  PickFieldProps expected;
  expected.label = trEnBn(bn, QStringLiteral("Expected delivery (optional)"), QStringLiteral("প্রত্যাশিত ডেলিভারি (ঐচ্ছিক)"));
  expected.value = draft_.expectedDate ? paperDate(*draft_.expectedDate, this) : QString();
  expected.placeholder = trEnBn(bn, QStringLiteral("Tap to pick a date"), QStringLiteral("তারিখ বাছাই করুন"));
  expected.icon = QStringLiteral("calendar-event");
  expected.onTap = [self] {
    if (self && !self->busy_) fireAndForget(self->pickExpectedDate(), QStringLiteral("po-new-expected-date"));
  };
  // The field gets a clear action only while there is a date. Clearing it calls refresh(), which
  // replaces these props with ones that have no such action.
  if (draft_.expectedDate) {
    expected.onClear = [self] {
      if (!self) return;
      self->draft_.expectedDate.reset();
      self->refresh();
    };
  }
  expected_->setProps(expected);

  const PurchaseOrderDraftCheck checked = check();
  shippingError_->setText(checked.shippingError.value_or(QString()));
  shippingError_->setVisible(checked.shippingError.has_value());
  // A dash stands for a subtotal that the check could not give, so it is not mistaken for an
  // amount of zero.
  subtotal_->setText(checked.subtotalMinor ? grnDetailMoney(*checked.subtotalMinor) : QStringLiteral("—"));

  const bool enabled = checked.valid && !busy_;
  if (saveSend_) {
    saveSend_->setEnabled(enabled);
    // In a Qt button text a single ampersand marks a shortcut letter; the doubled one shows as
    // "Save & Send".
    saveSend_->setText(trEnBn(bn, QStringLiteral("Save && Send"), QStringLiteral("সংরক্ষণ ও পাঠান")));
    // submitting_ is empty except during a create, and an empty optional equals neither word, so
    // no ring shows then.
    ButtonSpinner::showInIconPlace(saveSend_, saveSendSpinner_, submitting_ == QLatin1String("send"),
                                   themedIcon(QStringLiteral("send"), ColorToken::accentFg, saveSend_));
  }
  save_->setEnabled(enabled);
  const QString saveLabel = isEdit() ? trEnBn(bn, QStringLiteral("Save changes"), QStringLiteral("পরিবর্তন সংরক্ষণ"))
                                     : trEnBn(bn, QStringLiteral("Save draft"), QStringLiteral("খসড়া সংরক্ষণ করুন"));
  // submitEdit() does not set submitting_, so for an edit busy_ alone decides whether the ring
  // shows.
  const bool saving = isEdit() ? busy_ : submitting_ == QLatin1String("draft");
  // The label gives way to the ring; a screen reader still hears what the button does.
  save_->setAccessibleName(saveLabel);
  save_->setText(saving ? QString() : saveLabel);
  saveSpinner_->setVisible(saving);
  // This comes after setVisible(), because a hidden ring is not placed.
  placeSaveSpinner();
}

void PoNewScreen::placeSaveSpinner() {
  // isVisibleTo() asks whether the ring would show if the button did, so the ring is also placed
  // while the screen itself is not on display yet.
  if (!saveSpinner_ || !saveSpinner_->isVisibleTo(save_)) return;
  // Half of the spare room goes on each side: a ring 18 wide and high in a button of 320 by 48
  // goes to 151, 15.
  saveSpinner_->move((save_->width() - saveSpinner_->width()) / 2, (save_->height() - saveSpinner_->height()) / 2);
}

// It only listens: the event is passed on to the base class and still reaches the button. A resize
// event arrives after the new size is set, so the ring is centred by the button's current width
// and height.
bool PoNewScreen::eventFilter(QObject *watched, QEvent *event) {
  if (watched == save_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) placeSaveSpinner();
  return QWidget::eventFilter(watched, event);
}

}  // namespace tavro
