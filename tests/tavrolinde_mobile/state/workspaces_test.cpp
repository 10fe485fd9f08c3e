// The saved workspaces: loading the stored list, the refusals of upsert, switching, removal and the
// providers that follow the active workspace.
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/workspaces.h"

#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_database.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"


#include <gtest/gtest.h>

namespace tavro::workspaces_test {

using std::chrono_literals::operator""s;

// The store, the database and the clock belong to the fixture, while the container is made inside
// each test. A test can therefore fill the store before anything is loaded, or make a second
// container to act as a restart.
class WorkspacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dbFolder_.isValid());
    database_ = dbFolder_.open(clock_);
  }

  // The container takes a plain pointer to clock_ and shares database_. Containers live as locals
  // of a test, so they are gone before these members are destroyed.
  std::unique_ptr<ProviderContainer> makeContainer() {
    return std::make_unique<ProviderContainer>(std::vector<Override>{
        secrets_.override(), overrideWithValue(clockProvider, static_cast<Clock *>(&clock_)),
        overrideWithValue(appDatabaseProvider, database_)});
  }

  // It reads the secure store itself and not the notifier, so a test can tell what was saved from
  // what is merely in memory.
  std::optional<QString> stored(const QString &key) { return test::awaitTask(secrets_.store->read(key)); }
  void storeText(const QString &key, const QString &value) { test::awaitTask(secrets_.store->write(key, value)); }

  // The stored list as JSON (an empty array when there is none).
  Json storedList() {
    // Text that cannot be parsed also gives an empty array, so tests about broken text compare the
    // raw string instead.
    const std::optional<QString> text = stored(QStringLiteral("workspaces_v1"));
    return text ? parseJson(*text).value_or(Json::array()) : Json::array();
  }

  static QStringList slugsOf(const WorkspaceList &list) {
    QStringList slugs;
    for (const Workspace &workspace : list) slugs << workspace.slug;
    return slugs;
  }

  // The result has a valid https address and no last use or e-mail, so upsert accepts it whenever
  // the slug is valid.
  static Workspace shop(const char *slug, const char *name = "Shop") {
    Workspace workspace{QString::fromLatin1(slug), QStringLiteral("https://api.example")};
    workspace.name = QString::fromLatin1(name);
    return workspace;
  }

  // It turns a refusal into a value: the refused argument, or nothing when the task succeeds.
  // Other exceptions pass through and fail the test.
  template <class T>
  static std::optional<InvalidArgument> refusalOf(QCoro::Task<T> task) {
    try {
      (void)test::awaitTask(std::move(task));
    } catch (const InvalidArgumentError &error) {
      return error.argument();
    }
    return std::nullopt;
  }
  // For a task without a result this plain overload is preferred to the template, so there is no
  // value to throw away.
  static std::optional<InvalidArgument> refusalOf(QCoro::Task<void> task) {
    try {
      test::awaitTask(std::move(task));
    } catch (const InvalidArgumentError &error) {
      return error.argument();
    }
    return std::nullopt;
  }

  int syncMetaRows(const QString &key) {
    return int(database_->connection().query(QStringLiteral("SELECT key FROM sync_meta WHERE key = ?"), key).size());
  }

  // Members are destroyed from the last to the first, so the shared database handle goes before
  // the clock it was opened with and before the folder that holds its file.
  test::TempSecureStore secrets_;
  test::TempAppDatabase dbFolder_;
  test::FakeClock clock_;
  std::shared_ptr<AppDatabase> database_;
};

// --- loading ------------------------------------------------------------------------------------------------

