/*
 * Shows the lines of a receiving session as editable cards, adds to them from a scanner or the
 * camera, and queues them for sync. The lines live in the rapid receive controller: a scan or a
 * field edit goes to it, and its new state comes back through render(), which matches cards to
 * lines by line id. A USB scanner also types its code into whichever line field has the focus, so
 * the last keys are recorded and that typing is undone before the scan is handed on. Finalizing
 * sets a flag that render() reads to lock the buttons.
 */
#include "tavrolinde_mobile/src/screens/inventory/rapid_receive_screen_p.h"

#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/inventory_periphery_kit.h"
#include "tavrolinde_mobile/src/widgets/stock_entry_kit.h"
#include "tavrolinde_mobile/src/widgets/catalog_entry_sheets.h"
#include "tavrolinde_mobile/src/state/rapid_receive.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/no_expiry.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/expiry_picker_sheet.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QSet>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace rapid_receive_detail {

// At 100 paisa to the taka this caps an MRP at 10,000,000.00 taka.
constexpr qint64 kMrpMaxPaisa = 1'000'000'000;
// Must cover a whole scanner burst, one record for each key pressed plus the closing Enter: a
// 13-digit code needs 14. With 96 records the longest code undoBurst() can match has 95
// characters.
constexpr int kKeysKept = 96;

// The text of an MRP field for an amount in paisa: empty unless above 0, else taka with two decimals.
QString mrpTakaText(std::optional<qint64> paisa) {
  // 12550 paisa gives "125.50" and 5 paisa gives "0.05", the remainder being padded to two digits.
  // Zero and negative amounts give an empty field, which mrpResult() reads as no MRP.
  if (!paisa || *paisa <= 0) return QString();
  return QStringLiteral("%1.%2").arg(*paisa / 100).arg(*paisa % 100, 2, 10, QLatin1Char('0'));
}

// None for an empty field, else the validator's verdict: an amount or an error text.
std::optional<PaisaValidationResult> mrpResult(const QString &text, bool bn) {
  // None has to stay distinct from an error, because the MRP is optional: an emptied field clears
  // the amount, while a zero or an unreadable text is reported to the user.
  if (text.trimmed().isEmpty()) return std::nullopt;
  MoneyTakaOptions options;
  options.isBn = bn;
  options.requirePositive = true;
  options.maxPaisa = kMrpMaxPaisa;
  return validateMoneyTaka(text, options);
}

// Words a count for the kind of shop: item words for a gadget shop, batch words otherwise. English
// has a singular for exactly 1, so 0 takes the plural; Bengali has one form for every count. Each
// text passed in must hold a %1 for the number.
QString countedText(qint64 n, bool gadget, bool bn, const char *batchOne, const char *batchMany, const char *itemOne,
                    const char *itemMany, const char *bnBatch, const char *bnItem) {
  const bool one = n == 1;
  const QString en = QString::fromUtf8(gadget ? (one ? itemOne : itemMany) : (one ? batchOne : batchMany));
  return trEnBn(bn, en, QString::fromUtf8(gadget ? bnItem : bnBatch)).arg(localizedInt(n, bn));
}

// The card of one line. It holds no controller: what the user types or taps leaves through
// Actions, and the resulting line comes back through present(). The expiry and MRP parts exist
// only when the constructor is asked for them, so their pointers may be null.
class LineTile final : public TonePanel {
 public:
  // The tile calls these without checking them, and calling an empty std::function throws, so each
  // one whose control is built must be set.
  struct Actions {
    std::function<void(const QString &)> batchChanged;
    std::function<void(const QString &)> qtyChanged;
    std::function<void(const QString &)> mrpChanged;
    std::function<void()> pickExpiry;
    std::function<void()> remove;
    std::function<void()> resolve;
  };

  // Builds the controls first and fills them at the end: the fixed texts by running told_, the
  // parts that depend on the line by present(). The line id goes into the object names, and
  // undoBurst() later tells the fields apart by those names.
  LineTile(const RapidReceiveLine &line, bool pharmacy, bool hasExpiry, bool bn, Actions actions, QWidget *parent)
      : TonePanel(ColorToken::surface, ColorToken::border, 12, parent), line_(line), bn_(bn) {
    const QString id = line.lineId;
    setObjectName(QStringLiteral("rapid-receive-line-") + id);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 8, 12);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    name_ = new LineCappedLabel(1, ColorToken::fg, this);
    name_->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
    titles->addWidget(name_);
    QLabel *barcode = peripheryLabel(QString(), ColorToken::fgMuted, this);
    // The code is copied in once, and present() does not touch this label, so a tile's barcode is
    // fixed for its lifetime.
    told([barcode, code = line.barcode](bool bengali) {
      barcode->setText(trEnBn(bengali, QStringLiteral("Barcode %1"), QStringLiteral("বারকোড %1")).arg(code));
    });
    titles->addWidget(barcode);
    resolve_ = new QPushButton(this);
    told([resolve = resolve_](bool bengali) { resolve->setText(trEnBn(bengali, QStringLiteral("Tap to resolve"), QStringLiteral("মেলাতে চাপুন"))); });
    resolve_->setObjectName(QStringLiteral("rapid-receive-line-resolve-") + id);
    resolve_->setProperty("variant", QStringLiteral("text"));
    // The callback is copied into the connection because `actions` is a constructor parameter and
    // is gone once the constructor returns.
    connect(resolve_, &QPushButton::clicked, this, [fn = actions.resolve] { fn(); });
    titles->addWidget(resolve_, 0, Qt::AlignLeft);
    header->addLayout(titles, 1);
    auto *remove = new QToolButton(this);
    remove->setObjectName(QStringLiteral("rapid-receive-line-remove-") + id);
    remove->setIcon(themedIcon(QStringLiteral("trash"), ColorToken::danger, this));
    remove->setAutoRaise(true);
    told([remove](bool bengali) { remove->setToolTip(trEnBn(bengali, QStringLiteral("Remove"), QStringLiteral("সরান"))); });
    connect(remove, &QToolButton::clicked, this, [fn = actions.remove] { fn(); });
    header->addWidget(remove, 0, Qt::AlignTop);
    column->addLayout(header);

