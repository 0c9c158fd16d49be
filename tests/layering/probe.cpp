// Compiled with one library's view of the headers: builds when that library may see the header
// named by VESK_PROBE_HEADER, fails when the layers keep it out.
#include VESK_PROBE_HEADER
