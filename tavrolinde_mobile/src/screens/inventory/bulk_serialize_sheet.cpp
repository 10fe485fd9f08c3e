/*
 * Moves products to per-unit tracking through two modal sheets. The first asks for confirmation,
 * sends one request for the whole catalog and then swaps its content for a result that lists the
 * products skipped for still holding stock. The second reads the serialized variants of one group
 * from the local lookups, takes a shared cost and grade plus a price and one serial per line for
 * each variant, and hands one record per line to a single queueing call. The coroutine functions
 * at the bottom build each sheet inside a modal route and wait for that route to end. Both sheets
 * keep plain pointers to the widgets of their current view, reset when that view is replaced, and
 * a busy_ flag that bars a second send.
 */
#include "tavrolinde_mobile/src/screens/inventory/bulk_serialize_sheet.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/counter_lookups.h"
#include "tavrolinde_mobile/src/pos/price_policy.h"
#include "tavrolinde_mobile/src/widgets/inventory_periphery_kit.h"
#include "tavrolinde_mobile/src/screens/inventory/serialized_intake/condition_grade_chips_p.h"
#include "tavrolinde_mobile/src/pos/suffix_warning.h"
#include "tavrolinde_mobile/src/widgets/stock_entry_kit.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/state/products_online.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/util/imei.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Word wrap lets the long English and Bengali sentences break over several lines instead of
// forcing the sheet wider. Weight and delta pass straight through to peripheryLabel.
QLabel *bulkSheetText(const QString &text, ColorToken color, QWidget *parent, int weight = 400, int delta = 0) {
  QLabel *label = peripheryLabel(text, color, parent, weight, delta);
  label->setWordWrap(true);
  return label;
}

// The title row of both sheets: an accent icon in a circle beside the title.
QWidget *bulkSheetTitle(const QString &icon, const QString &title, QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  // The corner value of 20 is half of the 40 px side, which gives the circle. Margins of 10 leave
  // 40 - 2 * 10 = 20 px, the exact size of the pixmap, so change these numbers together.
  auto *disc = new TonePanel(ColorToken::accentSubtle, ColorToken::accentSubtle, 20, row);
  disc->setFixedSize(40, 40);
  auto *discLayout = new QVBoxLayout(disc);
  discLayout->setContentsMargins(10, 10, 10, 10);
  auto *glyph = new QLabel(disc);
  glyph->setPixmap(themedIcon(icon, ColorToken::accent, disc).pixmap(20, 20));
  discLayout->addWidget(glyph);
  // Aligned to the top so that the icon stays beside the first line when a long title wraps.
  layout->addWidget(disc, 0, Qt::AlignTop);
  layout->addWidget(bulkSheetText(title, ColorToken::fg, row, 700, 2), 1);
  return row;
}

// ---- Serial / IMEI conversion of the whole catalog ----

class BulkSerializeSheet final : public QWidget {
 public:
  // The container is kept by reference and must outlive the sheet. The language is read once from
  // the parent, so a sheet that is already open keeps the language it started with.
  BulkSerializeSheet(ProviderContainer &container, std::function<void()> close, QWidget *parent)
      : QWidget(parent), container_(container), close_(std::move(close)), bn_(isBengaliContext(parent)) {
    setObjectName(QStringLiteral("bulk-serialize-sheet"));
    setMinimumWidth(460);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(20, 20, 20, 20);
    column_->setSpacing(12);
    showConfirm();
  }

 private:
  // Empties the column so another view can be built in it; takeAt returns null once nothing is
  // left, which ends the loop. The widgets are children of the sheet, not of the layout, so
  // deleting the layout item alone would leave them on screen.
  void clear() {
    while (QLayoutItem *item = column_->takeAt(0)) {
      if (QWidget *old = item->widget()) {
        // deleteLater frees the widget only when control is back in the event loop; hiding it
        // first keeps it from showing through the new view until then.
        old->hide();
        old->deleteLater();
      }
      delete item;
    }
    // These belonged to the view just removed. Null tells setBusy that no confirm view is up;
    // without the reset it would write to deleted buttons.
    convert_ = nullptr;
    cancel_ = nullptr;
    error_ = nullptr;
    spinner_ = nullptr;
  }

