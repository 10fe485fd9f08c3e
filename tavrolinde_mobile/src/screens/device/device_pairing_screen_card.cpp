// The pairing card's sections: the method selector, the review's header, the QR and manual panels, the
// device name, the error box with its recovery button, the primary action and the review's cancel.
#include "tavrolinde_mobile/src/screens/device/device_pairing_screen_p.h"

#include "tavrolinde_mobile/src/screens/device/pairing/device_type_selector_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_screen_parts_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_token_field_p.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

// Builds the sections once, in the order they stand from top to bottom, for both methods and the
// review alike; nothing is hidden here. The card's pointers in the class have no initial value, so
// they may not be touched before this has run. method_, kind_, bengali_ and the two scanner flags
// are read while building and must be set by then.
void DevicePairingScreen::buildCard() {
  card_ = new PairCardFrame(this);
  auto *cardColumn = new QVBoxLayout(card_);
  cardColumn->setSpacing(16);

  // The selector starts from the current method_ and reports a choice back through chooseMethod(),
  // so the page stays the owner of the value.
  methodSelector_ = new PairingMethodSelector(method_, [this](PairMethod m) { chooseMethod(m); }, bengali_, card_);
  cardColumn->addWidget(methodSelector_);

  reviewHeader_ = new QWidget(card_);
  reviewHeader_->setObjectName(QStringLiteral("pair-review"));
  {
    auto *review = new QVBoxLayout(reviewHeader_);
    review->setContentsMargins(0, 0, 0, 0);
    review->setSpacing(10);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    auto *shield = new QLabel(reviewHeader_);
    shield->setPixmap(themedPixmap(QStringLiteral("shield-check"), ColorToken::accent, 28, reviewHeader_));
    titleRow->addWidget(shield);
    // The stretch of 1 gives the title the rest of the row, which keeps the shield at the left at
    // its own width.
    titleRow->addWidget(toldLabel("Review pairing", "পেয়ারিং যাচাই করুন", kitTextTheme().titleLarge, ColorToken::fg, reviewHeader_, QFont::DemiBold),
                        1);
    review->addLayout(titleRow);
    review->addWidget(toldLabel("Check the details below. The device is registered only when you confirm.",
                                "নিশ্চিত করার আগে বিবরণ দেখে নিন। নিশ্চিত করলে তবেই ডিভাইসটি নিবন্ধিত হবে।", kitTextTheme().bodyMedium,
                                ColorToken::fgMuted, reviewHeader_));
    auto *rowsBox = new QWidget(reviewHeader_);
    rowsBox->setObjectName(QStringLiteral("pair-review-rows"));
    rowsBox->setAttribute(Qt::WA_StyledBackground, true);
    // The rule is tied to the object name, so the border and the rounding stay on the box: a rule
    // without a selector would also reach the labels placed inside it, and each row would get a
    // frame of its own.
    bindStyleSheet(rowsBox, [](const ViraroziColors &colors) {
      return QStringLiteral("#pair-review-rows { background: %1; border: 1px solid %2; border-radius: 12px; }")
          .arg(cssColor(colors, ColorToken::surfaceSunken), cssColor(colors, ColorToken::border));
    });
    // Left empty, since the rows depend on the code under review. Only the layout is kept, for the
    // rows to be put in later.
    reviewRows_ = new QVBoxLayout(rowsBox);
    reviewRows_->setContentsMargins(14, 10, 14, 10);
    reviewRows_->setSpacing(6);
    review->addWidget(rowsBox);
  }
  cardColumn->addWidget(reviewHeader_);

  qrPanel_ = new QWidget(card_);
  qrPanel_->setObjectName(QStringLiteral("pair-panel-qr"));
  {
    auto *qr = new QVBoxLayout(qrPanel_);
    qr->setContentsMargins(0, 8, 0, 0);
    qr->setSpacing(10);
    auto *symbol = new QLabel(qrPanel_);
    symbol->setPixmap(themedPixmap(QStringLiteral("qr-code-scan"), ColorToken::accent, 72, qrPanel_));
    symbol->setAlignment(Qt::AlignCenter);
    qr->addWidget(symbol);
    auto *title = toldLabel("Scan pairing QR", "পেয়ারিং QR স্ক্যান করুন", kitTextTheme().titleMedium, ColorToken::fg, qrPanel_, QFont::DemiBold);
    title->setAlignment(Qt::AlignCenter);
    qr->addWidget(title);
    auto *text = toldLabel("Open Admin → Devices on another signed-in device and generate a pairing code.",
                           "অন্য একটি সাইন-ইন করা ডিভাইসে অ্যাডমিন → ডিভাইস খুলে একটি পেয়ারিং কোড তৈরি করুন।", kitTextTheme().bodyMedium,
                           ColorToken::fgMuted, qrPanel_);
    text->setAlignment(Qt::AlignCenter);
    qr->addWidget(text);
    scanButton_ = new QPushButton(themedIcon(QStringLiteral("upc-scan"), ColorToken::accentFg, qrPanel_), QString(), qrPanel_);
    // told() runs this now and after each language switch, so the button is made with an empty
    // text above. The two leading spaces set the words off from the icon. The captured scan is the
    // button, not the scan() method started by the click below.
    told([scan = scanButton_](bool bn) {
      scan->setText(QStringLiteral("  ") + trEnBn(bn, QStringLiteral("Open scanner"), QStringLiteral("স্ক্যানার খুলুন")));
    });
    scanButton_->setObjectName(QStringLiteral("pair-scan-button"));
    scanButton_->setProperty("variant", QStringLiteral("filled"));
    // Inside a dialog an auto-default button can be pressed by Return typed in a field, so this
    // one opts out.
    scanButton_->setAutoDefault(false);
    scanButton_->setMinimumHeight(44);
    // scan() is a coroutine and a click handler cannot wait for it, so the task is handed to
    // fireAndForget() with a label to tell it by.
    connect(scanButton_, &QPushButton::clicked, this, [this] { fireAndForget(scan(), QStringLiteral("pair-scan")); });
    qr->addWidget(scanButton_);
    // The camera comes first: with both a camera and a keyboard scanner the line reads "Camera
    // ready". The case is settled while the card is built; after that only the language of the
    // chosen line turns.
    auto *line = cameraScanner_     ? toldLabel("Camera ready", "ক্যামেরা প্রস্তুত", kitTextTheme().bodySmall, ColorToken::fgMuted, qrPanel_)
                 : keyboardScanner_ ? toldLabel("Uses your connected USB / keyboard scanner", "সংযুক্ত USB/কীবোর্ড স্ক্যানার ব্যবহার হবে",
                                                kitTextTheme().bodySmall, ColorToken::fgMuted, qrPanel_)
                                    : toldLabel("Scanning isn't available here — enter the token", "এই ডিভাইসে স্ক্যান করা যায় না — টোকেন লিখুন",
                                                kitTextTheme().bodySmall, ColorToken::fgMuted, qrPanel_);
    line->setObjectName(QStringLiteral("pair-scanner-line"));
    line->setAlignment(Qt::AlignCenter);
    qr->addWidget(line);
    auto *manual = new QPushButton(qrPanel_);
    told([manual](bool bn) { manual->setText(trEnBn(bn, QStringLiteral("Use manual token"), QStringLiteral("টোকেন হাতে লিখুন"))); });
    manual->setObjectName(QStringLiteral("pair-use-manual"));
    manual->setProperty("variant", QStringLiteral("text"));
    manual->setAutoDefault(false);
    // method_ has to change before refresh(), which takes no argument and can learn of the choice
    // only from the page's own fields.
    connect(manual, &QPushButton::clicked, this, [this] {
      method_ = PairMethod::manual;
      pairFadeIn(manualPanel_);
      refresh();
    });
    qr->addWidget(manual, 0, Qt::AlignHCenter);
  }
  cardColumn->addWidget(qrPanel_);

  manualPanel_ = new QWidget(card_);
  manualPanel_->setObjectName(QStringLiteral("pair-panel-manual"));
  {
    // The sections sit in blocks of their own so that short local names can be used again: manual
    // is a button in the QR panel and a layout here.
    auto *manual = new QVBoxLayout(manualPanel_);
    manual->setContentsMargins(0, 0, 0, 0);
    manual->setSpacing(14);
    QLabel *slugHintText = nullptr;
    // The box is made without words and hands its label back through the last argument, so the
    // words can be put in by told().
    slugHint_ = pairNoticeBox(QStringLiteral("pair-slug-hint"), QStringLiteral("exclamation-triangle"), QString(), ColorToken::warning,
                              ColorToken::warningSubtle, manualPanel_, &slugHintText);
    // The label's pointer is copied into the lambda, so this has to follow the call above: taken
    // any earlier, the copy would still be null.
    told([slugHintText](bool bn) {
      slugHintText->setText(trEnBn(bn, QStringLiteral("No active workspace — enter your workspace slug with the token."),
                                   QStringLiteral("কোনো সক্রিয় ওয়ার্কস্পেস নেই — টোকেনের সাথে আপনার ওয়ার্কস্পেস slug লিখুন।")));
    });
    manual->addWidget(slugHint_);
    slugBlock_ = new QWidget(manualPanel_);
    auto *slug = new QVBoxLayout(slugBlock_);
    slug->setContentsMargins(0, 0, 0, 0);
    slug->setSpacing(6);
    slug->addWidget(toldLabel("Workspace slug", "ওয়ার্কস্পেস slug", kitTextTheme().labelMedium, ColorToken::fgMuted, slugBlock_));
    slugField_ = new QLineEdit(slugBlock_);
    slugField_->setObjectName(QStringLiteral("pair-slug-field"));
    slugField_->setPlaceholderText(QStringLiteral("my-pharmacy"));
    // These are hints for on-screen keyboards, such as not turning "my-pharmacy" into
    // "My-pharmacy". They check nothing: pasted text or a hardware keyboard can still put other
    // characters in.
    slugField_->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    // textChanged also fires when code sets the text, so a slug filled in by the page updates the
    // identity just as a typed one does.
    connect(slugField_, &QLineEdit::textChanged, this, [this] {
      refreshIdentity();
      refresh();
    });
    slug->addWidget(slugField_);
    manual->addWidget(slugBlock_);
    tokenField_ = new PairingTokenField(
        bengali_, [this] { refresh(); },
        [this] {
          // This path does not pass through the primary button, so it asks manualReady() itself;
          // otherwise a half-filled form would go on to submitManual().
          if (manualReady()) submitManual();
        },
        manualPanel_);
    manual->addWidget(tokenField_);
    kindSelector_ = new DeviceTypeSelector(kind_, [this](const QString &k) { chooseKind(k); }, true, bengali_, false, manualPanel_);
    manual->addWidget(kindSelector_);
  }
  cardColumn->addWidget(manualPanel_);

  // Keeps a place for the review's locked kind between the manual panel and the name. lockedKind_
  // is still null here; a selector put into this slot later appears in the right spot, not at the
  // card's end.
  lockedHolder_ = new QWidget(card_);
  lockedKindSlot_ = new QVBoxLayout(lockedHolder_);
  lockedKindSlot_->setContentsMargins(0, 0, 0, 0);
  cardColumn->addWidget(lockedHolder_);

  nameBlock_ = new QWidget(card_);
  {
    auto *name = new QVBoxLayout(nameBlock_);
    name->setContentsMargins(0, 0, 0, 0);
    name->setSpacing(6);
    name->addWidget(toldLabel("Device name", "ডিভাইসের নাম", kitTextTheme().labelMedium, ColorToken::fgMuted, nameBlock_));
    nameField_ = new QLineEdit(nameBlock_);
    nameField_->setObjectName(QStringLiteral("pair-name-field"));
    // textEdited fires only for the user's own typing, not for setText(). A default name put in by
    // code leaves nameEdited_ false, and the first typed letter turns it true, which tells a
    // chosen name from a suggested one.
    connect(nameField_, &QLineEdit::textEdited, this, [this] { nameEdited_ = true; });
    // Return ends the editing and submits nothing.
    connect(nameField_, &QLineEdit::returnPressed, nameField_, [field = nameField_] { field->clearFocus(); });
    name->addWidget(nameField_);
    name->addWidget(toldLabel("Shown in the admin device list. You can edit it.", "অ্যাডমিন ডিভাইস তালিকায় এই নামটি দেখা যাবে।", kitTextTheme().bodySmall,
                              ColorToken::fgMuted, nameBlock_));
  }
  cardColumn->addWidget(nameBlock_);

  errorBox_ = new QWidget(card_);
  {
    auto *error = new QVBoxLayout(errorBox_);
    error->setContentsMargins(0, 0, 0, 0);
    error->setSpacing(6);
    // errorText_ is filled by this call, through its last argument, and points at nothing usable
    // before it.
    error->addWidget(pairNoticeBox(QStringLiteral("pair-error"), QStringLiteral("exclamation-circle"), QString(),
                                   ColorToken::danger, ColorToken::dangerSubtle, errorBox_, &errorText_));
    // The button has no caption yet, and its click hands recover() nothing, so this one connection
    // serves whichever error is showing.
    recoveryButton_ = new QPushButton(errorBox_);
    recoveryButton_->setProperty("variant", QStringLiteral("text"));
    recoveryButton_->setAutoDefault(false);
    connect(recoveryButton_, &QPushButton::clicked, this, [this] { recover(); });
    error->addWidget(recoveryButton_, 0, Qt::AlignLeft);
  }
  cardColumn->addWidget(errorBox_);

  primaryBlock_ = new QWidget(card_);
  {
    auto *primary = new QVBoxLayout(primaryBlock_);
    primary->setContentsMargins(0, 0, 0, 0);
    primary->setSpacing(6);
    primary_ = new PairPrimaryButton(primaryBlock_);
    // reviewing_ is read at the click, not while building, so one button serves both ways in: a
    // scanned code under review goes to confirmScanned(), a typed token to submitManual().
    connect(primary_, &QPushButton::clicked, this, [this] {
      if (reviewing_) {
        confirmScanned();
      } else {
        submitManual();
      }
    });
    primary->addWidget(primary_);
    // Starts empty and is not registered with told(), so the code that sets its words has to pick
    // the language as well.
    primaryHint_ = pairLabel(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, primaryBlock_);
    primaryHint_->setObjectName(QStringLiteral("pair-primary-hint"));
    primaryHint_->setAlignment(Qt::AlignCenter);
    primary->addWidget(primaryHint_);
  }
  // The button and its hint form one widget in a holder with its own layout. The block can be
  // taken out and put back while the holder keeps its place in the column, above the cancel
  // button.
  primaryHolder_ = new QWidget(card_);
  cardPrimarySlot_ = new QVBoxLayout(primaryHolder_);
  cardPrimarySlot_->setContentsMargins(0, 0, 0, 0);
  cardPrimarySlot_->addWidget(primaryBlock_);
  cardColumn->addWidget(primaryHolder_);

  cancelReview_ = new QPushButton(card_);
  told([cancel = cancelReview_](bool bn) { cancel->setText(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল করুন"))); });
  cancelReview_->setObjectName(QStringLiteral("pair-review-cancel"));
  cancelReview_->setProperty("variant", QStringLiteral("text"));
  cancelReview_->setAutoDefault(false);
  connect(cancelReview_, &QPushButton::clicked, this, [this] { cancelReview(); });
  cardColumn->addWidget(cancelReview_, 0, Qt::AlignHCenter);

  // Kept in a field, unlike the other fixed texts of the card, so that it can be reached after the
  // build.
  registeringNote_ = toldLabel("Pairing securely…", "নিরাপদে পেয়ার হচ্ছে…", kitTextTheme().bodySmall, ColorToken::fgMuted, card_);
  registeringNote_->setObjectName(QStringLiteral("pair-registering-note"));
  registeringNote_->setAlignment(Qt::AlignCenter);
  cardColumn->addWidget(registeringNote_);
}

}  // namespace tavro
