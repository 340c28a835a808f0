% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## The complex general solver f04adf (Crout factorization with scaled
## pivoting, several right-hand sides) against Octave's mldivide: scaled
## residuals, the factors, the worked cases, the failure codes and records,
## the refusals; the caller's variables never change.
function test_complex_solve ()
  randn ("state", 17);  rand ("state", 17);
  worst = 0;

  ## Random complex matrices and complex versions of classic ones (a phase
  ## times the matrix, or a complex part added), leading dimensions at and
  ## above the order, one to four right-hand sides.
  gen = {};
  for n = [1 2 3 5 10 40 100 200]
    gen{end + 1} = randn (n) + 1i * randn (n);
  endfor
  phase = exp (0.7i);
  gen = [gen, {phase * gallery("lehmer", 30), phase * gallery("kms", 40, 0.7), ...
               gallery("grcar", 40) + 1i * gallery("minij", 40) / 40, phase * gallery("frank", 12), ...
               phase * hilb(8), phase * gallery("parter", 25), 1i * gallery("moler", 20), ...
               1e-150 * (randn(9) + 1i * randn(9)), 1e150 * (randn(9) + 1i * randn(9)), ...
               full(diag(exp(2i * pi * (1:7) / 7))), triu(randn(12) + 1i * randn(12)) + 4 * eye(12)}];
  for k = 1:numel (gen)
    a = gen{k};  n = rows (a);
    m = 1 + mod (k, 4);  ia = n + mod (k, 3);  ib = n + mod (k, 2);  ic = n + mod (k + 1, 3);
    b = randn (n, m) + 1i * randn (n, m);
    ap = [a; NaN(ia - n, n)];  bp = [b; NaN(ib - n, m)];
    ap0 = ap;  bp0 = bp;
    what = sprintf ("matrix %d (n = %d, m = %d)", k, n, m);
    [f, c, ifail] = orvenf ("f04adf", ap, ia, bp, ib, ic, m, n, 1);
    assert (isequaln (ap, ap0) && isequaln (bp, bp0), [what ": the caller's arrays changed"]);
    assert (ifail, 0, [what ": IFAIL"]);
    assert (size (f), [ia n]);  assert (size (c), [ic m]);
    assert (all (c(n + 1:end, :)(:) == 0), [what ": rows of C beyond N"]);
    assert (isequaln (f(n + 1:end, :), ap(n + 1:end, :)), [what ": rows of A beyond N"]);
    x = c(1:n, :);
    worst = max (worst, check_solution (a, x, b, what));
    check_factors (a, f(1:n, :), what);
    if (cond (a) < 1e8)
      y = a \ b;
      assert (norm (x - y, 1) <= 1e3 * n * cond (a) * eps * norm (y, 1), [what ": far from A\\B"]);
    endif
  endfor
  printf ("largest scaled residual %.3g\n", worst);

  ## Real matrices are taken as complex with zero imaginary parts: the
  ## factors are the real Crout factors of f04arf to the last bit.
  a = randn (30);  b = randn (30, 1);
  [f, c, ifail] = orvenf ("f04adf", a, 30, b, 30, 30, 1, 30, 1);
  [fr, cr, ifr] = orvenf ("f04arf", a, 30, b, 30, 1);
  assert (ifail == 0 && ifr == 0);
  assert (isequal (real (f), fr) && all (imag (f(:)) == 0));
  assert (norm (c - cr, 1) <= 100 * eps * norm (cr, 1));
  ## A complex A with a real B and the reverse.
  a = randn (6) + 1i * randn (6);
  [~, c, ifail] = orvenf ("f04adf", a, 6, ones (6, 2), 6, 6, 2, 6, 1);
  assert (ifail == 0 && norm (a * c - ones (6, 2), 1) < 100 * eps * norm (a, 1) * norm (c, 1));
  [~, c, ifail] = orvenf ("f04adf", real (a), 6, 1i * ones (6, 1), 6, 6, 1, 6, 1);
  assert (ifail == 0 && norm (real (a) * c - 1i, 1) < 100 * eps * norm (a, 1) * norm (c, 1));

  ## The worked cases: i*I solved exactly; [1 2; 1 2] exactly singular at
  ## the second step; tiny pivots that are not zero are accepted.
  [f, c, ifail] = orvenf ("f04adf", 1i * eye (2), 2, [1; 0], 2, 2, 1, 2, 0);
  assert (ifail, 0);
  assert (isequal (c, [-1i; 0]));
  assert (isequal (f, 1i * eye (2)));
  [f, c, ifail] = orvenf ("f04adf", [1 2; 1 2], 2, [1 2i; 3 4], 2, 2, 2, 2, 1);
  assert (ifail, 1);
  assert (isequal (c, [1 2i; 3 4]), "C holds a copy of B after code 1");
  [f, c, ifail] = orvenf ("f04adf", [1 1 + 1e-300i; 1 1], 2, [1; 1], 2, 2, 1, 2, 1);
  assert (ifail, 0);
  assert (all (isfinite (c)));
  ## Nearly singular by rounding: solved without complaint (the real
  ## factorization refuses it).
  a = [1 1; 1 1 + 2 * eps];
  [~, c, ifail] = orvenf ("f04adf", a, 2, [2; 2 + 2 * eps], 2, 2, 1, 2, 1);
  assert (ifail, 0);
  [~, ~, ifail] = orvenf ("f04arf", a, 2, [2; 2], 2, 1);
  assert (ifail, 1);

  ## N = 0: nothing is read or done, whatever M; C is IC by max(M, 1) of
  ## zeros.  M = 0: A is still factorized (and can still be singular).
  [f, c, ifail] = orvenf ("f04adf", 5i, 1, 7, 1, 1, 3, 0, 0);
  assert (ifail == 0 && f == 5i && isequal (c, zeros (1, 3)));
  [f, c, ifail] = orvenf ("f04adf", 5i, 1, 7, 1, 2, 0, 0, 0);
  assert (ifail == 0 && isequal (c, zeros (2, 1)));
  a = [1 2; 3 4i];
  [f, c, ifail] = orvenf ("f04adf", a, 2, [1; 1], 2, 2, 0, 2, 0);
  assert (ifail == 0 && isequal (c, zeros (2, 1)));
  [f1, c1, ifail] = orvenf ("f04adf", a, 2, [1; 1], 2, 2, 1, 2, 0);
  assert (isequal (f, f1), "M = 0 factorizes A as M = 1 does");
  [~, ~, ifail] = orvenf ("f04adf", [1 2; 0 0], 2, [1; 1], 2, 2, 0, 2, 1);
  assert (ifail, 1);

  check_failures ();
  check_refusals ();
