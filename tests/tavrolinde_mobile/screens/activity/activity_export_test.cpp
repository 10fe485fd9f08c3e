// The activity CSV: its exact text for a small fixture of awkward entries, and the export as a person runs
// it: nothing to export, the file written and read back byte for byte with its path on the clipboard, and the
// CSV itself on the clipboard when no file can be written. Always English, whatever the interface.
#include "tests/tavrolinde_mobile/screens/activity/activity_test_support.h"

#include "tavrolinde_mobile/src/activity/audit_entry_view.h"

#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace tavro::activity_test {
namespace {

// These tests check the activity CSV twice: as text made directly by activityLogCsv, and as the
// result of pressing the export button on a loaded screen. The direct test builds its entries with
// this helper, which sets only id, action and time, so whatever a test does not fill in stays
// unset and exercises the fallbacks. The screen tests go through the rig and then read the snack
// text, the clipboard and the temporary folder. The clipboard and the HOME variable are shared by
// the whole process, so the order of steps around them matters.
AuditLogEntry entry(const char *id, const char *action, qint64 at) {
  AuditLogEntry made;
  made.id = QString::fromLatin1(id);
  made.action = QString::fromLatin1(action);
  made.createdAt = at;
  return made;
}

TEST(ActivityCsv, WritesEachEntryAsNineDefusedCells) {
  AuditLogEntry named = entry("a1", "sale.voided", 1748566800);
  // The comma forces quotes around the actor cell, and around the summary too, since the summary
  // repeats the name.
  named.actorName = QStringLiteral("Khan, Rahim");
  named.actorUserId = QStringLiteral("usr_1");
  named.actorRole = QStringLiteral("owner");
  named.targetTable = QStringLiteral("sales");
  named.targetId = QStringLiteral("sal_002");
  // The spaces vanish because the diff is written out again in compact form with the pin masked.
  // Its quotes are then doubled for CSV, so the escaped quote \" becomes \"" in the cell.
  named.diffJson = QStringLiteral(R"({ "reason": "said \"no\"", "manager_pin": "4321" })");
  AuditLogEntry byId = entry("a2", "compliance.violation.expired_batch", 1748563800);
  // With no name, the actor cell falls back to the user id, while the summary falls back to the
  // role in words, "Store manager".
  byId.actorUserId = QStringLiteral("usr_7");
  byId.actorRole = QStringLiteral("store_manager");
  // A leading "=" would make a spreadsheet read the cell as a formula, so an apostrophe goes in
  // front. The line break stays in the cell and forces the quotes.
  byId.diffJson = QStringLiteral("=cmd|' /C calc'!A0\nline two");
  // Time 0 is written as the start of 1970, not as an empty cell. With no actor at all, the
  // summary names the program passed as the second argument, followed by "(automatic)".
  AuditLogEntry nobody = entry("a3", "product.created", 0);
  // A leading minus gets the apostrophe too, but the cell needs no quotes, as it has no comma,
  // quote or line break.
  nobody.targetId = QStringLiteral("-5");
  const QString csv = activityLogCsv({named, byId, nobody}, QStringLiteral("Gadgetory"));
  EXPECT_EQ(csv.toStdString(),
            "timestamp,actor,role,action,summary,target_table,target_id,severity,diff_json\n"
            "2025-05-30T01:00:00.000Z,\"Khan, Rahim\",owner,sale.voided,\"Khan, Rahim voided a sale\",sales,sal_002,warning,"
            "\"{\"\"reason\"\":\"\"said \\\"\"no\\\"\"\"\",\"\"manager_pin\"\":\"\"hidden for security\"\"}\"\n"
            "2025-05-30T00:10:00.000Z,usr_7,store_manager,compliance.violation.expired_batch,Store manager compliance violation expired batch,"
            ",,critical,\"'=cmd|' /C calc'!A0\nline two\"\n"
            "1970-01-01T00:00:00.000Z,,,product.created,Gadgetory (automatic) created a product,,'-5,info,\n");
  EXPECT_FALSE(csv.startsWith(QChar(0xFEFF)));
  // An empty list still yields the header line.
  EXPECT_EQ(activityLogCsv({}, std::nullopt), QStringLiteral("timestamp,actor,role,action,summary,target_table,target_id,severity,diff_json\n"));
}

TEST(ActivityExport, NothingLoadedExportsNothing) {
  ActivityRig rig;
  rig.openScreen();
  ASSERT_TRUE(rig.waitLoaded());
  // A known text goes onto the clipboard first, so that a copy made by mistake would show.
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  rig.press(QStringLiteral("activity-export-csv"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Nothing to export"));
  // No sheet anywhere under the temporary folder (other parts of the program may keep folders of their own there).
  QStringList sheets;
  for (QDirIterator it(rig.systemTemp.path(), {QStringLiteral("*.csv")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) sheets.append(it.next());
  EXPECT_TRUE(sheets.isEmpty()) << sheets.join(u' ').toStdString();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST(ActivityExport, TheLoadedEntriesLandInAFileWhosePathIsCopiedOrElseOnTheClipboard) {
  ActivityRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"),
                   okData(pageJson({entryJson("v1", "sale.voided", 1748566800, Json{{"diff_json", R"({"pin_hash":"x"})"}})}, nullptr, false)));
  // The screen is opened in Bengali here, as the snack texts below show, while the expected CSV
  // stays English.
  rig.openScreen({900, 760}, true);
  ASSERT_TRUE(rig.waitLoaded());
  const QString expected = QStringLiteral(
      "timestamp,actor,role,action,summary,target_table,target_id,severity,diff_json\n"
      "2025-05-30T01:00:00.000Z,Rahim Uddin,cashier,sale.voided,Rahim Uddin voided a sale,sales,sal_v1,warning,"
      "\"{\"\"pin_hash\"\":\"\"hidden for security\"\"}\"\n");
  rig.press(QStringLiteral("activity-export-csv"));
  // The name carries the time of the export in UTC, with hyphens in place of the colons and the
  // dot of the ISO form.
  const QString name = QStringLiteral("activity-log-2026-06-09T06-00-00-000Z.csv");
  // The path is read from the clipboard and then checked against both the snack text and the
  // expected folder.
  const QString path = QGuiApplication::clipboard()->text();
  EXPECT_EQ(rig.snackText(), path + QStringLiteral(" এ সংরক্ষিত — পাথ কপি হয়েছে"));
  EXPECT_EQ(path, rig.systemTemp.filePath(QStringLiteral("Documents/Tavrolinde/")) + name);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), expected.toUtf8()) << "English in a Bengali interface, no mark, a line feed after every line";

  // A plain file stands where the home folder should be, so no folder can be made beneath it and
  // the write must fail.
  const QString notAFolder = rig.systemTemp.filePath(QStringLiteral("not-a-folder"));
  QFile blocker(notAFolder);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  qputenv("HOME", notAFolder.toUtf8());
  rig.press(QStringLiteral("activity-export-csv"));
  // HOME is put back before anything is checked, because the variable outlives this test.
  qputenv("HOME", rig.systemTemp.path().toUtf8());
  EXPECT_EQ(rig.snackText(), QStringLiteral("CSV ক্লিপবোর্ডে কপি হয়েছে"));
  // The clipboard held the path until now, so finding the CSV there proves that the second press
  // replaced it.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

}  // namespace
}  // namespace tavro::activity_test
