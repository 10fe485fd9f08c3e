/*
 * Builds the form for describing a new access token and hands back what was chosen as a request.
 * The controls store their choices in members, and those that affect the wording or the submit
 * button then call refresh(), which redraws from what grant() works out. submit() goes through the
 * same grant(), so what is shown and what is sent come from one calculation. Words are set by
 * stored callbacks that run while the form is built and again on a language switch, without
 * rebuilding widgets. showAccessTokenMintSheet() puts the form in a modal and turns submit into
 * its result.
 */
#include "tavrolinde_mobile/src/screens/security/access_token_mint_sheet_p.h"

#include "tavrolinde_mobile/src/permissions/permission_explanations.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace tavro {

namespace access_token_mint_detail {

// One ready-made choice as the user reads it. It holds words only: what the choice grants is in
// the entry of accessTokenPresets() with the same id, so an id here must match one there.
struct PresetText {
  const char *id;
  const char *labelEn;
  const char *labelBn;
  const char *descriptionEn;
  const char *descriptionBn;
};

// The order here is the order of the radio buttons. The descriptions promise what a token can do,
// so they have to be kept in step by hand with the permissions and write flag in
// accessTokenPresets(). "stock" must stay among the ids, because presetId_ starts with it and
// decides which radio begins checked.
const PresetText kPresetTexts[] = {
    {"stock", "Check my stock", "আমার স্টক দেখা",
     "Reads product names, selling prices and how much is left. It cannot change anything.",
     "পণ্যের নাম, বিক্রয়মূল্য আর কত আছে তা পড়তে পারবে। কিছু বদলাতে পারবে না।"},
    {"stockSales", "Check stock and sales", "স্টক ও বিক্রি দেখা", "Reads your stock and your sales. It cannot change anything.",
     "আপনার স্টক আর বিক্রি পড়তে পারবে। কিছু বদলাতে পারবে না।"},
    {"restock", "Help me buy and receive stock", "মাল কেনা ও বুঝে নেওয়ায় সাহায্য",
     "Reads your stock and sales, adds new products and places supplier orders. Recording the stock you receive also needs the "
     "tick below.",
     "স্টক ও বিক্রি পড়তে পারবে, নতুন পণ্য যোগ করতে আর সাপ্লায়ার অর্ডার দিতে পারবে। মাল বুঝে নেওয়ার জন্য নিচের টিকটিও লাগবে।"},
    {"counter", "Sell at the counter", "কাউন্টারে বিক্রি",
     "Takes a customer's payment at the counter, and can look up that customer — which includes their contact details and past "
     "purchases. It can also open and close the cash drawer, which records the counted cash. Ringing up a sale also needs the "
     "tick below; a sale can only be undone with a manager PIN.",
     "কাউন্টারে কাস্টমারের টাকা জমা নিতে পারবে, আর সেই কাস্টমারকে খুঁজে দেখতে পারবে — এতে তাঁর যোগাযোগের তথ্য ও আগের কেনাকাটাও থাকে। "
     "ক্যাশ ড্রয়ার খুলতে ও বন্ধ করতেও পারবে, যাতে গোনা টাকার হিসাব লেখা হয়। বিক্রি করতে হলে নিচের টিকটিও লাগবে; বিক্রি বাতিল করতে "
     "ম্যানেজার পিন লাগে।"},
};

QString u(const char *text) { return QString::fromUtf8(text); }

// Clicking the label of a tick row toggles its box, as clicking a check box's own text would.
class ToggleOnClick final : public QObject {
 public:
  ToggleOnClick(QAbstractButton *target, QObject *parent) : QObject(parent), target_(target) {}
  // Acts on the release rather than the press. A left release clicks the target, releases of other
  // buttons are swallowed without effect, and while the target is disabled the event goes on to
  // the label.
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::MouseButtonRelease && target_->isEnabled()) {
      // click() acts like a real click on the target: a check box flips, while a radio button
      // already chosen in its group stays chosen, so the same filter also serves the preset
      // descriptions.
      if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) target_->click();
      return true;
    }
    return false;
  }

 private:
  QAbstractButton *target_;
};

