/*
 * Runs SecureStore against real files in temporary folders and checks what it gives back, what it
 * leaves on disk and when it fails. The store's operations are coroutine tasks, so readNow and
 * writeNow start one and wait for it through finish, which lets most checks read as sequential
 * code. Persistence is checked by letting one store go out of scope and opening another on the
 * same folder. Stores built without a provider share a key file under the home folder, outside the
 * fixture's temporary folder, so a test that damages that file has to put it back.
 */
#include "platform/secure_store.h"

#include "platform/platform_key_provider.h"
#include "tests/support/await_task.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <sys/stat.h>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace tavro::secure_store_test {

// A provider with a key chosen by the test, to stand for a keychain or another device's store.
class FixedKeyProvider final : public SecretKeyProvider {
 public:
  explicit FixedKeyProvider(unsigned char fill) {
    // One repeated byte is enough: providers with the same fill give equal keys, and different
    // fills give different ones.
    for (auto &byte : bytes_) byte = fill;
  }
  // Builds the key afresh from the same bytes on each call, so asking again gives an equal key.
  SecretKey masterKey() override { return SecretKey::fromBytes(bytes_, sizeof bytes_); }

 private:
  unsigned char bytes_[SecretKey::kSize];
};

template <class T>
T finish(QCoro::Task<T> task) {
  // A task is move-only, so it is handed over for good; a caller holding one in a variable must
  // move it in and not use it again.
  return test::awaitTask(std::move(task));
}

std::optional<QString> readNow(SecureStore &store, const QString &key) { return finish(store.read(key)); }

void writeNow(SecureStore &store, const QString &key, const QString &value) { finish(store.write(key, value)); }

// Returns the permission bits of a path, or -1 when stat fails. No real mode is -1, so a missing
// file fails a comparison with 0600 or 0700 instead of passing by accident.
int modeOf(const QString &path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
  // The mask drops the file type and keeps the permission, set-id and sticky bits: a regular
  // file's 0100600 becomes 0600.
  return int(info.st_mode & 07777);
}

// Every file below `folder`, hidden ones included.
QStringList filesBelow(const QString &folder) {
  QStringList files;
  // Hidden files are included so that a leftover temporary file with a leading dot would be
  // counted too.
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  return files;
}

// The entry files of a store (everything but its key file).
QStringList entryFiles(const QString &folder) {
  QStringList files;
  for (const QString &path : filesBelow(folder)) {
    // Compares the bare file name, so a key file is left out at whatever depth it lies.
    if (QFileInfo(path).fileName() != QStringLiteral("master.key")) files << path;
  }
  return files;
}

// Gives empty bytes both for a file that cannot be opened and for an empty one; callers that need
// real content check the size.
QByteArray readFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Returns void because ASSERT_TRUE leaves the enclosing function without a value. A failed open
// marks the test failed but ends this helper only.
void writeFile(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  // Truncating matters where the new content is shorter, as otherwise the old tail would stay. The
  // file is flushed and closed when the helper returns.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// Gives each test its own temporary folder, deleted with the fixture. The store's folder inside it
// is only named here, not created, so the store has to make it.
class SecureStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString folder() const { return dir_.filePath(QStringLiteral("secure_store")); }

  QTemporaryDir dir_;
};