  void showConfirm() {
    clear();
    const bool bn = bn_;
    column_->addWidget(bulkSheetTitle(QStringLiteral("upc-scan"),
                                      trEnBn(bn, QStringLiteral("Track all phones & laptops by IMEI?"),
                                             QStringLiteral("সব ফোন ও ল্যাপটপ IMEI দিয়ে ট্র্যাক করবেন?")),
                                      this));
    column_->addWidget(bulkSheetText(
        trEnBn(bn, QStringLiteral("Every phone/laptop-class product with zero stock converts to per-unit IMEI/serial tracking. Products that "
                                  "still hold stock are skipped — convert those individually once IMEIs are assigned."),
               QStringLiteral("স্টক শূন্য থাকা প্রতিটি ফোন/ল্যাপটপ-জাতীয় পণ্য প্রতি-ইউনিট IMEI/সিরিয়াল ট্র্যাকিংয়ে রূপান্তরিত হবে। যেসব পণ্যে এখনো "
                              "স্টক আছে সেগুলো বাদ যাবে — পরে প্রতিটির জন্য IMEI বরাদ্দ করে আলাদাভাবে রূপান্তর করা যাবে।")),
        ColorToken::fgMuted, this));
    error_ = bulkSheetText(QString(), ColorToken::danger, this);
    error_->setObjectName(QStringLiteral("bulk-serialize-error"));
    error_->hide();
    column_->addWidget(error_);
    auto *buttons = new QWidget(this);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 8, 0, 0);
    row->addStretch(1);
    cancel_ = new QPushButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), buttons);
    cancel_->setObjectName(QStringLiteral("bulk-serialize-cancel"));
    cancel_->setProperty("variant", QStringLiteral("text"));
    connect(cancel_, &QPushButton::clicked, this, [this] { close_(); });
    convert_ = new QPushButton(trEnBn(bn, QStringLiteral("Convert"), QStringLiteral("রূপান্তর করুন")), buttons);
    convert_->setObjectName(QStringLiteral("bulk-serialize-confirm"));
    convert_->setProperty("variant", QStringLiteral("filled"));
    convert_->setMinimumWidth(120);
    // The spinner is a child of the button itself and in no layout, so setBusy has to place it by
    // hand.
    spinner_ = new ButtonSpinner(16, std::nullopt, convert_);
    spinner_->hide();
    const QPointer<BulkSerializeSheet> self(this);
    // The coroutine runs on after this handler returns, so its result is not awaited here. The
    // busy_ test drops a click that arrives while a conversion is already under way.
    connect(convert_, &QPushButton::clicked, this, [self] {
      if (self && !self->busy_) fireAndForget(self->convert(), QStringLiteral("bulk-serialize-convert"));
    });
    row->addWidget(cancel_);
    row->addWidget(convert_);
    column_->addWidget(buttons);
  }

  // Locks or frees both buttons around the request. The label is blanked to make room for the
  // spinner, and the minimum width of 120 keeps the empty button from shrinking. The spinner is
  // centred afresh on each call: a 120 px wide button with a 16 px spinner puts it at x = (120 -
  // 16) / 2 = 52.
  void setBusy(bool busy) {
    busy_ = busy;
    if (!convert_) return;
    convert_->setEnabled(!busy);
    cancel_->setEnabled(!busy);
    convert_->setText(busy ? QString() : trEnBn(bn_, QStringLiteral("Convert"), QStringLiteral("রূপান্তর করুন")));
    spinner_->move((convert_->width() - spinner_->width()) / 2, (convert_->height() - spinner_->height()) / 2);
    spinner_->setVisible(busy);
  }

  // An empty text hides the label, which is how convert() wipes the message of an earlier try.
  // Call it only while the confirm view is up, since error_ is null after clear().
  void showError(const QString &text) {
    error_->setText(text);
    error_->setVisible(!text.isEmpty());
  }

  // Runs one conversion from click to result. There are four ways out: no connection at the start,
  // no result at all, a result holding an error, and success. The first three leave the confirm
  // view in place with a message and working buttons, so the user can try again.
  QCoro::Task<void> convert() {
    QPointer<BulkSerializeSheet> self(this);
    const bool bn = bn_;
    const QString offline =
        trEnBn(bn, QStringLiteral("This needs a connection — try again online."), QStringLiteral("এই কাজটির জন্য ইন্টারনেট সংযোগ প্রয়োজন।"));
    // Tested before setBusy, so this exit has no buttons to unlock.
    if (!canAskProducts(container_)) {
      showError(offline);
      co_return;
    }
    setBusy(true);
    showError(QString());
    const std::optional<ProductsResult<BulkSerializeResult>> sent = co_await serializeWholeCatalog(container_);
    // The sheet can be destroyed while the request is pending. Members, container_ included, may
    // be touched after the co_await only once this test has passed; the bn and offline locals live
    // in the coroutine frame and don't depend on it.
    if (!self) co_return;
    setBusy(false);
    if (!sent) {
      showError(offline);
      co_return;
    }
    // The reference stays valid because sent lives in the coroutine frame until the function ends.
    const ProductsResult<BulkSerializeResult> &result = *sent;
    if (!result.isOk()) {
      const bool network = result.error().kind() == ProductsErrorKind::network;
      showError(network ? trEnBn(bn, QStringLiteral("This needs a connection — try again."), QStringLiteral("সংযোগ প্রয়োজন — আবার চেষ্টা করুন।"))
                        : trEnBn(bn, QStringLiteral("Conversion failed"), QStringLiteral("রূপান্তর ব্যর্থ হয়েছে")));
      co_return;
    }
    // Reached on success only, so a failed try neither invalidates the inventory list nor starts
    // the catalog pull.
    showResult(result.value());
    container_.invalidate(inventoryProvider);
    pullCatalogAfterProductWrite(container_, QStringLiteral("bulk-serialize-catalog-pull"));
  }

  // Replaces the confirm view with the outcome. The converted count is shown even when it is 0;
  // below it comes either one row per skipped product or, when none was skipped, a closing
  // sentence. Nothing of result is kept after the labels are filled.
  void showResult(const BulkSerializeResult &result) {
    clear();
    const bool bn = bn_;
    column_->addWidget(bulkSheetTitle(QStringLiteral("check-lg"),
                                      trEnBn(bn, QStringLiteral("IMEI tracking turned on"), QStringLiteral("IMEI ট্র্যাকিং চালু হয়েছে")), this));
    const qint64 n = result.serialized.size();
    // The English plural hangs on n == 1 alone: 1 gives "1 product converted", while 0 and 3 give
    // "0 products" and "3 products". The Bengali text needs no plural form, only localized digits.
    QLabel *count = bulkSheetText(bn ? localizedInt(n, true) + QStringLiteral("টি পণ্য IMEI ট্র্যাকিংয়ে রূপান্তরিত হয়েছে।")
                                     : QStringLiteral("%1 product%2 converted to IMEI tracking.").arg(n).arg(n == 1 ? "" : "s"),
                                  ColorToken::fg, this, 600);
    count->setObjectName(QStringLiteral("bulk-serialize-converted-count"));
    column_->addWidget(count);
    if (!result.skippedWithStock.isEmpty()) {
      const qint64 skipped = result.skippedWithStock.size();
      column_->addWidget(bulkSheetText(
          bn ? localizedInt(skipped, true) + QStringLiteral("টি এখনো স্টক ধরে রেখেছে — প্রতিটি খুলে IMEI বরাদ্দ করুন:")
             : QStringLiteral("%1 still hold stock — convert each individually once IMEIs are assigned:").arg(skipped),
          ColorToken::fgMuted, this));
      for (const BulkSerializeSkipped &item : result.skippedWithStock) {
        auto *row = new TonePanel(ColorToken::surface, ColorToken::border, 10, this);
        row->setObjectName(QStringLiteral("bulk-serialize-skipped-") + item.id);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(12, 8, 12, 8);
        // A product without a name is shown by its id, so no row is left unlabelled.
        QLabel *name = peripheryLabel(item.name.isEmpty() ? item.id : item.name, ColorToken::fg, row, 600);
        name->setObjectName(QStringLiteral("bulk-serialize-skipped-name-") + item.id);
        // With no minimum width and an ignored size hint, a long name gives way inside the row
        // instead of widening the sheet or pushing out the stock figure beside it.
        name->setMinimumWidth(0);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(name, 1);
        QLabel *onHand = peripheryLabel(bn ? localizedInt(item.onHand, true) + QStringLiteral("টি স্টকে")
                                           : QStringLiteral("%1 in stock").arg(item.onHand),
                                        ColorToken::fgMuted, row);
        onHand->setObjectName(QStringLiteral("bulk-serialize-skipped-on-hand-") + item.id);
        line->addWidget(onHand);
        column_->addWidget(row);
      }
    } else {
      column_->addWidget(bulkSheetText(trEnBn(bn, QStringLiteral("Every eligible product is now tracked by IMEI/serial."),
                                              QStringLiteral("প্রতিটি যোগ্য পণ্য এখন IMEI/সিরিয়াল দিয়ে ট্র্যাক করা হচ্ছে।")),
                                       ColorToken::fgMuted, this));
    }
    auto *done = new QPushButton(trEnBn(bn, QStringLiteral("Done"), QStringLiteral("সম্পন্ন")), this);
    done->setObjectName(QStringLiteral("bulk-serialize-done"));
    done->setProperty("variant", QStringLiteral("filled"));
    connect(done, &QPushButton::clicked, this, [this] { close_(); });
    column_->addSpacing(8);
    column_->addWidget(done);
  }

  ProviderContainer &container_;
  std::function<void()> close_;
  bool bn_;
  bool busy_ = false;
  QVBoxLayout *column_;
  // The pointers from here down belong to the confirm view: showConfirm() sets them and clear()
  // nulls them, so they are null while the result is shown.
  QPushButton *convert_ = nullptr;
  QPushButton *cancel_ = nullptr;
  QLabel *error_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
};

