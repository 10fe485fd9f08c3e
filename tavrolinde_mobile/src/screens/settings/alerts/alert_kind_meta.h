// The alert kinds this program knows: each kind's label, description, icon and group in English and
// Bengali, the groups in their screen order, the rule that resolves a kind's "auto" default, and which
// kinds a business vertical keeps. The server decides which kinds a workspace has and their channels.
#pragma once

#include "tavrolinde_mobile/src/state/telegram_alerts.h"

#include <QList>
#include <QString>

namespace tavro {

// In this order on screen.
enum class AlertGroup { inventoryOps, salesStorefront, moneyRisk, summaries, vehicles, other };

// "AlertGroup." followed by the value's name.
QString alertGroupText(AlertGroup group);
// Every group, in screen order.
const QList<AlertGroup> &alertGroupsInOrder();

struct AlertGroupMeta {
  QString icon;
  QString titleEn;
  QString titleBn;
};

const AlertGroupMeta &alertGroupMeta(AlertGroup group);

struct AlertKindMeta {
  QString icon;
  AlertGroup group = AlertGroup::other;
  QString labelEn;
  QString labelBn;
  QString descriptionEn;
  QString descriptionBn;
};

// The catalogued kind's record; for any other kind the generic icon, `other`, the wire name as both labels
// and no description.
AlertKindMeta metaForKind(const QString &kind);
// The wire names of the catalogue, in catalogue order.
QStringList catalogedAlertKinds();

// "auto" is Telegram while a chat is linked and SMS otherwise; any other default stands as it is.
QString resolveDefaultChannel(const QString &defaultChannel, bool telegramLinked);

// "Off", "Telegram", "SMS", "Both" (or in Bengali); another value as it stands.
QString alertChannelLabel(bool bn, const QString &channel);
// The four channels a kind can be given, in selector order.
const QStringList &alertChannels();

// Drops the kinds the vertical has no use for, keeping the server's order: the prescription upload outside
// a pharmacy, the expiry warning where stock has no expiry dates, the vehicle kinds outside motors.
QList<AlertPref> alertKindsForVertical(const QList<AlertPref> &kinds, bool nonPharmacy, bool hasExpiry, bool motors);

}  // namespace tavro