TEST_F(SecureStoreTest, ValuesReadBackFromANewStoreOnTheSameFolder) {
  // A map compares by content, so the check against readAll does not depend on the order in which
  // the store lists its files.
  const QMap<QString, QString> written{
      {QStringLiteral("jwt_dhanmondi-pharmacy"), QStringLiteral("eyJhbGciOiJIUzI1NiJ9.payload.sig")},
      {QStringLiteral("prefs_v1"), QStringLiteral("{\"theme\":\"dark\",\"lang\":\"bn\"}")},
      {QStringLiteral("খসড়া_ক্রয়"), QStringLiteral("নাপা ৫০০ — ১২ পাতা")},
      {QStringLiteral("empty_value"), QString()},
  };
  {
    // The inner scope destroys this store before the next one opens, so the values read below must
    // come from disk and not from memory.
    SecureStore store(folder());
    for (auto it = written.begin(); it != written.end(); ++it) writeNow(store, it.key(), it.value());
  }
  SecureStore reopened(folder());
  for (auto it = written.begin(); it != written.end(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    const auto value = readNow(reopened, it.key());
    // Stops the test here if the value is absent, since the next line dereferences the optional.
    ASSERT_TRUE(value.has_value());
    // Qt treats a null and an empty QString as equal, so the entry written as QString() may come
    // back as either.
    EXPECT_EQ(*value, it.value());
  }
  EXPECT_EQ(finish(reopened.readAll()), written);
  EXPECT_TRUE(finish(reopened.containsKey(QStringLiteral("empty_value"))));  // empty is not absent
  EXPECT_FALSE(finish(reopened.containsKey(QStringLiteral("jwt_other"))));
  EXPECT_EQ(readNow(reopened, QStringLiteral("jwt_other")), std::nullopt);
}

TEST_F(SecureStoreTest, NeitherKeyNamesNorValuesAppearInAnyFile) {
  const QString key = QStringLiteral("refresh_token_gulshan-gadgets");
  const QString value = QStringLiteral("rt-7c1f0a9e-secret-refresh");
  const QString bengaliKey = QStringLiteral("device_id_শাখা");
  const QString bengaliValue = QStringLiteral("যন্ত্র-৪২-গোপন");
  {
    SecureStore store(folder());
    writeNow(store, key, value);
    writeNow(store, bengaliKey, bengaliValue);
    writeNow(store, key, value);  // a rewrite leaves nothing behind either
  }
  const QStringList files = filesBelow(folder());
  // Two keys were written three times in all; a count of two shows that the rewrite replaced its
  // entry's file and left no temporary or older copy.
  ASSERT_EQ(files.size(), 2);  // two entries, and the key kept elsewhere
  for (const QString &text : {key, value, bengaliKey, bengaliValue}) {
    // Takes the string's memory as it stands, two bytes for each UTF-16 unit, in the byte order of
    // the machine.
    const QByteArray utf16le(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QByteArray utf16be = utf16le;
    // Swaps each pair of bytes for the other order: "r" as 72 00 becomes 00 72. With the UTF-8
    // search below, this covers three encodings in which text could leak.
    for (qsizetype i = 0; i + 1 < utf16be.size(); i += 2) std::swap(utf16be[i], utf16be[i + 1]);
    for (const QString &path : files) {
      SCOPED_TRACE((text + QStringLiteral(" in ") + path).toStdString());
      EXPECT_FALSE(QFileInfo(path).fileName().contains(text));
      const QByteArray bytes = readFile(path);
      EXPECT_FALSE(bytes.contains(text.toUtf8()));
      EXPECT_FALSE(bytes.contains(utf16le));
      EXPECT_FALSE(bytes.contains(utf16be));
    }
  }
}

// Where no secret service answers, as here, the key is a file in the key folder, apart from the values.
QString keptKeyFile() { return QDir::homePath() + QStringLiteral("/.local/state/Tavrolinde/keys/master.key"); }

TEST_F(SecureStoreTest, TheKeyFileAndTheFolderBelongToTheOwnerAlone) {
  SecureStore store(folder());
  writeNow(store, QStringLiteral("jwt_a"), QStringLiteral("t"));
  const QString keyFile = keptKeyFile();
  // The file holds the raw 32-byte key with no header or text encoding around it.
  EXPECT_EQ(readFile(keyFile).size(), 32);
  EXPECT_EQ(modeOf(keyFile), 0600);
  EXPECT_EQ(modeOf(QFileInfo(keyFile).absolutePath()), 0700);
  EXPECT_EQ(modeOf(folder()), 0700);
  for (const QString &entry : entryFiles(folder())) EXPECT_EQ(modeOf(entry), 0600) << entry.toStdString();
}

TEST_F(SecureStoreTest, RemoveAndDeleteAll) {
  SecureStore store(folder());
  writeNow(store, QStringLiteral("jwt_a"), QStringLiteral("1"));
  writeNow(store, QStringLiteral("jwt_b"), QStringLiteral("2"));
  writeNow(store, QStringLiteral("jwt_c"), QStringLiteral("3"));

  finish(store.remove(QStringLiteral("jwt_b")));
  finish(store.remove(QStringLiteral("never_written")));  // no error
  // A removed key reads as absent, the same answer as for a key that was never written.
  EXPECT_EQ(readNow(store, QStringLiteral("jwt_b")), std::nullopt);
  const QMap<QString, QString> left{{QStringLiteral("jwt_a"), QStringLiteral("1")},
                                    {QStringLiteral("jwt_c"), QStringLiteral("3")}};
  EXPECT_EQ(finish(store.readAll()), left);

  finish(store.deleteAll());
  EXPECT_TRUE(finish(store.readAll()).isEmpty());
  // Looks at the disk as well as at readAll, since an unreadable file left behind would also give
  // an empty map.
  EXPECT_TRUE(entryFiles(folder()).isEmpty());
  // The master key stays: what is written next survives a reopen.
  writeNow(store, QStringLiteral("jwt_a"), QStringLiteral("again"));
  SecureStore reopened(folder());
  EXPECT_EQ(readNow(reopened, QStringLiteral("jwt_a")), QStringLiteral("again"));
}

// Each case overwrites one entry's file while the store is closed, then expects that entry alone
// to vanish: no exception, no wrong value, and the neighbouring entry still readable.
TEST_F(SecureStoreTest, ATamperedOrMisplacedFileReadsAsAbsent) {
  const QString victim = QStringLiteral("jwt_victim");
  const QString other = QStringLiteral("jwt_other");
  struct Case {
    const char *name;
    // Gets the bytes of both entry files and returns what is to be written over the victim's.
    std::function<QByteArray(const QByteArray &victimFile, const QByteArray &otherFile)> tamper;
  };
  const Case cases[] = {
      {"one flipped bit in the sealed value",
       [](const QByteArray &bytes, const QByteArray &) {
         QByteArray changed = bytes;
         // XOR with 0x01 flips the lowest bit alone, so 0x41 would become 0x40. The XOR yields an
         // int, hence the cast back to char.
         changed[changed.size() - 20] = char(changed[changed.size() - 20] ^ 0x01);
         return changed;
       }},
      {"one flipped bit in the nonce",
       [](const QByteArray &bytes, const QByteArray &) {
         QByteArray changed = bytes;
         changed[3] = char(changed[3] ^ 0x80);
         return changed;
       }},
      {"another format version",
       [](const QByteArray &bytes, const QByteArray &) {
         QByteArray changed = bytes;
         changed[0] = char(2);
         return changed;
       }},
      {"cut short", [](const QByteArray &bytes, const QByteArray &) { return bytes.left(bytes.size() - 1); }},
      {"empty", [](const QByteArray &, const QByteArray &) { return QByteArray(); }},
      {"another key's file copied over it", [](const QByteArray &, const QByteArray &otherFile) { return otherFile; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case, so damage and rewrites from one case cannot affect the next.
    QTemporaryDir caseDir;
    ASSERT_TRUE(caseDir.isValid());
    const QString caseFolder = caseDir.filePath(QStringLiteral("store"));
    QString victimPath;
    QString otherPath;
    {
      SecureStore store(caseFolder);
      writeNow(store, victim, QStringLiteral("victim-value"));
      // Must run between the two writes: file names do not show their keys, but at this point the
      // victim's is the only entry. If there is none, value(0) gives an empty path, which the
      // assertion below catches.
      victimPath = entryFiles(caseFolder).value(0);
      writeNow(store, other, QStringLiteral("other-value"));
      for (const QString &path : entryFiles(caseFolder)) {
        if (path != victimPath) otherPath = path;
      }
    }
    ASSERT_FALSE(victimPath.isEmpty());
    ASSERT_FALSE(otherPath.isEmpty());
    // The store above is already gone, so the next one meets the changed bytes when it first reads
    // the folder. In the copied-file case these bytes are a valid entry under the same master key,
    // so they must be refused for standing in the wrong place.
    writeFile(victimPath, c.tamper(readFile(victimPath), readFile(otherPath)));

    SecureStore store(caseFolder);
    EXPECT_EQ(readNow(store, victim), std::nullopt);
    EXPECT_FALSE(finish(store.containsKey(victim)));
    EXPECT_EQ(readNow(store, other), QStringLiteral("other-value"));
    const QMap<QString, QString> readable{{other, QStringLiteral("other-value")}};
    EXPECT_EQ(finish(store.readAll()), readable);
    // Writing the key again replaces the damaged file.
    writeNow(store, victim, QStringLiteral("fresh"));
    EXPECT_EQ(readNow(store, victim), QStringLiteral("fresh"));
  }
}

// Two master keys share one folder. Neither store sees the other's entry, and a write under one
// key must not replace the entry that the other key made for the same name.
TEST_F(SecureStoreTest, FilesSealedUnderAnotherMasterKeyAreIgnored) {
  const QString shared = dir_.filePath(QStringLiteral("shared"));
  {
    SecureStore mine(shared, std::make_unique<FixedKeyProvider>(0x11));
    writeNow(mine, QStringLiteral("jwt_a"), QStringLiteral("mine"));
  }
  SecureStore foreign(shared, std::make_unique<FixedKeyProvider>(0x22));
  EXPECT_EQ(readNow(foreign, QStringLiteral("jwt_a")), std::nullopt);
  EXPECT_TRUE(finish(foreign.readAll()).isEmpty());
  // Writes the same name under the second key; the first value still has to be there when the
  // first key returns.
  writeNow(foreign, QStringLiteral("jwt_a"), QStringLiteral("theirs"));

  SecureStore mineAgain(shared, std::make_unique<FixedKeyProvider>(0x11));
  EXPECT_EQ(readNow(mineAgain, QStringLiteral("jwt_a")), QStringLiteral("mine"));
  const QMap<QString, QString> onlyMine{{QStringLiteral("jwt_a"), QStringLiteral("mine")}};
  EXPECT_EQ(finish(mineAgain.readAll()), onlyMine);
}

// Starts many operations without waiting for any, so that they overlap, and checks that the result
// is that of the last one started.
TEST_F(SecureStoreTest, OperationsOnOneKeyEndInTheOrderTheyWereStarted) {
  SecureStore store(folder());
  const QString key = QStringLiteral("jwt_busy");
  std::vector<QCoro::Task<void>> pending;
  for (int i = 0; i < 40; ++i) {
    pending.push_back(store.write(key, QStringLiteral("value-%1").arg(i)));
    // Falls between writes 20 and 21 of the same key. Writes 21 to 39 come after it, so a remove
    // that ran late would leave the key absent instead of at value-39.
    if (i == 20) pending.push_back(store.remove(key));
    pending.push_back(store.write(QStringLiteral("jwt_neighbour"), QStringLiteral("n-%1").arg(i)));
  }
  // Iterates by reference because each task is moved out of the vector; pending holds only spent
  // tasks afterwards.
  for (auto &task : pending) finish(std::move(task));
  EXPECT_EQ(readNow(store, key), QStringLiteral("value-39"));
  EXPECT_EQ(readNow(store, QStringLiteral("jwt_neighbour")), QStringLiteral("n-39"));

  // Ending with a remove leaves the key absent.
  auto lastWrite = store.write(key, QStringLiteral("gone soon"));
  // Started before the write has been awaited, so the store itself has to keep the two in order.
  auto lastRemove = store.remove(key);
  finish(std::move(lastWrite));
  finish(std::move(lastRemove));
  EXPECT_EQ(readNow(store, key), std::nullopt);
}

TEST_F(SecureStoreTest, PlatformFailuresFailTheOperation) {
  // A store whose folder cannot be made.
  const QString blocker = dir_.filePath(QStringLiteral("a-file"));
  // A regular file stands where the store needs a folder, so the folder cannot be created.
  writeFile(blocker, "x");
  SecureStore blocked(blocker);
  EXPECT_THROW(writeNow(blocked, QStringLiteral("k"), QStringLiteral("v")), SecureStoreError);
  // Reading throws too: an empty optional means that the key is absent, not that the store could
  // not look.
  EXPECT_THROW(readNow(blocked, QStringLiteral("k")), SecureStoreError);

  // A damaged key file is an error, never silently replaced (that would lose every stored value): the one
  // kept apart, and one that an older version left beside the values.
  {
    SecureStore store(folder());
    writeNow(store, QStringLiteral("jwt_a"), QStringLiteral("kept"));
  }
  const QString keyFile = keptKeyFile();
  const QByteArray key = readFile(keyFile);
  // Makes sure that the 31 bytes used below really are a shortened key.
  ASSERT_EQ(key.size(), 32);
  const QString besideTheValues = QDir(folder()).filePath(QStringLiteral("master.key"));
  for (const QString &damagedFile : {keyFile, besideTheValues}) {
    SCOPED_TRACE(damagedFile.toStdString());
    // Empty for the file beside the values, which does not exist at this point; that is how the
    // end of the loop knows whether to delete the file or to restore it.
    const QByteArray before = readFile(damagedFile);
    writeFile(damagedFile, key.left(31));
    {
      // A new store for each round, so that the key is loaded from the damaged file and not kept
      // from before.
      SecureStore damaged(folder());
      EXPECT_THROW(readNow(damaged, QStringLiteral("jwt_a")), SecureStoreError);
    }
    EXPECT_EQ(readFile(damagedFile), key.left(31));
    // Undone before the next round, or the second file's check could throw because of the first
    // file's damage. It also leaves the home folder's key usable for other tests.
    if (before.isEmpty()) {
      QFile::remove(damagedFile);
    } else {
      writeFile(damagedFile, before);
    }
  }
  SecureStore repaired(folder());
  EXPECT_EQ(readNow(repaired, QStringLiteral("jwt_a")), QStringLiteral("kept"));
}

// Sets environment variables for one test and puts back what was there.
class EnvironmentScope {
 public:
  EnvironmentScope() = default;
  // Not copyable, as a copy would put the saved values back a second time.
  EnvironmentScope(const EnvironmentScope &) = delete;
  EnvironmentScope &operator=(const EnvironmentScope &) = delete;
  ~EnvironmentScope() {
    // Goes backwards so that the oldest saved value wins. With HOME set to mine, theirs and mine
    // again, the saved values are the original, mine and theirs; going forwards would end with
    // theirs.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        qputenv(it->first.constData(), *it->second);
      } else {
        qunsetenv(it->first.constData());
      }
    }
  }
  // An empty value unsets the variable.
  void set(const char *name, const QByteArray &value) {
    // Saved before the change. qgetenv gives empty bytes both for an unset variable and for one
    // set to nothing, so a separate check decides whether to keep a value or nullopt.
    saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt);
    if (value.isEmpty()) {
      qunsetenv(name);
    } else {
      qputenv(name, value);
    }
  }

 private:
  std::vector<std::pair<QByteArray, std::optional<QByteArray>>> saved_;
};

// Copies the files of `from` (one level, as the store keeps them) into a new folder `to`.
void copyFolder(const QString &from, const QString &to) {
  ASSERT_TRUE(QDir().mkpath(to));
  for (const QString &name : QDir(from).entryList(QDir::Files | QDir::Hidden)) {
    // QFile::copy does not overwrite: it returns false when the target exists, so `to` must not
    // already hold these names.
    ASSERT_TRUE(QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name))) << name.toStdString();
  }
}

