// SPDX-License-Identifier: BSD-3-Clause
// Where the time of a call goes: the steps of a call of the module, timed
// one after the other when the module is built with ORVENF_CALL_STAGES
// (cmake -DORVENF_CALL_STAGES=ON, for the call-cost benchmark).  In the
// normal build every mark is empty and costs nothing.
#pragma once

#include <cstdint>

namespace orvenf::stages {

// The steps in the order a call takes them; each mark charges the time
// since the previous mark to its step.
enum Stage : int {
    Entry,        // from the module's entry to the dispatch (host set up)
    Dispatch,     // the routine name read and looked up
    Checks,       // counts, shapes, early integers, dimensions, sizes, early needs
    Allocation,   // the memory check, the workspace and results made early
    Conversions,  // every other argument into its workspace, the late needs
    Results,      // the results made (when they could not be made early)
    Routine,      // the library routine
    CopyOut,      // the results filled and handed over
    Exit,         // from the gateway's return to the module's return
    kStages
};

#ifdef ORVENF_CALL_STAGES
// The clock is started at the module's entry; mark(s) charges the time
// since the last mark to s.
void start();
void mark(Stage s);
// The seconds charged to each step since the last take, and the calls
// counted; the totals start again from zero.
void take(double seconds[kStages], std::int64_t& calls);
#else
inline void start() {}
inline void mark(Stage) {}
#endif

}  // namespace orvenf::stages
