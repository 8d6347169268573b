// clockfiles: makes the semaphore and the shared memory that libfaketime
// shares between the processes of one run, under names of their own, for
// the tests' fake clock (tests/fake_clock.sh).
//
//   clockfiles    prints "/NAME /NAME", the value for FAKETIME_SHARED
//
// Left to itself the library names them after the process id, with O_EXCL,
// and stops when a process of the same id left them behind in /dev/shm, as
// every run that is killed does. These names are random and made with O_EXCL
// too, so a name some earlier run left is simply passed over. They are open
// to every user, as a case may run the program as nobody; whoever asked for
// them removes them (/dev/shm/sem.NAME and /dev/shm/NAME) once the run is
// over. The shared memory holds the library's tick counter, 8 bytes, as the
// library makes it.

#include <fcntl.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

int main() {
  umask(0);
  std::random_device seed;
  std::mt19937_64 random(seed());
  const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "/busyhour-clock.";
    for (int i = 0; i < 12; ++i) name += letters[random() % (sizeof letters - 1)];
    sem_t* sem = sem_open(name.c_str(), O_CREAT | O_EXCL, 0666, 1);
    if (sem == SEM_FAILED) {
      if (errno == EEXIST) continue;
      std::fprintf(stderr, "clockfiles: sem_open %s: %s\n", name.c_str(), std::strerror(errno));
      return 1;
    }
    sem_close(sem);
    int fd = shm_open(name.c_str(), O_CREAT | O_EXCL | O_RDWR, 0666);
    if (fd < 0) {
      int error = errno;
      sem_unlink(name.c_str());
      if (error == EEXIST) continue;
      std::fprintf(stderr, "clockfiles: shm_open %s: %s\n", name.c_str(), std::strerror(error));
      return 1;
    }
    if (ftruncate(fd, sizeof(std::uint64_t)) != 0) {
      std::fprintf(stderr, "clockfiles: ftruncate: %s\n", std::strerror(errno));
      close(fd);
      sem_unlink(name.c_str());
      shm_unlink(name.c_str());
      return 1;
    }
    close(fd);
    std::printf("%s %s\n", name.c_str(), name.c_str());
    return 0;
  }
  std::fprintf(stderr, "clockfiles: no free name in /dev/shm\n");
  return 1;
}