// Someone who copies the value folder (on Windows it roams with the profile) into another home gets the
// sealed files only, not the key that opens them.
TEST_F(SecureStoreTest, TheValueFolderCopiedAloneToAnotherHomeOpensNoToken) {
  const QString token = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.dhanmondi.sig");
  const QString mine = dir_.filePath(QStringLiteral("mine"));
  const QString theirs = dir_.filePath(QStringLiteral("theirs"));
  const QString values = QStringLiteral("/.local/share/Tavrolinde/secure_store");
  EnvironmentScope environment;
  // Without this variable the state folder falls back to .local/state under HOME, so changing HOME
  // below also changes where the key is looked for.
  environment.set("XDG_STATE_HOME", {});
  environment.set("HOME", mine.toUtf8());
  {
    SecureStore store(mine + values);
    writeNow(store, QStringLiteral("jwt_dhanmondi-pharmacy"), token);
  }
  copyFolder(mine + values, theirs + values);

  environment.set("HOME", theirs.toUtf8());
  {
    SecureStore copied(theirs + values);
    // The foreign home gives an absent value and an empty map, not an error.
    EXPECT_EQ(readNow(copied, QStringLiteral("jwt_dhanmondi-pharmacy")), std::nullopt);
    EXPECT_TRUE(finish(copied.readAll()).isEmpty());
  }
  // Back in the first home, the same files must still open, which shows that the failure above
  // came from the key and not from the files.
  environment.set("HOME", mine.toUtf8());
  SecureStore original(mine + values);
  EXPECT_EQ(readNow(original, QStringLiteral("jwt_dhanmondi-pharmacy")), token);
}