TEST_F(WorkspacesTest, LoadKeepsTheGoodEntriesInOrderAndNormalisesThem) {
  // Four entries must be dropped: "no-url" has no address, "Upper" has a capital, "-lead" starts
  // with a hyphen, and one is not an object at all. The other four hold faults in single fields,
  // which cost just the field: an empty e-mail, an unreadable date, a business type that is a
  // number or unknown.
  storeText(QStringLiteral("workspaces_v1"), QStringLiteral(R"([
    {"slug": "alpha", "name": "Alpha", "worker_url": "https://old.example", "business_type": "Virarozi"},
    {"slug": "no-url", "name": "No URL"},
    {"slug": "Upper", "name": "Upper", "worker_url": "https://x"},
    {"slug": "-lead", "name": "Lead", "worker_url": "https://x"},
    "not an object",
    {"slug": "beta", "name": "Beta", "worker_url": "https://x", "business_type": "gadget", "email": "",
     "last_used_at": "yesterday"},
    {"slug": "gamma", "name": "Gamma", "worker_url": "https://x", "business_type": 5, "preset_slug": "midnight",
     "locale": "bn", "email": "a@b.example"},
    {"slug": "delta", "name": "Delta", "worker_url": "https://x", "business_type": "retail"}
  ])"));
  // Both keys are written before the container exists, because the notifier takes them from the
  // store when it is first used.
  storeText(QStringLiteral("active_workspace_slug"), QStringLiteral("beta"));

  auto container = makeContainer();
  WorkspacesNotifier &workspaces = container->notifier(workspacesProvider);
  // The list is ready as soon as the notifier is there, with no task to wait for.
  ASSERT_TRUE(workspaces.isHydrated());
  const WorkspaceList list = container->read(workspacesProvider);
  ASSERT_EQ(slugsOf(list), (QStringList{"alpha", "beta", "gamma", "delta"}));

  const QString origin = workerUrlForSlug(QStringLiteral("alpha")).value();
  EXPECT_EQ(list.at(0).workerUrl, origin);  // recomputed, not the stored one
  // "Virarozi" is stored with a capital and comes out in lower case. The number in "gamma" and the
  // unknown "retail" in "delta" end at the same value, which serves as the default, while "gadget"
  // is kept.
  EXPECT_EQ(list.at(0).businessType, QStringLiteral("virarozi"));
  // The entry names no preset and no language, so these two are the defaults. "gamma" below names
  // both and keeps them.
  EXPECT_EQ(list.at(0).presetSlug, QStringLiteral("emerald-trust"));
  EXPECT_EQ(list.at(0).locale, QStringLiteral("en"));
  EXPECT_EQ(list.at(1).businessType, QStringLiteral("gadget"));
  EXPECT_EQ(list.at(1).email, std::nullopt);
  EXPECT_EQ(list.at(1).lastUsedAt, std::nullopt);
  EXPECT_EQ(list.at(2).businessType, QStringLiteral("virarozi"));
  EXPECT_EQ(list.at(2).presetSlug, QStringLiteral("midnight"));
  EXPECT_EQ(list.at(2).locale, QStringLiteral("bn"));
  EXPECT_EQ(list.at(2).email, QStringLiteral("a@b.example"));
  EXPECT_EQ(list.at(3).businessType, QStringLiteral("virarozi"));

  ASSERT_TRUE(workspaces.active());
  EXPECT_EQ(workspaces.active()->slug, QStringLiteral("beta"));
  // The provider and the notifier must agree, since other state follows the provider.
  EXPECT_EQ(container->read(activeWorkspaceProvider), workspaces.active());
}