endfunction

## ||A*X - B||_1 / (n eps ||A||_1 ||X||_1); fails above 30.
function r = check_solution (a, x, b, what)
  n = rows (a);
  r = norm (a * x - b, 1) / (n * eps * norm (a, 1) * max (norm (x, 1), realmin));
  assert (r < 30, sprintf ("%s: residual scaled %g", what, r));
endfunction

## The factors: L (with its diagonal) below, U (unit diagonal) above; L*U
## is A with its rows permuted.
function check_factors (a, f, what)
  n = rows (a);
  lu = tril (f) * (triu (f, 1) + eye (n));
  used = false (n, 1);
  for i = 1:n
    d = sum (abs (a - lu(i, :)), 2);
    d(used) = Inf;
    [d, p] = min (d);
    assert (d <= 100 * n * eps * norm (a, 1), sprintf ("%s: row %d of L*U is no row of A", what, i));
    used(p) = true;
  endfor
endfunction

## Every failure with each IFAIL mode: 1 quiet, -1 the record, the summary
## and the soft-failure line, 0 the same and the call ended; the session
## goes on.
function check_failures ()
  ad = @(a, ia, b, ib, ic, m, n, ifail) orvenf ("f04adf", a, ia, b, ib, ic, m, n, ifail);
  sing = [1 2; 1 2];  zrow = [1 2i; 0 0];  b = [1; 1i];
  cases = {
    @(k) ad (sing, 2, b, 2, 2, 1, 2, k), 1, {" ** Matrix A is approximately singular."};
    @(k) ad (zrow, 2, b, 2, 2, 1, 2, k), 1, {" ** Matrix A is approximately singular."};
    @(k) ad (sing, 2, b, 2, 2, 1, -1, k), 2, {" ** On entry, N.lt.0: N =              -1"};
    @(k) ad (sing, 2, b, 2, 2, -1, -1, k), 2, {" ** On entry, N.lt.0: N =              -1"};
    @(k) ad (sing, 2, b, 2, 2, -3, 2, k), 2, {" ** On entry, M.lt.0: M =              -3"};
    @(k) ad ([1 2], 1, b, 2, 2, 1, 2, k), 2, {" ** On entry, IA.lt.max(1,N): IA =               1, N =               2"};
    @(k) ad (sing, 2, [1 1], 1, 2, 1, 2, k), 2, {" ** On entry, IB.lt.max(1,N): IB =               1, N =               2"};
    @(k) ad (sing, 2, b, 2, 1, 1, 2, k), 2, {" ** On entry, IC.lt.max(1,N): IC =               1, N =               2"};
    @(k) ad (sing, 2, b, 2, 0, 1, 0, k), 2, {" ** On entry, IC.lt.max(1,N): IC =               0, N =               0"};
  };
  soft = " ** ORVEN soft failure - control returned";
  for k = 1:rows (cases)
    [f, code, records] = cases{k, :};
    [out, msg, res] = check_call (@() f (1), 3);
    assert (isempty (msg) && res{3} == code && isempty (strtrim (out)), ...
            sprintf ("case %d, IFAIL 1: code %d, output [%s]", k, res{3}, out));
    [out, msg, res] = check_call (@() f (-1), 3);
    assert (isempty (msg) && res{3} == code);
    summary = sprintf (" ** ABNORMAL EXIT from ORVEN Library routine F04ADF: IFAIL =%6d", code);
    assert (isequal (shown_lines (out), [records, {summary, soft}]), ...
            sprintf ("case %d, IFAIL -1: output [%s]", k, out));
    out = check_hard (@() f (0), 3, "F04ADF", "IFAIL", code);
    assert (isequal (shown_lines (out)(1:numel (records)), records), sprintf ("case %d, IFAIL 0: [%s]", k, out));
  endfor
  ## A code 2 leaves A and C as they came (C zeros, A the input).
  [f, c, ifail] = ad (sing, 2, b, 2, 2, -3, 2, 1);
  assert (ifail == 2 && isequal (f, sing) && isequal (c, zeros (2, 1)));
  ## The session goes on and the module still works.
  [~, c, ifail] = ad ([2 1i; -1i 3], 2, [2 + 1i; 3 - 1i], 2, 2, 1, 2, 0);
  assert (ifail == 0 && norm (c - [1; 1]) < 8 * eps);