    auto *fields = new QHBoxLayout;
    fields->setSpacing(10);
    batch_ = stockEntryInput(QStringLiteral("rapid-receive-line-batch-") + id, this);
    batch_->setText(line.batchNo);
    batch_->setInputMethodHints(Qt::ImhPreferUppercase);
    // textEdited fires for the user's edits but not for setText(), so a rewrite by syncFields() is
    // not sent back to the controller as an edit.
    connect(batch_, &QLineEdit::textEdited, this, [fn = actions.batchChanged](const QString &text) { fn(text); });
    fields->addWidget(labelled("Batch no.", "ব্যাচ নং", batch_, this), 3, Qt::AlignBottom);
    qty_ = stockEntryInput(QStringLiteral("rapid-receive-line-qty-") + id, this);
    // A point only for goods received by the kilogram or litre ("12.5" kg).
    installTextInputFilter(qty_, TextInputFilterRule{[this](QChar c) { return (c >= u'0' && c <= u'9') || (c == u'.' && weightDecimals()); }, 7});
    qty_->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(qty_, &QLineEdit::textEdited, this, [fn = actions.qtyChanged](const QString &text) { fn(text); });
    QWidget *qtyBox = stockEntryLabelled(QString(), qty_, this);
    // Kept apart from told_, since this caption also names the line's unit and present() writes
    // it.
    qtyCaption_ = qtyBox->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    // A caption that wraps (a long unit in a narrow tile) keeps the two fields on one line.
    fields->addWidget(qtyBox, 1, Qt::AlignBottom);
    column->addLayout(fields);

