/*
 * Builds the form for one product from its row and any edit already staged for it, then turns the
 * fields back into one edit. The constructor makes only the fields whose column the shop's type
 * offers; the others stay null, and apply() tests for that. apply() checks the warranty before it
 * stages anything, and the Apply button closes the sheet through onClose_ only when it returns
 * true. While the sheet is open it watches the list state, so a failed save of this product shows
 * in its outcome line. The amounts are held in minor units and become text only at the fields.
 */
#include "tavrolinde_mobile/src/screens/inventory/bulk_price_sheet_p.h"

#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/register_columns.h"
#include "tavrolinde_mobile/src/widgets/inventory_periphery_kit.h"
#include "tavrolinde_mobile/src/widgets/stock_entry_kit.h"
#include "tavrolinde_mobile/src/state/bulk_price_list.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

namespace bulk_price_sheet_detail {

QString statusLabel(const QString &status, bool bn) {
  if (status == QLatin1String("active")) return trEnBn(bn, QStringLiteral("Active"), QStringLiteral("সক্রিয়"));
  if (status == QLatin1String("draft")) return trEnBn(bn, QStringLiteral("Draft"), QStringLiteral("খসড়া"));
  if (status == QLatin1String("archived")) return trEnBn(bn, QStringLiteral("Archived"), QStringLiteral("আর্কাইভ করা"));
  // A status outside these three is shown as it came.
  return status;
}

// A label on the left and a value in tabular figures on the right, with an optional muted note under them.
QWidget *readOnlyRow(const QString &key, const QString &label, const QString &value, const std::optional<QString> &note,
                     QWidget *parent) {
  auto *box = new QWidget(parent);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto *line = new QHBoxLayout;
  line->addWidget(peripheryLabel(label, ColorToken::fgMuted, box), 1);
  QLabel *shown = peripheryLabel(value, ColorToken::fg, box, 600);
  shown->setObjectName(key);
  shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  line->addWidget(shown);
  column->addLayout(line);
  if (note) column->addWidget(peripheryLabel(*note, ColorToken::fgSubtle, box, 400, -1));
  return box;
}

// Whitespace alone counts as no text, which apply() then treats as a wish to clear the field.
std::optional<QString> trimmedOrNone(const QLineEdit *field) {
  const QString text = field->text().trimmed();
  return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

}  // namespace bulk_price_sheet_detail

namespace bpsd = bulk_price_sheet_detail;

// A known code is worded in the interface's language. A missing or unknown code falls through to
// the outcome's own message, and to a general sentence when that is absent or empty.
QString bulkPriceFailureText(const BulkPriceOutcome &outcome, bool bn) {
  const QString code = outcome.error.value_or(QString());
  if (code == QLatin1String("not_found")) return trEnBn(bn, QStringLiteral("Product no longer exists"), QStringLiteral("পণ্যটি আর নেই"));
  if (code == QLatin1String("no_editable_cell")) return trEnBn(bn, QStringLiteral("Nothing to change"), QStringLiteral("বদলানোর কিছু নেই"));
  if (code == QLatin1String("column_not_editable_for_vertical")) {
    return trEnBn(bn, QStringLiteral("Not editable for this shop type"), QStringLiteral("এই ধরনের দোকানে বদলানো যায় না"));
  }
  if (code == QLatin1String("compare_at_below_selling")) {
    return trEnBn(bn, QStringLiteral("Compare-at price is below the selling price"), QStringLiteral("তুলনামূল্য বিক্রয়মূল্যের চেয়ে কম"));
  }
  if (code == QLatin1String("weight_selling_incomplete")) {
    return trEnBn(bn, QStringLiteral("A weight-priced product needs a price above zero"),
                  QStringLiteral("ওজনে বিক্রির পণ্যের দাম শূন্যের বেশি হতে হবে"));
  }
  if (code == QLatin1String("product_archived")) {
    return trEnBn(bn, QStringLiteral("Archived — unarchive it first"), QStringLiteral("আর্কাইভ করা — আগে আর্কাইভ থেকে ফেরান"));
  }
  if (outcome.message && !outcome.message->isEmpty()) return *outcome.message;
  return trEnBn(bn, QStringLiteral("Did not save"), QStringLiteral("সংরক্ষণ হয়নি"));
}

QString bulkPriceTakaText(std::optional<qint64> minor) {
  if (!minor) return QString();
  const qint64 value = *minor;
  // The sign is split off first because dividing -50 by 100 gives 0 and would lose it; this way
  // -50 becomes "-0.50". The two-digit padding turns 12005 into "120.05", not "120.5".
  const qint64 magnitude = value < 0 ? -value : value;
  const QString sign = value < 0 ? QStringLiteral("-") : QString();
  if (magnitude % 100 == 0) return sign + QString::number(magnitude / 100);
  return sign + QStringLiteral("%1.%2").arg(magnitude / 100).arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

std::optional<qint64> bulkPricePaisa(const QString &text) { return stockEntryExactPaisa(text.trimmed()); }

qint64 bulkPriceMarginPercent(qint64 marginBps) {
  // Integer division cuts towards zero, so half a percent is added to the size of the number
  // before dividing: 1250 gives 13, 1249 gives 12 and -1250 gives -13.
  return marginBps >= 0 ? (marginBps + 50) / 100 : -((-marginBps + 50) / 100);
}

BulkPriceSheet::BulkPriceSheet(ProviderContainer &container, BulkPriceRow row, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent), container_(container), row_(std::move(row)), onClose_(std::move(onClose)) {
  setObjectName(QStringLiteral("bulk-price-sheet"));
  // The language is read once, here. The texts of an open sheet do not follow a later switch.
  bn_ = isBengaliContext(parent ? parent : this);
  const bool bn = bn_;
  columns_ = bulkPriceColumnsFor(container_.read(businessTypeProvider));
  const BulkPriceListState state = container_.read(bulkPriceListControllerProvider);
  const BulkPriceEdit *staged = state.pending.find(row_.id);
  // An edit staged earlier takes precedence over the row field by field, so reopening the sheet
  // shows what was last applied to it. The copy starts empty when nothing is staged.
  const BulkPriceEdit edit = staged ? *staged : BulkPriceEdit{};
  const auto shown = [this](const char *key) { return columns_.contains(QString::fromLatin1(key)); };

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 16);
  column->setSpacing(10);
  QLabel *name = peripheryLabel(row_.name, ColorToken::fg, this, 700, 2);
  name->setObjectName(QStringLiteral("bulk-price-sheet-name-") + row_.id);
  column->addWidget(name);
  column->addWidget(peripheryLabel(row_.sku, ColorToken::fgMuted, this));
  column->addWidget(bpsd::readOnlyRow(QStringLiteral("bulk-price-sheet-stock"), trEnBn(bn, QStringLiteral("In stock"), QStringLiteral("মজুদ")),
                                      localizedInt(row_.stockOnHand, bn), std::nullopt, this));
  if (shown("cost")) {
    QString cost;
    // The role is tested first, so a user who may not see costs reads "hidden" and is not told
    // whether a cost is recorded.
    if (!state.canViewCost) {
      cost = trEnBn(bn, QStringLiteral("Hidden for your role"), QStringLiteral("আপনার ভূমিকার জন্য লুকানো"));
    } else if (!row_.avgUnitCostMinor) {
      cost = trEnBn(bn, QStringLiteral("Not recorded"), QStringLiteral("লেখা নেই"));
    } else {
      cost = stockEntryMoney(*row_.avgUnitCostMinor, bn);
    }
    column->addWidget(bpsd::readOnlyRow(QStringLiteral("bulk-price-sheet-cost"),
                                        trEnBn(bn, QStringLiteral("Cost (weighted avg)"), QStringLiteral("ক্রয়মূল্য (ভারিত গড়)")), cost,
                                        trEnBn(bn, QStringLiteral("Comes from your goods receipts, per batch — not editable here."),
                                               QStringLiteral("আপনার পণ্য গ্রহণের রসিদ থেকে, ব্যাচ অনুযায়ী — এখানে বদলানো যায় না।")),
                                        this));
  }
  if (shown("margin")) {
    // A margin of 0 is a value and reads "0%"; the dash stands for no margin at all.
    const QString margin = row_.marginBps ? localizedInt(bulkPriceMarginPercent(*row_.marginBps), bn) + QStringLiteral("%") : QStringLiteral("—");
    column->addWidget(bpsd::readOnlyRow(QStringLiteral("bulk-price-sheet-margin"), trEnBn(bn, QStringLiteral("Margin"), QStringLiteral("মার্জিন")),
                                        margin, std::nullopt, this));
  }
  auto *divider = new QFrame(this);
  divider->setFrameShape(QFrame::HLine);
  column->addWidget(divider);

  const QString symbol = sessionCurrencySymbol(bn) + QLatin1Char(' ');
  // The currency symbol is a label laid inside the input, not part of its text, so text() holds
  // just the number that is parsed later. The left text margin is taken from the label's width,
  // which keeps the digits clear of a longer symbol.
  const auto moneyField = [this, &symbol](const QString &key, const QString &text) {
    QLineEdit *field = stockEntryInput(key, this);
    installTextInputFilter(field, priceInputRule());
    field->setText(text);
    auto *prefix = new QLabel(symbol, field);
    prefix->setTextFormat(Qt::PlainText);
    bindLabelColor(prefix, ColorToken::fgMuted);
    field->setTextMargins(prefix->sizeHint().width() + 6, 0, 0, 0);
    prefix->move(8, 9);
    return field;
  };
  // Both conditions are needed: a product sold by "each" keeps the plain label even if it has a
  // weight unit, and the test for the unit makes it valid to dereference it for the label below.
  const bool weighed = row_.weightUom && row_.soldBy != QLatin1String("each");
  price_ = moneyField(QStringLiteral("bulk-price-sheet-price"), bulkPriceTakaText(edit.unitPriceMinor ? edit.unitPriceMinor : row_.unitPriceMinor));
  echo_ = peripheryLabel(QString(), ColorToken::fgSubtle, this, 400, -1);
  echo_->setObjectName(QStringLiteral("bulk-price-sheet-price-echo"));
  auto *priceBox = new QWidget(this);
  auto *priceColumn = new QVBoxLayout(priceBox);
  priceColumn->setContentsMargins(0, 0, 0, 0);
  priceColumn->setSpacing(3);
  priceColumn->addWidget(stockEntryLabelled(weighed ? trEnBn(bn, QStringLiteral("Selling price (per %1)"), QStringLiteral("বিক্রয়মূল্য (প্রতি %1)")).arg(*row_.weightUom)
                                                    : trEnBn(bn, QStringLiteral("Selling price"), QStringLiteral("বিক্রয়মূল্য")),
                                            price_, priceBox));
  priceColumn->addWidget(echo_);
  column->addWidget(priceBox);
  // The field already has its text when this is connected, so the first echo comes from the
  // refreshEcho() call near the end of the constructor.
  connect(price_, &QLineEdit::textChanged, this, [this] { refreshEcho(); });

  if (shown("compare_at_price")) {
    // The clear flag is looked at before the values. Without it, a price the user had emptied and
    // applied would fall back to the saved one and reappear when the sheet is reopened.
    const QString text = edit.clearCompareAt ? QString()
                                             : bulkPriceTakaText(edit.compareAtPriceMinor ? edit.compareAtPriceMinor : row_.compareAtPriceMinor);
    compareAt_ = moneyField(QStringLiteral("bulk-price-sheet-compare-at"), text);
    column->addWidget(stockEntryLabelled(trEnBn(bn, QStringLiteral("Compare-at (optional)"), QStringLiteral("তুলনামূল্য (ঐচ্ছিক)")), compareAt_, this,
                                         trEnBn(bn, QStringLiteral("Must be at least the selling price; leave empty to clear."),
                                                QStringLiteral("অন্তত বিক্রয়মূল্যের সমান হতে হবে; মুছতে খালি রাখুন।"))));
  }
  const auto textField = [this, bn](const QString &key, const QString &label, const QString &text) {
    QLineEdit *field = stockEntryInput(key, this);
    field->setMaxLength(256);
    field->setText(text);
    field->setInputMethodHints(Qt::ImhNone);
    return stockEntryLabelled(label, field, this, trEnBn(bn, QStringLiteral("Leave empty to clear."), QStringLiteral("মুছতে খালি রাখুন।")));
  };
  if (shown("brand")) {
    const QString text = edit.clearBrand ? QString() : edit.brand.value_or(row_.brand.value_or(QString()));
    column->addWidget(textField(QStringLiteral("bulk-price-sheet-brand"), trEnBn(bn, QStringLiteral("Brand"), QStringLiteral("ব্র্যান্ড")), text));
    // textField() returns the labelled box and not the input, so the input is fetched back by its
    // object name. If the two names differed, brand_ would stay null and apply() would leave the
    // brand out.
    brand_ = findChild<QLineEdit *>(QStringLiteral("bulk-price-sheet-brand"));
  }
  if (shown("category")) {
    const QString text = edit.clearCategory ? QString() : edit.category.value_or(row_.category.value_or(QString()));
    column->addWidget(textField(QStringLiteral("bulk-price-sheet-category"), trEnBn(bn, QStringLiteral("Category"), QStringLiteral("ক্যাটাগরি")), text));
    category_ = findChild<QLineEdit *>(QStringLiteral("bulk-price-sheet-category"));
  }
  if (shown("warranty_days")) {
    // The order is the same as for the other fields: cleared, then staged, then saved. A staged 0
    // is still a value here, since the optional is tested for presence and not for its number.
    const std::optional<qint64> days = edit.clearWarranty ? std::nullopt : (edit.warrantyDays ? edit.warrantyDays : row_.warrantyDays);
    warranty_ = stockEntryInput(QStringLiteral("bulk-price-sheet-warranty"), this);
    installTextInputFilter(warranty_, digitsInputRule(9));
    warranty_->setText(days ? QString::number(*days) : QString());
    warrantyError_ = peripheryLabel(QString(), ColorToken::danger, this);
    warrantyError_->setObjectName(QStringLiteral("bulk-price-sheet-warranty-error"));
    warrantyError_->hide();
    // textEdited fires for the user's typing and not for setText(), so the message goes as soon as
    // the number is touched.
    connect(warranty_, &QLineEdit::textEdited, this, [this] { warrantyError_->hide(); });
    column->addWidget(stockEntryLabelled(trEnBn(bn, QStringLiteral("Warranty (days)"), QStringLiteral("ওয়ারেন্টি (দিন)")), warranty_, this,
                                         trEnBn(bn, QStringLiteral("Up to 3650 days; leave empty to clear."),
                                                QStringLiteral("সর্বোচ্চ ৩৬৫০ দিন; মুছতে খালি রাখুন।"))));
    column->addWidget(warrantyError_);
  }
  if (shown("listed")) {
    listed_ = new QCheckBox(trEnBn(bn, QStringLiteral("Show online"), QStringLiteral("অনলাইনে দেখান")), this);
    listed_->setObjectName(QStringLiteral("bulk-price-sheet-listed"));
    listed_->setChecked(edit.listed.value_or(row_.listed));
    column->addWidget(listed_);
  }
  if (shown("status")) {
    status_ = new QComboBox(this);
    status_->setObjectName(QStringLiteral("bulk-price-sheet-status"));
    for (const char *value : {"active", "draft", "archived"}) {
      status_->addItem(bpsd::statusLabel(QString::fromLatin1(value), bn), QString::fromLatin1(value));
    }
    // findData() gives -1 for a status that is not among the three, which leaves the box with
    // nothing selected. apply() checks for that index and then stages no status, so an unfamiliar
    // one is not replaced by "active".
    status_->setCurrentIndex(status_->findData(edit.status.value_or(row_.status)));
    column->addWidget(stockEntryLabelled(trEnBn(bn, QStringLiteral("Status"), QStringLiteral("অবস্থা")), status_, this));
  }
  outcome_ = peripheryLabel(QString(), ColorToken::danger, this, 600);
  outcome_->setObjectName(QStringLiteral("bulk-price-sheet-outcome"));
  column->addWidget(outcome_);
  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  auto *cancel = new QPushButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), this);
  cancel->setObjectName(QStringLiteral("bulk-price-sheet-cancel"));
  cancel->setProperty("variant", QStringLiteral("outlined"));
  // Cancel stages nothing; an edit applied on an earlier visit stays staged.
  connect(cancel, &QPushButton::clicked, this, [this] { onClose_(); });
  auto *applyButton = new QPushButton(trEnBn(bn, QStringLiteral("Apply"), QStringLiteral("প্রয়োগ করুন")), this);
  applyButton->setObjectName(QStringLiteral("bulk-price-sheet-apply"));
  applyButton->setProperty("variant", QStringLiteral("filled"));
  // A rejected warranty keeps the sheet open with the typed values intact.
  connect(applyButton, &QPushButton::clicked, this, [this] {
    if (apply()) onClose_();
  });
  buttons->addWidget(cancel, 1);
  buttons->addWidget(applyButton, 1);
  column->addLayout(buttons);
  refreshEcho();
  // Outcomes arrive as part of the list state, so the failure line is worked out again when that
  // state changes.
  watch(this, container_, bulkPriceListControllerProvider, [this](const BulkPriceListState &) { refreshOutcome(); });
}

