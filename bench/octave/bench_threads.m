% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## bench_threads (sizes, out, ours)
## The heavy routines on one thread and on all cores, against the built-in
## on the BLAS this Octave runs (OpenBLAS's threaded build, its thread
## count fixed for the process by OPENBLAS_NUM_THREADS).  For every case
## and order n in SIZES: the built-in's time and, when OURS is true, the
## module's at orvenf_threads (1) and at orvenf_threads (cores), the three
## interleaved, medians of the repeats (one repeat from n = 2000 on, after
## one warm-up call at smaller orders).  Wall and processor time (cputime,
## the process's threads together) of each; a line per case goes to the
## standard output and to the file OUT, which bench_threads_table reads.
## cores: ORVENF_BENCH_CORES, else the count orvenf_threads (0) sets.
## ORVENF_BENCH_CASES, a regular expression, keeps the cases whose label
## matches it (all by default).
function bench_threads (sizes, out, ours)
  if (nargin < 1 || isempty (sizes))
    sizes = [1000 2000];
  endif
  if (nargin < 3)
    ours = true;
  endif
  cores = str2double (getenv ("ORVENF_BENCH_CORES"));
  saved = getenv ("ORVEN_NUM_THREADS");
  if (isnan (cores))
    orvenf_threads (0);
    cores = orvenf_threads ();
  endif
  blas_threads = getenv ("OPENBLAS_NUM_THREADS");
  printf ("BLAS: %s (%s), OPENBLAS_NUM_THREADS=%s; orvenf at 1 and %d threads\n", ...
          getenv ("ORVENF_BENCH_BLAS"), version ("-blas"), blas_threads, cores);
  fid = fopen (out, "a");
  cleanup = onCleanup (@() finish (fid, saved));
  for n = sizes
    reps = 1 + 2 * (n < 2000);
    cases = thread_cases (n);
    pattern = getenv ("ORVENF_BENCH_CASES");
    if (! isempty (pattern))
      cases = cases(cellfun (@(c) ! isempty (regexp (c{1}, pattern, "once")), cases));
    endif
    for c = 1:numel (cases)
      [label, f_ours, f_builtin] = cases{c}{:};
      t = time_case (f_ours, f_builtin, ours, cores, reps, n < 2000);
      printf ("%-30s n=%-5d", label, n);
      if (ours)
        printf (" orvenf 1: %8.3g s (cpu %8.3g)  %d: %8.3g s (cpu %8.3g) ", t(1, :), cores, t(2, :));
      endif
      printf (" built-in %s: %8.3g s (cpu %8.3g)\n", blas_threads, t(3, :));
      fprintf (fid, "%s|%d|%d|%s|%d|%.6g|%.6g|%.6g|%.6g|%.6g|%.6g\n", label, n, ours, blas_threads, cores, ...
               t(1, :), t(2, :), t(3, :));
      fflush (stdout);
    endfor
  endfor
endfunction

function finish (fid, saved)
  fclose (fid);
  setenv ("ORVEN_NUM_THREADS", saved);
  if (isempty (saved))
    unsetenv ("ORVEN_NUM_THREADS");
  endif
endfunction

## Rows: orvenf at 1 thread, orvenf at CORES threads, the built-in;
## columns: wall and processor seconds (NaN where not measured).
function t = time_case (f_ours, f_builtin, ours, cores, reps, warm_up)
  runs = {@() run_at (f_ours, 1), @() run_at (f_ours, cores), f_builtin};
  use = [ours, ours, true];
  if (warm_up)
    for k = find (use)
      runs{k} ();
    endfor
  endif
  wall = NaN (reps, 3);
  cpu = NaN (reps, 3);
  for r = 1:reps
    for k = find (use)
      ## A pause lets the other side's idle threads (OpenBLAS's, OpenMP's)
      ## stop spinning before the timed call.
      pause (0.2);
      c0 = cputime ();
      t0 = tic ();
      runs{k} ();
      wall(r, k) = toc (t0);
      cpu(r, k) = cputime () - c0;
    endfor
  endfor
  t = [median(wall, 1)', median(cpu, 1)'];
endfunction

function run_at (f, threads)
  orvenf_threads (threads);
  f ();
endfunction