TEST_F(WorkspacesTest, AStoredActiveSlugWithoutItsWorkspaceIsKeptButNothingIsActive) {
  storeText(QStringLiteral("workspaces_v1"),
            QStringLiteral(R"([{"slug": "alpha", "name": "Alpha", "worker_url": "https://x"}])"));
  storeText(QStringLiteral("active_workspace_slug"), QStringLiteral("gone"));
  auto container = makeContainer();
  EXPECT_EQ(container->read(activeWorkspaceProvider), std::nullopt);
  // Without an active workspace there is no client, so the provider gives null and does not build
  // one for the stored slug.
  EXPECT_EQ(container->read(apiClientProvider), nullptr);

  // An unrelated change saves the list again. That save must not clear the stored slug merely
  // because nothing is active in memory.
  test::awaitTask(container->notifier(workspacesProvider).rememberEmail(QStringLiteral("alpha"), QStringLiteral("o@x.example")));
  EXPECT_EQ(stored(QStringLiteral("active_workspace_slug")), QStringLiteral("gone"));
}

TEST_F(WorkspacesTest, MalformedStoredListStartsEmptyWithNothingActiveAndLeavesTheStoreAlone) {
  // The closing bracket is missing, so the whole text is unreadable, although its one entry would
  // be valid alone.
  const QString broken = QStringLiteral(R"([{"slug": "alpha", "name": "A", "worker_url": "https://x"})");
  storeText(QStringLiteral("workspaces_v1"), broken);
  storeText(QStringLiteral("active_workspace_slug"), QStringLiteral("alpha"));
  auto container = makeContainer();
  WorkspacesNotifier &workspaces = container->notifier(workspacesProvider);
  EXPECT_TRUE(workspaces.isHydrated());
  EXPECT_TRUE(container->read(workspacesProvider).isEmpty());
  EXPECT_EQ(workspaces.active(), std::nullopt);
  // Starting empty must not save the empty list over the text, or a load that failed would destroy
  // what was stored.
  EXPECT_EQ(stored(QStringLiteral("workspaces_v1")), broken);
}

TEST_F(WorkspacesTest, StoredFormHasItsKeyOrderAndLastUsedRoundTripsInUtc) {
  Workspace workspace = shop("alpha", "Alpha");
  // The time is given six hours ahead of UTC, so 15:30:05.250 has to be stored as 09:30:05.250Z,
  // with its milliseconds.
  const QDateTime local(QDate(2025, 3, 4), QTime(15, 30, 5, 250), Qt::OffsetFromUTC, 6 * 3600);
  workspace.lastUsedAt = local;
  const Json json = workspace.toJson();
  std::vector<std::string> keys;
  for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
  // The keys are read in the order of the object, so the order is part of the check. A missing
  // e-mail leaves its key out, while a missing last use is written as null.
  EXPECT_EQ(keys, (std::vector<std::string>{"slug", "name", "worker_url", "preset_slug", "locale", "last_used_at",
                                            "business_type"}));  // no e-mail: none given
  EXPECT_EQ(json["last_used_at"], "2025-03-04T09:30:05.250Z");

  const std::optional<Workspace> back = Workspace::fromJson(json);
  ASSERT_TRUE(back);
  ASSERT_TRUE(back->lastUsedAt);
  // The instants are compared in milliseconds since the epoch, because the value that comes back
  // is in UTC and the original has an offset.
  EXPECT_EQ(back->lastUsedAt->toMSecsSinceEpoch(), local.toMSecsSinceEpoch());

  workspace.lastUsedAt.reset();
  workspace.email = QStringLiteral("o@x.example");
  const Json withEmail = workspace.toJson();
  EXPECT_TRUE(withEmail["last_used_at"].is_null());
  EXPECT_EQ(withEmail["email"], "o@x.example");
}

// --- upsert ---------------------------------------------------------------------------------------------------

TEST_F(WorkspacesTest, UpsertAcceptsHttpsAndLoopbackHttpOnly) {
  const QString urlMessage =
      QStringLiteral("must be an absolute https URL (or plain-http loopback for dev), with a host and no userinfo");
  const struct {
    const char *url;
    bool trusted;
  } cases[] = {
      {"https://api.example", true},       {"  https://api.example/base  ", true},
      {"HTTPS://API.EXAMPLE", true},       {"http://localhost", true},
      {"http://LOCALHOST:8787", true},     {"http://127.0.0.1:9", true},
      {"http://[::1]:8080", true},         {"http://x.test", false},
      {"http://127.0.0.2", false},         {"https://u@h.example", false},
      {"https://u:p@h.example", false},    {"ftp://h.example", false},
      {"api.example", false},              {"https://", false},
      {"", false},                         {"   ", false},
  };
  auto container = makeContainer();
  WorkspacesNotifier &workspaces = container->notifier(workspacesProvider);
  for (const auto &c : cases) {
    const QString url = QString::fromLatin1(c.url);
    // The predicate and upsert are checked on the same address, so the two cannot drift apart.
    EXPECT_EQ(isTrustedWorkerUrl(url), c.trusted) << c.url;
    // The slug is the same and valid throughout, so a refusal can come from the address alone.
    // After the first accepted case the later ones update that workspace.
    Workspace workspace{QStringLiteral("shop"), url};
    const std::optional<InvalidArgument> refused = refusalOf(workspaces.upsert(workspace));
    if (c.trusted) {
      EXPECT_FALSE(refused) << c.url;
    } else {
      ASSERT_TRUE(refused) << c.url;
      // The refusal carries the address just as it was given, spaces included, for the caller to
      // show.
      EXPECT_EQ(*refused, (InvalidArgument{QStringLiteral("workerUrl"), urlMessage, url}));
    }
  }
}

TEST_F(WorkspacesTest, RefusedUpsertChangesNothing) {
  auto container = makeContainer();
  WorkspacesNotifier &workspaces = container->notifier(workspacesProvider);
  // One workspace is saved first, so that there is something a refused upsert could spoil.
  test::awaitTask(workspaces.upsert(shop("alpha")));
  const QString before = *stored(QStringLiteral("workspaces_v1"));
  const WorkspaceList listBefore = container->read(workspacesProvider);

  // Each slug breaks the subdomain form in its own way: a capital, a hyphen at the start, a hyphen
  // at the end, no characters, and a space inside.
  for (const char *slug : {"Shop", "-shop", "shop-", "", "sh op"}) {
    const std::optional<InvalidArgument> refused = refusalOf(workspaces.upsert(shop(slug)));
    ASSERT_TRUE(refused) << slug;
    EXPECT_EQ(*refused, (InvalidArgument{QStringLiteral("slug"), QStringLiteral("invalid RFC-1035 subdomain"),
                                         QString::fromLatin1(slug)}));
  }
  // The slug is valid here, so the address is what gets refused.
  Workspace untrusted = shop("beta");
  untrusted.workerUrl = QStringLiteral("http://x.test");
  EXPECT_TRUE(refusalOf(workspaces.upsert(untrusted)));

  // Two lists are equal only if they are the same publication, not merely if their items match, so
  // this also rules out a needless notice to listeners.
  EXPECT_EQ(container->read(workspacesProvider), listBefore);  // not even a new publication
  EXPECT_EQ(stored(QStringLiteral("workspaces_v1")), before);
}

TEST_F(WorkspacesTest, UpsertOfASavedSlugUpdatesInPlaceAndKeepsWhatCreationFixed) {
  auto container = makeContainer();
  WorkspacesNotifier &workspaces = container->notifier(workspacesProvider);
  Workspace alpha = shop("alpha", "Alpha");
  // The preset, the language and the first e-mail are set at creation. The second upsert below
  // brings other values for the first two and leaves the e-mail out.
  alpha.presetSlug = QStringLiteral("midnight");
  alpha.locale = QStringLiteral("bn");
  alpha.email = QStringLiteral("first@x.example");
  test::awaitTask(workspaces.upsert(alpha));
  test::awaitTask(workspaces.upsert(shop("beta")));
  // The business type is changed through its own method, so the test can show that a later upsert
  // does not overwrite it.
  test::awaitTask(workspaces.setBusinessType(QStringLiteral("alpha"), QStringLiteral("gadget")));
  // The switch is what gives "alpha" a last use. An upsert carries none, so losing the saved one
  // would show.
  test::awaitTask(workspaces.switchWorkspace(QStringLiteral("alpha")));
  const std::optional<QDateTime> lastUsed = workspaces.active()->lastUsedAt;
  ASSERT_TRUE(lastUsed);

  Workspace again{QStringLiteral("alpha"), QStringLiteral("http://localhost:8787")};
  again.name = QStringLiteral("Alpha Renamed");
  again.presetSlug = QStringLiteral("paper-white");
  again.locale = QStringLiteral("en");
  again.businessType = QStringLiteral("motors");
  // The name and the address are taken from the new value. The preset, language, business type and
  // last use stay with the saved one, and the result returned is this merged workspace and not the
  // argument.
  const Workspace kept = test::awaitTask(workspaces.upsert(again));  // no e-mail: the saved one stays
  EXPECT_EQ(kept.name, QStringLiteral("Alpha Renamed"));
  EXPECT_EQ(kept.workerUrl, QStringLiteral("http://localhost:8787"));
  EXPECT_EQ(kept.email, QStringLiteral("first@x.example"));
  EXPECT_EQ(kept.presetSlug, QStringLiteral("midnight"));
  EXPECT_EQ(kept.locale, QStringLiteral("bn"));
  EXPECT_EQ(kept.businessType, QStringLiteral("gadget"));
  EXPECT_EQ(kept.lastUsedAt, lastUsed);
  // "alpha" stays in first place: an update does not move the entry to the end of the list.
  EXPECT_EQ(slugsOf(container->read(workspacesProvider)), (QStringList{"alpha", "beta"}));

  // An e-mail that is given replaces the saved one, unlike one that is left out.
  again.email = QStringLiteral("second@x.example");
  EXPECT_EQ(test::awaitTask(workspaces.upsert(again)).email, QStringLiteral("second@x.example"));
  const Json saved = storedList();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0]["email"], "second@x.example");
  EXPECT_EQ(saved[0]["name"], "Alpha Renamed");
}

// --- switching -------------------------------------------------------------------------------------------------

TEST_F(WorkspacesTest, SwitchingRebuildsTheClientOnlyWhenTheActiveWorkspaceChanges) {
  auto container = makeContainer();
  WorkspacesNotifier &workspaces = container->notifier(workspacesProvider);
  QStringList switched;
  // The callback is set before the first switch, so the list it fills covers every switch in the
  // test.
  workspaces.setOnSwitch([&](const QString &slug) { switched << slug; });
  test::awaitTask(workspaces.upsert(shop("alpha")));
  test::awaitTask(workspaces.upsert(shop("beta")));

  int clientBuilds = 0;
  // Each change of the client calls this once. Listening starts while nothing is active, so the
  // first count comes from the first switch and not from the upserts.
  const auto clients = container->listen(apiClientProvider, [&](const auto &, const std::shared_ptr<ApiClient> &) {
    ++clientBuilds;
  });
  int listPublications = 0;
  const auto lists = container->listen(workspacesProvider, [&](const auto &, const WorkspaceList &) {
    ++listPublications;
  });

  test::awaitTask(workspaces.switchWorkspace(QStringLiteral("alpha")));
  const std::shared_ptr<ApiClient> first = container->read(apiClientProvider);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->slug(), QStringLiteral("alpha"));
  EXPECT_EQ(clientBuilds, 1);
  // The clock does not move by itself, so the last use can be compared for equality.
  const QDateTime firstUse = *workspaces.active()->lastUsedAt;
  EXPECT_EQ(firstUse, clock_.nowUtc());

  // Re-selecting the active one: a new publication and a fresh lastUsedAt, but no rebuild and no callback.
  clock_.advance(90s);
  // The count so far is kept as a base, as the first switch has already published the list.
  const int publicationsBefore = listPublications;
  test::awaitTask(workspaces.switchWorkspace(QStringLiteral("alpha")));
  EXPECT_EQ(listPublications, publicationsBefore + 1);
  EXPECT_EQ(clientBuilds, 1);
  // The same pointer means that the client was kept and not replaced by an equal one, so requests
  // under way and held references stay with it.
  EXPECT_EQ(container->read(apiClientProvider), first);
  EXPECT_EQ(workspaces.active()->lastUsedAt, firstUse.addSecs(90));
  // The fresh last use is also saved, as entry 0 of the stored list, so selecting the active
  // workspace again is not just a change in memory.
  EXPECT_EQ(storedList()[0]["last_used_at"], utf8FromQString(isoUtcTimestamp(firstUse.addSecs(90))));

  test::awaitTask(workspaces.switchWorkspace(QStringLiteral("beta")));
  EXPECT_EQ(clientBuilds, 2);
  EXPECT_EQ(container->read(apiClientProvider)->slug(), QStringLiteral("beta"));
  EXPECT_EQ(stored(QStringLiteral("active_workspace_slug")), QStringLiteral("beta"));
  // Three switches were made, but the callback ran for two: selecting "alpha" a second time was no
  // change.
  EXPECT_EQ(switched, (QStringList{"alpha", "beta"}));
}