// ---- Units for every serialized variant of a group ----

QString variantTakaText(qint64 paisa) {
  // Splits paisa into whole and hundredths with two digits kept: 125000 gives "1250.00" and 105
  // gives "1.05". It expects a value of zero or more, since a negative remainder would put a minus
  // sign after the point; its caller passes positive prices only.
  return QStringLiteral("%1.%2").arg(paisa / 100).arg(paisa % 100, 2, 10, QLatin1Char('0'));
}

// Takes in units for the serialized variants of one group. The body below the title is either a
// notice that there are none or the form, and it can change from the first to the second while the
// sheet is open. Every edit runs refresh(), which derives counts, warning and button from the text
// fields, so no separate tally has to be kept in step.
class BulkVariantSerializeSheet final : public QWidget {
 public:
  BulkVariantSerializeSheet(ProviderContainer &container, QString displayName, QString groupId, std::function<void()> close,
                            QWidget *parent)
      : QWidget(parent), container_(container), close_(std::move(close)), groupId_(std::move(groupId)), bn_(isBengaliContext(parent)) {
    setObjectName(QStringLiteral("bulk-variant-serialize-sheet"));
    setMinimumWidth(520);
    // The panel scrolls this whole column: a scroll view of its own here would ask the panel for no height.
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(20, 20, 20, 20);
    column_->setSpacing(12);
    column_->addWidget(bulkSheetTitle(QStringLiteral("upc-scan"),
                                      trEnBn(bn_, QStringLiteral("Receive units for all variants"), QStringLiteral("সব ভ্যারিয়েন্টের ইউনিট গ্রহণ")),
                                      this));
    QLabel *group = peripheryLabel(displayName, ColorToken::fgMuted, this);
    group->setObjectName(QStringLiteral("bulk-variant-serialize-group-name"));
    column_->addWidget(group);
    buildBody();
    // The variants load once, at the first look after the local store is open: a sheet opened while it opens
    // fills in when it does.
    watch(this, container_, appDatabaseProvider, [this](const AsyncValue<std::shared_ptr<AppDatabase>> &) {
      // Once variants are held, later changes of the database provider are ignored, so a form that
      // is being filled in is never rebuilt under the user.
      if (variants_.isEmpty()) buildBody();
    });
  }

