/*
 * Builds a fixed column of headings, the workspace card, security points and numbered steps, all
 * in the constructor. Each wrapping text label is created empty and handed to words_ with its
 * English and Bengali text. words_ then fills them all at once, at the end of the constructor and
 * again whenever the language changes.
 */
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_info_panel_p.h"

#include "tavrolinde_mobile/src/screens/device/pairing/workspace_identity_card_p.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Returns a label without text, since the words come later from words_. Without a weight,
// kitFont() gets an empty optional.
QLabel *pairInfoText(const TextStyle &style, ColorToken tone, QWidget *parent, std::optional<int> weight = std::nullopt) {
  auto *label = new QLabel(parent);
  label->setWordWrap(true);
  label->setFont(kitFont(style, weight));
  bindTextColor(label, tone);
  return label;
}

// A leading mark (a check or a numbered circle) and a wrapping line beside it.
QHBoxLayout *pairInfoLine(QWidget *lead, QLabel *line) {
  // The row is created without a parent; addLayout() on the column takes ownership. The mark is
  // aligned to the top so that it stays beside the first line when the text wraps.
  auto *row = new QHBoxLayout;
  row->setSpacing(10);
  row->addWidget(lead, 0, Qt::AlignTop);
  row->addWidget(line, 1);
  return row;
}

}  // namespace

PairingInformationPanel::PairingInformationPanel(const std::optional<Workspace> &workspace,
                                                 const std::optional<QString> &role, const QString &typedSlug,
                                                 bool bengali, QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("pair-info-panel"));
  // Each fixed text with its two languages, told again when the language is switched.
  const auto told = [this](QLabel *label, const char *en, const char *bn) {
    // The label comes back from add(), which lets a call sit directly inside addWidget(). The
    // literals are plain char strings and are read as UTF-8, which the Bengali ones need.
    return words_.add(label, QString::fromUtf8(en), QString::fromUtf8(bn));
  };
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(told(pairInfoText(kitTextTheme().headlineSmall, ColorToken::fg, this, QFont::DemiBold), "Pair this device",
                         "এই ডিভাইস পেয়ার করুন"));
  column->addWidget(told(pairInfoText(kitTextTheme().bodyMedium, ColorToken::fgMuted, this),
                         "Connect this device securely to your workspace and choose how it will be used.",
                         "এই ডিভাইসটি নিরাপদে আপনার ওয়ার্কস্পেসে যুক্ত করুন এবং এটি কীভাবে ব্যবহৃত হবে তা বেছে নিন।"));
  // The card is given the language directly and is not registered in words_, so words_.apply()
  // does not reach its texts.
  identity_ = new WorkspaceIdentityCard(workspace, role, typedSlug, bengali, this);
  column->addWidget(identity_);

  column->addSpacing(8);
  column->addWidget(told(pairInfoText(kitTextTheme().titleSmall, ColorToken::fg, this, QFont::DemiBold), "Security", "নিরাপত্তা"));
  // A further pair in this array is enough for a further line; the loop below makes its check mark
  // and label.
  const std::pair<const char *, const char *> points[] = {
      {"Encrypted device registration", "এনক্রিপ্টেড ডিভাইস নিবন্ধন"},
      {"Access limited to this workspace", "শুধু এই ওয়ার্কস্পেসের অ্যাক্সেস"},
      {"Device access can be revoked anytime", "যেকোনো সময় ডিভাইস অ্যাক্সেস বাতিল করা যায়"},
      {"Permissions follow the device type", "অনুমতি ডিভাইসের ধরন অনুযায়ী নির্ধারিত হয়"},
  };
  for (const auto &[en, bn] : points) {
    auto *check = new QLabel(this);
    check->setPixmap(themedPixmap(QStringLiteral("check-circle-fill"), ColorToken::success, 16, this));
    column->addLayout(pairInfoLine(check, told(pairInfoText(kitTextTheme().bodyMedium, ColorToken::fg, this), en, bn)));
  }

  column->addSpacing(8);
  column->addWidget(
      told(pairInfoText(kitTextTheme().titleSmall, ColorToken::fg, this, QFont::DemiBold), "How to pair", "কীভাবে পেয়ার করবেন"));
  const std::pair<const char *, const char *> steps[] = {
      {"Generate a pairing token in Admin → Devices", "অ্যাডমিন → ডিভাইস-এ একটি পেয়ারিং টোকেন তৈরি করুন"},
      {"Scan the QR code or enter the token", "QR স্ক্যান করুন বা টোকেন লিখুন"},
      {"Review the device type", "ডিভাইসের ধরন পর্যালোচনা করুন"},
      {"Confirm pairing", "পেয়ারিং নিশ্চিত করুন"},
  };
  // The numbers follow the order of the array, so moving a step renumbers it. The badges are not
  // in words_ and keep the same digits in both languages.
  int number = 1;
  for (const auto &[en, bn] : steps) {
    auto *badge = new QLabel(QString::number(number++), this);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(22, 22);
    badge->setFont(kitFont(kitTextTheme().labelSmall, QFont::DemiBold));
    // A radius of 11 is half the badge's fixed 22, which makes it a circle; the two must change
    // together.
    bindStyleSheet(badge, [](const ViraroziColors &colors) {
      return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 11px; }")
          .arg(cssColor(colors, ColorToken::accentFg), cssColor(colors, ColorToken::accent));
    });
    column->addLayout(pairInfoLine(badge, told(pairInfoText(kitTextTheme().bodyMedium, ColorToken::fg, this), en, bn)));
  }
  // Takes up the spare height, so the content stays together at the top of a tall panel.
  column->addStretch(1);
  // This must follow the last told() call, because the labels have no text until it runs.
  words_.apply(bengali);
  watchLocale(this, [this] { words_.apply(isBengaliContext(this)); });
}

}  // namespace tavro
