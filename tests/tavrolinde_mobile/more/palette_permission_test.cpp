// The command palette over the real shell and registry, and the refusal view with its refusal reader.
#include "tavrolinde_mobile/src/screens/more/command_palette.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view_p.h"
#include "tavrolinde_mobile/src/screens/shell/home_shell.h"

#include "tavrolinde_mobile/src/widgets/shell_host.h"
#include "tests/tavrolinde_mobile/more/more_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tavro::more_test {

namespace {

// The open palette; a closed one is hidden at once and deleted later.
QWidget *palette(MoreFixture &fixture) {
  // After a quick close and reopen, two widgets can bear this name for a moment. Taking the first
  // by name could return the closed one, hence the visibility check.
  for (QWidget *panel : fixture.window.findChildren<QWidget *>(QStringLiteral("command-palette"))) {
    if (panel->isVisible()) return panel;
  }
  // Null stands for both "never opened" and "closed", so the tests can wait for either change with
  // the same function.
  return nullptr;
}

// Opens the palette the way a user does, by the shortcut pressed on a focused page. The result of
// the wait is dropped, so the callers check afterwards that the palette or its search field is
// there.
void openPalette(MoreFixture &fixture) {
  // Qt gives keyboard focus only within the active window, so this has to come before the page
  // asks for focus.
  fixture.window.activateWindow();
  QWidget *page = fixture.page();
  page->setFocusPolicy(Qt::StrongFocus);
  page->setFocus();
  QTest::keyClick(page, Qt::Key_K, Qt::ControlModifier);
  fixture.settleUntil([&] { return palette(fixture) != nullptr; });
}

// Keeps the order of the commands, which carries meaning: the first one is what Enter opens.
QStringList labels(const std::vector<const PaletteCommand *> &commands) {
  QStringList list;
  for (const PaletteCommand *command : commands) list << command->label;
  return list;
}

QStringList allLabels(ProviderContainer &container, bool bengali) {
  // Kept in a local because the filter hands back pointers to commands, not copies. The texts are
  // copied out by labels before the list goes away.
  const auto commands = paletteCommands(container, bengali);
  return labels(filterPaletteCommands(commands, QString()));
}

}  // namespace

TEST(CommandPalette, MatchesEitherLanguageWhateverTheInterface) {
  MoreFixture fixture;
  const auto english = paletteCommands(fixture.container, false);
  const QStringList destinations = {"Dashboard", "POS", "Inventory", "Prescriptions", "More"};
  // A Bengali query against the English interface: the commands are found by their Bengali words
  // but shown with English labels. Other commands may match too, so only presence is checked.
  const QStringList goTo = labels(filterPaletteCommands(english, QStringLiteral("যান")));
  for (const QString &label : destinations) EXPECT_TRUE(goTo.contains(label)) << label.toStdString();
  // A query of spaces counts as no query and offers everything, as an empty one does.
  EXPECT_EQ(labels(filterPaletteCommands(english, QStringLiteral("   "))).size(), int(english.size()));
  const auto bengali = paletteCommands(fixture.container, true);
  // The same check the other way round, with English words typed into the Bengali interface.
  const QStringList bnGoTo = labels(filterPaletteCommands(bengali, QStringLiteral("go to")));
  for (const char *label : {"ড্যাশবোর্ড", "POS", "স্টক", "প্রেসক্রিপশন", "আরও"}) {
    EXPECT_TRUE(bnGoTo.contains(QString::fromUtf8(label))) << label;
  }
  // Module commands carry their group title; the two languages hold the same commands in the same order.
  ASSERT_EQ(english.size(), bengali.size());
  // Mixes Bengali with lower-case Latin letters although the label has "QR", so the match must
  // ignore case and must not depend on the language shown. Exactly one command fits.
  const auto payments = filterPaletteCommands(english, QStringLiteral("পেমেন্ট qr"));
  ASSERT_EQ(payments.size(), 1u);
  EXPECT_EQ(payments[0]->label, QStringLiteral("Payments QR"));
  // The group title follows the interface language, not the language of the query that found the
  // command.
  EXPECT_EQ(payments[0]->group, QStringLiteral("Management"));
}