    if (hasExpiry) {
      expiry_ = stockEntryDateButton(QStringLiteral("rapid-receive-line-expiry-") + id, this);
      connect(expiry_, &QPushButton::clicked, this, [fn = actions.pickExpiry] { fn(); });
      column->addWidget(labelled("Expiry date", "মেয়াদোত্তীর্ণের তারিখ", expiry_, this));
    }
    if (pharmacy) {
      mrp_ = stockEntryInput(QStringLiteral("rapid-receive-line-mrp-") + id, this);
      installTextInputFilter(mrp_, priceInputRule());
      mrp_->setPlaceholderText(QString());
      mrp_->setText(mrpTakaText(line.mrpMinor));
      // The currency symbol is a label lying inside the field. The left text margin is its width
      // plus 6, so the typed amount starts clear of it.
      auto *prefix = new QLabel(sessionCurrencySymbol(true) + QLatin1Char(' '), mrp_);
      prefix->setTextFormat(Qt::PlainText);
      bindLabelColor(prefix, ColorToken::fgMuted);
      mrp_->setTextMargins(prefix->sizeHint().width() + 6, 0, 0, 0);
      prefix->move(8, 9);
      mrpError_ = peripheryLabel(QString(), ColorToken::dangerStrong, this);
      mrpError_->setObjectName(QStringLiteral("rapid-receive-line-mrp-error-") + id);
      mrpError_->hide();
      // The error follows textChanged, so it is also right after undoBurst() puts an old text back
      // with setText(). The controller is told through textEdited, which reports the user's typing
      // alone.
      connect(mrp_, &QLineEdit::textChanged, this, [this] { showMrpError(); });
      connect(mrp_, &QLineEdit::textEdited, this, [fn = actions.mrpChanged](const QString &text) { fn(text); });
      auto *mrpBox = new QWidget(this);
      auto *mrpColumn = new QVBoxLayout(mrpBox);
      mrpColumn->setContentsMargins(0, 0, 0, 0);
      mrpColumn->setSpacing(3);
      mrpColumn->addWidget(labelled("MRP (from pack/invoice, optional)", "এমআরপি (প্যাক/চালান থেকে, ঐচ্ছিক)", mrp_, mrpBox));
      mrpColumn->addWidget(mrpError_);
      column->addWidget(mrpBox);
      // The starting text was set before the signals were connected, so it has to be checked by
      // hand once.
      showMrpError();
    }
    for (const auto &put : told_) put(bn);
    // Forced, because line_ was already initialised from this same line: an ordinary call would
    // find no change and leave the quantity field empty.
    present(line, true);
  }

  // Puts every text of the tile again, in Bengali or in English; the fields keep what was typed.
  void tellAgain(bool bengali) {
    // Set before anything else here, because showMrpError() and present() take their language from
    // it. present() gets the tile's own line without force, so it finds no change and leaves the
    // typed fields alone.
    bn_ = bengali;
    for (const auto &put : told_) put(bengali);
    if (mrp_) showMrpError();
    present(line_);
  }

  QLineEdit *batchField() const { return batch_; }
  QLineEdit *qtyField() const { return qty_; }
  QLineEdit *mrpField() const { return mrp_; }

  // The stock units a typed quantity stands for: whole pieces, or a weighed product's weight in the
  // thousandths its stock counts ("12.5" kg is 12500); none for a text that is neither.
  std::optional<qint64> quantityOf(const QString &text) const {
    if (weighedUnit_) return weightMilliFromText(text.trimmed(), *weighedUnit_);
    bool ok = false;
    // An empty text does not parse and gives none, which the caller treats as no edit. A zero does
    // parse and is passed on.
    const qint64 qty = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(qty) : std::nullopt;
  }

  // Shows the line; the batch and quantity fields are rewritten only where they differ from it, and
  // only when the line changed (or `force`), so a field being cleared is not refilled by another line's edit.
  void present(const RapidReceiveLine &line, bool force = false) {
    // Compared before line_ is overwritten on the next line; afterwards the two would always be
    // equal.
    const bool changed = force || !(line == line_);
    line_ = line;
    // Worked out anew each time, since resolving an unknown barcode gives the line a product and
    // perhaps a weighed one. It must come before the caption and syncFields(), which both read it.
    weighedUnit_ = line.product ? weighedUnitFor(line.product->soldBy, line.product->weightUom) : std::nullopt;
    // Stock is counted in the product's base unit: the caption says which, so 200 of Napa reads as tablets.
    const QString unit = weighedUnit_ ? *weighedUnit_ : line.product ? uomWordLocalized(trimText(line.product->uom), bn_) : QString();
    qtyCaption_->setText(trEnBn(bn_, QStringLiteral("Qty"), QStringLiteral("পরিমাণ")) +
                         (unit.isEmpty() ? QString() : QStringLiteral(" (") + unit + QLatin1Char(')')));
    name_->setText(line.product ? line.product->name : trEnBn(bn_, QStringLiteral("Unknown product"), QStringLiteral("অজানা পণ্য")));
    name_->setColor(line.product ? ColorToken::fg : ColorToken::dangerStrong);
    resolve_->setVisible(!line.product);
    if (changed) syncFields();
    if (expiry_) {
      QString value;
      // A line without a date and one holding the no-expiry marker both leave the value empty, so
      // the marker is not shown as if it were a real day.
      if (line.expiryDate && !isNoExpiryDate(line.expiryDate)) {
        DhakaDateOptions options;
        options.locale = locale();
        options.pattern = QStringLiteral("yMMMd");
        value = formatDhakaDate(*line.expiryDate, options);
      }
      setStockEntryDateButton(expiry_, value, trEnBn(bn_, QStringLiteral("Tap to pick"), QStringLiteral("বাছাই করতে চাপুন")),
                              ColorToken::dangerStrong);
    }
  }

  void syncFields() {
    // setText() moves the cursor to the end and drops the field's undo history, so it is called
    // only when the text really differs.
    if (batch_->text() != line_.batchNo) batch_->setText(line_.batchNo);
    // A weight being typed ("12.") stays as long as it reads as the line's quantity.
    if (quantityOf(qty_->text()) == std::optional<qint64>(line_.qty)) return;
    // An empty text never equals the line's quantity, so a call that gets this far refills it. A
    // field being cleared stays empty because the qtyChanged callback returns before it calls
    // syncFields().
    qty_->setText(weighedUnit_ ? formatWeightMilli(line_.qty, *weighedUnit_, false) : QString::number(line_.qty));
  }

 private:
  // Must not be called on a tile without an MRP field, since it uses mrp_ and mrpError_ unchecked;
  // tellAgain() tests mrp_ first.
  void showMrpError() {
    const std::optional<PaisaValidationResult> result = mrpResult(mrp_->text(), bn_);
    const QString error = result && result->error ? *result->error : QString();
    mrpError_->setText(error);
    mrpError_->setVisible(!error.isEmpty());
  }

  // Registers a text without setting it: the constructor runs the whole list once and tellAgain()
  // runs it again. The functions hold plain pointers to widgets, so those must be children that
  // live as long as the tile.
  void told(std::function<void(bool bengali)> put) { told_.append(std::move(put)); }
  // The field with its caption above it, the caption told in both languages.
  QWidget *labelled(const char *en, const char *bn, QWidget *field, QWidget *parent) {
    QWidget *box = stockEntryLabelled(QString(), field, parent);
    // Only the pointers en and bn are captured, not the characters, so the arguments must be
    // string literals or otherwise outlive the tile.
    told([caption = box->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly), en, bn](bool bengali) {
      caption->setText(trEnBn(bengali, QString::fromUtf8(en), QString::fromUtf8(bn)));
    });
    return box;
  }

  QList<std::function<void(bool bengali)>> told_;
  // The line as last shown, against which present() decides whether the fields need rewriting.
  RapidReceiveLine line_;
  bool bn_;
  LineCappedLabel *name_ = nullptr;
  QPushButton *resolve_ = nullptr;
  QLineEdit *batch_ = nullptr;
  bool weightDecimals() const { return weighedUnit_ && weightTakesDecimals(*weighedUnit_); }

  std::optional<QString> weighedUnit_;  // the unit a weighed product's stock counts thousandths of
  QLineEdit *qty_ = nullptr;
  QLabel *qtyCaption_ = nullptr;
  // Null where the shop has no expiry dates.
  QPushButton *expiry_ = nullptr;
  // Null outside a pharmacy, together with mrpError_.
  QLineEdit *mrp_ = nullptr;
  QLabel *mrpError_ = nullptr;
};

}  // namespace rapid_receive_detail

