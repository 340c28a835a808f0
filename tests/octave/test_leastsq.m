% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Least squares with rank determination (f04jgf): full-rank problems agree
## with mldivide; rank-deficient ones give the minimal-norm solution (that
## of pinv) with the rank the tolerance gives; the failures.
function test_leastsq ()
  randn ("state", 21);
  check_full_rank ();
  check_rank_deficient ();
  check_failures ();
endfunction

function [x, svdf, sigma, irank, work, ifail, af, bf] = jgf (a, b, tol, ifail)
  [m, n] = size (a);
  [af, bf, svdf, sigma, irank, work, ifail] = orvenf ("f04jgf", a, m, b, tol, n, 4 * n, m, ifail);
  x = bf(1:n);
endfunction

## Well-conditioned matrices take the QR path.
function check_full_rank ()
  worst = 0;
  shapes = [1 1; 4 1; 5 5; 20 10; 60 60; 200 100; 300 150];
  mats = {};
  for s = 1:rows (shapes)
    mats{end + 1} = randn (shapes(s, 1), shapes(s, 2));
  endfor
  mats = [mats, {gallery("randsvd", [60 30], 1e6, 3), hilb(8), 1e-200 * randn(30, 10), 1e200 * randn(30, 10)}];
  for k = 1:numel (mats)
    a = mats{k};  [m, n] = size (a);  b = randn (m, 1);
    a0 = a;  b0 = b;
    [x, svdf, sigma, irank, work, ifail] = jgf (a, b, 1e-13, 0);
    assert (isequal (a, a0) && isequal (b, b0), "f04jgf changed the caller's variables");
    assert (ifail == 0 && ! svdf && irank == n, sprintf ("matrix %d: ifail %d svd %d rank %d", k, ifail, svdf, irank));
    xr = a \ b;
    worst = max (worst, norm (x - xr) / (max (m, n) * eps * cond (a) * max (norm (xr), realmin)));
    if (m > n)
      assert (abs (sigma - norm (b - a * x) / sqrt (m - n)) <= 1e-8 * max (sigma, realmin));
    else
      assert (sigma == 0);
    endif
    ## WORK(N+1): the condition estimate ||R||_F ||R^-1||_F >= cond(A).
    assert (work(n + 1) >= cond (a) * (1 - 1e-8));
  endfor
  printf ("full rank: largest scaled difference from A\\b %.3g\n", worst);
  assert (worst < 30);
endfunction

## Rank-deficient matrices take the SVD path.
function check_rank_deficient ()
  worst = 0;
  cases = {randn(40, 4) * randn(4, 12), 4;
           randn(30, 1) * randn(1, 8), 1;
           [randn(20, 3), zeros(20, 1), randn(20, 2)], 5;
           gallery("randsvd", [50 20], 1e20, 2), 19;
           zeros(6, 3), 0};
  for k = 1:rows (cases)
    [a, r] = cases{k, :};  [m, n] = size (a);  b = randn (m, 1);
    tol = 1e-10;
    [x, svdf, sigma, irank, work, ifail, af] = jgf (a, b, tol, 1);
    assert (ifail == 0 && svdf && irank == r, sprintf ("case %d: ifail %d svd %d rank %d", k, ifail, svdf, irank));
    s0 = svd (a);
    assert (norm (work(1:n) - s0) <= 30 * n * eps * max (s0(1), realmin), sprintf ("case %d: values", k));
    ## The minimal-norm solution over the rank kept: that of pinv with the
    ## same cut.
    xr = pinv (a, s0(1) * tol) * b;
    worst = max (worst, norm (x - xr) / (max (m, n) * eps * max (norm (xr), 1) * max (s0(1), realmin) / max (s0(max (r, 1)), realmin)));
    assert (abs (sigma - norm (b - a * x) / sqrt (m - r)) <= 1e-8 * max (sigma, 1));
    ## P' in the first N rows of A.
    if (r > 0)
      vt = af(1:n, :);
      assert (norm (vt * vt' - eye (n), 1) < 30 * n * eps);
    endif
  endfor
  printf ("rank deficient: largest scaled difference from pinv(A)*b %.3g\n", worst);
  assert (worst < 30);

  ## TOL <= 0 and TOL >= 1 stand for eps.
  a = [randn(10, 3), zeros(10, 1)];  a(:, 4) = a(:, 1) + 1e-12 * a(:, 2);  b = randn (10, 1);
  [x0, s0, g0, r0] = jgf (a, b, eps, 1);
  for tol = [0 -1 1 5]
    [x, s, g, r] = jgf (a, b, tol, 1);
    assert (isequal (x, x0) && s == s0 && g == g0 && r == r0, sprintf ("TOL %g differs from eps", tol));
  endfor
  ## A looser tolerance drops the small value.
  [x, s, g, r] = jgf (a, b, 1e-8, 1);
  assert (s && r == 3);
endfunction

## Argument failures: the code is IFAIL itself (0 standing for 1), with no
## records; the session goes on.
function check_failures ()
  a = randn (5, 3);  b = randn (5, 1);
  summary = @(c) sprintf (" ** ABNORMAL EXIT from ORVEN Library routine F04JGF: IFAIL =%6d", c);
  lw = @(a, b, lwork, ifail) orvenf ("f04jgf", a, 5, b, 0, 3, lwork, 5, ifail);
  for ifail = [0 1]
    [out, msg, res] = check_call (@() lw (a, b, 11, ifail), 7);
    assert (isempty (msg) && res{end} == 1 && isempty (strtrim (out)));
  endfor
  [out, msg, res] = check_call (@() lw (a, b, 11, -1), 7);
  assert (isempty (msg) && res{end} == -1);
  assert (isequal (shown_lines (out), {summary(-1), " ** ORVEN soft failure - control returned"}));
  [out, msg, res] = check_call (@() orvenf ("f04jgf", a', 3, b(1:3), 0, 5, 20, 3, -1), 7);
  assert (isempty (msg) && res{end} == -1);
  out = check_hard (@() lw (a, b, 11, 10), 7, "F04JGF", "IFAIL", 10);
  ## Shapes are checked by the gateway.
  check_error (@() orvenf ("f04jgf", a, 5, b(1:4), 0, 3, 12, 5, 0), 7, "RHS argument (b) has incorrect dimension");
  check_error (@() orvenf ("f04jgf", a, 5, b, 0, 4, 16, 5, 0), 7, "RHS argument (a) has incorrect dimension");
  check_error (@() orvenf ("f04jgf", a, 5, b, "0", 3, 12, 5, 0), 7, "RHS argument (tol) must be REAL");
  ## The session goes on.
  [af, bf, svdf, sigma, irank, work, ifail] = lw (a, b, 12, 0);
  assert (ifail == 0 && norm (bf(1:3) - a \ b) < 1e-12 * norm (a \ b));
  assert (isequal (size (work), [12 1]));
endfunction