// Stores written when the key lay beside the values still open; the key then leaves that folder.
TEST_F(SecureStoreTest, AKeyLeftBesideTheValuesMovesApartAndTheValuesStillOpen) {
  const QString keyBeside = QDir(folder()).filePath(QStringLiteral("master.key"));
  const QString keyFolder = dir_.filePath(QStringLiteral("keys"));
  {
    // Recreates the older layout by pointing a key file provider into the value folder itself.
    SecureStore older(folder(), std::make_unique<KeyFileSecretKeyProvider>(keyBeside));
    writeNow(older, QStringLiteral("jwt_gulshan"), QStringLiteral("older-token"));
  }
  const QByteArray olderKey = readFile(keyBeside);
  ASSERT_EQ(olderKey.size(), 32);
  {
    SecureStore store(folder(), platformSecretKeyProvider(folder(), keyFolder));
    EXPECT_EQ(readNow(store, QStringLiteral("jwt_gulshan")), QStringLiteral("older-token"));
    writeNow(store, QStringLiteral("jwt_banani"), QStringLiteral("newer-token"));
  }
  EXPECT_FALSE(QFileInfo::exists(keyBeside));
  // The same bytes, so the key was moved and not made anew; a new key could not open the older
  // token.
  EXPECT_EQ(readFile(QDir(keyFolder).filePath(QStringLiteral("master.key"))), olderKey);
  EXPECT_EQ(modeOf(QDir(keyFolder).filePath(QStringLiteral("master.key"))), 0600);
  EXPECT_EQ(modeOf(keyFolder), 0700);
  SecureStore reopened(folder(), platformSecretKeyProvider(folder(), keyFolder));
  const QMap<QString, QString> both{{QStringLiteral("jwt_gulshan"), QStringLiteral("older-token")},
                                    {QStringLiteral("jwt_banani"), QStringLiteral("newer-token")}};
  EXPECT_EQ(finish(reopened.readAll()), both);
}