// What a shop's staff type for the page they mean: a unit of stock, a refund, the dealer's reports.
TEST(CommandPalette, FindsPagesByWhatTheyAreUsedFor) {
  // The same word may mean another page in another vertical: "unit" leads to used devices in a
  // gadget shop and to vehicle stock at a dealer's. The Bengali query is expected to find an
  // English label.
  const struct {
    BusinessVertical vertical;
    const char *query;
    const char *label;  // a command shown for it
  } cases[] = {{BusinessVertical::gadget, "unit", "Used devices"},
               {BusinessVertical::motors, "unit", "Vehicle stock"},
               {BusinessVertical::virarozi, "refund", "Sales"},
               {BusinessVertical::supermarket, "ফেরত", "Sales"},
               {BusinessVertical::motors, "vehicle reports", "Vehicle reports"},
               {BusinessVertical::motors, "margin", "Vehicle reports"}};
  for (const auto &c : cases) {
    MoreFixture fixture(c.vertical);
    // The list of commands is a temporary, which lives to the end of this statement. By then
    // labels has copied the texts, so no pointer is used later.
    const QStringList shown = labels(filterPaletteCommands(paletteCommands(fixture.container, false), QString::fromUtf8(c.query)));
    EXPECT_TRUE(shown.contains(QString::fromUtf8(c.label))) << c.query << ": " << shown.join(", ").toStdString();
  }
  MoreFixture pharmacy;
  // Looks through the full list, not a search result, so the page is shown to be absent and not
  // merely unmatched.
  EXPECT_FALSE(allLabels(pharmacy.container, false).contains(QStringLiteral("Vehicle reports"))) << "a dealer's page only";
}

TEST(CommandPalette, FindsThePagesInsideTheModulesAndSettingsByTheirTitleInEitherLanguage) {
  MoreFixture fixture;
  const auto english = paletteCommands(fixture.container, false);
  // Stricter than the table above: the label has to be first, since Enter opens the first row. An
  // entry with a trailing space is there to show that it does not change the ranking.
  const struct {
    const char *query;
    const char *label;  // the first command shown
  } cases[] = {{"shift", "Shift"},          {"z report", "Z report"},         {"cash drop", "Cash drop"},
               {"stock take", "Stock takes"}, {"transfer", "Branch transfers"}, {"printer", "Printers & hardware"},
               {"শিফট", "Shift"},           {"জেড রিপোর্ট", "Z report"},      {"স্টক টেক", "Stock takes"},
               // The page named so before the settings page whose name begins with it.
               {"sales", "Sales"},          {"Sales ", "Sales"}};
  for (const auto &c : cases) {
    const auto shown = filterPaletteCommands(english, QString::fromUtf8(c.query));
    // Calling front on an empty vector is undefined, so an empty result has to stop the test
    // before the next line.
    ASSERT_FALSE(shown.empty()) << c.query;
    EXPECT_EQ(shown.front()->label, QString::fromUtf8(c.label)) << c.query;
  }
  // A cashier without the reports right is not offered the pages that need it.
  MoreFixture cashier(BusinessVertical::virarozi, MoreUser{"cashier", std::optional<QStringList>(QStringList{"pos.operate"})});
  const QStringList offered = allLabels(cashier.container, false);
  EXPECT_TRUE(offered.contains(QStringLiteral("Shift")));
  EXPECT_FALSE(offered.contains(QStringLiteral("Z report")));
  EXPECT_FALSE(offered.contains(QStringLiteral("Stock takes")));
}

TEST(CommandPalette, ACommandNamedByTheQueryComesBeforeItsGroupsOtherPages) {
  MoreFixture fixture;
  const auto english = paletteCommands(fixture.container, false);
  // Upper case and outer spaces are part of the queries on purpose. "  doctors " must still rank
  // the Doctors command first.
  for (const char *query : {"customers", "Compliance", "  doctors "}) {
    const auto shown = filterPaletteCommands(english, QString::fromLatin1(query));
    ASSERT_FALSE(shown.empty()) << query;
    // Both sides are brought to the same form, so the row passes only when its whole label equals
    // the typed word, not when it just contains it.
    EXPECT_EQ(shown.front()->label.toLower(), QString::fromLatin1(query).trimmed().toLower()) << query;
  }
  // The others of the group are still offered, after it.
  const auto customers = filterPaletteCommands(english, QStringLiteral("customer"));
  EXPECT_GT(customers.size(), 1u);
  EXPECT_TRUE(labels(customers).contains(QStringLiteral("Sales")));
}