## {label, orvenf call, built-in} at order n, each call with all its
## results, as a caller would.
function cases = thread_cases (n)
  randn ("state", 1);
  a = randn (n);
  s = a + a';
  g = randn (n);
  p = g * g' + n * eye (n);
  p = (p + p') / 2;
  b = randn (n, 1);
  c = complex (randn (n), randn (n));
  h = c + c';
  m = max (1, round (n / 10));
  bc = complex (randn (n, m), randn (n, m));
  cases = {{"f07adf vs lu(A,'vector')", @() f07adf (a, n), @() lu_vector (a)};
           {"f07fdf vs chol(P,'lower')", @() f07fdf (p, n), @() chol (p, "lower")};
           {"f04arf vs A\\b", @() f04arf (a, b, n), @() a \ b};
           {"f04asf vs P\\b", @() f04asf (p, b, n), @() p \ b};
           {"f01qcf+f01qef vs qr(A,0)", @() qr_economy_ours (a, n), @() qr_economy (a)};
           {"f04adf vs C\\B, n/10 rhs", @() f04adf (c, bc, n, m), @() c \ bc};
           {"f02aaf vs eig(S)", @() f02aaf (s, n), @() eig (s)};
           {"f02abf vs [V,D]=eig(S)", @() f02abf (s, n), @() eig_vectors (s)};
           {"f02adf vs eig(S,P)", @() f02adf (s, p, n), @() eig (s, p)};
           {"f02aef vs [V,D]=eig(S,P)", @() f02aef (s, p, n), @() eig_vectors (s, p)};
           {"f02axf vs [V,D]=eig(H)", @() f02axf (h, n), @() eig_vectors (h)};
           {"f02agf vs [V,D]=eig(A)", @() f02agf (a, n), @() eig_vectors (a)};
           {"f02akf vs [V,D]=eig(C)", @() f02akf (c, n), @() eig_vectors (c)};
           {"f02bjf vs [V,D]=eig(A,G)", @() f02bjf (a, g, n), @() eig_vectors (a, g)};
           {"f02wef vs [U,S,V]=svd(A)", @() f02wef (a, n), @() svd_vectors (a)};
           {"f02xef vs [U,S,V]=svd(C)", @() f02xef (c, n), @() svd_vectors (c)}};
endfunction

function f07adf (a, n)
  [f, ipiv, info] = orvenf ("f07adf", a, n, n, n);
endfunction

function f07fdf (p, n)
  [f, info] = orvenf ("f07fdf", p, n, "L", n);
endfunction

function f04arf (a, b, n)
  [f, x, ifail] = orvenf ("f04arf", a, n, b, n, 1);
endfunction

function f04asf (p, b, n)
  [f, x, ifail] = orvenf ("f04asf", p, n, b, n, 1);
endfunction

function qr_economy_ours (a, n)
  [f, zeta, ifail] = orvenf ("f01qcf", a, n, n, n, 1);
  [q, ifail] = orvenf ("f01qef", f, n, zeta, n, n, "S", n, 1);
endfunction

function f04adf (c, b, n, m)
  [f, x, ifail] = orvenf ("f04adf", c, n, b, n, n, m, n, 1);
endfunction

function f02aaf (s, n)
  [e, ifail] = orvenf ("f02aaf", s, n, n, 1);
endfunction

function f02abf (s, n)
  [e, v, ifail] = orvenf ("f02abf", s, n, n, n, 1);
endfunction

function f02adf (s, p, n)
  [e, ifail] = orvenf ("f02adf", s, n, p, n, n, 1);
endfunction

function f02aef (s, p, n)
  [e, v, ifail] = orvenf ("f02aef", s, n, p, n, n, n, 1);
endfunction

function f02axf (h, n)
  [e, vr, vi, ifail] = orvenf ("f02axf", real (h), n, imag (h), n, n, n, n, 1);
endfunction

function f02agf (a, n)
  [er, ei, vr, vi, its, ifail] = orvenf ("f02agf", a, n, n, n, n, 1);
endfunction

function f02akf (c, n)
  [er, ei, vr, vi, ifail] = orvenf ("f02akf", real (c), n, imag (c), n, n, n, n, 1);
endfunction

function f02bjf (a, g, n)
  [ar, ai, be, v, its, ifail] = orvenf ("f02bjf", a, n, g, n, n, 0, true, n, 1);
endfunction

## Both sets of singular vectors; the work arrays as the pages give them.
function f02wef (a, n)
  lw = n^2 + max (5 * n - 5, 2 * n);
  [u, q, sv, pt, b, ifail] = orvenf ("f02wef", a, n, 1, 1, n, zeros (lw, 1), true, true, 0, 0, n, n, 1);
endfunction

function f02xef (c, n)
  [f, q, sv, ph, b, ifail] = orvenf ("f02xef", c, zeros (5 * n, 1), true, true, n, 1, 0, 0, 1, n, ...
                                     zeros (n^2 + 2 * n, 1), n, n, 1);
endfunction

function lu_vector (a)
  [l, u, p] = lu (a, "vector");
endfunction

function qr_economy (a)
  [q, r] = qr (a, 0);
endfunction

function eig_vectors (varargin)
  [v, d] = eig (varargin{:});
endfunction

function svd_vectors (a)
  [u, s, v] = svd (a);
endfunction
