// The installation's fingerprint: kept when stored, replaced when too short, made and stored once.
#include "tavrolinde_mobile/src/hardware/device_fingerprint.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tests/support/await_task.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

namespace tavro::test {
namespace device_fingerprint_test {

// The real store, counting writes and optionally answering reads only after an event-loop turn (as a
// store backed by the platform's keychain may).
class CountingStore final : public SecureStore {
 public:
  using SecureStore::SecureStore;
  // Counts the read, optionally waits, then calls the base by its qualified name; an unqualified
  // call would come back to this override. The key is taken by value, so it survives the
  // suspension.
  QCoro::Task<std::optional<QString>> read(QString key) override {
    ++reads;
    if (slowReads) {
      QTimer timer;
      timer.setSingleShot(true);
      timer.start(5);
      co_await timer;
    }
    co_return co_await SecureStore::read(std::move(key));
  }
  QCoro::Task<void> write(QString key, QString value) override {
    ++writes;
    co_await SecureStore::write(std::move(key), std::move(value));
  }
  int reads = 0;
  int writes = 0;
  bool slowReads = false;
};

class DeviceFingerprintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes the test framework skip the test body, so no test runs without
    // its folder.
    ASSERT_TRUE(folder.isValid());
    store = std::make_shared<CountingStore>(folder.path());
  }
  // The qualified call bypasses the override, so looking at the stored value neither counts as a
  // read nor waits.
  std::optional<QString> stored() { return awaitTask(store->SecureStore::read(QStringLiteral("device_fp"))); }

  QTemporaryDir folder;
  std::shared_ptr<CountingStore> store;
};

TEST_F(DeviceFingerprintTest, StoredValueIsKeptOnlyFromEightCharacters) {
  struct Case {
    const char *stored;
    bool kept;
  };
  // Eight characters is the boundary: "abcdefgh" is kept, "abcdefg" with seven is replaced.
  const Case cases[] = {{"abcdefgh", true}, {"a1-b2-c3-d4-e5", true}, {"abcdefg", false}, {"", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.stored);
    awaitTask(store->SecureStore::write(QStringLiteral("device_fp"), QString::fromLatin1(c.stored)));
    // A new object for each case, so that no identifier resolved earlier can answer for the stored
    // one.
    DeviceFingerprint fingerprint(store);
    const QString resolved = awaitTask(fingerprint.resolve());
    if (c.kept) {
      EXPECT_EQ(resolved, QString::fromLatin1(c.stored));
    } else {
      EXPECT_EQ(QUuid::fromString(resolved).version(), QUuid::Random) << resolved.toStdString();
      // 32 hex digits and 4 dashes; the form with braces would be 38 long.
      EXPECT_EQ(resolved.size(), 36);
      EXPECT_EQ(stored(), resolved);
    }
  }
}

TEST_F(DeviceFingerprintTest, FirstUseStoresANewUuidThatLaterCallsAndRestartsReturn) {
  DeviceFingerprint fingerprint(store);
  const QString first = awaitTask(fingerprint.resolve());
  EXPECT_EQ(QUuid::fromString(first).version(), QUuid::Random);
  EXPECT_EQ(stored(), first);
  EXPECT_EQ(store->writes, 1);

  EXPECT_EQ(awaitTask(fingerprint.resolve()), first);
  // A second store object on the same folder plays the restart, so the value can only come from
  // what was saved there.
  DeviceFingerprint afterRestart(std::make_shared<SecureStore>(folder.path()));
  EXPECT_EQ(awaitTask(afterRestart.resolve()), first);
  // Counts the first store only; the restarted one is a plain SecureStore, and its equal result
  // above is what covers it.
  EXPECT_EQ(store->writes, 1);
}

TEST_F(DeviceFingerprintTest, OverlappingFirstCallsShareOneIdentifier) {
  // Keeps the first resolve() suspended in its read while the second begins, which is the overlap
  // under test.
  store->slowReads = true;
  int made = 0;
  // Numbers each identifier it makes, so a second generation would show up as fingerprint-2.
  DeviceFingerprint fingerprint(store, [&made] { return QStringLiteral("fingerprint-%1").arg(++made); });
  auto both = [](DeviceFingerprint &fp) -> QCoro::Task<QStringList> {
    // Tasks start when they are created, so both calls are under way before either is awaited.
    QCoro::Task<QString> a = fp.resolve();
    QCoro::Task<QString> b = fp.resolve();
    QStringList out;
    out.append(co_await std::move(a));
    out.append(co_await std::move(b));
    co_return out;
  };
  const QStringList results = awaitTask(both(fingerprint));
  EXPECT_EQ(results, (QStringList{"fingerprint-1", "fingerprint-1"}));
  EXPECT_EQ(made, 1);
  EXPECT_EQ(store->writes, 1);
  EXPECT_EQ(stored(), QStringLiteral("fingerprint-1"));
}

TEST_F(DeviceFingerprintTest, ProviderUsesTheContainersStore) {
  // The value is cast to the base pointer type so that the override carries a SecureStore, not a
  // CountingStore.
  ProviderContainer container({overrideWithValue(secureStoreProvider, std::shared_ptr<SecureStore>(store))});
  const QString resolved = awaitTask(container.read(deviceFingerprintProvider)->resolve());
  EXPECT_EQ(stored(), resolved);
  EXPECT_EQ(container.read(currentOsFamilyProvider), QStringLiteral("windows"));
}

}  // namespace device_fingerprint_test
}  // namespace tavro::test