 private:
  // Brings the body in line with variants_. The first call always builds one. If the lookups
  // aren't ready, that is the notice; a later call that still finds nothing returns early because
  // both flags are true, and a call that finds, say, 3 variants sees false against true and swaps
  // in the form.
  void buildBody() {
    loadVariants();
    if (body_ && variants_.isEmpty() == bodyIsEmpty_) return;
    if (body_) {
      body_->hide();
      body_->deleteLater();
    }
    // All of these point into the old body. They are cleared before the new one is built because
    // formBody() and variantRow() fill them again, and because a null submit_ is how refresh()
    // knows there is no form.
    rows_.clear();
    cost_ = nullptr;
    grades_ = nullptr;
    warning_ = nullptr;
    submit_ = nullptr;
    bodyIsEmpty_ = variants_.isEmpty();
    body_ = bodyIsEmpty_ ? emptyBody() : formBody();
    column_->addWidget(body_);
    // The sheet may already be visible when the watch swaps the body, and a child widget made then
    // starts out hidden.
    body_->show();
    // Fills in the counts, the button text and the preset grade, which formBody() leaves unset.
    refresh();
  }

  QWidget *emptyBody() {
    QLabel *none = bulkSheetText(trEnBn(bn_, QStringLiteral("No serialized variants in this group."),
                                        QStringLiteral("এই গ্রুপে সিরিয়ালাইজড ভ্যারিয়েন্ট নেই।")),
                                 ColorToken::fgMuted, this);
    none->setObjectName(QStringLiteral("bulk-variant-serialize-empty"));
    none->setAlignment(Qt::AlignCenter);
    none->setMinimumHeight(120);
    return none;
  }

