/*
 * Runs the page that stocks in many units of one serialized model, with a shared price, cost,
 * grade, attributes, warranty and supplier. The serials text is the source of the unit list:
 * refresh() parses it on each change to derive counts, warnings, the side pane and the save
 * button, and submit() parses it again to queue one record per parsed line. Scans come in on the
 * hardware's stream; keystrokes a scanner typed into the field are rolled back before the code is
 * appended. Construction makes the form, the pane and then the save bar, whose presence switches
 * refresh() on, and start() follows from the event loop.
 */
#include "tavrolinde_mobile/src/screens/inventory/serialized_intake_screen_p.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/pos/price_policy.h"
#include "tavrolinde_mobile/src/pos/suffix_warning.h"
#include "tavrolinde_mobile/src/pos/unit_field_payload.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/inventory_periphery_kit.h"
#include "tavrolinde_mobile/src/screens/inventory/serialized_intake/condition_grade_chips_p.h"
#include "tavrolinde_mobile/src/screens/inventory/serialized_intake/intake_summary_chips_p.h"
#include "tavrolinde_mobile/src/screens/inventory/serialized_intake/serialized_model_picker_sheet.h"
#include "tavrolinde_mobile/src/widgets/stock_entry_kit.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/serialized_intake.h"
#include "tavrolinde_mobile/src/util/gadget_region.h"
#include "tavrolinde_mobile/src/util/imei.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/gadget_region_dropdown.h"
#include "tavrolinde_mobile/src/widgets/gadget_suggest_field.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_save_bar.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/section_card.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"

#include <algorithm>

#include <QApplication>
#include <QByteArrayView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Page width in pixels from which the queue pane stands beside the form: at 900 it shows, at 899
// the chips inside the form take its place.
constexpr int kIntakeWideMin = 900;
// Bounds the key log that undoBurst() reads. The closing Enter takes one record, so at most 127
// earlier keys are left to match a typed code against.
constexpr int kIntakeKeysKept = 128;

// Whole part and remainder are printed apart, the remainder padded to two digits: 12345 gives
// 123.45 and 5 gives 0.05. Expects zero or more, as a negative amount would put a minus sign in
// both parts.
QString intakeTakaText(qint64 paisa) {
  return QStringLiteral("%1.%2").arg(paisa / 100).arg(paisa % 100, 2, 10, QLatin1Char('0'));
}

// A label key found in the table wins and is returned without a suffix. An unknown or absent key
// falls back to the definition's own label, with its unit in brackets when there is one: label
// Weight and suffix g give Weight (g).
QString intakeFieldLabel(const UnitFieldDef &def, bool bn) {
  static const QHash<QString, std::pair<QString, QString>> known{
      {QStringLiteral("serializedIntakeColorLabel"), {QStringLiteral("Color (optional)"), QStringLiteral("রঙ (ঐচ্ছিক)")}},
      {QStringLiteral("serializedIntakeStorageLabel"), {QStringLiteral("Storage (optional)"), QStringLiteral("স্টোরেজ (ঐচ্ছিক)")}},
      {QStringLiteral("serializedIntakeRamLabel"), {QStringLiteral("RAM (optional)"), QStringLiteral("র্যাম (ঐচ্ছিক)")}},
      {QStringLiteral("serializedIntakeRegionLabel"), {QStringLiteral("Region (optional)"), QStringLiteral("রিজিয়ন (ঐচ্ছিক)")}}};
  if (def.labelKey) {
    const auto it = known.constFind(*def.labelKey);
    if (it != known.constEnd()) return bn ? it->second : it->first;
  }
  QString label = bn ? def.labelBn : def.labelEn;
  const std::optional<QString> &unit = bn ? def.suffixBn : def.suffixEn;
  if (unit && !unit->isEmpty()) label += QStringLiteral(" (") + *unit + QLatin1Char(')');
  return label;
}

// The suggestions of a named attribute source; other sources suggest nothing.
QStringList intakeAxisOptions(const QString &source) {
  if (source == QLatin1String("color")) {
    return {QStringLiteral("Black"), QStringLiteral("White"), QStringLiteral("Blue"), QStringLiteral("Silver"),
            QStringLiteral("Gold"), QStringLiteral("Gray"), QStringLiteral("Green"), QStringLiteral("Red"),
            QStringLiteral("Purple"), QStringLiteral("Pink"), QStringLiteral("Titanium")};
  }
  if (source == QLatin1String("storage")) {
    return {QStringLiteral("64GB"), QStringLiteral("128GB"), QStringLiteral("256GB"), QStringLiteral("512GB"), QStringLiteral("1TB"),
            QStringLiteral("2TB")};
  }
  if (source == QLatin1String("ram")) {
    return {QStringLiteral("2GB"),  QStringLiteral("3GB"),  QStringLiteral("4GB"),  QStringLiteral("6GB"),
            QStringLiteral("8GB"),  QStringLiteral("12GB"), QStringLiteral("16GB"), QStringLiteral("24GB"),
            QStringLiteral("32GB"), QStringLiteral("48GB"), QStringLiteral("64GB"), QStringLiteral("128GB")};
  }
  return {};
}

QLabel *intakeMuted(const QString &text, QWidget *parent, ColorToken color = ColorToken::fgMuted) {
  QLabel *label = peripheryLabel(text, color, parent);
  label->setWordWrap(true);
  return label;
}

// The children stacked in one full-width column, so wrapped texts get the card's width and their height.
QWidget *intakeCardBody(const QList<QWidget *> &children, QWidget *parent) {
  auto *body = new QWidget(parent);
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  for (QWidget *child : children) column->addWidget(child);
  return body;
}

}  // namespace

// One key that reached the serials field, with the field's text and caret before it.
struct SerializedIntakeScreen::KeyRecord {
  // Compared with Return and Enter only, to tell whether a burst was closed.
  int key = 0;
  // The characters the key produced; empty for a bare modifier such as Shift, which therefore adds
  // nothing when a burst is put together.
  QString text;
  // The whole text of the field, not a difference, so that going back to any kept key is one
  // setPlainText().
  QString textBefore;
  int caretBefore = 0;
};

