#pragma once
// The editor's streams as the records of their delivery systems, for tests that look at
// one system's fields.
#include <cstddef>

#include "delivery/cable.h"
#include "delivery/terrestrial.h"
#include "editor/nit_editor.h"

namespace quillon::test {

template <class R>
R& StreamAs(TNitEditor& e, size_t index) {
  return dynamic_cast<R&>(*e.Streams().at(index));
}
template <class R>
const R& StreamAs(const TNitEditor& e, size_t index) {
  return dynamic_cast<const R&>(*e.Streams().at(index));
}

// How many of the editor's streams use the delivery system `kind`.
inline size_t StreamsOf(const TNitEditor& e, TDeliveryKind kind) {
  size_t n = 0;
  for (const auto& s : e.Streams()) n += s->Kind() == kind;
  return n;
}

}  // namespace quillon::test
