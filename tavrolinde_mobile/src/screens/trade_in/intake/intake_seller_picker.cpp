/*
 * Attaches a seller to a buyback through three bodies, of which rebuild shows one by mode_: a
 * search, the form's own fields, or a chip naming the seller. The line edits passed in are the
 * record of the seller; the picker keeps no copy. A typed query goes from onQueryChanged through a
 * debounce timer to search, and the rows found become options that call pick. Changes to the name
 * or phone, made here or elsewhere, return through onControllersChanged, which may switch the
 * mode. State is set first and drawn afterwards by rebuild.
 */
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_seller_picker_p.h"

#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace tavro {

namespace {

// An empty icon gives a plain text button. The constructor passes an empty text and lets
// toldButton fill it, while the "New seller" row in the results gets its words at once, since
// rebuild makes that row anew after a language switch.
QPushButton *sellerTextButton(const QString &icon, const QString &text, const QString &key, QWidget *parent) {
  auto *button = new QPushButton(text, parent);
  if (!icon.isEmpty()) button->setIcon(themedIcon(icon, ColorToken::accent, button));
  button->setObjectName(key);
  button->setProperty("variant", QStringLiteral("text"));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// The row's subtitle: the phone, then the count of devices bought from them.
QString sellerSubtitle(const TradeInSellerRow &row, bool bn) {
  // A phone and a count of 3 give the phone, a dot and "3 devices"; a count of 1 drops the s, and
  // a count of 0 leaves that part out. With neither part the result is empty, and rebuild then
  // sets no subtitle.
  QStringList parts;
  if (const std::optional<QString> phone = row.trimmedPhone()) parts.append(*phone);
  if (row.intakeCount > 0) {
    // The count is written with Western digits in both languages.
    parts.append(bn ? QString::number(row.intakeCount) + QStringLiteral("টি ডিভাইস")
                    : QString::number(row.intakeCount) + QStringLiteral(" device") + (row.intakeCount == 1 ? QString() : QStringLiteral("s")));
  }
  return parts.join(QStringLiteral(" · "));
}

}  // namespace

// The home of the fields is read from the name field's parent in the initializer list, before the
// body below moves the fields into the manual body; read later, it would name the picker's own
// widget. A field may be null, which is why their uses test for it. The timer factory is kept by
// reference and must outlive the picker.
IntakeSellerPicker::IntakeSellerPicker(QLineEdit *name, QLineEdit *phone, QLineEdit *email, QLineEdit *address,
                                       TradeInSellerSearch searchSellers, TimerFactory &timers, std::function<void()> onChanged,
                                       QWidget *parent)
    : QWidget(parent), name_(name), phone_(phone), email_(email), address_(address),
      fieldsHome_(name ? name->parentWidget() : nullptr), searchSellers_(std::move(searchSellers)), timers_(timers), onChanged_(std::move(onChanged)) {
  setObjectName(QStringLiteral("tradein-seller-picker"));
  const bool bn = isBengaliContext(parent ? parent : this);
  // Each fixed text with its words in both languages, set now and again when the language is switched.
  QList<std::function<void(bool)>> tellers;
  const auto told = [&](std::function<void(bool)> put) {
    put(bn);
    tellers.append(std::move(put));
  };
  const auto toldLabel = [&](const char *en, const char *bengali, QWidget *owner) {
    QLabel *label = entryText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), owner);
    told([label, en = QString::fromUtf8(en), bengali = QString::fromUtf8(bengali)](bool now) { label->setText(trEnBn(now, en, bengali)); });
    return label;
  };
  const auto toldButton = [&](QPushButton *button, const char *en, const char *bengali) {
    told([button, en = QString::fromUtf8(en), bengali = QString::fromUtf8(bengali)](bool now) { button->setText(trEnBn(now, en, bengali)); });
    return button;
  };
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(toldLabel("Seller (optional)", "বিক্রেতা (ঐচ্ছিক)", this));

  // Search body.
  searchBody_ = new QWidget(this);
  auto *search = new QVBoxLayout(searchBody_);
  search->setContentsMargins(0, 0, 0, 0);
  search->setSpacing(6);
  query_ = entrySearchField(QStringLiteral("tradein-seller-search-field"), QString(), searchBody_);
  told([query = query_](bool now) {
    query->setPlaceholderText(trEnBn(now, QStringLiteral("Search past sellers by name or phone"), QStringLiteral("নাম বা ফোনে আগের বিক্রেতা খুঁজুন")));
  });
  search->addWidget(query_);
  search->addWidget(toldLabel("Buyback sellers only — leave blank for a walk-in", "শুধু বাইব্যাক বিক্রেতা — ফাঁকা রাখলে ওয়াক-ইন", searchBody_));
  auto *newButton = toldButton(sellerTextButton(QStringLiteral("person-plus"), QString(), QStringLiteral("tradein-seller-new-button"), searchBody_),
                               "New seller", "নতুন বিক্রেতা");
  newButton_ = newButton;
  auto *newRow = new QHBoxLayout;
  newRow->addWidget(newButton);
  newRow->addStretch(1);
  search->addLayout(newRow);
  resultsBox_ = new TonePanel(ColorToken::surface, ColorToken::border, 8, searchBody_);
  resultsColumn_ = new QVBoxLayout(resultsBox_);
  resultsColumn_->setContentsMargins(8, 6, 8, 6);
  resultsColumn_->setSpacing(2);
  search->addWidget(resultsBox_);
  column->addWidget(searchBody_);

  // Manual body: the form's own four fields.
  manualBody_ = new QWidget(this);
  manualBody_->setObjectName(QStringLiteral("tradein-seller-manual"));
  auto *manual = new QVBoxLayout(manualBody_);
  manual->setContentsMargins(0, 0, 0, 0);
  manual->setSpacing(8);
  const struct {
    QLineEdit *field;
    const char *en;
    const char *bn;
  } manualFields[] = {
      {name_, "Seller name", "বিক্রেতার নাম"},
      {phone_, "Phone (optional)", "ফোন (ঐচ্ছিক)"},
      {email_, "Email (optional)", "ইমেইল (ঐচ্ছিক)"},
      {address_, "Address (optional)", "ঠিকানা (ঐচ্ছিক)"},
  };
  for (const auto &entry : manualFields) {
    if (!entry.field) continue;
    QWidget *box = entryCaptioned(QString(), entry.field, manualBody_);
    // entryCaptioned returns just the box, so the caption is looked up as its direct QLabel child.
    // The field's accessible name is taken from the caption after it is set, which keeps the two
    // in the same language.
    told([caption = box->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly), field = entry.field, en = QString::fromUtf8(entry.en),
          bengali = QString::fromUtf8(entry.bn)](bool now) {
      caption->setText(trEnBn(now, en, bengali));
      field->setAccessibleName(caption->text());
    });
    manual->addWidget(box);
    // An earlier picker's destructor hides the fields, and a widget hidden explicitly stays hidden
    // when its parent is shown, so it has to be shown again here.
    entry.field->show();
  }
  auto *noteRow = new QHBoxLayout;
  noteRow->addWidget(toldLabel("Saved with this buyback — a phone groups repeat sales under one seller",
                               "এই বাইব্যাকের সাথে সংরক্ষিত হবে — ফোন দিলে বারবার বিক্রি এক বিক্রেতার নামে জমা হবে", manualBody_),
                     1);
  auto *back = toldButton(sellerTextButton(QString(), QString(), QStringLiteral("tradein-seller-back-to-search"), manualBody_), "Search", "খুঁজুন");
  noteRow->addWidget(back);
  manual->addLayout(noteRow);
  column->addWidget(manualBody_);

  // Linked body.
  auto *chip = new TonePanel(ColorToken::surface, ColorToken::accent, 8, this);
  chip->setObjectName(QStringLiteral("tradein-seller-chip"));
  chip_ = chip;
  auto *chipRow = new QHBoxLayout(chip);
  chipRow->setContentsMargins(12, 6, 6, 6);
  auto *icon = new QLabel(chip);
  icon->setPixmap(themedIcon(QStringLiteral("person-vcard"), ColorToken::accent, icon).pixmap(18, 18));
  chipRow->addWidget(icon);
  chipText_ = entryText(QString(), kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("tradein-seller-chip-text"), chip);
  chipText_->setWordWrap(false);
  chipText_->setMinimumWidth(40);
  chipRow->addWidget(chipText_, 1);
  auto *edit = toldButton(sellerTextButton(QString(), QString(), QStringLiteral("tradein-seller-edit"), chip), "Edit", "সম্পাদনা");
  auto *clearButton = toldButton(sellerTextButton(QString(), QString(), QStringLiteral("tradein-seller-clear"), chip), "Clear", "মুছুন");
  chipRow->addWidget(edit);
  chipRow->addWidget(clearButton);
  column->addWidget(chip);

  const QPointer<IntakeSellerPicker> self(this);
  connect(query_, &QLineEdit::textChanged, this, [self](const QString &text) {
    if (self) self->onQueryChanged(text);
  });
  connect(newButton, &QPushButton::clicked, this, [self] {
    if (self) self->startManual();
  });
  connect(back, &QPushButton::clicked, this, [self] {
    if (self) self->clear();
  });
  connect(edit, &QPushButton::clicked, this, [self] {
    if (self) self->setMode(SellerMode::manual);
  });
  connect(clearButton, &QPushButton::clicked, this, [self] {
    if (self) self->clear();
  });
  for (QLineEdit *field : {name_.data(), phone_.data(), email_.data(), address_.data()}) {
    if (!field) continue;
    // textEdited is emitted for the user's typing and not for setText. So pick, startManual and
    // clear can fill or empty several fields and then call onChanged_ once themselves, instead of
    // once per field.
    connect(field, &QLineEdit::textEdited, this, [self] {
      if (self && self->onChanged_) self->onChanged_();
    });
  }
  // textChanged also fires for setText, so a name put in by other code moves the picker as well.
  // The e-mail and address are left out because hasSeller does not look at them.
  for (QLineEdit *field : {name_.data(), phone_.data()}) {
    if (field) connect(field, &QLineEdit::textChanged, this, [self] {
        if (self) self->onControllersChanged();
      });
  }
  // Fields that already hold a name or phone open on the chip, empty ones on the search. This
  // comes last because rebuild uses the widgets of all three bodies.
  mode_ = hasSeller() ? SellerMode::linked : SellerMode::search;
  rebuild();
  // A language switched while the picker shows: its texts and the rows found turn to it, the search as typed
  // and the seller as picked, nothing asked of the server again.
  watchLocale(this, [this, tellers] {
    const bool now = isBengaliContext(this);
    // The fixed texts are told first; rebuild then writes those that depend on the state, such as
    // the result rows, which are not among the tellers.
    for (const auto &put : tellers) put(now);
    rebuild();
  });
}

