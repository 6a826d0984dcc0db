/*
 * Runs the checks in a fixed order over one content, handing the same report to each in turn.
 */
#include "validator/validator.h"

#include "validator/checks.h"

namespace validator {

Report Validate(const Content& content) {
  Report report;
  CheckLoading(content, report);
  CheckLevel(content, report);
  CheckRooms(content, report);
  CheckSceneObjects(content, report);
  CheckBears(content, report);
  CheckOverlay(content, report);
  CheckAssets(content, report);
  CheckTexts(content, report);
  CheckNames(content, report);
  CheckFields(content, report);
  return report;
}

// The content is a local that ends with this call; only the report outlives it.
Report Validate(const std::filesystem::path& resourceFolder) {
  Content content(resourceFolder);
  return Validate(content);
}

}  // namespace validator
