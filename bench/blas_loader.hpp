// SPDX-License-Identifier: BSD-3-Clause
// Loads a system BLAS shared library by path, privately (RTLD_LOCAL), so
// that several BLAS libraries can sit side by side in one benchmark process,
// and looks up its Fortran entry points.  For benchmarks only: the library
// itself never links a BLAS.
//
//   orven_bench::Blas ref(orven_bench::kReferenceBlas);
//   if (ref.dgemv) ref.dgemv("N", &m, &n, ...);
#pragma once

#include <dlfcn.h>

#include <cstddef>

namespace orven_bench {

inline constexpr const char* kReferenceBlas = "/usr/lib/x86_64-linux-gnu/blas/libblas.so.3";
inline constexpr const char* kOpenBlasSerial = "/usr/lib/x86_64-linux-gnu/openblas-serial/libblas.so.3";

// Fortran calling convention: everything by reference, a hidden length for
// each character argument at the end.
using fchar_len = std::size_t;
using dgemv_t = void (*)(const char*, const int*, const int*, const double*, const double*, const int*,
                         const double*, const int*, const double*, double*, const int*, fchar_len);
using dsymv_t = void (*)(const char*, const int*, const double*, const double*, const int*, const double*,
                         const int*, const double*, double*, const int*, fchar_len);
using dtrsv_t = void (*)(const char*, const char*, const char*, const int*, const double*, const int*,
                         double*, const int*, fchar_len, fchar_len, fchar_len);
using dger_t = void (*)(const int*, const int*, const double*, const double*, const int*, const double*,
                        const int*, double*, const int*);
using dsyr2_t = void (*)(const char*, const int*, const double*, const double*, const int*, const double*,
                         const int*, double*, const int*, fchar_len);
using dgemm_t = void (*)(const char*, const char*, const int*, const int*, const int*, const double*,
                         const double*, const int*, const double*, const int*, const double*, double*,
                         const int*, fchar_len, fchar_len);
using dtrsm_t = void (*)(const char*, const char*, const char*, const char*, const int*, const int*,
                         const double*, const double*, const int*, double*, const int*, fchar_len, fchar_len,
                         fchar_len, fchar_len);
using dsyrk_t = void (*)(const char*, const char*, const int*, const int*, const double*, const double*,
                         const int*, const double*, double*, const int*, fchar_len, fchar_len);
using ddot_t = double (*)(const int*, const double*, const int*, const double*, const int*);
using daxpy_t = void (*)(const int*, const double*, const double*, const int*, double*, const int*);
using drot_t = void (*)(const int*, double*, const int*, double*, const int*, const double*, const double*);

struct Blas {
    void* handle = nullptr;
    dgemv_t dgemv = nullptr;
    dsymv_t dsymv = nullptr;
    dtrsv_t dtrsv = nullptr;
    dger_t dger = nullptr;
    dsyr2_t dsyr2 = nullptr;
    dgemm_t dgemm = nullptr;
    dtrsm_t dtrsm = nullptr;
    dsyrk_t dsyrk = nullptr;
    ddot_t ddot = nullptr;
    daxpy_t daxpy = nullptr;
    drot_t drot = nullptr;
    // The complex kernels take the same arguments, complex scalars and
    // arrays passed as pointers to (real, imaginary) pairs of doubles.
    dgemv_t zgemv = nullptr;
    dtrsv_t ztrsv = nullptr;
    dger_t zgerc = nullptr;
    dgemm_t zgemm = nullptr;
    dtrsm_t ztrsm = nullptr;

    explicit Blas(const char* path) : handle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
        if (!handle) return;
        get(dgemv, "dgemv_");
        get(dsymv, "dsymv_");
        get(dtrsv, "dtrsv_");
        get(dger, "dger_");
        get(dsyr2, "dsyr2_");
        get(dgemm, "dgemm_");
        get(dtrsm, "dtrsm_");
        get(dsyrk, "dsyrk_");
        get(ddot, "ddot_");
        get(daxpy, "daxpy_");
        get(drot, "drot_");
        get(zgemv, "zgemv_");
        get(ztrsv, "ztrsv_");
        get(zgerc, "zgerc_");
        get(zgemm, "zgemm_");
        get(ztrsm, "ztrsm_");
    }
    Blas(const Blas&) = delete;
    Blas& operator=(const Blas&) = delete;
    bool ok() const { return handle != nullptr; }

    // Loaded once per process and kept until exit.
    static const Blas& reference() {
        static const Blas b(kReferenceBlas);
        return b;
    }
    static const Blas& openblas() {
        static const Blas b(kOpenBlasSerial);
        return b;
    }

private:
    template <class F>
    void get(F& f, const char* name) {
        f = reinterpret_cast<F>(dlsym(handle, name));
    }
};

}  // namespace orven_bench
