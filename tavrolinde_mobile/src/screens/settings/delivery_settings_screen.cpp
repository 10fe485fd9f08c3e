/*
 * Shows the delivery settings as editable fields and saves them as one whole. A SettingsPageView
 * supplies the loaded settings, and a DeliveryEditor is built from them that keeps them as its
 * baseline, base_. The fields and the zone rows hold the working state: dirty() compares them with
 * base_, pageAllowsSave() checks the zone labels, and runSave() gathers them into a new
 * DeliverySettings. The answer to a save becomes the new baseline and is written back into the
 * fields. Amounts are held in paisa but typed in taka, so a field is read through deliveryPaisa()
 * and filled through paisaToTakaText().
 */
#include "tavrolinde_mobile/src/screens/settings/delivery_settings_screen_p.h"

#include "tavrolinde_mobile/src/screens/settings/commerce_settings_kit.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/state/site_config_saves.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>
#include <memory>
#include <vector>

namespace tavro {

namespace delivery_settings_detail {

// An amount field takes no digit that would pass 10^12 paisa.
constexpr qint64 kMaxPaisa = 1000000000000;
// The same limit in the unit the user types: 10^12 paisa / 100 = 10^10 taka. That is past a 32-bit
// integer, so both limits are qint64. Derived, so the field limit and the parsing limit move
// together.
constexpr qint64 kMaxTaka = kMaxPaisa / 100;

// Reads an amount field. The dirty check, the zone rows and the save all go through here, so they
// agree on the value of the same text.
qint64 deliveryPaisa(const QString &text) { return takaTextToPaisa(text, kMaxPaisa); }

class DeliveryEditor;

// One zone being edited: its id and its three fields, in a box of the zones card.
struct ZoneEditRow {
  // Has no input of its own: taken from the zone in appendRow() and handed back by toZone(), so a
  // renamed zone keeps its identity.
  QString id;
  // Parent of the row's widgets. The other pointers here own nothing and are dead once dropRow()
  // has sent the box for deletion.
  QWidget *box = nullptr;
  // Kept whole, not just its edit, because this is the one required field of a row and
  // updateInputs() writes into its error label.
  CommerceField label;
  QLineEdit *labelBn = nullptr;
  QLineEdit *fee = nullptr;
  QPushButton *remove = nullptr;

