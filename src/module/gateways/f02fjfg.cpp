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

#include "gateways/gateway.hpp"
#include "marshal/marshal.hpp"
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
constexpr WorkArray kWork[] = {{EVAL, Real, Sz<k>}, {WORK, Real, Sz<lwork>}};
constexpr Result kResults[] = {{m}, {x, Val<nrx>, Val<k>}, {EVAL, Val<k>, one}, {noits}, {ifail}};

// ------------------------------------------------------------ the bridges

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

// The arrays of one callback, freed (last made first) when it ends,
// whichever way it ends.
class CallbackArrays {
public:
    ~CallbackArrays() {
        for (int i = count_ - 1; i >= 0; --i)
            if (arrays_[i]) host().destroy_array(arrays_[i]);
    }
    Array real(std::int64_t rows, const double* values) {
        Array a = host().create_full(rows, 1, 0);
        host().copy_real8_to_ptr(values, host().get_pr(a), rows);
        return keep(a);
    }
    Array scalar(double v) { return real(1, &v); }
    Array keep(Array a) {
        arrays_[count_++] = a;
        return a;
    }

private:
    Array arrays_[12] = {};
    int count_ = 0;
};

double dot_bridge(int& flag, int N, const double* z, const double* w, double*, int, int*, int) {
    const Callee& f = g_current->dot;
    CallbackArrays arrays;
    Array args[4] = {arrays.scalar(flag), arrays.scalar(N), arrays.real(N, z), arrays.real(N, w)};
    Array res[2] = {nullptr, nullptr};
    call_function(f, 2, res, 4, args);
    arrays.keep(res[0]);
    arrays.keep(res[1]);
    double value = 0.0;
    int new_flag = 0;
    const Expected expected[] = {{Kind::Real, 1, 1, &value, 1}, {Kind::Integer, 1, 1, &new_flag, 1}};
    take_results(f.label(), res, expected);
    flag = new_flag;
    return value;
}

void image_bridge(int& flag, int N, const double* z, double* w, double*, int, int*, int) {
    const Callee& f = g_current->image;
    CallbackArrays arrays;
    Array args[3] = {arrays.scalar(flag), arrays.scalar(N), arrays.real(N, z)};
    Array res[2] = {nullptr, nullptr};
    call_function(f, 2, res, 3, args);
    arrays.keep(res[0]);
    arrays.keep(res[1]);
    int new_flag = 0;
    const Expected expected[] = {{Kind::Integer, 1, 1, &new_flag, 1}, {Kind::Real, N, 1, w, N}};
    take_results(f.label(), res, expected);
    flag = new_flag;
}

void monit_bridge(int state, int iterations, int stabilised, int accepted, int K, const double* errors,
                  const double* values) {
    CallbackArrays arrays;
    Array args[7] = {arrays.scalar(state),    arrays.scalar(iterations), arrays.scalar(stabilised),
                     arrays.scalar(accepted), arrays.scalar(K),          arrays.real(K, errors),
                     arrays.real(K, values)};
    call_function(g_current->monit, 0, nullptr, 7, args);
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
                  w.iv(novecs), w.r(x), w.iv(nrx), w.r(EVAL), w.r(WORK), w.iv(lwork), rwork, w.iv(lrwork), iwork,
                  w.iv(liwork), w.iv(ifail));
}

ORVENF_GATEWAY(f02fjf);
}  // namespace orvenf::gateways::f02fjf
