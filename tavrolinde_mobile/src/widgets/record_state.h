// What stands where a record's body goes, in a header of its own: the meta-object reads it (the page reports the
// state it shows by name), and the tool that writes the meta-object cannot read the state headers' templates.
#pragma once

#include <QObject>

namespace tavro {

// A namespace's meta-object can be declared only once, hence one of its own.
namespace record_states {
Q_NAMESPACE
enum class RecordState { loading, failed, notFound, shown };
Q_ENUM_NS(RecordState)
}  // namespace record_states
using record_states::RecordState;

}  // namespace tavro
