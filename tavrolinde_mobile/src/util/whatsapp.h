// Bangladeshi mobile numbers in their one canonical form, and WhatsApp click-to-chat links built from them
// for customer messages and for the QR code printed on receipts.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace tavro {

// The click-to-chat service's address prefix; the number follows it directly.
inline constexpr const char *kWhatsAppChatLinkBase = "https://wa.me/";

// "8801", an operator digit 3–9 and eight more digits: thirteen ASCII digits. Every character but the
// ASCII digits is dropped first ("+880 1712-345678", "01712-345678"); eleven digits beginning "01" gain the
// country code in place of the 0; anything else must already be thirteen digits beginning "8801".
std::optional<QString> normalizeBdPhone(std::optional<QStringView> phone);

// Whether normalizeBdPhone gives a number.
bool isValidBdPhone(std::optional<QStringView> phone);

// `text` as a URI component: UTF-8, every byte percent-encoded (upper-case hex) except ASCII letters,
// digits and - _ . ! ~ * ' ( ). A lone surrogate is encoded as U+FFFD.
QString encodeUriComponent(QStringView text);

// The chat link to the number with `message` as its prefilled text; nothing when the number does not
// normalise.
std::optional<QString> buildWaMeUrl(std::optional<QStringView> phone, QStringView message);

// The receipt's chat link, for the QR code on a receipt without an online link of its own: to the
// customer's canonical number, or to the bare digits of what was typed (a landline, say), with the text
// "RECEIPT <receipt number> <amount>". The amount goes in as the caller writes it. A blank phone, or one
// with no digit at all, gives nothing.
std::optional<QString> buildReceiptQrUrl(QStringView amount, QStringView receiptNo, std::optional<QStringView> phone);

}  // namespace tavro