namespace rrd = rapid_receive_detail;

// One key that reached a line field, with the field's text and the line as they were before it.
struct RapidReceiveScreen::KeyRecord {
  // Guarded, because the line and its tile may be deleted while the record is still kept; it then
  // reads as null.
  QPointer<QLineEdit> field;
  QString lineId;
  int key = 0;
  // What the key press stood for, empty for a key such as Shift. undoBurst() joins these, so it
  // compares what was pressed and not what the field accepted.
  QString text;
  // Taken before the field handles the key, so the first record of a burst holds the text to go
  // back to.
  QString textBefore;
  RapidReceiveLine lineBefore;
};

RapidReceiveScreen::RapidReceiveScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("rapid-receive-screen"));
  bengali_ = isBengaliContext(parent ? parent : this);
  // These shop settings are read once. render() passes them to each new tile, so a change reaches
  // a screen opened afterwards and not this one.
  gadget_ = container_.read(isGadgetProvider);
  hasExpiry_ = container_.read(hasExpiryProvider);
  pharmacy_ = !container_.read(isNonViraroziProvider);
  const bool bn = bengali_;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  QToolButton *back = peripheryBackButton(router_, QStringLiteral("rapid-receive-back"), this);
  // Each fixed text with its words in both languages, set now and again when the language is switched.
  TwoLanguageTexts words(bn);
  // Captures words by reference, which is fine while the constructor runs; the locale watcher
  // below takes its own copy.
  const auto labelled = [&words](QLabel *label, const char *en, const char *bengali) {
    words.text(label, en, bengali);
  };
  discard_ = new QPushButton(themedIcon(QStringLiteral("trash"), ColorToken::danger, this), QString(), this);
  words.say([discard = discard_](const QString &text) {
    discard->setText(text);
    discard->setToolTip(text);
  }, "Discard all", "সব বাদ দিন");
  discard_->setObjectName(QStringLiteral("rapid-receive-discard"));
  discard_->setProperty("variant", QStringLiteral("text"));
  connect(discard_, &QPushButton::clicked, this, [this] {
    if (!finalizing_) container_.notifier(rapidReceiveControllerProvider).clear();
  });
  auto *pageHeader = new BusinessPageHeader(QString(), QString(), {discard_}, back, this);
  labelled(pageHeader->titleLabel(), "Rapid receive", "দ্রুত গ্রহণ");
  outer->addWidget(pageHeader);

  QVBoxLayout *column = nullptr;
  QScrollArea *scroll = peripheryScrollColumn(this, column, 820);
  column->setContentsMargins(16, 12, 16, 16);
  column->setSpacing(12);
  // Without a camera scanNow_ is never created and stays null, which render() allows for.
  const bool camera = container_.read(posHardwareProvider)->capabilities().cameraScanner;
  auto *panel = new TonePanel(ColorToken::accentSubtle, ColorToken::accent, 12, scroll);
  panel->setObjectName(QStringLiteral("rapid-receive-scanner-panel"));
  auto *panelColumn = new QVBoxLayout(panel);
  panelColumn->setContentsMargins(14, 12, 14, 12);
  panelColumn->setSpacing(6);
  panelTitle_ = peripheryLabel(QString(), ColorToken::accentStrong, panel, 600, 2);
  if (!camera) {
    labelled(panelTitle_, "Ready for scanner input", "স্ক্যানারের জন্য প্রস্তুত");
  } else if (gadget_) {
    labelled(panelTitle_, "Scan each item", "প্রতিটি পণ্য স্ক্যান করুন");
  } else {
    labelled(panelTitle_, "Scan each batch", "প্রতিটি ব্যাচ স্ক্যান করুন");
  }
  panelColumn->addWidget(panelTitle_);
  panelHint_ = peripheryLabel(QString(), ColorToken::fgMuted, panel);
  if (camera) {
    labelled(panelHint_, "Tap below to open the camera, or use a USB scanner.", "ক্যামেরা খুলতে নিচে চাপুন, অথবা ইউএসবি স্ক্যানার ব্যবহার করুন।");
  } else {
    labelled(panelHint_, "USB scanner emits straight into the list below.", "ইউএসবি স্ক্যানার সরাসরি নিচের তালিকায় যোগ করে।");
  }
  panelColumn->addWidget(panelHint_);
  if (camera) {
    scanNow_ = new QPushButton(themedIcon(QStringLiteral("upc-scan"), ColorToken::accentFg, panel), QString(), panel);
    words.say([scan = scanNow_](const QString &text) { scan->setText(text); }, "Scan now", "এখন স্ক্যান করুন");
    scanNow_->setObjectName(QStringLiteral("rapid-receive-scan-now"));
    scanNow_->setProperty("variant", QStringLiteral("filled"));
    const QPointer<RapidReceiveScreen> self(this);
    connect(scanNow_, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->onTapScan(), QStringLiteral("rapid-receive-scan-now"));
    });
    panelColumn->addWidget(scanNow_, 0, Qt::AlignLeft);
  }
  count_ = peripheryLabel(QString(), ColorToken::accentStrong, panel, 600);
  count_->setObjectName(QStringLiteral("rapid-receive-count"));
  panelColumn->addWidget(count_);
  column->addWidget(panel);

  QLabel *empty = peripheryLabel(QString(), ColorToken::fgMuted, scroll);
  if (gadget_) {
    labelled(empty, "Scanned items will appear here.", "স্ক্যান করা পণ্য এখানে দেখা যাবে।");
  } else {
    labelled(empty, "Scanned batches will appear here.", "স্ক্যান করা ব্যাচ এখানে দেখা যাবে।");
  }
  empty_ = empty;
  empty_->setObjectName(QStringLiteral("rapid-receive-empty"));
  static_cast<QLabel *>(empty_)->setAlignment(Qt::AlignCenter);
  empty_->setMinimumHeight(120);
  column->addWidget(empty_);
  linesBox_ = new QWidget(scroll);
  linesColumn_ = new QVBoxLayout(linesBox_);
  linesColumn_->setContentsMargins(0, 0, 0, 0);
  linesColumn_->setSpacing(8);
  column->addWidget(linesBox_);
  column->addStretch(1);
  outer->addWidget(scroll, 1);

  auto *bar = new QHBoxLayout;
  bar->setContentsMargins(16, 8, 16, 16);
  finalize_ = new QPushButton(this);
  finalize_->setObjectName(QStringLiteral("rapid-receive-finalize"));
  finalize_->setProperty("variant", QStringLiteral("filled"));
  finalize_->setMinimumHeight(48);
  auto *inside = new QHBoxLayout(finalize_);
  inside->setContentsMargins(16, 0, 16, 0);
  spinner_ = new ButtonSpinner(18, std::nullopt, finalize_);
  spinner_->hide();
  inside->addStretch(1);
  inside->addWidget(spinner_);
  inside->addStretch(1);
  connect(finalize_, &QPushButton::clicked, this, [this] { onTapFinalize(); });
  bar->addWidget(finalize_);
  outer->addLayout(bar);

  // Placed after the widgets above because render() uses them unchecked. From here on a change
  // made through the controller reaches the screen by this path, so the edit callbacks need not
  // redraw anything themselves.
  watch(this, container_, rapidReceiveControllerProvider, [this](const QList<RapidReceiveLine> &lines) { render(lines); });
  // A language switched while the session is open: its words and lines turn to it with every field as
  // typed, where the list was scrolled.
  watchLocale(this, [this, words, scroll] {
    // `words` was copied into this lambda when it was made, so a text added to the list after this
    // point would not turn with the language.
    bengali_ = isBengaliContext(this);
    words.tellAgain(bengali_);
    // Read before the tiles are retold, as words of another length can change their heights and
    // move the content under the viewport. It is restored once render() has finished.
    const int place = scrollPlaceOf(scroll);
    for (rrd::LineTile *tile : std::as_const(tiles_)) tile->tellAgain(bengali_);
    render(container_.notifier(rapidReceiveControllerProvider).state());
    restoreScrollPlace(scroll, place);
  });
  const QPointer<RapidReceiveScreen> self(this);
  // Scanning starts on the next turn of the event loop, after the constructor has returned.
  QTimer::singleShot(0, this, [self] {
    if (self) self->subscribe();
  });
}