TEST_F(WorkspacesTest, SwitchingToAnUnknownSlugIsRefusedAndChangesNothing) {
  auto container = makeContainer();
  WorkspacesNotifier &workspaces = container->notifier(workspacesProvider);
  test::awaitTask(workspaces.upsert(shop("alpha")));
  test::awaitTask(workspaces.switchWorkspace(QStringLiteral("alpha")));
  // The lookup of the slug has to fail before anything is written, so the workspace in use stays
  // active both in memory and in the store.
  const std::optional<InvalidArgument> refused = refusalOf(workspaces.switchWorkspace(QStringLiteral("nowhere")));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->message, QStringLiteral("Unknown workspace: nowhere"));
  EXPECT_EQ(workspaces.active()->slug, QStringLiteral("alpha"));
  EXPECT_EQ(stored(QStringLiteral("active_workspace_slug")), QStringLiteral("alpha"));
}

TEST_F(WorkspacesTest, AFailingSwitchCallbackNeverReachesTheCaller) {
  auto container = makeContainer();
  WorkspacesNotifier &workspaces = container->notifier(workspacesProvider);
  // The callback belongs to other code and runs as part of the switch. Its exception is swallowed
  // so that a failure there cannot make a completed switch look refused.
  workspaces.setOnSwitch([](const QString &) { throw std::runtime_error("catalog gone"); });
  test::awaitTask(workspaces.upsert(shop("alpha")));
  EXPECT_NO_THROW(test::awaitTask(workspaces.switchWorkspace(QStringLiteral("alpha"))));
  EXPECT_EQ(workspaces.active()->slug, QStringLiteral("alpha"));
}

