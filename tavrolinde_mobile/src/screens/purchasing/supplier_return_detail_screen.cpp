/*
 * Loads one supplier return, shows it and runs its actions. load() fills detail_ or error_,
 * showBody() turns that state into the message page or a newly built content page, and
 * refreshBar() builds the buttons from the status and the in-progress flags. Finalize, reopen and
 * credit share one path: attest() for a PIN, set a flag, call the server, clear the flag, tell the
 * outcome and, on success, load() again. A coroutine that goes on after a wait first tests a
 * QPointer to the screen, which may be gone by then.
 */
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_detail_screen_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/hardware/pdf/supplier_papers.h"
#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_attachments_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_credit_dialog.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_status_pill_p.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace supplier_return_detail_detail {

// A label that is present but empty counts as none, so no title ends in a loose separator. The
// name "Case" with the label "Black" gives "Case · Black".
QString lineTitle(const SupplierReturnLineDto &line) {
  return line.variantLabel && !line.variantLabel->isEmpty() ? line.productName + QStringLiteral(" · ") + *line.variantLabel : line.productName;
}

// The first non-empty of serial number, IMEI and unit id is used, and the result is empty when
// there is none of them. The page and the memo both call this, so they name a unit alike.
QString unitIdentifier(const SupplierReturnLineDto &line) {
  if (line.serialNo && !line.serialNo->isEmpty()) return *line.serialNo;
  if (line.imei && !line.imei->isEmpty()) return *line.imei;
  return line.unitId.value_or(QString());
}

}  // namespace supplier_return_detail_detail

namespace srd = supplier_return_detail_detail;

QString supplierReturnActionError(const SupplierReturnsError &error, const QWidget *context) {
  // Compared as optionals, so an error that carries no code does not match and falls through to
  // its own message.
  if (error.code() == std::optional<QString>(QStringLiteral("manager_pin_invalid"))) {
    return managerPinReasonMessage(AppLocalizations::of(context), error.pinReason());
  }
  return error.message();
}

SupplierReturnMemoLabels supplierReturnMemoLabels(const SupplierReturnDetailDto &detail, bool gadget, bool bn) {
  bool anyUnit = false;
  // The memo has one identifier column for all lines, so a single unit line among batch lines is
  // enough to set the flag its heading depends on. A return without lines leaves it false.
  for (const SupplierReturnLineDto &line : detail.lines) anyUnit = anyUnit || line.isUnitLine();
  DhakaDateOptions date;
  // Set to en_US whatever bn says, so the memo's date does not follow the app language, while the
  // created line on the page is formatted with locale().
  date.locale = QLocale(QStringLiteral("en_US"));
  SupplierReturnMemoLabels labels;
  labels.title = trEnBn(bn, QStringLiteral("Supplier return memo"), QStringLiteral("সরবরাহকারী ফেরত মেমো"));
  labels.returnLine = trEnBn(bn, QStringLiteral("Return #"), QStringLiteral("ফেরত #")) + QStringLiteral(": ") + detail.summary.returnNo;
  labels.supplierLine = trEnBn(bn, QStringLiteral("Supplier"), QStringLiteral("সরবরাহকারী")) + QStringLiteral(": ") + detail.summary.supplierName;
  labels.createdLine = trEnBn(bn, QStringLiteral("Created"), QStringLiteral("তৈরি")) + QStringLiteral(": ") +
                       formatDhakaDate(QDateTime::fromSecsSinceEpoch(detail.summary.createdAt, Qt::UTC), date);
  labels.productHeading = trEnBn(bn, QStringLiteral("Product"), QStringLiteral("পণ্য"));
  labels.identifierHeading = supplierReturnIdentifierHeading(anyUnit, gadget, bn);
  labels.qtyHeading = trEnBn(bn, QStringLiteral("Qty"), QStringLiteral("পরিমাণ"));
  labels.unitCostHeading = trEnBn(bn, QStringLiteral("Unit cost"), QStringLiteral("একক মূল্য"));
  labels.totalHeading = trEnBn(bn, QStringLiteral("Total"), QStringLiteral("মোট"));
  labels.returnValueLine = trEnBn(bn, QStringLiteral("Return value"), QStringLiteral("ফেরতের মূল্য")) + QStringLiteral(": ") +
                           grnDetailMoney(detail.summary.totalMinor);
  labels.signatureCaption = trEnBn(bn, QStringLiteral("SR signature"), QStringLiteral("এসআর স্বাক্ষর"));
  return labels;
}