// For a shop that is not a gadget shop it stops after the notice, leaving saveBar_ unset.
// refresh() and tellAgain() take an unset save bar to mean that there is no form, so they must not
// be made to rely on gadget_ or on the form's widgets before that check.
SerializedIntakeScreen::SerializedIntakeScreen(ProviderContainer &container, Router *router, QString modelId, QString modelName,
                                               QWidget *parent)
    : QWidget(parent), container_(container), router_(router), modelId_(std::move(modelId)), modelName_(std::move(modelName)) {
  setObjectName(QStringLiteral("serialized-intake-screen"));
  bengali_ = isBengaliContext(parent ? parent : this);
  words_ = TwoLanguageTexts(bengali_);
  gadget_ = container_.read(isGadgetProvider);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *header = new BusinessPageHeader(QString(), QString(), {}, peripheryBackButton(router_, QStringLiteral("serialized-intake-back"), this),
                                        this);
  words_.say([header](const QString &text) { header->titleLabel()->setText(text); }, "Serialized stock-in", "সিরিয়ালযুক্ত স্টক এন্ট্রি");
  outer->addWidget(header);
  // A language switched while the page is open: its texts turn to it in place, nothing typed or chosen lost.
  watchLocale(this, [this] {
    // A locale notice that leaves the language as it was must not rebuild anything; bengali_ is
    // set before tellAgain(), which reads it for the parts it makes.
    if (isBengaliContext(this) == bengali_) return;
    bengali_ = isBengaliContext(this);
    tellAgain();
  });
  // The page ends here for other shops: start() is never scheduled, so no scan is listened for and
  // a preset model is not looked up.
  if (!gadget_) {
    notGadget_ = notGadgetNotice();
    outer->addWidget(notGadget_, 1);
    return;
  }
  auto *body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  body->addWidget(buildForm(), 3);

  // Painted in its token, so it follows the theme (a palette role kept the light ground under a dark page).
  pane_ = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 0, this);
  pane_->setObjectName(QStringLiteral("serialized-intake-queue-pane"));
  auto *paneColumn = new QVBoxLayout(pane_);
  paneColumn->setContentsMargins(16, 16, 16, 16);
  paneColumn->setSpacing(10);
  QLabel *paneTitle = peripheryLabel(QString(), ColorToken::fg, pane_, 600, 1);
  words_.text(paneTitle, "Scanned units", "স্ক্যান করা ইউনিট");
  paneColumn->addWidget(paneTitle);
  // A second set of chips besides the one in the form. refresh() gives both the same counts, and
  // the width decides which of the two is seen.
  paneChips_ = new IntakeSummaryChips(bengali_, QStringLiteral("serialized-intake-queue-chip-"), pane_);
  paneColumn->addWidget(paneChips_);
  paneEmpty_ = nothingScannedNotice();
  paneColumn->addWidget(paneEmpty_, 1);
  paneList_ = new QListWidget(pane_);
  paneList_->setObjectName(QStringLiteral("serialized-intake-queue-list"));
  paneList_->setSelectionMode(QAbstractItemView::NoSelection);
  // A click on the list leaves the focus where it was, so a scanner that types keeps typing into
  // the serials field.
  paneList_->setFocusPolicy(Qt::NoFocus);
  // Holds because each row is a single line in one font; the view may then measure one row instead
  // of all of them, which counts with long lists.
  paneList_->setUniformItemSizes(true);
  QFont mono = paneList_->font();
  mono.setStyleHint(QFont::Monospace);
  // The Bengali family comes last, to supply the digits and tags that the monospaced families have
  // no glyphs for.
  mono.setFamilies({QStringLiteral("Noto Sans Mono"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Bengali")});
  paneList_->setFont(mono);
  paneColumn->addWidget(paneList_, 1);
  body->addWidget(pane_, 2);
  outer->addLayout(body, 1);

  // Made after the form and the pane on purpose. Until it exists refresh() returns at once, so a
  // signal from a field still being set up cannot reach widgets that are not there yet; the call
  // below then fills everything for the first time.
  saveBar_ = new AppSaveBar({}, this);
  outer->addWidget(saveBar_);
  refresh();
  const QPointer<SerializedIntakeScreen> self(this);
  // Waits for the event loop so that the constructor has returned before providers are watched and
  // scans are connected. With the page as context, the call is dropped if the page is destroyed
  // first.
  QTimer::singleShot(0, this, [self] {
    if (self) self->start();
  });
}

// The texts are fixed when the notice is made, not registered with words_, so tellAgain() replaces
// the whole widget on a language switch.
QWidget *SerializedIntakeScreen::notGadgetNotice() {
  const bool bn = bengali_;
  EmptyState::Setup setup;
  setup.icon = QStringLiteral("upc-scan");
  setup.title = trEnBn(bn, QStringLiteral("Gadget feature"), QStringLiteral("গ্যাজেট ফিচার"));
  setup.message = trEnBn(bn, QStringLiteral("Capturing IMEI / serial numbers when stocking new devices is available for electronics shops."),
                         QStringLiteral("নতুন ডিভাইস স্টক করার সময় আইএমইআই / সিরিয়াল ধরা ইলেকট্রনিক্স দোকানের জন্য।"));
  auto *empty = new EmptyState(setup, this);
  empty->setObjectName(QStringLiteral("serialized-intake-not-gadget"));
  return empty;
}

// Needs pane_ to exist, as the notice is made its child. Like the other notice it keeps the
// language it was made in and is replaced by tellAgain().
QWidget *SerializedIntakeScreen::nothingScannedNotice() {
  const bool bn = bengali_;
  EmptyState::Setup setup;
  setup.icon = QStringLiteral("upc-scan");
  setup.title = trEnBn(bn, QStringLiteral("Nothing scanned yet"), QStringLiteral("কিছু স্ক্যান করা হয়নি"));
  setup.message = trEnBn(bn, QStringLiteral("Scan or type serials — they appear here."),
                         QStringLiteral("সিরিয়াল / IMEI স্ক্যান বা টাইপ করুন — এখানে দেখা যাবে।"));
  auto *empty = new EmptyState(setup, pane_);
  empty->setObjectName(QStringLiteral("serialized-intake-queue-empty"));
  return empty;
}

// The labelled box is made with an empty caption, and the caption's text goes through words_ so
// that it follows the language. Only direct children are searched, so a label inside the field
// itself is not mistaken for the caption.
QWidget *SerializedIntakeScreen::captioned(const char *en, const char *bn, QWidget *field, QWidget *parent) {
  QWidget *box = stockEntryLabelled(QString(), field, parent);
  QLabel *caption = box->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
  const bool priced = QByteArrayView(en).contains("%1");
  // The currency symbol is looked up each time the text is told, with the bengali_ of that moment.
  // A caption such as Cost (%1, optional) therefore changes its symbol along with its words.
  words_.say([this, caption, priced](const QString &text) { caption->setText(priced ? text.arg(sessionCurrencySymbol(bengali_)) : text); }, en,
             bn);
  return box;
}

// The chosen grade lives in grade_, not in the chips: the callback stores it and refresh() sets it
// back on whichever chips are current. That is why chips made anew on a language switch still show
// the choice.
ConditionGradeChips *SerializedIntakeScreen::gradeChips(QWidget *parent) {
  return new ConditionGradeChips(QStringLiteral("serialized-intake-grade-"), [this](std::optional<QString> grade) {
    grade_ = std::move(grade);
    refresh();
  }, parent);
}

// The title is left empty here and written through words_, so that a language switch changes it
// without making the card again.
SectionCard *SerializedIntakeScreen::titledCard(QWidget *body, const char *en, const char *bn, QWidget *parent) {
  SectionCardOptions options;
  options.title = QString();
  auto *card = new SectionCard(body, options, parent);
  words_.text(card->titleLabel(), en, bn);
  return card;
}

// Expects bengali_ to hold the new language already. Registered texts change first, then the parts
// that fixed their language at creation are replaced, and refresh() comes last because the new
// chips carry neither grade nor counts until it runs.
void SerializedIntakeScreen::tellAgain() {
  words_.tellAgain(bengali_);
  // The parts that take their language when they are made are made again, in place.
  const auto swap = [](QWidget *old, QWidget *made) {
    // replaceWidget() returns the old layout item, which is the caller's to delete; the old widget
    // itself stays a child of the parent, so it is hidden and deleted later. The old widget must
    // lie in its parent's layout or in one nested there.
    delete old->parentWidget()->layout()->replaceWidget(old, made);
    old->hide();
    old->deleteLater();
  };
  if (notGadget_) {
    QWidget *again = notGadgetNotice();
    swap(notGadget_, again);
    notGadget_ = again;
  }
  if (!saveBar_) return;
  // Read before anything is swapped, since the replaced parts may differ in height and move the
  // view; it is put back after refresh() has settled what is visible.
  const int place = scrollPlaceOf(scroll_);
  ConditionGradeChips *grades = gradeChips(grades_->parentWidget());
  swap(grades_, grades);
  grades_ = grades;
  auto *narrow = new IntakeSummaryChips(bengali_, QStringLiteral("serialized-intake-chip-"), narrowChips_->parentWidget());
  swap(narrowChips_, narrow);
  narrowChips_ = narrow;
  auto *paneChips = new IntakeSummaryChips(bengali_, QStringLiteral("serialized-intake-queue-chip-"), pane_);
  swap(paneChips_, paneChips);
  paneChips_ = paneChips;
  QWidget *empty = nothingScannedNotice();
  swap(paneEmpty_, empty);
  paneEmpty_ = empty;
  // The unit fields keep their values in fieldValues_; the focus is put back on the one that had it.
  const QString focused = QApplication::focusWidget() && fieldsBox_->isAncestorOf(QApplication::focusWidget())
                              ? QApplication::focusWidget()->objectName()
                              : QString();
  rebuildFields();
  if (!focused.isEmpty()) {
    // The discarded inputs are still children until their deferred deletion and carry the same
    // names. Their rows were hidden, so the visibility check picks the new input and not the old
    // one.
    for (QWidget *input : fieldsBox_->findChildren<QWidget *>(focused)) {
      if (input->isVisibleTo(fieldsBox_)) input->setFocus();
    }
  }
  // refresh() remakes the warning labels only when the list differs from the one shown. Emptying
  // it here forces that, or unchanged warnings would stay in the former language.
  shownWarnings_.clear();
  refresh();
  restoreScrollPlace(scroll_, place);
}
SerializedIntakeScreen::~SerializedIntakeScreen() = default;

// Builds the cards from top to bottom and sets the members that refresh(), rebuildFields() and
// tellAgain() work on. The returned scroll area is also kept in scroll_, for the scroll position
// on a language switch.
QWidget *SerializedIntakeScreen::buildForm() {
  QVBoxLayout *column = nullptr;
  QScrollArea *scroll = peripheryScrollColumn(this, column, 820);
  scroll_ = scroll;
  column->setContentsMargins(16, 12, 16, 16);
  column->setSpacing(12);
  const QPointer<SerializedIntakeScreen> self(this);

  // Product & pricing.
  modelField_ = new QPushButton(themedIcon(QStringLiteral("box-seam"), ColorToken::fgMuted, scroll), QString(), scroll);
  modelField_->setObjectName(QStringLiteral("serialized-intake-model-field"));
  modelField_->setProperty("variant", QStringLiteral("outlined"));
  modelField_->setMinimumHeight(44);
  modelField_->setStyleSheet(QStringLiteral("text-align: left; padding-left: 12px;"));
  // A long model name ends in an ellipsis at the field's edge rather than widening the form past a narrow
  // window; the line under it and the tooltip tell the whole name.
  modelField_->setSizePolicy(QSizePolicy::Ignored, modelField_->sizePolicy().verticalPolicy());
  // The filter passes each resize of the button to fitModelField(), which cuts the name to the new
  // width.
  modelField_->installEventFilter(this);
  connect(modelField_, &QPushButton::clicked, this, [self] {
    if (self && !self->busy_) fireAndForget(self->pickModel(), QStringLiteral("serialized-intake-pick-model"));
  });
  stockingInto_ = intakeMuted(QString(), scroll);
  stockingInto_->setWordWrap(true);
  price_ = stockEntryInput(QStringLiteral("serialized-intake-sell-price"), scroll);
  installTextInputFilter(price_, priceInputRule());
  cost_ = stockEntryInput(QStringLiteral("serialized-intake-cost"), scroll);
  installTextInputFilter(cost_, priceInputRule());
  connect(price_, &QLineEdit::textChanged, this, [this] { refresh(); });
  // textEdited comes only from the user's typing, while textChanged below also comes from
  // setText(). So the prefilled cost does not count as touched, yet still refreshes the page.
  connect(cost_, &QLineEdit::textEdited, this, [this] { costTouched_ = true; });
  connect(cost_, &QLineEdit::textChanged, this, [this] { refresh(); });
  costHint_ = intakeMuted(QString(), scroll);
  words_.text(costHint_, "Last cost you entered for this product — change it if this shipment cost something else.",
              "এই পণ্যের জন্য আপনি সর্বশেষ যে ক্রয়মূল্য দিয়েছিলেন — এই চালানের দাম ভিন্ন হলে বদলে দিন।");
  costHint_->setObjectName(QStringLiteral("serialized-intake-cost-hint"));
  auto *prices = new QWidget(scroll);
  auto *pricesRow = new QHBoxLayout(prices);
  pricesRow->setContentsMargins(0, 0, 0, 0);
  pricesRow->setSpacing(12);
  // Both fields under their captions at the top: the cost's hint below it must not push the price down.
  pricesRow->addWidget(captioned("Selling price (%1)", "বিক্রয় মূল্য (%1)", price_, prices), 1, Qt::AlignTop);
  auto *costBox = new QWidget(prices);
  auto *costColumn = new QVBoxLayout(costBox);
  costColumn->setContentsMargins(0, 0, 0, 0);
  costColumn->setSpacing(4);
  costColumn->addWidget(captioned("Cost (%1, optional)", "খরচ (%1, ঐচ্ছিক)", cost_, costBox));
  costColumn->addWidget(costHint_);
  pricesRow->addWidget(costBox, 1, Qt::AlignTop);
  column->addWidget(titledCard(intakeCardBody({modelField_, stockingInto_, prices}, scroll), "Product & pricing", "পণ্য ও মূল্য", scroll));

  // Condition & details.
  grades_ = gradeChips(scroll);
  QWidget *chips = grades_;
  fieldsBox_ = new QWidget(scroll);
  fieldsColumn_ = new QVBoxLayout(fieldsBox_);
  fieldsColumn_->setContentsMargins(0, 0, 0, 0);
  fieldsColumn_->setSpacing(8);
  moreFields_ = new QPushButton(scroll);
  moreFields_->setObjectName(QStringLiteral("serialized-intake-more-fields"));
  moreFields_->setProperty("variant", QStringLiteral("text"));
  // Only which fields are shown changes. Their values stay in fieldValues_, so a field that is
  // folded away and opened again shows what was entered.
  connect(moreFields_, &QPushButton::clicked, this, [this] {
    showAllFields_ = !showAllFields_;
    rebuildFields();
  });
  warranty_ = stockEntryInput(QStringLiteral("serialized-intake-warranty"), scroll);
  installTextInputFilter(warranty_, digitsInputRule(5));
  warranty_->setInputMethodHints(Qt::ImhDigitsOnly);
  QLabel *gradeCaption = intakeMuted(QString(), scroll);
  words_.text(gradeCaption, "Condition grade", "অবস্থা গ্রেড");
  column->addWidget(titledCard(
      intakeCardBody({gradeCaption, chips, fieldsBox_, moreFields_,
                      captioned("Warranty days (optional)", "ওয়ারেন্টি দিন (ঐচ্ছিক)", warranty_, scroll)},
                     scroll),
      "Condition & details", "অবস্থা ও বিবরণ", scroll));

  // Supplier.
  auto *supplierRow = new QWidget(scroll);
  auto *supplierLayout = new QHBoxLayout(supplierRow);
  supplierLayout->setContentsMargins(0, 0, 0, 0);
  supplierField_ = new QPushButton(supplierRow);
  supplierField_->setObjectName(QStringLiteral("serialized-intake-supplier"));
  supplierField_->setProperty("variant", QStringLiteral("outlined"));
  supplierField_->setMinimumHeight(44);
  supplierField_->setStyleSheet(QStringLiteral("text-align: left; padding-left: 12px;"));
  connect(supplierField_, &QPushButton::clicked, this, [self] {
    if (self && !self->busy_) fireAndForget(self->pickSupplier(), QStringLiteral("serialized-intake-pick-supplier"));
  });
  supplierClear_ = new QToolButton(supplierRow);
  supplierClear_->setObjectName(QStringLiteral("serialized-intake-supplier-clear"));
  supplierClear_->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fgMuted, supplierRow));
  supplierClear_->setAutoRaise(true);
  words_.say([clear = supplierClear_](const QString &text) { clear->setToolTip(text); }, "Clear", "মুছুন");
  connect(supplierClear_, &QToolButton::clicked, this, [this] {
    supplier_.reset();
    refresh();
  });
  supplierLayout->addWidget(supplierField_, 1);
  supplierLayout->addWidget(supplierClear_);
  column->addWidget(titledCard(supplierRow, "Supplier (optional)", "সরবরাহকারী (ঐচ্ছিক)", scroll));

  // Serials & IMEIs.
  QList<QWidget *> serialsBody;
  // With a camera the button starts a scan; otherwise a line of text says that a scanner is ready
  // and scan_ stays unset, which is why refresh() tests it. Either way the codes arrive through
  // the scan stream that start() connects.
  if (container_.read(posHardwareProvider)->capabilities().cameraScanner) {
    scan_ = new QPushButton(themedIcon(QStringLiteral("upc-scan"), ColorToken::accent, scroll), QString(), scroll);
    words_.text(scan_, "Scan from packet", "প্যাকেট থেকে স্ক্যান করুন");
    scan_->setObjectName(QStringLiteral("serialized-intake-scan"));
    scan_->setProperty("variant", QStringLiteral("outlined"));
    connect(scan_, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->onTapScan(), QStringLiteral("serialized-intake-scan"));
    });
    serialsBody.append(scan_);
  } else {
    QLabel *ready = intakeMuted(QString(), scroll);
    words_.text(ready, "USB scanner ready — scan each device's barcode", "ইউএসবি স্ক্যানার প্রস্তুত — প্রতিটি ডিভাইসের বারকোড স্ক্যান করুন");
    ready->setObjectName(QStringLiteral("serialized-intake-scanner-ready"));
    serialsBody.append(ready);
  }
  serials_ = new QPlainTextEdit(scroll);
  serials_->setObjectName(QStringLiteral("serialized-intake-serials"));
  words_.hint(serials_, "Scan or type one serial / IMEI per line", "প্রতি লাইনে একটি সিরিয়াল / আইএমইআই স্ক্যান বা টাইপ করুন");
  serials_->setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhMultiLine);
  const int lineHeight = serials_->fontMetrics().lineSpacing();
  // The field grows from four to ten lines and scrolls beyond that. With a line spacing of 20
  // pixels the limits are 96 and 216.
  serials_->setMinimumHeight(lineHeight * 4 + 16);
  serials_->setMaximumHeight(lineHeight * 10 + 16);
  // A filter sees a key before the editor acts on it, which is what lets the key log hold the text
  // as it was before each key.
  serials_->installEventFilter(this);
  connect(serials_, &QPlainTextEdit::textChanged, this, [this] { refresh(); });
  serialsBody.append(captioned("Serials / IMEIs (one per line)", "সিরিয়াল / আইএমইআই (প্রতি লাইনে একটি)", serials_, scroll));
  count_ = intakeMuted(QString(), scroll, ColorToken::fg);
  count_->setObjectName(QStringLiteral("serialized-intake-count"));
  serialsBody.append(count_);
  imeiWarning_ = intakeMuted(QString(), scroll, ColorToken::warning);
  imeiWarning_->setObjectName(QStringLiteral("serialized-intake-imei-warning"));
  serialsBody.append(imeiWarning_);
  auto *suffixBox = new QWidget(scroll);
  suffixColumn_ = new QVBoxLayout(suffixBox);
  suffixColumn_->setContentsMargins(0, 0, 0, 0);
  suffixColumn_->setSpacing(4);
  serialsBody.append(suffixBox);
  narrowChips_ = new IntakeSummaryChips(bengali_, QStringLiteral("serialized-intake-chip-"), scroll);
  serialsBody.append(narrowChips_);
  column->addWidget(titledCard(intakeCardBody(serialsBody, scroll), "Serials & IMEIs", "সিরিয়াল ও IMEI", scroll));
  column->addStretch(1);
  // Comes after the field box and the more-fields button are made, since it fills the one and
  // labels the other. No model is set yet, so it shows the fields that apply without a model name.
  rebuildFields();
  return scroll;
}

