/*
 * Lets the user settle which vehicle model an intake is for, through a catalogue search or typed
 * names. search() fills hits_ or noMatchFor_, showHits() draws them, and pickHit() copies a hit
 * into the three name fields and remembers its trim id and image key, which a later edit by hand
 * drops again. confirm() proposes the names to the catalogue unless a trim was picked, makes the
 * product and hands its id to the productCreated hook. The step reads values_ but does not write
 * it, so refresh() has to run again after the product there changes.
 */
#include "tavrolinde_mobile/src/screens/vehicles/intake/vehicle_intake_identity_step_p.h"

#include "tavrolinde_mobile/src/widgets/vehicle_shared_panels.h"
#include "tavrolinde_mobile/src/state/vehicle_intake.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/image_loader.h"
#include "tavrolinde_mobile/src/widgets/network_image_view.h"
#include "tavrolinde_mobile/src/widgets/tappable_row.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

namespace vehicle_intake_identity_detail {

// A button whose own row holds a spinner (shown while its call runs) beside its label.
QPushButton *spinnerButton(const QString &key, const QString &variant, ColorToken ink, QLabel *&label, ButtonSpinner *&spinner, QWidget *parent) {
  // Gives the label and spinner back through the reference parameters, and the button owns both.
  // The button's own text stays empty, so the caller sets the caption on the label.
  auto *button = new QPushButton(parent);
  button->setObjectName(key);
  button->setProperty("variant", variant);
  button->setMinimumHeight(40);
  auto *inside = new QHBoxLayout(button);
  inside->setContentsMargins(12, 0, 12, 0);
  inside->setSpacing(8);
  inside->addStretch(1);
  spinner = new ButtonSpinner(16, ink, button);
  spinner->hide();
  inside->addWidget(spinner);
  label = new QLabel(button);
  // Lets presses on the caption fall through to the button beneath it.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setTextFormat(Qt::PlainText);
  label->setFont(kitFont(kitTextTheme().labelLarge, QFont::DemiBold));
  bindTextColor(label, ink);
  inside->addWidget(label);
  inside->addStretch(1);
  return button;
}

// The hit's picture in a 48 × 36 box, or a car mark without one.
QWidget *catalogHitThumb(const VehicleCatalogHit &hit, const std::shared_ptr<ImageLoader> &loader, QWidget *parent) {
  const auto carMark = [](QWidget *owner) {
    auto *mark = new QLabel(owner);
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(themedIcon(QStringLiteral("car-front"), ColorToken::fgMuted, mark).pixmap(20, 20));
    return mark;
  };
  auto *box = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 4, parent);
  box->setFixedSize(48, 36);
  auto *inside = new QVBoxLayout(box);
  inside->setContentsMargins(0, 0, 0, 0);
  const QString url = hit.imageUrl.value_or(QString());
  // An empty address counts as no picture, and without a loader the car mark is used as well.
  if (!url.isEmpty() && loader) {
    inside->addWidget(new NetworkImageView(loader, url, NetworkImageView::Fit::cover, nullptr, carMark(nullptr), 4, box));
  } else {
    inside->addWidget(carMark(box));
  }
  return box;
}

}  // namespace vehicle_intake_identity_detail

using namespace vehicle_intake_identity_detail;

