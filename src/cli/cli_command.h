#pragma once
// What the commands of quillon-cli share, for a command kept in a file of its own: the
// exit statuses and the error that ends a command with one, its parsed arguments, the
// texts its row in the table of commands names, and reading projects and printing.
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "project/nit_project.h"

namespace quillon::cli {

enum ExitCode { kDone = 0, kFailed = 1, kUsage = 2, kFileError = 3, kUnconfirmed = 4 };

// Ends the command with an exit status; an empty text prints nothing (the core has
// already said why).
class CliError : public std::runtime_error {
 public:
  CliError(ExitCode code, const std::string& text) : std::runtime_error(text), code_(code) {}
  ExitCode Code() const { return code_; }

 private:
  ExitCode code_;
};

[[noreturn]] inline void Usage(const std::string& text) { throw CliError(kUsage, text); }

struct Args {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;  // a flag's value is empty
  bool help = false;                           // -h or --help: the command's help instead of the command

  std::optional<std::string> Option(const std::string& name) const {
    auto it = options.find(name);
    return it == options.end() ? std::nullopt : std::optional(it->second);
  }
  // An option the command requires; parsing has made sure it is there.
  const std::string& Value(const std::string& name) const { return options.at(name); }
  bool Flag(const std::string& name) const { return options.count(name) != 0; }
};

// A text of the table of commands, from the message table of the file that holds the
// command: any id for which that file declares `const char* CliMessageText(Id)`.
struct CliText {
  const char* (*text)(int id) = nullptr;
  int id = 0;

  CliText() = default;
  template <class Id>
    requires requires(Id i) { CliMessageText(i); }
  CliText(Id i)  // implicit: the table's rows name the ids themselves
      : text([](int n) { return CliMessageText(static_cast<Id>(n)); }), id(static_cast<int>(i)) {}

  explicit operator bool() const { return text != nullptr; }
  const char* operator()() const { return text(id); }
};

// A project read from a .nip or .json file; CliError with kFileError when it cannot be.
TNitProject LoadProject(const std::filesystem::path& path);
// A project, or the project a capture's NIT imports to (.ts, .bin, .nit, "-"): the
// import's warnings go to standard error. `network` chooses a capture's network; with
// `namesFromIds` set, it says whether services were named after their ids for want of an
// SDT. CliError for a file that cannot be read and a network a project cannot describe.
TNitProject LoadProjectOrCapture(const std::filesystem::path& path, std::optional<uint16_t> network,
                                 bool* namesFromIds = nullptr);
// The value of a command's --network option, if given (decimal or 0x...).
std::optional<uint16_t> NetworkOption(const Args& args);
// All the tool writes to standard output; a write that fails ends the command with
// kFileError.
void Print(const std::string& text);

}  // namespace quillon::cli
