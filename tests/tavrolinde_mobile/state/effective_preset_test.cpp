// The theme preset in force: the stored choice, else the active workspace's vertical, else the build's.
#include "tavrolinde_mobile/src/state/effective_preset.h"
#include "tavrolinde_mobile/src/state/preferences.h"

#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <gtest/gtest.h>

namespace tavro::effective_preset_test {

// Checks the choice of preset first as a pure function over a table of stored slug, business type
// and build, and then through a provider that has to follow its sources as they change. The
// provider test alters one source at a time and records the slugs the listener was given.
TEST(EffectivePresetRule, StoredSlugWinsElseTheBusinessTypeElseTheBuild) {
  using V = BusinessVertical;
  const struct {
    // Empty means that no choice is stored, which lets the next source decide.
    const char *stored;
    std::optional<const char *> businessType;  // none: no workspace is active
    V build;
    const char *expected;
  } cases[] = {
      {"zephorn-drive", "supermarket", V::virarozi, "zephorn-drive"},  // another family's preset still wins
      {"", "supermarket", V::virarozi, "super-fresh"},
      {"", "gadget", V::virarozi, "gadget-emerald"},
      {"", "motors", V::virarozi, "zephorn-drive"},
      {"", "virarozi", V::motors, "emerald-trust"},
      {"", "retail", V::gadget, "emerald-trust"},
      {"", std::nullopt, V::gadget, "gadget-emerald"},
      {"", std::nullopt, V::virarozi, "emerald-trust"},
  };
  for (const auto &c : cases) {
    const std::optional<QString> businessType =
        c.businessType ? std::optional<QString>(QString::fromLatin1(*c.businessType)) : std::nullopt;
    EXPECT_EQ(effectivePresetSlug(QString::fromLatin1(c.stored), businessType, c.build),
              QString::fromLatin1(c.expected))
        << c.expected;
  }
}

TEST(EffectivePresetProvider, FollowsThePreferencesTheWorkspaceAndItsBusinessType) {
  test::TempSecureStore secrets;
  ProviderContainer container({secrets.override()});
  QStringList seen;
  // The final true has the listener called at once with the current value, so seen starts with the
  // build's own emerald-trust.
  const auto watching = container.listen(
      effectivePresetSlugProvider, [&](const auto &, const QString &next) { seen << next; }, true);

  Workspace mart{QStringLiteral("dhaka-mart"), QStringLiteral("https://api.example")};
  mart.businessType = QStringLiteral("supermarket");
  test::activateWorkspace(container, mart);
  test::awaitTask(container.notifier(workspacesProvider).setBusinessType(mart.slug, QStringLiteral("gadget")));
  container.notifier(preferencesProvider).setPresetSlug(QStringLiteral("royal-blue"));
  test::activateWorkspace(container, std::nullopt);  // the stored choice still wins
  container.notifier(preferencesProvider).setPresetSlug(QString());
  // The starting value and five changes give five entries, not six: dropping the workspace while
  // royal-blue is stored leaves the slug as it was, so the listener is not called.
  EXPECT_EQ(seen, (QStringList{"emerald-trust", "super-fresh", "gadget-emerald", "royal-blue", "emerald-trust"}));
}

}  // namespace tavro::effective_preset_test