  // Builds the controls in reading order and stores the ones refresh() and submit() need. Call it
  // through buildBody(), which clears the old pointers before and runs refresh() after.
  QWidget *formBody() {
    const bool bn = bn_;
    auto *form = new QWidget(this);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(bulkSheetText(
        trEnBn(bn, QStringLiteral("Set the shared details once, then enter one IMEI or serial per line under each variant you are stocking. "
                                  "Variants left blank are skipped."),
               QStringLiteral("একবার সাধারণ তথ্য দিন, তারপর প্রতিটি ভ্যারিয়েন্টের নিচে প্রতি লাইনে একটি করে IMEI বা সিরিয়াল লিখুন। ফাঁকা রাখা ভ্যারিয়েন্ট বাদ যাবে।")),
        ColorToken::fgMuted, form));
    const QString symbol = sessionCurrencySymbol(bn);
    // Not connected to refresh(), since the cost affects neither the counts nor the button;
    // submit() reads it once.
    cost_ = stockEntryInput(QStringLiteral("bulk-variant-serialize-cost"), form);
    column->addWidget(stockEntryLabelled(trEnBn(bn, QStringLiteral("Cost / COGS (%1, optional)"), QStringLiteral("ক্রয়মূল্য / COGS (%1, ঐচ্ছিক)")).arg(symbol),
                                         cost_, form));
    column->addWidget(peripheryLabel(trEnBn(bn, QStringLiteral("Condition (optional)"), QStringLiteral("অবস্থা (ঐচ্ছিক)")), ColorToken::fgMuted, form));
    // The chosen grade is kept in grade_, not read back from the chips. It is optional, and with
    // no grade submit() leaves the field out of the records.
    grades_ = new ConditionGradeChips(QStringLiteral("bulk-variant-serialize-grade-"), [this](std::optional<QString> grade) {
      grade_ = std::move(grade);
      refresh();
    }, form);
    column->addWidget(grades_);
    for (const Product &variant : variants_) column->addWidget(variantRow(variant, symbol, form));
    warning_ = bulkSheetText(QString(), ColorToken::warning, form);
    warning_->setObjectName(QStringLiteral("bulk-variant-serialize-luhn-warning"));
    column->addWidget(warning_);
    submit_ = new QPushButton(themedIcon(QStringLiteral("box-seam"), ColorToken::accentFg, form), QString(), form);
    submit_->setObjectName(QStringLiteral("bulk-variant-serialize-submit"));
    submit_->setProperty("variant", QStringLiteral("filled"));
    submit_->setMinimumHeight(44);
    connect(submit_, &QPushButton::clicked, this, [this] { submit(); });
    column->addWidget(submit_);
    return form;
  }

  // The input widgets of one variant, found through rows_ by product id. The body owns them, so a
  // Row is valid only as long as that body.
  struct Row {
    QLineEdit *price = nullptr;
    QPlainTextEdit *serials = nullptr;
    QLabel *count = nullptr;
  };

  // Fills variants_ at most once: a list that already has entries is kept as it is, which keeps it
  // matched to the rows built from it. It stays empty when the read throws, when there are no
  // lookups, or when no sibling in the group is serialized.
  void loadVariants() {
    if (!variants_.isEmpty()) return;
    std::shared_ptr<CounterLookups> lookups;
    try {
      lookups = container_.read(counterLookupsProvider);
    } catch (const std::exception &) {
      return;  // the local store is not open yet: the watch below loads again once it is
    }
    if (!lookups) return;
    for (const Product &product : lookups->siblingsInVariantGroup(groupId_)) {
      // Siblings tracked in another mode get no row, so the form can show fewer variants than the
      // group has.
      if (product.inventoryMode == QLatin1String("serialized")) variants_.append(product);
    }
  }

