#include "tavrolinde_mobile/src/screens/purchasing/grn_new_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_line_sheet.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/grn_actions.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/state/purchasing_drafts.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/no_expiry.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/branch_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/grn_bill_charge_fields.h"
#include "tavrolinde_mobile/src/widgets/grn_line_charge_fields.h"
#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"
#include "tavrolinde_mobile/src/widgets/po_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/scan_invoice_cta.h"
#include "tavrolinde_mobile/src/widgets/supplier_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/int_math.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <tuple>

namespace tavro {

namespace {


// Amounts of the totals box and the line rows: "en_BD" in both languages.
QString formMoney(qint64 minor) {
  MoneyFormatOptions options;
  options.locale = QStringLiteral("en_BD");
  options.showDecimal = true;
  return Money(minor).format(options);
}

qint64 saturatingAdd(qint64 a, qint64 b) {
  qint64 sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? (b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min()) : sum;
}

qint64 lineGoods(const GoodsReceiptLineInput &line) {
  return mulDiv(line.qtyReceived, line.unitCostMinor, 1, RoundingMode::truncate).value_or(std::numeric_limits<qint64>::max());
}

QLabel *formLine12(const QString &key, ColorToken tone, QWidget *parent) {
  QLabel *label = entryText({}, kitTextTheme().bodySmall, tone, key, parent);
  QFont font = label->font();
  font.setPixelSize(12);  // 12 logical pixels, as the kit sizes its text
  label->setFont(font);
  return label;
}

}  // namespace

bool poHasRemainingLines(const PurchaseOrderDetailDto &order) {
  return std::any_of(order.lines.begin(), order.lines.end(),
                     [](const PurchaseOrderLineDto &line) { return line.qtyOrdered - line.qtyReceived > 0; });
}

QList<GoodsReceiptLineInput> buildGrnLinesFromPo(const PurchaseOrderDetailDto &order, bool hasExpiry) {
  QList<GoodsReceiptLineInput> lines;
  for (const PurchaseOrderLineDto &source : order.lines) {
    const qint64 remaining = source.qtyOrdered - source.qtyReceived;
    if (remaining <= 0) continue;
    GoodsReceiptLineInput line;
    line.productId = source.productId;
    line.productName = source.productName;
    line.variantLabel = source.variantLabel;
    line.poLineId = source.id;
    line.expiryDate = hasExpiry ? 0 : kNoExpirySentinelSeconds;
    line.qtyReceived = remaining;
    line.unitCostMinor = source.unitCostMinor;
    if (source.vatMinor >= 1 && source.qtyOrdered >= 1) {
      line.vatMinor = mulDiv(remaining, source.vatMinor, source.qtyOrdered, RoundingMode::halfAwayFromZero);
    }
    lines.append(line);
  }
  return lines;
}

bool grnLineIncomplete(const GoodsReceiptLineInput &line, bool hasExpiry) {
  if (!hasExpiry || line.isSerialized()) return false;
  return line.batchNo.trimmed().isEmpty() || line.expiryDate <= 0;
}

GrnFormFigures grnFormFigures(const QList<GoodsReceiptLineInput> &lines, qint64 shippingMinor, qint64 billVatMinor,
                              qint64 billDiscountMinor) {
  GrnFormFigures figures;
  figures.shippingMinor = shippingMinor;
  figures.billVatMinor = billVatMinor;
  figures.billDiscountMinor = billDiscountMinor;
  bool allVat = !lines.isEmpty();
  bool allDiscount = !lines.isEmpty();
  qint64 vat = 0;
  qint64 discount = 0;
  for (int i = 0; i < lines.size(); ++i) {
    const GoodsReceiptLineInput &line = lines[i];
    const qint64 goods = lineGoods(line);
    figures.goodsMinor = saturatingAdd(figures.goodsMinor, goods);
    if (line.vatMinor) vat = saturatingAdd(vat, *line.vatMinor); else allVat = false;
    if (line.discountMinor) discount = saturatingAdd(discount, *line.discountMinor); else allDiscount = false;
    const qint64 ceiling = saturatingAdd(goods >= 1 ? goods : 0, line.vatMinor && *line.vatMinor >= 1 ? *line.vatMinor : 0);
    if (!figures.lineDiscountOverCeilingIndex && line.discountMinor && *line.discountMinor > 0 && *line.discountMinor > ceiling) {
      figures.lineDiscountOverCeilingIndex = i;
    }
  }
  if (allVat) figures.lineVatTotalMinor = vat;
  if (allDiscount) figures.lineDiscountTotalMinor = discount;
  figures.vatMinor = figures.lineVatTotalMinor.value_or(billVatMinor);
  figures.discountMinor = figures.lineDiscountTotalMinor.value_or(billDiscountMinor);
  const qint64 charged = saturatingAdd(saturatingAdd(figures.goodsMinor, shippingMinor), figures.vatMinor);
  figures.grandTotalMinor = charged - figures.discountMinor;
  figures.discountExceedsTotal = figures.discountMinor > 0 && charged < figures.discountMinor;
  return figures;
}

GrnNewScreen::GrnNewScreen(ProviderContainer &container, Router *router, GrnNewArguments arguments, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), arguments_(std::move(arguments)) {
  setObjectName(QStringLiteral("grn-new-screen"));
  bengali_ = isBengaliContext(parent ? parent : this);
  hasExpiry_ = container_.read(hasExpiryProvider);
  loadingEdit_ = isEdit();
  const QPointer<GrnNewScreen> self(this);
  const auto figuresChanged = [self] {
    if (self) self->refresh();
  };

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  QToolButton *back = nullptr;
  if (router_ && router_->canPop()) {
    back = new QToolButton(this);
    back->setObjectName(QStringLiteral("grn-new-back"));
    back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, this));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, [self] {
      if (self) self->leave(false);
    });
  }
  auto *pageHeader = new BusinessPageHeader(QString(), QString(), {}, back, this);
  outer->addWidget(pageHeader);
  body_ = new QStackedWidget(this);
  body_->addWidget(pickSheetSpinner(QStringLiteral("grn-new-loading"), body_));
  auto *scroll = new QScrollArea(body_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *form = new QWidget(scroll);
  form->setMaximumWidth(760);
  auto *column = new QVBoxLayout(form);
  column->setContentsMargins(16, 12, 16, 16);
  column->setSpacing(12);

  supplier_ = new PickField({}, form);
  supplier_->setObjectName(QStringLiteral("grn-new-supplier"));
  column->addWidget(supplier_);
  branch_ = new PickField({}, form);
  branch_->setObjectName(QStringLiteral("grn-new-branch"));
  column->addWidget(branch_);
  po_ = new PickField({}, form);
  po_->setObjectName(QStringLiteral("grn-new-po"));
  column->addWidget(po_);
  prefillHint_ = formLine12(QStringLiteral("grn-new-po-prefill-hint"), ColorToken::fgMuted, form);
  column->addWidget(prefillHint_);

  notes_ = paperNotesField(QStringLiteral("grn-new-notes"), form);
  QWidget *notesBox = entryCaptioned(QString(), notes_, form);
  column->addWidget(notesBox);

  shipping_ = paperAmountField(QStringLiteral("grn-new-shipping-cost"), form);
  connect(shipping_, &QLineEdit::textChanged, this, figuresChanged);
  auto *shippingBox = new QWidget(form);
  auto *shippingColumn = new QVBoxLayout(shippingBox);
  shippingColumn->setContentsMargins(0, 0, 0, 0);
  shippingColumn->setSpacing(4);
  QWidget *shippingCaptioned = entryCaptioned(QString(), shipping_, shippingBox);
  shippingColumn->addWidget(shippingCaptioned);
  shippingErrorLabel_ = formLine12(QStringLiteral("grn-new-shipping-cost-error"), ColorToken::danger, shippingBox);
  shippingErrorLabel_->hide();
  shippingColumn->addWidget(shippingErrorLabel_);
  column->addWidget(shippingBox);

  invoiceNo_ = new QLineEdit(form);
  invoiceNo_->setObjectName(QStringLiteral("grn-new-supplier-invoice-no"));
  invoiceNo_->setMaxLength(64);
  QWidget *invoiceBox = entryCaptioned(QString(), invoiceNo_, form);
  column->addWidget(invoiceBox);

  charges_ = new GrnBillChargeFields({}, form);
  connect(charges_->vatInput(), &QLineEdit::textChanged, this, figuresChanged);
  connect(charges_->discountInput(), &QLineEdit::textChanged, this, figuresChanged);
  column->addWidget(charges_);
  billErrorLabel_ = formLine12(QStringLiteral("grn-new-bill-charges-error"), ColorToken::danger, form);
  billErrorLabel_->hide();
  column->addWidget(billErrorLabel_);

  auto *header = new QHBoxLayout;
  linesHeader_ = entryText({}, kitTextTheme().titleMedium, ColorToken::fg, QStringLiteral("grn-new-lines-header"), form);
  linesHeader_->setFont(kitFont(kitTextTheme().titleMedium, QFont::DemiBold));
  header->addWidget(linesHeader_, 1);
  auto *addLine = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, form), QString(), form);
  addLine->setObjectName(QStringLiteral("grn-new-add-line"));
  addLine->setProperty("variant", QStringLiteral("outlined"));
  connect(addLine, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->openLineSheet(std::nullopt), QStringLiteral("grn-new-add-line"));
  });
  header->addWidget(addLine);
  column->addLayout(header);
  linesBox_ = new QWidget(form);
  linesColumn_ = new QVBoxLayout(linesBox_);
  linesColumn_->setContentsMargins(0, 0, 0, 0);
  linesColumn_->setSpacing(8);
  column->addWidget(linesBox_);
  lineRows_ = new LazyRowFiller(scroll);
  ceilingMessage_ = formLine12(QStringLiteral("grn-new-line-discount-over-ceiling"), ColorToken::danger, form);
  ceilingMessage_->hide();
  column->addWidget(ceilingMessage_);

  // The totals box: its rows are made once and only their texts change with the typing.
  totals_ = new TonePanel(ColorToken::surfaceSunken, ColorToken::border, 12, form);
  totals_->setObjectName(QStringLiteral("grn-new-totals"));
  auto *totalsColumn = new QVBoxLayout(totals_);
  totalsColumn->setContentsMargins(14, 12, 14, 12);
  totalsColumn->setSpacing(6);
  totalsEmpty_ = entryText({}, kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("grn-new-total-awaiting-lines"), totals_);
  totalsColumn->addWidget(totalsEmpty_);
  totalsRows_ = new QWidget(totals_);
  auto *rows = new QVBoxLayout(totalsRows_);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(6);
  // Each caption with its words in both languages, told again when the language is switched.
  QList<std::tuple<QLabel *, const char *, const char *>> captions;
  const auto totalsRow = [&](const char *en, const char *bengali, const QString &key, ColorToken tone, QLabel **captionOut) {
    auto *row = new QWidget(totalsRows_);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    QLabel *label = entryText({}, kitTextTheme().bodyMedium, tone, {}, row);
    captions.append({label, en, bengali});
    line->addWidget(label, 1);
    QLabel *value = entryText({}, kitTextTheme().bodyMedium, tone, key, row);
    value->setWordWrap(false);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(value);
    rows->addWidget(row);
    if (captionOut) *captionOut = label;
    return std::pair<QWidget *, QLabel *>{row, value};
  };
  goodsValue_ = totalsRow("Goods total", "পণ্যের মোট", QStringLiteral("grn-new-goods-total"), ColorToken::fg, &goodsCaption_).second;
  chargeRows_.append(totalsRow("Shipping", "শিপিং", QStringLiteral("grn-new-total-shipping"), ColorToken::fgMuted, nullptr));
  chargeRows_.append(totalsRow("VAT", "ভ্যাট", QStringLiteral("grn-new-total-vat"), ColorToken::fgMuted, nullptr));
  chargeRows_.append(totalsRow("Discount", "ডিসকাউন্ট", QStringLiteral("grn-new-total-discount"), ColorToken::fgMuted, nullptr));
  auto *divider = new QFrame(totalsRows_);
  divider->setObjectName(QStringLiteral("grn-new-totals-divider"));
  divider->setFixedHeight(1);
  bindStyleSheet(divider, [](const ViraroziColors &colors) {
    return QStringLiteral("QFrame { background: %1; border: none; }").arg(cssColor(colors, ColorToken::border));
  });
  rows->addWidget(divider);
  QLabel *grandCaption = nullptr;
  std::tie(grandRow_, grandValue_) =
      totalsRow("Grand total", "সর্বমোট", QStringLiteral("grn-new-grand-total"), ColorToken::fg, &grandCaption);
  grandCaption->setFont(kitFont(kitTextTheme().bodyMedium, QFont::Bold));
  grandValue_->setFont(kitFont(kitTextTheme().bodyMedium, QFont::Bold));
  totalsColumn->addWidget(totalsRows_);
  column->addWidget(totals_);
  column->addStretch(1);

  auto *centred = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *centring = new QHBoxLayout(centred);
  centring->setContentsMargins(0, 0, 0, 0);
  centring->addWidget(form, 1);
  scroll->setWidget(centred);
  body_->addWidget(scroll);
  outer->addWidget(body_, 1);

  save_ = paperSaveBar(outer, QStringLiteral("grn-new-save"), this);
  auto *saveLayout = new QHBoxLayout(save_);
  saveLayout->setContentsMargins(0, 0, 0, 0);
  auto *spinner = new ButtonSpinner(18, std::nullopt, save_);
  spinner->setObjectName(QStringLiteral("grn-new-save-spinner"));
  saveLayout->addWidget(spinner, 0, Qt::AlignCenter);
  connect(save_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->submit(), QStringLiteral("grn-new-save"));
  });

  // The form's own words, now and again in a language switched while it is open: every field keeps what was
  // typed or picked, the lines and the attachments stay (the charges and the attachments follow on their own).
  const auto tell = [this, pageHeader, back, notesBox, shippingCaptioned, invoiceBox, addLine, captions] {
    const bool now = bengali_;
    pageHeader->titleLabel()->setText(isEdit() ? trEnBn(now, QStringLiteral("Edit stock receipt"), QStringLiteral("স্টক রসিদ সম্পাদনা"))
                                           : trEnBn(now, QStringLiteral("New stock receipt"), QStringLiteral("নতুন স্টক গ্রহণ")));
    if (back) back->setToolTip(trEnBn(now, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
    prefillHint_->setText(trEnBn(now, QStringLiteral("Lines prefilled from this PO — remaining qty, cost, and poLineId included."),
                                 QStringLiteral("লাইন এই ক্রয় অর্ডার থেকে পূরণ হয়েছে — বাকি পরিমাণ, দর এবং poLineId সহ।")));
    notes_->setPlaceholderText(trEnBn(now, QStringLiteral("Internal notes"), QStringLiteral("অভ্যন্তরীণ নোট")));
    shipping_->setPlaceholderText(trEnBn(now, QStringLiteral("e.g. 200"), QStringLiteral("যেমন ২০০")));
    invoiceNo_->setPlaceholderText(trEnBn(now, QStringLiteral("Challan / invoice number"), QStringLiteral("চালান/ইনভয়েস নম্বর")));
    for (const auto &[box, en, bengali] : {std::tuple{notesBox, "Notes (optional)", "নোট (ঐচ্ছিক)"},
                                           std::tuple{shippingCaptioned, "Shipping cost (optional)", "শিপিং খরচ (ঐচ্ছিক)"},
                                           std::tuple{invoiceBox, "Supplier invoice no (optional)", "সরবরাহকারীর চালান নম্বর (ঐচ্ছিক)"}}) {
      setPaperCaption(box, trEnBn(now, QString::fromUtf8(en), QString::fromUtf8(bengali)));
    }
    addLine->setText(trEnBn(now, QStringLiteral("Add line"), QStringLiteral("লাইন যোগ করুন")));
    totalsEmpty_->setText(trEnBn(now, QStringLiteral("Add lines to see the total"), QStringLiteral("মোট দেখতে লাইন যোগ করুন")));
    for (const auto &[label, en, bengali] : captions) label->setText(trEnBn(now, QString::fromUtf8(en), QString::fromUtf8(bengali)));
  };
  const auto tellAll = [this, tell] {
    tell();
    rebuildLines();
    refresh();
  };
  tellAll();
  watchPaperLanguage(this, bengali_, tellAll);
  QTimer::singleShot(0, this, [self] {
    if (self) self->start();
  });
}

void GrnNewScreen::start() {
  if (isEdit()) {
    fireAndForget(loadEditModel(*arguments_.editGrnId), QStringLiteral("grn-new-load-edit"));
    return;
  }
  if (arguments_.supplierId && !arguments_.supplierId->isEmpty()) {
    const QString name = arguments_.supplierName.value_or(QString()).trimmed();
    setSupplier(*arguments_.supplierId, name.isEmpty() ? *arguments_.supplierId : name);
  }
  if (arguments_.poId && !arguments_.poId->isEmpty()) {
    fireAndForget(loadPo(*arguments_.poId), QStringLiteral("grn-new-load-po"));
  } else if (branchId_.isEmpty()) {
    const std::optional<BranchContext> context = container_.read(branchContextProvider);
    if (isRealBranch(context)) {
      QString name = context->branchName.value_or(QString()).trimmed();
      if (name.isEmpty()) name = context->businessName.trimmed();
      setBranch(context->branchId, name.isEmpty() ? context->branchId : name);  // never a chosen branch that reads as none
    }
  }
}

void GrnNewScreen::showMessage(const QString &text) { showAppSnackBarOn(this, text); }

void GrnNewScreen::leave(bool created) {
  QPointer<Router> router = router_;
  QTimer::singleShot(0, router, [router, created] {
    if (!router) return;
    if (router->canPop()) {
      router->pop();
    } else if (created) {
      router->go(QStringLiteral("/home/purchasing"));
    }
  });
}

void GrnNewScreen::setSupplier(const QString &id, const QString &name) {
  supplierId_ = id;
  supplierName_ = name;
  refresh();
}

void GrnNewScreen::setBranch(const QString &id, const QString &name) {
  branchId_ = id;
  branchName_ = name;
  refresh();
}

void GrnNewScreen::addLine(const GoodsReceiptLineInput &line) {
  lines_.append(line);
  rebuildLines();
  refresh();
}

void GrnNewScreen::replaceLine(int index, const GoodsReceiptLineInput &line) {
  if (index < 0 || index >= lines_.size()) return;
  lines_[index] = line;
  rebuildLines();
  refresh();
}

void GrnNewScreen::removeLine(int index) {
  if (submitting_ || index < 0 || index >= lines_.size()) return;
  lines_.removeAt(index);
  rebuildLines();
  refresh();
}

void GrnNewScreen::clearPo() {
  poId_.reset();
  poNo_.reset();
  refresh();
}

QCoro::Task<std::optional<QString>> GrnNewScreen::branchNameOf(QString branchId) {
  try {
    const BranchDetailSnapshot detail = co_await container_.future(branchDetailProvider(branchId));
    const QString name = detail.branch.name.trimmed();
    co_return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
  } catch (...) {
    co_return std::nullopt;  // the id stands in for the name
  }
}

QCoro::Task<void> GrnNewScreen::loadPo(QString poId) {
  const bool bn = bengali_;
  QPointer<GrnNewScreen> self(this);
  loadingPo_ = true;
  refresh();
  const std::optional<PurchasingResult<PurchaseOrderDetailDto>> read = co_await readPurchaseOrderToReceive(container_, poId);
  if (!self) co_return;
  if (!read) {
    loadingPo_ = false;
    refresh();
    showMessage(trEnBn(bn, QStringLiteral("Offline — could not load the purchase order"), QStringLiteral("অফলাইন — ক্রয় অর্ডার লোড করা যায়নি")));
    co_return;
  }
  const PurchasingResult<PurchaseOrderDetailDto> &result = *read;
  if (result.isErr()) {
    loadingPo_ = false;
    refresh();
    showMessage(humanErrorText(ErrorValue(result.error()), bn));
    co_return;
  }
  const PurchaseOrderDetailDto &order = result.value();
  if (!poHasRemainingLines(order)) {
    showMessage(trEnBn(bn, QStringLiteral("Every line on this purchase order is already fully received."),
                       QStringLiteral("এই ক্রয় অর্ডারের সব লাইন ইতিমধ্যে গৃহীত হয়েছে।")));
  }
  std::optional<QString> branchName;
  if (!order.summary.branchId.isEmpty()) {
    branchName = co_await branchNameOf(order.summary.branchId);
    if (!self) co_return;
  }
  loadingPo_ = false;
  poId_ = order.summary.id.isEmpty() ? poId : order.summary.id;
  poNo_ = order.summary.poNo;
  supplierId_ = order.summary.supplierId;
  supplierName_ = order.summary.supplierName.trimmed().isEmpty() ? order.summary.supplierId : order.summary.supplierName;
  if (!order.summary.branchId.isEmpty()) {
    branchId_ = order.summary.branchId;
    branchName_ = branchName.value_or(order.summary.branchId);
  }
  lines_ = buildGrnLinesFromPo(order, container_.read(hasExpiryProvider));
  rebuildLines();
  refresh();
}

QCoro::Task<void> GrnNewScreen::loadEditModel(QString grnId) {
  const bool bn = bengali_;
  QPointer<GrnNewScreen> self(this);
  const std::optional<PurchasingResult<GrnEditModel>> read = co_await readGoodsReceiptDraft(container_, grnId);
  if (!self) co_return;
  if (!read) {
    loadingEdit_ = false;
    refresh();
    showMessage(trEnBn(bn, QStringLiteral("Offline — could not load the draft receipt"), QStringLiteral("অফলাইন — খসড়া রসিদ লোড করা যায়নি")));
    co_return;
  }
  const PurchasingResult<GrnEditModel> &result = *read;
  if (result.isErr()) {
    loadingEdit_ = false;
    refresh();
    showMessage(humanErrorText(ErrorValue(result.error()), bn));
    co_return;
  }
  const GrnEditModel model = result.value();
  std::optional<QString> branchName;
  if (!model.branchId.isEmpty()) {
    branchName = co_await branchNameOf(model.branchId);
    if (!self) co_return;
  }
  loadingEdit_ = false;
  supplierId_ = model.supplierId;
  supplierName_ = model.supplierName;
  poId_ = model.poId;
  branchId_ = model.branchId;
  branchName_ = branchName.value_or(model.branchId);
  notes_->setPlainText(model.notes.value_or(QString()));
  const auto amountText = [](qint64 minor) { return minor > 0 ? takaTextOfPaisa(minor) : QString(); };
  shipping_->setText(amountText(model.shippingCostMinor));
  charges_->vatInput()->setText(amountText(model.vatMinor));
  charges_->discountInput()->setText(amountText(model.discountMinor));
  invoiceNo_->setText(model.supplierInvoiceNo.value_or(QString()));
  lines_ = model.lines;
  rebuildLines();
  refresh();
}

QCoro::Task<void> GrnNewScreen::pickSupplier() {
  if (submitting_ || isEdit()) co_return;
  QPointer<GrnNewScreen> self(this);
  const std::optional<SupplierPick> pick = co_await pickPaperSupplier(container_, this);
  if (!self || !pick) co_return;
  setSupplier(pick->id, pick->name);
}

QCoro::Task<void> GrnNewScreen::pickBranch() {
  if (submitting_) co_return;
  QPointer<GrnNewScreen> self(this);
  const std::optional<BranchPick> pick = co_await pickPaperBranch(container_, this);
  if (!self || !pick) co_return;
  setBranch(pick->id, pick->name);
}

QCoro::Task<void> GrnNewScreen::pickPo() {
  if (submitting_ || isEdit() || loadingPo_) co_return;
  QPointer<GrnNewScreen> self(this);
  std::optional<PurchaseOrderSummaryDto> order;
  try {
    order = co_await showPoPickSheet(this, container_);
  } catch (const std::exception &) {
    co_return;
  }
  if (!self || !order || loadingPo_) co_return;
  co_await loadPo(order->id);
}

QCoro::Task<void> GrnNewScreen::openLineSheet(std::optional<int> completing) {
  QPointer<GrnNewScreen> self(this);
  const bool nonVirarozi = container_.read(isNonViraroziProvider);
  const bool hasExpiry = container_.read(hasExpiryProvider);
  std::optional<GoodsReceiptLineInput> seed;
  if (completing) {
    if (*completing < 0 || *completing >= lines_.size()) co_return;
    seed = lines_[*completing];
  }
  std::optional<GoodsReceiptLineInput> line;
  try {
    line = co_await showGrnLineSheet(this, container_, nonVirarozi, hasExpiry, seed);
  } catch (const std::exception &) {
    co_return;
  }
  if (!self || !line) co_return;
  if (completing) {
    // The list may have changed under the sheet (an order loaded): only the same line is replaced.
    if (*completing < lines_.size() && lines_[*completing] == *seed) replaceLine(*completing, *line);
    co_return;
  }
  addLine(*line);
}

std::pair<qint64, std::optional<QString>> GrnNewScreen::readAmount(const QLineEdit *input) const {
  const QString text = input->text().trimmed();
  if (text.isEmpty()) return {0, std::nullopt};
  MoneyTakaOptions options;
  options.isBn = bengali_;
  const PaisaValidationResult read = validateMoneyTaka(text, options);
  return {read.paisa.value_or(0), read.error};
}

bool GrnNewScreen::hasAmountError() const { return shippingError_.has_value() || billError_.has_value(); }

bool GrnNewScreen::isValid() const {
  if (!supplierId_ || supplierId_->isEmpty() || branchId_.isEmpty() || lines_.isEmpty()) return false;
  if (figures_.discountExceedsTotal || figures_.lineDiscountOverCeilingIndex || hasAmountError()) return false;
  return std::none_of(lines_.begin(), lines_.end(), [this](const GoodsReceiptLineInput &line) { return grnLineIncomplete(line, hasExpiry_); });
}

QCoro::Task<void> GrnNewScreen::submit() {
  if (!isValid() || submitting_) co_return;
  const bool bn = bengali_;
  QPointer<GrnNewScreen> self(this);
  GoodsReceiptFormInput form;
  form.supplierId = *supplierId_;
  form.branchId = branchId_;
  form.poId = poId_;
  form.notes = notes_->toPlainText().trimmed();
  form.shippingCostMinor = figures_.shippingMinor;
  form.supplierInvoiceNo = invoiceNo_->text().trimmed();
  if (figures_.lineVatTotalMinor) {
    form.vatMinor = figures_.lineVatTotalMinor;
  } else if (figures_.billVatMinor >= 1) {
    form.vatMinor = figures_.billVatMinor;
  }
  if (figures_.lineDiscountTotalMinor) {
    form.discountMinor = figures_.lineDiscountTotalMinor;
  } else if (figures_.billDiscountMinor >= 1) {
    form.discountMinor = figures_.billDiscountMinor;
  }
  form.lines = lines_;
  if (!isEdit()) {
    submitting_ = true;
    refresh();
    const PurchasingActionResult created = container_.read(grnActionsControllerProvider)->createGoodsReceipt(form);
    submitting_ = false;
    refresh();
    if (created.isErr()) {
      showMessage(humanErrorText(ErrorValue(created.error()), bn));
      co_return;
    }
    showMessage(trEnBn(bn, QStringLiteral("Stock receipt created (queued)"), QStringLiteral("স্টক গ্রহণ তৈরি হয়েছে (সারিবদ্ধ)")));
    leave(true);
    co_return;
  }
  const auto offline = [this, bn] {
    showMessage(trEnBn(bn, QStringLiteral("Offline — editing a draft needs a connection"),
                       QStringLiteral("অফলাইন — খসড়া সম্পাদনার জন্য সংযোগ প্রয়োজন")));
  };
  if (!canEditPurchasingDrafts(container_)) {
    offline();
    co_return;
  }
  Json body = form.toJson();
  // A figure removed in the form is cleared on the server.
  if (!body.contains("shipping_cost_minor")) body["shipping_cost_minor"] = 0;
  for (const char *key : {"supplier_invoice_no", "vat_minor", "discount_minor", "notes"}) {
    if (!body.contains(key)) body[key] = nullptr;
  }
  submitting_ = true;
  refresh();
  const std::optional<PurchasingResult<std::monostate>> saved = co_await saveGoodsReceiptDraft(container_, *arguments_.editGrnId, body);
  if (!self) co_return;
  submitting_ = false;
  refresh();
  if (!saved) {
    offline();
    co_return;
  }
  if (saved->isErr()) {
    showMessage(humanErrorText(ErrorValue(saved->error()), bn));
    co_return;
  }
  showMessage(trEnBn(bn, QStringLiteral("Stock receipt updated"), QStringLiteral("স্টক রসিদ হালনাগাদ হয়েছে")));
  leave(false);
}

void GrnNewScreen::rebuildLines() {
  const bool bn = bengali_;
  const QPointer<GrnNewScreen> self(this);
  lineRows_->reset(0, {});
  clearPaperColumn(linesColumn_);
  linesHeader_->setText(trEnBn(bn, QStringLiteral("Lines"), QStringLiteral("লাইন")) + QStringLiteral(" (") +
                        QString::number(lines_.size()) + QLatin1Char(')'));
  if (lines_.isEmpty()) {
    auto *empty = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 12, linesBox_);
    empty->setObjectName(QStringLiteral("grn-new-no-lines"));
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(14, 14, 14, 14);
    emptyColumn->setSpacing(12);
    emptyColumn->addWidget(entryText(trEnBn(bn, QStringLiteral("Add at least one line before saving."),
                                           QStringLiteral("সংরক্ষণের আগে অন্তত একটি লাইন যোগ করুন।")),
                                    kitTextTheme().bodyMedium, ColorToken::fgMuted, {}, empty));
    const bool pristine = !poId_ && !supplierId_ && invoiceNo_->text().trimmed().isEmpty() &&
                          charges_->vatInput()->text().trimmed().isEmpty() && charges_->discountInput()->text().trimmed().isEmpty() &&
                          shipping_->text().trimmed().isEmpty() && notes_->toPlainText().trimmed().isEmpty();
    if (pristine) emptyColumn->addWidget(new ScanInvoiceCta(container_, router_, QStringLiteral("/home/purchasing/invoice-scans/new"), empty));
    linesColumn_->addWidget(empty);
    return;
  }
  // An order can bring hundreds of lines: only the rows that fill the view are made now, the rest as the
  // form scrolls towards them. The first ones are laid out once, while hidden.
  linesBox_->hide();
  lineRows_->reset(int(lines_.size()), [self](int index) -> QWidget * {
    QWidget *row = self->lineRow(index);
    self->linesColumn_->addWidget(row);
    // A row made as the form scrolls shows at once; the first ones show with the list.
    if (self->linesBox_->isVisible()) row->show();
    return row;
  });
  linesBox_->show();
}

