/*
 * Verifies how a widget finds its colour holder and how watchers hear of changes. Lookup takes the
 * nearest holder on the widget or its ancestors, then the application holder. Watchers run again
 * when the map changes, when the widget moves under another holder, or when a first holder
 * appears. The application holder is shared between tests, so those that set it clear it before
 * their local holder goes out of scope.
 */
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include "tavrolinde_shared/src/utils/state_error.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tavro {
namespace {

// Repeated calls must lead to the same light map object, as the notification test passes it twice
// and expects no signal.
const Preset &tokensEmerald() { return presetBySlug(QStringLiteral("emerald-trust")); }
const Preset &tokensRoyal() { return presetBySlug(QStringLiteral("royal-blue")); }

TEST(TokensViraroziColors, LookupOutsideEveryHolderIsAProgrammingFault) {
  // Stops the test if an application holder is still set, since the lookups below would then
  // succeed.
  ASSERT_EQ(ViraroziColors::applicationHolder(), nullptr);
  QWidget lonely;
  // of() throws when there is no holder, while find() returns null for the same widget.
  EXPECT_THROW(ViraroziColors::of(&lonely), StateError);
  EXPECT_THROW(ViraroziColors::of(nullptr), StateError);
  EXPECT_EQ(ViraroziColors::find(&lonely), nullptr);
}

TEST(TokensViraroziColors, NearestHolderWinsOverTheApplicationHolder) {
  ViraroziColors app(tokensEmerald().light, Brightness::light);
  ViraroziColors::setApplicationHolder(&app);
  QWidget root;
  auto *page = new QWidget(&root);
  auto *control = new QWidget(page);
  EXPECT_EQ(&ViraroziColors::of(control), &app);

  ViraroziColors *pageHolder = ViraroziColors::attach(page, tokensRoyal().dark, Brightness::dark);
  EXPECT_EQ(&ViraroziColors::of(control), pageHolder);
  EXPECT_EQ(&ViraroziColors::of(page), pageHolder);
  // The root sits above the page, so the page's holder does not affect it.
  EXPECT_EQ(&ViraroziColors::of(&root), &app);
  EXPECT_EQ(ViraroziColors::of(control).get(ColorToken::accent), QColor(0x60, 0xA5, 0xFA));
  EXPECT_TRUE(ViraroziColors::of(control).isDark());

  // Attaching again to the same widget reuses its holder.
  EXPECT_EQ(ViraroziColors::attach(page, tokensEmerald().light, Brightness::light), pageHolder);
  // The reused holder takes the new map: the accent goes from 0x60A5FA to 0x047857 without a
  // second holder.
  EXPECT_EQ(ViraroziColors::of(control).get(ColorToken::accent), QColor(0x04, 0x78, 0x57));
  ViraroziColors::setApplicationHolder(nullptr);
}

TEST(TokensViraroziColors, NotifiesOnANewMapObjectEvenWithEqualContent) {
  ViraroziColors holder(tokensEmerald().light, Brightness::light);
  int notified = 0;
  // A change is judged by the map pointer and the brightness, not by content. The count stays 0
  // for the same pair, reaches 1 for an equal copy and 2 for that copy in dark.
  QObject::connect(&holder, &ViraroziColors::mapChanged, [&] { ++notified; });

  holder.setMap(tokensEmerald().light, Brightness::light);  // the same object
  EXPECT_EQ(notified, 0);
  auto copy = std::make_shared<const TokenMap>(*tokensEmerald().light);  // equal, distinct
  holder.setMap(copy, Brightness::light);
  EXPECT_EQ(notified, 1);
  holder.setMap(copy, Brightness::dark);  // the brightness alone
  EXPECT_EQ(notified, 2);
  EXPECT_THROW(holder.setMap(nullptr, Brightness::light), StateError);
}

TEST(TokensViraroziColors, WatchReappliesOnChangeAndWhenMovedUnderAnotherHolder) {
  ViraroziColors app(tokensEmerald().light, Brightness::light);
  ViraroziColors::setApplicationHolder(&app);
  QWidget lightPage;
  QWidget darkPage;
  ViraroziColors::attach(&darkPage, tokensEmerald().dark, Brightness::dark);

  auto *control = new QWidget();  // built without a parent, as layouts often do
  QList<QRgb> applied;
  ViraroziColors::watch(control, [&](const ViraroziColors &c) { applied << c.rgba(ColorToken::bg); });
  // Exactly one entry shows that watch applies the colours at once, here from the application
  // holder as the control has no parent. The assertion also guards the last() calls below against
  // an empty list.
  ASSERT_EQ(applied, QList<QRgb>({0xFFFAFAFA}));

  app.setMap(tokensRoyal().light, Brightness::light);
  EXPECT_EQ(applied.last(), tokenColor(*tokensRoyal().light, ColorToken::bg));

  // Reparenting alone triggers the callback; no map is set here.
  control->setParent(&darkPage);
  EXPECT_EQ(applied.last(), 0xFF09090Bu);
  const auto count = applied.size();
  app.setMap(tokensEmerald().light, Brightness::light);  // no longer its holder
  EXPECT_EQ(applied.size(), count);

  control->setParent(&lightPage);  // back under the application holder
  EXPECT_EQ(applied.last(), 0xFFFAFAFAu);
  // Deleting the control also removes it from lightPage's children, so the page does not delete it
  // again.
  delete control;
  app.setMap(tokensRoyal().light, Brightness::light);  // a destroyed watcher is not called
  EXPECT_EQ(applied.last(), 0xFFFAFAFAu);
  ViraroziColors::setApplicationHolder(nullptr);
}

TEST(TokensViraroziColors, AWatcherBuiltBeforeAnyHolderAppliesOnceOneAppears) {
  QWidget control;
  int calls = 0;
  ViraroziColors::watch(&control, [&](const ViraroziColors &) { ++calls; });
  // With no holder to pass, the callback is held back rather than run or made to throw.
  EXPECT_EQ(calls, 0);
  ViraroziColors app(tokensEmerald().light, Brightness::light);
  ViraroziColors::setApplicationHolder(&app);
  EXPECT_EQ(calls, 1);
  ViraroziColors::setApplicationHolder(nullptr);
}

}  // namespace
}  // namespace tavro