// Qt deletes children with their parent, so fields left in the manual body would be destroyed with
// the picker while the form still uses them. The null test skips a field that has already been
// deleted. They go back hidden, and whoever lays them out next has to show them.
IntakeSellerPicker::~IntakeSellerPicker() {
  // The fields outlive the picker: back to the form before this widget's children go.
  for (QLineEdit *field : {name_.data(), phone_.data(), email_.data(), address_.data()}) {
    if (!field) continue;
    field->hide();
    field->setParent(fieldsHome_);
  }
}

// A name or a phone alone is enough, and text of nothing but spaces counts as empty. An e-mail or
// address without either does not make a seller.
bool IntakeSellerPicker::hasSeller() const {
  return (name_ && !trimText(name_->text()).isEmpty()) || (phone_ && !trimText(phone_->text()).isEmpty());
}

void IntakeSellerPicker::restart() {
  debounce_.reset();
  results_.clear();
  searching_ = false;
  // Blocking the signal keeps the emptied query from running onQueryChanged, which would rebuild
  // before mode_ has been decided. An answer still on its way no longer matches the empty query,
  // so search drops it.
  const QSignalBlocker quiet(query_);
  query_->clear();
  mode_ = hasSeller() ? SellerMode::linked : SellerMode::search;
  rebuild();
}