TEST_F(WorkspacesTest, DeactivateKeepsTheListAndForgetsTheActiveSlug) {
  auto container = makeContainer();
  WorkspacesNotifier &workspaces = container->notifier(workspacesProvider);
  test::awaitTask(workspaces.upsert(shop("alpha")));
  test::awaitTask(workspaces.switchWorkspace(QStringLiteral("alpha")));
  const WorkspaceList before = container->read(workspacesProvider);
  test::awaitTask(workspaces.deactivate());
  // The items are the same before and after, yet a new publication is needed, because the active
  // workspace changed and those who follow it must be told.
  EXPECT_FALSE(container->read(workspacesProvider) == before);  // a new publication
  // The items are compared apart from the publication, so the last use of "alpha" must also be
  // unchanged.
  EXPECT_EQ(container->read(workspacesProvider).items(), before.items());
  EXPECT_EQ(container->read(activeWorkspaceProvider), std::nullopt);
  EXPECT_EQ(container->read(apiClientProvider), nullptr);
  // The stored slug is deleted and not left behind, or the next start would make "alpha" active
  // again.
  EXPECT_EQ(stored(QStringLiteral("active_workspace_slug")), std::nullopt);
}

// --- removal ----------------------------------------------------------------------------------------------------

TEST_F(WorkspacesTest, RemovingTheActiveWorkspaceForgetsItAndWhatTheDeviceKeptForIt) {
  auto container = makeContainer();
  WorkspacesNotifier &workspaces = container->notifier(workspacesProvider);
  test::awaitTask(workspaces.upsert(shop("alpha")));
  test::awaitTask(workspaces.upsert(shop("beta")));
  test::awaitTask(workspaces.switchWorkspace(QStringLiteral("alpha")));

  const QStringList secretPrefixes{"jwt_", "refresh_token_", "device_jwt_", "device_id_", "device_binding_status_"};
  // Each of these keys is a prefix followed by the slug. They are written for both shops, so a
  // removal that matched too widely would show on "beta".
  for (const QString &prefix : secretPrefixes) {
    storeText(prefix + QStringLiteral("alpha"), QStringLiteral("secret"));
    storeText(prefix + QStringLiteral("beta"), QStringLiteral("other"));
  }
  // This key holds the slug in its middle and belongs to work of the shop, so it must not be swept
  // away with the sign-in keys.
  storeText(QStringLiteral("local_shift:alpha:brn_1"), QStringLiteral("{}"));
  SqliteDatabase &db = database_->connection();
  // The permissions and branch entries are kept in the database and not in the secure store, so
  // the removal has to clear two places.
  for (const char *key : {"auth_perms_alpha", "branch_ctx_alpha", "auth_perms_beta", "branch_ctx_beta"}) {
    db.execute(QStringLiteral("INSERT INTO sync_meta(key, value) VALUES(?, ?)"), QString::fromLatin1(key),
               QStringLiteral("{}"));
  }
  // An unsent sale is queued for the workspace that is about to be removed.
  db.execute(QStringLiteral("INSERT INTO outbox(workspace_id, local_id, kind, payload_json, status, created_at, "
                            "updated_at) VALUES('alpha', 'l1', 'sale.create', '{}', 'pending', 'now', 'now')"));

  test::awaitTask(workspaces.remove(QStringLiteral("alpha")));

  EXPECT_EQ(slugsOf(container->read(workspacesProvider)), QStringList{"beta"});
  // "beta" is still saved, but it does not become active by itself. The user has to choose it.
  EXPECT_EQ(workspaces.active(), std::nullopt);
  EXPECT_EQ(container->read(apiClientProvider), nullptr);
  EXPECT_EQ(stored(QStringLiteral("active_workspace_slug")), std::nullopt);
  EXPECT_EQ(storedList().size(), 1u);
  for (const QString &prefix : secretPrefixes) {
    EXPECT_EQ(stored(prefix + QStringLiteral("alpha")), std::nullopt) << prefix.toStdString();
    // The other shop's secrets keep their value, not merely their key.
    EXPECT_EQ(stored(prefix + QStringLiteral("beta")), QStringLiteral("other")) << prefix.toStdString();
  }
  EXPECT_EQ(syncMetaRows(QStringLiteral("auth_perms_alpha")), 0);
  EXPECT_EQ(syncMetaRows(QStringLiteral("branch_ctx_alpha")), 0);
  EXPECT_EQ(syncMetaRows(QStringLiteral("auth_perms_beta")), 1);
  EXPECT_EQ(syncMetaRows(QStringLiteral("branch_ctx_beta")), 1);
  // The shop's own unsent work stays.
  EXPECT_EQ(db.query(QStringLiteral("SELECT id FROM outbox WHERE workspace_id = 'alpha'")).size(), 1);
  EXPECT_EQ(stored(QStringLiteral("local_shift:alpha:brn_1")), QStringLiteral("{}"));
}

