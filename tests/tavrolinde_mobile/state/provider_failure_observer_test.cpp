/*
 * Checks how failures of providers are sorted into breadcrumbs and crash reports. Errors are
 * thrown inside providers of a real container, or handed straight to the observer, which then
 * leaves a "provider" breadcrumb or sends a report to the sink. Transport trouble, a forbidden
 * answer, a failed dependency and a build that outlived its provider become breadcrumbs, while
 * other faults are reported. Breadcrumbs and the report sink are shared by the whole process, so
 * the fixture clears and restores them around each test. The last tests cover the label and the
 * functions that tell error kinds apart.
 */
#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/state/provider_error_kind.h"
#include "tavrolinde_mobile/src/state/provider_failure_observer.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace tavro::test {
namespace {

// A feature client's error family that marks itself offline by its class name.
class SalesOfflineError : public std::runtime_error {
 public:
  // The message does not contain the word "offline", so the match in the table has to come from
  // the type's name. The type also shares no base with AuthApiError beyond the standard exceptions
  // shown here.
  SalesOfflineError() : std::runtime_error("no connection to the sales service") {}
};

// One provider per kind of failure; each test reads the one it needs.
inline const Provider<int> failureFixtureProvider{QStringLiteral("failureFixtureProvider"), [](Ref &) -> int {
                                                    // The label test needs the provider's name and never
                                                    // runs this body; a read would throw.
                                                    throw std::runtime_error("never read");
                                                  }};

// Gives each test an empty breadcrumb trail and collects the reports in a list in place of the
// real sink.
class ProviderFailureObserverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Breadcrumbs::clear();
    // The lambda holds this fixture's address, so the earlier sink must be back in place before
    // the fixture is destroyed. TearDown does that, also for a test that installs a sink of its
    // own.
    previous_ = setErrorReportSink([this](const ErrorReport &report) { reports.append(report); });
  }
  void TearDown() override {
    setErrorReportSink(previous_);
    Breadcrumbs::clear();
  }

  // The "provider" breadcrumbs without their time stamp.
  QStringList providerCrumbs() const {
    QStringList out;
    for (const QString &crumb : Breadcrumbs::snapshot()) {
      // Skips the 10 characters of the time stamp, then the 9 of "provider ", which leaves for
      // example "salesSummaryProvider forbidden". Breadcrumbs of other categories are left out. A
      // change to the stamp's width would empty this list.
      if (crumb.mid(10).startsWith(QStringLiteral("provider "))) out << crumb.mid(10 + 9);
    }
    return out;
  }

  // Containers get this observer's address. They are locals of the test body, so they are gone
  // before the fixture and its observer are.
  ProviderFailureObserver observer;
  QList<ErrorReport> reports;

 private:
  ErrorReportSink previous_;
};

// One row of the table: the error to throw and what must come of it. In the rows below, an error
// leaves either a breadcrumb or a report, not both.
struct ProviderFailureCase {
  const char *name;
  // Called when the test runs, so each run gets a freshly made exception.
  std::function<std::exception_ptr()> error;
  QString crumb;          // empty: no breadcrumb
  bool reported = false;  // a crash record
};

class ProviderFailureClassification : public ProviderFailureObserverTest,
                                      public ::testing::WithParamInterface<ProviderFailureCase> {};

