// SPDX-License-Identifier: BSD-3-Clause
// Pseudo-random numbers: the multiplicative congruential generator
// x(i+1) = 13**13 * x(i) mod 2**60, computed exactly on four 15-bit digits
// and produced in batches of 63.  The state lives as long as the library is
// loaded and is never reseeded.
#include <cstdint>

#include "orven/services.hpp"
#include "orven/detail/services.hpp"

namespace orven {
namespace {

struct Digits {
    std::int32_t d[4];
};

// A = 13**13 and B = A**63 mod 2**60, lowest digit first.
constexpr Digits kA{{17917, 13895, 19930, 8}};
constexpr Digits kB{{85, 3703, 6070, 6822}};
constexpr Digits kX0{{6698, 7535, 26792, 30140}};

// x * m mod 2**60 in base-2**15 digits: every product and sum fits in 32 bits.
Digits multiply(const Digits& x, const Digits& m) {
    Digits r;
    std::int32_t t = x.d[0] * m.d[0];
    r.d[0] = t & 32767;
    std::int32_t carry = t >> 15;
    t = x.d[0] * m.d[1] + x.d[1] * m.d[0] + carry;
    r.d[1] = t & 32767;
    carry = t >> 15;
    t = x.d[0] * m.d[2] + x.d[1] * m.d[1] + x.d[2] * m.d[0] + carry;
    r.d[2] = t & 32767;
    carry = t >> 15;
    t = x.d[0] * m.d[3] + x.d[1] * m.d[2] + x.d[2] * m.d[1] + x.d[3] * m.d[0] + carry;
    r.d[3] = t & 32767;
    return r;
}

// Slots 0..63 (slot 0 the seed), the output buffer and its position.
Digits g_slot[64];
double g_buffer[64];
int g_kv = 0;
double g_onem = 0.0;
bool g_first_caf = true, g_first_caz = true, g_first_cay = true;

}  // namespace

// G05CAY: refills the buffer with the next 63 numbers; REINIT (or the first
// call) rebuilds the slots x0*A**j from slot 0 instead of advancing them by
// one batch.
void G05CAY(bool REINIT) {
    if (g_first_cay || REINIT) {
        g_first_cay = false;
        g_onem = 1.0 - X02AJF();
        for (int j = 0; j < 63; ++j) g_slot[j + 1] = multiply(g_slot[j], kA);
    } else {
        for (int j = 1; j <= 63; ++j) g_slot[j] = multiply(g_slot[j], kB);
    }
    constexpr double two_m60 = 0x1p-60, two_m30 = 0x1p-30;
    for (int j = 1; j <= 63; ++j) {
        const Digits& s = g_slot[j];
        const double u = (s.d[0] + s.d[1] * 32768.0) * two_m60 + (s.d[2] + s.d[3] * 32768.0) * two_m30;
        g_buffer[j] = u >= g_onem ? g_onem : u;
    }
    g_kv = 0;
}

// G05CAZ: sets up the generator on its own first call; clears FLAG.
void G05CAZ(bool& FLAG) {
    if (g_first_caz) {
        g_slot[0] = kX0;
        g_first_caz = false;
        G05CAY(true);
    }
    FLAG = false;
}

// G05CAF: the next number of the sequence, in (0, 1 - X02AJF]; X is ignored.
double G05CAF(double /*X*/) {
    if (g_first_caf) G05CAZ(g_first_caf);
    if (g_kv >= 63) G05CAY(false);
    ++g_kv;
    return g_buffer[g_kv];
}

}  // namespace orven
