% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## The benchmark cases at order n, each timed against its built-in.  A
## routine that the module does not provide yet is skipped.
function bench_cases (n, reps)
  a = randn (n);
  s = a + a';
  p = a * a' + n * eye (n);        # positive definite: A\b takes its Cholesky path
  p = (p + p') / 2;
  b = randn (n, 1);
  if (available ("f07adf"))
    bench_ratio (sprintf ("f07adf vs lu(A,'vector')  n=%d", n), ...
                 @() call_f07adf (a, n), @() lu_vector (a), reps);
  endif
  if (available ("f07aef"))
    bench_ratio (sprintf ("f07adf+f07aef vs A\\b      n=%d", n), ...
                 @() lu_solve (a, b, n), @() a \ b, reps);
  endif
  if (available ("f04arf"))
    bench_ratio (sprintf ("f04arf vs A\\b             n=%d", n), ...
                 @() call_f04arf (a, b, n), @() a \ b, reps);
  endif
  if (available ("f04atf"))
    bench_ratio (sprintf ("f04atf vs A\\b             n=%d", n), ...
                 @() call_f04atf (a, b, n), @() a \ b, reps);
    bench_ratio (sprintf ("f04atf vs f04arf           n=%d", n), ...
                 @() call_f04atf (a, b, n), @() call_f04arf (a, b, n), reps);
  endif
  if (available ("f04asf"))
    bench_ratio (sprintf ("f04asf vs A\\b (pos. def.) n=%d", n), ...
                 @() call_f04asf (p, b, n), @() p \ b, reps);
  endif
  if (available ("f02aaf"))
    bench_ratio (sprintf ("f02aaf vs eig(S)          n=%d", n), ...
                 @() call_f02aaf (s, n), @() eig (s), reps);
  endif
  if (available ("f02abf"))
    bench_ratio (sprintf ("f02abf vs [V,D]=eig(S)    n=%d", n), ...
                 @() call_f02abf (s, n), @() eig_vectors (s), reps);
  endif
  if (available ("f02aff"))
    bench_ratio (sprintf ("f02aff vs eig(A)          n=%d", n), ...
                 @() call_f02aff (a, n), @() eig (a), reps);
  endif
  if (available ("f02agf"))
    bench_ratio (sprintf ("f02agf vs [V,D]=eig(A)    n=%d", n), ...
                 @() call_f02agf (a, n), @() eig_vectors (a), reps);
  endif
  bench_complex_solve (n, reps);
  bench_hermitian (n, reps);
  bench_complex_eig (n, reps);
  bench_generalized (a, s, n, reps);
  bench_orthogonal (a, n, reps);
  bench_complex_qr (n, reps);
endfunction

## Each routine is called with all its results, as a caller would.
function call_f07adf (a, n)
  [f, ipiv, info] = orvenf ("f07adf", a, n, n, n);
endfunction

function lu_vector (a)
  [l, u, p] = lu (a, "vector");
endfunction

function lu_solve (a, b, n)
  [f, ipiv, info] = orvenf ("f07adf", a, n, n, n);
  [x, info] = orvenf ("f07aef", f, n, ipiv, b, n, "N", n, 1);
endfunction

function call_f04arf (a, b, n)
  [f, c, ifail] = orvenf ("f04arf", a, n, b, n, 1);
endfunction

function call_f04atf (a, b, n)
  [c, ifail] = orvenf ("f04atf", a, n, b, n, n, 1);
endfunction

function call_f04asf (p, b, n)
  [f, c, ifail] = orvenf ("f04asf", p, n, b, n, 1);
endfunction

function call_f02aaf (s, n)
  [e, ifail] = orvenf ("f02aaf", s, n, n, 1);
endfunction

function call_f02abf (s, n)
  [e, v, ifail] = orvenf ("f02abf", s, n, n, n, 1);
endfunction

function call_f02aff (a, n)
  [er, ei, its, ifail] = orvenf ("f02aff", a, n, n, 1);
endfunction

function call_f02agf (a, n)
  [er, ei, vr, vi, its, ifail] = orvenf ("f02agf", a, n, n, n, n, 1);
endfunction

function eig_vectors (a)
  [v, d] = eig (a);
endfunction

## The generalized and selected eigenproblems: a symmetric-definite pencil
## (S, P), a general pencil (A, G), and the 10 largest eigenpairs of S.
function bench_generalized (a, s, n, reps)
  g = randn (n);
  p = g * g' + n * eye (n);
  p = (p + p') / 2;
  if (available ("f02adf"))
    bench_ratio (sprintf ("f02adf vs eig(S,P)        n=%d", n), ...
                 @() call_f02adf (s, p, n), @() eig (s, p), reps);
  endif
  if (available ("f02aef"))
    bench_ratio (sprintf ("f02aef vs [V,D]=eig(S,P)  n=%d", n), ...
                 @() call_f02aef (s, p, n), @() eig_vectors2 (s, p), reps);
  endif
  if (available ("f02bjf"))
    bench_ratio (sprintf ("f02bjf vs eig(A,B)        n=%d", n), ...
                 @() call_f02bjf (a, g, n, false), @() eig (a, g), reps);
    bench_ratio (sprintf ("f02bjf vs [V,D]=eig(A,B)  n=%d", n), ...
                 @() call_f02bjf (a, g, n, true), @() eig_vectors2 (a, g), reps);
  endif
  if (available ("f02bbf"))
    e = sort (eig (s));
    m = min (10, n);
    alb = e(n - m + 1) - (e(n - m + 1) - e(max (n - m, 1))) / 2 - (m == n);
    ub = e(n) + 1;
    bench_ratio (sprintf ("f02bbf 10 largest vs [V,D]=eig(S) n=%d", n), ...
                 @() call_f02bbf (s, alb, ub, m, n), @() eig_vectors (s), reps);
  endif
endfunction

function call_f02adf (s, p, n)
  [e, ifail] = orvenf ("f02adf", s, n, p, n, n, 1);
endfunction

function call_f02aef (s, p, n)
  [e, v, ifail] = orvenf ("f02aef", s, n, p, n, n, n, 1);
endfunction

function call_f02bjf (a, b, n, matv)
  [ar, ai, be, v, its, ifail] = orvenf ("f02bjf", a, n, b, n, n, 0, matv, n, 1);
endfunction

function call_f02bbf (s, alb, ub, m, n)
  [nev, e, v, its, ifail] = orvenf ("f02bbf", s, n, alb, ub, n, m, n, 1);
endfunction

function eig_vectors2 (a, b)
  [v, d] = eig (a, b);
endfunction

## QR, SVD and least squares: the factored form of qr(A), the economy-size
## Q and R, the singular values alone and with both sets of vectors, and
## A\b for a 2n by n A.
function bench_orthogonal (a, n, reps)
  a2 = randn (2 * n, n);
  b2 = randn (2 * n, 1);
  if (available ("f01qcf"))
    bench_ratio (sprintf ("f01qcf vs qr(A)           n=%d", n), ...
                 @() call_f01qcf (a, n, n), @() qr (a), reps);
    bench_ratio (sprintf ("f01qcf vs qr(A) 2n x n    n=%d", n), ...
                 @() call_f01qcf (a2, 2 * n, n), @() qr (a2), reps);
  endif
  if (available ("f01qef"))
    bench_ratio (sprintf ("f01qcf+f01qef vs qr(A,0)  n=%d", n), ...
                 @() qr_economy_ours (a, n, n), @() qr_economy (a), reps);
    bench_ratio (sprintf ("f01qcf+qef vs qr(A,0) 2nxn n=%d", n), ...
                 @() qr_economy_ours (a2, 2 * n, n), @() qr_economy (a2), reps);
  endif
  if (available ("f02wef"))
    bench_ratio (sprintf ("f02wef vs svd(A)          n=%d", n), ...
                 @() call_f02wef (a, n, false), @() svd (a), reps);
    bench_ratio (sprintf ("f02wef vs [U,S,V]=svd(A)  n=%d", n), ...
                 @() call_f02wef (a, n, true), @() svd_vectors (a), reps);
  endif
  if (available ("f04jgf"))
    bench_ratio (sprintf ("f04jgf vs A\\b 2n x n      n=%d", n), ...
                 @() call_f04jgf (a2, b2, n), @() a2 \ b2, reps);
  endif
endfunction

function call_f01qcf (a, m, n)
  [f, zeta, ifail] = orvenf ("f01qcf", a, m, m, n, 1);
endfunction

function qr_economy_ours (a, m, n)
  [f, zeta, ifail] = orvenf ("f01qcf", a, m, m, n, 1);
  [q, ifail] = orvenf ("f01qef", f, m, zeta, n, n, "S", m, 1);
endfunction

function qr_economy (a)
  [q, r] = qr (a, 0);
endfunction

## The work length as f02wef's help gives it, for a square A.
function call_f02wef (a, n, vectors)
  if (vectors)
    lw = n^2 + max (5 * n - 5, 2 * n);
  else
    lw = 2 * n;
  endif
  [u, q, sv, pt, b, ifail] = orvenf ("f02wef", a, n, 1, 1, n, zeros (lw, 1), vectors, vectors, 0, 0, n, n, 1);
endfunction

function svd_vectors (a)
  [u, s, v] = svd (a);
endfunction

function call_f04jgf (a, b, n)
  [f, x, svd_used, sigma, irank, work, ifail] = orvenf ("f04jgf", a, 2 * n, b, 0, n, 4 * n, 2 * n, 1);
endfunction