// KeyRecord is only declared in the header and completed in this file, so the code that destroys
// the records is placed here.
RapidReceiveScreen::~RapidReceiveScreen() = default;

// The flag keeps a second call from connecting again, which would hand each scan to handleScan()
// twice. The connection is made before init(), so a code arriving during start-up is not missed.
void RapidReceiveScreen::subscribe() {
  if (subscribed_) return;
  subscribed_ = true;
  const std::shared_ptr<PosHardware> hardware = container_.read(posHardwareProvider);
  connect(&hardware->scanStream(), &ScanCodeStream::scanned, this, [this](const QString &code) { handleScan(code); });
  fireAndForget(hardware->init(), QStringLiteral("rapid-receive-hardware-init"));
}

// The order matters: undoBurst() writes back the line as it was before the burst, so running it
// after onScan() would overwrite whatever the scan had changed on that line.
void RapidReceiveScreen::handleScan(const QString &code) {
  undoBurst(code);
  container_.notifier(rapidReceiveControllerProvider).onScan(code);
}

// Goes straight to onScan() without undoBurst(), since the code is returned by scanOnce() and not
// received through the scan stream.
QCoro::Task<void> RapidReceiveScreen::onTapScan() {
  QPointer<RapidReceiveScreen> self(this);
  const std::shared_ptr<PosHardware> hardware = container_.read(posHardwareProvider);
  const std::optional<QString> code = co_await hardware->scanOnce(this);
  // The screen may have been closed while the scan was waiting, so self is tested before any
  // member is used. No code or an empty one adds nothing.
  if (!self || !code || code->isEmpty()) co_return;
  container_.notifier(rapidReceiveControllerProvider).onScan(*code);
}