  // A label of blanks only counts as missing, in line with toZone(), which would trim it to
  // nothing.
  bool labelMissing() const { return label.edit->text().trimmed().isEmpty(); }
  // Used for comparing and for saving alike, so what zonesChanged() judges is exactly what
  // runSave() sends.
  DeliveryZone toZone() const {
    return DeliveryZone{id, label.edit->text().trimmed(), labelBn->text().trimmed(), deliveryPaisa(fee->text())};
  }
};

// The form inside the page. It answers the base class through the overridden hooks and holds no
// "changed" flag: whether there is something to save is worked out from the fields each time.
class DeliveryEditor final : public SettingsEditorBase {
 public:
  // The labels take the language of the moment of construction, so another language needs a new
  // editor, which takeOver() then brings up to the old one's zones.
  DeliveryEditor(SettingsPageView *page, const DeliverySettings &loaded)
      : SettingsEditorBase(page, QStringLiteral("delivery-settings-save"), nullptr), base_(loaded), sameDay_(loaded.sameDayDeliveryEnabled) {
    const bool b = bn();
    const QString symbol = sessionCurrencySymbol();
    fields()->addWidget(commerceNote(this, trEnBn(b, QStringLiteral("Set the delivery fee charged on online orders, a free-delivery threshold, and per-area fees."),
                                                  QStringLiteral("অনলাইন অর্ডারে ধার্যকৃত ডেলিভারি ফি, ফ্রি-ডেলিভারির সীমা এবং এলাকাভিত্তিক ফি নির্ধারণ করুন।"))));
    QWidget *fees = commerceCard(fields(), trEnBn(b, QStringLiteral("Fees"), QStringLiteral("ফি")), this);
    defaultFee_ = commerceField(fees, QStringLiteral("delivery-default-fee"),
                                trEnBn(b, QStringLiteral("Default delivery fee (%1)"), QStringLiteral("ডিফল্ট ডেলিভারি ফি (%1)")).arg(symbol),
                                trEnBn(b, QStringLiteral("Charged when no zone matches the customer."), QStringLiteral("কোনো জোনের সাথে না মিললে এই ফি প্রযোজ্য হবে।")), 3)
                      .edit;
    threshold_ = commerceField(fees, QStringLiteral("delivery-free-threshold"),
                               trEnBn(b, QStringLiteral("Free-shipping threshold (%1)"), QStringLiteral("ফ্রি-ডেলিভারির সীমা (%1)")).arg(symbol),
                               trEnBn(b, QStringLiteral("Delivery is waived once the cart subtotal reaches this. 0 = off."),
                                      QStringLiteral("কার্টের সাবটোটাল এই পরিমাণ বা তার বেশি হলে ডেলিভারি ফ্রি। ০ = বন্ধ।")), 3)
                     .edit;
    for (QLineEdit *field : {defaultFee_, threshold_}) {
      keepDigitsOnly(field, kMaxTaka);
      connect(field, &QLineEdit::textChanged, this, [this] { refresh(); });
    }
    sameDaySwitch_ = commerceSwitchRow(fees, QStringLiteral("delivery-same-day-switch"), trEnBn(b, QStringLiteral("Same-day delivery"), QStringLiteral("সেইম-ডে ডেলিভারি")),
                                       trEnBn(b, QStringLiteral("Shows a same-day delivery badge and copy on the website."),
                                              QStringLiteral("ওয়েবসাইটে সেইম-ডে ডেলিভারি ব্যাজ ও কপি দেখাবে।")));
    // dirty() and runSave() read sameDay_, not the switch, so the two must be kept in step here.
    connect(sameDaySwitch_, &QCheckBox::toggled, this, [this](bool on) {
      sameDay_ = on;
      refresh();
    });
    zonesCard_ = commerceCard(fields(), trEnBn(b, QStringLiteral("Delivery zones"), QStringLiteral("ডেলিভারি জোন")), this);
    commerceCardColumn(zonesCard_)->addWidget(commerceNote(
        zonesCard_, trEnBn(b, QStringLiteral("The customer picks an area at checkout; the matching fee applies instead of the default fee."),
                           QStringLiteral("কাস্টমার চেকআউটে এলাকা বাছাই করবে; মিলে যাওয়া জোনের ফি ডিফল্ট ফির বদলে প্রযোজ্য হবে।"))));
    // The rows get a column of their own, so that a zone added later lands below the other zones
    // but above the empty note and the Add button.
    auto *rowsBox = new QWidget(zonesCard_);
    rows_ = new QVBoxLayout(rowsBox);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(10);
    commerceCardColumn(zonesCard_)->addWidget(rowsBox);
    empty_ = new TonePanel(ColorToken::surfaceSunken, ColorToken::border, 8, zonesCard_);
    empty_->setObjectName(QStringLiteral("delivery-zones-empty"));
    auto *emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->setContentsMargins(12, 12, 12, 12);
    emptyColumn->addWidget(commerceNote(empty_, trEnBn(b, QStringLiteral("No delivery zones yet."), QStringLiteral("এখনো কোনো ডেলিভারি জোন যোগ করা হয়নি।"))));
    commerceCardColumn(zonesCard_)->addWidget(empty_);
    add_ = new QPushButton(trEnBn(b, QStringLiteral("Add zone"), QStringLiteral("জোন যোগ করুন")), zonesCard_);
    add_->setObjectName(QStringLiteral("delivery-zone-add"));
    add_->setProperty("variant", QStringLiteral("outlined"));
    add_->setMinimumHeight(40);
    add_->setCursor(Qt::PointingHandCursor);
    connect(add_, &QPushButton::clicked, this, [this] { addZone(); });
    commerceCardColumn(zonesCard_)->addWidget(add_, 0, Qt::AlignLeft);
    // The number is written into both texts, while the limit applied is
    // DeliverySettings::kMaxZones; changing one means changing the other.
    full_ = commerceNote(zonesCard_, trEnBn(b, QStringLiteral("Up to 40 zones can be added."), QStringLiteral("সর্বোচ্চ 40 টি জোন যোগ করা যায়।")));
    full_->setObjectName(QStringLiteral("delivery-zones-full"));
    commerceCardColumn(zonesCard_)->addWidget(full_);
    // Has to come last: it fills the fields through the pointers set above, and its setText()
    // calls already fire the connected refresh().
    showSaved();
  }

