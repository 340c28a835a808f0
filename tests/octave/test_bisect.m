% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Selected eigenvalues and eigenvectors of real symmetric matrices (f02bbf):
## the eigenvalues of eig(A) that lie in [alb, ub) and no others.
function test_bisect ()
  randn ("state", 21);
  worst = [0 0 0];

  ## Intervals inside the spectrum, around clusters, ending exactly on an
  ## eigenvalue, holding none, holding all.
  w = wilkinson (21);                       # pairs agreeing to 1e-14 at the top
  [q, ~] = qr (randn (12));
  clus = q * diag ([1 1 1 1 + 1e-10 2 2 + 1e-13 3 4 5 5 5 6]) * q';
  r = randn (60);
  cases = {w, [9 11], "wilkinson, top pairs"; ...
           w, [-2 20], "wilkinson, all"; ...
           w, [2.5 6.5], "wilkinson, middle"; ...
           clus, [0.5 1.5], "cluster of four"; ...
           clus, [4.5 5.5], "triple eigenvalue"; ...
           clus, [1.5 3.5], "close pair"; ...
           clus, [6.5 9], "none"; ...
           r + r', [-3 3], "random n = 60"; ...
           r + r', [-100 100], "random n = 60, all"; ...
           hilb(8), [1e-6 1e-2], "hilbert, small ones"; ...
           gallery("minij", 30), [0 1], "minij"; ...
           full(gallery("tridiag", 40)), [0.5 1.5], "tridiag"; ...
           4, [3 5], "n = 1"; ...
           4, [5 6], "n = 1, none"};
  for k = 1:rows (cases)
    [a, int, what] = cases{k, :};
    a = (a + a') / 2;
    worst = max (worst, check_interval (a, int(1), int(2), what));
  endfor

  ## Exact ends: an eigenvalue equal to ALB is in the interval, one equal to
  ## UB is not (A's eigenvalues 2 - sqrt(2), 2, 2 + sqrt(2), counted exactly).
  a = [2 1 0; 1 2 1; 0 1 2];
  [nev, ev, v, its, ifail] = orvenf ("f02bbf", a, 3, 2, 3, 3, 3, 3, 0);
  assert (nev == 1 && abs (ev(1) - 2) < 4 * eps && ifail == 0);
  [nev, ev, v, its, ifail] = orvenf ("f02bbf", a, 3, 0, 2, 3, 3, 3, 0);
  assert (nev == 1 && abs (ev(1) - (2 - sqrt (2))) < 4 * eps);
  ## ALB = UB, or ALB > UB: an empty interval, never a negative count.
  for int = [2 2; 3 1]'
    [nev, ev, v, its, ifail] = orvenf ("f02bbf", a, 3, int(1), int(2), 3, 3, 3, 0);
    assert (nev == 0 && ifail == 0);
  endfor
  ## Infinite ends: every eigenvalue below UB, or above ALB.
  worst = max (worst, check_interval (r + r', -Inf, -2, "alb = -Inf"));
  worst = max (worst, check_interval (r + r', 2, Inf, "ub = Inf"));

  ## A diagonal matrix: blocks of order 1, the eigenvalues in diagonal
  ## order, unit vectors, no iteration.
  d = [3 -1 2 0.5 5 2];
  [nev, ev, v, its, ifail] = orvenf ("f02bbf", diag (d), 6, 0, 4, 6, 6, 6, 0);
  assert (nev, 4);  assert (ev(1:4), [3; 2; 0.5; 2]);
  i6 = eye (6);
  assert (v(:, 1:4), i6(:, [1 3 4 6]));  assert (its(1:4), zeros (4, 1));

  ## A matrix that splits: eigenvalues ascending within each block, the
  ## blocks from the top; every vector needs at least one iteration.
  b1 = [2 1; 1 2];  b2 = [0 1 0; 1 0 1; 0 1 0];
  a = blkdiag (b1, b2);
  [nev, ev, v, its, ifail] = orvenf ("f02bbf", a, 5, -10, 10, 5, 5, 5, 0);
  assert (nev, 5);
  assert (ev, [1; 3; -sqrt(2); 0; sqrt(2)], 8 * eps);
  assert (all (its >= 1));

  ## Leading dimensions above N and M above NEV: the rows below N are not
  ## read; V(1:N, 1:NEV) is the tight result, the rest untouched zeros.
  n = 8;
  s = randn (n);  s = s + s';
  [nev0, ev0, v0, its0, ifail] = orvenf ("f02bbf", s, n, -1, 1, n, n, n, 0);
  [nev, ev, v, its, ifail] = orvenf ("f02bbf", [s; NaN(2, n)], n + 2, -1, 1, n + 3, n + 4, n, 0);
  assert (nev == nev0 && isequal (ev(1:nev), ev0(1:nev)) && isequal (v(1:n, 1:nev), v0(1:n, 1:nev)));
  assert (size (v), [n + 3, n + 4]);  assert (size (ev), [n + 4, 1]);

  check_bisect_failures ();
  check_bisect_refusals ();
  printf ("f02bbf largest scaled errors: eigenvalues %.3g, residual %.3g, orthogonality %.3g\n", worst);
endfunction

## Runs f02bbf on [alb, ub) with room for all N eigenvalues; the NEV values
## must be those of eig(A) in the interval, each vector an eigenvector of
## unit norm, orthogonal to the others.
function worst = check_interval (a, alb, ub, what)
  n = rows (a);
  a0 = a;
  an = tril (a) + triu (NaN (n), 1);        # the upper triangle is never read
  [nev, ev, v, its, ifail] = orvenf ("f02bbf", an, n, alb, ub, n, n, n, 0);
  assert (isequaln (a, a0));
  assert (ifail, 0);
  ref = sort (eig (a));
  in = ref(ref >= alb & ref < ub);
  assert (nev == numel (in), sprintf ("%s: %d eigenvalues found, %d in the interval", what, nev, numel (in)));
  worst = [0 0 0];
  if (nev == 0)
    return;
  endif
  ev = ev(1:nev);  v = v(:, 1:nev);
  nrm = max (norm (a), realmin);
  worst(1) = max (abs (sort (ev) - in)) / (n * eps * nrm);
  worst(2) = norm (a * v - v * diag (ev), 1) / (n * eps * nrm);
  worst(3) = norm (v' * v - eye (nev), 1) / (n * eps);
  assert (worst(1) < 30, sprintf ("%s: eigenvalues off eig by %g n eps ||A||", what, worst(1)));
  assert (worst(2) < 30, sprintf ("%s: ||AV - V Lambda|| scaled %g", what, worst(2)));
  assert (worst(3) < 30, sprintf ("%s: ||V'V - I|| scaled %g", what, worst(3)));
  assert (all (its(1:nev) >= 0 & its(1:nev) <= 5));
endfunction

function check_bisect_failures ()
  ## More eigenvalues than M: code 1, NEV the number in the interval.
  a = wilkinson (11);
  f = @(ifail) orvenf ("f02bbf", a, 11, -2, 20, 11, 4, 11, ifail);
  [out, msg, res] = check_call (@() f (1), 5);
  assert (isempty (msg) && isempty (strtrim (out)) && res{1} == 11 && res{5} == 1);
  assert (size (res{2}), [4 1]);  assert (size (res{3}), [11 4]);
  [out, msg, res] = check_call (@() f (-1), 5);
  lines = strsplit (out, "\n");
  assert (strcmp (lines{1}, " ** ABNORMAL EXIT from ORVEN Library routine F02BBF: IFAIL =     1"));
  assert (strcmp (lines{2}, " ** ORVEN soft failure - control returned") && res{5} == 1);
  check_hard (@() f (0), 5, "F02BBF", "IFAIL", 1);
  ## M = 0 with eigenvalues in the interval: the same code, empty results.
  for m = [0 -3]
    [nev, ev, v, its, ifail] = orvenf ("f02bbf", a, 11, -2, 20, 11, m, 11, 1);
    assert (nev == 11 && ifail == 1 && isempty (ev) && isempty (v) && isempty (its));
  endfor

  ## Inverse iteration that cannot reach a 1-norm of 1 (a NaN in the
  ## block): code 2, the eigenvalue set, ITS = 6 there.
  a = [1 1; 1 NaN];
  [out, msg, res] = check_call (@() orvenf ("f02bbf", a, 2, 0, 10, 2, 2, 2, 1), 5);
  [nev, ev, v, its, ifail] = res{:};
  assert (isempty (msg) && ifail == 2 && nev == 1 && its(1) == 6 && isfinite (ev(1)));
  check_hard (@() orvenf ("f02bbf", a, 2, 0, 10, 2, 2, 2, 0), 5, "F02BBF", "IFAIL", 2);
endfunction

function check_bisect_refusals ()
  a = eye (3);
  f = @(a, ia, alb, ub, iv, m, n, ifail) orvenf ("f02bbf", a, ia, alb, ub, iv, m, n, ifail);
  check_error (@() orvenf ("f02bbf", a, 3, 0, 1, 3, 3, 3), 5, "f02bbf requires 8 RHS arguments");
  check_error (@() f (a, 3, 0, 1, 3, 3, 3, 0), 4, "f02bbf requires 5 LHS arguments");
  check_error (@() f (a, 3, [0 1], 1, 3, 3, 3, 0), 5, "RHS argument (alb) has incorrect dimension");
  check_error (@() f (a, 3, 0, "1", 3, 3, 3, 0), 5, "RHS argument (ub) must be REAL");
  check_error (@() f (a, 2, 0, 1, 3, 3, 3, 0), 5, "RHS argument (a) has incorrect dimension");
  check_error (@() f (a(1:2, :), 2, 0, 1, 3, 3, 3, 0), 5, "RHS argument (a) has incorrect dimension");
  out = check_error (@() f (a, 3, 0, 1, 2, 3, 3, 0), 5, "RHS argument (iv) has incorrect dimension");
  assert (! isempty (regexp (out, "Expected first dimension\\s*:\\s*3")));
  check_error (@() f (a, 3, 0, 1, 3, 1.5, 3, 0), 5, "RHS argument (m) must be INTEGER");
endfunction