// Each change replaces the timer, so a request waits for 300 ms without typing: "ab" followed
// quickly by "abc" asks for "abc" alone. searching_ is set before the timer fires, so the
// searching line shows during the wait too. Fewer than two characters after trimming, such as " a
// ", ask nothing and drop the rows.
void IntakeSellerPicker::onQueryChanged(const QString &text) {
  debounce_.reset();
  const QString query = trimText(text);
  if (query.size() >= 2) {
    searching_ = true;
    const QPointer<IntakeSellerPicker> self(this);
    debounce_ = timers_.createTimer(TimerKind::SingleShot, [self, query] {
      if (self) fireAndForget(self->search(query), QStringLiteral("trade-in.seller-search"));
    });
    debounce_->start(std::chrono::milliseconds(kDebounceMs));
  } else {
    results_.clear();
    searching_ = false;
  }
  rebuild();
}

// Fetches up to 8 sellers and keeps the first 4 that have a name or phone, so four blank rows can
// be skipped and the list still be full. The query is taken by value because it must last across
// the wait. A failed request leaves the list empty and looks the same as no match.
QCoro::Task<void> IntakeSellerPicker::search(QString query) {
  const QPointer<IntakeSellerPicker> self(this);
  Result<TradeInSellersPage, AuthApiError> page = co_await searchSellers_(query, kFetchLimit);
  // The picker can be destroyed during the wait, so from here on everything goes through self. An
  // outdated answer returns without touching searching_, which by then belongs to the newer query.
  // Both sides of the comparison are trimmed, so a trailing space does not make an answer
  // outdated.
  if (!self || trimText(self->query_->text()) != query) co_return;  // an answer for an older query
  QList<TradeInSellerRow> rows;
  if (page.isOk()) {
    for (const TradeInSellerRow &row : page.value().items) {
      if (!row.trimmedName() && !row.trimmedPhone()) continue;
      rows.append(row);
      if (rows.size() == kShownRows) break;
    }
  }
  self->results_ = std::move(rows);
  self->searching_ = false;
  self->rebuild();
}

