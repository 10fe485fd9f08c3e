// Fuzzes the readers of JSON that comes from outside the process: the parser every answer, frame and stored
// text goes through, the live channel's frame reader and the strict column decoders. Aborts on a crash, on a
// value nested deeper than the cap, or on a value that does not survive a copy and a round trip through its
// text. Inputs up to the live channel's frame size are taken, so a frame nested 100,000 deep reaches them.
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/realtime/realtime_event.h"
#include "tavrolinde_shared/src/utils/json_depth.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace {

#define JSON_FUZZ_CHECK(condition)                                                                  \
  do {                                                                                              \
    if (!(condition)) {                                                                             \
      std::fprintf(stderr, "outside_json_fuzz: check failed: %s (line %d)\n", #condition, __LINE__); \
      std::abort();                                                                                 \
    }                                                                                               \
  } while (false)

// The deepest nesting of arrays and objects in the value, walked with a stack of its own.
int jsonFuzzDepth(const tavro::Json &value) {
  int deepest = 0;
  std::vector<std::pair<const tavro::Json *, int>> pending{{&value, 0}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (!node->is_structured()) continue;
    if (depth + 1 > deepest) deepest = depth + 1;
    for (const tavro::Json &child : *node) pending.emplace_back(&child, depth + 1);
  }
  return deepest;
}

void jsonFuzzParse(const QByteArray &bytes) {
  const std::optional<tavro::Json> parsed = tavro::parseJson(bytes);
  if (!parsed) return;
  JSON_FUZZ_CHECK(tavro::jsonDepthWithinLimit(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
  JSON_FUZZ_CHECK(jsonFuzzDepth(*parsed) <= tavro::kMaxJsonDepth);
  const tavro::Json copy = *parsed;
  const std::optional<tavro::Json> again = tavro::parseJson(tavro::dumpJsonBytes(copy));
  JSON_FUZZ_CHECK(again.has_value() && *again == *parsed);
}

void jsonFuzzFrame(const QString &text) {
  const std::optional<tavro::RealtimeFrame> frame = tavro::RealtimeFrame::parse(text);
  if (!frame) return;
  for (const tavro::RealtimeEvent &event : frame->events) {
    JSON_FUZZ_CHECK(!event.viraroziId().isEmpty());
    JSON_FUZZ_CHECK(event.payload().is_object());
    const tavro::RealtimeEvent copy = event;  // events are copied to every listener
    JSON_FUZZ_CHECK(copy.payload() == event.payload());
  }
}

void jsonFuzzColumns(const QString &text) {
  try {
    JSON_FUZZ_CHECK(tavro::decodeJsonMap(text).is_object());
  } catch (const tavro::JsonFormatError &) {
  }
  try {
    JSON_FUZZ_CHECK(tavro::decodeJsonList(text).is_array());
  } catch (const tavro::JsonFormatError &) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 256 * 1024) return 0;
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  jsonFuzzParse(bytes);
  const QString text = QString::fromUtf8(bytes);
  jsonFuzzFrame(text);
  jsonFuzzColumns(text);
  return 0;
}