// Builds both faces of the step once, the confirmed product and the search form, and leaves it to
// refresh() to show one of them.
VehicleIntakeIdentityStep::VehicleIntakeIdentityStep(ProviderContainer &container, const VehicleIntakeValues &values, VehicleIntakeStepHooks hooks,
                                                     bool bn, QWidget *parent)
    : VehicleIntakeStepView(parent), container_(container), values_(values), hooks_(std::move(hooks)), bn_(bn) {
  setObjectName(QStringLiteral("vehicle-intake-step-identity"));
  const QPointer<VehicleIntakeIdentityStep> self(this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(intakeHeading(trEnBn(bn, QStringLiteral("Identity — vehicle model"), QStringLiteral("পরিচয় — গাড়ির মডেল")), this));

  // The confirmed product.
  confirmed_ = new TonePanel(ColorToken::successSubtle, ColorToken::success, 10, this);
  confirmed_->setObjectName(QStringLiteral("vehicle-intake-identity-confirmed"));
  auto *confirmedLine = new QHBoxLayout(confirmed_);
  confirmedLine->setContentsMargins(12, 8, 8, 8);
  confirmedLine->setSpacing(8);
  auto *check = new QLabel(confirmed_);
  check->setPixmap(themedIcon(QStringLiteral("check-circle-fill"), ColorToken::success, check).pixmap(20, 20));
  confirmedLine->addWidget(check);
  confirmedLabel_ = vehicleEntryText(QString(), kitTextTheme().bodyLarge, ColorToken::successStrong, QStringLiteral("vehicle-intake-identity-label"),
                                     confirmed_, QFont::DemiBold);
  confirmedLine->addWidget(confirmedLabel_, 1);
  auto *change = new QPushButton(trEnBn(bn, QStringLiteral("Change"), QStringLiteral("পরিবর্তন")), confirmed_);
  change->setObjectName(QStringLiteral("vehicle-intake-identity-change"));
  change->setProperty("variant", QStringLiteral("text"));
  // The button just calls the hook. This panel stays until the product id is gone from values_ and
  // refresh() has run.
  connect(change, &QPushButton::clicked, this, [self] {
    if (self && self->hooks_.changeProduct) self->hooks_.changeProduct();
  });
  confirmedLine->addWidget(change);
  column->addWidget(confirmed_);

  // The search form.
  form_ = new QWidget(this);
  auto *formColumn = new QVBoxLayout(form_);
  formColumn->setContentsMargins(0, 0, 0, 0);
  formColumn->setSpacing(12);
  formColumn->addWidget(vehicleEntryText(trEnBn(bn, QStringLiteral("Search the catalog, or type the make/model/trim to add a new entry."),
                                                QStringLiteral("ক্যাটালগে খুঁজুন, বা ব্র্যান্ড/মডেল/ট্রিম টাইপ করে নতুন এন্ট্রি যুক্ত করুন।")),
                                         kitTextTheme().bodyMedium, ColorToken::fgMuted, QString(), form_));
  auto *searchLine = new QHBoxLayout;
  searchLine->setSpacing(8);
  search_ = entrySearchField(QStringLiteral("vehicle-intake-identity-search"), trEnBn(bn, QStringLiteral("Search the catalog"), QStringLiteral("ক্যাটালগে খুঁজুন")),
                             form_);
  search_->setMinimumHeight(40);
  // The field stays enabled during a search, so Return needs its own check of searching_;
  // disabling the button does not cover it.
  connect(search_, &QLineEdit::returnPressed, this, [self] {
    if (self && !self->searching_) fireAndForget(self->search(), QStringLiteral("vehicles.intake-search"));
  });
  searchLine->addWidget(search_, 1);
  searchGo_ = spinnerButton(QStringLiteral("vehicle-intake-identity-search-go"), QStringLiteral("outlined"), ColorToken::accent, searchGoLabel_,
                            searchSpinner_, form_);
  searchGoLabel_->setText(trEnBn(bn, QStringLiteral("Search"), QStringLiteral("খুঁজুন")));
  // A push button sizes itself by its own text, which is empty here, so the width is set by hand
  // once the caption is known. The 48 covers two margins of 12, the spinner's 16 and the gap of 8:
  // a caption 50 pixels wide gives at least 98.
  searchGo_->setMinimumWidth(searchGoLabel_->sizeHint().width() + 48);
  connect(searchGo_, &QPushButton::clicked, this, [self] {
    if (self && !self->searching_) fireAndForget(self->search(), QStringLiteral("vehicles.intake-search"));
  });
  searchLine->addWidget(searchGo_);
  formColumn->addLayout(searchLine);
  hitsBox_ = new QWidget(form_);
  hitsBox_->setObjectName(QStringLiteral("vehicle-intake-identity-results"));
  hitsColumn_ = new QVBoxLayout(hitsBox_);
  hitsColumn_->setContentsMargins(0, 0, 0, 0);
  hitsColumn_->setSpacing(4);
  formColumn->addWidget(hitsBox_);

  auto *names = new QHBoxLayout;
  names->setSpacing(8);
  const auto nameField = [&](const QString &key, const QString &caption) {
    auto *field = new QLineEdit(form_);
    field->setObjectName(key);
    field->setMinimumHeight(40);
    // textEdited fires for the user's typing but not for setText(), so the names filled in by
    // pickHit() do not count as an edit and the picked trim is not dropped.
    connect(field, &QLineEdit::textEdited, this, [self] {
      if (self) self->editIdentity();
    });
    names->addWidget(intakeCaptioned(caption, field, form_), 1);
    return field;
  };
  make_ = nameField(QStringLiteral("vehicle-intake-identity-make"), trEnBn(bn, QStringLiteral("Make"), QStringLiteral("ব্র্যান্ড/মেক")));
  model_ = nameField(QStringLiteral("vehicle-intake-identity-model"), trEnBn(bn, QStringLiteral("Model"), QStringLiteral("মডেল")));
  trim_ = nameField(QStringLiteral("vehicle-intake-identity-trim"), trEnBn(bn, QStringLiteral("Trim"), QStringLiteral("ট্রিম")));
  formColumn->addLayout(names);
  confirm_ = spinnerButton(QStringLiteral("vehicle-intake-identity-confirm"), QStringLiteral("filled"), ColorToken::accentFg, confirmLabel_,
                           confirmSpinner_, form_);
  connect(confirm_, &QPushButton::clicked, this, [self] {
    if (self && !self->confirming_) fireAndForget(self->confirm(), QStringLiteral("vehicles.intake-confirm"));
  });
  formColumn->addWidget(confirm_);
  errorLabel_ = vehicleEntryText(QString(), kitTextTheme().bodyMedium, ColorToken::danger, QStringLiteral("vehicle-intake-identity-error"), form_);
  formColumn->addWidget(errorLabel_);
  column->addWidget(form_);
  // These two calls follow pointers set throughout the constructor, so they stay at its end. The
  // first hides the results box, which is still empty.
  showHits();
  refresh();
}

// Shows the confirmed panel when values_ has a product id and the form otherwise. A product
// without a label is shown by its id.
void VehicleIntakeIdentityStep::refresh() {
  const bool set = values_.productId.has_value();
  confirmed_->setVisible(set);
  form_->setVisible(!set);
  confirmedLabel_->setText(values_.productLabel.value_or(values_.productId.value_or(QString())));
  refreshForm();
}

// Derives the form's buttons and error line from searching_, confirming_, pickedTrimId_, error_
// and the name fields, so it must follow a change to one of them.
void VehicleIntakeIdentityStep::refreshForm() {
  searchGo_->setEnabled(!searching_);
  searchSpinner_->setVisible(searching_);
  // While searching, the spinner takes the caption's place; on the confirm button it appears
  // beside the caption.
  searchGoLabel_->setVisible(!searching_);
  confirmLabel_->setText(pickedTrimId_ ? trEnBn(bn_, QStringLiteral("Confirm this identity"), QStringLiteral("এই পরিচয় নিশ্চিত করুন"))
                                       : trEnBn(bn_, QStringLiteral("Add as new"), QStringLiteral("নতুন এন্ট্রি হিসেবে যুক্ত করুন")));
  // The button needs names that vehicleIdentityKind() accepts. confirm() repeats the test on the
  // trimmed names before it sends anything.
  confirm_->setEnabled(vehicleIdentityKind(make_->text(), model_->text(), trim_->text()).has_value() && !confirming_);
  confirmSpinner_->setVisible(confirming_);
  errorLabel_->setVisible(error_.has_value());
  errorLabel_->setText(error_.value_or(QString()));
}

// Rebuilds the list from hits_ and noMatchFor_, and hides the box when both are empty.
void VehicleIntakeIdentityStep::showHits() {
  while (QLayoutItem *item = hitsColumn_->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      // pickHit() comes here from a click on one of these rows, so a row must outlive its own
      // click handler and is deleted later. Hiding it keeps it from lingering on screen until
      // then.
      widget->hide();
      widget->deleteLater();
    }
    // takeAt() hands over the layout item but leaves the widget to its parent, so the two are
    // freed separately.
    delete item;
  }
  hitsBox_->setVisible(!hits_.isEmpty() || noMatchFor_.has_value());
  if (noMatchFor_) {
    QLabel *none = vehicleEntryText(trEnBn(bn_, QStringLiteral("Nothing in the catalog matches “%1”. Type the make, model and trim below to add it."),
                                           QStringLiteral("ক্যাটালগে “%1”-এর সাথে কিছু মেলেনি। যোগ করতে নিচে মেক, মডেল ও ট্রিম লিখুন।"))
                                        .arg(*noMatchFor_),
                                    kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("vehicle-intake-identity-no-match"), hitsBox_);
    // The message quotes what the user typed; as plain text a typed "<b>" is shown as it stands
    // and not read as markup.
    none->setTextFormat(Qt::PlainText);
    none->setWordWrap(true);
    hitsColumn_->addWidget(none);
  }
  const std::shared_ptr<ImageLoader> loader = container_.read(imageLoaderProvider);
  const QPointer<VehicleIntakeIdentityStep> self(this);
  for (const VehicleCatalogHit &hit : hits_) {
    auto *row = new TappableRow(hitsBox_);
    // The level is part of the name, so a make and a model that share an id still get different
    // names.
    row->setObjectName(QStringLiteral("vehicle-intake-identity-result-%1-%2").arg(hit.level, hit.id));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(8, 6, 8, 6);
    line->setSpacing(10);
    line->addWidget(catalogHitThumb(hit, loader, row));
    QLabel *label = vehicleEntryText(hit.label(), kitTextTheme().bodyMedium, ColorToken::fg, QString(), row);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(label, 1);
    QLabel *level = vehicleEntryText(hit.level.toUpper(), kitTextTheme().labelSmall, ColorToken::fgMuted, QString(), row);
    level->setWordWrap(false);
    level->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(level);
    // The handler holds its own copy of the hit, because pickHit() clears hits_ while it is still
    // working with the one it was given.
    connect(row, &QAbstractButton::clicked, this, [self, hit] {
      if (self) self->pickHit(hit);
    });
    hitsColumn_->addWidget(row);
  }
}