TEST_F(WorkspacesTest, RemovingAnotherWorkspaceKeepsTheActiveOne) {
  auto container = makeContainer();
  WorkspacesNotifier &workspaces = container->notifier(workspacesProvider);
  test::awaitTask(workspaces.upsert(shop("alpha")));
  test::awaitTask(workspaces.upsert(shop("beta")));
  test::awaitTask(workspaces.switchWorkspace(QStringLiteral("alpha")));
  // The client is held here so that the last comparison can tell the same object from a rebuilt
  // one.
  const std::shared_ptr<ApiClient> client = container->read(apiClientProvider);
  test::awaitTask(workspaces.remove(QStringLiteral("beta")));
  // Removing a slug that was never saved is no error and leaves everything as it is.
  test::awaitTask(workspaces.remove(QStringLiteral("never-saved")));
  EXPECT_EQ(workspaces.active()->slug, QStringLiteral("alpha"));
  EXPECT_EQ(container->read(apiClientProvider), client);
  EXPECT_EQ(stored(QStringLiteral("active_workspace_slug")), QStringLiteral("alpha"));
}

// --- business type and e-mail -----------------------------------------------------------------------------------

TEST_F(WorkspacesTest, SetBusinessTypeNormalisesAndSavesOnlyARealChange) {
  auto container = makeContainer();
  WorkspacesNotifier &workspaces = container->notifier(workspacesProvider);
  test::awaitTask(workspaces.upsert(shop("alpha")));
  test::awaitTask(workspaces.setBusinessType(QStringLiteral("alpha"), QStringLiteral("gadget")));
  EXPECT_EQ(storedList()[0]["business_type"], "gadget");
  // No business type means the default, so this is a real change from "gadget" and is saved.
  test::awaitTask(workspaces.setBusinessType(QStringLiteral("alpha"), std::nullopt));
  EXPECT_EQ(container->read(workspacesProvider).at(0).businessType, QStringLiteral("virarozi"));
  EXPECT_EQ(storedList()[0]["business_type"], "virarozi");

  // Unchanged (after normalising): nothing is published or saved.
  storeText(QStringLiteral("workspaces_v1"), QStringLiteral("[]"));
  const WorkspaceList before = container->read(workspacesProvider);
  // Case matters for this value: "Gadget" is not taken as "gadget" but falls back to the default,
  // which "alpha" already has. The unknown slug on the next line is ignored without an error.
  test::awaitTask(workspaces.setBusinessType(QStringLiteral("alpha"), QStringLiteral("Gadget")));
  test::awaitTask(workspaces.setBusinessType(QStringLiteral("unknown"), QStringLiteral("motors")));
  EXPECT_EQ(container->read(workspacesProvider), before);
  EXPECT_EQ(stored(QStringLiteral("workspaces_v1")), QStringLiteral("[]"));
}

