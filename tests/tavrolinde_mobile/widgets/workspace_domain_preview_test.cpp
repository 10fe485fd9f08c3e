/*
 * Checks a preview that joins a workspace slug to the domain of a business vertical, and that
 * shows a hint when the slug is empty. The address is judged as text and as coloured pixels of a
 * grabbed image, the hint through a child label found by object name. Expected domains come from
 * webAppDomainFor, which has a test of its own for distinct values and the fallback. Widget tests
 * create a TokenPage first, since it supplies the parent page, the colours and the language.
 */
#include "tavrolinde_mobile/src/widgets/workspace_domain_preview.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"

#include "tests/tavrolinde_shared/widgets/controls_test_support.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

using controls_test::TokenPage;

TEST(WorkspaceDomainPreviewTest, SlugThenDotAndTheVerticalsDomainWithTheSlugEmphasised) {
  TokenPage tokens;
  auto *preview = new WorkspaceDomainPreview(QStringLiteral("shop1"), BusinessVertical::gadget, tokens.page());
  const QString domain = webAppDomainFor(QStringLiteral("gadget"));
  EXPECT_EQ(preview->domain(), domain);
  EXPECT_EQ(preview->fullText(), QStringLiteral("shop1.") + domain);
  EXPECT_FALSE(preview->showsHint());
  // No layout runs here, so the widget is given by hand the height it asks for at this width.
  preview->resize(400, preview->heightForWidth(400));
  EXPECT_EQ(preview->shownAddressLine(), QStringLiteral("shop1.") + domain);
  const QImage image = controls_test::grabImage(preview);
  // The slug is drawn in the accent colour, the rest muted.
  const QRect accent = controls_test::pixelsOfColor(image, tokens.color(ColorToken::accent), 60);
  const QRect muted = controls_test::pixelsOfColor(image, tokens.color(ColorToken::fgMuted), 60);
  ASSERT_FALSE(accent.isEmpty());
  ASSERT_FALSE(muted.isEmpty());
  // Comparing right with right and left with left proves the order of slug and domain without
  // demanding a gap between the two areas.
  EXPECT_LT(accent.right(), muted.right());
  EXPECT_LT(accent.left(), muted.left());
}

TEST(WorkspaceDomainPreviewTest, EmptySlugShowsTheTwoLineHintInEitherLanguage) {
  TokenPage tokens;
  auto *preview = new WorkspaceDomainPreview(QString(), BusinessVertical::gadget, tokens.page());
  const QString domain = webAppDomainFor(QStringLiteral("gadget"));
  EXPECT_TRUE(preview->showsHint());
  auto *hint = dynamic_cast<LineCappedLabel *>(preview->findChild<QWidget *>(QStringLiteral("workspace-domain-hint")));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->text(), QStringLiteral("Your workspace address — e.g. myshop (from myshop.") + domain + QStringLiteral(")"));
  EXPECT_EQ(hint->maxLines(), 2);
  EXPECT_EQ(hint->color(), ColorToken::fgSubtle);
  EXPECT_LE(hint->linesAt(60).size(), 2);
  tokens.setBengali(true);
  // The same label pointer is read again, so the hint must change its text in place when the
  // language changes.
  EXPECT_EQ(hint->text(),
            QStringLiteral("আপনার ওয়ার্কস্পেস ঠিকানা — যেমন: myshop (myshop.") + domain + QStringLiteral(" থেকে)"));
  preview->setSlug(QStringLiteral("rx"));
  // isVisibleTo asks about the label relative to the preview, so the answer does not depend on the
  // page being on screen.
  EXPECT_FALSE(hint->isVisibleTo(preview));
}

TEST(WorkspaceDomainPreviewTest, DomainsPerVerticalWithThePharmacyOneAsTheDefault) {
  const QString pharmacy = webAppDomainFor(QStringLiteral("virarozi"));
  QStringList all{pharmacy};
  for (const char *wire : {"supermarket", "gadget", "motors"}) {
    const QString domain = webAppDomainFor(QString::fromLatin1(wire));
    // Each domain is compared with those gathered before it, which makes the four pairwise
    // different.
    EXPECT_FALSE(all.contains(domain)) << wire;
    all << domain;
  }
  EXPECT_EQ(webAppDomainFor(QStringLiteral("bakery")), pharmacy);
  EXPECT_EQ(webAppDomainFor(QString()), pharmacy);
}

TEST(WorkspaceDomainPreviewTest, ALongSlugIsCutWithAnEllipsis) {
  TokenPage tokens;
  auto *preview = new WorkspaceDomainPreview(QString(60, QLatin1Char('s')), BusinessVertical::motors, tokens.page());
  preview->resize(160, preview->heightForWidth(160));
  const QString line = preview->shownAddressLine();
  EXPECT_TRUE(line.contains(QStringLiteral("…"))) << line.toStdString();
  // The cut line may run up to 10 px over the width.
  EXPECT_LE(preview->fontMetrics().horizontalAdvance(line), 160 + 10);
  EXPECT_EQ(preview->heightForWidth(160), preview->fontMetrics().lineSpacing());  // one line
}

}  // namespace
}  // namespace tavro