QWidget *GrnNewScreen::lineRow(int i) {
  const bool bn = bengali_;
  const QPointer<GrnNewScreen> self(this);
  if (lineIcons_.isEmpty()) {
    // One icon of each for all the rows.
    lineIcons_ = {themedIcon(QStringLiteral("trash"), ColorToken::danger, linesBox_),
                  themedIcon(QStringLiteral("calendar-event"), ColorToken::danger, linesBox_)};
  }
  DhakaDateOptions dates;
  dates.locale = locale();
  dates.pattern = QStringLiteral("yMMMd");
  const GoodsReceiptLineInput &line = lines_[i];
  const bool incomplete = grnLineIncomplete(line, hasExpiry_);
  auto *row = new TonePanel(ColorToken::surface, incomplete ? ColorToken::danger : ColorToken::border, 10, linesBox_);
  row->setObjectName(QStringLiteral("grn-new-line-%1").arg(i));
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(12, 8, 6, 8);
  layout->setSpacing(8);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  QString title = line.productName;
  if (line.variantLabel && !line.variantLabel->isEmpty()) title += QStringLiteral(" · ") + *line.variantLabel;
  if (!line.batchNo.isEmpty()) title += QStringLiteral(" · batch ") + line.batchNo;
  QLabel *titleLabel = entryText(title, kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("grn-new-line-title"), row);
  titleLabel->setFont(kitFont(kitTextTheme().bodyMedium, QFont::Bold));
  texts->addWidget(titleLabel);
  QString detail = QString::number(line.qtyReceived) + QStringLiteral(" × ") + formMoney(line.unitCostMinor);
  if (hasExpiry_ && !line.isSerialized() && line.expiryDate > 0) {
    detail += QStringLiteral(" · expires ") + formatDhakaDate(QDateTime::fromSecsSinceEpoch(line.expiryDate, Qt::UTC), dates);
  }
  QLabel *detailLabel = entryText(detail, kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("grn-new-line-detail"), row);
  detailLabel->setWordWrap(false);  // short figures: a wrapped label costs a height-for-width pass per row
  texts->addWidget(detailLabel);
  QStringList captures;
  if (line.vatMinor) {
    captures.append(*line.vatMinor != 0 ? QStringLiteral("VAT ") + formMoney(*line.vatMinor)
                                        : trEnBn(bn, QStringLiteral("VAT-free"), QStringLiteral("ভ্যাট নেই")));
  }
  if (line.discountMinor) {
    captures.append(*line.discountMinor != 0
                        ? trEnBn(bn, QStringLiteral("Discount"), QStringLiteral("ডিসকাউন্ট")) + QLatin1Char(' ') + formMoney(*line.discountMinor)
                        : trEnBn(bn, QStringLiteral("No discount"), QStringLiteral("ডিসকাউন্ট নেই")));
  }
  if (!captures.isEmpty()) {
    QLabel *capturesLabel = formLine12(QStringLiteral("grn-new-line-captures"), ColorToken::fgMuted, row);
    capturesLabel->setText(captures.join(QStringLiteral(" · ")));
    capturesLabel->setWordWrap(false);
    texts->addWidget(capturesLabel);
  }
  if (incomplete) {
    auto *complete = new QPushButton(trEnBn(bn, QStringLiteral("Add the batch and expiry"), QStringLiteral("ব্যাচ ও মেয়াদ যোগ করুন")), row);
    complete->setObjectName(QStringLiteral("grn-new-line-complete-%1").arg(i));
    complete->setProperty("variant", QStringLiteral("text"));
    complete->setIcon(lineIcons_.at(1));
    connect(complete, &QPushButton::clicked, this, [self, i] {
      if (self) fireAndForget(self->openLineSheet(i), QStringLiteral("grn-new-complete-line"));
    });
    texts->addWidget(complete, 0, Qt::AlignLeft);
  }
  layout->addLayout(texts, 1);
  auto *remove = new QToolButton(row);
  remove->setObjectName(QStringLiteral("grn-new-line-remove-%1").arg(i));
  remove->setIcon(lineIcons_.at(0));
  remove->setAutoRaise(true);
  remove->setToolTip(trEnBn(bn, QStringLiteral("Remove"), QStringLiteral("সরান")));
  connect(remove, &QToolButton::clicked, this, [self, i] {
    // The button goes with the rows it rebuilds: remove after its click has returned.
    QTimer::singleShot(0, self, [self, i] {
      if (self) self->removeLine(i);
    });
  });
  layout->addWidget(remove, 0, Qt::AlignTop);
  return row;
}

