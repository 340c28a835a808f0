% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Dense real solvers: f04arf (Crout factorization), f04atf (Crout with
## iterative refinement), f04asf (Cholesky with iterative refinement),
## compared with Octave's mldivide and chol; the refinement's accuracy on
## systems whose right-hand side is formed exactly.
function test_solvers ()
  randn ("state", 4);  rand ("state", 4);
  worst = 0;

  ## Random and classic matrices: small scaled residuals.
  gen = {};
  for n = [1 2 3 5 10 40 100 200]
    gen{end + 1} = randn (n);
  endfor
  gen = [gen, {gallery("lehmer", 50), gallery("moler", 40), gallery("kms", 60, 0.7), ...
               gallery("ris", 30), gallery("frank", 20), gallery("lotkin", 10), hilb(10), ...
               pascal(12), gallery("parter", 25), gallery("chebspec", 16, 1), rosser(), ...
               wilkinson(21), gallery("grcar", 40), 1e-150 * randn(9), 1e150 * randn(9)}];
  for k = 1:numel (gen)
    a = gen{k};  n = rows (a);  b = randn (n, 1);
    what = sprintf ("general matrix %d (n = %d)", k, n);
    a0 = a;  b0 = b;
    [f, c, ifail] = orvenf ("f04arf", a, n, b, n, 1);
    assert (isequal (a, a0) && isequal (b, b0), "f04arf changed the caller's arrays");
    assert (size (f), [n n]);  assert (size (c), [n 1]);
    ## Only a matrix singular to working precision (frank(20), rosser) may
    ## be found approximately singular (1), or too ill-conditioned for the
    ## refinement to converge (2).
    ill = cond (a) * eps > 1e-2;
    if (ifail == 0)
      worst = max (worst, check_solution (a, c, b, [what ", f04arf"]));
    else
      assert (ifail == 1 && ill, sprintf ("%s: f04arf IFAIL %d", what, ifail));
    endif
    [c2, ifail] = orvenf ("f04atf", a, n, b, n, n, 1);
    if (ifail == 0)
      worst = max (worst, check_solution (a, c2, b, [what ", f04atf"]));
    else
      assert (any (ifail == [1 2]) && ill, sprintf ("%s: f04atf IFAIL %d", what, ifail));
    endif
  endfor

  spd = {};
  for n = [1 2 3 5 16 50 120 200]
    r = randn (n);
    spd{end + 1} = r' * r + n * eye (n);
  endfor
  spd = [spd, {gallery("lehmer", 40), gallery("kms", 50, 0.5), gallery("minij", 30), ...
               gallery("moler", 20), hilb(8), pascal(10), full(gallery("tridiag", 30)), ...
               diag([1e-3 1 1e3 1e6]), 4}];
  for k = 1:numel (spd)
    s = (spd{k} + spd{k}') / 2;  n = rows (s);  b = randn (n, 1);
    what = sprintf ("positive-definite matrix %d (n = %d)", k, n);
    ## Only the upper triangle is read and it comes back intact, with L
    ## (that of chol) below the diagonal.
    sp = triu (s) + tril (NaN (n), -1);
    [f, c, ifail] = orvenf ("f04asf", sp, n, b, n, 1);
    assert (ifail, 0);
    assert (size (f), [n n]);  assert (size (c), [n 1]);
    assert (isequal (triu (f), triu (s)), [what ": upper triangle changed"]);
    l = chol (s)';
    assert (norm (tril (f, -1) - tril (l, -1), 1) <= 100 * n * eps * norm (l, 1), ...
            [what ": L below the diagonal differs from chol"]);
    [f2, c2, ifail] = orvenf ("f04asf", s, n, b, n, 1);
    assert (isequal (c2, c) && isequal (f2, f), [what ": lower triangle read"]);
    worst = max (worst, check_solution (s, c, b, [what ", f04asf"]));
  endfor
  printf ("largest scaled residual %.3g\n", worst);

  check_refinement ();
  check_solver_failures ();
  check_solver_refusals ();
endfunction

## ||A*x - b|| / (n eps ||A|| ||x||); fails above 30.
function r = check_solution (a, x, b, what)
  n = rows (a);
  r = norm (a * x - b, 1) / (n * eps * norm (a, 1) * max (norm (x, 1), realmin));
  assert (r < 30, sprintf ("%s: residual scaled %g", what, r));
endfunction

## Integer matrices with integer solutions and exactly formed right-hand
## sides: where cond(A)*eps < 1/100 the refined solutions are correct to a
## few units of eps; beyond, a refined solution is either that accurate or
## refused with a failure code, never wrong and accepted.  mldivide solves
## the symmetric ones by Cholesky (exact on pascal and moler, whose factors
## are integers) and the others (rows reversed) by LU.  f04asf takes only
## the symmetric ones.
function check_refinement ()
  cases = {};
  for n = 4:2:18, cases(end + 1, :) = {sprintf("pascal(%d)", n), pascal(n)}; endfor
  for n = 6:2:18, cases(end + 1, :) = {sprintf("flipud(pascal(%d))", n), flipud(pascal(n))}; endfor
  for n = [5 10 20 30], cases(end + 1, :) = {sprintf("moler(%d)", n), gallery("moler", n)}; endfor
  for n = [10 20 30], cases(end + 1, :) = {sprintf("flipud(moler(%d))", n), flipud(gallery("moler", n))}; endfor
  for n = [10 20 40], cases(end + 1, :) = {sprintf("2^%d*kms(%d,1/2)", n - 1, n), 2^(n - 1) * gallery("kms", n, 0.5)}; endfor
  for n = 4:2:10, cases(end + 1, :) = {sprintf("invhilb(%d)", n), invhilb(n)}; endfor
  printf ("%-20s %8s %9s %9s %5s %9s %5s\n", "matrix", "cond", "A\\b", "f04atf", "IFAIL", "f04asf", "IFAIL");
  gain = 0;
  warning ("off", "Octave:singular-matrix", "local");
  warning ("off", "Octave:nearly-singular-matrix", "local");
  for k = 1:rows (cases)
    a = cases{k, 2};  n = rows (a);
    assert (isequal (a, round (a)) && max (abs (a(:))) * n * 9 < 2^53);
    x = mod ((1:n)' * 7, 19) - 9;                # small integers
    b = a * x;                                   # every partial sum exact
    rel = @(y) norm (y - x, Inf) / norm (x, Inf);
    ce = cond (a) * eps;
    e0 = rel (a \ b);
    r = {};
    [c, ifail] = orvenf ("f04atf", a, n, b, n, n, 1);
    r(end + 1, :) = {"f04atf", ifail, rel(c)};
    line = sprintf ("%-20s %8.2g %9.2g %9.2g %5d", cases{k, 1}, cond (a), e0, rel (c), ifail);
    if (issymmetric (a))
      [~, c, ifail] = orvenf ("f04asf", a, n, b, n, 1);
      r(end + 1, :) = {"f04asf", ifail, rel(c)};
      line = [line, sprintf(" %9.2g %5d", rel (c), ifail)];
    endif
    printf ("%s\n", line);
    for i = 1:rows (r)
      [name, ifail, e] = r{i, :};
      if (ce < 1e-2)
        assert (ifail == 0 && e <= 2 * eps, sprintf ("%s on %s: IFAIL %d, error %g", name, cases{k, 1}, ifail, e));
      else
        assert (ifail != 0 || e <= 2 * eps, sprintf ("%s on %s: a wrong solution accepted (%g)", name, cases{k, 1}, e));
      endif
    endfor
    if (ce < 1e-2) gain = max (gain, e0 / max ([r{:, 3}, eps / 16])); endif
  endfor
  assert (gain > 1e6, "the refinement never beat mldivide by much");
endfunction

## Failure codes and records; IFAIL on entry decides what is shown and
## whether the call ends; the session goes on.
function check_solver_failures ()
  at = @(a, ia, b, iaa, n, ifail) orvenf ("f04atf", a, ia, b, iaa, n, ifail);
  ar = @(a, ia, b, n, ifail) orvenf ("f04arf", a, ia, b, n, ifail);
  as = @(a, ia, b, n, ifail) orvenf ("f04asf", a, ia, b, n, ifail);
  sing = [1 2; 2 4];  zrow = [1 2; 0 0];  b = [1; 1];
  singular = " ** Matrix A is approximately singular.";
  cases = {
    @(m) ar (sing, 2, b, 2, m), 3, "F04ARF", 1, {singular};
    @(m) ar (zrow, 2, b, 2, m), 3, "F04ARF", 1, {singular};
    @(m) ar (sing, 2, b, -1, m), 3, "F04ARF", 2, {" ** On entry, N.lt.0: N =              -1"};
    @(m) ar ([1 2], 1, b, 2, m), 3, "F04ARF", 2, {" ** On entry, IA.lt.max(1,N): IA =               1, N =               2"};
    @(m) at (sing, 2, b, 2, 2, m), 2, "F04ATF", 1, {singular};
    @(m) at (zrow, 2, b, 2, 2, m), 2, "F04ATF", 1, {singular};
    @(m) at (hilb (13), 13, ones (13, 1), 13, 13, m), 2, "F04ATF", 2, {" ** Matrix A is too ill-conditioned."};
    @(m) at (sing, 2, b, 2, -5, m), 2, "F04ATF", 3, {" ** On entry, N.lt.0: N =              -5"};
    @(m) at ([1 2], 1, b, 2, 2, m), 2, "F04ATF", 3, {" ** On entry, IA.lt.max(1,N): IA =               1, N =               2"};
    @(m) at (sing, 2, b, 1, 2, m), 2, "F04ATF", 3, {" ** On entry, IAA.lt.max(1,N): IAA =               1, N =               2"};
    @(m) as (sing, 2, b, 2, m), 3, "F04ASF", 1, {" ** Matrix A is not positive-definite."};
    @(m) as (ones (2) + eps * eye (2), 2, b, 2, m), 3, "F04ASF", 2, ...
         {" ** Matrix A is too ill-conditioned;", "    iterative refinement fails to improve the solution."};
    @(m) as (sing, 2, b, -1, m), 3, "F04ASF", 3, {" ** On entry, N.lt.0: N =              -1"};
    @(m) as ([1 2], 1, b, 2, m), 3, "F04ASF", 3, {" ** On entry, IA.lt.max(1,N): IA =               1, N =               2"};
  };
  soft = " ** ORVEN soft failure - control returned";
  for k = 1:rows (cases)
    [f, nout, routine, code, records] = cases{k, :};
    summary = sprintf (" ** ABNORMAL EXIT from ORVEN Library routine %s: IFAIL =%6d", routine, code);
    [out, msg, res] = check_call (@() f (1), nout);
    assert (isempty (msg) && res{end} == code && isempty (strtrim (out)), ...
            sprintf ("case %d, IFAIL 1: code %d, output [%s]", k, res{end}, out));
    [out, msg, res] = check_call (@() f (-1), nout);
    assert (isempty (msg) && res{end} == code);
    assert (isequal (shown_lines (out), [records(:)', {summary, soft}]), ...
            sprintf ("case %d, IFAIL -1: output [%s]", k, out));
    out = check_hard (@() f (0), nout, routine, "IFAIL", code);
    lines = shown_lines (out);
    assert (isequal (lines(1:numel (records)), records(:)'), sprintf ("case %d, IFAIL 0: [%s]", k, out));
  endfor

  ## What the results hold after a failure: f04arf a copy of b, f04atf and
  ## f04asf no solution; f04asf the matrix's diagonal again.
  [f, c, ifail] = ar (zrow, 2, [3; 4], 2, 1);
  assert (ifail == 1 && isequal (c, [3; 4]));
  [f, c, ifail] = as ([1 2; 2 1], 2, b, 2, 1);
  assert (ifail == 1 && f(1, 1) == 1 && f(2, 2) == 1 && f(1, 2) == 2);

  ## N = 0: nothing is done, C is 1 by 1.
  [f, c, ifail] = ar (5, 1, 7, 0, 0);
  assert (ifail == 0 && f == 5 && isequal (size (c), [1 1]));
  [c, ifail] = at (5, 1, 7, 1, 0, 0);
  assert (ifail == 0 && isequal (size (c), [1 1]));
  [f, c, ifail] = as (5, 1, 7, 0, 0);
  assert (ifail == 0 && f == 5 && isequal (size (c), [1 1]));

  ## The session goes on and the module still works.
  [f, c, ifail] = ar ([2 1; 1 3], 2, [3; 4], 2, 0);
  assert (ifail == 0 && norm (c - [1; 1]) < 4 * eps);
  [c, ifail] = at ([2 1; 1 3], 2, [3; 4], 2, 2, 0);
  assert (ifail == 0 && isequal (c, [1; 1]));
  [f, c, ifail] = as ([2 1; 1 3], 2, [3; 4], 2, 0);
  assert (ifail == 0 && isequal (c, [1; 1]));
endfunction

## The lines a call showed, trailing blanks removed, empty lines dropped.
function lines = shown_lines (out)
  lines = cellfun (@deblank, strsplit (out, "\n"), "UniformOutput", false);
  lines = lines(! cellfun (@isempty, lines));
endfunction

## Arrays too small for the sizes and malformed arguments are refused
## before the routine runs.
function check_solver_refusals ()
  a = (magic (4) + magic (4)') / 68 + 4 * eye (4);  b = ones (4, 1);  # positive definite
  ar = @(a, ia, b, n, ifail) orvenf ("f04arf", a, ia, b, n, ifail);
  at = @(a, ia, b, iaa, n, ifail) orvenf ("f04atf", a, ia, b, iaa, n, ifail);
  as = @(a, ia, b, n, ifail) orvenf ("f04asf", a, ia, b, n, ifail);
  for c = {{ar, 3, "f04arf", @(a, ia, b, n) ar(a, ia, b, n, 1)}, ...
           {at, 2, "f04atf", @(a, ia, b, n) at(a, ia, b, 4, n, 1)}, ...
           {as, 3, "f04asf", @(a, ia, b, n) as(a, ia, b, n, 1)}}
    [~, nout, name, f] = c{1}{:};
    out = check_error (@() f (a, 3, b, 4), nout, "RHS argument (a) has incorrect dimension");
    assert (! isempty (regexp (out, "Supplied first dimension\\s*:\\s*4")));
    assert (! isempty (regexp (out, "Expected first dimension\\s*:\\s*3")));
    check_error (@() f (a(:, 1:3), 4, b, 4), nout, "RHS argument (a) has incorrect dimension");
    check_error (@() f (a, 4, b(1:3), 4), nout, "RHS argument (b) has incorrect dimension");
    check_error (@() f ([], 4, b, 4), nout, "RHS argument (a) is undefined");
    check_error (@() f (a, 4, [], 4), nout, "RHS argument (b) is undefined");
    check_error (@() f (a, 4, b, 3.5), nout, "RHS argument (n) must be INTEGER");
    check_error (@() f (a, 4.5, b, 4), nout, "RHS argument (ia) must be INTEGER");
    check_error (@() f (a + 1i, 4, b, 4), nout, "RHS argument (a) must be REAL");
    check_error (@() f (a, 4, "bbbb", 4), nout, "RHS argument (b) must be REAL");
    check_error (@() f (a, 4, b, 4), nout - 1, sprintf ("%s requires %d LHS arguments", name, nout));
    ## A row vector b and extra columns of a beyond N are accepted.
    [res{1:nout}] = f ([a, NaN(4, 2)], 4, b', 4);
    assert (res{end}, 0);
    assert (norm (a * res{nout - 1} - b, 1) < 100 * eps * norm (a, 1));
  endfor
  check_error (@() at (a, 4, b, 4.5, 4, 1), 2, "RHS argument (iaa) must be INTEGER");
  check_error (@() orvenf ("f04atf", a, 4, b, 4, 4), 2, "f04atf requires 6 RHS arguments");
endfunction
