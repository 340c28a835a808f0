% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Generalized eigenproblems: f02adf and f02aef (A symmetric, B symmetric
## positive-definite) and f02bjf (the QZ algorithm for a general pencil),
## compared with Octave's eig(A, B) and qz.
function test_geneig ()
  randn ("state", 14);  rand ("state", 14);
  check_symmetric_definite ();
  check_symdef_failures ();
  check_symdef_refusals ();
  check_qz ();
  check_qz_special ();
  check_qz_failures ();
  check_qz_refusals ();
endfunction

## ---------------------------------------------------------------- f02adf, f02aef

function check_symmetric_definite ()
  pairs = {};
  for n = [1 2 3 5 10 40 100]
    a = randn (n);  b = randn (n);
    pairs(end + 1, :) = {a + a', b * b' + n * eye(n), sprintf("random n = %d", n)};
  endfor
  g = diag (10 .^ (0:-1:-9));
  r = randn (10);
  pairs = [pairs; {r + r', hilb(10) + eye(10), "hilb + I"; ...
                   r + r', g, "graded diagonal B"; ...
                   g*(r + r')*g, g*(hilb(10) + eye(10))*g, "graded A and B"; ...
                   r + r', eye(10), "B = I"; ...
                   gallery("lehmer", 12), gallery("minij", 12), "lehmer, minij"; ...
                   wilkinson(15), diag(1:15), "wilkinson, diag"}];
  worst = [0 0 0];
  for k = 1:rows (pairs)
    [a, b, what] = pairs{k, :};
    a = (a + a') / 2;  b = (b + b') / 2;
    n = rows (a);
    ## Only the upper triangles are read: NaN below the diagonal changes nothing.
    an = triu (a) + tril (NaN (n), -1);
    bn = triu (b) + tril (NaN (n), -1);
    an0 = an;  bn0 = bn;
    [ev, ifail] = orvenf ("f02adf", an, n, bn, n, n, 0);
    assert (isequaln (an, an0) && isequaln (bn, bn0), "f02adf changed the caller's matrices");
    assert (ifail, 0);
    [ev1, ifail] = orvenf ("f02adf", a, n, b, n, n, 0);
    assert (isequal (ev1, ev), [what ": f02adf read a lower triangle"]);
    [ev2, v, ifail] = orvenf ("f02aef", an, n, bn, n, n, n, 0);
    assert (ifail, 0);
    assert (size (ev2), [n 1]);  assert (size (v), [n n]);
    [ev3, v3, ifail] = orvenf ("f02aef", a, n, b, n, n, n, 0);
    assert (isequal (ev3, ev2) && isequal (v3, v), [what ": f02aef read a lower triangle"]);
    assert (issorted (ev) && issorted (ev2), [what ": eigenvalues not ascending"]);

    ref = sort (eig (a, b));
    d = max (abs ([ev; ev2] - [ref; ref])) / (n * eps * norm (a) / min (eig (b)));
    assert (d < 30, sprintf ("%s: eigenvalues differ from eig(A, B) by %g (scaled)", what, d));
    res = norm (a * v - b * v * diag (ev2), 1) / ...
          (n * eps * (norm (a, 1) + norm (b, 1) * max (abs (ev2))) * norm (v, 1));
    orth = norm (v' * b * v - eye (n), 1) / (n * eps * norm (b, 1) * norm (v, 1) ^ 2);
    assert (res < 30, sprintf ("%s: ||AV - BV Lambda|| scaled %g", what, res));
    assert (orth < 30, sprintf ("%s: ||V'BV - I|| scaled %g", what, orth));
    worst = max (worst, [d res orth]);
  endfor

  ## B = I: the eigenvalues of the symmetric problem, exactly those of
  ## f02aaf (the same reduction and iteration run on the same matrix).
  a = randn (7);  a = a + a';
  [ev, ifail] = orvenf ("f02adf", a, 7, eye (7), 7, 7, 0);
  [ev0, ifail] = orvenf ("f02aaf", a, 7, 7, 0);
  assert (isequal (ev, ev0));

  ## n = 1: A(1,1) / B(1,1), the vector 1 / sqrt(B(1,1)).
  [ev, v, ifail] = orvenf ("f02aef", 3, 1, 4, 1, 1, 1, 0);
  assert (ev, 0.75);  assert (v, 0.5);  assert (ifail, 0);

  ## Leading dimensions above N: the rows below N are not read, V(1:N, :)
  ## is the tight result.
  n = 6;
  a = randn (n);  a = a + a';  b = randn (n);  b = b * b' + eye (n);
  [ev0, v0, ifail] = orvenf ("f02aef", a, n, b, n, n, n, 0);
  [ev, v, ifail] = orvenf ("f02aef", [a; NaN(2, n)], n + 2, [b; NaN(1, n)], n + 1, n + 3, n, 0);
  assert (isequal (ev, ev0) && isequal (v(1:n, :), v0) && size (v, 1) == n + 3);
  printf ("f02adf/f02aef largest scaled errors: eigenvalues %.3g, residual %.3g, B-orthogonality %.3g\n", worst);
endfunction

## B not positive-definite: code 1; IA or IB below N: code 2 (found by the
## reduction before it reads anything); the IFAIL modes decide the rest.
function check_symdef_failures ()
  a = [2 1 0; 1 2 1; 0 1 2];
  bad = diag ([1 -1 1]);
  for c = {{"f02adf", @(b, ib, ia, ifail) orvenf("f02adf", a(1:ia, :), ia, b, ib, 3, ifail), 2}, ...
           {"f02aef", @(b, ib, ia, ifail) orvenf("f02aef", a(1:ia, :), ia, b, ib, 3, 3, ifail), 3}}
    [name, f, nout] = c{1}{:};
    NAME = upper (name);
    summary = @(code) sprintf (" ** ABNORMAL EXIT from ORVEN Library routine %s: IFAIL =%6d", NAME, code);
    for t = {{bad, 3, 3, 1}, {eye(3)(1:2, :), 2, 3, 2}, {eye(3), 3, 2, 2}}
      [b, ib, ia, code] = t{1}{:};
      [out, msg, res] = check_call (@() f (b, ib, ia, 1), nout);
      assert (isempty (msg) && res{end} == code && isempty (strtrim (out)), ...
              sprintf ("%s: quiet code %d", name, code));
      [out, msg, res] = check_call (@() f (b, ib, ia, -1), nout);
      lines = strsplit (out, "\n");
      ## The reduction runs silently; only the driver's own lines show.
      assert (isempty (msg) && res{end} == code && numel (lines) == 3 ...
              && strcmp (lines{1}, summary (code)) ...
              && strcmp (lines{2}, " ** ORVEN soft failure - control returned"), ...
              sprintf ("%s: IFAIL -1, code %d: [%s]", name, code, out));
      check_hard (@() f (b, ib, ia, 0), nout, NAME, "IFAIL", code);
    endfor
  endfor
  ## The session goes on.
  [ev, ifail] = orvenf ("f02adf", a, 3, eye (3), 3, 3, 0);
  assert (ev, [2 - sqrt(2); 2; 2 + sqrt(2)], 8 * eps);
endfunction

function check_symdef_refusals ()
  a = eye (3);
  ev = @(a, ia, b, ib, n, ifail) orvenf ("f02adf", a, ia, b, ib, n, ifail);
  vec = @(a, ia, b, ib, iv, n, ifail) orvenf ("f02aef", a, ia, b, ib, iv, n, ifail);
  check_error (@() orvenf ("f02adf", a, 3, a, 3, 3), 2, "f02adf requires 6 RHS arguments");
  check_error (@() ev (a, 3, a, 3, 3, 0), 1, "f02adf requires 2 LHS arguments");
  check_error (@() vec (a, 3, a, 3, 3, 3, 0), 2, "f02aef requires 3 LHS arguments");
  check_error (@() ev (a, 3, [], 3, 3, 0), 2, "RHS argument (b) is undefined");
  check_error (@() ev (a, 3, a, 4, 3, 0), 2, "RHS argument (b) has incorrect dimension");
  check_error (@() ev (a, 3, a(:, 1:2), 3, 3, 0), 2, "RHS argument (b) has incorrect dimension");
  check_error (@() ev (a, 3, a + 1i, 3, 3, 0), 2, "RHS argument (b) must be REAL");
  check_error (@() ev (a, 3, a, 3.5, 3, 0), 2, "RHS argument (ib) must be INTEGER");
  out = check_error (@() vec (a, 3, a, 3, 2, 3, 0), 3, "RHS argument (iv) has incorrect dimension");
  assert (! isempty (regexp (out, "Expected first dimension\\s*:\\s*3")));
endfunction

## ---------------------------------------------------------------- f02bjf

function check_qz ()
  pencils = {};
  for n = [1 2 3 4 5 10 40 100]
    pencils(end + 1, :) = {randn(n), randn(n), sprintf("random n = %d", n)};
  endfor
  [q, ~] = qr (randn (8));  [z, ~] = qr (randn (8));
  pencils = [pencils; {randn(8), eye(8), "B = I"; ...
                       q*triu(randn(8))*z, q*triu(randn(8))*z, "triangular pencil rotated"; ...
                       [0 1; -1 0], eye(2), "rotation"; ...
                       magic(6), hilb(6), "magic, hilb"; ...
                       gallery("frank", 10), gallery("kahan", 10), "frank, kahan"}];
  worst = [0 0];
  for k = 1:rows (pencils)
    [a, b, what] = pencils{k, :};
    n = rows (a);
    a0 = a;  b0 = b;
    [ar, ai, be, v, its, ifail] = orvenf ("f02bjf", a, n, b, n, n, 0, true, n, 0);
    assert (isequal (a, a0) && isequal (b, b0), "f02bjf changed the caller's matrices");
    assert (ifail, 0);
    assert (size (ar), [n 1]);  assert (size (v), [n n]);  assert (size (its), [n 1]);
    check_pairs (ar, ai, be, what);
    ## Values only: the same eigenvalues to the last bit (the iteration on
    ## the active block does the same arithmetic).
    [ar2, ai2, be2, v2, its2, ifail] = orvenf ("f02bjf", a, n, b, n, n, 0, false, n, 0);
    assert (isequal ([ar2 ai2 be2], [ar ai be]) && isequal (its2, its), [what ": values only differ"]);

    worst(1) = max (worst(1), check_against_eig (a, b, ar, ai, be, what));
    worst(2) = max (worst(2), check_vectors (a, b, ar, ai, be, v, what));
  endfor
  printf ("f02bjf largest scaled errors: eigenvalues %.3g, residual %.3g\n", worst);
endfunction

## Pairs in consecutive positions, non-negative imaginary part first, BETA
## never negative.
function check_pairs (ar, ai, be, what)
  assert (all (be >= 0), [what ": negative BETA"]);
  j = 1;
  n = numel (ar);
  while (j <= n)
    if (ai(j) == 0)
      j++;
      continue;
    endif
    assert (j < n && ai(j) > 0 && ai(j + 1) < 0, sprintf ("%s: pair at %d", what, j));
    j += 2;
  endwhile
endfunction

## Chordal distance of each eigenvalue to the nearest one of eig(A, B),
## against its condition number (left and right vectors of eig).
function worst = check_against_eig (a, b, ar, ai, be, what)
  n = rows (a);
  [vr, lam, vl] = eig (a, b);
  lam = diag (lam);
  ok = isfinite (lam) & (all (isfinite (vl)) & all (isfinite (vr)))';
  nrm = norm ([a b]);
  worst = 0;
  for j = find (ok)'
    x = vr(:, j);  y = vl(:, j);
    al = y' * a * x;  bt = y' * b * x;
    kappa = norm (x) * norm (y) / norm ([al bt]);
    if (kappa * eps * nrm > 1e-6)
      continue;                           # ill conditioned: no comparison
    endif
    ours = [ar + 1i * ai, be];
    chord = abs (ours(:, 1) * bt - ours(:, 2) * al) ./ (sqrt (sum (abs (ours) .^ 2, 2)) * norm ([al bt]));
    d = min (chord) / (n * eps * kappa * nrm);
    assert (d < 100, sprintf ("%s: eigenvalue %d off eig(A, B) by %g (scaled)", what, j, d));
    worst = max (worst, d);
  endfor
endfunction

## ||beta A v - alpha B v|| scaled, Euclidean norm 1, and for a pair the
## largest component real and positive.
function worst = check_vectors (a, b, ar, ai, be, v, what)
  n = rows (a);
  worst = 0;
  j = 1;
  while (j <= n)
    if (ai(j) == 0)
      x = v(:, j);  al = ar(j);  step = 1;
    else
      x = v(:, j) + 1i * v(:, j + 1);  al = ar(j) + 1i * ai(j);  step = 2;
      [~, k] = max (abs (x));
      assert (imag (x(k)) == 0 && real (x(k)) > 0, sprintf ("%s: pair %d not normalized", what, j));
    endif
    assert (abs (norm (x) - 1) < 10 * n * eps, sprintf ("%s: vector %d of norm %g", what, j, norm (x)));
    r = norm (be(j) * a * x - al * b * x) / ((abs (be(j)) * norm (a, 1) + abs (al) * norm (b, 1)) * n * eps);
    assert (r < 100, sprintf ("%s: vector %d residual %g (scaled)", what, j, r));
    worst = max (worst, r);
    j += step;
  endwhile
endfunction

function check_qz_special ()
  ## B singular: BETA = 0 at the infinite eigenvalues, the finite ones
  ## those of eig, and the vectors still satisfy beta A v = alpha B v.
  for t = {{[1 2 3; 4 5 6; 7 8 10], diag([1 1 0]), 1}, ...
           {randn(6), [randn(6, 4) zeros(6, 2)]*randn(6), 2}}
    [a, b, ninf] = t{1}{:};
    n = rows (a);
    [ar, ai, be, v, its, ifail] = orvenf ("f02bjf", a, n, b, n, n, 0, true, n, 0);
    assert (ifail, 0);
    inf_ones = be <= 100 * n * eps * norm (b);
    assert (nnz (inf_ones) == ninf, "infinite eigenvalues not found");
    assert (all (abs (ar(inf_ones)) > 0) && all (be(inf_ones) == 0 | be(inf_ones) < 1e-12));
    check_against_eig (a, b, ar, ai, be, "singular B");
    check_vectors (a, b, ar, ai, be, v, "singular B");
  endfor
  [ar, ai, be, v, its, ifail] = orvenf ("f02bjf", [1 2 3; 4 5 6; 7 8 10], 3, diag ([1 1 0]), 3, 3, 0, true, 3, 0);
  assert (any (be == 0), "an exactly singular B gives BETA = 0");

  ## Against qz: the same generalized eigenvalues alpha / beta.
  a = randn (7);  b = randn (7);
  [ar, ai, be, v, its, ifail] = orvenf ("f02bjf", a, 7, b, 7, 7, 0, false, 7, 0);
  l1 = (ar + 1i * ai) ./ be;  l2 = qz (a, b);
  assert (max (min (abs (l1 - l2.'), [], 2) ./ abs (l1)) < 1e-10);

  ## n = 1: the sign of B folded into ALPR, V = 1.
  [ar, ai, be, v, its, ifail] = orvenf ("f02bjf", 3, 1, -2, 1, 1, 0, true, 1, 0);
  assert ([ar ai be v its ifail], [-3 0 2 1 0 0]);

  ## n = 2 with a 2 by 2 block of two equal real eigenvalues: the
  ## back-substitution meets an exactly singular 1 by 1 system, and the
  ## tolerance it falls back on is kept, so the vectors stay finite.
  a = [2 1; -1 0];
  [ar, ai, be, v, its, ifail] = orvenf ("f02bjf", a, 2, eye (2), 2, 2, 0, true, 2, 0);
  assert (ifail == 0 && all (isfinite (v(:))));
  assert ((ar + 1i * ai) ./ be, [1; 1], 1e-7);

  ## EPS1: a coarser tolerance still converges; a negative one is the
  ## machine precision (the same results as 0).
  a = randn (12);  b = randn (12);
  [ar0, ai0, be0, v0, its0, ifail] = orvenf ("f02bjf", a, 12, b, 12, 12, 0, true, 12, 0);
  [ar, ai, be, v, its, ifail] = orvenf ("f02bjf", a, 12, b, 12, 12, -1, true, 12, 0);
  assert (isequal ([ar ai be], [ar0 ai0 be0]) && isequal (v, v0) && isequal (its, its0));
  [ar, ai, be, v, its, ifail] = orvenf ("f02bjf", a, 12, b, 12, 12, 1e-8, true, 12, 0);
  assert (ifail == 0 && sum (its) <= sum (its0));

  ## Leading dimensions above N; with matv false IV may be anything.
  n = 5;
  a = randn (n);  b = randn (n);
  [ar0, ai0, be0, v0, its0, ifail] = orvenf ("f02bjf", a, n, b, n, n, 0, true, n, 0);
  [ar, ai, be, v, its, ifail] = orvenf ("f02bjf", [a; NaN(2, n)], n + 2, [b; NaN(1, n)], n + 1, n + 3, 0, true, n, 0);
  assert (isequal ([ar ai be], [ar0 ai0 be0]) && isequal (v(1:n, :), v0) && size (v, 1) == n + 3);
  [ar, ai, be, v, its, ifail] = orvenf ("f02bjf", a, n, b, n, 1, 0, false, n, 0);
  assert (isequal ([ar ai be], [ar0 ai0 be0]));
  assert (size (v), [1 n]);
  [ar, ai, be, v, its, ifail] = orvenf ("f02bjf", a, n, b, n, -2, 0, false, n, 0);
  assert (isequal ([ar ai be], [ar0 ai0 be0]) && isempty (v));
endfunction

## The budget of 30 N iterations runs out when no subdiagonal element can
## ever be negligible (a NaN in A spreads over the whole pencil): code N,
## with all the iterations spent on the last row.
function check_qz_failures ()
  n = 5;
  a = randn (n);  b = randn (n);
  a(n, 1) = NaN;
  f = @(ifail) orvenf ("f02bjf", a, n, b, n, n, 0, true, n, ifail);
  [out, msg, res] = check_call (@() f (1), 6);
  assert (isempty (msg) && isempty (strtrim (out)) && res{6} == n && sum (res{5}) == 30 * n);
  [out, msg, res] = check_call (@() f (-1), 6);
  lines = strsplit (out, "\n");
  assert (strcmp (lines{1}, sprintf (" ** ABNORMAL EXIT from ORVEN Library routine F02BJF: IFAIL =%6d", n)));
  assert (strcmp (lines{2}, " ** ORVEN soft failure - control returned") && res{6} == n);
  check_hard (@() f (0), 6, "F02BJF", "IFAIL", n);
  a(n, 1) = 0;
  [ar, ai, be, v, its, ifail] = orvenf ("f02bjf", a, n, b, n, n, 0, true, n, 0);
  assert (ifail, 0);
endfunction

function check_qz_refusals ()
  a = eye (3);
  f = @(a, ia, b, ib, iv, eps1, matv, n, ifail) orvenf ("f02bjf", a, ia, b, ib, iv, eps1, matv, n, ifail);
  check_error (@() orvenf ("f02bjf", a, 3, a, 3, 3, 0, true, 3), 6, "f02bjf requires 9 RHS arguments");
  check_error (@() f (a, 3, a, 3, 3, 0, true, 3, 0), 5, "f02bjf requires 6 LHS arguments");
  check_error (@() f (a, 4, a, 3, 3, 0, true, 3, 0), 6, "RHS argument (a) has incorrect dimension");
  check_error (@() f (a, 3, a(1:2, :), 2, 3, 0, true, 3, 0), 6, "RHS argument (b) has incorrect dimension");
  check_error (@() f (a, 3, a, 3, 2, 0, true, 3, 0), 6, "RHS argument (iv) has incorrect dimension");
  check_error (@() f (a, 3, a, 3, 3, [0 0], true, 3, 0), 6, "RHS argument (eps1) has incorrect dimension");
  check_error (@() f (a, 3, a, 3, 3, 0, 2, 3, 0), 6, "RHS argument (matv) must be LOGICAL");
  check_error (@() f (a, 3, a, 3, 3, 1i, true, 3, 0), 6, "RHS argument (eps1) must be REAL");
endfunction