// Runs its body once, however often it is called; a second pass would connect the stream again and
// append each scan twice over.
void SerializedIntakeScreen::start() {
  if (started_) return;
  started_ = true;
  const std::shared_ptr<PosHardware> hardware = container_.read(posHardwareProvider);
  // Connected before init() is started, so that a code read while the hardware comes up is not
  // missed.
  connect(&hardware->scanStream(), &ScanCodeStream::scanned, this, [this](const QString &code) { handleScan(code); });
  fireAndForget(hardware->init(), QStringLiteral("serialized-intake-hardware-init"));
  if (modelId_.isEmpty()) return;
  // The preset model waits for the local store: it is applied once, the first time the store is open.
  watch(this, container_, appDatabaseProvider, [this](const AsyncValue<std::shared_ptr<AppDatabase>> &value) {
    // The watch may report many times. The flag is set before the model is applied and is never
    // taken back, so a later report cannot replace a model the user has picked since.
    if (presetApplied_ || !readyAppDatabase(value)) return;
    presetApplied_ = true;
    applyPresetModel(modelId_, modelName_);
  });
}

void SerializedIntakeScreen::applyPresetModel(const QString &id, const QString &name) {
  std::optional<Product> found;
  try {
    if (const std::shared_ptr<ProductRepository> repository = container_.read(productRepositoryProvider)) found = repository->findById(id);
  } catch (const StateError &) {
    found.reset();
  }
  if (!found) {
    const QString trimmed = trimText(name);
    if (!trimmed.isEmpty()) {
      // Enough to work with: submit() sends only the model's id, and the unit fields are chosen by
      // its name. The price stays unset, so nothing is prefilled below.
      Product placeholder;
      placeholder.id = id;
      placeholder.sku = id;
      placeholder.name = trimmed;
      placeholder.packSize = 1;
      placeholder.uom = QStringLiteral("tablet");
      placeholder.inventoryMode = QStringLiteral("serialized");
      found = placeholder;
    }
  }
  setModel(found);
  // Fills only a blank field and only from a price above zero, so that typed text is kept. A price
  // of 1250000 is written as 12500.00.
  if (model_ && model_->sellingPriceMinor.minor() > 0 && trimText(price_->text()).isEmpty()) {
    price_->setText(intakeTakaText(model_->sellingPriceMinor.minor()));
  }
  applyLastCostPrefill(id);
}

