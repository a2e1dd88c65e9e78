/*
 * Runs a program with its stdout and stderr on pipes and turns its end into a result or an error.
 * Run makes the pipes and the child, Drain reads until both pipes are at their end, and only then
 * is the child waited for. ExecuteCommand reduces such a run to its text.
 */
#include "editor/tools/Command.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace game {

namespace {

// Both pipes are read together so that a program filling one while the other waits cannot block.
void Drain(int outFd, int errFd, std::string& out) {
  std::array<pollfd, 2> fds{pollfd{outFd, POLLIN, 0}, pollfd{errFd, POLLIN, 0}};
  std::array<char, 4096> buf{};
  int open = 2;
  while (open > 0) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      const ssize_t n = read(fds[i].fd, buf.data(), buf.size());
      if (n > 0) {
        if (i == 0) out.append(buf.data(), static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        // poll skips a negative descriptor, so a finished pipe keeps its slot and the index still
        // tells output from errors.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& p : fds) {
    if (p.fd >= 0) close(p.fd);
  }
}

}  // namespace

engine::Result<Command::Finished> Command::Run(const std::string& program, const std::vector<std::string>& args) {
  if (program.empty()) return engine::Error{"no program to run"};
  std::array<int, 2> outPipe{-1, -1};
  std::array<int, 2> errPipe{-1, -1};
  // Close-on-exec keeps the original pipe ends out of the child; the copies that dup2 makes do not
  // carry the flag.
  if (pipe2(outPipe.data(), O_CLOEXEC) != 0) return engine::Error{"cannot make a pipe"};
  if (pipe2(errPipe.data(), O_CLOEXEC) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return engine::Error{"cannot make a pipe"};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

  std::vector<std::string> argvText;
  argvText.reserve(args.size() + 1);
  argvText.push_back(program);
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers are taken once argvText is complete, since a later insertion could move the
  // strings.
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds a write end, the pipe never reports its end and Drain would wait for
  // ever.
  close(outPipe[1]);
  close(errPipe[1]);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (spawned != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    return engine::Error{"cannot start " + program + ": " + std::strerror(spawned)};
  }
  Finished finished;
  // Reading comes before waiting: a child blocked on a full pipe would not exit.
  Drain(outPipe[0], errPipe[0], finished.output);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return engine::Error{"lost " + program};
  }
  if (!WIFEXITED(status)) return engine::Error{program + " did not end by itself"};
  finished.exitCode = WEXITSTATUS(status);
  return finished;
}

std::string Command::ExecuteCommand(const std::string& program, const std::vector<std::string>& args) {
  auto finished = Run(program, args);
  // A successful run that prints nothing also gives "", so callers cannot tell it from a failure.
  if (!finished || finished->exitCode != 0) return {};
  return finished->output;
}

}  // namespace game
