// SPDX-License-Identifier: BSD-3-Clause
// Machine constants of IEEE double precision and the message units.
#include <bit>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "orven/services.hpp"
#include "orven/detail/services.hpp"

namespace orven {

double X02AJF() { return std::bit_cast<double>(std::uint64_t{0x3CA0040000000020}); }
double X02AMF() { return std::bit_cast<double>(std::uint64_t{0x0010000000000011}); }
double X02AKF() { return X02AMF(); }
int X02BHF() { return 2; }
int X02BJF() { return 53; }
bool X02DAF(double) { return false; }

namespace {
int g_error_unit = 6;
int g_advisory_unit = 6;
std::once_flag g_constants_set;
}  // namespace

void X04AAF(int MODE, int& NOUT) {
    if (MODE == 0)
        NOUT = g_error_unit;
    else if (MODE == 1)
        g_error_unit = NOUT;
}

void X04ABF(int MODE, int& NADV) {
    if (MODE == 0)
        NADV = g_advisory_unit;
    else if (MODE == 1)
        g_advisory_unit = NADV;
}

double MCONST[12] = {};

void X02ZAZ() {
    // The constants are set once, by whichever thread calls first; the
    // others wait for them.
    std::call_once(g_constants_set, [] {
        const bool flush = X02DAF(0.0);
        const int base = X02BHF();
        const int digits = X02BJF();
        const double eps = X02AJF();
        const double rmin = X02AMF();
        const double rmax = 1.0 / rmin;
        MCONST[0] = base;
        MCONST[1] = digits;
        MCONST[2] = eps;
        MCONST[3] = std::sqrt(eps);
        MCONST[4] = rmin;
        MCONST[5] = std::sqrt(rmin);
        MCONST[6] = rmax;
        MCONST[7] = std::sqrt(rmax);
        MCONST[8] = flush ? 1.0 : 0.0;
    });
    // The units are stored only when they changed, so calls on several
    // threads with the units left alone only read the shared table.
    const auto store = [](double& slot, double value) {
        if (slot != value) slot = value;
    };
    int unit = 0;
    X04ABF(0, unit);
    store(MCONST[10], unit);
    store(MCONST[9], 5.0);
    X04AAF(0, unit);
    store(MCONST[11], unit);
}

}  // namespace orven