// A box, then its wrapping title and (optionally) a muted subtitle below the title.
QCheckBox *tickRow(const QString &key, const QString &title, QLabel **subtitle, QVBoxLayout *into, QWidget *parent) {
  // The box takes `key` as its object name and the labels add "-label" and "-subtitle" to it.
  // retitle() finds the title by that name from the box's parent, so the box has to stay a direct
  // child of the row.
  auto *row = new QWidget(parent);
  auto *grid = new QHBoxLayout(row);
  grid->setContentsMargins(0, 2, 0, 2);
  grid->setSpacing(10);
  auto *box = new QCheckBox(row);
  box->setObjectName(key);
  box->setAccessibleName(title);
  grid->addWidget(box, 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel *label = wrappedPlainTextLabel(kitTextTheme().bodyMedium, 500, ColorToken::fg, row);
  label->setObjectName(key + QStringLiteral("-label"));
  label->setText(title);
  label->installEventFilter(new ToggleOnClick(box, label));
  texts->addWidget(label);
  // A null `subtitle` means the row has none. Otherwise the new label is handed back empty and the
  // caller fills it: a language callback for the write tick, refresh() for the money and sensitive
  // ticks.
  if (subtitle) {
    *subtitle = wrappedPlainTextLabel(kitTextTheme().bodySmall, 400, ColorToken::fgMuted, row);
    (*subtitle)->setObjectName(key + QStringLiteral("-subtitle"));
    texts->addWidget(*subtitle);
  }
  grid->addLayout(texts, 1);
  into->addWidget(row);
  return box;
}

// Sets the colours only, as they depend on `acts` and not on the language; the text comes from
// accessChipText() whenever the words are set.
TokenPill *accessChip(bool acts, QWidget *parent) {
  auto *chip = new TokenPill(parent);
  chip->setLook(acts ? TokenPill::Look{QString(), ColorToken::warningStrong, ColorToken::warningSubtle}
                     : TokenPill::Look{QString(), ColorToken::fgMuted, ColorToken::surfaceSunken});
  return chip;
}

QString accessChipText(bool acts, bool bengali) {
  return acts ? trEnBn(bengali, QStringLiteral("Look and act"), QStringLiteral("দেখা ও করা")) : trEnBn(bengali, QStringLiteral("Look only"), QStringLiteral("শুধু দেখা"));
}

QLabel *heading(QWidget *parent) {
  return wrappedPlainTextLabel(kitTextTheme().titleSmall, 700, ColorToken::fg, parent);
}

// The title of a tick row (its label's text and its box's accessible name).
void retitle(QCheckBox *box, const QString &title) {
  box->setAccessibleName(title);
  if (auto *label = box->parentWidget()->findChild<QLabel *>(box->objectName() + QStringLiteral("-label"))) label->setText(title);
}

}  // namespace access_token_mint_detail

namespace atmd = access_token_mint_detail;