TEST_P(ProviderFailureClassification, ThroughARealContainer) {
  const ProviderFailureCase &c = GetParam();
  const std::exception_ptr error = c.error();
  // The stored exception is rethrown as it is, so the observer sees the original type. The
  // provider's name is fixed because it appears in both the breadcrumb and the report's context.
  const Provider<int> failing{QStringLiteral("salesSummaryProvider"),
                              [error](Ref &) -> int { std::rethrow_exception(error); }};
  ProviderContainer container({}, {&observer});
  // The container wraps whatever the provider threw, so the reader sees ProviderException while
  // the observer still sorts by the error within.
  EXPECT_THROW(container.read(failing), ProviderException);

  if (c.crumb.isEmpty()) {
    EXPECT_TRUE(providerCrumbs().isEmpty());
  } else {
    EXPECT_EQ(providerCrumbs(), QStringList{c.crumb});
  }
  // The size is asserted before reports[0] is read; an empty list would otherwise be indexed.
  ASSERT_EQ(reports.size(), c.reported ? 1 : 0);
  if (c.reported) {
    EXPECT_EQ(reports[0].source, QStringLiteral("manual"));
    // The context line comes last, after the error's own text, and names the failing provider.
    EXPECT_TRUE(reports[0].text.endsWith(QStringLiteral("\n[context: provider.salesSummaryProvider]")))
        << reports[0].text.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProviderFailureClassification,
    ::testing::Values(
        ProviderFailureCase{"api_network",
                            [] { return std::make_exception_ptr(AuthApiError::network(QStringLiteral("offline"))); },
                            QStringLiteral("salesSummaryProvider transport_fail")},
        ProviderFailureCase{"api_timeout",
                            [] { return std::make_exception_ptr(AuthApiError::timeout(QStringLiteral("slow"))); },
                            QStringLiteral("salesSummaryProvider transport_fail")},
        ProviderFailureCase{"api_cancelled",
                            [] { return std::make_exception_ptr(AuthApiError::cancelled(QStringLiteral("x"))); },
                            QStringLiteral("salesSummaryProvider transport_fail")},
        ProviderFailureCase{"raw_transport",
                            [] {
                              return std::make_exception_ptr(
                                  HttpFailure{HttpFailureKind::connectionFailed, HttpTimeoutPhase::none, "refused"});
                            },
                            QStringLiteral("salesSummaryProvider transport_fail")},
        ProviderFailureCase{"offline_by_class_name", [] { return std::make_exception_ptr(SalesOfflineError()); },
                            QStringLiteral("salesSummaryProvider transport_fail")},
        ProviderFailureCase{"forbidden",
                            [] {
                              // The same factory is used for "not_found" further down, which is
                              // reported. The code "forbidden" makes the difference, not the kind
                              // of error.
                              return std::make_exception_ptr(
                                  AuthApiError::validation(QStringLiteral("forbidden"), QStringLiteral("no")));
                            },
                            QStringLiteral("salesSummaryProvider forbidden")},
        ProviderFailureCase{"server_error_is_reported",
                            [] {
                              // The server did answer, so this counts as neither transport trouble
                              // nor a refusal and goes to the crash reports.
                              return std::make_exception_ptr(
                                  AuthApiError::server(500, std::nullopt, QStringLiteral("boom")));
                            },
                            QString(), true},
        ProviderFailureCase{"other_code_is_reported",
                            [] {
                              return std::make_exception_ptr(
                                  AuthApiError::validation(QStringLiteral("not_found"), QStringLiteral("gone")));
                            },
                            QString(), true},
        ProviderFailureCase{"programming_fault_is_reported",
                            [] { return std::make_exception_ptr(std::out_of_range("index 7")); }, QString(), true},
        // Still held by the container: not stale, so it is a real fault.
        ProviderFailureCase{"disposal_artifact_of_a_held_provider",
                            [] {
                              return std::make_exception_ptr(StateError(
                                  "x: its Ref was used after the provider was rebuilt or disposed"));
                            },
                            QString(), true}),
    [](const ::testing::TestParamInfo<ProviderFailureCase> &info) { return std::string(info.param.name); });

TEST_F(ProviderFailureObserverTest, ADependentOfAFailedProviderIsABreadcrumbAndOnlyTheRootIsReported) {
  // Reading the dependent runs the root, whose failure reaches the dependent already wrapped. The
  // observer is told about both, and the wrapper is how it knows the second one for a consequence.
  const Provider<int> root{QStringLiteral("rootProvider"), [](Ref &) -> int { throw std::runtime_error("bad row"); }};
  const Provider<int> dependent{QStringLiteral("dependentProvider"), [&root](Ref &ref) { return ref.watch(root) + 1; }};
  ProviderContainer container({}, {&observer});
  EXPECT_THROW(container.read(dependent), ProviderException);
  EXPECT_EQ(providerCrumbs(), QStringList{QStringLiteral("dependentProvider dependent_fail upstream")});
  // Two failures but one report: reporting the dependent as well would count the same fault twice.
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].text.startsWith(QStringLiteral("bad row\n[context: provider.rootProvider]")));
}