// Looks up the last cost recorded for this product and offers it in the cost field. It fills the
// field only if the user has not edited it and it is blank; without a repository or a recorded
// cost, the field is left as it is.
void SerializedIntakeScreen::applyLastCostPrefill(const QString &productId) {
  std::optional<qint64> last;
  if (const std::shared_ptr<ProductUnitRepository> units = container_.read(productUnitRepositoryProvider)) {
    last = units->lastRecordedCostMinor(productId);
  }
  // Set before the text, because setText() sets off refresh() at once and the hint compares the
  // field with this value. The refresh() at the end covers the cases where no text was changed.
  lastRecordedCost_ = last;
  if (last && !costTouched_ && trimText(cost_->text()).isEmpty()) cost_->setText(intakeTakaText(*last));
  refresh();
}

// The page may be gone by the time the sheet closes, so after the co_await no member is touched
// until self has been checked. A sheet closed without a pick leaves the model and its field values
// as they were.
QCoro::Task<void> SerializedIntakeScreen::pickModel() {
  QPointer<SerializedIntakeScreen> self(this);
  const std::optional<SerializedModelSearch> search = serializedModelSearch(container_);
  if (!search) co_return;
  const std::optional<Product> picked = co_await showSerializedModelPickerSheet(this, *search);
  if (!self || !picked) co_return;
  // What belonged to the former model is dropped before setModel(), since that rebuilds the inputs
  // from fieldValues_ and showAllFields_ and would otherwise carry old attributes over to the new
  // model.
  lastRecordedCost_.reset();
  fieldValues_.clear();
  showAllFields_ = false;
  setModel(picked);
  applyLastCostPrefill(picked->id);
}

