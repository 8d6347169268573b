// benchtimer: runs one command and appends "wall cpu peak" to a file: the seconds
// from its start as a process to its end, the seconds of processor time it
// used (user and system), and its largest resident set in KB.
//
//   benchtimer REPORT OUTPUT COMMAND [ARG...]
//
// OUTPUT becomes the command's standard output ("-" keeps the timer's own,
// a terminal say). The command is started with posix_spawn and reaped with
// wait4, so that only its own start counts: timing it through a shell and
// GNU time counted their starts as well, some milliseconds that are most of
// what a small run takes. It exits with the command's status.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

extern char** environ;

namespace {

double seconds(const timespec& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9; }
double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: benchtimer REPORT OUTPUT COMMAND [ARG...]\n");
    return 2;
  }
  const char* report = argv[1];
  const char* output = argv[2];
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (std::strcmp(output, "-") != 0) {
    posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  timespec start{};
  timespec end{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[3], &actions, nullptr, argv + 3, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    std::fprintf(stderr, "benchtimer: cannot run %s: %s\n", argv[3], std::strerror(failed));
    return 127;
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("benchtimer: wait4");
      return 2;
    }
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  FILE* out = std::fopen(report, "a");
  if (out == nullptr) {
    std::perror(report);
    return 2;
  }
  std::fprintf(out, "%.5f %.5f %ld\n", seconds(end) - seconds(start), seconds(usage.ru_utime) + seconds(usage.ru_stime),
               usage.ru_maxrss);
  if (std::fclose(out) != 0) return 2;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
