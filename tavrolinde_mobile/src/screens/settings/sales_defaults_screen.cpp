/*
 * Edits the default VAT rate, two discount limits and the shop's hours, and saves them together.
 * The percent fields hold their state as text, which parseSalesPct() turns into numbers wherever
 * they are compared or sent, while the hours live in openHour_ and closeHour_ and the buttons just
 * display them. Edits call refresh(), and updateInputs() brings the widgets into line. In a
 * pharmacy, going from no VAT to some also needs a tick before pageAllowsSave() agrees. After a
 * save the form takes over the values in the result, not the ones typed.
 */
#include "tavrolinde_mobile/src/screens/settings/sales_defaults_screen_p.h"

#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/state/site_config_saves.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/time_picker_panel.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tavro {

// The C locale fixes the decimal sign as a dot, whatever the device's language. An empty field or
// text such as "1.2.3" fails to parse and goes to clampPct() as no value, so clampPct() decides
// what it counts as.
double parseSalesPct(const QString &text) {
  bool ok = false;
  const double value = QLocale::c().toDouble(text.trimmed(), &ok);
  return clampPct(ok ? std::optional<double>(value) : std::nullopt);
}

// A whole number is written without decimals, so 5.0 shows as "5", while 7.5 takes the second path
// and shows as "7.5". isfinite() is tested first because an infinity equals its own floor, and
// casting it to qint64 is undefined.
QString formatSalesPct(double pct) {
  if (std::isfinite(pct) && pct == std::floor(pct)) return QString::number(static_cast<qint64>(pct));
  return QString::number(pct, 'g', 15);
}

