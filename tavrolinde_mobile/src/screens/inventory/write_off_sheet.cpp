#include "tavrolinde_mobile/src/screens/inventory/write_off_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/write_off_sheet_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_picker_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_operation_panel.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_correction_kit.h"
#include "tavrolinde_mobile/src/widgets/stock_entry_kit.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/wrap_row.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

constexpr int kWriteOffNoteMax = 200;
constexpr int kWriteOffQtyDigits = 7;

struct ReasonChip {
  WriteOffReasonCode code;
  const char *en;
  const char *bn;
};

constexpr ReasonChip kReasonChips[] = {
    {WriteOffReasonCode::spoiled, "Spoiled", "নষ্ট"},   {WriteOffReasonCode::damaged, "Damaged", "ক্ষতিগ্রস্ত"},
    {WriteOffReasonCode::expired, "Expired", "মেয়াদোত্তীর্ণ"}, {WriteOffReasonCode::stolen, "Stolen", "চুরি"},
    {WriteOffReasonCode::lost, "Lost", "হারানো"},        {WriteOffReasonCode::other, "Other", "অন্যান্য"},
};

std::optional<qint64> writeOffQuantity(const QString &text) {
  bool ok = false;
  const qint64 value = trimText(text).toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

}  // namespace

QString writeOffResultLine(const WriteOffResult &result, bool bn) {
  return trEnBn(bn, QStringLiteral("Value: "), QStringLiteral("মূল্য: ")) + stockEntryMoney(result.totalValueMinor, bn);
}

QString WriteOffSheet::messageFor(const WriteOffActionError &error, bool bn) {
  const QString code = error.code().value_or(QString());
  if (code == QLatin1String("manager_pin_required") || code == QLatin1String("manager_pin_invalid")) {
    return trEnBn(bn, QStringLiteral("Manager PIN required or incorrect."), QStringLiteral("ম্যানেজার পিন প্রয়োজন বা ভুল।"));
  }
  if (code == QLatin1String("insufficient_stock")) {
    return trEnBn(bn, QStringLiteral("This batch does not have enough stock."), QStringLiteral("এই ব্যাচে যথেষ্ট স্টক নেই।"));
  }
  if (code == QLatin1String("batch_unsent")) {
    return trEnBn(bn, QStringLiteral("This lot's receipt has not reached the server yet — sync, then write off again."),
                  QStringLiteral("এই লটের গ্রহণ এখনো সার্ভারে পৌঁছায়নি — সিঙ্ক করে আবার রাইট-অফ করুন।"));
  }
  if (code == QLatin1String("batch_not_found")) {
    return trEnBn(bn, QStringLiteral("Batch not found — refresh the list."), QStringLiteral("ব্যাচটি পাওয়া যায়নি — তালিকাটি রিফ্রেশ করুন।"));
  }
  return humanErrorText(ErrorValue(error), bn);
}

WriteOffSheet::WriteOffSheet(ProviderContainer &container, std::function<void()> close, QWidget *parent)
    : QWidget(parent), container_(container), close_(std::move(close)), bn_(isBengaliContext(parent)) {
  setObjectName(QStringLiteral("write-off-sheet"));
  views_ = correctionSheetViews(this, container_, trEnBn(bn_, QStringLiteral("Write off stock"), QStringLiteral("স্টক রাইট-অফ")),
                                trEnBn(bn_, QStringLiteral("Choose which batch to write off from."),
                                       QStringLiteral("কোন ব্যাচ থেকে রাইট-অফ করবেন তা বেছে নিন।")),
                                &WriteOffSheet::pick, &WriteOffSheet::buildForm);
  refresh();
}