// Members are initialized in the order the class declares them, so replaceWording_ reads
// replacing_ after the token has been moved into it, and must stay declared after it. A token to
// replace that has an empty name gets the wording for creating one, since the replace sentences
// need a name to quote.
AccessTokenMintSheet::AccessTokenMintSheet(std::optional<AccessToken> replacing, bool bengali, bool gadgetOrMotors, bool pharmacy,
                                           std::function<void(AccessTokenMintRequest)> onSubmit, std::function<void()> onCancel,
                                           QWidget *parent)
    : QWidget(parent),
      replacing_(std::move(replacing)),
      bengali_(bengali),
      replaceWording_(replacing_ && !replacing_->name.isEmpty()),
      onSubmit_(std::move(onSubmit)) {
  using namespace atmd;
  setObjectName(QStringLiteral("access-token-mint-sheet"));
  // Each text is set now and again in a language switched while the sheet is open.
  const auto say = [this](std::function<void(bool)> put) {
    // The callback runs right here, so each widget it captures or reaches through `this` must
    // exist before say() is called. It may keep bare widget pointers for later, because those
    // widgets are children of the sheet that owns the list.
    put(bengali_);
    tellers_.push_back(std::move(put));
  };
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(24, 20, 24, 16);
  column->setSpacing(10);

  QLabel *title = wrappedPlainTextLabel(kitTextTheme().titleLarge, 700, ColorToken::fg, this);
  title->setObjectName(QStringLiteral("access-token-mint-title"));
  const QString oldName = replacing_ ? replacing_->name : QString();
  column->addWidget(title);
  QLabel *subtitle = wrappedPlainTextLabel(kitTextTheme().bodyMedium, 400, ColorToken::fgMuted, this);
  subtitle->setObjectName(QStringLiteral("access-token-mint-subtitle"));
  say([this, title, subtitle, oldName](bool bn) {
    title->setText(replaceWording_ ? (bn ? QStringLiteral("“%1” বদলে নিন").arg(oldName) : QStringLiteral("Replace “%1”").arg(oldName))
                                   : trEnBn(bn, QStringLiteral("Create an access token"), QStringLiteral("একটি অ্যাক্সেস টোকেন বানান")));
    subtitle->setText(
        replaceWording_
            ? (bn ? QStringLiteral("নতুন টোকেনটি “%1”-এর জায়গা নেবে। নতুনটি তৈরি হওয়ার সাথে সাথেই পুরোনোটি কাজ করা বন্ধ করবে।").arg(oldName)
                  : QStringLiteral("The new token takes the place of “%1”. The old one stops working the moment the new one is created.").arg(oldName))
            : trEnBn(bn, QStringLiteral("Name it after the tool that will use it, so you can tell later which one to cancel."),
                     QStringLiteral("যে টুল এটি ব্যবহার করবে তার নামে নাম দিন, যাতে পরে বুঝতে পারেন কোনটি বাতিল করবেন।")));
  });
  column->addWidget(subtitle);

  QLabel *nameLabel = wrappedPlainTextLabel(kitTextTheme().labelLarge, 600, ColorToken::fgMuted, this);
  column->addWidget(nameLabel);
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("access-token-name"));
  say([nameLabel, name = name_](bool bn) {
    nameLabel->setText(trEnBn(bn, QStringLiteral("What is it for?"), QStringLiteral("এটি কীসের জন্য?")));
    name->setPlaceholderText(trEnBn(bn, QStringLiteral("e.g. Sales assistant"), QStringLiteral("যেমন: বিক্রয় সহকারী")));
  });
  name_->setMaxLength(kMaxNameLength);  // UTF-16 code units, as the server counts
  name_->setMinimumHeight(44);
  nameLabel->setBuddy(name_);
  // Filled before textChanged is connected, because refresh() uses widgets created further down
  // whose pointers are still unset here. It also comes after setMaxLength(), so a longer old name
  // is cut to 64 units.
  if (replacing_ && !replacing_->name.isEmpty()) name_->setText(replacing_->name);
  connect(name_, &QLineEdit::textChanged, this, [this] { refresh(); });
  column->addWidget(name_);

  column->addSpacing(6);
  QLabel *able = heading(this);
  say([able](bool bn) { able->setText(trEnBn(bn, QStringLiteral("What should it be able to do?"), QStringLiteral("এটি কী কী করতে পারবে?"))); });
  column->addWidget(able);

  presets_ = new QWidget(this);
  presets_->setObjectName(QStringLiteral("access-token-presets"));
  auto *presetColumn = new QVBoxLayout(presets_);
  presetColumn->setContentsMargins(0, 0, 0, 0);
  presetColumn->setSpacing(8);
  // The radios sit in different row widgets, and Qt's own exclusivity covers only buttons with the
  // same parent. The group is what makes choosing one clear the others.
  auto *group = new QButtonGroup(presets_);
  for (const PresetText &text : kPresetTexts) {
    const QString id = QString::fromLatin1(text.id);
    bool acts = false;
    for (const AccessTokenPreset &preset : accessTokenPresets()) {
      if (preset.id == id) acts = preset.write;
    }
    auto *row = new QWidget(presets_);
    auto *rowColumn = new QVBoxLayout(row);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->setSpacing(2);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    auto *radio = new QRadioButton(row);
    radio->setObjectName(QStringLiteral("access-token-preset-") + id);
    // Checked before the signal is connected, so building the row does not run refresh() on a
    // half-built sheet.
    radio->setChecked(id == presetId_);
    group->addButton(radio);
    connect(radio, &QRadioButton::toggled, this, [this, id](bool on) {
      // A change of choice fires toggled twice, once for the radio going off and once for the one
      // coming on; the second carries the new id.
      if (!on) return;
      presetId_ = id;
      refresh();
    });
    top->addWidget(radio);
    TokenPill *chip = accessChip(acts, row);
    top->addWidget(chip, 0, Qt::AlignVCenter);
    top->addStretch(1);
    rowColumn->addLayout(top);
    QLabel *description = wrappedPlainTextLabel(kitTextTheme().bodySmall, 400, ColorToken::fgMuted, row);
    description->setObjectName(QStringLiteral("access-token-preset-") + id + QStringLiteral("-description"));
    say([radio, chip, acts, description, text](bool bn) {
      radio->setText(bn ? u(text.labelBn) : u(text.labelEn));
      chip->setText(accessChipText(acts, bn));
      description->setText(bn ? u(text.descriptionBn) : u(text.descriptionEn));
    });
    description->setContentsMargins(26, 0, 0, 0);
    description->installEventFilter(new ToggleOnClick(radio, description));
    rowColumn->addWidget(description);
    presetColumn->addWidget(row);
  }
  column->addWidget(presets_);

  if (gadgetOrMotors) {
    QLabel *note = wrappedPlainTextLabel(kitTextTheme().bodySmall, 500, ColorToken::warningStrong, this);
    note->setObjectName(QStringLiteral("access-token-repairs-note"));
    say([note](bool bn) {
      note->setText(trEnBn(bn,
                           QStringLiteral("Anything that can see your stock can also read your repair and warranty records, including the "
                                          "customer's name and phone. There is no narrower setting for that yet."),
                           QStringLiteral("যা আপনার স্টক দেখতে পারে, তা মেরামত ও ওয়ারেন্টির তথ্যও পড়তে পারে — কাস্টমারের নাম ও ফোন নম্বরসহ। এর চেয়ে সংকীর্ণ "
                                          "কোনো সেটিং এখনো নেই।")));
    });
    column->addWidget(note);
  }

  auto *advanced = new QPushButton(this);
  say([advanced](bool bn) { advanced->setText(trEnBn(bn, QStringLiteral("Pick one by one"), QStringLiteral("এক এক করে বেছে নিন"))); });
  advanced->setObjectName(QStringLiteral("access-token-advanced-toggle"));
  advanced->setProperty("variant", QStringLiteral("text"));
  advanced->setAutoDefault(false);
  advanced->setMinimumHeight(40);
  connect(advanced, &QPushButton::clicked, this, [this] {
    // Flips just which set of choices grant() reads. The chosen preset and the ticked permissions
    // are stored apart, so both survive and switching back brings the earlier choice with it.
    custom_ = !custom_;
    refresh();
  });
  column->addWidget(advanced);

  customBox_ = new QWidget(this);
  customBox_->setObjectName(QStringLiteral("access-token-custom"));
  auto *customColumn = new QVBoxLayout(customBox_);
  customColumn->setContentsMargins(0, 0, 0, 0);
  customColumn->setSpacing(6);
  QLabel *customNote = wrappedPlainTextLabel(kitTextTheme().bodySmall, 400, ColorToken::fgMuted, customBox_);
  say([customNote](bool bn) {
    customNote->setText(trEnBn(bn,
                               QStringLiteral("For when none of the choices above fits. Nothing is ticked to begin with — add only what the "
                                              "tool really needs."),
                               QStringLiteral("উপরের কোনোটিই ঠিক না হলে এটি ব্যবহার করুন। শুরুতে কিছুই টিক দেওয়া থাকে না — টুলটির যা সত্যিই দরকার শুধু তাই যোগ করুন।")));
  });
  customColumn->addWidget(customNote);
  QLabel *writeSubtitle = nullptr;
  QCheckBox *write = tickRow(QStringLiteral("access-token-mode-write"), QString(), &writeSubtitle, customColumn, customBox_);
  say([write, writeSubtitle](bool bn) {
    retitle(write, accessChipText(true, bn));
    writeSubtitle->setText(trEnBn(bn,
                                  QStringLiteral("It can also act — but only on the things you tick below, and only the ones that do not need "
                                                 "the extra consent tick."),
                                  QStringLiteral("এটি কাজও করতে পারবে — তবে শুধু নিচে টিক দেওয়া বিষয়গুলোতে, আর যেগুলোর জন্য বাড়তি সম্মতির টিক লাগে না সেগুলোতে।")));
  });
  connect(write, &QCheckBox::toggled, this, [this](bool on) {
    customWrite_ = on;
    refresh();
  });
  for (const QString &key : accessTokenGrantKeys()) {
    // The cost price permission has no box here because the money tick further down stands for it
    // in both modes, through costPrices_. It therefore never enters customSet_.
    if (key == QLatin1String(kCostPricePermission)) continue;
    QCheckBox *box = tickRow(QStringLiteral("access-token-perm-") + key, QString(), nullptr, customColumn, customBox_);
    say([box, key, pharmacy](bool bn) { retitle(box, permissionLabel(key, bn, pharmacy)); });
    connect(box, &QCheckBox::toggled, this, [this, key](bool on) {
      if (on) {
        customSet_.insert(key);
      } else {
        customSet_.remove(key);
      }
      refresh();
    });
  }
  grantError_ = wrappedPlainTextLabel(kitTextTheme().bodySmall, 600, ColorToken::danger, customBox_);
  grantError_->setObjectName(QStringLiteral("access-token-grant-error"));
  say([error = grantError_](bool bn) {
    error->setText(trEnBn(bn, QStringLiteral("Tick at least one thing it can do."), QStringLiteral("অন্তত একটি কাজ টিক দিন।")));
  });
  customColumn->addWidget(grantError_);
  column->addWidget(customBox_);

  QCheckBox *money = tickRow(QStringLiteral("access-token-money"), QString(), &moneySubtitle_, column, this);
  connect(money, &QCheckBox::toggled, this, [this](bool on) {
    costPrices_ = on;
    refresh();
  });
  QCheckBox *sensitive = tickRow(QStringLiteral("access-token-sensitive"), QString(), &sensitiveSubtitle_, column, this);
  say([money, sensitive](bool bn) {
    retitle(money, trEnBn(bn, QStringLiteral("Let it see cost prices and profit"), QStringLiteral("ক্রয়মূল্য ও লাভ দেখতে দিন")));
    retitle(sensitive, trEnBn(bn, QStringLiteral("Let it change records that already exist, without asking you first"),
                              QStringLiteral("আগে থেকেই আছে এমন তথ্য আপনাকে না জিজ্ঞেস করে বদলাতে দিন")));
  });
  connect(sensitive, &QCheckBox::toggled, this, [this](bool on) {
    consequential_ = on;
    refresh();
  });

  column->addSpacing(6);
  QLabel *stops = heading(this);
  column->addWidget(stops);
  auto *ttl = new QComboBox(this);
  ttl->setObjectName(QStringLiteral("access-token-ttl"));
  stops->setBuddy(ttl);
  // The items start without text and carry the number of days as data. Adding the first one
  // selects it while no signal is connected yet, so ttlDays_ has to start at the same 90 as the
  // first entry.
  for (const int days : {90, 180, 365}) ttl->addItem(QString(), days);
  ttl->setMinimumHeight(40);
  connect(ttl, &QComboBox::currentIndexChanged, this, [this, ttl](int index) {
    const QVariant days = ttl->itemData(index);
    // An index of -1 means nothing is selected, and ttlDays_ then keeps its last value. No
    // refresh() follows, since the lifetime affects neither the grant nor the submit check.
    if (index >= 0 && days.isValid()) ttlDays_ = days.toInt();
  });
  column->addWidget(ttl);
  QLabel *ttlNote = wrappedPlainTextLabel(kitTextTheme().bodySmall, 400, ColorToken::fgMuted, this);
  say([stops, ttl, ttlNote](bool bn) {
    stops->setText(trEnBn(bn, QStringLiteral("Stops working after"), QStringLiteral("কাজ বন্ধ হবে")));
    // The indexes follow the list of days above: 0 is 90, 1 is 180 and 2 is 365. Adding or
    // reordering a lifetime means changing both places.
    ttl->setItemText(0, trEnBn(bn, QStringLiteral("90 days"), QStringLiteral("৯০ দিন")));
    ttl->setItemText(1, trEnBn(bn, QStringLiteral("180 days"), QStringLiteral("১৮০ দিন")));
    ttl->setItemText(2, trEnBn(bn, QStringLiteral("1 year"), QStringLiteral("১ বছর")));
    ttlNote->setText(trEnBn(bn,
                            QStringLiteral("Every token stops working on its own. Make a new one when this runs out — that way a forgotten "
                                           "token cannot stay open forever."),
                            QStringLiteral("প্রতিটি টোকেন নিজে থেকেই বন্ধ হয়ে যায়। শেষ হলে নতুন একটি বানাবেন — তাহলে ভুলে যাওয়া টোকেন চিরকাল খোলা থাকে না।")));
  });
  column->addWidget(ttlNote);

  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(12);
  auto *cancel = new QPushButton(this);
  cancel->setObjectName(QStringLiteral("access-token-create-cancel"));
  cancel->setProperty("variant", QStringLiteral("outlined"));
  cancel->setAutoDefault(false);
  cancel->setMinimumHeight(44);
  connect(cancel, &QPushButton::clicked, this, [onCancel = std::move(onCancel)] {
    if (onCancel) onCancel();
  });
  submit_ = new QPushButton(this);
  say([this, cancel](bool bn) {
    cancel->setText(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")));
    submit_->setText(replaceWording_ ? trEnBn(bn, QStringLiteral("Replace token"), QStringLiteral("টোকেন বদলে নিন"))
                                     : trEnBn(bn, QStringLiteral("Create token"), QStringLiteral("টোকেন বানান")));
  });
  submit_->setObjectName(QStringLiteral("access-token-create-submit"));
  submit_->setAutoDefault(false);
  submit_->setMinimumHeight(44);
  connect(submit_, &QPushButton::clicked, this, [this] { submit(); });
  // Enter in the name field reaches submit() even while the button is disabled, which is why
  // submit() checks canSubmit() itself.
  connect(name_, &QLineEdit::returnPressed, this, [this] { submit(); });
  buttons->addWidget(cancel, 1);
  buttons->addWidget(submit_, 1);
  column->addSpacing(4);
  column->addLayout(buttons);
  // The first call, placed after the widgets that refresh() touches have been created. It fills
  // the money and sensitive subtitles, which no stored callback sets, and settles whether the
  // presets or the single ticks are visible.
  refresh();
  // A language switched while the sheet is open: its words turn to it with the name as typed and every
  // choice and tick kept.
  watchLocale(this, [this] {
    // Updated before refresh() runs, because that builds its sentences from bengali_ and not from
    // an argument.
    bengali_ = isBengaliContext(this);
    for (const auto &put : tellers_) put(bengali_);
    refresh();
  });
}