namespace sales_defaults_detail {

class SalesDefaultsEditor final : public SettingsEditorBase {
 public:
  SalesDefaultsEditor(SettingsPageView *page, const SalesDefaults &loaded)
      : SettingsEditorBase(page, QStringLiteral("sales-defaults-save"), nullptr),
        baseVat_(loaded.vatPct()), baseCashier_(loaded.cashierMaxDiscountPct()),
        baseManager_(loaded.managerMaxDiscountPct()), openHour_(loaded.opensAt()), closeHour_(loaded.closesAt()),
        baseOpen_(loaded.opensAt()), baseClose_(loaded.closesAt()) {
    const bool b = isBengaliContext(page);
    // Read once and before the VAT field is made, because that field's help text depends on it. It
    // also switches on needsAck().
    pharmacy_ = !page->container().read(isNonViraroziProvider);
    fields()->addWidget(settingsLabel(
        trEnBn(b, QStringLiteral("VAT is the receipt default. Discount limits are the most a cashier or a manager can give without a logged override."),
               QStringLiteral("ভ্যাট রসিদের ডিফল্ট। ডিসকাউন্ট সীমা হলো লগ-করা ওভাররাইড ছাড়া একজন ক্যাশিয়ার বা ম্যানেজার সর্বোচ্চ যতটা ছাড় দিতে পারেন।")),
        kitTextTheme().bodyMedium, std::nullopt, ColorToken::fgMuted, this, true));
    auto *limits = card(trEnBn(b, QStringLiteral("VAT defaults / Discount limits"), QStringLiteral("ভ্যাট ডিফল্ট / ছাড়ের সীমা")));
    vat_ = pctField(limits, "sales-vat-pct", trEnBn(b, QStringLiteral("VAT %"), QStringLiteral("ভ্যাট %")),
                    pharmacy_ ? trEnBn(b, QStringLiteral("Medicine is sold at MRP, which already includes VAT. Leave this at 0 unless your shop is registered to charge VAT at the counter."),
                                       QStringLiteral("ওষুধ এমআরপি দামে বিক্রি হয়, যার মধ্যে ভ্যাট আগেই ধরা আছে। আপনার দোকান কাউন্টারে ভ্যাট নেওয়ার জন্য নিবন্ধিত না হলে এটি ০ রাখুন।"))
                              : trEnBn(b, QStringLiteral("The VAT rate applied to new sales by default."), QStringLiteral("নতুন বিক্রয়ে ডিফল্ট হিসেবে প্রযোজ্য ভ্যাট হার।")),
                    loaded.vatPct());
    // Holds the tick and its warning, so updateInputs() shows or hides both at once.
    ackBox_ = new QWidget(this);
    auto *ackColumn = new QVBoxLayout(ackBox_);
    ackColumn->setContentsMargins(0, 0, 0, 0);
    ack_ = new QCheckBox(trEnBn(b, QStringLiteral("Yes, charge VAT on every sale at this shop"), QStringLiteral("হ্যাঁ, এই দোকানের প্রতিটি বিক্রিতে ভ্যাট নেওয়া হবে")), ackBox_);
    ack_->setObjectName(QStringLiteral("sales-vat-ack"));
    ackColumn->addWidget(ack_);
    ackColumn->addWidget(settingsLabel(
        trEnBn(b, QStringLiteral("Adding VAT on top of an MRP price charges the customer twice. Tick this to confirm it is correct for this shop."),
               QStringLiteral("এমআরপি দামের উপর আবার ভ্যাট যোগ করলে ক্রেতার কাছ থেকে দুইবার নেওয়া হয়। এটি এই দোকানের জন্য সঠিক হলে টিক দিন।")),
        kitTextTheme().bodySmall, std::nullopt, ColorToken::warning, ackBox_, true));
    limits->layout()->addWidget(ackBox_);
    connect(ack_, &QCheckBox::toggled, this, [this](bool on) {
      vatAck_ = on;
      refresh();
    });
    cashier_ = pctField(limits, "sales-cashier-max-discount", trEnBn(b, QStringLiteral("Cashier max discount %"), QStringLiteral("ক্যাশিয়ার সর্বোচ্চ ছাড় %")),
                        trEnBn(b, QStringLiteral("The most a cashier can discount without a logged override."), QStringLiteral("একজন ক্যাশিয়ার লগ-করা ওভাররাইড ছাড়া সর্বোচ্চ এই পরিমাণ ছাড় দিতে পারেন।")),
                        loaded.cashierMaxDiscountPct());
    manager_ = pctField(limits, "sales-manager-max-discount", trEnBn(b, QStringLiteral("Manager max discount %"), QStringLiteral("ম্যানেজার সর্বোচ্চ ছাড় %")),
                        trEnBn(b, QStringLiteral("The most a manager can discount without a logged override."), QStringLiteral("একজন ম্যানেজার লগ-করা ওভাররাইড ছাড়া সর্বোচ্চ এই পরিমাণ ছাড় দিতে পারেন।")),
                        loaded.managerMaxDiscountPct());
    auto *hours = card(trEnBn(b, QStringLiteral("Working hours"), QStringLiteral("কাজের সময়")));
    open_ = hourRow(hours, "sales-hours-open", trEnBn(b, QStringLiteral("Opens"), QStringLiteral("খুলবে")), true);
    close_ = hourRow(hours, "sales-hours-close", trEnBn(b, QStringLiteral("Closes"), QStringLiteral("বন্ধ")), false);
    overnight_ = settingsLabel(trEnBn(b, QStringLiteral("Closing time is before opening time — treated as an overnight schedule (open past midnight)."),
                                      QStringLiteral("বন্ধের সময় খোলার সময়ের আগে — রাতভর সময়সূচি হিসেবে ধরা হবে (মধ্যরাত পার হয়ে খোলা)।")),
                               kitTextTheme().bodySmall, std::nullopt, ColorToken::warning, hours, true);
    overnight_->setObjectName(QStringLiteral("sales-hours-overnight-note"));
    hours->layout()->addWidget(overnight_);
    // The first refresh waits until the last widget exists, because updateInputs() uses them
    // without null checks. updateInputs() also gives the hour buttons their text.
    refresh();
  }

 protected:
  // Percentages are compared as numbers, so "5.0" typed over a saved 5 is no change. The hours are
  // compared as text.
  bool dirty() const override {
    return parseSalesPct(vat_->text()) != baseVat_ || parseSalesPct(cashier_->text()) != baseCashier_ ||
           parseSalesPct(manager_->text()) != baseManager_ || openHour_ != baseOpen_ || closeHour_ != baseClose_;
  }
  // True while VAT is being switched on: from a saved 0 to 5 it is, from 5 to 7 it is not, and
  // outside a pharmacy it stays false. Because it looks at baseVat_, saving a rate above 0 ends
  // the need for the tick.
  bool needsAck() const { return pharmacy_ && baseVat_ == 0 && parseSalesPct(vat_->text()) > 0; }
  bool pageAllowsSave() const override { return !needsAck() || vatAck_; }
  // Sets the text of the hour buttons but leaves that of the percent fields alone. Rewriting those
  // from their parsed value during typing would turn a half-typed "7." into "7" and the decimals
  // could not be entered.
  void updateInputs() override {
    for (QLineEdit *field : {vat_, cashier_, manager_}) field->setEnabled(!saving());
    open_->setEnabled(!saving());
    close_->setEnabled(!saving());
    open_->setText(openHour_);
    close_->setText(closeHour_);
    ackBox_->setVisible(needsAck());
    ack_->setEnabled(!saving());
    // Text order matches time order as long as both are HH:MM with leading zeros. With opening at
    // "09:00", closing at "02:00" shows the note and "21:00" does not; equal times show it as
    // well.
    overnight_->setVisible(closeHour_ <= openHour_);
  }
  void save() override { fireAndForget(runSave(), QStringLiteral("sales-defaults-save")); }

