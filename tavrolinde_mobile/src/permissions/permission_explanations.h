// The permission vocabulary and the reading of the server's permission refusals.
//
// Permissions are dotted keys ("sales.refund") that a role grants. Every role also has a base role, and a
// few permissions can only ever work on certain base roles, whatever a custom role ticks: the role floor.
// When the server refuses with "forbidden" it says, in the details (or, from older servers, only in the
// message), which permission or base roles were missing; describeForbidden reads that into a ForbiddenInfo,
// and the label functions name keys and roles in English and Bengali. Everything here is a constant table
// or a function of its arguments.
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <string_view>

#include "tavrolinde_shared/src/utils/json_read.h"

namespace tavro {

enum class ForbiddenReason { missingPermission, roleFloor, unknown };

struct ForbiddenInfo {
  ForbiddenReason reason = ForbiddenReason::unknown;
  // The one permission that was missing.
  std::optional<QString> requiredPermission;
  // Any one of these would have done.
  QStringList requiredAnyOf;
  // Base-role keys the action requires.
  QStringList requiredRoles;
  // Base-role key of the refused user.
  std::optional<QString> actorRole;

  // Reason unknown, both lists empty, no permission and no role.
  static ForbiddenInfo unknownInfo() { return ForbiddenInfo{}; }

  bool operator==(const ForbiddenInfo &other) const = default;
};

struct PermissionRoleFloor {
  // The base roles allowed to hold the permission, in table order.
  QStringList roles;
  // Whether the floor concerns one named feature of the permission rather than the whole of it.
  bool featureScoped = false;
  QString featureEn;  // only when featureScoped
  QString featureBn;