// One-by-one mode combines the ticked keys with customWrite_; otherwise the preset with the chosen
// id supplies both parts and customWrite_ is ignored. costPrices_ counts in either mode.
// consequential_ is not part of the result and travels separately in the request. An id that
// matches no preset gives an empty grant, which canSubmit() refuses.
AccessTokenGrant AccessTokenMintSheet::grant() const {
  if (custom_) return {buildAccessTokenGrant(QStringList(customSet_.begin(), customSet_.end()), costPrices_), customWrite_};
  for (const AccessTokenPreset &preset : accessTokenPresets()) {
    if (preset.id == presetId_) return {buildAccessTokenGrant(preset.permissions, costPrices_), preset.write};
  }
  return {};
}

// The length is taken after trimText(), so the check judges the same text that submit() sends: 0
// is refused and 64 still passes. A grant without permissions is refused in both modes.
bool AccessTokenMintSheet::canSubmit() const {
  const qsizetype length = trimText(name_->text()).size();
  return length >= 1 && length <= kMaxNameLength && !grant().permissions.isEmpty();
}

bool AccessTokenMintSheet::stillAdds(const AccessTokenGrant &grant) const {
  return grant.write && grant.permissions.contains(QStringLiteral("inventory.manage"));
}

// Like stillAdds(), this needs the act flag as well as the permission. Neither helper looks at
// consequential_, since their sentences tell what remains possible with that tick off.
bool AccessTokenMintSheet::stillPays(const AccessTokenGrant &grant) const {
  return grant.write && grant.permissions.contains(QStringLiteral("customers.manage"));
}