// isHidden() tells whether the label itself was hidden, while isVisible() would also be false
// whenever the sheet is not on screen. The pointer is null when the warranty column is not
// offered.
QString BulkPriceSheet::warrantyError() const { return warrantyError_ && !warrantyError_->isHidden() ? warrantyError_->text() : QString(); }

void BulkPriceSheet::refreshEcho() {
  // The lower bound of 1 keeps a pack factor of 0 or less from reaching the division.
  const qint64 factor = std::max<qint64>(row_.sellablePackFactor, 1);
  const std::optional<qint64> price = bulkPricePaisa(price_->text());
  QString text;
  // The echo helps only when a pack holds more than one unit. A pack of 12 at 12000 minor units
  // shows the amount for 1000 each; a remainder is dropped, so 1000 over 12 shows 83. This figure
  // is for reading and is not staged.
  if (factor > 1 && price && *price > 0) {
    const QString amount = stockEntryMoney(*price / factor, bn_, true);
    const QString unit = uomWordLocalized(row_.baseUom.value_or(QStringLiteral("piece")), bn_);
    // The places are numbered because Bengali puts the unit before the amount.
    text = trEnBn(bn_, QStringLiteral("= %1 per %2"), QStringLiteral("= প্রতি %2 %1")).arg(amount, unit);
  }
  echo_->setText(text);
  echo_->setVisible(!text.isEmpty());
}

