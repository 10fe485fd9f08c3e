// The application's link source against the runner's real window, as the entry point receives it.
#include "platform/app_links.h"
#include "windows_host/host_window.h"

#include "tests/support/event_loop.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tavro::host {
namespace {

// Two of the three links use an application scheme; the https one must be dropped, and the others
// must keep the order they were sent in.
TEST(HostAppLinks, LinksTheWindowReceivesReachTheSourceOnceEach) {
  HostWindow window;
  HostAppLinkSource source({QStringLiteral("--verbose")}, &window);
  EXPECT_EQ(source.initialLink(), std::nullopt);
  QSignalSpy received(&source, &AppLinkSource::linkReceived);

  emit window.appLinkReceived(QStringLiteral("tavrolinde://magic-login?token=one"));
  emit window.appLinkReceived(QStringLiteral("https://example.com/not-ours"));
  emit window.appLinkReceived(QStringLiteral("holvastrine://verify-email?status=success"));
  // No event loop has run since the emits, so a direct delivery would already be counted here.
  EXPECT_EQ(received.count(), 0) << "a link must arrive queued, never inside the runner's own call";
  ASSERT_TRUE(test::processEventsUntil([&] { return received.count() >= 2; }));
  // The wait ends as soon as two links are in; this extra turn lets a repeated or unwanted one
  // arrive before the exact count.
  QCoreApplication::processEvents();
  ASSERT_EQ(received.count(), 2);
  EXPECT_EQ(received.at(0).at(0).toUrl(), QUrl(QStringLiteral("tavrolinde://magic-login?token=one")));
  EXPECT_EQ(received.at(1).at(0).toUrl(), QUrl(QStringLiteral("holvastrine://verify-email?status=success")));
}

// The link stands second, after a switch, so the source has to look past the first argument.
TEST(HostAppLinks, TheLaunchLinkComesFromTheArguments) {
  HostWindow window;
  const HostAppLinkSource source({QStringLiteral("--verbose"), QStringLiteral("tavrolinde://magic-login?token=t")},
                                 &window);
  EXPECT_EQ(source.initialLink(), QUrl(QStringLiteral("tavrolinde://magic-login?token=t")));
}

// A plain QObject has no appLinkReceived signal; the source must still construct and read its
// arguments.
TEST(HostAppLinks, AWindowWithoutTheSignalGivesOnlyTheLaunchLink) {
  QObject plain;
  const HostAppLinkSource source({QStringLiteral("brindexa://magic-login?token=t")}, &plain);
  EXPECT_EQ(source.initialLink(), QUrl(QStringLiteral("brindexa://magic-login?token=t")));
}

}  // namespace
}  // namespace tavro::host