QCoro::Task<void> SerializedIntakeScreen::pickSupplier() {
  QPointer<SerializedIntakeScreen> self(this);
  const std::optional<SupplierPick> pick = co_await showSupplierPickSheet(container_, this);
  // Without a pick the supplier chosen before remains; only the clear button removes it.
  if (!self || !pick) co_return;
  supplier_ = pick;
  refresh();
}

QCoro::Task<void> SerializedIntakeScreen::onTapScan() {
  // The code read reaches the list through the scan stream like any other scan.
  const std::shared_ptr<PosHardware> hardware = container_.read(posHardwareProvider);
  // The local shared pointer keeps the hardware alive while the coroutine is suspended. Nothing of
  // the page is used after this line, so no check of self is needed.
  co_await hardware->scanOnce(this);
}

// Takes an empty model too, which leaves the page without one. The fields are rebuilt because
// their set depends on the model's name.
void SerializedIntakeScreen::setModel(std::optional<Product> model) {
  model_ = std::move(model);
  rebuildFields();
  refresh();
}

// Worked out from the model's name at each call and not stored, so it cannot fall behind model_.
QList<SerializedUnitField> SerializedIntakeScreen::fields() const {
  return serializedUnitFields(model_ ? std::optional<QString>(model_->name) : std::nullopt);
}

// Both the inputs on screen and the intake that submit() builds use this list, so the definitions
// sent are those being shown.
QList<SerializedUnitField> SerializedIntakeScreen::shownFields() const {
  const QList<SerializedUnitField> all = fields();
  return showAllFields_ ? all : visibleUnitFields(all);
}

// Throws all inputs away and makes them again from fieldValues_, which is why each input must
// store its value there as it changes. Called for a new model, for more or fewer fields and for a
// language switch.
void SerializedIntakeScreen::rebuildFields() {
  const bool bn = bengali_;
  while (QLayoutItem *item = fieldsColumn_->takeAt(0)) {
    if (QWidget *old = item->widget()) {
      old->hide();
      old->deleteLater();
    }
    delete item;
  }
  // The enablers hold plain pointers to the inputs just discarded, and refresh() calls them all.
  // They must be emptied before unitFieldInput() adds the new ones, or a later refresh() would
  // reach deleted widgets.
  fieldEnablers_.clear();
  for (const QList<SerializedUnitField> &rowFields : unitFieldRows(shownFields())) {
    auto *rowBox = new QWidget(fieldsBox_);
    auto *row = new QHBoxLayout(rowBox);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    fieldsColumn_->addWidget(rowBox);
    for (const SerializedUnitField &field : rowFields) {
      row->addWidget(unitFieldInput(field.def, rowBox), 1);
    }
  }
  const QList<SerializedUnitField> all = fields();
  // Counted from the full list whether or not it is unfolded: nine fields of which four are
  // visible by default give 5 on the button. The button also stays while all are shown, as the way
  // back.
  const qsizetype hidden = all.size() - visibleUnitFields(all).size();
  moreFields_->setVisible(hidden > 0 || showAllFields_);
  moreFields_->setText(showAllFields_ ? trEnBn(bn, QStringLiteral("Fewer fields"), QStringLiteral("কম ফিল্ড"))
                                      : trEnBn(bn, QStringLiteral("More fields (%1)"), QStringLiteral("আরও ফিল্ড (%1)")).arg(localizedInt(hidden, bn)));
}