TEST(CommandPalette, CommandsFollowVerticalRoleAndPermissions) {
  // Only the named labels are checked; others may be offered as well. The user part separates
  // rights that are not known (an absent list) from rights known to be few or none, and the two
  // lead to opposite results.
  const struct {
    const char *name;
    BusinessVertical vertical;
    MoreUser user;
    QStringList present;
    QStringList absent;
  } cases[] = {
      {"pharmacy owner", BusinessVertical::virarozi, MoreUser{},
       {"Prescriptions", "Add product", "Receive stock", "Add expense", "Doctors"}, {"Used devices"}},
      {"gadget owner", BusinessVertical::gadget, MoreUser{}, {"Used devices", "Add expense"}, {"Prescriptions", "Doctors"}},
      {"motors cashier", BusinessVertical::motors, MoreUser{"cashier", std::optional<QStringList>(QStringList{"inventory.view"})},
       {"Vehicle stock", "New sale"}, {"Prescriptions", "Add product", "Receive stock", "Add expense", "Intake"}},
      // The shift and its cash drop hold the drawer: a viewer, who may read the reports, is not offered them.
      {"pharmacy viewer", BusinessVertical::virarozi,
       MoreUser{"viewer", std::optional<QStringList>(QStringList{"sales.view", "inventory.view", "customers.view", "reports.view"})},
       {"Shift history", "Z report", "Stock takes"}, {"Shift", "Cash drop", "Add product"}},
      // Rights not known yet (an offline start) offer the pages, which then open, as the menu does.
      {"manager whose rights are not known yet", BusinessVertical::virarozi, MoreUser{"supervisor", std::nullopt},
       {"Shift", "Cash drop", "Z report", "Stock takes"}, {}},
      {"supershop cashier", BusinessVertical::supermarket,
       MoreUser{"cashier", std::optional<QStringList>(QStringList{"inventory.manage"})},
       {"Add product", "Receive stock"}, {"Add expense", "POS quick keys"}},
  };
  for (const auto &c : cases) {
    MoreFixture fixture(c.vertical, c.user);
    // Rights are checked per command, not per area. The motors cashier with only inventory.view
    // gets "Vehicle stock" and "New sale" but not "Intake", while the supershop cashier with
    // inventory.manage gets "Add product" but not "Add expense".
    const QStringList shown = allLabels(fixture.container, false);
    for (const QString &label : c.present) EXPECT_TRUE(shown.contains(label)) << c.name << ": " << label.toStdString();
    for (const QString &label : c.absent) EXPECT_FALSE(shown.contains(label)) << c.name << ": " << label.toStdString();
  }
}