QWidget *WriteOffSheet::buildForm(QStackedWidget *views) {
  auto *view = new QWidget(views);
  QVBoxLayout *column = correctionFormHead(QStringLiteral("write-off-back"), view, &back_, &title_, &product_);
  connect(back_, &QToolButton::clicked, this, [this] {
    if (busy_) return;
    chosen_.reset();
    refresh();
  });
  inStock_ = correctionText(QString(), kitTextTheme().bodySmall, ColorToken::fg, view);
  inStock_->setObjectName(QStringLiteral("write-off-in-stock"));
  column->addWidget(inStock_);

  qty_ = stockEntryInput(QStringLiteral("write-off-qty"), view);
  qty_->setInputMethodHints(Qt::ImhDigitsOnly);
  qty_->setMaxLength(kWriteOffQtyDigits);
  installTextInputFilter(qty_, digitsInputRule(kWriteOffQtyDigits));
  column->addWidget(stockEntryLabelled(trEnBn(bn_, QStringLiteral("Quantity"), QStringLiteral("পরিমাণ")), qty_, view));

  column->addWidget(correctionText(trEnBn(bn_, QStringLiteral("Reason"), QStringLiteral("কারণ")), kitTextTheme().titleSmall,
                                   ColorToken::fg, view, QFont::Bold));
  auto *chips = new WrapRow(view, 8);
  for (const ReasonChip &spec : kReasonChips) {
    const WriteOffReasonCode code = spec.code;
    auto *chip = new FilterChip(trEnBn(bn_, QString::fromUtf8(spec.en), QString::fromUtf8(spec.bn)), code == reason_, [this, code] {
      reason_ = code;
      refresh();
    });
    chip->setObjectName(QStringLiteral("write-off-reason-") + writeOffReasonName(code));
    chips->add(chip);
    chips_.append({code, chip});
  }
  column->addWidget(chips);

  note_ = stockEntryInput(QStringLiteral("write-off-note"), view);
  note_->setMaxLength(kWriteOffNoteMax);
  column->addWidget(stockEntryLabelled(trEnBn(bn_, QStringLiteral("Note (optional)"), QStringLiteral("নোট (ঐচ্ছিক)")), note_, view));
  noteCounter_ = correctionText(QString(), kitTextTheme().bodySmall, ColorToken::fgSubtle, view);
  noteCounter_->setAlignment(Qt::AlignRight);
  column->addWidget(noteCounter_);

  const CorrectionFoot foot =
      addCorrectionFoot(column, QStringLiteral("write-off-"), trEnBn(bn_, QStringLiteral("Write off"), QStringLiteral("রাইট-অফ করুন")), true, bn_, view);
  error_ = foot.error;
  cancel_ = foot.cancel;
  submit_ = foot.submit;
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (!busy_ && close_) close_();
  });
  connect(submit_, &QPushButton::clicked, this, [this] { fireAndForget(submit(), QStringLiteral("write-off-submit")); });
  for (QLineEdit *field : {qty_, note_}) connect(field, &QLineEdit::textChanged, this, [this] { refresh(); });
  return view;
}

void WriteOffSheet::pick(const inventory::Batch &batch) {
  chosen_ = batch;
  intent_ = IntentKey::fresh();
  qty_->setText(batch.stockQty < 1 ? QStringLiteral("0") : QStringLiteral("1"));
  note_->clear();
  setError(std::nullopt);
  refresh();
  qty_->setFocus();
}

bool WriteOffSheet::canSubmit() const {
  if (busy_ || !chosen_) return false;
  const std::optional<qint64> qty = writeOffQuantity(qty_->text());
  return qty && *qty >= 1 && *qty <= chosen_->stockQty;
}

void WriteOffSheet::setError(std::optional<QString> error) {
  error_->setText(error.value_or(QString()));
  error_->setVisible(error.has_value());
}

void WriteOffSheet::endBusy() {
  busy_ = false;
  refresh();
}