void GrnNewScreen::refresh() {
  const bool bn = bengali_;
  const QPointer<GrnNewScreen> self(this);
  body_->setCurrentIndex(loadingEdit_ ? 0 : 1);

  const auto [shipping, shippingError] = readAmount(shipping_);
  const auto [billVat, billVatError] = readAmount(charges_->vatInput());
  const auto [billDiscount, billDiscountError] = readAmount(charges_->discountInput());
  figures_ = grnFormFigures(lines_, shipping, billVatError ? 0 : billVat, billDiscountError ? 0 : billDiscount);
  shippingError_ = shippingError;
  // A bill figure the lines replace is not used, so its text cannot hold the save back.
  billError_.reset();
  if (billVatError && !figures_.lineVatTotalMinor) billError_ = billVatError;
  if (!billError_ && billDiscountError && !figures_.lineDiscountTotalMinor) billError_ = billDiscountError;
  shippingErrorLabel_->setText(shippingError_.value_or(QString()));
  shippingErrorLabel_->setVisible(shippingError_.has_value());
  billErrorLabel_->setText(billError_.value_or(QString()));
  billErrorLabel_->setVisible(billError_.has_value());

  PickFieldProps supplier;
  supplier.label = trEnBn(bn, QStringLiteral("Supplier"), QStringLiteral("সরবরাহকারী"));
  supplier.value = supplierName_.value_or(QString());
  supplier.placeholder = trEnBn(bn, QStringLiteral("Tap to pick"), QStringLiteral("বাছাই করুন"));
  if (!isEdit()) {
    supplier.icon = QStringLiteral("chevron-down");
    supplier.onTap = [self] {
      if (self) fireAndForget(self->pickSupplier(), QStringLiteral("grn-new-supplier"));
    };
    if (supplierId_ && !submitting_) {
      supplier.onClear = [self] {
        if (!self || self->submitting_) return;
        self->supplierId_.reset();
        self->supplierName_.reset();
        self->refresh();
      };
    }
  }
  supplier_->setProps(supplier);
  supplier_->setEnabled(!submitting_);

  PickFieldProps branch;
  branch.label = trEnBn(bn, QStringLiteral("Branch"), QStringLiteral("শাখা"));
  branch.value = branchName_;
  branch.placeholder = trEnBn(bn, QStringLiteral("Tap to pick a branch"), QStringLiteral("শাখা বাছাই করুন"));
  branch.icon = QStringLiteral("chevron-down");
  branch.onTap = [self] {
    if (self) fireAndForget(self->pickBranch(), QStringLiteral("grn-new-branch"));
  };
  branch_->setProps(branch);
  branch_->setEnabled(!submitting_);

  PickFieldProps po;
  po.label = trEnBn(bn, QStringLiteral("Purchase order (optional)"), QStringLiteral("ক্রয় অর্ডার (ঐচ্ছিক)"));
  po.value = isEdit() ? QString() : poNo_.value_or(QString());
  po.placeholder = loadingPo_ ? trEnBn(bn, QStringLiteral("Loading…"), QStringLiteral("লোড হচ্ছে…"))
                              : trEnBn(bn, QStringLiteral("Tap to pick — leave blank for a standalone receipt"),
                                       QStringLiteral("বাছাই করুন — স্বতন্ত্র রসিদের জন্য খালি রাখুন"));
  if (!isEdit()) {
    po.icon = QStringLiteral("chevron-down");
    po.onTap = [self] {
      if (self) fireAndForget(self->pickPo(), QStringLiteral("grn-new-po"));
    };
    if (poId_ && poNo_ && !poNo_->trimmed().isEmpty()) {
      po.onClear = [self] {
        if (self && !self->submitting_) self->clearPo();
      };
    }
  }
  po_->setProps(po);
  po_->setEnabled(!submitting_ && !loadingPo_ && !isEdit());
  prefillHint_->setVisible(poId_.has_value());

  GrnBillChargeInputs charges;
  charges.goodsTotalMinor = figures_.goodsMinor;
  charges.vatFromLinesMinor = figures_.lineVatTotalMinor;
  charges.discountFromLinesMinor = figures_.lineDiscountTotalMinor;
  charges.discountExceedsTotal = figures_.discountExceedsTotal;
  charges.enabled = !submitting_;
  charges_->setInputs(charges);

  if (figures_.lineDiscountOverCeilingIndex) {
    const int position = *figures_.lineDiscountOverCeilingIndex + 1;
    ceilingMessage_->setText(
        bn ? QStringLiteral("লাইন ") + localizedInt(position, true) +
                 QStringLiteral("-এর ডিসকাউন্ট ওই লাইনের নিজের মূল্য ও ভ্যাটের যোগফলের চেয়ে বেশি — এতে খরচ ঋণাত্মক হয়ে যেত। লাইনটি মুছে আবার যোগ করুন।")
           : QStringLiteral("Line ") + QString::number(position) +
                 QStringLiteral("'s discount is larger than that line's own goods plus its own VAT — the cost would go negative. Remove the line and add it again."));
  }
  ceilingMessage_->setVisible(figures_.lineDiscountOverCeilingIndex.has_value());

  const bool hasCharges = figures_.shippingMinor > 0 || figures_.vatMinor > 0 || figures_.discountMinor > 0;
  const bool empty = lines_.isEmpty() && !hasCharges;
  totalsEmpty_->setVisible(empty);
  totalsRows_->setVisible(!empty);
  goodsValue_->setText(formMoney(figures_.goodsMinor));
  const QFont goodsFont = kitFont(kitTextTheme().bodyMedium, hasCharges ? std::nullopt : std::optional<int>(QFont::Bold));
  goodsValue_->setFont(goodsFont);
  goodsCaption_->setFont(goodsFont);
  const qint64 amounts[] = {figures_.shippingMinor, figures_.vatMinor, figures_.discountMinor};
  for (int i = 0; i < 3; ++i) {
    chargeRows_[i].first->setVisible(hasCharges && amounts[i] > 0);
    chargeRows_[i].second->setText((i == 2 ? QStringLiteral("− ") : QString()) + formMoney(amounts[i]));
  }
  totalsRows_->findChild<QFrame *>(QStringLiteral("grn-new-totals-divider"))->setVisible(hasCharges);
  grandRow_->setVisible(hasCharges);
  grandValue_->setText(formMoney(figures_.grandTotalMinor));

  save_->setEnabled(isValid() && !submitting_ && !loadingEdit_);
  save_->setText(submitting_ ? QString()
                             : isEdit() ? trEnBn(bn, QStringLiteral("Save changes"), QStringLiteral("পরিবর্তন সংরক্ষণ"))
                                        : trEnBn(bn, QStringLiteral("Save draft"), QStringLiteral("খসড়া সংরক্ষণ করুন")));
  save_->findChild<ButtonSpinner *>()->setVisible(submitting_);
}

}  // namespace tavro