TEST_F(ProviderFailureObserverTest, ADependentOfAnOfflineProviderSaysTransport) {
  const Provider<int> root{QStringLiteral("rootProvider"),
                           [](Ref &) -> int { throw AuthApiError::network(QStringLiteral("offline")); }};
  const FutureProvider<int> dependent{QStringLiteral("asyncDependentProvider"),
                                      [&root](Ref ref) -> QCoro::Task<int> { co_return ref.watch(root) + 1; }};
  ProviderContainer container({}, {&observer});
  // The subscription is held while the event loop runs, so the asynchronous dependent stays
  // listened to until its error arrives.
  auto subscription = container.listen(dependent, [](const auto &, const auto &) {});
  ASSERT_TRUE(processEventsUntil([&] { return container.read(dependent).hasError(); }));
  // The root fails first and leaves its own breadcrumb. The dependent's says "transport" instead
  // of "upstream" because the error under the wrapper is an offline one.
  EXPECT_EQ(providerCrumbs(), (QStringList{QStringLiteral("rootProvider transport_fail"),
                                           QStringLiteral("asyncDependentProvider dependent_fail transport")}));
  EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ProviderFailureObserverTest, ADisposalArtifactOfAProviderAlreadyGoneIsAStaleBuild) {
  const std::exception_ptr artifact = std::make_exception_ptr(
      StateError("branchesProvider: the container was destroyed while its result was awaited"));
  // With autoDispose and no listener, the read below leaves the provider to be disposed once the
  // event loop runs.
  const Provider<int> transient{QStringLiteral("transientProvider"), [](Ref &) { return 1; }, Lifetime::autoDispose};
  ProviderContainer container({}, {&observer});
  container.read(transient);
  EXPECT_TRUE(observer.holds(QStringLiteral("transientProvider")));
  ASSERT_TRUE(processEventsUntil([&] { return !container.exists(transient); }));
  // The observer follows disposal by name. That is what separates the stale build below from the
  // table's disposal error, whose provider was still held and which was therefore reported.
  EXPECT_FALSE(observer.holds(QStringLiteral("transientProvider")));

  // What a computation that outlived its provider reports when it finally ends.
  observer.providerDidFail(QStringLiteral("transientProvider"),
                           std::make_exception_ptr(ProviderException(QStringLiteral("x"), artifact)));
  // A wrapper is a dependent failure first; the bare error is the stale build.
  observer.providerDidFail(QStringLiteral("transientProvider"), artifact);
  EXPECT_EQ(providerCrumbs(), (QStringList{QStringLiteral("transientProvider dependent_fail upstream"),
                                           QStringLiteral("transientProvider stale_build_fail")}));
  EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ProviderFailureObserverTest, NeverThrowsIntoTheContainer) {
  // This sink takes the place of the fixture's. A plain runtime_error is a reported kind, so the
  // first call below reaches the throwing sink; the second hands over no exception at all.
  setErrorReportSink([](const ErrorReport &) { throw std::runtime_error("sink broke"); });
  EXPECT_NO_THROW(observer.providerDidFail(QStringLiteral("p"), std::make_exception_ptr(std::runtime_error("x"))));
  EXPECT_NO_THROW(observer.providerDidFail(QStringLiteral("p"), nullptr));
}

TEST(ProviderFailureLabel, NameOrTypeCutToOneHundredTwenty) {
  // Without a name the label falls back to text holding the provider's type, so the failure can
  // still be placed.
  const Provider<int> unnamed{QString(), [](Ref &) { return 1; }};
  EXPECT_TRUE(providerFailureLabel(unnamed).contains(QStringLiteral("Provider<int>")))
      << providerFailureLabel(unnamed).toStdString();
  // A name of 200 characters keeps its first 120.
  const Provider<int> longName{QString(200, QLatin1Char('n')), [](Ref &) { return 1; }};
  EXPECT_EQ(providerFailureLabel(longName), QString(120, QLatin1Char('n')));
  EXPECT_EQ(providerFailureLabel(failureFixtureProvider), QStringLiteral("failureFixtureProvider"));
}

TEST(ProviderFailureKinds, ProviderErrorOfLooksThroughEveryWrapper) {
  // Two wrappers around one StateError: the search must go on past the first ProviderException to
  // find it.
  const auto twice = std::make_exception_ptr(ProviderException(
      QStringLiteral("outer"),
      std::make_exception_ptr(ProviderException(QStringLiteral("inner"),
                                                std::make_exception_ptr(StateError("repository not ready"))))));
  EXPECT_TRUE(isProviderErrorOf<StateError>(twice));
  EXPECT_FALSE(isProviderErrorOf<std::out_of_range>(twice));
  EXPECT_FALSE(isProviderErrorOf<StateError>(std::make_exception_ptr(std::runtime_error("x"))));
  // A null pointer matches no type and must not be rethrown to find out.
  EXPECT_FALSE(isProviderErrorOf<StateError>(nullptr));

  // Both errors here are StateError, so the type alone does not settle it. The text about use
  // after disposal marks an artifact, while "nested transaction" remains a real fault.
  const auto notifierLate = std::make_exception_ptr(StateError("cart: state set after the notifier was disposed"));
  EXPECT_TRUE(isDisposalArtifact(notifierLate));
  EXPECT_FALSE(isDisposalArtifact(std::make_exception_ptr(StateError("nested transaction"))));
  EXPECT_FALSE(isTransportFailure(std::make_exception_ptr(
      AuthApiError::server(503, std::nullopt, QStringLiteral("down")))));  // an answer came: not transport
}

}  // namespace
}  // namespace tavro::test
