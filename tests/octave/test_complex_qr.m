% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Complex QR factorization and its use (f01rcf, f01rdf, f01ref), compared
## with Octave's qr on random, structured and real matrices; the refusals
## and the records of illegal arguments.
function test_complex_qr ()
  randn ("state", 18);  rand ("state", 18);
  check_factors ();
  check_edges ();
  check_refusals ();
  check_records ();
endfunction

function [mats, names] = test_matrices ()
  shapes = [1 1; 5 1; 6 6; 20 7; 64 64; 130 90; 200 200];
  mats = {};  names = {};
  for s = 1:rows (shapes)
    mats{end + 1} = complex (randn (shapes(s, :)), randn (shapes(s, :)));
    names{end + 1} = sprintf ("random %dx%d", shapes(s, :));
  endfor
  z = complex (randn (40, 12), randn (40, 12));  z(:, [3 7]) = 0;
  p = diag (exp (2i * pi * rand (9, 1)));  # phases only: every step a phase
  g = complex (gallery ("randsvd", [60 40], 1e10, 3), 0) .* exp (1i * rand (60, 40));
  mats = [mats, {complex(randn(30, 12), 0), z, p, g, 1e-300 * mats{4}, 1e300 * mats{4}, ...
                 complex(zeros (8, 5)), randn(50, 6) * complex(randn (6, 20), randn (6, 20))}];
  names = [names, {"real given as complex", "zero columns", "diagonal phases", "graded", ...
                   "tiny", "huge", "zero matrix", "rank 6 of 20"}];
endfunction