// Ends in one of three ways: hits to pick from, a no-match line, or an error when the result is
// missing or marked failed.
QCoro::Task<void> VehicleIntakeIdentityStep::search() {
  const QString text = trimText(search_->text());
  noMatchFor_.reset();
  // Fewer than two characters are not sent: a search for "a" clears the list and the error, while
  // "a5" goes to the catalogue.
  if (text.size() < 2) {
    hits_.clear();
    error_.reset();
    showHits();
    refreshForm();
    co_return;
  }
  if (!vehicleCatalogAvailable(container_)) co_return;
  searching_ = true;
  error_.reset();
  refreshForm();
  const QPointer<VehicleIntakeIdentityStep> self(this);
  const std::optional<VehicleCatalogSearch> result = co_await searchVehicleCatalog(container_, text, values_.vehicleClass);
  // The step may have been destroyed during the wait, so no member is touched before this check.
  if (!self) co_return;
  searching_ = false;
  if (result && !result->failed) {
    hits_ = result->hits;
    // Names the text that was searched, which may differ from what the field holds by now.
    if (hits_.isEmpty()) noMatchFor_ = text;
    error_.reset();
  } else {
    hits_.clear();
    error_ = trEnBn(bn_, QStringLiteral("Catalog search failed — try again."), QStringLiteral("ক্যাটালগ খোঁজা ব্যর্থ হয়েছে — আবার চেষ্টা করুন।"));
  }
  showHits();
  refreshForm();
}

