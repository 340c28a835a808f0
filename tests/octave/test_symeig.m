% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Eigenvalues (f02aaf) and eigenvectors (f02abf) of real symmetric
## matrices, compared with Octave's eig.
function test_symeig ()
  randn ("state", 3);
  worst = struct ("eval", 0, "resid", 0, "orth", 0);

  mats = {};
  for n = [1 2 3 5 10 40 100 200]
    r = randn (n);
    mats{end + 1} = r + r';
  endfor
  [q, ~] = qr (randn (8));
  r = randn (20);
  mats = [mats, {gallery("lehmer", 30), gallery("minij", 30), gallery("moler", 20), ...
                 gallery("kms", 40, 0.9), hilb(12), wilkinson(21), rosser(), ...
                 full(gallery("tridiag", 25)), gallery("clement", 12, 1), ...
                 diag([3 -1 2 2 0 5]), q * diag([1 1 1 2 2 3 3 3]) * q', ones(6), zeros(5), ...
                 1e-150 * (r + r'), 1e150 * (r + r'), -7, 0}];

  for k = 1:numel (mats)
    a = (mats{k} + mats{k}') / 2;              # exactly symmetric
    n = rows (a);
    what = sprintf ("matrix %d (n = %d)", k, n);
    ## The strictly upper triangle is never read: NaN there changes nothing.
    an = tril (a) + triu (NaN (n), 1);
    an0 = an;
    [ev, ifail] = orvenf ("f02aaf", an, n, n, 0);
    assert (isequaln (an, an0), "f02aaf changed the caller's matrix");
    assert (ifail, 0);
    assert (size (ev), [n 1]);
    [ev1, ifail] = orvenf ("f02aaf", a, n, n, 0);
    assert (isequal (ev1, ev), [what ": upper triangle read by f02aaf"]);
    [ev2, v, ifail] = orvenf ("f02abf", an, n, n, n, 0);
    assert (ifail, 0);
    assert (size (ev2), [n 1]);  assert (size (v), [n n]);
    [ev3, v3, ifail] = orvenf ("f02abf", a, n, n, n, 0);
    assert (isequal (ev3, ev2) && isequal (v3, v), [what ": upper triangle read by f02abf"]);

    nrm = norm (a);
    ref = sort (eig (a));
    for e = {ev, ev2}
      e = e{1};
      assert (issorted (e), [what ": eigenvalues not ascending"]);
      if (nrm == 0)
        assert (all (e == 0));
      else
        d = max (abs (e - ref)) / (n * eps * nrm);
        assert (d < 30, sprintf ("%s: eigenvalues differ from eig by %g n eps ||A||", what, d));
        worst.eval = max (worst.eval, d);
      endif
    endfor
    res = norm (a * v - v * diag (ev2), 1) / (n * eps * max (norm (a, 1), realmin));
    orth = norm (v' * v - eye (n), 1) / (n * eps);
    assert (res < 30, sprintf ("%s: ||AV - V Lambda|| scaled %g", what, res));
    assert (orth < 30, sprintf ("%s: ||V'V - I|| scaled %g", what, orth));
    worst.resid = max (worst.resid, res);
    worst.orth = max (worst.orth, orth);
  endfor

  ## n = 1: the element itself, V = 1.
  [ev, v, ifail] = orvenf ("f02abf", -7, 1, 1, 1, 0);
  assert (ev, -7);  assert (v, 1);  assert (ifail, 0);

  ## A diagonal matrix needs no work: the diagonal sorted exactly, V the
  ## identity with its columns permuted by the sort (ties keep their order).
  d = [3 -1 2 2 0 5];
  [ev, v, ifail] = orvenf ("f02abf", diag (d), 6, 6, 6, 0);
  assert (ev, [-1; 0; 2; 2; 3; 5]);
  i6 = eye (6);
  assert (v, i6(:, [2 5 3 4 1 6]));
  [ev, ifail] = orvenf ("f02aaf", diag (d), 6, 6, 0);
  assert (ev, [-1; 0; 2; 2; 3; 5]);

  ## Leading dimensions IA and IV larger than N: rows below N of a are not
  ## read, V(1:N, :) is the tight result.
  n = 7;
  r = randn (n);  a = r + r';
  [ev0, ifail] = orvenf ("f02aaf", a, n, n, 0);
  [ev1, v0, ifail] = orvenf ("f02abf", a, n, n, n, 0);
  ap = [a; NaN(3, n)];
  [ev, ifail] = orvenf ("f02aaf", ap, n + 3, n, 0);
  assert (isequal (ev, ev0));
  [ev, v, ifail] = orvenf ("f02abf", ap, n + 3, n + 2, n, 0);
  assert (isequal (ev, ev1));  assert (size (v), [n + 2, n]);
  assert (isequal (v(1:n, :), v0));

  ## Integer classes and complex arrays with zero imaginary parts are
  ## accepted as their values.
  [ev, ifail] = orvenf ("f02aaf", complex (a, zeros (n)), int32 (n), int8 (n), int32 (0));
  assert (isequal (ev, ev0));  assert (ifail, 0);

  check_symeig_ifail ();
  check_symeig_refusals ();
  printf ("largest scaled errors: eigenvalues %.3g, residual %.3g, orthogonality %.3g\n", ...
          worst.eval, worst.resid, worst.orth);
endfunction

## A NaN below the diagonal stops the QL iteration from converging: the
## iteration budget runs out (code 1) and IFAIL on entry decides the rest.
function check_symeig_ifail ()
  ok = gallery ("lehmer", 5);
  [ev0, v0, ifail] = orvenf ("f02abf", ok, 5, 5, 5, 0);
  a = [1 0 0; NaN 2 0; 0 1 3];
  summary = {" ** ABNORMAL EXIT from ORVEN Library routine F02AAF: IFAIL =     1", ...
             " ** ABNORMAL EXIT from ORVEN Library routine F02ABF: IFAIL =     1"};
  soft = " ** ORVEN soft failure - control returned";
  calls = {@(ifail) orvenf("f02aaf", a, 3, 3, ifail), 2; ...
           @(ifail) orvenf("f02abf", a, 3, 3, 3, ifail), 3};
  for c = 1:2
    f = calls{c, 1};  nout = calls{c, 2};
    for ifail = [1 2 9 -13]                   # quiet modes (-13: no records to show)
      [out, msg, res] = check_call (@() f (ifail), nout);
      assert (isempty (msg) && res{end} == 1 && isempty (strtrim (out)), ...
              sprintf ("IFAIL %d on entry", ifail));
    endfor
    for ifail = [-1 11]                       # soft and noisy
      [out, msg, res] = check_call (@() f (ifail), nout);
      assert (isempty (msg) && res{end} == 1);
      lines = strsplit (out, "\n");
      assert (any (strcmp (lines, summary{c})) && any (strcmp (lines, soft)), ...
              sprintf ("IFAIL %d on entry: output [%s]", ifail, out));
    endfor
    routine = {"F02AAF", "F02ABF"}{c};
    check_hard (@() f (0), nout, routine, "IFAIL", 1);
    check_hard (@() f (10), nout, routine, "IFAIL", 1);
  endfor
  ## The session goes on, and nothing of the failed calls carries over.
  [ev, v, ifail] = orvenf ("f02abf", ok, 5, 5, 5, 0);
  assert (isequal (ev, ev0) && isequal (v, v0) && ifail == 0);
endfunction

function check_symeig_refusals ()
  a = gallery ("lehmer", 3);
  ev2 = @(a, ia, n, ifail) orvenf ("f02aaf", a, ia, n, ifail);
  vec = @(a, ia, iv, n, ifail) orvenf ("f02abf", a, ia, iv, n, ifail);

  check_error (@() orvenf ("f02aaf", a, 3, 3), 2, "f02aaf requires 4 RHS arguments");
  check_error (@() orvenf ("f02aaf", a, 3, 3, 0, 0), 2, "f02aaf requires 4 RHS arguments");
  check_error (@() ev2 (a, 3, 3, 0), 1, "f02aaf requires 2 LHS arguments");
  check_error (@() ev2 (a, 3, 3, 0), 3, "f02aaf requires 2 LHS arguments");
  check_error (@() vec (a, 3, 3, 3, 0), 2, "f02abf requires 3 LHS arguments");
  out = check_error (@() ev2 (a, [], 3, 0), 2, "RHS argument (ia) is undefined");
  assert (strncmp (out, "??? Error using ==> f02aaf.m", 28), ["prefix line missing: " out]);
  check_error (@() ev2 (a, 3, 3, zeros (0, 1)), 2, "RHS argument (ifail) is undefined");
  check_error (@() vec (a, 3, [], 3, 0), 3, "RHS argument (iv) is undefined");
  out = check_error (@() ev2 (a, 4, 3, 0), 2, "RHS argument (a) has incorrect dimension");
  assert (! isempty (regexp (out, "Supplied first dimension\\s*:\\s*3")));
  assert (! isempty (regexp (out, "Expected first dimension\\s*:\\s*4")));
  check_error (@() ev2 (a, 3, 2, 0), 2, "RHS argument (a) has incorrect dimension");
  check_error (@() ev2 (a(1:2, :), 2, 3, 0), 2, "RHS argument (a) has incorrect dimension");
  check_error (@() ev2 (a, 3, 2.5, 0), 2, "RHS argument (n) must be INTEGER");
  check_error (@() ev2 (a, 3, 3, 0.5), 2, "RHS argument (ifail) must be INTEGER");
  check_error (@() ev2 (a, 3, 3, NaN), 2, "RHS argument (ifail) must be INTEGER");
  check_error (@() ev2 (a, 3, 3, 2^31), 2, "RHS argument (ifail) must be INTEGER");
  check_error (@() ev2 (a, 3 + 1i, 3, 0), 2, "RHS argument (ia) must be INTEGER");
  check_error (@() ev2 (a, Inf, 3, 0), 2, "RHS argument (ia) must be INTEGER");
  check_error (@() ev2 ("a", 1, 1, 0), 2, "RHS argument (a) must be REAL");
  check_error (@() ev2 (a + 1i, 3, 3, 0), 2, "RHS argument (a) must be REAL");
  check_error (@() vec (a, 3, 2, 3, 0), 3, "RHS argument (iv) has incorrect dimension");
  check_error (@() vec (a, 3, 3, 3, [0 0]), 3, "RHS argument (ifail) has incorrect dimension");
  check_error (@() vec (a, 3, 3, 3, "0"), 3, "RHS argument (ifail) must be INTEGER");
endfunction
