// The request by which a run in isolation tells a child process of its own executable which one
// case to run: the value of one environment variable, private to the runner. The child runs the
// case with the command line the run was given, so it reads the same options.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::runner {

struct IsolatedCaseRequest {
  int record_fd = -1;        // where the child writes its outcome record
  std::size_t index = 0;     // the case's position in the catalogue
  std::string name;          // its name, which must be the one at `index`
  bool hint_offered = true;  // whether its failure report may carry the hint line
};

std::string encode_isolated_case_request(const IsolatedCaseRequest& request);

// None for a value that is not exactly such a request.
std::optional<IsolatedCaseRequest> decode_isolated_case_request(std::string_view value);

}  // namespace vesk::runner
