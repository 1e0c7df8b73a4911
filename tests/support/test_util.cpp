/*
 * Implements the shared test helpers. HexToBytes throws on bad input so a malformed literal stops
 * its test. ReadTextFile and WriteTextFile move whole files in binary mode. SamplesDir can be
 * redirected by an environment variable. TempDir makes a unique folder and deletes it recursively.
 */
#include "support/test_util.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace quillon::test {

Bytes HexToBytes(const std::string& hex) {
  Bytes out;
  if (!ParseHexBytes(hex, out)) throw std::invalid_argument("bad hex in test: " + hex);
  return out;
}

std::vector<std::string> DiagnosticTexts(const TDecodeContext& decode) {
  std::vector<std::string> out;
  for (const TDecodeDiagnostic& d : decode.Diagnostics) out.push_back(d.Text);
  return out;
}

std::string ReadTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteTextFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // The stream is checked after the write, so a failed open or a short write both throw.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::filesystem::path SamplesDir() {
  if (const char* env = std::getenv("QUILLON_SAMPLES")) return env;
  // Without QUILLON_SAMPLES the folder is found relative to this source file's own compile-time
  // path.
  return std::filesystem::path(__FILE__).parent_path() / "../data/captures";
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "quillon-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, which is why the string's writable buffer is passed.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace quillon::test