QList<SupplierReturnMemoRow> supplierReturnMemoRows(const SupplierReturnDetailDto &detail) {
  QList<SupplierReturnMemoRow> rows;
  for (const SupplierReturnLineDto &line : detail.lines) {
    SupplierReturnMemoRow row;
    row.productName = line.productName;
    // A line that is neither a unit nor has a batch number gets an empty cell. The row itself is
    // kept, so the memo has as many rows as the return has lines, in the same order.
    row.identifier = line.isUnitLine() ? srd::unitIdentifier(line) : line.batchNo.value_or(QString());
    row.quantity = line.qty;
    row.unitCost = grnDetailMoney(line.costMinor);
    row.lineTotal = grnDetailMoney(line.lineTotalMinor);
    rows.append(row);
  }
  return rows;
}

SupplierReturnDetailScreen::SupplierReturnDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), id_(std::move(id)) {
  setObjectName(QStringLiteral("supplier-return-detail-screen"));
  bengali_ = isBengaliContext(parent ? parent : this);
  const bool bn = bengali_;
  const QPointer<SupplierReturnDetailScreen> self(this);
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);
  outer_->setSpacing(0);
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("return-detail-back"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, this));
  back->setAutoRaise(true);
  back->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("পেছনে")));
  // Held through a QPointer, so a router deleted before the click reads as null instead of
  // dangling.
  const QPointer<Router> target(router_);
  connect(back, &QToolButton::clicked, this, [target] { popOrGoLater(target, QStringLiteral("/home/purchasing/supplier-returns")); });
  share_ = new QToolButton(this);
  share_->setObjectName(QStringLiteral("return-share-memo"));
  share_->setIcon(themedIcon(QStringLiteral("box-arrow-right"), ColorToken::fg, this));
  share_->setAutoRaise(true);
  share_->setToolTip(trEnBn(bn, QStringLiteral("Share memo"), QStringLiteral("মেমো শেয়ার")));
  // Stays hidden until showBody() finds a return in detail_, as there is nothing to put in a memo
  // before that.
  share_->hide();
  connect(share_, &QToolButton::clicked, this, [self] {
    if (self) fireAndForget(self->shareMemo(), QStringLiteral("return-share-memo"));
  });
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Return detail"), QStringLiteral("ফেরত বিবরণ")), QString(), {share_}, back, this);
  outer_->addWidget(header);
  body_ = new QStackedWidget(this);
  // The message page and its column must exist before the first showBody(), which starts by
  // emptying that column.
  messagePage_ = new QWidget(body_);
  messageColumn_ = new QVBoxLayout(messagePage_);
  body_->addWidget(messagePage_);
  outer_->addWidget(body_, 1);
  showBody();
  // A QCoro task starts running at once, so load() gets as far as its first suspension inside this
  // constructor. The widgets it reaches through showBody(), among them share_, body_ and outer_,
  // therefore have to be made above.
  fireAndForget(load(), QStringLiteral("return-detail-load"));
  // A language switched while the page is open: the return it holds is told again in it, where it was
  // scrolled, with its files section carried over as it stands (it tells itself again), nothing asked of the
  // server again.
  watchLocale(this, [this, header, back] {
    const bool now = isBengaliContext(this);
    if (now == bengali_) return;
    bengali_ = now;
    header->titleLabel()->setText(trEnBn(now, QStringLiteral("Return detail"), QStringLiteral("ফেরত বিবরণ")));
    back->setToolTip(trEnBn(now, QStringLiteral("Back"), QStringLiteral("পেছনে")));
    share_->setToolTip(trEnBn(now, QStringLiteral("Share memo"), QStringLiteral("মেমো শেয়ার")));
    // The scroll place has to be read now, because showBody() may replace the scroll area it
    // belongs to.
    const int place = scrollPlaceOf(scrollAreaOf(contentPage_));
    // An upload or opening in progress belongs to the section object, so the same object has to
    // move to the new page. content() picks it up through this pointer.
    if (contentPage_) carriedAttachments_ = contentPage_->findChild<SupplierReturnAttachmentsSection *>();
    showBody();
    // The carry-over is for this one rebuild. Left set, the pointer would make later rebuilds
    // reuse the section as well.
    carriedAttachments_.clear();
    restoreScrollPlace(scrollAreaOf(contentPage_), place);
  });
}