TEST_F(WorkspacesTest, RememberEmailReplacesOrKeepsAndSavesAlways) {
  auto container = makeContainer();
  WorkspacesNotifier &workspaces = container->notifier(workspacesProvider);
  test::awaitTask(workspaces.upsert(shop("alpha")));
  test::awaitTask(workspaces.rememberEmail(QStringLiteral("alpha"), QStringLiteral("o@x.example")));
  EXPECT_EQ(container->read(workspacesProvider).at(0).email, QStringLiteral("o@x.example"));
  // The marker is used the other way round here: the stored list is emptied so that the next call
  // shows that it saves.
  storeText(QStringLiteral("workspaces_v1"), QStringLiteral("[]"));
  // No e-mail means to keep the one there, not to clear it.
  test::awaitTask(workspaces.rememberEmail(QStringLiteral("alpha"), std::nullopt));
  EXPECT_EQ(container->read(workspacesProvider).at(0).email, QStringLiteral("o@x.example"));
  EXPECT_EQ(storedList().size(), 1u);  // saved although nothing changed
  // An unknown slug adds no workspace to the list.
  test::awaitTask(workspaces.rememberEmail(QStringLiteral("nobody"), QStringLiteral("n@x.example")));
  EXPECT_EQ(container->read(workspacesProvider).size(), 1);
}