  // The zones added or removed since the page opened stay through a language switch; the page puts back what was
  // typed into each after.
  void takeOver(const SettingsEditorBase &before) override {
    // Another kind of editor has no zones to hand over; the rows built from the loaded settings
    // then stay.
    const auto *was = dynamic_cast<const DeliveryEditor *>(&before);
    if (!was) return;
    while (!zoneRows_.empty()) dropRow(zoneRows_.size() - 1);
    // Same count and order as before, so each row gets the same index in its object names. base_
    // stays as loaded, so a zone added before the switch still counts as an unsaved change.
    for (const auto &row : was->zoneRows_) appendRow(row->toZone());
    // Continues the count: after two additions the next id ends in _3, and cannot repeat one made
    // before the switch.
    zoneSeq_ = was->zoneSeq_;
    refresh();
  }

 protected:
  // Compares by position, so order counts too. With base zones A and B, removing B and adding C
  // leaves the size at 2, but the id at index 1 differs. The size check comes first and keeps the
  // index into base_.zones in range.
  bool zonesChanged() const {
    if (zoneRows_.size() != static_cast<std::size_t>(base_.zones.size())) return true;
    for (std::size_t i = 0; i < zoneRows_.size(); ++i) {
      const DeliveryZone now = zoneRows_[i]->toZone();
      const DeliveryZone &was = base_.zones.at(static_cast<qsizetype>(i));
      // The stored labels are trimmed because toZone() trims the typed ones; otherwise a stored
      // label with a trailing blank would look changed as soon as the page opens.
      if (now.id != was.id || now.label != was.label.trimmed() || now.labelBn != was.labelBn.trimmed() || now.feeMinor != was.feeMinor) return true;
    }
    return false;
  }
  bool dirty() const override {
    return deliveryPaisa(defaultFee_->text()) != base_.deliveryFeeMinor || deliveryPaisa(threshold_->text()) != base_.freeShippingThresholdMinor ||
           sameDay_ != base_.sameDayDeliveryEnabled || zonesChanged();
  }
  // Only a missing zone label blocks a save. An empty Bangla label does not, and with no zones
  // there is nothing to block.
  bool pageAllowsSave() const override {
    for (const auto &row : zoneRows_) {
      if (row->labelMissing()) return false;
    }
    return true;
  }
  // Everything is locked while a save runs, because a successful save rewrites the fields from the
  // answer and would wipe out anything typed meanwhile.
  void updateInputs() override {
    const bool open = !saving();
    defaultFee_->setEnabled(open);
    threshold_->setEnabled(open);
    sameDaySwitch_->setEnabled(open);
    const bool b = bn();
    for (const auto &row : zoneRows_) {
      // The list type is spelled out because the elements are pointers to different widget
      // classes, from which no common type would be deduced.
      for (QWidget *input : std::initializer_list<QWidget *>{row->label.edit, row->labelBn, row->fee, row->remove}) input->setEnabled(open);
      setCommerceFieldError(row->label, row->labelMissing() ? trEnBn(b, QStringLiteral("Required"), QStringLiteral("আবশ্যক")) : QString());
    }
    // At or above the limit, so a loaded list that is already longer also keeps the Add button
    // off.
    const bool atCap = zoneRows_.size() >= static_cast<std::size_t>(DeliverySettings::kMaxZones);
    add_->setEnabled(open && !atCap);
    full_->setVisible(atCap);
    empty_->setVisible(zoneRows_.empty());
  }
  void save() override { fireAndForget(runSave(), QStringLiteral("delivery-save")); }

