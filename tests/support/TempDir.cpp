/*
 * Makes uniquely named folders that vanish with their owner, and one lasting folder for files to
 * keep.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <random>
#include <stdexcept>
#include <system_error>

namespace test {

TempDir::TempDir() {
  std::random_device rd;
  std::error_code ec;
  auto base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("chipfall-test-" + std::to_string(rd()));
    // False also when the name is already taken, so an existing folder is never adopted; the next
    // attempt draws a new number.
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path ArtifactDir() {
  const char* bin = std::getenv("CHIPFALL_TEST_BIN_DIR");
  std::filesystem::path dir = bin ? std::filesystem::path(bin) / "artifacts" : std::filesystem::path("artifacts");
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

}  // namespace test