TEST_F(WorkspacesTest, ASavedListSurvivesARestart) {
  {
    // The container lives just inside this block. Its end destroys all state in memory, so the
    // next container has nothing but the store to load from.
    auto container = makeContainer();
    WorkspacesNotifier &workspaces = container->notifier(workspacesProvider);
    test::awaitTask(workspaces.upsert(shop("alpha", "Alpha")));
    test::awaitTask(workspaces.upsert(shop("beta", "Beta")));
    test::awaitTask(workspaces.setBusinessType(QStringLiteral("beta"), QStringLiteral("motors")));
    test::awaitTask(workspaces.switchWorkspace(QStringLiteral("beta")));
  }
  auto container = makeContainer();
  const std::optional<Workspace> active = container->read(activeWorkspaceProvider);
  ASSERT_TRUE(active);
  EXPECT_EQ(active->slug, QStringLiteral("beta"));
  EXPECT_EQ(active->name, QStringLiteral("Beta"));
  EXPECT_EQ(active->businessType, QStringLiteral("motors"));
  // The clock has not moved since the switch, so the time read back from the store must equal the
  // present one, with nothing lost in writing it as text.
  EXPECT_EQ(active->lastUsedAt, clock_.nowUtc());
  EXPECT_EQ(slugsOf(container->read(workspacesProvider)), (QStringList{"alpha", "beta"}));
}

// --- tenant id of the active workspace ------------------------------------------------------------------------

QString tokenWithTenant(const char *tenant) {
  Json payload = Json::object();
  payload["sub"] = "usr_1";
  payload["virarozi_id"] = tenant;
  const QByteArray body = dumpJsonBytes(payload).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
  return QStringLiteral("eyJhbGciOiJIUzI1NiJ9.") + QString::fromLatin1(body) + QStringLiteral(".sig");
}

TEST_F(WorkspacesTest, ActiveTenantIdComesFromTheActiveWorkspacesToken) {
  auto container = makeContainer();
  EXPECT_EQ(test::awaitTask(container->future(activeViraroziIdProvider)), std::nullopt);  // nothing active
  test::activateWorkspace(*container, shop("alpha"));
  EXPECT_EQ(test::awaitTask(container->future(activeViraroziIdProvider)), std::nullopt);  // no token
  // Text that is no token gives the same empty answer as no token at all, not an exception.
  storeText(QStringLiteral("jwt_alpha"), QStringLiteral("not-a-token"));
  // Writing to the store tells the provider nothing, so its earlier result has to be dropped by
  // hand before the new token is read.
  container->invalidate(activeViraroziIdProvider);
  EXPECT_EQ(test::awaitTask(container->future(activeViraroziIdProvider)), std::nullopt);

  storeText(QStringLiteral("jwt_alpha"), tokenWithTenant("vr_77"));
  // Both tokens are in the store before the read, so the tenant that comes back depends on the
  // active slug alone.
  storeText(QStringLiteral("jwt_beta"), tokenWithTenant("vr_88"));
  container->invalidate(activeViraroziIdProvider);
  EXPECT_EQ(test::awaitTask(container->future(activeViraroziIdProvider)), QStringLiteral("vr_77"));
  // There is no invalidate here: the switch alone must make the provider read the token of "beta",
  // or the old tenant would stay in use.
  test::activateWorkspace(*container, shop("beta"));  // follows the switch by itself
  EXPECT_EQ(test::awaitTask(container->future(activeViraroziIdProvider)), QStringLiteral("vr_88"));
}

}  // namespace tavro::workspaces_test
