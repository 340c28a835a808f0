// SPDX-License-Identifier: BSD-3-Clause
// [M, X, EVAL, NOITS, IFAIL] = orvenf('f02fjf', m, dot, image, monit,
// novecs, x, nrx, lrwork, liwork, tol, noits, n, k, lwork, ifail): a few
// eigenvalues of a symmetric operator given by MATLAB functions, and the
// bridges through which the routine calls them.
//
// dot, image and monit are function names or function handles:
//   [value, flag] = dot(flag, n, z, w)    the inner product of z and w
//   [flag, w] = image(flag, n, z)         w = A z
//   monit(state, iterations, stabilised, accepted, k, errors, values)
// The functions may call orvenf again, f02fjf included: every call keeps
// its own functions and state.
#include <algorithm>
#include <string>

#include "gateways/gateway.hpp"
#include "marshal/marshal.hpp"
#include "orven/services.hpp"
#include "orven/simiter.hpp"

namespace orvenf::gateways::f02fjf {
using namespace gw;

ORVENF_ARGUMENTS(m, dot, image, monit, novecs, x, nrx, lrwork, liwork, tol, noits, n, k, lwork, ifail);
ORVENF_WORK(EVAL, WORK);

constexpr Argument kArguments[] = {
    {m, Int},
    {dot, Fn, free_shape},
    {image, Fn, free_shape},
    {monit, Fn, free_shape},
    {novecs, Int},
    {x, Real, matrix(nrx, k)},
    {nrx, Int, early},
    {lrwork, Int},
    {liwork, Int},
    {tol, Real},
    {noits, Int},
    {n, Int},
    {k, Int, early},
    {lwork, Int, early},
    {ifail, Int},
};
// The routine uses 3K + max(K*K, 2N) values of WORK whatever LWORK is above
// that (it refuses a smaller LWORK): a larger LWORK takes no more.
constexpr WorkArray kWork[] = {
    {EVAL, Real, Sz<k>}, {WORK, Real, min(Sz<lwork>, Lit<3>* Sz<k> + max(Sz<k> * Sz<k>, Lit<2>* Sz<n>))}};
constexpr Result kResults[] = {{m}, {x, Val<nrx>, Val<k>}, {EVAL, Val<k>, one}, {noits}, {ifail}};

// ------------------------------------------------------------ the bridges

// The arrays of one callback, freed
// (last made first) when they end, whichever way they end.
class Arrays {
public:
    Arrays() = default;
    Arrays(const Arrays&) = delete;
    Arrays& operator=(const Arrays&) = delete;
    ~Arrays() {
        for (int i = count_ - 1; i >= 0; --i)
            if (arrays_[i]) host().destroy_array(arrays_[i]);
    }
    Array keep(Array a) {
        arrays_[count_++] = a;
        return a;
    }

private:
    Array arrays_[16] = {};
    int count_ = 0;
};

// The arguments of one callback, each made afresh holding its values: the
// host hands them to the function without a copy of its own (a vector of
// order 10^5 is then copied once per call, not twice), and what the
// function keeps of them stays as it was when the routine moves on.
Array argument(Arrays& owner, std::int64_t rows, const double* values) {
    return owner.keep(host().create_argument(rows, 1, values));
}
Array argument(Arrays& owner, double value) { return argument(owner, 1, &value); }

// The functions of the f02fjf call now running (the innermost one when a
// function has called f02fjf again).
struct Functions {
    Callee dot, image, monit;
};
Functions* g_current = nullptr;

class FunctionsScope {
public:
    explicit FunctionsScope(Functions& f) : previous_(g_current) { g_current = &f; }
    ~FunctionsScope() { g_current = previous_; }
    FunctionsScope(const FunctionsScope&) = delete;
    FunctionsScope& operator=(const FunctionsScope&) = delete;

private:
    Functions* previous_;
};

// How the routine calls each function, for the messages about its results.
constexpr const char* kDotForm = "[value, flag] = dot(flag, n, z, w)";
constexpr const char* kImageForm = "[flag, w] = image(flag, n, z)";

// The line that says which user function a refused result came from: its
// role in the call (and its name when it was given by name) and how the
// routine calls it.
void name_the_function(const Callee& f, const char* form) {
    std::string who(f.role);
    if (!f.handle) who += " (" + std::string(f.name) + ")";
    host().print_stdout("Returned by the user function " + who + ", called as " + form);
}

// Every result the routine asked for must be there before any is read: a
// function (a handle above all) may return fewer than it is asked for, and
// the host then leaves the missing ones unset.
void require_results(const Callee& f, const char* form, const Array* res, int asked) {
    int returned = 0;
    while (returned < asked && res[returned]) ++returned;
    if (returned == asked) return;
    write_prefix(f.label());
    name_the_function(f, form);
    ZERROR(orven::fixed("Result " + std::to_string(returned + 1) + " of the user function " +
                            std::string(f.role) + " is missing: it returned " + std::to_string(returned) +
                            " of " + std::to_string(asked),
                        kMessageLength));
}

// Checks and converts the results of one callback; a refusal is followed
// by the line naming the function, so the message's position can be told
// apart between dot and image.
void take_function_results(const Callee& f, const char* form, const Array* res,
                           std::span<const Expected> expected) {
    require_results(f, form, res, static_cast<int>(expected.size()));
    try {
        take_results(f.label(), res, expected);
    } catch (const CallError&) {
        name_the_function(f, form);
        throw;
    }
}

double dot_bridge(int& flag, int N, const double* z, const double* w, double*, int, int*, int) {
    Functions& f = *g_current;
    Arrays made;
    Array args[4] = {argument(made, flag), argument(made, N), argument(made, N, z), nullptr};
    // The square of a vector's length needs one copy of it, not two.
    args[3] = w != z ? argument(made, N, w) : args[2];
    Array res[2] = {nullptr, nullptr};
    Arrays results;
    call_function(f.dot, 2, res, 4, args);
    results.keep(res[0]);
    results.keep(res[1]);
    double value = 0.0;
    int new_flag = 0;
    const Expected expected[] = {{Kind::Real, 1, 1, &value, 1}, {Kind::Integer, 1, 1, &new_flag, 1}};
    take_function_results(f.dot, kDotForm, res, expected);
    flag = new_flag;
    return value;
}

void image_bridge(int& flag, int N, const double* z, double* w, double*, int, int*, int) {
    Functions& f = *g_current;
    Arrays made;
    Array args[3] = {argument(made, flag), argument(made, N), argument(made, N, z)};
    Array res[2] = {nullptr, nullptr};
    Arrays results;
    call_function(f.image, 2, res, 3, args);
    results.keep(res[0]);
    results.keep(res[1]);
    int new_flag = 0;
    const Expected expected[] = {{Kind::Integer, 1, 1, &new_flag, 1}, {Kind::Real, N, 1, w, N}};
    take_function_results(f.image, kImageForm, res, expected);
    flag = new_flag;
}

void monit_bridge(int state, int iterations, int stabilised, int accepted, int K, const double* errors,
                  const double* values) {
    Functions& f = *g_current;
    Arrays made;
    const int ints[5] = {state, iterations, stabilised, accepted, K};
    Array args[7];
    for (int i = 0; i < 5; ++i) args[i] = argument(made, ints[i]);
    args[5] = argument(made, K, errors);
    args[6] = argument(made, K, values);
    call_function(f.monit, 0, nullptr, 7, args);
}

// ------------------------------------------------------------ the call

void call(const Workspace& w) {
    Functions functions{w.function(dot), w.function(image), w.function(monit)};
    functions.dot.role = "dot";
    functions.image.role = "image";
    functions.monit.role = "monit";
    FunctionsScope scope(functions);
    // Handed to the user functions by the routine; the bridges never use them.
    double rwork[1] = {0.0};
    int iwork[2] = {0, 0};
    orven::F02FJF(w.iv(n), w.iv(m), w.iv(k), w.iv(noits), w.r(tol)[0], dot_bridge, image_bridge, monit_bridge,
                  w.iv(novecs), w.r(x), w.iv(nrx), w.r(EVAL), w.r(WORK), w.iv(lwork), rwork, w.iv(lrwork),
                  iwork, w.iv(liwork), w.iv(ifail));
}

ORVENF_GATEWAY(f02fjf);
}  // namespace orvenf::gateways::f02fjf
