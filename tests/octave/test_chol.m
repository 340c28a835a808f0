% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Cholesky factorization (f07fdf) and the solve with its factor (f07fef),
## compared with Octave's chol and mldivide.
function test_chol ()
  randn ("state", 2);  rand ("state", 2);
  worst = struct ("fact", 0, "solve", 0);

  ## Symmetric positive-definite matrices, random and classic; "tight" ones
  ## are well enough conditioned to compare the factor itself with chol.
  mats = {};  tight = [];
  for n = [1 2 3 5 16 50 120 200]
    r = randn (n);
    mats{end + 1} = r' * r + n * eye (n);  tight(end + 1) = true;
  endfor
  classic = {gallery("lehmer", 40), gallery("kms", 50, 0.5), gallery("minij", 30), ...
             gallery("moler", 20), hilb(8), pascal(10), full(gallery("tridiag", 30)), ...
             diag([1e-3 1 1e3 1e6]), 4};
  mats = [mats, classic];
  tight = [tight, true, true, true, false, false, false, true, true, true];

  for k = 1:numel (mats)
    a = mats{k};
    n = rows (a);
    for uplo = "UL"
      ## The other strict triangle holds NaN: it is neither read nor written.
      if (uplo == "U") ap = a + tril (NaN (n), -1); else ap = a + triu (NaN (n), 1); endif
      ap0 = ap;
      [f, info] = orvenf ("f07fdf", ap, n, uplo, n);
      assert (isequaln (ap, ap0), "f07fdf changed the caller's matrix");
      assert (info == 0, sprintf ("matrix %d, uplo %s: INFO %d", k, uplo, info));
      if (uplo == "U")
        r = triu (f);  other = tril (true (n), -1);
      else
        r = tril (f)';  other = triu (true (n), 1);
      endif
      assert (all (isnan (f(other))));
      assert (all (diag (r) > 0));
      res = norm (a - r' * r, 1) / (n * eps * norm (a, 1));
      assert (res < 30, sprintf ("matrix %d, uplo %s: ||A - R'R|| scaled %g", k, uplo, res));
      worst.fact = max (worst.fact, res);
      if (tight(k))
        assert (norm (r - chol (a), 1) <= 100 * n * eps * norm (r, 1), ...
                sprintf ("matrix %d, uplo %s: factor differs from chol", k, uplo));
      endif
      ## Lower-case option letters behave exactly as upper case.
      [f2, info] = orvenf ("f07fdf", ap, n, lower (uplo), n);
      assert (isequaln (f2, f));

      b = [a * ones(n, 1), randn(n, 2)];
      x = chol_solve (f, b, uplo);
      res = norm (a * x - b, 1) / (n * eps * norm (a, 1) * norm (x, 1));
      assert (res < 30, sprintf ("matrix %d, uplo %s: solve residual scaled %g", k, uplo, res));
      worst.solve = max (worst.solve, res);
      assert (isequal (chol_solve (f, b, lower (uplo)), x));
    endfor
  endfor

  ## The small examples: exact factors.
  [f, info] = orvenf ("f07fdf", [4 NaN; 2 5], 2, "L", 2);
  assert (info, 0);  assert (isequaln (f, [2 NaN; 1 2]));
  [f, info] = orvenf ("f07fdf", [4 2; NaN 5], 2, "U", 2);
  assert (info, 0);  assert (isequaln (f, [2 1; NaN 2]));

  ## Not positive definite: INFO = k and the reduced diagonal value in
  ## A(k, k); columns before k hold the factor of the leading block.
  for uplo = "UL"
    [f, info] = orvenf ("f07fdf", [1 2; 2 1], 2, uplo, 2);
    assert (info, 2);  assert (f(2, 2), -3);
    [f, info] = orvenf ("f07fdf", [0 1; 1 2], 2, uplo, 2);
    assert (info, 1);  assert (f, [0 1; 1 2]);
    [f, info] = orvenf ("f07fdf", -eye (3), 3, uplo, 3);
    assert (info, 1);  assert (f(1, 1), -1);
    a = gallery ("lehmer", 6);  a(4, 4) = NaN;
    [f, info] = orvenf ("f07fdf", a, 6, uplo, 6);
    assert (info, 4);  assert (isnan (f(4, 4)));
  endfor
  [q, ~] = qr (randn (8));
  for k = [2 5 8]
    d = 1 + rand (1, 8);  d(k) = -1;
    a = q * diag (d) * q';  a = (a + a') / 2;
    [~, p] = chol (a);                       # p: first failing minor, as INFO
    r = chol (a(1:p - 1, 1:p - 1));
    dk = a(p, p) - sum ((r' \ a(1:p - 1, p)) .^ 2);
    for uplo = "UL"
      [f, info] = orvenf ("f07fdf", a, 8, uplo, 8);
      assert (info == p, sprintf ("negative eigenvalue %d, uplo %s: INFO %d", k, uplo, info));
      assert (abs (f(p, p) - dk) <= 1e-12 * norm (a, 1));
      if (uplo == "U") rk = triu (f(1:p - 1, 1:p - 1)); else rk = tril (f(1:p - 1, 1:p - 1))'; endif
      assert (norm (rk - r, 1) <= 1e-12 * norm (r, 1));
    endfor
  endfor

  ## Leading dimensions larger than the order, extra columns: padding comes
  ## back unchanged, the rest equals the tight call.
  n = 5;
  r = randn (n);  a = r' * r + eye (n);  b = randn (n, 2);
  for uplo = "UL"
    [f0, info] = orvenf ("f07fdf", a, n, uplo, n);
    ap = [a, 9 * ones(n, 1); 777 * ones(2, n + 1)];
    [f, info] = orvenf ("f07fdf", ap, n + 2, uplo, n);
    assert (info, 0);  assert (isequal (f(1:n, 1:n), f0));
    assert (all (f(n + 1:end, :)(:) == 777) && all (f(1:n, n + 1) == 9));
    x0 = chol_solve (f0, b, uplo);
    bp = [b, 8 * ones(n, 1); -5 * ones(3, 3)];
    [x, info] = orvenf ("f07fef", f, n + 2, bp, n + 3, uplo, n, 2);
    assert (info, 0);  assert (isequal (x(1:n, 1:2), x0));
    assert (all (x(n + 1:end, :)(:) == -5) && all (x(1:n, 3) == 8));
  endfor

  ## Quick returns.
  [f, info] = orvenf ("f07fdf", [1 2; 3 4], 2, "U", 0);
  assert (info, 0);  assert (f, [1 2; 3 4]);
  [x, info] = orvenf ("f07fef", NaN (3), 3, b(1:3, :), 3, "L", 3, 0);
  assert (info, 0);  assert (isequal (x, b(1:3, :)));
  [x, info] = orvenf ("f07fef", NaN (3), 3, b(1:3, :), 3, "U", 0, 2);
  assert (info, 0);  assert (isequal (x, b(1:3, :)));

  check_chol_refusals ();

  printf ("largest scaled residuals: factorization %.3g, solve %.3g\n", worst.fact, worst.solve);

  ## One right-hand side and the same one twice give identical columns
  ## (the small fixed matrix is one where the orders of summation show).
  r3 = [-0.4 0.8 -0.7; 0.8 -0.1 0.8; -0.1 -0.5 -0.6];
  mats = {r3' * r3 + eye(3), 2, randn(4), randn(17), randn(60)};
  for k = 1:numel (mats)
    a = mats{k};  n = rows (a);
    if (k > 1) a = a' * a + eye (n); endif
    b = ones (n, 1);
    for uplo = "UL"
      [f, info] = orvenf ("f07fdf", a, n, uplo, n);
      x1 = chol_solve (f, b, uplo);
      x2 = chol_solve (f, [b b], uplo);
      assert (isequal (x2(:, 1), x1) && isequal (x2(:, 2), x1), ...
              sprintf ("NRHS 1 and 2 differ, n = %d, uplo %s", n, uplo));
    endfor
  endfor
endfunction

function check_chol_refusals ()
  a = gallery ("lehmer", 4);
  [f, info] = orvenf ("f07fdf", a, 4, "U", 4);
  b = ones (4, 2);
  fact = @(a, lda, uplo, n) orvenf ("f07fdf", a, lda, uplo, n);
  solve = @(a, lda, b, ldb, uplo, n, nrhs) orvenf ("f07fef", a, lda, b, ldb, uplo, n, nrhs);

  check_error (@() fact (a, 4, "Upper", 4), 2, "RHS argument (uplo) has incorrect dimension");
  check_error (@() fact (a, 4, "", 4), 2, "RHS argument (uplo) has incorrect dimension");
  check_error (@() fact (a, 4, 85, 4), 2, "RHS argument (uplo) must be STRING");
  check_error (@() fact (a, 4, "U", 5), 2, "RHS argument (a) has incorrect dimension");
  check_error (@() fact (a, 3, "U", 3), 2, "RHS argument (a) has incorrect dimension");
  check_error (@() fact (a, 4, "U", 1.5), 2, "RHS argument (n) must be INTEGER");
  check_error (@() fact (a, 4, "U", [4 4]), 2, "RHS argument (n) has incorrect dimension");
  check_error (@() orvenf ("f07fdf", a, 4, "U"), 2, "f07fdf requires 4 RHS arguments");
  check_error (@() fact (a, 4, "U", 4), 1, "f07fdf requires 2 LHS arguments");
  check_error (@() fact (a, [], "U", 4), 2, "RHS argument (lda) is undefined");
  check_error (@() solve (f, 4, b, 4, "Lower", 4, 2), 2, "RHS argument (uplo) has incorrect dimension");
  check_error (@() solve (f, 4, b, 4, "U", 4, 3), 2, "RHS argument (b) has incorrect dimension");
  check_error (@() solve (f(:, 1:3), 4, b, 4, "U", 4, 2), 2, "RHS argument (a) has incorrect dimension");
  check_error (@() solve (f, 4, b', 4, "U", 4, 2), 2, "RHS argument (b) has incorrect dimension");
  check_error (@() solve (f, 4, b + 2i, 4, "U", 4, 2), 2, "RHS argument (b) must be REAL");
  check_error (@() solve (f, 4, b, 4, "U", 4, NaN), 2, "RHS argument (nrhs) must be INTEGER");

  out = check_hard (@() fact (a, 4, "X", 4), 2, "F07FDF", "INFO", -1);
  assert (! isempty (strfind (out, " ** On entry to F07FDF/DPOTRF parameter number  1 had an illegal value")));
  check_hard (@() fact (a, 4, "U", -1), 2, "F07FDF", "INFO", -2);
  check_hard (@() fact (a(1:2, :), 2, "L", 3), 2, "F07FDF", "INFO", -4);
  out = check_hard (@() solve (f, 4, b, 4, "x", 4, 2), 2, "F07FEF", "INFO", -1);
  assert (! isempty (strfind (out, " ** On entry to F07FEF/DPOTRS parameter number  1 had an illegal value")));
  check_hard (@() solve (f, 4, b, 4, "U", -4, 2), 2, "F07FEF", "INFO", -2);
  check_hard (@() solve (f, 4, b, 4, "U", 4, -1), 2, "F07FEF", "INFO", -3);
  check_hard (@() solve (f(1:3, :), 3, b, 4, "U", 4, 2), 2, "F07FEF", "INFO", -5);
  check_hard (@() solve (f, 4, b(1:3, :), 3, "U", 4, 2), 2, "F07FEF", "INFO", -7);
  [f2, info] = fact (a, 4, "U", 4);
  assert (isequal (f2, f) && info == 0);
endfunction

function x = chol_solve (f, b, uplo)
  n = rows (f);
  [x, info] = orvenf ("f07fef", f, n, b, n, uplo, n, columns (b));
  assert (info, 0);
endfunction
