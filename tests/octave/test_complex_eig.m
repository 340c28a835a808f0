% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Eigenvalues (f02ajf) and eigenvectors (f02akf) of complex general
## matrices given as real and imaginary parts, compared with Octave's eig
## and condeig.
function test_complex_eig ()
  randn ("state", 17);  rand ("state", 17);
  worst = struct ("resid", 0, "trace", 0, "eig", 0);

  ph = exp (0.7i);
  mats = {};
  for n = [1 2 3 4 5 10 30 60 100]
    mats{end + 1} = randn (n) + 1i * randn (n);
  endfor
  h = randn (12) + 1i * randn (12);
  mats = [mats, {ph * gallery("grcar", 30), ph * gallery("frank", 12), ph * gallery("kahan", 15), ...
                 compan(poly(randn (8, 1) + 1i * randn (8, 1))), compan([1, randn(1, 10) + 1i * randn(1, 10)]), ...
                 gallery("jordbloc", 8, 2 - 1i), triu(randn (9) + 1i * randn (9)), tril(randn (7) + 1i * randn (7)), ...
                 h + h', randn(15), [0 1; -1 0], 3.5 - 2i, 0, zeros(5), ...
                 1e-150 * (randn (12) + 1i * randn (12)), 1e150 * (randn (12) + 1i * randn (12))}];
  for k = 1:numel (mats)
    worst = check_matrix (mats{k}, sprintf ("matrix %d (n = %d)", k, rows (mats{k})), worst);
  endfor

  ## Triangular: balancing isolates every eigenvalue, which comes back
  ## exactly and in place; the vectors are those of the triangle.
  u = triu (randn (9) + 1i * randn (9));
  [er, ei, ifail] = orvenf ("f02ajf", real (u), 9, imag (u), 9, 9, 0);
  assert (isequal (er + 1i * ei, diag (u)));
  [er, ei, vr, vi, ifail] = orvenf ("f02akf", real (u), 9, imag (u), 9, 9, 9, 9, 0);
  assert (isequal (er + 1i * ei, diag (u)));
  assert (all (all (tril (vr + 1i * vi, -1) == 0)));

  ## A real matrix with zero imaginary parts: complex eigenvalues in
  ## conjugate pairs, as eig finds them.
  a = randn (10);
  [er, ei, ifail] = orvenf ("f02ajf", a, 10, zeros (10), 10, 10, 0);
  e = er + 1i * ei;
  assert (sort (e(imag (e) > 0)), sort (conj (e(imag (e) < 0))), 1e-12 * norm (a));
  check_eigenvalues (e, a, "real", 1e4, 1, worst);

  ## n = 1 and the zero matrix: exact results.
  [er, ei, vr, vi, ifail] = orvenf ("f02akf", -2.5, 1, 0.25, 1, 1, 1, 1, 0);
  assert ([er ei vr vi ifail], [-2.5 0.25 1 0 0]);
  [er, ei, vr, vi, ifail] = orvenf ("f02akf", zeros (4), 4, zeros (4), 4, 4, 4, 4, 0);
  assert (all ([er; ei; vi(:)] == 0));  assert (vr, eye (4));

  ## Leading dimensions larger than N: the same results in the leading rows.
  n = 6;
  a = randn (n) + 1i * randn (n);
  [er0, ei0, vr0, vi0, ifail] = orvenf ("f02akf", real (a), n, imag (a), n, n, n, n, 0);
  [er, ei, vr, vi, ifail] = orvenf ("f02akf", [real(a); NaN(2, n)], n + 2, [imag(a); NaN(1, n)], n + 1, ...
                                    n + 3, n + 1, n, 0);
  assert (isequal (er, er0) && isequal (ei, ei0));
  assert (size (vr), [n + 3, n]);  assert (size (vi), [n + 1, n]);
  assert (isequal (vr(1:n, :), vr0) && isequal (vi(1:n, :), vi0));
  [e1r, e1i, ifail] = orvenf ("f02ajf", real (a), n, imag (a), n, n, 0);
  [er, ei, ifail] = orvenf ("f02ajf", [real(a); Inf(3, n)], n + 3, imag (a), n, n, 0);
  assert (isequal (er, e1r) && isequal (ei, e1i));

  check_ifail ();
  check_refusals ();
  printf ("largest scaled errors: eigenpair residual %.3g, trace %.3g, eigenvalues vs eig %.3g\n", ...
          worst.resid, worst.trace, worst.eig);
endfunction

