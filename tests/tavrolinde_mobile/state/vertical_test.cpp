// The business vertical of the active workspace, its flags and names, and the window title rule.
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/util/vertical.h"

#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <gtest/gtest.h>

namespace tavro::vertical_test {

// The cases give a workspace a business type and check what follows from it: the vertical, the
// feature flags, the brand and the window title. Flags gathers the provider values so that one
// comparison covers them all. Its brand takes no part: the defaulted operator== would compare the
// pointers and not the text, so flagsOf() leaves it null and the expected copy is cleared to
// match. Containers are built over a temporary secure store, and a workspace that is to be loaded
// from it is written before the container exists. The name and title rules at the end are called
// directly.
struct Flags {
  BusinessVertical vertical;
  bool nonVirarozi, supershop, gadget, motors, expiry, lineWarranty;
  const char *brand;

  bool operator==(const Flags &) const = default;
};

// The values are filled in by position, so their order must follow the fields of Flags. Two
// swapped bools would still compile and put the wrong flag under test.
Flags flagsOf(ProviderContainer &container) {
  return Flags{container.read(businessTypeProvider), container.read(isNonViraroziProvider),
               container.read(isSupershopProvider),  container.read(isGadgetProvider),
               container.read(isMotorsProvider),     container.read(hasExpiryProvider),
               container.read(showsLineWarrantyProvider), nullptr};
}

TEST(BusinessVerticalFlags, FollowTheActiveWorkspacesBusinessType) {
  using V = BusinessVertical;
  // Anything that is not an exact wire name falls back to virarozi: no type, an empty one, an
  // unknown word such as "retail", and "Gadget", because case counts. Expiry dates and line
  // warranty are opposites in each row: the first two verticals have expiry, gadget and motors
  // have warranty.
  const struct {
    std::optional<const char *> businessType;
    Flags expected;
  } cases[] = {
      {std::nullopt, {V::virarozi, false, false, false, false, true, false, "Tavrolinde"}},
      {"", {V::virarozi, false, false, false, false, true, false, "Tavrolinde"}},
      {"retail", {V::virarozi, false, false, false, false, true, false, "Tavrolinde"}},
      {"Gadget", {V::virarozi, false, false, false, false, true, false, "Tavrolinde"}},
      {"virarozi", {V::virarozi, false, false, false, false, true, false, "Tavrolinde"}},
      {"supermarket", {V::supermarket, true, true, false, false, true, false, "Holvastrine"}},
      {"gadget", {V::gadget, true, false, true, false, false, true, "Brindexa"}},
      {"motors", {V::motors, true, false, false, true, false, true, "Zephorn"}},
  };
  for (const auto &c : cases) {
    const char *label = c.businessType ? *c.businessType : "(none)";
    // A new store and container for each row, so a type saved by one row can't carry over into the
    // next.
    test::TempSecureStore secrets;
    ProviderContainer container({secrets.override()});
    test::activateWorkspace(container, Workspace{QStringLiteral("shop"), QStringLiteral("https://api.example")});
    // An empty text is passed on as a value and stays distinct from no value, so both ways to the
    // fall-back are tried.
    const std::optional<QString> businessType =
        c.businessType ? std::optional<QString>(QString::fromLatin1(*c.businessType)) : std::nullopt;
    // The type is set by slug on a workspace that is already active, so the providers have to
    // follow a later change and not just the activation.
    test::awaitTask(container.notifier(workspacesProvider).setBusinessType(QStringLiteral("shop"), businessType));

    Flags expected = c.expected;
    expected.brand = nullptr;
    EXPECT_EQ(flagsOf(container), expected) << label;
    EXPECT_EQ(container.read(brandNameProvider), QString::fromLatin1(c.expected.brand)) << label;
    EXPECT_EQ(container.read(desktopWindowTitleProvider), QString::fromLatin1(c.expected.brand)) << label;
    // Only the start of the address is checked here; that the verticals have different ones is
    // checked with the names below.
    EXPECT_TRUE(container.read(privacyEmailProvider).startsWith(QLatin1String("privacy@"))) << label;
  }
}

TEST(BusinessVerticalFlags, WithoutAnActiveWorkspaceThePharmacyAndTheBuildSpeak) {
  test::TempSecureStore secrets;
  ProviderContainer container({secrets.override()});
  // Nothing has been activated yet, so this is the fall-back and not the type of a workspace.
  EXPECT_EQ(container.read(businessTypeProvider), BusinessVertical::virarozi);
  EXPECT_EQ(container.read(flavorVerticalProvider), BusinessVertical::virarozi);
  EXPECT_TRUE(container.read(hasExpiryProvider));
  EXPECT_EQ(container.read(desktopWindowTitleProvider), QStringLiteral("Tavrolinde"));

  // A motors workspace, then signed out again: back to the fall-backs.
  Workspace motors{QStringLiteral("bike-hub"), QStringLiteral("https://api.example")};
  // Here the type is part of the workspace before it is activated, which is the other way in
  // besides setBusinessType().
  motors.businessType = QStringLiteral("motors");
  test::activateWorkspace(container, motors);
  EXPECT_EQ(container.read(desktopWindowTitleProvider), QStringLiteral("Zephorn"));
  // Deactivating has to undo the motors values: a title kept from the last workspace would still
  // read "Zephorn".
  test::activateWorkspace(container, std::nullopt);
  EXPECT_EQ(container.read(businessTypeProvider), BusinessVertical::virarozi);
  EXPECT_EQ(container.read(desktopWindowTitleProvider), QStringLiteral("Tavrolinde"));
}

TEST(BusinessVerticalFlags, AChangeOfTheBusinessTypeAloneReachesTheWatchers) {
  test::TempSecureStore secrets;
  ProviderContainer container({secrets.override()});
  // Without a type the workspace starts as virarozi, so both changes below are real ones.
  test::activateWorkspace(container, Workspace{QStringLiteral("shop"), QStringLiteral("https://api.example")});
  // The list starts empty and the first value is not reported on listening, so virarozi must not
  // appear in it.
  QList<BusinessVertical> seen;
  const auto watching = container.listen(businessTypeProvider, [&](const auto &, BusinessVertical next) {
    seen << next;
  });
  // Counts the notices about the active workspace itself, apart from those about its type.
  int activeChanges = 0;
  const auto active = container.listen(activeWorkspaceProvider, [&](const auto &, const auto &) { ++activeChanges; });
  // Each change is awaited before the next, so the watcher gets gadget and motors one after the
  // other and not just the last of them.
  test::awaitTask(container.notifier(workspacesProvider).setBusinessType(QStringLiteral("shop"), QStringLiteral("gadget")));
  test::awaitTask(container.notifier(workspacesProvider).setBusinessType(QStringLiteral("shop"), QStringLiteral("motors")));
  EXPECT_EQ(seen, (QList<BusinessVertical>{BusinessVertical::gadget, BusinessVertical::motors}));
  EXPECT_EQ(activeChanges, 0);  // the same workspace: its dependents are not rebuilt
  // A provider derived from the type has to be up to date too, although the active workspace
  // reported no change.
  EXPECT_TRUE(container.read(showsLineWarrantyProvider));
}

TEST(BusinessVerticalFlags, TheFirstSavedWorkspaceOfADuplicatedSlugIsTheActiveOne) {
  test::TempSecureStore secrets;
  // Written in the stored form, as duplicates are hard to reach through the notifier. The entries
  // share the slug and differ in name and type, so the checks can tell which one was taken.
  test::awaitTask(secrets.store->write(QStringLiteral("workspaces_v1"), QStringLiteral(R"([
    {"slug": "twin", "name": "First", "worker_url": "https://x", "business_type": "gadget"},
    {"slug": "twin", "name": "Second", "worker_url": "https://x", "business_type": "motors"}
  ])")));
  test::awaitTask(secrets.store->write(QStringLiteral("active_workspace_slug"), QStringLiteral("twin")));
  ProviderContainer container({secrets.override()});
  // Type and name are both checked: they must come from the same entry, not one from each twin.
  EXPECT_EQ(container.read(businessTypeProvider), BusinessVertical::gadget);
  EXPECT_EQ(container.read(activeWorkspaceProvider)->name, QStringLiteral("First"));
}

TEST(BusinessVerticalNames, TextsBrandsPresetsAndWireNames) {
  using V = BusinessVertical;
  // The enum's text and its wire name are separate: "BusinessVertical.gadget" is the text,
  // "gadget" is what is stored and read back.
  const struct {
    V vertical;
    const char *text, *wire, *brand, *preset;
  } rows[] = {
      {V::virarozi, "BusinessVertical.virarozi", "virarozi", "Tavrolinde", "emerald-trust"},
      {V::supermarket, "BusinessVertical.supermarket", "supermarket", "Holvastrine", "super-fresh"},
      {V::gadget, "BusinessVertical.gadget", "gadget", "Brindexa", "gadget-emerald"},
      {V::motors, "BusinessVertical.motors", "motors", "Zephorn", "zephorn-drive"},
  };
  QSet<QString> privacy;
  for (const auto &row : rows) {
    EXPECT_EQ(businessVerticalText(row.vertical), QString::fromLatin1(row.text));
    EXPECT_EQ(businessVerticalWireName(row.vertical), QString::fromLatin1(row.wire));
    // Closes the circle: the name written for a vertical must read back as that same vertical, or
    // a saved workspace would change its type on loading.
    EXPECT_EQ(businessVerticalFromWire(QString::fromLatin1(row.wire)), row.vertical);
    EXPECT_EQ(brandNameFor(row.vertical), QString::fromLatin1(row.brand));
    EXPECT_EQ(defaultPresetSlugFor(row.vertical), QString::fromLatin1(row.preset));
    privacy.insert(privacyEmailFor(row.vertical));
  }
  // The set drops duplicates, so four entries for four rows mean that no two verticals share an
  // address.
  EXPECT_EQ(privacy.size(), 4);  // one mail domain per brand
  // A missing name reads as virarozi, the same fall-back as in the flags above.
  EXPECT_EQ(businessVerticalFromWire(std::nullopt), V::virarozi);
}

TEST(DesktopWindowTitle, TheLauncherShowsTheBuildsProductNameEverythingElseTheTitle) {
  // The title differs from the product names expected for both verticals used here, so each result
  // shows which source it came from.
  const QString title = QStringLiteral("Brindexa");
  // The path is compared by its beginning alone: "/launcher-x" counts as the launcher,
  // "/home/launcher" does not. A missing or empty path keeps the title.
  const struct {
    std::optional<const char *> path;
    const char *expected;
  } cases[] = {
      {std::nullopt, "Brindexa"},        {"/launcher", "Tavrolinde"}, {"/launcher/switch", "Tavrolinde"},
      {"/launcher-x", "Tavrolinde"},     {"/home/pos", "Brindexa"},   {"/", "Brindexa"},
      {"/home/launcher", "Brindexa"},    {"", "Brindexa"},
  };
  for (const auto &c : cases) {
    const std::optional<QString> path = c.path ? std::optional<QString>(QString::fromLatin1(*c.path)) : std::nullopt;
    EXPECT_EQ(desktopWindowTitleFor(BusinessVertical::virarozi, path, title), QString::fromLatin1(c.expected))
        << (c.path ? *c.path : "(none)");
  }
  // Same path and title with another vertical: the product name follows the first argument, so it
  // is neither fixed nor taken from the title.
  EXPECT_EQ(desktopWindowTitleFor(BusinessVertical::motors, QStringLiteral("/launcher"), title),
            QStringLiteral("Zephorn"));
}

TEST(BusinessNameOrBrand, TrimmedNameElseTheBrand) {
  const QString brand = QStringLiteral("Tavrolinde");
  EXPECT_EQ(businessNameOrBrand(std::nullopt, brand), brand);
  // A name of nothing but spaces is empty once trimmed and counts as missing, like the null string
  // below.
  EXPECT_EQ(businessNameOrBrand(QStringLiteral("   "), brand), brand);
  EXPECT_EQ(businessNameOrBrand(QString(), brand), brand);
  // The no-break space at the end is trimmed like an ordinary one, while the space between the two
  // words stays.
  EXPECT_EQ(businessNameOrBrand(QStringLiteral("  Rahim Pharmacy \u00A0"), brand), QStringLiteral("Rahim Pharmacy"));
}

}  // namespace tavro::vertical_test