void SupplierReturnDetailScreen::notify(const QString &message) { showGrnSnack(this, message); }

QCoro::Task<void> SupplierReturnDetailScreen::load() {
  loading_ = true;
  // A leftover error would keep showBody() on the message page even after a good answer, so it is
  // dropped before each read.
  error_.reset();
  showBody();
  const QPointer<SupplierReturnDetailScreen> self(this);
  const std::optional<SupplierReturnsResult<SupplierReturnDetailDto>> result = co_await readSupplierReturn(container_, id_);
  if (!self) co_return;
  loading_ = false;
  // There are three outcomes: no value means that no read took place, which is told as "No
  // workspace"; otherwise the result holds the return or an error with its own message.
  if (!result) {
    error_ = QStringLiteral("No workspace");
  } else if (result->isOk()) {
    detail_ = result->value();
  } else {
    // detail_ is left as it was. After a failed reload the message takes the place of the page,
    // while Share and the action bar go on working from the return read last.
    error_ = result->error().message();
  }
  showBody();
}

void SupplierReturnDetailScreen::showBody() {
  const bool bn = bengali_;
  // takeAt() hands the layout item over, so it is deleted here. Its widget goes through
  // deleteLater() because it can be the Retry button whose click is still being handled: that
  // click starts load(), which calls this method straight away.
  while (QLayoutItem *item = messageColumn_->takeAt(0)) {
    if (QWidget *widget = item->widget()) widget->deleteLater();
    delete item;
  }
  share_->setVisible(detail_.has_value());
  // Loading wins over an error, and an error over a return that is still held, so a failed reload
  // is not hidden behind old content.
  if (loading_ || error_ || !detail_) {
    if (loading_) {
      auto *spinner = new ButtonSpinner(28, ColorToken::accent, messagePage_);
      spinner->setObjectName(QStringLiteral("return-detail-loading"));
      messageColumn_->addWidget(spinner, 1, Qt::AlignCenter);
    } else {
      messageColumn_->addStretch(1);
      // With neither an error nor a return to show, the text falls back to "Not found".
      QLabel *text = entryText(error_.value_or(trEnBn(bn, QStringLiteral("Not found"), QStringLiteral("পাওয়া যায়নি"))), kitTextTheme().bodyMedium,
                               ColorToken::fg, QStringLiteral("return-detail-error"), messagePage_);
      text->setAlignment(Qt::AlignCenter);
      messageColumn_->addWidget(text);
      auto *retry = new QPushButton(trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("পুনরায় চেষ্টা")), messagePage_);
      retry->setObjectName(QStringLiteral("return-detail-retry"));
      retry->setProperty("variant", QStringLiteral("filled"));
      const QPointer<SupplierReturnDetailScreen> self(this);
      connect(retry, &QPushButton::clicked, this, [self] {
        if (self) fireAndForget(self->load(), QStringLiteral("return-detail-retry"));
      });
      messageColumn_->addWidget(retry, 0, Qt::AlignHCenter);
      messageColumn_->addStretch(1);
    }
    // A reload keeps the return on screen until the new answer comes; a failure shows its message.
    if (loading_ && contentPage_) {
      // body_ keeps the page it shows. After a failed reload that is the message page, which now
      // holds the spinner; otherwise the earlier content stays in view. The bar is still rebuilt,
      // so that its labels follow the flags and the language.
      refreshBar();
      return;
    }
    body_->setCurrentWidget(messagePage_);
    refreshBar();
    return;
  }
  if (contentPage_) {
    // removeWidget() takes the page out of the stack without deleting it. The deletion is put off,
    // which gives content() below the time to move a carried files section out of the old page;
    // deleted at once, the page would take that section with it.
    body_->removeWidget(contentPage_);
    contentPage_->deleteLater();
  }
  contentPage_ = content(*detail_);
  body_->addWidget(contentPage_);
  body_->setCurrentWidget(contentPage_);
  refreshBar();
}

