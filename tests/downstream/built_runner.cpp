// A runner that the downstream project builds itself, for the POST_BUILD listing: it hands its
// arguments to the runner named at build time.
#include <unistd.h>

int main(int, char** argv) {
  ::execv(DOWNSTREAM_RUNNER, argv);
  return 127;
}