## Runs both routines on a and checks every property that holds for any
## matrix; returns the largest scaled errors seen so far.
function worst = check_matrix (a, what, worst)
  n = rows (a);
  ar = real (a);  ai = imag (a);
  ar0 = ar;  ai0 = ai;
  [er, ei, ifail] = orvenf ("f02ajf", ar, n, ai, n, n, 0);
  assert (isequal (ar, ar0) && isequal (ai, ai0), "f02ajf changed the caller's matrix");
  assert (ifail, 0);
  assert (size (er), [n 1]);  assert (size (ei), [n 1]);
  [er2, ei2, vr, vi, ifail] = orvenf ("f02akf", ar, n, ai, n, n, n, n, 0);
  assert (isequal (ar, ar0) && isequal (ai, ai0), "f02akf changed the caller's matrix");
  assert (ifail, 0);
  assert (size (vr), [n n]);  assert (size (vi), [n n]);

  ## Eigenvalues within cond * n eps ||A|| of eig's (3 units below n = 10,
  ## where the few roundings of the shifts subtracted from the diagonal at
  ## every step weigh more than n eps; random matrices of order 10 to 100
  ## stay below 0.85 units).
  lim = 1;
  if (n < 10) lim = 3; endif
  for e = {er + 1i * ei, er2 + 1i * ei2}
    worst = check_eigenvalues (e{1}, a, what, 1e4, lim, worst);
  endfor
  worst = check_eigenvectors (a, er2 + 1i * ei2, vr, vi, what, worst);
endfunction

## A matrix of NaNs never converges: the iteration budget runs out (code 1)
## with every mode of IFAIL; nothing of the failed calls carries over.
function check_ifail ()
  ok = gallery ("grcar", 7) * exp (0.3i);
  [r0{1:5}] = orvenf ("f02akf", real (ok), 7, imag (ok), 7, 7, 7, 7, 0);
  calls = {@(ifail) orvenf("f02ajf", NaN (4), 4, zeros (4), 4, 4, ifail), 3, "F02AJF"; ...
           @(ifail) orvenf("f02akf", NaN (3), 3, ones (3), 3, 3, 3, 3, ifail), 5, "F02AKF"; ...
           @(ifail) orvenf("f02ajf", [1 Inf; 1 1], 2, eye (2), 2, 2, ifail), 3, "F02AJF"};
  for c = 1:rows (calls)
    check_ifail_modes (calls{c, :});
  endfor
  [r1{1:5}] = orvenf ("f02akf", real (ok), 7, imag (ok), 7, 7, 7, 7, 0);
  assert (isequal (r1, r0));
endfunction

function check_refusals ()
  a = magic (3);
  vals = @(ar, iar, ai, iai, n, ifail) orvenf ("f02ajf", ar, iar, ai, iai, n, ifail);
  vecs = @(ar, iar, ai, iai, ivr, ivi, n, ifail) orvenf ("f02akf", ar, iar, ai, iai, ivr, ivi, n, ifail);
  check_error (@() orvenf ("f02ajf", a, 3, a, 3, 3), 3, "f02ajf requires 6 RHS arguments");
  check_error (@() vals (a, 3, a, 3, 3, 0), 2, "f02ajf requires 3 LHS arguments");
  check_error (@() orvenf ("f02akf", a, 3, a, 3, 3, 3, 3), 5, "f02akf requires 8 RHS arguments");
  check_error (@() vecs (a, 3, a, 3, 3, 3, 3, 0), 4, "f02akf requires 5 LHS arguments");
  check_error (@() vals (a, 2, a, 3, 3, 0), 3, "RHS argument (ar) has incorrect dimension");
  check_error (@() vals (a, 3, a(1:2, :), 2, 3, 0), 3, "RHS argument (ai) has incorrect dimension");
  check_error (@() vals (a, 3, a, 3, 4, 0), 3, "RHS argument (ar) has incorrect dimension");
  check_error (@() vals (a, 3, a(:, 1:2), 3, 3, 0), 3, "RHS argument (ai) has incorrect dimension");
  check_error (@() vecs (a, 3, a, 3, 2, 3, 3, 0), 5, "RHS argument (ivr) has incorrect dimension");
  check_error (@() vecs (a, 3, a, 3, 3, 1, 3, 0), 5, "RHS argument (ivi) has incorrect dimension");
  check_error (@() vecs (a, 3, [], 3, 3, 3, 3, 0), 5, "RHS argument (ai) is undefined");
  check_error (@() vecs (a, 3, a, 3, 3.5, 3, 3, 0), 5, "RHS argument (ivr) must be INTEGER");
  check_error (@() vals (a, 3, a, 3, 3, NaN), 3, "RHS argument (ifail) must be INTEGER");
  ## Complex arrays where the parts are expected as real arrays.
  check_error (@() vals (a * 1i, 3, a, 3, 3, 0), 3, "RHS argument (ar) must be REAL");
  check_error (@() vals (a, 3, a + 1i, 3, 3, 0), 3, "RHS argument (ai) must be REAL");
  check_error (@() vecs (a, 3, complex (a, a), 3, 3, 3, 3, 0), 5, "RHS argument (ai) must be REAL");
  check_error (@() vals ("a", 1, 1, 1, 1, 0), 3, "RHS argument (ar) must be REAL");
  check_error (@() vals (a, 3, a, -2^31 - 1, 3, 0), 3, "RHS argument (iai) must be INTEGER");
endfunction