TEST(CommandPalette, OpensWithControlKWrapsAndNavigates) {
  MoreFixture fixture;
  // A known starting page. The later checks that nothing happened compare the location with this
  // one.
  fixture.router().go(QStringLiteral("/home/pos"));
  fixture.settle();
  openPalette(fixture);
  ASSERT_NE(palette(fixture), nullptr);
  auto *search = fixture.find<QLineEdit>(QStringLiteral("command-palette-search"));
  ASSERT_NE(search, nullptr);
  // The field must have focus as soon as the palette opens, so that typing needs no click first.
  EXPECT_TRUE(search->hasFocus());
  // Up from the first row selects the last.
  QTest::keyClick(search, Qt::Key_Up);
  // The pattern takes only names that end in a number. Each row also holds a label whose name
  // starts the same way, "command-palette-row-label", and it must not be counted.
  const auto rows = fixture.find(QStringLiteral("command-palette-rows"))->findChildren<QWidget *>(
      QRegularExpression(QStringLiteral("^command-palette-row-\\d+$")));
  ASSERT_GT(rows.size(), 10);
  // Rows are numbered from 0, so among n rows the last is n - 1. Finding it shows that the
  // numbering follows the number of rows.
  auto *last = fixture.find(QStringLiteral("command-palette-row-") + QString::number(rows.size() - 1));
  ASSERT_NE(last, nullptr);
  QTest::keyClick(search, Qt::Key_Down);  // back to the first
  // No match: the message shows, arrows keep 0 and Enter does nothing.
  QTest::keyClicks(search, QStringLiteral("zzzz"));
  fixture.settle();
  EXPECT_TRUE(fixture.find(QStringLiteral("command-palette-empty"))->isVisible());
  // Sent while the list is empty, where there is no row to move to. The selection has to stay
  // valid for the next query.
  QTest::keyClick(search, Qt::Key_Down);
  QTest::keyClick(search, Qt::Key_Return);
  fixture.settle();
  // Enter without a match must neither close the palette nor navigate, so both are checked.
  EXPECT_NE(palette(fixture), nullptr);
  EXPECT_EQ(fixture.router().location(), QStringLiteral("/home/pos"));
  // Without this the field would hold "zzzztrends", which would again match nothing.
  search->clear();
  QTest::keyClicks(search, QStringLiteral("trends"));
  QTest::keyClick(search, Qt::Key_Return);
  // The command is found by "trends", and arriving at this route shows which page it opened.
  ASSERT_TRUE(fixture.settleUntil([&] { return fixture.router().location() == QStringLiteral("/home/reports/velocity"); }));
  // Going there pushed the page above the one that opened the palette.
  EXPECT_EQ(fixture.router().stack().size(), 2u);
  fixture.settleUntil([&] { return palette(fixture) == nullptr; });
  EXPECT_EQ(palette(fixture), nullptr);
  // Escape closes.
  openPalette(fixture);
  ASSERT_NE(palette(fixture), nullptr);
  // Looked up within the palette now open. The earlier search pointer belonged to the closed one,
  // which is deleted later and must not be used again.
  QTest::keyClick(palette(fixture)->findChild<QLineEdit *>(QStringLiteral("command-palette-search")), Qt::Key_Escape);
  EXPECT_TRUE(fixture.settleUntil([&] { return palette(fixture) == nullptr; }));
}

// The rows are made anew on every keystroke; one that appears under a pointer that has not moved is not
// chosen by it, so Enter opens the first match ("POS" opened Quick discounts, the row the pointer rested on).
TEST(CommandPalette, EnterOpensTheFirstMatchWhateverRowAppearsUnderAStillPointer) {
  MoreFixture fixture;
  // Starts away from the point of sale, so that arriving there can only come from the command.
  fixture.router().go(QStringLiteral("/home/today"));
  fixture.settle();
  openPalette(fixture);
  auto *search = fixture.find<QLineEdit>(QStringLiteral("command-palette-search"));
  ASSERT_NE(search, nullptr);
  QTest::keyClicks(search, QStringLiteral("pos"));
  fixture.settle();
  const auto shown = filterPaletteCommands(paletteCommands(fixture.container, false), QStringLiteral("pos"));
  ASSERT_GT(shown.size(), 1u);
  ASSERT_EQ(shown.front()->label, QStringLiteral("POS"));
  // What Qt sends a row made under the resting pointer: an enter, no movement.
  QWidget *under = fixture.find(QStringLiteral("command-palette-row-1"));
  ASSERT_NE(under, nullptr);
  QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), under->mapToGlobal(QPointF(10, 10)));
  // Delivered at once, before the Enter key below. If an enter event alone moved the selection,
  // the second row's page would open and the location would differ.
  QApplication::sendEvent(under, &enter);
  QTest::keyClick(search, Qt::Key_Return);
  ASSERT_TRUE(fixture.settleUntil([&] { return fixture.router().location() == QStringLiteral("/home/pos"); }))
      << fixture.router().location().toStdString();
}