// A session bus on which no secret service answers: the key goes to the key file at once, and the keychain
// is not asked again once a key file is there.
TEST_F(SecureStoreTest, WhereNoSecretServiceAnswersTheKeyFileIsTheFallback) {
  QProcess bus;
  // With --nofork the daemon stays this process's direct child, so the kill at the end reaches it;
  // --print-address=1 sends the address to standard output.
  bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                            QStringLiteral("--print-address=1")});
  ASSERT_TRUE(bus.waitForStarted(10000)) << "dbus-daemon is missing (scripts/bootstrap installs it)";
  QByteArray address;
  while (!address.contains('\n') && bus.waitForReadyRead(10000)) address += bus.readAllStandardOutput();
  // The address may arrive in pieces, so the loop above reads up to the newline, and a wait that
  // times out ends up here.
  ASSERT_TRUE(address.contains('\n'));
  EnvironmentScope environment;
  environment.set("DBUS_SESSION_BUS_ADDRESS", address.trimmed());

  const QString keyFolder = dir_.filePath(QStringLiteral("keys"));
  {
    SecureStore store(folder(), platformSecretKeyProvider(folder(), keyFolder));
    writeNow(store, QStringLiteral("jwt_uttara"), QStringLiteral("t-1"));
  }
  // The key file is alone in the folder, so no master.key.in-keychain marker was left to claim
  // that a keychain holds the key.
  EXPECT_EQ(QDir(keyFolder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("master.key")});
  EXPECT_EQ(modeOf(QDir(keyFolder).filePath(QStringLiteral("master.key"))), 0600);
  SecureStore reopened(folder(), platformSecretKeyProvider(folder(), keyFolder));
  EXPECT_EQ(readNow(reopened, QStringLiteral("jwt_uttara")), QStringLiteral("t-1"));
  bus.kill();
  bus.waitForFinished(5000);
}