// Fills the fields down to the hit's level and empties the finer ones, so an old trim cannot stay
// beside a new make. A model hit "B" of make "A" gives "A", "B" and an empty trim.
void VehicleIntakeIdentityStep::pickHit(const VehicleCatalogHit &hit) {
  if (hit.level == QLatin1String("make")) {
    make_->setText(hit.name);
    model_->clear();
    trim_->clear();
  } else if (hit.level == QLatin1String("model")) {
    make_->setText(hit.makeName.value_or(QString()));
    model_->setText(hit.name);
    trim_->clear();
  } else {
    make_->setText(hit.makeName.value_or(QString()));
    model_->setText(hit.modelName.value_or(QString()));
    trim_->setText(hit.name);
  }
  // Just a trim hit names a complete catalogue entry. After a make or model hit the id stays
  // empty, and confirm() treats the names as a new proposal.
  pickedTrimId_ = hit.level == QLatin1String("trim") ? std::optional<QString>(hit.id) : std::nullopt;
  pickedImageKey_ = hit.imageR2Key && !hit.imageR2Key->isEmpty() ? hit.imageR2Key : std::nullopt;
  hits_.clear();
  noMatchFor_.reset();
  search_->clear();
  showHits();
  refreshForm();
}

// Once a name is changed by hand it may no longer match the picked hit, so its trim id and image
// are dropped and the button reads "Add as new" again. Typing the old name back does not restore
// them.
void VehicleIntakeIdentityStep::editIdentity() {
  pickedTrimId_.reset();
  pickedImageKey_.reset();
  refreshForm();
}

