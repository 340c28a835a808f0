% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Scale sweep: every routine on a small well-conditioned problem at unit
## scale and multiplied by 2^k for k from -1000 to 900 (and, for the dense
## routines, by 1e-310, which makes the data subnormal), beside Octave's
## built-ins.  A routine must succeed wherever the built-in succeeds on the
## same data, and never return a non-finite or wrong result with a zero
## code.  Every result must be the unit-scale result times the power of the
## scaling it goes with (an eigenvalue the scaling, an eigenvector 1, a
## Cholesky factor its square root): to the last bit where the data lie
## outside the routine's safe range, so that its driver scales them by a
## power of two, within a tight tolerance elsewhere.
##
## The drivers scale data outside their safe range into [1/2, 1) (their
## largest element, real or imaginary part); each problem here is given
## with its largest element in that band, so that its unit-scale result is
## the one every scaled call reproduces.
function test_scale_sweep ()
  warning ("off", "Octave:singular-matrix", "local");
  warning ("off", "Octave:nearly-singular-matrix", "local");
  ks = [-1000 -700 -600 -513 -300 -256 -100 100 256 300 510 600 900];
  cases = sweep_cases ();
  problems = {};
  nexact = 0;
  for c = 1:numel (cases)
    cs = cases{c};
    [code0, base, pw] = cs.run (1);
    assert (code0 == 0 && all_finite (base), sprintf ("%s fails at unit scale", cs.name));
    obase = {};
    if (! isempty (cs.oracle))
      obase = cs.oracle (1);
    endif
    scales = pow2 (ks);
    if (cs.sub)
      scales(end + 1) = 1e-310;
    endif
    for t = 1:numel (scales)
      s = scales(t);
      power_of_two = t <= numel (ks);
      if (power_of_two)
        k = ks(t);
        what = sprintf ("%s at 2^%d", cs.name, k);
        tol = cs.tol;
      else
        what = sprintf ("%s at %g", cs.name, s);
        tol = cs.subtol;
      endif
      [code, res] = cs.run (s);
      back = cellfun (@(r, p) r / s ^ p, res, num2cell (pw), "UniformOutput", false);
      want = true;
      if (! isempty (cs.oracle))
        want = agrees (cs.oracle (s), obase, 1e-8);
      endif
      if (code == 0)
        if (! all_finite (res))
          problems{end + 1} = sprintf ("%s: non-finite result with code 0", what);
        elseif (! agrees (back, base, tol))
          problems{end + 1} = sprintf ("%s: wrong result with code 0 (%s)", what, worst_diff (back, base));
        elseif (power_of_two && driver_scales (cs, s) && (! cs.even || mod (k, 2) == 0))
          ## The unit-scale results times their powers of 2^k, each rounded
          ## once (only where it falls below the normal numbers).
          for j = find (mod (k * pw, 1) == 0)
            nexact += 1;
            if (! isequal (res{j}, pow2 (base{j}, k * pw(j))))
              problems{end + 1} = sprintf ("%s: result %d not the unit-scale one times 2^%g", what, j, k * pw(j));
            endif
          endfor
        endif
      elseif (want)
        problems{end + 1} = sprintf ("%s: code %d where Octave's built-in succeeds", what, code);
      endif
    endfor
  endfor
  ## An operator or inner product beyond the range of the numbers cannot
  ## be scaled away: f02fjf says so with IFAIL = 5, whatever the size of
  ## the operator.
  dot = @(f, n, z, w) deal (z' * w, f);
  big = @(f, n, z, w) deal (pow2 (z' * w, 1100), f);
  for s = pow2 ([-1000 0 900])
    D = s * diag (1:8);
    inf_image = @(f, n, z) deal (f, [Inf; D(2:end, :) * z]);
    for fns = {{dot, inf_image}, {big, @(f, n, z) deal (f, D * z)}}
      [~, ~, ~, ~, code] = orvenf ("f02fjf", 2, fns{1}{1}, fns{1}{2}, @(varargin) 0, 0, zeros (8, 4), 8, 1, 1, ...
                                   1e-10, 100, 8, 4, 3 * 4 + 16, 1);
      if (code != 5)
        problems{end + 1} = sprintf ("f02fjf at %g with a function that overflows: code %d, not 5", s, code);
      endif
    endfor
  endfor

  for p = 1:numel (problems)
    printf ("%s\n", problems{p});
  endfor
  assert (isempty (problems), sprintf ("%d failures in the scale sweep", numel (problems)));
  printf ("%d cases at %d scales; %d results compared bit for bit\n", numel (cases), numel (ks) + 1, nexact);
endfunction

## Whether the data of case CS multiplied by S lie outside its safe range
## (its driver then scales them).
function out = driver_scales (cs, s)
  out = false;
  for d = 1:numel (cs.data)
    m = s * max (abs ([real(cs.data{d}(:)); imag(cs.data{d}(:))]));
    out = out || m < pow2 (cs.range(1)) || m > pow2 (cs.range(2));
  endfor
endfunction

## ---------------------------------------------------------------- the cases
## Each case: run(s) calls the routine on the problem scaled by s and
## returns its code, its results and the power of s each result goes with;
## oracle(s) gives the matching results of Octave's built-in mapped back to
## unit scale (empty where there is none); data: the inputs scaled by s, of
## which the driver measures the largest element; range: the exponents of
## the driver's safe range (of the operator's size, for f02fjf); sub: also
## at 1e-310 (unless "normal numbers"); even: the driver scales by an even power (B of a symmetric-
## definite pencil), so only even k reproduce the unit results exactly;
## random: the routine draws random numbers, only the tolerance applies.
function cases = sweep_cases ()
  normal = [-969 969];  safe = [-500 500];  pencil = [-200 200];  never = [-Inf Inf];
  A = unit ([4 -2 1 0; 3 1 0 2; 0 1 5 -1; 1 0 2 3]);        # nonsymmetric, a complex pair
  S = unit ([6 2 1 0; 2 5 2 1; 1 2 7 2; 0 1 2 8]);          # symmetric positive definite
  Bp = unit ([4 1 0 0; 1 5 1 0; 0 1 6 1; 0 0 1 7]);         # positive definite
  Bg = unit ([2 1 0 1; 0 3 1 0; 1 0 4 1; 0 1 0 2]);         # general, nonsingular
  C = unit ([4 -2 1 0; 3 1 0 2; 0 1 5 -1; 1 0 2 3] + 1i * [1 0 2 -1; 0 2 1 1; -1 1 0 2; 2 -1 1 1]);
  H = unit ([6 2 1 0; 2 5 2 1; 1 2 7 2; 0 1 2 8] + 1i * [0 1 -1 2; -1 0 1 0; 1 -1 0 1; -2 0 -1 0]);
  R = unit ([3 1 2; 1 4 0; 2 0 5; 1 2 1; 0 1 3]);
  Rc = unit ([3 1 2; 1 4 0; 2 0 5; 1 2 1; 0 1 3] + 1i * [1 0 1; 0 1 2; 2 1 0; 0 0 1; 1 2 0]);
  Rd = unit ([1 2 3; 2 4 1; 3 6 2; 1 2 0; 0 0 1]);           # rank 2: column 2 = 2 * column 1
  Gr = graded ();
  P2 = unit ([1 2; 3 4]);
  b = unit ([1; 2; 3; 4]);  b5 = unit ([1; 2; 3; 4; 5]);  B52 = unit ([1 2; 2 0; 3 1; 4 3; 5 1]);
  bc = unit ([1; 2; 3; 4] + 1i * [2; 0; 1; 3]);
  td = unit ([4 5 6 5 4 6]');  te = [0 1 2 1 1 2]' * (td(1) / 4);  tb = unit ((1:6)');
  env = unit ([5 1 1 0 0; 1 6 0 0 0; 1 0 7 2 0; 0 0 2 6 1; 0 0 0 1 5]);
  [ea, enrow] = envelope_of (env);
  D = diag ([9 -7 5 3 2 1.5 1 0.75 0.5 0.25 0.125 0.0625]) / 16;

  cases = {};
  ## Linear systems and factorizations.
  cases{end + 1} = mk ("f07adf", @(s) lu_case (A, s), @(s) lu_oracle (A, s), {A}, normal);
  cases{end + 1} = mk ("f07aef", @(s) lu_solve_case (A, b, s), @(s) {(s * A) \ (s * b)}, {A, b}, never);
  cases{end + 1} = mk ("f07fdf", @(s) chol_case (S, s), @(s) {chol(s * S) / sqrt(s)}, {S}, never);
  cases{end + 1} = mk ("f07fef", @(s) chol_solve_case (S, b, s), @(s) {(s * S) \ (s * b)}, {S, b}, never);
  cases{end + 1} = mk ("f04arf", @(s) crout_case (A, b, s), @(s) {(s * A) \ (s * b)}, {A, b}, safe);
  cases{end + 1} = mk ("f04atf", @(s) refine_case (A, b, s), @(s) {(s * A) \ (s * b)}, {A, b}, safe);
  cases{end + 1} = mk ("f04asf", @(s) spd_solve_case (S, b, s), @(s) {(s * S) \ (s * b)}, {S, b}, never);
  cases{end + 1} = mk ("f04adf", @(s) complex_solve_case (C, bc, s), @(s) {(s * C) \ (s * bc)}, {C, bc}, safe);
  cases{end + 1} = mk ("f04jgf", @(s) lsq_case (R, b5, s), @(s) {(s * R) \ (s * b5)}, {R, b5}, safe);
  ## (Rounded to subnormal numbers, the columns of Rd are no longer exactly
  ## dependent: that matrix has rank 3.)
  cases{end + 1} = mk ("f04jgf, rank 2", @(s) lsq_case (Rd, b5, s), @(s) {pinv(s * Rd) * (s * b5)}, {Rd, b5}, ...
                       safe, "normal numbers");
  cases{end + 1} = mk ("f04faf", @(s) tridiag_case (td, te, tb, s), ...
                       @(s) {(s * tridiag (td, te)) \ (s * tb)}, {td, tb}, never);
  cases{end + 1} = mk ("f01mcf", @(s) envelope_case (ea, enrow, s), @(s) {chol(s * env) / sqrt(s)}, {env}, never);
  cases{end + 1} = mk ("f04mcf", @(s) envelope_solve_case (ea, enrow, b5, s), @(s) {(s * env) \ (s * b5)}, ...
                       {env, b5}, never);
  cases{end + 1} = mk ("f04axf", @(s) sparse_case (A, b, s), @(s) {sparse(s * A) \ (s * b)}, {A, b}, never);
  ## Orthogonal factorizations and singular values.
  cases{end + 1} = mk ("f01qcf", @(s) qr_case ("f01qcf", R, s), @(s) qr_oracle (R, s), {R}, normal);
  cases{end + 1} = mk ("f01qdf", @(s) qr_apply_case ("f01qcf", "f01qdf", R, B52, s), @(s) qr_oracle (R, s), ...
                       {B52}, never);
  cases{end + 1} = mk ("f01qef", @(s) qr_form_case ("f01qcf", "f01qef", R, s), @(s) qr_oracle (R, s), {R}, normal);
  cases{end + 1} = mk ("f01rcf", @(s) qr_case ("f01rcf", Rc, s), @(s) qr_oracle (Rc, s), {Rc}, normal);
  cases{end + 1} = mk ("f01rdf", @(s) qr_apply_case ("f01rcf", "f01rdf", Rc, B52 + 0.25i, s), ...
                       @(s) qr_oracle (Rc, s), {B52 + 0.25i}, never);
  cases{end + 1} = mk ("f01ref", @(s) qr_form_case ("f01rcf", "f01ref", Rc, s), @(s) qr_oracle (Rc, s), {Rc}, normal);
  cases{end + 1} = mk ("f02wef", @(s) svd_case ("f02wef", R, B52, s), @(s) {svd(s * R) / s}, {R, B52}, normal);
  cases{end + 1} = mk ("f02xef", @(s) svd_case ("f02xef", Rc, B52, s), @(s) {svd(s * Rc) / s}, {Rc, B52}, normal);
  ## Eigenproblems.
  cases{end + 1} = mk ("f02aaf", @(s) sym_case (S, s, false), @(s) {eig(s * S) / s}, {S}, normal);
  cases{end + 1} = mk ("f02abf", @(s) sym_case (S, s, true), @(s) {eig(s * S) / s}, {S}, normal);
  cases{end + 1} = mk ("f02adf", @(s) symdef_case (S, Bp, s, true, false), @(s) {eig(s * S, s * Bp)}, {S, Bp}, ...
                       normal, "even");
  cases{end + 1} = mk ("f02aef", @(s) symdef_case (S, Bp, s, true, true), @(s) {eig(s * S, s * Bp)}, {S, Bp}, ...
                       normal, "even");
  cases{end + 1} = mk ("f02adf, B at unit scale", @(s) symdef_case (S, Bp, s, false, false), ...
                       @(s) {eig(s * S, Bp) / s}, {S}, normal);
  cases{end + 1} = mk ("f02aff", @(s) nonsym_case (A, s, false), @(s) {sort_eig(eig (s * A)) / s}, {A}, safe);
  cases{end + 1} = mk ("f02aff, order 2", @(s) nonsym_case (P2, s, false), ...
                       @(s) {sort_eig(eig (s * P2)) / s}, {P2}, safe);
  cases{end + 1} = mk ("f02agf", @(s) nonsym_case (A, s, true), @(s) {sort_eig(eig (s * A)) / s}, {A}, safe);
  cases{end + 1} = mk ("f02agf, graded", @(s) nonsym_case (Gr, s, true), ...
                       @(s) {sort_eig(eig (s * Gr)) / s}, {Gr}, safe);
  cases{end + 1} = mk ("f02ajf", @(s) complex_case (C, s, false), @(s) {sort_eig(eig (s * C)) / s}, {C}, safe);
  cases{end + 1} = mk ("f02akf", @(s) complex_case (C, s, true), @(s) {sort_eig(eig (s * C)) / s}, {C}, safe);
  cases{end + 1} = mk ("f02awf", @(s) herm_case (H, s, false), @(s) {eig(s * H) / s}, {H}, normal);
  cases{end + 1} = mk ("f02axf", @(s) herm_case (H, s, true), @(s) {eig(s * H) / s}, {H}, normal);
  cases{end + 1} = mk ("f02bbf", @(s) bisect_case (S, 0.3, 0.7, s), ...
                       @(s) {in_interval(eig (s * S), 0.3 * s, 0.7 * s) / s}, {S}, safe);
  cases{end + 1} = mk ("f02bjf", @(s) qz_case (A, Bg, s, true), @(s) {sort_eig(eig (s * A, s * Bg))}, {A, Bg}, pencil);
  cases{end + 1} = mk ("f02bjf, B at unit scale", @(s) qz_case (A, Bg, s, false), ...
                       @(s) {sort_eig(eig (s * A, Bg)) / s}, {A}, pencil);
  cases{end + 1} = mk ("f02fjf", @(s) simiter_case (D, s), @(s) {largest(eig (s * D), 3) / s}, {D}, ...
                       [-450 450], "random");
endfunction

function cs = mk (name, run, oracle, data, range, varargin)
  cs = struct ("name", name, "run", run, "oracle", oracle, "data", {data}, "range", range, "sub", true, ...
               "even", any (strcmp (varargin, "even")), "random", any (strcmp (varargin, "random")), ...
               "tol", 1e-12, "subtol", 1e-9);
  if (any (strcmp (varargin, "normal numbers")))
    cs.sub = false;
  endif
  if (cs.random)
    cs.sub = false;
    cs.tol = 1e-8;
    cs.range = [-Inf Inf];
  endif
endfunction

## X times the power of two that brings its largest element (real or
## imaginary part) into [1/2, 1).
function x = unit (x)
  [~, e] = log2 (full (max (abs ([real(x(:)); imag(x(:))]))));
  x = x * pow2 (-e);
endfunction

## An upper triangle graded over many orders of magnitude, with one
## element below the diagonal.
function G = graded ()
  G = triu (ones (4)) .* (2 .^ -(0:3)') .* (2 .^ -(0:3)) .* [1 2 1 3; 0 1 1 1; 0 0 3 1; 0 0 0 1] / 4;
  G(2, 1) = 2^-4;
endfunction

## ---------------------------------------------------------------- runs
## Each returns the code, the results and the power of s that each result
## goes with.
function [code, r, p] = lu_case (A, s)
  [f, ipiv, code] = orvenf ("f07adf", s * A, 4, 4, 4);
  r = {tril(f, -1), triu(f), ipiv};  p = [0 1 0];
endfunction

function r = lu_oracle (A, s)
  [l, u, q] = lu (s * A);
  r = {l, u / s, q};
endfunction

function [code, r, p] = lu_solve_case (A, b, s)
  [f, ipiv, ~] = orvenf ("f07adf", A, 4, 4, 4);
  f = tril (f, -1) + triu (f) * s;
  [x, code] = orvenf ("f07aef", f, 4, ipiv, s * [b, 2 * b], 4, "N", 4, 2);
  [y, code2] = orvenf ("f07aef", f, 4, ipiv, s * b, 4, "T", 4, 1);
  code = max (code, code2);
  r = {x, y};  p = [0 0];
endfunction

function [code, r, p] = chol_case (S, s)
  [u, code] = orvenf ("f07fdf", s * S, 4, "U", 4);
  [l, code2] = orvenf ("f07fdf", s * S, 4, "L", 4);
  code = max (code, code2);
  r = {triu(u), tril(l)};  p = [0.5 0.5];
endfunction

function [code, r, p] = chol_solve_case (S, b, s)
  [u, ~] = orvenf ("f07fdf", S, 4, "U", 4);
  u = triu (u) * sqrt (s);
  [x, code] = orvenf ("f07fef", u, 4, s * b, 4, "U", 4, 1);
  r = {x};  p = 0;
endfunction

function [code, r, p] = crout_case (A, b, s)
  [f, x, code] = orvenf ("f04arf", s * A, 4, s * b, 4, 1);
  r = {tril(f), triu(f, 1), x};  p = [1 0 0];
endfunction

function [code, r, p] = refine_case (A, b, s)
  [x, code] = orvenf ("f04atf", s * A, 4, s * b, 4, 4, 1);
  r = {x};  p = 0;
endfunction

function [code, r, p] = spd_solve_case (S, b, s)
  [f, x, code] = orvenf ("f04asf", s * S, 4, s * b, 4, 1);
  r = {triu(f), tril(f, -1), x};  p = [1 0.5 0];
endfunction

function [code, r, p] = complex_solve_case (C, b, s)
  [f, x, code] = orvenf ("f04adf", s * C, 4, s * b, 4, 4, 1, 4, 1);
  r = {tril(f), triu(f, 1), x};  p = [1 0 0];
endfunction

function [code, r, p] = lsq_case (A, b, s)
  [m, n] = size (A);
  [f, x, svd, sigma, irank, work, code] = orvenf ("f04jgf", s * A, m, s * b, 0, n, 4 * n, m, 1);
  r = {x(1:n), x(n+1:m), svd, sigma, irank};  p = [0 1 0 1 0];
  if (svd)
    r = [r, {work(1:n), work(n+1), f}];  p = [p 1 0 0];
  else
    r = [r, {work(1:n+1), triu(f), tril(f, -1)}];  p = [p 0 1 0];
  endif
endfunction

function [code, r, p] = tridiag_case (d, e, b, s)
  n = numel (d);
  [dd, ee, x, code] = orvenf ("f04faf", s * d, s * e, s * b, 0, n, 1);
  r = {dd, ee, x};  p = [1 0 0];
endfunction

function T = tridiag (d, e)
  n = numel (d);
  T = diag (d) + diag (e(2:n), 1) + diag (e(2:n), -1);
endfunction

function [code, r, p] = envelope_case (a, nrow, s)
  n = numel (nrow);
  [al, d, code] = orvenf ("f01mcf", s * a, nrow, n, numel (a), 1);
  r = {al, d};  p = [0 1];
endfunction

function [code, r, p] = envelope_solve_case (a, nrow, b, s)
  n = numel (nrow);
  [al, d, ~] = orvenf ("f01mcf", a, nrow, n, numel (a), 1);
  [x, code] = orvenf ("f04mcf", al, s * d, nrow, s * b, n, n, 1, n, numel (a), 1, 1);
  r = {x};  p = 0;
endfunction

## The envelope layout of f01mcf: row i from its first nonzero to the
## diagonal.
function [a, nrow] = envelope_of (S)
  n = rows (S);
  a = [];  nrow = zeros (n, 1);
  for i = 1:n
    first = find (S(i, 1:i), 1);
    a = [a; S(i, first:i)'];
    nrow(i) = i - first + 1;
  endfor
endfunction

function [code, r, p] = sparse_case (A, b, s)
  [a, icn, ikeep, idisp, licn, n] = orvenf_sparse_lu (s * A);
  [x, resid] = orvenf ("f04axf", a, icn, ikeep, s * b, idisp, 1, licn, n);
  code = 0;
  r = {x, resid};  p = [0 1];
endfunction

function [code, r, p] = qr_case (name, A, s)
  [m, n] = size (A);
  [f, zeta, code] = orvenf (name, s * A, m, m, n, 1);
  r = {triu(f), tril(f, -1), zeta};  p = [1 0 0];
endfunction

function r = qr_oracle (A, s)
  [~, rr] = qr (s * A, 0);
  r = {abs(rr) / s};
endfunction

## Q'*B (or Q^H*B) with the factors of the unit-scale matrix, R scaled.
function [code, r, p] = qr_apply_case (fact, name, A, B, s)
  [m, n] = size (A);
  [f, zeta, ~] = orvenf (fact, A, m, m, n, 1);
  f = tril (f, -1) + triu (f) * s;
  if (strcmp (name, "f01qdf"))
    [qb, code] = orvenf (name, f, m, zeta, s * B, m, "T", "S", m, n, columns (B), 1);
  else
    [qb, code] = orvenf (name, f, m, zeta, s * B, m, m, n, columns (B), "C", "S", 1);
  endif
  r = {qb};  p = 1;
endfunction

function [code, r, p] = qr_form_case (fact, name, A, s)
  [m, n] = size (A);
  [f, zeta, code] = orvenf (fact, s * A, m, m, n, 1);
  [q, code2] = orvenf (name, f, m, zeta, n, n, "S", m, 1);
  code = max (code, code2);
  r = {q};  p = 0;
endfunction

function [code, r, p] = svd_case (name, A, B, s)
  [m, n] = size (A);
  k = min (m, n);
  if (strcmp (name, "f02wef"))
    lwork = max ([n + max(columns (B), n - 1), n^2 + k - 1 + max(k, 4 * k - 4), n^2 + 2 * n]);
    [f, ~, sv, pt, qb, code] = orvenf (name, s * A, m, m, 1, n, zeros (lwork, 1), true, true, ...
                                       s * B, columns (B), m, n, 1);
  else
    lrwork = k - 1 + max (k, 4 * k - 4);
    lcwork = max (n + max (columns (B), n - 1), n^2 + 2 * n);
    [f, ~, sv, pt, qb, code] = orvenf (name, s * A, zeros (lrwork, 1), true, true, m, m, s * B, ...
                                       columns (B), 1, n, zeros (lcwork, 1), m, n, 1);
  endif
  r = {sv, f(:, 1:n), pt, qb};  p = [1 0 0 1];
endfunction

function [code, r, p] = sym_case (S, s, vectors)
  n = rows (S);
  if (vectors)
    [ev, v, code] = orvenf ("f02abf", s * S, n, n, n, 1);
    r = {ev, fix_signs(v)};  p = [1 0];
  else
    [ev, code] = orvenf ("f02aaf", s * S, n, n, 1);
    r = {ev};  p = 1;
  endif
endfunction

## The pencil (s*S, B), or (s*S, s*B) when b_scaled: then its eigenvalues
## do not scale and its vectors go with 1/sqrt(s).
function [code, r, p] = symdef_case (S, B, s, b_scaled, vectors)
  n = rows (S);
  sb = 1;  pe = 1;
  if (b_scaled)
    sb = s;  pe = 0;
  endif
  if (vectors)
    [ev, v, code] = orvenf ("f02aef", s * S, n, sb * B, n, n, n, 1);
    r = {ev, fix_signs(v)};  p = [pe, -0.5];
  else
    [ev, code] = orvenf ("f02adf", s * S, n, sb * B, n, n, 1);
    r = {ev};  p = pe;
  endif
endfunction

function [code, r, p] = nonsym_case (A, s, vectors)
  n = rows (A);
  if (vectors)
    [er, ei, vr, vi, its, code] = orvenf ("f02agf", s * A, n, n, n, n, 1);
    r = {er, ei, vr, vi, its};  p = [1 1 0 0 0];
  else
    [er, ei, its, code] = orvenf ("f02aff", s * A, n, n, 1);
    r = {er, ei, its};  p = [1 1 0];
  endif
endfunction

function [code, r, p] = complex_case (C, s, vectors)
  n = rows (C);
  if (vectors)
    [er, ei, vr, vi, code] = orvenf ("f02akf", real (s * C), n, imag (s * C), n, n, n, n, 1);
    r = {er, ei, vr, vi};  p = [1 1 0 0];
  else
    [er, ei, code] = orvenf ("f02ajf", real (s * C), n, imag (s * C), n, n, 1);
    r = {er, ei};  p = [1 1];
  endif
endfunction

function [code, r, p] = herm_case (H, s, vectors)
  n = rows (H);
  if (vectors)
    [ev, vr, vi, code] = orvenf ("f02axf", real (s * H), n, imag (s * H), n, n, n, n, 1);
    r = {ev, vr, vi};  p = [1 0 0];
  else
    [ev, code] = orvenf ("f02awf", real (s * H), n, imag (s * H), n, n, 1);
    r = {ev};  p = 1;
  endif
endfunction

function [code, r, p] = bisect_case (S, lo, hi, s)
  n = rows (S);
  [nev, ev, v, its, code] = orvenf ("f02bbf", s * S, n, lo * s, hi * s, n, n, n, 1);
  r = {nev, ev(1:nev), fix_signs(v(:, 1:nev)), its(1:nev)};  p = [0 1 0 0];
endfunction

function e = in_interval (e, lo, hi)
  e = e(e >= lo & e < hi);
endfunction

## The pencil (s*A, B), or (s*A, s*B) when b_scaled: alpha goes with s,
## beta with what B is multiplied by.
function [code, r, p] = qz_case (A, B, s, b_scaled)
  n = rows (A);
  sb = 1;
  if (b_scaled)
    sb = s;
  endif
  [ar, ai, be, v, its, code] = orvenf ("f02bjf", s * A, n, sb * B, n, n, 0, true, n, 1);
  r = {ar, ai, be, fix_signs(v), its};  p = [1 1 b_scaled 0 0];
endfunction

## A diagonal operator with the identity's inner product; the random
## vectors the routine draws differ from call to call, so its results agree
## to the tolerance asked for.
function [code, r, p] = simiter_case (D, s)
  n = rows (D);  k = 5;  m = 3;
  sD = s * D;
  x0 = eye (n)(:, 1:k) + 0.125;
  [mm, x, ev, ~, code] = orvenf ("f02fjf", m, @(f, n, z, w) deal (z' * w, f), ...
                                 @(f, n, z) deal (f, sD * z), @(varargin) 0, k, x0, n, 1, 1, ...
                                 1e-12, 200, n, k, 3 * k + max (k^2, 2 * n), 1);
  r = {mm, ev(1:m), fix_signs(x(:, 1:m))};  p = [0 1 0];
endfunction

## The m values of e of largest absolute value, by decreasing absolute value.
function e = largest (e, m)
  [~, order] = sort (abs (e), "descend");
  e = e(order(1:m));
endfunction

## ---------------------------------------------------------------- checks
## Vector columns with their largest component positive.
function v = fix_signs (v)
  for j = 1:columns (v)
    [~, i] = max (abs (v(:, j)));
    if (v(i, j) < 0)
      v(:, j) = -v(:, j);
    endif
  endfor
endfunction

function e = sort_eig (e)
  e = sortrows ([real(e), imag(e)]);
endfunction

function ok = all_finite (r)
  ok = all (cellfun (@(x) all (isfinite (double (x(:)))), r));
endfunction

## Whether every result agrees with its unit-scale counterpart within tol,
## relative to the larger of its norm and 1.
function ok = agrees (r, base, tol)
  ok = iscell (r) && numel (r) == numel (base) && all_finite (r);
  for j = 1:numel (base)
    if (! ok)
      return;
    endif
    x = double (r{j});  y = double (base{j});
    ok = isequal (size (x), size (y)) && norm (x(:) - y(:), Inf) <= tol * max (norm (y(:), Inf), 1);
  endfor
endfunction

function s = worst_diff (r, base)
  d = 0;
  for j = 1:min (numel (r), numel (base))
    x = double (r{j});  y = double (base{j});
    if (isequal (size (x), size (y)))
      d = max (d, norm (x(:) - y(:), Inf) / max (norm (y(:), Inf), 1));
    else
      d = Inf;
    endif
  endfor
  s = sprintf ("largest relative difference %.3g", d);
endfunction