// All four fields are written, with an absent value as empty text, so no e-mail or address of an
// earlier seller stays beside the new name. Writing the name or phone already runs
// onControllersChanged; the final setMode settles on the chip whatever happened on the way, and
// onChanged_ is called once the fields are complete.
void IntakeSellerPicker::pick(const TradeInSellerRow &row) {
  const auto put = [](QLineEdit *field, const std::optional<QString> &value) {
    if (field) field->setText(trimText(value.value_or(QString())));
  };
  put(name_, row.sellerName);
  put(phone_, row.sellerPhone);
  put(email_, row.sellerEmail);
  put(address_, row.sellerAddress);
  debounce_.reset();
  {
    const QSignalBlocker quiet(query_);
    query_->clear();
  }
  results_.clear();
  searching_ = false;
  setMode(SellerMode::linked);
  if (onChanged_) onChanged_();
}

// Carries the typed query over as the start of the new seller, unless a name or phone is already
// there. A plus sign or digit followed by digits, spaces and hyphens goes to the phone, anything
// else to the name: "+12 34-56" is a phone, "2nd floor shop" a name. The query must be read before
// it is cleared.
void IntakeSellerPicker::startManual() {
  const QString query = trimText(query_->text());
  if (!query.isEmpty() && !hasSeller()) {
    static const QRegularExpression phoneLike(QRegularExpression::anchoredPattern(QStringLiteral("[+\\d][\\d\\s-]*")));
    QLineEdit *target = phoneLike.match(query).hasMatch() ? phone_.data() : name_.data();
    // This setText runs onControllersChanged while the mode is still search and so switches to the
    // chip for a moment. setMode(manual) has to stay after it, or the user would not get the
    // fields.
    if (target) target->setText(query);
  }
  debounce_.reset();
  {
    const QSignalBlocker quiet(query_);
    query_->clear();
  }
  results_.clear();
  searching_ = false;
  setMode(SellerMode::manual);
  if (onChanged_) onChanged_();
}

// Serves the chip's Clear and the manual body's "Search" button alike, so going back to the search
// also empties what was typed by hand. The closing setMode draws the search whatever the text
// changes did in between.
void IntakeSellerPicker::clear() {
  // Search first, so that emptying the fields does not pass through the linked body.
  mode_ = SellerMode::search;
  for (QLineEdit *field : {name_.data(), phone_.data(), email_.data(), address_.data()}) {
    if (field) field->clear();
  }
  debounce_.reset();
  {
    const QSignalBlocker quiet(query_);
    query_->clear();
  }
  results_.clear();
  searching_ = false;
  setMode(SellerMode::search);
  if (onChanged_) onChanged_();
}

// Follows the name and phone as they fill or empty: a seller appearing during a search brings the
// chip, and the chip gives way to the search when both are blank. Manual mode is left alone on
// purpose, since otherwise the first letter typed would replace the fields with the chip.
void IntakeSellerPicker::onControllersChanged() {
  switch (mode_) {
    case SellerMode::search:
      if (hasSeller()) setMode(SellerMode::linked);
      break;
    case SellerMode::linked:
      if (!hasSeller()) setMode(SellerMode::search);
      else rebuild();
      break;
    case SellerMode::manual:
      break;
  }
}