void BulkPriceSheet::refreshOutcome() {
  const BulkPriceListState state = container_.read(bulkPriceListControllerProvider);
  const auto found = state.outcomes.constFind(row_.id);
  // A missing outcome and a successful one both empty the line, so an old failure disappears once
  // the state no longer carries it.
  const QString text = found != state.outcomes.constEnd() && !found->ok ? bulkPriceFailureText(*found, bn_) : QString();
  outcome_->setText(text);
  outcome_->setVisible(!text.isEmpty());
}

bool BulkPriceSheet::apply() {
  const bool bn = bn_;
  // The columns are read again because the shop's type may have changed while the sheet was open.
  // Compare-at, brand, category and warranty are staged only if their column is still offered,
  // even though their inputs exist.
  columns_ = bulkPriceColumnsFor(container_.read(businessTypeProvider));
  const auto shown = [this](const char *key) { return columns_.contains(QString::fromLatin1(key)); };
  std::optional<qint64> warrantyDays;
  // An empty warranty is not an error: the value stays none and is read further down as a wish to
  // clear.
  if (warranty_ && shown("warranty_days") && !warranty_->text().trimmed().isEmpty()) {
    bool ok = false;
    const qint64 days = warranty_->text().trimmed().toLongLong(&ok);
    // 0 and 3650 pass, 3651 does not, and text that is no number or too large for 64 bits fails
    // through `ok`. The return comes before any staging, so a bad warranty holds back the other
    // fields too.
    if (!ok || days < 0 || days > 3650) {
      warrantyError_->setText(trEnBn(bn, QStringLiteral("Warranty must be between 0 and 3650 days"),
                                     QStringLiteral("ওয়ারেন্টি ০ থেকে ৩৬৫০ দিনের মধ্যে হতে হবে")));
      warrantyError_->show();
      return false;
    }
    warrantyDays = days;
  }
  // The edit is built afresh from the fields and is not compared with the row, so it can carry
  // values that did not change.
  BulkPriceEdit edit;
  edit.unitPriceMinor = bulkPricePaisa(price_->text());
  if (compareAt_ && shown("compare_at_price")) {
    if (compareAt_->text().trimmed().isEmpty()) {
      // The clear flag is set only if the row has a price to remove; emptying a field that was
      // already empty stages neither a value nor a flag.
      edit.clearCompareAt = row_.compareAtPriceMinor.has_value();
    } else {
      edit.compareAtPriceMinor = bulkPricePaisa(compareAt_->text());
    }
  }
  if (brand_ && shown("brand")) {
    edit.brand = bpsd::trimmedOrNone(brand_);
    // A brand that is missing and one that is stored as empty text both count as nothing to clear.
    edit.clearBrand = !edit.brand && !row_.brand.value_or(QString()).isEmpty();
  }
  if (category_ && shown("category")) {
    edit.category = bpsd::trimmedOrNone(category_);
    edit.clearCategory = !edit.category && !row_.category.value_or(QString()).isEmpty();
  }
  if (warranty_ && shown("warranty_days")) {
    edit.warrantyDays = warrantyDays;
    // Typing 0 stages a warranty of zero days, whereas an empty field clears the one the row has.
    edit.clearWarranty = !warrantyDays && row_.warrantyDays.has_value();
  }
  if (listed_) edit.listed = listed_->isChecked();
  if (status_ && status_->currentIndex() >= 0) edit.status = status_->currentData().toString();
  container_.notifier(bulkPriceListControllerProvider).stageEdit(row_.id, edit);
  return true;
}

QCoro::Task<void> showBulkPriceSheet(QWidget *context, ProviderContainer &container, BulkPriceRow row) {
  // The builder keeps its own copy of the row but only a reference to the container, which has to
  // outlive the sheet. The close callback likewise refers to the route that hosts the sheet.
  ModalContentBuilder<bool> build = [&container, row](ModalRoute<bool> &route) -> QWidget * {
    return new BulkPriceSheet(container, row, [&route] { route.close(true); }, route.context());
  };
  AppModalSheetOptions options;
  options.scrollableContent = true;
  options.desktopMaxWidth = 520;
  co_await showAppModalSheet<bool>(context, std::move(build), options);
}

}  // namespace tavro