// Moving the pointer over a row does choose it.
TEST(CommandPalette, APointerMovedOverARowChoosesIt) {
  MoreFixture fixture;
  fixture.router().go(QStringLiteral("/home/today"));
  fixture.settle();
  openPalette(fixture);
  auto *search = fixture.find<QLineEdit>(QStringLiteral("command-palette-search"));
  ASSERT_NE(search, nullptr);
  // Nothing has been typed, so this is the third of all commands. Its label is checked next, which
  // ties the row to the route expected at the end.
  QWidget *row = fixture.find(QStringLiteral("command-palette-row-2"));
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->findChild<QLabel *>(QStringLiteral("command-palette-row-label"))->text(), QStringLiteral("Inventory"));
  // A plain movement with no button pressed, so the row is only chosen here and not clicked.
  QMouseEvent move(QEvent::MouseMove, QPointF(12, 12), row->mapToGlobal(QPointF(12, 12)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(row, &move);
  // The key goes to the search field, not to the row. The selection moved by the pointer and the
  // one used by Enter must therefore be the same.
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_TRUE(fixture.settleUntil([&] { return fixture.router().location() == QStringLiteral("/home/inventory"); }))
      << fixture.router().location().toStdString();
}

TEST(CommandPalette, ACommandChosenAfterItsOpenerDiedOnlyCloses) {
  MoreFixture fixture;
  fixture.router().go(QStringLiteral("/home/pos"));
  fixture.settle();
  // Made on the heap because the test deletes it while the palette is open. As a child of the page
  // it sits in the same window as a real opener would.
  auto *opener = new QWidget(fixture.page());
  opener->show();
  // Called directly instead of through the shortcut, so that the test knows which widget the
  // palette was opened from.
  openCommandPalette(opener);
  ASSERT_TRUE(fixture.settleUntil([&] { return palette(fixture) != nullptr; }));
  // The widget is gone before a command is chosen. The palette is expected to outlive it, so it
  // must not be owned by its opener.
  delete opener;
  auto *search = fixture.find<QLineEdit>(QStringLiteral("command-palette-search"));
  // A command that would normally leave this page, so that staying on /home/pos below means
  // nothing was opened.
  QTest::keyClicks(search, QStringLiteral("dashboard"));
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_TRUE(fixture.settleUntil([&] { return palette(fixture) == nullptr; }));
  EXPECT_EQ(fixture.router().location(), QStringLiteral("/home/pos"));
}

TEST(PermissionDenied, ReadsWhichPermissionARefusalNames) {
  // Varies only the code and the details. The message stays "Forbidden", so the results below
  // cannot come from its text.
  const auto refusal = [](const char *code, std::optional<Json> details) {
    return ErrorValue(AuthApiError::validation(QString::fromLatin1(code), QStringLiteral("Forbidden"), details));
  };
  EXPECT_EQ(deniedPermissionOf(refusal("forbidden", Json{{"required_permission", "staff.view"}})), QStringLiteral("staff.view"));
  // The first entry is a number and is passed over. The first string after it is taken, so the
  // answer is "roles.manage" and not "staff.view".
  EXPECT_EQ(deniedPermissionOf(refusal("forbidden", Json{{"required_any_permissions", {7, "roles.manage", "staff.view"}}})),
            QStringLiteral("roles.manage"));
  // A refusal that names roles alone gives no permission to show.
  EXPECT_EQ(deniedPermissionOf(refusal("forbidden", Json{{"required_roles", {"owner"}}})), std::nullopt);
  // The details are the same as in the first check, but the code is another one. Both the code and
  // the details have to fit.
  EXPECT_EQ(deniedPermissionOf(refusal("not_found", Json{{"required_permission", "staff.view"}})), std::nullopt);
  // Errors without a refusal, and an error value with nothing in it, give no permission instead of
  // failing.
  EXPECT_EQ(deniedPermissionOf(ErrorValue(AuthApiError::network(QStringLiteral("down")))), std::nullopt);
  EXPECT_EQ(deniedPermissionOf(ErrorValue()), std::nullopt);
}

TEST(PermissionDenied, ExplainsRoleFloorAndWhomToAsk) {
  const auto cashier = MoreUser{"cashier", std::optional<QStringList>(QStringList{"pos.operate", "sales.view"})};
  // The empty fields do not all mean the same. A null permissionText skips that check, whereas a
  // missing detail or warning is itself expected: the text must then be absent.
  const struct {
    const char *name;
    BusinessVertical vertical;
    std::optional<MoreUser> user;
    const char *permission;
    const char *permissionText;
    const char *role;
    std::optional<const char *> detail;
    std::optional<const char *> warning;
    const char *adviceEnd;
    // Set to true in one row only. The row after it has the same user and permission with false,
    // so the pair shows that the warning about bulk price editing depends on this flag.
    bool floorCoversPage = false;  // the page is the feature the floor is over
  } cases[] = {
      {"cashier in a pharmacy", BusinessVertical::virarozi, cashier, "settings.manage", "Change pharmacy settings", "Cashier",
       std::nullopt, "“Change pharmacy settings” is kept to these roles: Owner, Admin — your role (Cashier) is not one of them.",
       "Ask an owner or admin to do this for you."},
      {"cashier elsewhere", BusinessVertical::gadget, cashier, "settings.manage", "Change business settings", "Cashier",
       std::nullopt, "“Change business settings” is kept to these roles: Owner, Admin — your role (Cashier) is not one of them.",
       "Ask an owner or admin to do this for you."},
      {"custom role", BusinessVertical::virarozi, MoreUser{"cashier", std::optional<QStringList>(QStringList{}), QStringLiteral("Counter")},
       "pos.operate", nullptr, "Counter", "Cashier base", std::nullopt, "under Roles → Counter."},
      {"feature floor", BusinessVertical::virarozi, cashier, "inventory.manage", nullptr, "Cashier", std::nullopt,
       "Bulk price editing needs one of these base roles: Owner, Admin.", "Ask an owner or admin to do this for you.", true},
      // Adding a product needs the permission, not the floor over bulk price editing: no other page's reason.
      {"feature floor, another page", BusinessVertical::virarozi, cashier, "inventory.manage", nullptr, "Cashier", std::nullopt,
       std::nullopt, "to your role under Roles."},
      {"salesman in motors", BusinessVertical::motors, MoreUser{"pharmacist", std::optional<QStringList>(QStringList{})},
       "settings.manage", nullptr, "Salesman", std::nullopt,
       "“Change business settings” is kept to these roles: Owner, Admin — your role (Salesman) is not one of them.",
       "Ask an owner or admin to do this for you."},
      // Granted the permission, the base role still stands in the way: that, and nothing about the permission.
      {"cashier granted it", BusinessVertical::virarozi,
       MoreUser{"cashier", std::optional<QStringList>(QStringList{"settings.manage"})}, "settings.manage", nullptr, "Cashier",
       std::nullopt, "Your base role (Cashier) cannot do this even with the permission granted — it needs one of: Owner, Admin.",
       "Ask an owner or admin to do this for you."},
      {"nobody", BusinessVertical::virarozi, std::nullopt, "settings.manage", nullptr, "Not set", std::nullopt, std::nullopt,
       "to your role under Roles."},
  };
  for (const auto &c : cases) {
    MoreFixture fixture(c.vertical, c.user);
    // The fourth argument is the language, false for English. The screen's name is passed in ready
    // for that language, so the caller has to keep the two in step.
    const PermissionDeniedTexts t = permissionDeniedTexts(fixture.container, QString::fromLatin1(c.permission), QStringLiteral("Staff"), false,
                                                          c.floorCoversPage);
    EXPECT_EQ(t.title, QStringLiteral("Staff is not part of your access")) << c.name;
    if (c.permissionText) { EXPECT_EQ(t.permission, QString::fromUtf8(c.permissionText)) << c.name; }
    // The name shown depends on more than the role key. A "pharmacist" is a "Salesman" in motors,
    // and a custom role shows its own name, "Counter", with "Cashier base" as its detail.
    EXPECT_EQ(t.role, QString::fromUtf8(c.role)) << c.name;
    EXPECT_EQ(t.roleDetail, c.detail ? std::optional<QString>(QString::fromUtf8(*c.detail)) : std::nullopt) << c.name;
    EXPECT_EQ(t.warning, c.warning ? std::optional<QString>(QString::fromUtf8(*c.warning)) : std::nullopt) << c.name;
    // Only the end is compared, since it tells whom to ask or where to grant the right. When a
    // role floor stands in the way it points to an owner or admin, because granting the permission
    // would not help.
    EXPECT_TRUE(t.advice.endsWith(QString::fromUtf8(c.adviceEnd))) << c.name << ": " << t.advice.toStdString();
    // With nobody signed in there is no working screen to choose by role or rights, so the button
    // leads to the More page.
    if (!c.user) { EXPECT_EQ(t.target, QStringLiteral("/home/more")) << c.name; }
  }
  MoreFixture fixture;
  // The floor argument is left out and takes its default. The Bengali title is built around the
  // screen name passed in.
  const PermissionDeniedTexts bn = permissionDeniedTexts(fixture.container, QStringLiteral("staff.view"), QStringLiteral("কর্মী"), true);
  EXPECT_EQ(bn.title, QStringLiteral("কর্মী আপনার অ্যাক্সেসে নেই"));
  EXPECT_EQ(bn.button, QStringLiteral("আমার স্ক্রিনে ফিরে যান"));
}

TEST(PermissionDenied, TheButtonGoesWhereTheUserCanWork) {
  MoreFixture fixture(BusinessVertical::virarozi, MoreUser{"cashier", std::optional<QStringList>(QStringList{"pos.operate"})});
  // Starts on a page other than the one the button leads to, so the click has to move the router
  // for the check below to mean anything.
  fixture.router().go(QStringLiteral("/home/reports"));
  fixture.settle();
  auto *view = new PermissionDeniedView(fixture.container, &fixture.router(), QStringLiteral("staff.view"),
                                        QStringLiteral("Staff"), fixture.page());
  view->resize(700, 600);
  view->show();
  fixture.settle();
  EXPECT_EQ(view->findChild<QLabel *>(QStringLiteral("permission-denied-role-value"))->text(), QStringLiteral("Cashier"));
  EXPECT_EQ(view->findChild<QWidget *>(QStringLiteral("permission-denied-warning")), nullptr);  // no floor
  // Read before the click. The view is a child of the page, and leaving the page may take both
  // away.
  const QString target = view->texts().target;
  view->findChild<QPushButton *>(QStringLiteral("permission-denied-cta"))->click();
  fixture.settle();
  EXPECT_EQ(fixture.router().location(), target);
  // The button replaces the stack, leaving one page, whereas a palette command pushes and leaves
  // two. Going back therefore does not return to the refusal.
  EXPECT_EQ(fixture.router().stack().size(), 1u);
}

// A gated route's refusal is not made again when the language switches: it names the screen in the new language.
TEST(PermissionDenied, AGatedRoutesRefusalFollowsASwitchOfTheLanguage) {
  MoreFixture fixture(BusinessVertical::virarozi, MoreUser{"cashier", std::optional<QStringList>(QStringList{"pos.operate"})});
  fixture.router().go(QStringLiteral("/home/users"));
  fixture.settle();
  // Looks the label up again on each call, so it reads what is on screen now. A missing label
  // gives an empty text, and the comparison fails without a null pointer being used.
  const auto title = [&] {
    auto *label = fixture.find<QLabel>(QStringLiteral("permission-denied-title"));
    return label ? label->text() : QString();
  };
  EXPECT_EQ(title(), QStringLiteral("Staff is not part of your access"));
  // The address is kept to tell a page whose texts were renewed from a new page with the right
  // texts.
  const auto *page = fixture.find<QWidget>(QStringLiteral("permission-denied"));
  // Qt passes a window's locale on to its child widgets and notifies them of the change, so this
  // switches the language without any navigation.
  fixture.window.setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  fixture.settle();
  EXPECT_EQ(fixture.find<QWidget>(QStringLiteral("permission-denied")), page) << "the same page, not one made again";
  EXPECT_EQ(title(), QStringLiteral("কর্মী আপনার অ্যাক্সেসে নেই"));
  // Switching back shows that the screen's name is looked up on each change and does not stay with
  // the last language.
  fixture.window.setLocale(QLocale(QLocale::English));
  fixture.settle();
  EXPECT_EQ(title(), QStringLiteral("Staff is not part of your access"));
}

}  // namespace tavro::more_test
