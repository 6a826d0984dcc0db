// Identity numbers of live scene objects. They are handed out from
// 9,000,000,000 upwards and never reused, so every number has ten digits and
// starts with 9: a routine name made of a kind name and an owner's number can
// never contain another owner's number, since no number text occurs inside
// another and no kind name ends in a digit that could extend one.
#pragma once

#include <cstdint>

namespace eng {

using ObjectId = std::int64_t;

constexpr ObjectId kFirstObjectId = 9'000'000'000;

ObjectId NewObjectId();

}  // namespace eng
