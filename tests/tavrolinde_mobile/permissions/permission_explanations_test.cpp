/*
 * Checks how a refused action is explained to the user. describeForbidden turns structured
 * details, or failing those the server's sentence, into a ForbiddenInfo, and resolveRequiredRoles
 * derives from it the roles that would be enough. The label tests cover wording by language and
 * business vertical, and the floor tests cover which roles a permission may be given to and which
 * base role to suggest instead. These lookups rest on constant tables, whose keys the last test
 * checks against one another.
 */
#include "tavrolinde_mobile/src/permissions/permission_explanations.h"

#include <gtest/gtest.h>

#include <QSet>
#include <vector>

namespace tavro::permission_explanations_test {

std::string permU8(const QString &text) { return text.toStdString(); }

Json permJson(const char *text) { return Json::parse(text); }

// Keeps the order of the items, which matters because QStringList equality compares position by
// position.
QStringList permList(std::initializer_list<const char *> items) {
  QStringList out;
  for (const char *item : items) out.append(QString::fromUtf8(item));
  return out;
}

TEST(DescribeForbidden, ReadsStructuredDetails) {
  // The fields after the details mirror those of ForbiddenInfo, so each row states the full
  // outcome, including what must stay empty.
  struct Case {
    const char *name;
    const char *details;
    ForbiddenReason reason;
    std::optional<QString> permission;
    QStringList anyOf;
    QStringList roles;
    std::optional<QString> actor;
  };
  // With no recognised reason, the reason is inferred from what is present: roles first, then a
  // single permission, then the any-of list. In the "no reason, roles" row both roles and "x.y"
  // are given; the result is roleFloor, yet the permission is kept. The reason "other" is treated
  // like a missing one, so the any-of list decides there.
  const std::vector<Case> cases = {
      {"role floor with roles and actor",
       R"({"reason":"role_floor","required_roles":["owner","admin"],"actor_role":"cashier"})",
       ForbiddenReason::roleFloor,
       std::nullopt,
       {},
       permList({"owner", "admin"}),
       QStringLiteral("cashier")},
      {"missing permission as stated, lists kept",
       R"({"reason":"missing_permission","required_permission":"sales.void","required_any_permissions":["sales.view"]})",
       ForbiddenReason::missingPermission,
       QStringLiteral("sales.void"),
       permList({"sales.view"}),
       {},
       std::nullopt},
      // A stated reason wins even when it names nothing else.
      {"stated reason alone",
       R"({"reason":"missing_permission"})",
       ForbiddenReason::missingPermission,
       std::nullopt,
       {},
       {},
       std::nullopt},
      {"no reason, roles",
       R"({"required_roles":["owner"],"required_permission":"x.y"})",
       ForbiddenReason::roleFloor,
       QStringLiteral("x.y"),
       {},
       permList({"owner"}),
       std::nullopt},
      {"no reason, permission",
       R"({"required_permission":"sales.refund"})",
       ForbiddenReason::missingPermission,
       QStringLiteral("sales.refund"),
       {},
       {},
       std::nullopt},
      {"no reason, any-of",
       R"({"reason":"other","required_any_permissions":["a.b",7,"c.d"]})",
       ForbiddenReason::missingPermission,
       std::nullopt,
       permList({"a.b", "c.d"}),
       {},
       std::nullopt},
      {"non-text elements skipped",
       R"({"required_roles":[3,"admin",null,{"x":1}],"actor_role":5})",
       ForbiddenReason::roleFloor,
       std::nullopt,
       {},
       permList({"admin"}),
       std::nullopt},
      // A list field that is not a list reads as empty instead of failing.
      {"lists that are not lists",
       R"({"reason":"role_floor","required_roles":"owner","required_any_permissions":{}})",
       ForbiddenReason::roleFloor,
       std::nullopt,
       {},
       {},
       std::nullopt},
      {"required permission not a text",
       R"({"required_permission":12,"required_roles":[]})",
       ForbiddenReason::unknown,
       std::nullopt,
       {},
       {},
       std::nullopt},
  };
  for (const Case &c : cases) {
    // No message is passed, so the outcome can come from the details alone.
    const ForbiddenInfo info = describeForbidden(permJson(c.details), std::nullopt);
    EXPECT_EQ(info.reason, c.reason) << c.name;
    EXPECT_EQ(info.requiredPermission, c.permission) << c.name;
    EXPECT_EQ(info.requiredAnyOf, c.anyOf) << c.name;
    EXPECT_EQ(info.requiredRoles, c.roles) << c.name;
    EXPECT_EQ(info.actorRole, c.actor) << c.name;
  }
}

TEST(DescribeForbidden, FallsBackToTheMessageWhenDetailsSayNothing) {
  // Details with an unknown reason and nothing else give way to the message.
  const ForbiddenInfo fromMessage = describeForbidden(permJson(R"({"reason":"weird","required_roles":[]})"),
                                                      QStringLiteral("Missing permission 'sales.void'"));
  // "weird" is not a known reason and an empty role list names nothing, so the sentence supplies
  // both the reason and the permission.
  EXPECT_EQ(fromMessage.reason, ForbiddenReason::missingPermission);
  EXPECT_EQ(fromMessage.requiredPermission, QStringLiteral("sales.void"));

  // Details that are not an object say nothing either.
  const ForbiddenInfo listDetails =
      describeForbidden(permJson(R"(["sales.void"])"), QStringLiteral("Role 'viewer' not allowed here"));
  EXPECT_EQ(listDetails.reason, ForbiddenReason::roleFloor);
  // The role quoted in the sentence is the one the user has, not one that is required, so it lands
  // in actorRole.
  EXPECT_EQ(listDetails.actorRole, QStringLiteral("viewer"));

  // But details that name something win over the message.
  const ForbiddenInfo detailsWin = describeForbidden(permJson(R"({"required_permission":"reports.view"})"),
                                                     QStringLiteral("Missing permission 'sales.void'"));
  EXPECT_EQ(detailsWin.requiredPermission, QStringLiteral("reports.view"));
}

TEST(DescribeForbidden, RecognisesTheServerSentences) {
  // The expected value is a whole ForbiddenInfo, so a field filled in by mistake fails the row
  // too.
  struct Case {
    const char *message;
    ForbiddenInfo expected;
  };
  ForbiddenInfo voidInfo;
  voidInfo.reason = ForbiddenReason::missingPermission;
  voidInfo.requiredPermission = QStringLiteral("sales.void");
  // Unknown keys are dropped from the bracketed list and the rest keep their order: "foo"
  // disappears from between the two known keys. Spaces around a key are trimmed. If no known key
  // is left, as with [foo, bar], the sentence counts as not recognised.
  ForbiddenInfo anyInfo;
  anyInfo.reason = ForbiddenReason::missingPermission;
  anyInfo.requiredAnyOf = permList({"sales.view", "reports.view"});
  // requiredRoles stays empty here, since this sentence tells who was refused but not who would be
  // allowed.
  ForbiddenInfo cashierFloor;
  cashierFloor.reason = ForbiddenReason::roleFloor;
  cashierFloor.actorRole = QStringLiteral("cashier");
  const std::vector<Case> cases = {
      {"Missing permission 'sales.void'", voidInfo},
      {"Forbidden: Missing permission 'sales.void' for this route", voidInfo},  // found anywhere
      {"Missing any of [sales.view, foo, reports.view]", anyInfo},
      {"Missing any of [ sales.view ,reports.view ]", anyInfo},
      {"Role 'cashier' not allowed here", cashierFloor},
      // An unknown key goes on to the later patterns, and then to nothing.
      {"Missing permission 'sales.teleport'", ForbiddenInfo::unknownInfo()},
      {"Missing permission 'sales.teleport'; Role 'cashier' not allowed here", cashierFloor},
      {"Missing any of [foo, bar]", ForbiddenInfo::unknownInfo()},
      {"Role 'janitor' not allowed here", ForbiddenInfo::unknownInfo()},
      {"missing permission 'sales.void'", ForbiddenInfo::unknownInfo()},  // case-sensitive
      {"You shall not pass", ForbiddenInfo::unknownInfo()},
      {"", ForbiddenInfo::unknownInfo()},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(describeForbidden(std::nullopt, QString::fromUtf8(c.message)), c.expected) << c.message;
  }
  // With neither details nor a message, the answer is the unknown info rather than a failure.
  EXPECT_EQ(describeForbidden(std::nullopt, std::nullopt), ForbiddenInfo::unknownInfo());
}

TEST(ResolveRequiredRoles, PrefersStatedRolesThenTheFloor) {
  // The empty braces are an absent message. Roles stated by the server are returned as they are,
  // in the server's order.
  const ForbiddenInfo stated = describeForbidden(
      permJson(R"({"reason":"role_floor","required_roles":["owner","admin"],"actor_role":"cashier"})"), {});
  EXPECT_EQ(resolveRequiredRoles(stated), permList({"owner", "admin"}));

  // Only a permission is stated here, so the roles come from that permission's floor.
  const ForbiddenInfo refund = describeForbidden(permJson(R"({"required_permission":"sales.refund"})"), {});
  EXPECT_EQ(resolveRequiredRoles(refund), permList({"owner", "admin", "pharmacist", "supervisor"}));

  // A known permission can still resolve to no roles, and so does the unknown info. A caller must
  // therefore be ready for an empty list.
  const ForbiddenInfo view = describeForbidden(permJson(R"({"required_permission":"sales.view"})"), {});
  EXPECT_TRUE(resolveRequiredRoles(view).isEmpty());
  EXPECT_TRUE(resolveRequiredRoles(ForbiddenInfo::unknownInfo()).isEmpty());
}

TEST(PermissionLabel, FollowsTheVerticalAndLanguage) {
  // The flags after the key are Bengali first, then pharmacy. The same key gives four texts here
  // because both language and vertical change its wording.
  const QString settings = QStringLiteral("settings.manage");
  EXPECT_EQ(permU8(permissionLabel(settings, false, true)), "Change pharmacy settings");
  EXPECT_EQ(permU8(permissionLabel(settings, false, false)), "Change business settings");
  EXPECT_EQ(permU8(permissionLabel(settings, true, true)), "ফার্মেসি সেটিংস পরিবর্তন");
  EXPECT_EQ(permU8(permissionLabel(settings, true, false)), "ব্যবসার সেটিংস পরিবর্তন");
  EXPECT_EQ(permU8(permissionLabel(QStringLiteral("compliance.view"), false, false)), "See activity & audit log");
  // Keys without a replacement read the same in every vertical.
  EXPECT_EQ(permU8(permissionLabel(QStringLiteral("sales.void"), false, false)), "Void (cancel) a sale");
  EXPECT_EQ(permU8(permissionLabel(QStringLiteral("themes.manage"), true, true)), "ওয়েবসাইটের চেহারা পরিবর্তন");
  // An unknown key comes back unchanged for each combination of flags, so the user sees the raw
  // key rather than an empty label.
  for (bool bn : {false, true}) {
    for (bool pharmacy : {false, true}) {
      EXPECT_EQ(permU8(permissionLabel(QStringLiteral("sales.teleport"), bn, pharmacy)), "sales.teleport");
    }
  }
}

TEST(RoleLabel, NamesThePharmacistByVertical) {
  // The flags are Bengali, motors and pharmacy, in that order. Only the role key is fixed: without
  // either vertical flag the same role reads as "Staff".
  const QString pharmacist = QStringLiteral("pharmacist");
  EXPECT_EQ(permU8(roleLabel(pharmacist, false, false, true)), "Pharmacist");
  EXPECT_EQ(permU8(roleLabel(pharmacist, true, true, true)), "ফার্মাসিস্ট");  // a pharmacy wins over motors
  EXPECT_EQ(permU8(roleLabel(pharmacist, false, true, false)), "Salesman");
  EXPECT_EQ(permU8(roleLabel(pharmacist, true, true, false)), "সেলসম্যান");
  EXPECT_EQ(permU8(roleLabel(pharmacist, false, false, false)), "Staff");
  EXPECT_EQ(permU8(roleLabel(pharmacist, true, false, false)), "স্টাফ");
  EXPECT_EQ(permU8(roleLabel(QStringLiteral("regional_manager"), false, true, false)), "Regional Manager");
  EXPECT_EQ(permU8(roleLabel(QStringLiteral("owner"), true, false, true)), "মালিক");
  // An unknown role is shown by its key, even when Bengali is asked for.
  EXPECT_EQ(permU8(roleLabel(QStringLiteral("janitor"), true, false, false)), "janitor");
}

TEST(RoleFloor, ReadsTheTable) {
  // The result is optional, and the assertion below keeps a missing row from being dereferenced.
  const std::optional<PermissionRoleFloor> bulk = roleFloorFor(QStringLiteral("inventory.manage"));
  ASSERT_TRUE(bulk);
  EXPECT_EQ(bulk->roles, permList({"owner", "admin"}));
  EXPECT_TRUE(bulk->featureScoped);
  EXPECT_EQ(permU8(bulk->featureEn), "Bulk price editing");
  EXPECT_EQ(permU8(bulk->featureBn), "একসাথে দাম পরিবর্তন");

  const std::optional<PermissionRoleFloor> compliance = roleFloorFor(QStringLiteral("compliance.view"));
  ASSERT_TRUE(compliance);
  EXPECT_EQ(compliance->roles, permList({"owner", "admin", "pharmacist"}));
  EXPECT_FALSE(compliance->featureScoped);
  // The feature name belongs to feature-scoped floors; a floor for the whole permission leaves it
  // empty.
  EXPECT_TRUE(compliance->featureEn.isEmpty());

  // A permission without a floor gives no value, which the blocking check below treats as open to
  // every listed role.
  EXPECT_FALSE(roleFloorFor(QStringLiteral("pos.operate")));
}

TEST(RoleFloor, BlocksRolesOutsideTheFloor) {
  // The floor of sales.refund is owner, admin, pharmacist and supervisor, so a cashier falls
  // outside it and a supervisor inside.
  EXPECT_TRUE(isFloorBlocked(QStringLiteral("sales.refund"), QStringLiteral("cashier")));
  EXPECT_FALSE(isFloorBlocked(QStringLiteral("sales.refund"), QStringLiteral("supervisor")));
  EXPECT_TRUE(isFloorBlocked(QStringLiteral("settings.manage"), QStringLiteral("regional_manager")));
  for (const RoleLabelRow &row : kRoleLabels) {
    // The length is passed along with the pointer, so the conversion does not rely on a
    // terminating null in the table's key.
    const QString role = QString::fromUtf8(row.key.data(), qsizetype(row.key.size()));
    EXPECT_FALSE(isFloorBlocked(QStringLiteral("pos.operate"), role)) << row.key;
  }
}

TEST(RoleFloor, SuggestsTheLeastPrivilegedBaseThatFits) {
  // Two permissions with a floor and one without, so the blocked list must leave out pos.operate.
  const QSet<QString> mixed{QStringLiteral("settings.manage"), QStringLiteral("sales.refund"),
                            QStringLiteral("pos.operate")};
  // A QSet has no fixed iteration order, so the order expected here has to be set by
  // floorBlockedKeys itself.
  EXPECT_EQ(floorBlockedKeys(QStringLiteral("cashier"), mixed), permList({"sales.refund", "settings.manage"}));
  // The suggested base must satisfy all the blocked permissions together. Supervisor is enough for
  // sales.refund alone, as the next check shows, but settings.manage raises the suggestion to
  // admin.
  EXPECT_EQ(suggestedFloorBase(QStringLiteral("cashier"), mixed), QStringLiteral("admin"));

  EXPECT_EQ(suggestedFloorBase(QStringLiteral("cashier"), {QStringLiteral("sales.refund")}),
            QStringLiteral("supervisor"));
  // The floor of compliance.view is owner, admin and pharmacist, and the least privileged of them
  // is suggested.
  EXPECT_EQ(suggestedFloorBase(QStringLiteral("viewer"), {QStringLiteral("compliance.view")}),
            QStringLiteral("pharmacist"));
  // The role itself is skipped even where it would fit the order.
  EXPECT_EQ(suggestedFloorBase(QStringLiteral("regional_manager"), {QStringLiteral("sales.refund")}),
            QStringLiteral("supervisor"));

  // Nothing blocked: no suggestion.
  EXPECT_TRUE(floorBlockedKeys(QStringLiteral("admin"), mixed).isEmpty());
  // An admin is inside both floors, so there is no value at all, rather than the same role
  // suggested again.
  EXPECT_FALSE(suggestedFloorBase(QStringLiteral("admin"), mixed));
  EXPECT_FALSE(suggestedFloorBase(QStringLiteral("cashier"), {QStringLiteral("pos.operate")}));
  // An unknown base role is blocked wherever there is a floor.
  EXPECT_EQ(suggestedFloorBase(QStringLiteral("janitor"), {QStringLiteral("themes.manage")}), QStringLiteral("admin"));
}

TEST(PermissionTables, EveryEntryHasBothLanguages) {
  QSet<QString> keys;
  for (const PermissionLabelRow &row : kPermissionLabels) {
    EXPECT_FALSE(row.en.empty()) << row.key;
    // Equal texts would mean that the Bengali column merely repeats the English one.
    EXPECT_NE(row.bn, row.en) << row.key;
    keys.insert(QString::fromUtf8(row.key.data(), qsizetype(row.key.size())));
  }
  // Inserting a repeated key does not grow the set, so equal sizes prove that the keys are unique.
  EXPECT_EQ(keys.size(), qsizetype(kPermissionLabels.size()));
  // Every floor and every replacement label is about a known key.
  for (const PermissionRoleFloorRow &row : kPermissionRoleFloors) {
    // A mistyped key in the floor table would match no real permission and leave the intended one
    // without its floor; this check exposes it.
    EXPECT_TRUE(keys.contains(QString::fromUtf8(row.key.data(), qsizetype(row.key.size())))) << row.key;
  }
  for (const PermissionLabelRow &row : kNonViraroziPermissionLabels) {
    EXPECT_TRUE(keys.contains(QString::fromUtf8(row.key.data(), qsizetype(row.key.size())))) << row.key;
  }
}

}  // namespace tavro::permission_explanations_test