// A keychain that kept the key before and no longer answers fails the store: a new key would orphan every
// stored value.
TEST_F(SecureStoreTest, AKeychainThatKeptTheKeyAndDoesNotAnswerFailsTheStore) {
  const QString keyFolder = dir_.filePath(QStringLiteral("keys"));
  ASSERT_TRUE(QDir().mkpath(keyFolder));
  // Sets up the state after a keychain took the key: the marker is there and master.key is not.
  writeFile(QDir(keyFolder).filePath(QStringLiteral("master.key.in-keychain")), "kept in the keychain\n");
  SecureStore store(folder(), platformSecretKeyProvider(folder(), keyFolder));
  EXPECT_THROW(writeNow(store, QStringLiteral("jwt_a"), QStringLiteral("t")), SecureStoreError);
  // The failed write must not leave a newly made key behind.
  EXPECT_FALSE(QFileInfo::exists(QDir(keyFolder).filePath(QStringLiteral("master.key"))));
}

TEST(KeyFileSecretKeyProvider, MakesTheKeyOnceAndThenKeepsIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The keys folder does not exist yet, so the provider has to create it, with the mode checked
  // below.
  const QString path = dir.filePath(QStringLiteral("keys/master.key"));
  KeyFileSecretKeyProvider first(path);
  const SecretKey made = first.masterKey();
  // Stops before the key's bytes are read through data() below.
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(modeOf(QFileInfo(path).absolutePath()), 0700);
  EXPECT_EQ(modeOf(path), 0600);
  EXPECT_EQ(readFile(path), QByteArray(reinterpret_cast<const char *>(made.data()), SecretKey::kSize));

  KeyFileSecretKeyProvider second(path);
  // A second provider on the same path has to load the stored key, not make another.
  EXPECT_TRUE(second.masterKey() == made);
  EXPECT_TRUE(first.masterKey() == made);
  // No temporary file is left beside the key.
  EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("master.key")});
  // Another file, another key.
  KeyFileSecretKeyProvider elsewhere(dir.filePath(QStringLiteral("other.key")));
  EXPECT_FALSE(elsewhere.masterKey() == made);
}

}  // namespace tavro::secure_store_test