// Chooses the control from the option source: a dropdown for regions, a suggesting text field for
// any other named source, a combo box for listed options of the select kind, a suggesting field
// for other listed options, and a plain input for the rest. Each branch starts from the stored
// value, writes changes back through store and adds an enabler, so a new branch has to do the
// same.
QWidget *SerializedIntakeScreen::unitFieldInput(const UnitFieldDef &def, QWidget *parent) {
  const bool bn = bengali_;
  const QString key = QStringLiteral("serialized-intake-field-") + def.key;
  const QString label = intakeFieldLabel(def, bn);
  const QString hint = (bn ? def.hintBn : def.hintEn).value_or(QString());
  const QString value = fieldValues_.value(def.key);
  const QString fieldKey = def.key;
  // Copies the key, because def belongs to a list that lives only while the rows are being built
  // and this function is called much later.
  const auto store = [this, fieldKey](const QString &text) { fieldValues_.insert(fieldKey, text); };
  const std::optional<QString> source = def.optionSource ? def.optionSource->source : std::nullopt;
  const std::optional<QList<UnitFieldOption>> options = def.optionSource ? def.optionSource->options : std::nullopt;
  // Captures by reference, which holds because it is only called before this method returns. What
  // outlives the call, the store function and the enabler, is copied.
  const auto suggest = [&](QStringList offered) -> QWidget * {
    GadgetSuggestField::Props props;
    props.label = label;
    props.hint = hint;
    props.options = std::move(offered);
    props.key = key;
    props.enabled = !busy_;
    props.onChanged = store;
    auto *input = new GadgetSuggestField(std::move(props), parent);
    if (def.maxLength > 0) input->lineEdit()->setMaxLength(def.maxLength);
    input->setText(value);
    fieldEnablers_.append([input](bool enabled) { input->setFieldEnabled(enabled); });
    return input;
  };
  if (source == QLatin1String("region")) {
    // The stored text is turned into a known region or none, and choosing none is stored as an
    // empty string, the same as a field never filled in.
    auto *input = new GadgetRegionDropdown(
        canonicalGadgetRegionOrNull(value),
        [store](const std::optional<QString> &region) { store(region.value_or(QString())); }, label, key, parent);
    input->setChoosable(!busy_);
    fieldEnablers_.append([input](bool enabled) { input->setChoosable(enabled); });
    return input;
  }
  // A source without suggestions still gives a text field that can be typed into.
  if (source) return suggest(intakeAxisOptions(*source));
  if (options && def.inputKind == UnitFieldInputKind::select) {
    auto *combo = new QComboBox(parent);
    combo->setObjectName(key);
    combo->addItem(trEnBn(bn, QStringLiteral("Not set"), QStringLiteral("নির্ধারিত নয়")));
    for (const UnitFieldOption &option : *options) combo->addItem(bn ? option.labelBn : option.labelEn, option.value);
    // A stored value that is no longer among the options gives -1 and falls back to the first
    // entry, Not set.
    const int current = value.isEmpty() ? 0 : combo->findData(value);
    combo->setCurrentIndex(current < 0 ? 0 : current);
    combo->setEnabled(!busy_);
    // activated comes only from a user's choice, so setting the index above stores nothing. The
    // Not set entry has no data, and its invalid variant is stored as an empty string.
    connect(combo, &QComboBox::activated, this, [combo, store](int index) {
      const QVariant chosen = combo->itemData(index);
      store(chosen.isValid() ? chosen.toString() : QString());
    });
    fieldEnablers_.append([combo](bool enabled) { combo->setEnabled(enabled); });
    return stockEntryLabelled(label, combo, parent);
  }
  if (options) {
    QStringList values;
    // The values are offered and not the labels, since the text in this kind of field is itself
    // what gets stored.
    for (const UnitFieldOption &option : *options) values.append(option.value);
    return suggest(values);
  }
  auto *input = stockEntryInput(key, parent);
  // Zero or less sets no limit here. The limit goes on before the text, so a longer stored value
  // is cut when it is put in.
  if (def.maxLength > 0) input->setMaxLength(def.maxLength);
  if (def.inputKind == UnitFieldInputKind::number) input->setInputMethodHints(Qt::ImhDigitsOnly);
  input->setPlaceholderText(hint);
  input->setText(value);
  input->setEnabled(!busy_);
  connect(input, &QLineEdit::textEdited, this, store);
  fieldEnablers_.append([input](bool enabled) { input->setEnabled(enabled); });
  return stockEntryLabelled(label, input, parent);
}

bool SerializedIntakeScreen::showCostPrefillHint() const {
  return !costTouched_ && lastRecordedCost_ && takaInputToPaisa(cost_->text()) == lastRecordedCost_;
}

// Gives the first thing missing, in the order model, price, serials. The price is asked for only
// once there are lines, so an untouched form with a model asks for a serial first. No reason means
// that model, price and at least one line are all present, which submit() relies on.
std::optional<QString> SerializedIntakeScreen::blockReason(const IntakeLines &lines) const {
  const bool bn = bengali_;
  if (!model_) return trEnBn(bn, QStringLiteral("Pick a serialized model first."), QStringLiteral("প্রথমে একটি সিরিয়ালযুক্ত মডেল বাছুন।"));
  if (!lines.lines.isEmpty() && !takaInputToPaisa(price_->text())) {
    return trEnBn(bn, QStringLiteral("Enter a valid selling price."), QStringLiteral("একটি বৈধ বিক্রয় মূল্য দিন।"));
  }
  if (lines.lines.isEmpty()) return trEnBn(bn, QStringLiteral("Enter at least one serial or IMEI."), QStringLiteral("অন্তত একটি সিরিয়াল বা আইএমইআই দিন।"));
  return std::nullopt;
}

