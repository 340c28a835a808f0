// SPDX-License-Identifier: BSD-3-Clause
#include "entry.hpp"

#include <cstring>
#include <new>
#include <string>

#include "gateways/stages.hpp"
#include "gateways/table.hpp"
#include "marshal/marshal.hpp"
#include "orven/services.hpp"

namespace orvenf {
namespace {

constexpr int kNameLength = 31;

void dispatch(int nlhs, Array* plhs, int nrhs, const Array* prhs) {
    stages::mark(stages::Entry);
    if (nrhs < 1) ZERROR("A routine name is required: [results] = orvenf('name', arguments)");
    char rname[kNameLength];
    // Blank-filling the buffer first means any part ZGETS leaves unwritten reads as blanks when
    // the length is taken over all kNameLength characters.
    std::memset(rname, ' ', kNameLength);
    ZGETS(prhs[0], rname, kNameLength);
    // The gateway sees only the arguments after the routine name, so the count drops by one here
    // and prhs is passed from its second element.
    nrhs -= 1;
    const std::string_view name(rname, ZLEN(std::string_view(rname, kNameLength)));
    // The first table entry whose name matches exactly is run; with no match the loop ends and the
    // call is refused.
    for (const RoutineEntry& e : routine_table()) {
        if (name != e.name) continue;
        stages::mark(stages::Dispatch);
        run_gateway(*e.gateway, nlhs, plhs, nrhs, prhs + 1);
        return;
    }
    ZERROR("Routine not found.");
}

}  // namespace

std::optional<std::string> entry(Host& h, int nlhs, Array* plhs, int nrhs, const Array* prhs) {
    std::string message;
    {
        HostScope scope(h);
        try {
            dispatch(nlhs, plhs, nrhs, prhs);
            return std::nullopt;
        } catch (const CallError& e) {
            message = e.text;
        } catch (const orven::HardFailure& e) {
            message = e.what();
        } catch (const std::bad_alloc&) {
            message = "out of memory";
        } catch (const std::exception& e) {
            message = std::string("internal error: ") + e.what();
        } catch (...) {
            message = "the call was interrupted";
        }
    }
    return message;
}

}  // namespace orvenf
