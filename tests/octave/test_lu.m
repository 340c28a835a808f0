% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## LU factorization with partial pivoting (f07adf) and the solve with its
## factors (f07aef), compared with Octave's lu and mldivide.
function test_lu ()
  randn ("state", 1);
  worst = struct ("fact", 0, "solve", 0);

  ## Random square and rectangular matrices: the same pivots as Octave's lu,
  ## factors that agree with it, small scaled residuals.
  shapes = [1 1; 2 2; 3 3; 4 4; 7 7; 16 16; 33 33; 64 64; 130 130; 200 200;
            5 3; 3 5; 40 25; 25 40; 1 6; 6 1];
  for s = 1:rows (shapes)
    m = shapes(s, 1);  n = shapes(s, 2);
    a = randn (m, n);
    a0 = a;
    [f, ipiv, info] = orvenf ("f07adf", a, m, m, n);
    assert (isequal (a, a0), "f07adf changed the caller's matrix");
    assert (info, 0);
    assert (size (f), [m n]);
    assert (size (ipiv), [max(min (m, n), 1) 1]);
    assert (all (ipiv(:)' >= 1:min (m, n) & ipiv(:)' <= m), "pivot index outside i..m");
    [lo, uo, po] = lu (a, "vector");
    p = swaps_to_perm (ipiv, m);
    assert (isequal (p, po(:)'), sprintf ("pivots differ from lu for %dx%d", m, n));
    [l, u] = lu_factors (f, m, n);
    assert (norm (l - lo, 1) <= 100 * max (m, n) * eps * norm (lo, 1));
    assert (norm (u - uo, 1) <= 100 * max (m, n) * eps * norm (a, 1));
    worst.fact = max (worst.fact, check_factors (a, f, ipiv, sprintf ("random %dx%d", m, n)));
    if (m == n)
      b = randn (n, 3);
      for trans = "NT"
        x = lu_solve (f, ipiv, b, trans);
        worst.solve = max (worst.solve, check_solution (a, x, b, trans, sprintf ("random %d", n)));
      endfor
    endif
  endfor

  ## Classic matrices (well and badly conditioned): backward-stable factors
  ## and solutions.
  classic = {gallery("lehmer", 50), gallery("minij", 50), gallery("moler", 40), ...
             gallery("kms", 60, 0.7), gallery("ris", 30), gallery("frank", 20), ...
             gallery("lotkin", 15), hilb(12), pascal(12), gallery("parter", 25), ...
             gallery("chebspec", 16, 1), rosser(), wilkinson(21), gallery("grcar", 40)};
  for k = 1:numel (classic)
    a = classic{k};
    n = rows (a);
    [f, ipiv, info] = orvenf ("f07adf", a, n, n, n);
    assert (info == 0, sprintf ("classic matrix %d: INFO %d", k, info));
    worst.fact = max (worst.fact, check_factors (a, f, ipiv, sprintf ("classic %d", k)));
    b = a * ones (n, 2) + [zeros(n, 1), randn(n, 1)];
    for trans = "NT"
      x = lu_solve (f, ipiv, b, trans);
      worst.solve = max (worst.solve, check_solution (a, x, b, trans, sprintf ("classic %d", k)));
    endfor
  endfor

  ## Pivoting details: the exchange of the first step is recorded with
  ## absolute row numbers; of two candidates of equal size the first stays.
  [f, ipiv, info] = orvenf ("f07adf", [0 1; 1 0], 2, 2, 2);
  assert (info, 0);  assert (ipiv, [2; 2]);  assert (f, eye (2));
  [f, ipiv, info] = orvenf ("f07adf", [3 1; -3 2], 2, 2, 2);
  assert (ipiv(1), 1);  assert (f, [3 1; -1 3]);
  [f, ipiv, info] = orvenf ("f07adf", [0 2; 3 4], 2, 2, 2);
  assert (info, 0);  assert (ipiv, [2; 2]);

  ## Exact zero pivots: INFO is the first such step, the factorization is
  ## still complete (P*A = L*U) with U(k, k) = 0.
  [f, ipiv, info] = orvenf ("f07adf", [1 2; 2 4], 2, 2, 2);
  assert (info, 2);  assert (f(2, 2), 0);  assert (ipiv, [2; 2]);
  [f, ipiv, info] = orvenf ("f07adf", zeros (3), 3, 3, 3);
  assert (info, 1);  assert (ipiv, [1; 2; 3]);  assert (f, zeros (3));
  cases = {1, 1; 3, 3; [6 3], 3; 6, 6};   # zero columns, expected INFO
  for c = 1:rows (cases)
    a = randn (6);
    a(:, cases{c, 1}) = 0;
    [f, ipiv, info] = orvenf ("f07adf", a, 6, 6, 6);
    assert (info, cases{c, 2});
    assert (f(info, info), 0);
    check_factors (a, f, ipiv, sprintf ("zero column %d", cases{c, 1}(1)));
  endfor
  a = randn (5, 3);  a(:, 2) = 2 * a(:, 1);   # rank-deficient tall matrix
  [f, ipiv, info] = orvenf ("f07adf", a, 5, 5, 3);
  assert (info == 0 || info == 2);            # the pivot may be tiny, not zero
  check_factors (a, f, ipiv, "rank deficient");

  ## TRANS in either case; "C" is the transpose for real data.
  n = 9;
  a = randn (n);  b = randn (n, 2);
  [f, ipiv, info] = orvenf ("f07adf", a, n, n, n);
  xn = lu_solve (f, ipiv, b, "N");
  xt = lu_solve (f, ipiv, b, "T");
  assert (isequal (lu_solve (f, ipiv, b, "n"), xn));
  assert (isequal (lu_solve (f, ipiv, b, "t"), xt));
  assert (isequal (lu_solve (f, ipiv, b, "C"), xt));
  assert (isequal (lu_solve (f, ipiv, b, "c"), xt));
  assert (norm (xn - a \ b, 1) <= 1e-10 * norm (xn, 1));
  assert (norm (xt - a' \ b, 1) <= 1e-10 * norm (xt, 1));

  ## Leading dimensions larger than the order: padding rows come back as
  ## they went in, the rest is the result of the tight call; columns of a
  ## beyond N are not touched.
  m = 7;  n = 5;
  a = randn (m, n);
  [f0, ipiv0, info] = orvenf ("f07adf", a, m, m, n);
  ap = [a, 11 * ones(m, 2); 777 * ones(3, n + 2)];
  [f, ipiv, info] = orvenf ("f07adf", ap, m + 3, m, n);
  assert (isequal (f(1:m, 1:n), f0) && isequal (ipiv, ipiv0));
  assert (all (f(m + 1:end, :)(:) == 777) && all (f(1:m, n + 1:end)(:) == 11));
  n = 6;
  a = randn (n);  b = randn (n, 3);
  [f, ipiv, info] = orvenf ("f07adf", a, n, n, n);
  for trans = "NT"
    x0 = lu_solve (f, ipiv, b, trans);
    fp = [f; NaN(2, n)];                  # rows below N are never read
    bp = [b, -3 * ones(n, 1); -5 * ones(4, 4)];
    [x, info] = orvenf ("f07aef", fp, n + 2, ipiv, bp, n + 4, trans, n, 3);
    assert (info, 0);
    assert (isequal (x(1:n, 1:3), x0));
    assert (all (x(n + 1:end, :)(:) == -5) && all (x(1:n, 4) == -3));
  endfor

  ## The solve leaves the caller's arrays alone, and quick returns give B back.
  ipiv1 = ipiv;  f1 = f;  b1 = b;
  lu_solve (f, ipiv, b, "N");
  assert (isequal (ipiv, ipiv1) && isequal (f, f1) && isequal (b, b1));
  [x, info] = orvenf ("f07aef", f, n, ipiv, b, n, "N", n, 0);
  assert (info, 0);  assert (isequal (x, b));
  [x, info] = orvenf ("f07aef", f, n, ipiv, b, n, "T", 0, 3);
  assert (info, 0);  assert (isequal (x, b));
  [f, ipiv, info] = orvenf ("f07adf", [1 2 3], 1, 0, 3);
  assert (info, 0);  assert (f, [1 2 3]);
  [f, ipiv, info] = orvenf ("f07adf", [1 2 3], 1, 1, 0);
  assert (info, 0);  assert (f, [1 2 3]);

  check_lu_refusals ();

  printf ("largest scaled residuals: factorization %.3g, solve %.3g\n", worst.fact, worst.solve);

  ## One right-hand side and the same one twice give identical columns
  ## (the small fixed matrix is one where the orders of summation show).
  mats = {[-0.9 0.8 -0.3; -0.7 0.2 -0.6; -0.5 -0.9 -0.7], randn(1), randn(4), randn(17), randn(60)};
  for k = 1:numel (mats)
    a = mats{k};  n = rows (a);  b = ones (n, 1);
    [f, ipiv, info] = orvenf ("f07adf", a, n, n, n);
    for trans = "NT"
      x1 = lu_solve (f, ipiv, b, trans);
      x2 = lu_solve (f, ipiv, [b b], trans);
      assert (isequal (x2(:, 1), x1) && isequal (x2(:, 2), x1), ...
              sprintf ("NRHS 1 and 2 differ, n = %d, trans %s", n, trans));
    endfor
  endfor
endfunction

## Arrays too small for the sizes, malformed arguments and illegal values.
function check_lu_refusals ()
  a = magic (4);
  [f, ipiv, info] = orvenf ("f07adf", a, 4, 4, 4);
  b = ones (4, 2);

  out = check_error (@() orvenf ("f07adf", a, 3, 4, 4), 3, "RHS argument (a) has incorrect dimension");
  assert (! isempty (strfind (out, "??? Error using ==> f07adf.m")));
  assert (! isempty (regexp (out, "Supplied first dimension\\s*:\\s*4")));
  assert (! isempty (regexp (out, "Expected first dimension\\s*:\\s*3")));
  check_error (@() orvenf ("f07adf", a, 4, 4, 5), 3, "RHS argument (a) has incorrect dimension");
  check_error (@() orvenf ("f07adf", [], 4, 4, 4), 3, "RHS argument (a) is undefined");
  check_error (@() orvenf ("f07adf", a, 4, 4), 3, "f07adf requires 4 RHS arguments");
  check_error (@() orvenf ("f07adf", a, 4, 4, 4), 2, "f07adf requires 3 LHS arguments");
  check_error (@() orvenf ("f07adf", a, 4, 4, 2.5), 3, "RHS argument (n) must be INTEGER");
  check_error (@() orvenf ("f07adf", a, 4, 4, 2^31), 3, "RHS argument (n) must be INTEGER");
  check_error (@() orvenf ("f07adf", a, 4, NaN, 4), 3, "RHS argument (m) must be INTEGER");
  check_error (@() orvenf ("f07adf", a, 4, -Inf, 4), 3, "RHS argument (m) must be INTEGER");
  check_error (@() orvenf ("f07adf", "abcd", 1, 1, 4), 3, "RHS argument (a) must be REAL");
  check_error (@() orvenf ("f07adf", a + 1i, 4, 4, 4), 3, "RHS argument (a) must be REAL");

  solve = @(a, lda, ipiv, b, ldb, trans, n, nrhs) orvenf ("f07aef", a, lda, ipiv, b, ldb, trans, n, nrhs);
  check_error (@() solve (f, 4, ipiv(1:3), b, 4, "N", 4, 2), 2, "RHS argument (ipiv) has incorrect dimension");
  check_error (@() solve (f, 4, [ipiv ipiv], b, 4, "N", 4, 2), 2, "RHS argument (ipiv) has incorrect dimension");
  for bad = [0, 5, -1]
    q = ipiv;  q(3) = bad;
    check_error (@() solve (f, 4, q, b, 4, "N", 4, 2), 2, "RHS argument (ipiv) is out of range");
  endfor
  ## Pivots beyond N are not used, so they are not checked either.
  [x1, info] = solve (f, 4, [ipiv; 9], b, 4, "N", 4, 2);
  [x0, info] = solve (f, 4, ipiv, b, 4, "N", 4, 2);
  assert (isequal (x1, x0));
  check_error (@() solve (f, 4, ipiv, b, 4, "N", 4, 3), 2, "RHS argument (b) has incorrect dimension");
  check_error (@() solve (f(:, 1:3), 4, ipiv, b, 4, "N", 4, 2), 2, "RHS argument (a) has incorrect dimension");
  check_error (@() solve (f, 4, ipiv, b, 5, "N", 4, 2), 2, "RHS argument (b) has incorrect dimension");
  check_error (@() solve (f, 4, ipiv, b, 4, "NT", 4, 2), 2, "RHS argument (trans) has incorrect dimension");
  check_error (@() solve (f, 4, ipiv, b, 4, 78, 4, 2), 2, "RHS argument (trans) must be STRING");
  check_error (@() solve (f, 4, ipiv, b, 4, "N", 3.5, 2), 2, "RHS argument (n) must be INTEGER");
  check_error (@() solve (f, 4, ipiv, b, 4, "N", 4, Inf), 2, "RHS argument (nrhs) must be INTEGER");
  check_error (@() solve (f, 4, ipiv + 0.5, b, 4, "N", 4, 2), 2, "RHS argument (ipiv) must be INTEGER");
  check_error (@() solve (f, 4, ipiv, "bbbb", 1, "N", 4, 2), 2, "RHS argument (b) must be REAL");

  ## Illegal arguments of the library routines are hard failures: the
  ## library's lines appear, the call ends with an error, Octave goes on.
  out = check_hard (@() orvenf ("f07adf", a(1:2, :), 2, 3, 3), 3, "F07ADF", "INFO", -4);
  assert (! isempty (strfind (out, " ** On entry to F07ADF/DGETRF parameter number  4 had an illegal value")));
  check_hard (@() orvenf ("f07adf", a, 4, -1, 4), 3, "F07ADF", "INFO", -1);
  check_hard (@() orvenf ("f07adf", a, 4, 4, -2), 3, "F07ADF", "INFO", -2);
  out = check_hard (@() solve (f, 4, ipiv, b, 4, "X", 4, 2), 2, "F07AEF", "INFO", -1);
  assert (! isempty (strfind (out, " ** On entry to F07AEF/DGETRS parameter number  1 had an illegal value")));
  check_hard (@() solve (f, 4, ipiv, b, 4, "N", -1, 2), 2, "F07AEF", "INFO", -2);
  check_hard (@() solve (f, 4, ipiv, b, 4, "N", 4, -1), 2, "F07AEF", "INFO", -3);
  check_hard (@() solve (f(1:3, :), 3, ipiv, b, 4, "N", 4, 2), 2, "F07AEF", "INFO", -5);
  check_hard (@() solve (f, 4, ipiv, b(1:3, :), 3, "N", 4, 2), 2, "F07AEF", "INFO", -8);
  ## The session goes on and the module still works.
  [f2, ipiv2, info] = orvenf ("f07adf", a, 4, 4, 4);
  assert (isequal (f2, f) && isequal (ipiv2, ipiv) && info == 0);
endfunction

## Row exchanges recorded step by step, as a permutation vector p with
## A(p, :) = L*U.
function p = swaps_to_perm (ipiv, m)
  p = 1:m;
  for i = 1:numel (ipiv)
    p([i ipiv(i)]) = p([ipiv(i) i]);
  endfor
endfunction

function [l, u] = lu_factors (f, m, n)
  k = min (m, n);
  l = tril (f(:, 1:k), -1) + eye (m, k);
  u = triu (f(1:k, :));
endfunction

## ||P*A - L*U|| / (n eps ||A||); fails above 30.
function r = check_factors (a, f, ipiv, what)
  [m, n] = size (a);
  [l, u] = lu_factors (f, m, n);
  p = swaps_to_perm (ipiv(1:min (m, n)), m);
  r = norm (a(p, :) - l * u, 1) / (max (m, n) * eps * max (norm (a, 1), realmin));
  assert (r < 30, sprintf ("%s: ||PA - LU|| scaled %g", what, r));
endfunction

function x = lu_solve (f, ipiv, b, trans)
  n = rows (f);
  [x, info] = orvenf ("f07aef", f, n, ipiv, b, n, trans, n, columns (b));
  assert (info, 0);
endfunction

## ||op(A)*X - B|| / (n eps ||A|| ||X||); fails above 30.
function r = check_solution (a, x, b, trans, what)
  if (upper (trans) != "N") a = a.'; endif
  n = rows (a);
  r = norm (a * x - b, 1) / (n * eps * norm (a, 1) * norm (x, 1));
  assert (r < 30, sprintf ("%s: solve (%s) residual scaled %g", what, trans, r));
endfunction
