% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Eigenvalues (f02awf) and eigenvectors (f02axf) of complex Hermitian
## matrices given as real and imaginary parts, compared with Octave's eig.
function test_hermitian ()
  randn ("state", 17);
  worst = struct ("eval", 0, "resid", 0, "unit", 0);

  mats = {};
  for n = [1 2 3 5 10 40 100]
    r = randn (n) + 1i * randn (n);
    mats{end + 1} = r + r';
  endfor
  [i, j] = ndgrid (1:12);
  mats{end + 1} = exp (1i * (i - j) / 3) ./ (i + j - 1);      # complex Hilbert-like
  [q, ~] = qr (randn (8) + 1i * randn (8));
  mats{end + 1} = q * diag ([1 1 1 2 2 3 3 3]) * q';          # repeated eigenvalues
  mats{end + 1} = complex (diag ([3 -1 2 2 0 5]), -zeros (6)); # diagonal, complex zeros
  r = randn (15);
  mats{end + 1} = complex (r + r', zeros (15));               # real symmetric as complex
  r = randn (20) + 1i * randn (20);
  mats = [mats, {1e-150 * (r + r'), 1e150 * (r + r'), complex(zeros(5)), -7}];

  for k = 1:numel (mats)
    h = (mats{k} + mats{k}') / 2;               # exactly Hermitian
    h(1:rows (h) + 1:end) = real (diag (h));    # and a real diagonal
    n = rows (h);
    what = sprintf ("matrix %d (n = %d)", k, n);
    ## Only the lower triangles are read (and f02awf does not read the
    ## imaginary diagonal): NaN elsewhere changes nothing.
    ar = tril (real (h)) + triu (NaN (n), 1);
    ai = tril (imag (h), -1) + triu (NaN (n), 1);
    ar0 = ar;  ai0 = ai;
    ainan = ai;  ainan(1:n + 1:end) = NaN;
    [ev, ifail] = orvenf ("f02awf", ar, n, ainan, n, n, 0);
    assert (ifail, 0);
    assert (size (ev), [n 1]);
    [ev1, ifail] = orvenf ("f02awf", real (h), n, imag (h), n, n, 0);
    assert (isequal (ev1, ev), [what ": f02awf read outside the lower triangle"]);
    [ev2, vr, vi, ifail] = orvenf ("f02axf", ar, n, ai, n, n, n, n, 0);
    assert (isequaln (ar, ar0) && isequaln (ai, ai0), "f02axf changed the caller's matrices");
    assert (ifail, 0);
    assert (size (vr), [n n]);  assert (size (vi), [n n]);
    [ev3, vr3, vi3, ifail] = orvenf ("f02axf", real (h), n, imag (h), n, n, n, n, 0);
    assert (isequal (ev3, ev2) && isequal (vr3, vr) && isequal (vi3, vi), ...
            [what ": f02axf read outside the lower triangle"]);
    assert (isequal (ev2, ev), [what ": f02awf and f02axf disagree"]);

    nrm = norm (h);
    ref = sort (eig (h));
    assert (issorted (ev), [what ": eigenvalues not ascending"]);
    if (nrm == 0)
      assert (all (ev == 0));
    else
      d = max (abs (ev - ref)) / (n * eps * nrm);
      assert (d < 30, sprintf ("%s: eigenvalues differ from eig by %g n eps ||A||", what, d));
      worst.eval = max (worst.eval, d);
    endif
    v = complex (vr, vi);
    res = norm (h * v - v * diag (ev2), 1) / (n * eps * max (norm (h, 1), realmin));
    unit = norm (v' * v - eye (n), 1) / (n * eps);
    assert (res < 30, sprintf ("%s: ||AV - V Lambda|| scaled %g", what, res));
    assert (unit < 30, sprintf ("%s: ||V^H V - I|| scaled %g", what, unit));
    worst.resid = max (worst.resid, res);
    worst.unit = max (worst.unit, unit);
    ## Each vector: norm 1, its first component of largest modulus real and
    ## positive.
    for c = 1:n
      [~, m] = max (abs (v(:, c)).^2);
      assert (abs (norm (v(:, c)) - 1) < 4 * n * eps);
      assert (vi(m, c) == 0 && vr(m, c) > 0, sprintf ("%s: column %d not turned", what, c));
    endfor
    if (isreal (mats{k}) || ! any (imag (mats{k})(:)))
      assert (all (vi(:) == 0), [what ": real symmetric matrix, complex vectors"]);
    endif
  endfor

  ## n = 1: the element itself, vector 1.
  [ev, vr, vi, ifail] = orvenf ("f02axf", -7, 1, 0, 1, 1, 1, 1, 0);
  assert ({ev, vr, vi, ifail}, {-7, 1, 0, 0});

  ## Diagonal with complex zeros: the diagonal sorted exactly, the vectors
  ## the identity with its columns permuted by the sort (ties keep order).
  d = [3 -1 2 2 0 5];
  [ev, vr, vi, ifail] = orvenf ("f02axf", diag (d), 6, -zeros (6), 6, 6, 6, 6, 0);
  assert (ev, [-1; 0; 2; 2; 3; 5]);
  i6 = eye (6);
  assert (vr, i6(:, [2 5 3 4 1 6]));
  assert (all (vi(:) == 0));

  ## Leading dimensions larger than N: rows below N are not read, the
  ## results have IVR and IVI rows.
  n = 7;
  r = randn (n) + 1i * randn (n);  h = r + r';  h(1:n + 1:end) = real (diag (h));
  [ev0, vr0, vi0, ifail] = orvenf ("f02axf", real (h), n, imag (h), n, n, n, n, 0);
  [ev, ifail] = orvenf ("f02awf", [real(h); NaN(3, n)], n + 3, [imag(h); NaN(1, n)], n + 1, n, 0);
  assert (isequal (ev, ev0));
  [ev, vr, vi, ifail] = orvenf ("f02axf", [real(h); NaN(3, n)], n + 3, [imag(h); NaN(1, n)], n + 1, ...
                                n + 2, n + 1, n, 0);
  assert (isequal (ev, ev0));
  assert (size (vr), [n + 2, n]);  assert (size (vi), [n + 1, n]);
  assert (isequal (vr(1:n, :), vr0) && isequal (vi(1:n, :), vi0));

  ## Integer classes, and complex arrays with zero imaginary parts, are
  ## accepted as their values.
  [ev, ifail] = orvenf ("f02awf", complex (real (h), zeros (n)), int32 (n), imag (h), int8 (n), n, int32 (0));
  assert (isequal (ev, ev0));  assert (ifail, 0);

  check_hermitian_ifail ();
  check_hermitian_refusals ();
  printf ("largest scaled errors: eigenvalues %.3g, residual %.3g, unitarity %.3g\n", ...
          worst.eval, worst.resid, worst.unit);
endfunction

## Code 1: a NaN below the diagonal keeps the QL iteration from converging.
## Code 2 (f02axf only): a diagonal element of ai not exactly 0.  IFAIL on
## entry decides what the caller sees.
function check_hermitian_ifail ()
  ok = gallery ("lehmer", 5);
  [ev0, vr0, vi0, ifail] = orvenf ("f02axf", ok, 5, zeros (5), 5, 5, 5, 5, 0);
  ar = [1 0 0; NaN 2 0; 0 1 3];  ai = zeros (3);
  tiny = diag ([0 1e-300 0]);
  soft = " ** ORVEN soft failure - control returned";
  summary = @(r, code) sprintf (" ** ABNORMAL EXIT from ORVEN Library routine %s: IFAIL =%6d", r, code);
  calls = {@(ifail) orvenf("f02awf", ar, 3, ai, 3, 3, ifail), 2, "F02AWF", 1; ...
           @(ifail) orvenf("f02axf", ar, 3, ai, 3, 3, 3, 3, ifail), 4, "F02AXF", 1; ...
           @(ifail) orvenf("f02axf", ok(1:3, 1:3), 3, tiny, 3, 3, 3, 3, ifail), 4, "F02AXF", 2};
  for c = 1:rows (calls)
    [f, nout, routine, code] = calls{c, :};
    for ifail = [1 2 9 -13]                   # quiet modes (-13: no records to show)
      [out, msg, res] = check_call (@() f (ifail), nout);
      assert (isempty (msg) && res{end} == code && isempty (strtrim (out)), ...
              sprintf ("%s, IFAIL %d on entry", routine, ifail));
    endfor
    for ifail = [-1 11]                       # soft and noisy
      [out, msg, res] = check_call (@() f (ifail), nout);
      assert (isempty (msg) && res{end} == code);
      lines = strsplit (out, "\n");
      assert (any (strcmp (lines, summary (routine, code))) && any (strcmp (lines, soft)), ...
              sprintf ("%s, IFAIL %d on entry: output [%s]", routine, ifail, out));
    endfor
    check_hard (@() f (0), nout, routine, "IFAIL", code);
    check_hard (@() f (10), nout, routine, "IFAIL", code);
  endfor
  ## Code 2 leaves the rows above the offending one copied, nothing else.
  [ev, vr, vi, ifail] = orvenf ("f02axf", ok(1:3, 1:3), 3, tiny, 3, 3, 3, 3, 1);
  assert (ifail, 2);
  assert (vr(1, 1), 1);
  ## f02awf does not look at the imaginary diagonal.
  [ev, ifail] = orvenf ("f02awf", ok(1:3, 1:3), 3, tiny, 3, 3, 0);
  assert (ifail, 0);
  assert (ev, eig (ok(1:3, 1:3)), 30 * 3 * eps * norm (ok(1:3, 1:3)));
  ## The session goes on, and nothing of the failed calls carries over.
  [ev, vr, vi, ifail] = orvenf ("f02axf", ok, 5, zeros (5), 5, 5, 5, 5, 0);
  assert (isequal (ev, ev0) && isequal (vr, vr0) && isequal (vi, vi0) && ifail == 0);
endfunction

function check_hermitian_refusals ()
  a = gallery ("lehmer", 3);  z = zeros (3);
  aw = @(ar, iar, ai, iai, n, ifail) orvenf ("f02awf", ar, iar, ai, iai, n, ifail);
  ax = @(ar, iar, ai, iai, ivr, ivi, n, ifail) orvenf ("f02axf", ar, iar, ai, iai, ivr, ivi, n, ifail);

  check_error (@() orvenf ("f02awf", a, 3, z, 3, 3), 2, "f02awf requires 6 RHS arguments");
  check_error (@() orvenf ("f02axf", a, 3, z, 3, 3, 3, 3), 4, "f02axf requires 8 RHS arguments");
  check_error (@() aw (a, 3, z, 3, 3, 0), 1, "f02awf requires 2 LHS arguments");
  check_error (@() ax (a, 3, z, 3, 3, 3, 3, 0), 3, "f02axf requires 4 LHS arguments");
  out = check_error (@() aw (a, [], z, 3, 3, 0), 2, "RHS argument (iar) is undefined");
  assert (strncmp (out, "??? Error using ==> f02awf.m", 28), ["prefix line missing: " out]);
  check_error (@() aw (a, 3, [], 3, 3, 0), 2, "RHS argument (ai) is undefined");
  check_error (@() ax (a, 3, z, 3, 3, [], 3, 0), 4, "RHS argument (ivi) is undefined");
  out = check_error (@() aw (a, 3, z, 4, 3, 0), 2, "RHS argument (ai) has incorrect dimension");
  assert (! isempty (regexp (out, "Supplied first dimension\\s*:\\s*3")));
  assert (! isempty (regexp (out, "Expected first dimension\\s*:\\s*4")));
  check_error (@() aw (a, 3, z(:, 1:2), 3, 3, 0), 2, "RHS argument (ai) has incorrect dimension");
  check_error (@() aw (a(1:2, :), 2, z(1:2, :), 2, 3, 0), 2, "RHS argument (ar) has incorrect dimension");
  check_error (@() ax (a, 3, z, 3, 2, 3, 3, 0), 4, "RHS argument (ivr) has incorrect dimension");
  check_error (@() ax (a, 3, z, 3, 3, 2, 3, 0), 4, "RHS argument (ivi) has incorrect dimension");
  check_error (@() aw (a, 3, z, 3, 2.5, 0), 2, "RHS argument (n) must be INTEGER");
  check_error (@() ax (a, 3, z, 3, 3, 3, 3, 0.5), 4, "RHS argument (ifail) must be INTEGER");
  ## The parts are real arrays: a complex array is refused, and so is text.
  check_error (@() aw (a + 1i, 3, z, 3, 3, 0), 2, "RHS argument (ar) must be REAL");
  check_error (@() aw (a, 3, z + 1i, 3, 3, 0), 2, "RHS argument (ai) must be REAL");
  check_error (@() ax (a, 3, complex (a, a), 3, 3, 3, 3, 0), 4, "RHS argument (ai) must be REAL");
  check_error (@() ax ("a", 1, 0, 1, 1, 1, 1, 0), 4, "RHS argument (ar) must be REAL");
endfunction
