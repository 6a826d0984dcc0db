// nw_validate: checks a built resource folder. Prints one line per finding,
// "FILE: NODE-PATH: RULE: message", and exits 1 when anything fails.
#include <cstdio>
#include <filesystem>
#include <string>

#include "validator/validator.h"

// Returns 0 when there is no failure, 1 when there is at least one and 2 when checking could not
// start, so warnings alone leave the result at 0.
int main(int argc, char** argv) {
  bool warnings = true;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--no-warnings")
      warnings = false;
    else if (folder.empty() && !arg.starts_with("-"))
      folder = arg;
    else
      folder.clear(), i = argc;
  }
  // Bad arguments end up here too: a second folder or an unknown option clears the name and ends
  // the loop, so the first folder is not checked by mistake.
  if (folder.empty()) {
    std::fprintf(stderr, "usage: nw_validate [--no-warnings] RESOURCE_FOLDER\n");
    return 2;
  }
  if (!std::filesystem::is_directory(folder)) {
    std::fprintf(stderr, "nw_validate: %s is not a folder\n", folder.c_str());
    return 2;
  }
  const validator::Report report = validator::Validate(std::filesystem::path(folder));
  // --no-warnings hides lines only, and the summary below still counts the warnings. Findings go
  // to stdout, the summary to stderr.
  for (const validator::Finding& f : report.Findings())
    if (warnings || f.severity == validator::Severity::Failure)
      std::printf("%s\n", validator::FormatFinding(f).c_str());
  const std::size_t failures = report.Count(validator::Severity::Failure);
  std::fprintf(stderr, "nw_validate: %zu failure%s, %zu warning%s in %s\n", failures,
               failures == 1 ? "" : "s", report.Count(validator::Severity::Warning),
               report.Count(validator::Severity::Warning) == 1 ? "" : "s", folder.c_str());
  return failures == 0 ? 0 : 1;
}
