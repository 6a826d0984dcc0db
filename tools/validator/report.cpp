/*
 * Collects findings in the order they are added and turns each into one line of text, with the
 * severity spelled out for warnings only.
 */
#include "validator/report.h"

#include <algorithm>

namespace validator {

void Report::Add(Severity severity, Location where, std::string rule, std::string message) {
  // Filled in before storing, so a printed line keeps its file and node parts even when neither
  // applies.
  if (where.file.empty()) where.file = "-";
  if (where.node.empty()) where.node = "-";
  findings_.push_back({severity, std::move(where), std::move(rule), std::move(message)});
}

std::size_t Report::Count(Severity severity) const {
  return static_cast<std::size_t>(std::count_if(findings_.begin(), findings_.end(),
                                                [&](const Finding& f) { return f.severity == severity; }));
}

std::string FormatFinding(const Finding& f) {
  return f.where.file + ": " + f.where.node + ": " + f.rule + ": " +
         (f.severity == Severity::Warning ? "warning: " : "") + f.message;
}

}  // namespace validator
