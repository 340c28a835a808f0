// SPDX-License-Identifier: BSD-3-Clause
// Rotation sequences applied to matrices: F06QXF (real), F06VXF (real
// rotations on a complex matrix), F06TXF (complex).
//
// Every pivot/direction combination has the same shape: one column (side
// "R") or row (side "L") of the plane is shared from one rotation to the
// next and is carried in registers, the other is loaded, rotated and stored
// once.  Four patterns cover the six combinations:
//   pivot "V", forward:  carried p (column k), loaded q (k+1); p stored,
//                        q carried on ("swap": the carried line moves);
//   pivot "V", backward: carried q (k+1), loaded p (k); q stored, p carried;
//   pivot "T":           carried p (column K1), loaded q (k+1) stored back;
//   pivot "B":           carried q (column K2), loaded p (k) stored back.
// A rotation with c = 1 and s = 0 is skipped (no arithmetic): it leaves
// its plane exactly as it was, NaNs and signed zeros included.
//
// The right side, which carries the bulk of the work (eigenvector updates),
// runs over blocks of rows held in vector registers: each block goes
// through a chunk of consecutive rotations before the next block is taken.
// Rows are independent, so every element receives exactly the operations of
// the plain loop, in the same order: p' = c*p + s*q, q' = c*q - s*p (which
// rounds exactly as -s*p + c*q, signed zeros included).  The
// vector code is chosen at run time (AVX-512, AVX2 or baseline SSE2); none
// of it contracts a product and a sum into one rounding.
#include <algorithm>
#include <cstring>

#include "orven/detail/isa.hpp"
#include "orven/detail/option.hpp"
#include "orven/matrix.hpp"
#include "orven/rotations.hpp"
#include "partition.hpp"
#include "plane_rotation.hpp"
#include "orven/detail/scalar.hpp"
#include "orven/detail/target.hpp"
#include "thresholds.hpp"

