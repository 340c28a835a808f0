// SPDX-License-Identifier: BSD-3-Clause
// 1-based views of column-major matrices and strided vectors, real or
// complex.
//
// The library's routines are written against these views so that an
// algorithm reads like its description: A(i, j) is element (i, j) of a
// matrix with leading dimension ld, x(i) is element i of a vector with
// increment inc.  The element type is double or Complex (a complex matrix
// is an array of Complex, so its leading dimension counts complex
// elements).  Views own nothing and never allocate.
#pragma once

#include <cstddef>

#include "orven/complex.hpp"

namespace orven {

template <class T>
struct MatView {
    T* p;
    long ld;
    MatView(T* data, long lead) : p(data), ld(lead) {}
    T& operator()(long i, long j) const { return p[(i - 1) + (j - 1) * ld]; }
    // Address of element (i, j), for passing a sub-matrix or a column on.
    T* at(long i, long j) const { return p + (i - 1) + (j - 1) * ld; }
    T* col(long j) const { return p + (j - 1) * ld; }
};

template <class T>
struct VecView {
    T* p;
    long inc;
    VecView(T* data, long increment = 1) : p(data), inc(increment) {}
    T& operator()(long i) const { return p[(i - 1) * inc]; }
    T* at(long i) const { return p + (i - 1) * inc; }
};

// The vector (N, X, INC) in vector order: with a negative increment its
// element 1 is the far end of the array and the view walks backwards.
template <class T>
VecView<T> vec(T* X, int N, int INC) {
    const long first = INC < 0 && N > 0 ? long(N - 1) * -long(INC) : 0L;
    return VecView<T>(X + first, INC);
}

using Mat = MatView<double>;
using CMat = MatView<const double>;
using Vec = VecView<double>;
using CVec = VecView<const double>;
using ZMat = MatView<Complex>;
using CZMat = MatView<const Complex>;
using ZVec = VecView<Complex>;
using CZVec = VecView<const Complex>;

}  // namespace orven