QWidget *SupplierReturnDetailScreen::content(const SupplierReturnDetailDto &detail) {
  const bool bn = bengali_;
  const bool gadget = container_.read(isGadgetProvider);
  auto *scroll = new QScrollArea(body_);
  scroll->setObjectName(QStringLiteral("return-detail-content"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto *inner = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *column = new QVBoxLayout(inner);
  column->setContentsMargins(16, 16, 16, 24);
  column->setSpacing(10);
  auto *head = new QHBoxLayout;
  auto *names = new QVBoxLayout;
  names->setSpacing(2);
  names->addWidget(entryText(detail.summary.returnNo, kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("return-detail-no"), inner));
  QLabel *supplier = entryText(detail.summary.supplierName, kitTextTheme().titleLarge, ColorToken::fg, QStringLiteral("return-detail-supplier"), inner);
  supplier->setFont(kitFont(kitTextTheme().titleLarge, QFont::Bold));
  names->addWidget(supplier);
  head->addLayout(names, 1);
  head->addWidget(new SupplierReturnStatusPill(detail.summary.status, bn, inner), 0, Qt::AlignTop);
  column->addLayout(head);
  column->addWidget(entryText(trEnBn(bn, QStringLiteral("Created"), QStringLiteral("তৈরি")) + QStringLiteral(": ") +
                                  formatDhakaDateTime(QDateTime::fromSecsSinceEpoch(detail.summary.createdAt, Qt::UTC), locale()),
                              kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("return-detail-created"), inner));
  if (detail.notes && !detail.notes->isEmpty()) {
    column->addWidget(entryText(*detail.notes, kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("return-detail-notes"), inner));
  }
  for (int i = 0; i < detail.lines.size(); ++i) {
    const SupplierReturnLineDto &line = detail.lines.at(i);
    auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 10, inner);
    card->setObjectName(QStringLiteral("return-line-") + QString::number(i));
    auto *lines = new QVBoxLayout(card);
    lines->setContentsMargins(12, 8, 12, 8);
    lines->setSpacing(2);
    QLabel *title = entryText(srd::lineTitle(line), kitTextTheme().bodyMedium, ColorToken::fg, {}, card);
    title->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
    lines->addWidget(title);
    // A unit line gets its identifier row even when the identifier is empty, while another line
    // without a batch number gets no such row. The gadget setting changes only the word in front
    // of the batch number.
    if (line.isUnitLine()) {
      lines->addWidget(entryText(trEnBn(bn, QStringLiteral("Serial/IMEI"), QStringLiteral("সিরিয়াল/IMEI")) + QStringLiteral(": ") + srd::unitIdentifier(line),
                                 kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("return-line-id-") + QString::number(i), card));
    } else if (line.batchNo && !line.batchNo->isEmpty()) {
      lines->addWidget(entryText((gadget ? trEnBn(bn, QStringLiteral("Stock lot"), QStringLiteral("স্টক লট")) : trEnBn(bn, QStringLiteral("Batch"), QStringLiteral("ব্যাচ"))) +
                                     QStringLiteral(": ") + *line.batchNo,
                                 kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("return-line-id-") + QString::number(i), card));
    }
    // The total is the one the line carries, not a product worked out here, and the memo uses the
    // same field. Page and memo therefore agree even where quantity times cost would differ.
    lines->addWidget(entryText(QString::number(line.qty) + QStringLiteral(" × ") + grnDetailMoney(line.costMinor) + QStringLiteral(" = ") +
                                   grnDetailMoney(line.lineTotalMinor),
                               kitTextTheme().bodySmall, ColorToken::fg, QStringLiteral("return-line-sum-") + QString::number(i), card));
    column->addWidget(card);
  }
  QLabel *value = entryText(trEnBn(bn, QStringLiteral("Return value"), QStringLiteral("ফেরতের মূল্য")) + QStringLiteral(": ") +
                                grnDetailMoney(detail.summary.totalMinor),
                            kitTextTheme().bodyLarge, ColorToken::fg, QStringLiteral("return-detail-total"), inner);
  value->setFont(kitFont(kitTextTheme().bodyLarge, QFont::Bold));
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  column->addWidget(value);
  column->addSpacing(8);
  SupplierReturnAttachmentsSection *files = carriedAttachments_;
  // The pointer is null except during a language switch, so a rebuild after load() makes a new
  // section. The id is compared so that the files of one return are not shown under another.
  if (!files || files->returnId() != detail.summary.id) files = new SupplierReturnAttachmentsSection(container_, detail.summary.id, inner);
  // Adding the section to this column also makes it a child of inner, which is what takes a
  // carried one away from the old page before that page is deleted.
  column->addWidget(files);
  column->addStretch(1);
  // Done last because Qt wants the layout in place before the widget is handed over. From here on
  // scroll owns inner.
  scroll->setWidget(inner);
  return scroll;
}

void SupplierReturnDetailScreen::refreshBar() {
  const bool bn = bengali_;
  // The bar is replaced as a whole on each call. It is hidden first because deleteLater() acts
  // only later, and the old and new bars would otherwise show together. Clearing bar_ here also
  // covers the two early returns below, which leave the page without a bar.
  if (bar_) {
    bar_->hide();
    bar_->deleteLater();
    bar_ = nullptr;
  }
  if (!detail_) return;
  const QString &status = detail_->summary.status;
  // Actions exist for these two statuses only. A return in another status can still be read and
  // its memo shared.
  if (status != QLatin1String("draft") && status != QLatin1String("finalized")) return;
  bar_ = new QWidget(this);
  bar_->setObjectName(QStringLiteral("return-detail-bar"));
  auto *row = new QHBoxLayout(bar_);
  row->setContentsMargins(16, 8, 16, 16);
  row->setSpacing(8);
  const QPointer<SupplierReturnDetailScreen> self(this);
  if (status == QLatin1String("draft")) {
    auto *finalize = new QPushButton(finalizing_ ? trEnBn(bn, QStringLiteral("Finalizing…"), QStringLiteral("চূড়ান্ত হচ্ছে…"))
                                                 : trEnBn(bn, QStringLiteral("Finalize return"), QStringLiteral("ফেরত চূড়ান্ত করুন")),
                                     bar_);
    finalize->setObjectName(QStringLiteral("return-finalize-button"));
    finalize->setProperty("variant", QStringLiteral("filled"));
    finalize->setMinimumHeight(44);
    // The button is disabled for the same stretch in which finalize() would turn a second call
    // away.
    finalize->setEnabled(!finalizing_);
    connect(finalize, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->finalize(), QStringLiteral("return-finalize"));
    });
    row->addWidget(finalize, 1);
  } else {
    // Either action locks both buttons, as reopen() and recordCredit() each refuse to start while
    // the other runs. The label changes only on the one in progress.
    const bool busy = reopening_ || crediting_;
    auto *reopen = new QPushButton(reopening_ ? trEnBn(bn, QStringLiteral("Reopening…"), QStringLiteral("খোলা হচ্ছে…"))
                                              : trEnBn(bn, QStringLiteral("Reopen"), QStringLiteral("পুনরায় খুলুন")),
                                   bar_);
    reopen->setObjectName(QStringLiteral("return-reopen-button"));
    reopen->setProperty("variant", QStringLiteral("outlined"));
    reopen->setMinimumHeight(44);
    reopen->setEnabled(!busy);
    connect(reopen, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->reopen(), QStringLiteral("return-reopen"));
    });
    auto *credit = new QPushButton(crediting_ ? trEnBn(bn, QStringLiteral("Recording…"), QStringLiteral("রেকর্ড হচ্ছে…"))
                                              : trEnBn(bn, QStringLiteral("Record credit"), QStringLiteral("ক্রেডিট রেকর্ড করুন")),
                                   bar_);
    credit->setObjectName(QStringLiteral("return-credit-button"));
    credit->setProperty("variant", QStringLiteral("filled"));
    credit->setMinimumHeight(44);
    credit->setEnabled(!busy);
    connect(credit, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->recordCredit(), QStringLiteral("return-credit"));
    });
    row->addWidget(reopen, 1);
    row->addWidget(credit, 1);
  }
  outer_->addWidget(bar_);
  bar_->show();
}