  QWidget *variantRow(const Product &variant, const QString &symbol, QWidget *parent) {
    const bool bn = bn_;
    auto *box = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
    box->setObjectName(QStringLiteral("bulk-variant-serialize-row-") + variant.id);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    // The title falls back in steps: the trimmed variant label, then the Bengali name, then the
    // plain name. A label of blanks only counts as missing. The choice of name follows the
    // workspace's locale, whereas bn_ decides the language of the sheet's own texts, so the two
    // can differ.
    const QString label = trimText(variant.variantLabel.value_or(QString()));
    const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
    const bool bnName = workspace && workspace->locale.startsWith(QLatin1String("bn")) && variant.nameBn && !variant.nameBn->isEmpty();
    QLabel *title = bulkSheetText(!label.isEmpty() ? label : (bnName ? *variant.nameBn : variant.name), ColorToken::fg, box, 700);
    top->addWidget(title, 1);
    Row row;
    row.price = stockEntryInput(QStringLiteral("bulk-variant-serialize-price-") + variant.id, box);
    // A price of 0 leaves the field blank, so the user has to enter one instead of receiving units
    // at 0.00. The text is set before the signal is connected, so the preset doesn't trigger a
    // refresh.
    if (variant.sellingPriceMinor.minor() > 0) row.price->setText(variantTakaText(variant.sellingPriceMinor.minor()));
    connect(row.price, &QLineEdit::textChanged, this, [this] { refresh(); });
    QWidget *price = stockEntryLabelled(trEnBn(bn, QStringLiteral("Price (%1)"), QStringLiteral("মূল্য (%1)")).arg(symbol), row.price, box);
    price->setFixedWidth(150);
    top->addWidget(price, 0, Qt::AlignTop);
    column->addLayout(top);
    row.serials = new QPlainTextEdit(box);
    row.serials->setObjectName(QStringLiteral("bulk-variant-serialize-serials-") + variant.id);
    // One sample of each kind, on separate lines, shows the expected layout. The first passes the
    // Luhn checksum: its doubled digits add up to 32 and the others to 38, and 70 divides by 10.
    row.serials->setPlaceholderText(QStringLiteral("356938035643809\nSN-A1B2C3D4"));
    // The box is kept between two and six lines of the current font plus 16 px: with a line
    // spacing of 18 that is 52 to 124 px. Longer input scrolls inside it.
    const int lineHeight = row.serials->fontMetrics().lineSpacing();
    row.serials->setMinimumHeight(lineHeight * 2 + 16);
    row.serials->setMaximumHeight(lineHeight * 6 + 16);
    // Holds the text to 4000 characters. Setting the cut text emits textChanged again; that nested
    // call finds exactly 4000, skips the cut and ends the recursion. setPlainText also puts the
    // cursor at the start, hence the move to the end. The edit pointer is captured by value
    // because row is a local that is gone when the signal fires.
    connect(row.serials, &QPlainTextEdit::textChanged, this, [this, edit = row.serials] {
      if (edit->toPlainText().size() > 4000) {
        edit->setPlainText(edit->toPlainText().left(4000));
        edit->moveCursor(QTextCursor::End);
      }
      refresh();
    });
    column->addWidget(stockEntryLabelled(trEnBn(bn, QStringLiteral("Serials / IMEIs"), QStringLiteral("সিরিয়াল / IMEI")), row.serials, box));
    row.count = peripheryLabel(QString(), ColorToken::fgMuted, box);
    row.count->setObjectName(QStringLiteral("bulk-variant-serialize-count-") + variant.id);
    column->addWidget(row.count);
    // Stores a copy of the pointers, so it has to come after the last field of row is set.
    rows_.insert(variant.id, row);
    return box;
  }

  // The entered lines of one variant, parsed anew from the text on each call. An id without a row
  // gives an empty list; constFind looks it up without adding an entry.
  QStringList linesFor(const QString &productId) const {
    const auto it = rows_.constFind(productId);
    return it == rows_.constEnd() ? QStringList() : intakeLinesOf(it->serials->toPlainText()).lines;
  }

  // Looks only at variants that have lines: one left blank is skipped by submit(), so its price
  // doesn't matter. A false result is what allows submit() to dereference the parsed prices.
  bool anyPriceMissing() const {
    for (const Product &variant : variants_) {
      if (!linesFor(variant.id).isEmpty() && !takaInputToPaisa(rows_.value(variant.id).price->text())) return true;
    }
    return false;
  }

  // English ignores the suffix and adds its own plural: 1 gives "1 unit", 3 gives "3 units".
  // Callers already on an English-only branch therefore pass an empty suffix. The suffix has to be
  // UTF-8.
  QString unitsText(qint64 n, const char *suffixBn) const {
    return bn_ ? localizedInt(n, true) + QString::fromUtf8(suffixBn) : QStringLiteral("%1 unit%2").arg(n).arg(n == 1 ? "" : "s");
  }

