// What an outbox payload keeps once stored: the seller's identity number and a manager's attestation go.
#include "tavrolinde_mobile/src/db/outbox_redaction.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

TEST(OutboxRedaction, RemovesWhatMustNotStayAndLeavesEverythingElseAlone) {
  struct Case {
    const char *kind;
    const char *given;
    const char *expected;  // null: returned exactly as given
  } cases[] = {
      {"product_unit.receive", R"({"seller_kyc":{"id_number":"199","name":"Karim"},"qty":1})",
       R"({"seller_kyc":{"name":"Karim"},"qty":1})"},
      {"product_unit.receive", R"({"fields":{"seller_kyc":{"id_number":"199"},"imei":"35"}})",
       R"({"fields":{"seller_kyc":{},"imei":"35"}})"},
      // Attestations go from whatever kind carries them.
      {"product_unit.receive", R"({"manager_pin_hash":"h","seller_kyc":{"name":"K"}})", R"({"seller_kyc":{"name":"K"}})"},
      {"sales", R"({"local_id":"s1","override_pin":"4321","override_user_id":"u1"})",
       R"({"local_id":"s1","override_user_id":"u1"})"},
      {"expense.create", R"({"manager_pin_hash":"h","amount":3})", R"({"amount":3})"},
      {"cash_drop.create", R"({"id":"cdr_1","manager_pin_hash":"h","approval":{"by":"u"},"amount_minor":500})",
       R"({"id":"cdr_1","amount_minor":500})"},
      {"cash_drop.reverse", R"({"fields":{"manager_pin_hash":"h","approval":1,"reason":"r"},"id":"cdr_1"})",
       R"({"fields":{"reason":"r"},"id":"cdr_1"})"},
      {"cash_drop.create", R"({"manager_pin_hash":"h","fields":{"seller_kyc":{"id_number":"1"}},"z":0})",
       R"({"fields":{"seller_kyc":{}},"z":0})"},
      // At any depth, and inside a text that holds JSON of its own (an audit entry's diff).
      {"sales", R"({"items":[{"discount":{"manager_pin_hash":"h","pct":5}}],"audit":{"discount":{"manager_pin_hash":"h"}}})",
       R"({"items":[{"discount":{"pct":5}}],"audit":{"discount":{}}})"},
      {"audit_log", R"({"action":"discount_override","diff_json":"{\"manager_pin_hash\":\"h\",\"reason\":\"r\"}"})",
       R"({"action":"discount_override","diff_json":"{\"reason\":\"r\"}"})"},
      {"audit_log", R"({"diff_json":"[{\"pin\":\"4817\"},1]"})", R"({"diff_json":"[{},1]"})"},
      // Bare PINs and the sign-in and pairing secrets go too, wherever they would turn up.
      {"expense.create", R"({"pin":"h","pin_hash":"h","current_pin":"1","manager_pin":"2"})", R"({})"},
      {"device.pair", R"({"token":"t","totp":"123456","turnstile_token":"x","pairing_token":"p","pair_token":"q","n":1})",
       R"({"n":1})"},
      {"user.invite", R"({"fields":{"token":"t","email":"a@b.c"}})", R"({"fields":{"email":"a@b.c"}})"},
      // Other shapes and nothing to remove: the very text given (spacing included).
      {"expense.create", R"({ "pinned" : true, "note" : "pin {not json" })", nullptr},
      {"audit_log", R"({"diff_json":"{\"reason\":\"token\"}"})", nullptr},
      {"product_unit.receive", R"({ "qty" : 1 })", nullptr},
      {"product_unit.receive", R"({"seller_kyc":"199"})", nullptr},
      {"cash_drop.create", R"(["manager_pin_hash"])", nullptr},
      {"cash_drop.create", R"(not json)", nullptr},
      {"cash_drop.create", "", nullptr},
  };
  for (const Case &c : cases) {
    const QString given = QString::fromUtf8(c.given);
    const QString expected = c.expected ? QString::fromUtf8(c.expected) : given;
    EXPECT_EQ(redactOutboxPayloadForPersist(QString::fromUtf8(c.kind), given), expected) << c.kind << " " << c.given;
  }
}

}  // namespace
}  // namespace tavro
