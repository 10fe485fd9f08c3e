// The SMS templates page: one card per kind of customer message (a due reminder, an order or a
// prescription that is ready) showing what the customer receives in Bengali and in English, filled with
// example details. A shop may switch a card to its own wording, write it in either language with buttons
// that drop in the customer's details, see how many SMS parts it takes as it types, and save. Only an
// owner or admin may open it.
#pragma once

#include <QString>

namespace tavro {

namespace sms_templates_screen_detail {

// The card's title: "Due reminder", "Order ready", "Prescription ready"; another key as it stands.
QString templateTitle(const QString &templateKey, bool bn);
// The token's button label; "virarozi_name" reads as the store's name outside pharmacies.
QString tokenLabel(const QString &token, bool bn, bool nonPharmacy);
// The line under an editor: "Empty — …" for an empty text, else the characters and SMS parts.
QString countLine(const QString &text, bool bn);

}  // namespace sms_templates_screen_detail

}  // namespace tavro