  // Recomputes everything that depends on the input. With 3 lines under one variant and none under
  // another, staged is 3, only the first row shows its count, and the button reads "Receive 3
  // units".
  void refresh() {
    // submit_ is the last control formBody() creates, so this covers both the empty notice and a
    // half-built form; past this line the other controls and a row for each variant exist.
    if (!submit_) return;
    const bool bn = bn_;
    qint64 staged = 0;
    qint64 mistyped = 0;
    for (const Product &variant : variants_) {
      const QStringList lines = linesFor(variant.id);
      staged += lines.size();
      mistyped += mistypedImeiCount(lines);
      const Row &row = rows_[variant.id];
      row.count->setVisible(!lines.isEmpty());
      row.count->setText(unitsText(lines.size(), "টি ইউনিট"));
      row.price->setEnabled(!busy_);
      row.serials->setEnabled(!busy_);
    }
    cost_->setEnabled(!busy_);
    // Hands the chips the stored grade each time, which is also how the starting value reaches
    // them.
    grades_->setGrade(grade_);
    grades_->setChipsEnabled(!busy_);
    // A failed checksum only warns. It takes no part in enabling the button below, which needs
    // just one line and no send in progress.
    warning_->setVisible(mistyped > 0);
    warning_->setText(bn ? QStringLiteral("⚠ ") + localizedInt(mistyped, true) + QStringLiteral("টি IMEI চেকসামে ব্যর্থ — সম্ভাব্য টাইপো। তবুও চালিয়ে যেতে পারেন।")
                         : QStringLiteral("⚠ %1 IMEI%2 failed the checksum — possible typo. You can still continue.")
                               .arg(mistyped)
                               .arg(mistyped == 1 ? "" : "s"));
    if (staged == 0) {
      submit_->setText(trEnBn(bn, QStringLiteral("Receive units"), QStringLiteral("ইউনিট গ্রহণ")));
    } else {
      submit_->setText(bn ? localizedInt(staged, true) + QStringLiteral("টি ইউনিট গ্রহণ") : QStringLiteral("Receive ") + unitsText(staged, ""));
    }
    submit_->setEnabled(!busy_ && staged > 0);
  }