void AccessTokenMintSheet::submit() {
  if (!canSubmit()) return;
  const AccessTokenGrant chosen = grant();
  // The request does not say which token is being replaced, so the caller that passed `replacing`
  // has to keep hold of that itself.
  AccessTokenMintRequest request{trimText(name_->text()), chosen.permissions, chosen.write, consequential_, ttlDays_};
  // Has to stay last: the callback from showAccessTokenMintSheet() closes the route this sheet is
  // shown in, so no member should be used after it.
  if (onSubmit_) onSubmit_(std::move(request));
}

// Derives what is shown from the members and changes none of the choices, so repeated calls do no
// harm. It must follow each change to the name or to a choice that feeds grant(); otherwise the
// submit button and the warnings would still describe the earlier state.
void AccessTokenMintSheet::refresh() {
  const bool bn = bengali_;
  const AccessTokenGrant current = grant();
  presets_->setVisible(!custom_);
  customBox_->setVisible(custom_);
  grantError_->setVisible(custom_ && current.permissions.isEmpty());
  QString money = trEnBn(bn, QStringLiteral("Off by default. Left off it sees selling prices and stock, but never what you paid or what you made."),
                         QStringLiteral("ডিফল্টে বন্ধ। বন্ধ থাকলে বিক্রয়মূল্য আর স্টক দেখবে, কিন্তু আপনি কত দামে কিনেছেন বা কত লাভ হয়েছে তা কখনো দেখবে না।"));
  // The warning needs both the cost price tick and the act flag. Its sentences begin with a space
  // because they are appended directly, unlike the list below, which join() spaces out.
  if (costPrices_ && current.write) {
    money += trEnBn(bn, QStringLiteral(" With “Look and act” on, this also lets it record an expense — and that one is not held by the tick below."),
                    QStringLiteral(" “দেখা ও করা” চালু থাকলে এটি খরচও লিখতে পারবে — আর সেটি নিচের টিক দিয়ে আটকায় না।"));
  }
  moneySubtitle_->setText(money);
  QStringList sentences{trEnBn(bn,
                               QStringLiteral("Off is the safe choice. Left off it cannot ring up a sale, record stock you receive, or change "
                                              "a product that already exists — those are refused outright and you do them in the app yourself."),
                               QStringLiteral("বন্ধ রাখাই নিরাপদ। বন্ধ থাকলে এটি বিক্রি করতে, মাল বুঝে নিতে বা আগে থেকে থাকা কোনো পণ্য বদলাতে পারবে না — এগুলো "
                                              "সরাসরি বাতিল হয়, ওই কাজগুলো আপনি অ্যাপে করবেন।"))};
  // For example, a grant with write on that holds "inventory.manage" but not "customers.manage"
  // gives two sentences, the fixed one and this one. With write off just the fixed one remains.
  if (stillAdds(current)) sentences << trEnBn(bn, QStringLiteral("It can still add a new product."), QStringLiteral("নতুন পণ্য যোগ করা তখনও পারবে।"));
  if (stillPays(current)) {
    sentences << trEnBn(bn, QStringLiteral("It can still take a customer's payment."), QStringLiteral("কাস্টমারের টাকা নেওয়া তখনও পারবে।"));
  }
  sensitiveSubtitle_->setText(sentences.join(QLatin1Char(' ')));
  submit_->setEnabled(canSubmit());
}