void IntakeSellerPicker::setMode(SellerMode mode) {
  mode_ = mode;
  rebuild();
}

// Draws the picker from mode_, the query, results_ and searching_, and changes none of them.
// Outside search mode it returns before the rows, which stay in the hidden search body until the
// next search redraw removes them.
void IntakeSellerPicker::rebuild() {
  const bool bn = isBengaliContext(this);
  searchBody_->setVisible(mode_ == SellerMode::search);
  manualBody_->setVisible(mode_ == SellerMode::manual);
  chip_->setVisible(mode_ == SellerMode::linked);
  if (mode_ == SellerMode::linked) {
    const QString name = name_ ? trimText(name_->text()) : QString();
    const QString phone = phone_ ? trimText(phone_->text()) : QString();
    QStringList parts;
    if (!name.isEmpty()) parts.append(name);
    // When the same text stands in both fields the chip shows it once.
    if (!phone.isEmpty() && phone != name) parts.append(phone);
    chipText_->setText(parts.join(QStringLiteral(" · ")));
  }
  if (mode_ != SellerMode::search) return;
  // The same limit as in onQueryChanged, and the two must agree, or a search could run while its
  // results box is hidden. Below it the New seller button stands under the field; from two
  // characters on, the row at the end of the results replaces it.
  const bool short_ = trimText(query_->text()).size() < 2;
  newButton_->setVisible(short_);
  resultsBox_->setVisible(!short_);
  // The old rows hide at once (their deletion waits for the event loop) and the new ones show at once (a
  // widget added to a shown box would appear only after the event loop runs).
  while (QLayoutItem *item = resultsColumn_->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    // takeAt hands over the layout item but not the widget in it, so the two are disposed of
    // separately.
    delete item;
  }
  if (short_) return;
  const QPointer<IntakeSellerPicker> self(this);
  if (searching_) {
    resultsColumn_->addWidget(entryText(trEnBn(bn, QStringLiteral("Searching sellers…"), QStringLiteral("বিক্রেতা খোঁজা হচ্ছে…")),
                                        kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("tradein-seller-searching"), resultsBox_));
  } else if (results_.isEmpty()) {
    resultsColumn_->addWidget(entryText(trEnBn(bn, QStringLiteral("No past seller found"), QStringLiteral("কোনো আগের বিক্রেতা পাওয়া যায়নি")),
                                        kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("tradein-seller-empty"), resultsBox_));
  } else {
    for (const TradeInSellerRow &row : results_) {
      PickSheetRow::Content content;
      content.icon = QStringLiteral("person");
      content.title = row.trimmedName().value_or(row.trimmedPhone().value_or(QString()));
      const QString subtitle = sellerSubtitle(row, bn);
      if (!subtitle.isEmpty()) content.subtitle = subtitle;
      auto *option = new PickSheetRow(QStringLiteral("tradein-seller-option-") + row.sellerKey, content, resultsBox_);
      // The row is captured by copy: a reference into results_ would dangle once pick clears the
      // list or a newer answer replaces it.
      connect(option, &QAbstractButton::clicked, this, [self, row] {
        if (self) self->pick(row);
      });
      resultsColumn_->addWidget(option);
    }
  }
  // Added after the searching, empty and found states alike, so a new seller can be started
  // without waiting for the server.
  auto *line = new TonePanel(ColorToken::borderSubtle, std::nullopt, 0, resultsBox_);
  line->setFixedHeight(1);
  resultsColumn_->addWidget(line);
  auto *newRow = sellerTextButton(QStringLiteral("person-plus"), trEnBn(bn, QStringLiteral("New seller"), QStringLiteral("নতুন বিক্রেতা")),
                                  QStringLiteral("tradein-seller-new-row"), resultsBox_);
  connect(newRow, &QPushButton::clicked, this, [self] {
    if (self) self->startManual();
  });
  resultsColumn_->addWidget(newRow, 0, Qt::AlignLeft);
  for (int i = 0; i < resultsColumn_->count(); ++i) {
    if (QWidget *widget = resultsColumn_->itemAt(i)->widget()) widget->show();
  }
}

}  // namespace tavro
