// What the validator found: each finding names the file to fix, the node (a
// path of node names from a scene file's root, or a text key), the rule it
// breaks and a message a content author can act on.
#pragma once

#include <string>
#include <vector>

namespace validator {

enum class Severity { Failure, Warning };

struct Location {
  std::string file;  // relative to the resource folder, e.g. "Scenes/room_1/back.json"
  std::string node;  // e.g. "room_1/back/luk"; "-" when no node applies
};

struct Finding {
  Severity severity = Severity::Failure;
  Location where;
  std::string rule;
  std::string message;
};

class Report {
 public:
  void Add(Severity severity, Location where, std::string rule, std::string message);
  void Fail(Location where, std::string rule, std::string message) {
    Add(Severity::Failure, std::move(where), std::move(rule), std::move(message));
  }
  void Warn(Location where, std::string rule, std::string message) {
    Add(Severity::Warning, std::move(where), std::move(rule), std::move(message));
  }

  const std::vector<Finding>& Findings() const { return findings_; }
  std::size_t Count(Severity severity) const;
  bool Passed() const { return Count(Severity::Failure) == 0; }

 private:
  std::vector<Finding> findings_;
};

// "FILE: NODE-PATH: RULE: message"; a warning's message starts with "warning: ".
std::string FormatFinding(const Finding& finding);

}  // namespace validator