// Brings the widgets in line with the state, and is called after each change to it. It does not
// write to the price, cost or serials inputs, whose textChanged calls it, so it cannot set itself
// off again.
void SerializedIntakeScreen::refresh() {
  if (!saveBar_) return;
  const bool bn = bengali_;
  const IntakeLines lines = intakeLinesOf(serials_->toPlainText());
  const qint64 units = lines.lines.size();
  const qint64 mistyped = mistypedImeiCount(lines.lines);

  // The whole name is kept apart from the button's text, which fitModelField() may shorten; a
  // later, wider layout can then show more of it.
  modelFieldText_ = model_ ? model_->name : trEnBn(bn, QStringLiteral("Search a serialized model"), QStringLiteral("একটি সিরিয়ালযুক্ত মডেল খুঁজুন"));
  modelField_->setToolTip(modelFieldText_);
  fitModelField();
  modelField_->setEnabled(!busy_);
  stockingInto_->setVisible(model_.has_value());
  if (model_) stockingInto_->setText(trEnBn(bn, QStringLiteral("Stocking into: "), QStringLiteral("যেখানে স্টক হবে: ")) + model_->name);
  costHint_->setVisible(showCostPrefillHint());
  grades_->setGrade(grade_);
  grades_->setChipsEnabled(!busy_);
  for (const std::function<void(bool)> &enable : std::as_const(fieldEnablers_)) enable(!busy_);
  moreFields_->setEnabled(!busy_);
  supplierField_->setText(supplier_ ? supplier_->name : trEnBn(bn, QStringLiteral("Tap to pick a supplier"), QStringLiteral("সরবরাহকারী বাছাই করতে আলতো চাপুন")));
  supplierField_->setEnabled(!busy_);
  supplierClear_->setVisible(supplier_.has_value());
  supplierClear_->setEnabled(!busy_);
  if (scan_) scan_->setEnabled(!busy_);

  count_->setText(bn ? localizedInt(units, true) + QStringLiteral("টি ইউনিট প্রস্তুত") : QString::number(units) + QStringLiteral(" unit(s) ready"));
  // A failed checksum only warns. blockReason() does not look at it, so such a line can still be
  // queued.
  imeiWarning_->setVisible(mistyped > 0);
  imeiWarning_->setText(bn ? QStringLiteral("⚠ %1টি IMEI ভুল হতে পারে (চেকসাম মেলেনি)").arg(localizedInt(mistyped, true))
                           : QStringLiteral("⚠ %1 IMEI(s) may be mistyped (failed checksum)").arg(mistyped));

  // Suffix warnings, only with the units repository open. The labels are made again only when the
  // warnings change, not on every keystroke.
  // A number looked up at the last keystroke is not looked up again while its line stays: typing changes one
  // line at a time, and a pasted list must not cost a query per suffixed line per key.
  QList<SuffixWarning> warnings;
  if (const std::shared_ptr<ProductUnitRepository> repository = container_.read(productUnitRepositoryProvider)) {
    QHash<QString, std::optional<ProductUnit>> looked;
    warnings = suffixWarningsFor(lines.lines, [&](const QString &code) {
      // A held answer may itself be empty, meaning that no unit was found, and counts as known
      // just the same. Testing the iterator and not the value keeps such numbers from being
      // queried at every key.
      const auto known = heldLookups_.constFind(code);
      std::optional<ProductUnit> unit = known != heldLookups_.constEnd() ? *known : repository->findByImeiOrSerial(code);
      looked.insert(code, unit);
      return unit;
    });
    // Only the numbers asked for in this pass are kept, so a removed line takes its answer with it
    // and is looked up afresh if it comes back. The cache never outgrows the list.
    heldLookups_ = std::move(looked);
  }
  if (warnings != shownWarnings_) {
    while (QLayoutItem *item = suffixColumn_->takeAt(0)) {
      if (QWidget *old = item->widget()) {
        old->hide();
        old->deleteLater();
      }
      delete item;
    }
    for (const SuffixWarning &warning : std::as_const(warnings)) {
      // The message is fixed in the current language here, and a label lasts until the warnings
      // change or tellAgain() clears the shown list.
      QLabel *label = intakeMuted(warning.message(bn), suffixColumn_->parentWidget(), ColorToken::warning);
      label->setObjectName(QStringLiteral("serialized-intake-suffix-warning-") + warning.line);
      suffixColumn_->addWidget(label);
    }
    shownWarnings_ = std::move(warnings);
  }

  const bool wide = width() >= kIntakeWideMin;
  pane_->setVisible(wide);
  narrowChips_->setVisible(!wide);
  // A unit line is valid or asks for its IMEI to be checked, never both: the two chips add up to the lines.
  const qint64 valid = std::max<qint64>(0, units - mistyped);
  // Five units of which one fails the checksum show as 4 valid and 1 to check; duplicates have a
  // count of their own.
  narrowChips_->setCounts(valid, lines.duplicates(), mistyped);
  paneChips_->setCounts(valid, lines.duplicates(), mistyped);
  if (wide) {
    paneEmpty_->setVisible(units == 0);
    paneList_->setVisible(units > 0);
    while (paneList_->count() > units) delete paneList_->takeItem(paneList_->count() - 1);
    // Rows are reused by position. Going from five units to three drops the last two rows, and the
    // remaining ones are written only where their text differs, so typing at the end of a long
    // list touches few rows.
    for (qsizetype n = 0; n < units; ++n) {
      const QString &line = lines.lines[n];
      const QString tag = isImeiLine(line) ? QStringLiteral("IMEI") : trEnBn(bn, QStringLiteral("Serial"), QStringLiteral("সিরিয়াল"));
      // The number is padded to four places, so that 7 and 1234 end in the same column of the
      // monospaced font and the serials line up.
      const QString text = localizedInt(n + 1, bn).rightJustified(4) + QStringLiteral("   ") + line + QStringLiteral("   · ") + tag;
      if (n < paneList_->count()) {
        if (paneList_->item(int(n))->text() != text) paneList_->item(int(n))->setText(text);
      } else {
        paneList_->addItem(text);
      }
    }
  }

  AppSaveBarProps props;
  props.buttonKey = QStringLiteral("serialized-intake-submit");
  if (units == 0) {
    props.label = trEnBn(bn, QStringLiteral("Queue units"), QStringLiteral("ইউনিট সারিবদ্ধ করুন"));
  } else if (units == 1) {
    props.label = trEnBn(bn, QStringLiteral("Queue 1 unit"), QStringLiteral("১টি ইউনিট সারিবদ্ধ করুন"));
  } else {
    props.label = bn ? localizedInt(units, true) + QStringLiteral("টি ইউনিট সারিবদ্ধ করুন") : QStringLiteral("Queue %1 units").arg(units);
  }
  props.blockReason = blockReason(lines);
  props.busy = busy_;
  // The bar gets an action only when nothing blocks and no queuing is under way. submit() checks
  // both again, since it reads the fields anew.
  if (!props.blockReason && !busy_) props.onPressed = [this] { submit(); };
  saveBar_->setProps(std::move(props));
}

void SerializedIntakeScreen::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // A resize that leaves the pane as it should be costs no new parse of the serials. The pane is
  // missing on the notice page, hence the first test.
  if (pane_ && pane_->isVisible() != (width() >= kIntakeWideMin)) refresh();
}

// The order matters: undoing puts back the text from before the scanner typed, so it would wipe
// out the code if it ran after the append.
void SerializedIntakeScreen::handleScan(const QString &code) {
  undoBurst(code);
  appendScanned(code);
}

// Adds the code on a line of its own and ends it with a line break, so the next scan starts a
// fresh line: A1 in the field and a scan of B2 give A1, B2 and an empty last line. A blank code is
// dropped, and one already listed is only reported.
void SerializedIntakeScreen::appendScanned(const QString &scanned) {
  const bool bn = bengali_;
  const QString code = normalizeIntakeLine(scanned);
  if (code.isEmpty()) return;
  // Compared in normalized form on both sides, so a code typed in another spelling that normalizes
  // alike counts as present.
  if (intakeLinesOf(serials_->toPlainText()).lines.contains(code)) {
    showAppSnackBarOn(this,
                      code + trEnBn(bn, QStringLiteral(" is already in the list"), QStringLiteral(" ইতিমধ্যে তালিকায় আছে")));
    return;
  }
  QString text = serials_->toPlainText();
  if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
  text += code + QLatin1Char('\n');
  serials_->setPlainText(text);
  // Replacing the text puts the caret at the start; it is moved to the end so that typing goes on
  // after the last code.
  QTextCursor cursor = serials_->textCursor();
  cursor.movePosition(QTextCursor::End);
  serials_->setTextCursor(cursor);
}

void SerializedIntakeScreen::fitModelField() {
  // What the icon, the padding and the frame take of the button's width.
  const int room = modelField_->width() - modelField_->iconSize().width() - 36;
  // A button 300 pixels wide with a 16 pixel icon leaves 248 for the name. Before the first layout
  // the room can be negative, so it is held at zero.
  modelField_->setText(modelField_->fontMetrics().elidedText(modelFieldText_, Qt::ElideRight, std::max(room, 0)));
}

