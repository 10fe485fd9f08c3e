/*
 * Builds the Facebook and Instagram settings page and sends its changes to the server.
 * MetaCommerceScreen watches the signed-in user and, for an owner or admin, the configuration
 * provider; from these it shows placeholders, an error, a coming-soon notice or a
 * MetaCommerceBody. The body draws its cards from `config_` and a few busy flags, so a change to
 * either is followed by refresh() or rebuildFeedUrl(). Saves are coroutines that raise a flag,
 * redraw, await the controller, and touch the body again only if it still exists. The feed switch
 * and the chips follow the configuration handed in through setConfig(), not the click that asked
 * for the change.
 */
#include "tavrolinde_mobile/src/screens/settings/meta_commerce_screen_p.h"

#include "tavrolinde_mobile/src/screens/settings/meta_commerce_widgets_p.h"
#include "tavrolinde_mobile/src/screens/settings/meta_connect_section_p.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/meta_commerce.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

std::optional<QString> metaFeedUrl(const QString &origin, const std::optional<QString> &feedPath) {
  // Nothing is returned rather than half an address, so rebuildFeedUrl() can hide the whole URL
  // block on an empty optional.
  if (!feedPath || origin.isEmpty()) return std::nullopt;
  QString base = origin;
  // The path brings its own separator; none is added here. "host/" with "/feed.csv" gives
  // "host/feed.csv", and "host" with "feed.csv" would give "hostfeed.csv". One slash at most is
  // removed.
  if (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base + *feedPath;
}

// Checks the kind first, because a code has a meaning of its own only for a rejected change. Kinds
// other than offline and rejected fall through to the message carried by the error, in whatever
// language it has.
QString metaRejectionMessage(bool bengali, const MetaCommerceError &error) {
  if (error.kind == MetaCommerceErrorKind::offline) {
    return trEnBn(bengali, QStringLiteral("You're offline — changing this needs a connection. The change was NOT queued."),
                  QStringLiteral("আপনি অফলাইন — এই সেটিং পরিবর্তনে ইন্টারনেট প্রয়োজন। পরিবর্তনটি সারিতে রাখা হয়নি।"));
  }
  if (error.kind == MetaCommerceErrorKind::rejected) {
    // A prefix test, so a code with something after "pin_invalid" gets the same text; the code
    // below has to match exactly.
    if (error.code.startsWith(QLatin1String("pin_invalid"))) return trEnBn(bengali, QStringLiteral("Wrong manager PIN."), QStringLiteral("ভুল ম্যানেজার পিন।"));
    if (error.code == QLatin1String("meta_creds_kek_missing")) {
      return trEnBn(bengali, QStringLiteral("The server encryption key is not configured — contact support."),
                    QStringLiteral("সার্ভারে এনক্রিপশন কী কনফিগার করা নেই — সাপোর্টে যোগাযোগ করুন।"));
    }
    // A rejection without a message still shows its code, so the snack is not blank when the code
    // is known.
    return error.message.isEmpty() ? error.code : error.message;
  }
  return error.message;
}

namespace meta_commerce_screen_detail {

// These strings are both the combo box's item data and the values sent on save, so they must stay
// as the server knows them. Their order is the order of the list, and the first one is shown when
// a level is not found.
const char *const kLevels[] = {"standard", "enhanced", "maximum"};

// `trailing` may be null, as for the Pixel card. A given widget is moved under the new row,
// whatever parent it had, and sits at the right because the title takes all the stretch.
QWidget *sectionTitle(const QString &title, QWidget *trailing, QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->addWidget(settingsLabel(title, kitTextTheme().titleSmall, QFont::DemiBold, ColorToken::fg, row, true), 1);
  if (trailing) {
    trailing->setParent(row);
    line->addWidget(trailing, 0, Qt::AlignVCenter);
  }
  return row;
}

// `key` becomes the object name, by which the field can be found in the widget tree; it is not
// shown to the user.
QLineEdit *field(const QString &key, const QString &hint, QWidget *parent) {
  auto *edit = new QLineEdit(parent);
  edit->setObjectName(key);
  edit->setPlaceholderText(hint);
  edit->setMinimumHeight(40);
  return edit;
}

QLabel *fieldLabel(const QString &text, QWidget *parent) {
  return settingsLabel(text, kitTextTheme().labelLarge, QFont::DemiBold, ColorToken::fg, parent);
}

// A save button of the page: its spinner and "Saving…" while busy.
struct SaveButton {
  // Pointers to widgets that live in the page. They are null until the card that holds the button
  // is built, so setBusy() must not be called before then.
  SettingsSaveButton parts;
  // Const because it changes the widgets pointed to and not the struct. Disabling the button stops
  // a second click while a save is running; the language is passed in since the struct keeps none.
  void setBusy(bool busy, bool bn) const {
    parts.button->setEnabled(!busy);
    parts.spinner->setVisible(busy);
    parts.label->setText(busy ? trEnBn(bn, QStringLiteral("Saving…"), QStringLiteral("সংরক্ষণ হচ্ছে…"))
                              : trEnBn(bn, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ করুন")));
  }
};

// The page's content while the integration is available; one for the page's life, given each reloaded
// configuration. It holds what the user types; the configuration only sets the level and the Pixel once.
class MetaCommerceBody final : public QWidget {
 public:
  // The members must be set before the cards are built: feedCard(), pixelCard() and capiCard()
  // read `bn_`, `container_` and `config_` while they run. The container is kept by reference and
  // has to outlive the body.
  MetaCommerceBody(ProviderContainer &container, const MetaCommerceConfig &config, bool bn)
      : container_(container), config_(config), bn_(bn) {
    // Built before it joins the page: its pieces read the page's language from it.
    setLocale(localeOf(bn ? AppLanguage::bn : AppLanguage::en));
    // Copied so that a later configuration cannot undo a level the user has picked but not yet
    // saved. refresh() reads this copy when it sets the combo box.
    selectedLevel_ = config.dataSharingLevel;  // taken from the first configuration only
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(12);
    column->addWidget(metaMutedLine(trEnBn(bn, QStringLiteral("Show your products on Facebook and Instagram — product feed, Pixel and Conversions API in one place."),
                                           QStringLiteral("আপনার পণ্য Facebook ও Instagram-এ দেখান — পণ্য ফিড, Pixel ও Conversions API এক জায়গায়।")),
                                    this));
    column->addWidget(new MetaPolicyCard(container_, this));
    connect_ = new MetaConnectSection(container_, config_, this);
    column->addWidget(connect_);
    column->addWidget(metaCard(feedCard(), this));
    column->addWidget(metaCard(new MetaHowToSteps(this), this));
    column->addWidget(metaCard(pixelCard(), this));
    column->addWidget(metaCard(capiCard(), this));
    // Must stay after all the cards: refresh() uses their widgets without null checks. It also
    // gives texts, visibility and enabled states their first values, such as the token note, which
    // is created empty.
    refresh();
  }

  // Leaves the typed Pixel ID, domain code, token and chosen level alone. It is how a saved change
  // becomes visible, since the switch and the chips are drawn from `config_`.
  void setConfig(const MetaCommerceConfig &config) {
    config_ = config;
    connect_->setConfig(config);
    refresh();
  }
  // What the body made before it showed of the last sync, for a body made again in a language switched while open.
  void takeOver(const MetaCommerceBody &before) {
    // The text fields are not carried over; only a sync result that exists is handed to the new
    // section.
    if (before.connect_->lastSync()) connect_->showLastSync(before.connect_->lastSync());
  }

 private:
  QWidget *feedCard() {
    auto *card = new QWidget(this);  // in the page from the start: its pieces read the page's language
    auto *lines = new QVBoxLayout(card);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(10);
    // Made with the page as its parent, then moved into the title row by sectionTitle(). The
    // pointer stays valid, and refresh() updates the chip through it.
    feedChip_ = new MetaConfiguredChip(config_.feedEnabled, this);
    lines->addWidget(sectionTitle(trEnBn(bn_, QStringLiteral("Product feed"), QStringLiteral("পণ্য ফিড")), feedChip_, card));
    lines->addWidget(metaMutedLine(trEnBn(bn_, QStringLiteral("Commerce Manager pulls this CSV feed hourly to keep your catalog up to date."),
                                          QStringLiteral("Commerce Manager প্রতি ঘণ্টায় এই CSV ফিডটি টেনে আপনার ক্যাটালগ আপডেট রাখে।")),
                                   card));
    auto *switchRow = new QHBoxLayout;
    switchRow->addWidget(settingsLabel(trEnBn(bn_, QStringLiteral("Publish the product feed"), QStringLiteral("ফেসবুকে পণ্য ফিড চালু")),
                                       kitTextTheme().bodyLarge, std::nullopt, ColorToken::fg, card, true),
                         1);
    feedSwitch_ = new QCheckBox(card);
    feedSwitch_->setObjectName(QStringLiteral("meta-feed-enabled-switch"));
    feedSwitch_->setAccessibleName(trEnBn(bn_, QStringLiteral("Publish the product feed"), QStringLiteral("ফেসবুকে পণ্য ফিড চালু")));
    // `clicked` is emitted for the user's action and not for setChecked(), so neither the line
    // that puts the switch back nor refresh() can start another save. By the time it fires the box
    // has already flipped, hence `wanted` is the new state: with the feed off, a click gives true,
    // the box returns to off, and toggleFeed(true) runs.
    connect(feedSwitch_, &QCheckBox::clicked, this, [this](bool wanted) {
      // The switch follows the configuration: it moves only when a saved change has reloaded it.
      feedSwitch_->setChecked(config_.feedEnabled);
      fireAndForget(toggleFeed(wanted), QStringLiteral("meta.feed-toggle"));
    });
    switchRow->addWidget(feedSwitch_, 0, Qt::AlignVCenter);
    lines->addLayout(switchRow);
    // Left empty here; rebuildFeedUrl() fills the column and hides the box when there is no
    // address.
    feedUrlBox_ = new QWidget(card);
    feedUrlColumn_ = new QVBoxLayout(feedUrlBox_);
    feedUrlColumn_->setContentsMargins(0, 0, 0, 0);
    feedUrlColumn_->setSpacing(8);
    lines->addWidget(feedUrlBox_);
    auto *rule = new QFrame(card);
    rule->setFrameShape(QFrame::HLine);
    rule->setFixedHeight(1);
    bindStyleSheet(rule, [](const ViraroziColors &colors) { return QStringLiteral("QFrame { background: %1; border: none; }").arg(cssColor(colors, ColorToken::borderSubtle)); });
    lines->addWidget(rule);
    lines->addWidget(new MetaPreviewBlock(container_, card));
    return card;
  }

  // Throws the block away and builds it again instead of updating it, so no pointers to its label
  // or buttons are kept. It runs on each refresh() and also when `regenerating_` changes.
  void rebuildFeedUrl() {
    // Has to come before the clearing, while the old widgets, one of which may hold the focus, are
    // still there.
    keepSettingsFocus(feedUrlBox_);
    clearSettingsLayout(feedUrlColumn_);
    const std::optional<QString> address = metaFeedUrl(metaFeedOrigin(container_), config_.feedPath);
    feedUrlBox_->setVisible(address.has_value());
    if (!address) return;
    feedUrlColumn_->addWidget(fieldLabel(trEnBn(bn_, QStringLiteral("Feed URL"), QStringLiteral("ফিড URL")), feedUrlBox_));
    auto *box = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 8, feedUrlBox_);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 6, 8);
    QLabel *shown = settingsLabel(*address, kitTextTheme().bodySmall, std::nullopt, ColorToken::fg, box, true);
    shown->setObjectName(QStringLiteral("meta-feed-url"));
    shown->setWordWrap(true);
    // Room for two lines of text and 2 pixels more: with a line spacing of 16 the limit is 34. A
    // longer address is cut off on screen, while the copy button still has the whole of it.
    shown->setMaximumHeight(shown->fontMetrics().lineSpacing() * 2 + 2);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(shown, 1);
    auto *copy = new QToolButton(box);
    copy->setObjectName(QStringLiteral("meta-feed-copy"));
    copy->setIcon(themedIcon(QStringLiteral("clipboard"), ColorToken::fgMuted, box));
    copy->setAutoRaise(true);
    copy->setToolTip(trEnBn(bn_, QStringLiteral("Copy"), QStringLiteral("কপি করুন")));
    // The address is captured by value, because `address` is a local that is gone when the click
    // comes.
    connect(copy, &QToolButton::clicked, this, [this, url = *address] {
      QGuiApplication::clipboard()->setText(url);
      settingsSnack(this, trEnBn(bn_, QStringLiteral("Feed URL copied"), QStringLiteral("ফিড URL কপি হয়েছে")));
    });
    row->addWidget(copy, 0, Qt::AlignVCenter);
    feedUrlColumn_->addWidget(box);
    // The current value of `regenerating_` is passed in when the button is made. A change of the
    // flag therefore shows only after another rebuildFeedUrl().
    QPushButton *regenerate = metaButton(QStringLiteral("arrow-clockwise"), trEnBn(bn_, QStringLiteral("Regenerate URL"), QStringLiteral("নতুন URL তৈরি করুন")),
                                         QStringLiteral("meta-feed-regenerate"), QStringLiteral("outlined"), regenerating_, feedUrlBox_);
    connect(regenerate, &QPushButton::clicked, this, [this] { fireAndForget(regenerateFeedUrl(), QStringLiteral("meta.feed-regenerate")); });
    feedUrlColumn_->addWidget(regenerate, 0, Qt::AlignLeft);
  }

  // Stacks three views in one column: a skeleton, an error row with a retry, and the form. The
  // watch at the end decides which one is visible. The Pixel settings come from their own
  // provider, so their loading or failing does not affect the other cards.
  QWidget *pixelCard() {
    auto *card = new QWidget(this);  // in the page from the start: its pieces read the page's language
    auto *lines = new QVBoxLayout(card);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(10);
    lines->addWidget(sectionTitle(QStringLiteral("Meta Pixel"), nullptr, card));
    lines->addWidget(metaMutedLine(trEnBn(bn_, QStringLiteral("Enter your Pixel ID to track visitor events on your website. The domain-verification code goes into the store head tag."),
                                          QStringLiteral("আপনার ওয়েবসাইটে ভিজিটর-ইভেন্ট ট্র্যাক করতে Pixel ID দিন। ডোমেইন ভেরিফিকেশন কোডটি স্টোরের হেডে বসে।")),
                                   card));
    pixelState_ = new QWidget(card);
    auto *stateColumn = new QVBoxLayout(pixelState_);
    stateColumn->setContentsMargins(0, 0, 0, 0);
    pixelSkeleton_ = new Skeleton(std::nullopt, 120, 8, pixelState_);
    stateColumn->addWidget(pixelSkeleton_);
    pixelError_ = new QWidget(pixelState_);
    pixelError_->setObjectName(QStringLiteral("meta-pixel-error"));
    auto *errorRow = new QHBoxLayout(pixelError_);
    errorRow->setContentsMargins(0, 0, 0, 0);
    errorRow->addWidget(metaMutedLine(trEnBn(bn_, QStringLiteral("Could not load the Pixel settings."), QStringLiteral("Pixel সেটিংস লোড করা যায়নি।")), pixelError_), 1);
    auto *retry = new QPushButton(trEnBn(bn_, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন")), pixelError_);
    retry->setObjectName(QStringLiteral("meta-pixel-retry"));
    retry->setProperty("variant", QStringLiteral("text"));
    // Invalidating the provider makes it load again; the answer arrives in the watch below, so
    // nothing else is done here.
    connect(retry, &QPushButton::clicked, this, [this] { container_.invalidate(metaPixelSettingsProvider); });
    errorRow->addWidget(retry);
    stateColumn->addWidget(pixelError_);
    pixelForm_ = new QWidget(pixelState_);
    auto *form = new QVBoxLayout(pixelForm_);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(6);
    form->addWidget(fieldLabel(QStringLiteral("Pixel ID"), pixelForm_));
    pixelId_ = field(QStringLiteral("meta-pixel-id-field"), QStringLiteral("1234567890"), pixelForm_);
    // The hint only asks an on-screen keyboard for digits. A hardware keyboard or a paste ignores
    // it, which is why an input filter is installed as well.
    pixelId_->setInputMethodHints(Qt::ImhDigitsOnly);
    installTextInputFilter(pixelId_, digitsInputRule(20));
    form->addWidget(pixelId_);
    form->addWidget(metaMutedLine(trEnBn(bn_, QStringLiteral("5–20 digits. Leave blank to disable the Pixel."), QStringLiteral("৫–২০টি সংখ্যা। খালি রাখলে Pixel বন্ধ থাকে।")), pixelForm_));
    form->addSpacing(6);
    form->addWidget(fieldLabel(trEnBn(bn_, QStringLiteral("Domain verification code"), QStringLiteral("ডোমেইন ভেরিফিকেশন কোড")), pixelForm_));
    domainCode_ = field(QStringLiteral("meta-domain-verification-field"), QString(), pixelForm_);
    form->addWidget(domainCode_);
    form->addWidget(metaMutedLine(trEnBn(bn_, QStringLiteral("From Business settings → Brand safety → Domains."),
                                         QStringLiteral("Business settings → Brand safety → Domains থেকে কোডটি নিন।")),
                                  pixelForm_));
    form->addSpacing(6);
    pixelSave_ = {settingsSaveButton(QStringLiteral("meta-pixel-save"), pixelForm_, 44)};
    connect(pixelSave_.parts.button, &QPushButton::clicked, this, [this] { fireAndForget(savePixel(), QStringLiteral("meta.pixel-save")); });
    form->addWidget(pixelSave_.parts.button);
    stateColumn->addWidget(pixelForm_);
    lines->addWidget(pixelState_);
    // Error row and form start hidden, leaving the skeleton as the view for the first load.
    pixelError_->hide();
    pixelForm_->hide();
    watch(this, container_, metaPixelSettingsProvider, [this](const AsyncValue<std::optional<MetaPixelSettings>> &value) {
      if (value.isLoading()) {
        // The skeleton is for the first load only. Once a result or an error has been shown, a
        // reload leaves the current view in place, so the form does not vanish under someone
        // typing.
        if (!pixelShown_) {
          pixelSkeleton_->show();
          pixelError_->hide();
          pixelForm_->hide();
        }
        return;
      }
      pixelShown_ = true;
      pixelSkeleton_->hide();
      pixelError_->setVisible(value.hasError());
      // Both conditions are needed: `value.value()` is an optional that is dereferenced further
      // down, and after an error there are no settings to read.
      const bool settings = !value.hasError() && value.value().has_value();
      pixelForm_->setVisible(settings);
      // The fields are filled once, from the first settings that arrive. Without `pixelTaken_`
      // each reload, including one after a save, would overwrite what the user has typed since.
      if (settings && !pixelTaken_) {
        pixelTaken_ = true;
        pixelId_->setText(value.value()->pixelId);
        domainCode_->setText(value.value()->domainVerification);
      }
    });
    return card;
  }

  // Builds the level list, the token field and the two actions. The token field is never filled
  // from the configuration, which tells the page only whether a token is stored.
  QWidget *capiCard() {
    auto *card = new QWidget(this);  // in the page from the start: its pieces read the page's language
    auto *lines = new QVBoxLayout(card);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(10);
    capiChip_ = new MetaConfiguredChip(config_.capiConfigured, this);
    lines->addWidget(sectionTitle(QStringLiteral("Conversions API"), capiChip_, card));
    lines->addWidget(metaMutedLine(trEnBn(bn_, QStringLiteral("Sends order events to Meta server-side — makes ad measurement accurate."),
                                          QStringLiteral("অর্ডার-ইভেন্ট সরাসরি সার্ভার থেকে Meta-তে পাঠায় — বিজ্ঞাপনের ফলাফল মাপা নিখুঁত হয়।")),
                                   card));
    lines->addWidget(fieldLabel(trEnBn(bn_, QStringLiteral("Data-sharing level"), QStringLiteral("ডেটা শেয়ারিং স্তর")), card));
    level_ = new QComboBox(card);
    level_->setObjectName(QStringLiteral("meta-sharing-dropdown"));
    level_->setMinimumHeight(40);
    // Takes the width from the minimum of 16 characters set below rather than from the longest
    // label, so a long translation does not widen the card.
    level_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    level_->setMinimumContentsLength(16);
    // The translated label is what shows and the raw level is the item data; saving and findData()
    // work with the data, so they do not depend on the language.
    for (const char *level : kLevels) level_->addItem(metaSharingLevelLabel(bn_, QString::fromLatin1(level)), QString::fromLatin1(level));
    // `activated` is emitted when the user picks an entry, not when refresh() calls
    // setCurrentIndex(). Redrawing therefore never changes `selectedLevel_`.
    connect(level_, &QComboBox::activated, this, [this](int index) { selectedLevel_ = level_->itemData(index).toString(); });
    lines->addWidget(level_);
    lines->addWidget(fieldLabel(trEnBn(bn_, QStringLiteral("Access token"), QStringLiteral("অ্যাক্সেস টোকেন")), card));
    token_ = field(QStringLiteral("meta-capi-token-field"), QString(), card);
    token_->setEchoMode(QLineEdit::Password);
    token_->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
    token_->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhHiddenText);
    lines->addWidget(token_);
    // Empty for now; refresh() writes one of two texts, depending on whether a token is stored.
    tokenNote_ = metaMutedLine(QString(), card);
    lines->addWidget(tokenNote_);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    capiSave_ = {settingsSaveButton(QStringLiteral("meta-capi-save"), card, 44)};
    connect(capiSave_.parts.button, &QPushButton::clicked, this, [this] { fireAndForget(saveCapi(), QStringLiteral("meta.capi-save")); });
    actions->addWidget(capiSave_.parts.button, 1);
    // Shown only while a token is stored; refresh() sets that from the configuration.
    clearToken_ = metaButton(QString(), trEnBn(bn_, QStringLiteral("Clear token"), QStringLiteral("টোকেন মুছুন")), QStringLiteral("meta-capi-clear"),
                             QStringLiteral("text"), false, card, true);
    connect(clearToken_, &QPushButton::clicked, this, [this] { fireAndForget(clearCapiToken(), QStringLiteral("meta.capi-clear")); });
    actions->addWidget(clearToken_);
    lines->addLayout(actions);
    return card;
  }

  // Brings every control in line with `config_`, `selectedLevel_` and the busy flags. It can be
  // called any number of times and must be called after one of them changes. It does not write to
  // the Pixel, domain or token fields, so typed text survives it.
  void refresh() {
    feedChip_->setConfigured(config_.feedEnabled);
    feedSwitch_->setChecked(config_.feedEnabled);
    feedSwitch_->setEnabled(!feedBusy_);
    rebuildFeedUrl();
    pixelId_->setEnabled(!pixelBusy_);
    domainCode_->setEnabled(!pixelBusy_);
    pixelSave_.setBusy(pixelBusy_, bn_);
    capiChip_->setConfigured(config_.capiConfigured);
    // findData() returns -1 for a level that is not in `kLevels`; raising that to 0 shows the
    // first entry instead of an empty box. For "maximum" the index is 2 and stays 2.
    level_->setCurrentIndex(std::max(0, level_->findData(selectedLevel_.value_or(config_.dataSharingLevel))));
    level_->setEnabled(!capiBusy_);
    token_->setEnabled(!capiBusy_);
    tokenNote_->setText(config_.capiConfigured
                            ? trEnBn(bn_, QStringLiteral("A token is stored — leave blank to keep it. The token is never shown back."),
                                     QStringLiteral("একটি টোকেন সংরক্ষিত আছে — খালি রাখলে সেটিই থাকবে। টোকেন কখনো ফেরত দেখানো হয় না।"))
                            : trEnBn(bn_, QStringLiteral("Generate in Events Manager → Settings → Conversions API (at least 16 characters)."),
                                     QStringLiteral("Events Manager → Settings → Conversions API থেকে টোকেন তৈরি করুন (অন্তত ১৬ অক্ষর)।")));
    capiSave_.setBusy(capiBusy_, bn_);
    clearToken_->setVisible(config_.capiConfigured);
    clearToken_->setEnabled(!capiBusy_);
  }

  // The host is a guarded pointer to the window: if the window was destroyed during an await, it
  // is null and the message is dropped.
  void tell(const QPointer<QWidget> &host, const QString &message) {
    if (host) settingsSnack(host, message);
  }

  // The new state comes as an argument because the click handler has already put the switch back,
  // so reading the switch here would give the old state.
  QCoro::Task<void> toggleFeed(bool wanted) {
    if (feedBusy_) co_return;
    MetaCommerceSave change;
    // Only this field of the change is set; the PIN hash and the user id are added by
    // pinGatedSave().
    change.feedEnabled = wanted;
    co_await pinGatedSave(wanted ? trEnBn(bn_, QStringLiteral("Turn on"), QStringLiteral("চালু করুন")) : trEnBn(bn_, QStringLiteral("Turn off"), QStringLiteral("বন্ধ করুন")),
                          QStringLiteral("meta-feed-pin"), &MetaCommerceBody::feedBusy_, QStringLiteral("meta-feed-pin-submit"),
                          wanted ? trEnBn(bn_, QStringLiteral("Product feed turned on"), QStringLiteral("পণ্য ফিড চালু হয়েছে"))
                                 : trEnBn(bn_, QStringLiteral("Product feed turned off"), QStringLiteral("পণ্য ফিড বন্ধ হয়েছে")),
                          std::move(change));
  }

  // Confirmed by a question and not by a PIN, so it does not go through pinGatedSave() and keeps
  // its own flag.
  QCoro::Task<void> regenerateFeedUrl() {
    if (regenerating_) co_return;
    QPointer<MetaCommerceBody> self(this);
    SettingsConfirm ask;
    ask.title = trEnBn(bn_, QStringLiteral("Regenerate the feed URL?"), QStringLiteral("নতুন ফিড URL তৈরি করবেন?"));
    ask.message = trEnBn(bn_, QStringLiteral("The old URL stops working immediately. You will need to paste the new URL into Commerce Manager again."),
                         QStringLiteral("পুরনো URL সাথে সাথে অকার্যকর হয়ে যাবে। Commerce Manager-এ নতুন URL-টি আবার পেস্ট করতে হবে।"));
    ask.cancelLabel = trEnBn(bn_, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
    ask.confirmLabel = trEnBn(bn_, QStringLiteral("Regenerate"), QStringLiteral("নতুন URL তৈরি করুন"));
    ask.confirmKey = QStringLiteral("meta-feed-regenerate-confirm");
    ask.danger = true;
    ask.icon = QStringLiteral("exclamation-triangle");
    ask.iconColor = ColorToken::warning;
    const bool yes = co_await askSettingsConfirm(this, ask);
    // The order matters: `self` is tested before the member is read, since the body may be gone
    // after the dialog. The flag is tested again because it was still false while the question was
    // open, so a second run could have started.
    if (!yes || !self || regenerating_) co_return;
    const QPointer<QWidget> host(window());
    regenerating_ = true;
    // Redraws only the URL block, the one part that depends on `regenerating_`.
    rebuildFeedUrl();
    const MetaCommerceResult<void> answer = co_await container_.read(metaCommerceControllerProvider)->regenerateFeedToken();
    // After the await the body may have been destroyed, for example by leaving the page. No member
    // may be touched before this test.
    if (!self) co_return;
    regenerating_ = false;
    rebuildFeedUrl();
    tell(host, answer.isOk() ? trEnBn(bn_, QStringLiteral("New feed URL generated — update it in Commerce Manager"),
                                      QStringLiteral("নতুন ফিড URL তৈরি হয়েছে — Commerce Manager-এ আপডেট করুন"))
                             : metaRejectionMessage(bn_, answer.error()));
  }

  // Saves without a PIN. An empty ID is allowed through and sent as it is, since the form uses a
  // blank field to switch the Pixel off.
  QCoro::Task<void> savePixel() {
    if (pixelBusy_) co_return;
    const QPointer<QWidget> host(window());
    const QString pixelId = trimText(pixelId_->text());
    // Anchored, so the whole text has to match: "1234" fails with 4 digits, "12345" passes, and 21
    // digits fail. The lower limit must be checked here, as a short ID is a normal state while
    // typing.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{5,20}")));
    if (!pixelId.isEmpty() && !digits.match(pixelId).hasMatch()) {
      tell(host, trEnBn(bn_, QStringLiteral("The Pixel ID must be 5–20 digits."), QStringLiteral("Pixel ID হবে ৫–২০টি সংখ্যা।")));
      co_return;
    }
    QPointer<MetaCommerceBody> self(this);
    // There is no await between the test of this flag at the top and this line, so two clicks in a
    // row cannot both get here.
    pixelBusy_ = true;
    refresh();
    const MetaCommerceResult<void> answer = co_await container_.read(metaCommerceControllerProvider)->savePixel(pixelId, domainCode_->text());
    if (!self) co_return;
    pixelBusy_ = false;
    refresh();
    tell(host, answer.isOk() ? trEnBn(bn_, QStringLiteral("Pixel settings saved"), QStringLiteral("Pixel সেটিংস সংরক্ষিত হয়েছে"))
                             : metaRejectionMessage(bn_, answer.error()));
  }

  QCoro::Task<void> saveCapi() {
    if (capiBusy_) co_return;
    const QString token = trimText(token_->text());
    // 15 characters are refused and 16 accepted, counted after trimming. An empty field passes,
    // because it means that the stored token stays.
    if (!token.isEmpty() && token.size() < 16) {
      settingsSnack(this, trEnBn(bn_, QStringLiteral("The token must be at least 16 characters."), QStringLiteral("টোকেন অন্তত ১৬ অক্ষরের হতে হবে।")));
      co_return;
    }
    QPointer<MetaCommerceBody> self(this);
    MetaCommerceSave change;
    // The level goes with each save from this card, even if only the token was typed.
    change.dataSharingLevel = selectedLevel_;
    // Left unset for an empty field, so that a save of the level alone does not send an empty
    // token.
    if (!token.isEmpty()) change.capiToken = token;
    const bool saved = co_await pinGatedSave(trEnBn(bn_, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ করুন")), QStringLiteral("meta-capi-pin"),
                                             &MetaCommerceBody::capiBusy_, QStringLiteral("meta-capi-pin-submit"),
                                             trEnBn(bn_, QStringLiteral("Conversions API settings saved"), QStringLiteral("Conversions API সেটিংস সংরক্ষিত হয়েছে")),
                                             std::move(change));
    // The typed token is removed only after a successful save; after a wrong PIN or a lost
    // connection it stays in the field for another try. `self` is tested because the body may have
    // gone while the save was pending.
    if (saved && self) token_->clear();
  }

  QCoro::Task<void> clearCapiToken() {
    if (capiBusy_) co_return;
    QPointer<MetaCommerceBody> self(this);
    MetaCommerceSave change;
    // Clearing has its own flag, since an absent token in a change already means "keep the stored
    // one".
    change.clearCapiToken = true;
    const bool cleared = co_await pinGatedSave(trEnBn(bn_, QStringLiteral("Clear token"), QStringLiteral("টোকেন মুছুন")), QStringLiteral("meta-capi-pin"),
                                               &MetaCommerceBody::capiBusy_, QStringLiteral("meta-capi-pin-submit"),
                                               trEnBn(bn_, QStringLiteral("Token cleared"), QStringLiteral("টোকেন মুছে ফেলা হয়েছে")),
                                               std::move(change));
    // Also empties the field, so that a token typed earlier is not sent by the next save after the
    // stored one was cleared.
    if (cleared && self) token_->clear();
  }

  // Asks the signed-in user's manager PIN and sends `change`, attested by it. The change comes as a value
  // moved from a named local: g++ 12 mishandles a closure with captured strings made as a temporary in the
  // `co_await` expression (its strings were released twice, corrupting the heap).
  QCoro::Task<bool> pinGatedSave(QString actionLabel, QString pinKey, bool MetaCommerceBody::*busy, QString submitKey, QString success,
                                 MetaCommerceSave change) {
    // Taken before the first await, while the body is certain to exist.
    const QPointer<QWidget> host(window());
    const std::optional<AuthUser> user = container_.read(currentUserProvider);
    // The id is part of the attestation hash, so a user without one is turned away before being
    // asked for a PIN.
    if (!user || user->id.isEmpty()) {
      tell(host, trEnBn(bn_, QStringLiteral("Sign in required to change settings"), QStringLiteral("এই কাজের জন্য সাইন-ইন প্রয়োজন")));
      co_return false;
    }
    QPointer<MetaCommerceBody> self(this);
    ManagerPinOptions options;
    options.actionLabel = actionLabel;
    options.pinFieldKey = pinKey;
    options.reasonFieldKey = QStringLiteral("meta-pin-reason");
    options.submitKey = submitKey;
    const std::optional<ManagerPinResult> pin =
        co_await showManagerPinDialog(this, &container_, trEnBn(bn_, QStringLiteral("Manager PIN"), QStringLiteral("ম্যানেজার পিন")), options);
    // No PIN ends the call without a message. The busy flag is read last, after `self`, and is
    // needed because it is raised only below: saving and clearing the token share `capiBusy_`, so
    // if one is already being sent when the other's PIN is entered, the second stops here.
    if (!pin || !self || this->*busy) co_return false;
    // The change carries a hash made from the user id and the PIN, not the PIN as typed. The hash
    // and `managerUserId` use the same `user`, read before the dialog opened, so they agree even
    // if the sign-in changes meanwhile.
    change.managerPinHash = pinAttestationHash(user->id, pin->pin);
    change.managerUserId = user->id;
    // `busy` is a pointer to one of the body's flags, which lets the feed switch and the token
    // card lock separately while sharing this code.
    this->*busy = true;
    refresh();
    const MetaCommerceResult<void> answer = co_await container_.read(metaCommerceControllerProvider)->save(std::move(change));
    if (!self) co_return false;
    this->*busy = false;
    refresh();
    tell(host, answer.isOk() ? success : metaRejectionMessage(bn_, answer.error()));
    // False covers cancelling, a missing sign-in and a failed save alike; callers use it only to
    // decide whether to empty the token field.
    co_return answer.isOk();
  }

  ProviderContainer &container_;
  MetaCommerceConfig config_;
  // Fixed for the life of the body, as the labels are translated once while it is built; another
  // language needs a new body.
  bool bn_;
  std::optional<QString> selectedLevel_;
  // True once the Pixel fields have been filled, after which only the user changes them.
  bool pixelTaken_ = false;
  // True once a first result or error has been shown, after which the skeleton does not return.
  bool pixelShown_ = false;
  // Each flag is true only while its request is being sent, not while a dialog is open, which is
  // why the code tests it again after a dialog.
  bool feedBusy_ = false;
  bool pixelBusy_ = false;
  bool capiBusy_ = false;
  bool regenerating_ = false;
  // This and the widget pointers below refer to children of the body. Qt deletes them with it, so
  // they are never deleted here and stay valid as long as the body does.
  MetaConnectSection *connect_ = nullptr;
  MetaConfiguredChip *feedChip_ = nullptr;
  QCheckBox *feedSwitch_ = nullptr;
  QWidget *feedUrlBox_ = nullptr;
  QVBoxLayout *feedUrlColumn_ = nullptr;
  QWidget *pixelState_ = nullptr;
  Skeleton *pixelSkeleton_ = nullptr;
  QWidget *pixelError_ = nullptr;
  QWidget *pixelForm_ = nullptr;
  QLineEdit *pixelId_ = nullptr;
  QLineEdit *domainCode_ = nullptr;
  SaveButton pixelSave_;
  MetaConfiguredChip *capiChip_ = nullptr;
  QComboBox *level_ = nullptr;
  QLineEdit *token_ = nullptr;
  QLabel *tokenNote_ = nullptr;
  SaveButton capiSave_;
  QPushButton *clearToken_ = nullptr;
};

}  // namespace meta_commerce_screen_detail

MetaCommerceScreen::MetaCommerceScreen(ProviderContainer &container, Router *router, QWidget *parent) : QWidget(parent) {
  using meta_commerce_screen_detail::MetaCommerceBody;
  setObjectName(QStringLiteral("meta-commerce-page"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *view = new SettingsPageView(
      container, router,
      {QStringLiteral("meta-commerce"), QStringLiteral("Facebook & Instagram"), QStringLiteral("ফেসবুক ও ইনস্টাগ্রাম"),
       QStringLiteral("Only an owner or admin can change Facebook settings."), QStringLiteral("শুধু মালিক বা অ্যাডমিন ফেসবুক সেটিংস পরিবর্তন করতে পারেন।"),
       QStringLiteral("Loading the Facebook settings needs an internet connection."), QStringLiteral("ফেসবুক সেটিংস আনতে ইন্টারনেট প্রয়োজন।"), {220, 180, 180}},
      this);
  column->addWidget(view);
  // Only invalidates the provider. The new state then arrives through the watch below, which picks
  // the view to show.
  view->setRetry([&container] { container.invalidate(metaCommerceProvider); });
  // What the callbacks have to remember between two calls. It is held by a shared pointer that
  // each of them copies, because they run long after this constructor has returned.
  struct PageState {
    bool allowed = false;
    // Set when the configuration watch is started, so that a later change of the user does not
    // start a second one.
    bool watching = false;
    bool shown = false;          // a configuration or the error has been shown for `client`
    // Compared as an identity only and never dereferenced.
    const void *client = nullptr;
    // A guarded pointer, because the view may delete the body on its own; it is then null and not
    // dangling.
    QPointer<MetaCommerceBody> body;
    std::optional<MetaCommerceConfig> config;  // the one the body shows, to make it again in another language
  };
  auto state = std::make_shared<PageState>();
  // `on` alone is not enough: the notice is for users who may see the page, so it is never
  // switched on for others.
  const auto comingSoon = [view, state](bool on) {
    view->setUnavailable(on && state->allowed, QStringLiteral("Coming soon"), QStringLiteral("শীঘ্রই আসছে"),
                         QStringLiteral("The Facebook & Instagram integration is rolling out gradually and isn't available for your shop yet. You'll see the setup here as soon as it's enabled."),
                         QStringLiteral("Facebook ও Instagram ইন্টিগ্রেশন ধাপে ধাপে চালু হচ্ছে — আপনার দোকানের জন্য এখনো চালু হয়নি। চালু হলেই এখানে সেটআপ দেখতে পাবেন।"));
  };
  // Nothing is asked of the server for a user who may not see the page.
  watch(this, container, currentUserProvider, [view, &container, state, comingSoon](const std::optional<AuthUser> &user) {
    // No user, or any other role, counts as not allowed.
    state->allowed = user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin"));
    if (!state->allowed) comingSoon(false);
    if (!state->allowed || state->watching) return;
    state->watching = true;
    watch(view, container, metaCommerceProvider, [view, &container, state, comingSoon](const AsyncValue<std::optional<MetaCommerceConfig>> &value) {
      // Read on each call, so that a change of workspace is noticed even though the provider is
      // the same.
      const void *client = metaCommerceClientIdentity(container);
      if (value.isLoading()) {
        // A reload keeps what shows; only the first load and another workspace show the placeholders.
        if (state->shown && state->client == client) return;
        // Forgetting what was shown keeps the placeholders up through further loading events until
        // the new workspace's result arrives.
        state->shown = false;
        comingSoon(false);
        view->showLoadingBody();
        return;
      }
      state->shown = true;
      state->client = client;
      // A load that succeeds without a configuration is treated like a failure, since there is
      // nothing to build the body from.
      if (value.hasError() || !value.value()) {
        comingSoon(false);
        view->showErrorBody();
        return;
      }
      const MetaCommerceConfig &config = *value.value();
      comingSoon(!config.available);
      // Leaves before the configuration is stored, so `state->config` only ever holds an available
      // one.
      if (!config.available) return;
      state->config = config;
      // Reuses the body only if it is the editor now on display, which keeps the user's unsaved
      // input through a reload.
      if (state->body && view->currentEditor() == state->body) {
        state->body->setConfig(config);
        return;
      }
      // The factory reads `state->config` and the language when it is called, not when it is
      // passed in, so a body made later gets the newest of both. The earlier body, if it still
      // exists, hands over its last sync result.
      view->showBody(QStringLiteral("meta-commerce-editor"), std::function<QWidget *()>([view, &container, state]() -> QWidget * {
                       const QPointer<MetaCommerceBody> before = state->body;
                       state->body = new MetaCommerceBody(container, *state->config, isBengaliContext(view));
                       if (before) state->body->takeOver(*before);
                       return state->body;
                     }));
    });
  });
}

}  // namespace tavro