// Waits until the modal closes; a submit gives the request and a cancel gives nothing. The
// container is read before the wait, so later changes to the workspace kind do not reach an open
// sheet, while a language switch does through watchLocale().
QCoro::Task<std::optional<AccessTokenMintRequest>> showAccessTokenMintSheet(QWidget *context, ProviderContainer &container,
                                                                            std::optional<AccessToken> replacing) {
  const bool bengali = isBengaliContext(context);
  const bool gadgetOrMotors = container.read(isGadgetProvider) || container.read(isMotorsProvider);
  const bool pharmacy = !container.read(isNonViraroziProvider);
  // The token and the flags are copied into the builder. The two callbacks refer to the route
  // instead, so they may be used only while the route showing the sheet exists.
  ModalContentBuilder<AccessTokenMintRequest> build = [=](ModalRoute<AccessTokenMintRequest> &route) -> QWidget * {
    return new AccessTokenMintSheet(
        replacing, bengali, gadgetOrMotors, pharmacy, [&route](AccessTokenMintRequest request) { route.close(std::move(request)); },
        [&route] { route.dismiss(); }, route.context());
  };
  AppModalSheetOptions options;
  options.scrollableContent = true;
  options.desktopMaxWidth = 600;
  co_return co_await showAppModalSheet<AccessTokenMintRequest>(context, build, options);
}

}  // namespace tavro