## A = Q (R; 0), R with a real diagonal; Q from f01ref (both WHERET), applied
## by f01rdf (both TRANS and both WHERET); |R| as from qr.
function check_factors ()
  [mats, names] = test_matrices ();
  worst = struct ("res", 0, "orth", 0, "apply", 0, "r", 0);
  for k = 1:numel (mats)
    a = mats{k};  [m, n] = size (a);  what = names{k};
    lda = m + 2;
    ap = [a; NaN(2, n)];  ap0 = ap;
    [f, theta, ifail] = orvenf ("f01rcf", ap, lda, m, n, 0);
    assert (isequaln (ap, ap0), "f01rcf changed the caller's matrix");
    assert (ifail == 0 && isequal (size (f), [lda n]) && isequal (size (theta), [n 1]));
    assert (all (isnan (f(m + 1:end, :)(:))), [what ": rows beyond M touched"]);
    r = triu (f(1:n, :));
    assert (isreal (diag (r)) || all (imag (diag (r)) == 0), [what ": R's diagonal not real"]);
    ## All M columns of Q, theta in THETA, then on the diagonal.
    fq = [f, zeros(lda, m - n)];
    [q, ifail] = orvenf ("f01ref", fq, lda, theta, m, n, "S", m, 0);
    assert (ifail == 0 && isequaln (fq, [f, zeros(lda, m - n)]));
    q = q(1:m, :);
    fi = f;  fi(sub2ind (size (fi), 1:n, 1:n)) = theta;
    [qi, ifail] = orvenf ("f01ref", [fi, zeros(lda, m - n)], lda, complex (0), m, n, "i", m, 0);
    assert (ifail == 0 && isequal (qi(1:m, :), q), [what ": WHERET I differs"]);
    scale = max (norm (a, 1), realmin);
    worst.res = max (worst.res, norm (a - q * [r; zeros(m - n, n)], 1) / (m * eps * scale));
    worst.orth = max (worst.orth, norm (q' * q - eye (m), 1) / (m * eps));
    ## f01rdf: Q*B and Q^H*B; "c" is "C", "I" is "S".
    b = complex (randn (m, 3), randn (m, 3));  b0 = b;
    [qb, ifail] = orvenf ("f01rdf", f, lda, theta, [b; zeros(1, 3)], m + 1, m, n, 3, "N", "S", 0);
    assert (ifail == 0);
    [qhb, ifail] = orvenf ("f01rdf", f, lda, theta, b, m, m, n, 3, "C", "s", 0);
    [qcb, ifail] = orvenf ("f01rdf", f, lda, theta, b, m, m, n, 3, "c", "S", 0);
    [qib, ifail] = orvenf ("f01rdf", fi, lda, complex (0), b, m, m, n, 3, "C", "I", 0);
    [qin, ifail] = orvenf ("f01rdf", fi, lda, complex (0), b, m, m, n, 3, "n", "i", 0);
    assert (isequal (qcb, qhb) && isequal (qib, qhb) && isequal (qin, qb(1:m, :)), ...
            [what ": TRANS c or WHERET I differs"]);
    assert (isequal (b, b0));
    nb = norm (b, 1);
    worst.apply = max ([worst.apply, norm(qb(1:m, :) - q * b, 1) / (m * eps * nb), ...
                        norm(qhb - q' * b, 1) / (m * eps * nb)]);
    ## Q^H then Q gives B back.
    [bb, ifail] = orvenf ("f01rdf", f, lda, theta, qhb, m, m, n, 3, "N", "S", 0);
    worst.apply = max (worst.apply, norm (bb - b, 1) / (m * eps * nb));
    ## |R| as from qr, each row of R fixed up to a phase.
    [~, r0] = qr (a, 0);
    worst.r = max (worst.r, norm (abs (r) - abs (r0), 1) / (m * eps * scale * min (cond (a), 1e8)));
  endfor
  printf ("complex QR: residual %.3g, unitarity %.3g, f01rdf %.3g, |R| %.3g (scaled)\n", ...
          worst.res, worst.orth, worst.apply, worst.r);
  assert (worst.res < 30 && worst.orth < 30 && worst.apply < 30 && worst.r < 30);
endfunction

function check_edges ()
  ## N = 0: success before any check, nothing changed, THETA 1 by 1.
  a = complex ([1 2; 3 4], 1);
  [f, theta, ifail] = orvenf ("f01rcf", a, 2, 5, 0, 0);
  assert (ifail == 0 && isequal (f, a) && isequal (size (theta), [1 1]));
  ## M = N: the last theta makes R(N, N) real.
  [f, theta, ifail] = orvenf ("f01rcf", a, 2, 2, 2, 0);
  assert (imag (f(2, 2)) == 0 && abs (abs (theta(2)) - 1) < 4 * eps && real (theta(2)) <= 0);
  ## A column with nothing below a complex diagonal: a phase, row 1
  ## multiplied by it.
  b = [3+4i, 1+2i; 0, 5];
  [f, theta, ifail] = orvenf ("f01rcf", b, 2, 2, 2, 0);
  assert (abs (f(1, 1) + 5) < 4 * eps && abs (f(1, 2) - theta(1) * (1+2i)) < 4 * eps);
  ## Real matrices are accepted, their imaginary parts zero; the same |R|
  ## as f01qcf.
  x = randn (7, 4);
  [f, theta, ifail] = orvenf ("f01rcf", x, 7, 7, 4, 0);
  [fr, zeta, ifail] = orvenf ("f01qcf", x, 7, 7, 4, 0);
  assert (all (imag (theta) == 0) && norm (abs (triu (f(1:4, :))) - abs (triu (fr(1:4, :))), 1) < 100 * eps);
  ## Nothing to do: NCOLQ = 0 and NCOLB = 0 return at once, before any check.
  [q, ifail] = orvenf ("f01ref", f, 7, theta, 0, 4, "X", 9, 1);
  assert (ifail == 0 && isequal (q, f));
  [bb, ifail] = orvenf ("f01rdf", f, 7, theta, complex (ones (7, 1)), 7, 9, 4, 0, "X", "Y", 1);
  assert (ifail == 0 && isequal (bb, ones (7, 1)));
endfunction

## Arrays smaller than the routine would use, and values of the wrong kind,
## end the call before it runs.
function check_refusals ()
  a = complex (randn (6, 4), randn (6, 4));  [f, theta, ifail] = orvenf ("f01rcf", a, 6, 6, 4, 0);
  b = complex (ones (6, 2));
  dim = @(name) sprintf ("RHS argument (%s) has incorrect dimension", name);
  check_error (@() orvenf ("f01rcf", a, 6, 6, 5, 0), 3, dim ("a"));
  check_error (@() orvenf ("f01rcf", a, 5, 6, 4, 0), 3, dim ("a"));
  check_error (@() orvenf ("f01rdf", f, 6, theta(1:3), b, 6, 6, 4, 2, "N", "S", 0), 2, dim ("theta"));
  [~, ifail] = orvenf ("f01rdf", f, 6, 0, b, 6, 6, 4, 2, "N", "I", 0);
  assert (ifail == 0);  # theta is not read with WHERET "I"
  check_error (@() orvenf ("f01rdf", f, 6, theta, b, 6, 6, 4, 3, "C", "S", 0), 2, dim ("b"));
  check_error (@() orvenf ("f01rdf", f, 6, theta, b, 6, 6, 4, 2, "CN", "S", 0), 2, dim ("trans"));
  check_error (@() orvenf ("f01rdf", f, 6, theta, b, 6, 6, 4, 2, 1, "S", 0), 2, "RHS argument (trans) must be STRING");
  check_error (@() orvenf ("f01ref", f, 6, theta, 6, 4, "S", 6, 0), 2, dim ("a"));
  check_error (@() orvenf ("f01ref", [f f], 6, theta(1:2), 6, 4, "S", 6, 0), 2, dim ("theta"));
  check_error (@() orvenf ("f01ref", f, 6, theta, 4, 4, 7, 6, 0), 2, "RHS argument (wheret) must be STRING");
  check_error (@() orvenf ("f01ref", f, 6, theta, 4.5, 4, "S", 6, 0), 2, "RHS argument (ncolq) must be INTEGER");
endfunction

## The records of illegal arguments in the three failure modes; the
## session goes on.
function check_records ()
  a = complex (randn (4, 3), randn (4, 3));  [f, theta, ifail] = orvenf ("f01rcf", a, 4, 4, 3, 0);
  b = complex (ones (4, 1));
  cases = {
    @(m) orvenf ("f01rcf", a, 4, 2, 3, m), 3, "F01RCF", {{"M", 2}}, 46;
    @(m) orvenf ("f01rcf", a, 4, 5, 3, m), 3, "F01RCF", {{"LDA", 4}}, 46;
    @(m) orvenf ("f01rdf", f, 4, theta, b, 4, 4, 3, 1, "T", "Q", m), 2, "F01RDF", ...
         {{"TRANS", "T"}, {"WHERET", "Q"}}, 46;
    @(m) orvenf ("f01rdf", f, 4, theta, b(1:3), 3, 4, 3, 1, "N", "S", m), 2, "F01RDF", {{"LDB", 3}}, 46;
    @(m) orvenf ("f01ref", f, 4, theta, 5, 3, "S", 4, m), 2, "F01REF", {{"NCOLQ", 5}}, 46;
    @(m) orvenf ("f01ref", f, 4, theta, 3, 5, "x", 4, m), 2, "F01REF", {{"WHERET", "x"}, {"M", 4}}, 46;
  };
  check_invalid_records (cases);
  [f, theta, ifail] = orvenf ("f01rcf", a, 4, 4, 3, 0);
  assert (ifail == 0);
endfunction