 private:
  // The base values into every field, and the rows rebuilt from the base zones.
  void showSaved() {
    defaultFee_->setText(paisaToTakaText(base_.deliveryFeeMinor));
    threshold_->setText(paisaToTakaText(base_.freeShippingThresholdMinor));
    sameDay_ = base_.sameDayDeliveryEnabled;
    {
      // Without the blocker, toggled would run refresh() here while the zone rows are still the
      // old ones. sameDay_ is already set above.
      const QSignalBlocker quiet(sameDaySwitch_);
      sameDaySwitch_->setChecked(sameDay_);
    }
    while (!zoneRows_.empty()) dropRow(zoneRows_.size() - 1);
    for (const DeliveryZone &zone : base_.zones) appendRow(zone);
    refresh();
  }
  // Builds one row at the end of the list and does not refresh; each caller does that once it has
  // finished adding rows.
  void appendRow(const DeliveryZone &zone) {
    const bool b = bn();
    const QString symbol = sessionCurrencySymbol();
    auto row = std::make_unique<ZoneEditRow>();
    row->id = zone.id;
    row->box = new TonePanel(ColorToken::surfaceSunken, ColorToken::border, 8, zonesCard_);
    auto *column = new QVBoxLayout(row->box);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(8);
    // Taken before the row joins the list, so the first row is 0, as in renumber().
    const QString index = QString::number(zoneRows_.size());
    row->box->setObjectName(QStringLiteral("delivery-zone-row-") + index);
    row->label = commerceField(row->box, QStringLiteral("delivery-zone-label-") + index, trEnBn(b, QStringLiteral("Zone label *"), QStringLiteral("এলাকার নাম *")), QString());
    row->label.edit->setMaxLength(80);
    row->label.edit->setText(zone.label);
    auto *line = new QHBoxLayout;
    line->setSpacing(12);
    // Each of the two fields gets a box with its own column, so they can share one line at widths
    // of 3 to 2.
    auto *bnBox = new QWidget(row->box);
    bnBox->setLayout(new QVBoxLayout);
    bnBox->layout()->setContentsMargins(0, 0, 0, 0);
    row->labelBn = commerceField(bnBox, QStringLiteral("delivery-zone-label-bn-") + index, trEnBn(b, QStringLiteral("Zone label (Bangla)"), QStringLiteral("এলাকার নাম (বাংলা)")), QString()).edit;
    row->labelBn->setMaxLength(80);
    row->labelBn->setText(zone.labelBn);
    auto *feeBox = new QWidget(row->box);
    feeBox->setLayout(new QVBoxLayout);
    feeBox->layout()->setContentsMargins(0, 0, 0, 0);
    row->fee = commerceField(feeBox, QStringLiteral("delivery-zone-fee-") + index, trEnBn(b, QStringLiteral("Fee (%1)"), QStringLiteral("ফি (%1)")).arg(symbol), QString()).edit;
    keepDigitsOnly(row->fee, kMaxTaka);
    row->fee->setText(paisaToTakaText(zone.feeMinor));
    line->addWidget(bnBox, 3);
    line->addWidget(feeBox, 2);
    column->addLayout(line);
    row->remove = new QPushButton(trEnBn(b, QStringLiteral("Remove"), QStringLiteral("সরান")), row->box);
    row->remove->setObjectName(QStringLiteral("delivery-zone-remove-") + index);
    row->remove->setProperty("variant", QStringLiteral("text"));
    row->remove->setAutoDefault(false);
    bindStyleSheet(row->remove, [](const ViraroziColors &colors) {
      return QStringLiteral("QPushButton { color: %1; } QPushButton:disabled { color: %2; }")
          .arg(cssTextColor(colors, ColorToken::danger), cssColor(colors, ColorToken::fgSubtle));
    });
    row->remove->setCursor(Qt::PointingHandCursor);
    column->addWidget(row->remove, 0, Qt::AlignRight);
    // Stays valid after the move below and when the vector grows, since only the unique_ptr moves,
    // not the row it points to.
    ZoneEditRow *raw = row.get();
    // Connected after the texts are set, so filling the fields does not refresh while this row is
    // not yet in zoneRows_.
    for (QLineEdit *field : {raw->label.edit, raw->labelBn, raw->fee}) connect(field, &QLineEdit::textChanged, this, [this] { refresh(); });
    // Looks the row up by address because its index shifts: once row 0 of three is removed, the
    // former row 2 sits at 1.
    connect(raw->remove, &QPushButton::clicked, this, [this, raw] {
      if (saving()) return;
      for (std::size_t i = 0; i < zoneRows_.size(); ++i) {
        if (zoneRows_[i].get() == raw) {
          dropRow(i);
          break;
        }
      }
      renumber();
      refresh();
    });
    rows_->addWidget(row->box);
    zoneRows_.push_back(std::move(row));
  }
  // Removes one row; the index must be below zoneRows_.size(). Names and button states are left to
  // the caller.
  void dropRow(std::size_t at) {
    ZoneEditRow *row = zoneRows_[at].get();
    // Hidden at once, since the deletion waits for the event loop. It has to wait: the click being
    // delivered may come from the Remove button inside this box.
    row->box->hide();
    row->box->deleteLater();
    zoneRows_.erase(zoneRows_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  // Keys follow the row's place in the list.
  void renumber() {
    // appendRow() names a new row after the current count. With rows 0, 1 and 2, removing row 0
    // without renaming would leave 1 and 2, and the next row would be a second 2.
    for (std::size_t i = 0; i < zoneRows_.size(); ++i) {
      const QString index = QString::number(i);
      ZoneEditRow &row = *zoneRows_[i];
      row.box->setObjectName(QStringLiteral("delivery-zone-row-") + index);
      row.label.edit->setObjectName(QStringLiteral("delivery-zone-label-") + index);
      row.label.error->setObjectName(QStringLiteral("delivery-zone-label-") + index + QStringLiteral("-error"));
      row.labelBn->setObjectName(QStringLiteral("delivery-zone-label-bn-") + index);
      row.fee->setObjectName(QStringLiteral("delivery-zone-fee-") + index);
      row.remove->setObjectName(QStringLiteral("delivery-zone-remove-") + index);
    }
  }
  // The new zone has an empty label, so saving is blocked until one is typed.
  void addZone() {
    if (saving() || zoneRows_.size() >= static_cast<std::size_t>(DeliverySettings::kMaxZones)) return;
    ++zoneSeq_;
    Clock *clock = page()->container().read(clockProvider);
    // The clock alone could give two zones the same id within a microsecond; the counter keeps
    // them apart, as in zone_1000000_1 and zone_1000000_2.
    const QString id = QStringLiteral("zone_") + QString::number(clock->nowMicros()) + QLatin1Char('_') + QString::number(zoneSeq_);
    appendRow(DeliveryZone{id, QString(), QString(), 0});
    refresh();
    zoneRows_.back()->label.edit->setFocus();
  }
  // Sends all settings at once, not just the changed ones. The checks are made again here, before
  // anything is locked.
  QCoro::Task<void> runSave() {
    if (saving() || !dirty() || !pageAllowsSave()) co_return;
    const bool b = bn();
    // Fetched before the wait and held weakly, so the message does not depend on the editor's own
    // state afterwards.
    const QPointer<QWidget> host = snackHost();
    if (!canSaveSiteConfig(page()->container())) {
      tell(host, trEnBn(b, QStringLiteral("Please sign in."), QStringLiteral("সাইন ইন করুন।")));
      co_return;
    }
    setSaving(true);
    DeliverySettings sent;
    sent.deliveryFeeMinor = deliveryPaisa(defaultFee_->text());
    sent.freeShippingThresholdMinor = deliveryPaisa(threshold_->text());
    sent.sameDayDeliveryEnabled = sameDay_;
    for (const auto &row : zoneRows_) sent.zones.append(row->toZone());
    // The page can be closed during the wait. After it no member may be touched until self has
    // been checked; if the editor is gone, the outcome is dropped without a message.
    QPointer<DeliveryEditor> self(this);
    const SiteConfigResult<DeliverySettings> result = co_await saveDeliverySettings(page()->container(), sent);
    if (!self) co_return;
    if (result.isErr()) {
      recordSettingsFailure(QStringLiteral("delivery-save"), result.error().typeName());
      // base_ and the fields are left alone, so what was typed is still there and still unsaved
      // for another try.
      setSaving(false);
      tell(host, settingsSaveFailureText(result.error(), b));
      co_return;
    }
    // The answer, not what was sent, becomes the baseline. It must be in place before showSaved(),
    // which fills the fields from it.
    base_ = result.value();
    setSaving(false);
    showSaved();
    page()->reloadAfterSave();
    tell(host, trEnBn(b, QStringLiteral("Delivery settings saved."), QStringLiteral("ডেলিভারি সেটিংস সংরক্ষিত হয়েছে।")));
  }

  // The last settings known to be stored: the loaded ones, then the answer to each successful
  // save.
  DeliverySettings base_;
  bool sameDay_;
  // Only ever counts up, also across saves and removals, so no number is used twice in an id.
  int zoneSeq_ = 0;
  QLineEdit *defaultFee_ = nullptr;
  QLineEdit *threshold_ = nullptr;
  QCheckBox *sameDaySwitch_ = nullptr;
  QWidget *zonesCard_ = nullptr;
  QVBoxLayout *rows_ = nullptr;
  QWidget *empty_ = nullptr;
  QPushButton *add_ = nullptr;
  QLabel *full_ = nullptr;
  // In the order shown, which is also the order saved. Held by pointer because the Remove handlers
  // keep the address of their row.
  std::vector<std::unique_ptr<ZoneEditRow>> zoneRows_;
};

}  // namespace delivery_settings_detail

// Sets up only the frame and the watch. The editor is made by the factory below from loaded
// settings, so it never has to cope with having no baseline.
DeliverySettingsScreen::DeliverySettingsScreen(ProviderContainer &container, Router *router, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("delivery-settings-page"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *view = new SettingsPageView(
      container, router,
      {QStringLiteral("delivery-settings"), QStringLiteral("Delivery settings"), QStringLiteral("ডেলিভারি সেটিংস"),
       QStringLiteral("Only an owner or admin can change the delivery settings."),
       QStringLiteral("শুধু মালিক বা অ্যাডমিন ডেলিভারি সেটিংস পরিবর্তন করতে পারেন।"),
       QStringLiteral("Loading the delivery settings needs an internet connection."), QStringLiteral("ডেলিভারি সেটিংস আনতে ইন্টারনেট প্রয়োজন।"),
       {24, 220, 180}},
      this);
  column->addWidget(view);
  view->watchSettings<DeliverySettings>(
      deliverySettingsProvider, [](const DeliverySettings &) { return QStringLiteral("delivery-settings-editor"); },
      [view](const DeliverySettings &loaded) -> QWidget * { return new delivery_settings_detail::DeliveryEditor(view, loaded); });
}

}  // namespace tavro