// Asks for the PIN and gives back what the server calls need. The result is empty when the dialog
// is cancelled, the PIN is empty, the page is gone or no user is known; only the last of these is
// told to the user. Callers just stop on an empty result, with no flag to undo, since they set
// theirs afterwards.
QCoro::Task<std::optional<SupplierReturnDetailScreen::Attestation>> SupplierReturnDetailScreen::attest(QString title, QString hint, QString actionLabel) {
  const QPointer<SupplierReturnDetailScreen> self(this);
  ManagerPinOptions options;
  options.hint = hint;
  options.actionLabel = actionLabel;
  options.autofocusPin = true;
  options.pinFieldKey = QStringLiteral("return-pin-field");
  options.submitKey = QStringLiteral("return-pin-confirm");
  const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(this, &container_, title, options);
  // self is tested first because the lines below read container_ and bengali_ from the screen.
  if (!self || !pin || pin->pin.isEmpty()) co_return std::nullopt;
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (!user) {
    notify(trEnBn(bengali_, QStringLiteral("Operator unknown"), QStringLiteral("অপারেটর জানা নেই")));
    co_return std::nullopt;
  }
  // The hash is made from the user id and the PIN together, so the same id is returned beside it.
  // The PIN itself is not handed on.
  co_return Attestation{pinAttestationHash(user->id, pin->pin), user->id};
}