void WriteOffSheet::refresh() {
  if (result_) return;
  views_.views->setCurrentWidget(chosen_ ? views_.form : views_.pick);
  if (chosen_) {
    title_->setText(trEnBn(bn_, QStringLiteral("Batch "), QStringLiteral("ব্যাচ ")) + chosen_->batchNo);
    product_->setText(chosen_->brandName.isEmpty() ? chosen_->productId : chosen_->brandName);
    inStock_->setText(trEnBn(bn_, QStringLiteral("In stock: "), QStringLiteral("স্টকে আছে: ")) + localizedInt(chosen_->stockQty, bn_));
  }
  for (const auto &[code, chip] : chips_) chip->setSelectedChip(code == reason_);
  noteCounter_->setText(localizedInt(note_->text().size(), bn_) + QLatin1Char('/') + localizedInt(kWriteOffNoteMax, bn_));
  back_->setEnabled(!busy_);
  cancel_->setEnabled(!busy_);
  submit_->setEnabled(canSubmit());
  submit_->setBusy(busy_);
}

QCoro::Task<void> WriteOffSheet::submit() {
  if (!chosen_ || !canSubmit()) co_return;
  const std::optional<qint64> qty = writeOffQuantity(qty_->text());
  if (!qty) co_return;
  const QPointer<WriteOffSheet> self(this);
  const bool bn = bn_;
  ManagerPinOptions options;
  options.hint = trEnBn(bn, QStringLiteral("A write-off permanently removes it from inventory. Enter your manager PIN to confirm."),
                        QStringLiteral("রাইট-অফ ইনভেন্টরি থেকে স্থায়ীভাবে বাদ দেয়। নিশ্চিত করতে আপনার ম্যানেজার পিন দিন।"));
  options.actionLabel = trEnBn(bn, QStringLiteral("Write off"), QStringLiteral("রাইট-অফ করুন"));
  options.destructive = true;
  options.icon = QStringLiteral("trash3");
  options.pinFieldKey = QStringLiteral("write-off-pin");
  options.submitKey = QStringLiteral("write-off-pin-confirm");
  ProviderContainer &container = container_;
  const std::optional<CorrectionAttestation> attested =
      co_await attestCorrection(this, container, trEnBn(bn, QStringLiteral("Write off stock?"), QStringLiteral("স্টক রাইট-অফ করবেন?")),
                                std::move(options), bn, [this](const QString &message) { setError(message); });
  if (!attested || !self || !self->chosen_) co_return;
  const inventory::Batch batch = *chosen_;
  WriteOffRequest request;
  request.batchId = batch.id;
  request.productId = batch.productId;
  request.qty = *qty;
  request.reason = reason_;
  const QString note = trimText(note_->text());
  if (!note.isEmpty()) request.note = note;
  request.managerPinHash = attested->pinHash;
  request.managerUserId = attested->userId;
  busy_ = true;
  setError(std::nullopt);
  refresh();
  const EndBusyOnExit<WriteOffSheet> release(this);
  const std::shared_ptr<WriteOffActionsController> actions = container.read(writeOffActionsControllerProvider);
  const Result<WriteOffResult, WriteOffActionError> answer = co_await actions->submit(std::move(request), intent_);
  if (!self) co_return;
  if (answer.isErr()) {
    if (answer.error().kind() == WriteOffActionErrorKind::rejected) intent_ = IntentKey::fresh();
    setError(messageFor(answer.error(), bn));
    co_return;
  }
  showResult(answer.value());
  invalidateBatchViews(container, batch.productId);
}

void WriteOffSheet::showResult(const WriteOffResult &result) {
  result_ = result;
  showCorrectionResult(views_.views, trEnBn(bn_, QStringLiteral("Write-off recorded"), QStringLiteral("রাইট-অফ সম্পন্ন হয়েছে")),
                       writeOffResultLine(result, bn_), QStringLiteral("write-off-result-value"), QStringLiteral("write-off-done"), bn_, [this] {
                         if (close_) close_();
                       });
}

QCoro::Task<void> showWriteOffSheet(QWidget *screen, ProviderContainer &container) {
  ProviderContainer *held = &container;
  co_await showInventoryOperationPanel(screen, [held](QWidget *parent, const std::function<void()> &close) -> QWidget * {
    return new WriteOffSheet(*held, close, parent);
  });
}

}  // namespace tavro
