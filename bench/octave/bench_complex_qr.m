% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## The complex QR and SVD cases at order n, each timed against its built-in
## on the same complex matrix.  A routine that the module does not provide
## yet is skipped.
function bench_complex_qr (n, reps)
  a = complex (randn (n), randn (n));
  if (available ("f01rcf"))
    bench_ratio (sprintf ("f01rcf vs qr(A), complex   n=%d", n), ...
                 @() call_f01rcf (a, n), @() qr (a), reps);
  endif
  if (available ("f02xef"))
    bench_ratio (sprintf ("f02xef vs svd(A), complex  n=%d", n), ...
                 @() call_f02xef (a, n, false), @() svd (a), reps);
    bench_ratio (sprintf ("f02xef vs [U,S,V]=svd(A)   n=%d", n), ...
                 @() call_f02xef (a, n, true), @() svd_vectors (a), reps);
  endif
endfunction

function call_f01rcf (a, n)
  [f, theta, ifail] = orvenf ("f01rcf", a, n, n, n, 1);
endfunction

## Both sets of vectors (Q in A, P^H in PH) or the values alone; the work
## arrays as long as f02xef uses.
function call_f02xef (a, n, vectors)
  rw = zeros (5 * n, 1);
  cw = zeros (n^2 + 2 * n, 1);
  [f, q, sv, ph, b, ifail] = orvenf ("f02xef", a, rw, vectors, vectors, n, 1, 0, 0, 1, n, cw, n, n, 1);
endfunction

function svd_vectors (a)
  [u, s, v] = svd (a);
endfunction
