#pragma once

#include <sys/types.h>

#include <string>

namespace test {

// A virtual X server of its own, stopped with its owner. The server picks a free display itself
// and names it (-displayfd): tests that run side by side never race for one display number, as
// probing for a free number and then starting a server on it does.
class VirtualDisplay {
 public:
  VirtualDisplay() = default;
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  ~VirtualDisplay() { Stop(); }

  // False when no server could be started (none installed, or it did not answer in 10 s).
  bool Start(const char* screen = "720x1280x24");
  void Stop();
  // The display's name, as DISPLAY takes it (":N"); empty until started.
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

bool HaveXvfb();

}  // namespace test