endfunction

## Arrays too small for the sizes, malformed arguments and wrong counts are
## refused before the routine runs.
function check_refusals ()
  a = [4 1i 0; -1i 4 1; 0 1 4];  b = [1 1; 2 2; 3 3];
  f = @(a, ia, b, ib, ic, m, n) orvenf ("f04adf", a, ia, b, ib, ic, m, n, 1);
  out = check_error (@() f (a, 2, b, 3, 3, 2, 3), 3, "RHS argument (a) has incorrect dimension");
  assert (! isempty (regexp (out, "Supplied first dimension\\s*:\\s*3")));
  assert (! isempty (regexp (out, "Expected first dimension\\s*:\\s*2")));
  check_error (@() f (a(:, 1:2), 3, b, 3, 3, 2, 3), 3, "RHS argument (a) has incorrect dimension");
  check_error (@() f (a, 3, b, 3, 3, 3, 3), 3, "RHS argument (b) has incorrect dimension");
  check_error (@() f (a, 3, b(1:2, :), 3, 3, 2, 3), 3, "RHS argument (b) has incorrect dimension");
  check_error (@() f ([], 3, b, 3, 3, 2, 3), 3, "RHS argument (a) is undefined");
  check_error (@() f (a, 3, [], 3, 3, 2, 3), 3, "RHS argument (b) is undefined");
  check_error (@() f (a, 3, b, 3, 3, 2, 2.5), 3, "RHS argument (n) must be INTEGER");
  check_error (@() f (a, 3, b, 3, 3, 1.5, 3), 3, "RHS argument (m) must be INTEGER");
  check_error (@() f (a, 3, b, 3, 3.5, 2, 3), 3, "RHS argument (ic) must be INTEGER");
  check_error (@() f (a, 3 + 1i, b, 3, 3, 2, 3), 3, "RHS argument (ia) must be INTEGER");
  check_error (@() f ("abc", 1, b, 3, 3, 2, 3), 3, "RHS argument (a) must be COMPLEX");
  check_error (@() f (a, 3, "bbb", 1, 3, 2, 3), 3, "RHS argument (b) must be COMPLEX");
  check_error (@() orvenf ("f04adf", a, 3, b, 3, 3, 2, 3, 1.5), 3, "RHS argument (ifail) must be INTEGER");
  check_error (@() f (a, 3, b, 3, 3, 2, 3), 2, "f04adf requires 3 LHS arguments");
  check_error (@() orvenf ("f04adf", a, 3, b, 3, 3, 2, 3), 3, "f04adf requires 8 RHS arguments");
  ## Columns of a and b beyond N and M are accepted and come back as they
  ## were (a's) or are not read (b's).
  [fa, c, ifail] = f ([a, NaN(3, 2)], 3, [b, NaN(3, 1)], 3, 4, 2, 3);
  assert (ifail == 0 && size (c, 1) == 4 && all (isnan (fa(:, 4:5)(:))));
  assert (norm (a * c(1:3, :) - b, 1) < 100 * eps * norm (a, 1) * norm (c, 1));
endfunction