  // Checks first, then builds all records, then queues them in one call. Each check returns before
  // busy_ is set, so the form stays editable and keeps its text.
  void submit() {
    if (busy_) return;
    const bool bn = bn_;
    AppSnackBarMessenger &messenger = AppSnackBarMessenger::of(window());
    const ViraroziColors &colors = ViraroziColors::of(this);
    const QString notReady = trEnBn(bn, QStringLiteral("Workspace not ready."), QStringLiteral("ওয়ার্কস্পেস প্রস্তুত নয়।"));
    const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
    if (!workspace || workspace->slug.isEmpty()) {
      showAppSnackBarVia(messenger, colors, notReady);
      return;
    }
    if (anyPriceMissing()) {
      showAppSnackBarVia(messenger, colors,
                         trEnBn(bn, QStringLiteral("Enter a selling price for each variant you are stocking."),
                                QStringLiteral("যেসব ভ্যারিয়েন্টে ইউনিট আছে সেগুলোর বিক্রয় মূল্য দিন।")));
      return;
    }
    if (!canQueueProductUnits(container_)) {
      showAppSnackBarVia(messenger, colors, notReady);
      return;
    }
    const std::optional<qint64> cost = takaInputToPaisa(cost_->text());
    const std::optional<BranchContext> branch = container_.read(branchContextProvider);
    QList<std::pair<QString, Json>> records;
    for (const Product &variant : variants_) {
      const QStringList lines = linesFor(variant.id);
      if (lines.isEmpty()) continue;
      // Safe to dereference because anyPriceMissing() was false above for every variant with
      // lines, and nothing between the two can edit the fields.
      const qint64 price = *takaInputToPaisa(rows_.value(variant.id).price->text());
      // One record per line: two lines under one variant and one under another make three records.
      // Each repeats its variant's price and the shared cost, grade and branch, where these are
      // set.
      for (const QString &line : lines) {
        Json fields = Json::object();
        fields["model_id"] = variant.id.toStdString();
        // A record carries one of the two keys, picked for each line, so IMEIs and free serials
        // such as SN-A1B2C3D4 can be mixed under one variant.
        fields[isImeiLine(line) ? "imei" : "serial_no"] = line.toStdString();
        fields["selling_price_minor"] = price;
        if (cost) fields["cost_minor"] = *cost;
        if (grade_) fields["condition_grade"] = grade_->toStdString();
        if (branch && !branch->branchId.isEmpty()) fields["branch_id"] = branch->branchId.toStdString();
        Json payload = Json::object();
        // The UUID's 16 bytes become 32 hex digits, so an id has 36 characters with the prefix.
        // Ids are made anew on every submit, so a retry can't be matched to an earlier try by id;
        // the queueing has to be all or nothing.
        payload["product_unit_id"] = (QStringLiteral("pun_") + QString::fromLatin1(QUuid::createUuid().toRfc4122().toHex())).toStdString();
        payload["fields"] = std::move(fields);
        records.append({QStringLiteral("product_unit.new_receive"), std::move(payload)});
      }
    }
    // submit() returns at once while this flag is set, and refresh() greys out the inputs. Both
    // ways out below must clear it again.
    busy_ = true;
    refresh();
    // One transaction for every unit of the submit: a failure queues none, so a resubmit never doubles them.
    try {
      queueProductUnits(container_, records, workspace->slug);
    } catch (const std::exception &error) {
      // The form becomes usable again with all entered text in place, ready for another try.
      busy_ = false;
      refresh();
      showAppSnackBarVia(messenger, colors,
                         trEnBn(bn, QStringLiteral("Couldn't queue units ("), QStringLiteral("সারিবদ্ধ করা যায়নি (")) +
                             QString::fromUtf8(error.what()) + QLatin1Char(')'));
      return;
    }
    busy_ = false;
    const qint64 n = records.size();
    showAppSnackBarVia(messenger, colors,
                       bn ? localizedInt(n, true) + QStringLiteral("টি ইউনিট সারিবদ্ধ হয়েছে।") : unitsText(n, "") + QStringLiteral(" queued."));
    // Last on purpose: closing may take the sheet down, so no member should be used after this
    // call.
    close_();
  }

  ProviderContainer &container_;
  std::function<void()> close_;
  QString groupId_;
  bool bn_;
  bool busy_ = false;
  QVBoxLayout *column_ = nullptr;
  QWidget *body_ = nullptr;
  // Tells which kind of body is on screen; it has meaning only once body_ is set.
  bool bodyIsEmpty_ = true;
  QList<Product> variants_;
  // Keyed by product id, with one entry for each variant while the form is shown and none while
  // the notice is.
  QHash<QString, Row> rows_;
  // Preset, so a submit that never touches the chips still sends "brand_new" as the condition.
  std::optional<QString> grade_ = QStringLiteral("brand_new");
  QLineEdit *cost_ = nullptr;
  ConditionGradeChips *grades_ = nullptr;
  QLabel *warning_ = nullptr;
  // Null while the empty notice is shown, which refresh() takes as a sign to do nothing.
  QPushButton *submit_ = nullptr;
};

}  // namespace

// Cancel and Done both close the route with true, so the value says nothing about whether a
// conversion took place, and it is dropped here. The container is held by reference throughout and
// must outlive the returned task.
QCoro::Task<void> showBulkSerializeSheet(QWidget *screen, ProviderContainer &container) {
  ModalContentBuilder<bool> build = [&container](ModalRoute<bool> &route) -> QWidget * {
    return new BulkSerializeSheet(container, [&route] { route.close(true); }, route.context());
  };
  co_await showAppModalSheet<bool>(screen, std::move(build));
}

// The strings are taken by value because a coroutine keeps its own copy of such parameters across
// the wait, where a reference could dangle. The builder copies them once more and so doesn't
// depend on this frame.
QCoro::Task<void> showBulkVariantSerializeSheet(QWidget *context, ProviderContainer &container, QString displayName,
                                                QString variantGroupId) {
  ModalContentBuilder<bool> build = [&container, displayName, variantGroupId](ModalRoute<bool> &route) -> QWidget * {
    return new BulkVariantSerializeSheet(container, displayName, variantGroupId, [&route] { route.close(true); }, route.context());
  };
  AppModalSheetOptions options;
  // The form grows by one row per variant and has no scrolling of its own, so a large group relies
  // on this option to reach the submit button.
  options.scrollableContent = true;
  co_await showAppModalSheet<bool>(context, std::move(build), options);
}

}  // namespace tavro
