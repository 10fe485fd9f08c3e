// The pairing views on their own, typed into as a cashier would: the kind vocabulary, the token field's
// upper-casing and status line, and the workspace identity card.
#include "tavrolinde_mobile/src/screens/device/pairing/device_kinds.h"
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_token_field.h"
#include "tavrolinde_mobile/src/screens/device/pairing/workspace_identity_card.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tests/tavrolinde_shared/widgets/controls_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tavro {
namespace {

using controls_test::TokenPage;

TEST(DeviceKindsTest, LabelsPlatformsAndDefaults) {
  ASSERT_EQ(deviceKindInfos().size(), 6);
  EXPECT_EQ(deviceKindInfos().first().kind, QStringLiteral("desktop_pos"));
  EXPECT_EQ(deviceKindLabel(QStringLiteral("tablet_pos"), true), QStringLiteral("ট্যাবলেট POS"));
  EXPECT_EQ(deviceKindLabel(QStringLiteral("mobile_owner"), true), QStringLiteral("মোবাইল ওনার"));
  EXPECT_EQ(deviceKindLabel(QStringLiteral("kiosk"), true), QStringLiteral("kiosk"));
  EXPECT_TRUE(deviceKindInfo(QStringLiteral("kiosk")).descriptionEn.isEmpty());
  EXPECT_EQ(platformLabel(QStringLiteral("windows"), true), QStringLiteral("Windows"));
  EXPECT_EQ(platformLabel(QStringLiteral("ios"), true), QStringLiteral("iPad"));
  EXPECT_EQ(platformLabel(QString(), false), QStringLiteral("This device"));
  EXPECT_EQ(defaultDeviceKindFor(QStringLiteral("android"), true), QStringLiteral("tablet_pos"));
  EXPECT_EQ(defaultDeviceKindFor(QStringLiteral("android"), false), QStringLiteral("mobile_owner"));
  EXPECT_EQ(defaultDeviceKindFor(QStringLiteral("web"), false), QStringLiteral("web_pos"));
  EXPECT_EQ(defaultDeviceKindFor(QStringLiteral("windows"), true), QStringLiteral("desktop_pos"));
}

TEST(PairingTokenFieldTest, TypedTextStandsUpperCaseAndTheStatusFollowsItsForm) {
  TokenPage tokens;
  int changes = 0;
  int submits = 0;
  auto *field = new PairingTokenField(false, [&] { ++changes; }, [&] { ++submits; }, tokens.page());
  tokens.page()->show();
  EXPECT_EQ(field->status(), TokenFormatStatus::empty);
  EXPECT_FALSE(field->clearButton()->isVisibleTo(tokens.page())) << "no clear button while empty";
  QTest::keyClicks(field->input(), "pair-ab12-cd34");
  EXPECT_EQ(field->text(), QStringLiteral("PAIR-AB12-CD34"));
  EXPECT_EQ(field->statusLine()->text(), QStringLiteral("Keep typing — PAIR-XXXX-XXXX-XXXX-XXXX."));
  EXPECT_TRUE(field->clearButton()->isVisibleTo(tokens.page()));
  // The cursor stays where the letter went in.
  field->input()->setCursorPosition(5);
  QTest::keyClick(field->input(), 'x');
  EXPECT_EQ(field->text(), QStringLiteral("PAIR-XAB12-CD34"));
  EXPECT_EQ(field->input()->cursorPosition(), 6);
  QTest::keyClick(field->input(), Qt::Key_Backspace);
  field->input()->end(false);
  QTest::keyClicks(field->input(), "-ef56-7890");
  EXPECT_EQ(field->status(), TokenFormatStatus::valid);
  EXPECT_EQ(field->statusLine()->text(), QStringLiteral("Token format looks right — pair to verify."));
  QTest::keyClick(field->input(), Qt::Key_Return);
  EXPECT_EQ(submits, 1);
  EXPECT_GT(changes, 0);

  const std::vector<std::pair<const char *, TokenFormatStatus>> cases{
      {"PAIR-AB12-CD34-EF56-789G", TokenFormatStatus::incomplete},
      {"PAIR-AB12-CD34-EF56-7890-0000", TokenFormatStatus::incomplete},
      {"PAIR-AB12CD34-EF56-7890", TokenFormatStatus::incomplete},
      {"    ", TokenFormatStatus::empty},
      {" PAIR-AB12-CD34-EF56-7890 ", TokenFormatStatus::valid},
  };
  for (const auto &[text, status] : cases) EXPECT_EQ(tokenFormatStatusOf(QString::fromLatin1(text)), status) << text;

  field->clearButton()->click();
  EXPECT_TRUE(field->text().isEmpty());
  field->setText(QStringLiteral("PAIR-1"));
  field->setFieldEnabled(false);
  EXPECT_FALSE(field->clearButton()->isVisibleTo(tokens.page())) << "no clear button while disabled";
}

TEST(WorkspaceIdentityCardTest, TitleAvatarAndBadges) {
  TokenPage tokens;
  const WorkspaceIdentityCard none(std::nullopt, std::nullopt, QStringLiteral("  "), false, tokens.page());
  EXPECT_EQ(none.avatar()->text(), QStringLiteral("?"));
  EXPECT_EQ(none.title()->text(), QStringLiteral("No workspace selected yet"));
  EXPECT_EQ(none.subtitle(), nullptr);
  EXPECT_EQ(none.roleBadge(), nullptr);

  const WorkspaceIdentityCard typed(std::nullopt, QStringLiteral("supervisor"), QStringLiteral(" corner-shop "), false,
                                    tokens.page());
  EXPECT_EQ(typed.avatar()->text(), QStringLiteral("C"));
  EXPECT_EQ(typed.title()->text(), QStringLiteral("corner-shop"));
  EXPECT_EQ(typed.subtitle()->text(), QStringLiteral("corner-shop"));
  EXPECT_EQ(typed.roleBadge()->text(), QStringLiteral("Signed in as supervisor"));

  Workspace workspace;
  workspace.slug = QStringLiteral("rahim-pharmacy");
  workspace.name = QStringLiteral("রহিম ফার্মেসি");
  const WorkspaceIdentityCard active(workspace, QStringLiteral("owner"), QString(), true, tokens.page());
  EXPECT_EQ(active.title()->text(), QStringLiteral("রহিম ফার্মেসি"));
  EXPECT_EQ(active.subtitle()->text(), QStringLiteral("rahim-pharmacy"));
  EXPECT_EQ(active.roleBadge()->text(), QStringLiteral("সাইন-ইন: ওনার"));
}

TEST(WorkspaceIdentityCardTest, ALongNameEndsInAnEllipsisInsteadOfWideningTheCard) {
  TokenPage tokens;
  tokens.page()->resize(340, 200);
  Workspace workspace;
  workspace.slug = QStringLiteral("rahim-pharmacy-and-general-store-dhanmondi-branch-twenty-seven");
  workspace.name = QStringLiteral("রহিম ফার্মেসি ও জেনারেল স্টোর, ধানমন্ডি সাতাশ নম্বর রোডের শাখা");
  auto *card = new WorkspaceIdentityCard(workspace, QStringLiteral("pharmacist"), QString(), false, tokens.page());
  card->resize(340, card->heightForWidth(340) > 0 ? card->heightForWidth(340) : card->sizeHint().height());
  tokens.page()->show();
  QCoreApplication::processEvents();
  EXPECT_LE(card->minimumSizeHint().width(), 340) << "the card fits a phone's width";
  for (const LineCappedLabel *line : {card->title(), card->subtitle()}) {
    const QStringList shown = line->shownLines();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().endsWith(QStringLiteral("…"))) << shown.first().toStdString();
    EXPECT_LE(line->fontMetrics().horizontalAdvance(shown.first()), line->width());
  }
  EXPECT_EQ(card->title()->text(), workspace.name) << "the whole name is kept";
  // Both badges stay whole, the role's on a line of its own when the row is too narrow.
  EXPECT_EQ(card->roleBadge()->width(), card->roleBadge()->sizeHint().width());
}

}  // namespace
}  // namespace tavro
