// The content validator: checks a resource folder against every naming rule
// the game's code relies on and reports each failure with its file, node and
// rule. Warnings mark what is not authored yet or departs from the world's
// plan without breaking the game.
#pragma once

#include <filesystem>

#include "validator/content.h"
#include "validator/report.h"

namespace validator {

Report Validate(const Content& content);
Report Validate(const std::filesystem::path& resourceFolder);

}  // namespace validator