// The names are copied before the first wait, so edits made while the calls run do not reach the
// product's name.
QCoro::Task<void> VehicleIntakeIdentityStep::confirm() {
  const QString make = trimText(make_->text());
  const QString model = trimText(model_->text());
  const QString trim = trimText(trim_->text());
  const std::optional<QString> kind = vehicleIdentityKind(make, model, trim);
  if (!kind) co_return;
  confirming_ = true;
  error_.reset();
  refreshForm();
  const QPointer<VehicleIntakeIdentityStep> self(this);
  // A picked trim came from the catalogue, so there is nothing to propose.
  if (!pickedTrimId_) {
    if (vehicleCatalogAvailable(container_)) {
      // A proposal for a make alone carries no vehicle class.
      const QString vehicleClass = *kind == QLatin1String("make") ? QString() : values_.vehicleClass;
      // The proposal only helps the catalogue grow; whatever it answers, the product is still made.
      co_await proposeVehicleCatalogEntry(container_, *kind, make, model, trim, vehicleClass);
      if (!self) co_return;
    }
  }
  // Empty names are skipped, so make "A", no model and trim "C" give "A C" without a double space.
  QStringList parts;
  for (const QString &part : {make, model, trim}) {
    if (!part.isEmpty()) parts.append(part);
  }
  const QString name = parts.join(QLatin1Char(' '));
  const std::optional<VehicleIntakeProduct> created = co_await makeVehicleIntakeProduct(container_, name, pickedImageKey_);
  if (!self) co_return;
  // Cleared ahead of the three outcomes below, each of which refreshes the form and so unlocks the
  // button.
  confirming_ = false;
  if (!created) {
    error_ = trEnBn(bn_, QStringLiteral("No active workspace."), QStringLiteral("কোনো সক্রিয় ওয়ার্কস্পেস নেই।"));
    refreshForm();
    co_return;
  }
  if (created->id) {
    // The form is put back to rest before the hook runs, and no member is touched after it, since
    // the hook may change what the screen shows.
    refreshForm();
    if (hooks_.productCreated) hooks_.productCreated(*created->id, name);
    co_return;
  }
  // A result without an id means the product was not made. The names stay in the fields, so the
  // user can press the button again.
  error_ = created->offline
               ? trEnBn(bn_, QStringLiteral("This step needs an internet connection — try again once you're back online."),
                        QStringLiteral("এই ধাপের জন্য ইন্টারনেট সংযোগ প্রয়োজন — সংযোগ ফিরলে আবার চেষ্টা করুন।"))
               : (bn_ ? QStringLiteral("পণ্য তৈরি ব্যর্থ হয়েছে (%1)") : QStringLiteral("Could not add the vehicle identity (%1)")).arg(created->failure);
  refreshForm();
}

}  // namespace tavro
