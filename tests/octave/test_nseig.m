% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Eigenvalues (f02aff) and eigenvectors (f02agf) of real general matrices,
## compared with Octave's eig and condeig.
function test_nseig ()
  randn ("state", 4);  rand ("state", 4);
  worst = struct ("resid", 0, "trace", 0, "eig", 0);

  mats = {};
  for n = [1 2 3 4 5 10 30 60 100 150]
    mats{end + 1} = randn (n);
  endfor
  mats = [mats, {gallery("frank", 12), gallery("grcar", 30), gallery("kahan", 15), ...
                 gallery("chebspec", 12), gallery("jordbloc", 8, 2), gallery("parter", 20), ...
                 gallery("circul", 1:16), gallery("forsythe", 10, 1e-10, 0), compan(poly(1:8)), compan([1 randn(1, 12)]), ...
                 [0 1; -1 0], [2 1; 1 2], [1 -5; 5 1], magic(6), hilb(6), ...
                 [4 1 0; 0 4 1; 0 0 4], zeros(5), 3.5, 0, 1e-150 * randn(12), 1e150 * randn(12)}];
  for k = 1:numel (mats)
    worst = check_matrix (mats{k}, sprintf ("matrix %d (n = %d)", k, rows (mats{k})), worst);
  endfor

  ## Triangular matrices: balancing isolates every eigenvalue, no QR
  ## iteration is needed and the diagonal comes back exactly.
  u = triu (randn (9));
  [er, ei, its, ifail] = orvenf ("f02aff", u, 9, 9, 0);
  assert (isequal (er, diag (u)) && all (ei == 0) && all (its == 0));
  [er, ei, vr, vi, its, ifail] = orvenf ("f02agf", u, 9, 9, 9, 9, 0);
  assert (isequal (er, diag (u)) && all (ei == 0) && all (its == 0) && all (vi(:) == 0));
  [er, ei, its, ifail] = orvenf ("f02aff", u', 9, 9, 0);
  assert (isequal (sort (er), sort (diag (u))) && all (ei == 0) && all (its == 0));

  ## Eigenvalues isolated by balancing inside a permuted block triangular
  ## matrix, around a dense block that needs the QR iteration.
  t = [triu(randn (3)), randn(3, 8); zeros(5, 3), randn(5), randn(5, 3); zeros(3, 8), triu(randn (3))];
  p = randperm (11);
  a = t(p, p);
  worst = check_matrix (a, "permuted block triangular", worst);
  iso = [diag(t(1:3, 1:3)); diag(t(9:11, 9:11))];
  for prog = {"f02aff", "f02agf"}
    if (strcmp (prog{1}, "f02aff"))
      [er, ei, its, ifail] = orvenf ("f02aff", a, 11, 11, 0);
    else
      [er, ei, vr, vi, its, ifail] = orvenf ("f02agf", a, 11, 11, 11, 11, 0);
    endif
    for x = iso'
      j = find (er == x & ei == 0 & its == 0);
      assert (! isempty (j), sprintf ("%s: isolated eigenvalue %g not found exactly", prog{1}, x));
    endfor
  endfor

  ## A badly scaled matrix: balancing brings back the accuracy of the
  ## unscaled one (the scaling by powers of 2 is an exact similarity).
  a = randn (10);
  d = 2 .^ (0:6:54);
  as = diag (d) * a * diag (1 ./ d);
  [er, ei, its, ifail] = orvenf ("f02aff", as, 10, 10, 0);
  check_eigenvalues (er + 1i * ei, a, "scaled", 1e3, 100, worst);
  [er, ei, vr, vi, its, ifail] = orvenf ("f02agf", as, 10, 10, 10, 10, 0);
  check_eigenvalues (er + 1i * ei, a, "scaled", 1e3, 100, worst);
  worst = check_matrix (as, "badly scaled", worst);

  ## n = 1 and the zero matrix: exact results.
  [er, ei, vr, vi, its, ifail] = orvenf ("f02agf", -2.5, 1, 1, 1, 1, 0);
  assert (er, -2.5);  assert (ei, 0);  assert (vr, 1);  assert (vi, 0);  assert (its, 0);
  [er, ei, vr, vi, its, ifail] = orvenf ("f02agf", zeros (4), 4, 4, 4, 4, 0);
  assert (all ([er; ei; its; vi(:)] == 0));  assert (vr, eye (4));
  ## A rotation: the pair +-i with positive imaginary part first, found together.
  [er, ei, vr, vi, its, ifail] = orvenf ("f02agf", [0 1; -1 0], 2, 2, 2, 2, 0);
  assert (er, [0; 0]);  assert (ei, [1; -1]);
  assert (vr + 1i * vi, [1 1; 1i -1i] / sqrt (2), 4 * eps);

  ## Leading dimensions larger than N: the tight results in the leading rows.
  n = 6;
  a = randn (n);
  [er0, ei0, vr0, vi0, its0, ifail] = orvenf ("f02agf", a, n, n, n, n, 0);
  ap = [a; NaN(2, n)];
  [er, ei, vr, vi, its, ifail] = orvenf ("f02agf", ap, n + 2, n + 3, n + 1, n, 0);
  assert (isequal (er, er0) && isequal (ei, ei0) && isequal (its, its0));
  assert (size (vr), [n + 3, n]);  assert (size (vi), [n + 1, n]);
  assert (isequal (vr(1:n, :), vr0) && isequal (vi(1:n, :), vi0));
  [er1, ei1, its1, ifail] = orvenf ("f02aff", a, n, n, 0);
  [er, ei, its, ifail] = orvenf ("f02aff", ap, n + 2, n, 0);
  assert (isequal (er, er1) && isequal (ei, ei1) && isequal (its, its1));

  check_nseig_ifail ();
  check_nseig_refusals ();
  check_nseig_overflow ();
  printf ("largest scaled errors: eigenpair residual %.3g, trace %.3g, eigenvalues vs eig %.3g\n", ...
          worst.resid, worst.trace, worst.eig);
endfunction

## Runs both routines on a and checks every property that holds for any
## matrix; returns the largest scaled errors seen so far.
function worst = check_matrix (a, what, worst)
  n = rows (a);
  a0 = a;
  [er, ei, its, ifail] = orvenf ("f02aff", a, n, n, 0);
  assert (isequal (a, a0), "f02aff changed the caller's matrix");
  assert (ifail, 0);
  check_layout (er, ei, its, [what " (f02aff)"]);
  [er2, ei2, vr, vi, its2, ifail] = orvenf ("f02agf", a, n, n, n, n, 0);
  assert (ifail, 0);
  check_layout (er2, ei2, its2, [what " (f02agf)"]);
  assert (size (vr), [n n]);  assert (size (vi), [n n]);

  for e = {er + 1i * ei, er2 + 1i * ei2}
    worst = check_eigenvalues (e{1}, a, what, 1e4, 100, worst);
  endfor
  worst = check_eigenvectors (a, er2 + 1i * ei2, vr, vi, what, worst);
  for j = 1:n
    ## A real eigenvalue has a real vector (exactly), a pair conjugate ones.
    if (ei2(j) == 0)
      assert (all (vi(:, j) == 0), sprintf ("%s: real eigenvalue %d with a complex vector", what, j));
    elseif (ei2(j) > 0)
      assert (isequal (vr(:, j + 1), vr(:, j)) && isequal (vi(:, j + 1), -vi(:, j)), ...
              sprintf ("%s: vectors %d and %d not conjugate", what, j, j + 1));
    endif
  endfor
endfunction

## Conjugate pairs adjacent with the positive imaginary part first, ITS
## negative only at the second member of a pair found together, within the
## iteration budget.
function check_layout (er, ei, its, what)
  n = numel (er);
  assert (size (er), [n 1]);  assert (size (ei), [n 1]);  assert (size (its), [n 1]);
  j = 1;
  while (j <= n)
    if (ei(j) != 0)
      assert (ei(j) > 0 && j < n, sprintf ("%s: pair at %d does not start with +imag", what, j));
      assert (er(j + 1) == er(j) && ei(j + 1) == -ei(j), sprintf ("%s: pair at %d not conjugate", what, j));
      assert (its(j + 1) == -its(j), sprintf ("%s: ITS of pair at %d", what, j));
      j += 2;
    else
      j += 1;
    endif
  endwhile
  neg = find (its < 0);
  assert (all (neg > 1) && all (its(max (neg - 1, 1)) == -its(neg)), [what ": negative ITS not after its partner"]);
  assert (all (its == round (its)) && sum (its(its > 0)) <= 30 * n, [what ": ITS beyond the budget"]);
endfunction

## A matrix of NaNs never converges: the iteration budget runs out (code 1).
function check_nseig_ifail ()
  ok = gallery ("grcar", 7);
  [r0{1:6}] = orvenf ("f02agf", ok, 7, 7, 7, 7, 0);
  calls = {@(ifail) orvenf("f02aff", NaN (4), 4, 4, ifail), 4, "F02AFF"; ...
           @(ifail) orvenf("f02agf", NaN (3), 3, 3, 3, 3, ifail), 6, "F02AGF"};
  for c = 1:rows (calls)
    check_ifail_modes (calls{c, :});
  endfor
  ## The session goes on, and nothing of the failed calls carries over.
  [r1{1:6}] = orvenf ("f02agf", ok, 7, 7, 7, 7, 0);
  assert (isequal (r1, r0));
endfunction

function check_nseig_refusals ()
  a = magic (3);
  vals = @(a, ia, n, ifail) orvenf ("f02aff", a, ia, n, ifail);
  vecs = @(a, ia, ivr, ivi, n, ifail) orvenf ("f02agf", a, ia, ivr, ivi, n, ifail);
  check_error (@() orvenf ("f02aff", a, 3, 3), 4, "f02aff requires 4 RHS arguments");
  check_error (@() vals (a, 3, 3, 0), 3, "f02aff requires 4 LHS arguments");
  check_error (@() orvenf ("f02agf", a, 3, 3, 3, 0), 6, "f02agf requires 6 RHS arguments");
  check_error (@() vecs (a, 3, 3, 3, 3, 0), 5, "f02agf requires 6 LHS arguments");
  check_error (@() vals (a, 2, 3, 0), 4, "RHS argument (a) has incorrect dimension");
  check_error (@() vals (a(1:2, :), 2, 3, 0), 4, "RHS argument (a) has incorrect dimension");
  check_error (@() vals (a, 3, 4, 0), 4, "RHS argument (a) has incorrect dimension");
  check_error (@() vecs (a, 3, 2, 3, 3, 0), 6, "RHS argument (ivr) has incorrect dimension");
  check_error (@() vecs (a, 3, 3, 1, 3, 0), 6, "RHS argument (ivi) has incorrect dimension");
  check_error (@() vecs (a, 3, 3, [], 3, 0), 6, "RHS argument (ivi) is undefined");
  check_error (@() vecs (a, 3, 3.5, 3, 3, 0), 6, "RHS argument (ivr) must be INTEGER");
  check_error (@() vecs (a, 3, 3, 3, 3, -Inf), 6, "RHS argument (ifail) must be INTEGER");
  check_error (@() vecs (a * 1i, 3, 3, 3, 3, 0), 6, "RHS argument (a) must be REAL");
  check_error (@() vals ("a", 1, 1, 0), 4, "RHS argument (a) must be REAL");
  check_error (@() vals (gallery ("smoke", 4), 4, 4, 0), 4, "RHS argument (a) must be REAL");
  check_error (@() vals (a, -2^31 - 1, 3, 0), 4, "RHS argument (ia) must be INTEGER");
endfunction

## A 2 by 2 block whose p^2 + b*c overflows although its eigenvalues are
## well inside the range: finite eigenvalues matching eig's, unit vectors.
function check_nseig_overflow ()
  worst = struct ("resid", 0, "trace", 0, "eig", 0);
  for a = {[1 1e155; -1e155 1], [1 1e155; 1e155 1], [3 2e160; -5e150 -1]}
    a = a{1};
    check_matrix (a, mat2str (a), worst);
    lam = sort (eig (a));
    [er, ei, its, ifail] = orvenf ("f02aff", a, 2, 2, 0);
    assert (sort (er + 1i * ei), lam, 4 * eps * norm (a, 1));
    [er, ei, vr, vi, its, ifail] = orvenf ("f02agf", a, 2, 2, 2, 2, 0);
    assert (sort (er + 1i * ei), lam, 4 * eps * norm (a, 1));
  endfor
endfunction