  bool operator==(const PermissionRoleFloor &other) const = default;
};

// Table rows. Texts are UTF-8.
struct PermissionLabelRow {
  std::string_view key;
  std::string_view en;
  std::string_view bn;
};

struct RoleLabelRow {
  std::string_view key;
  std::string_view en;
  std::string_view bn;
};

struct PermissionRoleFloorRow {
  std::string_view key;
  std::array<std::string_view, 4> roles;  // the first roleCount are used
  int roleCount;
  std::string_view featureEn;  // empty: the floor covers the whole permission
  std::string_view featureBn;
};

inline constexpr std::array<PermissionLabelRow, 23> kPermissionLabels{{
    {"pos.operate", "Use the point of sale", "পয়েন্ট অব সেল ব্যবহার"},
    {"sales.view", "See sales history", "বিক্রয় ইতিহাস দেখা"},
    {"sales.void", "Void (cancel) a sale", "বিক্রয় বাতিল করা"},
    {"sales.refund", "Refund a sale", "বিক্রয় ফেরত দেওয়া"},
    {"inventory.view", "See inventory & stock", "ইনভেন্টরি ও স্টক দেখা"},
    {"inventory.manage", "Add & edit products and stock", "পণ্য ও স্টক যোগ/সম্পাদনা"},
    {"purchasing.view", "See suppliers & purchase orders", "সরবরাহকারী ও ক্রয় অর্ডার দেখা"},
    {"purchasing.manage", "Create & receive purchase orders", "ক্রয় অর্ডার তৈরি ও গ্রহণ"},
    {"purchasing.approve", "Approve large purchase orders", "বড় ক্রয় অর্ডার অনুমোদন"},
    {"customers.view", "See customers", "গ্রাহক দেখা"},
    {"customers.manage", "Add & edit customers", "গ্রাহক যোগ ও সম্পাদনা"},
    {"prescriptions.view", "See prescriptions", "প্রেসক্রিপশন দেখা"},
    {"prescriptions.manage", "Approve & dispense prescriptions", "প্রেসক্রিপশন অনুমোদন ও বিতরণ"},
    {"compliance.view", "See compliance & licences", "কমপ্লায়েন্স ও লাইসেন্স দেখা"},
    {"imei.check", "Run IMEI checks", "আইএমইআই চেক চালানো"},
    {"reports.view", "See reports & financials", "রিপোর্ট ও আর্থিক তথ্য দেখা"},
    {"staff.view", "See the staff list", "কর্মী তালিকা দেখা"},
    {"staff.manage", "Invite, edit & remove staff", "কর্মী আমন্ত্রণ, সম্পাদনা ও অপসারণ"},
    {"roles.manage", "Create & edit roles", "রোল তৈরি ও সম্পাদনা"},
    {"branches.manage", "Add & edit branches", "শাখা যোগ ও সম্পাদনা"},
    {"devices.manage", "Pair & manage devices", "ডিভাইস পেয়ার ও ব্যবস্থাপনা"},
    {"settings.manage", "Change pharmacy settings", "ফার্মেসি সেটিংস পরিবর্তন"},
    {"themes.manage", "Change how your website looks", "ওয়েবসাইটের চেহারা পরিবর্তন"},
}};

// The labels that replace the ones above outside pharmacies.
inline constexpr std::array<PermissionLabelRow, 2> kNonViraroziPermissionLabels{{
    {"compliance.view", "See activity & audit log", "অ্যাক্টিভিটি ও অডিট লগ দেখা"},
    {"settings.manage", "Change business settings", "ব্যবসার সেটিংস পরিবর্তন"},
}};

inline constexpr std::array<RoleLabelRow, 7> kRoleLabels{{
    {"owner", "Owner", "মালিক"},
    {"admin", "Admin", "অ্যাডমিন"},
    {"regional_manager", "Regional Manager", "আঞ্চলিক ম্যানেজার"},
    {"pharmacist", "Pharmacist", "ফার্মাসিস্ট"},
    {"supervisor", "Supervisor", "সুপারভাইজার"},
    {"cashier", "Cashier", "ক্যাশিয়ার"},
    {"viewer", "Viewer", "ভিউয়ার"},
}};

// Permissions not listed have no floor.
inline constexpr std::array<PermissionRoleFloorRow, 8> kPermissionRoleFloors{{
    {"sales.refund", {"owner", "admin", "pharmacist", "supervisor"}, 4, {}, {}},
    {"compliance.view", {"owner", "admin", "pharmacist"}, 3, {}, {}},
    {"inventory.manage", {"owner", "admin"}, 2, "Bulk price editing", "একসাথে দাম পরিবর্তন"},
    {"staff.manage", {"owner", "admin"}, 2, {}, {}},
    {"roles.manage", {"owner", "admin"}, 2, {}, {}},
    {"branches.manage", {"owner", "admin"}, 2, {}, {}},
    {"settings.manage", {"owner", "admin"}, 2, {}, {}},
    {"themes.manage", {"owner", "admin"}, 2, {}, {}},
}};

// From the least to the most privileged; the owner is never suggested.
inline constexpr std::array<std::string_view, 6> kFloorSuggestionOrder{"viewer",     "cashier",          "supervisor",
                                                                       "pharmacist", "regional_manager", "admin"};

// The permission's name; outside a pharmacy a few permissions read differently. An unknown key comes back
// as it is.
QString permissionLabel(const QString &key, bool bn, bool pharmacy);

// The base role's name, the one name each role has on every page (the shop's "manager" included). Outside a
// pharmacy the pharmacist role is the shop's salesperson: "Salesman" at a vehicle dealer, "Staff" elsewhere.
// An unknown key comes back as it is.
QString roleLabel(const QString &roleKey, bool bn, bool motors, bool pharmacy);

std::optional<PermissionRoleFloor> roleFloorFor(const QString &key);

// True when the permission has a floor that leaves the base role out.
bool isFloorBlocked(const QString &key, const QString &roleKey);

// The keys whose floor leaves the base role out, in ascending text order.
QStringList floorBlockedKeys(const QString &roleKey, const QSet<QString> &keys);

// The least privileged other base role on which every blocked key would work; none when nothing is
// blocked or no role qualifies.
std::optional<QString> suggestedFloorBase(const QString &roleKey, const QSet<QString> &keys);

// The refusal's required roles, else the floor of its required permission, else nothing.
QStringList resolveRequiredRoles(const ForbiddenInfo &info);

// Reads a refusal: the details when they name a reason, roles or permissions; otherwise the server's
// refusal sentences in the message. List elements that are not texts are skipped, and a list field that
// is not a list counts as empty. Never fails.
ForbiddenInfo describeForbidden(const std::optional<Json> &details, const std::optional<QString> &message);

}  // namespace tavro
