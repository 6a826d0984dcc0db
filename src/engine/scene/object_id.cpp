/*
 * Counts object numbers upwards from one counter kept for the whole run.
 */
#include "engine/scene/object_id.h"

namespace eng {

ObjectId NewObjectId() {
  static ObjectId next = kFirstObjectId;
  return next++;
}

}  // namespace eng