// The property ties the field to its line, and eventFilter() ignores fields that lack it. A null
// field is accepted because mrpField() is null outside a pharmacy.
void RapidReceiveScreen::watchField(QLineEdit *field, const QString &lineId) {
  if (!field) return;
  field->setProperty("rapidReceiveLineId", lineId);
  field->installEventFilter(this);
}

// Sees each key before the field does, which is what makes the recorded text and line the state
// before that key. The event is passed on to the base class, so typing works as usual.
bool RapidReceiveScreen::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    auto *field = qobject_cast<QLineEdit *>(watched);
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString lineId = field ? field->property("rapidReceiveLineId").toString() : QString();
    if (field && !lineId.isEmpty()) {
      const QList<RapidReceiveLine> &lines = container_.notifier(rapidReceiveControllerProvider).state();
      const auto line = std::find_if(lines.begin(), lines.end(), [&](const RapidReceiveLine &l) { return l.lineId == lineId; });
      if (line != lines.end()) {
        keys_.append(KeyRecord{field, lineId, key->key(), key->text(), field->text(), *line});
        // Drops the oldest record, as undoBurst() reads from the newest end.
        if (keys_.size() > rrd::kKeysKept) keys_.removeFirst();
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Takes back what a scanner typed into a line field. With "A1" in a batch field, a scan of 890
// leaves the records 8, 9, 0 and Enter. Walking back from Enter builds "0", "90", "890", which
// equals the code, so the field returns to the "A1" stored with the 8 and the line to its old
// batch number.
void RapidReceiveScreen::undoBurst(const QString &code) {
  // The burst is the code's characters and the Enter that closed it, the last keys the field received.
  if (keys_.isEmpty() || code.isEmpty()) return;
  const KeyRecord &enter = keys_.last();
  // Without a closing Enter the last keys are not a finished burst, and both the field and the
  // records are left as they are.
  if (enter.key != Qt::Key_Return && enter.key != Qt::Key_Enter) return;
  QString typed;
  qsizetype first = keys_.size() - 1;
  while (first > 0 && typed.size() < code.size()) {
    const KeyRecord &record = keys_[first - 1];
    // A burst goes into one field, so a key from another field ends the walk and the shorter text
    // then fails the comparison.
    if (record.field != enter.field) break;
    typed.prepend(record.text);
    --first;
  }
  // Hand-typed keys or a field deleted in the meantime end here with nothing changed. The records
  // are dropped so that they cannot be joined to a later scan.
  if (typed != code || !enter.field) {
    keys_.clear();
    return;
  }
  // Copied, because clear() destroys the record, and the `enter` reference is not usable after it
  // either.
  const KeyRecord start = keys_[first];
  keys_.clear();
  // setText() does not raise textEdited, so the controller hears nothing of this and is set back
  // separately below.
  start.field->setText(start.textBefore);
  RapidReceiveController &controller = container_.notifier(rapidReceiveControllerProvider);
  // The field is recognised by the object name LineTile gave it. A changed prefix there must be
  // changed here too, or the edit falls through to the MRP branch.
  const QString kind = start.field->objectName();
  if (kind.startsWith(QLatin1String("rapid-receive-line-batch-"))) {
    controller.editBatchNo(start.lineId, start.lineBefore.batchNo);
  } else if (kind.startsWith(QLatin1String("rapid-receive-line-qty-"))) {
    // The digits of the code had already reached the controller as quantities: 890 typed after a 2
    // makes 2890, and this puts the 2 back.
    controller.editQty(start.lineId, start.lineBefore.qty);
  } else {
    // The invalid flag goes back together with the amount, so a field that held an error before
    // the scan still counts as one.
    controller.editMrp(start.lineId, start.lineBefore.mrpMinor, start.lineBefore.mrpInvalid);
  }
}

// Brings the tiles into step with the lines: tiles without a line go first, known ones are updated
// in place, and new ones are added at the bottom. Keeping a tile keeps its focus, cursor and
// half-typed text. It also refreshes the counts and buttons, so it is called whenever finalizing_
// changes.
void RapidReceiveScreen::render(const QList<RapidReceiveLine> &lines) {
  const bool bn = bengali_;
  const QPointer<RapidReceiveScreen> self(this);
  QSet<QString> present;
  for (const RapidReceiveLine &line : lines) present.insert(line.lineId);
  for (auto it = tiles_.begin(); it != tiles_.end();) {
    if (present.contains(it.key())) {
      ++it;
      continue;
    }
    // The tile's parent is the wrapper made below, and deleting that takes the tile with it. It is
    // hidden at once but deleted later, because a signal from one of its children may still be on
    // the stack.
    QWidget *item = it.value()->parentWidget();
    item->hide();
    item->deleteLater();
    it = tiles_.erase(it);
  }
  for (const RapidReceiveLine &line : lines) {
    if (rrd::LineTile *tile = tiles_.value(line.lineId)) {
      tile->present(line);
      continue;
    }
    const QString id = line.lineId;
    // Fetches the controller on each use, so the callbacks hold no reference to one.
    const auto controller = [this]() -> RapidReceiveController & { return container_.notifier(rapidReceiveControllerProvider); };
    rrd::LineTile::Actions actions;
    actions.batchChanged = [controller, id](const QString &text) { controller().editBatchNo(id, text); };
    // A text that is no quantity, such as an empty field, leaves the stored quantity alone. The
    // tile is looked up again after editQty(), because that call can run render() and remove
    // tiles.
    actions.qtyChanged = [this, controller, id](const QString &text) {
      rrd::LineTile *tile = tiles_.value(id);
      const std::optional<qint64> qty = tile ? tile->quantityOf(text) : std::nullopt;
      if (!qty) return;
      controller().editQty(id, *qty);
      // A zero is stored as 1: show what was stored even when the line did not change.
      if ((tile = tiles_.value(id))) tile->syncFields();
    };
    // Three cases reach the controller: an empty field gives no amount and no flag, "125.50" gives
    // 12550 paisa and no flag, and a bad text gives no amount with the flag set. The flag is what
    // tells a bad text from an empty one.
    actions.mrpChanged = [this, controller, id](const QString &text) {
      const std::optional<PaisaValidationResult> result = rrd::mrpResult(text, bengali_);
      const bool invalid = result && result->error.has_value();
      controller().editMrp(id, result && !invalid ? result->paisa : std::nullopt, invalid);
    };
    actions.pickExpiry = [self, id] {
      if (!self) return;
      // The screen and the id are parameters and not captures: a coroutine copies its parameters
      // into its own frame, while the captures of this temporary lambda would be gone after the
      // first suspension.
      fireAndForget(
          [](QPointer<RapidReceiveScreen> screen, QString lineId) -> QCoro::Task<void> {
            // Looked up in the current state at the moment of the tap, not in the line the tile
            // was built from. It stays none for a missing date or the no-expiry marker.
            std::optional<QDate> initial;
            for (const RapidReceiveLine &l : screen->container_.notifier(rapidReceiveControllerProvider).state()) {
              if (l.lineId == lineId && l.expiryDate && !isNoExpiryDate(l.expiryDate)) initial = dhakaCalendarDay(*l.expiryDate);
            }
            const std::optional<QDate> picked = co_await showExpiryPickerSheet(screen, screen->container_, initial);
            // The screen may be gone by the time the sheet closes, and no picked day leaves the
            // line's expiry as it was.
            if (!screen || !picked) co_return;
            screen->container_.notifier(rapidReceiveControllerProvider).editExpiry(lineId, pickedExpiryInstant(*picked));
          }(self, id),
          QStringLiteral("rapid-receive-expiry"));
    };
    // Removing a line makes render() take down the tile whose button is being clicked, so it waits
    // until that click has been handled.
    actions.remove = [self, id] {
      QTimer::singleShot(0, self, [self, id] {
        if (self) self->container_.notifier(rapidReceiveControllerProvider).removeLine(id);
      });
    };
    // The barcode may be captured here because it does not change during the tile's life. Without
    // a chosen product the line stays unknown and keeps its resolve button.
    actions.resolve = [self, id, code = line.barcode] {
      if (!self) return;
      fireAndForget(
          [](QPointer<RapidReceiveScreen> screen, QString lineId, QString scanned) -> QCoro::Task<void> {
            const std::optional<Product> product = co_await showLearnBarcodeSheet(screen, screen->container_, scanned);
            if (!screen || !product) co_return;
            screen->container_.notifier(rapidReceiveControllerProvider).resolveLine(lineId, *product);
          }(self, id, code),
          QStringLiteral("rapid-receive-resolve"));
    };
    // The list item around the card.
    auto *item = new QWidget(linesBox_);
    // This wrapper is what render() hides and deletes when the line goes, so a tile must stay a
    // direct child of its own wrapper.
    item->setObjectName(QStringLiteral("rapid-receive-tile-") + id);
    auto *itemLayout = new QVBoxLayout(item);
    itemLayout->setContentsMargins(0, 0, 0, 0);
    auto *tile = new rrd::LineTile(line, pharmacy_, hasExpiry_, bn, std::move(actions), item);
    itemLayout->addWidget(tile);
    linesColumn_->addWidget(item);
    tiles_.insert(id, tile);
    watchField(tile->batchField(), id);
    watchField(tile->qtyField(), id);
    watchField(tile->mrpField(), id);
  }
  const qint64 n = lines.size();
  empty_->setVisible(n == 0);
  linesBox_->setVisible(n > 0);
  discard_->setVisible(n > 0);
  // The flag is read here and below but not watched, so setting it changes nothing on screen until
  // render() runs again.
  discard_->setEnabled(!finalizing_);
  count_->setVisible(n > 0);
  count_->setText(rrd::countedText(n, gadget_, bn, "%1 batch this session", "%1 batches this session", "%1 item this session",
                                  "%1 items this session", "এই সেশনে %1টি ব্যাচ", "এই সেশনে %1টি পণ্য"));
  if (scanNow_) scanNow_->setEnabled(!finalizing_);
  spinner_->setVisible(finalizing_);
  if (finalizing_) {
    finalize_->setText(trEnBn(bn, QStringLiteral("Finalizing…"), QStringLiteral("চূড়ান্ত হচ্ছে…")));
  } else if (n == 0) {
    finalize_->setText(trEnBn(bn, QStringLiteral("Finalize all"), QStringLiteral("সব চূড়ান্ত করুন")));
  } else {
    finalize_->setText(trEnBn(bn, QStringLiteral("Finalize all (%1)"), QStringLiteral("সব চূড়ান্ত করুন (%1)")).arg(localizedInt(n, bn)));
  }
  finalize_->setEnabled(n > 0 && !finalizing_);
}

// Runs from start to end within the click, as finalize() returns its outcome directly. The flag
// blocks a second finalize and a discard meanwhile, and any render() set off by the controller
// shows the busy state.
void RapidReceiveScreen::onTapFinalize() {
  if (finalizing_) return;
  const bool bn = bengali_;
  RapidReceiveController &controller = container_.notifier(rapidReceiveControllerProvider);
  finalizing_ = true;
  render(controller.state());
  const RapidReceiveOutcome outcome = controller.finalize();
  finalizing_ = false;
  // Unlocks the buttons on success and on rejection alike, and shows the lines the controller
  // holds now.
  render(controller.state());
  AppSnackBarMessenger &messenger = AppSnackBarMessenger::of(window());
  // The message uses the count carried by the outcome, not the number of lines left in the
  // controller.
  if (const auto *done = std::get_if<RapidReceiveFinalized>(&outcome)) {
    showAppSnackBarVia(messenger, ViraroziColors::of(this),
                       rrd::countedText(done->lineCount, gadget_, bn, "Queued %1 batch for sync.", "Queued %1 batches for sync.",
                                        "Queued %1 item for sync.", "Queued %1 items for sync.", "সিঙ্কের জন্য %1টি ব্যাচ সারিতে রাখা হয়েছে।",
                                        "সিঙ্কের জন্য %1টি পণ্য সারিতে রাখা হয়েছে।"));
    // Leaving may destroy this screen, so it waits until the click is over. The lambda holds the
    // router and nothing of the screen, and has the router as its context.
    QPointer<Router> router = router_;
    QTimer::singleShot(0, router, [router] {
      if (!router) return;
      // With no page to go back to, the inventory home is opened instead.
      if (router->canPop()) {
        router->pop();
      } else {
        router->go(QStringLiteral("/home/inventory"));
      }
    });
    return;
  }
  const RapidReceiveError &error = std::get<RapidReceiveRejected>(outcome).error;
  // An MRP error gets its own text, because it can point to the red message that showMrpError()
  // displays in the tile. Other kinds use the general wording.
  const QString text = error.kind() == RapidReceiveErrorKind::mrpValidationFailed
                           ? trEnBn(bn, QStringLiteral("One row has an invalid MRP — fix the red box or clear it, then finalize."),
                                    QStringLiteral("একটি সারির এমআরপি সঠিক নয় — লাল ঘরটি ঠিক করুন বা খালি করুন, তারপর চূড়ান্ত করুন।"))
                           : humanErrorText(ErrorValue(error), bn);
  showAppSnackBarVia(messenger, ViraroziColors::of(this), text);
}

}  // namespace tavro