 private:
  // Returns a panel that already has a QVBoxLayout. pctField() and hourRow() cast into->layout()
  // to that type without a check, so they must be given a panel made here.
  QWidget *card(const QString &title) {
    auto *panel = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(10);
    column->addWidget(settingsLabel(title, kitTextTheme().titleSmall, QFont::DemiBold, ColorToken::fg, panel, true));
    fields()->addWidget(panel);
    return panel;
  }
  QLineEdit *pctField(QWidget *into, const char *key, const QString &label, const QString &help, double value) {
    into->layout()->addWidget(settingsLabel(label, kitTextTheme().labelLarge, QFont::DemiBold, ColorToken::fg, into));
    auto *row = new QHBoxLayout;
    auto *field = new QLineEdit(formatSalesPct(value), into);
    field->setObjectName(QString::fromLatin1(key));
    field->setMinimumHeight(40);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Digits 0 to 9 and dots pass, so no minus sign, comma or Bengali digit can be typed, which
    // suits the C locale in parseSalesPct(). The rule sees one character at a time and so cannot
    // stop a second dot.
    installTextInputFilter(field, TextInputFilterRule{[](QChar c) { return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'); }});
    row->addWidget(field, 1);
    row->addWidget(settingsLabel(QStringLiteral("%"), kitTextTheme().bodyLarge, std::nullopt, ColorToken::fgMuted, into));
    static_cast<QVBoxLayout *>(into->layout())->addLayout(row);
    into->layout()->addWidget(settingsLabel(help, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, into, true));
    connect(field, &QLineEdit::textChanged, this, [this] { refresh(); });
    return field;
  }
  // The button is made without text; updateInputs() fills it from openHour_ or closeHour_. The
  // flag opens is copied into the click handler and tells pickTime() which of the two to change.
  QPushButton *hourRow(QWidget *into, const char *key, const QString &label, bool opens) {
    auto *row = new QHBoxLayout;
    row->addWidget(settingsLabel(label, kitTextTheme().bodyLarge, std::nullopt, ColorToken::fg, into), 1);
    auto *pill = new QPushButton(into);
    pill->setObjectName(QString::fromLatin1(key));
    pill->setProperty("variant", QStringLiteral("outlined"));
    pill->setMinimumSize(96, 36);
    pill->setCursor(Qt::PointingHandCursor);
    row->addWidget(pill);
    static_cast<QVBoxLayout *>(into->layout())->addLayout(row);
    connect(pill, &QPushButton::clicked, this, [this, opens] { fireAndForget(pickTime(opens), QStringLiteral("sales-hours-pick")); });
    return pill;
  }
  QCoro::Task<void> pickTime(bool opens) {
    if (saving()) co_return;
    QPointer<SalesDefaultsEditor> self(this);
    // This refers to a member, so it must not be used after the wait below, when the editor may be
    // gone.
    const QString &current = opens ? openHour_ : closeHour_;
    // Takes the hour from the first two characters and the minute from the fourth and fifth:
    // "22:30" gives 22 and 30. Text without digits there gives 0 and 0, so the picker starts at
    // midnight.
    const QTime initial(current.left(2).toInt(), current.mid(3, 2).toInt());
    const QString heading = opens ? trEnBn(bn(), QStringLiteral("Shop opens"), QStringLiteral("দোকান খোলে"))
                                  : trEnBn(bn(), QStringLiteral("Shop closes"), QStringLiteral("দোকান বন্ধ হয়"));
    const std::optional<QTime> picked = co_await showTimePickerPanel(this, heading, initial);
    // The editor may have gone while the picker was open, so self is checked before a member is
    // written. A picker left without a choice changes nothing.
    if (!self || !picked) co_return;
    (opens ? openHour_ : closeHour_) = settingsTimeText(picked->hour(), picked->minute());
    refresh();
  }
  QCoro::Task<void> runSave() {
    // pageAllowsSave() is tested here too, so a save that still lacks the VAT tick is not sent,
    // however it was started.
    if (saving() || !dirty() || !pageAllowsSave()) co_return;
    const bool b = bn();
    const QPointer<QWidget> host = snackHost();
    if (!canSaveSiteConfig(page()->container())) {
      tell(host, trEnBn(b, QStringLiteral("Please sign in."), QStringLiteral("সাইন ইন করুন।")));
      co_return;
    }
    setSaving(true);
    const SalesDefaults sent(parseSalesPct(vat_->text()), parseSalesPct(cashier_->text()), parseSalesPct(manager_->text()),
                             openHour_, closeHour_);
    // vatAck_ can still be true after VAT was put back to 0 and the box was hidden. Joining it
    // with needsAck() keeps such a leftover tick out of the request. It is worked out before the
    // wait, as baseVat_ changes afterwards.
    const bool ack = needsAck() && vatAck_;
    QPointer<SalesDefaultsEditor> self(this);
    const SiteConfigResult<SalesDefaults> result = co_await saveSalesDefaults(page()->container(), sent, ack);
    if (!self) co_return;
    if (result.isErr()) {
      recordSettingsFailure(QStringLiteral("sales-defaults-save"), result.error().typeName());
      setSaving(false);
      tell(host, settingsSaveFailureText(result.error(), b));
      co_return;
    }
    const SalesDefaults &saved = result.value();
    // The base values are set before the fields, because a setText() that changes a field emits
    // textChanged and so calls refresh(). If the result holds 5 where "5.0" was typed, the field
    // ends up as "5".
    baseVat_ = saved.vatPct();
    baseCashier_ = saved.cashierMaxDiscountPct();
    baseManager_ = saved.managerMaxDiscountPct();
    baseOpen_ = openHour_ = saved.opensAt();
    baseClose_ = closeHour_ = saved.closesAt();
    vat_->setText(formatSalesPct(saved.vatPct()));
    cashier_->setText(formatSalesPct(saved.cashierMaxDiscountPct()));
    manager_->setText(formatSalesPct(saved.managerMaxDiscountPct()));
    // A tick covers one save; switching VAT on again from 0 later needs a new one.
    vatAck_ = false;
    ack_->setChecked(false);
    setSaving(false);
    page()->reloadAfterSave();
    tell(host, trEnBn(b, QStringLiteral("Sales defaults saved."), QStringLiteral("বিক্রয় ডিফল্ট সংরক্ষিত হয়েছে।")));
  }

  double baseVat_, baseCashier_, baseManager_;
  QString openHour_, closeHour_, baseOpen_, baseClose_;
  bool pharmacy_ = false;
  bool vatAck_ = false;
  QLineEdit *vat_ = nullptr;
  QLineEdit *cashier_ = nullptr;
  QLineEdit *manager_ = nullptr;
  QWidget *ackBox_ = nullptr;
  QCheckBox *ack_ = nullptr;
  QPushButton *open_ = nullptr;
  QPushButton *close_ = nullptr;
  QLabel *overnight_ = nullptr;
};

}  // namespace sales_defaults_detail

SalesDefaultsScreen::SalesDefaultsScreen(ProviderContainer &container, Router *router, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("sales-defaults-page"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *view = new SettingsPageView(
      container, router,
      {QStringLiteral("sales-defaults"), QStringLiteral("Sales defaults"), QStringLiteral("বিক্রয় ডিফল্ট"),
       QStringLiteral("Only an owner or admin can change the sales defaults."),
       QStringLiteral("শুধু মালিক বা অ্যাডমিন বিক্রয় ডিফল্ট পরিবর্তন করতে পারেন।"),
       QStringLiteral("Loading the sales defaults needs an internet connection."),
       QStringLiteral("বিক্রয় ডিফল্ট আনতে ইন্টারনেট প্রয়োজন।"), {0, 260, 160}},
      this);
  column->addWidget(view);
  // The key is the same whatever values are loaded, so a reload after a save does not change it.
  // runSave() brings the form up to date itself and does not count on a new editor being made.
  view->watchSettings<SalesDefaults>(
      salesDefaultsProvider, [](const SalesDefaults &) { return QStringLiteral("sales-defaults-editor"); },
      [view](const SalesDefaults &loaded) -> QWidget * {
        return new sales_defaults_detail::SalesDefaultsEditor(view, loaded);
      });
}

}  // namespace tavro
