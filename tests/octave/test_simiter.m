% Copyright (C) 2026 The orvenf developers
% SPDX-License-Identifier: BSD-3-Clause

## Simultaneous iteration from Octave: operators given by named functions
## and by handles, against eig and eigs; the codes of the routine; results
## of the user functions checked; errors inside them; calls that re-enter
## the module.
function test_simiter ()
  global SIMITER_A SIMITER_LOG
  ## A diagonal operator with well separated values of both signs, by name.
  n = 40;  k = 8;  m = 4;
  d = 10 * 0.7 .^ (0:n-1)';  d(2:2:end) *= -1;
  SIMITER_A = diag (d);
  SIMITER_LOG = zeros (0, 5);
  [mm, x, ev, its, ifail] = si ("simiter_dot", "simiter_image", "simiter_monit", m, k, n, zeros (n, k), 1e-10, 200);
  assert (ifail, 0);
  assert (mm, m);
  assert (ev(1:m), d(1:m), 1e-9 * 10);
  assert (abs (x(:, 1:m)), eye (n)(:, 1:m), 1e-7);
  assert (ev(k) >= abs (d(k)) * 0.9);
  assert (SIMITER_LOG(end, 1), 4);           # the last report, before the final step
  assert (SIMITER_LOG(:, 5), k * ones (rows (SIMITER_LOG), 1));
  assert (all (diff (SIMITER_LOG(:, 2)) > 0));

  ## The 1-D and 2-D Laplacians through handles, against eig and eigs.
  S = gallery ("tridiag", 100);
  [mm, x, ev, its, ifail] = si (@(f, n, z, w) deal (z' * w, f), @(f, n, z) deal (f, S * z), @(varargin) 0, ...
                                4, 8, 100, zeros (100, 8), 1e-9, 3000);
  e = sort (eig (full (S)), "descend");
  assert (ifail, 0);
  assert (ev(1:4), e(1:4), 1e-8);
  assert (norm (S * x(:, 1:4) - x(:, 1:4) * diag (ev(1:4))) < 1e-6);
  assert (norm (x(:, 1:4)' * x(:, 1:4) - eye (4)) < 1e-10);
  T = gallery ("tridiag", 15);  L2 = kron (T, speye (15)) + kron (speye (15), T);
  [mm, x, ev, its, ifail] = si (@(f, n, z, w) deal (z' * w, f), @(f, n, z) deal (f, L2 * z), @(varargin) 0, ...
                                3, 7, 225, zeros (225, 7), 1e-9, 3000);
  assert (ifail, 0);
  assert (ev(1:3), eigs (L2, 3), 1e-7);

  ## Symmetric in a weighted inner product: the pencil (A, W).
  randn ("state", 3);
  r = randn (30);  A = r + r';  W = gallery ("lehmer", 30) + 30 * eye (30);
  [mm, x, ev, its, ifail] = si (@(f, n, z, w) deal (z' * W * w, f), @(f, n, z) deal (f, W \ (A * z)), ...
                                @(varargin) 0, 3, 8, 30, zeros (30, 8), 1e-10, 2000);
  lam = eig (A, W);  [~, order] = sort (abs (lam), "descend");
  assert (ifail, 0);
  assert (ev(1:3), lam(order(1:3)), 1e-8 * max (abs (lam)));
  assert (norm (x(:, 1:3)' * W * x(:, 1:3) - eye (3)) < 1e-8);

  ## Starting vectors of the caller's: the exact eigenvectors converge at once.
  xs = [eye(n)(:, 1:k)];
  [mm, x, ev, its] = si ("simiter_dot", "simiter_image", "simiter_monit", m, k, n, xs, 1e-10, 200, k);
  assert (mm, m);
  assert (ev(1:m), d(1:m), 1e-12 * 10);

  ## The codes: 4 (iterations used up), 2 (a value that does not stand out),
  ## -7 (a flag from dot); 1 (a bad argument).
  [mm, ~, ~, its, ifail] = si (@(f, n, z, w) deal (z' * w, f), @(f, n, z) deal (f, S * z), @(varargin) 0, ...
                               4, 8, 100, zeros (100, 8), 1e-12, 5);
  assert (any (ifail == [3 4]));
  assert (its <= 6);
  ## (an operator that is not symmetric: its estimates do not settle)
  randn ("state", 1);  G = randn (12);
  [mm, ~, ~, ~, ifail] = si (@(f, n, z, w) deal (z' * w, f), @(f, n, z) deal (f, G * z), @(varargin) 0, ...
                             3, 5, 12, zeros (12, 5), 1e-10, 100);
  assert (ifail, 2);
  assert (mm < 3);
  ## (two equal values where the wanted ones end: predicted not to converge)
  SIMITER_A = diag ([5 4 3 3 3 3 3 3 2 1]);
  [mm, ~, ~, ~, ifail] = si ("simiter_dot", "simiter_image", "simiter_monit", 3, 5, 10, zeros (10, 5), 1e-10, 200);
  assert (ifail, 3);
  assert (mm, 2);
  [~, ~, ~, ~, ifail] = si (@(f, n, z, w) deal (z' * w, -7), "simiter_image", "simiter_monit", 2, 4, 10, ...
                            zeros (10, 4), 1e-10, 200);
  assert (ifail, -7);
  [~, ~, ~, ~, ifail] = si ("simiter_dot", "simiter_image", "simiter_monit", 4, 4, 10, zeros (10, 4), 1e-10, 200);
  assert (ifail, 1);

  ## What the user functions return is checked; a row is taken for a column.
  img = @(out) si ("simiter_dot", out, "simiter_monit", 2, 4, 10, zeros (10, 4), 1e-10, 200);
  [~, ~, ev] = img (@(f, n, z) deal (f, (SIMITER_A * z)'));
  assert (ev(1:2), [5; 4], 1e-9);
  check_error (@() img (@(f, n, z) deal (f, [])), 5, "LHS argument (2) is undefined");
  check_error (@() img (@(f, n, z) deal (f, z(1:end-1))), 5, "LHS argument (2) has incorrect dimension");
  check_error (@() img (@(f, n, z) deal (f, z * 1i)), 5, "LHS argument (2) must be REAL");
  check_error (@() img (@(f, n, z) deal (0.5, z)), 5, "LHS argument (1) must be INTEGER");
  check_error (@() img (@(f, n, z) error ("my operator broke")), 5, ...
               "Error in the user function image: my operator broke");
  check_error (@() si ("simiter_dot", "no_such_function_here", "simiter_monit", 2, 4, 10, zeros (10, 4), ...
                       1e-10, 200), 5, "Error in the user function no_such_function_here: feval: function 'no_such_function_here' not found");
  check_error (@() si ("simiter_dot", 42, "simiter_monit", 2, 4, 10, zeros (10, 4), 1e-10, 200), 5, ...
               "RHS argument (image) must be STRING");
  ## ... and the module goes on working.
  [~, ~, ev] = si ("simiter_dot", "simiter_image", "simiter_monit", 2, 4, 10, zeros (10, 4), 1e-10, 200);
  assert (ev(1:2), [5; 4], 1e-9);

  ## A user function that calls the module again, f02fjf included.
  B = SIMITER_A;
  inner = @(f, n, z) deal (f, B * z + 0 * nested_f02aaf ());
  [~, ~, ev, ~, ifail] = si ("simiter_dot", inner, "simiter_monit", 2, 4, 10, zeros (10, 4), 1e-10, 200);
  assert (ifail, 0);
  assert (ev(1:2), [5; 4], 1e-9);
  nested = @(f, n, z) deal (f, B * z + 0 * nested_f02fjf ());
  [~, ~, ev, ~, ifail] = si ("simiter_dot", nested, "simiter_monit", 2, 4, 10, zeros (10, 4), 1e-10, 200);
  assert (ifail, 0);
  assert (ev(1:2), [5; 4], 1e-9);
endfunction

## [M, X, EVAL, NOITS, IFAIL] for the operator (dot, image, monit).
function [mm, x, ev, its, ifail] = si (dot, image, monit, m, k, n, x0, tol, noits, novecs = 0)
  lwork = 3 * k + max (k^2, 2 * n);
  [mm, x, ev, its, ifail] = orvenf ("f02fjf", m, dot, image, monit, novecs, x0, n, 1, 1, tol, noits, ...
                                    n, k, lwork, 1);
endfunction

## An f02aaf call inside an operator; returns 0.
function z = nested_f02aaf ()
  [e, ifail] = orvenf ("f02aaf", [2 1; 1 2], 2, 2, 0);
  assert (e, [1; 3], 1e-15);
  z = 0;
endfunction

## An f02fjf call inside another's operator; returns 0.
function z = nested_f02fjf ()
  D = diag ([3 2 1 0.5]);
  [mm, x, ev, its, ifail] = si (@(f, n, z, w) deal (z' * w, f), @(f, n, z) deal (f, D * z), @(varargin) 0, ...
                                1, 2, 4, zeros (4, 2), 1e-10, 100);
  assert (ifail, 0);
  assert (ev(1), 3, 1e-9);
  z = 0;
endfunction