QCoro::Task<void> SupplierReturnDetailScreen::finalize() {
  const bool bn = bengali_;
  if (!detail_ || finalizing_) co_return;
  const QPointer<SupplierReturnDetailScreen> self(this);
  const std::optional<Attestation> attested =
      co_await attest(trEnBn(bn, QStringLiteral("Finalize return"), QStringLiteral("ফেরত চূড়ান্ত করুন")),
                      trEnBn(bn, QStringLiteral("Finalizing removes the returned units from stock. Enter a manager PIN."),
                             QStringLiteral("চূড়ান্ত করলে ফেরত ইউনিট স্টক থেকে বাদ যাবে। ম্যানেজার পিন দিন।")),
                      trEnBn(bn, QStringLiteral("Finalize"), QStringLiteral("চূড়ান্ত করুন")));
  if (!self || !attested) co_return;
  // Asked again at the last moment before the request, since the PIN dialog may have been open for
  // a while. Nothing has been changed yet, so stopping here leaves the page as it was.
  if (!canAskSupplierReturns(container_)) co_return;
  finalizing_ = true;
  refreshBar();
  // Finalize is given the return as last read, where reopen and credit pass id_. Its result is not
  // wrapped in an optional, so there is no empty answer to handle.
  const SupplierReturnsResult<SupplierReturnFinalizeResult> result = co_await finalizeSupplierReturn(container_, *detail_, attested->pinHash, attested->userId);
  if (!self) co_return;
  // The flag is cleared and the bar rebuilt before the result is looked at, so the button can be
  // used again after an error too.
  finalizing_ = false;
  refreshBar();
  if (result.isErr()) {
    notify(supplierReturnActionError(result.error(), this));
    co_return;
  }
  // A finalize can succeed and still leave units out, so the count decides between a plain success
  // and a warning. In English 1 gives "1 unit skipped" and 3 gives "3 units skipped"; the Bengali
  // text is the same for each number and needs no plural.
  const qsizetype n = result.value().skippedUnitIds.size();
  if (n == 0) {
    notify(trEnBn(bn, QStringLiteral("Return finalized"), QStringLiteral("ফেরত চূড়ান্ত হয়েছে")));
  } else if (bn) {
    notify(QStringLiteral("সতর্কতা: ") + QString::number(n) + QStringLiteral("টি ইউনিট এরই মধ্যে বিক্রি হয়ে যাওয়ায় ফেরত থেকে বাদ পড়েছে"));
  } else {
    notify(QStringLiteral("Warning: ") + QString::number(n) + QStringLiteral(" unit") + (n == 1 ? QString() : QStringLiteral("s")) +
           QStringLiteral(" skipped — already sold before finalize"));
  }
  // The actions do not edit detail_ themselves. Reading the return again is what brings a changed
  // status to the page, and with it the buttons that fit.
  co_await load();
}

