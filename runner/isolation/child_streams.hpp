// The streams of a child process that runs one case: the pipe its outcome record goes on, and
// its standard output and error, which reach the run's pipe as the bytes the case wrote.
#pragma once

#include <optional>

namespace vesk::runner {

// The descriptor of the record pipe that the request names by `number` (the descriptor itself on
// POSIX, the value of the inherited pipe handle on Windows), kept from any process this one
// starts; none when `number` names no pipe: the record goes only to the pipe that the run reads,
// never to a terminal or a file that a hand-made request names.
std::optional<int> take_record_pipe(int number);

// Ties this child's life to the run that started it, with `record_fd` from take_record_pipe:
// where the system can, the child is killed once the run has gone, also when the run was killed
// from outside, and at once when it has gone already. Nothing where the system offers no such
// tie (POSIX alone, Windows): there a run killed from outside leaves its children running.
void end_with_the_run(int record_fd);

// Standard output and error as bytes: no line-end translation (Windows' C runtime adds a carriage
// return before each line feed otherwise); the run that reads them translates nothing either.
void write_standard_streams_as_bytes();

}  // namespace vesk::runner