namespace orven {

namespace {

// One rotation of a chunk: the loaded line (column for "R", row for "L",
// 1-based), its (c, s) and whether it is the identity.
struct RotEntry {
    long line;
    double c, s;
    bool id;
};

enum Pattern { kVF, kVB, kT, kB };

// Decodes PIV and DIR; false for an unknown letter.
bool pattern_of(char PIV, char DIR, Pattern& pat, bool& forward) {
    const char piv = detail::option_letter(PIV), dir = detail::option_letter(DIR);
    if (dir != 'F' && dir != 'B') return false;
    forward = dir == 'F';
    if (piv == 'V')
        pat = forward ? kVF : kVB;
    else if (piv == 'T')
        pat = kT;
    else if (piv == 'B')
        pat = kB;
    else
        return false;
    return true;
}

// Line initially carried by a pattern for a chunk starting at rotation k.
long carried_line(Pattern pat, long k, int K1, int K2) {
    switch (pat) {
        case kVF:
            return k;
        case kVB:
            return k + 1;
        case kT:
            return K1;
        default:
            return K2;
    }
}

// Line loaded by rotation k.
long loaded_line(Pattern pat, long k) { return (pat == kVF || pat == kT) ? k + 1 : k; }

// ---------------------------------------------------------------- right side

typedef double v2d __attribute__((vector_size(16)));
typedef double v4d __attribute__((vector_size(32)));
typedef double v8d __attribute__((vector_size(64)));

// Applies the NR rotations of R to a block of U*W rows (W = lanes of V) of
// the columns of A (A points to the block's first row in column 1).
// CARRYP: the carried column is the first of each plane; SWAP: the carried
// column moves to the loaded one after each rotation.  PRE: the loaded
// column of the next rotation is read before this rotation's stores (when
// registers allow), so that the load is off the critical path even where a
// leading dimension of a multiple of 4 KiB makes it look dependent on a
// store to the same page offset.  No rotation stores into the column the
// next one loads, so reading it early changes nothing.
template <class V, int U, bool PRE, bool CARRYP, bool SWAP>
ORVEN_INLINE void right_block(double* a, long lda, long cc, const RotEntry* r, int nr) {
    constexpr int W = sizeof(V) / sizeof(double);
    V carry[U], next[U];
    double* pc = a + (cc - 1) * lda;
    _Pragma("GCC unroll 16") for (int u = 0; u < U; ++u) std::memcpy(&carry[u], pc + u * W, sizeof(V));
    double* px = a + (r[0].line - 1) * lda;
    if constexpr (PRE) {
        _Pragma("GCC unroll 16") for (int u = 0; u < U; ++u) std::memcpy(&next[u], px + u * W, sizeof(V));
    }
    for (int t = 0; t < nr; ++t) {
        V x[U];
        double* const pcur = px;
        if constexpr (PRE) {
            _Pragma("GCC unroll 16") for (int u = 0; u < U; ++u) x[u] = next[u];
            if (t + 1 < nr) {
                px = a + (r[t + 1].line - 1) * lda;
                _Pragma("GCC unroll 16") for (int u = 0; u < U; ++u)
                    std::memcpy(&next[u], px + u * W, sizeof(V));
            }
        } else if (t + 1 < nr) {
            px = a + (r[t + 1].line - 1) * lda;
        }
        if (r[t].id) {
            if (SWAP) {
                _Pragma("GCC unroll 16") for (int u = 0; u < U; ++u) {
                    if constexpr (!PRE) std::memcpy(&x[u], pcur + u * W, sizeof(V));
                    std::memcpy(pc + u * W, &carry[u], sizeof(V));
                    carry[u] = x[u];
                }
                pc = pcur;
            }
            continue;
        }
        V c, s;
        if constexpr (W == 1) {
            c = r[t].c;
            s = r[t].s;
        } else {
            _Pragma("GCC unroll 16") for (int l = 0; l < W; ++l) {
                c[l] = r[t].c;
                s[l] = r[t].s;
            }
        }
        _Pragma("GCC unroll 16") for (int u = 0; u < U; ++u) {
            if constexpr (!PRE) std::memcpy(&x[u], pcur + u * W, sizeof(V));
            const V p = CARRYP ? carry[u] : x[u];
            const V q = CARRYP ? x[u] : carry[u];
            const V np = c * p + s * q;
            const V nq = c * q - s * p;
            if (SWAP) {
                const V out = CARRYP ? np : nq;
                std::memcpy(pc + u * W, &out, sizeof(V));
                carry[u] = CARRYP ? nq : np;
            } else {
                const V out = CARRYP ? nq : np;
                std::memcpy(pcur + u * W, &out, sizeof(V));
                carry[u] = CARRYP ? np : nq;
            }
        }
        if (SWAP) pc = pcur;
    }
    _Pragma("GCC unroll 16") for (int u = 0; u < U; ++u) std::memcpy(pc + u * W, &carry[u], sizeof(V));
}

// Rows i0 .. m-1 (0-based) through blocks of U vectors of V.
template <class V, int U, bool PRE, bool CARRYP, bool SWAP>
ORVEN_INLINE long right_rows(double* a, long lda, long i0, long m, long cc, const RotEntry* r, int nr) {
    constexpr long rows = U * static_cast<long>(sizeof(V) / sizeof(double));
    for (; i0 + rows <= m; i0 += rows) right_block<V, U, PRE, CARRYP, SWAP>(a + i0, lda, cc, r, nr);
    return i0;
}

template <bool CARRYP, bool SWAP>
ORVEN_INLINE void right_tail(double* a, long lda, long i0, long m, long cc, const RotEntry* r, int nr) {
    i0 = right_rows<v2d, 1, true, CARRYP, SWAP>(a, lda, i0, m, cc, r, nr);
    right_rows<double, 1, true, CARRYP, SWAP>(a, lda, i0, m, cc, r, nr);
}

// The kernels of each instruction set: 8 SSE2 registers of rows (16 rows),
// 8 AVX2 registers (32 rows), 8 AVX-512 registers (64 rows), then narrower
// blocks for the last rows.
template <bool CARRYP, bool SWAP>
void right_sse2(double* a, long lda, long m, long cc, const RotEntry* r, int nr) {
    const long i0 = right_rows<v2d, 8, false, CARRYP, SWAP>(a, lda, 0, m, cc, r, nr);
    right_tail<CARRYP, SWAP>(a, lda, i0, m, cc, r, nr);
}

template <bool CARRYP, bool SWAP>
ORVEN_TARGET_AVX2 void right_avx2(double* a, long lda, long m, long cc, const RotEntry* r, int nr) {
    long i0 = right_rows<v4d, 8, false, CARRYP, SWAP>(a, lda, 0, m, cc, r, nr);
    i0 = right_rows<v4d, 2, true, CARRYP, SWAP>(a, lda, i0, m, cc, r, nr);
    i0 = right_rows<v4d, 1, true, CARRYP, SWAP>(a, lda, i0, m, cc, r, nr);
    right_tail<CARRYP, SWAP>(a, lda, i0, m, cc, r, nr);
}

template <bool CARRYP, bool SWAP>
ORVEN_TARGET_AVX512 void right_avx512(double* a, long lda, long m, long cc, const RotEntry* r, int nr) {
    long i0 = right_rows<v8d, 8, true, CARRYP, SWAP>(a, lda, 0, m, cc, r, nr);
    i0 = right_rows<v8d, 2, true, CARRYP, SWAP>(a, lda, i0, m, cc, r, nr);
    i0 = right_rows<v8d, 1, true, CARRYP, SWAP>(a, lda, i0, m, cc, r, nr);
    i0 = right_rows<v4d, 1, true, CARRYP, SWAP>(a, lda, i0, m, cc, r, nr);
    right_tail<CARRYP, SWAP>(a, lda, i0, m, cc, r, nr);
}

using RightFn = void (*)(double*, long, long, long, const RotEntry*, int);

template <bool CARRYP, bool SWAP>
RightFn right_fn() {
    switch (detail::isa()) {
        case detail::Isa::Avx512:
            return right_avx512<CARRYP, SWAP>;
        case detail::Isa::Avx2:
            return right_avx2<CARRYP, SWAP>;
        default:
            return right_sse2<CARRYP, SWAP>;
    }
}

RightFn right_fn(Pattern pat) {
    switch (pat) {
        case kVF:
            return right_fn<true, true>();
        case kVB:
            return right_fn<false, true>();
        case kT:
            return right_fn<true, false>();
        default:
            return right_fn<false, false>();
    }
}

// Rotations per chunk: each block of rows runs through this many rotations
// before the next block.  Few columns per chunk keep the lines in flight
// within the cache's associativity even when the leading dimension is a
// power of two (all columns then map to the same cache sets); the cost is
// one extra load and store of the carried column per chunk.
constexpr int kChunk = 16;

// Runs through the rotations K1..K2-1 in the order DIR gives, kChunk at a
// time: apply(cc, r, nr) gets the line carried through the chunk and its
// nr rotations.
template <class Apply>
void for_each_chunk(Pattern pat, bool forward, int K1, int K2, const double* C, const double* S,
                    Apply apply) {
    RotEntry r[kChunk];
    long k = forward ? K1 : K2 - 1;
    long left = K2 - K1;
    while (left > 0) {
        const int nr = static_cast<int>(std::min<long>(left, kChunk));
        const long cc = carried_line(pat, k, K1, K2);
        for (int t = 0; t < nr; ++t, k += forward ? 1 : -1) {
            r[t].line = loaded_line(pat, k);
            r[t].c = C[k - 1];
            r[t].s = S[k - 1];
            r[t].id = r[t].c == 1.0 && r[t].s == 0.0;
        }
        apply(cc, r, nr);
        left -= nr;
    }
}

// The right side of F06QXF on an m by n real matrix (also the real and
// imaginary parts of a complex one, as 2m rows).
void right_seq(Pattern pat, bool forward, long m, int K1, int K2, const double* C, const double* S, double* A,
               long lda) {
    const RightFn fn = right_fn(pat);
    for_each_chunk(pat, forward, K1, K2, C, S,
                   [&](long cc, const RotEntry* r, int nr) { fn(A, lda, m, cc, r, nr); });
}

// ---------------------------------------------------------------- left side

// Applies the NR rotations of R down JU columns at once (independent chains
// for the processor to overlap).  Column l starts at col[l]; consecutive rows
// are STRIDE doubles apart.
template <int JU, bool CARRYP, bool SWAP>
inline void left_cols(double* const* col, long stride, long cc, const RotEntry* r, int nr) {
    double carry[JU];
    long pc = (cc - 1) * stride;
    _Pragma("GCC unroll 8") for (int l = 0; l < JU; ++l) carry[l] = col[l][pc];
    for (int t = 0; t < nr; ++t) {
        const long px = (r[t].line - 1) * stride;
        if (r[t].id) {
            if (SWAP) {
                _Pragma("GCC unroll 8") for (int l = 0; l < JU; ++l) {
                    col[l][pc] = carry[l];
                    carry[l] = col[l][px];
                }
                pc = px;
            }
            continue;
        }
        const double c = r[t].c, s = r[t].s;
        _Pragma("GCC unroll 8") for (int l = 0; l < JU; ++l) {
            const double x = col[l][px];
            const double p = CARRYP ? carry[l] : x;
            const double q = CARRYP ? x : carry[l];
            const double np = c * p + s * q;
            const double nq = c * q - s * p;
            if (SWAP) {
                col[l][pc] = CARRYP ? np : nq;
                carry[l] = CARRYP ? nq : np;
            } else {
                col[l][px] = CARRYP ? nq : np;
                carry[l] = CARRYP ? np : nq;
            }
        }
        if (SWAP) pc = px;
    }
    _Pragma("GCC unroll 8") for (int l = 0; l < JU; ++l) col[l][pc] = carry[l];
}

template <bool CARRYP, bool SWAP>
void left_lines(long ncol, double* (*colptr)(long, void*), void* ctx, long stride, long cc, const RotEntry* r,
                int nr) {
    constexpr int JU = 4;
    long j = 0;
    for (; j + JU <= ncol; j += JU) {
        double* col[JU];
        _Pragma("GCC unroll 8") for (int l = 0; l < JU; ++l) col[l] = colptr(j + l, ctx);
        left_cols<JU, CARRYP, SWAP>(col, stride, cc, r, nr);
    }
    for (; j < ncol; ++j) {
        double* col[1] = {colptr(j, ctx)};
        left_cols<1, CARRYP, SWAP>(col, stride, cc, r, nr);
    }
}

// The left side on NCOL real columns, column l (0-based) at colptr(l, ctx),
// rows STRIDE doubles apart.
void left_seq(Pattern pat, bool forward, long ncol, double* (*colptr)(long, void*), void* ctx, long stride,
              int K1, int K2, const double* C, const double* S) {
    for_each_chunk(pat, forward, K1, K2, C, S, [&](long cc, const RotEntry* r, int nr) {
        switch (pat) {
            case kVF:
                left_lines<true, true>(ncol, colptr, ctx, stride, cc, r, nr);
                break;
            case kVB:
                left_lines<false, true>(ncol, colptr, ctx, stride, cc, r, nr);
                break;
            case kT:
                left_lines<true, false>(ncol, colptr, ctx, stride, cc, r, nr);
                break;
            default:
                left_lines<false, false>(ncol, colptr, ctx, stride, cc, r, nr);
                break;
        }
    });
}

struct ColCtx {
    double* a;
    long step;   // doubles between consecutive columns
    long parts;  // 1 real, 2 complex (real and imaginary parts as columns)
};

double* colptr(long l, void* ctx) {
    const ColCtx& x = *static_cast<ColCtx*>(ctx);
    return x.a + (l / x.parts) * x.step + (l % x.parts);
}

// Common checks of the rotation-sequence routines; false: nothing to do.
bool seq_args(char SIDE, char PIV, char DIR, int M, int N, int K1, int K2, char& side, Pattern& pat,
              bool& forward) {
    side = detail::option_letter(SIDE);
    if (std::min({M, N, K1}) < 1 || K1 >= K2) return false;
    if (side == 'L') {
        if (K2 > M) return false;
    } else if (side == 'R') {
        if (K2 > N) return false;
    } else {
        return false;
    }
    return pattern_of(PIV, DIR, pat, forward);
}

// Plane (first, second) of rotation k.
void plane(Pattern pat, long k, int K1, int K2, long& p, long& q) {
    switch (pat) {
        case kT:
            p = K1;
            q = k + 1;
            break;
        case kB:
            p = k;
            q = K2;
            break;
        default:
            p = k;
            q = k + 1;
            break;
    }
}

// The rotation sequences on threads: side "R" by ranges of rows, side "L"
// by ranges of columns; every row (column) receives its rotations as on
// one thread.  SIZE weighs a line of the matrix against a real one (2 for
// real rotations of complex numbers, 4 for complex rotations); a column
// counts kRotationLeftCost rows (thresholds.hpp).
template <class Body>
void for_rows(long M, long rotations, double size, Body&& body) {
    const int parts = kern::parts_of(size * double(rotations) * M, kern::kRotationPartWork, M,
                                     kern::kRotationRowGrain);
    kern::for_each_part(parts, M, kern::kRotationRowGrain, body);
}

template <class Body>
void for_columns(long N, long rotations, double size, Body&& body) {
    const int parts = kern::parts_of(kern::kRotationLeftCost * size * double(rotations) * N,
                                     kern::kRotationPartWork, N, kern::kRotationColumnGrain);
    kern::for_each_part(parts, N, kern::kRotationColumnGrain, body);
}

}  // namespace

// F06QXF: applies the rotations (C(k), S(k)), k = K1..K2-1, to the m by n
// real matrix A.  SIDE "L": rotation k acts on the rows of its plane in every
// column; "R": on the columns of its plane in every row (p := c*p + s*q,
// q := -s*p + c*q for a pair (A(i, p), A(i, q))).  PIV "V": plane (k, k+1),
// "T": (K1, k+1), "B": (k, K2); DIR "F": k ascending, "B": descending.
// Identity rotations are skipped.  Nothing is done when min(M, N, K1) < 1,
// K1 >= K2, K2 exceeds the rows ("L") or columns ("R") of A, or for an
// unknown option letter.
void F06QXF(char SIDE, char PIV, char DIR, int M, int N, int K1, int K2, const double* C, const double* S,
            double* A, int LDA) {
    char side;
    Pattern pat;
    bool forward;
    if (!seq_args(SIDE, PIV, DIR, M, N, K1, K2, side, pat, forward)) return;
    if (side == 'R') {
        for_rows(M, K2 - K1, 1,
                 [&](long f, long l) { right_seq(pat, forward, l - f, K1, K2, C, S, A + f, LDA); });
    } else {
        for_columns(N, K2 - K1, 1, [&](long f, long l) {
            ColCtx ctx{A + f * LDA, LDA, 1};
            left_seq(pat, forward, l - f, colptr, &ctx, 1, K1, K2, C, S);
        });
    }
}

// F06VXF: F06QXF's real rotations applied to a complex m by n A; the real
// and imaginary parts are rotated alike.
void F06VXF(char SIDE, char PIV, char DIR, int M, int N, int K1, int K2, const double* C, const double* S,
            Complex* A, int LDA) {
    char side;
    Pattern pat;
    bool forward;
    if (!seq_args(SIDE, PIV, DIR, M, N, K1, K2, side, pat, forward)) return;
    // The parts of a complex matrix as doubles, each element's real part
    // followed by its imaginary part.
    double* parts = &A[0].re;
    if (side == 'R') {
        // A column of m complex numbers is 2m consecutive doubles.
        for_rows(M, K2 - K1, 2, [&](long f, long l) {
            right_seq(pat, forward, 2 * (l - f), K1, K2, C, S, parts + 2 * f, 2L * LDA);
        });
    } else {
        for_columns(N, K2 - K1, 2, [&](long f, long l) {
            ColCtx ctx{parts + 2 * f * LDA, 2L * LDA, 2};
            left_seq(pat, forward, 2 * (l - f), colptr, &ctx, 2, K1, K2, C, S);
        });
    }
}

// F06TXF: complex rotations (C(k) real, S(k) complex) applied to a complex
// m by n A, as F06QXF (the right side with AVX2 through blocks of rows).  Left: p := c*p + conj(s)*q, q := -s*p + c*q on a
// pair of rows; right: p := c*p + s*q, q := -conj(s)*p + c*q on a pair of
// columns.  Rotations with c = 1, s = 0 are skipped.
void F06TXF(char SIDE, char PIV, char DIR, int M, int N, int K1, int K2, const double* C, const Complex* S,
            Complex* A, int LDA) {
    char side;
    Pattern pat;
    bool forward;
    if (!seq_args(SIDE, PIV, DIR, M, N, K1, K2, side, pat, forward)) return;
    const ZMat a(A, LDA);
    const CVec c(C);
    const CZVec s(S);
    const long k0 = forward ? K1 : K2 - 1, dk = forward ? 1 : -1;
    if (side == 'L') {
        for_columns(N, K2 - K1, 4, [&](long f, long l) {
            for (long j = f + 1; j <= l; ++j) {
                for (long t = 0, k = k0; t < K2 - K1; ++t, k += dk) {
                    if (c(k) == 1.0 && is_zero(s(k))) continue;
                    long p, q;
                    plane(pat, k, K1, K2, p, q);
                    kern::rotate_left(c(k), s(k), a(p, j), a(q, j));
                }
            }
        });
    } else {
        // With AVX2, blocks of rows go through the whole sequence in turn,
        // two complex numbers to a vector: the columns of a block stay in
        // the cache, and rows are independent, so each element receives
        // the operations of the plain loop in the same order.
        const bool wide = detail::isa() >= detail::Isa::Avx2;
        constexpr long kRows = 128;
        for_rows(M, K2 - K1, 4, [&](long f, long l) {
            // Rows f+1..l.
            for (long i0 = f + 1; i0 <= l; i0 += wide ? kRows : l - f) {
                const long rows = wide ? std::min<long>(kRows, l - i0 + 1) : l - f;
                for (long t = 0, k = k0; t < K2 - K1; ++t, k += dk) {
                    if (c(k) == 1.0 && is_zero(s(k))) continue;
                    long p, q;
                    plane(pat, k, K1, K2, p, q);
                    if (wide)
                        kern::right_pairs_wide(rows, c(k), s(k), a.at(i0, p), a.at(i0, q));
                    else
                        for (long i = f + 1; i <= l; ++i) kern::rotate_right(c(k), s(k), a(i, p), a(i, q));
                }
            }
        });
    }
}

}  // namespace orven