QCoro::Task<void> SupplierReturnDetailScreen::reopen() {
  const bool bn = bengali_;
  // Reopen and credit exclude each other, because both act on a finalized return and one would
  // change it under the other.
  if (!detail_ || reopening_ || crediting_) co_return;
  const QPointer<SupplierReturnDetailScreen> self(this);
  GrnQuestion question;
  question.icon = QStringLiteral("arrow-counterclockwise");
  question.title = trEnBn(bn, QStringLiteral("Reopen return?"), QStringLiteral("ফেরত পুনরায় খুলবেন?"));
  question.text = trEnBn(bn, QStringLiteral("Reopening restores the returned stock and moves the memo back to draft."),
                         QStringLiteral("পুনরায় খুললে ফেরত দেওয়া স্টক ফিরে আসবে এবং মেমো খসড়ায় ফিরে যাবে।"));
  question.noLabel = trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
  question.yesLabel = trEnBn(bn, QStringLiteral("Reopen"), QStringLiteral("পুনরায় খুলুন"));
  question.noKey = QStringLiteral("return-reopen-cancel");
  question.yesKey = QStringLiteral("return-reopen-confirm");
  // The plain question comes before the PIN, so a user who backs out is not asked for a manager. A
  // refusal at either step ends the action before reopening_ is set.
  const bool yes = co_await askGrnQuestion(this, question);
  if (!self || !yes) co_return;
  const std::optional<Attestation> attested =
      co_await attest(trEnBn(bn, QStringLiteral("Reopen return"), QStringLiteral("ফেরত পুনরায় খুলুন")),
                      trEnBn(bn, QStringLiteral("Reopening restores the returned stock. Enter a manager PIN."),
                             QStringLiteral("পুনরায় খুললে ফেরত দেওয়া স্টক ফিরে আসবে। ম্যানেজার পিন দিন।")),
                      trEnBn(bn, QStringLiteral("Reopen"), QStringLiteral("পুনরায় খুলুন")));
  if (!self || !attested) co_return;
  if (!canAskSupplierReturns(container_)) co_return;
  reopening_ = true;
  refreshBar();
  const std::optional<SupplierReturnsResult<SupplierReturnReopenResult>> reopened =
      co_await reopenSupplierReturn(container_, id_, attested->pinHash, attested->userId);
  if (!self) co_return;
  reopening_ = false;
  refreshBar();
  // An empty optional means there is no result to tell. The method ends without a message and
  // without a reload, with the flag already cleared above.
  if (!reopened) co_return;
  const SupplierReturnsResult<SupplierReturnReopenResult> &result = *reopened;
  if (result.isErr()) {
    notify(supplierReturnActionError(result.error(), this));
    co_return;
  }
  notify(trEnBn(bn, QStringLiteral("Return reopened — stock restored"), QStringLiteral("ফেরত পুনরায় খোলা হয়েছে — স্টক ফিরে এসেছে")));
  co_await load();
}

