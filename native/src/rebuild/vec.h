// Small vector helpers over the document's points (model::Vec3) and the bridge's (occt::Vec3): the
// bridge's arithmetic (bridge/vec.h) and the conversions between the two.
#pragma once

#include "bridge/vec.h"
#include "model/values.h"

namespace rebuild {

using occt::vec::operator+;
using occt::vec::operator-;
using occt::vec::operator*;
using occt::vec::cross;
using occt::vec::dot;
using occt::vec::length;
using occt::vec::normalized;

inline occt::Vec3 to_occt(const model::Vec3& v) { return {v[0], v[1], v[2]}; }
inline model::Vec3 to_model(const occt::Vec3& v) { return {v.x, v.y, v.z}; }

}  // namespace rebuild