// Only watches: the event is passed on unhandled, so the editor and the button still act on it.
// Because that happens afterwards, the text and caret recorded here are those from before the key.
bool SerializedIntakeScreen::eventFilter(QObject *watched, QEvent *event) {
  if (watched == modelField_ && event->type() == QEvent::Resize) fitModelField();
  if (watched == serials_ && event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    keys_.append(KeyRecord{key->key(), key->text(), serials_->toPlainText(), serials_->textCursor().position()});
    // The oldest key goes first, since undoBurst() reads back from the newest.
    if (keys_.size() > kIntakeKeysKept) keys_.removeFirst();
  }
  return QWidget::eventFilter(watched, event);
}

// Walks back from the closing Enter, joining key texts until they are as long as the code, and
// restores the field only on an exact match. With A1 and a line break in the field, a scanner
// typing X, 9 and Enter is undone to that same text. A code that came by camera, or typing that
// differs from it, leaves the text alone.
void SerializedIntakeScreen::undoBurst(const QString &code) {
  // The burst is the code's characters and the Enter that closed it: the last keys the field received.
  if (keys_.isEmpty() || code.isEmpty()) return;
  const KeyRecord &enter = keys_.last();
  // Without an Enter at the end there was no finished burst. The log is forgotten, so that old
  // keys are not matched against a later scan.
  if (enter.key != Qt::Key_Return && enter.key != Qt::Key_Enter) {
    keys_.clear();
    return;
  }
  QString typed;
  qsizetype first = keys_.size() - 1;
  // Stops at the key that gave the code's first character. Keys without text, such as Shift, are
  // stepped over, and running out of keys leaves the joined text too short to match.
  while (first > 0 && typed.size() < code.size()) {
    typed.prepend(keys_[first - 1].text);
    --first;
  }
  if (typed != code) {
    keys_.clear();
    return;
  }
  // Copied and not referenced, because the log is cleared on the next line and the record is still
  // needed after that.
  const KeyRecord start = keys_[first];
  keys_.clear();
  serials_->setPlainText(start.textBefore);
  QTextCursor cursor = serials_->textCursor();
  cursor.setPosition(std::min<int>(start.caretBefore, int(start.textBefore.size())));
  serials_->setTextCursor(cursor);
}

// Checks the form, turns each parsed line into one receive record, queues them in one call and
// then leaves the page. Model, price and attributes are the same for all the records; only the
// unit's id and its serial or IMEI differ.
void SerializedIntakeScreen::submit() {
  if (busy_) return;
  const bool bn = bengali_;
  AppSnackBarMessenger &messenger = AppSnackBarMessenger::of(window());
  const ViraroziColors &colors = ViraroziColors::of(this);
  const IntakeLines lines = intakeLinesOf(serials_->toPlainText());
  if (const std::optional<QString> reason = blockReason(lines)) {
    showAppSnackBarVia(messenger, colors, *reason);
    return;
  }
  // Can be read without a check: blockReason() returned nothing, so there are lines and the price
  // was parsed from this same text.
  const qint64 price = *takaInputToPaisa(price_->text());
  const QString notReady = trEnBn(bn, QStringLiteral("Workspace not ready — try again."), QStringLiteral("কর্মস্থল প্রস্তুত নয় — আবার চেষ্টা করুন।"));
  if (!canQueueSerializedUnits(container_)) {
    showAppSnackBarVia(messenger, colors, notReady);
    return;
  }
  const std::optional<qint64> cost = takaInputToPaisa(cost_->text());
  // Blank or unreadable text leaves the flag false, and a zero is dropped below, so only a
  // positive number of days is sent.
  bool warrantyOk = false;
  const qint64 warranty = trimText(warranty_->text()).toLongLong(&warrantyOk);
  const std::optional<BranchContext> branch = container_.read(branchContextProvider);
  const UnitFieldIntake intake = buildUnitFieldIntake(shownFields(), fieldValues_);

  QList<std::pair<QString, Json>> records;
  for (const QString &line : lines.lines) {
    Json fields = Json::object();
    fields["model_id"] = model_->id.toStdString();
    // The form of the line decides which of the two keys it goes under; a record never carries
    // both.
    fields[isImeiLine(line) ? "imei" : "serial_no"] = line.toStdString();
    fields["selling_price_minor"] = price;
    if (cost) fields["cost_minor"] = *cost;
    if (grade_) fields["condition_grade"] = grade_->toStdString();
    // Attributes with a column of their own become separate fields, and the others travel together
    // as one JSON text. Optional values that are not set are left out of the record altogether.
    for (auto it = intake.columns.begin(); it != intake.columns.end(); ++it) fields[it.key()] = it.value();
    if (intake.attrsJson) fields["attrs_json"] = intake.attrsJson->toStdString();
    if (warrantyOk && warranty > 0) fields["warranty_days"] = warranty;
    if (branch && !branch->branchId.isEmpty()) fields["branch_id"] = branch->branchId.toStdString();
    if (supplier_ && !supplier_->id.isEmpty()) fields["supplier_id"] = supplier_->id.toStdString();
    Json payload = Json::object();
    // The 16 bytes of a new UUID in hex give 32 digits without dashes, 36 characters with the
    // prefix. Each line gets its own.
    payload["product_unit_id"] = (QStringLiteral("pun_") + QString::fromLatin1(QUuid::createUuid().toRfc4122().toHex())).toStdString();
    payload["fields"] = std::move(fields);
    records.append({QStringLiteral("product_unit.new_receive"), std::move(payload)});
  }
  busy_ = true;
  refresh();
  try {
    queueSerializedUnits(container_, records);
  } catch (const std::exception &error) {
    // The controls must be freed on this path as well. The page stays open with its text
    // untouched, so the same units can be sent again.
    busy_ = false;
    refresh();
    showAppSnackBarVia(messenger, colors, notReady + QStringLiteral(" (") + QString::fromUtf8(error.what()) + QLatin1Char(')'));
    return;
  }
  busy_ = false;
  refresh();
  showAppSnackBarVia(messenger, colors,
                     bn ? localizedInt(records.size(), true) + QStringLiteral("টি ইউনিট সারিবদ্ধ — অনলাইনে এলে সিঙ্ক হবে।")
                        : QString::number(records.size()) + QStringLiteral(" unit(s) queued — they sync when online."));
  QPointer<Router> router = router_;
  // Leaving waits for the next turn of the event loop, so the page is not taken down inside the
  // button press that is running submit(). The lambda holds only the router, and therefore does
  // not depend on the page still being there.
  QTimer::singleShot(0, router, [router] {
    if (!router) return;
    // A page opened directly has nothing beneath it to go back to, so the inventory page is opened
    // instead.
    if (router->canPop()) {
      router->pop();
    } else {
      router->go(QStringLiteral("/home/inventory"));
    }
  });
}

}  // namespace tavro