QCoro::Task<void> SupplierReturnDetailScreen::recordCredit() {
  const bool bn = bengali_;
  if (!detail_ || reopening_ || crediting_) co_return;
  const QPointer<SupplierReturnDetailScreen> self(this);
  // The amount and note are taken first and the PIN last, so the PIN is given when the entry is
  // complete. entry lives in the coroutine frame and keeps both across the PIN dialog; cancelling
  // that dialog discards them.
  const std::optional<SupplierReturnCreditEntry> entry = co_await promptSupplierReturnCredit(this, bn, detail_->summary.totalMinor);
  if (!self || !entry) co_return;
  const std::optional<Attestation> attested =
      co_await attest(trEnBn(bn, QStringLiteral("Record credit"), QStringLiteral("ক্রেডিট রেকর্ড করুন")),
                      trEnBn(bn, QStringLiteral("Recording the credit permanently closes this return. Enter a manager PIN."),
                             QStringLiteral("ক্রেডিট রেকর্ড করলে এই ফেরত চিরতরে বন্ধ হবে। ম্যানেজার পিন দিন।")),
                      trEnBn(bn, QStringLiteral("Record"), QStringLiteral("রেকর্ড করুন")));
  if (!self || !attested) co_return;
  if (!canAskSupplierReturns(container_)) co_return;
  crediting_ = true;
  refreshBar();
  const std::optional<SupplierReturnsResult<SupplierReturnCreditResult>> credited =
      co_await creditSupplierReturn(container_, id_, entry->creditMinor, attested->pinHash, attested->userId, entry->note);
  if (!self) co_return;
  crediting_ = false;
  refreshBar();
  if (!credited) co_return;
  const SupplierReturnsResult<SupplierReturnCreditResult> &result = *credited;
  if (result.isErr()) {
    notify(supplierReturnActionError(result.error(), this));
    co_return;
  }
  notify(trEnBn(bn, QStringLiteral("Credit recorded"), QStringLiteral("ক্রেডিট রেকর্ড হয়েছে")));
  co_await load();
}

QCoro::Task<void> SupplierReturnDetailScreen::shareMemo() {
  if (!detail_) co_return;
  // Works on a copy because load() may replace detail_ while the PDF is being built. The labels,
  // the rows and the number in the file name then all come from the same reading of the return.
  const SupplierReturnDetailDto detail = *detail_;
  const QPointer<SupplierReturnDetailScreen> self(this);
  QByteArray bytes = co_await buildSupplierReturnMemoPdf(supplierReturnMemoLabels(detail, container_.read(isGadgetProvider), bengali_),
                                                         supplierReturnMemoRows(detail));
  if (!self) co_return;
  // The shared pointer stays in the coroutine frame, which keeps the dialogs object alive for as
  // long as the share, given only a reference to it, is running.
  const std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
  // The share makes the name one safe file-name segment, whatever the return number holds.
  co_await shareDataFile(*dialogs, std::move(bytes), QStringLiteral("return-") + detail.summary.returnNo + QStringLiteral(".pdf"));
}

}  // namespace tavro
