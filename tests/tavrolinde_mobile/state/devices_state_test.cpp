// The managed devices as the state reads and changes them against a loopback server: nothing is sent
// without a workspace, a refused list fails with the server's words, and only a write the server accepted
// reads the list again.
#include "tavrolinde_mobile/src/state/devices.h"

#include "tavrolinde_mobile/src/state/read_future.h"
#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

#include <QCryptographicHash>

#include <functional>

namespace tavro::auth_flow_test {
namespace {

using DevicesStateTest = AuthFlowTest;

// Hashes the text exactly as given, so the caller writes the colon between id and PIN itself, as
// in "u-owner-1:482913". The result is 64 lower-case hex digits.
std::string pinHashOf(const char *idAndPin) {
  return QCryptographicHash::hash(QByteArray(idAndPin), QCryptographicHash::Sha256).toHex().toStdString();
}

TEST_F(DevicesStateTest, WithoutAWorkspaceNothingIsSent) {
  // Without a workspace the list loads as empty instead of failing, while the calls that change
  // something answer with no value.
  EXPECT_TRUE(run(readFuture(*container, devicesListProvider)).devices.isEmpty());
  EXPECT_EQ(run(mintDevicePairToken(*container, QStringLiteral("br_main"), QStringLiteral("desktop_pos"))), std::nullopt);
  EXPECT_EQ(run(renameManagedDevice(*container, QStringLiteral("d1"), QStringLiteral("Till"))), std::nullopt);
  EXPECT_EQ(run(revokeManagedDevice(*container, QStringLiteral("d1"), QStringLiteral("u1"), QStringLiteral("482913"), std::nullopt)),
            std::nullopt);
  EXPECT_EQ(run(approveDeviceRepair(*container, QStringLiteral("d1"))), std::nullopt);
  EXPECT_EQ(container->read(devicesRefreshProvider), 0);
  // Comes last so that it covers all the calls above, the list included.
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(DevicesStateTest, ARefusedListFailsWithTheServersWords) {
  activate("shop");
  server.route(QStringLiteral("GET"), QStringLiteral("/api/devices"), errorCode(403, "forbidden", "Owners only"));
  // The subscription lives until the end of the test, so the list has a listener while it loads
  // and fails.
  auto held = container->listen(devicesListProvider, [](const auto &, const auto &) {});
  // Stays empty when nothing is thrown, and the check below then fails, so a list that wrongly
  // loads cannot pass.
  QString failure;
  try {
    (void)run(readFuture(*container, devicesListProvider));
  } catch (const std::exception &error) {
    failure = QString::fromUtf8(error.what());
  }
  EXPECT_TRUE(failure.contains(QStringLiteral("Owners only"))) << failure.toStdString();
}

TEST_F(DevicesStateTest, OnlyAnAcceptedWriteReadsTheListAgain) {
  activate("shop");
  // The three writes differ in path and arguments but follow the same rule, so each is reduced to
  // a yes or no for the loop.
  struct Case {
    const char *name;
    const char *path;
    std::function<bool()> send;  // whether the write came back accepted
  };
  const std::vector<Case> cases{
      {"rename", "/api/devices/d1",
       [this] {
         const auto answer = run(renameManagedDevice(*container, QStringLiteral("d1"), QStringLiteral("Front till")));
         return answer && answer->isOk();
       }},
      {"revoke", "/api/devices/d1/revoke",
       [this] {
         const auto answer = run(revokeManagedDevice(*container, QStringLiteral("d1"), QStringLiteral("u-owner-1"),
                                                       QStringLiteral("482913"), QStringLiteral("stolen")));
         return answer && answer->isOk();
       }},
      {"approve", "/api/devices/d1/repair-approve",
       [this] {
         const auto answer = run(approveDeviceRepair(*container, QStringLiteral("d1")));
         return answer && answer->isOk();
       }},
  };
  // Each write is refused first and accepted second. The refresh count keeps growing over the
  // rounds, so it is read afresh and compared with its own starting value.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Renaming changes part of a device and goes out as PATCH; the other two are POST.
    const QString method = QString::fromLatin1(c.name) == QLatin1String("rename") ? QStringLiteral("PATCH") : QStringLiteral("POST");
    server.route(method, QString::fromLatin1(c.path), errorCode(403, "forbidden", "Not allowed"));
    const int before = container->read(devicesRefreshProvider);
    EXPECT_FALSE(c.send());
    EXPECT_EQ(container->read(devicesRefreshProvider), before) << "a refusal changed nothing to read again";

    // Takes the place of the refusal on the same route. One body holds fields for all three
    // writes, so the loop needs no answer per case.
    server.route(method, QString::fromLatin1(c.path),
                 okData(Json{{"name", "Front till"}, {"revoked", true}, {"status", "active"}}));
    EXPECT_TRUE(c.send());
    EXPECT_EQ(container->read(devicesRefreshProvider), before + 1);
  }
  // The PIN leaves the device only as the hash of the manager's id and the PIN.
  const Json revoke = requestsTo("POST", "/api/devices/d1/revoke").last().bodyJson();
  // Comparing the whole body also shows that no other field carries the plain PIN.
  EXPECT_EQ(revoke, (Json{{"manager_pin_hash", pinHashOf("u-owner-1:482913")}, {"manager_user_id", "u-owner-1"}, {"reason", "stolen"}}));
}

}  // namespace
}  // namespace tavro::auth_flow_test
